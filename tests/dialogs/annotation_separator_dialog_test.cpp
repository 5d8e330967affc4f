/*
 * Tests drive the annotation and separator property dialogs through a scripted host, then check
 * the edited object, the messages shown and the undo history. As the tests use it, each host.Then
 * queues a callback for the next dialog that opens, and the Edit...Properties call after it opens
 * that dialog. Callbacks must therefore be queued before the call and in the order the dialogs
 * appear, as with the annotation dialog followed by its font dialog. The fixtures build a small
 * document: two signals and one annotation, or a single separator row.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dialogs/annotation_prop_dlg.h"
#include "dialogs/font_dialog.h"
#include "dialogs/separator_prop_dlg.h"
#include "document/app_services.h"
#include "document/edge_timing.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/system_units.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

class AnnotationDialog : public DialogTest {
protected:
    AnnotationDialog() {
        // A and B both go from low to high, but B's change comes later than A's. That gap is what
        // lets the tests tell a tie to A from a tie to B by the nearest edge.
        AddSignal("A", {{kStateLow, 10}, {kStateHigh, 20}});
        b = AddSignal("B", {{kStateLow, 15}, {kStateHigh, 20}});
        doc.m_annotations = ListCreate();
        note = NewAnnotation(doc.m_annotations, MakeLogFont("DejaVu Sans", 14, true));
        // The CR LF pair is kept as is: the dialog must show it unchanged, and a cancelled edit
        // must leave it byte for byte.
        SetHeapText(&note->text, "first\r\nsecond");
        note->colour = Rgb(200, 0, 0);
        // Mode 1 opens with Locked checked and the to-waveform choice enabled; clicking Free
        // stores 0.
        note->attachMode = 1;
        ListAppend(doc.m_annotations, note);
        // The process id in the directory name keeps test runs in separate processes from writing
        // into each other's files.
        dir = std::filesystem::temp_directory_path() / ("velmora-annotation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~AnnotationDialog() override { std::filesystem::remove_all(dir); }
    std::string File(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is handed to the dialog.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    Waveform* b;
    Annotation* note;
    std::filesystem::path dir;
};

TEST_F(AnnotationDialog, OpensWithItsTextFontAndModeAndAFontPickedUnticksTheDefault) {
    using namespace annotation_dlg;
    // Starting at 0, then ticking Use Default Font and picking a font, shows that the font choice
    // unticks the box again, so 0 is stored.
    note->useDefaultFont = 0;
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(kText), "first\r\nsecond");
        EXPECT_TRUE(d.IsChecked(kLocked));
        EXPECT_TRUE(d.IsEnabled(kToWaveform));
        EXPECT_TRUE(d.State(kText).hasFont);
        EXPECT_EQ(d.State(kText).font.height, 14);
        EXPECT_EQ(d.State(kText).colour, Rgb(200, 0, 0));
        d.Click(kFree);
        EXPECT_FALSE(d.IsEnabled(kToEdge));
        d.Click(kUseDefaultFont);
        // The font dialog opened here is answered by the second queued callback, which runs inside
        // this press.
        d.Press(kFontButton);  // the font dialog: OK
        EXPECT_FALSE(d.IsChecked(kUseDefaultFont));
        d.Press(kIdOk);
    });
    host.Then([](Dialog& font) { font.Press(kIdOk); });
    EditAnnotationProperties(doc, note);
    EXPECT_EQ(note->attachMode, 0);
    EXPECT_EQ(note->useDefaultFont, 0);
    EXPECT_EQ(UndoText(), "Edit Annotation");
}

TEST_F(AnnotationDialog, EmptyTextIsRefusedAndApplyRecordsOnceAndTiesToTheNearestEdge) {
    using namespace annotation_dlg;
    note->x = 16 * kNs;
    // Places the note on B's row, 16 ns in, where B's edge is the nearest one.
    note->y = -GetWaveformTop(b, doc.m_waveforms, 0, GetDefaultWaveformHeight());
    host.Then([&](Dialog& d) {
        d.Type(kText, "");
        d.Press(kApply);
        d.Press(kIdOk);
        // Apply and OK each refuse the empty text with one message, and the dialog stays open.
        EXPECT_EQ(Shown(), std::vector<std::string>(2, "No text Specified"));
        EXPECT_TRUE(d.IsOpen());
        d.Type(kText, "new");
        d.Press(kApply);
        // Apply records one history entry and stores the text at once, and the later Cancel
        // neither adds an entry nor takes this one back.
        EXPECT_EQ(ListCount(doc.History().Records()), 1);
        EXPECT_STREQ(note->text, "new");
        d.Cancel();
    });
    EditAnnotationProperties(doc, note);
    EXPECT_STREQ(note->rowName, "B");
    EXPECT_EQ(note->edgeIndex, 1);
    EXPECT_EQ(ListCount(doc.History().Records()), 1);
}

// A note tied to an edge of A but standing at B's edge: OK'd with its tie as it was, it stays tied
// to A; a tie changed, or one whose edge is gone, goes to the nearest edge.
TEST_F(AnnotationDialog, AnOkKeepsTheTiedEdgeUnlessTheTieChangesOrItsEdgeIsGone) {
    using namespace annotation_dlg;
    struct Case {
        const char* what;
        int click;             // 0: none
        std::int32_t edge;     // A's transition the note names
        const char* row;       // tied to after OK
        const char* undo;
    } cases[] = {
        {"as opened", 0, 1, "A", "(none)"},
        {"snap clicked", kSnap, 1, "B", "Edit Annotation"},
        {"edge gone", 0, 7, "B", "Edit Annotation"},
    };
    // Each case resets the position and the tie, because the previous case may have changed both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        note->x = 16 * kNs;
        note->y = -GetWaveformTop(b, doc.m_waveforms, 0, GetDefaultWaveformHeight());
        CopyName(note->rowName, "A");
        note->edgeIndex = c.edge;
        host.Then([&](Dialog& d) {
            if (c.click) d.Click(c.click);
            d.Press(kIdOk);
        });
        EditAnnotationProperties(doc, note);
        EXPECT_STREQ(note->rowName, c.row);
        EXPECT_EQ(note->edgeIndex, 1);
        EXPECT_EQ(UndoText(), c.undo);
        // Undoing the recorded edit returns the note to its opening state before the next case.
        if (UndoText() != "(none)") doc.History().Undo();
        // The note is read afresh from the list, so the next case edits the object the list holds
        // after the undo.
        note = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    }
}

// A record that starts where the state does not change opens no transition: a note is never tied
// there, whatever lies nearest.
TEST_F(AnnotationDialog, TiesOnlyToATransitionTheRowShows) {
    using namespace annotation_dlg;
    // The second low record follows a low one, so its start has no change of state to tie to.
    Waveform* c = AddSignal("C", {{kStateLow, 10}, {kStateLow, 10}, {kStateHigh, 20}});
    note->x = 10 * kNs;  // on C's record 2, which opens no transition
    note->y = -GetWaveformTop(c, doc.m_waveforms, 0, GetDefaultWaveformHeight());
    host.Then([](Dialog& d) { d.Press(kIdOk); });
    EditAnnotationProperties(doc, note);
    const SListNode* row = FindWaveformByName(note->rowName, doc.m_waveforms);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(TransitionShows(static_cast<const Waveform*>(row->item), note->edgeIndex))
        << note->rowName << " " << note->edgeIndex;
}

TEST_F(AnnotationDialog, ImportTakesEveryByteOrKeepsTheText) {
    using namespace annotation_dlg;
    const std::string block(1024, 'x');
    // The three answers are used in order by the three Import presses: a full file, a missing one
    // and an empty one.
    app.fileNameAnswers = {File("block.txt", block), (dir / "missing.txt").string(), File("empty.txt", "")};
    host.Then([&](Dialog& d) {
        d.Press(kImport);
        EXPECT_EQ(d.Text(kText), block);
        d.Press(kImport);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Cannot Open File"});
        // A file that cannot be opened leaves the text as it was, while the empty file at the next
        // press does clear it.
        EXPECT_EQ(d.Text(kText), block);
        d.Press(kImport);
        EXPECT_EQ(d.Text(kText), "");
        d.Press(kIdOk);
        EXPECT_EQ(Shown().back(), "No text Specified");
        d.Cancel();
    });
    EditAnnotationProperties(doc, note);
    EXPECT_STREQ(note->text, "first\r\nsecond");
    EXPECT_EQ(ListCount(doc.History().Records()), 0);
}

TEST_F(AnnotationDialog, DeleteRecordsAndANewAnnotationHasNoDeleteOrApply) {
    using namespace annotation_dlg;
    // A dialog opened directly with mode 0 and target 0 stands for a new annotation, which has
    // nothing to delete or apply yet.
    CAnnotationPropDlg fresh;
    fresh.m_document = &doc;
    fresh.m_mode = 0;
    fresh.m_target = 0;
    fresh.Open();
    EXPECT_FALSE(fresh.IsShown(kDelete));
    EXPECT_FALSE(fresh.IsEnabled(kApply));
    EXPECT_FALSE(fresh.IsEnabled(kToEdge));
    host.Then([](Dialog& d) { d.Press(kDelete); });
    EditAnnotationProperties(doc, note);
    EXPECT_EQ(ListCount(doc.m_annotations), 0);
    EXPECT_EQ(UndoText(), "Delete Annotation");
}

class SeparatorDialog : public DialogTest {
protected:
    SeparatorDialog() {
        sep = NewWaveformSeparator();
        CopyName(sep->name, "@&-Spacer1");
        // 750 shows as 7 in millimetres. An OK that leaves the field untouched keeps 750 exactly
        // rather than converting the shown 7 back.
        sep->height = 750;
        sep->style = 1;
        ListAppend(doc.m_waveforms, sep);
    }
    std::vector<std::string> Typed(const char* height) {
        // Clearing first makes the result hold only the messages of this one edit.
        messages.Clear();
        host.Then([height](Dialog& d) {
            d.Type(separator_dlg::kHeight, height);
            d.Press(kIdOk);
        });
        EditSeparatorProperties(doc, sep);
        return Shown();
    }
    WaveformSeparator* sep;
};

TEST_F(SeparatorDialog, HeightChecksInMillimetresAndMils) {
    const std::string small = "Height too small (must be greater than 276 mils or 7mm)";
    struct Case {
        int mils;
        const char* typed;
        std::string message;
    } cases[] = {
        {0, "7", ""},
        {0, "6", small},
        {0, "0", "'Height' should be numeric not equal to 0"},
        {0, "x", "'Height' should be numeric and not negative"},
        {1, "275", small},
        {1, "276", ""},
    };
    for (const Case& c : cases) {
        // SystemUnit 0 reads lengths in millimetres and 1 in mils, and the smallest height allowed
        // is the same in both: 7 mm is 276 mils.
        App().Settings().SystemUnit = c.mils;
        std::vector<std::string> shown = Typed(c.typed);
        EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.typed;
    }
    // Refused values leave the height alone, so the last accepted entry, 276 mils, is what
    // remains.
    EXPECT_EQ(sep->height, SystemUnitsToHimetric(276));
}

TEST_F(SeparatorDialog, OkKeepsAnUntouchedHeightAndStoresStyleAndExtent) {
    using namespace separator_dlg;
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(kHeight), "7");
        EXPECT_EQ(d.Text(kUnit), "mm");
        EXPECT_EQ(d.Selection(kStyle), 1);
        d.Select(kStyle, 4);
        d.Click(kExtend);
        d.Press(kIdOk);
    });
    EditSeparatorProperties(doc, sep);
    EXPECT_EQ(sep->height, 750);
    EXPECT_EQ(sep->style, 4);
    EXPECT_EQ(sep->extendToWorkArea, 1);
    EXPECT_EQ(UndoText(), "Edit Waveform Separator");
    host.Then([](Dialog& d) {
        d.Click(kExtend);
        d.Cancel();
    });
    // Cancel discards the second click on Extend, so the flag stays 1 and no record is added.
    EditSeparatorProperties(doc, sep);
    EXPECT_EQ(sep->extendToWorkArea, 1);
    EXPECT_EQ(ListCount(doc.History().Records()), 1);
}
}  // namespace
