#include "view/view_updater.h"

#include <algorithm>
#include <unordered_set>

#include "document/change_set.h"
#include "document/edit_changes.h"
#include "document/diagram_content.h"
#include "document/relationship_layout.h"
#include "view/timing_view.h"

namespace view {
namespace {

// The rows of the change set and those whose edges the layout made again after it (clocks), in
// list order.
std::vector<const Waveform*> RowsWithRemade(const ListHeader* list, const std::vector<const Waveform*>& told,
                                            const std::vector<Waveform*>& remade) {
    // Most often the layout remade none, or only rows the edit already told of: the told rows
    // stand as they are, without a walk down the whole list.
    if (remade.size() <= 16 && std::all_of(remade.begin(), remade.end(), [&](const Waveform* w) {
            return std::find(told.begin(), told.end(), w) != told.end();
        }))
        return told;
    std::unordered_set<const void*> changed(told.begin(), told.end());
    changed.insert(remade.begin(), remade.end());
    std::vector<const Waveform*> rows;
    for (const SListNode* n = SFirst(list); n; n = n->next)
        if (changed.count(n->item)) rows.push_back(static_cast<const Waveform*>(n->item));
    return rows;
}

}  // namespace

ViewUpdater::ViewUpdater(CTimingDoc& doc, CTimingView& view)
    : m_content(ContentOf(doc)), m_layout(LayoutOf(doc)), m_view(view) {}

const ViewRefresh& ViewUpdater::Update(const ChangeSet& change, DrawSurface* measure) {
    m_last.area.clear();
    bool inArea = false;
    if (change.whole) {
        m_view.Caches().Apply(change, {});
        m_view.Transform().TakeDocumentScale();
        m_layout.RegenerateClocksAndLayout();
    } else {
        m_layout.RegenerateClocksAndLayout();
        // Making the clocks again (here or for another view of the document) may have stamped rows
        // the edit did not report.
        if (LastEdgeStamp() == change.stamp) {
            m_view.Caches().Apply(change, change.rows);
        } else {
            const std::vector<Waveform*> remade = RowsChangedSince(m_content.m_waveforms, change.stamp);
            m_view.Caches().Apply(change, RowsWithRemade(m_content.m_waveforms, change.rows, remade));
        }
        inArea = m_view.ChangedArea(m_last.area);
    }
    if (measure) m_view.Renderer().PlaceAnnotations(*measure);
    const bool resized = TakeExtent();
    m_view.Selection().ClearSelection();
    m_last.everything = !inArea || resized;
    if (m_last.everything) m_last.area.clear();
    return m_last;
}

bool ViewUpdater::TakeExtent() {
    double cx = 0, cy = 0;
    m_view.Transform().GetDiagramExtent(cx, cy);
    m_last.resized = cx != m_extent.first || cy != m_extent.second;
    m_extent = {cx, cy};
    m_last.extentX = cx;
    m_last.extentY = cy;
    return m_last.resized;
}

}  // namespace view
