#include "view/wx/timing_view_host.h"

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "document/app_services.h"
#include "view/interaction/open_properties.h"
#include "view/interaction/view_interaction.h"
#include "view/wx/context_popup.h"
#include "view/wx/timing_view_window.h"
#include "view/wx/view_cursors.h"
#include "view/wx/wx_surface.h"

namespace view {

TimingViewHost::TimingViewHost(TimingViewWindow& window) : m_window(window), m_tip(&window, kHoverTipTimer) {}

void TimingViewHost::SetCursor(int cursor) { m_window.SetCursor(ViewCursor(cursor)); }

void TimingViewHost::StartTimer(int, int milliseconds) { m_tip.StartOnce(milliseconds); }

void TimingViewHost::KillTimer(int) { m_tip.Stop(); }

void TimingViewHost::SetStatusText(const std::string& text) { App().SetStatusText(text); }

void TimingViewHost::RepaintFeedback() { m_window.Refresh(false); }

void TimingViewHost::RepaintRows(const std::vector<Waveform*>& rows) { m_window.PaintRows(rows); }

void TimingViewHost::RepaintAll() { m_window.RepaintPicture(); }

void TimingViewHost::ScrollTo(int xPx, int yPx) { m_window.ScrollToPixels(xPx, yPx); }

void TimingViewHost::WarpPointer(int xPx, int yPx) { m_window.WarpPointer(xPx, yPx); }

bool TimingViewHost::HasFocus() const {
    // The view follows the mouse while its own window has the keyboard focus: a diagram view, or
    // a control of the same main window (the palette, a tab), but not a dialog or another
    // program. With no focused window at all (no window manager) the view under the mouse does.
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || dynamic_cast<TimingViewWindow*>(focus)) return true;
    return wxGetTopLevelParent(focus) == wxGetTopLevelParent(&m_window);
}

void TimingViewHost::OpenProperties(const PropertyTarget& target) { view::OpenProperties(m_window.GetDoc(), target); }

int TimingViewHost::PopupMenu(const std::vector<MenuItem>& items, int x, int y) {
    std::unique_ptr<wxMenu> menu(BuildPopupMenu(items));
    const int chosen = m_window.GetPopupMenuSelectionFromUser(*menu, wxPoint(x, y));
    return chosen == wxID_NONE ? 0 : chosen;
}

void TimingViewHost::ShowNameEditor(int x, int y, int width, int height, const std::string& text) {
    if (!m_nameEdit) {
        m_nameEdit = new wxTextCtrl(&m_window, 104, wxEmptyString, wxDefaultPosition, wxDefaultSize);
        // Enter acts on its release; Escape does nothing of itself: the view ends the edit.
        m_nameEdit->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
                m_window.GetInteraction().CommitNameEdit(m_nameEdit->GetValue().utf8_string());
            e.Skip();
        });
        // Leaving the editor commits it; the core commits an open edit once only.
        m_nameEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            m_window.CallAfter([this] {
                if (m_nameEdit->IsShown()) m_window.GetInteraction().CommitNameEdit(m_nameEdit->GetValue().utf8_string());
            });
        });
    }
    m_nameEdit->SetMaxLength(79);
    m_nameEdit->SetSize(x, y, width, height);
    m_nameEdit->ChangeValue(wxString::FromUTF8(text));
    // Shown once the press that opened it is over: the press gives the view the focus last.
    m_window.CallAfter([this] {
        if (!m_window.GetInteraction().NameEditOpen()) return;
        m_nameEdit->Show();
        m_nameEdit->SetFocus();
        m_nameEdit->SelectAll();
    });
}

void TimingViewHost::HideNameEditor() {
    if (!m_nameEdit || !m_nameEdit->IsShown()) return;
    m_nameEdit->Hide();
    m_window.SetFocus();
}

void TimingViewHost::ShowUnitSelector(int x, int y, int width, int unit) {
    if (!m_unitSelector) {
        const wxString units[] = {"ps", "ns", "us", "ms", "s"};
        m_unitSelector = new wxChoice(&m_window, 1000, wxDefaultPosition, wxDefaultSize, 5, units);
        m_unitSelector->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            const int unit = e.GetSelection();
            m_window.CallAfter([this, unit] { m_window.GetInteraction().OnSelchangeTimeUnit(unit); });
        });
    }
    m_unitSelector->SetSelection(unit);
    m_unitSelector->SetSize(x, y, width, -1);
    m_unitSelector->Show();
}

void TimingViewHost::HideUnitSelector() {
    if (m_unitSelector) m_unitSelector->Hide();
}

TextExtent TimingViewHost::MeasureText(const std::string& text, const LogFont& font) {
    static wxBitmap scratch(8, 8);
    wxMemoryDC mdc(scratch);
    WxSurface surface(mdc, m_window.GetView().ScreenDpi(), wxSize(8, 8), false);
    surface.SetFont(font);
    return surface.Measure(text);
}

}  // namespace view
