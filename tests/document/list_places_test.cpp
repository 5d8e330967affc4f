// Inserts at places through the kept node index land where a walk of the list would put them,
// also after the list changed behind the index's back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "document/list_places.h"
#include "document/model/list.h"

namespace {

std::vector<std::intptr_t> Items(const ListHeader* list) {
    std::vector<std::intptr_t> items;
    for (const SListNode* n = SFirst(list); n; n = n->next) items.push_back(reinterpret_cast<std::intptr_t>(n->item));
    return items;
}

void* Item(std::intptr_t v) { return reinterpret_cast<void*>(v); }

}  // namespace

TEST(ListPlaces, InsertsWhereAWalkWouldAfterAnyChangeOfTheList) {
    ListPlaces places;
    ListHeader* kept = nullptr;
    ListHeader* walked = ListCreate();
    // place, item; a negative item instead changes both lists outside the index: -1 appends,
    // -2 removes the first node, -3 removes the last.
    const std::vector<std::pair<std::int32_t, std::intptr_t>> steps = {
        {0, 10}, {0, 11}, {5, 12}, {1, 13}, {-4, 14}, {2, -1}, {2, 15}, {0, -2}, {3, 16}, {0, -3}, {4, 17}, {0, 18}};
    std::intptr_t appended = 100;
    for (const auto& [place, item] : steps) {
        if (item == -1) {
            ListAppend(kept, Item(appended));
            ListAppend(walked, Item(appended++));
        } else if (item == -2) {
            ListRemove(kept, SFirst(kept), nullptr);
            ListRemove(walked, SFirst(walked), nullptr);
        } else if (item == -3) {
            ListRemove(kept, SLast(kept), nullptr);
            ListRemove(walked, SLast(walked), nullptr);
        } else {
            places.InsertAt(kept, place, Item(item));
            ListInsertAt(walked, place, Item(item));
        }
        ASSERT_EQ(Items(kept), Items(walked)) << "after placing " << item << " at " << place;
        ASSERT_EQ(ListCount(kept), ListCount(walked));
    }
    ListDestroy(kept, nullptr);
    ListDestroy(walked, nullptr);
}
