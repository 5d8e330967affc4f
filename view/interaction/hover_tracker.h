#pragma once
// Hover tracking: what lies under the mouse, what a press there would drag, the cursor it shows,
// the hover frame and the time cursor. The drags read the candidates the last hover left.
#include <vector>

#include "view/interaction/hit_test.h"
#include "view/interaction/tool_context.h"

namespace view {

// What a press at the hovered point would drag; set by each hover in the pointer tools and kept
// through the drag that follows.
struct PressCandidates {
    // The time-scale band and the name column's border.
    bool onBorder = false, onRefCursor = false, onEndMarker = false;
    double scaleAnchor = -1.0;  // the time under a press that pans the scale; -1 none
    // An edge the pointer can drag (the record before its transition).
    double edgeTime = -1.0;
    Waveform* wave = nullptr;
    int record = 0;
    double breakTime = -1.0;
    double graduationTime = -1.0;  // whole display units
    CustomRuler* ruler = nullptr;
    int graduation = -1;
    Relationship* relationship = nullptr;
    int relationshipY = -1;
    SampleEvent* sample = nullptr;
    Drawing* drawing = nullptr;
    int handle = 0;
    FlagEvent* flag = nullptr;
    int flagY = -1;
    Annotation* annotation = nullptr;
    int grabPart = 0;       // the label is grabbed, not the object
    DiagPoint grabOffset;   // the label's corner from the press
    // Forgets the objects a hover found (the band's marks and the annotation stay).
    void Reset();
};

// The frame of a sample event's marker (or its label), times and depths.
void SampleEventBox(const CTimingView& view, const SampleEvent* e, bool label, double& t0, double& t1, double& d0,
                    double& d1);

class HoverTracker {
public:
    explicit HoverTracker(ToolContext& ctx) : m_ctx(ctx) {}

    // Tests the point of the last move: the hit, its reference, the status, the candidates of a
    // press; the cursor it shows.
    int Probe();
    // Hovers are nested: only the outermost draws and erases its shapes.
    bool Counted();
    void Show(const std::vector<FeedbackShape>& shapes);
    // False while an inner hover is undone; true when the outermost one erased its shapes.
    bool Off();
    int Level() const { return m_level; }
    // The mouse entered the view: whatever the last hover left goes, the count starts afresh.
    void Enter();
    // A full repaint dropped the shapes.
    void Forget();
    // The document changed: the hit and the candidates may name what is gone.
    void ForgetHit();
    // False when an edit since the last move removed or replaced what the hover item names.
    bool StillThere() const;

    void HoverBoxShapes(std::vector<FeedbackShape>& out) const;
    void TimeCursorShapes(std::vector<FeedbackShape>& out) const;
    // The hover box of what the hit test found (times and depths); false when nothing is framed.
    bool HoverBox(double& t0, double& t1, double& d0, double& d1) const;
    RelationshipIndex* RelationIndex() { return &m_relationIndex; }

    PressCandidates candidates;
    bool tracking = false;  // the mouse is in the view

private:
    int ScaleBandCursor(LogicalPoint l, DiagPoint d, int cursor);
    void HitAt(DiagPoint d, double column);
    int TakeCandidates(DiagPoint d, int cursor);

    ToolContext& m_ctx;
    RelationshipIndex m_relationIndex;
    ObjectRef m_hoverRef;  // the hover item as a reference: a press checks it still names what was hit
    HitResult m_refOf;     // the hit m_hoverRef was made of
    int m_level = -1;
    std::vector<FeedbackShape> m_shapes;  // what the last outermost hover drew
};

}  // namespace view
