#pragma once
// The wx application the window tests share: started once, on the first call.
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
