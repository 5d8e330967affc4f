#include "document/commit.h"

#include <utility>

#include "document/edit_history.h"
#include "platform/trace.h"

Commit& Commit::Stage(EditRequest request) {
    if (!m_requests.empty()) {
        Trace("A commit holds one request\n");
        return *this;
    }
    m_requests.push_back(std::move(request));
    return *this;
}

Commit& Commit::Also(EditRequest request) {
    m_requests.push_back(std::move(request));
    return *this;
}

ChangeSet Commit::Push() {
    if (m_requests.empty()) return NoChange();
    std::vector<EditRequest> requests(std::move(m_requests));
    m_requests.clear();
    return HistoryOf(m_doc).RecordStep(std::move(requests));
}

ChangeSet Commit::PushPerformed() {
    if (m_requests.empty()) return NoChange();
    std::vector<EditRequest> requests(std::move(m_requests));
    m_requests.clear();
    if (requests.size() != 1) {
        Trace("A drag records one request\n");
        return NoChange();
    }
    return HistoryOf(m_doc).RecordPerformed(std::move(requests.front()));
}

ChangeSet Commit::Undo(CTimingDoc& doc) { return HistoryOf(doc).Undo(); }

ChangeSet Commit::Redo(CTimingDoc& doc) { return HistoryOf(doc).Redo(); }
