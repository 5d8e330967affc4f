#pragma once
// The view's in-place controls. A second press on a selected name opens the window's name editor
// over it, a click on the selected annotation the text editor over the annotation, each once the
// double-click time has passed with no second click (a double click opens the object's properties
// instead). Each commits once: on Enter released in the single-line name editor, when an editor loses the focus,
// or when a press in the view ends the edit; Escape cancels the text editor. The corner's
// time-unit selector hands back the unit chosen.
#include <string>

#include "view/interaction/tool_context.h"

namespace view {

constexpr int kEditorTimer = 2;

class InPlaceEdit {
public:
    explicit InPlaceEdit(ToolContext& ctx) : m_ctx(ctx) {}
    ~InPlaceEdit();
    InPlaceEdit(const InPlaceEdit&) = delete;
    InPlaceEdit& operator=(const InPlaceEdit&) = delete;

    // A press on the selected row's name: its editor opens when the editor timer runs out, unless
    // a press or a double click comes first (CancelSoon).
    void StartNameSoon(void* row);
    void CancelSoon();
    bool NameWaiting() const { return !m_pendingName.empty(); }
    // The name's editor opens now instead of when the timer runs out (a key typed while it
    // waits); false when no name waits or its row went away.
    bool OpenNameNow();
    // The editor timer ran out: the editor waiting opens (nothing when its object went away);
    // false for another timer.
    bool OnTimer(int id);
    // Renames the row being edited to the typed name (nothing when it is empty, refused when
    // another row has it) and closes the editor; false, doing nothing, while none is open.
    bool CommitName(const std::string& typed);
    bool NameOpen() const { return !m_name.empty(); }
    // A click on an annotation that was already the one selected object: its text editor opens
    // when the editor timer runs out, as the name's; false otherwise.
    bool StartTextSoon(Annotation* a, MouseFlags flags);
    // The commit records the typed text as one edit (nothing when it is unchanged), the cancel
    // drops it; both close the editor and return to the pointer, and do nothing while it is closed.
    void CommitText();
    void CancelText();
    bool TextOpen() const { return !m_annotation.IsNone(); }
    // The time-unit selector over the unit's text in the corner above the names.
    void ShowUnitSelector();
    void OnSelchangeTimeUnit(int unit);

private:
    Annotation* EditedAnnotation() const;  // none when the text editor is closed or it went away
    void EndText();                        // arrow cursor, pointer tool, repaint
    void OpenName(Waveform* w);
    void OpenText(Annotation* a);

    ToolContext& m_ctx;
    std::string m_name;      // the row whose name the editor holds; empty when closed
    // What waits for the editor timer: a row's name, or an annotation; both none when nothing.
    std::string m_pendingName;
    ObjectRef m_pendingText;
    ObjectRef m_annotation;  // the annotation whose text the editor holds; none when closed
};

}  // namespace view
