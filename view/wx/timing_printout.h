#pragma once
// Printing and print preview of a diagram view through wx printing: the pages come from the
// view's print job (view/print/), each drawn by the view's own paint on the printer's device
// context. The preview's Print button closes the preview first and then prints once.
#include <functional>
#include <memory>

#include <wx/frame.h>
#include <wx/print.h>

#include "view/print/parameter_table.h"
#include "view/timing_view.h"

namespace view {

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
