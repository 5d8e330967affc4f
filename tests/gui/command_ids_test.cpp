// Command ids as the toolkit sees them: every menu of the program built as the program builds it
// gives the toolkit item ids it accepts (a rejected id trips a toolkit check, which fails the
// test), and every item's id leads back to its command.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <string>

#include "document/timing_doc.h"
#include "platform/wx/command_ids.h"
#include "shell/menu_model.h"
#include "tests/gui/wx_test_app.h"
#include "view/commands/tool_commands.h"
#include "view/interaction/view_interaction.h"
#include "view/wx/context_popup.h"
#include "view/wx/timing_view_window.h"

namespace {

bool AcceptedByToolkit(int id) { return id > 0 && id < 0x7FFF && (id < wxID_LOWEST || id > wxID_HIGHEST); }

// Compares each item of the built menu with its model item, submenus included.
void ExpectSameCommands(const wxMenu& menu, const std::vector<MenuItem>& items, const std::string& where,
                        int& checked) {
    ASSERT_EQ(menu.GetMenuItemCount(), items.size()) << where;
    for (size_t i = 0; i < items.size(); ++i) {
        const wxMenuItem* built = menu.FindItemByPosition(i);
        const MenuItem& item = items[i];
        const std::string at = where + " / " + (item.text.empty() ? "separator" : item.text);
        if (item.IsSubmenu()) {
            ASSERT_NE(built->GetSubMenu(), nullptr) << at;
            ExpectSameCommands(*built->GetSubMenu(), item.submenu, at, checked);
        } else if (!item.IsSeparator()) {
            EXPECT_TRUE(AcceptedByToolkit(built->GetId())) << at << ": id " << built->GetId();
            EXPECT_EQ(CommandOfWxId(built->GetId()), item.id) << at;
            ++checked;
        }
    }
}

}  // namespace

TEST(CommandIds, EveryCommandHasAnIdTheToolkitAcceptsAndComesBack) {
    const struct {
        int first, last;
    } bands[] = {{0x8000, 0xDFFF}, {0xE100, 0xEFFF}};
    for (const auto& band : bands)
        for (int command = band.first; command <= band.last; ++command) {
            const int id = WxCommandId(command);
            ASSERT_TRUE(AcceptedByToolkit(id)) << command << " -> " << id;
            ASSERT_EQ(CommandOfWxId(id), command) << command << " -> " << id;
        }
    // Ids that are no commands (the toolkit's own, windows', timers') pass both ways unchanged.
    for (int other : {int(wxID_ANY), int(wxID_NONE), 0, 2, int(wxID_OK), int(wxID_CANCEL), int(wxID_HELP),
                      int(wxID_CLOSE), int(wxID_HIGHEST), 0x7FFF})
        EXPECT_EQ(CommandOfWxId(other), other) << other;
    // Ranges bound by their ends keep their order.
    EXPECT_LT(WxCommandId(cmd::kMruFirst), WxCommandId(cmd::kMruLast));
    EXPECT_EQ(WxCommandId(cmd::kMruLast) - WxCommandId(cmd::kMruFirst), cmd::kMruLast - cmd::kMruFirst);
}

TEST(CommandIds, TheMenusOfEveryWindowKindBuildWithIdsTheToolkitTakes) {
    ASSERT_TRUE(EnsureWx());
    for (MenuKind kind : {MenuKind::Diagram, MenuKind::Log, MenuKind::Parameters}) {
        const MenuBarModel model = BuildMenuBarModel(kind);
        int checked = 0;
        for (const MenuItem& top : model.menus) {
            std::unique_ptr<wxMenu> menu(view::BuildPopupMenu(top.submenu));
            ExpectSameCommands(*menu, top.submenu, std::to_string(static_cast<int>(kind)) + " " + top.text, checked);
        }
        EXPECT_GT(checked, 5) << static_cast<int>(kind);
    }
}

// A control whose fixed id happens to be a command's toolkit id asks whether it is enabled with
// that id; the diagram view it sits in must not answer as for the command (greyed here: nothing
// to reach, no rows for a pulse).
TEST(CommandIds, AControlInAViewIsNotGreyedAsTheCommandItsIdMatches) {
    ASSERT_TRUE(EnsureWx());
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "control ids");
    auto* view = new view::TimingViewWindow(frame, doc);
    for (int command : {view::view_cmd::kReachFirst, view::tool_cmd::kInsertPulse}) {
        auto* control = new wxButton(view, WxCommandId(command), "control");
        control->UpdateWindowUI();
        EXPECT_TRUE(control->IsEnabled()) << "id " << control->GetId() << " greyed as command " << command;
    }
    frame->Destroy();
}
