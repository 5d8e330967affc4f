// Action records and their descriptions. The history that holds them is EditHistory
// (edit_history.h); what each kind of action does is in its family's file under
// document/actions/, found through one table.
#include "document/action_history.h"

#include "document/actions/action_kind.h"
#include "document/note_anchors.h"

const ActionDescription* FindActionDescription(std::int32_t doCode, std::int32_t variant) {
    const ActionKind* kind = FindActionKind(doCode);
    if (!kind) return nullptr;
    if (variant < 0 || variant > 3 || kind->texts[variant].id == 0) variant = 0;
    return &kind->texts[variant];
}

bool IsKnownActionCode(std::int32_t doCode) { return FindActionKind(doCode) != nullptr; }

std::int32_t RelationshipDescriptionVariant(std::int32_t relKind) {
    if (relKind == kRelMeasure) return 1;
    if (relKind == kRelConstraint) return 2;
    return 0;
}

std::int32_t FreeEditAction(void* p) {
    delete static_cast<EditAction*>(p);
    return 0;
}

void EditAction::CopyNumbersFrom(const EditAction& o) {
    doCode = o.doCode;
    undoCode = o.undoCode;
    sequence = o.sequence;
    repeatable = o.repeatable;
    a = o.a;
    b = o.b;
    c = o.c;
    t1 = o.t1;
    t2 = o.t2;
    formerX = o.formerX;
    formerY = o.formerY;
    for (int i = 0; i < 4; ++i) formerPoints[i] = o.formerPoints[i];
}
