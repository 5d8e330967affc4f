#pragma once
// The General page of the Settings dialog: the design folder, display switches, the width of the
// name column, decimals, the unit of lengths, the subscript effect and the automatic backup.
// Lengths show in whole millimetres or mils (the offset in tenths of a millimetre or mils).
#include <string>

#include "dialogs/settings_dlg.h"

namespace general_page {
constexpr int kProjectDir = 1151, kBrowse = 1163, kShowPalette = 1152, kShowCursor = 1153, kShowHidden = 1160,
              kAutoPan = 1158, kShowLocked = 1159, kShowPrintHF = 1168, kLabelsArea = 1172, kLabelsUnit = 1077,
              kDecimals = 1167, kMils = 1288, kMm = 1289, kFirstChars = 1165, kPercent = 1162, kOffset = 1164,
              kOffsetUnit = 1074, kBackup = 1166, kInterval = 1157, kRevisions = 1161;
// The spins beside their fields.
constexpr int kSpinInterval = 1233, kSpinRevisions = 1234, kSpinPercent = 1235, kSpinOffset = 1236,
              kSpinFirstChars = 1237, kSpinDecimals = 1238;
}  // namespace general_page

class CGeneralPage : public SettingsPage {
public:
    explicit CGeneralPage(CSettingsDlg& owner);

    std::string m_projectDir;
    int m_showPalette = 0;
    int m_showCursor = 0;
    int m_autoPan = 0;
    int m_showHidden = 0;
    int m_showLocked = 0;
    std::string m_interval;
    int m_backup = 0;
    std::string m_revisions;
    std::string m_decimals;
    std::string m_offset;
    std::string m_percent;
    std::string m_firstChars;
    int m_unitChoice = -1;  // 0 Mils, 1 Mm
    std::string m_labelsArea;
    int m_showPrintHF = 0;

    void FillFromRecord() override;
    bool StoreToRecord() override;

    void OnUnitMils() { SwitchUnit(1); }
    void OnUnitMm() { SwitchUnit(0); }
    // A spin arrow: the field one step down or up within its bounds.
    void OnVScroll(int spinId, bool down);
    void OnBrowseProjectDir();
    void OnAutoBackup();
    // The interval and revisions, and their arrows, are in use only while backups are on.
    void EnableBackupFields();

protected:
    void Exchange(DataExchange& dx) override;

private:
    void SwitchUnit(int systemUnit);
    void ConvertLabelsArea(bool toMils);
};
