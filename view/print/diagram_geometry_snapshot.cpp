#include "view/print/diagram_geometry_snapshot.h"

#include <cstring>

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
        if (kind == kKindCustomRuler) {
            auto* c = static_cast<CustomRuler*>(n->item);
            m_rows.push_back({c, c->spanTop, c->spanBottom});
        } else if (IsWaveformKind(kind)) {
            auto* w = static_cast<Waveform*>(n->item);
            m_rows.push_back({w, w->rowPosition, w->laneCount});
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
        if (KindOf(g.item) == kKindCustomRuler) {
            auto* c = static_cast<CustomRuler*>(g.item);
            c->spanTop = g.a, c->spanBottom = g.b;
        } else {
            auto* w = static_cast<Waveform*>(g.item);
            w->rowPosition = g.a, w->laneCount = g.b;
        }
    }
}

}  // namespace view
