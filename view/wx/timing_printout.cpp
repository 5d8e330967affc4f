#include "view/wx/timing_printout.h"

#include <algorithm>
#include <cmath>

#include <wx/msgdlg.h>

#include "document/app_services.h"
#include "view/wx/wx_surface.h"

namespace view {

TimingPrintout::TimingPrintout(CTimingView& view, const wxString& title) : wxPrintout(title), m_view(view) {}

void TimingPrintout::Layout(double& usableW, double& usableH) const {
    int mmW = 0, mmH = 0;
    GetPageSizeMM(&mmW, &mmH);
    const DiagramLook& look = m_view.Doc().Look();
    usableW = std::max(1000.0, (mmW - look.leftMarginMm - look.rightMarginMm) * 100.0);
    usableH = std::max(2000.0, (mmH - m_view.Output().pageTopMm - m_view.Output().pageBottomMm - 10) * 100.0);
}

void TimingPrintout::OnPreparePrinting() {
    double cx = 0, cy = 0;
    m_view.GetDiagramExtent(cx, cy);
    double usableW, usableH;
    Layout(usableW, usableH);
    const double timeW = std::max(500.0, usableW - m_view.Doc().NameColumnWidth() - 200);
    const double rowsH = std::max(500.0, usableH - m_view.GetTimeScaleHeight());
    m_across = std::clamp(static_cast<int>(std::ceil((cx - m_view.Doc().NameColumnWidth() - 200) / timeW)), 1, 999);
    m_down = std::clamp(static_cast<int>(std::ceil(cy / rowsH)), 1, 999);
}

bool TimingPrintout::HasPage(int page) { return page >= 1 && page <= m_across * m_down; }

void TimingPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = m_across * m_down;
}

bool TimingPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc) return false;
    int ppiX = 0, ppiY = 0, pw = 0, ph = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    GetPageSizePixels(&pw, &ph);
    if (ppiX <= 0 || pw <= 0 || ph <= 0) return false;
    double usableW, usableH;
    Layout(usableW, usableH);
    const int column = (page - 1) % m_across;
    const int row = (page - 1) / m_across;
    const double timeW = std::max(500.0, usableW - m_view.Doc().NameColumnWidth() - 200);
    const double rowsH = std::max(500.0, usableH - m_view.GetTimeScaleHeight());

    // The page's print context for this one paint: the application's output while it lasts
    // (the view draws by it), the screen's again afterwards.
    const PrintContext screen = App().Output();
    PrintContext sheet = screen;
    sheet.kind = OutputKind::kPrinter;
    sheet.pageColumn = column;
    sheet.pagesAcross = m_across;
    sheet.pagesDown = m_down;
    App().SetOutput(sheet);
    const PrintContext* viewOutput = m_view.Environment().output;
    m_view.Environment().output = &App().Output();
    WxSurface surface(*dc, ppiX, wxSize(pw, ph), true);
    const LRect R = m_view.GetVisibleLogicalRect(&surface);
    sheet.pageOffset[0] = R.left - static_cast<int>(std::lround(column * timeW));
    sheet.pageOffset[1] = -R.top + static_cast<int>(std::lround(row * rowsH));
    App().SetOutput(sheet);
    m_view.InvalidateLayout();
    m_view.SetZoom(m_view.Zoom());
    m_view.OnDraw(surface);
    App().SetOutput(screen);
    m_view.Environment().output = viewOutput;
    m_view.InvalidateLayout();
    m_view.SetZoom(m_view.Zoom());
    return true;
}

bool PrintDiagram(wxWindow* parent, CTimingView& view, bool prompt) {
    wxPrinter printer;
    TimingPrintout printout(view);
    return printer.Print(parent, &printout, prompt);
}

namespace {
// The preview's Print button: close the preview, then print once when it has gone.
class PreviewBar : public wxPreviewControlBar {
public:
    PreviewBar(wxPrintPreviewBase* preview, wxWindow* parent, wxWindow* owner, CTimingView& view)
        : wxPreviewControlBar(preview, wxPREVIEW_DEFAULT, parent), m_owner(owner), m_view(view) {}
    void CreateButtons() override {
        wxPreviewControlBar::CreateButtons();
        Bind(wxEVT_BUTTON, &PreviewBar::OnPrintRequested, this, wxID_PREVIEW_PRINT);
    }

private:
    void OnPrintRequested(wxCommandEvent&) {
        wxWindow* owner = m_owner;
        CTimingView* view = &m_view;
        if (owner) owner->CallAfter([owner, view] { PrintDiagram(owner, *view, false); });
        GetParent()->Close();
    }

    wxWindow* m_owner;
    CTimingView& m_view;
};

class PreviewFrame : public wxPreviewFrame {
public:
    PreviewFrame(wxPrintPreview* preview, wxWindow* parent, CTimingView& view)
        : wxPreviewFrame(preview, parent, "Print Preview", wxDefaultPosition, wxSize(900, 700)), m_view(view) {}
    void CreateControlBar() override {
        m_controlBar = new PreviewBar(m_printPreview, this, GetParent(), m_view);
        m_controlBar->CreateButtons();
    }

private:
    CTimingView& m_view;
};
}  // namespace

void PreviewDiagram(wxWindow* parent, CTimingView& view) {
    auto* preview = new wxPrintPreview(new TimingPrintout(view), new TimingPrintout(view));
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox("The command could not be carried out.", "Velmora", wxOK | wxICON_ERROR, parent);
        return;
    }
    auto* frame = new PreviewFrame(preview, parent, view);
    frame->Initialize();
    frame->Show();
}

}  // namespace view
