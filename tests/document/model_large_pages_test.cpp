// Large pages handed out by a supply, with helpers or without: each its own, aligned and writable,
// and those made but never taken given back when the supply goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "document/model/large_pages.h"

namespace {

void ExpectDistinctWritablePages(LargePageSupply& supply, int count) {
    std::set<void*> seen;
    std::vector<void*> pages;
    for (int i = 0; i < count; ++i) {
        void* page = supply.Take();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(page) % kLargePageSize, 0u);
        EXPECT_TRUE(seen.insert(page).second) << "page handed out twice";
        // Filled whole: a page that overlapped another would spoil the other's pattern.
        std::memset(page, i + 1, kLargePageSize);
        pages.push_back(page);
    }
    for (int i = 0; i < count; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(pages[i]);
        EXPECT_EQ(bytes[0], i + 1);
        EXPECT_EQ(bytes[kLargePageSize - 1], i + 1);
    }
    for (void* page : pages) UnmapLargePage(page);
}

TEST(LargePageSupply, PagesAreDistinctAlignedAndWritableWithOrWithoutHelpers) {
    struct Case {
        std::size_t helpers, ahead;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 4}}) {
        SCOPED_TRACE(testing::Message() << c.helpers << " helpers, " << c.ahead << " ahead");
        LargePageSupply supply(c.helpers, c.ahead);
        // More than one run of reserved address space.
        ExpectDistinctWritablePages(supply, 40);
    }
}

TEST(LargePageSupply, GoesWhileItsHelpersAreStillMakingPages) {
    // Nothing taken: the helpers are stopped mid-way and their pages given back.
    for (int i = 0; i < 5; ++i) LargePageSupply supply(3, 8);
    LargePageSupply supply(2, 8);
    void* page = supply.Take();
    ASSERT_NE(page, nullptr);
    UnmapLargePage(page);
}

TEST(LargePageSupply, LazyPagesAreAlignedAndWritable) {
    void* page = MapLazyLargePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(page) % kLargePageSize, 0u);
    static_cast<char*>(page)[kLargePageSize - 1] = 1;
    UnmapLargePage(page);
}

}  // namespace
