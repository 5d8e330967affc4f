// The display unit chosen in the corner's selector changes how times read, never what a delay,
// a parameter or a check means: whatever edit follows, in whichever unit, every edge, band and
// check stays; a value typed afterwards reads in the unit shown; a save reopens the same.
#include <cstring>
#include <filesystem>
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
        BuildClockEdgesByHand(tck, doc.m_diagramSettings.endOfDiagram, doc.DisplayUnitFactor());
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
    void AddParameter(const char* name, const char* expression) {
        Parameter* p = NewParameter();
        SetHeapText(&p->name, name);
        SetHeapText(&p->expression, expression);
        if (!doc.m_parameters) doc.m_parameters = ListCreate();
        DListAppend(doc.m_parameters, p);
        doc.Parameters().ReevaluateParameters(doc.m_parameters);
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
    // The unit as the corner's selector sets it.
    void SwitchUnit(int unit) { doc.Edits().SetDisplayUnit(unit); }
    // The diagram as a save writes it, read back into a new document.
    std::vector<std::string> ParameterTexts() {
        std::vector<std::string> texts;
        for (const Parameter* p : DItems<Parameter>(doc.m_parameters)) texts.push_back(p->expression ? p->expression : "");
        for (const Relationship* r : SItems<Relationship>(doc.m_relationships)) texts.push_back(r->valueExpr ? r->valueExpr : "");
        return texts;
    }
};

TEST_F(JtagScan, AClockRenamedAfterAUnitSwitchMovesNothingAndChangesNoCheck) {
    const Picture was = Now();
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
        // Undo takes back the rename, then the switch.
        doc.History().Undo();
        doc.History().Undo();
        EXPECT_EQ(doc.m_diagramSettings.displayUnit, kUnitNs);
        EXPECT_FALSE(doc.IsModified());
        ExpectSame(Now(), was, "undone");
    }
}

// A value typed after the switch reads in the unit shown, beside values that kept their meaning.
TEST_F(JtagScan, AValueTypedAfterTheSwitchReadsInTheUnitShown) {
    SwitchUnit(kUnitPs);
    host.Then([](Dialog& d) {
        d.Type(delay_dlg::kValue, "2500");
        d.Press(kIdOk);
        if (d.IsOpen()) d.Cancel();
    });
    EditRelationshipProperties(doc, Rel("vTDI"));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(At(Row("TDI"), 1), 102.5);
    EXPECT_DOUBLE_EQ(At(Row("TMS"), 1), 101);
    EXPECT_DOUBLE_EQ(At(Row("TDO"), 1), 52);
    EXPECT_EQ(BrokenDelays(), std::vector<std::string>{});
}

TEST_F(JtagScan, ASwitchAndBackGivesBackEveryText) {
    const std::vector<std::string> texts = ParameterTexts();
    const Picture was = Now();
    for (const int unit : {kUnitPs, kUnitUs, kUnitMs, kUnitS}) {
        SCOPED_TRACE(TimeUnitLabel(unit));
        SwitchUnit(unit);
        SwitchUnit(kUnitNs);
        EXPECT_EQ(ParameterTexts(), texts);
        ExpectSame(Now(), was, "back");
    }
}

TEST_F(JtagScan, ADiagramSavedInPsReopensWithTheSameMeaning) {
    const Picture was = Now();
    SwitchUnit(kUnitPs);
    const std::string path = UniqueTempPath("unit-switch").string() + ".vld";
    ASSERT_TRUE(doc.Files().StoreDesign(path));
    CTimingDoc reopened;
    ASSERT_TRUE(reopened.Files().LoadDesign(path));
    std::filesystem::remove(path);
    EXPECT_EQ(reopened.m_diagramSettings.displayUnit, kUnitPs);
    double mn = 0, mx = 0;
    // What an earlier build reads: the parameter's values in the file's unit.
    ASSERT_EQ(reopened.Parameters().EvaluateParameterValue("tDO", &mn, &mx), kEvalCouple);
    EXPECT_DOUBLE_EQ(mn * reopened.DisplayUnitFactor(), 2 * kNs);
    EXPECT_DOUBLE_EQ(mx * reopened.DisplayUnitFactor(), 15 * kNs);
    ASSERT_EQ(reopened.Parameters().EvaluateParameterValue(Rel("dTDO")->valueExpr, &mn, &mx), kEvalCouple);
    EXPECT_DOUBLE_EQ(mn * reopened.DisplayUnitFactor(), 2 * kNs);
    WriteEdgesByHand([&] { reopened.Delays().PropagateAllDelays(); });
    std::vector<double> edges;
    for (const Waveform* w : SItems<Waveform>(reopened.m_waveforms))
        for (const Edge* e : SItems<Edge>(w->edges)) edges.insert(edges.end(), {e->duration, e->minUncertainty, e->maxUncertainty});
    ASSERT_EQ(edges.size(), was.edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_NEAR(edges[i], was.edges[i], 1.0) << i;
}

// How each kind of value text is written in the new unit: a number keeps its digits, a formula
// its form where that keeps its value, and only what no rewriting keeps becomes its value.
TEST_F(JtagScan, EachValueTextIsWrittenSoThatItMeansTheSameTime) {
    struct Case {
        const char* text;
        int unit;
        const char* written;
    } cases[] = {
        {"2,15", kUnitPs, "2000,15000"},
        {"-0.5, 0.25", kUnitPs, "-500, 250"},
        {"[2, 4]", kUnitPs, "[2000, 4000]"},
        {"2.5", kUnitUs, "0.0025"},
        {"1234.5", kUnitS, "0.0000012345"},
        {"-0,0", kUnitPs, "-0,0"},              // nothing to shift: as it stands
        {"tHOV*2", kUnitPs, "tHOV*2"},           // a factor times a time: the time follows
        {"max(tDO, tHOV)", kUnitUs, "max(tDO, tHOV)"},
        {"tHOV + 0.5", kUnitPs, "tHOV + 500"},   // a time added: the number follows
        {"2*3", kUnitPs, "6000"},                // neither keeps it: the value
        {"X#10", kUnitPs, "16000"},
        {"tHOV", kUnitPs, "tHOV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " to " + TimeUnitLabel(c.unit));
        AddParameter("p", c.text);
        // p is a time: a relationship's value reads it.
        AddRelationship("kp", kRelConstraint, "TMS", 1, "TDI", 1, "p");
        Relationship* r = AddRelationship("k", kRelConstraint, "TMS", 1, "TDI", 1, c.text);
        SwitchUnit(c.unit);
        EXPECT_STREQ(static_cast<Parameter*>(DLast(doc.m_parameters)->item)->expression, c.written);
        EXPECT_STREQ(r->valueExpr, c.written);
        doc.History().Undo();
        EXPECT_STREQ(static_cast<Parameter*>(DLast(doc.m_parameters)->item)->expression, c.text);
        EXPECT_STREQ(r->valueExpr, c.text);
        DListRemove(doc.m_parameters, DLast(doc.m_parameters), FreeParameterItem);
        ListRemove(doc.m_relationships, SLast(doc.m_relationships), FreeRelationship);
        ListRemove(doc.m_relationships, SLast(doc.m_relationships), FreeRelationship);
    }
}

// A switch writes each parameter's text for the new unit and keeps the value in force; one
// switched there and back is the record it was, field for field.
TEST_F(JtagScan, ASwitchKeepsEveryParameterRecordAndBackGivesItAgain) {
    struct Record {
        std::string expression;
        int valid, couple;
        double minimum, maximum;
        bool operator==(const Record&) const = default;
    };
    auto record = [&](const char* name) {
        DListNode* n = FindParameterByName(name, doc.m_parameters);
        EXPECT_NE(n, nullptr) << name;
        const auto* p = n ? static_cast<const Parameter*>(n->item) : nullptr;
        return p ? Record{p->expression ? p->expression : "", p->valueValid, p->isCouple, p->minimum, p->maximum}
                 : Record{};
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* parameter;
        Record inPs;
    } cases[] = {
        // A range refused by a check: the text is kept beside the former value, which stays in
        // force; both keep their times.
        {"refused range",
         [&] {
             auto* p = static_cast<Parameter*>(FindParameterByName("tHOV", doc.m_parameters)->item);
             SetHeapText(&p->expression, "-4.74,-4.6");
         },
         "tHOV", {"-4740,-4600", 1, 1, 1000, 3000}},
        // A plain number that no relationship reads (a bus value, a count) is no time.
        {"count", [&] { AddParameter("N", "4"); }, "N", {"4", 1, 0, 4, 0}},
        // The parameter Delay Properties makes of a typed single value.
        {"typed value",
         [&] {
             host.Then([](Dialog& d) {
                 d.Type(delay_dlg::kValue, "3.5");
                 d.Press(kIdOk);
                 if (d.IsOpen()) d.Cancel();
             });
             EditRelationshipProperties(doc, Rel("dTDO"));
         },
         "dTDO", {"3500", 1, 0, 3500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        const Record was = record(c.parameter);
        SwitchUnit(kUnitPs);
        EXPECT_TRUE(record(c.parameter) == c.inPs) << record(c.parameter).expression << " " << record(c.parameter).minimum;
        SwitchUnit(kUnitNs);
        EXPECT_TRUE(record(c.parameter) == was) << record(c.parameter).expression << " " << record(c.parameter).maximum;
    }
}

}  // namespace
