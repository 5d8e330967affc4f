// The program's entry: a wx application whose main frame carries the caption "Velmora".
#include <wx/wx.h>
#include <wx/mdi.h>

namespace {

class MainFrame : public wxMDIParentFrame {
public:
    MainFrame() : wxMDIParentFrame(nullptr, wxID_ANY, "Velmora", wxDefaultPosition, wxSize(1024, 720)) {
        CreateStatusBar();
        SetStatusText("Ready");
    }
};

class VelmoraApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new MainFrame();
        frame->Show(true);
        SetTopWindow(frame);
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(VelmoraApp);
