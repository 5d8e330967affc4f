/*
 * Paints a picture button and pops up its hint after the mouse rests on it. OnPaint draws the
 * bitmap centred over the parent's background, then a two-pixel frame that m_frame chooses: none,
 * raised or sunken. The mouse handlers set m_frame and restart or stop the one-shot timer. The
 * timer calls ShowHint, which builds the popup held in m_hint. HideHint is the only place that
 * destroys the popup. Leaving, pressing, releasing and destruction all stop the timer and hide the
 * hint, so a hint never stays over what a press opens.
 */
#include "dialogs/wx/hint_button.h"

#include <wx/dcbuffer.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/sizer.h>

namespace {
// Each side of the frame has an outer line and an inner line; a raised frame uses the light pair
// on top and left.
const wxColour kLightOuter(255, 254, 248), kLightInner(230, 230, 230), kDarkOuter(68, 65, 58), kDarkInner(133, 130, 123);
const wxColour kHintBackground(255, 255, 196);
constexpr int kHintDelayMs = 500;
}  // namespace

CHintButton::CHintButton(wxWindow* parent, int id, int index, const wxString& hint, const wxBitmapBundle& picture,
                         std::function<void(int)> pressed)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_index(index),
      m_hintText(hint),
      m_picture(picture),
      m_pressed(std::move(pressed)),
      m_timer(this) {
    // The paint style lets the buffered DC in OnPaint draw every pixel itself, with no separate
    // background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize size = FromDIP(wxSize(22, 22));
    SetMinSize(size);
    SetSize(size);
    SetName(hint);
    Bind(wxEVT_PAINT, &CHintButton::OnPaint, this);
    Bind(wxEVT_MOTION, &CHintButton::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CHintButton::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CHintButton::OnDown, this);
    Bind(wxEVT_LEFT_UP, &CHintButton::OnUp, this);
    // The timer was given this window as its owner, so its event arrives here.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowHint(); });
}

CHintButton::~CHintButton() {
    // Stopping the timer first keeps it from firing ShowHint on a button that is going away.
    m_timer.Stop();
    HideHint();
}

void CHintButton::SetDisabled(bool disabled) {
    // Setting the same state again skips the repaint.
    if (disabled == m_disabled) return;
    m_disabled = disabled;
    Refresh();
}

void CHintButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The button is cleared to the parent's colour, so it looks flat on its parent.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    wxBitmap bitmap = m_picture.GetBitmapFor(this);
    if (m_disabled && bitmap.IsOk()) bitmap = bitmap.ConvertToDisabled();
    if (bitmap.IsOk()) {
        const wxSize b = bitmap.GetLogicalSize();
        // The bitmap is centred: a 16x16 bitmap in a 22x22 client area is drawn at (3, 3).
        dc.DrawBitmap(bitmap, (size.x - b.x) / 2, (size.y - b.y) / 2, true);
    }
    if (m_frame == Frame::None) return;
    const bool raised = m_frame == Frame::Raised;
    // r and b are the last pixel column and row: a width of 22 gives r = 21.
    const int r = size.x - 1, b = size.y - 1;
    // Draws a polyline through the points in order; prev points into the initializer list, which
    // lives until the call returns.
    auto line = [&](const wxColour& colour, std::initializer_list<wxPoint> points) {
        dc.SetPen(wxPen(colour));
        const wxPoint* prev = nullptr;
        for (const wxPoint& p : points) {
            if (prev) dc.DrawLine(*prev, p);
            prev = &p;
        }
    };
    // Top and left light, bottom and right dark when raised; the other way round when sunken.
    line(raised ? kLightOuter : kDarkOuter, {{0, b}, {0, 0}, {r, 0}});
    // This is the inner ring, one pixel in from the outer one.
    line(raised ? kLightInner : kDarkInner, {{1, b - 1}, {1, 1}, {r - 1, 1}});
    line(raised ? kDarkOuter : kLightOuter, {{0, b}, {r, b}, {r, 0}});
    line(raised ? kDarkInner : kLightInner, {{1, b - 1}, {r - 1, b - 1}, {r - 1, 1}});
}

void CHintButton::OnMotion(wxMouseEvent& event) {
    // Each move takes the hint away and starts the half second again.
    HideHint();
    // StartOnce restarts a timer that is already running, so the hint shows only after 500 ms
    // without a move.
    m_timer.StartOnce(kHintDelayMs);
    // Moving with the left button held shows the sunken frame; the repaint happens only when the
    // frame changes.
    const Frame frame = event.LeftIsDown() ? Frame::Sunken : Frame::Raised;
    if (frame != m_frame) {
        m_frame = frame;
        Refresh();
    }
    event.Skip();
}

void CHintButton::OnLeave(wxMouseEvent& event) {
    m_timer.Stop();
    HideHint();
    m_frame = Frame::None;
    Refresh();
    event.Skip();
}

void CHintButton::OnDown(wxMouseEvent& event) {
    // A press ends the rest: no hint now, and none to come over what the press opens.
    m_timer.Stop();
    HideHint();
    m_frame = Frame::Sunken;
    Refresh();
    // The capture sends the release to OnUp even when it happens outside the button.
    if (!HasCapture()) CaptureMouse();
    event.Skip();
}

void CHintButton::OnUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    // After a capture the position can lie outside the client area, even negative; only a release
    // inside counts as a click.
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    m_frame = inside ? Frame::Raised : Frame::None;
    Refresh();
    // What the button does may run a modal dialog or print: no hint is left over it.
    m_timer.Stop();
    HideHint();
    // The callback runs last, after the frame is set and the hint is gone; a disabled button still
    // changes its frame but calls nothing.
    if (inside && !m_disabled && m_pressed) m_pressed(m_index);
}

void CHintButton::ShowHint() {
    // ShowHint can be called directly, so it first removes any earlier popup: there is at most
    // one.
    m_timer.Stop();
    HideHint();
    m_hint = new wxPopupWindow(this, wxBORDER_SIMPLE);
    m_hint->SetBackgroundColour(kHintBackground);
    auto* text = new wxStaticText(m_hint, wxID_ANY, m_hintText);
    text->SetForegroundColour(*wxBLACK);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL, FromDIP(3));
    m_hint->SetSizerAndFit(sizer);
    // The popup is placed 20 by 10 DIP from the button's client origin; the zero size means no
    // offset is added.
    m_hint->Position(ClientToScreen(FromDIP(wxPoint(20, 10))), wxSize(0, 0));
    m_hint->Show();
}

void CHintButton::HideHint() {
    if (!m_hint) return;
    // The popup is destroyed through the toolkit; the null pointer is what IsHintShown reads.
    m_hint->Destroy();
    m_hint = nullptr;
}
