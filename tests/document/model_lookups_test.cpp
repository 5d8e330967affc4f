/*
 * Checks the diagram model's name lookups, row height and row position arithmetic, and unique name
 * makers against small diagrams built in memory. Each test fills a Diagram, then calls a lookup or
 * naming function on one of its lists and compares the node, item or buffer it returns. The rows
 * list mixes waveforms, custom rulers and separators, while each other kind has a list of its own.
 * Row heights and tops use the model's own units: the first row starts at GetDiagramTopY, and y
 * falls as rows are passed.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/model/unique_names.h"

namespace {

// Owns the lists of a small diagram and frees them with their deleters.
class Diagram {
public:
    // Each list is freed with the deleter for the kind it holds. Rows mixes waveforms, rulers and
    // separators, and FreeWaveformItem is the one deleter handed for all of them. Parameters sit
    // in a doubly linked list and are destroyed with the DList call.
    ~Diagram() {
        ListDestroy(rows, FreeWaveformItem);
        ListDestroy(relationships, FreeRelationship);
        ListDestroy(flags, FreeFlagEvent);
        ListDestroy(events, FreeSampleEvent);
        ListDestroy(drawings, FreeDrawing);
        DListDestroy(parameters, kDestroyForward, FreeParameter);
    }
    // Builds the row condensed, so a bus added here reports its stored height. The row is owned by
    // rows from here on, and the pointer is returned so a test can change its fields.
    Waveform* AddWaveform(int kind, const char* name, int height = 700) {
        Waveform* w = NewWaveform();
        w->kind = kind;
        w->condensed = 1;
        w->height = height;
        CopyName(w->name, name);
        ListAppend(rows, w);
        return w;
    }
    // The alias defaults to empty, so FindCustomRulerByName can reach such a ruler only by its
    // name.
    CustomRuler* AddRuler(const char* name, const char* alias = "", int height = 600) {
        CustomRuler* r = NewCustomRuler();
        CopyName(r->name, name);
        CopyName(r->alias, alias);
        r->height = height;
        ListAppend(rows, r);
        return r;
    }
    WaveformSeparator* AddSeparator(const char* name) {
        WaveformSeparator* s = NewWaveformSeparator();
        CopyName(s->name, name);
        ListAppend(rows, s);
        return s;
    }
    void AddRelationship(const char* name) {
        Relationship* r = NewRelationship();
        CopyName(r->name, name);
        ListAppend(relationships, r);
    }
    void AddFlag(const char* name) {
        FlagEvent* f = NewFlagEvent();
        CopyName(f->name, name);
        ListAppend(flags, f);
    }
    void AddSampleEvent(const char* name) {
        SampleEvent* s = NewSampleEvent();
        CopyName(s->name, name);
        ListAppend(events, s);
    }
    void AddDrawing(const char* name) {
        Drawing* d = NewDrawing();
        CopyName(d->name, name);
        ListAppend(drawings, d);
    }
    // Unlike the inline name fields of the other kinds, a parameter's name is a heap copy,
    // released along with the parameter when the list is destroyed.
    Parameter* AddParameter(const char* name) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        DListAppend(parameters, p);
        return p;
    }

    // Every list is created empty as the Diagram is built, so each Add call and each lookup can
    // use it at once.
    ListHeader* rows = ListCreate();
    ListHeader* relationships = ListCreate();
    ListHeader* flags = ListCreate();
    ListHeader* events = ListCreate();
    ListHeader* drawings = ListCreate();
    ListHeader* parameters = ListCreate();
};

// Gives the item of a found node, or null when the lookup found nothing, so one EXPECT_EQ checks
// both outcomes.
void* ItemOf(const SListNode* n) { return n ? n->item : nullptr; }

TEST(Lookups, NamesMatchWithoutRegardToAsciiCaseOnly) {
    Diagram d;
    d.AddRuler("CLK1");
    d.AddSeparator("clk1");
    Waveform* clock = d.AddWaveform(kKindClock, "CLK1");
    Waveform* blank = d.AddWaveform(kKindSignal, "a ");
    EXPECT_EQ(ItemOf(FindWaveformByName("clk1", d.rows)), clock);  // skips the ruler and separator
    EXPECT_EQ(ItemOf(FindWaveformByName("A ", d.rows)), blank);
    EXPECT_EQ(FindWaveformByName("a", d.rows), nullptr);  // blanks count
    // A null list is treated as empty and gives null rather than a node.
    EXPECT_EQ(FindWaveformByName("CLK1", nullptr), nullptr);
    EXPECT_EQ(FindWaveformByName("Ruler", d.rows), nullptr);
    EXPECT_EQ(CompareNoCase("\xC4", "\xE4") == 0, false);  // no folding beyond A-Z
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(CompareNoCase("b", "A"), 0);
}

TEST(Lookups, EachFinderLooksOnlyAtItsKind) {
    Diagram d;
    CustomRuler* ruler = d.AddRuler("@&-Ruler1", "Scale");
    WaveformSeparator* sep = d.AddSeparator("@&-Spacer1");
    d.AddWaveform(kKindSignal, "Scale");
    // Without the alias flag only the name counts. "scale" matches the ruler's alias and the
    // signal's name, yet gives null at 0, so neither the alias nor a row of another kind is
    // searched; at 1 the alias is compared too.
    EXPECT_EQ(ItemOf(FindCustomRulerByName("@&-ruler1", d.rows, 0)), ruler);
    EXPECT_EQ(FindCustomRulerByName("scale", d.rows, 0), nullptr);
    EXPECT_EQ(ItemOf(FindCustomRulerByName("scale", d.rows, 1)), ruler);
    EXPECT_EQ(ItemOf(FindSeparatorByName("@&-SPACER1", d.rows)), sep);
    EXPECT_EQ(FindSeparatorByName("@&-Ruler1", d.rows), nullptr);

    d.AddRelationship("Delay1");
    d.AddFlag("Wait1");
    d.AddSampleEvent("SampleEvent1");
    d.AddDrawing("@&-Draw1");
    EXPECT_NE(FindRelationshipByName("DELAY1", d.relationships), nullptr);
    EXPECT_NE(FindFlagEventByName("wait1", d.flags), nullptr);
    // FindNamedItem takes any list of named items. The last check shows it searches only the list
    // it is given, since Delay1 sits among the relationships.
    EXPECT_NE(FindNamedItem("sampleevent1", d.events), nullptr);
    EXPECT_NE(FindNamedItem("@&-DRAW1", d.drawings), nullptr);
    EXPECT_EQ(FindNamedItem("Delay1", d.events), nullptr);
}

TEST(Lookups, ParameterNamesIgnoreTheirArgumentLists) {
    Diagram d;
    d.AddParameter("tpd");
    Parameter* f = d.AddParameter("f(x, y)");
    // The stored name carries an argument list, and the lookup compares only the part before it,
    // without case. So "F" and "f (a)" both reach "f(x, y)".
    EXPECT_EQ(FindParameterByName("F", d.parameters)->item, f);
    EXPECT_EQ(FindParameterByName("f (a)", d.parameters)->item, f);
    EXPECT_EQ(FindParameterByName("g", d.parameters), nullptr);
    EXPECT_EQ(FindParameterByName("f", nullptr), nullptr);

    struct Case { const char* name; const char* stem; };
    // The stem ends before the opening parenthesis and drops the blanks just before it, so "tpd
    // (a, b)" gives "tpd". With no parenthesis the name is kept whole, trailing blank included,
    // and a name that starts with one gives an empty stem. Each stem is a new heap text the caller
    // frees.
    for (Case c : {Case{"tpd (a, b)", "tpd"}, Case{"tpd(a)", "tpd"}, Case{"tpd ", "tpd "}, Case{"(x)", ""},
                   Case{"", ""}}) {
        char* stem = CopyNameWithoutArgs(c.name);
        EXPECT_STREQ(stem, c.stem) << c.name;
        FreeHeapText(stem);
    }
    // Names are ordered by stem without case: "a(x)" against "B" compares a with b, and "tpd2"
    // sorts after "TPD" because its stem runs on.
    EXPECT_EQ(CompareParameterNames("Tpd (a)", "tPD"), 0);
    EXPECT_LT(CompareParameterNames("a(x)", "B"), 0);
    EXPECT_GT(CompareParameterNames("tpd2", "TPD"), 0);
}

TEST(Lookups, NeighboursInTheWaveformList) {
    Diagram d;
    d.AddWaveform(kKindSignal, "s");
    d.AddRuler("@&-Ruler1");
    Waveform* bit0 = d.AddWaveform(kKindBus, "B_0");
    Waveform* bit1 = d.AddWaveform(kKindBus, "B_1");
    Waveform* bus = d.AddWaveform(kKindBus, "B[1:0]");
    // Only the two bit rows are marked. The row named B[1:0] after them is the bus they belong to,
    // as FindOwnerBusNode shows below.
    bit0->bitRow = bit1->bitRow = 1;
    SListNode* first = SFirst(d.rows);
    SListNode* rulerNode = first->next;
    SListNode* bit0Node = rulerNode->next;
    SListNode* bit1Node = bit0Node->next;

    // The first node has no predecessor, and a node outside the list, such as stranger, gives null
    // too, so the result alone cannot tell these cases apart.
    EXPECT_EQ(FindPreviousNode(d.rows, first), nullptr);
    EXPECT_EQ(FindPreviousNode(d.rows, bit0Node), rulerNode);
    SListNode stranger{nullptr, nullptr};
    EXPECT_EQ(FindPreviousNode(d.rows, &stranger), nullptr);
    // From the ruler the search reaches the signal before it. From the row just after the ruler it
    // gives null, so a ruler ends the search rather than being skipped.
    EXPECT_EQ(GetPreviousSignalNode(rulerNode, d.rows), first);
    EXPECT_EQ(GetPreviousSignalNode(bit0Node, d.rows), nullptr);  // after a ruler
    EXPECT_EQ(GetPreviousSignalNode(bit1Node, d.rows), bit0Node);
    // A bit row leads forward to the bus row that owns it, while a row that is not a bit row is
    // its own owner.
    EXPECT_EQ(ItemOf(FindOwnerBusNode(bit0Node)), bus);
    EXPECT_EQ(FindOwnerBusNode(first), first);
    EXPECT_STREQ(GetObjectNamePtr(rulerNode->item), "@&-Ruler1");
    EXPECT_STREQ(GetObjectNamePtr(bit1), "B_1");
}

// A walk down the rows gives every row the room AdvanceRowY gives it alone, bit rows included:
// the top bit row takes its bus's height, one under a ruler too, a bit row whose name an earlier
// row already has takes what the lookup by name finds, and hidden rows take none.
TEST(RowHeights, AWalkDownTheRowsGivesEachRowItsOwnRoom) {
    Diagram d;
    // Lookups ignore case, so the bit row B_1 further down finds this earlier row by name and
    // takes its 900.
    Waveform* early = d.AddWaveform(kKindSignal, "b_1");
    early->height = 900;
    d.AddRuler("@&-Ruler1");
    Waveform* bit0 = d.AddWaveform(kKindBus, "B_0");
    Waveform* bit1 = d.AddWaveform(kKindBus, "B_1");
    Waveform* bus = d.AddWaveform(kKindBus, "B[1:0]");
    Waveform* hidden = d.AddWaveform(kKindSignal, "h");
    Waveform* top = d.AddWaveform(kKindBus, "C_0");
    Waveform* c = d.AddWaveform(kKindBus, "C[0:0]");
    bit0->bitRow = bit1->bitRow = top->bitRow = 1;
    bit0->height = 400, bit1->height = 500, bus->height = 1200, top->height = 300, c->height = 1500;
    hidden->hidden = 1;
    // The walk runs twice, once with hidden rows left out and once with them shown. Both sides
    // start from kDiagramTopY and hand in 700 as the height.
    for (int showHidden : {0, 1}) {
        std::int32_t alone = kDiagramTopY, walked = kDiagramTopY;
        // RowWalk is built once for the whole list and advanced node by node in order. Each step
        // must match AdvanceRowY called on that row by itself, both in the shown flag it returns
        // and in the y it leaves.
        RowWalk walk(d.rows, showHidden, 700);
        for (SListNode* n = SFirst(d.rows); n; n = n->next) {
            const int shownAlone = AdvanceRowY(n->item, &alone, d.rows, showHidden, 700);
            EXPECT_EQ(walk.Advance(n, &walked), shownAlone) << GetObjectNamePtr(n->item);
            EXPECT_EQ(walked, alone) << GetObjectNamePtr(n->item) << " showHidden " << showHidden;
        }
    }
    EXPECT_EQ(GetWaveformHeight(bit0, d.rows, 700), 1200);  // under the ruler: the bus's height
    // C_0 is the top bit row of C[0:0] with no ruler above, and it takes the bus's 1500 instead of
    // its own 300.
    EXPECT_EQ(GetWaveformHeight(top, d.rows, 700), 1500);
}

TEST(UniqueNames, DefaultNamesTakeTheFirstFreeNumberOfTheirKind) {
    Diagram d;
    d.AddWaveform(kKindSignal, "Sig1");
    d.AddWaveform(kKindClock, "SIG3");
    d.AddRuler("@&-Ruler1");
    d.AddSeparator("@&-Spacer1");
    d.AddSeparator("@&-Spacer2");
    d.AddRelationship("Delay1");
    d.AddRelationship("hold1");
    d.AddFlag("Flag1");
    d.AddFlag("Wait1");
    d.AddSampleEvent("SampleEvent1");
    d.AddDrawing("@&-Draw1");

    struct Case { int kind; const ListHeader* list; const char* expected; };
    // Each kind has its own prefix and takes the first number not used by a name in its list,
    // without case. Sig1 and SIG3 leave Sig2, and hold1 rules out Hold1, giving Hold2. The clock
    // named SIG3 uses no Clk number, so clocks start at Clk1.
    for (Case c : {Case{kKindSignal, d.rows, "Sig2"}, Case{kKindClock, d.rows, "Clk1"}, Case{kKindBus, d.rows, "Bus1"},
                   Case{kKindCustomRuler, d.rows, "@&-Ruler2"}, Case{kKindSeparator, d.rows, "@&-Spacer3"},
                   Case{kKindSampleEvent, d.events, "SampleEvent2"}, Case{kKindFlagEvent, d.flags, "Flag2"},
                   Case{kKindDrawing, d.drawings, "@&-Draw2"}, Case{250, d.relationships, "Delay2"},
                   Case{251, d.relationships, "Constraint1"}, Case{255, d.relationships, "Hold2"}}) {
        char buffer[kNameSize] = "";
        // A null result comes with a name written into the buffer. The buffer starts empty, and
        // these kinds do not use its contents as a base.
        EXPECT_EQ(MakeUniqueName(c.kind, buffer, c.list), nullptr);
        EXPECT_STREQ(buffer, c.expected) << c.kind;
    }
    char flagName[kNameSize] = "Wait";  // the flag type is the base
    MakeUniqueName(kUniqueKindFlagType, flagName, d.flags);
    EXPECT_STREQ(flagName, "Wait2");
    // For these kinds, and for 99, the buffer is left exactly as it was.
    for (int kind : {int{kKindAnnotation}, int{kKindRelationship}, int{kKindTimeBreak}, 99}) {
        char untouched[kNameSize] = "keep";
        MakeUniqueName(kind, untouched, d.rows);
        EXPECT_STREQ(untouched, "keep") << kind;
    }
}

TEST(UniqueNames, RunningPast499GivesAFreshNameNotADuplicate) {
    Diagram d;
    for (int i = 1; i <= 499; ++i) d.AddWaveform(kKindSignal, ("Sig" + std::to_string(i)).c_str());
    char buffer[kNameSize];
    // With Sig1 to Sig499 taken, the search goes on to Sig500 rather than falling back to a name
    // in use. The FindWaveformByName check confirms that name is free.
    EXPECT_EQ(MakeUniqueName(kKindSignal, buffer, d.rows), nullptr);
    EXPECT_STREQ(buffer, "Sig500");
    EXPECT_EQ(FindWaveformByName(buffer, d.rows), nullptr);

    for (int i = 1; i <= 499; ++i) d.AddWaveform(kKindSignal, ("A-" + std::to_string(i)).c_str());
    // Copy names add a dash and a number to the base. A-1 to A-499 are taken, so the count runs on
    // to A-500 in the same way.
    MakeUniqueCopyNameIn(kKindSignal, "A", buffer, sizeof buffer, nullptr, d.rows);
    EXPECT_STREQ(buffer, "A-500");
}

TEST(UniqueNames, LongBaseNamesAreCutSoTheNumberFits) {
    Diagram d;
    const std::string base(79, 'x');
    d.AddRelationship(base.c_str());
    int changed = -1;
    // The 79-character name already exists, so a suffix is needed. The base is cut to 77 so that
    // "_1" fits in the 79 characters a name field keeps, and changed reports the rename.
    const char* name = MakeUniqueRelationshipName(base.c_str(), d.relationships, &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(std::string(name), base.substr(0, 77) + "_1");
    EXPECT_EQ(FindRelationshipByName(name, d.relationships), nullptr);

    char flagName[kNameSize];
    CopyName(flagName, base.c_str());
    MakeUniqueName(kUniqueKindFlagType, flagName, d.flags);
    // The flag type path adds the bare number with no separator, so only one character is cut: 78
    // plus "1". d.flags is empty, so 1 is free.
    EXPECT_EQ(std::string(flagName), base.substr(0, 78) + "1");

    char copy[kNameSize];
    MakeUniqueCopyNameIn(kKindSignal, std::string(200, 'y').c_str(), copy, sizeof copy, nullptr, d.rows);
    // A 200-character base is cut to 77 so that "-1" fits the same 79-character limit. No row
    // starts with y, so 1 is free.
    EXPECT_EQ(std::string(copy), std::string(77, 'y') + "-1");
}

TEST(UniqueNames, SuffixedNamesSkipTakenNumbers) {
    Diagram d;
    d.AddRelationship("Delay1");
    d.AddRelationship("delay1_1");
    d.AddFlag("Flag1");
    d.AddSampleEvent("SampleEvent1");
    int changed = -1;
    // Delay1 is taken, and delay1_1 blocks suffix 1 despite its case, so the first free suffix is
    // 2. A free name such as Delay7 comes back as it was, with changed set to 0.
    EXPECT_STREQ(MakeUniqueRelationshipName("Delay1", d.relationships, &changed), "Delay1_2");
    EXPECT_EQ(changed, 1);
    EXPECT_STREQ(MakeUniqueRelationshipName("Delay7", d.relationships, &changed), "Delay7");
    EXPECT_EQ(changed, 0);
    // The given name keeps its case in the result, even though it matched Flag1 only without case.
    // Null is accepted for changed, as the sample event call shows.
    EXPECT_STREQ(MakeUniqueFlagName("FLAG1", d.flags, &changed), "FLAG1_1");
    EXPECT_EQ(changed, 1);
    EXPECT_STREQ(MakeUniqueSampleEventName("SampleEvent1", d.events, nullptr), "SampleEvent1_1");
}

TEST(UniqueNames, CopyNamesAvoidBothTheDiagramAndTheExtraList) {
    Diagram d;
    d.AddWaveform(kKindSignal, "A");
    d.AddWaveform(kKindSignal, "A-1");
    d.AddRuler("@&-Ruler1");
    d.AddSeparator("@&-Spacer1");
    Diagram pasted;
    pasted.AddWaveform(kKindSignal, "a-2");
    char buffer[kNameSize];
    MakeUniqueCopyNameIn(kKindSignal, "A", buffer, sizeof buffer, nullptr, d.rows);
    EXPECT_STREQ(buffer, "A-2");
    // Numbers are checked against both lists. A-1 is taken in the diagram and a-2, without regard
    // to case, in the extra list, so the first free number is 3.
    MakeUniqueCopyNameIn(kKindSignal, "A", buffer, sizeof buffer, pasted.rows, d.rows);
    EXPECT_STREQ(buffer, "A-3");
    // Rulers and separators ignore the base passed in and take their default name with the next
    // free number, as MakeUniqueName gives them.
    MakeUniqueCopyNameIn(kKindCustomRuler, "whatever", buffer, sizeof buffer, nullptr, d.rows);
    EXPECT_STREQ(buffer, "@&-Ruler2");
    MakeUniqueCopyNameIn(kKindSeparator, "whatever", buffer, sizeof buffer, nullptr, d.rows);
    EXPECT_STREQ(buffer, "@&-Spacer2");
    d.AddRelationship("Setup1-1");
    // Here the relationship list is searched, and the Setup1-1 already in it pushes the copy of
    // Setup1 on to Setup1-2.
    MakeUniqueCopyNameIn(254, "Setup1", buffer, sizeof buffer, nullptr, d.relationships);
    EXPECT_STREQ(buffer, "Setup1-2");
    MakeUniqueCopyNameIn(kKindAnnotation, "N", buffer, sizeof buffer, nullptr, nullptr);
    EXPECT_STREQ(buffer, "N-499");  // a kind that names nothing
}

TEST(RowHeights, LanesGrowARowAndStackedRowsHaveTheirHeights) {
    // Row tops start at -1800 and y falls from there. StackedRowsHeight gives 700 for one row and
    // 1050 for two, so the second stacked row adds only 350.
    EXPECT_EQ(GetDiagramTopY(), -1800);
    EXPECT_EQ(StackedRowsHeight(0), 0);
    EXPECT_EQ(StackedRowsHeight(1), 700);
    EXPECT_EQ(StackedRowsHeight(2), 1050);

    Diagram d;
    Waveform* w = d.AddWaveform(kKindSignal, "S", 700);
    struct Case { int lanes; int height; };
    // With no lanes the row keeps its stored 700. Lanes make it taller: 1200 and then 1550, each
    // 500 above StackedRowsHeight for one and two rows.
    for (Case c : {Case{0, 700}, Case{1, 1200}, Case{2, 1550}}) {
        w->laneCount = c.lanes;
        EXPECT_EQ(GetWaveformHeight(w, d.rows, 700), c.height) << c.lanes;
    }
    // A stored height above what the lanes need is kept: 3000 stands even with two lanes.
    w->height = 3000;
    w->laneCount = 2;
    EXPECT_EQ(GetWaveformHeight(w, d.rows, 700), 3000);
}

TEST(RowHeights, BitRowsAndExpandedBuses) {
    Diagram d;
    Waveform* bit0 = d.AddWaveform(kKindBus, "B_0", 111);
    Waveform* bit1 = d.AddWaveform(kKindBus, "B_1", 222);
    Waveform* bus = d.AddWaveform(kKindBus, "B[1:0]", 900);
    bit0->bitRow = bit1->bitRow = 1;
    // The bus is expanded, yet its top bit row still takes the bus's stored 900, while the second
    // bit row keeps its own 222.
    bus->condensed = 0;
    EXPECT_EQ(GetWaveformHeight(bit0, d.rows, 700), 900);  // the top bit row takes the bus's height
    EXPECT_EQ(GetWaveformHeight(bit1, d.rows, 700), 222);
    EXPECT_EQ(GetWaveformHeight(bus, d.rows, 777), 777);  // an expanded bus: the height handed in
    bus->condensed = 1;
    EXPECT_EQ(GetWaveformHeight(bus, d.rows, 700), 900);
}

TEST(RowHeights, RowTopsSkipHiddenRowsUnlessTheyAreShown) {
    Diagram d;
    Waveform* first = d.AddWaveform(kKindSignal, "A", 700);
    WaveformSeparator* sep = d.AddSeparator("@&-Spacer1");  // 500
    CustomRuler* ruler = d.AddRuler("@&-Ruler1", "", 600);
    Waveform* last = d.AddWaveform(kKindSignal, "B", 800);
    sep->hidden = 1;

    // Each top given here is the y after the row's own height. The first row gives -1800 - 700 =
    // -2500. The ruler gives -2500 - 600 = -3100, because the hidden separator takes no room when
    // hidden rows are not shown.
    EXPECT_EQ(GetWaveformTop(first, d.rows, 0, 700), -2500);
    EXPECT_EQ(GetWaveformTop(ruler, d.rows, 0, 700), -3100);
    // That is -3100 less the last row's 800.
    EXPECT_EQ(GetWaveformTop(sep, d.rows, 0, 700), -3900);  // hidden: the y below all shown rows
    // With hidden rows shown, the separator's 500 counts: -2500 - 500 = -3000, and the last row
    // then reaches -3000 - 600 - 800 = -4400.
    EXPECT_EQ(GetWaveformTop(sep, d.rows, 1, 700), -3000);
    EXPECT_EQ(GetWaveformTop(last, d.rows, 1, 700), -4400);
    Waveform stranger{};
    // A row that is not in the list is not found, and like a hidden row it gets the y below all
    // shown rows.
    EXPECT_EQ(GetWaveformTop(&stranger, d.rows, 0, 700), -3900);

    std::int32_t y = 0;
    // AdvanceRowY reports whether the row is shown and moves y down by its height only then. A
    // hidden separator leaves y at 0, unless hidden rows are shown, when y drops by 500 to -500.
    EXPECT_EQ(AdvanceRowY(sep, &y, d.rows, 0, 700), 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(AdvanceRowY(sep, &y, d.rows, 1, 700), 1);
    EXPECT_EQ(y, -500);

    // y is overwritten, not added to, with the y after the last shown row: -3900 here, and -3100
    // once the last row is hidden and the ruler is the last shown. An empty list gives null and
    // sets y to the diagram top of -1800.
    EXPECT_EQ(GetLastVisibleWaveform(&y, d.rows, 0, 700), last);
    EXPECT_EQ(y, -3900);
    last->hidden = 1;
    EXPECT_EQ(GetLastVisibleWaveform(&y, d.rows, 0, 700), ruler);
    EXPECT_EQ(y, -3100);
    ListHeader* empty = ListCreate();
    EXPECT_EQ(GetLastVisibleWaveform(&y, empty, 0, 700), nullptr);
    EXPECT_EQ(y, -1800);
    ListDestroy(empty, nullptr);
}

}  // namespace
