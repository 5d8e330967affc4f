// File/Print, Edit/Copy to Clipboard and File/Export/Bitmap of a diagram window start alike: the
// tool step ends as Escape ends it and the selected row names are let go, before their dialogs
// ask anything (here each dialog answers Cancel).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <wx/frame.h>

#include "dialogs/dialog_base.h"
#include "platform/wx/command_ids.h"
#include "document/app_services.h"
#include "document/design_files.h"
#include "document/model/lookups.h"
#include "document/timing_doc.h"
#include "view/picture_copy.h"
#include "view/wx/picture_commands.h"
#include "view/wx/print_commands.h"
#include "view/wx/timing_view_window.h"
#include "tests/gui/wx_test_app.h"

namespace {

// One command under test: its menu path, used only in failure messages, and how to start it on a
// diagram window.
struct Command {
    const char* name;
    std::function<void(view::TimingViewWindow&)> run;
};

}  // namespace

TEST(OutputCommands, EndTheToolStepAndLetTheSelectedNamesGo) {
    ASSERT_TRUE(EnsureWx());
    // The export target is made unique by the process id. The picture dialog answers Cancel, so
    // the file must never be written, which is checked at the end.
    const std::string file = std::filesystem::temp_directory_path() / ("velmora-output-" + std::to_string(::getpid()) + ".bmp");
    const Command commands[] = {
        {"File/Print",
         [](view::TimingViewWindow& w) {
             wxCommandEvent e(wxEVT_MENU, WxCommandId(view::kPrintCommand));
             w.ProcessWindowEvent(e);
         }},
        {"Edit/Copy to Clipboard", [](view::TimingViewWindow& w) { view::CopyPictureToClipboard(w); }},
        {"File/Export/Bitmap", [&](view::TimingViewWindow& w) { view::ExportPicture(w, file); }},
    };
    // The host's run count covers the Print dialog. Copy and Export ask through the picture-dialog
    // hook set below instead.
    ScriptedDialogHost dialogs;  // the Print dialog: cancelled
    int pictureDialogs = 0;
    // The hook counts each call and returns false, which the commands take as Cancel, so Copy
    // writes nothing and Export creates no file.
    view::SetPictureDialog([&](const DiagramContent&, ScreenPpi, CopyToClipboardFields&) {
        ++pictureDialogs;
        return false;
    });
    // Each command gets a fresh document, frame and window, so the selection and tool state one
    // command leaves cannot carry into the next.
    for (const Command& c : commands) {
        CTimingDoc doc;
        doc.ApplyDefaultSettings();
        ASSERT_TRUE(doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/bus_write.vld"));
        auto* frame = new wxFrame(nullptr, wxID_ANY, "output", wxDefaultPosition, wxSize(900, 600));
        auto* win = new view::TimingViewWindow(frame, doc);
        frame->Show();
        ASSERT_TRUE(WaitUntilShown(*win));
        view::CTimingView& v = win->GetView();
        // Selects the first waveforms of the example until two are selected or the list ends. The
        // assert after the loop needs the example to hold at least two.
        for (SListNode* n = SFirst(doc.m_waveforms); n && v.Selection().SelectedWaveforms().size() < 2; n = n->next)
            v.Selection().AddSelectedWaveform(n->item);
        ASSERT_EQ(v.Selection().SelectedWaveforms().size(), 2u);
        // The mode is expected to come back as ToolRelationStart, one step back, just as Escape
        // leaves it.
        win->GetInteraction().SetTool(view::ToolRelationEnd);  // a delay waiting for its second click

        // The dialog host and the hook are summed, so each command, whichever dialog it uses, must
        // raise the total by exactly one.
        const int runs = dialogs.RunCount() + pictureDialogs;
        c.run(*win);
        EXPECT_EQ(dialogs.RunCount() + pictureDialogs, runs + 1) << c.name << ": its dialog was asked";
        EXPECT_TRUE(v.Selection().SelectedWaveforms().empty()) << c.name;
        EXPECT_EQ(win->GetInteraction().Mode(), view::ToolRelationStart) << c.name << ": one step back, as Escape";

        // wxWidgets destroys a top-level window only once pending events are processed, so the
        // events are run before the next command builds its own frame.
        frame->Destroy();
        ProcessDisplayEvents();
    }
    // The hook captures the local pictureDialogs by reference, so it is cleared before the test
    // returns.
    view::SetPictureDialog({});
    EXPECT_FALSE(std::filesystem::exists(file));
}
