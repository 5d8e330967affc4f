// The layout's life and its batches; the layout passes are in relationship_lanes.cpp and
// kept_layout.cpp, the lookups in row_lookups.cpp.
#include "document/relationship_layout.h"

RelationshipLayout::RelationshipLayout(CTimingDoc& doc) : m_doc(doc) {}

RelationshipLayout::~RelationshipLayout() = default;

RelationshipLayout::LayoutBatch::LayoutBatch(RelationshipLayout& layout) : m_layout(layout) {
    ++layout.m_layoutBatchDepth;
}

RelationshipLayout::LayoutBatch::~LayoutBatch() {
    if (--m_layout.m_layoutBatchDepth > 0 || !m_layout.m_layoutPending) return;
    int anchor = m_layout.m_layoutPendingAnchor;
    m_layout.m_layoutPending = false;
    m_layout.m_layoutPendingAnchor = 0;
    m_layout.RecalcLayout(anchor);
}
