/*
 * Runs the Settings dialog over m_Settings, a copy of the application's settings that
 * RunSettingsDialog puts in before the modal loop. Six pages, built in the constructor and indexed
 * by settings_dlg::Page, read and write that copy through SettingsPage::Settings. A page stores
 * only when it is left or when OK or Replace All is pressed, and a refused store keeps it current.
 * ApplySettings copies m_Settings into the application's settings and saves them. Factory Setting
 * and Import replace only the copy and refill every page.
 */
#include "dialogs/settings_dlg.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "dialogs/dialog_checks.h"
#include "dialogs/settings_colors_fonts_pages.h"
#include "dialogs/settings_general_page.h"
#include "dialogs/settings_labels_updates_pages.h"
#include "dialogs/settings_waveforms_page.h"
#include "document/app_services.h"
#include "document/design_file.h"
#include "document/design_file_io.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "settings/config_file.h"
#include "settings/settings_persist.h"

namespace {

const DialogTemplate& SettingsTemplate() {
    using namespace settings_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 384;
        d.title = "Settings";
        d.controls = {
            {kTab, ControlKind::kDropList, "Tab1"},
            {kImport, ControlKind::kButton, "Import ..."},
            {kExport, ControlKind::kButton, "Export ..."},
            {kFactory, ControlKind::kButton, "Factory Setting"},
            {kReplaceAll, ControlKind::kButton, "Replace All"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        // The window puts the pages above this row of buttons.
        d.sections = {{"", 0, {{kImport, kExport, kFactory, kReplaceAll}}}};
        return d;
    }();
    return t;
}

// The tab captions are in settings_dlg::Page order: caption i names m_pages[i], so the two must
// change together.
const char* const kPageCaptions[settings_dlg::kPageCount] = {"General", "Colors", "Fonts",
                                                             "Waveforms", "Labels Defaults", "Updates"};

void ShowFileError(const std::string& text) { ShowMessage(text, kErrorFoundCaption, kMsgOk | kMsgIconError); }

// Appends '/' unless the folder already ends with one, and an empty folder stays empty; for
// example "/data/designs" becomes "/data/designs/".
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace

// The default modal run is the dialog's own DoModal, and a host may override it.
int SettingsDialogHost::RunModal(CSettingsDlg& dialog) { return dialog.DoModal(); }

SettingsPage::SettingsPage(const DialogTemplate& pageTemplate, CSettingsDlg& owner)
    : Dialog(pageTemplate), m_owner(owner) {}

SettingsRecord& SettingsPage::Settings() { return m_owner.m_Settings; }

// Each page fills itself from the copy once its base initialisation is done, and ReloadPages
// refills it later without reopening it.
void SettingsPage::OnInitDialog() {
    Dialog::OnInitDialog();
    FillFromRecord();
}

void SettingsPage::OnCancel() { m_owner.Cancel(); }

// The pages keep a reference to this dialog and are owned by its m_pages. They are built in Page
// enum order, so Page(i) matches tab caption i.
CSettingsDlg::CSettingsDlg(SettingsDialogHost* host) : Dialog(SettingsTemplate()), m_host(host) {
    using namespace settings_dlg;
    m_pages[kGeneral] = std::make_unique<CGeneralPage>(*this);
    m_pages[kColors] = std::make_unique<CColorsPage>(*this);
    m_pages[kFonts] = std::make_unique<CFontsPage>(*this);
    m_pages[kWaveforms] = std::make_unique<CWaveformsPage>(*this);
    m_pages[kLabelsDefaults] = std::make_unique<CLabelsDefaultsPage>(*this);
    m_pages[kUpdates] = std::make_unique<CUpdatesPage>(*this);
    Route(kReplaceAll, Notification::kClicked, [this] { OnReplaceAll(); });
    Route(kImport, Notification::kClicked, [this] { OnImportConfig(); });
    Route(kExport, Notification::kClicked, [this] { OnExportConfig(); });
    Route(kFactory, Notification::kClicked, [this] { OnFactorySetting(); });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(kHelpTopic); });
}

CSettingsDlg::~CSettingsDlg() = default;

void CSettingsDlg::OnInitDialog() {
    using namespace settings_dlg;
    Dialog::OnInitDialog();
    SetItems(kTab, std::vector<std::string>(std::begin(kPageCaptions), std::end(kPageCaptions)));
    for (auto& page : m_pages) page->Open();
    // The dialog opens on the page last accepted.
    const int tab = m_Settings.PropertiesTab;
    // A stored tab outside 0 to 5, for example 7 or -1, opens the General page instead.
    SetSelection(kTab, tab >= 0 && tab < kPageCount ? tab : 0);
}

// Moves the selection without storing anything and ignores out-of-range indexes. Anything leaving
// a page must call OnTabChanging first, as SelectPage does.
void CSettingsDlg::OnTabChanged(int index) {
    if (index >= 0 && index < settings_dlg::kPageCount) SetSelection(settings_dlg::kTab, index);
}

bool CSettingsDlg::SelectPage(int index) {
    if (!OnTabChanging()) return false;
    OnTabChanged(index);
    return true;
}

// The page to store is whichever one the tab shows. On success its index is kept in the copy as
// PropertiesTab. A page whose checks fail returns false and changes nothing, so OK and Replace All
// stop there.
bool CSettingsDlg::StoreCurrentPage() {
    const int index = CurrentPage();
    if (index < 0 || index >= settings_dlg::kPageCount) return false;
    if (!Page(index).StoreToRecord()) return false;
    m_Settings.PropertiesTab = index;
    return true;
}

void CSettingsDlg::OnOK() {
    // Only the current page is stored here. Any other page was stored when it was left, because
    // leaving requires its store to succeed, and a page never changed still holds the copy's own
    // values.
    if (StoreCurrentPage()) EndDialog(kIdOk);
}

void CSettingsDlg::ApplySettings() {
    // App().Settings() is overwritten before SaveSettings runs, so the save writes the new values,
    // PropertiesTab included.
    App().Settings() = m_Settings;
    // The design folder becomes the folder the file dialogs start in.
    if (!m_Settings.DesignPath.empty() && m_Settings.DesignPath.front() == '/')
        App().RememberFolder(WithSlash(m_Settings.DesignPath));
    SaveSettings(App().Settings());
    // Both host calls are skipped when the dialog was built without a host, since the
    // constructor's default is null.
    if (m_host) m_host->ApplyNumberFormatToAllDiagrams(NumberFormat{m_Settings.NumberOfDecimals});
    if (m_host) m_host->ShowToolPalette(m_Settings.ShowPalette != 0);
}

// Refilling bypasses OnTabChanging, so edits not yet stored on the current page are dropped rather
// than checked.
void CSettingsDlg::ReloadPages() {
    for (auto& page : m_pages) page->FillFromRecord();
    SetSelection(settings_dlg::kTab, settings_dlg::kGeneral);
}

// Works like OK but the dialog stays open: the current page is stored, the copy is applied and
// saved, and every open diagram is asked to take the new defaults.
void CSettingsDlg::OnReplaceAll() {
    if (!StoreCurrentPage()) return;
    ApplySettings();
    if (m_host) m_host->ApplySettingsToAllDiagrams();
}

void CSettingsDlg::OnFactorySetting() {
    if (ShowMessage("This will Restore the Factory Settings\nDo you want to Continue ?", "Warning",
                    kMsgYesNo | kMsgIconQuestion) != kAnswerYes)
        return;
    // Only the copy is reset, and the application keeps its settings until OK or Replace All
    // applies it.
    SetDefaultSettings(m_Settings);
    ReloadPages();
}

void CSettingsDlg::OnImportConfig() {
    std::string path;
    // A cancelled file dialog ends the command with nothing read. Export makes the same call with
    // false in place of true.
    if (!App().AskFileName(true, App().GetLastFolder(), "Config File", "vlq", path)) return;
    ImportConfig(path);
}

void CSettingsDlg::OnExportConfig() {
    std::string path;
    if (!App().AskFileName(false, App().GetLastFolder(), "Config File", "vlq", path)) return;
    ExportConfig(path);
}

void CSettingsDlg::ImportConfig(const std::string& path) {
    const std::string problem = ReadConfigInto(path);
    if (!problem.empty()) ShowFileError(problem);
    // The pages are refilled even after a failed read. The copy is then untouched, so they show
    // its values again, dropping unstored edits on the current page.
    ReloadPages();
}

std::string CSettingsDlg::ReadConfigInto(const std::string& path) {
    const std::string notValid = StringPrintf("Error reading file '%s' \nNot a Velmora valid file", path.c_str());
    std::error_code ec;
    // A size that cannot be read is not an error here. ReadFileBytes then decides, and it too is
    // given the size limit.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxConfigFileSize) return notValid;
    try {
        std::vector<std::uint8_t> bytes;
        if (!ReadFileBytes(path, bytes, nullptr, static_cast<long long>(kMaxConfigFileSize))) return "Cannot Open File";
        // The copy changes only when the whole file is sound.
        const ConfigReadResult r = ReadConfigFile(bytes, m_Settings);
        // Each status maps to its message, and only Ok gives the empty string that ImportConfig
        // treats as success.
        switch (r.status) {
            case ConfigReadStatus::Ok: return {};
            case ConfigReadStatus::NotConfigFile: return notValid;
            case ConfigReadStatus::ShortRead: return StringPrintf("Error reading file '%s'", path.c_str());
            case ConfigReadStatus::OutOfRange:
                return StringPrintf("Error reading file '%s' \nThe value of '%s' is out of range", path.c_str(),
                                    r.field.c_str());
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading the file gives a message instead of ending the
        // dialog.
        return kNoMoreMemoryText;
    }
    return {};
}

void CSettingsDlg::ExportConfig(const std::string& path) {
    // Nothing is written that Import would refuse.
    const std::string problem = ConfigRangeProblem(m_Settings);
    if (!problem.empty()) {
        ShowFileError(StringPrintf("Cannot export the settings: the value of '%s' is out of range", problem.c_str()));
        return;
    }
    // Written beside the old file and renamed over it, so a failed write leaves it whole.
    if (!SaveBytesAtomically(path, WriteConfigFile(m_Settings))) ShowFileError("Cannot Open File");
}

bool RunSettingsDialog(SettingsDialogHost& host) {
    CSettingsDlg dlg(&host);
    dlg.m_Settings = App().Settings();
    // The old backup flag is taken before ApplySettings overwrites App().Settings(), then handed
    // to SetAutoBackupTimer.
    const bool oldBackup = App().Settings().DoAutoBackup != 0;
    const int result = host.RunModal(dlg);
    if (result == kIdOk) {
        dlg.ApplySettings();
        host.SetAutoBackupTimer(oldBackup);
    }
    // Only now: a layout worked out before the settings changed would be kept by the views.
    host.RefreshDiagramViews();
    return result == kIdOk;
}
