#pragma once
// The geometry that the layout and a paint write back into stored records (annotation places and
// anchors, rows' lane counts): taken before an output job paints the diagram
// in a different shape (rows hidden, another zoom) and given back afterwards, so that the job
// leaves the design exactly as it found it.
#include <cstdint>
#include <vector>

#include "document/model/list.h"
#include "view/diagram_source.h"

namespace view {

class DiagramGeometrySnapshot {
public:
    explicit DiagramGeometrySnapshot(const DiagramSource& doc);
    void Restore() const;

private:
    struct AnnotationGeometry {
        Annotation* a;
        double x, y;
        std::int32_t anchorMode, anchorDistance;
        char anchorRow[kNameSize];
    };
    struct RowGeometry {
        void* item;
        std::int32_t laneCount;
    };
    std::vector<AnnotationGeometry> m_annotations;
    std::vector<RowGeometry> m_rows;
};

}  // namespace view
