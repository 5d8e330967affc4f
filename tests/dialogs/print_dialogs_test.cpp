// The Print dialog, the page setup dialogs and the Print Parameters dialog, driven without a window.
#include <cstring>

#include "dialogs/page_setup_dlgs.h"
#include "dialogs/print_options_dlg.h"
#include "dialogs/print_parameters_dlg.h"
#include "document/app_services.h"
#include "document/diagram_parameters.h"
#include "platform/number_format.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

class PrintDialogs : public DialogTest {
protected:
    ~PrintDialogs() override { App().Settings().SystemUnit = 0; }
};

// Under unit 1 the margin is shown in mils. 10 mm is 393.7 mils, so it shows as 394, and 394 mils
// reads back as 10 mm. The 100 mm ceiling is 3937 mils, so 3938 is refused while 3937 passes. In
// mm, 100 passes and 101 fails. A negative value gets the numeric check's message instead of the
// ceiling's.
TEST_F(PrintDialogs, MarginsShowInTheSystemUnitAndStayWithin100mm) {
    App().Settings().SystemUnit = 1;  // mils
    EXPECT_EQ(MarginMmToDisplay(10), 394);
    EXPECT_EQ(MarginDisplayToMm(394), 10);
    struct Case {
        int unit;
        const char* value;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {1, "3937", true, nullptr},
        {1, "3938", false, "Margin cannot be greater than 100mm (or 3937 mils)"},
        {0, "100", true, nullptr},
        {0, "101", false, "Margin cannot be greater than 100mm (or 3937 mils)"},
        {0, "-1", false, "'Margin' should be numeric and not negative"},
    };
    for (const Case& c : cases) {
        App().Settings().SystemUnit = c.unit;
        messages.Clear();
        CPrintMarginsDlg dlg;
        // The other three margins are set to a passing 1, so a refusal can only come from the
        // right margin under test.
        dlg.m_top = dlg.m_bottom = dlg.m_left = "1";
        dlg.m_right = c.value;
        dlg.Open();
        // The first units label follows the system unit that is in force when the dialog opens.
        EXPECT_EQ(dlg.Text(margins_dlg::kUnits[0]), c.unit ? "mils" : "mm");
        dlg.Press(kIdOk);
        EXPECT_EQ(dlg.Result() == kIdOk, c.accepted) << c.value;
        if (c.message) {
            EXPECT_EQ(Shown(), std::vector<std::string>{c.message}) << c.value;
        }
    }
    // The spin arrows stop at 0 and at the unit's most.
    App().Settings().SystemUnit = 0;
    // Left at 0 and top at 100 mm sit at the two ends of the range. Spin 0 drives the left box and
    // spin 2 the top box, and pushing each past its end leaves the text as it was.
    CPrintMarginsDlg dlg;
    dlg.m_left = "0";
    dlg.m_top = "100";
    dlg.Open();
    dlg.Notify(margins_dlg::kSpins[0], Notification::kSpinDown);
    dlg.Notify(margins_dlg::kSpins[2], Notification::kSpinUp);
    EXPECT_EQ(dlg.Text(margins_dlg::kLeft), "0");
    EXPECT_EQ(dlg.Text(margins_dlg::kTop), "100");
}

// 10 mm opens as 394 mils. Typing 787 mils (19.99 mm) and pressing OK stores 20 mm and marks the
// document modified.
TEST_F(PrintDialogs, MarginsAndHeadersGoBackIntoTheDiagramOnlyOnOk) {
    App().Settings().SystemUnit = 1;
    doc.m_diagramSettings.marginLeft = 10;
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(margins_dlg::kLeft), "394");
        d.Type(margins_dlg::kLeft, "787");
        d.Press(kIdOk);
    });
    EXPECT_TRUE(EditPrintMargins(doc));
    EXPECT_EQ(doc.m_diagramSettings.marginLeft, 20);
    EXPECT_TRUE(doc.IsModified());

    // Slot 4 holds two lines. Cancel must leave it untouched even after a keyword was put into the
    // box.
    doc.m_diagramSettings.headerFooterText[4] = "page\r\ntwo";
    host.Then([](Dialog& d) {
        using namespace header_footer_dlg;
        EXPECT_EQ(d.Text(kEdits[4]), "page\r\ntwo");
        d.Select(kKeywords, 4);  // no box chosen yet: nothing goes in
        d.Type(kEdits[4], "page\r\ntwo ");
        // Once box 4 has been typed in, keyword 10 goes in after its text, giving "page\r\ntwo
        // %date(%d/%m/%Y)".
        d.Select(kKeywords, 10);
        EXPECT_EQ(d.Text(kEdits[4]), "page\r\ntwo %date(%d/%m/%Y)");
        d.Press(kIdCancel);
    });
    EXPECT_FALSE(EditHeadersFooters(doc));
    EXPECT_EQ(doc.m_diagramSettings.headerFooterText[4], "page\r\ntwo");
    // Losing focus in box 0 makes it the target, so keyword 4 lands there and OK stores "%title"
    // in slot 0.
    host.Then([](Dialog& d) {
        d.Notify(header_footer_dlg::kEdits[0], Notification::kKillFocus);
        d.Select(header_footer_dlg::kKeywords, 4);
        d.Press(kIdOk);
    });
    EXPECT_TRUE(EditHeadersFooters(doc));
    EXPECT_EQ(doc.m_diagramSettings.headerFooterText[0], "%title");
}

// The rows are signal a, a custom ruler, b, a hidden c and d, so the row lists can be shown to
// skip rulers and hidden rows.
class PrintOptions : public DialogTest {
protected:
    PrintOptions() {
        AddSignal("a", {});
        CustomRuler* ruler = NewCustomRuler();
        std::strcpy(ruler->name, "ruler");
        ListAppend(doc.m_waveforms, ruler);
        AddSignal("b", {});
        AddSignal("c", {})->hidden = 1;
        AddSignal("d", {});
    }
    // Every field gets a value that passes. No printer is named "gone", so the dialog falls back
    // to the first printer. From and to are both 10, which the accepted first case shows is
    // allowed.
    void Fill(CPrintOptionsDlg& dlg) {
        dlg.m_printers = {{"office", "Laser", 0}, {"lab", "Plotter", 1}};
        dlg.m_printerName = "gone";
        dlg.m_pagesAcross = "1";
        dlg.m_fontRatio = "100";
        dlg.m_timeRangeMode = 2;
        dlg.m_waveformChoice = 1;
        dlg.m_timeFrom = "10";
        dlg.m_timeTo = "10";
    }
};

// Each case breaks a single field. 200 is the highest ratio accepted and 201 is refused, a ratio
// or page count of 0 is refused, and an end of 9 falls before the start of 10.
TEST_F(PrintOptions, ChecksFontRatioPagesAndTimeRangeInOrder) {
    struct Case {
        const char* ratio;
        const char* pages;
        const char* to;
        const char* message;  // none: accepted
    };
    const Case cases[] = {
        {"200", "1", "10", nullptr},
        {"201", "1", "10", "Font ratio limited to 200"},
        {"0", "1", "10", "'Font ratio' should be numeric not equal to 0"},
        {"100", "0", "10", "'Number of horizontal pages' should be numeric not equal to 0"},
        {"100", "1", "9", "Ending time must be greater than starting time"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CPrintOptionsDlg dlg(&doc, {});
        Fill(dlg);
        dlg.m_fontRatio = c.ratio;
        dlg.m_pagesAcross = c.pages;
        dlg.m_timeTo = c.to;
        dlg.Open();
        dlg.Press(kIdOk);
        EXPECT_EQ(dlg.Result() == kIdOk, c.message == nullptr) << c.ratio << " " << c.pages << " " << c.to;
        if (c.message) {
            EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
        }
    }
}

// Times far along a row read in ps pass the int range: the order check compares them as typed.
TEST_F(PrintOptions, TimeRangeOrderHoldsPastTheIntRange) {
    // Read as 32-bit ints, 2147483648 would wrap below 2147483647 and the first pair would be
    // refused. Its acceptance shows the full typed values are compared.
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
    } cases[] = {{"2147483647", "2147483648", true}, {"4294967297", "4294967296", false},
                 {"12500000000", "12500100000", true}};
    for (const Case& c : cases) {
        messages.Clear();
        CPrintOptionsDlg dlg(&doc, {});
        Fill(dlg);
        dlg.m_timeFrom = c.from;
        dlg.m_timeTo = c.to;
        dlg.Open();
        dlg.Press(kIdOk);
        EXPECT_EQ(dlg.Result() == kIdOk, c.accepted) << c.from << ".." << c.to;
        // A refused range always shows a message, and an accepted one shows none.
        EXPECT_EQ(Shown().empty(), c.accepted) << c.from << ".." << c.to;
    }
}

TEST_F(PrintOptions, ListsRowsPrintersAndSpinsWithinTheirRanges) {
    CPrintOptionsDlg dlg(&doc, {});
    Fill(dlg);
    // The capital "B" still finds row "b", as the box shows below.
    dlg.m_firstWaveform = "B";
    dlg.Open();
    using namespace print_dlg;
    EXPECT_EQ(dlg.Text(kPrinter), "office");  // no printer of the application's name: the first
    EXPECT_EQ(dlg.Text(kPrinterType), "Laser");
    EXPECT_EQ(dlg.Text(kFirstWaveform), "b");
    // Last defaults to d, the final row that is shown, because c is hidden.
    EXPECT_EQ(dlg.Text(kLastWaveform), "d");
    dlg.Select(kFirstWaveform, 0);  // "a": the rest without rulers and hidden rows, the last chosen
    EXPECT_EQ(dlg.State(kLastWaveform).items, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(dlg.Text(kLastWaveform), "d");
    // 50 pages and a font ratio of 1 are the spin limits, so pressing past them changes nothing.
    dlg.SetText(kPagesAcross, "50");
    dlg.Notify(kSpinPages, Notification::kSpinUp);
    EXPECT_EQ(dlg.Text(kPagesAcross), "50");
    dlg.SetText(kFontRatio, "1");
    dlg.Notify(kSpinFontRatio, Notification::kSpinDown);
    EXPECT_EQ(dlg.Text(kFontRatio), "1");
    // Choosing all times disables From, and choosing all rows disables the first-row box.
    dlg.Click(kRangeAll);
    EXPECT_FALSE(dlg.IsEnabled(kFrom));
    dlg.Click(kWaveformsAll);
    EXPECT_FALSE(dlg.IsEnabled(kFirstWaveform));
    // Preview closes the dialog as OK and sets m_previewRequested. With all rows chosen,
    // m_firstWaveform is written back empty.
    dlg.Press(kPreview);
    EXPECT_EQ(dlg.Result(), kIdOk);
    EXPECT_EQ(dlg.m_previewRequested, 1);
    EXPECT_EQ(dlg.m_firstWaveform, "");  // all rows
}

TEST_F(PrintOptions, BestScaleDividesTheDiagramByThePrintableWidth) {
    int paperMm = 210;
    PrintDialogServices services;
    services.printerWidthMm = [&paperMm] { return paperMm; };
    CPrintOptionsDlg dlg(&doc, services);
    Fill(dlg);
    // The printable width is 210 - 10 - 10 = 190 mm, which is 19000 in the diagram width's
    // hundredths of a millimetre.
    doc.m_diagramSettings.marginLeft = doc.m_diagramSettings.marginRight = 10;
    dlg.m_diagramWidth = 40000;  // 400 mm
    dlg.Open();
    dlg.Press(print_dlg::kBestScale);
    EXPECT_EQ(dlg.Text(print_dlg::kPagesAcross), "3");  // 40000 / 19000 + 1
    // Margins as wide as the paper leave no printable width: nothing is written.
    paperMm = 20;
    // Pages is reset to 1, so a 1 still there afterwards shows that nothing was written.
    dlg.SetText(print_dlg::kPagesAcross, "1");
    dlg.Press(print_dlg::kBestScale);
    EXPECT_EQ(dlg.Text(print_dlg::kPagesAcross), "1");
}

// Twelve parameters p0..p11 are created, and the stored range 3..20 runs past the end. To lists
// only the 9 entries from p3 on, and the last index is held to p11. All resets the range to
// p0..p11, so To's item 5 then reads back as index 5.
TEST_F(PrintDialogs, PrintParametersToListStartsAtTheFirst) {
    doc.m_parameters = ListCreate();
    for (int i = 0; i < 12; ++i) {
        Parameter* p = NewParameter();
        const std::string name = "p" + FormatInt(i);
        // The name buffer is malloc'd with one extra byte for the terminator before strcpy fills
        // it.
        p->name = static_cast<char*>(std::malloc(name.size() + 1));
        std::strcpy(p->name, name.c_str());
        DListAppend(doc.m_parameters, p);
    }
    CPrintParametersDlg dlg(&doc.Parameters());
    dlg.m_firstIndex = 3;
    dlg.m_lastIndex = 20;
    dlg.Open();
    using namespace print_params_dlg;
    EXPECT_EQ(dlg.State(kTo).items.size(), 9u);
    EXPECT_EQ(dlg.Text(kTo), "p11");
    dlg.Press(kAll);
    EXPECT_EQ(dlg.Text(kFrom), "p0");
    EXPECT_EQ(dlg.Text(kTo), "p11");
    dlg.Select(kTo, 5);
    dlg.Press(kIdOk);
    EXPECT_EQ(dlg.m_firstIndex, 0);
    EXPECT_EQ(dlg.m_lastIndex, 5);
}

}  // namespace
