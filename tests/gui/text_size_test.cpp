// Text heights on the wx surface: a font's cell (ascent and descent) is the height it is given,
// on the screen and on a printer's resolution alike, whatever face fontconfig finds for it.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "platform/font_colour.h"
#include "settings/settings_record.h"
#include "tests/gui/wx_test_app.h"
#include "view/wx/wx_surface.h"

using namespace view;

TEST(TextSize, CellsAreTheHeightsAskedOnScreenAndPaper) {
    ASSERT_TRUE(EnsureWx());
    struct Case {
        const char* face;
        int points;
    };
    // The row names' and the labels' default faces and sizes, and a bold heading face.
    const Case cases[] = {{"Arial", 11}, {"Verdana", 9}, {"Arial", 10}, {"Times New Roman", 12}};
    for (double dpi : {96.0, 300.0, 600.0}) {
        wxBitmap bitmap(64, 64);
        wxMemoryDC dc(bitmap);
        WxSurface surface(dc, dpi, wxSize(64, 64));
        for (const Case& c : cases) {
            for (double zoom : {1.0, 0.45}) {
                const LogFont font = GetZoomedFont(SettingsDefaultFont(c.face, c.points), zoom);
                surface.SetFont(font);
                const int cell = surface.Measure("Xg").cy;
                // The screen's metrics come in whole pixels (ascent and descent each rounded):
                // within two device pixels, plus 2 % for the face's hinting.
                EXPECT_NEAR(cell, font.height, 2 * 2540.0 / dpi + font.height * 0.02)
                    << c.face << " " << c.points << " pt at " << dpi << " dpi, zoom " << zoom;
            }
        }
    }
}

// A label (Verdana 9) beside a row name (Arial 11) keeps the 9 to 11 of its points on screen.
TEST(TextSize, LabelsAndNamesKeepTheirProportion) {
    ASSERT_TRUE(EnsureWx());
    wxBitmap bitmap(64, 64);
    wxMemoryDC dc(bitmap);
    WxSurface surface(dc, 96.0, wxSize(64, 64));
    surface.SetFont(GetZoomedFont(SettingsDefaultFont("Arial", 11), 1.0));
    const double name = surface.Measure("Xg").cy;
    surface.SetFont(GetZoomedFont(SettingsDefaultFont("Verdana", 9), 1.0));
    const double label = surface.Measure("Xg").cy;
    EXPECT_NEAR(label / name, 9.0 / 11.0, 0.05);
}
