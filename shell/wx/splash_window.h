#pragma once
// The start-up splash: the welcome picture with the program's version, without border or
// caption. It shows beside the program's work and destroys itself after three seconds; any key or
// mouse button released over it closes it at once.
#include <memory>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

class CSplashDlg : public wxDialog {
public:
    explicit CSplashDlg(wxWindow* parent);
    ~CSplashDlg() override;

    bool m_bAutoClose = false;  // closes itself after its time

    int ShowModal() override;
    // The start-up splash: shown without holding the caller, gone after its time on its own.
    void ShowAutoClosing();

private:
    void OnPaint(wxPaintEvent& event);
    void OnClose();

    std::unique_ptr<wxBitmap> m_picture;  // from the welcome picture library; none when it had none
    wxTimer m_timer;
};
