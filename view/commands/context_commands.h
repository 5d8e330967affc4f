#pragma once
// The commands of the diagram view's context menu. The object the menu was opened on is kept
// as a reference when the menu is built, so that a command acts on it even when the hover item
// moved since, and on nothing when it went away. Quick edits fill the object's property dialog
// fields as the dialog would, change one field and apply them with the dialog's own apply, so
// that they are checked and recorded exactly as the same edit made in the dialog.
#include "document/object_ref.h"
#include "view/commands/context_menu.h"
#include "view/timing_view.h"

class CTimingDoc;

namespace view {

class CTimingView;

class ContextCommands {
public:
    ContextCommands(CTimingView& view, CTimingDoc& doc);

    // Keeps what the menu is opened on; its target becomes the context target. paste: where a
    // Paste from this menu puts pasted annotations and drawings (whole display units, depth).
    void Open(const ContextSubject& subject, DiagPoint paste = {});
    // Clears the context target (a press after the menu, a tool step's end).
    void Clear() { target = kContextNone; }
    // A context-menu command: false for other ids.
    bool OnCommand(int id);
    // What the kept reference names now (target none when it went away).
    ContextSubject Subject() const;

    int target = kContextNone;

private:
    void Label(int labelType);
    void LockOrHide(int id);
    void Attach(int id);
    void Delete();
    void Properties();
    // Cut or Copy on a row: the row joins the selected waveforms, which are cut or copied.
    void CopyOrCutRow(bool cut);
    // Font on an annotation: the font dialog, then the annotation's own font in place of the default.
    void Font();

    CTimingView& m_view;
    CTimingDoc& m_doc;
    ObjectRef m_ref;       // the row or the object
    int m_recordIndex = 0;  // edge and state targets
    DiagPoint m_paste;
};

}  // namespace view
