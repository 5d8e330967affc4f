// The action history: recording, pushing, performing, undo, redo and repeat. What each kind of
// action does is in its family's file under document/actions/, found through one table.
#include "document/edit_history.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/action_history.h"
#include "document/actions/action_kind.h"
#include "document/app_services.h"
#include "document/bus_rows.h"
#include "document/delay_propagation.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/edit_request.h"
#include "document/modified_state.h"
#include "document/note_anchors.h"
#include "document/relationship_layout.h"
#include "document/shown_bus_copies.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "platform/trace.h"

EditHistory& HistoryOf(CTimingDoc& doc) { return doc.History(); }
const EditHistory& HistoryOf(const CTimingDoc& doc) { return doc.History(); }
EditChanges& ChangesOf(CTimingDoc& doc) { return doc.History().Changes(); }
const EditChanges& ChangesOf(const CTimingDoc& doc) { return doc.History().Changes(); }

namespace {
EditAction* RecordOf(const DListNode* node) { return node ? static_cast<EditAction*>(node->item) : nullptr; }
}  // namespace

EditHistory::~EditHistory() { Clear(); }

const ActionKindTable& EditHistory::Kinds() const { return m_kinds ? *m_kinds : ActionKindTable::Standard(); }

bool EditHistory::EnsureList() {
    if (!m_records) m_records = ListCreate();
    return m_records != nullptr;
}

// ---- recording and pushing ----

EditAction* EditHistory::MakeRecord(EditRequest& request) {
    std::unique_ptr<EditAction> act(new (std::nothrow) EditAction);
    if (!act) return nullptr;
    const std::int32_t doCode = request.code;
    act->doCode = doCode;
    act->undoCode = request.undoCode;
    act->a = request.a;
    act->b = request.b;
    act->t1 = request.t1;
    act->t2 = request.t2;
    const ActionKind* kind = Kinds().Find(doCode);
    if (!kind || request.undoCode != doCode + 1) {
        // A record that could do nothing would still cut the redo branch and mark the diagram
        // modified; it is refused instead.
        Trace("%s", kActionDoesNotExist);
        return nullptr;
    }
    bool complete = false;
    try {
        complete = kind->complete(m_doc, act.get(), request);
    } catch (int) {
        complete = false;
    }
    if (!complete) return nullptr;
    act->repeatable = kind->repeatable ? 1 : 0;
    std::int32_t variant = kind->variant ? kind->variant(m_doc, *act) : 0;
    if (variant < 0 || variant > 3 || kind->texts[variant].id == 0) variant = 0;
    act->description = kind->texts[variant].text ? kind->texts[variant].text : "";
    if (kind->suffix) act->description += kind->suffix(m_doc, *act);
    return act.release();
}

ChangeSet EditHistory::Record(EditRequest&& request) {
    EditRequest held(std::move(request));  // what no record takes over is freed with it
    if (!EnsureList()) return NoChange();
    if (EditAction* act = MakeRecord(held)) return Push(act);
    return NoChange();
}

ChangeSet EditHistory::RecordPerformed(EditRequest&& request, ShownBusRecorder* shownBuses,
                                        std::unique_ptr<NoteAnchors> anchors) {
    EditRequest held(std::move(request));
    const ActionKind* kind = Kinds().Find(held.code);
    if (!kind || !kind->performedByDrag) {
        Trace("%s", kActionDoesNotExist);
        return NoChange();
    }
    held.undoCode = held.code + 1;
    if (!EnsureList()) return NoChange();
    if (EditAction* act = MakeRecord(held)) return Push(act, false, nullptr, shownBuses, std::move(anchors));
    return NoChange();
}

ChangeSet EditHistory::RecordStep(std::vector<EditRequest>&& requests) {
    std::vector<EditRequest> held(std::move(requests));
    if (held.size() == 1) return Record(std::move(held.front()));
    if (!EnsureList()) return NoChange();
    // The first request that makes a record leads the step; those before it are left out.
    auto next = held.begin();
    EditAction* first = nullptr;
    while (!first && next != held.end()) first = MakeRecord(*next++);
    if (!first) return NoChange();
    std::vector<EditRequest> more(std::make_move_iterator(next), std::make_move_iterator(held.end()));
    return Push(first, true, &more);
}

ChangeSet EditHistory::Push(EditAction* act, bool perform, std::vector<EditRequest>* more,
                            ShownBusRecorder* shownBuses, std::unique_ptr<NoteAnchors> anchors) {
    if (!EnsureList()) {
        FreeEditAction(act);
        return NoChange();
    }
    if (m_current != DLast(m_records)) {
        if (m_current) {
            while (m_current->next) DListRemove(m_records, m_current->next, FreeEditAction);
        } else {
            Clear();
            if (!EnsureList()) {
                FreeEditAction(act);
                return NoChange();
            }
        }
    }
    // A number that only grows: an action made after an undo never takes the number of the
    // action that was saved, so the modified mark cannot claim the diagram is unchanged.
    act->sequence = m_doc.Modified().NextActionSequence();
    std::int32_t depth = App().Settings().UndoDepth;
    if (depth < 1) depth = 1;
    while (ListCount(m_records) >= depth) {
        if (DFirst(m_records) == m_current) m_current = nullptr;
        DListPopFront(m_records, FreeEditAction);
    }
    DListNode* node = DListAppend(m_records, act);
    if (!node) {
        FreeEditAction(act);
        return NoChange();
    }
    m_current = node;
    if (perform) {
        ChangeSet change = PerformCurrent(more);
        if (m_refused) DropNewest();
        else if (!m_unsettled.empty()) change = TakeBackUnsettled(true);
        return change;
    }
    // Already in the diagram: the views only need to show it, as what the edit reported. The
    // bit rows of the shown buses it moved follow them now, in the same step.
    if (shownBuses) {
        ListHeader* settled = nullptr;
        m_unsettled = FollowShownBuses(shownBuses, &settled);
        act->followed.TakeList(PayloadKind::kRowList, settled);
        act->shownBuses = shownBuses->Finish();
    }
    ChangeSet change = ChangeSetOf(m_changes, m_doc.m_waveforms);
    act->noteAnchors = NoteAnchors::Changed(std::move(anchors), m_doc, change.whole);
    m_doc.Modified().Update();
    m_doc.Layout().m_lastRowLaneCount = 0;
    m_doc.Views().TellChanged(change);
    if (!m_unsettled.empty()) change = TakeBackUnsettled(true);
    return change;
}

ChangeSet EditHistory::TakeBackUnsettled(bool drop) {
    const std::string bus = std::exchange(m_unsettled, std::string());
    ChangeSet change = Undo();
    if (drop) DropNewest();
    ShowMessage(StringPrintf("The delays tied to the bit rows of %s move the buses without end: they cannot all "
                             "hold, and the edit is taken back",
                             bus.c_str()),
                kDelayErrorCaption, kMsgOk | kMsgIconError);
    return change;
}

void EditHistory::DropNewest() {
    DListNode* newest = DLast(m_records);
    if (!newest) return;
    if (m_current == newest) m_current = newest->prev;
    DListRemove(m_records, newest, FreeEditAction);
    m_refused = false;
    m_doc.Modified().Update();
}

std::int32_t EditHistory::CurrentSequence() const { return m_current ? RecordOf(m_current)->sequence : 0; }

EditAction* EditHistory::Current() const { return RecordOf(m_current); }

void EditHistory::Clear() {
    if (m_records) DListDestroy(m_records, kDestroyForward, FreeEditAction);
    m_records = nullptr;
    m_current = nullptr;
}

// ---- performing and undoing ----

ChangeSet EditHistory::RunCurrent(bool undo, std::vector<EditRequest>* more) {
    EditAction* first = RecordOf(m_current);
    std::vector<EditAction*> records{first};
    for (const auto& f : first->followers) records.push_back(f.get());
    if (undo) std::reverse(records.begin(), records.end());
    EditChanges& changes = m_changes;
    std::optional<ShownBusRecorder> shownBuses;
    std::unique_ptr<NoteAnchors> anchors;
    if (!undo) {
        shownBuses.emplace(m_doc);
        anchors = NoteAnchors::Take(m_doc);
    }
    CommitScope scope(m_doc);
    struct Watch {
        EditHistory& history;
        ~Watch() {
            history.m_shownBuses = nullptr;
            history.m_doc.Buses().Observe(nullptr);
        }
    } watch{*this};
    if (shownBuses) {
        m_shownBuses = &*shownBuses;
        m_doc.Buses().Observe(m_shownBuses);
    }
    bool ran = false;
    bool redraw = false;
    m_refused = false;
    m_unsettled.clear();
    // What the delays tied to followed bit rows moved at the step's end goes back first.
    if (undo && first->followed) {
        ListHeader* kept = first->followed.ReleaseAs<ListHeader>();
        m_doc.Delays().RestoreWaveformEdges(&kept);
        redraw = true;
    }
    auto run = [&](EditAction* act) {
        const ActionKind* kind = Kinds().Find(act->doCode);
        if (!kind) {
            Trace("%s", kActionDoesNotExist);
            return;
        }
        if (ran) changes.NextRecord();
        ran = true;
        const auto outcome = (undo ? kind->undo : kind->perform)(m_doc, act);
        if (outcome == CTimingDoc::ActionOutcome::kRedraw) redraw = true;
        if (outcome == CTimingDoc::ActionOutcome::kRefused && !undo && records.size() == 1 && (!more || more->empty()))
            m_refused = true;
    };
    for (EditAction* act : records) run(act);
    if (more) {
        // Each further request is completed against the diagram the ones before it left.
        for (EditRequest& request : *more) {
            EditAction* act = MakeRecord(request);
            if (!act) continue;
            if (request.namesStep) first->description = act->description;
            first->followers.emplace_back(act);
            first->repeatable = 0;
            run(act);
        }
    }
    if (!ran) {
        scope.Drop();
        return NoChange();
    }
    // Bit rows given back their own heights move the rows below them: the annotations that follow
    // rows are placed again, as the step's own undo placed them on the rows it gave back.
    if (undo && first->shownBuses && first->shownBuses->Restore(m_doc)) m_doc.Layout().RecalcLayout(1);
    ListHeader* settled = nullptr;
    const std::string unsettled = FollowShownBuses(m_shownBuses, undo ? nullptr : &settled);
    if (!undo) {
        first->followed.TakeList(PayloadKind::kRowList, settled);
        m_unsettled = unsettled;
    }
    if (undo && first->noteAnchors) first->noteAnchors->Restore(m_doc);
    ChangeSet change = ChangeSetOf(changes, m_doc.m_waveforms);
    if (!undo) {
        first->shownBuses = shownBuses->Finish();
        first->noteAnchors = NoteAnchors::Changed(std::move(anchors), m_doc, change.whole);
    }
    if (redraw) m_doc.Views().TellChanged(change);
    // A step that did not stay local ends as a whole change, which what is kept sees (an
    // exception from a performer ends it so too, with the scope).
    scope.End();
    return change;
}

std::string EditHistory::FollowShownBuses(ShownBusRecorder* recorder, ListHeader** settled) {
    BusRows& buses = m_doc.Buses();
    BusRowsObserver* was = buses.Observer();
    ShownBusRecorder* recording = m_shownBuses;
    buses.Observe(recorder);
    m_shownBuses = recorder;
    std::uint64_t from = m_changes.StampBefore();
    // What a bus's bit rows follow, and a bus built from its bit rows, is settled like any other
    // move: the delays tied to the shown buses' rows the step wrote propagate, and the shown
    // buses they move follow in turn, one round for each bus transition further down a chain of
    // them. A round more than the transitions of the shown buses' rows moved so far can only go
    // round a cycle that cannot hold, which would move them for ever.
    std::unordered_set<const Waveform*> moved;
    std::vector<const Waveform*> order;  // moved, in the order first moved
    std::size_t transitions = 0;
    std::string unsettled;
    for (std::size_t round = 0;; ++round) {
        buses.FollowChangedBuses(from);
        if (!settled) break;
        std::vector<Waveform*> rows = RowsChangedSince(m_doc.m_waveforms, from);
        std::erase_if(rows, [](const Waveform* w) { return !ShownBusRecorder::InShownBus(w); });
        if (rows.empty()) break;
        for (const Waveform* w : rows)
            if (moved.insert(w).second) {
                transitions += static_cast<std::size_t>(ListCount(w->edges));
                order.push_back(w);
            }
        if (round > transitions) {
            // The buses it moved, in the order it first moved them.
            std::unordered_set<const void*> named;
            for (const Waveform* w : order) {
                const BusRows::ShownGroup group = buses.ShownGroupOf(w);
                if (!group.bus || !named.insert(group.bus->item).second) continue;
                unsettled += (unsettled.empty() ? "" : ", ") + std::string(static_cast<const Waveform*>(group.bus->item)->name);
            }
            if (unsettled.empty()) unsettled = order.front()->name;
            break;
        }
        const std::uint64_t beforeSettle = LastEdgeStamp();
        m_doc.Delays().SettleDelaysOnRows(std::move(rows), settled);
        if (LastEdgeStamp() == beforeSettle) break;
        from = beforeSettle;
    }
    m_shownBuses = recording;
    buses.Observe(was);
    return unsettled;
}

ChangeSet EditHistory::PerformCurrent(std::vector<EditRequest>* more) {
    m_doc.Modified().Update();
    m_doc.Layout().m_lastRowLaneCount = 0;
    if (!m_records || !m_current) return NoChange();
    return RunCurrent(false, more);
}

ChangeSet EditHistory::Undo() {
    if (!m_current) return NoChange();
    m_doc.Views().ClearSelectionInViews();
    m_doc.Layout().m_lastRowLaneCount = 0;
    ChangeSet change = RunCurrent(true);
    m_current = m_current->prev;
    m_doc.Modified().Update();
    return change;
}

ChangeSet EditHistory::Redo() {
    DListNode* next = m_current ? m_current->next : DFirst(m_records);
    if (!next) return NoChange();
    m_current = next;
    m_doc.Views().ClearSelectionInViews();
    ChangeSet change = PerformCurrent();
    if (!m_unsettled.empty()) change = TakeBackUnsettled(false);
    return change;
}

bool EditHistory::CanRepeat() const {
    const EditAction* last = RecordOf(DLast(m_records));
    return last && last->repeatable;
}

const char* EditHistory::UndoDescription() const {
    return m_current ? RecordOf(m_current)->description.c_str() : nullptr;
}

const char* EditHistory::RedoDescription() const {
    if (!m_records) return nullptr;
    DListNode* next = m_current ? m_current->next : DFirst(m_records);
    return next ? RecordOf(next)->description.c_str() : nullptr;
}

void EditHistory::Repeat() {
    const EditAction* last = RecordOf(DLast(m_records));
    if (!last) return;
    const ActionKind* kind = Kinds().Find(last->doCode);
    if (!kind || !kind->repeat) {
        Trace("%s", kActionCannotBeRepeated);
        return;
    }
    std::unique_ptr<EditAction> copy(new (std::nothrow) EditAction);
    if (!copy) return;
    copy->CopyNumbersFrom(*last);
    try {
        if (!kind->repeat(m_doc, *last, *copy)) return;
    } catch (int) {
        return;
    }
    copy->description = last->description;
    Push(copy.release());
}
