#pragma once
// DiagramViews: what one CTimingDoc tells all its diagram views at once (Views()). Each call walks
// the views in the order they were added; views that are no diagram views are skipped.
// Definitions: diagram_views.cpp.
class CTimingDoc;
class DiagramContent;
class DiagramViewSink;
class Document;
class RelationshipLayout;
struct ChangeSet;
struct Waveform;

class DiagramViews {
public:
    DiagramViews(Document& doc, DiagramContent& content, RelationshipLayout& layout)
        : m_doc(doc), m_content(content), m_layout(layout) {}
    DiagramViews(const DiagramViews&) = delete;
    DiagramViews& operator=(const DiagramViews&) = delete;

    DiagramViewSink* GetFirstDiagramView() const;
    // Every view, diagram view or not, redraws everything (an update with no hint).
    void RedrawAll();
    // Hands every view the change set of a change of the diagram (views that take no change sets
    // update as for any change): the history's steps, and the few settings changed outside it.
    void TellChanged(const ChangeSet& change);
    void InvalidateAllViews();
    void ClearSelectionInViews();
    // Whether a view has a gesture under way; ends every such gesture as its release would
    // (before a save, a close, an export or any command that reads or writes the diagram).
    bool GestureUnderway() const;
    void EndGestures();
    void DrawMarkedWaveformIcons(bool draw);
    // With busFlag a bit row stands for its bus, and an expanded bus redraws its bit rows too.
    void SelectWaveformInViews(Waveform* waveform, bool busFlag, bool keepSelection);
    // value is a time in value units when isTime, else a vertical position.
    void ScrollAllViews(double value, bool isTime);
    void UpdateAllScrollSizes();

private:
    Document& m_doc;
    DiagramContent& m_content;
    RelationshipLayout& m_layout;
};

// The views of doc, for a caller that holds the document only to tell its views.
DiagramViews& ViewsOf(CTimingDoc& doc);
