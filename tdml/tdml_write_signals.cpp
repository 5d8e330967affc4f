// TDML writer: document frame, sources, signals, custom rulers and the footer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/model/arrow_heads.h"
#include "document/model/edge_uncertainty.h"
#include "document/model/lookups.h"
#include "document/model/parameter_marks.h"
#include "document/model/text_limits.h"
#include "platform/number_format.h"
#include "tdml/inout_state.h"
#include "tdml/tdml_write.h"

namespace inout {

namespace {

// Maps the time-unit code to the scale in seconds written as user.time.units; kUnitS and any
// unknown code give "1".
const char* UnitText(std::int32_t unit) {
    switch (unit) {
        case kUnitPs: return "1e-12";
        case kUnitNs: return "1e-9";
        case kUnitUs: return "1e-6";
        case kUnitMs: return "1e-3";
        default: return "1";
    }
}

// Any nonzero value reads as "True".
const char* TrueFalse(std::int32_t v) { return v ? "True" : "False"; }

std::string Ud(const char* key, const std::string& value) {
    // The key goes in as given and the value as the caller passed it, so callers escape text
    // values themselves. The two-space indent suits elements directly under timing.diagram, and
    // RowValues adds two more for a signal's children.
    return std::string("  <user.defined><key>") + key + "</key><user.value>" + value + "</user.value></user.defined>\n";
}

// Separators and rulers are named "@&-Spacer1", "@&-Ruler1": the file carries the name without
// that prefix. A name without it (one a file gave) is written whole.
const char* WithoutObjectPrefix(const char* name) {
    // Only the first three characters are compared, so a name that holds the prefix further in is
    // written whole.
    return std::strncmp(name, "@&-", 3) == 0 ? name + 3 : name;
}

bool WriteSource(void* item) {
    // Each source takes three element ids in order: the conn.source, the connection and the
    // mnemonic.
    std::string s = "    <conn.source id=\"" + NextElementId() + "\">\n";
    // Read between two NextElementId calls, so it is the value the counter holds when the
    // connection's id is drawn. The item keeps it so that its signal's conn.ptr, written later,
    // points at this connection.
    std::int32_t connId = S().idCounter;
    s += "      <connection id=\"" + NextElementId() + "\" conn.type=\"NC\">\n";
    std::string mnemonic;
    if (KindOf(item) == kKindSeparator) {
        auto* sep = static_cast<WaveformSeparator*>(item);
        sep->connectionId = connId;
        mnemonic = Esc(WithoutObjectPrefix(sep->name));
    } else {
        auto* w = static_cast<Waveform*>(item);
        w->connectionId = connId;
        // An active-low row's mnemonic gets a leading "/" outside the escaped name, e.g. "/RESET"
        // for a row named RESET with activeLow set.
        mnemonic = std::string(w->activeLow ? "/" : "") + Esc(w->name);
    }
    s += "        <conn.mnemonic id=\"" + NextElementId() + "\">" + mnemonic + "</conn.mnemonic>\n";
    s += "      </connection>\n    </conn.source>\n";
    // False when output fails; OutHeader turns that into -5.
    return Out(s);
}

// A ruler has no TDML element: it goes out as a run of user.defined key/value pairs opened by
// RulerDef and closed by EndRulerDef, both carrying the name without its prefix, so the pairs
// between them belong to one ruler. Returns 0, or -5 when output fails.
std::int32_t WriteRuler(CustomRuler* r) {
    const char* name = WithoutObjectPrefix(r->name);
    std::string s;
    s += Ud("RulerDef", Esc(name));
    s += Ud("Ruler.Height", FormatInt(r->height));
    s += Ud("Ruler.GradWidth", FormatInt(r->graduationWidth));
    s += Ud("Ruler.TimeStart", FileTime(r->startTime));
    s += Ud("Ruler.TimeEnd", FileTime(r->endTime));
    s += Ud("Ruler.Steps", FormatInt(r->steps));
    s += Ud("Ruler.StartSignal", Esc(r->startWaveform));
    s += Ud("Ruler.EndSignal", Esc(r->endWaveform));
    s += Ud("Ruler.Hidden", TrueFalse(r->hidden));
    s += Ud("Ruler.ShowLabel", TrueFalse(r->showLabel));
    s += Ud("Ruler.ShowVertic", TrueFalse(r->showVerticalLines));
    s += Ud("Ruler.Locked", TrueFalse(r->locked));
    s += Ud("Ruler.HorizStyle", FormatInt(r->barStyle));
    s += Ud("Ruler.HorizColor", HexColour(r->barColour));
    s += Ud("Ruler.VerticStyle", FormatInt(r->verticalLineStyle));
    s += Ud("Ruler.VerticColor", HexColour(r->verticalLineColour));
    s += Ud("Ruler.Label", LabelTypeKeyword(r->labelType, false));
    s += Ud("Ruler.Label.Location", LocationKeyword(r->labelPosition));
    // Registering the font adds it to the font list that OutFooter writes, and gives the id stored
    // in the pair.
    std::int32_t font = RegisterFont(r->font, r->fontColour);
    s += Ud("Ruler.Label.Font", FormatElementId(font));
    // The label text pair is written only when text is present.
    if (r->labelText) s += Ud("Ruler.Label.Text", Esc(r->labelText));
    // Each graduation is a group of pairs ended by Ruler.EndGraduation with an empty value, which
    // marks where one graduation's fields stop; Label.Text appears only for graduations that have
    // text.
    for (RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) {
        s += Ud("Ruler.Graduation.time", FileTime(g->time));
        s += Ud("Ruler.Graduation.show", TrueFalse(g->shown));
        s += Ud("Ruler.Graduation.Label", LabelTypeKeyword(g->labelType, false));
        s += Ud("Ruler.Graduation.Label.Location", LocationKeyword(g->location));
        if (g->text) s += Ud("Ruler.Graduation.Label.Text", Esc(g->text));
        s += Ud("Ruler.EndGraduation", "");
    }
    s += Ud("EndRulerDef", Esc(name));
    return Out(s) ? 0 : -5;
}

// A separator is written as a signal marked isSpacer with its height and an empty waveform,
// pointing at the connection WriteSource gave it. spacerWritten makes OutFooter warn that other
// readers see spacers as empty signals.
std::int32_t WriteSeparator(WaveformSeparator* sep) {
    S().spacerWritten = true;
    std::string s = "  <signal id=\"" + NextElementId() + "\">\n";
    s += "    <conn.ptr conn.id=\"" + FormatElementId(sep->connectionId) + "\"></conn.ptr>\n";
    s += "    <user.defined><key>isSpacer</key><user.value>True</user.value></user.defined>\n";
    s += "    <user.defined><key>Height</key><user.value>" + FormatInt(sep->height) + "</user.value></user.defined>\n";
    s += "    <waveform id=\"" + NextElementId() + "\">    </waveform>\n";
    s += "  </signal>\n";
    return Out(s) ? 0 : -5;
}

// Each clock.info field is an element holding a TDML expression whose expression element is empty
// and whose evaluated.to carries the value; every call takes one element id.
std::string ClockBlock(const char* tag, const std::string& value, const char* indent) {
    std::string s = std::string(indent) + "<" + tag + ">\n";
    s += "        <tdml.expression expression.handling=\"Velmora\">\n";
    s += "          <expression id=\"" + NextElementId() + "\"></expression>\n";
    s += "          <evaluated.to>" + value + "</evaluated.to>\n";
    s += "        </tdml.expression>\n";
    s += "      </" + std::string(tag) + ">\n";
    return s;
}

bool HasContactBounce(const Waveform* w) {
    for (const Edge* e : SItems<Edge>(w->edges))
        if (e->state == kStateBounce) return true;
    return false;
}

// Other readers draw a sloped row's bounces as square edges, and the row with them.
bool WarnIfContactBounce(const Waveform* w) {
    if (!HasContactBounce(w)) return false;
    LogOtherReaders("WARNING: '" + std::string(w->name) +
                    "' contains Contact Bounces, converted to Squared signal edges (un-sloped)");
    return true;
}

// One e element; `nominal` is written when earliest and latest differ, so that an asymmetric
// uncertainty reads back to the same edge time.
std::string EdgeElement(const std::string& id, const char* letter, int locked, double te, double t, double tl) {
    // Returns only the open tag: callers append a label and the closing "</e>" themselves, and
    // some insert attributes before the final ">".
    std::string s = "      <e";
    // An empty id leaves the attribute out.
    if (!id.empty()) s += " id=\"" + id + "\"";
    s += std::string(" s=\"") + letter + "\" locked=\"" + (locked ? "1" : "0") + "\" te=\"" + FileTime(te) +
         "\" tl=\"" + FileTime(tl) + "\"";
    // The comparison is on the formatted text, so earliest and latest times that differ only below
    // the file's precision count as equal and nominal.t is left out.
    if (FileTime(te) != FileTime(tl)) s += " nominal.t=\"" + FileTime(t) + "\"";
    s += ">";
    return s;
}

// An edge's own value text (a bus record's bits, "B#0101"), which the standard has no place for:
// an attribute other readers pass over.
std::string OwnEdgeText(const Edge* e) {
    // Empty when the edge has no text or an empty one; otherwise it starts with a blank so it can
    // be inserted straight into an open tag.
    return e->Text() && *e->Text() ? " edge.text=\"" + Esc(e->Text()) + "\"" : std::string();
}

// Bounds each loop that steps a clock through its half periods before its offset, so a huge offset
// against a tiny period cannot run without end.
constexpr int kMaxPreambleElements = 100000;

// Whether a break or a flag may point at an edge element of w: breaks take any row's, flags
// their trigger row's.
bool MayBePointedAtByTime(const Waveform* w) {
    const State& st = S();
    // Any time break at all makes every row's elements possible targets.
    if (st.timeBreaks && ListCount(*st.timeBreaks) > 0) return true;
    for (const FlagEvent* f : SItems<FlagEvent>(st.flagEvents ? *st.flagEvents : nullptr))
        if (NamesEqual(f->triggerRow, w->name)) return true;
    return false;
}

// Writes the row's e elements in file time, each with its uncertainty window, and records in the
// model what later writing needs: each edge's exportId, the row's firstEdgeId and early start
// times. A clock gets extra locked elements before its offset. Returns 0, or -5 when output fails;
// a row with no edges writes nothing.
std::int32_t WriteEdges(Waveform* w) {
    if (!w->edges || ListCount(w->edges) == 0) return 0;
    State& st = S();
    const bool clock = w->kind == kKindClock;
    double t = 0.0;  // femtoseconds
    std::int32_t state = w->initialState;
    Edge* first = static_cast<Edge*>(SFirst(w->edges)->item);
    std::string s;
    // A non-clock row starts with an element carrying only its initial state when its first edge
    // changes state; a clock gets one when its offset is within one unit of 0.
    if (!clock) {
        if (first->state != w->initialState)
            s += std::string("      <e s=\"") + StateLetter(w->initialState) + "\"></e>\n";
    } else if (std::fabs(w->clockOffset) < 1.0) {
        s += std::string("      <e s=\"") + StateLetter(w->initialState) + "\"></e>\n";
    }
    // Until an element at a time below 0.1 is written, firstEdgeId is the last id issued before
    // the edges, which the id-less leading element above never takes.
    w->firstEdgeId = st.idCounter - 1;
    // Anything that is not low toggles to low, so a high-impedance or other state becomes low.
    auto toggle = [](std::int32_t v) { return v == kStateLow ? kStateHigh : kStateLow; };

    SListNode* node = SFirst(w->edges);
    if (clock) {
        const double p = w->clockPeriod, o = w->clockOffset;
        int d = w->dutyCycle;
        // Without a finite positive period, a finite offset and a duty cycle strictly between 0
        // and 100 the clock is not expanded, and its edges are only placed at the offset or at 0.
        const bool periodOk = std::isfinite(p) && p > 0.0 && std::isfinite(o) && d > 0 && d < 100;
        if (periodOk) {
            double t0 = o;
            // With offset 25 and period 10, ceil(2.5) = 3, so t0 = 25 - 30 = -5; an offset of
            // exactly 20 gives t0 = 0.
            if (o > 1.0) t0 = o - std::ceil(o / p) * p;  // the last start at or before 0
            else if (o == 0.0) state = toggle(state);
            t = t0;
            // Steps forward by alternating halves, d percent then 100 - d percent of the period,
            // toggling the state each time, up to the first transition at or after 0. Continuing
            // with duty 40: -5 + 4 = -1, then -1 + 6 = 5, so t = 5 and d is back at 40.
            for (int n = 0; t < 0.0 && n < kMaxPreambleElements; ++n) {
                t += d * p * 0.01;
                d = 100 - d;
                state = toggle(state);
            }
            // When that transition falls after 0, a locked element at time 0 holds the state in
            // force there and becomes the first edge.
            if (t > 0.0) {
                s += "      <e id=\"" + NextElementId() + "\" s=\"" + StateLetter(state) +
                     "\" locked=\"1\" te=\"0\" tl=\"0\"></e>\n";
                w->firstEdgeId = st.idCounter - 1;
                state = toggle(state);
            }
            // For a positive offset the clock runs on as locked elements without uncertainty until
            // it reaches the offset; in the example, elements at 5, 9, 15 and 19, leaving t = 25.
            if (o > 1.0) {
                for (int n = 0; t < o && n < kMaxPreambleElements; ++n) {
                    std::string id = NextElementId();
                    if (t < 0.1) w->firstEdgeId = st.idCounter - 1;
                    s += EdgeElement(id, StateLetter(state), 1, t, t, t) + "</e>\n";
                    t += d * p * 0.01;
                    d = 100 - d;
                    state = toggle(state);
                }
            } else if (o < -1.0) {
                // For a negative offset the sum starts at the offset and adds recorded durations
                // until it passes -1; those edges are consumed and writing resumes with the next
                // one at that time. Offset -30 with durations 10, 10, 15 gives -20, -10, 5: three
                // edges are consumed and the fourth starts at t = 5. If the sum never passes -1, t
                // = 0.
                double sum = o;
                while (node) {
                    sum += static_cast<Edge*>(node->item)->duration;
                    node = node->next;
                    if (sum > -1.0) break;
                }
                t = sum > -1.0 ? sum : 0.0;
            }
        }
        // A clock with a positive offset starts its recorded edges at the offset; an unusable
        // period puts them at a finite offset above 1, else at 0.
        if (o > 1.0 || !periodOk) t = std::isfinite(o) && o > 1.0 ? o : 0.0;
    }
    if (!Out(s)) return -5;

    const bool keepEarlyStarts = MayBePointedAtByTime(w);
    bool wroteAny = false;
    for (; node; node = node->next) {
        Edge* e = static_cast<Edge*>(node->item);
        s.clear();
        // Both uncertainties depend on the state before the edge, which is why state is tracked
        // through the loop, including the bounce marker after a bounce.
        double u1 = EdgeMinUncertainty(w, state, e), u2 = EdgeMaxUncertainty(w, state, e);
        if (e->state == kStateBounce) {
            // A bounce becomes a run of plain edges alternating between high and low.
            SListNode* nx = node->next;
            const Edge* next = nx ? static_cast<Edge*>(nx->item) : nullptr;
            // The peak count is clamped to 0..10000 so that the element count stays bounded.
            int peaks = std::max(0, std::min(e->peakCount, 10000));
            int n;
            // The run's first state and its length n depend on the states before and after it, so
            // that the run's last state suits the next edge. From low with 2 peaks and a high next
            // edge: start high, n = 4.
            if (state == kStateLow) {
                state = kStateHigh;
                n = 2 * peaks - ((next && next->state == kStateLow) ? 1 : 0);
            } else if (state == kStateHighZ) {
                if (next && (next->state == kStateLow || next->state == kStateHighZ)) {
                    state = kStateHigh;
                    n = 2 * peaks;
                } else {
                    state = kStateLow;
                    n = 2 * peaks + 2;
                }
            } else {
                state = kStateLow;
                n = (!next || next->state == kStateLow || next->state == kStateHighZ) ? 2 * peaks : 2 * peaks + 1;
            }
            // At least one step. A step below one unit, or NaN from a bad duration, becomes 1e6,
            // so the run reaches its end within a few elements.
            if (n < 1) n = 1;
            double tend = t + e->duration;
            double step = e->duration / n;
            if (!(step >= 1.0)) step = 1e6;
            bool firstSub = true;
            std::size_t elements = 0;
            // Up to n + 2 elements; the last is pinned to the bounce's end, either when the
            // rounded time reaches it or at k = n + 1. With duration 100 and n = 4, the step of 25
            // gives elements at +0, 25, 50, 75 and 100, in states H L H L H.
            for (int k = 0; k <= n + 1; ++k) {
                ++elements;
                bool last = RoundHalfAway(t) >= RoundHalfAway(tend) || k == n + 1;
                if (last) t = tend;
                std::string id = NextElementId();
                // The bounce's exportId is the id of its run's first element.
                if (firstSub) e->exportId = st.idCounter - 1;
                firstSub = false;
                if (t < 0.1) w->firstEdgeId = st.idCounter - 1;
                // Only the first element keeps the edge's locked flag; the generated ones are
                // always locked.
                s += EdgeElement(id, StateLetter(state), k == 0 ? e->locked : 1, t, t, t) + "</e>\n";
                if (last) break;
                t += step;
                state = state == kStateHigh ? kStateLow : kStateHigh;
            }
            // The run's first element says what the bounce was, so that our own reader makes the
            // one record again with its times; other readers see plain edges.
            s.insert(s.find('>'), " bounce.peaks=\"" + FormatInt(e->peakCount) + "\" bounce.elements=\"" +
                                      FormatInt(static_cast<long long>(elements)) + "\" bounce.start.jitter=\"" +
                                      FileTime(e->maxUncertainty) + "\" bounce.end.jitter=\"" +
                                      FileTime(e->minUncertainty) + "\" bounce.grid.at.end=\"" +
                                      (e->gridPosition ? "1" : "0") + "\"" + OwnEdgeText(e));
            // The next edge's uncertainty is taken as after a bounce. t already stands at the
            // bounce's end, so the usual duration step is skipped.
            state = kStateBounce;
            // Whatever the row's slope, other readers see the run, not the bounce.
            st.bounceConverted = true;
            wroteAny = true;
            if (!Out(s)) return -5;
            continue;
        }
        std::string id = NextElementId();
        e->exportId = st.idCounter - 1;
        // A non-clock edge at time 0 that keeps the initial state is pinned at 0 without
        // uncertainty.
        if (t < 0.1 && !clock && e->state == w->initialState) {
            s += EdgeElement(id, StateLetter(e->state), e->locked, 0.0, 0.0, 0.0);
        } else {
            // Earliest and latest are the time minus the minimum and plus the maximum uncertainty:
            // t = 100, u1 = 5, u2 = 10 gives te = 95, tl = 110 and a nominal.t of 100.
            s += EdgeElement(id, StateLetter(e->state), e->locked, t - u1, t, t + u2);
            // The earliest start is kept by exportId only for rows a break or flag may point at,
            // and only when its file text differs from the nominal time's.
            if (keepEarlyStarts && FileTime(t - u1) != FileTime(t)) st.earlyElementStarts[e->exportId] = t - u1;
        }
        // EdgeElement ends in ">", so the edge text goes just before it, inside the open tag.
        s.insert(s.size() - 1, OwnEdgeText(e));
        if (t < 0.1) w->firstEdgeId = e->exportId;
        bool hasExpr = e->ValueExpr() && *e->ValueExpr();
        // A default label type and no value expression need no e.label child.
        if (e->labelType == kLabelDefault && !hasExpr) {
            s += "</e>\n";
        } else {
            s += std::string("\n        <e.label label.type=\"") + LabelTypeKeyword(e->labelType, false) + "\">";
            if (hasExpr) s += Esc(e->ValueExpr());
            s += "</e.label>\n      </e>\n";
        }
        if (!Out(s)) return -5;
        wroteAny = true;
        t += e->duration;
        state = e->state;
    }
    if (wroteAny) {
        // The end of the last state, so that its duration travels too.
        std::string id = NextElementId();
        if (!Out(EdgeElement(id, StateLetter(state), 1, t, t, t) + "</e>\n")) return -5;
    }
    return 0;
}

// The row's arrow-head bits, and the records whose own arrow head is not what the bits give them
// (by their place in the row's list), so that a reader makes every record's flag again.
std::string ArrowHeadValues(const Waveform* w) {
    std::string s;
    // The bits are left out when they are 0.
    if (w->arrowHeads != 0)
        s += "    <user.defined><key>ArrowHeads</key><user.value>" + FormatInt(w->arrowHeads) + "</user.value></user.defined>\n";
    std::string places;
    std::int32_t before = w->initialState;
    long long place = 0;
    // places lists the 0-based indices of edges whose own flag disagrees with what RowArrowHead
    // gives for the change from the previous state; if the bits give heads on every rising edge
    // and only edge 3, a rising one, lacks one, places is "3".
    for (const Edge* e : SItems<Edge>(w->edges)) {
        const int fromRow = RowArrowHead(w->arrowHeads, before, e->state);
        if (e->arrowHead != (fromRow > 0)) {
            if (!places.empty()) places += ' ';
            places += FormatInt(place);
        }
        before = e->state;
        ++place;
    }
    // A list longer than a field's text limit is dropped with a warning; the bits are still
    // written.
    if (places.size() > kMaxFieldTextLength) {
        Log("WARNING: the arrow heads of the edges of '" + std::string(w->name) + "' are too many for TDML, not carried");
    } else if (!places.empty()) {
        s += "    <user.defined><key>ArrowHeadEdges</key><user.value>" + places + "</user.value></user.defined>\n";
    }
    return s;
}

// What the standard's signal element has no place for, so that our reader makes the row again:
// a derived clock's source and factor, the row's label text, a bus's initial value and bit rows,
// and default uncertainties that the clock's jitter (their sum) or their absence would not give
// back.
std::string RowValues(const Waveform* w) {
    // Two more spaces than Ud's own, for children of a signal element.
    auto ud = [](const char* key, const std::string& value) { return "  " + Ud(key, value); };
    std::string s;
    if (w->kind == kKindClock && w->sourceClock[0]) {
        s += ud("SourceClock", Esc(w->sourceClock));
        // %.17g gives enough digits to read the same double back.
        s += ud("FrequencyFactor", StringPrintf("%.17g", w->frequencyFactor));
    }
    if (w->labelText && *w->labelText) s += ud("LabelText", Esc(w->labelText));
    if (w->kind == kKindBus && w->initialValue[0]) s += ud("InitialValue", Esc(w->initialValue));
    // An expanded bus keeps its bit rows below it in the diagram.
    if (w->kind == kKindBus && !w->condensed) s += ud("Condensed", "False");
    if (w->bitRow) s += ud("BitRow", FormatInt(w->bitIndex));
    // A reader halves a clock's jitter, and reads the other rows' defaults as 0.
    const bool readBack = w->kind == kKindClock ? w->risingMin == w->risingMax && w->fallingMin == w->fallingMax
                                                : w->risingMin == 0.0 && w->risingMax == 0.0 && w->fallingMin == 0.0 &&
                                                      w->fallingMax == 0.0;
    if (!readBack) {
        auto value = [](double v) { return v == kUncertaintyUnset ? std::string("Unset") : FileTime(v); };
        s += ud("Uncertainty.RisingMin", value(w->risingMin));
        s += ud("Uncertainty.RisingMax", value(w->risingMax));
        s += ud("Uncertainty.FallingMin", value(w->fallingMin));
        s += ud("Uncertainty.FallingMax", value(w->fallingMax));
    }
    return s;
}

// Writes one signal element: its header fields, the user.defined values the standard has no place
// for, then the waveform with its edges. Returns 0, or -5 when output fails, or the code from
// WriteEdges.
std::int32_t WriteWaveform(Waveform* w) {
    State& st = S();
    // Ids of an earlier export must not be taken for edges that this one does not write.
    w->firstEdgeId = 0;
    for (Edge* e : SItems<Edge>(w->edges)) e->exportId = 0;
    std::string s;
    std::string id = NextElementId();
    // signalId is the id of the signal element, drawn first.
    w->signalId = st.idCounter - 1;
    if (w->kind == kKindClock)
        s = "  <signal id=\"" + id + "\" clock=\"1\" inverted=\"" + (w->initialState == kStateHigh ? "1" : "0") + "\">\n";
    else
        s = "  <signal id=\"" + id + "\">\n";
    // conn.ptr points at the connection WriteSource gave this row, so OutHeader has to run first.
    s += "    <conn.ptr conn.id=\"" + FormatElementId(w->connectionId) + "\"></conn.ptr>\n";
    if (w->kind == kKindClock) {
        s += "    <clock.info>\n";
        s += ClockBlock("period", FileTime(w->clockPeriod), "      ");
        s += ClockBlock("duty.cycle", FormatFixed(w->dutyCycle, 3), "      ");
        s += ClockBlock("time.offset", FileTime(w->clockOffset), "      ");
        s += ClockBlock("jitter.falling", FileTime(RowUncertaintySpread(w, false)), "      ");
        s += ClockBlock("jitter.rising", FileTime(RowUncertaintySpread(w, true)), "      ");
        s += "    </clock.info>\n";
    }
    if (w->kind == kKindBus) {
        s += "    <width>\n      <msb>\n        <number id=\"" + NextElementId() + "\">" + FormatInt(w->msb) +
             "</number>\n      </msb>\n";
        s += "      <lsb>\n        <number id=\"" + NextElementId() + "\">" + FormatInt(w->lsb) +
             "</number>\n      </lsb>\n    </width>\n";
        // Radix 0, 1 and 2 map to Dec, Hex and Bin; any other value maps to Ascii.
        const char* radix = w->radix == 0 ? "Dec" : w->radix == 1 ? "Hex" : w->radix == 2 ? "Bin" : "Ascii";
        s += std::string("    <user.defined><key>Radix</key><user.value>") + radix + "</user.value></user.defined>\n";
    }
    s += "    <user.defined><key>Height</key><user.value>" + FormatInt(w->height) + "</user.value></user.defined>\n";
    s += ArrowHeadValues(w);
    s += RowValues(w);
    // Other readers draw a bounce's run of plain edges square; ours makes the bounce again.
    const bool squared = w->slopedEdges && WarnIfContactBounce(w);
    if (squared) s += "  " + Ud("SlopedEdges", "True");
    s += "    <waveform id=\"" + NextElementId() + "\" locked=\"" + (w->locked ? "1" : "0") + "\" show=\"" +
         (w->hidden ? "0" : "1") + "\" e.label.type=\"" + LabelTypeKeyword(w->labelType, false) + "\"";
    // A sloped row without bounces leaves out slope attributes and so takes the document element's
    // 63 degrees; every other row is squared at 90.
    if (w->slopedEdges && !squared)
        s += ">\n";
    else
        s += " rising.slope.degrees=\"90\" falling.slope.degrees=\"90\">\n";
    if (!Out(s)) return -5;
    if (std::int32_t r = WriteEdges(w)) return r;
    return Out("    </waveform>\n  </signal>\n") ? 0 : -5;
}

// Writes one cc.list with each parameter as a tdml.cc holding its symbol, description and MIN/MAX
// values. The title goes in unescaped. Returns 0, or -5 when output fails.
std::int32_t WriteCcList(const ListHeader* list, const char* title) {
    std::string s = "  <cc.list>\n    <title id=\"" + NextElementId() + "\">" + title + "</title>\n";
    for (Parameter* p : DItems<Parameter>(list)) {
        // Drawn from the counter directly rather than by NextElementId; a ccId already set is
        // kept.
        if (!p->ccId) p->ccId = S().idCounter++;  // unused parameters get ids of their own too
        s += "    <tdml.cc id=\"" + FormatElementId(p->ccId) + "\" static=\"1\" timing=\"1\">\n";
        s += "      <parm id=\"" + NextElementId() + "\">\n";
        s += "        <parm.symbol id=\"" + NextElementId() + "\">" + Esc(p->name) + "</parm.symbol>\n";
        // A pending cc comment wins over the description and is freed once written, so it goes out
        // in one export only.
        const char* desc = p->ccComment ? p->ccComment : p->description;
        if (desc) s += "        <parm.desc id=\"" + NextElementId() + "\">" + Esc(desc) + "</parm.desc>\n";
        if (p->ccComment) {
            FreeHeapText(p->ccComment);
            p->ccComment = nullptr;
        }
        s += "      </parm>\n";
        if (p->valueValid) {
            // An expression the diagram refused is not what its value comes from: the value in
            // force goes out as its own expression.
            std::string expression = p->expression ? p->expression : "";
            if (ParameterExpressionRefused(*p)) {
                // A couple with minimum 2 and maximum 5 gives the expression "2,5".
                expression = FormatExact(p->minimum);
                if (p->isCouple) expression += "," + FormatExact(p->maximum);
                Log("WARNING: Parameter '" + std::string(p->name ? p->name : "") + "' holds the refused expression '" +
                    (p->expression ? p->expression : "") + "': exported with the value in force, " + expression);
            }
            // Two values are always written: MAX repeats the minimum unless the parameter is a
            // couple.
            for (int k = 0; k < 2; ++k) {
                double v = (k == 1 && p->isCouple) ? p->maximum : p->minimum;
                s += std::string("      <tdml.value value.type=\"") + (k ? "MAX" : "MIN") +
                     "\">\n        <tdml.expression expression.handling=\"Velmora\">\n";
                s += "          <expression id=\"" + NextElementId() + "\">" + Esc(expression.c_str()) + "</expression>\n";
                s += "          <evaluated.to>" + UnitValueAsFileTime(v) +
                     "</evaluated.to>\n        </tdml.expression>\n      </tdml.value>\n";
            }
        } else if (p->expression && *p->expression) {
            // A value that does not evaluate still keeps its expression.
            s += "      <tdml.value value.type=\"MIN\">\n        <tdml.expression expression.handling=\"Velmora\">\n";
            // Only a MIN value, with its expression and no evaluated.to.
            s += "          <expression id=\"" + NextElementId() + "\">" + Esc(p->expression) + "</expression>\n";
            s += "        </tdml.expression>\n      </tdml.value>\n";
        }
        s += "    </tdml.cc>\n";
        // The buffer is flushed past 64 KiB so that a long list is not built whole in memory.
        if (s.size() > (1u << 16)) {
            if (!Out(s)) return -5;
            s.clear();
        }
    }
    s += "  </cc.list>\n";
    return Out(s) ? 0 : -5;
}

}  // namespace

std::int32_t OutHeader(std::int32_t timeUnit, const LogFont* font, Colour colour) {
    State& st = S();
    st.unitFs = TimeUnitFemtoseconds(timeUnit);
    // Seconds and any code out of range use 1e15 femtoseconds per unit; the scale is set even when
    // the call then returns -4.
    if (timeUnit == kUnitS || timeUnit < 0 || timeUnit > kUnitS) st.unitFs = 1e15;
    if (!st.bound) return -4;
    // A null font registers a default-constructed one.
    LogFont f = font ? *font : LogFont{};
    std::int32_t fontId = RegisterFont(f, colour);
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<!DOCTYPE timing.diagram PUBLIC \"-//TDML Working Group//DTD XML-PCISTDML.DTD 19990514 Draft 1.1 Timing "
         "Diagram Markup Language DTD//EN\" \"xml-pcistdml.dtd\" >\n\n";
    // The default unit is fixed; only user.time.units follows the diagram's unit.
    s += std::string("<timing.diagram default.time.units=\"1e-12\" user.time.units=\"") + UnitText(timeUnit) +
         "\" delay.rule=\"last\" show.delays=\"1\" show.samples=\"1\" show=\"1\" show.uncertainty=\"ALL\" "
         "rising.slope.degrees=\"63\" falling.slope.degrees=\"63\" font.ptr=\"" +
         FormatElementId(fontId) + "\">\n";
    s += "  <tdml.admin.info>\n    <tool.info id=\"" + NextElementId() + "\">\n";
    s += "      <tool.name id=\"" + NextElementId() + "\">Velmora</tool.name>\n";
    s += "      <tool.type id=\"" + NextElementId() + "\">Timing Diagram Specification</tool.type>\n";
    s += "    </tool.info>\n  </tdml.admin.info>\n";
    if (!Out(s)) return -5;
    // Sources: one per row that is not a custom ruler.
    if (!Out("  <sources>\n")) return -5;
    for (void* item : SItems<void>(st.waveforms ? *st.waveforms : nullptr))
        if (KindOf(item) != kKindCustomRuler && !WriteSource(item)) return -5;
    return Out("  </sources>\n") ? 0 : -5;
}

// Writes one row by its kind; a null item and unknown kinds write nothing and return 0, and -4
// means nothing is bound.
std::int32_t OutSignals(void* item) {
    if (!S().bound) return -4;
    if (!item) return 0;
    switch (KindOf(item)) {
        case kKindCustomRuler: return WriteRuler(static_cast<CustomRuler*>(item));
        case kKindSeparator: return WriteSeparator(static_cast<WaveformSeparator*>(item));
        case kKindSignal:
        case kKindClock:
        case kKindBus: return WriteWaveform(static_cast<Waveform*>(item));
        default: return 0;
    }
}

// Ends the document with the two parameter lists, the font list, the four fixed user values and
// any stored ones, then logs what other readers see differently. It must follow every OutSignals
// call, since rulers register fonts the list has to include. Returns 1 when a cc list fails, -5
// when later output fails, -4 when nothing is bound.
std::int32_t OutFooter(const char* date, const char* description, const char* designer, const char* revision) {
    State& st = S();
    if (!st.bound) return -4;
    if (WriteCcList(st.parameters ? *st.parameters : nullptr, "Parameter Table Data") != 0) return 1;
    if (WriteCcList(st.internalCc, "Non-Parameter Table Data") != 0) return 1;
    std::string s = "  <font.list>\n";
    for (const FontEntry& f : st.fonts) {
        // One byte longer than the field and zeroed, so a face name filling all kFaceNameSize
        // bytes still ends in NUL.
        char face[kFaceNameSize + 1] = {};
        std::memcpy(face, f.font.faceName, kFaceNameSize);
        s += "    <font id=\"" + FormatElementId(f.id) + "\" face.name=\"" + Esc(face) + "\" point.size=\"" +
             FormatInt(f.font.height) + "\" color=\"" + HexColour(f.colour) + "\"></font>\n";
    }
    s += "  </font.list>\n";
    const char* keys[4] = {"date", "description", "designer", "revision"};
    const char* values[4] = {date, description, designer, revision};
    for (int k = 0; k < 4; ++k)
        s += std::string("  <user.defined>\n    <key>") + keys[k] + "</key>\n    <user.value>" + Esc(values[k]) +
             "</user.value>\n  </user.defined>\n";
    for (const auto& [key, value] : st.userValues)
        s += "  <user.defined>\n    <key>" + Esc(key.c_str()) + "</key>\n    <user.value>" + Esc(value.c_str()) +
             "</user.value>\n  </user.defined>\n";
    s += "</timing.diagram>\n";
    if (!Out(s)) return -5;
    // These notes come after the document is written, from flags set while the rows were written.
    if (st.spacerWritten) LogOtherReaders("WARNING: ALL Spacers converted to Signal (Empty waveform)");
    if (st.bounceConverted)
        LogOtherReaders("All Contact Bounces converted to signal edges. Contact Bounce has no equivalent definition in TDML");
    if (st.othersReadDifferently)
        Log("NOTE: Velmora reads back as they were the items that the lines above say other TDML readers change");
    return 0;
}

}  // namespace inout
