/*
 * Opens the properties dialog of the first selected edge or state that resolves to both a row and
 * a record. Failing that, it opens the dialog of the single selected waveform, or else of the
 * document's first visible waveform-kind row. It returns true once a dialog has run.
 */
#include "dialogs/wx/properties_command.h"

#include "document/drivers/waveform_drivers.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "view/timing_view.h"

bool OpenSelectedProperties(CTimingDoc& doc, view::CTimingView& v) {
    for (const view::SelectionItem& item : v.GetSelection()) {
        if (item.kind != view::kHoverEdge && item.kind != view::kHoverState) continue;
        auto* row = static_cast<Waveform*>(v.ResolveSelection(item));
        Edge* record = v.ResolveSelectedRecord(item);
        if (!row || !record) continue;
        if (item.kind == view::kHoverEdge)
            EditEdgeProperties(doc, row, record->index);
        else
            EditStateProperties(doc, row, record->index);
        return true;
    }
    auto* row = static_cast<Waveform*>(v.GetSingleSelectedWaveform());
    // The loop runs only when no single waveform is selected, and stops at the first row that is a
    // waveform kind and not hidden.
    for (SListNode* n = SFirst(doc.m_waveforms); !row && n; n = n->next)
        if (IsWaveformKind(KindOf(n->item)) && !static_cast<Waveform*>(n->item)->hidden)
            row = static_cast<Waveform*>(n->item);
    if (!row || !IsWaveformKind(row->kind)) return false;
    EditWaveformProperties(doc, row);
    return true;
}
