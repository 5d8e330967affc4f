/*
 * Converts between logical hundredths of a millimetre (y upwards) and device pixels (y downwards)
 * about the surface's origin; for example, origin (1000, 5000), k 0.04 and point (1500, 4000) give
 * device (20, 40).
 */
#include "view/draw_surface.h"

#include <algorithm>
#include <cmath>

namespace view {

DevPoint DrawSurface::ToDevice(LPoint p) const {
    const double k = DevicePerLogical();
    return {static_cast<int>(std::lround((p.x - m_origin.x) * k)), static_cast<int>(std::lround((m_origin.y - p.y) * k))};
}

LPoint DrawSurface::ToLogical(DevPoint p) const {
    const double k = DevicePerLogical();
    return {m_origin.x + static_cast<int>(std::lround(p.x / k)), m_origin.y - static_cast<int>(std::lround(p.y / k))};
}

// One device pixel at k 0.04 spans 25 logical units; on a fine device where 1/k is below 0.5, this
// is still 1.
int DrawSurface::LogicalPixel() const { return std::max(1, static_cast<int>(std::lround(1.0 / DevicePerLogical()))); }

}  // namespace view
