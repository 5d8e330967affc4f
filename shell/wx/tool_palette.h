#pragma once
// The main window's two toolbars as panes of its dock manager: the main toolbar along the top, and
// the tool palette that the user customises, docks on the left, top or right, or lets float. Both
// paint the toolbars' background picture behind their buttons and answer right clicks and F1
// with the help of the button (What's This clicks are the main window's).
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

#include "shell/tool_palette_layout.h"

class CCustomToolBar : public wxAuiToolBar {
public:
    CCustomToolBar(wxWindow* parent, const wxString& name);

    // The buttons the customise dialog offers (the palette's table).
    void SetButtonTable(const std::vector<PaletteButton>& table) { m_table = table; }
    // The buttons in order (0 for a separator), and a new set of them.
    PaletteLayout GetLayout() const;
    void SetLayout(const PaletteLayout& layout);
    void AddButton(int command, const char* tip, wxItemKind kind = wxITEM_NORMAL);

    void SaveButtonState();
    void RestoreButtonState();
    void ShowPalette(bool show);
    // The customise dialog, the palette changing as the user edits it.
    void Customize();
    // The command of the button at a client point; separators and empty space give 0.
    int ButtonAt(const wxPoint& point) const;
    // A button's picture changed for another picture id.
    void SetButtonPicture(int command, int pictureId);

    wxAuiPaneInfo& Pane();
    // Buttons across (wxHORIZONTAL) or down (wxVERTICAL), laid out again.
    void SetLineOrientation(int orientation) {
        SetOrientation(orientation);
        Realize();
    }

private:
    void OnRightUp(wxMouseEvent& event);
    void Relayout();

    std::vector<PaletteButton> m_table;
};

// Creates both toolbars as panes of the frame's manager, restores the palette's buttons and puts
// it where the store says (or docked on the left).
void CreateFrameToolBars(wxFrame* frame, wxAuiManager& manager, CCustomToolBar*& mainBar, CCustomToolBar*& palette);
// The palette's placement written to the store, its buttons first.
void SaveToolPalette(CCustomToolBar* palette, bool setUpRun);
// Puts the palette where a stored placement says.
void PlaceToolPalette(CCustomToolBar* palette, const PalettePlacementRecord& placement, int mainLeft);
// Once the main window shows: a floating palette is brought into the desktop's work area and
// above the main window (some window managers stack a window shown before its owner below it).
void BringFloatingPaletteForward(CCustomToolBar* palette);
// Shows or hides a toolbar pane.
void ShowToolBarPane(CCustomToolBar* bar, bool show);

// The command of the toolbar button under a screen point; 0 when none.
int ToolBarButtonAt(const wxPoint& screenPoint);
