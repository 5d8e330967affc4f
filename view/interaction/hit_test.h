#pragma once
// What lies under a point of the diagram: a pure function of the view's transform, its rows and
// the diagram's objects. The objects are pointed to until the next edit of the document; the
// next mouse move tests again.
#include "document/model/records.h"
#include "document/object_ref.h"

#include <vector>
#include "view/interaction/tool_mode.h"
#include "view/selection.h"

namespace view {

class CTimingView;
class ViewTransform;

// The point under test: a time, a depth (positive downwards), and the logical x from the
// window's left edge (with the name column's width added in a pane without names) for the
// name-column tests.
struct HitPoint {
    double t = 0.0;
    double y = 0.0;
    double logicalX = 0.0;
    bool hasDevicePoint = true;  // the view holds a mouse position
};

enum DrawingHandle : int { kHandleBody = 0, kHandleFirst = 1, kHandleSecond = 2, kHandleX2Y1 = 3, kHandleX1Y2 = 4 };

struct HitResult {
    int kind = kHoverNone;     // HoverKind
    void* row = nullptr;       // the waveform-list item of a row hit
    int index = 0;             // edge: odd transition index; state: even record index
    Edge* edge = nullptr;      // edge: the record before the transition; state: the state's record
    Edge* next = nullptr;      // edge: the record the transition starts; state: the record after it
    double time = 0.0;         // edge or state: the start of the record found; time break: its time
    int rowY = 0;              // the row's bottom as a logical y (negative)
    Relationship* relationship = nullptr;
    Annotation* annotation = nullptr;
    CustomRuler* ruler = nullptr;
    int graduation = -1;
    SampleEvent* sampleEvent = nullptr;
    FlagEvent* flagEvent = nullptr;
    Drawing* drawing = nullptr;
    int onLabel = 0;
    int handle = kHandleBody;
    int hintId = 57345;
    const char* hint = "Ready";

    Waveform* Wave() const {
        return row && IsWaveformKind(KindOf(row)) ? static_cast<Waveform*>(row) : nullptr;
    }
    // The object a drag or a dialog acts on (none for rows, edges and states).
    void* Object() const;
    // What was hit as a reference that outlives edits, undo and redo (the hover item and the
    // selection hold the same kind of reference).
    ObjectRef Ref(const ObjectLists& lists) const;
};

// The relationships by the depths their arrows and labels cover, so that a test looks only at
// those near the point; built again whenever the view's run-time geometry changed.
class RelationshipIndex {
public:
    void Refresh(const CTimingView& view);
    // The first relationship in list order that the test accepts among those near depth y.
    template <class Test>
    Relationship* Find(double y, Test&& test) const;

private:
    struct Entry {
        int order;
        Relationship* r;
    };
    long m_generation = -1;
    const ListHeader* m_list = nullptr;
    int m_count = -1;
    std::vector<std::vector<Entry>> m_buckets;  // by depth / kBucket from m_first
    std::vector<Entry> m_wide;                  // spanning too many buckets to file
    int m_first = 0;
};

// The whole test in its order of precedence; the hint is the status text to show. With an index
// the relationships are looked up through it.
HitResult HitTest(const CTimingView& view, const HitPoint& p, ToolMode mode, const RelationshipIndex* index = nullptr);

// The edge or state of a signal, clock or bus at time t (kind kHoverNone when none).
HitResult HitTestEdgesAndStates(const ViewTransform& view, const Waveform* w, double t, bool withUncertainty);

// The row at a logical y (negative downwards) as the layout's WaveformAtY finds it, with the
// row's bottom; none when no row's band holds y.
void* RowAtLogicalY(const CTimingView& view, int y, int* rowY);

// Per-kind tests (t in femtoseconds, y a depth).
Drawing* HitTestDrawings(const CTimingView& view, double t, double y, int* onLabel, int* handle);
bool HitTestDrawing(const CTimingView& view, const Drawing* d, double t, double y, int* onLabel, int* handle);
Annotation* HitTestAnnotations(const CTimingView& view, double t, double y);
Relationship* HitTestRelationships(const CTimingView& view, double t, double y, int* onLabel,
                                   const RelationshipIndex* index = nullptr);
SampleEvent* HitTestSampleEvents(const CTimingView& view, double t, double y, int* onLabel);
FlagEvent* HitTestFlagEvents(const CTimingView& view, double t, double y, int* onLabel);
bool HitTestTimeBreaks(const ViewTransform& view, double t, double y, double* breakTime);
CustomRuler* HitTestGraduations(const CTimingView& view, double t, double y, int* graduation);
// a, b the segment's ends, c its fixed coordinate; vertical: time fixed at c, y from a to b.
bool HitTestSegment(const ViewTransform& view, double t, double y, double a, double b, double c, bool vertical,
                    int* end);

}  // namespace view
