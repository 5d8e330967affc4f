#pragma once
// The pointer's drags of the diagram's objects: a relationship or a flag up or down, a sample
// event's marker, an annotation (dragged, or moved from the context menu until the next click),
// and the labels of each. The feedback shows where the release puts the object; the release
// records the move as one edit.
#include <vector>

#include "view/interaction/hover_tracker.h"

namespace view {

class InPlaceEdit;

class ObjectMoveTool {
public:
    ObjectMoveTool(ToolContext& ctx, HoverTracker& hover, InPlaceEdit& edit) : m_ctx(ctx), m_hover(hover), m_edit(edit) {}
    // A press on the hovered sample event.
    bool PressSample();
    // A press on the hovered relationship, flag or annotation at diagram point d.
    bool Press(DiagPoint d);
    // A pressed relationship or flag becomes a drag once the mouse leaves its depth.
    void Move();
    // The release of a drag: false when it is a selection click instead.
    bool Release(MouseFlags flags);
    // Move from the context menu: the annotation follows the mouse until the next click.
    void StartMove(Annotation* a);
    // The feedback of the dragged annotation or sample event where the release would put it;
    // false when no such drag is on (the hover frame is drawn instead).
    bool DragShapes(std::vector<FeedbackShape>& shapes);
    void EraseOutline(bool repaint);
    // A repaint dropped the feedback.
    void Forget() { m_outlineShown = false; }

private:
    bool ReleaseRelationship(DiagPoint r);
    bool ReleaseFlag(DiagPoint r);
    bool ReleaseSample(DiagPoint r);
    bool ReleaseAnnotation(DiagPoint r, MouseFlags flags);
    // The grey frame of an annotation's text box placed at a point; the place a release moves it to.
    void ShowAnnotationOutline(const Annotation* a, DiagPoint at);
    // The lane depth a dragged sample event's marker is dropped at, for a release at that depth.
    double SampleEventDropDepth(double releaseDepth) const;

    ToolContext& m_ctx;
    HoverTracker& m_hover;
    InPlaceEdit& m_edit;
    DiagPoint m_pressAnnotation;  // press in whole display units, for annotation drags
    DiagPoint m_annotationAt;     // the moved annotation's place
    bool m_outlineShown = false;
    FeedbackShape m_outline;
};

}  // namespace view
