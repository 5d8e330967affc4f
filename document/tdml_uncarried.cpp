// The export's log lines for what a TDML file does not carry.
#include "document/tdml_uncarried.h"

#include <cstring>

#include "document/diagram_content.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "platform/number_format.h"
#include "settings/settings_record.h"

namespace {

// Whether an import, which takes the kind's font and colour from the settings, gives these back
// as they are drawn (the face name compared up to its end, not the bytes after it).
bool SameLook(const LogFont& font, Colour colour, const LogFont& kindFont, Colour kindColour) {
    // Only height, weight, the three style flags, the face name and the colour are compared; other
    // LogFont fields never make two looks differ.
    return colour == kindColour && font.height == kindFont.height && font.weight == kindFont.weight &&
           font.italic == kindFont.italic && font.underline == kindFont.underline &&
           font.strikeOut == kindFont.strikeOut && std::strncmp(font.faceName, kindFont.faceName, kFaceNameSize) == 0;
}

}  // namespace

// Counts each relationship, sample event and flag event whose look an import would lose, then
// collects quoted names of shaped separators and marked rows from the waveform list. It returns
// zero to three lines, none when nothing is lost.
std::vector<std::string> TdmlUncarriedWarnings(const DiagramContent& content, const SettingsRecord& s) {
    std::vector<std::string> lines;
    long long looks = 0;
    for (const Relationship* r : SItems<Relationship>(content.m_relationships)) {
        // Any kind other than delay or measure is compared against the constraint font and colour.
        const bool delay = r->relKind == kRelDelay, measure = r->relKind == kRelMeasure;
        const LogFont& font = delay ? s.DelayFont : measure ? s.MeasureFont : s.ConstraintFont;
        const Colour colour = delay ? s.DelayColor : measure ? s.MeasureColor : s.ConstraintColor;
        // A non-zero line style counts on its own; each relationship adds at most one, however
        // many looks differ.
        if (r->lineStyle != 0 || !SameLook(r->font, r->colour, font, colour)) ++looks;
    }
    for (const SampleEvent* e : SItems<SampleEvent>(content.m_sampleEvents))
        if (!SameLook(e->font, e->colour, s.SampleEventFont, s.SampleEventColor)) ++looks;
    for (const FlagEvent* f : SItems<FlagEvent>(content.m_flagEvents))
        if (!SameLook(f->font, f->colour, s.FlagEventFont, s.FlagEventColor)) ++looks;
    // One line covers all objects: two relationships and one flag event that differ give the count
    // 3.
    if (looks > 0)
        lines.push_back("WARNING: TDML has no line styles, fonts or colours of relationships and events: " +
                        FormatInt(looks) + " come back in the settings' looks of their kind");
    std::string rows, separators;
    for (void* item : SItems<void>(content.m_waveforms)) {
        if (KindOf(item) == kKindSeparator) {
            const auto* sep = static_cast<const WaveformSeparator*>(item);
            bool shaped = sep->style || sep->hidden || sep->extendToWorkArea;
            // A separator is shaped by a style, hiding, extension, or any block whose text is
            // non-null and non-empty.
            for (const SeparatorTextBlock& b : sep->blocks) shaped = shaped || (b.text && *b.text);
            // A name starting with "@&-" is listed without those three characters.
            const char* name = std::strncmp(sep->name, "@&-", 3) == 0 ? sep->name + 3 : sep->name;
            if (shaped) separators += std::string(separators.empty() ? "" : ", ") + "'" + name + "'";
            continue;
        }
        if (!IsWaveformKind(KindOf(item))) continue;
        const auto* w = static_cast<const Waveform*>(item);
        // The edge loop is skipped when the row itself is marked, and otherwise stops at the first
        // edge with a grid mark or a dash.
        bool marked = w->gridShown || w->dashed;
        for (const Edge* e : SItems<Edge>(w->edges)) {
            if (marked) break;
            marked = e->gridMark || e->dashed;
        }
        // Names are quoted and joined by ", ", giving for example 'A', 'B'.
        if (marked) rows += std::string(rows.empty() ? "" : ", ") + "'" + w->name + "'";
    }
    if (!rows.empty())
        lines.push_back("WARNING: TDML has no grid lines or dashed edges: not carried for " + rows);
    if (!separators.empty())
        lines.push_back("WARNING: TDML has no separator styles or texts: not carried for " + separators);
    return lines;
}
