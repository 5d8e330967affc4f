#pragma once
// Help/About: the program's icon, name, version and build, what it is for, and a Close button.
// Escape, the Close button and the window's close box all close it.
#include <wx/dialog.h>

class AboutDialog : public wxDialog {
public:
    explicit AboutDialog(wxWindow* parent);
};
