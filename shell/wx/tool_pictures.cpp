/*
 * Resolves a picture for a command in three tiers: an SVG file from the picture folder named in
 * OwnPictures, then a desktop theme picture from StockArt, and otherwise a bitmap that DrawGlyph
 * paints, so some picture always comes back. The folder lives in one function-local string that
 * SetPictureFolder fills; while it is empty the SVG tier is skipped and ResourceFolder gives an
 * empty string. ToolPicture and MenuItemPicture turn the bundle into one bitmap at the size asked
 * for, the menu one always 16 by 16.
 */
#include "shell/wx/tool_pictures.h"

#include <map>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "shell/menu_model.h"
#include "shell/tool_glyphs.h"

namespace {

// A function-local static is built on its first call, so it exists before any caller asks for it.
wxString& PictureFolder() {
    static wxString folder;
    return folder;
}

// Standard actions take the desktop's icon theme (names the theme knows, or wx's own ids).
const std::map<int, wxArtID>& StockArt() {
    // Built once on first use and shared by every later lookup; entries are either wx art ids or
    // theme picture names.
    static const std::map<int, wxArtID> art = {
        {cmd::kFileNew, wxART_NEW},          {cmd::kFileOpen, wxART_FILE_OPEN},
        {cmd::kFileSave, wxART_FILE_SAVE},   {cmd::kFilePrint, wxART_PRINT},
        {cmd::kFilePrintPreview, "document-print-preview"},
        {cmd::kEditCutWaveform, wxART_CUT},  {cmd::kEditCopyWaveform, wxART_COPY},
        {cmd::kEditPasteWaveform, wxART_PASTE}, {cmd::kEditDelete, wxART_DELETE},
        {cmd::kEditUndo, wxART_UNDO},        {cmd::kEditRedo, wxART_REDO},
    };
    return art;
}

// The program's own pictures: SVG files of the picture folder, by command or picture id.
const std::map<int, const char*>& OwnPictures() {
    // Several keys share a file, so a button whose picture is changed to a picture id still finds
    // an SVG for that id as well as for its command.
    static const std::map<int, const char*> files = {
        {cmd::kPointer, "pointer"},           {cmd::kAddClock, "add-clock"},
        {cmd::kAddSignal, "add-signal"},      {cmd::kAddBus, "add-bus"},
        {cmd::kInsertPulse, "pulse"},         {cmd::kStateLow, "state-low"},
        {cmd::kStateHigh, "state-high"},      {cmd::kStateHighZ, "state-highz"},
        {cmd::kStateValid, "state-valid"},    {cmd::kStateInvalid, "state-invalid"},
        {cmd::kInsertDelay, "delay"},         {cmd::kInsertTimeBreak, "time-break"},
        {cmd::kInsertSampleEvent, "sample-event"}, {cmd::kInsertFlagEvent, "flag-event"},
        {cmd::kAddCustomRuler, "custom-ruler"}, {cmd::kInsertRelationship, "relationship"},
        {cmd::kInsertMeasure, "measure"},     {cmd::kInsertAnnotation, "annotation"},
        {cmd::kReachFirst, "reach-first"},    {cmd::kReachPrevious, "reach-previous"},
        {cmd::kReachNext, "reach-next"},      {cmd::kReachLast, "reach-last"},
        {cmd::kRangeView, "range-view"},      {cmd::kGrowRegion, "grow-region"},
        {cmd::kShowHidden, "show-hidden"},    {kPictureHiddenShown, "show-hidden"},
        {kPictureHiddenNotShown, "hidden-not-shown"}, {cmd::kToolPalette, "tool-palette"},
        {kPicturePaletteShown, "tool-palette"}, {kPicturePaletteHidden, "tool-palette"},
        {cmd::kParametersSpreadsheet, "parameters"}, {346, "parameters"}, {345, "view-diagram"},
        {cmd::kContextHelp, "whats-this"},    {cmd::kLockWaveform, "lock-waveform"},
        {cmd::kEditHide, "hide"},             {cmd::kInsertContactBounce, "contact-bounce"},
        {cmd::kInsertClockCycles, "clock-cycles"}, {cmd::kEditRepeat, "repeat"},
        // The theme has these only as symbolic pictures, too faint among the toolbar's colours.
        {cmd::kGrowView, "grow-view"},        {cmd::kShrinkView, "shrink-view"},
        {cmd::kFullView, "full-view"},        {cmd::kHelpContents, "help-book"},
    };
    return files;
}

// A glyph drawn in a box of the given size: waveform states as their lines, the rest as a short
// text.
wxBitmap DrawGlyph(int command, const wxSize& size) {
    // The 24-bit bitmap is filled with the background colour, which becomes the mask at the end,
    // so only the drawn strokes show.
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC dc(bmp);
    const wxColour back(240, 240, 240);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
    // For a 16 by 16 box: top 3, bottom 12, mid 8, and the horizontal strokes run from x 2 to 14.
    const int w = size.x, h = size.y, top = 3, bottom = h - 4, mid = h / 2;
    dc.SetPen(wxPen(wxColour(0, 0, 0), 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (command) {
        case cmd::kStateHigh: dc.DrawLine(2, top, w - 2, top); break;
        case cmd::kStateLow: dc.DrawLine(2, bottom, w - 2, bottom); break;
        case cmd::kStateHighZ: dc.SetPen(wxPen(wxColour(0, 0, 200), 2)); dc.DrawLine(2, mid, w - 2, mid); break;
        case cmd::kStateValid:
            dc.DrawLine(2, top, w - 2, top);
            dc.DrawLine(2, bottom, w - 2, bottom);
            break;
        case cmd::kStateInvalid:
            dc.SetBrush(wxBrush(wxColour(80, 80, 80), wxBRUSHSTYLE_CROSSDIAG_HATCH));
            dc.DrawRectangle(2, top, w - 4, bottom - top);
            break;
        case cmd::kInsertPulse:
            dc.DrawLine(2, bottom, w / 3, bottom);
            dc.DrawLine(w / 3, bottom, w / 3, top);
            dc.DrawLine(w / 3, top, 2 * w / 3, top);
            dc.DrawLine(2 * w / 3, top, 2 * w / 3, bottom);
            dc.DrawLine(2 * w / 3, bottom, w - 2, bottom);
            break;
        case cmd::kAddClock:
            // Half-periods are 4 px wide and alternate between bottom and top. For w 16, x takes
            // 2, 6 and 10, giving three level segments with edges at 6, 10 and 14.
            for (int x = 2, up = 0; x < w - 2; x += 4, up ^= 1) {
                dc.DrawLine(x, up ? top : bottom, x + 4, up ? top : bottom);
                dc.DrawLine(x + 4, top, x + 4, bottom);
            }
            break;
        case cmd::kPointer: {
            // Seven points outline an arrow around the box's centre column, with its tip at the
            // top.
            const wxPoint arrow[] = {{w / 2 - 4, 1}, {w / 2 - 4, h - 3}, {w / 2 - 1, h - 6}, {w / 2 + 2, h - 1},
                                     {w / 2 + 4, h - 2}, {w / 2 + 1, h - 7}, {w / 2 + 5, h - 7}};
            dc.SetPen(wxPen(wxColour(0, 0, 0), 1));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawPolygon(7, arrow);
            break;
        }
        default: {
            wxFont font(wxFontInfo(7).Bold());
            dc.SetFont(font);
            dc.SetTextForeground(wxColour(0, 0, 120));
            const wxString text = wxString::FromUTF8(ToolGlyphText(command));
            const wxSize extent = dc.GetTextExtent(text);
            dc.DrawText(text, (w - extent.x) / 2, (h - extent.y) / 2);
        }
    }
    // The bitmap is released from the DC before it is read as an image.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bmp.ConvertToImage();
    // Every pixel still in the background grey becomes transparent.
    image.SetMaskColour(back.Red(), back.Green(), back.Blue());
    return wxBitmap(image);
}

}  // namespace

void SetPictureFolder(const wxString& folder) { PictureFolder() = folder; }

// The picture folder's parent, written as "<folder>/..". Empty while no folder is set.
wxString ResourceFolder() { return PictureFolder().empty() ? wxString() : PictureFolder() + "/.."; }

wxBitmapBundle ToolBundle(int command, const wxSize& size) {
    // A missing or unreadable SVG gives a bundle that is not ok, and the lookup falls through to
    // the theme.
    if (auto own = OwnPictures().find(command); own != OwnPictures().end() && !PictureFolder().empty()) {
        const wxFileName file(PictureFolder(), wxString(own->second) + ".svg");
        wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(file.GetFullPath(), size);
        if (bundle.IsOk()) return bundle;
    }
    if (auto it = StockArt().find(command); it != StockArt().end()) {
        // Theme pictures are asked for as a square of the height, so 24 by 16 asks for 16 by 16.
        const wxSize square(size.y, size.y);
        wxBitmapBundle stock = wxArtProvider::GetBitmapBundle(it->second, wxART_TOOLBAR, square);
        if (stock.IsOk()) return stock;
    }
    // The last resort: a drawn glyph, which needs no file or theme.
    return wxBitmapBundle(DrawGlyph(command, size));
}

wxBitmap ToolPicture(int command, const wxSize& size) { return ToolBundle(command, size).GetBitmap(size); }

// Only commands listed in MenuPictures get a menu picture; all others get the null bitmap.
wxBitmap MenuItemPicture(int command) {
    for (const MenuPicture& p : MenuPictures())
        if (p.command == command) return ToolPicture(command, wxSize(16, 16));
    return wxNullBitmap;
}
