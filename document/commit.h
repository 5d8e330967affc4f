#pragma once
// The one way an edit changes the diagram: it stages its typed request and pushes it once. The
// push records the undo step in the document's action history (which performs it) and says what
// changed; the views are handed the same change set on the way.
#include <vector>

#include "document/change_set.h"
#include "document/edit_request.h"

class CTimingDoc;

class Commit {
public:
    explicit Commit(CTimingDoc& doc) : m_doc(doc) {}
    Commit(const Commit&) = delete;
    Commit& operator=(const Commit&) = delete;

    // Stages the request of this edit. A second Stage is refused (traced) and freed with what it
    // holds: an edit of several requests says so with Also.
    Commit& Stage(EditRequest request);
    // Stages one more request of the same undo step (the first when none is staged yet).
    Commit& Also(EditRequest request);
    bool Staged() const { return !m_requests.empty(); }

    // Records and performs what is staged as one undo step; what it changed, all requests
    // together (ChangeSet::nothing when nothing was staged or every request was refused). The
    // commit is empty afterwards.
    ChangeSet Push();
    // Records the one request staged as already done by a drag, without performing it (only
    // kinds that allow it; see ActionKind::performedByDrag). Several are refused.
    ChangeSet PushPerformed();

    // Undoes or redoes one step of the document's history; what it changed.
    static ChangeSet Undo(CTimingDoc& doc);
    static ChangeSet Redo(CTimingDoc& doc);

private:
    CTimingDoc& m_doc;
    std::vector<EditRequest> m_requests;
};
