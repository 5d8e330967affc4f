// Rows: signals, clocks and buses, custom rulers and their graduations, separators; moving,
// renaming, converting, hiding and locking them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/actions/transitions_beside.h"
#include "document/app_services.h"
#include "document/bus_rows.h"
#include "document/bus_values.h"
#include "document/delay_propagation.h"
#include "document/diagram_timing.h"
#include "document/diagram_views.h"
#include "document/edge_timing.h"
#include "document/edit_changes.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/kept_edge_times.h"
#include "document/model/text_utils.h"
#include "document/model/unique_names.h"
#include "document/name_references.h"
#include "document/object_copies.h"
#include "platform/number_format.h"

using namespace actions;

namespace {

void ReplaceHeapName(Payload& slot, const char* name) { slot.Take(CopyHeapText(name)); }

// Pair slots of Search & Replace: old and new name of kNameSize characters each.
char* SlotOld(void* buffer, std::size_t i) { return static_cast<char*>(buffer) + i * 2 * kNameSize; }
char* SlotNew(void* buffer, std::size_t i) { return SlotOld(buffer, i) + kNameSize; }

// The name as the search makes it, cut to the name field as it will be stored.
std::string ReplacedName(const char* name, const char* search, const char* replacement, int caseSensitive) {
    std::string out;
    if (!search || !*search) {
        out = name;
    } else if (!caseSensitive) {
        out = ReplaceNoCase(name, search, replacement ? replacement : "");
    } else {
        const std::string s(name), what(search), with(replacement ? replacement : "");
        std::size_t pos = 0;
        for (std::size_t hit; (hit = s.find(what, pos)) != std::string::npos; pos = hit + what.size())
            out += s.substr(pos, hit - pos) + with;
        out += s.substr(pos);
    }
    if (out.size() > kNameSize - 1) out.resize(kNameSize - 1);
    return out;
}

// A bit row is named after its bus: the search never takes it on its own.
bool TakenByReplace(const Waveform* w, int includeLocked) {
    return IsWaveformKind(w->kind) && !w->bitRow && (includeLocked || !w->locked);
}

// Renames the rows the search takes, noting
// each in the pairs from slot on; the slot after the last, and the buses renamed.
std::size_t ReplaceNamesInRows(ListHeader* waveforms, void* pairs, const char* search, const char* replacement,
                               int caseSensitive, int includeLocked, std::vector<const Waveform*>& buses) {
    std::size_t slot = 0;
    for (void* item : SItems<void>(waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (!TakenByReplace(w, includeLocked)) continue;
        CopyInlineText(SlotOld(pairs, slot), kNameSize, w->name);
        const std::string renamed = ReplacedName(w->name, search, replacement, caseSensitive);
        CopyName(w->name, renamed.c_str());
        CopyInlineText(SlotNew(pairs, slot), kNameSize, w->name);
        if (w->kind == kKindBus && !NamesEqual(SlotOld(pairs, slot), w->name)) buses.push_back(w);
        ++slot;
    }
    return slot;
}

// The bit rows of each renamed bus take its new name, and keep their own heights, labels and
// fields; each is noted in the pairs from slot on, which end after them.
void RenameBitRowsOf(CTimingDoc& doc, const std::vector<const Waveform*>& buses, void* pairs, std::size_t slot) {
    std::vector<Waveform*> bits;  // the bit rows met since the last other row
    for (SListNode* n = SFirst(doc.m_waveforms); n && !buses.empty(); n = n->next) {
        auto* w = IsWaveformKind(KindOf(n->item)) ? static_cast<Waveform*>(n->item) : nullptr;
        if (w && w->bitRow) {
            bits.push_back(w);
            continue;
        }
        if (w && !bits.empty() && std::find(buses.begin(), buses.end(), w) != buses.end()) {
            std::vector<std::string> former;
            for (const Waveform* b : bits) former.emplace_back(b->name);
            doc.Buses().ExpandBusToBitRows(n);
            for (std::size_t k = 0; k < bits.size(); ++k) {
                CopyInlineText(SlotOld(pairs, slot), kNameSize, former[k].c_str());
                CopyInlineText(SlotNew(pairs, slot), kNameSize, bits[k]->name);
                ++slot;
            }
        }
        bits.clear();
    }
    SlotOld(pairs, slot)[0] = '\0';
    SlotNew(pairs, slot)[0] = '\0';
}

// The hidden or locked flag of the named row; none for separators, which are left as they are.
std::int32_t* RowFlag(CTimingDoc& doc, const char* name, bool hidden) {
    if (SListNode* n = FindCustomRulerByName(name, doc.m_waveforms, 0)) {
        auto* r = static_cast<CustomRuler*>(n->item);
        CommitOf(doc).Modify(r);
        return hidden ? &r->hidden : &r->locked;
    }
    if (SListNode* n = FindWaveformByName(name, doc.m_waveforms)) {
        auto* w = static_cast<Waveform*>(n->item);
        CommitOf(doc).Modify(w);
        return hidden ? &w->hidden : &w->locked;
    }
    return nullptr;
}

std::string QuotedObjectName(const CTimingDoc&, const EditAction& act) {
    const void* object = act.target.As<const void>();
    return std::string(" '") + (object ? GetObjectNamePtr(object) : "") + "'";
}

// The graduation numbered a of the ruler named by target, its ruler named in the change set
// before it is written; none when either is gone.
RulerGraduation* GraduationToWrite(CTimingDoc& doc, const EditAction* act) {
    auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(act->target.Text(), doc.m_waveforms, 0));
    RulerGraduation* g = r ? FindRulerGraduation(r, act->a, nullptr) : nullptr;
    if (g) CommitOf(doc).Modify(r);
    return g;
}

// ---- Del signal, Del Ruler: the row's copy and the name of the row after it ----

// Adds what the removal of a row took from the diagram to the annotations' anchors the step
// kept before anything went.
void KeepRowReferences(EditAction* act, ListHeader* detached) {
    ListHeader* kept = act->kept.ReleaseAs<ListHeader>();
    try {
        RowReferences::JoinDetached(&kept, detached);
    } catch (...) {
        FreeObjectList(kept);
        throw;
    }
    act->kept.TakeList(PayloadKind::kObjectList, kept);
}

bool CompleteDelete(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const bool ruler = act->doCode == kActDelRuler;
    const char* name = request.target.Text();
    SListNode* n = ruler ? FindCustomRulerByName(name, doc.m_waveforms, 0) : FindWaveformByName(name, doc.m_waveforms);
    if (!n) return false;
    // A bit row is part of the bus below it and shows its bits: it goes only with the bus.
    if (!ruler && static_cast<Waveform*>(n->item)->bitRow) return false;
    act->target.Take(CopyHeapText(GetObjectNamePtr(static_cast<const void*>(n->item))));
    if (ruler)
        act->before.Take(CopyCustomRuler(static_cast<CustomRuler*>(n->item)));
    else
        act->before.Take(CopyWaveform(static_cast<Waveform*>(n->item), 1));
    act->after.Take(NextRowName(n));
    return static_cast<bool>(act->before);
}

Outcome PerformDelSignal(CTimingDoc& doc, EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (!n) return Outcome::kDone;
    act->kept.TakeList(PayloadKind::kObjectList, doc.References().KeepAnchors({act->target.Text()}));
    // What names its bit rows goes with the bus, as what names the bus does.
    std::vector<std::string> bitRows;
    for (const Waveform* bit : doc.Buses().ShownGroupOf(static_cast<Waveform*>(n->item)).above)
        bitRows.emplace_back(bit->name);
    doc.Buses().RemoveBusBitRows(n);
    std::vector<const void*> following;
    for (SListNode* f = n->next; f; f = f->next) following.push_back(f->item);
    // What hangs on the row is taken while the row still stands, so that a ruler below it
    // keeps the row as the one it follows.
    KeepRowReferences(act, doc.References().RemoveRowReferences(act->target.Text(), bitRows));
    ListRemove(doc.m_waveforms, n, FreeWaveformItem);
    // Undo puts the row back above the first row that followed it and is still there: a ruler
    // that referred to it, taken out with it, comes back after it.
    std::unordered_set<const void*> left;
    for (const void* item : SItems<const void>(doc.m_waveforms)) left.insert(item);
    const auto next = std::find_if(following.begin(), following.end(), [&](const void* item) { return left.count(item) != 0; });
    act->after.Take(next != following.end() ? CopyHeapText(GetObjectNamePtr(*next)) : nullptr);
    return Outcome::kRedraw;
}

Outcome UndoDelSignal(CTimingDoc& doc, EditAction* act) {
    Waveform* w = CopyWaveform(act->before.As<Waveform>(), 1);
    if (!w) return Outcome::kDone;
    SListNode* at = act->after ? doc.FindWaveformNode(act->after.Text()) : nullptr;
    SListNode* node = ListInsert(doc.m_waveforms, at, kInsertBefore, w);
    if (!node) {
        FreeWaveformItem(w);
        return Outcome::kDone;
    }
    doc.Buses().UpdateBusRows(w);
    doc.References().RestoreRowReferences(act->kept.ReleaseAs<ListHeader>(), node);
    return Outcome::kRedraw;
}

Outcome PerformDelRuler(CTimingDoc& doc, EditAction* act) {
    if (SListNode* n = FindCustomRulerByName(act->target.Text(), doc.m_waveforms, 0))
        ListRemove(doc.m_waveforms, n, FreeWaveformItem);
    return Outcome::kRedraw;
}

Outcome UndoDelRuler(CTimingDoc& doc, EditAction* act) {
    CustomRuler* r = CopyCustomRuler(act->before.As<CustomRuler>());
    if (!r) return Outcome::kDone;
    if (!InsertBeforeRow(doc, act->after.Text(), r)) FreeCustomRuler(r);
    return Outcome::kRedraw;
}

// ---- Edit Signal: target the live name, before the row's copy, after the edited row; kept
// the whole copies of the clocks derived from it and the relationships the edit detached,
// written the records its delays moved as they were (EdgeTimesWritten); c 1 when a bus or a bit
// row moved with them ----

// What went with the bit rows a bus no longer shows, which Undo puts back: shown by the step,
// taken back by its undo.
std::string BitRowReferencesNotice(const char* bus, const ListHeader* hung) {
    std::string taken;
    for (const std::string& name : RowReferences::DetachedNames(hung)) taken += (taken.empty() ? "" : ", ") + name;
    return StringPrintf("Bit rows of %s no longer shown: taken off with them: %s (Undo puts them back)", bus,
                        taken.c_str());
}

// Grid lines that cross the other rows.
bool DrawsGridLines(const Waveform& w) { return w.gridShown && w.gridLineStyle != 0; }

// Whether turning row `was` into `now` changes only the row's edges and what its times read
// (clock timing, jitters, initial state, edge labels and marks): the same name, kind, height and
// visibility, no bus or bit row (their bit rows are made again) and grid lines across other rows
// drawn either both times or neither. Such an edit reports what it touched through the rows'
// edge stamps; any other lays everything out again.
bool OnlyEdgesChange(const Waveform& was, const Waveform& now) {
    return std::strcmp(was.name, now.name) == 0 && was.kind == now.kind && was.kind != kKindBus && !was.bitRow &&
           !now.bitRow && was.height == now.height && was.hidden == now.hidden && was.condensed == now.condensed &&
           DrawsGridLines(was) == DrawsGridLines(now);
}

// Moves the other ends of the clock's delays from where the table found them to the clock's
// edges now. Each record it writes is kept in written first, unless written has it already: the
// first kept is the record as it was before the edit.
void FollowClockDelays(CTimingDoc& doc, Waveform* clock, const ClockDelayTable& delays, KeptEdgeTimes& written) {
    if (delays.empty()) return;
    doc.Delays().CheckClockDelays(clock, delays, &written, nullptr, 1);
}

// The clocks derived from source, down every level, take their periods from it again, their
// records are made anew, and the delays on their edges follow them as they follow an edited
// clock; each is copied whole into *kept before it changes.
void FollowDerivedClocks(CTimingDoc& doc, const Waveform* source, ListHeader** kept, KeptEdgeTimes& written) {
    std::vector<std::pair<Waveform*, ClockDelayTable>> derived;
    for (const auto& [d, from] : DerivedClocksBelow(doc.m_waveforms, source)) {
        doc.Delays().AddUniqueWaveformCopy(kept, d);
        derived.emplace_back(d, doc.Delays().CollectClockDelayEdges(d));
    }
    doc.Timing().UpdateDerivedClockPeriods(source);
    for (auto& [d, delays] : derived) {
        CommitOf(doc).Modify(d);
        BuildClockEdges(d, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
        FollowClockDelays(doc, d, delays, written);
    }
}

// Gives back what an edit of a clock changed besides the clock, as it was before: the records its
// delays moved and the clocks derived from it, periods and records exactly as kept. Nothing is
// judged again, so nothing can fail half way. The relationships the edit detached, kept after the
// rows' copies, go to *detached for the caller.
void RestoreFollowers(CTimingDoc& doc, EditAction* act, ListHeader** detached) {
    // The records first: a derived clock written before its records were made again comes back
    // whole from its copy after them.
    PutEdgeTimes(doc, act->written.List(), false, false);
    act->written.Reset();
    ListHeader* kept = act->kept.ReleaseAs<ListHeader>();
    if (!kept) return;
    MoveDetachedOut(kept, detached);
    for (const Waveform* c : SItems<Waveform>(kept)) {
        if (c->kind != kKindClock) continue;
        if (auto* w = ItemOf<Waveform>(FindWaveformByName(c->name, doc.m_waveforms))) {
            CommitOf(doc).Modify(w);
            w->clockPeriod = c->clockPeriod;
        }
    }
    doc.Delays().RestoreWaveformEdges(&kept);
}

bool CompleteEditSignal(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    act->after.Take(request.target.ReleaseAs<Waveform>());  // the edited row
    SListNode* n = FindWaveformByName(request.with.Text(), doc.m_waveforms);
    if (!n) return false;
    act->target.Take(CopyHeapText(static_cast<Waveform*>(n->item)->name));
    act->before.Take(CopyWaveform(static_cast<Waveform*>(n->item), 1));
    return static_cast<bool>(act->before);
}

Outcome PerformEditSignal(CTimingDoc& doc, EditAction* act) {
    const double unit = doc.ValueUnitFactor();
    const double end = doc.m_diagramSettings.endOfDiagram;
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    auto* edited = act->after.As<Waveform>();
    const bool local = OnlyEdgesChange(*w, *edited);
    if (!local) ChangesOf(doc).Structural();
    CommitOf(doc).ModifyLocal(w);
    const std::string oldName = w->name;
    // The bus's bit rows as the edit finds them: what names one the bus still shows follows its
    // new name with the rest; what names one it no longer shows goes with it (and comes back on
    // undo), so that nothing is left naming a row that is not there.
    std::vector<std::pair<std::int32_t, std::string>> bits;
    for (const Waveform* bit : doc.Buses().ShownGroupOf(w).above) bits.emplace_back(bit->bitIndex, bit->name);
    // What the clock takes with it, as it was: what undo gives back. The clocks derived from it
    // are made again whole; of the rows its delays move, only the records written are kept.
    ListHeader* kept = nullptr;
    KeptEdgeTimes written;
    {
        // While only edges change, the clock's table and the moves read one delay index.
        std::optional<DelayPropagation::DelayIndexHold> index;
        if (local && w->kind == kKindClock) index.emplace(doc.Delays());
        ClockDelayTable delays;
        if (w->kind == kKindClock) delays = doc.Delays().CollectClockDelayEdges(w);
        if (w->kind == kKindBus && !w->condensed && edited->condensed) doc.Buses().RemoveBusBitRows(n);
        AssignWaveform(w, edited);
        BuildClockEdges(w, end, unit);
        std::vector<std::pair<std::string, std::string>> renames{{oldName, w->name}};
        std::vector<std::string> gone;
        for (const auto& [bit, name] : bits) {
            if (ShowsBitRow(w, bit))
                renames.emplace_back(name, BitRowName(w->name, bit));
            else
                gone.push_back(name);
        }
        // What goes is taken first, under the names it held, which undo gives it back with.
        ListHeader* hung = doc.References().RemoveBitRowReferences(gone);
        act->bitRowReferences.TakeList(PayloadKind::kObjectList, hung);
        if (hung) App().ShowStatusNotice(BitRowReferencesNotice(w->name, hung));
        auto rewritten = std::make_shared<RenamedFields>();
        doc.References().RenameReferences(renames, true, rewritten.get(), true);
        act->renamedReferences = std::move(rewritten);
        FollowClockDelays(doc, w, delays, written);
    }
    if (w->kind == kKindClock) FollowDerivedClocks(doc, w, &kept, written);
    doc.Buses().UpdateBusRows(w);
    ReplaceHeapName(act->target, w->name);
    // Rows whose records were made again fewer (a clock's longer period) no longer have every
    // transition a relationship was tied to: those relationships go, and come back on undo. A
    // row that kept as many records, or one whose delays moved, still has every transition.
    std::vector<const char*> remade;
    auto fewer = [](const Waveform* was, const Waveform* now) {
        return was && now && ListCount(now->edges) < ListCount(was->edges);
    };
    if (fewer(act->before.As<Waveform>(), w)) remade.push_back(w->name);
    for (const Waveform* c : SItems<Waveform>(kept))
        if (fewer(c, ItemOf<Waveform>(FindWaveformByName(c->name, doc.m_waveforms)))) remade.push_back(c->name);
    ListHeader* detached = nullptr;
    if (!remade.empty()) doc.References().DetachReferencesPastRowEnds(&detached, remade);
    if (detached) App().ShowStatusNotice(TakenOffNotice(w->name, detached));
    for (void* item : SItems<void>(detached)) {
        if (!kept) kept = ListCreate();
        if (!kept || !ListAppend(kept, item)) throw -3;
    }
    if (detached) ListDestroy(detached, nullptr);
    act->kept.TakeList(PayloadKind::kObjectList, kept);
    act->written.TakeList(PayloadKind::kSimpleList, written.Release());
    if (const auto* former = act->before.As<Waveform>())
        TakeGridDefaults(doc, act, w->gridLineStyle, w->gridLineWidth, former->gridLineStyle, former->gridLineWidth);
    return Outcome::kRedraw;
}

Outcome UndoEditSignal(CTimingDoc& doc, EditAction* act) {
    GiveBackGridDefaults(doc, act);
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    auto* before = act->before.As<Waveform>();
    auto* edited = act->after.As<Waveform>();
    const bool local = OnlyEdgesChange(*w, *before);
    if (!local) ChangesOf(doc).Structural();
    CommitOf(doc).ModifyLocal(w);
    doc.Buses().RemoveBusBitRows(n);
    ListHeader* detached = nullptr;
    RestoreFollowers(doc, act, &detached);
    // The row with its records exactly as they were; a clock's are not made again, which could
    // differ from what it had.
    // Back before the rename is undone, which takes them to the row's former name with the rest;
    // a reference that held the new name before the step keeps it. The fields are known by their
    // holders' names as the rename left them: written back before the row takes its own again.
    if (detached) {
        App().EndStatusNotice(TakenOffNotice(w->name, detached));
        doc.References().RestoreEdgeReferences(detached);
    }
    if (act->renamedReferences) doc.References().RestoreRenamedFields(*act->renamedReferences);
    if (act->bitRowReferences) App().EndStatusNotice(BitRowReferencesNotice(w->name, act->bitRowReferences.List()));
    AssignWaveform(w, before);
    CopyName(edited->name, act->target.Text());
    ReplaceHeapName(act->target, w->name);
    doc.Buses().UpdateBusRows(w);
    if (act->bitRowReferences)
        doc.References().RestoreRowReferences(act->bitRowReferences.ReleaseAs<ListHeader>(), nullptr);
    return Outcome::kRedraw;
}

// ---- Add signal: target the new row, before its name; formerGrid (TakeGridDefaults) ----

bool CompleteAddSignal(CTimingDoc&, EditAction* act, EditRequest& request) {
    auto* added = request.target.ReleaseAs<Waveform>();
    if (!added) return false;
    act->target.Take(added);
    act->before.Take(CopyHeapText(added->name));
    return true;
}

Outcome PerformAddSignal(CTimingDoc& doc, EditAction* act) {
    const double unit = doc.ValueUnitFactor();
    const double end = doc.m_diagramSettings.endOfDiagram;
    Waveform* w = CopyWaveform(act->target.As<Waveform>(), 0);
    if (!w) return Outcome::kDone;
    if (!ListAppend(doc.m_waveforms, w)) {
        FreeWaveformItem(w);
        return Outcome::kDone;
    }
    BuildClockEdges(w, end, unit);
    MarkGridEdges(w);
    doc.Buses().UpdateBusRows(w);
    TakeGridDefaults(doc, act, w->gridLineStyle, w->gridLineWidth);
    doc.Views().ScrollAllViews(-1, false);
    return Outcome::kDone;
}

Outcome UndoAddSignal(CTimingDoc& doc, EditAction* act) {
    GiveBackGridDefaults(doc, act);
    SListNode* n = FindWaveformByName(act->before.Text(), doc.m_waveforms);
    if (!n) return Outcome::kRedraw;
    doc.Buses().RemoveBusBitRows(n);
    ListRemove(doc.m_waveforms, n, FreeWaveformItem);
    return Outcome::kRedraw;
}

bool RepeatAddSignal(CTimingDoc& doc, const EditAction& last, EditAction& copy) {
    Waveform* w = CopyWaveform(last.target.As<const Waveform>(), 1);
    if (!w) return false;
    const int kind = w->kind == kKindClock ? kKindClock : w->kind == kKindBus ? kKindBus : kKindSignal;
    MakeUniqueName(kind, w->name, doc.m_waveforms);
    copy.target.Take(w);
    copy.before.Take(CopyHeapText(w->name));
    return true;
}

// ---- Move: target the moved row's name, before the name of the row it follows (none: top);
// perform and undo both move it after before and keep where it was ----

bool CompleteMove(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    const char* after = request.with.Text();
    if (after) act->before.Take(HeapName(after));
    SListNode* r = doc.FindWaveformNode(act->target.Text());
    if (!r) return false;
    // Bit rows stand directly above their bus: one does not move on its own, and no row moves in
    // among them.
    auto bitRow = [](const SListNode* n) { return n && IsWaveformKind(KindOf(n->item)) && static_cast<Waveform*>(n->item)->bitRow; };
    if (bitRow(r) || (after && bitRow(doc.FindWaveformNode(after)))) return false;
    // A row that already follows the row named (or stands first when none is) stays: the move
    // changes nothing. A bus's own bit rows above it move with it and do not count.
    const bool bus = IsWaveformKind(KindOf(r->item)) && static_cast<Waveform*>(r->item)->kind == kKindBus;
    SListNode* p = FindPreviousNode(doc.m_waveforms, r);
    while (bus && p && IsWaveformKind(KindOf(p->item)) && static_cast<Waveform*>(p->item)->bitRow)
        p = FindPreviousNode(doc.m_waveforms, p);
    return after ? !(p && NamesEqual(GetObjectNamePtr(p->item), after)) : p != nullptr;
}

Outcome MoveRow(CTimingDoc& doc, EditAction* act) {
    // The bit rows stand aside while the row moves, and go back above their buses as they were.
    BusRows::BitRowsAside bitRows = doc.Buses().TakeBitRowsAside();
    SListNode* r = doc.FindWaveformNode(act->target.Text());
    if (!r) {
        doc.Buses().PutBitRowsBack(bitRows);
        return Outcome::kRedraw;
    }
    SListNode* p = FindPreviousNode(doc.m_waveforms, r);
    char* formerPrevious = p ? CopyHeapText(GetObjectNamePtr(static_cast<const void*>(p->item))) : nullptr;
    void* item = r->item;
    ListRemove(doc.m_waveforms, r, nullptr);
    SListNode* after = act->before ? doc.FindWaveformNode(act->before.Text()) : nullptr;
    if (!(after ? ListInsert(doc.m_waveforms, after, kInsertAfter, item) : ListPushFront(doc.m_waveforms, item)))
        ListAppend(doc.m_waveforms, item);
    doc.Timing().NormalizeFlagRows();
    act->before.Take(formerPrevious);
    doc.Buses().PutBitRowsBack(bitRows);
    return Outcome::kRedraw;
}

std::string MoveSuffix(const CTimingDoc& doc, const EditAction& act) {
    const char* name = act.target.Text();
    for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
        if (!NamesEqual(GetObjectNamePtr(static_cast<const void*>(n->item)), name)) continue;
        if (KindOf(n->item) == kKindCustomRuler) return " Ruler";
        if (KindOf(n->item) == kKindSeparator) return " Spacer";
        break;
    }
    return " Signal" + QuotedTarget(doc, act);
}

// ---- Search & Replace: target the search text, before the replacement, after the renamed
// pairs (old and new name per row) ----

bool CompleteSearchReplace(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    act->before.Take(HeapName(request.with.Text()));
    // One slot per row plus the empty one that ends them: old and new name.
    const std::size_t slots = static_cast<std::size_t>(ListCount(doc.m_waveforms)) + 1;
    act->after.TakeBytes(std::calloc(slots, 2 * kNameSize));
    return static_cast<bool>(act->after);
}

Outcome PerformSearchReplace(CTimingDoc& doc, EditAction* act) {
    void* pairs = act->after.As<void>();
    std::vector<const Waveform*> buses;
    const std::size_t slot =
        ReplaceNamesInRows(doc.m_waveforms, pairs, act->target.Text(), act->before.Text(), act->a, act->b, buses);
    RenameBitRowsOf(doc, buses, pairs, slot);
    ChangesOf(doc).Renamed();
    std::vector<std::pair<std::string, std::string>> renames;
    for (std::size_t i = 0; SlotOld(pairs, i)[0]; ++i) renames.emplace_back(SlotOld(pairs, i), SlotNew(pairs, i));
    // The rows are renamed at once: a reference takes one rename, not a row's and then the one of
    // the row whose former name that gave it.
    auto rewritten = std::make_shared<RenamedFields>();
    doc.References().RenameReferences(renames, true, rewritten.get(), true);
    act->renamedReferences = std::move(rewritten);
    return Outcome::kRedraw;
}

Outcome UndoSearchReplace(CTimingDoc& doc, EditAction* act) {
    void* pairs = act->after.As<void>();
    // Exactly the references the step rewrote (one that already held a new name, its row gone
    // before, keeps it), found by their holders' names as the step left them; then the rows (bit
    // rows too, each under its bus's former name).
    if (act->renamedReferences) doc.References().RestoreRenamedFields(*act->renamedReferences);
    for (std::size_t i = 0; SlotOld(pairs, i)[0]; ++i) {
        if (SListNode* n = FindWaveformByName(SlotNew(pairs, i), doc.m_waveforms))
            CopyName(static_cast<Waveform*>(n->item)->name, SlotOld(pairs, i));
    }
    ChangesOf(doc).Renamed();
    return Outcome::kRedraw;
}

// ---- Convert signal: a = the new kind, b = the former kind; before the row's copy (or, into a
// custom ruler, the converted row itself), after the new ruler's name, kept the references (the
// Snap to Clock mark among them); c 1 when the clock, made a signal or a bus, took the mark ----

bool CompleteConvert(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const char* name = request.target.Text();
    act->target.Take(HeapName(name));
    SListNode* n = FindWaveformByName(name, doc.m_waveforms);
    if (!n) return false;
    act->b = static_cast<Waveform*>(n->item)->kind;
    return true;
}

Outcome PerformConvert(CTimingDoc& doc, EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    CommitOf(doc).Modify(w);
    if (act->a == kKindCustomRuler) {
        SListNode* following = n->next;
        CustomRuler* r = nullptr;
        try {
            r = NewCustomRuler();
        } catch (int) {
            return Outcome::kDone;
        }
        MakeUniqueName(kKindCustomRuler, r->name, doc.m_waveforms);
        act->after.Take(CopyHeapText(r->name));
        r->height = w->height;
        r->graduationWidth = w->gridLineWidth;
        CopyName(r->startWaveform, w->gridStartWaveform);
        CopyName(r->endWaveform, w->gridEndWaveform);
        r->barStyle = 1;
        r->labelPosition = 1;
        r->startTime = 0.0;
        r->endTime = doc.m_diagramSettings.endOfDiagram;
        r->verticalLineStyle = w->gridLineStyle;
        r->verticalLineColour = w->gridColour;
        r->labelType = w->labelType;
        r->labelText = CopyHeapText(w->labelText);
        if (w->gridShown && ListCount(w->edges) > 0) {
            double time = w->clockOffset;
            std::int32_t steps = 0;
            for (Edge* e : SItems<Edge>(w->edges)) {
                if (e->gridMark) {
                    RulerGraduation* g = NewRulerGraduation();
                    g->time = time;
                    g->shown = 1;
                    g->labelType = e->labelType;
                    g->text = CopyHeapText(e->ValueExpr());
                    if (!ListAppend(r->graduations, g)) FreeRulerGraduation(g);
                    else ++steps;
                }
                time += e->duration;
            }
            r->steps = steps;
        }
        act->kept.TakeList(PayloadKind::kObjectList, doc.References().KeepAnchors({w->name}));
        ListRemove(doc.m_waveforms, n, nullptr);
        act->before.Take(w);  // the record keeps the converted waveform itself
        if (!ListInsert(doc.m_waveforms, following, kInsertBefore, r)) FreeCustomRuler(r);
        KeepRowReferences(act, doc.References().RemoveRowReferences(w->name));
        return Outcome::kRedraw;
    }
    act->before.Take(CopyWaveform(w, 1));
    w->kind = act->a;
    char (&marked)[kNameSize] = doc.m_diagramSettings.markedWaveform;
    act->c = act->b == kKindClock && marked[0] && NamesEqual(marked, w->name) ? 1 : 0;
    if (act->c) marked[0] = '\0';
    if (w->kind == kKindBus) {
        w->condensed = 1;
        w->bitCount = 1;
        w->msb = 0;
        w->lsb = 0;
        w->radix = 0;
        for (Edge* e : SItems<Edge>(w->edges))
            if (e->state == kStateBounce) e->state = kStateInvalid;
    }
    if (act->b == kKindClock && w->kind == kKindSignal && w->clockOffset > 1.0) {
        Edge* first = nullptr;
        try {
            first = NewEdge(nullptr, kLabelDefault, w->initialState, w->clockOffset);
        } catch (int) {
            first = nullptr;
        }
        if (first) {
            if (!w->edges) w->edges = ListCreate();
            if (w->edges && ListPushFront(w->edges, first))
                RenumberEdges(w);
            else
                FreeEdge(first);
        }
    }
    return Outcome::kRedraw;
}

Outcome UndoConvert(CTimingDoc& doc, EditAction* act) {
    if (act->a == kKindCustomRuler) {
        SListNode* rn = act->after ? FindCustomRulerByName(act->after.Text(), doc.m_waveforms, 0) : nullptr;
        SListNode* following = rn ? rn->next : nullptr;
        void* followingItem = following ? following->item : nullptr;
        if (rn) ListRemove(doc.m_waveforms, rn, FreeWaveformItem);
        SListNode* at = nullptr;
        for (SListNode* q = SFirst(doc.m_waveforms); q && followingItem; q = q->next)
            if (q->item == followingItem) at = q;
        SListNode* node = act->before ? ListInsert(doc.m_waveforms, at, kInsertBefore, act->before.As<void>()) : nullptr;
        if (node) act->before.Release();
        act->after.Reset();
        doc.References().RestoreRowReferences(act->kept.ReleaseAs<ListHeader>(), node);
        return Outcome::kRedraw;
    }
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (n && act->before) AssignWaveform(static_cast<Waveform*>(n->item), act->before.As<Waveform>());
    act->before.Reset();
    if (n && act->c) CopyName(doc.m_diagramSettings.markedWaveform, static_cast<Waveform*>(n->item)->name);
    return Outcome::kRedraw;
}

// ---- Hide/Unhide, Lock/Unlock: target the rows' name pairs, each with the flag it had ----

bool CompleteFlagRows(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.TakeList(PayloadKind::kNamePairList, request.target.ReleaseList(PayloadKind::kNamePairList));
    return static_cast<bool>(act->target);
}

Outcome PerformSetFlag(CTimingDoc& doc, EditAction* act) {
    for (NamePair* pair : SItems<NamePair>(act->target.List())) {
        std::int32_t* flag = RowFlag(doc, pair->name, act->doCode == kActHide);
        if (!flag) continue;
        pair->flag = *flag;
        *flag = act->a;
    }
    return Outcome::kRedraw;
}

Outcome UndoSetFlag(CTimingDoc& doc, EditAction* act) {
    for (NamePair* pair : SItems<NamePair>(act->target.List()))
        if (std::int32_t* flag = RowFlag(doc, pair->name, act->doCode == kActHide)) *flag = pair->flag;
    return Outcome::kRedraw;
}

// ---- Add Custom Ruler: target the new ruler, before its name; formerGrid (TakeGridDefaults) ----

bool CompleteAddCustomRuler(CTimingDoc&, EditAction* act, EditRequest& request) {
    auto* added = request.target.ReleaseAs<CustomRuler>();
    act->target.Take(added);
    if (added) act->before.Take(CopyHeapText(added->name));
    return added != nullptr;
}

Outcome PerformAddCustomRuler(CTimingDoc& doc, EditAction* act) {
    CustomRuler* r = CopyCustomRuler(act->target.As<CustomRuler>());
    if (!r) return Outcome::kDone;
    if (!ListAppend(doc.m_waveforms, r)) {
        FreeCustomRuler(r);
        return Outcome::kDone;
    }
    RebuildRulerGraduations(r, -1);
    TakeGridDefaults(doc, act, r->verticalLineStyle, r->graduationWidth);
    doc.Views().ScrollAllViews(-1, false);
    return Outcome::kDone;
}

Outcome UndoAddCustomRuler(CTimingDoc& doc, EditAction* act) {
    GiveBackGridDefaults(doc, act);
    if (SListNode* n = FindCustomRulerByName(act->before.Text(), doc.m_waveforms, 0))
        ListRemove(doc.m_waveforms, n, FreeWaveformItem);
    return Outcome::kRedraw;
}

bool RepeatAddCustomRuler(CTimingDoc& doc, const EditAction& last, EditAction& copy) {
    CustomRuler* r = CopyCustomRuler(last.target.As<const CustomRuler>());
    if (!r) return false;
    MakeUniqueName(kKindCustomRuler, r->name, doc.m_waveforms);
    copy.target.Take(r);
    copy.before.Take(CopyHeapText(r->name));
    return true;
}

// ---- Edit Ruler: target the live ruler's copy, before the edited copy, after the graduations
// the ruler had; a = relabel, b = the former steps ----

bool CompleteEditRuler(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    act->before.Take(request.target.ReleaseAs<CustomRuler>());  // the edited copy
    auto* live = request.with.As<CustomRuler>();
    act->target.Take(CopyCustomRuler(live));
    act->b = live ? live->steps : 0;
    return static_cast<bool>(act->target);
}

Outcome PerformEditRuler(CTimingDoc& doc, EditAction* act) {
    auto* former = act->target.As<CustomRuler>();
    auto* edited = act->before.As<CustomRuler>();
    auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(former->name, doc.m_waveforms, 0));
    if (!r) return Outcome::kDone;
    CommitOf(doc).Modify(r);
    act->after.TakeList(PayloadKind::kGraduationList, CopyGraduationList(edited->graduations));
    AssignCustomRuler(r, edited);
    RebuildRulerGraduations(r, act->a ? -1 : act->b);
    if (act->a)
        for (RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) {
            g->location = r->labelPosition;
            g->labelType = r->labelType;
            SetHeapText(&g->text, r->labelText);
        }
    TakeGridDefaults(doc, act, r->verticalLineStyle, r->graduationWidth, former->verticalLineStyle,
                     former->graduationWidth);
    return Outcome::kRedraw;
}

Outcome UndoEditRuler(CTimingDoc& doc, EditAction* act) {
    GiveBackGridDefaults(doc, act);
    auto* edited = act->before.As<CustomRuler>();
    auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(edited->name, doc.m_waveforms, 0));
    if (!r) return Outcome::kDone;
    CommitOf(doc).Modify(r);
    AssignCustomRuler(r, act->target.As<CustomRuler>());
    if (act->after) {
        ListDestroy(r->graduations, FreeRulerGraduation);
        r->graduations = act->after.ReleaseAs<ListHeader>();
    }
    return Outcome::kRedraw;
}

// ---- Move Ruler Grad: target the ruler's name, a the graduation, t1 its new time; t2 keeps the
// former time exactly ----

Outcome PerformMoveRulerGrad(CTimingDoc& doc, EditAction* act) {
    RulerGraduation* g = GraduationToWrite(doc, act);
    if (!g) return Outcome::kDone;
    act->t2 = g->time;
    g->time = act->t1;
    return Outcome::kRedraw;
}

Outcome UndoMoveRulerGrad(CTimingDoc& doc, EditAction* act) {
    RulerGraduation* g = GraduationToWrite(doc, act);
    if (!g) return Outcome::kDone;
    g->time = act->t2;
    return Outcome::kRedraw;
}

// ---- Edit Ruler Grad: target the ruler's name, before the graduation's copy, after the
// edited graduation ----

bool CompleteEditRulerGrad(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const char* name = request.target.Text();
    act->target.Take(HeapName(name));
    act->after.Take(request.with.ReleaseAs<RulerGraduation>());  // the edited graduation
    SListNode* n = FindCustomRulerByName(name, doc.m_waveforms, 0);
    if (!n) return false;
    RulerGraduation* g = FindRulerGraduation(static_cast<CustomRuler*>(n->item), act->a, nullptr);
    if (!g) return false;
    act->before.Take(CopyRulerGraduation(g));
    return static_cast<bool>(act->before);
}

Outcome PerformEditRulerGrad(CTimingDoc& doc, EditAction* act) {
    RulerGraduation* g = GraduationToWrite(doc, act);
    if (!g || !act->after) return Outcome::kDone;
    AssignRulerGraduation(g, act->after.As<RulerGraduation>());
    return Outcome::kRedraw;
}

Outcome UndoEditRulerGrad(CTimingDoc& doc, EditAction* act) {
    RulerGraduation* g = GraduationToWrite(doc, act);
    if (!g || !act->before) return Outcome::kDone;
    AssignRulerGraduation(g, act->before.As<RulerGraduation>());
    return Outcome::kRedraw;
}

// ---- Waveform separators: Add (target the new one), Edit (target the edited copy, before the
// live one's copy), Delete (target its copy, before the name of the row after it) ----

bool CompleteAddSeparator(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(request.target.ReleaseAs<WaveformSeparator>());
    return static_cast<bool>(act->target);
}

Outcome PerformAddSeparator(CTimingDoc& doc, EditAction* act) {
    WaveformSeparator* s = CopyWaveformSeparator(act->target.As<WaveformSeparator>());
    if (!s) return Outcome::kDone;
    if (!ListAppend(doc.m_waveforms, s)) {
        FreeWaveformSeparator(s);
        return Outcome::kDone;
    }
    doc.Views().ScrollAllViews(-1, false);
    return Outcome::kDone;
}

Outcome UndoAddSeparator(CTimingDoc& doc, EditAction* act) {
    if (SListNode* n = FindSeparatorByName(act->target.As<WaveformSeparator>()->name, doc.m_waveforms))
        ListRemove(doc.m_waveforms, n, FreeWaveformItem);
    return Outcome::kRedraw;
}

bool RepeatAddSeparator(CTimingDoc& doc, const EditAction& last, EditAction& copy) {
    WaveformSeparator* s = CopyWaveformSeparator(last.target.As<const WaveformSeparator>());
    if (!s) return false;
    MakeUniqueName(kKindSeparator, s->name, doc.m_waveforms);
    copy.target.Take(s);
    return true;
}

bool CompleteEditSeparator(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    auto* edited = request.target.ReleaseAs<WaveformSeparator>();
    if (!edited) return false;
    act->target.Take(edited);
    SListNode* n = FindSeparatorByName(edited->name, doc.m_waveforms);
    if (!n) return false;
    act->before.Take(CopyWaveformSeparator(static_cast<WaveformSeparator*>(n->item)));
    return static_cast<bool>(act->before);
}

Outcome PerformEditSeparator(CTimingDoc& doc, EditAction* act) {
    auto* edited = act->target.As<WaveformSeparator>();
    if (auto* s = ItemOf<WaveformSeparator>(FindSeparatorByName(edited->name, doc.m_waveforms)))
        AssignWaveformSeparator(s, edited);
    return Outcome::kRedraw;
}

Outcome UndoEditSeparator(CTimingDoc& doc, EditAction* act) {
    auto* former = act->before.As<WaveformSeparator>();
    if (auto* s = ItemOf<WaveformSeparator>(FindSeparatorByName(former->name, doc.m_waveforms)))
        AssignWaveformSeparator(s, former);
    return Outcome::kRedraw;
}

bool CompleteDeleteSeparator(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    auto* live = request.target.As<WaveformSeparator>();
    if (!live) return false;
    act->target.Take(CopyWaveformSeparator(live));
    SListNode* n = FindSeparatorByName(live->name, doc.m_waveforms);
    act->before.Take(NextRowName(n));
    return static_cast<bool>(act->target);
}

Outcome PerformDeleteSeparator(CTimingDoc& doc, EditAction* act) {
    if (SListNode* n = FindSeparatorByName(act->target.As<WaveformSeparator>()->name, doc.m_waveforms))
        ListRemove(doc.m_waveforms, n, FreeWaveformItem);
    return Outcome::kRedraw;
}

Outcome UndoDeleteSeparator(CTimingDoc& doc, EditAction* act) {
    WaveformSeparator* s = CopyWaveformSeparator(act->target.As<WaveformSeparator>());
    if (!s) return Outcome::kDone;
    if (!InsertBeforeRow(doc, act->before.Text(), s)) FreeWaveformSeparator(s);
    return Outcome::kRedraw;
}

}  // namespace

bool EditOperations::ReplacesAnyName(const char* search, const char* replacement, int caseSensitive,
                                     int includeLocked) const {
    for (void* item : SItems<void>(m_doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (!TakenByReplace(w, includeLocked)) continue;
        const std::string n = ReplacedName(w->name, search, replacement, caseSensitive);
        if (n != w->name) return true;
    }
    return false;
}

int EditOperations::CanReplaceNames(const char* search, const char* replacement, int caseSensitive,
                                    int includeLocked) const {
    // Every new name must be non-empty, must not be another row's present name, and must not be
    // the new name of another renamed row; otherwise two rows would end up with one name and the
    // undo could rename the wrong one.
    std::vector<std::string> newNames;
    std::vector<const Waveform*> renamed;
    for (void* item : SItems<void>(m_doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (!TakenByReplace(w, includeLocked)) continue;
        const std::string n = ReplacedName(w->name, search, replacement, caseSensitive);
        if (n.empty()) return 0;
        newNames.push_back(n);
        renamed.push_back(w);
    }
    for (std::size_t i = 0; i < newNames.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (NamesEqual(newNames[i].c_str(), newNames[j].c_str())) return 0;
        if (NamesEqual(newNames[i].c_str(), renamed[i]->name)) continue;
        for (void* item : SItems<void>(m_doc.m_waveforms)) {
            if (item == renamed[i]) continue;
            if (!NamesEqual(GetObjectNamePtr(static_cast<const void*>(item)), newNames[i].c_str())) continue;
            // A row that is renamed too gives its name up.
            bool givesUp = false;
            for (const Waveform* r : renamed) givesUp = givesUp || r == item;
            if (!givesUp) return 0;
        }
    }
    return 1;
}

std::span<const ActionKind> RowActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActDelSignal, .texts = {{61447, "Del signal"}},
         .complete = CompleteDelete, .perform = PerformDelSignal, .undo = UndoDelSignal, .suffix = QuotedTarget},
        // Local while only the row's edges change (OnlyEdgesChange); structural otherwise.
        {.code = kActEditSignal, .texts = {{61450, "Edit Signal"}},
         .complete = CompleteEditSignal, .perform = PerformEditSignal, .undo = UndoEditSignal, .suffix = QuotedTarget},
        {.code = kActAddSignal, .texts = {{61453, "Add signal"}}, .repeatable = true,
         .complete = CompleteAddSignal, .perform = PerformAddSignal, .undo = UndoAddSignal,
         .suffix = QuotedObjectName, .repeat = RepeatAddSignal},
        {.code = kActMove, .texts = {{61455, "Move"}},
         .complete = CompleteMove, .perform = MoveRow, .undo = MoveRow, .suffix = MoveSuffix},
        {.code = kActSearchReplace, .texts = {{62005, "Search & Replace"}},
         .complete = CompleteSearchReplace, .perform = PerformSearchReplace, .undo = UndoSearchReplace},
        {.code = kActConvertSignal, .texts = {{62039, "Convert signal"}},
         .complete = CompleteConvert, .perform = PerformConvert, .undo = UndoConvert, .suffix = QuotedTarget},
        {.code = kActHide, .texts = {{62120, "Hide/Unhide Signals"}},
         .complete = CompleteFlagRows, .perform = PerformSetFlag, .undo = UndoSetFlag},
        {.code = kActLock, .texts = {{62121, "Lock/Unlock Signals"}},
         .complete = CompleteFlagRows, .perform = PerformSetFlag, .undo = UndoSetFlag},
        {.code = kActAddCustomRuler, .texts = {{62012, "Add Custom Ruler"}}, .repeatable = true,
         .complete = CompleteAddCustomRuler, .perform = PerformAddCustomRuler, .undo = UndoAddCustomRuler,
         .suffix = QuotedObjectName, .repeat = RepeatAddCustomRuler},
        {.code = kActEditRuler, .texts = {{62018, "Edit Ruler"}},
         .complete = CompleteEditRuler, .perform = PerformEditRuler, .undo = UndoEditRuler},
        {.code = kActDelRuler, .texts = {{62019, "Del Ruler"}},
         .complete = CompleteDelete, .perform = PerformDelRuler, .undo = UndoDelRuler, .suffix = QuotedTarget},
        {.code = kActMoveRulerGrad, .texts = {{62020, "Move Ruler Grad"}},
         .complete = CompleteWithName, .perform = PerformMoveRulerGrad, .undo = UndoMoveRulerGrad},
        {.code = kActEditRulerGrad, .texts = {{62023, "Edit Ruler Grad"}},
         .complete = CompleteEditRulerGrad, .perform = PerformEditRulerGrad, .undo = UndoEditRulerGrad},
        {.code = kActAddSeparator, .texts = {{62053, "Add Waveform Separator"}}, .repeatable = true,
         .complete = CompleteAddSeparator, .perform = PerformAddSeparator, .undo = UndoAddSeparator,
         .repeat = RepeatAddSeparator},
        {.code = kActEditSeparator, .texts = {{62054, "Edit Waveform Separator"}},
         .complete = CompleteEditSeparator, .perform = PerformEditSeparator, .undo = UndoEditSeparator},
        {.code = kActDeleteSeparator, .texts = {{62055, "Delete Waveform Separator"}},
         .complete = CompleteDeleteSeparator, .perform = PerformDeleteSeparator, .undo = UndoDeleteSeparator},
    };
    return kinds;
}
