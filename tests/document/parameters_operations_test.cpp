// The document's parameter operations: dependants in evaluation order, delete, rename,
// expression change, copies, unique names, sorting and a relationship's value.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "document/diagram_parameters.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/kept_edge_times.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/number_template.h"
#include "document/parameter_list.h"
#include "document/timing_doc.h"
#include "tests/document/hand_written_edges.h"

namespace {

// Fixture around one document whose parameters are added by name and then given their expression
// through SetParameterExpression. The list that call returns is evaluated and freed by Evaluate,
// the same way the spreadsheet does it.
class Parameters : public ::testing::Test {
protected:
    Parameters() { doc.m_numberFormat = NumberFormat{3}; }

    // Adds a parameter and evaluates it (and whatever names it) as the spreadsheet does.
    Parameter* Add(const char* name, const char* expression) {
        // The document may start with no parameter list, so the first Add creates one.
        if (!doc.m_parameters) doc.m_parameters = ListCreate();
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        DListAppend(doc.m_parameters, p);
        // The parameter must already be in the list under its name, because SetParameterExpression
        // finds it by name. For a name that isn't there it returns an empty list, as
        // ExpressionChange shows. Here the returned dependants are evaluated at once, so every Add
        // leaves valid values.
        Evaluate(doc.Parameters().SetParameterExpression(name, expression));
        return p;
    }
    // Evaluates the dependants in the list's own order, then destroys the list. The parameters
    // themselves stay in the document, since Find still returns them afterwards.
    void Evaluate(ListHeader* dependants) {
        doc.Parameters().ReevaluateParameters(dependants);
        DListDestroy(dependants, kDestroyForward, nullptr);
    }
    // Names of a dependant list, freed.
    static std::vector<std::string> Names(ListHeader* list) {
        std::vector<std::string> names;
        // The names are copied out before the list is destroyed, because each list returned by an
        // operation is consumed here.
        for (Parameter* p : DItems<Parameter>(list)) names.push_back(p->name);
        DListDestroy(list, kDestroyForward, nullptr);
        return names;
    }
    double Value(const char* name) {
        // Reads the lower bound, which holds a single value. The name must exist, because the
        // found node is used without a check.
        return static_cast<Parameter*>(FindParameterByName(name, doc.m_parameters)->item)->minimum;
    }
    Parameter* Find(const char* name) {
        // Returns null for a name that isn't there, which the delete test relies on.
        DListNode* node = FindParameterByName(name, doc.m_parameters);
        return node ? static_cast<Parameter*>(node->item) : nullptr;
    }
    // A delay relationship that ends at Sig1's edge 3 and has no start row set. A null value gives
    // no value expression.
    Relationship* AddDelay(const char* value) {
        if (!doc.m_relationships) doc.m_relationships = ListCreate();
        Relationship* r = NewRelationship();
        r->relKind = kRelDelay;
        CopyName(r->endRow, "Sig1");
        r->endEdge = 3;
        r->valueExpr = CopyHeapTextOrNone(value);
        ListAppend(doc.m_relationships, r);
        return r;
    }

    using Names_t = std::vector<std::string>;
    CTimingDoc doc;
};

TEST_F(Parameters, DependantsComeInEvaluationOrder) {
    // The chain gives A = 1, B = 2 and C = 4. The returned list starts with the changed parameter,
    // followed by each parameter that names it directly or through others.
    Add("A", "1");
    Add("B", "A + 1");
    Add("C", "B * 2");
    EXPECT_EQ((Names_t{"A", "B", "C"}), Names(doc.Parameters().SetParameterExpression("A", "5")));
    EXPECT_DOUBLE_EQ(4, Value("C"));  // not evaluated by the operation itself...
    // Written as lower-case "a", which still finds A. With A = 5, the chain re-evaluates to B = 6
    // and C = 12.
    Evaluate(doc.Parameters().SetParameterExpression("a", "5"));
    EXPECT_DOUBLE_EQ(6, Value("B"));  // ...but by the caller, in the list's order
    EXPECT_DOUBLE_EQ(12, Value("C"));
}

// A name counts as a whole token in any letter case, never as a piece of a longer name.
TEST_F(Parameters, DependantsNameTheWholeNameInAnyCase) {
    Add("t", "1");
    Add("tMax", "T * 2");
    Add("tt", "TMAX + 1");
    Add("Late", "tT - 3");
    Add("Apart", "totals + 1");
    Add("Aside", "tmax2");
    // "totals" and "tmax2" only contain t or tMax inside longer tokens, so Apart and Aside stay
    // out. "T", "TMAX" and "tT" each match a whole name in another case.
    EXPECT_EQ((Names_t{"t", "tMax", "tt", "Late"}), Names(doc.Parameters().SetParameterExpression("t", "2")));
    // Only tt and Late, which names tt, are returned. tMax is not, although tt now names it: a
    // change lists what depends on the changed parameter, not what it depends on.
    EXPECT_EQ((Names_t{"tt", "Late"}), Names(doc.Parameters().SetParameterExpression("TT", "tmax + 1")));
}

// Listed A, B, C with B naming C: a breadth-first walk would evaluate B before C.
TEST_F(Parameters, ADependantListedEarlierWaitsForWhatItNames) {
    Add("A", "1");
    Add("B", "A + C");
    Add("C", "A * 2");
    // B = A + C = 1 + 2.
    EXPECT_DOUBLE_EQ(3, Value("B"));
    ListHeader* list = doc.Parameters().SetParameterExpression("A", "2");
    // The list is in dependency order, not in list order: C comes before B because B names C.
    EXPECT_EQ((Names_t{"A", "C", "B"}), Names(list));
    // The first list was consumed by Names, so the same change is made again to get a list to
    // evaluate. With A = 2 this gives C = 4, then B = 2 + 4 = 6.
    Evaluate(doc.Parameters().SetParameterExpression("A", "2"));
    EXPECT_DOUBLE_EQ(4, Value("C"));
    EXPECT_DOUBLE_EQ(6, Value("B"));
}

TEST_F(Parameters, CyclesAreReportedNotEvaluatedFromStaleValues) {
    Add("A", "1");
    Add("B", "A");
    Add("Down", "B + 1");
    // With A = B and B = A, the list holds both cycle members plus Down, which depends on them.
    // The cycle members are marked invalid by the change itself, before any evaluation.
    ListHeader* list = doc.Parameters().SetParameterExpression("A", "B");
    EXPECT_EQ((Names_t{"A", "B", "Down"}), Names(list));  // each once
    EXPECT_FALSE(Find("A")->valueValid);
    EXPECT_FALSE(Find("B")->valueValid);

    ListHeader* again = doc.Parameters().SetParameterExpression("A", "B");
    // Re-evaluating this three-entry list returns 3.
    EXPECT_EQ(3, doc.Parameters().ReevaluateParameters(again));
    DListDestroy(again, kDestroyForward, nullptr);
    double a = 0, b = 0;
    EXPECT_EQ(kEvalError, EvaluateParameter(doc.m_parameters, Find("A")));
    EXPECT_EQ("Circular reference between parameters", EvalErrorText);
    // Down fails too, because the value it names belongs to a cycle.
    EXPECT_EQ(kEvalError, EvaluateExpression(doc.m_parameters, "Down", &a, &b));

    // Breaking the cycle makes everything valid again.
    Evaluate(doc.Parameters().SetParameterExpression("B", "7"));
    EXPECT_DOUBLE_EQ(7, Value("A"));
    EXPECT_DOUBLE_EQ(8, Value("Down"));
    EXPECT_TRUE(Find("A")->valueValid);
}

TEST_F(Parameters, CycleCheckFollowsEveryChangeOfTheList) {
    // The check is kept between calls; every way the list can change must show in the next one,
    // a text rewritten in its own buffer included.
    Add("A", "1");
    Add("B", "A");
    Add("C", "B");
    // Each change is applied in turn and then checked against a fresh whole-list answer. The
    // strcpy changes keep the same buffer, so a check kept between calls can't notice them through
    // a changed pointer.
    const std::function<void()> changes[] = {
        [&] { std::strcpy(Find("A")->expression, "C"); },         // same buffer, now a cycle
        [&] { std::strcpy(Find("A")->expression, "1"); },         // and back
        [&] { std::strcpy(Find("C")->name, "D"); },               // renamed: B no longer names it
        [&] { Add("A2", "A2"); },                                 // a new self-reference
        [&] { DListDestroy(doc.Parameters().DeleteParameter("A2"), kDestroyForward, nullptr); },
        [&] { SetHeapText(&Find("B")->expression, "D + A"); },   // A -> ... -> D: no cycle
        [&] { SetHeapText(&Find("A")->expression, "B"); },       // A <-> B
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        // The reference answer, computed from scratch over the whole list after each change.
        const std::set<const Parameter*> cyclic = FindCyclicParameters(doc.m_parameters);
        for (Parameter* p : DItems<Parameter>(doc.m_parameters))
            EXPECT_EQ(IsParameterInCycle(doc.m_parameters, p), cyclic.count(p) == 1) << "change " << i << " " << p->name;
    }
    // The last change leaves A and B naming each other.
    EXPECT_TRUE(IsParameterInCycle(doc.m_parameters, Find("A")));
}

// The check walks what a parameter reaches; past a few dozen it asks the whole list instead.
// Either way it agrees with the whole list's answer, near the start of a long chain and far down.
TEST_F(Parameters, CycleCheckAgreesOnLongChains) {
    constexpr int kLength = 150;
    // C0 = 1, and each Ci = C(i-1) + 1, so C0 starts a 150-long chain.
    for (int i = 0; i < kLength; ++i)
        Add(("C" + std::to_string(i)).c_str(), i == 0 ? "1" : ("C" + std::to_string(i - 1) + " + 1").c_str());
    for (const char* first : {"1", "C149", "C40"}) {  // none, around the whole chain, a short loop
        SetHeapText(&Find("C0")->expression, first);
        const std::set<const Parameter*> cyclic = FindCyclicParameters(doc.m_parameters);
        for (Parameter* p : DItems<Parameter>(doc.m_parameters))
            EXPECT_EQ(IsParameterInCycle(doc.m_parameters, p), cyclic.count(p) == 1) << first << " " << p->name;
    }
    // After "C40", the loop runs C0 through C40. C41 depends on C40 but lies outside the loop.
    EXPECT_TRUE(IsParameterInCycle(doc.m_parameters, Find("C3")));
    EXPECT_FALSE(IsParameterInCycle(doc.m_parameters, Find("C41")));
}

TEST_F(Parameters, CycleMembersAreToldApartFromWhatDependsOnThem) {
    Add("A", "1");
    Add("B", "A");
    Add("C", "B");
    Add("Down", "A + 1");
    Add("Up", "2");
    Add("Self", "Self * 2");
    // A = C + Up closes the loop A → C → B → A. Up is only read, and Self names itself.
    Evaluate(doc.Parameters().SetParameterExpression("A", "C + Up"));
    const std::set<const Parameter*> cyclic = FindCyclicParameters(doc.m_parameters);
    // Down depends on A but is not a member, so it is left out.
    EXPECT_EQ((std::set<const Parameter*>{Find("A"), Find("B"), Find("C"), Find("Self")}), cyclic);
    EXPECT_FALSE(Find("Down")->valueValid);  // fails by naming A
    EXPECT_TRUE(Find("Up")->valueValid);
}

TEST_F(Parameters, SelfReferenceIsNotItsOwnDependantAndNeverDrifts) {
    Add("A", "1");
    // A parameter naming itself appears once, as the changed parameter, and not a second time as
    // its own dependant.
    ListHeader* list = doc.Parameters().SetParameterExpression("A", "A + 1");
    EXPECT_EQ((Names_t{"A"}), Names(list));
    // Each evaluation fails instead of adding 1 to the stored value, so the minimum stays at the 1
    // of the first expression.
    for (int i = 0; i < 3; ++i) Evaluate(doc.Parameters().SetParameterExpression("A", "A + 1"));
    EXPECT_FALSE(Find("A")->valueValid);
    EXPECT_DOUBLE_EQ(1, Value("A"));
}

TEST_F(Parameters, FunctionArgumentsAreNotReferences) {
    Add("f(x)", "x + 1");
    // The x inside f's body is f's own argument, not the parameter x. So x = 2 * f(1) = 2 * 2 = 4
    // with no cycle.
    Add("x", "2 * f(1)");
    EXPECT_TRUE(Find("x")->valueValid);
    EXPECT_DOUBLE_EQ(4, Value("x"));
    EXPECT_FALSE(IsParameterInCycle(doc.m_parameters, Find("x")));
}

TEST_F(Parameters, DeleteReturnsTheDependantsWhichThenFail) {
    Add("A", "1");
    Add("B", "A + 1");
    Add("C", "B * 2");
    // The deleted parameter itself is not in the list, only B and its dependant C. The name lookup
    // ignores case.
    EXPECT_EQ((Names_t{"B", "C"}), Names(doc.Parameters().DeleteParameter("a")));
    EXPECT_EQ(nullptr, Find("A"));
    Parameter* b = Find("B");
    EXPECT_EQ(kEvalError, EvaluateParameter(doc.m_parameters, b));
    // B now names a parameter that no longer exists.
    EXPECT_EQ("Unknow parameter value in expression", EvalErrorText);
    // Deleting a name that isn't there returns an empty list.
    EXPECT_TRUE(Names(doc.Parameters().DeleteParameter("nosuch")).empty());
}

TEST_F(Parameters, RenameCollectsUsersOfTheOldAndTheNewName) {
    Add("Tpd", "2");
    Add("Old", "Tpd + 1");
    Add("New", "Tmax * 2");  // unresolved until the rename
    Relationship* r = AddDelay("Tpd");
    // The list holds the renamed parameter under its new name, Old because it named the old name,
    // and New because it named the new one. Neither the relationship nor the expressions are
    // rewritten.
    EXPECT_EQ((Names_t{"Tmax", "Old", "New"}), Names(doc.Parameters().RenameParameter("tpd", "Tmax")));
    EXPECT_STREQ("Tpd", r->valueExpr);
    EXPECT_STREQ("Tpd + 1", Find("Old")->expression);  // expressions are not rewritten
    // With Tmax = 2, New = 2 * 2 = 4. Old still names "Tpd", which is now gone.
    Evaluate(doc.Parameters().SetParameterExpression("Tmax", "2"));
    EXPECT_DOUBLE_EQ(4, Value("New"));

    // The spreadsheet moves the relationships over itself.
    SetRelationshipsParameter(doc.Parameters().FindRelationshipsUsingParameter("TPD"), "Tmax");
    EXPECT_STREQ("Tmax", r->valueExpr);
    EXPECT_EQ(nullptr, doc.Parameters().FindRelationshipsUsingParameter("Tpd"));
    EXPECT_TRUE(doc.Parameters().IsParameterUsedByRelationship("tmax"));
    EXPECT_FALSE(doc.Parameters().IsParameterUsedByRelationship("Tpd"));
}

TEST_F(Parameters, ExpressionChange) {
    Add("A", "1");
    // An empty expression is stored as null. The list still holds A itself.
    ListHeader* list = doc.Parameters().SetParameterExpression("A", "");
    EXPECT_EQ(nullptr, Find("A")->expression);
    EXPECT_EQ(1, ListCount(list));
    DListDestroy(list, kDestroyForward, nullptr);
    EXPECT_TRUE(Names(doc.Parameters().SetParameterExpression("Missing", "1")).empty());
}

TEST_F(Parameters, CopiesKeepValuesAndResetRuntimeFields) {
    // The text "1, 2" makes a couple with maximum 2.
    Parameter* p = Add("R", "1, 2");
    p->description = CopyHeapText("desc");
    p->violated = 1;
    p->recomputeMark = 1;
    p->tempArgValue = 1;
    // The copy is deep: a new record with its own name buffer. Stored values and violated are
    // kept, while recomputeMark and tempArgValue go back to 0.
    ListHeader* copy = CopyParameterList(doc.m_parameters);
    ASSERT_EQ(1, ListCount(copy));
    Parameter* c = static_cast<Parameter*>(DFirst(copy)->item);
    EXPECT_NE(p, c);
    EXPECT_NE(p->name, c->name);
    EXPECT_STREQ("R", c->name);
    EXPECT_STREQ("desc", c->description);
    EXPECT_EQ(nullptr, c->unit);
    EXPECT_EQ(1, c->isCouple);
    EXPECT_EQ(1, c->violated);
    EXPECT_DOUBLE_EQ(2, c->maximum);
    EXPECT_EQ(0, c->recomputeMark);
    EXPECT_EQ(0, c->tempArgValue);
    // FreeParameterList also sets the caller's pointer to null. Copying a null list gives null.
    FreeParameterList(&copy);
    EXPECT_EQ(nullptr, copy);
    EXPECT_EQ(nullptr, CopyParameterList(nullptr));
    p->tempArgValue = 0;
}

TEST_F(Parameters, UniqueNames) {
    Add("Tpd", "1");
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Tpd", "Tpd_1"},
        {"Tpd_3", "Tpd_1"},
        {"tpd", "tpd_1"},
        {"Free", "Free_1"},
        {"g(a, b)", "g_1(a, b)"},
        {"50%", "50%_1"},  // a "%" in a name is no format
    };
    for (const auto& c : cases) {
        // Each candidate is never put in the list, so each one is freed after the check.
        Parameter* p = NewParameter();
        p->name = CopyHeapText(c.name);
        doc.Parameters().MakeUniqueParameterName(p);
        EXPECT_STREQ(c.expected, p->name) << c.name;
        FreeParameter(p);
    }
    // Fills Tpd_1 to Tpd_999 in upper case, which take every suffix in any case.
    for (int n = 1; n <= 999; ++n) {
        Parameter* taken = NewParameter();
        taken->name = CopyHeapText(("TPD_" + std::to_string(n)).c_str());
        DListAppend(doc.m_parameters, taken);
    }
    Parameter* p = NewParameter();
    p->name = CopyHeapText("Tpd");
    doc.Parameters().MakeUniqueParameterName(p);
    // With every number from 1 to 999 taken, the name is left as it was.
    EXPECT_STREQ("Tpd", p->name);
    FreeParameter(p);
}

TEST_F(Parameters, SortingIsByNameAnyCaseAndStable) {
    Parameter* b = Add("b", "1");
    Parameter* upper = Add("A", "1");
    Parameter* lower = Add("a", "1");
    // "A" and "a" compare equal when case is ignored. The lowest is the one found first, here the
    // earlier-added "A".
    EXPECT_EQ(upper, FindLowestParameterName(doc.m_parameters)->item);
    doc.Parameters().SortParameters(&doc.m_parameters);
    std::vector<Parameter*> order;
    for (Parameter* p : DItems<Parameter>(doc.m_parameters)) order.push_back(p);
    // The sort keeps "A" before "a", in the order they were added, and both come before "b".
    EXPECT_EQ((std::vector<Parameter*>{upper, lower, b}), order);
    EXPECT_EQ(nullptr, FindLowestParameterName(nullptr));
}

TEST_F(Parameters, RelationshipValue) {
    Add("Tpd", "3");
    Add("Range", "[1, 2]");
    Add("f(x, y)", "x * y");
    Parameter* broken = Add("Broken", "1");
    // Broken is marked invalid by hand, with a stored minimum of 4, to see what an invalid
    // parameter gives back.
    broken->valueValid = 0;
    broken->minimum = 4;
    const struct {
        const char* text;
        int status;
        double minimum;
        double maximum;
    } cases[] = {
        {"tpd", kEvalSingle, 3, 0},
        {"Range", kEvalCouple, 1, 2},
        {"Broken", kEvalError, 4, 0},  // the stored values come back even so
        {"Tpd + 1", kEvalSingle, 4, 0},
        {"f(2, 3)", kEvalSingle, 6, 0},  // a call is evaluated, not read from the function's record
        {"", kEvalSingle, 0, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start at -1, so each case shows that a single value sets maximum to 0. An
        // empty text gives 0 for both.
        double minimum = -1, maximum = -1;
        EXPECT_EQ(c.status, doc.Parameters().EvaluateParameterValue(c.text, &minimum, &maximum)) << c.text;
        EXPECT_DOUBLE_EQ(c.minimum, minimum) << c.text;
        EXPECT_DOUBLE_EQ(c.maximum, maximum) << c.text;
    }
}

TEST_F(Parameters, UncertaintyFromADelay) {
    // Only a delay whose value is a range with two different ends makes the edge uncertain. A
    // single value, an equal range [1.0, 1.0], another edge and a relationship that is not a delay
    // all give false.
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    Add("Wide", "[1, 2]");
    Add("Same", "[1.0, 1.0]");
    Add("Single", "2");
    Waveform* w = NewWaveform();
    // The row name is in lower case, while the relationship's row is "Sig1", and the match still
    // holds. The waveform is never added to the document, so it is freed at the end.
    CopyName(w->name, "sig1");
    const std::int32_t edge = 4;
    const std::int32_t other = 6;
    Relationship* r = AddDelay("Single");
    EXPECT_FALSE(doc.Parameters().IsEdgeUncertaintyFromDelay(w, &edge));
    SetHeapText(&r->valueExpr, "Same");
    EXPECT_FALSE(doc.Parameters().IsEdgeUncertaintyFromDelay(w, &edge));
    SetHeapText(&r->valueExpr, "Wide");
    EXPECT_TRUE(doc.Parameters().IsEdgeUncertaintyFromDelay(w, &edge));
    EXPECT_FALSE(doc.Parameters().IsEdgeUncertaintyFromDelay(w, &other));
    r->relKind = kRelConstraint;
    EXPECT_FALSE(doc.Parameters().IsEdgeUncertaintyFromDelay(w, &edge));
    FreeWaveformItem(w);
}

TEST(NumberTemplates, SplitAndFormat) {
    const struct {
        const char* text;
        bool split;
        const char* rest;
        int number;
    } cases[] = {
        {"Tpd_12", true, "Tpd_", 12},
        {"D7", true, "D", 7},
        {"D7x", true, "D%dx", 7},
        {"a1b22", true, "a1b", 22},
        {"Tpd", false, "Tpd", 0},
        {"", false, "", 0},
        {"X99999999999999", true, "X", 2147483647},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        int number = -1;
        EXPECT_EQ(c.split, SplitTrailingNumber(text, &number)) << c.text;
        EXPECT_EQ(c.rest, text) << c.text;
        EXPECT_EQ(c.number, number) << c.text;
    }
    std::string t = "D";
    EnsureNumberPlaceholder(t);
    EXPECT_EQ("D%d", t);
    // "50%" comes back unchanged instead of gaining "%d".
    t = "50%";
    EnsureNumberPlaceholder(t);
    EXPECT_EQ("50%", t);
    EXPECT_EQ("D8", FormatNumberTemplate("D%d", 8));
    EXPECT_EQ("D8x", FormatNumberTemplate("D%dx", 8));
    // Only "%d" is filled in. Here there is none, so the number is appended and the other %
    // sequences are copied as they stand.
    EXPECT_EQ("A%s%n3", FormatNumberTemplate("A%s%n", 3));
}

}  // namespace

namespace {

// A delay whose value is a parameter, from Sig1's rising edge at 10 ns to Sig2's at 15 ns.
class ParameterDelays : public ::testing::Test {
protected:
    // Times are stored as ns times 1e6. Tpd = 5 makes the delay from Sig1's edge 1 at 10 ns end at
    // Sig2's edge 1 at 10 + 5 = 15 ns, so the diagram starts out consistent.
    ParameterDelays() {
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_parameters = ListCreate();
        doc.m_relationships = ListCreate();
        sig1 = AddRow("Sig1", 10);
        sig2 = AddRow("Sig2", 15);
        tpd = NewParameter();
        tpd->name = CopyHeapText("Tpd");
        DListAppend(doc.m_parameters, tpd);
        ListHeader* list = doc.Parameters().SetParameterExpression("Tpd", "5");
        doc.Parameters().ReevaluateParameters(list);
        DListDestroy(list, kDestroyForward, nullptr);
        delay = AddRelationship(kRelDelay);
    }
    Waveform* AddRow(const char* name, double first) {
        Waveform* w = NewWaveform();
        CopyName(w->name, name);
        w->initialState = kStateLow;
        w->edges = ListCreate();
        // Each row falls at first, rises at 20 ns and falls again at 20 ns. Edges are renumbered
        // once all three are in.
        AddEdge(nullptr, kLabelDefault, w->edges, kStateLow, first * 1e6);
        AddEdge(nullptr, kLabelDefault, w->edges, kStateHigh, 20 * 1e6);
        AddEdge(nullptr, kLabelDefault, w->edges, kStateLow, 20 * 1e6);
        RenumberEdges(w);
        ListAppend(doc.m_waveforms, w);
        return w;
    }
    Relationship* AddRelationship(int kind) {
        Relationship* r = NewRelationship();
        r->relKind = kind;
        CopyName(r->name, kind == kRelDelay ? "Delay1" : "Other1");
        CopyName(r->startRow, "Sig1");
        r->startEdge = 1;
        CopyName(r->endRow, "Sig2");
        r->endEdge = 1;
        r->valueExpr = CopyHeapText("Tpd");
        ListAppend(doc.m_relationships, r);
        return r;
    }

    CTimingDoc doc;
    Waveform* sig1 = nullptr;
    Waveform* sig2 = nullptr;
    Parameter* tpd = nullptr;
    Relationship* delay = nullptr;
};

TEST_F(ParameterDelays, ChangedValueMovesTheDelaysEnd) {
    // A measure relationship also names Tpd, but only delays are counted and moved, so both calls
    // report 1.
    AddRelationship(kRelMeasure);
    // The value is set directly, with no expression change. The delay's end should then move to 10
    // + 8 = 18 ns.
    tpd->minimum = 8;
    EXPECT_EQ(1, doc.Parameters().CheckRelationshipsOfParameter("tpd"));
    KeptEdgeTimes kept(true);
    EXPECT_EQ(1, WriteEdgesByHand([&] { return doc.Parameters().ApplyParameterDelays("Tpd", &kept); }));
    EXPECT_DOUBLE_EQ(18e6, GetEdgeTime(sig2, 1));
    EXPECT_FALSE(kept.Empty());  // the records as they were, for undo
    // A name that no delay uses moves nothing, and its check still succeeds.
    EXPECT_EQ(0, WriteEdgesByHand([&] { return doc.Parameters().ApplyParameterDelays("Unused", &kept); }));
    EXPECT_EQ(1, doc.Parameters().CheckRelationshipsOfParameter("Unused"));
}

TEST_F(ParameterDelays, ADelayThatCannotMoveFailsTheCheck) {
    sig2->locked = 1;
    tpd->minimum = 8;
    // Cleared first, so a non-empty text afterwards comes from this check.
    EvalErrorText.clear();
    // Sig2 is locked, so its edge can't go to 18 ns and the check returns 0.
    EXPECT_EQ(0, doc.Parameters().CheckRelationshipsOfParameter("Tpd"));
    EXPECT_FALSE(EvalErrorText.empty());
    EXPECT_DOUBLE_EQ(15e6, GetEdgeTime(sig2, 1));  // checking moves nothing
}

}  // namespace

namespace {

// The first parameter of the list with the name, any case, argument lists ignored: what a lookup
// by name must answer however the list was changed since the last one.
DListNode* FirstNamed(const char* name, const ListHeader* list) {
    // A plain linear scan, used as the reference answer for the indexed lookup.
    for (DListNode* n = DFirst(list); n; n = n->next)
        if (CompareParameterNames(static_cast<Parameter*>(n->item)->name, name) == 0) return n;
    return nullptr;
}

TEST_F(Parameters, LookupsInALongListFollowEveryChangeOfIt) {
    // P0 through P39, each with its own number as its value, plus a function f.
    for (int i = 0; i < 40; ++i) Add(("P" + std::to_string(i)).c_str(), std::to_string(i).c_str());
    Add("f(x)", "x * 2");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"rename", [&] { Evaluate(doc.Parameters().RenameParameter("P5", "Q5")); }},
        {"add the old name again", [&] { Add("P5", "55"); }},
        {"rename in place, in another case", [&] { Evaluate(doc.Parameters().RenameParameter("Q5", "p6")); }},
        {"delete", [&] { Evaluate(doc.Parameters().DeleteParameter("P6")); }},
        {"sort", [&] { doc.Parameters().SortParameters(&doc.m_parameters); }},
        {"a unique name", [&] { doc.Parameters().MakeUniqueParameterName(static_cast<Parameter*>(DLast(doc.m_parameters)->item)); }},
        {"the list replaced by a copy", [&] {
             ListHeader* copy = CopyParameterList(doc.m_parameters);
             FreeParameterList(&doc.m_parameters);
             doc.m_parameters = copy;
         }},
    };
    const char* names[] = {"P0", "p5", "P5", "Q5", "p6", "P6", "P39", "f", "F(3)", "P39_1", "missing", ""};
    for (const auto& [what, change] : changes) {
        // Every name is looked up before each change, so the lookup's index already exists and the
        // change must make it out of date.
        for (const char* name : names) FindParameterByName(name, doc.m_parameters);  // the index is built
        change();
        for (const char* name : names)
            EXPECT_EQ(FindParameterByName(name, doc.m_parameters), FirstNamed(name, doc.m_parameters)) << what << ": " << name;
    }
    double minimum = 0, maximum = 0;
    // P5 was added again as 55, and f(P39) = 39 * 2 = 78, so the sum is 133.
    EXPECT_EQ(EvaluateExpression(doc.m_parameters, "P5 + f(P39)", &minimum, &maximum, -1), kEvalSingle);
    EXPECT_DOUBLE_EQ(minimum, 55 + 78);
}

}  // namespace
