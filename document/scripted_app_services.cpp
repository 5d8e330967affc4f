/*
 * Application services for tests. The constructor installs the object through SetAppServices and
 * keeps what it replaced, and the destructor puts that back, so nested instances restore correctly
 * only when destroyed in reverse order. Each request appends one text line to calls. The three
 * requests that answer take the front of their queue, giving 1 (or Cancel for the chooser) once it
 * is empty.
 */
#include "document/scripted_app_services.h"

ScriptedAppServices::ScriptedAppServices() : m_previous(SetAppServices(this)) {}

ScriptedAppServices::~ScriptedAppServices() { SetAppServices(m_previous); }

void ScriptedAppServices::UpdateMainTitle() {
    ++mainTitleUpdates;
    calls.push_back("UpdateMainTitle");
}

void ScriptedAppServices::SetToolBarButtonImage(int commandId, int bitmapId) {
    calls.push_back("SetToolBarButtonImage " + std::to_string(commandId) + " " + std::to_string(bitmapId));
}

void ScriptedAppServices::SetMenuItemCheck(int commandId, bool checked) {
    calls.push_back("SetMenuItemCheck " + std::to_string(commandId) + " " + (checked ? "1" : "0"));
}

void ScriptedAppServices::SetAutoBackupTimer(bool keepMarks) {
    calls.push_back(std::string("SetAutoBackupTimer ") + (keepMarks ? "1" : "0"));
}

void ScriptedAppServices::AddToRecentFileList(const std::string& path) {
    calls.push_back("AddToRecentFileList " + path);
}

// The queued value is returned as it stands, so a test can script any code the caller
// distinguishes, not only 1.
int ScriptedAppServices::CheckSaveAllowed(const std::string& path, bool release) {
    calls.push_back("CheckSaveAllowed " + path + (release ? " 1" : " 0"));
    if (saveAllowedAnswers.empty()) return 1;
    const int answer = saveAllowedAnswers.front();
    saveAllowedAnswers.pop_front();
    return answer;
}

void ScriptedAppServices::ReleaseFileLock(const std::string& path) { calls.push_back("ReleaseFileLock " + path); }

int ScriptedAppServices::LockFileOnOpen(const std::string& path) {
    calls.push_back("LockFileOnOpen " + path);
    if (lockAnswers.empty()) return 1;
    const int answer = lockAnswers.front();
    lockAnswers.pop_front();
    return answer;
}

bool ScriptedAppServices::AskFileName(bool open, const std::string& initialFolder, const std::string& description,
                                      const std::string& extension, std::string& path) {
    calls.push_back(std::string("AskFileName ") + (open ? "open " : "save ") + description + " " + extension + " " +
                    path);
    // The start folder is recorded even when the chooser then cancels, so tests can check it for
    // every call.
    chooserFolders.push_back(initialFolder);
    if (fileNameAnswers.empty()) return false;
    const std::string answer = fileNameAnswers.front();
    fileNameAnswers.pop_front();
    // A queued empty string cancels and leaves path untouched, just as an empty queue does; only a
    // real answer overwrites path and is passed to RememberFolder.
    if (answer.empty()) return false;
    path = answer;
    RememberFolder(answer);
    return true;
}

// programFolder is prefixed as is, so it must end with a separator, as the default does.
std::string ScriptedAppServices::MakeProgramPath(const std::string& fileName) { return programFolder + fileName; }
