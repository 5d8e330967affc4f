/*
 * Builds the main toolbar and the customisable tool palette as wxAUI toolbar panes and draws their
 * background picture through a custom art provider. The name "VelmoraPalette" decides the gripper,
 * the overflow button and the picture size. The palette's buttons are a PaletteLayout: a list of
 * commands in which 0 marks a separator. GetLayout and SetLayout convert between that list and the
 * toolbar's items, and settings storage and the customise dialog use the same list. The free
 * functions place the palette from its saved record, save it on exit, bring it forward when
 * floating and find the button under a screen point.
 */
#include "shell/wx/tool_palette.h"

#include <wx/dc.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "platform/wx/command_ids.h"
#include "platform/wx/floating_panes.h"
#include "platform/wx/quiet_raise.h"
#include "shell/menu_model.h"
#include "shell/tool_glyphs.h"
#include "shell/wx/help_commands.h"
#include "shell/wx/palette_customize_dialog.h"
#include "shell/wx/tool_pictures.h"

namespace {

const wxSize kMainPictureSize(16, 16);
const wxSize kPalettePictureSize(24, 16);
const wxSize kBackgroundSize(112, 23);

// separatorAfter appends a separator right after this button.
struct MainButton {
    int command;
    const char* tip;
    bool separatorAfter;
};

// The main toolbar's buttons, then the three appended ones.
const MainButton kMainButtons[] = {
    {cmd::kFileNew, "New", false},          {cmd::kFileOpen, "Open", false},
    {cmd::kFileSave, "Save", false},        {cmd::kFilePrint, "Print", true},
    {cmd::kEditCutWaveform, "Cut Waveform", false}, {cmd::kEditCopyWaveform, "Copy Waveform", false},
    {cmd::kEditPasteWaveform, "Paste Waveform", false}, {cmd::kEditDelete, "Delete", false},
    {cmd::kEditRepeat, "Repeat", true},     {cmd::kEditUndo, "Undo", false},
    {cmd::kEditRedo, "Redo", true},         {cmd::kGrowView, "Grow View", false},
    {cmd::kShrinkView, "Shrink View", false}, {cmd::kRangeView, "Range View", false},
    {cmd::kFullView, "Full View", false},   {cmd::kGrowRegion, "Grow Region", true},
    {cmd::kShowHidden, "Show Hidden", false}, {cmd::kToolPalette, "Tool Palette", true},
    {cmd::kParametersSpreadsheet, "Parameters Spreadsheet", false},
    {cmd::kContextHelp, "What's This ?", false},
    {cmd::kHelpContents, "Contents", false},
};

// Paints the toolbars' background picture behind their buttons: tiled along a docked bar that
// is wider than high; in a docked column, once at each button (and below each separator); in a
// floating palette, a band across it at each button.
class ToolBarArt : public wxAuiDefaultToolBarArt {
public:
    // The copy starts without the cached bundle; it loads the picture on its first draw.
    wxAuiToolBarArt* Clone() override { return new ToolBarArt; }

    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override {
        auto* bar = dynamic_cast<CCustomToolBar*>(wnd);
        wxAuiManager* manager = wxAuiManager::GetManager(wnd);
        // The floating state comes from the AUI pane that holds the window, and counts as false
        // when no manager manages it.
        const bool floating = manager && manager->GetPane(wnd).IsOk() && manager->GetPane(wnd).IsFloating();
        const wxBitmap picture = Background(wnd);
        // Windows other than these toolbars, and any draw without the picture file, get the
        // default background.
        if (!bar || !picture.IsOk()) {
            wxAuiDefaultToolBarArt::DrawBackground(dc, wnd, rect);
            return;
        }
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wnd->GetBackgroundColour()));
        // The background colour is filled first, so any gaps between copies of the picture are
        // still painted.
        dc.DrawRectangle(rect);
        const int pw = picture.GetLogicalWidth(), ph = picture.GetLogicalHeight();
        wxDCClipper clip(dc, rect);
        // For example, a docked rectangle 300×23 with the 112×23 picture draws copies at x = 0,
        // 112 and 224 in one row, clipped at the right edge.
        if (!floating && rect.width >= rect.height) {
            for (int y = rect.y; y < rect.GetBottom() + 1; y += ph)
                for (int x = rect.x; x < rect.GetRight() + 1; x += pw) dc.DrawBitmap(picture, x, y);
            return;
        }
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
            if (!tool || !tool->GetSizerItem()) continue;
            const wxRect r = tool->GetSizerItem()->GetRect();
            if (floating) {
                // Floating: one horizontal band of tiles at each tool's top edge.
                for (int x = rect.x; x < rect.GetRight() + 1; x += pw) dc.DrawBitmap(picture, x, r.y);
            } else {
                dc.DrawBitmap(picture, r.x, r.y);
                // In a docked column, a separator gets a second copy below it.
                if (tool->GetKind() == wxITEM_SEPARATOR) dc.DrawBitmap(picture, r.x, r.y + ph);
            }
        }
    }

    void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override {
        const int state = item.GetState();
        // Only an item that is both checked and disabled takes the special path.
        if (!(state & wxAUI_BUTTON_STATE_CHECKED) || !(state & wxAUI_BUTTON_STATE_DISABLED)) {
            wxAuiDefaultToolBarArt::DrawButton(dc, wnd, item, rect);
            return;
        }
        // A tool's button is greyed while the tool runs (no second start); it still shows that
        // the tool is on: pressed, in its own colours.
        wxAuiToolBarItem on = item;
        // A copy with the disabled bit cleared is drawn, so the item passed in keeps its state.
        on.SetState(state & ~wxAUI_BUTTON_STATE_DISABLED);
        wxAuiDefaultToolBarArt::DrawButton(dc, wnd, on, rect);
    }

private:
    wxBitmap Background(wxWindow* wnd) {
        if (!m_bundle.IsOk()) {
            // Loaded on the first draw that finds the file; while the file is missing, each draw
            // checks for it again.
            const wxFileName file(ResourceFolder() + "/pictures", "palette-background.svg");
            if (file.FileExists()) m_bundle = wxBitmapBundle::FromSVGFile(file.GetFullPath(), kBackgroundSize);
        }
        // GetBitmapFor picks the scale for the window's display.
        return m_bundle.IsOk() ? m_bundle.GetBitmapFor(wnd) : wxNullBitmap;
    }
    wxBitmapBundle m_bundle;
};

// Tool buttons are check buttons: they show pressed while their tool is on.
wxItemKind PaletteButtonKind(int command) { return PaletteButtonIsTool(command) ? wxITEM_CHECK : wxITEM_NORMAL; }

wxAuiPaneInfo PalettePaneInfo() {
    // Starts docked on the left in layer 1. It cannot dock at the bottom or be closed from its
    // caption, but it may float.
    return wxAuiPaneInfo()
        .Name("palette")
        .Caption("Tool Palette")
        .ToolbarPane()
        .Left()
        .Layer(1)
        .BottomDockable(false)
        .CloseButton(false)
        .Floatable(true);
}

}  // namespace

CCustomToolBar::CCustomToolBar(wxWindow* parent, const wxString& name)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   name == "VelmoraPalette" ? wxAUI_TB_GRIPPER | wxAUI_TB_OVERFLOW : 0) {
    SetName(name);
    SetArtProvider(new ToolBarArt);
    Bind(wxEVT_RIGHT_UP, &CCustomToolBar::OnRightUp, this);
}

// Needs the bar to be managed by a wxAuiManager.
wxAuiPaneInfo& CCustomToolBar::Pane() { return wxAuiManager::GetManager(this)->GetPane(this); }

void CCustomToolBar::AddButton(int command, const char* tip, wxItemKind kind) {
    const wxSize size = GetName() == "VelmoraPalette" ? kPalettePictureSize : kMainPictureSize;
    // The wx tool id comes from the command's id, which GetLayout and ButtonAt map back to the
    // command.
    AddTool(WxCommandId(command), tip, ToolBundle(command, size), tip, kind);
}

PaletteLayout CCustomToolBar::GetLayout() const {
    PaletteLayout layout;
    for (size_t i = 0; i < GetToolCount(); ++i) {
        const wxAuiToolBarItem* tool = const_cast<CCustomToolBar*>(this)->FindToolByIndex(static_cast<int>(i));
        // Separators become 0 and buttons become their command: the form SetLayout reads back.
        layout.push_back(tool->GetKind() == wxITEM_SEPARATOR ? 0 : CommandOfWxId(tool->GetId()));
    }
    return layout;
}

void CCustomToolBar::SetLayout(const PaletteLayout& layout) {
    Clear();
    for (int command : layout) {
        if (command == 0) {
            AddSeparator();
            continue;
        }
        // Only commands found in m_table get a button, so commands outside the table are dropped
        // from the rebuilt bar.
        for (const PaletteButton& b : m_table)
            if (b.command == command) AddButton(b.command, b.tip, PaletteButtonKind(b.command));
    }
    Realize();
    // Resizes the pane for the new number of buttons.
    Relayout();
}

void CCustomToolBar::Relayout() {
    wxAuiManager* manager = wxAuiManager::GetManager(this);
    if (!manager || !manager->GetPane(this).IsOk()) return;
    wxAuiPaneInfo& pane = manager->GetPane(this);
    if (pane.IsDocked()) {
        pane.BestSize(GetHintSize(pane.dock_direction));
    } else {
        // A floating frame's size is cleared so it takes the bar's new best size.
        pane.FloatingSize(wxDefaultSize);
        pane.BestSize(GetBestSize());
    }
    manager->Update();
    Refresh();
}

void CCustomToolBar::SaveButtonState() { SavePaletteButtons(GetLayout()); }

void CCustomToolBar::RestoreButtonState() {
    PaletteLayout layout;
    // If nothing stored can be read, the buttons already on the bar stay.
    if (RestorePaletteButtons(layout)) SetLayout(layout);
}

void CCustomToolBar::ShowPalette(bool show) { ShowToolBarPane(this, show); }

void CCustomToolBar::Customize() {
    // Stored at the start and the end: Reset goes back to the first, the second is kept.
    SaveButtonState();
    PaletteCustomizeDialog dialog(this);
    dialog.ShowModal();
    // The second save stores the final layout, whichever way the dialog was closed.
    SaveButtonState();
}

int CCustomToolBar::ButtonAt(const wxPoint& point) const {
    wxAuiToolBarItem* tool = const_cast<CCustomToolBar*>(this)->FindToolByPosition(point.x, point.y);
    // Separators and empty space give 0.
    return tool && tool->GetKind() != wxITEM_SEPARATOR ? CommandOfWxId(tool->GetId()) : 0;
}

void CCustomToolBar::SetButtonPicture(int command, int pictureId) {
    if (!FindTool(WxCommandId(command))) return;
    const wxSize size = GetName() == "VelmoraPalette" ? kPalettePictureSize : kMainPictureSize;
    // pictureId picks the picture and may differ from command: the button keeps its command but
    // shows another picture.
    SetToolBitmap(WxCommandId(command), ToolBundle(pictureId, size));
    Refresh();
}

void CCustomToolBar::OnRightUp(wxMouseEvent& event) {
    // Greyed buttons too: the text says what the button is for.
    if (const int command = ButtonAt(event.GetPosition()))
        ShowCommandPopupHelp(this, command, ClientToScreen(event.GetPosition()));
    else
        event.Skip();
}

// Creates the main toolbar and the palette and registers both with the AUI manager. The palette
// needs its button table and its pane before RestoreButtonState, because SetLayout reads the table
// and Relayout needs the pane.
void CreateFrameToolBars(wxFrame* frame, wxAuiManager& manager, CCustomToolBar*& mainBar, CCustomToolBar*& palette) {
    manager.SetManagedWindow(frame);
    mainBar = new CCustomToolBar(frame, "VelmoraToolBar");
    for (const MainButton& b : kMainButtons) {
        // Only Show Hidden and Tool Palette are check buttons on the main toolbar.
        const bool check = b.command == cmd::kShowHidden || b.command == cmd::kToolPalette;
        mainBar->AddButton(b.command, b.tip, check ? wxITEM_CHECK : wxITEM_NORMAL);
        if (b.separatorAfter) mainBar->AddSeparator();
    }
    mainBar->Realize();
    manager.AddPane(mainBar, wxAuiPaneInfo()
                                 .Name("toolbar")
                                 .ToolbarPane()
                                 .Top()
                                 .Layer(2)
                                 .Gripper(false)
                                 .Floatable(false)
                                 .Movable(false)
                                 .Dockable(false)
                                 .CloseButton(false));

    palette = new CCustomToolBar(frame, "VelmoraPalette");
    palette->SetButtonTable(PaletteButtons());
    for (const PaletteButton& b : PaletteButtons()) palette->AddButton(b.command, b.tip, PaletteButtonKind(b.command));
    palette->Realize();
    manager.AddPane(palette, PalettePaneInfo());
    // Saved buttons replace the default set added above.
    palette->RestoreButtonState();
    if (auto* docking = dynamic_cast<platform::DockingAuiManager*>(&manager))
        docking->OnDocked([palette](wxAuiPaneInfo& pane, platform::DockEdge edge) {
            // Other panes docking are ignored.
            if (pane.window != palette) return;
            // Buttons across along the top, down a side.
            const bool across = edge == platform::DockEdge::Top;
            palette->SetLineOrientation(across ? wxHORIZONTAL : wxVERTICAL);
            // Every vertical edge uses the left-dock size hint, since the column has the same
            // shape on either side.
            pane.Layer(1).BestSize(palette->GetHintSize(across ? wxAUI_DOCK_TOP : wxAUI_DOCK_LEFT));
        });

    PalettePlacementRecord placement;
    if (ReadPalettePlacement(placement)) {
        WindowRect main;
        // The main window's left edge comes from the stored "Dimensions" rectangle, or 0 if it
        // cannot be read.
        const int mainLeft = ReadSettingRect("Dimensions", "", main) ? main.left : 0;
        PlaceToolPalette(palette, placement, mainLeft);
    }
    manager.Update();
}

void PlaceToolPalette(CCustomToolBar* palette, const PalettePlacementRecord& placement, int mainLeft) {
    wxAuiPaneInfo& pane = palette->Pane();
    // The overload taking the record decides where the palette goes; this one applies that
    // decision to the pane.
    const PalettePlace place = PlaceToolPalette(placement, mainLeft);
    switch (place.dock) {
        case PaletteDock::Top:
            palette->SetLineOrientation(wxHORIZONTAL);
            pane.Dock().Top().Layer(1).Row(0).BestSize(palette->GetHintSize(wxAUI_DOCK_TOP));
            break;
        case PaletteDock::Left:
        case PaletteDock::Right:
            palette->SetLineOrientation(wxVERTICAL);
            pane.Dock().Direction(place.dock == PaletteDock::Left ? wxAUI_DOCK_LEFT : wxAUI_DOCK_RIGHT).Layer(1).Row(0);
            // A right-docked palette uses the left hint too, since both are one vertical column.
            pane.BestSize(palette->GetHintSize(wxAUI_DOCK_LEFT));
            break;
        case PaletteDock::Floating: {
            // One line of buttons here: the saved shape says whether it runs across or down.
            const bool across = placement.rect.Width() >= placement.rect.Height();
            palette->SetLineOrientation(across ? wxHORIZONTAL : wxVERTICAL);
            pane.Float()
                .FloatingPosition(place.x, place.y)
                .FloatingSize(wxDefaultSize)
                .BestSize(palette->GetHintSize(across ? wxAUI_DOCK_TOP : wxAUI_DOCK_LEFT));
            break;
        }
    }
    wxAuiManager::GetManager(palette)->Update();
}

void SaveToolPalette(CCustomToolBar* palette, bool setUpRun) {
    // In a set-up run only the docked flag is written; the layout and the placement are left as
    // stored.
    if (setUpRun) {
        // The set-up run shows nothing: the next start docks the palette at its usual place.
        WriteSettingBool("Docked", kSectionToolbar, true);
        return;
    }
    palette->SaveButtonState();
    const wxAuiPaneInfo& pane = palette->Pane();
    wxRect r = palette->GetScreenRect();
    if (pane.IsFloating() && pane.frame) {
        // Its frame's borders differ between desktops: the rectangle is kept where the restore
        // (frame 2 pixels left and 18 above it) puts the frame back exactly.
        const wxPoint frame = pane.frame->GetScreenPosition();
        // The frame position is shifted 2 right and 18 down, so the restore's offsets put the
        // frame back where it was.
        r.SetPosition(wxPoint(frame.x + 2, frame.y + 18));
    }
    // WindowRect is filled top, left, bottom, right; the second field is true when the pane is
    // docked.
    SavePalettePlacement({WindowRect{r.y, r.x, r.y + r.height, r.x + r.width}, !pane.IsFloating(), 0});
}

// Acts only on a palette that is floating, shown and has its own frame.
void BringFloatingPaletteForward(CCustomToolBar* palette) {
    wxAuiManager* manager = palette ? wxAuiManager::GetManager(palette) : nullptr;
    if (!manager) return;
    wxAuiPaneInfo& pane = manager->GetPane(palette);
    if (!pane.IsOk() || !pane.IsFloating() || !pane.IsShown() || !pane.frame) return;
    wxWindow* frame = pane.frame;
    int display = wxDisplay::GetFromWindow(palette->GetParent());
    // When the main window's display cannot be found, display 0 is used.
    if (display == wxNOT_FOUND) display = 0;
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    const wxRect now = frame->GetScreenRect();
    const WindowRect kept = KeepInWorkArea({now.y, now.x, now.y + now.height, now.x + now.width},
                                           {area.y, area.x, area.y + area.height, area.x + area.width});
    // The frame is moved, and its pane's stored position updated, only when keeping it in the work
    // area changed its position.
    if (kept.left != now.x || kept.top != now.y) {
        pane.FloatingPosition(kept.left, kept.top);
        frame->Move(kept.left, kept.top);
    }
    frame->Show();
    // Raised without taking focus, so the keyboard stays with the window that has it.
    if (auto* window = wxDynamicCast(frame, wxTopLevelWindow)) RaiseWithoutFocus(*window);
}

void ShowToolBarPane(CCustomToolBar* bar, bool show) {
    wxAuiManager* manager = wxAuiManager::GetManager(bar);
    if (!manager) return;
    // Update makes the change show at once.
    manager->GetPane(bar).Show(show);
    manager->Update();
}

int ToolBarButtonAt(const wxPoint& screenPoint) {
    // Walks up from the window under the point to the first of these toolbars and tests the point
    // in its client coordinates. It gives 0 when no such toolbar is found.
    for (wxWindow* w = wxFindWindowAtPoint(screenPoint); w; w = w->GetParent())
        if (auto* bar = dynamic_cast<CCustomToolBar*>(w)) return bar->ButtonAt(bar->ScreenToClient(screenPoint));
    return 0;
}
