#pragma once
// The one way an edit changes the diagram: it stages its typed request and pushes it once. The
// push records the undo step in the document's action history (which performs it) and says what
// changed; the views are handed the same change set on the way.
#include <optional>

#include "document/change_set.h"
#include "document/edit_request.h"

class CTimingDoc;

class Commit {
public:
    explicit Commit(CTimingDoc& doc) : m_doc(doc) {}
    Commit(const Commit&) = delete;
    Commit& operator=(const Commit&) = delete;

    // Stages the request of this edit. One undo step is one request: a second one is refused
    // (traced) and freed with what it holds.
    Commit& Stage(EditRequest request);
    bool Staged() const { return m_request.has_value(); }

    // Records and performs what is staged; what it changed (ChangeSet::nothing when nothing was
    // staged or the request was refused). The commit is empty afterwards.
    ChangeSet Push();
    // Records what is staged as already done by a drag, without performing it (only kinds that
    // allow it; see ActionKind::performedByDrag).
    ChangeSet PushPerformed();

    // Undoes or redoes one step of the document's history; what it changed.
    static ChangeSet Undo(CTimingDoc& doc);
    static ChangeSet Redo(CTimingDoc& doc);

private:
    CTimingDoc& m_doc;
    std::optional<EditRequest> m_request;
};
