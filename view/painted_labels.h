#pragma once
// The labels of relationships, sample events, flag events and drawings as the view's last paint
// placed and measured them, kept by the view rather than in the records: the paint reads the model and writes
// nothing into it. The mouse code finds and grabs labels by them, and an area paint looks where a
// label was.
#include <atomic>
#include <cstdint>
#include <utility>

#include "document/model/list.h"
#include "view/pointer_table.h"

namespace view {

struct LabelExtent {
    double width = 0.0;         // a time span
    double height = 0.0;        // depth the label takes above its lane
    double extentHeight = 0.0;  // depth of the text itself
    double t = 0.0, depth = 0.0;  // its place: the left of its bottom line
};

class PaintedLabels {
public:
    // None painted yet: an empty label at time 0.
    const LabelExtent& Of(const void* object) const {
        const LabelExtent* e = m_extents.Find(object);
        return e ? *e : kNone;
    }
    // None when the object's label was not painted since the extents were last dropped.
    const LabelExtent* Find(const void* object) const { return m_extents.Find(object); }
    // The object's label, for the paint to fill in; good until the next At.
    LabelExtent& At(const void* object) { return m_extents[object]; }
    // An annotation's box as the paint measured it, which the diagram's extent counts.
    void SetBox(const void* note, double width, double height) {
        const LabelExtent* was = m_extents.Find(note);
        if (!was || was->height != height) m_boxes = NextBoxesStamp();
        LabelExtent& box = m_extents[note];
        box.width = width;
        box.height = box.extentHeight = height;
    }
    // Changes whenever an annotation's box changed or came or went: what is worked out from the
    // boxes is kept while it stays. Never the same for two tables.
    std::uint64_t Boxes() const { return m_boxes; }
    // Objects may have come or gone (a whole change): what was measured is dropped, so that an
    // object made where a gone one was starts without a label, as a new record did.
    void Drop() {
        m_extents.Clear();
        m_boxes = NextBoxesStamp();
    }
    // The same, but for the items of kept that were measured: an annotation's box counts in the
    // diagram's extent before the next paint measures it again.
    void DropAllBut(const ListHeader* kept) {
        PointerTable<LabelExtent> left;
        for (const SListNode* n = SFirst(kept); n; n = n->next)
            if (const LabelExtent* e = m_extents.Find(n->item)) left.Insert(n->item, *e);
        std::swap(m_extents, left);
        m_boxes = NextBoxesStamp();
    }

private:
    static std::uint64_t NextBoxesStamp() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    static constexpr LabelExtent kNone{};
    std::uint64_t m_boxes = NextBoxesStamp();
    // A paint looks up thousands in no order: one flat array, no nodes to chase.
    PointerTable<LabelExtent> m_extents;
};

}  // namespace view
