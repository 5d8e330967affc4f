/*
 * Adapts the timing document to the view's diagram source. Look, extents, edge times and
 * uncertainties, labels, constraint checks and arrow lanes are each passed on to the document's
 * layout, label, delay or edge-timing functions. Look() refills a kept DiagramLook from the
 * document's settings on each call, so its reference shows the current settings until the next
 * call rewrites it. The extents take the larger of the base DiagramSource result and the layout's
 * height, and the larger of that end and the document's end of diagram.
 */
#include "view/timing_doc_source.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "document/app_services.h"
#include "document/delay_propagation.h"
#include "document/edge_timing.h"
#include "document/label_texts.h"
#include "document/model/lookups.h"
#include "document/relationship_lanes.h"
#include "document/relationship_layout.h"

namespace view {

// Header text, fonts and colours come from settings 0 to 2, footer ones from 3 to 5. A subscript
// percent that is not positive falls back to 80, and a print font ratio that is not positive falls
// back to 100.
void FillDiagramLook(const DiagramSettings& s, DiagramLook& look) {
    look.undefStateHatch = s.undefinedHatch;
    look.uncertaintyHatch = s.uncertaintyHatch;
    look.invalidColour = s.invalidColour;
    look.uncertaintyColour = s.uncertaintyColour;
    look.subscriptFirstChars = s.subscriptFirstChar;
    look.subscriptPercent = s.subscriptPercent > 0 ? s.subscriptPercent : 80;
    look.subscriptOffset = s.subscriptOffset;
    for (int i = 0; i < 3; ++i) {
        look.headerText[i] = s.headerFooterText[i];
        look.footerText[i] = s.headerFooterText[i + 3];
        look.headerFont[i] = s.headerFooterFont[i];
        look.footerFont[i] = s.headerFooterFont[i + 3];
        look.headerColour[i] = s.headerFooterColour[i];
        look.footerColour[i] = s.headerFooterColour[i + 3];
    }
    look.leftMarginMm = s.marginLeft;
    look.rightMarginMm = s.marginRight;
    look.topMarginMm = s.marginTop;
    look.bottomMarginMm = s.marginBottom;
    look.printFontRatio = s.printFontRatio > 0 ? s.printFontRatio : 100;
    look.snapClockName = s.markedWaveform;
    look.properties.title = s.properties[kPropTitle];
    look.properties.subject = s.properties[kPropSubject];
    look.properties.author = s.properties[kPropAuthor];
    look.properties.company = s.properties[kPropCompany];
    look.properties.version = s.properties[kPropVersion];
    look.properties.revision = s.properties[kPropRevision];
    look.properties.docnum = s.properties[kPropDocNumber];
    look.properties.day = s.day;
    look.properties.month = s.month;
    look.properties.year = s.year;
}

const DiagramLook& TimingDocSource::Look() const {
    // Rewrites m_look on every call, even from this const method.
    FillDiagramLook(m_doc.m_diagramSettings, m_look);
    return m_look;
}

void TimingDocSource::DiagramExtent(double& depth, double& end, int showHidden, std::int32_t defaultHeight,
                                    const PaintedLabels* boxes) const {
    std::int32_t height = 0;
    // The depth is raised to the layout's diagram height; the end is raised to the document's
    // endOfDiagram.
    m_doc.Layout().GetDiagramExtent(&height, nullptr);
    DiagramSource::DiagramExtent(depth, end, showHidden, defaultHeight, boxes);
    depth = std::max(depth, static_cast<double>(height));
    end = std::max(end, m_doc.m_diagramSettings.endOfDiagram);
}

void TimingDocSource::DiagramExtentWithLanes(double& depth, double& end, int showHidden, std::int32_t defaultHeight,
                                             int unhostedLanes, std::int32_t belowY, const PaintedLabels* boxes) const {
    // The document walks its rows with the program's settings: the view's walk serves when it
    // took the same ones.
    const bool sameWalk = showHidden == (AreHiddenObjectsShown() ? 1 : 0) && defaultHeight == GetDefaultWaveformHeight();
    // With the same walk the layout's height counts from belowY; otherwise it is measured with the
    // lanes under the view's own settings.
    RelationshipLayout& layout = m_doc.Layout();
    const std::int32_t height =
        sameWalk ? layout.DiagramHeight(unhostedLanes, belowY) : layout.DiagramHeightWithLanes(unhostedLanes);
    DiagramSource::DiagramExtentBelow(depth, end, belowY, boxes);
    depth = std::max(depth, static_cast<double>(height));
    end = std::max(end, m_doc.m_diagramSettings.endOfDiagram);
}

double TimingDocSource::EdgeTime(const Waveform* w, int index) const { return GetEdgeTime(w, index); }

double TimingDocSource::EdgeTimeBound(const Waveform* w, int transition, int late) const {
    return m_doc.Layout().KeptEdgeTimeBound(w, transition, late);
}

double TimingDocSource::EdgeUncertainty(const Waveform* w, const Edge* e, int which) const {
    return GetEdgeUncertainty(w, e, which, 0);
}

int TimingDocSource::TransitionKind(const Waveform* w, const Edge* from, const Edge* to) const {
    return GetTransitionKind(w, from, to);
}

int TimingDocSource::StateAfterLastEdge(const Waveform* w) const { return GetStateAfterLastEdge(w); }

// The direction comes from the walk's previous edge, and the label width is that direction's min
// plus max uncertainty. The walk then advances its time by the edge's duration, its sequence by
// one, and its previous edge to e, so a waveform's edges must be passed in order.
int TimingDocSource::EdgeLabel(LabelWalk& walk, const Waveform* w, const Edge* e, std::string& out) const {
    const bool rising = GetTransitionKind(w, walk.previous, e) == kTransitionRising;
    const double width = GetEdgeUncertainty(w, e, rising ? kRisingMin : kFallingMin, 0) +
                         GetEdgeUncertainty(w, e, rising ? kRisingMax : kFallingMax, 0);
    const int type = m_doc.Labels().RecordLabelText(w, e, walk.value, out, walk.count, walk.sequence, walk.time, width);
    walk.time += e->duration;
    ++walk.sequence;
    walk.previous = e;
    return type;
}

std::string TimingDocSource::RelationshipLabelText(const Relationship* r) const { return m_doc.Labels().GetRelationshipLabelText(r); }
std::string TimingDocSource::SampleEventLabelText(const SampleEvent* e) const { return m_doc.Labels().GetSampleEventLabelText(e); }
std::string TimingDocSource::FlagLabelText(const FlagEvent* f) const { return m_doc.Labels().GetFlagLabelText(f); }

std::string TimingDocSource::RulerLabelText(const CustomRuler* r, int labelType, const std::string& templ, int number,
                                            double time) const {
    // The template's copy and the count are local, and the uncertainty width passed is 0.
    std::string value = templ, out;
    int count = 0;
    m_doc.Labels().FormatLabelText(r, labelType, value, out, count, number, time, 0.0);
    return out;
}

int TimingDocSource::CheckConstraintValue(Relationship* r, double m) const {
    // Brings the value into the 32-bit range: 3e9 becomes 2147483647 and an infinity becomes a
    // bound. NaN passes through the clamp and becomes 0.
    const double clamped = std::clamp(m, -2147483648.0, 2147483647.0);
    return m_doc.Delays().CheckConstraintValue(r, static_cast<std::int32_t>(std::isfinite(clamped) ? clamped : 0.0));
}

LanesOfRows TimingDocSource::ArrowLayout(int showHidden) const {
    // Holds every row index from 0 up to and including the waveform count.
    std::vector<std::size_t> all(static_cast<std::size_t>(ListCount(m_doc.m_waveforms)) + 1);
    for (std::size_t r = 0; r < all.size(); ++r) all[r] = r;
    return ArrowLayoutOfRows(showHidden, all);
}

LanesOfRows TimingDocSource::ArrowLayoutOfRows(int showHidden, const std::vector<std::size_t>& rows,
                                               const std::vector<const void*>* items) const {
    // Names come from items when given, otherwise from one forward walk of the waveform list. The
    // walk never goes back, so rows are taken in ascending order. An index past either list gets
    // an empty name.
    std::vector<const char*> names;
    names.reserve(rows.size());
    if (items) {
        for (std::size_t r : rows) names.push_back(r < items->size() ? GetObjectNamePtr((*items)[r]) : "");
    } else {
        SListNode* node = SFirst(m_doc.m_waveforms);
        std::size_t at = 0;
        for (std::size_t r : rows) {
            for (; node && at < r; node = node->next) ++at;
            names.push_back(node ? GetObjectNamePtr(node->item) : "");
        }
    }
    LanesOfRows out;
    out.Reserve(rows.size(), 16 * rows.size());
    // For each row, lanes are clamped to 0 through kArrowLaneCount and each lane's spans to
    // kArrowLaneSpans. EndRow closes the row even when it has no lanes.
    m_doc.Layout().AssignArrowLanesOfRows(names, [&out](std::size_t, const LaneTable& table, std::int32_t lanes) {
        const int n = std::clamp<int>(lanes, 0, kArrowLaneCount);
        for (int k = 0; k < n; ++k) {
            out.BeginLane();
            for (int j = 0; j < std::min(table.count[k], kArrowLaneSpans); ++j) out.Add(table.slots[k][j].object);
        }
        out.EndRow();
    });
    (void)showHidden;
    return out;
}

}  // namespace view
