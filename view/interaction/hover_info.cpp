/*
 * Turns a hit-test result into the single line of facts that the information strip shows, and
 * supplies the helpers that convert diagram times into the view's display unit. HoverInfoText
 * switches on the hit's kind and reads the waveform, record or event that the hit points at, along
 * with the document's edge times. It writes every time through ReadOutText, so each field is
 * formatted the same way. ReadOutTime chooses the time an edge hit reports; the edge branch here
 * uses it, and so can other read-outs.
 */
#include "view/interaction/hover_info.h"

#include <cstdio>

#include "document/model/edge_uncertainty.h"
#include "document/model/list.h"
#include "platform/number_format.h"
#include "view/timing_view.h"
#include "view/transition_span.h"

namespace view {
namespace {

// snprintf truncates anything past 511 characters and always terminates the buffer, so a very long
// label shortens the line instead of overrunning it.
std::string Format(const char* fmt, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Any state not listed, including one read from a damaged record, reads as "V".
const char* StateLetter(int state) {
    switch (state) {
        case kStateHigh: return "H";
        case kStateLow: return "L";
        case kStateHighZ: return "Z";
        case kStateValid: return "V";
        case kStateInvalid: return "I";
        case kStateBounce: return "BOUNCE";
        default: return "V";
    }
}

const char* InitialLetter(const Waveform* w) {
    if (w->kind == kKindBus) return w->initialState == kStateHighZ ? "Z" : w->initialState == kStateInvalid ? "I" : "V";
    switch (w->initialState) {
        case kStateHigh: return "H";
        case kStateLow: return "L";
        case kStateHighZ: return "Z";
        case kStateInvalid: return "I";
        default: return "V";
    }
}

}  // namespace

// Only an edge hit on a waveform row overrides the mouse time. With a following record, the edge's
// time comes from that record's index. Without one, it is the trailing edge, and hit.time already
// holds the end of the last state.
double ReadOutTime(const ViewTransform& view, const HitResult& hit, double mouseTime) {
    const Waveform* w = hit.Wave();
    if (hit.kind != kHoverEdge || !w) return mouseTime;
    return hit.next ? view.Doc().EdgeTime(w, hit.next->index) : hit.time;
}

// For example, 17400 fs with a shown-unit factor of 1000 is 17.4, which rounds to 17.
long long ReadOutUnits(const ViewTransform& view, double time) { return RoundToInt64(time / view.ShownUnitFactor()); }

std::string ReadOutText(const ViewTransform& view, double time) {
    return FormatShown(time / view.ShownUnitFactor(), NumberFormat{0});
}

std::string HoverInfoText(const ViewTransform& view, const HitResult& hit) {
    const DiagramSource& doc = view.Doc();
    const char* unit = TimeUnitLabel(view.ShownUnit());
    auto U = [&](double t) { return ReadOutText(view, t); };
    const WaveformNames names(doc.Waveforms());
    // A relationship or event names its rows by text. A name that matches no row reads as "0"
    // rather than failing.
    auto rowTime = [&](const char* row, int index) {
        const Waveform* w = names.Find(row);
        return w ? U(doc.EdgeTime(w, index)) : std::string("0");
    };
    const Waveform* w = hit.Wave();
    auto clockText = [&] {
        // A literal percent sign: the duty cycle is a plain number followed by "%".
        return Format("Period:%s, Duty:%d%%, Offset:%s", U(w->clockPeriod).c_str(), w->dutyCycle, U(w->clockOffset).c_str());
    };
    switch (hit.kind) {
        case kHoverName: {
            // A name-column hit with no row has nothing to describe, so the strip stays empty.
            if (!hit.row) return {};
            switch (KindOf(hit.row)) {
                case kKindClock: return clockText();
                case kKindSignal:
                    return Format("Initial State:%s, Rising:%s, Falling:%s", InitialLetter(w),
                                  U(RowUncertaintySpread(w, true)).c_str(),
                                  U(RowUncertaintySpread(w, false)).c_str());
                case kKindBus: {
                    // Radix 0 to 2 select Dec, Hex and Bin. Any other value reads as Ascii.
                    const char* radix = w->radix == 0 ? "Dec" : w->radix == 1 ? "Hex" : w->radix == 2 ? "Bin" : "Ascii";
                    return Format("Initial State:%s, Rising:%s, Falling:%s, Data:%s, #bits:%d, %s", InitialLetter(w),
                                  U(RowUncertaintySpread(w, true)).c_str(),
                                  U(RowUncertaintySpread(w, false)).c_str(), radix, w->bitCount,
                                  w->condensed ? "Condensed" : "Expended");
                }
                case kKindSeparator: return "Spacer";
                case kKindCustomRuler: return "Ruler";
                default: return {};
            }
        }
        case kHoverState: {
            if (!w || !hit.edge) return {};
            if (w->kind == kKindClock) return clockText();
            // The end is the start plus the record's duration. For example, a start of 10 and a
            // duration of 5 reads End:15.
            const double start = doc.EdgeTime(w, hit.edge->index);
            return Format("State:%s, Start:%s %s, End:%s %s", StateLetter(hit.edge->state), U(start).c_str(), unit,
                          U(start + hit.edge->duration).c_str(), unit);
        }
        case kHoverEdge: {
            if (!w) return {};
            // The uncertainty the band is drawn with: an edge without its own takes its row's
            // default, and so does the trailing edge, whose time is the end of the last state.
            const TransitionSpan span = SpanOfTransition(doc, w, hit.edge ? hit.edge->state : w->initialState, hit.next);
            // Here the kind is an edge and the waveform is present, so this returns the edge's own
            // time. The mouse time is never used in this branch.
            const double t = ReadOutTime(view, hit, hit.time);
            return Format("Time:%s %s, Earl Uncert:%s %s, Lat Uncert:%s %s", U(t).c_str(), unit, U(span.early).c_str(), unit,
                          U(span.late).c_str(), unit);
        }
        case kHoverRelationship: {
            const Relationship* r = hit.relationship;
            // Every relKind not matched above reads as "Hold".
            const char* kind = r->relKind == kRelDelay        ? "Delay"
                               : r->relKind == kRelConstraint ? "Constraint"
                               : r->relKind == kRelGuarantee  ? "Guarantee"
                               : r->relKind == kRelMeasure    ? "Measure"
                               : r->relKind == kRelSetup      ? "Setup"
                                                              : "Hold";
            return Format("%s %s, Starting Edge:%s @ %s %s, Ending Edge:%s @ %s %s", kind, doc.RelationshipLabelText(r).c_str(),
                          r->startRow, rowTime(r->startRow, r->startEdge).c_str(), unit, r->endRow,
                          rowTime(r->endRow, r->endEdge).c_str(), unit);
        }
        case kHoverSampleEvent: {
            const SampleEvent* e = hit.sampleEvent;
            // The ending time is the event's own stored time, not an edge looked up on the second
            // row.
            return Format("Sample Event %s, Starting Edge:%s @ %s %s, Ending Edge:%s @ %s %s",
                          doc.SampleEventLabelText(e).c_str(), e->triggerRow, rowTime(e->triggerRow, e->edge).c_str(), unit,
                          e->secondRow, U(e->time).c_str(), unit);
        }
        case kHoverFlagEvent: {
            const FlagEvent* fl = hit.flagEvent;
            // The start is the flag's time shifted by its start offset. The ending part gives only
            // the host row's name, with no time.
            return Format("Sample Event %s, Starting Edge:%s @ %s %s, Ending Edge:%s", doc.FlagLabelText(fl).c_str(),
                          fl->triggerRow, U(fl->time + fl->startOffset).c_str(), unit, fl->hostRow);
        }
        default: return {};
    }
}

}  // namespace view
