/*
 * Builds the Waveform Separator Properties dialog from a template that is made once on first use.
 * Exchange moves the height text and the extend check, and the line style goes through the list
 * selection outside it. OnInitDialog fills the five style items and selects m_style. OnOK reads
 * the controls and lets CheckRowHeight refuse the height, which returns early and keeps the dialog
 * open. Only after the height passes does it take the style and close.
 */
#include "dialogs/separator_prop_dlg.h"

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "document/app_services.h"

namespace {
using namespace separator_dlg;
constexpr int kStyleCaption = 2001, kHeightCaption = 2002;

const DialogTemplate& SeparatorTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kSeparatorPropTemplate;
        d.title = "Waveform Separator Properties";
        d.controls = {
            {kStyleCaption, ControlKind::kStatic, "Style"},
            {kStyle, ControlKind::kLineStyle, "", 0, ButtonRole::kNone, 0, 1},
            {kHeightCaption, ControlKind::kStatic, "Height Display"},
            {kHeight, ControlKind::kEdit, "", 0, ButtonRole::kNone, 6},
            {kUnit, ControlKind::kStatic, "mm", kCtlUnitLabel},
            {kExtend, ControlKind::kCheck, "Extend to Workarea"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"", 0, {{kStyleCaption, kStyle, 0}, {kHeightCaption, kHeight, kUnit}, {0, kExtend, 0}}},
        };
        return d;
    }();
    return t;
}
}  // namespace

CWaveformSeparatorPropDlg::CWaveformSeparatorPropDlg() : Dialog(SeparatorTemplate()) {
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1187); });
}

void CWaveformSeparatorPropDlg::Exchange(DataExchange& dx) {
    dx.Text(kHeight, m_heightText);
    dx.Check(kExtend, m_extendToWorkarea);
}

void CWaveformSeparatorPropDlg::OnInitDialog() {
    // The items are set before the base call, so the list already holds all five entries when
    // SetSelection picks m_style after it.
    SetItems(kStyle, {"1", "2", "3", "4", "5"});
    Dialog::OnInitDialog();
    SetSelection(kStyle, m_style);
    // Once the dialog is open, the unit caption shows GetUnitLabel's text rather than the
    // template's "mm".
    SetText(kUnit, GetUnitLabel());
}

void CWaveformSeparatorPropDlg::OnOK() {
    UpdateData(true);
    if (!CheckRowHeight(m_heightText, m_shownHeight)) return;
    // The style is read only after the height check has passed, so a refused height leaves m_style
    // as it was.
    m_style = Selection(kStyle);
    EndDialog(kIdOk);
}
