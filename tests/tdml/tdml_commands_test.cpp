// File/Export/Tdml and the TDML import of a diagram document: files, log files, messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "document/commit.h"
#include "document/design_files.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "tests/tdml/log_capturing_app.h"
#include "fixtures/tdml_lists.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class TdmlCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder with dots in its path: the log must still land beside the TDML file.
        dir = fs::temp_directory_path() / ("velmora.tdml_" + std::to_string(::getpid()) + "." +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    static void Fill(CTimingDoc& doc) {
        Waveform* w = NewWaveform();
        CopyName(w->name, "A");
        w->height = 700;
        w->initialState = kStateLow;
        w->labelType = kLabelDefault;
        w->condensed = 1;
        w->bitIndex = -1;
        w->edges = ListCreate();
        ListAppend(w->edges, NewEdge(nullptr, kLabelDefault, kStateLow, 10e6));
        ListAppend(w->edges, NewEdge(nullptr, kLabelDefault, kStateHigh, 20e6));
        ListAppend(doc.m_waveforms, w);
        WaveformSeparator* sep = NewWaveformSeparator();
        CopyName(sep->name, "@&-Group");
        ListAppend(doc.m_waveforms, sep);
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitUs;
        doc.m_diagramSettings.endOfDiagram = 30e6;
        doc.m_diagramSettings.properties[kPropAuthor] = "Jo";
    }

    // Fill's diagram in ns, ending at `end` (fs), with a third record (low, 10 ns) on row A,
    // which it returns.
    static Waveform* FillInNs(CTimingDoc& doc, double end) {
        Fill(doc);
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = end;
        auto* a = static_cast<Waveform*>(SFirst(doc.m_waveforms)->item);
        ListAppend(a->edges, NewEdge(nullptr, kLabelDefault, kStateLow, 10e6));
        RenumberEdges(a);
        return a;
    }

    fs::path dir;
    LogCapturingApp app;
    ScopedMessageCapture messages;
};

TEST_F(TdmlCommands, ExportProposesTheTitleAndLogsBesideTheFile) {
    CTimingDoc doc;
    Fill(doc);
    doc.SetTitle("clk.test");
    const std::string target = Path("clk.tdml");
    app.fileNameAnswers.push_back(target);
    doc.Files().OnExportTdml();
    ASSERT_FALSE(app.calls.empty());
    EXPECT_NE(app.calls.back().find("clk.tdml"), std::string::npos) << app.calls.back();
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target + ".part"));
    const std::string log = Path("clk.log");
    const std::vector<std::string> expected = {
        " ",
        "TDML Conversion of '" + target + "'",
        " ",
        "WARNING: ALL Spacers converted to Signal (Empty waveform)",
        "NOTE: Velmora reads back as they were the items that the lines above say other TDML readers change",
        "Target file '" + target + "' is generated",
        "This log has been written to '" + log + "'",
        "End of TDML conversion",
        " ",
    };
    EXPECT_EQ(FileLines(log), expected);
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(app.shown[0], expected);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(std::system(("xmllint --noout '" + target + "'").c_str()), 0);
}

TEST_F(TdmlCommands, CancelledExportWritesNothing) {
    CTimingDoc doc;
    Fill(doc);
    doc.Files().OnExportTdml();
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(app.shown.empty());
}

TEST_F(TdmlCommands, ExportThatCannotOpenItsFileIsReportedAsAFailure) {
    CTimingDoc doc;
    Fill(doc);
    const std::string target = Path("missing/x.tdml");
    EXPECT_FALSE(doc.Files().ExportTdml(target));
    const std::string log = Path("missing/x.log");
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Cannot Open File", "Cannot write file '" + log + "'"}));
    EXPECT_TRUE(app.shown.empty());
}

// The import's log goes beside the export's, which it leaves as it was, and says what the file
// could not give back.
TEST_F(TdmlCommands, ImportReadsAnExportBackAndMarksTheDiagramModified) {
    CTimingDoc src;
    Fill(src);
    const std::string file = Path("d.v2.tdml");
    ASSERT_TRUE(src.Files().ExportTdml(file));
    const std::string exportLog = Path("d.v2.log");
    const std::vector<std::string> exported = FileLines(exportLog);
    ASSERT_FALSE(exported.empty());
    app.shown.clear();

    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().ImportTdml(file));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_diagramSettings.valueUnit, kUnitUs);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 30e6);
    EXPECT_EQ(doc.m_diagramSettings.properties[kPropAuthor], "Jo");
    ASSERT_EQ(ListCount(doc.m_waveforms), 2);
    EXPECT_STREQ(static_cast<Waveform*>(SFirst(doc.m_waveforms)->item)->name, "A");
    const std::string log = Path("d.v2.import.log");
    const std::vector<std::string> expected = {
        " ",
        "TDML Import from '" + file + "'",
        " ",
        "NOTE: TDML has no grid lines, dashed edges, drawings, separator styles or texts, nor line styles, fonts and "
        "colours of relationships and events: this diagram has none of the first and the settings' looks of each kind; "
        "the export's log '" + exportLog + "' names what the exported diagram had",
        "This log has been written to '" + log + "'",
        "End of TDML Import",
        " ",
    };
    EXPECT_EQ(FileLines(log), expected);
    EXPECT_EQ(FileLines(exportLog), exported) << "the export's log is kept";
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_TRUE(messages.Texts().empty());
}

// What the diagram holds beyond TDML's own elements comes back from its export: page headers
// and footers, every property text, and an annotation's colour and font as drawn, the default
// font's included.
TEST_F(TdmlCommands, AnImportOfAnExportKeepsHeadersFootersPropertiesAndAnnotationLooks) {
    CTimingDoc src;
    Fill(src);
    DiagramSettings& d = src.m_diagramSettings;
    for (int i = 0; i < kHeaderFooterCount; ++i) d.headerFooterText[i] = "page <" + std::to_string(i) + "> & %title";
    for (int i = 0; i < kPropertyCount; ++i) d.properties[i] = "property " + std::to_string(i);
    app.Settings().AnnotationColor = Rgb(0, 0, 200);
    app.Settings().AnnotationFont = MakeLogFont("Liberation Serif", 12);
    src.m_annotations = ListCreate();
    Annotation* plain = NewAnnotation(nullptr, app.Settings().AnnotationFont);
    plain->useDefaultFont = 1;
    plain->colour = Rgb(0, 0, 0);  // not what it is drawn in
    plain->font = MakeLogFont("Arial", 8);
    plain->text = CopyHeapText("plain");
    ListAppend(src.m_annotations, plain);
    Annotation* red = NewAnnotation(nullptr, MakeLogFont("DejaVu Sans", 9));
    red->useDefaultFont = 0;
    red->colour = Rgb(200, 0, 0);
    red->text = CopyHeapText("red");
    ListAppend(src.m_annotations, red);
    const std::string file = Path("kept.tdml");
    ASSERT_TRUE(src.Files().ExportTdml(file));

    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().ImportTdml(file));
    for (int i = 0; i < kHeaderFooterCount; ++i)
        EXPECT_EQ(doc.m_diagramSettings.headerFooterText[i], d.headerFooterText[i]) << i;
    for (int i = 0; i < kPropertyCount; ++i) EXPECT_EQ(doc.m_diagramSettings.properties[i], d.properties[i]) << i;
    ASSERT_EQ(ListCount(doc.m_annotations), 2);
    const auto* first = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    const auto* second = static_cast<Annotation*>(SFirst(doc.m_annotations)->next->item);
    EXPECT_EQ(first->colour, Rgb(0, 0, 200));
    EXPECT_STREQ(first->font.faceName, "Liberation Serif");
    EXPECT_EQ(first->font.height, 12);
    EXPECT_EQ(second->colour, Rgb(200, 0, 0));
    EXPECT_STREQ(second->font.faceName, "DejaVu Sans");
}

TEST_F(TdmlCommands, ImportWithASyntaxErrorReportsWhereAndKeepsWhatWasRead) {
    const std::string file = Path("bad.log");  // a log-named input must not be overwritten by its log
    std::ofstream(file) << "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\">\n"
                           "<sources><connection id=\"c\"><conn.mnemonic>A</conn.mnemonic></connection></sources>\n"
                           "<signal id=\"s\"><conn.ptr conn.id=\"c\"/></signal>\n"
                           "<signal id=bad></signal>\n";
    CTimingDoc doc;
    EXPECT_FALSE(doc.Files().ImportTdml(file));
    const std::string text = "Parsing Error reading '" + file + "'\nLine:4  near '<signal id=bad></signal>'";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{text});
    EXPECT_EQ(ListCount(doc.m_waveforms), 0);  // conversion never ran: nothing half-built
    std::vector<std::string> lines = FileLines(Path("bad.import.log"));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], "TDML Import from '" + file + "'");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Parsing Error reading '" + file + "'"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "          Line:4  near '<signal id=bad></signal>'"), lines.end());
    EXPECT_EQ(lines[lines.size() - 2], "End of TDML Import");
    EXPECT_EQ(FileLines(file).size(), 4u);  // the input is intact
}

TEST_F(TdmlCommands, ImportKeepsTheFilesEdgesAndSaysWhereItsDelaysDisagree) {
    // The delay's value is 2 ns, the file's edges 3 ns apart: B's edge stays at 13 ns, and the
    // log says the delay would put it at 12 ns.
    const std::string file = Path("moved.tdml");
    std::ofstream(file)
        << kRowsAAndB
        << "<edge.relationships><relationship type=\"Delay\" tdml.cc.ptr=\"k\">"
           "<two.edge source.e=\"a1\" target.e=\"b1\"/></relationship></edge.relationships>"
           "<cc.list><tdml.cc id=\"k\"><parm><parm.symbol>tp</parm.symbol></parm>"
           "<tdml.value value.type=\"MIN\"><tdml.expression><expression>2</expression>"
           "<evaluated.to>2000</evaluated.to></tdml.expression></tdml.value></tdml.cc></cc.list>"
           "</timing.diagram>\n";
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().ImportTdml(file));
    ASSERT_EQ(app.shown.size(), 1u);
    std::vector<std::string> warnings;
    for (const std::string& l : app.shown[0])
        if (l.find("move an edge") != std::string::npos) warnings.push_back(l);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "WARNING: Delay 'tp' would move an edge of 'B' from 13 ns to 12 ns; the file's time is kept"});
    SListNode* b = FindWaveformByName("B", doc.m_waveforms);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(GetEdgeTime(static_cast<Waveform*>(b->item), 2), 13e6);
}

// What a round trip must keep of a diagram, one line per row, transition, relationship and event:
// each row's kind and arrow heads; every transition's time and its uncertainty before and after
// (whole ps), the state it opens and its arrow head; which end of which transitions each
// relationship measures between, and its arrowhead style; each event's window and head style.
std::string TimingLines(CTimingDoc& doc) {
    auto ps = [](double fs) { return std::llround(fs / 1000.0); };
    std::vector<std::string> lines;
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (w->bitRow) continue;
        lines.push_back(std::string("row ") + w->name + " kind " + std::to_string(w->kind) + " arrows " +
                        std::to_string(w->arrowHeads));
        for (const Edge* e : SItems<Edge>(w->edges)) {
            std::ostringstream line;
            line << w->name << " #" << e->index - 1 << " state " << int{e->state} << " at "
                 << ps(GetEdgeTime(w, e->index)) << " -" << ps(GetEdgeMinUncertainty(w, e->index)) << " +"
                 << ps(GetEdgeMaxUncertainty(w, e->index)) << " arrow " << e->arrowHead;
            if (e->state == kStateBounce) line << " bounce " << e->peakCount;
            lines.push_back(line.str());
        }
    }
    for (const Relationship* r : SItems<Relationship>(doc.m_relationships)) {
        std::ostringstream line;
        line << "relationship " << r->name << " kind " << r->relKind << " " << r->startRow << " #" << r->startEdge
             << (r->startPoint ? " latest" : " earliest") << " -> " << r->endRow << " #" << r->endEdge
             << (r->endPoint ? " latest" : " earliest") << " value " << (r->valueExpr ? r->valueExpr : "")
             << " subscript " << r->subscriptEffects << " arrowhead " << r->arrowHeadStyle << " label at "
             << r->labelPosition;
        lines.push_back(line.str());
    }
    for (const SampleEvent* e : SItems<SampleEvent>(doc.m_sampleEvents)) {
        std::ostringstream line;
        line << "sample " << e->name << " window " << ps(e->boxMin) << " " << ps(e->boxMax) << " shape " << e->boxShape
             << " transitions " << e->transitionsChoice << " arrowhead " << e->arrowHeadStyle;
        lines.push_back(line.str());
    }
    for (const FlagEvent* f : SItems<FlagEvent>(doc.m_flagEvents))
        lines.push_back(std::string("flag ") + f->name + " head " + std::to_string(f->tackHeadStyle) + " type " +
                        std::to_string(f->typeChoice));
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A diagram a user drew (an uncertain address change that a hold time measures from its earliest
// end) and the shipped examples (a delayed acknowledge, a contact bounce, subscripted delay
// names) come back from an export with every transition where it was.
TEST_F(TdmlCommands, AnExportedDiagramComesBackWithEveryEdgeTime) {
    const fs::path examples = fs::path(VELMORA_TEST_DATA) / ".." / ".." / "resources" / "examples";
    for (const fs::path& source : {fs::path(VELMORA_TEST_DATA) / "tdml" / "sram_read.vld", examples / "bus_write.vld",
                                   examples / "events_and_drawings.vld"}) {
        SCOPED_TRACE(source.filename().string());
        CTimingDoc src;
        ASSERT_TRUE(src.Files().OnOpenDocument(source.string()));
        const std::string file = Path(source.stem().string() + ".tdml");
        ASSERT_TRUE(src.Files().ExportTdml(file));
        const std::vector<std::string>& exported = app.shown.back();
        const bool toldDrawings = std::any_of(exported.begin(), exported.end(), [](const std::string& l) {
            return l.find("drawing(s) not carried") != std::string::npos;
        });
        EXPECT_EQ(toldDrawings, ListCount(src.m_drawings) > 0) << "what the file cannot hold is logged";
        const std::string text = FileText(file);
        const std::regex bounds("te=\"([-0-9.]+)\" tl=\"([-0-9.]+)\"");
        int elements = 0;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), bounds); m != std::sregex_iterator(); ++m, ++elements)
            EXPECT_LE(std::stod((*m)[1]), std::stod((*m)[2])) << "earliest after latest: " << m->str();
        EXPECT_GT(elements, 10);
        CTimingDoc doc;
        ASSERT_TRUE(doc.Files().ImportTdml(file));
        EXPECT_EQ(TimingLines(doc), TimingLines(src));
        for (const std::string& line : app.shown.back())
            EXPECT_EQ(line.find("moved an edge"), std::string::npos) << line;
        // What came back is written again as it was the first time.
        const std::string again = Path(source.stem().string() + ".again.tdml");
        ASSERT_TRUE(doc.Files().ExportTdml(again));
        EXPECT_EQ(FileText(again), text);
    }
}

// An edge's own arrow head may differ from what its row's setting gives it (set in the Edge
// dialog): a signal's and a clock's come back as they were, the clock's through its rebuild.
TEST_F(TdmlCommands, EdgeArrowHeadsApartFromTheRowsSettingComeBack) {
    CTimingDoc src;
    Waveform* a = FillInNs(src, 60e6);
    a->arrowHeads = 2;  // rising edges
    SetEdgeArrowHeads(a);
    FindEdgeByIndex(a, 2)->arrowHead = 0;  // the rising edge at 10 ns without
    FindEdgeByIndex(a, 4)->arrowHead = 1;  // the falling edge at 30 ns with
    Waveform* clk = NewWaveform();
    CopyName(clk->name, "CLK");
    clk->kind = kKindClock;
    clk->height = 700;
    clk->initialState = kStateLow;
    clk->labelType = kLabelDefault;
    clk->condensed = 1;
    clk->bitIndex = -1;
    clk->clockPeriod = 20e6;
    clk->dutyCycle = 50;
    clk->arrowHeads = 1;  // falling edges
    ListAppend(src.m_waveforms, clk);
    {
        CommitScope scope(src);
        src.Timing().RegenerateClockEdges();
    }
    ASSERT_EQ(ListCount(clk->edges), 6);
    FindEdgeByIndex(clk, 2)->arrowHead = 0;  // the falling edge at 10 ns without
    FindEdgeByIndex(clk, 4)->arrowHead = 1;  // the rising edge at 20 ns with
    const std::string file = Path("arrows.tdml");
    ASSERT_TRUE(src.Files().ExportTdml(file));
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().ImportTdml(file));
    EXPECT_EQ(TimingLines(doc), TimingLines(src));
}

// What the file leaves out is named in the export's log rather than lost without a word.
TEST_F(TdmlCommands, TheLogNamesWhatTheFileDoesNotCarry) {
    CTimingDoc src;
    Fill(src);
    auto* a = static_cast<Waveform*>(SFirst(src.m_waveforms)->item);
    static_cast<Edge*>(SLast(a->edges)->item)->dashed = 1;
    auto* group = static_cast<WaveformSeparator*>(SLast(src.m_waveforms)->item);
    group->blocks[0].text = CopyHeapText("Inputs");
    src.m_relationships = ListCreate();
    Relationship* r = NewRelationship();
    CopyName(r->name, "tX");
    CopyName(r->startRow, "A");
    CopyName(r->endRow, "A");
    r->startEdge = -1;
    r->endEdge = 1;
    r->relKind = kRelMeasure;
    r->font = app.Settings().MeasureFont;
    r->colour = Rgb(200, 0, 0);
    ListAppend(src.m_relationships, r);
    ASSERT_TRUE(src.Files().ExportTdml(Path("looks.tdml")));
    const std::vector<std::string>& log = app.shown.back();
    auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_TRUE(has("WARNING: TDML has no line styles, fonts or colours of relationships and events: 1 come back "
                    "in the settings' looks of their kind"));
    EXPECT_TRUE(has("WARNING: TDML has no grid lines or dashed edges: not carried for 'A'"));
    EXPECT_TRUE(has("WARNING: TDML has no separator styles or texts: not carried for 'Group'"));
}

// A bounce that opens the row, or ends it, comes back as one record with its peaks and jitters.
TEST_F(TdmlCommands, BouncesAtEitherEndOfARowComeBackAsOneRecord) {
    CTimingDoc src;
    Waveform* a = FillInNs(src, 40e6);
    for (Edge* e : {static_cast<Edge*>(SFirst(a->edges)->item), static_cast<Edge*>(SLast(a->edges)->item)}) {
        e->state = kStateBounce;
        e->peakCount = 2;
        e->maxUncertainty = 1e6;
        e->minUncertainty = 0.5e6;
    }
    const std::string file = Path("bounces.tdml");
    ASSERT_TRUE(src.Files().ExportTdml(file));
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().ImportTdml(file));
    EXPECT_EQ(TimingLines(doc), TimingLines(src));
    const auto* back = static_cast<Waveform*>(SFirst(doc.m_waveforms)->item);
    for (const Edge* e : {static_cast<Edge*>(SFirst(back->edges)->item), static_cast<Edge*>(SLast(back->edges)->item)}) {
        EXPECT_DOUBLE_EQ(e->maxUncertainty, 1e6);
        EXPECT_DOUBLE_EQ(e->minUncertainty, 0.5e6);
    }
}

// A text longer than the design file's field for it is cut at the import, never inside a
// character, and the log says so; texts the design file holds whole (a 200,000-character edge
// text and value label) come back whole. The diagram saves and reads back as imported.
TEST_F(TdmlCommands, ImportCutsTextsToWhatTheDesignFileHoldsAndLogsIt) {
    // A two-byte character straddles the 79 characters a name field holds.
    const std::string name = std::string(78, 'N') + "\xC3\xA9" + std::string(20, 'n');
    const std::string face = std::string(40, 'F');
    const std::string text(200000, 't'), label(200000, 'l');
    const std::string file = Path("long.tdml");
    std::ofstream(file) << "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\">"
                           "<sources><connection id=\"c1\"><conn.mnemonic>"
                        << name
                        << "</conn.mnemonic></connection></sources>"
                           "<signal id=\"s1\"><conn.ptr conn.id=\"c1\"/><waveform>"
                           "<e id=\"a0\" s=\"0\" te=\"0\"/><e id=\"a1\" s=\"1\" te=\"10000\" edge.text=\""
                        << text << "\"><e.label>" << label
                        << "</e.label></e><e id=\"a2\" s=\"0\" te=\"20000\"/></waveform></signal>"
                           "<annotation x.offset=\"0\" y.offset=\"0\" font.ptr=\"f1\"><code.listing><line>note</line>"
                           "</code.listing></annotation>"
                           "<font.list><font id=\"f1\" face.name=\""
                        << face << "\" point.size=\"10\" color=\"000000\"/></font.list></timing.diagram>\n";
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().ImportTdml(file));
    const auto* w = static_cast<const Waveform*>(SFirst(doc.m_waveforms)->item);
    EXPECT_EQ(std::string(w->name), name.substr(0, 78));
    const auto* note = static_cast<const Annotation*>(SFirst(doc.m_annotations)->item);
    EXPECT_EQ(std::string(note->font.faceName), face.substr(0, sizeof note->font.faceName - 1));
    const Edge* e = static_cast<const Edge*>(SFirst(w->edges)->next->item);
    ASSERT_NE(e->Text(), nullptr);
    ASSERT_NE(e->ValueExpr(), nullptr);
    EXPECT_EQ(std::string(e->Text()).size(), text.size());
    EXPECT_EQ(std::string(e->ValueExpr()).size(), label.size());
    ASSERT_EQ(app.shown.size(), 1u);
    std::vector<std::string> warnings;
    for (const std::string& l : app.shown[0])
        if (l.rfind("WARNING: ", 0) == 0 && l.find("characters a design file holds") != std::string::npos)
            warnings.push_back(l);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "WARNING: Signal name 'NNNNNNNNNNNNNNN...' is longer than the 79 characters a design file "
                            "holds: cut to them",
                            "WARNING: Font face 'FFFFFFFFFFFFFFF...' is longer than the 31 characters a design file "
                            "holds: cut to them"}));

    std::string error;
    ASSERT_TRUE(doc.Files().StoreDesign(Path("long.vld"), &error)) << error;
    CTimingDoc back;
    ASSERT_TRUE(back.Files().LoadDesign(Path("long.vld")));
    const auto* r = static_cast<const Waveform*>(SFirst(back.m_waveforms)->item);
    EXPECT_STREQ(r->name, w->name);
    const Edge* re = static_cast<const Edge*>(SFirst(r->edges)->next->item);
    EXPECT_STREQ(re->Text(), e->Text());
    EXPECT_STREQ(re->ValueExpr(), e->ValueExpr());
}

// A bus name too long for the design file's field is cut before its range, which stays at its
// end; two such names alike up to the cut stay two names, and what names the bus by its name in
// the file names it as cut.
TEST_F(TdmlCommands, ImportKeepsABusRangeAtTheEndOfANameCutToFit) {
    const std::string base(90, 'B');
    const std::string names[] = {base + "x[7:0]", base + "y[7:0]"};
    const std::string file = Path("long_bus.tdml");
    std::ofstream out(file);
    out << "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\"><sources>";
    for (int i = 0; i < 2; ++i)
        out << "<connection id=\"c" << i << "\"><conn.mnemonic>" << names[i] << "</conn.mnemonic></connection>";
    out << "</sources>";
    for (int i = 0; i < 2; ++i)
        out << "<signal id=\"s" << i << "\"><conn.ptr conn.id=\"c" << i
            << "\"/><width><msb><number id=\"m" << i << "\">7</number></msb><lsb><number id=\"l" << i
            << "\">0</number></lsb></width><waveform><e id=\"a" << i << "\" s=\"X\" te=\"0\"/><e id=\"b" << i
            << "\" s=\"V\" te=\"10000\"/><e id=\"c" << i << "\" s=\"X\" te=\"20000\"/></waveform></signal>";
    out << "<annotation x.offset=\"0\" y.offset=\"0\" font.ptr=\"f1\"><code.listing><line>note</line>"
           "</code.listing><user.defined><key>TieRow</key><user.value>"
        << names[1]
        << "</user.value></user.defined><user.defined><key>TieEdge</key><user.value>1</user.value></user.defined>"
           "</annotation><font.list><font id=\"f1\" face.name=\"Arial\" point.size=\"10\" color=\"000000\"/>"
           "</font.list></timing.diagram>\n";
    out.close();
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().ImportTdml(file));
    std::vector<std::string> rows;
    for (const Waveform* w : SItems<const Waveform>(doc.m_waveforms)) rows.emplace_back(w->name);
    ASSERT_EQ(rows.size(), 2u);
    for (const std::string& row : rows) {
        EXPECT_LE(row.size(), kNameSize - 1) << row;
        EXPECT_EQ(row.substr(0, 10), base.substr(0, 10)) << row;
        EXPECT_EQ(row.substr(row.size() - 5), "[7:0]") << row;
    }
    EXPECT_NE(rows[0], rows[1]);
    const auto* note = static_cast<const Annotation*>(SFirst(doc.m_annotations)->item);
    EXPECT_EQ(std::string(note->rowName), rows[1]) << "the annotation no longer names its bus";
}

TEST_F(TdmlCommands, ImportOfAMissingFileIsReported) {
    CTimingDoc doc;
    EXPECT_FALSE(doc.Files().ImportTdml(Path("nothing.tdml")));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Cannot Open File"});
    EXPECT_TRUE(app.shown.empty());
}

}  // namespace
