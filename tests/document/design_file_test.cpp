/*
 * Tests the design-file reader and writer against byte fixtures that the B builder states field by
 * field, so a fixture does not depend on WriteDesign being right. Write runs WriteDesign into a
 * byte vector, and Read runs ReadDesign into a Loaded, whose destructor frees whatever lists were
 * filled. ReadError turns the int code that a refused read throws into a return value, 0 on
 * success. The tests pin the exact bytes of an empty diagram and each record's field order. They
 * also cover older tags' defaults, a FullDiagram's byte-for-byte round trip, selection writing,
 * and the codes for bad and truncated input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/design_file.h"
#include "document/model/lookups.h"
#include "platform/trace.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// States a fixture's bytes field by field, independently of the writer.
struct B {
    Bytes v;
    // Keeps only the low eight bits: u8(0x1FF) appends 0xFF.
    B& u8(int x) { v.push_back(static_cast<std::uint8_t>(x)); return *this; }
    // The bytes are little-endian whatever the host: 0x01020304 appends 04 03 02 01, and through
    // the unsigned cast -1 appends FF FF FF FF.
    B& i32(std::int32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i)));
        return *this;
    }
    // Appends the double's eight bytes as the host holds them in memory, unlike i32, which fixes
    // the byte order itself.
    B& f64(double d) {
        std::uint8_t raw[8];
        std::memcpy(raw, &d, 8);
        v.insert(v.end(), raw, raw + 8);
        return *this;
    }
    // A text is its characters followed by a zero byte: "P" appends 'P' and 0, and "" appends the
    // lone 0.
    B& str(const char* s) {
        v.insert(v.end(), s, s + std::strlen(s));
        return u8(0);
    }
    // A font takes sixty bytes: five 32-bit integers, eight single bytes, then exactly 32 bytes of
    // face name, zeros included, whatever the name's length.
    B& font(const LogFont& f) {
        i32(f.height).i32(f.width).i32(f.escapement).i32(f.orientation).i32(f.weight);
        u8(f.italic).u8(f.underline).u8(f.strikeOut).u8(f.charSet).u8(f.outPrecision).u8(f.clipPrecision);
        u8(f.quality).u8(f.pitchAndFamily);
        for (int i = 0; i < 32; ++i) u8(f.faceName[i]);
        return *this;
    }
    B& add(const Bytes& other) {
        v.insert(v.end(), other.begin(), other.end());
        return *this;
    }
};

Bytes Write(const DiagramSettings& s, const DesignLists& lists, const ListHeader* selection = nullptr,
            bool clip = false, const ClipboardOptions& options = {}) {
    Bytes out;
    BinaryWriter w(out);
    // The "P" follows the 0x01 tag in the output, as EmptyDiagramBytes states it. A null selection
    // writes the whole diagram, and clip false leaves out the clipboard options.
    WriteDesign(w, "P", selection, clip, options, s, lists);
    return out;
}

struct Loaded {
    DiagramSettings settings;
    ClipboardOptions clip;
    DesignLists lists;
    DesignReadResult result;
    // Frees the read lists on every path, including a read that threw after filling some of them,
    // so no test case needs cleanup of its own.
    ~Loaded() { FreeDesignLists(lists); }
};

void Read(const Bytes& bytes, Loaded& l) {
    BinaryReader r(bytes);
    l.result = ReadDesign(r, l.settings, l.clip, l.lists, LogFont{});
}

// Only int exceptions are caught; any other kind passes out of the test as an error.
int ReadError(const Bytes& bytes) {
    Loaded l;
    try {
        Read(bytes, l);
    } catch (int code) {
        return code;
    }
    return 0;
}

// The settings block of a default DiagramSettings, as the layout puts it (field order differs from
// the record's: subscript offset before percent, font ratio before margins, uncertainty colour
// before invalid colour, E5 before E4).
Bytes DefaultSettingsBytes() {
    // The head starts with tag 0x0F. E1 holds six integers, six texts, six fonts and seven texts.
    // E2 holds six integers, E3 five, E5 four and E4 three; the last of E4's is the year, which
    // the empty-diagram test reads back as 2006. Five texts and three integers close the block.
    B b;
    b.u8(0x0F).f64(1.0).i32(kUnitNs).i32(0).str("").f64(0.0).i32(0).i32(0).i32(0).i32(0).i32(0);
    b.u8(0xE1).i32(1).i32(100).i32(0).i32(0).i32(0).i32(0);
    for (int i = 0; i < 6; ++i) b.str("");
    for (int i = 0; i < 6; ++i) b.font(LogFont{});
    for (int i = 0; i < 7; ++i) b.str("");
    b.u8(0xE2);
    for (int i = 0; i < 6; ++i) b.i32(0);
    b.u8(0xE3).i32(0).i32(1).i32(0).i32(0).i32(0);
    b.u8(0xE5).i32(80).i32(250).i32(90).i32(400);
    b.u8(0xE4).i32(1).i32(0).i32(2006);
    for (int i = 0; i < 5; ++i) b.str("");
    b.i32(0).i32(0).i32(0);
    return b.v;
}

Bytes EmptyDiagramBytes() {
    B b;
    // After the head come the 0x0B block and then the lists in the order 0x05, 0x06, 0x07, 0x08,
    // 0x04, 0x0A. Each list is opened by its tag and closed by 0xFE even when empty.
    b.u8(0x01).str("P").add(DefaultSettingsBytes());
    b.u8(0x0B).u8(0xFE).u8(0x05).u8(0xFE).u8(0x06).u8(0xFE).u8(0x07).u8(0xFE).u8(0x08).u8(0xFE);
    b.u8(0x04).u8(0xFE).u8(0x0A).u8(0xFE);
    return b.v;
}

// Everything up to the rows block of an empty diagram (for fixtures of one record).
Bytes PrefixBeforeRows() {
    B b;
    // Fixtures built on this prefix leave out the 0x0B block that the writer puts before the rows,
    // and the reader still takes them.
    b.u8(0x01).str("P").add(DefaultSettingsBytes());
    return b.v;
}
Bytes WithRows(const Bytes& rows) {
    B b;
    // Puts the given row records between 0x05 and its 0xFE, then closes every later list empty.
    b.add(PrefixBeforeRows()).u8(0x05).add(rows).u8(0xFE);
    b.u8(0x06).u8(0xFE).u8(0x07).u8(0xFE).u8(0x08).u8(0xFE).u8(0x04).u8(0xFE).u8(0x0A).u8(0xFE);
    return b.v;
}
Bytes WithFlags(const Bytes& flags) {
    B b;
    // Flags are the last list, so the records go between 0x0A and the final 0xFE, after five empty
    // lists.
    b.add(PrefixBeforeRows()).u8(0x05).u8(0xFE);
    b.u8(0x06).u8(0xFE).u8(0x07).u8(0xFE).u8(0x08).u8(0xFE).u8(0x04).u8(0xFE).u8(0x0A).add(flags).u8(0xFE);
    return b.v;
}

TEST(DesignFile, EmptyDiagramIsWrittenByteForByteAndReadsBack) {
    DiagramSettings s;
    DesignLists lists;
    // Only the rows list is created, and the writer's output still matches the fixture, whose
    // other lists are empty blocks.
    lists.waveforms = ListCreate();
    EXPECT_EQ(Write(s, lists), EmptyDiagramBytes());

    Loaded l;
    Read(EmptyDiagramBytes(), l);
    ASSERT_NE(l.lists.waveforms, nullptr);
    EXPECT_EQ(l.lists.waveforms->count, 0);
    // An empty block reads back as no list at all for relationships and drawings, but as an empty
    // list for rows.
    EXPECT_EQ(l.lists.relationships, nullptr);
    EXPECT_EQ(l.lists.drawings, nullptr);
    EXPECT_FALSE(l.result.hadClipboardOptions);
    EXPECT_EQ(l.settings.year, 2006);
    // This lists is not inside a Loaded, so its one list is destroyed here.
    ListDestroy(lists.waveforms, nullptr);
}

TEST(DesignFile, EdgeAndSignalFieldsFollowTheFileOrder) {
    B row;
    // Tag 0x12, the kind and the name open each row. The integers, texts and doubles that follow
    // are the row's fields in file order, which the expectations below map to members.
    row.u8(0x12).i32(kKindClock).str("clk");
    row.i32(1).i32(0).i32(1).i32(0).i32(0).i32(1).i32(900).i32(kStateHigh).i32(kLabelTime).str("");
    row.f64(1).f64(2).f64(3).f64(4).f64(50.0).f64(1000.0).i32(40);
    row.i32(2).i32(0x0000FF).i32(1).i32(0x11).i32(0).str("a").str("b").str("3").str("4").i32(2);
    row.i32(1).i32(0).i32(0).i32(0).i32(0).str("").i32(1).str("base").f64(2.0);
    row.u8(0xE5).i32(3);  // no bit index: reads as -1
    // 0x09 opens the edge list, and each 0x10 is one edge. The 0xE4 text and 0xE5 integer after
    // the first edge extend that edge, not the row, as its Text and arrowHead show.
    row.u8(0x09);
    row.u8(0x10).i32(kStateLow).i32(1).i32(0).i32(1).f64(500.0).i32(-1).str("x+1").f64(-1).f64(7).i32(0).i32(0);
    row.u8(0xE4).str("hello").u8(0xE5).i32(1);
    row.u8(0x10).i32(kStateHigh).i32(0).i32(1).i32(0).f64(250.0).i32(-1).str("").f64(-1).f64(-1).i32(0).i32(0);
    // This 0xFE ends the edge list; WithRows adds the one that ends the rows list.
    row.u8(0xFE);

    Loaded l;
    Read(WithRows(row.v), l);
    ASSERT_EQ(ListCount(l.lists.waveforms), 1);
    auto* w = static_cast<Waveform*>(SFirst(l.lists.waveforms)->item);
    EXPECT_EQ(w->kind, kKindClock);
    EXPECT_STREQ(w->name, "clk");
    EXPECT_EQ(w->locked, 0) << "a clock is never locked after reading";
    EXPECT_EQ(w->slopedEdges, 1);
    EXPECT_EQ(w->dashed, 1);
    EXPECT_EQ(w->height, 900);
    EXPECT_EQ(w->gridShown, 1) << "grid shown comes after the initial value";
    EXPECT_EQ(w->dutyCycle, 40);
    EXPECT_EQ(w->gridEdges, 0x11);
    EXPECT_STREQ(w->gridEndEvent, "4");
    EXPECT_STREQ(w->sourceClock, "base");
    EXPECT_EQ(w->bitIndex, -1);
    EXPECT_EQ(w->arrowHeads, 3);
    EXPECT_EQ(w->labelText, nullptr);
    ASSERT_EQ(ListCount(w->edges), 2);
    auto* e0 = static_cast<Edge*>(SFirst(w->edges)->item);
    auto* e1 = static_cast<Edge*>(SLast(w->edges)->item);
    // The expected indices 0 and 2 show that an edge's index is not its place in the list.
    EXPECT_EQ(e0->index, 0);
    EXPECT_EQ(e1->index, 2);
    EXPECT_EQ(e0->locked, 1);
    EXPECT_EQ(e0->dashed, 1);
    EXPECT_DOUBLE_EQ(e0->duration, 500.0);
    EXPECT_STREQ(e0->ValueExpr(), "x+1");
    EXPECT_DOUBLE_EQ(e0->maxUncertainty, 7.0);
    EXPECT_STREQ(e0->Text(), "hello");
    EXPECT_EQ(e0->arrowHead, 1);
    EXPECT_EQ(e1->gridMark, 1);
    EXPECT_EQ(e1->ValueExpr(), nullptr);
    EXPECT_EQ(e1->Text(), nullptr);
}

// A signal row of the given initial state with one edge of the given fields.
Bytes OneEdgeRow(std::int32_t initialState, std::int32_t state, std::int32_t labelType, std::int32_t locked,
                 std::int32_t gridPosition) {
    // Everything is fixed except the row's initial state and the edge's state, label type, locked
    // flag and grid place. The edge's peak count is 3.
    B row;
    row.u8(0x12).i32(kKindSignal).str("s");
    row.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(900).i32(initialState).i32(kLabelDefault).str("");
    row.f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).i32(50);
    row.i32(0).i32(0).i32(0).i32(0).i32(0).str("").str("").str("").str("").i32(1);
    row.i32(1).i32(0).i32(0).i32(0).i32(0).str("").i32(0).str("").f64(1.0);
    row.u8(0x09);
    row.u8(0x10).i32(state).i32(locked).i32(0).i32(0).f64(500.0).i32(labelType).str("").f64(-1).f64(-1);
    row.i32(3).i32(gridPosition);
    row.u8(0xFE);
    return WithRows(row.v);
}

// An edge keeps its state and label type in a byte and its flags in bits: codes that do not fit
// are refused rather than wrapped, and a flag reads any non-zero value as set.
TEST(DesignFile, EdgeCodesOutsideAByteAreRefusedAndFlagsReadAsSet) {
    // A state or label type from -128 to 127 reads as written, and anything beyond throws
    // kDesignBadTag; a row's initial state of 256 is refused the same way. Flags of 2 and -1 read
    // as set, and a grid place of 2 reads as not set.
    struct Case {
        const char* what;
        std::int32_t initialState, state, labelType, locked, gridPosition;
        int code;
    } cases[] = {
        {"largest codes", kStateLow, 127, 127, 1, 1, 0},
        {"smallest codes", -128, -128, -128, 0, 0, 0},
        {"state above a byte", kStateLow, 128, kLabelDefault, 0, 0, kDesignBadTag},
        {"state below a byte", kStateLow, -129, kLabelDefault, 0, 0, kDesignBadTag},
        {"label type above a byte", kStateLow, kStateHigh, 300, 0, 0, kDesignBadTag},
        {"label type far below", kStateLow, kStateHigh, INT32_MIN, 0, 0, kDesignBadTag},
        {"row's initial state above a byte", 256, kStateHigh, kLabelDefault, 0, 0, kDesignBadTag},
        {"flag of 2, grid place of 2", kStateLow, kStateBounce, kLabelDefault, 2, 2, 0},
        {"flag of -1", kStateLow, kStateBounce, kLabelDefault, -1, 1, 0},
    };
    for (const Case& c : cases) {
        Loaded l;
        int code = 0;
        try {
            Read(OneEdgeRow(c.initialState, c.state, c.labelType, c.locked, c.gridPosition), l);
        } catch (int thrown) {
            code = thrown;
        }
        ASSERT_EQ(code, c.code) << c.what;
        // A refused read leaves no row or edge to check.
        if (code) continue;
        const auto* w = static_cast<const Waveform*>(SFirst(l.lists.waveforms)->item);
        const auto* e = static_cast<const Edge*>(SFirst(w->edges)->item);
        EXPECT_EQ(w->initialState, c.initialState) << c.what;
        EXPECT_EQ(e->state, c.state) << c.what;
        EXPECT_EQ(e->labelType, c.labelType) << c.what;
        EXPECT_EQ(e->locked, c.locked != 0) << c.what;
        EXPECT_EQ(e->gridPosition, c.gridPosition == 1) << c.what << ": only 1 has put the grid line at the end";
        EXPECT_EQ(e->peakCount, 3) << c.what;
        EXPECT_EQ(e->texts, nullptr) << c.what << ": an edge without texts has no block of them";
        // What reads back writes back as 32-bit values, the flags as 0 or 1.
        Bytes again = Write(l.settings, l.lists);
        Loaded back;
        Read(again, back);
        // The first edge of the first row of the rewritten file.
        const auto* e2 = static_cast<const Edge*>(SFirst(static_cast<const Waveform*>(SFirst(back.lists.waveforms)->item)->edges)->item);
        EXPECT_EQ(e2->state, e->state) << c.what;
        EXPECT_EQ(e2->labelType, e->labelType) << c.what;
        EXPECT_EQ(e2->locked, e->locked) << c.what;
    }
}

TEST(DesignFile, OlderLayoutsTakeTheirDefaults) {
    // A separator of code 50 reads as kind 6 with no texts and is written back with code 51;
    // the texts of codes 50 and 6 take the normal font weight.
    B sep;
    // Code 50 carries two integers, 7 and 8, after the fields of kind 6, and the second of them
    // lands in keptInt2.
    sep.u8(0x12).i32(50).i32(600).i32(2).str("--").i32(1).i32(7).i32(8);
    sep.u8(0x12).i32(6).i32(500).i32(0).str("six");
    Loaded l;
    Read(WithRows(sep.v), l);
    auto* s = static_cast<WaveformSeparator*>(SFirst(l.lists.waveforms)->item);
    EXPECT_EQ(s->kind, kKindSeparator);
    EXPECT_EQ(s->height, 600);
    EXPECT_EQ(s->extendToWorkArea, 1);
    EXPECT_EQ(s->keptInt2, 8);
    EXPECT_EQ(s->blocks[0].text, nullptr);
    for (SListNode* n = SFirst(l.lists.waveforms); n; n = n->next)
        for (const SeparatorTextBlock& b : static_cast<WaveformSeparator*>(n->item)->blocks)
            EXPECT_EQ(b.font.weight, kFontWeightNormal);
    Bytes again = Write(l.settings, l.lists);
    // The rewritten record is found as tag 0x12 followed by 51 as a 32-bit little-endian integer.
    const Bytes code51 = B().u8(0x12).i32(51).v;
    EXPECT_NE(std::search(again.begin(), again.end(), code51.begin(), code51.end()), again.end());

    // Old flags: 0x17 with type code 3 is "Stop" unless an 0xE6 text follows; an empty display name
    // takes the name.
    auto flagBody = [](B& b, const char* name) {
        // Type code 3 comes first, then the name, the trigger row and an empty text. After the
        // font come an empty label and the comment "note".
        b.i32(3).i32(0).i32(0).str(name).str("trig").str("").f64(0).f64(100).i32(0).i32(0).i32(0);
        b.font(LogFont{}).i32(0).str("").str("note");
    };
    B flags;
    flags.u8(0x17);
    flagBody(flags, "F1");
    flags.u8(0x17);
    flagBody(flags, "F2");
    flags.u8(0xE6).str("Custom");
    // 0x1D takes the same body, then a byte, a type text and a display name. F3's display name is
    // empty, so it falls back to F3.
    flags.u8(0x1D);
    flagBody(flags, "F3");
    flags.u8(0x00).str("Idle").str("");  // the byte before the type is taken whatever its value
    Loaded f;
    Read(WithFlags(flags.v), f);
    ASSERT_EQ(ListCount(f.lists.flagEvents), 3);
    SListNode* n = SFirst(f.lists.flagEvents);
    auto* f1 = static_cast<FlagEvent*>(n->item);
    auto* f2 = static_cast<FlagEvent*>(n->next->item);
    auto* f3 = static_cast<FlagEvent*>(n->next->next->item);
    EXPECT_STREQ(f1->flagType, "Stop");
    EXPECT_STREQ(f1->displayName, "F1");
    EXPECT_STREQ(f1->comment, "note");
    EXPECT_STREQ(f2->flagType, "Custom");
    EXPECT_STREQ(f3->flagType, "Idle");
    EXPECT_STREQ(f3->displayName, "F3");
    EXPECT_DOUBLE_EQ(f3->labelOffsetY, kLabelOffsetDefaultY);
}

TEST(DesignFile, OldRelationshipShowsItsIdentifierAndPointsAreNormalised) {
    B rel;
    // Tag 0x15 has no display name of its own, so the identifier Measure1 shows. The start point
    // is written as 5 and the end point as 0.
    rel.u8(0x15).i32(kRelMeasure).f64(10).f64(20).i32(-1).f64(30).str("Measure1").str("");
    rel.str("a").i32(1).i32(5).str("b").i32(3).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(2).i32(0xFF);
    rel.font(LogFont{}).str("lbl").str("10").i32(2);
    B file;
    // Relationships are the 0x06 list, right after the empty rows list.
    file.add(PrefixBeforeRows()).u8(0x05).u8(0xFE).u8(0x06).add(rel.v).u8(0xFE);
    file.u8(0x07).u8(0xFE).u8(0x08).u8(0xFE).u8(0x04).u8(0xFE).u8(0x0A).u8(0xFE);
    Loaded l;
    Read(file.v, l);
    auto* r = static_cast<Relationship*>(SFirst(l.lists.relationships)->item);
    EXPECT_STREQ(r->displayName, "Measure1");
    EXPECT_EQ(r->startPoint, 1) << "5 is not 0 or 1";
    EXPECT_EQ(r->endPoint, 0);
    EXPECT_EQ(r->newFlag, 1);
    EXPECT_EQ(r->keptInts[0], 0);
    EXPECT_DOUBLE_EQ(r->labelOffsetY, kLabelOffsetDefaultY);
    EXPECT_EQ(r->colour, 0xFFu);
    EXPECT_STREQ(r->valueExpr, "10");
    EXPECT_EQ(r->lineStyle, 2);
}

// The sample-event and relationship layouts of each tag, each older one a prefix of the newer.
TEST(DesignFile, EveryOlderSampleEventAndRelationshipTagReads) {
    auto sampleBody = [](B& b) {
        b.i32(0).i32(-1).str("SE1").str("trig").i32(3).str("second").f64(1).f64(2).f64(3).f64(4);
        b.i32(1).i32(2).i32(3).i32(4).font(LogFont{}).i32(7).str("lbl").str("cmt");
    };
    auto relBody = [](B& b) {
        b.i32(kRelDelay).f64(10).f64(20).i32(-1).f64(30).str("Delay1").str("").str("a").i32(1).i32(0);
        b.str("b").i32(3).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0xFF);
        b.font(LogFont{}).str("").str("tpd").i32(1);
    };
    // Each case gives a tag and the fields it adds after the common body. The display name stays
    // the identifier, SE1 or Delay1, until a tag carries a shown name. The label offset Y stays
    // kLabelOffsetDefaultY until a pair is stored, and newFlag is 1 only for the two oldest
    // relationship tags.
    struct Case {
        int tag;
        std::vector<std::string> tail;  // "s:" inline text, "i:" int, "p:" pair of doubles
        const char* display;
        const char* host;
        double offsetY;
        int newFlag;
    } samples[] = {
        {0x16, {}, "SE1", "", kLabelOffsetDefaultY, 0},
        {0x1B, {"s:host"}, "SE1", "host", kLabelOffsetDefaultY, 0},
        {0x1C, {"s:host", "s:shown"}, "shown", "host", kLabelOffsetDefaultY, 0},
        {0x21, {"s:host", "s:shown", "p:6"}, "shown", "host", 6.0, 0},
    },
      relationships[] = {
        {0x15, {}, "Delay1", "", kLabelOffsetDefaultY, 1},
        {0x1A, {"s:shown", "s:host"}, "shown", "host", kLabelOffsetDefaultY, 1},
        {0x1E, {"s:shown", "s:host", "i:0", "i:1", "i:2", "i:3"}, "shown", "host", kLabelOffsetDefaultY, 0},
        {0x22, {"s:shown", "s:host", "i:0", "i:1", "i:2", "i:3", "p:6"}, "shown", "host", 6.0, 0},
    };
    auto tail = [](B& b, const std::vector<std::string>& items) {
        for (const std::string& t : items) {
            if (t[0] == 's') b.str(t.c_str() + 2);
            if (t[0] == 'i') b.i32(std::stoi(t.substr(2)));
            // A pair is an X of 5 and the case's Y, so "p:6" appends 5.0 and then 6.0.
            if (t[0] == 'p') b.f64(5).f64(std::stod(t.substr(2)));
        }
    };
    for (const Case& c : samples) {
        B se;
        se.u8(c.tag);
        sampleBody(se);
        tail(se, c.tail);
        B file;
        // Sample events are the 0x04 list, which comes after the time-break list 0x08.
        file.add(PrefixBeforeRows()).u8(0x05).u8(0xFE).u8(0x06).u8(0xFE).u8(0x07).u8(0xFE).u8(0x08).u8(0xFE);
        file.u8(0x04).add(se.v).u8(0xFE).u8(0x0A).u8(0xFE);
        Loaded l;
        Read(file.v, l);
        auto* e = static_cast<SampleEvent*>(SFirst(l.lists.sampleEvents)->item);
        EXPECT_STREQ(e->displayName, c.display) << c.tag;
        EXPECT_STREQ(e->hostRow, c.host) << c.tag;
        EXPECT_DOUBLE_EQ(e->labelOffsetY, c.offsetY) << c.tag;
        EXPECT_STREQ(e->secondRow, "second");
        EXPECT_DOUBLE_EQ(e->boxMax, 4.0);
        EXPECT_EQ(e->labelType, 4);
        EXPECT_STREQ(e->comment, "cmt");
    }
    for (const Case& c : relationships) {
        B rel;
        rel.u8(c.tag);
        relBody(rel);
        tail(rel, c.tail);
        B file;
        file.add(PrefixBeforeRows()).u8(0x05).u8(0xFE).u8(0x06).add(rel.v).u8(0xFE);
        file.u8(0x07).u8(0xFE).u8(0x08).u8(0xFE).u8(0x04).u8(0xFE).u8(0x0A).u8(0xFE);
        Loaded l;
        Read(file.v, l);
        auto* r = static_cast<Relationship*>(SFirst(l.lists.relationships)->item);
        EXPECT_STREQ(r->displayName, c.display) << c.tag;
        EXPECT_STREQ(r->hostRow, c.host) << c.tag;
        EXPECT_DOUBLE_EQ(r->labelOffsetY, c.offsetY) << c.tag;
        EXPECT_EQ(r->newFlag, c.newFlag) << c.tag;
        // Only tags from 0x1E on carry the four integers. From 0, 1, 2, 3, the test expects
        // keptInts[2] to be 3.
        if (c.tag >= 0x1E) {
            EXPECT_EQ(r->keptInts[2], 3) << c.tag;
        }
        EXPECT_STREQ(r->valueExpr, "tpd");
        EXPECT_EQ(r->endPoint, 1);
    }
}

TEST(DesignFile, OldAnnotationHasNoAnchorModeAndIdsFollowTheReadOrder) {
    auto body = [](B& b, const char* text) {
        b.i32(0).f64(1).f64(2).f64(3).f64(4).i32(0).i32(0).i32(1).i32(0).str("row").i32(-2).i32(1);
        b.font(LogFont{}).i32(0).str(text);
    };
    B list;
    list.u8(0x13);
    body(list, "old");
    list.u8(0x19);
    body(list, "new");
    // Only 0x19 carries this trailing anchor mode, 4 here. The 0x13 record ends at its text and
    // reads with anchor mode 0.
    list.i32(4);
    B file;
    file.add(PrefixBeforeRows()).u8(0x05).u8(0xFE).u8(0x06).u8(0xFE).u8(0x07).add(list.v).u8(0xFE);
    file.u8(0x08).u8(0xFE).u8(0x04).u8(0xFE).u8(0x0A).u8(0xFE);
    Loaded l;
    Read(file.v, l);
    ASSERT_EQ(ListCount(l.lists.annotations), 2);
    auto* a1 = static_cast<Annotation*>(SFirst(l.lists.annotations)->item);
    auto* a2 = static_cast<Annotation*>(SLast(l.lists.annotations)->item);
    EXPECT_EQ(a1->anchorMode, 0);
    EXPECT_EQ(a2->anchorMode, 4);
    // Ids are given 1 and 2 in the order the records are read, whatever their tags.
    EXPECT_EQ(a1->id, 1);
    EXPECT_EQ(a2->id, 2);
    EXPECT_EQ(a1->attachMode, 1);
    EXPECT_STREQ(a1->rowName, "row");
    EXPECT_DOUBLE_EQ(a2->boxHeight, 4.0);
    EXPECT_STREQ(a2->text, "new");
}

TEST(DesignFile, ExtensionChainStopsAtTheFirstMissingBlock) {
    B b;
    Bytes settings = DefaultSettingsBytes();
    // Keep only the head and E1 (E1 ends where E2 begins).
    std::size_t e2 = 0;
    // E2 is its tag and six 4-byte integers, 25 bytes, so its tag sits 25 bytes before E3's.
    // Scanning down from the end keeps the lowest index where that holds, and the kept settings
    // stop just before E2.
    for (std::size_t i = settings.size(); i-- > 0;)
        if (settings[i] == 0xE2 && i + 25 < settings.size() && settings[i + 25] == 0xE3) e2 = i;
    ASSERT_GT(e2, 0u);
    b.u8(0x01).str("P").add(Bytes(settings.begin(), settings.begin() + e2));
    b.u8(0x05).u8(0xFE).u8(0x06).u8(0xFE).u8(0x07).u8(0xFE).u8(0x08).u8(0xFE).u8(0x04).u8(0xFE).u8(0x0A).u8(0xFE);
    Loaded l;
    // Values are set before the read to tell a colour the reader cleared from one it never
    // touched, and a width it kept from one it wrote.
    for (Colour& c : l.settings.headerFooterColour) c = 0x123456;
    l.settings.paramColumnWidths[0] = 81;
    Read(b.v, l);
    EXPECT_EQ(l.settings.headerFooterColour[3], 0u) << "colours are cleared before looking for E2";
    EXPECT_EQ(l.settings.paramColumnWidths[0], 81) << "widths keep the new document's values";
}

// A diagram holding every kind of object, with texts and values that differ field by field.
struct FullDiagram {
    DiagramSettings s;
    DesignLists lists;
    // Every value set differs from its default, so a field the writer or reader drops or misplaces
    // breaks the round trip or the checks.
    FullDiagram() {
        s.zoom = 2.5;
        s.valueUnit = kUnitPs;
        s.shownUnit = kUnitUs;
        s.endOfDiagram = 1e9;
        s.nameColumnWidth = 2500;
        CopyName(s.markedWaveform, "clk");
        s.subscriptOffset = 3;
        s.subscriptPercent = 70;
        s.marginLeft = 12;
        s.printFontRatio = 90;
        s.headerFooterText[4] = "%title";
        s.headerFooterFont[2] = MakeLogFont("Courier", 9, true);
        s.headerFooterColour[5] = 0xFF00;
        s.properties[kPropAuthor] = "me";
        s.properties[kPropDocNumber] = "D-1";
        s.properties[11] = "last";
        s.fileInts[2] = 9;
        s.uncertaintyColour = 0x808080;
        s.invalidColour = 0x0000FF;
        s.paramColumnWidths[3] = 401;

        lists.parameters = ListCreate();
        Parameter* p = NewParameter();
        p->name = CopyHeapText("tpd");
        p->expression = CopyHeapText("[1, 2]");
        p->minimum = 1e6;
        p->maximum = 2e6;
        p->isCouple = 1;
        DListAppend(lists.parameters, p);

        lists.waveforms = ListCreate();
        Waveform* w = NewWaveform();
        w->kind = kKindBus;
        CopyName(w->name, "data[7:0]");
        w->bitCount = 8;
        w->msb = 7;
        w->radix = 1;
        w->bitIndex = 3;
        w->arrowHeads = 2;
        CopyName(w->initialValue, "FF");
        w->labelText = CopyHeapText("lbl");
        w->edges = ListCreate();
        Edge* e = NewEdge("A5", kLabelValue, kStateValid, 12345.5);
        TakeEdgeHeapText(e, &EdgeTexts::text, CopyHeapText("txt"));
        e->minUncertainty = 3;
        ListAppend(w->edges, e);
        // A second edge with no value, no text and label type -1 covers the empty case beside the
        // first.
        ListAppend(w->edges, NewEdge(nullptr, -1, kStateBounce, 10));
        ListAppend(lists.waveforms, w);

        CustomRuler* r = NewCustomRuler();
        CopyName(r->name, "@&-Ruler1");
        r->endTime = 100;
        r->steps = 2;
        r->font = MakeLogFont("Arial", 8);
        RulerGraduation* g = NewRulerGraduation();
        g->time = 50;
        g->text = CopyHeapText("half");
        ListAppend(r->graduations, g);
        ListAppend(lists.waveforms, r);

        WaveformSeparator* sep = NewWaveformSeparator();
        CopyName(sep->name, "@&-Spacer1");
        sep->blocks[1].text = CopyHeapText("middle");
        sep->blocks[2].colour = 0xABCDEF;
        ListAppend(lists.waveforms, sep);

        lists.relationships = ListCreate();
        Relationship* rel = NewRelationship();
        CopyName(rel->name, "Delay1");
        CopyName(rel->displayName, "tpd");
        CopyName(rel->startRow, "data[7:0]");
        rel->endEdge = 3;
        rel->valueExpr = CopyHeapText("tpd");
        rel->keptInts[1] = 4;
        rel->labelOffsetX = 5;
        rel->labelOffsetY = 6;
        ListAppend(lists.relationships, rel);

        lists.annotations = ListCreate();
        Annotation* a = NewAnnotation(lists.annotations, LogFont{});
        a->x = 1;
        a->y = 2;
        a->text = CopyHeapText("line1\r\nline2");
        a->anchorMode = 3;
        a->edgeIndex = kAnyEdge;
        ListAppend(lists.annotations, a);

        lists.timeBreaks = ListCreate();
        TimeBreak* b = NewTimeBreak();
        b->time = 77;
        b->style = 2;
        ListAppend(lists.timeBreaks, b);

        lists.sampleEvents = ListCreate();
        SampleEvent* se = NewSampleEvent();
        CopyName(se->name, "SampleEvent1");
        CopyName(se->hostRow, "host");
        se->boxMax = 9;
        se->comment = CopyHeapText("c");
        ListAppend(lists.sampleEvents, se);

        lists.drawings = ListCreate();
        Drawing* d = NewDrawing();
        d->drawingKind = kDrawBrace;
        CopyName(d->name, "@&-Draw1");
        d->x2 = 10;
        d->braceSide = 1;
        d->labelText = CopyHeapText("brace");
        ListAppend(lists.drawings, d);

        lists.flagEvents = ListCreate();
        FlagEvent* f = NewFlagEvent();
        CopyName(f->name, "Flag1");
        CopyName(f->flagType, "Interrupt");
        CopyName(f->displayName, "F");
        f->storedTop = 2100;
        ListAppend(lists.flagEvents, f);
        // A flag added with its name left as the dialog proposed it: it shows its name.
        FlagEvent* unnamed = NewFlagEvent();
        CopyName(unnamed->name, "Flag2");
        CopyName(unnamed->flagType, "Wait");
        ListAppend(lists.flagEvents, unnamed);
    }
    ~FullDiagram() { FreeDesignLists(lists); }
};

TEST(DesignFile, EveryObjectKindRoundTripsByteForByte) {
    FullDiagram d;
    ClipboardOptions clip;
    clip.fromWaveform = "a";
    clip.timeTo = 40;
    clip.monochrome = 1;
    clip.sizeUnit = 2;  // not stored
    Bytes first = Write(d.s, d.lists, nullptr, true, clip);

    Loaded l;
    Read(first, l);
    EXPECT_TRUE(l.result.hadClipboardOptions);
    EXPECT_EQ(l.clip.fromWaveform, "a");
    EXPECT_EQ(l.clip.timeTo, 40);
    EXPECT_EQ(l.clip.monochrome, 1);
    // The second write uses what was read, clipboard options included. sizeUnit is not in the
    // file, so losing it does not change the bytes.
    Bytes second = Write(l.settings, l.lists, nullptr, true, l.clip);
    // The position of the first differing byte goes into the failure message.
    auto diff = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_EQ(second, first) << "first difference at byte " << (diff.first - first.begin());

    EXPECT_DOUBLE_EQ(l.settings.zoom, 2.5);
    EXPECT_EQ(l.settings.valueUnit, kUnitPs);
    EXPECT_EQ(l.settings.shownUnit, kUnitUs);
    EXPECT_EQ(l.settings.subscriptOffset, 3);
    EXPECT_EQ(l.settings.subscriptPercent, 70);
    EXPECT_EQ(l.settings.headerFooterFont[2], d.s.headerFooterFont[2]);
    EXPECT_EQ(l.settings.properties[kPropDocNumber], "D-1");
    EXPECT_EQ(l.settings.properties[11], "last");
    EXPECT_EQ(l.settings.uncertaintyColour, 0x808080u);
    EXPECT_EQ(l.settings.invalidColour, 0x0000FFu);

    auto* p = static_cast<Parameter*>(DFirst(l.lists.parameters)->item);
    EXPECT_STREQ(p->name, "tpd");
    EXPECT_EQ(p->isCouple, 1);
    ASSERT_EQ(ListCount(l.lists.waveforms), 3);
    SListNode* n = SFirst(l.lists.waveforms);
    auto* bus = static_cast<Waveform*>(n->item);
    EXPECT_EQ(bus->bitIndex, 3);
    EXPECT_STREQ(static_cast<Edge*>(SFirst(bus->edges)->item)->Text(), "txt");
    auto* ruler = static_cast<CustomRuler*>(n->next->item);
    EXPECT_EQ(ruler->kind, kKindCustomRuler);
    EXPECT_STREQ(static_cast<RulerGraduation*>(SFirst(ruler->graduations)->item)->text, "half");
    auto* sep = static_cast<WaveformSeparator*>(n->next->next->item);
    EXPECT_STREQ(sep->blocks[1].text, "middle");
    auto* a = static_cast<Annotation*>(SFirst(l.lists.annotations)->item);
    EXPECT_EQ(a->id, 1);
    EXPECT_STREQ(a->text, "line1\r\nline2");
    EXPECT_EQ(a->anchorMode, 3);
    auto* d0 = static_cast<Drawing*>(SFirst(l.lists.drawings)->item);
    EXPECT_EQ(d0->braceSide, 1);
    auto* f = static_cast<FlagEvent*>(SFirst(l.lists.flagEvents)->item);
    EXPECT_STREQ(f->flagType, "Interrupt");
    EXPECT_EQ(f->storedTop, 2100);
    // The second flag has no display name set, and it reads back showing its name, Flag2.
    EXPECT_STREQ(static_cast<FlagEvent*>(SFirst(l.lists.flagEvents)->next->item)->displayName, "Flag2");
}

// The unit times are shown in travels in the first of the three integers an earlier build keeps
// and uses for nothing, marked, and only where that integer is 0; the head keeps the unit the
// values read in. Shown in that unit, the integers are written as read.
TEST(DesignFile, TheShownUnitTravelsWhereEarlierBuildsKeepAnIntegerTheyDoNotRead) {
    // Each case gives the first integer and the shown unit set, what the file holds in that
    // integer, and what reads back. With 0 and microseconds, the file holds kShownUnitMark +
    // kUnitUs and reads back as shown unit kUnitUs with integer 0. With 7, the integer stays 7 and
    // the microseconds are lost. A marked value already in place reads back unchanged and gives no
    // unit.
    struct Case {
        std::int32_t first, shown;
        std::int32_t written, readShown, readFirst;
    } cases[] = {
        {0, kUnitNs, 0, kUnitNs, 0},
        {0, kUnitUs, kShownUnitMark + kUnitUs, kUnitUs, 0},
        {7, kUnitNs, 7, kUnitNs, 7},
        {7, kUnitUs, 7, kUnitNs, 7},                        // not the program's: it stays
        {kShownUnitMark + 9, kUnitNs, kShownUnitMark + 9, kUnitNs, kShownUnitMark + 9},  // no unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        DiagramSettings s;
        s.valueUnit = kUnitNs;
        s.shownUnit = c.shown;
        s.fileInts[0] = c.first;
        // fileInts[2] is set to show that the other integers pass through untouched.
        s.fileInts[2] = 9;
        const Bytes bytes = Write(s, DesignLists{});
        Loaded l;
        Read(bytes, l);
        EXPECT_EQ(l.settings.valueUnit, kUnitNs);
        EXPECT_EQ(l.settings.shownUnit, c.readShown);
        EXPECT_EQ(l.settings.fileInts[0], c.readFirst);
        EXPECT_EQ(l.settings.fileInts[2], 9);
        // The file holds c.written there: what an earlier build reads, and writes back as it is.
        DiagramSettings earlier = l.settings;
        earlier.fileInts[0] = c.written;
        earlier.shownUnit = earlier.valueUnit;
        EXPECT_EQ(Write(earlier, DesignLists{}), bytes);
    }
}

TEST(DesignFile, LongTextsReadBackWhole) {
    FullDiagram d;
    // A heap text of 100000 characters, far longer than any fixed field.
    std::string longText(100000, 'x');
    auto* a = static_cast<Annotation*>(SFirst(d.lists.annotations)->item);
    SetHeapText(&a->text, longText.c_str());
    Loaded l;
    Read(Write(d.s, d.lists), l);
    EXPECT_EQ(std::string(static_cast<Annotation*>(SFirst(l.lists.annotations)->item)->text), longText);
}

TEST(DesignFile, SelectionModeWritesOnlyTheListedObjects) {
    FullDiagram d;
    ListHeader* names = ListCreate();
    // The row is selected by an upper-case name though it is stored as "data[7:0]", and the
    // annotation by "@&-Annot1"; both end up in the output.
    ListAppend(names, CopyHeapText("DATA[7:0]"));
    ListAppend(names, CopyHeapText("@&-Annot1"));
    Loaded l;
    Read(Write(d.s, d.lists, names), l);
    ListDestroy(names, FreeHeapTextItem);
    ASSERT_EQ(ListCount(l.lists.waveforms), 1);
    EXPECT_EQ(ListCount(static_cast<Waveform*>(SFirst(l.lists.waveforms)->item)->edges), 2);
    EXPECT_EQ(ListCount(l.lists.annotations), 1);
    // Lists with nothing selected are not written and read back as null. The drawings list, by
    // contrast, reads back present and empty.
    EXPECT_EQ(l.lists.parameters, nullptr);
    EXPECT_EQ(l.lists.relationships, nullptr);
    EXPECT_EQ(l.lists.timeBreaks, nullptr);
    EXPECT_EQ(l.lists.sampleEvents, nullptr);
    EXPECT_EQ(l.lists.flagEvents, nullptr);
    EXPECT_EQ(ListCount(l.lists.drawings), 0);
}

TEST(DesignFile, RowOfAnUnknownKindReadsAsASignalAndSaysSo) {
    // Written as a signal, then given kind codes this program does not know.
    FullDiagram d;
    Waveform* w = static_cast<Waveform*>(SFirst(d.lists.waveforms)->item);
    w->kind = kKindSignal;
    const Bytes written = Write(d.s, d.lists);
    const Bytes head = B().u8(0x12).i32(kKindSignal).str("data[7:0]").v;
    const auto at = std::search(written.begin(), written.end(), head.begin(), head.end());
    ASSERT_NE(at, written.end());
    for (std::int32_t code : {4, 7, 52, 0x7FFFFFFF, -1}) {
        Bytes bytes = written;
        // The kind's four bytes follow the tag byte, hence the +1; each code is written over them
        // little-endian.
        const std::size_t kindAt = static_cast<std::size_t>(at - written.begin()) + 1;
        for (int i = 0; i < 4; ++i) bytes[kindAt + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(code) >> (8 * i));
        ScopedTraceCapture trace;
        Loaded l;
        Read(bytes, l);
        auto* row = static_cast<Waveform*>(SFirst(l.lists.waveforms)->item);
        EXPECT_EQ(row->kind, kKindSignal) << code;
        EXPECT_STREQ(row->name, "data[7:0]") << code;
        EXPECT_EQ(ListCount(row->edges), 2) << code;
        EXPECT_EQ(ListCount(l.lists.relationships), 1) << code << ": the rest of the file reads";
        ASSERT_EQ(trace.Lines().size(), 1u) << code;
        EXPECT_NE(trace.Lines()[0].find("Row kind " + std::to_string(code) + " is unknown"), std::string::npos);
    }
}

TEST(DesignFile, InlineTextLongerThanItsFieldIsCut) {
    std::string name(300, 'n');
    B sep;
    sep.u8(0x12).i32(6).i32(500).i32(0).str(name.c_str());
    Loaded l;
    Read(WithRows(sep.v), l);
    // The 300 characters come back as 79. The read still reaches the end of the file, so the rest
    // of the text is consumed, not read as further fields.
    EXPECT_EQ(std::strlen(static_cast<WaveformSeparator*>(SFirst(l.lists.waveforms)->item)->name), 79u);
}

TEST(DesignFile, BadInputIsRefusedWithItsCode) {
    const Bytes good = EmptyDiagramBytes();
    Bytes notDesign = good;
    notDesign[0] = 0x02;
    Bytes wrongHead = PrefixBeforeRows();
    // Index 3 follows 0x01, 'P' and its zero byte.
    wrongHead[3] = 0x0E;  // the 0x0F after "P"
    struct Case {
        const char* what;
        Bytes bytes;
        int code;
    } cases[] = {
        {"empty", {}, kDesignShortRead},
        {"not a design file", notDesign, kDesignBadTag},
        {"wrong settings tag", wrongHead, kDesignBadTag},
        {"0x13 where a row is expected", WithRows(B().u8(0x13).v), kDesignBadTag},
        {"row of an annotation's kind, without a signal's fields", WithRows(B().u8(0x12).i32(4).v),
         kDesignShortRead},
        {"sub-list without its opening tag",
         WithRows(B().u8(0x12).i32(3).i32(0).i32(0).i32(0).str("r").f64(0).f64(0).i32(0).i32(0).i32(0).i32(0)
                      .str("").str("").i32(0).i32(0).i32(0).i32(0).font(LogFont{}).i32(0).str("")
                      .i32(0).i32(0).i32(0).i32(0).u8(0x10).v),
         kDesignBadTag},
        {"row a kilometre high", WithRows(B().u8(0x12).i32(6).i32(100000000).i32(0).str("s").v), kDesignBadTag},
        {"row of negative height", WithRows(B().u8(0x12).i32(6).i32(-5).i32(0).str("s").v), kDesignBadTag},
        {"time that is not a number",
         B().add(PrefixBeforeRows()).u8(0x05).u8(0xFE).u8(0x06).u8(0xFE).u8(0x07).u8(0xFE)
             .u8(0x08).u8(0x14).f64(std::nan("")).i32(0).u8(0xFE).u8(0x04).u8(0xFE).u8(0x0A).u8(0xFE).v,
         kDesignBadTag},
        {"text without its zero", B().u8(0x01).str("P").u8(0x0F).f64(1).i32(1).i32(1).u8('a').v, kDesignShortRead},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.bytes), c.code) << c.what;
}

TEST(DesignFile, RelationshipEdgeIndexMustNameATransitionOfItsRow) {
    // The relationship starts on "data[7:0]", a row of two records: transitions -1 to 3, the end 4.
    struct Case {
        std::int32_t startEdge;
        int code;
    } cases[] = {{-2, 0}, {-1, 0}, {3, 0}, {4, 0}, {5, kDesignBadTag}, {-3, kDesignBadTag},
                 {INT32_MAX, kDesignBadTag}, {INT32_MIN, kDesignBadTag}};
    // The writer refuses such an index, so the file's bytes are changed: after the name, the
    // empty comment and the start row comes the start index.
    FullDiagram d;
    const Bytes written = Write(d.s, d.lists);
    const Bytes head = B().str("Delay1").str("").str("data[7:0]").v;
    const auto at = std::search(written.begin(), written.end(), head.begin(), head.end());
    ASSERT_NE(at, written.end());
    // The head is 7 + 1 + 10 = 18 bytes, the three texts with their zeros, so the start index
    // begins 18 bytes after the match.
    const std::size_t field = static_cast<std::size_t>(at - written.begin()) + head.size();
    for (const Case& c : cases) {
        Bytes bytes = written;
        for (int i = 0; i < 4; ++i)
            bytes[field + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.startEdge) >> (8 * i));
        EXPECT_EQ(ReadError(bytes), c.code) << c.startEdge;
    }
}

TEST(DesignFile, EveryTruncationFailsCleanly) {
    FullDiagram d;
    const Bytes full = Write(d.s, d.lists);
    // Each prefix, from empty up to one byte short of the file, must be refused with one of the
    // two codes, never read as a diagram or fail another way. Loaded frees what each partial read
    // built.
    for (std::size_t n = 0; n < full.size(); ++n) {
        int code = ReadError(Bytes(full.begin(), full.begin() + n));
        ASSERT_TRUE(code == kDesignShortRead || code == kDesignBadTag) << "prefix " << n << " gave " << code;
    }
    EXPECT_EQ(ReadError(full), 0);
}

}  // namespace
