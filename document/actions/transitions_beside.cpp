#include "document/actions/transitions_beside.h"

#include <algorithm>

#include "document/action_payload.h"
#include "document/app_services.h"
#include "document/bus_rows.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/edit_changes.h"
#include "document/edit_history.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/name_references.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

namespace actions {

std::vector<Waveform*> RowAndItsBitRows(CTimingDoc& doc, Waveform* w) {
    const BusRows::ShownGroup group = doc.Buses().ShownGroupOf(w);
    if (!group.bus || group.bus->item != w) return {w};
    std::vector<Waveform*> rows = group.above;
    rows.push_back(w);
    return rows;
}

namespace {

// A delay taken away with its end transition takes its band too, as deleting it would: the record
// that transition opened, where the row still has it, loses its uncertainty (the row copied into
// *changed first, for undo).
void DropBandsOfDelaysAt(CTimingDoc& doc, Waveform* row, std::int32_t transition, ListHeader** changed) {
    Edge* e = FindEdgeByIndex(row, transition + 1);
    if (!e || (e->minUncertainty == kUncertaintyUnset && e->maxUncertainty == kUncertaintyUnset)) return;
    doc.Delays().KeepBeforeWrite(row, e, changed, nullptr);
    CommitOf(doc).Modify(row);
    e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
}

// The rows of w's shown bus when w is one of them (a bit row stands for its bus), else w alone.
std::vector<Waveform*> GroupOf(CTimingDoc& doc, Waveform* w) {
    if (w->bitRow) {
        const BusRows::ShownGroup group = doc.Buses().ShownGroupOf(w);
        if (group.bus) return RowAndItsBitRows(doc, static_cast<Waveform*>(group.bus->item));
    }
    return RowAndItsBitRows(doc, w);
}

// Whether transition t of the row is one references may name: one the row shows, its start, or
// the end of its last record (whatever follows it).
bool Shows(const Waveform* row, std::int32_t t) {
    if (t == -1) return true;
    return TransitionShows(row, t) || (t > 0 && FindEdgeByIndex(row, t - 1) && !FindEdgeByIndex(row, t + 1));
}

}  // namespace

TransitionsBeside::TransitionsBeside(CTimingDoc& doc, Waveform* w, std::int32_t record)
    : m_doc(doc), m_row(w), m_record(record), m_rows(GroupOf(doc, w)) {
    for (const Waveform* row : m_rows) m_shown.push_back({Shows(row, record - 1), Shows(row, record + 1)});
}

void TransitionsBeside::TakeOffGone(ListHeader** detached, ListHeader** changed, bool lastGone) {
    const std::int32_t before = ListCount(*detached);
    // The rows as the change left them: a bus's bit rows may have been made again.
    for (Waveform* row : GroupOf(m_doc, m_row)) {
        const auto was = std::find(m_rows.begin(), m_rows.end(), row);
        if (was == m_rows.end()) continue;
        const std::array<bool, 2>& shown = m_shown[static_cast<std::size_t>(was - m_rows.begin())];
        for (int side = 0; side < 2; ++side) {
            const std::int32_t t = m_record - 1 + 2 * side;
            const bool gone = (lastGone && side == 1) || (shown[side] && !Shows(row, t));
            if (!gone) continue;
            const bool delayEnds = !m_doc.Delays().DelaysEndingAt(row->name, t).empty();
            m_doc.References().DetachEdgeReferences(detached, row->name, t);
            if (delayEnds) DropBandsOfDelaysAt(m_doc, row, t, changed);
        }
    }
    if (ListCount(*detached) > before) App().ShowStatusNotice(TakenOffNotice(m_row->name, *detached));
}

bool TransitionsBeside::TakeOffGone(Payload& detachedInto, Payload& kept) {
    ListHeader* detached = nullptr;
    ListHeader* changed = nullptr;
    TakeOffGone(&detached, &changed);
    kept.TakeList(PayloadKind::kRowList, changed);
    detachedInto.TakeList(PayloadKind::kObjectList, detached);
    if (!detached) return false;
    ChangesOf(m_doc).Removed();
    m_doc.Layout().RecalcLayout(1);
    return true;
}

void PutTakenOffBack(CTimingDoc& doc, const char* row, Payload& kept, Payload& detached) {
    PutBandsBack(doc, kept);
    if (!detached) return;
    App().EndStatusNotice(TakenOffNotice(row, detached.List()));
    doc.References().RestoreEdgeReferences(detached.ReleaseAs<ListHeader>());
}

void PutBandsBack(CTimingDoc& doc, Payload& kept) {
    ListHeader* rows = kept.ReleaseList(PayloadKind::kRowList);
    if (!rows) return;
    doc.Delays().RestoreWaveformEdges(&rows);
    if (rows) ListDestroy(rows, FreeWaveformItem);
}

std::string TakenOffNotice(const char* row, const ListHeader* detached) {
    std::string taken;
    for (const std::string& name : RowReferences::DetachedNames(detached)) taken += (taken.empty() ? "" : ", ") + name;
    return StringPrintf("Transitions no longer shown on %s: taken off with them: %s (Undo puts them back)", row,
                        taken.c_str());
}

}  // namespace actions
