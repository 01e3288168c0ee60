// The player's frame update, frame by frame on a bench level: the per-frame
// flags and message record, jumps and the cap in the air, the timers and
// their colours, the swirl, the camera yaw, the cannon's flight and the
// level-clear picture, the phone shake, the snowball, the intro and the
// free move.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CameraCallLog.h"
#include "CMainGame.h"
#include "CMotionSensor.h"
#include "IBillboardSceneNode.h"
#include "ISceneNode.h"
#include "ByteOutput.h"
#include "ImageFiles.h"
#include "SMaterial.h"
#include "LevelBuilder.h"
#include "MotionSensorGuard.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"
#include "Shapes.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using velmora::testing::PlayerBench;
using velmora::testing::RecordingActor;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::atLevel;
using velmora::testing::kitFiles;
using velmora::testing::makeActor;

namespace
{

//! One frame of dt ms: the records (event, code, value, ...) queued, the
//! player's update, then the scene animates.
void step(PlayerBench& p, int dt = 30, const std::vector<int>& records = {})
{
    // Records are appended, so any still waiting are handled first. Each one is three numbers, and
    // a list whose length is not a multiple of three would shift all that follow.
    p.boy->m_InputQueue.insert(p.boy->m_InputQueue.end(), records.begin(), records.end());
    // The step is kept in seconds beside the milliseconds passed to Update. Both must describe the
    // same frame: 30 ms is 0.03.
    p.boy->m_Step = dt / 1000.0f;
    // The player updates before the bench moves on, so in his update he sees the clock and the
    // animation as the previous frame left them.
    p.boy->Update(dt);
    p.bench.frame(dt);
}

//! The player standing in the air at (0, 2, z), facing +y.
void standAt(CBoy& boy, float z, int motion = MOTION_IDLE)
{
    // The last position moves with the current one; otherwise the jump in height would look like a
    // fall to IsFalling.
    boy.m_Pos = boy.m_LastPos = vector3df(0, 2, z);
    // Back to "no motion", so that the motion is entered afresh even when it is the one he is
    // already in.
    boy.m_Motion = -1;
    boy.SetMotion(motion);
    // Cleared after SetMotion, since entering a motion may give him a speed. A test that needs one
    // sets it after this call.
    boy.m_Speed = vector3df(0, 0, 0);
}

irr::video::SColor meshColour(CBoy& boy)
{
    return boy.m_pMeshNode->getMaterial(0).Diffuse;
}

// The third number of a record is its value, which stays 0 for these key events; only the stick
// records further down carry data in it.
const std::vector<int> k_jumpPress = {INPUT_EVENT_PRESSED, INPUT_JUMP, 0};
const std::vector<int> k_jumpHeld = {INPUT_EVENT_HELD, INPUT_JUMP, 0};
const std::vector<int> k_jumpUp = {INPUT_EVENT_RELEASED, INPUT_JUMP, 0};

TEST(PlayerUpdate, PerFrameFlagsAndTheMessageRecord)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 5);
    RecordingActor* a = makeActor<RecordingActor>(p.bench.level(), p.bench.scene(), 20, 6, vector3df(0, 8, 0));
    ASSERT_NE(a, nullptr);

    // All of these are raised by hand so that one frame can be seen to take them down.
    boy.m_bOnCarrier = boy.m_bExclusiveUpdate = boy.m_bAtSurface = boy.m_bNoBrake = true;
    _is_ext_speed = true;
    p.bench.level().m_bSkipped = true;
    EXPECT_EQ(boy.TestSendMessage(MSG_TOUCH, a->m_ActorUid, nullptr), 1);
    EXPECT_EQ(boy.TestSendMessage(MSG_TOUCH, a->m_ActorUid, nullptr), 0) << "once per frame";
    // The motion is only queued here. The update enters it and then puts m_NextMotion back to -1,
    // so it is not entered again in the frame after.
    boy.SetNextMotion(MOTION_FALL, "fall_1", true);
    step(p);
    EXPECT_FALSE(boy.m_bOnCarrier);
    EXPECT_FALSE(boy.m_bExclusiveUpdate);
    EXPECT_FALSE(boy.m_bAtSurface);
    EXPECT_FALSE(boy.m_bNoBrake);
    EXPECT_FALSE(_is_ext_speed);
    EXPECT_FALSE(p.bench.level().m_bSkipped);
    // The queued motion came first, with its clip.
    EXPECT_EQ(boy.m_Motion, MOTION_FALL);
    EXPECT_STREQ(boy.GetCurAnimName(), "fall_1");
    EXPECT_EQ(boy.m_NextMotion, -1);
    // A new frame: the same message goes out again, once.
    EXPECT_EQ(boy.TestSendMessage(MSG_TOUCH, a->m_ActorUid, nullptr), 1);
    EXPECT_EQ(boy.TestSendMessage(MSG_TOUCH, a->m_ActorUid, nullptr), 0);
    a->ProcessMessage();
    // Four sends in two frames give two messages, one for each frame.
    EXPECT_EQ(a->ids(), (std::vector<int>{MSG_TOUCH, MSG_TOUCH}));
}

//! Heights of the player after each frame of a standing jump pressed in
//! frame 0 and released after holdFrames frames, until he falls again.
struct JumpRun
{
    // Element f of both vectors belongs to the end of frame f, so the height and the motion of a
    // frame can be read side by side.
    std::vector<float> z;
    std::vector<int> motion;
    // Starts far below any height used here, so the first frame replaces it.
    float apex = -1e9f;
};

JumpRun standingJump(PlayerBench& p, int holdFrames)
{
    JumpRun run;
    // The run takes 60 frames, 1.8 s, whatever the hold, which leaves time for the top of the
    // longer jump too.
    for (int f = 0; f < 60; ++f)
    {
        // With a hold of 1 the key is pressed in frame 0, released in frame 1 and then silent.
        // With 10 it is held in frames 1 to 9 and released in frame 10.
        std::vector<int> records = f == 0 ? k_jumpPress : (f < holdFrames ? k_jumpHeld : (f == holdFrames ? k_jumpUp : std::vector<int>()));
        step(p, 30, records);
        run.z.push_back(p.boy->m_Pos.Z);
        run.motion.push_back(p.boy->m_Motion);
        run.apex = std::max(run.apex, p.boy->m_Pos.Z);
    }
    return run;
}

TEST(PlayerUpdate, StandingJumpTappedAndHeld)
{
    // Filled by the pass with hold 1 and read by the pass with hold 10, so the tapped jump has to
    // stay first in the list.
    float apexTapped = 0.0f;
    for (int hold : {1, 10})
    {
        PlayerBench p;
        ASSERT_NE(p.boy, nullptr);
        standAt(*p.boy, 10);
        const JumpRun run = standingJump(p, hold);
        // Into the jump within the press frame, then the fall from the top.
        EXPECT_EQ(run.motion[0], MOTION_JUMP);
        // Counts the frames still in the jump, so it ends as the index of the first frame in
        // another motion. The assert after the loop covers a jump that never ends, before that
        // index is used.
        size_t top = 0;
        while (top < run.motion.size() && run.motion[top] == MOTION_JUMP)
            ++top;
        ASSERT_LT(top, run.motion.size());
        EXPECT_EQ(run.motion[top], MOTION_FAST_FALL);
        // The height of one frame at take-off speed, about 0.32, is the tolerance for stepping in
        // whole frames. The expected 2.475 is the free rise v * v / (2 * g) = 10.623559 *
        // 10.623559 / 45.6.
        const float rise = 10.623559f * 0.03f;
        if (hold == 1)
        {
            apexTapped = run.apex - 10.0f;
            EXPECT_NEAR(apexTapped, 2.475f, rise);
        }
        else
        {
            // Held: the take-off speed is kept while the hold is at most
            // 125 ms, so he rises the same height in each of those frames.
            const float first = run.z[1] - run.z[0];
            EXPECT_NEAR(run.z[2] - run.z[1], first, 1e-4f);
            EXPECT_NEAR(run.z[3] - run.z[2], first, 1e-4f);
            // One frame of gravity takes 22.8 * 0.03 = 0.684 off the speed, so the rise of a frame
            // shrinks by about 0.02; 0.01 separates that clearly from rounding.
            EXPECT_LT(run.z[4] - run.z[3], first - 0.01f) << "the hold has ended";
            const float gain = run.apex - 10.0f - apexTapped;
            EXPECT_GE(gain, 0.6f);
            // Keeping the take-off speed for 125 ms can add at most 10.62 * 0.125 = 1.33 to the
            // tapped height.
            EXPECT_LE(gain, 1.33f);
        }
    }
}

TEST(PlayerUpdate, HeldJumpOpensTheCapAfterFallAndHold)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 50, MOTION_FALL);
    // The frame numbers below count from an air time of 0, so it is set explicitly.
    boy.m_AirTime = 0;
    // The hold counts once the fall is older than 399 ms (from frame 15 on)
    // and opens the cap at 100 ms of hold.
    for (int f = 1; f <= 17; ++f)
    {
        step(p, 30, k_jumpHeld);
        ASSERT_EQ(boy.m_Motion, MOTION_FALL) << "frame " << f;
    }
    // Frames 15, 16 and 17 add 30 ms each. The fall's age is compared before the frame's own time
    // is added: 390 in frame 14 is too young, 420 in frame 15 is enough. The next held frame makes
    // 120 and passes the 100.
    EXPECT_EQ(boy.m_CapHoldTime, 90);
    step(p, 30, k_jumpHeld);
    EXPECT_EQ(boy.m_Motion, MOTION_CAP_OPEN);
    EXPECT_STREQ(boy.GetCurAnimName(), "cap_open");
    step(p, 30, k_jumpUp);
    EXPECT_EQ(boy.m_Motion, MOTION_CAP_CLOSE);
    // Closing the cap also drops the collected hold, so a new press has to gather its time again
    // from 0.
    EXPECT_EQ(boy.m_CapHoldTime, 0);
}

TEST(PlayerUpdate, HurtFallsByTheLatestAfter667ms)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 50, MOTION_HURT);
    // Gravity takes about 0.68 off per frame, so after 24 frames some 3.6 of upward speed is left.
    // The fall can therefore come only from the time limit, not from passing the top.
    boy.m_Speed.Z = 20.0f; // still rising fast when the time runs out
    // This is the separate blinking time. It is longer than the 720 ms of the test, so its end
    // cannot cause the change of motion.
    boy.m_HurtTime = 2000;
    for (int f = 1; f <= 23; ++f)
        step(p);
    // The frame compares the time gathered before it: frame 23 sees 660 ms and stays, frame 24
    // sees 690 and leaves.
    EXPECT_EQ(boy.m_Motion, MOTION_HURT);
    step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_FAST_FALL) << "at 690 ms";
}

TEST(PlayerUpdate, HurtBlinkAndTimers)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    ASSERT_NE(boy.m_pMeshNode, nullptr);
    standAt(boy, 50);
    // Green and blue fade with the distance of the remaining time from 100: at 100 he is white, at
    // 120 the distance 20 gives 204 (0xCC), and at 0 the distance 100 gives full red. A time that
    // was already 0 before the frame gives white, so the colour does not stick.
    const struct
    {
        int hurt, wantHurt;
        irr::u32 wantColour;
    } blink[] = {
        {150, 120, 0xFFFFCCCC}, // 255 - 20 * 255 / 100 = 204
        {130, 100, 0xFFFFFFFF}, // the middle of the period is white
        {20, 0, 0xFFFF0000},    // below 0: 0 and red for that frame
        {0, 0, 0xFFFFFFFF},
    };
    for (const auto& c : blink)
    {
        boy.m_HurtTime = c.hurt;
        step(p);
        EXPECT_EQ(boy.m_HurtTime, c.wantHurt);
        EXPECT_EQ(meshColour(boy).color, c.wantColour) << "hurt " << c.hurt;
    }

    // Cool-down, hit window, hip landing, jump-out and snowball times.
    boy.m_AttackCoolDown = 50;
    // The hit window counts frames, not milliseconds: the counter goes from 2 to 3 and the hits
    // are kept; in the next frame both fall to 0.
    boy.m_HitCount = 2;
    boy.m_HitFrame = 2;
    boy.m_HipLandFrames = 1;
    boy.m_JumpOutTime = 40;
    boy.m_SnowballTime = 10;
    step(p);
    EXPECT_EQ(boy.m_AttackCoolDown, 20);
    EXPECT_EQ(boy.m_HitFrame, 3);
    EXPECT_EQ(boy.m_HitCount, 2);
    EXPECT_EQ(boy.m_HipLandFrames, 0);
    EXPECT_EQ(boy.m_JumpOutTime, 10);
    EXPECT_EQ(boy.m_SnowballTime, 0);
    step(p);
    // 20 - 30 would be below zero. The timers stop at 0, so code that tests them for 0 sees them
    // as finished.
    EXPECT_EQ(boy.m_AttackCoolDown, 0);
    EXPECT_EQ(boy.m_HitFrame, 0);
    EXPECT_EQ(boy.m_HitCount, 0);
    EXPECT_EQ(boy.m_JumpOutTime, 0);
}

//! The kit's player put into play and standing, his appearance skipped.
void putIntoPlay(CBoy& boy)
{
    // ReInit comes first because it starts the appearance and sets its time, which the next two
    // lines cancel. Standing comes last, so that the idle motion replaces the one ReInit entered.
    boy.ReInit();
    boy.m_bIntro = false;
    boy.m_IntroTime = 0;
    standAt(boy, 50);
}

TEST(PlayerUpdate, FatBlinksTwentySecondsThenNormal)
{
    PlayerBench p(atLevel(8));
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    putIntoPlay(boy);
    boy.m_SubType = CBoy::SUB_TYPE_FAT;
    boy.m_FatTime = 20000;
    step(p);
    // Only blue is lowered, to 153 (0x99), which tints him yellow; the hurt blink lowers green and
    // blue together and so tints him red.
    EXPECT_EQ(meshColour(boy).color, 0xFFFFFF99u) << "19970: 255 - 20 * 255 / 50 = 153";
    for (int f = 2; f <= 666; ++f)
    {
        step(p);
        ASSERT_EQ(boy.m_SubType, CBoy::SUB_TYPE_FAT) << "frame " << f;
    }
    // 20000 - 666 * 30 leaves 20 ms. Frame 667 uses them up, and within that frame the form, the
    // timer and the colour must all go back.
    EXPECT_EQ(boy.m_FatTime, 20);
    step(p);
    EXPECT_EQ(boy.m_SubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(boy.m_FatTime, 0);
    EXPECT_EQ(meshColour(boy).color, 0xFFFFFFFFu);

    // The saucer's time ends in the normal form, standing.
    boy.m_UfoTime = 45;
    boy.SetMotion(MOTION_IDLE);
    // The form is set before the motion is entered, as in SaucerSinksWithTheStickCentred, where
    // entering it as the saucer leaves him without gravity. The 45 ms then last into the second
    // frame: 15, then 0.
    boy.m_SubType = CBoy::SUB_TYPE_UFO;
    boy.SetMotion(MOTION_WALK_AUTO_ALT);
    step(p);
    EXPECT_EQ(boy.m_SubType, CBoy::SUB_TYPE_UFO);
    step(p);
    EXPECT_EQ(boy.m_SubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(boy.m_Motion, MOTION_IDLE);
    EXPECT_EQ(boy.m_UfoTime, 0);
}

//! A black hole at (0, 4, 5) that holds the player in its swirl.
RecordingActor* swallowedBy(PlayerBench& p)
{
    RecordingActor* hole = makeActor<RecordingActor>(p.bench.level(), p.bench.scene(), 20, WP_BLACK_HOLE,
                                                     vector3df(0, 4, 5));
    if (!hole)
        return nullptr;
    // A known number of lives, so that the one lost by failing shows as 4.
    p.bench.level().m_nLives = 5;
    standAt(*p.boy, 6);
    // Moved to one unit straight above the hole. Standing him leaves Y at 2, and the last position
    // keeps that value.
    p.boy->m_Pos = vector3df(0, 4, 6);
    // The hole has to be the touched actor before the swirl is entered, and the swirl is entered
    // before the swallowing.
    p.boy->m_pTouched = hole;
    p.boy->SetMotion(MOTION_SWIRL);
    p.boy->SetMotion(MOTION_SWALLOWED);
    return hole;
}

TEST(PlayerUpdate, SwallowedFailsOnceTheRadiusIsSpent)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    RecordingActor* hole = swallowedBy(p);
    ASSERT_NE(hole, nullptr);
    ASSERT_FLOAT_EQ(boy.m_SwirlRadius, 1.2f);
    // 1.2 to 0.01 at 0.5 per second: 2.38 s, so frame 80 of 30 ms.
    for (int f = 1; f <= 79; ++f)
    {
        step(p);
        ASSERT_EQ(boy.m_Motion, MOTION_SWALLOWED) << "frame " << f;
    }
    step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_FAIL);
    // Exactly one life goes, although he was held in the hole for 80 frames.
    EXPECT_EQ(p.bench.level().m_nLives, 4);
}

TEST(PlayerUpdate, SwallowedThroughALongFrameStaysFinite)
{
    // The radius shrinks by 0.5 per second: 2400 ms would take 1.2 to 0 and 3000 ms to -0.3. It
    // has to stop at 0.01, since an angle worked out by dividing by the radius would no longer be
    // finite.
    for (int dt : {2400, 3000})
    {
        PlayerBench p;
        ASSERT_NE(p.boy, nullptr);
        CBoy& boy = *p.boy;
        ASSERT_NE(swallowedBy(p), nullptr);
        step(p, dt);
        EXPECT_EQ(boy.m_Motion, MOTION_FAIL) << dt;
        EXPECT_FLOAT_EQ(boy.m_SwirlRadius, 0.01f) << dt;
        EXPECT_TRUE(std::isfinite(boy.m_SwirlAngle)) << dt;
        EXPECT_TRUE(std::isfinite(boy.m_Pos.X) && std::isfinite(boy.m_Pos.Y) && std::isfinite(boy.m_Pos.Z)) << dt;
    }
}

TEST(PlayerUpdate, CameraYawChase)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    // What one 30 ms frame adds to the yaw speed, about 0.00175 radians per second. The checks
    // below count in multiples of it.
    const float s = 30 * 0.058177646f / 1000.0f;

    // Walking forward: toward -10 degrees, faster each frame up to 20 degrees/s.
    boy.m_Motion = MOTION_WALK;
    _is_forward = true;
    boy.m_CamYaw = 0.2f;
    boy.m_CamYawSpeed = 0.0f;
    // The camera step is called by itself, without the rest of the update, so the motion and
    // direction written by hand stay as they are.
    boy.UpdateCameraOffset(30);
    EXPECT_FLOAT_EQ(boy.m_CamYawTarget, -0.17453293f);
    EXPECT_FLOAT_EQ(boy.m_CamYawSpeed, s);
    // The speed grows first and the yaw then moves by the new speed, so the camera already turns
    // in the first frame.
    EXPECT_FLOAT_EQ(boy.m_CamYaw, 0.2f - 30 * s / 1000.0f);
    float last = boy.m_CamYaw;
    // 400 frames are 12 s. The top speed needs 0.349 / 0.0582 = 6 s and the target is reached
    // earlier, so the loop covers the approach, the stop and the cap.
    for (int f = 0; f < 400; ++f)
    {
        boy.UpdateCameraOffset(30);
        ASSERT_LE(boy.m_CamYaw, last);
        ASSERT_GE(boy.m_CamYaw, -0.17453293f) << "never past the target";
        ASSERT_LE(boy.m_CamYawSpeed, 0.34906587f);
        last = boy.m_CamYaw;
    }
    EXPECT_EQ(boy.m_CamYaw, -0.17453293f) << "stops on the target";
    // The speed goes on growing to its cap while the yaw rests on the target, so the clamp on the
    // yaw is what keeps the camera still.
    EXPECT_FLOAT_EQ(boy.m_CamYawSpeed, 0.34906587f);

    // Backward the target is +10 degrees; running looks straight.
    _is_forward = false;
    boy.UpdateCameraOffset(30);
    EXPECT_FLOAT_EQ(boy.m_CamYawTarget, 0.17453293f);
    boy.m_Motion = MOTION_RUN;
    boy.UpdateCameraOffset(30);
    EXPECT_FLOAT_EQ(boy.m_CamYawTarget, 0.0f);

    // Standing holds where it is, the chase starting again from rest;
    // jumping chases twice as fast.
    boy.m_Motion = MOTION_IDLE;
    const float held = boy.m_CamYaw;
    boy.UpdateCameraOffset(30);
    // Standing resets the speed to 0 and then adds one frame's growth, so s is left and not the
    // 0.349 from before. The yaw does not move because the target is set to where it is.
    EXPECT_FLOAT_EQ(boy.m_CamYawSpeed, s);
    EXPECT_EQ(boy.m_CamYawTarget, held);
    EXPECT_EQ(boy.m_CamYaw, held);
    boy.m_Motion = MOTION_CAP_CLOSE;
    _is_forward = true;
    boy.UpdateCameraOffset(30);
    // s is left from the standing frame and this frame adds twice s, which makes 3 * s.
    EXPECT_FLOAT_EQ(boy.m_CamYawSpeed, 3 * s);
    EXPECT_FLOAT_EQ(boy.m_CamYawTarget, -0.17453293f);
}

TEST(PlayerUpdate, CannonFlightEndsEightUnitsOut)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 5, MOTION_FLY_OUT);
    // The flight's length is measured from this point, so it must be the position he starts from.
    boy.m_CircleCenter = boy.m_Pos;
    // 10 units per second is 0.3 per frame: 26 frames reach 7.8, still inside 8 units, and the
    // 27th reaches 8.1 and ends the flight.
    boy.m_ExtSpeed = vector3df(0, 10, 0);
    // Created before the frames run, so that the camera call made in the last one is in its list.
    velmora::testing::CameraCallLog cam;
    for (int f = 1; f <= 26; ++f)
        step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_FLY_OUT);
    EXPECT_NEAR(boy.m_Pos.Y, 2 + 7.8f, 1e-3f) << "no collision, no gravity";
    EXPECT_FLOAT_EQ(boy.m_Pos.Z, 5.0f);
    step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_LEVEL_CLEAR);
    EXPECT_FLOAT_EQ(boy.m_Pitch, -1.5707964f);
    bool follow = false;
    for (const velmora::testing::CameraCall& c : cam.calls)
        follow = follow || (c.name == "SetControl" && !c.args.empty() && c.args[0] == CAM_FOLLOW_SPEED);
    EXPECT_TRUE(follow);
    // The speed is in pixels per millisecond and is chosen so that the picture reaches X 400 in
    // 500 ms from wherever he was on the screen; its height does not change.
    EXPECT_FLOAT_EQ(boy.m_ClearScreenSpeed.X, (400.0f - boy.m_ClearScreenPos.X) / 500.0f);
    EXPECT_FLOAT_EQ(boy.m_ClearScreenSpeed.Y, 0.0f);
}

TEST(PlayerUpdate, LevelClearScreenPath)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    const float W = static_cast<float>(p.bench.game().m_nScreenWidth);
    // The last leg goes right from X 10 to the middle, so the screen must be wide enough for the
    // middle to lie beyond 10.
    ASSERT_GT(W, 40.0f);
    standAt(boy, 5, MOTION_LEVEL_CLEAR);
    boy.m_ClearScreenPos = irr::core::vector2df(100, 300);
    // 0.6 pixels per millisecond for 500 ms takes X from 100 to 400, the end of the first leg.
    boy.m_ClearScreenSpeed = irr::core::vector2df(0.6f, 0);
    for (int f = 0; f < 5; ++f)
        step(p, 100);
    EXPECT_NEAR(boy.m_ClearScreenPos.X, 400.0f, 1e-3f);
    EXPECT_NEAR(boy.m_ClearScreenPos.Y, 300.0f, 1e-3f);
    step(p, 100); // past 500: off to the top left
    // Only 600 ms have passed, but the clock is moved on to 1000, the start of the second leg.
    // That leg takes 1500 ms from (400, 300) to (10, 160), hence the two speeds below.
    EXPECT_EQ(boy.m_ClearTime, 1000);
    EXPECT_NEAR(boy.m_ClearScreenSpeed.X, -390.0f / 1500.0f, 1e-6f);
    EXPECT_NEAR(boy.m_ClearScreenSpeed.Y, -140.0f / 1500.0f, 1e-6f);
    for (int f = 0; f < 15; ++f)
        step(p, 100);
    EXPECT_EQ(boy.m_ClearTime, 2500);
    EXPECT_NEAR(boy.m_ClearScreenPos.X, 10.0f, 1e-2f);
    EXPECT_NEAR(boy.m_ClearScreenPos.Y, 160.0f, 1e-2f);
    step(p, 100); // past 2500: toward the middle
    // The clock jumps again, from 2500 to 4000, and the picture then waits until 4500 before it
    // moves right.
    EXPECT_EQ(boy.m_ClearTime, 4000);
    EXPECT_NEAR(boy.m_ClearScreenSpeed.X, (W / 2 - 10.0f) / 1500.0f, 1e-5f);
    for (int f = 0; f < 4; ++f)
        step(p, 100);
    EXPECT_NEAR(boy.m_ClearScreenPos.X, 10.0f, 1e-2f) << "held until 4500";
    // 3 s cover the rest of the wait and the 1.5 s of the last leg, whatever the width of the
    // screen.
    for (int f = 0; f < 30; ++f)
        step(p, 100);
    // It advances while left of the middle: it stops within one frame past it.
    const float frameStep = 100 * (W / 2 - 10.0f) / 1500.0f;
    EXPECT_GE(boy.m_ClearScreenPos.X, W / 2 - 1e-3f);
    EXPECT_LT(boy.m_ClearScreenPos.X, W / 2 + frameStep + 1e-2f);
    const float stopped = boy.m_ClearScreenPos.X;
    step(p, 100);
    EXPECT_EQ(boy.m_ClearScreenPos.X, stopped);
    // The picture has turned by 90 degrees from the left.
    const vector3df want(-k_left_vec.Y, k_left_vec.X, 0);
    EXPECT_NEAR(boy.m_AimDir.X, want.X, 1e-5f);
    EXPECT_NEAR(boy.m_AimDir.Y, want.Y, 1e-5f);
}

TEST(PlayerUpdate, PhoneShakeClearsTheEnemies)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 5);
    CLevel& level = p.bench.level();
    // Makes an actor of the given type in state 0 and adds it to the level's active list by hand.
    // State 0 makes any change by the shake visible.
    auto make = [&](int type, int kind) {
        RecordingActor* a = makeActor<RecordingActor>(level, p.bench.scene(), 20, kind, vector3df(0, 6, 0));
        if (a)
        {
            a->m_TypeId = type;
            a->m_State = 0;
            level.m_ActiveList.push_back(a);
        }
        return a;
    };
    RecordingActor* enemy = make(30, 6);
    RecordingActor* bee = make(31, WP_BOSS_BEE);
    RecordingActor* hidden = make(32, 6);
    RecordingActor* tongue = make(42, 6);
    RecordingActor* dandelion = make(24, 6);
    RecordingActor* snowball = make(4110, 6);
    RecordingActor* seed = make(25, 6);
    RecordingActor* other = make(33, 6);
    ASSERT_TRUE(enemy && bee && hidden && tongue && dandelion && snowball && seed && other);
    // The body flag is what singles out ordinary enemies. `other` lacks it and must be left alone,
    // while the tongue also lacks it and is still cleared, by its type.
    enemy->m_bEnemyBody = bee->m_bEnemyBody = hidden->m_bEnemyBody = dandelion->m_bEnemyBody = true;
    hidden->m_State = ACTOR_STATE_HIDDEN;

    velmora::testing::MotionSensorGuard sensor;
    CMainGame::g_isMotionSenorEnable = true;
    CMotionSensor::s_bIsMoved = true;
    // Not in the fire form: nothing.
    step(p);
    EXPECT_EQ(enemy->m_State, 0);
    boy.m_SubType = CBoy::SUB_TYPE_FIRE;
    // 20 ms end within this one frame, so the power running out and the enemies being cleared both
    // happen in the same update.
    boy.m_PowerTime = 20;
    SoundRecorder::clear();
    step(p);
    EXPECT_EQ(boy.m_PowerTime, 0);
    EXPECT_EQ(enemy->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_EQ(tongue->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_EQ(bee->m_State, 0) << "the boss bee stays";
    EXPECT_EQ(other->m_State, 0);
    EXPECT_EQ(dandelion->m_State, 0);
    dandelion->ProcessMessage();
    // Unlike the other enemies the dandelion is not hidden: it is sent an attack message and keeps
    // its state until it handles that itself.
    EXPECT_EQ(dandelion->ids(), std::vector<int>{MSG_ATTACKED});
    EXPECT_EQ(snowball->m_State, 2);
    EXPECT_EQ(seed->m_State, 4);
    const std::vector<int> played = SoundRecorder::played();
    // The sounds 58 to 60 are counted together: clearing several enemies plays one of them once,
    // not one for each enemy.
    int kills = 0;
    for (int id : played)
        kills += id >= 58 && id <= 60;
    EXPECT_EQ(kills, 1);
    // Without a shake, or with the sensor off, nothing more happens.
    other->m_bEnemyBody = true;
    CMotionSensor::s_bIsMoved = false;
    step(p);
    EXPECT_EQ(other->m_State, 0);
    CMotionSensor::s_bIsMoved = true;
    CMainGame::g_isMotionSenorEnable = false;
    step(p);
    EXPECT_EQ(other->m_State, 0);
}

TEST(PlayerUpdate, SnowballRunsOutOrHurts)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 5, MOTION_SNOWBALL);
    ASSERT_EQ(boy.m_Motion, MOTION_SNOWBALL);
    // While time is left he stays.
    boy.m_SnowballTime = 40;
    step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_SNOWBALL);
    EXPECT_EQ(boy.m_SnowballTime, 10);
    SoundRecorder::clear();
    // 0 and -1 are different endings: at 0 the snowball just breaks and he stands, while at -1,
    // below, he is hurt as well.
    boy.m_SnowballTime = 0;
    step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_IDLE) << "it only breaks";
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 6), 1);

    // Ended by a second trap: he hurts himself, through the message record.
    standAt(boy, 5, MOTION_SNOWBALL);
    boy.m_SnowballTime = -1;
    // The write position before the frame is the slot the next message will take. The assert that
    // it has moved keeps the test from reading an old message there.
    const int write = boy.m_InboxWrite;
    step(p);
    // The message is only waiting in his inbox, so the motion has not changed yet in this frame.
    EXPECT_EQ(boy.m_Motion, MOTION_SNOWBALL);
    ASSERT_NE(boy.m_InboxWrite, write);
    const MsgObject& msg = boy.m_Inbox[write];
    EXPECT_EQ(msg.m_MsgId, MSG_HURT_PLAYER);
    EXPECT_EQ(msg.m_Extra.m_Int, MSG_EXTRA_FORCE);
}

TEST(PlayerUpdate, IntroScriptRowOutsideTheLevelRunsNothing)
{
    // Level 0 has intro scripts and reports the bad row; level 3 never looks for one. In both the
    // player still enters the intro motion and clears m_bIntro.
    for (int level : {0, 3})
    {
        PlayerBench p(atLevel(level));
        ASSERT_NE(p.boy, nullptr);
        CBoy& boy = *p.boy;
        standAt(boy, 0.5f);
        boy.m_bIntro = true;
        boy.m_IntroTime = 0;
        boy.m_ScriptRow = 7;
        // GoogleTest allows one capture of stderr at a time, so it has to be fetched below before
        // the next pass starts another.
        testing::internal::CaptureStderr();
        step(p);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(boy.m_Motion, MOTION_INTRO_SCRIPT);
        EXPECT_FALSE(boy.m_bIntro);
        if (level == 0)
        {
            EXPECT_NE(err.find("script row 7"), std::string::npos) << err;
        }
        else
        {
            EXPECT_EQ(err.find("script row"), std::string::npos) << "a boss level runs no intro script";
        }
    }
}

TEST(PlayerUpdate, AppearanceThenTheRoll)
{
    formats::LevelFiles files = kitFiles(0);
    files.level.entry.waypoint(0, {0, 1, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    files.level.entry.waypoint(1, {0, 50, 0}).kindIs(WP_PLAYER);
    PlayerBench p(files, atLevel(0));
    ASSERT_NE(p.boy, nullptr);
    ASSERT_EQ(p.bench.loadResource(), 0);
    CGameResource& res = p.bench.resource();
    CBoy& boy = *p.boy;
    // The path is in place before ReInit, so the player has one when his appearance starts.
    boy.m_PathGraph.AddWayPoint(&res.m_pWaypoints[0], &res);
    boy.ReInit();
    ASSERT_EQ(boy.m_Motion, MOTION_ALT_MODEL);
    ASSERT_EQ(boy.m_IntroTime, 2000);
    // 66 frames are 1980 of the 2000 ms. The 67th uses up the rest and starts the roll.
    for (int f = 1; f <= 66; ++f)
    {
        step(p);
        ASSERT_EQ(boy.m_Motion, MOTION_ALT_MODEL) << "frame " << f;
        ASSERT_FALSE(_is_can_pause) << "frame " << f;
    }
    step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_JUMP_ROLL);
    EXPECT_EQ(boy.m_IntroTime, 0);
    EXPECT_EQ(boy.m_AltTime, 1000);
    EXPECT_FALSE(_is_can_pause) << "the intro is not over yet";
}

TEST(PlayerUpdate, FreeMoveAndGameOver)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 5, MOTION_FREEZE);
    // The stick moves him at once, along the path and up or down.
    step(p, 100, {INPUT_EVENT_HELD, INPUT_STICK, ((255 + 255) << 10) | 510});
    // 510 in both halves of the packed stick value is full deflection. He moves at 5.9 units per
    // second on each axis, so 0.1 s gives 0.59 forward and 0.59 down.
    EXPECT_NEAR(boy.m_Pos.Y, 2 + 0.59f, 1e-4f);
    EXPECT_NEAR(boy.m_Pos.Z, 5 - 0.59f, 1e-4f);
    EXPECT_TRUE(boy.m_InputQueue.empty());
    step(p, 100, {INPUT_EVENT_HELD, INPUT_RUN_RIGHT, 0});
    EXPECT_NEAR(boy.m_Pos.Y, 2 + 0.59f, 1e-4f) << "only the stick counts";

    // After a failure the keys are dropped and the clip decides the fall.
    standAt(boy, 5, MOTION_FAIL);
    ASSERT_TRUE(_is_gameover);
    // At -3 he would sink 0.09 in this frame if the speed were applied, so an unchanged height
    // shows that the "fail" clip holds him in place.
    boy.m_Speed = vector3df(0, 0, -3);
    step(p, 30, {INPUT_EVENT_PRESSED, INPUT_JUMP, 0});
    EXPECT_TRUE(boy.m_InputQueue.empty());
    EXPECT_EQ(boy.m_Motion, MOTION_FAIL);
    EXPECT_FLOAT_EQ(boy.m_Pos.Z, 5.0f) << "the clip is \"fail\"";
}

} // namespace

namespace
{

TEST(PlayerUpdate, ReleasedRunOnIceSlidesIntoTheStop)
{
    formats::LevelFiles files = kitFiles(0);
    files.level.collide(formats::ColKind::Ice, formats::shape::floor(-5, 60, 0));
    PlayerBench p(files, atLevel(0), true);
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 0.01f, MOTION_RUN);
    // Set by hand so that the first frame already finds him on ice; the check after it shows that
    // the frame's own collision raised the flag again.
    boy.m_ColFlags = COL_ICE_GROUND;
    boy.m_ExtSpeed = vector3df(0, 5.9f, 0);
    // The released key leaves 60 ms of running on the ice.
    step(p, 30, {INPUT_EVENT_RELEASED, INPUT_RUN_RIGHT, 0});
    EXPECT_EQ(boy.m_Motion, MOTION_RUN);
    // The release sets 60 ms and the same frame takes off its 30. The second frame takes the rest
    // and starts the slide.
    EXPECT_EQ(boy.m_StopTime, 30);
    EXPECT_NE(boy.m_ColFlags & COL_ICE_GROUND, 0) << "he stands on the ice";
    step(p);
    EXPECT_EQ(boy.m_Motion, MOTION_STOP_SNOW);
    EXPECT_STREQ(boy.GetCurAnimName(), "stop_snow");
}

TEST(PlayerUpdate, HoneyBillboardFrames)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    // The honey frames, each a picture of its own colour.
    for (int i = 0; i < SFX_HONEY_TEXTURE_COUNT; ++i)
        ASSERT_TRUE(formats::saveBytes(p.bench.folder() + "/SFX_honey" + std::to_string(i + 1) + ".tga",
                                       formats::writeTga32(2, 2, std::vector<uint32_t>(4, 0xFF102030u + i))));
    SpecialFXManager& fx = p.bench.effects();
    // The effects are created only after the pictures are on disk, because that is when the
    // textures are loaded.
    fx.Create();
    for (int i = 0; i < SFX_HONEY_TEXTURE_COUNT; ++i)
        ASSERT_NE(fx.m_honeyTextures[i], nullptr) << i;
    SFX_BILLBOARD* honey = fx.getBillboard(BILLBOARD_HONEY);
    ASSERT_TRUE(honey && honey->node);
    // -1 switches the animation off, so the picture number stays at 0 however much time passes.
    boy.m_SfxImageTime = -1;
    boy.UpdateSFXImage();
    EXPECT_EQ(boy.m_SfxImage, 0) << "not animating";
    boy.m_SfxImageTime = p.bench.now();
    p.bench.frame(100);
    boy.UpdateSFXImage();
    EXPECT_EQ(boy.m_SfxImage, 0) << "100 ms is not more than 100";
    // Each pass is 1 ms over the limit, and after picture 5 the number wraps to 0. The time
    // restarts from now, so extra time is not carried over: the first pass comes 201 ms after the
    // start and still advances by one picture only.
    for (int want : {1, 2, 3, 4, 5, 0})
    {
        p.bench.frame(101);
        boy.UpdateSFXImage();
        EXPECT_EQ(boy.m_SfxImage, want);
        EXPECT_EQ(boy.m_SfxImageTime, static_cast<long long>(p.bench.now()));
        EXPECT_EQ(honey->node->getMaterial(0).TextureLayer[0].Texture, fx.m_honeyTextures[want]);
    }
}

} // namespace

namespace
{

// One frame of a motion's rule: the motion it leads to and its clip.
TEST(PlayerUpdate, MotionRulesOfOneFrame)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    RecordingActor* gate = makeActor<RecordingActor>(p.bench.level(), p.bench.scene(), 20, WP_GATE, vector3df(0, 3, 0));
    ASSERT_NE(gate, nullptr);
    struct Case
    {
        const char* name;
        int motion;
        const char* clip; //!< started after entering, or null
        bool finished;    //!< the clip has finished
        // Goes into m_ExtSpeed, the speed along the ground, while vz becomes the vertical speed.
        vector3df v;
        float vz;
        // The motion's age and the stop time left before the frame, in milliseconds. A stop time
        // of 0 means none is running, so the walk and run rules look at it only when it is set.
        int time, stop;
        bool turnRequest;
        int wantMotion;
        const char* wantClip;
    };
    const vector3df O(0, 0, 0);
    // Many rows sit on either side of a limit. A stop time of 20 or 30 ends in a 30 ms frame but
    // 31 does not; a door takes 501 ms, not 500; a finished landing clip needs some age; and a run
    // of 5.6 brakes with another clip than one of 5.9.
    const Case cases[] = {
        {"slowdown stopped", MOTION_SLOWDOWN, nullptr, false, O, 0, 0, 0, false, MOTION_IDLE, "wait"},
        {"slowdown to the turn", MOTION_SLOWDOWN, nullptr, false, O, 0, 0, 0, true, MOTION_PLAY_CLIP, "run_turn"},
        {"slide into the sit", MOTION_SLOWDOWN, "sitdown", false, O, 0, 0, 0, false, MOTION_SITDOWN, "sitting"},
        {"slowdown braking", MOTION_SLOWDOWN, nullptr, false, vector3df(0, 5, 0), 0, 0, 0, false, MOTION_SLOWDOWN, "slowdown"},
        {"walk stops", MOTION_WALK, nullptr, false, vector3df(0, 0.3f, 0), 0, 0, 0, false, MOTION_IDLE, "wait"},
        {"walk goes on", MOTION_WALK, nullptr, false, vector3df(0, 3, 0), 0, 0, 0, false, MOTION_WALK, "walk"},
        {"walk: stop time over", MOTION_WALK, nullptr, false, vector3df(0, 3, 0), 0, 0, 30, false, MOTION_SLOWDOWN, "slowdown"},
        {"run: slow stop", MOTION_RUN, nullptr, false, vector3df(0, 5.6f, 0), 0, 0, 20, false, MOTION_SLOWDOWN, "slowdown_1"},
        {"run: fast stop", MOTION_RUN, nullptr, false, vector3df(0, 5.9f, 0), 0, 0, 20, false, MOTION_SLOWDOWN, "slowdown"},
        {"run: stop time left", MOTION_RUN, nullptr, false, vector3df(0, 5.9f, 0), 0, 0, 31, false, MOTION_RUN, "run"},
        {"roll over the top", MOTION_JUMP_ROLL, nullptr, false, O, 0, 0, 0, false, MOTION_FAST_FALL, "jump_roll"},
        {"roll rising", MOTION_JUMP_ROLL, nullptr, false, O, 5, 0, 0, false, MOTION_JUMP_ROLL, "jump_roll"},
        {"begin to fall", MOTION_FAST_FALL, "jump_inair", true, O, -2, 0, 0, false, MOTION_FAST_FALL, "jump_begin_fall"},
        {"begin to fall, sided", MOTION_FAST_FALL, "jump_pre_1", true, O, -2, 0, 0, false, MOTION_FAST_FALL, "jump_begin_fall_1"},
        {"falling", MOTION_FAST_FALL, "jump_begin_fall", true, O, -2, 0, 0, false, MOTION_FALL, "fall"},
        {"falling, sided", MOTION_FAST_FALL, "jump_begin_fall_1", true, O, -2, 0, 0, false, MOTION_FALL, "fall_1"},
        {"not yet falling fast", MOTION_FAST_FALL, "jump_inair", true, O, -0.5f, 0, 0, false, MOTION_FAST_FALL, "jump_inair"},
        {"cap open", MOTION_CAP_OPEN, nullptr, true, O, 3, 0, 0, false, MOTION_CAP_FLOATING, "cap_floating"},
        {"cap closed", MOTION_CAP_CLOSE, nullptr, true, O, -1, 0, 0, false, MOTION_FALL, "fall"},
        {"landed", MOTION_LANDING, nullptr, true, O, 0, 30, 0, false, MOTION_IDLE, "wait"},
        {"landing at once", MOTION_LANDING, nullptr, true, O, 0, 0, 0, false, MOTION_LANDING, "jump_landing"},
        {"attack over", MOTION_ATTACK, nullptr, true, O, 0, 0, 0, false, MOTION_IDLE, "wait"},
        {"air attack over", MOTION_FLY_ATTACK, nullptr, true, O, 0, 0, 0, false, MOTION_FALL, "fall"},
        {"turn over", MOTION_PLAY_CLIP, "turn", true, O, 0, 0, 0, false, MOTION_IDLE, "wait"},
        {"run turn over", MOTION_PLAY_CLIP, "run_turn", true, O, 0, 0, 0, false, MOTION_RUN, "run"},
        {"off the ice", MOTION_STOP_SNOW, nullptr, false, O, 0, 0, 0, false, MOTION_IDLE, "wait"},
        {"out of the honey", MOTION_NOMOVE_WALK, nullptr, false, O, 0, 0, 0, false, MOTION_WALK, "walk"},
        {"wading stops", MOTION_SWIM_WALK, nullptr, false, O, 0, 0, 0, false, MOTION_IDLE, "wait"},
        {"standing up", MOTION_SITDOWN, "standup", true, O, 0, 0, 0, false, MOTION_IDLE, "wait"},
        {"walked out of the gate", MOTION_WALK_AUTO, nullptr, false, O, 0, 501, 0, false, MOTION_IDLE, "wait"},
        {"through the door", MOTION_ENTER_DOOR, nullptr, false, O, 0, 501, 0, false, MOTION_WAIT, "wait"},
        {"at the door", MOTION_ENTER_DOOR, nullptr, false, O, 0, 500, 0, false, MOTION_ENTER_DOOR, "walk"},
        {"flying again", MOTION_HURT_ALT, nullptr, false, O, 0, 0, 0, false, MOTION_FLY, "fly"},
        {"dash over", MOTION_ATTACK_READY, "attack", false, O, 0, 1500, 0, false, MOTION_IDLE, "wait"},
    };
    for (const Case& c : cases)
    {
        standAt(boy, 10);
        _is_forward = true;
        // He faces +Y and forward in each row, so that a completed turn shows both as a flipped
        // flag and as Y -1.
        boy.m_FaceDir = vector3df(0, 1, 0);
        boy.m_pTouched = gate;
        boy.m_Motion = -1;
        boy.m_bTurnRequest = c.turnRequest;
        boy.m_HurtTime = 0;
        boy.SetMotion(c.motion);
        ASSERT_EQ(boy.m_Motion, c.motion) << c.name;
        if (c.clip)
            boy.StartAnim(c.clip, false);
        // Written after the clip has been started, so the row's value replaces whatever starting
        // it left behind.
        boy.m_bAnimFinished = c.finished;
        // The speeds, times and cool-down follow SetMotion for the same reason: entering the
        // motion may set them.
        boy.m_ExtSpeed = c.v;
        boy.m_Speed = vector3df(0, 0, c.vz);
        boy.m_MotionTime = c.time;
        boy.m_StopTime = c.stop;
        boy.m_AttackCoolDown = 0;
        gate->ProcessMessage(); // the door's own entry message
        // Emptied so that the check after the frame sees only what the end of the door motion
        // sends.
        gate->received.clear();
        step(p);
        EXPECT_EQ(boy.m_Motion, c.wantMotion) << c.name;
        EXPECT_STREQ(boy.GetCurAnimName(), c.wantClip) << c.name;
        if (c.motion == MOTION_PLAY_CLIP)
        {
            EXPECT_FALSE(_is_forward) << c.name << ": the turn is made";
            EXPECT_NEAR(boy.m_FaceDir.Y, -1.0f, 1e-5f) << c.name;
        }
        if (c.motion == MOTION_ATTACK || c.motion == MOTION_FLY_ATTACK)
        {
            EXPECT_EQ(boy.m_AttackCoolDown, 200 - 30) << c.name << ": 200, then the first frame's count";
        }
        if (c.wantMotion == MOTION_WAIT)
        {
            gate->ProcessMessage();
            EXPECT_EQ(gate->ids(), std::vector<int>{MSG_ENTER_GATE}) << c.name;
        }
        if (c.motion == MOTION_CAP_OPEN)
        {
            // The row's speed of 3 is replaced by -0.5 when the cap starts to float, and gravity
            // then adds -0.684 in the same frame, about -1.18 in all.
            EXPECT_FLOAT_EQ(boy.m_Speed.Z, -0.5f - 22.8f * 0.03f) << "floating, then one frame of gravity";
        }
    }
}

// A model without the clip a motion waits for: the clip counts as ended the
// moment it is started, and the motion moves on in that frame.
TEST(PlayerUpdate, AClipTheModelLacksEndsTheMotionWaitingForIt)
{
    struct Case
    {
        int motion;
        const char* clip;
        // The height he is placed at before the motion is entered.
        float z; //!< height of the way point stand (10 is in the air)
        float vz;
        int wantMotion;
    };
    const Case cases[] = {
        {MOTION_PLAY_CLIP, "turn", 10, 0, MOTION_IDLE},
        {MOTION_PLAY_CLIP, "run_turn", 10, 0, MOTION_RUN},
        {MOTION_SITDOWN, "standup", 10, 0, MOTION_IDLE},
        {MOTION_ATTACK, "attack", 10, 0, MOTION_IDLE},
        {MOTION_CAP_OPEN, "cap_open", 10, 3, MOTION_CAP_FLOATING},
    };
    // The clips are taken out of every model in the files before the bench is built from them. The
    // inner loop runs backwards so that erasing one does not shift those still to be checked.
    formats::LevelFiles files = kitFiles();
    for (formats::ModelSpec& model : files.models)
        for (const Case& c : cases)
            for (size_t i = model.clips.size(); i-- > 0;)
                if (model.clips[i].name == c.clip)
                    model.clips.erase(model.clips.begin() + (long)i);
    PlayerBench p(files, atLevel(0));
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    for (const Case& c : cases)
    {
        // A negative index is the answer for a clip the model does not have. Without this check
        // the test could pass on a clip that is there and simply ends.
        ASSERT_LT(boy.m_pTimeline->getClipIndex(c.clip), 0) << c.clip;
        standAt(boy, c.z);
        _is_forward = true;
        boy.m_FaceDir = vector3df(0, 1, 0);
        boy.SetMotion(c.motion);
        ASSERT_EQ(boy.m_Motion, c.motion) << c.clip;
        boy.StartAnim(c.clip, false);
        // This is what prevents a hang: a motion waiting for a clip that never plays would
        // otherwise wait forever.
        EXPECT_TRUE(boy.IsCurAnimFinished()) << c.clip;
        boy.m_Speed = vector3df(0, 0, c.vz);
        boy.m_MotionTime = 0;
        step(p);
        EXPECT_EQ(boy.m_Motion, c.wantMotion) << c.clip;
    }
}

} // namespace

namespace
{

TEST(PlayerUpdate, SaucerSinksWithTheStickCentred)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    standAt(boy, 10);
    // The form must be set before the motion is entered, or the gravity checked below would still
    // be there.
    boy.m_SubType = CBoy::SUB_TYPE_UFO;
    boy.SetMotion(MOTION_WALK_AUTO_ALT);
    ASSERT_EQ(boy.m_Accel.Z, 0.0f) << "no gravity for the saucer";
    for (int f = 1; f <= 10; ++f)
    {
        step(p, 30, {INPUT_EVENT_HELD, INPUT_STICK, INPUT_STICK_CENTRED});
        // The sinking is linear in the frame number, so it is a steady 0.4 units per second and
        // not a fall that speeds up: 0.012 a frame, 9.88 after ten. Y stays at 2, so a centred
        // stick does not move him along the path.
        EXPECT_NEAR(boy.m_Pos.Z, 10.0f - 0.4f * 0.03f * f, 1e-4f) << "frame " << f;
        EXPECT_NEAR(boy.m_Pos.Y, 2.0f, 1e-5f);
    }
}

} // namespace
