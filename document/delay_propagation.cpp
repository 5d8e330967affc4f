// Delay propagation: moving the transitions that delays end on (or start from) so that every
// delay holds, the check mode with its failure codes, and the delays at a clock's edges.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/bus_values.h"
#include "document/commit.h"
#include "document/delay_network.h"
#include "document/delay_obstacle.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/kept_edge_times.h"
#include "document/label_texts.h"
#include "document/message_times.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "platform/trace.h"

namespace {

constexpr double kMoveTolerance = 1.0;  // femtoseconds a locked or clock edge may still move
constexpr double kRangeTolerance = 0.1;

bool HasValue(const Relationship* r) { return r->valueExpr && r->valueExpr[0]; }

DelayObstacle StatusObstacle(const Relationship* r, int status) {
    DelayObstacle o;
    o.kind = DelayObstacle::kStatus;
    o.delay = r;
    o.status = status;
    return o;
}

Edge* EdgeOf(const SListNode* n) { return n ? static_cast<Edge*>(n->item) : nullptr; }

}  // namespace

DelayPropagation::DelayPropagation(CTimingDoc& doc) : m_doc(doc) {}

DelayPropagation& DelaysOf(CTimingDoc& doc) { return doc.Delays(); }

DelayPropagation::~DelayPropagation() = default;

std::string DelayStatusMessage(int status, const char* valueExpr, const char* name) {
    switch (status) {
        case kDelayNotEvaluable: return StringPrintf("Error Evaluating Expression\n%s", valueExpr ? valueExpr : "");
        case kDelayMaxBelowMin: return "Max value must be greater than Min value";
        case kDelayStateBeforeTooShort: return "Edge Limitation:\nResulting state too small";
        case kDelayStateAfterTooShort: return "Edge Limitation:\nResulting state too big";
        case kDelayUncertaintyRoom: return "Edge limitation:\nResulting state too small to define Uncertainty";
        case kDelayLocked: return "Some Locked Waveforms does not allow this operation";
        case kDelayOnClock: return "Some Clock does not allow this operation";
        case kDelayCannotHold: return StringPrintf(kOffendingDelayFormat, name ? name : "");
        case kDelayNoRow: return StringPrintf(kDelayNoRowFormat, name ? name : "");
        default: return std::string();
    }
}

// Keeps one network for a whole top-level propagation: every nested call reuses it.
class DelayPropagation::DelayNetworkScope {
public:
    // The network of the last propagation serves again while the lists still match it.
    explicit DelayNetworkScope(DelayPropagation& delays) : m_delays(delays) {
        if (delays.m_delayNetwork) return;
        m_top = true;
        CTimingDoc& doc = delays.m_doc;
        // Under a ParameterUseScope the lists do not change: a network found to serve serves the
        // scope's later propagations as it is.
        if (!(doc.m_networkTrusted && doc.Parameters().InUseScope() && delays.m_networkCache)) {
            static const std::vector<MovedObject> kNone;
            const EditChanges& changes = ChangesOf(doc);
            if (!delays.m_networkCache ||
                !delays.m_networkCache->Refresh(doc.m_waveforms, doc.m_relationships, changes.Generation(),
                                                changes.Local() ? changes.MovedObjects() : kNone)) {
                delays.m_networkCache.reset(new DelayNetwork(doc.m_waveforms, doc.m_relationships, changes.Generation()));
                // A new network knows no marks: the first clear walks the list.
                delays.m_networkCache->clearedAll = false;
            }
            doc.m_networkTrusted = doc.Parameters().InUseScope();
        }
        delays.m_networkCache->ForgetValues();
        delays.m_delayNetwork = delays.m_networkCache.get();
    }
    ~DelayNetworkScope() {
        if (!m_top) return;
        m_delays.m_delayNetwork->ClearMarks();
        m_delays.m_delayNetwork = nullptr;
        m_delays.m_edges.Clear();
    }
    DelayNetworkScope(const DelayNetworkScope&) = delete;
    DelayNetworkScope& operator=(const DelayNetworkScope&) = delete;

private:
    DelayPropagation& m_delays;
    bool m_top = false;
};

DelayPropagation::DelayIndexHold::DelayIndexHold(DelayPropagation& delays)
    : m_scope(std::make_unique<DelayNetworkScope>(delays)) {}

DelayPropagation::DelayIndexHold::~DelayIndexHold() = default;

// What a settle propagates, network by network: the delays with a value that share transitions,
// which one propagation goes over whole from the first of them in the list (a delay without a
// value moves nothing and goes on to none). Each round propagates the networks marked that have a
// delay on a row written so far, in the list order of their first delays, as a propagation of
// every delay on those rows would take them: the networks not marked would write nothing. A
// network is marked when what it reads changes: the time or band of one of its transitions, or
// the room beside one (the transitions next to it on its row).
class DelayPropagation::SettleWork {
public:
    SettleWork(DelayPropagation& delays, ListHeader** changed)
        : m_delays(delays), m_net(*delays.m_delayNetwork), m_changed(changed) {}
    SettleWork(const SettleWork&) = delete;
    SettleWork& operator=(const SettleWork&) = delete;

    // Rows of the rounds from now on, from rows[from].
    void AddRows(const std::vector<Waveform*>& rows, std::size_t from = 0) {
        for (std::size_t i = from; i < rows.size(); ++i) m_names.insert(FoldedName(rows[i]->name));
    }
    // Every network with a delay on the row.
    void MarkRow(const Waveform* w) {
        m_net.EachOnRow(w->name, [&](int p) {
            const Relationship* r = m_net.ItemAt(p);
            if (Valued(r) && (NamesEqual(r->startRow, w->name) || NamesEqual(r->endRow, w->name)))
                Mark(NetworkOf(p));
        });
    }
    // The time or band of transition t of w changed: the networks at it, and those whose room
    // it bounds.
    void Wrote(const Waveform* w, std::int32_t t) {
        for (const std::int32_t u : {t - 2, t, t + 2})
            m_net.EachAt(w->name, u, [&](int p) {
                const Relationship* r = m_net.ItemAt(p);
                if (Valued(r) && ((r->startEdge == u && NamesEqual(r->startRow, w->name)) ||
                                  (r->endEdge == u && NamesEqual(r->endRow, w->name))))
                    Mark(NetworkOf(p));
            });
    }
    // A row the step wrote before the settle, against its copy from before: its transitions
    // whose time, band or lock differ (the whole row when records came or went).
    void Compare(const Waveform* before, const Waveform* now);
    // Propagates the networks of this round.
    void Round();
    // Of the delays propagated, the first of the list that does not hold, unless its last
    // propagation left it as it was (its edges could not take the move).
    Relationship* FirstUnsettled();
    // The delays the last propagation of each network left as they were.
    std::vector<Relationship*> Skipped() const;

private:
    struct Network {
        int first = 0;              // list position of its first delay
        std::vector<int> members;   // list positions
        bool tied = false;          // a delay on a row of the rounds (the rows only grow)
        bool marked = false;
        bool propagated = false;
        std::vector<Relationship*> skipped;  // by its last propagation
    };
    static bool Valued(const Relationship* r) { return r->relKind == kRelDelay && HasValue(r); }
    int NetworkOf(int p);
    bool Tied(Network& n);
    void Mark(int id);

    DelayPropagation& m_delays;
    DelayNetwork& m_net;
    ListHeader** m_changed;
    std::unordered_set<std::string> m_names;  // of the rows of the rounds, folded
    std::unordered_map<int, int> m_networkAt;  // list position: network
    std::vector<Network> m_networks;
    std::vector<int> m_waiting;  // marked, for a later round
    // This round's networks still to run: (first position, network), the first of the list on top.
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> m_round;
    bool m_running = false;
    int m_current = -1;  // the first position of the network propagating
};

Waveform* DelayPropagation::FindDelayRow(const char* name) const {
    if (m_delayNetwork) return m_delayNetwork->Row(name);
    SListNode* n = FindWaveformByName(name, m_doc.m_waveforms);
    return n ? static_cast<Waveform*>(n->item) : nullptr;
}

void DelayPropagation::ClearVisitedMarks() {
    DelayNetwork* net = m_delayNetwork;
    if (net && net->clearedAll) {
        net->ClearMarks();
        return;
    }
    if (const std::vector<Relationship*>* all = m_doc.Parameters().ScopedRelationships()) {
        // From the array, the marks a few places ahead asked early.
        constexpr size_t kAhead = 8;
        const size_t n = all->size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(&(*all)[i + kAhead]->visited, 1);
            Relationship* r = (*all)[i];
            if (r->visited) r->visited = 0;
        }
    } else {
        for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) r->visited = 0;
    }
    if (!net) return;
    net->clearedAll = true;
    net->ClearPositionMarks();
}

int DelayPropagation::DelayValue(const Relationship* r, int position, double* minimum, double* maximum) {
    // Parameters and values do not change while one propagation runs: evaluate each delay once.
    if (m_delayNetwork && position < 0) position = m_delayNetwork->PositionOf(r);
    if (!m_delayNetwork || position < 0) return m_doc.Parameters().EvaluateParameterValue(r->valueExpr, minimum, maximum);
    const DelayNetwork::Value* known = m_delayNetwork->KnownValue(position, r->valueExpr);
    DelayNetwork::Value v;
    if (!known) {
        v.text = r->valueExpr;
        v.status = m_doc.Parameters().EvaluateParameterValue(r->valueExpr, &v.minimum, &v.maximum);
        m_delayNetwork->KeepValue(position, v);
        known = &v;
    }
    *minimum = known->minimum;
    *maximum = known->maximum;
    return known->status;
}

void DelayPropagation::MarkVisited(Relationship* r, int position) {
    if (!m_delayNetwork) {
        r->visited = 1;
        return;
    }
    m_delayNetwork->Mark(r, position >= 0 ? position : m_delayNetwork->PositionOf(r));
}

DelayPropagation::DelaySeries::DelaySeries(DelayPropagation& delays) : m_delays(delays) {
    if (delays.m_series) return;
    m_outer = true;
    delays.m_series = this;
}

DelayPropagation::DelaySeries::~DelaySeries() {
    if (m_outer) m_delays.m_series = nullptr;
}

bool DelayPropagation::HeldInSeries(const Relationship* r, int apply, int side, const Waveform* override) {
    DelaySeries* series = m_series;
    if (!series) return false;
    series->m_reached.clear();
    if (!series->m_started) {
        series->m_started = true;
        series->m_apply = apply;
        series->m_override = override;
    }
    series->m_noting = side == 1 && apply == series->m_apply && override == series->m_override;
    return series->m_noting && series->m_held.count(r) != 0;
}

void DelayPropagation::ReachedInSeries(const Relationship* r, int side) {
    if (m_series && m_series->m_noting && side == 1) m_series->m_reached.push_back(r);
}

void DelayPropagation::HeldAllReached() {
    if (!m_series || !m_series->m_noting) return;
    m_series->m_held.insert(m_series->m_reached.begin(), m_series->m_reached.end());
    m_series->m_reached.clear();
}

double DelayPropagation::Uncertainty(const Waveform* w, std::int32_t record, bool late) {
    SListNode* node = EdgeNode(w, record);
    const SListNode* twoOn = node ? nullptr : EdgeNode(w, record + 2);
    return late ? GetEdgeMaxUncertaintyAt(w, node, twoOn) : GetEdgeMinUncertaintyAt(w, node, twoOn);
}

double DelayPropagation::MinDuration(const Waveform* w, std::int32_t record) {
    return Uncertainty(w, record - 2, true) + Uncertainty(w, record, false);
}

double DelayPropagation::DragLimit(const Waveform* w, std::int32_t record) {
    return GetEdgeDragLimitAt(w, EdgeNode(w, record));
}

// ---- propagation ----

double DelayPropagation::PropagateDelay(Relationship* r, int apply, int side, Waveform* override, ListHeader** changed,
                                  Relationship** offending) {
    DelayNetworkScope scope(*this);
    return Propagate(r, r ? m_delayNetwork->PositionOf(r) : -1, apply, side, override, changed, offending);
}

double DelayPropagation::Propagate(Relationship* r, int position, int apply, int side, Waveform* override,
                                   ListHeader** changed, Relationship** offending) {
    if (offending) *offending = r;
    if (!r || r->relKind != kRelDelay || r->visited) return 0.0;
    Waveform* ws = FindDelayRow(r->startRow);
    Waveform* we = FindDelayRow(r->endRow);
    // The override stands for whichever end names it (it may be a changed copy not in the list).
    if (override) {
        if (NamesEqual(r->startRow, override->name)) ws = override;
        if (NamesEqual(r->endRow, override->name)) we = override;
    }
    if (!HasValue(r)) {
        MarkVisited(r, position);
        ReachedInSeries(r, side);
        return 0.0;
    }
    const double u = m_doc.ValueUnitFactor();
    double mn = 0.0, mx = 0.0;
    int status = DelayValue(r, position, &mn, &mx);
    bool usable = status != kEvalError && std::isfinite(mn) && (status != kEvalCouple || std::isfinite(mx));
    if (!usable && !apply) return kDelayNotEvaluable;
    if (!ws || !we) {
        if (!apply) return kDelayNoRow;
        usable = false;
    }
    if (usable) {
        double range = 0.0;
        if (status == kEvalCouple) {
            if (!apply && mx * u < mn * u) return kDelayMaxBelowMin;
            range = mx * u - mn * u;
        }
        const DelayMove move = MoveFor(r, side, ws, we, mn * u, range);
        if (!apply) {
            if (const int refused = CheckMove(move)) return refused;
        } else {
            ApplyMove(move, changed);
        }
    } else {
        NoteSkippedDelay(r);
    }
    MarkVisited(r, position);
    ReachedInSeries(r, side);
    return PropagateToNeighbours(r, apply, override, changed, offending);
}

DelayPropagation::DelayMove DelayPropagation::MoveFor(Relationship* r, int side, Waveform* ws, Waveform* we,
                                                      double delay, double range) {
    DelayMove m;
    m.r = r;
    m.ws = ws;
    m.range = range;
    m.widen = side == 1 && range > kRangeTolerance;
    if (side == 1) {
        m.t = r->endEdge;
        m.w = we;
        m.s = EdgeTime(ws, r->startEdge) + delay - EdgeTime(we, m.t);
    } else {
        m.t = r->startEdge;
        m.w = ws;
        m.s = (EdgeTime(we, r->endEdge) - delay) - EdgeTime(ws, m.t);
    }
    m.b = m.t == -1 ? nullptr : EdgeOf(EdgeNode(m.w, NeighbourIndex(m.t, -1)));
    m.f = EdgeOf(EdgeNode(m.w, NeighbourIndex(m.t, 1)));
    m.moves = std::fabs(m.s) > kMoveTolerance;
    return m;
}

void DelayPropagation::WidenedBand(const DelayMove& m, double* newMin, double* newMax) {
    *newMax = m.range + Uncertainty(m.ws, m.r->startEdge - 1, true);
    *newMin = Uncertainty(m.ws, m.r->startEdge - 1, false);
}

bool DelayPropagation::ChangesBand(const DelayMove& m) {
    if (!m.widen) return false;
    if (!m.f) return true;  // the band needs a record after the transition
    double newMin = 0.0, newMax = 0.0;
    WidenedBand(m, &newMin, &newMax);
    return m.f->maxUncertainty != newMax || m.f->minUncertainty != newMin;
}

int DelayPropagation::CheckMove(const DelayMove& m) {
    const double u = m_doc.ValueUnitFactor();
    Waveform* w = m.w;
    const Edge* b = m.b;
    const Edge* f = m.f;
    const double s = m.s;
    // What stands in the way, for the message of a refused clock change.
    auto refuse = [&](int code, DelayObstacle::Kind kind, double needed = 0.0) {
        const double at = EdgeTime(w, m.t);
        const bool next = kind == DelayObstacle::kNext;
        m_obstacle = {kind, m.r, w->name, !next && (!b || b == EdgeOf(SFirst(w->edges))),
                      at + s, next ? at + f->duration : b ? at - b->duration : at,
                      next ? f->duration - s : b ? b->duration + s : 0.0, needed, code};
        return code;
    };
    // A delay that holds already, with the band it gives already, changes nothing: whether its
    // states could take a move does not arise (a rename, say).
    if (!m.moves && !ChangesBand(m)) return 0;
    if (m.moves) {
        if (w->locked || (f && f->locked)) return refuse(kDelayLocked, DelayObstacle::kLocked);
        if (w->kind == kKindClock) return refuse(kDelayOnClock, DelayObstacle::kClock);
        // Nothing before the transition can absorb the move (the initial transition).
        if (!b) return refuse(kDelayCannotHold, DelayObstacle::kPrevious);
    }
    if (b) {
        if (s + b->duration < u) return refuse(kDelayStateBeforeTooShort, DelayObstacle::kPrevious, u);
        const double band = Uncertainty(w, m.t - 3, true) + u + Uncertainty(w, m.t - 1, false);
        if (band > s + b->duration) return refuse(kDelayUncertaintyRoom, DelayObstacle::kPrevious, band);
    }
    if (f) {
        if (f->duration - s < u) return refuse(kDelayStateAfterTooShort, DelayObstacle::kNext, u);
        double x = m.widen ? m.range + Uncertainty(m.ws, m.r->startEdge - 1, true) : Uncertainty(w, m.t - 1, true);
        const double band = Uncertainty(w, m.t + 1, false) + u + x;
        if (band > f->duration - s) return refuse(kDelayUncertaintyRoom, DelayObstacle::kNext, band);
    }
    return 0;
}

void DelayPropagation::ApplyMove(const DelayMove& m, ListHeader** changed) {
    Waveform* w = m.w;
    Edge* b = m.b;
    Edge* f = m.f;
    const std::int32_t t = m.t;
    const double s = m.s;
    // Apply mode keeps what check mode guards: locked and clock edges stay, no duration goes
    // below zero, and the initial transition never moves. A bit row shows its bus's records: one
    // of its states closed up would merge its two transitions into one of the bus, whose record
    // between them would be lost, and the value it was given with it.
    const double shortest = m.moves && w->bitRow ? kBusEdgeMerge : 0.0;
    bool refused = (m.moves && (w->locked || (f && f->locked) || w->kind == kKindClock || !b)) ||
                   (b && b->duration + s < 0.0) || (f && f->duration - s < 0.0) ||
                   (shortest > 0.0 && ((b && b->duration + s <= shortest) || (f && f->duration - s <= shortest)));
    if (refused) {
        NoteSkippedDelay(m.r);
        return;
    }
    double newMin = 0.0, newMax = 0.0;
    if (m.widen) WidenedBand(m, &newMin, &newMax);
    // The band of a row's last transition needs a record after it, the state the row keeps there,
    // up to the diagram's end (none when the transition lands past it; a check's trial judges
    // times only, and a clock change keeps only the times of records its undo puts back, so the
    // delay's own step adds the record).
    const bool last = m.widen && !f && !m_trial && (!m_keep || m_keep->TakesWholeRows());
    const double untilEnd = last ? m_doc.m_diagramSettings.endOfDiagram - EdgeTime(w, t) : 0.0;
    // A live edit keeps record times only: a record it would add leaves the edit unsettled.
    if (last && m_live && untilEnd - s > 0.0 && !m_liveNeedsRecord) m_liveNeedsRecord = m.r;
    const bool addAfter = last && !m_live && untilEnd - s > 0.0;
    // A delay that already holds writes nothing: the row keeps its stamp, and what was laid out
    // or indexed for it still serves.
    const bool same = !addAfter && (!b || b->duration + s == b->duration) &&
                      (!f || f->duration - s == f->duration) &&
                      !(m.widen && f && (f->maxUncertainty != newMax || f->minUncertainty != newMin));
    if (same) return;
    const std::uint64_t seen = w->edgeStamp;
    SaveBeforeChange(w, b, f, changed, addAfter);
    CommitOf(m_doc).Modify(w);
    if (addAfter) {
        f = AppendStateAfterLastEdge(w, untilEnd);
        if (w->kind == kKindBus && !w->bitRow) m_doc.Labels().SetEdgeValueExpression(w, f, nullptr);
    }
    if (b) b->duration += s;
    if (f) f->duration -= s;
    if (m.widen && f) {
        f->maxUncertainty = newMax;
        f->minUncertainty = newMin;
    }
    m_edges.Moved(w, t, seen);
    if (m_trial) m_trialMoves.push_back({w, t});
    if (m_settle) m_settle->Wrote(w, t);
}

double DelayPropagation::PropagateToNeighbours(Relationship* r, int apply, Waveform* override, ListHeader** changed,
                                               Relationship** offending) {
    DelayNetwork& net = *m_delayNetwork;
    double result = 0.0;
    net.EachNeighbour(r, [&](int p) {
        // The marks by position first: most neighbours are marked already, and their records
        // need not be read.
        if (net.Marked(p)) return true;
        Relationship* q = net.ItemAt(p);
        if (q->visited) return true;
        int qSide;
        if ((NamesEqual(q->startRow, r->endRow) && q->startEdge == r->endEdge) ||
            (NamesEqual(q->startRow, r->startRow) && q->startEdge == r->startEdge))
            qSide = 1;
        else if ((NamesEqual(q->endRow, r->startRow) && q->endEdge == r->startEdge) ||
                 (NamesEqual(q->endRow, r->endRow) && q->endEdge == r->endEdge))
            qSide = 0;
        else
            return true;
        // The override stands for its row in every delay reached, not only the first: a changed
        // clock copy must be met by each delay that shares one of its transitions.
        const double st = Propagate(q, p, apply, qSide, override, changed, offending);
        if (RoundHalfAway(st) >= 0) return true;
        result = st;
        return false;
    });
    return result;
}

void DelayPropagation::NoteSkippedDelay(Relationship* r) {
    if (m_trial) return;  // a check's trial run reports through its result
    m_skippedDelays.push_back(r);
    Trace("delay '%s' not applied: it cannot hold", r->name);
}

// A row's start and edge durations as they were before a propagation moved its edges.
struct RowTimesBefore {
    const Waveform* waveform;
    double start;
    std::vector<double> durations;
};

void DelayPropagation::SaveBeforeChange(Waveform* w, Edge* before, Edge* after, ListHeader** changed,
                                        bool addsRecord) {
    if (m_reportSave) {
        for (const RowTimesBefore& s : *m_reportSave)
            if (NamesEqual(s.waveform->name, w->name)) return;
        RowTimesBefore saved{w, GetWaveformStartTime(w), {}};
        saved.durations.reserve(static_cast<std::size_t>(ListCount(w->edges)));
        for (const Edge* e : SItems<Edge>(w->edges)) saved.durations.push_back(e->duration);
        m_reportSave->push_back(std::move(saved));
        return;
    }
    if (m_trial || m_live) {
        // Only the two edges around the transition change: the commit keeps them alone, not the row.
        for (Edge* e : {before, after})
            if (e) (m_trial ? m_trial : m_live)->Modify(w, e);
        return;
    }
    if (m_keep) {
        if (addsRecord) m_keep->KeepWhole(w);
        m_keep->Keep(w, before);
        m_keep->Keep(w, after);
        return;
    }
    if (changed) AddUniqueWaveformCopy(changed, w);
}

void DelayPropagation::KeepBeforeWrite(Waveform* w, Edge* e, ListHeader** changed, KeptEdgeTimes* kept) {
    if (kept)
        kept->Keep(w, e);
    else if (changed)
        AddUniqueWaveformCopy(changed, w);
}

std::vector<Relationship*> DelayPropagation::DelaysEndingAt(const char* row, std::int32_t transition) {
    DelayNetworkScope scope(*this);
    std::vector<Relationship*> found = m_delayNetwork->At(row, transition);
    std::erase_if(found, [&](const Relationship* r) {
        return r->relKind != kRelDelay || r->endEdge != transition || !NamesEqual(r->endRow, row);
    });
    return found;
}

std::vector<Relationship*> DelayPropagation::RelationshipsOnRows(const std::vector<const char*>& rows) {
    DelayNetworkScope scope(*this);
    std::vector<int> places;
    for (const char* row : rows) m_delayNetwork->EachOnRow(row, [&](int p) { places.push_back(p); });
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    auto onRows = [&rows](const char* name) {
        return std::any_of(rows.begin(), rows.end(), [name](const char* row) { return NamesEqual(row, name); });
    };
    std::vector<Relationship*> found;
    for (int p : places)
        if (Relationship* r = m_delayNetwork->ItemAt(p); onRows(r->startRow) || onRows(r->endRow)) found.push_back(r);
    return found;
}

double DelayPropagation::PropagateDelayKeeping(Relationship* r, KeptEdgeTimes& kept, Relationship** offending) {
    KeptEdgeTimes* const outer = m_keep;
    struct KeepScope {
        KeptEdgeTimes*& slot;
        KeptEdgeTimes* was;
        ~KeepScope() { slot = was; }
    } scopeOfKeep{m_keep, outer};
    m_keep = &kept;
    return PropagateDelayFresh(r, 1, 1, nullptr, nullptr, offending);
}

bool DelayPropagation::DelayHolds(Relationship* r, int position, Waveform* override) {
    Waveform* ws = FindDelayRow(r->startRow);
    Waveform* we = FindDelayRow(r->endRow);
    if (override) {
        if (NamesEqual(r->startRow, override->name)) ws = override;
        if (NamesEqual(r->endRow, override->name)) we = override;
    }
    double mn = 0.0, mx = 0.0;
    int status = DelayValue(r, position, &mn, &mx);
    if (status == kEvalError || !std::isfinite(mn) || !ws || !we) return false;
    double s = EdgeTime(ws, r->startEdge) + mn * m_doc.ValueUnitFactor() - EdgeTime(we, r->endEdge);
    return std::fabs(s) <= kMoveTolerance;
}

Relationship* DelayPropagation::FirstBrokenVisitedDelay(Waveform* override) {
    auto broken = [&](Relationship* r, int position) {
        return r->visited && r->relKind == kRelDelay && HasValue(r) && !DelayHolds(r, position, override);
    };
    if (!m_delayNetwork || !m_delayNetwork->clearedAll) {
        for (Relationship* r : SItems<Relationship>(m_doc.m_relationships))
            if (broken(r, -1)) return r;
        return nullptr;
    }
    // Only what this propagation marked can be visited; the first of the list among them.
    std::vector<Relationship*> found;
    const std::vector<Relationship*>& marked = m_delayNetwork->marked;
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (broken(marked[i], m_delayNetwork->markedAt[i])) found.push_back(marked[i]);
    if (found.size() <= 1) return found.empty() ? nullptr : found[0];
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships))
        if (std::find(found.begin(), found.end(), r) != found.end()) return r;
    return found[0];
}

double DelayPropagation::PropagateDelayFresh(Relationship* r, int apply, int side, Waveform* override, ListHeader** changed,
                                       Relationship** offending) {
    DelayNetworkScope scope(*this);
    Relationship* ignored = nullptr;
    if (!offending) offending = &ignored;
    *offending = nullptr;
    if (HeldInSeries(r, apply, side, override)) return 0.0;
    if (apply) m_skippedDelays.clear();
    ClearVisitedMarks();
    if (!apply) m_obstacle = {};
    double st = PropagateDelay(r, apply, side, override, changed, offending);
    if (RoundHalfAway(st) < 0) {
        if (m_obstacle.delay != *offending) m_obstacle = StatusObstacle(*offending, static_cast<int>(RoundHalfAway(st)));
        return st;
    }
    Relationship* broken = nullptr;
    if (apply) {
        broken = FirstBrokenVisitedDelay(override);
    } else {
        // A check moves nothing, so a cycle of delays that cannot all hold passes it: apply the
        // delays on trial in a commit of their own, see whether every one holds, and revert it
        // (it keeps each edge as the trial first found it).
        Commit trial(m_doc);
        trial.Open();
        struct TrialScope {
            Commit*& slot;
            ~TrialScope() { slot = nullptr; }
        } scopeOfTrial{m_trial};
        m_trial = &trial;
        ClearVisitedMarks();
        Relationship* trialOffending = nullptr;
        PropagateDelay(r, 1, side, override, nullptr, &trialOffending);
        broken = FirstBrokenVisitedDelay(override);
        RevertTrial(trial);
    }
    if (broken) {
        *offending = broken;
        m_obstacle = StatusObstacle(broken, kDelayCannotHold);
        return kDelayCannotHold;
    }
    HeldAllReached();
    return st;
}

// Puts back what a check's trial moved, and the times of the rows it moved as they were.
void DelayPropagation::RevertTrial(Commit& trial) {
    std::vector<std::pair<Waveform*, std::int32_t>> moves;
    moves.swap(m_trialMoves);
    std::unordered_map<const Waveform*, std::uint64_t> stamps;
    for (const auto& move : moves) stamps.emplace(move.first, move.first->edgeStamp);
    trial.Revert();
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        std::uint64_t& stamp = stamps[move->first];
        m_edges.Moved(move->first, move->second, stamp);
        stamp = move->first->edgeStamp;
    }
}

Relationship* DelayPropagation::NextUnpropagatedDelay() {
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships))
        if (r->relKind == kRelDelay && !r->visited) return r;
    return nullptr;
}

namespace {
// One line per edge whose time differs between a row's times from before a delay and the row now.
void ReportMovedEdges(const Relationship* r, const std::vector<RowTimesBefore>& before, const ListHeader* waveforms,
                      std::int32_t unit, MessageList** moves) {
    for (const RowTimesBefore& old : before) {
        SListNode* n = FindWaveformByName(old.waveform->name, waveforms);
        if (!n) continue;
        const Waveform* now = static_cast<const Waveform*>(n->item);
        double t0 = old.start, t1 = GetWaveformStartTime(now);
        SListNode* b = SFirst(now->edges);
        for (std::size_t i = 0; i < old.durations.size() && b; ++i, b = b->next) {
            if (std::fabs(t0 - t1) > kMoveTolerance) {
                const std::vector<std::string> times = ReadableTimes({t0, t1}, unit);
                AddMessageText(moves, StringPrintf("WARNING: Delay '%s' moved an edge of '%s' from %s to %s", r->name,
                                                   now->name, times[0].c_str(), times[1].c_str())
                                          .c_str());
            }
            t0 += old.durations[i];
            t1 += EdgeOf(b)->duration;
        }
    }
}
}  // namespace

int DelayPropagation::SettleWork::NetworkOf(int p) {
    if (auto it = m_networkAt.find(p); it != m_networkAt.end()) return it->second;
    const int id = static_cast<int>(m_networks.size());
    Network n;
    n.members.push_back(p);
    m_networkAt.emplace(p, id);
    auto at = [](const char* row, std::int32_t t, const char* row2, std::int32_t t2) {
        return t == t2 && NamesEqual(row, row2);
    };
    for (std::size_t i = 0; i < n.members.size(); ++i) {
        const Relationship* r = m_net.ItemAt(n.members[i]);
        m_net.EachNeighbour(r, [&](int q) {
            const Relationship* o = m_net.ItemAt(q);
            const bool shares = at(o->startRow, o->startEdge, r->startRow, r->startEdge) ||
                                at(o->startRow, o->startEdge, r->endRow, r->endEdge) ||
                                at(o->endRow, o->endEdge, r->startRow, r->startEdge) ||
                                at(o->endRow, o->endEdge, r->endRow, r->endEdge);
            if (shares && Valued(o) && m_networkAt.emplace(q, id).second) n.members.push_back(q);
            return true;
        });
    }
    n.first = *std::min_element(n.members.begin(), n.members.end());
    m_networks.push_back(std::move(n));
    return id;
}

bool DelayPropagation::SettleWork::Tied(Network& n) {
    if (n.tied) return true;
    for (int p : n.members) {
        const Relationship* r = m_net.ItemAt(p);
        if (m_names.count(FoldedName(r->startRow)) || m_names.count(FoldedName(r->endRow))) return n.tied = true;
    }
    return false;
}

void DelayPropagation::SettleWork::Mark(int id) {
    Network& n = m_networks[static_cast<std::size_t>(id)];
    if (n.marked) return;
    n.marked = true;
    // A network this round has passed (the one running among them) runs in the next round.
    if (m_running && n.first > m_current && Tied(n))
        m_round.push({n.first, id});
    else
        m_waiting.push_back(id);
}

void DelayPropagation::SettleWork::Compare(const Waveform* before, const Waveform* now) {
    double t0 = GetWaveformStartTime(before), t1 = GetWaveformStartTime(now);
    if (t0 != t1 || ListCount(before->edges) != ListCount(now->edges)) {
        MarkRow(now);
        return;
    }
    std::int32_t record = 0;
    for (const SListNode *a = SFirst(before->edges), *b = SFirst(now->edges); a && b;
         a = a->next, b = b->next, record += 2) {
        const Edge* x = EdgeOf(a);
        const Edge* y = EdgeOf(b);
        // A record holds the band of the transition that opens it.
        if (x->minUncertainty != y->minUncertainty || x->maxUncertainty != y->maxUncertainty || x->locked != y->locked)
            Wrote(now, record - 1);
        t0 += x->duration;
        t1 += y->duration;
        if (t0 != t1) Wrote(now, record + 1);
    }
}

void DelayPropagation::SettleWork::Round() {
    m_delays.ClearVisitedMarks();
    std::vector<int> later;
    for (int id : m_waiting) {
        Network& n = m_networks[static_cast<std::size_t>(id)];
        if (Tied(n))
            m_round.push({n.first, id});
        else
            later.push_back(id);
    }
    m_waiting.swap(later);
    m_running = true;
    Relationship* offending = nullptr;
    while (!m_round.empty()) {
        const auto [first, id] = m_round.top();
        m_round.pop();
        m_current = first;
        m_networks[static_cast<std::size_t>(id)].marked = false;
        // From its first delay's end, as PropagateAllDelays takes it.
        Relationship* r = m_net.ItemAt(first);
        m_delays.m_skippedDelays.clear();
        m_delays.Propagate(r, first, 1, 1, nullptr, m_changed, &offending);
        if (!r->visited) m_delays.MarkVisited(r, first);
        Network& n = m_networks[static_cast<std::size_t>(id)];
        n.skipped = m_delays.m_skippedDelays;
        n.propagated = true;
    }
    m_running = false;
    m_current = -1;
}

Relationship* DelayPropagation::SettleWork::FirstUnsettled() {
    int found = -1;
    for (const Network& n : m_networks) {
        if (!n.propagated) continue;
        for (int p : n.members) {
            if (found >= 0 && p >= found) continue;
            Relationship* r = m_net.ItemAt(p);
            if (m_delays.DelayHolds(r, p, nullptr)) continue;
            if (std::find(n.skipped.begin(), n.skipped.end(), r) == n.skipped.end()) found = p;
        }
    }
    return found < 0 ? nullptr : m_net.ItemAt(found);
}

std::vector<Relationship*> DelayPropagation::SettleWork::Skipped() const {
    std::vector<Relationship*> all;
    for (const Network& n : m_networks)
        if (n.propagated) all.insert(all.end(), n.skipped.begin(), n.skipped.end());
    return all;
}

void DelayPropagation::Settle(SettleWork& work, std::vector<Waveform*> rows, const std::vector<Waveform*>& whole,
                              const std::function<void(std::vector<Waveform*>&)>& written) {
    struct SettleScope {
        SettleWork*& slot;
        ~SettleScope() { slot = nullptr; }
    } scopeOfSettle{m_settle};
    m_settle = &work;
    work.AddRows(rows);
    for (const Waveform* w : whole) work.MarkRow(w);
    // A row the delays move gives room, or takes it, to the delays on it: until none is new.
    for (;;) {
        work.Round();
        const std::size_t known = rows.size();
        written(rows);
        if (rows.size() == known) break;
        work.AddRows(rows, known);
    }
    m_skippedDelays = work.Skipped();
}

void DelayPropagation::SettleDelaysOnRows(std::vector<Waveform*> rows, ListHeader** changed) {
    DelayNetworkScope scope(*this);
    SettleWork work(*this, changed);
    // Rows another part of the step moved already, kept as they were before: what moved there.
    for (const Waveform* copy : SItems<Waveform>(changed ? *changed : nullptr))
        if (Waveform* w = FindDelayRow(copy->name); w && std::find(rows.begin(), rows.end(), w) == rows.end())
            work.Compare(copy, w);
    const std::vector<Waveform*> whole = rows;
    Settle(work, std::move(rows), whole, [&](std::vector<Waveform*>& rows) {
        for (const Waveform* copy : SItems<Waveform>(changed ? *changed : nullptr))
            if (Waveform* w = FindDelayRow(copy->name); w && std::find(rows.begin(), rows.end(), w) == rows.end())
                rows.push_back(w);
    });
}

void DelayPropagation::SettleDelaysAtTransitions(const std::vector<std::pair<Waveform*, std::int32_t>>& moved,
                                                 ListHeader** changed) {
    DelayNetworkScope scope(*this);
    SettleWork work(*this, changed);
    std::vector<Waveform*> rows;
    for (const auto& [w, t] : moved) {
        if (std::find(rows.begin(), rows.end(), w) == rows.end()) rows.push_back(w);
        work.Wrote(w, t);
    }
    // What the rest of the step moved, from the copies it kept (the edit's own rows come first).
    for (const Waveform* copy : SItems<Waveform>(changed ? *changed : nullptr))
        if (Waveform* w = FindDelayRow(copy->name)) work.Compare(copy, w);
    Settle(work, std::move(rows), {}, [&](std::vector<Waveform*>& rows) {
        for (const Waveform* copy : SItems<Waveform>(changed ? *changed : nullptr))
            if (Waveform* w = FindDelayRow(copy->name); w && std::find(rows.begin(), rows.end(), w) == rows.end())
                rows.push_back(w);
    });
}

void DelayPropagation::SettleDelaysAfterPropagation(ListHeader** changed, Waveform* also) {
    DelayNetworkScope scope(*this);
    SettleWork work(*this, changed);
    std::vector<Waveform*> rows;
    if (also) rows.push_back(also);
    for (const Waveform* copy : SItems<Waveform>(*changed))
        if (Waveform* w = FindDelayRow(copy->name); w && w != also) {
            rows.push_back(w);
            work.Compare(copy, w);
        }
    Settle(work, std::move(rows), also ? std::vector<Waveform*>{also} : std::vector<Waveform*>{},
           [&](std::vector<Waveform*>& rows) {
               for (const Waveform* copy : SItems<Waveform>(*changed))
                   if (Waveform* w = FindDelayRow(copy->name); w && std::find(rows.begin(), rows.end(), w) == rows.end())
                       rows.push_back(w);
           });
}

Relationship* DelayPropagation::SettleDelaysInto(Commit& live, Waveform* moved, std::int32_t transition,
                                                 bool stepAddsRecords) {
    DelayNetworkScope scope(*this);
    struct LiveScope {
        Commit*& slot;
        ~LiveScope() { slot = nullptr; }
    } scopeOfLive{m_live};
    m_live = &live;
    m_liveNeedsRecord = nullptr;
    if (moved) PropagateDelaysAtEdge(moved, transition, nullptr, nullptr);
    SettleWork work(*this, nullptr);
    Settle(work, live.ModifiedRows(), live.ModifiedRows(), [&](std::vector<Waveform*>& rows) {
        for (Waveform* w : live.ModifiedRows())
            if (std::find(rows.begin(), rows.end(), w) == rows.end()) rows.push_back(w);
    });
    if (m_liveNeedsRecord && !stepAddsRecords) return m_liveNeedsRecord;
    // A delay applied and still broken is one of a cycle that cannot hold: propagating again
    // would move it once more. One its edges could not take stays as it is, as it would again.
    return work.FirstUnsettled();
}

void DelayPropagation::PropagateAllDelays(MessageList** moves) {
    DelayNetworkScope scope(*this);
    ClearVisitedMarks();
    m_skippedDelays.clear();
    Relationship* offending = nullptr;
    // Nothing is put back afterwards, so no copies of the rows are kept; with moves, each delay
    // notes the times of the rows it moves, as they were before it.
    struct ReportScope {
        std::vector<RowTimesBefore>*& slot;
        ~ReportScope() { slot = nullptr; }
    } scopeOfReport{m_reportSave};
    // Marks are only ever set here, so the next unpropagated delay always lies after the last
    // one taken: go on from there rather than from the start of the list each time.
    for (SListNode* n = SFirst(m_doc.m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        if (r->relKind != kRelDelay || r->visited) continue;
        std::vector<RowTimesBefore> before;
        m_reportSave = moves ? &before : nullptr;
        PropagateDelay(r, 1, 1, nullptr, nullptr, &offending);
        m_reportSave = nullptr;
        if (!r->visited) MarkVisited(r, -1);
        if (!before.empty())
            ReportMovedEdges(r, before, m_doc.m_waveforms, m_doc.m_diagramSettings.shownUnit, moves);
    }
}

double DelayPropagation::PropagateDelaysAtEdge(Waveform* w, std::int32_t transition, ListHeader** changed,
                                         Relationship** offending) {
    DelayNetworkScope scope(*this);
    // The first delay of the list at the transition, found through the network: a constraint
    // there ties nothing, and the delays after it must still follow the move.
    for (Relationship* r : m_delayNetwork->At(w->name, transition)) {
        if (r->relKind != kRelDelay) continue;
        bool starts = NamesEqual(r->startRow, w->name) && r->startEdge == transition;
        bool ends = NamesEqual(r->endRow, w->name) && r->endEdge == transition;
        if (starts || ends) return PropagateDelayFresh(r, 1, starts ? 1 : 0, nullptr, changed, offending);
    }
    return 0.0;
}

int DelayPropagation::CheckDelayApplies(Relationship* r, int side, int show) {
    ListHeader* changed = nullptr;
    Relationship* offending = nullptr;
    double st = PropagateDelayFresh(r, 0, side, nullptr, &changed, &offending);
    if (changed) ListDestroy(changed, FreeWaveformItem);
    EvalErrorText.clear();
    int code = static_cast<int>(RoundHalfAway(st));
    if (code >= 0) return 1;
    const Relationship* named = offending ? offending : r;
    std::string text = DelayRefusalText(code, r->valueExpr, named->name, m_obstacle, m_doc.m_diagramSettings.shownUnit);
    if (show)
        ShowMessage(text, kDelayErrorCaption, kMsgOk | kMsgIconError);
    else
        EvalErrorText = text;
    return 0;
}

void DelayPropagation::AddUniqueWaveformCopy(ListHeader** list, const Waveform* w) {
    if (!list || !w) return;
    for (Waveform* c : SItems<Waveform>(*list))
        if (NamesEqual(c->name, w->name)) return;
    if (!*list) *list = ListCreate();
    if (!*list) return;
    if (Waveform* copy = CopyWaveform(w, 1))
        if (!ListAppend(*list, copy)) FreeWaveformItem(copy);
}

void DelayPropagation::RestoreWaveformEdges(ListHeader** list) {
    if (!list || !*list) return;
    for (Waveform* saved : SItems<Waveform>(*list)) {
        for (void* item : SItems<void>(m_doc.m_waveforms)) {
            if (!IsWaveformKind(KindOf(item))) continue;
            auto* w = static_cast<Waveform*>(item);
            if (!NamesEqual(w->name, saved->name)) continue;
            // Told before the write: a step's undo keeps the shown buses as the write found them.
            CommitOf(m_doc).Modify(w);
            if (w->edges) ListDestroy(w->edges, FreeEdge);
            w->edges = CopyEdgeList(saved->edges);
        }
    }
    ListDestroy(*list, FreeWaveformItem);
    *list = nullptr;
}

// ---- clocks ----

ClockDelayTable DelayPropagation::CollectClockDelayEdges(const Waveform* clock) {
    // Only the relationships on the clock's row, from the index, in list order.
    DelayNetworkScope scope(*this);
    ClockDelayTable table;
    const double u = m_doc.ValueUnitFactor();
    for (Relationship* r : m_delayNetwork->OnRow(clock->name)) {
        if (r->relKind != kRelDelay) continue;
        bool found = false;
        double t = 0.0;
        if (NamesEqual(r->startRow, clock->name)) {
            t = EdgeTime(clock, r->startEdge);
            found = true;
        }
        if (NamesEqual(r->endRow, clock->name)) {
            t = EdgeTime(clock, r->endEdge);
            found = true;
        }
        // Every delay on the clock counts, whatever the time of its edge.
        if (found) table.push_back({RoundToInt(t / u), r});
    }
    return table;
}

// The row and transition of r's end that lies off the clock, and the record before it; none
// when that end cannot move with the clock (on a clock, on no row, the initial transition).
DelayPropagation::OtherEnd DelayPropagation::FindOtherEnd(const Waveform* clock, const Relationship* r) {
    const bool startsOnClock = NamesEqual(r->startRow, clock->name);
    const char* row = startsOnClock ? r->endRow : r->startRow;
    const std::int32_t t = startsOnClock ? r->endEdge : r->startEdge;
    if (NamesEqual(row, clock->name)) return {};
    Waveform* w = FindDelayRow(row);
    if (!w || w->kind == kKindClock || t == -1) return {};
    SListNode* before = EdgeNode(w, NeighbourIndex(t, -1));
    if (!before) return {};
    return {w, t, before};
}

int DelayPropagation::OtherEndFits(const OtherEnd& end) {
    if (!end.before) return 0;
    Waveform* w = end.row;
    // A locked row or transition stays where the user put it: the clock cannot take it along.
    const Edge* f = EdgeOf(end.before->next);
    if (w->locked || (f && f->locked)) return 0;
    const double u = m_doc.ValueUnitFactor();
    const double lo = MinDuration(w, end.transition - 1) + 2 * u;
    const double hi = DragLimit(w, end.transition - 1) - 2 * u;
    const double d = EdgeOf(end.before)->duration;
    return (lo <= d && d <= hi) ? 1 : 0;
}

// Why the end of a clock's delay off the clock cannot follow a move of shift display units
// (made already, unless that end is on a clock).
DelayObstacle DelayPropagation::OtherEndObstacle(const Waveform* clock, Relationship* r, std::int32_t shift) {
    const bool startsOnClock = NamesEqual(r->startRow, clock->name);
    const char* name = startsOnClock ? r->endRow : r->startRow;
    const std::int32_t t = startsOnClock ? r->endEdge : r->startEdge;
    const Waveform* w = NamesEqual(name, clock->name) ? clock : FindDelayRow(name);
    if (!w) return StatusObstacle(r, kDelayNoRow);
    const double u = m_doc.ValueUnitFactor();
    DelayObstacle o;
    o.delay = r;
    o.row = w->name;
    // Where the edge is now (moved by whole display units for the check), and where the
    // propagation puts it: the delay's value from the clock's edge as it is now, which is where
    // the message says the edge would go.
    const double at = EdgeTime(w, t);
    double mn = 0.0, mx = 0.0;
    const bool valued = HasValue(r) && DelayValue(r, -1, &mn, &mx) != kEvalError && std::isfinite(mn);
    o.time = !valued ? at + (w == clock || w->kind == kKindClock ? shift * u : 0.0)
             : startsOnClock ? EdgeTime(clock, r->startEdge) + mn * u
                             : EdgeTime(clock, r->endEdge) - mn * u;
    if (w == clock || w->kind == kKindClock) {
        o.kind = DelayObstacle::kClock;
        return o;
    }
    const OtherEnd end = FindOtherEnd(clock, r);
    const Edge* b = EdgeOf(end.before);
    const Edge* f = end.before ? EdgeOf(end.before->next) : nullptr;
    if (!b) {  // the initial transition
        o.kind = DelayObstacle::kPrevious;
        o.first = true;
        o.neighbour = GetWaveformStartTime(w);
        o.room = o.time - o.neighbour;
        return o;
    }
    if (w->locked || (f && f->locked)) {
        o.kind = DelayObstacle::kLocked;
        return o;
    }
    const double lo = MinDuration(w, t - 1) + 2 * u;
    if (b->duration < lo) {
        o.kind = DelayObstacle::kPrevious;
        o.first = end.before == SFirst(w->edges);
        o.neighbour = at - b->duration;
        o.room = o.time - o.neighbour;
        o.needed = lo;
        return o;
    }
    o.kind = DelayObstacle::kNext;
    const double after = f ? f->duration : 0.0;
    o.neighbour = at + after;
    o.room = o.neighbour - o.time;
    o.needed = b->duration + after - (DragLimit(w, t - 1) - 2 * u);
    return o;
}

int DelayPropagation::MoveDelayOtherEnd(const Waveform* clock, Relationship* r, std::int32_t shift, KeptEdgeTimes* kept) {
    return MoveOtherEnd(clock, r, shift, kept, nullptr);
}

int DelayPropagation::MoveOtherEnd(const Waveform* clock, Relationship* r, std::int32_t shift, KeptEdgeTimes* kept,
                                   EndMove* was) {
    DelayNetworkScope scope(*this);
    const OtherEnd end = FindOtherEnd(clock, r);
    if (!end.before) return 0;
    const double u = m_doc.ValueUnitFactor();
    Edge* b = EdgeOf(end.before);
    Edge* f = EdgeOf(end.before->next);
    if (kept) {
        kept->Keep(end.row, b);
        kept->Keep(end.row, f);
    }
    if (was) *was = {end.row, end.transition, b, f, b->duration, f ? f->duration : 0.0};
    const std::uint64_t seen = end.row->edgeStamp;
    CommitOf(m_doc).Modify(end.row);
    b->duration += shift * u;
    if (f) f->duration -= shift * u;
    m_edges.Moved(end.row, end.transition, seen);
    return shift == 0 || OtherEndFits(end);
}

void DelayPropagation::PutEndBack(const EndMove& was) {
    const std::uint64_t seen = was.row->edgeStamp;
    CommitOf(m_doc).Modify(was.row);
    was.before->duration = was.beforeDuration;
    if (was.after) was.after->duration = was.afterDuration;
    m_edges.Moved(was.row, was.transition, seen);
}

int DelayPropagation::CheckClockDelays(Waveform* clock, ClockDelayTable before, KeptEdgeTimes* kept,
                                 Relationship** offending, int apply) {
    DelayNetworkScope scope(*this);
    m_obstacle = {};
    ClockDelayTable now = CollectClockDelayEdges(clock);
    if (!apply) kept = nullptr;
    struct KeepScope {
        KeptEdgeTimes*& slot;
        ~KeepScope() { slot = nullptr; }
    } scopeOfKeep{m_keep};
    m_keep = kept;
    std::unordered_map<const Relationship*, std::int32_t> nowTime;
    for (const ClockDelayEdge& e : now) nowTime[e.delay] = e.time;
    // Pairs are matched by their delay, never by position.
    std::vector<std::pair<Relationship*, std::int32_t>> moved;  // delay, shift applied
    std::vector<EndMove> was;                                    // the ends moved, as they were
    for (const ClockDelayEdge& e : before) {
        auto it = nowTime.find(e.delay);
        if (it == nowTime.end() || it->second == e.time) continue;
        const std::int32_t shift = it->second - e.time;
        EndMove end;
        MoveOtherEnd(clock, e.delay, shift, kept, &end);
        if (end.row) was.push_back(end);
        moved.push_back({e.delay, shift});
    }
    // Judged once every end has moved: on a longer period a row's later edge has to move out of
    // the way before its earlier one fits, and on a shorter one the other way round.
    bool ok = true;
    for (const auto& [delay, shift] : moved) {
        if (OtherEndFits(FindOtherEnd(clock, delay))) continue;
        ok = false;
        if (offending) *offending = delay;
        m_obstacle = OtherEndObstacle(clock, delay, shift);
        break;
    }
    // Last moved first, each end's durations as they were: moved back by its shift, an end
    // could differ from them in the last bits, which a check must never leave behind.
    auto moveBack = [&]() {
        for (auto end = was.rbegin(); end != was.rend(); ++end) PutEndBack(*end);
    };
    if (!ok) {
        moveBack();
        return 0;
    }
    DelaySeries series(*this);
    for (const ClockDelayEdge& e : before) {
        double st = PropagateDelayFresh(e.delay, apply, 1, clock, nullptr, offending);
        if (RoundHalfAway(st) < 0) {
            ok = false;
            break;
        }
    }
    if (!apply || !ok) moveBack();
    return ok ? 1 : 0;
}

// ---- constraints ----

int DelayPropagation::CheckConstraintValue(Relationship* r, std::int32_t measured) {
    if (r->relKind != kRelConstraint && r->relKind != kRelSetup && r->relKind != kRelHold) return 1;
    if (!HasValue(r)) return 1;
    double mn = 0.0, mx = 0.0;
    int status = m_doc.Parameters().EvaluateParameterValue(r->valueExpr, &mn, &mx);
    if (status == kEvalError) return 0;
    long long m = measured;
    if (r->relKind == kRelHold) m = -m;
    double lo = RoundHalfAway(mn);
    double hi = RoundHalfAway(mx);
    int result = status == kEvalCouple ? (lo <= m && m <= hi) : (m == lo);
    if (DListNode* p = FindParameterByName(r->valueExpr, m_doc.m_parameters))
        static_cast<Parameter*>(p->item)->violated = result ? 0 : 1;
    return result;
}

int DelayPropagation::CheckConstraintMargin(Relationship* r) {
    if (r->relKind == kRelDelay || r->relKind == kRelMeasure) return 1;
    Waveform* ws = FindDelayRow(r->startRow);
    Waveform* we = FindDelayRow(r->endRow);
    if (!ws || !we) return 1;  // nothing to measure
    const double u = m_doc.ValueUnitFactor();
    double m = (m_doc.GetEdgeTimeBound(we, r->endEdge, 1) - m_doc.GetEdgeTimeBound(ws, r->startEdge, 1)) / u;
    if (CheckConstraintValue(r, RoundToInt(m))) return 1;
    EvalErrorText = StringPrintf("Not a qualified constraint '%s'", r->name);
    return 0;
}

int DelayPropagation::CheckClockCycleInsertion(Waveform* w, std::int32_t transition) {
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) {
        bool after = (NamesEqual(r->startRow, w->name) && r->startEdge > transition) ||
                     (NamesEqual(r->endRow, w->name) && r->endEdge > transition);
        if (!after) continue;
        if (r->relKind == kRelDelay && HasValue(r)) {
            ShowMessage(StringPrintf("Delay '%s' found in the Clock Cycle boundaries\nNot enough place to position this "
                                     "Clock Cycles, since Delay values are fixed by the user",
                                     r->name),
                        "Error found", kMsgOk | kMsgIconError);
            return 0;
        }
        int answer = ShowMessage(StringPrintf("Delay or Constraint '%s' found in the Clock Cycle boundaries\nAnswering OK "
                                              "will affect all the Delays and Constraints contained\nin the limits of "
                                              "the inserted Clock Cycle",
                                              r->name),
                                 "Warning", kMsgYesNo | kMsgIconQuestion);
        if (answer == kAnswerNo) return 0;
    }
    return 1;
}
