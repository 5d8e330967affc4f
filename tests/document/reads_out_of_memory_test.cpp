// Files read when memory runs out: every read is refused with one message and leaves the diagram,
// its parameters and its history as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/clipboard_transfer.h"
#include "document/design_file.h"
#include "document/design_files.h"
#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/parameter_list.h"
#include "document/parameters_file.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "tests/test_allocations.h"

namespace fs = std::filesystem;

namespace {

// A text of several megabytes in the files read: the read asks for at least this much at once.
constexpr std::size_t kLongText = 8u << 20;

// SetUp writes a design file and a parameters file. Each holds a parameter whose expression is
// kLongText characters long. The document under test gets its own row "Mine" and parameter "Own",
// so every failed read can be checked against them.
class ReadsOutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder unique, so parallel runs don't share
        // files.
        dir = fs::temp_directory_path() / ("velmora_reads_oom_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        app.programFolder = dir.string() + "/";
        // A diagram of one row and one parameter whose expression is long, as a design file and
        // as a parameters file.
        CTimingDoc source;
        AddRow(source, "Theirs");
        AddParameter(source, "Long", std::string(kLongText, '1'));
        design = (dir / "theirs.vld").string();
        ASSERT_TRUE(source.Files().StoreDesign(design));
        parameters = (dir / "theirs.vlv").string();
        ASSERT_TRUE(ExportParametersFile(parameters, source.m_parameters, nullptr));

        AddRow(doc, "Mine");
        AddParameter(doc, "Own", "5");
        // Messages from building the fixture are dropped, so each case counts only its own.
        messages.Clear();
    }
    void TearDown() override { fs::remove_all(dir); }

    static void AddRow(CTimingDoc& d, const char* name) {
        Waveform* w = NewWaveform();
        w->kind = kKindSignal;
        CopyName(w->name, name);
        w->height = 900;
        w->bitIndex = -1;
        w->edges = ListCreate();
        ListAppend(w->edges, NewEdge(nullptr, -1, kStateHigh, 5e6));
        ListAppend(d.m_waveforms, w);
    }
    static void AddParameter(CTimingDoc& d, const char* name, const std::string& expression) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        p->expression = CopyHeapText(expression.c_str());
        if (!d.m_parameters) d.m_parameters = ListCreate();
        DListAppend(d.m_parameters, p);
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        for (const void* item : SItems<const void>(doc.m_waveforms)) names.push_back(GetObjectNamePtr(item));
        return names;
    }
    std::vector<std::string> Parameters() const {
        std::vector<std::string> names;
        for (const Parameter* p : DItems<Parameter>(doc.m_parameters)) names.push_back(p->name);
        return names;
    }

    fs::path dir;
    std::string design, parameters;
    ScriptedAppServices app;
    ScopedMessageCapture messages;
    CTimingDoc doc;
};

TEST_F(ReadsOutOfMemory, EveryReadIsRefusedAndChangesNothing) {
    // When allocations can't be made to fail, the test has nothing to check and is skipped.
    if (!AllocationsSteerable()) GTEST_SKIP() << "this build cannot make operator new refuse (ThreadSanitizer)";
    struct Case {
        const char* read;
        std::function<void()> run;
    };
    std::string parametersMessage;
    const Case cases[] = {
        {"open", [&] { EXPECT_FALSE(doc.Files().OnOpenDocument(design)); }},
        {"merge",
         [&] {
             // The merge asks for a file name, and the scripted services answer with the design
             // file.
             app.fileNameAnswers = {design};
             doc.Clipboard().MergeDiagrams();
         }},
        {"paste",
         [&] {
             // Paste reads from the clipboard's temporary design path, so the design is copied
             // there first.
             fs::copy_file(design, doc.Clipboard().TempDesignPath(), fs::copy_options::overwrite_existing);
             doc.Clipboard().Paste(0.0, 0.0);
         }},
        {"parameters",
         [&] {
             EXPECT_FALSE(ImportParametersFile(parameters, &doc.m_parameters, &parametersMessage));
             // The import reports through a text rather than a message box. Showing it, as the
             // application does, lets the single-message check cover this read too.
             if (!parametersMessage.empty()) ShowMessage(parametersMessage, "Error found", kMsgOk);
         }},
    };
    for (const Case& c : cases) {
        messages.Clear();
        {
            // Allocations above kLongText / 2 are refused only inside this block. The long text
            // can't be read, while the document's usual small allocations still succeed.
            RefuseLargeAllocations refuse(kLongText / 2);
            c.run();
            // Proves each case actually reached the refused allocation instead of passing without
            // reading.
            EXPECT_GT(refuse.Refused(), 0) << c.read << ": memory never ran out";
        }
        // Exactly one message, and it is the out-of-memory text. The rows, parameters and undo
        // history are left as they were, and m_notLoading is back at 1.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kNoMoreMemoryText}) << c.read;
        EXPECT_EQ(Rows(), std::vector<std::string>{"Mine"}) << c.read;
        EXPECT_EQ(Parameters(), std::vector<std::string>{"Own"}) << c.read;
        EXPECT_EQ(doc.History().UndoDescription(), nullptr) << c.read;
        EXPECT_EQ(doc.m_notLoading, 1) << c.read;
    }
    // With the memory there, the same files are read.
    app.fileNameAnswers = {design};
    doc.Clipboard().MergeDiagrams();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Mine", "Theirs"}));
    ASSERT_TRUE(ImportParametersFile(parameters, &doc.m_parameters, &parametersMessage)) << parametersMessage;
    EXPECT_EQ(Parameters(), (std::vector<std::string>{"Own", "Long"}));
}

}  // namespace
