// The view's in-place controls. A second press on a selected name opens the window's name editor
// over it; a click on the selected annotation opens the text editor over the annotation. Each
// commits once: on Enter released in the single-line name editor, when an editor loses the focus,
// or when a press in the view ends the edit; Escape cancels the text editor. The corner's
// time-unit selector hands back the unit chosen.
#include <algorithm>
#include <cstring>

#include "document/change_set.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "platform/line_breaks.h"
#include "platform/message_service.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {
constexpr int kEditorHeightPx = 26;
}

void ViewInteraction::StartNameEdit(void* row) {
    auto* w = static_cast<Waveform*>(row);
    m_editingName = w->name;
    const double k = m_view.ScreenDpi() / 2540.0;
    const int bottom = RoundHalf(-m_hover.rowY * k) - m_view.GetVScrollPos();
    const int width = std::max(40, RoundHalf(NameWidth() * k) - 2);
    m_host.ShowEditor(InPlaceEditor::Name, 1, bottom - kEditorHeightPx, width, kEditorHeightPx, w->name);
}

void ViewInteraction::CommitNameEdit(const std::string& typed) {
    if (m_editingName.empty()) return;
    SListNode* node = FindWaveformByName(m_editingName.c_str(), m_content.m_waveforms);
    m_editingName.clear();  // closed before anything else, so that a second call does nothing
    m_host.HideEditor(InPlaceEditor::Name);
    if (node && !typed.empty()) {
        auto* w = static_cast<Waveform*>(node->item);
        SListNode* other = FindWaveformByName(typed.c_str(), m_content.m_waveforms);
        if (other && other != node) {
            ShowMessage("This name is already in use. Choose a different one", "Error found", kMsgOk | kMsgIconError);
        } else if (!NamesEqual(typed.c_str(), w->name)) {
            // A change of letter case alone is not recorded.
            Waveform* copy = CopyWaveform(w, 1);
            if (!copy) throw -3;
            CopyName(copy->name, typed.c_str());
            m_edits.EditWaveform(copy, w->name, 0);
        }
    }
    m_rowDragFrom = 0;
    AbortToolStep();
    m_view.m_repaintRequested = true;
    m_host.RepaintAll();
}

bool ViewInteraction::StartTextEditOnSelected(Annotation* a, MouseFlags flags) {
    const Selection& sel = m_view.GetSelection();
    if (flags.ctrl || flags.shift || sel.size() != 1 || sel[0].kind != kHoverAnnotation ||
        Resolve(sel[0].ref, m_view.SelectableLists()) != a)
        return false;
    ClearSelectionMarks();
    m_view.ClearSelection();
    m_editingAnnotation = RefToObject(a);
    a->editor = this;  // the editor shows the text; the picture leaves the annotation out
    const DevPoint from = ToClient(a->x, a->y);
    const DiagPoint box = m_view.AnnotationBox(a);
    const DevPoint to = ToClient(a->x + box.t, a->y + box.depth);
    m_host.ShowEditor(InPlaceEditor::Text, from.x, from.y, to.x - from.x, to.y - from.y,
                      ToEditLines(a->text ? a->text : ""));
    m_host.RepaintAll();
    return true;
}

Annotation* ViewInteraction::EditedAnnotation() const {
    if (!TextEditOpen()) return nullptr;
    return static_cast<Annotation*>(Resolve(m_editingAnnotation, m_view.SelectableLists()));
}

void ViewInteraction::CommitTextEdit() {
    if (!TextEditOpen()) return;
    Annotation* a = EditedAnnotation();
    m_editingAnnotation = {};  // closed first: the focus leaving the editor finds nothing to commit
    const std::string typed = FromEditLines(m_host.EditorText(InPlaceEditor::Text));
    m_host.HideEditor(InPlaceEditor::Text);
    if (a) {
        a->editor = nullptr;
        if (typed != (a->text ? a->text : "")) m_edits.SetAnnotationText(a, typed.c_str());
    }
    EndTextEdit();
}

void ViewInteraction::CancelTextEdit() {
    if (!TextEditOpen()) return;
    if (Annotation* a = EditedAnnotation()) a->editor = nullptr;
    m_editingAnnotation = {};
    m_host.HideEditor(InPlaceEditor::Text);
    EndTextEdit();
}

void ViewInteraction::EndTextEdit() {
    SetCursorIfChanged(kCursorArrow);
    m_mode = ToolPointer;
    m_view.m_toolMode = m_mode;
    m_host.RepaintAll();
}

void ViewInteraction::OnEditorKeyUp(InPlaceEditor which, ViewKey key) {
    // Enter commits a single-line editor only; the name editor's cancel does nothing.
    const bool multiLine = which == InPlaceEditor::Text;
    if (!multiLine && key == ViewKey::Enter) CommitEditor(which);
    else if (key == ViewKey::Escape && multiLine) CancelTextEdit();
}

void ViewInteraction::CommitEditor(InPlaceEditor which) {
    if (which == InPlaceEditor::Name) CommitNameEdit(m_host.EditorText(InPlaceEditor::Name));
    else CommitTextEdit();
}

void ViewInteraction::OnSelchangeTimeUnit(int unit) {
    m_host.HideUnitSelector();
    if (unit < kUnitPs || unit > kUnitS || unit == m_content.m_diagramSettings.displayUnit) return;
    // The unit only changes how times read: like the zoom stored beside it, it is a choice of
    // display kept outside the undo history and the modified mark, though a save keeps it.
    // Every view lays out again in the new unit.
    m_content.m_diagramSettings.displayUnit = unit;
    m_view.SetUnit(unit);
    ViewsOf(m_doc).TellChanged(ChangeSet{});
}

}  // namespace view
