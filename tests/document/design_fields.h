/*
 * Flattens a loaded diagram into a sorted map from "object.field" keys to text, and reports how
 * two such maps differ. The Text overloads turn each stored type into a comparable string. The
 * DESIGN_FIELD macro stores one field under the caller's local prefix. The Add helpers and
 * AllFields walk the settings and then each list of the document in turn. A test builds one map
 * per save and hands both to Differences, which reports keys whose values changed, vanished or
 * appeared.
 */
#pragma once
// Every stored field of a diagram by name, for tests that compare two saves of one diagram
// field for field: "row 'DQ'.height", "row 'DQ' edge 4.duration", "settings.gridType".
// Objects are named by their kind and name (position for those without one), so that a
// difference says which object and which field changed; a named object's place in its list is
// its ".place" field, so that a change of order says which object moved.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "document/design_file.h"
#include "document/timing_doc.h"

namespace design_fields {

using Fields = std::map<std::string, std::string>;

// Integers print in decimal through std::to_string. A uint8_t is promoted first, so a byte of 65
// gives "65" rather than a character.
inline std::string Text(std::int32_t v) { return std::to_string(v); }
inline std::string Text(std::uint32_t v) { return std::to_string(v); }
inline std::string Text(std::uint8_t v) { return std::to_string(v); }
inline std::string Text(bool v) { return v ? "1" : "0"; }
// Seventeen significant digits tell any two doubles apart, so a change in the last bit of a value
// still shows as a difference; 0.1, for one, prints as 0.10000000000000001. Forty bytes hold the
// longest such form, sign and exponent included.
inline std::string Text(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
// A null text reads as empty, so a null pointer and "" give the same value and never show as a
// difference.
inline std::string Text(const char* v) { return v ? v : ""; }
inline std::string Text(char* v) { return v ? v : ""; }
inline std::string Text(const std::string& v) { return v; }
// The numeric members are joined by commas, except the three style flags, which run together
// without one: italic 1, underline 0 and strikeOut 1 give "101". The face name is appended last.
inline std::string Text(const LogFont& f) {
    return Text(f.height) + "," + Text(f.width) + "," + Text(f.escapement) + "," + Text(f.orientation) + "," +
           Text(f.weight) + "," + Text(f.italic) + Text(f.underline) + Text(f.strikeOut) + "," + Text(f.charSet) + "," +
           Text(f.outPrecision) + "," + Text(f.clipPrecision) + "," + Text(f.quality) + "," + Text(f.pitchAndFamily) +
           "," + f.faceName;
}
// A char array is cut at its first zero byte, and strnlen never looks past N, so an array with no
// zero gives all N characters and nothing beyond them. For example, "abc\0junk" in a char[8] gives
// "abc".
template <std::size_t N>
std::string Text(const char (&v)[N]) {
    return std::string(v, strnlen(v, N));
}
// Other arrays join their elements' texts with "|", so an int[3] holding 1, 2, 3 becomes "1|2|3".
// The constraint leaves char arrays to the overload above, which treats them as one text.
template <class T, std::size_t N>
    requires(!std::is_same_v<T, char>)
std::string Text(const T (&v)[N]) {
    std::string s;
    for (const T& x : v) s += (s.empty() ? "" : "|") + Text(x);
    return s;
}

// Stores one field under the key prefix + "." + the field's own name, so it needs locals named out
// and prefix wherever it is used. With prefix "row 0 'clk'" and f height, the key is "row 0
// 'clk'.height".
#define DESIGN_FIELD(rec, f) out[prefix + "." #f] = Text((rec).f)

// The value expression and the text are read through the edge's accessors rather than as members.
inline void AddEdge(Fields& out, const std::string& prefix, const Edge& e) {
    DESIGN_FIELD(e, state); DESIGN_FIELD(e, locked); DESIGN_FIELD(e, gridMark); DESIGN_FIELD(e, dashed);
    DESIGN_FIELD(e, duration); DESIGN_FIELD(e, labelType); DESIGN_FIELD(e, minUncertainty);
    DESIGN_FIELD(e, maxUncertainty); DESIGN_FIELD(e, peakCount); DESIGN_FIELD(e, gridPosition);
    DESIGN_FIELD(e, arrowHead);
    out[prefix + ".valueExpr"] = Text(e.ValueExpr());
    out[prefix + ".text"] = Text(e.Text());
}

inline void AddRow(Fields& out, const std::string& prefix, const Waveform& w) {
    DESIGN_FIELD(w, kind); DESIGN_FIELD(w, name); DESIGN_FIELD(w, locked); DESIGN_FIELD(w, hidden);
    DESIGN_FIELD(w, slopedEdges); DESIGN_FIELD(w, activeLow); DESIGN_FIELD(w, bitRow); DESIGN_FIELD(w, dashed);
    DESIGN_FIELD(w, height); DESIGN_FIELD(w, initialState); DESIGN_FIELD(w, labelType); DESIGN_FIELD(w, labelText);
    DESIGN_FIELD(w, risingMin); DESIGN_FIELD(w, risingMax); DESIGN_FIELD(w, fallingMin); DESIGN_FIELD(w, fallingMax);
    DESIGN_FIELD(w, clockOffset); DESIGN_FIELD(w, clockPeriod); DESIGN_FIELD(w, dutyCycle);
    DESIGN_FIELD(w, gridLineStyle); DESIGN_FIELD(w, gridColour); DESIGN_FIELD(w, gridAllEdges);
    DESIGN_FIELD(w, gridEdges); DESIGN_FIELD(w, gridToEndEvent); DESIGN_FIELD(w, gridStartWaveform);
    DESIGN_FIELD(w, gridEndWaveform); DESIGN_FIELD(w, gridStartEvent); DESIGN_FIELD(w, gridEndEvent);
    DESIGN_FIELD(w, gridLineWidth); DESIGN_FIELD(w, condensed); DESIGN_FIELD(w, bitCount); DESIGN_FIELD(w, msb);
    DESIGN_FIELD(w, lsb); DESIGN_FIELD(w, radix); DESIGN_FIELD(w, initialValue); DESIGN_FIELD(w, gridShown);
    DESIGN_FIELD(w, sourceClock); DESIGN_FIELD(w, frequencyFactor); DESIGN_FIELD(w, bitIndex);
    DESIGN_FIELD(w, arrowHeads);
    // The edge count is stored as well as each edge, so an edge added or dropped shows as a
    // changed count, not only as keys that appeared or went.
    out[prefix + ".edges"] = Text(static_cast<std::int32_t>(ListCount(w.edges)));
    int i = 0;
    // Edges are numbered from 0 in list order, giving keys such as "row 2 'DQ' edge 4.duration".
    // An edge inserted early therefore renumbers every edge after it.
    for (const Edge* e : SItems<const Edge>(w.edges)) AddEdge(out, prefix + " edge " + std::to_string(i++), *e);
}

inline void AddRuler(Fields& out, const std::string& prefix, const CustomRuler& r) {
    DESIGN_FIELD(r, height); DESIGN_FIELD(r, spanTop); DESIGN_FIELD(r, spanBottom); DESIGN_FIELD(r, name);
    DESIGN_FIELD(r, startTime); DESIGN_FIELD(r, endTime); DESIGN_FIELD(r, steps); DESIGN_FIELD(r, graduationWidth);
    DESIGN_FIELD(r, barStyle); DESIGN_FIELD(r, barColour); DESIGN_FIELD(r, startWaveform);
    DESIGN_FIELD(r, endWaveform); DESIGN_FIELD(r, verticalLineStyle); DESIGN_FIELD(r, verticalLineColour);
    DESIGN_FIELD(r, labelPosition); DESIGN_FIELD(r, labelType); DESIGN_FIELD(r, font); DESIGN_FIELD(r, fontColour);
    DESIGN_FIELD(r, labelText); DESIGN_FIELD(r, showLabel); DESIGN_FIELD(r, hidden);
    DESIGN_FIELD(r, showVerticalLines); DESIGN_FIELD(r, locked);
    out[prefix + ".graduations"] = Text(static_cast<std::int32_t>(ListCount(r.graduations)));
    int i = 0;
    for (const RulerGraduation* g : SItems<const RulerGraduation>(r.graduations)) {
        // The inner prefix cannot be built from itself, because its name is already in scope
        // inside its own initialiser. The outer one is copied first, so that the block's
        // DESIGN_FIELD calls use "... graduation n" as their prefix.
        const std::string outer = prefix;
        {
            const std::string prefix = outer + " graduation " + std::to_string(i++);
            DESIGN_FIELD(*g, shown); DESIGN_FIELD(*g, time); DESIGN_FIELD(*g, location); DESIGN_FIELD(*g, labelType);
            DESIGN_FIELD(*g, text);
        }
    }
}

inline void AddSeparator(Fields& out, const std::string& prefix, const WaveformSeparator& s) {
    DESIGN_FIELD(s, height); DESIGN_FIELD(s, style); DESIGN_FIELD(s, name); DESIGN_FIELD(s, extendToWorkArea);
    DESIGN_FIELD(s, keptInt1); DESIGN_FIELD(s, keptInt2);
    // Each of the three text blocks gets its text, font and colour under keys such as "separator 2
    // 'x'.blocks[1].text".
    for (int b = 0; b < 3; ++b) {
        const std::string block = prefix + ".blocks[" + std::to_string(b) + "]";
        out[block + ".text"] = Text(s.blocks[b].text);
        out[block + ".font"] = Text(s.blocks[b].font);
        out[block + ".colour"] = Text(s.blocks[b].colour);
    }
}

// Array members such as fileInts, paramColumnWidths and the header and footer texts and fonts go
// through the array overload. Each lands in one key, its elements joined by "|".
inline void AddSettings(Fields& out, const DiagramSettings& s) {
    const std::string prefix = "settings";
    DESIGN_FIELD(s, firstInt); DESIGN_FIELD(s, zoom); DESIGN_FIELD(s, valueUnit); DESIGN_FIELD(s, shownUnit);
    DESIGN_FIELD(s, endOfDiagram);
    DESIGN_FIELD(s, nameColumnWidth); DESIGN_FIELD(s, markedWaveform); DESIGN_FIELD(s, subscriptFirstChar);
    DESIGN_FIELD(s, subscriptPercent); DESIGN_FIELD(s, subscriptOffset); DESIGN_FIELD(s, undefinedHatch);
    DESIGN_FIELD(s, uncertaintyHatch); DESIGN_FIELD(s, marginTop); DESIGN_FIELD(s, marginBottom);
    DESIGN_FIELD(s, marginLeft); DESIGN_FIELD(s, marginRight); DESIGN_FIELD(s, printFontRatio);
    DESIGN_FIELD(s, headerFooterText); DESIGN_FIELD(s, headerFooterFont); DESIGN_FIELD(s, headerFooterColour);
    DESIGN_FIELD(s, properties); DESIGN_FIELD(s, day); DESIGN_FIELD(s, month); DESIGN_FIELD(s, year);
    DESIGN_FIELD(s, fileInts); DESIGN_FIELD(s, breakStyle); DESIGN_FIELD(s, gridWidth); DESIGN_FIELD(s, gridType);
    DESIGN_FIELD(s, invalidColour); DESIGN_FIELD(s, uncertaintyColour); DESIGN_FIELD(s, paramColumnWidths);
}

// Every stored field of the diagram as its design file carries it.
inline Fields AllFields(const CTimingDoc& doc) {
    Fields out;
    AddSettings(out, doc.m_diagramSettings);
    // Parameters are keyed by position alone, so a reordering shows as changed names and values at
    // each position rather than as a move.
    int i = 0;
    for (const Parameter* p : DItems<const Parameter>(doc.m_parameters)) {
        const std::string prefix = "parameter " + std::to_string(i++);
        DESIGN_FIELD(*p, name); DESIGN_FIELD(*p, expression); DESIGN_FIELD(*p, description); DESIGN_FIELD(*p, unit);
        DESIGN_FIELD(*p, minimum); DESIGN_FIELD(*p, maximum); DESIGN_FIELD(*p, isCouple); DESIGN_FIELD(*p, valueValid);
    }
    i = 0;
    // The rows list also holds rulers and separators. KindOf picks the record type, and any kind
    // other than those two is read as a Waveform. These keys carry both position and name, so a
    // moved row shows as all its keys gone and new ones appearing.
    for (const void* item : SItems<const void>(doc.m_waveforms)) {
        const std::string at = " " + std::to_string(i++);
        switch (KindOf(item)) {
            case kKindCustomRuler: {
                const auto* r = static_cast<const CustomRuler*>(item);
                AddRuler(out, "ruler" + at + " '" + r->name + "'", *r);
                break;
            }
            case kKindSeparator: {
                const auto* s = static_cast<const WaveformSeparator*>(item);
                AddSeparator(out, "separator" + at + " '" + s->name + "'", *s);
                break;
            }
            default: {
                const auto* w = static_cast<const Waveform*>(item);
                AddRow(out, "row" + at + " '" + w->name + "'", *w);
            }
        }
    }
    i = 0;
    for (const Relationship* r : SItems<const Relationship>(doc.m_relationships)) {
        // Relationships, sample events, drawings and flags are keyed by name alone and keep their
        // position in ".place". Two objects of one name in a list write the same keys, and the
        // later one's values replace the earlier's.
        const std::string prefix = std::string("relationship '") + r->name + "'";
        out[prefix + ".place"] = Text(i++);
        DESIGN_FIELD(*r, relKind); DESIGN_FIELD(*r, leftTime); DESIGN_FIELD(*r, laneDepth); DESIGN_FIELD(*r, fixedLane);
        DESIGN_FIELD(*r, span); DESIGN_FIELD(*r, comment); DESIGN_FIELD(*r, startRow); DESIGN_FIELD(*r, startEdge);
        DESIGN_FIELD(*r, startPoint); DESIGN_FIELD(*r, endRow); DESIGN_FIELD(*r, endEdge); DESIGN_FIELD(*r, endPoint);
        DESIGN_FIELD(*r, arrowHeadStyle); DESIGN_FIELD(*r, hidden); DESIGN_FIELD(*r, keptInt);
        DESIGN_FIELD(*r, subscriptEffects); DESIGN_FIELD(*r, labelPosition); DESIGN_FIELD(*r, labelType);
        DESIGN_FIELD(*r, colour); DESIGN_FIELD(*r, font); DESIGN_FIELD(*r, labelText); DESIGN_FIELD(*r, valueExpr);
        DESIGN_FIELD(*r, lineStyle); DESIGN_FIELD(*r, displayName); DESIGN_FIELD(*r, hostRow); DESIGN_FIELD(*r, newFlag);
        DESIGN_FIELD(*r, keptInts); DESIGN_FIELD(*r, labelOffsetX); DESIGN_FIELD(*r, labelOffsetY);
    }
    i = 0;
    // Annotations and time breaks have no name in their key, only their position in the list.
    for (const Annotation* a : SItems<const Annotation>(doc.m_annotations)) {
        const std::string prefix = "annotation " + std::to_string(i++);
        DESIGN_FIELD(*a, hidden); DESIGN_FIELD(*a, x); DESIGN_FIELD(*a, y); DESIGN_FIELD(*a, boxWidth);
        DESIGN_FIELD(*a, boxHeight); DESIGN_FIELD(*a, keptInt); DESIGN_FIELD(*a, clearedOnApply);
        DESIGN_FIELD(*a, attachMode); DESIGN_FIELD(*a, snapTarget); DESIGN_FIELD(*a, rowName);
        DESIGN_FIELD(*a, edgeIndex); DESIGN_FIELD(*a, useDefaultFont); DESIGN_FIELD(*a, font); DESIGN_FIELD(*a, colour);
        DESIGN_FIELD(*a, text); DESIGN_FIELD(*a, anchorMode);
    }
    i = 0;
    for (const TimeBreak* b : SItems<const TimeBreak>(doc.m_timeBreaks)) {
        const std::string prefix = "time break " + std::to_string(i++);
        DESIGN_FIELD(*b, time); DESIGN_FIELD(*b, style);
    }
    i = 0;
    for (const SampleEvent* s : SItems<const SampleEvent>(doc.m_sampleEvents)) {
        const std::string prefix = std::string("sample event '") + s->name + "'";
        out[prefix + ".place"] = Text(i++);
        DESIGN_FIELD(*s, hidden); DESIGN_FIELD(*s, fixedLane); DESIGN_FIELD(*s, triggerRow); DESIGN_FIELD(*s, edge);
        DESIGN_FIELD(*s, secondRow); DESIGN_FIELD(*s, startOffset); DESIGN_FIELD(*s, time); DESIGN_FIELD(*s, boxMin);
        DESIGN_FIELD(*s, boxMax); DESIGN_FIELD(*s, transitionsChoice); DESIGN_FIELD(*s, arrowHeadStyle);
        DESIGN_FIELD(*s, boxShape); DESIGN_FIELD(*s, labelType); DESIGN_FIELD(*s, font); DESIGN_FIELD(*s, colour);
        DESIGN_FIELD(*s, labelText); DESIGN_FIELD(*s, comment); DESIGN_FIELD(*s, hostRow); DESIGN_FIELD(*s, displayName);
        DESIGN_FIELD(*s, labelOffsetX); DESIGN_FIELD(*s, labelOffsetY);
    }
    // A diagram without the list of drawings stores no section for them.
    out["drawings.listed"] = Text(doc.m_drawings != nullptr);
    i = 0;
    for (const Drawing* d : SItems<const Drawing>(doc.m_drawings)) {
        const std::string prefix = std::string("drawing '") + d->name + "'";
        out[prefix + ".place"] = Text(i++);
        DESIGN_FIELD(*d, drawingKind); DESIGN_FIELD(*d, x1); DESIGN_FIELD(*d, y1); DESIGN_FIELD(*d, x2);
        DESIGN_FIELD(*d, y2); DESIGN_FIELD(*d, lineWidth); DESIGN_FIELD(*d, lineStyle); DESIGN_FIELD(*d, lineColour);
        DESIGN_FIELD(*d, filled); DESIGN_FIELD(*d, hidden); DESIGN_FIELD(*d, startArrow); DESIGN_FIELD(*d, endArrow);
        DESIGN_FIELD(*d, braceSide); DESIGN_FIELD(*d, labelOffsetX); DESIGN_FIELD(*d, labelOffsetY);
        DESIGN_FIELD(*d, font); DESIGN_FIELD(*d, colour); DESIGN_FIELD(*d, labelText);
    }
    i = 0;
    for (const FlagEvent* f : SItems<const FlagEvent>(doc.m_flagEvents)) {
        const std::string prefix = std::string("flag '") + f->name + "'";
        out[prefix + ".place"] = Text(i++);
        DESIGN_FIELD(*f, oldFlagType); DESIGN_FIELD(*f, storedTop); DESIGN_FIELD(*f, hidden);
        DESIGN_FIELD(*f, triggerRow); DESIGN_FIELD(*f, hostRow); DESIGN_FIELD(*f, startOffset); DESIGN_FIELD(*f, time);
        DESIGN_FIELD(*f, typeChoice); DESIGN_FIELD(*f, tackHeadStyle); DESIGN_FIELD(*f, labelType);
        DESIGN_FIELD(*f, font); DESIGN_FIELD(*f, colour); DESIGN_FIELD(*f, labelText); DESIGN_FIELD(*f, comment);
        DESIGN_FIELD(*f, flagType); DESIGN_FIELD(*f, displayName); DESIGN_FIELD(*f, labelOffsetX);
        DESIGN_FIELD(*f, labelOffsetY);
    }
    return out;
}

#undef DESIGN_FIELD

// The fields that differ, one line each: "object.field: before -> after"; empty when none.
inline std::string Differences(const Fields& before, const Fields& after) {
    // Both maps are sorted, so lines come out in key order: first the keys of before that changed
    // or vanished, then the keys found only in after. With before {"a.x": "1"} and after {"a.x":
    // "2", "b.y": "3"}, the result is "a.x: 1 -> 2\nb.y: (none) -> 3\n".
    std::string out;
    for (const auto& [key, value] : before) {
        auto it = after.find(key);
        if (it == after.end())
            out += key + ": " + value + " -> (gone)\n";
        else if (it->second != value)
            out += key + ": " + value + " -> " + it->second + "\n";
    }
    for (const auto& [key, value] : after)
        if (!before.count(key)) out += key + ": (none) -> " + value + "\n";
    return out;
}

}  // namespace design_fields
