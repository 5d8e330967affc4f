#pragma once
// PaintScope: the paint in progress as its renderers ask about it: the rectangle and the times it
// shows, the area when only an area is painted, and whether something may show there at all (the
// culling a window paint does). Set by the paint, read by every renderer. The view holds it; it
// reads the view's transform.
#include <algorithm>
#include <vector>

#include "view/clip_geometry.h"
#include "view/view_transform.h"

namespace view {

class PaintScope {
public:
    explicit PaintScope(const ViewTransform& transform) : m_transform(transform) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    // Off: a window paint visits every object, as a paint of the whole diagram would; what shows
    // in the window stays the same (and a reach floor passes over nothing). Checks of the culling
    // compare the two.
    void SetPaintCulling(bool on) { m_cullPaint = on; }
    bool PaintCulling() const { return m_cullPaint; }
    // Whether a time span and depth span can show in the paint in progress (always outside a
    // paint); of an area's paint, in that area.
    bool MayShow(double t0, double t1, double d0, double d1) const;
    // The same for the whole window, also while an area is painted.
    bool MayShowInWindow(double t0, double t1, double d0, double d1) const;
    // A paint that looks only for what reaches below a depth (how far down a picture reaches):
    // rows and relationships that end, with what they draw around them, above it are passed
    // over (unless the culling is off). Off while no such paint runs; see ReachFloorScope.
    void SetReachFloor(double depth) { m_reachFloor = depth; }
    void ClearReachFloor() { m_reachFloor = kNoFloor; }
    bool HasReachFloor() const { return m_reachFloor != kNoFloor; }
    double ReachFloor() const { return m_reachFloor; }
    // Whether something whose deepest point is at depth, with what it draws reach below that,
    // stays above the floor (never without one, or with the culling off).
    bool AboveReachFloor(double depth, double reach) const {
        return HasReachFloor() && m_cullPaint && depth + reach < m_reachFloor;
    }
    // The painted rectangle with the vertical pan of a printed page taken out: the depths it shows
    // (y = -(depth + pan)); the paint's rectangle itself on the screen.
    LRect PaintedDepths() const;

    // ---- set by the paint ----
    // A paint of R in the given pane begins: the times it shows are worked out; the right-hand
    // pane's shift of them is returned.
    double BeginPaint(const LRect& R, int pane);
    // It paints only this area (clipped to R): the rectangles left.
    std::vector<LRect> SetPaintArea(const std::vector<LRect>& area, double paneSpan);
    void EndPaint();

    // ---- the paint in progress, as its renderers read it ----
    DBox PaintClip() const;  // the paint's rectangle with a margin, in logical units (a picture's open below)
    bool AreaShowsDepths(double d0, double d1) const;
    // Whether a logical rectangle meets the area of the paint in progress (always when the paint
    // is not of an area).
    bool AreaMeets(const LRect& r) const;
    const LRect& PaintRect() const { return m_paintRect; }  // visible rectangle of the paint in progress
    bool Painting() const { return m_painting; }
    // The area of the paint in progress, when it paints only an area: its rectangles and their
    // time ranges.
    struct AreaPart {
        LRect rect;
        double t0, t1;
    };
    bool AreaPaint() const { return m_areaPaint; }
    const std::vector<AreaPart>& Area() const { return m_area; }
    const AreaPart& AreaBounds() const { return m_areaBounds; }  // around every part
    double VisibleT0() const { return m_visibleT0; }  // time range of the paint in progress
    double VisibleT1() const { return m_visibleT1; }
    double PaintMargin() const { return m_paintMargin; }  // the time labels and glyphs reach beside an object

private:
    // Whether meets holds for a part of the area (none when it has no parts).
    template <class Meets>
    bool AnyAreaPart(Meets meets) const;
    const ViewTransform& m_transform;
    LRect m_paintRect;
    bool m_painting = false;
    bool m_cullPaint = true;  // a window paint passes over what cannot show in it
    bool m_areaPaint = false;
    std::vector<AreaPart> m_area;
    AreaPart m_areaBounds{};  // what does not show there shows in no part
    double m_visibleT0 = 0.0, m_visibleT1 = 0.0;
    double m_paintMargin = 0.0;
    static constexpr double kNoFloor = -1e300;
    double m_reachFloor = kNoFloor;

    static bool Shows(const LRect& r, double vt0, double vt1, double margin, double t0, double t1, double d0, double d1) {
        if (t0 > t1) std::swap(t0, t1);
        if (d0 > d1) std::swap(d0, d1);
        if (t1 + margin < vt0 || t0 - margin > vt1) return false;
        return !(d1 + 2000 < -r.top || d0 - 2000 > -r.bottom);
    }
};

// Sets a paint scope's reach floor while it lives.
class ReachFloorScope {
public:
    ReachFloorScope(PaintScope& scope, double depth) : m_scope(scope) { m_scope.SetReachFloor(depth); }
    ~ReachFloorScope() { m_scope.ClearReachFloor(); }
    ReachFloorScope(const ReachFloorScope&) = delete;
    ReachFloorScope& operator=(const ReachFloorScope&) = delete;

private:
    PaintScope& m_scope;
};

}  // namespace view
