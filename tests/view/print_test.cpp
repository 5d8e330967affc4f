// Printed pages of a diagram without a printer: the page arithmetic, and each page's content drawn
// on a recording surface of an A4 page at 100 dots per inch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "document/app_services.h"
#include "document/design_files.h"
#include "document/model/lookups.h"
#include "document/timing_doc.h"
#include "view/print/diagram_print_job.h"
#include "view/print/page_layout.h"
#include "view/print/print_options_exchange.h"
#include "view/timing_doc_source.h"
#include "view_fixture.h"
#include "tests/unique_temp.h"

using namespace view;
using namespace viewtest;

namespace {
const PrinterMetrics kA4{210, 297, 827, 1169, 100.0, 100.0};

PageSetup Margins(int margin, bool names = true, bool ruler = true) {
    PageSetup s;
    s.marginTopMm = s.marginBottomMm = s.marginLeftMm = s.marginRightMm = margin;
    s.nameColumnWidth = 4000;
    s.namesOnAllPages = names;
    s.rulerOnAllPages = ruler;
    return s;
}

RecordingSurface A4Page() { return RecordingSurface(827, 1169, 100.0); }

// The x of every text drawn with the given content.
std::vector<int> TextXs(const RecordingSurface& dc, const char* text) {
    std::vector<int> xs;
    for (const RecordedOp* op : dc.Texts(text)) xs.push_back(op->pts[0].x);
    return xs;
}
}  // namespace

TEST(PageLayout, WidthHeightAndPageCounts) {
    struct Case {
        const char* what;
        PrinterMetrics printer;
        PageSetup setup;
        int across;
        double height;
        int width, pageHeight, down;
    };
    const Case cases[] = {
        // (210 - 10 - 10 - 10) x 100 - 4000; (297 - 10 - 10 - 10) x 100
        {"one page", kA4, Margins(10), 1, 5000, 14000, 26700, 1},
        // names on all pages cost the time axis a name column for each further page
        {"two across, names repeated", kA4, Margins(10), 2, 5000, 28000, 26700, 1},
        {"two across, names once", kA4, Margins(10, false), 2, 5000, 32000, 26700, 1},
        // a further page shows its height less the time-scale band: exactly two pages high
        // gives two pages, not an empty third
        {"exact multiple", kA4, Margins(10), 1, 26700 + 25300, 14000, 26700, 2},
        {"just over", kA4, Margins(10), 1, 26700 + 25300 + 1, 14000, 26700, 3},
        // margins wider than the paper still leave 10 mm of rows on each page
        {"margins beyond the paper", kA4, Margins(150), 3, 5000, 1000, 2400, 4},
        {"no pages across counts as one", kA4, Margins(10), 0, 5000, 14000, 26700, 1},
    };
    for (const Case& c : cases) {
        const PageLayout l = ComputePageLayout(c.printer, c.setup, c.across, c.height, 500);
        EXPECT_EQ(l.printableWidth, c.width) << c.what;
        EXPECT_EQ(l.pageHeight, c.pageHeight) << c.what;
        EXPECT_EQ(l.pagesDown, c.down) << c.what;
        EXPECT_GT(l.zoom, 0.0) << c.what;
    }
    // The zoom spreads the span over the printable width: 500 units of 0.8 mm at zoom 1.
    const PageLayout l = ComputePageLayout(kA4, Margins(10), 1, 5000, 500);
    EXPECT_DOUBLE_EQ(l.zoom, 14000.0 / (500 * 80));
}

TEST(PageLayout, PageOriginsStepByThePrintableAreaOnEachAxis) {
    PageSetup s = Margins(10);
    s.headerHeight = 1000;  // header zone 20 mm
    const PageLayout l = ComputePageLayout(kA4, s, 2, 60000, 500);
    EXPECT_EQ(l.headerZoneMm, 20);
    // Across: 827 - round(20 x 3.937) - round(10 x 3.937) - round(40 x 3.937) = 827 - 79 - 39 - 157.
    EXPECT_EQ(PageDeviceOrigin(kA4, s, l, 1, 0, 0).x, 552);
    // Down: the page's rows, (297 - 30 - 10) mm less the 14 mm band, at 3.937 dots a millimetre.
    EXPECT_EQ(PageDeviceOrigin(kA4, s, l, 0, 1, 0).y, 957);
    EXPECT_EQ(PageDeviceOrigin(kA4, s, l, 0, 2, 0).y, 1913);  // rounded once, not per page
    // Whether the scale is printed on every page or not, the band hides the same rows.
    PageSetup noRuler = s;
    noRuler.rulerOnAllPages = false;
    EXPECT_EQ(PageDeviceOrigin(kA4, noRuler, l, 0, 1, 0).y, 957);
    // A range offset of 123.45 mm moves every page by 123 mm.
    EXPECT_EQ(PageDeviceOrigin(kA4, s, l, 0, 0, 12345).x, 484);
    // A printer with half the resolution down steps by half as many dots down.
    const PrinterMetrics coarse{210, 297, 827, 585, 100.0, 50.0};
    EXPECT_EQ(PageDeviceOrigin(coarse, s, l, 0, 1, 0).y, 478);
}

TEST(PageLayout, FooterStandsUnderTheDiagramButWithinThePage) {
    PageLayout l;
    l.headerZoneMm = 10;
    l.footerZoneMm = 10;
    EXPECT_EQ(FooterLineY(kA4, l, -1000, 5000), -2000 - 5000);      // 10 mm under a short diagram
    EXPECT_EQ(FooterLineY(kA4, l, -1000, 90000), -1000 - 26700);    // the page's bottom on a tall one
}

namespace {
struct PrintFixture {
    Diagram doc;
    SettingsRecord settings;
    std::unique_ptr<CTimingView> view;
    std::vector<LRect> rects;  // each page's printable area, as the view drew it
    PageTexts texts;
    PageLayout layout;
    PrintFixture() {
        doc.AddWave("A", kStateLow, {{kStateLow, 100}, {kStateHigh, 100}, {kStateLow, 300}});
        doc.AddWave("B", kStateLow, {{kStateLow, 150}, {kStateHigh, 350}});
        doc.AddWave("C", kStateHigh, {{kStateHigh, 200}, {kStateLow, 300}});
        doc.AddWave("D", kStateLow, {{kStateLow, 500}});
        DiagramSettings& d = doc.Doc().m_diagramSettings;
        d.marginTop = d.marginBottom = d.marginLeft = d.marginRight = 10;
        view = std::make_unique<CTimingView>(doc, ViewEnvironment{&settings});
        view->Transform().SetClientSize(1200, 800);
        view->OnInitialUpdate();
        view->Transform().SetZoom(1.0);
    }
    // Each page's recording.
    std::vector<RecordingSurface> Print(const PrintChoices& choices) {
        DiagramPrintJob job(*view, settings, choices);
        job.onOutput = [](const PrintContext* o) { App().SetOutput(o ? *o : PrintContext{}); };
        RecordingSurface measure = A4Page();
        const int pages = job.Begin(measure, kA4);
        std::vector<RecordingSurface> out;
        rects.clear();
        for (int p = 1; p <= pages; ++p) {
            out.push_back(A4Page());
            job.PrintPage(out.back(), p);
            rects.push_back(job.LastPageRect());
        }
        texts = job.Texts();
        layout = job.Layout();
        return out;
    }
};
}  // namespace

TEST(DiagramPrint, PagesAcrossShareTheSpanAndRepeatTheNamesWhenAsked) {
    PrintFixture f;
    PrintChoices two;
    two.pagesAcross = 2;
    auto pages = f.Print(two);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(TextXs(pages[0], "A").size(), 1u);
    EXPECT_EQ(TextXs(pages[1], "A").size(), 1u);  // names on all pages
    // Page 2 starts where page 1's time axis ends: the time scale's last label on page 1 and the
    // first on page 2 follow on from each other.
    EXPECT_FALSE(pages[0].TextsContaining("200").empty());
    EXPECT_FALSE(pages[1].TextsContaining("400").empty());
    EXPECT_TRUE(pages[1].TextsContaining("100").empty());

    f.settings.PrintingWhatSignalName = 0;
    pages = f.Print(two);
    EXPECT_EQ(TextXs(pages[0], "A").size(), 1u);
    EXPECT_TRUE(TextXs(pages[1], "A").empty());
}

TEST(DiagramPrint, RowsAndRangeChosenPrintAloneAndEverythingComesBack) {
    PrintFixture f;
    Waveform* b = static_cast<Waveform*>(SFirst(f.doc.waveforms)->next->item);
    Waveform* d = static_cast<Waveform*>(SFirst(f.doc.waveforms)->next->next->next->item);
    d->hidden = 1;  // a row hidden by the user stays hidden in the range
    PrintChoices c;
    c.firstWaveform = "b";
    c.lastWaveform = "D";
    c.timeRangeMode = 2;
    c.from = 100;
    c.to = 200;
    const double zoom = f.view->Transform().Zoom();
    f.view->Transform().SetScrollPos(37, 11);
    auto pages = f.Print(c);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].Texts("A").empty());
    EXPECT_EQ(pages[0].Texts("B").size(), 1u);
    EXPECT_EQ(pages[0].Texts("C").size(), 1u);
    EXPECT_TRUE(pages[0].Texts("D").empty());
    // 100 ns lies at the start of the time axis, 200 ns at the end of the printable width (the
    // scale's labels centre on their ticks).
    const LRect& R = f.rects[0];
    const auto at100 = pages[0].Texts("100");
    const auto at200 = pages[0].Texts("200");
    ASSERT_EQ(at100.size(), 1u);
    ASSERT_EQ(at200.size(), 1u);
    EXPECT_NEAR(at100[0]->pts[0].x, R.left + 4000 + 200, 400);
    EXPECT_NEAR(at200[0]->pts[0].x, R.left + 4000 + 200 + 14000, 400);
    // Afterwards: flags, zoom, pans and scroll as before.
    EXPECT_EQ(b->hidden, 0);
    EXPECT_EQ(d->hidden, 1);
    EXPECT_DOUBLE_EQ(f.view->Transform().Zoom(), zoom);
    EXPECT_TRUE(f.view->Transform().Output().IsScreen());
    EXPECT_EQ(f.view->Transform().GetHScrollPos(), 37);
    EXPECT_EQ(&f.view->Transform().Settings(), &f.settings);
}

TEST(DiagramPrint, NamesAndWaveformsStandOnTheSameRowsUnderTheHeaderZone) {
    PrintFixture f;
    f.doc.Doc().m_diagramSettings.headerFooterText[0] = "Title";
    f.doc.Doc().m_diagramSettings.headerFooterFont[0] = MakeLogFont("Arial", 20);
    auto pages = f.Print({});
    const auto name = pages[0].Texts("A");
    ASSERT_EQ(name.size(), 1u);
    // The row's low level line runs at its bottom, where the name stands (text bottom aligned).
    const int y = name[0]->pts[0].y;
    bool found = false;
    for (const RecordedOp* op : pages[0].OfKind(OpKind::Line))
        if (op->pts[0].y == y && op->pts[1].y == y && op->pts[0].x > 5000) found = true;
    EXPECT_TRUE(found) << "no waveform line at the name's y " << y;
}

// The window's selection stays in the window: names selected there print as every other name,
// on every page, as they show in a picture.
TEST(DiagramPrint, SelectedNamesPrintAsTheOthers) {
    PrintFixture f;
    f.settings.SelectedSignalColor = Rgb(200, 0, 0);
    for (const char* name : {"A", "B"})
        f.view->Selection().AddSelectedWaveform(FindWaveformByName(name, f.doc.waveforms)->item);
    PrintChoices two;
    two.pagesAcross = 2;
    for (const RecordingSurface& page : f.Print(two))
        for (const char* name : {"A", "B", "C"}) {
            const auto texts = page.Texts(name);
            ASSERT_EQ(texts.size(), 1u) << name;
            EXPECT_EQ(texts[0]->textColour, f.settings.UnselectedSignalColor) << name;
        }
}

TEST(DiagramPrint, HeadersAndFootersExpandTheirFieldsAndKeepTheirZones) {
    PrintFixture f;
    DiagramSettings& d = f.doc.Doc().m_diagramSettings;
    d.properties[kPropTitle] = "Bus cycle";
    d.year = 2026;
    d.headerFooterText[1] = "%title\r\n%date(%Y)";
    d.headerFooterText[5] = "page of %author";
    d.properties[kPropAuthor] = "R. Lane";
    for (auto& font : d.headerFooterFont) font = MakeLogFont("Arial", 10);
    auto pages = f.Print({});
    const auto title = pages[0].Texts("Bus cycle");
    const auto year = pages[0].Texts("2026");
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(year.size(), 1u);
    // The last line stands on the printable area's top, the one before it a line higher; the
    // header zone (margin plus two lines, rounded up to whole mm) pushes that top down.
    const int line = f.texts.header[1].widest.cy;
    EXPECT_EQ(f.texts.headerHeight, 2 * line);
    const LRect& R = f.rects[0];
    EXPECT_NEAR(R.top, -(10 + (2 * line + 99) / 100) * 100, 13);  // to half a dot
    EXPECT_EQ(year[0]->valign, VAlign::Bottom);
    EXPECT_EQ(year[0]->pts[0].y, R.top);
    EXPECT_EQ(title[0]->pts[0].y, R.top + line);
    EXPECT_EQ(title[0]->pts[0].x, (R.left + R.right - f.texts.header[1].widest.cx) / 2);
    // The footer hangs 10 mm under the diagram, right-aligned.
    const auto footer = pages[0].Texts("page of R. Lane");
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0]->valign, VAlign::Top);
    EXPECT_EQ(footer[0]->pts[0].x, R.right - f.texts.footer[2].widest.cx);

    // Switched off the texts go, the zones stay: the rows print where they did.
    const int nameY = pages[0].Texts("A")[0]->pts[0].y;
    f.settings.PrintingWhatHeadersFooters = 0;
    pages = f.Print({});
    EXPECT_TRUE(pages[0].Texts("Bus cycle").empty());
    EXPECT_TRUE(pages[0].Texts("page of R. Lane").empty());
    EXPECT_EQ(pages[0].Texts("A")[0]->pts[0].y, nameY);
}

TEST(DiagramPrint, FramesFollowTheirSwitches) {
    PrintFixture f;
    f.settings.PrintingTopFrame = 1;
    f.settings.PrintingInsideFrame = 1;
    auto pages = f.Print({});
    auto framed = [](const RecordingSurface& dc, bool vertical, int at) {
        for (const RecordedOp* op : dc.OfKind(OpKind::Line)) {
            if (op->pen.width < 50) continue;
            if (vertical ? (op->pts[0].x == at && op->pts[1].x == at) : (op->pts[0].y == at && op->pts[1].y == at))
                return true;
        }
        return false;
    };
    const LRect R = f.rects[0];
    // Frame lines lie wholly inside the page's rectangle: the top one (thin, a margin is set)
    // half its width under the top.
    EXPECT_TRUE(framed(pages[0], false, R.top - 25));
    EXPECT_TRUE(framed(pages[0], true, R.left + 4000));  // after the name column
    EXPECT_FALSE(framed(pages[0], true, R.left + 25));   // no left frame
    f.settings.PrintingTopFrame = 0;
    pages = f.Print({});
    EXPECT_FALSE(framed(pages[0], false, R.top - 25));
}

// A full page ends where it ends, and a row's bottom line may fall right there: the bottom frame
// lies under the page's rows with a gap, never on that line.
TEST(DiagramPrint, TheLastRowOfAFullPageKeepsClearOfTheBottomFrame) {
    PrintFixture f;
    for (int i = 0; i < 40; ++i) f.doc.AddWave(("R" + std::to_string(i)).c_str(), kStateLow, {{kStateLow, 500}});
    DiagramSettings& d = f.doc.Doc().m_diagramSettings;
    d.marginTop = d.marginBottom = d.marginLeft = d.marginRight = 0;
    f.settings.PrintingBottomFrame = 1;
    // Where the first page's rows end (1 mm above the clip the paint sets first), and the lowest
    // row line above it.
    auto rowsEnd = [](const RecordingSurface& page) { return page.OfKind(OpKind::ClipIntersect).at(0)->Bounds().bottom + 100; };
    auto lowestRowLine = [](const RecordingSurface& page, int end) {
        int lowest = 0;
        for (const RecordedOp* op : page.OfKind(OpKind::Line))
            if (op->pen.width == 1 && op->pts[0].y == op->pts[1].y && op->pts[0].y >= end)
                lowest = std::min(lowest, op->pts[0].y);
        return lowest;
    };
    auto pages = f.Print({});
    ASSERT_GE(pages.size(), 2u);
    // The first row grows so that a row's line falls exactly where the page's rows end.
    static_cast<Waveform*>(SFirst(f.doc.waveforms)->item)->height += lowestRowLine(pages[0], rowsEnd(pages[0])) - rowsEnd(pages[0]);
    pages = f.Print({});
    const int end = rowsEnd(pages[0]);
    ASSERT_EQ(lowestRowLine(pages[0], end), end);
    int frameTop = 0;
    for (const RecordedOp* op : pages[0].OfKind(OpKind::Line))
        if (op->pen.width == 50 && op->pts[0].y == op->pts[1].y) frameTop = op->pts[0].y + op->pen.width / 2;
    ASSERT_NE(frameTop, 0);
    EXPECT_LE(frameTop, end - 50) << "the frame on the last row's line";
    EXPECT_GE(frameTop, end - 400) << "the frame far under the rows";
}

TEST(DiagramPrint, LeavesTheDesignFileByteForByte) {
    const std::string example = std::string(VELMORA_TEST_DATA) + "/../../resources/examples/";
    const std::filesystem::path tmp = UniqueTempPath("print-bytes");
    std::filesystem::create_directories(tmp);
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld"}) {
        CTimingDoc doc;
        doc.ApplyDefaultSettings();
        ASSERT_TRUE(doc.Files().LoadDesign(example + file)) << file;
        TimingDocSource source(doc);
        SettingsRecord settings;
        CTimingView v(source, ViewEnvironment{&settings});
        v.OnInitialUpdate();
        RecordingSurface screen;
        v.OnDraw(screen);
        ASSERT_TRUE(doc.Files().StoreDesign((tmp / "before.vld").string()));
        PrintChoices c;
        c.pagesAcross = 2;
        c.firstWaveform = "CLK";
        {
            DiagramPrintJob job(v, settings, c);
            RecordingSurface measure = A4Page();
            const int pages = job.Begin(measure, kA4);
            for (int p = 1; p <= pages; ++p) {
                RecordingSurface page = A4Page();
                job.PrintPage(page, p);
            }
        }
        ASSERT_TRUE(doc.Files().StoreDesign((tmp / "after.vld").string()));
        EXPECT_EQ(bytes(tmp / "before.vld"), bytes(tmp / "after.vld")) << file;
    }
    std::filesystem::remove_all(tmp);
}

// A diagram with the default settings (the unit given, if any) seen by an 800 x 600 view whose
// settings the Print dialog reads and writes.
struct PrintDialogScene {
    CTimingDoc doc;
    SettingsRecord settings;
    std::unique_ptr<TimingDocSource> source;
    std::unique_ptr<CTimingView> view;

    PrintDialogScene(double end, std::optional<std::int32_t> unit = std::nullopt) {
        doc.ApplyDefaultSettings();
        if (unit) doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = *unit;
        doc.m_diagramSettings.endOfDiagram = end;
        source = std::make_unique<TimingDocSource>(doc);
        view = std::make_unique<CTimingView>(*source, ViewEnvironment{&settings});
        view->Transform().SetClientSize(800, 600);
        view->OnInitialUpdate();
    }
};

TEST(DiagramPrint, PrintDialogChoicesGoToSettingsDiagramAndView) {
    PrintDialogScene scene(500e6);
    CTimingDoc& doc = scene.doc;
    CTimingView& v = *scene.view;
    SettingsRecord& settings = scene.settings;
    v.Transform().SetZoom(1.0);
    CPrintOptionsDlg dlg(&doc, {});
    FillPrintOptions(dlg, v, doc, settings);
    EXPECT_EQ(dlg.m_timeTo, "500");  // "to" 0 stands for the end of the diagram
    EXPECT_EQ(dlg.m_pagesAcross, "1");
    dlg.m_printRuler = 0;
    dlg.m_rulerAllPages = 1;
    dlg.m_frames[4] = 1;
    dlg.m_fontRatio = "150";
    dlg.m_pagesAcross = "3";
    dlg.m_timeRangeMode = 1;  // Screen View
    ASSERT_FALSE(doc.IsModified());
    ApplyPrintOptions(dlg, v, doc, settings);
    EXPECT_EQ(settings.PrintingWhatRulerOnAllPages, 0);  // "on All Pages" only with the Main Ruler
    EXPECT_EQ(settings.PrintingInsideFrame, 1);
    EXPECT_EQ(doc.m_diagramSettings.printFontRatio, 150);
    EXPECT_TRUE(doc.IsModified());  // kept in the design file: not to be lost on closing
    EXPECT_EQ(v.m_printChoices.pagesAcross, 3);
    // The window's span, from then on as a time range.
    double t0, t1, y0, y1;
    v.Transform().GetVisibleDiagramRange(t0, t1, y0, y1);
    EXPECT_EQ(v.m_printChoices.timeRangeMode, 2);
    EXPECT_EQ(v.m_printChoices.from, std::llround(t0 / 1e6));
    EXPECT_EQ(v.m_printChoices.to, std::llround(t1 / 1e6));
    EXPECT_GT(v.m_printChoices.to, v.m_printChoices.from);
}

// A diagram 25 ms long read in ps: its end and a range far along it are past the int range of
// picoseconds, and the dialog's fields and the view's choices hold them as they are.
TEST(DiagramPrint, PrintDialogTimesHoldFarTimesInPs) {
    PrintDialogScene scene(25e12, kUnitPs);
    CTimingDoc& doc = scene.doc;
    CTimingView& v = *scene.view;
    SettingsRecord& settings = scene.settings;
    CPrintOptionsDlg dlg(&doc, {});
    FillPrintOptions(dlg, v, doc, settings);
    EXPECT_EQ(dlg.m_timeTo, "25000000000");
    dlg.m_timeRangeMode = 2;
    dlg.m_timeFrom = "12500000000";
    dlg.m_timeTo = "12500100000";
    ApplyPrintOptions(dlg, v, doc, settings);
    EXPECT_EQ(v.m_printChoices.from, 12500000000LL);
    EXPECT_EQ(v.m_printChoices.to, 12500100000LL);
    CPrintOptionsDlg again(&doc, {});
    FillPrintOptions(again, v, doc, settings);
    EXPECT_EQ(again.m_timeFrom, "12500000000");
    EXPECT_EQ(again.m_timeTo, "12500100000");
}

TEST(DiagramPrint, TallDiagramsGoOnDownAndEveryRowLandsOnOnePage) {
    PrintFixture f;
    for (int i = 0; i < 60; ++i) f.doc.AddWave(("R" + std::to_string(i)).c_str(), kStateLow, {{kStateHigh, 250}});
    // With or without the scale on every page, each row's name stands on exactly one page,
    // below the page's time-scale band and above the bottom of its rows (the frame's).
    for (int ruler : {1, 0}) {
        f.settings.PrintingWhatRulerOnAllPages = ruler;
        auto pages = f.Print({});
        ASSERT_GE(pages.size(), 2u);
        for (int i = 0; i < 60; ++i) {
            const std::string name = "R" + std::to_string(i);
            int on = 0;
            for (std::size_t p = 0; p < pages.size(); ++p) {
                for (const RecordedOp* op : pages[p].Texts(name))
                    if (op->pts[0].y < f.rects[p].top - 1400 && op->pts[0].y >= f.rects[p].top - f.layout.pageHeight) ++on;
            }
            EXPECT_EQ(on, 1) << name << " ruler on all pages " << ruler;
        }
    }
    f.settings.PrintingWhatRulerOnAllPages = 1;
    auto pages = f.Print({});
    // Rows far below a page are not drawn on it.
    EXPECT_TRUE(pages[0].Texts("R59").empty());
    // The pages down count only the rows printed.
    PrintChoices two;
    two.firstWaveform = "R10";
    two.lastWaveform = "R11";
    EXPECT_EQ(f.Print(two).size(), 1u);
}

// Every page across is framed and headed alike: the same frame and header lines, each at the
// same place on its page.
TEST(DiagramPrint, PagesAcrossAreFramedAndHeadedAlike) {
    PrintFixture f;
    f.settings.PrintingTopFrame = f.settings.PrintingBottomFrame = 1;
    f.settings.PrintingLeftFrame = f.settings.PrintingRightFrame = 1;
    for (int across : {2, 3}) {
        PrintChoices c;
        c.pagesAcross = across;
        auto pages = f.Print(c);
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(across));
        std::vector<std::vector<int>> frames;  // each page's frame lines, relative to its corner
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::vector<int> lines;
            for (const RecordedOp* op : pages[p].OfKind(OpKind::Line))
                if (op->pen.width >= 50 && op->pen.colour == 0)
                    for (const LPoint& q : op->pts) lines.push_back(q.x - f.rects[p].left), lines.push_back(q.y - f.rects[p].top);
            frames.push_back(lines);
        }
        for (std::size_t p = 1; p < pages.size(); ++p) EXPECT_EQ(frames[p], frames[0]) << "page " << p + 1 << " of " << across;
    }
}

// A printer that cannot print near the paper's edges moves the margins in, never out: stored
// margins wider than its edges stay, narrower ones grow to them (whole millimetres).
TEST(PageLayout, MarginsNeverReachIntoTheUnprintableEdge) {
    PrinterMetrics edged = kA4;
    edged.unprintableMm[0] = 4.2;
    edged.unprintableMm[1] = 6.35;
    edged.unprintableMm[2] = 3.0;
    edged.unprintableMm[3] = 12.7;
    const PageSetup s = PrintableSetup(Margins(5), edged);
    EXPECT_EQ(s.marginLeftMm, 5);
    EXPECT_EQ(s.marginTopMm, 7);
    EXPECT_EQ(s.marginRightMm, 5);
    EXPECT_EQ(s.marginBottomMm, 13);
    const PageSetup edge = PrintableSetup(Margins(0), kA4);
    EXPECT_EQ(edge.marginLeftMm + edge.marginTopMm + edge.marginRightMm + edge.marginBottomMm, 0);
}

// With margins of 0 on a printer with unprintable edges, the header, the footer and the frame
// all stay inside the printable area, and the diagram's stored margins are left as they were.
TEST(DiagramPrint, HeadersFootersAndFramesStayOnThePrintableArea) {
    PrintFixture f;
    DiagramSettings& d = f.doc.Doc().m_diagramSettings;
    d.marginTop = d.marginBottom = d.marginLeft = d.marginRight = 0;
    d.headerFooterText[0] = "Head";
    d.headerFooterText[5] = "Foot";
    d.headerFooterFont[0] = d.headerFooterFont[5] = MakeLogFont("Arial", 12);
    f.settings.PrintingTopFrame = f.settings.PrintingBottomFrame = 1;
    f.settings.PrintingLeftFrame = f.settings.PrintingRightFrame = 1;
    PrinterMetrics edged = kA4;
    for (double& e : edged.unprintableMm) e = 6.35;
    DiagramPrintJob job(*f.view, f.settings, {});
    RecordingSurface measure = A4Page();
    ASSERT_EQ(job.Begin(measure, edged), 1);
    RecordingSurface page = A4Page();
    job.PrintPage(page, 1);
    const LRect area{700, -700, 21000 - 700, -(29700 - 700)};  // 7 mm in from each edge
    ASSERT_FALSE(page.Texts("Head").empty());
    ASSERT_FALSE(page.Texts("Foot").empty());
    for (const RecordedOp& o : page.Ops()) {
        const RecordedOp* op = &o;
        if (op->kind != OpKind::Text && !(op->kind == OpKind::Line && op->pen.width >= 50)) continue;
        const LRect b = op->Bounds();
        EXPECT_GE(b.left, area.left) << op->text;
        EXPECT_LE(b.right, area.right) << op->text;
        EXPECT_LE(b.top, area.top) << op->text;
        EXPECT_GE(b.bottom, area.bottom) << op->text;
    }
    EXPECT_EQ(d.marginTop + d.marginBottom + d.marginLeft + d.marginRight, 0);
}

// A page that sets text wider than the surface the page was laid out on, as a printer's context
// may (2 % here).
class WiderTextPage : public RecordingSurface {
public:
    WiderTextPage() : RecordingSurface(827, 1169, 100.0) {}
    TextExtent Measure(std::string_view text) override { return Widened(RecordingSurface::Measure(text)); }
    static TextExtent Widened(TextExtent e) { return {e.cx + e.cx / 50, e.cy}; }
};

// With margins of 0 on a printer that prints to the paper's edges (a PDF file), every header and
// footer block, text box and all, lies on the paper: a header zone of whole millimetres never cuts
// a block's fraction of a millimetre off at the top, and the right block is placed by its width
// on the page itself.
TEST(DiagramPrint, HeadersAndFootersLieOnThePaperWithMarginsOfZero) {
    for (const bool wider : {false, true}) {
        for (int points : {8, 12, 13}) {
            SCOPED_TRACE(std::to_string(points) + (wider ? " pt, text set wider on the page" : " pt"));
            PrintFixture f;
            DiagramSettings& d = f.doc.Doc().m_diagramSettings;
            d.marginTop = d.marginBottom = d.marginLeft = d.marginRight = 0;
            for (int i = 0; i < 6; ++i) {
                d.headerFooterText[i] = i < 3 ? "Header text" : "Footer text";
                d.headerFooterFont[i] = MakeLogFont("Arial", points);
            }
            f.settings.PrintingTopFrame = f.settings.PrintingBottomFrame = 1;
            f.settings.PrintingLeftFrame = f.settings.PrintingRightFrame = 1;
            DiagramPrintJob job(*f.view, f.settings, {});
            job.onOutput = [](const PrintContext* o) { App().SetOutput(o ? *o : PrintContext{}); };
            RecordingSurface measure = A4Page();
            ASSERT_EQ(job.Begin(measure, kA4), 1);
            WiderTextPage widePage;
            RecordingSurface plainPage = A4Page();
            RecordingSurface& page = wider ? widePage : plainPage;
            job.PrintPage(page, 1);
            const LPoint corner = page.ToLogical(page.DeviceSize());
            const LRect paper{0, 0, corner.x, corner.y};
            int texts = 0;
            for (const RecordedOp& op : page.Ops()) {
                if (op.kind != OpKind::Text && !(op.kind == OpKind::Line && op.pen.width >= 50)) continue;
                LRect box = op.Bounds();
                if (op.kind == OpKind::Text) {
                    TextExtent e = RecordedTextExtent(op.font, op.text);
                    if (wider) e = WiderTextPage::Widened(e);
                    box.right = box.left + e.cx;
                    if (op.valign == VAlign::Bottom) box.top = box.bottom + e.cy;
                    else box.bottom = box.top - e.cy;
                    texts += op.text.find(" text") != std::string::npos;
                }
                EXPECT_GE(box.left, paper.left) << op.text;
                EXPECT_LE(box.right, paper.right) << op.text;
                EXPECT_LE(box.top, paper.top) << op.text;
                EXPECT_GE(box.bottom, paper.bottom) << op.text;
            }
            EXPECT_EQ(texts, 6);
        }
    }
}

// Relationships, like rows, are found on a page by the depths it shows, whatever the height of
// its header zone: with a deep top margin the delay still prints on its row.
TEST(DiagramPrint, RelationshipsPrintUnderAnyHeaderZone) {
    for (int margin : {10, 60, 100}) {
        PrintFixture f;
        f.doc.AddRelationship("Delay1", kRelDelay, "A", 1, "B", 1, "B");
        DiagramSettings& d = f.doc.Doc().m_diagramSettings;
        d.marginTop = margin;
        auto pages = f.Print({});
        int labels = 0;
        for (const RecordingSurface& page : pages) labels += static_cast<int>(page.TextsContaining("Delay1").size());
        EXPECT_GE(labels, 1) << "top margin " << margin;
    }
}

// A preview draws each page in a job of its own; paper draws them all in one. Both give the same
// page: every text and frame line of each page stands where a job drawing that page alone puts it.
TEST(DiagramPrint, EachPageIsTheSameAloneOrAfterThePagesBeforeIt) {
    PrintFixture f;
    for (int i = 0; i < 40; ++i) f.doc.AddWave(("R" + std::to_string(i)).c_str(), kStateLow, {{kStateHigh, 250}});
    f.doc.AddRelationship("Delay1", kRelDelay, "A", 1, "B", 1, "B");
    f.doc.AddRelationship("Delay2", kRelDelay, "R30", 1, "R31", 1, "R31");
    f.settings.PrintingTopFrame = f.settings.PrintingBottomFrame = 1;
    // Labels print larger than the screen drew them: the screen's geometry is not the paper's.
    f.doc.Doc().m_diagramSettings.printFontRatio = 250;
    RecordingSurface screen;
    f.view->OnDraw(screen);
    auto shapes = [](const RecordingSurface& dc) {
        std::vector<std::string> out;
        for (const RecordedOp& op : dc.Ops())
            if (op.kind == OpKind::Text || (op.kind == OpKind::Line && op.pen.width >= 50))
                out.push_back(op.text + "@" + std::to_string(op.pts[0].x) + "," + std::to_string(op.pts[0].y));
        return out;
    };
    PrintChoices two;
    two.pagesAcross = 2;
    auto all = f.Print(two);
    ASSERT_GE(all.size(), 4u);
    for (std::size_t p = 0; p < all.size(); ++p) {
        f.view->OnDraw(screen);  // as a preview's pages are drawn: the window paints between them
        DiagramPrintJob alone(*f.view, f.settings, two);
        RecordingSurface measure = A4Page();
        ASSERT_EQ(alone.Begin(measure, kA4), static_cast<int>(all.size()));
        RecordingSurface page = A4Page();
        alone.PrintPage(page, static_cast<int>(p) + 1);
        EXPECT_EQ(shapes(page), shapes(all[p])) << "page " << p + 1;
    }
}
