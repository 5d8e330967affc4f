// Command routing of the diagram document: one case per command id.
#include <string>

#include "document/design_files.h"
#include "document/diagram_views.h"
#include "document/diagram_zoom.h"
#include "document/dialog_runner.h"
#include "document/doc_commands.h"
#include "document/drivers/command_dialogs.h"
#include "document/drivers/diagram_dialogs.h"
#include "document/edit_history.h"
#include "document/timing_doc.h"

// Each recognised id goes to the zoom, file or history object, or to a free diagram helper, and
// answers true. An id this switch does not list goes to Document::OnCommand, whose answer is
// returned as it stands.
bool CTimingDoc::OnCommand(int id) {
    // Every command reads or writes the diagram: a drag under way is recorded first.
    Views().EndGestures();
    switch (id) {
        // The view commands all go through Zoom(). OnUpdateCommand asks Zoom() only for the states
        // of Show Hidden and Show Locked Edges, and enables the other view items itself.
        case doc_cmd::kViewShrink: Zoom().OnViewShrink(); return true;
        case doc_cmd::kViewGrow: Zoom().OnViewGrow(); return true;
        case doc_cmd::kViewFullView: Zoom().OnViewFullView(); return true;
        case doc_cmd::kViewRangeView: Zoom().OnViewRangeView(); return true;
        case doc_cmd::kViewShowHidden: Zoom().OnViewShowHidden(); return true;
        case doc_cmd::kViewShowLockedEdges: Zoom().OnViewShowLockedEdges(); return true;
        case doc_cmd::kUnhideAllWaveforms: UnhideAllWaveforms(*this); return true;
        case doc_cmd::kRefresh: UpdateAllViews(nullptr); return true;
        case doc_cmd::kFileSave: Files().OnFileSave(); return true;
        case doc_cmd::kFileSaveAs: Files().OnFileSaveAs(); return true;
        case doc_cmd::kFileClose: Files().OnFileClose(); return true;
        case doc_cmd::kOptionsAutobackup: Files().OnOptionsAutobackup(); return true;
        // No check is made here that History() has an action to undo, redo or repeat;
        // OnUpdateCommand enables those items from the same history.
        case doc_cmd::kEditUndo: History().Undo(); return true;
        case doc_cmd::kEditRedo: History().Redo(); return true;
        case doc_cmd::kEditRepeat: History().Repeat(); return true;
        case doc_cmd::kExportTdml: Files().OnExportTdml(); return true;
        case doc_cmd::kFileDiagramProperties: EditDiagramProperties(*this); return true;
        case doc_cmd::kEditSearchReplaceWaveformName: SearchReplaceWaveformName(*this); return true;
        default: return Document::OnCommand(id);
    }
}

namespace {
// "&Undo" or "&Redo", the description quoted when there is one, then the accelerator.
std::string HistoryItemText(const char* verb, const char* description, char quote, const char* accelerator) {
    // The verb alone when description is null: "&Undo" with accelerator "\tCtrl+Z" gives
    // "&Undo\tCtrl+Z", and with description Move edge and quote '"' gives "&Undo "Move
    // edge"\tCtrl+Z".
    std::string text = verb;
    if (description) {
        text += ' ';
        text += quote;
        text += description;
        text += quote;
    }
    return text + accelerator;
}
}  // namespace

// Fills state for the menu and toolbar item of id and returns true for the ids listed here; any
// other id goes to Document::OnUpdateCommand.
bool CTimingDoc::OnUpdateCommand(int id, CommandState& state) {
    switch (id) {
        case doc_cmd::kOptionsAutobackup: Files().OnUpdateOptionsAutobackup(state); return true;
        case doc_cmd::kEditRepeat: state.enabled = History().CanRepeat(); return true;
        case doc_cmd::kViewShowHidden: Zoom().OnUpdateViewShowHidden(state); return true;
        case doc_cmd::kViewShowLockedEdges: Zoom().OnUpdateViewShowLockedEdges(state); return true;
        case doc_cmd::kEditUndo:
            // UndoDescription() is read twice: once so the item is enabled only when it is
            // non-null, and once for the label text.
            state.enabled = History().UndoDescription() != nullptr;
            state.text = HistoryItemText("&Undo", History().UndoDescription(), '"', "\tCtrl+Z");
            return true;
        case doc_cmd::kEditRedo:
            state.enabled = History().RedoDescription() != nullptr;
            // Redo quotes its description with single quotes and Undo with double quotes; a null
            // description leaves only "&Redo\tCtrl+Y".
            state.text = HistoryItemText("&Redo", History().RedoDescription(), '\'', "\tCtrl+Y");
            return true;
        // Range View needs its dialog, which the application may not have.
        case doc_cmd::kViewRangeView:
            state.enabled = Dialogs().Offers(kRangeViewTemplate);
            return true;
        // Commands this document carries out itself are always available.
        case doc_cmd::kViewShrink:
        case doc_cmd::kViewGrow:
        case doc_cmd::kViewFullView:
        case doc_cmd::kFileSave:
        case doc_cmd::kFileSaveAs:
        case doc_cmd::kFileClose:
        case doc_cmd::kFileDiagramProperties:
        case doc_cmd::kEditSearchReplaceWaveformName:
        case doc_cmd::kExportTdml:
        case doc_cmd::kUnhideAllWaveforms:
        case doc_cmd::kRefresh:
            state.enabled = true;
            return true;
        default: return Document::OnUpdateCommand(id, state);
    }
}
