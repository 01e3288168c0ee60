// The effects made of several pool nodes, on real billboard and particle
// nodes: the expanding rings, the reversed-gravity airflow and the boss's
// hit and death rings, and the manager's frame running them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GameClock.h"
#include "GameDevice.h"
#include "IBillboardSceneNode.h"
#include "IParticleEmitter.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using irr::scene::IBillboardSceneNode;
using irr::scene::IParticleSystemSceneNode;
using irr::video::SColor;

namespace
{

class CompositeEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Device.reset(new velmora::testing::GameDevice(Dir.path(), 320, 480, irr::video::EDT_NULL));
        ASSERT_TRUE(Device->ok());
        Game = getGame();
        Game->m_pLevel = &Level;
    }

    void TearDown() override { Game->m_pLevel = nullptr; }

    IBillboardSceneNode* billboard()
    {
        IBillboardSceneNode* b = Device->device()->getSceneManager()->addBillboardSceneNode();
        EXPECT_NE(b, nullptr);
        return b;
    }

    //! A particle node with an emitter whose rate is 0.
    IParticleSystemSceneNode* particles()
    {
        IParticleSystemSceneNode* p = Device->device()->getSceneManager()->addParticleSystemSceneNode(true);
        EXPECT_NE(p, nullptr);
        if (p && p->getEmitter())
        {
            p->getEmitter()->setMinParticlesPerSecond(0);
            p->getEmitter()->setMaxParticlesPerSecond(0);
        }
        return p;
    }

    velmora::testing::TempFolder Dir;
    std::unique_ptr<velmora::testing::GameDevice> Device;
    CMainGame* Game = nullptr;
    CLevel Level;
    velmora::testing::TestGameClock Clock;
};

int rate(IParticleSystemSceneNode* p)
{
    irr::scene::IParticleEmitter* e = p->getEmitter();
    EXPECT_EQ(e->getMinParticlesPerSecond(), e->getMaxParticlesPerSecond());
    return static_cast<int>(e->getMinParticlesPerSecond());
}

//! Ended: inactive, every ring hidden.
void expectEnded(const Get_1_Up_SFXSceneNode& rings)
{
    EXPECT_FALSE(rings.m_bActive);
    for (IBillboardSceneNode* n : rings.m_pNode)
        EXPECT_FALSE(n->isVisible());
}

void expectVec(const vector3df& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.X, x, 1e-5f) << what;
    EXPECT_NEAR(v.Y, y, 1e-5f) << what;
    EXPECT_NEAR(v.Z, z, 1e-5f) << what;
}

// ---- Expanding rings ----------------------------------------------------------

// Speed 1, scale 1, all rings: halfway through the 500 ms the first ring
// is 2.75 wide at alpha 128 (127.5 faded, the fraction dropped), the others
// 4.25 and 3.75 at alpha 166; each sits on the position and rolls 1.2
// degrees an update about the camera's view vector as it stands, the third
// the other way. Past 500 ms all three are hidden and the effect ends.
TEST_F(CompositeEffects, RingsGrowFadeAndRollForTheirPeriod)
{
    Level.m_Camera.m_vDir = vector3df(0, 2, 0);
    Get_1_Up_SFXSceneNode rings;
    for (IBillboardSceneNode*& n : rings.m_pNode)
    {
        n = billboard();
        n->setVisible(false);
    }
    rings.Active(true, true, 1, 1.0f);
    rings.m_Position = vector3df(4, 5, 6);
    for (IBillboardSceneNode* n : rings.m_pNode)
        EXPECT_TRUE(n->isVisible());

    Clock.advance(250);
    rings.Update(30);
    const float sizes[3] = {2.75f, 4.25f, 3.75f};
    const irr::u32 alphas[3] = {128, 166, 166};
    for (int i = 0; i < 3; ++i)
    {
        IBillboardSceneNode* n = rings.m_pNode[i];
        EXPECT_FLOAT_EQ(rings.m_fSize[i], sizes[i]) << i;
        EXPECT_FLOAT_EQ(n->getSize().Width, sizes[i]) << i;
        EXPECT_FLOAT_EQ(n->getSize().Height, sizes[i]) << i;
        SColor top, bottom;
        n->getColor(top, bottom);
        EXPECT_EQ(top.color, (alphas[i] << 24) | 0xFFFFFFu) << i;
        EXPECT_EQ(bottom.color, top.color) << i;
        expectVec(n->getPosition(), 4, 5, 6, "ring position");
    }
    // Three rolls of 1.2 degrees: the first ring took 1.2, the second 2.4,
    // the third -3.6, each about (0, 2, 0) unnormalised.
    const float rolls[3] = {1.2f, 2.4f, -3.6f};
    for (int i = 0; i < 3; ++i)
    {
        const float half = rolls[i] * 3.14159265f / 360.0f;
        const irr::core::quaternion& q = rings.m_pNode[i]->getRotation();
        EXPECT_NEAR(q.X, 0.0f, 1e-6f) << i;
        EXPECT_NEAR(q.Y, 2.0f * std::sin(half), 1e-6f) << i;
        EXPECT_NEAR(q.Z, 0.0f, 1e-6f) << i;
        EXPECT_NEAR(q.W, std::cos(half), 1e-6f) << i;
    }
    EXPECT_NEAR(rings.m_fAngle, 3.6f, 1e-5f);

    Clock.advance(250);
    rings.Update(30);
    EXPECT_TRUE(rings.m_bActive) << "at 500 ms";
    EXPECT_FLOAT_EQ(rings.m_fSize[0], 3.5f);
    EXPECT_EQ(rings.m_Color[0].getAlpha(), 0u);
    EXPECT_EQ(rings.m_Color[1].getAlpha(), 76u);
    Clock.advance(1);
    rings.Update(30);
    expectEnded(rings);
}

// The period is 500 / speed in whole ms: 166 at speed 3 (scale 0.65, the
// player's hurt rings); a speed of 0 counts as 1. With all rings clear the
// second and third keep the size and colour they had, shown, until their
// time is over.
TEST_F(CompositeEffects, RingPeriodsAndFrozenOuterRings)
{
    Get_1_Up_SFXSceneNode rings;
    for (IBillboardSceneNode*& n : rings.m_pNode)
        n = billboard();
    struct Case
    {
        int speed;
        int lastActive; // ms
    };
    for (const Case& c : {Case{3, 166}, Case{1, 500}, Case{0, 500}, Case{-2, 500}})
    {
        rings.Active(true, true, c.speed, 0.65f);
        EXPECT_EQ(rings.m_nSpeed, c.speed < 1 ? 1 : c.speed);
        Clock.advance(c.lastActive);
        rings.Update(30);
        EXPECT_TRUE(rings.m_bActive) << "speed " << c.speed;
        EXPECT_NEAR(rings.m_fSize[0], 3.5f * 0.65f, 1e-5f) << "speed " << c.speed;
        Clock.advance(1);
        rings.Update(30);
        EXPECT_FALSE(rings.m_bActive) << "speed " << c.speed;
    }

    // The outer rings at 4.25 and 3.75, alpha 166, from a run with all rings.
    rings.m_fAngle = 0.0f;
    rings.Active(true, true, 1, 1.0f);
    Clock.advance(250);
    rings.Update(30);
    rings.Active(true, false, 1, 1.0f);
    Clock.advance(100);
    rings.Update(30);
    EXPECT_FLOAT_EQ(rings.m_fSize[0], 2.3f);
    EXPECT_EQ(rings.m_Color[0].getAlpha(), 204u);
    EXPECT_FLOAT_EQ(rings.m_pNode[0]->getSize().Width, 2.3f);
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(rings.m_fSize[i], i == 1 ? 4.25f : 3.75f) << i;
        EXPECT_FLOAT_EQ(rings.m_pNode[i]->getSize().Width, i == 1 ? 4.25f : 3.75f) << i;
        EXPECT_EQ(rings.m_Color[i].getAlpha(), 166u) << i;
        EXPECT_TRUE(rings.m_pNode[i]->isVisible()) << i;
    }
    EXPECT_NEAR(rings.m_fAngle, 3.6f + 1.2f, 1e-5f) << "only the first ring rolls";
    Clock.advance(401);
    rings.Update(30);
    expectEnded(rings);
}

// ---- Reversed-gravity airflow -----------------------------------------------

// Three billboards 120 degrees apart on the circle about the centre, turning
// 5 degrees an update whether the airflow is shown or not.
TEST_F(CompositeEffects, AirflowCirclesTheCentre)
{
    ReverseGravitySFXSceneNode air;
    for (IBillboardSceneNode*& n : air.m_pNode)
        n = billboard();
    air.m_Centre = vector3df(1, 2, 3);
    for (int start : {0, 5})
    {
        air.Update(30);
        for (int k = 0; k < 3; ++k)
        {
            const double a = (start + 120.0 * k) * 3.14159265358979 / 180.0;
            expectVec(air.m_pNode[k]->getPosition(), static_cast<float>(1 + std::cos(a)),
                      static_cast<float>(2 + std::sin(a)), 3, "airflow");
        }
    }
    EXPECT_EQ(air.m_nAngle, 10);
    air.Active(true);
    for (IBillboardSceneNode* n : air.m_pNode)
        EXPECT_TRUE(n->isVisible());
    // Past 360 the angle comes round: 360 stays, 365 is 5.
    air.m_nAngle = 355;
    air.Update(30);
    EXPECT_EQ(air.m_nAngle, 360);
    air.Update(30);
    EXPECT_EQ(air.m_nAngle, 5);
    air.m_fRadius = 2.5f;
    air.Reset();
    EXPECT_EQ(air.m_nAngle, 0);
    EXPECT_FALSE(air.IsActive());
    EXPECT_FLOAT_EQ(air.m_fRadius, 1.0f);
}

// ---- Boss hit and death -----------------------------------------------------

// A death with count 5: four rings of 400 ms coloured by table entries 0, 4,
// 3 and 2, each growing to 4 x the base size and fading from 255 to 120;
// the burst and the star, compared with 400 x the falling count, stop when
// the third ring ends.
TEST_F(CompositeEffects, BossDeathRingsAndBurst)
{
    BossDieAttacked_SFX boss;
    boss.m_pRingNode = billboard();
    boss.m_pRingNode->setVisible(false);
    for (IParticleSystemSceneNode*& p : boss.m_pBurstNode)
        p = particles();
    boss.m_pStarNode = particles();
    boss.m_pSnowNode = particles();
    boss.m_Position = vector3df(7, 8, 9);

    boss.Active(false, true, true, true, false, 5, 1.0f);
    EXPECT_TRUE(boss.m_pRingNode->isVisible());
    for (IParticleSystemSceneNode* p : boss.m_pBurstNode)
        EXPECT_EQ(rate(p), 10);
    EXPECT_EQ(rate(boss.m_pStarNode), 50);
    EXPECT_EQ(rate(boss.m_pSnowNode), 0);
    EXPECT_EQ(boss.m_nSnowTime, -1);

    std::vector<irr::u32> ringColours;
    int burstEnd = -1, starEnd = -1, ringEnd = -1;
    for (int t = 100; t <= 2000; t += 100)
    {
        boss.Update(100);
        if (boss.m_nRingTime == 100)
        {
            ringColours.push_back(boss.m_Color.color & 0xFFFFFFu);
            EXPECT_EQ(boss.m_Color.getAlpha(), 221u) << t; // 255 - 33.75
            EXPECT_FLOAT_EQ(boss.m_pRingNode->getSize().Width, 1.75f) << t;
            expectVec(boss.m_pRingNode->getPosition(), 7, 8, 9, "ring");
        }
        if (t % 400 == 0 && t <= 1600)
        {
            EXPECT_EQ(boss.m_Color.getAlpha(), 120u) << t;
            SColor top, bottom;
            boss.m_pRingNode->getColor(top, bottom);
            EXPECT_EQ(top.color, boss.m_Color.color) << t;
        }
        if (burstEnd < 0 && boss.m_nBurstTime == -1)
            burstEnd = t;
        if (starEnd < 0 && boss.m_nStarTime == -1)
            starEnd = t;
        if (ringEnd < 0 && boss.m_nRingTime == -1)
            ringEnd = t;
        if (t == 1100)
        {
            EXPECT_EQ(rate(boss.m_pBurstNode[4]), 10);
            expectVec(boss.m_pBurstNode[2]->getPosition(), 7, 8, 9, "burst");
        }
    }
    const std::vector<irr::u32> want = {BOSS_CIRCLE_COLOR[0] & 0xFFFFFFu, BOSS_CIRCLE_COLOR[4] & 0xFFFFFFu,
                                        BOSS_CIRCLE_COLOR[3] & 0xFFFFFFu, BOSS_CIRCLE_COLOR[2] & 0xFFFFFFu};
    EXPECT_EQ(ringColours, want);
    EXPECT_EQ(burstEnd, 1200);
    EXPECT_EQ(starEnd, 1200);
    EXPECT_EQ(ringEnd, 1600);
    EXPECT_FALSE(boss.m_pRingNode->isVisible());
    EXPECT_EQ(boss.m_nCount, 1);
    EXPECT_FLOAT_EQ(boss.m_fSize, 0.0f);
    for (IParticleSystemSceneNode* p : boss.m_pBurstNode)
        EXPECT_EQ(rate(p), 0);
    EXPECT_EQ(rate(boss.m_pStarNode), 0);
}

// A hit: count 1 with the custom colour gives one white ring of 400 ms; the
// snow-man's ring and snow likewise; Reset takes the world's table colour.
TEST_F(CompositeEffects, BossHitRingAndSnow)
{
    BossDieAttacked_SFX boss;
    boss.m_pRingNode = billboard();
    for (IParticleSystemSceneNode*& p : boss.m_pBurstNode)
        p = particles();
    boss.m_pStarNode = particles();
    boss.m_pSnowNode = particles();

    boss.Active(true, true, false, false, true, 1, 2.0f);
    EXPECT_EQ(rate(boss.m_pSnowNode), 50);
    EXPECT_EQ(rate(boss.m_pBurstNode[0]), 0);
    int rings = 0;
    for (int t = 100; t <= 800; t += 100)
    {
        boss.Update(100);
        if (boss.m_nRingTime == 200)
        {
            ++rings;
            EXPECT_EQ(boss.m_Color.color & 0xFFFFFFu, 0xFFFFFFu);
            EXPECT_FLOAT_EQ(boss.m_fSize, 5.0f);
        }
        if (t == 300)
        {
            EXPECT_EQ(rate(boss.m_pSnowNode), 50);
        }
        if (t == 400)
        {
            EXPECT_EQ(boss.m_nRingTime, -1);
            EXPECT_EQ(boss.m_nSnowTime, -1);
            EXPECT_EQ(rate(boss.m_pSnowNode), 0);
            EXPECT_FALSE(boss.m_pRingNode->isVisible());
        }
    }
    EXPECT_EQ(rings, 1);

    Level.m_nLevel = 9; // world 2
    boss.Reset();
    EXPECT_EQ(boss.m_CustomColor.color, BOSS_CIRCLE_COLOR[2]);
    Level.m_nLevel = 22; // world 5: the last entry
    boss.Reset();
    EXPECT_EQ(boss.m_CustomColor.color, BOSS_CIRCLE_COLOR[4]);
}

// The manager taken back its nodes (null): every composite skips them.
TEST_F(CompositeEffects, NodelessCompositesDoNothingHarmful)
{
    SpecialFXManager fx(&Level);
    fx.m_reverseGravitySFX.Active(true);
    fx.m_reverseGravitySFX.Update(30);
    fx.m_circleRaySFX[0].Active(true, true, 1, 1.0f);
    Clock.advance(100);
    fx.m_circleRaySFX[0].Update(30);
    EXPECT_FLOAT_EQ(fx.m_circleRaySFX[0].m_fSize[0], 2.3f);
    fx.m_bossDieSFX.Active(false, true, true, true, true, 5, 1.0f);
    fx.m_bossDieSFX.Update(100);
    EXPECT_EQ(fx.m_bossDieSFX.m_nRingTime, 100);
    SFX_REVERSE_GRAVITY().Update(30);
}

// The frame runs the composites, each with the frame time, only while the
// pools have nodes; the iris runs either way.
TEST_F(CompositeEffects, TheFrameRunsThemWhileThePoolsHaveNodes)
{
    SpecialFXManager fx(&Level);
    for (IBillboardSceneNode*& n : fx.m_reverseGravitySFX.m_pNode)
        n = billboard();
    fx.m_bossDieSFX.m_pRingNode = billboard();
    fx.m_bossDieSFX.Active(true, true, false, false, false, 1, 1.0f);
    fx.m_circleRaySFX[2].Active(true, true, 1, 1.0f);
    fx.ResizeCircleSFX(30, CIRCLE_SFX_END);

    Clock.advance(100);
    fx.Update(100);
    EXPECT_EQ(fx.m_reverseGravitySFX.m_nAngle, 0) << "no pools";
    EXPECT_EQ(fx.m_bossDieSFX.m_nRingTime, 0);
    EXPECT_FLOAT_EQ(fx.m_circleRaySFX[2].m_fSize[0], 2.0f);
    EXPECT_EQ(fx.m_circleRadius, 114);

    fx.m_particles[0].node = particles();
    fx.Update(100);
    EXPECT_EQ(fx.m_reverseGravitySFX.m_nAngle, 5);
    EXPECT_EQ(fx.m_bossDieSFX.m_nRingTime, 100);
    EXPECT_FLOAT_EQ(fx.m_circleRaySFX[2].m_fSize[0], 2.3f);
    EXPECT_EQ(fx.m_circleRadius, 228);
    fx.m_particles[0].node = nullptr;
}

} // namespace
