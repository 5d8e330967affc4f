// Under a ParameterUseScope the relationships of a parameter come from one index made at the
// first question: the same relationships, in list order, as the scan over the list gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/kept_edge_times.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "document/parameter_edit.h"
#include "document/parameter_list.h"
#include "tests/document/hand_written_edges.h"
#include "tests/document/timing_fixture.h"

namespace {

// Every test starts with one signal and six relationships between its transitions 1 and 3, valued
// by different spellings of tpd, by another name, by no text and by an empty text.
class ParameterUses : public TimingTest {
protected:
    ParameterUses() {
        AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}});
        AddRelationship("R1", kRelDelay, "a", 1, "a", 3, "tpd");
        AddRelationship("R2", kRelMeasure, "a", 1, "a", 3, nullptr);
        AddRelationship("R3", kRelConstraint, "a", 1, "a", 3, "TPD");
        AddRelationship("R4", kRelDelay, "a", 1, "a", 3, "tpd2");
        AddRelationship("R5", kRelDelay, "a", 1, "a", 3, "Tpd");
        AddRelationship("R6", kRelDelay, "a", 1, "a", 3, "");
    }
    // Returns the names, in order, of the relationships valued by the given parameter name; a null
    // result means none, and the list is destroyed after reading.
    std::vector<std::string> Users(const char* name) {
        std::vector<std::string> names;
        ListHeader* list = doc.Parameters().FindRelationshipsUsingParameter(name);
        for (Relationship* r : SItems<Relationship>(list)) names.push_back(r->name);
        if (list) ListDestroy(list, nullptr);
        return names;
    }
};

TEST_F(ParameterUses, TheIndexAnswersAsTheScan) {
    const char* names[] = {"tpd", "TPD", "tpd2", "", "none", nullptr};
    std::vector<std::vector<std::string>> scanned;
    for (const char* n : names) scanned.push_back(Users(n));
    // The match ignores case, and tpd2 is another name, so R4 is not among them.
    EXPECT_EQ(scanned[0], (std::vector<std::string>{"R1", "R3", "R5"}));
    {
        DiagramParameters::ParameterUseScope outer(doc.Parameters());
        DiagramParameters::ParameterUseScope inner(doc.Parameters());
        for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(Users(names[i]), scanned[i]) << i;
    }
    // Once the scope is gone, changes are seen again.
    SetHeapText(&static_cast<Relationship*>(SFirst(doc.m_relationships)->item)->valueExpr, "other");
    EXPECT_EQ(Users("tpd"), (std::vector<std::string>{"R3", "R5"}));
}

// What a value change asks of the kept index (the relationships whose value names a changed
// parameter; none when a bus's edge value names one) and what its delays ask (the relationships
// valued by a name) answer as the lists do now, after every kind of change that reaches them.
TEST_F(ParameterUses, KeptIndexAnswersAsTheListsAfterEveryChange) {
    // The bus's first edge gets a value text; it is later made to name a parameter, which must
    // empty the answers for that parameter.
    Waveform* bus = AddRow("bus", kKindBus, kStateValid, {{kStateValid, 10}, {kStateValid, 20}});
    Edge* busEdge = static_cast<Edge*>(SFirst(bus->edges)->item);
    SetEdgeHeapText(busEdge, &EdgeTexts::valueExpr, "3");
    doc.m_parameters = ListCreate();
    for (const char* name : {"tpd", "q"}) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        p->expression = CopyHeapText("1");
        DListAppend(doc.m_parameters, p);
    }
    // The relationship is looked up by name on each call, since after an edit, undo or redo the
    // record in the list may not be the one found before.
    auto relationship = [&](const char* name) {
        return static_cast<Relationship*>(FindRelationshipByName(name, doc.m_relationships)->item);
    };
    // Edits go through the history: a copy of the live relationship carries the new value, and the
    // commit stages it against the live record.
    auto editValue = [&](const char* name, const char* value) {
        Relationship* edited = CopyRelationship(relationship(name));
        SetHeapText(&edited->valueExpr, value);
        Commit(doc).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(relationship(name))).Push();
    };
    const std::function<void()> changes[] = {
        [] {},
        [&] { editValue("R2", "2 * q"); },  // a local edit
        [&] { doc.History().Undo(); },
        [&] { doc.History().Redo(); },
        [&] {  // a value change of a parameter, recorded: the index stands through it...
            // The changed parameters' list is re-evaluated, reported to the edit, freed, and then
            // the edit is committed.
            ParameterEdit edit(doc);
            ListHeader* list = doc.Parameters().SetParameterExpression("q", "5");
            doc.Parameters().ReevaluateParameters(list);
            edit.ValuesChanged(list);
            DListDestroy(list, kDestroyForward, nullptr);
            edit.Commit();
        },
        [&] { editValue("R4", "q + tpd2"); },  // ...and not through the next edit
        [&] { doc.History().Undo(); },
        [&] {  // changes outside the history, reported
            // Q in upper case still names q, so from here on every question about q must come back
            // false with nothing found.
            SetEdgeHeapText(busEdge, &EdgeTexts::valueExpr, "Q * 2");
            // R7 is added outside the history, and the changes are then reported through
            // ChangesOf.
            AddRelationship("R7", kRelDelay, "a", 1, "a", 3, "tpd");
            ChangesOf(doc).Unreported();
        },
    };
    // Each set is one question: a parameter, the other parameter, a name together with one never
    // defined, and a name nothing uses.
    const std::vector<std::set<std::string>> asked = {{"tpd"}, {"q"}, {"tpd2", "zz"}, {"nothing"}};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        for (const std::set<std::string>& stems : asked) {
            bool busNames = false;
            // The expected answer comes from the lists as they are now: if any bus edge names a
            // stem, no relationship is expected.
            for (const Edge* e : SItems<Edge>(bus->edges)) busNames = busNames || ExpressionNamesAnyOf(e->ValueExpr(), stems);
            std::vector<void*> scanned;
            for (Relationship* r : SItems<Relationship>(doc.m_relationships))
                if (!busNames && ExpressionNamesAnyOf(r->valueExpr, stems)) scanned.push_back(r);
            std::vector<void*> kept;
            // FindRelationshipsNaming must return false exactly in that case, and otherwise fill
            // kept in list order.
            EXPECT_EQ(doc.Parameters().FindRelationshipsNaming(stems, kept), !busNames) << i << " " << *stems.begin();
            EXPECT_EQ(kept, scanned) << i << " " << *stems.begin();
            const std::vector<std::string> valued = Users(stems.begin()->c_str());
            // The scope is opened after the unscoped answer, so the next question is the first
            // under it and builds the index.
            DiagramParameters::ParameterUseScope scope(doc.Parameters());
            EXPECT_EQ(Users(stems.begin()->c_str()), valued) << i << " " << *stems.begin();
        }
    }
}

}  // namespace

namespace {

// One diagram whose delays take their values from parameters P and Q = P + 1.
void BuildDiagram(CTimingDoc& d) {
    d.m_diagramSettings.valueUnit = d.m_diagramSettings.shownUnit = kUnitNs;
    d.m_diagramSettings.endOfDiagram = 1000 * kNs;
    const char* names[] = {"a", "b", "c"};
    for (const char* name : names) {
        Waveform* w = NewWaveform();
        CopyName(w->name, name);
        w->height = 700;
        w->condensed = 1;
        w->bitIndex = -1;
        w->initialState = kStateLow;
        w->edges = ListCreate();
        // Adds six edges of 20 ns each, alternating high and low and starting high, renumbered
        // once all are added.
        for (int k = 0; k < 6; ++k) AddEdge(nullptr, kLabelDefault, w->edges, k % 2 ? kStateLow : kStateHigh, 20 * kNs);
        RenumberEdges(w);
        ListAppend(d.m_waveforms, w);
    }
    d.m_parameters = ListCreate();
    const char* params[][2] = {{"P", "3"}, {"Q", "P + 1"}};
    for (const auto& [name, expr] : params) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        p->expression = CopyHeapText(expr);
        DListAppend(d.m_parameters, p);
        // Each parameter is evaluated as it is appended, so Q finds P already valued.
        EvaluateParameter(d.m_parameters, p);
    }
    d.m_relationships = ListCreate();
    struct Case {
        const char *name, *from;
        int ft;
        const char* to;
        int tt;
        const char* value;
    } cases[] = {{"D1", "a", 1, "b", 3, "P"}, {"D2", "b", 3, "c", 5, "Q"}, {"D3", "a", 5, "c", 7, "q"},
                 {"D4", "c", 7, "b", 9, "P"}};
    for (const Case& s : cases) {
        Relationship* r = NewRelationship();
        r->relKind = kRelDelay;
        CopyName(r->name, s.name);
        CopyName(r->startRow, s.from);
        CopyName(r->endRow, s.to);
        r->startEdge = s.ft;
        r->endEdge = s.tt;
        SetHeapText(&r->valueExpr, s.value);
        ListAppend(d.m_relationships, r);
    }
}

// What a changed parameter does: dependants evaluated, their delays checked and applied.
std::vector<double> ChangeParameter(CTimingDoc& d, const char* expr, bool scoped, std::vector<int>& answers) {
    // The returned list holds P and the parameters that depend on it, and it is re-evaluated
    // before any delay is checked.
    ListHeader* list = d.Parameters().SetParameterExpression("P", expr);
    d.Parameters().ReevaluateParameters(list);
    {
        std::unique_ptr<DiagramParameters::ParameterUseScope> scope;
        // The scope is held through a pointer so the scoped and unscoped runs share one path; it
        // closes before the list is freed.
        if (scoped) scope = std::make_unique<DiagramParameters::ParameterUseScope>(d.Parameters());
        for (Parameter* p : DItems<Parameter>(list)) {
            // Both the check result and the apply result are recorded, so the two runs must agree
            // on them as well as on the edges.
            answers.push_back(d.Parameters().CheckRelationshipsOfParameter(p->name));
            KeptEdgeTimes kept(true);
            answers.push_back(WriteEdgesByHand([&] { return d.Parameters().ApplyParameterDelays(p->name, &kept); }));
        }
    }
    DListDestroy(list, kDestroyForward, nullptr);
    std::vector<double> durations;
    // The runs are compared by every edge duration of every row, in list order.
    for (Waveform* w : SItems<Waveform>(d.m_waveforms))
        for (const Edge* e : SItems<Edge>(w->edges)) durations.push_back(e->duration);
    return durations;
}

class ParameterScopes : public TimingTest {};

TEST_F(ParameterScopes, PropagationsUnderOneScopeMoveWhatSeparateOnesMove) {
    CTimingDoc scoped;
    BuildDiagram(doc);
    BuildDiagram(scoped);
    // Both documents start from fully propagated delays, so the runs differ only in the scope.
    WriteEdgesByHand([&] {
        doc.Delays().PropagateAllDelays();
        scoped.Delays().PropagateAllDelays();
    });
    // The values follow one another: each change starts from what the last one left, in both
    // documents.
    for (const char* expr : {"5", "2", "7", "0", "30"}) {
        std::vector<int> plain, inScope;
        std::vector<double> expected = ChangeParameter(doc, expr, false, plain);
        EXPECT_EQ(ChangeParameter(scoped, expr, true, inScope), expected) << "P = " << expr;
        EXPECT_EQ(inScope, plain) << "P = " << expr;
    }
}

}  // namespace
