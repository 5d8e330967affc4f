// Performing and undoing the actions on waveform rows, their edges and states, time breaks, the
// diagram's end, conversions, hiding, locking, smoothing, renaming, moving rows and parameters.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/bus_values.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/text_utils.h"
#include "document/model/unique_names.h"
#include "document/object_copies.h"
#include "document/parameter_list.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

namespace {

using Outcome = CTimingDoc::ActionOutcome;

// Action fields that hold names are untyped pointers; this reads one as the C string it is
// expected to hold.
const char* NameOf(const void* p) { return static_cast<const char*>(p); }

// The row named by an action's target, its edges marked as changed; none when it is gone.
Waveform* ChangedRow(const ListHeader* waveforms, const EditAction* act) {
    SListNode* n = FindWaveformByName(NameOf(act->target), waveforms);
    if (!n) return nullptr;
    auto* w = static_cast<Waveform*>(n->item);
    // The row is marked before any caller changes it, so a case that goes through ChangedRow has
    // flagged its row even when it then finds no edge and returns early.
    MarkEdgesChanged(w);
    return w;
}

void FreeWaveformCopies(ListHeader* list) {
    // A null list is skipped, so callers can pass the out-list of CheckClockDelays or
    // PropagateDelaysAtEdge whether or not it was filled.
    if (list) ListDestroy(list, FreeWaveformItem);
}

void ReplaceHeapName(void*& field, const char* name) {
    // The copy is made before the old text is freed, so the call still works when name points into
    // the text that field owns.
    char* copy = CopyHeapText(name);
    FreeHeapText(static_cast<char*>(field));
    field = copy;
}

// The next state of the Modif State level cycle: high, low, high impedance, valid, invalid.
std::int32_t NextStateInCycle(std::int32_t state, bool besideBounceOrBitRow) {
    // Example: starting at high, four calls give low, high impedance, valid, invalid, and a fifth
    // gives high again.
    switch (state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHighZ;
        // Beside a bounce or on a bit row, high impedance wraps straight to high, so valid and
        // invalid are never reached and the cycle has three steps instead of five.
        case kStateHighZ: return besideBounceOrBitRow ? kStateHigh : kStateValid;
        case kStateValid: return kStateInvalid;
        case kStateInvalid: return kStateHigh;
        default: return state;  // a contact bounce has no successor
    }
}

// The state opposite to a state, for a pulse with nothing earlier to return to.
std::int32_t PulseStateFor(std::int32_t state) {
    switch (state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHigh;
        // High impedance pulses to valid; valid, invalid and any other state pulse to high
        // impedance.
        case kStateHighZ: return kStateValid;
        default: return kStateHighZ;
    }
}

// Pair slots of Search & Replace: old and new name of kNameSize characters each.
char* SlotOld(void* buffer, std::size_t i) { return static_cast<char*>(buffer) + i * 2 * kNameSize; }
// Example: pair 1 keeps its old name at 2 * kNameSize and its new name at 3 * kNameSize from the
// start of the buffer.
char* SlotNew(void* buffer, std::size_t i) { return SlotOld(buffer, i) + kNameSize; }

std::string ReplacedName(const char* name, const char* search, const char* replacement, int caseSensitive) {
    // An empty or null search leaves the name as it is; a null replacement counts as empty text,
    // so every match is deleted.
    if (!search || !*search) return name;
    if (!caseSensitive) return ReplaceNoCase(name, search, replacement ? replacement : "");
    std::string out;
    const std::string s(name), what(search), with(replacement ? replacement : "");
    std::size_t pos = 0;
    // Each match is replaced and the search resumes after it, so replaced text is never searched
    // again. Example: "aXa" with search "a" and replacement "bb": hits at 0 and 2 give "bb", then
    // "X" + "bb", then the empty tail, so "bbXbb".
    for (std::size_t hit; (hit = s.find(what, pos)) != std::string::npos; pos = hit + what.size())
        out += s.substr(pos, hit - pos) + with;
    return out + s.substr(pos);
}

bool TakenByReplace(const Waveform* w, int includeLocked) {
    // ReplaceNamesInRows and CanReplaceNames both use this test, so they pick the same rows in the
    // same list order.
    return IsWaveformKind(w->kind) && (includeLocked || !w->locked);
}

}  // namespace

// ---- Search & Replace ----

void ReplaceNamesInRows(ListHeader* waveforms, void* pairs, const char* search, const char* replacement,
                        int caseSensitive, int includeLocked) {
    // Slots are filled in list order, one per renamed row; the buffer must hold one pair more than
    // the renamed rows, because the terminating empty pair is written at index slot.
    std::size_t slot = 0;
    for (void* item : SItems<void>(waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (!TakenByReplace(w, includeLocked)) continue;
        CopyInlineText(SlotOld(pairs, slot), kNameSize, w->name);
        const std::string renamed = ReplacedName(w->name, search, replacement, caseSensitive);
        // The new slot is copied from the stored name field and not from renamed, so it holds the
        // name exactly as the row now carries it, which is the text that redo and undo later
        // search for.
        CopyName(w->name, renamed.c_str());
        CopyInlineText(SlotNew(pairs, slot), kNameSize, w->name);
        ++slot;
    }
    // An empty old and new name end the list; the loops over the slots stop at the first empty old
    // name.
    SlotOld(pairs, slot)[0] = '\0';
    SlotNew(pairs, slot)[0] = '\0';
}

int CTimingDoc::CanReplaceNames(const char* search, const char* replacement, int caseSensitive, int includeLocked) {
    // Every new name must be non-empty, must not be another row's present name, and must not be
    // the new name of another renamed row; otherwise two rows would end up with one name and the
    // undo could rename the wrong one.
    std::vector<std::string> newNames;
    std::vector<const Waveform*> renamed;
    for (void* item : SItems<void>(m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (!TakenByReplace(w, includeLocked)) continue;
        std::string n = ReplacedName(w->name, search, replacement, caseSensitive);
        // The candidate is cut to kNameSize - 1 characters before the checks, so names that differ
        // only beyond that length count as equal here.
        if (n.size() > kNameSize - 1) n.resize(kNameSize - 1);
        // A replacement that empties a whole name, such as search "clk" with an empty replacement
        // on a row named "clk", refuses the whole operation.
        if (n.empty()) return 0;
        newNames.push_back(n);
        renamed.push_back(w);
    }
    for (std::size_t i = 0; i < newNames.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (NamesEqual(newNames[i].c_str(), newNames[j].c_str())) return 0;
        // A row that keeps its own name cannot take another row's name, so the present-name scan
        // is skipped for it.
        if (NamesEqual(newNames[i].c_str(), renamed[i]->name)) continue;
        for (void* item : SItems<void>(m_waveforms)) {
            if (item == renamed[i]) continue;
            // Example: rows A1, A2 and B1 with search "A" and replacement "B" give A1 the new name
            // B1; B1 is not renamed, so it keeps that name and the result is 0.
            if (!NamesEqual(GetObjectNamePtr(static_cast<const void*>(item)), newNames[i].c_str())) continue;
            // A row that is renamed too gives its name up.
            bool givesUp = false;
            // The clash is excused only if the row holding the name is itself in the renamed set;
            // its own new name was already checked against the others above.
            for (const Waveform* r : renamed) givesUp = givesUp || r == item;
            if (!givesUp) return 0;
        }
    }
    return 1;
}

// ---- dispatch ----

CTimingDoc::ActionOutcome CTimingDoc::PerformWaveformAction(EditAction* act) {
    // Both values are read once, before any case changes the diagram settings; BuildClockEdges and
    // the pulse width use them.
    const double unit = DisplayUnitFactor();
    const double end = m_diagramSettings.endOfDiagram;
    switch (act->doCode) {
        case kActDelSignal: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            if (!n) return Outcome::kDone;
            // The bus's bit rows are removed while the bus node is still in the list, before the
            // node and its item are freed.
            RemoveBusBitRows(n);
            ListRemove(m_waveforms, n, FreeWaveformItem);
            // The references that named the row are taken out and kept in the record; undo hands
            // them to RestoreRowReferences together with the reinserted node.
            act->kept = RemoveRowReferences(NameOf(act->target));
            return Outcome::kRedraw;
        }
        case kActEditSignal: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            if (!n) return Outcome::kDone;
            auto* w = static_cast<Waveform*>(n->item);
            MarkEdgesChanged(w);
            auto* edited = static_cast<Waveform*>(act->after);
            // The old name is copied out before AssignWaveform, which may change w->name;
            // RenameReferences needs both names afterwards.
            const std::string oldName = w->name;
            ClockDelayTable delays;
            // Clock delay edges are collected from the row as it was, so CheckClockDelays can
            // compare them with the edges that BuildClockEdges rebuilds.
            if (w->kind == kKindClock) delays = CollectClockDelayEdges(w);
            // An expanded bus that becomes condensed loses its bit rows here; UpdateBusRows below
            // then works from the new settings.
            if (w->kind == kKindBus && !w->condensed && edited->condensed) RemoveBusBitRows(n);
            AssignWaveform(w, edited);
            BuildClockEdges(w, end, unit);
            RenameReferences(oldName.c_str(), w->name);
            if (!delays.empty()) {
                ListHeader* changed = nullptr;
                CheckClockDelays(w, delays, &changed, nullptr, 1);
                FreeWaveformCopies(changed);
            }
            if (w->kind == kKindClock) UpdateDerivedClockPeriods(w);
            UpdateBusRows(w);
            // The record's target takes the row's new name, so undo and a later redo can find the
            // row under the name it now has.
            ReplaceHeapName(act->target, w->name);
            return Outcome::kRedraw;
        }
        case kActAddSignal: {
            // The record keeps its own waveform, and a copy goes into the list; undo finds the row
            // again through the name in act->before.
            Waveform* w = CopyWaveform(static_cast<Waveform*>(act->target), 0);
            if (!w) return Outcome::kDone;
            // If the append fails the copy is freed, so nothing half-added stays in memory.
            if (!ListAppend(m_waveforms, w)) {
                FreeWaveformItem(w);
                return Outcome::kDone;
            }
            BuildClockEdges(w, end, unit);
            MarkGridEdges(w);
            UpdateBusRows(w);
            ScrollAllViews(-1, false);
            return Outcome::kDone;
        }
        case kActMove:
            MoveRowForAction(act);
            return Outcome::kRedraw;
        case kActSearchReplace: {
            // Every bit row is removed first and rebuilt by UpdateAllBusRows afterwards, so the
            // renaming touches only the rows that are kept.
            RemoveAllBitRows();
            // The record's fields carry the operation: target is the search text, before the
            // replacement, a the case flag, b the locked flag and after the pair buffer that is
            // filled here.
            ReplaceNamesInRows(m_waveforms, act->after, NameOf(act->target), NameOf(act->before), act->a, act->b);
            UpdateAllBusRows();
            // The references are renamed from the filled pair slots, up to the terminating empty
            // pair, after all rows carry their new names.
            for (std::size_t i = 0; SlotOld(act->after, i)[0]; ++i)
                RenameReferences(SlotOld(act->after, i), SlotNew(act->after, i));
            return Outcome::kRedraw;
        }
        case kActInsertBreak: {
            TimeBreak* b = nullptr;
            try {
                b = NewTimeBreak();
            } catch (int) {
                return Outcome::kDone;
            }
            b->time = act->t1;
            b->style = act->a;
            // The break list is created on first use; if it still can't be had, or the append
            // fails, the new break is freed.
            if (!m_timeBreaks) m_timeBreaks = ListCreate();
            if (!m_timeBreaks || !ListAppend(m_timeBreaks, b)) {
                FreeTimeBreak(b);
                return Outcome::kDone;
            }
            return Outcome::kRedraw;
        }
        case kActAddState: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            if (!n) return Outcome::kDone;
            auto* w = static_cast<Waveform*>(n->item);
            MarkEdgesChanged(w);
            if (!w->edges) w->edges = ListCreate();
            // The new edge takes the state that follows the row's last edge, so its level doesn't
            // change there; undo removes the row's last edge, so this edge must still be last when
            // undo runs.
            Edge* e = AddEdge(nullptr, kLabelDefault, w->edges, GetStateAfterLastEdge(w), act->t1);
            if (!e) return Outcome::kDone;
            e->dashed = w->dashed;
            RenumberEdges(w);
            if (w->gridShown) MarkGridEdges(w);
            // On a bus's main row the new edge's value expression is set and the bit rows are
            // removed, so UpdateBusRows rebuilds them from the new edges.
            if (w->kind == kKindBus && !w->bitRow) {
                SetEdgeValueExpression(w, e, nullptr);
                RemoveBusBitRows(n);
            }
            if (w->kind == kKindBus) UpdateBusRows(w);
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActDragEdge:
        case kActEditEdgeTime:
            return PerformEdgeMove(act);
        case kActStateLevel: {
            Waveform* w = ChangedRow(m_waveforms, act);
            if (!w) return Outcome::kDone;
            SListNode* en = FindEdgeNodeByIndex(w, act->a);
            if (!en) return Outcome::kDone;
            auto* e = static_cast<Edge*>(en->item);
            // A b of -1 means no level was chosen; the next level of the cycle is stored into b,
            // so a redo sets the same level again rather than stepping once more.
            if (act->b == -1) {
                SListNode* prev = GetPreviousEdgeNode(w, en);
                const bool besideBounce = (en->next && static_cast<Edge*>(en->next->item)->state == kStateBounce) ||
                                          (prev && static_cast<Edge*>(prev->item)->state == kStateBounce);
                act->b = NextStateInCycle(e->state, besideBounce || w->bitRow);
            }
            e->state = act->b;
            // References that no longer fit once neighbouring states merge are detached into
            // before; undo hands that list to RestoreEdgeReferences.
            act->before = DetachReferencesOfMergedStates(w, act->a);
            if (w->kind == kKindBus && !w->bitRow) {
                // The text is rewritten below; undo puts the former one back.
                FreeHeapText(static_cast<char*>(act->after));
                act->after = CopyHeapText(e->text ? e->text : "");
                // On a bus main row the label is rebuilt as "B" followed by the edge's bits from 0
                // to bitCount - 1; the former text was saved into after just above.
                const std::string bits = GetEdgeBitSlice(e, w->bitCount, 0, w->bitCount - 1);
                SetEdgeText(e, ("B" + bits).c_str());
            }
            UpdateBusRows(w);
            // Only when references were detached does the layout need to be recalculated and the
            // whole diagram redrawn; otherwise reselecting the row is enough.
            if (ListCount(static_cast<ListHeader*>(act->before)) > 0) {
                RecalcLayout(1);
                return Outcome::kRedraw;
            }
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActDelState: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            if (!n) return Outcome::kDone;
            auto* w = static_cast<Waveform*>(n->item);
            MarkEdgesChanged(w);
            // A state on a bit row is handled on its owning bus, and the bit rows are rebuilt by
            // UpdateBusRows.
            if (w->bitRow) w = static_cast<Waveform*>(FindOwnerBusNode(n)->item);
            Edge* e = FindEdgeByIndex(w, act->a);
            if (!e) return Outcome::kDone;
            // The last edge is removed outright; any earlier edge stays in place with its state
            // set to low, so later edges keep their times.
            if (SLast(w->edges)->item == e)
                RemoveEdgesWithIndex(w, act->a);
            else
                e->state = kStateLow;
            UpdateBusRows(w);
            // Any relationship kept by an earlier run is freed before after is reused, so redo
            // never holds two.
            if (act->after) FreeRelationship(act->after);
            act->after = nullptr;
            // A relationship attached beside the edge is copied into the record and removed from
            // the document; undo appends that copy back.
            if (SListNode* rn = FindRelationshipBesideEdge(w->name, act->a)) {
                act->after = CopyRelationship(static_cast<Relationship*>(rn->item));
                ListRemove(m_relationships, rn, FreeRelationship);
                RecalcLayout(1);
                return Outcome::kRedraw;
            }
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActEditState:
        case kActEditEdge: {
            auto* edited = static_cast<Edge*>(act->before);
            // before holds the edited edge; without it the row is not even looked up.
            Waveform* w = edited ? ChangedRow(m_waveforms, act) : nullptr;
            if (!w) return Outcome::kDone;
            Edge* e = FindEdgeByIndex(w, edited->index);
            if (!e) return Outcome::kDone;
            // The grid mark is compared before AssignEdge overwrites it, because a changed grid
            // mark needs a full redraw.
            const bool gridChanged = e->gridMark != edited->gridMark;
            AssignEdge(w, e, edited);
            if (w->kind == kKindBus && !w->bitRow) RebuildEdgeLabel(w, e);
            UpdateBusRows(w);
            if (gridChanged) return Outcome::kRedraw;
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActAddPulse: {
            Waveform* w = ChangedRow(m_waveforms, act);
            if (!w) return Outcome::kDone;
            SListNode* en = FindEdgeNodeByIndex(w, act->a);
            if (!en) return Outcome::kDone;
            auto* e = static_cast<Edge*>(en->item);
            // Both copies are made before the list is touched, so a failed copy leaves the row as
            // it was.
            Edge* pulse = CopyEdge(e);
            Edge* rest = CopyEdge(e);
            if (!pulse || !rest) {
                if (pulse) FreeEdge(pulse);
                if (rest) FreeEdge(rest);
                return Outcome::kDone;
            }
            // The pulse goes right after e and the rest right after the pulse, splitting e's time
            // into three edges.
            SListNode* pn = ListInsert(w->edges, en, kInsertAfter, pulse);
            if (!pn) {
                FreeEdge(pulse);
                FreeEdge(rest);
                return Outcome::kDone;
            }
            if (!ListInsert(w->edges, pn, kInsertAfter, rest)) FreeEdge(rest);
            // The pulse returns to the latest earlier state that differs from e's; when there is
            // none it takes the opposite state given by PulseStateFor.
            if (SListNode* other = FindPreviousOtherStateNode(w, en, e->state))
                pulse->state = static_cast<Edge*>(other->item)->state;
            else
                pulse->state = PulseStateFor(e->state);
            double width;
            // The pulse is as wide as the uncertainty of its two transitions, rising then falling
            // or falling then rising, plus one display unit.
            if (GetTransitionKind(w, e, pulse) == kTransitionRising)
                width = GetEdgeUncertainty(w, pulse, kRisingMax, 0) + GetEdgeUncertainty(w, rest, kFallingMin, 0);
            else
                width = GetEdgeUncertainty(w, pulse, kFallingMax, 0) + GetEdgeUncertainty(w, rest, kRisingMin, 0);
            width += unit;
            e->duration = act->t2;
            // Example: e lasts 100, t2 is 30, the uncertainties are 2 and 3 and unit is 1, so
            // width is 6; e becomes 30, the pulse 6 and the rest 100 - 36 = 64, keeping the total
            // at 100. If the rest would be negative it becomes unit, and the total grows.
            rest->duration = rest->duration - (width + act->t2);
            if (rest->duration < 0.0) rest->duration = unit;
            pulse->duration = width;
            RenumberEdges(w);
            // Two edges were inserted after index a, so references to later edges shift by 2; undo
            // shifts them by -2.
            ShiftEdgeReferences(w, act->a, 2);
            if (w->kind == kKindBus) {
                if (!w->bitRow) RemoveBusBitRows(FindWaveformByName(w->name, m_waveforms));
                UpdateBusRows(w);
            }
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActSmoothAll: {
            std::vector<Waveform*> rows;  // smoothed together: one pass over references, one layout
            for (void* item : SItems<void>(m_waveforms)) {
                if (!IsWaveformKind(KindOf(item))) continue;
                auto* w = static_cast<Waveform*>(item);
                // Locked rows and bit rows are left out; bit rows follow their buses.
                if (!w->locked && !w->bitRow) rows.push_back(w);
            }
            SmoothRows(rows);
            return Outcome::kRedraw;
        }
        case kActSmoothSignal: {
            std::vector<Waveform*> rows;
            // target is a list of name pairs naming the rows to smooth; names that no longer match
            // a row are skipped.
            for (NamePair* pair : SItems<NamePair>(static_cast<ListHeader*>(act->target))) {
                SListNode* n = FindWaveformByName(pair->name, m_waveforms);
                if (n && !static_cast<Waveform*>(n->item)->bitRow) rows.push_back(static_cast<Waveform*>(n->item));
            }
            SmoothRows(rows);
            return Outcome::kRedraw;
        }
        case kActEditBreak: {
            // The break is found at its old time t2 and moved to t1; a style of -1 keeps its
            // style. Undo finds it at t1 and puts back t2 and the style in b.
            TimeBreak* b = FindTimeBreakAt(act->t2);
            if (!b) return Outcome::kDone;
            b->time = act->t1;
            if (act->a != -1) b->style = act->a;
            return Outcome::kRedraw;
        }
        case kActDeleteBreak:
            // The break is matched by pointer with the one stored in before; undo stores its new
            // copy there, so each redo removes the right break.
            for (SListNode* n = SFirst(m_timeBreaks); n; n = n->next)
                if (n->item == act->before) {
                    ListRemove(m_timeBreaks, n, FreeTimeBreak);
                    break;
                }
            return Outcome::kRedraw;
        case kActConvertSignal:
            return PerformConvert(act);
        case kActAddBounce: {
            auto* bounce = static_cast<Edge*>(act->before);
            Waveform* w = bounce ? ChangedRow(m_waveforms, act) : nullptr;
            if (!w) return Outcome::kDone;
            Edge* copy = CopyEdge(bounce);
            if (!copy) return Outcome::kDone;
            if (!w->edges) w->edges = ListCreate();
            // When an edge still has the bounce's index, the bounce goes in before it and takes
            // its duration out of that edge, so later edges keep their times.
            if (SListNode* en = FindEdgeNodeByIndex(w, bounce->index)) {
                auto* e = static_cast<Edge*>(en->item);
                ListInsert(w->edges, en, kInsertBefore, copy);
                e->duration -= bounce->duration;
                RenumberEdges(w);
                // After renumbering, e's index is one higher, so the shift of references starts at
                // e->index - 2, the index the bounce now holds.
                ShiftEdgeReferences(w, e->index - 2, 1);
            } else {
                // With no edge at that index the bounce is appended at the end and no reference
                // needs shifting.
                ListAppend(w->edges, copy);
                RenumberEdges(w);
            }
            UpdateBusRows(w);
            return Outcome::kRedraw;
        }
        case kActEditBounce: {
            auto* edited = static_cast<Edge*>(act->before);
            Waveform* w = edited ? ChangedRow(m_waveforms, act) : nullptr;
            if (!w) return Outcome::kDone;
            Edge* e = FindEdgeByIndex(w, edited->index);
            if (!e) return Outcome::kDone;
            const double old = e->duration;
            AssignEdge(w, e, edited);
            // t1 keeps the change of the bounce's length for undo.
            act->t1 = e->duration - old;
            // Only a lengthening of more than 1.0 is taken out of the edge two places later.
            // Example: a bounce going from 4 to 10 gives t1 = 6, and that edge loses 6.
            if (act->t1 > 1.0)
                if (Edge* next = FindEdgeByIndex(w, edited->index + 2)) next->duration -= act->t1;
            return Outcome::kRedraw;
        }
        case kActAddClockCycles: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            auto* request = static_cast<ClockCyclesRequest*>(act->before);
            if (!n || !request) return Outcome::kDone;
            auto* w = static_cast<Waveform*>(n->item);
            MarkEdgesChanged(w);
            // A full copy of the row from before the insertion is taken; TruncateWaveformAtEnd
            // uses it, and what it returns lands in kept for undo.
            Waveform* saved = CopyWaveform(w, 1);
            InsertClockCycles(w, *request, FindEdgeNodeByIndex(w, act->a), act->t1);
            act->kept = saved ? TruncateWaveformAtEnd(w, saved) : nullptr;
            RenumberEdges(w);
            // ClockCyclesShift counts the edges just added, so references past the insertion point
            // keep naming the same edges.
            ShiftEdgeReferences(w, act->a, ClockCyclesShift(act));
            return Outcome::kRedraw;
        }
        case kActFixEndDiagram:
            // The current end is kept in t2 before the new end from t1 is set; undo puts it back.
            act->t2 = m_diagramSettings.endOfDiagram;
            m_diagramSettings.endOfDiagram = act->t1;
            // Objects that ClipToDiagramEnd removed are kept in target; undo gives them to
            // RestoreClippedObjects.
            act->target = ClipToDiagramEnd();
            UpdateAllScrollSizes();
            return Outcome::kRedraw;
        case kActDelWaveforms:
            // The removed objects go into before, and undo hands them to RestoreRemovedObjects.
            act->before = RemoveNamedObjects(static_cast<ListHeader*>(act->target));
            return Outcome::kRedraw;
        case kActHide:
        case kActLock:
            for (NamePair* pair : SItems<NamePair>(static_cast<ListHeader*>(act->target))) {
                // RowFlagForAction gives the hidden flag for kActHide and the locked flag for
                // kActLock; names with no such flag are skipped.
                std::int32_t* flag = RowFlagForAction(pair->name, act->doCode == kActHide);
                if (!flag) continue;
                // Each pair stores the flag's old value before the new one from a is set, so undo
                // can give every row its own former value.
                pair->flag = *flag;
                *flag = act->a;
            }
            return Outcome::kRedraw;
        case kActModifParameters: {
            // Relationships valued by a parameter that the new list drops are set aside.
            ListHeader* removed = nullptr;
            // The next node is read first, since the current node may be removed from the list
            // inside the loop.
            for (SListNode* n = SFirst(m_relationships); n;) {
                SListNode* next = n->next;
                auto* r = static_cast<Relationship*>(n->item);
                // Only relationships whose value names a parameter that exists now but is missing
                // from the new list are taken.
                if (r->valueExpr && FindParameterByName(r->valueExpr, m_parameters) &&
                    !FindParameterByName(r->valueExpr, static_cast<ListHeader*>(act->target))) {
                    if (!removed) removed = ListCreate();
                    // ListRemove is given no free function, so the relationship lives on in
                    // removed; if the append fails it stays in the document.
                    if (removed && ListAppend(removed, r)) ListRemove(m_relationships, n, nullptr);
                }
                n = next;
            }
            act->after = removed;
            FreeParameterList(&m_parameters);
            // The new parameters are a copy of the list in target, so the record keeps its own
            // list.
            m_parameters = CopyParameterList(static_cast<ListHeader*>(act->target));
            PropagateAllDelays();
            return Outcome::kRedraw;
        }
        default:
            // kUnknown is returned for any code this switch doesn't handle.
            return Outcome::kUnknown;
    }
}

CTimingDoc::ActionOutcome CTimingDoc::UndoWaveformAction(EditAction* act) {
    const double unit = DisplayUnitFactor();
    const double end = m_diagramSettings.endOfDiagram;
    switch (act->doCode) {
        case kActDelSignal: {
            // The list gets a copy and the record keeps the deleted row, so the undo can be
            // repeated.
            Waveform* w = CopyWaveform(static_cast<Waveform*>(act->before), 1);
            if (!w) return Outcome::kDone;
            // after names the row to insert before; without it, at stays null.
            SListNode* at = act->after ? FindWaveformNode(NameOf(act->after)) : nullptr;
            SListNode* node = ListInsert(m_waveforms, at, kInsertBefore, w);
            if (!node) {
                FreeWaveformItem(w);
                return Outcome::kDone;
            }
            UpdateBusRows(w);
            // The references kept by the delete are handed back with the new node, and kept is
            // cleared because the list now belongs elsewhere.
            RestoreRowReferences(static_cast<ListHeader*>(act->kept), node);
            act->kept = nullptr;
            return Outcome::kRedraw;
        }
        case kActEditSignal: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            if (!n) return Outcome::kDone;
            auto* w = static_cast<Waveform*>(n->item);
            MarkEdgesChanged(w);
            // Bit rows are removed before the old settings come back; UpdateBusRows rebuilds them
            // to match.
            RemoveBusBitRows(n);
            ClockDelayTable delays;
            if (w->kind == kKindClock) delays = CollectClockDelayEdges(w);
            AssignWaveform(w, static_cast<Waveform*>(act->before));
            BuildClockEdges(w, end, unit);
            if (!delays.empty()) {
                ListHeader* changed = nullptr;
                CheckClockDelays(w, delays, &changed, nullptr, 1);
                FreeWaveformCopies(changed);
            }
            UpdateBusRows(w);
            auto* edited = static_cast<Waveform*>(act->after);
            // The edited copy takes the name the row has now, the target takes the restored name,
            // and references move from the one to the other, so a redo renames them forward again.
            CopyName(edited->name, NameOf(act->target));
            ReplaceHeapName(act->target, w->name);
            RenameReferences(edited->name, w->name);
            if (w->kind == kKindClock) UpdateDerivedClockPeriods(w);
            return Outcome::kRedraw;
        }
        case kActAddSignal: {
            SListNode* n = FindWaveformByName(NameOf(act->before), m_waveforms);
            // A row that is already gone leaves nothing to undo.
            if (!n) return Outcome::kRedraw;
            RemoveBusBitRows(n);
            ListRemove(m_waveforms, n, FreeWaveformItem);
            return Outcome::kRedraw;
        }
        case kActMove:
            // MoveRowForAction swaps the record's previous-row name each time it runs, so the same
            // call both does and undoes a move.
            MoveRowForAction(act);
            return Outcome::kRedraw;
        case kActSearchReplace: {
            RemoveAllBitRows();
            // Each renamed row is found by its new name and given its old one back; references are
            // renamed the same way.
            for (std::size_t i = 0; SlotOld(act->after, i)[0]; ++i) {
                if (SListNode* n = FindWaveformByName(SlotNew(act->after, i), m_waveforms))
                    CopyName(static_cast<Waveform*>(n->item)->name, SlotOld(act->after, i));
                RenameReferences(SlotNew(act->after, i), SlotOld(act->after, i));
            }
            UpdateAllBusRows();
            return Outcome::kRedraw;
        }
        case kActInsertBreak:
            // The inserted break was appended, so it is taken to be the last one.
            ListPopBack(m_timeBreaks, FreeTimeBreak);
            return Outcome::kRedraw;
        case kActAddState: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            if (!n) return Outcome::kDone;
            auto* w = static_cast<Waveform*>(n->item);
            MarkEdgesChanged(w);
            // A bit row is undone on its owning bus.
            if (w->bitRow) {
                n = FindOwnerBusNode(n);
                w = static_cast<Waveform*>(n->item);
            }
            // The added edge was appended last, so undo removes the last edge.
            ListPopBack(w->edges, FreeEdge);
            if (w->kind == kKindBus) {
                if (!w->bitRow) RemoveBusBitRows(n);
                UpdateBusRows(w);
            }
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActDragEdge:
            return UndoEdgeDrag(act);
        case kActEditEdgeTime:
            return UndoEdgeTime(act);
        case kActStateLevel: {
            Waveform* w = ChangedRow(m_waveforms, act);
            if (!w) return Outcome::kDone;
            if (Edge* e = FindEdgeByIndex(w, act->a)) {
                // c holds the state from before; a saved text replaces the current one, and an
                // empty saved text leaves the edge with no text.
                e->state = act->c;
                if (act->after) {
                    const char* former = static_cast<const char*>(act->after);
                    FreeHeapText(e->text);
                    e->text = former[0] ? CopyHeapText(former) : nullptr;
                }
            }
            // The count is taken before RestoreEdgeReferences takes the list, and before is
            // cleared once the list has been handed over.
            const bool detached = ListCount(static_cast<ListHeader*>(act->before)) > 0;
            RestoreEdgeReferences(static_cast<ListHeader*>(act->before));
            act->before = nullptr;
            UpdateBusRows(w);
            if (detached) {
                RecalcLayout(1);
                return Outcome::kRedraw;
            }
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActDelState: {
            SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
            auto* saved = static_cast<Edge*>(act->before);
            if (!n || !saved) return Outcome::kDone;
            auto* w = static_cast<Waveform*>(n->item);
            MarkEdgesChanged(w);
            if (w->bitRow) w = static_cast<Waveform*>(FindOwnerBusNode(n)->item);
            // If the edge still exists only its state is set back; if it was removed, a copy of
            // the saved edge is appended.
            if (Edge* e = FindEdgeByIndex(w, act->a)) {
                e->state = saved->state;
            } else if (Edge* copy = CopyEdge(saved)) {
                if (!w->edges) w->edges = ListCreate();
                if (!w->edges || !ListAppend(w->edges, copy)) FreeEdge(copy);
                RenumberEdges(w);
            }
            UpdateBusRows(w);
            if (act->after) {
                if (!m_relationships) m_relationships = ListCreate();
                // after is cleared only when the relationship went back into the list; otherwise
                // the record keeps it.
                if (m_relationships && ListAppend(m_relationships, act->after))
                    act->after = nullptr;
                RecalcLayout(1);
                return Outcome::kRedraw;
            }
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActEditState:
        case kActEditEdge: {
            auto* former = static_cast<Edge*>(act->after);
            Waveform* w = former ? ChangedRow(m_waveforms, act) : nullptr;
            if (!w) return Outcome::kDone;
            // after holds the edge as it was before the edit.
            if (Edge* e = FindEdgeByIndex(w, former->index)) AssignEdge(w, e, former);
            UpdateBusRows(w);
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActAddPulse: {
            Waveform* w = ChangedRow(m_waveforms, act);
            if (!w) return Outcome::kDone;
            SListNode* en = FindEdgeNodeByIndex(w, act->a);
            if (!en) return Outcome::kDone;
            // At most two edges after en are removed: the pulse and the rest that the add
            // inserted.
            for (int k = 0; k < 2 && en->next; ++k) ListRemove(w->edges, en->next, FreeEdge);
            // t1 must hold e's length from before the pulse, since e was shortened to t2.
            static_cast<Edge*>(en->item)->duration = act->t1;
            RenumberEdges(w);
            ShiftEdgeReferences(w, act->a, -2);
            if (w->kind == kKindBus) {
                if (!w->bitRow) RemoveBusBitRows(FindWaveformByName(w->name, m_waveforms));
                UpdateBusRows(w);
            }
            SelectWaveformInViews(w, false, false);
            return Outcome::kDone;
        }
        case kActSmoothAll: {
            LayoutBatch batch(*this);  // one layout for all the rows
            for (void* item : SItems<void>(m_waveforms)) {
                if (!IsWaveformKind(KindOf(item))) continue;
                auto* w = static_cast<Waveform*>(item);
                // target is given to UnsmoothWaveform for each unlocked row.
                if (!w->locked) UnsmoothWaveform(w, static_cast<ListHeader*>(act->target));
            }
            return Outcome::kRedraw;
        }
        case kActSmoothSignal: {
            LayoutBatch batch(*this);
            // before holds copies of the smoothed rows; each row still in the document is
            // unsmoothed from that list.
            for (Waveform* copy : SItems<Waveform>(static_cast<ListHeader*>(act->before))) {
                SListNode* n = FindWaveformByName(copy->name, m_waveforms);
                if (n) UnsmoothWaveform(static_cast<Waveform*>(n->item), static_cast<ListHeader*>(act->before));
            }
            return Outcome::kRedraw;
        }
        case kActEditBreak:
            // The break is found at its new time t1 and given back t2 and the style kept in b.
            if (TimeBreak* b = FindTimeBreakAt(act->t1)) {
                b->time = act->t2;
                b->style = act->b;
            }
            return Outcome::kRedraw;
        case kActDeleteBreak: {
            // target holds the break as it was; a copy goes into the list and the record keeps its
            // own.
            TimeBreak* copy = CopyTimeBreak(static_cast<TimeBreak*>(act->target));
            if (!copy) return Outcome::kDone;
            if (!m_timeBreaks) m_timeBreaks = ListCreate();
            if (!m_timeBreaks || !ListAppend(m_timeBreaks, copy)) {
                FreeTimeBreak(copy);
                return Outcome::kDone;
            }
            act->before = copy;  // redo removes this one
            return Outcome::kRedraw;
        }
        case kActConvertSignal:
            return UndoConvert(act);
        case kActAddBounce: {
            auto* bounce = static_cast<Edge*>(act->before);
            Waveform* w = bounce ? ChangedRow(m_waveforms, act) : nullptr;
            if (!w) return Outcome::kDone;
            SListNode* en = FindEdgeNodeByIndex(w, bounce->index);
            if (!en) return Outcome::kDone;
            // The following node is read before the bounce is removed; it gets the bounce's
            // duration back.
            SListNode* following = en->next;
            ListRemove(w->edges, en, FreeEdge);
            if (following) {
                auto* f = static_cast<Edge*>(following->item);
                f->duration += bounce->duration;
                RenumberEdges(w);
                // After renumbering, f has the bounce's old index, and references from there shift
                // back by one.
                ShiftEdgeReferences(w, f->index, -1);
            } else {
                RenumberEdges(w);
            }
            UpdateBusRows(w);
            return Outcome::kRedraw;
        }
        case kActEditBounce: {
            auto* former = static_cast<Edge*>(act->after);
            Waveform* w = former ? ChangedRow(m_waveforms, act) : nullptr;
            if (!w) return Outcome::kDone;
            if (Edge* e = FindEdgeByIndex(w, former->index)) AssignEdge(w, e, former);
            // The same limit as in perform: only a lengthening of more than 1.0 was taken from the
            // edge two places later, so only then is it given back.
            if (act->t1 > 1.0)
                if (Edge* next = FindEdgeByIndex(w, former->index + 2)) next->duration += act->t1;
            UpdateBusRows(w);
            return Outcome::kRedraw;
        }
        case kActAddClockCycles: {
            auto* request = static_cast<ClockCyclesRequest*>(act->before);
            Waveform* w = request ? ChangedRow(m_waveforms, act) : nullptr;
            if (!w) return Outcome::kDone;
            // Without kept, the inserted edges are removed; with kept, the clipped objects are
            // restored instead.
            if (!act->kept) {
                SListNode* en = FindEdgeNodeByIndex(w, act->a);
                // After en the next node is removed; when en is null the inserted edges are at the
                // front, so the first node is removed.
                auto removeAfter = [&](SListNode* at) {
                    if (at && at->next)
                        ListRemove(w->edges, at->next, FreeEdge);
                    else if (!at)
                        ListPopFront(w->edges, FreeEdge);
                };
                // 2 * periods removals undo the edges inserted for the periods.
                for (int k = 0; k < 2 * request->periods; ++k) removeAfter(en);
                // When the rounded t1 isn't zero an extra edge was added; it is merged back into
                // en by adding its duration to en.
                if (RoundHalfAway(act->t1) != 0.0 && en && en->next) {
                    static_cast<Edge*>(en->item)->duration += static_cast<Edge*>(en->next->item)->duration;
                    ListRemove(w->edges, en->next, FreeEdge);
                }
            } else {
                RestoreClippedObjects(static_cast<ListHeader*>(act->kept));
                act->kept = nullptr;
            }
            RenumberEdges(w);
            // The shift is the opposite of the one in perform; ClockCyclesShift reads the same
            // request and t1.
            ShiftEdgeReferences(w, act->a, -ClockCyclesShift(act));
            return Outcome::kRedraw;
        }
        case kActFixEndDiagram:
            // The end from before and the objects cut off at the new end both come back; target is
            // cleared after its list is handed over.
            m_diagramSettings.endOfDiagram = act->t2;
            RestoreClippedObjects(static_cast<ListHeader*>(act->target));
            act->target = nullptr;
            UpdateAllScrollSizes();
            return Outcome::kRedraw;
        case kActDelWaveforms: {
            ListHeader* removed = static_cast<ListHeader*>(act->before);
            // RestoreRemovedObjects is given the list by address and may change it; whatever it
            // leaves goes back into before.
            RestoreRemovedObjects(&removed);
            act->before = removed;
            return Outcome::kRedraw;
        }
        case kActHide:
        case kActLock:
            for (NamePair* pair : SItems<NamePair>(static_cast<ListHeader*>(act->target)))
                if (std::int32_t* flag = RowFlagForAction(pair->name, act->doCode == kActHide)) *flag = pair->flag;
            return Outcome::kRedraw;
        case kActModifParameters:
            // after holds the relationships that perform set aside; they are handed back and the
            // old parameter list is copied in from before.
            RestoreEdgeReferences(static_cast<ListHeader*>(act->after));
            act->after = nullptr;
            FreeParameterList(&m_parameters);
            m_parameters = CopyParameterList(static_cast<ListHeader*>(act->before));
            PropagateAllDelays();
            return Outcome::kRedraw;
        default:
            return Outcome::kUnknown;
    }
}

// ---- helpers of the cases ----

std::int32_t* CTimingDoc::RowFlagForAction(const char* name, bool hidden) {
    // Custom rulers are looked up first, then waveforms; a waveform also has its edges marked as
    // changed.
    if (SListNode* n = FindCustomRulerByName(name, m_waveforms, 0)) {
        auto* r = static_cast<CustomRuler*>(n->item);
        return hidden ? &r->hidden : &r->locked;
    }
    if (SListNode* n = FindWaveformByName(name, m_waveforms)) {
        auto* w = static_cast<Waveform*>(n->item);
        MarkEdgesChanged(w);
        return hidden ? &w->hidden : &w->locked;
    }
    return nullptr;  // separators are left as they are
}

void CTimingDoc::MoveRowForAction(EditAction* act) {
    // All bit rows are removed so the list holds only real rows while names are searched and the
    // row is moved, and they are rebuilt at the end.
    RemoveAllBitRows();
    SListNode* r = FindWaveformNode(NameOf(act->target));
    // An unknown row still rebuilds the bit rows that were just removed.
    if (!r) {
        UpdateAllBusRows();
        return;
    }
    SListNode* p = FindPreviousNode(m_waveforms, r);
    // The name of the row above is copied before the move; it becomes the record's before, so a
    // second call moves the row back under that row.
    char* formerPrevious = p ? CopyHeapText(GetObjectNamePtr(static_cast<const void*>(p->item))) : nullptr;
    void* item = r->item;
    ListRemove(m_waveforms, r, nullptr);
    // before names the row to put this one after; a null before puts it at the front.
    SListNode* after = act->before ? FindWaveformNode(NameOf(act->before)) : nullptr;
    // If the insertion fails the row is appended at the end, so the item is never lost from the
    // list.
    if (!(after ? ListInsert(m_waveforms, after, kInsertAfter, item) : ListPushFront(m_waveforms, item)))
        ListAppend(m_waveforms, item);
    NormalizeFlagRows();
    FreeHeapText(static_cast<char*>(act->before));
    act->before = formerPrevious;
    UpdateAllBusRows();
}

std::int32_t CTimingDoc::ClockCyclesShift(const EditAction* act) const {
    const auto* request = static_cast<const ClockCyclesRequest*>(act->before);
    // Example: 3 periods with t1 of 0.4 give 6, since 0.4 rounds to 0; with t1 of 0.5 they give 7.
    std::int32_t n = 2 * request->periods;
    if (RoundHalfAway(act->t1) != 0.0) n += 1;
    return n;
}

CTimingDoc::ActionOutcome CTimingDoc::PerformEdgeMove(EditAction* act) {
    SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    MarkEdgesChanged(w);
    auto* copy = static_cast<Edge*>(act->before);
    Edge* e = nullptr;
    Edge* p = nullptr;
    // The saved edge in before is assigned back to the row's edge with the same index; p is the
    // edge before it.
    if (copy) {
        SListNode* en = FindEdgeNodeByIndex(w, copy->index);
        if (en) {
            e = static_cast<Edge*>(en->item);
            AssignEdge(w, e, copy);
            SListNode* pn = GetPreviousEdgeNode(w, en);
            p = pn ? static_cast<Edge*>(pn->item) : nullptr;
        }
    }
    // The delay list from a former run is freed before this run fills kept again.
    FreeObjectList(static_cast<ListHeader*>(act->kept));
    act->kept = nullptr;
    // A b of -1 means the transition is moved by t1: the edge is shortened and the edge before it
    // lengthened by the same amount, so the row's total time stays the same.
    if (act->b == -1) {
        std::int32_t transition;
        if (e) {
            e->duration -= act->t1;
            if (p) p->duration += act->t1;
            // The transition counted by PropagateDelaysAtEdge is the one at e's start, one less
            // than e's index.
            transition = e->index - 1;
        } else {
            Edge* last = SLast(w->edges) ? static_cast<Edge*>(SLast(w->edges)->item) : nullptr;
            // Without a matching edge the last edge is lengthened, which moves the end of the row.
            if (last) last->duration += act->t1;
            transition = (last ? last->index : 0) - 1;
        }
        ListHeader* changed = nullptr;
        // The rows changed by the delay propagation are kept; UndoEdgeTime restores them through
        // RestoreWaveformEdges.
        PropagateDelaysAtEdge(w, transition, &changed, nullptr);
        act->kept = changed;
    }
    if (w->kind == kKindBus) {
        if (!w->bitRow) RemoveBusBitRows(n);
        UpdateBusRows(w);
    }
    return Outcome::kRedraw;
}

CTimingDoc::ActionOutcome CTimingDoc::UndoEdgeDrag(EditAction* act) {
    SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    MarkEdgesChanged(w);
    FreeObjectList(static_cast<ListHeader*>(act->kept));
    act->kept = nullptr;
    auto* copy = static_cast<Edge*>(act->before);
    ListHeader* changed = nullptr;
    Edge* e = nullptr;
    if (copy) {
        SListNode* en = FindEdgeNodeByIndex(w, copy->index);
        if (en) {
            e = static_cast<Edge*>(en->item);
            SListNode* pn = GetPreviousEdgeNode(w, en);
            // The drag is reversed: the edge before gives back t1 and the dragged edge takes it.
            if (pn) static_cast<Edge*>(pn->item)->duration -= act->t1;
            e->duration += act->t1;
        }
        // Delays are propagated again from the transition at the edge's start, and the changed
        // rows are freed.
        PropagateDelaysAtEdge(w, copy->index - 1, &changed, nullptr);
    } else if (SLast(w->edges)) {
        auto* last = static_cast<Edge*>(SLast(w->edges)->item);
        last->duration -= act->t1;
        // Without a saved edge the last edge gives back t1.
        PropagateDelaysAtEdge(w, last->index + 1, &changed, nullptr);
    }
    FreeWaveformCopies(changed);
    if (w->kind == kKindBus) {
        if (!w->bitRow) RemoveBusBitRows(n);
        UpdateBusRows(w);
    }
    // From now on the record moves the transition itself, as the edge dialog's record does.
    act->doCode = kActEditEdgeTime;
    act->undoCode = kActEditEdgeTime + 1;
    act->b = -1;
    // after, too, becomes the state before the drag: the copy taken when the drag was recorded
    // already held the dragged length, and undoing the redo must give the lengths of before.
    if (copy && e) {
        // Both before and after are replaced by copies of the edge as it now stands, once the drag
        // has been reversed.
        if (Edge* fresh = CopyEdge(e)) {
            FreeEdge(copy);
            act->before = fresh;
        }
        if (Edge* fresh = CopyEdge(e)) {
            FreeEdge(static_cast<Edge*>(act->after));
            act->after = fresh;
        }
    }
    return Outcome::kRedraw;
}

CTimingDoc::ActionOutcome CTimingDoc::UndoEdgeTime(EditAction* act) {
    bool restored = false;
    // The other rows changed by the move are restored first from kept, and a full redraw follows.
    if (act->kept) {
        ListHeader* kept = static_cast<ListHeader*>(act->kept);
        RestoreWaveformEdges(&kept);
        FreeWaveformCopies(kept);
        act->kept = nullptr;
        restored = true;
    }
    Waveform* w = ChangedRow(m_waveforms, act);
    if (!w) return Outcome::kDone;
    if (auto* former = static_cast<Edge*>(act->after)) {
        SListNode* en = FindEdgeNodeByIndex(w, former->index);
        if (en) {
            AssignEdge(w, static_cast<Edge*>(en->item), former);
            // The edge is set back to its saved state and the edge before it gives back t1.
            if (SListNode* pn = GetPreviousEdgeNode(w, en)) static_cast<Edge*>(pn->item)->duration -= act->t1;
        }
    } else if (SLast(w->edges)) {
        static_cast<Edge*>(SLast(w->edges)->item)->duration -= act->t1;
    }
    UpdateBusRows(w);
    // If no other row was restored, reselecting the row is enough.
    if (restored) return Outcome::kRedraw;
    SelectWaveformInViews(w, false, false);
    return Outcome::kDone;
}

CTimingDoc::ActionOutcome CTimingDoc::PerformConvert(EditAction* act) {
    SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    MarkEdgesChanged(w);
    // A waveform converted into a custom ruler is replaced by a new ruler in the same place.
    if (act->a == kKindCustomRuler) {
        // The following node is kept so the ruler can be inserted where the waveform was.
        SListNode* following = n->next;
        CustomRuler* r = nullptr;
        try {
            r = NewCustomRuler();
        } catch (int) {
            return Outcome::kDone;
        }
        // The ruler gets a name unique in the list; the name is kept in after so undo can find the
        // ruler.
        MakeUniqueName(kKindCustomRuler, r->name, m_waveforms);
        act->after = CopyHeapText(r->name);
        r->height = w->height;
        r->graduationWidth = w->gridLineWidth;
        CopyName(r->startWaveform, w->gridStartWaveform);
        CopyName(r->endWaveform, w->gridEndWaveform);
        r->barStyle = 1;
        r->labelPosition = 1;
        r->startTime = 0.0;
        r->endTime = m_diagramSettings.endOfDiagram;
        r->verticalLineStyle = w->gridLineStyle;
        r->verticalLineColour = w->gridColour;
        r->labelType = w->labelType;
        r->labelText = CopyHeapText(w->labelText);
        if (w->gridShown && ListCount(w->edges) > 0) {
            // Graduations are placed at the running start time of each grid-marked edge, beginning
            // at clockOffset. Example: offset 10, durations 20, 20 and 20, with the first and
            // third marked, give graduations at 10 and 50 and steps 2.
            double time = w->clockOffset;
            std::int32_t steps = 0;
            for (Edge* e : SItems<Edge>(w->edges)) {
                if (e->gridMark) {
                    RulerGraduation* g = NewRulerGraduation();
                    g->time = time;
                    g->shown = 1;
                    g->labelType = e->labelType;
                    g->text = CopyHeapText(e->valueExpr);
                    if (!ListAppend(r->graduations, g)) FreeRulerGraduation(g);
                    else ++steps;
                }
                time += e->duration;
            }
            r->steps = steps;
        }
        // The waveform is taken out without being freed; the record holds it in before.
        ListRemove(m_waveforms, n, nullptr);
        act->before = w;  // the record keeps the converted waveform itself
        // If the ruler can't be inserted it is freed.
        if (!ListInsert(m_waveforms, following, kInsertBefore, r)) FreeCustomRuler(r);
        // References that named the waveform are kept; undo restores them with the reinserted
        // node.
        act->kept = RemoveRowReferences(w->name);
        return Outcome::kRedraw;
    }
    // A copy from an earlier run is freed and a new one is taken before the kind changes; undo
    // assigns it back.
    FreeWaveformItem(act->before);
    act->before = CopyWaveform(w, 1);
    w->kind = act->a;
    // A new bus starts condensed and one bit wide, and bounce states become invalid.
    if (w->kind == kKindBus) {
        w->condensed = 1;
        w->bitCount = 1;
        w->msb = 0;
        w->lsb = 0;
        w->radix = 0;
        for (Edge* e : SItems<Edge>(w->edges))
            if (e->state == kStateBounce) e->state = kStateInvalid;
    }
    // Only a clock with clockOffset over 1.0 turned into a signal gets a new first edge, built
    // from initialState and clockOffset; if it can't be built or stored, it is freed and the row
    // keeps its edges.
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

CTimingDoc::ActionOutcome CTimingDoc::UndoConvert(EditAction* act) {
    // The ruler is found by the name kept in after, and the item after it is noted before the
    // ruler is removed.
    if (act->a == kKindCustomRuler) {
        SListNode* rn = act->after ? FindCustomRulerByName(NameOf(act->after), m_waveforms, 0) : nullptr;
        SListNode* following = rn ? rn->next : nullptr;
        void* followingItem = following ? following->item : nullptr;
        if (rn) ListRemove(m_waveforms, rn, FreeWaveformItem);
        SListNode* at = nullptr;
        // The node of the noted item is found again in the list after the removal; the waveform
        // goes in before it.
        for (SListNode* q = SFirst(m_waveforms); q && followingItem; q = q->next)
            if (q->item == followingItem) at = q;
        // before is cleared only when the waveform went back into the list.
        SListNode* node = act->before ? ListInsert(m_waveforms, at, kInsertBefore, act->before) : nullptr;
        if (node) act->before = nullptr;
        FreeHeapText(static_cast<char*>(act->after));
        act->after = nullptr;
        // The kept references are restored together with the reinserted node, and kept is cleared.
        RestoreRowReferences(static_cast<ListHeader*>(act->kept), node);
        act->kept = nullptr;
        return Outcome::kRedraw;
    }
    SListNode* n = FindWaveformByName(NameOf(act->target), m_waveforms);
    // For other conversions the copy in before is assigned back to the row and then freed.
    if (n && act->before) AssignWaveform(static_cast<Waveform*>(n->item), static_cast<Waveform*>(act->before));
    FreeWaveformItem(act->before);
    act->before = nullptr;
    return Outcome::kRedraw;
}
