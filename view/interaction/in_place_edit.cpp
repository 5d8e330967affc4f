#include "view/interaction/in_place_edit.h"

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

namespace view {
namespace {
constexpr int kEditorHeightPx = 26;
// Where the corner above the names shows the unit's text (logical units from its top left).
constexpr int kUnitSelectorLeft = 2150;
constexpr int kUnitSelectorTop = 200;
constexpr int kUnitSelectorWidth = 1500;
}  // namespace

InPlaceEdit::~InPlaceEdit() {
    // An annotation left in the text editor of a closing view is drawn again in the others.
    if (Annotation* a = EditedAnnotation()) a->editor = nullptr;
}

void InPlaceEdit::StartNameSoon(void* row) {
    CancelSoon();
    m_pendingName = static_cast<Waveform*>(row)->name;
    m_ctx.host.StartTimer(kEditorTimer, m_ctx.host.DoubleClickTime());
}

void InPlaceEdit::CancelSoon() {
    if (m_pendingName.empty() && m_pendingText.IsNone()) return;
    m_pendingName.clear();
    m_pendingText = {};
    m_ctx.host.KillTimer(kEditorTimer);
}

bool InPlaceEdit::OnTimer(int id) {
    if (id != kEditorTimer) return false;
    const ObjectRef text = m_pendingText;
    if (!text.IsNone()) {
        CancelSoon();
        // What the editor goes over is found again: the diagram may have changed while the timer ran.
        if (auto* a = static_cast<Annotation*>(Resolve(text, m_ctx.view.Selection().SelectableLists()))) OpenText(a);
        return true;
    }
    OpenNameNow();
    return true;
}

bool InPlaceEdit::OpenNameNow() {
    const std::string name = m_pendingName;
    CancelSoon();
    const SListNode* node = name.empty() ? nullptr : FindWaveformByName(name.c_str(), m_ctx.content.m_waveforms);
    if (!node || !m_ctx.view.Caches().Depths().Shown(node->item)) return false;
    OpenName(static_cast<Waveform*>(node->item));
    return true;
}

void InPlaceEdit::OpenName(Waveform* w) {
    m_name = w->name;
    const double k = m_ctx.transform.ScreenDpi() / 2540.0;
    const int bottom = RoundHalf(m_ctx.view.Caches().Depths().Of(w) * k) - m_ctx.transform.GetVScrollPos();
    const int width = std::max(40, RoundHalf(m_ctx.NameWidth() * k) - 2);
    m_ctx.host.ShowEditor(InPlaceEditor::Name, 1, bottom - kEditorHeightPx, width, kEditorHeightPx, w->name);
}

bool InPlaceEdit::CommitName(const std::string& typed) {
    if (m_name.empty()) return false;
    DiagramContent& content = m_ctx.content;
    SListNode* node = FindWaveformByName(m_name.c_str(), content.m_waveforms);
    m_name.clear();  // closed before anything else, so that a second call does nothing
    m_ctx.host.HideEditor(InPlaceEditor::Name);
    if (node && !typed.empty()) {
        auto* w = static_cast<Waveform*>(node->item);
        SListNode* other = FindWaveformByName(typed.c_str(), content.m_waveforms);
        if (other && other != node) {
            ShowMessage("This name is already in use. Choose a different one", "Error found", kMsgOk | kMsgIconError);
        } else if (!NamesEqual(typed.c_str(), w->name)) {
            // A change of letter case alone is not recorded.
            Waveform* copy = CopyWaveform(w, 1);
            if (!copy) throw -3;
            CopyName(copy->name, typed.c_str());
            m_ctx.edits.EditWaveform(copy, w->name, 0);
        }
    }
    return true;
}

bool InPlaceEdit::StartTextSoon(Annotation* a, MouseFlags flags) {
    CTimingView& view = m_ctx.view;
    const Selection& sel = view.Selection().GetSelection();
    if (flags.ctrl || flags.shift || sel.size() != 1 || sel[0].kind != kHoverAnnotation ||
        Resolve(sel[0].ref, view.Selection().SelectableLists()) != a)
        return false;
    CancelSoon();
    m_pendingText = RefToObject(a, view.Selection().SelectableLists());
    m_ctx.host.StartTimer(kEditorTimer, m_ctx.host.DoubleClickTime());
    return true;
}

void InPlaceEdit::OpenText(Annotation* a) {
    CTimingView& view = m_ctx.view;
    m_ctx.marks.Clear();
    view.Selection().ClearSelection();
    m_annotation = RefToObject(a, view.Selection().SelectableLists());
    a->editor = this;  // the editor shows the text; the picture leaves the annotation out
    const DevPoint from = m_ctx.ToClient(a->x, a->y);
    const DiagPoint box = view.Caches().AnnotationBox(a);
    const DevPoint to = m_ctx.ToClient(a->x + box.t, a->y + box.depth);
    m_ctx.host.ShowEditor(InPlaceEditor::Text, from.x, from.y, to.x - from.x, to.y - from.y,
                          ToEditLines(a->text ? a->text : ""));
    m_ctx.host.RepaintAll();
}

Annotation* InPlaceEdit::EditedAnnotation() const {
    if (!TextOpen()) return nullptr;
    return static_cast<Annotation*>(Resolve(m_annotation, m_ctx.view.Selection().SelectableLists()));
}

void InPlaceEdit::CommitText() {
    if (!TextOpen()) return;
    Annotation* a = EditedAnnotation();
    m_annotation = {};  // closed first: the focus leaving the editor finds nothing to commit
    const std::string typed = FromEditLines(m_ctx.host.EditorText(InPlaceEditor::Text));
    m_ctx.host.HideEditor(InPlaceEditor::Text);
    if (a) {
        a->editor = nullptr;
        if (typed != (a->text ? a->text : "")) m_ctx.edits.SetAnnotationText(a, typed.c_str());
    }
    EndText();
}

void InPlaceEdit::CancelText() {
    if (!TextOpen()) return;
    if (Annotation* a = EditedAnnotation()) a->editor = nullptr;
    m_annotation = {};
    m_ctx.host.HideEditor(InPlaceEditor::Text);
    EndText();
}

void InPlaceEdit::EndText() {
    m_ctx.SetCursorIfChanged(kCursorArrow);
    m_ctx.SetMode(ToolPointer);
    m_ctx.host.RepaintAll();
}

void InPlaceEdit::ShowUnitSelector() {
    const double k = m_ctx.transform.ScreenDpi() / 2540.0;
    m_ctx.host.ShowUnitSelector(RoundHalf(kUnitSelectorLeft * k), RoundHalf(kUnitSelectorTop * k),
                                RoundHalf(kUnitSelectorWidth * k), m_ctx.transform.ShownUnit());
}

void InPlaceEdit::OnSelchangeTimeUnit(int unit) {
    m_ctx.host.HideUnitSelector();
    DiagramSettings& settings = m_ctx.content.m_diagramSettings;
    if (unit < kUnitPs || unit > kUnitS || unit == settings.shownUnit) return;
    // Only the unit times are shown and picked in: the values keep the unit they are read in,
    // the zoom counts that unit, so nothing moves and the window keeps its place. A choice of
    // display, as the zoom is: nothing is recorded and the diagram stays as modified as it was.
    // This view and every view of the diagram show its times in the new unit.
    settings.shownUnit = unit;
    m_ctx.transform.SetShownUnit(unit);
    ViewsOf(m_ctx.doc).TellChanged(ChangeSet{});
}

}  // namespace view
