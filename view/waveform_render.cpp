// One waveform row: levels, edges, slopes, uncertainty bands, valid and invalid states,
// contact bounces, locked edges, edge markers and labels; its grid lines; the time scale.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "platform/number_format.h"
#include "view/time_scale_layout.h"
#include "view/timing_view.h"
#include "view/transition_span.h"

namespace view {
namespace {
bool IsBand(int s) { return s == kStateValid || s == kStateInvalid; }
bool IsLevel(int s) { return s == kStateHigh || s == kStateLow || s == kStateHighZ; }
// The previous shape a valid or invalid state's polygon opens from.
int prevShapeOf(int s) { return s == kStateHigh ? 0 : s == kStateLow ? 1 : s == kStateHighZ ? 2 : 3; }
}  // namespace

Colour DiagramRenderer::RowColour(const Waveform* w) const {
    const SettingsRecord& s = m_transform.Settings();
    Colour c;
    if (w->locked) c = s.LockedSignalColor;
    else if (w->hidden) c = s.HiddenObjectColor;
    else if (w->kind == kKindClock) c = s.ClockColor;
    else if (w->kind == kKindSignal) c = s.SignalColor;
    else c = s.BusColor;
    return PickColor(c, false);
}

DiagramRenderer::EdgeOrState DiagramRenderer::FindEdgeOrStateAtTime(const Waveform* w, double t, bool widen) const {
    EdgeOrState r;
    if (!w) return r;
    double rt = w->kind == kKindClock ? w->clockOffset : 0.0;
    if (t < rt) {
        r.beforeStart = true;
        return r;
    }
    const double s = m_transform.Zoom() * 80.0 / m_transform.ValueUnitFactor();  // logical units per femtosecond
    const double reach = 100.0 / s;
    const double half = m_transform.ValueUnitFactor() / 2;
    const Edge* prev = nullptr;
    const Edge* last = nullptr;
    for (const Edge* e : SItems<Edge>(w->edges)) {
        const double d = e->duration;
        if (d < half) {
            rt += d;
            last = e;
            continue;
        }
        double before = reach, after = reach;
        if (widen) {
            before += m_doc.EdgeUncertainty(w, e, 0) + m_doc.EdgeUncertainty(w, e, 2);
            after += m_doc.EdgeUncertainty(w, e, 1) + m_doc.EdgeUncertainty(w, e, 3);
        }
        if (t >= rt - before && t <= rt + after) {
            r.kind = kHoverEdge;
            r.edge = prev ? prev : last;
            r.edge2 = e;
            return r;
        }
        if (t > rt && t < rt + d - reach) {
            r.kind = kHoverState;
            r.edge = e;
            return r;
        }
        rt += d;
        prev = e;
        last = e;
    }
    if (last && t >= rt - reach && t <= rt + reach) {
        r.kind = kHoverEdge;
        r.edge = last;
        r.edge2 = nullptr;
    }
    return r;
}

bool DiagramRenderer::GetRulerSpan(const CustomRuler* ruler, int extra, const char* startName, const char* endName, int& top,
                               int& bottom) const {
    ListHeader* list = m_doc.Waveforms();
    auto resolve = [&](const char* name, bool allowRuler) -> const void* {
        if (!name) return nullptr;
        if (allowRuler && NamesEqual(name, "Ruler")) return ruler;
        if (NamesEqual(name, "First")) return SFirst(list) ? SFirst(list)->item : nullptr;
        if (NamesEqual(name, "Last")) return SLast(list) ? SLast(list)->item : nullptr;
        const SListNode* n = FindWaveformByName(name, list);
        return n ? n->item : nullptr;
    };
    const void* s = resolve(startName, true);
    const void* e = resolve(endName, false);
    if (!s || !e) return false;
    int a = -GetWaveformTop(s, list, m_transform.HiddenShown(), m_transform.Settings().Height);
    int b = -GetWaveformTop(e, list, m_transform.HiddenShown(), m_transform.Settings().Height);
    if (b > a) {
        b += 150;
        a = a - 150 - extra;
    } else {
        a += 150;
        b = b - 150 - extra;
    }
    top = a;
    bottom = b;
    return true;
}

void DiagramRenderer::DrawEdgeMarker(DrawSurface& dc, int x, int y, Colour c, bool up, bool tilted, bool windowRelative) const {
    dc.SetPen({c, 1});
    dc.SetBrush({BrushKind::Solid, c});
    dc.SetRasterOp(RasterOp::Copy);
    const double angle = up ? 2.8797932657906435 : 3.4033920413889427;
    if (!m_transform.InPicture()) {
        const LRect R = m_transform.GetVisibleLogicalRect(&dc);
        LPoint anchor{x, y};
        if (windowRelative) anchor = {x + R.left, y + R.top};
        const DevPoint d = dc.ToDevice(anchor);
        const double k = dc.DevicePerLogical();
        const int h = static_cast<int>(std::lround(400 * k));
        const int w = static_cast<int>(std::lround((tilted ? 100 : 0) * k)) / 4;
        const int ht = (h - 5) / 2;
        const int bx = d.x + w;
        std::vector<DevPoint> tri;
        if (up) tri = {{bx - 2, d.y}, {bx + 2, d.y}, {bx, d.y - ht}};
        else tri = {{bx - 2, d.y - ht}, {bx + 2, d.y - ht}, {bx, d.y}};
        if (tilted) RotatePoints(tri, bx, d.y, angle - 3.141592653589793);
        dc.PolygonDevice(tri);
        return;
    }
    const int xb = tilted ? x + 25 : x;
    std::vector<LPoint> tri;
    if (up) tri = {{xb - 50, y + 120}, {xb + 50, y + 120}, {xb, y + 280}};
    else tri = {{xb - 50, y + 280}, {xb + 50, y + 280}, {xb, y + 120}};
    if (tilted) RotatePoints(tri, xb, y + 120, angle - 3.141592653589793);
    dc.Polygon(tri);
}

void DiagramRenderer::DrawTimeScale(DrawSurface& dc, const LRect& band, double first, double last, bool overlay) {
    const int p = m_transform.GetPanePosition(&dc);
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    const int W = m_doc.NameColumnWidth();
    const bool names = !(p & 1) && !(m_transform.Output().IsPrinting() && m_transform.Output().pageColumn != 0 &&
                                     !m_transform.Settings().PrintingWhatSignalName);
    const double leftX = names ? R.left + W : R.left;
    double visFirst = MatrixTransformPoint(&m_transform.Inverse(), {leftX - m_transform.Output().pictureOffsetX, 0}).x;
    double visLast = MatrixTransformPoint(&m_transform.Inverse(),
                                          {static_cast<double>(R.right) - m_transform.Output().pictureOffsetX, 0})
                         .x;
    if (m_transform.Output().clipboard && m_doc.Clipboard().timeTo > 0)
        visLast = m_doc.Clipboard().timeTo * m_transform.ShownUnitFactor();
    first = std::max(first, visFirst);
    last = std::min(last, visLast);
    dc.SetPen({m_transform.Settings().RulerColor, 1});
    dc.SetFont(GetZoomedFont(m_transform.Settings().RulerFont, 1.0));
    if (!overlay) dc.FillRect(band, PickColor(m_transform.Settings().SignalNameZoneColor, true));
    const int y0 = band.top - 600;
    dc.Line({band.left, y0}, {band.right, y0});
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    dc.SetTextColour(m_transform.Settings().RulerColor);

    const double f = m_transform.ShownUnitFactor();  // the scale is labelled in the shown unit
    TimeScaleInput in;
    in.step = m_timeScaleStep;
    in.unitFactor = f;
    in.shift = m_transform.PaneTimeShift(p, 0.0);
    in.first = first;
    in.last = last;
    // On the window (overlay) x counts from the window's left edge.
    in.left = std::max(band.left, static_cast<int>(std::ceil(overlay ? leftX - R.left : leftX)));
    in.right = band.right;
    in.toX = [&](double t) {
        return overlay ? m_transform.DiagramToLogical(&dc, {t, 0}, true).x : m_transform.ToLogical({t, 0}).x;
    };
    const TimeScaleLayout scale = LayOutTimeScale(in, [&dc](std::string_view text) { return dc.Measure(text); });
    for (const TimeScaleTick& tick : scale.ticks) dc.Line({tick.x, y0}, {tick.x, y0 + (tick.major ? 200 : 100)});
    const TextExtent digits = dc.Measure("0");
    for (const TimeScaleLabel& label : scale.labels)
        dc.Text({label.left, y0 + 200 + (label.height ? label.height : digits.cy)}, label.text);
}

void DiagramRenderer::DrawContactBounce(DrawSurface& dc, const Waveform* w, Edge* rec, int prevState, const Edge* next,
                                    double Y, double& t, Colour c, const Pen& pen) const {
    const double S = m_transform.GetSlopeTime(&dc, w);
    const double f = m_transform.ValueUnitFactor();
    const Colour light = PickColor(LightenColor(c, 100), false);
    const double y0 = StateLevelY(RoundHalf(Y), prevState);
    const int peaks = std::max(1, rec->peakCount);  // 0 peaks from a file: one peak, not a division by zero
    const int nextState = next ? next->state : -1;
    double first, amp;
    int n;
    if (prevState == kStateLow) {
        first = y0 - 400;
        amp = 400;
        n = 2 * peaks - (nextState == kStateLow ? 1 : 0);
    } else if (prevState == kStateHighZ) {
        if (nextState == kStateLow || nextState == kStateHighZ || nextState < 0) {
            first = y0 - 200;
            amp = 400;
            n = 2 * peaks;
        } else {
            first = y0 + 200;
            amp = -400;
            n = 2 * peaks + 2;
        }
    } else {
        first = y0 + 400;
        amp = -400;
        n = (nextState == kStateLow || nextState == kStateHighZ || nextState < 0) ? 2 * peaks : 2 * peaks + 1;
    }
    n = std::max(1, n);
    const double bounce = std::isfinite(rec->duration) ? std::max(0.0, rec->duration) : 0.0;
    const double endJ = std::max(0.0, rec->minUncertainty), startJ = std::max(0.0, rec->maxUncertainty);
    double flat = (bounce - (startJ + endJ)) / n;
    if (!(flat >= 0.1)) flat = f;
    const double end = t + S / 2 + bounce - endJ;
    dc.SetBrush({BrushKind::Solid, light});
    auto jitter = [&](double a, double b) {
        if (b - a <= 0) return;
        const LPoint box[4] = {m_transform.L({a, Y}), m_transform.L({b, Y}), m_transform.L({b, Y - 400}),
                               m_transform.L({a, Y - 400})};
        dc.Polygon(box);
    };
    if (startJ > 0) jitter(t, t + startJ);
    if (endJ > 0) jitter(end, end + endJ);
    dc.SetPen(pen);
    std::vector<LPoint> pts{m_transform.L({t, y0})};
    double x = t + startJ;
    double level = first;
    if (startJ > 0) pts.push_back(m_transform.L({x, y0}));
    // Bounded by the flat count so no file value can make it run away.
    for (int i = 0; i < n + 2 && std::llround(x / f) < std::llround(end / f); ++i) {
        pts.push_back(m_transform.L({x, level}));
        x = std::min(x + flat, end);
        pts.push_back(m_transform.L({x, level}));
        level += amp;
        amp = -amp;
    }
    const double endLevel = next ? StateLevelY(RoundHalf(Y), next->state) : level - amp;
    pts.push_back(m_transform.L({end, endLevel}));
    dc.Polyline(pts);
    t = end;
}

void DiagramRenderer::DrawWaveformLabel(DrawSurface& dc, const Edge* rec, const std::string& text, bool edgeLabel,
                                    double tStart, double tEnd, double Y, int state) {
    std::string shown;
    int truncated = 0;
    if (!text.empty()) {
        const int h = dc.Measure("dp").cy;
        const int width = m_transform.TimeSpanToLogical(tStart, tEnd);
        if (edgeLabel) {
            truncated = FitTextToWidth(dc, text, width, shown);
            dc.SetTextAlign(HAlign::Left, VAlign::Top);
            dc.SetBackground(false, Rgb(255, 255, 255));
            const LPoint at = m_transform.L({tStart, Y - h});
            dc.Text(at, shown);
        } else {
            truncated = FitTextToWidth(dc, text, width - 100, shown);
            dc.SetTextAlign(HAlign::Center, VAlign::Top);
            dc.SetBackground(state == kStateHighZ, Rgb(255, 255, 255));
            const LPoint at = m_transform.L({(tStart + tEnd) / 2, Y - 200 - h / 2.0});
            dc.Text(at, shown);
            dc.SetBackground(false, Rgb(255, 255, 255));
        }
    }
    if (m_transform.Output().IsWindow()) m_caches.Fitted().Set(rec, shown, truncated != 0);
}

namespace {

// One row drawn along its records: the running time, the row's slope, its pens and the label
// walk, shared by the steps that draw its start, each record's level or band, and the edges
// between them.
class RowDrawing {
public:
    RowDrawing(DiagramRenderer& view, DrawSurface& dc, Waveform* w, const LRect& R, bool windowRelative, double Y,
               double t0)
        : v(view),
          dc(dc),
          w(w),
          set(view.Transform().Settings()),
          R(R),
          windowRelative(windowRelative),
          Y(Y),
          c(view.RowColour(w)),
          dotted{c, 1, PenStyle::Dots31},
          solid{c, 1, PenStyle::Solid},
          f(view.Transform().ValueUnitFactor()),
          endT(t0 + view.Transform().Doc().EndTime()),
          t0(t0) {}

    LPoint LP(double t, double d) const {
        const DPoint2 p = v.Transform().ToLogical({t, d});
        const LPoint pt{RoundHalf(p.x), RoundHalf(p.y)};
        return windowRelative ? LPoint{pt.x - R.left, pt.y - R.top} : pt;
    }
    // Dense rows: one thick line (a row of a single record is never dense). True when drawn so.
    // firstVisible: where a window starts, whose records are looked at too; none: a picture.
    bool DrawnAsBar(const SListNode* node, const double* firstVisible);
    // The lead-in of a clock's offset and the first transition, from the initial state into the
    // first record.
    void DrawStart(const Edge* firstRec);
    // On the screen a row without labels starts its walk at the first record the window shows.
    void SkipToWindow(SListNode*& node, double firstVisible);
    // The records from node on, until the window's or the diagram's end.
    void DrawRecords(SListNode* node, double firstVisible, double lastVisible, bool screen);

private:
    TransitionSpan SpanOf(int fromState, const Edge* to) const {
        return SpanOfTransition(v.Transform().Doc(), w, fromState, to);
    }
    // The slope of the transition between two records (none: the initial state or the state after
    // the last record, which last on): the row's slope, narrowed to the shorter of the two states
    // so that each state keeps its own start and end and a short one is not drawn wider.
    double SlopeBetween(const Edge* a, const Edge* b) const {
        double s = S;
        if (a) s = std::min(s, std::max(0.0, a->duration));
        if (b) s = std::min(s, std::max(0.0, b->duration));
        return s;
    }
    // Where the drawing of record R, starting at T after a record of state prev, begins; s is the
    // slope of the transition into R.
    double EntryOf(int prev, const Edge* R, double T, double s) const {
        TransitionSpan in = SpanOf(prev, R);
        if (prev == R->state && !IsBand(prev)) in.uncertain = false;  // a tick, not an edge
        if (!IsBand(R->state)) return in.Last(T, s);
        const double slope = IsBand(prev) ? s / 2 : s;
        return in.uncertain ? in.Last(T, s) - slope : (IsBand(prev) ? T : T - s / 2);
    }
    // The label walk runs along every record of a labelled row (it carries counts and templates).
    int NextLabel(const Edge* e) {
        const int lt = e->labelType >= 0 ? e->labelType : w->labelType;
        if (w->bitRow || lt == kLabelBlank) {
            walk.time += e->duration;
            ++walk.sequence;
            walk.previous = e;
            labelText.clear();
            return static_cast<int>(kLabelBlank);
        }
        return v.Transform().Doc().EdgeLabel(walk, w, e, labelText);
    }
    // A valid or invalid state, and the uncertain part of its closing edge.
    void DrawBandRecord(const Edge* R0, const Edge* N, int nextState, double Te, double Sin, double Sout, int lt,
                        bool edgeLabel);
    // A level, and the edge that leaves it.
    void DrawLevelRecord(const Edge* R0, const Edge* N, int nextState, double Te, double Sout, int lt, bool edgeLabel);

    DiagramRenderer& v;
    DrawSurface& dc;
    Waveform* w;
    const SettingsRecord& set;
    const LRect R;
    const bool windowRelative;
    const double Y;
    const Colour c;
    const Pen dotted, solid;
    const double f;     // the unit's femtoseconds
    const double endT;  // the diagram's end on this row's time
    const double t0;    // the row's start
    double S = 0.0;     // the row's slope
    double t = 0.0;     // where the drawing stands
    double walkStart = 0.0;
    double reachBack = 0.0;  // how far before the window a record may still show
    int prevState = 0;
    const Edge* prevRec = nullptr;  // the record before the current one
    double nominal = 0.0;           // start time of the record by the sum of durations
    DiagramSource::LabelWalk walk;
    std::string labelText;
};

bool RowDrawing::DrawnAsBar(const SListNode* node, const double* firstVisible) {
    if (!node->next) return false;
    const Edge* e0 = static_cast<Edge*>(node->item);
    const Edge* e1 = static_cast<Edge*>(node->next->item);
    bool dense = (e0->duration + e1->duration) / f <= v.m_scaleStepTime;
    const double start = t0 + (w->kind == kKindClock ? w->clockOffset : 0.0);
    if (dense && firstVisible && !v.Caches().RowIndexOf(w).starts.empty()) {
        // A row whose records grow longer along it: where the window stands they may lie apart
        // and each edge shows. Judged by the records of the index's stretch there, on average.
        const ViewCaches::RowIndex& ix = v.Caches().RowIndexOf(w);
        const auto at = std::upper_bound(ix.starts.begin(), ix.starts.end(), *firstVisible - start);
        const std::size_t j = at == ix.starts.begin() ? 0 : static_cast<std::size_t>(at - ix.starts.begin()) - 1;
        const std::size_t first = j * ViewCaches::RowIndex::kStride;
        const bool last = j + 1 >= ix.starts.size();
        const double span = (last ? ix.total : ix.starts[j + 1]) - ix.starts[j];
        const double records = last ? static_cast<double>(ix.count - first) : ViewCaches::RowIndex::kStride;
        if (first > 0 && records > 0) dense = 2 * span / records / f <= v.m_scaleStepTime;
    }
    if (dense && v.Transform().Output().IsPicture()) {
        // A picture is drawn once and kept: only a row whose edges crowd closer than a dot,
        // from its start and all along it, is a bar (a row with a short first state is not).
        const double dot = v.Transform().XDistanceToTime(dc.LogicalPixel());
        const ViewCaches::RowIndex& ix = v.Caches().RowIndexOf(w);
        dense = e0->duration + e1->duration <= dot && 2 * ix.total <= dot * static_cast<double>(ix.count);
    }
    if (!dense) return false;
    // The bar covers what the row holds: it ends with the row's last record (no later than
    // the end of the diagram), not at the window's edge.
    const ViewCaches::RowIndex& ix = v.Caches().RowIndexOf(w);
    const double end = std::min(start + ix.total, endT);
    const LPoint a = LP(t0, Y - 200);
    const int right = windowRelative ? R.right - R.left : R.right;
    dc.SetPen({v.PickColor(Rgb(0, 255, 255), false), 400});
    dc.Line(a, {std::max(a.x, std::min(LP(end, Y - 200).x, right)), a.y});
    return true;
}

void RowDrawing::DrawStart(const Edge* firstRec) {
    S = v.Transform().GetSlopeTime(&dc, w);
    t = t0;
    if (w->kind == kKindClock) {
        if (w->clockOffset > 100.0) {
            dc.SetPen(solid);
            const int lvl = StateLevelY(RoundHalf(Y), w->initialState);
            dc.Line(LP(t - 5000000.0, lvl), LP(t + w->clockOffset - S / 2, lvl));
        }
        t += w->clockOffset;
    }
    walkStart = t;
    nominal = walkStart;
    reachBack = 2 * S + 200.0 / (v.Transform().Zoom() * 80.0 / f) + 10 * f;
    const int init = w->initialState;
    prevState = init;
    // First transition, from the initial state into record 0 at T = t.
    dc.SetPen(firstRec->dashed ? dotted : solid);
    const int to = firstRec->state;
    const double T = t;
    const double s = SlopeBetween(nullptr, firstRec);
    const TransitionSpan in = SpanOf(init, firstRec);
    if (IsBand(init) && to != init) v.DrawStateStartPolygon(dc, w, Y, in.uncertain ? T - in.early : T, to, c, init);
    if (IsBand(to)) {
        // The state's polygon opens at the latest edge; an uncertain opening is a band before it.
        if (in.uncertain && to != init) {
            v.DrawUncertaintyBand(dc, Y, init, to, in.First(T, s), in.Last(T, s), s);
            t = in.Last(T, s) - (IsBand(init) ? s / 2 : s);
        }
    } else if (to != init && (to == kStateLow || to == kStateHigh)) {
        const double prevLevel = init == kStateHighZ ? Y - 200 : (init == kStateHigh ? Y - 400 : Y);
        const double toLevel = StateLevelY(RoundHalf(Y), to);
        if (in.uncertain) {
            const double first = in.First(T, s);
            if (!IsBand(init)) dc.Line(LP(first, prevLevel), LP(first, toLevel));
            v.DrawUncertaintyBand(dc, Y, init, to, first, in.Last(T, s), s);
            t = in.Last(T, s);
        } else {
            t -= s / 2;
            dc.Line(LP(t, prevLevel), LP(t + s, toLevel));
            if (init == kStateHigh && firstRec->arrowHead) {
                const LPoint m = LP(t + s, toLevel);
                v.DrawEdgeMarker(dc, m.x, m.y, c, false, w->slopedEdges != 0, windowRelative);
            }
            t += s;
        }
    }
}

void RowDrawing::SkipToWindow(SListNode*& node, double firstVisible) {
    const ViewCaches::RowIndex& ix = v.Caches().RowIndexOf(w);
    if (w->bitRow || ix.labelled || ix.count <= 1) return;
    const double want = firstVisible - reachBack - walkStart;
    // The first record that ends after want (the last when none does): from the last mark that
    // starts no later than want, walk on summing the durations as the index did.
    std::size_t j = static_cast<std::size_t>(std::upper_bound(ix.starts.begin(), ix.starts.end(), want) - ix.starts.begin());
    j = j == 0 ? 0 : j - 1;
    SListNode* n = ix.marks[j];
    SListNode* prev = ix.before[j];
    double start = ix.starts[j];
    std::size_t i = j * ViewCaches::RowIndex::kStride;
    while (n->next && start + static_cast<const Edge*>(n->item)->duration <= want) {
        start += static_cast<const Edge*>(n->item)->duration;
        prev = n;
        n = n->next;
        ++i;
    }
    if (i == 0) return;
    node = n;
    nominal = walkStart + start;
    prevRec = static_cast<const Edge*>(prev->item);
    prevState = prevRec->state;
    const Edge* first = static_cast<const Edge*>(node->item);
    t = EntryOf(prevState, first, nominal, SlopeBetween(prevRec, first));
    walk.time = start;
    walk.sequence = static_cast<int>(i);
}

void RowDrawing::DrawRecords(SListNode* node, double firstVisible, double lastVisible, bool screen) {
    for (SListNode* n = node; n; n = n->next) {
        Edge* R0 = static_cast<Edge*>(n->item);
        const Edge* N = n->next ? static_cast<Edge*>(n->next->item) : nullptr;
        const int nextState = N ? N->state : v.Transform().Doc().StateAfterLastEdge(w);
        const double d = R0->duration;
        const double Te = nominal + d;  // the record's end by the records' own times
        const double Sin = SlopeBetween(prevRec, R0), Sout = SlopeBetween(R0, N);
        // Off to the left of the window: keep only the running time (and the label walk).
        if (screen && nominal + d + reachBack < firstVisible && N) {
            NextLabel(R0);
            nominal += d;
            prevState = R0->state;
            prevRec = R0;
            t = EntryOf(prevState, N, nominal, Sout);
            continue;
        }
        if (t < walkStart - S - 1.0 && n != node) break;
        const int lt = NextLabel(R0);
        const bool edgeLabel = lt == kLabelTime || lt == kLabelSequential || lt == kLabelUncertainty;
        const Pen& pen = R0->dashed ? dotted : solid;
        dc.SetPen(pen);
        if (R0->state == kStateBounce) v.DrawContactBounce(dc, w, R0, prevState, N, Y, t, c, pen);
        else if (IsBand(R0->state)) DrawBandRecord(R0, N, nextState, Te, Sin, Sout, lt, edgeLabel);
        else DrawLevelRecord(R0, N, nextState, Te, Sout, lt, edgeLabel);
        // The next record starts at its own time, whatever a state too short for its bands left.
        if (N && Te < endT && R0->state != kStateBounce && N->state != kStateBounce) t = EntryOf(R0->state, N, Te, Sout);
        prevState = R0->state;
        prevRec = R0;
        nominal += d;
        S = v.Transform().GetSlopeTime(&dc, w);
        if (screen && (t > lastVisible || t >= endT)) break;
    }
}

void RowDrawing::DrawBandRecord(const Edge* R0, const Edge* N, int nextState, double Te, double Sin, double Sout,
                                int lt, bool edgeLabel) {
    // A row that starts in the state of its first record shows that state coming in from
    // before the row's start; everywhere else a state starts at its own time.
    if (IsBand(prevState) && prevState == R0->state && nominal - walkStart < 1.0) t -= 4 * f;
    // The state's top line runs to where its closing edge may start at the earliest; an
    // uncertain closing edge is a band from there to its latest end, where the next record
    // begins. Both ends come from the records' own times, so nothing drifts along the row.
    const bool atDiagramEnd = !N && Te >= endT - 0.5;
    const TransitionSpan out = atDiagramEnd ? TransitionSpan{} : SpanOf(R0->state, N);
    const double tStart = t;
    v.DrawUndefinedStatePolygon(dc, Y, t, out.First(Te, Sout), prevShapeOf(prevState), nextState, R0->state, Sin, Sout);
    const double labelEnd = t;
    if (out.uncertain) {
        v.DrawUncertaintyBand(dc, Y, R0->state, nextState, out.First(Te, Sout), out.Last(Te, Sout), Sout);
        t = out.Last(Te, Sout) - (IsBand(nextState) ? Sout / 2 : 0.0);
    }
    // A Value label shows on a valid state only.
    if (lt != kLabelBlank && lt != kLabelSkip && (lt != kLabelValue || R0->state == kStateValid))
        v.DrawWaveformLabel(dc, R0, labelText, edgeLabel, tStart, labelEnd, Y, R0->state);
}

void RowDrawing::DrawLevelRecord(const Edge* R0, const Edge* N, int nextState, double Te, double Sout, int lt,
                                 bool edgeLabel) {
    const int lvl = StateLevelY(RoundHalf(Y), R0->state);
    TransitionSpan out = (N && N->state == R0->state) ? TransitionSpan{} : SpanOf(R0->state, N);
    if (nextState == kStateBounce) out = TransitionSpan{};
    const double tStart = t;
    // The state after the last record starts only where the diagram ends: the level runs to
    // the end and no edge leads into that state.
    const bool atDiagramEnd = !N && Te >= endT - 0.5;
    // The level runs to where the edge may start at the earliest.
    const double leave = std::min(out.First(Te, Sout), endT);
    const double t2 = atDiagramEnd ? endT : leave;
    if (t2 > t || Sout == 0) dc.Line(LP(t, lvl), LP(std::max(t, t2), lvl));
    if (t2 < endT && !atDiagramEnd) {
        const bool locked = set.ShowLockedEdge && N && N->locked;
        if (IsBand(nextState)) {
            // The next state's polygon opens at the edge's latest start.
            if (out.uncertain) {
                v.DrawUncertaintyBand(dc, Y, R0->state, nextState, leave, out.Last(Te, Sout), Sout);
                t = out.Last(Te, Sout) - Sout;
            } else {
                t = std::max(t, t2);
            }
        } else if (nextState == kStateBounce) {
            t = std::max(t, t2);
            dc.Line(LP(t, lvl), LP(t + Sout / 2, lvl));
            t += Sout / 2;
        } else if (nextState == R0->state) {
            t = std::max(t, t2);
            dc.Line(LP(t, lvl), LP(t + Sout / 2, lvl));
            t += Sout / 2;
            dc.Line(LP(t, lvl - 50), LP(t, lvl + 50));
            dc.Line(LP(t, lvl), LP(t + Sout / 2, lvl));
            t += Sout / 2;
        } else if (out.uncertain && IsLevel(nextState)) {
            if (locked) dc.SetPen({v.PickColor(Rgb(255, 0, 0), false), 1});
            v.DrawUncertaintyBand(dc, Y, R0->state, nextState, leave, out.Last(Te, Sout), Sout);
            t = out.Last(Te, Sout);
        } else {
            t = std::max(t, t2);
            if (locked) dc.SetPen({v.PickColor(Rgb(255, 0, 0), false), 1});
            const int nl = StateLevelY(RoundHalf(Y), nextState);
            dc.Line(LP(t, lvl), LP(t + Sout, nl));
            const bool rising = R0->state == kStateLow && nextState == kStateHigh;
            const bool falling = R0->state == kStateHigh && nextState == kStateLow;
            if (N && N->arrowHead && (rising || falling)) {
                const LPoint m = LP(t + Sout, nl);
                v.DrawEdgeMarker(dc, m.x, m.y, c, rising, w->slopedEdges != 0, windowRelative);
            }
            t += Sout;
        }
    } else {
        t = std::max(t, t2);
    }
    if (lt != kLabelBlank && lt != kLabelSkip && (edgeLabel || lt != kLabelValue))
        v.DrawWaveformLabel(dc, R0, labelText, edgeLabel, tStart, t, Y, R0->state);
}

}  // namespace

void DiagramRenderer::DrawWaveform(DrawSurface& dc, Waveform* w, double timeOffset, double& rowY, bool windowRelative) {
    const SettingsRecord& set = m_transform.Settings();
    const LogFont labelFont = GetZoomedFont(set.LabelFont, m_transform.Output().textScale);
    dc.SetFont(labelFont);
    dc.SetTextColour(PickColor(set.LabelColor, false));
    const int p = m_transform.GetPanePosition(&dc);
    const double t0 = m_transform.PaneTimeShift(p, timeOffset);
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    // A window or a printed page shows a part of the row's time; a picture shows all of it.
    const bool screen = !m_transform.Output().IsPicture();
    // The walk's running time already holds t0 (it is drawn through m_transform.Matrix() alone), so the visible
    // times are compared without it.
    double lastVisible = MatrixTransformPoint(&m_transform.Inverse(),
                                              {static_cast<double>(R.right) - m_transform.Output().pictureOffsetX, 0})
                             .x;
    const double firstVisible =
        MatrixTransformPoint(&m_transform.Inverse(),
                             {static_cast<double>(R.left) - m_transform.Output().pictureOffsetX, 0})
            .x;
    if (m_transform.Output().clipboard && m_doc.Clipboard().timeTo > 0)
        lastVisible = m_doc.Clipboard().timeTo * m_transform.ShownUnitFactor();

    rowY += GetWaveformHeight(w, m_doc.Waveforms(), m_transform.Settings().Height);
    m_caches.Places().At(w).depth = RoundHalf(rowY);
    const double Y = rowY;
    RowDrawing row(*this, dc, w, R, windowRelative, Y, t0);
    if (!m_transform.Output().IsPrinting()) {
        dc.SetPen({Rgb(220, 220, 220), 1, PenStyle::Dash});
        dc.Line(row.LP(t0, Y), {windowRelative ? R.right - R.left : R.right, row.LP(t0, Y).y});
    }
    SListNode* node = SFirst(w->edges);
    if (!node || row.DrawnAsBar(node, screen ? &firstVisible : nullptr)) return;
    row.DrawStart(static_cast<Edge*>(node->item));
    if (screen) row.SkipToWindow(node, firstVisible);
    row.DrawRecords(node, firstVisible, lastVisible, screen);
}

void DiagramRenderer::DrawWaveformGrid(DrawSurface& dc, Waveform* w, bool windowRelative) {
    if (!w->gridShown || w->gridLineStyle == 0) return;
    int top = 0, bottom = 0;
    if (!GetRulerSpan(nullptr, 400, w->gridStartWaveform, w->gridEndWaveform, top, bottom)) return;
    std::int64_t first = std::atoll(w->gridStartEvent), last = std::atoll(w->gridEndEvent);
    if (first == 0) first = 1;
    if (last == 0) last = 30000;
    if (w->gridAllEdges) first = 1, last = 30000;
    if (w->gridToEndEvent) last = 30000;
    const Colour c = PickColor(w->gridColour, false);
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    const double visLast = MatrixTransformPoint(&m_transform.Inverse(), {static_cast<double>(R.right), 0}).x;
    double t = w->kind == kKindClock ? w->clockOffset : 0.0;
    std::int64_t counted = 0;
    for (const Edge* e : SItems<Edge>(w->edges)) {
        if (!m_transform.InPicture() && t > visLast) break;
        const bool counts = e->state == kStateBounce || (e->state == kStateHigh && (w->gridEdges & 0x10)) ||
                            (e->state == kStateLow && (w->gridEdges & 0x01));
        if (counts) {
            ++counted;
            if (counted >= first && counted <= last && e->gridMark) {
                const double at = (e->state == kStateBounce && e->gridPosition == 1) ? t + e->duration : t;
                DrawTimeLine(dc, at, top, bottom, w->gridLineStyle, c, w->gridLineWidth, windowRelative);
            }
        }
        t += e->duration;
    }
}

void CTimingView::DrawSelectionMarks(DrawSurface& dc, bool windowRelative) {
    if (m_selection.GetSelection().empty()) return;
    dc.SetRasterOp(RasterOp::Xor);
    dc.SetPen({Rgb(55, 255, 255), 50});
    dc.SetBrush({BrushKind::Hollow, 0});
    const int p = m_transform.GetPanePosition(&dc);
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    for (const SelectionItem& it : m_selection.GetSelection()) {
        LPoint a = m_transform.L({m_transform.PaneTimeShift(p, it.boxLeft), it.boxTop});
        LPoint b = m_transform.L({m_transform.PaneTimeShift(p, it.boxRight), it.boxBottom});
        if (windowRelative) {
            a = {a.x - R.left, a.y - R.top};
            b = {b.x - R.left, b.y - R.top};
        }
        if (it.handleMode == 0) m_renderer.DrawOutlineBand(dc, a.x, a.y, b.x, b.y, true);
        else m_renderer.DrawDrawingHandles(dc, a.x, a.y, b.x, b.y, it.handleMode);
    }
    dc.SetRasterOp(RasterOp::Copy);
}

}  // namespace view
