/*
 * Checks the array, list, map and string containers of irr::core through their public calls and,
 * for the map, through its node links. Results are compared with std::vector and std::sort, which
 * act as the reference. Two kinds of shared state back the ownership checks: a static count of
 * live elements and a log of allocator calls, and a test that uses either must reset it first.
 * Helper templates flatten a container into a vector, so that one comparison covers both order and
 * length. Random input comes from generators with fixed seeds, so that a failing run can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RecordingAllocator.h"
#include "irrArray.h"
#include "irrList.h"
#include "irrMap.h"
#include "irrString.h"

namespace
{
using irr::s32;
using irr::u32;
using irr::core::array;
using irr::core::list;
using irr::core::map;
using irr::core::stringc;
// Goes through RecordingAllocator, so a test can count in AllocationLog the blocks taken and
// released.
typedef array<int, RecordingAllocator<int> > rarray;

// Copies the raw storage order without searching or sorting, so a test can see whether an earlier
// call reordered the elements.
template <class A>
std::vector<int> contents(const A& a)
{
    return std::vector<int>(a.const_pointer(), a.const_pointer() + a.size());
}

// Counts live instances, so tests can see that every constructed element is
// destroyed exactly once.
struct Live
{
    // Shared by the array, list and map tests, hence the reset at the start of each one that uses
    // it.
    static int count;
    int v;
    // Temporaries count too, but die at the end of their statement, so counts read on the next
    // line cover stored elements and named objects only.
    Live(int x = 0) : v(x) { ++count; }
    Live(const Live& o) : v(o.v) { ++count; }
    // Assignment leaves the count alone, because both objects exist before and after it.
    Live& operator=(const Live& o) = default;
    ~Live() { --count; }
    bool operator<(const Live& o) const { return v < o.v; }
};
int Live::count = 0;

// The new capacity is 2 * used + 1, rounded up to a multiple of the granularity. With 64 the first
// push needs 1 and gets 64; when full, 129 rounds to 192, then 385 to 448. With 3 the needs 1, 7
// and 19 become 3, 9 and 21. Granularity 0 behaves as 1.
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
        // The 500 pushes are only a ceiling against an endless loop: the largest expected
        // capacity, 448, is already reached by the 193rd push.
        for (int i = 0; i < 500 && seen.size() < c.capacities.size(); ++i)
        {
            const u32 before = a.allocated_size();
            a.push_back(i);
            if (a.allocated_size() != before)
                seen.push_back(a.allocated_size());
        }
        EXPECT_EQ(seen, c.capacities) << "granularity " << c.granularity;
        // Growing moves the elements to a new block, so the values are checked after the last
        // growth.
        for (u32 i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], static_cast<int>(i));
    }
    array<int> four;
    for (int i = 0; i < 4; ++i)
        four.push_back(i);
    // The fourth push finds 3 of 3 used and grows to 2 * 3 + 1 = 7.
    EXPECT_EQ(four.allocated_size(), 7u);
}

TEST(Array, PushBackOfItsOwnElementWhenFullKeepsTheOldValue)
{
    array<stringc> names;
    names.push_back("a name long enough for a heap block");
    names.push_back("second");
    names.push_back("third");
    // The case depends on a full array: capacities go 1, 3, so three names leave no room and the
    // next push must take a new block while its argument still refers to the old one.
    ASSERT_EQ(names.size(), names.allocated_size());
    names.push_back(names[0]);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_STREQ(names[3].c_str(), "a name long enough for a heap block");

    array<int> ints;
    ints.push_back(41);
    // This push grows the block from 1 to 3, while the next one finds a free slot, so both paths
    // are taken with an argument from inside the array.
    ints.push_back(ints[0]);
    ints.push_back(ints[1]);
    EXPECT_EQ(contents(ints), (std::vector<int>{41, 41, 41}));

    // insert takes the same care.
    array<stringc> more = names;
    // A copy keeps its source's capacity of 7, so it is cut to 4 to make the following insert
    // grow.
    more.reallocate(more.size());
    ASSERT_EQ(more.size(), more.allocated_size());
    // The inserted element is also one that the shift moves. Old indices 0 and 3 end up at 1 and
    // 4, and the new copy lands at 0, so all three must hold the long text.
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
    // A direct reallocate takes exactly the size asked for; the doubling applies to growth by
    // push_back.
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
    // One release so far: the block of 5, replaced by the block of 3. The first reallocate had no
    // old block to give back.
    EXPECT_EQ(log.Released.size(), 1u);

    a.set_used(10); // exact growth
    EXPECT_EQ(a.allocated_size(), 10u);
    EXPECT_EQ(a.size(), 10u);
    // Lowering the count keeps the block. The slots opened by the growth to 10 are not read here,
    // since nothing has written values to them.
    a.set_used(2);
    EXPECT_EQ(a.allocated_size(), 10u);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2}));

    array<int> g;
    g.set_granularity(64);
    // Explicit sizes are rounded to the granularity as well: 65 becomes 128, and 128 is already a
    // multiple and stays.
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
        // Shrinking must destroy both the ten dropped elements and the old copies of the ten that
        // moved.
        a.reallocate(10);
        EXPECT_EQ(Live::count, 10);
        a.erase(0);
        EXPECT_EQ(Live::count, 9);
        // Inserting in the middle shifts the tail by one, and the net effect on the count must
        // still be one element.
        a.insert(Live(100), 4);
        EXPECT_EQ(Live::count, 10);
        array<Live> b(a);
        EXPECT_EQ(Live::count, 20);
        // Ten old elements go and ten copies come, so the total of 20 holds.
        b = a;
        EXPECT_EQ(Live::count, 20);
        b.clear();
        EXPECT_EQ(Live::count, 10);
        // The array is full at 10, so this push grows it; the sort after it may use temporaries,
        // but must leave none behind.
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
    // The search sorts in place first, so 5, 1, 3 becomes 1, 3, 5 and the result is an index into
    // the new order. Indices held from before a search may no longer fit.
    EXPECT_EQ(a.binary_search(3), 1);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(a.binary_search(1), 0);
    EXPECT_EQ(a.binary_search(5), 2);
    // These values fall below the first element, into both gaps and above the last.
    for (int missing : {0, 2, 4, 6})
        EXPECT_EQ(a.binary_search(missing), -1) << missing;

    // A push_back marks the array unsorted; the next search sorts again.
    a.push_back(0);
    EXPECT_EQ(a.binary_search(0), 0);
    EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 3, 5}));

    // String arrays order by the string order: signed characters first.
    array<stringc> names;
    // As a signed char 0xE9 is -23, below every ASCII letter. A prefix comes before the longer
    // word, so the order is the accented name, al, alpha, beta, zeta, and "beta" is found at 3.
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
    // Values run from -25 to 24, only 50 different ones, so the sizes 64 and 257 are certain to
    // contain duplicates.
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
            // With duplicates the search may land on any equal element, so the value at the found
            // index is compared, not the index.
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
    // The array holds two elements here, so 2 is the first index past the end.
    a.erase(2); // past the end: nothing
    a.erase(100);
    EXPECT_EQ(contents(a), (std::vector<int>{4, 6}));

    a.insert(5, 1);
    // An index equal to the size is allowed and appends: 7 goes in at 3 when three elements are
    // held. Only larger indices are ignored, as with 9 below, when the size is 5.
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
    // The capacity is copied, not trimmed to the two elements in use.
    EXPECT_EQ(copy.allocated_size(), 16u);
    EXPECT_EQ(contents(copy), (std::vector<int>{2, 1}));
    EXPECT_NE(copy.const_pointer(), a.const_pointer());

    array<int> assigned;
    assigned.push_back(9);
    assigned = a;
    EXPECT_EQ(assigned.get_granularity(), 16);
    EXPECT_EQ(contents(assigned), (std::vector<int>{2, 1}));
    // Self-assignment must not free the block before copying from it.
    assigned = assigned;
    EXPECT_EQ(contents(assigned), (std::vector<int>{2, 1}));
    // The copy is unsorted like its source: a search sorts it.
    EXPECT_EQ(assigned.binary_search(2), 1);

    array<int> none;
    array<int> copyOfNone(none);
    // Copying an array that has no block must not take one.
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
        // Two pushes took two blocks, of 1 and 3 elements. Equal totals mean that both the growth
        // and the clear gave theirs back, whatever the flag says.
        ASSERT_EQ(log.Released.size(), log.Taken.size());
    }
    // An array that does not free on destruction leaves its block alone.
    int* kept;
    {
        rarray a;
        a.set_free_when_destroyed(false);
        a.push_back(7);
        // The pointer outlives the array only because of the flag; from here on the test owns the
        // block and must release it itself.
        kept = a.pointer();
    }
    EXPECT_EQ(kept[0], 7);
    // The log is not reset between the two scopes: the first left its totals equal, so the
    // difference of one is the kept block.
    EXPECT_EQ(log.Released.size() + 1, log.Taken.size());
    ::operator delete(kept);
}

// EXPECT_DEATH runs the push in a child process, so the test program survives. The empty pattern
// accepts whatever is printed, and only the abnormal exit counts.
TEST(ArrayDeathTest, ExhaustedHeapStopsInsteadOfWritingThroughNull)
{
    array<int, ExhaustedAllocator<int> > a;
    EXPECT_DEATH(a.push_back(1), "");
}
template <class T>
std::vector<T> forward(const list<T>& l)
{
    std::vector<T> out;
    for (typename list<T>::ConstIterator it = l.begin(); it != l.end(); ++it)
        out.push_back(*it);
    return out;
}

// Stepping back from the first node must reach the same end() as stepping on from the last. This
// walk uses the backward links and forward() the other ones, so a node unlinked on one side only
// shows up in one of the two results.
template <class T>
std::vector<T> backward(const list<T>& l)
{
    std::vector<T> out;
    for (typename list<T>::ConstIterator it = l.getLast(); it != l.end(); --it)
        out.push_back(*it);
    return out;
}

TEST(List, AppendIterateAndErase)
{
    list<int> l;
    EXPECT_TRUE(l.empty());
    for (int v : {1, 2, 3, 4, 5})
        l.push_back(v);
    EXPECT_EQ(l.size(), 5u);
    EXPECT_EQ(forward(l), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(backward(l), (std::vector<int>{5, 4, 3, 2, 1}));

    // Erase the first, a middle and the last node: both walks stay whole.
    list<int>::Iterator it = l.begin();
    // Erasing returns the following node and also sets the iterator passed in to end(), so a
    // caller has to continue from the returned value.
    list<int>::Iterator next = l.erase(it);
    EXPECT_EQ(*next, 2);
    EXPECT_TRUE(it == l.end());
    ++next;
    // The iterator stood on 2 and was moved to 3, so 3 is removed and 4 follows.
    next = l.erase(next);
    EXPECT_EQ(*next, 4);
    list<int>::Iterator last = l.getLast();
    EXPECT_TRUE(l.erase(last) == l.end());
    EXPECT_EQ(l.size(), 2u);
    EXPECT_EQ(forward(l), (std::vector<int>{2, 4}));
    EXPECT_EQ(backward(l), (std::vector<int>{4, 2}));

    list<int>::Iterator atEnd = l.end();
    l.erase(atEnd); // nothing to erase
    EXPECT_EQ(l.size(), 2u);

    // Emptied by erasing, then usable again.
    for (list<int>::Iterator i = l.begin(); i != l.end();)
        i = l.erase(i);
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.size(), 0u);
    // Appending works only if erasing the final node also reset the list's first and last links.
    l.push_back(9);
    EXPECT_EQ(forward(l), std::vector<int>{9});
    EXPECT_EQ(backward(l), std::vector<int>{9});
}

TEST(List, CopyClearAndListsOfLists)
{
    Live::count = 0;
    {
        list<list<Live> > outer;
        list<Live> inner;
        inner.push_back(Live(1));
        inner.push_back(Live(2));
        outer.push_back(inner);
        outer.push_back(inner);
        // Two elements in inner plus two in each of its two copies make 6. Copying outer adds 4
        // more, and clearing it takes 4 away again.
        EXPECT_EQ(Live::count, 6);
        list<list<Live> > copy(outer);
        EXPECT_EQ(Live::count, 10);
        outer.clear();
        EXPECT_EQ(Live::count, 6);
        EXPECT_EQ(outer.size(), 0u);
        EXPECT_TRUE(outer.begin() == outer.end());
        copy = copy;
        EXPECT_EQ(copy.size(), 2u);
    }
    EXPECT_EQ(Live::count, 0);

    list<stringc> names;
    names.push_back("a name long enough for a heap block");
    names.push_back(*names.begin());
    EXPECT_STREQ(names.getLast()->c_str(), "a name long enough for a heap block");
}

typedef map<int, int>::Node INode;

// Checks parent links, key order and the red-black rules; returns the black
// height of the subtree.
int checkRedBlack(const INode* n, const INode* parent, long lo, long hi)
{
    // A missing child counts as black with height 1, so both sides of every node can be compared.
    if (!n)
        return 1;
    EXPECT_EQ(n->getParent(), parent);
    // The bounds are exclusive and narrow on the way down, so a key is checked against all its
    // ancestors, not just its parent, and a duplicate fails too.
    EXPECT_GT(n->getKey(), lo);
    EXPECT_LT(n->getKey(), hi);
    if (n->isRed())
    {
        EXPECT_TRUE(!n->getLeftChild() || n->getLeftChild()->isBlack()) << "red-red at " << n->getKey();
        EXPECT_TRUE(!n->getRightChild() || n->getRightChild()->isBlack()) << "red-red at " << n->getKey();
    }
    const int left = checkRedBlack(n->getLeftChild(), n, lo, n->getKey());
    const int right = checkRedBlack(n->getRightChild(), n, n->getKey(), hi);
    EXPECT_EQ(left, right) << "black heights differ at " << n->getKey();
    // The left height stands for both sides; a difference has already been reported above.
    return left + (n->isBlack() ? 1 : 0);
}

std::vector<int> keysInOrder(const map<int, int>& m)
{
    std::vector<int> keys;
    for (map<int, int>::Iterator it = m.getIterator(); !it.atEnd(); ++it)
        keys.push_back(it->getKey());
    return keys;
}

TEST(Map, InsertionKeepsTheRedBlackShape)
{
    map<int, int> m;
    for (int k : {1, 2, 3})
        EXPECT_TRUE(m.insert(k, k * 10));
    const INode* root = m.getRoot();
    ASSERT_NE(root, nullptr);
    // Ascending keys would form a chain of 1, 2, 3, so a rotation has to bring 2 to the top.
    EXPECT_EQ(root->getKey(), 2);
    EXPECT_TRUE(root->isBlack());
    ASSERT_NE(root->getLeftChild(), nullptr);
    ASSERT_NE(root->getRightChild(), nullptr);
    EXPECT_EQ(root->getLeftChild()->getKey(), 1);
    EXPECT_TRUE(root->getLeftChild()->isRed());
    EXPECT_EQ(root->getRightChild()->getKey(), 3);
    EXPECT_TRUE(root->getRightChild()->isRed());

    // The removed root has two children. Key 3 takes its place and must become black, lose its
    // parent link and keep 1 on its left.
    EXPECT_TRUE(m.remove(2));
    root = m.getRoot();
    EXPECT_EQ(root->getKey(), 3);
    EXPECT_TRUE(root->isBlack());
    EXPECT_EQ(root->getParent(), nullptr);
    ASSERT_NE(root->getLeftChild(), nullptr);
    EXPECT_EQ(root->getLeftChild()->getKey(), 1);
    EXPECT_EQ(root->getRightChild(), nullptr);
    EXPECT_EQ(m.size(), 2u);

    // Longer sequences: ascending, descending, zig-zag and shuffled.
    std::vector<std::vector<int> > sequences(4);
    for (int i = 0; i < 200; ++i)
    {
        sequences[0].push_back(i);
        sequences[1].push_back(199 - i);
        // Even steps give 400, 398 and so on, odd steps 1, 3 and so on, so the keys close in from
        // both ends without repeating.
        sequences[2].push_back(i % 2 ? i : 400 - i);
        sequences[3].push_back(i);
    }
    std::shuffle(sequences[3].begin(), sequences[3].end(), std::mt19937(7));
    for (const std::vector<int>& seq : sequences)
    {
        map<int, int> t;
        for (int k : seq)
            ASSERT_TRUE(t.insert(k, -k));
        EXPECT_FALSE(t.insert(seq[5], 0)); // present: rejected, nothing changes
        EXPECT_EQ(t.find(seq[5])->getValue(), -seq[5]);
        EXPECT_EQ(t.size(), seq.size());
        EXPECT_TRUE(t.getRoot()->isBlack());
        // The starting bounds lie far outside the keys, which run from 0 to 400.
        checkRedBlack(t.getRoot(), nullptr, -1000000, 1000000);
        std::vector<int> sorted = seq;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(keysInOrder(t), sorted);

        // Walking backwards from the highest key.
        map<int, int>::Iterator back = t.getIterator();
        // Passing false restarts the iterator at the highest key instead of the lowest.
        back.reset(false);
        std::vector<int> reversed;
        for (; !back.atEnd(); --back)
            reversed.push_back(back->getKey());
        EXPECT_EQ(reversed, std::vector<int>(sorted.rbegin(), sorted.rend()));
    }
}

TEST(Map, RemovalKeepsOrderAndLinks)
{
    map<int, int> m;
    std::vector<int> keys;
    for (int i = 0; i < 300; ++i)
        keys.push_back(i * 3);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
    for (int k : keys)
        m.insert(k, k + 1);

    std::vector<int> remaining = keys;
    std::mt19937 rng(5);
    // 200 of the 300 keys are removed in random order, which leaves 100 for the order and lookup
    // checks.
    for (int round = 0; round < 200; ++round)
    {
        const size_t at = rng() % remaining.size();
        EXPECT_TRUE(m.remove(remaining[at]));
        EXPECT_EQ(m.find(remaining[at]), nullptr);
        remaining.erase(remaining.begin() + static_cast<long>(at));
    }
    EXPECT_FALSE(m.remove(1)); // never present
    EXPECT_EQ(m.size(), remaining.size());
    EXPECT_EQ(m.getRoot()->getParent(), nullptr);
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(keysInOrder(m), remaining);
    for (int k : remaining)
    {
        ASSERT_NE(m.find(k), nullptr);
        EXPECT_EQ(m.find(k)->getValue(), k + 1);
    }
    // Draining the tree to nothing also removes the last root.
    for (int k : remaining)
        EXPECT_TRUE(m.remove(k));
    EXPECT_TRUE(m.isEmpty());
    EXPECT_EQ(m.size(), 0u);
    EXPECT_TRUE(m.getIterator().atEnd());
}

TEST(Map, IndexOperatorWritesAndThrowsForAMissingKey)
{
    map<stringc, int> m;
    m["b"] = 1;
    m["a"] = 2;
    EXPECT_EQ(m.size(), 2u);
    m["b"] = 3; // overwrite keeps the size
    EXPECT_EQ(m.size(), 2u);
    // Reading goes through a conversion to the value type, and that conversion is what throws for
    // a missing key.
    EXPECT_EQ(static_cast<int>(m["b"]), 3);
    EXPECT_EQ(m.find("a")->getValue(), 2);
    EXPECT_EQ(m.find("c"), nullptr);

    bool thrown = false;
    try
    {
        // Naming the type int forces the read. The failed lookup must not add an entry, so the
        // size stays at 2.
        const int v = m["missing"];
        (void)v;
    }
    catch (const char* message)
    {
        thrown = true;
        EXPECT_STREQ(message, "Item not found");
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(m.size(), 2u);
}

TEST(Map, KeysOrderAsTheirTypesSay)
{
    // String keys: signed characters, so 0xE9 comes before 'a'.
    map<stringc, int> names;
    // A space sorts before letters, so "a name" comes ahead of "alpha".
    for (const char* n : {"beta", "a name long enough for a heap block", "\xE9t\xE9", "alpha"})
        names.insert(n, 0);
    std::vector<std::string> order;
    for (map<stringc, int>::Iterator it = names.getIterator(); !it.atEnd(); ++it)
        order.push_back(it->getKey().c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"\xE9t\xE9", "a name long enough for a heap block", "alpha", "beta"}));

    // Wide characters: unsigned 32-bit, so 0x80000000 comes after 'a'.
    map<wchar_t, int> wide;
    // Compared as signed, this key and 0xFFFFFFE9 would be negative and the values would come out
    // as 1, 3, 2.
    wide.insert(static_cast<wchar_t>(0x80000000u), 1);
    wide.insert(L'a', 2);
    wide.insert(static_cast<wchar_t>(0xFFFFFFE9u), 3);
    std::vector<int> values;
    for (map<wchar_t, int>::Iterator it = wide.getIterator(); !it.atEnd(); ++it)
        values.push_back(it->getValue());
    EXPECT_EQ(values, (std::vector<int>{2, 1, 3}));

    // Pointer keys order by address.
    int cells[3];
    map<int*, int> byAddress;
    // Inserted out of order on purpose: addresses rise within one array, so the walk must give 0,
    // 1, 2.
    byAddress.insert(&cells[2], 2);
    byAddress.insert(&cells[0], 0);
    byAddress.insert(&cells[1], 1);
    int expected = 0;
    for (map<int*, int>::Iterator it = byAddress.getIterator(); !it.atEnd(); ++it)
        EXPECT_EQ(it->getValue(), expected++);
}

TEST(Map, ClearDestroysEveryKeyAndValue)
{
    Live::count = 0;
    {
        map<int, Live> m;
        for (int i = 0; i < 100; ++i)
            m.insert(i, Live(i));
        EXPECT_EQ(Live::count, 100);
        for (int i = 0; i < 100; i += 2)
            m.remove(i);
        EXPECT_EQ(Live::count, 50);
        m.clear();
        EXPECT_EQ(Live::count, 0);
        EXPECT_EQ(m.getRoot(), nullptr);
        // The map must be usable again after clear; these two entries are left for its destructor
        // to release.
        m.insert(1, Live(1));
        m.insert(2, Live(2));
    }
    EXPECT_EQ(Live::count, 0);
}
} // namespace
