#include "platform/wx/command_ids.h"

#include <wx/window.h>

int CommandOfEvent(const wxEvent& event) {
    // A window's own events (the update that asks whether it is enabled, its clicks and
    // notifications) carry its id and name it as their object; a menu's carry the menu, a tool's
    // the tool bar (whose own id is not the tool's), an accelerator's none.
    // The class is asked before the pointer is taken as a window's (wxDynamicCast casts first).
    const auto* window = dynamic_cast<const wxWindow*>(event.GetEventObject());
    if (window && window->GetId() == event.GetId()) return 0;
    const int command = CommandOfWxId(event.GetId());
    return command != event.GetId() ? command : 0;
}
