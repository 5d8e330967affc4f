// Weak stand-ins for members that the action history defines, so that the library links before
// the history lands. A real definition replaces its stand-in; delete each stand-in once its real
// definition is in the library.
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

// Without the history there is never a current action.
__attribute__((weak)) std::int32_t CTimingDoc::GetCurrentSequence() const { return 0; }

__attribute__((weak)) void CTimingDoc::DestroyHistory() {
    DListDestroy(m_history, kDestroyForward, nullptr);
    m_history = nullptr;
    m_currentAction = nullptr;
}

// Until the label-text part defines it: the expression and the label type, without the label
// rebuild, so that programs pulling in the bus code link.
__attribute__((weak)) void CTimingDoc::SetEdgeValueExpression(Waveform*, Edge* e, const char* text) {
    SetEdgeExpressionText(e, text);
    e->labelType = (text && *text) ? kLabelValue : kLabelDefault;
}
