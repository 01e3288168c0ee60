#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "RecordingAllocator.h"
#include "irrArray.h"
#include "irrString.h"

namespace
{
using irr::s32;
using irr::u32;
using irr::core::array;
using irr::core::stringc;
typedef array<int, RecordingAllocator<int> > rarray;

template <class A>
std::vector<int> contents(const A& a)
{
    return std::vector<int>(a.const_pointer(), a.const_pointer() + a.size());
}

// Counts live instances, so tests can see that every constructed element is
// destroyed exactly once.
struct Live
{
    static int count;
    int v;
    Live(int x = 0) : v(x) { ++count; }
    Live(const Live& o) : v(o.v) { ++count; }
    Live& operator=(const Live& o) = default;
    ~Live() { --count; }
    bool operator<(const Live& o) const { return v < o.v; }
};
int Live::count = 0;

TEST(Array, PushBackGrowsByTwiceUsedPlusOneRoundedToTheGranularity)
{
    struct Case
    {
        s32 granularity;
        std::vector<u32> capacities; // after each push_back at a growth point
    };
    const Case cases[] = {
        {1, {1, 3, 7, 15, 31}},
        {0, {1, 3, 7, 15, 31}},
        {64, {64, 192, 448}},
        {3, {3, 9, 21}},
    };
    for (const Case& c : cases)
    {
        array<int> a;
        a.set_granularity(c.granularity);
        std::vector<u32> seen;
        for (int i = 0; i < 500 && seen.size() < c.capacities.size(); ++i)
        {
            const u32 before = a.allocated_size();
            a.push_back(i);
            if (a.allocated_size() != before)
                seen.push_back(a.allocated_size());
        }
        EXPECT_EQ(seen, c.capacities) << "granularity " << c.granularity;
        for (u32 i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], static_cast<int>(i));
    }
    array<int> four;
    for (int i = 0; i < 4; ++i)
        four.push_back(i);
    EXPECT_EQ(four.allocated_size(), 7u);
}

TEST(Array, PushBackOfItsOwnElementWhenFullKeepsTheOldValue)
{
    array<stringc> names;
    names.push_back("a name long enough for a heap block");
    names.push_back("second");
    names.push_back("third");
    ASSERT_EQ(names.size(), names.allocated_size());
    names.push_back(names[0]);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_STREQ(names[3].c_str(), "a name long enough for a heap block");

    array<int> ints;
    ints.push_back(41);
    ints.push_back(ints[0]);
    ints.push_back(ints[1]);
    EXPECT_EQ(contents(ints), (std::vector<int>{41, 41, 41}));

    // insert takes the same care.
    array<stringc> more = names;
    more.reallocate(more.size());
    ASSERT_EQ(more.size(), more.allocated_size());
    more.insert(more[3], 0);
    EXPECT_STREQ(more[0].c_str(), "a name long enough for a heap block");
    EXPECT_STREQ(more[1].c_str(), "a name long enough for a heap block");
    EXPECT_STREQ(more[4].c_str(), "a name long enough for a heap block");
}

TEST(Array, ReallocateAndSetUsed)
{
    AllocationLog& log = AllocationLog::get();
    log.reset();
    rarray a;
    a.reallocate(5);
    ASSERT_EQ(log.Taken.size(), 1u);
    EXPECT_EQ(log.Taken[0].Bytes, 5 * sizeof(int));
    a.reallocate(5); // same capacity: nothing happens
    EXPECT_EQ(log.Taken.size(), 1u);
    for (int i = 1; i <= 5; ++i)
        a.push_back(i);
    EXPECT_EQ(log.Taken.size(), 1u);

    a.reallocate(3); // below used: the count drops
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a.allocated_size(), 3u);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log.Released.size(), 1u);

    a.set_used(10); // exact growth
    EXPECT_EQ(a.allocated_size(), 10u);
    EXPECT_EQ(a.size(), 10u);
    a.set_used(2);
    EXPECT_EQ(a.allocated_size(), 10u);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2}));

    array<int> g;
    g.set_granularity(64);
    g.reallocate(65);
    EXPECT_EQ(g.allocated_size(), 128u);
    g.reallocate(128);
    EXPECT_EQ(g.allocated_size(), 128u);
}

TEST(Array, ElementsAreConstructedAndDestroyedInBalance)
{
    Live::count = 0;
    {
        array<Live> a;
        for (int i = 0; i < 20; ++i)
            a.push_back(Live(i));
        EXPECT_EQ(Live::count, 20);
        a.reallocate(10);
        EXPECT_EQ(Live::count, 10);
        a.erase(0);
        EXPECT_EQ(Live::count, 9);
        a.insert(Live(100), 4);
        EXPECT_EQ(Live::count, 10);
        array<Live> b(a);
        EXPECT_EQ(Live::count, 20);
        b = a;
        EXPECT_EQ(Live::count, 20);
        b.clear();
        EXPECT_EQ(Live::count, 10);
        a.push_back(Live(-1));
        a.sort();
        EXPECT_EQ(Live::count, 11);
    }
    EXPECT_EQ(Live::count, 0);
}

TEST(Array, BinarySearchSortsLazily)
{
    array<int> empty;
    EXPECT_EQ(empty.binary_search(3), -1);

    array<int> a;
    a.push_back(5);
    a.push_back(1);
    a.push_back(3);
    EXPECT_EQ(a.binary_search(3), 1);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(a.binary_search(1), 0);
    EXPECT_EQ(a.binary_search(5), 2);
    for (int missing : {0, 2, 4, 6})
        EXPECT_EQ(a.binary_search(missing), -1) << missing;

    // A push_back marks the array unsorted; the next search sorts again.
    a.push_back(0);
    EXPECT_EQ(a.binary_search(0), 0);
    EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 3, 5}));

    // String arrays order by the string order: signed characters first.
    array<stringc> names;
    for (const char* n : {"zeta", "alpha", "\xE9t\xE9", "beta", "al"})
        names.push_back(n);
    EXPECT_EQ(names.binary_search("beta"), 3);
    EXPECT_STREQ(names[0].c_str(), "\xE9t\xE9");
    EXPECT_STREQ(names[1].c_str(), "al");
    EXPECT_EQ(names.binary_search("gamma"), -1);
}

TEST(Array, HeapSortOrdersAnyInput)
{
    std::mt19937 rng(1234);
    for (u32 n : {2u, 3u, 7u, 64u, 257u})
    {
        for (int round = 0; round < 5; ++round)
        {
            std::vector<int> values(n);
            for (int& v : values)
                v = static_cast<int>(rng() % 50) - 25; // with duplicates
            array<int> a;
            for (int v : values)
                a.push_back(v);
            a.sort();
            std::sort(values.begin(), values.end());
            ASSERT_EQ(contents(a), values) << "n=" << n;
            for (int v : values)
                ASSERT_EQ(a[static_cast<u32>(a.binary_search(v))], v);
        }
    }
}

TEST(Array, EraseInsertAndLinearSearch)
{
    array<int> a;
    for (int v : {4, 5, 6})
        a.push_back(v);
    const u32 capacity = a.allocated_size();
    a.erase(1);
    EXPECT_EQ(contents(a), (std::vector<int>{4, 6}));
    EXPECT_EQ(a.allocated_size(), capacity);
    a.erase(2); // past the end: nothing
    a.erase(100);
    EXPECT_EQ(contents(a), (std::vector<int>{4, 6}));

    a.insert(5, 1);
    a.insert(7, 3);
    a.insert(3, 0);
    a.insert(9, 9); // past the end: nothing
    EXPECT_EQ(contents(a), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(a.linear_search(6), 3);
    EXPECT_EQ(a.linear_search(8), -1);

    array<int> empty;
    empty.erase(0);
    EXPECT_EQ(empty.size(), 0u);
}

TEST(Array, CopyKeepsCapacityFlagsAndGranularity)
{
    array<int> a;
    a.set_granularity(16);
    a.push_back(2);
    a.push_back(1);
    array<int> copy(a);
    EXPECT_EQ(copy.get_granularity(), 16);
    EXPECT_EQ(copy.allocated_size(), 16u);
    EXPECT_EQ(contents(copy), (std::vector<int>{2, 1}));
    EXPECT_NE(copy.const_pointer(), a.const_pointer());

    array<int> assigned;
    assigned.push_back(9);
    assigned = a;
    EXPECT_EQ(assigned.get_granularity(), 16);
    EXPECT_EQ(contents(assigned), (std::vector<int>{2, 1}));
    assigned = assigned;
    EXPECT_EQ(contents(assigned), (std::vector<int>{2, 1}));
    // The copy is unsorted like its source: a search sorts it.
    EXPECT_EQ(assigned.binary_search(2), 1);

    array<int> none;
    array<int> copyOfNone(none);
    EXPECT_EQ(copyOfNone.const_pointer(), nullptr);
    EXPECT_EQ(copyOfNone.allocated_size(), 0u);
}

TEST(Array, ClearFreesTheBlockEvenWhenNotFreeingOnDestruction)
{
    AllocationLog& log = AllocationLog::get();
    log.reset();
    {
        rarray a;
        a.set_free_when_destroyed(false);
        a.push_back(1);
        a.push_back(2);
        a.clear();
        EXPECT_EQ(a.size(), 0u);
        EXPECT_EQ(a.allocated_size(), 0u);
        EXPECT_EQ(a.const_pointer(), nullptr);
        ASSERT_EQ(log.Released.size(), log.Taken.size());
    }
    // An array that does not free on destruction leaves its block alone.
    int* kept;
    {
        rarray a;
        a.set_free_when_destroyed(false);
        a.push_back(7);
        kept = a.pointer();
    }
    EXPECT_EQ(kept[0], 7);
    EXPECT_EQ(log.Released.size() + 1, log.Taken.size());
    ::operator delete(kept);
}

TEST(ArrayDeathTest, ExhaustedHeapStopsInsteadOfWritingThroughNull)
{
    array<int, ExhaustedAllocator<int> > a;
    EXPECT_DEATH(a.push_back(1), "");
}
} // namespace
