#pragma once
// The one way an edit changes the diagram. An edit of the history stages its typed request and
// pushes it once: the push records the undo step in the document's action history (which
// performs it) and says what changed; the views are handed the same change set on the way.
//
// Every write of a record goes through a commit: whatever writes an edge, a relationship's ends,
// an event's ends, a ruler or a drawing calls Modify first, on the commit it was handed or the
// one in scope (CommitOf). Modify stamps the row (the change set finds changed rows by their
// stamps) and names the object in the change set. The history runs every perform and undo
// inside its own commit (a CommitScope, which ends however the run ends); a load runs whole
// inside one too. An edit the user makes live (an edge dragged) opens a commit of its own: it
// keeps what it wrote, and ends with Push (one undo step, recorded as already performed) or
// Revert (everything put back). In debug builds, stamping a row with no commit in scope asserts.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "document/change_set.h"
#include "document/edit_request.h"
#include "document/model/records.h"

class CTimingDoc;
class EditChanges;
class EditHistory;
class NoteAnchors;
class ShownBusRecorder;

class Commit {
public:
    explicit Commit(CTimingDoc& doc);
    // A live commit neither pushed nor reverted is reverted.
    ~Commit();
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
    // commit is empty afterwards. A live commit records its one request as already performed.
    ChangeSet Push();
    // Records the one request staged as already done (by a drag, or an edit of the parameters in
    // place), without performing it (only kinds that allow it; see ActionKind::performedByDrag).
    // Several are refused. A live commit ends: what it wrote is this step's change set.
    ChangeSet PushPerformed();

    // ---- before a record is written ----
    // The row's edge records are about to change (times, states, records added, split or
    // removed): stamps the row, which names it in the change set.
    void Modify(Waveform* row);
    // The same, and the record being run says it changes edge records only (with what else it
    // names through Modify): a local edit, unless it reports more.
    void ModifyLocal(Waveform* row);
    // One edge record of the row is about to be written in place (times and uncertainties, never
    // its texts or its place in the list): as ModifyLocal, and a live commit keeps the record
    // as it was first found, for Revert.
    void Modify(Waveform* row, Edge* edge);
    // A relationship or sample event whose ends, lane or host row are about to change (local).
    void Modify(const Relationship* relationship);
    void Modify(const SampleEvent* event);
    // A ruler (its fields, flags or graduations) or a drawing (its corners, label or fields) about
    // to be written: named, and the step is a whole change. A live commit keeps nothing of them
    // for Revert: every edit of them is recorded as it is made.
    void Modify(const CustomRuler* ruler);
    void Modify(const Drawing* drawing);
    // The record being run changed edge records only, on rows it has already stamped.
    void EdgesOnly();

    // ---- a live edit ----
    // Opens the commit for an edit made in steps before it is recorded: the writes through it
    // are kept until Push or Revert, and it is the commit in scope (CommitOf) meanwhile. Commits
    // open in the order they close.
    void Open();
    bool IsOpen() const { return m_open; }
    // The live edit changed more than it names through Modify: its step is a whole change.
    void ChangedMore() { m_more = true; }
    // Puts back every edge record written through Modify(row, edge) since Open, stamps the rows
    // written again, and ends the commit with nothing recorded.
    void Revert();
    // The rows written through the commit since Open, in the order first written.
    const std::vector<Waveform*>& ModifiedRows() const { return m_rows; }
    // An edge record written through Modify(row, edge) since Open, as it was first found.
    struct KeptEdge {
        Waveform* row;
        Edge* record;
        Edge was;
    };
    // Those records, in the order first written.
    const std::vector<KeptEdge>& KeptEdges() const { return m_kept; }
    // Whether every edge record written since Open would be stored as it was found (an edge
    // dragged away and back), so that its step would change nothing.
    bool LeftAsFound() const;

    // Undoes or redoes one step of the document's history; what it changed.
    static ChangeSet Undo(CTimingDoc& doc);
    static ChangeSet Redo(CTimingDoc& doc);

private:
    friend class EditHistory;
    friend class CommitScope;
    // The commit the history runs its records in: its writes are reported to changes.
    Commit(CTimingDoc& doc, EditChanges& changes);

    // Gives the row a new edge stamp (asserts in debug builds when no commit is in scope).
    static void MarkEdgesChanged(Waveform* row);
    void Note(Waveform* row);
    void Note(MovedObject object);
    // Ends a live commit, its scope given back to the one open before it.
    void Close();


    CTimingDoc& m_doc;
    std::vector<EditRequest> m_requests;
    EditChanges* m_reporting = nullptr;  // the history's record, for the commit the history runs in
    // A live commit: what Open found and what it wrote since.
    bool m_open = false;
    std::uint64_t m_stampAtOpen = 0;
    bool m_more = false;
    Commit* m_outer = nullptr;
    std::optional<EdgeWriteScope> m_writes;
    std::vector<KeptEdge> m_kept;
    std::vector<Waveform*> m_rows;
    std::vector<MovedObject> m_moved;
    // What the three lists hold, so that a write finds whether it is the first in constant time
    // (a delay check's trial writes thousands of edges through one commit).
    std::unordered_set<const Edge*> m_keptRecords;
    std::unordered_set<const Waveform*> m_rowSet;
    std::unordered_set<MovedObject> m_movedSet;
    // The shown buses (with their bit rows) a live edit wrote, copied before its first write.
    std::unique_ptr<ShownBusRecorder> m_shownBuses;
    // The rows the annotations followed when the live edit began (the paints during it anchor
    // them anew).
    std::unique_ptr<NoteAnchors> m_noteAnchors;
};

// A run of writes that ends as one change set: the history's perform, undo and redo of a step,
// and a load. It begins the history's record of changes, makes the history's commit the one in
// scope, and ends both however it ends (an exception ends the record as a whole change).
class CommitScope {
public:
    explicit CommitScope(CTimingDoc& doc);
    // stampBefore: rows stamped since are this run's (a live commit's writes before it).
    CommitScope(CTimingDoc& doc, std::uint64_t stampBefore);
    ~CommitScope();
    CommitScope(const CommitScope&) = delete;
    CommitScope& operator=(const CommitScope&) = delete;

    // Ends the record now: a run that was not local counts as a whole change.
    void End();
    // Ends it as though nothing ran.
    void Drop();

private:
    EditHistory& m_history;
    Commit* m_outer;
    EdgeWriteScope m_writes;
    bool m_ended = false;
};

// The commit in scope in the document: the live commit open last, or the one the history runs
// its records in (in scope only while a CommitScope holds it).
Commit& CommitOf(CTimingDoc& doc);
