// The numbers of the time scale as each output draws them (the window, a printed page, a
// picture): never touching one another, never past the edge of their area, and at the step the
// paint picks wherever its numbers fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/app_services.h"
#include "view/picture_render.h"
#include "view/print/diagram_print_job.h"
#include "view/time_scale_layout.h"
#include "view_fixture.h"

using namespace view;
using namespace viewtest;

namespace {

const PrinterMetrics kA4{210, 297, 827, 1169, 100.0, 100.0};

struct LabelBox {
    std::string text;
    int left = 0;
    int right = 0;
};

bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789.") == std::string::npos; }

// The scale's numbers drawn on dc below the top of the area (in the ruler font, in its band).
std::vector<LabelBox> ScaleNumbers(const RecordingSurface& dc, int top, const SettingsRecord& settings) {
    const LogFont ruler = GetZoomedFont(settings.RulerFont, 1.0);
    std::vector<LabelBox> out;
    for (const RecordedOp* op : dc.OfKind(OpKind::Text)) {
        if (!IsNumber(op->text) || !(op->font == ruler) || op->pts[0].y > top || op->pts[0].y < top - 750) continue;
        const TextExtent e = RecordedTextExtent(op->font, op->text);
        out.push_back({op->text, op->pts[0].x, op->pts[0].x + e.cx});
    }
    std::sort(out.begin(), out.end(), [](const LabelBox& a, const LabelBox& b) { return a.left < b.left; });
    return out;
}

std::string Texts(const std::vector<LabelBox>& labels) {
    std::string s;
    for (const LabelBox& l : labels) s += l.text + " ";
    return s;
}

// At least two numbers, each whole within [left, right], each half a digit clear of the next.
void ExpectApartAndInside(const std::vector<LabelBox>& labels, int left, int right, const SettingsRecord& settings,
                          const std::string& where) {
    const int gap = (RecordedTextExtent(GetZoomedFont(settings.RulerFont, 1.0), "0").cx + 1) / 2;
    EXPECT_GE(labels.size(), 2u) << where;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_GE(labels[i].left, left) << where << ": " << labels[i].text;
        EXPECT_LE(labels[i].right, right) << where << ": " << labels[i].text;
        if (i + 1 < labels.size())
            EXPECT_GE(labels[i + 1].left - labels[i].right, gap) << where << ": " << Texts(labels);
    }
}

// A 30 us diagram of one clock-like row, in ns.
struct LongDiagram : Painted {
    SettingsRecord settings;
    LongDiagram() {
        doc.endTime = 30000 * 1e6;
        doc.AddWave("A", kStateLow, {{kStateLow, 10000}, {kStateHigh, 10000}, {kStateLow, 10000}});
        view = std::make_unique<CTimingView>(doc, ViewEnvironment{&settings, &output});
        view->Transform().SetScreenDpi(96.0);
    }
};

}  // namespace

TEST(TimeScaleNumbers, ApartAndWholeInTheWindowAtEveryWidthAndZoom) {
    LongDiagram d;
    for (int width : {640, 1000, 1600, 1920}) {
        d.view->Transform().SetClientSize(width, 800);
        // Full View: the whole 30 us across the time area; then zoomed in from there.
        const double widthLogical = width * 2540.0 / 96.0;
        const double full = (widthLogical - d.doc.nameColumnWidth - 400) / (30000 * 80.0);
        for (double zoom : {full, full * 1.37, full * 3, full * 20, 1.0, 64.0}) {
            d.view->Transform().SetZoom(zoom);
            for (int scroll : {0, 7777, 123457}) {
                d.view->Transform().SetScrollPos(scroll, 0);
                d.dc.Clear();
                d.view->OnDraw(d.dc);
                const LRect R = d.view->Transform().GetVisibleLogicalRect(nullptr);
                ExpectApartAndInside(ScaleNumbers(d.dc, R.top, d.settings), R.left + d.doc.nameColumnWidth, R.right,
                                     d.settings,
                                     "width " + std::to_string(width) + " zoom " + std::to_string(zoom) + " scroll " +
                                         std::to_string(scroll));
            }
        }
    }
}

TEST(TimeScaleNumbers, ApartAndWholeOnEveryPrintedPage) {
    for (int across : {1, 2, 3}) {
        for (bool namesOnAllPages : {true, false}) {
            LongDiagram d;
            d.settings.PrintingWhatSignalName = namesOnAllPages;
            d.settings.PrintingWhatRulerOnAllPages = 1;
            d.view->Transform().SetClientSize(1200, 800);
            d.view->OnInitialUpdate();
            PrintChoices choices;
            choices.pagesAcross = across;
            DiagramPrintJob job(*d.view, d.settings, choices);
            job.onOutput = [](const PrintContext* o) { App().SetOutput(o ? *o : PrintContext{}); };
            RecordingSurface measure(827, 1169, 100.0);
            const int pages = job.Begin(measure, kA4);
            for (int p = 1; p <= pages; ++p) {
                RecordingSurface page(827, 1169, 100.0);
                job.PrintPage(page, p);
                const LRect R = job.LastPageRect();
                const bool names = namesOnAllPages || (p - 1) % across == 0;
                ExpectApartAndInside(ScaleNumbers(page, R.top, d.settings),
                                     names ? R.left + d.doc.nameColumnWidth : R.left, R.right, d.settings,
                                     std::to_string(across) + " across, page " + std::to_string(p));
            }
        }
    }
}

TEST(TimeScaleNumbers, ApartAndWholeInPicturesOfEverySize) {
    LongDiagram d;
    d.doc.clipboard.whatRuler = 1;
    d.doc.clipboard.whatName = 1;
    RecordingSurface screen(8, 8, 96.0);
    for (const auto& [w, h] : {std::pair{60, 40}, {120, 60}, {170, 100}, {400, 100}}) {
        d.doc.clipboard.sizeX = w;
        d.doc.clipboard.sizeY = h;
        const PictureGeometry g = ComputePictureGeometry(d.doc.clipboard, d.doc.nameColumnWidth, 30000, {96, 96});
        RecordingSurface picture(g.pixels[0], g.pixels[1], 96.0);
        RenderPicture(*d.view, picture, screen, g);
        ExpectApartAndInside(ScaleNumbers(picture, 0, d.settings), g.names ? d.doc.nameColumnWidth : 0, g.himetric[0],
                             d.settings, std::to_string(w) + " x " + std::to_string(h) + " mm");
    }
}

// Where the step the paint picks leaves its numbers room, the scale keeps it, odd ones too.
TEST(TimeScaleNumbers, KeepTheStepThePaintPicksWhereItsNumbersFit) {
    struct Case {
        double zoom;
        int paintStep;  // the paint's label step at that zoom
        std::vector<std::string> firstNumbers;
    };
    const Case cases[] = {
        {1.0, 5, {"0", "25", "50", "75"}},
        {0.0769, 35, {"0", "175", "350"}},
        {0.06, 45, {"0", "225", "450"}},
    };
    for (const Case& c : cases) {
        Painted p;
        BuildF(p.doc);
        p.Make();
        p.view->Transform().SetZoom(c.zoom);
        p.Paint();
        EXPECT_EQ(p.view->Renderer().m_timeScaleStep, c.paintStep) << c.zoom;
        const LRect R = p.view->Transform().GetVisibleLogicalRect(nullptr);
        const std::vector<LabelBox> labels = ScaleNumbers(p.dc, R.top, p.view->Transform().Settings());
        ASSERT_GE(labels.size(), c.firstNumbers.size()) << c.zoom;
        for (std::size_t i = 0; i < c.firstNumbers.size(); ++i) EXPECT_EQ(labels[i].text, c.firstNumbers[i]) << c.zoom;
    }
}

TEST(TimeScaleNumbers, CoarserSpacingsFollowTheOneTwoFiveSeries) {
    const std::pair<double, double> cases[] = {{625, 1000}, {775, 1000}, {1000, 2000}, {2, 5}, {5, 10}, {0.25, 0.5}, {175, 200}};
    for (const auto& [spacing, next] : cases) EXPECT_DOUBLE_EQ(NextCoarserLabelSpacing(spacing), next) << spacing;
}

namespace {

// A diagram whose edges lie nanoseconds apart, shown in a coarse unit: the numbers take the
// decimals their spacing needs, however many, and tell their times apart.
TEST(TimeScaleNumbers, AFineDiagramShownInACoarseUnitGetsEveryDecimalItNeeds) {
    struct Case {
        double unitFactor;  // the unit shown
        double logicalPerFs;
        std::vector<std::string> first;
    } cases[] = {
        {1e15, 80.0 / 1e6, {"0.000000000", "0.000000025", "0.000000050"}},  // ns at zoom 1, shown in s
        {1e15, 80.0 / 1e3, {"0.000000000000", "0.000000000025", "0.000000000050"}},  // ps, in s
        {1e9, 80.0 / 1e6, {"0.000", "0.025", "0.050"}},  // ns, in us
    };
    for (const Case& c : cases) {
        TimeScaleInput in;
        in.step = 1.0;
        in.unitFactor = c.unitFactor;
        in.first = 0.0;
        in.last = 200.0 / c.logicalPerFs * 40;
        in.left = 0;
        in.right = 8000;
        in.toX = [&](double t) { return t * c.logicalPerFs; };
        const TimeScaleLayout scale =
            LayOutTimeScale(in, [](std::string_view text) { return TextExtent{static_cast<int>(60 * text.size()), 200}; });
        ASSERT_GE(scale.labels.size(), c.first.size()) << c.unitFactor;
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(scale.labels[i].text, c.first[i]) << c.unitFactor;
    }
}

}  // namespace
