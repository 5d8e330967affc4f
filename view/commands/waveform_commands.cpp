/*
 * WaveformCommands turns view command ids into document operations: OnCommand runs a command and
 * OnUpdateCommand sets its enabled and checked state, and both return false for ids they do not
 * own. The view's selection decides what is acted on. That is either the selected items, when they
 * are all drawings or all annotations, or else the selected rows. Edits go through the document's
 * clipboard, edit and content services, and commands that change something end with a repaint of
 * the host.
 */
#include "view/commands/waveform_commands.h"

#include "document/app_services.h"
#include "document/clipboard_transfer.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/parameter_sheet_link.h"
#include "view/interaction/view_host.h"
#include "view/selection.h"

namespace view {

// An empty selection counts as not all of the kind, so copy falls back to the selected rows.
bool WaveformCommands::SelectionIsAll(int kind) const {
    const Selection& s = m_view.Selection().GetSelection();
    if (s.empty()) return false;
    for (const SelectionItem& item : s)
        if (item.kind != kind) return false;
    return true;
}

bool WaveformCommands::CanCopy() const {
    return SelectionIsAll(kHoverDrawing) || SelectionIsAll(kHoverAnnotation) ||
           !m_view.Selection().SelectedWaveforms().empty();
}

// Yields null for no row, several rows or a row of another kind; callers take null as nothing to
// do.
Waveform* WaveformCommands::SingleSelected(int kind) const {
    const std::vector<void*> rows = m_view.Selection().SelectedWaveforms();
    if (rows.size() != 1 || KindOf(rows.front()) != kind) return nullptr;
    return static_cast<Waveform*>(rows.front());
}

// A cut clears both the item and row selections before the clipboard takes the list by its
// address; a copy leaves the selection as it is and destroys the list here once the clipboard has
// copied it.
void CutOrCopyObjects(ViewSelectionState& selection, CTimingDoc& doc, ListHeader* objects, bool cut) {
    if (cut) {
        selection.ClearSelection();
        selection.ClearSelectedWaveforms();
        ClipboardOf(doc).CutSelection(&objects);
    } else {
        ClipboardOf(doc).CopySelection(objects);
        ListDestroy(objects, nullptr);
    }
}

void WaveformCommands::CopyOrCut(bool cut) {
    ListHeader* objects = ListCreate();
    if (!objects) return;
    // Same test as CanCopy: a selection mixing drawings and annotations, or holding other kinds,
    // goes by the selected rows; items that resolve to no object are left out.
    if (SelectionIsAll(kHoverDrawing) || SelectionIsAll(kHoverAnnotation)) {
        for (const SelectionItem& item : m_view.Selection().GetSelection())
            if (void* object = m_view.Selection().ResolveSelection(item)) ListAppend(objects, object);
    } else {
        for (void* row : m_view.Selection().SelectedWaveforms()) ListAppend(objects, row);
    }
    CutOrCopyObjects(m_view.Selection(), m_doc, objects, cut);
    m_host.RepaintAll();
}

void WaveformCommands::Convert(int fromKind, int toKind) {
    Waveform* w = SingleSelected(fromKind);
    if (!w) return;
    // Nothing happens unless exactly one row of fromKind is selected; the row marks are cleared
    // before the edit changes that row.
    m_view.Selection().ClearSelectedWaveforms();
    EditsOf(m_doc).ConvertWaveform(w, toKind);
    m_host.RepaintAll();
}

void WaveformCommands::SelectAllWaveforms() {
    // Adds to the rows already selected without clearing them; rows whose kind is not a waveform
    // kind skip the bit-row test and are always added.
    for (void* item : SItems<void>(ContentOf(m_doc).m_waveforms)) {
        // Bit rows of expanded buses are selected through their bus.
        if (IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->bitRow) continue;
        m_view.Selection().AddSelectedWaveform(item);
    }
    m_host.RepaintAll();
}

void WaveformCommands::SnapToClock() {
    const DiagramSettings& s = ContentOf(m_doc).m_diagramSettings;
    // A set snap reference makes the command a toggle off: the reference is cleared with an empty
    // name and edge -1, and the menu check removed.
    if (s.markedWaveform[0]) {
        EditsOf(m_doc).SetSnapReference("", -1);
        App().SetMenuItemCheck(view_cmd::kOptionsSnapToClock, false);
        m_host.RepaintAll();
        return;
    }
    auto dialog = Dialogs().Make<SnapToClockFields>(kSnapToClockTemplate);
    if (!dialog) return;
    const std::vector<void*> rows = m_view.Selection().SelectedWaveforms();
    dialog.fields->m_document = &m_doc;
    // The dialog starts with the one selected row's name, else empty, and the current edge
    // setting; the repaint below comes whether or not it is accepted.
    dialog.fields->m_clockName = rows.size() == 1 ? GetObjectNamePtr(rows.front()) : "";
    dialog.fields->m_edgeKind = s.snapEdges;
    const bool ok = Dialogs().Run(*dialog.dialog) == kDialogOk;
    m_host.RepaintAll();
    // Only a clock can be the reference.
    SListNode* clock = ok ? FindWaveformByName(dialog.fields->m_clockName.c_str(), ContentOf(m_doc).m_waveforms) : nullptr;
    if (!clock || KindOf(clock->item) != kKindClock) return;
    EditsOf(m_doc).SetSnapReference(dialog.fields->m_clockName.c_str(), dialog.fields->m_edgeKind);
    App().SetMenuItemCheck(view_cmd::kOptionsSnapToClock, true);
}

bool WaveformCommands::OnCommand(int id, DiagPoint paste, bool pointerTool) {
    using namespace view_cmd;
    switch (id) {
        case kEditCopyWaveform: CopyOrCut(false); return true;
        case kEditCutWaveform: CopyOrCut(true); return true;
        // paste.t is in display units; the value-unit factor turns it into document time, so t 3
        // with a factor of 1000 pastes at 3000.
        case kEditPasteWaveform: ClipboardOf(m_doc).Paste(paste.t * ContentOf(m_doc).ValueUnitFactor(), paste.depth); return true;
        case kEditConvertWaveform: Convert(kKindSignal, kKindBus); return true;
        case kConvertToSignal: Convert(kKindClock, kKindSignal); return true;
        case kConvertToCustomRuler: Convert(kKindClock, kKindCustomRuler); return true;
        case kSelectAllWaveforms: SelectAllWaveforms(); return true;
        case kFileMergeDiagrams: ClipboardOf(m_doc).MergeDiagrams(); return true;
        case kOptionsSnapToClock:
            // The id counts as handled even without the pointer tool, though nothing runs then;
            // kAddVariable below is consumed the same way.
            if (pointerTool) SnapToClock();
            return true;
        case kParametersSpreadsheet: ParameterSheetOf(m_doc).Show(); return true;
        case kAddVariable: return true;
        default: return false;
    }
}

bool WaveformCommands::OnUpdateCommand(int id, CommandState& state, bool pointerTool) const {
    using namespace view_cmd;
    switch (id) {
        case kEditCopyWaveform:
        case kEditCutWaveform: state.enabled = CanCopy(); return true;
        // Paste is possible only while the clipboard's temporary design file exists.
        case kEditPasteWaveform: state.enabled = FileExists(ClipboardOf(m_doc).TempDesignPath()); return true;
        case kEditConvertWaveform: {
            const std::vector<void*> rows = m_view.Selection().SelectedWaveforms();
            state.enabled = rows.size() == 1 && (KindOf(rows.front()) == kKindSignal || KindOf(rows.front()) == kKindClock);
            return true;
        }
        case kConvertToSignal:
        case kConvertToCustomRuler: state.enabled = SingleSelected(kKindClock) != nullptr; return true;
        case kSelectAllWaveforms:
        case kFileMergeDiagrams:
        case kParametersSpreadsheet: state.enabled = true; return true;
        case kOptionsSnapToClock: {
            bool clock = false;
            // Enabled needs the pointer tool and at least one clock row; checked means a snap
            // reference name is set (its first character is not null).
            for (const void* item : SItems<const void>(ContentOf(m_doc).m_waveforms)) clock = clock || KindOf(item) == kKindClock;
            state.enabled = pointerTool && clock;
            state.checked = ContentOf(m_doc).m_diagramSettings.markedWaveform[0] != '\0';
            return true;
        }
        default: return false;
    }
}

}  // namespace view
