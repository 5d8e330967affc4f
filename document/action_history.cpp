// The action history: recording, pushing, performing, undo, redo and repeat. What each kind of
// action does is in its family's file under document/actions/, found through one table.
#include "document/action_history.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "document/actions/action_kind.h"
#include "document/app_services.h"
#include "document/change_set.h"
#include "document/diagram_views.h"
#include "document/edit_request.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/trace.h"

namespace {
// Each view is handed what the edit being run or recorded changed; a view that takes no change
// sets updates as for any change.
void TellViewsOfChange(CTimingDoc& doc, const ChangeSet& change) {
    for (View* v : std::vector<View*>(doc.GetViews()))
        if (auto* sink = dynamic_cast<DiagramViewSink*>(v)) sink->OnDiagramChanged(change);
        else v->OnUpdate(nullptr, 0, nullptr);
}
}  // namespace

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

// ---- recording and pushing ----

const ActionKindTable& CTimingDoc::ActionKinds() const {
    return m_actionKinds ? *m_actionKinds : ActionKindTable::Standard();
}

EditAction* CTimingDoc::MakeActionRecord(EditRequest& request) {
    std::unique_ptr<EditAction> act(new (std::nothrow) EditAction);
    if (!act) return nullptr;
    const std::int32_t doCode = request.code;
    act->doCode = doCode;
    act->undoCode = request.undoCode;
    act->a = request.a;
    act->b = request.b;
    act->t1 = request.t1;
    act->t2 = request.t2;
    const ActionKind* kind = ActionKinds().Find(doCode);
    if (!kind || request.undoCode != doCode + 1) {
        // A record that could do nothing would still cut the redo branch and mark the diagram
        // modified; it is refused instead.
        Trace("%s", kActionDoesNotExist);
        return nullptr;
    }
    bool complete = false;
    try {
        complete = kind->complete(*this, act.get(), request);
    } catch (int) {
        complete = false;
    }
    if (!complete) return nullptr;
    act->repeatable = kind->repeatable ? 1 : 0;
    std::int32_t variant = kind->variant ? kind->variant(*this, *act) : 0;
    if (variant < 0 || variant > 3 || kind->texts[variant].id == 0) variant = 0;
    act->description = kind->texts[variant].text ? kind->texts[variant].text : "";
    if (kind->suffix) act->description += kind->suffix(*this, *act);
    return act.release();
}

ChangeSet CTimingDoc::RecordAction(EditRequest&& request) {
    EditRequest held(std::move(request));  // what no record takes over is freed with it
    if (!m_history) m_history = ListCreate();
    if (!m_history) return NoChange();
    if (EditAction* act = MakeActionRecord(held)) return PushAction(act);
    return NoChange();
}

ChangeSet CTimingDoc::RecordPerformedAction(EditRequest&& request) {
    EditRequest held(std::move(request));
    const ActionKind* kind = ActionKinds().Find(held.code);
    if (!kind || !kind->performedByDrag) {
        Trace("%s", kActionDoesNotExist);
        return NoChange();
    }
    held.undoCode = held.code + 1;
    if (!m_history) m_history = ListCreate();
    if (!m_history) return NoChange();
    if (EditAction* act = MakeActionRecord(held)) return PushAction(act, false);
    return NoChange();
}

ChangeSet CTimingDoc::PushAction(EditAction* act, bool perform) {
    if (!m_history) m_history = ListCreate();
    if (!m_history) {
        FreeEditAction(act);
        return NoChange();
    }
    if (m_currentAction != DLast(m_history)) {
        if (m_currentAction) {
            while (m_currentAction->next) DListRemove(m_history, m_currentAction->next, FreeEditAction);
        } else {
            DListDestroy(m_history, kDestroyForward, FreeEditAction);
            m_history = ListCreate();
            if (!m_history) {
                FreeEditAction(act);
                return NoChange();
            }
        }
    }
    // A number that only grows: an action made after an undo never takes the number of the
    // action that was saved, so the modified mark cannot claim the diagram is unchanged.
    act->sequence = NextActionSequence();
    std::int32_t depth = App().Settings().UndoDepth;
    if (depth < 1) depth = 1;
    while (ListCount(m_history) >= depth) {
        if (DFirst(m_history) == m_currentAction) m_currentAction = nullptr;
        DListPopFront(m_history, FreeEditAction);
    }
    DListNode* node = DListAppend(m_history, act);
    if (!node) {
        FreeEditAction(act);
        return NoChange();
    }
    m_currentAction = node;
    if (perform) return PerformAction();
    // Already in the diagram: the views only need to show it, as what the edit reported.
    ChangeSet change = ChangeSetOf(m_editChanges, m_waveforms);
    UpdateModifiedState();
    Layout().m_lastRowLaneCount = 0;
    TellViewsOfChange(*this, change);
    return change;
}

std::int32_t CTimingDoc::GetCurrentSequence() const {
    return m_currentAction ? static_cast<EditAction*>(m_currentAction->item)->sequence : 0;
}

void CTimingDoc::DestroyHistory() {
    if (m_history) DListDestroy(m_history, kDestroyForward, FreeEditAction);
    m_history = nullptr;
    m_currentAction = nullptr;
}

// ---- performing and undoing ----

void CTimingDoc::RedrawAllViews() { UpdateAllViews(nullptr, 0, nullptr); }

ChangeSet CTimingDoc::RunCurrentAction(bool undo) {
    auto* act = static_cast<EditAction*>(m_currentAction->item);
    const ActionKind* kind = ActionKinds().Find(act->doCode);
    if (!kind) {
        Trace("%s", kActionDoesNotExist);
        return NoChange();
    }
    m_editChanges.Begin(kind->local);
    if (!kind->local) m_editChanges.Unreported();
    const ActionOutcome outcome = (undo ? kind->undo : kind->perform)(*this, act);
    ChangeSet change = ChangeSetOf(m_editChanges, m_waveforms);
    if (outcome == ActionOutcome::kRedraw) {
        TellViewsOfChange(*this, change);
    }
    // What is kept for local edits stands only while every edit since reported what it touched.
    if (!m_editChanges.local) {
        m_editChanges.Unreported();
        Layout().DropKeptLayout();
    }
    m_editChanges.Reset();
    return change;
}

ChangeSet CTimingDoc::PerformAction() {
    UpdateModifiedState();
    Layout().m_lastRowLaneCount = 0;
    if (!m_history || !m_currentAction) return NoChange();
    return RunCurrentAction(false);
}

ChangeSet CTimingDoc::UndoAction() {
    Layout().m_lastRowLaneCount = 0;
    if (!m_history || !m_currentAction) return NoChange();
    return RunCurrentAction(true);
}

ChangeSet CTimingDoc::Undo() {
    if (!m_currentAction) return NoChange();
    Views().ClearSelectionInViews();
    ChangeSet change = UndoAction();
    m_currentAction = m_currentAction->prev;
    UpdateModifiedState();
    return change;
}

void CTimingDoc::OnEditUndo() { Undo(); }

ChangeSet CTimingDoc::Redo() {
    DListNode* next = m_currentAction ? m_currentAction->next : DFirst(m_history);
    if (!next) return NoChange();
    m_currentAction = next;
    Views().ClearSelectionInViews();
    return PerformAction();
}

void CTimingDoc::OnEditRedo() { Redo(); }

void CTimingDoc::OnEditRepeat() { RepeatLastAction(); }

void CTimingDoc::OnUpdateEditRepeat(CommandState& state) const {
    DListNode* last = DLast(m_history);
    state.enabled = last && static_cast<EditAction*>(last->item)->repeatable;
}

const char* CTimingDoc::GetUndoDescription() const {
    return m_currentAction ? static_cast<EditAction*>(m_currentAction->item)->description.c_str() : nullptr;
}

const char* CTimingDoc::GetRedoDescription() const {
    if (!m_history) return nullptr;
    DListNode* next = m_currentAction ? m_currentAction->next : DFirst(m_history);
    return next ? static_cast<EditAction*>(next->item)->description.c_str() : nullptr;
}

void CTimingDoc::RepeatLastAction() {
    DListNode* lastNode = DLast(m_history);
    if (!lastNode) return;
    const auto* last = static_cast<const EditAction*>(lastNode->item);
    const ActionKind* kind = ActionKinds().Find(last->doCode);
    if (!kind || !kind->repeat) {
        Trace("%s", kActionCannotBeRepeated);
        return;
    }
    std::unique_ptr<EditAction> copy(new (std::nothrow) EditAction);
    if (!copy) return;
    copy->CopyNumbersFrom(*last);
    try {
        if (!kind->repeat(*this, *last, *copy)) return;
    } catch (int) {
        return;
    }
    copy->description = last->description;
    PushAction(copy.release());
}
