/*
 * Runs the main window's help commands and its What's This mode. RunWhatsThisMode installs a
 * global event filter and a question-arrow busy cursor, and a non-null g_whatsThis marks the mode
 * as running. The filter swallows the main frame's clicks and turns a left release into a deferred
 * OnWhatsThisClick. That call lets DecideWhatsThisClick choose what happens on the active diagram
 * pane and which popup text to show, then ends the mode unless the choice says restart.
 */
#include "shell/wx/help_commands.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "platform/wx/floating_panes.h"
#include "shell/help_topics.h"
#include "shell/main_frame_commands.h"
#include "shell/wx/child_frame.h"
#include "shell/wx/help_window.h"
#include "shell/wx/main_frame.h"
#include "shell/wx/tool_palette.h"
#include "view/interaction/view_interaction.h"
#include "view/wx/timing_view_window.h"

namespace {

// Declared ahead because the filter's deferred calls need it, while its body needs g_whatsThis,
// which is defined after the class.
void EndWhatsThisMode();

// While What's This runs, the main window's clicks ask for help instead of acting: a press does
// nothing, a release answers for the point, Escape ends the mode. Other windows (the popup text,
// the help window) work as usual.
class WhatsThisFilter : public wxEventFilter {
public:
    explicit WhatsThisFilter(CMainFrame* frame) : m_frame(frame) {}

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        // The floating palette's clicks are the main window's too.
        if (!window || platform::OwningFrame(window) != m_frame) return Event_Skip;
        if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) {
            if (static_cast<wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE) return Event_Skip;
            // Deferred because ending the mode deletes this filter, which is still running here.
            m_frame->CallAfter([] { EndWhatsThisMode(); });
            return Event_Processed;
        }
        // Presses, double clicks and other-button clicks are swallowed so the window under them
        // does not act; only a left release answers.
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DOWN ||
            type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_DOWN)
            return Event_Processed;
        if (type != wxEVT_LEFT_UP) return Event_Skip;
        // Turned into screen coordinates so that toolbar buttons and the pane can both be tested
        // against it, whichever window received the click.
        const wxPoint point = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
        CMainFrame* frame = m_frame;
        frame->CallAfter([frame, point] { OnWhatsThisClick(frame, point); });
        return Event_Processed;
    }

    static void OnWhatsThisClick(CMainFrame* frame, const wxPoint& point) {
        CChildFrame* child = frame->GetActiveChildFrame();
        auto* pane = child ? dynamic_cast<view::TimingViewWindow*>(child->GetActivePane()) : nullptr;
        // The decision rests on the toolbar button under the point and on whether the active pane
        // is a diagram view.
        const WhatsThisClick click = DecideWhatsThisClick(ToolBarButtonAt(point), pane != nullptr);
        if (pane) {
            view::ViewInteraction& core = pane->GetInteraction();
            if (click.abortToolStep) core.AbortToolStep(true);
            if (click.eraseHoverInfo) core.EraseHoverInfo();
            if (click.showHoverInfo) {
                // The strip of the object under the click, when the click was on the diagram.
                const wxPoint p = pane->ScreenToClient(point);
                // A click outside the pane's client area, such as on a toolbar button, erases the
                // strip instead.
                if (wxRect(pane->GetClientSize()).Contains(p)) core.ShowHoverInfo(p.x, p.y);
                else core.EraseHoverInfo();
            }
            pane->Refresh(false);
        }
        if (click.popupCommand) ShowCommandPopupHelp(frame, click.popupCommand, point);
        // When restart is set, the mode stays on for the next click.
        if (!click.restart) EndWhatsThisMode();
    }

private:
    CMainFrame* m_frame;
};

WhatsThisFilter* g_whatsThis = nullptr;  // set only while the mode runs

void EndWhatsThisMode() {
    // A second call does nothing, so Escape and the Pointer button may both end the mode.
    if (!g_whatsThis) return;
    wxEvtHandler::RemoveFilter(g_whatsThis);
    delete g_whatsThis;
    g_whatsThis = nullptr;
    // Pairs with the wxBeginBusyCursor in RunWhatsThisMode.
    wxEndBusyCursor();
}

}  // namespace

void ShowCommandHelp(wxWindow* caller, int command) { ShowHelpTopic(caller, CommandHelpTopic(command)); }

void ShowCommandPopupHelp(wxWindow* caller, int command, const wxPoint& screenPoint) {
    ShowPopupHelp(caller, CommandPopupText(command), screenPoint);
}

void OnHelpContents(wxWindow* caller) {
    ShowHelpTopic(caller, HelpContentsTopic(ToolBarButtonAt(wxGetMousePosition())));
}

void RunWhatsThisMode(CMainFrame* frame) {
    if (g_whatsThis || !frame) return;
    g_whatsThis = new WhatsThisFilter(frame);
    wxEvtHandler::AddFilter(g_whatsThis);
    // Static, so the cursor passed by pointer outlives this call while the mode runs.
    static const wxCursor question(wxCURSOR_QUESTION_ARROW);
    wxBeginBusyCursor(&question);
}

void StopWhatsThisMode() { EndWhatsThisMode(); }
