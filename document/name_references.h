#pragma once
// RowReferences: the document's part that follows the objects naming a row or a transition
// when the row is renamed or removed, or the diagram cut short (CTimingDoc::References()).
// Detached objects go into lists that the caller (an edit action) owns until a restore takes
// them back; each restore frees the list itself.
#include <cstdint>

struct EditChanges;
struct ListHeader;
struct SListNode;
struct Waveform;
class DiagramContent;
class RelationshipLayout;

class RowReferences {
public:
    RowReferences(DiagramContent& content, RelationshipLayout& layout, EditChanges& changes)
        : m_content(content), m_layout(layout), m_changes(changes) {}
    RowReferences(const RowReferences&) = delete;
    RowReferences& operator=(const RowReferences&) = delete;

    void RenameReferences(const char* oldName, const char* newName);
    void DetachEdgeReferences(ListHeader** list, const char* rowName, std::int32_t transition);
    ListHeader* DetachReferencesOfMergedStates(const Waveform* w, std::int32_t record);
    void DetachRowReferences(const char* rowName, ListHeader** list);
    ListHeader* RemoveRowReferences(const char* rowName);
    // Rows come back after `after` (in their former order), the rest to their lists.
    void RestoreRowReferences(ListHeader* list, SListNode* after);
    void RestoreEdgeReferences(ListHeader* list);
    ListHeader* TruncateWaveformAtEnd(Waveform* w, Waveform* saved);
    ListHeader* ClipToDiagramEnd();
    void RestoreClippedObjects(ListHeader* list);

private:
    DiagramContent& m_content;
    RelationshipLayout& m_layout;  // laid out again when references move
    EditChanges& m_changes;        // told when a list changes its members
};
