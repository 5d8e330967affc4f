#include "view/wx/timing_printout.h"

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/msgdlg.h>

#include "document/app_services.h"
#include "platform/printing/printer_selection.h"
#include "view/print/diagram_print_job.h"
#include "view/wx/wx_surface.h"

namespace view {
namespace {
PrinterMetrics MetricsOf(wxPrintout& out) {
    PrinterMetrics m;
    int ppiX = 0, ppiY = 0;
    out.GetPPIPrinter(&ppiX, &ppiY);
    out.GetPageSizePixels(&m.horzRes, &m.vertRes);
    out.GetPageSizeMM(&m.horzSizeMm, &m.vertSizeMm);
    m.ppiX = ppiX > 0 ? ppiX : 72;
    m.ppiY = ppiY > 0 ? ppiY : m.ppiX;
    // The paper's rectangle is given from the printable area's corner: what lies outside the
    // printable area on each side is the printer's unprintable edge.
    const wxRect paper = out.GetPaperRectPixels();
    if (!paper.IsEmpty()) {
        const double mmX = 25.4 / m.ppiX, mmY = 25.4 / m.ppiY;
        m.unprintableMm[0] = std::max(0, -paper.x) * mmX;
        m.unprintableMm[1] = std::max(0, -paper.y) * mmY;
        m.unprintableMm[2] = std::max(0, paper.GetRight() + 1 - m.horzRes) * mmX;
        m.unprintableMm[3] = std::max(0, paper.GetBottom() + 1 - m.vertRes) * mmY;
    }
    // GTK lays the page over the whole paper and does not say where the printer stops: its
    // spooler does, for the printer the job goes to (a preview shows that printer's page too).
    double edges[4];
    if (GetUnprintableEdges(ApplicationPrintData().GetPrinterName().utf8_string(), edges))
        for (int i = 0; i < 4; ++i) m.unprintableMm[i] = std::max(m.unprintableMm[i], edges[i]);
    return m;
}

// A job whose application printing state follows it.
struct AppPrintJob : DiagramPrintJob {
    explicit AppPrintJob(CTimingView& view) : DiagramPrintJob(view, App().Settings(), view.m_printChoices) {
        onOutput = [](const PrintContext* output) { App().SetOutput(output ? *output : PrintContext{}); };
    }
};

}  // namespace

namespace {
// Fine enough that the fonts' pixel grid no longer rounds the texts' widths.
constexpr double kPageTextPpi = 1200.0;

wxSize PageAtTextResolution(const PrinterMetrics& m) {
    const double k = m.ppiX > 0 ? kPageTextPpi / m.ppiX : 1.0;
    return {std::max(1, static_cast<int>(std::lround(m.horzRes * k))), std::max(1, static_cast<int>(std::lround(m.vertRes * k)))};
}
}  // namespace

PageTextSurface::PageTextSurface(const PrinterMetrics& m)
    : m_one(1, 1), m_dc(m_one), m_surface(m_dc, kPageTextPpi, PageAtTextResolution(m), true) {}

PageSurface::PageSurface(wxDC& dc, const PrinterMetrics& m) : m_texts(m) {
    wxDC* target = &dc;
    if (auto* printer = dynamic_cast<wxPrinterDC*>(&dc)) {
        m_gc = std::make_unique<wxGCDC>(*printer);
        target = m_gc.get();
    }
    const wxSize device = dc.GetSize();
    const double scale = device.x > 0 && m.horzRes > 0 ? static_cast<double>(device.x) / m.horzRes : 1.0;
    m_surface = std::make_unique<WxSurface>(*target, m.ppiX * scale,
                                            device.x > 0 ? device : wxSize(m.horzRes, m.vertRes), true);
    m_surface->MeasureTextsOn(m_texts.Surface());
}

PageSurface::~PageSurface() = default;

class TimingPrintout::Job {
public:
    explicit Job(CTimingView& view) : job(view) {}
    AppPrintJob job;
    PrinterMetrics metrics;
};

TimingPrintout::TimingPrintout(CTimingView& view, const wxString& title) : wxPrintout(title), m_view(view) {}

TimingPrintout::~TimingPrintout() = default;

namespace {
// The page layout measures its texts as every page does, whatever the context: a preview's small
// picture would round the header and footer to its coarse pixels and move the whole page against
// the paper.
int BeginJobLayout(DiagramPrintJob& job, const PrinterMetrics& m) {
    PageTextSurface measure(m);
    return std::max(1, job.Begin(measure.Surface(), m));
}
}  // namespace

std::unique_ptr<TimingPrintout::Job> TimingPrintout::BeginJob() {
    wxDC* dc = GetDC();
    const PrinterMetrics m = MetricsOf(*this);
    if (!dc || m.horzRes <= 0 || m.vertRes <= 0) return nullptr;
    auto job = std::make_unique<Job>(m_view);
    job->metrics = m;
    m_pages = BeginJobLayout(job->job, m);
    return job;
}

void TimingPrintout::OnPreparePrinting() {
    // The page count: the job's layout, given back at once.
    const PrinterMetrics m = MetricsOf(*this);
    if (m.horzRes <= 0 || m.vertRes <= 0) return;
    AppPrintJob job(m_view);
    m_pages = BeginJobLayout(job, m);
}

void TimingPrintout::OnBeginPrinting() { m_job = BeginJob(); }

void TimingPrintout::OnEndPrinting() { m_job.reset(); }

bool TimingPrintout::HasPage(int page) { return page >= 1 && page <= m_pages; }

void TimingPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = m_pages;
}

bool TimingPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc) return false;
    // A page asked for outside a document is a job of its own.
    std::unique_ptr<Job> own;
    Job* job = m_job.get();
    if (!job) {
        own = BeginJob();
        job = own.get();
    }
    if (!job) return false;
    PageSurface surface(*dc, job->metrics);
    job->job.PrintPage(surface.Surface(), page);
    return true;
}

void ParameterTablePrintout::OnPreparePrinting() {
    const PrinterMetrics m = MetricsOf(*this);
    PageTextSurface measure(m);  // as its pages measure
    m_pages = ParameterTablePages(MeasureParameterTable(measure.Surface(), m_job), m);
}

void ParameterTablePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = std::max(1, m_pages.PageCount());
}

bool ParameterTablePrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc) return false;
    const PrinterMetrics m = MetricsOf(*this);
    if (m.horzRes <= 0 || m.vertRes <= 0) return false;
    PageSurface surface(*dc, m);
    PrintParameterTablePage(surface.Surface(), m_job, MeasureParameterTable(surface.Surface(), m_job), m_pages, m, page);
    return true;
}

wxPrintData& ApplicationPrintData() {
    // The system's default printer until the user chooses another.
    static wxPrintData data = [] {
        wxPrintData d;
        std::string name;
        if (GetDefaultPrinterName(name)) d.SetPrinterName(wxString::FromUTF8(name));
        return d;
    }();
    return data;
}

bool RunPrintJob(wxWindow* parent, wxPrintout& printout, bool prompt) {
    // A printer the spooler does not list (printing to a file, say) is reached only through the
    // system's dialog: without it the job would wait for that printer for ever.
    if (!CanPrintWithoutDialog(ApplicationPrintData().GetPrinterName().utf8_string())) prompt = true;
    wxPrintDialogData dialogData(ApplicationPrintData());
    wxPrinter printer(&dialogData);
    const bool done = printer.Print(parent, &printout, prompt);
    if (done) ApplicationPrintData() = printer.GetPrintDialogData().GetPrintData();
    return done;
}

bool PrintDiagram(wxWindow* parent, CTimingView& view, bool prompt) {
    TimingPrintout printout(view);
    return RunPrintJob(parent, printout, prompt);
}

namespace {
// The preview's Print button: close the preview; the owner then prints once.
class PreviewBar : public wxPreviewControlBar {
public:
    PreviewBar(wxPrintPreviewBase* preview, wxWindow* parent, bool& printRequested)
        : wxPreviewControlBar(preview, wxPREVIEW_DEFAULT | wxPREVIEW_PRINT, parent), m_printRequested(printRequested) {}
    void CreateButtons() override {
        wxPreviewControlBar::CreateButtons();
        Bind(wxEVT_BUTTON, &PreviewBar::OnPrintRequested, this, wxID_PREVIEW_PRINT);
    }

private:
    void OnPrintRequested(wxCommandEvent&) {
        m_printRequested = true;
        GetParent()->Close();
    }
    bool& m_printRequested;
};

class PreviewFrame : public wxPreviewFrame {
public:
    PreviewFrame(wxPrintPreview* preview, wxWindow* parent, std::function<void(bool)> afterClose)
        : wxPreviewFrame(preview, parent, "Print Preview", wxDefaultPosition, wxSize(900, 700)),
          m_afterClose(std::move(afterClose)) {}
    ~PreviewFrame() override {
        if (m_afterClose) {
            wxWindow* owner = GetParent();
            auto after = m_afterClose;
            const bool print = m_printRequested;
            if (owner) owner->CallAfter([after, print] { after(print); });
        }
    }
    void CreateControlBar() override {
        m_controlBar = new PreviewBar(m_printPreview, this, m_printRequested);
        m_controlBar->CreateButtons();
    }

private:
    std::function<void(bool)> m_afterClose;
    bool m_printRequested = false;
};
}  // namespace

wxFrame* PreviewDiagram(wxWindow* parent, CTimingView& view, std::function<void(bool)> afterClose) {
    wxPrintDialogData dialogData(ApplicationPrintData());
    auto* preview = new wxPrintPreview(new TimingPrintout(view), new TimingPrintout(view), &dialogData);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox("The command could not be carried out.", "Velmora", wxOK | wxICON_ERROR, parent);
        return nullptr;
    }
    auto* frame = new PreviewFrame(preview, parent, std::move(afterClose));
    frame->Initialize();
    frame->Show();
    return frame;
}

}  // namespace view
