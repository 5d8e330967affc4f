#include "shell/wx/busy_window.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

CBusyDlg::CBusyDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP) {
    SetName("VelmoraBusy");
    SetBackgroundColour(*wxWHITE);
    // 144 x 11 dialog units, grown for a large font so that the line is never cut.
    wxSize size = ConvertDialogToPixels(wxSize(144, 11));
    size.y = std::max(size.y, GetCharHeight() + 8);
    SetClientSize(size);
    Centre(wxBOTH);
    Bind(wxEVT_PAINT, &CBusyDlg::OnPaint, this);
}

void CBusyDlg::ShowNow() {
    const wxString text = wxString::FromUTF8(m_strText);
    wxClientDC measure(this);
    measure.SetFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    const wxSize extent = measure.GetTextExtent(text);
    const wxSize client = GetClientSize();
    if (extent.x + 20 > client.x || extent.y + 4 > client.y) {
        SetClientSize(std::max(client.x, extent.x + 20), std::max(client.y, extent.y + 4));
        Centre(wxBOTH);
    }
    // Shown without taking the keyboard (it stays on top all the same): keys typed meanwhile
    // belong to the window the user works in, which shows while this one is still up.
    ShowWithoutActivating();
    Refresh();
    Update();
    // Let the window manager map it and the paint reach the screen.
    if (wxTheApp) wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
}

void CBusyDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    dc.DrawText(wxString::FromUTF8(m_strText), 10, 2);
}

BusyWindow::BusyWindow(wxWindow* parent, const std::string& text) : m_dialog(new CBusyDlg(parent)) {
    m_dialog->m_strText = text;
    m_dialog->ShowNow();
}

BusyWindow::~BusyWindow() {
    // Off the screen at once: the toolkit deletes the window only when the program is next idle.
    m_dialog->Hide();
    m_dialog->Destroy();
}
