// Edit operations: each turns a request of the view, a dialog or a driver into one recorded
// action (what the action then does is its kind's, in document/actions/).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/commit.h"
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

// Each operation is one commit of one request.
void Push(CTimingDoc& doc, EditRequest&& request) { Commit(doc).Stage(std::move(request)).Push(); }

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
    Push(*this, EditRequest(kActDelSignal).TargetName(name));
}

void CTimingDoc::EditWaveform(Waveform* edited, const char* liveName, int reset) {
    if (reset)
        for (Edge* e : SItems<Edge>(edited->edges)) e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
    Push(*this, EditRequest(kActEditSignal).Target(edited).WithName(liveName));
}

void CTimingDoc::AddWaveform(Waveform* w) { Push(*this, EditRequest(kActAddSignal).Target(w)); }

void CTimingDoc::MoveWaveform(const char* moved, const char* after) {
    Push(*this, EditRequest(kActMove).TargetName(moved).WithName(after));
}

void CTimingDoc::ReplaceWaveformNames(const char* search, const char* replacement, int caseSensitive,
                                      int includeLocked) {
    // Two rows with one name, or a row without one, could not be told apart again by undo.
    if (!CanReplaceNames(search, replacement, caseSensitive, includeLocked)) return;
    Push(*this,
         EditRequest(kActSearchReplace).TargetName(search).WithName(replacement).Numbers(caseSensitive, includeLocked));
}

void CTimingDoc::InsertTimeBreak(double time, int style) {
    Push(*this, EditRequest(kActInsertBreak).Numbers(style).Times(time));
}

void CTimingDoc::AddState(Waveform* w, double duration) {
    Push(*this, EditRequest(kActAddState).TargetName(w->name).Times(duration));
}

void CTimingDoc::EditEdge(Waveform* w, std::int32_t k, std::int32_t oldTime, std::int32_t newTime) {
    Edge* copy = nullptr;
    if (Edge* e = FindEdgeByIndex(w, k + 2)) copy = CopyEdge(e);
    const double t1 = (newTime - oldTime) * DisplayUnitFactor();
    Push(*this, EditRequest(kActDragEdge).TargetName(w->name).With(copy).Numbers(newTime, oldTime).Times(t1));
}

void CTimingDoc::EditEdgeDragged(Waveform* w, std::int32_t k, std::int32_t oldTime, std::int32_t newTime,
                                 Edge* before, std::uint64_t stampAtPress) {
    const double t1 = (newTime - oldTime) * DisplayUnitFactor();
    if (before) before->index = k + 2;
    if (stampAtPress != 0) {
        m_editChanges.Begin();
        m_editChanges.stampBefore = stampAtPress;
        m_editChanges.EdgesModified();  // the rows the drag stamped since the press
    }
    Commit(*this)
        .Stage(EditRequest(kActDragEdge).TargetName(w->name).With(before).Numbers(newTime, oldTime).Times(t1))
        .PushPerformed();
    if (stampAtPress != 0) m_editChanges.Reset();
}

void CTimingDoc::SetStateLevel(Waveform* w, std::int32_t index, std::int32_t state) {
    Push(*this, EditRequest(kActStateLevel).TargetName(w->name).Numbers(index, state));
}

void CTimingDoc::DeleteState(Waveform* w, std::int32_t index) {
    Push(*this, EditRequest(kActDelState).TargetName(w->name).Numbers(index));
}

void CTimingDoc::ModifyTimeBreak(double newTime, double oldTime, std::int32_t style) {
    Push(*this, EditRequest(kActEditBreak).Numbers(style).Times(newTime, oldTime));
}

void CTimingDoc::DeleteTimeBreak(TimeBreak* b) { Push(*this, EditRequest(kActDeleteBreak).TargetLive(b)); }

void CTimingDoc::AddPulse(Waveform* w, std::int32_t index, double offset) {
    Push(*this, EditRequest(kActAddPulse).TargetName(w->name).Numbers(index).Times(0.0, offset));
}

void CTimingDoc::SmoothWaveforms(const ListHeader* rows) {
    if (!rows) {
        Push(*this, EditRequest(kActSmoothAll));
        return;
    }
    ListHeader* pairs = WaveformSelectionToList(rows);
    if (pairs) Push(*this, EditRequest(kActSmoothSignal).TargetList(PayloadKind::kNamePairList, pairs));
}

void CTimingDoc::InsertRelationship(Relationship* r) { Push(*this, EditRequest(kActInsertRelationship).Target(r)); }

void CTimingDoc::DeleteRelationship(Relationship* r) { Push(*this, EditRequest(kActDeleteRelationship).TargetLive(r)); }

void CTimingDoc::AddAnnotation(Annotation* a) { Push(*this, EditRequest(kActAddAnnotation).Target(a)); }

void CTimingDoc::SetAnnotationText(Annotation* a, const char* text) {
    Annotation* edited = CopyAnnotation(m_annotations, a);
    if (!edited) return;
    try {
        SetHeapText(&edited->text, text);
    } catch (int) {
        FreeAnnotation(edited);
        return;
    }
    Push(*this, EditRequest(kActEditAnnotation).Target(edited).Numbers(a->id));
}

void CTimingDoc::DeleteAnnotation(Annotation* a) {
    Push(*this, EditRequest(kActDeleteAnnotation).TargetLive(a).Numbers(a->id));
}

void CTimingDoc::MoveAnnotation(Annotation* a, double x, double y) {
    Push(*this, EditRequest(kActMoveAnnotation).Numbers(a->id).Times(x, y));
}

void CTimingDoc::AddCustomRuler(CustomRuler* r) { Push(*this, EditRequest(kActAddCustomRuler).Target(r)); }

void CTimingDoc::EditCustomRuler(CustomRuler* edited, CustomRuler* live, int relabel) {
    Push(*this, EditRequest(kActEditRuler).Target(edited).WithLive(live).Numbers(relabel));
}

void CTimingDoc::DeleteCustomRuler(const char* name) { Push(*this, EditRequest(kActDelRuler).TargetName(name)); }

void CTimingDoc::MoveRulerGraduation(const char* ruler, std::int32_t number, std::int32_t position) {
    Push(*this, EditRequest(kActMoveRulerGrad).TargetName(ruler).Numbers(number, position));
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
    Push(*this, EditRequest(kActConvertSignal).TargetName(w->name).Numbers(kind));
}

void CTimingDoc::AddWaveformSeparator(WaveformSeparator* s) { Push(*this, EditRequest(kActAddSeparator).Target(s)); }

void CTimingDoc::DeleteWaveformSeparator(WaveformSeparator* s) {
    Push(*this, EditRequest(kActDeleteSeparator).TargetLive(s));
}

void CTimingDoc::AddSampleEvent(SampleEvent* e) { Push(*this, EditRequest(kActAddSampleEvent).Target(e)); }

void CTimingDoc::DeleteSampleEvent(SampleEvent* e) { Push(*this, EditRequest(kActDeleteSampleEvent).TargetLive(e)); }

void CTimingDoc::AddFlagEvent(FlagEvent* f) { Push(*this, EditRequest(kActAddFlag).Target(f)); }

void CTimingDoc::DeleteFlagEvent(FlagEvent* f) { Push(*this, EditRequest(kActDeleteFlag).TargetLive(f)); }

std::int32_t CTimingDoc::SnapVerticalPosition(std::int32_t v) const {
    std::int32_t rowY = 0;
    if (Layout().WaveformAtY(-v, &rowY)) v = 200 - rowY;
    const std::int32_t top = kTimeScaleHeight + 500;
    return v < top ? top : v;
}

void CTimingDoc::MoveRelationship(Relationship* r, std::int32_t v) {
    Push(*this, EditRequest(kActMoveRelationship).TargetName(r->name).Numbers(SnapVerticalPosition(v)));
}

void CTimingDoc::MoveFlagEvent(FlagEvent* f, std::int32_t v) {
    Push(*this, EditRequest(kActMoveFlag).TargetName(f->name).Numbers(SnapVerticalPosition(v)));
}

void CTimingDoc::AddContactBounce(Waveform* w, Edge* bounce) {
    Push(*this, EditRequest(kActAddBounce).TargetName(w->name).With(bounce));
}

void CTimingDoc::AddClockCycles(Waveform* w, ClockCyclesRequest* request, std::int32_t index, double time) {
    Push(*this, EditRequest(kActAddClockCycles).TargetName(w->name).With(request).Numbers(index).Times(time));
}

void CTimingDoc::SetDiagramEnd(std::int32_t end) {
    Push(*this, EditRequest(kActFixEndDiagram).Times(end * DisplayUnitFactor()));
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
            Push(*this, EditRequest(kActDelWaveforms).TargetList(PayloadKind::kSimpleList, names));
    }
    ListDestroy(list, nullptr);
    *selection = nullptr;
    return 0;
}

void CTimingDoc::HideWaveforms(const ListHeader* rows, std::int32_t hidden) {
    if (ListHeader* pairs = WaveformSelectionToList(rows))
        Push(*this, EditRequest(kActHide).TargetList(PayloadKind::kNamePairList, pairs).Numbers(hidden));
}

void CTimingDoc::LockWaveforms(const ListHeader* rows, std::int32_t locked) {
    if (ListHeader* pairs = WaveformSelectionToList(rows))
        Push(*this, EditRequest(kActLock).TargetList(PayloadKind::kNamePairList, pairs).Numbers(locked));
}

void CTimingDoc::MoveFlagText(FlagEvent* f, double x, double y) {
    Push(*this, EditRequest(kActMoveFlagText).TargetName(f->name).Times(x, y));
}

void CTimingDoc::MoveSampleEventText(SampleEvent* e, double x, double y) {
    Push(*this, EditRequest(kActMoveSampleEventText).TargetName(e->name).Times(x, y));
}

void CTimingDoc::MoveRelationshipText(Relationship* r, double x, double y) {
    Push(*this, EditRequest(kActMoveRelationshipText).TargetName(r->name).Times(x, y));
}

void CTimingDoc::InsertDrawing(Drawing* d) { Push(*this, EditRequest(kActInsertDrawing).Target(d)); }

void CTimingDoc::MoveDrawing(Drawing* d, double dx, double dy) {
    Push(*this, EditRequest(kActMoveDrawing).TargetName(d->name).Times(dx, dy));
}

void CTimingDoc::DeleteDrawing(Drawing* d) { Push(*this, EditRequest(kActDeleteDrawing).TargetName(d->name)); }

void CTimingDoc::MoveDrawingText(Drawing* d, double x, double y) {
    Push(*this, EditRequest(kActMoveDrawingText).TargetName(d->name).Times(x, y));
}

void CTimingDoc::ResizeDrawing(Drawing* d, double x, double y, std::int32_t handle) {
    Push(*this, EditRequest(kActResizeDrawing).TargetName(d->name).Numbers(handle).Times(x, y));
}

void CTimingDoc::EditDrawing(Drawing* edited) { Push(*this, EditRequest(kActEditDrawing).Target(edited)); }
