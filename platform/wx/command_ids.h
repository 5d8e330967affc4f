#pragma once
// The program's commands keep their ids (0x8000 to 0xDFFF, framework commands 0xE100 to 0xEFFF):
// the display-free code and the stored settings (the palette's buttons) name commands by them.
// The toolkit takes item ids below 0x7FFF only, and gives its own meaning to its stock ids
// (wxID_LOWEST to wxID_HIGHEST). Every command id that goes to the toolkit (menu items, toolbar
// buttons, accelerators, event bindings) goes through WxCommandId; an id read back from a menu
// item or a tool comes back through CommandOfWxId.
//
// Those bands hold the fixed ids of controls too (a dialog's template ids, the spreadsheet's grid
// and buttons), so an event's id alone never says it is a command: a control asks with its own id
// whether it is enabled, and its notifications carry that id. Events are read through
// CommandOfEvent, which names a command only for what a menu item, a tool or an accelerator sent,
// and command handlers are bound through BindCommand.
#include <wx/event.h>

namespace wx_ids {
constexpr int kCommandsFirst = 0x8000, kCommandsLast = 0xDFFF;
constexpr int kFrameworkFirst = 0xE100, kFrameworkLast = 0xEFFF;
// Where each band lands: the commands above the stock ids, the framework commands below them.
constexpr int kCommandsBase = 0x1800;   // to 0x77FF
constexpr int kFrameworkBase = 0x0100;  // to 0x0FFF
}  // namespace wx_ids

constexpr int WxCommandId(int command) {
    using namespace wx_ids;
    if (command >= kCommandsFirst && command <= kCommandsLast) return command - kCommandsFirst + kCommandsBase;
    if (command >= kFrameworkFirst && command <= kFrameworkLast) return command - kFrameworkFirst + kFrameworkBase;
    return command;
}

// The command of a menu item's or a tool's id; other ids pass unchanged.
constexpr int CommandOfWxId(int id) {
    using namespace wx_ids;
    if (id >= kCommandsBase && id <= kCommandsBase + (kCommandsLast - kCommandsFirst))
        return id - kCommandsBase + kCommandsFirst;
    if (id >= kFrameworkBase && id <= kFrameworkBase + (kFrameworkLast - kFrameworkFirst))
        return id - kFrameworkBase + kFrameworkFirst;
    return id;
}

// The command a menu item, a tool or an accelerator sent the event (a wxEVT_MENU or a
// wxEVT_UPDATE_UI) for; 0 when a window sent it about itself, whatever its id, and for ids that
// are no command.
int CommandOfEvent(const wxEvent& event);

// Binds a handler of a command, or of a run of commands, to wxEVT_MENU or wxEVT_UPDATE_UI; it is
// given the event and its command. Events of other windows that carry the same id go on
// unhandled.
template <class Event, class Handler>
void BindCommand(wxEvtHandler& on, const wxEventTypeTag<Event>& type, int first, int last, Handler handler) {
    on.Bind(
        type,
        [handler](Event& event) {
            if (const int command = CommandOfEvent(event)) handler(event, command);
            else event.Skip();
        },
        WxCommandId(first), WxCommandId(last));
}
template <class Event, class Handler>
void BindCommand(wxEvtHandler& on, const wxEventTypeTag<Event>& type, int command, Handler handler) {
    BindCommand(on, type, command, command, handler);
}
