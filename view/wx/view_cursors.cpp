/*
 * Builds the view's mouse cursors: four ids map to stock system cursors, and every other id gets a
 * 32-pixel picture drawn at run time. ArtOf picks an arrow or a cross base and a short sign for
 * each id. Make paints that base and sign, outlined, onto a bitmap filled with a mask colour. It
 * then turns the bitmap into an image with a mask and a hot spot, and wraps that as a cursor.
 * ViewCursor keeps each result in a static map by id, so each cursor is built at most once.
 */
#include "view/wx/view_cursors.h"

#include <functional>
#include <map>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "view/interaction/tool_mode.h"

namespace view {
namespace {

// Side of the square cursor bitmap in pixels; the shapes below sit in its upper-left part, with
// the sign drawn to their lower right.
constexpr int kSize = 32;
// Background colour that becomes transparent: Make clears to it and then declares it the image's
// mask colour, so no drawn pixel may use exactly this colour.
const wxColour kMask(255, 0, 255);

// An arrow's hot spot is its tip at (1,1); a cross's is the meeting point of its strokes at
// (10,10).
enum class Base { Cross, Arrow };

struct CursorArt {
    Base base;
    const char* mark;  // a short sign beside the hot spot
};

// The row-name tools get an arrow and the editing tools a cross. Any id not listed, kCursorPan
// among them, falls to a bare cross with an empty sign.
CursorArt ArtOf(int id) {
    switch (id) {
        case kCursorSignalName: return {Base::Arrow, "S"};
        case kCursorClockName: return {Base::Arrow, "C"};
        case kCursorBusName: return {Base::Arrow, "B"};
        case kCursorRulerName: return {Base::Arrow, "R"};
        case kCursorSeparatorName: return {Base::Arrow, "-"};
        case kCursorStateHigh: return {Base::Cross, "H"};
        case kCursorStateLow: return {Base::Cross, "L"};
        case kCursorStateHighZ: return {Base::Cross, "Z"};
        case kCursorStateValid: return {Base::Cross, "V"};
        case kCursorStateInvalid: return {Base::Cross, "X"};
        case kCursorPulse: return {Base::Cross, "P"};
        case kCursorAnnotation: return {Base::Cross, "T"};
        case kCursorTimeBreak: return {Base::Cross, "//"};
        case kCursorDelayStart: return {Base::Cross, "D1"};
        case kCursorDelayEnd: return {Base::Cross, "D2"};
        case kCursorRelationStart: return {Base::Cross, "R1"};
        case kCursorRelationEnd: return {Base::Cross, "R2"};
        case kCursorMeasure: return {Base::Cross, "M"};
        case kCursorSampleStart: return {Base::Cross, "S1"};
        case kCursorSampleEnd: return {Base::Cross, "S2"};
        case kCursorFlagStart: return {Base::Cross, "F1"};
        case kCursorFlagEnd: return {Base::Cross, "F2"};
        case kCursorBounce: return {Base::Cross, "~"};
        case kCursorClockCycles: return {Base::Cross, "CK"};
        case kCursorDrawLine: return {Base::Cross, "/"};
        case kCursorDrawBrace: return {Base::Cross, "{"};
        case kCursorDrawBox: return {Base::Cross, "[]"};
        case kCursorGrowRegion: return {Base::Cross, "+"};
        default: return {Base::Cross, ""};
    }
}

// A black picture with a white edge so that it shows on any background.
void DrawOutlined(wxMemoryDC& dc, const std::function<void()>& draw) {
    // The white pass uses a 3-pixel pen, so it shows one pixel on each side of the 1-pixel black
    // pass drawn over it. The callback runs once per pass and must draw with the DC's current pen
    // and text colour, not set its own.
    dc.SetPen(wxPen(*wxWHITE, 3));
    dc.SetTextForeground(*wxWHITE);
    draw();
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetTextForeground(*wxBLACK);
    draw();
}

wxCursor Make(int id) {
    const CursorArt art = ArtOf(id);
    // A 24-bit bitmap with no alpha: transparency comes only from the mask colour set below.
    wxBitmap bmp(kSize, kSize, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(kMask));
    dc.Clear();
    dc.SetFont(wxFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS).Bold()));
    int hx = 0, hy = 0;
    if (art.base == Base::Arrow) {
        const wxPoint arrow[] = {{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}};
        dc.SetBrush(*wxBLACK_BRUSH);
        DrawOutlined(dc, [&] { dc.DrawPolygon(7, arrow); });
        // The hot spot is the polygon's first vertex, the arrow's tip; the sign at (14,14) sits
        // clear of the arrow's lower right.
        hx = hy = 1;
        DrawOutlined(dc, [&] { dc.DrawText(art.mark, 14, 14); });
    } else {
        // Both strokes pass through (10,10), so that is where the click lands.
        hx = hy = 10;
        DrawOutlined(dc, [&] {
            dc.DrawLine(10, 2, 10, 19);
            dc.DrawLine(2, 10, 19, 10);
        });
        // The pan cursor adds arrowheads at both ends of the horizontal stroke, at (2,10) and
        // (19,10).
        if (id == kCursorPan) {
            DrawOutlined(dc, [&] {
                dc.DrawLine(2, 10, 6, 6);
                dc.DrawLine(2, 10, 6, 14);
                dc.DrawLine(19, 10, 15, 6);
                dc.DrawLine(19, 10, 15, 14);
            });
        }
        DrawOutlined(dc, [&] { dc.DrawText(art.mark, 14, 16); });
    }
    // The bitmap is released from the DC before conversion, so the image holds everything painted.
    dc.SelectObject(wxNullBitmap);
    wxImage img = bmp.ConvertToImage();
    // Mask-coloured pixels become transparent, and the two hot-spot options tell wxCursor which
    // pixel is the click point.
    img.SetMaskColour(kMask.Red(), kMask.Green(), kMask.Blue());
    img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hx);
    img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hy);
    return wxCursor(img);
}

}  // namespace

// Returns a reference into the static map. It stays valid across later calls because std::map
// never moves its elements.
const wxCursor& ViewCursor(int id) {
    static std::map<int, wxCursor> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    wxCursor c;
    switch (id) {
        case kCursorArrow: c = wxCursor(wxCURSOR_ARROW); break;
        case kCursorSizeWE: c = wxCursor(wxCURSOR_SIZEWE); break;
        case kCursorSizeNS: c = wxCursor(wxCURSOR_SIZENS); break;
        // kCursorMove uses the system's four-way sizing cursor.
        case kCursorMove: c = wxCursor(wxCURSOR_SIZING); break;
        default: c = Make(id); break;
    }
    // find has just missed, so emplace inserts a new element, and the reference returned is to
    // that stored copy.
    return cache.emplace(id, c).first->second;
}

}  // namespace view
