// Command routing of the diagram document: one case per command id.
#include "document/timing_doc.h"

bool CTimingDoc::OnCommand(int id) {
    switch (id) {
        case doc_cmd::kViewShrink: OnViewShrink(); return true;
        case doc_cmd::kViewGrow: OnViewGrow(); return true;
        case doc_cmd::kViewFullView: OnViewFullView(); return true;
        case doc_cmd::kViewRangeView: OnViewRangeView(); return true;
        case doc_cmd::kFileSave: OnFileSave(); return true;
        case doc_cmd::kFileSaveAs: OnFileSaveAs(); return true;
        case doc_cmd::kFileClose: OnFileClose(); return true;
        case doc_cmd::kOptionsAutobackup: OnOptionsAutobackup(); return true;
        case doc_cmd::kEditUndo: OnEditUndo(); return true;
        case doc_cmd::kEditRedo: OnEditRedo(); return true;
        case doc_cmd::kEditRepeat: OnEditRepeat(); return true;
        case doc_cmd::kExportTdml: OnExportTdml(); return true;
        default: return Document::OnCommand(id);
    }
}

bool CTimingDoc::OnUpdateCommand(int id, CommandState& state) {
    switch (id) {
        case doc_cmd::kOptionsAutobackup: OnUpdateOptionsAutobackup(state); return true;
        case doc_cmd::kEditRepeat: OnUpdateEditRepeat(state); return true;
        default: return Document::OnUpdateCommand(id, state);
    }
}
