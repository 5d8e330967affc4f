/*
 * Tests the singly and doubly linked list functions that share one ListHeader holding first, last
 * and count: insertion, removal, pops, splicing and destruction. Items are pointers into the
 * fixture's values array, so the lists never own them, and destroying with a null deleter leaves
 * them alone. TrackingDeleter reaches the fixture's Tracker through the global g_tracker to record
 * every item handed to a deleter, and it can be told to fail on one value so destruction can be
 * stopped part way. Each check reads the items forward, and for doubly linked lists also backward,
 * where every prev link is checked against the next link it mirrors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/model/list.h"

namespace {

// Items are small ints; the deleter records the order in which they leave and can be told to fail.
struct Tracker {
    // Values in the order a deleter saw them, kept across several lists within one test; failOn
    // stays -1 unless a test sets it, and no item holds -1, so by default nothing fails.
    std::vector<int> freed;
    int failOn = -1;
};
// A deleter gets only the item, so it finds the tracker through this global, which SetUp points at
// the fixture's tracker and TearDown clears.
Tracker* g_tracker = nullptr;

std::int32_t TrackingDeleter(void* item) {
    int value = *static_cast<int*>(item);
    g_tracker->freed.push_back(value);
    // The 7 for the chosen value is the code the destroy tests expect the list call to pass back
    // when it stops.
    return value == g_tracker->failOn ? 7 : 0;
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_tracker = &tracker;
        // Slot i holds i, so an item stored as &values[i] reads back as i.
        for (int i = 0; i < 10; ++i) values[i] = i;
    }
    void TearDown() override { g_tracker = nullptr; }

    std::vector<int> Items(const ListHeader* list) {
        std::vector<int> out;
        for (int* v : SItems<int>(list)) out.push_back(*v);
        return out;
    }
    std::vector<int> DItemsForward(const ListHeader* list) {
        std::vector<int> out;
        for (int* v : DItems<int>(list)) out.push_back(*v);
        return out;
    }
    // Walks back along prev and checks the links mirror the next links.
    std::vector<int> DItemsBackward(const ListHeader* list) {
        std::vector<int> out;
        // At each node whose next is set, next's prev must lead back to it; the walk starts at
        // DLast, so a wrong last or prev link shows up as a wrong order.
        for (DListNode* n = DLast(list); n; n = n->prev) {
            if (n->next) {
                EXPECT_EQ(n->next->prev, n);
            }
            out.push_back(*static_cast<int*>(n->item));
        }
        // The first node must have no prev, or a backward walk could run past the head.
        if (DFirst(list)) {
            EXPECT_EQ(DFirst(list)->prev, nullptr);
        }
        return out;
    }

    Tracker tracker;
    int values[10];
};

TEST_F(ListTest, PopAndRemoveOnEmptyListReportMinusOneAndCallNoDeleter) {
    ListHeader* s = ListCreate();
    ListHeader* d = ListCreate();
    EXPECT_EQ(ListPopFront(s, TrackingDeleter), -1);
    EXPECT_EQ(ListPopBack(s, TrackingDeleter), -1);
    EXPECT_EQ(ListRemove(s, nullptr, TrackingDeleter), -1);
    EXPECT_EQ(DListPopFront(d, TrackingDeleter), -1);
    EXPECT_EQ(DListPopBack(d, TrackingDeleter), -1);
    EXPECT_EQ(DListRemove(d, nullptr, TrackingDeleter), -1);
    EXPECT_TRUE(tracker.freed.empty());
    EXPECT_EQ(ListDestroy(s, nullptr), 0);
    // With nothing in them, destroying either list returns 0.
    EXPECT_EQ(DListDestroy(d, 1, nullptr), 0);
}

TEST_F(ListTest, PoppingTheOnlyNodeEmptiesTheHeaderAndAppendStartsAfresh) {
    ListHeader* s = ListCreate();
    ListAppend(s, &values[1]);
    // Popping the only node must clear first and last as well as count, so the append after it
    // becomes both first and last.
    EXPECT_EQ(ListPopBack(s, TrackingDeleter), 0);
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(s->first, nullptr);
    EXPECT_EQ(s->last, nullptr);
    SListNode* n = ListAppend(s, &values[2]);
    EXPECT_EQ(s->first, n);
    EXPECT_EQ(s->last, n);
    EXPECT_EQ(s->count, 1);
    ListDestroy(s, nullptr);

    ListHeader* d = ListCreate();
    DListAppend(d, &values[1]);
    EXPECT_EQ(DListPopFront(d, TrackingDeleter), 0);
    EXPECT_EQ(d->count, 0);
    EXPECT_EQ(d->first, nullptr);
    EXPECT_EQ(d->last, nullptr);
    DListNode* m = DListAppend(d, &values[2]);
    EXPECT_EQ(d->first, m);
    EXPECT_EQ(d->last, m);
    DListDestroy(d, 1, nullptr);
    // Each list held values[1], so the deleter saw 1 once from each pop.
    EXPECT_EQ(tracker.freed, (std::vector<int>{1, 1}));
}

TEST_F(ListTest, InsertPlacesItemsByReferenceAndWhere) {
    ListHeader* s = ListCreate();
    ListInsert(s, nullptr, kInsertBefore, &values[5]);  // empty: becomes first and last
    ListInsert(s, nullptr, kInsertAfter, &values[1]);   // no reference, after: front
    ListInsert(s, nullptr, kInsertBefore, &values[9]);  // no reference, before: end
    EXPECT_EQ(Items(s), (std::vector<int>{1, 5, 9}));
    // After the three inserts the list reads 1, 5, 9, so the node after the first holds 5;
    // inserting before and after it puts 4 and 6 around it.
    SListNode* five = SFirst(s)->next;
    ListInsert(s, five, kInsertBefore, &values[4]);
    ListInsert(s, five, kInsertAfter, &values[6]);
    ListInsert(s, SLast(s), kInsertAfter, &values[0]);  // after the last: new last
    EXPECT_EQ(Items(s), (std::vector<int>{1, 4, 5, 6, 9, 0}));
    EXPECT_EQ(*static_cast<int*>(SLast(s)->item), 0);

    SListNode stranger{&values[7], nullptr};  // not in the list: before it means the end
    ListInsert(s, &stranger, kInsertBefore, &values[3]);
    // The stranger is ignored and 3 is appended, so count reaches 7 and the new last ends the
    // chain.
    EXPECT_EQ(Items(s), (std::vector<int>{1, 4, 5, 6, 9, 0, 3}));
    EXPECT_EQ(s->count, 7);
    EXPECT_EQ(SLast(s)->next, nullptr);
    ListDestroy(s, nullptr);

    ListHeader* d = ListCreate();
    DListInsert(d, nullptr, kInsertBefore, &values[5]);
    DListInsert(d, nullptr, kInsertAfter, &values[1]);
    DListInsert(d, nullptr, kInsertBefore, &values[9]);
    DListNode* dfive = DFirst(d)->next;
    DListInsert(d, dfive, kInsertBefore, &values[4]);
    DListInsert(d, dfive, kInsertAfter, &values[6]);
    EXPECT_EQ(DItemsForward(d), (std::vector<int>{1, 4, 5, 6, 9}));
    // The backward walk confirms that inserting in the middle set prev links as well as next
    // links.
    EXPECT_EQ(DItemsBackward(d), (std::vector<int>{9, 6, 5, 4, 1}));
    EXPECT_EQ(d->count, 5);
    DListDestroy(d, 1, nullptr);
}

TEST_F(ListTest, RemoveUnlinksFirstInnerAndLastNodes) {
    ListHeader* s = ListCreate();
    for (int i = 1; i <= 3; ++i) ListAppend(s, &values[i]);
    SListNode* middle = SFirst(s)->next;
    // Removing the last node makes middle the new last and clears its next, so the append that
    // follows links after middle.
    EXPECT_EQ(ListRemove(s, SLast(s), TrackingDeleter), 0);
    EXPECT_EQ(SLast(s), middle);
    EXPECT_EQ(middle->next, nullptr);
    ListAppend(s, &values[4]);
    EXPECT_EQ(ListRemove(s, middle, TrackingDeleter), 0);
    EXPECT_EQ(ListRemove(s, SFirst(s), TrackingDeleter), 0);
    EXPECT_EQ(Items(s), (std::vector<int>{4}));
    EXPECT_EQ(s->count, 1);
    // Freed in removal order: the last (3), the middle (2), then the first (1).
    EXPECT_EQ(tracker.freed, (std::vector<int>{3, 2, 1}));

    SListNode stranger{&values[7], nullptr};  // a node of no list: nothing is removed
    // The stranger is in no list, so the call returns -1; 7 never reaches freed, so the deleter is
    // not called.
    EXPECT_EQ(ListRemove(s, &stranger, TrackingDeleter), -1);
    EXPECT_EQ(s->count, 1);
    ListDestroy(s, nullptr);

    ListHeader* d = ListCreate();
    for (int i = 1; i <= 4; ++i) DListAppend(d, &values[i]);
    EXPECT_EQ(DListRemove(d, DFirst(d)->next, TrackingDeleter), 0);  // inner: 2
    EXPECT_EQ(DListRemove(d, DLast(d), TrackingDeleter), 0);         // last: 4
    EXPECT_EQ(DListRemove(d, DFirst(d), TrackingDeleter), 0);        // first: 1
    EXPECT_EQ(DItemsForward(d), (std::vector<int>{3}));
    EXPECT_EQ(DItemsBackward(d), (std::vector<int>{3}));
    // freed keeps the singly list's 3, 2, 1 and then adds the doubly list's removals: inner 2,
    // last 4, first 1.
    EXPECT_EQ(tracker.freed, (std::vector<int>{3, 2, 1, 2, 4, 1}));
    DListDestroy(d, 1, nullptr);
}

TEST_F(ListTest, SpliceMovesEveryNodeAndLeavesTheSourceEmpty) {
    ListHeader* dst = ListCreate();
    ListHeader* src = ListCreate();
    ListAppend(src, &values[1]);
    ListAppend(src, &values[2]);
    SListNode* srcFirst = SFirst(src);
    // Splicing moves the source's own nodes, so dst starts with the same node src had, and the
    // source header is left empty.
    EXPECT_EQ(ListSplice(dst, src, nullptr), 0);  // into an empty destination
    EXPECT_EQ(SFirst(dst), srcFirst);
    EXPECT_EQ(dst->count, 2);
    EXPECT_EQ(src->count, 0);
    EXPECT_EQ(src->first, nullptr);
    EXPECT_EQ(src->last, nullptr);

    ListAppend(src, &values[3]);
    ListSplice(dst, src, nullptr);  // at the end
    ListAppend(src, &values[7]);
    ListAppend(src, &values[8]);
    // The third argument is a node of dst before which the source goes: 7 and 8 land before 3.
    ListSplice(dst, src, SLast(dst));  // before the last node
    EXPECT_EQ(Items(dst), (std::vector<int>{1, 2, 7, 8, 3}));
    EXPECT_EQ(dst->count, 5);
    EXPECT_EQ(*static_cast<int*>(SLast(dst)->item), 3);
    ListAppend(src, &values[9]);
    // Passing the first node does not put 9 at the front; as the expected order shows, it goes to
    // the end.
    ListSplice(dst, src, SFirst(dst));  // before the first node: goes to the end
    EXPECT_EQ(Items(dst), (std::vector<int>{1, 2, 7, 8, 3, 9}));
    // A null source moves nothing and returns 0.
    EXPECT_EQ(ListSplice(dst, nullptr, nullptr), 0);
    // The emptied source header still has to be destroyed.
    ListDestroy(src, nullptr);
    ListDestroy(dst, nullptr);
}

TEST_F(ListTest, DestroyHandsEveryItemToTheDeleterInOrder) {
    ListHeader* s = ListCreate();
    for (int i = 1; i <= 3; ++i) ListAppend(s, &values[i]);
    EXPECT_EQ(ListDestroy(s, TrackingDeleter), 0);
    EXPECT_EQ(tracker.freed, (std::vector<int>{1, 2, 3}));

    tracker.freed.clear();
    ListHeader* forward = ListCreate();
    ListHeader* backward = ListCreate();
    for (int i = 1; i <= 3; ++i) {
        DListAppend(forward, &values[i]);
        DListAppend(backward, &values[i]);
    }
    // kDestroyForward hands the items over first to last (1, 2, 3); 0 goes from the back (3, 2,
    // 1).
    EXPECT_EQ(DListDestroy(forward, kDestroyForward, TrackingDeleter), 0);
    EXPECT_EQ(DListDestroy(backward, 0, TrackingDeleter), 0);
    EXPECT_EQ(tracker.freed, (std::vector<int>{1, 2, 3, 3, 2, 1}));
}

TEST_F(ListTest, DestroyStopsAtTheFirstFailingDeleterAndLeavesTheRestWalkable) {
    ListHeader* s = ListCreate();
    for (int i = 1; i <= 4; ++i) ListAppend(s, &values[i]);
    // The deleter is called for 1, then for 2, which returns 7; destruction stops there, leaving 3
    // and 4 linked with a count of 2, and a second destroy finishes them.
    tracker.failOn = 2;
    EXPECT_EQ(ListDestroy(s, TrackingDeleter), 7);
    EXPECT_EQ(tracker.freed, (std::vector<int>{1, 2}));
    EXPECT_EQ(Items(s), (std::vector<int>{3, 4}));
    EXPECT_EQ(s->count, 2);
    tracker.failOn = -1;
    EXPECT_EQ(ListDestroy(s, TrackingDeleter), 0);

    ListHeader* d = ListCreate();
    for (int i = 1; i <= 4; ++i) DListAppend(d, &values[i]);
    // From the back, 4 is freed and 3 fails; 1 and 2 stay, read backward as 2, 1 with links still
    // whole.
    tracker.failOn = 3;
    EXPECT_EQ(DListDestroy(d, 0, TrackingDeleter), 7);
    EXPECT_EQ(DItemsBackward(d), (std::vector<int>{2, 1}));
    EXPECT_EQ(d->count, 2);
    tracker.failOn = -1;
    EXPECT_EQ(DListDestroy(d, 1, nullptr), 0);
}

TEST_F(ListTest, DoublyLinkedPushFrontAndPopBackKeepBothDirections) {
    ListHeader* d = ListCreate();
    // Two front pushes give 1, 2, and the append puts 3 after them.
    DListPushFront(d, &values[2]);
    DListPushFront(d, &values[1]);
    DListAppend(d, &values[3]);
    EXPECT_EQ(DItemsBackward(d), (std::vector<int>{3, 2, 1}));
    // Popping the back must give the new last a null next.
    EXPECT_EQ(DListPopBack(d, TrackingDeleter), 0);
    EXPECT_EQ(DLast(d)->next, nullptr);
    EXPECT_EQ(DItemsForward(d), (std::vector<int>{1, 2}));
    DListDestroy(d, 1, nullptr);

    ListHeader* s = ListCreate();
    ListPushFront(s, &values[2]);
    ListPushFront(s, &values[1]);
    // Pushing onto the front of a one-node list leaves last on the node pushed first.
    EXPECT_EQ(*static_cast<int*>(SLast(s)->item), 2);
    EXPECT_EQ(Items(s), (std::vector<int>{1, 2}));
    ListDestroy(s, nullptr);
}

}  // namespace
