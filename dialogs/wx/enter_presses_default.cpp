#include "dialogs/wx/enter_presses_default.h"

#include <wx/anybutton.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "dialogs/wx/open_list_keys.h"

namespace {

bool IsEnter(const wxKeyEvent& e) {
    return (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) && !e.HasAnyModifiers();
}

}  // namespace

bool KeepsEnter(const wxWindow* focus) {
    for (const wxWindow* w = focus; w && !w->IsTopLevel(); w = w->GetParent()) {
        if (dynamic_cast<const wxAnyButton*>(w)) return true;
        if (auto* text = dynamic_cast<const wxTextCtrl*>(w); text && text->IsMultiLine()) return true;
        // A cell's editor is a child of the grid's window: Enter ends the edit there.
        if (auto* grid = dynamic_cast<const wxGrid*>(w)) return grid->IsCellEditControlShown();
    }
    return false;
}

void PressDefaultOnEnter(wxDialog& dialog, EnterTakenFirst first) {
    // The hook comes before the control's own handling: GTK's drop-down list opens its list on
    // Enter (and takes the key there) whatever the window's default.
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog, first = std::move(first)](wxKeyEvent& e) {
        // The control the key came to: the toolkit's own first focus (a dialog opening on its
        // first list) is not one wxWindow::FindFocus knows of.
        auto* took = dynamic_cast<wxWindow*>(e.GetEventObject());
        if (!took) took = wxWindow::FindFocus();
        if (!IsEnter(e) || KeepsEnter(took) || ListIsOpen(dialog)) {
            e.Skip();
            return;
        }
        if (first && first(took)) return;
        auto* button = dynamic_cast<wxAnyButton*>(dialog.GetDefaultItem());
        if (!button || !button->IsEnabled() || !button->IsShown()) {
            e.Skip();
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    });
}
