// A new diagram takes the user's defaults; applying them again reaches every object.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "document/dialog_defaults.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "document/parameter_sheet_link.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"

namespace {

// Settings unlike the built-in ones, so that a value taken from elsewhere shows.
void UseUnusualSettings(SettingsRecord& s) {
    s.EndDiagram = 123e6;
    s.DocumentUnit = kUnitUs;
    s.SigzoneWidth = 5100;
    s.Author = "Ada";
    s.Company = "Analytical";
    s.SubscriptNumberOfFirstChar = 2;
    s.SubscriptPercent = 70;
    s.SubscriptOffset = -5;
    s.UndefStateHatch = 3;
    s.UncertaintyHatch = 1;
    s.BreakStyle = 2;
    s.GridWidth = 4;
    s.GridType = 5;
    s.InvalidColor = Rgb(1, 2, 3);
    s.UncertaintyColor = Rgb(4, 5, 6);
    s.PrintHeaderFooterFont = MakeLogFont("Header", 14);
    s.HeaderFooterFontColor = Rgb(7, 8, 9);
    // A clipboard range is set here so that a new document can be seen to empty it.
    s.ClipboardFromWaveform = "A";
    s.ClipboardToWaveform = "B";
    s.ClipboardTimeFrom = 5;
    s.ClipboardTimeTo = 50;
    s.ClipboardMonochrome = 1;
    s.ClipboardWhatName = 0;
    s.ClipboardSizeX = 222;
    s.ClipboardSizeUnit = 2;
}

}  // namespace

// A document made while these settings are in force copies them into its diagram settings. The
// title and the header and footer texts stay empty.
TEST(TimingDocDefaults, NewDiagramTakesTheUsersDefaults) {
    ScriptedAppServices app;
    UseUnusualSettings(app.Settings());
    CTimingDoc doc;
    const DiagramSettings& d = doc.m_diagramSettings;

    EXPECT_DOUBLE_EQ(d.endOfDiagram, 123e6);
    EXPECT_EQ(d.valueUnit, kUnitUs);
    // SigzoneWidth is the setting behind the width of the name column.
    EXPECT_EQ(d.nameColumnWidth, 5100);
    EXPECT_EQ(d.properties[kPropAuthor], "Ada");
    EXPECT_EQ(d.properties[kPropCompany], "Analytical");
    EXPECT_EQ(d.properties[kPropTitle], "");
    EXPECT_EQ(d.subscriptFirstChar, 2);
    EXPECT_EQ(d.subscriptPercent, 70);
    EXPECT_EQ(d.subscriptOffset, -5);
    EXPECT_EQ(d.undefinedHatch, 3);
    EXPECT_EQ(d.uncertaintyHatch, 1);
    EXPECT_EQ(d.breakStyle, 2);
    EXPECT_EQ(d.gridWidth, 4);
    EXPECT_EQ(d.gridType, 5);
    EXPECT_EQ(d.invalidColour, Rgb(1, 2, 3));
    EXPECT_EQ(d.uncertaintyColour, Rgb(4, 5, 6));
    // The single header and footer font and colour from the settings are copied to each of the
    // kHeaderFooterCount slots.
    for (int i = 0; i < kHeaderFooterCount; ++i) {
        EXPECT_EQ(d.headerFooterFont[i], MakeLogFont("Header", 14)) << i;
        EXPECT_EQ(d.headerFooterColour[i], Rgb(7, 8, 9)) << i;
        EXPECT_EQ(d.headerFooterText[i], "") << i;
    }

    // The clipboard block is copied, then its range is emptied.
    const ClipboardOptions& c = doc.m_clipboardOptions;
    EXPECT_EQ(c.fromWaveform, "");
    EXPECT_EQ(c.toWaveform, "");
    EXPECT_EQ(c.timeFrom, 0);
    EXPECT_EQ(c.timeTo, 0);
    EXPECT_EQ(c.monochrome, 1);
    EXPECT_EQ(c.whatName, 0);
    EXPECT_EQ(c.sizeX, 222);
    EXPECT_EQ(c.sizeUnit, 2);

    // Dialog defaults are counted in the diagram's own unit (us here).
    EXPECT_EQ(doc.Defaults().bouncePeaks, 3);
    EXPECT_DOUBLE_EQ(doc.Defaults().bounceTime, 10e9);
    EXPECT_EQ(doc.Defaults().cyclesPeriods, 1);
    EXPECT_DOUBLE_EQ(doc.Defaults().cyclesPeriod, 4e9);
    EXPECT_EQ(doc.Defaults().cyclesDuty, 50);
}

// Members that no setting supplies start at fixed values. The waveform list exists but is empty,
// and the other lists start null.
TEST(TimingDocDefaults, NewDiagramMembersStartEmpty) {
    ScriptedAppServices app;
    CTimingDoc doc;
    const DiagramSettings& d = doc.m_diagramSettings;
    EXPECT_DOUBLE_EQ(d.zoom, 1.0);
    EXPECT_EQ(d.firstInt, 1);
    EXPECT_STREQ(d.markedWaveform, "");
    EXPECT_EQ(d.snapEdges, 2);
    EXPECT_EQ(d.marginTop + d.marginBottom + d.marginLeft + d.marginRight, 0);
    EXPECT_EQ(d.printFontRatio, 100);
    const std::int32_t widths[4] = {80, 250, 90, 400};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.paramColumnWidths[i], widths[i]);

    // The diagram's date is compared with today's date in UTC, and the month is the zero-based
    // tm_mon.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    EXPECT_EQ(d.year, utc.tm_year + 1900);
    EXPECT_EQ(d.month, utc.tm_mon);
    EXPECT_EQ(d.day, utc.tm_mday);

    ASSERT_NE(doc.m_waveforms, nullptr);
    EXPECT_EQ(ListCount(doc.m_waveforms), 0);
    EXPECT_EQ(doc.m_relationships, nullptr);
    EXPECT_EQ(doc.m_annotations, nullptr);
    EXPECT_EQ(doc.m_timeBreaks, nullptr);
    EXPECT_EQ(doc.m_parameters, nullptr);
    EXPECT_EQ(doc.History().Records(), nullptr);
    EXPECT_EQ(doc.History().CurrentNode(), nullptr);
    EXPECT_EQ(doc.Sheet().Sheet(), nullptr);
    EXPECT_EQ(doc.Modified().SavePoint(), 0);
    EXPECT_EQ(doc.m_notLoading, 1);
    EXPECT_DOUBLE_EQ(doc.Defaults().bounceEndJitter + doc.Defaults().bounceStartJitter, 0.0);
    EXPECT_DOUBLE_EQ(doc.Defaults().cyclesRisingJitter + doc.Defaults().cyclesFallingJitter, 0.0);
    EXPECT_FALSE(doc.IsModified());
}

// ScriptedAppServices records each call it receives. A document made and destroyed with no main
// window makes no call, and with a main window exactly one.
TEST(TimingDocDefaults, ToolbarImageIsPutBackOnlyWithAMainWindow) {
    ScriptedAppServices app;
    { CTimingDoc headless; }
    EXPECT_TRUE(app.calls.empty());
    app.mainWindow = true;
    CTimingDoc doc;
    ASSERT_EQ(app.calls.size(), 1u);
    EXPECT_EQ(app.calls[0], "SetToolBarButtonImage 32807 346");
}

TEST(TimingDocDefaults, ApplyingDefaultsReachesEveryObjectAndKeepsItsKind) {
    ScriptedAppServices app;
    CTimingDoc doc;
    SettingsRecord& s = app.Settings();

    // One object of each kind is placed in every list, so applying the defaults has to reach each
    // list.
    Waveform* signal = NewWaveform();
    signal->kind = kKindSignal;
    CustomRuler* ruler = NewCustomRuler();
    WaveformSeparator* separator = NewWaveformSeparator();
    // A byte copy of the separator is kept to show below that applying the defaults leaves it
    // untouched.
    const WaveformSeparator separatorBefore = *separator;
    ListAppend(doc.m_waveforms, signal);
    ListAppend(doc.m_waveforms, ruler);
    ListAppend(doc.m_waveforms, separator);

    doc.m_timeBreaks = ListCreate();
    TimeBreak* brk = NewTimeBreak();
    brk->time = 42.0;
    ListAppend(doc.m_timeBreaks, brk);

    doc.m_relationships = ListCreate();
    Relationship* rel[3];
    // Each of the three relationship kinds takes its own font and colour, and setup takes the
    // constraint settings.
    const RelationshipKind kinds[3] = {kRelDelay, kRelMeasure, kRelSetup};
    for (int i = 0; i < 3; ++i) {
        rel[i] = NewRelationship();
        rel[i]->relKind = kinds[i];
        ListAppend(doc.m_relationships, rel[i]);
    }
    doc.m_annotations = ListCreate();
    // The note starts with an "Old" font, so the font from the settings shows once it has been
    // applied.
    Annotation* note = NewAnnotation(doc.m_annotations, MakeLogFont("Old", 8));
    ListAppend(doc.m_annotations, note);
    doc.m_flagEvents = ListCreate();
    FlagEvent* flag = NewFlagEvent();
    ListAppend(doc.m_flagEvents, flag);
    doc.m_sampleEvents = ListCreate();
    SampleEvent* sample = NewSampleEvent();
    ListAppend(doc.m_sampleEvents, sample);
    doc.m_drawings = ListCreate();
    Drawing* drawing = NewDrawing();
    ListAppend(doc.m_drawings, drawing);

    s.BreakStyle = 1;
    s.GridType = 3;
    s.GridWidth = 6;
    s.DelayFont = MakeLogFont("Delay", 9);
    s.DelayColor = Rgb(1, 0, 0);
    s.MeasureFont = MakeLogFont("Measure", 9);
    s.MeasureColor = Rgb(2, 0, 0);
    s.ConstraintFont = MakeLogFont("Constraint", 9);
    s.ConstraintColor = Rgb(3, 0, 0);
    s.AnnotationFont = MakeLogFont("Note", 9);
    s.AnnotationColor = Rgb(4, 0, 0);
    s.FlagEventFont = MakeLogFont("Flag", 9);
    s.FlagEventColor = Rgb(5, 0, 0);
    s.SampleEventFont = MakeLogFont("Sample", 9);
    s.SampleEventColor = Rgb(6, 0, 0);
    s.DrawingFont = MakeLogFont("Drawing", 9);
    s.DrawingTextColor = Rgb(7, 0, 0);
    s.DrawingColor = Rgb(8, 0, 0);

    // A title is set here so the test can check below that applying the defaults adds no modified
    // mark.
    doc.SetTitle("d.vld");
    doc.ApplyDefaultSettings();

    // The break keeps its kind and time, and only its style comes from BreakStyle.
    EXPECT_EQ(brk->kind, kKindTimeBreak);
    EXPECT_DOUBLE_EQ(brk->time, 42.0);
    EXPECT_EQ(brk->style, 1);
    // GridType and GridWidth go to the signal's grid line style and width, and to the ruler's
    // vertical line style and graduation width.
    EXPECT_EQ(signal->gridLineStyle, 3);
    EXPECT_EQ(signal->gridLineWidth, 6);
    EXPECT_EQ(ruler->verticalLineStyle, 3);
    EXPECT_EQ(ruler->graduationWidth, 6);
    // The separator takes no defaults at all, so every byte of it must be unchanged.
    EXPECT_EQ(0, std::memcmp(separator, &separatorBefore, sizeof separatorBefore));
    EXPECT_STREQ(rel[0]->font.faceName, "Delay");
    EXPECT_EQ(rel[0]->colour, Rgb(1, 0, 0));
    EXPECT_STREQ(rel[1]->font.faceName, "Measure");
    EXPECT_EQ(rel[1]->colour, Rgb(2, 0, 0));
    EXPECT_STREQ(rel[2]->font.faceName, "Constraint");
    EXPECT_EQ(rel[2]->colour, Rgb(3, 0, 0));
    EXPECT_STREQ(note->font.faceName, "Note");
    EXPECT_EQ(note->colour, Rgb(4, 0, 0));
    EXPECT_STREQ(flag->font.faceName, "Flag");
    EXPECT_EQ(flag->colour, Rgb(5, 0, 0));
    EXPECT_STREQ(sample->font.faceName, "Sample");
    EXPECT_EQ(sample->colour, Rgb(6, 0, 0));
    EXPECT_STREQ(drawing->font.faceName, "Drawing");
    EXPECT_EQ(drawing->colour, Rgb(7, 0, 0));  // the label's colour, not the line's

    // The caller records or marks the change, not this.
    EXPECT_FALSE(doc.IsModified());
    // The title is still the unmarked "d.vld", since the caller, not ApplyDefaultSettings, records
    // or marks the change.
    EXPECT_EQ(doc.GetTitle(), "d.vld");
}
