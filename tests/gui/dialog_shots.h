#pragma once
// Helpers of the window smoke tests: start wx, look for clipped or overlapping controls, save a picture of
// a dialog, and act on a modal dialog once it is on the screen.
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/utils.h>

#include "tests/gui/wx_test_app.h"


// Every shown control as big as its best size (no clipped text), no two overlapping in one parent,
// and the affirmative button right of Cancel (GTK's order). Empty when all is well.
inline std::string LayoutProblems(wxWindow& top) {
    std::string out;
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        wxWindowList& children = parent->GetChildren();
        for (wxWindow* w : children) {
            if (!w->IsShown() || w->IsTopLevel()) continue;
            wxSize best = w->GetBestSize(), size = w->GetSize();
            // A field may be narrower than its best size; a label, check or button may not.
            if (!wxDynamicCast(w, wxTextCtrl) && (size.x < best.x || size.y < best.y))
                out += "clipped '" + w->GetLabel().utf8_string() + "' (" + wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(size.x) + "x" + std::to_string(size.y) + " < " + std::to_string(best.x) + "x" + std::to_string(best.y) + "); ";
            for (wxWindow* other : children) {
                if (other == w || !other->IsShown() || other->IsTopLevel()) continue;
                if (w->GetRect().Intersects(other->GetRect()) && w < other)
                    out += "overlap '" + w->GetLabel().utf8_string() + "' '" + other->GetLabel().utf8_string() + "'; ";
            }
            walk(w);
        }
    };
    walk(&top);
    wxWindow* ok = top.FindWindow(wxID_OK);
    wxWindow* cancel = top.FindWindow(wxID_CANCEL);
    if (ok && cancel && ok->GetScreenPosition().x < cancel->GetScreenPosition().x) out += "OK left of Cancel; ";
    return out;
}

inline void SaveShot(wxWindow& window, const std::string& name) {
    const char* dir = std::getenv("VELMORA_SHOTS");
    if (!dir) return;
    window.Update();
    ProcessDisplayEvents();
    wxClientDC dc(&window);
    wxSize size = window.GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    memory.SelectObject(wxNullBitmap);
    bitmap.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name), wxBITMAP_TYPE_PNG);
}

// Types a key into a shown window: the pointer is moved over it and it takes the focus first, so
// that the key reaches it whatever else is on the display.
inline void TypeInto(wxWindow& window, int key, wxWindow* focus = nullptr) {
    DisplayInput input;
    const wxRect r = window.GetScreenRect();
    input.PointerTo(wxPoint(r.x + r.width / 2, r.y + 8));
    window.Raise();
    wxWindow* target = focus ? focus : &window;
    target->SetFocus();
    PumpUntil([&] {
        const wxWindow* has = wxWindow::FindFocus();
        while (has && has != target) has = has->GetParent();
        return has == target;
    });
    input.Key(key == WXK_RETURN ? "Return" : key == WXK_ESCAPE ? "Escape" : key == WXK_F1 ? "F1" : "space");
}

// Ends a modal dialog that is still open long after a key should have closed it, so that a lost
// key fails the test instead of hanging it.
inline void CloseIfStillOpen(wxDialog& dialog, bool* stillOpen) {
    auto* timer = new wxTimer();
    wxWeakRef<wxDialog> weak(&dialog);  // the dialog may be gone by then
    timer->Bind(wxEVT_TIMER, [timer, weak, stillOpen](wxTimerEvent&) {
        if (weak && weak->IsModal()) {
            *stillOpen = true;
            weak->EndModal(wxID_CANCEL);
        }
        timer->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(static_cast<int>(std::chrono::milliseconds(kDisplayDeadline).count()));
}

// Runs action once the (modal) window is shown and has settled.
inline void RunWhenShown(wxWindow& window, std::function<void()> action) {
    auto* timer = new wxTimer();
    auto tries = std::make_shared<int>(0);
    timer->Bind(wxEVT_TIMER, [timer, &window, action, tries](wxTimerEvent&) {
        if (!window.IsShownOnScreen() && ++*tries < 10 * kDisplayDeadline.count()) return;
        timer->Stop();
        ProcessDisplayEvents();
        action();
        timer->CallAfter([timer] { delete timer; });
    });
    timer->Start(100);
}
