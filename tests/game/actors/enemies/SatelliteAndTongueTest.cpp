// The satellite (centre and body) and the tongue mob with its tongue, in
// the mobs' bench level with the kit's player: the orbit and its restart,
// the stunning hurt, the blocked tongue and the suffocation texture, the
// deaths, and the texture removed by every tongue mob that goes.

#include <cmath>

#include "CBoy.h"
#include "CDotLineSceneNode.h"
#include "CMainGame.h"
#include "CMobSatellite.h"
#include "CMobTongue.h"
#include "CSatellite.h"
#include "CTongue.h"
#include "CompanionWorld.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "ImageFiles.h"
#include "IVideoDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::ExpectAt;
using velmora::testing::floorOnly;
using velmora::testing::Has;
using velmora::testing::MobWorld;
namespace shape = formats::shape;
namespace wpk = formats::wp;

//! A small TGA of one colour (red and blue differ) into the folder.
bool WriteTexture(const std::string& folder, const std::string& name, uint32_t argb)
{
    const formats::Bytes bytes = formats::writeTga32(2, 2, std::vector<uint32_t>(4, argb));
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// ---- Satellite ---------------------------------------------------------------------------

//! A satellite centre at (0, 0, 4) facing +y (its link), with its body.
struct Satellite
{
    explicit Satellite(std::vector<int16_t> params = {0, 0, 0, 0})
        : w(Files(params), floorOnly(), 2, vector3df(20, -20, 0), {{BULLET_CANNON_BALL, 1}})
    {
        if (w.ready)
            std::tie(centre, body) = velmora::testing::makePair<CMobSatellite, CSatellite>(w, 0, WP_SATELLITE);
    }
    static formats::LevelFiles Files(const std::vector<int16_t>& params)
    {
        formats::LevelFiles files = velmora::testing::companionFiles(1);
        auto& e = files.level.entry;
        e.waypoint(0, {0, 0, 4}).kindIs(wpk::WP_MOB_SATELLITE).withParams(params).link(1);
        e.waypoint(1, {0, 5, 4}).kindIs(wpk::WP_PATH_POINT);
        return files;
    }
    MobWorld w;
    CMobSatellite* centre = nullptr;
    CSatellite* body = nullptr;
};

// All parameters 0: radius 3 and -1 rad/s, no tether, the centre hidden;
// the body starts at centre + 3 x facing and turns 1 rad in 1000 ms about
// the horizontal perpendicular of the facing; a restart puts it back.
TEST(Satellite, DefaultsOrbitAndRestart)
{
    Satellite k;
    ASSERT_NE(k.body, nullptr);
    EXPECT_EQ(k.body->m_ActorUid, k.centre->m_ActorUid + 1);
    EXPECT_FLOAT_EQ(k.centre->m_OrbitRadius, 3.0f);
    EXPECT_FLOAT_EQ(k.centre->m_CircleSpeed, -1.0f);
    ASSERT_NE(k.body->m_pDashLine, nullptr);
    const vector3df c(0, 0, 4);
    k.w.bench.frame(0);
    EXPECT_EQ(k.body->m_pDashLine, nullptr);
    EXPECT_FALSE(k.centre->m_pNode->isVisible());
    EXPECT_TRUE(k.body->m_pNode->isVisible());
    ExpectAt(k.body->m_Pos, c + vector3df(0, 3, 0));
    ExpectAt(k.body->m_CircleAxis, vector3df(1, 0, 0));
    k.w.bench.frames(10, 100);
    // Turned by 1 rad in the plane x = 0, the same sense as UpdateCirclePos
    // turns with a negative speed about +x: from +y toward +z.
    const vector3df d = k.body->m_Pos - c;
    EXPECT_NEAR(d.getLength(), 3.0f, 1e-4f);
    EXPECT_NEAR(d.X, 0.0f, 1e-5f);
    EXPECT_NEAR(std::acos(d.Y / 3.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(d.Z, 3.0f * std::sin(1.0f), 1e-4f);

    k.centre->ReInit();
    k.body->ReInit();
    k.w.bench.frame(0);
    ExpectAt(k.body->m_Pos, c + vector3df(0, 3, 0));
}

// A centre whose link lies straight above it gets no horizontal facing,
// so there is no orbit plane: the body stays where it was made, through
// restarts, and one line says so.
TEST(Satellite, ACentreFacingStraightUpLeavesItsBodyWhereItWasMade)
{
    formats::LevelFiles files = velmora::testing::companionFiles(1);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 4}).kindIs(wpk::WP_MOB_SATELLITE).withParams({0, 0, 0, 0}).link(1);
    e.waypoint(1, {0, 0, 9}).kindIs(wpk::WP_PATH_POINT);
    e.waypoint(2, {2, 3, 4}).kindIs(wpk::WP_SATELLITE);
    MobWorld w(files, floorOnly(), 2, vector3df(20, -20, 0), {{BULLET_CANNON_BALL, 1}});
    ASSERT_TRUE(w.ready);
    CMobSatellite* centre = w.make<CMobSatellite>(0);
    CSatellite* body = w.make<CSatellite>(2);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->m_ActorUid, centre->m_ActorUid + 1);
    ExpectAt(centre->m_FaceDir, vector3df(0, 0, 0));
    const vector3df made(2, 3, 4);
    testing::internal::CaptureStderr();
    w.bench.frame(0);
    w.bench.frames(10, 100);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Way point 0: satellite centre facing (0, 0, 0) has no orbit plane; its body stays\n");
    EXPECT_EQ(centre->m_State, 1);
    EXPECT_EQ(body->m_Pos, made);
    testing::internal::CaptureStderr();
    centre->ReInit();
    body->ReInit();
    w.bench.frames(5, 100);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(body->m_Pos, made);
}

// Radius, speed and the positive turn from the way point; drawn, the
// tether is shown without the depth test from the centre to the body.
TEST(Satellite, ParametersAndTheTether)
{
    Satellite k({1, 150, 50, 1});
    ASSERT_NE(k.body, nullptr);
    EXPECT_FLOAT_EQ(k.centre->m_OrbitRadius, 1.5f);
    EXPECT_FLOAT_EQ(k.centre->m_CircleSpeed, 0.5f);
    k.w.bench.frame(0);
    EXPECT_TRUE(k.centre->m_pNode->isVisible());
    CDotLineSceneNode* line = k.body->m_pDashLine;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_FALSE(line->getMaterial(0).ZBuffer);
    ExpectAt(k.body->m_Pos, vector3df(0, 1.5f, 4));
}

// Touching the body hurts the player from the middle of its box and stuns
// him (its type id is the stunning one); the centre ignores attacks.
TEST(Satellite, ItsHurtStunsThePlayer)
{
    Satellite k;
    ASSERT_NE(k.body, nullptr);
    k.w.level().m_nDiamonds = 5;
    // His forms loaded, as a level start does.
    k.w.boy->ReInit();
    k.w.boy->SetMotion(MOTION_IDLE);
    k.w.boy->m_HurtTime = 0;
    k.w.bench.frame(0);
    MobWorld::post(k.centre, MSG_ATTACKED, ATTACK_NORMAL);
    k.w.boy->m_Pos = k.w.boy->m_LastPos = k.body->m_Pos - vector3df(0, 0, 0.2f);
    k.w.boy->UpdateBBox();
    k.w.movePlayer = true;
    k.w.bench.frame(0);
    EXPECT_EQ(k.w.boy->m_SubType, CBoy::SUB_TYPE_STUN);
    EXPECT_EQ(k.w.boy->m_Motion, MOTION_HURT);
    EXPECT_EQ(k.centre->m_State, 1);
    EXPECT_EQ(k.centre->m_StoneUid, -1);
}

// ---- Tongue mob -----------------------------------------------------------------------

//! A tongue mob at the origin blowing for 1000 ms, its tongue, and the
//! suffocation texture in the folder (written before the mob fetches it).
struct Tongue
{
    Tongue() : w(Files(), floorOnly(), 2, vector3df(20, -20, 0), {{BULLET_CANNON_BALL, 1}})
    {
        if (!w.ready || !WriteTexture(w.bench.folder(), "NO_4.tga", 0xFF2040C0u) ||
            !WriteTexture(w.bench.folder(), "face.tga", 0xFFC08020u))
            return;
        std::tie(mob, tongue) = velmora::testing::makePair<CMobTongue, CTongue>(w, 0, WP_TONGUE);
        if (mob)
        {
            face = getGame()->m_pDriver->getTexture("face.tga");
            mob->SetMeshTexture(face);
        }
    }
    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = velmora::testing::companionFiles(1);
        auto& e = files.level.entry;
        e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_MOB_TONGUE).withParams({1000}).link(1);
        e.waypoint(1, {0, 5, 0}).kindIs(wpk::WP_PATH_POINT);
        return files;
    }
    irr::video::ITexture* shown() const { return mob->m_pMeshNode->getMaterial(0).TextureLayer[0].Texture; }
    //! Frames of 30 ms until the mob blows.
    void untilBlowing() { w.until([&] { return mob->m_State == 2; }, 200, 30); }

    MobWorld w;
    CMobTongue* mob = nullptr;
    CTongue* tongue = nullptr;
    irr::video::ITexture* face = nullptr;
};

// The cycle: 500 ms, "blow_out", blowing 1000 ms (the tongue solid),
// "rest"; the tongue always carries the mob's state.
TEST(TongueMob, BlowsOnItsCycleWithTheTongueFollowing)
{
    Tongue k;
    ASSERT_NE(k.tongue, nullptr);
    EXPECT_EQ(k.tongue->m_ActorUid, k.mob->m_ActorUid + 1);
    EXPECT_EQ(k.mob->m_BlowDuration, 1000);
    k.w.bench.frame(30);
    EXPECT_EQ(k.mob->m_State, 5);
    EXPECT_EQ(k.tongue->m_State, 5);
    EXPECT_FALSE(k.tongue->m_bActive);
    EXPECT_EQ(k.tongue->m_Kind, WP_PLATFORM);
    EXPECT_TRUE(k.tongue->m_bOneWay);
    k.w.bench.frames(17, 30);
    EXPECT_EQ(k.mob->m_State, 1);
    EXPECT_STREQ(k.tongue->GetCurAnimName(), "blow_out");
    k.untilBlowing();
    k.w.bench.frame(30);
    EXPECT_EQ(k.tongue->m_State, 2);
    EXPECT_TRUE(k.tongue->m_bActive);
    k.w.until([&] { return k.mob->m_State == 4; }, 200, 30);
    EXPECT_STREQ(k.mob->GetCurAnimName(), "rest");
    k.w.bench.frame(30);
    EXPECT_FALSE(k.tongue->m_bActive);
}

// Standing on the blowing tongue blocks the mob once: it suffocates with
// "NO_4.tga" on; later touches change nothing; after 3000 ms it rests with
// its own texture back. The player is carried by the tongue's move.
TEST(TongueMob, StandingOnTheTongueSuffocatesItOnce)
{
    Tongue k;
    ASSERT_NE(k.tongue, nullptr);
    ASSERT_NE(k.mob->m_pSuffocateTexture, nullptr);
    ASSERT_NE(k.face, nullptr);
    k.untilBlowing();
    k.w.toPlayer();
    MobWorld::post(k.tongue, MSG_TOUCH, CUBE_FACE_BOTTOM);
    k.w.bench.frame(30);
    EXPECT_TRUE(Has(k.w.toPlayer(false), MSG_CARRY));
    k.w.bench.frame(30);
    EXPECT_EQ(k.mob->m_State, 3);
    EXPECT_EQ(k.tongue->m_State, 3);
    EXPECT_STREQ(k.mob->GetCurAnimName(), "suffocate");
    EXPECT_EQ(k.shown(), k.mob->m_pSuffocateTexture);
    EXPECT_TRUE(k.tongue->m_bActive);
    const int32_t t = k.mob->m_TongueTime;
    for (int i = 0; i < 3; ++i)
    {
        MobWorld::post(k.tongue, MSG_TOUCH, CUBE_FACE_BOTTOM);
        k.w.bench.frame(30);
    }
    EXPECT_EQ(k.mob->m_TongueTime, t + 90);
    EXPECT_EQ(k.mob->m_pSavedTexture, k.face);
    const int frames = k.w.until([&] { return k.mob->m_State != 3; }, 200, 30);
    EXPECT_EQ(t + 90 + frames * 30, 3000 + 30);
    EXPECT_EQ(k.mob->m_State, 4);
    EXPECT_EQ(k.shown(), k.face);
}

// A stomp in the hip drop kills it without bouncing the player; an
// ordinary stomp bounces him. A fire ball kills it without a stone, an
// ordinary hit leaves one; the tongue goes with it.
TEST(TongueMob, StompsAndHits)
{
    struct Case
    {
        int msg;
        int value;
        bool hip;
        bool stomped;
        bool stone;
        const char* clip;
    };
    const Case cases[] = {{MSG_TOUCH, CUBE_FACE_BOTTOM, true, false, false, "dead"},
                          {MSG_TOUCH, CUBE_FACE_BOTTOM, false, true, false, "dead"},
                          {MSG_ATTACKED, ATTACK_FIRE_BALL, false, false, false, "roll"},
                          {MSG_ATTACKED, ATTACK_NORMAL, false, false, true, "roll"}};
    for (const Case& c : cases)
    {
        Tongue k;
        ASSERT_NE(k.tongue, nullptr);
        k.untilBlowing();
        k.w.boy->m_Motion = c.hip ? MOTION_FALL_HIP : MOTION_IDLE;
        k.w.toPlayer();
        MobWorld::post(k.mob, c.msg, c.value);
        k.w.bench.frame(30);
        EXPECT_EQ(k.mob->m_State, 6) << c.clip << c.hip;
        EXPECT_EQ(k.tongue->m_State, 6);
        EXPECT_STREQ(k.mob->GetCurAnimName(), c.clip);
        EXPECT_EQ(Has(k.w.toPlayer(), MSG_STOMPED), c.stomped) << c.hip;
        EXPECT_EQ(k.mob->m_StoneUid != -1, c.stone) << c.value;
        k.w.until([&] { return k.mob->m_State == ACTOR_STATE_HIDDEN; }, 50, 30);
        k.w.bench.frame(30);
        EXPECT_FALSE(k.tongue->m_pNode->isVisible());
        EXPECT_FALSE(k.mob->m_pNode->isVisible());
    }
}

// A restart in the middle of a suffocation shows the mob's own texture
// again when it starts.
TEST(TongueMob, ARestartWhileSuffocatingRestoresTheTexture)
{
    Tongue k;
    ASSERT_NE(k.tongue, nullptr);
    k.untilBlowing();
    MobWorld::post(k.mob, MSG_TONGUE_BLOCKED, 0, true);
    k.w.bench.frame(30);
    ASSERT_EQ(k.shown(), k.mob->m_pSuffocateTexture);
    k.mob->ReInit();
    k.tongue->ReInit();
    k.w.bench.frame(30);
    EXPECT_EQ(k.mob->m_State, 5);
    EXPECT_EQ(k.shown(), k.face);
}

} // namespace
