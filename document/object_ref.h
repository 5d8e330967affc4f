#pragma once
// A reference to one object of a diagram that stays meaningful while records are freed and made
// again (undo and redo replace records with copies): rows by kind and name (their place among
// the rows tells apart rows of different kinds with the same name), edges and states by their
// row and index, relationships, sample events and flags by name, drawings by their place in the
// list (their names may be empty or repeated) while they bear the name they had, annotations by
// id, time breaks by time. It is resolved against the diagram's lists each time it is used; a
// reference whose object is gone resolves to none.
#include <cstdint>
#include <string>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"

// What a reference points at. The codes of the objects are their record kinds; the parts of a
// row have their own.
enum class RefKind : std::int32_t {
    kNone = -1,
    kAnnotation = kKindAnnotation,
    kRelationship = kKindRelationship,
    kSampleEvent = kKindSampleEvent,
    kFlagEvent = kKindFlagEvent,
    kTimeBreak = kKindTimeBreak,
    kDrawing = kKindDrawing,
    kEdge = 20,        // the transition at index of the row
    kState = 21,       // the state record at index of the row
    kRow = 22,         // a signal, clock, bus, custom ruler or separator
    kGraduation = 25,  // the graduation numbered index of a custom ruler
};

struct ObjectRef {
    RefKind kind = RefKind::kNone;
    std::int32_t rowKind = -1;    // the row's record kind (rows and their parts)
    std::string rowName;          // the row (rows and their parts)
    std::int32_t rowIndex = -1;   // the row's place among the rows when the reference was made
    std::string objectName;       // relationships, sample events, flags, drawings
    std::int32_t index = -1;      // edge or state index, graduation number, annotation id, drawing's place
    double time = 0.0;            // time breaks

    bool IsNone() const { return kind == RefKind::kNone; }
    bool IsRowPart() const { return kind == RefKind::kRow || kind == RefKind::kEdge || kind == RefKind::kState || kind == RefKind::kGraduation; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b);
};

// The diagram's lists a reference is resolved against (none for a list the diagram lacks).
struct ObjectLists {
    const ListHeader* rows = nullptr;
    const ListHeader* relationships = nullptr;
    const ListHeader* annotations = nullptr;
    const ListHeader* sampleEvents = nullptr;
    const ListHeader* flagEvents = nullptr;
    const ListHeader* timeBreaks = nullptr;
    const ListHeader* drawings = nullptr;
};

// References to what is there now.
ObjectRef RefToRow(const void* row, const ListHeader* rows);
// kind kEdge or kState of the record index of row w.
ObjectRef RefToRowPart(RefKind kind, const void* row, std::int32_t index, const ListHeader* rows);
// An annotation, relationship, sample event, flag, time break or drawing record; a drawing's
// place is taken from lists.drawings.
ObjectRef RefToObject(const void* object, const ObjectLists& lists);

// Whether ref names the row record row (by kind and name; cheap: no walk of the rows).
bool RefersToRow(const ObjectRef& ref, const void* row);
// The row record a reference (or the row of a part) names; none when it is gone.
void* ResolveRow(const ObjectRef& ref, const ListHeader* rows);
// ResolveRow of each reference (none where gone), in one walk of the rows however many there are.
std::vector<void*> ResolveRows(const std::vector<ObjectRef>& refs, const ListHeader* rows);
// The state record at the reference's index of its row (edges and states); none when gone.
Edge* ResolveEdgeRecord(const ObjectRef& ref, const ListHeader* rows);
// The record an object reference names: the row for row kinds, else the object; none when gone.
void* Resolve(const ObjectRef& ref, const ObjectLists& lists);
