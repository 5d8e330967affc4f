// The program's entry and its application object.
#include "shell/wx/velmora_app.h"

#include <ctime>
#include <unistd.h>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/snglinst.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "document/design_files.h"
#include "document/diagram_views.h"
#include "document/model/list.h"
#include "document/modified_state.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/wx/command_ids.h"
#include "platform/wx/toolkit_without_gl.h"
#include "platform/wx/wx_message_service.h"
#include "shell/desktop_registration.h"
#include "shell/file_size_signal.h"
#include "shell/folder_picker.h"
#include "shell/instance_place.h"
#include "shell/log_document.h"
#include "settings/settings_persist.h"
#include "settings/settings_store.h"
#include "shell/wx/about_dialog.h"
#include "shell/wx/busy_window.h"
#include "shell/wx/child_frame.h"
#include "shell/wx/help_window.h"
#include "shell/wx/log_view.h"
#include "shell/wx/main_frame.h"
#include "shell/wx/measure_commands.h"
#include "shell/wx/modal_windows.h"
#include "shell/wx/program_icon.h"
#include "shell/wx/shutdown_requests.h"
#include "shell/wx/splash_window.h"
#include "shell/wx/tool_pictures.h"
#include "shell/wx/view_dialogs.h"
#include "shell/wx/window_report.h"
#include "platform/wx/doc_view_wx.h"
#include "platform/wx/quiet_raise.h"
#include "view/interaction/open_properties.h"
#include "view/wx/context_popup.h"
#include "view/wx/timing_view_window.h"
#include "dialogs/property_dialogs.h"
#include "dialogs/param_sheet.h"
#include "dialogs/wx/dialog_window.h"
#include "dialogs/wx/param_properties_window.h"
#include "dialogs/wx/param_sheet_window.h"
#include "shell/menu_model.h"

wxIMPLEMENT_APP(CTimingApp);

namespace {

constexpr const char* kDiagramName = "Untitled ";
constexpr const char* kLogName = "Log Output ";
constexpr const char* kParametersName = "Edit Parameters ";

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return wxString::FromUTF8(text.substr(text.size() - suffix.size())).CmpNoCase(wxString::FromUTF8(suffix)) == 0;
}

std::string ExecutablePath() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

// ---- window-bound services -------------------------------------------------------------------

bool WxShellServices::HasMainWindow() const { return wxGetApp().MainFrame() != nullptr; }

void WxShellServices::UpdateMainTitle() { wxGetApp().UpdateMainTitle(); }

void WxShellServices::SetAutoBackupTimer(bool keepMarks) {
    if (CMainFrame* frame = wxGetApp().MainFrame()) frame->SetAutoBackupTimer(keepMarks);
}

void WxShellServices::AddToRecentFileList(const std::string& path) {
    ShellServices::AddToRecentFileList(path);
    if (CMainFrame* frame = wxGetApp().MainFrame()) frame->RefreshRecentFiles();
}

void WxShellServices::SetMenuItemCheck(int commandId, bool checked) {
    CMainFrame* frame = wxGetApp().MainFrame();
    if (!frame || !frame->GetMenuBar()) return;
    wxMenuItem* item = frame->GetMenuBar()->FindItem(WxCommandId(commandId));
    if (item && item->IsCheckable()) item->Check(checked);
}

void WxShellServices::ShowLogOutput(const ListHeader* lines) {
    std::vector<std::string> texts;
    for (const char* line : SItems<const char>(lines)) texts.push_back(line ? line : "");
    CLogOutputDlg dlg(wxGetApp().MainFrame());
    dlg.m_pMessages = lines ? &texts : nullptr;
    dlg.DoModal();
}

void WxShellServices::SetStatusText(const std::string& text) {
    if (CMainFrame* frame = wxGetApp().MainFrame()) frame->SetStatusText(text);
}

void WxShellServices::ShowStatusNotice(const std::string& text) {
    if (CMainFrame* frame = wxGetApp().MainFrame()) frame->ShowStatusNotice(text);
}

void WxShellServices::EndStatusNotice(const std::string& text) {
    if (CMainFrame* frame = wxGetApp().MainFrame()) frame->EndStatusNotice(text);
}

void WxShellServices::ShowHoverText(const std::string& text) {
    if (CMainFrame* frame = wxGetApp().MainFrame()) frame->ShowHoverText(text);
}

CVarDoc* WxShellServices::ShowParametersDocument(CTimingDoc& diagram, CVarDoc* open) {
    return wxGetApp().ShowParametersDocument(diagram, open);
}

void WxShellServices::CloseParametersDocument(CVarDoc* parameters) {
    if (parameters) parameters->OnCloseDocument();
}

int WxShellServices::ShowHelpTopic(int topic) { return ::ShowHelpTopic(wxGetApp().MainFrame(), topic); }

int WxShellServices::ShowPopupHelp(int topic, int x, int y) {
    return ::ShowPopupHelp(wxGetApp().MainFrame(), topic, wxPoint(x, y));
}

void WxShellServices::SetToolBarButtonImage(int commandId, int bitmapId) {
    if (CMainFrame* frame = wxGetApp().MainFrame()) frame->SetToolBarButtonImage(commandId, bitmapId);
}

bool WxShellServices::AskFileName(bool open, const std::string& initialFolder, const std::string& description,
                                  const std::string& extension, std::string& path) {
    // Patterns are case-sensitive here: offer both spellings of the extension.
    const wxString ext = wxString::FromUTF8(extension);
    const wxString filter = wxString::Format("%s (*.%s)|*.%s;*.%s|All Files (*.*)|*", wxString::FromUTF8(description),
                                             ext, ext.Lower(), ext.Upper());
    // Callers hand GetLastFolder: open where the chooser can (see GetChooserFolder).
    const std::string folder = initialFolder == GetLastFolder() ? GetChooserFolder() : initialFolder;
    wxFileDialog dlg(wxGetApp().MainFrame(), open ? "Open" : "Save As", wxString::FromUTF8(folder),
                     wxString::FromUTF8(FileNameOf(path)), filter,
                     open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    if (dlg.ShowModal() != wxID_OK) return false;
    path = dlg.GetPath().utf8_string();
    if (!open && !extension.empty() && wxFileName(dlg.GetPath()).GetExt().empty()) path += "." + extension;
    RememberFolder(path);
    return true;
}

bool WxShellServices::AskFolder(std::string& path, const std::string& title) {
    // A relative design folder starts below the user's design base, as the file dialogs do; a
    // folder not made yet starts the chooser in its nearest parent that exists.
    std::string start = !path.empty() && path.front() == '/' ? path : DesignBaseFolder() + path;
    while (start.size() > 1 && !wxDirExists(wxString::FromUTF8(start))) start = wxPathOnly(wxString::FromUTF8(start)).utf8_string();
    wxDirDialog dlg(wxGetApp().MainFrame(), wxString::FromUTF8(title.empty() ? "Select Folder" : title),
                    wxString::FromUTF8(start));
    // The chooser completes and creates folders itself; what it hands back is checked as typed.
    while (dlg.ShowModal() == wxID_OK) {
        if (std::optional<std::string> chosen = OpenTypedFolder(dlg.GetPath().utf8_string(), start)) {
            path = *chosen;
            return true;
        }
    }
    return false;
}

// ---- start-up ----------------------------------------------------------------------------------

CTimingApp::CTimingApp() = default;
CTimingApp::~CTimingApp() = default;

bool CTimingApp::Initialize(int& argc, wxChar** argv) {
    const ToolkitWithoutGl withoutGl;
    return wxApp::Initialize(argc, argv);
}

bool CTimingApp::PlacementSaveOff() const { return !m_mainFrame || m_mainFrame->m_placementSaveOff; }

bool CTimingApp::OnInit() {
    // Before anything is written: a write past the file-size limit fails, it does not end us.
    CatchFileSizeSignal();
    // Watched before any window can open: a request to end cancels what is open, and closes
    // once start-up is over.
    m_modals = std::make_unique<ModalWindows>();
    m_modals->SetOnOpen([this](wxDialog* dialog) {
        // A question of the start stands over the main window, not behind the welcome picture.
        if (m_splash && m_splash.get() != dialog && !m_splash->IsBeingDeleted()) m_splash->Destroy();
    });
    m_shutdown = std::make_unique<ShutdownRequests>(
        *m_modals, ShutdownRequests::Hooks{[this] { return m_mainFrame && m_mainFrame->IsClosing(); },
                                           [this] {
                                               if (m_mainFrame) m_mainFrame->Close(false);
                                           }});
    m_shutdown->Install();
    InstallWindowReport();
    // What the application object's construction does: program folder, settings (each new
    // diagram takes its number format from them).
    m_startFolder = wxGetCwd().utf8_string();
    SetAppServices(&m_services);
    m_services.SetProgramFolder(ShellServices::FindProgramFolder(ExecutablePath(), m_startFolder));
    SetDefaultSettings(m_services.Settings());
    LoadSettings(m_services.Settings());
    InstallWxMessageService();
    wxInitAllImageHandlers();
#ifdef VELMORA_SOURCE_RESOURCES
    const std::string pictures = m_services.GetProgramFolder() + "pictures";
    SetPictureFolder(wxDirExists(wxString::FromUTF8(pictures)) ? wxString::FromUTF8(pictures)
                                                                : wxString(VELMORA_SOURCE_RESOURCES "/pictures"));
#else
    SetPictureFolder(wxString::FromUTF8(m_services.GetProgramFolder() + "pictures"));
#endif

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
    const CommandLine commandLine = ParseCommandLine(args);

    // One running instance per user and display: the checker's lock decides, the socket carries
    // the name. Without a private place for them this start neither hands over nor listens.
    const InstancePlace instancePlace = DefaultInstancePlace();
    if (!instancePlace.refusal.empty()) std::fprintf(stderr, "Velmora: %s\n", instancePlace.refusal.c_str());
    bool otherRunning = false;
    if (instancePlace.Usable()) {
        m_checker = std::make_unique<wxSingleInstanceChecker>();
        m_checker->Create(wxString::FromUTF8(instancePlace.lockName), wxString::FromUTF8(instancePlace.folder));
        otherRunning = m_checker->IsAnotherRunning();
    }
    m_plan = PlanStartup(commandLine, otherRunning);

    if (m_plan.refuseEmbedding) {
        std::fprintf(stderr, "Velmora: serving an embedding is not supported on this platform.\n");
        return false;
    }
    std::unique_ptr<BusyWindow> busy;
    if (m_plan.showBusyWindow && !otherRunning) busy = std::make_unique<BusyWindow>(nullptr, "Initialization of Velmora ...");

    m_services.ResetRecentFiles(ReadMaxMru());
    m_services.RecentFiles().ReadList();
    RegisterLogView();
    InstallViewDialogs();
    RegisterParameterSheetWindow();
    InstallParamPropertiesWindow();
    view::SetReferenceTimeAsker([] {
        if (CMainFrame* frame = wxGetApp().MainFrame()) RunAskReferenceTime(frame);
    });
    RegisterViewWindowFactory(kDiagramName, [](wxWindow* parent, Document& doc) -> wxWindow* {
        auto* diagram = dynamic_cast<CTimingDoc*>(&doc);
        return diagram ? new view::TimingViewWindow(parent, *diagram) : nullptr;
    });

    m_mainFrame = new CMainFrame();
    SetTopWindow(m_mainFrame);
    // Property dialogs are shown over the main window; the document runs them through the runner
    // (Edit/Properties and the double click are the view's).
    static WxDialogHost dialogHost;
    view::SetMenuPictureSource([](int command) { return ToolBundle(command, wxSize(16, 16)); });
    static HostDialogRunner dialogRunner;

    if (m_plan.writeUpdateTimestamp)
        WriteSettingUInt("Last Check Updates Timestamp", kSectionGlobal, static_cast<std::uint32_t>(std::time(nullptr)));
    if (m_plan.registerDesktopEntry) RegisterDesktopEntry(ExecutablePath(), UserDataHome(), ThemeIconFiles());

    const std::string fileName =
        ResolveCommandLinePath(commandLine.fileName, m_startFolder, m_services.GetLastFolder());
    m_mainFrame->m_placementSaveOff = !m_plan.savePlacementOnExit;
    m_services.m_bOtherInstance = m_plan.handOver;

    bool handOverFailed = false;
    if (m_plan.handOver) {
        if (SendToRunningInstance(instancePlace.socketPath, fileName)) {
            m_mainFrame->Destroy();
            m_mainFrame = nullptr;
            m_quitAtOnce = true;
            return true;
        }
        // The file must not be lost: this start opens it itself, beside the silent instance,
        // whose lock and socket it leaves alone.
        std::fprintf(stderr, "Velmora: the running instance did not answer; the file opens here.\n");
        handOverFailed = true;
        m_plan = PlanStartup(commandLine, false);
        m_mainFrame->m_placementSaveOff = !m_plan.savePlacementOnExit;
        m_services.m_bOtherInstance = false;
    }
    // Listen at once, so that a start that comes while this one is still starting finds us.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PollHandOver(); }, m_handOverRetry.GetId());
    if (!handOverFailed && instancePlace.Usable() && m_server.Listen(instancePlace.socketPath)) WatchHandOvers(true);
    UpdateMainTitle();

    if (m_plan.writeMaximizedYes) {
        WriteSettingBool("Maximized", "", true);
        m_mainFrame->m_keepMaximized = true;
        m_mainFrame->SavePlacement();
        m_mainFrame->Destroy();
        m_mainFrame = nullptr;
        m_quitAtOnce = true;
        return true;
    }

    // The splash shows over the window for its time; the file does not wait for it.
    m_splash = m_plan.showSplash ? ShowSplash() : nullptr;
    // The temporary design file of cut and paste from an earlier run.
    ::unlink(m_services.MakeProgramPath("tmp_$00$.vld").c_str());
    // The main window shows before the file opens: a question the file asks (read only? a
    // refused file) stands over it, and a refused file leaves it open with no diagram. The
    // busy window goes first, or it would stand over such a question. Shown after the splash,
    // the window takes the keyboard.
    std::string maximized;
    const bool maximize = !ReadSetting("Maximized", "", maximized, 80) || wxString::FromUTF8(maximized).CmpNoCase("yes") == 0;
    busy.reset();
    if (maximize) m_mainFrame->Maximize(true);
    m_mainFrame->Show(true);
    m_mainFrame->Raise();
    // A settings file left unread is told once, over the window.
    if (const std::string notice = UnreadSettingsFileNotice(); !notice.empty())
        ShowMessage(notice, "Warning", kMsgOk | kMsgIconWarning);
    if (m_plan.openFile) OpenDocumentFile(fileName);
    // Over the window once it is up: shown before it, the splash would end up beneath it; a
    // floating palette comes forward with the window.
    // Neither takes the keyboard from the main window.
    CallAfter([this] {
        if (m_mainFrame) m_mainFrame->BringPaletteForward();
        if (auto* splash = wxDynamicCast(m_splash.get(), wxTopLevelWindow)) RaiseWithoutFocus(*splash);
    });
    // Once the window is up: the automatic update check by its period.
    CallAfter([this] {
        if (m_mainFrame) m_mainFrame->AutoCheckForUpdates();
    });
    return true;
}

int CTimingApp::OnRun() {
    if (m_quitAtOnce) return 0;
    m_running = true;
    m_shutdown->SetRunning();
    return wxApp::OnRun();
}

int CTimingApp::OnExit() {
    ExitInstance();
    return wxApp::OnExit();
}

void CTimingApp::ExitInstance() {
    static bool done = false;
    if (done) return;
    done = true;
    WatchHandOvers(false);
    m_server.Close();
    if (!m_services.m_bOtherInstance && !m_plan.refuseEmbedding) {
        SaveSettings(m_services.Settings());
        m_services.RecentFiles().WriteList();
    }
    m_services.LockedFiles().ReleaseAll();
    m_docs.clear();
    m_shutdown.reset();
    m_modals.reset();
    SetAppServices(nullptr);
}

namespace {

// Wakes the program when a second start knocks at the hand-over socket.
class HandOverHandler : public wxEventLoopSourceHandler {
public:
    void OnReadWaiting() override { wxGetApp().PollHandOver(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
};

}  // namespace

void CTimingApp::WatchHandOvers(bool watch) {
    m_handOverSource.reset();
    if (!watch || !m_server.IsListening()) return;
    if (!m_handOverHandler) m_handOverHandler = std::make_unique<HandOverHandler>();
    m_handOverSource.reset(
        wxEventLoopBase::AddSourceForFD(m_server.Descriptor(), m_handOverHandler.get(), wxEVENT_SOURCE_INPUT));
}

void CTimingApp::PollHandOver() {
    // Taken at once, so that the second start can end; opened once start-up is over and no
    // window asks a question (an open may ask one itself: those that come meanwhile wait, and
    // are looked at again shortly, the only time anything runs for them without a new one).
    for (std::string& name : m_server.Poll()) m_handedOver.push_back(std::move(name));
    if (m_handedOver.empty()) return;
    if (!m_running || !m_mainFrame || m_mainFrame->IsClosing() || (m_shutdown && m_shutdown->Pending()) ||
        (m_modals && m_modals->AnyOpen())) {
        m_handOverRetry.StartOnce(250);
        return;
    }
    const std::vector<std::string> names = std::move(m_handedOver);
    m_handedOver.clear();
    // A window of another process cannot force itself to the front here; ask for attention.
    if (m_mainFrame->IsIconized()) m_mainFrame->Iconize(false);
    m_mainFrame->Raise();
    m_mainFrame->RequestUserAttention();
    for (const std::string& name : names)
        if (!name.empty()) OpenDocumentFile(name);
}

// ---- documents ---------------------------------------------------------------------------------

std::vector<Document*> CTimingApp::Documents() const {
    std::vector<Document*> docs;
    for (const auto& entry : m_docs) docs.push_back(entry.doc.get());
    return docs;
}

CChildFrame* CTimingApp::CreateFrameFor(OpenDocument& entry) {
    const MenuKind menu = entry.documentName == kLogName ? MenuKind::Log
                          : entry.documentName == kParametersName ? MenuKind::Parameters
                                                                 : MenuKind::Diagram;
    entry.frame = new CChildFrame(m_mainFrame, *entry.doc, entry.documentName, menu);
    entry.doc->SetCloseHandler([this](Document& closed) { DestroyDocument(closed); });
    entry.frame->SetDropTarget(MakeFileDropTarget());
    entry.frame->Show(true);
    entry.frame->Activate();
    // The keyboard goes to the new document's view at once, not after a click in it; queued,
    // so that it comes after the showing of the tab and of the main window.
    wxWeakRef<CChildFrame> shown(entry.frame);
    m_mainFrame->CallAfter([shown] {
        if (shown && !shown->IsBeingDeleted())
            if (wxWindow* pane = shown->GetActivePane()) pane->SetFocus();
    });
    m_mainFrame->RefreshWindowMenu();
    UpdateMainTitle();
    return entry.frame;
}

Document* CTimingApp::NewDocumentOfType(const std::string& documentName) {
    std::unique_ptr<Document> doc;
    if (documentName == kDiagramName) doc = std::make_unique<CTimingDoc>();
    else if (documentName == kLogName) doc = std::make_unique<CLogDoc>();
    if (!doc || !m_mainFrame) return nullptr;
    if (!doc->OnNewDocument()) return nullptr;
    return ShowNewDocument(std::move(doc), documentName);
}

Document* CTimingApp::ShowNewDocument(std::unique_ptr<Document> doc, const std::string& documentName) {
    if (documentName == kDiagramName || doc->GetTitle().empty())
        doc->SetTitle(documentName + std::to_string(++m_untitledCount));
    m_docs.push_back({std::move(doc), nullptr, documentName});
    CreateFrameFor(m_docs.back());
    return m_docs.back().doc.get();
}

CVarDoc* CTimingApp::ShowParametersDocument(CTimingDoc& diagram, CVarDoc* open) {
    if (open) {
        ActivateDocument(open);
        return open;
    }
    if (!m_mainFrame) return nullptr;
    auto sheet = std::make_unique<CVarDoc>(diagram);
    sheet->OnNewDocument();
    sheet->SetShowDiagram([this, &diagram] { ActivateDocument(&diagram); });
    CVarDoc* made = sheet.get();
    m_docs.push_back({std::move(sheet), nullptr, kParametersName});
    CreateFrameFor(m_docs.back());
    if (CVarView* grid = made->Sheet()) {
        // The table prints through the diagram's first view, as the diagram's own File/Print would.
        grid->SetPrintParametersHandler([&diagram] {
            if (auto* window = dynamic_cast<view::TimingViewWindow*>(diagram.Views().GetFirstDiagramView()))
                window->PrintParameters();
        });
    }
    return made;
}

void CTimingApp::ActivateDocument(const Document* doc) {
    for (const auto& entry : m_docs)
        if (entry.doc.get() == doc && entry.frame) entry.frame->Activate();
}

Document* CTimingApp::OpenDocumentFile(const std::string& given) {
    if (given.empty() || !m_mainFrame) return nullptr;
    std::string path = given;
    if (path[0] != '/') path = m_startFolder + "/" + path;
    path = LockedFileList::CanonicalPath(path);
    for (auto& entry : m_docs)
        if (!entry.doc->GetPathName().empty() && LockedFileList::CanonicalPath(entry.doc->GetPathName()) == path) {
            if (entry.frame) entry.frame->Activate();
            return entry.doc.get();
        }
    if (!wxFileName::FileExists(wxString::FromUTF8(path))) {
        ShowMessage("Cannot open file " + path + ".\nThe file does not exist.", "Velmora", kMsgOk | kMsgIconError);
        return nullptr;
    }
    if (!m_services.LockFileOnOpen(path)) return nullptr;

    const bool isLog = EndsWithIgnoringCase(path, ".log");
    std::unique_ptr<Document> doc;
    std::string error;
    bool loaded = false;
    if (isLog) {
        auto log = std::make_unique<CLogDoc>();
        log->OnNewDocument();
        loaded = log->ReadLogFile(path);
        if (!loaded) error = "The file cannot be read.";
        doc = std::move(log);
    } else {
        // The diagram reads its design file and reports a failure itself.
        auto diagram = std::make_unique<CTimingDoc>();
        diagram->OnNewDocument();
        loaded = diagram->Files().OnOpenDocument(path);
        doc = std::move(diagram);
    }
    if (!loaded) {
        m_services.ReleaseFileLock(path);
        if (isLog) ShowMessage("Cannot open file " + path + ".\n" + error, "Velmora", kMsgOk | kMsgIconError);
        return nullptr;
    }
    if (isLog) {
        doc->SetPathName(path);
        doc->SetTitle(FileNameOf(path));
        doc->SetModifiedFlag(false);
    } else {
        m_services.AddToRecentFileList(path);
    }
    m_docs.push_back({std::move(doc), nullptr, isLog ? kLogName : kDiagramName});
    CreateFrameFor(m_docs.back());
    return m_docs.back().doc.get();
}

void CTimingApp::OpenRecentFile(int index) {
    RecentFileList& recent = m_services.RecentFiles();
    const std::string path = recent[index];
    if (path.empty()) return;
    if (OpenDocumentFile(path)) {
        m_services.RememberFolder(path);
    } else if (!wxFileName::FileExists(wxString::FromUTF8(path))) {
        recent.Remove(index);
        if (m_mainFrame) m_mainFrame->RefreshRecentFiles();
    }
}

void CTimingApp::OnFileNew() { NewDocumentOfType(kDiagramName); }

void CTimingApp::OnFileOpen() {
    std::string path;
    wxFileDialog dlg(m_mainFrame, "Open", wxString::FromUTF8(m_services.GetChooserFolder()), wxEmptyString,
                     "Design File (*.vld)|*.vld;*.VLD|All Files (*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return;
    path = dlg.GetPath().utf8_string();
    m_services.RememberFolder(path);
    OpenDocumentFile(path);
}

void CTimingApp::OnFileImport() {
    std::string path;
    if (!m_services.AskFileName(true, m_services.GetLastFolder(), "Import File", "tdml", path)) return;
    if (!m_mainFrame) return;
    m_services.RememberFolder(path);
    // The file is read before the diagram gets a window: a refused one leaves nothing behind.
    auto doc = std::make_unique<CTimingDoc>();
    if (!doc->OnNewDocument() || !doc->Files().ImportTdml(path)) return;
    CTimingDoc& imported = *doc;
    ShowNewDocument(std::move(doc), kDiagramName);
    // The title it was given marks it as the new work it is.
    ModifiedOf(imported).Update();
}

wxWindow* CTimingApp::ShowSplash() {
    auto* splash = new CSplashDlg(m_mainFrame);
    splash->ShowAutoClosing();
    return splash;
}

void CTimingApp::OnAppAbout() {
    AboutDialog about(m_mainFrame);
    about.ShowModal();
    if (m_mainFrame)
        if (CChildFrame* child = m_mainFrame->GetActiveChildFrame())
            if (wxWindow* pane = child->GetActivePane()) pane->Refresh();
}

bool CTimingApp::CloseDocument(Document& doc) {
    // A diagram asks about its changes and closes itself through its close handler.
    if (auto* diagram = dynamic_cast<CTimingDoc*>(&doc)) return diagram->Files().CloseDiagram() != 0;
    if (!doc.GetPathName().empty()) m_services.ReleaseFileLock(doc.GetPathName());
    doc.OnCloseDocument();
    return true;
}

void CTimingApp::DestroyDocument(Document& doc) {
    for (auto it = m_docs.begin(); it != m_docs.end(); ++it) {
        if (it->doc.get() != &doc) continue;
        std::unique_ptr<Document> owned = std::move(it->doc);
        CChildFrame* frame = it->frame;
        m_docs.erase(it);
        // The frame's view windows go with the frame; the document goes once they are gone.
        if (frame) {
            if (m_mainFrame) frame->SavePlacementOnClose(m_mainFrame->GetChildFrameCount());
            frame->AdoptDocument(std::move(owned));
            // The close may come from the frame's own handler: it goes once that has returned
            // (with the main window, should that go first).
            wxWeakRef<CChildFrame> closing(frame);
            CallAfter([closing] {
                if (closing) closing->Destroy();
            });
        }
        break;
    }
    if (m_mainFrame) {
        m_mainFrame->RefreshWindowMenu();
        CallAfter([this] { UpdateMainTitle(); });
    }
}

bool CTimingApp::CloseAllDocuments() {
    // Logs and parameters close at once; then every diagram is asked in turn.
    for (Document* doc : Documents())
        if (!dynamic_cast<CTimingDoc*>(doc)) CloseDocument(*doc);
    for (Document* doc : Documents())
        if (!CloseDocument(*doc)) return false;
    return true;
}

void CTimingApp::UpdateMainTitle() {
    if (!m_mainFrame) return;
    wxString title = "Velmora";
    if (Document* doc = m_mainFrame->GetActiveDoc()) title += " - " + wxString::FromUTF8(doc->GetTitle());
    if (m_mainFrame->GetTitle() != title) m_mainFrame->SetTitle(title);
}

void CTimingApp::BackupDiagram(CTimingDoc& doc) { doc.Files().AutoBackup(1); }
