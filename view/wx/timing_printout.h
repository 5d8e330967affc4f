#pragma once
// Printing and print preview of a diagram view through wx printing: the pages come from the
// view's print job (view/print/), each drawn by the view's own paint on the printer's device
// context. The preview's Print button closes the preview first and then prints once.
#include <functional>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/print.h>

#include "view/print/parameter_table.h"
#include "view/timing_view.h"
#include "view/wx/wx_surface.h"

class wxGCDC;

namespace view {

// The page as its texts are measured: at one fine resolution over a scratch bitmap (nothing drawn
// on it is kept), so that a page lays its texts out alike on every printer and in a preview at
// every zoom. How wide a text measures varies a few per cent with the pixels a font is drawn in;
// the gaps the layout leaves between texts take that up on paper.
class PageTextSurface {
public:
    explicit PageTextSurface(const PrinterMetrics& m);
    WxSurface& Surface() { return m_surface; }

private:
    wxBitmap m_one;
    wxMemoryDC m_dc;
    WxSurface m_surface;
};

// The printer's context as a surface. A preview hands a picture of the page smaller than the
// printer's: the page is laid out in the printer's dots and drawn in the picture's own pixels.
// Either way its texts measure on the page's text surface, so that the preview at any zoom is the
// printed page scaled. A printer's own context clips to rectangles only, and a page excludes the
// name column and the time-scale band from its clip: a graphics context on the same page can do
// that.
class PageSurface {
public:
    PageSurface(wxDC& dc, const PrinterMetrics& m);
    ~PageSurface();
    WxSurface& Surface() { return *m_surface; }

private:
    PageTextSurface m_texts;
    std::unique_ptr<wxGCDC> m_gc;
    std::unique_ptr<WxSurface> m_surface;
};

class TimingPrintout : public wxPrintout {
public:
    TimingPrintout(CTimingView& view, const wxString& title = "Velmora");

    ~TimingPrintout() override;
    void OnPreparePrinting() override;
    // The diagram takes its print shape from the start of the document to its end (a preview
    // brackets each page it draws this way, so between them the diagram is as the user left it).
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    int PageCount() const { return m_pages; }

private:
    class Job;
    std::unique_ptr<Job> BeginJob();
    CTimingView& m_view;
    int m_pages = 1;
    std::unique_ptr<Job> m_job;
};

// The table of a diagram's parameters on paper-sized pages.
class ParameterTablePrintout : public wxPrintout {
public:
    explicit ParameterTablePrintout(const ParameterTableJob& job) : wxPrintout("Velmora"), m_job(job) {}
    void OnPreparePrinting() override;
    bool HasPage(int page) override { return page >= 1 && page <= m_pages.PageCount(); }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

private:
    ParameterTableJob m_job;
    PageLayout m_pages;
};

// The printer the application prints on (its name and paper); shared by print, preview and setup.
wxPrintData& ApplicationPrintData();

// Runs one print job on the application's printer; prompt shows the system's print dialog first,
// as does a printer that cannot be reached without it. False when nothing printed.
bool RunPrintJob(wxWindow* parent, wxPrintout& printout, bool prompt);
// Prints the diagram; prompt shows the system's print dialog first. False when nothing printed.
bool PrintDiagram(wxWindow* parent, CTimingView& view, bool prompt);
// Opens the print preview (none when it cannot start). Closing it calls afterClose with true when
// its Print button closed it.
wxFrame* PreviewDiagram(wxWindow* parent, CTimingView& view, std::function<void(bool printRequested)> afterClose = {});

}  // namespace view
