// Loading, saving, closing and backups of diagrams, on real files in a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/clipboard_transfer.h"
#include "document/commit.h"
#include "document/design_file.h"
#include "document/design_file_io.h"
#include "document/design_files.h"
#include "document/drivers/command_dialogs.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "document/relationship_layout.h"
#include "document/scripted_app_services.h"
#include "document/scripted_dialog_runner.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "tests/test_allocations.h"

namespace fs = std::filesystem;

namespace {

class LoadSave : public ::testing::Test {
protected:
    void SetUp() override {
        // Joining the process id and the test's name gives every test its own folder, even when
        // several runs of the binary go at once; removing it before creating it clears whatever a
        // killed earlier run left there.
        dir = fs::temp_directory_path() / ("velmora_load_save_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Removing the folder also removes every saved file, backup and temporary file a test made in
    // it.
    void TearDown() override { fs::remove_all(dir); }

    // Builds a path inside the scratch folder, e.g. Path("a.vld") gives dir/"a.vld"; a name with a
    // slash such as "mine/a.vld" needs its subfolder created first.
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Appends one signal row holding a single high edge of duration 5e6. The tests that read edges
    // back expect this edge first, and its height of 900 stays under the 100000 limit the writer
    // enforces.
    static void AddSignal(CTimingDoc& doc, const char* name) {
        Waveform* w = NewWaveform();
        CopyName(w->name, name);
        w->height = 900;
        w->bitIndex = -1;
        w->edges = ListCreate();
        ListAppend(w->edges, NewEdge(nullptr, -1, kStateHigh, 5e6));
        ListAppend(doc.m_waveforms, w);
    }

    // Reads a whole file into a vector so the tests can compare files byte for byte.
    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::vector<std::uint8_t> b;
        ReadFileBytes(path, b);
        return b;
    }
    // Writes the given bytes exactly, replacing any existing file; the tests use it to plant
    // short, altered or foreign files.
    static void WriteRaw(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir;
    // The scripted services answer the file chooser from fileNameAnswers, so an empty queue acts
    // as a cancel. They record each chooser's starting folder in chooserFolders and each service
    // call as a text in calls.
    ScriptedAppServices app;
    // Holds every message shown, with its text, caption and detail, instead of displaying it;
    // Answer sets the reply the next question gets.
    ScopedMessageCapture messages;
};

TEST_F(LoadSave, SavedDiagramOpensWithItsObjectsAndUnmodified) {
    CTimingDoc doc;
    AddSignal(doc, "clk_in");
    doc.m_diagramSettings.properties[kPropTitle] = "My diagram";
    doc.Modified().Mark();
    const std::string path = Path("a.vld");
    // OnFileSaveAs takes this queued answer as the chosen name.
    app.fileNameAnswers.push_back(path);
    ASSERT_TRUE(doc.Files().OnFileSaveAs());
    EXPECT_EQ(doc.GetPathName(), path);
    // The title is the file's name without its folder.
    EXPECT_EQ(doc.GetTitle(), "a.vld");
    EXPECT_FALSE(doc.IsModified());

    CTimingDoc opened;
    ASSERT_TRUE(opened.Files().OnOpenDocument(path));
    EXPECT_EQ(opened.GetTitle(), "a.vld");
    EXPECT_FALSE(opened.IsModified());
    // After a load finishes, m_notLoading is back at 1.
    EXPECT_EQ(opened.m_notLoading, 1);
    ASSERT_EQ(ListCount(opened.m_waveforms), 1);
    EXPECT_STREQ(static_cast<Waveform*>(SFirst(opened.m_waveforms)->item)->name, "clk_in");
    EXPECT_EQ(opened.m_diagramSettings.properties[kPropTitle], "My diagram");
    EXPECT_TRUE(messages.Messages().empty());
    // Saved twice (the save and the open), both in the recent-file list.
    EXPECT_EQ(std::count(app.calls.begin(), app.calls.end(), "AddToRecentFileList " + path), 2);
}

// A merge looks in another folder; Save As of a diagram with a file still starts beside it, and
// an untitled diagram starts where the last chooser was.
TEST_F(LoadSave, SaveAsStartsInTheDiagramsOwnFolderAfterAMerge) {
    fs::create_directories(dir / "mine");
    fs::create_directories(dir / "examples");
    const std::string mine = Path("mine/a.vld"), other = Path("examples/b.vld");
    {
        CTimingDoc d;
        AddSignal(d, "theirs");
        // Saves a diagram into the other folder first, so the merge below has a file to read.
        app.fileNameAnswers.push_back(other);
        ASSERT_TRUE(d.Files().OnFileSaveAs());
    }
    CTimingDoc doc;
    AddSignal(doc, "ours");
    app.fileNameAnswers.push_back(mine);
    ASSERT_TRUE(doc.Files().OnFileSaveAs());
    // The merge asks for a file through the chooser; answering with a file in "examples" moves the
    // last-used folder there, as the next assertion shows.
    app.fileNameAnswers.push_back(other);
    doc.Clipboard().MergeDiagrams();
    ASSERT_EQ(ListCount(doc.m_waveforms), 2) << "merged";
    ASSERT_EQ(app.GetLastFolder(), Path("examples/"));

    // Cleared so that only the next chooser's starting folder is recorded.
    app.chooserFolders.clear();
    // No answer is queued, so the chooser cancels and the save reports false.
    EXPECT_FALSE(doc.Files().OnFileSaveAs()) << "cancelled";
    // A diagram with a path starts its chooser in its own folder, with a trailing slash, and not
    // in the merge's folder.
    EXPECT_EQ(app.chooserFolders, (std::vector<std::string>{Path("mine/")}));

    CTimingDoc untitled;
    app.chooserFolders.clear();
    // A diagram with no path starts where the last chooser was, here the merge's folder.
    EXPECT_FALSE(untitled.Files().OnFileSaveAs());
    EXPECT_EQ(app.chooserFolders, (std::vector<std::string>{Path("examples/")}));
}

// Large enough for the reader's large pieces and blocks: every edge reads back, and the opened
// rows are edited and closed like any others.
TEST_F(LoadSave, LargeDiagramOpensWholeAndItsEdgesEditAndFree) {
    // Three rows of 20000 edges each; the loop below starts at 1 because AddSignal already made
    // edge 0.
    constexpr int kRows = 3, kEdges = 20000;
    CTimingDoc doc;
    for (int r = 0; r < kRows; ++r) {
        AddSignal(doc, ("s" + std::to_string(r)).c_str());
        auto* w = static_cast<Waveform*>(SLast(doc.m_waveforms)->item);
        for (int i = 1; i < kEdges; ++i) {
            // Every hundredth edge gets the value "tpd" and odd edges are low, and a duration of
            // 1e6 + i identifies each edge when it is read back.
            Edge* e = NewEdge(i % 100 ? nullptr : "tpd", -1, i % 2 ? kStateLow : kStateHigh, 1e6 + i);
            // Every seventh edge gets a heap text, e.g. edge 14 gets "v14".
            if (i % 7 == 0) TakeEdgeHeapText(e, &EdgeTexts::text, CopyHeapText(("v" + std::to_string(i)).c_str()));
            ListAppend(w->edges, e);
        }
    }
    const std::string path = Path("large.vld");
    // StoreDesign writes to the given path without asking for a name.
    ASSERT_TRUE(doc.Files().StoreDesign(path));

    // Held by a pointer so the opened diagram can be destroyed at a chosen point, after which the
    // test still checks the messages.
    auto opened = std::make_unique<CTimingDoc>();
    ASSERT_TRUE(opened->Files().OnOpenDocument(path));
    ASSERT_EQ(ListCount(opened->m_waveforms), kRows);
    for (Waveform* w : SItems<Waveform>(opened->m_waveforms)) {
        ASSERT_EQ(ListCount(w->edges), kEdges);
        int i = 0;
        for (Edge* e : SItems<Edge>(w->edges)) {
            // The opened edges carry an index of twice their position, e.g. the third edge has
            // index 4.
            ASSERT_EQ(e->index, 2 * i);
            // The first edge is the one AddSignal made, with its 5e6 duration.
            ASSERT_EQ(e->duration, i == 0 ? 5e6 : 1e6 + i);
            // Position 0 is excluded because 0 % 100 == 0, yet the first edge came from AddSignal
            // with no value.
            ASSERT_STREQ(e->ValueExpr(), i > 0 && i % 100 == 0 ? "tpd" : nullptr);
            ASSERT_STREQ(e->Text(), i > 0 && i % 7 == 0 ? ("v" + std::to_string(i)).c_str() : nullptr);
            ++i;
        }
    }
    // Edges deleted from the middle and the last row dropped while the others stay.
    auto* first = static_cast<Waveform*>(SFirst(opened->m_waveforms)->item);
    while (ListCount(first->edges) > 10) ListRemove(first->edges, SFirst(first->edges)->next, FreeEdge);
    // Drops the last row and frees it through FreeWaveformItem while the other rows stay.
    ListPopBack(opened->m_waveforms, FreeWaveformItem);
    // The last edge survives the removals, so its duration is 1e6 + 19999.
    EXPECT_EQ(static_cast<Edge*>(SLast(first->edges)->item)->duration, 1e6 + kEdges - 1);
    // Destroying the diagram frees the edited rows; a failure there would show up as a message.
    opened.reset();
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LoadSave, BadFilesShowTheirMessageAndChangeNothing) {
    CTimingDoc good;
    AddSignal(good, "s");
    ASSERT_TRUE(good.Files().StoreDesign(Path("good.vld")));
    // The valid bytes are the source for a half-length file, a file with its first byte changed,
    // and a five-byte text file.
    std::vector<std::uint8_t> valid = Bytes(Path("good.vld"));
    std::vector<std::uint8_t> wrongStart = valid;
    wrongStart[0] = 0x7F;
    WriteRaw(Path("short.vld"), std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2));
    WriteRaw(Path("wrong.vld"), wrongStart);
    WriteRaw(Path("text.vld"), {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {Path("short.vld"), "Error reading file '" + Path("short.vld") + "'"},
        {Path("wrong.vld"), "Error reading file '" + Path("wrong.vld") + "' \nNot a Velmora valid file"},
        {Path("text.vld"), "Error reading file '" + Path("text.vld") + "' \nNot a Velmora valid file"},
        {Path("missing.vld"), "Failed to open document."},
        {"/dev/zero", "Failed to open document."},  // endless: refused, not read forever
        {dir.string(), "Failed to open document."},
    };
    // Each case opens into a fresh diagram that already has one row and a title, so the test can
    // check that a failed open leaves both as they were.
    for (const Case& c : cases) {
        messages.Clear();
        CTimingDoc doc;
        AddSignal(doc, "keep");
        doc.SetTitle("Timing1");
        EXPECT_FALSE(doc.Files().OnOpenDocument(c.file)) << c.file;
        // Exactly one message per failed open, with the file name quoted in it where the read
        // itself failed.
        ASSERT_EQ(messages.Messages().size(), 1u) << c.file;
        EXPECT_EQ(messages.Messages()[0].text, c.message);
        EXPECT_EQ(messages.Messages()[0].caption, "Error found");
        EXPECT_EQ(ListCount(doc.m_waveforms), 1) << "nothing half-loaded stays";
        EXPECT_EQ(ListCount(doc.m_relationships), 0);
        EXPECT_EQ(doc.GetPathName(), "");
        // Even after a failed read, m_notLoading must be back at 1.
        EXPECT_EQ(doc.m_notLoading, 1) << "a failed load leaves no flag behind";
    }
    // rfind with a start of 0 checks the prefix, so only calls that begin with AddToRecentFileList
    // are counted.
    EXPECT_EQ(std::count_if(app.calls.begin(), app.calls.end(),
                            [](const std::string& c) { return c.rfind("AddToRecentFileList", 0) == 0; }),
              1)
        << "only the good save entered the recent-file list";
}

// When given an error string, LoadDesign and StoreDesign put the failure text into it and show no
// message.
TEST_F(LoadSave, CallersCanTakeTheFailureTextInsteadOfAMessage) {
    CTimingDoc doc;
    std::string error;
    // A single-byte file is refused with the "not a valid file" text.
    WriteRaw(Path("bad.vld"), {0x02});
    EXPECT_FALSE(doc.Files().LoadDesign(Path("bad.vld"), &error));
    EXPECT_EQ(error, "Error reading file '" + Path("bad.vld") + "' \nNot a Velmora valid file");
    fs::create_directories(Path("dir.vld"));
    EXPECT_FALSE(doc.Files().StoreDesign(Path("dir.vld"), &error));
    // Only the prefix is fixed; what follows ": " is the system's reason for the failed write.
    EXPECT_EQ(error.rfind("Failed to save document.\n" + Path("dir.vld") + ": ", 0), 0u) << error;
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LoadSave, FailedSaveIsReportedAndKeepsTheDiagramModified) {
    CTimingDoc doc;
    AddSignal(doc, "s");
    const std::string path = Path("d.vld");
    doc.SetPathName(path);
    doc.SetTitle("d.vld");
    fs::create_directories(path);  // a folder where the file should go: the write cannot land
    doc.Modified().Mark();
    // The diagram has a path, so OnFileSave writes in place without a chooser and fails on the
    // folder.
    EXPECT_FALSE(doc.Files().OnFileSave());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Failed to save document.");
    EXPECT_TRUE(doc.IsModified());
    // While the diagram is modified, its title ends in '*'.
    EXPECT_EQ(doc.GetTitle(), "d.vld*");
    EXPECT_TRUE(fs::is_directory(path));
    // Only the folder is in the directory, so the atomic save removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "no temporary file left";
}

TEST_F(LoadSave, ValuesTheReaderWouldRefuseAreRefusedAtTheSaveWithAMessage) {
    // Each value is one the reader refuses: saving it would leave a file that no longer opens.
    struct Case {
        const char* what;
        // Captureless lambdas convert to this plain function pointer, each one spoiling the first
        // row in a single way.
        void (*spoil)(Waveform*);
        const char* detail;
    } cases[] = {
        {"time not a number", [](Waveform* w) { static_cast<Edge*>(SFirst(w->edges)->item)->duration = NAN; },
         "A time or position of the diagram is not a number."},
        {"infinite offset", [](Waveform* w) { w->clockOffset = INFINITY; },
         "A time or position of the diagram is not a number."},
        {"row too high", [](Waveform* w) { w->height = 100001; },
         "Row 's' is 100001 high; a row is at most 100000."},
        {"too many bits", [](Waveform* w) { w->bitCount = 1025; },
         "Bus 's' has a bit number of 1025; a bus has at most 1024 bits."},
        {"relationship beyond the row's edges", [](Waveform* w) { ListDestroy(w->edges, FreeEdge); w->edges = ListCreate(); },
         "Relationship 'D1' is tied to edge 1 of 's', which that row does not have."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CTimingDoc doc;
        AddSignal(doc, "s");
        // The relationship is tied to edge 1 of row 's', which AddSignal's single edge provides;
        // the last case removes all edges, so the tie points nowhere.
        doc.m_relationships = ListCreate();
        Relationship* r = NewRelationship();
        CopyName(r->name, "D1");
        CopyName(r->startRow, "s");
        r->startEdge = 1;
        ListAppend(doc.m_relationships, r);
        const std::string path = Path("keep.vld");
        // The first save, with good values, must succeed; its bytes are what the refused save has
        // to leave untouched.
        ASSERT_TRUE(doc.Files().StoreDesign(path));
        const std::vector<std::uint8_t> before = Bytes(path);
        c.spoil(static_cast<Waveform*>(SFirst(doc.m_waveforms)->item));
        // The refused save keeps the earlier file byte for byte and leaves no temporary file
        // beside it.
        EXPECT_FALSE(doc.Files().StoreDesign(path)) << c.what;
        ASSERT_EQ(messages.Messages().size(), 1u) << c.what;
        EXPECT_EQ(messages.Messages()[0].text, "Failed to save document.") << c.what;
        // The detail joins the path, ": " and the reason, e.g. "…/keep.vld: Row 's' is 100001
        // high; a row is at most 100000."
        EXPECT_EQ(messages.Messages()[0].detail, path + ": " + c.detail) << c.what;
        EXPECT_EQ(Bytes(path), before) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << c.what;
    }
}

TEST_F(LoadSave, FuzzSeedsOpenOrAreRefusedWithAMessage) {
    // Every seed of the opening fuzzer, crash inputs found earlier among them, goes through the
    // whole opening as the fuzzer drives it; the named crash inputs are refused at the read.
    const fs::path corpus = fs::path(VELMORA_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / "design_file_open";
    // Only these two seeds are expected to fail the read; every other seed in the folder must
    // load.
    const std::set<std::string> refused = {"bus_row_time_not_finite.vld", "relationship_edge_index_int_max.vld"};
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        const std::vector<std::uint8_t> bytes = Bytes(entry.path().string());
        CTimingDoc doc;
        // The read fills copies of the settings and clipboard options and a separate set of lists,
        // so the diagram changes only once TakeLoadedDesign runs.
        DiagramSettings settings = doc.m_diagramSettings;
        ClipboardOptions clipboard = doc.m_clipboardOptions;
        DesignLists lists;
        messages.Clear();
        const bool read = doc.Files().ReadDesignBytes(bytes.data(), bytes.size(), name, settings, clipboard, lists);
        // On success the loaded lists pass to the diagram; on failure FreeDesignLists releases
        // whatever the read filled in, since nothing else owns it.
        if (read) doc.Files().TakeLoadedDesign(settings, clipboard, lists);
        else FreeDesignLists(lists);
        // A seed reads unless it is named as refused, and a refusal shows exactly one message.
        EXPECT_EQ(read, !refused.count(name)) << name;
        EXPECT_EQ(messages.Messages().size(), read ? 0u : 1u) << name;
        seen.insert(name);
    }
    // Checks that both refused seeds are present in the corpus, so the expectation above is
    // actually exercised for them.
    for (const std::string& name : refused) EXPECT_TRUE(seen.count(name)) << name;
}

TEST_F(LoadSave, SaveThatThrowsLeavesThePreviousFileWhole) {
    const std::string path = Path("keep.vld");
    WriteRaw(path, {1, 2, 3});
    // The writer throws an int after writing one byte; SaveAtomically lets it through, the old
    // file keeps 1, 2, 3 and no temporary file stays.
    EXPECT_THROW(SaveAtomically(path, [](BinaryWriter& out) {
        out.WriteByte(9);
        throw -3;
    }),
                 int);
    EXPECT_EQ(Bytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

// A save killed mid-write leaves its temporary file; the next save of that file removes it, and
// nothing else that merely looks alike.
TEST_F(LoadSave, TheNextSaveRemovesTheLeftoverOfAKilledSave) {
    const std::string path = Path("d.vld");
    // SaveTempPattern gives a mkstemp template for this path, and mkstemp fills it in place with a
    // unique name and creates that file.
    std::string pattern = SaveTempPattern(path);
    int fd = ::mkstemp(pattern.data());  // as a killed save leaves it
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Three files whose names resemble the leftover: the backup name, another file's name with the
    // same suffix, and a different suffix on this path.
    const std::string others[] = {Path("d.vld.backup"), Path("e.vld") + pattern.substr(path.size()),
                                  path + ".saving-abc"};
    for (const std::string& other : others) WriteRaw(other, {7});

    // Saving the path removes only the leftover that matches its own template.
    ASSERT_TRUE(SaveBytesAtomically(path, {1, 2}));
    EXPECT_FALSE(fs::exists(pattern));
    for (const std::string& other : others) EXPECT_TRUE(fs::exists(other)) << other;
    EXPECT_EQ(Bytes(path), (std::vector<std::uint8_t>{1, 2}));
    // Four entries: the saved file and the three look-alikes.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 4);
}

TEST_F(LoadSave, BackupsRotateNewestFirstAndLeaveTheMarkAlone) {
    // At most three revisions are kept.
    app.Settings().AutoBackupRevision = 3;
    CTimingDoc doc;
    const std::string path = Path("d.vld");
    AddSignal(doc, "one");
    // The file on disk holds one row; giving the diagram that path and marking it modified lets
    // AutoBackup write backups beside it.
    ASSERT_TRUE(doc.Files().StoreDesign(path));
    doc.SetPathName(path);
    doc.SetTitle("d.vld");
    doc.Modified().Mark();
    // Each round adds a row and then backs up, so the backups hold 2, 3 and 4 rows and the newest
    // is named -1.
    for (const char* name : {"two", "three", "four"}) {
        AddSignal(doc, name);
        doc.Files().AutoBackup(1);
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    auto rows = [&](const std::string& file) {
        CTimingDoc d;
        EXPECT_TRUE(d.Files().LoadDesign(file)) << file;
        return ListCount(d.m_waveforms);
    };
    EXPECT_EQ(rows(Path("d-1.bak")), 4);
    EXPECT_EQ(rows(Path("d-2.bak")), 3);
    EXPECT_EQ(rows(Path("d-3.bak")), 2);
    // A fourth backup would exceed the limit of three, so it is not there.
    EXPECT_FALSE(fs::exists(Path("d-4.bak")));
    EXPECT_EQ(rows(path), 1) << "the diagram's own file is not touched";
    // No recorded call mentions a ".bak" name.
    EXPECT_EQ(std::count_if(app.calls.begin(), app.calls.end(),
                            [](const std::string& c) { return c.find(".bak") != std::string::npos; }),
              0)
        << "backups never enter the recent-file list";
}

// A diagram whose folder was removed says so at its first backup, not at every one after it,
// until a backup succeeds again; the diagram keeps its mark throughout.
TEST_F(LoadSave, AFailingBackupIsShownOnceUntilOneSucceeds) {
    const fs::path folder = dir / "gone";
    fs::create_directories(folder);
    const std::string path = (folder / "d.vld").string();
    CTimingDoc doc;
    AddSignal(doc, "one");
    ASSERT_TRUE(doc.Files().StoreDesign(path));
    doc.SetPathName(path);
    doc.Modified().Mark();
    const struct {
        bool folderThere;
        std::size_t shownSoFar;
    } kSteps[] = {{false, 1}, {false, 1}, {false, 1}, {true, 1}, {true, 1}, {false, 2}, {false, 2}};
    int step = 0;
    for (const auto& s : kSteps) {
        // Names the step in any failure output.
        SCOPED_TRACE("backup " + std::to_string(++step));
        if (s.folderThere) fs::create_directories(folder);
        else fs::remove_all(folder);
        doc.Files().AutoBackup(1);
        // A backup exists exactly when its folder is there.
        EXPECT_EQ(fs::exists(folder / "d-1.bak"), s.folderThere);
        EXPECT_EQ(messages.Messages().size(), s.shownSoFar);
        EXPECT_TRUE(doc.IsModified());
    }
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages()[0].text, "Failed to save document.");
    // The detail begins with the backup's path and ": ".
    EXPECT_EQ(messages.Messages()[0].detail.rfind((folder / "d-1.bak").string() + ": ", 0), 0u)
        << messages.Messages()[0].detail;
}

// The backup timer goes on while the message is open: the backups it makes meanwhile say nothing.
TEST_F(LoadSave, BackupsWhileTheFailureIsShownSayNothing) {
    // A message capture whose Show starts one more backup while the message is open, as the backup
    // timer would.
    struct BackupWhileShown : ScopedMessageCapture {
        CTimingDoc* doc = nullptr;
        int Show(const MessageRequest& request) override {
            const int answer = ScopedMessageCapture::Show(request);
            // exchange clears the pointer, so the nested backup, whose own Show call would come
            // back here, starts no further backup.
            if (CTimingDoc* d = std::exchange(doc, nullptr)) d->Files().AutoBackup(1);
            return answer;
        }
    } shown;
    const fs::path folder = dir / "gone";
    fs::create_directories(folder);
    CTimingDoc doc;
    AddSignal(doc, "one");
    ASSERT_TRUE(doc.Files().StoreDesign((folder / "d.vld").string()));
    doc.SetPathName((folder / "d.vld").string());
    // The folder goes after the diagram is stored, so the backup below fails and shows its
    // message.
    fs::remove_all(folder);
    shown.doc = &doc;
    doc.Files().AutoBackup(1);
    // The backup made while the first message is open adds no second message.
    EXPECT_EQ(shown.Messages().size(), 1u);
}

// A file whose name is as long as the folder takes (255 bytes here) saves in place, its killed
// save's leftover goes, and its backups are made: the names made beside it are cut to fit, apart
// for two files whose long names begin alike. A cut never splits a character.
TEST_F(LoadSave, FilesWithTheLongestNamesSaveInPlaceAndBackUp) {
    // Two revisions per file, so each case ends with -1 and -2 backups.
    app.Settings().AutoBackupRevision = 2;
    struct Case {
        const char* what;
        std::string name;
    };
    // 201 single-byte letters plus 24 two-byte characters make 249 bytes; with "xx.vld" the name
    // is 255 bytes, and the two-byte characters begin at odd offsets, so a cut can land inside
    // one.
    std::string twoByte(201, 'u');
    for (int i = 0; i < 24; ++i) twoByte += "\xc3\xbc";  // ü, its first byte at an odd place
    const Case cases[] = {
        {"242 bytes", std::string(238, 'n') + ".vld"},
        {"250 bytes", std::string(246, 'n') + ".vld"},
        {"255 bytes", std::string(251, 'n') + ".vld"},
        {"255 bytes, two to a character", twoByte + "xx.vld"},
        {"255 bytes, another ending", std::string(250, 'n') + "m.vld"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is made by a separate diagram, so the diagram under test opens it from disk.
        const std::string path = Path(c.name);
        {
            CTimingDoc made;
            AddSignal(made, "one");
            ASSERT_TRUE(made.Files().StoreDesign(path)) << (messages.Messages().empty() ? "" : messages.Messages()[0].detail);
        }
        CTimingDoc doc;
        ASSERT_TRUE(doc.Files().OnOpenDocument(path));
        // Plants a leftover as a killed save would; the save below must find and remove it even
        // with the longest names.
        std::string pattern = SaveTempPattern(path);
        const int fd = ::mkstemp(pattern.data());  // as a killed save leaves it
        ASSERT_GE(fd, 0) << pattern;
        ::close(fd);
        AddSignal(doc, "two");
        doc.Modified().Mark();
        // A save in place clears the modified mark.
        EXPECT_TRUE(doc.Files().OnFileSave());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(fs::exists(pattern)) << "the leftover stays";
        // Two backups make both revisions.
        for (int i = 0; i < 2; ++i) doc.Files().AutoBackup(1);
        CTimingDoc back;
        // The file holds both rows: the one made with it and the one added before the save.
        ASSERT_TRUE(back.Files().LoadDesign(path));
        EXPECT_EQ(ListCount(back.m_waveforms), 2);
    }
    EXPECT_TRUE(messages.Messages().empty());
    // Each file and its two backups, nothing else; each backup's name a whole text.
    std::set<std::string> backups;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // No name made beside a file may exceed the folder's 255-byte limit.
        EXPECT_LE(name.size(), 255u);
        if (name.size() < 6 || name.substr(name.size() - 4) != ".bak") continue;
        backups.insert(name);
        // A '~' marks where a backup name was cut; the byte before it must not have its two top
        // bits set, which would make it the first byte of a split two-byte character.
        const std::size_t cut = name.find('~');
        if (cut != std::string::npos) EXPECT_NE(static_cast<unsigned char>(name[cut - 1]) & 0xC0, 0xC0u) << "a character split";
        CTimingDoc d;
        EXPECT_TRUE(d.Files().LoadDesign(entry.path().string())) << name;
    }
    // Two backups per case under distinct names: the two 255-byte names that share their first 250
    // bytes still get different backups.
    EXPECT_EQ(backups.size(), 2 * std::size(cases));
    // Each file and its two backups; no temporary files are left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}),
              static_cast<std::ptrdiff_t>(3 * std::size(cases)));
}

TEST_F(LoadSave, BackupFilesAreRecognisedByTheirNameOnly) {
    // A folder whose name holds ".bak" is an ordinary folder.
    fs::create_directories(dir / "x.bakery");
    // A folder whose name contains ".bak" holds an ordinary file, which opens with no warning.
    const std::string plain = (dir / "x.bakery" / "d.vld").string();
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().StoreDesign(plain));
    ASSERT_TRUE(doc.Files().OnOpenDocument(plain));
    EXPECT_TRUE(messages.Messages().empty());
    doc.Modified().Mark();
    // Only a save in place can succeed here, since no chooser answer is queued and Save As would
    // cancel.
    EXPECT_TRUE(doc.Files().OnFileSave()) << "saved in place, no Save As";
    EXPECT_TRUE(app.fileNameAnswers.empty());

    // A real backup warns, loads, and saves only under a new name proposed without ".bak".
    const std::string backup = Path("d-1.BAK");
    ASSERT_TRUE(doc.Files().StoreDesign(backup));
    CTimingDoc b;
    ASSERT_TRUE(b.Files().OnOpenDocument(backup));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "This is a Backup File\nSave it as '.vld' file before editing the diagram");
    EXPECT_EQ(messages.Messages()[0].caption, "Warning");
    app.calls.clear();
    // Saving a backup goes to Save As, whose chooser has no answer and cancels, so the result is
    // false.
    EXPECT_FALSE(b.Files().OnFileSave()) << "goes to Save As, which the script cancels";
    EXPECT_FALSE(app.calls.empty());
    // The last recorded call is the chooser's question.
    EXPECT_NE(app.calls.back().find("AskFileName"), std::string::npos);
}

TEST_F(LoadSave, CloseAsksAndACancelledSaveKeepsTheDiagramOpen) {
    struct Case {
        int answer;
        std::string saveAsPath;  // empty: Save As cancelled
        bool closed;
    } cases[] = {
        {kAnswerCancel, "", false},
        {kAnswerYes, "", false},  // Yes, then Save As cancelled: nothing saved, so nothing closes
        {kAnswerYes, "saved.vld", true},
        {kAnswerNo, "", true},
    };
    for (const Case& c : cases) {
        CTimingDoc doc;
        doc.SetTitle("Timing1");
        doc.Modified().Mark();
        // Sets the reply to the question "Save the Changes in\nTiming1?".
        messages.Answer(c.answer);
        if (!c.saveAsPath.empty()) app.fileNameAnswers.push_back(Path(c.saveAsPath));
        // CloseDiagram returns 1 when the diagram closed and 0 when it stays open.
        EXPECT_EQ(doc.Files().CloseDiagram(), c.closed ? 1 : 0) << c.answer << c.saveAsPath;
        EXPECT_EQ(doc.IsClosed(), c.closed);
        ASSERT_FALSE(messages.Messages().empty());
        EXPECT_EQ(messages.Messages().back().text, "Save the Changes in\nTiming1?");
        EXPECT_EQ(messages.Messages().back().caption, "Please Confirm");
        messages.Clear();
    }
    CTimingDoc unmodified;
    // Unmodified, the diagram closes without asking.
    EXPECT_EQ(unmodified.Files().CloseDiagram(), 1);
    EXPECT_TRUE(messages.Messages().empty()) << "an unmodified diagram closes without a question";
}

TEST_F(LoadSave, OldRelationshipValuesBecomeParameters) {
    CTimingDoc doc;
    doc.m_relationships = ListCreate();
    for (const char* name : {"Delay1", "Delay2"}) {
        Relationship* r = NewRelationship();
        CopyName(r->name, name);
        // Each old value is moved into a parameter named after its relationship, and the
        // relationship's value becomes that name.
        r->valueExpr = CopyHeapText("[10, 20]");
        ListAppend(doc.m_relationships, r);
    }
    doc.m_parameters = ListCreate();
    // An existing parameter named Delay2 clashes with the name the second conversion would pick.
    Parameter* existing = NewParameter();
    existing->name = CopyHeapText("Delay2");
    existing->expression = CopyHeapText("5");
    DListAppend(doc.m_parameters, existing);

    doc.Files().ConvertOldDesign();
    // One existing parameter plus two new ones makes three.
    ASSERT_EQ(ListCount(doc.m_parameters), 3);
    auto* r1 = static_cast<Relationship*>(SFirst(doc.m_relationships)->item);
    auto* r2 = static_cast<Relationship*>(SFirst(doc.m_relationships)->next->item);
    EXPECT_STREQ(r1->valueExpr, "Delay1");
    DListNode* p1 = FindParameterByName("Delay1", doc.m_parameters);
    ASSERT_NE(p1, nullptr);
    auto* param = static_cast<Parameter*>(p1->item);
    EXPECT_STREQ(param->expression, "[10, 20]");
    EXPECT_EQ(param->isCouple, 1);
    EXPECT_EQ(param->valueValid, 1);
    // Only the uniqueness of the second name is checked, not its spelling.
    EXPECT_STRNE(r2->valueExpr, "Delay2") << "a clashing name is made unique";
    EXPECT_NE(FindParameterByName(r2->valueExpr, doc.m_parameters), nullptr);
}

// Many old values over a parameter: the lookups' index is built a few times, not once per value;
// a value naming a parameter the conversion makes reads once that parameter stands.
TEST_F(LoadSave, ManyOldValuesConvertWithoutRebuildingTheLookupsEachTime) {
    CTimingDoc doc;
    doc.m_relationships = ListCreate();
    doc.m_parameters = ListCreate();
    for (int i = 0; i < 100; ++i) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(("t" + std::to_string(i)).c_str());
        p->expression = CopyHeapText("5");
        // Parameters t0 to t99, each valid with the value 5.
        p->minimum = p->maximum = 5;
        p->valueValid = 1;
        DListAppend(doc.m_parameters, p);
    }
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        Relationship* r = NewRelationship();
        CopyName(r->name, ("Delay" + std::to_string(i)).c_str());
        // Delay0's value refers to Delay1, which becomes a parameter in the same conversion; every
        // other value is "t7*2", i.e. 10.
        r->valueExpr = CopyHeapText(i == 0 ? "Delay1+1" : "t7*2");
        ListAppend(doc.m_relationships, r);
    }
    // Counts the lookup index builds, so the test can show the conversion rebuilt the index at
    // most three times and not once per value.
    const std::uint64_t builds = ParameterIndexBuilds();
    doc.Files().ConvertOldDesign();
    EXPECT_LE(ParameterIndexBuilds() - builds, 3u);
    ASSERT_EQ(ListCount(doc.m_parameters), 100 + count);
    const auto* first = static_cast<const Parameter*>(FindParameterByName("Delay0", doc.m_parameters)->item);
    EXPECT_EQ(first->valueValid, 1) << "a value over a parameter made in the same conversion";
    // Delay1 becomes t7*2 = 5*2 = 10, so Delay0's Delay1+1 gives 11.
    EXPECT_DOUBLE_EQ(first->minimum, 11.0);
    const auto* last = static_cast<const Parameter*>(FindParameterByName("Delay1999", doc.m_parameters)->item);
    EXPECT_EQ(last->valueValid, 1);
    EXPECT_DOUBLE_EQ(last->minimum, 10.0);
}

TEST_F(LoadSave, OldFixedLanesHoldingARowPositionNameTheRow) {
    CTimingDoc doc;
    AddSignal(doc, "top");
    AddSignal(doc, "second");
    doc.m_relationships = ListCreate();
    Relationship* far = NewRelationship();
    // With a position below every row the lane is cleared to 0 and no row is named.
    far->fixedLane = 1000000;  // below every row
    ListAppend(doc.m_relationships, far);
    Relationship* lane = NewRelationship();
    // A small lane number that already has a host row is kept as it is.
    lane->fixedLane = 3;  // a lane number: left alone
    CopyName(lane->hostRow, "top");
    ListAppend(doc.m_relationships, lane);
    doc.m_sampleEvents = ListCreate();
    SampleEvent* e = NewSampleEvent();
    std::int32_t rowY = 0;
    // Looks up, before the conversion, which row lies at y -2700; the event's lane of 2700 must
    // end up naming that same row.
    const void* second = doc.Layout().FindRowAtY(-2700, &rowY);
    ASSERT_NE(second, nullptr);
    e->fixedLane = 2700;
    ListAppend(doc.m_sampleEvents, e);

    doc.Files().ConvertOldDesign();
    EXPECT_EQ(far->fixedLane, 0);
    EXPECT_STREQ(far->hostRow, "");
    EXPECT_EQ(lane->fixedLane, 3);
    EXPECT_STREQ(lane->hostRow, "top");
    EXPECT_EQ(e->fixedLane, 0);
    EXPECT_STREQ(e->hostRow, GetObjectNamePtr(second));
}

TEST_F(LoadSave, AutobackupOptionCancelledStaysOff) {
    CTimingDoc doc;
    // With no dialog script the option dialog does not end with OK, so the setting stays off and
    // the menu check is set to 0.
    app.Settings().DoAutoBackup = 0;
    doc.Files().OnOptionsAutobackup();
    EXPECT_EQ(app.Settings().DoAutoBackup, 0);
    EXPECT_EQ(app.calls.back(), "SetMenuItemCheck 32795 0");
}

TEST_F(LoadSave, AutobackupOptionStoresTheTypedNumbersOnOk) {
    ScriptedDialogRunner dialogs;
    // Registers the fields type for the dialog template, so the script below can fill them in.
    dialogs.Offer<AutoBackupFields>(kAutoBackupTemplate);
    CTimingDoc doc;
    app.Settings().DoAutoBackup = 0;
    app.Settings().AutoBackupInterval = 10;
    app.Settings().AutoBackupRevision = 2;
    std::string opened;
    // The script records the values the dialog opened with, types new ones and presses OK.
    dialogs.Script<AutoBackupFields>([&](AutoBackupFields& f, const DialogRunner::Apply&) {
        opened = f.m_minutes + " " + f.m_revisions;
        f.m_minutes = "25";
        f.m_revisions = "4";
        return kDialogOk;
    });
    doc.Files().OnOptionsAutobackup();
    EXPECT_EQ(opened, "10 2");
    EXPECT_EQ(app.Settings().DoAutoBackup, 1);
    EXPECT_EQ(app.Settings().AutoBackupInterval, 25);
    EXPECT_EQ(app.Settings().AutoBackupRevision, 4);
    // After OK the backup timer is set with 1.
    EXPECT_EQ(app.calls.back(), "SetAutoBackupTimer 1");
}

}  // namespace

namespace {

// A saved file with its producer text (which names the program's version) replaced, so that the
// rest can be compared with what an earlier build wrote.
std::vector<std::uint8_t> WithProducer(std::vector<std::uint8_t> bytes, const std::string& producer) {
    // The producer text runs from byte 1 to the first zero byte; it is swapped for the given text,
    // keeping byte 0 and the zero. E.g. [X,'a','b',0,…] with "c" becomes [X,'c',0,…].
    const auto end = std::find(bytes.begin() + 1, bytes.end(), std::uint8_t{0});
    bytes.erase(bytes.begin() + 1, end);
    bytes.insert(bytes.begin() + 1, producer.begin(), producer.end());
    return bytes;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    // 64-bit FNV-1a with its standard offset basis and prime; one number stands for a file of
    // several megabytes.
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Rows long enough that the write crosses its buffers many times, with texts on the edges, a text
// longer than any buffer, relationships, events and annotations.
void FillLongRows(CTimingDoc& doc) {
    // A fixed end and date keep the written bytes the same from run to run.
    doc.m_diagramSettings.endOfDiagram = 1e12;
    // A new diagram is dated today; the bytes compared must not change with the day they run.
    doc.m_diagramSettings.day = 16, doc.m_diagramSettings.month = 11, doc.m_diagramSettings.year = 2026;
    for (int r = 0; r < 12; ++r) {
        Waveform* w = NewWaveform();
        std::snprintf(w->name, sizeof w->name, "row%d", r);
        w->kind = r % 3 == 1 ? kKindBus : kKindSignal;
        w->height = 900;
        w->bitIndex = -1;
        if (w->kind == kKindBus) w->bitCount = 8, w->msb = 7;
        w->edges = ListCreate();
        // Row 5 has 40000 edges; the others have 2000 + 37r, e.g. row 3 has 2111.
        const int edges = r == 5 ? 40000 : 2000 + 37 * r;
        for (int i = 0; i < edges; ++i) {
            // Durations differ by row through the + r, so no two rows write the same bytes.
            Edge* e = NewEdge(i % 90 ? nullptr : "tpd", -1, i % 2 ? kStateLow : kStateHigh, 1e6 + 7 * i + r);
            // Every eleventh edge gets a text, e.g. edge 22 gets "x22".
            if (i % 11 == 0) TakeEdgeHeapText(e, &EdgeTexts::text, CopyHeapText(("x" + std::to_string(i)).c_str()));
            ListAppend(w->edges, e);
        }
        ListAppend(doc.m_waveforms, w);
    }
    doc.m_relationships = ListCreate();
    for (int i = 0; i < 50; ++i) {
        Relationship* rel = NewRelationship();
        std::snprintf(rel->name, sizeof rel->name, "D%d", i);
        std::snprintf(rel->startRow, sizeof rel->startRow, "row%d", i % 12);
        std::snprintf(rel->endRow, sizeof rel->endRow, "row%d", (i + 1) % 12);
        // Relationship i ties edge 1+2i of row i%12 to edge 3+2i of the next row; the highest, i =
        // 49, uses edges 99 and 101, which every row has.
        rel->startEdge = 1 + 2 * i;
        rel->endEdge = 3 + 2 * i;
        ListAppend(doc.m_relationships, rel);
    }
    doc.m_annotations = ListCreate();
    Annotation* a = NewAnnotation(nullptr, LogFont{});
    a->id = 1;
    // A 3,000,000-character text that is longer than any buffer of the write.
    SetHeapText(&a->text, std::string(3'000'000, 'n').c_str());
    ListAppend(doc.m_annotations, a);
}

}  // namespace

// A save writes what saves of earlier builds wrote, byte for byte, and the reader takes it back.
TEST_F(LoadSave, SavedBytesMatchWhatEarlierBuildsWrote) {
    const fs::path data = VELMORA_TEST_DATA;
    const fs::path examples = data / ".." / ".." / "resources" / "examples";
    for (const fs::path& source :
         {data / "sram_read.vld", examples / "bus_write.vld", examples / "events_and_drawings.vld"}) {
        const std::string name = source.filename().string();
        CTimingDoc doc;
        // Each file is loaded and saved again; the saved copy must match the one kept from an
        // earlier build.
        ASSERT_TRUE(doc.Files().LoadDesign(source.string())) << name;
        const std::string path = Path(name);
        ASSERT_TRUE(doc.Files().StoreDesign(path)) << name;
        const std::vector<std::uint8_t> saved = Bytes(path);
        const std::vector<std::uint8_t> earlier = Bytes((data / "saved" / name).string());
        ASSERT_FALSE(earlier.empty()) << name;
        // The stored copies carry "earlier build" as their producer, so the fresh save gets the
        // same text before the comparison.
        const std::vector<std::uint8_t> compared = WithProducer(saved, "earlier build");
        // The first differing position is reported to make a mismatch easier to find.
        auto diff = std::mismatch(compared.begin(), compared.end(), earlier.begin(), earlier.end());
        EXPECT_EQ(compared, earlier) << name << ": first difference at byte " << (diff.first - compared.begin());
        CTimingDoc reopened;
        EXPECT_TRUE(reopened.Files().LoadDesign(path)) << name;
    }

    CTimingDoc doc;
    FillLongRows(doc);
    const std::string path = Path("long.vld");
    ASSERT_TRUE(doc.Files().StoreDesign(path));
    const std::vector<std::uint8_t> saved = WithProducer(Bytes(path), "earlier build");
    // The size and hash pin every byte of the long file without keeping a 7 MB copy.
    EXPECT_EQ(saved.size(), 6964956u);
    EXPECT_EQ(Fnv1a(saved), 0xbaf1a981de0101faull);
    CTimingDoc reopened;
    ASSERT_TRUE(reopened.Files().LoadDesign(path));
    // The 40000-edge row reads back whole.
    EXPECT_EQ(ListCount(static_cast<Waveform*>(reopened.FindWaveformNode("row5")->item)->edges), 40000);
    EXPECT_TRUE(messages.Messages().empty());
}

// A save streams the file: one long row takes no buffer the size of its bytes.
TEST_F(LoadSave, SavingALongRowTakesNoMemoryOfItsSize) {
    // The test needs allocations it can refuse, which this build may not offer.
    if (!AllocationsSteerable()) GTEST_SKIP() << "this build cannot make operator new refuse (ThreadSanitizer)";
    constexpr int kEdges = 200000;  // about 12 MB in the file
    CTimingDoc doc;
    AddSignal(doc, "long");
    auto* w = static_cast<Waveform*>(SFirst(doc.m_waveforms)->item);
    for (int i = 1; i < kEdges; ++i) ListAppend(w->edges, NewEdge(nullptr, -1, i % 2 ? kStateLow : kStateHigh, 1e6 + i));
    const std::string path = Path("long.vld");
    bool saved = false;
    {
        // Within this scope any allocation above 4 MiB (4u << 20 = 4194304 bytes) is refused; the
        // file is about 12 MB, so a buffer for all of its bytes would fail.
        RefuseLargeAllocations limit(4u << 20);
        // A refusal that threw would fail here, and Refused counts refusals that did not throw.
        EXPECT_NO_THROW(saved = doc.Files().StoreDesign(path));
        EXPECT_EQ(limit.Refused(), 0);
    }
    ASSERT_TRUE(saved);
    CTimingDoc reopened;
    ASSERT_TRUE(reopened.Files().LoadDesign(path));
    EXPECT_EQ(ListCount(static_cast<Waveform*>(SFirst(reopened.m_waveforms)->item)->edges), kEdges);
}

// The layout an open ends with is kept: the first local edit after it lays out only what it
// touched, instead of the whole diagram again.
TEST_F(LoadSave, TheOpenedLayoutServesTheFirstLocalEdit) {
    const std::string path = Path("d.vld");
    {
        CTimingDoc doc;
        AddSignal(doc, "a");
        AddSignal(doc, "b");
        doc.m_relationships = ListCreate();
        Relationship* r = NewRelationship();
        CopyName(r->name, "M1");
        // A measure between edge 1 of "a" and edge 1 of "b", so the layout after the open has a
        // relationship to place.
        r->relKind = kRelMeasure;
        CopyName(r->startRow, "a");
        CopyName(r->endRow, "b");
        r->startEdge = r->endEdge = 1;
        ListAppend(doc.m_relationships, r);
        ASSERT_TRUE(doc.Files().StoreDesign(path));
    }
    CTimingDoc opened;
    ASSERT_TRUE(opened.Files().OnOpenDocument(path));
    // The edit runs inside a commit scope; ModifyLocal records row "a" as touched before its first
    // edge changes.
    CommitScope edit(opened);
    auto* a = static_cast<Waveform*>(SFirst(opened.m_waveforms)->item);
    CommitOf(opened).ModifyLocal(a);
    static_cast<Edge*>(SFirst(a->edges)->item)->duration += 1e6;
    // True when the layout kept from the open served the edit, with only the touched part laid out
    // again.
    EXPECT_TRUE(opened.Layout().RelayoutTouched());
}
