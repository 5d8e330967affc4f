/*
 * Builds and runs the Custom Ruler Properties and Graduation Marker Properties dialogs. Each takes
 * its layout from a template built once on first use. The caller sets the members, OnInitDialog
 * shows them, and Exchange moves text, checks and list positions between members and controls.
 * CheckValues reads the controls, refuses bad input with a message and copies the remaining
 * control states into members; Apply and OK both call it first, then Apply calls ApplyChanges and
 * OK closes. Two local helpers keep the label-type list, its text field and that field's caption
 * in step for both dialogs.
 */
#include "dialogs/ruler_prop_dlg.h"

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "document/app_services.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/diagram_content.h"
#include "platform/number_format.h"

namespace {
// Ids of the captions, which only these templates use and no code reads back.
constexpr int kFromCaption = 2001, kToCaption = 2002, kStyleCaption = 2003, kColourCaption = 2004,
              kTypeCaption = 2005, kEndCaption = 2006, kGridStartCaption = 2007, kGridEndCaption = 2008,
              kStepsCaption = 2009, kWidthCaption = 2010, kLabelCaption = 2011, kPositionCaption = 2012,
              kHeightCaption = 2013, kFontCaption = 2014, kBarColourCaption = 2015, kTimeCaption = 2016;

// The same once-built static pattern serves the graduation template below. Rows in its sections
// list caption, field and unit-label ids, with 0 where a row lacks one.
const DialogTemplate& RulerTemplate() {
    using namespace ruler_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kCustomRulerPropTemplate;
        d.title = "Custom Ruler Properties";
        d.controls = {
            {kTypeCaption, ControlKind::kStatic, "Type"},
            {kBarType, ControlKind::kDropList, "", 0, ButtonRole::kNone, 6},
            {kEndCaption, ControlKind::kStatic, "End"},
            {kBarEnd, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kBarEndUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kEndEvent, ControlKind::kButton, "End Event"},
            {kBarColourCaption, ControlKind::kStatic, "Color"},
            {kBarColour, ControlKind::kColourSwatch, ""},
            {kFromCaption, ControlKind::kStatic, "From"},
            {kFrom, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 12},
            {kToCaption, ControlKind::kStatic, "To"},
            {kTo, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 12},
            {kStyleCaption, ControlKind::kStatic, "Style"},
            {kGridStyle, ControlKind::kLineStyle, "", kCtlNoneEntry, ButtonRole::kNone, 0, 1},
            {kColourCaption, ControlKind::kStatic, "Color"},
            {kGridColour, ControlKind::kColourSwatch, ""},
            {kGridStartCaption, ControlKind::kStatic, "Start"},
            {kGridStart, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kGridStartUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kGridEndCaption, ControlKind::kStatic, "End"},
            {kGridEnd, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kGridEndUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kStepsCaption, ControlKind::kStatic, "# Steps"},
            {kSteps, ControlKind::kEdit, "", 0, ButtonRole::kNone, 5},
            {kWidthCaption, ControlKind::kStatic, "Width"},
            {kWidth, ControlKind::kEdit, "", 0, ButtonRole::kNone, 5},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 14},
            {kValueCaption, ControlKind::kStatic, "Text/Value"},
            {kLabelEdit, ControlKind::kEdit, "", kCtlDisabled, ButtonRole::kNone, 12},
            {kPositionCaption, ControlKind::kStatic, "Position"},
            {kPosition, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            {kFontCaption, ControlKind::kStatic, "Font"},
            {kFont, ControlKind::kButton, "font"},
            {kHeightCaption, ControlKind::kStatic, "Height Display"},
            {kHeight, ControlKind::kEdit, "", 0, ButtonRole::kNone, 5},
            {kHeightUnit, ControlKind::kStatic, "mm", kCtlUnitLabel},
            {kHidden, ControlKind::kCheck, "Hide"},
            {kLocked, ControlKind::kCheck, "Lock"},
            {kInitialize, ControlKind::kCheck, "Initialize"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"Horizontal Bar", 0,
             {{kTypeCaption, kBarType, 0}, {kEndCaption, kBarEnd, kBarEndUnit}, {0, kEndEvent, 0},
              {kBarColourCaption, kBarColour, 0}}},
            {"Grid Lines", 0,
             {{kFromCaption, kFrom, 0}, {kToCaption, kTo, 0}, {kStyleCaption, kGridStyle, 0},
              {kColourCaption, kGridColour, 0}, {kGridStartCaption, kGridStart, kGridStartUnit},
              {kGridEndCaption, kGridEnd, kGridEndUnit}}},
            {"Graduations", 1,
             {{kStepsCaption, kSteps, 0}, {kWidthCaption, kWidth, 0}, {kLabelCaption, kLabel, 0},
              {kValueCaption, kLabelEdit, 0}, {kPositionCaption, kPosition, 0}, {kFontCaption, kFont, 0}}},
            {"", 1, {{kHeightCaption, kHeight, kHeightUnit}, {0, kHidden, 0}, {0, kLocked, 0}, {0, kInitialize, 0}}},
        };
        return d;
    }();
    return t;
}

const DialogTemplate& GraduationTemplate() {
    using namespace graduation_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kGraduationPropTemplate;
        d.title = "Graduation Marker Properties";
        d.controls = {
            {kTimeCaption, ControlKind::kStatic, "Time Position"},
            {kTime, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kTimeUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 14},
            {kValueCaption, ControlKind::kStatic, "Text/Value"},
            {kLabelEdit, ControlKind::kEdit, "", kCtlDisabled, ButtonRole::kNone, 12},
            {kPositionCaption, ControlKind::kStatic, "Position"},
            {kPosition, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            {kHidden, ControlKind::kCheck, "Hide"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"", 0,
             {{kTimeCaption, kTime, kTimeUnit}, {kLabelCaption, kLabel, 0}, {kValueCaption, kLabelEdit, 0},
              {kPositionCaption, kPosition, 0}, {0, kHidden, 0}}},
        };
        return d;
    }();
    return t;
}

// The label text field after a label type was chosen: typed only for Text and Increment, kept
// only for Text.
void FollowLabelType(Dialog& dialog, const LabelTypeChoices& choices, int comboId, int editId, int captionId) {
    UpdateLabelTextField(dialog, editId, captionId, choices.LabelTypeAt(dialog.Selection(comboId)),
                         {kLabelText, kLabelIncrement}, {kLabelText});
}

// Sets up the label list at a given position for the first showing. It enables or disables the
// text field and relabels its caption, without the keep-or-clear step of FollowLabelType.
void ShowLabelType(Dialog& dialog, const LabelTypeChoices& choices, int comboId, int editId, int captionId,
                   int position) {
    FillLabelCombo(dialog, comboId, choices, position);
    const int code = choices.LabelTypeAt(position);
    dialog.Enable(editId, code == kLabelText || code == kLabelIncrement);
    SetValueLabelCaption(dialog, captionId, code);
}
}  // namespace

// ---- custom ruler ----

CCustomRulerPropDlg::CCustomRulerPropDlg() : Dialog(RulerTemplate()) {
    using namespace ruler_dlg;
    Route(kBarColour, Notification::kClicked, [this] { PickButtonColor(*this, kBarColour); });
    Route(kGridColour, Notification::kClicked, [this] { PickButtonColor(*this, kGridColour); });
    Route(kFont, Notification::kClicked, [this] { OnFont(); });
    Route(kLabel, Notification::kSelChange, [this] { FollowLabelType(*this, m_labelTypes, kLabel, kLabelEdit, kValueCaption); });
    Route(kEndEvent, Notification::kClicked, [this] { OnEndEvent(); });
    // Apply writes changes only after the same checks as OK, and leaves the dialog open.
    Route(kApply, Notification::kClicked, [this] {
        if (CheckValues()) ApplyChanges();
    });
    // Both lists call ChooseOtherRow with the two signal names in opposite order, the edited
    // list's name first.
    Route(kFrom, Notification::kSelChange, [this] { ChooseOtherRow(*this, kFrom, m_startSignal, m_endSignal); });
    Route(kTo, Notification::kSelChange, [this] { ChooseOtherRow(*this, kTo, m_endSignal, m_startSignal); });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1060); });
    // Leaving the bar End field pulls the grid End down to it at once, instead of waiting for
    // CheckValues.
    Route(kBarEnd, Notification::kKillFocus, [this] { ClampGridEnd(); });
}

void CCustomRulerPropDlg::Exchange(DataExchange& dx) {
    using namespace ruler_dlg;
    dx.Text(kBarEnd, m_barEnd);
    dx.ListIndex(kFrom, m_fromIndex);
    dx.Text(kHeight, m_heightText);
    dx.Check(kHidden, m_hidden);
    dx.ListIndex(kLabel, m_labelIndex);
    dx.ListIndex(kPosition, m_labelPosition);
    dx.Text(kSteps, m_steps);
    dx.Text(kLabelEdit, m_labelText);
    dx.ListIndex(kTo, m_toIndex);
    dx.ListIndex(kBarType, m_barType);
    dx.Text(kWidth, m_width);
    dx.Check(kLocked, m_locked);
    dx.Text(kGridEnd, m_gridEnd);
    dx.Text(kGridStart, m_gridStart);
    dx.Check(kInitialize, m_initialize);
}

// Items are loaded, and m_fromIndex and m_toIndex worked out, before Dialog::OnInitDialog.
// Exchange ties those members to the lists as positions, which only mean something once the items
// are there.
void CCustomRulerPropDlg::OnInitDialog() {
    using namespace ruler_dlg;
    SetItems(kPosition, {"Boundary", "Center"});
    SetItems(kBarType, {"None", "Line", "Box"});
    SetItems(kGridStyle, {"0", "1", "2", "3", "4", "5"});
    std::vector<std::string> from, to;
    // Without a document both row lists stay empty.
    if (m_document) FillWaveformCombos(*m_document, from, to, true, true);
    SetItems(kFrom, from);
    SetItems(kTo, to);
    m_fromIndex = FindComboString(from, m_startSignal);
    m_toIndex = FindComboString(to, m_endSignal);
    // The grid End starts as the bar End text, cut to 19 characters, as ClampGridEnd cuts it.
    m_gridEnd = m_barEnd.substr(0, 19);
    SetItems(kLabel, m_labelTypes.Names());
    Dialog::OnInitDialog();
    ShowLabelType(*this, m_labelTypes, kLabel, kLabelEdit, kValueCaption, m_labelIndex);
    // The row height shows the application's unit, and the three time fields show the document's
    // display unit. With no document the time fields keep the template's ns.
    SetText(kHeightUnit, GetUnitLabel());
    if (m_document)
        for (int id : {kBarEndUnit, kGridStartUnit, kGridEndUnit}) SetText(id, DisplayUnitLabel(*m_document));
    SetSelection(kGridStyle, m_gridStyle);
    SetColour(kGridColour, m_gridColour);
    SetColour(kBarColour, m_barColour);
    SetText(kFont, FontDescription(m_font));
    // Apply stays disabled while there is no m_ruler to apply to.
    Enable(kApply, m_ruler != nullptr);
}

void CCustomRulerPropDlg::OnFont() { PickFont(m_font, m_fontColour, this, ruler_dlg::kFont); }

// Compares only the leading integers of the two texts, each cut to 19 characters, and copies the
// bar End's text when the grid End is larger. Bar End 500 with grid End 800 makes the grid End
// 500, while 300 is left alone.
void CCustomRulerPropDlg::ClampGridEnd() {
    using namespace ruler_dlg;
    const std::string barEnd = Text(kBarEnd).substr(0, 19);
    if (LeadingInt(Text(kGridEnd).substr(0, 19).c_str()) > LeadingInt(barEnd.c_str())) SetText(kGridEnd, barEnd);
}

// Without a document the button does nothing. Otherwise it writes the diagram's end, in whole
// display units, into bar End and clamps the grid End to it.
void CCustomRulerPropDlg::OnEndEvent() {
    if (!m_document) return;
    SetText(ruler_dlg::kBarEnd, FormatWholeDisplayTime(*m_document, m_document->m_diagramSettings.endOfDiagram));
    ClampGridEnd();
}

// Steps run in a fixed order and stop at the first refusal. Since UpdateData has already run, a
// refused check leaves the members holding the typed text.
bool CCustomRulerPropDlg::CheckValues() {
    using namespace ruler_dlg;
    UpdateData(true);
    // Width is checked as a non-zero integer only when LeftAsShown returns false for it; Steps
    // below follows the same rule.
    if (!LeftAsShown(m_width, m_shownWidth) && !ValidateNonZeroInt(m_width, "Width")) return false;
    if (!CheckNameNotEmpty(m_name)) return false;
    if (m_document) {
        // The name may match only this ruler itself, so saving under an unchanged name passes,
        // while another ruler of that name refuses.
        SListNode* other = FindCustomRulerByName(m_name.c_str(), m_document->m_waveforms, 0);
        if (other && other->item != m_ruler) {
            ShowCheckMessage("This name is already in use. Choose a different one");
            return false;
        }
    }
    // Without a document the unit in messages falls back to ns.
    const char* unit = m_document ? DisplayUnitLabel(*m_document) : "ns";
    if ((!LeftAsShown(m_steps, m_shownSteps) && !ValidateNonZeroInt(m_steps, "Step")) ||
        !ValidateWholeUnits(m_gridStart, "Start Value", unit) || !ValidateWholeUnits(m_barEnd, "End Value", unit) ||
        !ValidateWholeUnits(m_gridEnd, "Grid Lines End", unit))
        return false;
    const int barEnd = LeadingInt(m_barEnd.c_str());
    // A grid End past the bar End is lowered silently, in the member and the field, before the
    // ordering check. Bar End 500, grid End 800 and Start 100 end as grid End 500 and pass.
    if (LeadingInt(m_gridEnd.c_str()) > barEnd) {
        m_gridEnd = m_barEnd;
        SetText(kGridEnd, m_gridEnd);
    }
    // Equal values fail because the grid End must be strictly greater: Start 500 with grid End 500
    // is refused.
    if (!(LeadingInt(m_gridEnd.c_str()) > LeadingInt(m_gridStart.c_str()))) {
        ShowRefusal("Ending time must be greater than starting time",
                    StringPrintf("The grid lines' End (%d %s) is not after their Start (%d %s): type an End above "
                                 "the Start, at most the bar's End.",
                                 LeadingInt(m_gridEnd.c_str()), unit, LeadingInt(m_gridStart.c_str()), unit));
        return false;
    }
    // The bar End is compared with the diagram's end in the same whole display units. A diagram
    // end of 1000 with bar End 1200 is refused, and the message suggests 1000.
    if (m_document && barEnd > WholeDisplayUnits(*m_document, m_document->m_diagramSettings.endOfDiagram)) {
        const int end = WholeDisplayUnits(*m_document, m_document->m_diagramSettings.endOfDiagram);
        ShowRefusal("Specified Ending Time greater than End Diagram",
                    StringPrintf("The bar's End (%d %s) is past the end of the diagram (%d %s): type %d or less, "
                                 "or press End Event.",
                                 barEnd, unit, end, unit, end));
        return false;
    }
    if (!CheckRowHeight(m_heightText, m_shownHeight)) return false;
    // Style and both colours have no Exchange entry, so they are copied from their controls here,
    // and only after every check has passed.
    m_gridStyle = Selection(kGridStyle);
    m_gridColour = State(kGridColour).colour;
    m_barColour = State(kBarColour).colour;
    // The lists leave hidden rows out: a ruler that names one keeps it while no other is chosen.
    if (Selection(kFrom) >= 0) m_startSignal = Text(kFrom);
    if (Selection(kTo) >= 0) m_endSignal = Text(kTo);
    return true;
}

// OK shares CheckValues with Apply; on success it closes the dialog instead of calling
// ApplyChanges.
void CCustomRulerPropDlg::OnOK() {
    if (CheckValues()) EndDialog(kIdOk);
}

// ---- graduation ----

CGraduationMarkerPropDlg::CGraduationMarkerPropDlg() : Dialog(GraduationTemplate()) {
    using namespace graduation_dlg;
    Route(kLabel, Notification::kSelChange, [this] { FollowLabelType(*this, m_labelTypes, kLabel, kLabelEdit, kValueCaption); });
    Route(kApply, Notification::kClicked, [this] {
        if (CheckValues()) ApplyChanges();
    });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1231); });
}

void CGraduationMarkerPropDlg::Exchange(DataExchange& dx) {
    using namespace graduation_dlg;
    dx.ListIndex(kLabel, m_labelIndex);
    dx.ListIndex(kPosition, m_labelPosition);
    dx.Text(kLabelEdit, m_labelText);
    dx.Text(kTime, m_time);
    dx.Check(kHidden, m_hidden);
}

void CGraduationMarkerPropDlg::OnInitDialog() {
    using namespace graduation_dlg;
    SetItems(kLabel, m_labelTypes.Names());
    // Unlike the ruler's list, the graduation position list has a third entry, Default.
    SetItems(kPosition, {"Boundary", "Center", "Default"});
    Dialog::OnInitDialog();
    ShowLabelType(*this, m_labelTypes, kLabel, kLabelEdit, kValueCaption, m_labelIndex);
    if (m_document) SetText(kTimeUnit, DisplayUnitLabel(*m_document));
}

// An empty Time is accepted; any other text must be a non-negative integer.
bool CGraduationMarkerPropDlg::CheckValues() {
    UpdateData(true);
    return m_time.empty() || ValidateNonNegativeInt(m_time, "Time");
}

// Closes only after the checks pass; a refusal keeps the dialog open.
void CGraduationMarkerPropDlg::OnOK() {
    if (CheckValues()) EndDialog(kIdOk);
}
