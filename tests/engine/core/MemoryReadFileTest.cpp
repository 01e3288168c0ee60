/*
 * Exercises a block of memory read through the file interface: clamped reads, bounded seeks,
 * access to the raw buffer, and who frees the block. The table tests build a fresh file per row,
 * move it to a start position and compare the outcome with the row, so no position leaks from one
 * row into the next. A last test puts similar calls to a disk file that did not open and expects
 * no data.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "CMemoryReadFile.h"
#include "CReadFile.h"
#include "irrMemHint.h"

using irr::io::CMemoryReadFile;
using irr::io::IReadFile;

namespace
{
// Each digit equals its own offset, so bytes taken from a wrong position show in the comparison.
// There is no terminator: a string function must not run over it.
char g_ten[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(MemoryReadFile, ReadsClampToTheEnd)
{
    struct Case
    {
        long start;
        unsigned int request;
        int expected;
    } cases[] = {
        {7, 5, 3},          // short read at the end
        {10, 5, 0},         // at the end
        {0, 10, 10},        // exactly all
        {0, 0, 0},          // nothing asked
        {7, UINT_MAX, 3},   // huge requests are clamped, not taken as negative
        {7, 0x80000000u, 3},
        {3, 0xFFFFFFF0u, 7},
    };
    for (const Case& c : cases)
    {
        CMemoryReadFile file(g_ten, 10, "ten", false);
        ASSERT_TRUE(file.seek(c.start, false));
        char buf[16] = {};
        EXPECT_EQ(file.read(buf, c.request), c.expected) << c.start << " " << c.request;
        // The position moves by what was delivered, not by what was asked: start 7, request 5,
        // delivered 3, position 10.
        EXPECT_EQ(file.getPos(), c.start + c.expected);
        EXPECT_EQ(std::memcmp(buf, g_ten + c.start, c.expected), 0);
    }
    CMemoryReadFile file(g_ten, 10, "ten", false);
    file.seek(7);
    char buf[8];
    EXPECT_EQ(file.read(buf, 5), 3);
    EXPECT_EQ(file.read(buf, 5), 0);
}

TEST(MemoryReadFile, SeeksStayInsideTheBlock)
{
    struct Case
    {
        // pos is the position after the call. A refused seek leaves it alone: from 2, a relative
        // -3 would give -1, so it stays 2. The LONG_MAX and LONG_MIN rows would overflow or
        // wrongly pass if the sum were formed without a check.
        long start;
        long target;
        bool relative;
        bool ok;
        long pos;
    } cases[] = {
        {0, 10, false, true, 10}, {0, 11, false, false, 0}, {2, -3, true, false, 2},
        {2, -2, true, true, 0},   {5, 5, true, true, 10},   {5, -1, false, false, 5},
        {5, LONG_MAX, true, false, 5}, {5, LONG_MIN, true, false, 5},
    };
    for (const Case& c : cases)
    {
        CMemoryReadFile file(g_ten, 10, "ten", false);
        ASSERT_TRUE(file.seek(c.start, false));
        EXPECT_EQ(file.seek(c.target, c.relative), c.ok) << c.start << " " << c.target;
        EXPECT_EQ(file.getPos(), c.pos);
    }
}

TEST(MemoryReadFile, BufferNameAndValidity)
{
    CMemoryReadFile file(g_ten, 10, "ten.bin", false);
    EXPECT_TRUE(file.isAllInMemory());
    EXPECT_TRUE(file.isValid());
    EXPECT_EQ(file.getSize(), 10);
    EXPECT_STREQ(file.getFileName(), "ten.bin");
    file.seek(4);
    long pos = -1;
    // The pointer is the start of the block even after the seek; the current position comes back
    // separately through the argument.
    EXPECT_EQ(file.getBuffer(&pos), g_ten);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(file.getBuffer(), g_ten);
    EXPECT_EQ(file.getExternalBuffer("ten.bin"), nullptr);

    CMemoryReadFile empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.getSize(), 0);
    char c;
    EXPECT_EQ(empty.read(&c, 1), 0);
    EXPECT_STREQ(empty.getFileName(), "");
    empty.set(g_ten + 2, 3, 0);
    EXPECT_TRUE(empty.isValid());
    EXPECT_EQ(empty.read(&c, 1), 1);
    EXPECT_EQ(c, '2');
    EXPECT_STREQ(empty.getFileName(), "");
    empty.set(g_ten, 10, "again");
    // The read above left the position at 1, so 0 here shows that set() rewinds.
    EXPECT_EQ(empty.getPos(), 0);

    CMemoryReadFile negative(g_ten, -1, "neg", false);
    EXPECT_FALSE(negative.isValid());
    EXPECT_EQ(negative.read(&c, 1), 0);
}

TEST(MemoryReadFile, OwnsItsBlockOnlyWhenAsked)
{
    // An owned block (from new[], as every owner's) is freed by the last drop
    // with delete[] (the sanitizer build sees a leak, a double free or a free
    // of another family otherwise); a borrowed one stays usable.
    char* owned = new char[16];
    IReadFile* a = irr::io::createMemoryReadFile(owned, 16, "owned", true);
    ASSERT_NE(a, nullptr);
    // drop() returns true when it gave up the last reference, so the creator held the single one.
    EXPECT_TRUE(a->drop());

    char borrowed[4] = {'a', 'b', 'c', 'd'};
    IReadFile* b = irr::io::createMemoryReadFile(borrowed, 4, "borrowed", false);
    b->drop();
    EXPECT_EQ(borrowed[3], 'd');
}

TEST(DiskReadFile, DiskFilesAreNotInMemory)
{
    irr::io::CReadFile file("");
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.isAllInMemory());
    EXPECT_EQ(file.getBuffer(), nullptr);
    char c;
    EXPECT_EQ(file.read(&c, 1), 0);
    EXPECT_FALSE(file.seek(0));
}
} // namespace
