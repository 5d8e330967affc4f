// Broadcasts of the document to its diagram views.
#include "document/diagram_views.h"

#include "document/diagram_content.h"
#include "document/change_set.h"
#include "document/diagram_view_sink.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "platform/doc_view.h"

namespace {

template <class F>
void ForEachDiagramView(const Document& doc, F&& f) {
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

DiagramViewSink* DiagramViews::GetFirstDiagramView() const {
    for (View* v : m_doc.GetViews())
        if (auto* sink = dynamic_cast<DiagramViewSink*>(v)) return sink;
    return nullptr;
}

void DiagramViews::RedrawAll() { m_doc.UpdateAllViews(nullptr, 0, nullptr); }

void DiagramViews::TellChanged(const ChangeSet& change) {
    // A copy, so that a view may go away while it is told.
    for (View* v : std::vector<View*>(m_doc.GetViews()))
        if (auto* sink = dynamic_cast<DiagramViewSink*>(v)) sink->OnDiagramChanged(change);
        else v->OnUpdate(nullptr, 0, nullptr);
}

void DiagramViews::InvalidateAllViews() {
    ForEachDiagramView(m_doc, [](DiagramViewSink& v) { v.InvalidateView(); });
}

void DiagramViews::ClearSelectionInViews() {
    ForEachDiagramView(m_doc, [](DiagramViewSink& v) { v.ClearSelection(); });
}

bool DiagramViews::GestureUnderway() const {
    bool underway = false;
    ForEachDiagramView(m_doc, [&](DiagramViewSink& v) { underway = underway || v.GestureUnderway(); });
    return underway;
}

void DiagramViews::EndGestures() {
    ForEachDiagramView(m_doc, [](DiagramViewSink& v) { v.EndGesture(); });
}

void DiagramViews::DrawMarkedWaveformIcons(bool draw) {
    ForEachDiagramView(m_doc, [draw](DiagramViewSink& v) { v.DrawMarkedWaveformIcon(draw); });
}

void DiagramViews::SelectWaveformInViews(Waveform* waveform, bool busFlag, bool keepSelection) {
    if (!waveform) return;
    // It stands for a redraw after an edit of the row: rows stand by the lane counts of the rows
    // above them, so the layout follows the edit first, as a redraw's would.
    m_layout.RecalcLayout(0);
    // The row's place is needed only to reach a bus's rows: a walk of the rows otherwise.
    SListNode* node = busFlag ? FindItemNode(m_content.m_waveforms, waveform) : nullptr;
    if (busFlag && waveform->bitRow && node) {
        node = FindOwnerBusNode(node);
        waveform = static_cast<Waveform*>(node->item);
    }
    ForEachDiagramView(m_doc, [&](DiagramViewSink& v) {
        if (!keepSelection) v.ClearSelection();
        v.RedrawWaveformRow(waveform, true);
        if (busFlag && node && waveform->kind == kKindBus && !waveform->condensed) {
            const SListNode* row = node;
            for (std::int32_t i = 0; i < waveform->bitCount; ++i) {
                row = GetPreviousSignalNode(row, m_content.m_waveforms);
                if (!row) break;
                auto* bit = static_cast<Waveform*>(row->item);
                if (bit->bitRow) v.RedrawWaveformRow(bit, true);
            }
        }
    });
}

void DiagramViews::ScrollAllViews(double value, bool isTime) {
    ForEachDiagramView(m_doc, [=](DiagramViewSink& v) {
        v.UpdateScrollSizes();
        if (isTime)
            v.ScrollToPosition(value, kKeepScrollPosition, false);
        else
            v.ScrollToPosition(kKeepScrollPosition, value, false);
    });
}

void DiagramViews::UpdateAllScrollSizes() {
    ForEachDiagramView(m_doc, [](DiagramViewSink& v) { v.UpdateScrollSizes(); });
}
