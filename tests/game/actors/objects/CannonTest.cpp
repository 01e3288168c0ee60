// The cannon: the static object's cannon made by the level, taking the
// player in (not in a saucer form, not after the game is over), the swing,
// the launch at the end of the "fire" clip, the muzzle flash on the system
// clock, the restart, and a whole shot through the level's frame.

#include "ActorFlags.h"
#include "CCannon.h"
#include "GamePad.h"
#include "HUD.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNode.h"
#include "InboxWaiting.h"
#include "ObjectLevel.h"
#include "ActorKit.h"
#include "SpecialFXManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::ObjectLevel;
using velmora::testing::objectFiles;
using velmora::testing::waiting;

const int k_level = 1;
const int k_staticWp = 2;

//! The kit's level with a static object (way point 2) at (0, 6, 0): the
//! level adds its cannon. The cannon's "fire" clip lasts fireMs.
formats::LevelFiles CannonFiles(int fireMs = 300)
{
    formats::LevelFiles files = objectFiles(k_level);
    formats::ModelSpec statue(velmora::testing::gameModelNames()(20));
    statue.boxLo = {-0.5f, -0.5f, 0.0f};
    statue.boxHi = {0.5f, 0.5f, 0.5f};
    files.models.push_back(statue);
    formats::ModelSpec cannon(velmora::testing::gameModelNames()(21));
    cannon.boxLo = {-0.5f, -0.5f, 0.0f};
    cannon.boxHi = {0.5f, 0.5f, 0.8f};
    cannon.children.push_back(formats::NodeSpec("Plane01"));
    cannon.clip("idle", 600);
    cannon.clip("fire", fireMs);
    files.models.push_back(cannon);
    files.level.waypoint(WP_STATIC_OBJECT, {0, 6, 0});
    return files;
}

//! The cannon of the static object (the next UID), updated alone by the
//! bench's frames; null when there is none.
CCannon* AloneCannon(ObjectLevel& run)
{
    const int uid = run.level().GetObjUidOnWaypiont(k_staticWp);
    CCannon* c = uid >= 0 ? run.level().FindObjAs<CCannon>(uid + 1) : nullptr;
    if (!c)
        return nullptr;
    // In the scene, so that its clips run.
    velmora::testing::showActor(run.bench.scene(), c);
    run.bench.onUpdate = [c](unsigned int dt) {
        c->m_Step = dt / 1000.0f;
        c->Update(static_cast<long>(dt));
    };
    return c;
}

bool PlaneShown(const CCannon* c)
{
    irr::scene::ISceneNode* plane = c->m_pNode->getSceneNodeFromName("Plane01");
    return plane && plane->isVisible();
}

void Fire(CCannon* c)
{
    MsgObject m = {};
    m.m_MsgId = MSG_CANNON_FIRE;
    c->ReciveMsg(&m);
}

// The level makes the static object and its cannon (the next UID, 0.6413 x
// 1.2 higher) without a "no class" line.
TEST(Cannon, TheStaticObjectBringsItsCannon)
{
    ::testing::internal::CaptureStderr();
    ObjectLevel run(CannonFiles(), k_level);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.ready());
    EXPECT_EQ(err.find("Way point"), std::string::npos) << err;
    const int uid = run.level().GetObjUidOnWaypiont(k_staticWp);
    CDynamicObject* statue = run.level().FindObj(uid);
    ASSERT_NE(statue, nullptr);
    CCannon* c = run.level().FindObjAs<CCannon>(uid + 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_TypeId, 21);
    EXPECT_EQ(c->m_Kind, WP_CANNON);
    EXPECT_EQ(c->m_ActiveRange, 3);
    EXPECT_NEAR(c->m_Pos.Z - statue->m_Pos.Z, 0.6413f * 1.2f, 1e-5f);
}

// A player in either saucer form or after the game is over is not taken;
// one in his normal form within 1.44 is: MSG_ENTER_CANNON, the HUD's cannon
// state, "Plane01" shown, the barrel starting to rise.
TEST(Cannon, TakesThePlayerInUnlessASaucerOrGameOver)
{
    ObjectLevel run(CannonFiles(), k_level);
    ASSERT_TRUE(run.ready());
    CCannon* c = AloneCannon(run);
    ASSERT_NE(c, nullptr);
    run.bench.frame(30);
    ASSERT_EQ(c->m_State, CCannon::CANNON_READY);
    EXPECT_FALSE(c->m_bActive);
    EXPECT_FALSE(PlaneShown(c));
    EXPECT_EQ(std::string(c->GetCurAnimName()), "idle");

    CBoy* boy = run.boy;
    boy->m_Pos = c->m_Pos + vector3df(0, 1.4f, 0);
    for (int sub : {CBoy::SUB_TYPE_UFO, CBoy::SUB_TYPE_UFO_ALT})
    {
        boy->m_SubType = sub;
        run.bench.frame(30);
        EXPECT_EQ(c->m_State, CCannon::CANNON_READY) << sub;
    }
    boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    _is_gameover = true;
    run.bench.frame(30);
    _is_gameover = false;
    EXPECT_EQ(c->m_State, CCannon::CANNON_READY);
    boy->m_Pos = c->m_Pos + vector3df(0, 1.45f, 0);
    run.bench.frame(30);
    EXPECT_EQ(c->m_State, CCannon::CANNON_READY) << "1.45 is beyond 1.44";
    EXPECT_EQ(waiting(boy, MSG_ENTER_CANNON), 0);

    boy->m_Pos = c->m_Pos + vector3df(0, 1.4f, 0);
    run.bench.frame(30);
    EXPECT_EQ(c->m_State, CCannon::CANNON_LOADED);
    EXPECT_EQ(c->m_SwingDir, -1);
    EXPECT_EQ(waiting(boy, MSG_ENTER_CANNON), 1);
    EXPECT_EQ(run.bench.hud().m_state, HUD_STATE_CANNON);
    EXPECT_TRUE(PlaneShown(c));
}

// From 15 degrees at 0.448799 rad/s in 100 ms frames the barrel reaches
// exactly 60 degrees in the 18th frame and turns down; at 15 degrees it
// rises again. The root node turns with it.
TEST(Cannon, SwingsBetween15And60DegreesReversingAtTheEnds)
{
    ObjectLevel run(CannonFiles(), k_level);
    ASSERT_TRUE(run.ready());
    CCannon* c = AloneCannon(run);
    ASSERT_NE(c, nullptr);
    run.bench.frame(30);
    run.boy->m_Pos = c->m_Pos;
    run.bench.frame(30);
    ASSERT_EQ(c->m_State, CCannon::CANNON_LOADED);
    ASSERT_EQ(c->m_CannonAngle, CCannon::k_minAngle);
    int frames = 0;
    while (c->m_CannonAngle != CCannon::k_maxAngle && frames < 40)
        run.bench.frame(100), ++frames;
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(c->m_SwingDir, 1);
    run.bench.frame(100);
    EXPECT_FLOAT_EQ(c->m_CannonAngle, CCannon::k_maxAngle - 0.0448799f);
    frames = 0;
    while (c->m_CannonAngle != CCannon::k_minAngle && frames < 40)
        run.bench.frame(100), ++frames;
    EXPECT_EQ(frames, 17);
    EXPECT_EQ(c->m_SwingDir, -1);

    // Facing +y (yaw 0): turned a half turn about z, then tipped by the angle.
    const irr::core::quaternion expected =
        irr::core::quaternion(0.0f, 0.0f, irr::core::PI) * irr::core::quaternion(CCannon::k_minAngle, 0.0f, 0.0f);
    const irr::core::quaternion r = c->m_pNode->getRotation();
    EXPECT_NEAR(r.X, expected.X, 1e-6f);
    EXPECT_NEAR(r.Y, expected.Y, 1e-6f);
    EXPECT_NEAR(r.Z, expected.Z, 1e-6f);
    EXPECT_NEAR(r.W, expected.W, 1e-6f);
    EXPECT_NE(r.X, 0.0f);
}

// The shot: the fire order stops the swing and hides "Plane01"; the player
// is launched when the 1000 ms "fire" clip ends, with the angle the barrel
// had at the order. The muzzle flash comes past 650 ms of the system clock
// (when the short impact flash is idle), at the barrel's mouth. After a
// restart the cannon is ready again, and its next shot flashes at once.
TEST(Cannon, LaunchesAtTheClipEndWithTheAngleOfThePressAndIsReadyAfterARestart)
{
    ObjectLevel run(CannonFiles(1000), k_level);
    ASSERT_TRUE(run.ready());
    CCannon* c = AloneCannon(run);
    ASSERT_NE(c, nullptr);
    SpecialFXManager& fx = run.bench.effects();
    fx.Create();
    CBoy* boy = run.boy;
    run.bench.frame(30);
    boy->m_Pos = c->m_Pos;
    run.bench.frames(6, 100);
    ASSERT_EQ(c->m_State, CCannon::CANNON_LOADED);
    Fire(c);
    run.bench.frame(100);
    ASSERT_EQ(c->m_State, CCannon::CANNON_FIRING);
    const float angle = c->m_CannonAngle;
    EXPECT_GT(angle, CCannon::k_minAngle);
    EXPECT_FALSE(PlaneShown(c));
    EXPECT_EQ(std::string(c->GetCurAnimName()), "fire");
    const int64_t started = c->m_FireStartTime;
    EXPECT_EQ(started, -1) << "stamped at the first update in state 3";

    fx.m_impactShortRequest = SFX_TIMER_IDLE;
    int frames = 0;
    while (c->m_State == CCannon::CANNON_FIRING && frames < 40)
    {
        run.bench.frame(100), ++frames;
        const int64_t since = static_cast<int64_t>(run.bench.now()) - c->m_FireStartTime;
        if (c->m_State == CCannon::CANNON_FIRING)
        {
            EXPECT_EQ(fx.m_impactShortRequest, since > 650 ? SFX_TIMER_START : SFX_TIMER_IDLE) << since;
        }
    }
    EXPECT_EQ(c->m_State, CCannon::CANNON_SPENT);
    EXPECT_EQ(frames, 11) << "the clip ends in the scene's animation after the 10th frame";
    EXPECT_EQ(c->m_CannonAngle, angle);
    const MsgObject* shot = velmora::testing::firstWaiting(boy, MSG_CANNON_FIRE);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->m_Extra.m_Vec.X, angle);
    // The mouth: 1.5 along the barrel's level direction (+y here), sin a up.
    SFX_PARTICLE* cross = fx.getParticle(PARTICLE_ATTACK_CROSS);
    ASSERT_TRUE(cross && cross->node);
    const vector3df mouth = c->m_Pos + vector3df(0, 1.5f * std::cos(angle), std::sin(angle));
    EXPECT_NEAR(cross->node->getPosition().Y, mouth.Y, 1e-5f);
    EXPECT_NEAR(cross->node->getPosition().Z, mouth.Z, 1e-5f);
    EXPECT_NEAR(cross->node->getEmitter()->getDirection().Z, 0.004f * std::sin(angle), 1e-7f);

    // Spent: nothing more; after a restart ready again.
    const int64_t stamp = c->m_FireStartTime;
    boy->m_InboxRead = boy->m_InboxWrite = 0;
    run.bench.frames(5, 100);
    EXPECT_EQ(c->m_State, CCannon::CANNON_SPENT);
    c->ReInit();
    run.bench.frame(100);
    EXPECT_EQ(c->m_State, CCannon::CANNON_READY);
    EXPECT_EQ(c->m_CannonAngle, CCannon::k_minAngle);
    run.bench.frame(100);
    EXPECT_EQ(c->m_State, CCannon::CANNON_LOADED);
    EXPECT_EQ(waiting(boy, MSG_ENTER_CANNON), 1);
    Fire(c);
    run.bench.frame(100);
    fx.m_impactShortRequest = SFX_TIMER_IDLE;
    run.bench.frame(100);
    EXPECT_EQ(c->m_FireStartTime, stamp) << "never cleared";
    EXPECT_EQ(fx.m_impactShortRequest, SFX_TIMER_START) << "the flash of the second shot comes at once";
}

// A whole shot through the level's frame at 30 ms: the kit's player walks
// into the cannon, the pad presses attack, and he leaves along the barrel:
// 10 x (cos R along his facing + sin R up), R the angle at the press.
TEST(Cannon, EndToEndThePlayerWalksInPressesAttackAndFliesOut)
{
    ObjectLevel run(CannonFiles(), k_level);
    ASSERT_TRUE(run.ready());
    const int uid = run.level().GetObjUidOnWaypiont(k_staticWp);
    CCannon* c = run.level().FindObjAs<CCannon>(uid + 1);
    ASSERT_NE(c, nullptr);
    CBoy* boy = run.boy;

    int firingAt = -1;
    float angleAtPress = 0.0f;
    vector3df launched;
    vector3df facing;
    run.bench.onUpdate = [&](unsigned int dt) {
        run.level().Update(static_cast<long>(dt));
        if (firingAt < 0 && c->m_State == CCannon::CANNON_FIRING)
            firingAt = run.bench.frameIndex(), angleAtPress = c->m_CannonAngle;
        if (launched.getLengthSQ() == 0.0f && c->m_State == CCannon::CANNON_SPENT)
            launched = boy->m_ExtSpeed, facing = boy->m_FaceDir;
    };
    run.bench.pads.hold(0, 300, GAMEPAD_KEY_WALK_RIGHT);
    int frames = 0;
    while (c->m_State != CCannon::CANNON_LOADED && frames < 300)
        run.bench.frame(30), ++frames;
    ASSERT_EQ(c->m_State, CCannon::CANNON_LOADED);
    EXPECT_EQ(boy->m_Motion, MOTION_FLY_OUT);
    run.bench.pads.clear();
    run.bench.frames(10, 30);
    const int press = run.bench.frameIndex();
    run.bench.pads.hold(press, press, GAMEPAD_KEY_ATTACK);
    frames = 0;
    while (launched.getLengthSQ() == 0.0f && frames < 100)
        run.bench.frame(30), ++frames;
    ASSERT_GE(firingAt, press);
    ASSERT_GT(launched.getLengthSQ(), 0.0f);
    const vector3df expected = (facing * std::cos(angleAtPress) + vector3df(0, 0, std::sin(angleAtPress))) * 10.0f;
    EXPECT_NEAR(launched.X, expected.X, 1e-4f);
    EXPECT_NEAR(launched.Y, expected.Y, 1e-4f);
    EXPECT_NEAR(launched.Z, expected.Z, 1e-4f);
    EXPECT_GT(angleAtPress, CCannon::k_minAngle);
}

} // namespace
