// The paint in progress: what it shows and whether something may show there.
#include "view/paint_scope.h"

namespace view {

double PaintScope::BeginPaint(const LRect& R, int pane) {
    m_paintRect = R;
    m_painting = true;
    m_areaPaint = false;
    const AffineMatrix& inverse = m_transform.Inverse();
    const double offsetX = m_transform.Output().pictureOffsetX;
    m_visibleT0 = MatrixTransformPoint(&inverse, {static_cast<double>(R.left) - offsetX, 0}).x;
    m_visibleT1 = MatrixTransformPoint(&inverse, {static_cast<double>(R.right) - offsetX, 0}).x;
    const double paneSpan = m_visibleT0 - m_transform.PaneTimeShift(pane, m_visibleT0);  // a right-hand pane shows later times
    m_visibleT0 += paneSpan;
    m_visibleT1 += paneSpan;
    m_paintMargin = m_transform.XDistanceToTime(5000);
    return paneSpan;
}

std::vector<LRect> PaintScope::SetPaintArea(const std::vector<LRect>& area, double paneSpan) {
    const LRect& R = m_paintRect;
    m_areaPaint = true;
    m_area.clear();
    std::vector<LRect> rects;
    for (const LRect& a : area) {
        const LRect r{std::max(a.left, R.left), std::min(a.top, R.top), std::min(a.right, R.right), std::max(a.bottom, R.bottom)};
        if (r.left >= r.right || r.top <= r.bottom) continue;
        rects.push_back(r);
        m_area.push_back(
            {r, MatrixTransformPoint(&m_transform.Inverse(), {static_cast<double>(r.left), 0}).x + paneSpan,
             MatrixTransformPoint(&m_transform.Inverse(), {static_cast<double>(r.right), 0}).x + paneSpan});
    }
    for (std::size_t k = 0; k < m_area.size(); ++k) {
        const AreaPart& a = m_area[k];
        AreaPart& b = m_areaBounds;
        if (k == 0) {
            b = a;
            continue;
        }
        b.rect = {std::min(b.rect.left, a.rect.left), std::max(b.rect.top, a.rect.top),
                  std::max(b.rect.right, a.rect.right), std::min(b.rect.bottom, a.rect.bottom)};
        b.t0 = std::min(b.t0, a.t0);
        b.t1 = std::max(b.t1, a.t1);
    }
    return rects;
}

void PaintScope::EndPaint() {
    m_painting = false;
    m_areaPaint = false;
}

DBox PaintScope::PaintClip() const {
    const LRect& r = m_paintRect;
    // A picture is cut at its sides only: what lies below its bottom edge is drawn all the same
    // (its surface drops it), so that a paint finds how far down what the picture shows reaches.
    const double bottom = m_transform.Output().IsPicture() ? -1e12 : static_cast<double>(r.bottom) - 1000;
    return {static_cast<double>(r.left) - 1000, bottom, static_cast<double>(r.right) + 1000,
            static_cast<double>(r.top) + 1000};
}

template <class Meets>
bool PaintScope::AnyAreaPart(Meets meets) const {
    // What misses the box around every part misses each of them.
    if (m_area.size() > 1 && !meets(m_areaBounds)) return false;
    for (const AreaPart& a : m_area)
        if (meets(a)) return true;
    return false;
}

bool PaintScope::MayShow(double t0, double t1, double d0, double d1) const {
    if (!m_cullPaint) return true;
    if (!m_areaPaint) return MayShowInWindow(t0, t1, d0, d1);
    if (!m_painting || m_transform.Output().IsPicture()) return true;
    return AnyAreaPart([&](const AreaPart& a) { return Shows(a.rect, a.t0, a.t1, m_paintMargin, t0, t1, d0, d1); });
}

bool PaintScope::AreaShowsDepths(double d0, double d1) const {
    return !m_areaPaint || !m_cullPaint || AnyAreaPart([d0, d1](const AreaPart& a) { return !(d1 < -a.rect.top || d0 > -a.rect.bottom); });
}

bool PaintScope::AreaMeets(const LRect& r) const {
    return !m_areaPaint || !m_cullPaint || AnyAreaPart([&r](const AreaPart& a) { return RectsMeet(r, a.rect); });
}

bool PaintScope::MayShowInWindow(double t0, double t1, double d0, double d1) const {
    if (!m_painting || m_transform.Output().IsPicture() || !m_cullPaint) return true;
    // Labels and glyphs lie beside the object.
    return Shows(PaintedDepths(), m_visibleT0, m_visibleT1, m_paintMargin, t0, t1, d0, d1);
}

LRect PaintScope::PaintedDepths() const {
    LRect r = m_paintRect;
    if (m_transform.Output().IsPrinting()) {
        r.top += m_transform.Output().pageOffset[1];
        r.bottom += m_transform.Output().pageOffset[1];
    }
    return r;
}

}  // namespace view
