#pragma once
// A real document in a view at 2540 dpi (one pixel is one logical unit, 0.01 mm), driven by
// synthetic mouse events through the interaction core and a host that records what it is asked.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/edit_history.h"
#include "document/relationship_layout.h"
#include "tests/document/timing_fixture.h"
#include "view/interaction/view_interaction.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"

namespace viewtest {

using namespace view;

class FakeHost : public ViewHost {
public:
    void SetCursor(int c) override { cursor = c; }
    void StartTimer(int id, int ms) override {
        timers[id] = ms;
        if (id == kHoverTipTimer) timer = ms;
    }
    void KillTimer(int id) override {
        timers.erase(id);
        if (id == kHoverTipTimer) timer = 0;
    }
    bool HasFocus() const override { return focused; }
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowNotice(const std::string& text) override { status = notice = text; }
    void RepaintFeedback() override { ++feedbackRepaints; }
    void RepaintRows(const std::vector<Waveform*>& rows) override { bands.insert(bands.end(), rows.begin(), rows.end()); }
    void RepaintAll() override { ++fullRepaints; }
    void ScrollTo(int x, int y) override { scrolls.push_back({x, y}); }
    void WarpPointer(int x, int y) override { warps.push_back({x, y}); }
    void OpenProperties(const PropertyTarget& t) override { opened.push_back(t); }
    int PopupMenu(const std::vector<MenuItem>& items, int, int) override {
        menus.push_back(items);
        return choose ? choose(items) : 0;
    }
    void ShowEditor(InPlaceEditor which, int x, int y, int w, int h, const std::string& text) override {
        (which == InPlaceEditor::Name ? nameEditor : textEditor) = text;
        allSelected = true;
        if (which == InPlaceEditor::Text) textEditorAt = {x, y, w, h};
    }
    void HideEditor(InPlaceEditor which) override {
        (which == InPlaceEditor::Name ? nameEditor : textEditor) = "(hidden)";
    }
    // As the window's editor: it opens with all its text selected, and typing replaces that.
    void TypeIntoEditor(InPlaceEditor which, const std::string& text) override {
        std::string& box = which == InPlaceEditor::Name ? nameEditor : textEditor;
        box = allSelected ? text : box + text;
        allSelected = false;
    }
    void PressInEditor(InPlaceEditor which, ViewKey key) override {
        std::string& box = which == InPlaceEditor::Name ? nameEditor : textEditor;
        if (key == ViewKey::Delete && allSelected) box.clear();
        allSelected = false;
        keysInEditor.push_back(key);
    }
    std::string EditorText(InPlaceEditor which) const override {
        return which == InPlaceEditor::Name ? nameEditor : textEditor;
    }
    void ShowUnitSelector(int x, int y, int w, int u) override {
        unitShown = u;
        unitSelectorAt = {x, y, w};
    }
    void HideUnitSelector() override { unitShown = -1; }
    TextExtent MeasureText(const std::string& text, const LogFont&) override {
        return {static_cast<int>(100 * text.size()), 200};
    }

    bool focused = true;  // the view's window has the keyboard
    int cursor = kCursorArrow;
    int timer = 0;                // the tip timer's time; 0 when it does not run
    std::map<int, int> timers;    // every timer running, by id: its time
    std::string status;
    std::string notice;  // the last notice shown
    int feedbackRepaints = 0;
    int fullRepaints = 0;
    std::vector<Waveform*> bands;
    std::vector<DevPoint> scrolls, warps;
    std::vector<PropertyTarget> opened;
    int unitShown = -1;  // the unit the time-unit selector shows; -1 hidden
    std::vector<int> unitSelectorAt;  // where the selector was placed: x, y, width (client pixels)
    // What each in-place editor holds (opened with, or typed since); "(hidden)" when closed.
    std::string nameEditor = "(hidden)";
    std::string textEditor = "(hidden)";
    bool allSelected = false;  // the editor just opened: its text is selected
    std::vector<ViewKey> keysInEditor;
    std::vector<int> textEditorAt;  // where the text editor was placed: x, y, width, height (client pixels)
    std::vector<std::vector<MenuItem>> menus;  // the popup menus shown
    std::function<int(const std::vector<MenuItem>&)> choose;  // the command picked in a popup
};

class InteractionTest : public TimingTest {
public:
    using TimingTest::doc;
    InteractionTest() { doc.m_diagramSettings.nameColumnWidth = 4000; }

    // The view, one paint (which leaves the run-time geometry the hit test reads) and the core.
    void Make(double zoom = 1.0, int pane = 0) {
        doc.m_diagramSettings.zoom = zoom;
        doc.Layout().RecalcLayout(1);
        view = std::make_unique<CTimingView>(source, ViewEnvironment{&settings});
        view->Transform().SetScreenDpi(2540.0);
        view->Transform().SetClientSize(60000, 12000);
        view->Transform().SetPaneId(pane);
        view->OnInitialUpdate();
        Paint();
        ui = std::make_unique<ViewInteraction>(*view, doc, host);
    }
    void Paint() {
        RecordingSurface dc(60000, 12000, 2540.0);
        // Nothing reads this paint's ink, only what it leaves in the view: a dashed grid on a
        // client this tall alone is tens of thousands of strokes.
        dc.SetRecording(false);
        view->OnDraw(dc);
    }

    // The middle of a row's band, as a depth.
    double Mid(const void* row) { return view->Caches().Depths().Of(row) - 200; }
    DevPoint At(double ns, double depth) const { return ui->ToClient(ns * kNs, depth); }
    void Move(double ns, double depth, MouseFlags f = {}) {
        const DevPoint p = At(ns, depth);
        ui->OnMouseMove(p.x, p.y, f);
    }
    void Down(double ns, double depth, MouseFlags f = {}) {
        Move(ns, depth, f);
        f.left = true;
        const DevPoint p = At(ns, depth);
        ui->OnLButtonDown(p.x, p.y, f);
    }
    void Up(double ns, double depth, MouseFlags f = {}) {
        f.left = false;
        const DevPoint p = At(ns, depth);
        ui->OnLButtonUp(p.x, p.y, f);
    }
    // Press at `from`, move through `moves`, release at the last point.
    void Drag(double depth, double from, const std::vector<double>& moves, MouseFlags f = {}) {
        Down(from, depth, f);
        double last = from;
        MouseFlags held = f;
        held.left = true;
        for (double ns : moves) {
            Move(ns, depth, held);
            last = ns;
        }
        Up(last, depth, f);
    }
    void DoubleClick(double ns, double depth) {
        const DevPoint p = At(ns, depth);
        ui->OnLButtonDblClk(p.x, p.y, {});
    }
    // A timer the core started runs out (false, doing nothing, when it does not run).
    bool RunOut(int id) {
        if (!host.timers.erase(id)) return false;
        ui->OnTimer(id);
        return true;
    }
    std::string UndoText() const { return doc.History().UndoDescription() ? doc.History().UndoDescription() : "(none)"; }
    HitResult HitAt(double ns, double depth, ToolMode mode = ToolPointer) const {
        const DevPoint p = At(ns, depth);
        const DPoint2 l{
            p.x + view->Transform().LogicalScrollPx() + ((view->Transform().GetPanePosition(nullptr) & 1) ? 4000.0 : 0.0),
            -static_cast<double>(p.y + view->Transform().GetVScrollPos())};
        const DiagPoint d = view->Transform().LogicalToDiagram(l);
        return HitTest(
            *view, {d.t, d.depth, p.x + ((view->Transform().GetPanePosition(nullptr) & 1) ? 4000.0 : 0.0), true}, mode);
    }

    SettingsRecord settings;
    TimingDocSource source{doc};
    std::unique_ptr<CTimingView> view;
    FakeHost host;
    std::unique_ptr<ViewInteraction> ui;
};

}  // namespace viewtest
