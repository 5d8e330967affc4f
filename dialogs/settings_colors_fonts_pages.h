#pragma once
// The Colors page (fifteen colour swatches) and the Fonts page (twelve rows of a font button and
// its colour) of the Settings dialog. A font chosen on the Fonts page is written into the copy at
// once; the colours are written when the page is stored. "Unselected" (Colors) and the colour of
// "Signal Name Font" (Fonts) are the same setting: the page stored last wins.
#include "dialogs/settings_dlg.h"

class CColorsPage : public SettingsPage {
public:
    explicit CColorsPage(CSettingsDlg& owner);
    void FillFromRecord() override;
    bool StoreToRecord() override;
};

class CFontsPage : public SettingsPage {
public:
    explicit CFontsPage(CSettingsDlg& owner);
    void FillFromRecord() override;
    bool StoreToRecord() override;
    // The font button of a row: the font dialog on the row's font and swatch colour.
    void OnFontButton(int buttonId);
};
