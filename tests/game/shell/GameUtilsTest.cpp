/*
 * Checks the game's free helper functions against figures worked out beforehand: the clock, the
 * random numbers, small maths, the CRC, a filter, the memory total and the box tests. Some of
 * these keep their state in globals (the clock source, the random seed, the flag that switches
 * memory counting on), so a test that changes the clock or the flag sets it back before it ends,
 * and the unseeded random test counts on finding a seed of 0. The box tests walk tables of cases,
 * and those that move a box build both boxes afresh for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "GameClock.h"
#include "GameUtils.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{
// Comparisons with a NaN are false, so a box with such an edge passes no overlap test; the box
// cases use it to show that nothing is reported or moved.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares corner by corner with a tolerance, since sums such as 1 + 0.2f are not exact in float.
// A NaN edge fails too, as it is near nothing.
void expectBox(const aabbox3df& b, float x0, float y0, float z0, float x1, float y1, float z1)
{
    EXPECT_NEAR(b.MinEdge.X, x0, 1e-5f);
    EXPECT_NEAR(b.MinEdge.Y, y0, 1e-5f);
    EXPECT_NEAR(b.MinEdge.Z, z0, 1e-5f);
    EXPECT_NEAR(b.MaxEdge.X, x1, 1e-5f);
    EXPECT_NEAR(b.MaxEdge.Y, y1, 1e-5f);
    EXPECT_NEAR(b.MaxEdge.Z, z1, 1e-5f);
}

// Kept outside the tests because fakeClock takes no arguments and has nowhere else to read its
// time from.
unsigned int s_fakeNow = 0;
unsigned int fakeClock() { return s_fakeNow; }

TEST(GameClock, ReadsTheSourceTestsSet)
{
    s_fakeNow = 1234;
    SetGameClockSource(fakeClock);
    EXPECT_EQ(GetCurrentTimeMiliseconds(), 1234u);
    EXPECT_EQ(GetCurrentTimeMicroseconds(), 1234000u);
    s_fakeNow = 5000000; // 5e9 microseconds wrap in 32 bits
    // 5,000,000,000 less 4,294,967,296 leaves 705,032,704. The product is formed in 64 bits and
    // then cut, which gives the wrapped value without an overflow on the way.
    EXPECT_EQ(GetCurrentTimeMicroseconds(), static_cast<unsigned int>(5000000ull * 1000ull));
    // The source is global, so fakeClock must not stay installed for later tests.
    SetGameClockSource(nullptr);
}

// The clock tests move by hand: it starts above 0 (a stamp of 0 reads as
// "not started"), moves by the frame times given, and gives the game's clock
// back to SDL when it goes.
TEST(GameClock, TestClockStartsAt1000AndMovesByHand)
{
    {
        // The inner block ends the clock's life before the last check, which needs the destructor
        // to have run.
        velmora::testing::TestGameClock clock;
        EXPECT_EQ(GetCurrentTimeMiliseconds(), 1000u);
        clock.advance(33);
        EXPECT_EQ(GetCurrentTimeMiliseconds(), 1033u);
        clock.advance(100);
        EXPECT_EQ(GetCurrentTimeMiliseconds(), 1133u);
        clock.set(5000);
        EXPECT_EQ(GetCurrentTimeMiliseconds(), 5000u);
    }
    // SDL's ticks again, not the test clock's last value.
    EXPECT_NE(GetCurrentTimeMiliseconds(), 5000u);
}

// Both ranged forms give the same sequence again after the same seed, and
// another seed gives another sequence.
TEST(GameRandom, SameSeedSameSequence)
{
    // Reseeds on each call, so two calls with one seed can be compared whole, whatever was drawn
    // before.
    auto ints = [](unsigned int seed) {
        setRand(seed);
        std::vector<int> v;
        for (int i = 0; i < 16; ++i)
            v.push_back(getRand(2, 3));
        return v;
    };
    auto floats = [](unsigned int seed) {
        setRand(seed);
        std::vector<float> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(getRand(-1.0f, 1.0f));
        return v;
    };
    const std::vector<int> first = ints(77);
    EXPECT_EQ(ints(77), first);
    EXPECT_NE(ints(78), first);
    for (int v : first)
        EXPECT_TRUE(v == 2 || v == 3) << v;
    // Both ends of the range must turn up: the upper bound 3 is included, not one past the end.
    EXPECT_NE(std::count(first.begin(), first.end(), 2), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 3), 0);
    EXPECT_EQ(floats(77), floats(77));
    EXPECT_NE(floats(78), floats(77));
    // The next test expects to find the seed at 0 before it calls setRand itself.
    setRand(0);
}

TEST(GameRandom, UnseededSequenceStartsAt15470AndRepeats)
{
    EXPECT_EQ(g_nRandomSeed, 0u);
    // The result is the upper 16 bits of the new seed: 0x3c6ef35f gives 0x3c6e, which is 15470.
    EXPECT_EQ(getRand(), 15470);
    EXPECT_EQ(getRand(), 18256);
    EXPECT_EQ(getRand(), 53708);
    setRand(0);
    EXPECT_EQ(getRand(), 15470);
    EXPECT_EQ(g_nRandomSeed, 0x3c6ef35fu);
}

TEST(GameRandom, RangesAdvanceTheSeedEvenWhenEmpty)
{
    setRand(0);
    // A range of one value leaves no choice, yet a number is still drawn, so the calls after it
    // see the same sequence whatever the range was.
    EXPECT_EQ(getRand(5, 5), 5);
    EXPECT_EQ(g_nRandomSeed, 0x3c6ef35fu);
    EXPECT_EQ(getRand(3, 2), 3); // b < a: no division by zero
    EXPECT_EQ(g_nRandomSeed, 0x47502932u);
    setRand(0);
    // The draw is reduced by the number of values in the range: 19 - 10 + 1 = 10, and 15470 % 10 =
    // 0, so the result is 10.
    EXPECT_EQ(getRand(10, 19), 10 + 15470 % 10);
    setRand(0);
    // The whole int range: b - a + 1 needs 64 bits.
    EXPECT_EQ(getRand(INT_MIN, INT_MAX), INT_MIN + 15470);
    setRand(0);
    // 15470 / 65535 is 0.23605707, and ten times that is the expected value.
    EXPECT_NEAR(getRand(0.0f, 10.0f), 2.3605707f, 1e-5f);
    // A seed whose next value is 65535 gives exactly b: the factor is 1/65535.
    setRand(1491137001u);
    EXPECT_FLOAT_EQ(getRand(2.0f, 4.0f), 4.0f);
}

TEST(GameMaths, SmallHelpers)
{
    EXPECT_EQ(Clamp(-1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(Clamp(3.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(Clamp(1.5f, 0.0f, 2.0f), 1.5f);
    // InvSqrt is held to a relative error of 0.2 per cent only: within 0.001 of 0.5 here and
    // within 0.02 of 10 below.
    EXPECT_NEAR(InvSqrt(4.0f), 0.5f, 0.5f * 0.002f);
    EXPECT_NEAR(InvSqrt(0.01f), 10.0f, 10.0f * 0.002f);
    // Z plays no part: the differences 3 and 4 in X and Y give 5, while the 107 in Z is ignored.
    EXPECT_FLOAT_EQ(GetHorizontalDistance(vector3df(1, 2, 100), vector3df(4, 6, -7)), 5.0f);

    const vector3df u(0, 0.6f, 0.8f);
    // The result is the angle between two unit vectors in radians: 0 for the same direction, pi
    // for opposite ones, pi / 2 for a right angle.
    EXPECT_NEAR(GetVectorRadius(u, u), 0.0f, 1e-3f);
    EXPECT_NEAR(GetVectorRadius(u, -u), 3.14159265f, 1e-5f);
    EXPECT_NEAR(GetVectorRadius(vector3df(1, 0, 0), vector3df(0, 1, 0)), 1.5707963f, 1e-5f);

    float v[] = {1, 3, 3, 2, -4};
    // Of equal values the first wins: 3 stands at 1 and 2, and the answer is 1.
    EXPECT_EQ(MaxIndexInArray(v, 5), 1);
    EXPECT_EQ(MinIndexInArray(v, 5), 4);
    EXPECT_EQ(MaxIndexInArray(v, 1), 0);
    float low[] = {-2e7f, -3e7f};
    EXPECT_EQ(MaxIndexInArray(low, 2), 0); // nothing beats the starting -1e7
    float high[] = {2e7f, 3e7f};
    EXPECT_EQ(MinIndexInArray(high, 2), 0);

    unsigned char bytes[] = {0x34, 0x12, 0x56, 0x78};
    unsigned char* cursor = bytes;
    // Bytes are read low byte first. With a size of 3 the cursor moves by 3, though 0x56 does not
    // show in the result; with 0 it stays put.
    EXPECT_EQ(readIdx(cursor, 3), 0x1234);
    EXPECT_EQ(cursor, bytes + 3);
    EXPECT_EQ(readIdx(cursor, 0), 0);
    EXPECT_EQ(cursor, bytes + 3);
    cursor = bytes;
    EXPECT_EQ(readIdx(cursor, 1), 0x34);
}

TEST(GameMaths, CrcAndTriangleAndFilterAndCounters)
{
    unsigned char text[] = "123456789";
    // The well-known check value of CRC-32 for these nine digits. The length 9 leaves out the
    // string's closing zero.
    EXPECT_EQ(ComputeCRC(text, 9), 0xCBF43926u);
    EXPECT_EQ(ComputeCRC(text, 0), 0u);
    EXPECT_EQ(g_nCRCTable[1], 0x77073096u);

    struct Case { int x, y; bool inside; };
    // The triangle is (0,0), (4,0), (0,4), and its edges count as inside: (2,2) lies on the
    // slanted side, where x + y = 4, while (3,3) is beyond it.
    const Case cases[] = {{1, 1, true}, {0, 0, true}, {5, 0, false}, {4, 0, true}, {3, 3, false}, {-1, 0, false}, {2, 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInside(c.x, c.y, 0, 0, 4, 0, 0, 4), c.inside) << c.x << "," << c.y;
    EXPECT_TRUE(IsPointInside2(100, 100, 0, 0, 1, 0, 0, 1));

    vnFilter f;
    f.init(100.0f, 10.0f, 0);
    // Zeros in give zeros out, so the filter is still at rest when the step to 1 comes and its
    // first output is b0 alone.
    EXPECT_EQ(f.filter(0.0f), 0.0f);
    EXPECT_EQ(f.filter(0.0f), 0.0f);
    EXPECT_NEAR(f.filter(1.0f), 0.0618852f, 1e-6f); // b0 of the step
    float y = 0;
    for (int i = 0; i < 400; ++i)
        y = f.filter(1.0f);
    EXPECT_NEAR(y, 1.0f, 1e-4f); // unit gain at rest

    EXPECT_EQ(getTotalMem(), 0u);
    void* p = myMalloc(100, __FILE__, __LINE__);
    // A block obtained while g_bMemInited is false is not added to the total.
    EXPECT_EQ(getTotalMem(), 0u);
    g_bMemInited = true;
    // 24 is the size and 16 the alignment: the total grows by the size asked for, without padding.
    void* q = myMemalign(24, 16, __FILE__, __LINE__);
    EXPECT_EQ(getTotalMem(), 24u);
    g_bMemInited = false;
    p = myRealloc(p, 200, __FILE__, __LINE__);
    myFree(p, __FILE__, __LINE__);
    myFree(q, __FILE__, __LINE__);
    S_Print("%d", 1);
    FS_Print("%d", 1);
}

TEST(GameBoxes, FaceNormals)
{
    struct Case { int face; vector3df n; };
    // The positive sides are 1, 2 and 4, and each opposite side is the bitwise complement: ~4 is
    // -5. Values that name no single side, such as 0 and 3, give a zero vector.
    const Case cases[] = {{1, {1, 0, 0}},  {-2, {-1, 0, 0}}, {2, {0, 1, 0}}, {-3, {0, -1, 0}},
                          {4, {0, 0, 1}},  {-5, {0, 0, -1}}, {0, {0, 0, 0}}, {3, {0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(GetBoxFaceNormal(static_cast<CUBE_FACE>(c.face)), c.n) << c.face;
}

TEST(GameBoxes, ApproximateIntersectionFaceAndTolerance)
{
    const aabbox3df a(0, 0, 0, 1, 1, 1);
    struct Case { aabbox3df b; float t; int face; const char* what; };
    // The axis with the least overlap names the face, and the tolerance is the least overlap
    // accepted. A gap of 0.02 is an overlap of -0.02, which passes -0.03 but not -0.01.
    const Case cases[] = {
        {{1, 0, 0, 2, 1, 1}, 0.0f, CUBE_FACE_POS_X, "touching at +x, tolerance 0"},
        {{1, 0, 0, 2, 1, 1}, 0.01f, 0, "touching at +x, tolerance 0.01"},
        {{1.02f, 0, 0, 2, 1, 1}, -0.03f, CUBE_FACE_POS_X, "0.02 apart, tolerance -0.03"},
        {{1.02f, 0, 0, 2, 1, 1}, -0.01f, 0, "0.02 apart, tolerance -0.01"},
        {{-1, 0, 0, 0.1f, 1, 1}, 0.0f, CUBE_FACE_NEG_X, "overlap at -x"},
        {{0, 0.9f, 0, 1, 3, 1}, 0.0f, CUBE_FACE_POS_Y, "overlap at +y"},
        {{0, -3, 0, 1, 0.1f, 1}, 0.0f, CUBE_FACE_NEG_Y, "overlap at -y"},
        {{0, 0, 0.9f, 1, 1, 3}, 0.0f, CUBE_FACE_TOP, "on top"},
        {{0, 0, -3, 1, 1, 0.1f}, 0.0f, CUBE_FACE_BOTTOM, "below"},
        {{0, 0, 0, 1, 1, 1}, 0.0f, CUBE_FACE_POS_X, "equal boxes: x wins, max side"},
        {{-0.5f, -0.5f, -1, 0.5f, 0.5f, 2}, 0.0f, CUBE_FACE_NEG_X, "x and y tie: x"},
        {{-5, -0.5f, -0.5f, 5, 0.5f, 0.5f}, 0.0f, CUBE_FACE_NEG_Y, "y and z tie: y"},
        {{kNaN, 0, 0, 2, 1, 1}, 0.0f, 0, "NaN"},
        {{0, 0, 0, 1, 1, 1}, kNaN, 0, "NaN tolerance"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxesApproximateIntersects(a, c.b, c.t), c.face) << c.what;
}

TEST(GameBoxes, AdjustMovesTheFirstBoxAlongTheLeastPenetration)
{
    struct Case { aabbox3df b; float t; float dx, dy, dz; const char* what; };
    // The first box backs out until just the tolerance still overlaps. In the first case it
    // reaches 1 and b starts at 0.8, so the overlap is 0.2 and a moves by -0.1.
    const Case cases[] = {
        {{0.8f, -5, -5, 2, 5, 5}, 0.1f, -0.1f, 0, 0, "x, a on the low side"},
        {{-2, -5, -5, 0.3f, 5, 5}, 0.1f, 0.2f, 0, 0, "x, a on the high side"},
        {{-5, 0.5f, -5, 5, 5, 5}, 0.0f, 0, -0.5f, 0, "y"},
        {{-5, -5, -2, 5, 5, 0.25f}, 0.0f, 0, 0, 0.25f, "z"},
        {{0.8f, -5, 0.8f, 2, 5, 2}, 0.0f, -0.2f, 0, 0, "x and z tie: x"},
        {{0.8f, -5, -5, 2, 5, 5}, 0.3f, 0, 0, 0, "overlap below the tolerance"},
        {{kNaN, -5, -5, 2, 5, 5}, 0.0f, 0, 0, 0, "NaN"},
    };
    for (const Case& c : cases)
    {
        aabbox3df a(0, 0, 0, 1, 1, 1);
        aabbox3df b = c.b;
        AdjustIntersectsBoxes(a, b, c.t);
        SCOPED_TRACE(c.what);
        expectBox(a, c.dx, c.dy, c.dz, 1 + c.dx, 1 + c.dy, 1 + c.dz);
        // A NaN is not equal even to itself, so the NaN case would fail the plain comparison and
        // is let through by the second test.
        EXPECT_TRUE(b == c.b || std::isnan(b.MinEdge.X)); // b never moves
    }
}

TEST(GameBoxes, AdjustAgainstAFaceMovesTheSecondBox)
{
    const float t = 0.1f;
    struct Case { int face; aabbox3df expected; };
    // b starts at (5..7, 5..6, 5..8); a is the unit box.
    const Case cases[] = {
        {CUBE_FACE_POS_X, {0.9f, 5, 5, 2.9f, 6, 8}},
        {CUBE_FACE_NEG_X, {-1.9f, 5, 5, 0.1f, 6, 8}},
        {CUBE_FACE_POS_Y, {5, 0.9f, 5, 7, 1.9f, 8}},
        {CUBE_FACE_NEG_Y, {5, -0.9f, 5, 7, 0.1f, 8}},
        {CUBE_FACE_TOP, {5, 5, 0.9f, 7, 6, 3.9f}},
        {CUBE_FACE_BOTTOM, {5, 5, -2.9f, 7, 6, 0.1f}},
        {CUBE_FACE_NONE, {5, 5, 5, 7, 6, 8}},
        {3, {5, 5, 5, 7, 6, 8}},
    };
    for (const Case& c : cases)
    {
        aabbox3df a(0, 0, 0, 1, 1, 1);
        aabbox3df b(5, 5, 5, 7, 6, 8);
        AdjustIntersectsBoxes(a, b, static_cast<CUBE_FACE>(c.face), t);
        SCOPED_TRACE(c.face);
        expectBox(a, 0, 0, 0, 1, 1, 1);
        const aabbox3df& e = c.expected;
        expectBox(b, e.MinEdge.X, e.MinEdge.Y, e.MinEdge.Z, e.MaxEdge.X, e.MaxEdge.Y, e.MaxEdge.Z);
    }
    // The -y face is placed from a's low Y edge, which is NaN here, so b has to stay where it was.
    aabbox3df a(0, kNaN, 0, 1, 1, 1);
    aabbox3df b(5, 5, 5, 7, 6, 8);
    AdjustIntersectsBoxes(a, b, CUBE_FACE_NEG_Y, t);
    expectBox(b, 5, 5, 5, 7, 6, 8);
}
} // namespace
