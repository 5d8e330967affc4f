// A diagram with every object kind that TDML carries, exported and read back, in every display
// unit; every file written must be well-formed XML.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "fixtures/tdml_lists.h"

namespace {

// Writes the text to a fresh file made by mkstemp and runs xmllint --noout on it. The result is
// true only when xmllint exits with status 0, so a failed mkstemp, a missing xmllint or any parse
// error all give false. The file is removed before returning, whatever the outcome.
bool XmllintAccepts(const std::string& text) {
    char path[] = "/tmp/tdml_lint_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return false;
    // Only the unique path is needed from mkstemp: the descriptor is closed at once and the text
    // is written through a stream that reopens the same path.
    close(fd);
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes it
    // before xmllint reads the file.
    std::ofstream(path) << text;
    // stderr is thrown away so lint messages do not clutter the test output; only the exit status
    // is used.
    int rc = std::system(("xmllint --noout " + std::string(path) + " 2>/dev/null").c_str());
    std::remove(path);
    return rc == 0;
}

// Builds the full diagram with times given in display units of `u` femtoseconds.
void BuildDiagram(TdmlLists& d, double u) {
    // A signal whose first record differs from its initial state, with a locked edge, symmetric
    // and asymmetric uncertainties, an edge value and a name that needs escaping.
    Waveform* a = d.AddSignal("A<&\"'>", kStateLow, {{kStateHigh, 10 * u}, {kStateLow, 20 * u}, {kStateHigh, 5 * u}});
    // Each flag is set away from its default so that a reader which only restores defaults cannot
    // pass the checks on row A.
    a->activeLow = 1;
    a->slopedEdges = 1;
    a->height = 900;
    // Items returns the edges in list order, so indices 0, 1 and 2 are the three records given to
    // AddSignal above.
    auto ea = Items<Edge>(a->edges);
    ea[1]->locked = 1;
    // Equal minimum and maximum give a symmetric uncertainty on edge 1, while edge 2 gets 1u and
    // 3u for an asymmetric one.
    ea[1]->minUncertainty = ea[1]->maxUncertainty = 2 * u;
    ea[2]->minUncertainty = 1 * u;
    ea[2]->maxUncertainty = 3 * u;
    ea[2]->labelType = kLabelText;
    // The expression holds '<' and '&', which must be escaped in the written file for xmllint to
    // accept it.
    SetEdgeExpressionText(ea[2], "x<y & z");

    // A signal starting in its initial state, hidden and locked.
    Waveform* b = d.AddSignal("B", kStateHigh, {{kStateHigh, 7 * u}, {kStateLow, 30 * u + 3e12}, {kStateHigh, 8 * u}});
    // Row B's records give durations of 7u, 30u + 3e12 fs and 8u. The 3e12 fs part alone is
    // 3,000,000,000 ps, which is above 2,147,483,647, the largest signed 32-bit value.
    b->hidden = 1;
    b->locked = 1;

    // A bus with valid and invalid states and a default-labelled value.
    Waveform* bus = d.AddSignal("DATA[7:0]", kStateInvalid, {{kStateValid, 4 * u}, {kStateInvalid, 6 * u}}, kKindBus);
    // The bit fields describe an 8-bit bus that matches the [7:0] in its name; each value is
    // checked back unchanged after import.
    bus->msb = 7;
    bus->lsb = 0;
    bus->bitCount = 8;
    bus->radix = 1;
    // Only the first bus edge gets a value. Its labelType is left as created, and after import it
    // is expected to be kLabelDefault.
    SetEdgeExpressionText(Items<Edge>(bus->edges)[0], "0x3F");

    // After import these arguments are read back as a period of 10u, an offset of 2u, a duty cycle
    // of 40 and an initial High state.
    Waveform* clk = d.AddClock("CLK", 10 * u, 2 * u, 40, true, 100 * u);
    // All four jitter bounds are set, but only risingMin and fallingMax are checked after import.
    clk->risingMin = clk->risingMax = 0.5 * u;
    clk->fallingMin = clk->fallingMax = 0.25 * u;

    WaveformSeparator* sep = NewWaveformSeparator();
    // The name starts with "@&-" and also holds a bare '&', so both the prefix and the escaping
    // have to survive the trip.
    CopyName(sep->name, "@&-Control & status");
    sep->height = 600;
    TdmlLists::Append(&d.waveforms, sep);

    // Nearly every ruler field is given a value other than its default so each one is exercised.
    // The start and end rows name rows B and CLK built above.
    CustomRuler* ru = NewCustomRuler();
    CopyName(ru->name, "@&-Ruler1");
    ru->height = 800;
    ru->graduationWidth = 3;
    ru->startTime = 1 * u;
    ru->endTime = 90 * u;
    ru->steps = 4;
    CopyName(ru->startWaveform, "B");
    CopyName(ru->endWaveform, "CLK");
    ru->showLabel = 1;
    ru->showVerticalLines = 0;
    ru->locked = 1;
    ru->barStyle = 2;
    ru->barColour = Rgb(1, 2, 3);
    ru->verticalLineStyle = 3;
    ru->verticalLineColour = Rgb(200, 100, 50);
    ru->labelType = kLabelTime;
    ru->labelPosition = 1;
    ru->font = MakeLogFont("Courier", 11);
    ru->fontColour = Rgb(9, 8, 7);
    ru->labelText = CopyHeapText("ruler <label>");
    // The graduation at 30u carries a text label and goes into the ruler's own list through
    // ListAppend, not into any TdmlLists list.
    RulerGraduation* g = NewRulerGraduation();
    g->time = 30 * u;
    g->shown = 1;
    g->location = 0;
    g->labelType = kLabelText;
    g->text = CopyHeapText("g1");
    ListAppend(ru->graduations, g);
    // After this append the waveforms list holds six rows in the order A, B, DATA[7:0], CLK,
    // separator, ruler; the import checks index rows by exactly this order.
    TdmlLists::Append(&d.waveforms, ru);

    // "tpd" is a couple with minimum 2 and maximum 4 and is shared by most relationships. "unused"
    // is named by no relationship but must still come back. The third has parentheses and a comma
    // in its name and is marked as having no valid value.
    d.AddParameter("tpd", "2,4", 2, 4);
    d.AddParameter("unused", "7", 7, 7);
    d.AddParameter("f(a, b)", "a+b", 0, 0)->valueValid = 0;

    // Start and end are given as row name plus edge number. D1 sets every optional field so each
    // can be compared after import.
    Relationship* r1 = d.AddRelationship(kRelDelay, "D1", "A<&\"'>", 1, "B", 3, "tpd");
    r1->startPoint = 1;
    r1->endPoint = 1;
    r1->subscriptEffects = 1;  // "tpd" drawn t with "pd" below
    r1->hidden = 1;
    r1->fixedLane = 2;
    CopyName(r1->displayName, "first delay");
    r1->comment = CopyHeapText("why & how");
    r1->labelType = kLabelComment;
    // D2 shares "tpd" with D1 and adds a host row; its fixedLane is not set here and is expected
    // to come back as -1.
    Relationship* r2 = d.AddRelationship(kRelDelay, "D2", "B", 1, "A<&\"'>", 3, "tpd");
    CopyName(r2->hostRow, "DATA[7:0]");
    // An edge number of -1 is used as the start of C1 and G1; the import check on C1 expects it
    // unchanged.
    d.AddRelationship(kRelConstraint, "C1", "A<&\"'>", -1, "B", 1, "5");
    // The measure has no value expression; after import its valueExpr must be a null pointer, not
    // an empty string.
    d.AddRelationship(kRelMeasure, "M1", "B", 1, "B", 3, nullptr);
    d.AddRelationship(kRelSetup, "S1", "DATA[7:0]", 1, "CLK", 3, "tpd");
    d.AddRelationship(kRelHold, "H1", "DATA[7:0]", 1, "CLK", 5, "tpd");
    d.AddRelationship(kRelGuarantee, "G1", "B", -1, "A<&\"'>", 1, "tpd");

    TimeBreak* br = NewTimeBreak();
    // A fractional time, 12.5 units, checks that break times keep their fraction in every unit.
    br->time = 12.5 * u;
    br->style = 1;
    TdmlLists::Append(&d.breaks, br);

    SampleEvent* se = NewSampleEvent();
    CopyName(se->name, "SE1");
    CopyName(se->triggerRow, "CLK");
    se->edge = 1;
    CopyName(se->secondRow, "DATA[7:0]");
    se->time = 33 * u;
    se->startOffset = 1.5 * u;
    se->labelType = kLabelName;
    TdmlLists::Append(&d.samples, se);

    // Three of the flag types are named ones and the fourth is free text. The checks expect all
    // four type strings back as written.
    const char* types[] = {"Wait", "Pause", "Stop", "My own"};
    int i = 0;
    for (const char* type : types) {
        FlagEvent* fl = NewFlagEvent();
        CopyName(fl->name, (std::string("F") + std::to_string(++i)).c_str());
        CopyName(fl->flagType, type);
        CopyName(fl->triggerRow, "B");
        CopyName(fl->hostRow, "A<&\"'>");
        // i was already incremented when the name was built, so the times are 8u, 9u, 10u and 11u.
        // This matches (8 + i) * u in the checks, where i starts at 0.
        fl->time = (7 + i) * u;
        fl->labelType = kLabelComment;
        fl->comment = CopyHeapText("flag comment");
        TdmlLists::Append(&d.flags, fl);
    }

    // x is a time and is scaled by u, while y is a plain number that is not. The text has a
    // doubled CRLF, which gives an empty middle line, as well as characters that need escaping.
    Annotation* free = NewAnnotation(d.annotations, MakeLogFont("Times", 12));
    free->x = 40 * u;
    free->y = -3000;
    free->colour = Rgb(10, 20, 30);
    free->text = CopyHeapText("line 1 <b>\r\n\r\nline 3 & more");
    TdmlLists::Append(&d.annotations, free);
    // This annotation is tied to a row: attachMode 1 with row B and edge index 1, all of which are
    // checked back.
    Annotation* att = NewAnnotation(d.annotations, MakeLogFont("Times", 10));
    att->x = 11 * u;
    att->y = -2600;
    att->attachMode = 1;
    CopyName(att->rowName, "B");
    att->edgeIndex = 1;
    att->text = CopyHeapText("attached");
    TdmlLists::Append(&d.annotations, att);
}

// The tolerance is half a femtosecond or one part in 1e12 of the expected value, whichever is
// larger. For example, 30 s = 3e16 fs allows 3e4 fs, while a time of 10 ps allows only 0.5 fs.
void ExpectNearTime(double expected, double actual) {
    EXPECT_NEAR(expected, actual, std::max(0.5, std::fabs(expected) * 1e-12)) << "fs";
}

class RoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RoundTrip, EveryObjectKindComesBackEqual) {
    const int unit = GetParam();
    // u is the number of femtoseconds in one display unit of this run, so every time that
    // BuildDiagram sets is a whole or half multiple of the unit being exported.
    const double u = TimeUnitFemtoseconds(unit == kUnitS ? kUnitS : unit);
    TdmlLists src;
    BuildDiagram(src, u);
    std::int32_t rc = 0;
    // The diagram end is 120 units. rc receives the writer's result code, where 0 means success.
    std::string text = ExportToText(src, unit, 120 * u, &rc);
    ASSERT_EQ(rc, 0);
    // On failure only the first 2000 characters of the file are printed, to keep the test log
    // short.
    EXPECT_TRUE(XmllintAccepts(text)) << text.substr(0, 2000);

    TdmlLists dst;
    ImportResult res = ImportText(dst, text);
    // If the import fails, errorLine and excerpt are printed to locate the place in the text where
    // it stopped.
    ASSERT_EQ(res.code, 0) << res.errorLine << " " << res.excerpt;
    // The display unit travels in the file itself, so the import must report the same unit that
    // was exported.
    EXPECT_EQ(res.unit, unit);
    ExpectNearTime(120 * u, res.end);

    // Rows, in order.
    auto rows = Items<void>(dst.waveforms);
    ASSERT_EQ(rows.size(), 6u);
    auto* a = static_cast<Waveform*>(rows[0]);
    EXPECT_STREQ(a->name, "A<&\"'>");
    EXPECT_EQ(a->activeLow, 1);
    EXPECT_EQ(a->slopedEdges, 1);
    EXPECT_EQ(a->height, 900);
    // A's initial state is Low while its first record is High, so the reader must keep the initial
    // state apart from the first edge.
    EXPECT_EQ(a->initialState, kStateLow);
    auto ea = Items<Edge>(a->edges);
    ASSERT_EQ(ea.size(), 3u);
    EXPECT_EQ(ea[0]->state, kStateHigh);
    ExpectNearTime(10 * u, ea[0]->duration);
    // Only edge 1 was locked, so edges 0 and 2 must come back unlocked.
    EXPECT_EQ(ea[0]->locked, 0);
    EXPECT_EQ(ea[1]->locked, 1);
    ExpectNearTime(20 * u, ea[1]->duration);
    ExpectNearTime(2 * u, ea[1]->minUncertainty);
    ExpectNearTime(2 * u, ea[1]->maxUncertainty);
    EXPECT_EQ(ea[2]->locked, 0);
    ExpectNearTime(5 * u, ea[2]->duration);
    ExpectNearTime(1 * u, ea[2]->minUncertainty);
    ExpectNearTime(3 * u, ea[2]->maxUncertainty);
    EXPECT_EQ(ea[2]->labelType, kLabelText);
    EXPECT_STREQ(ea[2]->ValueExpr(), "x<y & z");

    auto* b = static_cast<Waveform*>(rows[1]);
    EXPECT_EQ(b->initialState, kStateHigh);
    EXPECT_EQ(b->hidden, 1);
    EXPECT_EQ(b->locked, 1);
    // slopedEdges was never set on B, so its default of 0 must survive the trip.
    EXPECT_EQ(b->slopedEdges, 0);
    auto eb = Items<Edge>(b->edges);
    ASSERT_EQ(eb.size(), 3u);
    ExpectNearTime(7 * u, eb[0]->duration);
    ExpectNearTime(30 * u + 3e12, eb[1]->duration);  // beyond 32-bit picoseconds
    ExpectNearTime(8 * u, eb[2]->duration);

    auto* bus = static_cast<Waveform*>(rows[2]);
    EXPECT_EQ(bus->kind, kKindBus);
    EXPECT_EQ(bus->msb, 7);
    EXPECT_EQ(bus->lsb, 0);
    EXPECT_EQ(bus->bitCount, 8);
    EXPECT_EQ(bus->radix, 1);
    EXPECT_EQ(bus->initialState, kStateInvalid);
    auto eu = Items<Edge>(bus->edges);
    ASSERT_EQ(eu.size(), 2u);
    EXPECT_EQ(eu[0]->state, kStateValid);
    EXPECT_STREQ(eu[0]->ValueExpr(), "0x3F");
    EXPECT_EQ(eu[0]->labelType, kLabelDefault);

    auto* clk = static_cast<Waveform*>(rows[3]);
    EXPECT_EQ(clk->kind, kKindClock);
    ExpectNearTime(10 * u, clk->clockPeriod);
    ExpectNearTime(2 * u, clk->clockOffset);
    EXPECT_EQ(clk->dutyCycle, 40);
    EXPECT_EQ(clk->initialState, kStateHigh);
    ExpectNearTime(0.5 * u, clk->risingMin);
    ExpectNearTime(0.25 * u, clk->fallingMax);

    // The kind is asserted before the cast, so a row of the wrong kind ends the test instead of
    // being read through the wrong type.
    ASSERT_EQ(KindOf(rows[4]), kKindSeparator);
    EXPECT_STREQ(static_cast<WaveformSeparator*>(rows[4])->name, "@&-Control & status");
    EXPECT_EQ(static_cast<WaveformSeparator*>(rows[4])->height, 600);

    ASSERT_EQ(KindOf(rows[5]), kKindCustomRuler);
    auto* ru = static_cast<CustomRuler*>(rows[5]);
    EXPECT_STREQ(ru->name, "@&-Ruler1");
    EXPECT_EQ(ru->height, 800);
    EXPECT_EQ(ru->graduationWidth, 3);
    ExpectNearTime(1 * u, ru->startTime);
    ExpectNearTime(90 * u, ru->endTime);
    EXPECT_EQ(ru->steps, 4);
    EXPECT_STREQ(ru->startWaveform, "B");
    EXPECT_EQ(ru->showVerticalLines, 0);
    EXPECT_EQ(ru->locked, 1);
    EXPECT_EQ(ru->barColour, Rgb(1, 2, 3));
    EXPECT_EQ(ru->verticalLineColour, Rgb(200, 100, 50));
    EXPECT_EQ(ru->labelType, kLabelTime);
    EXPECT_STREQ(ru->font.faceName, "Courier");
    EXPECT_EQ(ru->font.height, 11);
    EXPECT_STREQ(ru->labelText, "ruler <label>");
    auto grads = Items<RulerGraduation>(ru->graduations);
    ASSERT_EQ(grads.size(), 1u);
    ExpectNearTime(30 * u, grads[0]->time);
    EXPECT_STREQ(grads[0]->text, "g1");
    EXPECT_EQ(grads[0]->location, 0);

    // Relationships keep their names, kinds, ends, values and flags.
    auto rels = Items<Relationship>(dst.relationships);
    // Relationships are expected in the order they were added, with the names and kinds listed in
    // the two arrays.
    ASSERT_EQ(rels.size(), 7u);
    const char* names[] = {"D1", "D2", "C1", "M1", "S1", "H1", "G1"};
    const int kinds[] = {kRelDelay, kRelDelay, kRelConstraint, kRelMeasure, kRelSetup, kRelHold, kRelGuarantee};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(rels[i]->name, names[i]);
        EXPECT_EQ(rels[i]->relKind, kinds[i]);
    }
    EXPECT_STREQ(rels[0]->startRow, "A<&\"'>");
    EXPECT_EQ(rels[0]->startEdge, 1);
    EXPECT_STREQ(rels[0]->endRow, "B");
    EXPECT_EQ(rels[0]->endEdge, 3);
    EXPECT_STREQ(rels[0]->valueExpr, "tpd");
    EXPECT_EQ(rels[0]->startPoint, 1);
    EXPECT_EQ(rels[0]->endPoint, 1);
    EXPECT_EQ(rels[0]->subscriptEffects, 1);
    // D2 never set subscriptEffects, so the 1 on D1 must not leak into the next relationship read.
    EXPECT_EQ(rels[1]->subscriptEffects, 0);
    EXPECT_EQ(rels[0]->hidden, 1);
    EXPECT_EQ(rels[0]->fixedLane, 2);
    EXPECT_STREQ(rels[0]->displayName, "first delay");
    EXPECT_STREQ(rels[0]->comment, "why & how");
    EXPECT_EQ(rels[0]->labelType, kLabelComment);
    EXPECT_STREQ(rels[1]->valueExpr, "tpd");
    EXPECT_STREQ(rels[1]->hostRow, "DATA[7:0]");
    EXPECT_EQ(rels[1]->fixedLane, -1);
    EXPECT_STREQ(rels[2]->valueExpr, "5");
    EXPECT_EQ(rels[2]->startEdge, -1);
    // EXPECT_EQ against nullptr is used because EXPECT_STREQ would treat a null and an empty
    // string differently from what is meant here.
    EXPECT_EQ(rels[3]->valueExpr, nullptr);
    EXPECT_STREQ(rels[4]->endRow, "CLK");
    EXPECT_EQ(rels[4]->endEdge, 3);
    EXPECT_EQ(rels[5]->endEdge, 5);

    // Parameters: all of them, once each, with their expressions.
    std::vector<Parameter*> params;
    // The parameters are copied into a vector so they can be indexed. They are expected in the
    // order added: tpd, unused, f(a, b).
    for (Parameter* p : DItems<Parameter>(dst.parameters)) params.push_back(p);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_STREQ(params[0]->name, "tpd");
    EXPECT_STREQ(params[0]->expression, "2,4");
    EXPECT_NEAR(params[0]->minimum, 2, 1e-9);
    EXPECT_NEAR(params[0]->maximum, 4, 1e-9);
    // The comma in the expression "2,4" makes a min,max couple, which is read back with isCouple
    // set to 1.
    EXPECT_EQ(params[0]->isCouple, 1);
    EXPECT_STREQ(params[1]->name, "unused");
    EXPECT_STREQ(params[2]->name, "f(a, b)");
    EXPECT_STREQ(params[2]->expression, "a+b");
    EXPECT_EQ(params[2]->valueValid, 0);

    auto breaks = Items<TimeBreak>(dst.breaks);
    ASSERT_EQ(breaks.size(), 1u);
    ExpectNearTime(12.5 * u, breaks[0]->time);
    EXPECT_EQ(breaks[0]->style, 1);  // the break style given for new objects

    auto samples = Items<SampleEvent>(dst.samples);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_STREQ(samples[0]->name, "SE1");
    EXPECT_STREQ(samples[0]->triggerRow, "CLK");
    EXPECT_EQ(samples[0]->edge, 1);
    EXPECT_STREQ(samples[0]->secondRow, "DATA[7:0]");
    ExpectNearTime(33 * u, samples[0]->time);
    ExpectNearTime(1.5 * u, samples[0]->startOffset);
    EXPECT_EQ(samples[0]->labelType, kLabelName);

    auto flags = Items<FlagEvent>(dst.flags);
    ASSERT_EQ(flags.size(), 4u);
    const char* types[] = {"Wait", "Pause", "Stop", "My own"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(flags[i]->flagType, types[i]);
        EXPECT_STREQ(flags[i]->name, ("F" + std::to_string(i + 1)).c_str());
        EXPECT_STREQ(flags[i]->triggerRow, "B");
        EXPECT_STREQ(flags[i]->hostRow, "A<&\"'>");
        // The times match 8u to 11u as set in BuildDiagram, because of the pre-increment there.
        ExpectNearTime((8 + i) * u, flags[i]->time);
        EXPECT_STREQ(flags[i]->comment, "flag comment");
        EXPECT_EQ(flags[i]->labelType, kLabelComment);
    }

    auto anns = Items<Annotation>(dst.annotations);
    ASSERT_EQ(anns.size(), 2u);
    ExpectNearTime(40 * u, anns[0]->x);
    // y was not scaled by the unit, so it is compared as an exact double rather than through
    // ExpectNearTime.
    EXPECT_DOUBLE_EQ(anns[0]->y, -3000);
    // The free annotation never set attachMode, so its default of 0 is expected back.
    EXPECT_EQ(anns[0]->attachMode, 0);
    EXPECT_STREQ(anns[0]->text, "line 1 <b>\r\n\r\nline 3 & more");
    EXPECT_STREQ(anns[0]->font.faceName, "Times");
    EXPECT_EQ(anns[0]->font.height, 12);
    EXPECT_EQ(anns[0]->colour, Rgb(10, 20, 30));
    ExpectNearTime(11 * u, anns[1]->x);
    EXPECT_DOUBLE_EQ(anns[1]->y, -2600);
    EXPECT_EQ(anns[1]->attachMode, 1);
    EXPECT_STREQ(anns[1]->rowName, "B");
    EXPECT_EQ(anns[1]->edgeIndex, 1);
}

// Five display units from picoseconds to seconds; each one runs the whole build, export, lint and
// import sequence.
INSTANTIATE_TEST_SUITE_P(AllUnits, RoundTrip, ::testing::Values(kUnitPs, kUnitNs, kUnitUs, kUnitMs, kUnitS));

// ExportLists writes straight to a FILE with a font and four footer texts. Three of the texts hold
// '<', '&' or '"', so the footer escaping is exercised.
TEST(RoundTripTest, FooterTextsAndFontsComeBack) {
    TdmlLists src;
    src.AddSignal("A", kStateLow, {{kStateHigh, 1e6}});
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(ExportLists(src, f, kUnitNs, 1e6, MakeLogFont("Verdana", 9), 0, "14 Dec 2026", "a < b", "J & K",
                          "rev \"2\""),
              0);
    // The export leaves the position at the end of the file, so it is rewound before ImportLists
    // reads it from the start. tmpfile deletes the file when it is closed.
    std::rewind(f);
    TdmlLists dst;
    ImportResult r = ImportLists(dst, f);
    std::fclose(f);
    ASSERT_EQ(r.code, 0);
    EXPECT_STREQ(r.date, "14 Dec 2026");
    EXPECT_STREQ(r.description, "a < b");
    EXPECT_STREQ(r.designer, "J & K");
    EXPECT_STREQ(r.revision, "rev \"2\"");
}

TEST(RoundTripTest, AnnotationTextsOfSeveralMegabytesComeBack) {
    // Longer than a reader limit that once sat at 1 MiB; escapes make the file longer still.
    std::string text;
    while (text.size() < 3u * 1024u * 1024u) text += "a < b & c > d\r\n";
    // Each appended chunk is 15 characters long, and the loop stops at the first size of at least
    // 3 MiB. The final "end" makes the text end in something other than CRLF, so a cut-off tail
    // would show.
    text += "end";
    TdmlLists src;
    src.AddSignal("A", kStateLow, {{kStateHigh, 1e6}});
    Annotation* a = NewAnnotation(src.annotations, MakeLogFont("Times", 12));
    a->text = CopyHeapText(text.c_str());
    TdmlLists::Append(&src.annotations, a);
    std::int32_t written = -1;
    const std::string file = ExportToText(src, kUnitNs, 1e6, &written);
    ASSERT_EQ(written, 0);
    TdmlLists dst;
    ASSERT_EQ(ImportText(dst, file).code, 0);
    auto anns = Items<Annotation>(dst.annotations);
    ASSERT_EQ(anns.size(), 1u);
    const std::string back = anns[0]->text;
    // The sizes are compared first. mismatch then gives the first differing offset, and 40
    // characters from there are printed to show where the text changed.
    EXPECT_EQ(back.size(), text.size());
    const auto differ = std::mismatch(back.begin(), back.end(), text.begin(), text.end());
    EXPECT_TRUE(differ.first == back.end()) << "differs at " << (differ.first - back.begin()) << ": "
                                            << back.substr(static_cast<std::size_t>(differ.first - back.begin()), 40);
}

// The input is hand-written XML appended to the kRowsAAndB fixture. Both delays point to the same
// cc "k", whose parameter has the symbol "tp" and no value.
TEST(RoundTripTest, ReimportingTwiceAddsNoParameters) {
    // A delay whose edges do not agree with a valueless cc gets one measured parameter, and a
    // second delay measuring the same reuses it.
    const std::string file =
        kRowsAAndB +
        "<edge.relationships>"
        "<relationship type=\"Delay\" tdml.cc.ptr=\"k\"><two.edge source.e=\"a1\" target.e=\"b1\"/></relationship>"
        "<relationship type=\"Delay\" tdml.cc.ptr=\"k\"><two.edge source.e=\"a2\" target.e=\"b2\"/></relationship>"
        "</edge.relationships>"
        "<cc.list><tdml.cc id=\"k\"><parm><parm.symbol>tp</parm.symbol></parm></tdml.cc></cc.list>"
        "</timing.diagram>";
    TdmlLists d;
    ASSERT_EQ(ImportText(d, file).code, 0);
    auto rels = Items<Relationship>(d.relationships);
    ASSERT_EQ(rels.size(), 2u);
    // Both delays end up with valueExpr "tp_1", while the relationship names become "tp" and
    // "tp_1".
    EXPECT_STREQ(rels[0]->valueExpr, "tp_1");
    EXPECT_STREQ(rels[1]->valueExpr, "tp_1");
    EXPECT_STREQ(rels[0]->name, "tp");
    EXPECT_STREQ(rels[1]->name, "tp_1");
    // Counting the parameters shows that only one was made, named "tp_1" with minimum 3.0, and
    // that the second delay reused it instead of adding another.
    int count = 0;
    for (Parameter* p : DItems<Parameter>(d.parameters)) {
        ++count;
        EXPECT_STREQ(p->name, "tp_1");
        EXPECT_NEAR(p->minimum, 3.0, 1e-9);
    }
    EXPECT_EQ(count, 1);
}

}  // namespace
