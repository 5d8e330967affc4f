// The unit chosen in the corner above the names is the one times are shown and picked in. Shown
// in any unit, a diagram keeps every value as it was written, every edge, lane and check as it
// was, nothing is recorded and nothing marked modified; a save differs from the file as it was
// only in the unit shown, and shown in its own unit again it is that file, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/delay_propagation.h"
#include "document/design_files.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/modified_state.h"
#include "saved_diagram.h"
#include "tests/document/hand_written_edges.h"
#include "tests/unique_temp.h"
#include "tests/user_diagrams.h"

using namespace viewtest;

namespace {

constexpr Colour kRed = Rgb(255, 0, 0);

class UnitShownTest : public InteractionTest {
protected:
    UnitShownTest() { std::filesystem::create_directories(dir); }
    ~UnitShownTest() override { std::filesystem::remove_all(dir); }
    // As the user picks it: a press on the unit in the corner above the names opens the
    // selector, which shows the unit times are shown in; the unit chosen there.
    int UnitInCorner() {
        ui->OnLButtonDown(10, 10, {true});
        ui->OnLButtonUp(10, 10, {});
        return host.unitShown;
    }
    void Pick(int unit) {
        UnitInCorner();
        ui->OnSelchangeTimeUnit(unit);
    }
    // Every parameter's text and every relationship's value, as written.
    std::vector<std::string> ValueTexts(const CTimingDoc& d) const {
        std::vector<std::string> texts;
        for (const Parameter* p : DItems<Parameter>(d.m_parameters))
            texts.push_back(std::string(p->name) + " = " + (p->expression ? p->expression : ""));
        for (const Relationship* r : SItems<Relationship>(d.m_relationships))
            texts.push_back(std::string(r->name) + " : " + (r->valueExpr ? r->valueExpr : ""));
        return texts;
    }
    // Every record of every row: length and band.
    std::vector<double> Records() const {
        std::vector<double> all;
        for (void* item : SItems<void>(doc.m_waveforms))
            if (IsWaveformKind(KindOf(item)))
                for (const Edge* e : SItems<Edge>(static_cast<Waveform*>(item)->edges))
                    all.insert(all.end(), {e->duration, e->minUncertainty, e->maxUncertainty});
        return all;
    }
    // Each check as the document judges it, and the red the window paints (texts, lines, glyphs:
    // the violated checks, and the end of the diagram's marker).
    std::vector<int> Checks() {
        std::vector<int> checks;
        for (Relationship* r : SItems<Relationship>(doc.m_relationships))
            if (r->relKind != kRelDelay) checks.push_back(doc.Delays().CheckConstraintMargin(r));
        RecordingSurface dc(60000, 12000, 2540.0);
        view->OnDraw(dc);
        int red = 0;
        for (const RecordedOp& op : dc.Ops())
            red += (op.kind == OpKind::Text && op.textColour == kRed) ||
                   ((op.kind == OpKind::Glyph || op.kind == OpKind::GlyphStretched) && op.fillColour == kRed);
        checks.push_back(red + static_cast<int>(dc.LinesWithColour(kRed).size()));
        return checks;
    }
    // How many bytes of two saves of the same length differ.
    static std::size_t BytesApart(const std::vector<char>& a, const std::vector<char>& b) {
        if (a.size() != b.size()) return a.size() + b.size();
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }

    std::filesystem::path dir = UniqueTempPath("unit-shown");
};

// A JTAG diagram in ns whose parameters are counts, times and ratios: CL = 3, tCKx = 2, the
// latency lat = CL*tCKx that a delay reads, tX and tY that a setup and a hold read, and
// ratio = tX/tY. Shown in ps, then us, then ns again, saved after each.
TEST_F(UnitShownTest, AJtagDiagramShownInPsUsAndNsAgainKeepsEveryTextEdgeAndCheck) {
    doc.m_diagramSettings.endOfDiagram = 200 * kNs;
    Waveform* tck = AddRow("TCK", kKindClock, kStateLow, {});
    Waveform* tdo = AddSignal("TDO", {{kStateLow, 21}, {kStateHigh, 179}});
    tck->clockPeriod = 20 * kNs;
    tck->dutyCycle = 50;
    BuildClockEdgesByHand(tck, doc.m_diagramSettings.endOfDiagram, kNs);
    AddSignal("TDI", {{kStateLow, 35}, {kStateHigh, 7}, {kStateLow, 158}});
    for (const auto& [name, expression] : std::vector<std::pair<const char*, const char*>>{
             {"CL", "3"}, {"tCKx", "2"}, {"lat", "CL*tCKx"}, {"tX", "5"}, {"tY", "2"}, {"ratio", "tX/tY"}})
        AddParameter(name, expression);
    AddDelay("dLAT", "TCK", 3, "TDO", 1, "lat");
    AddRelationship("sTDI", kRelSetup, "TDI", 1, "TCK", 7, "tX");
    AddRelationship("hTDI", kRelHold, "TDI", 3, "TCK", 7, "tY");
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    ASSERT_DOUBLE_EQ(TimingTest::At(tdo, 1), 26) << "the delay reads lat = 6 ns";
    Make();
    PaintingView painted(*this);
    doc.Modified().TakeSavePoint();

    const std::vector<std::string> texts = ValueTexts(doc);
    const std::vector<double> records = Records();
    const std::vector<int> checks = Checks();
    ASSERT_EQ(checks[0] + checks[1], 2) << "both checks hold";
    doc.SetPathName((dir / "jtag.vld").string());
    const std::vector<char> inNs = SaveDiagram(doc);
    ASSERT_EQ(UnitInCorner(), kUnitNs);
    for (const int unit : {kUnitPs, kUnitUs, kUnitNs}) {
        SCOPED_TRACE(TimeUnitLabel(unit));
        Pick(unit);
        EXPECT_EQ(UnitInCorner(), unit);
        EXPECT_EQ(ValueTexts(doc), texts);
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(Checks(), checks);
        EXPECT_EQ(UndoText(), "(none)");
        EXPECT_FALSE(doc.IsModified());
        const std::vector<char> saved = SaveDiagram(doc);
        // The file keeps ns as the unit its values read in: only the unit shown may differ.
        EXPECT_LE(BytesApart(saved, inNs), unit == kUnitNs ? 0u : 4u);
        CTimingDoc back;
        ASSERT_TRUE(back.Files().LoadDesign(doc.GetPathName()));
        EXPECT_EQ(ValueTexts(back), texts);
        double mn = 0, mx = 0;
        ASSERT_EQ(back.Parameters().EvaluateParameterValue("lat", &mn, &mx), kEvalSingle);
        EXPECT_DOUBLE_EQ(mn * back.ValueUnitFactor(), 6 * kNs);
    }
}

// The users' diagrams and the examples, each shown in every unit and in its own again.
class UsersDiagramShown : public UnitShownTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UsersDiagramShown, InEveryUnitKeepsItsTextsChecksAndFile) {
    const std::filesystem::path path = GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent (VELMORA_CASES names the users' cases)";
    ASSERT_TRUE(doc.Files().LoadDesign(path.string()));
    Make(doc.m_diagramSettings.zoom);
    PaintingView painted(*this);
    const std::vector<std::string> texts = ValueTexts(doc);
    const std::vector<double> records = Records();
    const std::vector<int> checks = Checks();
    const std::vector<char> own = WouldSave(doc, dir / "own.vld");
    const int unit = UnitInCorner();
    for (const int shown : std::vector<int>{kUnitPs, kUnitNs, kUnitUs, kUnitMs, kUnitS, unit}) {
        SCOPED_TRACE(TimeUnitLabel(shown));
        Pick(shown);
        EXPECT_EQ(ValueTexts(doc), texts);
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(Checks(), checks);
        EXPECT_EQ(UndoText(), "(none)");
        EXPECT_LE(BytesApart(WouldSave(doc, dir / "shown.vld"), own), shown == unit ? 0u : 4u);
    }
}

std::vector<std::string> ShownDiagrams() {
    std::vector<std::string> all = user_diagrams::ExamplesAndCases();
    for (const char* folder : {"", "saved"})
        for (const auto& p : user_diagrams::DiagramsIn(std::filesystem::path(VELMORA_TEST_DATA) / folder))
            all.push_back(p.string());
    return all;
}

INSTANTIATE_TEST_SUITE_P(Diagrams, UsersDiagramShown, ::testing::ValuesIn(ShownDiagrams()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return user_diagrams::DiagramTestName(info.param, info.index);
                         });

}  // namespace
