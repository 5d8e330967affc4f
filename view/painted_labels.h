#pragma once
// The labels of relationships, sample events, flag events and drawings as the view's last paint
// placed and measured them, kept by the view rather than in the records: the paint reads the model and writes
// nothing into it. The mouse code finds and grabs labels by them, and an area paint looks where a
// label was.
#include <unordered_map>

#include "document/model/list.h"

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
        auto it = m_extents.find(object);
        return it == m_extents.end() ? kNone : it->second;
    }
    // None when the object's label was not painted since the extents were last dropped.
    const LabelExtent* Find(const void* object) const {
        auto it = m_extents.find(object);
        return it == m_extents.end() ? nullptr : &it->second;
    }
    // The object's label, for the paint to fill in.
    LabelExtent& At(const void* object) { return m_extents[object]; }
    // Objects may have come or gone (a whole change): what was measured is dropped, so that an
    // object made where a gone one was starts without a label, as a new record did.
    void Drop() { m_extents.clear(); }
    // The same, but for the items of kept that were measured: an annotation's box counts in the
    // diagram's extent before the next paint measures it again.
    void DropAllBut(const ListHeader* kept) {
        std::unordered_map<const void*, LabelExtent> left;
        for (const SListNode* n = SFirst(kept); n; n = n->next) {
            auto it = m_extents.find(n->item);
            if (it != m_extents.end()) left.insert(*it);
        }
        m_extents.swap(left);
    }

private:
    static constexpr LabelExtent kNone{};
    std::unordered_map<const void*, LabelExtent> m_extents;
};

}  // namespace view
