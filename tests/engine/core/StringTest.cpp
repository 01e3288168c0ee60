/*
 * Tests the string class on two levels. The StringBuffer cases plug a recording allocator into it
 * and count the blocks taken and released, which fixes where text lives: up to 14 characters
 * inside the object, longer text in a heap block of exactly the length plus terminator. The String
 * cases use the ordinary narrow and wide instances and check results: text that aliases its own
 * buffer, conversions, ordering, substrings and trimming. The recorded log is one static object,
 * so the fixture clears it before a test starts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "RecordingAllocator.h"
#include "irrString.h"

namespace
{
using irr::u32;
using irr::core::stringc;
using irr::core::stringw;
// The same string template with an allocator that notes its blocks, so the counts below are those
// of the string itself and not of gtest or std::string.
typedef irr::core::string<char, RecordingAllocator<char> > rstring;
typedef irr::core::string<wchar_t, RecordingAllocator<wchar_t> > rstringw;

// Tells where the text lives without access to private members: inline text starts at an address
// within the object's own bytes, heap text outside them.
template <class S>
bool isInline(const S& s)
{
    const char* p = reinterpret_cast<const char*>(s.c_str());
    const char* self = reinterpret_cast<const char*>(&s);
    return p >= self && p < self + sizeof(S);
}

class StringBuffer : public ::testing::Test
{
protected:
    // The log outlives the tests; without the reset, indices such as Taken[0] would refer to
    // blocks of an earlier test.
    void SetUp() override { AllocationLog::get().reset(); }
    AllocationLog& log = AllocationLog::get();
};

TEST_F(StringBuffer, ShortTextsStayInlineAndLongerTakeExactBlocks)
{
    struct Case
    {
        const char* text;
        bool inlined;
    };
    const Case cases[] = {
        {nullptr, true},
        {"", true},
        {"abcdefghijklmn", true},   // 14 characters
        {"abcdefghijklmno", false}, // 15 characters: a block of 16
        {"abcdefghijklmnopqrstuvwxyz", false},
    };
    for (const Case& c : cases)
    {
        log.reset();
        // strlen must not see null. The string is expected to treat null as empty text, so the
        // length is 0.
        const size_t len = c.text ? std::strlen(c.text) : 0;
        {
            rstring s(c.text);
            EXPECT_EQ(s.size(), len) << (c.text ? c.text : "(null)");
            EXPECT_EQ(isInline(s), c.inlined);
            if (c.inlined)
            {
                EXPECT_TRUE(log.Taken.empty());
            }
            else
            {
                ASSERT_EQ(log.Taken.size(), 1u);
                EXPECT_EQ(log.Taken[0].Bytes, len + 1);
            }
            // A copy takes its own buffer of the same kind.
            rstring copy(s);
            EXPECT_EQ(isInline(copy), c.inlined);
            EXPECT_NE(copy.c_str(), s.c_str());
            EXPECT_TRUE(copy == s);
        }
        // Checked after the inner scope, when both the string and its copy are gone: two blocks
        // taken and two released for long text, none at all for inline text.
        EXPECT_EQ(log.Released.size(), log.Taken.size());
    }

    // The wide instance keeps the same element counts.
    log.reset();
    rstringw w(L"abcdefghijklmno");
    ASSERT_EQ(log.Taken.size(), 1u);
    // Capacity counts elements, not bytes: 15 characters and the terminator are 16 elements, each
    // the size of a wchar_t.
    EXPECT_EQ(log.Taken[0].Bytes, 16 * sizeof(wchar_t));
    EXPECT_TRUE(isInline(rstringw(L"abcdefghijklmn")));
}

TEST_F(StringBuffer, AssignmentTakesAnExactNewBlockAndFreesTheOld)
{
    rstring s("0123456789012345678901234567890123456789"); // 40 characters
    rstring big("012345678901234567890123456789012345678"); // 39: a 40-element block
    ASSERT_EQ(log.Taken.size(), 2u);
    void* old = log.Taken[1].Address;
    EXPECT_EQ(log.Taken[1].Bytes, 40u);

    big = "abcdefghijklmnopqrst"; // 20 characters
    ASSERT_EQ(log.Taken.size(), 3u);
    // The old block of 40 elements would have held the 21 now needed. The string takes a new exact
    // one all the same, so capacity does not stay behind after shorter text is assigned.
    EXPECT_EQ(log.Taken[2].Bytes, 21u);
    ASSERT_EQ(log.Released.size(), 1u);
    // The old block is identified by address, which shows that it was the one of big and not that
    // of s.
    EXPECT_EQ(log.Released[0], old);
    EXPECT_TRUE(big == "abcdefghijklmnopqrst");

    // Going short returns to the inline buffer.
    big = "short";
    EXPECT_TRUE(isInline(big));
    EXPECT_EQ(log.Released.size(), 2u);

    // Null empties in place; self-assignment changes nothing.
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(s == "");
    // Source and target share one buffer here, so releasing or clearing it before the copy would
    // lose the text.
    big = big;
    EXPECT_TRUE(big == "short");
}

TEST_F(StringBuffer, AppendGrowsToTheExactSizeNeeded)
{
    rstring s("abcdefghijklmnopqrst"); // used 21 == capacity
    s.append('u');
    ASSERT_EQ(log.Taken.size(), 2u);
    // There is no spare room for later appends: 21 elements become 22 for one character, then 24
    // for two more and 27 for the last three.
    EXPECT_EQ(log.Taken[1].Bytes, 22u);
    EXPECT_EQ(log.Released.size(), 1u);
    s += "vw";
    ASSERT_EQ(log.Taken.size(), 3u);
    EXPECT_EQ(log.Taken[2].Bytes, 24u);
    // The temporary holds three characters and stays inline, so it adds no entry of its own to the
    // log.
    s.append(rstring("xyz"));
    ASSERT_EQ(log.Taken.size(), 4u);
    EXPECT_EQ(log.Taken[3].Bytes, 27u);
    EXPECT_TRUE(s == "abcdefghijklmnopqrstuvwxyz");

    // Appending nothing takes nothing.
    s.append(static_cast<const char*>(nullptr));
    s.append(rstring());
    s += "";
    EXPECT_EQ(log.Taken.size(), 4u);
    EXPECT_EQ(s.size(), 26u);

    // Growth from inline into the heap happens exactly at 15 elements.
    log.reset();
    rstring t("abcdefghijklm"); // 13
    t.append('n');
    EXPECT_TRUE(log.Taken.empty());
    // Fourteen characters and the terminator fill the inline buffer; the fifteenth character moves
    // the text to a block of 16.
    t.append('o');
    ASSERT_EQ(log.Taken.size(), 1u);
    EXPECT_EQ(log.Taken[0].Bytes, 16u);
    EXPECT_TRUE(t == "abcdefghijklmno");
}

TEST(String, AppendingItsOwnTextWorks)
{
    // The appended pointer looks into the string's own buffer. Growing may replace that buffer
    // while it is still the source, and the first copied character overwrites the terminator that
    // marks the source's end. Length and text therefore have to be secured before anything is
    // written or freed.
    struct Case
    {
        const char* start;
        unsigned offset; // where the appended pointer starts in the string
        const char* expected;
    };
    const Case pointerCases[] = {
        {"abc", 0, "abcabc"},
        {"abcdefgh", 0, "abcdefghabcdefgh"},          // inline into heap
        {"abcdefghijklmnopqrst", 5, "abcdefghijklmnopqrstfghijklmnopqrst"}, // heap into heap
        {"abcdefghij", 9, "abcdefghijj"},
        {"abcdefghij", 10, "abcdefghij"},             // the terminator: appends nothing
    };
    for (const Case& c : pointerCases)
    {
        stringc s(c.start);
        s.append(s.c_str() + c.offset);
        EXPECT_STREQ(s.c_str(), c.expected) << c.start << " + " << c.offset;
        stringc t(c.start);
        t += t.c_str() + c.offset;
        EXPECT_STREQ(t.c_str(), c.expected);
    }

    for (const char* start : {"", "ab", "abcdefg", "abcdefghijklmnopqrstuvwxyz"})
    {
        stringc s(start);
        // Source and target are the same object, so the source's length changes with the target's.
        // It has to be read once, before the append, for the text to double exactly.
        s.append(s);
        const std::string twice = std::string(start) + start;
        EXPECT_STREQ(s.c_str(), twice.c_str());
        EXPECT_EQ(s.size(), twice.size());
        stringc t(start);
        t += t;
        EXPECT_STREQ(t.c_str(), twice.c_str());
    }

    stringw w(L"wide text that is long");
    w.append(w);
    EXPECT_TRUE(w == L"wide text that is longwide text that is long");
}

TEST(String, AssigningATailOfItsOwnTextWorks)
{
    for (const char* start : {"hello world", "a long text that lives in a heap block"})
    {
        stringc s(start);
        // The tail is copied down to the front of the text it is part of. In the inline case the
        // ranges lie in one buffer; in the heap case the old block must stay alive until the copy
        // is done.
        s = s.c_str() + 6;
        EXPECT_STREQ(s.c_str(), start + 6);
        EXPECT_EQ(s.size(), std::strlen(start + 6));
        s = s.c_str(); // its own start: nothing happens
        EXPECT_STREQ(s.c_str(), start + 6);
    }
}

TEST(String, ConversionBetweenInstancesIsAPlainElementCast)
{
    stringw w("\xE9x");
    ASSERT_EQ(w.size(), 2u);
    // The byte 0xE9 is -23 as a signed char, and the cast to a 32-bit wide element keeps that
    // value. Both the signed char and the 4-byte wchar_t are needed for this number.
    EXPECT_EQ(static_cast<u32>(w[0]), 0xFFFFFFE9u); // sign-extended, not 0xE9
    EXPECT_EQ(static_cast<u32>(w[1]), static_cast<u32>('x'));

    // Values above one byte lose their upper bits: 0x1E9 becomes 0xE9 and 0x141 becomes 0x41, the
    // letter A.
    const wchar_t wide[] = {0x1E9, 0x141, L'z', 0};
    stringc c(wide);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(c[0]), 0xE9u); // low byte kept
    EXPECT_EQ(static_cast<unsigned char>(c[1]), 0x41u);

    // Whole strings convert the same way.
    stringc back(w);
    EXPECT_STREQ(back.c_str(), "\xE9x");
    stringw fromC(stringc("abc"));
    EXPECT_TRUE(fromC == L"abc");
}

TEST(String, ConstructionFromCountedTextAndNumbers)
{
    stringc part("abcdef", 3);
    EXPECT_STREQ(part.c_str(), "abc");
    EXPECT_EQ(part.size(), 3u);
    // With a count given, the constructor must stop after four characters and not search for a
    // terminator, as there is none behind them.
    const char unterminated[4] = {'w', 'x', 'y', 'z'};
    EXPECT_STREQ(stringc(unterminated, 4).c_str(), "wxyz");
    EXPECT_EQ(stringc(static_cast<const char*>(nullptr), 5).size(), 0u);

    struct Case
    {
        int number;
        const wchar_t* text;
    };
    // INT_MIN is the row to watch: its magnitude does not fit in an int, so simply negating it
    // before writing the digits would overflow.
    const Case ints[] = {{0, L"0"}, {7, L"7"}, {-42, L"-42"}, {INT_MAX, L"2147483647"},
                         {INT_MIN, L"-2147483648"}};
    for (const Case& c : ints)
    {
        EXPECT_TRUE(stringw(c.number) == c.text) << c.number;
        stringw s(L"n=");
        s += c.number;
        EXPECT_TRUE(s == (stringw(L"n=") + c.text)) << c.number;
    }
    EXPECT_TRUE(stringw(4294967295u) == L"4294967295");
    EXPECT_TRUE(stringc(0u) == "0");

    stringw f(L"f=");
    f += 1.5f;
    // Floats are written with six decimals, as printf does for %f.
    EXPECT_TRUE(f == L"f=1.500000");
    stringw g;
    g += -0.25f;
    EXPECT_TRUE(g == L"-0.250000");
}

TEST(String, EqualityAndOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        // equal is listed separately because a false less can mean either greater or equal.
        bool less; // a < b
        bool equal;
    };
    const Case cases[] = {
        {"ab", "abc", true, false},
        {"abc", "abd", true, false},
        {"abc", "abc", false, true},
        {"", "a", true, false},
        {"\xE9", "a", true, false}, // char elements are signed
        {"a", "\xE9", false, false},
        {"B", "a", true, false},
    };
    for (const Case& c : cases)
    {
        const stringc a(c.a), b(c.b);
        EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
        EXPECT_EQ(a == b, c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(a != b, !c.equal);
        EXPECT_EQ(a == c.b, c.equal);
    }
    // A null pointer is not equal to a string, and comparing with it must not read through it.
    EXPECT_FALSE(stringc("abc") == static_cast<const char*>(nullptr));

    // Wide elements order as unsigned 32-bit values: the sign-extended 0xE9
    // sorts above 'a' there.
    EXPECT_TRUE(stringw(L"a") < stringw("\xE9"));
    EXPECT_FALSE(stringw("\xE9") < stringw(L"a"));

    // String equality also needs equal used counts: an embedded terminator
    // does not make a longer string equal to a shorter one.
    const stringc embedded("ab\0c", 4);
    EXPECT_FALSE(embedded == stringc("ab"));
    EXPECT_TRUE(stringc("ab") < embedded);
}

TEST(String, SubString)
{
    struct Case
    {
        int begin;
        int length;
        const char* expected;
    };
    // The length is cut to what is left: from 5, a request for 100 gives the 3 remaining
    // characters. A begin at or behind the end, a negative begin or a length below 1 gives an
    // empty string. In the last row 1 + INT_MAX would overflow, so the cut cannot rely on that
    // sum.
    const Case cases[] = {
        {5, 100, "fgh"}, {8, 1, ""},  {0, 8, "abcdefgh"}, {2, 3, "cde"},    {7, 1, "h"},
        {0, 0, ""},      {3, -2, ""}, {-1, 3, ""},        {INT_MIN, 5, ""}, {1, INT_MAX, "bcdefgh"},
    };
    const stringc s("abcdefgh");
    for (const Case& c : cases)
    {
        const stringc sub = s.subString(c.begin, c.length);
        EXPECT_STREQ(sub.c_str(), c.expected) << c.begin << ", " << c.length;
        EXPECT_EQ(sub.size(), std::strlen(c.expected));
    }
}

TEST(String, EqualsnAndEqualsIgnoreCase)
{
    struct NCase
    {
        const char* s;
        const char* text;
        u32 n;
        bool expected;
    };
    // The count is an upper limit. Two texts that end together before it are equal, as with "ab"
    // and 5, but if one ends first they differ. When the count is reached first, what follows does
    // not matter.
    const NCase ncases[] = {
        {"abcdef", "abcxyz", 3, true}, {"abcdef", "abcxyz", 4, false}, {"abcdef", "xyz", 0, true},
        {"", "", 0, true},             {"ab", "ab", 5, true},          {"ab", "abc", 5, false},
        {"abc", "ab", 5, false},       {"abc", "ab", 2, true},
    };
    for (const NCase& c : ncases)
        EXPECT_EQ(stringc(c.s).equalsn(c.text, c.n), c.expected) << c.s << " / " << c.text << " / " << c.n;
    // Null is refused even for a count of 0, for which real text would match.
    EXPECT_FALSE(stringc("abc").equalsn(nullptr, 0));

    struct ICase
    {
        const wchar_t* a;
        const wchar_t* b;
        bool expected;
    };
    // '[' and '@' are the neighbours of 'Z' and 'A'. Folding with a range one too wide would turn
    // them into '{' and '`' and make this row equal.
    const ICase icases[] = {
        {L"ABC", L"abc", true}, {L"ABC", L"abcd", false}, {L"abc", L"ABD", false},
        {L"", L"", true},       {L"[@", L"{`", false}, // only 'A' to 'Z' change
    };
    for (const ICase& c : icases)
        EXPECT_EQ(stringw(c.a).equals_ignore_case(stringw(c.b)), c.expected);
}

TEST(String, TrimAndLowerCase)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"  a b \r\n", "a b"}, {"\t \n", ""},   {"", ""},
        {"abc", "abc"},        {" x", "x"},     {"x\t", "x"},
        {"\r\n  a long line of text that sits in a heap block \t", "a long line of text that sits in a heap block"},
    };
    for (const Case& c : cases)
    {
        stringc s(c.text);
        s.trim();
        EXPECT_STREQ(s.c_str(), c.expected);
        // The stored size has to shrink with the text, which comparing up to the terminator alone
        // would not show.
        EXPECT_EQ(s.size(), std::strlen(c.expected));
    }

    // Only ASCII letters are lowered; the byte 0xC9, a capital letter in Latin-1, must come
    // through unchanged.
    stringc mixed("Data/Level_01.BDAE \xC9");
    mixed.make_lower();
    EXPECT_STREQ(mixed.c_str(), "data/level_01.bdae \xC9");
}
} // namespace
