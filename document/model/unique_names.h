#pragma once
// Names for new objects and for copies: the kind's prefix with the first free number. Numbers go
// on past 499 when every lower one is taken, so a name handed out is never a duplicate; texts are
// cut so that name and number always fit the buffer.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "document/model/list.h"

// Kind codes of the name generators besides ObjectKind: -1 a flag name built on the flag type
// already in the buffer, 250 + RelationshipKind the relationship kinds.
constexpr int kUniqueKindFlagType = -1;
constexpr int kUniqueKindRelationship = 250;

// Writes the first free default name of the kind ("Sig%d", "@&-Ruler%d", "Delay%d" ...) into the
// buffer, looking it up in list. Kinds without a default name (4, 5, 9 ...) write nothing.
// Returns none: the name written is free.
SListNode* MakeUniqueName(int kind, char* buffer, std::size_t size, const ListHeader* list);
template <std::size_t N>
SListNode* MakeUniqueName(int kind, char (&buffer)[N], const ListHeader* list) {
    return MakeUniqueName(kind, buffer, N, list);
}

// name itself when no object of the list carries it, else the first free "%s_%d" (1, 2, 3 ...);
// *changed (when given) tells whether it had to change. The result lies in a buffer of each
// function, valid until its next call, and always fits an 80-character name field.
const char* MakeUniqueRelationshipName(const char* name, const ListHeader* relationships, int* changed);
const char* MakeUniqueFlagName(const char* name, const ListHeader* flags, int* changed);
const char* MakeUniqueSampleEventName(const char* name, const ListHeader* sampleEvents, int* changed);

// The search of a copy's name: "%s-%d" from base with 1, 2, ... ("@&-Ruler%d"/"@&-Spacer%d" for
// rulers and separators, base unused), the first one found neither in extra (when given) nor in
// own, the diagram's list of that kind. Kinds that name nothing end with the base and 499.
void MakeUniqueCopyNameIn(int kind, const char* base, char* buffer, std::size_t size,
                          const ListHeader* extra, const ListHeader* own);
// The same search of a copy's name ("%s-%d" from base) for the kinds other than rulers and
// separators, asking taken whether a candidate is in use: for a caller that names many copies and
// keeps the names in use itself. next (when given) is the number to try first, and is left one
// past the number taken: a caller naming many copies of one base starts where the last ended.
void MakeUniqueCopyName(const char* base, char* buffer, std::size_t size,
                           const std::function<bool(const char*)>& taken, long* next = nullptr);
// The same search for a bus's copy, its bit range kept last ("D-1[7:0]" for "D[7:0]"), so that
// the bit rows its name gives ("D-1_0", ...) are not the original's.
void MakeUniqueBusCopyName(const char* name, char* buffer, std::size_t size,
                           const std::function<bool(const char*)>& taken, long* next = nullptr);
