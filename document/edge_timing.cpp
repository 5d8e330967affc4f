// Edge lists in time: lookups, times, transition kinds and uncertainties, copies.
#include "document/edge_timing.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "document/model/arrow_heads.h"
#include "document/model/edge_uncertainty.h"

namespace {

// Yields the list item as an Edge, or null for a null node, so callers can pass a node's `next`
// without checking it first.
Edge* EdgeOf(const SListNode* n) { return n ? static_cast<Edge*>(n->item) : nullptr; }

// Guards the table lookups below: both rule tables are indexed by the state values themselves, so
// any state outside high through bounce must not reach them.
bool ValidState(std::int32_t s) { return s >= kStateHigh && s <= kStateBounce; }

// Rows: from high, low, Z, V, X, bounce; columns: to the same states.
constexpr std::int32_t kRuleA[6][6] = {
    {0, 1, 1, 1, 1, 1},
    {2, 0, 2, 2, 2, 2},
    {2, 1, 0, 2, 2, 2},
    {2, 1, 1, 0, 1, 2},
    {2, 1, 1, 2, 0, 2},
    {2, 1, 2, 2, 2, 0},
};
// The entries are TransitionKind codes (0 none, 1 falling, 2 rising). Rule B differs from rule A
// mainly where the Z, V and X rows meet the Z, V and X columns; for example, V to X is falling
// under rule A but none under rule B.
constexpr std::int32_t kRuleB[6][6] = {
    {0, 1, 1, 1, 1, 1},
    {2, 0, 2, 2, 2, 2},
    {2, 1, 0, 2, 2, 2},
    {2, 1, 0, 0, 0, 2},
    {2, 1, 0, 0, 0, 2},
    {2, 1, 0, 2, 2, 2},
};

// The max selectors are the late side of a transition and the min selectors the early side.
bool IsLate(std::int32_t which) { return which == kRisingMax || which == kFallingMax; }
bool IsRising(std::int32_t which) { return which == kRisingMin || which == kRisingMax; }

// The row's default as it counts in time (unset: none).
double DefaultUncertainty(const Waveform* w, std::int32_t which) {
    // The row-wide uncertainty for a rising or falling transition, used where no record follows to
    // carry one.
    return RowUncertaintyInTime(w, IsRising(which), IsLate(which));
}

// The uncertainty of the transition closing the record at node (none: the record two on's opens
// it), min or max by `wantMax`.
double ClosingUncertaintyAt(const Waveform* w, const SListNode* node, const SListNode* twoOn, std::int32_t* kindInOut,
                            bool wantMax) {
    // With a node, the transition runs from its record to the next one, and the uncertainty is
    // read from the next record, which that transition opens. With no node, this is the transition
    // out of the initial state, and `twoOn` is the record it opens.
    const Edge* from = nullptr;
    const Edge* to = nullptr;
    if (node) {
        from = EdgeOf(node);
        to = EdgeOf(node->next);
    } else {
        to = EdgeOf(twoOn);
    }
    // A negative or absent kind is computed and written back, so a min call and a max call on the
    // same record work out the kind only once.
    std::int32_t kind = kindInOut ? *kindInOut : -1;
    if (kind < 0) {
        kind = GetTransitionKind(w, from, to);
        if (kindInOut) *kindInOut = kind;
    }
    // Any kind other than rising, including none, reads the falling selectors.
    std::int32_t which = kind == kTransitionRising ? (wantMax ? kRisingMax : kRisingMin)
                                                   : (wantMax ? kFallingMax : kFallingMin);
    return GetEdgeUncertainty(w, to, which, 0);
}

// If the record is missing, the node two on is looked up instead. For example, record -2 is never
// numbered, so record 0's node is used and the transition read is -1, out of the initial state.
double ClosingUncertainty(const Waveform* w, std::int32_t record, std::int32_t* kindInOut, bool wantMax) {
    SListNode* node = FindEdgeNodeByIndex(w, record);
    return ClosingUncertaintyAt(w, node, node ? nullptr : FindEdgeNodeByIndex(w, record + 2), kindInOut, wantMax);
}

}  // namespace

// A linear walk that returns the first node carrying `index`. Every item is taken to be an Edge,
// so a null item would be dereferenced.
SListNode* FindEdgeNodeByIndex(const Waveform* w, std::int32_t index) {
    if (!w) return nullptr;
    for (SListNode* n = SFirst(w->edges); n; n = n->next)
        if (EdgeOf(n)->index == index) return n;
    return nullptr;
}

Edge* FindEdgeByIndex(const Waveform* w, std::int32_t index) { return EdgeOf(FindEdgeNodeByIndex(w, index)); }

// Returns null for the first node. A node that is not in the list, including null, gives the last
// node, because `prev` has walked to the end.
SListNode* GetPreviousEdgeNode(const Waveform* w, const SListNode* node) {
    SListNode* prev = nullptr;
    for (SListNode* n = SFirst(w ? w->edges : nullptr); n; n = n->next) {
        if (n == node) return prev;
        prev = n;
    }
    return prev;  // not in the list: the last node
}

SListNode* GetNextEdgeNode(const Waveform*, const SListNode* node) { return node ? node->next : nullptr; }

// Gives -1 for a missing waveform or an empty list, which RenumberEdges would otherwise number
// from 0.
std::int32_t GetLastEdgeIndex(const Waveform* w) {
    SListNode* last = SLast(w ? w->edges : nullptr);
    return last ? EdgeOf(last)->index : -1;
}

// Walks from the start up to `node`, so the latest match wins. A null `node` searches the whole
// list.
SListNode* FindPreviousOtherStateNode(const Waveform* w, const SListNode* node, std::int32_t state) {
    SListNode* found = nullptr;
    for (SListNode* n = SFirst(w ? w->edges : nullptr); n && n != node; n = n->next) {
        std::int32_t s = EdgeOf(n)->state;
        if (s != kStateBounce && s != state) found = n;
    }
    return found;
}

// If the append fails, the new edge is freed before -3 is thrown, so no edge is left unowned. The
// list is not renumbered here.
Edge* AddEdge(const char* valueExpr, std::int32_t labelType, ListHeader* edges, std::int32_t state, double duration) {
    Edge* e = NewEdge(valueExpr, labelType, state, duration);
    if (!ListAppend(edges, e)) {
        FreeEdge(e);
        throw -3;
    }
    return e;
}

Edge* AppendStateAfterLastEdge(Waveform* w, double duration) {
    if (!w->edges) w->edges = ListCreate();
    if (!w->edges) throw -3;
    // The state is read before the append, while the current last record is still last. Reading it
    // afterwards would give the state that follows the new record.
    Edge* e = AddEdge(nullptr, kLabelDefault, w->edges, GetStateAfterLastEdge(w), duration);
    e->dashed = w->dashed;
    RenumberEdges(w);
    // Grid marks count selected records in order, so a new record can move every later mark.
    if (w->gridShown) MarkGridEdges(w);
    return e;
}

void RemoveEdgesWithIndex(Waveform* w, std::int32_t index) {
    // Only the first node with that index is removed. Later indices keep a gap of 2 until
    // RenumberEdges runs.
    if (SListNode* n = FindEdgeNodeByIndex(w, index)) ListRemove(w->edges, n, FreeEdge);
}

void RenumberEdges(Waveform* w) {
    // Numbering also finishes rows being built, outside any edit; an edit that renumbers a live
    // row has written it through its commit first.
    if (w) StampBuiltRecord(w);
    // Records take 0, 2, 4 and so on, in list order. The odd numbers between them are left for
    // transitions.
    std::int32_t i = 0;
    for (Edge* e : SItems<Edge>(w ? w->edges : nullptr)) {
        e->index = i;
        i += 2;
    }
}

// Only a clock has a start offset; every other row starts at 0.
double GetWaveformStartTime(const Waveform* w) { return w && w->kind == kKindClock ? w->clockOffset : 0.0; }

// Adds up the durations of every record whose index is below `index`. For example, with start 0
// and durations 10, 20 and 30, index 4 gives 30; so does index 3, the transition that opens record
// 4.
double GetEdgeTime(const Waveform* w, std::int32_t index) {
    if (!w) return 0.0;
    double t = GetWaveformStartTime(w);
    for (const Edge* e : SItems<Edge>(w->edges)) {
        if (index != kEndOfEdges && e->index >= index) break;
        t += e->duration;
    }
    return t;
}

// If the record before the last is not a bounce, the row returns to that state after its last
// record; for example, low then high ends low. Otherwise the state follows from the last record
// alone.
std::int32_t GetStateAfterLastEdge(const Waveform* w) {
    SListNode* last = SLast(w->edges);
    if (!last) return w->initialState;
    SListNode* before = ListCount(w->edges) > 1 ? GetPreviousEdgeNode(w, last) : nullptr;
    if (before && EdgeOf(before)->state != kStateBounce) return EdgeOf(before)->state;
    switch (EdgeOf(last)->state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHigh;
        case kStateValid:
        case kStateInvalid: return kStateHighZ;
        default: return (w->kind == kKindClock || w->kind == kKindBus) ? kStateValid : kStateHigh;
    }
}

// A state outside the tables gives none.
std::int32_t TransitionKindOfStates(std::int32_t from, std::int32_t to) {
    return ValidState(from) && ValidState(to) ? kRuleA[from][to] : kTransitionNone;
}

std::int32_t EdgeTransitionKindOfStates(std::int32_t from, std::int32_t to) {
    return ValidState(from) && ValidState(to) ? kRuleB[from][to] : kTransitionNone;
}

// A null `from` means the initial state, and a null `to` means the state after the last record.
std::int32_t GetTransitionKind(const Waveform* w, const Edge* from, const Edge* to) {
    std::int32_t a = from ? from->state : w->initialState;
    std::int32_t b = to ? to->state : GetStateAfterLastEdge(w);
    return TransitionKindOfStates(a, b);
}

// Transition t sits between records t-1 and t+1. NeighbourIndex keeps t±1 from overflowing. If
// record t-1 is not found, the change is taken from the initial state to record t+1.
std::int32_t GetEdgeTransitionKind(const Waveform* w, std::int32_t t) {
    SListNode* before = t == -1 ? nullptr : FindEdgeNodeByIndex(w, NeighbourIndex(t, -1));
    std::int32_t from;
    const Edge* after;
    if (before) {
        from = EdgeOf(before)->state;
        after = EdgeOf(before->next);
    } else {
        from = w->initialState;
        after = FindEdgeByIndex(w, NeighbourIndex(t, 1));
    }
    std::int32_t to = after ? after->state : GetStateAfterLastEdge(w);
    return EdgeTransitionKindOfStates(from, to);
}

bool TransitionShows(const Waveform* w, std::int32_t t) {
    // Only odd transition numbers from -1 upward name transitions.
    if (!w || t < -1 || t % 2 == 0) return false;
    const Edge* after = FindEdgeByIndex(w, NeighbourIndex(t, 1));
    const Edge* before = t == -1 ? nullptr : FindEdgeByIndex(w, NeighbourIndex(t, -1));
    if (!after && !before) return false;  // past the row's end
    // A later transition whose earlier record is missing lies beyond the row. For example, with
    // records 0, 2 and 4, t = 5 is checked but t = 7 is not.
    if (t != -1 && !before) return false;
    const std::int32_t from = before ? before->state : w->initialState;
    const std::int32_t to = after ? after->state : GetStateAfterLastEdge(w);
    // Valid and invalid values show a crossing even when the state stays the same.
    return from != to || from == kStateValid || from == kStateInvalid;
}

double GetEdgeUncertainty(const Waveform* w, const Edge* edge, std::int32_t which, int raw) {
    // A nonzero `raw` returns the value stored on the record. A null edge or a bounce record is
    // still worked out in time.
    if (raw && edge && edge->state != kStateBounce) return IsLate(which) ? edge->maxUncertainty : edge->minUncertainty;
    return EdgeUncertaintyInTime(w, edge, IsRising(which), IsLate(which));
}

double GetEdgeMinUncertainty(const Waveform* w, std::int32_t record, std::int32_t* kind) {
    return ClosingUncertainty(w, record, kind, false);
}

double GetEdgeMaxUncertainty(const Waveform* w, std::int32_t record, std::int32_t* kind) {
    return ClosingUncertainty(w, record, kind, true);
}

// The late side of the transition that opens the record, plus the early side of the one that
// closes it. For example, 3 and 2 give a minimum of 5.
double GetEdgeMinDuration(const Waveform* w, std::int32_t record) {
    return GetEdgeMaxUncertainty(w, record - 2) + GetEdgeMinUncertainty(w, record);
}

double GetEdgeMinUncertaintyAt(const Waveform* w, const SListNode* node, const SListNode* twoOn) {
    return ClosingUncertaintyAt(w, node, twoOn, nullptr, false);
}

double GetEdgeMaxUncertaintyAt(const Waveform* w, const SListNode* node, const SListNode* twoOn) {
    return ClosingUncertaintyAt(w, node, twoOn, nullptr, true);
}

double GetEdgeDragLimit(const Waveform* w, std::int32_t record) { return GetEdgeDragLimitAt(w, FindEdgeNodeByIndex(w, record)); }

// The limit is the record's duration plus the next record's, less the late uncertainty of the
// transition between them and the early uncertainty of the transition after that. For example, 10
// + 6 − 1 − 2 gives 13.
double GetEdgeDragLimitAt(const Waveform* w, const SListNode* node) {
    const Edge* r = EdgeOf(node);
    double d = r ? r->duration : 0.0;
    const Edge* f = node ? EdgeOf(node->next) : nullptr;
    // With no next record, the limit comes from the record's own duration and the row's default
    // late uncertainty for the transition into the state after it.
    if (!f) {
        std::int32_t kind = GetTransitionKind(w, r, nullptr);
        return d * 1001.0 - DefaultUncertainty(w, kind == kTransitionRising ? kRisingMax : kFallingMax);
    }
    std::int32_t kind = GetTransitionKind(w, r, f);
    double limit = d + f->duration - GetEdgeUncertainty(w, f, kind == kTransitionRising ? kRisingMax : kFallingMax, 0);
    if (const Edge* g = EdgeOf(node->next->next)) {
        std::int32_t k2 = GetTransitionKind(w, f, g);
        limit -= GetEdgeUncertainty(w, g, k2 == kTransitionRising ? kRisingMin : kFallingMin, 0);
    }
    return limit;
}

// Start and end are 1-based counts of selected records, read as decimal text, where 0 means unset.
// Bit 16 selects high records and bit 1 selects low ones. For example, start 2 and end 3 on high,
// low, high, low with both bits marks the middle two.
void MarkGridEdges(Waveform* w) {
    auto readMark = [](const char* text) { return static_cast<long>(std::strtol(text, nullptr, 10)); };
    long first = readMark(w->gridStartEvent);
    long last = readMark(w->gridEndEvent);
    if (first == 0 || w->gridAllEdges) first = 1;
    if (last == 0 || w->gridAllEdges || w->gridToEndEvent) last = 30000;
    // Every mark is cleared first, so a hidden grid leaves no record marked.
    for (Edge* e : SItems<Edge>(w->edges)) e->gridMark = 0;
    if (!w->gridShown) return;
    long n = 0;
    for (Edge* e : SItems<Edge>(w->edges)) {
        bool selected = ((w->gridEdges & 16) && e->state == kStateHigh) || ((w->gridEdges & 1) && e->state == kStateLow);
        if (!selected) continue;
        ++n;
        if (n >= first && n <= last) e->gridMark = 1;
    }
}

void SetEdgesDashed(Waveform* w, std::int32_t flag) {
    for (Edge* e : SItems<Edge>(w->edges)) e->dashed = flag;
}

// Each record's head comes from the pair (previous state, its state), starting from the initial
// state. A negative result leaves the record's head as it was.
void SetEdgeArrowHeads(Waveform* w) {
    std::int32_t prev = w->initialState;
    for (Edge* e : SItems<Edge>(w->edges)) {
        if (const int head = RowArrowHead(w->arrowHeads, prev, e->state); head >= 0) e->arrowHead = head;
        prev = e->state;
    }
}

Edge* CopyEdge(const Edge* src) {
    if (!src) return nullptr;
    try {
        Edge* e = NewEdge(nullptr, src->labelType, src->state, src->duration);
        *e = *src;
        e->texts = nullptr;  // the original's
        try {
            TakeEdgeHeapText(e, &EdgeTexts::shownLabel, CopyHeapText(src->ShownLabel()));
            TakeEdgeHeapText(e, &EdgeTexts::text, CopyHeapText(src->Text()));
            SetEdgeHeapText(e, &EdgeTexts::valueExpr, src->ValueExpr());  // an empty expression: none
        } catch (...) {
            FreeEdge(e);
            throw;
        }
        return e;
    } catch (...) {
        return nullptr;
    }
}

// A record that fails to copy or to append is left out, so the copy can be shorter than the
// source. Null is returned only for a null source or a failed list creation.
ListHeader* CopyEdgeList(const ListHeader* edges) {
    if (!edges) return nullptr;
    ListHeader* copy = ListCreate();
    if (!copy) return nullptr;
    for (const Edge* e : SItems<Edge>(edges))
        if (Edge* c = CopyEdge(e))
            if (!ListAppend(copy, c)) FreeEdge(c);
    return copy;
}

// The same as CopyEdgeList, but it builds the copy with DListAppend.
ListHeader* CopyEdgeListDoubly(const ListHeader* edges) {
    if (!edges) return nullptr;
    ListHeader* copy = ListCreate();
    if (!copy) return nullptr;
    for (const Edge* e : SItems<Edge>(edges))
        if (Edge* c = CopyEdge(e))
            if (!DListAppend(copy, c)) FreeEdge(c);
    return copy;
}

// Finds the record that starts within tolerance of `time`. For example, with start 0 and durations
// 10 and 20, time 10.05 finds the second record, while time 30, the row's end, finds none.
Edge* FindEdgeAtTime(const Waveform* w, double time) {
    double t = GetWaveformStartTime(w);
    for (Edge* e : SItems<Edge>(w ? w->edges : nullptr)) {
        if (std::fabs(t - time) < kSameEdgeTolerance) return e;
        t += e->duration;
    }
    return nullptr;
}
