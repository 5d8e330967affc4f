#pragma once
// The undo history of one document: a doubly linked list of EditAction records (the current node
// is the last one performed), the table of kinds that makes and runs them, and recording, undo,
// redo and repeat. Every edit reaches it through a Commit (document/commit.h); each step says what
// it changed (a ChangeSet), and the document's views are handed the same change set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/change_set.h"
#include "document/commit.h"
#include "document/edit_changes.h"
#include "document/note_anchors.h"
#include "document/shown_bus_copies.h"

class CTimingDoc;
class EditRequest;
class ActionKindTable;
struct EditAction;
struct ListHeader;
struct DListNode;

class EditHistory {
public:
    explicit EditHistory(CTimingDoc& doc) : m_doc(doc), m_commit(doc, m_changes) {}
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Builds a record of the request's code, completes it from the request (the kind's family
    // file under document/actions/ says what each slot holds; objects handed over are taken over
    // by the record, and freed with the request when the record cannot be made), pushes and
    // performs it, and says what changed. A code the table lacks is traced and refused; out of
    // memory: nothing recorded.
    ChangeSet Record(EditRequest&& request);
    // The same for a change a drag has already made in the diagram: the request's second slot
    // is the copy of what was there before the drag, and the record is pushed without performing
    // it. Only kinds whose undo needs nothing from perform accept it
    // (ActionKind::performedByDrag).
    // shownBuses: the shown buses the change touched, copied as the edit found them; their bit
    // rows are brought to agree with them as part of the step. anchors: the rows the annotations
    // followed when the edit began.
    ChangeSet RecordPerformed(EditRequest&& request, ShownBusRecorder* shownBuses = nullptr,
                              std::unique_ptr<NoteAnchors> anchors = nullptr);
    // Several requests as one undo step: each is completed once the ones before it were
    // performed, and performed; requests that cannot be made are left out. Undo undoes them in
    // reverse order, redo redoes them in order; the step bears the first one's text (or the text
    // of a later one that names the step, EditRequest::namesStep), and its change set covers all
    // of them.
    ChangeSet RecordStep(std::vector<EditRequest>&& requests);

    // Undo and redo of one step; ChangeSet::nothing when there is none.
    ChangeSet Undo();
    ChangeSet Redo();
    // Pushes the next repetition of the history's last record (Add signal, Insert Break, Add
    // State, Add Custom Ruler, Add Waveform Separator).
    void Repeat();
    bool CanRepeat() const;

    // Texts of the Undo and Redo items; none when there is nothing to undo or redo.
    const char* UndoDescription() const;
    const char* RedoDescription() const;
    // Sequence number of the current record; 0 when none.
    std::int32_t CurrentSequence() const;
    // The record of the current node; none when none.
    EditAction* Current() const;
    // The records, oldest first (items are EditAction); none until the first.
    const ListHeader* Records() const { return m_records; }
    const DListNode* CurrentNode() const { return m_current; }
    // Frees every record.
    void Clear();

    // What the action being run reports it did (EditChanges); a step's change set is made from it.
    // Its writes are reported through the commit in scope (CommitOf).
    EditChanges& Changes() { return m_changes; }
    const EditChanges& Changes() const { return m_changes; }

    // The kinds this history's records are made and run by (the standard table until told).
    const ActionKindTable& Kinds() const;
    void UseKinds(const ActionKindTable& kinds) { m_kinds = &kinds; }

private:
    friend class Commit;
    friend class CommitScope;
    friend Commit& CommitOf(CTimingDoc& doc);

    // A completed record, or none when the code is unknown or the record cannot be made.
    EditAction* MakeRecord(EditRequest& request);
    // Cuts the redo branch, numbers the record, drops the oldest beyond the undo depth, appends
    // it as the current record and performs it (unless told it is already performed). Takes
    // the record over.
    // more: further requests of the same step, made and performed after it.
    ChangeSet Push(EditAction* action, bool perform = true, std::vector<EditRequest>* more = nullptr,
                   ShownBusRecorder* shownBuses = nullptr, std::unique_ptr<NoteAnchors> anchors = nullptr);
    ChangeSet PerformCurrent(std::vector<EditRequest>* more = nullptr);
    // Performs or undoes the current step through its records' kinds (and makes and performs
    // more after it); what it changed.
    ChangeSet RunCurrent(bool undo, std::vector<EditRequest>* more = nullptr);
    bool EnsureList();
    // The shown buses whose rows the run changed show their bits again (BusRows::FollowChangedBuses),
    // recorder (if any) told before each of them changes. With settled, the delays tied to the
    // rows the follow wrote are settled, copies of the rows they move going there first, and the
    // buses they move follow in turn, until nothing moves. Delays that move the buses round for
    // ever (a cycle through bit rows and buses that cannot hold) are found by the rounds outgrowing
    // the rows they move: the names of the buses they moved then; none when all settled.
    std::string FollowShownBuses(ShownBusRecorder* recorder, ListHeader** settled = nullptr);
    // The step just performed (or redone) moved shown buses without end: it is undone, and
    // dropped from the history unless redone, with a message naming the buses.
    ChangeSet TakeBackUnsettled(bool drop);
    // A row is about to be written by the commit the history runs its records in.
    void BeforeRowChange(const Waveform* row) {
        if (m_shownBuses) m_shownBuses->BeforeChange(row);
    }
    // Takes the newest record out again, after its first perform refused.
    void DropNewest();

    CTimingDoc& m_doc;
    ListHeader* m_records = nullptr;
    DListNode* m_current = nullptr;
    const ActionKindTable* m_kinds = nullptr;
    EditChanges m_changes;
    // The commit every record is performed and undone in (in scope while a CommitScope holds
    // it), and the commit in scope now: a live one, this one, or none.
    Commit m_commit;
    Commit* m_inScope = nullptr;
    bool m_refused = false;  // the last run was one record whose perform refused
    std::string m_unsettled;  // buses the last perform's delays could not settle; none when they did
    ShownBusRecorder* m_shownBuses = nullptr;  // while a step is performed: copies for its undo
};

// The history of doc, for a caller that holds the document only to reach its history.
EditHistory& HistoryOf(CTimingDoc& doc);
const EditHistory& HistoryOf(const CTimingDoc& doc);
// What the action being run in doc reports it did.
EditChanges& ChangesOf(CTimingDoc& doc);
const EditChanges& ChangesOf(const CTimingDoc& doc);
