#include "shell/wx/help_commands.h"

#include <wx/cshelp.h>
#include <wx/utils.h>

#include "shell/help_topics.h"
#include "shell/main_frame_commands.h"
#include "shell/wx/help_window.h"
#include "shell/wx/main_frame.h"
#include "shell/wx/tool_palette.h"

namespace {

bool g_whatsThis = false;  // set only while the What's This loop runs

// A click of the What's This loop: it asks the window under the mouse for help, and the request
// climbs to the main window.
void OnWhatsThisClick(CMainFrame* frame, wxHelpEvent& event) {
    if (!g_whatsThis) {
        event.Skip();
        return;
    }
    const wxPoint point = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
    const WhatsThisClick click = DecideWhatsThisClick(ToolBarButtonAt(point), frame->GetActiveChildView() != nullptr);
    if (click.popupCommand) ShowCommandPopupHelp(frame, click.popupCommand, point);
    // The view's tool step and information strip answer once the view offers them; until then a
    // click on a diagram only keeps the mode going.
    if (click.restart) frame->CallAfter([frame] { RunWhatsThisMode(frame); });
}

}  // namespace

void ShowCommandHelp(wxWindow* caller, int command) { ShowHelpTopic(caller, CommandHelpTopic(command)); }

void ShowCommandPopupHelp(wxWindow* caller, int command, const wxPoint& screenPoint) {
    ShowPopupHelp(caller, CommandPopupText(command), screenPoint);
}

void OnHelpContents(wxWindow* caller) {
    ShowHelpTopic(caller, HelpContentsTopic(ToolBarButtonAt(wxGetMousePosition())));
}

bool IsWhatsThisMode() { return g_whatsThis; }

void RunWhatsThisMode(CMainFrame* frame) {
    if (g_whatsThis || !frame) return;
    static bool bound = false;
    if (!bound) {
        frame->Bind(wxEVT_HELP, [frame](wxHelpEvent& event) { OnWhatsThisClick(frame, event); });
        bound = true;
    }
    g_whatsThis = true;
    {
        // Runs until a click (delivered as a help request to the window clicked) or Escape.
        wxContextHelp help(frame, true);
    }
    g_whatsThis = false;
}
