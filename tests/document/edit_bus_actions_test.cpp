// Actions on an expanded bus and its bit rows: the bit rows follow every change of the bus, and
// undo and redo give back exactly what was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/bus_rows.h"
#include "document/bus_values.h"
#include "document/delay_propagation.h"
#include "document/design_files.h"
#include "document/diagram_parameters.h"
#include "document/expression_evaluator.h"
#include "document/live_edge_edits.h"
#include "document/parameter_edit.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "platform/message_service.h"
#include "tests/document/edit_fixture.h"

namespace {

class BusActions : public EditTest {
public:
    BusActions() {
        bus = AppendExpandedBus(doc, "D[3:0]", 3, {{kStateValid, 10}, {kStateValid, 20}, {kStateInvalid, 30}}, 5);
        // What a bit row holds of its own, which neither side derives from the other.
        BitRow("D_2")->height = 900;
        doc.Layout().RecalcLayout(1);
    }
    Waveform* BitRow(const char* name) { return static_cast<Waveform*>(FindWaveformByName(name, doc.m_waveforms)->item); }
    Waveform* bus;
};

struct BusCase {
    const char* undoText;
    std::function<void(BusActions&)> perform;
    // What the diagram holds besides the fixture before the step, as a file would.
    std::function<void(BusActions&)> prepare = nullptr;
    bool prepareMovesBus = true;  // a step after a prepare moves the bus, unless told
};

// A delay from c's first transition to the bus's, as its insertion leaves the diagram, and a
// second shown bus no step here touches, its bit rows of their own heights.
void SecondBus(BusActions& t) {
    WriteEdgesByHand([&] {
        AppendExpandedBus(t.d, "E[1:0]", 1, {{kStateValid, 15}, {kStateValid, 25}}, 1);
        t.BitRow("E_0")->height = 1200;
        t.BitRow("E_1")->height = 450;
    });
}

void DelayToBus(BusActions& t, const char* value = "8") {
    t.d.Edits().InsertRelationship(MakeRelationship("Delay1", kRelDelay, "c", 1, "D[3:0]", 1, value));
    SecondBus(t);
    t.d.History().Clear();
}

// The same delay valued by the parameter tD.
void ParameterDelayToBus(BusActions& t) {
    Parameter* p = NewParameter();
    SetHeapText(&p->name, "tD");
    SetHeapText(&p->expression, "8");
    t.d.m_parameters = ListCreate();
    ListAppend(t.d.m_parameters, p);
    EvaluateParameter(t.d.m_parameters, p);
    DelayToBus(t, "tD");
}

// A clock whose second rising edge a delay ties to the bus's first transition.
void ClockDelayToBus(BusActions& t) {
    WriteEdgesByHand([&] {
        Waveform* clk = AppendTimingRow(t.d, "clk", kKindClock, kStateHigh, {});
        clk->clockPeriod = 8 * kNs;
        clk->dutyCycle = 50;
        BuildClockEdgesByHand(clk, t.d.m_diagramSettings.endOfDiagram, kNs);
    });
    t.d.Edits().InsertRelationship(MakeRelationship("Delay1", kRelDelay, "clk", 3, "D[3:0]", 1, "4"));
    SecondBus(t);
    t.d.History().Clear();
}

// A measure from the bit row D_1's transition at 30 ns on to b's first.
void MeasureFromBitRow(BusActions& t) {
    ListAppend(t.d.m_relationships, MakeRelationship("Measure2", kRelMeasure, "D_1", 2, "b", 1, nullptr));
    SecondBus(t);
}

// Something of every kind naming the bit rows, as a file may hold them: a measure, a sample
// event, a flag, an annotation at a transition, a ruler's end, the measure-reference row; and a
// delay from c to the bus itself. Without the ruler, nothing in the row list names a bit row.
void ReferencesOnBitRows(BusActions& t, bool ruler = true) {
    DelayToBus(t);
    ListAppend(t.d.m_relationships, MakeRelationship("Measure2", kRelMeasure, "D_1", 3, "b", 1, nullptr));
    SampleEvent* s = NewSampleEvent();
    CopyName(s->name, "SampleEvent2");
    CopyName(s->triggerRow, "D_2");
    s->edge = 1;
    CopyName(s->secondRow, "b");
    s->time = 40 * kNs;
    ListAppend(t.d.m_sampleEvents, s);
    FlagEvent* f = NewFlagEvent();
    CopyName(f->name, "Flag2");
    CopyName(f->triggerRow, "D_3");
    CopyName(f->hostRow, "D_0");
    f->time = 10 * kNs;
    ListAppend(t.d.m_flagEvents, f);
    Annotation* a = NewAnnotation(t.d.m_annotations, MakeLogFont("Arial", 10));
    SetHeapText(&a->text, "bit");
    CopyName(a->rowName, "D_0");
    a->edgeIndex = 1;
    a->attachMode = 1;
    a->snapTarget = 0;
    ListAppend(t.d.m_annotations, a);
    if (ruler) CopyName(t.ruler->endWaveform, "D_3");
    CopyName(t.d.m_diagramSettings.markedWaveform, "D_1");
    t.d.Layout().RecalcLayout(1);
}

// The bus's first two records at one level, as a level chosen for them leaves them: smoothing
// merges them, and the bit rows follow.
void LevelRecordsOnBus(BusActions& t) {
    WriteEdgesByHand([&] {
        for (std::int32_t record : {0, 2}) FindEdgeByIndex(t.bus, record)->state = kStateLow;
        t.d.Buses().UpdateBusRows(t.bus);
    });
}

// The bus alone smoothed.
void SmoothBus(BusActions& t) {
    ListHeader* rows = ListCreate();
    ListAppend(rows, t.bus);
    t.d.Edits().SmoothWaveforms(rows);
    ListDestroy(rows, nullptr);
}

// The bus edited through its properties: edit changes the copy the dialog hands over.
void EditBus(BusActions& t, const std::function<void(Waveform*)>& edit) {
    Waveform* edited = CopyWaveform(t.bus, 1);
    edit(edited);
    t.d.Edits().EditWaveform(edited, "D[3:0]", 0);
}

// The bus and c selected and deleted together.
void DeleteBusAndC(BusActions& t) {
    ListHeader* selection = ListCreate();
    ListAppend(selection, t.bus);
    ListAppend(selection, t.c);
    t.d.Edits().DeleteSelection(&selection);
}

// Shown by its Undo text in test names and messages.
void PrintTo(const BusCase& c, std::ostream* os) { *os << c.undoText; }

const BusCase kBusCases[] = {
    {"Add State", [](BusActions& t) { t.d.Edits().AddState(t.bus, 5 * kNs); }},
    {"Modif State level", [](BusActions& t) { t.d.Edits().SetStateLevel(t.bus, 2, kStateInvalid); }},
    {"Del State", [](BusActions& t) { t.d.Edits().DeleteState(t.bus, 4); }},
    {"Add Pulse", [](BusActions& t) { t.d.Edits().AddPulse(t.bus, 2, 5 * kNs); }},
    {"Move Signal 'D[3:0]'", [](BusActions& t) { t.d.Edits().MoveWaveform("D[3:0]", nullptr); }},
    {"Del signal 'D[3:0]'", [](BusActions& t) { t.d.Edits().DeleteWaveform("D[3:0]"); }},
    {"Edit Signal 'D[3:0]'",
     [](BusActions& t) {
         Waveform* edited = CopyWaveform(t.bus, 1);
         edited->condensed = 1;
         t.d.Edits().EditWaveform(edited, "D[3:0]", 0);
     }},
    {"Smooth All", [](BusActions& t) { t.d.Edits().SmoothWaveforms(nullptr); }},
    {"Smooth All", [](BusActions& t) { t.d.Edits().SmoothWaveforms(nullptr); }, LevelRecordsOnBus, false},
    {"Smooth Signal", SmoothBus, LevelRecordsOnBus, false},
    // Another row renamed leaves the bit rows alone; the bus renamed renames them, their own
    // heights and fields kept.
    {"Search & Replace", [](BusActions& t) { t.d.Edits().ReplaceWaveformNames("c", "irq", 1, 0); }},
    {"Search & Replace", [](BusActions& t) { t.d.Edits().ReplaceWaveformNames("D", "Q", 1, 0); }},
    // A change on a bit row rebuilds the bus from its bits: undo gives back the bus's own values.
    {"Modif State level", [](BusActions& t) { t.d.Edits().SetStateLevel(t.BitRow("D_0"), 0, -1); }},
    {"Del State", [](BusActions& t) { t.d.Edits().DeleteState(t.BitRow("D_1"), 2); }},
    {"Add State", [](BusActions& t) { t.d.Edits().AddState(t.BitRow("D_3"), 5 * kNs); }},
    {"Edit Edge", [](BusActions& t) { t.d.Edits().EditEdge(t.BitRow("D_0"), 0, 14); }},
    // The bus moved by a delay from another row: its bit rows go with it.
    {"Edit Edge",
     [](BusActions& t) {
         // A drag of c's transition, the delay's far end on the bus moved with it as it goes.
         Commit drag(t.d);
         drag.Open();
         ShiftTransition(drag, t.c, FindEdgeNodeByIndex(t.c, 0), 2 * kNs);
         ShiftTransition(drag, t.bus, FindEdgeNodeByIndex(t.bus, 0), 2 * kNs);
         t.d.Edits().EditEdgeDragged(drag, t.c);
     },
     [](BusActions& t) { DelayToBus(t); }},
    {"Edit Edge",
     [](BusActions& t) {
         Edge* copy = CopyEdge(FindEdgeByIndex(t.c, 2));
         Commit(t.d).Stage(EditRequest(kActEditEdgeTime).TargetName("c").With(copy).Numbers(12, -1)).Push();
     },
     [](BusActions& t) { DelayToBus(t); }},
    {"Edit Delay",
     [](BusActions& t) {
         Relationship* live = static_cast<Relationship*>(FindRelationshipByName("Delay1", t.d.m_relationships)->item);
         Relationship* edited = CopyRelationship(live);
         SetHeapText(&edited->valueExpr, "12");
         t.d.Edits().EditRelationship(edited, live);
     },
     [](BusActions& t) { DelayToBus(t); }},
    {"Modif Parameters",
     [](BusActions& t) {
         ParameterEdit edit(t.d);
         ListHeader* changed = ParametersOf(t.d).SetParameterExpression("tD", "12");
         for (Parameter* p : DItems<Parameter>(changed)) EvaluateParameter(t.d.m_parameters, p);
         // What the delays write kept for undo, as the spreadsheet keeps it.
         ParametersOf(t.d).ApplyParameterDelays("tD", &edit.Kept());
         edit.ValuesChanged(changed);
         DListDestroy(changed, kDestroyForward, nullptr);
         edit.Commit();
     },
     [](BusActions& t) { ParameterDelayToBus(t); }},
    {"Edit Signal 'clk'",
     [](BusActions& t) {
         Waveform* edited = CopyWaveform(t.RowNamed("clk"), 1);
         edited->clockPeriod = 10 * kNs;
         t.d.Edits().EditWaveform(edited, "clk", 0);
     },
     [](BusActions& t) { ClockDelayToBus(t); }},
    // A wider bus: the bit rows there keep their own fields and take the bus's width.
    {"Edit Signal 'D[3:0]'",
     [](BusActions& t) {
         Waveform* edited = CopyWaveform(t.bus, 1);
         edited->bitCount = 6;
         edited->msb = 5;
         t.d.Edits().EditWaveform(edited, "D[3:0]", 0);
     }},
    // A bit row's transition dragged apart from the others splits a record of the bus, and so of
    // every bit row: what names a later transition of a bit row is named as before on undo.
    {"Edit Edge",
     [](BusActions& t) {
         Commit drag(t.d);
         drag.Open();
         ShiftTransition(drag, t.BitRow("D_0"), FindEdgeNodeByIndex(t.BitRow("D_0"), 0), -4 * kNs);
         t.d.Edits().EditEdgeDragged(drag, t.BitRow("D_0"));
         EXPECT_EQ(t.BitRow("D_1")->edges->count, 4) << "the bit rows take the bus's new record";
     },
     [](BusActions& t) { MeasureFromBitRow(t); }},
    // The bus renamed, condensed or narrowed with something naming its bit rows: what names a bit
    // row that stays follows its new name, what names one that goes is taken off with it, and
    // undo gives back exactly what each field held.
    {"Edit Signal 'D[3:0]'", [](BusActions& t) { EditBus(t, [](Waveform* w) { CopyName(w->name, "Q[3:0]"); }); },
     [](BusActions& t) { ReferencesOnBitRows(t); }, false},
    {"Edit Signal 'D[3:0]'", [](BusActions& t) { EditBus(t, [](Waveform* w) { w->condensed = 1; }); },
     [](BusActions& t) { ReferencesOnBitRows(t); }, false},
    {"Edit Signal 'D[3:0]'",
     [](BusActions& t) {
         EditBus(t, [](Waveform* w) {
             CopyName(w->name, "DQ[1:0]");
             w->msb = 1;
         });
     },
     [](BusActions& t) { ReferencesOnBitRows(t); }, false},
    {"Search & Replace", [](BusActions& t) { t.d.Edits().ReplaceWaveformNames("D", "Q", 1, 0); },
     [](BusActions& t) { ReferencesOnBitRows(t); }, false},
    {"Del signal 'D[3:0]'", [](BusActions& t) { t.d.Edits().DeleteWaveform("D[3:0]"); },
     [](BusActions& t) { ReferencesOnBitRows(t); }, false},
    {"Del Waveforms", [](BusActions& t) { DeleteBusAndC(t); }, [](BusActions& t) { ReferencesOnBitRows(t); }, false},
    {"Del Waveforms", [](BusActions& t) { DeleteBusAndC(t); }, [](BusActions& t) { ReferencesOnBitRows(t, false); },
     false},
    // A delay that moves the bus's first transition, from 10 ns to 18 ns.
    {"Insert Delay",
     [](BusActions& t) {
         t.d.Edits().InsertRelationship(MakeRelationship("Delay1", kRelDelay, "a", 1, "D[3:0]", 1, "8"));
         EXPECT_DOUBLE_EQ(t.At(t.bus, 1), 18);
         for (const char* bit : {"D_0", "D_1", "D_2", "D_3"}) EXPECT_DOUBLE_EQ(t.At(t.BitRow(bit), 1), 18) << bit;
     }},
    // The bus found condensed and shown: undo condenses it again, its bit rows gone with it.
    {"Edit Signal 'D[3:0]'", [](BusActions& t) { EditBus(t, [](Waveform* w) { w->condensed = 0; }); },
     [](BusActions& t) {
         t.d.Buses().RemoveBusBitRows(t.d.FindWaveformNode("D[3:0]"));
         t.bus->condensed = 1;
     },
     false},
};

class EveryBusAction : public BusActions, public ::testing::WithParamInterface<BusCase> {
public:
    void TestBody() override {}
};

class BusActionTest : public ::testing::TestWithParam<BusCase> {};

}  // namespace

// Every shown bus of the file saved as bytes: its bit rows, each with its height, and whether
// they show its bits at every time (each bit row's state in the middle of each bus record
// against that record's bits).
struct SavedBuses {
    std::map<std::string, std::int32_t> heights;  // bit row -> height
    std::vector<std::string> faults;
};

// Each reference of doc that names no row, or a transition its row does not have (as the
// design file's reader counts them).
std::vector<std::string> ReferencesNamingNothing(const CTimingDoc& doc) {
    std::vector<std::string> out;
    auto check = [&](const std::string& who, const char* row, std::int32_t transition = -1) {
        if (!row[0]) return;
        const SListNode* n = doc.FindWaveformNode(row);
        if (!n) {
            out.push_back(who + " names no row " + row);
        } else if (IsWaveformKind(KindOf(n->item)) &&
                   transition > 2 * ListCount(static_cast<const Waveform*>(n->item)->edges)) {
            out.push_back(who + " names no transition " + std::to_string(transition) + " of " + row);
        }
    };
    check("the measure-reference row", doc.m_diagramSettings.markedWaveform);
    for (const Relationship* r : SItems<const Relationship>(doc.m_relationships)) {
        check(r->name, r->startRow, r->startEdge);
        check(r->name, r->endRow, r->endEdge);
        if (r->fixedLane != kAutomaticLane) check(r->name, r->hostRow);
    }
    for (const SampleEvent* s : SItems<const SampleEvent>(doc.m_sampleEvents)) {
        check(s->name, s->triggerRow, s->edge);
        check(s->name, s->secondRow);
    }
    for (const FlagEvent* f : SItems<const FlagEvent>(doc.m_flagEvents)) {
        check(f->name, f->triggerRow);
        check(f->name, f->hostRow);
    }
    for (const Annotation* a : SItems<const Annotation>(doc.m_annotations))
        if (a->attachMode != 0) check("annotation " + std::to_string(a->id), a->rowName, a->edgeIndex);
    for (const void* item : SItems<const void>(doc.m_waveforms)) {
        if (KindOf(item) != kKindCustomRuler) continue;
        const auto* ruler = static_cast<const CustomRuler*>(item);
        check(ruler->name, ruler->startWaveform);
        check(ruler->name, ruler->endWaveform);
    }
    return out;
}

char BitOf(std::int32_t state) {
    return state == kStateHigh ? '1' : state == kStateLow ? '0' : state == kStateHighZ ? 'Z' : 'X';
}

SavedBuses ReadSavedBuses(const std::vector<std::uint8_t>& bytes) {
    CTimingDoc doc;
    DiagramSettings settings;
    ClipboardOptions clipboard;
    DesignLists lists;
    SavedBuses out;
    if (!doc.Files().ReadDesignBytes(bytes.data(), bytes.size(), "saved.vld", settings, clipboard, lists)) {
        out.faults.push_back("the saved file does not read back");
        return out;
    }
    doc.Files().AppendLoadedLists(lists);
    std::vector<const Waveform*> above;
    for (const void* item : SItems<const void>(doc.m_waveforms)) {
        const auto* w = IsWaveformKind(KindOf(item)) ? static_cast<const Waveform*>(item) : nullptr;
        if (w && w->bitRow) {
            above.push_back(w);
            out.heights[w->name] = w->height;
            continue;
        }
        if (w && w->kind == kKindBus && !w->condensed) {
            if (static_cast<int>(above.size()) != w->msb - w->lsb + 1)
                out.faults.push_back(std::string(w->name) + ": " + std::to_string(above.size()) + " bit rows");
            for (const Waveform* row : above)
                if (row->bitCount != w->bitCount || row->msb != w->msb || row->lsb != w->lsb)
                    out.faults.push_back(std::string(row->name) + ": another width than its bus");
            double p = 0.0;
            for (const Edge* r : SItems<const Edge>(w->edges)) {
                const double start = p;
                p += r->duration;
                const bool textBits = r->state == kStateInvalid && r->Text() && r->Text()[0];
                const std::string bits = r->state == kStateValid ? GetEdgeBitSlice(doc, r, w->bitCount, w->lsb, w->msb)
                                         : textBits ? ExtractBits(r->Text(), w->bitCount, w->lsb, w->msb)
                                                    : std::string(above.size(), BitOf(r->state));
                // Just inside both ends of the record and in its middle.
                for (const double at : {start + 0.01 * kNs, (start + p) / 2, p - 0.01 * kNs}) {
                    if (at <= start || at >= p) continue;
                    for (std::size_t k = 0; k < above.size() && k < bits.size(); ++k) {
                        const Edge* e = FindEdgeCoveringTime(above[k], at, 0.0, nullptr, nullptr);
                        const char want = bits[bits.size() - 1 - k];
                        const char has = e ? BitOf(e->state) : '-';
                        if (has != want)
                            out.faults.push_back(std::string(above[k]->name) + " at " + std::to_string(at / kNs) +
                                                 " ns: " + has + ", its bus " + want);
                    }
                }
            }
        }
        above.clear();
    }
    return out;
}

TEST_P(BusActionTest, PerformUndoRedoUndo) {
    EveryBusAction t;
    const BusCase& c = GetParam();
    const std::size_t rows = t.RowNames().size();
    ASSERT_EQ(rows, 6u + 4u) << "four bit rows above the bus";
    if (c.prepare) c.prepare(t);
    const auto before = t.Snapshot();
    const SavedBuses was = ReadSavedBuses(before);
    ASSERT_TRUE(was.faults.empty()) << was.faults.front();
    const double busMoved = t.At(t.bus, 1);
    c.perform(t);
    EXPECT_EQ(t.UndoText(), c.undoText);
    if (c.prepare && c.prepareMovesBus) EXPECT_NE(t.At(t.bus, 1), busMoved) << "the step moves the bus";
    const auto performed = t.Snapshot();
    for (const std::string& fault : ReferencesNamingNothing(t.d)) ADD_FAILURE() << "after the step: " << fault;
    // The bus and its bit rows agree in the file; each bit row still there keeps its height.
    const SavedBuses now = ReadSavedBuses(performed);
    for (const std::string& fault : now.faults) ADD_FAILURE() << fault;
    for (const auto& [row, height] : now.heights)
        if (was.heights.count(row)) EXPECT_EQ(height, was.heights.at(row)) << row;
    t.d.History().Undo();
    EXPECT_EQ(t.Snapshot(), before) << "undo did not restore the diagram";
    for (const std::string& fault : ReferencesNamingNothing(t.d)) ADD_FAILURE() << "after undo: " << fault;
    t.d.History().Redo();
    EXPECT_EQ(t.Snapshot(), performed) << "redo did not repeat the action";
    t.d.History().Undo();
    EXPECT_EQ(t.Snapshot(), before) << "the second undo did not restore the diagram";
}

INSTANTIATE_TEST_SUITE_P(Bus, BusActionTest, ::testing::ValuesIn(kBusCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.undoText; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name + "_" + std::to_string(info.index);
});

// The bit rows lose the transition that ended the bus's last state with it, and so does what hung
// on it there.
TEST_F(BusActions, DeletingTheLastStateTakesWhatHangsOnItsEndOnTheBitRows) {
    AddRelationship("FromBit", kRelMeasure, "D_1", 5, "b", 3, nullptr);
    const auto before = Snapshot();
    doc.Edits().DeleteState(static_cast<Waveform*>(FindWaveformByName("D_2", doc.m_waveforms)->item), 4);
    ASSERT_EQ(ListCount(bus->edges), 2);
    std::vector<std::uint8_t> after;
    ASSERT_NO_THROW(after = Snapshot());
    EXPECT_EQ(FindRelationshipByName("FromBit", doc.m_relationships), nullptr);
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
}

// A shown bus's state made Low takes away only the transitions it no longer shows, on the bus
// and on each bit row: between two unknown values the bus still changes to Low and back, and
// every relationship on those transitions stays, with its band on the bus and its bit rows; a
// bit that was Low beside it loses its transition there and what hangs on it.
TEST_F(BusActions, DeletingABusStateTakesOnlyTheTransitionsItTakesAway) {
    WriteEdgesByHand([&] {
        // Q: unknown, 3 from 10 to 30, unknown. R: 0, 1 from 10 to 30, unknown.
        AppendExpandedBus(doc, "Q[1:0]", 1, {{kStateInvalid, 10}, {kStateValid, 20}, {kStateInvalid, 30}}, 2);
        AppendExpandedBus(doc, "R[1:0]", 1, {{kStateValid, 10}, {kStateValid, 20}, {kStateInvalid, 30}}, 0);
    });
    AddRelationship("Setup", kRelSetup, "Q[1:0]", 3, "a", 5, "1");
    AddRelationship("FromQBit", kRelMeasure, "Q_0", 1, "b", 1, nullptr);
    AddRelationship("FromR", kRelMeasure, "R[1:0]", 1, "b", 3, nullptr);
    AddRelationship("FromRBit0", kRelMeasure, "R_0", 1, "b", 3, nullptr);  // R_0 rises at 10: gone
    AddRelationship("FromRBit1", kRelMeasure, "R_1", 1, "b", 3, nullptr);  // R_1 stays Low: no transition
    doc.Edits().InsertRelationship(MakeRelationship("ToQ", kRelDelay, "c", 1, "Q[1:0]", 1, "[0, 2]"));
    doc.History().Clear();
    Waveform* q = BitRow("Q[1:0]");
    const double band = FindEdgeByIndex(q, 2)->maxUncertainty;
    ASSERT_GT(band, 0.0);
    ASSERT_DOUBLE_EQ(FindEdgeByIndex(BitRow("Q_1"), 2)->maxUncertainty, band);

    const auto before = Snapshot();
    doc.Edits().DeleteState(q, 2);
    EXPECT_EQ(FindEdgeByIndex(q, 2)->state, kStateLow);
    for (const char* kept : {"ToQ", "Setup", "FromQBit", "FromR", "FromRBit1"})
        EXPECT_NE(FindRelationshipByName(kept, doc.m_relationships), nullptr) << kept;
    for (const char* row : {"Q[1:0]", "Q_0", "Q_1"})
        EXPECT_DOUBLE_EQ(FindEdgeByIndex(BitRow(row), 2)->maxUncertainty, band) << row;
    ExpectUndoAndRedoExact(before);
    const auto after = Snapshot();

    doc.Edits().DeleteState(BitRow("R_1"), 2);  // on its bus
    EXPECT_EQ(FindEdgeByIndex(BitRow("R[1:0]"), 2)->state, kStateLow);
    EXPECT_EQ(FindRelationshipByName("FromRBit0", doc.m_relationships), nullptr);
    for (const char* kept : {"FromR", "FromRBit1"})
        EXPECT_NE(FindRelationshipByName(kept, doc.m_relationships), nullptr) << kept;
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), after);
}

// A shown bus's state given another level or value loses no transition of its own, but a bit row
// whose bit now matches its neighbour's loses one: what hung there goes in the same step.
TEST_F(BusActions, AStateEditOfTheBusTakesOffWhatHangsOnTheBitTransitionsItTakesAway) {
    const struct {
        const char* name;
        std::function<void(BusActions&)> edit;
    } cases[] = {
        // High: every bit high, D_0 as in 5 before it.
        {"Modif State level", [](BusActions& t) { t.d.Edits().SetStateLevel(t.bus, 2, kStateHigh); }},
        // 7: bit 0 as in 5 before it.
        {"Edit State",
         [](BusActions& t) {
             Edge* edited = CopyEdge(FindEdgeByIndex(t.bus, 2));
             SetEdgeExpressionText(edited, "7");
             Commit(t.d).Stage(EditRequest(kActEditState).TargetName("D[3:0]").With(edited)).Push();
         }},
    };
    AddRelationship("FromBit0", kRelMeasure, "D_0", 1, "b", 1, nullptr);  // D_0 falls at 10 (5 to 6)
    AddRelationship("FromBit1", kRelMeasure, "D_1", 1, "b", 1, nullptr);  // D_1 rises there, and still does
    SampleEvent* s = NewSampleEvent();
    CopyName(s->name, "OnBit0");
    CopyName(s->triggerRow, "D_0");
    s->edge = 1;
    CopyName(s->secondRow, "b");
    ListAppend(doc.m_sampleEvents, s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Snapshot();
        c.edit(*this);
        EXPECT_EQ(UndoText(), c.name);
        EXPECT_EQ(FindRelationshipByName("FromBit0", doc.m_relationships), nullptr);
        EXPECT_NE(FindRelationshipByName("FromBit1", doc.m_relationships), nullptr);
        for (const SampleEvent* e : SItems<const SampleEvent>(doc.m_sampleEvents)) EXPECT_STRNE(e->name, "OnBit0");
        ExpectUndoAndRedoExact(before);
        doc.History().Undo();
        EXPECT_EQ(Snapshot(), before);
    }
}

namespace {

// A bit row is part of its bus: it is neither deleted nor moved on its own, and no row moves in
// among the bit rows; such an edit records nothing and leaves the diagram as it was.
TEST_F(BusActions, BitRowsAreNotDeletedOrMovedApartFromTheirBus) {
    const struct {
        const char* name;
        std::function<void(BusActions&)> edit;
    } cases[] = {
        {"Delete Signal of a bit row", [](BusActions& t) { t.d.Edits().DeleteWaveform("D_1"); }},
        {"a bit row moved to the top", [](BusActions& t) { t.d.Edits().MoveWaveform("D_1", nullptr); }},
        {"a bit row moved after its bus", [](BusActions& t) { t.d.Edits().MoveWaveform("D_3", "D[3:0]"); }},
        {"a row moved in among the bit rows",
         [](BusActions& t) { t.d.Edits().MoveWaveform(GetObjectNamePtr(SFirst(t.d.m_waveforms)->item), "D_1"); }},
    };
    const auto before = Snapshot();
    for (const auto& c : cases) {
        c.edit(*this);
        EXPECT_EQ(UndoText(), "(none)") << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
    }
}

}  // namespace

TEST_F(BusActions, PulseOnTheBusKeepsADelayOnItsBitRowHolding) {
    // The delay ends on D_1's transition at 30, where the bus's record 2 ends.
    d.Edits().InsertRelationship(MakeRelationship("DB", kRelDelay, "c", 1, "D_1", 3, "20"));
    auto* delay = static_cast<Relationship*>(FindRelationshipByName("DB", d.m_relationships)->item);
    const struct {
        double offset;
        std::int32_t endEdge;  // 0: the pulse, which would push the end, is refused
    } cases[] = {{3, 7}, {19.5, 0}};
    for (const auto& pulse : cases) {
        const std::vector<std::uint8_t> before = Snapshot();
        d.Edits().AddPulse(bus, 2, pulse.offset * kNs);
        EXPECT_EQ(delay->endEdge, pulse.endEdge ? pulse.endEdge : 3) << pulse.offset;
        EXPECT_EQ(At(BitRow("D_1"), delay->endEdge) - At(c, 1), 20.0) << pulse.offset;
        if (pulse.endEdge) d.History().Undo();
        EXPECT_TRUE(Snapshot() == before) << pulse.offset << ": the diagram is not as before the pulse";
    }
}

// A shown bus's bit rows show each value of the bus at its bit's level: two values alike in a bit
// are still two states of the bus, which the bit rows show again as soon as they follow it.
// Smoothing the bus leaves them, and what stands on their transitions, to the bus: with nothing
// of its own to merge, nothing is recorded.
TEST_F(BusActions, SmoothingAShownBusLeavesItsBitRowsToTheBus) {
    // Values 5 and 6: bits 2 and 3 keep their level across the bus's first transition.
    ListAppend(d.m_relationships, MakeRelationship("M1", kRelMeasure, "D_2", 3, "D_3", 3, nullptr));
    auto* measure = static_cast<Relationship*>(FindRelationshipByName("M1", d.m_relationships)->item);
    const std::vector<std::uint8_t> before = Snapshot();
    ListHeader* rows = ListCreate();
    ListAppend(rows, bus);
    d.Edits().SmoothWaveforms(rows);
    ListDestroy(rows, nullptr);
    EXPECT_EQ(d.History().UndoDescription(), nullptr);
    EXPECT_EQ(measure->startEdge, 3);
    EXPECT_EQ(measure->endEdge, 3);
    EXPECT_TRUE(Snapshot() == before);
}

// A time typed for a bit row's boundary between two records of one level moves no transition the
// row shows, and its bus would put it back: no step. One where the bit changes is a step.
TEST_F(BusActions, ATimeTypedForABitRowBoundaryWithoutATransitionRecordsNoStep) {
    for (const char* name : {"D_2", "D_0"}) {  // bit 2 stays high from 5 to 6, bit 0 falls
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> before = Snapshot();
        Edge* copy = CopyEdge(FindEdgeByIndex(BitRow(name), 2));
        Commit(d).Stage(EditRequest(kActEditEdgeTime).TargetName(name).With(copy).Numbers(12, -1)).Push();
        if (std::string(name) == "D_2") {
            EXPECT_EQ(d.History().UndoDescription(), nullptr);
            EXPECT_TRUE(Snapshot() == before);
        } else {
            EXPECT_NE(d.History().UndoDescription(), nullptr);
            d.History().Undo();
        }
    }
}

// A delay from a bit row's transition (as a file may hold one) moves its far end when the bus
// moves the bit row: what the bit rows follow is settled like any other move, through a drag and
// through the Edge dialog's time alike, and undo puts the far end back.
TEST_F(BusActions, ADelayFromABitRowFollowsTheBusMovingIt) {
    // D_0 falls at 10 with the bus's first transition; the delay puts a's rise at 30.
    AddRelationship("FromBit", kRelDelay, "D_0", 1, "a", 3, "20");
    const struct {
        const char* path;
        std::function<void(BusActions&)> move;  // the bus's first transition to 12
    } cases[] = {
        {"drag", [](BusActions& t) { t.d.Edits().EditEdge(t.bus, 0, 12); }},
        {"Edge dialog",
         [](BusActions& t) {
             Edge* copy = CopyEdge(FindEdgeByIndex(t.bus, 2));
             Commit(t.d).Stage(EditRequest(kActEditEdgeTime).TargetName("D[3:0]").With(copy).Numbers(12, -1)).Push();
         }},
    };
    for (const auto& c : cases) {
        const auto before = Snapshot();
        c.move(*this);
        EXPECT_DOUBLE_EQ(At(bus, 1), 12) << c.path;
        EXPECT_DOUBLE_EQ(At(BitRow("D_0"), 1), 12) << c.path;
        EXPECT_DOUBLE_EQ(At(a, 3), 32) << c.path << ": the delay from D_0 did not move a";
        const auto moved = Snapshot();
        d.History().Undo();
        EXPECT_DOUBLE_EQ(At(a, 3), 30) << c.path;
        EXPECT_TRUE(Snapshot() == before) << c.path << ": undo did not give the diagram back";
        d.History().Redo();
        EXPECT_TRUE(Snapshot() == moved) << c.path << ": redo did not move it again";
        d.History().Undo();
    }
}

// A delay inserted that would move a delay's start on a bit row onto the row's next or previous
// transition is refused: the bus would lose the record between them, and with it the value it
// was given. One that moves the start short of it splits the bus's record, which keeps its value.
TEST_F(BusActions, ADelayThatWouldCloseABitRowsStateIsRefused) {
    // D_0 falls at 10 (5 to 6) and turns invalid at 30; c's transitions are at 10, 13 and 33.
    const struct {
        const char* name;
        std::int32_t fromBit;      // the transition of D_0 that a's rise at 60 follows
        const char* fromBitValue;  // holding as the fixture stands
        std::int32_t fromC;        // the inserted delay, from c to a's rise at 60
        const char* value;
        double bitMovedTo;  // 0: refused
    } cases[] = {
        {"onto the next transition", 1, "50", 5, "47", 0},
        {"onto the previous transition", 3, "30", 1, "30", 0},
        {"short of the next transition", 1, "50", 5, "37", 20},
    };
    for (const auto& c : cases) {
        Relationship* fromBit = AddDelay("FromBit", "D_0", c.fromBit, "a", 5, c.fromBitValue);
        ASSERT_TRUE(BrokenDelays().empty()) << c.name;
        const auto before = Snapshot();
        ScopedMessageCapture messages;
        const bool inserted = d.Edits().InsertRelationship(MakeRelationship("New", kRelDelay, "c", c.fromC, "a", 5, c.value));
        EXPECT_EQ(inserted, c.bitMovedTo != 0) << c.name;
        if (!inserted) {
            EXPECT_EQ(messages.Texts().size(), 1u) << c.name;
            EXPECT_TRUE(Snapshot() == before) << c.name << ": the refused delay left the diagram changed";
        } else {
            EXPECT_DOUBLE_EQ(At(BitRow("D_0"), fromBit->startEdge), c.bitMovedTo) << c.name;
            EXPECT_TRUE(BrokenDelays().empty()) << c.name;
            // Bits 3..0 of 6 with bit 0 still high until D_0 falls: 7, then 6 as it was given.
            std::vector<std::string> values;
            for (const Edge* e : SItems<const Edge>(bus->edges)) values.push_back(e->ValueExpr() ? e->ValueExpr() : "");
            EXPECT_EQ(values.size(), 4u) << c.name;
            if (values.size() == 4u) EXPECT_EQ(values[2], "6") << c.name;
            EXPECT_DOUBLE_EQ(At(bus, 3), c.bitMovedTo) << c.name;
            EXPECT_DOUBLE_EQ(At(bus, 5), 30) << c.name;
            const SavedBuses saved = ReadSavedBuses(Snapshot());
            for (const std::string& fault : saved.faults) ADD_FAILURE() << c.name << ": " << fault;
            d.History().Undo();
            EXPECT_TRUE(Snapshot() == before) << c.name << ": undo did not give the diagram back";
        }
        EXPECT_TRUE(ReferencesNamingNothing(doc).empty()) << c.name;
        ListRemove(d.m_relationships, FindRelationshipByName("FromBit", d.m_relationships), FreeRelationship);
    }
}

// A bus condensed takes off what named its bit rows and says so; its undo puts it back and takes
// the word back.
TEST_F(BusActions, CondensingABusNamesWhatItsBitRowsTookOff) {
    ListAppend(d.m_relationships, MakeRelationship("FromBit", kRelMeasure, "D_1", 3, "b", 1, nullptr));
    ListAppend(d.m_relationships, MakeRelationship("ToBus", kRelMeasure, "a", 1, "D[3:0]", 1, nullptr));
    EditBus(*this, [](Waveform* w) { w->condensed = 1; });
    const std::string notice = "Bit rows of D[3:0] no longer shown: taken off with them: FromBit (Undo puts them back)";
    EXPECT_EQ(app.status.Shown(), notice);
    EXPECT_EQ(FindRelationshipByName("FromBit", d.m_relationships), nullptr);
    EXPECT_NE(FindRelationshipByName("ToBus", d.m_relationships), nullptr);
    d.History().Undo();
    EXPECT_NE(FindRelationshipByName("FromBit", d.m_relationships), nullptr);
    EXPECT_NE(app.status.Shown(), notice);
}

// The shipped example's bus shown, renamed, and the rename undone: the diagram reads as it did
// before the rename, every relationship on the bus's name again.
TEST_F(TimingTest, UndoOfAShownBusRenameGivesBackTheDiagramAsBefore) {
    const std::string example = std::string(VELMORA_TEST_DATA) + "/../../resources/examples/bus_write.vld";
    ASSERT_TRUE(doc.Files().LoadDesign(example));
    auto snapshot = [&] { return DesignBytes(doc); };
    auto edit = [&](const char* live, const std::function<void(Waveform*)>& change) {
        Waveform* edited = CopyWaveform(static_cast<Waveform*>(doc.FindWaveformNode(live)->item), 1);
        change(edited);
        doc.Edits().EditWaveform(edited, live, 0);
    };
    edit("DATA[7:0]", [](Waveform* w) { w->condensed = 0; });
    ASSERT_NE(doc.FindWaveformNode("DATA_7"), nullptr);
    const auto shown = snapshot();
    edit("DATA[7:0]", [](Waveform* w) { CopyName(w->name, "DAT[7:0]"); });
    ASSERT_NE(doc.FindWaveformNode("DAT_0"), nullptr);
    for (const char* name : {"tSU", "tH"}) {
        const auto* r = static_cast<const Relationship*>(FindRelationshipByName(name, doc.m_relationships)->item);
        EXPECT_TRUE(NamesEqual(r->startRow, "DAT[7:0]") || NamesEqual(r->endRow, "DAT[7:0]")) << name;
    }
    doc.History().Undo();
    for (const std::string& fault : ReferencesNamingNothing(doc)) ADD_FAILURE() << fault;
    EXPECT_TRUE(snapshot() == shown) << "the diagram is not as it was before the rename";
}

namespace {

// Shown one-bit buses B0[0:0] .. B<n-1>[0:0], each rising from 0 to 1 at 10 + 2k ns, and a delay
// of 2 from each one's bit row to the next bus's rise, as a file may hold them (all holding).
class ChainedBuses : public TimingTest {
public:
    explicit ChainedBuses(int n = 10) {
        for (int k = 0; k < n; ++k) {
            const std::string name = "B" + std::to_string(k) + "[0:0]";
            buses.push_back(AppendExpandedBus(doc, name.c_str(), 0,
                                              {{kStateValid, 10.0 + 2 * k}, {kStateValid, 40}, {kStateInvalid, 30}}, 0));
        }
        for (int k = 0; k + 1 < n; ++k)
            AddDelay(("D" + std::to_string(k)).c_str(), ("B" + std::to_string(k) + "_0").c_str(), 1,
                     buses[k + 1]->name, 1, "2");
        doc.Layout().RecalcLayout(1);
    }
    Waveform* Row(const std::string& name) { return static_cast<Waveform*>(doc.FindWaveformNode(name.c_str())->item); }
    std::vector<std::uint8_t> Snapshot() const { return DesignBytes(doc); }
    void TestBody() override {}
    using TimingTest::AddDelay;
    CTimingDoc& d = doc;
    std::vector<Waveform*> buses;
};

}  // namespace

// The first bus moved: each delay moves the next bus, whose bit row moves the delay after it,
// to the end of the chain, however long, in the one step.
TEST(ChainedShownBuses, AMoveSettlesToTheEndOfTheChain) {
    ChainedBuses t;
    ASSERT_TRUE(t.BrokenDelays().empty());
    const auto before = t.Snapshot();
    t.d.Edits().EditEdge(t.buses[0], 0, 12);
    for (int k = 0; k < 10; ++k) {
        const std::string bus = "B" + std::to_string(k) + "[0:0]", bit = "B" + std::to_string(k) + "_0";
        EXPECT_DOUBLE_EQ(t.At(t.Row(bus), 1), 12.0 + 2 * k) << bus;
        EXPECT_DOUBLE_EQ(t.At(t.Row(bit), 1), 12.0 + 2 * k) << bit;
    }
    EXPECT_TRUE(t.BrokenDelays().empty());
    const SavedBuses saved = ReadSavedBuses(t.Snapshot());
    for (const std::string& fault : saved.faults) ADD_FAILURE() << fault;
    t.d.History().Undo();
    EXPECT_TRUE(t.Snapshot() == before) << "undo did not give the chain back";
}

// Two buses whose delays run from each one's bit row to the other bus cannot both hold once one
// moves: the move is refused with a message, and the diagram stays as it was with no step.
TEST(ChainedShownBuses, ACycleThatCannotHoldRefusesTheMove) {
    ChainedBuses t(2);
    // B1's rise at 12 says B0's rises at 11, where B0's rise at 11 would move B1's to 13 ...
    t.AddDelay("Back", "B1_0", 1, "B0[0:0]", 1, "-1");
    const auto broken = t.Snapshot();
    const std::string undoText = t.d.History().UndoDescription() ? t.d.History().UndoDescription() : "";
    ScopedMessageCapture messages;
    t.d.Edits().EditEdge(t.buses[0], 0, 14);
    EXPECT_TRUE(t.Snapshot() == broken) << "the refused move left the diagram changed";
    EXPECT_EQ(t.d.History().UndoDescription() ? t.d.History().UndoDescription() : "", undoText);
    ASSERT_EQ(messages.Texts().size(), 1u);
    for (const char* bus : {"B0[0:0]", "B1[0:0]"})
        EXPECT_NE(messages.Texts()[0].find(bus), std::string::npos) << messages.Texts()[0];
}
