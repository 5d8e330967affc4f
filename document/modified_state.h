#pragma once
// ModifiedState: whether one diagram differs from its file. It is derived from the save point,
// the current action of the history and the changes made outside the history, and shown as a
// "*" at the end of the document's title. Definitions: modified_state.cpp.
#include <cstdint>
#include <string>

class CTimingDoc;
class Document;
class EditHistory;

class ModifiedState {
public:
    ModifiedState(Document& doc, const EditHistory& history) : m_doc(doc), m_history(history) {}
    ModifiedState(const ModifiedState&) = delete;
    ModifiedState& operator=(const ModifiedState&) = delete;

    // Recomputes the modified state from the save point and the current action, and puts the
    // "*" in the title accordingly.
    void Update();
    // Shows the diagram as modified for a change made outside the action history; the mark
    // stays until the diagram is saved.
    void Mark();
    // A new action's sequence number: larger than every number this document gave before, so
    // that an action made after an undo never takes the number of the saved one.
    std::int32_t NextActionSequence();
    // After a successful save: the current action becomes the save point.
    void TakeSavePoint();
    // A new diagram has no save point: any recorded action makes it modified.
    void ForgetSavePoint() { m_savePoint = 0; }
    // Sequence number of the action that was current at the last save (0: none).
    std::int32_t SavePoint() const { return m_savePoint; }
    // The document's title without any "*".
    std::string TitleWithoutMark() const;

private:
    Document& m_doc;
    const EditHistory& m_history;
    std::int32_t m_savePoint = 0;
    // Largest sequence number handed out or seen; only grows.
    std::int32_t m_lastSequence = 0;
    // A change outside the history since the last save.
    bool m_modifiedOutsideHistory = false;
};

// The modified state of doc, for a caller that holds the document only to mark or test it.
ModifiedState& ModifiedOf(CTimingDoc& doc);
