// The small option dialogs, Diagram Properties and Range View: each one's checks on OK.
#include <functional>

#include "dialogs/option_dialogs.h"
#include "document/edit_operations.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

// Adds one helper for the option dialog tests: it fills in the fields and presses OK in one call.
class OptionDialogTest : public DialogTest {
protected:
    // Opens the dialog, types each (id, text), presses OK; the dialog's result.
    int TypeAndOk(Dialog& dlg, std::initializer_list<std::pair<int, std::string>> typed) {
        // The dialog must be open before its fields take text.
        dlg.Open();
        for (const auto& [id, text] : typed) dlg.Type(id, text);
        dlg.Press(kIdOk);
        // A dialog that refuses OK stays open, so -1 stands for a refusal; Result is read only
        // once the dialog has closed.
        return dlg.IsOpen() ? -1 : dlg.Result();
    }
};

// Each case builds its own dialog from the factory, so no typed text carries over. End Event
// refuses 0, Measure refuses only negatives, a Time Break accepts a fraction but refuses "1x", and
// Auto Backup refuses 0 minutes.
TEST_F(OptionDialogTest, EveryTimeCheckRefusesWithItsMessageAndKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Dialog>()> make;
        int field;
        const char* typed;
        const char* message;  // none: accepted
    };
    const char* nonZero = "'Time Value' should be numeric not equal to 0";
    const char* nonNegative = "'Time Value' should be numeric and not negative";
    const Case cases[] = {
        {"end event 0", [] { return std::make_unique<CEndEventValueDlg>(); }, 1049, "0", nonZero},
        {"end event 12", [] { return std::make_unique<CEndEventValueDlg>(); }, 1049, "12", nullptr},
        {"measure -1", [] { return std::make_unique<CMeasureRefDlg>(); }, 1006, "-1", nonNegative},
        {"measure 0", [] { return std::make_unique<CMeasureRefDlg>(); }, 1006, "0", nullptr},
        {"new break 0.5", [] { return std::make_unique<CTimeBreakDlg>(); }, 1060, "0.5", nullptr},
        {"break 1x", [] { return std::make_unique<CTimeBreakDlg>(); }, 1060, "1x",
         "'Time Value' must be 0 or positive value"},
        {"backup 0 minutes", [] { return std::make_unique<CAutoBackupDlg>(); }, 1224, "0",
         "'Auto Backup Interval' should be numeric not equal to 0"},
    };
    for (const Case& c : cases) {
        // Keeps Shown to this case's single message.
        messages.Clear();
        std::unique_ptr<Dialog> dlg = c.make();
        const int result = TypeAndOk(*dlg, {{c.field, c.typed}});
        if (c.message) {
            EXPECT_EQ(result, -1) << c.name;
            EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.name;
            // A refused value stays in its field for the user to correct.
            EXPECT_EQ(dlg->Text(c.field), c.typed) << c.name;
        } else {
            EXPECT_EQ(result, kIdOk) << c.name;
            EXPECT_TRUE(Shown().empty()) << c.name;
        }
    }
}

// Equal start and end values are refused. A negative start or a non-numeric end gives the
// non-negative message before any range check.
TEST_F(OptionDialogTest, RangeViewWantsTheEndAfterTheStart) {
    struct Case {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"10", "10", "Max value must be greater than Min value"},
        {"10", "11", nullptr},
        {"-5", "11", "'Time Value' should be numeric and not negative"},
        {"0", "x", "'Time Value' should be numeric and not negative"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CRangeViewDlg dlg;
        const int result = TypeAndOk(dlg, {{1051, c.start}, {1052, c.end}});
        EXPECT_EQ(result, c.message ? -1 : kIdOk) << c.start << ".." << c.end;
        if (c.message) {
            EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.start << ".." << c.end;
        }
    }
}

TEST_F(OptionDialogTest, NameReplacementRefusesOnlyAWholeNameReplacedByNothing) {
    AddSignal("CLKOUT", {{kStateLow, 10}});
    // An empty search is refused with no message. A search equal to the whole name "CLKOUT",
    // whatever its case, is refused because the name would become empty. A search for part of the
    // name is accepted and kept in m_search.
    CNameReplaceDlg empty;
    empty.m_document = &doc;
    EXPECT_EQ(TypeAndOk(empty, {}), -1);  // nothing to search: stays open, silently
    EXPECT_TRUE(Shown().empty());

    CNameReplaceDlg whole;
    whole.m_document = &doc;
    EXPECT_EQ(TypeAndOk(whole, {{1056, "clkout"}}), -1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Not possible since it will result in an empty name"});

    CNameReplaceDlg part;
    part.m_document = &doc;
    EXPECT_EQ(TypeAndOk(part, {{1056, "OUT"}}), kIdOk);
    EXPECT_EQ(part.m_search, "OUT");
}

// Style 1 shows control 3 with "Wave". Moving the break at 50 ns to 0.5, below one, deletes it as
// a single "Delete Break" step, and the dialog ends with Cancel instead of OK.
TEST_F(OptionDialogTest, ABreakMovedBelowOneIsDeletedAsOneAction) {
    doc.Edits().InsertTimeBreak(50 * kNs, 1);
    TimeBreak* b = doc.FindTimeBreakAt(50 * kNs);
    ASSERT_NE(b, nullptr);
    CTimeBreakDlg dlg;
    dlg.m_document = &doc;
    dlg.m_timeBreak = b;
    dlg.m_time = "50";
    dlg.m_style = 1;
    dlg.Open();
    EXPECT_TRUE(dlg.IsShown(3));
    EXPECT_EQ(dlg.Text(1063), "Wave");
    dlg.Type(1060, "0.5");
    dlg.Press(kIdOk);
    EXPECT_EQ(dlg.Result(), kIdCancel);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 0);
    EXPECT_EQ(UndoText(), "Delete Break");

    // A dialog with no break attached keeps control 3 hidden.
    CTimeBreakDlg fresh;
    fresh.Open();
    EXPECT_FALSE(fresh.IsShown(3));
}

// Only clock rows that are not hidden are listed, so "Data" and "Hidden" are left out. "clkb"
// selects "ClkB" whatever its case, and OK stores the list's spelling.
TEST_F(OptionDialogTest, SnapToClockListsTheShownClocks) {
    Waveform* a = AddRow("ClkA", kKindClock, kStateLow, {{kStateLow, 10}});
    AddRow("ClkB", kKindClock, kStateLow, {{kStateLow, 10}});
    AddSignal("Data", {{kStateLow, 10}});
    AddRow("Hidden", kKindClock, kStateLow, {{kStateLow, 10}})->hidden = 1;
    (void)a;
    CSnapToClockDlg dlg;
    dlg.m_document = &doc;
    dlg.m_clockName = "clkb";
    dlg.m_edgeKind = 2;
    dlg.Open();
    EXPECT_EQ(dlg.State(1221).items, (std::vector<std::string>{"ClkA", "ClkB"}));
    EXPECT_EQ(dlg.Selection(1221), 1);
    EXPECT_EQ(dlg.Text(1222), "Both");
    dlg.Press(kIdOk);  // the clock as shown
    EXPECT_EQ(dlg.m_clockName, "ClkB");

    CSnapToClockDlg other;
    other.m_document = &doc;
    other.Open();
    other.Select(1221, 0);
    other.Press(kIdOk);
    EXPECT_EQ(other.m_clockName, "ClkA");

    // With no clocks the list is empty, and OK leaves the stored name as it was.
    CTimingDoc none;
    CSnapToClockDlg empty;
    empty.m_document = &none;
    empty.m_clockName = "Kept";
    empty.Open();
    EXPECT_TRUE(empty.State(1221).items.empty());
    empty.Press(kIdOk);
    EXPECT_EQ(empty.m_clockName, "Kept");
}

TEST_F(OptionDialogTest, BackupArrowsStopAtTheirBoundsAndOkKeepsTheRange) {
    CAutoBackupDlg dlg;
    dlg.m_minutes = "2";
    dlg.m_revisions = "6";
    dlg.Open();
    // Spin 1235 steps the minutes in 1224 and stops at 1 and at 60. Spin 1234 on revisions 1225
    // does not go past 6.
    dlg.Notify(1235, Notification::kSpinDown);
    dlg.Notify(1235, Notification::kSpinDown);
    EXPECT_EQ(dlg.Text(1224), "1");
    dlg.Notify(1234, Notification::kSpinUp);
    EXPECT_EQ(dlg.Text(1225), "6");
    dlg.Type(1224, "59");
    dlg.Notify(1235, Notification::kSpinUp);
    dlg.Notify(1235, Notification::kSpinUp);
    EXPECT_EQ(dlg.Text(1224), "60");
    // Values typed beyond the bounds, 9 revisions and 90 minutes, are accepted on OK but stored as
    // 6 and 60.
    dlg.Type(1225, "9");
    dlg.Type(1224, "90");
    dlg.Press(kIdOk);
    EXPECT_EQ(dlg.Result(), kIdOk);
    EXPECT_EQ(dlg.m_minutes, "60");
    EXPECT_EQ(dlg.m_revisions, "6");
}

TEST_F(OptionDialogTest, DiagramPropertiesOffersTwelveMonthsAndThirtyOneDays) {
    CDiagramPropDlg dlg;
    // Both indexes count from zero: month 4 is "May" and day 30 is "31".
    dlg.m_monthIndex = 4;
    dlg.m_dayIndex = 30;
    dlg.m_year = "2026";
    dlg.Open();
    EXPECT_EQ(dlg.State(1361).items.size(), 12u);
    EXPECT_EQ(dlg.Text(1361), "May");
    EXPECT_EQ(dlg.Text(1362), "31");
    dlg.Press(kIdOk);
    EXPECT_EQ(dlg.Result(), kIdOk);  // day 31 passes in any month
}

TEST_F(OptionDialogTest, DiagramPropertiesRefusesAYearThatIsNoWholeYear) {
    const char* numeric = "'Year' should be numeric and not negative";
    const char* range = "The year must be between 1 and 9999";
    const struct {
        const char* typed;
        const char* message;  // none: accepted
    } cases[] = {{"20x6", numeric}, {"-2026", numeric}, {"", range},           {"0", range},
                 {"10000", range},  {"99999999999", range}, {"2026", nullptr}, {"2026.00", nullptr}};
    for (const auto& c : cases) {
        messages.Clear();
        CDiagramPropDlg dlg;
        dlg.m_year = "2026";
        const int result = TypeAndOk(dlg, {{1300, c.typed}});
        EXPECT_EQ(result, c.message ? -1 : kIdOk) << c.typed;
        EXPECT_EQ(Shown(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.typed;
    }
}

}  // namespace
