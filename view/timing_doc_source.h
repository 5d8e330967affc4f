/*
 * Adapts a CTimingDoc to the DiagramSource interface the view draws from. It holds only a
 * reference to the document, so every accessor reads the document's lists, settings block and
 * clipboard options afresh on each call and keeps no copy. Zoom fitting and lane bookkeeping go
 * through the document's zoom and layout objects. The engine queries are declared here and
 * implemented elsewhere.
 */
#pragma once
// The view's access to a CTimingDoc: its lists, its settings block and clipboard options.
#include "document/diagram_zoom.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "view/diagram_source.h"

namespace view {

class TimingDocSource : public DiagramSource {
public:
    // Only a reference is kept, so the document must outlive this source and any view that reads
    // through it.
    explicit TimingDocSource(CTimingDoc& doc) : m_doc(doc) {}

    // Returns the document's own list pointer as it stands at the call, so a list the document
    // replaces shows on the next call.
    ListHeader* Waveforms() const override { return m_doc.m_waveforms; }
    ListHeader* Relationships() const override { return m_doc.m_relationships; }
    ListHeader* Annotations() const override { return m_doc.m_annotations; }
    ListHeader* Drawings() const override { return m_doc.m_drawings; }
    ListHeader* SampleEvents() const override { return m_doc.m_sampleEvents; }
    ListHeader* FlagEvents() const override { return m_doc.m_flagEvents; }
    ListHeader* TimeBreaks() const override { return m_doc.m_timeBreaks; }
    // Settings are read straight from the document's settings block each time, so a change there
    // needs no notice to this object.
    double EndTime() const override { return m_doc.m_diagramSettings.endOfDiagram; }
    int NameColumnWidth() const override { return m_doc.m_diagramSettings.nameColumnWidth; }
    int Unit() const override { return m_doc.m_diagramSettings.shownUnit; }
    int ValueUnit() const override { return m_doc.m_diagramSettings.valueUnit; }
    double Zoom() const override { return m_doc.m_diagramSettings.zoom; }
    double FullViewZoom(int widthMm) const override { return m_doc.Zoom().GetFullViewZoom(widthMm); }
    const DiagramLook& Look() const override;
    const ClipboardOptions& Clipboard() const override { return m_doc.m_clipboardOptions; }
    void DiagramExtent(double& depth, double& end, int showHidden, std::int32_t defaultHeight,
                       const PaintedLabels* boxes = nullptr) const override;
    // The view's caches remember this counter with the row depths and build the depths again once
    // it differs, because rows below a row that took or gave up a lane stand lower.
    std::uint64_t LaneCountChanges() const override { return m_doc.Layout().m_laneCountChanges; }
    void DiagramExtentWithLanes(double& depth, double& end, int showHidden, std::int32_t defaultHeight,
                                int unhostedLanes, std::int32_t belowY, const PaintedLabels* boxes = nullptr) const override;
    // Passes 1 to the layout's own recalculation.
    void RecalcLayout() override { m_doc.Layout().RecalcLayout(1); }

    // The document's engine.
    double EdgeTime(const Waveform* w, int index) const override;
    double EdgeTimeBound(const Waveform* w, int transition, int late) const override;
    double EdgeUncertainty(const Waveform* w, const Edge* e, int which) const override;
    int TransitionKind(const Waveform* w, const Edge* from, const Edge* to) const override;
    int StateAfterLastEdge(const Waveform* w) const override;
    int EdgeLabel(LabelWalk& walk, const Waveform* w, const Edge* e, std::string& out) const override;
    std::string RelationshipLabelText(const Relationship* r) const override;
    std::string SampleEventLabelText(const SampleEvent* e) const override;
    std::string FlagLabelText(const FlagEvent* f) const override;
    std::string RulerLabelText(const CustomRuler* r, int labelType, const std::string& templ, int number,
                               double time) const override;
    int CheckConstraintValue(Relationship* r, double m) const override;
    LanesOfRows ArrowLayout(int showHidden) const override;
    LanesOfRows ArrowLayoutOfRows(int showHidden, const std::vector<std::size_t>& rows,
                                  const std::vector<const void*>* items = nullptr) const override;

    // Hands out a non-const document even through a const source, because the stored reference is
    // non-const.
    CTimingDoc& Document() const { return m_doc; }

private:
    CTimingDoc& m_doc;
    // Mutable, so the const Look() may write it.
    mutable DiagramLook m_look;
};

// The diagram's settings block as the view's look.
void FillDiagramLook(const DiagramSettings& s, DiagramLook& look);

}  // namespace view
