// The modified state: derived from the save point, the current action and the changes made
// outside the history, and shown as a "*" at the end of the title.
#include "document/modified_state.h"

#include <algorithm>

#include "document/app_services.h"
#include "document/edit_history.h"
#include "platform/doc_view.h"

std::string ModifiedState::TitleWithoutMark() const {
    std::string title = m_doc.GetTitle();
    title.erase(std::remove(title.begin(), title.end(), '*'), title.end());
    return title;
}

void ModifiedState::Update() {
    const std::int32_t current = m_history.CurrentSequence();
    m_lastSequence = std::max(m_lastSequence, current);
    // A change outside the history is not undone by moving back to the saved action, so it
    // keeps the diagram modified until the next save.
    const bool modified = m_savePoint != current || m_modifiedOutsideHistory;
    m_doc.SetModifiedFlag(modified);
    std::string title = TitleWithoutMark();
    if (modified) title += '*';
    m_doc.SetTitle(title);
    App().UpdateMainTitle();
}

void ModifiedState::Mark() {
    m_modifiedOutsideHistory = true;
    Update();
}

std::int32_t ModifiedState::NextActionSequence() {
    m_lastSequence = std::max(m_lastSequence, m_history.CurrentSequence()) + 1;
    return m_lastSequence;
}

void ModifiedState::TakeSavePoint() {
    m_savePoint = m_history.CurrentSequence();
    m_modifiedOutsideHistory = false;
    Update();
}
