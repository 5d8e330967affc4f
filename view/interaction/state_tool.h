#pragma once
// The one-click edits of a state: the State tools set the clicked state's level, Insert Pulse
// puts a pulse into it at the click.
#include "view/interaction/tool_context.h"

namespace view {

class StateTool {
public:
    explicit StateTool(ToolContext& ctx) : m_ctx(ctx) {}
    // The release in a State tool or Insert Pulse; a refused click changes nothing.
    bool Release();

private:
    void SetLevel();
    void InsertPulse();

    ToolContext& m_ctx;
};

}  // namespace view
