#pragma once
// The Waveforms page of the Settings dialog: the time unit and end of a new diagram, the height of
// a new row (whole millimetres or mils), the edge slope, the break style, the grid and the
// hatches of invalid states and uncertainties with their colours.
#include <string>

#include "dialogs/settings_dlg.h"

namespace waveforms_page {
constexpr int kUnit = 1064, kEnd = 1167, kEndUnit = 1072, kHeight = 1168, kHeightUnit = 1074, kSloped = 1171,
              kBreakStyle = 1063, kGridStyle = 1170, kGridWidth = 1169, kInvalidStyle = 1173, kInvalidColour = 1302,
              kUncertaintyStyle = 1174, kUncertaintyColour = 1303;
}

class CWaveformsPage : public SettingsPage {
public:
    explicit CWaveformsPage(CSettingsDlg& owner);

    std::string m_endText;
    std::string m_heightText;
    std::string m_widthText;
    int m_breakStyle = -1;
    int m_sloped = 0;
    int m_unit = -1;

    void FillFromRecord() override;
    bool StoreToRecord() override;
    // The unit beside End of Diagram follows the list; the number stays as typed.
    void OnSelchangeUnit();
    // The General page's unit switch: the height field into the unit now chosen.
    void ConvertHeight();

protected:
    void Exchange(DataExchange& dx) override;
};
