// The diagram window with the real mouse under Xvfb: an edge dragged with the pointer moves and
// its tied delay follows, Undo puts both back; the hover highlight, the time cursor, a rubber
// band and the information strip as the window shows them (saved as PNG files when VELMORA_SHOTS
// names a folder); an annotation's text edited in place with the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "document/drivers/waveform_dialogs.h"
#include "document/edit_history.h"
#include "document/scripted_dialog_runner.h"
#include "platform/wx/command_ids.h"
#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "view/commands/tool_commands.h"
#include "view/wx/timing_view_window.h"
#include "tests/gui/wx_test_app.h"
#include "tests/test_clock.h"

namespace {

constexpr double kNs = 1e6;


Waveform* Row(CTimingDoc& doc, const char* name, std::vector<std::pair<int, double>> recs) {
    Waveform* w = NewWaveform();
    w->kind = kKindSignal;
    CopyName(w->name, name);
    w->height = 700;
    w->condensed = 1;
    w->bitIndex = -1;
    w->initialState = kStateLow;
    w->risingMin = w->risingMax = w->fallingMin = w->fallingMax = 0.0;
    w->edges = ListCreate();
    for (auto [s, ns] : recs) AddEdge(nullptr, kLabelDefault, w->edges, s, ns * kNs);
    RenumberEdges(w);
    ListAppend(doc.m_waveforms, w);
    return w;
}

std::vector<double> Durations(const Waveform* w) {
    std::vector<double> out;
    for (const Edge* e : SItems<Edge>(w->edges)) out.push_back(e->duration / kNs);
    return out;
}

void Save(const wxImage& img, const std::string& name) {
    if (const char* dir = std::getenv("VELMORA_SHOTS"))
        img.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name), wxBITMAP_TYPE_PNG);
}

struct Window {
    CTimingDoc doc;
    Waveform* a = nullptr;
    Waveform* b = nullptr;
    wxFrame* frame = nullptr;
    view::TimingViewWindow* win = nullptr;

    Window() {
        doc.ApplyDefaultSettings();
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 200 * kNs;
        doc.m_diagramSettings.zoom = 2.0;
        a = Row(doc, "a", {{kStateHigh, 20}, {kStateLow, 40}, {kStateHigh, 60}});
        b = Row(doc, "b", {{kStateLow, 50}, {kStateHigh, 150}});
        doc.m_relationships = ListCreate();
        Relationship* r = NewRelationship();
        CopyName(r->name, "Delay1");
        CopyName(r->startRow, "a");
        r->startEdge = 1;
        CopyName(r->endRow, "b");
        r->endEdge = 1;
        CopyName(r->hostRow, "b");
        SetHeapText(&r->valueExpr, "30");
        r->font = MakeLogFont("Arial", 10);
        r->labelType = kLabelName;
        r->labelOffsetY = kLabelOffsetDefaultY;
        ListAppend(doc.m_relationships, r);
        doc.Layout().RecalcLayout(1);
        frame = new wxFrame(nullptr, wxID_ANY, "interaction", wxPoint(0, 0), wxSize(1000, 500));
        win = new view::TimingViewWindow(frame, doc);
        frame->Show();
        EXPECT_TRUE(WaitUntilShown(*win));
        win->SetFocus();
        EXPECT_TRUE(PumpUntil([&] { return win->HasFocus(); }));
    }
    ~Window() {
        frame->Destroy();
        ProcessDisplayEvents();
    }
    // Presses the edge at `from` on a's band and moves the pointer through `moves`, button held.
    void PressAndDrag(DisplayInput& sim, double from, std::initializer_list<double> moves) {
        sim.MouseMove(At(from, a));
        sim.MouseDown();
        for (double ns : moves) sim.MouseMove(At(ns, a));
    }
    // The screen point of a time (ns) on a row's band.
    wxPoint At(double ns, const void* row) {
        const double depth = win->GetView().Caches().Depths().Of(row) - 200;
        const view::DevPoint p = win->GetInteraction().ToClient(ns * kNs, depth);
        return win->ClientToScreen(wxPoint(p.x, p.y));
    }
};

}  // namespace

TEST(ViewInteractionGui, DraggedEdgeMovesItsDelayFollowsAndUndoRestores) {
    ASSERT_TRUE(EnsureWx());
    Window w;
    DisplayInput sim;
    w.PressAndDrag(sim, 20, {22.0, 25.0, 28.0, 30.0});
    sim.MouseUp();
    EXPECT_EQ(Durations(w.a), (std::vector<double>{30, 30, 60}));
    EXPECT_EQ(Durations(w.b), (std::vector<double>{60, 140})) << "the delay's far end follows";
    ASSERT_NE(w.doc.History().UndoDescription(), nullptr);
    EXPECT_STREQ(w.doc.History().UndoDescription(), "Edit Edge");
    w.doc.History().Undo();
    EXPECT_EQ(Durations(w.a), (std::vector<double>{20, 40, 60}));
    EXPECT_EQ(Durations(w.b), (std::vector<double>{50, 150}));
}

TEST(ViewInteractionGui, FeedbackAsTheWindowShowsIt) {
    ASSERT_TRUE(EnsureWx());
    Window w;
    DisplayInput sim;
    // Hover over a state: the grey frame and the time cursor with its label. The pointer comes in
    // from outside in one jump, so the view is handed only its entry, wherever earlier tests left
    // the pointer.
    const wxRect outside = w.frame->GetScreenRect();
    sim.PointerTo(wxPoint(outside.GetRight() + 150, outside.GetBottom() + 150));
    sim.MouseMove(w.At(45, w.a));
    wxImage hover = w.win->RenderWithFeedback().ConvertToImage();
    Save(hover, "hover_and_time_cursor.png");
    int grey = 0;
    for (int y = 0; y < hover.GetHeight(); ++y)
        for (int x = 0; x < hover.GetWidth(); ++x)
            grey += hover.GetRed(x, y) == 127 && hover.GetGreen(x, y) == 127 && hover.GetBlue(x, y) == 127;
    EXPECT_GT(grey, 40) << "the hover frame";

    // A box being drawn: the rubber band from the first corner to the mouse.
    w.win->GetInteraction().SetTool(view::ToolDrawingStart, view::RelationTool::Delay, kDrawBox);
    sim.MouseClick();
    sim.MouseMove(w.At(90, w.b) + wxPoint(0, 40));
    EXPECT_EQ(w.win->GetInteraction().Mode(), view::ToolDrawingEnd);
    Save(w.win->RenderWithFeedback().ConvertToImage(), "rubber_band.png");
    w.win->GetInteraction().AbortToolStep();
    w.win->GetInteraction().AbortToolStep();

    // The information strip for a state.
    const wxPoint p = w.win->ScreenToClient(w.At(45, w.a));
    w.win->GetInteraction().ShowHoverInfo(p.x, p.y);
    bool strip = false;
    for (const view::FeedbackShape& s : w.win->GetInteraction().Feedback().Shapes())
        strip = strip || s.text == "State:L, Start:20 ns, End:60 ns";
    EXPECT_TRUE(strip);
    Save(w.win->RenderWithFeedback().ConvertToImage(), "information_strip.png");
}

// GTK keeps sending the pointer to the pressed window; the view ignores it outside itself, so a
// drag released outside and the mouse brought back without the button is a lost drag: aborted,
// the model exactly as at the press, nothing recorded.
TEST(ViewInteractionGui, ADragReleasedOutsideTheViewIsLost) {
    ASSERT_TRUE(EnsureWx());
    Window w;
    DisplayInput sim;
    w.PressAndDrag(sim, 20, {24.0, 28.0});
    ASSERT_EQ(Durations(w.a), (std::vector<double>{28, 32, 60}));
    const wxRect screen = w.win->GetScreenRect();
    sim.MouseMove(wxPoint(screen.GetRight() + 150, screen.GetBottom() + 150));
    sim.MouseUp();
    sim.MouseMove(w.At(80, w.b));
    EXPECT_EQ(Durations(w.a), (std::vector<double>{20, 40, 60}));
    EXPECT_EQ(Durations(w.b), (std::vector<double>{50, 150}));
    EXPECT_EQ(w.doc.History().UndoDescription(), nullptr);
    EXPECT_EQ(w.win->GetInteraction().Mode(), view::ToolPointer);
}

// The annotation's text editor in the window: a second click on the selected annotation opens it
// over the annotation; Enter is a line break; a click in the view keeps the text as one recorded
// edit; Escape drops what was typed.
TEST(ViewInteractionGui, AnAnnotationsTextIsEditedInPlace) {
    ASSERT_TRUE(EnsureWx());
    Window w;
    w.doc.m_annotations = ListCreate();
    Annotation* note = NewAnnotation(w.doc.m_annotations, MakeLogFont("Arial", 10));
    SetHeapText(&note->text, "note");
    note->x = 100 * kNs;
    note->y = w.win->GetView().Caches().Depths().Of(w.b) - 300;
    ListAppend(w.doc.m_annotations, note);
    w.doc.UpdateAllViews(nullptr);
    // The paint measures the annotation's box.
    ASSERT_TRUE(PumpUntil([&] {
        w.win->Update();
        const view::DiagPoint box = w.win->GetView().Caches().AnnotationBox(note);
        return box.t > 0 && box.depth > 0;
    }));
    const view::DiagPoint box = w.win->GetView().Caches().AnnotationBox(note);
    auto live = [&] { return static_cast<Annotation*>(SFirst(w.doc.m_annotations)->item); };
    DisplayInput sim;
    const view::DevPoint middle =
        w.win->GetInteraction().ToClient(note->x + box.t / 2, note->y + box.depth / 2);
    const wxPoint onNote = w.win->ClientToScreen(wxPoint(middle.x, middle.y));
    auto open = [&] {
        for (int i = 0; i < 2; ++i) {
            sim.MouseMove(onNote);
            sim.MouseClick();
            PumpFor(std::chrono::milliseconds(800));  // apart, so that the two clicks are no double click
        }
        return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(105, w.win));
    };
    wxTextCtrl* editor = open();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->IsShown());
    EXPECT_EQ(editor->GetValue(), "note");
    EXPECT_TRUE(editor->GetScreenRect().Contains(onNote)) << "over the annotation";

    sim.Text("new");
    sim.Key("Return");
    sim.Text("two");
    EXPECT_TRUE(editor->IsShown()) << "Enter is a line break";
    const int actions = ListCount(w.doc.History().Records());
    sim.MouseMove(w.At(30, w.a));
    sim.MouseClick();
    EXPECT_FALSE(editor->IsShown());
    EXPECT_STREQ(live()->text, "new\r\ntwo");
    EXPECT_EQ(ListCount(w.doc.History().Records()), actions + 1) << "one recorded edit";
    EXPECT_STREQ(w.doc.History().UndoDescription(), "Edit Annotation");

    ASSERT_EQ(open(), editor);
    ASSERT_TRUE(editor->IsShown());
    sim.Text("gone");
    sim.Key("Escape");
    EXPECT_FALSE(editor->IsShown());
    EXPECT_STREQ(live()->text, "new\r\ntwo");
    EXPECT_EQ(ListCount(w.doc.History().Records()), actions + 1);
}

// A double click on a selected name opens the row's properties in the window: its second click
// reaches the view, not a name editor the first one opened. Two clicks apart still rename.
TEST(ViewInteractionGui, ADoubleClickOnASelectedNameOpensItsProperties) {
    ASSERT_TRUE(EnsureWx());
    Window w;
    ScriptedDialogRunner dialogs;  // every dialog is cancelled; calls says which ran
    dialogs.Offer<SignalPropFields>(kSignalPropTemplate);
    const wxPoint onName(w.win->ClientToScreen(wxPoint(40, 0)).x, w.At(0, w.a).y);
    auto editorShown = [&] {
        auto* editor = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(104, w.win));
        return editor && editor->IsShown();
    };
    DisplayInput sim;
    sim.MouseMove(onName);
    sim.MouseClick();
    ASSERT_EQ(w.win->GetView().Selection().SelectedWaveforms(), std::vector<void*>{w.a});
    PumpFor(std::chrono::milliseconds(800));  // apart, so that the next click is no double click's second
    sim.MouseClick();
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !dialogs.calls.empty(); })) << "the row's properties";
    PumpFor(std::chrono::milliseconds(800));  // past the double-click time
    EXPECT_FALSE(editorShown());

    sim.MouseClick();
    PumpFor(std::chrono::milliseconds(800));
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil(editorShown)) << "a second click apart renames";
    EXPECT_EQ(dialogs.calls.size(), 1u);
}

namespace {

// Yields to the window until the condition holds or two seconds (on the tests' clock) have passed.
bool WaitFor(const std::function<bool()>& done) {
    test_clock::Deadline deadline(2);
    while (!done()) {
        if (deadline.Passed()) return false;
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

// The time-unit selector a click in the corner above the names shows; none when it does not come.
template <class Input>
wxChoice* OpenUnitSelector(Window& w, Input& sim) {
    sim.MouseMove(w.win->ClientToScreen(wxPoint(4, 4)));
    sim.MouseClick();
    wxChoice* selector = nullptr;
    const bool shown = WaitFor([&] {
        for (wxWindow* child : w.win->GetChildren())
            if (auto* choice = wxDynamicCast(child, wxChoice)) selector = choice;
        return selector && selector->IsShown();
    });
    return shown ? selector : nullptr;
}

// A click in the corner above the names opens the time-unit selector over the unit's text, which
// the corner writes 2150 units right of its left edge and 700 below its top.
TEST(ViewInteractionGui, TheTimeUnitSelectorOpensOverTheUnitsText) {
    ASSERT_TRUE(EnsureWx());
    Window w;
    wxUIActionSimulator sim;
    wxChoice* selector = OpenUnitSelector(w, sim);
    ASSERT_NE(selector, nullptr);
    // The main frame greys whatever asks with a command's id.
    EXPECT_EQ(CommandOfWxId(selector->GetId()), selector->GetId()) << "its id reads as a command";
    const double k = w.win->GetView().Transform().ScreenDpi() / 2540.0;
    const wxRect r = selector->GetRect();
    EXPECT_NEAR(r.x, 2150 * k, 1);
    EXPECT_NEAR(r.y, 200 * k, 1);
    EXPECT_TRUE(r.Contains(wxPoint(static_cast<int>(2300 * k), static_cast<int>(800 * k)))) << "over the unit's text";
    EXPECT_LT(r.x, static_cast<int>(w.doc.m_diagramSettings.nameColumnWidth * k)) << "inside the name column";
}

// A unit chosen in the selector, the keyboard is the view's again: Escape ends a tool.
TEST(ViewInteractionGui, KeysReachTheViewAfterTheTimeUnitIsChosen) {
    ASSERT_TRUE(EnsureWx());
    Window w;
    DisplayInput sim;
    wxChoice* selector = OpenUnitSelector(w, sim);
    ASSERT_NE(selector, nullptr);
    // The list takes the keyboard as a click on it does; the next unit is chosen with a key.
    selector->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return selector->HasFocus(); }));
    sim.PointerTo(w.win->ClientToScreen(wxPoint(500, 200)));
    ASSERT_TRUE(sim.Key("Down"));
    ASSERT_TRUE(PumpUntil([&] { return !selector->IsShown(); }));
    EXPECT_EQ(w.doc.m_diagramSettings.shownUnit, kUnitUs);
    view::ViewInteraction& ui = w.win->GetInteraction();
    ui.OnCommand(view::tool_cmd::kInsertDelay);
    ASSERT_EQ(ui.Mode(), view::ToolRelationStart);
    ASSERT_TRUE(sim.Key("Escape"));
    EXPECT_TRUE(PumpUntil([&] { return ui.Mode() == view::ToolPointer; })) << "Escape went nowhere";
}

}  // namespace
