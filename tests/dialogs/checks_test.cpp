/*
 * These tests check the dialog helpers against fixed expected values: the field validators, the
 * millimetre-to-mils conversion, the state and label choice tables, the combo filling and the line
 * style drawing helpers. A failing validator reports through a message box, which
 * ScopedMessageCapture collects so the tests can compare its text, caption and flags.
 */
#include <gtest/gtest.h>

#include "dialogs/dialog_checks.h"
#include "document/drivers/label_type_choices.h"
#include "dialogs/line_style_items.h"
#include "document/app_services.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {
struct CheckCase {
    const char* text;
    // Each flag is the result expected from the validator of the same name.
    bool nonNegativeInt, nonZeroInt, nonNegativeNumber, positiveNumber;
};

TEST(DialogChecks, EachCheckAcceptsAndRefusesAsItsRulesSay) {
    // Worked examples: "" counts as zero, passing the non-negative checks but failing the non-zero
    // ones. "7.000" and "12." pass as integers because their fraction is zero, while "7.5" does
    // not. The positive check takes 1e-9 as above zero but not 1e-10.
    const CheckCase cases[] = {
        {"", true, false, true, false},         {"12", true, true, true, true},
        {"7.000", true, true, true, true},      {"12.", true, true, true, true},
        {"7.5", false, false, true, true},      {"-3", false, false, false, false},
        {"1e3", false, false, false, false},    {"1 2", false, false, false, false},
        {"0", true, false, true, false},        {"1.2.3", false, false, true, true},
        {"0.0000000001", false, false, true, false}, {"0.000000001", false, false, true, true},
    };
    ScopedMessageCapture messages;
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValidateNonNegativeInt(c.text, "F"), c.nonNegativeInt);
        EXPECT_EQ(ValidateNonZeroInt(c.text, "F"), c.nonZeroInt);
        EXPECT_EQ(ValidateNonNegativeNumber(c.text, "F"), c.nonNegativeNumber);
        EXPECT_EQ(ValidatePositiveNumber(c.text, "F"), c.positiveNumber);
    }
}

TEST(DialogChecks, MessagesNameTheFieldUnderErrorFound) {
    ScopedMessageCapture messages;
    struct {
        bool (*check)(const std::string&, const std::string&);
        const char* text;
        const char* message;
    } cases[] = {
        {ValidateNonNegativeInt, "7.5", "'Height' should be numeric and not negative"},
        {ValidateNonZeroInt, "", "'Height' should be numeric not equal to 0"},
        {ValidateNonZeroInt, "-1", "'Height' should be numeric and not negative"},
        {ValidateNonNegativeNumber, "-1", "'Height' must be 0 or positive value"},
        {ValidatePositiveNumber, "0.0", "'Height' should be numeric not equal to 0"},
    };
    for (const auto& c : cases) {
        messages.Clear();
        EXPECT_FALSE(c.check(c.text, "Height"));
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, c.message);
        EXPECT_EQ(messages.Messages()[0].caption, "Error found");
        EXPECT_EQ(messages.Messages()[0].flags, kMsgOk | kMsgIconError);
    }
}

TEST(DialogChecks, LengthsInMilsAndUnitLabelFollowTheSystemUnit) {
    ScriptedAppServices app;
    EXPECT_STREQ(GetUnitLabel(), "mm");
    // With the default millimetres, 7 mm is 275.6 mils, rounded to 276, and 6 mm is 236.2, rounded
    // to 236. In mils the number passes through unchanged.
    EXPECT_EQ(LengthToMils(7), 276);
    EXPECT_EQ(LengthToMils(6), 236);
    app.Settings().SystemUnit = 1;
    EXPECT_STREQ(GetUnitLabel(), "mils");
    EXPECT_EQ(LengthToMils(7), 7);
}

TEST(DialogChecks, StatePositionsAndFontDescription) {
    EXPECT_EQ(StateChoiceIndex(kStateValid), 3);
    EXPECT_EQ(StateChoiceIndex(kStateBounce), 4);
    EXPECT_EQ(StateFromChoiceIndex(2), kStateHighZ);
    EXPECT_EQ(StateFromChoiceIndex(4), kStateInvalid);
    // A font that is not italic leaves a trailing space after its weight.
    EXPECT_EQ(FontDescription(MakeLogFont("Arial", 10, true)), "Arial, 10 pts, Bold ");
    EXPECT_EQ(FontDescription(MakeLogFont("Mono", 8, false, true)), "Mono, 8 pts, Normal Italic");
    // Matching ignores case, and a string that is absent gives -1.
    EXPECT_EQ(FindComboString({"First", "clk", "Last"}, "CLK"), 1);
    EXPECT_EQ(FindComboString({}, "x"), -1);
}

class WaveformCombos : public TimingTest {};

TEST_F(WaveformCombos, ListShownWaveformsBetweenFirstAndLast) {
    AddSignal("sig", {});
    ListAppend(doc.m_waveforms, NewCustomRuler());
    Waveform* hidden = AddRow("bus", kKindBus, kStateHighZ, {});
    hidden->hidden = 1;
    AddRow("clk", kKindClock, kStateLow, {});
    std::vector<std::string> a, b;
    // The hidden bus is left out of both lists, and only the first list begins with the ruler
    // entry.
    EXPECT_EQ(FillWaveformCombos(doc, a, b, true, true), 2);
    EXPECT_EQ(a, (std::vector<std::string>{"Ruler", "First", "sig", "clk", "Last"}));
    EXPECT_EQ(b, (std::vector<std::string>{"First", "sig", "clk", "Last"}));
}

TEST(LabelTypeChoices, EachDialogOffersItsOwnList) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ClockLabelChoices().Names(), (V{"Blank", "Time (Edge)", "Sequential (Edge)", "Text (State)",
                                              "Increment (State)", "Uncertainty (Edge)"}));
    EXPECT_EQ(BusLabelChoices().Count(), 7);
    EXPECT_EQ(EdgeLabelChoices().Names(),
              (V{"Waveform Default", "Blank", "Skip", "Time", "Sequential (Edge)", "Uncertainty (Edge)"}));
    EXPECT_EQ(StateLabelChoices(false).Names(),
              (V{"Waveform Default", "Blank", "Skip", "Text", "Increment", "Uncertainty (Edge)"}));
    EXPECT_EQ(StateLabelChoices(true).Count(), 7);
    EXPECT_EQ(StateLabelChoices(true).Names()[3], "Value (State)");
}

TEST(LabelTypeChoices, PositionsAndCodesConvertBothWays) {
    LabelTypeChoices clock = ClockLabelChoices();
    EXPECT_EQ(clock.LabelTypeIndex(kLabelSequential), 2);
    EXPECT_EQ(clock.LabelTypeAt(2), kLabelSequential);
    // A code missing from a list maps to that list's last position, while an empty list gives -1.
    EXPECT_EQ(clock.LabelTypeIndex(kLabelSkip), 5);  // absent: the last position
    EXPECT_EQ(BusLabelChoices().LabelTypeIndex(kLabelDefault), 6);
    EXPECT_EQ(LabelTypeChoices().LabelTypeIndex(kLabelBlank), -1);
    EXPECT_EQ(GetLabelTypeCode(12), kLabelMargin);
}

TEST(LineStyleItems, DashPiecesWalkThePatternAndStopAtTheLimit) {
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(DashSegments(0, 0, 100), (P{{10, 90}}));
    EXPECT_EQ(DashSegments(1, 0, 60), (P{{10, 25}, {31, 46}}));
    // Dashes stop 10 before the limit. With a limit of 65, the third dash starts at 52 and is cut
    // at 55.
    EXPECT_EQ(DashSegments(1, 0, 65), (P{{10, 25}, {31, 46}, {52, 55}}));  // the last dash is cut
    EXPECT_EQ(DashSegments(3, 0, 70), (P{{10, 25}, {31, 34}, {42, 57}}));
    EXPECT_TRUE(DashSegments(-1, 0, 100).empty());
    EXPECT_EQ(DashStyleOfItem(0, true), -1);
    EXPECT_EQ(DashStyleOfItem(1, true), 0);
    EXPECT_EQ(DashStyleOfItem(4, false), 4);
    EXPECT_EQ(DashStyleOfItem(6, true), -1);
    EXPECT_EQ(ArrowHeadPicture(3), 344);
    EXPECT_EQ(ArrowHeadPicture(7), 341);
    EXPECT_EQ(TackHeadPicture(0), 419);
    EXPECT_EQ(HatchOfItem(4), 0);
    SwatchRect r = SwatchColourRect(20, 12);
    // The colour swatch is inset by 2 on each side: a width of 20 leaves 16.
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.width, 16);
    EXPECT_EQ(MeasureLineStyleItem(LineStyleMode::kDashStyles).width, 100);
}
}  // namespace
