#pragma once
// What a diagram document asks of each of its views. The diagram view implements it; tests use
// fakes. A view without a window (or before it has one) answers every request safely.
#include "document/painted_geometry.h"
#include "platform/doc_view.h"

struct ChangeSet;

struct Waveform;

// Passed for a scroll coordinate that stays where it is.
constexpr int kKeepScrollPosition = -2;
// Width a view reports for the diagram when it has no window to measure.
constexpr int kDefaultDiagramWidthMm = 100;
// Widest diagram of a view that can scroll across any width.
constexpr double kNoWidthLimit = 1e300;

class DiagramViewSink : public View {
public:
    // The diagram changed as the change set says (an edit, undo or redo). A view that does not
    // tell changes apart updates as for any other change.
    virtual void OnDiagramChanged(const ChangeSet& change) { OnUpdate(nullptr, 0, nullptr); }
    // Invalidates the whole window, erasing it.
    virtual void InvalidateView() {}
    // A press-move-release gesture under way in the view (a drag writes the records live, and
    // only its release records the edit).
    virtual bool GestureUnderway() const { return false; }
    // Ends such a gesture as its release would, so that what a command then reads or writes is
    // the diagram as recorded; the button's own release later ends nothing.
    virtual void EndGesture() {}
    // Removes the hover and selection marks and frees the selection.
    virtual void ClearSelection() {}
    // Draws (true) or blanks (false) the icon beside the snap-to-clock reference waveform.
    virtual void DrawMarkedWaveformIcon(bool show) {}
    // Redraws one row in place with its current selection state.
    virtual void RedrawWaveformRow(Waveform* waveform, bool windowRelative) {}
    virtual void UpdateScrollSizes() {}
    // Time in value units and vertical position, either kKeepScrollPosition. A double: a time
    // far along a long row in ps is past the int range.
    virtual void ScrollToPosition(double time, double y, bool force) {}
    // Width in mm from time 0 to where the diagram may end and still show its end (1 to 500).
    virtual int GetDiagramWidthMm() const { return kDefaultDiagramWidthMm; }
    // Width in mm of the widest diagram the view can scroll across and draw (its toolkit's
    // scroll range); none: no limit. A zoom that would make the diagram wider is not taken.
    virtual double GetWidestDiagramMm() const { return kNoWidthLimit; }
    // Takes the document's zoom, regenerates clocks and layout, updates the scroll sizes.
    virtual void RefreshLayout() {}
    // The extent of a relationship's, sample event's or flag event's label: width as a time span
    // and height; (0, 0) for a label at a set position or when nothing can be measured.
    virtual void MeasureObjectLabel(const void* object, double* width, double* height) {
        *width = 0.0;
        *height = 0.0;
    }
    // The time span that a logical distance covers at the view's zoom.
    virtual double XDistanceToTime(int dx) const { return 0.0; }
    // Where the view last painted its objects; none from a view that does not paint.
    virtual const PaintedGeometry* Painted() const { return nullptr; }
};

// The geometry view painted, none without a view.
inline const PaintedGeometry* PaintedBy(const DiagramViewSink* view) { return view ? view->Painted() : nullptr; }
