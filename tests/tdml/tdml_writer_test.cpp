// Writing TDML: the elements and attributes of each object kind, the export's log lines and the
// result codes of the writer functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "fixtures/tdml_lists.h"

namespace {

// Plain substring test used by every check below that only needs part of the exported text.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Compares the whole file byte for byte, so any change in element order, indentation, id numbering
// or number formatting breaks this test.
TEST(TdmlWriterTest, WritesTheWholeFileOfASimpleDiagram) {
    TdmlLists d;
    // Times are in femtoseconds: 10e6 fs is 10 ns. The file's default.time.units is 1e-12, so te
    // and tl are written in picoseconds: 0, 10000 and a locked closing element at 30000.
    d.AddSignal("A", kStateLow, {{kStateLow, 10e6}, {kStateHigh, 20e6}});
    std::int32_t rc = -1;
    // The end time of 30e6 fs appears in the expected text as an "End" relationship whose cc holds
    // 30.00,30.00 in nanoseconds and evaluates to 30000.00 in picoseconds.
    std::string text = ExportToText(d, kUnitNs, 30e6, &rc);
    ASSERT_EQ(rc, 0);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE timing.diagram PUBLIC \"-//TDML Working Group//DTD XML-PCISTDML.DTD 19990514 Draft 1.1 Timing "
        "Diagram Markup Language DTD//EN\" \"xml-pcistdml.dtd\" >\n\n"
        "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\" delay.rule=\"last\" show.delays=\"1\" "
        "show.samples=\"1\" show=\"1\" show.uncertainty=\"ALL\" rising.slope.degrees=\"63\" "
        "falling.slope.degrees=\"63\" font.ptr=\"KD1000000\">\n"
        "  <tdml.admin.info>\n"
        "    <tool.info id=\"KD1000001\">\n"
        "      <tool.name id=\"KD1000002\">Velmora</tool.name>\n"
        "      <tool.type id=\"KD1000003\">Timing Diagram Specification</tool.type>\n"
        "    </tool.info>\n"
        "  </tdml.admin.info>\n"
        "  <sources>\n"
        "    <conn.source id=\"KD1000004\">\n"
        "      <connection id=\"KD1000005\" conn.type=\"NC\">\n"
        "        <conn.mnemonic id=\"KD1000006\">A</conn.mnemonic>\n"
        "      </connection>\n"
        "    </conn.source>\n"
        "  </sources>\n"
        "  <signal id=\"KD1000007\">\n"
        "    <conn.ptr conn.id=\"KD1000005\"></conn.ptr>\n"
        "    <user.defined><key>Height</key><user.value>700</user.value></user.defined>\n"
        "    <waveform id=\"KD1000008\" locked=\"0\" show=\"1\" e.label.type=\"default\" rising.slope.degrees=\"90\" "
        "falling.slope.degrees=\"90\">\n"
        "      <e id=\"KD1000009\" s=\"0\" locked=\"0\" te=\"0\" tl=\"0\"></e>\n"
        "      <e id=\"KD1000010\" s=\"1\" locked=\"0\" te=\"10000\" tl=\"10000\"></e>\n"
        "      <e id=\"KD1000011\" s=\"1\" locked=\"1\" te=\"30000\" tl=\"30000\"></e>\n"
        "    </waveform>\n"
        "  </signal>\n"
        "  <edge.relationships>\n"
        "    <relationship type=\"End\" id=\"KD1000013\" tdml.cc.ptr=\"KD1000012\" show=\"1\">\n"
        "      <one.edge></one.edge>\n"
        "      <relationship.label label.type=\"default\"></relationship.label>\n"
        "    </relationship>\n"
        "  </edge.relationships>\n"
        "  <cc.list>\n"
        "    <title id=\"KD1000014\">Parameter Table Data</title>\n"
        "  </cc.list>\n"
        "  <cc.list>\n"
        "    <title id=\"KD1000015\">Non-Parameter Table Data</title>\n"
        "    <tdml.cc id=\"KD1000012\" static=\"1\" timing=\"1\">\n"
        "      <parm id=\"KD1000016\">\n"
        "        <parm.symbol id=\"KD1000017\">end</parm.symbol>\n"
        "      </parm>\n"
        "      <tdml.value value.type=\"MIN\">\n"
        "        <tdml.expression expression.handling=\"Velmora\">\n"
        "          <expression id=\"KD1000018\">30.00,30.00</expression>\n"
        "          <evaluated.to>30000.00</evaluated.to>\n"
        "        </tdml.expression>\n"
        "      </tdml.value>\n"
        "      <tdml.value value.type=\"MAX\">\n"
        "        <tdml.expression expression.handling=\"Velmora\">\n"
        "          <expression id=\"KD1000019\">30.00,30.00</expression>\n"
        "          <evaluated.to>30000.00</evaluated.to>\n"
        "        </tdml.expression>\n"
        "      </tdml.value>\n"
        "    </tdml.cc>\n"
        "  </cc.list>\n"
        "  <font.list>\n"
        "    <font id=\"KD1000000\" face.name=\"Verdana\" point.size=\"9\" color=\"000000\"></font>\n"
        "  </font.list>\n"
        "  <user.defined>\n    <key>date</key>\n    <user.value></user.value>\n  </user.defined>\n"
        "  <user.defined>\n    <key>description</key>\n    <user.value></user.value>\n  </user.defined>\n"
        "  <user.defined>\n    <key>designer</key>\n    <user.value></user.value>\n  </user.defined>\n"
        "  <user.defined>\n    <key>revision</key>\n    <user.value></user.value>\n  </user.defined>\n"
        "</timing.diagram>\n";
    EXPECT_EQ(text, expected);
}

TEST(TdmlWriterTest, WritesEachRowKindWithItsElements) {
    TdmlLists d;
    Waveform* cs = d.AddSignal("CS", kStateHigh, {{kStateLow, 5e6}});
    // The check on "/CS" shows that an active-low row is written with a leading '/' on its
    // mnemonic.
    cs->activeLow = 1;
    Waveform* bus = d.AddSignal("D", kStateValid, {{kStateValid, 5e6}}, kKindBus);
    bus->msb = 3;
    // In the checks below, msb 3 is written inside a number element and radix 7 is written as the
    // user value Ascii.
    bus->radix = 7;
    Edge* be = Items<Edge>(bus->edges)[0];
    // The only label check made for this edge is that an e.label element with label.type "default"
    // appears in the file.
    be->labelType = kLabelMargin;
    // The clock is created with true in the same argument position that the checks tie to
    // inverted="1". Its rising jitter of 1e6 fs plus 2e6 fs is written as 3000 ps, and the duty
    // cycle of 50 is written as 50.000.
    Waveform* clk = d.AddClock("CLK", 10e6, 0.0, 50, true, 20e6);
    clk->risingMin = 1e6;
    clk->risingMax = 2e6;
    // The bounce record runs from 3 to 5 ns with a peak count of 2. It is written as square edges
    // every 0.5 ns, at 3, 3.5, 4, 4.5 and 5 ns, which is where the 3500 and 4500 checks come from.
    Waveform* sloped = d.AddSignal("S", kStateLow, {{kStateHigh, 3e6}, {kStateBounce, 2e6}, {kStateLow, 3e6}});
    sloped->slopedEdges = 1;
    Items<Edge>(sloped->edges)[1]->peakCount = 2;
    WaveformSeparator* sep = NewWaveformSeparator();
    CopyName(sep->name, "@&-Sep");
    TdmlLists::Append(&d.waveforms, sep);
    CustomRuler* ru = NewCustomRuler();
    CopyName(ru->name, "@&-Ruler3");
    TdmlLists::Append(&d.waveforms, ru);
    // Names a file gave, without the program's prefix, are written whole.
    WaveformSeparator* plainSep = NewWaveformSeparator();
    CopyName(plainSep->name, "Inputs");
    TdmlLists::Append(&d.waveforms, plainSep);
    CustomRuler* plainRuler = NewCustomRuler();
    CopyName(plainRuler->name, "Phases");
    TdmlLists::Append(&d.waveforms, plainRuler);
    // No result code is requested here, so this test relies only on the text and the log.
    std::string text = ExportToText(d, kUnitNs, 30e6);
    EXPECT_TRUE(Contains(text, ">Inputs</conn.mnemonic>"));
    EXPECT_TRUE(Contains(text, "<key>RulerDef</key><user.value>Phases</user.value>"));

    EXPECT_TRUE(Contains(text, ">/CS</conn.mnemonic>"));
    EXPECT_TRUE(Contains(text, "\">3</number>\n      </msb>"));
    EXPECT_TRUE(Contains(text, "<user.defined><key>Radix</key><user.value>Ascii</user.value></user.defined>"));
    EXPECT_TRUE(Contains(text, "<e.label label.type=\"default\"></e.label>"));
    EXPECT_TRUE(Contains(text, "clock=\"1\" inverted=\"1\">"));
    EXPECT_TRUE(Contains(text, "<jitter.rising>\n        <tdml.expression expression.handling=\"Velmora\">\n"));
    EXPECT_TRUE(Contains(text, "<evaluated.to>3000</evaluated.to>"));  // rising jitter min + max in ps
    EXPECT_TRUE(Contains(text, "<evaluated.to>50.000</evaluated.to>"));
    EXPECT_TRUE(Contains(text, "<user.defined><key>isSpacer</key><user.value>True</user.value></user.defined>"));
    EXPECT_TRUE(Contains(text, ">Sep</conn.mnemonic>"));
    // The ruler is written as a pair of RulerDef and EndRulerDef keys with its "@&-" prefix
    // removed.
    EXPECT_TRUE(Contains(text, "  <user.defined><key>RulerDef</key><user.value>Ruler3</user.value></user.defined>\n"));
    EXPECT_TRUE(Contains(text, "  <user.defined><key>EndRulerDef</key><user.value>Ruler3</user.value></user.defined>\n"));
    EXPECT_FALSE(Contains(text, ">Ruler3</conn.mnemonic>"));  // a ruler is no source
    // The bounce of the sloped row: squared edges at 3, 3.5, 4, 4.5 and 5 ns, no slope kept.
    EXPECT_TRUE(Contains(text, "te=\"3500\" tl=\"3500\"></e>"));
    EXPECT_TRUE(Contains(text, "te=\"4500\" tl=\"4500\"></e>"));

    // Other readers draw the bounce square and the separator as an empty signal: the log says so.
    // Our reader makes them again.
    EXPECT_TRUE(Contains(text, "<key>SlopedEdges</key><user.value>True</user.value>"));
    // The log is compared as an exact list, so both the wording and the order of these four lines
    // are fixed.
    EXPECT_EQ(d.Messages(),
              (std::vector<std::string>{
                  "WARNING: 'S' contains Contact Bounces, converted to Squared signal edges (un-sloped)",
                  "WARNING: ALL Spacers converted to Signal (Empty waveform)",
                  "All Contact Bounces converted to signal edges. Contact Bounce has no equivalent definition in TDML",
                  "NOTE: Velmora reads back as they were the items that the lines above say other TDML readers change"}));
}

TEST(TdmlWriterTest, WritesRelationshipsEventsBreaksAndAnnotations) {
    TdmlLists d;
    d.AddSignal("A", kStateLow, {{kStateLow, 10e6}, {kStateHigh, 10e6}, {kStateLow, 10e6}});
    d.AddSignal("B", kStateLow, {{kStateLow, 12e6}, {kStateHigh, 10e6}});
    d.AddParameter("tpd", "2", 2, 2);
    d.AddRelationship(kRelDelay, "D1", "A", 1, "B", 1, "tpd");
    // D2's kLabelValue is the only value-type label set in this test, and the check below expects
    // a formula label in the output.
    d.AddRelationship(kRelDelay, "D2", "A", 3, "B", 1, "tpd")->labelType = kLabelValue;
    d.AddRelationship(kRelMeasure, "M1", "A", 1, "A", 3, nullptr)->startPoint = 0;
    // "Lost" ends on a row name that does not exist, and the setup below starts on a separator.
    // Neither is written, and each adds a warning to the log.
    d.AddRelationship(kRelDelay, "Lost", "A", 1, "Nowhere", 1, "tpd");
    WaveformSeparator* sep = NewWaveformSeparator();
    CopyName(sep->name, "@&-Sep");
    TdmlLists::Append(&d.waveforms, sep);
    d.AddRelationship(kRelSetup, "OnSeparator", "@&-Sep", 1, "A", 1, "tpd");
    // The break at 10 ns and the one at 15 ns become Break1 and Break2. The log shows that only
    // Break2 is snapped to an edge.
    for (double t : {10e6, 15e6}) {
        TimeBreak* br = NewTimeBreak();
        br->time = t;
        TdmlLists::Append(&d.breaks, br);
    }
    // The lower-case "wait" is expected to give a Wait relationship, while "Pause" is written as a
    // Sample and logged.
    for (const char* type : {"wait", "Pause"}) {
        FlagEvent* fl = NewFlagEvent();
        CopyName(fl->name, type);
        CopyName(fl->flagType, type);
        CopyName(fl->triggerRow, "A");
        CopyName(fl->hostRow, "B");
        fl->time = 20e6;
        TdmlLists::Append(&d.flags, fl);
    }
    SampleEvent* se = NewSampleEvent();
    CopyName(se->name, "SE");
    CopyName(se->triggerRow, "A");
    se->edge = 1;
    CopyName(se->secondRow, "B");
    se->time = 5e6;
    TdmlLists::Append(&d.samples, se);
    Annotation* an = NewAnnotation(d.annotations, MakeLogFont("Arial", 10));
    // The log names the annotation by its first fifteen characters, "A fifteen chars", followed by
    // "...". The trailing CRLF does not produce a second line element.
    an->text = CopyHeapText("A fifteen chars and more\r\n");
    an->x = 2e6;
    // The x of 2e6 fs is written as an x.offset of 2000 ps. The check on "6" pins the written
    // y.offset for a y of -3000.
    an->y = -3000;
    TdmlLists::Append(&d.annotations, an);
    std::string text = ExportToText(d, kUnitNs, 30e6);

    // One cc entry for the shared parameter, both delays pointing to it.
    std::size_t first = text.find("<relationship type=\"Delay\"");
    ASSERT_NE(first, std::string::npos);
    // 13 is the length of the text tdml.cc.ptr=" including the quote, so ccAt lands on the first
    // character of the id.
    std::size_t ccAt = text.find("tdml.cc.ptr=\"", first) + 13;
    std::string ccId = text.substr(ccAt, text.find('"', ccAt) - ccAt);
    std::size_t second = text.find("<relationship type=\"Delay\"", first + 1);
    EXPECT_NE(text.find("tdml.cc.ptr=\"" + ccId + "\"", second), std::string::npos);
    EXPECT_TRUE(Contains(text, "<tdml.cc id=\"" + ccId + "\" static=\"1\" timing=\"1\">"));
    EXPECT_TRUE(Contains(text, "<relationship.label label.type=\"formula\">"));
    EXPECT_TRUE(Contains(text, "<two.edge source.e=\""));
    EXPECT_TRUE(Contains(text, "<user.defined><key>InsideMeasure</key><user.value>True</user.value></user.defined>"));
    EXPECT_TRUE(Contains(text, "<relationship type=\"Wait\""));
    EXPECT_TRUE(Contains(text, "<relationship type=\"Sample\""));
    EXPECT_TRUE(Contains(text, "<relationship type=\"Break\""));
    EXPECT_TRUE(Contains(text, ">Break1</parm.symbol>"));
    EXPECT_TRUE(Contains(text, ">Break2</parm.symbol>"));
    EXPECT_TRUE(Contains(text, "<relationship type=\"SampleEvent\""));
    EXPECT_TRUE(Contains(text, "<user.defined><key>SampleEventEndTime</key><user.value>5000</user.value>"));
    EXPECT_FALSE(Contains(text, "SampleEventOffset"));
    EXPECT_TRUE(Contains(text, "<annotation x.offset=\"2000\" y.offset=\"6\" font.ptr=\""));
    EXPECT_TRUE(Contains(text, "      <line>A fifteen chars and more</line>\n    </code.listing>"));
    EXPECT_FALSE(Contains(text, "KD0\""));  // no reference to nothing

    std::vector<std::string> log = d.Messages();
    auto has = [&](const std::string& l) { return std::find(log.begin(), log.end(), l) != log.end(); };
    EXPECT_TRUE(has("WARNING: Delay 'Lost' refers to a row or edge that is not a waveform edge of the diagram, "
                    "not exported"));
    EXPECT_TRUE(has("WARNING: Setup 'OnSeparator' refers to a row or edge that is not a waveform edge of the "
                    "diagram, not exported"));
    // Other readers place a break between edges at the edge before it, and an annotation by the
    // standard's coarse offsets; the flags at an edge and the break at one stay.
    EXPECT_TRUE(has("WARNING: TDML incompatibility - Break 'Break2' snapped to closest source edge #10"));
    EXPECT_TRUE(has("WARNING: Annotation positioning incompatibility with TDML - Annotation 'A fifteen chars...' "
                    "has been displaced"));
    EXPECT_TRUE(has("WARNING: ALL Spacers converted to Signal (Empty waveform)"));
    // They read every flag type but Wait as a Sample.
    EXPECT_TRUE(has("WARNING: TDML incompatibility - Flag 'Pause' of type 'Pause' has no equivalent in TDML, "
                    "written as 'Sample'"));
    // Seven lines in total; the checks above pin six of them.
    EXPECT_EQ(log.size(), 7u);
}

TEST(TdmlWriterTest, FailedWritesGiveMinusFiveOrOne) {
    // A stream that refuses every write.
    struct Case {
        const char* what;
        std::function<std::int32_t()> call;
        std::int32_t expected;
    };
    TdmlLists d;
    d.AddSignal("A", kStateLow, {{kStateHigh, 1e6}});
    // The annotation belongs to no list, so a unique_ptr with FreeAnnotation as its deleter
    // releases it when the test ends.
    const std::unique_ptr<Annotation, std::int32_t (*)(void*)> an(NewAnnotation(nullptr, LogFont{}), FreeAnnotation);
    Relationship* rel = d.AddRelationship(kRelDelay, "D", "A", -1, "A", -1, "5");
    // Each case names a writer call and the code expected when its output stream fails. The delay
    // and the footer expect 1, and the rest expect -5.
    const Case cases[] = {
        {"header", [] { return Fmt_OutHeader(kUnitNs, nullptr, 0); }, -5},
        {"signals", [&] { return Fmt_OutSignals(SFirst(d.waveforms)->item); }, -5},
        {"start relation", [] { return Fmt_OutStartRelation(1e6); }, -5},
        {"delay", [&] { return Fmt_OutDelay(rel); }, 1},
        {"end relation", [] { return Fmt_OutEndRelation(); }, -5},
        {"annotation", [&] { return Fmt_OutAnnotation(an.get()); }, -5},
        {"footer", [] { return Fmt_OutFooter("", "", "", ""); }, 1},
    };
    for (const Case& c : cases) {
        // The rows are written first, so that relationships find their edges; then the stream fails.
        std::FILE* good = std::tmpfile();
        ASSERT_EQ(d.Bind(good), 0);
        ASSERT_EQ(Fmt_OutHeader(kUnitNs, nullptr, 0), 0);
        ASSERT_EQ(Fmt_OutSignals(SFirst(d.waveforms)->item), 0);
        // On Linux every write to /dev/full fails. Turning off buffering makes that failure show
        // up inside the call under test rather than later at fclose.
        std::FILE* f = std::fopen("/dev/full", "w");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        ASSERT_EQ(d.Bind(f), 0);
        EXPECT_EQ(c.call(), c.expected) << c.what;
        // The writer state is reset after each case so that ids or edges from one case do not
        // carry into the next.
        Fmt_OutReset();
        std::fclose(f);
        std::fclose(good);
    }
}

TEST(TdmlWriterTest, UnknownFormatGivesMinusFour) {
    TdmlLists d;
    // A null stream with format 0 or 2 is refused with -4 before any of the lists are used.
    EXPECT_EQ(SetInOutFormat(nullptr, 0, 700, &d.waveforms, &d.breaks, &d.annotations, &d.relationships, &d.samples,
                             &d.flags, &d.parameters, &d.messages),
              -4);
    EXPECT_EQ(SetInOutFormat(nullptr, 2, 700, &d.waveforms, &d.breaks, &d.annotations, &d.relationships, &d.samples,
                             &d.flags, &d.parameters, &d.messages),
              -4);
    // Never bound in a fresh process: every writer refuses before writing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TdmlLists fresh;
            SetInOutFormat(stdout, 2, 700, &fresh.waveforms, &fresh.breaks, &fresh.annotations, &fresh.relationships,
                           &fresh.samples, &fresh.flags, &fresh.parameters, &fresh.messages);
            bool all = Fmt_OutHeader(kUnitNs, nullptr, 0) == -4 && Fmt_OutSignals(nullptr) == -4 &&
                       Fmt_OutStartRelation(0) == -4 && Fmt_OutDelay(nullptr) == -4 && Fmt_OutBreak(nullptr) == -4 &&
                       Fmt_OutEvent(nullptr) == -4 && Fmt_OutFlag(nullptr) == -4 && Fmt_OutEndRelation() == -4 &&
                       Fmt_OutAnnotation(nullptr) == -4 && Fmt_OutFooter("", "", "", "") == -4;
            std::_Exit(all ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TdmlWriterTest, EveryExportStartsItsIdsAfresh) {
    TdmlLists d;
    d.AddSignal("A", kStateLow, {{kStateHigh, 1e6}});
    // Two exports of the same diagram must give identical text, which means the id counter
    // restarts at each export. The first id, KD1000000, always goes to the font referenced in the
    // header.
    std::string a = ExportToText(d, kUnitNs, 1e6);
    std::string b = ExportToText(d, kUnitNs, 1e6);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(Contains(a, "font.ptr=\"KD1000000\""));
}

}  // namespace
