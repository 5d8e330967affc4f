/*
 * Warns about clock rows that an edit newly left cut short by the record limit. The constructor
 * gathers the stops of the named clock and its derived clocks before the edit. TellAfterEdit
 * gathers them again and reports only the new ones, so the notice must be built before the edit
 * runs and told after it.
 */
#include "document/clock_limit_notice.h"

#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/message_times.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

ClockLimitNotice::ClockLimitNotice(CTimingDoc& doc, const char* clockName)
    : m_doc(doc), m_before(CutClocks(clockName)) {}

std::vector<ClockLimitNotice::Stop> ClockLimitNotice::CutClocks(const char* clockName) const {
    std::vector<Stop> cut;
    // A null or unknown name, or a row that is not a clock, gives no stops.
    SListNode* n = clockName ? FindWaveformByName(clockName, m_doc.m_waveforms) : nullptr;
    auto* clock = n ? static_cast<Waveform*>(n->item) : nullptr;
    if (!clock || clock->kind != kKindClock) return cut;
    std::vector<const Waveform*> clocks{clock};
    // The clock named is checked first, then every clock derived from it, each against the
    // diagram's end in the document's value unit.
    for (const auto& [d, from] : DerivedClocksBelow(m_doc.m_waveforms, clock)) clocks.push_back(d);
    const double end = m_doc.m_diagramSettings.endOfDiagram;
    const double u = m_doc.ValueUnitFactor();
    for (const Waveform* c : clocks)
        if (ClockCutAtRecordLimit(c, end, u)) cut.push_back({c, c->name, GetEdgeTime(c, -2)});
    return cut;
}

void ClockLimitNotice::TellAfterEdit(const char* clockName) {
    std::string text;
    const double end = m_doc.m_diagramSettings.endOfDiagram;
    for (const Stop& now : CutClocks(clockName)) {
        bool known = false;
        // A stop counts as known only for the same live record at exactly the same time, so a
        // clock cut before at another time is told again.
        for (const Stop& was : m_before) known = known || (was.clock == now.clock && was.time == now.time);
        if (known) continue;
        if (!text.empty()) text += "\n";
        // The stop reads apart from the diagram's end, which it falls short of.
        const std::string stop = ReadableTimes({now.time, end}, m_doc.m_diagramSettings.shownUnit)[0];
        text += StringPrintf("Clock %s stops at %s: a clock holds at most %d edges", now.name.c_str(), stop.c_str(),
                             static_cast<int>(kMaxClockRecords));
    }
    if (!text.empty()) ShowMessage(text, "Warning", kMsgOk | kMsgIconWarning);
}
