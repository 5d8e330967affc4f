#pragma once
// The View/Reach commands, which move the one selected edge or state along its row and bring it
// into sight (the arrow, Home and End keys run them too), and the two options the view's mouse
// code reads: the time cursor and auto pan.
#include "platform/doc_view.h"
#include "view/interaction/tool_context.h"

namespace view {

enum class Reach { First, Last, Next, Previous };

namespace view_cmd {
constexpr int kReachFirst = 32857;
constexpr int kReachLast = 32858;
constexpr int kReachNext = 32859;
constexpr int kReachPrevious = 32860;
constexpr int kShowTimeCursor = 32797;
constexpr int kAutoPan = 32837;
}  // namespace view_cmd

class ViewNavigation {
public:
    explicit ViewNavigation(ToolContext& ctx) : m_ctx(ctx) {}

    // Exactly one edge or state of a signal, clock or bus is selected.
    bool CanReach() const;
    // Selects the edge or state `which` names on the same row and scrolls it into sight; false,
    // the selection staying, when there is nothing to reach or no such record.
    bool ReachTo(Reach which);
    // The settings serve every view (none set: only this view's copy of the time cursor).
    void ToggleTimeCursor();
    void ToggleAutoPan();
    // The reach and option commands and their menu states: false for other ids.
    bool OnCommand(int id);
    bool OnUpdateCommand(int id, CommandState& state) const;

private:
    ToolContext& m_ctx;
};

}  // namespace view
