// Bus values in a radix, bit slices, and an expanded bus kept consistent with its bit rows.
#include "document/bus_rows.h"
#include "document/bus_values.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "hand_written_edges.h"
#include "timing_fixture.h"

namespace {

class Bus : public TimingTest {
protected:
    // DATA[7:0]: high impedance 0..10, valid 5 at 10..20, invalid "0000ZZ11" at 20..30.
    Waveform* AddBus() {
        Waveform* bus = AddRow("DATA[7:0]", kKindBus, kStateHighZ,
                               {{kStateHighZ, 10}, {kStateValid, 10}, {kStateInvalid, 10}});
        bus->condensed = 0;
        bus->bitCount = 8;
        bus->msb = 7;
        bus->lsb = 0;
        bus->radix = 0;
        SetEdgeExpressionText(FindEdgeByIndex(bus, 2), "5");
        SetEdgeHeapText(FindEdgeByIndex(bus, 4), &EdgeTexts::text, "B0000ZZ11");
        return bus;
    }
    // The bus made again from its bit rows after the test wrote them by hand, as an edit of a
    // bit row does.
    void RebuildFromBitRow(Waveform* bit) {
        WriteEdgesByHand([&] { doc.Buses().UpdateBusRows(bit); });
    }
    Waveform* Row(const char* name) {
        SListNode* n = FindWaveformByName(name, doc.m_waveforms);
        return n ? static_cast<Waveform*>(n->item) : nullptr;
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> out;
        for (Waveform* w : SItems<Waveform>(doc.m_waveforms)) out.push_back(w->name);
        return out;
    }
};

}  // namespace

TEST_F(Bus, ValuesInARadix) {
    struct Case { const char* text; int radix, width; const char* out; int status; };
    const Case cases[] = {
        {"10", kRadixHex, 8, "X#0A", kEvalSingle},
        {"-5", kRadixBin, 4, "-B#0101", kEvalSingle},
        {"2.5", kRadixDec, -1, "3", kEvalSingle},
        {"-2.5", kRadixDec, -1, "-3", kEvalSingle},
        {"4294967295", kRadixHex, 32, "X#FFFFFFFF", kEvalSingle},  // a full 32-bit value
        {"[1, 2]", kRadixDec, -1, "!ERR", kEvalCouple},
        {"nosuch +", kRadixHex, 8, "!ERR", kEvalError},
        {"'A' text", kRadixAscii, 8, "'A' text", 1},
    };
    for (const Case& k : cases) {
        std::string text = k.text;
        double v = 0;
        EXPECT_EQ(FormatValueInRadix(doc, text, &v, k.radix, k.width), k.status) << k.text;
        EXPECT_EQ(text, k.out) << k.text;
    }
}

TEST_F(Bus, BitSlices) {
    EXPECT_EQ(ExtractBits("B0110", 4, 1, 2), "11");
    EXPECT_EQ(ExtractBits("B#0110", 4, 0, 3), "#0110");  // the two-character prefix gives one more
    EXPECT_EQ(ExtractBits("B1", 4, 0, 3), "0001");
    EXPECT_EQ(ExtractBits("B1", 4, 2, 9), "00");  // a high bit beyond the width reads from the top

    auto slice = [&](std::int32_t state, const char* value, const char* text, int w, int lo, int hi) {
        Edge* e = NewEdge(value, kLabelDefault, state, 1);
        SetEdgeHeapText(e, &EdgeTexts::text, text);
        std::string out = GetEdgeBitSlice(doc, e, w, lo, hi);
        FreeEdge(e);
        return out;
    };
    EXPECT_EQ(slice(kStateValid, "5", nullptr, 4, 0, 3), "#0101");
    EXPECT_EQ(slice(kStateValid, "5", nullptr, 4, 1, 2), "010");  // bits 2..1, the bit above in front
    EXPECT_EQ(slice(kStateValid, "-3", nullptr, 4, 0, 3), "#1101");  // two's complement of the width
    EXPECT_EQ(slice(kStateValid, "16", nullptr, 4, 0, 3), "!ERR");   // one bit too wide
    EXPECT_EQ(slice(kStateValid, "-9", nullptr, 4, 0, 3), "!ERR");
    EXPECT_EQ(slice(kStateValid, "[1, 2]", nullptr, 4, 0, 3), "!ERR");
    EXPECT_EQ(slice(kStateLow, nullptr, nullptr, 4, 0, 2), "000");
    EXPECT_EQ(slice(kStateHighZ, nullptr, nullptr, 4, 0, 1), "ZZ");
    EXPECT_EQ(slice(kStateInvalid, nullptr, "B01X1", 4, 0, 3), "01X1");
    EXPECT_EQ(slice(kStateInvalid, nullptr, nullptr, 4, 0, 3), "XXXX");
    EXPECT_EQ(GetEdgeBitSlice(doc, nullptr, 4, 0, 2), "XXX");
}

TEST_F(Bus, ExpandingGivesEachBitRowTheStatesOfItsBit) {
    Waveform* bus = AddBus();
    doc.Buses().UpdateBusRows(bus);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"DATA_0", "DATA_1", "DATA_2", "DATA_3", "DATA_4", "DATA_5",
                                                    "DATA_6", "DATA_7", "DATA[7:0]"}));
    struct Case { const char* row; std::vector<std::int32_t> states; };
    const Case cases[] = {
        {"DATA_0", {kStateHighZ, kStateHigh, kStateHigh}},
        {"DATA_1", {kStateHighZ, kStateLow, kStateHigh}},
        {"DATA_2", {kStateHighZ, kStateHigh, kStateHighZ}},
        {"DATA_3", {kStateHighZ, kStateLow, kStateHighZ}},
        {"DATA_7", {kStateHighZ, kStateLow, kStateLow}},
    };
    for (const Case& k : cases) {
        Waveform* row = Row(k.row);
        ASSERT_NE(row, nullptr) << k.row;
        EXPECT_EQ(States(row), k.states) << k.row;
        EXPECT_EQ(Durations(row), Durations(bus)) << k.row;
        EXPECT_TRUE(row->bitRow);
        EXPECT_EQ(row->height, 700);
    }
    // Expanding again reuses the rows; a condensed bus loses them.
    WriteEdgesByHand([&] { doc.Buses().UpdateBusRows(bus); });
    EXPECT_EQ(ListCount(doc.m_waveforms), 9);
    bus->condensed = 1;
    doc.Buses().UpdateBusRows(bus);
    EXPECT_EQ(RowNames(), std::vector<std::string>{"DATA[7:0]"});
}

TEST_F(Bus, BitRowEditsRebuildTheBus) {
    Waveform* bus = AddBus();
    doc.Buses().UpdateBusRows(bus);
    // Every bit 0 in the first interval: high impedance becomes low. In the second, the valid 5
    // loses its two set bits and stays valid with the value 0. The third keeps its bits, and so
    // its text as it was written.
    for (int i = 0; i < 8; ++i) FindEdgeByIndex(Row(("DATA_" + std::to_string(i)).c_str()), 0)->state = kStateLow;
    FindEdgeByIndex(Row("DATA_0"), 2)->state = kStateLow;
    FindEdgeByIndex(Row("DATA_2"), 2)->state = kStateLow;
    RebuildFromBitRow(Row("DATA_3"));
    EXPECT_EQ(States(bus), (std::vector<std::int32_t>{kStateLow, kStateValid, kStateInvalid}));
    EXPECT_STREQ(FindEdgeByIndex(bus, 2)->ValueExpr(), "0");
    EXPECT_STREQ(FindEdgeByIndex(bus, 2)->Text(), "B#00000000");
    EXPECT_STREQ(FindEdgeByIndex(bus, 4)->Text(), "B0000ZZ11");
    // One bit set: valid with the value in the bus's radix.
    bus->radix = kRadixHex;
    FindEdgeByIndex(Row("DATA_4"), 2)->state = kStateHigh;
    RebuildFromBitRow(Row("DATA_4"));
    EXPECT_STREQ(FindEdgeByIndex(bus, 2)->ValueExpr(), "X#10");
}

// A valid state given no value has bits no one knows: its bit rows show Invalid there, and the
// bus built back from them after an edit elsewhere keeps it valid with no value (not 0, not
// Invalid).
TEST_F(Bus, AValidStateWithNoValueGivesInvalidBitsAndStaysValid) {
    Waveform* bus = AddBus();
    SetEdgeExpressionText(FindEdgeByIndex(bus, 2), nullptr);
    doc.Buses().UpdateBusRows(bus);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FindEdgeByIndex(Row(("DATA_" + std::to_string(i)).c_str()), 2)->state, kStateInvalid);
    }
    FindEdgeByIndex(Row("DATA_0"), 0)->state = kStateLow;
    RebuildFromBitRow(Row("DATA_0"));
    EXPECT_EQ(States(bus), (std::vector<std::int32_t>{kStateInvalid, kStateValid, kStateInvalid}));
    const Edge* valid = FindEdgeByIndex(bus, 2);
    EXPECT_TRUE(!valid->ValueExpr() || !valid->ValueExpr()[0]) << valid->ValueExpr();
}

TEST_F(Bus, EdgesCloserThan100FemtosecondsAreOneAndReferencesFollowTheirTimes) {
    Waveform* bus = AddBus();
    doc.Buses().UpdateBusRows(bus);
    Waveform* bit0 = Row("DATA_0");
    FindEdgeByIndex(bit0, 0)->duration += 50;
    FindEdgeByIndex(bit0, 2)->duration -= 50;
    RebuildFromBitRow(bit0);
    EXPECT_EQ(Durations(bus), (std::vector<double>{10, 10, 10}));

    Relationship* r = AddDelay("R", "DATA[7:0]", 1, "data[7:0]", 3, "");
    doc.m_annotations = ListCreate();
    Annotation* a = NewAnnotation(doc.m_annotations, LogFont{});
    ListAppend(doc.m_annotations, a);
    CopyName(a->rowName, "DATA[7:0]");
    a->edgeIndex = 3;
    // Split the first state of bit 0: the bus gains a record, and transition 3 (at 20) is now 5.
    Edge* first = FindEdgeByIndex(bit0, 0);
    first->duration = 5 * kNs;
    ListInsert(bit0->edges, FindEdgeNodeByIndex(bit0, 0), kInsertAfter, NewEdge(nullptr, kLabelDefault, kStateHigh, 5 * kNs));
    RenumberEdges(bit0);
    WriteEdgesByHand([this] { doc.Buses().UpdateAllBusRows(); });
    EXPECT_EQ(Durations(bus), (std::vector<double>{5, 5, 10, 10}));
    EXPECT_EQ(r->startEdge, 3);
    EXPECT_EQ(r->endEdge, 5);
    EXPECT_EQ(a->edgeIndex, 5);
    // Every bit row lines up with its bus again, none runs longer.
    for (int i = 0; i < 8; ++i) {
        std::vector<double> row = Durations(Row(("DATA_" + std::to_string(i)).c_str()));
        ASSERT_EQ(row.size(), 4u) << i;
        for (std::size_t k = 0; k < row.size(); ++k) EXPECT_NEAR(row[k], Durations(bus)[k], 1e-4) << i;  // within 100 fs
    }
}

// A rebuilt record takes the widest uncertainty of the bit rows' transitions at its start (a
// transition without its own takes its row's default for its kind), and every bit row then
// carries the band the bus took.
TEST_F(Bus, RebuiltRecordsTakeTheBitRowsUncertaintyDefaultsIncluded) {
    Waveform* bus = AddBus();
    doc.Buses().UpdateBusRows(bus);
    Waveform* bit3 = Row("DATA_3");  // high impedance, then low from 10
    ASSERT_EQ(FindEdgeByIndex(bit3, 2)->state, kStateLow);
    bit3->fallingMin = 3 * kNs;
    bit3->fallingMax = 5 * kNs;
    bit3->risingMin = bit3->risingMax = 9 * kNs;
    FindEdgeByIndex(bit3, 2)->maxUncertainty = 1 * kNs;  // its own counts over the default
    RebuildFromBitRow(bit3);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(bus, 2)->minUncertainty, 3 * kNs);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(bus, 2)->maxUncertainty, 1 * kNs);
    for (int i = 0; i < 8; ++i) {
        const Edge* e = FindEdgeByIndex(Row(("DATA_" + std::to_string(i)).c_str()), 2);
        EXPECT_DOUBLE_EQ(e->minUncertainty, 3 * kNs) << i;
        EXPECT_DOUBLE_EQ(e->maxUncertainty, 1 * kNs) << i;
    }
}

TEST_F(Bus, BitRangesAndRowsThatDoNotFitAreLeftAlone) {
    Waveform* bus = AddBus();
    doc.Buses().UpdateBusRows(bus);
    bus->msb = 8;  // beyond the 8 bits
    doc.Buses().UpdateBusRows(bus);
    EXPECT_EQ(RowNames(), std::vector<std::string>{"DATA[7:0]"});
    doc.Buses().BuildBusFromBitRows(doc.FindWaveformNode("DATA[7:0]"));
    EXPECT_EQ(ListCount(bus->edges), 3);

    // Rows above the bus that are not its bit rows never feed it.
    bus->msb = 1;
    AddSignal("Plain", {{kStateHigh, 1}});
    ListRemove(doc.m_waveforms, doc.FindWaveformNode("DATA[7:0]"), nullptr);
    ListAppend(doc.m_waveforms, bus);
    doc.Buses().BuildBusFromBitRows(doc.FindWaveformNode("DATA[7:0]"));
    EXPECT_EQ(Durations(bus), (std::vector<double>{10, 10, 10}));

    // Removing bit rows.
    bus->msb = 7;
    doc.Buses().UpdateBusRows(bus);
    EXPECT_EQ(ListCount(doc.m_waveforms), 10);
    doc.Buses().RemoveBusBitRows(doc.FindWaveformNode("DATA[7:0]"));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Plain", "DATA[7:0]"}));
    doc.Buses().UpdateBusRows(bus);
    doc.Buses().RemoveAllBitRows();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Plain", "DATA[7:0]"}));
}
