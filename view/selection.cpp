// The view's object selection and selected waveforms, and the in-place redraw of one row.
#include <algorithm>

#include "document/model/row_heights.h"
#include "view/timing_view.h"

namespace view {

void CTimingView::ClearSelection() { m_selection.clear(); }

bool CTimingView::SelectEdge(Waveform* w, int index) {
    Edge* r = index == -2 ? nullptr : EdgeByIndex(w, index);
    Edge* n = index == -2 ? EdgeByIndex(w, 0) : NextEdge(w, r);
    if (index == -2 ? !n : !r) return false;
    ClearSelection();
    SelectionItem it;
    it.kind = kHoverEdge;
    it.index = index;
    it.ref = RefToRowPart(RefKind::kEdge, w, index, m_doc.Waveforms());
    it.time = m_doc.EdgeTime(w, index + 2);
    it.rowY = GetWaveformTop(w, m_doc.Waveforms(), HiddenShown(), Settings().Height);
    const double s = GetSlopeTime(nullptr, w) / 2;
    const int k = m_doc.TransitionKind(w, r, n);
    it.boxLeft = it.time - (m_doc.EdgeUncertainty(w, n, k == 2 ? 0 : 2) + s);
    it.boxRight = it.time + m_hitTimeTolerance / 2 + m_doc.EdgeUncertainty(w, n, k == 2 ? 1 : 3) + s;
    it.boxTop = -it.rowY - 500;
    it.boxBottom = 100 - it.rowY;
    m_selection.push_back(it);
    return true;
}

bool CTimingView::SelectState(Waveform* w, int index) {
    Edge* r = EdgeByIndex(w, index);
    if (!r) return false;
    ClearSelection();
    SelectionItem it;
    it.kind = kHoverState;
    it.index = index;
    it.ref = RefToRowPart(RefKind::kState, w, index, m_doc.Waveforms());
    it.time = m_doc.EdgeTime(w, index);
    it.rowY = GetWaveformTop(w, m_doc.Waveforms(), HiddenShown(), Settings().Height);
    it.boxLeft = it.time - m_hitTimeTolerance / 2;
    it.boxRight = it.time + m_hitTimeTolerance / 2 + r->duration;
    it.boxTop = -it.rowY - 500;
    it.boxBottom = 100 - it.rowY;
    m_selection.push_back(it);
    return true;
}

const SelectionItem* CTimingView::GetSelectionOfKind(int kind) const {
    if (m_selection.empty()) return nullptr;
    for (const SelectionItem& it : m_selection)
        if (it.kind != kind) return nullptr;
    return &m_selection.back();
}

ObjectLists CTimingView::SelectableLists() const {
    ObjectLists lists;
    lists.rows = m_doc.Waveforms();
    lists.relationships = m_doc.Relationships();
    lists.annotations = m_doc.Annotations();
    lists.sampleEvents = m_doc.SampleEvents();
    lists.flagEvents = m_doc.FlagEvents();
    lists.timeBreaks = m_doc.TimeBreaks();
    lists.drawings = m_doc.Drawings();
    return lists;
}

void* CTimingView::ResolveSelection(const SelectionItem& item) const { return Resolve(item.ref, SelectableLists()); }

Edge* CTimingView::ResolveSelectedRecord(const SelectionItem& item) const {
    return ResolveEdgeRecord(item.ref, m_doc.Waveforms());
}

bool CTimingView::IsWaveformSelected(const void* item, const void* filter) const {
    if (!item || (filter && filter != item)) return false;
    for (const ObjectRef& ref : m_selectedWaveforms)
        if (RefersToRow(ref, item)) return true;
    return false;
}

bool CTimingView::AddSelectedWaveform(void* item) {
    if (!item) return false;
    if (IsWaveformSelected(item, nullptr)) return true;
    m_selectedWaveforms.push_back(RefToRow(item, m_doc.Waveforms()));
    return true;
}

void CTimingView::SelectSingleWaveform(void* item) {
    ClearSelection();
    m_selectedWaveforms.clear();
    if (item) m_selectedWaveforms.push_back(RefToRow(item, m_doc.Waveforms()));
}

void* CTimingView::GetSingleSelectedWaveform() const {
    return m_selectedWaveforms.size() == 1 ? ResolveRow(m_selectedWaveforms.front(), m_doc.Waveforms()) : nullptr;
}

void CTimingView::RemoveSelectedWaveform(const void* item) {
    std::erase_if(m_selectedWaveforms, [&](const ObjectRef& ref) { return RefersToRow(ref, item); });
}

std::vector<void*> CTimingView::SelectedWaveforms() const {
    std::vector<void*> rows = ResolveRows(m_selectedWaveforms, m_doc.Waveforms());
    std::erase(rows, nullptr);
    return rows;
}

int CTimingView::WaveformIndex(const void* item) const {
    int i = 0;
    for (SListNode* n = SFirst(m_doc.Waveforms()); n; n = n->next, ++i)
        if (n->item == item) return i;
    return i;
}

void CTimingView::RedrawWaveformRow(DrawSurface& dc, Waveform* w, bool windowRelative) {
    // The host repaints the row's band from the model into its back buffer: one paint of the
    // band, so that erasing is exact and the marks of other rows stay as they are.
    const LRect R = GetVisibleLogicalRect(&dc);
    const int b = GetWaveformTop(w, m_doc.Waveforms(), HiddenShown(), Settings().Height);
    dc.ClipIntersect({R.left, b + 550, R.right, b - 150});
    OnDraw(dc);
    dc.ClipReset();
    (void)windowRelative;
}

}  // namespace view
