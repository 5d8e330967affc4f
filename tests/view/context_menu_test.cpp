// The context menu: which menu a right click opens on each kind of object, its items, check
// marks and greying; and its commands, which act on the object the menu was opened on, record
// quick edits exactly as the same edit made in the object's dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "dialogs/dialog_base.h"
#include "dialogs/edge_prop_dlg.h"
#include "dialogs/property_dialogs.h"
#include "document/action_history.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/scripted_app_services.h"
#include "interaction_fixture.h"
#include "view/commands/context_commands.h"

using namespace viewtest;

namespace {

// The items as one line: texts, "-" for separators, submenus in brackets, "*" checked, "~" greyed.
std::string Flatten(const std::vector<MenuItem>& items) {
    std::string out;
    for (const MenuItem& m : items) {
        if (!out.empty()) out += '|';
        if (m.IsSeparator()) {
            out += '-';
            continue;
        }
        out += m.text;
        if (m.checked) out += '*';
        if (!m.enabled) out += '~';
        if (m.IsSubmenu()) out += "[" + Flatten(m.submenu) + "]";
    }
    return out;
}

class ContextMenuTest : public InteractionTest {
public:
    ContextMenuTest() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        bus = AddRow("bus", kKindBus, kStateValid, {{kStateValid, 40}, {kStateInvalid, 20}});
        clk = AddRow("clk", kKindClock, kStateLow, {{kStateLow, 10}, {kStateHigh, 10}});
        delay = AddDelay("D1", "a", 1, "bus", 1, "20");
    }
    void RightClick(double ns, double depth) {
        Move(ns, depth);
        const DevPoint p = At(ns, depth);
        ui->OnRButtonUp(p.x, p.y);
    }
    std::string MenuAt(double ns, double depth) {
        host.menus.clear();
        RightClick(ns, depth);
        return host.menus.empty() ? "(none)" : Flatten(host.menus.back());
    }
    // Picks the command of the given text in the next popup.
    void Choose(const std::string& text) {
        host.choose = [text](const std::vector<MenuItem>& items) {
            std::function<int(const std::vector<MenuItem>&)> find = [&](const std::vector<MenuItem>& list) {
                for (const MenuItem& m : list) {
                    if (m.text == text) return m.id;
                    if (int id = find(m.submenu)) return id;
                }
                return 0;
            };
            return find(items);
        };
    }
    const EditAction& Last() const { return *static_cast<const EditAction*>(DLast(doc.History().Records())->item); }
    Waveform *a, *bus, *clk;
    Relationship* delay;
};

TEST_F(ContextMenuTest, EachObjectOpensItsMenu) {
    Make();
    const std::string undo = "&Undo~";
    // The records' default label type (-1) checks "Name", which these menus do not hold.
    EXPECT_EQ(MenuAt(20, Mid(a)), undo + "|Properties ...|-|Appearance[Blank|No Increment|Text|Increment]");
    EXPECT_EQ(MenuAt(10, Mid(a)),
              undo + "|Properties ...|-|Lock|-|Appearance[Blank|No Increment|Time|Sequential|Incertainty]");
    FindEdgeByIndex(bus, 0)->labelType = kLabelValue;
    EXPECT_EQ(MenuAt(20, Mid(bus)), undo + "|Properties ...|-|Appearance[Blank|No Increment|Value*|Text|Increment]")
        << "a valid state offers Value";
    EXPECT_EQ(MenuAt(10, Mid(clk)), "(none)") << "a clock's edges and states have no menu";
    a->locked = 1;
    EXPECT_EQ(MenuAt(10, Mid(a)), "(none)") << "nor a locked row's";
    a->locked = 0;
    EXPECT_EQ(MenuAt(-15, Mid(a)),
              undo + "|Properties ...|Delete|-|Move|Hide|Lock|-|Cut|Copy|Paste~|-|Appearance[Blank*|No Increment|Time|"
                     "Value~|Text|Increment|Sequential|Incertainty]");
    EXPECT_EQ(MenuAt(-15, Mid(clk)),
              undo + "|Properties ...|Delete|-|Move|Hide|-|Cut|Copy|Paste~|-|Appearance[Blank*|No Increment|Time|"
                     "Value~|Text|Increment|Sequential|Incertainty]")
        << "a clock's name: no Lock";
    EXPECT_EQ(MenuAt(10, 100), "(none)") << "the time-scale band";

    // The builder for the objects found by the hit test's own tests.
    delay->labelType = 3;
    EXPECT_EQ(Flatten(BuildContextMenu(doc, {kContextRelationship, delay}, false)),
              undo + "|Properties ...|Delete|-|Hide|-|Select Value|-|Appearance[Blank|Name|Comment|Value*|Measure]");
    Annotation* note = NewAnnotation(doc.m_annotations, LogFont{});
    note->attachMode = 2;
    note->snapTarget = 1;
    note->hidden = 1;
    EXPECT_EQ(Flatten(BuildContextMenu(doc, {kContextAnnotation, note}, true)),
              undo + "|Properties ...|Delete|-|Move|Show|-|Font ...|Attachment[Free|Locked To Edge|Locked To Waveform|"
                     "Snap To Edge|Snap To Waveform*]");
    TimeBreak br{kKindTimeBreak, 5 * kNs, 2};
    EXPECT_EQ(Flatten(BuildContextMenu(doc, {kContextTimeBreak, nullptr, nullptr, &br}, false)),
              undo + "|Properties ...|Delete|Appearance[Curve|Wave|Dotted*]");
    WaveformSeparator* sep = NewWaveformSeparator();
    EXPECT_EQ(Flatten(BuildContextMenu(doc, {kContextRow, sep}, false)),
              undo + "|Properties ...|Delete|-|Move|-|Cut|Copy|Paste~");
    FreeWaveformSeparator(sep);
    FreeAnnotation(note);

    // With a history the Undo item quotes the action in single quotes.
    doc.Edits().DeleteRelationship(delay);
    EXPECT_EQ(MenuAt(20, Mid(a)).substr(0, 26), "&Undo 'Delete Delay'|Prope");
}

TEST_F(ContextMenuTest, ARightClickInAToolEndsItsStepAndShowsNoMenu) {
    Make();
    ui->SetTool(ToolRelationStart);
    EXPECT_EQ(MenuAt(20, Mid(a)), "(none)");
    EXPECT_EQ(ui->Mode(), ToolPointer);
}

// A quick edit records exactly what the same choice in the dialog records.
TEST_F(ContextMenuTest, QuickEditsRecordAsTheDialogDoes) {
    Make();
    ScriptedDialogHost dialogs;
    HostDialogRunner runner;
    Edge* rise = FindEdgeByIndex(a, 4);
    struct Recorded {
        int code, a, b, c;
        std::string description;
        std::int32_t labelType, locked;
        double t1, t2;
        bool operator==(const Recorded&) const = default;
    };
    auto recorded = [&] {
        const EditAction& act = Last();
        return Recorded{act.doCode, act.a, act.b, act.c, act.description, rise->labelType, rise->locked, act.t1, act.t2};
    };
    struct Case {
        const char* command;
        std::function<void(Dialog&)> inDialog;
    } cases[] = {
        {"Time", [](Dialog& d) { d.Select(edge_dlg::kLabel, EdgeLabelChoices().LabelTypeIndex(kLabelTime)); }},
        {"Lock", [](Dialog& d) { d.Click(edge_dlg::kLocked); }},
    };
    for (const Case& c : cases) {
        Choose(c.command);
        RightClick(30, Mid(a));
        EXPECT_EQ(ui->ContextTarget(), c.command == std::string("Lock") ? kContextEdge : kContextNone)
            << "the edge's Lock keeps the target";
        const Recorded quick = recorded();
        doc.History().Undo();
        dialogs.Then([&](Dialog& d) {
            c.inDialog(d);
            d.Press(kIdOk);
        });
        EditEdgeProperties(doc, a, 4);
        EXPECT_EQ(recorded(), quick) << c.command;
        doc.History().Undo();
    }
    EXPECT_EQ(rise->labelType, kLabelDefault);
    EXPECT_EQ(rise->locked, 0);
}

TEST_F(ContextMenuTest, CommandsActOnTheObjectTheMenuWasOpenedOn) {
    Make();
    // The menu opens on a's name; the mouse then moves onto the bus before the command.
    host.choose = [&](const std::vector<MenuItem>&) {
        Move(-15, Mid(bus));
        return context_cmd::kHide;
    };
    RightClick(-15, Mid(a));
    EXPECT_EQ(a->hidden, 1);
    EXPECT_EQ(bus->hidden, 0);
    EXPECT_EQ(UndoText(), "Edit Signal 'a'");
    EXPECT_EQ(ui->ContextTarget(), kContextNone);

    // Labels a target does not take do nothing: Name on an edge.
    Choose("Name");
    host.choose = [](const std::vector<MenuItem>&) { return 32910; };
    const std::string before = UndoText();
    RightClick(30, Mid(a));
    EXPECT_EQ(UndoText(), before);

    // Delete on a relationship; on a state nothing.
    host.choose = [](const std::vector<MenuItem>&) { return context_cmd::kDelete; };
    RightClick(20, Mid(a));
    EXPECT_EQ(UndoText(), before);
}

// Attachment, hiding and deleting an annotation, each one recorded action.
TEST_F(ContextMenuTest, AnnotationCommands) {
    Make();
    if (!doc.m_annotations) doc.m_annotations = ListCreate();
    Annotation* note = NewAnnotation(doc.m_annotations, LogFont{});
    SetHeapText(&note->text, "note");
    ListAppend(doc.m_annotations, note);
    ContextCommands commands(*view, doc);
    auto run = [&](int id) {
        commands.Open({kContextAnnotation, note});
        commands.OnCommand(id);
        const SListNode* first = SFirst(doc.m_annotations);  // none once the annotation is deleted
        return first ? static_cast<Annotation*>(first->item) : nullptr;
    };
    // Font: the font dialog (Cancel changes nothing; OK gives the annotation its own font).
    {
        ScriptedDialogHost fonts;
        fonts.Then([](Dialog& font) { font.Press(kIdCancel); });
        note = run(context_cmd::kFont);
        EXPECT_EQ(UndoText(), "(none)");
        fonts.Then([](Dialog& font) { font.Press(kIdOk); });
        note = run(context_cmd::kFont);
        EXPECT_EQ(note->useDefaultFont, 0);
        EXPECT_EQ(UndoText(), "Edit Annotation");
        doc.History().Undo();
        note = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    }
    note = run(32930);  // "Snap To Waveform"
    EXPECT_EQ(note->attachMode, 2);
    EXPECT_EQ(note->snapTarget, 1);
    EXPECT_EQ(UndoText(), "Edit Annotation");
    note = run(context_cmd::kHide);
    EXPECT_EQ(note->hidden, 1);
    run(context_cmd::kDelete);
    EXPECT_EQ(ListCount(doc.m_annotations), 0);
    doc.History().Undo();
    doc.History().Undo();
    doc.History().Undo();
    note = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    EXPECT_EQ(note->attachMode, 0);
    EXPECT_EQ(note->hidden, 0);
}

}  // namespace

// Cut and Copy on a row's name take that row; the menu opening let the names selected before it
// go. Paste puts the rows back.
TEST_F(ContextMenuTest, CutCopyAndPasteOnARowName) {
    // The cut and copied rows go through the temporary design file, here in a folder of the test's own.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velmora_context_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ScriptedAppServices app;
    app.programFolder = dir.string() + "/";
    Make();
    host.choose = [](const std::vector<MenuItem>&) { return context_cmd::kCopy; };
    const std::string before = UndoText();
    RightClick(-15, Mid(a));
    EXPECT_EQ(UndoText(), before) << "a copy records nothing";

    // The copy left a among the selected waveforms, until the next menu: the cut takes the bus alone.
    host.choose = [](const std::vector<MenuItem>&) { return context_cmd::kCut; };
    RightClick(-15, Mid(bus));
    EXPECT_EQ(FindWaveformByName("bus", doc.m_waveforms), nullptr);
    EXPECT_NE(FindWaveformByName("a", doc.m_waveforms), nullptr);
    EXPECT_NE(UndoText(), before);
    doc.History().Undo();
    ASSERT_NE(FindWaveformByName("bus", doc.m_waveforms), nullptr);

    const int rows = ListCount(doc.m_waveforms);
    host.choose = [](const std::vector<MenuItem>&) { return context_cmd::kPaste; };
    RightClick(-15, Mid(clk));
    EXPECT_EQ(ListCount(doc.m_waveforms), rows + 1) << "the cut row comes back as a copy";
    fs::remove_all(dir);
}

// Hide on a drawing goes through the Drawing dialog's own commit, one recorded action undone as one.
TEST_F(ContextMenuTest, HideOnADrawing) {
    Make();
    if (!doc.m_drawings) doc.m_drawings = ListCreate();
    ListAppend(doc.m_drawings, NewDrawing());
    ContextCommands commands(*view, doc);
    auto first = [&] { return static_cast<Drawing*>(SFirst(doc.m_drawings)->item); };
    commands.Open({kContextDrawing, first()});
    commands.OnCommand(context_cmd::kHide);
    EXPECT_EQ(first()->hidden, 1);
    EXPECT_EQ(UndoText(), "Edit Draw");
    doc.History().Undo();
    EXPECT_EQ(first()->hidden, 0);
}

// Move from the menu: the row or the annotation the menu was opened on follows the mouse until
// the next click, which records what dragging it records.
TEST_F(ContextMenuTest, MoveFollowsTheMouseToTheNextClickAndRecordsAsADrag) {
    Make();
    if (!doc.m_annotations) doc.m_annotations = ListCreate();
    Annotation* note = NewAnnotation(doc.m_annotations, LogFont{});
    SetHeapText(&note->text, "note");
    note->x = 100 * kNs, note->y = Mid(a) - 100, note->boxWidth = 20 * kNs, note->boxHeight = 200;
    ListAppend(doc.m_annotations, note);
    struct Recorded {
        int code, a, b, c;
        std::string description;
        double t1, t2;
        bool operator==(const Recorded&) const = default;
    };
    auto recorded = [&] {
        const EditAction& act = Last();
        return Recorded{act.doCode, act.a, act.b, act.c, act.description, act.t1, act.t2};
    };
    auto click = [&](double ns, double depth) {
        Move(ns, depth);
        Down(ns, depth);
        Up(ns, depth);
    };

    // The menu opens on a's name; the mouse is on the bus's when Move is chosen.
    host.choose = [&](const std::vector<MenuItem>&) {
        Move(-15, Mid(bus));
        return context_cmd::kMove;
    };
    RightClick(-15, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolMoveWaveform);
    EXPECT_TRUE(ui->ButtonDown());
    EXPECT_EQ(view->Selection().SelectedWaveforms(), std::vector<void*>{a});
    click(20, Mid(bus));
    EXPECT_EQ(ui->Mode(), ToolMoveWaveform) << "a click outside the names only selects";
    click(-15, Mid(clk));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_FALSE(ui->ButtonDown());
    EXPECT_EQ(static_cast<void*>(SLast(doc.m_waveforms)->item), a);
    Recorded byMenu = recorded();
    doc.History().Undo();
    Down(-15, Mid(a));
    Move(-15, Mid(clk), {true});
    Up(-15, Mid(clk));
    EXPECT_EQ(static_cast<void*>(SLast(doc.m_waveforms)->item), a);
    EXPECT_EQ(recorded(), byMenu);
    doc.History().Undo();

    // A click on the row's own name ends the move with nothing moved.
    RightClick(-15, Mid(a));
    click(-15, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_EQ(UndoText(), "(none)");

    // The annotation's outline goes with its corner at the mouse.
    RightClick(105, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolMoveAnnotation);
    EXPECT_TRUE(ui->ButtonDown());
    auto outlines = [&] {
        int n = 0;
        for (const FeedbackShape& s : ui->Feedback().Shapes()) n += s.kind == FeedbackKind::Frame;
        return n;
    };
    EXPECT_EQ(outlines(), 1) << "the outline shows at once";
    click(150, Mid(bus));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    note = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    EXPECT_EQ(note->x, 150 * kNs);
    EXPECT_EQ(note->y, Mid(bus));
    byMenu = recorded();
    doc.History().Undo();
    // The same place reached by dragging the annotation from 5 ns and 100 units into its box.
    Down(105, Mid(a));
    Move(155, Mid(bus) + 100, {true});
    Up(155, Mid(bus) + 100);
    EXPECT_EQ(recorded(), byMenu);
    EXPECT_EQ(byMenu.description, "Move Annotation");
}
