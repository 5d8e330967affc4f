#pragma once
// What the Settings dialog asks of the main window, and Options/Setting itself.
#include "dialogs/settings_dlg.h"

class CMainFrame;

class MainFrameSettingsHost : public SettingsDialogHost {
public:
    explicit MainFrameSettingsHost(CMainFrame& frame) : m_frame(frame) {}
    void ShowToolPalette(bool show) override;
    void ApplySettingsToAllDiagrams() override;
    void ApplyNumberFormatToAllDiagrams(NumberFormat format) override;
    void RefreshDiagramViews() override;
    void SetAutoBackupTimer(bool keepMarks) override;
    int RunModal(CSettingsDlg& dialog) override;

private:
    CMainFrame& m_frame;
};
