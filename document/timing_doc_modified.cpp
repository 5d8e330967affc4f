// The modified state: derived from the save point, the current action and the changes made
// outside the history, and shown as a "*" at the end of the title.
#include <algorithm>

#include "document/app_services.h"
#include "document/edit_history.h"
#include "document/timing_doc.h"

std::string CTimingDoc::GetTitleWithoutMark() const {
    std::string title = GetTitle();
    title.erase(std::remove(title.begin(), title.end(), '*'), title.end());
    return title;
}

void CTimingDoc::UpdateModifiedState() {
    const std::int32_t current = History().CurrentSequence();
    m_lastSequence = std::max(m_lastSequence, current);
    // A change outside the history is not undone by moving back to the saved action, so it
    // keeps the diagram modified until the next save.
    const bool modified = m_savePoint != current || m_modifiedOutsideHistory;
    SetModifiedFlag(modified);
    std::string title = GetTitleWithoutMark();
    if (modified) title += '*';
    SetTitle(title);
    App().UpdateMainTitle();
}

void CTimingDoc::MarkModified() {
    m_modifiedOutsideHistory = true;
    UpdateModifiedState();
}

std::int32_t CTimingDoc::NextActionSequence() {
    m_lastSequence = std::max(m_lastSequence, History().CurrentSequence()) + 1;
    return m_lastSequence;
}

void CTimingDoc::TakeSavePoint() {
    m_savePoint = History().CurrentSequence();
    m_modifiedOutsideHistory = false;
    UpdateModifiedState();
}
