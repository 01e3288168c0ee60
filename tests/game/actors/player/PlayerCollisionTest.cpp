// The player against the level and other actors: standing and sliding on
// slopes, landing, steps and walls, ledges, wall hangs and ceilings, nails,
// light, rolls and the deadly mesh (upright and with gravity reversed); one-way
// boxes, carriers, breakables, stuck answers and the candidate list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ActorFlags.h"
#include "ActorPhysics.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CollisionState.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::RecordingActor;
using velmora::testing::atLevel;
using velmora::testing::kitFiles;
using velmora::testing::makeActor;

namespace
{

//! A boss level: the player runs along +y at x 0.
const int k_bossLevel = 19;
//! Heights mirror about this plane when gravity is reversed.
const float k_mirrorZ = 2.0f;

//! The shape turned upside down about z = k_mirrorZ (faces still out).
formats::Shape upsideDown(formats::Shape s)
{
    for (size_t i = 2; i < s.xyz.size(); i += 3)
        s.xyz[i] = 2.0f * k_mirrorZ - s.xyz[i];
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3)
        std::swap(s.indices[t + 1], s.indices[t + 2]);
    return s;
}

struct Piece
{
    formats::ColKind kind;
    formats::Shape shape;
    bool ownMesh = false;
};

//! The level's files: the pieces (mirrored when reversed) and the
//! player's way points from (0, -20, 0) to (0, 80, 0). Pieces of a kind
//! make one mesh (walls of a kind's later meshes are let through), unless
//! a piece asks for a mesh of its own.
formats::LevelFiles contactFiles(const std::vector<Piece>& pieces, bool reversed)
{
    formats::LevelFiles files = kitFiles(k_bossLevel);
    std::vector<Piece> meshes;
    for (const Piece& p : pieces)
    {
        const formats::Shape s = reversed ? upsideDown(p.shape) : p.shape;
        auto same = std::find_if(meshes.begin(), meshes.end(), [&](const Piece& m) { return m.kind == p.kind; });
        if (same == meshes.end() || p.ownMesh)
            meshes.push_back({p.kind, s});
        else
            same->shape.add(s);
    }
    for (const Piece& m : meshes)
        files.level.collide(m.kind, m.shape);
    files.level.entry.waypoint(0, {0, -20, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    files.level.entry.waypoint(1, {0, 80, 0}).kindIs(WP_PLAYER);
    return files;
}

//! The player made by the factory from the level's way point and put into
//! play; then the tests place him, give him a motion and speeds and step.
struct ContactBench
{
    explicit ContactBench(const std::vector<Piece>& pieces, bool reversed = false)
        : reversed(reversed), bench(contactFiles(pieces, reversed), atLevel(k_bossLevel))
    {
        if (!bench.ok() || !bench.loadScene() || bench.loadResource() != 0)
            return;
        CGameResource& res = bench.resource();
        CDynamicObject* made = CDynamicObject::CreateObj(&res.m_pWaypoints[0], &res, &bench.scene(), {}, 0);
        if (!made || !bench.level().AddActor(made, WP_PLAYER))
            return;
        boy = dynamic_cast<CBoy*>(made);
        bench.level().m_pPlayer = boy;
        boy->ReInit();
        if (reversed)
            boy->SwitchGravity(true);
        boy->UpdateBBox();
        boy->m_FaceDir = vector3df(0, 1, 0);
        boy->m_GroundMaxSpeed = 5.9f;
        boy->m_AirMaxSpeed = 3.5f;
    }

    //! A height as the test gives it upright, mirrored when reversed.
    float z(float upright) const { return reversed ? 2.0f * k_mirrorZ - upright : upright; }
    //! A vertical speed along the player's up.
    float vz(float upright) const { return reversed ? -upright : upright; }
    float up() const { return reversed ? -boy->m_Speed.Z : boy->m_Speed.Z; }

    //! In motion m at (0, y, z(h)), the speeds given, nothing queued.
    void place(int m, float y, float h, float run = 0.0f, float vertical = 0.0f)
    {
        boy->SetMotion(m);
        boy->m_NextMotion = -1;
        boy->m_Pos = boy->m_LastPos = vector3df(0, y, z(h));
        for (vector3df& p : boy->m_PosHistory)
            p = boy->m_Pos;
        boy->m_ExtSpeed = vector3df(0, run, 0);
        boy->m_ExtAccel = boy->m_MoveAccel = vector3df(0, 0, 0);
        boy->m_Speed = vector3df(0, 0, vz(vertical));
        boy->m_GroundFlags = 0;
        boy->m_ColFlags = 0;
        // The last ground height: here.
        boy->m_SwimTopZ = boy->m_Pos.Z;
        boy->UpdateBBox();
    }

    //! One physics step of 0.03 s as a new frame (the per-frame message
    //! marks cleared); the running speed kept when asked.
    void step(bool keepRun = false)
    {
        const vector3df run = boy->m_ExtSpeed;
        boy->m_SentMsgs.clear();
        boy->m_Step = 0.03f;
        boy->UpdatePhysics();
        if (keepRun)
        {
            boy->m_ExtSpeed = run;
            boy->m_ExtAccel = vector3df(0, 0, 0);
        }
    }

    //! The messages waiting in the player's inbox.
    std::vector<MsgObject> inbox() const
    {
        std::vector<MsgObject> out;
        for (int i = boy->m_InboxRead; i != boy->m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
            out.push_back(boy->m_Inbox[i]);
        return out;
    }
    int count(int id) const
    {
        int n = 0;
        for (const MsgObject& m : inbox())
            n += m.m_MsgId == id;
        return n;
    }
    void clearInbox() { boy->m_InboxRead = boy->m_InboxWrite; }

    //! An active actor of kind with a box of size at pos (a box centred
    //! on pos).
    RecordingActor* actor(int kind, const vector3df& pos, const vector3df& size = vector3df(1, 1, 1))
    {
        RecordingActor* a = makeActor<RecordingActor>(bench.level(), bench.scene(), 84, kind, pos);
        if (a)
        {
            a->m_bActive = true;
            a->m_BoxSize = size;
            a->UpdateBBox();
        }
        return a;
    }

    bool reversed;
    LevelContext bench;
    CBoy* boy = nullptr;
};

//! Both gravities.
const bool k_gravities[] = {false, true};

TEST(PlayerCollision, StandingStillHoldsOnGentleGroundAndSlidesOnSteeperFaces)
{
    const struct
    {
        float degrees;
        bool slides;
    } cases[] = {{30, false}, {50, true}, {60, true}};
    for (bool reversed : k_gravities)
        for (const auto& c : cases)
        {
            const float run = 4.0f;
            ContactBench b({{formats::ColKind::Solid, formats::shape::slope(0, 0, c.degrees, run)}}, reversed);
            ASSERT_NE(b.boy, nullptr);
            const float y = 2.0f;
            const float ground = std::tan(c.degrees * irr::core::DEGTORAD) * y;
            b.place(MOTION_IDLE, y, ground + 0.3f);
            for (int i = 0; i < 12; ++i)
                b.step();
            const vector3df settled = b.boy->m_Pos;
            for (int i = 0; i < 10; ++i)
                b.step();
            const std::string what = std::to_string(c.degrees) + (reversed ? " reversed" : "");
            if (c.slides)
                EXPECT_LT(b.boy->m_Pos.Y, settled.Y - 0.01f) << what;
            else
            {
                EXPECT_FLOAT_EQ(b.boy->m_Pos.Y, settled.Y) << what;
                EXPECT_FLOAT_EQ(b.boy->m_Pos.Z, settled.Z) << what;
            }
        }
}

TEST(PlayerCollision, AFallLandsOnTheFloorWithTheLandingQueued)
{
    for (bool reversed : k_gravities)
    {
        ContactBench b({{formats::ColKind::Solid, formats::shape::floor(-20, 80, 0)}}, reversed);
        ASSERT_NE(b.boy, nullptr);
        b.place(MOTION_FALL, 5, 1.0f, 0, -5);
        for (int i = 0; i < 20 && b.boy->m_NextMotion != MOTION_LANDING; ++i)
            b.step();
        EXPECT_EQ(b.boy->m_NextMotion, MOTION_LANDING) << reversed;
        EXPECT_NEAR(b.boy->m_Pos.Z, b.z(0.0015f), 0.005f) << reversed;
        EXPECT_FLOAT_EQ(b.boy->m_Speed.Z, 0.0f) << reversed;
        EXPECT_EQ(b.boy->m_GroundFlags, COL_GROUND) << reversed;
    }
}

TEST(PlayerCollision, WalkingClimbsALowStepAndStopsAtAWall)
{
    // The step in the floor's mesh, and in a mesh of its own.
    for (bool reversed : k_gravities)
        for (bool ownMesh : {false, true})
        {
            ContactBench b({{formats::ColKind::Solid, formats::shape::floor(-20, 10, 0)},
                            {formats::ColKind::Solid, formats::shape::step(10, 0, 0.1f, 30), ownMesh}},
                           reversed);
            ASSERT_NE(b.boy, nullptr);
            b.place(MOTION_WALK, 8, 0.0015f, 3.0f);
            for (int i = 0; i < 40; ++i)
                b.step(true);
            EXPECT_GT(b.boy->m_Pos.Y, 10.5f) << reversed << ownMesh;
            EXPECT_NEAR(b.boy->m_Pos.Z, b.z(0.1015f), 0.01f) << reversed << ownMesh;
        }

    const struct
    {
        int motion;
        float speedAfter;
    } walls[] = {{MOTION_WALK, 3.03f * 0.9f}, {MOTION_SLOWDOWN, 0.0f}}; // 3 + 0.03 x 1 on the way
    for (bool reversed : k_gravities)
        for (const auto& c : walls)
        {
            ContactBench b({{formats::ColKind::Solid, formats::shape::floor(-20, 80, 0)},
                            {formats::ColKind::Solid, formats::shape::wall(10, 0, 4, formats::shape::Facing::MinusY)}},
                           reversed);
            ASSERT_NE(b.boy, nullptr);
            const float half = b.boy->m_BoxSize.Y / 2.0f;
            b.place(c.motion, 10.0f - half - 0.05f, 0.0015f, 3.0f);
            b.boy->m_ExtAccel = vector3df(0, 1, 0);
            b.step();
            EXPECT_NEAR(b.boy->m_ExtSpeed.Y, c.speedAfter, 1e-4f) << c.motion << " " << reversed;
            EXPECT_LT(b.boy->m_Pos.Y, 10.0f - half + 0.01f) << c.motion << " " << reversed;
            EXPECT_GT(b.boy->m_Pos.Y, 10.0f - half - 0.01f) << c.motion << " " << reversed;
            if (c.motion == MOTION_SLOWDOWN)
            {
                EXPECT_EQ(b.boy->m_ExtAccel, vector3df(0, 0, 0));
            }
        }
}

TEST(PlayerCollision, LedgesAreFoundWithinPointEightAndTheStepOverStaysWithinIt)
{
    const struct
    {
        float y;
        bool found;
        float distance;
        float placedAt;
    } cases[] = {
        {10.25f, true, 0.1f, 10.35f}, {10.15f, true, 0.2f, 10.35f}, {9.95f, true, 0.4f, 10.35f},
        {9.65f, true, 0.8f, 10.35f},  {9.40f, false, 0, 9.40f},
    };
    for (bool reversed : k_gravities)
    {
        ContactBench b({{formats::ColKind::Solid, formats::shape::ledge(-20, 10, 0, 1)}}, reversed);
        ASSERT_NE(b.boy, nullptr);
        const float half = b.boy->m_BoxSize.Y / 2.0f;
        for (const auto& c : cases)
        {
            // The ledge end is at y 10; the kit's player is not 0.6 wide.
            const float y = c.y + half - 0.3f;
            b.place(MOTION_IDLE, y, 0.0015f);
            const std::string what = std::to_string(c.y) + (reversed ? " reversed" : "");
            ASSERT_EQ(b.boy->TestOnEdge(b.boy->m_Pos), c.found) << what;
            if (!c.found)
                continue;
            EXPECT_FLOAT_EQ(b.boy->m_SavedVz, c.distance) << what;
            EXPECT_TRUE(_is_edge_forward) << what;
            vector3df p = b.boy->m_Pos;
            b.boy->SetPosOnEdge(p);
            EXPECT_NEAR(p.Y, c.placedAt + half - 0.3f, 1e-4f) << what;
            EXPECT_LE(p.Y - y, c.distance + 1e-4f) << what;
            EXPECT_FLOAT_EQ(p.Z, b.boy->m_Pos.Z) << what;
        }
    }
}

TEST(PlayerCollision, WallHangsAndCeilings)
{
    const struct
    {
        formats::ColKind kind;
        int subType;
        int motion;
        float vertical;
        int queued;
    } cases[] = {
        {formats::ColKind::Glue, CBoy::SUB_TYPE_NORMAL, MOTION_FALL, -1.0f, MOTION_NOMOVE_VER},
        {formats::ColKind::Solid, CBoy::SUB_TYPE_NORMAL, MOTION_FALL, -1.0f, -1},
        {formats::ColKind::Solid, CBoy::SUB_TYPE_COOKIE, MOTION_FALL, -2.0f, -1},
        {formats::ColKind::Solid, CBoy::SUB_TYPE_COOKIE, MOTION_FALL, -4.0f, MOTION_NOMOVE_VER_ALT},
        {formats::ColKind::Glue, CBoy::SUB_TYPE_COOKIE, MOTION_FALL_HIP, -4.0f, -1},
    };
    for (bool reversed : k_gravities)
        for (const auto& c : cases)
        {
            ContactBench b({{c.kind, formats::shape::wall(10, -5, 9, formats::shape::Facing::MinusY)}}, reversed);
            ASSERT_NE(b.boy, nullptr);
            const float half = b.boy->m_BoxSize.Y / 2.0f;
            b.place(c.motion, 10.0f - half - 0.05f, 2.0f, 3.0f, c.vertical);
            b.boy->m_SubType = c.subType;
            b.boy->m_PathGraph.m_PathCacheDir = vector3df(0, 1, 0);
            b.step();
            EXPECT_EQ(b.boy->m_NextMotion, c.queued) << c.subType << " " << c.vertical << " " << reversed;
            if (c.queued != -1)
            {
                EXPECT_FALSE(b.boy->m_bSavedForward) << "the wall faces back along the path";
            }
        }

    for (bool reversed : k_gravities)
    {
        ContactBench b({{formats::ColKind::Solid, formats::shape::ceiling(-20, 80, 3.5f)}}, reversed);
        ASSERT_NE(b.boy, nullptr);
        const float height = b.boy->m_BoxSize.Z;
        b.place(MOTION_JUMP, 5, 3.5f - height - 0.05f, 0, 5);
        b.step();
        EXPECT_EQ(b.boy->m_NextMotion, MOTION_FAST_FALL) << reversed;
        EXPECT_FLOAT_EQ(b.boy->m_Speed.Z, 0.0f) << reversed;
    }
}

TEST(PlayerCollision, NailsLightRollsAndTheDeadlyMesh)
{
    // Floor and wall of one kind: two hurting contacts, one message a frame.
    const struct
    {
        formats::ColKind kind;
        int strength;
    } hurts[] = {{formats::ColKind::Nail, 0}, {formats::ColKind::Light, MSG_EXTRA_STRONG}};
    for (bool reversed : k_gravities)
        for (const auto& c : hurts)
        {
            ContactBench b({{c.kind, formats::shape::floor(-20, 80, 0)},
                            {c.kind, formats::shape::wall(10, 0, 4, formats::shape::Facing::MinusY)}},
                           reversed);
            ASSERT_NE(b.boy, nullptr);
            const float half = b.boy->m_BoxSize.Y / 2.0f;
            b.place(MOTION_WALK, 10.0f - half - 0.05f, 0.0015f, 3.0f);
            b.clearInbox();
            b.step(true);
            EXPECT_EQ(b.count(MSG_HURT_PLAYER), 1) << reversed;
            for (const MsgObject& m : b.inbox())
                if (m.m_MsgId == MSG_HURT_PLAYER)
                {
                    EXPECT_EQ(m.m_Extra.m_Int, c.strength) << reversed;
                    EXPECT_EQ(m.m_ReceiverUid, b.boy->m_ActorUid);
                }
            b.step(true);
            EXPECT_EQ(b.count(MSG_HURT_PLAYER), 2) << "one more in the next frame " << reversed;
        }

    const struct
    {
        formats::ColKind kind;
        float sign;
    } rolls[] = {{formats::ColKind::LeftRoll, -1.0f}, {formats::ColKind::RightRoll, 1.0f}};
    for (bool reversed : k_gravities)
        for (const auto& c : rolls)
        {
            ContactBench b({{c.kind, formats::shape::floor(-20, 80, 0)}}, reversed);
            ASSERT_NE(b.boy, nullptr);
            b.place(MOTION_IDLE, 5, 0.0015f);
            b.clearInbox();
            b.step();
            ASSERT_EQ(b.count(MSG_PUSH_PLAYER), 1) << reversed;
            const MsgObject m = b.inbox().back();
            EXPECT_NEAR(m.m_Extra.m_Vec.Y, c.sign * 0.03f, 1e-6f) << reversed;
            EXPECT_FLOAT_EQ(m.m_Extra.m_Vec.X, 0.0f);
            EXPECT_FLOAT_EQ(m.m_Extra.m_Vec.Z, 0.0f);
        }

    for (bool reversed : k_gravities)
    {
        ContactBench b({{formats::ColKind::Dead, formats::shape::floor(-20, 80, 0)}}, reversed);
        ASSERT_NE(b.boy, nullptr);
        b.place(MOTION_FALL, 5, 0.5f, 0, -5);
        for (int i = 0; i < 10 && b.boy->m_Motion != MOTION_FAIL; ++i)
            b.step();
        EXPECT_EQ(b.boy->m_Motion, MOTION_FAIL) << reversed;
        EXPECT_STREQ(b.boy->GetCurAnimName(), "fall") << reversed;
        // In game over every hook answers 0 and leaves him.
        const vector3df at = b.boy->m_Pos;
        EXPECT_EQ(b.boy->OnCollisionLevel(COL_GROUND), 0);
        EXPECT_EQ(b.boy->OnCollisionDynamic(COL_ACTOR_BOX), 0);
        EXPECT_EQ(b.boy->OnInvalidPosition(INVALID_POS_FIRST), 0);
        EXPECT_EQ(b.boy->m_Pos, at);
        _is_gameover = false;
    }
}

} // namespace
