#pragma once
// The main window: menus, the main toolbar, the tool palette, the status bar, the backup timer,
// its placement in the settings store, dropped files and the shutdown order.
#include <optional>
#include <string>

#include <wx/aui/framemanager.h>
#include <wx/mdi.h>
#include <wx/timer.h>

#include "document/status_line.h"
#include "platform/font_colour.h"
#include "platform/wx/floating_panes.h"

class Document;
class View;
class CChildFrame;
class CCustomToolBar;

constexpr int kBackupTimerId = 2;

class wxDropTarget;
// Files dropped on a window with this target open in the program, each in order.
wxDropTarget* MakeFileDropTarget();

class CMainFrame : public wxMDIParentFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // ---- services of the rest of the program ----
    Document* GetActiveDoc() const;
    View* GetActiveChildView() const;
    CChildFrame* GetActiveChildFrame() const;
    int GetChildFrameCount() const;
    // Shows a text in the first pane unless it equals (ignoring case) the text shown.
    void SetStatusText(const std::string& text);
    void ShowStatusNotice(const std::string& text);
    void EndStatusNotice(const std::string& text);
    void ShowHoverText(const std::string& text);
    LogFont FontPointsToPixels(const LogFont& font) const;
    LogFont FontPixelsToPoints(const LogFont& font) const;
    // View/Parameters Spreadsheet shows picture 346 for a diagram, 345 for the parameters window.
    void SetViewMenuBitmap(int command);
    // A new text for a command's menu item wherever it is (the Undo and Redo texts).
    void SetMenuItemText(int command, const std::string& text);
    void SetAutoBackupTimer(bool flag);
    bool IsBackupTimerRunning() const { return m_backupTimer.IsRunning(); }
    void ShowToolPalette(bool show);
    // A floating palette brought into view once this window shows.
    void BringPaletteForward();
    // Changes the picture of a toolbar button (the picture file of that id, when there is one).
    void SetToolBarButtonImage(int command, int bitmapId);
    // Every open diagram takes the user's defaults again and counts as changed.
    void ApplySettingsToAllDiagrams();
    wxRect GetChildRect(CChildFrame* child) const;
    bool IsToolPaletteShown() const;
    // Options/Setting.
    void OnOptionsSetting();
    // The update check: at the end of start-up, Help/Check Update, Help/Home Page.
    void AutoCheckForUpdates();
    void OnHelpCheckUpdate();
    void OnHelpHomePage();
    void RefreshRecentFiles();
    void RefreshWindowMenu();
    // The window is closing: its diagrams are being asked about their changes, or it has closed.
    bool IsClosing() const { return m_closing; }

    // ---- placement ----
    bool m_placementSaveOff = true;  // until start-up has loaded the frame
    bool m_keepMaximized = false;    // the set-up run keeps the "Maximized" it wrote
    void SavePlacement();

private:
    void CreateToolbars();
    void PlaceFromStore();
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUi(wxUpdateUIEvent& event);
    void OnIdleKeys(wxIdleEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    // Edit/Convert waveform: a submenu for a selected clock, "Convert to Bus" for a signal.
    void UpdateConvertItem(wxMenu* edit);

    platform::DockingAuiManager m_aui;  // the toolbars' docks around the windows' area
    CCustomToolBar* m_mainToolBar = nullptr;
    CCustomToolBar* m_palette = nullptr;
    wxTimer m_backupTimer;
    int m_screenPpi = 96;
    void ShowStatus(const std::optional<std::string>& text);
    StatusLine m_statusLine;
    wxString m_statusText;
    wxString m_keyTexts[3];
    bool m_closing = false;
    wxMenu* m_convertMenu = nullptr;  // Convert to Signal / Convert to Custom Ruler, kept by the frame
};
