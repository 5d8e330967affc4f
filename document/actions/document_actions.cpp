// Document-wide actions: time breaks, the end of the diagram, deleting, cutting, pasting and
// merging objects, and the parameter list.
#include <algorithm>
#include <string>
#include <vector>

#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/clipboard_transfer.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/diagram_views.h"
#include "document/edge_timing.h"
#include "document/kept_edge_times.h"
#include "document/model/name_match.h"
#include "document/name_references.h"
#include "document/object_copies.h"
#include "document/parameter_edit.h"
#include "document/parameter_list.h"

using namespace actions;

namespace {

// ---- Insert Break: a the style, t1 the time; repeated ten shown units later ----

bool RepeatInsertBreak(CTimingDoc& doc, const EditAction& last, EditAction& copy) {
    copy.t1 = last.t1 + 10.0 * doc.ShownUnitFactor();
    return copy.t1 < doc.m_diagramSettings.endOfDiagram;
}

// ---- Edit Break: t2 the break's time, t1 the new one, a the new style (-1 keeps it); b keeps
// the former style; c the diagram's break style before the step, when the new style becomes it
// (-1: the step leaves it) ----

bool CompleteEditBreak(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    TimeBreak* b = doc.FindTimeBreakAt(act->t2);
    if (!b) return false;
    act->b = b->style;
    act->c = request.b && act->a != -1 ? doc.m_diagramSettings.breakStyle : -1;
    return true;
}

// ---- Delete Break: target its copy, by which perform finds the break (the one it deleted may
// have been freed and made again by undo and redo of the steps before); b its place in the list,
// where undo puts it back ----

bool CompleteDeleteBreak(CTimingDoc&, EditAction* act, EditRequest& request) {
    auto* live = request.target.As<TimeBreak>();
    if (!live) return false;
    act->target.Take(CopyTimeBreak(live));
    return static_cast<bool>(act->target);
}

// ---- Del Waveforms and Cut: target the names of the selected objects, before what perform
// took out. Paste and Merge: target the file's name. Their perform and undo are the clipboard
// code's. ----

bool CompleteNameList(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.TakeList(PayloadKind::kSimpleList, request.target.ReleaseList(PayloadKind::kSimpleList));
    return static_cast<bool>(act->target);
}

bool CompletePaste(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    return true;
}

Outcome PerformClipboard(CTimingDoc& doc, EditAction* act) { return doc.PerformClipboardAction(act, false); }
Outcome UndoClipboard(CTimingDoc& doc, EditAction* act) { return doc.PerformClipboardAction(act, true); }

// Cut Waveforms, Draws or Annotation by what the selection held (a: 1 drawings, 2 annotations).
std::int32_t CutVariant(const CTimingDoc&, const EditAction& act) { return act.a == 1 || act.a == 2 ? act.a : 0; }

// ---- Modif Parameters: target the new parameter list, before the former one; after the
// relationships set aside; kept, for a rename, the old and the new name (the relationships
// valued by the one take the other). Recorded as already made by the spreadsheet's edits. With
// a kModifParametersChangedOnly the lists hold only the parameters that changed. ----

void RenameRelationshipValues(CTimingDoc& doc, const EditAction& act, bool undo) {
    const ListHeader* names = act.kept.List();
    if (ListCount(names) != 2) return;
    const char* oldName = static_cast<const char*>(SFirst(names)->item);
    const char* newName = static_cast<const char*>(SFirst(names)->next->item);
    if (undo) std::swap(oldName, newName);
    SetRelationshipsParameter(doc.Parameters().FindRelationshipsUsingParameter(oldName), newName);
}

bool CompleteModifParameters(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.TakeList(PayloadKind::kParameterList, request.target.ReleaseList(PayloadKind::kParameterList));
    act->before.TakeList(PayloadKind::kParameterList, request.with.ReleaseList(PayloadKind::kParameterList));
    return true;
}

// ---- Add Parameters: target the new parameters (a list), appended as copies; undo takes out
// the last parameter of each name ----

bool CompleteAddParameters(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.TakeList(PayloadKind::kParameterList, request.target.ReleaseList(PayloadKind::kParameterList));
    return ListCount(act->target.List()) > 0;
}

Outcome PerformAddParameters(CTimingDoc& doc, EditAction* act) {
    for (const Parameter* p : DItems<Parameter>(act->target.List())) {
        if (!doc.m_parameters) doc.m_parameters = ListCreate();
        AppendParameter(doc.m_parameters, CopyParameter(p));
    }
    return Outcome::kRedraw;
}

Outcome UndoAddParameters(CTimingDoc& doc, EditAction* act) {
    for (const Parameter* p : DItems<Parameter>(act->target.List()))
        for (DListNode* n = DLast(doc.m_parameters); n; n = n->prev)
            if (NamesEqual(static_cast<Parameter*>(n->item)->name, p->name)) {
                DListRemove(doc.m_parameters, n, FreeParameterItem);
                break;
            }
    return Outcome::kRedraw;
}

Outcome PerformInsertBreak(CTimingDoc& doc, EditAction* act) {
    TimeBreak* b = nullptr;
    try {
        b = NewTimeBreak();
    } catch (int) {
        return Outcome::kDone;
    }
    b->time = act->t1;
    b->style = act->a;
    if (!doc.m_timeBreaks) doc.m_timeBreaks = ListCreate();
    if (!doc.m_timeBreaks || !ListAppend(doc.m_timeBreaks, b)) {
        FreeTimeBreak(b);
        return Outcome::kDone;
    }
    return Outcome::kRedraw;
}

Outcome PerformEditBreak(CTimingDoc& doc, EditAction* act) {
    TimeBreak* b = doc.FindTimeBreakAt(act->t2);
    if (!b) return Outcome::kDone;
    b->time = act->t1;
    if (act->a != -1) b->style = act->a;
    if (act->c != -1) doc.m_diagramSettings.breakStyle = act->a;
    return Outcome::kRedraw;
}

Outcome PerformDeleteBreak(CTimingDoc& doc, EditAction* act) {
    const auto* copy = act->target.As<TimeBreak>();
    for (SListNode* n = SFirst(doc.m_timeBreaks); n && copy; n = n->next)
        if (const auto* b = static_cast<TimeBreak*>(n->item); b->time == copy->time && b->style == copy->style) {
            act->b = PlaceInList(doc.m_timeBreaks, n);
            ListRemove(doc.m_timeBreaks, n, FreeTimeBreak);
            break;
        }
    return Outcome::kRedraw;
}

Outcome PerformFixEndDiagram(CTimingDoc& doc, EditAction* act) {
    act->t2 = doc.m_diagramSettings.endOfDiagram;
    doc.m_diagramSettings.endOfDiagram = act->t1;
    act->target.TakeList(PayloadKind::kObjectList, doc.References().ClipToDiagramEnd(CommitOf(doc)));
    // The rows the new end cut, and those whose last edge it passed (the band of a delay ending
    // there gets a state to lie on): every delay tied to them holds after the step wherever it can.
    std::vector<Waveform*> rows;
    const double low = std::min(act->t1, act->t2), high = std::max(act->t1, act->t2);
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        const double last = GetEdgeTime(w, -2);
        bool cut = false;
        for (void* copy : SItems<void>(act->target.List()))
            cut = cut || (IsWaveformKind(KindOf(copy)) && NamesEqual(static_cast<Waveform*>(copy)->name, w->name));
        if (cut || (last >= low && last <= high)) rows.push_back(w);
    }
    ListHeader* changed = nullptr;
    doc.Delays().SettleDelaysOnRows(rows, &changed);
    act->kept.TakeList(PayloadKind::kObjectList, changed);
    doc.Views().UpdateAllScrollSizes();
    return Outcome::kRedraw;
}

Outcome PerformDelWaveforms(CTimingDoc& doc, EditAction* act) {
    act->before.TakeList(PayloadKind::kRemovedList, doc.Clipboard().RemoveNamedObjects(act->target.List()));
    return Outcome::kRedraw;
}

// The rows kept in slot put back, and in their place the rows as they are now (for the way
// back).
void SwapKeptRows(CTimingDoc& doc, Payload& slot) {
    ListHeader* kept = slot.ReleaseList(PayloadKind::kRowList);
    ListHeader* now = nullptr;
    for (const Waveform* copy : SItems<Waveform>(kept))
        if (SListNode* n = FindWaveformByName(copy->name, doc.m_waveforms))
            doc.Delays().AddUniqueWaveformCopy(&now, static_cast<Waveform*>(n->item));
    doc.Delays().RestoreWaveformEdges(&kept);
    slot.TakeList(PayloadKind::kRowList, now);
}

// A parameter edit's undo (edited false) and redo give the records its delays wrote exactly:
// the rows a delay added a record to whole first, then each record written in place.
// False when the edit propagated every delay rather than keeping what they wrote (so do these).
bool PutParameterDelayWrites(CTimingDoc& doc, EditAction* act, bool edited) {
    if (!act->after && !act->written) return false;
    if (act->after) SwapKeptRows(doc, act->after);
    PutEdgeTimes(doc, act->written.List(), edited, false);
    return true;
}

Outcome PerformModifParameters(CTimingDoc& doc, EditAction* act) {
    if (act->a == kModifParametersChangedOnly) {
        AssignChangedParameters(doc.m_parameters, act->target.List());
        if (!PutParameterDelayWrites(doc, act, true)) doc.Delays().PropagateAllDelays();
        return Outcome::kRedraw;
    }
    RenameRelationshipValues(doc, *act, false);
    // Relationships valued by a parameter that the new list drops are set aside.
    ListHeader* removed = nullptr;
    for (SListNode* n = SFirst(doc.m_relationships); n;) {
        SListNode* next = n->next;
        auto* r = static_cast<Relationship*>(n->item);
        if (r->valueExpr && FindParameterByName(r->valueExpr, doc.m_parameters) &&
            !FindParameterByName(r->valueExpr, act->target.List())) {
            if (!removed) removed = ListCreate();
            if (removed && ListAppend(removed, r)) ListRemove(doc.m_relationships, n, nullptr);
        }
        n = next;
    }
    act->after.TakeList(PayloadKind::kObjectList, removed);
    FreeParameterList(&doc.m_parameters);
    doc.m_parameters = CopyParameterList(act->target.List());
    doc.Delays().PropagateAllDelays();
    return Outcome::kRedraw;
}

Outcome UndoInsertBreak(CTimingDoc& doc, EditAction*) {
    ListPopBack(doc.m_timeBreaks, FreeTimeBreak);
    return Outcome::kRedraw;
}

Outcome UndoEditBreak(CTimingDoc& doc, EditAction* act) {
    if (TimeBreak* b = doc.FindTimeBreakAt(act->t1)) {
        b->time = act->t2;
        b->style = act->b;
    }
    if (act->c != -1) doc.m_diagramSettings.breakStyle = act->c;
    return Outcome::kRedraw;
}

Outcome UndoDeleteBreak(CTimingDoc& doc, EditAction* act) {
    TimeBreak* copy = CopyTimeBreak(act->target.As<TimeBreak>());
    if (!copy) return Outcome::kDone;
    if (!InsertAtPlace(doc.m_timeBreaks, act->b, copy)) {
        FreeTimeBreak(copy);
        return Outcome::kDone;
    }
    return Outcome::kRedraw;
}

Outcome UndoFixEndDiagram(CTimingDoc& doc, EditAction* act) {
    // The rows as the cut left them, before the delays moved them; then as before the cut.
    if (act->kept) {
        ListHeader* kept = act->kept.ReleaseAs<ListHeader>();
        doc.Delays().RestoreWaveformEdges(&kept);
        FreeWaveformCopies(kept);
    }
    doc.m_diagramSettings.endOfDiagram = act->t2;
    doc.References().RestoreClippedObjects(act->target.ReleaseAs<ListHeader>(), CommitOf(doc));
    doc.Views().UpdateAllScrollSizes();
    return Outcome::kRedraw;
}

Outcome UndoDelWaveforms(CTimingDoc& doc, EditAction* act) {
    ListHeader* removed = act->before.ReleaseAs<ListHeader>();
    doc.Clipboard().RestoreRemovedObjects(&removed);
    act->before.TakeList(PayloadKind::kRemovedList, removed);
    return Outcome::kRedraw;
}

Outcome UndoModifParameters(CTimingDoc& doc, EditAction* act) {
    if (act->a == kModifParametersChangedOnly) {
        AssignChangedParameters(doc.m_parameters, act->before.List());
        if (!PutParameterDelayWrites(doc, act, false)) doc.Delays().PropagateAllDelays();
        return Outcome::kRedraw;
    }
    doc.References().RestoreEdgeReferences(act->after.ReleaseAs<ListHeader>());
    FreeParameterList(&doc.m_parameters);
    doc.m_parameters = CopyParameterList(act->before.List());
    RenameRelationshipValues(doc, *act, true);
    doc.Delays().PropagateAllDelays();
    return Outcome::kRedraw;
}

}  // namespace

std::span<const ActionKind> DocumentActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActInsertBreak, .texts = {{62003, "Insert Break"}}, .repeatable = true,
         .complete = CompleteNothing, .perform = PerformInsertBreak, .undo = UndoInsertBreak,
         .repeat = RepeatInsertBreak},
        {.code = kActEditBreak, .texts = {{61497, "Edit Break"}},
         .complete = CompleteEditBreak, .perform = PerformEditBreak, .undo = UndoEditBreak},
        {.code = kActDeleteBreak, .texts = {{61498, "Delete Break"}},
         .complete = CompleteDeleteBreak, .perform = PerformDeleteBreak, .undo = UndoDeleteBreak},
        {.code = kActFixEndDiagram, .texts = {{62086, "Fix end Diagram"}},
         .complete = CompleteNothing, .perform = PerformFixEndDiagram, .undo = UndoFixEndDiagram},
        {.code = kActDelWaveforms, .texts = {{62110, "Del Waveforms"}},
         .complete = CompleteNameList, .perform = PerformDelWaveforms, .undo = UndoDelWaveforms},
        {.code = kActCut, .texts = {{62113, "Cut Waveforms"}, {62190, "Cut Draws"}, {62192, "Cut Annotation"}},
         .complete = CompleteNameList, .perform = PerformClipboard, .undo = UndoClipboard, .variant = CutVariant},
        {.code = kActPaste, .texts = {{62111, "Paste"}},
         .complete = CompletePaste, .perform = PerformClipboard, .undo = UndoClipboard},
        {.code = kActMerge, .texts = {{62112, "Merge Diagrams"}},
         .complete = CompletePaste, .perform = PerformClipboard, .undo = UndoClipboard},
        {.code = kActAddParameters, .texts = {{62196, "Add Parameters"}},
         .complete = CompleteAddParameters, .perform = PerformAddParameters, .undo = UndoAddParameters},
        {.code = kActModifParameters, .texts = {{62146, "Modif Parameters"}}, .performedByDrag = true,
         .complete = CompleteModifParameters, .perform = PerformModifParameters, .undo = UndoModifParameters},
    };
    return kinds;
}
