#pragma once
// The description of one action kind, as each family file of document/actions/ gives it, and
// the table that finds them by code (action_kinds.cpp).
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "document/action_history.h"
#include "document/edit_request.h"
#include "document/timing_doc.h"

struct ActionKind {
    using Outcome = CTimingDoc::ActionOutcome;

    std::int32_t code = 0;  // the do-code; its undo-code is code + 1
    // Undo/Redo text and string id of each variant (unused variants have id 0).
    ActionDescription texts[4] = {};
    // Whether Repeat may copy a record of this kind.
    bool repeatable = false;
    // Whether a drag that already changed the diagram may record it (Commit::PushPerformed).
    bool performedByDrag = false;
    // What perform and undo write they hand to the commit in scope first (CommitOf(doc).Modify:
    // rows' edges, relationships' ends), and what else they change they report (ChangesOf(doc):
    // objects added or removed); one that reports nothing makes the views lay out everything.
    // Fills a new record from the operation's request, taking over what was handed over in it
    // (what it leaves is freed with the request); false records nothing.
    bool (*complete)(CTimingDoc& doc, EditAction* act, EditRequest& request) = nullptr;
    Outcome (*perform)(CTimingDoc& doc, EditAction* act) = nullptr;
    Outcome (*undo)(CTimingDoc& doc, EditAction* act) = nullptr;
    // Which of texts names the completed record (none: the first).
    std::int32_t (*variant)(const CTimingDoc& doc, const EditAction& act) = nullptr;
    // What follows the text (none: nothing).
    std::string (*suffix)(const CTimingDoc& doc, const EditAction& act) = nullptr;
    // Makes copy (its numbers copied from last) into the next repetition of last; false: none.
    bool (*repeat)(CTimingDoc& doc, const EditAction& last, EditAction& copy) = nullptr;
};

// The kinds of each family, in its own file.
std::span<const ActionKind> RowActionKinds();
std::span<const ActionKind> EdgeActionKinds();
std::span<const ActionKind> StateActionKinds();
std::span<const ActionKind> RelationshipActionKinds();
std::span<const ActionKind> EventActionKinds();
std::span<const ActionKind> AnnotationAndDrawingActionKinds();
std::span<const ActionKind> DocumentActionKinds();
std::span<const ActionKind> SettingActionKinds();

// Action kinds found by do-code, any positive odd code. A document performs what its table
// holds: the standard one, or one a test makes with an extra family.
class ActionKindTable {
public:
    ActionKindTable() = default;
    // Every family's kinds.
    static const ActionKindTable& Standard();
    // Adds kinds; a later kind with a code already held replaces the earlier.
    void Add(std::span<const ActionKind> family);
    // None for a code no kind describes.
    const ActionKind* Find(std::int32_t code) const;
    // The kinds held, by ascending code.
    std::vector<const ActionKind*> Kinds() const;

private:
    std::vector<std::pair<std::int32_t, const ActionKind*>> m_byCode;  // sorted by code
};

// The kind of a do-code in the standard table; none for a code no family describes.
const ActionKind* FindActionKind(std::int32_t code);
