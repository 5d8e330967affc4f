// The view's waveform commands: what each sends to the document, what it records, and when it
// is enabled.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"
#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "tests/view/interaction_fixture.h"
#include "view/commands/waveform_commands.h"

namespace fs = std::filesystem;

namespace viewtest {
namespace {

// Each test gets its own scratch folder as the program folder, a signal row A and a clock row Clk,
// and a view made after both rows exist.
class WaveformCommandsTest : public InteractionTest {
protected:
    WaveformCommandsTest() {
        // The folder name carries the process id so that test processes running side by side do
        // not share it; clearing it first removes anything left by an earlier run with the same
        // id.
        dir = fs::temp_directory_path() / ("velmora_wavecmd_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The program folder points at the scratch folder, so whatever the commands write there is
        // removed with it by the destructor.
        app.programFolder = dir.string() + "/";
        a = AddSignal("A", {{kStateLow, 10}, {kStateHigh, 20}});
        clk = AddRow("Clk", kKindClock, kStateLow, {{kStateLow, 10}, {kStateHigh, 10}});
        // The view is made only after the rows are added, so both rows are already in the document
        // it is given.
        Make();
    }
    ~WaveformCommandsTest() override { fs::remove_all(dir); }
    // It fails the test, naming the id, when the view does not handle the id at all, and otherwise
    // returns the enabled flag it reports.
    bool Enabled(int id) {
        CommandState state;
        EXPECT_TRUE(ui->OnUpdateCommand(id, state)) << id;
        return state.enabled;
    }
    // The names of all the rows, in list order, so a test can count rows after a paste, a cut or
    // an undo.
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const void* item : SItems<const void>(doc.m_waveforms)) names.push_back(GetObjectNamePtr(item));
        return names;
    }

    fs::path dir;
    Waveform* a = nullptr;
    Waveform* clk = nullptr;
};

// Paste stays disabled until a copy has been made, and the copy itself leaves nothing to undo.
TEST_F(WaveformCommandsTest, CopyCutAndPasteGoThroughTheTemporaryFile) {
    EXPECT_FALSE(Enabled(view_cmd::kEditCopyWaveform));
    EXPECT_FALSE(Enabled(view_cmd::kEditPasteWaveform));
    view->Selection().AddSelectedWaveform(a);
    EXPECT_TRUE(Enabled(view_cmd::kEditCopyWaveform));
    ASSERT_TRUE(ui->OnCommand(view_cmd::kEditCopyWaveform));
    EXPECT_TRUE(Enabled(view_cmd::kEditPasteWaveform));
    EXPECT_EQ(UndoText(), "(none)");  // a copy changes nothing

    ui->OnCommand(view_cmd::kEditPasteWaveform);
    EXPECT_EQ(UndoText(), "Paste");
    EXPECT_EQ(RowNames().size(), 3u);

    view->Selection().ClearSelectedWaveforms();
    view->Selection().AddSelectedWaveform(clk);
    ui->OnCommand(view_cmd::kEditCutWaveform);
    EXPECT_EQ(UndoText(), "Cut Waveforms");
    EXPECT_EQ(RowNames().size(), 2u);
    EXPECT_TRUE(view->Selection().SelectedWaveforms().empty());
    // Undoing the cut brings back the removed clock, so there are three rows again.
    doc.History().Undo();
    EXPECT_EQ(RowNames().size(), 3u);
}

// A signal converts to a bus, while Convert to Signal is disabled for a signal and records nothing
// if sent anyway.
TEST_F(WaveformCommandsTest, ConvertActsOnlyOnTheKindItExpects) {
    view->Selection().AddSelectedWaveform(a);
    EXPECT_TRUE(Enabled(view_cmd::kEditConvertWaveform));
    EXPECT_FALSE(Enabled(view_cmd::kConvertToSignal));
    ui->OnCommand(view_cmd::kConvertToSignal);  // a signal is no clock: nothing
    EXPECT_EQ(UndoText(), "(none)");
    ui->OnCommand(view_cmd::kEditConvertWaveform);
    EXPECT_EQ(a->kind, kKindBus);
    EXPECT_EQ(UndoText(), "Convert signal 'A'");

    view->Selection().ClearSelectedWaveforms();
    view->Selection().AddSelectedWaveform(a);  // now a bus
    EXPECT_FALSE(Enabled(view_cmd::kEditConvertWaveform));

    view->Selection().ClearSelectedWaveforms();
    view->Selection().AddSelectedWaveform(clk);
    EXPECT_TRUE(Enabled(view_cmd::kConvertToSignal));
    EXPECT_TRUE(Enabled(view_cmd::kConvertToCustomRuler));
    ui->OnCommand(view_cmd::kConvertToSignal);
    EXPECT_EQ(clk->kind, kKindSignal);
}

// With bitRow set, this row counts as a bit row of an expanded bus, so Select All picks only A and
// Clk, in list order.
TEST_F(WaveformCommandsTest, SelectAllLeavesOutTheBitRowsOfExpandedBuses) {
    Waveform* bit = AddSignal("A[0]", {{kStateLow, 10}});
    bit->bitRow = 1;
    ui->OnCommand(view_cmd::kSelectAllWaveforms);
    const std::vector<void*> selected = view->Selection().SelectedWaveforms();
    EXPECT_EQ(selected, (std::vector<void*>{a, clk}));
}

TEST_F(WaveformCommandsTest, SnapToClockSetsTheReferenceAndClearsItWithoutTheDialog) {
    // A runner whose Snap to Clock dialog answers OK with the clock it was handed.
    struct Runner : DialogRunner {
        // The runner installs itself in place of the current dialog runner, and its destructor
        // puts the previous runner back when the test ends.
        Runner() : previous(SetDialogRunner(this)) {
            Register(kSnapToClockTemplate, [] {
                struct Dlg : ModalDialog, SnapToClockFields {
                    int TemplateId() const override { return kSnapToClockTemplate; }
                };
                return std::make_unique<Dlg>();
            });
        }
        ~Runner() override { SetDialogRunner(previous); }
        // It records the clock name the command filled in, answers edge kind 1, counts how many
        // times it ran and accepts the dialog.
        int Run(ModalDialog& d, const Apply&) override {
            auto& f = dynamic_cast<SnapToClockFields&>(d);
            handed = f.m_clockName;
            f.m_edgeKind = 1;
            ++runs;
            return kDialogOk;
        }
        DialogRunner* previous;
        std::string handed;
        int runs = 0;
    } runner;

    view->Selection().AddSelectedWaveform(clk);
    EXPECT_TRUE(Enabled(view_cmd::kOptionsSnapToClock));
    ui->OnCommand(view_cmd::kOptionsSnapToClock);
    EXPECT_EQ(runner.handed, "Clk");
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "Clk");
    EXPECT_EQ(doc.m_diagramSettings.snapEdges, 1);
    CommandState state;
    ui->OnUpdateCommand(view_cmd::kOptionsSnapToClock, state);
    EXPECT_TRUE(state.checked);

    // With a reference already set, the same command clears it without opening the dialog, so the
    // run count stays at 1.
    ui->OnCommand(view_cmd::kOptionsSnapToClock);
    EXPECT_EQ(runner.runs, 1);
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "");

    // A signal handed back is no reference.
    view->Selection().ClearSelectedWaveforms();
    view->Selection().AddSelectedWaveform(a);
    // The dialog answers OK here too, but the selected row is a signal, so no reference is set.
    ui->OnCommand(view_cmd::kOptionsSnapToClock);
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "");
}

}  // namespace
}  // namespace viewtest
