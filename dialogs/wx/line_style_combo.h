#pragma once
// The owner-drawn line-style list and the colour swatch button of the dialogs.
#include <wx/odcombo.h>
#include <wx/window.h>

#include "dialogs/line_style_items.h"
#include "platform/font_colour.h"

class LineStyleCombo : public wxOwnerDrawnComboBox {
public:
    LineStyleCombo(wxWindow* parent, LineStyleMode mode, bool noneEntry);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    void DrawPicture(wxDC& dc, const wxRect& rect, int picture) const;
    LineStyleMode m_mode;
    bool m_noneEntry;
};

// A button that shows a colour inside a 2-pixel black frame; a click sends wxEVT_BUTTON.
class ColourSwatch : public wxWindow {
public:
    explicit ColourSwatch(wxWindow* parent);
    void SetColour(Colour colour);
    Colour GetColour() const { return m_colour; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    Colour m_colour = 0;
};
