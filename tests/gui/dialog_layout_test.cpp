// Dialog layouts as a user sees them: fields of one grid as wide as each other, a multi-line text
// taking the room its dialog has, and a layout that stays put while the user types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include <wx/textctrl.h>

#include "dialogs/annotation_prop_dlg.h"
#include "dialogs/clock_prop_dlg.h"
#include "dialogs/copy_to_clipboard_dlg.h"
#include "dialogs/delay_prop_dlg.h"
#include "dialogs/shape_prop_dlgs.h"
#include "dialogs/signal_bus_prop_dlg.h"
#include "dialogs/wx/dialog_window.h"
#include "document/model/records.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/shape_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "tests/document/timing_fixture.h"
#include "tests/gui/dialog_shots.h"
#include "tests/gui/wx_test_app.h"

namespace {

// Shows the dialog's window, runs check on it once it is on the screen, then cancels it.
void WhileShown(Dialog& dlg, const std::string& shot, const std::function<void(DialogWindow&)>& check) {
    DialogWindow window(nullptr, dlg);
    RunWhenShown(window, [&] {
        check(window);
        SaveShot(window, shot);
        dlg.Cancel();
    });
    window.Run();
}

// Where every shown control of the window stands.
std::map<int, wxRect> Places(DialogWindow& window, const std::vector<int>& ids) {
    std::map<int, wxRect> places;
    for (int id : ids)
        if (wxWindow* w = window.ControlWindow(id); w && w->IsShown()) places[id] = w->GetRect();
    return places;
}

class DialogLayout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(EnsureWx());
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 200 * 1e6;
        a = AppendTimingRow(doc, "REQ", kKindSignal, kStateLow, {{kStateHigh, 30}, {kStateLow, 50}});
        b = AppendTimingRow(doc, "ACK", kKindSignal, kStateLow, {{kStateHigh, 45}, {kStateLow, 50}});
    }
    ScriptedAppServices app;
    WxDialogHost host;
    CTimingDoc doc;
    Waveform* a = nullptr;
    Waveform* b = nullptr;
};

TEST_F(DialogLayout, TheUncertaintyFieldsOfASignalAreAsWideAsEachOther) {
    using namespace signal_dlg;
    CSignalPropDlg dlg;
    FillSignalPropDlg(doc, a, dlg);
    WhileShown(dlg, "layout_signal.png", [&](DialogWindow& w) {
        const int earliest = w.ControlWindow(kRisingEarliest)->GetSize().x;
        for (int id : {kRisingLatest, kFallingEarliest, kFallingLatest})
            EXPECT_EQ(w.ControlWindow(id)->GetSize().x, earliest) << id;
        EXPECT_EQ(LayoutProblems(w), "");
    });
}

TEST_F(DialogLayout, AnAnnotationsTextTakesTheHeightItsDialogHas) {
    using namespace annotation_dlg;
    CAnnotationPropDlg dlg;
    dlg.m_text = "Acknowledge\r\nreleases the bus";
    WhileShown(dlg, "layout_annotation.png", [&](DialogWindow& w) {
        const wxRect text = w.ControlWindow(kText)->GetRect();
        const wxRect import = w.ControlWindow(kImport)->GetRect();
        const wxRect del = w.ControlWindow(kDelete)->GetRect();
        // The text box ends, with its Import button below it, where the other column ends.
        EXPECT_GE(import.GetBottom() + 6, del.GetBottom());
        EXPECT_GT(text.height, 6 * w.GetCharHeight());
        EXPECT_EQ(LayoutProblems(w), "");
    });
}

TEST_F(DialogLayout, ARelationshipsDialogStaysPutWhileItsValueIsTyped) {
    using namespace delay_dlg;
    if (!doc.m_relationships) doc.m_relationships = ListCreate();
    Relationship* r = NewRelationship();
    SetRelationshipEnds(doc, r, "REQ", 1, "ACK", 1);
    CopyName(r->name, "tREQ");
    ListAppend(doc.m_relationships, r);
    for (bool constraint : {false, true}) {
        SCOPED_TRACE(constraint ? "constraint" : "delay");
        r->relKind = constraint ? kRelConstraint : kRelDelay;
        CDelayPropDlg dlg;
        FillDelayPropDlg(doc, r, dlg);
        WhileShown(dlg, constraint ? "layout_constraint.png" : "layout_delay.png", [&](DialogWindow& w) {
            const std::vector<int> ids = {kStartEdge, kEndEdge, kFrom, kTo, kName, kValue, kPreview, kParameters,
                                          kComment, kHidden, kLabel, kFont, kStyle, kColour};
            const std::map<int, wxRect> before = Places(w, ids);
            const wxSize size = w.GetSize();
            // A value, a wrong one, a long expression, a couple out of its margin, nothing.
            for (const char* typed : {"1", "1+", "(12.5 + 3) * 2 - 0.25", "[3, 7]", ""}) {
                dlg.Type(kValue, typed);
                wxYield();
                EXPECT_EQ(Places(w, ids), before) << typed << ": " << dlg.Text(kPreview);
                EXPECT_EQ(w.GetSize(), size) << typed;
            }
            EXPECT_EQ(LayoutProblems(w), "");
        });
    }
}

// The dialogs no other window test opens, laid out with room for their texts.
TEST_F(DialogLayout, TheRemainingDialogsLayOutWithRoomForTheirTexts) {
    Waveform* clock = AppendTimingRow(doc, "CLK", kKindClock, kStateLow, {});
    clock->clockPeriod = 20 * 1e6;
    clock->dutyCycle = 50;
    CCopyToClipboardDlg clipboard(doc, "Copy to Clipboard", {96, 96});
    CClockCyclesPropDlg cycles;
    FillClockCyclesPropDlg(doc, ClockCyclesDefaults(doc), cycles);
    CDerivedClockPropDlg derived(doc);
    derived.m_clock = clock;
    derived.m_factorText = "2";
    const std::pair<Dialog*, const char*> dialogs[] = {
        {&clipboard, "copy_to_clipboard_dialog.png"}, {&cycles, "clock_cycles_dialog.png"}, {&derived, "derived_clock_dialog.png"}};
    for (const auto& [dlg, shot] : dialogs)
        WhileShown(*dlg, shot, [&, shot = shot](DialogWindow& w) { EXPECT_EQ(LayoutProblems(w), "") << shot; });
}

}  // namespace
