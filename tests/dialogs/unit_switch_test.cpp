// The unit chosen in the corner's selector is the one times are shown in: it rewrites no value,
// and no delay, parameter or check means anything else; whatever edit follows, in whichever unit
// shown, every edge, band and check stays; a value typed reads in the unit written beside it (the
// diagram's); a save reads back as it was, shown in the unit it was shown in.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/clock_prop_dlg.h"
#include "dialogs/delay_prop_dlg.h"
#include "document/delay_propagation.h"
#include "document/design_files.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/modified_state.h"
#include "document/parameter_list.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/document/hand_written_edges.h"
#include "tests/unique_temp.h"

namespace {

// A scan on TCK (10 MHz, rising at 0, 100, 200, 300; falling 50 ns later). TDO follows TCK's
// fall at 50 by tDO and its rise at 100 by tHOV; TMS and TDI follow the rise at 100 by tHOV and
// later falls by tDO. TMS, TDI and TDO are set up before and held after TCK's rises by tS and tH.
// Delays on TDO are valued in place, the others by the parameters.
class JtagScan : public DialogTest {
protected:
    JtagScan() {
        doc.m_diagramSettings.endOfDiagram = 400 * kNs;
        Waveform* tck = AddRow("TCK", kKindClock, kStateLow, {});
        tck->clockPeriod = 100 * kNs;
        tck->dutyCycle = 50;
        BuildClockEdgesByHand(tck, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
        AddSignal("TDO", {{kStateLow, 52}, {kStateHigh, 49}, {kStateLow, 299}});
        AddSignal("TMS", {{kStateLow, 101}, {kStateHigh, 251}, {kStateLow, 48}});
        AddSignal("TDI", {{kStateLow, 101}, {kStateHigh, 151}, {kStateLow, 148}});
        AddParameter("tDO", "2,15");
        AddParameter("tHOV", "1,3");
        AddParameter("tS", "5,1000");
        AddParameter("tH", "5,1000");
        AddDelay("dTDO", "TCK", 1, "TDO", 1, "2,15");
        AddDelay("vTDO", "TCK", 3, "TDO", 3, "1,3");
        AddDelay("vTMS", "TCK", 3, "TMS", 1, "tHOV");
        AddDelay("dTMS", "TCK", 13, "TMS", 3, "tDO");
        AddDelay("vTDI", "TCK", 3, "TDI", 1, "tHOV");
        AddDelay("dTDI", "TCK", 9, "TDI", 3, "tDO");
        AddRelationship("sTMS", kRelSetup, "TMS", 1, "TCK", 7, "tS");
        AddRelationship("hTMS", kRelHold, "TMS", 3, "TCK", 11, "tH");
        AddRelationship("sTDI", kRelSetup, "TDI", 1, "TCK", 7, "tS");
        AddRelationship("hTDI", kRelHold, "TDI", 3, "TCK", 7, "tH");
        AddRelationship("sTDO", kRelSetup, "TDO", 3, "TCK", 11, "tS");
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
        doc.Modified().TakeSavePoint();
    }
    Waveform* Row(const char* name) {
        SListNode* n = FindWaveformByName(name, doc.m_waveforms);
        return n ? static_cast<Waveform*>(n->item) : nullptr;
    }
    Relationship* Rel(const char* name) {
        for (Relationship* r : SItems<Relationship>(doc.m_relationships))
            if (std::strcmp(r->name, name) == 0) return r;
        return nullptr;
    }

    // Every row's records (time, band) in femtoseconds, and whether each check holds.
    struct Picture {
        std::vector<double> edges;
        std::vector<int> checks;
    };
    Picture Now() {
        Picture p;
        for (const Waveform* w : SItems<Waveform>(doc.m_waveforms))
            for (const Edge* e : SItems<Edge>(w->edges)) p.edges.insert(p.edges.end(), {e->duration, e->minUncertainty, e->maxUncertainty});
        for (Relationship* r : SItems<Relationship>(doc.m_relationships))
            if (r->relKind != kRelDelay) p.checks.push_back(doc.Delays().CheckConstraintMargin(r));
        return p;
    }
    static void ExpectSame(const Picture& now, const Picture& was, const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(now.edges.size(), was.edges.size());
        for (std::size_t i = 0; i < now.edges.size(); ++i) EXPECT_NEAR(now.edges[i], was.edges[i], 1.0) << "record value " << i;
        EXPECT_EQ(now.checks, was.checks);
    }
    // The Clock dialog of TCK: the name typed, OK.
    void RenameClock(const char* from, const char* to) {
        host.Then([to](Dialog& d) {
            d.Type(clock_dlg::kName, to);
            d.Press(kIdOk);
            if (d.IsOpen()) d.Cancel();
        });
        EditWaveformProperties(doc, Row(from));
    }
    // The unit as the corner's selector sets it: the one times are shown in.
    void SwitchUnit(int unit) { doc.m_diagramSettings.shownUnit = unit; }
    // Every parameter's record and every relationship's value, as a save writes them.
    std::vector<std::string> ValueTexts() {
        std::vector<std::string> texts;
        for (const Parameter* p : DItems<Parameter>(doc.m_parameters))
            texts.push_back(std::string(p->expression ? p->expression : "") + " " + std::to_string(p->minimum) + " " +
                            std::to_string(p->maximum) + " " + std::to_string(p->isCouple) + std::to_string(p->valueValid));
        for (const Relationship* r : SItems<Relationship>(doc.m_relationships)) texts.push_back(r->valueExpr ? r->valueExpr : "");
        return texts;
    }
};

TEST_F(JtagScan, AClockRenamedWhileAnotherUnitIsShownMovesNothingAndChangesNoCheck) {
    const Picture was = Now();
    const std::vector<std::string> texts = ValueTexts();
    ASSERT_EQ(BrokenDelays(), std::vector<std::string>{});
    ASSERT_EQ(was.checks, (std::vector<int>{1, 1, 1, 1, 1}));
    ASSERT_DOUBLE_EQ(At(Row("TMS"), 1), 101);
    for (const int unit : {kUnitPs, kUnitUs}) {
        SCOPED_TRACE(TimeUnitLabel(unit));
        messages.Clear();
        SwitchUnit(unit);
        ExpectSame(Now(), was, "switched");
        RenameClock("TCK", "JCK");
        EXPECT_EQ(Shown(), std::vector<std::string>{});
        ASSERT_NE(Row("JCK"), nullptr) << "renamed";
        ExpectSame(Now(), was, "renamed");
        EXPECT_DOUBLE_EQ(At(Row("TMS"), 1), 101);
        // Everything propagated again still moves nothing.
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
        ExpectSame(Now(), was, "propagated again");
        EXPECT_EQ(ValueTexts(), texts);
        // Undo takes back the rename, the one step.
        doc.History().Undo();
        EXPECT_EQ(UndoText(), "(none)");
        EXPECT_EQ(doc.m_diagramSettings.valueUnit, kUnitNs);
        EXPECT_FALSE(doc.IsModified());
        ExpectSame(Now(), was, "undone");
    }
}

// A value typed while ps is shown reads in the unit written beside it, the diagram's; the edges
// the dialog names read in the unit shown.
TEST_F(JtagScan, AValueTypedWhilePsIsShownReadsInTheUnitBesideIt) {
    SwitchUnit(kUnitPs);
    std::string unit, startEdge;
    host.Then([&](Dialog& d) {
        unit = d.Text(delay_dlg::kValueUnit);
        startEdge = d.Text(delay_dlg::kStartEdge);
        d.Type(delay_dlg::kValue, "2.5");
        d.Press(kIdOk);
        if (d.IsOpen()) d.Cancel();
    });
    EditRelationshipProperties(doc, Rel("vTDI"));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(unit, "ns");
    EXPECT_EQ(startEdge, "Signal: TCK   Edge : 100000 ps");
    EXPECT_DOUBLE_EQ(At(Row("TDI"), 1), 102.5);
    EXPECT_DOUBLE_EQ(At(Row("TMS"), 1), 101);
    EXPECT_DOUBLE_EQ(At(Row("TDO"), 1), 52);
    EXPECT_EQ(BrokenDelays(), std::vector<std::string>{});
}

// A check is judged in the unit its value reads in: a setup of 1234 ps that measures 1240 ps
// stays violated whichever unit shows it (in whole ns both would read 1).
TEST_F(JtagScan, ACheckKeepsItsResultInEveryUnitShown) {
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitPs;
    Waveform* d = AddSignal("D", {{kStateLow, 98.76}, {kStateHigh, 301.24}});
    ASSERT_NE(d, nullptr);
    Relationship* setup = AddRelationship("SU0", kRelSetup, "D", 1, "TCK", 3, "1234");
    Relationship* exact = AddRelationship("SU1", kRelSetup, "D", 1, "TCK", 3, "1240");
    for (const int unit : {kUnitPs, kUnitNs, kUnitUs, kUnitPs}) {
        SCOPED_TRACE(TimeUnitLabel(unit));
        SwitchUnit(unit);
        EXPECT_EQ(doc.Delays().CheckConstraintMargin(setup), 0);
        EXPECT_EQ(doc.Delays().CheckConstraintMargin(exact), 1);
    }
}

// Saved while ps is shown, the file keeps the unit its values read in, which every build reads
// them in; the unit shown comes back with it. Shown in its own unit again, the file is the one
// it was, byte for byte.
TEST_F(JtagScan, ADiagramSavedWhilePsIsShownReadsAsItWasAndShowsPsAgain) {
    const std::vector<std::string> texts = ValueTexts();
    const Picture was = Now();
    const std::string path = UniqueTempPath("unit-switch").string() + ".vld";
    auto bytes = [&] {
        EXPECT_TRUE(doc.Files().StoreDesign(path));
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> original = bytes();
    SwitchUnit(kUnitPs);
    const std::vector<char> inPs = bytes();
    CTimingDoc reopened;
    ASSERT_TRUE(reopened.Files().LoadDesign(path));
    EXPECT_EQ(reopened.m_diagramSettings.valueUnit, kUnitNs);
    EXPECT_EQ(reopened.m_diagramSettings.shownUnit, kUnitPs);
    double mn = 0, mx = 0;
    ASSERT_EQ(reopened.Parameters().EvaluateParameterValue("tDO", &mn, &mx), kEvalCouple);
    EXPECT_DOUBLE_EQ(mn * reopened.ValueUnitFactor(), 2 * kNs);
    EXPECT_DOUBLE_EQ(mx * reopened.ValueUnitFactor(), 15 * kNs);
    WriteEdgesByHand([&] { reopened.Delays().PropagateAllDelays(); });
    std::vector<double> edges;
    for (const Waveform* w : SItems<Waveform>(reopened.m_waveforms))
        for (const Edge* e : SItems<Edge>(w->edges)) edges.insert(edges.end(), {e->duration, e->minUncertainty, e->maxUncertainty});
    ASSERT_EQ(edges.size(), was.edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_NEAR(edges[i], was.edges[i], 1.0) << i;
    // Only the unit shown differs from the file as it was.
    ASSERT_EQ(inPs.size(), original.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < inPs.size(); ++i) differing += inPs[i] != original[i];
    EXPECT_GT(differing, 0u);
    EXPECT_LE(differing, 4u);
    SwitchUnit(kUnitNs);
    EXPECT_EQ(bytes(), original);
    EXPECT_EQ(ValueTexts(), texts);
    std::filesystem::remove(path);
}

}  // namespace
