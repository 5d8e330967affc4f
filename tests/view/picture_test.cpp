// The diagram's picture: its geometry for each size, the rows it leaves out, and what it draws.
#include <gtest/gtest.h>

#include "document/app_services.h"
#include "view/picture_copy.h"
#include "view/picture_render.h"
#include "view_fixture.h"

namespace {

using namespace viewtest;

TEST(PictureGeometry, SizesForEachUnitAndRange) {
    ClipboardOptions o;
    o.sizeX = 170;
    o.sizeY = 100;
    o.timeFrom = 100;
    o.timeTo = 300;
    // The size is kept in millimetres whatever unit the dialog shows.
    for (std::int32_t unit : {kSizeMm, kSizeMils, kSizePixels}) {
        o.sizeUnit = unit;
        const PictureGeometry g = ComputePictureGeometry(o, 4000, 500, {96, 96});
        EXPECT_EQ(g.himetric[0], 17000);
        EXPECT_EQ(g.himetric[1], -10000);
        EXPECT_EQ(g.pixels[0], 643);
        EXPECT_EQ(g.pixels[1], 378);
        EXPECT_EQ(g.axisWidthMm, 130);
        EXPECT_TRUE(g.names);
        EXPECT_DOUBLE_EQ(g.rangeZoom, (130 - 2) / (210 * 0.8));  // the range starts 2 mm into the axis
        EXPECT_DOUBLE_EQ(g.fullFitZoom, 130 / (510 * 0.8));
    }
    EXPECT_EQ(ComputePictureGeometry(o, 4000, 500, {192, 144}).pixels[0], 1285);
    EXPECT_EQ(ComputePictureGeometry(o, 4000, 500, {192, 144}).pixels[1], 567);

    // Narrower than the name column: no names, and the time axis takes the whole width. A side
    // under 10 mm counts as 10.
    o.sizeX = 20;
    o.sizeY = 3;
    PictureGeometry g = ComputePictureGeometry(o, 4000, 500, {96, 96});
    EXPECT_EQ(g.axisWidthMm, 20);
    EXPECT_FALSE(g.names);
    EXPECT_TRUE(ComputePictureGeometry(o, 1000, 500, {96, 96}).names);
    EXPECT_EQ(g.himetric[1], -1000);
    // An end of 0 means the diagram's end; a range with no width shows the whole diagram.
    o.timeTo = 0;
    g = ComputePictureGeometry(o, 4000, 499.5, {96, 96});
    EXPECT_EQ(g.timeTo, 500);
    o.timeFrom = 300;
    o.timeTo = 300;
    g = ComputePictureGeometry(o, 4000, 500, {96, 96});
    EXPECT_EQ(g.timeFrom, 300);  // from equal to to still has 10 units of room
    EXPECT_DOUBLE_EQ(g.rangeZoom, (20 - 2) / (10 * 0.8));
    o.timeFrom = 320;
    g = ComputePictureGeometry(o, 4000, 500, {96, 96});
    EXPECT_EQ(g.timeFrom, 0);
    EXPECT_EQ(g.timeTo, 500);
    EXPECT_GT(g.rangeZoom, 0.0);
    // A size typed far too large stays a number: its pixels are then beyond any bitmap.
    o.sizeX = o.sizeY = 2147483647;
    g = ComputePictureGeometry(o, 4000, 500, {96, 96});
    EXPECT_GT(g.himetric[0], 0);
    EXPECT_LT(g.himetric[1], 0);
    EXPECT_GT(g.pixels[0], 32767);
}

// Rows A, R (ruler), B, S (separator), C, D with D hidden by the user.
struct Rows {
    Diagram d;
    CustomRuler* ruler = NewCustomRuler();
    WaveformSeparator* sep = NewWaveformSeparator();
    Rows() {
        d.AddWave("A", kStateLow, {{kStateLow, 10}});
        ListAppend(d.waveforms, ruler);
        d.AddWave("B", kStateLow, {{kStateLow, 10}});
        ListAppend(d.waveforms, sep);
        d.AddWave("C", kStateLow, {{kStateLow, 10}});
        d.AddWave("D", kStateLow, {{kStateLow, 10}})->hidden = 1;
    }
    std::string Hidden() const {
        std::string s;
        for (SListNode* n = SFirst(d.waveforms); n; n = n->next) {
            const int kind = KindOf(n->item);
            const int h = kind == kKindCustomRuler ? static_cast<CustomRuler*>(n->item)->hidden
                          : kind == kKindSeparator ? static_cast<WaveformSeparator*>(n->item)->hidden
                                                   : static_cast<Waveform*>(n->item)->hidden;
            s += h ? '1' : '0';
        }
        return s;
    }
};

TEST(PictureRows, RunOfRowsAndSwitches) {
    struct Case {
        const char* first;
        const char* last;
        bool rulers, separators;
        const char* hidden;  // A R B S C D while the scope lives
    };
    const Case cases[] = {
        {"", "", true, true, "000001"},       // every row; D keeps its own flag
        {"b", "C", true, true, "100001"},     // names match without regard to case
        {"B", "", true, true, "100011"},      // a first name alone: that row only
        {"", "B", false, false, "010101"},    // an empty first name starts the run again after B
        {"X", "", true, true, "101011"},      // a name that names no row: no waveform
    };
    for (const Case& c : cases) {
        Rows r;
        r.sep->hidden = 1;  // hidden by the user: shown when separators are on, hidden again after
        {
            HiddenRowsScope scope(r.d.waveforms, c.first, c.last, c.rulers, c.separators);
            EXPECT_EQ(r.Hidden(), c.hidden) << c.first << "-" << c.last;
        }
        EXPECT_EQ(r.Hidden(), "000101");
    }
}

struct PicturePainted : Painted {
    SettingsRecord settings;
    RecordingSurface picture{643, 378, 96.0};
    RecordingSurface screen{8, 8, 96.0};
    PicturePainted() {
        BuildF(doc);
        settings.SignalColor = Rgb(200, 0, 0);
        view = std::make_unique<CTimingView>(doc, ViewEnvironment{&settings, nullptr});
        view->Transform().SetClientSize(1920, 1080);
        doc.clipboard.sizeX = 170;
        doc.clipboard.sizeY = 100;
    }
    void Render() {
        picture.Clear();
        const PictureGeometry g = ComputePictureGeometry(doc.clipboard, doc.nameColumnWidth, doc.endTime / 1e6, {96, 96});
        RenderPicture(*view, picture, screen, g);
    }
};

TEST(PictureContent, RangeAcrossThePictureAndTheViewAsBefore) {
    PicturePainted p;
    Waveform* a = static_cast<Waveform*>(SFirst(p.doc.waveforms)->item);
    ASSERT_TRUE(p.view->Selection().SelectEdge(a, 0));
    p.view->Transform().SetZoom(2.0);
    p.view->Transform().SetScrollPos(300, 40);
    p.doc.clipboard.timeFrom = 20;
    p.doc.clipboard.timeTo = 30;
    p.Render();
    // A's rising edge at 20 ns, the range's start, stands 2 mm right of the name column.
    const int edge = 4000 + 200;
    bool edgeAtStart = false;
    for (const RecordedOp* op : p.picture.LinesWithColour(Rgb(200, 0, 0)))
        for (const LPoint& pt : op->pts)
            if (std::abs(pt.x - edge) <= 1) edgeAtStart = true;
    EXPECT_TRUE(edgeAtStart);
    // No selection marks in a picture.
    for (const RecordedOp& op : p.picture.Ops()) EXPECT_NE(op.pen.colour, Rgb(55, 255, 255));
    // The view is as it was.
    EXPECT_DOUBLE_EQ(p.view->Transform().Zoom(), 2.0);
    EXPECT_EQ(p.view->Transform().GetHScrollPos(), 300);
    EXPECT_EQ(p.view->Transform().GetVScrollPos(), 40);
    EXPECT_EQ(p.view->Transform().Environment().output, nullptr);
    EXPECT_TRUE(p.view->Transform().Output().IsScreen());
    EXPECT_TRUE(App().Output().IsScreen());
    EXPECT_EQ(p.view->Selection().GetSelection().size(), 1u);
}

// Fourteen rows need more height than 100 mm: the dialog offers a height that holds them, in
// the unit it shows, refuses a lower one with the height they need (the dialog stays open), and
// takes the one it offered.
TEST(PictureContent, TheHeightOfferedHoldsTheRowsAndALowerOneIsRefused) {
    const SettingsRecord keptSettings = App().Settings();  // OK stores the size there
    for (std::int32_t unit : {kSizeMm, kSizePixels}) {
        SCOPED_TRACE(unit);
        PicturePainted p;
        for (int i = 0; i < 12; ++i)
            p.doc.AddWave(("R" + std::to_string(i)).c_str(), kStateLow, {{kStateLow, 100}, {kStateHigh, 400}});
        p.doc.clipboard.sizeUnit = unit;
        const ClipboardOptions before = p.doc.clipboard;
        std::string offered, refused, taken;
        std::int32_t made = 0, need = 0;
        const auto rows = [&](const PictureGeometry& g) { return need = PictureContentHeight(*p.view, p.screen, g); };
        ASSERT_TRUE(CopyOrExportPicture(
            p.doc.Doc(), PictureJob::kExport, {96, 96},
            [&](CopyToClipboardFields& f) {
                offered = f.m_height;
                EXPECT_EQ(p.doc.clipboard.sizeY, before.sizeY) << "the offer changed the options";
                CopyToClipboardFields low = f;
                low.m_height = unit == kSizeMm ? "100" : "378";
                refused = f.m_refusal ? f.m_refusal(low) : "";
                taken = f.m_refusal ? f.m_refusal(f) : "no check";
                return true;
            },
            [&](const PictureGeometry& g) {
                made = -g.himetric[1];
                return true;
            },
            rows));
        EXPECT_GT(std::atoi(offered.c_str()), unit == kSizeMm ? 100 : 378) << offered;
        EXPECT_EQ(offered, std::to_string(PictureHeightInUnit(need, unit, {96, 96})));
        EXPECT_NE(refused.find("at least " + offered + (unit == kSizeMm ? " mm" : " pixels")), std::string::npos)
            << refused;
        EXPECT_EQ(taken, "");
        EXPECT_GE(made, need);
    }
    App().Settings() = keptSettings;
}

// What the picture draws below its rows counts in the height offered and checked: an annotation
// or a drawing 150 mm down, where two rows end at about 25 mm. Left out by its switch, it asks
// for no height.
TEST(PictureContent, TheHeightOfferedHoldsWhatLiesBelowTheRows) {
    struct Case {
        const char* what;
        bool annotation;  // else a box drawing
        std::int32_t shown;  // its switch
    };
    const Case cases[] = {{"annotation", true, 1}, {"drawing", false, 1}, {"annotation left out", true, 0}};
    const SettingsRecord keptSettings = App().Settings();  // OK stores the size there
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PicturePainted p;
        p.doc.clipboard.sizeUnit = kSizeMm;
        if (c.annotation) {
            Annotation* a = NewAnnotation(p.doc.annotations, MakeLogFont("Arial", 10));
            a->x = 100e6;
            a->y = 15000;
            a->useDefaultFont = 1;
            a->edgeIndex = kAnyEdge;
            SetHeapText(&a->text, "Review note");
            ListAppend(p.doc.annotations, a);
            p.doc.clipboard.whatAnnotation = c.shown;
        } else {
            Drawing* d = NewDrawing();
            d->drawingKind = kDrawBox;
            d->x1 = 100e6, d->y1 = 14000, d->x2 = 200e6, d->y2 = 15000;
            d->lineWidth = 1;
            d->lineColour = d->colour = Rgb(0, 0, 160);
            ListAppend(p.doc.drawings, d);
            p.doc.clipboard.whatDelay = c.shown;
        }
        std::string offered, belowOffered, taken;
        int lowest = 0, bottom = 0;
        ASSERT_TRUE(CopyOrExportPicture(
            p.doc.Doc(), PictureJob::kExport, {96, 96},
            [&](CopyToClipboardFields& f) {
                offered = f.m_height;
                CopyToClipboardFields low = f;
                low.m_height = std::to_string(std::atoi(f.m_height.c_str()) - 1);
                belowOffered = f.m_refusal ? f.m_refusal(low) : "no check";
                taken = f.m_refusal ? f.m_refusal(f) : "no check";
                return true;
            },
            [&](const PictureGeometry& g) {
                p.picture.Clear();
                RenderPicture(*p.view, p.picture, p.screen, g);
                bottom = g.himetric[1];
                lowest = 0;
                for (const RecordedOp* op : p.picture.Texts("Review note"))
                    lowest = std::min(lowest, op->pts[0].y - RecordedTextExtent(op->font, op->text).cy);
                for (const RecordedOp* op : p.picture.LinesWithColour(Rgb(0, 0, 160)))
                    lowest = std::min(lowest, op->Bounds().bottom);
                return true;
            },
            [&](const PictureGeometry& g) { return PictureContentHeight(*p.view, p.screen, g); }));
        EXPECT_EQ(taken, "");
        if (c.shown) {
            EXPECT_GE(std::atoi(offered.c_str()), 150) << offered;
            EXPECT_NE(belowOffered, "") << "a height that cuts it off is taken";
            EXPECT_LT(lowest, -14000) << "not drawn";
            EXPECT_GE(lowest, bottom) << "cut off by the picture's bottom";
        } else {
            EXPECT_EQ(offered, "100");
            EXPECT_EQ(belowOffered, "");
        }
    }
    App().Settings() = keptSettings;
}

// A surface for the picture's texts that counts them.
struct CountingSurface : RecordingSurface {
    CountingSurface() : RecordingSurface(8, 8, 96.0) {}
    TextExtent Measure(std::string_view text) override {
        ++measured;
        return RecordingSurface::Measure(text);
    }
    int measured = 0;
};

// How far down a picture reaches is found from the rows near its bottom and what reaches below
// them from anywhere, tied to the first rows: an arrow in the lanes under every row, a label
// placed far below its arrow, a note below the rows. Each alone, the height is the one a paint of
// the whole diagram finds, and the texts measured to find it do not grow with the rows above
// (each with an arrow and its label), ten times as many in the second diagram.
TEST(PictureContent, TheHeightNeededIsFoundFromWhatReachesBelowTheRows) {
    enum Below { kNothing, kLanes, kLabel, kNote };
    int measured[2] = {0, 0};
    for (const int rows : {30, 300}) {
        std::int32_t rowsAlone = 0;
        for (const Below below : {kNothing, kLanes, kLabel, kNote}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, below them " + std::to_string(below));
            PicturePainted p;
            for (int i = 0; i < rows; ++i) {
                const std::string name = "S" + std::to_string(i);
                p.doc.AddWave(name.c_str(), kStateLow, {{kStateLow, 100 + i % 7}, {kStateHigh, 200}});
                if (i > 0)
                    p.doc.AddRelationship(("D" + std::to_string(i)).c_str(), kRelDelay,
                                          ("S" + std::to_string(i - 1)).c_str(), 1, name.c_str(), 1, name.c_str());
            }
            const double bottom = (rows + 2) * 1400.0;  // below A and B, then the rows with their lanes
            if (below == kLanes) p.doc.AddRelationship("Below", kRelDelay, "A", 1, "B", 1, "");
            if (below == kLabel) {
                Relationship* placed = p.doc.AddRelationship("Placed", kRelDelay, "A", 1, "S0", 1, "S0");
                placed->labelOffsetX = 0;
                placed->labelOffsetY = bottom + 3000;
            }
            if (below == kNote) {
                Annotation* a = NewAnnotation(p.doc.annotations, MakeLogFont("Arial", 10));
                a->x = 100e6;
                a->y = bottom + 3000;
                a->useDefaultFont = 1;
                a->edgeIndex = kAnyEdge;
                SetHeapText(&a->text, "Review note");
                ListAppend(p.doc.annotations, a);
            }
            p.doc.Doc().Layout().RecalcLayout(1);
            p.doc.clipboard.whatDelay = p.doc.clipboard.whatAnnotation = p.doc.clipboard.whatName = 1;
            const PictureGeometry g =
                ComputePictureGeometry(p.doc.clipboard, p.doc.nameColumnWidth, p.doc.endTime / 1e6, {96, 96});
            p.view->Scope().SetPaintCulling(false);
            CountingSurface whole;
            const std::int32_t wholeHeight = PictureContentHeight(*p.view, whole, g);
            p.view->Scope().SetPaintCulling(true);
            CountingSurface measure;
            EXPECT_EQ(PictureContentHeight(*p.view, measure, g), wholeHeight);
            if (below == kNothing) rowsAlone = wholeHeight;
            else EXPECT_GT(wholeHeight, rowsAlone) << "nothing below the rows";
            EXPECT_GT(whole.measured, 2 * rows) << "every label is measured in a whole paint";
            measured[rows == 30 ? 0 : 1] = std::max(measured[rows == 30 ? 0 : 1], measure.measured);
        }
    }
    EXPECT_LE(measured[1], measured[0] + 5) << measured[0] << " texts measured for 30 rows";
}

TEST(PictureContent, WholeRangeAtExactlyTheSizeTypedInPixels) {
    struct Case {
        int width, height;
        bool names;  // a picture narrower than the name column shows the range without it
    };
    const Case cases[] = {{100, 80, false}, {643, 378, true}, {1600, 600, true}, {1800, 900, true}, {4000, 1200, true}};
    const SettingsRecord keptSettings = App().Settings();  // OK stores the size there
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PicturePainted p;
        p.doc.AddWave("C", kStateLow, {{kStateLow, 490}, {kStateHigh, 10}});  // rises at 490 ns
        PictureGeometry g;
        RecordingSurface picture;
        ASSERT_TRUE(CopyOrExportPicture(
            p.doc.Doc(), PictureJob::kExport, {96, 96},
            [&](CopyToClipboardFields& f) {
                f.m_unit = f.m_shownUnit = kSizePixels;
                f.m_width = std::to_string(c.width);
                f.m_height = std::to_string(c.height);
                f.m_timeFrom = "0";
                f.m_timeTo = "500";
                return true;
            },
            [&](const PictureGeometry& made) {
                g = made;
                picture = RecordingSurface(g.pixels[0], g.pixels[1], 96.0);
                RenderPicture(*p.view, picture, p.screen, g);
                return true;
            }));
        EXPECT_EQ(g.pixels[0], c.width);
        EXPECT_EQ(g.pixels[1], c.height);
        EXPECT_EQ(picture.Texts("A").empty(), !c.names);
        EXPECT_EQ(p.doc.clipboard.whatName, 1);  // asked for, and still so after
        // The dialog shows the size as it was typed the next time.
        CopyToClipboardFields shown;
        CopyOrExportPicture(p.doc.Doc(), PictureJob::kExport, {96, 96}, [&](CopyToClipboardFields& f) {
            shown = f;
            return false;
        }, nullptr);
        EXPECT_EQ(shown.m_width, std::to_string(c.width));
        EXPECT_EQ(shown.m_height, std::to_string(c.height));

        // C's rising edge at 490 ns where the range puts it, inside the picture.
        const int left = (c.names ? 4000 : 0) + 200;
        const int edge = left + RoundHalf(490 * g.rangeZoom * 80);
        EXPECT_LT(picture.ToDevice({edge, 0}).x, c.width);
        EXPECT_GT(picture.ToDevice({edge, 0}).x, c.width * 9 / 10) << "the range fills the picture";
        bool edgeFound = false;
        for (const RecordedOp* op : picture.LinesWithColour(Rgb(200, 0, 0)))
            if (op->pts.size() == 2 && std::abs(op->pts[0].x - edge) <= 1 && std::abs(op->pts[1].x - edge) <= 1)
                edgeFound = true;
        EXPECT_TRUE(edgeFound) << "no edge at " << edge;
        // The main ruler's numbers stand apart, left to right, the last inside the picture.
        std::vector<int> numbers;
        for (const RecordedOp* op : picture.OfKind(OpKind::Text))
            if (!op->text.empty() && std::isdigit(static_cast<unsigned char>(op->text[0]))) {
                numbers.push_back(op->pts[0].x);
                EXPECT_LE(std::stod(op->text), 510) << "the ruler ends with the range and its room";
            }
        ASSERT_GE(numbers.size(), 2u);
        for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_GT(numbers[i], numbers[i - 1]);
        EXPECT_LT(picture.ToDevice({numbers.back(), 0}).x, c.width);
    }
    App().Settings() = keptSettings;
}

// A picture draws a row as one bar only where its edges crowd closer than a dot all along it: a
// row whose first two states are short but whose others are long shows its states.
TEST(PictureContent, RowsAreBarsOnlyWhereTheirEdgesCrowdTogether) {
    PicturePainted p;
    Waveform* sparse = p.doc.AddWave("S", kStateLow, {{kStateHigh, 1}, {kStateLow, 1}, {kStateHigh, 498}});
    Waveform* dense = p.doc.AddWave("C", kStateLow, {});
    for (int i = 0; i < 2000; ++i) ListAppend(dense->edges, NewEdge(nullptr, -1, i % 2 ? kStateLow : kStateHigh, 0.25e6));
    p.Render();
    std::vector<int> bars;  // the depth of each bar
    for (const RecordedOp* op : p.picture.OfKind(OpKind::Line))
        if (op->pen.width == 400) bars.push_back(op->pts[0].y);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], RoundHalf(-p.view->Caches().Places().Of(dense).depth) + 200);
    // S's rise at 0 and fall at 1 ns are drawn as edges.
    const int s = RoundHalf(-p.view->Caches().Places().Of(sparse).depth);
    int edges = 0;
    for (const RecordedOp* op : p.picture.OfKind(OpKind::Line))
        if (op->pts[0].x == op->pts[1].x && std::min(op->pts[0].y, op->pts[1].y) == s) ++edges;
    EXPECT_GE(edges, 3);
}

TEST(PictureContent, MonochromeHeadersAndSwitches) {
    PicturePainted p;
    p.doc.Doc().m_diagramSettings.headerFooterText[1] = "Header line";
    p.doc.Doc().m_diagramSettings.headerFooterText[3] = "Footer line";
    // Headers and footers show as the settings say.
    p.settings.ShowPrintHeadersFooters = 0;
    p.Render();
    EXPECT_TRUE(p.picture.Texts("Header line").empty());
    p.settings.ShowPrintHeadersFooters = 1;
    p.Render();
    EXPECT_FALSE(p.picture.Texts("Header line").empty());
    EXPECT_FALSE(p.picture.Texts("Footer line").empty());
    EXPECT_FALSE(p.picture.LinesWithColour(Rgb(200, 0, 0)).empty());
    EXPECT_FALSE(p.picture.Texts("Delay1").empty());

    // Monochrome: black on white only; delays and names left out when their switches are off.
    p.doc.clipboard.monochrome = 1;
    p.doc.clipboard.whatDelay = 0;
    p.doc.clipboard.whatName = 0;
    p.Render();
    EXPECT_FALSE(p.picture.Texts("Header line").empty());
    EXPECT_TRUE(p.picture.LinesWithColour(Rgb(200, 0, 0)).empty());
    for (const RecordedOp* op : p.picture.OfKind(OpKind::FillRect)) EXPECT_EQ(op->fillColour, Rgb(255, 255, 255));
    for (const RecordedOp* op : p.picture.OfKind(OpKind::Text))
        EXPECT_EQ(op->textColour, Rgb(0, 0, 0)) << op->text;  // the grey header and footer too
    EXPECT_TRUE(p.picture.Texts("Delay1").empty());
    EXPECT_TRUE(p.picture.Texts("A").empty());
}

// In a picture too narrow for the header's blocks side by side, each follows the one before it
// instead of printing over it; the footer's alike.
TEST(PictureContent, HeaderAndFooterBlocksNeverPrintOverEachOther) {
    for (const int widthMm : {26, 170}) {
        SCOPED_TRACE(widthMm);
        PicturePainted p;
        p.settings.ShowPrintHeadersFooters = 1;
        p.doc.clipboard.sizeX = widthMm;
        const char* texts[6] = {"Left header", "Centre header", "Right header", "Left footer", "", "Right footer"};
        for (int i = 0; i < 6; ++i) p.doc.Doc().m_diagramSettings.headerFooterText[i] = texts[i];
        p.Render();
        for (const int first : {0, 3}) {
            std::vector<std::pair<int, int>> spans;  // left and right of each block's text
            for (int i = first; i < first + 3; ++i) {
                if (!*texts[i]) continue;
                const auto ops = p.picture.Texts(texts[i]);
                ASSERT_EQ(ops.size(), 1u) << texts[i];
                spans.push_back({ops[0]->pts[0].x, ops[0]->pts[0].x + RecordedTextExtent(ops[0]->font, texts[i]).cx});
            }
            for (std::size_t k = 1; k < spans.size(); ++k) EXPECT_GT(spans[k].first, spans[k - 1].second) << first;
        }
    }
}

TEST(PictureContent, HiddenRowsStayOutEvenWithShowHidden) {
    PicturePainted p;
    p.settings.ShowHidden = 1;
    static_cast<Waveform*>(SFirst(p.doc.waveforms)->item)->hidden = 1;
    p.Render();
    EXPECT_TRUE(p.picture.Texts("A").empty());
    EXPECT_FALSE(p.picture.Texts("B").empty());
}

}  // namespace
