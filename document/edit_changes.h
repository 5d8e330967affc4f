#pragma once
// What the action being performed or undone reports it did, for the views and the indexes kept
// over the lists. An edit that writes only edge records (Commit::Modify of a row: the rows are
// found by their edge stamps, newer than the stamp read when it began) and the ends or host
// rows of relationships or sample events (Commit::Modify of the object) is local: views lay out
// again only what it touched. An edit that reports objects added or removed, names a ruler or
// drawing it writes, or reports nothing at all, may have changed anything, and views lay
// everything out again.
#include <cstdint>
#include <vector>

#include "document/change_set.h"
#include "document/model/list.h"
#include "document/model/records.h"

class EditChanges {
public:
    // ---- what is read of the edit being run ----
    // It has reported something, and only local changes so far.
    bool Local() const { return m_local; }
    // The last edge stamp handed out when it began: rows stamped since are the ones it changed.
    std::uint64_t StampBefore() const { return m_stampBefore; }
    // The relationships and sample events it reported moved, while local.
    const std::vector<MovedObject>& MovedObjects() const { return m_moved; }
    // Every object it named (Commit::Modify), whatever its scope: what its change set names.
    const std::vector<MovedObject>& NamedObjects() const { return m_named; }
    // Counts the edits begun.
    std::uint64_t Edit() const { return m_edit; }
    // An edit (or a load) is being run: what it changed is not all reported yet.
    bool Running() const { return m_running; }

    // ---- what an edit reports as it acts, besides what it writes through its commit ----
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
        m_local = false;
        Unreported();
    }

    // Whole changes ended so far: what only a local edit may build on (the kept layout) serves
    // while it stays.
    std::uint64_t WholeChanges() const { return m_wholeChanges; }

    // Grows whenever objects come or go or change in a way no local edit reports (an edit that
    // is not local, a load, a rename): what is kept over the lists (delay network, kept layout,
    // parameter uses) is made again then. While an edit that has not reported itself local
    // runs, it counts as grown. Unreported() grows it for a change made without any report.
    std::uint64_t Generation() const {
        if (m_running && !m_local && !m_bumped) {
            ++m_generation;
            m_bumped = true;
        }
        return m_generation;
    }
    // The count itself, for the name indexes: they check every name they find and look again
    // on a miss, so a change not yet counted cannot mislead them.
    std::uint64_t NamesGeneration() const { return m_generation; }
    void Unreported() { ++m_generation; }

private:
    // Begun and ended only by a commit's scope (document/commit.h), which the history and a
    // load hold, and reported to by the commit's Modify.
    friend class Commit;
    friend class CommitScope;
    friend class EditHistory;

    void Begin(std::uint64_t stampBefore) {
        ++m_edit;
        m_running = true;
        m_bumped = false;
        m_structural = false;
        m_reported = false;
        m_local = false;
        m_stampBefore = stampBefore;
        m_moved.clear();
        m_named.clear();
    }

    // The next record of the same undo step begins: what the earlier ones reported stands, and
    // it is local only when it reports itself so too (one that reported nothing was not).
    void NextRecord() {
        if (!m_reported) Structural();
        ++m_edit;
        m_reported = false;
        m_bumped = false;
        m_local = false;
    }

    // The edge records of rows changed (times, states, records split or merged); the rows were
    // stamped, which is how the change set finds them.
    void EdgesModified() { Report(); }
    // An object named before it is written: a relationship or sample event whose ends or host
    // row moved (local), or a ruler or drawing (a whole change).
    void Moved(MovedObject object) {
        m_named.push_back(object);
        if (!MovesLocally(object)) {
            Structural();
            return;
        }
        Report();
        if (m_local) m_moved.push_back(object);
    }

    // Ends what Begin began. A run that did not stay local is a whole change: the generation
    // grows past anything made while it ran, and WholeChanges() counts it.
    void End() {
        if (!m_local) {
            ++m_generation;
            ++m_wholeChanges;
        }
        Reset();
    }
    // Ends it as though nothing ran.
    void Reset() {
        m_running = false;
        m_local = false;
        m_moved.clear();
        m_named.clear();
    }
    void Report() {
        m_reported = true;
        if (!m_structural) m_local = true;
    }

    bool m_local = false;
    std::uint64_t m_stampBefore = 0;
    std::vector<MovedObject> m_moved;
    std::vector<MovedObject> m_named;
    std::uint64_t m_edit = 0;
    bool m_running = false;
    bool m_structural = false;
    bool m_reported = false;  // by the record being run
    mutable bool m_bumped = false;
    mutable std::uint64_t m_generation = 0;
    std::uint64_t m_wholeChanges = 0;
};

// The signals, clocks and buses of the list whose edges changed after stamp, in list order.
std::vector<Waveform*> RowsChangedSince(const ListHeader* waveforms, std::uint64_t stamp);
