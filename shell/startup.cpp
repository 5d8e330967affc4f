/*
 * Turns the argument list into a CommandLine, resolves a relative file name against two folders,
 * and maps the parsed line plus whether another instance runs into a StartupPlan of flags. Only
 * ResolveCommandLinePath touches the file system, through IsFile.
 */
#include "shell/startup.h"

#include <sys/stat.h>

namespace {

// Folds only ASCII letters and requires both texts to end at the same point.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool switches = true;
    for (const std::string& arg : args) {
        if (switches && arg == "--") {
            switches = false;
            continue;
        }
        if (switches && !arg.empty() && (arg[0] == '/' || arg[0] == '-') && arg.size() > 1) {
            // "--init" loses both dashes, while "-init" and "/init" lose one. Only the "/" form
            // sets initRun; any other "-" switch that is not embedding or automation is dropped.
            std::string word = arg.substr(arg[0] == '-' && arg.size() > 2 && arg[1] == '-' ? 2 : 1);
            if (arg[0] == '/' && EqualsIgnoringCase(word, "init")) {
                cl.initRun = true;
                continue;
            }
            if (EqualsIgnoringCase(word, "embedding") || EqualsIgnoringCase(word, "automation")) {
                cl.embedding = true;
                continue;
            }
            // An absolute path also begins with "/": it is a file name unless it is a known switch.
            if (arg[0] == '/') {
                // Only the first name is kept, so "/a.vld /b.vld" keeps /a.vld.
                if (cl.fileName.empty()) cl.fileName = arg;
            }
            continue;
        }
        if (cl.fileName.empty() && !arg.empty()) cl.fileName = arg;
    }
    return cl;
}

std::string ResolveCommandLinePath(const std::string& name, const std::string& startFolder,
                                   const std::string& lastFolder) {
    if (name.empty() || name[0] == '/') return name;
    if (!startFolder.empty()) {
        std::string here = startFolder;
        if (here.back() != '/') here += '/';
        // The start folder is used only when the file exists there. Otherwise the name goes below
        // lastFolder, and an empty lastFolder leaves it relative.
        if (IsFile(here + name)) return here + name;
    }
    std::string folder = lastFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

StartupPlan PlanStartup(const CommandLine& cl, bool otherInstanceRunning) {
    StartupPlan plan;
    if (cl.embedding) {
        plan.refuseEmbedding = true;
        return plan;
    }
    // With "/Init" and no other instance, the plan gives the busy window, timestamp, desktop
    // entry, exit saving and Maximized, then returns before the splash. A plain start with a file
    // adds the splash, openFile and the message loop.
    plan.showBusyWindow = !cl.initRun;
    plan.writeUpdateTimestamp = cl.initRun;
    plan.registerDesktopEntry = cl.initRun;
    // A hand-over returns before the exit-saving flags are set, so nothing is written at the end
    // of the run.
    if (otherInstanceRunning) {
        plan.handOver = true;
        return plan;
    }
    plan.saveSettingsOnExit = true;
    plan.savePlacementOnExit = true;
    if (cl.initRun) {
        plan.writeMaximizedYes = true;
        return plan;
    }
    plan.showSplash = true;
    plan.openFile = !cl.fileName.empty();
    plan.runMessageLoop = true;
    return plan;
}
