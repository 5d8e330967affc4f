#pragma once
// One print (or preview rendering) of a diagram: for its duration the rows that are not printed
// are hidden, the view takes the print zoom, text scale and pans, and the name zone turns white;
// End (or the destructor) gives everything back exactly as it was, including the geometry that
// the paint writes into the records.
#include <functional>
#include <memory>
#include <vector>

#include "document/model/list.h"
#include "platform/print_context.h"
#include "settings/settings_record.h"
#include "view/draw_surface.h"
#include "view/print/page_decor.h"
#include "view/hidden_rows_scope.h"
#include "view/painted_labels.h"
#include "view/painted_places.h"
#include "view/print/page_layout.h"

namespace view {

class CTimingView;
class DiagramGeometrySnapshot;

class DiagramPrintJob {
public:
    // settings: the application's record (the job prints with a copy whose name zone is white).
    DiagramPrintJob(CTimingView& view, const SettingsRecord& settings, const PrintChoices& choices);
    ~DiagramPrintJob();
    DiagramPrintJob(const DiagramPrintJob&) = delete;
    DiagramPrintJob& operator=(const DiagramPrintJob&) = delete;

    // Told of the job's output when it begins and of none when it ends: the application's own
    // output follows (its hidden-object rules read it).
    std::function<void(const PrintContext*)> onOutput;

    // Lays the job out for the printer; measure is a surface of the printer (texts are measured
    // on it). Returns the page count.
    int Begin(DrawSurface& measure, const PrinterMetrics& printer);
    // Draws page (from 1) on dc, a printing surface of the printer's page size.
    void PrintPage(DrawSurface& dc, int page);
    void End();

    const PageLayout& Layout() const { return m_layout; }
    const PageSetup& Setup() const { return m_setup; }
    const PageTexts& Texts() const { return m_texts; }
    const PrintContext& Output() const { return m_output; }
    int RangeOffset() const { return m_rangeOffset; }
    double DiagramHeight() const { return m_diagramHeight; }
    // The printed page's rectangle (logical) of the last PrintPage.
    const LRect& LastPageRect() const { return m_lastPage; }

private:
    // Sets dc's origin (and the output's page column) for page.
    void PlacePage(DrawSurface& dc, int page);
    CTimingView& m_view;
    SettingsRecord m_settings;
    PrintChoices m_choices;
    PrinterMetrics m_printer;
    PageSetup m_setup;
    PageLayout m_layout;
    PageTexts m_texts;
    int m_rangeOffset = 0;
    double m_diagramHeight = 0.0;
    LRect m_lastPage;
    bool m_begun = false;
    // What the job changes and gives back.
    PrintContext m_output;
    const SettingsRecord* m_savedSettings = nullptr;
    const PrintContext* m_savedOutput = nullptr;
    double m_savedZoom = 1.0;
    int m_savedScroll[2] = {0, 0};
    std::unique_ptr<DiagramGeometrySnapshot> m_geometry;
    PaintedLabels m_savedLabels;  // the view's, put back at the end
    PaintedPlaces m_savedPlaces;
    std::unique_ptr<HiddenRowsScope> m_rows;
};

}  // namespace view
