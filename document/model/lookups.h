#pragma once
// Finding objects by name (ASCII case-insensitive; nothing else normalised), neighbours in the
// waveform list and parameter-name comparison. Lookups return the first matching node, or none
// when the list is none, empty or holds no match.
#include <cstdint>
#include <string>

#include "document/model/list.h"
#include "document/model/records.h"

// ASCII case-insensitive comparison of two names (none reads as empty): 0 when equal, otherwise
// negative or positive by the first differing character after folding to lower case.
int CompareNoCase(const char* a, const char* b);
inline bool NamesEqual(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }

SListNode* FindWaveformByName(const char* name, const ListHeader* waveforms);  // signals, clocks, buses
// Walks of a row list for a name made on this thread so far (by FindWaveformByName, or noted by
// a check that walks the rows itself): what the kept indexes spare an edit, for tests and
// benchmarks to check.
std::uint64_t RowNameWalks();
void NoteRowNameWalk();
// Walks of a sample event list for the events on some rows made on this thread so far, likewise.
std::uint64_t SampleEventWalks();
void NoteSampleEventWalk();
// Walks of an annotation list for how far down the annotations reach (the diagram's extent)
// made on this thread so far, likewise.
std::uint64_t AnnotationWalks();
void NoteAnnotationWalk();
SListNode* FindCustomRulerByName(const char* name, const ListHeader* waveforms, int alsoAlias);
SListNode* FindSeparatorByName(const char* name, const ListHeader* waveforms);
SListNode* FindRelationshipByName(const char* name, const ListHeader* relationships);
SListNode* FindFlagEventByName(const char* name, const ListHeader* flags);
SListNode* FindNamedItem(const char* name, const ListHeader* list);  // sample events or drawings
DListNode* FindParameterByName(const char* name, const ListHeader* parameters);
// Indexes of a parameter list by name FindParameterByName made on this thread so far (a long list
// is indexed when first asked, and again after it changed), for tests and benchmarks to check.
std::uint64_t ParameterIndexBuilds();

// The node before node; none when node is the first one or not in the list.
SListNode* FindPreviousNode(const ListHeader* list, const SListNode* node);
// The node before node in the waveform list, unless that is a custom ruler or a separator.
SListNode* GetPreviousSignalNode(const SListNode* node, const ListHeader* waveforms);
// The bus owning a bit row (the first following row that is not a bit row); node itself otherwise.
SListNode* FindOwnerBusNode(SListNode* node);
// The name field of a waveform-list item by its kind.
char* GetObjectNamePtr(void* item);
const char* GetObjectNamePtr(const void* item);
// Whether a waveform-list item is hidden, by its kind.
bool IsRowItemHidden(const void* item);

// A heap copy of name cut at its first "(" (and the blanks right before it). Free with FreeHeapText.
char* CopyNameWithoutArgs(const char* name);
// Case-insensitive comparison of two parameter names with their argument lists ignored.
int CompareParameterNames(const char* a, const char* b);
// The key under which CompareParameterNames finds a name equal: cut before its argument list and
// folded to lower case.
std::string FoldedStem(const char* name);
