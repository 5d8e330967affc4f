#pragma once
// The start and run of a benchmark program of the window side: wx on the display first.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/wx/toolkit_without_gl.h"

// Starts wx on the display as the program does; false, with a message, when there is none.
inline bool StartWxOnDisplay(char* program) {
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {program, nullptr};
    bool started = false;
    {
        const ToolkitWithoutGl withoutGl;
        started = wxEntryStart(wxArgc, wxArgv);
    }
    if (started && wxTheApp->CallOnInit()) return true;
    std::fprintf(stderr, "A display is needed: run under xvfb-run.\n");
    return false;
}

inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
