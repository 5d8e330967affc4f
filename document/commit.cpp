/*
 * Carries staged edit requests to the document's edit history, and tracks what a live edit writes
 * so that it can be recorded or put back. Push hands staged requests to the history to record. A
 * live commit goes through PushPerformed instead, which closes it and records its one request as
 * already done, under a CommitScope that starts from the stamp taken at Open. Modify and Note fill
 * the commit's lists and sets. Open, Close and CommitScope chain the history's m_inScope pointer,
 * so nested commits give scope back in the order they opened.
 */
#include "document/commit.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "document/edit_history.h"
#include "document/note_anchors.h"
#include "document/shown_bus_copies.h"
#include "document/stored_alike.h"
#include "platform/trace.h"

Commit::Commit(CTimingDoc& doc) : m_doc(doc) {}

Commit::Commit(CTimingDoc& doc, EditChanges& changes) : m_doc(doc), m_reporting(&changes) {}

Commit::~Commit() {
    if (m_open) Revert();
}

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
    if (m_open) return PushPerformed();
    if (m_requests.empty()) return NoChange();
    // The moved-from vector is left valid but unspecified; clearing it leaves the commit empty for
    // the next Stage.
    std::vector<EditRequest> requests(std::move(m_requests));
    m_requests.clear();
    return HistoryOf(m_doc).RecordStep(std::move(requests));
}

ChangeSet Commit::PushPerformed() {
    std::vector<EditRequest> requests(std::move(m_requests));
    m_requests.clear();
    if (requests.size() > 1) Trace("A drag records one request\n");
    // Zero or several requests record nothing; an open commit is reverted so that its writes do
    // not stay unrecorded.
    if (requests.size() != 1) {
        if (m_open) Revert();
        return NoChange();
    }
    // The shown buses the live edit wrote, as it found them: their bit rows follow them now.
    std::unique_ptr<ShownBusRecorder> shownBuses = std::move(m_shownBuses);
    std::unique_ptr<NoteAnchors> anchors = std::move(m_noteAnchors);
    // The stamp is read here so that the scope below counts rows stamped since Open as this
    // step's.
    const std::uint64_t stampAtOpen = m_stampAtOpen;
    // A commit never opened, or one that changed more than it named, is recorded without its moved
    // objects; only the shown-bus case needs a scope, marked structural.
    if (!m_open || m_more) {
        Close();
        if (!shownBuses) return HistoryOf(m_doc).RecordPerformed(std::move(requests.front()), nullptr, std::move(anchors));
        // The bit rows follow their buses under a scope of their own, in a step that stays whole.
        CommitScope scope(m_doc, stampAtOpen);
        ChangesOf(m_doc).Structural();
        ChangeSet change = HistoryOf(m_doc).RecordPerformed(std::move(requests.front()), shownBuses.get(), std::move(anchors));
        scope.End();
        return change;
    }
    // What the live edit wrote is the step's change set: its rows by their stamps since the
    // commit opened, and the objects it named.
    std::vector<MovedObject> moved(std::move(m_moved));
    // Close comes before the scope: it gives m_inScope back to the outer commit, which the scope
    // then saves and replaces with the history's commit.
    Close();
    CommitScope scope(m_doc, stampAtOpen);
    ChangesOf(m_doc).EdgesModified();
    for (const MovedObject& object : moved) ChangesOf(m_doc).Moved(object);
    ChangeSet change = HistoryOf(m_doc).RecordPerformed(std::move(requests.front()), shownBuses.get(), std::move(anchors));
    scope.End();
    return change;
}


ChangeSet Commit::Undo(CTimingDoc& doc) { return HistoryOf(doc).Undo(); }

ChangeSet Commit::Redo(CTimingDoc& doc) { return HistoryOf(doc).Redo(); }

// ---- writes ----

void Commit::MarkEdgesChanged(Waveform* row) {
    if (row) StampEdges(row);
}

void Commit::Note(Waveform* row) {
    // The set keeps m_rows free of duplicates, in order of first write; outside a live commit
    // nothing is listed.
    if (m_open && m_rowSet.insert(row).second) m_rows.push_back(row);
}

void Commit::Note(MovedObject object) {
    if (m_reporting) m_reporting->Moved(object);
    if (m_open && m_movedSet.insert(object).second) m_moved.push_back(object);
}

void Commit::Modify(Waveform* row) {
    if (!row) return;
    if (m_open) {
        // A row in a shown bus is handed to the recorder before it changes, so that its bit rows
        // can follow it when the step is pushed.
        if (ShownBusRecorder::InShownBus(row)) {
            if (!m_shownBuses) m_shownBuses = std::make_unique<ShownBusRecorder>(m_doc);
            m_shownBuses->BeforeChange(row);
        }
    } else if (m_reporting) {
        HistoryOf(m_doc).BeforeRowChange(row);
    }
    MarkEdgesChanged(row);
    Note(row);
}

void Commit::ModifyLocal(Waveform* row) {
    Modify(row);
    EdgesOnly();
}

void Commit::Modify(Waveform* row, Edge* edge) {
    if (!row) return;
    // Only the first write of an edge keeps a copy, so Revert restores what was found after Open,
    // not some midway state.
    if (m_open && edge && m_keptRecords.insert(edge).second) m_kept.push_back({row, edge, *edge});
    ModifyLocal(row);
}

void Commit::Modify(const Relationship* relationship) {
    if (relationship) Note(MovedObject(relationship));
}

void Commit::Modify(const SampleEvent* event) {
    if (event) Note(MovedObject(event));
}

void Commit::Modify(const CustomRuler* ruler) {
    if (ruler) Note(MovedObject(ruler));
}

void Commit::Modify(const Drawing* drawing) {
    if (drawing) Note(MovedObject(drawing));
}

void Commit::EdgesOnly() {
    if (m_reporting) m_reporting->EdgesModified();
}

// ---- a live edit ----

void Commit::Open() {
    if (m_open) return;
    EditHistory& history = HistoryOf(m_doc);
    m_open = true;
    m_more = false;
    m_stampAtOpen = LastEdgeStamp();
    m_outer = history.m_inScope;
    history.m_inScope = this;
    m_kept.clear();
    m_rows.clear();
    m_moved.clear();
    m_keptRecords.clear();
    m_rowSet.clear();
    m_movedSet.clear();
    m_writes.emplace();
    m_noteAnchors = NoteAnchors::Take(m_doc);
}

void Commit::Revert() {
    if (!m_open) return;
    // Each kept record takes back its first-found value; the rows are then stamped again so that
    // the change set sees the restore.
    for (auto k = m_kept.rbegin(); k != m_kept.rend(); ++k) *k->record = k->was;
    for (Waveform* row : m_rows) MarkEdgesChanged(row);
    m_requests.clear();
    Close();
}

bool Commit::LeftAsFound() const {
    if (!m_open || m_more) return false;
    // With no kept edges this is true.
    return std::all_of(m_kept.begin(), m_kept.end(), [](const KeptEdge& k) { return StoredAlike(&k.was, k.record); });
}

void Commit::Close() {
    if (!m_open) return;
    m_writes.reset();
    HistoryOf(m_doc).m_inScope = m_outer;
    m_outer = nullptr;
    m_open = false;
    // m_rows and m_rowSet are not cleared here, so ModifiedRows stays readable after Push or
    // Revert until the next Open.
    m_kept.clear();
    m_moved.clear();
    m_keptRecords.clear();
    m_movedSet.clear();
    m_shownBuses.reset();
    m_noteAnchors.reset();
}

// ---- scopes ----

CommitScope::CommitScope(CTimingDoc& doc) : CommitScope(doc, LastEdgeStamp()) {}

CommitScope::CommitScope(CTimingDoc& doc, std::uint64_t stampBefore)
    : m_history(HistoryOf(doc)), m_outer(m_history.m_inScope) {
    // Starts the history's change record from stampBefore, and makes the history's commit the one
    // CommitOf returns until End or Drop.
    m_history.m_changes.Begin(stampBefore);
    m_history.m_inScope = &m_history.m_commit;
}

CommitScope::~CommitScope() { End(); }

void CommitScope::End() {
    if (m_ended) return;
    m_ended = true;
    m_history.m_inScope = m_outer;
    m_history.m_changes.End();
}

void CommitScope::Drop() {
    if (m_ended) return;
    m_ended = true;
    m_history.m_inScope = m_outer;
    m_history.m_changes.Reset();
}

Commit& CommitOf(CTimingDoc& doc) {
    EditHistory& history = HistoryOf(doc);
    // With no commit in scope, the history's commit is returned even though no scope holds it.
    return history.m_inScope ? *history.m_inScope : history.m_commit;
}
