/*
 * The program's MDI parent window: it builds the menu bar from the menu model and the toolbars,
 * restores its saved placement, and sets up a status bar whose first pane holds messages and whose
 * other three show key states. It arms the backup timer from the settings and takes dropped files.
 * OnMenu runs the frame-level commands and skips the rest so other handlers can take them.
 * OnUpdateUi first asks UpdateFrameCommand, then its own switch, and greys any command left over.
 * Status texts pass through m_statusLine, and ShowStatus writes only real changes. OnClose lets
 * one close run at a time, asks the application to close the documents, then saves the placement
 * and destroys the frame.
 */
#include "shell/wx/main_frame.h"

#include <algorithm>

#include <wx/dcscreen.h>
#include <wx/dnd.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "document/model/records.h"
#include "document/modified_state.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"
#include "platform/wx/command_ids.h"
#include "platform/wx/doc_view_wx.h"
#include "platform/wx/menu_entries.h"
#include "shell/font_units.h"
#include "shell/main_frame_commands.h"
#include "shell/menu_model.h"
#include "shell/tool_glyphs.h"
#include "settings/settings_store.h"
#include "shell/wx/child_frame.h"
#include "shell/wx/help_commands.h"
#include "shell/wx/help_window.h"
#include "shell/wx/measure_commands.h"
#include "shell/wx/menu_builder.h"
#include "shell/wx/program_icon.h"
#include "shell/wx/settings_host.h"
#include "shell/wx/tool_palette.h"
#include "shell/wx/update_window.h"
#include "shell/wx/tool_pictures.h"
#include "shell/wx/velmora_app.h"
#include "view/wx/print_commands.h"
#include "view/wx/timing_view_window.h"

namespace {

// Each dropped name is handed, as UTF-8, to the application's OpenDocumentFile in the order of the
// list; the drop reports success whatever those opens do.
class FileDropTarget : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        for (const wxString& name : names) wxGetApp().OpenDocumentFile(name.utf8_string());
        return true;
    }
};

}  // namespace

// A new target for each caller, since a wx window takes ownership of the drop target it is given.
wxDropTarget* MakeFileDropTarget() { return new FileDropTarget; }

namespace {

// ShowStatus uses this to skip rewriting a status text that differs only in letter case.
bool EqualsIgnoringCase(const wxString& a, const wxString& b) { return a.CmpNoCase(b) == 0; }

}  // namespace

// The timer is tied to this frame under kBackupTimerId, so its ticks reach OnTimer through the
// Bind below that names that id.
CMainFrame::CMainFrame()
    : wxMDIParentFrame(nullptr, wxID_ANY, "Velmora", wxDefaultPosition, wxSize(1024, 720)),
      m_backupTimer(this, kBackupTimerId) {
    SetName("VelmoraMainFrame");
    SetIcons(ProgramIcons());
    // The frame starts with the menu bar of the Diagram kind of menu model.
    SetMenuBar(BuildMenuBar(BuildMenuBarModel(MenuKind::Diagram)));
    // Must come before the minimum size below, which reads m_mainToolBar's best width.
    CreateToolbars();
    // The tool bar's width, and height for the tabs and a diagram pane with its scroll bars:
    // in less, GTK lays bars out in less room than they take, with warnings.
    SetMinClientSize(wxSize(std::max(FromDIP(480), m_mainToolBar->GetBestSize().x), FromDIP(360)));
    // Applied once the minimum client size is set.
    PlaceFromStore();

    // Pane 0 takes all the width left (-1); panes 1 to 3, at 40 pixels each, hold the Caps, Num
    // and Scroll indicators that OnIdleKeys writes.
    CreateStatusBar(4);
    const int widths[] = {-1, 40, 40, 40};
    GetStatusBar()->SetStatusWidths(4, widths);
    // Goes through the frame's own std::string overload, so the first text already passes through
    // m_statusLine and is recorded in m_statusText.
    SetStatusText(std::string("Ready"));

    {
        wxScreenDC dc;
        // A screen that reports no vertical resolution falls back to 96; the two font conversions
        // depend on this value.
        m_screenPpi = dc.GetPPI().y > 0 ? dc.GetPPI().y : 96;
    }
    const SettingsRecord& s = wxGetApp().Services().Settings();
    // The interval is in minutes: 5 arms a period of 5 × 60000 = 300000 ms.
    if (s.DoAutoBackup && s.AutoBackupInterval != 0) m_backupTimer.Start(s.AutoBackupInterval * 60000);

    // The palette follows "Show Palette" from the start.
    if (!s.ShowPalette) m_palette->ShowPalette(false);
    // Drop sites are per window here: the frame, its windows' area and every child frame.
    SetDropTarget(new FileDropTarget);
    GetClientWindow()->SetDropTarget(new FileDropTarget);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, kBackupTimerId);
    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUi, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleKeys, this);
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
    // Fills the recent-file items now that the menu bar exists.
    RefreshRecentFiles();
}

CMainFrame::~CMainFrame() {
    // The AUI manager is detached from the frame before the frame's windows are torn down.
    m_aui.UnInit();
    // The convert popup belongs to the frame whether or not the Edit menu shows it now.
    wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(WxCommandId(cmd::kConvertWaveform)) : nullptr;
    // While the popup hangs under the Convert item, the menu bar owns it and deletes it along with
    // that item; otherwise the frame deletes it here.
    if (!item || item->GetSubMenu() != m_convertMenu) delete m_convertMenu;
}

// The menu opening is taken to be Edit when its first item is Undo, and the Convert item is fitted
// to the selection before the menu appears; Skip lets the event go on to other handlers.
void CMainFrame::OnMenuOpen(wxMenuEvent& event) {
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (!menu || menu->GetMenuItemCount() == 0) return;
    wxMenuItem* first = menu->FindItemByPosition(0);
    if (first && CommandOfWxId(first->GetId()) == cmd::kEditUndo) UpdateConvertItem(menu);
}

// kind stays -1 without an active child, a timing pane or a single selected waveform. A clock gets
// the submenu, a signal gets the plain item labelled "Convert to Bus", and anything else gets the
// plain "Convert waveform".
void CMainFrame::UpdateConvertItem(wxMenu* edit) {
    size_t pos = 0;
    wxMenuItem* item = edit->FindChildItem(WxCommandId(cmd::kConvertWaveform), &pos);
    if (!item) return;
    int kind = -1;
    if (CChildFrame* child = GetActiveChildFrame())
        if (auto* pane = dynamic_cast<view::TimingViewWindow*>(child->GetActivePane()))
            if (const void* waveform = pane->GetView().Selection().GetSingleSelectedWaveform())
                kind = static_cast<const Waveform*>(waveform)->kind;
    const bool wantSubmenu = kind == kKindClock;
    // The item is swapped only when its shape (plain or submenu) no longer matches what is wanted.
    if (wantSubmenu != (item->GetSubMenu() != nullptr)) {
        // Swap the plain item and the submenu item at the same place; the popup stays ours.
        wxMenuItem* removed = edit->Remove(item);
        // Detaching the popup first keeps delete from taking m_convertMenu with the item.
        if (removed->GetSubMenu()) removed->SetSubMenu(nullptr);
        delete removed;
        if (wantSubmenu) {
            // The popup is built once, on the first clock selection, and is reused after that.
            if (!m_convertMenu) {
                m_convertMenu = new wxMenu;
                m_convertMenu->Append(WxCommandId(cmd::kConvertToSignal), "Convert to Signal");
                m_convertMenu->Append(WxCommandId(cmd::kConvertToCustomRuler), "Convert to Custom Ruler");
            }
            // Inserted at the position the old item held, so the Edit menu keeps its order.
            edit->Insert(pos, new wxMenuItem(edit, WxCommandId(cmd::kConvertWaveform), "Convert waveform",
                                             wxEmptyString, wxITEM_NORMAL, m_convertMenu));
        } else {
            edit->Insert(pos, WxCommandId(cmd::kConvertWaveform), "Convert waveform");
        }
        // The old pointer was deleted, so the new item is looked up again.
        item = edit->FindChildItem(WxCommandId(cmd::kConvertWaveform));
    }
    // A submenu item keeps the "Convert waveform" text it was created with.
    if (item && !item->GetSubMenu()) item->SetItemLabel(kind == kKindSignal ? "Convert to Bus" : "Convert waveform");
}

// Forwards to the menu-builder function of the same name after converting the text from UTF-8.
void CMainFrame::SetMenuItemText(int command, const std::string& text) {
    ::SetMenuItemText(GetMenuBar(), command, wxString::FromUTF8(text));
}

void CMainFrame::SetViewMenuBitmap(int command) {
    // Only these two commands change the picture; the item changed is always the Parameters
    // Spreadsheet item, whichever of the two is passed.
    if (command != cmd::kParametersSpreadsheet && command != cmd::kViewDiagram) return;
    wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(WxCommandId(cmd::kParametersSpreadsheet)) : nullptr;
    if (!item) return;
    const wxBitmap picture = ToolPicture(command == cmd::kParametersSpreadsheet ? 346 : 345, wxSize(16, 16));
    // A picture that fails to load leaves the current one in place.
    if (!picture.IsOk()) return;
    item->SetBitmap(picture);
    ShowMenuItemPicture(item);
}

void CMainFrame::BringPaletteForward() { BringFloatingPaletteForward(m_palette); }

void CMainFrame::CreateToolbars() { CreateFrameToolBars(this, m_aui, m_mainToolBar, m_palette); }

void CMainFrame::PlaceFromStore() {
    WindowRect r;
    // The store's rectangle is used only when it reads back and IsUsablePlacement accepts it;
    // otherwise the 1024×720 size from the constructor stays.
    if (ReadSettingRect("Dimensions", "", r) && IsUsablePlacement(r)) SetSize(r.left, r.top, r.Width(), r.Height());
}

void CMainFrame::SavePlacement() {
    // Writes nothing until start-up clears m_placementSaveOff, so a frame that has not finished
    // loading never overwrites the saved placement.
    if (m_placementSaveOff) return;
    ScopedSettingsBatch batch;
    // A maximized frame is saved with its screen rectangle.
    const wxRect r = IsMaximized() ? GetScreenRect() : GetRect();
    // WindowRect takes top, left, bottom, right: a frame at x 10, y 20, 800 wide and 600 high is
    // stored as {20, 10, 620, 810}.
    WriteSettingRect("Dimensions", "", WindowRect{r.y, r.x, r.y + r.height, r.x + r.width});
    // With m_keepMaximized set, the "Maximized" value already in the store is left as it is.
    if (!m_keepMaximized) WriteSettingBool("Maximized", "", IsMaximized());
    SaveHelpWindowRect();
    SaveToolPalette(m_palette, m_keepMaximized);
}

Document* CMainFrame::GetActiveDoc() const {
    CChildFrame* child = GetActiveChildFrame();
    return child ? child->GetDocument() : nullptr;
}

// Null when no child is active or the active child is not a CChildFrame.
CChildFrame* CMainFrame::GetActiveChildFrame() const { return dynamic_cast<CChildFrame*>(GetActiveChild()); }

View* CMainFrame::GetActiveChildView() const {
    CChildFrame* child = GetActiveChildFrame();
    return child ? ViewOfWindow(child->GetActivePane()) : nullptr;
}

int CMainFrame::GetChildFrameCount() const {
    int n = 0;
    for (wxWindow* w : GetClientWindow()->GetChildren())
        if (auto* child = dynamic_cast<CChildFrame*>(w); child && child->GetDocument() && !w->IsBeingDeleted()) ++n;
    return n;
}

// Each of these four asks m_statusLine what to show (notices and hover texts with the current
// time); an empty result leaves the bar unchanged.
void CMainFrame::SetStatusText(const std::string& text) { ShowStatus(m_statusLine.Hint(text)); }

void CMainFrame::ShowStatusNotice(const std::string& text) {
    ShowStatus(m_statusLine.Notice(text, StatusLine::Clock::now()));
}

void CMainFrame::ShowHoverText(const std::string& text) {
    ShowStatus(m_statusLine.Hover(text, StatusLine::Clock::now()));
}

void CMainFrame::EndStatusNotice(const std::string& text) { ShowStatus(m_statusLine.EndNotice(text)); }

void CMainFrame::ShowStatus(const std::optional<std::string>& text) {
    if (!text) return;
    const wxString t = wxString::FromUTF8(*text);
    // Nothing is written without a status bar, or when the text matches the one shown apart from
    // letter case.
    if (!GetStatusBar() || EqualsIgnoringCase(t, m_statusText)) return;
    m_statusText = t;
    // The base class is called by name, because the frame's own std::string overload would send
    // the text back through m_statusLine.
    wxMDIParentFrame::SetStatusText(t, 0);
}

// Both conversions use the vertical resolution measured in the constructor.
LogFont CMainFrame::FontPointsToPixels(const LogFont& font) const { return ::FontPointsToPixels(font, m_screenPpi); }

LogFont CMainFrame::FontPixelsToPoints(const LogFont& font) const { return ::FontPixelsToPoints(font, m_screenPpi); }

// The flag is not used: the timer is always stopped and then re-armed from the current settings,
// so an interval of 0 leaves it stopped.
void CMainFrame::SetAutoBackupTimer(bool) {
    const SettingsRecord& s = wxGetApp().Services().Settings();
    m_backupTimer.Stop();
    // Without an interval there is nothing to arm (a zero period would fire without end).
    if (s.DoAutoBackup && s.AutoBackupInterval > 0) m_backupTimer.Start(s.AutoBackupInterval * 60000);
}

void CMainFrame::OnTimer(wxTimerEvent&) {
    const SettingsRecord& s = wxGetApp().Services().Settings();
    // A tick that finds auto-backup switched off, or no positive interval, stops the timer rather
    // than backing anything up.
    if (!s.DoAutoBackup || s.AutoBackupInterval <= 0) {
        m_backupTimer.Stop();
        return;
    }
    // Only timing diagrams are backed up; other kinds of open document are skipped.
    for (Document* doc : wxGetApp().Documents())
        if (auto* diagram = dynamic_cast<CTimingDoc*>(doc)) wxGetApp().BackupDiagram(*diagram);
}


void CMainFrame::ShowToolPalette(bool show) {
    // The setting is stored as 1 or 0, and the toolbar picture is set before the palette is shown
    // or hidden.
    wxGetApp().Services().Settings().ShowPalette = show ? 1 : 0;
    SetToolBarButtonImage(cmd::kToolPalette, show ? kPicturePaletteShown : kPicturePaletteHidden);
    m_palette->ShowPalette(show);
}

void CMainFrame::SetToolBarButtonImage(int command, int bitmapId) {
    // Both bars carry the button; a bar that has not been created yet is skipped.
    for (CCustomToolBar* bar : {m_mainToolBar, m_palette})
        if (bar) bar->SetButtonPicture(command, bitmapId);
}

void CMainFrame::ApplySettingsToAllDiagrams() {
    for (Document* doc : wxGetApp().Documents())
        if (auto* diagram = dynamic_cast<CTimingDoc*>(doc)) {
            diagram->ApplyDefaultSettings();
            diagram->Modified().Mark();
            // Each diagram is marked changed and then redraws all of its views, with no sending
            // view named.
            diagram->UpdateAllViews(nullptr);
        }
}

wxRect CMainFrame::GetChildRect(CChildFrame* child) const { return child ? child->GetRect() : wxRect(); }

// Reads the AUI pane state, so this requires the palette to exist.
bool CMainFrame::IsToolPaletteShown() const { return m_palette->Pane().IsShown(); }

void CMainFrame::OnOptionsSetting() {
    // The host wraps this frame for as long as the settings dialog runs.
    MainFrameSettingsHost host(*this);
    RunSettingsDialog(host);
}

void CMainFrame::AutoCheckForUpdates() {
    const SettingsRecord& s = wxGetApp().Services().Settings();
    WxUpdateHost host(this);
    // Automatic checks run only when the CheckUpdates setting is non-zero, following its
    // CheckUpdatesWhen value.
    MakeUpdateChecker(host, wxGetApp().Services().GetProgramFolder())->AutoCheckForUpdates(s.CheckUpdates != 0, s.CheckUpdatesWhen);
}

void CMainFrame::OnHelpCheckUpdate() {
    WxUpdateHost host(this);
    MakeUpdateChecker(host, wxGetApp().Services().GetProgramFolder())->CheckForUpdates(true);
}

void CMainFrame::OnHelpHomePage() {
    WxUpdateHost host(this);
    MakeUpdateChecker(host, wxGetApp().Services().GetProgramFolder())->OnHelpHomePage();
}

void CMainFrame::RefreshRecentFiles() {
    std::vector<std::string> names;
    ShellServices& app = wxGetApp().Services();
    const std::string folder = app.GetLastFolder();
    // The names are taken in recent-list order and shown relative to the last folder used.
    for (int i = 0; i < app.RecentFiles().Count(); ++i) names.push_back(app.RecentFiles().GetDisplayName(i, folder));
    RefreshRecentFileItems(GetMenuBar(), names);
}

void CMainFrame::RefreshWindowMenu() {
    wxMenuBar* bar = GetMenuBar();
    const int index = bar ? bar->FindMenu("Window") : wxNOT_FOUND;
    if (index == wxNOT_FOUND) return;
    wxMenu* menu = bar->GetMenu(index);
    // The numbered window items go first, then everything past the first two items, which also
    // removes the separator added before the list.
    for (int id = cmd::kWindowListFirst; id <= cmd::kWindowListLast; ++id)
        if (menu->FindChildItem(WxCommandId(id))) menu->Destroy(WxCommandId(id));
    while (menu->GetMenuItemCount() > 2) menu->Destroy(menu->FindItemByPosition(menu->GetMenuItemCount() - 1));
    int id = cmd::kWindowListFirst;
    CChildFrame* active = GetActiveChildFrame();
    bool first = true;
    for (wxWindow* w : GetClientWindow()->GetChildren()) {
        auto* child = dynamic_cast<CChildFrame*>(w);
        // Children without a document, children being destroyed, and any past the last window-list
        // id get no item.
        if (!child || !child->GetDocument() || child->IsBeingDeleted() || id > cmd::kWindowListLast) continue;
        if (first) menu->AppendSeparator();
        first = false;
        wxString label = child->GetTitle();
        // An ampersand in a title is doubled so that it is not read as a mnemonic.
        label.Replace("&", "&&");
        // The third child listed gets the text "&3 " followed by its title, with 3 as its
        // mnemonic.
        const wxString text = wxString::Format("&%d %s", id - cmd::kWindowListFirst + 1, label);
        menu->AppendCheckItem(WxCommandId(id), text)->Check(child == active);
        ++id;
    }
}

// On each idle event the three key states are read, and a status pane is rewritten only when its
// text has changed; Skip keeps the idle event going to others.
void CMainFrame::OnIdleKeys(wxIdleEvent& event) {
    event.Skip();
    const wxString texts[3] = {wxGetKeyState(WXK_CAPITAL) ? "MAJ" : "", wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "",
                               wxGetKeyState(WXK_SCROLL) ? "DEF" : ""};
    for (int i = 0; i < 3; ++i)
        if (texts[i] != m_keyTexts[i]) {
            m_keyTexts[i] = texts[i];
            wxMDIParentFrame::SetStatusText(texts[i], i + 1);
        }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // Logs and parameters close at once; each diagram asks about its changes, and Cancel keeps
    // the program running with what is still open. One close at a time: a second request while
    // the questions are asked would destroy what the first still uses.
    if (m_closing) {
        if (event.CanVeto()) event.Veto();
        return;
    }
    m_closing = true;
    // When the documents refuse to close and the event cannot be vetoed, shutdown goes on anyway
    // and m_closing stays set.
    if (!wxGetApp().CloseAllDocuments()) {
        if (event.CanVeto()) {
            m_closing = false;
            event.Veto();
            return;
        }
    }
    // The placement is saved while the frame still has its geometry, and the timer is stopped so
    // no backup fires while the frame is destroyed.
    StopWhatsThisMode();
    SavePlacement();
    m_backupTimer.Stop();
    Destroy();
}

void CMainFrame::OnMenu(wxCommandEvent& event) {
    const int id = CommandOfEvent(event);
    // An event that CommandOfEvent cannot map to a command is not the frame's and is passed on.
    if (!id) {
        event.Skip();
        return;
    }
    CTimingApp& app = wxGetApp();
    if (id >= cmd::kMruFirst && id <= cmd::kMruLast) {
        // The recent-file index is counted from kMruFirst: kMruFirst + 2 opens the third entry.
        app.OpenRecentFile(id - cmd::kMruFirst);
        return;
    }
    if (id >= cmd::kWindowListFirst && id <= cmd::kWindowListLast) {
        // Walks the children in the order and with the filter RefreshWindowMenu used, so the nth
        // listed child is the one activated.
        int n = cmd::kWindowListFirst;
        for (wxWindow* w : GetClientWindow()->GetChildren())
            if (auto* child = dynamic_cast<CChildFrame*>(w); child && child->GetDocument() && !child->IsBeingDeleted()) {
                if (n++ == id) child->Activate();
            }
        return;
    }
    switch (id) {
        case cmd::kFileNew: app.OnFileNew(); break;
        case cmd::kFileOpen: app.OnFileOpen(); break;
        case cmd::kFileImport: app.OnFileImport(); break;
        case cmd::kFileClose:
        case cmd::kLogFileClose:
            if (Document* doc = GetActiveDoc()) app.CloseDocument(*doc);
            break;
        // Goes through OnClose, with the same single-close guard and document questions.
        case cmd::kAppExit: Close(); break;
        case cmd::kAppAbout: app.OnAppAbout(); break;
        case cmd::kHelpContents: OnHelpContents(this); break;
        case cmd::kContextHelp: RunWhatsThisMode(this); break;
        case cmd::kSetting: OnOptionsSetting(); break;
        case cmd::kHelpCheckUpdate: OnHelpCheckUpdate(); break;
        case cmd::kHelpHomePage: OnHelpHomePage(); break;
        case cmd::kToolPalette: ShowToolPalette(!IsToolPaletteShown()); break;
        case cmd::kPaletteCustomization: m_palette->Customize(); break;
        case cmd::kMeasureFromZero: RunMeasureFromZero(this); break;
        case cmd::kMeasureFromRef: RunMeasureFromRef(this); break;
        case cmd::kViewToolbar: ShowToolBarPane(m_mainToolBar, !m_mainToolBar->Pane().IsShown()); break;
        case cmd::kViewStatusBar:
            GetStatusBar()->Show(!GetStatusBar()->IsShown());
            // Makes the frame lay out its client area again after the status bar has been shown or
            // hidden.
            SendSizeEvent();
            break;
        case cmd::kWindowSplit:
            if (CChildFrame* child = GetActiveChildFrame()) child->ToggleSplit();
            break;
        case cmd::kAutoPan: {
            // The setting becomes the opposite of what it was (a view may take the command first).
            SettingsRecord& s = app.Services().Settings();
            s.Autopan = s.Autopan ? 0 : 1;
            break;
        }
        case cmd::kFilePrintSetup:
            view::RunPrinterSetup(this);
            break;
        // Commands the frame does not run are skipped, so another handler can take them.
        default: event.Skip(); break;
    }
}

void CMainFrame::OnUpdateUi(wxUpdateUIEvent& event) {
    // The frame's windows ask too: they are no commands to grey, whatever their ids.
    const int id = CommandOfEvent(event);
    if (!id) {
        event.Skip();
        return;
    }
    const bool hasDoc = GetActiveDoc() != nullptr;
    const bool diagram = dynamic_cast<CTimingDoc*>(GetActiveDoc()) != nullptr;
    CommandState state;
    // UpdateFrameCommand decides from the facts given (whether a view is active, the reference
    // time, whether the palette shows) and says whether it handled the id.
    const FrameFacts facts{GetActiveChildView() != nullptr, ActiveReferenceTime(this), IsToolPaletteShown()};
    if (UpdateFrameCommand(id, facts, state)) {
        event.Enable(state.enabled);
        // Only commands that IsFrameCheckCommand names get a check mark, and the text changes only
        // when a new one is given.
        if (IsFrameCheckCommand(id)) event.Check(state.checked);
        if (!state.text.empty()) event.SetText(wxString::FromUTF8(state.text));
        return;
    }
    switch (id) {
        case cmd::kFileNew:
        case cmd::kFileOpen:
        case cmd::kFilePrintSetup:
        case cmd::kFileImport:
        case cmd::kAppExit:
        case cmd::kAppAbout:
        case cmd::kSetting:
        case cmd::kHelpCheckUpdate:
        case cmd::kHelpHomePage:
            event.Enable(true);
            break;
        case cmd::kFileClose:
        case cmd::kLogFileClose:
        case cmd::kWindowSplit:
            event.Enable(hasDoc);
            break;
        case cmd::kFileSave:
        case cmd::kFileSaveAs:
            event.Enable(diagram);
            break;
        case cmd::kViewToolbar:
            event.Check(m_mainToolBar->Pane().IsShown());
            break;
        case cmd::kViewStatusBar:
            event.Check(GetStatusBar()->IsShown());
            break;
        case cmd::kAutoPan:
            // Checked as the "Autopan" setting stands, whenever a diagram is active.
            event.Enable(diagram);
            event.Check(diagram && wxGetApp().Services().Settings().Autopan != 0);
            break;
        case cmd::kWindowMinimizeAll:  // windows are tabs here: nothing to minimise
            event.Enable(false);
            break;
        default:
            // Window-list items are always enabled.
            if (id >= cmd::kWindowListFirst && id <= cmd::kWindowListLast) {
                event.Enable(true);
            } else {
                // Commands of a view or document that is not there: greyed.
                event.Enable(false);
            }
    }
}
