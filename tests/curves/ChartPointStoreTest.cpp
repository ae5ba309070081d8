/*
 * Checks ChartPointStore, which keeps points in chunks of ChunkPoints with their null flags packed
 * as bits, against what a vector of points would give. Filled makes every value tell its index and
 * nulls every seventh point, so a misplaced point, flag or chunk boundary shows as a wrong number
 * at a known index. The tests cross chunk ends while reading, flipping flags, clearing, appending
 * after a move assignment and running standard algorithms over the iterators.
 */
#include "curves/ChartPointStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::size_t Chunk = ChartPointStore::ChunkPoints;

// Points across several chunks, every seventh null, each value telling its index.
ChartPointStore Filled(std::size_t count) {
    ChartPointStore store;
    // Y is 1000 plus the index, so a swapped X and Y would fail as well.
    for (std::size_t i = 0; i < count; ++i)
        store.push_back({double(i), 1000.0 + double(i), i % 7 == 0});
    return store;
}

TEST(ChartPointStore, KeepsEveryPointAcrossChunks) {
    const ChartPointStore store = Filled(3 * Chunk + 5);
    ASSERT_EQ(store.size(), 3 * Chunk + 5);
    for (std::size_t i = 0; i < store.size(); ++i) {
        const ChartPoint point = store[i];
        ASSERT_EQ(point.X, double(i));
        ASSERT_EQ(point.Y, 1000.0 + double(i));
        ASSERT_EQ(point.Null, i % 7 == 0) << i;
    }
    EXPECT_EQ(store.back().X, double(3 * Chunk + 4));
}

// The flags are bits that share words: setting one must leave its neighbours alone,
// also at the ends of words and chunks.
TEST(ChartPointStore, SetsAndClearsSingleNullFlags) {
    ChartPointStore store = Filled(2 * Chunk + 1);
    // 63, 64 and 65 straddle a boundary of 64 flags; Chunk - 1, Chunk and Chunk + 63 cover the
    // first chunk's end and the second chunk's first flags; 2 * Chunk is the only point of the
    // third chunk.
    const std::size_t indices[] = {0, 1, 63, 64, 65, Chunk - 1, Chunk, Chunk + 63, 2 * Chunk};
    for (std::size_t index : indices) {
        const bool was = store.IsNull(index);
        store.SetNull(index, !was);
        for (std::size_t i = 0; i < store.size(); ++i)
            ASSERT_EQ(store.IsNull(i), i == index ? !was : i % 7 == 0) << index << " " << i;
        // Restoring the flag keeps the every-seventh pattern that the next index is checked
        // against.
        store.SetNull(index, was);
    }
}

TEST(ChartPointStore, ClearForgetsEverythingAndStartsAfresh) {
    ChartPointStore store = Filled(Chunk + 3);
    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.begin(), store.end());
    store.push_back({5, 6, false});
    ASSERT_EQ(store.size(), 1u);
    EXPECT_FALSE(store.IsNull(0)) << "a reused flag word starts clear";
    EXPECT_EQ(store[0].Y, 6);
}

// A store moved into another (a reference run replaced, a loaded file taken over) goes on
// appending to its own last chunk, within it and past its end.
TEST(ChartPointStore, AMovedStoreGoesOnAppendingToItsOwnPoints) {
    ChartPointStore moved = Filled(Chunk - 1);
    ChartPointStore store;
    // The target holds a point of its own, which the move must drop.
    store.push_back({-1, -1, false});
    store = std::move(moved);
    // The first append fills the last slot of the moved store's first chunk, and the next two
    // start a second chunk.
    for (std::size_t i = Chunk - 1; i < Chunk + 2; ++i) {
        store.push_back({double(i), 1000.0 + double(i), i % 7 == 0});
        ASSERT_EQ(store.BackX(), double(i));
    }
    const ChartPointStore expected = Filled(Chunk + 2);
    ASSERT_EQ(store.size(), expected.size());
    for (std::size_t i = 0; i < store.size(); ++i) {
        ASSERT_EQ(store[i].X, expected[i].X) << i;
        ASSERT_EQ(store[i].Y, expected[i].Y) << i;
        ASSERT_EQ(store[i].Null, expected[i].Null) << i;
    }
    store.clear();
    store.push_back({7, 8, false});
    EXPECT_EQ(store.BackX(), 7);
}

TEST(ChartPointStore, IteratesAndSearchesLikeAVector) {
    const ChartPointStore store = Filled(2 * Chunk + 10);
    std::size_t visited = 0;
    for (const ChartPoint point : store)
        ASSERT_EQ(point.X, double(visited++));
    EXPECT_EQ(visited, store.size());
    const auto found = std::lower_bound(store.begin(), store.end(), double(Chunk) + 0.5,
                                        [](const ChartPoint& p, double x) { return p.X < x; });
    // The first X above Chunk + 0.5 is at index Chunk + 1, just past the first chunk, so iterator
    // difference and decrement must work across chunks.
    EXPECT_EQ(found - store.begin(), static_cast<std::ptrdiff_t>(Chunk + 1));
    EXPECT_EQ((*(found - 1)).X, double(Chunk));
    EXPECT_EQ(std::max_element(store.begin(), store.end(),
                               [](const ChartPoint& a, const ChartPoint& b) { return a.Y < b.Y; }) -
                  store.begin(),
              static_cast<std::ptrdiff_t>(store.size() - 1));
}

} // namespace
