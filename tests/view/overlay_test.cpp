#include <gtest/gtest.h>

#include <cmath>

#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {
struct ViolatingDiagram : Diagram {
    int CheckConstraintValue(Relationship*, double) const override { return 0; }
};

// The first text op with that text; a failure and an empty op when there is none.
const RecordedOp* TextAt(const RecordingSurface& dc, const std::string& text) {
    static const RecordedOp none = [] {
        RecordedOp op;
        op.pts = {LPoint{}};
        return op;
    }();
    const auto t = dc.Texts(text);
    if (t.empty()) ADD_FAILURE() << "no text \"" << text << "\"";
    return t.empty() ? &none : t[0];
}

// A note at ns and depth in the document's default font.
Annotation* AddNote(Diagram& d, double ns, double depth, const char* text) {
    Annotation* a = NewAnnotation(d.annotations, MakeLogFont("Arial", 12));
    a->x = ns * 1e6;
    a->y = depth;
    a->useDefaultFont = 1;
    SetHeapText(&a->text, text);
    ListAppend(d.annotations, a);
    return a;
}
}  // namespace

TEST(Relationships, ArrowConnectorsGlyphAndLabelOfF) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.Paint();
    EXPECT_TRUE(p.dc.HasLine({5800, -3000}, {6600, -3000}));   // the arrow in lane 0 of B
    EXPECT_TRUE(p.dc.HasLine({6600, -2850}, {6600, -3500}));   // end connector down to B
    EXPECT_TRUE(p.dc.HasLine({5800, -2300}, {5800, -3000}));   // start connector from A
    const RecordedOp* label = TextAt(p.dc, "Delay1");
    EXPECT_EQ(label->pts[0], (LPoint{6800, -3000 - 194}));      // beside the later end, centred on the lane
    EXPECT_EQ(label->valign, VAlign::Bottom);
    EXPECT_TRUE(label->opaque);
    std::vector<const RecordedOp*> glyphs;
    for (const RecordedOp* g : p.dc.OfKind(OpKind::Glyph))
        if (g->glyphWidth == 8 && g->glyphHeight == 5) glyphs.push_back(g);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0]->dev[0], (DevPoint{249 - 8, 113 - 2}));
    const Relationship* r = static_cast<Relationship*>(SFirst(p.doc.relationships)->item);
    EXPECT_DOUBLE_EQ(p.view->Caches().Places().Of(r).depth, 3000);
    EXPECT_DOUBLE_EQ(p.view->Caches().Places().Of(r).t, 20e6);
    EXPECT_DOUBLE_EQ(p.view->Caches().Places().Of(r).span, 10e6);
}

TEST(Relationships, PicturesStretchGlyphsAndViolationsAreRed) {
    // In colour and in a monochrome picture (clipboard or file) alike: a violation stays red
    // while everything else turns black.
    for (const bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome);
        ViolatingDiagram vd;
        BuildF(vd);
        vd.clipboard.monochrome = monochrome;
        PrintContext picture;
        picture.kind = OutputKind::kPicture;
        picture.clipboard = monochrome;
        picture.pictureSize[0] = 60000;
        picture.pictureSize[1] = -20000;
        CTimingView view(vd, ViewEnvironment{nullptr, &picture});
        RecordingSurface dc;
        view.OnDraw(dc);
        const auto stretched = dc.OfKind(OpKind::GlyphStretched);
        ASSERT_EQ(stretched.size(), 1u);
        EXPECT_EQ(stretched[0]->Bounds(), (LRect{6600 - 160, -2950, 6600, -3050}));
        EXPECT_EQ(stretched[0]->fillColour, Rgb(255, 0, 0));
        EXPECT_EQ(TextAt(dc, "Delay1")->textColour, Rgb(255, 0, 0));
        EXPECT_FALSE(dc.LinesWithColour(Rgb(255, 0, 0)).empty());  // the arrow's line
        EXPECT_TRUE(dc.OfKind(OpKind::Glyph).empty());
    }
}

TEST(Relationships, ErasingPaintsEverythingWhite) {
    ViolatingDiagram vd;
    BuildF(vd);
    CTimingView view(vd, ViewEnvironment{});
    RecordingSurface dc;
    view.OnDraw(dc);
    dc.Clear();
    view.Renderer().DrawRelationships(dc, false, false);
    ASSERT_FALSE(dc.Ops().empty());
    for (const RecordedOp& op : dc.Ops()) {
        if (op.kind == OpKind::Line || op.kind == OpKind::Polyline) {
            EXPECT_EQ(op.pen.colour, Rgb(255, 255, 255));
        }
        if (op.kind == OpKind::Glyph) {
            EXPECT_EQ(op.fillColour, Rgb(255, 255, 255));
        }
        EXPECT_NE(op.kind, OpKind::Text);
    }
    const auto boxes = dc.OfKind(OpKind::FillRect);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Bounds(), (LRect{6800, -3194 + 388, 6800 + 6 * 213, -3194}));  // where the label stood
}

TEST(SampleAndFlagEvents, GeometryOfOneOfEach) {
    Painted p;
    BuildF(p.doc, false);
    static_cast<Waveform*>(SLast(p.doc.waveforms)->item)->laneCount = 1;
    SampleEvent* e = NewSampleEvent();
    CopyName(e->name, "S1");
    CopyName(e->triggerRow, "A");
    e->edge = 1;
    CopyName(e->secondRow, "B");
    CopyName(e->hostRow, "B");
    e->fixedLane = kAutomaticLane;
    e->time = 35e6;
    e->font = MakeLogFont("Arial", 11);
    e->labelOffsetY = kLabelOffsetDefaultY;
    e->labelType = kLabelName;
    ListAppend(p.doc.sampleEvents, e);
    FlagEvent* f = NewFlagEvent();
    CopyName(f->name, "F1");
    CopyName(f->triggerRow, "A");
    CopyName(f->hostRow, "B");
    f->time = 40e6;
    f->tackHeadStyle = 4;
    f->font = MakeLogFont("Arial", 11);
    f->labelOffsetY = kLabelOffsetDefaultY;
    f->labelType = kLabelName;
    ListAppend(p.doc.flagEvents, f);
    p.Make();
    p.Paint();
    // Sample event: dot on A 2 mm above its bottom line, curve down to lane 0 of B, arrow to B's high level.
    const auto ellipses = p.dc.OfKind(OpKind::Ellipse);
    ASSERT_GE(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0]->Bounds(), (LRect{5750, -2250, 5850, -2350}));
    EXPECT_TRUE(p.dc.HasLine({7000, -3000}, {7000, -3300}));
    bool curve = false;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Polyline))
        if (op->pts.front() == (LPoint{5800, -2300}) && op->pts.back() == (LPoint{7000, -3000})) curve = true;
    EXPECT_TRUE(curve);
    EXPECT_EQ(TextAt(p.dc, "S1")->pts[0], (LPoint{7200, -3000 - 213}));
    EXPECT_DOUBLE_EQ(p.view->Caches().Places().Of(e).depth, 3000);
    // Flag: pole from 1 mm below its top (a circle head) to B, dot on A's high level, label above.
    EXPECT_TRUE(p.dc.HasLine({7400, -2000}, {7400, -3700}));
    EXPECT_EQ(ellipses[1]->Bounds(), (LRect{7350, -2050, 7450, -2150}));
    EXPECT_EQ(ellipses[2]->Bounds(), (LRect{7300, -1800, 7500, -2000}));
    EXPECT_EQ(ellipses[2]->brush.kind, BrushKind::Hollow);
    EXPECT_EQ(TextAt(p.dc, "F1")->pts[0], (LPoint{7400 - 235, -1800}));
    EXPECT_DOUBLE_EQ(p.view->Caches().Places().Of(f).depth, 1900);
}

TEST(Annotations, LinesBoxAnchorAndPlacement) {
    Painted p;
    BuildF(p.doc);
    Annotation* a = AddNote(p.doc, 100, 4000, "Note\r\nTwo");
    p.Make();
    p.Paint();
    EXPECT_EQ(TextAt(p.dc, "Note")->pts[0], (LPoint{12200, -4000}));
    EXPECT_EQ(TextAt(p.dc, "Two")->pts[0], (LPoint{12200, -4466}));
    EXPECT_EQ(TextAt(p.dc, "Two")->textColour, Rgb(0, 0, 255));
    EXPECT_NEAR(p.view->Caches().AnnotationBox(a).depth, 932, 1e-9);
    EXPECT_STREQ(a->anchorRow, "B");
    EXPECT_EQ(a->anchorDistance, 300);
    a->anchorMode = 1;  // to the left of the diagram area, bottom on B's line
    CopyName(a->rowName, "B");
    p.Paint();
    EXPECT_EQ(a->anchorMode, 0);
    EXPECT_NEAR(a->x, 0.0, 1e-6);
    EXPECT_NEAR(a->y, 3700 - 932, 1e-9);
}

// A right-hand pane shows no name column: every overlay moves left by its width, annotations too.
TEST(Annotations, RightPaneMovesThemWithTheOtherOverlays) {
    Painted p;
    BuildF(p.doc);
    Annotation* a = AddNote(p.doc, 100, 4000, "Note\r\nTwo");
    p.Make();
    for (int pane : {0, 1, 0x11}) {
        p.view->Transform().SetPaneId(pane);
        p.Paint();
        const int shift = (pane & 1) ? 4000 : 0;
        EXPECT_TRUE(p.dc.HasLine({5800 - shift, -3000}, {6600 - shift, -3000})) << pane;  // the delay's arrow
        EXPECT_EQ(TextAt(p.dc, "Note")->pts[0], (LPoint{12200 - shift, -4000})) << pane;
        EXPECT_EQ(TextAt(p.dc, "Two")->pts[0], (LPoint{12200 - shift, -4466})) << pane;
    }
    // Erasing it in place (window-relative) uses the same shift.
    p.view->Transform().SetPaneId(1);
    p.dc.Clear();
    p.view->Renderer().DrawAnnotation(p.dc, a, false, true);
    const LRect r = p.view->Transform().GetVisibleLogicalRect(&p.dc);
    EXPECT_EQ(TextAt(p.dc, "Note")->pts[0], (LPoint{12200 - 4000 - r.left, -4000 - r.top}));
}

TEST(Drawings, ArrowLabelPaneShiftBraceAndFilledBox) {
    Painted p;
    BuildF(p.doc);
    auto add = [&](int kind, double x1, double y1, double x2, double y2) {
        Drawing* d = NewDrawing();
        d->drawingKind = kind;
        d->x1 = x1, d->y1 = y1, d->x2 = x2, d->y2 = y2;
        d->lineWidth = 1;
        d->font = MakeLogFont("Arial", 10);
        d->labelOffsetY = kLabelOffsetDefaultY;
        ListAppend(p.doc.drawings, d);
        return d;
    };
    Drawing* arrow = add(kDrawArrow, 100e6, 5000, 150e6, 5000);
    arrow->endArrow = 1;
    SetHeapText(&arrow->labelText, "L");
    add(kDrawBrace, 200e6, 5000, 212.5e6, 5000);  // 1000 units: arcs of radius 200
    add(kDrawBrace, 300e6, 5000, 306e6, 5000);    // 480 units: a straight line
    Drawing* box = add(kDrawBox, 400e6, 5000, 450e6, 6000);
    box->filled = 1;
    p.Make();
    p.Paint();
    EXPECT_TRUE(p.dc.HasLine({12200, -5000}, {16200, -5000}));
    EXPECT_EQ(TextAt(p.dc, "L")->pts[0], (LPoint{14200 - 106, -5000 + 194 + 400}));
    EXPECT_EQ(p.dc.OfKind(OpKind::PolygonDevice).size(), 1u);
    const auto arcs = p.dc.OfKind(OpKind::Arc);
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(arcs[0]->pts[0], (LPoint{20200, -4600}));  // the first quarter round (X1 + r, Y + r)
    EXPECT_TRUE(p.dc.HasLine({28200, -5000}, {28680, -5000}));
    bool xorBox = false;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Rectangle))
        if (op->rop == RasterOp::Xor && op->brush.colour == Rgb(255, 255, 255)) xorBox = true;
    EXPECT_TRUE(xorBox);
    // In the right-hand pane the label moves left by the name column once, not twice.
    p.view->Transform().SetPaneId(1);
    p.Paint();
    EXPECT_EQ(TextAt(p.dc, "L")->pts[0].x, 14200 - 4000 - 106);
}

TEST(TimeBreaks, DottedWaveAndCurvedMarks) {
    Painted p;
    BuildF(p.doc);
    auto add = [&](double ns, int style) {
        TimeBreak* b = NewTimeBreak();
        b->time = ns * 1e6;
        b->style = style;
        ListAppend(p.doc.timeBreaks, b);
    };
    add(40, 2);   // A high, B high: dashes 100 long, 60 apart, on the high level
    add(70, 1);   // A low: a zigzag on the low line
    add(60, 0);   // a glyph
    add(600, 2);  // after every row's last state: nothing
    p.Make();
    p.Paint();
    EXPECT_TRUE(p.dc.HasLine({7200, -2100}, {7300, -2100}));
    EXPECT_TRUE(p.dc.HasLine({7360, -2100}, {7460, -2100}));
    EXPECT_TRUE(p.dc.HasLine({7520, -2100}, {7600, -2100}));
    bool zig = false;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Polyline))
        if (op->pts.size() == 4 && op->pts[0] == (LPoint{9600, -2500}) && op->pts[1] == (LPoint{9700, -2350})) zig = true;
    EXPECT_TRUE(zig);
    int curved = 0;
    for (const RecordedOp* g : p.dc.OfKind(OpKind::Glyph))
        if (g->glyphWidth == 7 && g->glyphHeight == 11) ++curved;
    EXPECT_EQ(curved, 2);  // one short glyph on each row (A low, B high)
    for (const RecordedOp& op : p.dc.Ops())
        for (const LPoint& pt : op.pts) EXPECT_NE(pt.x, 4200 + 600 * 80 - 200);
}

TEST(Selection, MarksOnScreenOnlyAndEdgeBox) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.Paint();
    Waveform* a = static_cast<Waveform*>(SFirst(p.doc.waveforms)->item);
    ASSERT_TRUE(p.view->Selection().SelectEdge(a, 0));
    const SelectionItem& it = p.view->Selection().GetSelection().front();
    EXPECT_DOUBLE_EQ(it.time, 20e6);
    EXPECT_DOUBLE_EQ(it.boxTop, 2500 - 500);
    EXPECT_DOUBLE_EQ(it.boxBottom, 2600);
    EXPECT_DOUBLE_EQ(it.boxLeft, 20e6);
    EXPECT_FALSE(p.view->Selection().SelectEdge(a, 12));
    p.Paint();
    int marks = 0;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Polyline))
        if (op->rop == RasterOp::Xor && op->pen.width == 50) ++marks;
    EXPECT_EQ(marks, 1);
    p.output.kind = OutputKind::kPicture;
    p.output.pictureSize[0] = 50000;
    p.output.pictureSize[1] = -10000;
    p.Paint();
    for (const RecordedOp& op : p.dc.Ops()) EXPECT_NE(op.rop, RasterOp::Xor);
    RecordingSurface paper(4000, 6000, 600);
    p.output.kind = OutputKind::kPrinter;
    p.view->OnDraw(paper);
    for (const RecordedOp& op : paper.Ops()) EXPECT_FALSE(op.rop == RasterOp::Xor && op.pen.width == 50);
    EXPECT_EQ(p.view->Selection().GetSelectionOfKind(kHoverEdge), &p.view->Selection().GetSelection().back());
    EXPECT_EQ(p.view->Selection().GetSelectionOfKind(kHoverDrawing), nullptr);
}

TEST(NameColumn, NamesUnitHeaderSeparatorAndRuler) {
    // The stand-in engine: the ruler's labels come from its own "T%d" template.
    StandInPainted p;
    BuildF(p.doc);
    p.doc.look.headerText[0] = "Top\r\n<B>Second</B>";
    WaveformSeparator* sep = NewWaveformSeparator();
    CopyName(sep->name, "Sep");
    sep->extendToWorkArea = 1;
    sep->style = 1;  // dashed
    SetHeapText(&sep->blocks[0].text, "Group");
    sep->blocks[0].font = MakeLogFont("Arial", 10);
    ListAppend(p.doc.waveforms, sep);
    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->name, "R");
    ruler->height = 700;
    ruler->startTime = 0;
    ruler->endTime = 100e6;
    ruler->barStyle = 1;
    ruler->font = MakeLogFont("Arial", 10);
    CopyName(ruler->startWaveform, "Ruler");
    CopyName(ruler->endWaveform, "A");
    ruler->verticalLineStyle = 3;
    ruler->graduationWidth = 1;
    for (double t : {0.0, 50e6}) {
        RulerGraduation* g = NewRulerGraduation();
        g->time = t;
        g->location = 0;
        ListAppend(ruler->graduations, g);
    }
    SetHeapText(&ruler->labelText, "T%d");
    ruler->labelType = kLabelSequential;
    ListAppend(p.doc.waveforms, ruler);
    p.Make();
    p.Paint();
    const RecordedOp* name = TextAt(p.dc, "A");
    EXPECT_EQ(name->pts[0], (LPoint{800, -2500}));
    EXPECT_EQ(name->valign, VAlign::Bottom);
    TextAt(p.dc, "ns");
    EXPECT_EQ(TextAt(p.dc, "Time Unit:")->pts[0], (LPoint{400, -700}));
    EXPECT_EQ(TextAt(p.dc, "Top")->pts[0], (LPoint{4200, -750}));
    EXPECT_EQ(TextAt(p.dc, "Second")->pts[0].y, -750 - 466);
    // Separator: bottom line at 3700 + 500 = 4200, its text standing on it.
    EXPECT_EQ(TextAt(p.dc, "Group")->pts[0], (LPoint{4200, -4200 + 388}));
    // Ruler row at 4900: labels 1.5 mm right of the graduations, on the bottom line.
    EXPECT_EQ(TextAt(p.dc, "T0")->pts[0], (LPoint{4200 + 150, -4900 + 388}));
    TextAt(p.dc, "T1");
    EXPECT_EQ(FindRulerGraduation(ruler, 1, nullptr), SLast(ruler->graduations)->item);
    // Graduation lines from the ruler's row up to row A: span 1.5 mm beyond each, plus the label height.
    EXPECT_EQ(p.view->Caches().RulerSpan(ruler).first, 2500 - 150 - 400);
    EXPECT_EQ(p.view->Caches().RulerSpan(ruler).second, 4900 + 150);
}

TEST(NameColumn, RulerTimeLabelsShowEachGraduationsTime) {
    // The document's own label texts: "Time (Edge)" on the ruler, one graduation every 10 ns.
    Painted p;
    BuildF(p.doc);
    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->name, "R");
    ruler->height = 700;
    ruler->endTime = 200e6;
    ruler->barStyle = 1;
    ruler->font = MakeLogFont("Arial", 10);
    ruler->labelType = kLabelTime;
    // A graduation off the whole unit (shown as it is), the last of its own type.
    for (int i = 0; i < 20; ++i) {
        RulerGraduation* g = NewRulerGraduation();
        g->time = i == 3 ? 32.5e6 : i * 10e6;
        g->location = 0;
        if (i == 19) g->labelType = kLabelSequential;
        ListAppend(ruler->graduations, g);
    }
    ListAppend(p.doc.waveforms, ruler);
    p.Make();
    p.Paint();
    // The ruler's row ends at 3700 + 700; its labels stand on that line.
    std::vector<std::pair<std::string, int>> labels;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Text))
        if (op->pts[0].y > -4400 && op->pts[0].y < -4000) labels.emplace_back(op->text, op->pts[0].x);
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < 19; ++i) {
        const double ns = i == 3 ? 32.5 : i * 10.0;
        expected.emplace_back(i == 3 ? "32.5" : std::to_string(i * 10), 4200 + RoundHalf(ns * 80) + 150);
    }
    expected.emplace_back("19", 4200 + 190 * 80 + 150);
    EXPECT_EQ(labels, expected);
}

TEST(NameColumn, PageTextsOfAZoomedOutDiagramStartRightOfTheNames) {
    // The diagram drawn narrower than the texts: centred and right blocks would start under the
    // name column, which covers them.
    Painted p;
    BuildF(p.doc);
    std::string* texts = p.doc.Doc().m_diagramSettings.headerFooterText;
    texts[1] = "Centred header text";
    texts[4] = "Velmora example";
    texts[5] = "Right footer text";
    p.Make();
    p.view->Transform().SetZoom(0.01);
    p.Paint();
    for (const char* text : {"Centred header text", "Velmora example"})
        EXPECT_EQ(TextAt(p.dc, text)->pts[0].x, 4000 + 200) << text;
    // The right footer follows the centred one instead of printing over it.
    const RecordedOp* centre = TextAt(p.dc, "Velmora example");
    EXPECT_EQ(TextAt(p.dc, "Right footer text")->pts[0].x,
              4000 + 200 + RecordedTextExtent(centre->font, "Velmora example").cx + 200);
}

TEST(Overlays, FollowZoomAndDisplayUnit) {
    struct Case {
        double zoom;
        int unit;
        double perNs;  // logical units per ns
    } cases[] = {{1.0, kUnitNs, 80.0}, {3.0, kUnitNs, 240.0}, {0.01, kUnitPs, 800.0}};
    for (const Case& c : cases) {
        Painted p;
        BuildF(p.doc);
        p.doc.zoom = c.zoom;
        p.doc.SetUnit(c.unit);
        FlagEvent* f = NewFlagEvent();
        CopyName(f->name, "F1");
        CopyName(f->triggerRow, "A");
        CopyName(f->hostRow, "B");
        f->time = 40e6;
        f->tackHeadStyle = 1;
        ListAppend(p.doc.flagEvents, f);
        AddNote(p.doc, 25, 5000, "Note");
        p.Make();
        p.view->OnInitialUpdate();
        p.Paint();
        auto x = [&](double ns) { return static_cast<int>(std::lround(4200 + ns * c.perNs)); };
        EXPECT_TRUE(p.dc.HasLine({x(20), -3000}, {x(30), -3000})) << c.zoom;        // the delay's arrow
        EXPECT_TRUE(p.dc.HasLine({x(40) - 150, -1900}, {x(40) + 150, -1900})) << c.zoom;  // the flag's bar
        EXPECT_EQ(TextAt(p.dc, "Note")->pts[0], (LPoint{x(25), -5000})) << c.zoom;
    }
}

TEST(Selection, RedrawingARowKeepsTheMarksOfOtherRows) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.Paint();
    Waveform* a = static_cast<Waveform*>(SFirst(p.doc.waveforms)->item);
    Waveform* b = static_cast<Waveform*>(SLast(p.doc.waveforms)->item);
    ASSERT_TRUE(p.view->Selection().SelectEdge(a, 0));
    SelectionItem first = p.view->Selection().GetSelection().front();
    ASSERT_TRUE(p.view->Selection().SelectState(b, 2));
    p.view->Selection().GetSelection().insert(p.view->Selection().GetSelection().begin(), first);
    p.dc.Clear();
    p.view->RedrawWaveformRow(p.dc, a, false);
    // The repaint draws every mark once over a fresh picture: none is toggled away.
    int marks = 0;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Polyline))
        if (op->pen.width == 50 && op->pen.colour == Rgb(55, 255, 255)) ++marks;
    EXPECT_EQ(marks, 2);
    const auto clips = p.dc.OfKind(OpKind::ClipIntersect);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips[0]->pts[0].y, -2500 + 550);  // the row's band: 5.5 mm above its line to 1.5 mm below
    EXPECT_EQ(clips[0]->pts[1].y, -2500 - 150);
}

TEST(OutputModes, MonochromePictureAndHiddenRows) {
    SettingsRecord settings;
    settings.SignalColor = Rgb(200, 0, 0);
    Painted p;
    BuildF(p.doc);
    Waveform* a = static_cast<Waveform*>(SFirst(p.doc.waveforms)->item);
    a->hidden = 1;
    p.doc.clipboard.monochrome = 1;
    p.view = std::make_unique<CTimingView>(p.doc, ViewEnvironment{&settings, &p.output});
    // On the screen a hidden row shows in the hidden colour and keeps its place.
    p.Paint();
    EXPECT_EQ(TextAt(p.dc, "A")->textColour, settings.HiddenObjectColor);
    EXPECT_EQ(TextAt(p.dc, "B")->pts[0].y, -3700);
    EXPECT_FALSE(p.dc.LinesWithColour(Rgb(200, 0, 0)).empty());  // B in its own colour
    // In a monochrome clipboard picture the hidden row is gone, B moves up, and colours are black on white.
    p.output.clipboard = true;
    p.view->Caches().DropLayout();
    p.Paint();
    EXPECT_TRUE(p.dc.Texts("A").empty());
    EXPECT_EQ(TextAt(p.dc, "B")->pts[0].y, -1800 - 1200);
    EXPECT_TRUE(p.dc.LinesWithColour(Rgb(200, 0, 0)).empty());
    EXPECT_TRUE(p.dc.HasLine({4200, -3000}, {6600, -3000}));
    for (const RecordedOp* op : p.dc.OfKind(OpKind::FillRect)) EXPECT_EQ(op->fillColour, Rgb(255, 255, 255));
}
