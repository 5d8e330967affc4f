// The diagram view's window on a real display: it paints the example diagrams at several zooms
// and scroll positions through the wx surface. With VELMORA_SHOTS set to a folder the pictures are
// saved there as PNG files to look at.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gtk/print.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "document/app_services.h"
#include "document/design_files.h"
#include "document/edge_timing.h"
#include "document/object_copies.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "document/action_history.h"
#include "document/commit.h"
#include "document/model/lookups.h"
#include "document/relationship_layout.h"
#include "document/diagram_zoom.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "tests/gui/wx_test_app.h"
#include "view/print/diagram_print_job.h"
#include "view/print/measuring_surface.h"
#include "view/timing_doc_source.h"
#include "view/wx/timing_printout.h"
#include "view/wx/timing_view_window.h"

namespace {

struct Counts {
    int black = 0;
    int zone = 0;
    int coloured = 0;
};

Counts CountPixels(const wxImage& img, int x0, int x1) {
    Counts c;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = x0; x < x1 && x < img.GetWidth(); ++x) {
            const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
            if (r < 60 && g < 60 && b < 60) ++c.black;
            if (r == 234 && g == 230 && b == 212) ++c.zone;
            if (b > 150 && r < 100) ++c.coloured;
        }
    return c;
}

void Save(const wxImage& img, const std::string& name) {
    if (const char* dir = std::getenv("VELMORA_SHOTS")) img.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name), wxBITMAP_TYPE_PNG);
}

}  // namespace

TEST(ViewWindow, PaintsExamplesAtSeveralZoomsAndScrollPositions) {
    ASSERT_TRUE(EnsureWx());
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld"}) {
        CTimingDoc doc;
        doc.ApplyDefaultSettings();
        ASSERT_TRUE(
            doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/" + file)) << file;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(1400, 800));
        auto* win = new view::TimingViewWindow(frame, doc);
        frame->Show();
        ASSERT_TRUE(WaitUntilShown(*win)) << file;
        const std::string stem = std::string(file).substr(0, std::string(file).find('.'));
        struct Step {
            double zoom;
            int scrollX, scrollY;
            const char* suffix;
        } steps[] = {{1.0, 0, 0, "zoom1"}, {4.0, 0, 0, "zoom4"}, {4.0, 300, 0, "zoom4_scrolled"}, {0.25, 0, 0, "zoom025"},
                     {64.0, 200, 0, "zoom64"}};
        for (const Step& s : steps) {
            doc.m_diagramSettings.zoom = s.zoom;
            win->RefreshLayout();
            win->Scroll(s.scrollX, s.scrollY);
            ProcessDisplayEvents();
            const wxImage img = win->RenderToBitmap().ConvertToImage();
            ASSERT_TRUE(img.IsOk());
            const int nameColumn = static_cast<int>(doc.m_diagramSettings.nameColumnWidth * 96.0 / 2540.0);
            const Counts names = CountPixels(img, 0, nameColumn - 4);
            const Counts diagram = CountPixels(img, nameColumn + 4, img.GetWidth());
            EXPECT_GT(names.zone, names.black) << file << " " << s.suffix;   // the name column's background
            EXPECT_GT(names.black, 50) << file << " " << s.suffix;           // the row names
            EXPECT_GT(diagram.black, 200) << file << " " << s.suffix;        // waveforms and the time scale
            Save(img, stem + "_" + s.suffix + ".png");
            // The drawings' blue shows at every zoom: an arc reaching far past the window must not
            // leave the device context unable to draw what follows it.
            if (stem == "events_and_drawings") {
                int blue = 0;
                for (int y = 0; y < img.GetHeight(); ++y)
                    for (int x = nameColumn; x < img.GetWidth(); ++x)
                        if (img.GetRed(x, y) == 0 && img.GetGreen(x, y) == 0 && img.GetBlue(x, y) == 160) ++blue;
                EXPECT_GT(blue, 100) << s.suffix;
            }
        }
        frame->Destroy();
        ProcessDisplayEvents();
    }
}

// A row 25 ms long: Range View of 100 ns near its start, its middle and its end shows those
// 100 ns, and each edge drawn at the pixel its time says (counted from the time at the window's
// left edge). A range narrower than the window can scroll across stops at the closest zoom it
// can draw, says so, and still draws the edges where they are.
TEST(ViewWindow, RangeViewFarAlongALongRowShowsTheRangeAskedFor) {
    ASSERT_TRUE(EnsureWx());
    ScopedMessageCapture messages;
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    const double starts[] = {2.6e6, 1.25e7, 2.5e7 - 100};  // ns; at each a 30 ns pulse from 20 ns on
    Waveform* w = NewWaveform();
    CopyName(w->name, "A");
    w->height = 700;
    w->condensed = 1;
    w->edges = ListCreate();
    double at = 0;
    for (const double s : starts) {
        ListAppend(w->edges, NewEdge(nullptr, -1, kStateLow, (s + 20 - at) * 1e6));
        ListAppend(w->edges, NewEdge(nullptr, -1, kStateHigh, 30e6));
        at = s + 50;
    }
    ListAppend(w->edges, NewEdge(nullptr, -1, kStateLow, (2.5e7 + 10 - at) * 1e6));
    RenumberEdges(w);
    ListAppend(doc.m_waveforms, w);
    doc.m_diagramSettings.endOfDiagram = 2.5e7 * 1e6;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(1400, 800));
    auto* win = new view::TimingViewWindow(frame, doc);
    frame->Show();
    ASSERT_TRUE(WaitUntilShown(*win));
    win->RefreshLayout();
    const double k = 96.0 / 2540.0;
    const int W = doc.m_diagramSettings.nameColumnWidth;
    // Pixel columns right of the name column where the row shows an edge: a dark run down the
    // row's band, taller than a level line.
    auto edgeColumns = [&](const wxImage& img) {
        std::vector<int> columns;
        for (int x = static_cast<int>((W + 100) * k); x < img.GetWidth(); ++x) {
            int dark = 0;
            for (int y = static_cast<int>(1500 * k); y < img.GetHeight(); ++y)
                if (img.GetRed(x, y) < 100 && img.GetGreen(x, y) < 100 && img.GetBlue(x, y) < 100) ++dark;
            if (dark >= 8) columns.push_back(x);
        }
        return columns;
    };
    auto near = [](const std::vector<int>& columns, double x) {
        for (int c : columns)
            if (std::abs(c - x) <= 2) return true;
        return false;
    };
    // Range View of [s, s + ns] over the pulse at pulse + 20 to pulse + 50 ns; the time shown across.
    auto showAndCheck = [&](double pulse, double s, double ns, const std::string& what) {
        doc.Zoom().ZoomToRange(s, s + ns);
        ProcessDisplayEvents();
        const wxImage img = win->RenderToBitmap().ConvertToImage();  // takes the window's scroll position
        view::ViewTransform& t = win->GetView().Transform();
        double t0, t1, y0, y1;
        t.GetVisibleDiagramRange(t0, t1, y0, y1);
        const double perPx = (t1 - t0) / 1e6 / ((t.GetVisibleLogicalRect(nullptr).right -
                                                 t.GetVisibleLogicalRect(nullptr).left - W) * k);
        // The start stands 2 mm (8 pixels) right of the name column, and up to 10 more: the
        // window scrolls in steps of 10 pixels.
        EXPECT_NEAR(t0 / 1e6, s - 13 * perPx, 6 * perPx) << what;
        Save(img, "long_row_" + what + ".png");
        const std::vector<int> columns = edgeColumns(img);
        int seen = 0;
        for (const double e : {pulse + 20, pulse + 50}) {
            if (e * 1e6 <= t0 || e * 1e6 >= t1) continue;
            ++seen;
            EXPECT_TRUE(near(columns, W * k + (e - t0 / 1e6) / perPx)) << what << " edge at " << e;
        }
        EXPECT_GE(seen, 1) << what;
        EXPECT_LE(columns.size(), 6u) << what;  // nothing else stands up in the row
        return (t1 - t0) / 1e6;
    };
    for (const double s : starts)
        EXPECT_NEAR(showAndCheck(s, s, 100, std::to_string(static_cast<long long>(s))), 100.0, 2.0) << s;
    EXPECT_TRUE(messages.Messages().empty());
    // 100 ps across would make the row longer than the toolkit scrolls: the closest zoom instead.
    const double shown = showAndCheck(starts[1], starts[1] + 15, 0.1, "narrowest");
    EXPECT_GT(shown, 0.1);
    EXPECT_LT(shown, 100.0);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, doc.Zoom().GetLargestZoom());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find("too long"), std::string::npos);
    frame->Destroy();
    ProcessDisplayEvents();
}

// A row 25 ms long read in ps, past the int range of picoseconds: Range View far along it shows
// the range asked for, and switching the unit in the corner keeps the time at the window's left
// edge and the stretch of time across it, there and back.
TEST(ViewWindow, FarAlongALongRowInPsRangeViewAndUnitSwitchesKeepTheTimeShown) {
    ASSERT_TRUE(EnsureWx());
    ScopedMessageCapture messages;
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    Waveform* w = NewWaveform();
    CopyName(w->name, "A");
    w->height = 700;
    w->condensed = 1;
    w->edges = ListCreate();
    ListAppend(w->edges, NewEdge(nullptr, -1, kStateLow, (1.25e7 + 20) * 1e6));
    ListAppend(w->edges, NewEdge(nullptr, -1, kStateHigh, 30e6));
    ListAppend(w->edges, NewEdge(nullptr, -1, kStateLow, (1.25e7 - 40) * 1e6));
    RenumberEdges(w);
    ListAppend(doc.m_waveforms, w);
    doc.m_diagramSettings.endOfDiagram = 25e12;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitPs;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(1400, 800));
    auto* win = new view::TimingViewWindow(frame, doc);
    frame->Show();
    ASSERT_TRUE(WaitUntilShown(*win));
    win->RefreshLayout();
    auto shown = [&] {
        ProcessDisplayEvents();
        win->RenderToBitmap();  // takes the window's scroll position
        double t0, t1, y0, y1;
        win->GetView().Transform().GetVisibleDiagramRange(t0, t1, y0, y1);
        return std::pair{t0, t1};
    };
    doc.Zoom().ZoomToRange(12.5e9, 12.5e9 + 1e5);
    const auto [t0, t1] = shown();
    // The window scrolls in steps of 10 pixels, which here are under 1 ns.
    EXPECT_NEAR(t0 / 1e6, 1.25e7, 2.0) << "ns at the left edge";
    EXPECT_NEAR((t1 - t0) / 1e6, 100.0, 2.0) << "ns across";
    for (const int unit : {kUnitNs, kUnitPs, kUnitUs, kUnitPs}) {
        win->GetInteraction().OnSelchangeTimeUnit(unit);
        const auto [u0, u1] = shown();
        EXPECT_EQ(win->GetView().Transform().ShownUnit(), unit);
        EXPECT_NEAR(u0 / 1e6, t0 / 1e6, 2.0) << unit;
        EXPECT_NEAR((u1 - u0) / 1e6, (t1 - t0) / 1e6, 0.5) << unit;
    }
    EXPECT_TRUE(messages.Messages().empty());
    frame->Destroy();
    ProcessDisplayEvents();
}

// After an edit that moves one edge and the delay tied to it, the window paints again only the
// area the edit changed in its kept picture: that picture is then the whole paint's, pixel for
// pixel, with nothing of the edge or the delay left where they were.
// The window keeps what label texts measured between layouts; a label measures anew when its
// text or its font changes, and the same as a window that measures it for the first time.
TEST(ViewWindow, LabelsMeasureAgainWhenTheirTextOrFontChanges) {
    ASSERT_TRUE(EnsureWx());
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    ASSERT_TRUE(doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/bus_write.vld"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(800, 600));
    auto* win = new view::TimingViewWindow(frame, doc);
    ASSERT_NE(SFirst(doc.m_relationships), nullptr);
    auto* r = static_cast<Relationship*>(SFirst(doc.m_relationships)->item);
    r->labelType = kLabelName;
    r->labelOffsetY = kLabelOffsetDefaultY;
    auto width = [&](view::TimingViewWindow& w) {
        double cx = 0, cy = 0;
        w.MeasureObjectLabel(r, &cx, &cy);
        return cx;
    };
    CopyName(r->name, "t1");
    const double shortName = width(*win);
    EXPECT_GT(shortName, 0.0);
    CopyName(r->name, "tLongerName");
    const double longName = width(*win);
    EXPECT_GT(longName, shortName);
    r->font.height *= 2;
    const double largeFont = width(*win);
    EXPECT_GT(largeFont, longName);
    auto* fresh = new view::TimingViewWindow(frame, doc);
    EXPECT_EQ(width(*fresh), largeFont);
    r->font.height /= 2;
    CopyName(r->name, "t1");
    EXPECT_EQ(width(*win), shortName);
    frame->Destroy();
    wxYield();
}

TEST(ViewWindow, AnEditsAreaRepaintLeavesTheWholePaintsPicture) {
    ASSERT_TRUE(EnsureWx());
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    ASSERT_TRUE(doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/bus_write.vld"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(1400, 800));
    auto* win = new view::TimingViewWindow(frame, doc);
    frame->Show();
    // The kept picture is there once the window has been painted on the screen.
    const auto painted = [&] {
        win->Update();
        return win->KeptPicture().IsOk() && win->KeptPicture().GetSize() == win->GetClientSize();
    };
    ASSERT_TRUE(PumpUntil(painted));
    const Relationship* tH = nullptr;
    for (const Relationship* r : SItems<Relationship>(doc.m_relationships))
        if (std::string(r->name) == "tH") tH = r;
    ASSERT_NE(tH, nullptr);
    auto* row = static_cast<Waveform*>(FindWaveformByName(tH->startRow, doc.m_waveforms)->item);
    const wxImage before = win->KeptPicture().ConvertToImage();
    for (int shift : {30, -30}) {
        const double unit = doc.ValueUnitFactor();
        const int units = static_cast<int>(std::lround(GetEdgeTime(row, tH->startEdge) / unit)) + shift;
        Commit(doc)
            .Stage(EditRequest(kActEditEdgeTime)
                       .TargetName(row->name)
                       .With(CopyEdge(FindEdgeByIndex(row, tH->startEdge + 1)))
                       .Numbers(units, -1))
            .Push();
        // The window's next paint takes the edit's area; it may come late on a loaded display.
        wxImage kept, whole;
        const auto differing = [&] {
            kept = win->KeptPicture().ConvertToImage();
            whole = win->RenderToBitmap().ConvertToImage();
            int differ = kept.GetSize() == whole.GetSize() ? 0 : 1;
            for (int y = 0; !differ && y < kept.GetHeight(); ++y)
                for (int x = 0; x < kept.GetWidth(); ++x)
                    differ += kept.GetRed(x, y) != whole.GetRed(x, y) || kept.GetGreen(x, y) != whole.GetGreen(x, y) ||
                              kept.GetBlue(x, y) != whole.GetBlue(x, y);
            return differ;
        };
        PumpUntil([&] { return painted() && differing() == 0; }, std::chrono::seconds(10));
        ASSERT_EQ(kept.GetSize(), whole.GetSize());
        EXPECT_EQ(differing(), 0) << shift;
        int changed = 0;
        for (int y = 0; y < kept.GetHeight(); ++y)
            for (int x = 0; x < kept.GetWidth(); ++x)
                changed += kept.GetRed(x, y) != before.GetRed(x, y) || kept.GetBlue(x, y) != before.GetBlue(x, y);
        if (shift > 0) EXPECT_GT(changed, 20) << "the edge moved";
        else EXPECT_EQ(changed, 0) << "and came back";
        Save(kept, "bus_write_edge_moved_" + std::to_string(shift) + ".png");
    }
    frame->Destroy();
    ProcessDisplayEvents();
}

TEST(ViewWindow, PrintsPagesOnAPrinterContext) {
    ASSERT_TRUE(EnsureWx());
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    ASSERT_TRUE(doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/bus_write.vld"));
    doc.m_diagramSettings.zoom = 2.0;
    view::TimingDocSource source(doc);
    view::CTimingView v(source, view::ViewEnvironment{&App().Settings()});
    v.OnInitialUpdate();
    v.Selection().SelectEdge(static_cast<Waveform*>(SFirst(doc.m_waveforms)->next->item),
                             0);  // a mark that must not print
    wxBitmap page(827, 1169);  // A4 at 100 dots per inch
    wxMemoryDC mdc(page);
    mdc.SetBackground(*wxWHITE_BRUSH);
    mdc.Clear();
    v.m_printChoices.pagesAcross = 2;
    // The end marker's colour is close to the marks'; leave it off this page.
    const int endMarker = App().Settings().PrintingWhatEndDiagramMarker;
    App().Settings().PrintingWhatEndDiagramMarker = 0;
    view::TimingPrintout printout(v);
    printout.SetDC(&mdc);
    printout.SetPPIPrinter(100, 100);
    printout.SetPPIScreen(96, 96);
    printout.SetPageSizePixels(827, 1169);
    printout.SetPageSizeMM(210, 297);
    printout.OnPreparePrinting();
    EXPECT_EQ(printout.PageCount(), 2);  // two across, one page down
    ASSERT_TRUE(printout.OnPrintPage(2));
    App().Settings().PrintingWhatEndDiagramMarker = endMarker;
    mdc.SelectObject(wxNullBitmap);
    const wxImage img = page.ConvertToImage();
    Save(img, "bus_write_printed_page2.png");
    const Counts all = CountPixels(img, 0, img.GetWidth());
    EXPECT_GT(all.black, 500);
    int cyan = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) < 100 && img.GetGreen(x, y) > 200 && img.GetBlue(x, y) > 200) ++cyan;
    EXPECT_EQ(cyan, 0);  // no selection mark on paper
    EXPECT_FALSE(App().Output().IsPrinting());
    EXPECT_EQ(v.Transform().Output().pageOffset[0], 0);
}

namespace {
// Lays pages out on another surface and writes down each text drawn, with its font and place.
class TextLog : public view::MeasuringSurface {
public:
    using MeasuringSurface::MeasuringSurface;
    struct Drawn {
        std::string text;
        int x = 0, y = 0;
    };
    void Text(view::LPoint at, std::string_view text) override { drawn.push_back({std::string(text), at.x, at.y}); }
    std::vector<Drawn> drawn;
};

// The same texts in the same order, each within `slack` (logical units: a pixel of the preview,
// whose page rectangle is rounded to its own pixels) of its place on the printed page.
void ExpectSameTexts(const std::vector<TextLog::Drawn>& preview, const std::vector<TextLog::Drawn>& printed, int slack,
                     const std::string& where) {
    auto texts = [](const std::vector<TextLog::Drawn>& drawn) {
        std::string s;
        for (const TextLog::Drawn& d : drawn) s += d.text + " ";
        return s;
    };
    ASSERT_EQ(texts(preview), texts(printed)) << where;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_NEAR(preview[i].x, printed[i].x, slack) << where << ": " << printed[i].text;
        EXPECT_NEAR(preview[i].y, printed[i].y, slack) << where << ": " << printed[i].text;
    }
}
}  // namespace

// A preview's picture of a page is smaller than the printer's page: it still lays each page out as
// the printed page does (the same time-scale numbers, names and labels at the same places), at
// every zoom of the preview and every number of pages across.
TEST(ViewWindow, PreviewLaysEachPageOutAsItPrints) {
    ASSERT_TRUE(EnsureWx());
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.endOfDiagram = 30000 * 1e6;  // 30 us in ns
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    Waveform* w = NewWaveform();
    CopyName(w->name, "CLK");
    w->kind = kKindSignal;
    w->height = 700;
    w->edges = ListCreate();
    for (int i = 0; i < 30; ++i) {
        Edge* e = NewEdge(nullptr, -1, i % 2 ? kStateHigh : kStateLow, 1000 * 1e6);
        e->index = 2 * i;
        ListAppend(w->edges, e);
    }
    ListAppend(doc.m_waveforms, w);
    doc.Layout().RecalcLayout(0);
    view::TimingDocSource source(doc);
    view::CTimingView v(source, view::ViewEnvironment{&App().Settings()});
    v.OnInitialUpdate();
    // The printer prints A4 at 300 or 600 dots per inch; the preview's printer (the one the preview
    // is asked for) may have another resolution, and its pictures run from a thumbnail to larger
    // than the screen's page.
    auto a4 = [](double ppi) {
        return view::PrinterMetrics{210, 297, static_cast<int>(ppi * 210 / 25.4), static_cast<int>(ppi * 297 / 25.4),
                                    ppi, ppi};
    };
    for (int across : {1, 2, 3}) {
        v.m_printChoices.pagesAcross = across;
        // Each page of a job on that printer, laid out on a picture `width` pixels wide.
        auto layOut = [&](const view::PrinterMetrics& printer, int width) {
            view::DiagramPrintJob job(v, App().Settings(), v.m_printChoices);
            job.onOutput = [](const PrintContext* o) { App().SetOutput(o ? *o : PrintContext{}); };
            view::PageTextSurface measure(printer);
            const int pages = job.Begin(measure.Surface(), printer);
            std::vector<std::vector<TextLog::Drawn>> out;
            for (int page = 1; page <= pages; ++page) {
                wxBitmap picture(width, width * printer.vertRes / printer.horzRes);
                wxMemoryDC mdc(picture);
                view::PageSurface surface(mdc, printer);
                TextLog log(surface.Surface());
                job.PrintPage(log, page);
                out.push_back(log.drawn);
            }
            return out;
        };
        for (double printerPpi : {300.0, 600.0}) {
            const view::PrinterMetrics printer = a4(printerPpi);
            const auto printed = layOut(printer, printer.horzRes);
            ASSERT_EQ(static_cast<int>(printed.size()), across);
            for (double previewPpi : {printerPpi, 1200.0}) {
                for (int width : {160, 320, 500, 794, 1300}) {
                    const auto preview = layOut(a4(previewPpi), width);
                    ASSERT_EQ(preview.size(), printed.size());
                    const int pixel = static_cast<int>(std::ceil(2540.0 / (previewPpi * width / a4(previewPpi).horzRes)));
                    for (std::size_t p = 0; p < printed.size(); ++p)
                        ExpectSameTexts(preview[p], printed[p], pixel,
                                        std::to_string(across) + " across at " + std::to_string(int(printerPpi)) +
                                            " dpi, page " + std::to_string(p + 1) + ", preview of a " +
                                            std::to_string(int(previewPpi)) + " dpi printer " + std::to_string(width) +
                                            " px wide");
                }
            }
        }
    }
}

namespace {
// GTK's own "Print to File" printer takes the PDF's name from the print settings' "output-uri",
// which wx does not carry over from wxPrintData: set it on the settings wx hands to GTK. GTK is in
// the process already; only the file printer is asked for (no print server to wait on).
bool AimAtPdf(wxPrintData& data, const std::string& path) {
    using SetFn = void (*)(void*, const char*, const char*);
    using UriFn = char* (*)(const char*, const char*, void*);
    using SettingsFn = void* (*)();
    using ObjectSetFn = void (*)(void*, const char*, ...);
    auto set = reinterpret_cast<SetFn>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
    auto uri = reinterpret_cast<UriFn>(dlsym(RTLD_DEFAULT, "g_filename_to_uri"));
    auto settings = reinterpret_cast<SettingsFn>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto objectSet = reinterpret_cast<ObjectSetFn>(dlsym(RTLD_DEFAULT, "g_object_set"));
    if (!set || !uri || !settings || !objectSet) return false;
    objectSet(settings(), "gtk-print-backends", "file", nullptr);
    data.SetPrinterName("Print to File");
    data.SetPaperId(wxPAPER_A4);
    data.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    char* u = uri(path.c_str(), nullptr, nullptr);
    if (!native || !u) return false;
    set(native->GetPrintConfig(), "output-uri", u);
    set(native->GetPrintConfig(), "output-file-format", "pdf");
    std::free(u);
    return true;
}

// The printer has begun the file: its first bytes ("%PDF") are there.
bool PdfStarted(const std::string& path) {
    const wxString name = wxString::FromUTF8(path);
    return wxFileExists(name) && wxFileName::GetSize(name) >= 4;
}

// Answers GTK's print dialog with Print once it shows (the printer list fills in by then).
class PressPrint : public wxTimer {
public:
    PressPrint() { Start(700); }
    void Notify() override {
        using ListFn = void* (*)();
        using TypeFn = std::size_t (*)();
        using IsAFn = int (*)(void*, std::size_t);
        using VisibleFn = int (*)(void*);
        using ResponseFn = void (*)(void*, int);
        struct GList { void* data; GList* next; GList* prev; };
        auto list = reinterpret_cast<ListFn>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
        auto type = reinterpret_cast<TypeFn>(dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_get_type"));
        auto isA = reinterpret_cast<IsAFn>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        auto visible = reinterpret_cast<VisibleFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
        auto respond = reinterpret_cast<ResponseFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        auto freeList = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
        if (!list || !type || !isA || !visible || !respond || !freeList) return;
        auto* windows = static_cast<GList*>(list());
        for (GList* w = windows; w; w = w->next)
            if (isA(w->data, type()) && visible(w->data)) respond(w->data, -5);  // GTK_RESPONSE_OK
        freeList(windows);
    }
};
}  // namespace

// Every example through the real print path (GTK's print operation, printing to a PDF file).
TEST(ViewWindow, PrintsEachExampleToAPdfFile) {
    ASSERT_TRUE(EnsureWx());
    const char* shots = std::getenv("VELMORA_SHOTS");
    const std::string dir = shots ? shots : wxFileName::GetTempDir().utf8_string();
    struct Case {
        const char* file;
        const char* name;
        int copies;  // further copies of the example's rows: a diagram pages high
        int across;
    };
    for (const Case c : {Case{"bus_write", "bus_write", 0, 2}, Case{"events_and_drawings", "events_and_drawings", 0, 2},
                         Case{"bus_write", "large", 30, 3}}) {
        const char* file = c.name;
        CTimingDoc doc;
        doc.ApplyDefaultSettings();
        ASSERT_TRUE(
            doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/" + c.file + ".vld"));
        std::vector<Waveform*> rows;
        for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next)
            if (IsWaveformKind(KindOf(n->item))) rows.push_back(static_cast<Waveform*>(n->item));
        for (int k = 0; k < c.copies; ++k)
            for (const Waveform* w : rows) {
                Waveform* copy = CopyWaveform(w, 1);
                CopyName(copy->name, (std::string(w->name) + "_" + std::to_string(k)).c_str());
                ListAppend(doc.m_waveforms, copy);
            }
        doc.Layout().RecalcLayout(1);
        view::TimingDocSource source(doc);
        view::CTimingView v(source, view::ViewEnvironment{&App().Settings()});
        v.OnInitialUpdate();
        v.m_printChoices.pagesAcross = c.across;
        const std::string pdf = dir + "/" + file + "_printed.pdf";
        if (wxFileExists(wxString::FromUTF8(pdf))) wxRemoveFile(wxString::FromUTF8(pdf));
        ASSERT_TRUE(AimAtPdf(view::ApplicationPrintData(), pdf));
        // GTK prints to a file only from its dialog (a direct job never picks the file printer).
        {
            PressPrint press;
            EXPECT_TRUE(view::PrintDiagram(nullptr, v, true)) << file;
        }
        EXPECT_TRUE(PumpUntil([&] { return PdfStarted(pdf); })) << pdf;
        wxFile in;
        ASSERT_TRUE(in.Open(wxString::FromUTF8(pdf))) << pdf;
        char head[5] = {};
        in.Read(head, 4);
        EXPECT_STREQ(head, "%PDF") << pdf;
        EXPECT_FALSE(App().Output().IsPrinting());
        if (!shots) wxRemoveFile(wxString::FromUTF8(pdf));
    }
}

// After a print through the system's dialog to its file printer, further prints of the diagram
// and of the parameter table go through that dialog again and write their files: a job sent
// straight to the file printer would wait for it for ever.
TEST(ViewWindow, PrintsAgainAndAgainAfterPrintingToAFile) {
    ASSERT_TRUE(EnsureWx());
    const std::string dir = wxFileName::GetTempDir().utf8_string();
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    ASSERT_TRUE(doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/bus_write.vld"));
    view::TimingDocSource source(doc);
    view::CTimingView v(source, view::ViewEnvironment{&App().Settings()});
    v.OnInitialUpdate();
    view::ParameterTableJob table;
    table.parameters = doc.m_parameters;
    for (int k = 0; k < 3; ++k) {
        const std::string pdf = dir + "/again_" + std::to_string(::getpid()) + "_" + std::to_string(k) + ".pdf";
        if (wxFileExists(wxString::FromUTF8(pdf))) wxRemoveFile(wxString::FromUTF8(pdf));
        ASSERT_TRUE(AimAtPdf(view::ApplicationPrintData(), pdf));
        {
            PressPrint press;
            // The first asks; the others are sent as the preview's Print sends them.
            if (k == 2) {
                view::ParameterTablePrintout printout(table);
                EXPECT_TRUE(view::RunPrintJob(nullptr, printout, false)) << k;
            } else {
                EXPECT_TRUE(view::PrintDiagram(nullptr, v, k == 0)) << k;
            }
        }
        EXPECT_TRUE(PumpUntil([&] { return wxFileExists(wxString::FromUTF8(pdf)); })) << k;
        EXPECT_FALSE(App().Output().IsPrinting());
        wxRemoveFile(wxString::FromUTF8(pdf));
    }
}

// The parameter table through the same print path.
TEST(ViewWindow, PrintsTheParameterTableToAPdfFile) {
    ASSERT_TRUE(EnsureWx());
    const char* shots = std::getenv("VELMORA_SHOTS");
    const std::string dir = shots ? shots : wxFileName::GetTempDir().utf8_string();
    ListHeader* list = ListCreate();
    const char* names[] = {"tSU", "tHOLD", "tCLK", "tPD"};
    for (int i = 0; i < 4; ++i) {
        Parameter* p = NewParameter();
        p->name = static_cast<char*>(std::malloc(8));
        std::snprintf(p->name, 8, "%s", names[i]);
        p->expression = static_cast<char*>(std::malloc(8));
        std::snprintf(p->expression, 8, "%d*2", i + 1);
        p->minimum = p->maximum = 2.0 * (i + 1);
        p->valueValid = i != 2;
        DListAppend(list, p);
    }
    view::ParameterTableJob job;
    job.parameters = list;
    job.font = App().Settings().ParametersFont;
    job.title = "Bus cycle parameters";
    const std::string pdf = dir + "/parameters_printed.pdf";
    if (wxFileExists(wxString::FromUTF8(pdf))) wxRemoveFile(wxString::FromUTF8(pdf));
    ASSERT_TRUE(AimAtPdf(view::ApplicationPrintData(), pdf));
    {
        PressPrint press;
        wxPrintDialogData data(view::ApplicationPrintData());
        wxPrinter printer(&data);
        view::ParameterTablePrintout printout(job);
        EXPECT_TRUE(printer.Print(nullptr, &printout, true));
    }
    EXPECT_TRUE(PumpUntil([&] { return PdfStarted(pdf); })) << pdf;
    if (!shots) wxRemoveFile(wxString::FromUTF8(pdf));
    for (DListNode* n = DFirst(list); n; n = n->next) FreeParameter(n->item);
    ListDestroy(list, nullptr);
}
