// Label texts of edges and states, relationships, sample events and flag events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/label_texts.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"

namespace {

constexpr double kNs = 1e6;

class Labels : public ::testing::Test {
protected:
    Labels() {
        doc.m_numberFormat = NumberFormat{3};
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    }

    // A row with records of the given states and durations (ns), in the document's list.
    Waveform* AddRow(const char* name, int kind, std::vector<std::pair<int, double>> records) {
        Waveform* w = NewWaveform();
        w->kind = kind;
        CopyName(w->name, name);
        w->initialState = kStateLow;
        w->labelType = kLabelBlank;
        w->edges = ListCreate();
        for (const auto& [state, duration] : records) AddEdge(nullptr, kLabelDefault, w->edges, state, duration * kNs);
        RenumberEdges(w);
        ListAppend(doc.m_waveforms, w);
        return w;
    }
    Relationship* AddRelationship(int relKind, const char* from, int fromEdge, const char* to, int toEdge) {
        if (!doc.m_relationships) doc.m_relationships = ListCreate();
        Relationship* r = NewRelationship();
        r->relKind = relKind;
        CopyName(r->name, "Rel1");
        CopyName(r->startRow, from);
        r->startEdge = fromEdge;
        CopyName(r->endRow, to);
        r->endEdge = toEdge;
        ListAppend(doc.m_relationships, r);
        return r;
    }
    Parameter* AddParameter(const char* name, const char* expression) {
        if (!doc.m_parameters) doc.m_parameters = ListCreate();
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        p->expression = CopyHeapText(expression);
        DListAppend(doc.m_parameters, p);
        EvaluateParameter(doc.m_parameters, p);
        return p;
    }
    // Shown labels of every record of a row after rebuilding each.
    std::vector<std::string> ShownLabels(Waveform* w) {
        std::vector<std::string> labels;
        for (Edge* e : SItems<Edge>(w->edges)) {
            doc.Labels().RebuildEdgeLabel(w, e);
            labels.push_back(e->ShownLabel() ? e->ShownLabel() : "");
        }
        return labels;
    }

    // The labels of a row's records as the view's walk works them out, record after record.
    std::vector<std::string> DrawnLabels(const Waveform* w) {
        std::vector<std::string> labels;
        std::string value, out;
        int count = 0, sequence = 0;
        double time = 0.0;
        for (const Edge* e : SItems<const Edge>(w->edges)) {
            doc.Labels().RecordLabelText(w, e, value, out, count, sequence++, time, 0.0);
            time += e->duration;
            labels.push_back(out);
        }
        return labels;
    }

    CTimingDoc doc;
};

using Strings = std::vector<std::string>;

// Runs FormatLabelText over a sequence of label types as the walk along a waveform does.
Strings Walk(CTimingDoc& doc, const Waveform* w, std::vector<int> types, std::string value, int count = 0) {
    Strings out;
    int sequence = 0;
    for (int type : types) {
        std::string text = "unchanged";
        doc.Labels().FormatLabelText(w, type, value, text, count, sequence++, 12.5 * kNs, 1.5 * kNs);
        out.push_back(text);
    }
    return out;
}

TEST_F(Labels, IncrementCountsFromTheNumberInItsText) {
    Waveform* w = AddRow("Sig1", kKindSignal, {});
    std::string value = "D7";
    std::string text;
    int count = 0;
    EXPECT_EQ(kLabelIncrement, doc.Labels().FormatLabelText(w, kLabelIncrement, value, text, count, 0, 0, 0));
    EXPECT_EQ("D7", text);
    EXPECT_EQ("D7", value) << "the text goes on, not its template";
    EXPECT_EQ(8, count);
    EXPECT_EQ((Strings{"D8", "D9"}), Walk(doc, w, {kLabelIncrement, kLabelIncrement}, value, count));

    EXPECT_EQ((Strings{"1", "2", "3"}), Walk(doc, w, {kLabelIncrement, kLabelIncrement, kLabelIncrement}, ""));
    // Skip keeps the count; a Blank given explicitly restarts it at 1.
    EXPECT_EQ((Strings{"1", "", "2", "", "1"}),
              Walk(doc, w, {kLabelIncrement, kLabelSkip, kLabelIncrement, kLabelBlank, kLabelIncrement}, ""));
    // A Blank that comes from the waveform's default does not restart it.
    EXPECT_EQ((Strings{"1", "", "2"}), Walk(doc, w, {kLabelIncrement, kLabelDefault, kLabelIncrement}, ""));
    // Other labels hand their own number on.
    EXPECT_EQ((Strings{"A5", "A6"}), Walk(doc, w, {kLabelText, kLabelIncrement}, "A5"));
    EXPECT_EQ((Strings{"12.5", "12.6"}), Walk(doc, w, {kLabelTime, kLabelIncrement}, ""));
}

TEST_F(Labels, UserTextIsNeverAFormat) {
    Waveform* w = AddRow("Sig1", kKindSignal, {});
    EXPECT_EQ((Strings{"A%s%n", "A%s%n1"}), Walk(doc, w, {kLabelIncrement, kLabelIncrement}, "A%s%n"));
    EXPECT_EQ((Strings{"%d%x3", "4%x"}), Walk(doc, w, {kLabelIncrement, kLabelIncrement}, "%d%x3"));
}

TEST_F(Labels, TimeSequenceTextUncertaintyAndDefault) {
    Waveform* w = AddRow("Sig1", kKindSignal, {});
    w->labelType = kLabelSequential;
    // Times as they are, not rounded to whole units.
    EXPECT_EQ((Strings{"txt", "12.5", "2", "1.5", "4", "unchanged"}),
              Walk(doc, w, {kLabelText, kLabelTime, kLabelSequential, kLabelUncertainty, kLabelDefault, kLabelMeasure},
                   "txt"));
    CustomRuler* ruler = NewCustomRuler();
    ruler->labelType = kLabelTime;
    EXPECT_EQ((Strings{"12.5"}), Walk(doc, reinterpret_cast<Waveform*>(ruler), {kLabelDefault}, ""));
    FreeCustomRuler(ruler);
}

TEST_F(Labels, BusValuesInTheBusRadix) {
    Waveform* bus = AddRow("Bus1", kKindBus, {});
    bus->bitCount = 4;
    bus->radix = 1;  // hexadecimal
    const struct {
        const char* value;
        const char* text;
        int count;
    } cases[] = {
        {"10", "X#A", 11},
        {"B#1111", "X#F", 16},
        {"31", "!ERR", 32},  // five bits on a four-bit bus
        {"1 +", "!ERR", 1},
    };
    for (const auto& c : cases) {
        std::string value = c.value, text;
        int count = 0;
        doc.Labels().FormatLabelText(bus, kLabelValue, value, text, count, 0, 0, 0);
        EXPECT_EQ(c.text, text) << c.value;
        EXPECT_EQ(c.count, count) << c.value;
        EXPECT_EQ("", value);
    }
    Waveform* signal = AddRow("Sig1", kKindSignal, {});
    std::string value = "10", text = "x";
    int count = 5;
    doc.Labels().FormatLabelText(signal, kLabelValue, value, text, count, 0, 0, 0);
    EXPECT_EQ("", text);
    EXPECT_EQ(1, count);
}

TEST_F(Labels, ShownEdgeLabels) {
    Waveform* clock = AddRow("Clk1", kKindClock, {{kStateLow, 10}, {kStateHigh, 10}, {kStateLow, 10}});
    clock->clockOffset = 5 * kNs;
    clock->labelType = kLabelTime;
    EXPECT_EQ((Strings{"0", "10", "20"}), ShownLabels(clock));  // from 0.0, not from the offset

    clock->labelType = kLabelIncrement;
    EXPECT_EQ((Strings{"1", "2", "3"}), ShownLabels(clock));

    Edge* second = static_cast<Edge*>(SFirst(clock->edges)->next->item);
    doc.Labels().SetEdgeValueExpression(clock, second, "Q7");
    EXPECT_EQ(kLabelValue, second->labelType);
    EXPECT_STREQ("Q7", second->ShownLabel());
    EXPECT_EQ((Strings{"1", "Q7", "1"}), ShownLabels(clock));  // a value label on a clock restarts the count
    doc.Labels().SetEdgeValueExpression(clock, second, nullptr);
    EXPECT_EQ(kLabelDefault, second->labelType);
    EXPECT_EQ(nullptr, second->ValueExpr());
    EXPECT_STREQ("2", second->ShownLabel());

    // A record with its own text hands its number on to the records after it.
    second->labelType = kLabelText;
    SetEdgeExpressionText(second, "A5");
    EXPECT_EQ((Strings{"1", "A5", "A6"}), ShownLabels(clock));
}

// A state shows only the text or value it was given: on a bus labelled Text or Value, the
// states left on the row's default, high impedance and invalid ones among them, show none.
TEST_F(Labels, StatesShowOnlyTheTextTheyWereGiven) {
    Waveform* bus = AddRow(
        "DQ", kKindBus, {{kStateValid, 10}, {kStateValid, 10}, {kStateHighZ, 10}, {kStateInvalid, 10}, {kStateValid, 10}});
    bus->bitCount = 8;
    bus->radix = 1;  // hexadecimal
    Edge* first = static_cast<Edge*>(SFirst(bus->edges)->item);
    bus->labelType = kLabelText;
    first->labelType = kLabelText;
    for (const char* text : {"03h", "Next address", "50%"}) {
        SetEdgeExpressionText(first, text);
        EXPECT_EQ((Strings{text, "", "", "", ""}), ShownLabels(bus)) << text;
    }
    // A text given to a high-impedance state, under the row's default, is shown there.
    Edge* floating = FindEdgeByIndex(bus, 4);
    SetEdgeExpressionText(floating, "released");
    EXPECT_EQ((Strings{"50%", "", "released", "", ""}), ShownLabels(bus));
    SetEdgeExpressionText(floating, nullptr);

    // As the view's walk draws them: a value in the bus's radix on the state given it only.
    bus->labelType = kLabelValue;
    doc.Labels().SetEdgeValueExpression(bus, first, "3");
    EXPECT_EQ((Strings{"3", "", "", "", ""}), ShownLabels(bus));
    EXPECT_EQ((Strings{"X#03", "", "", "", ""}), DrawnLabels(bus));

    // A state given nothing neither restarts nor takes over the count: an Increment after it
    // counts on from the last text given.
    bus->labelType = kLabelText;
    first->labelType = kLabelText;
    SetEdgeExpressionText(first, "A5");
    FindEdgeByIndex(bus, 8)->labelType = kLabelIncrement;
    EXPECT_EQ((Strings{"A5", "", "", "", "A6"}), DrawnLabels(bus));
}

// A run of Increment states starts from the text typed for its first state, after a
// high-impedance state with no label; a text typed for a later state of the run changes nothing.
TEST_F(Labels, IncrementRunStartsFromTheTextOfItsFirstState) {
    Waveform* bus = AddRow("DQ", kKindBus,
                           {{kStateHighZ, 10}, {kStateValid, 10}, {kStateValid, 10}, {kStateHighZ, 10}, {kStateValid, 10}});
    bus->bitCount = 8;
    bus->labelType = kLabelValue;
    std::vector<Edge*> states;
    for (Edge* e : SItems<Edge>(bus->edges)) states.push_back(e);
    for (int i : {1, 2, 4}) states[i]->labelType = kLabelIncrement;
    SetEdgeExpressionText(states[1], "D0");
    EXPECT_EQ((Strings{"", "D0", "D1", "", "D2"}), DrawnLabels(bus));
    SetEdgeExpressionText(states[2], "Q7");
    EXPECT_EQ((Strings{"", "D0", "D1", "", "D2"}), DrawnLabels(bus));
    SetEdgeExpressionText(states[1], nullptr);
    EXPECT_EQ((Strings{"", "1", "2", "", "3"}), DrawnLabels(bus));
}

TEST_F(Labels, UncertaintyLabelsTakeTheTransitionsPair) {
    Waveform* w = AddRow("Sig1", kKindSignal, {{kStateLow, 10}, {kStateHigh, 10}, {kStateLow, 10}});
    w->labelType = kLabelUncertainty;
    w->risingMin = 1 * kNs;
    w->risingMax = 2 * kNs;
    w->fallingMin = 0.5 * kNs;
    w->fallingMax = 0.5 * kNs;
    EXPECT_EQ((Strings{"1", "3", "1"}), ShownLabels(w));
}

TEST_F(Labels, ExpressionValues) {
    AddParameter("Tpd", "[2, 5]");
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"Tpd", "2.000,5.000"}, {"1 / 8", "0.125"}, {"", "0.000"}, {"1 +", "!ERR"}, {"nosuch", "!ERR"}};
    for (const auto& c : cases) {
        std::string text = c.text;
        doc.Labels().FormatExpressionValue(text);
        EXPECT_EQ(c.shown, text) << c.text;
    }
}

// Each diagram writes its values with its own number format: one diagram's decimals never reach
// another's, and a new diagram takes the settings' "Number of Decimals".
TEST_F(Labels, EachDiagramKeepsItsOwnDecimals) {
    ScriptedAppServices app;
    app.Settings().NumberOfDecimals = 1;
    CTimingDoc other;
    EXPECT_EQ(NumberFormat{1}, other.m_numberFormat);
    other.m_numberFormat = NumberFormat{0};
    const struct {
        CTimingDoc* diagram;
        const char* shown;
    } cases[] = {{&doc, "2.500"}, {&other, "2.5"}, {&doc, "2.500"}};
    for (const auto& c : cases) {
        std::string text = "5 / 2";
        c.diagram->Labels().FormatExpressionValue(text);
        EXPECT_EQ(c.shown, text);
    }
}

TEST_F(Labels, RelationshipLabels) {
    Waveform* a = AddRow("Sig1", kKindSignal, {{kStateLow, 10}, {kStateHigh, 10}});
    AddRow("Sig2", kKindSignal, {{kStateLow, 7}, {kStateHigh, 10}});
    AddParameter("Tpd", "[2, 5]");
    Relationship* r = AddRelationship(kRelDelay, "Sig1", 1, "sig2", 1);
    CopyName(r->displayName, "Shown");

    r->labelType = kLabelValue;
    EXPECT_EQ("0.000", doc.Labels().GetRelationshipLabelText(r));
    r->valueExpr = CopyHeapText("Tpd");
    EXPECT_EQ("2.000,5.000", doc.Labels().GetRelationshipLabelText(r));
    r->labelType = kLabelBlank;
    EXPECT_EQ("", doc.Labels().GetRelationshipLabelText(r));
    r->labelType = kLabelName;
    EXPECT_EQ("Shown", doc.Labels().GetRelationshipLabelText(r));
    r->displayName[0] = '\0';
    EXPECT_EQ("Rel1", doc.Labels().GetRelationshipLabelText(r));

    r->labelType = kLabelMeasure;
    EXPECT_EQ("M[10.000,7.000]=-3.000", doc.Labels().GetRelationshipLabelText(r));
    r->relKind = kRelHold;
    EXPECT_EQ("M[10.000,7.000]=3.000", doc.Labels().GetRelationshipLabelText(r));

    // The start edge may come 1 ns early or 2 ns late.
    Edge* opened = static_cast<Edge*>(SFirst(a->edges)->next->item);
    opened->minUncertainty = 1 * kNs;
    opened->maxUncertainty = 2 * kNs;
    r->labelType = kLabelMargin;
    EXPECT_EQ("<-5.000,-2.000>", doc.Labels().GetRelationshipLabelText(r));
}

// With no decimals (a new user's setting) no label rounds a value into another number: a failing
// 0.4 ns hold's margin reads 0.4, an edge at 12.5 ns reads 12.5.
TEST_F(Labels, NoDecimalsNeverShowAValueAsAnotherNumber) {
    doc.m_numberFormat = NumberFormat{0};
    Waveform* clk = AddRow("CLK", kKindSignal, {{kStateLow, 10}, {kStateHigh, 10}});
    Waveform* data = AddRow("DATA", kKindSignal, {{kStateLow, 10.4}, {kStateHigh, 2.1}, {kStateLow, 10}});
    AddParameter("tH", "0.5,100");
    Relationship* hold = AddRelationship(kRelHold, "CLK", 1, "DATA", 1);
    hold->valueExpr = CopyHeapText("tH");
    const struct {
        int labelType;
        const char* text;
    } cases[] = {{kLabelValue, "0.5,100"}, {kLabelMeasure, "M[10,10.4]=-0.4"}, {kLabelMargin, "<0.4,0.4>"}};
    for (const auto& c : cases) {
        hold->labelType = c.labelType;
        EXPECT_EQ(c.text, doc.Labels().GetRelationshipLabelText(hold)) << c.labelType;
    }
    data->labelType = kLabelTime;
    EXPECT_EQ((Strings{"0", "10.4", "12.5"}), ShownLabels(data));
    data->labelType = kLabelUncertainty;
    data->risingMin = data->risingMax = 0.25 * kNs;
    EXPECT_EQ((Strings{"0", "0.5", "0"}), ShownLabels(data));
    (void)clk;
}

// A relationship's label gives the time it stands for in the unit shown, its value read in the
// diagram's unit; a coarser unit keeps the digits the value has (with no decimals of their own,
// 6 ns in us reads 0.006).
TEST_F(Labels, RelationshipLabelsGiveTimesInTheUnitShown) {
    doc.m_numberFormat = NumberFormat{0};
    AddRow("Sig1", kKindSignal, {{kStateLow, 10}, {kStateHigh, 10}});
    AddRow("Sig2", kKindSignal, {{kStateLow, 16}, {kStateHigh, 10}});
    AddParameter("lat", "6");
    Relationship* r = AddRelationship(kRelDelay, "Sig1", 1, "Sig2", 1);
    r->valueExpr = CopyHeapText("lat");
    r->comment = CopyHeapText("%value / %measure");
    struct Case {
        int unit;
        const char* value;
        const char* measure;
        const char* comment;
    } cases[] = {
        {kUnitNs, "6", "M[10,16]=6", "6 / M[10,16]=6"},
        {kUnitPs, "6000", "M[10000,16000]=6000", "6000 / M[10000,16000]=6000"},
        {kUnitUs, "0.006", "M[0.010,0.016]=0.006", "0.006 / M[0.010,0.016]=0.006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TimeUnitLabel(c.unit));
        doc.m_diagramSettings.shownUnit = c.unit;
        r->labelType = kLabelValue;
        EXPECT_EQ(doc.Labels().GetRelationshipLabelText(r), c.value);
        r->labelType = kLabelMeasure;
        EXPECT_EQ(doc.Labels().GetRelationshipLabelText(r), c.measure);
        r->labelType = kLabelComment;
        EXPECT_EQ(doc.Labels().GetRelationshipLabelText(r), c.comment);
        EXPECT_STREQ(r->valueExpr, "lat");
    }
}

TEST_F(Labels, CommentTemplates) {
    AddRow("Sig1", kKindSignal, {{kStateLow, 10}, {kStateHigh, 10}});
    AddRow("Sig2", kKindSignal, {{kStateLow, 15}, {kStateHigh, 10}});
    Parameter* tpd = AddParameter("Tpd", "[2, 5]");
    Relationship* r = AddRelationship(kRelDelay, "Sig1", 1, "Sig2", 1);
    CopyName(r->displayName, "D1");
    r->labelType = kLabelComment;
    r->valueExpr = CopyHeapText("tpd");
    const struct {
        const char* templ;
        const char* text;
    } cases[] = {
        {"%value / %VALUE.MAX", "2.000,5.000 / 5.000"},
        {"%value.min..%value.max", "2.000..5.000"},
        {"%variable.name=%value.expression", "Tpd=[2, 5]"},
        {"%name: %measure", "D1: M[10.000,15.000]=5.000"},
        {"%measure.min-%measure.max", "10.000-15.000"},
        {"%margin %margin.min %margin.max", "<5.000,5.000> 5.000 5.000"},
        {"no keys, 100% plain", "no keys, 100% plain"},
        {"%s %n %d %x", "%s %n %d %x"},  // never a format
        {"", ""},
    };
    for (const auto& c : cases) {
        SetHeapText(&r->comment, c.templ);
        EXPECT_EQ(c.text, doc.Labels().GetRelationshipLabelText(r)) << c.templ;
    }

    // A name holding a key is inserted once and the expansion ends.
    CopyName(r->displayName, "%name");
    SetHeapText(&r->comment, "[%name]");
    EXPECT_EQ("[%name]", doc.Labels().GetRelationshipLabelText(r));

    SetHeapText(&r->comment, "%value|%value.min|%variable.name|%value.expression");
    tpd->valueValid = 0;
    EXPECT_EQ("Err|Err|Tpd|[2, 5]", doc.Labels().GetRelationshipLabelText(r));
    SetHeapText(&r->valueExpr, "3 + 4");  // an expression names no parameter
    EXPECT_EQ("3 + 4|3 + 4||", doc.Labels().GetRelationshipLabelText(r));
    SetHeapText(&r->valueExpr, nullptr);
    EXPECT_EQ("|||", doc.Labels().GetRelationshipLabelText(r));
}

TEST_F(Labels, SampleAndFlagEvents) {
    SampleEvent* s = NewSampleEvent();
    FlagEvent* f = NewFlagEvent();
    CopyName(s->name, "SampleEvent1");
    CopyName(f->name, "Flag1");
    CopyName(f->displayName, "Wait");
    const struct {
        int type;
        const char* sample;
        const char* flag;
    } cases[] = {
        {kLabelComment, "", ""},  // no comment: no label text
        {kLabelText, "", ""},
        {kLabelBlank, "", ""},
        {kLabelName, "SampleEvent1", "Wait"},
        {kLabelTime, "SampleEvent1", "Wait"},
    };
    for (const auto& c : cases) {
        s->labelType = f->labelType = c.type;
        EXPECT_EQ(c.sample, doc.Labels().GetSampleEventLabelText(s)) << c.type;
        EXPECT_EQ(c.flag, doc.Labels().GetFlagLabelText(f)) << c.type;
    }
    s->comment = CopyHeapText("note %value");
    f->labelText = CopyHeapText("50%n");
    s->labelType = kLabelComment;
    f->labelType = kLabelText;
    EXPECT_EQ("note %value", doc.Labels().GetSampleEventLabelText(s));
    EXPECT_EQ("50%n", doc.Labels().GetFlagLabelText(f));
    FreeSampleEvent(s);
    FreeFlagEvent(f);
}

}  // namespace
