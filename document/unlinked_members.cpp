// Weak stand-ins for members that other parts of the document define (clock edges, layout,
// action history), so that the library links before those parts land. A real definition
// replaces its stand-in; delete each stand-in once its real definition is in the library.
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/timing_doc.h"

// Without the history there is never a current action.
__attribute__((weak)) std::int32_t CTimingDoc::GetCurrentSequence() const { return 0; }

__attribute__((weak)) void CTimingDoc::DestroyHistory() {
    DListDestroy(m_history, kDestroyForward, nullptr);
    m_history = nullptr;
    m_currentAction = nullptr;
}

__attribute__((weak)) void CTimingDoc::SetEdgeValueExpression(Waveform*, Edge* e, const char* text) {
    SetEdgeExpressionText(e, text);
    e->labelType = (text && *text) ? kLabelValue : kLabelDefault;
}
