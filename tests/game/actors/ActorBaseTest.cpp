// The actor base without a model: rotation from facing, the world box and
// its cache, the start state, manual moves and the projectile base.

#include "ActorKit.h"
#include "CBullet.h"
#include "CDynamicObject.h"
#include "CEmptySceneNode.h"
#include "CTimelineController.h"
#include "CLevel.h"
#include "SceneExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::expectBox;
using velmora::testing::expectVector;

const float k_pi = 3.14159265358979f;

//! Whether q turns like a turn by angle about z (q and -q are one rotation).
::testing::AssertionResult turnsAboutZ(const irr::core::quaternion& q, float angle)
{
    // A turn by an angle about z has the parts sin and cos of half that angle, so a half turn is
    // (0, 0, 1, 0). For unit quaternions the dot product is 1 or -1 when both are the same
    // rotation, hence the absolute value.
    const irr::core::quaternion want(0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f));
    const float d = std::fabs(q.dotProduct(want));
    // A NaN anywhere in q fails the test too, which matters for the rows whose facing is slightly
    // longer than 1: an arc cosine past 1 gives NaN.
    if (std::fabs(d - 1.0f) < 1e-5f && std::isfinite(q.X) && std::isfinite(q.W))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << q.X << ", " << q.Y << ", " << q.Z << ", " << q.W
                                         << ") is no turn by " << angle;
}

TEST(ActorBase, FacingGivesTheTurnAboutUpFromPlusYPlusAHalfTurn)
{
    struct Case
    {
        vector3df facing;
        float angle;
    };
    // The angle is measured from +Y and a half turn is added: +X gives π/2 + π, and -Y gives π + π
    // = 2π, the same rotation as 0.
    const Case cases[] = {
        {{0, 1, 0}, k_pi},
        {{0, -1, 0}, 0.0f}, // 2π
        {{1, 0, 0}, k_pi / 2 + k_pi},
        {{-1, 0, 0}, -k_pi / 2 + k_pi},
        // Rounding puts the dot product past 1: still the turn of (0, 1, 0).
        {{0, 1.0000002f, 0}, k_pi},
        {{0, -1.0000002f, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        // A new actor for each row, so a rotation left by the row before cannot pass for this one.
        CDynamicObject a(20);
        a.m_FaceDir = c.facing;
        a.UpdateDisplayMatrix();
        EXPECT_TRUE(turnsAboutZ(a.m_Rotation, c.angle)) << c.facing.X << ", " << c.facing.Y;
    }
}

TEST(ActorBase, TheBoxIsCachedByPositionUntilMovedOrMadeDirty)
{
    CDynamicObject a(20);
    a.m_FaceDir = vector3df(0, -1, 0); // no turn
    a.m_ModelBox = aabbox3df(-1, -2, 0, 1, 2, 3);
    a.m_Pos = vector3df(10, 20, 30);
    a.UpdateDisplayMatrix();
    a.UpdateBBox();
    // With no turn the box is the model box moved by the position: x from -1 + 10 = 9 to 1 + 10 =
    // 11, y from 18 to 22, z from 30 to 33.
    expectBox(a.m_Box, {9, 18, 30}, {11, 22, 33});
    expectVector(a.m_BoxSize, 2, 4, 3);

    // The model box changes behind the cache's back: only a move of more
    // than 1e-6, or the dirty flag, shows it.
    a.m_ModelBox = aabbox3df(0, 0, 0, 1, 1, 1);
    // The nearest float to this value is about 10.00000095, a move of about 9.5e-7. That is just
    // under the limit, so the old box must come back although the model box is new.
    a.m_Pos = vector3df(10.0000005f, 20, 30);
    expectBox(a.GetBox(), {9, 18, 30}, {11, 22, 33});
    a.m_bBoxDirty = true;
    expectBox(a.GetBox(), {10, 20, 30}, {11, 21, 31});
    // Cleared by hand, so that the new box below can be due to nothing but the move of 0.01 in z.
    a.m_bBoxDirty = false;
    a.m_ModelBox = aabbox3df(-1, -1, -1, 0, 0, 0);
    a.m_Pos = vector3df(10, 20, 30.01f);
    expectBox(a.GetBox(), {9, 19, 29.01f}, {10, 20, 30.01f});

    // A box asked for another position leaves the cache alone.
    const aabbox3df cached = a.m_Box;
    // With a position passed in, the model box is placed there, here at the origin, and neither
    // m_Box nor m_BoxPos may change.
    const vector3df at(0, 0, 0);
    expectBox(a.GetBox(&at), {-1, -1, -1}, {0, 0, 0});
    expectBox(a.m_Box, cached.MinEdge, cached.MaxEdge);
    expectVector(a.m_BoxPos, 10, 20, 30.01f);
}

TEST(ActorBase, BoxModesTurnAndScaleTheModelBox)
{
    struct Case
    {
        // Modes 0 and 1 turn the box with the facing, mode 1 at least while the actor has no
        // timeline; mode 2 keeps it along the axes.
        int mode;
        vector3df facing;
        vector3df scale;
        // The expected corners show the order of scale and turn. For scale (2, 3, 1) and a quarter
        // turn, the half sizes 2 and 0.5 become 4 and 1.5 and are then swapped to 1.5 and 4.
        // Turning first would give 1 and 6.
        vector3df lo, hi;
    };
    // A long thin model: 4 along x, 1 along y, 2 high; the actor at the origin.
    const Case cases[] = {
        {0, {0, -1, 0}, {1, 1, 1}, {-2, -0.5f, 0}, {2, 0.5f, 2}},
        {0, {1, 0, 0}, {1, 1, 1}, {-0.5f, -2, 0}, {0.5f, 2, 2}},  // a quarter turn swaps x and y
        {0, {0, 1, 0}, {1, 1, 1}, {-2, -0.5f, 0}, {2, 0.5f, 2}},  // a half turn keeps them
        {2, {1, 0, 0}, {1, 1, 1}, {-2, -0.5f, 0}, {2, 0.5f, 2}},  // mode 2 never turns
        {2, {1, 0, 0}, {2, 3, 1}, {-4, -1.5f, 0}, {4, 1.5f, 2}},  // but scales
        {0, {1, 0, 0}, {2, 3, 1}, {-1.5f, -4, 0}, {1.5f, 4, 2}},  // scaled first, then turned
        {1, {1, 0, 0}, {1, 1, 1}, {-0.5f, -2, 0}, {0.5f, 2, 2}},  // no timeline: mode 1 turns like 0
    };
    for (const Case& c : cases)
    {
        CDynamicObject a(20);
        a.m_ModelBox = aabbox3df(-2, -0.5f, 0, 2, 0.5f, 2);
        a.m_BoxMode = c.mode;
        a.m_FaceDir = c.facing;
        a.m_Scale = c.scale;
        // The rotation is made from the facing here, before the box is built.
        a.UpdateDisplayMatrix();
        a.UpdateBBox();
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " facing " << c.facing.X << "," << c.facing.Y);
        expectBox(a.m_Box, c.lo, c.hi);
    }
}

TEST(ActorBase, TheBoxIsComputedAgainWhenAnyOfItsInputsChanges)
{
    struct Step
    {
        const char* change;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*apply)(CDynamicObject&);
        // The corners include the steps before. After the turn and the scale, y reaches 20 ± 4;
        // mode 2 drops the turn but keeps the scale, so y goes back to 20 ± 1.5 and x widens to 10
        // ± 4.
        vector3df lo, hi;
    };
    // Applied one after the other to one actor at (10, 20, 30).
    const Step steps[] = {
        {"none", [](CDynamicObject&) {}, {8, 19.5f, 30}, {12, 20.5f, 32}},
        {"a quarter turn", [](CDynamicObject& a) { a.m_FaceDir = vector3df(1, 0, 0); }, {9.5f, 18, 30}, {10.5f, 22, 32}},
        {"scale", [](CDynamicObject& a) { a.m_Scale = vector3df(2, 3, 1); }, {8.5f, 16, 30}, {11.5f, 24, 32}},
        {"mode 2", [](CDynamicObject& a) { a.m_BoxMode = 2; }, {6, 18.5f, 30}, {14, 21.5f, 32}},
        {"model box", [](CDynamicObject& a) { a.m_ModelBox = aabbox3df(0, 0, 0, 1, 1, 1); }, {10, 20, 30}, {12, 23, 31}},
        {"position", [](CDynamicObject& a) { a.m_Pos.Z = 31; }, {10, 20, 31}, {12, 23, 32}},
    };
    CDynamicObject a(20);
    a.m_FaceDir = vector3df(0, -1, 0); // no turn
    a.m_ModelBox = aabbox3df(-2, -0.5f, 0, 2, 0.5f, 2);
    a.m_Pos = vector3df(10, 20, 30);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.change);
        step.apply(a);
        // No step sets m_bBoxDirty. GetBox kept its old box when the model box alone had changed,
        // but this pair of calls has to notice such a change by itself.
        a.UpdateDisplayMatrix();
        a.UpdateBBox();
        expectBox(a.m_Box, step.lo, step.hi, 1e-5f);
        // Asked again with nothing changed: the same box.
        a.UpdateBBox();
        expectBox(a.m_Box, step.lo, step.hi, 1e-5f);
    }
}

TEST(ActorBase, TheBoxOfMode1FollowsTheBoneEveryTime)
{
    // A node with the scope id "Bone1", which the box of mode 1 is built around.
    struct Bone : irr::scene::CEmptySceneNode
    {
        Bone() : CEmptySceneNode(2) {}
        const irr::c8* getScopeID() const override { return "Bone1"; }
    };
    irr::scene::CEmptySceneNode* root = new irr::scene::CEmptySceneNode(1);
    Bone* bone = new Bone;
    root->addChild(bone);
    // The parent holds its own reference after addChild, so this gives up the one from new; the
    // pointer stays good as long as root lives.
    bone->drop();
    bone->setPosition(vector3df(1, 2, 3));
    // setPosition changes the relative position; the animation pass carries it into the absolute
    // one. Leaving it out after a move would keep the bone at its old place.
    root->OnAnimate(0);
    irr::collada::CTimelineController* timeline = new irr::collada::CTimelineController;

    CDynamicObject a(20);
    a.m_pNode = root;
    // Mode 1 needs a timeline to follow the bone; without one it behaves like mode 0.
    a.m_pTimeline = timeline;
    a.m_BoxMode = 1;
    a.m_ModelBox = aabbox3df(-2, -0.5f, 0, 2, 0.5f, 2);
    a.UpdateBBox();
    // The model box moved to the bone: x from -2 + 1 = -1 to 2 + 1 = 3, y from 2 - 0.5 to 2 + 0.5,
    // z from 3 to 5.
    expectBox(a.m_Box, {-1, 1.5f, 3}, {3, 2.5f, 5});
    // The bone moves; the actor's own fields stay as they were.
    bone->setPosition(vector3df(4, 2, 3));
    root->OnAnimate(0);
    a.UpdateBBox();
    expectBox(a.m_Box, {2, 1.5f, 3}, {6, 2.5f, 5});

    // The test holds the references to both objects, so the actor lets go of them before they are
    // dropped; it is itself destroyed later, at the end of the scope.
    a.m_pNode = nullptr;
    a.m_pTimeline = nullptr;
    timeline->drop();
    root->drop();
}

TEST(ActorBase, ReInitReturnsToTheSpawnPointStillAndInStateZeroButKeepsTheRest)
{
    CDynamicObject a(20);
    a.m_SpawnPos = vector3df(1, 2, 3);
    a.m_Pos = vector3df(5, 6, 7);
    a.m_LastPos = vector3df(4, 6, 7);
    // Clears both m_bVisible and m_bActive, which ReInit must not set again.
    a.SetAppear(false);
    a.m_State = 7;
    a.m_Speed = vector3df(1, 0, 2);
    a.m_ExtSpeed = vector3df(0, 3, 0);
    a.m_ExtAccel = vector3df(0, -84, 0);
    a.m_Accel = vector3df(0.5f, 0.25f, 9.0f);
    // ReInit copies this start value into m_bEnable, as the check after it shows.
    a.m_bEnableInit = false;
    a.m_AttackSfxKind = 4;
    a.m_FaceDir = vector3df(1, 0, 0);
    a.m_Kind = 9;
    a.SetManualMoveState({0, 0, 0}, {0, 1, 0}, 500, 1, 2, false);
    // Leaves something in the inbox, so that equal read and write indices after ReInit mean it was
    // emptied.
    MsgObject m = {};
    a.ReciveMsg(&m);

    a.ReInit();
    expectVector(a.m_Pos, 1, 2, 3);
    expectVector(a.m_LastPos, 1, 2, 3);
    EXPECT_EQ(0, a.m_State);
    expectVector(a.m_Speed, 0, 0, 0);
    expectVector(a.m_ExtSpeed, 0, 0, 0);
    expectVector(a.m_ExtAccel, 0, 0, 0);
    // Only z is set again, from 9 to -22.8; x and y keep the values given above.
    expectVector(a.m_Accel, 0.5f, 0.25f, -22.8f);
    EXPECT_FALSE(a.m_bEnable);
    EXPECT_EQ(-1, a.m_AttackSfxKind);
    // -1 means that no manual move is running.
    EXPECT_EQ(-1, a.m_ManualMoveTime);
    EXPECT_EQ(-1, a.m_ManualMoveNextAnim);
    EXPECT_EQ(a.m_InboxRead, a.m_InboxWrite);
    // Left as they were: visibility, facing, kind.
    EXPECT_FALSE(a.m_bVisible);
    EXPECT_FALSE(a.m_bActive);
    expectVector(a.m_FaceDir, 1, 0, 0);
    EXPECT_EQ(9, a.m_Kind);
}

class ManualMove : public ::testing::Test
{
protected:
    velmora::testing::ActorLevel Actors;
    // A reference into Actors, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    CLevel& Level = Actors.level;
};

TEST_F(ManualMove, ASecondLongMoveInThirtyMsFramesEndsAtItsTargetOnTheFramePastTheEnd)
{
    CDynamicObject a(20);
    // Arguments are start, target and time in milliseconds. The velocity is the way divided by the
    // time in seconds: (3, -4, 0) over 1 s. With the last argument true, the end of the move also
    // sets m_bAdvance.
    a.SetManualMoveState({1, 2, 3}, {4, -2, 3}, 1000, 0, 5, true);
    EXPECT_EQ(5, a.m_ManualMoveNextAnim);
    expectVector(a.m_Pos, 1, 2, 3);
    expectVector(a.m_MoveVel, 3, -4, 0);
    int frames = 0;
    // The limit of 100 keeps a move that fails to end from hanging the test.
    while (a.m_ManualMoveTime != -1 && frames < 100)
    {
        EXPECT_FALSE(Level.m_bActionDone);
        EXPECT_FALSE(Level.m_bAdvance);
        a.UpdateManualMove(30);
        ++frames;
    }
    // After 33 frames 990 ms have passed and the move still runs; frame 34 reaches 1020 ms. Moving
    // for all of that time would overshoot to x = 4.06, so the position must be held at the
    // target.
    EXPECT_EQ(34, frames) << "34 × 30 ms passes 1000 ms";
    expectVector(a.m_Pos, 4, -2, 3, 1e-4f);
    EXPECT_TRUE(Level.m_bActionDone);
    EXPECT_TRUE(Level.m_bAdvance);
}

TEST_F(ManualMove, AMoveOfNoTimeEndsWhereItStarted)
{
    CDynamicObject a(20);
    a.SetManualMoveState({1, 2, 3}, {4, 6, 3}, 0, 0, -1, false);
    // A time of 0 is taken as 1 ms, which avoids a division by zero: 3 / 0.001 = 3000 and 4 /
    // 0.001 = 4000.
    expectVector(a.m_MoveVel, 3000, 4000, 0, 1e-2f);
    a.UpdateManualMove(30);
    // One full frame at that velocity would carry the actor 90 along x, yet it has to stay at the
    // start.
    expectVector(a.m_Pos, 1, 2, 3, 1e-3f);
    EXPECT_EQ(-1, a.m_ManualMoveTime);
    EXPECT_TRUE(Level.m_bActionDone);
}

TEST(Projectile, FliesByItsVelocityWithoutCollision)
{
    CBullet b(4110);
    EXPECT_EQ(0, b.m_ActiveRange);
    EXPECT_FALSE(b.m_bEnableInit);
    EXPECT_TRUE(b.m_bProjectile);
    b.m_Pos = vector3df(1, 1, 1);
    b.m_MoveVel = vector3df(10, 0, 0);
    b.UpdatePos(30);
    // The velocity is per second and the time in milliseconds: 10 × 0.03 = 0.3.
    expectVector(b.m_Pos, 1.3f, 1, 1);
}

TEST(Projectile, ARestartHidesFreesAndParksEveryProjectile)
{
    velmora::testing::ActorLevel actors;
    CLevel& level = actors.level;
    // The constructor takes a type id (4110), while the pool is asked by bullet kind (207). Two
    // share kind 207, so one of them stays unused.
    CBullet* bullets[3] = {new CBullet(4110), new CBullet(4110), new CBullet(4112)};
    for (CBullet* b : bullets)
        b->m_Pos = b->m_SpawnPos = k_magic;
    velmora::testing::fillBulletPool(level, {{207, bullets[0]}, {207, bullets[1]}, {209, bullets[2]}});
    // Two are fired: taken, shown, placed where they start from.
    for (int kind : {207, 209})
    {
        // GetFreeBullet takes a slot and gives an actor uid, which FindObj turns into the actor.
        CDynamicObject* b = level.FindObj(level.GetFreeBullet(kind));
        ASSERT_NE(nullptr, b);
        b->SetAppear(true);
        // The spawn point moves away from the parking place too, so going back to m_SpawnPos is
        // not enough: the restart has to bring k_magic back itself.
        b->m_SpawnPos = b->m_Pos = vector3df(3, 4, 5);
        b->m_MoveVel = vector3df(0, 10, 0);
        b->m_State = 2;
    }

    level.Restart(false);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(level.m_pBulletUsed[i]);
        EXPECT_FALSE(bullets[i]->m_bVisible);
        EXPECT_FALSE(bullets[i]->m_bActive);
        EXPECT_EQ(0, bullets[i]->m_State);
        EXPECT_EQ(0, bullets[i]->m_ActiveRange);
        expectVector(bullets[i]->m_Pos, k_magic.X, k_magic.Y, k_magic.Z);
        expectVector(bullets[i]->m_LastPos, k_magic.X, k_magic.Y, k_magic.Z);
    }
    // Slots are handed out from the front. Were the first one still marked as used, bullets[1]
    // would come back instead.
    EXPECT_EQ(bullets[0]->m_ActorUid, static_cast<uint32_t>(level.GetFreeBullet(207))) << "the first slot again";
}

} // namespace
