// Edges made many to a block: they behave as lone edges do, whatever order they go in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/model/edge_blocks.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "tests/test_allocations.h"

namespace {

// Enough edges for several blocks, the last ones a large page each.
constexpr int kEdges = 70000;

ListHeader* BlockRow(EdgeBlocks& blocks, int count) {
    ListHeader* list = ListCreate();
    for (int i = 0; i < count; ++i) blocks.Append(list, kLabelDefault, i % 2 ? kStateHigh : kStateLow, 1000.0 + i);
    return list;
}

TEST(EdgeBlocks, EdgesStartAsNewEdgeMakesThemAndComeInListOrder) {
    EdgeBlocks blocks;
    ListHeader* list = BlockRow(blocks, kEdges);
    Edge* lone = NewEdge(nullptr, kLabelDefault, kStateHigh, 1001.0);
    ASSERT_EQ(ListCount(list), kEdges);
    int i = 0;
    for (SListNode* n = SFirst(list); n; n = n->next, ++i) {
        const auto* e = static_cast<const Edge*>(n->item);
        ASSERT_EQ(e->duration, 1000.0 + i);
        ASSERT_EQ(e->state, i % 2 ? kStateHigh : kStateLow);
        EXPECT_TRUE(NodeGoesWithItem(n));
    }
    const auto* second = static_cast<const Edge*>(SFirst(list)->next->item);
    EXPECT_EQ(second->labelType, lone->labelType);
    EXPECT_EQ(second->minUncertainty, lone->minUncertainty);
    EXPECT_EQ(second->maxUncertainty, lone->maxUncertainty);
    EXPECT_EQ(second->ValueExpr(), nullptr);
    EXPECT_EQ(second->Text(), nullptr);
    FreeEdge(lone);
    ListDestroy(list, FreeEdge);
}

TEST(EdgeBlocks, NodesOfOrdinaryListsNeverGoWithTheirItem) {
    ListHeader* list = ListCreate();
    std::vector<std::unique_ptr<int>> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(std::make_unique<int>(i));
        ListAppend(list, items.back().get());
    }
    Edge* lone = NewEdge(nullptr, kLabelDefault, kStateLow, 1.0);
    ListAppend(list, lone);
    for (SListNode* n = SFirst(list); n; n = n->next) EXPECT_FALSE(NodeGoesWithItem(n));
    ListRemove(list, SLast(list), FreeEdge);
    ListDestroy(list, nullptr);

    // A heap that puts each block right after the last: an item made after its node still never
    // sits where the item of an edge block's node does.
    if (!AllocationsSteerable()) GTEST_SKIP() << "this build cannot pack allocations (ThreadSanitizer)";
    ListHeader* packed = ListCreate();
    {
        PackAllocations pack;
        for (int i = 0; i < 100; ++i) {
            SListNode* n = ListAppend(packed, nullptr);
            n->item = new int(i);  // made after the node
        }
    }
    for (SListNode* n = SFirst(packed); n; n = n->next) EXPECT_FALSE(NodeGoesWithItem(n));
    ListDestroy(packed, [](void* item) -> std::int32_t {
        delete static_cast<int*>(item);
        return 0;
    });
}

// Edges outlive their builder and are freed, moved, assigned and copied in any order.
TEST(EdgeBlocks, EdgesAreFreedMovedAndAssignedLikeLoneOnes) {
    ListHeader* list = nullptr;
    {
        EdgeBlocks blocks;
        list = BlockRow(blocks, kEdges);
    }
    // Every third of the first edges deleted from the middle of the row, with its owned texts.
    int i = 0;
    for (SListNode* n = SFirst(list); n && i < 3000;) {
        SListNode* next = n->next;
        if (i++ % 3 == 1) {
            TakeEdgeHeapText(static_cast<Edge*>(n->item), &EdgeTexts::text, CopyHeapText("B#1010"));
            ListRemove(list, n, FreeEdge);
        }
        n = next;
    }
    // One edge moved to another row: unlinked without its deleter, then linked anew.
    ListHeader* other = ListCreate();
    auto* moved = static_cast<Edge*>(SFirst(list)->item);
    ListPopFront(list, nullptr);
    ListAppend(other, moved);
    // Undo puts a lone copy's fields back over an edge of a block, and copies one out.
    Edge* saved = NewEdge("x+1", kLabelValue, kStateHigh, 42.0);
    auto* target = static_cast<Edge*>(SLast(list)->item);
    FreeEdgeTexts(target);
    *target = *saved;
    CopyEdgeTexts(target, saved);
    Edge* copy = NewEdge(nullptr, kLabelDefault, kStateLow, 0.0);
    FreeEdgeTexts(copy);
    *copy = *target;
    CopyEdgeTexts(copy, target);
    EXPECT_EQ(copy->duration, 42.0);
    EXPECT_STREQ(copy->ValueExpr(), "x+1");

    FreeEdge(saved);
    ListDestroy(list, FreeEdge);
    // The moved edge and the copy outlive the rest of their blocks.
    EXPECT_EQ(static_cast<Edge*>(SFirst(other)->item)->duration, 1000.0);
    ListDestroy(other, FreeEdge);
    FreeEdge(copy);
}

}  // namespace
