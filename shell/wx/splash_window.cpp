#include "shell/wx/splash_window.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>

#include "document/program_version.h"
#include "shell/splash_layout.h"
#include "welcome/welcome_bitmap.h"

CSplashDlg::CSplashDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_picture(GetWelcomeBmp()),
      m_timer(this) {
    SetName("VelmoraSplash");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Sized and centred once, before it shows: the picture decides the size.
    const wxSize size = m_picture ? m_picture->GetSize() : wxSize(kWelcomeWidth, kWelcomeHeight);
    const wxRect screen = wxDisplay(parent ? wxDisplay::GetFromWindow(parent) : 0).GetGeometry();
    const SplashOrigin origin = CenteredOrigin(screen.width, screen.height, size.x, size.y);
    SetSize(screen.x + origin.x, screen.y + origin.y, size.x, size.y);
    Bind(wxEVT_PAINT, &CSplashDlg::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnClose(); });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent&) { OnClose(); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { OnClose(); });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) { OnClose(); });
}

CSplashDlg::~CSplashDlg() = default;

int CSplashDlg::ShowModal() {
    if (m_bAutoClose) m_timer.StartOnce(kSplashMilliseconds);
    return wxDialog::ShowModal();
}

void CSplashDlg::ShowAutoClosing() {
    m_bAutoClose = true;
    m_timer.StartOnce(kSplashMilliseconds);
    // Beside the program's work, not in its way: the keyboard stays with the main window, which
    // shows while the splash is still up.
    ShowWithoutActivating();
    // Painted now: a large file may hold the event loop back while it opens.
    Update();
    if (wxTheApp) wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
}

void CSplashDlg::OnClose() {
    m_timer.Stop();
    if (IsModal()) EndModal(wxID_OK);
    else if (!IsBeingDeleted()) Destroy();
}

void CSplashDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (m_picture) {
        dc.DrawBitmap(*m_picture, 0, 0);
    } else {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    std::string version, build;
    GetProgramVersion(&version, &build);
    const wxString line = wxString::FromUTF8(SplashVersionLine(version, build));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS));
    const int right = (m_picture ? m_picture->GetWidth() : size.x) - kVersionRightMargin;
    dc.DrawText(line, right - dc.GetTextExtent(line).x, kVersionTop);
}
