// The diagram view's window on a real display: it paints the example diagrams at several zooms
// and scroll positions through the wx surface. With VELMORA_SHOTS set to a folder the pictures are
// saved there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include "document/app_services.h"
#include "document/timing_doc.h"
#include "view/timing_doc_source.h"
#include "view/wx/timing_printout.h"
#include "view/wx/timing_view_window.h"
#include "wx_test_app.h"
#include <wx/dcmemory.h>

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
        ASSERT_TRUE(doc.LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/" + file)) << file;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(1400, 800));
        auto* win = new view::TimingViewWindow(frame, doc);
        frame->Show();
        wxYield();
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
            wxYield();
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
        wxYield();
    }
}

TEST(ViewWindow, PrintsPagesOnAPrinterContext) {
    ASSERT_TRUE(EnsureWx());
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    ASSERT_TRUE(doc.LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/bus_write.vld"));
    doc.m_diagramSettings.zoom = 2.0;
    view::TimingDocSource source(doc);
    view::CTimingView v(source, view::ViewEnvironment{&App().Settings()});
    v.OnInitialUpdate();
    v.SelectEdge(static_cast<Waveform*>(SFirst(doc.m_waveforms)->next->item), 0);  // a mark that must not print
    wxBitmap page(827, 1169);  // A4 at 100 dots per inch
    wxMemoryDC mdc(page);
    mdc.SetBackground(*wxWHITE_BRUSH);
    mdc.Clear();
    view::TimingPrintout printout(v);
    printout.SetDC(&mdc);
    printout.SetPPIPrinter(100, 100);
    printout.SetPPIScreen(96, 96);
    printout.SetPageSizePixels(827, 1169);
    printout.SetPageSizeMM(210, 297);
    printout.OnPreparePrinting();
    EXPECT_GE(printout.PagesAcross(), 2);  // 400 ns at 1.6 mm a unit does not fit 190 mm
    ASSERT_TRUE(printout.OnPrintPage(2));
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
    EXPECT_EQ(v.Output().pageOffset[0], 0);
}
