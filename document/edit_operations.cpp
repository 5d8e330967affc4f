// Edit operations: each turns a request of the view, a dialog or a driver into one recorded
// action (what the action then does is its kind's, in document/actions/).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/unique_names.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

namespace {

constexpr char kDerivedCaption[] = "Derived Signal notification";
constexpr char kDeleteDerivedText[] =
    "'%s' is a derived clock from '%s', do you want to continue?\nClick YES to delete '%s' and its derived "
    "clock '%s'\nClick NO to delete '%s' and Keep '%s' as a base Clock\n";
constexpr char kConvertDerivedText[] = "This Clock is a derived clock from '%s', do you want to continue?\n";
constexpr char kConvertBaseText[] =
    "All clocks derived from this one will be converted to Base Clock\nDo you want to Continue ?";

// Depth of the time scale above the first row; a relationship or flag never goes above it.
constexpr std::int32_t kTimeScaleHeight = 1400;

}  // namespace

// ---- operations ----

void CTimingDoc::DeleteWaveform(const char* name) {
    for (SListNode* n = SFirst(m_waveforms); n; n = n->next)
        if (IsWaveformKind(KindOf(n->item))) static_cast<Waveform*>(n->item)->deletionMark = 0;
    // Ask about every derived clock first and change nothing until the delete goes ahead, so
    // that Cancel leaves the diagram as it was.
    std::vector<Waveform*> keepAsBase;
    for (SListNode* n = SFirst(m_waveforms); n; n = n->next) {
        if (KindOf(n->item) != kKindClock) continue;
        auto* clock = static_cast<Waveform*>(n->item);
        if (!NamesEqual(clock->sourceClock, name) || !clock->sourceClock[0]) continue;
        const std::string c = clock->name;
        const std::string full = StringPrintf(kDeleteDerivedText, c.c_str(), name, name, c.c_str(), name, c.c_str());
        const int answer = ShowMessage(full, kDerivedCaption, kMsgYesNoCancel | kMsgIconQuestion);
        if (answer == kAnswerCancel) {
            for (SListNode* q = SFirst(m_waveforms); q; q = q->next)
                if (IsWaveformKind(KindOf(q->item))) static_cast<Waveform*>(q->item)->deletionMark = 0;
            return;
        }
        if (answer == kAnswerYes)
            clock->deletionMark = 1;
        else
            keepAsBase.push_back(clock);
    }
    // Clocks kept as base clocks lose their source; the change is outside the history, so it
    // shows in the modified mark until the next save.
    for (Waveform* clock : keepAsBase) clock->sourceClock[0] = '\0';
    if (!keepAsBase.empty()) MarkModified();
    RecordAction(kActDelSignal, kActDelSignal + 1, const_cast<char*>(name), nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::EditWaveform(Waveform* edited, const char* liveName, int reset) {
    if (reset)
        for (Edge* e : SItems<Edge>(edited->edges)) e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
    RecordAction(kActEditSignal, kActEditSignal + 1, edited, const_cast<char*>(liveName), 0, 0, 0.0, 0.0);
}

void CTimingDoc::AddWaveform(Waveform* w) { RecordAction(kActAddSignal, kActAddSignal + 1, w, nullptr, 0, 0, 0.0, 0.0); }

void CTimingDoc::MoveWaveform(const char* moved, const char* after) {
    RecordAction(kActMove, kActMove + 1, const_cast<char*>(moved), const_cast<char*>(after), 0, 0, 0.0, 0.0);
}

void CTimingDoc::ReplaceWaveformNames(const char* search, const char* replacement, int caseSensitive,
                                      int includeLocked) {
    // Two rows with one name, or a row without one, could not be told apart again by undo.
    if (!CanReplaceNames(search, replacement, caseSensitive, includeLocked)) return;
    RecordAction(kActSearchReplace, kActSearchReplace + 1, const_cast<char*>(search), const_cast<char*>(replacement),
                 caseSensitive, includeLocked, 0.0, 0.0);
}

void CTimingDoc::InsertTimeBreak(double time, int style) {
    RecordAction(kActInsertBreak, kActInsertBreak + 1, nullptr, nullptr, style, 0, time, 0.0);
}

void CTimingDoc::AddState(Waveform* w, double duration) {
    RecordAction(kActAddState, kActAddState + 1, w->name, nullptr, 0, 0, duration, 0.0);
}

void CTimingDoc::EditEdge(Waveform* w, std::int32_t k, std::int32_t oldTime, std::int32_t newTime) {
    Edge* copy = nullptr;
    if (Edge* e = FindEdgeByIndex(w, k + 2)) copy = CopyEdge(e);
    const double t1 = (newTime - oldTime) * DisplayUnitFactor();
    RecordAction(kActDragEdge, kActDragEdge + 1, w->name, copy, newTime, oldTime, t1, 0.0);
}

void CTimingDoc::EditEdgeDragged(Waveform* w, std::int32_t k, std::int32_t oldTime, std::int32_t newTime,
                                 Edge* before, std::uint64_t stampAtPress) {
    const double t1 = (newTime - oldTime) * DisplayUnitFactor();
    if (before) before->index = k + 2;
    if (stampAtPress != 0) {
        m_editChanges.Begin(true);
        m_editChanges.stampBefore = stampAtPress;
    }
    RecordPerformedAction(kActDragEdge, w->name, before, newTime, oldTime, t1, 0.0);
    if (stampAtPress != 0) m_editChanges.Reset();
}

void CTimingDoc::SetStateLevel(Waveform* w, std::int32_t index, std::int32_t state) {
    RecordAction(kActStateLevel, kActStateLevel + 1, w->name, nullptr, index, state, 0.0, 0.0);
}

void CTimingDoc::DeleteState(Waveform* w, std::int32_t index) {
    RecordAction(kActDelState, kActDelState + 1, w->name, nullptr, index, 0, 0.0, 0.0);
}

void CTimingDoc::ModifyTimeBreak(double newTime, double oldTime, std::int32_t style) {
    RecordAction(kActEditBreak, kActEditBreak + 1, nullptr, nullptr, style, 0, newTime, oldTime);
}

void CTimingDoc::DeleteTimeBreak(TimeBreak* b) {
    RecordAction(kActDeleteBreak, kActDeleteBreak + 1, b, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::AddPulse(Waveform* w, std::int32_t index, double offset) {
    RecordAction(kActAddPulse, kActAddPulse + 1, w->name, nullptr, index, 0, 0.0, offset);
}

void CTimingDoc::SmoothWaveforms(const ListHeader* rows) {
    if (!rows) {
        RecordAction(kActSmoothAll, kActSmoothAll + 1, nullptr, nullptr, 0, 0, 0.0, 0.0);
        return;
    }
    ListHeader* pairs = WaveformSelectionToList(rows);
    if (pairs) RecordAction(kActSmoothSignal, kActSmoothSignal + 1, pairs, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::InsertRelationship(Relationship* r) {
    RecordAction(kActInsertRelationship, kActInsertRelationship + 1, r, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::DeleteRelationship(Relationship* r) {
    RecordAction(kActDeleteRelationship, kActDeleteRelationship + 1, r, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::AddAnnotation(Annotation* a) {
    RecordAction(kActAddAnnotation, kActAddAnnotation + 1, a, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::SetAnnotationText(Annotation* a, const char* text) {
    Annotation* edited = CopyAnnotation(a);
    if (!edited) return;
    try {
        SetHeapText(&edited->text, text);
    } catch (int) {
        FreeAnnotation(edited);
        return;
    }
    RecordAction(kActEditAnnotation, kActEditAnnotation + 1, edited, nullptr, a->id, 0, 0.0, 0.0);
}

void CTimingDoc::DeleteAnnotation(Annotation* a) {
    RecordAction(kActDeleteAnnotation, kActDeleteAnnotation + 1, a, nullptr, a->id, 0, 0.0, 0.0);
}

void CTimingDoc::MoveAnnotation(Annotation* a, double x, double y) {
    RecordAction(kActMoveAnnotation, kActMoveAnnotation + 1, nullptr, nullptr, a->id, 0, x, y);
}

void CTimingDoc::AddCustomRuler(CustomRuler* r) {
    RecordAction(kActAddCustomRuler, kActAddCustomRuler + 1, r, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::EditCustomRuler(CustomRuler* edited, CustomRuler* live, int relabel) {
    RecordAction(kActEditRuler, kActEditRuler + 1, edited, live, relabel, 0, 0.0, 0.0);
}

void CTimingDoc::DeleteCustomRuler(const char* name) {
    RecordAction(kActDelRuler, kActDelRuler + 1, const_cast<char*>(name), nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::MoveRulerGraduation(const char* ruler, std::int32_t number, std::int32_t position) {
    RecordAction(kActMoveRulerGrad, kActMoveRulerGrad + 1, const_cast<char*>(ruler), nullptr, number, position, 0.0,
                 0.0);
}

void CTimingDoc::ConvertWaveform(Waveform* w, std::int32_t kind) {
    // Only the row kinds: any other code would make the row pass for another kind of object.
    if (kind != kKindSignal && kind != kKindClock && kind != kKindBus && kind != kKindCustomRuler) return;
    if (!w || !IsWaveformKind(w->kind) || w->kind == kind) return;
    if (w->kind == kKindClock) {
        std::vector<Waveform*> derived;
        if (w->sourceClock[0]) {
            if (ShowMessage(StringPrintf(kConvertDerivedText, w->sourceClock), kDerivedCaption,
                            kMsgYesNo | kMsgIconQuestion) != kAnswerYes)
                return;
        } else {
            for (Waveform* c : SItems<Waveform>(m_waveforms))
                if (c->kind == kKindClock && c != w && c->sourceClock[0] && NamesEqual(c->sourceClock, w->name))
                    derived.push_back(c);
            if (!derived.empty() &&
                ShowMessage(kConvertBaseText, kDerivedCaption, kMsgYesNo | kMsgIconQuestion) != kAnswerYes)
                return;
        }
        // These changes are not part of the action; they keep the diagram modified until saved.
        bool changed = false;
        for (Waveform* c : derived) {
            c->sourceClock[0] = '\0';
            changed = true;
        }
        if (m_diagramSettings.markedWaveform[0] && NamesEqual(m_diagramSettings.markedWaveform, w->name)) {
            m_diagramSettings.markedWaveform[0] = '\0';
            changed = true;
        }
        if (changed) MarkModified();
    }
    RecordAction(kActConvertSignal, kActConvertSignal + 1, w->name, nullptr, kind, 0, 0.0, 0.0);
}

void CTimingDoc::AddWaveformSeparator(WaveformSeparator* s) {
    RecordAction(kActAddSeparator, kActAddSeparator + 1, s, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::DeleteWaveformSeparator(WaveformSeparator* s) {
    RecordAction(kActDeleteSeparator, kActDeleteSeparator + 1, s, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::AddSampleEvent(SampleEvent* e) {
    RecordAction(kActAddSampleEvent, kActAddSampleEvent + 1, e, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::DeleteSampleEvent(SampleEvent* e) {
    RecordAction(kActDeleteSampleEvent, kActDeleteSampleEvent + 1, e, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::AddFlagEvent(FlagEvent* f) { RecordAction(kActAddFlag, kActAddFlag + 1, f, nullptr, 0, 0, 0.0, 0.0); }

void CTimingDoc::DeleteFlagEvent(FlagEvent* f) {
    RecordAction(kActDeleteFlag, kActDeleteFlag + 1, f, nullptr, 0, 0, 0.0, 0.0);
}

std::int32_t CTimingDoc::SnapVerticalPosition(std::int32_t v) const {
    std::int32_t rowY = 0;
    if (Layout().WaveformAtY(-v, &rowY)) v = 200 - rowY;
    const std::int32_t top = kTimeScaleHeight + 500;
    return v < top ? top : v;
}

void CTimingDoc::MoveRelationship(Relationship* r, std::int32_t v) {
    RecordAction(kActMoveRelationship, kActMoveRelationship + 1, r->name, nullptr, SnapVerticalPosition(v), 0, 0.0,
                 0.0);
}

void CTimingDoc::MoveFlagEvent(FlagEvent* f, std::int32_t v) {
    RecordAction(kActMoveFlag, kActMoveFlag + 1, f->name, nullptr, SnapVerticalPosition(v), 0, 0.0, 0.0);
}

void CTimingDoc::AddContactBounce(Waveform* w, Edge* bounce) {
    RecordAction(kActAddBounce, kActAddBounce + 1, w->name, bounce, 0, 0, 0.0, 0.0);
}

void CTimingDoc::AddClockCycles(Waveform* w, ClockCyclesRequest* request, std::int32_t index, double time) {
    RecordAction(kActAddClockCycles, kActAddClockCycles + 1, w->name, request, index, 0, time, 0.0);
}

void CTimingDoc::SetDiagramEnd(std::int32_t end) {
    RecordAction(kActFixEndDiagram, kActFixEndDiagram + 1, nullptr, nullptr, 0, 0, end * DisplayUnitFactor(), 0.0);
}

ListHeader* CTimingDoc::SelectionToNameList(const ListHeader* selection, std::int32_t* content) {
    if (content) *content = 0;
    ListHeader* names = ListCreate();
    if (!names) return nullptr;
    for (void* item : SItems<void>(selection)) {
        std::string name;
        const std::int32_t kind = KindOf(item);
        if (kind == kKindDrawing) {
            name = static_cast<Drawing*>(item)->name;
            if (content) *content = 1;
        } else if (kind == kKindAnnotation) {
            name = "@&-Annot" + std::to_string(static_cast<Annotation*>(item)->id);
            if (content) *content = 2;
        } else {
            name = GetObjectNamePtr(static_cast<const void*>(item));
        }
        char* copy = CopyHeapText(name.c_str());
        if (!ListAppend(names, copy)) FreeHeapText(copy);
    }
    return names;
}

ListHeader* CTimingDoc::WaveformSelectionToList(const ListHeader* rows) {
    ListHeader* pairs = ListCreate();
    if (!pairs) return nullptr;
    for (void* item : SItems<void>(rows)) {
        auto* pair = static_cast<NamePair*>(std::calloc(1, sizeof(NamePair)));
        if (!pair) continue;
        pair->name = CopyHeapText(GetObjectNamePtr(static_cast<const void*>(item)));
        if (!ListAppend(pairs, pair)) FreeNamePair(pair);
    }
    return pairs;
}

std::int32_t CTimingDoc::DeleteSelection(ListHeader** selection) {
    if (!selection || !*selection) return 0;
    ListHeader* list = *selection;
    if (ListCount(list) == 1) {
        void* item = SFirst(list)->item;
        switch (KindOf(item)) {
            case kKindDrawing: DeleteDrawing(static_cast<Drawing*>(item)); break;
            case kKindSeparator: DeleteWaveformSeparator(static_cast<WaveformSeparator*>(item)); break;
            case kKindCustomRuler: DeleteCustomRuler(static_cast<CustomRuler*>(item)->name); break;
            case kKindAnnotation: DeleteAnnotation(static_cast<Annotation*>(item)); break;
            default: DeleteWaveform(static_cast<Waveform*>(item)->name); break;
        }
    } else if (ListCount(list) > 1) {
        std::int32_t content = 0;
        if (ListHeader* names = SelectionToNameList(list, &content))
            RecordAction(kActDelWaveforms, kActDelWaveforms + 1, names, nullptr, 0, 0, 0.0, 0.0);
    }
    ListDestroy(list, nullptr);
    *selection = nullptr;
    return 0;
}

void CTimingDoc::HideWaveforms(const ListHeader* rows, std::int32_t hidden) {
    if (ListHeader* pairs = WaveformSelectionToList(rows))
        RecordAction(kActHide, kActHide + 1, pairs, nullptr, hidden, 0, 0.0, 0.0);
}

void CTimingDoc::LockWaveforms(const ListHeader* rows, std::int32_t locked) {
    if (ListHeader* pairs = WaveformSelectionToList(rows))
        RecordAction(kActLock, kActLock + 1, pairs, nullptr, locked, 0, 0.0, 0.0);
}

void CTimingDoc::MoveFlagText(FlagEvent* f, double x, double y) {
    RecordAction(kActMoveFlagText, kActMoveFlagText + 1, f->name, nullptr, 0, 0, x, y);
}

void CTimingDoc::MoveSampleEventText(SampleEvent* e, double x, double y) {
    RecordAction(kActMoveSampleEventText, kActMoveSampleEventText + 1, e->name, nullptr, 0, 0, x, y);
}

void CTimingDoc::MoveRelationshipText(Relationship* r, double x, double y) {
    RecordAction(kActMoveRelationshipText, kActMoveRelationshipText + 1, r->name, nullptr, 0, 0, x, y);
}

void CTimingDoc::InsertDrawing(Drawing* d) {
    RecordAction(kActInsertDrawing, kActInsertDrawing + 1, d, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::MoveDrawing(Drawing* d, double dx, double dy) {
    RecordAction(kActMoveDrawing, kActMoveDrawing + 1, d->name, nullptr, 0, 0, dx, dy);
}

void CTimingDoc::DeleteDrawing(Drawing* d) {
    RecordAction(kActDeleteDrawing, kActDeleteDrawing + 1, d->name, nullptr, 0, 0, 0.0, 0.0);
}

void CTimingDoc::MoveDrawingText(Drawing* d, double x, double y) {
    RecordAction(kActMoveDrawingText, kActMoveDrawingText + 1, d->name, nullptr, 0, 0, x, y);
}

void CTimingDoc::ResizeDrawing(Drawing* d, double x, double y, std::int32_t handle) {
    RecordAction(kActResizeDrawing, kActResizeDrawing + 1, d->name, nullptr, handle, 0, x, y);
}

void CTimingDoc::EditDrawing(Drawing* edited) {
    RecordAction(kActEditDrawing, kActEditDrawing + 1, edited, nullptr, 0, 0, 0.0, 0.0);
}
