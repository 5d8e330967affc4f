#pragma once
// Small steps that the action families share.
#include <cstdint>
#include <string>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/edit_request.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

namespace actions {

using Outcome = CTimingDoc::ActionOutcome;

template <class T>
T* ItemOf(SListNode* n) {
    return n ? static_cast<T*>(n->item) : nullptr;
}

// The row named by an action's target (found through the document's index of row names, not by
// walking the rows), its edges marked as changed; none when it is gone.
Waveform* ChangedRow(CTimingDoc& doc, const EditAction* act);
SListNode* ChangedRowNode(CTimingDoc& doc, const EditAction* act);
// The same, reported to the views as the edit's change of that row's edges.
Waveform* ReportedRow(CTimingDoc& doc, const EditAction* act);
SListNode* ReportedRowNode(CTimingDoc& doc, const EditAction* act);

void FreeWaveformCopies(ListHeader* list);
// Moves the items of a list of rows' copies that are not rows (what a step detached, kept after
// the copies) to the end of *detached, made when none.
void MoveDetachedOut(ListHeader* kept, ListHeader** detached);

// A heap copy of a name (none reads as empty).
char* HeapName(const char* name);
// Heap name of the row after node, or none at the end.
char* NextRowName(const SListNode* node);

// Appends to *list, creating it when the document has none; false (item not taken) on failure.
bool AppendTo(ListHeader*& list, void* item);
// Removes and frees the item of node; a list left empty is dropped.
void RemoveAndDropEmpty(ListHeader*& list, SListNode* node, ItemDeleter deleter);
// The place of node in list, from 0.
std::int32_t PlaceInList(const ListHeader* list, const SListNode* node);
// Inserts item at that place (at the end when the list is shorter), creating the list when the
// document has none; false (item not taken) on failure.
bool InsertAtPlace(ListHeader*& list, std::int32_t place, void* item);
// Inserts item in front of the row named following, or at the end.
SListNode* InsertBeforeRow(CTimingDoc& doc, const char* following, void* item);

// The name in target, quoted after a space: the suffix of the texts that name their object.
std::string QuotedTarget(const CTimingDoc& doc, const EditAction& act);

// Completion of the kinds whose record holds only the numbers and times of the request.
bool CompleteNothing(CTimingDoc& doc, EditAction* act, EditRequest& request);
// Completion of the kinds whose record holds only the name handed in as target.
bool CompleteWithName(CTimingDoc& doc, EditAction* act, EditRequest& request);

// What adding, editing and deleting need of a kind of named object kept on a list of its own.
template <class T>
struct NamedKind {
    SListNode* (*find)(const char* name, const ListHeader* list);
    T* (*copy)(const T* src);
    void (*assign)(T* dst, const T* src);
    ItemDeleter release;

    // Appends a copy of item; a copy that cannot be added is freed.
    void AddCopy(ListHeader*& list, const T* item) const {
        if (T* c = copy(item))
            if (!AppendTo(list, c)) release(c);
    }
    // Copies the fields of from into the live item that bears named's name.
    void AssignLike(ListHeader* list, const T* named, const T* from) const {
        if (T* live = ItemOf<T>(find(named->name, list))) assign(live, from);
    }
    // Removes the live item that bears named's name.
    void RemoveLike(ListHeader* list, const T* named) const {
        if (SListNode* n = find(named->name, list)) ListRemove(list, n, release);
    }
};

// Where a label sits and what it is placed against; Move*Text kinds move it to (t1, t2) and
// keep its former offset for undo.
struct LabelPlace {
    double* offsetX;
    double* offsetY;
    double* placeX;
    double* placeY;
    double anchorX;
    double anchorY;
    double placeYShift;  // subtracted from the new depth (a drawing's label height)
};
// place none: the object is gone.
Outcome MoveLabel(EditAction* act, bool undo, const LabelPlace* place);

// A row or ruler added, or one whose grid line style or width changed (style and width before
// the change given, -1 for an added one): the diagram's grid style and width become its own,
// for the next row to start with; the former ones are kept in act for GiveBackGridDefaults.
void TakeGridDefaults(CTimingDoc& doc, EditAction* act, std::int32_t style, std::int32_t width,
                      std::int32_t formerStyle = -1, std::int32_t formerWidth = -1);
void GiveBackGridDefaults(CTimingDoc& doc, EditAction* act);

// The end of a step that changed a row's records in place: laid out as before a redraw, and the
// views told by the change set once the step ends, after a shown bus followed its bit rows or
// was given back (a redraw asked for here would paint the bus as it was before that).
Outcome RowEdited(CTimingDoc& doc);

}  // namespace actions
