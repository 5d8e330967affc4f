// The one-time placement of annotations that ask for it and the anchors that keep annotations by
// their rows: edits of the model made before a paint, never by it.
#include <cstring>

#include "document/model/list_changes.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/timing_view.h"

namespace view {

void DiagramRenderer::PlaceAnnotations(DrawSurface& measure) {
    ListHeader* list = m_doc.Waveforms();
    bool placed = false;  // an annotation's place or anchor changed
    for (Annotation* A : SItems<Annotation>(m_doc.Annotations())) {
        // What a paint shows: not one the mouse is moving or one edited in place.
        if (!A->drawn || A->editor || (A->hidden && !m_transform.HiddenShown())) continue;
        if (A->anchorMode != 0) {
            const AnnotationText measured = MeasureAnnotation(measure, A);
            const double h = measured.height;
            const int textWidth = measured.line.cx;
            const double W = m_doc.NameColumnWidth() - m_transform.OriginX();  // where time 0 is, less its margin
            const double E = m_transform.ToLogical({m_doc.EndTime(), 0}).x;
            auto timeOfX = [&](double x) {
                return MatrixTransformPoint(&m_transform.Inverse(), {x - m_transform.Output().pictureOffsetX, 0}).x;
            };
            if (A->anchorMode == 4 || A->anchorMode == 5) {
                const SListNode* row = FindWaveformByName(A->rowName, list);
                if (row) {
                    const auto* w = static_cast<const Waveform*>(row->item);
                    if (A->anchorMode == 4) {
                        if (const Edge* rec = EdgeByIndex(w, A->edgeIndex))
                            A->x = m_doc.EdgeTime(w, A->edgeIndex) + (rec->duration - measured.width) / 2;
                    }
                    A->y = A->y - GetWaveformTop(w, list, m_transform.HiddenShown(), m_transform.Settings().Height);
                }
            } else {
                if (A->anchorMode == 1) A->x = timeOfX(W + 200);
                else if (A->anchorMode == 2) A->x = timeOfX(E - textWidth);
                else if (A->anchorMode == 3) A->x = timeOfX((W + E - textWidth) / 2);
                const void* row = nullptr;
                for (SListNode* nd = SFirst(list); nd && !row; nd = nd->next)
                    if (NamesEqual(GetObjectNamePtr(nd->item), A->rowName)) row = nd->item;
                if (row)
                    A->y = -GetWaveformTop(row, list, m_transform.HiddenShown(), m_transform.Settings().Height) - h;
            }
            A->anchorMode = 0;
            placed = true;
        }
        int b = 0;
        const void* anchor = FindAnchorRow(m_caches.Depths(), -RoundHalf(A->y), &b);
        const char* row = anchor ? GetObjectNamePtr(anchor) : "";
        const std::int32_t distance = RoundHalf(A->y) + (anchor ? b : 0);
        if (A->anchorDistance == distance && std::strcmp(A->anchorRow, row) == 0) continue;
        CopyName(A->anchorRow, row);
        A->anchorDistance = distance;
        placed = true;
    }
    if (placed) MarkAnnotationsPlaced();
}

}  // namespace view
