// Reading TDML: standard XML forms, files of the older writer, bad and hostile input.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/resource.h>

#include "document/app_services.h"
#include "document/model/row_heights.h"
#include "document/model/text_limits.h"
#include "fixtures/tdml_lists.h"

namespace {

// Default time units of 1e-12; the tests expect each time to come out a thousand times its te
// value, so te 1000 reads as 1e6. units replaces the user-unit attribute.
std::string Wrap(const std::string& body, const std::string& units = "user.time.units=\"1e-9\"") {
    return "<timing.diagram default.time.units=\"1e-12\" " + units + ">\n" + body + "</timing.diagram>\n";
}

// One connection, c1, named A, which signals reference through conn.ptr.
const char* kSources =
    "<sources><connection id=\"c1\"><conn.mnemonic>A</conn.mnemonic></connection></sources>\n";

bool HasLineContaining(const TdmlLists& d, const std::string& part) {
    for (const std::string& l : d.Messages())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(TdmlReaderTest, AcceptsStandardXmlForms) {
    // Declaration, comments (with markup inside), a processing instruction, CDATA, entities and
    // character references, single quotes, an attribute over several lines, self-closing
    // elements and CR LF line ends.
    std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE timing.diagram [ <!ENTITY x \"y\"> ]>\r\n"
        "<!-- <timing.diagram user.time.units=\"1\"> -->\r\n"
        "<timing.diagram default.time.units='1e-12'\r\n   user.time.units=\"1e-6\">\r\n"
        "<?tool something?>\r\n"
        "<sources><connection id='c1'><conn.mnemonic><![CDATA[R<&>]]>&#x41;&amp;&#66;&quot;</conn.mnemonic>"
        "</connection></sources>\r\n"
        "<signal id=\"s1\"><conn.ptr conn.id=\"c1\"/>\r\n"
        "<waveform e.label.type=\"value\">\r\n"
        "<!-- <e id=\"bogus\" s=\"1\" te=\"5\"/> -->\r\n"
        "<e id=\"e0\" s=\"1\" te=\"0\"/>\r\n"
        "<e id=\"e1\" s=\"0\" te=\"2000000\"><e.label label.type=\"text\">a&lt;b</e.label></e>\r\n"
        "<e id=\"e2\" s=\"1\" te=\"5000000\"/>\r\n"
        "</waveform></signal>\r\n"
        "</timing.diagram>\r\n";
    TdmlLists d;
    ImportResult r = ImportText(d, file);
    ASSERT_EQ(r.code, 0) << r.errorLine << ": " << r.excerpt;
    // The user unit 1e-6, in an attribute split over two lines, reads as microseconds.
    EXPECT_EQ(r.unit, kUnitUs);
    auto rows = Items<Waveform>(d.waveforms);
    // The e element inside a comment is not read.
    ASSERT_EQ(rows.size(), 1u);
    // The CDATA section keeps R<&> as written, and the references after it decode to A, &, B and a
    // quote, joined in order.
    EXPECT_STREQ(rows[0]->name, "R<&>A&B\"");
    EXPECT_EQ(rows[0]->labelType, kLabelValue);
    // The initial state comes from e0, the element at time 0.
    EXPECT_EQ(rows[0]->initialState, kStateHigh);
    EXPECT_EQ(rows[0]->height, 700);
    auto edges = Items<Edge>(rows[0]->edges);
    // Three elements make two records, each ending at the next element's time. e0 to e1 spans
    // 2000000, giving 2e9, and e1 to e2 spans 3000000, giving 3e9. The second record carries e1's
    // state and label; e2 only marks the end.
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0]->state, kStateHigh);
    EXPECT_DOUBLE_EQ(edges[0]->duration, 2e9);
    EXPECT_EQ(edges[1]->state, kStateLow);
    EXPECT_STREQ(edges[1]->ValueExpr(), "a<b");
    EXPECT_DOUBLE_EQ(edges[1]->duration, 3e9);
    EXPECT_DOUBLE_EQ(r.end, 5e9);  // no End relationship: the last e
}

// A file of another tool gives no arrow heads, and makes a row with valid, invalid or
// high-impedance states a bus of one bit; our own files give every bus its width, so a signal of
// ours holding such states stays a signal.
TEST(TdmlReaderTest, WhoWroteTheFileDecidesWhetherARowWithValidStatesIsABus) {
    const std::string rows =
        "<signal id=\"s1\"><conn.ptr conn.id=\"c1\"/><waveform>"
        "<e id=\"e0\" s=\"0\" te=\"0\"/><e id=\"e1\" s=\"V\" te=\"2000\"/><e id=\"e2\" s=\"1\" te=\"5000\"/>"
        "<e id=\"e3\" s=\"1\" te=\"7000\"/></waveform></signal>\n";
    // admin goes ahead of the sources. The first two cases have no tool name or a different one;
    // the third carries the tool name that keeps the row a signal.
    struct Case {
        const char* admin;
        std::int32_t kind;
    } cases[] = {
        {"", kKindBus},
        {"<tdml.admin.info><tool.info><tool.name>Other</tool.name></tool.info></tdml.admin.info>", kKindBus},
        {"<tdml.admin.info><tool.info><tool.name>Velmora</tool.name></tool.info></tdml.admin.info>", kKindSignal},
    };
    // A fresh TdmlLists for each case, so no rows carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.admin);
        TdmlLists d;
        ImportResult r = ImportText(d, Wrap(std::string(c.admin) + kSources + rows));
        ASSERT_EQ(r.code, 0) << r.errorLine << ": " << r.excerpt;
        auto row = Items<Waveform>(d.waveforms);
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0]->kind, c.kind);
        // A row turned into a bus is one bit wide.
        if (c.kind == kKindBus) {
            EXPECT_EQ(row[0]->bitCount, 1);
        }
        // Arrow heads are off for the row and for every edge in every case.
        EXPECT_EQ(row[0]->arrowHeads, 0);
        for (const Edge* e : Items<Edge>(row[0]->edges)) EXPECT_FALSE(e->arrowHead);
    }
}

TEST(TdmlReaderTest, ReadsFilesOfTheOlderWriter) {
    // Times in thousandths of the unit, a start element without end tag merged with the next one,
    // uncertainties given only as earliest and latest, a clock preamble and the End relationship.
    std::string file =
        "<!DOCTYPE timing.diagram PUBLIC \"-//TDML Working Group//DTD XML-PCISTDML.DTD 19990514 Draft 1.1 Timing "
        "Diagram Markup Language DTD//EN\" \"xml-pcistdml.dtd\" >\n\n"
        "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\" rising.slope.degrees=\"63\">\n"
        "  <sources>\n    <conn.source id=\"KD1\">\n      <connection id=\"KD2\" conn.type=\"NC\">\n"
        "        <conn.mnemonic id=\"KD3\">A</conn.mnemonic>\n      </connection>\n    </conn.source>\n"
        "  </sources>\n"
        "  <signal id=\"KD4\">\n    <conn.ptr conn.id=\"KD2\"></conn.ptr>\n"
        "    <user.defined><key>Height</key><user.value>800</user.value></user.defined>\n"
        "    <waveform id=\"KD5\" locked=\"0\" show=\"1\" e.label.type=\"default\">\n"
        "      <e id=\"KD6\" s=\"0\" locked=\"1\" te=\"0\" tl=\"0\"></e>\n"
        "      <e id=\"KD7\" s=\"1\" locked=\"0\" te=\"9000\" tl=\"11000\"></e>\n"
        "      <e id=\"KD8\" s=\"1\" locked=\"1\" te=\"30000\" tl=\"30000\"></e>\n"
        "    </waveform>\n  </signal>\n"
        "  <edge.relationships>\n    <relationship type=\"End\" id=\"KD10\" tdml.cc.ptr=\"KD9\" show=\"1\">\n"
        "      <one.edge></one.edge>\n    </relationship>\n  </edge.relationships>\n"
        "  <cc.list>\n    <tdml.cc id=\"KD9\" static=\"1\" timing=\"1\">\n"
        "      <parm id=\"KD11\"><parm.symbol id=\"KD12\">end</parm.symbol></parm>\n"
        "      <tdml.value value.type=\"MIN\"><tdml.expression><expression>40.00,40.00</expression>"
        "<evaluated.to>40000.00</evaluated.to></tdml.expression></tdml.value>\n"
        "    </tdml.cc>\n  </cc.list>\n"
        "</timing.diagram>\n";
    TdmlLists d;
    ImportResult r = ImportText(d, file);
    ASSERT_EQ(r.code, 0) << r.errorLine << ": " << r.excerpt;
    // End points to cc KD9, whose evaluated value of 40000 becomes 40e6.
    EXPECT_DOUBLE_EQ(r.end, 40e6);
    auto rows = Items<Waveform>(d.waveforms);
    ASSERT_EQ(rows.size(), 1u);
    // Height comes from the user.defined entry keyed Height.
    EXPECT_EQ(rows[0]->height, 800);
    EXPECT_EQ(rows[0]->slopedEdges, 1);
    EXPECT_EQ(rows[0]->initialState, kStateLow);
    auto edges = Items<Edge>(rows[0]->edges);
    // KD7's earliest and latest times, 9000 and 11000, average to 10000. So the first record lasts
    // 10e6, and the second runs from 10000 to 30000, which is 20e6.
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0]->locked, 1);  // from the element that opens the record
    EXPECT_DOUBLE_EQ(edges[0]->duration, 10e6);
    // The uncertainty is half the spread: (11000 - 9000) / 2 = 1000, giving 1e6 on each side.
    EXPECT_DOUBLE_EQ(edges[1]->minUncertainty, 1e6);
    EXPECT_DOUBLE_EQ(edges[1]->maxUncertainty, 1e6);
    EXPECT_DOUBLE_EQ(edges[1]->duration, 20e6);
    EXPECT_EQ(edges[1]->locked, 0);
    // The log announces the averaging of earliest and latest values.
    EXPECT_TRUE(HasLineContaining(d, "WARNING: The project contains edge earliest and latest uncertainty values,"));
    EXPECT_TRUE(HasLineContaining(d, "(earliest value + latest value) / 2 = mean value."));
    EXPECT_EQ(d.parameters, nullptr);  // the end entry is no parameter
}

TEST(TdmlReaderTest, ParsesElementsAsTheConversionNeedsThem) {
    // Symbols become parameter names; Hold gives a relationship of its kind; unknown relationship
    // types are flags of that type; missing references are logged and the object dropped.
    std::string body = std::string(kSources) +
        "<signal id=\"s1\"><conn.ptr conn.id=\"c1\"/><waveform><e id=\"e0\" s=\"0\" te=\"0\"/>"
        "<e id=\"e1\" s=\"1\" te=\"1000\"/><e id=\"e2\" s=\"0\" te=\"2000\"/></waveform></signal>"
        "<edge.relationships>"
        "<relationship type=\"Constraint\" tdml.cc.ptr=\"k1\"><two.edge source.e=\"e1\" target.e=\"e2\"/></relationship>"
        "<relationship type=\"Pause\" tdml.cc.ptr=\"k2\"><one.edge target.signal.ptr=\"s1\" e.ptr=\"e1\"/>"
        "<relationship.label label.type=\"comment\">a b c</relationship.label></relationship>"
        "<relationship type=\"Delay\" tdml.cc.ptr=\"nope\"><two.edge source.e=\"e1\" target.e=\"e2\"/></relationship>"
        "<relationship type=\"Delay\" tdml.cc.ptr=\"k1\"><two.edge source.e=\"e1\" target.e=\"gone\"/></relationship>"
        "</edge.relationships>"
        "<annotation font.ptr=\"nofont\" y.offset=\"6\"><code.listing><line>x <highlight style=\"bold\">y</highlight>"
        "</line></code.listing></annotation>"
        "<cc.list><title>Parameter Table Data</title><tdml.cc id=\"k1\"><parm><parm.symbol>3.5-x</parm.symbol></parm>"
        "<tdml.value value.type=\"MIN\"><tdml.expression><evaluated.to>1000</evaluated.to></tdml.expression>"
        "</tdml.value></tdml.cc></cc.list>"
        "<cc.list><tdml.cc id=\"k2\"><parm><parm.symbol>F</parm.symbol></parm></tdml.cc></cc.list>";
    TdmlLists d;
    ImportResult r = ImportText(d, Wrap(body));
    ASSERT_EQ(r.code, 0) << r.excerpt;
    auto rels = Items<Relationship>(d.relationships);
    // Of the four relationships only the Constraint remains. Pause becomes a flag, one Delay names
    // the missing cc nope, and the other names the missing edge gone.
    ASSERT_EQ(rels.size(), 1u);
    EXPECT_STREQ(rels[0]->name, "3.5-x");
    // The value expression equals the parameter name checked below; both are derived from the
    // symbol 3.5-x.
    EXPECT_STREQ(rels[0]->valueExpr, "V3d5ox");
    EXPECT_EQ(rels[0]->startEdge, 1);
    EXPECT_EQ(rels[0]->endEdge, 3);
    EXPECT_EQ(rels[0]->labelType, kLabelName);
    auto flags = Items<FlagEvent>(d.flags);
    ASSERT_EQ(flags.size(), 1u);
    // The type name is kept, and the spaces in the comment label are dropped.
    EXPECT_STREQ(flags[0]->flagType, "Pause");
    EXPECT_STREQ(flags[0]->comment, "abc");
    EXPECT_EQ(flags[0]->labelType, kLabelComment);
    // The flag sits at e1, te 1000, hence 1e6.
    EXPECT_DOUBLE_EQ(flags[0]->time, 1e6);
    // The relationships carry no id, so the messages quote an empty name.
    EXPECT_TRUE(HasLineContaining(d, "ERROR: Cannot find Relation Value 'nope' for relation ''"));
    EXPECT_TRUE(HasLineContaining(d, "ERROR: Cannot find Signal Value 'gone' for relation ''"));
    EXPECT_TRUE(HasLineContaining(d, "ERROR: Cannot find Font 'nofont' for Annotation"));
    auto anns = Items<Annotation>(d.annotations);
    ASSERT_EQ(anns.size(), 1u);
    EXPECT_DOUBLE_EQ(anns[0]->y, -2000);
    // The highlighted word joins the line's text, and its bold style sets the weight of the
    // annotation's font.
    EXPECT_STREQ(anns[0]->text, "x y");
    EXPECT_EQ(anns[0]->font.weight, kFontWeightBold);
    int params = 0;
    // Only k1 yields a parameter; k2, used by the flag, adds none.
    for (Parameter* p : DItems<Parameter>(d.parameters)) {
        ++params;
        EXPECT_STREQ(p->name, "V3d5ox");
        EXPECT_DOUBLE_EQ(p->minimum, 1.0);  // 1000 ps in ns
    }
    EXPECT_EQ(params, 1);
}

// Checks byte structure only. The lead byte gives the sequence length, 1 to 4; it gives 0 for a
// lone continuation byte or a byte from 0xF8 up. For C3 A9, C3 & E0 is C0, so n is 2, and A9 & C0
// is 80, a continuation byte.
bool ValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // A sequence cut short by the end of the string fails as well.
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Rows are found by name: two rows whose names would be one (cut to the field, or alike in the
// file) get names of their own, cut between characters, each with a log line, and a delay from
// the first to the second keeps both ends.
TEST(TdmlReaderTest, RowsThatWouldShareANameGetNamesOfTheirOwn) {
    const std::string e = "\xC3\xA9";  // two bytes
    std::string wide;
    for (int k = 0; k < 40; ++k) wide += e;
    std::string wideCut, wideCopy;  // 39 characters fit; a copy's "-1" leaves room for 38
    for (int k = 0; k < 39; ++k) wideCut += e;
    for (int k = 0; k < 38; ++k) wideCopy += e;
    // first and second are the two mnemonics; firstName and secondName are the names the rows must
    // end up with. Two x cut to 79 bytes, and the copy drops two more x for -1 so it stays at 79.
    // Two strings of 40 two-byte characters cut to 39 characters (78 bytes), and the copy keeps 38
    // (76 bytes) plus -1. A bus copy puts -1 before the range.
    struct Case {
        const char* what;
        std::string first, second, firstName, secondName;
    } cases[] = {
        {"names differing after byte 79", std::string(79, 'x') + "_first", std::string(79, 'x') + "_second",
         std::string(79, 'x'), std::string(77, 'x') + "-1"},
        {"equal short names", "A", "A", "A", "A-1"},
        {"names cut inside a character at the limit", wide + "1", wide + "2", wideCut, wideCopy + "-1"},
        {"equal bus names", "D[3:0]", "D[3:0]", "D[3:0]", "D-1[3:0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bus cases give each row a width of bits 3 to 0.
        const bool bus = c.first.find('[') != std::string::npos;
        // The first e has no id; the other two get ids so the delay can name them.
        auto row = [&](const char* id, const char* conn, const char* e1, const char* e2) {
            return std::string("<signal id=\"") + id + "\"><conn.ptr conn.id=\"" + conn + "\"/>" +
                   (bus ? "<width><msb><number>3</number></msb><lsb><number>0</number></lsb></width>" : "") + "<waveform><e s=\"0\" te=\"0\"/><e id=\"" + e1 +
                   "\" s=\"1\" te=\"1000\"/><e id=\"" + e2 + "\" s=\"0\" te=\"5000\"/></waveform></signal>";
        };
        // The delay runs from a1 on the first row to b2 on the second, through cc k1 named tD.
        const std::string body =
            "<sources><connection id=\"c1\"><conn.mnemonic>" + c.first + "</conn.mnemonic></connection>"
            "<connection id=\"c2\"><conn.mnemonic>" + c.second + "</conn.mnemonic></connection></sources>" +
            row("s1", "c1", "a1", "a2") + row("s2", "c2", "b1", "b2") +
            "<edge.relationships><relationship type=\"Delay\" tdml.cc.ptr=\"k1\">"
            "<two.edge source.e=\"a1\" target.e=\"b2\"/></relationship></edge.relationships>"
            "<cc.list><tdml.cc id=\"k1\"><parm><parm.symbol>tD</parm.symbol></parm><tdml.value value.type=\"MIN\">"
            "<tdml.expression><evaluated.to>4000</evaluated.to></tdml.expression></tdml.value></tdml.cc></cc.list>";
        TdmlLists d;
        ImportResult r = ImportText(d, Wrap(body));
        ASSERT_EQ(r.code, 0) << r.errorLine << ": " << r.excerpt;
        auto rows = Items<Waveform>(d.waveforms);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]->name, c.firstName);
        EXPECT_EQ(rows[1]->name, c.secondName);
        auto rels = Items<Relationship>(d.relationships);
        ASSERT_EQ(rels.size(), 1u);
        // Both ends carry the final names, so the delay still joins two distinct rows.
        EXPECT_EQ(rels[0]->startRow, c.firstName);
        EXPECT_EQ(rels[0]->endRow, c.secondName);
        // The log line quotes the new name.
        EXPECT_TRUE(HasLineContaining(d, "renamed '" + c.secondName + "'"));
        // A cut made by bytes alone could leave half a character in a log line.
        for (const std::string& line : d.Messages()) {
            EXPECT_TRUE(ValidUtf8(line)) << line;
            // A quoted name is never left empty by its cut.
            EXPECT_EQ(line.find("''"), std::string::npos) << line;
        }
    }
}

TEST(TdmlReaderTest, RowsWithoutHeightTakeTheBoundHeightNotTheProgramOne) {
    TdmlLists d;
    std::FILE* f = std::tmpfile();
    std::string file = Wrap(std::string(kSources) + "<signal id=\"s\"><conn.ptr conn.id=\"c1\"/></signal>");
    std::fwrite(file.data(), 1, file.size(), f);
    std::rewind(f);
    // 1234 is bound as the height for rows that give none, and this signal gives none.
    d.Bind(f, 1234);
    std::int32_t unit = 0;
    double end = 0;
    LogFont font{};
    // Only the header call is made, and it alone fills the rows.
    ASSERT_EQ(Fmt_InHeader(&unit, &font, 0, &end), 0);
    // The reset comes before the stream is closed.
    Fmt_InReset();
    std::fclose(f);
    ASSERT_NE(d.waveforms, nullptr);
    EXPECT_EQ(Items<Waveform>(d.waveforms)[0]->height, 1234);
    EXPECT_EQ(GetDefaultWaveformHeight(), 700);  // the program's own stays apart
}

TEST(TdmlReaderTest, ManyBlocksOfTagsInEveryFormReadAsWritten) {
    // A file of several read blocks, its edges written in every form the reader takes (attributes
    // over lines, blanks around "=", single quotes, a reference in a value, open and self-closing
    // elements), so that tags of each form fall across the blocks' ends. Every value comes
    // through, a reference in an id still finds its edge, and an error after it all is reported
    // on its own line.
    const int n = 40000;
    std::string body = std::string(kSources) + "<signal id=\"s\"><conn.ptr conn.id=\"c1\"/><waveform>\n";
    // Each element sits 1000 after the one before, so every record lasts 1000, which reads as 1e6.
    for (int i = 0; i < n; ++i) {
        const std::string id = "e" + std::to_string(i), s = std::to_string(i % 2),
                          t = std::to_string((i + 1) * 1000);
        // The forms rotate every five elements. A remainder of 3 writes &amp; into the id, and 4
        // writes no id but a text label.
        switch (i % 5) {
            case 0: body += "<e id=\"" + id + "\" s=\"" + s + "\" te=\"" + t + "\"/>\n"; break;
            case 1: body += "<e id='" + id + "'\n   s=\"" + s + "\"\tte = \"" + t + "\"></e>\n"; break;
            case 2: body += "<e id=\"" + id + "\" s=\"" + s + "\" te=\"" + t + "\" tl=\"" + t + "\"\n/>"; break;
            case 3: body += "<e id=\"" + id + "&amp;\" s=\"" + s + "\" te=\"" + t + "\"/>\n"; break;
            default:
                body += "<e s=\"" + s + "\"  te=\"" + t + "\" ><e.label label.type=\"text\">v" + std::to_string(i) +
                        "</e.label></e>\n";
        }
    }
    // 39998 % 5 is 3, so this element's id ends in an escaped ampersand.
    const int flagged = n - 2;  // written with a reference in its id
    // e.ptr carries the same escape, so the flag must find its element through the decoded id.
    body += "</waveform></signal>\n<edge.relationships><relationship type=\"Pause\" tdml.cc.ptr=\"k\">"
            "<one.edge target.signal.ptr=\"s\" e.ptr=\"e" + std::to_string(flagged) + "&amp;\"/></relationship>"
            "</edge.relationships>\n<cc.list><tdml.cc id=\"k\"><parm><parm.symbol>x</parm.symbol></parm></tdml.cc>"
            "</cc.list>\n";

    TdmlLists d;
    ImportResult r = ImportText(d, Wrap(body));
    ASSERT_EQ(r.code, 0) << r.errorLine << ": " << r.excerpt;
    auto rows = Items<Waveform>(d.waveforms);
    ASSERT_EQ(rows.size(), 1u);
    auto edges = Items<Edge>(rows[0]->edges);
    // The first e sits at 1000 rather than 0. A leading record from 0 holds the initial state, and
    // each of the n elements closes a record.
    ASSERT_EQ(edges.size(), static_cast<std::size_t>(n));
    int wrong = 0;
    for (int k = 0; k < n; ++k) {
        // A record takes the state and label of the element before it.
        const int state = k == 0 ? rows[0]->initialState : ((k - 1) % 2 ? kStateHigh : kStateLow);
        // Record k shows the label v(k-1) when (k - 1) % 5 is 4, the label form.
        const std::string label = k > 0 && (k - 1) % 5 == 4 ? "v" + std::to_string(k - 1) : "";
        const char* text = edges[k]->ValueExpr() ? edges[k]->ValueExpr() : "";
        // Mismatches are counted rather than asserted one by one, so a fault is reported once and
        // not up to 40000 times.
        if (edges[k]->duration != 1e6 || edges[k]->state != state || label != text) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    auto flags = Items<FlagEvent>(d.flags);
    ASSERT_EQ(flags.size(), 1u);
    // Element 39998 has te 39999000, so the flag sits at 39999e6.
    EXPECT_DOUBLE_EQ(flags[0]->time, (flagged + 1) * 1e6);

    // An unquoted attribute placed after all the valid content.
    const std::string bad = Wrap(body + "<signal id=\"t\" inverted=oops>\n");
    TdmlLists failed;
    r = ImportText(failed, bad);
    EXPECT_EQ(r.code, -6);
    const auto at = bad.begin() + static_cast<std::ptrdiff_t>(bad.rfind("<signal"));
    // The expected line is one more than the number of newlines before the bad tag.
    EXPECT_EQ(r.errorLine, std::count(bad.begin(), at, '\n') + 1);
    // The excerpt is the 24 characters up to and including the tag's closing >, the same length as
    // in the excerpt test below.
    EXPECT_EQ(r.excerpt, "al id=\"t\" inverted=oops>");
}

struct BadCase {
    const char* what;
    std::string text;
    int line;  // where the failure is reported
};

// n of 0 or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(TdmlReaderTest, BadInputGivesMinusSixAndSaysWhere) {
    const std::string sig = std::string(kSources);
    const BadCase cases[] = {
        {"no timing diagram", "<html><body>hello</body></html>\n", 2},
        {"empty file", "", 1},
        {"binary bytes", std::string("\x00\x01\xff<\x02", 5), 1},
        {"truncated inside a relationship",
         Wrap(sig + "<edge.relationships>\n<relationship type=\"Delay\" id=\"r\">\n").substr(0, 200), 4},
        {"unquoted attribute", Wrap("<signal id=s1>\n</signal>\n"), 2},
        {"quote never closed", Wrap("<signal id=\"s1>\n</signal>\n"), 3},
        {"clock period 0",
         Wrap(sig + "<signal id=\"s\" clock=\"1\"><conn.ptr conn.id=\"c1\"/>\n<clock.info><period><number>0</number>"
                    "</period></clock.info>\n</signal>\n"),
         5},
        {"clock duty 100",
         Wrap(sig + "<signal id=\"s\" clock=\"1\"><conn.ptr conn.id=\"c1\"/>\n<clock.info><duty.cycle><number>100"
                    "</number></duty.cycle></clock.info>\n</signal>\n"),
         5},
        {"clock information without clock flag",
         Wrap(sig + "<signal id=\"s\"><clock.info/>\n</signal>\n"), 4},
        {"absurd time", Wrap(sig + "<signal><waveform>\n<e te=\"1e400\"/></waveform></signal>\n"), 4},
        {"time beyond any diagram", Wrap(sig + "<signal><waveform>\n<e te=\"1e30\"/></waveform></signal>\n"), 4},
        {"absurd height",
         Wrap(sig + "<signal>\n<user.defined><key>Height</key><user.value>99999999999</user.value></user.defined>"
                    "</signal>\n"),
         4},
        {"time units 0", "<timing.diagram default.time.units=\"0\">\n</timing.diagram>", 1},
        {"edges out of order",
         Wrap(sig + "<signal id=\"s\"><conn.ptr conn.id=\"c1\"/>\n<waveform><e te=\"0\"/><e te=\"500\"/>"
                    "<e te=\"100\"/><e te=\"900\"/></waveform></signal>\n"),
         3},
        {"missing connection", Wrap(sig + "\n<signal id=\"s\"><conn.ptr conn.id=\"zz\"/></signal>\n"), 4},
        {"relationship on a row without its connection",
         Wrap(sig + "<edge.relationships><relationship type=\"Delay\" tdml.cc.ptr=\"k\"><two.edge source.e=\"e1\" "
                    "target.e=\"e1\"/></relationship></edge.relationships>\n<signal id=\"s\"><conn.ptr "
                    "conn.id=\"zz\"/><waveform><e id=\"e1\" te=\"5\"/></waveform></signal>\n<cc.list><tdml.cc "
                    "id=\"k\"/></cc.list>\n"),
         4},
        {"deep nesting", Wrap(Repeat("<x>", 100000)), 2},
        {"long name", Wrap(sig + "<" + std::string(300, 'n') + "/>"), 3},
        {"long text", Wrap("<sources><connection id=\"c\"><conn.mnemonic>" + std::string(kMaxFieldTextLength + 1, 'a')), 2},
        {"too many attributes", Wrap(sig + "<signal" + Repeat(" a=\"1\"", 300) + "/>"), 3},
        {"end tag never closed", Wrap("<signal></signal") , 2},
        {"mismatched end tag", Wrap(sig + "<signal id=\"s\">\n</waveform>\n"), 4},
        {"end tag without start", Wrap(sig + "\n</signal>\n"), 4},
        {"undeclared entity", Wrap("<sources><connection id=\"c\">\n<conn.mnemonic>&lol9;</conn.mnemonic>"), 3},
        {"reference to no character", Wrap(sig + "\n<signal id=\"&#0;\"/>"), 4},
        {"NUL in a name", Wrap(sig + "\n<sig" + std::string(1, '\0') + "nal/>"), 4},
        {"NUL in an attribute", Wrap(sig + "\n<signal id=\"s" + std::string(1, '\0') + "\"/>"), 4},
        {"NUL in a text", Wrap("<sources><connection id=\"c\">\n<conn.mnemonic>A" + std::string(1, '\0') + "B"), 3},
        {"time NaN", Wrap(sig + "<signal><waveform>\n<e te=\"NaN\"/></waveform></signal>\n"), 4},
        {"time with trailing letters", Wrap(sig + "<signal><waveform>\n<e te=\"12abc\"/></waveform></signal>\n"), 4},
        {"empty time", Wrap(sig + "<signal><waveform>\n<e te=\"\"/></waveform></signal>\n"), 4},
        {"exponent without digits", Wrap(sig + "<signal><waveform>\n<e te=\"1e\"/></waveform></signal>\n"), 4},
        {"number element with letters",
         Wrap(sig + "<signal id=\"s\" clock=\"1\"><conn.ptr conn.id=\"c1\"/>\n<clock.info><period><number>5ns"
                    "</number></period></clock.info>\n</signal>\n"),
         4},
    };
    // Every case must give -6, the expected line, an ERROR entry in the log and no rows kept.
    for (const BadCase& c : cases) {
        TdmlLists d;
        ImportResult r = ImportText(d, c.text);
        EXPECT_EQ(r.code, -6) << c.what;
        EXPECT_EQ(r.errorLine, c.line) << c.what;
        EXPECT_TRUE(HasLineContaining(d, "ERROR: ")) << c.what;
        EXPECT_EQ(ListCount(d.waveforms), 0) << c.what << ": nothing is kept";
    }
}

TEST(TdmlReaderTest, ErrorExcerptShowsTheTextAroundThePosition) {
    TdmlLists d;
    std::string text = Wrap("<signal id=\"s1\" clock=\"1\" inverted=oops>\n");
    ImportResult r = ImportText(d, text);
    ASSERT_EQ(r.code, -6);
    EXPECT_EQ(r.errorLine, 2);
    EXPECT_EQ(r.excerpt, "clock=\"1\" inverted=oops>");
}

// Run inside a death test's fresh process: imports file with the address space capped at what
// the process holds plus headroom bytes.
static ImportResult ImportWithAddressSpaceCap(const std::string& file, unsigned long headroom, TdmlLists& d) {
    // The file is written before the cap is set.
    std::FILE* f = std::tmpfile();
    std::fwrite(file.data(), 1, file.size(), f);
    std::rewind(f);
    struct rlimit lim;
    getrlimit(RLIMIT_AS, &lim);
    // The first statm field is the process's total size in pages; that number times 4096, plus
    // headroom, becomes the new soft limit.
    std::FILE* status = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    // Exit code 3 marks an unreadable statm, apart from the 0 and 2 that the tests use.
    if (std::fscanf(status, "%lu", &pages) != 1) std::_Exit(3);
    std::fclose(status);
    lim.rlim_cur = pages * 4096 + headroom;
    // Only the soft limit changes; the hard limit from getrlimit is kept. The cap lasts for the
    // rest of the process, which is why callers run this in a death test's child.
    setrlimit(RLIMIT_AS, &lim);
    return ImportLists(d, f);
}

TEST(TdmlReaderTest, FileLargerThanMemoryAllowsReportsOutOfMemory) {
    // A threadsafe death test runs in a fresh process, where the address space can be capped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string body = std::string(kSources) + "<signal id=\"s\"><conn.ptr conn.id=\"c1\"/><waveform>";
    // 400000 edges; the test expects this read to run out of memory with 24 MiB above the
    // process's size.
    for (int i = 0; i < 400000; ++i) body += "<e s=\"" + std::to_string(i % 2) + "\" te=\"" + std::to_string(i * 10) + "\"/>";
    body += "</waveform></signal>";
    std::string file = Wrap(body);
    // The child exits 0 only when the import reports -3; the empty pattern accepts any output on
    // stderr.
    EXPECT_EXIT(
        {
            TdmlLists d;
            const ImportResult r = ImportWithAddressSpaceCap(file, 24ul << 20, d);
            std::_Exit(r.code == -3 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TdmlReaderTest, ManyRowsOfFewEdgesReadInLittleMemory) {
    // Rows of one edge each must not take room made for long rows: the read succeeds with the
    // address space capped not far above what the process holds.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 20000 rows of one edge each, read with 512 MiB of headroom.
    const int rows = 20000;
    std::string body = "<sources>";
    for (int i = 0; i < rows; ++i)
        body += "<connection id=\"c" + std::to_string(i) + "\"><conn.mnemonic>R" + std::to_string(i) +
                "</conn.mnemonic></connection>";
    body += "</sources>\n";
    for (int i = 0; i < rows; ++i)
        body += "<signal id=\"s" + std::to_string(i) + "\"><conn.ptr conn.id=\"c" + std::to_string(i) +
                "\"/><waveform><e s=\"1\" te=\"5\"/></waveform></signal>\n";
    std::string file = Wrap(body);
    // Exit 0 needs code 0 and all 20000 rows kept.
    EXPECT_EXIT(
        {
            TdmlLists d;
            const ImportResult r = ImportWithAddressSpaceCap(file, 512ul << 20, d);
            std::_Exit(r.code == 0 && ListCount(d.waveforms) == rows ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
