#pragma once
// Printing and print preview of a diagram view: pages across the time axis and down the rows,
// each drawn by the view's own paint on the printer's device context. The preview's Print
// button closes the preview first and then prints once, without asking again.
#include <wx/print.h>

#include "view/timing_view.h"

namespace view {

class TimingPrintout : public wxPrintout {
public:
    TimingPrintout(CTimingView& view, const wxString& title = "Velmora");

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    int PagesAcross() const { return m_across; }
    int PagesDown() const { return m_down; }

private:
    // The page's drawable size in logical units and the share of it that shows diagram times.
    void Layout(double& usableW, double& usableH) const;

    CTimingView& m_view;
    int m_across = 1;
    int m_down = 1;
};

// Runs the print dialog (prompt) or prints at once on the default printer.
bool PrintDiagram(wxWindow* parent, CTimingView& view, bool prompt);
// Opens the print preview; its Print button closes it and then prints the diagram once.
void PreviewDiagram(wxWindow* parent, CTimingView& view);

}  // namespace view
