/*
 * Tests drive the grid properties and font dialogs through a host whose queued callback acts as
 * the user while the dialog is open. The tests then check what OpenGridPropDlg or PickFont return
 * and what they write back. GridDialog fills the diagram with three rows and passes its GridBlock
 * and the row "sig". FontDialog swaps in a fixed list of three font faces for each test and
 * removes it afterwards.
 */
#include "dialogs/dialog_checks.h"
#include "dialogs/font_dialog.h"
#include "dialogs/grid_prop_dlg.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {
using namespace grid_dlg;

class GridDialog : public DialogTest {
protected:
    GridDialog() {
        // Only "sig" gets states, so it is the one row with edges; "b" and "c" have none.
        sig = AddSignal("sig", {{kStateHigh, 10}, {kStateLow, 10}});
        AddSignal("b", {});
        AddSignal("c", {});
    }
    Waveform* sig;
    GridBlock grid;
};

// "B" finds row "b" although the case differs, and the box shows the row's own spelling. "gone"
// matches no row and falls back to a position: with three names, n - 1 is 2, which in the list
// First, sig, b, c, Last is "b".
TEST_F(GridDialog, OpensOnTheGridWithRowsStyleAndEnabledStates) {
    grid.from = "B";
    grid.to = "gone";  // a row that no longer exists
    grid.style = 3;
    grid.allEdges = 0;
    grid.endEvent = 1;
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Template().title, "Grid Properties");
        EXPECT_EQ(d.State(kFrom).items, (std::vector<std::string>{"First", "sig", "b", "c", "Last"}));
        EXPECT_EQ(d.Text(kFrom), "b");
        EXPECT_EQ(d.Text(kTo), "b");  // position n - 1 with three names
        EXPECT_EQ(d.Selection(kStyle), 3);
        EXPECT_EQ(d.Text(kEnd), "2");  // the waveform's edge count, End Event being on
        EXPECT_FALSE(d.IsEnabled(kEnd));
        EXPECT_TRUE(d.IsEnabled(kStart));
        EXPECT_FALSE(d.IsEnabled(kAllEdges));
        // Turning All Edges on disables Start and End Event. Turning it off and toggling End Event
        // enables both Start and End again.
        d.Click(kAllEdges);
        EXPECT_FALSE(d.IsEnabled(kStart));
        EXPECT_FALSE(d.IsEnabled(kEndEvent));
        d.Click(kAllEdges);
        d.Click(kEndEvent);
        EXPECT_TRUE(d.IsEnabled(kStart));
        EXPECT_TRUE(d.IsEnabled(kEnd));
    });
    // The callback presses no button, so the call returns false.
    EXPECT_FALSE(OpenGridPropDlg(doc, sig, grid, true));
    EXPECT_EQ(grid.from, "B");  // Cancel writes nothing back
}

TEST_F(GridDialog, SameRowInFromAndToIsRefusedAndTheListGoesBack) {
    grid.from = "sig";
    grid.to = "c";
    host.Then([&](Dialog& d) {
        // Index 0 is "First", so index 1 is the row From already holds; the dialog refuses it with
        // a message.
        d.Select(kTo, 1);  // "sig"
        EXPECT_EQ(Shown(), std::vector<std::string>{"Choose a different name"});
        EXPECT_EQ(d.Text(kTo), "c");
        // Index 2 is "b", which differs from To, so OK is accepted.
        d.Select(kFrom, 2);
        d.Press(kIdOk);
    });
    ASSERT_TRUE(OpenGridPropDlg(doc, sig, grid, false));
    EXPECT_EQ(grid.from, "b");
    EXPECT_EQ(grid.to, "c");
}

// Width "25" is stored as 10 and Start "0" as "1". Width "0" and "x" are refused, each with its
// own message, and leave the block's starting width 1 and start "1". Clicking Rising changes edges
// from 1 to 17 only when OK is accepted.
TEST_F(GridDialog, OkWritesBackWithWidthCappedAndZeroEdgeNumbersAsOne) {
    struct Case {
        const char* width;
        const char* start;
        bool accepted;
        int storedWidth;
        const char* storedStart;
    } cases[] = {
        {"25", "0", true, 10, "1"},
        {"3", "7", true, 3, "7"},
        {"0", "2", false, 1, "1"},
        {"x", "2", false, 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Each case gets a new block so that one case's write-back cannot carry into the next.
        GridBlock g;
        g.edges = 1;
        host.Then([&](Dialog& d) {
            d.Type(kWidth, c.width);
            d.Type(kStart, c.start);
            d.Click(kRising);
            d.Press(kIdOk);
        });
        EXPECT_EQ(OpenGridPropDlg(doc, sig, g, false), c.accepted);
        EXPECT_EQ(g.width, c.storedWidth);
        EXPECT_EQ(g.start, c.storedStart);
        EXPECT_EQ(g.edges, c.accepted ? 17 : 1);
    }
    // Messages pile up across the loop, one for each refused case, in case order.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"'Width' should be numeric not equal to 0",
                                                 "'Width' should be numeric and not negative"}));
}

TEST_F(GridDialog, SwatchClickPicksTheColour) {
    // The colour picker opened by the swatch returns this preset colour.
    host.AnswerColour(Rgb(1, 2, 3));
    host.Then([](Dialog& d) {
        d.Press(kColour);
        d.Press(kIdOk);
    });
    ASSERT_TRUE(OpenGridPropDlg(doc, sig, grid, false));
    EXPECT_EQ(grid.colour, Rgb(1, 2, 3));
}

class FontDialog : public DialogTest {
protected:
    FontDialog() {
        // The two flags of each face are fixed pitch and symbol, as the filter counts below show:
        // one face is fixed and two are not symbols.
        SetFontFaceSource([] {
            return std::vector<FontFace>{{"DejaVu Sans", false, false},
                                         {"DejaVu Sans Mono", true, false},
                                         {"Symbols", false, true}};
        });
    }
    // Clears the face source so later tests do not see this fake list.
    ~FontDialog() override { SetFontFaceSource(nullptr); }
};

TEST_F(FontDialog, FiltersFacesAndMarksFixedPitch) {
    CXFontDialog dlg;
    dlg.m_faceFilter = kFaceOnlyFixed;
    EXPECT_EQ(dlg.FilteredFaces().size(), 1u);
    dlg.m_faceFilter = kFaceNoSymbol;
    EXPECT_EQ(dlg.FilteredFaces().size(), 2u);
    dlg.Open();
    // With the no-symbol filter, index 1 is "DejaVu Sans Mono", the one fixed-pitch face; the
    // monospaced mark appears only once it is selected.
    EXPECT_FALSE(dlg.IsShown(font_dlg::kMonospaced));
    dlg.Select(font_dlg::kFace, 1);
    EXPECT_TRUE(dlg.IsShown(font_dlg::kMonospaced));
}

TEST_F(FontDialog, PickFontReturnsFontAndColourOnlyOnOk) {
    LogFont font = MakeLogFont("DejaVu Sans", 10);
    Colour colour = Rgb(0, 0, 0);
    host.Then([](Dialog& d) {
        // No colour answer is preset, so the colour stays as it was.
        d.Press(font_dlg::kColour);  // no colour chosen: unchanged
        d.Cancel();
    });
    EXPECT_FALSE(PickFont(font, colour));
    EXPECT_EQ(font, MakeLogFont("DejaVu Sans", 10));

    host.AnswerColour(Rgb(255, 0, 0));
    host.Then([](Dialog& d) {
        d.Select(font_dlg::kFace, 1);
        // Style index 3 gives the two trailing flags of MakeLogFont, both true.
        d.Select(font_dlg::kStyle, 3);
        d.Type(font_dlg::kSize, "12");
        d.Press(font_dlg::kColour);
        d.Press(kIdOk);
    });
    ASSERT_TRUE(PickFont(font, colour));
    EXPECT_EQ(font, MakeLogFont("DejaVu Sans Mono", 12, true, true));
    EXPECT_EQ(colour, Rgb(255, 0, 0));
}

// A face missing from the source is still listed and selected, and OK keeps it. It is listed
// first, so index 0 keeps "Arial" and index 1 becomes "DejaVu Sans".
TEST_F(FontDialog, AFaceNotInstalledIsShownAndKeptUnlessAnotherIsPicked) {
    LogFont font = MakeLogFont("Arial", 10);
    Colour colour = Rgb(0, 0, 0);
    std::string shown;
    host.Then([&](Dialog& d) {
        const ControlState& face = d.State(font_dlg::kFace);
        // Checks the range before indexing, because a selection of -1 means nothing is selected.
        if (face.selection >= 0 && face.selection < static_cast<int>(face.items.size()))
            shown = face.items[static_cast<std::size_t>(face.selection)];
        d.Press(kIdOk);
    });
    ASSERT_TRUE(PickFont(font, colour));
    EXPECT_EQ(shown, "Arial");
    EXPECT_EQ(font, MakeLogFont("Arial", 10));

    host.Then([](Dialog& d) {
        d.Select(font_dlg::kFace, 0);
        d.Press(kIdOk);
    });
    ASSERT_TRUE(PickFont(font, colour));
    EXPECT_EQ(font, MakeLogFont("Arial", 10)) << "listed in its order: first, before the DejaVu faces";
    host.Then([](Dialog& d) {
        d.Select(font_dlg::kFace, 1);
        d.Press(kIdOk);
    });
    ASSERT_TRUE(PickFont(font, colour));
    EXPECT_EQ(font, MakeLogFont("DejaVu Sans", 10));
}
}  // namespace
