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
    // The coordinates are packed x, y, z, so starting at 2 and stepping by 3 touches the heights
    // alone. Each becomes 4 - z: a floor at 0 turns into a surface at 4, and a ceiling at 3.5 into
    // one at 0.5.
    for (size_t i = 2; i < s.xyz.size(); i += 3)
        s.xyz[i] = 2.0f * k_mirrorZ - s.xyz[i];
    // Mirroring a single axis reverses the winding of each triangle, which would turn its face
    // inwards. Swapping the last two indices restores it: (a, b, c) becomes (a, c, b).
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3)
        std::swap(s.indices[t + 1], s.indices[t + 2]);
    return s;
}

// One collision shape together with the surface kind it is registered under. contactFiles uses the
// same type for the pieces a test asks for and for the meshes it gathers them into.
struct Piece
{
    formats::ColKind kind;
    formats::Shape shape;
    // Left false, the piece is merged into the first mesh of its kind. It makes no difference for
    // the first piece of a kind, which starts a mesh either way.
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
        // Mirroring happens before merging, so a gathered mesh holds shapes of one orientation and
        // the tests can give upright heights for both gravities.
        const formats::Shape s = reversed ? upsideDown(p.shape) : p.shape;
        // The search returns the first mesh of the kind. With pieces A, B (ownMesh) and C of one
        // kind, C therefore joins A's mesh and not B's.
        auto same = std::find_if(meshes.begin(), meshes.end(), [&](const Piece& m) { return m.kind == p.kind; });
        if (same == meshes.end() || p.ownMesh)
            meshes.push_back({p.kind, s});
        else
            same->shape.add(s);
    }
    for (const Piece& m : meshes)
        files.level.collide(m.kind, m.shape);
    // The two linked way points give the player a path that runs straight along +y. The tests rely
    // on this: runs are given and checked along y, and sideways speed is expected to vanish.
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
        // A set-up step that fails returns early and leaves boy null. That is why the tests assert
        // on boy straight after building the bench, before they call place or step, which use it
        // unchecked.
        if (!bench.ok() || !bench.loadScene() || bench.loadResource() != 0)
            return;
        CGameResource& res = bench.resource();
        CDynamicObject* made = CDynamicObject::CreateObj(&res.m_pWaypoints[0], &res, &bench.scene(), {}, 0);
        if (!made || !bench.level().AddActor(made, WP_PLAYER))
            return;
        boy = dynamic_cast<CBoy*>(made);
        bench.level().m_pPlayer = boy;
        boy->ReInit();
        // Reversal needs both halves: the geometry was mirrored in contactFiles, and here the
        // player himself is switched. With only one of them done he would fall away from the
        // surfaces under test.
        if (reversed)
            boy->SwitchGravity(true);
        boy->UpdateBBox();
        boy->m_FaceDir = vector3df(0, 1, 0);
        // These two limits are what the speed tests expect as results: a run of 8 on the ground
        // comes out as 5.9, and one of 6 in the air as 3.5.
        boy->m_GroundMaxSpeed = 5.9f;
        boy->m_AirMaxSpeed = 3.5f;
    }

    //! A height as the test gives it upright, mirrored when reversed (and
    //! back).
    float z(float upright) const { return reversed ? 2.0f * k_mirrorZ - upright : upright; }
    //! A vertical speed along the player's up.
    float vz(float upright) const { return reversed ? -upright : upright; }
    // The counterpart of vz for reading back: with gravity reversed, a world speed of +7.2 along z
    // reads as -7.2, so one expected number serves both gravities.
    float up() const { return reversed ? -boy->m_Speed.Z : boy->m_Speed.Z; }

    //! In motion m at (0, y, z(h)), the speeds given, nothing queued.
    void place(int m, float y, float h, float run = 0.0f, float vertical = 0.0f)
    {
        // The motion is set first and the queue, speeds, accelerations and flags afterwards, so
        // whatever the change of motion leaves in them is overwritten. Tests that need another
        // form, carrier or ground flags must set them after place for the same reason, or know
        // that place leaves them alone.
        boy->SetMotion(m);
        boy->m_NextMotion = -1;
        // Position, last position and the whole history are made equal. He then has no
        // displacement of his own, and no position from an earlier case remains that he could be
        // moved back to.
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
        // The run is remembered before the physics and put back afterwards with the acceleration
        // cleared, which undoes the braking and any loss at a wall. Without keepRun a walking
        // player slows down from step to step.
        const vector3df run = boy->m_ExtSpeed;
        boy->m_SentMsgs.clear();
        // The step length has to be written each time, because PreUpdateSpeed may shorten it: at
        // the top of a jump it can leave 0.01 in place of 0.03.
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
        // Reads the ring buffer without consuming it: from the read index up to, but not
        // including, the write index, wrapping at ACTOR_INBOX_SIZE. Equal indices mean an empty
        // inbox. Since nothing is removed, counts add up over steps until clearInbox is called.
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
    // Moving the read index up to the write index discards what waits without handling it.
    void clearInbox() { boy->m_InboxRead = boy->m_InboxWrite; }

    //! An active actor of kind (the kit's model: its box rises from its
    //! position) at pos.
    RecordingActor* actor(int kind, const vector3df& pos)
    {
        RecordingActor* a = makeActor<RecordingActor>(bench.level(), bench.scene(), 84, kind, pos);
        if (a)
        {
            // The actor has to be active to serve as a carrier, since PreUpdateSpeed lets go of an
            // inactive one. The box is refreshed after the change so that it matches the position.
            a->m_bActive = true;
            a->UpdateBBox();
        }
        return a;
    }

    //! An actor whose box, upright, has its bottom at height bottom (the
    //! box mirrored when reversed); its top, upright, goes to top.
    RecordingActor* block(int kind, float y, float bottom, float& top)
    {
        // The actor is first made at height 0 because its box height comes from the model and is
        // known only once it exists. The real height is set below.
        RecordingActor* a = actor(kind, vector3df(0, y, 0));
        if (!a)
            return nullptr;
        // The box rises from the actor's position, so upright the position is the bottom.
        // Reversed, the mirrored top becomes the lower side: for bottom 2.5 and size s the
        // position is 1.5 - s, and the box then ends at 1.5, the mirror of 2.5.
        const float size = a->m_BoxSize.Z;
        top = bottom + size;
        a->m_Pos.Z = reversed ? 2.0f * k_mirrorZ - top : bottom;
        // The last position follows as well. A difference between the two counts as the actor's
        // displacement and would be handed to a player it carries.
        a->m_LastPos = a->m_Pos;
        a->UpdateBBox();
        return a;
    }

    bool reversed;
    LevelContext bench;
    CBoy* boy = nullptr;
};

//! Both gravities.
const bool k_gravities[] = {false, true};

// With no run given, any movement along y comes from the slope alone. He is dropped from 0.3 above
// the face, gets twelve steps to settle, and his place is compared with the one ten steps later: a
// slide must take him at least 0.01 downhill, while a hold must leave him exactly where he was.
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
            // The height of the face under him: at y 2 a slope of 30 degrees is about 1.155 high,
            // one of 60 degrees about 3.464.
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

// He starts 1 above the floor at a speed of 5, so the floor is met within the first few steps and
// twenty are only an upper bound. The loop ends on the queued motion, before a further step could
// act on it.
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
        // He comes to rest slightly above the surface, by about 0.0015. This is why other tests
        // place a standing player at that height and not at 0.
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
            // The step begins at y 10, where the floor ends, and is 0.1 high. With ownMesh false
            // both shapes share a mesh; with true the edge lies between two meshes.
            ContactBench b({{formats::ColKind::Solid, formats::shape::floor(-20, 10, 0)},
                            {formats::ColKind::Solid, formats::shape::step(10, 0, 0.1f, 30), ownMesh}},
                           reversed);
            ASSERT_NE(b.boy, nullptr);
            // At a kept speed of 3 a step covers 0.09, so forty steps lead from y 8 to about 11.6.
            // A player held up by the edge would stay near 10 and miss the 10.5 asked for below.
            b.place(MOTION_WALK, 8, 0.0015f, 3.0f);
            for (int i = 0; i < 40; ++i)
                b.step(true);
            EXPECT_GT(b.boy->m_Pos.Y, 10.5f) << reversed << ownMesh;
            EXPECT_NEAR(b.boy->m_Pos.Z, b.z(0.1015f), 0.01f) << reversed << ownMesh;
        }

    // A walk keeps nine tenths of its speed against a wall: 3 grows to 3.03 by the acceleration
    // and ends as 2.727. When slowing down, speed and acceleration are both cleared.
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
            // His front is 0.05 from the wall and a step at this speed covers about 0.09, so the
            // contact falls into the single step that is taken.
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

// The ledge ends at y 10. The distances expected are 0.1, 0.2, 0.4 and 0.8, the first of them that
// carries his trailing side past the end. From 9.65 that side is at 9.35: 0.4 brings it to 9.75,
// still short, and 0.8 to 10.15. From 9.40 even 0.8 reaches only 9.9, so no ledge is found.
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
        // The table is written for a half width of 0.3. Adding half - 0.3 to a position keeps his
        // trailing side where the table means it to be, whatever the model's real width.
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
            // TestOnEdge reports more than its answer: the distance is left in m_SavedVz and the
            // direction in _is_edge_forward. Both are read before another call can replace them.
            EXPECT_FLOAT_EQ(b.boy->m_SavedVz, c.distance) << what;
            EXPECT_TRUE(_is_edge_forward) << what;
            vector3df p = b.boy->m_Pos;
            // The position passed in is changed in place, while the player himself stays put. The
            // new spot has his trailing side 0.05 beyond the end, 10.05 for a half width of 0.3,
            // and is never farther away than the distance just found.
            b.boy->SetPosOnEdge(p);
            EXPECT_NEAR(p.Y, c.placedAt + half - 0.3f, 1e-4f) << what;
            EXPECT_LE(p.Y - y, c.distance + 1e-4f) << what;
            EXPECT_FLOAT_EQ(p.Z, b.boy->m_Pos.Z) << what;
        }
    }
}

// Whether he clings depends on surface, form, motion and falling speed together. The normal form
// holds on to glue but not to a solid wall; the cookie form holds on to a solid wall when falling
// at 4 but not at 2; a hip drop passes even glue. A queued motion of -1 means that nothing was
// queued.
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
            // The form is set after place so that the motion is entered in the normal form. The
            // path direction is given by hand because m_bSavedForward is judged against it: the
            // wall's normal points to -y, against the +y path, so the flag must be false.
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
        // His head starts 0.05 below the ceiling. In one step he would rise (5 - 0.684) x 0.03,
        // about 0.13, so the ceiling is met within it.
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
            // Standing on the floor with the wall 0.05 ahead, he touches both surfaces in the same
            // step. The inbox is emptied afterwards so that only messages from the physics are
            // counted.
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
            // The inbox was not emptied between the steps, so 2 means one old message and one new.
            // The second can be sent because step clears the record of messages already sent in
            // the frame.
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
            // The push lies along y, 0.03 for a step of 0.03 s, towards -y on the left roll and +y
            // on the right one. Reversing gravity does not change its direction.
            EXPECT_NEAR(m.m_Extra.m_Vec.Y, c.sign * 0.03f, 1e-6f) << reversed;
            EXPECT_FLOAT_EQ(m.m_Extra.m_Vec.X, 0.0f);
            EXPECT_FLOAT_EQ(m.m_Extra.m_Vec.Z, 0.0f);
        }

    for (bool reversed : k_gravities)
    {
        ContactBench b({{formats::ColKind::Dead, formats::shape::floor(-20, 80, 0)}}, reversed);
        ASSERT_NE(b.boy, nullptr);
        b.place(MOTION_FALL, 5, 0.5f, 0, -5);
        // The loop looks at the current motion and not at the queued one: the deadly surface ends
        // the game during the step itself, unlike a landing, which waits in m_NextMotion.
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
        // The flag is global and outlives the bench. Left set, it would make the collision hooks
        // answer 0 for the players of the tests that follow.
        _is_gameover = false;
    }
}

// ---- Other actors ----------------------------------------------------------------

//! Whether the actor is still among the player's candidates.
bool listed(const CBoy* boy, const CDynamicObject* a)
{
    // A dropped actor's entry is set to null and the count stays as it was, so the scan has to run
    // over the full count and must not stop at a gap.
    for (int i = 0; i < boy->m_CandidateCount; ++i)
        if (boy->m_Candidates[i] == a)
            return true;
    return false;
}

//! The messages the actor handled once its inbox is drained.
std::vector<MsgObject> drained(RecordingActor* a)
{
    // What was handled earlier is forgotten first, so the result holds only the messages that were
    // still waiting. A second call straight after the first therefore returns nothing.
    a->received.clear();
    a->ProcessMessage();
    return a->received;
}

TEST(PlayerActors, AOneWayBoxIsPassedFromBelowAndStoodOnFromAbove)
{
    for (bool reversed : k_gravities)
    {
        ContactBench b({}, reversed);
        ASSERT_NE(b.boy, nullptr);
        const float bottom = 2.5f;
        float top = 0.0f;
        RecordingActor* box = b.block(WP_PLATFORM, 5, bottom, top);
        ASSERT_NE(box, nullptr);
        box->m_bOneWay = true;
        const float height = b.boy->m_BoxSize.Z;

        // His head is 0.05 below the box and the step lifts him by about 0.13, so he ends up
        // inside it. A box that is not one-way would have stopped him there.
        b.place(MOTION_JUMP, 5, bottom - height - 0.05f, 0, 5);
        b.step();
        EXPECT_GT(b.up(), 0.0f) << reversed;
        // Both sides are compared along his own up: reversed, the world heights are negated, so
        // the same rise of (5 - 0.684) x 0.03 is added in either gravity. The 0.684 is what
        // gravity takes from his speed in one step.
        EXPECT_NEAR(b.reversed ? -b.boy->m_Pos.Z : b.boy->m_Pos.Z,
                    (b.reversed ? -1.0f : 1.0f) * b.z(bottom - height - 0.05f) + (5.0f - 0.684f) * 0.03f, 1e-3f)
            << "he rose into the box " << reversed;
        EXPECT_FALSE(b.boy->m_GroundFlags & PLAYER_ON_ACTOR_BOX) << reversed;
        EXPECT_TRUE(drained(box).empty()) << reversed;

        b.place(MOTION_FALL, 5, top + 0.05f, 0, -3);
        b.step();
        EXPECT_EQ(b.boy->m_NextMotion, MOTION_LANDING) << reversed;
        EXPECT_TRUE(b.boy->m_GroundFlags & PLAYER_ON_ACTOR_BOX) << reversed;
        EXPECT_FLOAT_EQ(b.boy->m_Speed.Z, 0.0f) << reversed;
        EXPECT_NEAR(b.boy->m_Pos.Z, b.z(top), 0.005f) << reversed;
        const std::vector<MsgObject> got = drained(box);
        ASSERT_EQ(got.size(), 1u) << reversed;
        EXPECT_EQ(got[0].m_MsgId, MSG_TOUCH);
        EXPECT_EQ(got[0].m_Extra.m_Int, CUBE_FACE_BOTTOM) << "the player's bottom, whatever his gravity";
    }
}

// Contacts handed to the hook as the physics step hands them: a one-way box
// met on any face but the player's bottom, or from too far below its top,
// is dropped for the frame and lets him go on.
TEST(PlayerActors, AOneWayBoxMetFromBelowOrTheSideIsDropped)
{
    for (bool reversed : k_gravities)
    {
        ContactBench b({}, reversed);
        ASSERT_NE(b.boy, nullptr);
        float top = 0.0f;
        RecordingActor* box = b.block(WP_PLATFORM, 5, 2.5f, top);
        ASSERT_NE(box, nullptr);
        box->m_bOneWay = true;
        const float height = b.boy->m_BoxSize.Z;
        const float half = b.boy->m_BoxSize.Y / 2.0f;
        const struct
        {
            const char* what;
            float y, h;
            bool dropped;
        } cases[] = {
            {"from below", 5, 2.5f - height, true},
            {"from the side", 5 - 0.4f - half, 2.7f, true},
            {"on its top", 5, top, false},
        };
        for (const auto& c : cases)
        {
            b.place(MOTION_FALL, c.y, c.h, 0, -1);
            b.boy->m_Candidates[0] = box;
            b.boy->m_CandidateCount = 1;
            // The box is his carrier in all three cases, so the test can tell a contact that makes
            // him let go of it from one that keeps it. m_bOnCarrier starts false so that a kept
            // contact has to raise it.
            b.boy->m_pCarrier = box;
            b.boy->m_TargetPos = b.boy->m_Pos;
            _out_new_pos = b.boy->m_Pos;
            _out_touched = box;
            // The same normal is given each time. What tells the cases apart is therefore where he
            // stands relative to the box, not the direction reported for the contact.
            _out_normal = vector3df(0, 0, 1);
            b.boy->m_bOnCarrier = false;
            EXPECT_EQ(b.boy->OnCollisionDynamic(COL_ACTOR_BOX), 1);
            const std::string what = std::string(c.what) + (reversed ? " reversed" : "");
            // Standing on his carrier, the contact is taken back (the step
            // goes on without it), so the box leaves the list either way.
            EXPECT_FALSE(listed(b.boy, box)) << what;
            EXPECT_EQ(b.boy->m_pCarrier == nullptr, c.dropped) << what;
            EXPECT_EQ(b.boy->m_bOnCarrier, !c.dropped) << what;
            EXPECT_EQ((b.boy->m_GroundFlags & PLAYER_ON_ACTOR_BOX) == 0, c.dropped) << what;
        }
    }
}

TEST(PlayerActors, APlatformCarrierAddsItsDisplacementAndPullsHimToItsTop)
{
    for (bool reversed : k_gravities)
    {
        ContactBench b({}, reversed);
        ASSERT_NE(b.boy, nullptr);
        float top = 0.0f;
        RecordingActor* platform = b.block(WP_PLATFORM, 5, 2.0f, top);
        ASSERT_NE(platform, nullptr);
        // The platform is made to look as if it had moved 0.1 along +y since the last frame.
        // Divided by the step of 0.03 this gives the carrier speed of about 3.33 expected below.
        platform->m_LastPos = platform->m_Pos - vector3df(0, 0.1f, 0);
        const float face = b.z(top);
        b.place(MOTION_IDLE, 5, top + 0.02f);
        b.boy->m_pCarrier = platform;
        b.boy->m_Step = 0.03f;
        b.boy->PreUpdateSpeed();
        EXPECT_NEAR(b.boy->m_CarrierSpeed.Y, 0.1f / 0.03f, 1e-3f) << reversed;
        EXPECT_FLOAT_EQ(b.boy->m_CarrierSpeed.X, 0.0f);
        EXPECT_FLOAT_EQ(b.boy->m_CarrierSpeed.Z, 0.0f);
        // The pull aims 0.1 inside the top face so that he keeps touching it. From 0.02 above,
        // that is a way of 0.12 in 0.03 s: -4 upright and +4 reversed. It is held in
        // m_CarrierRise, apart from his own vertical speed, which stays 0.
        const float rise = ((reversed ? face + 0.1f : face - 0.1f) - b.boy->m_Pos.Z) / 0.03f;
        EXPECT_NEAR(b.boy->m_CarrierRise.Z, rise, 1e-3f) << reversed;
        EXPECT_FLOAT_EQ(b.boy->m_Speed.Z, 0.0f);
        EXPECT_EQ(b.boy->m_pCarrier, platform);

        // An inactive carrier is let go.
        platform->m_bActive = false;
        b.boy->m_bOnCarrier = true;
        b.boy->m_CarrierSpeed = b.boy->m_CarrierRise = vector3df(0, 0, 0);
        b.boy->PreUpdateSpeed();
        EXPECT_EQ(b.boy->m_pCarrier, nullptr);
        EXPECT_FALSE(b.boy->m_bOnCarrier);
        EXPECT_EQ(b.boy->m_CarrierSpeed, vector3df(0, 0, 0));
    }
}

TEST(PlayerActors, AHipDropPassesABreakableUnlessHeIsToStandUp)
{
    for (bool reversed : k_gravities)
        for (bool standUp : {false, true})
        {
            ContactBench b({}, reversed);
            ASSERT_NE(b.boy, nullptr);
            float top = 0.0f;
            RecordingActor* block = b.block(WP_STATIC_OBJECT, 5, 0.0f, top);
            ASSERT_NE(block, nullptr);
            block->m_bBreakable = true;
            // At a speed of 10 or more a step covers over 0.3. Starting 0.05 above the top, he
            // ends more than 0.25 below it if the block lets him through, which is the bound
            // checked in the last branch.
            b.place(MOTION_FALL_HIP, 5, top + 0.05f, 0, -10);
            b.boy->m_bStandUp = standUp;
            b.step();
            const std::string what = std::string(standUp ? "standing up" : "dropping") + (reversed ? " reversed" : "");
            if (standUp)
            {
                EXPECT_EQ(b.boy->m_NextMotion, MOTION_LANDING) << what;
                EXPECT_FALSE(b.boy->m_bStandUp) << what;
                EXPECT_NEAR(b.boy->m_Pos.Z, b.z(top), 0.005f) << what;
                EXPECT_TRUE(listed(b.boy, block)) << what;
            }
            else
            {
                EXPECT_NE(b.boy->m_NextMotion, MOTION_LANDING) << what;
                EXPECT_FALSE(listed(b.boy, block)) << what;
                EXPECT_LT(b.z(b.boy->m_Pos.Z), top - 0.25f) << "he fell on " << what;
            }
        }
}

TEST(PlayerActors, StuckAnswersFailOnTheFourthOrAtOnceWhenACrushingActorIsNear)
{
    // One bench at a time.
    {
        ContactBench b({});
        ASSERT_NE(b.boy, nullptr);
        b.place(MOTION_IDLE, 5, 0);
        b.boy->m_HitCount = 0;
        // A value other than 0 is written here so that the check after the loop shows the stuck
        // answers bringing it back to 0.
        b.boy->m_HitFrame = 2;
        for (int i = 1; i <= 3; ++i)
        {
            EXPECT_EQ(b.boy->OnInvalidPosition(INVALID_POS_STUCK), 0);
            EXPECT_EQ(b.boy->m_HitCount, i);
            EXPECT_EQ(b.boy->m_Motion, MOTION_IDLE) << i;
        }
        EXPECT_EQ(b.boy->m_HitFrame, 0);
        // The count stands at 3 from the loop, so this is the fourth stuck answer and the one that
        // ends the game. The hook returns 0 here as well, so the outcome shows only in the motion.
        EXPECT_EQ(b.boy->OnInvalidPosition(INVALID_POS_STUCK), 0);
        EXPECT_EQ(b.boy->m_Motion, MOTION_FAIL);
        EXPECT_STREQ(b.boy->GetCurAnimName(), "fail");
        _is_gameover = false;
    }

    // The huge rock, or the first of the player's screen obstacles, crushes
    // at the first answer; the second obstacle does not.
    const struct
    {
        int typeId;
        int obstacles;
        bool fails;
    } crushers[] = {{77, 0, true}, {78, 0, true}, {84, 1, true}, {84, 2, false}};
    for (const auto& c : crushers)
    {
        ContactBench r({});
        ASSERT_NE(r.boy, nullptr);
        RecordingActor* last = nullptr;
        // At least one actor is made even when no obstacles are asked for. With two obstacles,
        // last is the second one, and as only last becomes a candidate, the first cannot cause the
        // failure.
        for (int i = 0; i < std::max(c.obstacles, 1); ++i)
            last = r.actor(c.obstacles ? WP_PLAYER_OBSTACLE : WP_STATIC_OBJECT, vector3df(0, 5, 0));
        ASSERT_NE(last, nullptr);
        last->m_TypeId = c.typeId;
        r.place(MOTION_IDLE, 5, 0);
        r.boy->m_Candidates[0] = last;
        r.boy->m_CandidateCount = 1;
        r.boy->m_HitCount = 0;
        EXPECT_EQ(r.boy->OnInvalidPosition(INVALID_POS_STUCK), 0);
        EXPECT_EQ(r.boy->m_Motion == MOTION_FAIL, c.fails) << c.typeId << " " << c.obstacles;
        _is_gameover = false;
    }
}

TEST(PlayerActors, TheCandidateListHoldsAtMostOneHundredTwentyEight)
{
    ContactBench b({});
    ASSERT_NE(b.boy, nullptr);
    std::vector<RecordingActor*> crowd;
    for (int i = 0; i < 200; ++i)
    {
        // 200 steps of 0.0314 make 6.28, one full turn, so the actors stand on a circle of radius
        // 1 around the player's spot and are all close enough to compete for the list.
        const float angle = i * 0.0314f;
        crowd.push_back(b.actor(WP_STATIC_OBJECT, vector3df(std::cos(angle), 5 + std::sin(angle), 0.5f)));
        ASSERT_NE(crowd.back(), nullptr);
    }
    b.place(MOTION_IDLE, 5, 0);
    b.boy->m_Step = 0.03f;
    // This call fills the candidate list for the step. With 200 actors near and room for 128, the
    // surplus is left out.
    b.boy->PreUpdateSpeed();
    ASSERT_EQ(b.boy->m_CandidateCount, 128);

    // The carrier is added by every ledge test and every placement query,
    // but never beyond the room nor twice.
    b.boy->m_pCarrier = crowd.back();
    for (int i = 0; i < 42; ++i)
        b.boy->TestOnEdge(b.boy->m_Pos);
    EXPECT_EQ(b.boy->m_CandidateCount, 128);
    CDynamicObject* out[TOUCHABLE_LIST_SIZE];
    EXPECT_EQ(b.boy->GetCollisionableList(out, 10.0f, vector3df(0, 0, 0), 1), 128);

    // Cutting the list to 10 leaves out the carrier, the last actor made. The first ledge test
    // appends it at index 10 and the other four find it there, so the count ends at 11 and not at
    // 15.
    b.boy->m_CandidateCount = 10;
    for (int i = 0; i < 5; ++i)
        b.boy->TestOnEdge(b.boy->m_Pos);
    EXPECT_EQ(b.boy->m_CandidateCount, 11);
    EXPECT_EQ(b.boy->m_Candidates[10], crowd.back());
    EXPECT_EQ(b.boy->GetCollisionableList(out, 10.0f, vector3df(0, 0, 0), 1), 11) << "the carrier once";

    // A dropped actor stays out of every query of the frame.
    b.boy->removePossibleObj(crowd[0]);
    // The entry becomes null but the list is not closed up, so indices of other candidates stay
    // valid. The query skips the gap: 11 entries give 10 actors.
    EXPECT_EQ(b.boy->m_Candidates[0], nullptr);
    EXPECT_EQ(b.boy->GetCollisionableList(out, 10.0f, vector3df(0, 0, 0), 1), 10);
}

TEST(PlayerActors, WhoPushesHimOutAndWhereHeMayFallBackTo)
{
    ContactBench b({});
    ASSERT_NE(b.boy, nullptr);
    RecordingActor* a = b.actor(WP_STATIC_OBJECT, vector3df(0, 5, 0));
    ASSERT_NE(a, nullptr);
    const struct
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing. Each case changes
        // one property of the actor or the player, so a flag of 0 can be traced to that property.
        void (*set)(RecordingActor&, CBoy&);
        int flag;
    } cases[] = {
        {"plain", [](RecordingActor&, CBoy&) {}, 1},
        {"huge rock", [](RecordingActor& t, CBoy&) { t.m_TypeId = 78; }, 0},
        {"obstacle", [](RecordingActor& t, CBoy&) { t.m_Kind = WP_PLAYER_OBSTACLE; }, 0},
        {"breakable", [](RecordingActor& t, CBoy&) { t.m_bBreakable = true; }, 0},
        {"projectile", [](RecordingActor& t, CBoy&) { t.m_bProjectile = true; }, 0},
        {"bouncer", [](RecordingActor& t, CBoy&) { t.m_Kind = WP_BOUNCE; }, 0},
        {"fish", [](RecordingActor&, CBoy& p) { p.m_SubType = CBoy::SUB_TYPE_FISH; }, 0},
    };
    for (const auto& c : cases)
    {
        // The properties the cases change are reset first; otherwise the huge rock's type, for
        // example, would still be set in the cases after it and hide their own effect.
        a->m_TypeId = 84;
        a->m_Kind = WP_STATIC_OBJECT;
        a->m_bBreakable = a->m_bProjectile = false;
        b.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
        c.set(*a, *b.boy);
        EXPECT_EQ(b.boy->GetCheckDynamicFlag(a), c.flag) << c.what;
    }
    b.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;

    // The history, newest first, without positions at his own.
    b.place(MOTION_IDLE, 5, 0);
    // Entry i lies at y 5 - 0.1 x i, so entry 0 is his own position and is left out. That gives 29
    // positions from 30 entries, the first at 4.9 and the last at 2.1. With the history marked
    // invalid, only the last position, y 4, is offered.
    for (int i = 0; i < 30; ++i)
        b.boy->m_PosHistory[i] = vector3df(0, 5 - 0.1f * i, 0);
    b.boy->m_LastPos = vector3df(0, 4, 0);
    vector3df out[LAST_VALID_POS_MAX];
    b.boy->m_bHistoryValid = false;
    ASSERT_EQ(b.boy->GetLastValidPos(out), 1);
    EXPECT_EQ(out[0], vector3df(0, 4, 0));
    b.boy->m_bHistoryValid = true;
    ASSERT_EQ(b.boy->GetLastValidPos(out), 29);
    EXPECT_EQ(out[0], vector3df(0, 4.9f, 0));
    EXPECT_EQ(out[28], vector3df(0, 5 - 0.1f * 29, 0));

    // Each step pushes the position in front of the history.
    b.boy->m_Step = 0.03f;
    b.boy->m_Pos = vector3df(0, 7, 0);
    b.boy->PostUpdateSpeed();
    // The new position goes to the front and the others move back by one. The old entry 28, at y
    // 2.2, is now the last, and the one at 2.1 has dropped out.
    EXPECT_EQ(b.boy->m_PosHistory[0], vector3df(0, 7, 0));
    EXPECT_EQ(b.boy->m_PosHistory[1], vector3df(0, 5, 0));
    EXPECT_EQ(b.boy->m_PosHistory[29], vector3df(0, 5 - 0.1f * 28, 0));
}

TEST(PlayerActors, AStepEndingInsideBoxesPushesHimOutAtMostTwicePerActor)
{
    ContactBench b({});
    ASSERT_NE(b.boy, nullptr);
    RecordingActor* solid = b.actor(WP_STATIC_OBJECT, vector3df(0, 5, 0.5f));
    RecordingActor* oneWay = b.actor(WP_PLATFORM, vector3df(0, 9, 0.5f));
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(oneWay, nullptr);
    oneWay->m_bOneWay = true;
    const float half = b.boy->m_BoxSize.Y / 2.0f;

    // Overlapping the solid box from its -y side by 0.1: out along y.
    b.place(MOTION_WALK, 5 - solid->m_BoxSize.Y / 2.0f - half + 0.1f, 0.3f);
    // The list and contact point the physics would leave for the hook are filled in by hand. The
    // size set here also holds for the one-way case below, which replaces only the entry.
    _touchable_list[0] = solid;
    _touchable_list_size = 1;
    _out_col_pt = b.boy->m_Pos;
    EXPECT_EQ(b.boy->OnInvalidPosition(INVALID_POS_FIRST), 1);
    EXPECT_TRUE(_is_invalid_process);
    EXPECT_FALSE(b.boy->m_bHistoryValid);
    // He is moved out by the overlap of 0.1, a gap of 0.002 and a further 0.001, together 0.103
    // towards -y. The solid box also marks his position history as unusable, unlike the breakable
    // one below.
    EXPECT_NEAR(b.boy->m_Move.Y, -(0.1f + 0.002f) - 0.001f, 1e-4f);
    EXPECT_NEAR(b.boy->m_Move.Z, 0.0f, 1e-6f);

    // In the one-way box: onto its top, 0.002 above it; only breakables
    // leave the history usable.
    oneWay->m_bBreakable = true;
    b.place(MOTION_WALK, 9, 0.8f);
    _touchable_list[0] = oneWay;
    _out_col_pt = b.boy->m_Pos;
    EXPECT_EQ(b.boy->OnInvalidPosition(INVALID_POS_FIRST), 1);
    EXPECT_TRUE(b.boy->m_bHistoryValid);
    const float top = oneWay->GetBox().MaxEdge.Z;
    EXPECT_NEAR(b.boy->m_Pos.Z + b.boy->m_Move.Z, top + 0.002f + 0.001f, 1e-4f);

    // Nothing to push out of: no move.
    b.place(MOTION_WALK, 20, 0.0f);
    _touchable_list_size = 0;
    _out_col_pt = b.boy->m_Pos;
    EXPECT_EQ(b.boy->OnInvalidPosition(INVALID_POS_FIRST), 1);
    EXPECT_EQ(b.boy->m_Move, vector3df(0, 0, 0));

    // Moved back to an earlier position: the pass's speeds stop.
    const struct
    {
        int pass;
        bool vertical;
    } moved[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : moved)
    {
        b.place(MOTION_FALL, 20, 1.0f, 3.0f, -2.0f);
        // For this answer m_TargetPos is where he has to end up. Which speeds stop depends on
        // _phy_update_flag: pass 0 clears the run and keeps the vertical speed, passes 1 and 2 do
        // the opposite and queue a landing.
        b.boy->m_TargetPos = vector3df(0, 19, 1);
        _phy_update_flag = c.pass;
        EXPECT_EQ(b.boy->OnInvalidPosition(INVALID_POS_MOVED), 1);
        EXPECT_EQ(b.boy->m_Pos, vector3df(0, 19, 1));
        EXPECT_EQ(b.boy->m_Move, vector3df(0, 0, 0));
        EXPECT_EQ(b.boy->m_Speed == vector3df(0, 0, 0), c.vertical) << c.pass;
        EXPECT_EQ(b.boy->m_ExtSpeed == vector3df(0, 0, 0), !c.vertical) << c.pass;
        EXPECT_EQ(b.boy->m_NextMotion, c.vertical ? MOTION_LANDING : -1) << c.pass;
    }
}

// ---- Speeds -------------------------------------------------------------------------

TEST(PlayerSpeeds, StunLeavesTheVelocitiesAloneAndAStepOfZeroDividesByNothing)
{
    ContactBench b({});
    ASSERT_NE(b.boy, nullptr);
    b.place(MOTION_WALK, 5, 0, 2.0f, 1.0f);
    // In the stun form neither the update before the step nor the one after it may change the
    // speeds or the acceleration. The values given are ones a walking player would have had braked
    // and pulled down by gravity.
    b.boy->m_SubType = CBoy::SUB_TYPE_STUN;
    b.boy->m_ExtAccel = vector3df(0, -5, 0);
    b.boy->m_Step = 0.03f;
    b.boy->PreUpdateSpeed();
    b.boy->PostUpdateSpeed();
    EXPECT_EQ(b.boy->m_ExtSpeed, vector3df(0, 2, 0));
    EXPECT_EQ(b.boy->m_ExtAccel, vector3df(0, -5, 0));
    EXPECT_EQ(b.boy->m_Speed, vector3df(0, 0, 1));
    b.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;

    // Before the first frame the step is 0: braking and a carrier give
    // finite speeds.
    RecordingActor* platform = b.actor(WP_PLATFORM, vector3df(0, 5, -1.2f));
    ASSERT_NE(platform, nullptr);
    platform->m_LastPos = platform->m_Pos - vector3df(0, 0.1f, 0);
    b.place(MOTION_WALK, 5, 0, 2.0f);
    b.boy->m_ExtAccel = vector3df(0, -5, 0);
    b.boy->m_pCarrier = platform;
    // With a step of 0, the platform's displacement of 0.1 divided by the step would be infinite,
    // and so would a braking rate worked out that way. The loop below looks at the vectors such a
    // division could reach.
    b.boy->m_Step = 0.0f;
    b.boy->PreUpdateSpeed();
    for (const vector3df& v : {b.boy->m_ExtAccel, b.boy->m_ExtSpeed, b.boy->m_CarrierSpeed, b.boy->m_CarrierRise,
                               b.boy->m_Speed})
    {
        EXPECT_TRUE(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z));
    }
    EXPECT_EQ(b.boy->m_ExtAccel, vector3df(0, -5, 0));
}

TEST(PlayerSpeeds, TheRunIsProjectedOnThePathPressedOntoSlopesAndLimited)
{
    // The run keeps its length when turned onto the path: (3, 4) becomes 5 along +y, and (1, -2)
    // becomes -2.236 because it points backward. The vertical speed starts at 0, so -0.684 is the
    // pull of gravity over one step of 0.03 s, or 22.8 per second. Ground contacts replace it with
    // a value that presses him onto the surface.
    const struct
    {
        const char* what;
        int motion;
        vector3df run;
        int groundFlags;
        vector3df normal;
        int subType;
        float wantRun;
        float wantVz;
    } cases[] = {
        // Along the path (+y) with its length kept, limited to the ground's 5.9.
        {"across", MOTION_WALK, {3, 4, 0}, 0, {0, 0, 1}, CBoy::SUB_TYPE_NORMAL, 5.0f, -0.684f},
        {"backward", MOTION_WALK, {1, -2, 0}, 0, {0, 0, 1}, CBoy::SUB_TYPE_NORMAL, -std::sqrt(5.0f), -0.684f},
        {"limit", MOTION_WALK, {0, 8, 0}, 0, {0, 0, 1}, CBoy::SUB_TYPE_NORMAL, 5.9f, -0.684f},
        {"downhill", MOTION_WALK, {0, 2, 0}, COL_GROUND, {0, 0.5f, 0.866f}, CBoy::SUB_TYPE_NORMAL, 2.0f, -2.4f},
        {"uphill", MOTION_WALK, {0, 2, 0}, COL_GROUND, {0, -0.5f, 0.866f}, CBoy::SUB_TYPE_NORMAL, 2.0f, 0.76f},
        {"actor mesh", MOTION_WALK, {0, 2, 0}, COL_GROUND | COL_ACTOR_MESH, {0, 0, 1}, CBoy::SUB_TYPE_NORMAL, 2.0f, -1.5f},
        {"ice", MOTION_WALK, {0, 2, 0}, COL_ICE_GROUND, {0, 0, 1}, CBoy::SUB_TYPE_NORMAL, 2.0f, -2.28f},
        {"ice standing", MOTION_IDLE, {0, 0, 0}, COL_ICE_STEEP, {0, 0, 1}, CBoy::SUB_TYPE_NORMAL, 0.0f, -2.28f},
        {"cookie on ice", MOTION_WALK, {0, 2, 0}, COL_ICE_GROUND, {0, 0, 1}, CBoy::SUB_TYPE_COOKIE, 2.0f, -2.4f},
        {"air limit", MOTION_FALL, {0, 6, 0}, 0, {0, 0, 1}, CBoy::SUB_TYPE_NORMAL, 3.5f, -0.684f},
    };
    for (bool reversed : k_gravities)
        for (const auto& c : cases)
        {
            ContactBench r({}, reversed);
            ASSERT_NE(r.boy, nullptr);
            r.place(c.motion, 5, 0);
            r.boy->m_SubType = c.subType;
            r.boy->m_ExtSpeed = c.run;
            // The flags and normal stand for the contact of the step before. They are set after
            // place, which clears the flags, and the update uses them up: they must read 0
            // afterwards.
            r.boy->m_GroundFlags = c.groundFlags;
            r.boy->m_GroundNormal = reversed ? vector3df(c.normal.X, c.normal.Y, -c.normal.Z) : c.normal;
            r.boy->m_Step = 0.03f;
            r.boy->PreUpdateSpeed();
            const std::string what = std::string(c.what) + (reversed ? " reversed" : "");
            EXPECT_NEAR(r.boy->m_ExtSpeed.Y, c.wantRun, 1e-4f) << what;
            EXPECT_NEAR(r.boy->m_ExtSpeed.X, 0.0f, 1e-5f) << what;
            EXPECT_NEAR(r.up(), c.wantVz, 1e-3f) << what;
            EXPECT_EQ(r.boy->m_GroundFlags, 0) << what;
        }
}

TEST(PlayerSpeeds, TheApexEndsTheStepAtTheTopAndFallsStopAtTheirTerminalSpeed)
{
    for (bool reversed : k_gravities)
    {
        ContactBench b({}, reversed);
        ASSERT_NE(b.boy, nullptr);
        // Gravity takes 22.8 from the speed per second, so 0.228 is used up after 0.01 s. The step
        // is cut to that length and ends exactly at the top with speed 0, in place of going on
        // into the fall.
        b.place(MOTION_JUMP, 5, 1.0f, 0, 0.228f);
        b.boy->m_Step = 0.03f;
        b.boy->PreUpdateSpeed();
        EXPECT_FLOAT_EQ(b.boy->m_Speed.Z, 0.0f) << reversed;
        EXPECT_NEAR(b.boy->m_Step, 0.01f, 1e-6f) << reversed;

        const struct
        {
            int motion;
            int subType;
            float terminal;
        } falls[] = {{MOTION_FALL, CBoy::SUB_TYPE_NORMAL, -7.2f},
                     {MOTION_FALL_HIP, CBoy::SUB_TYPE_NORMAL, -25.0f},
                     {MOTION_CAP_FLOATING, CBoy::SUB_TYPE_NORMAL, -2.0f},
                     {MOTION_FALL, CBoy::SUB_TYPE_FAT, -25.0f}};
        for (const auto& f : falls)
        {
            // A falling speed of 30 is beyond all four limits, so the result is the limit itself.
            // The fat form falling normally has the same limit of 25 as a hip drop.
            b.place(f.motion, 5, 1.0f, 0, -30.0f);
            b.boy->m_SubType = f.subType;
            b.boy->m_Step = 0.03f;
            b.boy->PreUpdateSpeed();
            EXPECT_FLOAT_EQ(b.up(), f.terminal) << f.motion << " " << reversed;
        }
        b.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    }
}

// The physics step hands an actor's mesh contact to the hook: classed by its
// slope into ground, steep, wall or ceiling and then met like the level.
TEST(PlayerActors, AnActorsMeshIsClassedBySlopeAndTouchedOncePerFrame)
{
    const struct
    {
        const char* what;
        vector3df normal;
        bool oneWay;
        int groundFlags;
        float vz;
        int face;
        bool dropped;
    } cases[] = {
        {"flat ground", {0, 0, 1}, false, COL_GROUND | COL_ACTOR_MESH, -1.5f, CUBE_FACE_BOTTOM, false},
        {"ground at 45 degrees", {0, -0.7071068f, 0.7071068f}, false, COL_GROUND | COL_ACTOR_MESH, -3.0f,
         CUBE_FACE_BOTTOM, false},
        {"wall", {0, -1, 0}, false, COL_ACTOR_MESH, -1.5f, CUBE_FACE_NONE, false},
        {"one-way wall", {0, -1, 0}, true, 0, 0.0f, 0, true},
        {"one-way ground", {0, 0, 1}, true, COL_GROUND | COL_ACTOR_MESH, -1.5f, CUBE_FACE_BOTTOM, false},
    };
    for (bool reversed : k_gravities)
        for (const auto& c : cases)
        {
            ContactBench b({}, reversed);
            ASSERT_NE(b.boy, nullptr);
            RecordingActor* t = b.actor(WP_STATIC_OBJECT, vector3df(0, 8, 0));
            ASSERT_NE(t, nullptr);
            t->m_bOneWay = c.oneWay;
            b.place(MOTION_WALK, 5, 0.5f, 2.0f);
            b.boy->m_Candidates[0] = t;
            b.boy->m_CandidateCount = 1;
            // He is on the way to a point 0.06 ahead and the contact is put halfway, at 0.03,
            // which agrees with the contact time of 0.5 set below.
            b.boy->m_TargetPos = b.boy->m_Pos + vector3df(0, 0.06f, 0);
            const vector3df n = reversed ? vector3df(c.normal.X, c.normal.Y, -c.normal.Z) : c.normal;
            _out_new_pos = b.boy->m_Pos + vector3df(0, 0.03f, 0);
            _out_col_pt = _out_new_pos;
            _out_normal = n;
            _out_touched = t;
            // A large triangle through the contact, facing n.
            const vector3df u = n.crossProduct(vector3df(1, 0, 0)).normalize();
            // u and v are at right angles to n and to each other, and u x v points along n, so the
            // order of the corners makes the triangle face the same way as the contact's normal.
            // The factor 5 keeps its edges far from the contact point.
            const vector3df v = n.crossProduct(u);
            const vector3df at = _out_new_pos;
            _out_tri = irr::core::triangle3df(at - u * 5 - v * 5, at + u * 5 - v * 5, at + v * 5);
            s_collision_data.contactTime = 0.5f;
            s_collision_data.embedded = false;
            s_collision_data.contactKind = 0;
            s_collision_data.triangleHits = 1;
            // Set to a value other than 0 so that the hook's reset can be seen in the check below.
            _phy_col_index = 3;
            _phy_update_flag = 2;
            const std::string what = std::string(c.what) + (reversed ? " reversed" : "");
            // Two contacts come in without clearing m_SentMsgs in between, as within one frame.
            // The actor must still receive a single touch.
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(b.boy->OnCollisionDynamic(COL_ACTOR_MESH), 1) << what;
            EXPECT_EQ(!listed(b.boy, t), c.dropped) << what;
            const std::vector<MsgObject> got = drained(t);
            if (c.dropped)
            {
                EXPECT_TRUE(got.empty()) << what;
                continue;
            }
            EXPECT_EQ(_phy_col_index, 0) << what;
            // The dot product is taken against his own up, so it is positive for ground in both
            // gravities: 1 on flat ground, about 0.707 at 45 degrees and 0 at a wall.
            EXPECT_NEAR(_out_normal_dot, std::fabs(c.normal.Z), 1e-5f) << what;
            EXPECT_EQ(b.boy->m_GroundFlags, c.groundFlags) << what;
            EXPECT_NEAR(b.up(), c.vz, 1e-6f) << what;
            ASSERT_EQ(got.size(), 1u) << "one touch however many contacts " << what;
            EXPECT_EQ(got[0].m_MsgId, MSG_TOUCH);
            EXPECT_EQ(got[0].m_Extra.m_Int, c.face) << what;
        }
}

// Side faces of breakable boxes: the fat form walking breaks them, a low one
// is stepped onto, a high one stops him like any box.
TEST(PlayerActors, TheSidesOfBreakableBoxes)
{
    const struct
    {
        const char* what;
        int subType;
        float bottom;
        bool broken;
        bool climbed;
    } cases[] = {
        {"fat walk", CBoy::SUB_TYPE_FAT, -0.8f, true, false},
        {"low", CBoy::SUB_TYPE_NORMAL, -0.8f, false, true},
        {"high", CBoy::SUB_TYPE_NORMAL, 0.0f, false, false},
    };
    for (bool reversed : k_gravities)
        for (const auto& c : cases)
        {
            ContactBench b({}, reversed);
            ASSERT_NE(b.boy, nullptr);
            float top = 0.0f;
            RecordingActor* t = b.block(WP_STATIC_OBJECT, 8, c.bottom, top);
            ASSERT_NE(t, nullptr);
            t->m_bBreakable = true;
            const float half = b.boy->m_BoxSize.Y / 2.0f;
            // The position where his front is 0.01 short of the box. He starts 0.05 before it and
            // aims 0.05 past it, so the three outcomes end at different places: broken leaves him
            // at the start, climbed takes him to the target, and stopped leaves him at the
            // contact.
            const float y = 8 - t->m_BoxSize.Y / 2.0f - half - 0.01f;
            b.place(MOTION_WALK, y - 0.05f, 0, 2.0f);
            b.boy->m_SubType = c.subType;
            b.boy->m_Candidates[0] = t;
            b.boy->m_CandidateCount = 1;
            b.boy->m_TargetPos = b.boy->m_Pos + vector3df(0, 0.1f, 0);
            _out_new_pos = _out_col_pt = vector3df(0, y, b.boy->m_Pos.Z);
            _out_normal = vector3df(0, -1, 0);
            _out_touched = t;
            _phy_col_flag = COL_ACTOR_BOX;
            const vector3df before = b.boy->m_Pos;
            EXPECT_EQ(b.boy->OnCollisionDynamic(COL_ACTOR_BOX), 1);
            const std::string what = std::string(c.what) + (reversed ? " reversed" : "");
            EXPECT_EQ(!listed(b.boy, t), c.broken) << what;
            if (c.broken)
            {
                EXPECT_EQ(b.boy->m_Pos, before) << what;
                EXPECT_STREQ(b.boy->GetCurAnimName(), "hit_cookie") << what;
            }
            else if (c.climbed)
            {
                EXPECT_NEAR(b.boy->m_Pos.Z, b.z(top + 0.1f), 1e-5f) << what;
                EXPECT_NEAR(b.boy->m_Pos.Y, y + 0.05f, 1e-5f) << what;
            }
            else
            {
                EXPECT_EQ(b.boy->m_Pos, _out_new_pos) << what;
                // The same loss as at a level wall: nine tenths of 2 remain.
                EXPECT_FLOAT_EQ(b.boy->m_ExtSpeed.Y, 1.8f) << what;
                EXPECT_EQ(drained(t).size(), 1u) << what;
            }
        }
}

TEST(PlayerSpeeds, AStepWithoutGroundStartsAFallOnceHeIsWellBelowTheLastGround)
{
    const struct
    {
        const char* what;
        float lastGround;
        bool onCarrier;
        int motion;
        float vz;
    } cases[] = {
        {"just off", 0.0f, false, MOTION_WALK, -0.5f},
        {"well below", 0.4f, false, MOTION_FALL, -0.5f},
        {"on his carrier", 0.4f, true, MOTION_WALK, 0.0f},
    };
    for (bool reversed : k_gravities)
        for (const auto& c : cases)
        {
            ContactBench b({}, reversed);
            ASSERT_NE(b.boy, nullptr);
            RecordingActor* carrier = b.actor(WP_PLATFORM, vector3df(0, 40, 0));
            ASSERT_NE(carrier, nullptr);
            b.place(MOTION_WALK, 5, 0.0f, 2.0f);
            // place has set the last ground height to his own, so it is raised afterwards. A drop
            // of 0.4 starts the fall; with no drop he goes on walking, though he already sinks at
            // 0.5.
            b.boy->m_SwimTopZ = b.z(c.lastGround);
            b.boy->m_pCarrier = c.onCarrier ? carrier : nullptr;
            b.boy->m_bOnCarrier = c.onCarrier;
            // Cleared so that the 3.5 seen after the start of a fall must have been set by it and
            // is not left over from the bench.
            b.boy->m_AirMaxSpeed = 0.0f;
            b.boy->OnNotCollisionGround(0);
            const std::string what = std::string(c.what) + (reversed ? " reversed" : "");
            EXPECT_EQ(b.boy->m_Motion, c.motion) << what;
            EXPECT_FLOAT_EQ(b.up(), c.vz) << what;
            EXPECT_FLOAT_EQ(b.boy->m_AirMaxSpeed, c.motion == MOTION_FALL ? 3.5f : 0.0f) << what;
            EXPECT_EQ(b.boy->m_pCarrier != nullptr, c.onCarrier) << what;
        }
}

TEST(PlayerSpeeds, TheBrakingAfterTheStep)
{
    const struct
    {
        const char* what;
        int motion;
        int colFlags;
        int subType;
        float k;
    } cases[] = {
        {"walk", MOTION_WALK, COL_GROUND, CBoy::SUB_TYPE_NORMAL, -28.0f},
        {"walk on ice", MOTION_WALK, COL_ICE_GROUND, CBoy::SUB_TYPE_NORMAL, -2.0f},
        {"cookie on ice", MOTION_WALK, COL_ICE_STEEP, CBoy::SUB_TYPE_COOKIE, -28.0f},
        {"run", MOTION_RUN, COL_GROUND, CBoy::SUB_TYPE_NORMAL, 0.0f},
        {"fall", MOTION_FALL, 0, CBoy::SUB_TYPE_NORMAL, -3.0f},
        {"jump", MOTION_JUMP, 0, CBoy::SUB_TYPE_NORMAL, -0.5f},
    };
    ContactBench b({});
    ASSERT_NE(b.boy, nullptr);
    for (const auto& c : cases)
    {
        b.place(c.motion, 5, 0, 2.0f, 1.0f);
        b.boy->m_SubType = c.subType;
        b.boy->m_ColFlags = c.colFlags;
        // These are filled with ones so that the checks for 0 prove that the update cleared them.
        // They hold for a single step and would be applied again if they stayed.
        b.boy->m_MoveAccel = b.boy->m_CarrierSpeed = b.boy->m_CarrierRise = vector3df(1, 1, 1);
        b.boy->PostUpdateSpeed();
        // The braking is proportional to the run: at a speed of 2, walking on the ground gives -56
        // and on ice -4. The cookie form brakes on ice as on the ground, and a running player is
        // not braked at all.
        EXPECT_NEAR(b.boy->m_ExtAccel.Y, 2.0f * c.k, 1e-5f) << c.what;
        EXPECT_EQ(b.boy->m_MoveAccel, vector3df(0, 0, 0)) << c.what;
        EXPECT_EQ(b.boy->m_CarrierSpeed, vector3df(0, 0, 0)) << c.what;
        EXPECT_EQ(b.boy->m_CarrierRise, vector3df(0, 0, 0)) << c.what;
    }
    b.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;

    // Small speeds stop (the braking is taken from the speed before).
    b.place(MOTION_WALK, 5, 0, 0.009f, 0.009f);
    b.boy->PostUpdateSpeed();
    EXPECT_EQ(b.boy->m_ExtSpeed, vector3df(0, 0, 0));
    EXPECT_EQ(b.boy->m_Speed, vector3df(0, 0, 0));
    // The braking is computed before the small speed is set to 0: -28 x 0.009 is -0.252. The other
    // order would leave no acceleration here.
    EXPECT_FLOAT_EQ(b.boy->m_ExtAccel.Y, -28.0f * 0.009f);
}

} // namespace
