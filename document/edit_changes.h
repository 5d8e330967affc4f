#pragma once
// What the action being performed or undone reports it did, for the views and the indexes kept
// over the lists. An edit that reports only edge records changed (EdgesModified: the rows are
// found by their edge stamps, newer than the stamp read when it began) and relationships or
// sample events whose ends or host row moved (Moved) is local: views lay out again only what
// it touched. An edit that reports objects added or removed, or reports nothing at all, may have
// changed anything, and views lay everything out again.
#include <cstdint>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"

struct EditChanges {
    // The edit being run has reported something, and only local changes so far.
    bool local = false;
    std::uint64_t stampBefore = 0;
    std::vector<void*> objects;  // what Moved reported, while local
    std::uint64_t edit = 0;      // counts the edits begun

    void Begin() {
        ++edit;
        m_running = true;
        m_bumped = false;
        m_structural = false;
        m_reported = false;
        local = false;
        stampBefore = LastEdgeStamp();
        objects.clear();
    }

    // The next record of the same undo step begins: what the earlier ones reported stands, and
    // it is local only when it reports itself so too (one that reported nothing was not).
    void NextRecord() {
        if (!m_reported) Structural();
        ++edit;
        m_reported = false;
        m_bumped = false;
        local = false;
    }

    // ---- what an edit reports as it acts ----
    // The edge records of row changed (times, states, records split or merged); the row is
    // stamped. None: rows already stamped since the edit began.
    void EdgesModified(Waveform* row = nullptr) {
        if (row) MarkEdgesChanged(row);
        Report();
    }
    // A relationship or sample event whose ends or host row moved.
    void Moved(void* object) {
        Report();
        if (local && object) objects.push_back(object);
    }
    // An object renamed in place: indexes over the lists are made again; the layout is not
    // concerned.
    void Renamed() { Unreported(); }
    // Objects came or went, or something beyond edges and relationship ends changed: views lay
    // everything out again.
    void Added() { Structural(); }
    void Removed() { Structural(); }
    void Structural() {
        m_reported = true;
        m_structural = true;
        local = false;
        Unreported();
    }

    // Ends what Begin began. A run that did not stay local is a whole change: the generation
    // grows past anything made while it ran, and WholeChanges() counts it.
    void End() {
        if (!local) {
            ++m_generation;
            ++m_wholeChanges;
        }
        Reset();
    }
    // Whole changes ended so far: what only a local edit may build on (the kept layout) serves
    // while it stays.
    std::uint64_t WholeChanges() const { return m_wholeChanges; }

    // Grows whenever objects come or go or change in a way no local edit reports (an edit that
    // is not local, a load, a rename): what is kept over the lists (delay network, kept layout,
    // parameter uses) is made again then. While an edit that has not reported itself local
    // runs, it counts as grown. Unreported() grows it for a change made without any report.
    std::uint64_t Generation() const {
        if (m_running && !local && !m_bumped) {
            ++m_generation;
            m_bumped = true;
        }
        return m_generation;
    }
    // The count itself, for the name indexes: they check every name they find and look again
    // on a miss, so a change not yet counted cannot mislead them.
    std::uint64_t NamesGeneration() const { return m_generation; }
    void Unreported() { ++m_generation; }

    void Reset() {
        m_running = false;
        local = false;
        objects.clear();
    }

private:
    void Report() {
        m_reported = true;
        if (!m_structural) local = true;
    }

    bool m_running = false;
    bool m_structural = false;
    bool m_reported = false;  // by the record being run
    mutable bool m_bumped = false;
    mutable std::uint64_t m_generation = 0;
    std::uint64_t m_wholeChanges = 0;
};

// A change made outside the history (a load) run as an edit is: it reports what it does, and
// ends as one change set when the scope ends.
class ChangeScope {
public:
    explicit ChangeScope(EditChanges& changes) : m_changes(changes) { m_changes.Begin(); }
    ~ChangeScope() { m_changes.End(); }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    EditChanges& m_changes;
};

// The signals, clocks and buses of the list whose edges changed after stamp, in list order.
std::vector<Waveform*> RowsChangedSince(const ListHeader* waveforms, std::uint64_t stamp);
