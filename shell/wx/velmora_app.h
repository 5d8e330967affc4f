#pragma once
// The application object: start-up in its fixed order, the documents and their frames, File
// New/Open/Save/Save As/Close, the recent files, the hand-over from a second start, and the
// shutdown.
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloopsrc.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "shell/instance_channel.h"
#include "shell/shell_services.h"
#include "shell/startup.h"

class CMainFrame;
class CChildFrame;
class CTimingDoc;
class CVarDoc;
class Document;
class wxSingleInstanceChecker;
class ModalWindows;
class ShutdownRequests;

// The window-bound part of the application services.
class WxShellServices : public ShellServices {
public:
    bool HasMainWindow() const override;
    void UpdateMainTitle() override;
    void SetAutoBackupTimer(bool keepMarks) override;
    void AddToRecentFileList(const std::string& path) override;
    void SetMenuItemCheck(int commandId, bool checked) override;
    void SetToolBarButtonImage(int commandId, int bitmapId) override;
    void ShowLogOutput(const ListHeader* lines) override;
    void SetStatusText(const std::string& text) override;
    void ShowStatusNotice(const std::string& text) override;
    void EndStatusNotice(const std::string& text) override;
    void ShowHoverText(const std::string& text) override;
    int ShowHelpTopic(int topic) override;
    int ShowPopupHelp(int topic, int x, int y) override;
    bool AskFileName(bool open, const std::string& initialFolder, const std::string& description,
                     const std::string& extension, std::string& path) override;
    bool AskFolder(std::string& path, const std::string& title) override;
    CVarDoc* ShowParametersDocument(CTimingDoc& diagram, CVarDoc* open) override;
    void CloseParametersDocument(CVarDoc* parameters) override;
};

class CTimingApp : public wxApp {
public:
    CTimingApp();
    ~CTimingApp() override;
    // The toolkit's start, without OpenGL (platform/wx/toolkit_without_gl.h).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // No wx command-line parsing: the program reads its own arguments.
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

    WxShellServices& Services() { return m_services; }
    CMainFrame* MainFrame() const { return m_mainFrame; }
    bool PlacementSaveOff() const;

    // ---- documents ----
    std::vector<Document*> Documents() const;
    // A new empty document of the template whose document name is given ("Untitled ").
    Document* NewDocumentOfType(const std::string& documentName);
    // The parameters spreadsheet of a diagram brought to the top, or opened beside it.
    CVarDoc* ShowParametersDocument(CTimingDoc& diagram, CVarDoc* open);
    // Brings the frame of a document to the top.
    void ActivateDocument(const Document* doc);
    // Opens (or brings forward) the document of a file; none when it could not be opened.
    Document* OpenDocumentFile(const std::string& path);
    void OpenRecentFile(int index);
    void OnFileNew();
    void OnFileOpen();
    // File/Import: asks for a TDML file and reads it into a new untitled diagram.
    void OnFileImport();
    // The welcome picture with the version: for three seconds at start-up (the start goes on
    // meanwhile; the window destroys itself), and as the About box.
    wxWindow* ShowSplash();
    void OnAppAbout();
    // Closes the document (a diagram asks about its changes first); false when cancelled.
    bool CloseDocument(Document& doc);
    bool CloseAllDocuments();
    void UpdateMainTitle();
    void BackupDiagram(CTimingDoc& doc);
    void PollHandOver();
    // Hand-overs are taken when the socket has one waiting: nothing runs while none comes.
    void WatchHandOvers(bool watch);

private:
    struct OpenDocument {
        std::unique_ptr<Document> doc;
        CChildFrame* frame = nullptr;
        std::string documentName;
    };
    CChildFrame* CreateFrameFor(OpenDocument& entry);
    // A new document of that kind, "Untitled N" unless it has a title, in a window of its own.
    Document* ShowNewDocument(std::unique_ptr<Document> doc, const std::string& documentName);
    void DestroyDocument(Document& doc);
    void ExitInstance();
    std::string StartFolder() const { return m_startFolder; }

    WxShellServices m_services;
    CMainFrame* m_mainFrame = nullptr;
    std::vector<OpenDocument> m_docs;
    int m_untitledCount = 0;
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    InstanceServer m_server;
    std::unique_ptr<wxEventLoopSourceHandler> m_handOverHandler;
    std::unique_ptr<wxEventLoopSource> m_handOverSource;
    wxTimer m_handOverRetry{this};  // while a hand-over waits to be opened
    StartupPlan m_plan;
    std::string m_startFolder;
    bool m_quitAtOnce = false;  // a start that only handed over its file or set the program up
    bool m_running = false;     // start-up is over; the event loop runs
    std::unique_ptr<ModalWindows> m_modals;
    std::unique_ptr<ShutdownRequests> m_shutdown;
    std::vector<std::string> m_handedOver;  // names handed over, waiting to be opened
    wxWeakRef<wxWindow> m_splash;           // the start-up splash while it shows
};

wxDECLARE_APP(CTimingApp);
