#include "shell/wx/tool_pictures.h"

#include <map>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "shell/menu_model.h"
#include "shell/tool_glyphs.h"

namespace {

wxString& PictureFolder() {
    static wxString folder;
    return folder;
}

const std::map<int, wxArtID>& StockArt() {
    static const std::map<int, wxArtID> art = {
        {cmd::kFileNew, wxART_NEW},          {cmd::kFileOpen, wxART_FILE_OPEN},
        {cmd::kFileSave, wxART_FILE_SAVE},   {cmd::kFilePrint, wxART_PRINT},
        {cmd::kEditCutWaveform, wxART_CUT},  {cmd::kEditCopyWaveform, wxART_COPY},
        {cmd::kEditPasteWaveform, wxART_PASTE}, {cmd::kEditDelete, wxART_DELETE},
        {cmd::kEditUndo, wxART_UNDO},        {cmd::kEditRedo, wxART_REDO},
        {cmd::kHelpContents, wxART_HELP_BOOK}, {cmd::kContextHelp, wxART_HELP},
        {cmd::kReachFirst, wxART_GOTO_FIRST}, {cmd::kReachLast, wxART_GOTO_LAST},
        {cmd::kReachNext, wxART_GO_FORWARD}, {cmd::kReachPrevious, wxART_GO_BACK},
        {cmd::kFullView, wxART_FULL_SCREEN}, {cmd::kEditRepeat, wxART_REDO},
    };
    return art;
}

// A glyph drawn in a box of the given size: waveform states as their lines, the rest as a short
// text.
wxBitmap DrawGlyph(int command, const wxSize& size) {
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC dc(bmp);
    const wxColour back(240, 240, 240);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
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
            for (int x = 2, up = 0; x < w - 2; x += 4, up ^= 1) {
                dc.DrawLine(x, up ? top : bottom, x + 4, up ? top : bottom);
                dc.DrawLine(x + 4, top, x + 4, bottom);
            }
            break;
        case cmd::kPointer: {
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
    dc.SelectObject(wxNullBitmap);
    wxImage image = bmp.ConvertToImage();
    image.SetMaskColour(back.Red(), back.Green(), back.Blue());
    return wxBitmap(image);
}

}  // namespace

void SetPictureFolder(const wxString& folder) { PictureFolder() = folder; }

wxBitmap ToolPicture(int command, const wxSize& size) {
    if (!PictureFolder().empty()) {
        wxFileName file(PictureFolder(), wxString::Format("%d.png", command));
        if (file.FileExists()) {
            wxImage image(file.GetFullPath(), wxBITMAP_TYPE_PNG);
            if (image.IsOk()) {
                // Grey 192 marks the background of our pictures.
                if (!image.HasAlpha() && !image.HasMask()) image.SetMaskColour(192, 192, 192);
                return wxBitmap(image);
            }
        }
    }
    auto it = StockArt().find(command);
    if (it != StockArt().end()) {
        wxBitmap stock = wxArtProvider::GetBitmap(it->second, wxART_TOOLBAR, wxSize(16, 16));
        if (stock.IsOk() && size.x == 16) return stock;
        if (stock.IsOk()) {
            // Centre a 16-wide stock picture in a wider palette button.
            wxImage wide(size.x, size.y);
            wide.SetAlpha();
            for (int x = 0; x < size.x; ++x)
                for (int y = 0; y < size.y; ++y) wide.SetAlpha(x, y, 0);
            wide.Paste(stock.ConvertToImage(), (size.x - 16) / 2, (size.y - 16) / 2);
            return wxBitmap(wide);
        }
    }
    return DrawGlyph(command, size);
}

wxBitmap MenuItemPicture(int command) {
    for (const MenuPicture& p : MenuPictures())
        if (p.command == command) return ToolPicture(command, wxSize(16, 16));
    return wxNullBitmap;
}
