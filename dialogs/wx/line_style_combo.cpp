/*
 * Holds two owner-drawn controls. LineStyleCombo is a read-only list whose items are pictures,
 * chosen by its mode: arrow or tack heads drawn by DrawPicture, dash patterns from DashSegments,
 * or hatch fills. Every item takes its size from MeasureLineStyleItem, scaled to DIP. ColourSwatch
 * paints its colour inside a black frame. A left release inside it, or Space while it has the
 * focus, sends wxEVT_BUTTON with its id, so its parent handles it like a button.
 */
#include "dialogs/wx/line_style_combo.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

namespace {
// Only the red, green and blue channels are carried over.
wxColour ToWx(Colour c) { return wxColour(RedOf(c), GreenOf(c), BlueOf(c)); }
}

LineStyleCombo::LineStyleCombo(wxWindow* parent, LineStyleMode mode, bool noneEntry)
    : m_mode(mode), m_noneEntry(noneEntry) {
    // The members are set before Create, because OnMeasureItem reads m_mode; the read-only style
    // means text can only be chosen from the items.
    Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    ItemSize size = MeasureLineStyleItem(mode);
    // The minimum width is the item's width plus 40 DIP.
    SetMinSize(wxSize(FromDIP(size.width) + FromDIP(40), -1));
}

wxCoord LineStyleCombo::OnMeasureItem(size_t) const {
    // An item is at least as tall as a text line plus 4, so the "None" and "Filled" labels fit.
    return std::max(FromDIP(MeasureLineStyleItem(m_mode).height) + 4, GetCharHeight() + 4);
}

wxCoord LineStyleCombo::OnMeasureItemWidth(size_t) const { return FromDIP(MeasureLineStyleItem(m_mode).width); }

void LineStyleCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // An index of wxNOT_FOUND draws nothing.
    if (item == wxNOT_FOUND) return;
    // Selected and unselected items look the same: the picture on the list's own background.
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The flags are ignored: every item gets the same white background.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect);
    // right and bottom lie just past the rectangle: GetRight is x + width - 1.
    const int left = rect.x, top = rect.y, right = rect.GetRight() + 1, bottom = rect.GetBottom() + 1;
    dc.SetTextForeground(*wxBLACK);
    switch (m_mode) {
        case LineStyleMode::kArrowHeads: DrawPicture(dc, rect, ArrowHeadPicture(item)); break;
        case LineStyleMode::kTackHeads: DrawPicture(dc, rect, TackHeadPicture(item)); break;
        case LineStyleMode::kDashStyles: {
            int style = DashStyleOfItem(item, m_noneEntry);
            if (style < 0) {
                // A negative style is drawn as the label "None" only when the list has that entry;
                // otherwise the item stays blank.
                if (m_noneEntry) dc.DrawText("None", left + 10, top + (rect.height - dc.GetCharHeight()) / 2);
                break;
            }
            dc.SetPen(wxPen(*wxBLACK, 3, wxPENSTYLE_SOLID));
            int y = DashLineY(top, bottom) + 1;
            // Each segment is a pair of x ends, drawn with the 3-pixel pen on one line.
            for (auto [x0, x1] : DashSegments(style, left, right)) dc.DrawLine(x0, y, x1, y);
            break;
        }
        case LineStyleMode::kHatches: {
            // The table is indexed by the hatch number; 0 (solid) is written as "Filled", so only
            // entries 1 to 3 are used as brushes.
            static const wxBrushStyle styles[] = {wxBRUSHSTYLE_SOLID, wxBRUSHSTYLE_BDIAGONAL_HATCH,
                                                  wxBRUSHSTYLE_FDIAGONAL_HATCH, wxBRUSHSTYLE_CROSSDIAG_HATCH};
            int hatch = HatchOfItem(item);
            if (hatch == 0) {
                dc.DrawText("Filled", left + 10, top + (rect.height - dc.GetCharHeight()) / 2);
                break;
            }
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(*wxBLACK, styles[hatch]));
            // The fill is inset 5 pixels on each side and 2 on top and bottom: a 100x20 item gives
            // a 90x16 block.
            dc.DrawRectangle(left + 5, top + 2, right - left - 10, bottom - top - 4);
            break;
        }
    }
}

// The pictures of arrow heads and flag tack heads, drawn as a line ending in its head.
void LineStyleCombo::DrawPicture(wxDC& dc, const wxRect& rect, int picture) const {
    const int cy = rect.y + rect.height / 2;
    // The line runs from 6 pixels inside the left edge to 8 pixels inside the right edge.
    const int x0 = rect.x + 6, x1 = rect.GetRight() - 8;
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxBLACK_BRUSH);
    // Heads end the stem short of x1, so the head is drawn on the free space: the triangle's stem
    // stops at x1 - 6, and the triangle's base is at x1 - 7.
    auto stem = [&](int end) { dc.DrawLine(x0, cy, end, cy); };
    switch (picture) {
        case 341: {  // filled triangle
            stem(x1 - 6);
            wxPoint head[] = {{x1, cy}, {x1 - 7, cy - 4}, {x1 - 7, cy + 4}};
            dc.DrawPolygon(3, head);
            break;
        }
        case 342:  // open V
            stem(x1);
            dc.DrawLine(x1, cy, x1 - 6, cy - 4);
            dc.DrawLine(x1, cy, x1 - 6, cy + 4);
            break;
        case 343:  // round dot
            stem(x1 - 3);
            dc.DrawCircle(x1 - 2, cy, 3);
            break;
        case 415:  // curve on a stem
            stem(x1 - 8);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // This draws an arc from (x1 - 8, cy) to (x1, cy) around (x1 - 4, cy), radius 4, left
            // unfilled by the transparent brush.
            dc.DrawArc(x1 - 8, cy, x1, cy, x1 - 4, cy);
            break;
        case 417:  // hollow circle
        case 418:  // filled circle
            stem(x1 - 8);
            // 418 is filled black and 417 white; the diamonds follow the same rule with 423 and
            // 422.
            dc.SetBrush(picture == 418 ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
            dc.DrawCircle(x1 - 4, cy, 4);
            break;
        case 420:  // wave
            stem(x1 - 8);
            dc.DrawLine(x1 - 8, cy, x1 - 6, cy - 3);
            dc.DrawLine(x1 - 6, cy - 3, x1 - 2, cy + 3);
            dc.DrawLine(x1 - 2, cy + 3, x1, cy);
            break;
        case 421:  // T bar
            stem(x1);
            dc.DrawLine(x1, cy - 5, x1, cy + 6);
            break;
        case 422:  // diamonds
        case 423: {
            stem(x1 - 8);
            dc.SetBrush(picture == 423 ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
            wxPoint d[] = {{x1 - 8, cy}, {x1 - 4, cy - 4}, {x1, cy}, {x1 - 4, cy + 4}};
            dc.DrawPolygon(4, d);
            break;
        }
        // Any number not listed draws the plain stem to x1.
        default:  // 344 plain line, 419 plain stem
            stem(x1);
            break;
    }
}

// wxWANTS_CHARS lets the swatch get Space; the focus handlers repaint it to show or remove the
// focus rectangle.
ColourSwatch::ColourSwatch(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS) {
    SetMinSize(wxSize(FromDIP(40), FromDIP(22)));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ColourSwatch::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &ColourSwatch::OnLeftUp, this);
    Bind(wxEVT_CHAR_HOOK, &ColourSwatch::OnKey, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

void ColourSwatch::SetColour(Colour colour) {
    m_colour = colour;
    Refresh();
    // Update paints now rather than at the next idle paint.
    Update();
}

void ColourSwatch::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    // The whole area is filled black first; the colour rectangle from SwatchColourRect covers all
    // but the frame.
    dc.DrawRectangle(0, 0, size.x, size.y);
    SwatchRect inner = SwatchColourRect(size.x, size.y);
    dc.SetBrush(wxBrush(ToWx(m_colour)));
    dc.DrawRectangle(inner.x, inner.y, inner.width, inner.height);
    if (HasFocus()) {
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The focus mark is a dotted white rectangle one pixel inside the colour.
        dc.DrawRectangle(inner.x + 1, inner.y + 1, inner.width - 2, inner.height - 2);
    }
}

void ColourSwatch::OnLeftUp(wxMouseEvent& event) {
    // A release outside the client area is not a click.
    if (!GetClientRect().Contains(event.GetPosition())) return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // The command event goes through this window's handlers and then up to its parents, as a
    // button's click does.
    ProcessWindowEvent(click);
}

void ColourSwatch::OnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
        return;
    }
    // Keys other than Space go on, so Tab still moves the focus.
    event.Skip();
}
