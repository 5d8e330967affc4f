// Weak stand-ins for members that the action history defines, so that the library links before
// the history lands. A real definition replaces its stand-in; delete each stand-in once its real
// definition is in the library.
#include "document/model/list.h"
#include "document/timing_doc.h"

// Without the history there is never a current action.
__attribute__((weak)) std::int32_t CTimingDoc::GetCurrentSequence() const { return 0; }

__attribute__((weak)) void CTimingDoc::DestroyHistory() {
    DListDestroy(m_history, kDestroyForward, nullptr);
    m_history = nullptr;
    m_currentAction = nullptr;
}
