#include "dialogs/wx/help_key.h"

#include <wx/anybutton.h>
#include <wx/dialog.h>

void F1PressesHelp(wxDialog& dialog) {
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& e) {
        auto* help = dynamic_cast<wxAnyButton*>(dialog.FindWindow(wxID_HELP));
        if (e.GetKeyCode() != WXK_F1 || e.HasAnyModifiers() || !help || !help->IsEnabled() || !help->IsShown()) {
            e.Skip();
            return;
        }
        // The click the button itself would send, so that it takes the one way a click takes.
        wxCommandEvent click(wxEVT_BUTTON, help->GetId());
        click.SetEventObject(help);
        help->GetEventHandler()->ProcessEvent(click);
    });
}
