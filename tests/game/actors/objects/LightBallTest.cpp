// The light ball in a bench level with the kit's player: alone it stays
// (or loops its path, drawn as dots) and hurts; linked to a platform it
// circles the platform's outline and rides with it, the same loop after
// every restart; nothing harms it.

#include "CDotLineSceneNode.h"
#include "CDynamicPlatform.h"
#include "CLightBall.h"
#include "ShootingMobWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::MobWorld;
namespace shape = formats::shape;
namespace wpk = formats::wp;

formats::LevelSpec flatFloor()
{
    formats::LevelSpec spec;
    spec.collide(formats::ColKind::Solid, shape::floor(-40, 60, 0, shape::Lane{-20.0f, 20.0f}));
    return spec;
}

void expectVec(const vector3df& got, const vector3df& want, float tol = 1e-4f)
{
    EXPECT_NEAR(got.X, want.X, tol);
    EXPECT_NEAR(got.Y, want.Y, tol);
    EXPECT_NEAR(got.Z, want.Z, tol);
}

std::vector<const Path*> segments(const CLightBall* b)
{
    std::vector<const Path*> out;
    for (PathList::ConstIterator it = b->m_PathList.begin(); it != b->m_PathList.end(); ++it)
        out.push_back(*it);
    return out;
}

//! The dot counts of the dotted lines under the level's root, in order.
std::vector<int> dotCounts(MobWorld& w)
{
    std::vector<int> dots;
    for (irr::scene::ISceneNode* child : w.bench.scene().m_pLevelRoot->getChildren())
        if (CDotLineSceneNode* line = dynamic_cast<CDotLineSceneNode*>(child))
            dots.push_back(line->getDotCount());
    return dots;
}

//! Way point 0 a light ball at pos (dotted when param 0 is 1).
formats::LevelWaypoint& ballAt(formats::LevelFiles& files, const vector3df& pos, int dotted)
{
    return files.level.entry.waypoint(0, {pos.X, pos.Y, pos.Z})
        .kindIs(wpk::WP_LIGHT_BALL)
        .withParams({static_cast<int16_t>(dotted)});
}

//! A dotted light ball at (0, 0, 1) on its path from (0, 0, 1) (way point
//! 1) to (0, 2, 1) (way point 2).
formats::LevelFiles dottedPathFiles()
{
    formats::LevelFiles files = velmora::testing::shooterFiles(5);
    ballAt(files, {0, 0, 1}, 1).link(1);
    files.level.entry.waypoint(1, {0, 0, 1}).kindIs(wpk::WP_PATH_POINT).link(2);
    files.level.entry.waypoint(2, {0, 2, 1}).kindIs(wpk::WP_PATH_POINT);
    return files;
}

// Kind 29 makes a CLightBall (type 4099, speed 1.2, scale 0.6, no enemy
// body) without a "no class" line; parameter 0 of 1 asks for dots.
TEST(LightBall, TheFactoryMakesItWithItsDottedFlag)
{
    for (int dotted : {0, 1})
    {
        formats::LevelFiles files = velmora::testing::shooterFiles(5);
        ballAt(files, {0, 0, 1}, dotted);
        MobWorld w(files, flatFloor());
        ASSERT_TRUE(w.ready);
        testing::internal::CaptureStderr();
        CLightBall* b = w.make<CLightBall>(0);
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("no class"), std::string::npos);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_TypeId, 4099);
        EXPECT_EQ(b->m_bDottedLine, dotted == 1);
        EXPECT_FLOAT_EQ(b->m_fSpeed, 1.2f);
        EXPECT_EQ(b->m_Scale, vector3df(0.6f, 0.6f, 0.6f));
        EXPECT_FALSE(b->m_bEnemyBody);
    }
}

// Without links it stays where it was put and hurts with its box centre;
// attacks leave it as it is.
TEST(LightBall, WithoutLinksItStaysHurtsAndIgnoresAttacks)
{
    formats::LevelFiles files = velmora::testing::shooterFiles(5);
    ballAt(files, {0, 0, 0.5f}, 0);
    MobWorld w(files, flatFloor(), 0, vector3df(0, 0.2f, 0));
    ASSERT_TRUE(w.ready);
    CLightBall* b = w.make<CLightBall>(0);
    ASSERT_NE(b, nullptr);
    b->m_ModelBox = irr::core::aabbox3df(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    w.bench.frames(3, 30);
    EXPECT_EQ(b->m_State, 2);
    expectVec(b->m_Pos, vector3df(0, 0, 0.5f));
    const std::vector<MsgObject> msgs = MobWorld::inbox(w.boy);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs[0].m_MsgId, MSG_HURT_PLAYER);
    expectVec(msgs[0].m_Extra.m_Vec, vector3df(0, 0, 0.5f));
    EXPECT_EQ(msgs[0].m_Extra.m_Int, 0);
    MobWorld::post(b, MSG_ATTACKED, ATTACK_NORMAL);
    MobWorld::post(b, MSG_CRUSHED, 0);
    w.bench.frames(2, 30);
    EXPECT_EQ(b->m_State, 2);
    EXPECT_TRUE(b->m_pNode == nullptr || b->m_pNode->isVisible());
}

// A path link: it loops its path at 1.2 units/s, and with the flag every
// segment is drawn with 3 dots per unit.
TEST(LightBall, OnItsOwnPathItLoopsAndDrawsTheDots)
{
    MobWorld w(dottedPathFiles(), flatFloor());
    ASSERT_TRUE(w.ready);
    CLightBall* b = w.make<CLightBall>(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(dotCounts(w), (std::vector<int>{6, 6}));
    EXPECT_EQ(segments(b).size(), 2u);
    std::vector<float> ys;
    for (int f = 0; f < 60; ++f)
    {
        w.bench.frame(100);
        ys.push_back(b->m_Pos.Y);
    }
    // Out 2 units and back, then out again: 1.2 units/s.
    EXPECT_NEAR(ys[10], 1.08f, 1e-3f);
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), 2.0f, 1e-4f);
    EXPECT_LT(ys[36], 0.5f);
    EXPECT_GT(ys[50], 1.0f);
}

// A segment too long for an int of dots (and one whose length overflows to
// infinity) is drawn with the most dots a line holds: the count is bounded
// before it is converted. The loader refuses such points in a file, so the
// loaded way-point table is changed in memory.
TEST(LightBall, AFarPathPointGivesTheMostDotsALineHolds)
{
    for (float far : {1e10f, 3e38f})
    {
        SCOPED_TRACE(far);
        MobWorld w(dottedPathFiles(), flatFloor());
        ASSERT_TRUE(w.ready);
        w.bench.resource().m_pWaypoints[2].pos = vector3df(0, far, 1);
        CLightBall* b = w.make<CLightBall>(0);
        ASSERT_NE(b, nullptr);
        const int most = CDotLineSceneNode::k_maxDots;
        EXPECT_EQ(dotCounts(w), (std::vector<int>{most, most}));
    }
}

//! A platform at (0, 0, 3) whose box is 2 x 2 x 0.5, facing +y, and a
//! light ball linked to it whose box is 0.6 on every side.
struct HostedBall
{
    HostedBall() : w(Files(), flatFloor())
    {
        if (!w.ready)
            return;
        platform = w.make<CDynamicPlatform>(0);
        ball = w.make<CLightBall>(1);
        if (!platform || !ball)
            return;
        platform->m_FaceDir = vector3df(0, 1, 0);
        platform->m_ModelBox = irr::core::aabbox3df(-1.0f, -1.0f, -0.25f, 1.0f, 1.0f, 0.25f);
        platform->m_Scale = vector3df(1, 1, 1);
        platform->UpdateDisplayMatrix();
        platform->UpdateBBox();
        ball->m_ModelBox = irr::core::aabbox3df(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
        ball->UpdateBBox();
        // Kept where the test puts it.
        irr::core::array<CDynamicObject*>& list = w.level().m_ActiveList;
        list.erase(list.linear_search(platform));
    }
    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = velmora::testing::shooterFiles(5);
        auto& e = files.level.entry;
        e.waypoint(0, {0, 0, 3}).kindIs(wpk::WP_PLATFORM).withParams({0, 0, 0, 0, 0});
        e.waypoint(1, {0, 0, 4}).kindIs(wpk::WP_LIGHT_BALL).withParams({0}).link(0);
        return files;
    }

    MobWorld w;
    CDynamicPlatform* platform = nullptr;
    CLightBall* ball = nullptr;
};

// The loop is 2.6 by 1.1 (platform plus ball along y and z), walked
// P1 -> P0 -> P2 -> P3 at 1.2 units/s, at the platform's position plus the
// offset wherever the platform goes.
TEST(LightBall, OnAPlatformItCirclesTheOutlineAndRidesAlong)
{
    HostedBall h;
    ASSERT_TRUE(h.platform && h.ball);
    EXPECT_EQ(h.ball->m_HostId, 0);
    h.w.bench.frame(100);
    ASSERT_EQ(h.ball->m_pHost, h.platform);
    const vector3df p1(0, 1.3f, 0.55f), p0(0, 1.3f, -0.55f), p2(0, -1.3f, -0.55f), p3(0, -1.3f, 0.55f);
    expectVec(h.ball->m_Pos, h.platform->m_Pos + p1);
    const std::vector<const Path*> loop = segments(h.ball);
    ASSERT_EQ(loop.size(), 4u);
    const vector3df corners[5] = {p1, p0, p2, p3, p1};
    for (int i = 0; i < 4; ++i)
    {
        expectVec(loop[i]->m_Start, corners[i]);
        expectVec(loop[i]->m_End, corners[i + 1]);
    }
    // Down the near side: one step behind the path position.
    h.w.bench.frames(5, 100);
    expectVec(h.ball->m_Offset, p1 + vector3df(0, 0, -0.48f));
    // The platform moves: the ball keeps its offset on it.
    h.platform->m_Pos = vector3df(2, -1, 3.5f);
    h.w.bench.frame(100);
    expectVec(h.ball->m_Pos, h.platform->m_Pos + p1 + vector3df(0, 0, -0.6f));
    // At P0 after 1.1 units, then along the bottom.
    h.w.bench.frames(5, 100);
    expectVec(h.ball->m_Offset, p0);
    h.w.bench.frame(100);
    expectVec(h.ball->m_Offset, p0 + vector3df(0, -0.12f, 0));
}

// Every restart walks the same four segments from host + P1 on the first.
TEST(LightBall, RestartsReuseTheLoop)
{
    HostedBall h;
    ASSERT_TRUE(h.platform && h.ball);
    h.w.bench.frames(20, 100);
    for (int r = 0; r < 3; ++r)
    {
        h.ball->ReInit();
        h.w.bench.frame(100);
        h.w.bench.frames(r + 1, 100);
    }
    h.ball->ReInit();
    h.w.bench.frame(100);
    EXPECT_EQ(segments(h.ball).size(), 4u);
    expectVec(h.ball->m_Pos, h.platform->m_Pos + vector3df(0, 1.3f, 0.55f));
    EXPECT_EQ(*h.ball->m_CurPath, segments(h.ball)[0]);
}

} // namespace
