// The impact effects of a hit, through the bench level's effect pools: which
// slots are asked to start, where they stand, and the streak of a fresh
// impact.

#include "ActorKit.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "IBillboardSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "LevelContext.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::RecordingActor;

void expectVec(const vector3df& v, float x, float y, float z)
{
    EXPECT_NEAR(v.X, x, 1e-5f);
    EXPECT_NEAR(v.Y, y, 1e-5f);
    EXPECT_NEAR(v.Z, z, 1e-5f);
}

//! A bench level whose effect pools have nodes for the slots a hit uses,
//! a player facing +y, the camera looking along +x, and the hit actor at
//! (1, 2, 3) with a 2 x 4 x 1 box.
struct HitWorld
{
    HitWorld() : bench(LevelContext::Options())
    {
        EXPECT_TRUE(bench.ok());
        irr::scene::ISceneManager* smgr = bench.scene().m_pSceneManager;
        for (int i : {PARTICLE_ATTACK_MIRAGE, PARTICLE_ATTACK_CROSS, PARTICLE_FIRE_BALL, PARTICLE_ARROW})
            fx().getParticle(i)->node = smgr->addParticleSystemSceneNode(true);
        for (int i = PARTICLE_MONSTER_CRASH; i < PARTICLE_MONSTER_CRASH + 18; ++i)
            fx().getParticle(i)->node = smgr->addParticleSystemSceneNode(true);
        for (int i : {BILLBOARD_SOUND_WORD, BILLBOARD_FIRE_BALL_BOMB})
            fx().getBillboard(i)->node = smgr->addBillboardSceneNode();
        irr::video::IVideoDriver* driver = bench.game().m_pDriver;
        mirage = driver->addTexture(irr::core::dimension2d<irr::s32>(4, 4), "SFX_attackMirage.tga");
        mirageFlip = driver->addTexture(irr::core::dimension2d<irr::s32>(4, 4), "SFX_attackMirage_flip.tga");

        player = velmora::testing::makeActor<RecordingActor>(bench, 20, WP_PLAYER, {0, 0, 0});
        player->m_FaceDir = vector3df(0, 1, 0);
        bench.level().m_pPlayer = player;
        bench.level().m_Camera.m_vDir = vector3df(1, 0, 0);
        hit = velmora::testing::makeActor<RecordingActor>(bench, 21, WP_MOB, {1, 2, 3});
        hit->m_BoxSize = vector3df(2, 4, 1);
    }
    ~HitWorld()
    {
        // The nodes belong to the scene; the pools only borrow them here.
        for (int i = 0; i < SFX_PARTICLE_COUNT; ++i)
            fx().getParticle(i)->node = nullptr;
        for (int i = 0; i < SFX_BILLBOARD_COUNT; ++i)
            fx().getBillboard(i)->node = nullptr;
    }

    SpecialFXManager& fx() { return bench.effects(); }
    int timer(int slot) { return fx().getParticle(slot)->timer; }
    int idleCrashSlots()
    {
        int n = 0;
        for (int i = PARTICLE_MONSTER_CRASH; i < PARTICLE_MONSTER_CRASH + 18; ++i)
            n += timer(i) == SFX_TIMER_IDLE;
        return n;
    }

    LevelContext bench;
    RecordingActor* player = nullptr;
    RecordingActor* hit = nullptr;
    irr::video::ITexture* mirage = nullptr;
    irr::video::ITexture* mirageFlip = nullptr;
};

// A stomp burst (kind 3) with the comic word above the hit point, pulled
// toward the camera; the same at x 10000 shows nothing; kind 6 has no word;
// kind 9 puts the burst at the hit point.
TEST(AttackEffects, StompBurstAndWord)
{
    {
        HitWorld w;
        w.hit->m_AttackSfxKind = 3;
        w.hit->CallAttackSFX(vector3df(10000, 0, 0));
        EXPECT_EQ(w.idleCrashSlots(), 18);
        EXPECT_EQ(w.fx().m_soundWordScale, -1.0f);

        w.hit->CallAttackSFX(vector3df(4, 5, 6));
        SFX_PARTICLE* crash = w.fx().getMonsterCrashSFX(false);
        EXPECT_EQ(crash->timer, SFX_TIMER_START);
        EXPECT_EQ(w.idleCrashSlots(), 17);
        expectVec(crash->node->getPosition(), 1, 2, 3.7f);
        EXPECT_EQ(w.fx().m_soundWordScale, 0.0f);
        // 5 units against the view direction (+x).
        expectVec(w.fx().getBillboard(BILLBOARD_SOUND_WORD)->node->getPosition(), -1, 5, 8);
    }

    HitWorld v;
    v.hit->m_AttackSfxKind = 6;
    v.hit->CallAttackSFX(vector3df(4, 5, 6));
    EXPECT_EQ(v.idleCrashSlots(), 17);
    EXPECT_EQ(v.fx().m_soundWordScale, -1.0f);
    v.hit->m_AttackSfxKind = 9;
    v.fx().getMonsterCrashSFX(false)->timer = SFX_TIMER_IDLE;
    v.hit->CallAttackSFX(vector3df(4, 5, 6));
    expectVec(v.fx().getMonsterCrashSFX(false)->node->getPosition(), 4, 5, 6.7f);
}

// Two fire-ball hits in one frame start the fire-ball effect and the next
// burst group once; the second finds it busy.
TEST(AttackEffects, FireBallOnce)
{
    HitWorld w;
    w.hit->m_AttackSfxKind = 4;
    w.hit->CallAttackSFX(w.hit->m_Pos);
    EXPECT_EQ(w.timer(PARTICLE_FIRE_BALL), SFX_TIMER_START);
    SFX_PARTICLE* group = w.fx().getMonsterCrashSFX(false);
    EXPECT_EQ(group, w.fx().getParticle(PARTICLE_MONSTER_CRASH + 6));
    EXPECT_EQ(group->timer, SFX_TIMER_START);
    expectVec(group->node->getPosition(), 0.5f, 2, 3.7f);
    // Behind the hit along the player's facing, half a unit toward the camera.
    expectVec(w.fx().getBillboard(BILLBOARD_FIRE_BALL_BOMB)->node->getPosition(), 0.5f, 1.2f, 3.7f);

    w.hit->CallAttackSFX(w.hit->m_Pos);
    EXPECT_EQ(w.fx().getMonsterCrashSFX(false), group);
    EXPECT_EQ(w.idleCrashSlots(), 17);
}

// A plain hit on an idle impact record asks for it and lays the streak
// along the player's facing mirrored in y; on a busy record nothing shows.
TEST(AttackEffects, ImpactAndStreak)
{
    {
        HitWorld w;
        w.hit->m_AttackSfxKind = 0;
        w.hit->CallAttackSFX(w.hit->m_Pos);
        EXPECT_EQ(w.fx().m_impactRequest, SFX_TIMER_START);
        EXPECT_EQ(w.fx().m_impactShortRequest, SFX_TIMER_IDLE);
        // Facing +y: (c, s) = (0, -1); q = (1, 2 - 2, 3.5), 0.3 toward the camera.
        for (int slot : {PARTICLE_ATTACK_MIRAGE, PARTICLE_ATTACK_CROSS})
        {
            irr::scene::IParticleSystemSceneNode* node = w.fx().getParticle(slot)->node;
            expectVec(node->getPosition(), 0.7f, 0, 3.5f);
            expectVec(node->getEmitter()->getDirection(), 0, 0.002f, 0.001f);
        }
        EXPECT_EQ(w.fx().getParticle(PARTICLE_ATTACK_MIRAGE)->node->getMaterial(0).getTexture(0), w.mirage);
    }
    {
        // The camera looking the other way, the player facing (0.6, 0.8):
        // the flipped picture.
        HitWorld v;
        v.bench.level().m_Camera.m_vDir = vector3df(-1, 0, 0);
        v.player->m_FaceDir = vector3df(0.6f, 0.8f, 0);
        v.hit->m_AttackSfxKind = 0;
        v.hit->CallAttackSFX(v.hit->m_Pos);
        irr::scene::IParticleSystemSceneNode* node = v.fx().getParticle(PARTICLE_ATTACK_CROSS)->node;
        // (c, s) = (0.6, -0.8): q = (1 + 0.6, 2 - 1.6, 3.5), 0.3 along +x.
        expectVec(node->getPosition(), 1.9f, 0.4f, 3.5f);
        expectVec(node->getEmitter()->getDirection(), 0.0012f, 0.0016f, 0.001f);
        EXPECT_EQ(v.fx().getParticle(PARTICLE_ATTACK_MIRAGE)->node->getMaterial(0).getTexture(0), v.mirageFlip);
    }
    {
        HitWorld busy;
        busy.fx().m_impactRequest = 4000;
        busy.hit->m_AttackSfxKind = 0;
        busy.hit->CallAttackSFX(busy.hit->m_Pos);
        EXPECT_EQ(busy.fx().m_impactRequest, 4000);
        expectVec(busy.fx().getParticle(PARTICLE_ATTACK_CROSS)->node->getPosition(), 0, 0, 0);
    }

    // A shot's arrow starts once and lays the streak too.
    HitWorld shot;
    shot.hit->m_AttackSfxKind = 5;
    shot.hit->CallAttackSFX(shot.hit->m_Pos);
    EXPECT_EQ(shot.timer(PARTICLE_ARROW), SFX_TIMER_START);
    expectVec(shot.fx().getParticle(PARTICLE_ATTACK_CROSS)->node->getPosition(), 0.7f, 0, 3.5f);
}

} // namespace
