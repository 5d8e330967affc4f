// Hit-testing: which object, row, edge or state lies under a point, in a fixed precedence.
#include "view/interaction/hit_test.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/model/edge_uncertainty.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/timing_view.h"

namespace view {
namespace {

// A row's band reaches 150 units below the row's bottom depth.
constexpr int kRowBandOffset = 150;

// A hidden item counts only while the view shows hidden items.
bool Shown(const ViewTransform& v, int hidden) { return !hidden || v.HiddenShown(); }

// Within n logical units of horizontal distance.
bool NearT(const ViewTransform& v, double t, double at, double n) { return std::fabs(t - at) <= v.XDistanceToTime(n); }

// Both ranges are inclusive; the box runs from refY - height up to refY.
bool InLabelBox(double t, double y, double left, double width, double refY, double height) {
    return t >= left && t <= left + width && y >= refY - height && y <= refY;
}

void SetHint(HitResult& r, int id, const char* text) {
    r.hintId = id;
    r.hint = text;
}

// The hint follows the row kind; any kind not listed is treated as a signal.
void RowHint(HitResult& r, const void* row) {
    switch (KindOf(row)) {
        case kKindClock: SetHint(r, 62176, "Edit Clock"); break;
        case kKindBus: SetHint(r, 62177, "Edit Bus"); break;
        case kKindCustomRuler: SetHint(r, 62018, "Edit Ruler"); break;
        case kKindSeparator: SetHint(r, 62054, "Edit Waveform Separator"); break;
        default: SetHint(r, 61450, "Edit Signal"); break;
    }
}

}  // namespace

// Row parts are referenced by row and record index, graduations by ruler and number, time breaks
// by time; anything else by the object Object returns, or an empty reference.
ObjectRef HitResult::Ref(const ObjectLists& lists) const {
    const ListHeader* rows = lists.rows;
    switch (kind) {
        case kHoverEdge: return RefToRowPart(RefKind::kEdge, row, index, rows);
        case kHoverState: return RefToRowPart(RefKind::kState, row, index, rows);
        case kHoverName: return RefToRow(row, rows);
        case kHoverGraduation: {
            ObjectRef ref = RefToRow(ruler, rows);
            ref.kind = RefKind::kGraduation;
            ref.index = graduation;
            return ref;
        }
        case kHoverTimeBreak: {
            ObjectRef ref;
            ref.kind = RefKind::kTimeBreak;
            ref.time = time;
            return ref;
        }
        default: return Object() ? RefToObject(Object(), lists) : ObjectRef{};
    }
}

// When several pointers are set, they are checked in a fixed order: drawing, annotation,
// relationship, sample event, flag event.
void* HitResult::Object() const {
    if (drawing) return drawing;
    if (annotation) return annotation;
    if (relationship) return relationship;
    if (sampleEvent) return sampleEvent;
    if (flagEvent) return flagEvent;
    return nullptr;
}

// The point's depth is -y. lower_bound finds the first row whose bottom + 150 reaches it, and the
// row holds the point only if its top (bottom - band + 150) lies above it. With bottoms 2000 and
// 3000 and a band of 1000, depth 2500 passes the first row (2150 < 2500) and falls in the second,
// which spans 2150..3150, so rowY = -3000.
void* RowAtLogicalY(const CTimingView& view, int y, int* rowY) {
    // Bottoms grow down the list, and so do the bands: the first band that reaches down to the
    // point is the only one that can hold it.
    const RowDepths& depths = view.Caches().Depths();
    const int band = view.Transform().Settings().Height;
    const int depth = -y;
    auto it = std::lower_bound(depths.ordered.begin(), depths.ordered.end(), depth,
                               [](const std::pair<int, void*>& r, int d) { return r.first + kRowBandOffset < d; });
    if (it != depths.ordered.end() && it->first - band + kRowBandOffset <= depth) {
        if (rowY) *rowY = -it->first;
        return it->second;
    }
    // On a miss, rowY reports the depth below the last row, which HitTest uses to tell below the
    // rows from above them.
    if (rowY) *rowY = -depths.below;
    return nullptr;
}

// Horizontal: from a to b in time at depth c, within 100 in depth; ends are marked within 100
// logical units across. Vertical: from a to b in depth at time c, within 100 logical units in x;
// ends are marked within 200 in depth. *end is left unchanged when the point is near neither end.
bool HitTestSegment(const ViewTransform& view, double t, double y, double a, double b, double c, bool vertical,
                    int* end) {
    if (!vertical) {
        if (t < std::min(a, b) || t > std::max(a, b) || std::fabs(y - c) > 100) return false;
        if (NearT(view, t, a, 100)) *end = 1;
        else if (NearT(view, t, b, 100)) *end = 2;
        return true;
    }
    if (y < std::min(a, b) || y > std::max(a, b) || !NearT(view, t, c, 100)) return false;
    if (std::fabs(y - a) <= 200) *end = 1;
    else if (std::fabs(y - b) <= 200) *end = 2;
    return true;
}

// The label is tested first; then a box, then a vertical line, then a horizontal line, then a
// sloped line.
bool HitTestDrawing(const CTimingView& view, const Drawing* d, double t, double y, int* onLabel, int* handle) {
    *handle = kHandleBody;
    const LabelExtent& label = view.Caches().Labels().Of(d);
    if (InLabelBox(t, y, label.t, label.width, label.depth, label.height)) {
        *onLabel = 1;
        return true;
    }
    *onLabel = 0;
    const double f = view.Transform().ValueUnitFactor();
    // Any point inside a box is a body hit; the sides then refine the handle, and a side's end
    // names the corner it reaches.
    if (d->drawingKind == kDrawBox) {
        if (t < std::min(d->x1, d->x2) || t > std::max(d->x1, d->x2) || y < std::min(d->y1, d->y2) ||
            y > std::max(d->y1, d->y2))
            return false;
        // Each side may name a corner: the side's ends become the box's corner handles.
        if (HitTestSegment(view.Transform(), t, y, d->x1, d->x2, d->y1, false, handle) && *handle == 2)
            *handle = kHandleX2Y1;
        if (HitTestSegment(view.Transform(), t, y, d->x1, d->x2, d->y2, false, handle) && *handle == 1)
            *handle = kHandleX1Y2;
        if (HitTestSegment(view.Transform(), t, y, d->y1, d->y2, d->x1, true, handle) && *handle == 2)
            *handle = kHandleX1Y2;
        if (HitTestSegment(view.Transform(), t, y, d->y1, d->y2, d->x2, true, handle) && *handle == 1)
            *handle = kHandleX2Y1;
        return true;
    }
    // A line whose ends round to the same display unit is treated as vertical.
    if (RoundHalf(d->x1 / f) == RoundHalf(d->x2 / f))
        return HitTestSegment(view.Transform(), t, y, d->y1, d->y2, d->x1, true, handle);
    if (RoundHalf(d->y1) == RoundHalf(d->y2))
        return HitTestSegment(view.Transform(), t, y, d->x1, d->x2, d->y1, false, handle);
    // The ends are ordered left to right so that ta <= tb.
    const bool firstLeft = d->x1 <= d->x2;
    const double ta = firstLeft ? d->x1 : d->x2, ya = firstLeft ? d->y1 : d->y2;
    const double tb = firstLeft ? d->x2 : d->x1, yb = firstLeft ? d->y2 : d->y1;
    // m is depth per femtosecond and q is the depth at time zero.
    const double m = (ya - yb) / (ta - tb);
    const double q = ya - m * ta;
    // A shallow line is tested by its depth distance at t; a steep one by its time distance at y.
    // The tolerance is taken along the axis where the line changes more slowly.
    if (std::fabs(ya - yb) < view.Transform().TimeSpanToLogical(ta, tb)) {
        if (t < ta || t > tb) return false;
        // The slope is in depth per femtosecond; the tolerance is taken across, in depth.
        if (std::fabs(y - (m * t + q)) > 150) return false;
        // Handles are matched to x1 and x2 as stored, not to the ordered ends.
        if (NearT(view.Transform(), t, d->x1, 200)) *handle = kHandleFirst;
        else if (NearT(view.Transform(), t, d->x2, 200)) *handle = kHandleSecond;
        return true;
    }
    if (y < std::min(d->y1, d->y2) || y > std::max(d->y1, d->y2)) return false;
    // (y - q) / m is the time the line reaches at this depth.
    if (!NearT(view.Transform(), t, (y - q) / m, 150)) return false;
    if (std::fabs(y - d->y1) <= 200) *handle = kHandleFirst;
    else if (std::fabs(y - d->y2) <= 200) *handle = kHandleSecond;
    return true;
}

Drawing* HitTestDrawings(const CTimingView& view, double t, double y, int* onLabel, int* handle) {
    // The selected drawing is tested first, so it wins over drawings that overlap it; then all of
    // them in list order.
    if (const SelectionItem* last = view.Selection().GetSelectionOfKind(kHoverDrawing))
        if (auto* d = static_cast<Drawing*>(view.Selection().ResolveSelection(*last)))
            if (HitTestDrawing(view, d, t, y, onLabel, handle)) return d;
    for (Drawing* d : SItems<Drawing>(view.Transform().Doc().Drawings()))
        if (HitTestDrawing(view, d, t, y, onLabel, handle)) return d;
    return nullptr;
}

Annotation* HitTestAnnotations(const CTimingView& view, double t, double y) {
    for (Annotation* a : SItems<Annotation>(view.Transform().Doc().Annotations())) {
        if (!Shown(view.Transform(), a->hidden)) continue;
        const DiagPoint box = view.Caches().AnnotationBox(a);
        // An annotation covers its box from (x, y) onwards; the first one in list order wins.
        if (t >= a->x && t <= a->x + box.t && y >= a->y && y <= a->y + box.depth) return a;
    }
    return nullptr;
}

namespace {
// Bucket width, in depth units, of the relationship index.
constexpr int kBucket = 1000;  // depth units a bucket of the relationship index covers
constexpr int kMaxSpan = 16;   // buckets; a relationship that covers more is tested always

// The stretch of depths the arrow's band occupies.
void ArrowBand(const CTimingView& view, const Relationship* r, double& top, double& bottom) {
    // The arrow's depth is raised by the label height for position 1 and by half of it for
    // position 0, then 50 is added on each side. At depth 5000 with h = 400 and position 0, the
    // band is 4750..5250.
    const double h = view.Caches().Labels().Of(r).height;
    const double y0 = view.Caches().Places().Of(r).depth - (r->labelPosition == 1   ? h
                                                            : r->labelPosition == 0 ? h / 2
                                                                                    : 0.0);
    top = y0 - 50;
    bottom = y0 + h + 50;
}

// Returns 1 on the label, 0 on the arrow, and -1 on a miss or for a hidden relationship.
int TestRelationship(const CTimingView& view, const Relationship* r, double t, double y) {
    if (!Shown(view.Transform(), r->hidden)) return -1;
    const LabelExtent& label = view.Caches().Labels().Of(r);
    if (InLabelBox(t, y, label.t, label.width, label.depth, label.extentHeight)) return 1;
    double top, bottom;
    ArrowBand(view, r, top, bottom);
    // The paint keeps the earlier end as the left time; the span's sign only tells the arrow's
    // direction, so the tested stretch always runs rightwards from the left time.
    const PaintedPlace& arrow = view.Caches().Places().Of(r);
    if (y >= top && y <= bottom && t >= arrow.t && t <= arrow.t + std::fabs(arrow.span)) return 0;
    return -1;
}
}  // namespace

// Rebuilds only when the geometry generation, the list or its count changed. Each relationship's
// span (its arrow band joined with its label box) is placed in buckets of 1000 depth units. A span
// of 2300..5100 falls in buckets 2..5; spans of 16 buckets or more go to m_wide, which every query
// tests.
void RelationshipIndex::Refresh(const CTimingView& view) {
    const ListHeader* list = view.Transform().Doc().Relationships();
    const int count = ListCount(list);
    if (m_generation == view.Caches().GeometryGeneration() && m_list == list && m_count == count) return;
    m_generation = view.Caches().GeometryGeneration();
    m_list = list;
    m_count = count;
    m_buckets.clear();
    m_wide.clear();
    std::vector<std::pair<int, int>> spans;
    std::vector<Relationship*> all;
    // hi < lo marks that no narrow span has been seen yet; the first narrow span sets lo.
    int lo = 0, hi = -1;
    for (Relationship* r : SItems<Relationship>(list)) {
        double top, bottom;
        ArrowBand(view, r, top, bottom);
        const LabelExtent& label = view.Caches().Labels().Of(r);
        top = std::min(top, label.depth - label.extentHeight);
        bottom = std::max(bottom, label.depth);
        const int a = static_cast<int>(std::floor(top / kBucket)), b = static_cast<int>(std::floor(bottom / kBucket));
        spans.push_back({a, b});
        all.push_back(r);
        if (b - a < kMaxSpan) {
            lo = hi < lo ? a : std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
    m_first = lo;
    // With no narrow spans, m_buckets stays empty and only m_wide is searched.
    if (hi >= lo) m_buckets.resize(static_cast<std::size_t>(hi - lo + 1));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Entry e{static_cast<int>(i), all[i]};
        const auto [a, b] = spans[i];
        if (b - a >= kMaxSpan) {
            m_wide.push_back(e);
            continue;
        }
        for (int k = a; k <= b; ++k) m_buckets[static_cast<std::size_t>(k - m_first)].push_back(e);
    }
}

// Returns the relationship that passes test and comes earliest in the list, from the point's
// bucket and the wide list. Each vector is in list order, so a scan stops at its first pass or at
// any entry later than the best so far.
template <class Test>
Relationship* RelationshipIndex::Find(double y, Test&& test) const {
    const Entry* best = nullptr;
    auto consider = [&](const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            if (best && e.order > best->order) break;  // entries keep list order
            if (test(e.r)) {
                best = &e;
                break;
            }
        }
    };
    // floor keeps negative depths in the right bucket; a bucket outside the range leaves only the
    // wide list to search.
    const long k = static_cast<long>(std::floor(y / kBucket)) - m_first;
    if (k >= 0 && k < static_cast<long>(m_buckets.size())) consider(m_buckets[static_cast<std::size_t>(k)]);
    consider(m_wide);
    return best ? best->r : nullptr;
}

// Returns the first relationship in list order under the point, with *onLabel set to 1 for its
// label and 0 for its arrow.
Relationship* HitTestRelationships(const CTimingView& view, double t, double y, int* onLabel,
                                   const RelationshipIndex* index) {
    int found = -1;
    auto test = [&](const Relationship* r) { return (found = TestRelationship(view, r, t, y)) >= 0; };
    Relationship* hit = nullptr;
    if (index) {
        hit = index->Find(y, test);
        // Find may test other relationships after the winner, leaving found stale, so the winner
        // is tested again.
        if (hit) found = TestRelationship(view, hit, t, y);
    } else {
        for (Relationship* r : SItems<Relationship>(view.Transform().Doc().Relationships()))
            if (test(r)) {
                hit = r;
                break;
            }
    }
    // *onLabel is written only on a hit.
    if (hit) *onLabel = found;
    return hit;
}

namespace {
// The body below the marker: the stem from the event's lane to the sampled row and the
// sampling window drawn around the row (from 500 above its baseline to 100 below).
bool OnSampleEventBody(const CTimingView& view, const SampleEvent& e, double t, double y) {
    // A sampled row that is missing or not shown gives no body.
    const SListNode* sampled = FindWaveformByName(e.secondRow, view.Transform().Doc().Waveforms());
    if (!sampled || !view.Caches().Depths().Shown(sampled->item)) return false;
    const double row = view.Caches().Depths().Of(sampled->item);
    const double lane = view.Caches().Places().Of(&e).depth;
    // The stem spans the event's lane and the row's window, whichever of them lies higher.
    const double top = std::min(lane, row - 500), bottom = std::max(lane, row + 100);
    if (y < top || y > bottom) return false;
    if (NearT(view.Transform(), t, e.time, 100)) return true;
    // The window counts only when one of its sides is longer than 1 fs.
    const bool window = e.boxMin > 1.0 || e.boxMax > 1.0;
    return window && y >= row - 500 && t >= e.time - e.boxMin && t <= e.time + e.boxMax;
}
}  // namespace

// Events are taken in list order; for each, the label is tested, then the marker (half a row
// height in depth and the scaled gap in time), then the body.
SampleEvent* HitTestSampleEvents(const CTimingView& view, double t, double y, int* onLabel) {
    const int h = view.Transform().Settings().Height / 2;
    for (SampleEvent* e : SItems<SampleEvent>(view.Transform().Doc().SampleEvents())) {
        if (!Shown(view.Transform(), e->hidden)) continue;
        const LabelExtent& label = view.Caches().Labels().Of(e);
        if (InLabelBox(t, y, label.t, label.width, label.depth, label.height)) {
            *onLabel = 1;
            return e;
        }
        if (std::fabs(y - view.Caches().Places().Of(e).depth) <= h &&
            NearT(view.Transform(), t, e->time, view.Renderer().GetScaledGap())) {
            *onLabel = 0;
            return e;
        }
        if (OnSampleEventBody(view, *e, t, y)) {
            *onLabel = 0;
            return e;
        }
    }
    return nullptr;
}

FlagEvent* HitTestFlagEvents(const CTimingView& view, double t, double y, int* onLabel) {
    const int h = view.Transform().Settings().Height / 2;
    for (FlagEvent* f : SItems<FlagEvent>(view.Transform().Doc().FlagEvents())) {
        if (!Shown(view.Transform(), f->hidden)) continue;
        // The flag stands at its time plus startOffset, when the offset is above 1 fs.
        const double ft = f->time + (f->startOffset > 1.0 ? f->startOffset : 0.0);
        const double top = view.Caches().Places().Of(f).depth;
        // The marker zone is half a row height tall and ends 100 above the flag's depth; unlike
        // sample events, it is tested before the label.
        if (y >= top - 100 - h && y <= top - 100 && NearT(view.Transform(), t, ft, 100)) {
            *onLabel = 0;
            return f;
        }
        const LabelExtent& label = view.Caches().Labels().Of(f);
        if (InLabelBox(t, y, label.t, label.width, label.depth, label.height)) {
            *onLabel = 1;
            return f;
        }
    }
    return nullptr;
}

// Depth is ignored: a break is hit at any depth within 150 logical units of its time, and the
// first break in the list wins.
bool HitTestTimeBreaks(const ViewTransform& view, double t, double, double* breakTime) {
    for (const TimeBreak* b : SItems<TimeBreak>(view.Doc().TimeBreaks()))
        if (NearT(view, t, b->time, 150)) {
            *breakTime = b->time;
            return true;
        }
    return false;
}

// Only rulers with vertical lines that are neither hidden nor locked are tested, and only within
// their depth span. A graduation matches within one display unit after rounding. The number counts
// hidden graduations too.
CustomRuler* HitTestGraduations(const CTimingView& view, double t, double y, int* graduation) {
    const double f = view.Transform().ValueUnitFactor();
    for (void* item : SItems<void>(view.Transform().Doc().Waveforms())) {
        if (KindOf(item) != kKindCustomRuler) continue;
        auto* r = static_cast<CustomRuler*>(item);
        if (r->verticalLineStyle == 0 || r->hidden || r->locked) continue;
        const auto [top, bottom] = view.Caches().RulerSpan(r);
        if (y < top || y > bottom) continue;
        int number = 0;
        for (const RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) {
            if (g->shown && std::abs(RoundHalf(g->time / f) - RoundHalf(t / f)) < 2) {
                *graduation = number;
                return r;
            }
            ++number;
        }
    }
    return nullptr;
}

// Walks the records and adds up their durations into T, starting at the clock offset for clocks; a
// time before the start hits nothing. With no uncertainty, an edge at x 1000 followed by a state
// ending at x 3000 gives an edge hit at x 1050 (up to 1100) and a state hit at x 1500 (up to
// 2900).
HitResult HitTestEdgesAndStates(const ViewTransform& view, const Waveform* w, double t, bool withUncertainty) {
    HitResult r;
    const DiagramSource& doc = view.Doc();
    double T = w->kind == kKindClock ? w->clockOffset : 0.0;
    if (t < T) return r;
    auto X = [&](double time) { return RoundHalf(view.ToLogical({time, 0}).x); };
    const int Xt = X(t);
    // An edge's zone runs 100 units either side of its drawn band (from the end of the state
    // before it to its uncertainty after it). Where states are narrower than two margins (a
    // fast clock in a coarse unit, a glitch) zones overlap: the edge drawn nearest the mouse is
    // taken, the later one when two lie as near.
    int nearest = 0;
    auto take = [&](int left, int right, int index, Edge* edge, Edge* next, double time) {
        // The distance is zero anywhere inside the drawn band.
        const int distance = Xt < left ? left - Xt : Xt > right ? Xt - right : 0;
        // A later edge at the same distance replaces the earlier one, so ties go to the later
        // edge.
        if (r.kind == kHoverEdge && distance > nearest) return;
        nearest = distance;
        r.kind = kHoverEdge;
        r.index = index;
        r.edge = edge;
        r.next = next;
        r.time = time;
    };
    Edge* prev = nullptr;
    // Half the minimum keeps bandLeft - 100 from overflowing, and leaves the first edge's zone
    // open to the left.
    int bandLeft = std::numeric_limits<int>::min() / 2;  // the band of the edge at T starts here
    for (SListNode* n = SFirst(w->edges); n; n = n->next) {
        auto* E = static_cast<Edge*>(n->item);
        const double d = E->duration;
        Edge* next = n->next ? static_cast<Edge*>(n->next->item) : nullptr;
        double u1 = 0.0, u2 = 0.0;
        if (withUncertainty) {
            // The transition kind decides which uncertainty kinds widen the band on each side.
            if (doc.TransitionKind(w, prev, E) == 2) {
                u1 = doc.EdgeUncertainty(w, E, 1);
                u2 = next ? doc.EdgeUncertainty(w, next, 2) : 0.0;
            } else {
                u1 = doc.EdgeUncertainty(w, E, 3);
                u2 = next ? doc.EdgeUncertainty(w, next, 0) : 0.0;
            }
        }
        // Xs is where this edge's band ends; Xe is where the state's flat part ends, before the
        // next edge's uncertainty.
        const int Xs = X(T + u1), Xe = X(T + d - u2);
        if (Xt <= Xs + 100) {
            // The transition is numbered one below the record it starts; prev is the record before
            // it and E the record after.
            if (Xt >= bandLeft - 100) take(bandLeft, Xs, E->index - 1, prev, E, T);
        } else if (r.kind == kHoverNone && Xt <= Xe - 100) {
            r.kind = kHoverState;
            r.index = E->index;
            r.edge = E;
            r.next = next;
            r.time = T;
            return r;
        }
        // No later edge's zone reaches back to the mouse.
        if (r.kind == kHoverEdge && Xt < Xe - 100) return r;
        T += d;
        prev = E;
        bandLeft = Xe;
    }
    // The transition that ends the row: number last index + 1, or 1 when the row has no records.
    SListNode* lastNode = SLast(w->edges);
    auto* last = lastNode ? static_cast<Edge*>(lastNode->item) : nullptr;
    double u1 = 0.0;
    if (withUncertainty) u1 = RowUncertaintyInTime(w, doc.TransitionKind(w, last, nullptr) == 2, true);
    const int Xs = X(T + u1);
    if (Xt <= Xs + 100 && Xt >= bandLeft - 100) take(bandLeft, Xs, last ? last->index + 1 : 1, last, nullptr, T);
    // On a miss, time is the row's end.
    if (r.kind == kHoverNone) r.time = T;
    return r;
}

// The edge at the end of a relationship's arrow where the point lies, as an edge hit on its row;
// none when the point is at neither end.
static HitResult EdgeAtArrowEnd(const CTimingView& view, const HitPoint& p, const Relationship* rel) {
    // The start end is tried before the end end. An end is taken only if its row is a visible
    // waveform, the point lies within 100 of its transition's time, and an edge is hit there.
    const ViewTransform& transform = view.Transform();
    const DiagramSource& doc = transform.Doc();
    const std::pair<const char*, std::int32_t> ends[] = {{rel->startRow, rel->startEdge}, {rel->endRow, rel->endEdge}};
    for (const auto& [name, transition] : ends) {
        const SListNode* n = FindWaveformByName(name, doc.Waveforms());
        const Waveform* w = n && IsWaveformKind(KindOf(n->item)) ? static_cast<const Waveform*>(n->item) : nullptr;
        if (!w || w->hidden) continue;
        const double t = doc.EdgeTime(w, transition);
        if (!NearT(transform, p.t, t, 100)) continue;
        // The test runs at the transition's exact time, so the edge found is the one the arrow
        // ends on.
        HitResult edge = HitTestEdgesAndStates(transform, w, t, true);
        if (edge.kind != kHoverEdge) continue;
        edge.row = const_cast<Waveform*>(w);
        edge.rowY = -view.Caches().Depths().Of(w);
        SetHint(edge, 61482, "Edit Edge");
        return edge;
    }
    return {};
}

// What the point hits of the row under it (an edge, a state, a time break, the row itself) or,
// with no waveform there, of a custom ruler's graduations; r holds what was found so far.
static HitResult HitTestRow(const CTimingView& view, const HitPoint& p, ToolMode mode, void* row, int rowY, bool names,
                            HitResult r);

HitResult HitTest(const CTimingView& view, const HitPoint& p, ToolMode mode, const RelationshipIndex* index) {
    HitResult r;
    const DiagramSource& doc = view.Transform().Doc();
    // The name column counts as present when bit 0 of the pane position is clear.
    const bool names = !(view.Transform().GetPanePosition(nullptr) & 1);
    // The name zone stops 100 units short of the column's width.
    const bool inNames = names && p.logicalX <= doc.NameColumnWidth() - 100;
    int rowY = 0;
    // p.y is a depth; RowAtLogicalY negates what it is given, so the depth is passed negated.
    void* row = RowAtLogicalY(view, -RoundHalf(p.y), &rowY);
    if (!row && inNames) {
        // Empty name column: below the last row, or above the first one.
        if (-p.y < rowY) r.kind = kHoverBelowRows;
        else if (-p.y > kDiagramTopY) r.kind = kHoverAboveRows;
        return r;
    }
    if (row && inNames) {
        // The names cover the diagram scrolled under them: over the column only names are hit.
        r.row = row;
        r.rowY = rowY;
        RowHint(r, row);
        // Without a device point, a waveform's name shows "Ready" and leaves no row set.
        if (IsWaveformKind(KindOf(row)) && !p.hasDevicePoint) {
            SetHint(r, 57345, "Ready");
            r.row = nullptr;
            return r;
        }
        r.kind = kHoverName;
        return r;
    }
    int onLabel = 0, handle = 0;
    // The tools that pick an edge or a row take nothing else: a relationship's arrow, an event or
    // a drawing over a row's edge leaves the edge to be hit, and off the rows' edges the end of a
    // relationship's arrow stands for the edge it runs on from.
    if (PicksAnchorEdge(mode)) {
        HitResult onRow = HitTestRow(view, p, mode, row, rowY, names, r);
        if (onRow.kind == kHoverEdge || onRow.kind == kHoverState) return onRow;
        if (const Relationship* rel = HitTestRelationships(view, p.t, p.y, &onLabel, index)) {
            HitResult end = EdgeAtArrowEnd(view, p, rel);
            if (end.kind == kHoverEdge) return end;
        }
        return onRow;
    }
    // Outside the anchor-picking tools, the order is drawings, annotations, relationships, sample
    // events, flag events, and only then the row.
    if (Drawing* d = HitTestDrawings(view, p.t, p.y, &onLabel, &handle)) {
        r.kind = kHoverDrawing, r.drawing = d, r.onLabel = onLabel, r.handle = handle;
        SetHint(r, 62184, "Edit Draw");
        return r;
    }
    if (Annotation* a = HitTestAnnotations(view, p.t, p.y)) {
        r.kind = kHoverAnnotation, r.annotation = a;
        SetHint(r, 62009, "Edit Annotation");
        return r;
    }
    if (Relationship* rel = HitTestRelationships(view, p.t, p.y, &onLabel, index)) {
        r.kind = kHoverRelationship, r.relationship = rel, r.onLabel = onLabel;
        switch (rel->relKind) {
            case kRelDelay: SetHint(r, 61499, "Edit Delay"); break;
            case kRelMeasure: SetHint(r, 61500, "Edit Measure"); break;
            case kRelHold: SetHint(r, 61505, "Edit Hold"); break;
            case kRelSetup: SetHint(r, 61506, "Edit Setup"); break;
            default: SetHint(r, 61501, "Edit Constraint"); break;
        }
        return r;
    }
    if (SampleEvent* e = HitTestSampleEvents(view, p.t, p.y, &onLabel)) {
        r.kind = kHoverSampleEvent, r.sampleEvent = e, r.onLabel = onLabel;
        SetHint(r, 62060, "Edit Sample Event");
        return r;
    }
    if (FlagEvent* fl = HitTestFlagEvents(view, p.t, p.y, &onLabel)) {
        r.kind = kHoverFlagEvent, r.flagEvent = fl, r.onLabel = onLabel;
        SetHint(r, 62172, "Edit Flag");
        return r;
    }
    return HitTestRow(view, p, mode, row, rowY, names, r);
}

static HitResult HitTestRow(const CTimingView& view, const HitPoint& p, ToolMode mode, void* row, int rowY, bool names,
                            HitResult r) {
    if (row) {
        const int kind = KindOf(row);
        if (IsWaveformKind(kind)) {
            double breakTime = 0.0;
            // On waveform rows, time breaks win over edges and states.
            if (HitTestTimeBreaks(view.Transform(), p.t, p.y, &breakTime)) {
                r.kind = kHoverTimeBreak, r.row = row, r.time = breakTime, r.rowY = rowY;
                SetHint(r, 61497, "Edit Break");
                return r;
            }
            r.row = row;
            r.rowY = rowY;
            RowHint(r, row);
            if (names && !p.hasDevicePoint) {
                SetHint(r, 57345, "Ready");
                r.row = nullptr;
                return r;
            }
            auto* w = static_cast<Waveform*>(row);
            HitResult es = HitTestEdgesAndStates(view.Transform(), w, p.t, true);
            // A hidden row never gives an edge or a state; a locked one gives them only to tools
            // that pick an anchor edge. The row itself stays set.
            if (w->hidden || (w->locked && !PicksAnchorEdge(mode))) es.kind = kHoverNone;
            r.kind = es.kind;
            r.index = es.index, r.edge = es.edge, r.next = es.next, r.time = es.time;
            if (r.kind == kHoverEdge) SetHint(r, 61482, "Edit Edge");
            else if (r.kind == kHoverState) {
                if (r.edge && r.edge->state == kStateBounce) SetHint(r, 62078, "Edit Bounce");
                else SetHint(r, 61481, "Edit State");
            }
            return r;
        }
        // Other rows, such as separators and rulers, set the row and fall through to the
        // graduation test.
        r.row = row;
        r.rowY = rowY;
        RowHint(r, row);
    }
    int graduation = -1;
    // Graduations are tested even when no row lies under the point, and they replace the row as
    // the hit kind.
    if (CustomRuler* ruler = HitTestGraduations(view, p.t, p.y, &graduation)) {
        r.kind = kHoverGraduation, r.ruler = ruler, r.graduation = graduation;
        SetHint(r, 62023, "Edit Ruler Grad");
    }
    return r;
}

}  // namespace view
