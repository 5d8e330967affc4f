#include "view/wx/timing_view_window.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "document/app_services.h"
#include "view/wx/picture_commands.h"
#include "view/wx/wx_surface.h"

namespace view {
namespace {
constexpr double kDpi = 96.0;  // one logical pixel of the window; lengths are laid out for it
}

TimingViewWindow::TimingViewWindow(wxWindow* parent, CTimingDoc& doc, int paneId, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      m_doc(doc), m_source(doc) {
    ViewEnvironment env;
    env.settings = &App().Settings();
    m_view = std::make_unique<CTimingView>(m_source, env);
    m_view->SetScreenDpi(kDpi);
    m_view->SetPaneId(paneId);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(kScrollUnit, kScrollUnit);
    Bind(wxEVT_PAINT, &TimingViewWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &TimingViewWindow::OnSize, this);
    BindPictureCommands(*this);
    m_doc.AddView(this);
    m_view->OnInitialUpdate();
    UpdateScrollSizes();
}

TimingViewWindow::~TimingViewWindow() { m_doc.RemoveView(this); }

void TimingViewWindow::SetPaneId(int paneId) {
    m_view->SetPaneId(paneId);
    Refresh(false);
}

void TimingViewWindow::SyncViewState() {
    ViewEnvironment& env = m_view->Environment();
    env.settings = &App().Settings();
    env.output = &App().Output();
    const wxSize client = GetClientSize();
    m_view->SetClientSize(client.x, client.y);
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    m_view->SetScrollPos(x * kScrollUnit, y * kScrollUnit);
}

void TimingViewWindow::Render(wxBitmap& target) {
    SyncViewState();
    const wxSize client = GetClientSize();
    const wxSize size(std::max(1, client.x), std::max(1, client.y));
    if (!target.IsOk() || target.GetSize() != size) target.Create(size);
    wxMemoryDC mdc(target);
    mdc.SetBackground(*wxWHITE_BRUSH);
    mdc.Clear();
    WxSurface surface(mdc, kDpi, size);
    m_view->OnDraw(surface);
}

void TimingViewWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Render(m_buffer);
    dc.DrawBitmap(m_buffer, 0, 0, false);
    if (!m_shown && GetClientSize().x > 0) {
        // Only now is the window's width known; the document may fit the diagram to it.
        m_shown = true;
        CallAfter([this] { m_doc.OnViewShown(this); });
    }
}

void TimingViewWindow::OnSize(wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
}

wxBitmap TimingViewWindow::RenderToBitmap() {
    wxBitmap bmp;
    Render(bmp);
    return bmp;
}

void TimingViewWindow::OnUpdate(View*, std::intptr_t, void*) { RefreshLayout(); }

void TimingViewWindow::InvalidateView() {
    m_view->InvalidateLayout();
    Refresh(false);
}

void TimingViewWindow::ClearSelection() {
    m_view->ClearSelection();
    Refresh(false);
}

void TimingViewWindow::DrawMarkedWaveformIcon(bool) { Refresh(false); }

void TimingViewWindow::RedrawWaveformRow(Waveform*, bool) {
    // The back buffer is painted from the model: repainting is exact and leaves no stale marks.
    m_view->InvalidateLayout();
    Refresh(false);
}

void TimingViewWindow::UpdateScrollSizes() {
    SyncViewState();
    double cx = 0, cy = 0;
    m_view->GetDiagramExtent(cx, cy);
    const double k = kDpi / 2540.0;
    const int w = static_cast<int>(std::min(1.0e9, std::ceil(cx * k)));
    const int h = static_cast<int>(std::min(1.0e9, std::ceil(cy * k)));
    SetVirtualSize(w, h);
    m_view->ClearSelection();
    Refresh(false);
}

void TimingViewWindow::ScrollToPosition(int time, int y, bool force) {
    SyncViewState();
    int x = 0, yy = 0;
    if (m_view->ScrollToPosition(time, y, force, x, yy)) {
        Scroll(x / kScrollUnit, yy / kScrollUnit);
        Refresh(false);
    }
}

int TimingViewWindow::GetDiagramWidthMm() const { return m_view->GetDiagramWidthMm(); }

void TimingViewWindow::MeasureObjectLabel(const void* object, double* width, double* height) {
    // Measured on a small bitmap so that it works before the first paint and between paints.
    wxBitmap scratch(8, 8);
    wxMemoryDC mdc(scratch);
    WxSurface surface(mdc, kDpi, wxSize(8, 8));
    const DiagPoint e = m_view->MeasureObjectLabel(surface, object);
    *width = e.t;
    *height = e.depth;
}

void TimingViewWindow::RefreshLayout() {
    SyncViewState();
    const int xBefore = m_view->GetHScrollPos();
    m_view->InvalidateLayout();
    m_view->SetUnit(m_doc.m_diagramSettings.displayUnit);
    m_view->SetZoom(m_doc.m_diagramSettings.zoom);
    const int x = m_view->GetHScrollPos();  // moved by a new zoom or unit to keep the time shown
    m_doc.RegenerateClocksAndLayout();
    UpdateScrollSizes();
    if (x != xBefore) {
        Scroll((x + kScrollUnit / 2) / kScrollUnit, -1);
        Refresh(false);
    }
}

}  // namespace view
