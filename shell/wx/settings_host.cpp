/*
 * Carries out the Settings dialog's requests on the main frame. It forwards most of them to
 * CMainFrame. Number format changes and view refreshes walk the application's open documents and
 * act only on those that are DiagramContent.
 */
#include "shell/wx/settings_host.h"

#include "dialogs/wx/settings_window.h"
#include "document/diagram_content.h"
#include "platform/doc_view.h"
#include "shell/wx/main_frame.h"
#include "shell/wx/velmora_app.h"

void MainFrameSettingsHost::ShowToolPalette(bool show) { m_frame.ShowToolPalette(show); }

void MainFrameSettingsHost::ApplySettingsToAllDiagrams() { m_frame.ApplySettingsToAllDiagrams(); }

void MainFrameSettingsHost::ApplyNumberFormatToAllDiagrams(NumberFormat format) {
    // Documents of other kinds fail the dynamic_cast and are left untouched.
    for (Document* doc : wxGetApp().Documents())
        if (auto* diagram = dynamic_cast<DiagramContent*>(doc)) diagram->m_numberFormat = format;
}

void MainFrameSettingsHost::RefreshDiagramViews() {
    for (Document* doc : wxGetApp().Documents())
        if (dynamic_cast<DiagramContent*>(doc)) doc->UpdateAllViews(nullptr);
}

void MainFrameSettingsHost::SetAutoBackupTimer(bool keepMarks) { m_frame.SetAutoBackupTimer(keepMarks); }

// The settings window is parented to the main frame, and its Run result becomes the dialog's
// return value.
int MainFrameSettingsHost::RunModal(CSettingsDlg& dialog) { return SettingsWindow(&m_frame, dialog).Run(); }
