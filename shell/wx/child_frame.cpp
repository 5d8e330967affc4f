#include "shell/wx/child_frame.h"

#include <algorithm>
#include <vector>

#include <gtk/gtk.h>

#include <wx/accel.h>
#include <wx/splitter.h>

#include "document/diagram_content.h"
#include "document/doc_commands.h"
#include "platform/doc_view.h"
#include "platform/wx/command_ids.h"
#include "platform/wx/doc_view_wx.h"
#include "shell/log_document.h"
#include "shell/tab_label.h"
#include "settings/settings_store.h"
#include "shell/wx/main_frame.h"
#include "shell/wx/menu_builder.h"
#include "shell/wx/velmora_app.h"
#include "view/wx/pane_splitter.h"
#include "view/wx/pane_tools.h"
#include "view/wx/timing_view_window.h"

namespace {

// A view without a window: it tells the frame when the document's title changes.
class FrameTitleView : public View {
public:
    explicit FrameTitleView(CChildFrame& frame) : m_frame(frame) {}
    void OnTitleChanged() override { m_frame.RefreshTitle(); }

private:
    CChildFrame& m_frame;
};

}  // namespace

namespace {
// A new tab's first size, before the tab area lays it out: the main window's client area (the
// tab area itself may not be laid out yet), so that no pane starts too small for its scroll bars.
wxSize FirstTabSize(wxMDIParentFrame* parent) {
    wxSize size = parent->GetClientSize();
    if (wxWindow* tabs = parent->GetClientWindow()) size.IncTo(tabs->GetClientSize());
    return size;
}
}  // namespace

CChildFrame::CChildFrame(wxMDIParentFrame* parent, Document& doc, const std::string& documentName, MenuKind menu)
    : wxMDIChildFrame(parent, wxID_ANY, wxString::FromUTF8(TabLabel(doc.GetTitle())), wxDefaultPosition,
                      FirstTabSize(parent)),
      m_doc(&doc),
      m_documentName(documentName),
      m_menu(menu) {
    // Panes start at the size of the tab and never shrink below what their scroll bars need:
    // GTK warns about every scroll bar it must lay out in less.
    const wxSize start = FirstTabSize(parent);
    m_columns = view::NewPaneSplitter(this, start, MinimumPaneSize());
    m_rows[0] = view::NewPaneSplitter(m_columns, start, MinimumPaneSize());
    m_panes[0] = CreateViewWindow(documentName, m_rows[0], doc);
    WatchPane(m_panes[0]);
    m_rows[0]->Initialize(m_panes[0]);
    m_columns->Initialize(m_rows[0]);
    m_columns->SizeWindows();
    m_rows[0]->SizeWindows();
    m_activePane = m_panes[0];
    // Added after the panes, so that the document's first view stays the first pane.
    m_titleView = std::make_unique<FrameTitleView>(*this);
    doc.AddView(m_titleView.get());
    ShowTitle(doc.GetTitle());
    if (menu != MenuKind::Diagram) SetMenuBar(BuildMenuBar(BuildMenuBarModel(menu)));

    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CChildFrame::OnSize, this);
    Bind(wxEVT_MENU, &CChildFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CChildFrame::OnUpdateUi, this);
    Bind(wxEVT_CHILD_FOCUS, &CChildFrame::OnChildFocus, this);
    Bind(wxEVT_ACTIVATE, &CChildFrame::OnActivate, this);
    if (menu == MenuKind::Diagram) {
        // F5 redraws the diagram; it has no menu item to carry the key.
        wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_F5, WxCommandId(doc_cmd::kRefresh)}};
        SetAcceleratorTable(wxAcceleratorTable(1, keys));
    }
}

CChildFrame::~CChildFrame() {
    if (m_titleView && m_titleView->GetDocument()) m_titleView->GetDocument()->RemoveView(m_titleView.get());
    // The view windows detach from the document as they go: they go first.
    DestroyChildren();
    m_closedDoc.reset();
}

void CChildFrame::AdoptDocument(std::unique_ptr<Document> doc) {
    m_closedDoc = std::move(doc);
    m_doc = nullptr;
}

namespace {
// Row x 16 + column of a pane; pane index is row x 2 + column.
int PaneId(int index) { return (index / 2) * 16 + index % 2; }

void SetPaneIdOf(wxWindow* pane, int index) {
    if (auto* diagram = dynamic_cast<view::TimingViewWindow*>(pane)) diagram->SetPaneId(PaneId(index));
}
}  // namespace

const char* CChildFrame::DimensionsValueName() const {
    if (dynamic_cast<CLogDoc*>(m_doc)) return "Log Dimensions";
    if (m_menu == MenuKind::Parameters) return "Parameters Dimensions";
    return "Child Dimensions";
}

void CChildFrame::WatchPane(wxWindow* pane) {
    auto* diagram = dynamic_cast<view::TimingViewWindow*>(pane);
    if (!diagram) return;
    view::ShareToolWithSiblingPanes(
        diagram,
        [this] {
            std::vector<view::TimingViewWindow*> panes;
            for (wxWindow* p : m_panes)
                if (auto* d = dynamic_cast<view::TimingViewWindow*>(p)) panes.push_back(d);
            return panes;
        },
        // The menus and the palette show the tool of the pane that holds it, and Escape goes to
        // that pane when the keys were in the diagram.
        [this](view::TimingViewWindow* taken) {
            m_activePane = taken;
            wxWindow* focus = wxWindow::FindFocus();
            if (focus != taken && std::find(m_panes.begin(), m_panes.end(), focus) != m_panes.end()) taken->SetFocus();
        });
}

wxWindow* CChildFrame::GetActivePane() const { return m_activePane ? m_activePane : m_panes[0]; }

bool CChildFrame::IsSplit() const { return m_columns->IsSplit(); }

void CChildFrame::ToggleSplit() {
    if (!m_doc) return;
    if (IsSplit()) {
        m_columns->Unsplit(m_rows[1]);
        m_rows[0]->Unsplit(m_panes[2]);
        for (int i : {1, 2, 3}) {
            if (m_panes[i]) m_panes[i]->Destroy();
            m_panes[i] = nullptr;
        }
        m_rows[1]->Destroy();
        m_rows[1] = nullptr;
        m_activePane = m_panes[0];
        return;
    }
    m_rows[1] = view::NewPaneSplitter(m_columns, m_rows[0]->GetSize(), MinimumPaneSize());
    m_panes[1] = CreateViewWindow(m_documentName, m_rows[1], *m_doc);
    m_panes[2] = CreateViewWindow(m_documentName, m_rows[0], *m_doc);
    m_panes[3] = CreateViewWindow(m_documentName, m_rows[1], *m_doc);
    for (int i : {1, 2, 3}) {
        SetPaneIdOf(m_panes[i], i);
        WatchPane(m_panes[i]);
    }
    const wxSize size = GetClientSize();
    m_rows[0]->SplitHorizontally(m_panes[0], m_panes[2], size.y / 2);
    m_rows[1]->SplitHorizontally(m_panes[1], m_panes[3], size.y / 2);
    m_columns->SplitVertically(m_rows[0], m_rows[1], size.x / 2);
}

void CChildFrame::ShowTitle(const std::string& title) {
    SetTitle(wxString::FromUTF8(TabLabel(title)));
    // Each new title makes the tab a new label widget. The tab area gives a label the least width
    // it asks for, and while the main window is first laid out that area is narrow: a long label
    // asks for no more than about kTabShownChars characters' room and shows its middle as an
    // ellipsis. The tip shows the whole title.
    constexpr int kTabShownChars = 20;
    wxMDIParentFrame* parent = GetMDIParent();
    wxWindow* tabs = parent ? parent->GetClientWindow() : nullptr;
    if (!tabs || !GTK_IS_NOTEBOOK(tabs->GetHandle()) || !GetHandle()) return;
    GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(tabs->GetHandle()), GetHandle());
    if (!label) return;
    if (GTK_IS_LABEL(label) && g_utf8_strlen(gtk_label_get_text(GTK_LABEL(label)), -1) > kTabShownChars) {
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
        gtk_label_set_width_chars(GTK_LABEL(label), kTabShownChars);
    }
    gtk_widget_set_tooltip_text(label, title.c_str());
}

void CChildFrame::RefreshTitle() {
    if (m_doc) ShowTitle(m_doc->GetTitle());
    wxGetApp().UpdateMainTitle();
    if (CMainFrame* main = wxGetApp().MainFrame()) main->RefreshWindowMenu();
}

void CChildFrame::SavePlacement() {
    if (!m_doc) return;
    const wxRect r = GetRect();
    WriteSettingRect(DimensionsValueName(), "", WindowRect{r.y, r.x, r.y + r.height, r.x + r.width});
    // Children are tabs that fill the main window: they always count as maximised.
    WriteSettingBool("Child Maximized", "", true);
}

void CChildFrame::SavePlacementOnClose(int childFrameCount) {
    if (wxGetApp().PlacementSaveOff()) return;
    if (dynamic_cast<DiagramContent*>(m_doc) && childFrameCount != 1) return;
    SavePlacement();
}

void CChildFrame::OnClose(wxCloseEvent& event) {
    if (!m_doc) {
        event.Skip();
        return;
    }
    // A diagram asks whether to save its changes and may refuse to close.
    if (!wxGetApp().CloseDocument(*m_doc)) {
        if (event.CanVeto()) event.Veto();
        return;
    }
}

void CChildFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The last size of a diagram window is kept even while other windows are open.
    if (m_doc && dynamic_cast<DiagramContent*>(m_doc) && IsShownOnScreen()) {
        static wxRect last;
        const wxRect now = GetRect();
        if (now != last && !wxGetApp().PlacementSaveOff()) {
            last = now;
            SavePlacement();
        }
    }
}

void CChildFrame::OnChildFocus(wxChildFocusEvent& event) {
    event.Skip();
    for (wxWindow* w = event.GetWindow(); w && w != this; w = w->GetParent())
        for (wxWindow* pane : m_panes)
            if (pane && w == pane) m_activePane = pane;
}

void CChildFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    // A tab left for another takes its tips and hover marks with it: the mouse has gone.
    if (!event.GetActive())
        for (wxWindow* pane : m_panes)
            if (auto* diagram = dynamic_cast<view::TimingViewWindow*>(pane)) {
                diagram->GetInteraction().OnMouseLeave();
                diagram->Refresh(false);
            }
    // A tab's activation comes while the notebook still shows the page it leaves: the title and
    // the Window menu follow once the switch is done.
    // Queued on the main frame, so that it is dropped should the frame go first.
    if (CMainFrame* main = wxGetApp().MainFrame()) {
        main->CallAfter([main] {
            wxGetApp().UpdateMainTitle();
            main->RefreshWindowMenu();
        });
        // The Parameters Spreadsheet button shows where it leads: the diagram from its parameters.
        if (event.GetActive() && m_menu != MenuKind::Log)
            main->SetToolBarButtonImage(cmd::kParametersSpreadsheet, m_menu == MenuKind::Parameters ? 345 : 346);
    }
}

void CChildFrame::OnMenu(wxCommandEvent& event) {
    // Commands go to the active view, then to the document, then to the main frame.
    const int command = CommandOfEvent(event);
    if (!command || m_routing || !m_doc) {
        event.Skip();
        return;
    }
    m_routing = true;
    bool handled = false;
    if (wxWindow* pane = GetActivePane(); pane && !dynamic_cast<BlankViewWindow*>(pane)) {
        // The view alone: unhandled, the event must not climb back up through this frame.
        const int level = event.StopPropagation();
        handled = pane->GetEventHandler()->ProcessEvent(event);
        event.ResumePropagation(level);
    }
    if (!handled) handled = m_doc->OnCommand(command);
    m_routing = false;
    if (!handled) event.Skip();
}

void CChildFrame::OnUpdateUi(wxUpdateUIEvent& event) {
    const int command = CommandOfEvent(event);
    if (!command || m_routing || !m_doc) {
        event.Skip();
        return;
    }
    m_routing = true;
    bool handled = false;
    if (wxWindow* pane = GetActivePane(); pane && !dynamic_cast<BlankViewWindow*>(pane)) {
        const int level = event.StopPropagation();
        pane->GetEventHandler()->ProcessEvent(event);
        event.ResumePropagation(level);
        handled = event.GetSetEnabled() || event.GetSetChecked() || event.GetSetText();
    }
    if (!handled) {
        CommandState state;
        if (m_doc->OnUpdateCommand(command, state)) {
            event.Enable(state.enabled);
            if (event.IsCheckable()) event.Check(state.checked);
            if (!state.text.empty()) event.SetText(wxString::FromUTF8(state.text));
            handled = true;
        }
    }
    m_routing = false;
    if (!handled) event.Skip();
}
