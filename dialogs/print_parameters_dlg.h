#pragma once
// The Print Parameters dialog: which run of the diagram's parameters the printed table holds,
// its font and colour, and its grid lines.
#include <string>

#include "dialogs/dialog_base.h"
#include "platform/font_colour.h"

class DiagramContent;

namespace print_params_dlg {
constexpr int kTemplate = 476;
constexpr int kAll = 1326, kFrom = 1327, kTo = 1328, kHorizontal = 1329, kVertical = 1330, kHelp = 1331,
              kFont = 1332, kColour = 1333, kPrinterSetup = 3;
}  // namespace print_params_dlg

class CPrintParametersDlg : public Dialog {
public:
    explicit CPrintParametersDlg(const DiagramContent* doc);

    int m_firstIndex = -1;
    // Before the run: the last printed parameter's index in the list; after OK: the chosen item
    // of the "To" list, which starts at the first printed parameter.
    int m_lastIndex = -1;
    int m_horizontalGrid = 0;
    int m_verticalGrid = 0;
    Colour m_fontColor = 0;
    LogFont m_font = {};
    std::function<bool()> printerSetup;

    void FillParameterCombos();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    const DiagramContent* m_doc;
};
