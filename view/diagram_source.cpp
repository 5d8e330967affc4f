/*
 * Answers the view's questions about the diagram model: it names rows, times edges and their
 * uncertainty, builds edge and object label texts, lays relationships and sample events into lanes
 * and measures the diagram's depth. WaveformNames turns row names into list positions and
 * waveforms through an open-addressed hash table. Edge times come either from a linear walk of a
 * row's records or, while an IndexedTimes scope is alive, from per-row prefix sums built on first
 * use and kept until the scope that created them ends. ArrowLayoutOfRows opens such a scope and a
 * name table, then places each shown relationship and sample event first-fit into its host row's
 * lanes. The lowest note bottom is cached until the notes list, their placement or the painted
 * boxes change.
 */
#include "view/diagram_source.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "document/model/edge_uncertainty.h"
#include "document/model/list_changes.h"
#include "document/model/lookups.h"
#include "document/model/name_match.h"
#include "document/model/row_heights.h"
#include "platform/number_format.h"

namespace view {

// All three header fonts and all three footer fonts start with the same face and size.
DiagramLook::DiagramLook() {
    for (int i = 0; i < 3; ++i) {
        headerFont[i] = MakeLogFont("Arial", 12);
        footerFont[i] = MakeLogFont("Arial", 12);
    }
}

// The table size is a power of two, at least 16 and at least twice the item count plus two, so it
// is always under half full and every probe ends at an empty slot. For example, 20 items give 42,
// and doubling 16 gives 64, with mask 63.
WaveformNames::WaveformNames(const ListHeader* list) {
    std::size_t n = 16;
    while (n < 2 * static_cast<std::size_t>(ListCount(list)) + 2) n <<= 1;
    m_slots.assign(n, Slot{});
    m_mask = n - 1;
    // Every item is counted, waveform or not, so a slot's row is the item's position in the list.
    // With duplicate names, the first item keeps the row and the first waveform of that name fills
    // wave and waveRow.
    for (void* item : SItems<void>(list)) {
        const char* name = GetObjectNamePtr(item);
        if (!name) name = "";
        const std::uint64_t h = FoldedNameHash(name);
        // The hash is folded with its own high bits and then masked; collisions move to the next
        // slot, wrapping at the end.
        std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & m_mask;
        while (m_slots[i].name && !(m_slots[i].hash == h && SameName(m_slots[i].name, name))) i = (i + 1) & m_mask;
        Slot& slot = m_slots[i];
        if (!slot.name) slot = Slot{h, name, m_count, nullptr};
        if (!slot.wave && IsWaveformKind(KindOf(item))) {
            slot.wave = static_cast<const Waveform*>(item);
            slot.waveRow = m_count;
        }
        ++m_count;
    }
}

// Linear probing from the same start as construction; reaching an empty slot means the name is
// absent.
const WaveformNames::Slot* WaveformNames::Lookup(const char* name) const {
    const std::uint64_t h = FoldedNameHash(name);
    for (std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & m_mask;; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (!slot.name) return nullptr;
        if (slot.hash == h && SameName(slot.name, name)) return &slot;
    }
}

const Waveform* WaveformNames::Find(const char* name) const {
    const Slot* slot = Lookup(name);
    return slot ? slot->wave : nullptr;
}

// row gets the waveform's position, or m_count when the name is unknown or belongs only to
// non-waveform items.
const Waveform* WaveformNames::Find(const char* name, std::size_t* row) const {
    const Slot* slot = Lookup(name);
    if (row) *row = slot && slot->wave ? slot->waveRow : m_count;
    return slot ? slot->wave : nullptr;
}

// The position of any item of that name, whatever its kind; a null or empty name gives m_count,
// like an unknown one.
std::size_t WaveformNames::RowOf(const char* name) const {
    if (!name || !*name) return m_count;
    const Slot* slot = Lookup(name);
    return slot ? slot->row : m_count;
}

// Linear scan that returns the first record with that index.
Edge* EdgeByIndex(const Waveform* w, int index) {
    if (!w) return nullptr;
    for (Edge* e : SItems<Edge>(w->edges))
        if (e->index == index) return e;
    return nullptr;
}

// Returns the record after e in w's list, or null when e is the last or is not in the list.
Edge* NextEdge(const Waveform* w, const Edge* e) {
    if (!w || !e) return nullptr;
    for (SListNode* n = SFirst(w->edges); n; n = n->next)
        if (n->item == e) return n->next ? static_cast<Edge*>(n->next->item) : nullptr;
    return nullptr;
}

int TransitionKindOfStates(int from, int to) {
    // rows: from high, low, Z, V, X, bounce; columns the same
    static const int kRuleA[6][6] = {
        {0, 1, 1, 1, 1, 1}, {2, 0, 2, 2, 2, 2}, {2, 1, 0, 2, 2, 2},
        {2, 1, 1, 0, 1, 2}, {2, 1, 1, 2, 0, 2}, {2, 1, 2, 2, 2, 0},
    };
    // States outside 0..5 give 0 rather than reading past the table.
    if (from < 0 || from > 5 || to < 0 || to > 5) return 0;
    return kRuleA[from][to];
}

int EdgeTransitionKindOfStates(int from, int to) {
    // Laid out like kRuleA and differs from it in some entries; EdgeTimeBound and EdgeLabel's
    // neighbours choose uncertainty sides from these results.
    static const int kRuleB[6][6] = {
        {0, 1, 1, 1, 1, 1}, {2, 0, 2, 2, 2, 2}, {2, 1, 0, 2, 2, 2},
        {2, 1, 0, 0, 0, 2}, {2, 1, 0, 0, 0, 2}, {2, 1, 0, 2, 2, 2},
    };
    if (from < 0 || from > 5 || to < 0 || to > 5) return 0;
    return kRuleB[from][to];
}

namespace {
// Clock rows begin at their clockOffset; every other kind begins at time 0.
double StartTime(const Waveform* w) { return w->kind == kKindClock ? w->clockOffset : 0.0; }
}  // namespace

// Only the outermost scope creates the cache and owns it; nested scopes share it. Outside every
// scope TimesOf returns null and callers fall back to linear walks.
DiagramSource::IndexedTimes::IndexedTimes(const DiagramSource& doc) : m_doc(doc) {
    if (!m_doc.m_times) {
        m_doc.m_times = std::make_unique<std::unordered_map<const Waveform*, RowTimes>>();
        m_owner = true;
    }
}

DiagramSource::IndexedTimes::~IndexedTimes() {
    // Destroying the cache invalidates every RowTimes pointer handed out during the scope.
    if (m_owner) m_doc.m_times.reset();
}

const DiagramSource::RowTimes* DiagramSource::TimesOf(const Waveform* w) const {
    if (!m_times || !w) return nullptr;
    auto it = m_times->find(w);
    if (it != m_times->end()) return &it->second;
    // Built on first request: records in list order, prefix[k] is the sum of durations before
    // record k, plus a final total. Durations 5 and 3 with indices 0 and 2 give prefix {0, 5, 8};
    // numbered is cleared as soon as a record's index is not twice its position.
    RowTimes& rt = (*m_times)[w];
    double sum = 0.0;
    for (const Edge* e : SItems<Edge>(w->edges)) {
        rt.numbered = rt.numbered && e->index == 2 * static_cast<int>(rt.records.size());
        rt.records.push_back(e);
        rt.prefix.push_back(sum);
        sum += e->duration;
    }
    rt.prefix.push_back(sum);
    return &rt;
}

const Edge* DiagramSource::RecordOf(const Waveform* w, int index) const {
    const RowTimes* rt = TimesOf(w);
    if (!rt || !rt->numbered) return EdgeByIndex(w, index);
    // Numbered records carry only even indices, so negative, odd or past-the-end indices give
    // null.
    if (index < 0 || index % 2 || static_cast<std::size_t>(index / 2) >= rt->records.size()) return nullptr;
    return rt->records[static_cast<std::size_t>(index / 2)];
}

double DiagramSource::EdgeTime(const Waveform* w, int index) const {
    if (!w) return 0.0;
    if (const RowTimes* rt = TimesOf(w); rt && rt->numbered) {
        const long n = static_cast<long>(rt->records.size());
        // Index -2 means after all records. Otherwise the records before index are the first
        // (index+1)/2, clamped to the list: index 3 with the row above gives prefix[2] = 8, the
        // same as the walk below, which sums records 0 and 2.
        const long before = index == -2 ? n : std::clamp<long>((static_cast<long>(index) + 1) / 2, 0, n);
        return StartTime(w) + rt->prefix[static_cast<std::size_t>(before)];
    }
    double t = StartTime(w);
    for (const Edge* e : SItems<Edge>(w->edges)) {
        if (index != -2 && e->index >= index) break;
        t += e->duration;
    }
    return t;
}

double DiagramSource::EdgeUncertainty(const Waveform* w, const Edge* e, int which) const {
    if (!w) return 0.0;
    // which is clamped to 0..3; 0 and 1 pass true as the first flag, and 1 and 3 pass true as the
    // second.
    const int k = std::clamp(which, 0, 3);
    return EdgeUncertaintyInTime(w, e, k <= 1, k == 1 || k == 3);
}

int DiagramSource::StateAfterLastEdge(const Waveform* w) const {
    SListNode* last = SLast(w ? w->edges : nullptr);
    // With no records the row's initial state is used, or low when there is no row.
    if (!last) return w ? w->initialState : kStateLow;
    SListNode* before = nullptr;
    for (SListNode* n = SFirst(w->edges); n && n != last; n = n->next) before = n;
    // The state before the last record wins unless it is a bounce; with one record, or a bounce
    // before it, the last record's state picks the result.
    if (before && static_cast<Edge*>(before->item)->state != kStateBounce) return static_cast<Edge*>(before->item)->state;
    switch (static_cast<Edge*>(last->item)->state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHigh;
        case kStateValid:
        case kStateInvalid: return kStateHighZ;
        default: return w->kind == kKindSignal ? kStateHigh : kStateValid;
    }
}

int DiagramSource::TransitionKind(const Waveform* w, const Edge* from, const Edge* to) const {
    // A null from means the row's initial state; a null to means the state after the last record.
    const int a = from ? from->state : w->initialState;
    const int b = to ? to->state : StateAfterLastEdge(w);
    return TransitionKindOfStates(a, b);
}

double DiagramSource::EdgeTimeBound(const Waveform* w, int transition, int late) const {
    const double t = EdgeTime(w, transition);
    // The INT_MAX and INT_MIN guards keep the ±1 neighbour lookups from overflowing. With no
    // record after the transition the plain time is returned.
    const Edge* after = transition == INT_MAX ? nullptr : RecordOf(w, transition + 1);
    if (!after) return t;
    const Edge* before = transition == INT_MIN ? nullptr : RecordOf(w, transition - 1);
    const int from = before ? before->state : w->initialState;
    const int kind = EdgeTransitionKindOfStates(from, after->state);
    // The bound widens the edge time by the uncertainty of the record that opens it, later when
    // late is set and earlier otherwise; the table result picks which pair of sides is used.
    if (late) return t + EdgeUncertainty(w, after, kind == 2 ? 1 : 3);
    return t - EdgeUncertainty(w, after, kind == 2 ? 0 : 2);
}

int DiagramSource::EdgeLabel(LabelWalk& walk, const Waveform* w, const Edge* e, std::string& out) const {
    const double f = TimeUnitFemtoseconds(Unit());
    // A record's own label type, when not negative, overrides the row's.
    const int type = e->labelType >= 0 ? e->labelType : w->labelType;
    const int kind = TransitionKind(w, walk.previous, e);
    const double u = EdgeUncertainty(w, e, kind == 2 ? 0 : 2) + EdgeUncertainty(w, e, kind == 2 ? 1 : 3);
    out.clear();
    switch (type) {
        // Times and uncertainties are shown in the document's unit by dividing femtoseconds by
        // that unit's size.
        case kLabelTime: out = FormatShown(walk.time / f, NumberFormat{0}); break;
        case kLabelSequential: out = FormatInt(walk.sequence); break;
        case kLabelUncertainty: out = FormatShown(u / f, NumberFormat{0}); break;
        case kLabelValue:
        case kLabelText:
            // Only the text the record was given: a later state does not repeat it.
            out = (e->ValueExpr() && *e->ValueExpr()) ? e->ValueExpr() : (e->Text() && *e->Text()) ? e->Text() : "";
            if (out.empty() && w->labelText) out = w->labelText;
            break;
        // Pre-increment, so the first record labeled this way shows 1 and records of other types
        // don't advance it.
        case kLabelIncrement: out = FormatInt(++walk.count); break;
        default: break;
    }
    // The walk advances on every call whatever the type, so records must be passed in list order
    // for time, sequence and previous to stay right.
    walk.time += e->duration;
    ++walk.sequence;
    walk.previous = e;
    return type;
}

namespace {
std::string NameOr(const char* display, const char* name) { return (display && *display) ? display : (name ? name : ""); }
}  // namespace

// Explicit label text wins, then a blank type gives empty, then the display name, then the name.
std::string DiagramSource::RelationshipLabelText(const Relationship* r) const {
    if (r->labelText && *r->labelText) return r->labelText;
    if (r->labelType == kLabelBlank) return "";
    return NameOr(r->displayName, r->name);
}
std::string DiagramSource::SampleEventLabelText(const SampleEvent* e) const {
    if (e->labelText && *e->labelText) return e->labelText;
    if (e->labelType == kLabelBlank) return "";
    return NameOr(e->displayName, e->name);
}
std::string DiagramSource::FlagLabelText(const FlagEvent* f) const {
    if (f->labelText && *f->labelText) return f->labelText;
    if (f->labelType == kLabelBlank) return "";
    return NameOr(f->displayName, f->name);
}
std::string DiagramSource::RulerLabelText(const CustomRuler*, int labelType, const std::string& templ, int number,
                                          double time) const {
    if (labelType == kLabelBlank) return "";
    if (labelType == kLabelTime) return FormatShown(time / TimeUnitFemtoseconds(Unit()), NumberFormat{0});
    // A template containing % is used as a printf format with number; an empty one shows the
    // number; otherwise the template is shown as is.
    if (templ.find('%') != std::string::npos) return StringPrintf(templ.c_str(), number);
    return templ.empty() ? FormatInt(number) : templ;
}

LanesOfRows DiagramSource::ArrowLayout(int showHidden) const {
    // One extra row past the last waveform: unknown host names map to position count, which
    // slotOfHost clamps to that last slot.
    std::vector<std::size_t> all(static_cast<std::size_t>(ListCount(Waveforms())) + 1);
    for (std::size_t r = 0; r < all.size(); ++r) all[r] = r;
    return ArrowLayoutOfRows(showHidden, all);
}

LanesOfRows DiagramSource::ArrowLayoutOfRows(int showHidden, const std::vector<std::size_t>& rows,
                                             const std::vector<const void*>*) const {
    // Keeps prefix sums alive for the whole layout so each EdgeTime call avoids a linear walk.
    const IndexedTimes indexed(*this);
    const WaveformNames names(Waveforms());
    const std::size_t rowCount = static_cast<std::size_t>(ListCount(Waveforms())) + 1;
    // Slot of each wanted row in the result; -1 for the others, whose objects are passed by
    // before their edge times are asked.
    std::vector<int> slotOf(rowCount, -1);
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k] < rowCount) slotOf[rows[k]] = static_cast<int>(k);
    std::vector<std::vector<std::vector<LaneSlot>>> layout(rows.size());  // per row its lanes
    struct Span { double t0, t1; };
    std::vector<std::vector<std::vector<Span>>> used(layout.size());
    // First-fit: a lane is free when none of its spans overlaps [a, b], ends included. There are
    // at most 30 lanes and lane 29 takes the overflow. A fixed lane is capped at 29 and placed
    // without a clash check, but its span still blocks later objects.
    auto place = [&](std::size_t slot, void* obj, int fixed, double a, double b) {
        if (a > b) std::swap(a, b);
        auto& lanes = layout[slot];
        auto& spans = used[slot];
        std::size_t lane = 0;
        if (fixed >= 0) {
            lane = static_cast<std::size_t>(std::min(fixed, 29));
        } else {
            for (lane = 0; lane < 30; ++lane) {
                if (lane >= spans.size()) break;
                bool clash = false;
                for (const Span& s : spans[lane]) clash = clash || !(b < s.t0 || a > s.t1);
                if (!clash) break;
            }
            lane = std::min<std::size_t>(lane, 29);
        }
        if (lanes.size() <= lane) lanes.resize(lane + 1);
        if (spans.size() <= lane) spans.resize(lane + 1);
        lanes[lane].push_back({obj});
        spans[lane].push_back({a, b});
    };
    auto slotOfHost = [&](const char* host) { return slotOf[std::min(names.RowOf(host), rowCount - 1)]; };
    // Each span is widened by four value units on both sides, so objects closer than that take
    // different lanes.
    const double margin = 4 * TimeUnitFemtoseconds(ValueUnit());
    // Relationships are placed first in list order, then sample events, so earlier objects get
    // lower lanes.
    for (Relationship* r : SItems<Relationship>(Relationships())) {
        if (r->hidden && !showHidden) continue;
        const int slot = slotOfHost(r->hostRow);
        if (slot < 0) continue;
        const Waveform* s = names.Find(r->startRow);
        const Waveform* e = names.Find(r->endRow);
        if (!s || !e) continue;
        const double ts = EdgeTimeBound(s, r->startEdge, r->startPoint);
        const double te = EdgeTimeBound(e, r->endEdge, r->endPoint);
        place(static_cast<std::size_t>(slot), r, r->fixedLane, std::min(ts, te) - margin, std::max(ts, te) + margin);
    }
    for (SampleEvent* ev : SItems<SampleEvent>(SampleEvents())) {
        if (ev->hidden && !showHidden) continue;
        const int slot = slotOfHost(ev->hostRow);
        if (slot < 0) continue;
        const Waveform* s = names.Find(ev->triggerRow);
        // The second row must name a waveform, although only the trigger row's edge time sets the
        // span.
        if (!s || !names.Find(ev->secondRow)) continue;
        const double tt = EdgeTime(s, ev->edge);
        place(static_cast<std::size_t>(slot), ev, ev->fixedLane, std::min(tt, ev->time) - margin, std::max(tt, ev->time) + margin);
    }
    LanesOfRows out;
    // One output row per entry of rows, in that order, even when it holds no lanes.
    for (const auto& lanes : layout) {
        for (const auto& lane : lanes) {
            out.BeginLane();
            for (const LaneSlot& s : lane) out.Add(s.object);
        }
        out.EndRow();
    }
    return out;
}

void DiagramSource::DiagramExtent(double& depth, double& end, int showHidden, std::int32_t defaultHeight,
                                  const PaintedLabels* boxes) const {
    std::int32_t y = GetDiagramTopY();
    // y starts at the diagram top and is passed by address for GetLastVisibleWaveform to update
    // before it is used as the bottom.
    GetLastVisibleWaveform(&y, Waveforms(), showHidden, defaultHeight);
    DiagramExtentBelow(depth, end, y, boxes);
}

double DiagramSource::LowestNoteBottom(const PaintedLabels* boxes) const {
    const ListHeader* list = Annotations();
    const LowestNote now{list, list ? list->links : 0, AnnotationPlaceStamp(), boxes ? boxes->Boxes() : 0,
                         boxes, true, -std::numeric_limits<double>::infinity()};
    LowestNote& kept = m_lowestNote;
    // The cache holds while the list, its links, the annotation place stamp, the box count and the
    // boxes object are all unchanged.
    if (kept.known && kept.list == now.list && kept.links == now.links && kept.placed == now.placed &&
        kept.boxes == now.boxes && kept.boxStamp == now.boxStamp)
        return kept.depth;
    kept = now;
    NoteAnnotationWalk();
    for (const Annotation* a : SItems<Annotation>(list)) {
        const LabelExtent* painted = boxes ? boxes->Find(a) : nullptr;
        // Painted box heights are preferred to stored ones, and negative heights count as 0. With
        // no notes the result stays -infinity.
        kept.depth = std::max(kept.depth, a->y + std::max(0.0, painted ? painted->height : a->boxHeight));
    }
    return kept.depth;
}

void DiagramSource::DiagramExtentBelow(double& depth, double& end, std::int32_t belowY, const PaintedLabels* boxes) const {
    // belowY is negated to compare with note bottoms, and the larger one is the depth; with no
    // notes the rows decide.
    depth = std::max(-static_cast<double>(belowY), LowestNoteBottom(boxes));
    end = EndTime();
}

}  // namespace view
