#include "CRecordingVideoDriver.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::video;

TEST(Orientation, PositionMapsOfAllFourOrientations)
{
    struct Case
    {
        E_ORTHO_ORIENTATION o;
        core::rect<s32> viewPort;
        s32 x, y;      // screen position
        s32 ix, iy;    // after ScreenPos2Internal
        s32 bx, by;    // after Internal2ScreenPos of (ix, iy)
    } cases[] = {
        {EOO_0, core::rect<s32>(0, 0, 480, 320), 10, 20, 10, 20, 10, 20},
        {EOO_90, core::rect<s32>(0, 0, 320, 480), 10, 20, 20, 470, 470, 460},
        {EOO_180, core::rect<s32>(0, 0, 480, 320), 10, 20, 470, 300, 10, 20},
        {EOO_270, core::rect<s32>(0, 0, 480, 320), 10, 20, 460, 10, 470, 460},
        // The view port's size counts, not its position.
        {EOO_180, core::rect<s32>(100, 100, 200, 150), 10, 20, 90, 30, 10, 20},
    };
    for (const Case& c : cases)
    {
        CRecordingVideoDriver d;
        d.setOrientation3D(c.o);
        d.setViewPort(c.viewPort);
        s32 x = c.x;
        s32 y = c.y;
        d.Orientation3D_ScreenPos2Internal(x, y);
        EXPECT_EQ(c.ix, x) << "orientation " << c.o;
        EXPECT_EQ(c.iy, y) << "orientation " << c.o;
        d.Orientation3D_Internal2ScreenPos(x, y);
        EXPECT_EQ(c.bx, x) << "orientation " << c.o;
        EXPECT_EQ(c.by, y) << "orientation " << c.o;
    }
}

TEST(Orientation, ViewTransformTurnsViewSpace)
{
    // Columns 0 and 1 hold the x and y outputs; rows 0..3 are tagged so that
    // every element is distinct.
    const f32 base[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct Case
    {
        s32 o;
        // Sources of the new M[4r] and M[4r + 1]: 1 the old x (M[4r]), 2 the
        // old y (M[4r + 1]), negative for the negated value.
        s32 sx, sy;
    } cases[] = {
        {0, 1, 2},   // unchanged
        {1, -2, 1},  // (x, y) -> (-y, x)
        {2, -1, -2}, // (-x, -y)
        {3, 2, -1},  // (y, -x)
        {7, 1, 2},   // other values: unchanged
    };
    for (const Case& c : cases)
    {
        CRecordingVideoDriver d;
        f32 m[16];
        for (u32 i = 0; i < 16; ++i)
            m[i] = base[i];
        d.Orientation3DViewTransform(m, c.o);
        for (u32 row = 0; row < 4; ++row)
        {
            const f32 x = base[row * 4];
            const f32 y = base[row * 4 + 1];
            const f32 ex = c.sx == 1 ? x : c.sx == -1 ? -x : c.sx == 2 ? y : -y;
            const f32 ey = c.sy == 1 ? x : c.sy == -1 ? -x : c.sy == 2 ? y : -y;
            EXPECT_EQ(ex, m[row * 4]) << "orientation " << c.o << " row " << row;
            EXPECT_EQ(ey, m[row * 4 + 1]) << "orientation " << c.o << " row " << row;
            EXPECT_EQ(base[row * 4 + 2], m[row * 4 + 2]);
            EXPECT_EQ(base[row * 4 + 3], m[row * 4 + 3]);
        }
    }
}

TEST(Orientation, ProjectionTransformWidensForLandscapeUnderOneAndThree)
{
    for (s32 o : {1, 3})
    {
        CRecordingVideoDriver d;
        f32 m[16] = {1.5f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        d.Orientation3DProjectionTransform(m, o);
        EXPECT_NEAR(1.0f, m[5], 1e-5f) << o;
        EXPECT_NEAR(1.0f, m[0], 1e-5f) << o;
        EXPECT_EQ(1.0f, m[10]);
    }
    {
        // The aspect M[5] / M[0] is kept.
        CRecordingVideoDriver d;
        f32 m[16] = {0.75f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        d.Orientation3DProjectionTransform(m, 1);
        EXPECT_NEAR(1.0f, m[5], 1e-5f);
        EXPECT_NEAR(0.5f, m[0], 1e-5f);
    }
    for (s32 o : {0, 2, 5})
    {
        CRecordingVideoDriver d;
        f32 m[16] = {1.5f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        d.Orientation3DProjectionTransform(m, o);
        EXPECT_EQ(1.5f, m[0]) << o;
        EXPECT_EQ(1.5f, m[5]) << o;
    }
}

namespace
{
const SColor UL(255, 0, 0, 0);
const SColor LL(255, 0, 0, 200);
const SColor LR(255, 200, 200, 200);
const SColor UR(255, 200, 0, 0);

void expectTex(const core::rect<f32>& expected, const core::rect<f32>& got)
{
    EXPECT_FLOAT_EQ(expected.UpperLeftCorner.X, got.UpperLeftCorner.X);
    EXPECT_FLOAT_EQ(expected.UpperLeftCorner.Y, got.UpperLeftCorner.Y);
    EXPECT_FLOAT_EQ(expected.LowerRightCorner.X, got.LowerRightCorner.X);
    EXPECT_FLOAT_EQ(expected.LowerRightCorner.Y, got.LowerRightCorner.Y);
}
} // namespace

TEST(Orientation, ClipCutsRectanglesTextureAndCornerColours)
{
    struct Case
    {
        core::rect<s32> dest;
        core::rect<f32> tex;
        core::rect<s32> clip;
        bool visible;
        core::rect<s32> outDest;
        core::rect<f32> outTex;
    } cases[] = {
        // The left half cut away.
        {{0, 0, 100, 100}, {0, 0, 1, 1}, {50, 0, 200, 200}, true, {50, 0, 100, 100}, {0.5f, 0, 1, 1}},
        // Right and bottom quarters cut away.
        {{0, 0, 100, 100}, {0, 0, 1, 1}, {-10, -10, 75, 75}, true, {0, 0, 75, 75}, {0, 0, 0.75f, 0.75f}},
        // A flipped texture stays linear: top quarter cut, V runs 1 -> 0.
        {{0, 0, 100, 100}, {0, 1, 1, 0}, {0, 25, 100, 100}, true, {0, 25, 100, 100}, {0, 0.75f, 1, 0}},
        // Left cut computed on the width the right cut left: 20..80 of 0..100.
        {{0, 0, 100, 100}, {0, 0, 1, 1}, {20, 0, 80, 100}, true, {20, 0, 80, 100}, {0.2f, 0, 0.8f, 1}},
        // Touching the clip rectangle's edge is not outside.
        {{0, 0, 10, 10}, {0, 0, 1, 1}, {10, 10, 30, 30}, true, {10, 10, 10, 10}, {1, 1, 1, 1}},
        // Wholly outside on each side.
        {{0, 0, 10, 10}, {0, 0, 1, 1}, {20, 20, 30, 30}, false, {0, 0, 10, 10}, {0, 0, 1, 1}},
        {{40, 0, 50, 10}, {0, 0, 1, 1}, {0, 0, 30, 30}, false, {40, 0, 50, 10}, {0, 0, 1, 1}},
        {{0, 40, 10, 50}, {0, 0, 1, 1}, {0, 0, 30, 30}, false, {0, 40, 10, 50}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        core::rect<s32> dest = c.dest;
        core::rect<f32> tex = c.tex;
        SColor colors[4] = {UL, LL, LR, UR};
        EXPECT_EQ(c.visible, CNullDriver::clip(dest, tex, c.clip, colors));
        EXPECT_EQ(c.outDest, dest);
        expectTex(c.outTex, tex);
        if (!c.visible)
        {
            EXPECT_EQ(UL, colors[0]);
            EXPECT_EQ(UR, colors[3]);
        }
    }
}

TEST(Orientation, ClipMovesCornerColoursAlongTheCutEdges)
{
    core::rect<s32> dest(0, 0, 100, 100);
    core::rect<f32> tex(0, 0, 1, 1);
    SColor colors[4] = {UL, LL, LR, UR};
    ASSERT_TRUE(CNullDriver::clip(dest, tex, core::rect<s32>(50, 0, 200, 200), colors));
    // The new left corners are halfway along the top and bottom edges.
    EXPECT_EQ(UR.getInterpolated(UL, 0.5f), colors[0]);
    EXPECT_EQ(LR.getInterpolated(LL, 0.5f), colors[1]);
    EXPECT_EQ(SColor(255, 100, 0, 0), colors[0]);
    EXPECT_EQ(SColor(255, 100, 100, 200), colors[1]);
    EXPECT_EQ(LR, colors[2]);
    EXPECT_EQ(UR, colors[3]);

    // Right then bottom: the lower-right corner moves along both edges.
    dest = core::rect<s32>(0, 0, 100, 100);
    tex = core::rect<f32>(0, 0, 1, 1);
    SColor c2[4] = {UL, LL, LR, UR};
    ASSERT_TRUE(CNullDriver::clip(dest, tex, core::rect<s32>(0, 0, 50, 50), c2));
    const SColor ur = UL.getInterpolated(UR, 0.5f);
    const SColor lr1 = LL.getInterpolated(LR, 0.5f);
    const SColor ll = UL.getInterpolated(LL, 0.5f);
    EXPECT_EQ(UL, c2[0]);
    EXPECT_EQ(ll, c2[1]);
    EXPECT_EQ(ur.getInterpolated(lr1, 0.5f), c2[2]);
    EXPECT_EQ(ur, c2[3]);
}

TEST(Orientation, ClipWithoutColoursCutsOnlyTheRectangles)
{
    core::rect<s32> dest(0, 0, 100, 100);
    core::rect<f32> tex(0, 0, 1, 1);
    EXPECT_TRUE(CNullDriver::clip(dest, tex, core::rect<s32>(0, 0, 50, 100), 0));
    EXPECT_EQ(core::rect<s32>(0, 0, 50, 100), dest);
    expectTex(core::rect<f32>(0, 0, 0.5f, 1), tex);
}
