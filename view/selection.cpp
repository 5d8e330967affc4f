// The view's object selection and selected waveforms.
#include <algorithm>

#include "document/model/row_heights.h"
#include "view/transition_span.h"
#include "view/view_selection.h"

namespace view {

// Empties only the object selection. The selected waveforms in m_selectedWaveforms are left as
// they are.
void ViewSelectionState::ClearSelection() { m_selection.clear(); }

// Index -2 stands for the transition before the first edge: r stays null, n is the waveform's
// first edge, and the call fails when the waveform has none. Any other index fails when it names
// no edge; otherwise n is the edge after r. On success the selection holds just this one item.
bool ViewSelectionState::SelectEdge(Waveform* w, int index) {
    Edge* r = index == -2 ? nullptr : EdgeByIndex(w, index);
    Edge* n = index == -2 ? EdgeByIndex(w, 0) : NextEdge(w, r);
    if (index == -2 ? !n : !r) return false;
    ClearSelection();
    SelectionItem it;
    it.kind = kHoverEdge;
    it.index = index;
    it.ref = RefToRowPart(RefKind::kEdge, w, index, m_where.Doc().Waveforms());
    // The time is read at index + 2, so the -2 case reads edge time 0.
    it.time = m_where.Doc().EdgeTime(w, index + 2);
    it.rowY = GetWaveformTop(w, m_where.Doc().Waveforms(), m_where.HiddenShown(), m_where.Settings().Height);
    // s is half the waveform's slope time; it widens the box by the same amount on both sides.
    const double s = m_where.GetSlopeTime(nullptr, w) / 2;
    // The mark covers the band as it is drawn.
    const TransitionSpan span = SpanOfTransition(m_where.Doc(), w, r ? r->state : w->initialState, n);
    // Example: time 1000, span early 20 and late 30, s 5, hit tolerance 40. The box then runs from
    // 975 to 1000 + 20 + 30 + 5 = 1055.
    it.boxLeft = it.time - (span.early + s);
    it.boxRight = it.time + m_hitTimeTolerance / 2 + span.late + s;
    // Depths are negated row tops. A row at rowY 2000 gets a box from -2500 to -1900, 600 units
    // deep.
    it.boxTop = -it.rowY - 500;
    it.boxBottom = 100 - it.rowY;
    m_selection.push_back(it);
    return true;
}

// A state is named by the edge that starts it. The box runs from half the tolerance before its
// time to half the tolerance past its end. Example: time 1000, tolerance 40, duration 300 gives
// 980 to 1320.
bool ViewSelectionState::SelectState(Waveform* w, int index) {
    Edge* r = EdgeByIndex(w, index);
    if (!r) return false;
    ClearSelection();
    SelectionItem it;
    it.kind = kHoverState;
    it.index = index;
    it.ref = RefToRowPart(RefKind::kState, w, index, m_where.Doc().Waveforms());
    it.time = m_where.Doc().EdgeTime(w, index);
    it.rowY = GetWaveformTop(w, m_where.Doc().Waveforms(), m_where.HiddenShown(), m_where.Settings().Height);
    it.boxLeft = it.time - m_hitTimeTolerance / 2;
    it.boxRight = it.time + m_hitTimeTolerance / 2 + r->duration;
    it.boxTop = -it.rowY - 500;
    it.boxBottom = 100 - it.rowY;
    m_selection.push_back(it);
    return true;
}

// Gives the last item only when the selection is not empty and every item has this kind. One item
// of another kind gives null.
const SelectionItem* ViewSelectionState::GetSelectionOfKind(int kind) const {
    if (m_selection.empty()) return nullptr;
    for (const SelectionItem& it : m_selection)
        if (it.kind != kind) return nullptr;
    return &m_selection.back();
}

// Builds the seven document lists that a selection reference can point into, fresh on each call.
ObjectLists ViewSelectionState::SelectableLists() const {
    ObjectLists lists;
    lists.rows = m_where.Doc().Waveforms();
    lists.relationships = m_where.Doc().Relationships();
    lists.annotations = m_where.Doc().Annotations();
    lists.sampleEvents = m_where.Doc().SampleEvents();
    lists.flagEvents = m_where.Doc().FlagEvents();
    lists.timeBreaks = m_where.Doc().TimeBreaks();
    lists.drawings = m_where.Doc().Drawings();
    return lists;
}

void* ViewSelectionState::ResolveSelection(const SelectionItem& item) const { return Resolve(item.ref, SelectableLists()); }

Edge* ViewSelectionState::ResolveSelectedRecord(const SelectionItem& item) const {
    return ResolveEdgeRecord(item.ref, m_where.Doc().Waveforms());
}

bool ViewSelectionState::IsWaveformSelected(const void* item, const void* filter) const {
    if (!item || (filter && filter != item)) return false;
    // A non-null filter lets only that very item count. A null item is never selected.
    for (const ObjectRef& ref : m_selectedWaveforms)
        if (RefersToRow(ref, item)) return true;
    return false;
}

// An item that is already selected is not added again but still returns true. Only a null item
// returns false.
bool ViewSelectionState::AddSelectedWaveform(void* item) {
    if (!item) return false;
    if (IsWaveformSelected(item, nullptr)) return true;
    m_selectedWaveforms.push_back(RefToRow(item, m_where.Doc().Waveforms()));
    return true;
}

// Clears the object selection as well; a null item leaves nothing selected at all.
void ViewSelectionState::SelectSingleWaveform(void* item) {
    ClearSelection();
    m_selectedWaveforms.clear();
    if (item) m_selectedWaveforms.push_back(RefToRow(item, m_where.Doc().Waveforms()));
}

void* ViewSelectionState::GetSingleSelectedWaveform() const {
    return m_selectedWaveforms.size() == 1 ? ResolveRow(m_selectedWaveforms.front(), m_where.Doc().Waveforms()) : nullptr;
}

void ViewSelectionState::RemoveSelectedWaveform(const void* item) {
    std::erase_if(m_selectedWaveforms, [&](const ObjectRef& ref) { return RefersToRow(ref, item); });
}

// Any reference that resolves to null is dropped, so the result can be shorter than
// m_selectedWaveforms.
std::vector<void*> ViewSelectionState::SelectedWaveforms() const {
    std::vector<void*> rows = ResolveRows(m_selectedWaveforms, m_where.Doc().Waveforms());
    std::erase(rows, nullptr);
    return rows;
}

int ViewSelectionState::WaveformIndex(const void* item) const {
    int i = 0;
    // Counts from 0. An item not in the list gives the list's count: 3 for a list of three.
    for (SListNode* n = SFirst(m_where.Doc().Waveforms()); n; n = n->next, ++i)
        if (n->item == item) return i;
    return i;
}

}  // namespace view
