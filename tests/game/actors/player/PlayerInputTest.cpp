// The player's input records: the motion, running speed, input push and
// facing that each record gives, by motion, form and ground; the codes of
// reversed gravity, the saucer's stick, the attack while he cannot move and
// the door.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "SoundRecorder.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using velmora::testing::PlayerBench;
using velmora::testing::RecordingActor;
using velmora::testing::SoundRecorder;
using velmora::testing::makeActor;

namespace
{

const int F_NORMAL = CBoy::SUB_TYPE_NORMAL;
const int F_FAT = CBoy::SUB_TYPE_FAT;
const int F_FISH = CBoy::SUB_TYPE_FISH;
const int F_UFO = CBoy::SUB_TYPE_UFO;

// Each axis is compared within 1e-4, so a push that went through float arithmetic, such as
// 25.333334, still matches. The checks are non-fatal, so a wrong X does not hide a wrong Z.
void expectVec(const vector3df& got, const vector3df& want, const std::string& what)
{
    EXPECT_NEAR(got.X, want.X, 1e-4f) << what;
    EXPECT_NEAR(got.Y, want.Y, 1e-4f) << what;
    EXPECT_NEAR(got.Z, want.Z, 1e-4f) << what;
}

//! The player in motion at rest, facing forward along +y, with the form,
//! ground bits and water given, then the speed and top speed given.
void prepare(CBoy& boy, int motion, int form, int colFlags, bool water, const vector3df& v, float groundMax,
             const vector3df& saved = vector3df(0, 0, 0))
{
    // The motion is entered in the normal form and the row's form is put in after SetMotion. The
    // form therefore acts on the answer to the input, not on the way into the motion.
    boy.m_SubType = CBoy::SUB_TYPE_NORMAL;
    boy.m_Pos = boy.m_LastPos = vector3df(0, 2, 0); // off the path query's first cache point
    // Water and facing are globals outside the player, so a value left by the previous row would
    // leak into this one. Gravity is not set here: a test that reverses it keeps it reversed
    // across calls.
    _is_in_water = water;
    _is_forward = true;
    boy.m_FaceDir = vector3df(0, 1, 0);
    boy.m_ColFlags = colFlags;
    // With -1 in place the SetMotion below is a change of motion even if the last row ended in the
    // same one.
    boy.m_Motion = -1;
    // No row expects this clip, so a wanted clip name has to come from SetMotion or from the
    // input.
    boy.StartAnim("hurt_1", false);
    boy.SetMotion(motion);
    boy.m_SubType = form;
    // The speeds, pushes and timers go in after SetMotion, so that nothing it does to them can
    // reach the input under test.
    boy.m_ExtSpeed = v;
    boy.m_MoveAccel = vector3df(0, 0, 0);
    boy.m_ExtAccel = vector3df(0, 0, 0);
    boy.m_Speed = vector3df(0, 0, 0);
    boy.m_GroundMaxSpeed = groundMax;
    boy.m_SavedSpeed = saved;
    boy.m_StopTime = 0;
    boy.m_bSecondJump = false;
    boy.m_Step = 0.03f;
    boy.m_pTouched = nullptr;
}

struct InputCase
{
    const char* name;
    int motion, form, colFlags;
    bool water;
    vector3df v;
    float groundMax;
    vector3df saved;
    int code, event;
    int wantMotion;
    vector3df wantV, wantAccel;
    bool wantForward;
    const char* wantClip; //!< m_CurAnimName, or null to skip
};

const int HELD = INPUT_EVENT_HELD;
const int PRESSED = INPUT_EVENT_PRESSED;
const int RELEASED = INPUT_EVENT_RELEASED;
const vector3df O(0, 0, 0);

vector3df Y(float y)
{
    return vector3df(0, y, 0);
}

// The rows share one bench and are kept apart by prepare alone. A field that prepare does not
// reset, such as m_AirTime, carries over to the next row.
TEST(PlayerInput, RecordsByMotionFormAndGround)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    // On ice a held key gives no start speed and a push of 3, where firm ground gives speed 3 and
    // push 2. The opposite key does not turn him but pushes back with 5.9, the top speed of that
    // row.
    const int ICE = COL_ICE_GROUND;
    // In honey he creeps at 0.5 whatever he brought along: landing with a saved speed of 5 gives
    // the same 0.5 as starting from rest.
    const int GLUE = COL_GLUE_GROUND;
    // Neighbouring rows pin the limits: a held run key turns a walk into a run at 4.5 but not at
    // 4.49. In the air the key gives a push and no speed: 38 in a fall, two thirds of that in a
    // fast fall, and under the cap 60 at speed 1 against 10 at speed 2. A sided jump from rest
    // starts at 3.5, or at the top speed if the row gives one.
    const InputCase cases[] = {
        // Held horizontal keys.
        {"idle: walk starts at 3", MOTION_IDLE, F_NORMAL, 0, false, O, 0, O, INPUT_RUN_RIGHT, HELD, MOTION_WALK, Y(3), Y(2), true, "walk"},
        {"idle: a turn plays the clip only", MOTION_IDLE, F_NORMAL, 0, false, O, 0, O, INPUT_RUN_LEFT, HELD, MOTION_PLAY_CLIP, O, O, true, "turn"},
        {"idle: the fat form turns without", MOTION_IDLE, F_FAT, 0, false, O, 0, O, INPUT_RUN_LEFT, HELD, MOTION_WALK, Y(-3), Y(-2), false, "walk"},
        {"idle: the saucer moves on its own", MOTION_IDLE, F_UFO, 0, false, O, 0, O, INPUT_RUN_LEFT, HELD, MOTION_WALK_AUTO_ALT, O, O, false, "walk"},
        {"idle: swimming", MOTION_IDLE, F_NORMAL, 0, true, O, 0, O, INPUT_RUN_RIGHT, HELD, MOTION_SWIM, Y(1.7f), O, true, "swim"},
        {"idle: wading on the bottom", MOTION_IDLE, F_NORMAL, COL_GROUND, true, O, 0, O, INPUT_RUN_RIGHT, HELD, MOTION_SWIM_WALK, Y(0.8f), O, true, "swim_walk"},
        {"idle: the fish", MOTION_IDLE, F_FISH, 0, true, O, 0, O, INPUT_RUN_RIGHT, HELD, MOTION_SWIM, Y(5.9f), O, true, "swim"},
        {"idle: on ice no start speed", MOTION_IDLE, F_NORMAL, ICE, false, O, 0, O, INPUT_RUN_RIGHT, HELD, MOTION_WALK, O, Y(3), true, "walk"},
        {"walk: run from 4.5", MOTION_WALK, F_NORMAL, 0, false, Y(4.5f), 5.9f, O, INPUT_RUN_RIGHT, HELD, MOTION_RUN, Y(4.5f), Y(2), true, "run"},
        {"walk: below 4.5 still walking", MOTION_WALK, F_NORMAL, 0, false, Y(4.49f), 5.9f, O, INPUT_RUN_RIGHT, HELD, MOTION_WALK, Y(4.49f), Y(2), true, "walk"},
        {"walk: a walk key never runs", MOTION_WALK, F_NORMAL, 0, false, Y(5), 5.9f, O, INPUT_WALK_RIGHT, HELD, MOTION_WALK, Y(5), Y(2), true, "walk"},
        {"walk: on ice the opposite key pushes", MOTION_WALK, F_NORMAL, ICE, false, Y(3), 5.9f, O, INPUT_RUN_LEFT, HELD, MOTION_WALK, Y(3), Y(-5.9f), true, "walk"},
        {"walk: a turn plays the clip", MOTION_WALK, F_NORMAL, 0, false, Y(3), 5.9f, O, INPUT_RUN_LEFT, HELD, MOTION_PLAY_CLIP, Y(3), O, true, "turn"},
        {"run: a walk key walks", MOTION_RUN, F_NORMAL, 0, false, Y(5.9f), 5.9f, O, INPUT_WALK_RIGHT, HELD, MOTION_WALK, Y(5.9f), Y(2), true, "walk"},
        {"run: a turn slows down facing the old way", MOTION_RUN, F_NORMAL, 0, false, Y(5.9f), 5.9f, O, INPUT_RUN_LEFT, HELD, MOTION_SLOWDOWN, Y(5.9f), O, true, "slowdown"},
        {"run: a turn on ice slides", MOTION_RUN, F_NORMAL, ICE, false, Y(5.9f), 5.9f, O, INPUT_RUN_LEFT, HELD, MOTION_STOP_SNOW, Y(5.9f), O, false, "stop_snow"},
        {"landing keeps the run", MOTION_LANDING, F_NORMAL, 0, false, O, 5.9f, Y(5), INPUT_RUN_RIGHT, HELD, MOTION_RUN, Y(5), O, true, "run"},
        {"landing slow walks", MOTION_LANDING, F_NORMAL, 0, false, O, 5.9f, Y(2), INPUT_RUN_RIGHT, HELD, MOTION_WALK, Y(3), O, true, "walk"},
        {"landing in honey", MOTION_LANDING, F_NORMAL, GLUE, false, O, 5.9f, Y(5), INPUT_RUN_RIGHT, HELD, MOTION_NOMOVE_WALK, Y(0.5f), O, true, "nomove_walk"},
        {"air control fast fall", MOTION_FAST_FALL, F_NORMAL, 0, false, O, 5.9f, O, INPUT_RUN_RIGHT, HELD, MOTION_FAST_FALL, O, Y(25.333334f), true, nullptr},
        {"air control fall", MOTION_FALL, F_NORMAL, 0, false, O, 5.9f, O, INPUT_RUN_LEFT, HELD, MOTION_FALL, O, Y(-38), false, "fall"},
        {"cap slow", MOTION_CAP_FLOATING, F_NORMAL, 0, false, Y(1), 5.9f, O, INPUT_RUN_RIGHT, HELD, MOTION_CAP_FLOATING, Y(1), Y(60), true, "cap_floating"},
        {"cap fast", MOTION_CAP_FLOATING, F_NORMAL, 0, false, Y(2), 5.9f, O, INPUT_RUN_RIGHT, HELD, MOTION_CAP_FLOATING, Y(2), Y(10), true, "cap_floating"},
        {"honey", MOTION_NOMOVE_IDLE, F_NORMAL, GLUE, false, O, 5.9f, O, INPUT_RUN_RIGHT, HELD, MOTION_NOMOVE_WALK, Y(0.5f), O, true, "nomove_walk"},
        {"events 3 and 4 are ignored", MOTION_IDLE, F_NORMAL, 0, false, O, 0, O, INPUT_RUN_RIGHT, 3, MOTION_IDLE, O, O, true, "wait"},
        // Released horizontal keys.
        {"walk: released stops", MOTION_WALK, F_NORMAL, 0, false, Y(3), 5.9f, O, INPUT_WALK_RIGHT, RELEASED, MOTION_IDLE, O, O, true, "wait"},
        {"run: released runs on", MOTION_RUN, F_NORMAL, 0, false, Y(5.9f), 5.9f, O, INPUT_RUN_RIGHT, RELEASED, MOTION_RUN, Y(5.9f), O, true, "run"},
        {"landing: released stands", MOTION_LANDING, F_NORMAL, 0, false, O, 5.9f, O, INPUT_RUN_RIGHT, RELEASED, MOTION_LANDING, O, O, true, "jump_landing"},
        // Jump presses.
        {"idle: jump", MOTION_IDLE, F_NORMAL, 0, false, O, 0, O, INPUT_JUMP, PRESSED, MOTION_JUMP_START, O, O, true, "jump_start"},
        {"idle: sided jump", MOTION_IDLE, F_NORMAL, 0, false, O, 0, O, INPUT_JUMP_RIGHT, PRESSED, MOTION_JUMP_START, Y(3.5f), O, true, "jump_start_1"},
        {"idle: sided jump at top speed", MOTION_IDLE, F_NORMAL, 0, false, O, 5.9f, O, INPUT_JUMP_LEFT, PRESSED, MOTION_JUMP_START, Y(-5.9f), O, false, "jump_start_1"},
        {"run: straight into the jump", MOTION_RUN, F_NORMAL, 0, false, Y(5.9f), 5.9f, O, INPUT_JUMP_RIGHT, PRESSED, MOTION_JUMP, Y(5.9f), O, true, "jump_pre_1"},
        {"run: unsided jump", MOTION_RUN, F_NORMAL, 0, false, Y(4.8f), 5.9f, O, INPUT_JUMP, PRESSED, MOTION_JUMP, Y(4.8f), O, true, "jump_pre"},
        {"second press at the start rolls", MOTION_JUMP_START, F_NORMAL, 0, false, O, 0, O, INPUT_JUMP, PRESSED, MOTION_JUMP_ROLL, O, O, true, "jump_roll"},
        {"falling: roll", MOTION_FALL, F_NORMAL, 0, false, O, 0, O, INPUT_JUMP, PRESSED, MOTION_JUMP_ROLL, O, O, true, "jump_roll"},
        {"fat: no roll", MOTION_FALL, F_FAT, 0, false, O, 0, O, INPUT_JUMP, PRESSED, MOTION_FALL, O, O, true, "fall"},
        {"fat: plain start", MOTION_IDLE, F_FAT, 0, false, O, 0, O, INPUT_JUMP_RIGHT, PRESSED, MOTION_JUMP_START, Y(3.5f), O, true, "jump_start"},
        {"the saucer never jumps", MOTION_IDLE, F_UFO, 0, false, O, 0, O, INPUT_JUMP, PRESSED, MOTION_IDLE, O, O, true, "wait"},
        {"honey jump", MOTION_NOMOVE_IDLE, F_NORMAL, GLUE, false, O, 0, O, INPUT_JUMP, PRESSED, MOTION_JUMP_START, O, O, true, "nomove_jump_start"},
        {"a stroke while swimming", MOTION_SWIM, F_NORMAL, 0, true, O, 0, O, INPUT_JUMP, PRESSED, MOTION_JUMP_START, O, O, true, "jump_start"},
        // Down and attack.
        {"idle: sit down", MOTION_IDLE, F_NORMAL, 0, false, O, 0, O, INPUT_RUN_DOWN, HELD, MOTION_SITDOWN, O, O, true, "sitdown"},
        {"run: slide into a sit", MOTION_RUN, F_NORMAL, 0, false, Y(5.9f), 5.9f, O, INPUT_RUN_DOWN, PRESSED, MOTION_SLOWDOWN, Y(5.9f), O, true, "sitdown"},
        {"landing: sitting at once", MOTION_LANDING, F_NORMAL, 0, false, O, 5.9f, O, INPUT_RUN_DOWN, PRESSED, MOTION_SITDOWN, O, O, true, "sitting"},
        {"falling: hip drop", MOTION_FALL, F_NORMAL, 0, false, O, 0, O, INPUT_RUN_DOWN, PRESSED, MOTION_FALL_HIP, O, O, true, "fall_hip"},
        {"falling: down and side", MOTION_FALL, F_NORMAL, 0, false, O, 0, O, INPUT_DOWN_SIDE, PRESSED, MOTION_FALL_HIP, O, O, true, "fall_hip"},
        {"idle: attack", MOTION_IDLE, F_NORMAL, 0, false, O, 0, O, INPUT_ATTACK, PRESSED, MOTION_ATTACK, O, O, true, "attack"},
        {"falling: air attack", MOTION_FALL, F_NORMAL, 0, false, O, 0, O, INPUT_ATTACK, PRESSED, MOTION_FLY_ATTACK, O, O, true, "fly_attack"},
    };
    for (const InputCase& c : cases)
    {
        prepare(*p.boy, c.motion, c.form, c.colFlags, c.water, c.v, c.groundMax, c.saved);
        SoundRecorder::clear();
        p.boy->InputResponse(c.code, c.event, 0);
        EXPECT_EQ(p.boy->m_Motion, c.wantMotion) << c.name;
        expectVec(p.boy->m_ExtSpeed, c.wantV, std::string(c.name) + ": speed");
        expectVec(p.boy->m_MoveAccel, c.wantAccel, std::string(c.name) + ": push");
        EXPECT_EQ(_is_forward, c.wantForward) << c.name;
        // The fast fall row passes null, so its clip is left open.
        if (c.wantClip)
        {
            EXPECT_STREQ(p.boy->GetCurAnimName(), c.wantClip) << c.name;
        }
    }
}

// Covers what the table has no columns for: timers and sounds. prepare does not touch the air time
// or the cap's hold time, so the parts that start from them set them themselves.
TEST(PlayerInput, TimersAndSoundsOfRecords)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;

    // A released run key leaves 60 ms; so does any key on ice.
    prepare(boy, MOTION_RUN, F_NORMAL, 0, false, Y(5.9f), 5.9f);
    boy.InputResponse(INPUT_RUN_RIGHT, RELEASED, 0);
    EXPECT_EQ(boy.m_StopTime, 60);
    prepare(boy, MOTION_WALK, F_NORMAL, COL_ICE_GROUND, false, Y(3), 5.9f);
    boy.InputResponse(INPUT_WALK_RIGHT, RELEASED, 0);
    // On firm ground this release makes him idle at once with no speed; on ice he goes on walking
    // and gets the timer instead.
    EXPECT_EQ(boy.m_Motion, MOTION_WALK);
    EXPECT_EQ(boy.m_StopTime, 60);
    // Holding the key again takes the stop back.
    boy.InputResponse(INPUT_WALK_RIGHT, HELD, 0);
    // There is no prepare in between: the 60 left by the release above is what this check starts
    // from.
    EXPECT_EQ(boy.m_StopTime, 0);

    // A walk key released while running drops the push only.
    prepare(boy, MOTION_RUN, F_NORMAL, 0, false, Y(5.9f), 5.9f);
    // prepare zeroes both pushes, so they are set here; otherwise the checks for zero would pass
    // without the input doing anything.
    boy.m_MoveAccel = Y(2);
    boy.m_ExtAccel = Y(2);
    boy.InputResponse(INPUT_WALK_RIGHT, RELEASED, 0);
    expectVec(boy.m_MoveAccel, O, "push");
    expectVec(boy.m_ExtAccel, O, "accel");
    EXPECT_EQ(boy.m_StopTime, 0);

    // The fat form's jump sound; the swim stroke's speed and sound.
    prepare(boy, MOTION_IDLE, F_FAT, 0, false, O, 0);
    // Cleared after prepare, so the count covers the press alone and not a sound made on entering
    // the motion.
    SoundRecorder::clear();
    boy.InputResponse(INPUT_JUMP, PRESSED, 0);
    EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 132), 1);
    prepare(boy, MOTION_SWIM, F_NORMAL, 0, true, O, 0);
    // He already rises at 1 when the stroke comes. The result must be the stroke's constant
    // itself, not the constant plus 1.
    boy.m_Speed.Z = 1.0f;
    SoundRecorder::clear();
    boy.InputResponse(INPUT_JUMP, PRESSED, 0);
    EXPECT_NEAR(boy.m_Speed.Z, k_swim_jump_init_ver_speed, 1e-5f) << "capped";
    EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 116), 1);

    // A released jump ends the hold and closes the cap.
    prepare(boy, MOTION_CAP_FLOATING, F_NORMAL, 0, false, Y(2), 5.9f);
    // Both times start above zero so that the resets checked below can be seen.
    boy.m_AirTime = 900;
    boy.m_CapHoldTime = 150;
    boy.InputResponse(INPUT_JUMP, RELEASED, 0);
    EXPECT_EQ(boy.m_Motion, MOTION_CAP_CLOSE);
    EXPECT_EQ(boy.m_JumpHoldTime, 126);
    EXPECT_EQ(boy.m_CapHoldTime, 0);
    EXPECT_EQ(boy.m_AirTime, 0);
    expectVec(boy.m_ExtSpeed, O, "cap close");

    // Holding jump in the air only counts once the fall is 400 ms old.
    prepare(boy, MOTION_FALL, F_NORMAL, 0, false, O, 5.9f);
    // One millisecond short of the limit, a held jump adds nothing to the cap's hold time.
    boy.m_AirTime = 399;
    boy.m_CapHoldTime = 0;
    boy.InputResponse(INPUT_JUMP, HELD, 0);
    EXPECT_EQ(boy.m_CapHoldTime, 0);
    boy.m_AirTime = 400;
    boy.m_Step = 0.0334f; // 33.4 ms counts as 33
    // Rounding happens on each call, before adding: 33 + 33 + 33 = 99. Rounding the sum of 100.2
    // once would give 100, and the cap would already open.
    for (int i = 0; i < 3; ++i)
        boy.InputResponse(INPUT_JUMP, HELD, 0);
    EXPECT_EQ(boy.m_CapHoldTime, 99);
    EXPECT_EQ(boy.m_Motion, MOTION_FALL);
    // This step takes the hold time from 99 to 100, where the cap opens. Cut off instead of
    // rounded, 0.6 ms would count as 0 and he would go on falling.
    boy.m_Step = 0.0006f; // 0.6 ms rounds to 1
    boy.InputResponse(INPUT_JUMP, HELD, 0);
    EXPECT_EQ(boy.m_Motion, MOTION_CAP_OPEN);
}

// Releasing the key that means down to him sets the stand-up flag, and the other key leaves it
// alone. In both halves the key without effect comes first, so clearing the flag once serves both
// checks.
TEST(PlayerInput, ReversedGravitySwapsUpAndDown)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    prepare(boy, MOTION_IDLE, F_NORMAL, 0, false, O, 0);
    boy.m_bStandUp = false;
    boy.InputResponse(INPUT_WALK_UP, RELEASED, 0);
    EXPECT_FALSE(boy.m_bStandUp);
    boy.InputResponse(INPUT_WALK_DOWN, RELEASED, 0);
    EXPECT_TRUE(boy.m_bStandUp);

    _is_G_reverse = true;
    boy.m_bStandUp = false;
    boy.InputResponse(INPUT_WALK_DOWN, RELEASED, 0);
    EXPECT_FALSE(boy.m_bStandUp);
    boy.InputResponse(INPUT_WALK_UP, RELEASED, 0);
    EXPECT_TRUE(boy.m_bStandUp);
    // Run up is his run down: he sits.
    prepare(boy, MOTION_IDLE, F_NORMAL, 0, false, O, 0);
    // Gravity is still reversed here, as prepare does not touch it; the sit depends on that.
    boy.InputResponse(INPUT_RUN_UP, HELD, 0);
    EXPECT_EQ(boy.m_Motion, MOTION_SITDOWN);
}

// Each case starts from a forward speed of 2, so a wanted 0 shows that a centred x clears the
// speed, and a wanted 3 that the stick replaces it rather than adding to it.
TEST(PlayerInput, SaucerStick)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;
    const struct
    {
        // Offsets from the centre of the stick. Negative y is up: -50 gives a rise of 3, and 50 a
        // fall of 3. With both axes at 0 he drifts at 0.4 the way gravity pulls.
        int x, y;
        bool reversed;
        int wantMotion;
        vector3df wantV;
        float wantVz;
    } cases[] = {
        {0, 0, false, MOTION_IDLE, O, -0.4f},  // centred: he sinks
        {0, 0, true, MOTION_IDLE, O, 0.4f},
        {100, -50, false, MOTION_WALK_AUTO_ALT, Y(3), 3.0f},
        {-100, 50, false, MOTION_WALK_AUTO_ALT, Y(3), -3.0f},
        {0, 40, false, MOTION_WALK_AUTO_ALT, O, -3.0f}, // x centred: no run
    };
    for (const auto& c : cases)
    {
        prepare(boy, MOTION_IDLE, F_UFO, 0, false, Y(2), 0);
        // Set after prepare, so the idle motion is entered under normal gravity and the reversal
        // acts on the stick alone.
        _is_G_reverse = c.reversed;
        // Adding 255 makes both axes non-negative so that they can be packed, y in the low ten
        // bits and x above them. For (100, -50) that is 355 * 1024 + 205 = 363725.
        const int value = ((c.x + 255) << 10) | (c.y + 255);
        boy.InputResponse(INPUT_STICK, HELD, value);
        EXPECT_EQ(boy.m_Motion, c.wantMotion) << c.x << "," << c.y;
        expectVec(boy.m_ExtSpeed, c.wantV, "stick speed");
        EXPECT_FLOAT_EQ(boy.m_Speed.Z, c.wantVz) << c.x << "," << c.y;
        _is_G_reverse = false;
    }
    // The centre packed the same way: 255 * 1024 + 255. If the packing changes, this constant has
    // to change with it.
    EXPECT_EQ(INPUT_STICK_CENTRED, 261375);
    // Other forms ignore the stick.
    prepare(boy, MOTION_IDLE, F_NORMAL, 0, false, Y(2), 0);
    // This is the packed (100, -50), which sets the saucer moving at 3 in the cases above.
    boy.InputResponse(INPUT_STICK, HELD, ((355) << 10) | 205);
    EXPECT_EQ(boy.m_Motion, MOTION_IDLE);
    expectVec(boy.m_ExtSpeed, Y(2), "normal form");
}

TEST(PlayerInput, AttackWhileHeldInPlaceAndTheDoor)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CBoy& boy = *p.boy;

    // In a snowball the keys do not move him, but attack shakes it.
    prepare(boy, MOTION_SNOWBALL, F_NORMAL, 0, false, O, 0);
    // Entering the motion in prepare starts this timer. The check is fatal because the value after
    // the shake is worked out from it.
    ASSERT_EQ(boy.m_SnowballTime, 5000);
    boy.InputResponse(INPUT_RUN_RIGHT, HELD, 0);
    EXPECT_EQ(boy.m_Motion, MOTION_SNOWBALL);
    expectVec(boy.m_MoveAccel, O, "no push");
    boy.InputResponse(INPUT_ATTACK, PRESSED, 0);
    EXPECT_EQ(boy.m_BallShake, 200);
    EXPECT_EQ(boy.m_SnowballTime, 5000 - 90);

    // The dash holds its middle phase while attack is held.
    prepare(boy, MOTION_IDLE, F_FISH, 0, true, O, 0);
    boy.m_SubType = F_FISH;
    // Entered here and not through prepare, because prepare enters a motion in the normal form and
    // this dash is to begin as the fish.
    boy.SetMotion(MOTION_ATTACK_READY);
    boy.m_MotionTime = 1200;
    boy.InputResponse(INPUT_ATTACK, HELD, 0);
    // One held input puts the time back from 1200 to 799, so holding the key keeps pulling the
    // motion's clock back.
    EXPECT_EQ(boy.m_MotionTime, 799);
    _is_in_water = false;

    // Action at a gate: through the door at once; elsewhere nothing.
    RecordingActor* gate = makeActor<RecordingActor>(p.bench.level(), p.bench.scene(), 20, WP_GATE, vector3df(0, 1, 0));
    // The box has the same type and place as the gate. The kind is the one difference, so it
    // decides whether the action opens anything.
    RecordingActor* box = makeActor<RecordingActor>(p.bench.level(), p.bench.scene(), 20, 6, vector3df(0, 1, 0));
    ASSERT_TRUE(gate && box);
    prepare(boy, MOTION_IDLE, F_NORMAL, 0, false, O, 0);
    boy.m_pTouched = box;
    boy.InputResponse(INPUT_ACTION, PRESSED, 0);
    EXPECT_EQ(boy.m_Motion, MOTION_IDLE);
    boy.m_pTouched = gate;
    // The two inputs before the final press must leave him idle, which lets one prepare serve all
    // three.
    boy.InputResponse(INPUT_ACTION, HELD, 0);
    EXPECT_EQ(boy.m_Motion, MOTION_IDLE) << "a press only";
    boy.InputResponse(INPUT_ACTION, PRESSED, 0);
    EXPECT_EQ(boy.m_Motion, MOTION_ENTER_DOOR);
}

} // namespace
