#pragma once
// A stamp that every change of a doubly linked list's links moves forward (a node linked or
// unlinked, a list destroyed). Indexes built over such a list (the parameters by name) keep the
// stamp they were built at and are rebuilt once it moved. Changes the list operations cannot see
// (an item's name rewritten in place, items reordered inside their nodes) call MarkListsChanged.
#include <cstdint>

std::uint64_t ListChangeStamp();
void MarkListsChanged();
