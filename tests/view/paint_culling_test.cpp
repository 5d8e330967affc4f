// A window paint passes over what cannot show in the window: what it draws there must be what a
// paint that visits every object draws there, wherever the window is scrolled and at any zoom,
// for objects wholly inside, partly inside (arrows and curves from rows far off, boxes starting
// above) and outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "document/relationship_layout.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

// Forty rows spread the overlays over a diagram far taller than one window, so most scroll
// positions below cut through objects.
constexpr int kRows = 40;

std::string RowName(int i) { return "R" + std::to_string(i); }

// Rows of 24 records each, overlays tying rows far apart, and notes and drawings that cross
// wherever the window's edges fall.
void BuildCrowded(Diagram& d) {
    for (int i = 0; i < kRows; ++i) {
        Waveform* w = d.AddWave(RowName(i).c_str(), kStateLow, {});
        for (int k = 0; k < 24; ++k) {
            // Edges alternate high and low from k = 0 (high). Each gets a value from 15e6 to 34e6
            // that differs between rows; for example row 1, edge 2 gives (7 + 6) % 20 = 13, so
            // 28e6.
            Edge* e = NewEdge(nullptr, -1, k % 2 ? kStateLow : kStateHigh, (15 + (i * 7 + k * 3) % 20) * 1e6);
            // Edge indices are the even numbers 0 to 46.
            e->index = 2 * k;
            ListAppend(w->edges, e);
        }
    }
    for (int i = 0; i < 60; ++i) {
        // The two rows of a relationship are usually far apart: i = 3 ties R21 to R4, so its
        // arrows and connectors cross many windows.
        const int a = (i * 7) % kRows, b = (i * 13 + 5) % kRows;
        // Every third relationship (i = 0, 3, …, 57) is a constraint, so 20 constraints and 40
        // delays. The host row alternates between the two ends by parity of i.
        const int kind = i % 3 == 0 ? kRelConstraint : kRelDelay;
        Relationship* r = d.AddRelationship(("D" + std::to_string(i)).c_str(), kind, RowName(a).c_str(), 1 + 2 * (i % 9),
                                            RowName(b).c_str(), 3 + 2 * (i % 7), RowName(i % 2 ? a : b).c_str());
        // Line style 2 goes to i = 1, 5, 9, …, so a quarter of them differ in pen style from the
        // rest.
        r->lineStyle = i % 4 == 1 ? 2 : 0;
        // Only i = 5, 16, 27, 38 and 49 match, putting five labels 40e6 later and 3000 up from
        // where they would stand.
        if (i % 11 == 5) {  // a label moved by hand, far from its arrow
            r->labelOffsetX = 40e6;
            r->labelOffsetY = -3000;
        }
    }
    for (int i = 0; i < 12; ++i) {
        // Trigger and host rows are again far apart: for i = 2 the trigger is R10 and the host R2.
        // Times run from 60e6 to 445e6 in steps of 35e6.
        SampleEvent* e = NewSampleEvent();
        CopyName(e->name, ("S" + std::to_string(i)).c_str());
        CopyName(e->triggerRow, RowName((i * 5) % kRows).c_str());
        e->edge = 1 + 2 * (i % 5);
        CopyName(e->secondRow, RowName((i * 11 + 20) % kRows).c_str());
        CopyName(e->hostRow, RowName((i * 11 + 20) % kRows).c_str());
        e->fixedLane = kAutomaticLane;
        e->time = (60 + 35 * i) * 1e6;
        // A start offset goes to i = 0, 3, 6 and 9, and a box to i = 0, 4 and 8, so those shapes
        // also take part.
        e->startOffset = i % 3 == 0 ? 5e6 : 0.0;
        e->boxMin = e->boxMax = i % 4 == 0 ? 3e6 : 0.0;
        e->font = MakeLogFont("Arial", 11);
        e->labelOffsetY = kLabelOffsetDefaultY;
        e->labelType = kLabelName;
        ListAppend(d.sampleEvents, e);

        FlagEvent* f = NewFlagEvent();
        CopyName(f->name, ("F" + std::to_string(i)).c_str());
        CopyName(f->triggerRow, RowName((i * 3 + 1) % kRows).c_str());
        CopyName(f->hostRow, RowName((i * 17 + 30) % kRows).c_str());
        f->time = (30 + 40 * i) * 1e6;
        // The head style cycles through 0 to 7, so each of the eight is painted once and four are
        // painted twice.
        f->tackHeadStyle = i % 8;
        f->font = MakeLogFont("Arial", 11);
        f->labelOffsetY = kLabelOffsetDefaultY;
        f->labelType = kLabelName;
        ListAppend(d.flagEvents, f);
    }
    // Every drawing gets an end arrow; a label is added only when one is given.
    auto draw = [&](int kind, double x1, double y1, double x2, double y2, const char* label) {
        Drawing* g = NewDrawing();
        g->drawingKind = kind;
        g->x1 = x1, g->y1 = y1, g->x2 = x2, g->y2 = y2;
        g->lineWidth = 1;
        g->endArrow = 1;
        g->font = MakeLogFont("Arial", 10);
        g->labelOffsetY = kLabelOffsetDefaultY;
        if (label) SetHeapText(&g->labelText, label);
        ListAppend(d.drawings, g);
    };
    // These drawings are larger than any window. The arrow runs from depth 1000 to 60000, the box
    // from 2000 to 45000, the brace straight down at one time, and the line across the whole time
    // range at depth 20000.
    draw(kDrawArrow, 10e6, 1000, 480e6, 60000, "across");  // a slant through every window
    draw(kDrawBox, 50e6, 2000, 300e6, 45000, "tall box");
    draw(kDrawBrace, 200e6, 30000, 200e6, 52000, "brace");
    draw(kDrawLine, 0, 20000, 500e6, 20000, nullptr);
    for (int i = 0; i < 10; ++i) {
        Annotation* a = NewAnnotation(d.annotations, MakeLogFont("Arial", 12));
        a->x = (25 + 47 * i) * 1e6;
        // Depths 2500, 8600, …, 57400, so notes fall near every vertical scroll position tried.
        a->y = 2500.0 + 6100.0 * i;
        a->useDefaultFont = 1;
        SetHeapText(&a->text, "Note\r\nsecond line of a note");
        ListAppend(d.annotations, a);
    }
    // Later than every object's end (500e6 for the line), so nothing is clipped by the diagram's
    // end.
    d.endTime = 520e6;
}

// An op that may show in the window (logical rectangle R, device size W x H), texts and glyphs
// with their extents: what two paints must agree on.
bool Shows(const RecordedOp& op, const LRect& R, int W, int H) {
    // Clip ops draw nothing themselves, and the two paints may clip differently.
    switch (op.kind) {
        case OpKind::ClipIntersect:
        case OpKind::ClipExclude:
        case OpKind::ClipReset: return false;
        case OpKind::Glyph:
        case OpKind::PolygonDevice: {
            // Device-space ops are tested against the device window 0..W by 0..H. Their point box
            // is widened right and down by the glyph size.
            int x0 = op.dev[0].x, x1 = x0, y0 = op.dev[0].y, y1 = y0;
            for (const DevPoint& p : op.dev) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            x1 += op.glyphWidth, y1 += op.glyphHeight;
            return x1 >= 0 && x0 <= W && y1 >= 0 && y0 <= H;
        }
        default: break;
    }
    // Logical y grows upward (rows are drawn at negative y), so overlap means top ≥ R.bottom and
    // bottom ≤ R.top.
    LRect b = op.Bounds();
    if (op.kind == OpKind::Text) {
        const TextExtent e = RecordedTextExtent(op.font, op.text);
        // The alignment may put text on any side of its anchor, so the anchor is widened by the
        // full extent each way. A text at (1000, −2000) with extent 200 × 100 spans 800..1200
        // across and −2100..−1900 up and down.
        b = {b.left - e.cx, b.top + e.cy, b.right + e.cx, b.bottom - e.cy};
    }
    return b.right >= R.left && b.left <= R.right && b.top >= R.bottom && b.bottom <= R.top;
}

// The op with the state it draws by: a line's brush or a text's pen is whatever came before.
std::string Describe(const RecordedOp& op) {
    std::ostringstream s;
    s << static_cast<int>(op.kind) << " rop " << static_cast<int>(op.rop) << " pts";
    for (const LPoint& p : op.pts) s << ' ' << p.x << ',' << p.y;
    s << " dev";
    for (const DevPoint& p : op.dev) s << ' ' << p.x << ',' << p.y;
    // The pen and brush are printed only for ops that stroke or fill, so state left over from
    // different earlier ops does not make equal ops compare unequal.
    const bool pen = op.kind != OpKind::Text && op.kind != OpKind::FillRect && op.kind != OpKind::Glyph &&
                     op.kind != OpKind::GlyphStretched;
    const bool brush = op.kind == OpKind::Polygon || op.kind == OpKind::Rectangle || op.kind == OpKind::Ellipse ||
                       op.kind == OpKind::PolygonDevice;
    if (pen) s << " pen " << op.pen.colour << '/' << op.pen.width << '/' << static_cast<int>(op.pen.style);
    if (brush) s << " brush " << static_cast<int>(op.brush.kind) << '/' << op.brush.colour;
    if (op.kind == OpKind::Text)
        s << " \"" << op.text << "\" font " << op.font.height << '/' << op.font.weight << " colour " << op.textColour
          << " back " << op.opaque << '/' << op.background << " align " << static_cast<int>(op.halign)
          << static_cast<int>(op.valign);
    else
        s << " fill " << op.fillColour << " glyph " << op.glyphWidth << 'x' << op.glyphHeight;
    return s.str();
}

std::vector<std::string> Shown(const RecordingSurface& dc, const LRect& R) {
    std::vector<std::string> out;
    for (const RecordedOp& op : dc.Ops())
        if (Shows(op, R, 1920, 1080)) out.push_back(Describe(op));
    // Sorting makes the comparison ignore drawing order. Duplicates stay, so the comparison counts
    // how many times each op appears.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(PaintCulling, WindowShowsWhatAPaintOfEveryObjectShows) {
    Diagram d;
    BuildCrowded(d);
    // The layout is computed once on the shared diagram before either view paints it.
    d.Doc().Layout().RecalcLayout(1);
    RecordingSurface culledDc, fullDc;
    CTimingView culled(d, ViewEnvironment{}), full(d, ViewEnvironment{});
    for (CTimingView* v : {&culled, &full}) {
        v->Transform().SetClientSize(1920, 1080);
        v->Transform().SetScreenDpi(96.0);
        v->OnInitialUpdate();
    }
    // Only this view visits every object; both views otherwise share the same transform settings.
    full.Scope().SetPaintCulling(false);
    culled.Renderer().PlaceAnnotations(culledDc);
    std::size_t culledOps = 0, fullOps = 0;
    // 2 zooms × 4 vertical × 3 horizontal scroll positions give 24 window paints per view.
    for (double zoom : {1.0, 3.5}) {
        for (CTimingView* v : {&culled, &full}) v->Transform().SetZoom(zoom);
        for (int y : {0, 400, 1300, 2600}) {
            for (int x : {0, 700, 2900}) {
                for (CTimingView* v : {&culled, &full}) v->Transform().SetScrollPos(x, y);
                culledDc.Clear();
                fullDc.Clear();
                culled.OnDraw(culledDc);
                full.OnDraw(fullDc);
                culledOps += culledDc.Ops().size();
                fullOps += fullDc.Ops().size();
                // The rectangle is taken from the culled view; the full view's transform is set
                // identically, so it applies to both.
                const LRect R = culled.Transform().GetVisibleLogicalRect(&culledDc);
                const std::vector<std::string> a = Shown(culledDc, R), b = Shown(fullDc, R);
                // A nearly empty window would agree trivially; this keeps each comparison
                // meaningful.
                EXPECT_GT(a.size(), 100u) << "zoom " << zoom << " at " << x << ", " << y;
                if (a == b) continue;
                std::vector<std::string> missing, extra;
                // This needs sorted input, which Shown gives. Missing ops are in the full paint
                // only, extra ops in the culled paint only.
                std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(missing));
                std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(extra));
                ADD_FAILURE() << "zoom " << zoom << " at " << x << ", " << y << ": " << missing.size() << " missing, "
                              << extra.size() << " extra; first " << (missing.empty() ? "" : missing[0]) << " / " << (extra.empty() ? "" : extra[0]);
            }
        }
    }
    // Totals over all 24 paints; equal totals would mean culling skipped nothing.
    EXPECT_LT(culledOps, fullOps);  // the culling passed over something
}
