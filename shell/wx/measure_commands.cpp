#include "shell/wx/measure_commands.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "shell/main_frame_commands.h"
#include "shell/wx/child_frame.h"
#include "shell/wx/help_window.h"
#include "shell/wx/main_frame.h"
#include "view/wx/timing_view_window.h"

namespace {

constexpr int kMeasureRefTopic = 1065;

// The Measure from Reference dialog: a whole number of display units and where to snap it.
class MeasureRefDialog : public wxDialog {
public:
    MeasureRefDialog(wxWindow* parent, MeasureRefRequest& request)
        : wxDialog(parent, wxID_ANY, "Measure from Reference"), m_request(request) {
        auto* grid = new wxFlexGridSizer(2, 3, 6, 6);
        grid->AddGrowableCol(1, 1);
        grid->Add(new wxStaticText(this, wxID_ANY, "Reference Time &Value:"), 0, wxALIGN_CENTER_VERTICAL);
        m_time = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(request.timeText));
        grid->Add(m_time, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(request.unitLabel)), 0, wxALIGN_CENTER_VERTICAL);
        const wxString choices[] = {"Absolute Position", "Snap to Earliest Edge", "Snap to Latest Edge"};
        m_snap = new wxRadioBox(this, wxID_ANY, "Position", wxDefaultPosition, wxDefaultSize, 3, choices, 1);
        m_snap->SetSelection(request.snap);
        auto* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP);
        auto* root = new wxBoxSizer(wxVERTICAL);
        root->Add(grid, 0, wxEXPAND | wxALL, 12);
        root->Add(m_snap, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
        root->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
        SetSizerAndFit(root);
        CentreOnParent();
        Bind(wxEVT_BUTTON, &MeasureRefDialog::OnOk, this, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelpTopic(this, kMeasureRefTopic); }, wxID_HELP);
    }

private:
    void OnOk(wxCommandEvent&) {
        // Plain digits only: no sign, exponent or blanks.
        const std::string text = m_time->GetValue().utf8_string();
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
            ShowMessage("Time Value must be a positive integer number.", "Error found", kMsgOk | kMsgIconError);
            m_time->SetFocus();
            return;
        }
        m_request.timeText = text;
        m_request.snap = m_snap->GetSelection();
        EndModal(wxID_OK);
    }
    MeasureRefRequest& m_request;
    wxTextCtrl* m_time = nullptr;
    wxRadioBox* m_snap = nullptr;
};

class FrameMeasureHost : public MeasureHost {
public:
    explicit FrameMeasureHost(CMainFrame* frame) : m_frame(frame) {
        if (CChildFrame* child = frame->GetActiveChildFrame())
            m_pane = dynamic_cast<view::TimingViewWindow*>(child->GetActivePane());
    }
    bool HasActiveView() const override { return m_pane != nullptr; }
    bool HasActiveDiagram() const override { return m_pane != nullptr; }
    double ReferenceTime() const override { return m_pane ? m_pane->GetView().m_refCursorTime : 0.0; }
    void SetReferenceTime(double time) override {
        if (!m_pane) return;
        m_pane->GetView().m_refCursorTime = time;
        m_pane->InvalidateView();
    }
    int DisplayUnit() const override { return m_pane ? m_pane->GetDoc().m_diagramSettings.displayUnit : kUnitNs; }
    double FindNearestEdgeTime(double time, int bound) const override {
        return m_pane ? m_pane->GetDoc().FindNearestEdgeTime(time, bound) : time;
    }
    void SetMenuCheck(int command, bool checked) override {
        if (wxMenuItem* item = m_frame->GetMenuBar() ? m_frame->GetMenuBar()->FindItem(command) : nullptr)
            if (item->IsCheckable()) item->Check(checked);
    }
    bool RunMeasureRefDialog(MeasureRefRequest& request) override {
        MeasureRefDialog dialog(m_frame, request);
        return dialog.ShowModal() == wxID_OK;
    }
    void InvalidateDiagramViews() override {
        if (m_pane) m_pane->GetDoc().InvalidateAllViews();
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

double ActiveReferenceTime(CMainFrame* frame) { return FrameMeasureHost(frame).ReferenceTime(); }
