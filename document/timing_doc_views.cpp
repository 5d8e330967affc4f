// Broadcasts of the document to its diagram views.
#include "document/diagram_timing.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"

namespace {

template <class F>
void ForEachDiagramView(const CTimingDoc& doc, F&& f) {
    // A copy, so that a view may go away while it is told.
    const std::vector<View*> views = doc.GetViews();
    for (View* v : views)
        if (auto* sink = dynamic_cast<DiagramViewSink*>(v)) f(*sink);
}

SListNode* FindItemNode(const ListHeader* list, const void* item) {
    for (SListNode* n = SFirst(list); n; n = n->next)
        if (n->item == item) return n;
    return nullptr;
}

}  // namespace

DiagramViewSink* CTimingDoc::GetFirstDiagramView() const {
    for (View* v : GetViews())
        if (auto* sink = dynamic_cast<DiagramViewSink*>(v)) return sink;
    return nullptr;
}

void CTimingDoc::InvalidateAllViews() {
    ForEachDiagramView(*this, [](DiagramViewSink& v) { v.InvalidateView(); });
}

void CTimingDoc::RedrawAllViews() { UpdateAllViews(nullptr, 0, nullptr); }

void CTimingDoc::ClearSelectionInViews() {
    ForEachDiagramView(*this, [](DiagramViewSink& v) { v.ClearSelection(); });
}

void CTimingDoc::DrawMarkedWaveformIcons(bool draw) {
    ForEachDiagramView(*this, [draw](DiagramViewSink& v) { v.DrawMarkedWaveformIcon(draw); });
}

void CTimingDoc::SelectWaveformInViews(Waveform* waveform, bool busFlag, bool keepSelection) {
    if (!waveform) return;
    // It stands for a redraw after an edit of the row: rows stand by the lane counts of the rows
    // above them, so the layout follows the edit first, as a redraw's would.
    Layout().RecalcLayout(0);
    SListNode* node = FindItemNode(m_waveforms, waveform);
    if (busFlag && waveform->bitRow && node) {
        node = FindOwnerBusNode(node);
        waveform = static_cast<Waveform*>(node->item);
    }
    ForEachDiagramView(*this, [&](DiagramViewSink& v) {
        if (!keepSelection) v.ClearSelection();
        v.RedrawWaveformRow(waveform, true);
        if (busFlag && node && waveform->kind == kKindBus && !waveform->condensed) {
            const SListNode* row = node;
            for (std::int32_t i = 0; i < waveform->bitCount; ++i) {
                row = GetPreviousSignalNode(row, m_waveforms);
                if (!row) break;
                auto* bit = static_cast<Waveform*>(row->item);
                if (bit->bitRow) v.RedrawWaveformRow(bit, true);
            }
        }
    });
}

void CTimingDoc::ScrollAllViews(int value, bool isTime) {
    ForEachDiagramView(*this, [=](DiagramViewSink& v) {
        v.UpdateScrollSizes();
        if (isTime)
            v.ScrollToPosition(value, kKeepScrollPosition, false);
        else
            v.ScrollToPosition(kKeepScrollPosition, value, false);
    });
}

void CTimingDoc::UpdateAllScrollSizes() {
    ForEachDiagramView(*this, [](DiagramViewSink& v) { v.UpdateScrollSizes(); });
}

void CTimingDoc::RegenerateClocksAndLayout() {
    // Inside a local edit the walk that brings the kept layout up to date makes the clocks again
    // too; when what was kept cannot serve, everything is made again in turn.
    if (!Layout().InBatch() && m_editChanges.local && Layout().RelayoutTouched(true)) return;
    Timing().RegenerateClockEdges();
    Layout().RecalcLayout(0);
}
