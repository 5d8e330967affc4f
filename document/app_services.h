#pragma once
// What the document, the view and the dialogs need of the application: the user's settings, the
// application-wide flags, and the few requests that reach the main window, the file locks and
// the file choosers. The shell installs its application object (a subclass) at start-up; with
// nothing installed a headless instance answers, so that documents work without any window.
#include <string>

#include "platform/font_colour.h"
#include "platform/print_context.h"
#include "settings/settings_record.h"

class CTimingDoc;
class CVarDoc;
struct ListHeader;

class AppServices {
public:
    AppServices() = default;
    virtual ~AppServices() = default;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The one settings record of the application.
    SettingsRecord& Settings() { return m_settings; }
    const SettingsRecord& Settings() const { return m_settings; }

    // Setting accessors of the drawing code.
    int GetDefaultWaveformHeight() const { return m_settings.Height; }
    // Hidden objects are drawn on screen only: never while printing or rendering for the clipboard.
    bool AreHiddenObjectsShown() const { return m_settings.ShowHidden != 0 && m_output.ShowsHiddenObjects(); }
    bool GetShowLockedEdge() const { return m_settings.ShowLockedEdge != 0; }
    bool GetAutoPan() const { return m_settings.Autopan != 0; }

    // What is being drawn now: the screen, or a page or picture while one is made (the printing
    // and picture code set it for the time of the job, and the views draw by it); the design
    // writer adds the clipboard options block while the output goes to the clipboard.
    const PrintContext& Output() const { return m_output; }
    void SetOutput(const PrintContext& output) { m_output = output; }
    // Started to serve an embedding (never on this platform, kept for the callers that ask).
    bool IsEmbeddingServer() const { return m_embeddingServer; }
    void SetEmbeddingServer(bool on) { m_embeddingServer = on; }
    bool IsInContainer() const { return m_inContainer; }
    void SetInContainer(bool on) { m_inContainer = on; }
    // Set by File/Close when the user cancelled; read by whoever asked the diagram to close.
    bool IsCloseCancelled() const { return m_closeCancelled; }
    void SetCloseCancelled(bool on) { m_closeCancelled = on; }

    // ---- main window ----
    virtual bool HasMainWindow() const { return false; }
    // Caption "Velmora", followed by " - " and the active document's title.
    virtual void UpdateMainTitle() {}
    virtual void SetToolBarButtonImage(int commandId, int bitmapId) {}
    virtual void SetMenuItemCheck(int commandId, bool checked) {}
    // Re-arms the backup timer from the settings; unless keepMarks, every diagram gets backed up.
    virtual void SetAutoBackupTimer(bool keepMarks) {}
    virtual void AddToRecentFileList(const std::string& path) {}

    // ---- design-file locks ----
    // Before a design file is written: 1 write it, 0 save under another name, -1 do nothing.
    virtual int CheckSaveAllowed(const std::string& path, bool release) { return 1; }
    virtual void ReleaseFileLock(const std::string& path) {}
    // After a design file was opened or saved: 0 when the user abandons the open, else 1.
    virtual int LockFileOnOpen(const std::string& path) { return 1; }

    // ---- folders and file choosers ----
    // Folder the file dialogs start in.
    virtual std::string GetLastFolder() { return m_lastFolder; }
    // Remembers the folder part of a chosen path.
    virtual void RememberFolder(const std::string& path);
    // A modal file dialog; true with the chosen path in path, false (path unchanged) when
    // cancelled. Headless: always cancelled.
    virtual bool AskFileName(bool open, const std::string& initialFolder, const std::string& description,
                             const std::string& extension, std::string& path) {
        return false;
    }
    // The folder picker, started in path; true with the chosen folder (ending with "/") in path,
    // false (path unchanged) when cancelled. Headless: always cancelled.
    virtual bool AskFolder(std::string& path, const std::string& title) { return false; }
    // ---- windows the document opens ----
    // The Log Output dialog with the lines of an import or export, run modally. Headless: nothing.
    virtual void ShowLogOutput(const ListHeader* lines) {}
    // Closes the parameters spreadsheet of a diagram that is closing.
    virtual void CloseParametersDocument(CVarDoc* parameters) {}
    // Brings the diagram's parameters spreadsheet (open) to the top, or opens one when none is
    // open; the spreadsheet now showing it. Headless: none opens.
    virtual CVarDoc* ShowParametersDocument(CTimingDoc& diagram, CVarDoc* open) { return open; }

    // ---- main window's status bar and help (the shell answers; headless: nothing) ----
    // Shows a text in the status bar's first pane.
    virtual void SetStatusText(const std::string& text) {}
    // Shows what a command did there until the next text, or until EndStatusNotice takes the
    // same text back while it shows (the text it covered then shows again).
    virtual void ShowStatusNotice(const std::string& text) {}
    virtual void EndStatusNotice(const std::string& text) {}
    // The hint of what the pointer is over: it does not cover a notice for a while.
    virtual void ShowHoverText(const std::string& text) { SetStatusText(text); }
    // Opens a help topic by number; 0 when there is no help.
    virtual int ShowHelpTopic(int topic) { return 0; }
    // Shows a help popup text by number at a screen point; 0 when there is none.
    virtual int ShowPopupHelp(int topic, int x, int y) { return 0; }

    // A path in the program's own writable folder (per user: $XDG_DATA_HOME/Velmora/).
    virtual std::string MakeProgramPath(const std::string& fileName);

protected:
    std::string m_lastFolder;

private:
    SettingsRecord m_settings;
    PrintContext m_output;
    bool m_embeddingServer = false;
    bool m_inContainer = false;
    bool m_closeCancelled = false;
};

// The installed application services, or a headless instance when none is installed.
AppServices& App();
// Installs services (none restores the headless instance); returns the previous installation.
AppServices* SetAppServices(AppServices* services);

// The accessors by their usual names.
// The height of a new waveform row: the "Height" setting.
std::int32_t GetDefaultWaveformHeight();
bool AreHiddenObjectsShown();
bool GetShowLockedEdge();
bool GetAutoPan();
