#pragma once
// The arrow head an edge record takes from its row's arrow-head bits (bit 0 falling, bit 1
// rising): a record entered from low into high takes the rising bit, one entered from high into
// low the falling bit; any other record takes nothing from the row (-1).
#include <cstdint>

#include "document/model/records.h"

inline int RowArrowHead(std::int32_t bits, std::int32_t before, std::int32_t state) {
    if (before == kStateLow && state == kStateHigh) return (bits & 2) ? 1 : 0;
    if (before == kStateHigh && state == kStateLow) return (bits & 1) ? 1 : 0;
    return -1;
}
