/*
 * Adapts the main frame's active diagram pane to the MeasureHost interface that the shared measure
 * commands work through. The pane is looked up once, when the host is built, and each entry point
 * builds a fresh host for a single command. Without a timing view pane, reads fall back to 0,
 * kUnitNs or the time passed in, and writes do nothing.
 */
#include "shell/wx/measure_commands.h"

#include <wx/menu.h>

#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"
#include "platform/wx/command_ids.h"
#include "shell/main_frame_commands.h"
#include "shell/wx/child_frame.h"
#include "shell/wx/main_frame.h"
#include "view/wx/timing_view_window.h"

namespace {

class FrameMeasureHost : public MeasureHost {
public:
    // The pane is taken only when the active child's active pane is a timing view window.
    explicit FrameMeasureHost(CMainFrame* frame) : m_frame(frame) {
        if (CChildFrame* child = frame->GetActiveChildFrame())
            m_pane = dynamic_cast<view::TimingViewWindow*>(child->GetActivePane());
    }
    bool HasActiveView() const override { return m_pane != nullptr; }
    bool HasActiveDiagram() const override { return m_pane != nullptr; }
    // Without a pane this gives 0, which is what ActiveReferenceTime reports for menu updates.
    double ReferenceTime() const override { return m_pane ? m_pane->GetView().m_refCursorTime : 0.0; }
    void SetReferenceTime(double time) override {
        if (!m_pane) return;
        m_pane->GetView().m_refCursorTime = time;
        // The pane is redrawn so the moved reference cursor shows.
        m_pane->InvalidateView();
    }
    void ShowTimeCursor() override {
        if (m_pane) m_pane->GetView().m_showTimeCursor = true;
    }
    int DisplayUnit() const override { return m_pane ? ContentOf(m_pane->GetDoc()).m_diagramSettings.shownUnit : kUnitNs; }
    double FindNearestEdgeTime(double time, int bound) const override {
        return m_pane ? ContentOf(m_pane->GetDoc()).FindNearestEdgeTime(time, bound) : time;
    }
    void SetMenuCheck(int command, bool checked) override {
        if (wxMenuItem* item = m_frame->GetMenuBar() ? m_frame->GetMenuBar()->FindItem(WxCommandId(command)) : nullptr)
            if (item->IsCheckable()) item->Check(checked);
    }
    bool RunMeasureRefDialog(MeasureRefRequest& request) override {
        auto dialog = Dialogs().Make<MeasureRefFields>(kMeasureRefTemplate);
        // Returns false, leaving the request unchanged, when no dialog can be made or when it does
        // not end with OK.
        if (!dialog) return false;
        dialog.fields->m_unitText = request.unitLabel;
        dialog.fields->m_time = request.timeText;
        dialog.fields->m_snapMode = request.snap;
        if (Dialogs().Run(*dialog.dialog) != kDialogOk) return false;
        request.timeText = dialog.fields->m_time;
        // A negative snap mode from the dialog leaves the request's snap as it was.
        if (dialog.fields->m_snapMode >= 0) request.snap = dialog.fields->m_snapMode;
        return true;
    }
    void InvalidateDiagramViews() override {
        if (m_pane) ViewsOf(m_pane->GetDoc()).InvalidateAllViews();
    }

private:
    CMainFrame* m_frame;
    view::TimingViewWindow* m_pane = nullptr;
};

}  // namespace

void RunMeasureFromZero(CMainFrame* frame) {
    FrameMeasureHost host(frame);
    OnMeasureFromZero(host);
}

void RunMeasureFromRef(CMainFrame* frame) {
    FrameMeasureHost host(frame);
    OnMeasureFromRef(host);
}

void RunAskReferenceTime(CMainFrame* frame) {
    FrameMeasureHost host(frame);
    AskReferenceTime(host);
}

// A temporary host is enough for a single read.
double ActiveReferenceTime(CMainFrame* frame) { return FrameMeasureHost(frame).ReferenceTime(); }
