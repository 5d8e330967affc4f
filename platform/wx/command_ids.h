#pragma once
// The program's commands keep their ids (0x8000 to 0xDFFF, framework commands 0xE100 to 0xEFFF):
// the display-free code and the stored settings (the palette's buttons) name commands by them.
// The toolkit takes item ids below 0x7FFF only, and gives its own meaning to its stock ids
// (wxID_LOWEST to wxID_HIGHEST). Every command id that goes to the toolkit (menu items, toolbar
// buttons, accelerators, event bindings) goes through WxCommandId, and every id that comes back
// in an event or a lookup through CommandOfWxId. Other ids pass both ways unchanged.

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

constexpr int CommandOfWxId(int id) {
    using namespace wx_ids;
    if (id >= kCommandsBase && id <= kCommandsBase + (kCommandsLast - kCommandsFirst))
        return id - kCommandsBase + kCommandsFirst;
    if (id >= kFrameworkBase && id <= kFrameworkBase + (kFrameworkLast - kFrameworkFirst))
        return id - kFrameworkBase + kFrameworkFirst;
    return id;
}
