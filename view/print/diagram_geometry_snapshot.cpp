/*
 * Copies each annotation's position and anchor fields, and each waveform row's lane count, out of
 * the document's lists when constructed, then writes those same values back into the same records
 * on Restore. Raw record pointers are kept, so the records must still exist when Restore runs.
 */
#include "view/print/diagram_geometry_snapshot.h"

#include <cstring>

#include "document/model/list_changes.h"

namespace view {

DiagramGeometrySnapshot::DiagramGeometrySnapshot(const DiagramSource& doc) {
    for (SListNode* n = SFirst(doc.Annotations()); n; n = n->next) {
        auto* a = static_cast<Annotation*>(n->item);
        AnnotationGeometry g{a, a->x, a->y, a->anchorMode, a->anchorDistance, {}};
        std::memcpy(g.anchorRow, a->anchorRow, sizeof g.anchorRow);
        m_annotations.push_back(g);
    }
    for (SListNode* n = SFirst(doc.Waveforms()); n; n = n->next) {
        const std::int32_t kind = KindOf(n->item);
        // Items of the waveform list that fail IsWaveformKind are skipped, so no lane count is
        // recorded for them.
        if (IsWaveformKind(kind)) {
            auto* w = static_cast<Waveform*>(n->item);
            m_rows.push_back({w, w->laneCount});
        }
    }
}

void DiagramGeometrySnapshot::Restore() const {
    for (const AnnotationGeometry& g : m_annotations) {
        Annotation* a = g.a;
        a->x = g.x, a->y = g.y;
        a->anchorMode = g.anchorMode, a->anchorDistance = g.anchorDistance;
        std::memcpy(a->anchorRow, g.anchorRow, sizeof g.anchorRow);
    }
    for (const RowGeometry& g : m_rows) {
        static_cast<Waveform*>(g.item)->laneCount = g.laneCount;
    }
    // With no annotations recorded, no annotation was touched, so the placement mark is left
    // alone.
    if (!m_annotations.empty()) MarkAnnotationsPlaced();
}

}  // namespace view
