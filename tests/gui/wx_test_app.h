#pragma once
// One wx application for the tests of a program that draw on the test display.
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

inline bool EnsureWx() {
    if (wxTheApp) return true;
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return false;
    wxInitAllImageHandlers();
    return wxTheApp->CallOnInit();
}
