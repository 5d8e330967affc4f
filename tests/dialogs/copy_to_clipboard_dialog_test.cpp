#include "dialogs/copy_to_clipboard_dlg.h"
#include "tests/dialogs/dialog_fixture.h"
#include "platform/number_format.h"

#include <functional>
#include <string>
#include <vector>

namespace {
using namespace clip_dlg;

class ClipboardDialog : public DialogTest {
protected:
    ClipboardDialog() : dlg(doc, "Copy to ClipBoard", {96, 96}) {
        AddSignal("a", {});
        AddSignal("b", {});
        AddSignal("c", {})->hidden = 1;
        AddSignal("d", {});
        dlg.m_width = "170";
        dlg.m_height = "100";
        dlg.m_unit = kSizeMm;
        dlg.m_timeFrom = "0";
        dlg.m_timeTo = "500";
    }
    CCopyToClipboardDlg dlg;
};

TEST_F(ClipboardDialog, OpensWithShownRowsUnitsAndCaption) {
    dlg.m_firstWaveform = "B";
    dlg.m_lastWaveform = "gone";
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitUs;
    dlg.Open();
    EXPECT_EQ(dlg.Template().title, "Copy to ClipBoard");
    EXPECT_EQ(dlg.State(kFrom).items, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(dlg.Text(kFrom), "b");
    EXPECT_EQ(dlg.Text(kTo), "d");  // a name not found: the last one
    EXPECT_EQ(dlg.m_waveformCount, 3);
    EXPECT_EQ(dlg.Text(kFromUnit), "us");
    EXPECT_EQ(dlg.Text(kToUnit), "us");
    EXPECT_TRUE(dlg.IsChecked(kMm));
    CCopyToClipboardDlg exporting(doc, "Export Image File", {96, 96});
    EXPECT_EQ(exporting.Template().title, "Export Image File");
}

TEST_F(ClipboardDialog, UnitSwitchConvertsTheSizeThroughMillimetres) {
    dlg.Open();
    dlg.Click(kMil);
    EXPECT_EQ(dlg.Text(kWidth), "6693");
    EXPECT_EQ(dlg.Text(kHeight), "3937");
    dlg.Click(kPixel);
    EXPECT_EQ(dlg.Text(kWidth), "643");
    EXPECT_EQ(dlg.Text(kHeight), "378");
    dlg.Click(kMm);
    EXPECT_EQ(dlg.Text(kWidth), "170");
    EXPECT_EQ(dlg.Text(kHeight), "100");
    // 5 mm becomes 10 mm on the way through mils; a text that is no number becomes 10 mm too.
    dlg.Type(kWidth, "5");
    dlg.Type(kHeight, "tall");
    dlg.Click(kMil);
    dlg.Click(kMm);
    EXPECT_EQ(dlg.Text(kWidth), "10");
    EXPECT_EQ(dlg.Text(kHeight), "10");
    dlg.Click(kMm);  // the unit shown already: nothing changes
    EXPECT_EQ(dlg.Text(kWidth), "10");
}

TEST_F(ClipboardDialog, FirstWaveformLimitsTheLastAndAllButtons) {
    dlg.Open();
    dlg.Select(kFrom, 1);  // "b": the last list starts there, without the hidden row
    EXPECT_EQ(dlg.State(kTo).items, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(dlg.Text(kTo), "d");
    dlg.Press(kAllWaveforms);
    EXPECT_EQ(dlg.Text(kFrom), "a");
    EXPECT_EQ(dlg.State(kTo).items, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(dlg.Text(kTo), "d");
    doc.m_diagramSettings.endOfDiagram = 1234.5 * kNs;
    dlg.Press(kAllTime);
    EXPECT_EQ(dlg.Text(kTimeFrom), "0");
    EXPECT_EQ(dlg.Text(kTimeTo), "1235");
}

TEST_F(ClipboardDialog, OkChecksTheTimeRange) {
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {"100", "100", true, nullptr},
        {"100", "99", false, "Ending time must be greater than starting time"},
        {"-1", "99", false, "'Time' should be numeric and not negative"},
        {"0", "1e3", false, "'Time' should be numeric and not negative"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        dlg.Open();
        dlg.Select(kFrom, 1);
        dlg.Type(kTimeFrom, c.from);
        dlg.Type(kTimeTo, c.to);
        dlg.Press(kIdOk);
        EXPECT_EQ(dlg.IsOpen(), !c.accepted) << c.from << ".." << c.to;
        if (c.message) EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
        else EXPECT_TRUE(Shown().empty());
        if (c.accepted) {
            EXPECT_EQ(dlg.m_firstWaveform, "b");
            EXPECT_EQ(dlg.m_lastWaveform, "d");
            EXPECT_EQ(dlg.m_timeTo, "100");
        }
    }
}

// A changed width (typed, or converted to another unit) asks the caller for the height again, in
// the unit shown, while the height is the one the dialog put in; a height typed over it stays.
TEST_F(ClipboardDialog, AChangedWidthAsksForTheHeightOffered) {
    std::vector<std::string> asked;
    dlg.m_heightOffer = [&](const CopyToClipboardFields& typed) {
        asked.push_back(typed.m_width + " " + std::to_string(typed.m_shownUnit));
        return std::to_string(LeadingInt(typed.m_width.c_str()) / 2);
    };
    dlg.Open();
    dlg.Type(kWidth, "300");
    EXPECT_EQ(dlg.Text(kHeight), "150");
    dlg.Click(kPixel);  // 300 x 150 mm are 1134 x 567 pixels, offered again in pixels
    EXPECT_EQ(dlg.Text(kHeight), "567");
    dlg.Type(kHeight, "90");
    dlg.Type(kWidth, "3000");
    dlg.Click(kMm);
    EXPECT_EQ(dlg.Text(kHeight), "24");
    EXPECT_EQ(asked, (std::vector<std::string>{"300 0", "1134 2"}));
    dlg.Press(kIdOk);
    EXPECT_EQ(dlg.m_height, "24");
}

// What the caller refuses after the dialog's own checks keeps the dialog open with the values
// typed and tells why; it is asked with what was typed.
TEST_F(ClipboardDialog, OkAsksTheCallerAndARefusalKeepsTheDialogOpen) {
    std::vector<std::string> asked;
    dlg.m_refusal = [&](const CopyToClipboardFields& typed) {
        asked.push_back(typed.m_height + " " + std::to_string(typed.m_shownUnit));
        return LeadingInt(typed.m_height.c_str()) < 120 ? std::string("too low") : std::string();
    };
    dlg.Open();
    dlg.Type(kHeight, "110");
    dlg.Press(kIdOk);
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_EQ(Shown(), std::vector<std::string>{"too low"});
    EXPECT_EQ(dlg.Text(kHeight), "110");
    dlg.Click(kMil);  // asked in the unit shown
    dlg.Type(kHeight, "4800");
    dlg.Press(kIdOk);
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(dlg.Result(), kIdOk);
    EXPECT_EQ(asked, (std::vector<std::string>{"110 0", "4800 1"}));
}

// The caller's offer for this fixture's rows: 100 mm a row from the first to the last chosen.
std::string RowsOffer(const CopyToClipboardFields& typed) {
    const std::vector<std::string> rows = {"a", "b", "d"};
    int first = 0, last = 2;
    for (int i = 0; i < 3; ++i) {
        if (rows[static_cast<std::size_t>(i)] == typed.m_firstWaveform) first = i;
        if (rows[static_cast<std::size_t>(i)] == typed.m_lastWaveform) last = i;
    }
    return std::to_string(100 * (last - first + 1));
}

// Other rows chosen ask for the height again, as a width does, while the height is the one
// offered; so do the time range and what the picture includes. OK then takes the height offered
// without measuring the picture again; a height typed over the offer stays and is checked.
TEST_F(ClipboardDialog, OtherRowsAskForTheHeightAgain) {
    int offers = 0, checks = 0;
    dlg.m_heightOffer = [&](const CopyToClipboardFields& typed) {
        ++offers;
        return RowsOffer(typed);
    };
    dlg.m_refusal = [&](const CopyToClipboardFields& typed) {
        ++checks;
        return LeadingInt(typed.m_height.c_str()) < LeadingInt(RowsOffer(typed).c_str()) ? std::string("too low")
                                                                                          : std::string();
    };
    dlg.m_firstWaveform = "d";
    dlg.m_lastWaveform = "d";
    dlg.m_height = "100";  // as the caller offered it for "d" alone
    dlg.Open();
    dlg.Press(kAllWaveforms);
    EXPECT_EQ(dlg.Text(kHeight), "300");
    dlg.Select(kTo, 1);  // a..b
    EXPECT_EQ(dlg.Text(kHeight), "200");
    dlg.Select(kFrom, 1);  // b..d
    EXPECT_EQ(dlg.Text(kHeight), "200");
    const int byRows = offers;
    dlg.Click(kDelays);
    dlg.Type(kTimeTo, "400");
    dlg.Press(kAllTime);
    EXPECT_EQ(offers, byRows + 3);
    dlg.Press(kIdOk);
    EXPECT_FALSE(dlg.IsOpen()) << (Shown().empty() ? "" : Shown()[0]);
    EXPECT_EQ(dlg.m_height, "200");
    EXPECT_EQ(checks, 0);
    // Typed over: other rows leave it, and OK checks it.
    dlg.Open();
    dlg.Type(kHeight, "150");
    offers = 0;
    dlg.Press(kAllWaveforms);
    EXPECT_EQ(dlg.Text(kHeight), "150");
    EXPECT_EQ(offers, 0);
    dlg.Press(kIdOk);
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_EQ(Shown(), std::vector<std::string>{"too low"});
    EXPECT_EQ(checks, 1);
}

// The window of a dialog, which runs what waits for a pause in the typing only when the pause
// comes.
class PausingWindow : public ControlObserver {
public:
    void ControlChanged(int) override {}
    void DialogEnded(int) override { waiting = nullptr; }
    bool RunWhenInputPauses(std::function<void()>& task) override {
        waiting = std::move(task);
        return true;
    }
    void Pause() {
        std::function<void()> task = std::move(waiting);
        waiting = nullptr;
        if (task) task();
    }
    std::function<void()> waiting;
};

// Shown in a window, the keys of a width typed ask for no height: the height is offered once the
// typing pauses, for the width then typed. OK before the pause takes the offer for the values
// typed, measured once.
TEST_F(ClipboardDialog, TheHeightIsOfferedOnceTheTypingPauses) {
    std::vector<std::string> asked;
    int checks = 0;
    dlg.m_heightOffer = [&](const CopyToClipboardFields& typed) {
        asked.push_back(typed.m_width);
        return std::to_string(LeadingInt(typed.m_width.c_str()) / 2);
    };
    dlg.m_refusal = [&](const CopyToClipboardFields&) {
        ++checks;
        return std::string();
    };
    PausingWindow window;
    dlg.SetObserver(&window);
    dlg.Open();
    for (const char* typed : {"3", "30", "300"}) dlg.Type(kWidth, typed);
    EXPECT_EQ(asked, std::vector<std::string>{});
    EXPECT_EQ(dlg.Text(kHeight), "100");
    window.Pause();
    EXPECT_EQ(asked, std::vector<std::string>{"300"});
    EXPECT_EQ(dlg.Text(kHeight), "150");
    for (const char* typed : {"2", "24", "240"}) dlg.Type(kWidth, typed);
    dlg.Press(kIdOk);
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(asked, (std::vector<std::string>{"300", "240"}));
    EXPECT_EQ(dlg.m_height, "120");
    EXPECT_EQ(checks, 0);
    EXPECT_FALSE(window.waiting) << "a task left waiting after the dialog ended";
    dlg.SetObserver(nullptr);
}

}  // namespace
