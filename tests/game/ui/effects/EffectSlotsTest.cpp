// The effects manager's slot records, rings and the pull toward the camera
// that actors use.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CLevel.h"
#include "CMainGame.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace
{

TEST(EffectSlots, RingsMoveOnAndWrap)
{
    CLevel level;
    level.m_nLevel = 0;
    SpecialFXManager fx(&level);
    struct Ring
    {
        const char* name;
        std::function<void*(bool)> get;
        void* base;
        std::vector<int> want; // the slots of six advancing calls
        int current;           // the slot answered without advancing afterwards
    };
    const std::vector<Ring> rings = {
        {"gem appear", [&](bool a) { return (void*)fx.getGemAppearSFX(a); }, fx.m_particles, {26, 27, 28, 29, 25, 26}, 26},
        {"get gem", [&](bool a) { return (void*)fx.getGetGemSFX(a); }, fx.m_particles, {31, 32, 33, 34, 30, 31}, 31},
        {"cannon-ball tail", [&](bool a) { return (void*)fx.getCannonBallTailSFX(a); }, fx.m_particles,
         {84, 85, 86, 87, 88, 89}, 89},
        {"circle ray", [&](bool a) { return (void*)fx.getCircleRaySFX(a); }, fx.m_circleRaySFX, {1, 2, 0, 1, 2, 0}, 0},
        {"biscuit crash", [&](bool a) { return (void*)fx.getBiscuitCrashSFX(a); }, fx.m_sprites, {1, 2, 3, 4, 0, 1}, 1},
        {"bomb", [&](bool a) { return (void*)fx.getAutoTrackCannonBallBombSFX(a); }, fx.m_sprites,
         {17, 18, 19, 16, 17, 18}, 18},
        {"monster crash", [&](bool a) { return (void*)fx.getMonsterCrashSFX(a); }, fx.m_particles,
         {13, 19, 7, 13, 19, 7}, 7},
    };
    for (const Ring& r : rings)
    {
        const size_t size = r.base == fx.m_particles ? sizeof(SFX_PARTICLE)
                            : r.base == fx.m_sprites ? sizeof(SFX_SPRITE3D)
                                                     : sizeof(Get_1_Up_SFXSceneNode);
        std::vector<int> got;
        for (int i = 0; i < 6; ++i)
            got.push_back(static_cast<int>((static_cast<char*>(r.get(true)) - static_cast<char*>(r.base)) / size));
        EXPECT_EQ(got, r.want) << r.name;
        EXPECT_EQ((static_cast<char*>(r.get(false)) - static_cast<char*>(r.base)) / size, r.current) << r.name;
    }
}

// In a boss-type level (stage 3 of worlds 0-4, stage 5) the monster-crash
// ring keeps to groups 7 and 13.
TEST(EffectSlots, MonsterCrashRingOfBossLevels)
{
    for (int index : {3, 7, 19, 25, 23, 26})
    {
        CLevel level;
        level.m_nLevel = index;
        SpecialFXManager fx(&level);
        const bool boss = index != 23 && index != 26;
        const int want[4] = {13, boss ? 7 : 19, boss ? 13 : 7, boss ? 7 : 13};
        for (int w : want)
            EXPECT_EQ(fx.getMonsterCrashSFX(true), &fx.m_particles[w]) << "level " << index;
    }
}

// Pulled toward the camera: against the level camera's view direction,
// unit length; nothing without a direction or a level.
TEST(EffectSlots, MoveToCamera)
{
    const vector3df p(1, 2, 3);
    CMainGame* g = getGame();
    g->m_pLevel = nullptr;
    EXPECT_EQ(MoveToCamera(p, 0.5f), p);
    CLevel level;
    g->m_pLevel = &level;
    EXPECT_EQ(MoveToCamera(p, 0.5f), p) << "no view direction yet";
    level.m_Camera.m_vDir = vector3df(0, 2, 0);
    EXPECT_EQ(MoveToCamera(p, 0), p);
    const vector3df moved = MoveToCamera(p, 0.5f);
    EXPECT_FLOAT_EQ(moved.X, 1.0f);
    EXPECT_FLOAT_EQ(moved.Y, 1.5f);
    EXPECT_FLOAT_EQ(moved.Z, 3.0f);
    level.m_Camera.m_vDir = vector3df(-3, 0, 4);
    const vector3df diagonal = MoveToCamera(p, 5.0f);
    EXPECT_FLOAT_EQ(diagonal.X, 4.0f);
    EXPECT_FLOAT_EQ(diagonal.Z, -1.0f);
    // A slot without a node is not moved (and nothing breaks).
    SpecialFXManager fx(&level);
    fx.getParticle(PARTICLE_HIT)->setPosition(p, 2.0f);
    fx.getBillboard(BILLBOARD_SOUND_WORD)->setPosition(p, 0.0f);
    EXPECT_EQ(fx.getParticle(PARTICLE_HIT)->node, nullptr);
    g->m_pLevel = nullptr;
}

// A fresh manager: every slot idle without a node, every request idle,
// the circle rays and the airflow off.
TEST(EffectSlots, FreshManagerIsIdle)
{
    SpecialFXManager fx(nullptr);
    for (const SFX_PARTICLE& p : fx.m_particles)
        EXPECT_EQ(p.timer, SFX_TIMER_IDLE);
    for (const SFX_BILLBOARD& b : fx.m_billboards)
        EXPECT_EQ(b.timer, SFX_TIMER_IDLE);
    EXPECT_EQ(fx.m_impactRequest, -1);
    EXPECT_EQ(fx.m_impactShortRequest, -1);
    EXPECT_EQ(fx.m_bigMirageRequest, -1);
    EXPECT_EQ(fx.m_crossRequest, -1);
    EXPECT_EQ(fx.m_soundWordScale, -1.0f);
    EXPECT_FALSE(fx.m_reverseGravitySFX.IsActive());
    EXPECT_FLOAT_EQ(fx.m_reverseGravitySFX.m_fRadius, 1.0f);
    Get_1_Up_SFXSceneNode* ray = fx.getCircleRaySFX(true);
    ray->Active(true, false, 3, 0.65f);
    EXPECT_TRUE(ray->m_bActive);
    EXPECT_FALSE(ray->m_bAllRings);
    EXPECT_EQ(ray->m_nSpeed, 3);
    EXPECT_FLOAT_EQ(ray->m_fScale, 0.65f);
    EXPECT_EQ(fx.getCircleRaySFX(false), ray);
}

} // namespace
