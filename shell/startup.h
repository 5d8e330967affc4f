#pragma once
// The start-up decisions of the program, free of any window: what the command line asks for, where
// a relative file name points, and which steps a start takes (busy window, splash, hand-over to a
// running instance, what is saved at exit).
#include <string>
#include <vector>

struct CommandLine {
    bool initRun = false;    // "/Init" in any letter case: the one-time set-up run
    bool embedding = false;  // a request to serve an embedding, which this platform cannot do
    std::string fileName;    // the first argument that is no switch; empty when none
};

// Arguments without the program name. Switches begin with "/" or "-" and are not file names;
// "--" ends the switches.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Where a command-line file name points. An absolute name is taken as it is. A relative one is
// taken from the folder the program was started in when it names a file there (what a terminal
// user means), otherwise below the folder of the file dialogs (lastFolder ends with "/").
std::string ResolveCommandLinePath(const std::string& name, const std::string& startFolder,
                                   const std::string& lastFolder);

// The steps a start takes, in the order the application runs them.
struct StartupPlan {
    bool refuseEmbedding = false;     // print why and end with a failure code
    bool showBusyWindow = false;      // "Initialization of Velmora ..."
    bool writeUpdateTimestamp = false;  // "Last Check Updates Timestamp" (set-up run)
    bool registerDesktopEntry = false;  // the per-user desktop entry and "vld" type (set-up run)
    bool handOver = false;            // send the file name to the running instance and end
    bool showSplash = false;
    bool openFile = false;            // open the command line's file
    bool writeMaximizedYes = false;   // set-up run: "Maximized" = "yes", kept by the closing frame
    bool runMessageLoop = false;
    // What the end of the run writes. A start that handed its file over writes nothing: neither
    // the settings, nor the recent files, nor the placement of its never-shown main window.
    bool saveSettingsOnExit = false;
    bool savePlacementOnExit = false;
};

StartupPlan PlanStartup(const CommandLine& commandLine, bool otherInstanceRunning);
