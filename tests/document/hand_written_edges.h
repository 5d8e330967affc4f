#pragma once
// A test's own write to a row's edge records, made by hand outside any edit (building a case, or
// standing in for an edit the test does not run): stamped as a commit stamps what it writes, in
// an edge write scope of its own.
#include "document/model/records.h"

inline void StampHandWrittenEdges(Waveform* w) {
    EdgeWriteScope writes;
    StampEdges(w);
}
