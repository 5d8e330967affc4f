// Application services as the document and the drawing code see them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "document/model/row_heights.h"
#include "document/scripted_app_services.h"
#include "document/status_line.h"

// Each case sets the ShowHidden setting and the output target, then asks the argument-less
// AreHiddenObjectsShown, which reads what the scripted services installed. Of these four cases,
// just the screen with ShowHidden at 1 shows hidden objects; printing or copying to the clipboard
// hides them even with the setting on.
TEST(AppServices, HiddenObjectsAreShownOnlyOnScreen) {
    ScriptedAppServices app;
    struct Case { int showHidden; bool printing; bool copying; bool shown; };
    const Case cases[] = {
        {1, false, false, true}, {0, false, false, false}, {1, true, false, false}, {1, false, true, false},
    };
    for (const Case& c : cases) {
        app.Settings().ShowHidden = c.showHidden;
        PrintContext output;
        output.kind = c.printing ? OutputKind::kPrinter : OutputKind::kScreen;
        output.clipboard = c.copying;
        // The context is installed before the query, since the query takes no arguments and reads
        // the installed output.
        app.SetOutput(output);
        EXPECT_EQ(AreHiddenObjectsShown(), c.shown) << c.showHidden << c.printing << c.copying;
    }
}

// The inner block bounds the ScriptedAppServices. While it lives, the free accessors read its
// Settings; once it is destroyed they answer with the headless defaults checked below.
TEST(AppServices, AccessorsFollowTheInstalledSettings) {
    {
        ScriptedAppServices app;
        app.Settings().Height = 1234;
        app.Settings().ShowLockedEdge = 0;
        app.Settings().Autopan = 0;
        EXPECT_EQ(GetDefaultWaveformHeight(), 1234);
        EXPECT_FALSE(GetShowLockedEdge());
        EXPECT_FALSE(GetAutoPan());
    }
    // With nothing installed, the headless services answer with the built-in defaults.
    EXPECT_EQ(GetDefaultWaveformHeight(), 700);
    // The scoped settings had switched ShowLockedEdge off, so seeing it on again shows the value
    // did not outlive them.
    EXPECT_TRUE(GetShowLockedEdge());
}

// Ten points at zoom 1.0 is 10/72 inch, 352.8 hundredths of a millimetre, rounded to 353; the sign
// carries through, and 353 converts back to 10. The second colour has red held at 255 and the
// other channels raised by 10, while the near-white one is expected unchanged.
TEST(AppServices, FontAndColourHelpers) {
    EXPECT_EQ(PointsToHimetric(10, 1.0), 353);
    EXPECT_EQ(PointsToHimetric(-10, 1.0), -353);
    EXPECT_EQ(HimetricToPoints(353), 10);
    const LogFont zoomed = GetZoomedFont(MakeLogFont("Arial", 10, true), 1.0);
    EXPECT_EQ(zoomed.height, 388);
    EXPECT_STREQ(zoomed.faceName, "Arial");
    EXPECT_EQ(zoomed.weight, kFontWeightBold);
    EXPECT_EQ(LightenColor(Rgb(250, 250, 250), 10), Rgb(250, 250, 250));
    EXPECT_EQ(LightenColor(Rgb(250, 100, 0), 10), Rgb(255, 110, 10));
}

// App() with nothing installed gives the headless services. Its file chooser reports a cancel,
// leaves the caller's path as it was, and CheckSaveAllowed answers 1.
TEST(AppServices, HeadlessFileChooserCancelsAndLeavesThePath) {
    AppServices& headless = App();
    std::string path = "keep.vld";
    EXPECT_FALSE(headless.AskFileName(false, "/x/", "Design File", "vld", path));
    EXPECT_EQ(path, "keep.vld");
    EXPECT_EQ(headless.CheckSaveAllowed("/x/a.vld", true), 1);
}

// A notice (a refusal) stays readable while the mouse moves on: the hover hints that come within
// a while of it wait behind it; a later hover, a command's own hint or its taking back shows the
// hint again.
TEST(AppServices, ANoticeStaysOverTheHoverHintsForAWhile) {
    using namespace std::chrono_literals;
    // Every step's time is an offset from t0, so the hold is measured from the notice.
    const StatusLine::Clock::time_point t0{};
    struct Step {
        const char* what;
        // Each step calls one StatusLine method and returns what the line shows as a result, or
        // nullopt when the call shows nothing new.
        std::function<std::optional<std::string>(StatusLine&)> step;
        std::optional<std::string> shown;
    };
    // The first run holds back hovers at 1 ms and 5 s and shows one at exactly kNoticeHold, so the
    // hold ends at that offset. In the second, Hint displaces the notice at once. In the third,
    // EndNotice brings back the last held-back hover.
    const std::vector<std::vector<Step>> runs = {
        {{"notice", [&](StatusLine& s) { return s.Notice("Refused", t0); }, "Refused"},
         {"hover at once", [&](StatusLine& s) { return s.Hover("Edit State", t0 + 1ms); }, std::nullopt},
         {"hover later", [&](StatusLine& s) { return s.Hover("Edit Edge", t0 + 5s); }, std::nullopt},
         {"hover after the hold", [&](StatusLine& s) { return s.Hover("Edit Edge", t0 + StatusLine::kNoticeHold); },
          "Edit Edge"}},
        {{"notice", [&](StatusLine& s) { return s.Notice("Refused", t0); }, "Refused"},
         {"a command's hint", [&](StatusLine& s) { return s.Hint("Ready"); }, "Ready"}},
        {{"notice", [&](StatusLine& s) { return s.Notice("Refused", t0); }, "Refused"},
         {"hover", [&](StatusLine& s) { return s.Hover("Edit State", t0 + 1s); }, std::nullopt},
         {"taken back", [&](StatusLine& s) { return s.EndNotice("Refused"); }, "Edit State"}},
    };
    for (const auto& run : runs) {
        // A fresh StatusLine per run keeps one run's notice from holding back the next run's
        // hovers.
        StatusLine line;
        for (const Step& s : run) EXPECT_EQ(s.step(line), s.shown) << s.what;
    }
}
