/*
 * Builds and drives the State Properties dialog for one Edge record of a waveform. The record is
 * held by m_edgeIndex and found again through Node on each use. Step moves m_edgeNode along the
 * list, and LoadState takes the index from it, fills the fields from the record and pushes them to
 * the controls. The label choices depend on the level: a value label is offered only for a Valid
 * state of a bus row. RefreshLabelCombo refills the combo after each change of choices, and Apply
 * reads the controls and applies them without checks.
 */
#include "dialogs/state_prop_dlg.h"

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "document/action_history.h"
#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/edge_timing.h"
#include "document/model/records.h"

namespace {
using namespace state_dlg;
constexpr int kSignalCaption = 2001, kLengthCaption = 2002, kLabelCaption = 2003, kTextCaption = 2004;

const DialogTemplate& StateTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kStatePropTemplate;
        d.title = "State Properties";
        d.controls = {
            {kSignalCaption, ControlKind::kStatic, "Signal :"},
            {kName, ControlKind::kStatic, ""},
            {kLengthCaption, ControlKind::kStatic, "Length:"},
            {kLength, ControlKind::kStatic, ""},
            {kUnit, ControlKind::kStatic, "ns"},
            {kHigh, ControlKind::kRadio, "High", kCtlGroupStart},
            {kLow, ControlKind::kRadio, "Low"},
            {kZ, ControlKind::kRadio, "Z"},
            {kValid, ControlKind::kRadio, "Valid"},
            {kInvalid, ControlKind::kRadio, "Invalid"},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 18},
            {kTextCaption, ControlKind::kStatic, "Text/Value"},
            {kText, ControlKind::kEdit, "", kCtlDisabled | kCtlWide, ButtonRole::kNone, 18},
            {kDashed, ControlKind::kCheck, "Dashed"},
            {kPrevious, ControlKind::kButton, "Previous"},
            {kNext, ControlKind::kButton, "Next"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"", 0, {{kSignalCaption, kName}, {kLengthCaption, kLength, kUnit}}},
            {"State", 0, {{kHigh, kLow, kZ}, {kValid, kInvalid}}},
            {"", 0, {{kLabelCaption, kLabel}, {kTextCaption, kText}, {0, kDashed}}},
            {"", 0, {{kPrevious, kNext}}},
        };
        return d;
    }();
    return t;
}
}  // namespace

// High, Low, Z and Invalid all rebuild the choices without the value label. Only Valid can bring
// it back.
CStatePropDlg::CStatePropDlg() : Dialog(StateTemplate()) {
    Route(kLabel, Notification::kSelChange, [this] { OnLabelTypeChanged(); });
    for (int id : {kHigh, kLow, kZ, kInvalid}) Route(id, Notification::kClicked, [this] { OnStateChosen(false); });
    Route(kValid, Notification::kClicked, [this] { OnStateChosen(true); });
    Route(kNext, Notification::kClicked, [this] { Step(true); });
    Route(kPrevious, Notification::kClicked, [this] { Step(false); });
    // Apply reads every control and applies at once, with no checks.
    Route(kApply, Notification::kClicked, [this] {
        UpdateData(true);
        ApplyChanges();
    });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1030); });
}

void CStatePropDlg::FillLabelTypeChoices(bool valueAllowed) { m_labelTypes = StateLabelChoices(valueAllowed); }

void CStatePropDlg::Exchange(DataExchange& dx) {
    dx.ListIndex(kLabel, m_labelIndex);
    dx.Radio({kHigh, kLow, kZ, kValid, kInvalid}, m_stateIndex);
    dx.Text(kText, m_labelText);
    dx.Check(kDashed, m_dashed);
}

// This is false when there is no waveform.
bool CStatePropDlg::IsBitRow() const { return m_waveform && m_waveform->bitRow; }

// On a bit row, the label, its text and the dashed box are all disabled. Otherwise the text is
// enabled only for value, text and increment labels.
void CStatePropDlg::RefreshLabelCombo() {
    FillLabelCombo(*this, kLabel, m_labelTypes, m_labelIndex);
    int code = LabelTypeAt(m_labelIndex);
    Enable(kText, !IsBitRow() && (code == kLabelValue || code == kLabelText || code == kLabelIncrement));
    Enable(kLabel, !IsBitRow());
    Enable(kDashed, !IsBitRow());
}

// The base initialisation runs first here. FillLabelCombo inside RefreshLabelCombo then sets the
// combo's selection from m_labelIndex itself.
void CStatePropDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    RefreshLabelCombo();
    UpdateStepButtons();
    if (m_document) SetText(kUnit, DisplayUnitLabel(ContentOf(*m_document)));
    SetText(kName, m_waveform ? m_waveform->name : "");
    ShowLength();
    // A clock row gets no level, label or text editing. UpdateLevelEnabling returns early for
    // clocks, so it does not turn Valid or Invalid back on.
    if (m_waveform && m_waveform->kind == kKindClock)
        EnableAll(*this, {kText, kHigh, kLow, kZ, kValid, kInvalid, kLabel}, false);
    UpdateLevelEnabling();
}

void CStatePropDlg::UpdateLevelEnabling() {
    if (!m_waveform || m_waveform->kind == kKindClock) return;
    bool allowed = !IsBitRow();
    // Valid and invalid may not stand beside a contact bounce.
    SListNode* node = Node();
    // The previous record comes from GetPreviousEdgeNode and the next is the list successor. A
    // bounce on either side disables Valid and Invalid.
    SListNode* previous = node ? GetPreviousEdgeNode(m_waveform, node) : nullptr;
    SListNode* next = node ? node->next : nullptr;
    if ((previous && static_cast<Edge*>(previous->item)->state == kStateBounce) ||
        (next && static_cast<Edge*>(next->item)->state == kStateBounce))
        allowed = false;
    Enable(kValid, allowed);
    Enable(kInvalid, allowed);
}

void CStatePropDlg::UpdateStepButtons() {
    SListNode* node = Node();
    Enable(kPrevious, node && GetPreviousEdgeNode(m_waveform, node));
    Enable(kNext, node && node->next);
}

void CStatePropDlg::ShowLength() {
    SListNode* node = Node();
    const Edge* e = node ? static_cast<const Edge*>(node->item) : nullptr;
    // Left empty when the record is gone or there is no document.
    SetText(kLength, e && m_document ? FormatDisplayTime(ContentOf(*m_document), e->duration) : "");
}

void CStatePropDlg::OnLabelTypeChanged() {
    UpdateLabelTextField(*this, kText, 0, LabelTypeAt(Selection(kLabel)), {kLabelValue, kLabelText, kLabelIncrement},
                         {kLabelValue, kLabelText});
}

void CStatePropDlg::OnStateChosen(bool valid) {
    // Nothing selected stands for the state's own label, which the choices did not show.
    const SListNode* node = Node();
    const bool ownLabel = Selection(kLabel) < 0 && node;
    int code = ownLabel ? static_cast<const Edge*>(node->item)->labelType : LabelTypeAt(Selection(kLabel));
    // A value label kept on a state that cannot take one falls back to the default label.
    bool valueAllowed = valid && m_waveform && m_waveform->kind == kKindBus;
    if (!valueAllowed && code == kLabelValue) code = kLabelDefault;
    FillLabelTypeChoices(valueAllowed);
    // The state's own label is mapped through ShownIndex, as LoadState does for a record's label.
    m_labelIndex = ownLabel ? m_labelTypes.ShownIndex(code) : LabelTypeIndex(code);
    RefreshLabelCombo();
}

// Nothing happens when the record is gone or there is no neighbour in that direction. Otherwise
// the waveform is selected again in the views.
void CStatePropDlg::Step(bool next) {
    SListNode* current = Node();
    if (!current) return;
    SListNode* node = next ? current->next : GetPreviousEdgeNode(m_waveform, current);
    if (!node) return;
    m_edgeNode = node;
    LoadState();
    UpdateStepButtons();
    if (m_document) ViewsOf(*m_document).SelectWaveformInViews(m_waveform, false, false);
}

// Shows the record of m_edgeNode as a fresh fill would: its own choices and dashed flag, so
// nothing of the state left behind is carried over.
void CStatePropDlg::LoadState() {
    // m_edgeNode must be set; Step only calls this with a found node.
    const Edge* e = static_cast<const Edge*>(m_edgeNode->item);
    m_edgeIndex = e->index;
    m_stateIndex = StateChoiceIndex(e->state);
    FillLabelTypeChoices(m_waveform->kind == kKindBus && e->state == kStateValid);
    m_labelIndex = m_labelTypes.ShownIndex(e->labelType);
    m_labelText = e->ValueExpr() ? e->ValueExpr() : "";
    m_dashed = e->dashed;
    // The fields reach the controls before RefreshLabelCombo refills the list and reselects
    // m_labelIndex.
    UpdateData(false);
    RefreshLabelCombo();
    ShowLength();
    UpdateLevelEnabling();
}


// The record edited, found again by its index (an Apply may have replaced the list's nodes).
SListNode* CStatePropDlg::Node() const { return m_waveform ? FindEdgeNodeByIndex(m_waveform, m_edgeIndex) : nullptr; }
