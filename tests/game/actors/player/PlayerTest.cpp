// The player: his members and constants, the game-wide flags he derives from
// his motion, entering motions (admission, clip, speeds, sounds), failing,
// attacks, sound preloads and once-per-frame messages. The player is made
// from the kit's "hero.bdae" in a bench level.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CGameResource.h"
#include "CMainGame.h"
#include "GameFlags.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ITimelineController.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PlayerBench;
using velmora::testing::kitFiles;
using velmora::testing::RecordingActor;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::makeActor;

namespace
{

// PlayerUpdate.StandingJumpTappedAndHeld repeats 10.623559 as a literal and bounds its heights by
// it, so a change to the plain jump speed has to be made in both tests.
TEST(Player, JumpConstants)
{
    const struct
    {
        const char* name;
        float value;
        float want;
    } cases[] = {
        {"jump", k_jump_init_ver_speed, 10.623559f},
        {"fat jump", k_fat_jump_init_ver_speed, 10.857072f},
        {"rejump", k_rejump_init_ver_speed, 10.015987f},
        {"hensin rejump", k_hensin_rejump_init_ver_speed, 7.594998f},
        {"blow", k_blow_init_ver_speed, 8.379976f},
        {"slow fall", k_slow_fall_open_ver_speed, 5.007994f},
        {"swim jump", k_swim_jump_init_ver_speed, 2.503997f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, c.want, 1e-5f) << c.name;
}

TEST(Player, ConstructorDefaultsAndFlags)
{
    // The four globals below are set to the opposite of what a new player should leave behind. A
    // constructor that merely left them alone would fail here.
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    _is_G_reverse = true;
    _is_magnetic = true;
    _is_forward = false;
    _is_ext_speed = true;
    CBoy boy(0);
    // Gravity follows the reversed flag as it was, then the flags start over.
    EXPECT_FLOAT_EQ(boy.m_Accel.Z, 22.8f);
    EXPECT_FALSE(_is_G_reverse);
    EXPECT_FALSE(_is_magnetic);
    EXPECT_TRUE(_is_forward);
    EXPECT_FALSE(_is_ext_speed);
    EXPECT_EQ(boy.m_PhysicsMode, 2);
    EXPECT_TRUE(boy.m_bVisible);
    EXPECT_TRUE(boy.m_bActive);

    // -1 is the "none" value for forms and motions. Later tests write it back into m_Motion to
    // enter a motion as if from no motion at all.
    EXPECT_EQ(boy.m_SubType, -1);
    EXPECT_EQ(boy.m_PendingSubType, -1);
    EXPECT_EQ(boy.m_PrevSubType, -1);
    EXPECT_EQ(boy.m_Motion, -1);
    EXPECT_EQ(boy.m_NextMotion, -1);
    EXPECT_EQ(boy.m_NextClip.size(), 0u);
    EXPECT_TRUE(boy.m_bGravityZones);
    EXPECT_FALSE(boy.m_bExclusiveUpdate);
    EXPECT_FALSE(boy.m_bOnCarrier);
    EXPECT_EQ(boy.m_SfxImageTime, -1);
    // The camera starts at -10 degrees, which is also the yaw that walking forward aims at, so a
    // player who first walks forward causes no camera swing.
    EXPECT_NEAR(boy.m_CamYaw, -10.0f * 3.14159265f / 180.0f, 1e-6f);
    EXPECT_TRUE(boy.m_InputQueue.empty());
    EXPECT_EQ(boy.m_SentMsgs.size(), 0u);
    EXPECT_EQ(boy.m_pCarrier, nullptr);
    // The high index is probed because clearing only the front of the candidate array would pass a
    // check of element 0.
    EXPECT_EQ(boy.m_Candidates[127], nullptr);
    EXPECT_EQ(boy.m_PathGraph.m_pCurPathList, nullptr);
    for (int i = 0; i < CBoy::SUB_TYPE_COUNT; ++i)
    {
        EXPECT_EQ(boy.m_FormNode[i], nullptr);
        EXPECT_EQ(boy.m_FormBox[i].MinEdge, vector3df(-1, -1, -1));
        EXPECT_EQ(boy.m_FormBox[i].MaxEdge, vector3df(1, 1, 1));
    }
    EXPECT_EQ(boy.m_GravityBox[9].MaxEdge, vector3df(1, 1, 1));

    // The first player has put the reversed flag back to false, so a second one, built with
    // nothing set by hand, gets downward gravity. This also proves that the reset lasts.
    CBoy upright(0);
    EXPECT_FLOAT_EQ(upright.m_Accel.Z, -22.8f);
    EXPECT_FLOAT_EQ(upright.GetWalkSpeed(0), 5.9f);
    // In the fat form walking and running share the speed 2.0, whereas 5.9 above is the walk speed
    // while the form is still -1.
    upright.m_SubType = CBoy::SUB_TYPE_FAT;
    EXPECT_FLOAT_EQ(upright.GetRunSpeed(0), 2.0f);
    EXPECT_FLOAT_EQ(upright.GetWalkSpeed(0), 2.0f);
    upright.SetCheckFlag();
    EXPECT_TRUE(upright.m_bCheckLevel && upright.m_bCheckDynamic && upright.m_bCheckValidPos);
    EXPECT_FALSE(upright.m_bCheckGround);
    // SetCheckFlag has to clear as well as set: the valid-position check switched on for the fat
    // form just above must go off again for the fish.
    upright.m_SubType = CBoy::SUB_TYPE_FISH;
    upright.SetCheckFlag();
    EXPECT_FALSE(upright.m_bCheckValidPos);
}

// LimitSpeed scales the whole vector and keeps its direction: (3, 4, 0) has length 5, so a limit
// of 2.5 halves it to (1.5, 2, 0). A vector of length 0.5 is under the limit and stays exact, and
// a zero vector must not be divided by its length.
TEST(Player, LimitSpeedAndFalling)
{
    vector3df v(3, 4, 0);
    LimitSpeed(v, 2.5f);
    EXPECT_NEAR(v.X, 1.5f, 1e-6f);
    EXPECT_NEAR(v.Y, 2.0f, 1e-6f);
    vector3df slow(0.3f, 0.4f, 0);
    LimitSpeed(slow, 2.5f);
    EXPECT_EQ(slow, vector3df(0.3f, 0.4f, 0));
    vector3df zero(0, 0, 0);
    LimitSpeed(zero, 0.0f);
    EXPECT_EQ(zero, vector3df(0, 0, 0));

    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    CBoy boy(0);
    // IsFalling compares the height with that of the last frame, so both positions start equal.
    // The steps below then change one input at a time.
    boy.m_Pos = boy.m_LastPos = vector3df(0, 0, 5);
    EXPECT_FALSE(boy.IsFalling());
    boy.m_Pos.Z = 4.9985f;
    EXPECT_TRUE(boy.IsFalling()) << "dropped by more than 0.001";
    boy.m_Pos.Z = 4.9995f;
    EXPECT_FALSE(boy.IsFalling());
    // The drop of 0.0005 left from the check before is too small to count, so it is the downward
    // speed alone that makes him fall here.
    boy.m_Speed.Z = -0.1f;
    EXPECT_TRUE(boy.IsFalling());
    _is_G_reverse = true;
    EXPECT_FALSE(boy.IsFalling()) << "under reversed gravity a negative speed rises";
    boy.m_Speed.Z = 0.1f;
    EXPECT_TRUE(boy.IsFalling());
    boy.m_Speed.Z = 0.0f;
    // Reversed gravity turns the position test round too: with no speed, being 0.002 above the
    // last height is now a fall.
    boy.m_Pos.Z = 5.002f;
    EXPECT_TRUE(boy.IsFalling());
    _is_G_reverse = false;
    boy.m_Pos.Z = 5.0f;
    // Height and speed are both at rest here, so the global flag is enough by itself.
    _is_fall = true;
    EXPECT_TRUE(boy.IsFalling());
}

// The flags of each motion: move, ground, jump, fall, hang, air, over,
// attack, cant-move, cant-attack, in that bit order.
enum
{
    F_MOVE = 1,
    F_GROUND = 2,
    F_JUMP = 4,
    F_FALL = 8,
    F_HANG = 16,
    F_AIR = 32,
    F_OVER = 64,
    F_ATTACK = 128,
    F_NO_MOVE = 256,
    F_NO_ATTACK = 512
};

// Packs the ten globals into one number, so a single comparison catches a flag that is wrongly set
// as well as one that is missing. Failures print sums: 3 is move plus ground, 40 is fall plus air
// (8 + 32).
int flagBits()
{
    return (_is_move ? F_MOVE : 0) | (_is_on_ground ? F_GROUND : 0) | (_is_jump ? F_JUMP : 0) |
           (_is_fall ? F_FALL : 0) | (_is_hang ? F_HANG : 0) | (_is_in_air ? F_AIR : 0) |
           (_is_gameover ? F_OVER : 0) | (_is_attack ? F_ATTACK : 0) | (_is_cant_move ? F_NO_MOVE : 0) |
           (_is_cant_attack ? F_NO_ATTACK : 0);
}

// One player passes through all the rows and the flags are not cleared between them, so
// checkPlayerStatus must also take down what the previous motion raised. The last row shows it:
// MOTION_FREEZE wants 0 straight after a row that had both "cant" flags.
TEST(Player, CheckPlayerStatusTable)
{
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    CBoy boy(0);
    // The form is fixed to normal because some forms add flags of their own, which the second
    // table covers.
    boy.m_SubType = CBoy::SUB_TYPE_NORMAL;
    const struct
    {
        int motion;
        // For MOTION_FAST_FALL and MOTION_WALK_AUTO_ALT the sign of the vertical speed decides
        // between jump and fall. Zero counts as falling in MOTION_FAST_FALL, and reversed gravity
        // swaps the signs: -2 is then a jump and 2 a fall.
        float vz;
        bool reversed;
        int want;
    } cases[] = {
        {MOTION_IDLE, 0, false, F_GROUND},
        {MOTION_WALK, 0, false, F_MOVE | F_GROUND},
        {MOTION_RUN, 0, false, F_MOVE | F_GROUND},
        {MOTION_SLOWDOWN, 0, false, F_MOVE | F_GROUND},
        {MOTION_STOP_SNOW, 0, false, F_MOVE | F_GROUND},
        {MOTION_PLAY_CLIP, 0, false, F_MOVE | F_GROUND | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_SWIM_WALK, 0, false, F_MOVE | F_GROUND},
        {MOTION_JUMP_START, 0, false, F_GROUND | F_NO_ATTACK},
        {MOTION_JUMP, 5, false, F_JUMP | F_AIR},
        {MOTION_HURT, 0, false, F_JUMP | F_AIR | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_FAST_FALL, 2, false, F_JUMP | F_AIR},
        {MOTION_FAST_FALL, 0, false, F_FALL | F_AIR},
        {MOTION_FAST_FALL, -2, false, F_FALL | F_AIR},
        {MOTION_FAST_FALL, -2, true, F_JUMP | F_AIR},
        {MOTION_FAST_FALL, 2, true, F_FALL | F_AIR},
        {MOTION_WALK_AUTO_ALT, 1, false, F_JUMP | F_AIR},
        {MOTION_WALK_AUTO_ALT, -1, false, F_FALL | F_AIR},
        {MOTION_FALL, 0, false, F_FALL | F_AIR},
        {MOTION_FALL_HIP, 0, false, F_FALL | F_AIR | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_FLY_ATTACK, 0, false, F_FALL | F_AIR | F_ATTACK | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_NOMOVE_VER, 0, false, F_HANG | F_AIR | F_NO_ATTACK},
        {MOTION_SWIRL, 0, false, F_HANG | F_AIR | F_NO_ATTACK},
        {MOTION_SWALLOWED, 0, false, F_HANG | F_AIR | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_FAIL, 0, false, F_OVER | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_ATTACK, 0, false, F_GROUND | F_ATTACK | F_NO_MOVE},
        {MOTION_ATTACK_READY, 0, false, F_ATTACK | F_NO_MOVE},
        {MOTION_CAST, 0, false, F_GROUND | F_ATTACK | F_NO_MOVE},
        {MOTION_SNOWBALL, 0, false, F_GROUND | F_NO_MOVE},
        {MOTION_WAIT, 0, false, F_GROUND | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_ENTER_DOOR, 0, false, F_GROUND | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_WALK_AUTO, 0, false, F_GROUND | F_NO_MOVE | F_NO_ATTACK},
        {MOTION_FLY_OUT, 0, false, F_NO_MOVE},
        {MOTION_ALT_MODEL, 0, false, F_NO_MOVE | F_NO_ATTACK},
        {MOTION_INTRO_SCRIPT, 0, false, F_NO_MOVE | F_NO_ATTACK},
        {MOTION_LEVEL_CLEAR, 0, false, F_NO_MOVE | F_NO_ATTACK},
        {MOTION_FREEZE, 0, false, 0},
    };
    for (const auto& c : cases)
    {
        _is_G_reverse = c.reversed;
        // The motion is written straight into the member, not entered through SetMotion, so the
        // flags are derived from the motion number, the speed and the form, without the effects of
        // entering.
        boy.m_Motion = c.motion;
        boy.m_Speed.Z = c.vz;
        boy.checkPlayerStatus();
        EXPECT_EQ(flagBits(), c.want) << "motion " << c.motion << " vz " << c.vz << (c.reversed ? " reversed" : "");
        EXPECT_EQ(_is_can_pause, c.motion != MOTION_FAIL && c.motion != MOTION_INTRO_SCRIPT) << "motion " << c.motion;
    }
    _is_G_reverse = false;

    // Forms and timers that forbid attacks or moves while walking.
    boy.m_Motion = MOTION_WALK;
    // Each row changes one thing against plain walking. A cool-down forbids only attacks, while a
    // running form change or a dead boss also forbids moving; among the special forms listed, the
    // fish alone may attack.
    const struct
    {
        int subType;
        int cool;
        int change;
        bool bossDead;
        int want;
    } others[] = {
        {CBoy::SUB_TYPE_FAT, 0, 0, false, F_MOVE | F_GROUND | F_NO_ATTACK},
        {CBoy::SUB_TYPE_UFO, 0, 0, false, F_MOVE | F_GROUND | F_NO_ATTACK},
        {CBoy::SUB_TYPE_UFO_ALT, 0, 0, false, F_MOVE | F_GROUND | F_NO_ATTACK},
        {CBoy::SUB_TYPE_FISH, 0, 0, false, F_MOVE | F_GROUND},
        {CBoy::SUB_TYPE_NORMAL, 100, 0, false, F_MOVE | F_GROUND | F_NO_ATTACK},
        {CBoy::SUB_TYPE_NORMAL, 0, 1, false, F_MOVE | F_GROUND | F_NO_MOVE | F_NO_ATTACK},
        {CBoy::SUB_TYPE_NORMAL, 0, 0, true, F_MOVE | F_GROUND | F_NO_MOVE | F_NO_ATTACK},
    };
    for (const auto& c : others)
    {
        boy.m_SubType = c.subType;
        boy.m_AttackCoolDown = c.cool;
        boy.m_ChangeTime = c.change;
        _is_boss_dead = c.bossDead;
        boy.checkPlayerStatus();
        EXPECT_EQ(flagBits(), c.want) << "form " << c.subType << " cool " << c.cool << " change " << c.change;
    }
    // The globals outlive this player, so they are put back before another test reads them.
    _is_boss_dead = false;
    boy.m_SubType = CBoy::SUB_TYPE_NORMAL;
    boy.m_AttackCoolDown = 0;
    boy.m_ChangeTime = 0;
}

TEST(Player, CanPauseClearsDuringIntroChangeCutSceneResultAndGameOver)
{
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    CBoy boy(0);
    boy.m_Motion = MOTION_IDLE;
    const struct
    {
        const char* what;
        // The lambdas hold references to the player and the bench, so they may be called only
        // while both are alive.
        std::function<void()> set, undo;
    } cases[] = {
        {"intro time", [&] { boy.m_IntroTime = 1; }, [&] { boy.m_IntroTime = 0; }},
        {"intro", [&] { boy.m_bIntro = true; }, [&] { boy.m_bIntro = false; }},
        {"motion 38", [&] { boy.m_Motion = MOTION_INTRO_SCRIPT; }, [&] { boy.m_Motion = MOTION_IDLE; }},
        {"change", [&] { boy.m_ChangeTime = 1; }, [&] { boy.m_ChangeTime = 0; }},
        {"game over", [&] { boy.m_Motion = MOTION_FAIL; }, [&] { boy.m_Motion = MOTION_IDLE; }},
        {"cut-scene", [&] { bench.level().m_bInCutScene = true; }, [&] { bench.level().m_bInCutScene = false; }},
        {"result", [&] { bench.hud().m_showResult = true; }, [&] { bench.hud().m_showResult = false; }},
    };
    for (const auto& c : cases)
    {
        c.set();
        boy.checkPlayerStatus();
        EXPECT_FALSE(_is_can_pause) << c.what;
        // Undoing the condition and checking again proves that it alone blocked the pause, and
        // leaves a clean start for the next row.
        c.undo();
        boy.checkPlayerStatus();
        EXPECT_TRUE(_is_can_pause) << c.what << " undone";
    }
}

TEST(Player, PreloadsByWorld)
{
    // The expected list is these ids, then those of the world, then 58, 59 and 60. Whole vectors
    // are compared, so order and repeated reads count too.
    const std::vector<int> always = {120, 108, 109, 110, 114, 102, 111, 112, 113, 140, 119, 103, 105, 106, 13, 8, 137, 147};
    const struct
    {
        // From level 20 on the index within world 5 picks the list: 21 - 20 = 1 reads the same
        // sounds as level 5, 23 - 20 = 3 those of level 12 plus 2 and 3, and index 5 none.
        int level;
        std::vector<int> world;
    } cases[] = {
        {0, {136, 146}},
        {5, {116, 121, 122, 143, 142, 148}},
        {10, {132, 107, 133, 145}},
        {12, {125, 126, 104, 127, 6, 138, 144, 141, 130, 131}},
        {16, {123, 2, 3, 134}},
        {21, {116, 121, 122, 143, 142, 148}},              // world 5, level index 1
        {23, {125, 126, 104, 127, 6, 138, 144, 141, 130, 131, 2, 3}}, // world 5, level index 3
        {25, {}},                                           // world 5, level index 5
    };
    for (const auto& c : cases)
    {
        LevelContext::Options options;
        options.level = c.level;
        LevelContext bench(options);
        ASSERT_TRUE(bench.ok());
        // Cleared after the bench is built, so that only reads made by the player's constructor
        // are collected.
        SoundRecorder::clear();
        CBoy boy(0);
        std::vector<int> read;
        for (const SoundCall& call : SoundRecorder::calls())
            if (call.op == SoundCall::ReadWholeBuffer)
                read.push_back(call.id);
        std::vector<int> want = always;
        want.insert(want.end(), c.world.begin(), c.world.end());
        want.insert(want.end(), {58, 59, 60});
        EXPECT_EQ(read, want) << "level " << c.level;
    }
}

TEST(Player, TestSendMessageOncePerReceiverAndMessage)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    CLevel& level = p.bench.level();
    // Two receivers and two message ids are needed to show that the record is keyed on the pair:
    // neither a repeated id nor a repeated receiver alone holds a message back.
    RecordingActor* a = makeActor<RecordingActor>(level, p.bench.scene(), 20, 6, vector3df(0, 3, 0));
    RecordingActor* b = makeActor<RecordingActor>(level, p.bench.scene(), 20, 6, vector3df(0, -3, 0));
    ASSERT_TRUE(a && b);
    ExtraMsg extra = {};
    EXPECT_EQ(p.boy->TestSendMessage(MSG_CARRY, a->m_ActorUid, &extra), 1);
    EXPECT_EQ(p.boy->TestSendMessage(MSG_CARRY, a->m_ActorUid, &extra), 0);
    EXPECT_EQ(p.boy->TestSendMessage(MSG_TOUCH, a->m_ActorUid, nullptr), 1);
    EXPECT_EQ(p.boy->TestSendMessage(MSG_CARRY, b->m_ActorUid, &extra), 1);
    // Sent messages wait in the receiver's inbox until ProcessMessage runs. Only then can the test
    // see that the refused second MSG_CARRY never arrived.
    a->ProcessMessage();
    b->ProcessMessage();
    EXPECT_EQ(a->ids(), (std::vector<int>{MSG_CARRY, MSG_TOUCH}));
    EXPECT_EQ(b->ids(), (std::vector<int>{MSG_CARRY}));
    // The player's next frame empties the record.
    p.boy->m_Step = 0.033f;
    p.boy->Update(33);
    EXPECT_TRUE(p.boy->m_SentMsgs.isEmpty());
    EXPECT_EQ(p.boy->TestSendMessage(MSG_CARRY, a->m_ActorUid, &extra), 1);
    a->ProcessMessage();
    EXPECT_EQ(a->ids(), (std::vector<int>{MSG_CARRY, MSG_TOUCH, MSG_CARRY}));
}

} // namespace

namespace
{

// Adds a player way point and returns it, so that parameters and the link can be chained on to the
// call.
formats::LevelWaypoint& pathPoint(formats::LevelEntry& e, int16_t id, std::array<float, 3> pos)
{
    return e.waypoint(id, pos).kindIs(WP_PLAYER);
}

// A path switch at a gate tells the gate the new path's number and walks the
// player on; away from a gate the path changes alone.
TEST(Player, PathSwitchAtAGate)
{
    formats::LevelFiles files = kitFiles();
    formats::LevelEntry& e = files.level.entry;
    // Two separate paths of two points each, at X 0 and X 10. Links go by index in the list, not
    // by id: 100 links to entry 1, which is id 101. The second parameter, 7 or 3, is the number
    // the gate will be told.
    pathPoint(e, 100, {0, 0, 0}).withParams({0, 7}).link(1);
    pathPoint(e, 101, {0, 4, 0});
    pathPoint(e, 102, {10, 0, 0}).withParams({0, 3}).link(3);
    pathPoint(e, 103, {10, 5, 0});
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    ASSERT_EQ(bench.loadResource(), 0);
    CGameResource& res = bench.resource();
    ASSERT_EQ(res.m_nWaypoints, 4);
    CBoy* boy = makeActor<CBoy>(bench.level(), bench.scene(), 0, WP_PLAYER, vector3df(0, 0, 0));
    ASSERT_NE(boy, nullptr);
    boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    boy->m_PathGraph.AddWayPoint(&res.m_pWaypoints[0], &res);
    boy->m_PathGraph.AddWayPoint(&res.m_pWaypoints[2], &res);
    // The path begun by the first way point added is the current one, though another was added
    // after it. The pointer is kept to recognise both the switch away and the return.
    PathList* first = boy->m_PathGraph.m_pCurPathList;
    ASSERT_NE(first, nullptr);
    RecordingActor* gate = makeActor<RecordingActor>(bench.level(), bench.scene(), 84, WP_GATE, vector3df(0, 4, 0));
    ASSERT_NE(gate, nullptr);

    boy->SetMotion(MOTION_WALK);
    // A vertical speed is given so that the later check for 0 proves the switch stopped it.
    boy->m_Speed.Z = 2.0f;
    // The touched actor is what makes this a switch at a gate; the second half repeats the call
    // with a null pointer here.
    boy->m_pTouched = gate;
    boy->ActiveWayPoint(2, &res);
    EXPECT_NE(boy->m_PathGraph.m_pCurPathList, first);
    EXPECT_EQ(boy->m_Motion, MOTION_WALK_AUTO);
    EXPECT_EQ(boy->m_Speed.Z, 0.0f);
    gate->ProcessMessage();
    ASSERT_EQ(gate->ids(), std::vector<int>{MSG_GATE_ARRIVE});
    EXPECT_EQ(gate->received[0].m_Extra.GetVecXInt(), 3);

    boy->m_pTouched = nullptr;
    boy->SetMotion(MOTION_RUN);
    boy->ActiveWayPoint(0, &res);
    EXPECT_EQ(boy->m_PathGraph.m_pCurPathList, first);
    EXPECT_EQ(boy->m_Motion, MOTION_RUN);
    gate->ProcessMessage();
    // Still the one message from before: the return to the first path told the gate nothing.
    EXPECT_EQ(gate->received.size(), 1u);
}

} // namespace
