#pragma once
// ViewSelectionState: what a diagram view has selected: its objects, edges and states, and its
// selected rows. Both are held by reference (row name and place), so that a mark keeps to its
// object across undo and redo; they resolve to records through the view's document.
#include <vector>

#include "view/selection.h"
#include "view/view_transform.h"

namespace view {

class ViewSelectionState {
public:
    // view: the document, transform and settings the selection boxes are made from.
    explicit ViewSelectionState(const ViewTransform& view) : m_where(view) {}
    ViewSelectionState(const ViewSelectionState&) = delete;
    ViewSelectionState& operator=(const ViewSelectionState&) = delete;

    Selection& GetSelection() { return m_selection; }
    const Selection& GetSelection() const { return m_selection; }
    void ClearSelection();
    bool SelectEdge(Waveform* w, int index);
    bool SelectState(Waveform* w, int index);
    const SelectionItem* GetSelectionOfKind(int kind) const;
    // The record a selected item names now (its row for edges and states); none when it is gone.
    void* ResolveSelection(const SelectionItem& item) const;
    // The state record of a selected edge or state; none when it is gone.
    Edge* ResolveSelectedRecord(const SelectionItem& item) const;
    ObjectLists SelectableLists() const;
    // Selected rows are held by reference too, so that a row keeps its mark across undo and redo.
    bool IsWaveformSelected(const void* item, const void* filter) const;
    bool AddSelectedWaveform(void* item);
    void SelectSingleWaveform(void* item);
    void* GetSingleSelectedWaveform() const;
    // The selected rows that are still there, in the order they were selected.
    std::vector<void*> SelectedWaveforms() const;
    void ClearSelectedWaveforms() { m_selectedWaveforms.clear(); }
    void RemoveSelectedWaveform(const void* item);
    // Place of an item in the waveform list from 0; the list's length when it is not there.
    int WaveformIndex(const void* item) const;

    // The time span the mouse finds an edge or state within, as the last paint worked it out; a
    // selected edge's or state's box reaches that far.
    double m_hitTimeTolerance = 0.0;

private:
    const ViewTransform& m_where;
    Selection m_selection;
    std::vector<ObjectRef> m_selectedWaveforms;
};

}  // namespace view
