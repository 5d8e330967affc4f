#pragma once
// The right click in the pointer tool: the context menu of the object under the point, built from
// a fresh hit test and kept as a reference, so that its command acts on what the menu was opened
// on. Its Move hands the row or the annotation to its drag until the next click.
#include <memory>

#include "view/commands/context_menu.h"
#include "view/interaction/tool_context.h"

namespace view {

class ContextCommands;
class HoverTracker;
class ObjectMoveTool;
class RowDragTool;

class ContextClick {
public:
    ContextClick(ToolContext& ctx, HoverTracker& hover, RowDragTool& rowDrag, ObjectMoveTool& objectMove);
    ~ContextClick();
    ContextClick(const ContextClick&) = delete;
    ContextClick& operator=(const ContextClick&) = delete;

    // The menu for the client point, once the tool step ended: nothing in the time-scale band or
    // where no object or row has a menu.
    void Open(int x, int y);
    // What the last menu was opened on (kContextNone: none, or its command was carried out).
    int Target() const;
    void Clear();

private:
    void StartMove(const ContextSubject& subject, int rowY);

    ToolContext& m_ctx;
    HoverTracker& m_hover;
    RowDragTool& m_rowDrag;
    ObjectMoveTool& m_objectMove;
    std::unique_ptr<ContextCommands> m_commands;
};

}  // namespace view
