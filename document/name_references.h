#pragma once
// RowReferences: the document's part that follows the objects naming a row or a transition
// when the row is renamed or removed, or the diagram cut short (CTimingDoc::References()).
// Detached objects go into lists that the caller (an edit action) owns until a restore takes
// them back; each restore frees the list itself.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/list_places.h"

class Commit;
class EditChanges;
struct ListHeader;
struct SListNode;
struct Annotation;
struct Waveform;
class DiagramContent;
class RelationshipLayout;

// The reference fields a rename rewrote, each by the object holding it (its kind and its own
// name, an annotation's id, as the rename left them) and which of its fields, with the names it
// held before and after: what undo writes back, leaving alone the fields that held the new name
// already (references to a row gone before the rename). Known by what they name, they are found
// again whatever rows or objects come and go around them.
struct RenamedField {
    std::string holder;  // ReferenceFieldKey
    std::string before;
    std::string after;
};
struct RenamedFields {
    std::vector<RenamedField> fields;
};

class RowReferences {
public:
    RowReferences(DiagramContent& content, RelationshipLayout& layout, EditChanges& changes)
        : m_content(content), m_layout(layout), m_changes(changes) {}
    RowReferences(const RowReferences&) = delete;
    RowReferences& operator=(const RowReferences&) = delete;

    void RenameReferences(const char* oldName, const char* newName);
    // Several renames (old name, new name) one after another, in one pass over the lists: a
    // reference renamed by one is renamed again by a later one of its new name. Without
    // markedRowToo the diagram's marked row keeps its name (the lists hold only loaded objects).
    // With oneEach the renames are made at once: a field takes at most one of them. rewritten,
    // when given, receives the fields rewritten.
    void RenameReferences(const std::vector<std::pair<std::string, std::string>>& renames, bool markedRowToo = true,
                          RenamedFields* rewritten = nullptr, bool oneEach = false);
    // Writes back the fields a rename rewrote, on the diagram as the rename left it.
    void RestoreRenamedFields(const RenamedFields& fields);
    // One relationship (node of the relationship list) into *list, placed for RestoreEdgeReferences.
    void DetachRelationship(ListHeader** list, SListNode* node);
    // The relationships and sample events at the transition (placed), and the annotations tied to
    // it (left where they stand, untied), into *list for RestoreEdgeReferences.
    void DetachEdgeReferences(ListHeader** list, const char* rowName, std::int32_t transition);
    // What is tied to a transition one of rows no longer has (its records made again fewer):
    // relationships and sample events placed, annotations untied, for RestoreEdgeReferences.
    void DetachReferencesPastRowEnds(ListHeader** list, const std::vector<const char*>& rows);
    ListHeader* DetachReferencesOfMergedStates(const Waveform* w, std::int32_t record);
    void DetachRowReferences(const char* rowName, ListHeader** list);
    // The same for several rows in one pass over each list.
    void DetachRowsReferences(const std::vector<std::string>& rows, ListHeader** list);
    // What hangs on the row, the rows marked for deletion with it and bitRows (the bit rows that
    // go with a bus), placed for RestoreRowReferences.
    ListHeader* RemoveRowReferences(const char* rowName, const std::vector<std::string>& bitRows = {});
    // What hangs on bit rows that go while their bus stays (condensed, or narrowed), the
    // measure-reference row among it; none when nothing does. Placed for RestoreRowReferences,
    // which takes it back with no row to insert.
    ListHeader* RemoveBitRowReferences(const std::vector<std::string>& bitRows);
    // What the items of a detached list are, for a message: "Delay tD", "Sample event S1", ...
    static std::vector<std::string> DetachedNames(const ListHeader* list);
    // Several rows removed one after another in one pass over each list. turns[i] names the row
    // taken out at turn i (none for a turn that takes no row); entry i of the result is what
    // RemoveRowReferences gives for that row when the rows before it are gone already. An
    // annotation that a later turn takes itself (annotationTurn: its id to its turn) is a row's
    // only before that turn. alsoRows: rows that go in a turn besides its own (a bus's bit
    // rows). Laid out once. Only where RowsDetachAtOnce holds (of every row taken).
    std::vector<ListHeader*> RemoveRowsReferences(const std::vector<const char*>& turns,
                                                  const std::unordered_map<std::int32_t, std::size_t>& annotationTurn,
                                                  const std::vector<std::pair<std::size_t, std::string>>& alsoRows = {});
    // No row is marked for deletion and no custom ruler or clock grid line names any of the rows:
    // nothing in the row list itself hangs on them.
    bool RowsDetachAtOnce(const std::vector<const char*>& turns) const;
    // The rows the annotations follow (their anchors, which each paint finds again), and where
    // they stand, for those whose anchor a removal of rows can change: a paint after the removal
    // may make them follow another row, which the rows put back would move. Taken before
    // anything goes; rows: the names of the rows the removal takes (their bit rows, and rows
    // marked for deletion, go with them). None when no annotation can be moved.
    ListHeader* KeepAnchors(const std::vector<const char*>& rows) const;
    // Moves the items of more to the end of *list (made when none), more freed.
    static void JoinDetached(ListHeader** list, ListHeader* more);
    // Rows come back after `after` (in their former order), the rest to their lists; kept
    // anchors are put back before the layout places the annotations by them.
    void RestoreRowReferences(ListHeader* list, SListNode* after, bool layOut = true);
    void RestoreEdgeReferences(ListHeader* list);
    ListHeader* TruncateWaveformAtEnd(Waveform* w, Waveform* saved);
    // The rulers it cuts are named on commit before they are written.
    ListHeader* ClipToDiagramEnd(Commit& commit);
    void RestoreClippedObjects(ListHeader* list, Commit& commit);

private:
    // Calls field(name field, key, applies, namedOnly) for every reference field; key names the
    // field by its holder and which of its fields it is (see RenamedField), made only when
    // asked for (key is a callable giving it); applies is false where the field names nothing
    // now (an annotation not attached, a row not a clock, a lane that is not fixed), namedOnly
    // where the field follows only renames of a named row.
    template <class F>
    void ForEachReferenceField(F field);
    // Clears the diagram's marked row when it is row, keeping its name in *list for the restore.
    void Unmark(const char* row, ListHeader** list);
    // A copy of the annotation into *list for RestoreEdgeReferences, the annotation left where it
    // stands, tied to nothing.
    void UntieAnnotation(ListHeader** list, Annotation* a);

    DiagramContent& m_content;
    RelationshipLayout& m_layout;  // laid out again when references move
    EditChanges& m_changes;        // told when a list changes its members
    ListPlaces m_places;           // where restores put objects back
};
