/*
 * Keeps a CTimingView on screen and routes input and document changes to it. Before the view is
 * drawn, measured or hit, SyncViewState copies the client size and scroll position into the view's
 * transform. Paints come from the back buffer m_buffer: it is drawn again in full when
 * m_pictureValid is false or when the size or scroll start no longer match, and only in
 * m_staleArea otherwise; the interaction core's feedback is drawn over it on every paint. Mouse,
 * keys and the view's commands go to ViewInteraction. Document changes pass through ViewUpdater,
 * then set the scroll range and choose between a full and a partial repaint.
 */
#include "view/wx/timing_view_window.h"

#include "document/diagram_zoom.h"
#include "platform/wx/command_ids.h"
#include "view/commands/tool_commands.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "document/app_services.h"
#include "view/commands/waveform_commands.h"
#include "view/commands/edit_commands.h"
#include "view/wx/label_measure.h"
#include "view/wx/timing_view_host.h"
#include "view/wx/picture_commands.h"
#include "view/wx/wx_surface.h"

namespace view {
namespace {
// With k = kDpi / 2540 used for every conversion below, 2540 logical units make 96 pixels.
constexpr double kDpi = 96.0;  // one logical pixel of the window; lengths are laid out for it
}

TimingViewWindow::TimingViewWindow(wxWindow* parent, CTimingDoc& doc, int paneId, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_doc(doc), m_source(doc) {
    ViewEnvironment env;
    env.settings = &App().Settings();
    // The view comes first: the painted geometry, the updater and the interaction core all hold
    // references into it.
    m_view = std::make_unique<CTimingView>(m_source, env);
    m_painted = std::make_unique<ViewPaintedGeometry>(m_view->Caches());
    m_updater = std::make_unique<ViewUpdater>(m_doc, *m_view);
    m_view->Transform().SetScreenDpi(kDpi);
    m_view->Transform().SetPaneId(paneId);
    // The paint handler covers the whole client area from the buffer, so no background is erased
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Scroll positions are kept in steps of kScrollUnit pixels; GetViewStart answers in steps,
    // which SyncViewState multiplies back.
    SetScrollRate(kScrollUnit, kScrollUnit);
    Bind(wxEVT_PAINT, &TimingViewWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &TimingViewWindow::OnSize, this);
    m_host = std::make_unique<TimingViewHost>(*this);
    // Made after m_host, which it calls back through, and before m_print, which takes it.
    m_interaction = std::make_unique<ViewInteraction>(*m_view, m_doc, *m_host);
    m_interaction->SetSettings(&App().Settings());
    // The view's own commands; every other command goes on to the document and the frames.
    for (auto [first, last] : {std::pair{view_cmd::kReachFirst, view_cmd::kReachPrevious},
                               std::pair{view_cmd::kShowTimeCursor, view_cmd::kShowTimeCursor},
                               std::pair{view_cmd::kAutoPan, view_cmd::kPointer},
                               std::pair{view_cmd::kEditCopyWaveform, view_cmd::kEditPasteWaveform},
                               std::pair{view_cmd::kConvertToSignal, view_cmd::kConvertToCustomRuler},
                               std::pair{view_cmd::kEditConvertWaveform, view_cmd::kEditConvertWaveform},
                               std::pair{view_cmd::kSelectAllWaveforms, view_cmd::kFileMergeDiagrams},
                               std::pair{view_cmd::kOptionsSnapToClock, view_cmd::kOptionsSnapToClock},
                               std::pair{view_cmd::kParametersSpreadsheet, view_cmd::kParametersSpreadsheet},
                               std::pair{edit_cmd::kGrowRegion, edit_cmd::kGrowRegion},
                               std::pair{edit_cmd::kDelete, edit_cmd::kLockWaveform},
                               std::pair{edit_cmd::kHide, edit_cmd::kHide},
                               std::pair{edit_cmd::kProperties, edit_cmd::kProperties},
                               std::pair{edit_cmd::kSmoothLevels, edit_cmd::kSmoothLevels},
                               std::pair{edit_cmd::kModifyEndEvent, edit_cmd::kModifyEndEvent}}) {
        // A command the core declines is skipped on to the document and the frames; a handled one
        // repaints the feedback.
        BindCommand(*this, wxEVT_MENU, first, last, [this](wxCommandEvent& e, int command) {
            if (!m_interaction->OnCommand(command)) e.Skip();
            else Refresh(false);
        });
        BindCommand(*this, wxEVT_UPDATE_UI, first, last, [this](wxUpdateUIEvent& e, int command) {
            CommandState state;
            // Unclaimed states are skipped too, so the next handler sets the item; a label is only
            // replaced when the core gives one.
            if (!m_interaction->OnUpdateCommand(command, state)) {
                e.Skip();
                return;
            }
            e.Enable(state.enabled);
            if (e.IsCheckable()) e.Check(state.checked);
            if (!state.text.empty()) e.SetText(wxString::FromUTF8(state.text));
        });
    }
    // The Add, Insert and State commands and the palette's tools.
    for (int id : tool_cmd::kAll) {
        // Tool commands are never skipped: the core is taken to own them whatever OnCommand
        // answers.
        BindCommand(*this, wxEVT_MENU, id, [this](wxCommandEvent&, int command) {
            m_interaction->OnCommand(command);
            Refresh(false);
        });
        BindCommand(*this, wxEVT_UPDATE_UI, id, [this](wxUpdateUIEvent& e, int command) {
            CommandState state;
            m_interaction->OnUpdateCommand(command, state);
            e.Enable(state.enabled);
            if (e.IsCheckable()) e.Check(state.checked);
        });
    }
    for (auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_ENTER_WINDOW,
                      wxEVT_LEAVE_WINDOW})
        Bind(type, &TimingViewWindow::OnMouse, this);
    Bind(wxEVT_KEY_UP, &TimingViewWindow::OnKeyUp, this);
    Bind(wxEVT_KEY_DOWN, &TimingViewWindow::OnKeyDown, this);
    Bind(wxEVT_CHAR, &TimingViewWindow::OnChar, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_interaction->OnSetFocus();
        e.Skip();
    });
    // Synced first, because the core turns the click's pixels into diagram positions through the
    // transform.
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) {
        SyncViewState();
        m_interaction->OnRButtonUp(e.GetPosition().x, e.GetPosition().y);
        Refresh(false);
    });
    // Every timer event carries the id that TimingViewHost gave its timer, which the core uses to
    // tell tip, tip end and editor start apart.
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) { m_interaction->OnTimer(e.GetId()); });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        // Skipped after marking the picture stale, so the scrolled window still scrolls by the
        // wheel.
        RepaintPicture();
        e.Skip();
    });
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                      wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &TimingViewWindow::OnScrolled, this);
    m_print = std::make_unique<DiagramPrintCommands>(*this, *m_view, m_doc, *m_interaction);
    BindCommand(*this, wxEVT_MENU, kPrintCommand, [this](wxCommandEvent&, int) { m_print->OnPrint(); });
    BindCommand(*this, wxEVT_MENU, kPrintPreviewCommand, [this](wxCommandEvent&, int) { m_print->OnPreview(); });
    // Print and Print Preview are always enabled here.
    for (int id : {kPrintCommand, kPrintPreviewCommand})
        BindCommand(*this, wxEVT_UPDATE_UI, id, [](wxUpdateUIEvent& e, int) { e.Enable(true); });
    BindPictureCommands(*this);
    // Registered with the document only once everything it might call is built.
    m_doc.AddView(this);
    m_view->OnInitialUpdate();
    UpdateScrollSizes();
}

void TimingViewWindow::PrintParameters() {
    // The request flag is read by the print run that follows.
    m_view->m_printChoices.printParametersRequested = true;
    m_print->OnPrint();
}

TimingViewWindow::~TimingViewWindow() {
    // Released before the interaction core, since a preview may still draw through it.
    m_print.reset();  // an open preview draws from this view
    m_interaction.reset();
    m_doc.RemoveView(this);
}

void TimingViewWindow::SetPaneId(int paneId) {
    m_view->Transform().SetPaneId(paneId);
    RepaintPicture();
}

bool TimingViewWindow::PrintInProgress() const {
    // Either a print anywhere in the program or this view's own output being in page shape.
    return App().Output().IsPrinting() || m_view->Transform().Output().IsPrinting();
}

void TimingViewWindow::SyncViewState() {
    // A print job has the view in its page shape until it ends; the window leaves it alone.
    if (m_view->Transform().Output().IsPrinting()) return;
    ViewEnvironment& env = m_view->Transform().Environment();
    env.settings = &App().Settings();
    env.output = &App().Output();
    const wxSize client = GetClientSize();
    m_view->Transform().SetClientSize(client.x, client.y);
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // Steps to pixels: a view start of (3, 5) becomes a scroll position of (30, 50).
    m_view->Transform().SetScrollPos(x * kScrollUnit, y * kScrollUnit);
}

void TimingViewWindow::Render(wxBitmap& target) {
    SyncViewState();
    const wxSize client = GetClientSize();
    // A client of zero width or height still gets a 1 × 1 bitmap.
    const wxSize size(std::max(1, client.x), std::max(1, client.y));
    // The bitmap is reused while its size matches.
    if (!target.IsOk() || target.GetSize() != size) target.Create(size);
    wxMemoryDC mdc(target);
    mdc.SetBackground(*wxWHITE_BRUSH);
    mdc.Clear();
    WxSurface surface(mdc, kDpi, size);
    surface.ShareTextMetrics(PaintMetrics());
    m_view->OnDraw(surface);
    // Records where this picture was drawn, for OnPaint's scroll check.
    m_pictureStart = GetViewStart();
}

void TimingViewWindow::DrawFeedback(wxDC& dc) {
    const FeedbackSet& set = m_interaction->Feedback();
    if (set.Empty()) return;
    const wxSize client = GetClientSize();
    WxSurface surface(dc, kDpi, client, false);
    // Feedback is drawn on top, in the default font at zoom 1.0, and never written into the
    // buffer.
    m_interaction->DrawFeedback(surface, GetZoomedFont(SettingsDefaultFont("Arial", 10), 1.0));
}

void TimingViewWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if ((m_relayingOut || PrintInProgress()) && m_buffer.IsOk()) {
        // The last picture stands in while a new layout is under way (the scroll range changing
        // paints at once, at a position the layout is about to change) and while a print job
        // runs (the system's print loop runs events between pages, with the view in a page's shape).
        dc.DrawBitmap(m_buffer, 0, 0, false);
        return;
    }
    // While printing with no buffer yet, the paint leaves the window as it is.
    if (PrintInProgress()) return;  // nothing is painted in a page's shape
    SyncViewState();
    // A scroll may come before or after the paint it asked for: the picture is drawn again
    // whenever it stands at another place than the window's.
    if (!m_pictureValid || !m_buffer.IsOk() || m_buffer.GetSize() != GetClientSize() ||
        m_pictureStart != GetViewStart()) {
        // Full render when the buffer is missing, of another size, out of date or drawn at another
        // scroll start.
        Render(m_buffer);
        m_pictureValid = true;
    } else if (!m_staleArea.empty()) {
        // Otherwise only the stale rectangles are drawn again, over the kept picture.
        wxMemoryDC mdc(m_buffer);
        WxSurface surface(mdc, kDpi, m_buffer.GetSize());
        surface.ShareTextMetrics(PaintMetrics());
        m_view->OnDrawArea(surface, m_staleArea);
    }
    // Cleared on both paths: a full render covers any stale rectangles too.
    m_staleArea.clear();
    dc.DrawBitmap(m_buffer, 0, 0, false);
    DrawFeedback(dc);
    if (!m_shown && GetClientSize().x > 0) {
        // Only now is the window's width known; the document may fit the diagram to it.
        m_shown = true;
        // Queued so that the zoom's reaction runs outside this paint.
        CallAfter([this] { m_doc.Zoom().OnViewShown(this); });
    }
}

void TimingViewWindow::RepaintPicture() {
    m_pictureValid = false;
    // The whole picture is drawn again, so recorded rectangles no longer matter.
    m_staleArea.clear();
    Refresh(false);
}

void TimingViewWindow::RepaintArea(const std::vector<LRect>& area) {
    // Recorded only against a valid picture; an invalid one is rendered in full anyway.
    if (m_pictureValid) m_staleArea.insert(m_staleArea.end(), area.begin(), area.end());
    SyncViewState();
    const LRect R = m_view->Transform().GetVisibleLogicalRect(nullptr);
    const double k = kDpi / 2540.0;
    for (const LRect& a : area) {
        const int left = static_cast<int>(std::floor((a.left - R.left) * k)) - 2;
        const int right = static_cast<int>(std::ceil((a.right - R.left) * k)) + 2;
        // Logical y grows upwards, so rows count down from R.top. Example: a.left − R.left = 2540
        // gives 96, minus a two-pixel margin gives 94.
        const int top = static_cast<int>(std::floor((R.top - a.top) * k)) - 2;
        const int bottom = static_cast<int>(std::ceil((R.top - a.bottom) * k)) + 2;
        RefreshRect(wxRect(left, top, right - left, bottom - top), false);
    }
}

void TimingViewWindow::PaintRows(const std::vector<Waveform*>& rows) {
    // Without a kept picture there is nothing to draw rows into; the next paint renders
    // everything.
    if (!m_pictureValid || !m_buffer.IsOk()) {
        RepaintPicture();
        return;
    }
    SyncViewState();
    {
        wxMemoryDC mdc(m_buffer);
        WxSurface surface(mdc, kDpi, m_buffer.GetSize(), false);
        surface.ShareTextMetrics(PaintMetrics());
        // Rows are drawn straight into the buffer without being marked stale; the DC is released
        // before Refresh.
        for (Waveform* w : rows) m_view->Renderer().DrawWaveformBand(surface, w);
    }
    Refresh(false);
}

void TimingViewWindow::ScrollToPixels(int xPx, int yPx) {
    // Rounded to the nearest step: 25 pixels gives (25 + 5) / 10 = 3 steps, 14 pixels gives 1.
    Scroll((xPx + kScrollUnit / 2) / kScrollUnit, (yPx + kScrollUnit / 2) / kScrollUnit);
    m_interaction->OnFullRepaint();
    RepaintPicture();
}

// False once the destructor has released the core.
bool TimingViewWindow::GestureUnderway() const { return m_interaction && m_interaction->GestureUnderway(); }

void TimingViewWindow::EndGesture() {
    if (!GestureUnderway()) return;
    SyncViewState();
    m_interaction->EndGesture();
    Refresh(false);
}

void TimingViewWindow::OnScrolled(wxScrollWinEvent& event) {
    // Skipped so that the scrolled window does the scroll itself; the picture is rendered at the
    // new start on the next paint.
    m_interaction->OnFullRepaint();
    RepaintPicture();
    event.Skip();
}

void TimingViewWindow::OnMouse(wxMouseEvent& event) {
    // While printing, the view's transform may be in page shape, so mouse input is passed on
    // untouched.
    if (PrintInProgress()) {
        event.Skip();
        return;
    }
    SyncViewState();
    const wxPoint p = event.GetPosition();
    const MouseFlags flags{event.LeftIsDown(), event.ControlDown(), event.ShiftDown()};
    const wxSize client = GetClientSize();
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < client.x && p.y < client.y;
    const wxEventType type = event.GetEventType();
    // A pointer that jumps into the view and stays brings only the crossing, no move: the entry
    // is where the hover starts.
    const bool move = type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW;
    // A leave is always passed on, even though its position is outside the window.
    if (type == wxEVT_LEAVE_WINDOW) {
        m_interaction->OnMouseLeave();
    } else if (!inside && (move || type == wxEVT_LEFT_UP)) {
        // GTK keeps sending the pointer to the window that was pressed (an implicit grab); the
        // view follows the mouse only inside itself, so that a drag released outside is seen
        // as lost when the mouse comes back without the button.
    } else if (move) {
        m_interaction->OnMouseMove(p.x, p.y, flags);
    } else if (type == wxEVT_LEFT_DOWN) {
        // Focus first, so that keys after the press reach the view.
        SetFocus();
        m_interaction->OnLButtonDown(p.x, p.y, flags);
    } else if (type == wxEVT_LEFT_UP) {
        m_interaction->OnLButtonUp(p.x, p.y, flags);
    } else if (type == wxEVT_LEFT_DCLICK) {
        m_interaction->OnLButtonDblClk(p.x, p.y, flags);
    }
    event.Skip();
}

namespace {
// Backspace, Delete and the numpad's decimal and Delete keys all count as Delete; 'A' is the A
// key's code, with or without Shift.
ViewKey ViewKeyOf(const wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE: return ViewKey::Escape;
        case WXK_DELETE:
        case WXK_BACK:
        case WXK_NUMPAD_DECIMAL:
        case WXK_NUMPAD_DELETE: return ViewKey::Delete;
        case WXK_LEFT: return ViewKey::Left;
        case WXK_RIGHT: return ViewKey::Right;
        case WXK_UP: return ViewKey::Up;
        case WXK_DOWN: return ViewKey::Down;
        case WXK_HOME: return ViewKey::Home;
        case WXK_END: return ViewKey::End;
        case 'A': return ViewKey::A;
        default: return ViewKey::Other;
    }
}
}  // namespace

void TimingViewWindow::OnKeyUp(wxKeyEvent& event) {
    m_interaction->OnKeyUp(ViewKeyOf(event));
    event.Skip();
}

void TimingViewWindow::OnKeyDown(wxKeyEvent& event) {
    m_interaction->OnKeyDown(ViewKeyOf(event));
    event.Skip();
}

void TimingViewWindow::OnChar(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    // Only printable characters: not below 32, not Delete, and not with Ctrl or Alt held, which
    // belong to shortcuts.
    const bool typed = c != WXK_NONE && c >= 32 && c != WXK_DELETE && !event.ControlDown() && !event.AltDown();
    // A character the core takes is not skipped, so it makes no second action.
    if (typed && m_interaction->OnTyped(wxString(c).utf8_string())) return;
    event.Skip();
}

void TimingViewWindow::OnSize(wxSizeEvent& event) {
    // OnPaint's size check would catch this too; marking it here also covers a resize back to the
    // same size between paints.
    m_pictureValid = false;
    Refresh(false);
    event.Skip();
}

wxBitmap TimingViewWindow::RenderToBitmap() {
    wxBitmap bmp;
    // Renders into a fresh bitmap; m_buffer is untouched, but m_pictureStart is updated.
    Render(bmp);
    return bmp;
}

wxBitmap TimingViewWindow::RenderWithFeedback() {
    wxBitmap bmp;
    Render(bmp);
    wxMemoryDC mdc(bmp);
    // The feedback is drawn on top of the rendered picture.
    DrawFeedback(mdc);
    return bmp;
}

void TimingViewWindow::OnUpdate(View*, std::intptr_t, void*) {
    // Without a change set anything may have changed.
    RefreshLayout();
}

void TimingViewWindow::OnDiagramChanged(const ChangeSet& change) {
    if (change.whole) {
        RefreshLayout();
        return;
    }
    SyncViewState();
    // Read before the update, which empties the feedback through OnDocumentChanged.
    const bool feedbackShown = !m_interaction->Feedback().Empty();
    const ViewRefresh& refresh = m_updater->Update(change, &MeasureSurface());
    // After the update, which drops the selection: no mark stays drawn over the picture for it.
    m_interaction->OnDocumentChanged();
    // The scroll range follows the new extent before any repaint is chosen.
    SetVirtualExtent(refresh);
    if (refresh.everything) {
        RepaintPicture();
        return;
    }
    RepaintArea(refresh.area);
    // The feedback drawn over the picture went: the kept picture shows again everywhere.
    if (feedbackShown) Refresh(false);
}

void TimingViewWindow::InvalidateView() {
    // Layout dropped so that the next render lays out the diagram again.
    m_view->Caches().DropLayout();
    m_interaction->OnDocumentChanged();
    RepaintPicture();
}

void TimingViewWindow::ClearSelection() {
    m_view->Selection().ClearSelection();
    RepaintPicture();
}

void TimingViewWindow::DrawMarkedWaveformIcon(bool) { RepaintPicture(); }

// Both arguments are ignored: the whole picture is drawn again.
void TimingViewWindow::RedrawWaveformRow(Waveform*, bool) {
    m_interaction->OnDocumentChanged();
    // The back buffer is painted from the model: repainting is exact and leaves no stale marks.
    m_view->Caches().DropLayout();
    RepaintPicture();
}

void TimingViewWindow::UpdateScrollSizes() {
    SyncViewState();
    // The updater measures the extent; Last returns the result.
    m_updater->TakeExtent();
    SetVirtualExtent(m_updater->Last());
    m_view->Selection().ClearSelection();
    RepaintPicture();
}

void TimingViewWindow::SetVirtualExtent(const ViewRefresh& refresh) {
    const double k = kDpi / 2540.0;
    // Clamped: an extentX of 254000 gives 9600 pixels, and nothing goes past 1e9.
    const int w = static_cast<int>(std::min(kWidestPx, std::ceil(refresh.extentX * k)));
    const int h = static_cast<int>(std::min(kWidestPx, std::ceil(refresh.extentY * k)));
    SetVirtualSize(w, h);
}

void TimingViewWindow::ScrollToPosition(double time, double y, bool force) {
    SyncViewState();
    int x = 0, yy = 0;
    if (m_view->Transform().ScrollToPosition(time, y, force, x, yy)) {
        // Unlike ScrollToPixels this truncates: 29 pixels gives step 2.
        Scroll(x / kScrollUnit, yy / kScrollUnit);
        RepaintPicture();
    }
}

int TimingViewWindow::GetDiagramWidthMm() const { return m_view->Transform().GetDiagramWidthMm(); }

// The widest range converted to millimetres at 96 per inch, about 264583 km.
double TimingViewWindow::GetWidestDiagramMm() const { return kWidestPx * 25.4 / kDpi; }

DrawSurface& TimingViewWindow::MeasureSurface() {
    // A small bitmap of its own, so that text is measured before the first paint and between
    // paints.
    if (!m_measure) m_measure = std::make_unique<LabelMeasure>(kDpi);
    return m_measure->Surface();
}

KeptTextMetrics& TimingViewWindow::PaintMetrics() {
    // Ensures m_measure exists before its metrics are taken.
    MeasureSurface();
    return m_measure->Metrics();
}

void TimingViewWindow::MeasureObjectLabel(const void* object, double* width, double* height) {
    // Width is the label's extent along time, height its depth.
    const DiagPoint e = m_view->Renderer().MeasureObjectLabel(MeasureSurface(), object);
    *width = e.t;
    *height = e.depth;
}

void TimingViewWindow::RefreshLayout() {
    SyncViewState();
    // Taken before the update, which may move the horizontal position to keep the same time shown.
    const int xBefore = m_view->Transform().GetHScrollPos();
    {
        m_relayingOut = true;
        // Clears m_relayingOut however the block is left, including by an exception, so paints are
        // never stuck on the old picture.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_relayingOut};
        const ViewRefresh& refresh = m_updater->Update(ChangeSet{}, &MeasureSurface());
        m_interaction->OnDocumentChanged();  // after the update, as for a change set
        const int x = m_view->Transform().GetHScrollPos();  // moved by a new zoom or unit to keep the time shown
        SetVirtualExtent(refresh);
        // Only the horizontal step changes; −1 leaves the vertical position as it is.
        if (x != xBefore) Scroll((x + kScrollUnit / 2) / kScrollUnit, -1);
    }
    // Outside the guarded block, so the paint it asks for renders the new layout.
    RepaintPicture();
}

}  // namespace view
