// The level's camera controller: the frame's rules, the shake, the modes
// that follow the player and their set-ups, on the player bench.

#include "CameraBench.h"

#include <malloc.h>

#include <string>
#include <vector>

#include "ActorFlags.h"

using namespace cameratest;
using velmora::testing::RecordingActor;

namespace
{
const float k_pitch = -0.0072256629f;
} // namespace

// Update needs a target before it does anything, while Apply only copies the stored eye, look-at
// and up vectors to the scene's camera node. Keeping the two apart is what lets a view set by hand
// reach the node with nobody to follow.
TEST(CameraControl, WithoutTargetUpdateChangesNothingWhileApplyWritesTheStoredView)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    CCameraControl& c = b.cam();
    // The bench's constructor has already made the player the target, so it must be taken away
    // again here.
    c.m_pTarget = nullptr;
    c.StartLoopCam(); // a mode that moves every frame
    c.m_vEye = vector3df(1, 2, 3);
    // Deliberately not eye plus direction, which would be (1, 3, 3). Finding (4, 5, 6) on the node
    // shows that Apply passes the stored look-at on and does not work it out from m_vDir.
    c.m_vLookAt = vector3df(4, 5, 6);
    c.m_vDir = vector3df(0, 1, 0);
    c.m_vUp = vector3df(0, 1, 0);
    c.Update(33);
    expectVec(c.m_vEye, vector3df(1, 2, 3));
    expectVec(c.m_vLookAt, vector3df(4, 5, 6));
    c.Apply();
    expectVec(b.node()->getPosition(), vector3df(1, 2, 3));
    expectVec(b.node()->getTarget(), vector3df(4, 5, 6));
    expectVec(b.node()->getUpVector(), vector3df(0, 1, 0));
}

// The game sets no call observer: then the controller keeps nothing of the
// operations called on it, however many (the heap in use stays as it was),
// and an observer set later sees only what comes after.
TEST(CameraControl, CallsWithoutAnObserverLeaveNothingBehind)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    ASSERT_EQ(g_pCameraCallObserver, nullptr);
    CCameraControl& c = b.cam();
    // Taken after the bench is built, so that only what the loop allocates and keeps can change
    // the figure. mallinfo2 is a glibc call, which ties this test to that C library.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 10000; ++i)
    {
        c.ShakeScreen(1, true, 0.5f, 2);
        c.AttachToBlackHole(true);
        c.RotationXYBy(1.0f);
    }
    EXPECT_EQ(mallinfo2().uordblks, before) << "bytes in use after 30000 calls";
    // Constructing the log is what puts an observer in place, so its position in the test matters:
    // the 30000 calls above come before it and must not show up in the count of one below.
    CameraCallLog calls;
    c.ShakeScreen(2, false, 0.25f, 3);
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].name, "ShakeScreen");
    // Arguments are logged as floats in call order, so the bool false appears as 0.
    EXPECT_EQ(calls.calls[0].args, (std::vector<float>{2, 0, 0.25f, 3}));
}

TEST(CameraControl, FailingPlayerFreezesTheCameraButNotTheTransition)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    CCameraControl& c = b.cam();
    c.m_nMode = CAM_FOLLOW_SPEED;
    c.m_vEye = vector3df(0, 0, 5);
    c.m_vDir = vector3df(0, 1, 0);
    // The eye drifts with 0.7 of this speed: 3 * 0.7 * 0.033 s = 0.0693 along x and -1 * 0.7 *
    // 0.033 = -0.0231 along z.
    b.boy->m_ExtSpeed = vector3df(3, 0, -1);
    c.Update(33);
    expectVec(c.m_vEye, vector3df(0.0693f, 0, 5 - 0.0231f));
    expectVec(c.m_vLookAt, c.m_vEye + vector3df(0, 1, 0));

    // The external speed is still set, so without the freeze the next frame would move the eye by
    // the same amounts again.
    b.boy->m_Motion = MOTION_FAIL;
    const vector3df frozen = c.m_vEye;
    c.Update(33);
    expectVec(c.m_vEye, frozen);

    // The transition turns toward the player (0.85 above his feet) and
    // narrows the view to 0.39 of it over 500 ms; the eye stays.
    const float fov = b.node()->getFOV();
    // Puts the point 0.85 above his feet at exactly the eye's height and straight along +x from
    // it. The transition therefore runs from (0, 1, 0) to (1, 0, 0), and its factor can be read
    // directly from the components.
    b.place(vector3df(10, 0, 5 - 0.0231f - 0.85f));
    c.StartTransCam(true);
    c.Update(33);
    // One frame is 33 / 500 = 0.066 of the way. The two directions are blended linearly and the
    // result is not normalised, hence 0.066 and 1 - 0.066 = 0.934.
    expectVec(c.m_vDir, vector3df(0.066f, 0.934f, 0));
    expectVec(c.m_vEye, frozen);
    expectVec(c.m_vLookAt, frozen + vector3df(0.066f, 0.934f, 0));
    EXPECT_NEAR(b.node()->getFOV(), fov * (1 - 0.066f * 0.61f), 1e-5f);
    // With the frame above this makes 16 * 33 = 528 ms, just past the 500 ms, so the factor must
    // stop at 1.
    for (int i = 0; i < 15; ++i)
        c.Update(33);
    expectVec(c.m_vDir, vector3df(1, 0, 0));
    EXPECT_NEAR(b.node()->getFOV(), fov * 0.39f, 1e-5f);
    // A direction the transition would never produce; if it still wrote to m_vDir after its end,
    // this value would be lost.
    c.m_vDir = vector3df(0, 0, 1);
    c.Update(33); // past its end nothing changes
    expectVec(c.m_vDir, vector3df(0, 0, 1));
    // Stopping gives the node its full field of view back, which the backward run below takes as
    // its starting measure again.
    c.StopTransCam();
    EXPECT_FALSE(c.m_bTransCam);
    EXPECT_NEAR(b.node()->getFOV(), fov, 1e-5f);
    // Backward: the same values played from the end.
    c.StartTransCam(false);
    // m_vDir was (0, 0, 1) just before, yet no z appears in the result: the backward run uses the
    // two ends kept from the forward one, not the current direction. Its factor after one frame is
    // 1 - 0.066 = 0.934.
    c.Update(33);
    expectVec(c.m_vDir, vector3df(0.934f, 0.066f, 0));
    EXPECT_NEAR(b.node()->getFOV(), fov * (1 - 0.934f * 0.61f), 1e-5f);
}

// The shake is an offset in z that Apply adds to both eye and look-at on their way to the node.
// The stored vectors stay untouched, so the offsets cannot add up over the frames and the view
// direction does not tilt.
TEST(CameraControl, ShakeMovesOnlyTheWrittenViewFrameByFrame)
{
    struct Case
    {
        const char* what;
        int kind;
        int frames;
        // Expected z offset for each call of Apply, at a strength of 0.5. A single shake (kind 0)
        // goes down by the full strength and ends with half of it upward, then stays at 0; with a
        // length of one frame or less only that last step is left. A repeating shake (kind 1) goes
        // down on the first frame of each period and up on the others, so with three frames the
        // drop returns at frames 0, 3 and 6.
        std::vector<float> dz;
    };
    const Case cases[] = {
        {"one shake of two frames", 0, 2, {-0.5f, 0.25f, 0, 0}},
        {"one shake of one frame", 0, 1, {0.25f, 0, 0}},
        {"repeating, three frames", 1, 3, {-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f}},
        {"one shake of no length ends", 0, 0, {0.25f, 0, 0}},
        {"one shake of negative length ends", 0, -3, {0.25f, 0, 0}},
    };
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    CCameraControl& c = b.cam();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        c.m_vEye = vector3df(1, 2, 3);
        c.m_vLookAt = vector3df(1, 3, 3);
        c.ShakeScreen(k.kind, true, 0.5f, k.frames);
        for (size_t f = 0; f < k.dz.size(); ++f)
        {
            // Apply alone advances the shake; Update is not called in this test. A second Apply
            // within one game frame would therefore use up a step of it.
            c.Apply();
            EXPECT_NEAR(b.node()->getPosition().Z, 3 + k.dz[f], 1e-6f) << "frame " << f;
            EXPECT_NEAR(b.node()->getTarget().Z, 3 + k.dz[f], 1e-6f) << "frame " << f;
            EXPECT_EQ(b.node()->getPosition().Y, 2.0f);
        }
        expectVec(c.m_vEye, vector3df(1, 2, 3));
        expectVec(c.m_vLookAt, vector3df(1, 3, 3));
    }
    // With the second argument false no shake runs, even for the repeating kind, which would
    // otherwise show -0.5 on this first frame.
    c.ShakeScreen(1, false, 0.5f, 3);
    c.Apply();
    EXPECT_EQ(b.node()->getPosition().Z, 3.0f);
}

// The loop mode moves the eye along -y at 1.8 units per second. Once it passes -13, the eye and
// the actors are all moved forward by 26, so their positions relative to each other survive the
// jump.
TEST(CameraControl, LoopScrollsBackAndWrapsEveryActorForward)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    RecordingActor* a = b.actor(5, vector3df(1, 2, 3));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->m_pNode, nullptr);
    // Differs from m_Pos by 0.5 so that the wrap can be seen to move both by the same 26. If only
    // m_Pos moved, the distance covered since the last frame would look like a leap of 26 units.
    a->m_LastPos = vector3df(1, 1.5f, 3);
    CCameraControl& c = b.cam();
    // A wrong up vector on purpose: StartLoopCam has to set it back to +z.
    c.m_vUp = vector3df(1, 0, 0);
    // Just short of the limit: 20 ms at 1.8 units per second is 0.036, which takes the eye from
    // -12.99 to -13.026 and over it.
    c.m_vEye = vector3df(0, -12.99f, 4);
    c.m_vDir = vector3df(0, 1, 0);
    c.StartLoopCam();
    EXPECT_EQ(c.m_nMode, CAM_LOOP);
    expectVec(c.m_vUp, vector3df(0, 0, 1));
    c.Update(20); // -13.026 wraps to 12.974
    EXPECT_NEAR(c.m_vEye.Y, 12.974f, 1e-5f);
    expectVec(c.m_vLookAt, c.m_vEye + vector3df(0, 1, 0));
    expectVec(a->m_Pos, vector3df(1, 28, 3));
    expectVec(a->m_LastPos, vector3df(1, 27.5f, 3));
    // The scene node has to move along with the actor in the same frame, or he would be drawn 26
    // units behind.
    expectVec(a->m_pNode->getPosition(), vector3df(1, 28, 3));
    expectVec(b.boy->m_Pos, vector3df(0, 26, 0));

    // A frame without a wrap: the eye goes on by 1.8 * 0.033 = 0.0594 and the actors stay where
    // they are.
    c.Update(33);
    EXPECT_NEAR(c.m_vEye.Y, 12.974f - 0.0594f, 1e-5f);
    expectVec(a->m_Pos, vector3df(1, 28, 3));

    const float y = c.m_vEye.Y;
    // Stopping ends the scrolling but leaves the mode at CAM_LOOP, so m_nMode alone does not tell
    // whether the camera is moving.
    c.StopLoopCam();
    c.Update(33);
    EXPECT_EQ(c.m_vEye.Y, y);
    EXPECT_EQ(c.m_nMode, CAM_LOOP);
}

// This mode glides to the target eye at a fixed speed and raises m_bSnap only on a frame in which
// nothing changed. The frame that lands on the target still counts as a change, so snapping begins
// one frame later than the arrival.
TEST(CameraControl, BackToTargetSnapsOneFrameAfterArriving)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    b.lay({{0, -10, 0}, {0, 10, 0}}, vector3df(-1, 0, 0), 0, 10);
    CCameraControl& c = b.cam();
    c.SetControl(CAM_BACK_TO_TARGET, false);
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    const vector3df target = -dir * 15.5f; // no look-ahead, no height following
    c.m_vDir = dir;
    c.m_vEye = target + vector3df(1, 0, 0);
    c.Update(33); // 0.005 per ms toward it
    // 0.005 * 33 = 0.165 units of the one unit that separates them.
    expectVec(c.m_vEye, target + vector3df(1 - 0.165f, 0, 0));
    EXPECT_EQ(c.m_fLookAhead, 0.0f);
    // 0.1 is less than the step of 0.165, so the eye is put onto the target and does not overshoot
    // it; the check below allows no tolerance.
    c.m_vEye = target + vector3df(0.1f, 0, 0);
    c.Update(33); // within a step: onto it, a change
    expectVec(c.m_vEye, target, 0);
    EXPECT_FALSE(c.m_bSnap);
    c.Update(33); // nothing moved
    EXPECT_TRUE(c.m_bSnap);
    // A jump of 3 units would take many frames at 0.165 each; with m_bSnap raised it is made up in
    // a single one.
    b.place(vector3df(0, 3, 0));
    c.Update(33); // from now on it snaps
    expectVec(c.m_vEye, target + vector3df(0, 3, 0));
    expectVec(c.m_vLookAt, c.m_vEye + dir);
}

TEST(CameraControl, ManualMoveRunsLinearlyAndKeepsTheDistanceForZero)
{
    CameraCallLog calls;
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    CCameraControl& c = b.cam();
    c.m_fDistance = 12;
    c.m_vEye = vector3df(0, 0, 0);
    // A distance of 0 means keep the current one, here 12. The eye's goal is the given point moved
    // back by that distance against the view direction, and the 100 is the duration in
    // milliseconds.
    c.MoveTo(vector3df(5, 5, 1), 100, 0);
    EXPECT_EQ(c.m_nMode, CAM_MANUAL);
    EXPECT_EQ(c.m_fDistance, 12.0f);
    const vector3df dir = pitched(vector3df(-1, 0, 0)); // beside his facing (0, 1, 0)
    const vector3df target = vector3df(5, 5, 1) - dir * 12.0f;
    expectVec(c.m_vTargetEye, target);
    // The factor is not clamped on the frame that passes the duration.
    for (float f : {0.33f, 0.66f, 0.99f, 1.32f})
    {
        c.Update(33);
        expectVec(c.m_vEye, target * f, 1e-4f);
        expectVec(c.m_vDir, dir);
        expectVec(c.m_vLookAt, c.m_vEye + dir, 1e-4f);
    }
    c.Update(33);
    expectVec(c.m_vEye, target);

    c.MoveTo(vector3df(5, 5, 1), 100, 9);
    EXPECT_EQ(c.m_fDistance, 9.0f);
    expectVec(c.m_vTargetEye, vector3df(5, 5, 1) - dir * 9.0f);
    ASSERT_FALSE(calls.calls.empty());
    EXPECT_EQ(calls.calls.back().name, "MoveTo");
    EXPECT_EQ(calls.calls.back().args, (std::vector<float>{5, 5, 1, 100, 9}));
}

// The path point advances by m_fPathSpeed, but a frame crosses at most one segment boundary. What
// is left of the distance is kept in m_fPathDist for the next frame, while the position is held at
// the end of the segment reached.
TEST(CameraControl, PathPointMovesOneSegmentPerFrameAndStopsAtTheListsEnd)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    PathList* list = b.lay({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}, vector3df(-1, 0, 0));
    CCameraControl& c = b.cam();
    c.m_bFollowHeight = false;
    c.SetControl(CAM_PATH, true);
    EXPECT_EQ(c.m_fDistance, 19.0f);
    EXPECT_EQ(c.m_pPathList, list);
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    c.m_fPathSpeed = 100; // 3.3 units a frame
    // 3.3 units on a segment of length 1 leave 2.3 for the second segment. That is again more than
    // its length, so the point waits at its end, (0, 2, 0).
    c.Update(33);
    PathList::Iterator second = list->begin();
    ++second;
    EXPECT_TRUE(c.m_pPathNode == second);
    EXPECT_NEAR(c.m_fPathDist, 2.3f, 1e-5f);
    expectVec(c.m_vPathPos, vector3df(0, 2, 0));
    expectVec(c.m_vEye, vector3df(0, 2, 0) - dir * 19.0f); // snapped
    EXPECT_FALSE(c.m_bSnap);
    c.Update(33);
    // The frame before reached the third segment; this one runs off the list. The iterator becomes
    // a default-constructed one, which marks the end, and m_vPathPos keeps the last point.
    c.Update(33);
    EXPECT_TRUE(c.m_pPathNode == PathList::Iterator());
    expectVec(c.m_vPathPos, vector3df(0, 3, 0));
    expectVec(c.m_vTargetEye, vector3df(0, 3, 0) - dir * 19.0f);

    // At the end, with the eye already above the target point, the eye
    // stays and so does a direction that differs from the target's.
    c.m_vEye = c.m_vTargetEye;
    c.m_vDir = vector3df(-1, 0.5f, 0).normalize();
    c.Update(33);
    expectVec(c.m_vEye, vector3df(0, 3, 0) - dir * 19.0f);
    expectVec(c.m_vDir, vector3df(-1, 0.5f, 0).normalize());
    expectVec(c.m_vLookAt, c.m_vEye + c.m_vDir);
}

TEST(CameraControl, PathApproachTurnsAtMostThirtyDegreesASecond)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    b.lay({{0, 0, 0}, {0, 10, 0}}, vector3df(-1, 0, 0));
    CCameraControl& c = b.cam();
    c.SetControl(CAM_PATH, false);
    c.m_bFollowHeight = false;
    // Keeps the path point at the start of the list, so that the target eye stands still and only
    // the approach is measured.
    c.m_fPathSpeed = 0;
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    const vector3df target = -dir * 15.5f;
    // 0.2 units behind, looking along +y: a quarter turn to make.
    const float d = 0.2f;
    c.m_vEye = target + vector3df(0, -d, 0);
    c.m_vDir = vector3df(0, 1, 0);
    c.Update(33);
    // Speed 8.85 * 0.033; the turn step*θ/d exceeds 30°/s, so the step is
    // shortened to limit*d/θ.
    const float speed = 8.85f * 0.033f;
    // The approach speed builds up from 0 at 8.85 units per second squared, giving 0.29205 after
    // one frame.
    EXPECT_NEAR(c.m_fApproachSpeed, speed, 1e-6f);
    const float theta = std::acos(vector3df(0, 1, 0).dotProduct(dir));
    const float limit = 0.5235988f * 0.033f;
    // Makes sure the numbers really reach the limited case. The free step of about 0.0096 over a
    // distance of 0.2 would turn 0.076 of the quarter turn's 1.571 radians, against a limit of
    // 0.0173 per frame.
    ASSERT_GT(speed * 0.033f * theta / d, limit);
    // Turning and moving finish together, so a limited turn also shortens the move: 0.0173 * 0.2 /
    // 1.571 is about 0.0022 units.
    const float step = limit * d / theta;
    expectVec(c.m_vEye, vector3df(target.X, target.Y - d + step, target.Z));
    EXPECT_NEAR(std::acos(c.m_vDir.dotProduct(vector3df(0, 1, 0))), limit, 1e-4f);
    // Unlike the transition's blend, the turn made on the approach keeps the direction at unit
    // length.
    EXPECT_NEAR(c.m_vDir.getLength(), 1.0f, 1e-6f);
}

TEST(CameraControl, TargetEyeStaysBetweenThePlanesOfThePathsEnds)
{
    struct Case
    {
        float y;
        float eyeY;
    };
    // Look-ahead 1 along +y; the planes lie 1.5 inside either end.
    const Case cases[] = {{0, 1.5f}, {20, 18.5f}, {10, 11}};
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    b.lay({{0, 0, 0}, {0, 20, 0}}, vector3df(-1, 0, 0));
    CCameraControl& c = b.cam();
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.y);
        b.place(vector3df(0, k.y, 0));
        // place() does not touch the path position, so it has to be set to match where he stands.
        b.boy->m_PathPos = k.y;
        c.SetControl(CAM_TARGET, true);
        c.Update(33);
        EXPECT_NEAR(c.m_vEye.Y, k.eyeY, 1e-5f);
        EXPECT_NEAR(c.m_vEye.X, -15.5f * dir.X, 1e-5f);
        EXPECT_EQ(c.m_vEye.Z, c.m_vTargetEye.Z);
        expectVec(c.m_vLookAt, c.m_vEye + dir);
    }
}

// m_fLookAhead slides toward +1 or -1, depending on which way the player faces, but only while he
// counts as going. Otherwise it holds its value, so a standing player who turns round does not
// swing the camera.
TEST(CameraControl, LookAheadIsSmoothedOnlyWhileThePlayerGoes)
{
    struct Case
    {
        const char* what;
        int motion;
        float speed; // units per second since the last frame
        bool carried;
        const char* clip;
        bool smoothed;
    };
    // Running and slowing down count at any speed. Walking needs a speed somewhere above 0.1, with
    // 0.25 being enough, or the clip named exactly "run_turn". An idle player counts only when a
    // carrier moves him, not when he is merely pushed.
    const Case cases[] = {
        {"running on the spot", MOTION_RUN, 0, false, "", true},
        {"walking", MOTION_WALK, 0.25f, false, "", true},
        {"walking slowly", MOTION_WALK, 0.1f, false, "", false},
        {"idle, pushed", MOTION_IDLE, 1, false, "", false},
        {"idle, carried", MOTION_IDLE, 1, true, "", true},
        {"turning on the spot", MOTION_WALK, 0, false, "run_turn", true},
        {"a clip of another name", MOTION_WALK, 0, false, "run_turn2", false},
        {"slowing down", MOTION_SLOWDOWN, 0, false, "", true},
    };
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    RecordingActor* carrier = b.actor(5, vector3df(0, 0, -2));
    // A long list with the player in its middle keeps the planes near its ends out of the way.
    b.lay({{0, -50, 0}, {0, 50, 0}}, vector3df(-1, 0, 0), 0, 50);
    CCameraControl& c = b.cam();
    _is_forward = false; // the goal is -1
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        b.boy->m_Motion = k.motion;
        b.boy->m_Pos = vector3df(0, 0, 0);
        // The speed is seen only as the distance from the last position over the frame's 33 ms, so
        // it is laid out here as that distance.
        b.boy->m_LastPos = vector3df(0, -k.speed * 0.033f, 0);
        b.boy->m_pCarrier = k.carried ? carrier : nullptr;
        b.boy->m_CurAnimName = k.clip;
        c.SetControl(CAM_TARGET, false);
        // SetControl starts the look-ahead at 1; from 0 a single smoothed frame gives exactly
        // -0.033.
        c.m_fLookAhead = 0;
        c.Update(33);
        EXPECT_EQ(c.m_fLookAheadGoal, -1.0f);
        EXPECT_NEAR(c.m_fLookAhead, k.smoothed ? -0.033f : 0.0f, 1e-6f);
    }

    // 1 unit per second, never past the goal.
    b.boy->m_Motion = MOTION_RUN;
    b.boy->m_CurAnimName = "";
    c.SetControl(CAM_TARGET, false);
    EXPECT_EQ(c.m_fLookAhead, 1.0f);
    for (int i = 0; i < 60; ++i)
        c.Update(33);
    // 1 - 1.98 = -0.98. The next frame would reach -1.013 and is held at the goal of -1; the one
    // after shows that it stays there.
    EXPECT_NEAR(c.m_fLookAhead, 1 - 60 * 0.033f, 1e-4f);
    c.Update(33);
    c.Update(33);
    EXPECT_EQ(c.m_fLookAhead, -1.0f);
    _is_forward = true;
    c.Update(33);
    EXPECT_NEAR(c.m_fLookAhead, -1 + 0.033f, 1e-6f);
}

// Height is handled in two steps: the eye first moves to an ideal height over the player, at once
// when snapping and otherwise at a limited rate, and is then clamped so that his head stays within
// an angle above and below the view direction. The clamp also applies in the air, where the first
// step is skipped unless he hangs.
TEST(CameraControl, HeightFollowingKeepsTheHeadWithinItsPitchLimits)
{
    // The eye 15 units beside the player; the rule of a mode of no name
    // (height following, then onto the target eye) shows the height alone.
    const float h = 15;
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    const float a = std::asin(dir.Z);
    // The height from which the reference point appears 0.0923 radians below the view direction at
    // distance h, here about 1.498.
    const float ideal = -std::tan(a - 0.09232792f) * h;
    // The rate grows with the distance: 15 * 33 / 2500 = 0.198 per frame. A gap smaller than that,
    // such as the 0.1 of the close case, is closed at once.
    const float rate = h * 33 / 2500;
    struct Case
    {
        const char* what;
        float z0;
        bool snap, inAir, hang, reverse, fat, falling;
        float groundZ;
        float want;
    };
    // The clamped cases measure from a head point 1.2 above his feet. The eye may rise to about
    // 1.2 + 1.686 = 2.886, so 10 is brought down to that, while 2.498 in the air passes unchanged.
    // While falling the head point drops to his feet and the limit to 1.686, which now catches the
    // same 2.498. Downward, 17 degrees allow about -3.268 and the 13 of the fat player only
    // -2.149.
    const Case cases[] = {
        {"snap: the ideal height", 7, true, false, false, false, false, false, 0, ideal},
        {"snap, reversed gravity", 7, true, false, false, true, false, false, 0,
         -std::tan(0.09232792f - a) * h},
        {"snap: the ground height while not hanging", 7, true, false, false, false, false, false, -3, ideal - 3},
        {"snap: his own height while hanging", 7, true, false, true, false, false, false, -3, ideal},
        {"on the ground, far above", ideal + 1, false, false, false, false, false, false, 0, ideal + 1 - rate},
        {"on the ground, far below", ideal - 1, false, false, false, false, false, false, 0, ideal - 1 + rate},
        {"on the ground, close", ideal + 0.1f, false, false, false, false, false, false, 0, ideal},
        {"in the air the height stays", ideal + 1, false, true, false, false, false, false, 0, ideal + 1},
        {"hanging in the air it moves", ideal + 1, false, true, true, false, false, false, 0, ideal + 1 - rate},
        {"head 6 degrees below at most", 10, false, true, false, false, false, false, 0,
         1.2f - h * std::tan(a - 0.10471976f)},
        {"head 17 degrees above at most", -5, false, true, false, false, false, false, 0,
         1.2f - h * std::tan(a + 0.29670599f)},
        {"fat: 13 degrees", -5, false, true, false, false, true, false, 0, 1.2f - h * std::tan(a + 0.22689281f)},
        {"falling: the head point is his feet", ideal + 1, false, true, false, false, false, true, 0,
         -h * std::tan(a - 0.10471976f)},
    };
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    CCameraControl& c = b.cam();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // The flags are globals and would carry over from one case, or one test, to the next.
        velmora::testing::resetGameFlags();
        _is_in_air = k.inAir;
        _is_hang = k.hang;
        _is_G_reverse = k.reverse;
        b.place(vector3df(0, 0, 0));
        b.boy->m_GroundZ = k.groundZ;
        b.boy->m_SubType = k.fat ? CBoy::SUB_TYPE_FAT : CBoy::SUB_TYPE_NORMAL;
        b.boy->m_Speed = vector3df(0, 0, k.falling ? -1.0f : 0.0f);
        c.m_nMode = 9;
        c.m_bSnap = k.snap;
        c.m_vTargetDir = dir;
        c.m_vTargetEye = vector3df(h, 0, 0);
        c.m_vEye = vector3df(h, 0, k.z0);
        c.m_vDir = dir;
        c.Update(33);
        EXPECT_NEAR(c.m_vEye.Z, k.want, 1e-4f);
        EXPECT_EQ(c.m_vEye.X, h);
        // The upward limit is chosen from the player's sub type during Update, so a change of type
        // takes effect on the next frame.
        EXPECT_EQ(c.m_fMaxPitchUp, k.fat ? 0.22689281f : 0.29670599f);
    }
}

TEST(CameraControl, SetUpsOfTheCannonAndTheFixedView)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    b.lay({{0, 0, 0}, {0, 8, 0}}, vector3df(-1, 0, 0));
    CCameraControl& c = b.cam();
    c.m_fDistance = 10;
    b.place(vector3df(1, 2, 3));
    // The offsets follow his facing: 15.655 back against the view direction, 4.5 ahead of him and
    // 3.3 up. The direction gets no pitch here, unlike that of the fixed view below.
    c.SetControl(CAM_TO_TARGET, false); // 15.655 back, whatever the distance
    expectVec(c.m_vTargetDir, vector3df(-1, 0, 0));
    expectVec(c.m_vTargetEye, vector3df(1 + 15.655f, 2 + 4.5f, 3 + 3.3f));
    _is_forward = false; // he faces -y
    c.SetControl(CAM_TO_TARGET, false);
    expectVec(c.m_vTargetDir, vector3df(1, 0, 0));
    expectVec(c.m_vTargetEye, vector3df(1 - 15.655f, 2 - 4.5f, 3 + 3.3f));

    // Neither his place nor his facing matters here: the view uses the segment's own camera
    // direction and m_fDistance, which is why the 10 set above shows up only now.
    c.SetControl(CAM_FIXED, false); // the middle of the first segment
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    expectVec(c.m_vTargetDir, dir);
    expectVec(c.m_vTargetEye, vector3df(0, 4, 0) - dir * 10.0f);
    c.m_vEye = vector3df(20, 20, 20);
    c.Update(33); // moving toward it
    // The step of 0.005 * 33 = 0.165 is measured along the straight line to the target, not on
    // each axis.
    EXPECT_NEAR(c.m_vEye.getDistanceFrom(vector3df(20, 20, 20)), 0.165f, 1e-5f);
    EXPECT_EQ(c.m_nMode, CAM_FIXED);
}

TEST(CameraControl, SetUpsLeaveTheViewAloneWithoutAPathList)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    ASSERT_EQ(b.boy->m_PathGraph.m_pCurPathList, nullptr);
    CCameraControl& c = b.cam();
    const irr::core::plane3df begin(vector3df(1, 0, 0), 2.0f);
    const irr::core::plane3df end(vector3df(0, 0, 1), 3.0f);
    for (int mode : {CAM_TARGET, CAM_PATH, CAM_FIXED})
    {
        SCOPED_TRACE(mode);
        // Recognisable values, set again for each mode because the Update at the end of the round
        // may change them.
        c.m_planeBegin = begin;
        c.m_planeEnd = end;
        c.m_vTargetEye = vector3df(4, 5, 6);
        c.m_vTargetDir = vector3df(0, 1, 0);
        c.SetControl(mode, false);
        EXPECT_TRUE(c.m_planeBegin == begin);
        EXPECT_TRUE(c.m_planeEnd == end);
        expectVec(c.m_vTargetEye, vector3df(4, 5, 6));
        expectVec(c.m_vTargetDir, vector3df(0, 1, 0));
        // No result is checked afterwards; the frame only has to get through without a path list.
        c.Update(33);
    }
}

// While held, the camera follows the point where the player was when the hold began. On release
// the gap between that point and him is moved into the look-ahead, so the followed point is the
// same before and after.
TEST(CameraControl, ReleasingTheHeldPointKeepsTheViewWhereItWas)
{
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    b.lay({{0, -10, 0}, {0, 10, 0}}, vector3df(-1, 0, 0), 0, 10);
    CCameraControl& c = b.cam();
    c.SetControl(CAM_TARGET, true);
    c.AttachToBlackHole(true);
    EXPECT_TRUE(c.m_bHeld);
    b.place(vector3df(0, 2, 0));
    c.Update(33);
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    // Followed: the held point, 1 ahead.
    EXPECT_NEAR(c.m_vEye.Y, 1.0f, 1e-5f);
    c.AttachToBlackHole(false);
    EXPECT_FALSE(c.m_bHeld);
    // The held point is y = 0 and he now stands at 2, so 1 becomes -1, and 2 - 1 is again the 1
    // that was followed before.
    EXPECT_NEAR(c.m_fLookAhead, 1.0f - 2.0f, 1e-6f);
    // Idle, he does not count as going, so the look-ahead stays at -1. A moving player would have
    // it slide back toward its goal and the view would shift.
    b.boy->m_Motion = MOTION_IDLE;
    c.Update(33);
    EXPECT_NEAR(c.m_vEye.Y, 1.0f, 1e-5f);
    EXPECT_NEAR(c.m_vEye.X, -15.5f * dir.X, 1e-5f);
}

TEST(CameraControl, ControlEndsHoldAndTransitionAndTakesCameraZero)
{
    CameraCallLog calls;
    CameraBench b;
    ASSERT_NE(b.boy, nullptr);
    CCameraControl& c = b.cam();
    // State left over from an earlier mode, each value different from what SetControl must leave
    // behind.
    c.m_bHeld = true;
    c.m_bTransCam = true;
    c.m_fApproachSpeed = 2;
    c.m_vUp = vector3df(1, 0, 0);
    // Makes another camera current, so that the return to index 0 is the work of SetControl.
    ASSERT_EQ(b.bench.scene().SetCurCamera(1), 1);
    c.SetControl(CAM_FOLLOW_SPEED, true);
    EXPECT_FALSE(c.m_bHeld);
    EXPECT_FALSE(c.m_bTransCam);
    EXPECT_EQ(c.m_fApproachSpeed, 0.0f);
    expectVec(c.m_vUp, vector3df(0, 0, 1));
    EXPECT_TRUE(c.m_bSnap);
    EXPECT_EQ(c.m_fLookAhead, 1.0f);
    EXPECT_EQ(b.bench.scene().GetCurCameraIdx(), 0);
    ASSERT_FALSE(calls.calls.empty());
    EXPECT_EQ(calls.calls.back().name, "SetControl");
    EXPECT_EQ(calls.calls.back().args, (std::vector<float>{CAM_FOLLOW_SPEED, 1}));
}
