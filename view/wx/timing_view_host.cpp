#include "view/wx/timing_view_host.h"

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "document/app_services.h"
#include "platform/wx/command_ids.h"
#include "platform/wx/keyboard_focus.h"
#include "view/interaction/open_properties.h"
#include "view/interaction/view_interaction.h"
#include "view/wx/context_popup.h"
#include "view/wx/timing_view_window.h"
#include "view/wx/view_cursors.h"
#include "view/wx/wx_surface.h"

namespace view {

TimingViewHost::TimingViewHost(TimingViewWindow& window)
    : m_window(window), m_tip(&window, kHoverTipTimer), m_tipEnd(&window, kHoverTipEndTimer),
      m_editorStart(&window, kEditorTimer) {}

void TimingViewHost::SetCursor(int cursor) { m_window.SetCursor(ViewCursor(cursor)); }

wxTimer& TimingViewHost::TimerOf(int id) {
    return id == kEditorTimer ? m_editorStart : id == kHoverTipEndTimer ? m_tipEnd : m_tip;
}

void TimingViewHost::StartTimer(int id, int milliseconds) { TimerOf(id).StartOnce(milliseconds); }

void TimingViewHost::KillTimer(int id) { TimerOf(id).Stop(); }

int TimingViewHost::DoubleClickTime() const {
    const int ms = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, &m_window);
    return ms > 0 ? ms : 500;
}

void TimingViewHost::SetStatusText(const std::string& text) { App().SetStatusText(text); }

void TimingViewHost::SetHoverText(const std::string& text) { App().ShowHoverText(text); }

void TimingViewHost::ShowNotice(const std::string& text) { App().ShowStatusNotice(text); }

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
    return chosen == wxID_NONE ? 0 : CommandOfWxId(chosen);
}

wxTextCtrl* TimingViewHost::MakeEditor(InPlaceEditor which) {
    const bool multiLine = which == InPlaceEditor::Text;
    const long style = multiLine ? wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL : 0;
    auto* edit =
        new wxTextCtrl(&m_window, multiLine ? 105 : 104, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    edit->Hide();
    // Keys act on their release; the core decides what Enter and Escape do in each editor.
    edit->Bind(wxEVT_KEY_UP, [this, which](wxKeyEvent& e) {
        e.Skip();
        const int code = e.GetKeyCode();
        const ViewKey key = code == WXK_RETURN || code == WXK_NUMPAD_ENTER ? ViewKey::Enter
                            : code == WXK_ESCAPE                           ? ViewKey::Escape
                                                                           : ViewKey::Other;
        m_window.GetInteraction().OnEditorKeyUp(which, key);
    });
    // Leaving an editor commits it; the core commits an open edit once only.
    edit->Bind(wxEVT_KILL_FOCUS, [this, which, edit](wxFocusEvent& e) {
        e.Skip();
        m_window.CallAfter([this, which, edit] {
            if (edit->IsShown()) m_window.GetInteraction().CommitEditor(which);
        });
    });
    return edit;
}

void TimingViewHost::ShowEditor(InPlaceEditor which, int x, int y, int width, int height, const std::string& text) {
    wxTextCtrl*& edit = m_editors[static_cast<int>(which)];
    if (!edit) edit = MakeEditor(which);
    const wxString value = wxString::FromUTF8(text);
    if (which == InPlaceEditor::Name) {
        edit->SetMaxLength(79);
    } else {
        // At least as large as its lines need, so that nothing typed so far is cut off.
        int lineWidth = 0;
        const wxArrayString lines = wxSplit(value, '\n', '\0');
        for (const wxString& line : lines) lineWidth = std::max(lineWidth, edit->GetTextExtent(line + "  ").x);
        const int rows = std::max<int>(2, lines.size());
        width = std::max({width, lineWidth + 24, 160});
        height = std::max(height, rows * edit->GetCharHeight() + 16);
    }
    edit->SetSize(x, y, width, height);
    edit->ChangeValue(value);
    // Shown once the click that opened it is over: the click gives the view the focus last.
    m_window.CallAfter([this, which, edit] {
        const ViewInteraction& core = m_window.GetInteraction();
        if (!(which == InPlaceEditor::Name ? core.NameEditOpen() : core.TextEditOpen())) return;
        edit->Show();
        edit->SetFocus();
        edit->SelectAll();
    });
}

void TimingViewHost::HideEditor(InPlaceEditor which) {
    wxTextCtrl* edit = m_editors[static_cast<int>(which)];
    if (!edit || !edit->IsShown()) return;
    edit->Hide();
    m_window.SetFocus();
}

void TimingViewHost::TypeIntoEditor(InPlaceEditor which, const std::string& text) {
    wxTextCtrl* edit = m_editors[static_cast<int>(which)];
    if (!edit) return;
    // After the editor's showing (queued by ShowEditor), which selects all of its text.
    m_window.CallAfter([edit, typed = wxString::FromUTF8(text)] {
        if (!edit->IsShown()) return;
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        edit->Replace(from, to, typed);
        edit->SetInsertionPoint(from + static_cast<long>(typed.length()));
    });
}

void TimingViewHost::PressInEditor(InPlaceEditor which, ViewKey key) {
    wxTextCtrl* edit = m_editors[static_cast<int>(which)];
    if (!edit) return;
    m_window.CallAfter([edit, key] {
        if (!edit->IsShown()) return;
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        switch (key) {
            case ViewKey::Delete: edit->Remove(from, to > from ? to : std::min(from + 1, edit->GetLastPosition())); break;
            case ViewKey::Left:
            case ViewKey::Home: edit->SetInsertionPoint(key == ViewKey::Home ? 0 : from); break;
            case ViewKey::Right:
            case ViewKey::End: edit->SetInsertionPoint(key == ViewKey::End ? edit->GetLastPosition() : to); break;
            default: break;
        }
    });
}

std::string TimingViewHost::EditorText(InPlaceEditor which) const {
    const wxTextCtrl* edit = m_editors[static_cast<int>(which)];
    return edit ? edit->GetValue().utf8_string() : std::string();
}

void TimingViewHost::ShowUnitSelector(int x, int y, int width, int unit) {
    if (!m_unitSelector) {
        const wxString units[] = {"ps", "ns", "us", "ms", "s"};
        // An id of the toolkit's own: a fixed one may read as a command, which the main frame greys.
        m_unitSelector = new wxChoice(&m_window, wxID_ANY, wxDefaultPosition, wxDefaultSize, 5, units);
        m_unitSelector->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            const int unit = e.GetSelection();
            m_window.CallAfter([this, unit] { m_window.GetInteraction().OnSelchangeTimeUnit(unit); });
        });
    }
    m_unitSelector->SetSelection(unit);
    // Never narrower than the control needs to show its unit and its arrow.
    m_unitSelector->SetSize(x, y, std::max(width, m_unitSelector->GetBestSize().x), -1);
    m_unitSelector->Show();
}

void TimingViewHost::HideUnitSelector() {
    if (!m_unitSelector || !m_unitSelector->IsShown()) return;
    m_unitSelector->Hide();
    // The list had the keyboard: the view takes it back, or no key (Escape) would reach it.
    TakeKeyboardFocus(m_window);
}

TextExtent TimingViewHost::MeasureText(const std::string& text, const LogFont& font) {
    static wxBitmap scratch(8, 8);
    wxMemoryDC mdc(scratch);
    WxSurface surface(mdc, m_window.GetView().Transform().ScreenDpi(), wxSize(8, 8), false);
    surface.SetFont(font);
    return surface.Measure(text);
}

}  // namespace view
