// Parameters files: what export writes reads back equal; a hostile file gives its message and
// leaves the list as it was; a good file merges by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "document/design_file.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/parameter_list.h"
#include "document/parameters_file.h"

namespace {

// Builds a parameter from the given texts and limits, marked as having a valid value.
Parameter* Make(const char* name, const char* expression, double minimum = 0, double maximum = 0, int couple = 0) {
    Parameter* p = NewParameter();
    p->name = CopyHeapText(name);
    p->expression = CopyHeapTextOrNone(expression);
    p->minimum = minimum;
    p->maximum = maximum;
    p->isCouple = couple;
    p->valueValid = 1;
    return p;
}

// Each test gets a fresh list and a temporary directory, and TearDown removes both.
struct ParametersFileTest : ::testing::Test {
    ListHeader* list = ListCreate();
    std::string dir;
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/vlvXXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        FreeParameterList(&list);
        // Removes the directory together with every file the test wrote.
        std::system(("rm -rf " + dir).c_str());
    }
    // Writes exactly the bytes given, so a test can build files the exporter would never write.
    std::string WriteRaw(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    // Walks index steps from the first node; an index past the end gives null.
    const Parameter* At(int index) const {
        DListNode* n = DFirst(list);
        while (n && index--) n = n->next;
        return n ? static_cast<const Parameter*>(n->item) : nullptr;
    }
};

TEST_F(ParametersFileTest, ExportedListReadsBackEqual) {
    Parameter* t = Make("tpd", "5", 5);
    t->description = CopyHeapText("clock to out");
    Parameter* w = Make("w", "[1, 2]", 1, 2, 1);
    // An error text as unit and an invalid value must also survive the round trip.
    w->unit = CopyHeapText("Syntax error in expression");
    w->valueValid = 0;
    DListAppend(list, t);
    DListAppend(list, w);
    DListAppend(list, Make("f(x, y)", "x * y"));
    const std::string path = dir + "/p.vlv";
    std::string message;
    ASSERT_TRUE(ExportParametersFile(path, list, &message));

    ListHeader* into = nullptr;
    ASSERT_TRUE(ImportParametersFile(path, &into, &message)) << message;
    // The read list writes the very bytes the original does, which checks every field at once.
    EXPECT_EQ(ParametersFileBytes(into), ParametersFileBytes(list));
    EXPECT_EQ(ListCount(into), 3);
    auto* second = static_cast<Parameter*>(DFirst(into)->next->item);
    EXPECT_STREQ(second->unit, "Syntax error in expression");
    EXPECT_EQ(second->isCouple, 1);
    EXPECT_EQ(second->valueValid, 0);
    FreeParameterList(&into);
}

TEST_F(ParametersFileTest, EmptyListIsTwoBytes) {
    // A null list writes the same as an empty one: just the leading and trailing bytes that the
    // file helper below wraps around records.
    EXPECT_EQ(ParametersFileBytes(nullptr), (std::vector<std::uint8_t>{0x0B, 0xFE}));
    ListHeader* into = nullptr;
    std::string message;
    ASSERT_TRUE(ImportParametersFile(WriteRaw("e.vlv", {0x0B, 0xFE}), &into, &message));
    EXPECT_EQ(ListCount(into), 0);
    FreeParameterList(&into);
}

TEST_F(ParametersFileTest, ImportReplacesByNameInPlaceAndAppendsTheRest) {
    DListAppend(list, Make("a", "1", 1));
    DListAppend(list, Make("tpd", "2", 2));
    ListHeader* file = ListCreate();
    // Upper-case TPD in the file matches the list's tpd.
    DListAppend(file, Make("TPD", "7", 7));
    DListAppend(file, Make("b", "3", 3));
    const std::string path = WriteRaw("m.vlv", ParametersFileBytes(file));
    FreeParameterList(&file);

    std::string message;
    ASSERT_TRUE(ImportParametersFile(path, &list, &message));
    // a is untouched and b goes to the end.
    ASSERT_EQ(ListCount(list), 3);
    EXPECT_STREQ(At(1)->name, "TPD");  // the file's spelling, at the old place
    EXPECT_STREQ(At(1)->expression, "7");
    EXPECT_EQ(At(1)->minimum, 7);
    EXPECT_STREQ(At(2)->name, "b");
}

// Each hostile file is refused with its message, and the list keeps exactly what it held.
TEST_F(ParametersFileTest, HostileFilesChangeNothing) {
    DListAppend(list, Make("a", "1", 1));
    ListHeader* good = ListCreate();
    DListAppend(good, Make("a", "9", 9));
    DListAppend(good, Make("b", "2", 2));
    DListAppend(good, Make("c", "3", 3));
    const std::vector<std::uint8_t> whole = ParametersFileBytes(good);
    FreeParameterList(&good);

    auto record = [](const char* name) {
        // Builds a record of the shape the hostile cases vary: the byte 0x18, the name's bytes,
        // four zero bytes and 24 more zeros.
        std::vector<std::uint8_t> r{0x18};
        for (const char* c = name; *c; ++c) r.push_back(static_cast<std::uint8_t>(*c));
        r.insert(r.end(), {0, 0, 0, 0});
        r.insert(r.end(), 24, 0);
        return r;
    };
    // Wraps a body in the same leading and trailing bytes a whole file has.
    auto file = [](std::vector<std::uint8_t> body) {
        body.insert(body.begin(), 0x0B);
        body.push_back(0xFE);
        return body;
    };
    // A message holds this text when the file is refused as not of this format, as opposed to
    // other read errors.
    const std::string format = "\nNot a Velmora valid file";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool formatError;
    };
    std::vector<std::uint8_t> coupleSeven = record("a");
    coupleSeven[coupleSeven.size() - 8] = 7;  // the couple flag
    std::vector<std::uint8_t> hugeText{0x0B, 0x18};
    // A text 1 MiB long that never ends.
    hugeText.insert(hugeText.end(), 1 << 20, 'x');
    const Case cases[] = {
        {"cut in the third record", {whole.begin(), whole.end() - 20}, false},
        {"empty file", {}, false},
        {"design file", {0x01, 0x0B, 0xFE}, true},
        {"binary garbage", {0x0B, 0x18, 0xFF, 0x00, 0x13, 0x37}, false},
        {"unknown tag", {0x0B, 0x42, 0xFE}, true},
        {"bytes after the end", {0x0B, 0xFE, 0x00}, true},
        {"record without a name", file(record("")), true},
        {"name that is no parameter name", file(record("a+b")), true},
        {"couple flag of 7", file(coupleSeven), true},
        {"text that never ends", hugeText, false},
    };
    for (const Case& c : cases) {
        const std::string path = WriteRaw("h.vlv", c.bytes);
        std::string message;
        EXPECT_FALSE(ImportParametersFile(path, &list, &message)) << c.name;
        EXPECT_EQ(message.find(format) != std::string::npos, c.formatError) << c.name << ": " << message;
        // Every refusal in this loop names the path of the file.
        EXPECT_NE(message.find(path), std::string::npos) << c.name;
        ASSERT_EQ(ListCount(list), 1) << c.name;
        EXPECT_STREQ(At(0)->expression, "1") << c.name;
    }
    std::string message;
    EXPECT_FALSE(ImportParametersFile(dir + "/missing.vlv", &list, &message));
    // A file that cannot be opened gives a fixed text without its path.
    EXPECT_EQ(message, "Cannot Open File");

    // A file beyond the size limit is refused before it is read (sparse: nothing is written).
    const std::string large = WriteRaw("large.vlv", whole);
    // Extends the file to one byte past kMaxParametersFileSize.
    ASSERT_EQ(::truncate(large.c_str(), kMaxParametersFileSize + 1), 0);
    EXPECT_FALSE(ImportParametersFile(large, &list, &message));
    // The refusal is the format error for that path.
    EXPECT_EQ(message, ParametersFileFormatError(large));
    EXPECT_EQ(ListCount(list), 1);
}

// A value that is no number is written as an invalid zero: the reader refuses such values.
TEST_F(ParametersFileTest, ValuesThatAreNoNumberWriteAsInvalidZero) {
    Parameter* p = Make("n", "1");
    p->minimum = std::numeric_limits<double>::quiet_NaN();
    DListAppend(list, p);
    const std::vector<std::uint8_t> bytes = ParametersFileBytes(list);
    // The bytes are read straight from memory, without a file.
    BinaryReader in(bytes);
    ListHeader* read = ReadParametersFile(in);
    auto* q = static_cast<Parameter*>(DFirst(read)->item);
    EXPECT_EQ(q->valueValid, 0);
    EXPECT_EQ(q->minimum, 0.0);
    FreeParameterList(&read);
}

TEST(ParameterNameCheck, AllowsOneNameWithAnOptionalArgumentList) {
    const std::pair<const char*, int> cases[] = {
        {"a", 0}, {"tpd_max", 0}, {"f(x)", 0}, {"f(x, y)", 0},
        {"", 62126}, {"order", 62126}, {"a b", 62126}, {"a+b", 62126}, {"f(x", 62126}, {"f(x,)", 62126},
        {"f()", 62126}, {"f(x) y", 62126},
    };
    // 0 accepts a name, and each refused one here gives the same id.
    for (const auto& [text, id] : cases) EXPECT_EQ(CheckParameterName(text), id) << text;
    // A name token is at most 49 characters (the evaluator could not read a longer one); the
    // whole text with its argument list at most 50.
    EXPECT_EQ(CheckParameterName(std::string(49, 'a').c_str()), 0);
    EXPECT_EQ(CheckParameterName(std::string(50, 'a').c_str()), 62126);
    // "f(", 47 letters and ")" make exactly 50 characters, which is allowed.
    EXPECT_EQ(CheckParameterName(("f(" + std::string(47, 'x') + ")").c_str()), 0);
    // Here the token is 46 letters, within its limit, but the whole text is 52 characters, and
    // that refusal has an id of its own.
    EXPECT_EQ(CheckParameterName(("f(" + std::string(46, 'x') + ", y)").c_str()), 62128);
}

}  // namespace
