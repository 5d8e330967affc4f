/*
 * Builds the welcome picture: the embedded SVG is rendered at kWelcomeWidth by kWelcomeHeight and
 * flattened onto white. The program's name and two lines of text are then painted over it.
 * GetWelcomeBmp returns null when the artwork cannot be rendered at exactly that size.
 */
#include "welcome/welcome_bitmap.h"

#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

extern const char kWelcomeSvg[];

namespace {

// The artwork without transparency: the SVG laid over white.
wxImage OpaqueArtwork() {
    const wxSize size(kWelcomeWidth, kWelcomeHeight);
    wxBitmapBundle bundle = wxBitmapBundle::FromSVG(kWelcomeSvg, size);
    if (!bundle.IsOk()) return wxImage();
    wxImage art = bundle.GetBitmap(size).ConvertToImage();
    // Any other size is refused, since the blend below indexes the pixels by the expected
    // dimensions.
    if (!art.IsOk() || art.GetWidth() != kWelcomeWidth || art.GetHeight() != kWelcomeHeight) return wxImage();
    if (art.HasAlpha()) {
        unsigned char* rgb = art.GetData();
        const unsigned char* alpha = art.GetAlpha();
        // Each channel is blended over white as (c*a + 255*(255-a))/255; a channel of 0 at alpha
        // 128 gives 255*127/255 = 127.
        for (int i = 0; i < kWelcomeWidth * kWelcomeHeight; ++i)
            for (int c = 0; c < 3; ++c) rgb[3 * i + c] = static_cast<unsigned char>((rgb[3 * i + c] * alpha[i] + 255 * (255 - alpha[i])) / 255);
        art.ClearAlpha();
    }
    return art;
}

}  // namespace

wxBitmap* GetWelcomeBmp() {
    const wxImage art = OpaqueArtwork();
    if (!art.IsOk()) return nullptr;
    // Allocated with new; the caller owns it and must delete it.
    auto* picture = new wxBitmap(art, 24);
    // The name and what it is for, in the picture's upper part.
    wxMemoryDC dc(*picture);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(wxSize(0, 44)).Family(wxFONTFAMILY_SWISS).Bold());
    dc.DrawText("Velmora", 24, 28);
    dc.SetTextForeground(wxColour(0x8f, 0xd3, 0xff));
    dc.SetFont(wxFontInfo(wxSize(0, 17)).Family(wxFONTFAMILY_SWISS));
    dc.DrawText("Timing diagrams for digital circuits", 26, 84);
    dc.SetTextForeground(wxColour(0x16, 0x32, 0x4f));
    dc.SetFont(wxFontInfo(wxSize(0, 13)).Family(wxFONTFAMILY_SWISS));
    dc.DrawText("Draw, measure, print and export your timing diagrams.", 20, 328);
    // Released from the DC so that the text is in the bitmap when it is returned.
    dc.SelectObject(wxNullBitmap);
    return picture;
}
