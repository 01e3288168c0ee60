/*
 * Checks a heap that stacks blocks upwards from the bottom and keeps each block's size in a word
 * at both of its ends. The tests read these words directly to see how released neighbours merge
 * and when the top comes down again. Most of them go through the process-wide functions and so
 * share one heap: a test has to leave it empty and kHeap bytes large, because the next one counts
 * from there. The last test builds its own heap objects to see what their destruction logs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "CLogger.h"
#include "CProcessBufferHeap.h"
#include "LogRecorder.h"
#include "irrMemHint.h"
#include "irrProcessBufferHeap.h"
#include "os.h"

using namespace irr;

namespace
{
const int kHeap = 65536;

// Keeps the text and level of what a dump writes, in order. The other overloads fail the test, so
// a dump that switched to a different form of log() would be noticed.
struct LineLogger : ILogger
{
    std::vector<std::string> lines;
    std::vector<ELOG_LEVEL> levels;
    ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
    void setLogLevel(ELOG_LEVEL) override {}
    void log(const c8* text, ELOG_LEVEL ll) override
    {
        lines.push_back(text);
        levels.push_back(ll);
    }
    void log(const c8*, const c8*, ELOG_LEVEL) override { ADD_FAILURE() << "dump uses the plain form"; }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override { ADD_FAILURE(); }
    void log(const wchar_t*, ELOG_LEVEL) override { ADD_FAILURE(); }
};

//! Header word of a block: +w in use, -w free.
s32 header(void* p) { return static_cast<s32*>(p)[-1]; }
// A block of w words starts one word before the payload, so its last word lies at payload index w
// - 2. For w = 4 the header is at -1 and the trailer at 2, which leaves 8 payload bytes between
// them.
s32 trailerAfter(void* p, s32 words) { return static_cast<s32*>(p)[words - 2]; }

// Builds the expected text with the same %p formatting, so the comparison does not depend on how
// the platform prints pointers. The count is the rounded payload, not the bytes first asked for.
std::string dumpLine(void* payload, int bytes)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%p: %8d", payload, bytes);
    return buf;
}

TEST(ProcessBufferHeap, BlockSizesAndAvailableMemory)
{
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
    void* p = allocProcessBuffer(100);
    ASSERT_NE(p, nullptr);
    // 100 bytes plus 8 for the two size words make 108, rounded up to a multiple of 16: 112 bytes
    // or 28 words. The available memory is then 65536 - 8 - 112 = 65416.
    EXPECT_EQ(header(p), 28); // 112 bytes
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 65416);
    releaseProcessBuffer(p);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);

    struct Case
    {
        int bytes;
        // The pairs sit on both sides of the rounding steps: 8 + 8 = 16 bytes are 4 words, while 9
        // + 8 = 17 round up to 32 bytes, 8 words. A request for 0 bytes still takes the smallest
        // block.
        s32 words;
    } cases[] = {{0, 4}, {1, 4}, {8, 4}, {9, 8}, {24, 8}, {25, 12}, {40, 12}, {41, 16}};
    for (const Case& c : cases)
    {
        void* b = allocProcessBuffer(c.bytes);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, p) << "blocks come from the bottom of an empty heap";
        EXPECT_EQ(header(b), c.words) << c.bytes;
        EXPECT_EQ(trailerAfter(b, c.words), c.words);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8 - 4 * c.words);
        releaseProcessBuffer(b);
    }
}

TEST(ProcessBufferHeap, LargestRequestAndRefusals)
{
    void* all = allocProcessBuffer(65528);
    ASSERT_NE(all, nullptr);
    // 65528 + 8 fills the heap to its last byte. The available figure has the 8 bytes for one more
    // block's words already taken off, so a full heap reports -8 rather than 0.
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), -8);
    EXPECT_EQ(allocProcessBuffer(0), nullptr);
    releaseProcessBuffer(all);
    // 65529 misses by one byte. For the values near INT_MAX, adding the 8 bytes or rounding up
    // would overflow an int, so they have to be refused before that sum can wrap into a small
    // size.
    for (int n : {65529, -1, INT_MIN, INT_MAX, INT_MAX - 2})
        EXPECT_EQ(allocProcessBuffer(n), nullptr) << n;
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
}

TEST(ProcessBufferHeap, ReleaseOrders)
{
    // Sizes: P 8 words, Q 12, R 4, S 16.
    const int pBytes = 24, qBytes = 40, rBytes = 8, sBytes = 56;
    // Available memory when P alone is left: 65536 - 8 - 32 = 65496.
    const int topAfterP = kHeap - 8 - 4 * 8;

    { // P, Q: release Q, then P.
        void* p = allocProcessBuffer(pBytes);
        void* q = allocProcessBuffer(qBytes);
        EXPECT_EQ(static_cast<s32*>(q), static_cast<s32*>(p) + 8);
        releaseProcessBuffer(q);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), topAfterP);
        releaseProcessBuffer(p);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
    }
    { // P, Q, R: release P, then Q: one free block of both below R.
        void* p = allocProcessBuffer(pBytes);
        void* q = allocProcessBuffer(qBytes);
        void* r = allocProcessBuffer(rBytes);
        // Available memory counts from the top of the heap. Releasing P and Q below R therefore
        // must not change this figure, although both are free.
        const int full = getProcessBufferHeapAvailableMemory();
        releaseProcessBuffer(p);
        EXPECT_EQ(header(p), -8);
        releaseProcessBuffer(q);
        // The merged block keeps P's header and Q's trailer, both now holding the sum of 8 and 12
        // words, negative because it is free.
        EXPECT_EQ(header(p), -20);
        EXPECT_EQ(trailerAfter(p, 20), -20);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), full);
        releaseProcessBuffer(r);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
    }
    { // P, Q, R: release Q, then R: the top comes down over R and Q.
        void* p = allocProcessBuffer(pBytes);
        void* q = allocProcessBuffer(qBytes);
        void* r = allocProcessBuffer(rBytes);
        releaseProcessBuffer(q);
        releaseProcessBuffer(r);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), topAfterP);
        EXPECT_EQ(header(p), 8);
        releaseProcessBuffer(p);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
    }
    { // P, Q, R, S: release P and R, then Q: merged with both neighbours.
        void* p = allocProcessBuffer(pBytes);
        void* q = allocProcessBuffer(qBytes);
        void* r = allocProcessBuffer(rBytes);
        void* s = allocProcessBuffer(sBytes);
        releaseProcessBuffer(p);
        releaseProcessBuffer(r);
        releaseProcessBuffer(q);
        // Q joins the free blocks on either side of it: 8 + 12 + 4 = 24 words. The inner size
        // words no longer count, only the outer two are checked.
        EXPECT_EQ(header(p), -24);
        EXPECT_EQ(trailerAfter(p, 24), -24);
        // Free space inside the heap is not reused: a new block goes on top.
        void* t = allocProcessBuffer(0);
        EXPECT_EQ(static_cast<s32*>(t), static_cast<s32*>(s) + 16);
        releaseProcessBuffer(t);
        releaseProcessBuffer(s);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
    }
}

TEST(ProcessBufferHeap, StrayAndRepeatedReleasesAreIgnored)
{
    void* p = allocProcessBuffer(24);
    void* q = allocProcessBuffer(24);
    const int avail = getProcessBufferHeapAvailableMemory();
    releaseProcessBuffer(p);
    releaseProcessBuffer(p); // already free
    releaseProcessBuffer(nullptr);
    releaseProcessBuffer(static_cast<s32*>(q) + 1); // not a block start
    // Looks exactly like a block of 4 words in use, with a matching header and trailer, so its
    // address is what gives it away.
    s32 outside[4] = {4, 0, 0, 4};
    releaseProcessBuffer(outside + 1);
    EXPECT_EQ(header(p), -8);
    EXPECT_EQ(header(q), 8);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), avail);
    releaseProcessBuffer(q);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
}

TEST(ProcessBufferHeap, Resizing)
{
    void* p = allocProcessBuffer(10);
    ASSERT_NE(p, nullptr);
    // Result 1 means that blocks are in use and the heap stays as it was. The 10-byte block takes
    // 32 bytes, which the next two checks find untouched.
    EXPECT_EQ(setProcessBufferHeapSize(1024), 1);
    EXPECT_EQ(header(p), 8);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8 - 32);
    EXPECT_EQ(setProcessBufferHeapSize(kHeap), 0); // same size: nothing to do
    releaseProcessBuffer(p);
    EXPECT_EQ(setProcessBufferHeapSize(kHeap), 0);
    EXPECT_EQ(allocProcessBuffer(10), p); // the same memory

    releaseProcessBuffer(p);
    EXPECT_EQ(setProcessBufferHeapSize(1023), 0); // rounded up to 256 words
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 1016);
    // 1017 + 8 = 1025 bytes exceed the heap of 1024, while 1016 + 8 fit exactly.
    EXPECT_EQ(allocProcessBuffer(1017), nullptr);
    void* all = allocProcessBuffer(1016);
    ASSERT_NE(all, nullptr);
    releaseProcessBuffer(all);

    // A negative size gives result 2 and keeps the current heap, unlike 0, which is accepted and
    // leaves nothing to allocate from.
    EXPECT_EQ(setProcessBufferHeapSize(-16), 2);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 1016);
    EXPECT_EQ(setProcessBufferHeapSize(0), 0);
    EXPECT_EQ(allocProcessBuffer(0), nullptr);
    EXPECT_EQ(dumpProcessBufferAllocations(nullptr, ELL_ERROR), 0);
    EXPECT_EQ(setProcessBufferHeapSize(64), 0);
    // 56 + 8 bytes fill the 64-byte heap completely.
    void* last = allocProcessBuffer(56);
    EXPECT_NE(last, nullptr);

    // The heap is process-wide: back to its size at start, empty.
    releaseProcessBuffer(last);
    EXPECT_EQ(setProcessBufferHeapSize(kHeap), 0);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), kHeap - 8);
}

TEST(ProcessBufferHeap, DumpListsBlocksInUse)
{
    void* p = allocProcessBuffer(100);
    void* q = allocProcessBuffer(8);
    void* r = allocProcessBuffer(30);
    releaseProcessBuffer(q);
    LineLogger logger;
    EXPECT_EQ(dumpProcessBufferAllocations(&logger, ELL_WARNING), 2);
    ASSERT_EQ(logger.lines.size(), 2u);
    // The dump walks from the bottom and passes over the free block between P and R. Sizes are
    // payloads: 100 became a block of 112 and so 104 bytes, 30 became 48 and so 40.
    EXPECT_EQ(logger.lines[0], dumpLine(p, 104));
    EXPECT_EQ(logger.lines[1], dumpLine(r, 40));
    EXPECT_EQ(logger.levels[1], ELL_WARNING);
    releaseProcessBuffer(p);
    releaseProcessBuffer(r);
    EXPECT_EQ(dumpProcessBufferAllocations(&logger, ELL_WARNING), 0);
}

// The error lines the engine's logger posted.
std::vector<std::string> errorsOf(const velmora::testing::LogRecorder& log)
{
    std::vector<std::string> texts;
    for (const auto& e : log.seen())
        if (e.level == ELL_ERROR)
            texts.push_back(e.text);
    return texts;
}

TEST(ProcessBufferHeap, DestroyingWithBlocksInUseReportsThem)
{
    // Has to exist before the heap below is destroyed, since the report is written during
    // destruction.
    velmora::testing::LogRecorder log;
    // Declared outside the scope because the address is needed for the expected line after the
    // heap is gone. It is printed, not read through.
    void* kept;
    {
        CProcessBufferHeap heap(256);
        void* a = heap.alloc(4);
        kept = heap.alloc(20);
        heap.release(a);
    }
    // The plain heading writes nothing; the dump reaches the logger.
    ASSERT_EQ(errorsOf(log).size(), 1u);
    EXPECT_EQ(errorsOf(log)[0], dumpLine(kept, 24));
    {
        CProcessBufferHeap clean(256);
        clean.release(clean.alloc(4));
    }
    // Still the one line from before: a heap whose blocks were all released logs no error when
    // destroyed.
    EXPECT_EQ(errorsOf(log).size(), 1u);
}

} // namespace
