#pragma once
// What the action being performed or undone touched, for the views: the rows whose edge times
// changed (their edge stamps are newer than the stamp read when it began) and the relationships
// and sample events whose ends or host row it moved. An action that may change anything else
// (rows, lists, settings) is not local, and views lay everything out again.
#include <cstdint>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"

struct EditChanges {
    bool local = false;
    std::uint64_t stampBefore = 0;
    std::vector<void*> objects;
    // Grows whenever objects come or go or change in a way no local edit reports (an action that
    // is not local, a load): indexes kept over the lists are made again then. Code that changes
    // relationships or rows outside the action history calls Unreported().
    std::uint64_t generation = 0;
    std::uint64_t edit = 0;  // counts the edits begun

    void Begin(bool isLocal) {
        ++edit;
        local = isLocal;
        stampBefore = LastEdgeStamp();
        objects.clear();
    }
    void Moved(void* object) {
        if (local && object) objects.push_back(object);
    }
    // Objects came or went: views lay everything out again.
    void Structural() {
        local = false;
        Unreported();
    }
    void Unreported() { ++generation; }
    void Reset() {
        local = false;
        objects.clear();
    }
};

// The signals, clocks and buses of the list whose edges changed after stamp, in list order.
std::vector<Waveform*> RowsChangedSince(const ListHeader* waveforms, std::uint64_t stamp);
