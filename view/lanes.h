#pragma once
// The lane of every relationship and sample event: the document's arrow layout turned into
// depths (lane k of a row with base depth B lies at B - H - k x H/2).
#include <vector>

#include "view/diagram_source.h"

namespace view {

struct LaneRef {
    void* object;
    double depth;
};

std::vector<LaneRef> LaneObjects(const DiagramSource& doc, int showHidden);

}  // namespace view
