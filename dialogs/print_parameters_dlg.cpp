/*
 * Runs the Print Parameters dialog, which picks the run of the diagram's parameters to print, grid
 * lines, and a font with colour. The caller sets the index, grid, font and colour members before
 * DoModal and reads them after OK. The All button and a new From choice first change m_firstIndex
 * and m_lastIndex, then call FillParameterCombos to rebuild both lists. OK turns the two
 * selections back into indices.
 */
#include "dialogs/print_parameters_dlg.h"

#include <algorithm>

#include "dialogs/dialog_checks.h"
#include "document/app_services.h"
#include "document/diagram_parameters.h"
#include "document/model/list.h"
#include "document/model/records.h"

namespace {
const DialogTemplate& ParamsTemplate() {
    using namespace print_params_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kTemplate;
        d.title = "Print Parameters";
        d.controls = {
            {1340, ControlKind::kStatic, "From"},
            {kFrom, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 20},
            {1341, ControlKind::kStatic, "To"},
            {kTo, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 20},
            {kAll, ControlKind::kButton, "All"},
            {kHorizontal, ControlKind::kCheck, "Horizontal"},
            {kVertical, ControlKind::kCheck, "Vertical"},
            {kFont, ControlKind::kButton, ""},
            {kColour, ControlKind::kColourSwatch, ""},
            {kPrinterSetup, ControlKind::kButton, "Printer Setup..."},
            {kIdOk, ControlKind::kButton, "Print", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"Parameters", 0, {{1340, kFrom}, {1341, kTo}, {0, kAll}}},
            {"Grid", 0, {{kHorizontal, kVertical}}},
            {"Font", 0, {{kFont, kColour}}},
            {"", 0, {{kPrinterSetup}}},
        };
        return d;
    }();
    return t;
}
}  // namespace

CPrintParametersDlg::CPrintParametersDlg(const DiagramParameters* parameters)
    : Dialog(ParamsTemplate()), m_parameters(parameters) {
    using namespace print_params_dlg;
    // All starts From at the first parameter. FillParameterCombos clamps the oversized last index
    // to the last item of To, which selects the whole list.
    Route(kAll, Notification::kClicked, [this] {
        m_firstIndex = 0;
        m_lastIndex = 99999;
        FillParameterCombos();
    });
    // A new From restarts the To list at that parameter and, through the same clamp of 99999,
    // selects its last item.
    Route(kFrom, Notification::kSelChange, [this] {
        m_firstIndex = Selection(print_params_dlg::kFrom);
        m_lastIndex = 99999;
        FillParameterCombos();
    });
    // The swatch colour goes into the font picker and comes back into the swatch only when
    // PickFont returns true, so a cancelled pick leaves it unchanged.
    Route(kFont, Notification::kClicked, [this] {
        Colour colour = State(print_params_dlg::kColour).colour;
        if (PickFont(m_font, colour, this, print_params_dlg::kFont)) SetColour(print_params_dlg::kColour, colour);
    });
    Route(kColour, Notification::kClicked, [this] { PickButtonColor(*this, print_params_dlg::kColour); });
    // Does nothing when the caller set no printerSetup callback.
    Route(kPrinterSetup, Notification::kClicked, [this] {
        if (printerSetup) printerSetup();
    });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1233); });
}

void CPrintParametersDlg::Exchange(DataExchange& dx) {
    using namespace print_params_dlg;
    dx.Check(kHorizontal, m_horizontalGrid);
    dx.Check(kVertical, m_verticalGrid);
}

// To holds only parameters from m_firstIndex on, so its selection is m_lastIndex minus
// m_firstIndex. With 10 parameters, first 2 and last 5, From lists 10 and selects item 2, and To
// lists 8 and selects item 3. Both selections are clamped into range, and no parameters give empty
// lists.
void CPrintParametersDlg::FillParameterCombos() {
    using namespace print_params_dlg;
    std::vector<std::string> from, to;
    int index = 0;
    for (DListNode* n = DFirst(m_parameters ? m_parameters->List() : nullptr); n; n = n->next, ++index) {
        const auto* p = static_cast<const Parameter*>(n->item);
        const std::string name = p->name ? p->name : "";
        from.push_back(name);
        if (index >= m_firstIndex) to.push_back(name);
    }
    SetItems(kFrom, from);
    SetItems(kTo, to);
    SetSelection(kFrom, from.empty() ? -1 : std::clamp(m_firstIndex, 0, static_cast<int>(from.size()) - 1));
    if (!to.empty()) SetSelection(kTo, std::clamp(m_lastIndex - m_firstIndex, 0, static_cast<int>(to.size()) - 1));
}

void CPrintParametersDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // The lists are filled after the base initialisation, from the indices the caller set.
    FillParameterCombos();
    SetColour(print_params_dlg::kColour, m_fontColor);
    SetText(print_params_dlg::kFont, FontDescription(m_font));
}

void CPrintParametersDlg::OnOK() {
    UpdateData(true);
    // max turns a missing selection (-1) into 0.
    m_firstIndex = std::max(0, Selection(print_params_dlg::kFrom));
    m_lastIndex = std::max(0, Selection(print_params_dlg::kTo));
    m_fontColor = State(print_params_dlg::kColour).colour;
    EndDialog(kIdOk);
}
