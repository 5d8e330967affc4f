#pragma once
// The Settings dialog: six pages (General, Colors, Fonts, Waveforms, Labels Defaults, Updates)
// over a private copy of the settings record. OK and Replace All store the current page and hand
// the copy to the application; Factory Setting and Import reload every page; a page that does not
// pass its checks keeps the dialog on it. The tab control's state (control kTab: its captions as
// items, the current page as selection) is what the window shows as its notebook.
#include <array>
#include <memory>
#include <string>

#include "dialogs/dialog_base.h"
#include "platform/number_format.h"
#include "settings/settings_record.h"

class CSettingsDlg;

namespace settings_dlg {
constexpr int kTab = 1150, kReplaceAll = 1148, kImport = 3, kExport = 4, kFactory = 5, kHelp = 1147;
constexpr int kHelpTopic = 1156;
constexpr int kPageCount = 6;
enum Page { kGeneral = 0, kColors, kFonts, kWaveforms, kLabelsDefaults, kUpdates };
}  // namespace settings_dlg

// What applying the settings asks of the main window.
class SettingsDialogHost {
public:
    virtual ~SettingsDialogHost() = default;
    virtual void ShowToolPalette(bool show) {}
    // Every open diagram takes the new defaults (and counts as changed).
    virtual void ApplySettingsToAllDiagrams() {}
    // Every open diagram shows its values with the new number format (no change to the diagram).
    virtual void ApplyNumberFormatToAllDiagrams(NumberFormat format) {}
    // Redraws the views of every open diagram (after the dialog, whatever its end): they lay
    // their rows out by the settings.
    virtual void RefreshDiagramViews() {}
    // Re-arms the backup timer from the settings.
    virtual void SetAutoBackupTimer(bool keepMarks) {}
    // Runs the dialog modally (the window binding shows its notebook; tests script it).
    virtual int RunModal(CSettingsDlg& dialog);
};

// One page: a dialog of its own, filled from and stored into the Settings dialog's copy.
class SettingsPage : public Dialog {
public:
    SettingsPage(const DialogTemplate& pageTemplate, CSettingsDlg& owner);
    // Puts the copy's values into the controls.
    virtual void FillFromRecord() = 0;
    // Reads and checks the controls; on success writes them into the copy. A failure has shown
    // its message and writes nothing.
    virtual bool StoreToRecord() = 0;
    SettingsRecord& Settings();

protected:
    void OnInitDialog() override;
    void OnOK() override {}   // Enter inside a page does nothing (the window hands it here)
    void OnCancel() override;  // Escape inside a page cancels the whole dialog
    CSettingsDlg& m_owner;
};

class CSettingsDlg : public Dialog {
public:
    explicit CSettingsDlg(SettingsDialogHost* host = nullptr);
    ~CSettingsDlg() override;

    SettingsRecord m_Settings;

    SettingsPage& Page(int index) { return *m_pages[static_cast<std::size_t>(index)]; }
    template <class P> P& PageAs(int index) { return static_cast<P&>(Page(index)); }
    int CurrentPage() const { return Selection(settings_dlg::kTab); }

    // Tab changes: the page being left must store first (false refuses the change).
    bool OnTabChanging() { return StoreCurrentPage(); }
    void OnTabChanged(int index);
    // Both, as a click on a tab does.
    bool SelectPage(int index);

    bool StoreCurrentPage();
    // The copy becomes the application's settings, saved at once.
    void ApplySettings();
    // Every page filled again from the copy, and the General page shown.
    void ReloadPages();

    void OnReplaceAll();
    void OnFactorySetting();
    void OnImportConfig();
    void OnExportConfig();
    // The two commands once the file is named.
    void ImportConfig(const std::string& path);
    void ExportConfig(const std::string& path);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    // Reads the file into the copy, all or nothing; the message for the user, empty when read.
    std::string ReadConfigInto(const std::string& path);

    SettingsDialogHost* m_host;
    std::array<std::unique_ptr<SettingsPage>, settings_dlg::kPageCount> m_pages;
};

// Options/Setting: the dialog on a copy of the application's settings; OK applies it and re-arms
// the backup timer. True on OK.
bool RunSettingsDialog(SettingsDialogHost& host);
