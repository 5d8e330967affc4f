// The action history: recording, pushing, performing, undo, redo, repeat and the record deleter.
#include "document/action_history.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "document/app_services.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/unique_names.h"
#include "document/object_copies.h"
#include "document/timing_doc.h"
#include "platform/trace.h"

namespace {

struct DescriptionEntry {
    std::int32_t code;
    ActionDescription texts[4];  // variants; unused slots have id 0
};

constexpr DescriptionEntry kDescriptions[] = {
    {kActDelSignal, {{61447, "Del signal"}}},
    {kActEditSignal, {{61450, "Edit Signal"}}},
    {kActAddSignal, {{61453, "Add signal"}}},
    {kActMove, {{61455, "Move"}}},
    {kActSearchReplace, {{62005, "Search & Replace"}}},
    {kActInsertBreak, {{62003, "Insert Break"}}},
    {kActAddState, {{61477, "Add State"}}},
    {kActDragEdge, {{61482, "Edit Edge"}}},
    {kActStateLevel, {{61479, "Modif State level"}}},
    {kActDelState, {{61480, "Del State"}}},
    {kActEditState, {{61481, "Edit State"}}},
    {kActEditEdge, {{61482, "Edit Edge"}}},
    {kActAddPulse, {{61484, "Add Pulse"}}},
    {kActSmoothAll, {{61492, "Smooth All"}}},
    {kActInsertRelationship, {{61494, "Insert Delay"}, {61495, "Insert Measure"}, {61496, "Insert RelationShip"}}},
    {kActEditBreak, {{61497, "Edit Break"}}},
    {kActDeleteBreak, {{61498, "Delete Break"}}},
    {kActEditRelationship, {{61499, "Edit Delay"}, {61500, "Edit Measure"}, {61504, "Edit RelationShip"}}},
    {kActDeleteRelationship, {{61502, "Delete Delay"}, {61503, "Delete Measure"}, {62006, "Delete RelationShip"}}},
    {kActAddAnnotation, {{62007, "Add Annotation"}}},
    {kActEditAnnotation, {{62009, "Edit Annotation"}}},
    {kActDeleteAnnotation, {{62010, "Delete Annotation"}}},
    {kActMoveAnnotation, {{62011, "Move Annotation"}}},
    {kActAddCustomRuler, {{62012, "Add Custom Ruler"}}},
    {kActEditRuler, {{62018, "Edit Ruler"}}},
    {kActDelRuler, {{62019, "Del Ruler"}}},
    {kActMoveRulerGrad, {{62020, "Move Ruler Grad"}}},
    {kActEditRulerGrad, {{62023, "Edit Ruler Grad"}}},
    {kActEditEdgeTime, {{61482, "Edit Edge"}}},
    {kActConvertSignal, {{62039, "Convert signal"}}},
    {kActEditSeparator, {{62054, "Edit Waveform Separator"}}},
    {kActDeleteSeparator, {{62055, "Delete Waveform Separator"}}},
    {kActAddSeparator, {{62053, "Add Waveform Separator"}}},
    {kActAddSampleEvent, {{62059, "Add Sample Event"}}},
    {kActEditSampleEvent, {{62060, "Edit Sample Event"}}},
    {kActDeleteSampleEvent, {{62061, "Delete Sample Event"}}},
    {kActAddFlag, {{62174, "Add Flag"}}},
    {kActEditFlag, {{62172, "Edit Flag"}}},
    {kActDeleteFlag, {{62173, "Delete Flag"}}},
    {kActMoveRelationship, {{62065, "Move Delay"}, {62151, "Move Measure"}, {62066, "Move RelationShip"}}},
    {kActMoveFlag, {{62074, "Move Flag"}}},
    {kActAddBounce, {{62075, "Add Bounce"}}},
    {kActEditBounce, {{62078, "Edit Bounce"}}},
    {kActAddClockCycles, {{62080, "Add Clock Cycles"}}},
    {kActFixEndDiagram, {{62086, "Fix end Diagram"}}},
    {kActDelWaveforms, {{62110, "Del Waveforms"}}},
    // Cut: variant 0 waveforms, 1 drawings, 2 annotations.
    {kActCut, {{62113, "Cut Waveforms"}, {62190, "Cut Draws"}, {62192, "Cut Annotation"}}},
    {kActPaste, {{62111, "Paste"}}},
    {kActMerge, {{62112, "Merge Diagrams"}}},
    {kActHide, {{62120, "Hide/Unhide Signals"}}},
    {kActLock, {{62121, "Lock/Unlock Signals"}}},
    {kActSmoothSignal, {{61491, "Smooth Signal"}}},
    {kActModifParameters, {{62146, "Modif Parameters"}}},
    {kActMoveFlagText, {{62178, "Move Text Flag"}}},
    {kActMoveSampleEventText, {{62179, "Move Sample Event Text"}}},
    {kActMoveRelationshipText, {{62180, "Move RelationShip Text"}}},
    // Drawings: variant 0 line, 1 arrow, 2 brace, 3 box.
    {kActInsertDrawing, {{62181, "Insert Line"}, {62182, "Insert Arrow"}, {62183, "Insert Brace"}, {62191, "Insert Box"}}},
    {kActMoveDrawing, {{62186, "Move Draw"}}},
    {kActDeleteDrawing, {{62187, "Delete Draw"}}},
    {kActMoveDrawingText, {{62185, "Move Text Draw"}}},
    {kActResizeDrawing, {{62188, "ReSize Draw"}}},
    {kActEditDrawing, {{62184, "Edit Draw"}}},
};

const DescriptionEntry* FindEntry(std::int32_t code) {
    for (const DescriptionEntry& e : kDescriptions)
        if (e.code == code) return &e;
    return nullptr;
}

// The variant of a record's description, from what the completed record holds.
std::int32_t DescriptionVariant(const CTimingDoc& doc, const EditAction& act) {
    switch (act.doCode) {
        case kActInsertRelationship:
        case kActEditRelationship:
        case kActDeleteRelationship:
            return act.target ? RelationshipDescriptionVariant(static_cast<Relationship*>(act.target)->relKind) : 0;
        case kActMoveRelationship: {
            SListNode* n = FindRelationshipByName(static_cast<const char*>(act.target), doc.m_relationships);
            return n ? RelationshipDescriptionVariant(static_cast<Relationship*>(n->item)->relKind) : 0;
        }
        case kActCut: return act.a == 1 || act.a == 2 ? act.a : 0;
        case kActInsertDrawing: {
            const std::int32_t k = act.target ? static_cast<Drawing*>(act.target)->drawingKind : 0;
            return k >= 1 && k <= 3 ? k : 0;
        }
        default: return 0;
    }
}

// The object name that follows the description text of codes 1, 3, 5, 51, 55, 63, 83 and 85,
// and the suffix of a Move.
std::string DescriptionSuffix(const CTimingDoc& doc, const EditAction& act) {
    auto quoted = [](const char* name) { return std::string(" '") + (name ? name : "") + "'"; };
    switch (act.doCode) {
        case kActDelSignal:
        case kActEditSignal:
        case kActConvertSignal:
        case kActDelRuler:
        case kActMoveRelationship:
        case kActMoveFlag:
            return quoted(static_cast<const char*>(act.target));
        case kActAddSignal:
        case kActAddCustomRuler:
            return act.target ? quoted(GetObjectNamePtr(static_cast<const void*>(act.target))) : quoted("");
        case kActMove: {
            const char* name = static_cast<const char*>(act.target);
            for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
                if (!NamesEqual(GetObjectNamePtr(static_cast<const void*>(n->item)), name)) continue;
                if (KindOf(n->item) == kKindCustomRuler) return " Ruler";
                if (KindOf(n->item) == kKindSeparator) return " Spacer";
                break;
            }
            return " Signal" + quoted(name);
        }
        default: return {};
    }
}

void SetDescription(EditAction* act, const std::string& text) {
    FreeHeapText(act->description);
    act->description = nullptr;
    try {
        act->description = CopyHeapText(text.c_str());
    } catch (int) {
        act->description = nullptr;
    }
}

void FreeText(void* p) { FreeHeapText(static_cast<char*>(p)); }
void FreeWaveformList(void* p) {
    if (p) ListDestroy(static_cast<ListHeader*>(p), FreeWaveformItem);
}
void FreeGraduationList(void* p) {
    if (p) ListDestroy(static_cast<ListHeader*>(p), FreeRulerGraduation);
}
void FreeObjects(void* p) { FreeObjectList(static_cast<ListHeader*>(p)); }
void FreeParameters(void* p) {
    if (p) DListDestroy(static_cast<ListHeader*>(p), kDestroyForward, FreeParameter);
}

}  // namespace

const ActionDescription* FindActionDescription(std::int32_t doCode, std::int32_t variant) {
    const DescriptionEntry* e = FindEntry(doCode);
    if (!e) return nullptr;
    if (variant < 0 || variant > 3 || e->texts[variant].id == 0) variant = 0;
    return &e->texts[variant];
}

bool IsKnownActionCode(std::int32_t doCode) { return FindEntry(doCode) != nullptr; }

std::int32_t RelationshipDescriptionVariant(std::int32_t relKind) {
    if (relKind == kRelMeasure) return 1;
    if (relKind == kRelConstraint) return 2;
    return 0;
}

std::int32_t FreeEditAction(void* p) {
    auto* act = static_cast<EditAction*>(p);
    if (!act) return 0;
    FreeHeapText(act->description);
    using Deleter = void (*)(void*);
    auto run = [](Deleter d, void* field) {
        if (field) d(field);
    };
    const Deleter text = FreeText;
    const Deleter waveform = [](void* q) { FreeWaveformItem(q); };
    const Deleter edge = [](void* q) { FreeEdge(q); };
    const Deleter relationship = [](void* q) { FreeRelationship(q); };
    const Deleter annotation = [](void* q) { FreeAnnotation(q); };
    const Deleter ruler = [](void* q) { FreeCustomRuler(q); };
    const Deleter graduation = [](void* q) { FreeRulerGraduation(q); };
    const Deleter separator = [](void* q) { FreeWaveformSeparator(q); };
    const Deleter sample = [](void* q) { FreeSampleEvent(q); };
    const Deleter flag = [](void* q) { FreeFlagEvent(q); };
    const Deleter drawing = [](void* q) { FreeDrawing(q); };
    const Deleter simple = [](void* q) { FreeSimpleList(static_cast<ListHeader*>(q)); };
    const Deleter removed = [](void* q) { FreeRemovedObjectList(static_cast<ListHeader*>(q)); };
    const Deleter pairs = [](void* q) { FreeNamePairList(static_cast<ListHeader*>(q)); };
    const Deleter plain = [](void* q) { std::free(q); };

    switch (act->doCode) {
        case kActDelSignal:
        case kActConvertSignal:
            run(text, act->target);
            // A convert into a custom ruler holds the converted waveform itself in before.
            run(waveform, act->before);
            run(text, act->after);
            run(FreeObjects, act->kept);
            break;
        case kActEditSignal:
            run(text, act->target);
            run(waveform, act->before);
            run(waveform, act->after);
            break;
        case kActAddSignal:
            run(waveform, act->target);
            run(text, act->before);
            break;
        case kActMove:
        case kActAddState:
        case kActAddPulse:
        case kActMoveRulerGrad:
        case kActMoveRelationship:
        case kActMoveFlag:
            run(text, act->target);
            run(text, act->before);
            break;
        case kActSearchReplace:
            run(text, act->target);
            run(text, act->before);
            run(plain, act->after);
            break;
        case kActInsertBreak:
        case kActEditBreak:
        case kActMoveAnnotation:
            break;
        case kActDragEdge:
        case kActEditState:
        case kActEditEdge:
        case kActEditEdgeTime:
            run(text, act->target);
            run(edge, act->before);
            run(edge, act->after);
            run(FreeObjects, act->kept);
            break;
        case kActStateLevel:
            run(text, act->target);
            run(FreeObjects, act->before);
            run(text, act->after);  // a bus edge's former text
            break;
        case kActDelState:
            run(text, act->target);
            run(edge, act->before);
            run(relationship, act->after);
            break;
        case kActSmoothAll:
            run(FreeWaveformList, act->target);
            break;
        case kActInsertRelationship:
            run(relationship, act->target);
            run(FreeWaveformList, act->before);
            break;
        case kActDeleteBreak:
            run(plain, act->target);  // before only identifies the live break
            break;
        case kActEditRelationship:
            run(relationship, act->target);
            run(relationship, act->before);
            run(FreeObjects, act->after);
            break;
        case kActDeleteRelationship:
            run(relationship, act->target);
            break;
        case kActAddAnnotation:
        case kActDeleteAnnotation:
            run(annotation, act->target);
            break;
        case kActEditAnnotation:
            run(annotation, act->target);
            run(annotation, act->before);
            break;
        case kActAddCustomRuler:
            run(ruler, act->target);
            run(text, act->before);
            break;
        case kActEditRuler:
            run(ruler, act->target);
            run(ruler, act->before);
            run(FreeGraduationList, act->after);
            break;
        case kActDelRuler:
            run(text, act->target);
            run(ruler, act->before);
            run(text, act->after);
            break;
        case kActEditRulerGrad:
            run(text, act->target);
            run(graduation, act->before);
            run(graduation, act->after);
            break;
        case kActEditSeparator:
            run(separator, act->target);
            run(separator, act->before);
            break;
        case kActDeleteSeparator:
            run(separator, act->target);
            run(text, act->before);
            break;
        case kActAddSeparator:
            run(separator, act->target);
            break;
        case kActAddSampleEvent:
        case kActDeleteSampleEvent:
            run(sample, act->target);
            break;
        case kActEditSampleEvent:
            run(sample, act->target);
            run(sample, act->before);
            break;
        case kActAddFlag:
        case kActDeleteFlag:
            run(flag, act->target);
            break;
        case kActEditFlag:
            run(flag, act->target);
            run(flag, act->before);
            break;
        case kActAddBounce:
            run(text, act->target);
            run(edge, act->before);
            break;
        case kActEditBounce:
            run(text, act->target);
            run(edge, act->before);
            run(edge, act->after);
            break;
        case kActAddClockCycles:
            run(text, act->target);
            run(plain, act->before);
            run(FreeObjects, act->after);
            run(FreeObjects, act->kept);  // the clipped copy perform set aside
            break;
        case kActFixEndDiagram:
            run(FreeObjects, act->target);
            break;
        case kActDelWaveforms:
        case kActCut:
            run(simple, act->target);
            run(removed, act->before);
            break;
        case kActPaste:
        case kActMerge:
            run(text, act->target);
            run(pairs, act->before);
            run(simple, act->kept);  // the bytes a paste pasted, for its redo
            break;
        case kActHide:
        case kActLock:
            run(pairs, act->target);
            break;
        case kActSmoothSignal:
            run(pairs, act->target);
            run(FreeWaveformList, act->before);
            break;
        case kActModifParameters:
            run(FreeParameters, act->target);
            run(FreeParameters, act->before);
            run(FreeObjects, act->after);
            break;
        case kActMoveFlagText:
        case kActMoveSampleEventText:
        case kActMoveRelationshipText:
        case kActMoveDrawing:
        case kActMoveDrawingText:
        case kActResizeDrawing:
            run(text, act->target);
            break;
        case kActInsertDrawing:
            run(drawing, act->target);
            break;
        case kActDeleteDrawing:
            run(text, act->target);
            run(drawing, act->before);
            break;
        case kActEditDrawing:
            run(drawing, act->target);
            run(drawing, act->before);
            break;
        default:
            Trace("%s", kActionDoesNotExist);
            break;
    }
    std::free(act);
    return 0;
}

// ---- CTimingDoc: recording and pushing ----

EditAction* CTimingDoc::NewEditAction(std::int32_t doCode, std::int32_t undoCode) {
    auto* act = static_cast<EditAction*>(std::calloc(1, sizeof(EditAction)));
    if (!act) return nullptr;
    act->doCode = doCode;
    act->undoCode = undoCode;
    return act;
}

void CTimingDoc::RecordAction(std::int32_t doCode, std::int32_t undoCode, void* target, void* p, std::int32_t a,
                              std::int32_t b, double t1, double t2) {
    EditAction* act = NewEditAction(doCode, undoCode);
    if (!act) return;
    if (!m_history) {
        m_history = ListCreate();
        if (!m_history) {
            std::free(act);
            return;
        }
    }
    act->a = a;
    act->b = b;
    act->t1 = t1;
    act->t2 = t2;
    if (!IsKnownActionCode(doCode) || undoCode != doCode + 1) {
        // A record that could do nothing would still cut the redo branch and mark the diagram
        // modified; it is refused instead.
        Trace("%s", kActionDoesNotExist);
        std::free(act);
        return;
    }
    bool complete = false;
    try {
        complete = CompleteActionRecord(act, target, p);
    } catch (int) {
        complete = false;
    }
    if (!complete) {
        FreeEditAction(act);
        return;
    }
    act->repeatable = (doCode == kActAddSignal || doCode == kActInsertBreak || doCode == kActAddState ||
                       doCode == kActAddCustomRuler || doCode == kActAddSeparator)
                          ? 1
                          : 0;
    const ActionDescription* d = FindActionDescription(doCode, DescriptionVariant(*this, *act));
    SetDescription(act, std::string(d->text) + DescriptionSuffix(*this, *act));
    PushAction(act);
}

void CTimingDoc::PushAction(EditAction* act) {
    if (!m_history) m_history = ListCreate();
    if (!m_history) {
        FreeEditAction(act);
        return;
    }
    if (m_currentAction != DLast(m_history)) {
        if (m_currentAction) {
            while (m_currentAction->next) DListRemove(m_history, m_currentAction->next, FreeEditAction);
        } else {
            DListDestroy(m_history, kDestroyForward, FreeEditAction);
            m_history = ListCreate();
            if (!m_history) {
                FreeEditAction(act);
                return;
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
        return;
    }
    m_currentAction = node;
    PerformAction();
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

void CTimingDoc::PerformAction() {
    UpdateModifiedState();
    m_lastRowLaneCount = 0;
    if (!m_history || !m_currentAction) return;
    auto* act = static_cast<EditAction*>(m_currentAction->item);
    ActionOutcome outcome = PerformWaveformAction(act);
    if (outcome == ActionOutcome::kUnknown) outcome = PerformObjectAction(act);
    if (outcome == ActionOutcome::kUnknown) outcome = PerformClipboardAction(act, false);
    if (outcome == ActionOutcome::kUnknown) {
        Trace("%s", kActionDoesNotExist);
        return;
    }
    if (outcome == ActionOutcome::kRedraw) RedrawAllViews();
}

void CTimingDoc::UndoAction() {
    m_lastRowLaneCount = 0;
    if (!m_history || !m_currentAction) return;
    auto* act = static_cast<EditAction*>(m_currentAction->item);
    ActionOutcome outcome = UndoWaveformAction(act);
    if (outcome == ActionOutcome::kUnknown) outcome = UndoObjectAction(act);
    if (outcome == ActionOutcome::kUnknown) outcome = PerformClipboardAction(act, true);
    if (outcome == ActionOutcome::kUnknown) {
        Trace("%s", kActionDoesNotExist);
        return;
    }
    if (outcome == ActionOutcome::kRedraw) RedrawAllViews();
}

void CTimingDoc::OnEditUndo() {
    if (!m_currentAction) return;
    ClearSelectionInViews();
    UndoAction();
    m_currentAction = m_currentAction->prev;
    UpdateModifiedState();
}

void CTimingDoc::Undo() { OnEditUndo(); }

void CTimingDoc::OnEditRedo() {
    DListNode* next = m_currentAction ? m_currentAction->next : DFirst(m_history);
    if (!next) return;
    m_currentAction = next;
    ClearSelectionInViews();
    PerformAction();
}

void CTimingDoc::OnEditRepeat() { RepeatLastAction(); }

void CTimingDoc::OnUpdateEditRepeat(CommandState& state) const {
    DListNode* last = DLast(m_history);
    state.enabled = last && static_cast<EditAction*>(last->item)->repeatable;
}

const char* CTimingDoc::GetUndoDescription() const {
    return m_currentAction ? static_cast<EditAction*>(m_currentAction->item)->description : nullptr;
}

const char* CTimingDoc::GetRedoDescription() const {
    if (!m_history) return nullptr;
    DListNode* next = m_currentAction ? m_currentAction->next : DFirst(m_history);
    return next ? static_cast<EditAction*>(next->item)->description : nullptr;
}

void CTimingDoc::RepeatLastAction() {
    DListNode* lastNode = DLast(m_history);
    if (!lastNode) return;
    const auto* last = static_cast<const EditAction*>(lastNode->item);
    EditAction* copy = NewEditAction(last->doCode, last->undoCode);
    if (!copy) return;
    *copy = *last;
    // The copy shares the last record's payload until each field it uses is replaced below.
    copy->target = copy->before = copy->after = copy->kept = nullptr;
    copy->description = nullptr;
    const double unit = TimeUnitFemtoseconds(m_diagramSettings.displayUnit);
    const double end = m_diagramSettings.endOfDiagram;
    try {
        switch (last->doCode) {
            case kActAddSignal: {
                Waveform* w = CopyWaveform(static_cast<const Waveform*>(last->target), 1);
                if (!w) break;
                const int kind = w->kind == kKindClock ? kKindClock : w->kind == kKindBus ? kKindBus : kKindSignal;
                MakeUniqueName(kind, w->name, m_waveforms);
                copy->target = w;
                copy->before = CopyHeapText(w->name);
                break;
            }
            case kActInsertBreak:
                copy->t1 = last->t1 + 10.0 * unit;
                if (copy->t1 >= end) {
                    std::free(copy);
                    return;
                }
                break;
            case kActAddState: {
                const char* name = static_cast<const char*>(last->target);
                SListNode* n = FindWaveformByName(name, m_waveforms);
                if (!n) {
                    std::free(copy);
                    return;
                }
                const double e = GetEdgeTime(static_cast<Waveform*>(n->item), -2);
                if (e >= end) {
                    std::free(copy);
                    return;
                }
                if (e + copy->t1 >= end) copy->t1 = end - e;
                copy->target = CopyHeapText(static_cast<Waveform*>(n->item)->name);
                break;
            }
            case kActAddCustomRuler: {
                CustomRuler* r = CopyCustomRuler(static_cast<const CustomRuler*>(last->target));
                if (!r) break;
                MakeUniqueName(kKindCustomRuler, r->name, m_waveforms);
                copy->target = r;
                copy->before = CopyHeapText(r->name);
                break;
            }
            case kActAddSeparator: {
                WaveformSeparator* s = CopyWaveformSeparator(static_cast<const WaveformSeparator*>(last->target));
                if (!s) break;
                MakeUniqueName(kKindSeparator, s->name, m_waveforms);
                copy->target = s;
                break;
            }
            default:
                Trace("%s", kActionCannotBeRepeated);
                std::free(copy);
                return;
        }
        if (!copy->target && last->doCode != kActInsertBreak) {
            FreeEditAction(copy);
            return;
        }
        copy->description = CopyHeapText(last->description);
    } catch (int) {
        FreeEditAction(copy);
        return;
    }
    PushAction(copy);
}
