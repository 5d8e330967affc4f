// Annotations: multi-line rich text at a diagram point, their one-shot placement requests, box
// size and anchor row, and the connector of an attached annotation.
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/rich_text.h"
#include "view/timing_view.h"

namespace view {

// The anchor row for a text whose top lies at logical y, and that row's lower boundary in *b.
const void* FindAnchorRow(const RowDepths& depths, int y, int* b) {
    // The first shown row whose bottom lies less than 150 above y, found by its depth; the item
    // before it in the list (shown or not) is the anchor, and the bottom above it the distance's base.
    const std::size_t k = depths.FirstReaching(-static_cast<double>(y) - 150);
    if (k == depths.ordered.size()) {
        *b = -depths.below;
        return depths.items.empty() ? nullptr : depths.items.back();
    }
    const std::size_t row = depths.orderedRow[k];
    *b = k > 0 ? -depths.ordered[k - 1].first : GetDiagramTopY();
    return row > 0 ? depths.items[row - 1] : nullptr;
}

double CornerDistance(DiagPoint a, DiagPoint b) { return std::fabs(b.t - a.t) + (b.depth - a.depth) * (b.depth - a.depth); }

DiagPoint NearestBoxCorner(DiagPoint p, DiagPoint topLeft, double width, double height) {
    const DiagPoint corners[4] = {topLeft, {topLeft.t + width, topLeft.depth}, {topLeft.t + width, topLeft.depth + height},
                                  {topLeft.t, topLeft.depth + height}};
    DiagPoint best = corners[0];
    double bestD = CornerDistance(p, best);
    for (int i = 1; i < 4; ++i) {
        const double d = CornerDistance(p, corners[i]);
        if (d < bestD) {
            bestD = d;
            best = corners[i];
        }
    }
    return best;
}

void DiagramRenderer::DrawAnnotations(DrawSurface& dc, bool draw, bool rel) {
    for (Annotation* a : SItems<Annotation>(m_doc.Annotations())) DrawAnnotation(dc, a, draw, rel);
}

DiagramRenderer::AnnotationText DiagramRenderer::MeasureAnnotation(DrawSurface& dc, const Annotation* A) const {
    const LogFont base = A->useDefaultFont ? m_transform.Settings().AnnotationFont : A->font;
    AnnotationText t;
    t.lines = SplitLinesMeasured(dc, A->text ? A->text : "", base, t.line);
    const DPoint2 Q = m_transform.ToLogical({A->x, A->y});
    const DPoint2 corner = MatrixTransformPoint(
        &m_transform.Inverse(),
        {Q.x - m_transform.Output().pictureOffsetX + t.line.cx, Q.y + static_cast<double>(t.lines.size()) * t.line.cy});
    t.width = corner.x - A->x;
    t.height = A->y - corner.y;
    return t;
}

void DiagramRenderer::DrawAnnotation(DrawSurface& dc, Annotation* A, bool draw, bool rel) {
    if (!A->drawn) return;
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetBackground(false, Rgb(255, 255, 255));
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    if (A->editor || (A->hidden && !m_transform.HiddenShown())) return;
    const LogFont base = A->useDefaultFont ? m_transform.Settings().AnnotationFont : A->font;
    const AnnotationText measured = MeasureAnnotation(dc, A);
    const std::vector<std::string>& lines = measured.lines;
    const TextExtent e = measured.line;
    const int n = static_cast<int>(lines.size());
    m_caches.Labels().SetBox(A, measured.width, measured.height);
    DPoint2 Q = m_transform.ToLogical({A->x, A->y});
    if (rel) {
        const LRect R = m_transform.GetVisibleLogicalRect(&dc);
        Q.x -= R.left;
        Q.y -= R.top;
    }
    Colour c = PickColor(m_transform.Settings().AnnotationColor, false);
    if (!A->useDefaultFont) c = PickColor(A->colour, false);
    if (A->hidden) c = PickColor(m_transform.Settings().HiddenObjectColor, false);
    if (!draw) c = Rgb(255, 255, 255);
    dc.SetTextColour(c);
    // DrawRichText moves the text left by the name column in a right-hand pane, like every other overlay.
    for (int i = 0; i < n; ++i)
        DrawRichText(dc, RoundHalf(Q.x), RoundHalf(Q.y) - i * e.cy, lines[static_cast<std::size_t>(i)], c, base, false,
                     nullptr);
}

void DiagramRenderer::DrawAnnotationConnector(DrawSurface& dc, Annotation* A, const DiagPoint* at, bool rel) {
    if (A->attachMode == 0) return;
    Colour c = PickColor(m_transform.Settings().AnnotationColor, false);
    if (!A->useDefaultFont) c = PickColor(A->colour, false);
    dc.SetPen({(c ^ 0xFFFFFFu) & 0xFFFFFFu, 1});
    const SListNode* row = FindWaveformByName(A->rowName, m_doc.Waveforms());
    if (!row) return;
    const auto* w = static_cast<const Waveform*>(row->item);
    const DiagPoint e{
        m_doc.EdgeTime(w, A->edgeIndex),
        -GetWaveformTop(w, m_doc.Waveforms(), m_transform.HiddenShown(), m_transform.Settings().Height) - 200.0};
    const DiagPoint box = m_caches.AnnotationBox(A);
    const DiagPoint k = NearestBoxCorner(e, at ? *at : DiagPoint{A->x, A->y}, box.t, box.depth);
    const DPoint2 kp = m_transform.DiagramToLogical(&dc, k, rel), ep = m_transform.DiagramToLogical(&dc, e, rel);
    const LPoint K{RoundHalf(kp.x), RoundHalf(kp.y)}, Ep{RoundHalf(ep.x), RoundHalf(ep.y)};
    dc.Line(K, Ep);
    dc.Ellipse({Ep.x - 100, Ep.y + 100, Ep.x + 100, Ep.y - 100});
}

}  // namespace view
