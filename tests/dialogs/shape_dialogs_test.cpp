// The Contact Bounce, Clock Cycles and Drawing Properties dialogs: their checks, the linked
// frequency and period, visibility by drawing kind, and the drivers that record their edits.
#include "dialogs/line_style_items.h"
#include "dialogs/shape_prop_dlgs.h"
#include "document/dialog_defaults.h"
#include "document/drivers/shape_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/object_copies.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

// Signal A has a bounce of 20 ns between a low and a high state. Edge 2 is the bounce, given 3
// peaks and no uncertainty. Edge 4 is the state after it, as the tests use them.
class ShapeDialog : public DialogTest {
protected:
    ShapeDialog() {
        a = AddSignal("A", {{kStateLow, 10}, {kStateBounce, 20}, {kStateHigh, 30}});
        Edge* bounce = FindEdgeByIndex(a, 2);
        bounce->peakCount = 3;
        bounce->minUncertainty = bounce->maxUncertainty = 0.0;
    }
    // The diagram's one drawing, of the given kind.
    Drawing* OneDrawing(int kind) {
        // A fresh list, so the drawing added is the diagram's only one and SFirst finds it.
        doc.m_drawings = ListCreate();
        Drawing* d = NewDrawing();
        d->drawingKind = kind;
        CopyName(d->name, "@&-Draw1");
        ListAppend(doc.m_drawings, d);
        return d;
    }
    Waveform* a;
};

TEST_F(ShapeDialog, BounceChecksAndTheRecordedEdit) {
    using namespace bounce_dlg;
    struct Case {
        const char *time, *peaks, *start, *end;
        const char* message;  // "" passes
    } cases[] = {
        {"0", "3", "0", "0", "Time"},
        {"10", "3", "3", "4", "Time Value too small"},  // 10 = 3 + 4 + 3
        {"11", "3", "3", "4", ""},
        {"50", "3", "0", "0", "Time Value too big"},  // grows by all the following state has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + c.peaks + " " + c.start + " " + c.end);
        const std::size_t shown = Shown().size();
        // A refused OK shows a message and leaves the dialog open, so Cancel is pressed to close
        // it.
        host.Then([&](Dialog& d) {
            d.Type(kBounceTime, c.time);
            d.Type(kPeaks, c.peaks);
            d.Type(kStartJitter, c.start);
            d.Type(kEndJitter, c.end);
            d.Press(kIdOk);
            if (*c.message) d.Press(kIdCancel);
        });
        EditContactBounceProperties(doc, a, 2);
        if (*c.message) {
            ASSERT_EQ(Shown().size(), shown + 1);
            EXPECT_NE(Shown().back().find(c.message), std::string::npos) << Shown().back();
        } else {
            EXPECT_EQ(Shown().size(), shown);
            EXPECT_EQ(UndoText(), "Edit Bounce");
            EXPECT_EQ(FindEdgeByIndex(a, 2)->duration, 11 * kNs);
            EXPECT_EQ(doc.Defaults().bounceTime, 11 * kNs) << "the next bounce starts from these";
            // One undo step restores the 20 ns bounce.
            doc.History().Undo();
            EXPECT_EQ(FindEdgeByIndex(a, 2)->duration, 20 * kNs);
        }
    }
}

// A bounce longer than the state after it: OK'd as it opened it is kept as it is, and it may grow
// by less than that state's length, or shrink.
TEST_F(ShapeDialog, ABounceLongerThanTheStateAfterItIsJudgedByItsGrowth) {
    using namespace bounce_dlg;
    // The state after is cut to 5 ns, shorter than the 20 ns bounce. 25 grows by 5, the whole
    // state, and is refused. 24 grows by 4 and leaves 1 ns. 19 shrinks and leaves the state as it
    // was.
    FindEdgeByIndex(a, 4)->duration = 5 * kNs;
    struct Case {
        const char* time;
        const char* message;  // "" passes
        double next;          // the following state's length after
    } cases[] = {
        {nullptr, "", 5},  // as opened
        {"25", "Time Value too big", 5},
        {"19", "", 5},
        {"24", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time ? c.time : "as opened");
        const std::size_t shown = Shown().size();
        host.Then([&](Dialog& d) {
            if (c.time) d.Type(kBounceTime, c.time);
            d.Press(kIdOk);
            if (d.IsOpen()) d.Press(kIdCancel);
        });
        EditContactBounceProperties(doc, a, 2);
        if (*c.message) {
            ASSERT_EQ(Shown().size(), shown + 1);
            EXPECT_NE(Shown().back().find(c.message), std::string::npos) << Shown().back();
            EXPECT_NE(Shown().back().find("25 ns long"), std::string::npos) << Shown().back();
        } else {
            EXPECT_EQ(Shown().size(), shown);
        }
        // Only a typed and accepted time records an undo step. OK on the opened values records
        // none.
        EXPECT_EQ(UndoText(), c.time && !*c.message ? "Edit Bounce" : "(none)");
        EXPECT_EQ(FindEdgeByIndex(a, 4)->duration, c.next * kNs);
        if (UndoText() != "(none)") doc.History().Undo();
    }
}

TEST_F(ShapeDialog, ClockCyclesLinkTheFieldsAndCheckInDisplayUnits) {
    using cycles_dlg::kFrequency, cycles_dlg::kPeriod, cycles_dlg::kUs, cycles_dlg::kDuty,
        cycles_dlg::kRisingJitter, cycles_dlg::kFallingJitter;
    CClockCyclesPropDlg dlg;
    ClockCyclesRequest r = ClockCyclesDefaults(doc);
    r.period = 50 * ::kNs;
    FillClockCyclesPropDlg(doc, r, dlg);
    // Frequency and period change together, and the unit switch rescales both.
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(kFrequency), "20");
        d.Type(kFrequency, "200");
        EXPECT_EQ(d.Text(kPeriod), "5");
        d.Click(kUs);
        EXPECT_EQ(d.Text(kPeriod), "0.005");
        EXPECT_EQ(d.Text(kFrequency), "200000");
        d.Press(kIdOk);  // 5 ns: enough, though below 4 in us
    });
    ASSERT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_TRUE(Shown().empty());
    ApplyClockCyclesPropDlg(doc, r, dlg);
    // The 1.0 tolerance allows for the frequency-to-period conversion.
    EXPECT_NEAR(r.period, 5 * ::kNs, 1.0);

    struct Case {
        const char *period, *duty, *rise, *fall, *message;
    } cases[] = {
        {"3.9", "50", "0", "0", "Period too small"},
        {"4", "50", "2", "3", "Specified Jitter too big"},
        {"4", "100", "2", "2", "Duty value cannot be greater than 99%"},
    };
    for (const Case& c : cases) {
        CClockCyclesPropDlg d2;
        FillClockCyclesPropDlg(doc, r, d2);
        host.Then([&](Dialog& d) {
            d.Type(kPeriod, c.period);
            d.Type(kDuty, c.duty);
            d.Type(kRisingJitter, c.rise);
            d.Type(kFallingJitter, c.fall);
            d.Press(kIdOk);
            d.Press(kIdCancel);
        });
        d2.DoModal();
        ASSERT_FALSE(Shown().empty());
        EXPECT_NE(Shown().back().find(c.message), std::string::npos) << Shown().back();
    }
}

TEST_F(ShapeDialog, DrawingShowsWhatItsKindHasAndFixesTheWidth) {
    using namespace drawing_dlg;
    // A brace hides the style and arrow controls and shows the side choice. Both ends at y 500
    // give "Left". A width of -3 is stored as 1, and the label keeps its spaces.
    Drawing* brace = OneDrawing(kDrawBrace);
    brace->lineWidth = 2;
    brace->braceSide = 1;
    brace->y1 = brace->y2 = 500;
    host.Then([](Dialog& d) {
        EXPECT_FALSE(d.State(kStyle).shown);
        EXPECT_FALSE(d.State(kStartArrow).shown);
        EXPECT_TRUE(d.State(kSideFirst).shown);
        EXPECT_EQ(d.Text(kSideFirst), "Left") << "both ends at one depth";
        EXPECT_TRUE(d.IsChecked(kSideFirst));
        d.Type(kWidth, "-3");
        d.Type(kLabel, " spaced ");
        d.Press(kIdOk);
    });
    EditDrawingProperties(doc, brace);
    EXPECT_EQ(host.Titles().back(), "Brace Properties");
    // Read back from the diagram's list rather than through the brace pointer.
    auto* now = static_cast<Drawing*>(SFirst(doc.m_drawings)->item);
    EXPECT_EQ(now->lineWidth, 1);
    EXPECT_STREQ(now->labelText, " spaced ");
    EXPECT_EQ(UndoText(), "Edit Draw");
}

// The style list shows each stored style as the picture the diagram draws it with: 1 solid,
// 2 dashes, 3 dots, 4 dash-dot, 5 dash-dot-dot; 0 (kept as it was read) shows "None".
TEST_F(ShapeDialog, DrawingStyleListShowsTheStoredStyle) {
    using namespace drawing_dlg;
    OneDrawing(kDrawArrow)->lineWidth = 1;
    const int shown[] = {-1, 0, 1, 2, 3, 4};  // dash picture per stored style; -1 "None"
    for (int style = 0; style <= 5; ++style) {
        static_cast<Drawing*>(SFirst(doc.m_drawings)->item)->lineStyle = style;
        int seen = -2, items = 0;
        host.Then([&](Dialog& d) {
            bool none = false;
            // Whether the style list has a "None" entry changes which item index stands for each
            // dash picture, so DashStyleOfItem is given the flag.
            for (const ControlSpec& c : d.Template().controls)
                if (c.id == kStyle) none = (c.flags & kCtlNoneEntry) != 0;
            seen = DashStyleOfItem(d.State(kStyle).selection, none);
            items = static_cast<int>(d.State(kStyle).items.size());
            d.Press(kIdOk);
        });
        EditDrawingProperties(doc, static_cast<Drawing*>(SFirst(doc.m_drawings)->item));
        EXPECT_EQ(seen, shown[style]) << "style " << style;
        EXPECT_EQ(items, 6);
        // Reopening and pressing OK on every style, 0 included, must store it unchanged.
        EXPECT_EQ(static_cast<Drawing*>(SFirst(doc.m_drawings)->item)->lineStyle, style) << "OK keeps it";
    }
}

}  // namespace
