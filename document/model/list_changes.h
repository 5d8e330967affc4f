#pragma once
// A stamp for the changes a list's own links cannot show (an item's name rewritten in place,
// items reordered inside their nodes): the code making them calls MarkListsChanged. Indexes built
// over a list (the parameters by name) keep this stamp and the list's links they were built at,
// and are rebuilt once either moved.
#include <cstdint>

std::uint64_t ListChangeStamp();
void MarkListsChanged();
