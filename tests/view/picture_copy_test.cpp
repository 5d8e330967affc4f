// Edit/Copy to Clipboard and File/Export/Bitmap around the picture: the dialog's fill, what OK
// stores, the rows hidden while the picture is made, and what Cancel leaves.
#include <gtest/gtest.h>

#include "document/app_services.h"
#include "tests/document/timing_fixture.h"
#include "view/picture_copy.h"

namespace {

using namespace view;

// Three signals, with c hidden by the user. The clipboard options hold 170 by 100 mm shown in
// mils, with an end time of 0. The settings are reset to defaults before and after each test,
// because OK writes the picture size into them.
class PictureCopy : public TimingTest {
protected:
    PictureCopy() {
        a = AddSignal("a", {{kStateHigh, 10}});
        b = AddSignal("b", {{kStateHigh, 10}});
        c = AddSignal("c", {{kStateHigh, 10}});
        c->hidden = 1;
        doc.m_clipboardOptions.sizeX = 170;
        doc.m_clipboardOptions.sizeY = 100;
        doc.m_clipboardOptions.sizeUnit = kSizeMils;
        doc.m_clipboardOptions.timeTo = 0;
        App().Settings() = SettingsRecord();
    }
    ~PictureCopy() override { App().Settings() = SettingsRecord(); }
    Waveform *a, *b, *c;
};

// The dialog callback returns false, which is Cancel: the producer is never called, and the
// monochrome switch typed there is not stored. 170 mm shows as 170 / 0.0254 = 6692.9, rounded to
// 6693 mils, and 100 mm shows as 3937.
TEST_F(PictureCopy, DialogShowsTheOptionsAndCancelMakesNothing) {
    CopyToClipboardFields seen;
    bool produced = false;
    const ClipboardOptions before = doc.m_clipboardOptions;
    EXPECT_FALSE(CopyOrExportPicture(
        doc, PictureJob::kExport, {96, 96},
        [&](CopyToClipboardFields& f) {
            seen = f;
            f.m_monochrome = 1;  // typed, then cancelled
            return false;
        },
        [&](const PictureGeometry&) { return produced = true; }));
    EXPECT_FALSE(produced);
    EXPECT_EQ(seen.m_caption, "Export Image File");
    EXPECT_EQ(seen.m_timeTo, "1000");  // an end of 0 shows as the diagram's end ...
    EXPECT_EQ(seen.m_width, "6693");   // ... and the size in its unit
    EXPECT_EQ(seen.m_height, "3937");
    EXPECT_EQ(seen.m_unit, kSizeMils);
    EXPECT_EQ(seen.m_copyNames, before.whatName);
    // ... and that end is kept; nothing else changes.
    ClipboardOptions expected = before;
    expected.timeTo = 1000;
    EXPECT_EQ(doc.m_clipboardOptions, expected);
    EXPECT_EQ(App().Settings().ClipboardSizeX, SettingsRecord().ClipboardSizeX);
}

// First "b" with an empty last name picks b alone. So while the picture is made, a and c are
// hidden ("101"), and afterwards only c's own flag remains. Typed pixels are converted at 96 dpi:
// 643 px is 170.1 mm, stored as 170. 37 px is 9.8 mm, which is under 10 and so counts as 10; 10 mm
// then gives 37.8, rounded to 38 pixels. Output is the clipboard picture only during production
// and the screen again after.
TEST_F(PictureCopy, OkStoresOptionsAndSettingsAndHidesRowsOnlyWhileProducing) {
    std::string hiddenWhileMade;
    bool copying = false;
    PictureGeometry made;
    ASSERT_TRUE(CopyOrExportPicture(
        doc, PictureJob::kClipboard, {96, 96},
        [&](CopyToClipboardFields& f) {
            EXPECT_EQ(f.m_caption, "Copy to ClipBoard");
            f.m_firstWaveform = "b";
            f.m_lastWaveform = "";
            f.m_timeFrom = "10";
            f.m_timeTo = "20";
            f.m_monochrome = 1;
            f.m_unit = kSizePixels;
            f.m_shownUnit = kSizePixels;
            f.m_width = "643";
            f.m_height = "37";  // under 10 mm
            return true;
        },
        [&](const PictureGeometry& g) {
            made = g;
            copying = App().Output().IsPicture() && App().Output().clipboard;
            for (const Waveform* w : {a, b, c}) hiddenWhileMade += w->hidden ? '1' : '0';
            return true;
        }));
    EXPECT_EQ(hiddenWhileMade, "101");  // b alone; c keeps its own flag
    EXPECT_EQ(a->hidden + b->hidden + c->hidden, 1);
    EXPECT_TRUE(copying);
    EXPECT_TRUE(App().Output().IsScreen());
    const ClipboardOptions& o = doc.m_clipboardOptions;
    EXPECT_EQ(o.fromWaveform, "b");
    EXPECT_EQ(o.timeFrom, 10);
    EXPECT_EQ(o.timeTo, 20);
    EXPECT_EQ(o.monochrome, 1);
    EXPECT_EQ(o.sizeUnit, kSizePixels);
    EXPECT_EQ(o.sizeX, 170);
    EXPECT_EQ(o.sizeY, 10);
    EXPECT_EQ(App().Settings().ClipboardSizeUnit, kSizePixels);
    EXPECT_EQ(App().Settings().ClipboardSizeX, 170);
    EXPECT_EQ(App().Settings().ClipboardSizeY, 10);
    EXPECT_EQ(made.pixels[0], 643);
    EXPECT_EQ(made.pixels[1], 38);
    EXPECT_EQ(made.timeFrom, 10);
}

// The hidden row c is not among the names. The caller owns the returned list and frees it with
// FreeHeapTextItem. The proposed file name drops a trailing '*' and replaces only the last
// extension with .bmp. A name whose only dot is its first character keeps it and gains .bmp.
TEST_F(PictureCopy, ObjectNamesAndProposedFileName) {
    ListHeader* names = PictureObjectNames(doc);
    std::vector<std::string> got;
    for (const char* n : SItems<const char>(names)) got.push_back(n);
    ListDestroy(names, FreeHeapTextItem);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ProposedPictureFileName("Untitled 1*"), "Untitled 1.bmp");
    EXPECT_EQ(ProposedPictureFileName("clock.tree.vld*"), "clock.tree.bmp");
    EXPECT_EQ(ProposedPictureFileName(".profile"), ".profile.bmp");
}

}  // namespace
