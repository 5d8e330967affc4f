#pragma once
// Application services for tests: installs itself for its lifetime, records every request that
// would reach a window, a lock or a file chooser, and answers from a script.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "document/app_services.h"
#include "document/status_line.h"

class ScriptedAppServices : public AppServices {
public:
    ScriptedAppServices();
    ~ScriptedAppServices() override;

    bool HasMainWindow() const override { return mainWindow; }
    void UpdateMainTitle() override;
    void SetToolBarButtonImage(int commandId, int bitmapId) override;
    void SetMenuItemCheck(int commandId, bool checked) override;
    void SetAutoBackupTimer(bool keepMarks) override;
    void AddToRecentFileList(const std::string& path) override;
    int CheckSaveAllowed(const std::string& path, bool release) override;
    void ReleaseFileLock(const std::string& path) override;
    int LockFileOnOpen(const std::string& path) override;
    bool AskFileName(bool open, const std::string& initialFolder, const std::string& description,
                     const std::string& extension, std::string& path) override;
    std::string MakeProgramPath(const std::string& fileName) override;
    void SetStatusText(const std::string& text) override { Shown(status.Hint(text)); }
    void ShowStatusNotice(const std::string& text) override { Shown(status.Notice(text, statusTime)); }
    void EndStatusNotice(const std::string& text) override { Shown(status.EndNotice(text)); }
    void ShowHoverText(const std::string& text) override { Shown(status.Hover(text, statusTime)); }

    // Script: answers used in turn; when a queue runs out, the answer that lets things proceed
    // (1 for the locks) or, for the file chooser, Cancel.
    bool mainWindow = false;
    std::deque<int> saveAllowedAnswers;
    std::deque<int> lockAnswers;
    std::deque<std::string> fileNameAnswers;  // an empty text answers Cancel
    std::string programFolder = "/tmp/velmora-test/";

    // Every request in order, as text: "UpdateMainTitle", "CheckSaveAllowed /a.vld 1", ...
    std::vector<std::string> calls;
    std::vector<std::string> statusTexts;     // every text shown in the status bar, in order
    StatusLine status;                         // what it shows now (Shown())
    StatusLine::Clock::time_point statusTime{};  // the status line's time: tests move it on
    std::vector<std::string> chooserFolders;  // the folder each file chooser was asked to start in
    int mainTitleUpdates = 0;

private:
    void Shown(const std::optional<std::string>& text) {
        if (text) statusTexts.push_back(*text);
    }

    AppServices* m_previous;
};
