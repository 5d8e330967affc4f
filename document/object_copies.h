#pragma once
// Copies (a new record equal to a given one) and assigns (an existing record made equal to
// another) of every record kind, the text setters, ruler graduations, and the deleters of the
// composite lists that edit actions hold. Copies duplicate every heap text and rebuild owned
// lists; assigns free the destination's own first.
#include <cstdint>

#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/model/records.h"

// An object removed with the rows after it: the name of the row that followed it, the object,
// and the objects that went with it (a list of records of mixed kinds).
struct RemovedObjectEntry {
    char* name;
    void* object;
    ListHeader* dependants;
};

// {flag, heap name}: rows of a selection with a kept flag, or the objects paste added.
struct NamePair {
    std::int32_t flag;
    char* name;
};

// Copies return none when memory runs out, except CopySampleEvent and CopyFlagEvent, which let
// the allocator's integer -3 pass.
Waveform* CopyWaveform(const Waveform* w, int withEdges);
void AssignWaveform(Waveform* dst, const Waveform* src);
void AssignEdge(Waveform* waveform, Edge* dst, const Edge* src);  // every field, the index included
CustomRuler* CopyCustomRuler(const CustomRuler* src);
void AssignCustomRuler(CustomRuler* dst, const CustomRuler* src);
ListHeader* CopyGraduationList(const ListHeader* graduations);
// The copy gets a free id among the annotations of the list it is meant for.
Annotation* CopyAnnotation(ListHeader* annotations, const Annotation* src);
RulerGraduation* CopyRulerGraduation(const RulerGraduation* src);
void AssignRulerGraduation(RulerGraduation* dst, const RulerGraduation* src);
WaveformSeparator* CopyWaveformSeparator(const WaveformSeparator* src);
void AssignWaveformSeparator(WaveformSeparator* dst, const WaveformSeparator* src);
void AssignAnnotation(Annotation* dst, const Annotation* src);  // keeps dst's id
Relationship* CopyRelationship(const Relationship* src);
void AssignRelationship(Relationship* dst, const Relationship* src);
SampleEvent* CopySampleEvent(const SampleEvent* src);
void AssignSampleEvent(SampleEvent* dst, const SampleEvent* src);
FlagEvent* CopyFlagEvent(const FlagEvent* src);
void AssignFlagEvent(FlagEvent* dst, const FlagEvent* src);
TimeBreak* CopyTimeBreak(const TimeBreak* src);
Drawing* CopyDrawing(const Drawing* src);
void AssignDrawing(Drawing* dst, const Drawing* src);
ClockCyclesRequest* CopyClockCyclesRequest(const ClockCyclesRequest* src);  // free with std::free

// Graduations.
void SetGraduationText(RulerGraduation* g, const char* text);  // empty leaves none
// The graduation of that number (its place from 0); *index: the number, or the count when none.
RulerGraduation* FindRulerGraduation(const CustomRuler* ruler, std::int32_t number, std::int32_t* index);
void RebuildRulerGraduations(CustomRuler* ruler, std::int32_t keptCount);

// Text setters (each frees the old text first).
void SetWaveformLabelText(Waveform* w, const char* text);  // empty gives none
void SetEdgeText(Edge* e, const char* text);               // empty gives an empty text, not none
void SetCustomRulerText(CustomRuler* ruler, const char* text);  // empty gives none
// Selectors 0 and 2 set the minimum, any other the maximum; -1.0 = the waveform's default.
void SetEdgeUncertainty(Edge* e, std::int32_t selector, double value);

// Deleters of composite lists (each returns 0).
std::int32_t FreeObjectList(ListHeader* list);
// Not a diagram object: the kind of a record in a list of detached objects that says where the
// object after it stood in its own list (freed by FreeObjectList with the objects).
constexpr std::int32_t kKindDetachedPlace = 11;
// The same for a record that keeps the name of the marked row a removal unmarked.
constexpr std::int32_t kKindDetachedMark = 12;
// The same for a record that keeps the row an annotation followed, and where it stood.
constexpr std::int32_t kKindDetachedAnchor = 13;
// The same for a record that keeps the source of a derived clock whose source went away.
constexpr std::int32_t kKindDetachedSource = 14;
// The same for a record that keeps the lane of its own a relationship or sample event had under
// a row that went away.
constexpr std::int32_t kKindDetachedLane = 15;
std::int32_t FreeRemovedObjectEntry(void* entry);
std::int32_t FreeRemovedObjectList(ListHeader* list);
std::int32_t FreeSimpleList(ListHeader* list);
std::int32_t FreeNamePair(void* pair);
std::int32_t FreeNamePairList(ListHeader* list);
