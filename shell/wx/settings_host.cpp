#include "shell/wx/settings_host.h"

#include "dialogs/wx/settings_window.h"
#include "platform/doc_view.h"
#include "shell/wx/main_frame.h"

void MainFrameSettingsHost::ShowToolPalette(bool show) { m_frame.ShowToolPalette(show); }

void MainFrameSettingsHost::ApplySettingsToAllDiagrams() { m_frame.ApplySettingsToAllDiagrams(); }

void MainFrameSettingsHost::RefreshActiveViews() {
    if (Document* doc = m_frame.GetActiveDoc()) doc->UpdateAllViews(nullptr);
}

void MainFrameSettingsHost::SetAutoBackupTimer(bool keepMarks) { m_frame.SetAutoBackupTimer(keepMarks); }

int MainFrameSettingsHost::RunModal(CSettingsDlg& dialog) { return SettingsWindow(&m_frame, dialog).Run(); }
