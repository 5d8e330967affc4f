#pragma once
// DiagramExtent: the diagram as a view's transform sees it: its extent in logical units, from
// the layout the view keeps when it is current, and a new zoom or unit, which drops that layout.
#include "view/view_caches.h"
#include "view/view_transform.h"

namespace view {

class DiagramExtent : public TransformedDiagram {
public:
    DiagramExtent(const ViewTransform& transform, ViewCaches& caches) : m_transform(transform), m_caches(caches) {}
    DiagramExtent(const DiagramExtent&) = delete;
    DiagramExtent& operator=(const DiagramExtent&) = delete;

    void GetDiagramExtent(double& cx, double& cy) const override;
    void ScaleChanged() override { m_caches.DropLayout(); }

private:
    const ViewTransform& m_transform;
    ViewCaches& m_caches;
};

}  // namespace view
