#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/rich_text.h"
#include "view/styled_line.h"
#include "view_fixture.h"

using namespace viewtest;

TEST(StyledLine, PatternsAndCuts) {
    RecordingSurface dc;
    // Dashed, w 1, scale 1: dash 5, gap 3 over 20 units: 0-5, 8-13, 16-20 (the last cut).
    DrawDashedRun(dc, {0, 0}, {20, 0}, MakeDashPattern(2, 1, 1.0), nullptr);
    ASSERT_EQ(dc.Ops().size(), 3u);
    EXPECT_TRUE(dc.HasLine({16, 0}, {20, 0}));
    dc.Clear();
    // Dotted: dots 50 x scale whatever the width; only the gaps grow.
    DrawDashedRun(dc, {0, 0}, {0, -400}, MakeDashPattern(3, 26, 1.0), nullptr);
    EXPECT_TRUE(dc.HasLine({0, 0}, {0, -50}));
    EXPECT_TRUE(dc.HasLine({0, -176}, {0, -226}));
    dc.Clear();
    // Shorter than one dash: one solid piece.
    DrawDashedRun(dc, {0, 0}, {3, 0}, MakeDashPattern(2, 1, 1.0), nullptr);
    ASSERT_EQ(dc.Ops().size(), 1u);
    EXPECT_TRUE(dc.HasLine({0, 0}, {3, 0}));
}

TEST(StyledLine, ZeroWidthEndsAndLongLinesAreClippedInPhase) {
    RecordingSurface dc;
    DrawDashedRun(dc, {0, 0}, {1000, 0}, MakeDashPattern(2, 0, 0.0), nullptr);  // would never advance
    EXPECT_GT(dc.Ops().size(), 0u);
    dc.Clear();
    // A 10 km dashed line seen through a 1 m window: only the visible dashes, on the full line's phase.
    const DBox clip{1000000.0, -10.0, 1100000.0, 10.0};
    DrawDashedRun(dc, {0, 0}, {1e9, 0}, MakeDashPattern(2, 1, 1.0), &clip);
    EXPECT_LE(dc.Ops().size(), 100000u / 8 + 2);
    for (const RecordedOp& op : dc.Ops()) EXPECT_EQ(op.pts[0].x % 8, 0) << op.pts[0].x;
}

TEST(StyledLine, ViewDrawsOnlyStraightLinesAsStyledLines) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.view->Renderer().DrawStyledLine(p.dc, {0, 0}, {100, 100}, 0, 2, 1, 1.0);
    EXPECT_TRUE(p.dc.Ops().empty());
    p.view->Renderer().DrawStyledSlantedLine(p.dc, {0, 0}, {100, 100}, 0, 0, 1, 1.0);
    EXPECT_EQ(p.dc.Ops().size(), 1u);
    // A 1-pixel line has a pen one unit wide, 2 pixels the logical width of 2 pixels.
    EXPECT_EQ(p.dc.Ops()[0].pen.width, 1);
    p.view->Renderer().DrawStyledSlantedLine(p.dc, {0, 0}, {100, 100}, 0, 0, 2, 1.0);
    EXPECT_EQ(p.dc.Ops()[1].pen.width, 53);
}

TEST(Bezier, ReachesItsEndPointAndIgnoresBadCounts) {
    RecordingSurface dc;
    const LPoint pts[4] = {{0, 0}, {0, 1000}, {3000, 1000}, {3001, 7}};
    DrawBezier(dc, pts, 4);
    ASSERT_EQ(dc.Ops().size(), 1u);
    EXPECT_EQ(dc.Ops()[0].pts.front(), (LPoint{0, 0}));
    EXPECT_EQ(dc.Ops()[0].pts.back(), (LPoint{3001, 7}));
    DrawBezier(dc, pts, 5);
    EXPECT_EQ(dc.Ops().size(), 1u);
}

TEST(OutlineBand, RectangleAroundSegments) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.view->Renderer().DrawOutlineBand(p.dc, 0, 0, 1000, 0, false);
    const LRect h = p.dc.Ops()[0].Bounds();
    EXPECT_EQ(h.right - h.left, 1000);
    EXPECT_EQ(h.top - h.bottom, 300);
    p.view->Renderer().DrawOutlineBand(p.dc, 50, 0, 50, -1000, false);
    const LRect v = p.dc.Ops()[1].Bounds();
    EXPECT_EQ((LRect{-100, 150, 200, -1150}), v);
}

TEST(RichText, TagsAreSwitchesAnyCase) {
    const auto pieces = ParseRichText("a<b>B</B>c</i><I>d<sub>2</SUB><->o</->");
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_FALSE(pieces[0].bold);
    EXPECT_TRUE(pieces[1].bold);
    EXPECT_EQ(pieces[2].text, "c");
    EXPECT_FALSE(pieces[2].bold);
    EXPECT_FALSE(pieces[2].italic);
    EXPECT_TRUE(pieces[3].italic);
    EXPECT_TRUE(pieces[4].sub);
    EXPECT_TRUE(pieces[5].overline);
    EXPECT_EQ(StripRichTags("x<U>y</u>z"), "xyz");
}

TEST(RichText, HeaderFieldsAndDates) {
    HeaderFieldValues v;
    v.author = "Ann";
    v.title = "%author";  // a value holding a key stays as it is: keys are replaced in their order
    v.day = 31;
    v.month = 11;
    v.year = 2026;
    EXPECT_EQ(ExpandHeaderFields("%AUTHOR: %Title", v), "Ann: %author");
    EXPECT_EQ(ExpandHeaderFields("%DATE", v), "12/31/26");
    EXPECT_EQ(ExpandHeaderFields("%date(%Y)!", v), "2026!");
    EXPECT_EQ(ExpandHeaderFields("%date(%Y", v), "12/31/26(%Y");
    EXPECT_EQ(SplitLines("one\r\ntwo\r\n").size(), 3u);
}

TEST(RichText, DrawsPiecesBoldAndOverline) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.view->Renderer().DrawRichText(p.dc, 100, 200, "a<B>b</B><->c</->", Rgb(1, 2, 3), MakeLogFont("Arial", 10), false,
                                    nullptr);
    const auto texts = p.dc.OfKind(OpKind::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1]->font.weight, kFontWeightBold);
    EXPECT_EQ(texts[2]->font.weight, kFontWeightNormal);
    EXPECT_EQ(texts[1]->pts[0].x, 100 + 213);  // 10 pt: 388 high, 213 a character
    const auto lines = p.dc.OfKind(OpKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pts[0].x, 100 + 213 + 234 - 20);
    p.dc.Clear();
    TextExtent e;
    p.view->Renderer().DrawRichText(p.dc, 0, 0, "a<->b</->", 0, MakeLogFont("Arial", 10), false, &e);
    EXPECT_TRUE(p.dc.Ops().empty());
    EXPECT_EQ(e.cx, 426);
}

TEST(FitText, AsterisksWhenTooWide) {
    RecordingSurface dc;
    dc.SetFont(MakeLogFont("Arial", 100));  // 55 a character
    std::string out;
    EXPECT_EQ(FitTextToWidth(dc, "ABCD", 1000, out), 0);
    EXPECT_EQ(out, "ABCD");
    EXPECT_EQ(FitTextToWidth(dc, "ABCDEFGH", 200, out), 1);
    EXPECT_EQ(out, "***");
    EXPECT_EQ(FitTextToWidth(dc, "AB", 60, out), 1);
    EXPECT_EQ(out, "*");
    EXPECT_EQ(FitTextToWidth(dc, "", 60, out), 0);
}

TEST(RoundLogical, HalvesAwayFromZeroAndSaturates) {
    // The cases round to nearest tends to get wrong: the double just below a half, halves of
    // odd and even numbers either side of zero, and the limits.
    for (double v : {0.0, -0.0, 0.49999999999999994, -0.49999999999999994, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5,
                     2.4999999999999996, 123456.5, -123456.5, 999999999.4,
                     999999999.5, -999999999.5, 1e9, -1e9})
        EXPECT_EQ(RoundLogical(v), static_cast<int>(std::round(v))) << v;
    EXPECT_EQ(RoundLogical(1e9 + 1), 1000000000);
    EXPECT_EQ(RoundLogical(-1e300), -1000000000);
    EXPECT_EQ(RoundLogical(std::numeric_limits<double>::infinity()), 1000000000);
    EXPECT_EQ(RoundLogical(std::nan("")), 0);
}

TEST(ConnectorSpans, MergeInFirstOrderAndFindTheFirstSignAtAPlace) {
    ConnectorSpans s;
    s.Add(1, 100, 0, -50, 0, 0);
    s.Add(1, 100, -10, -300, 0, 1);   // same place, other sign: a span of its own
    s.Add(-1, 100, 20, 10, 0, -1);    // other direction
    s.Add(1, 100, 40, -20, 0, 0);     // merges into the first
    s.Add(1, 200, 5, 5, 2, 0);
    s.Add(1, 200, 9, 1, 3, 0);        // other line style
    const std::vector<ConnectorSpan>& all = s.All();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].high, 40);
    EXPECT_EQ(all[0].low, -50);
    EXPECT_EQ(all[1].value, 1);
    EXPECT_EQ(all[2].lane, -1);
    EXPECT_EQ(all[4].tag, 3);
    EXPECT_EQ(s.Find(1, 100), 0);   // the first span there had no short arrow
    EXPECT_EQ(s.Find(-1, 100), -1);
    EXPECT_EQ(s.Find(0, 100), 0);
    EXPECT_EQ(s.Find(1, 300), 0);

    // Many places, so that the tables grow while spans come: each keeps its first sign.
    ConnectorSpans many;
    for (int i = 0; i < 5000; ++i) many.Add(i % 3 - 1, i / 3, i, -i, i % 5, i % 2 ? 1 : -1);
    for (int i = 0; i < 5000; ++i) many.Add(i % 3 - 1, i / 3, 2 * i, 0, i % 5, i % 2 ? 1 : -1);
    ASSERT_EQ(many.All().size(), 5000u);
    for (int i = 0; i < 5000; i += 7) {
        EXPECT_EQ(many.All()[i].x, i / 3);
        EXPECT_EQ(many.All()[i].high, 2 * i);
        EXPECT_EQ(many.Find(i % 3 - 1, i / 3), i % 2 ? 1 : -1);
    }
}
