#include "document/commit.h"

#include <utility>

#include "document/edit_history.h"
#include "document/timing_doc.h"
#include "platform/trace.h"

Commit& Commit::Stage(EditRequest request) {
    if (m_request) {
        Trace("A commit holds one request\n");
        return *this;
    }
    m_request.emplace(std::move(request));
    return *this;
}

ChangeSet Commit::Push() {
    if (!m_request) return NoChange();
    EditRequest request(std::move(*m_request));
    m_request.reset();
    return m_doc.History().Record(std::move(request));
}

ChangeSet Commit::PushPerformed() {
    if (!m_request) return NoChange();
    EditRequest request(std::move(*m_request));
    m_request.reset();
    return m_doc.History().RecordPerformed(std::move(request));
}

ChangeSet Commit::Undo(CTimingDoc& doc) { return doc.History().Undo(); }

ChangeSet Commit::Redo(CTimingDoc& doc) { return doc.History().Redo(); }
