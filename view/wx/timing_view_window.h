#pragma once
// The diagram view's window: a scrolled window that paints its CTimingView through a back
// buffer and answers the document's requests to its views. Put one in each splitter pane of a
// diagram's child frame; paneId is row x 16 + column of the pane (1: a right-hand pane without
// the name column).
#include <memory>
#include <utility>

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include "document/change_set.h"
#include "document/diagram_view_sink.h"
#include "view/timing_doc_source.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"
#include "view/view_painted_geometry.h"
#include "view/view_updater.h"
#include "view/wx/print_commands.h"

class CTimingDoc;

namespace view {

class LabelMeasure;
struct KeptTextMetrics;

class TimingViewWindow : public wxScrolledWindow, public DiagramViewSink {
public:
    TimingViewWindow(wxWindow* parent, CTimingDoc& doc, int paneId = 0, wxWindowID id = wxID_ANY);
    ~TimingViewWindow() override;

    CTimingView& GetView() { return *m_view; }
    ViewInteraction& GetInteraction() { return *m_interaction; }
    CTimingDoc& GetDoc() { return m_doc; }
    void SetPaneId(int paneId);

    // DiagramViewSink
    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override;
    void OnDiagramChanged(const ChangeSet& change) override;
    void InvalidateView() override;
    bool GestureUnderway() const override;
    void EndGesture() override;
    void ClearSelection() override;
    void DrawMarkedWaveformIcon(bool show) override;
    void RedrawWaveformRow(Waveform* waveform, bool windowRelative) override;
    void UpdateScrollSizes() override;
    void ScrollToPosition(double time, double y, bool force) override;
    int GetDiagramWidthMm() const override;
    double GetWidestDiagramMm() const override;
    void RefreshLayout() override;
    void MeasureObjectLabel(const void* object, double* width, double* height) override;
    double XDistanceToTime(int dx) const override { return m_view->Transform().XDistanceToTime(dx); }
    const PaintedGeometry* Painted() const override { return m_painted.get(); }

    // The parameters spreadsheet's Print: the view's print-parameters request, then File/Print.
    void PrintParameters();

    // The whole diagram drawn as it shows on the screen into a bitmap of the client's size.
    wxBitmap RenderToBitmap();
    // The picture and the mouse feedback over it, as the window shows them.
    wxBitmap RenderWithFeedback();
    // The picture the window keeps between paints, as its last paint left it.
    const wxBitmap& KeptPicture() const { return m_buffer; }

    // For the interaction core's host: the picture is drawn again at the next paint; a live
    // drag's rows are drawn again in the kept picture; scrolling by pixels.
    void RepaintPicture();
    void PaintRows(const std::vector<Waveform*>& rows);
    // Only these rectangles of the picture (the view's logical units) are painted again at the
    // next paint.
    void RepaintArea(const std::vector<LRect>& area);
    void ScrollToPixels(int xPx, int yPx);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void Render(wxBitmap& target);
    void SyncViewState();
    // A print job (this window's or another's) holds the views' output until it ends.
    bool PrintInProgress() const;
    // The scroll range follows the diagram's extent.
    void SetVirtualExtent(const ViewRefresh& refresh);
    void DrawFeedback(wxDC& dc);
    // Mouse and keys, forwarded to the interaction core.
    void OnMouse(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnScrolled(wxScrollWinEvent& event);

    CTimingDoc& m_doc;
    TimingDocSource m_source;
    std::unique_ptr<CTimingView> m_view;
    std::unique_ptr<ViewPaintedGeometry> m_painted;  // of m_view
    std::unique_ptr<DiagramPrintCommands> m_print;
    std::unique_ptr<LabelMeasure> m_measure;  // made at the first measure
    DrawSurface& MeasureSurface();
    // What the measure surface keeps, shared by the paints: a paint measures the labels the
    // last one did.
    KeptTextMetrics& PaintMetrics();
    wxBitmap m_buffer;
    bool m_pictureValid = false;  // m_buffer shows the model as it is
    wxPoint m_pictureStart;       // the scroll position m_buffer was drawn at
    std::vector<LRect> m_staleArea;  // but for these rectangles, painted again at the next paint
    std::unique_ptr<ViewUpdater> m_updater;  // what a change of the document does to m_view
    std::unique_ptr<ViewHost> m_host;
    std::unique_ptr<ViewInteraction> m_interaction;
    bool m_shown = false;  // painted once at its real size
    bool m_relayingOut = false;  // inside RefreshLayout: a paint shows the last picture
    static constexpr int kScrollUnit = 10;  // pixels per scroll step
    // The widest scroll range in pixels: the toolkit keeps its positions in ints.
    static constexpr double kWidestPx = 1.0e9;
};

}  // namespace view
