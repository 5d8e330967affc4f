#pragma once
// What a diagram view does when its document changed: the one path from a change set to what is
// shown again. The window calls it, and so do the benchmarks and the tests that check the window's
// updates, so that they time and check the path the program runs. No window here: the caller sets
// its scroll range to the extent given and paints what it is told to paint.
#include <utility>
#include <vector>

#include "view/draw_surface.h"

class CTimingDoc;
class DiagramContent;
class RelationshipLayout;
struct ChangeSet;

namespace view {

class CTimingView;

// What a change leaves for the window.
struct ViewRefresh {
    // Everything is painted again; else only `area` (the window's logical rectangles, none when
    // nothing of the change shows).
    bool everything = true;
    std::vector<LRect> area;
    // The diagram's extent (0.01 mm) the scroll range follows, and whether it changed.
    double extentX = 0.0, extentY = 0.0;
    bool resized = false;
};

class ViewUpdater {
public:
    ViewUpdater(CTimingDoc& doc, CTimingView& view);

    // After an edit, undo or redo: the document's clocks and layout are brought up to date and the
    // view's kept layout with them, as far as the change set lets it be kept (a whole change drops
    // it and takes the document's zoom and unit). The selection goes. Only the area the change
    // touched is to be painted, unless it is whole or the extent changed. With measure (a surface
    // of the screen) the annotations are placed and anchored for the paint to come.
    const ViewRefresh& Update(const ChangeSet& change, DrawSurface* measure = nullptr);
    // The extent read again for the scroll range, apart from a change; true when it changed.
    bool TakeExtent();
    const ViewRefresh& Last() const { return m_last; }

private:
    DiagramContent& m_content;
    RelationshipLayout& m_layout;
    CTimingView& m_view;
    ViewRefresh m_last;
    std::pair<double, double> m_extent{-1.0, -1.0};  // what the scroll range was last set from
};

}  // namespace view
