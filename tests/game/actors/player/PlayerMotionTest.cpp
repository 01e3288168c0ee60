// Entering the player's motions: the clip each plays on the model's
// timeline, the admission rules (stun, water, flying saucer, ice, snowball,
// lifting), gravity per form, failing, attacks and the entries that need an
// object the player is with.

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
#include "GameUtils.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "SaveFile.h"
#include "Scene3d.h"
#include "Scene3dInternal.h"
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

// Each row starts from the same prepared state, enters one motion and compares two records of the
// result: the clip name the player stores and the clip the model's timeline really runs. The two
// can differ, as the jump start further down shows, so neither check replaces the other.
TEST(PlayerMotion, ClipOfEachMotionOnTheTimeline)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    const struct
    {
        int motion;
        const char* clip;
        bool loop;
        const char* next; //!< the queued follower, or null
    } cases[] = {
        {MOTION_IDLE, "wait", true, nullptr},
        {MOTION_WALK, "walk", true, nullptr},
        {MOTION_RUN, "run", true, nullptr},
        {MOTION_SLOWDOWN, "slowdown", false, nullptr},
        {MOTION_STOP_SNOW, "stop_snow", true, nullptr},
        {MOTION_JUMP, "jump_pre", false, "jump_inair"},
        {MOTION_JUMP_ROLL, "jump_roll", false, nullptr},
        {MOTION_FALL, "fall", true, nullptr},
        {MOTION_CAP_OPEN, "cap_open", false, nullptr},
        {MOTION_CAP_FLOATING, "cap_floating", true, nullptr},
        {MOTION_CAP_CLOSE, "cap_close", false, nullptr},
        {MOTION_HURT, "hurt", false, nullptr},
        {MOTION_LANDING, "jump_landing", false, nullptr},
        {MOTION_ATTACK, "attack", false, nullptr},
        {MOTION_FAIL, "fail", false, nullptr},
        {MOTION_SITDOWN, "sitdown", false, "sitting"},
        {MOTION_FALL_HIP, "fall_hip", true, nullptr},
        {MOTION_FLY_ATTACK, "fly_attack", false, nullptr},
        {MOTION_FLY_OUT, "fly_out", true, nullptr},
        {MOTION_NOMOVE_IDLE, "nomove_idle", true, nullptr},
        {MOTION_NOMOVE_WALK, "nomove_walk", true, nullptr},
        {MOTION_NOMOVE_VER, "nomove_ver_r", true, nullptr},
        {MOTION_SWIM, "swim", true, nullptr},
        {MOTION_SWIM_WALK, "swim_walk", true, nullptr},
        {MOTION_ATTACK_READY, "attack_ready", false, nullptr},
        {MOTION_CAST, "cast", false, nullptr},
        {MOTION_WAIT, "wait", true, nullptr},
        {MOTION_WALK_AUTO, "walk", true, nullptr},
        {MOTION_WALK_AUTO_ALT, "walk", true, nullptr},
        {MOTION_ALT_MODEL, "idle", false, nullptr},
        {MOTION_FREEZE, "idle", true, nullptr},
        {MOTION_FLY, "fly", true, nullptr},
        {MOTION_FLY_LEFT, "flytoleft", false, nullptr},
        {MOTION_FLY_RIGHT, "flytoright", false, nullptr},
        {MOTION_HURT_ALT, "hurt", false, nullptr},
    };
    for (const auto& c : cases)
    {
        // Written straight into the field, because the motion left by the previous row could
        // refuse the next one. MOTION_CAST is followed by MOTION_WAIT in the table, for example,
        // and a cast turns a wait away.
        p.boy->m_Motion = -1;
        p.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
        p.boy->m_bSavedForward = false;
        // Refilled for every row because MOTION_FAIL takes a life. Starting at 5 it leaves 4, so
        // the table never enters the last-life branch that rewrites the save file.
        p.bench.level().m_nLives = 5;
        // A clip that no row expects. Without it, a motion that started nothing could pass on its
        // predecessor's clip: MOTION_WALK_AUTO and MOTION_WALK_AUTO_ALT are neighbours and both
        // expect "walk".
        p.boy->StartAnim("hurt_1", false);
        p.boy->SetMotion(c.motion);
        EXPECT_EQ(p.boy->m_Motion, c.motion);
        EXPECT_STREQ(p.boy->GetCurAnimName(), c.clip) << "motion " << c.motion;
        EXPECT_EQ(p.clip(), c.clip) << "motion " << c.motion;
        EXPECT_EQ(p.boy->GetCurAnimLoop(), c.loop) << "motion " << c.motion;
        EXPECT_STREQ(p.boy->m_NextAnimName.c_str(), c.next ? c.next : "") << "motion " << c.motion;
    }

    // Forms pick their own idle; the jump start only names its clip.
    p.boy->m_Motion = -1;
    // The same MOTION_IDLE that gave "wait" for the normal form gives "idle" here, so the clip
    // depends on form and motion together.
    p.boy->m_SubType = CBoy::SUB_TYPE_FAT;
    p.boy->SetMotion(MOTION_IDLE);
    EXPECT_EQ(p.clip(), "idle");
    p.boy->m_SubType = CBoy::SUB_TYPE_FISH;
    p.boy->SetMotion(MOTION_WAIT);
    EXPECT_EQ(p.clip(), "float");
    p.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    p.boy->SetMotion(MOTION_JUMP_START, "nomove_jump_start", false);
    EXPECT_STREQ(p.boy->GetCurAnimName(), "nomove_jump_start");
    // The running clip is still the fish's "float" from the wait above, while the stored name has
    // already changed. This is the one place in the test where the two records are meant to
    // disagree.
    EXPECT_EQ(p.clip(), "float") << "no clip starts";
    // Jump followers by the clip given.
    const struct
    {
        const char* clip;
        const char* next;
    } jumps[] = {{"jump_pre_1", "jump_inair_1"}, {"nomove_jump_pre", "jump_inair"}, {"fall_jump", ""}};
    // The order of the rows matters after the loop: "fall_jump" comes last and queues no follower,
    // and the check for the unlisted id expects to find it still running.
    for (const auto& j : jumps)
    {
        p.boy->m_Motion = -1;
        p.boy->SetMotion(MOTION_JUMP, j.clip, false);
        EXPECT_EQ(p.clip(), j.clip);
        EXPECT_STREQ(p.boy->m_NextAnimName.c_str(), j.next) << j.clip;
    }
    // An unlisted id is stored with no effect.
    p.boy->m_Speed = vector3df(1, 2, 3);
    // SetMotion does not reject an id it has no entry for; it stores it and leaves clip and speed
    // alone. The three different speed components make a reset of any one of them visible.
    p.boy->SetMotion(44);
    EXPECT_EQ(p.boy->m_Motion, 44);
    EXPECT_EQ(p.clip(), "fall_jump");
    EXPECT_EQ(p.boy->m_Speed, vector3df(1, 2, 3));
}

TEST(PlayerMotion, StunChangesNothing)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    p.boy->SetMotion(MOTION_WALK);
    // Set after the walk has been entered, since the stunned form would refuse the walk as well.
    p.boy->m_SubType = CBoy::SUB_TYPE_STUN;
    // Marker values that an admitted jump would overwrite: entering a motion writes the form's
    // gravity (-22.8 for the normal form), and a jump also sets a take-off speed in Speed.Z. If
    // -1, 77 and 0 survive, the refusal came before any of those steps.
    p.boy->m_Accel.Z = -1.0f;
    p.boy->m_MotionTime = 77;
    p.boy->SetMotion(MOTION_JUMP);
    EXPECT_EQ(p.boy->m_Motion, MOTION_WALK);
    EXPECT_EQ(p.boy->m_MotionTime, 77);
    EXPECT_EQ(p.clip(), "walk");
    EXPECT_FLOAT_EQ(p.boy->m_Accel.Z, -1.0f);
    EXPECT_FLOAT_EQ(p.boy->m_Speed.Z, 0.0f);
    EXPECT_TRUE(SoundRecorder::played().empty());
}

// In water a landing is accepted when three things hold: the current motion has lasted at least
// 1000, the vertical speed is not upwards, and the form is not the fish. The rows sit on the
// limits: 999 fails where 1000 passes, and a speed of exactly 0 passes. An accepted landing ends
// in MOTION_IDLE, not in MOTION_LANDING.
TEST(PlayerMotion, WaterLandingAdmission)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    _is_in_water = true;
    const struct
    {
        int form;
        int time;
        float vz;
        bool admitted;
    } cases[] = {
        {CBoy::SUB_TYPE_NORMAL, 999, -1.0f, false},
        {CBoy::SUB_TYPE_NORMAL, 1000, 0.5f, false},
        {CBoy::SUB_TYPE_FISH, 1500, -1.0f, false},
        {CBoy::SUB_TYPE_NORMAL, 1000, 0.0f, true},
        {CBoy::SUB_TYPE_NORMAL, 1500, -1.0f, true},
    };
    for (const auto& c : cases)
    {
        // Motion, clip and time are written directly so that each row begins in the middle of a
        // swim. Going through SetMotion would apply the admission rules and could change the time
        // the row depends on.
        p.boy->m_Motion = MOTION_SWIM;
        p.boy->StartAnim("swim", true);
        p.boy->m_SubType = c.form;
        p.boy->m_MotionTime = c.time;
        p.boy->m_Speed = vector3df(0, 0, c.vz);
        // Not zero, so that the accepted rows prove the run speed is cleared along with the
        // vertical speed.
        p.boy->m_ExtSpeed = vector3df(0, 2, 0);
        p.boy->SetMotion(MOTION_LANDING);
        EXPECT_EQ(p.boy->m_Motion, c.admitted ? MOTION_IDLE : MOTION_SWIM) << c.time << " " << c.vz;
        if (c.admitted)
        {
            EXPECT_EQ(p.clip(), "wait");
            EXPECT_EQ(p.boy->m_ExtSpeed, vector3df(0, 0, 0));
            EXPECT_EQ(p.boy->m_Speed, vector3df(0, 0, 0));
            EXPECT_EQ(p.boy->m_MotionTime, 0);
        }
        else
            EXPECT_EQ(p.clip(), "swim");
    }
}

// The values are multiples of one base: 22.8 for the normal form, twice that (45.6) for the fat
// one, and an eighth (2.85) in water. Water takes precedence over the fat form's doubling, which
// is why both water rows expect the same number.
TEST(PlayerMotion, GravityPerFormAndItsSign)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    const struct
    {
        int form;
        bool water;
        float gravity;
    } cases[] = {
        {CBoy::SUB_TYPE_NORMAL, false, -22.8f}, {CBoy::SUB_TYPE_FAT, false, -45.6f},
        {CBoy::SUB_TYPE_UFO_ALT, false, -45.6f}, {CBoy::SUB_TYPE_UFO, false, 0.0f},
        {CBoy::SUB_TYPE_FIRE, false, -22.8f},   {CBoy::SUB_TYPE_NORMAL, true, -2.85f},
        {CBoy::SUB_TYPE_FAT, true, -2.85f},
    };
    for (bool reversed : {false, true})
        for (const auto& c : cases)
        {
            _is_G_reverse = reversed;
            _is_in_water = c.water;
            p.boy->m_Motion = -1;
            p.boy->m_SubType = c.form;
            // This motion is used because the flying saucer form accepts it too; a plain walk
            // would be refused for that row and its gravity would not be written.
            p.boy->SetMotion(MOTION_WALK_AUTO_ALT);
            // For the saucer the reversed expectation is -0.0f, which compares equal to 0, so that
            // row needs no special case.
            EXPECT_FLOAT_EQ(p.boy->m_Accel.Z, reversed ? -c.gravity : c.gravity)
                << "form " << c.form << (c.water ? " in water" : "") << (reversed ? " reversed" : "");
        }
    // The fish keeps its gravity in water.
    _is_G_reverse = false;
    _is_in_water = true;
    p.boy->m_SubType = CBoy::SUB_TYPE_FISH;
    // Neither the land value -22.8 nor the water value -2.85, so whichever of them the entry might
    // write would show.
    p.boy->m_Accel.Z = -1.5f;
    p.boy->SetMotion(MOTION_SWIM);
    EXPECT_FLOAT_EQ(p.boy->m_Accel.Z, -1.5f);
    _is_in_water = false;

    // A jump's take-off speed by gravity; zeroing writes -0 when reversed.
    p.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    _is_G_reverse = true;
    p.boy->SetMotion(MOTION_JUMP);
    // At a constant 22.8 this speed climbs 10.623559 squared / (2 x 22.8) = 2.475. The fat form
    // below takes off slightly faster, but against 45.6 it climbs only 10.857072 squared / (2 x
    // 45.6) = 1.2925.
    EXPECT_NEAR(p.boy->m_Speed.Z, -10.623559f, 1e-5f);
    p.boy->SetMotion(MOTION_WALK_AUTO);
    // Equality treats 0 and -0 as the same, so this line checks that the speed was cleared and
    // signbit is needed to see the sign.
    EXPECT_EQ(p.boy->m_Speed.Z, 0.0f);
    EXPECT_TRUE(std::signbit(p.boy->m_Speed.Z)) << "-0 under reversed gravity";
    _is_G_reverse = false;
    p.boy->m_SubType = CBoy::SUB_TYPE_FAT;
    p.boy->SetMotion(MOTION_JUMP);
    EXPECT_NEAR(p.boy->m_Speed.Z, 10.857072f, 1e-5f);
    p.boy->SetMotion(MOTION_WALK_AUTO);
    EXPECT_FALSE(std::signbit(p.boy->m_Speed.Z));
}

TEST(PlayerMotion, UfoAdmitsOnlyTheAutoWalk)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    // Entered while the form is still normal. The refused motions are then recognised by
    // MOTION_FLY staying in place.
    p.boy->SetMotion(MOTION_FLY);
    p.boy->m_SubType = CBoy::SUB_TYPE_UFO;
    for (int m : {MOTION_WALK, MOTION_JUMP, MOTION_FAIL, MOTION_IDLE})
    {
        // MOTION_FAIL is among the refused ones, so asking for it while flying in this form does
        // not fail the player.
        p.boy->SetMotion(m);
        EXPECT_EQ(p.boy->m_Motion, MOTION_FLY) << m;
    }
    p.boy->m_Speed = vector3df(0, 0, 3);
    // A landing gets through and ends in MOTION_IDLE, although asking for MOTION_IDLE directly was
    // refused just above. The upward speed of 3 does not block it here, unlike a landing in water.
    p.boy->SetMotion(MOTION_LANDING);
    EXPECT_EQ(p.boy->m_Motion, MOTION_IDLE);
    EXPECT_EQ(p.boy->m_Speed, vector3df(0, 0, 0));
    p.boy->SetMotion(MOTION_WALK_AUTO_ALT);
    EXPECT_EQ(p.boy->m_Motion, MOTION_WALK_AUTO_ALT);
    EXPECT_FLOAT_EQ(p.boy->m_AirMaxSpeed, 3.0f);
}

// On either kind of ice a requested slowdown is stored as MOTION_STOP_SNOW, except for the cookie
// form, which brakes as on plain ground. A missing clip or a slowdown clip is replaced by a
// looping "stop_snow"; another clip, such as "sitdown", is kept.
TEST(PlayerMotion, SlowdownOnIceBecomesStopSnow)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    const struct
    {
        int flags;
        int form;
        const char* clip;
        int motion;
        const char* played;
        bool loop;
    } cases[] = {
        {COL_ICE_GROUND, CBoy::SUB_TYPE_NORMAL, nullptr, MOTION_STOP_SNOW, "stop_snow", true},
        {COL_ICE_STEEP, CBoy::SUB_TYPE_NORMAL, "slowdown_1", MOTION_STOP_SNOW, "stop_snow", true},
        {COL_ICE_GROUND, CBoy::SUB_TYPE_NORMAL, "sitdown", MOTION_STOP_SNOW, "sitdown", false},
        {COL_ICE_GROUND, CBoy::SUB_TYPE_COOKIE, nullptr, MOTION_SLOWDOWN, "slowdown", false},
        {COL_GROUND, CBoy::SUB_TYPE_NORMAL, nullptr, MOTION_SLOWDOWN, "slowdown", false},
    };
    for (const auto& c : cases)
    {
        p.boy->m_Motion = MOTION_RUN;
        p.boy->m_SubType = c.form;
        p.boy->m_ColFlags = c.flags;
        // The sound list is compared as a whole, so a brake sound left by an earlier row would
        // spoil both the empty check and the check for a single 102.
        SoundRecorder::clear();
        // Both rows that name a clip pass true as the last argument, yet they end with different
        // loop flags: true once "slowdown_1" has become "stop_snow", false for "sitdown".
        p.boy->SetMotion(MOTION_SLOWDOWN, c.clip, c.clip != nullptr);
        EXPECT_EQ(p.boy->m_Motion, c.motion) << c.played;
        EXPECT_EQ(p.clip(), c.played);
        if (c.motion == MOTION_STOP_SNOW)
        {
            EXPECT_EQ(p.boy->GetCurAnimLoop(), c.loop) << c.played;
            EXPECT_TRUE(SoundRecorder::played().empty()) << "no brake sound on ice";
        }
        else
            EXPECT_EQ(SoundRecorder::played(), std::vector<int>{102});
    }
}

TEST(PlayerMotion, SnowballAndCastAdmitTheirLists)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    // The player holds the snowball model himself; the scene only while shown.
    LevelContext::Model ball = p.bench.loadModel(84, false);
    ASSERT_NE(ball.root, nullptr);
    p.boy->m_pBallNode = ball.root;

    // Gives the snowball entry a running clip to preserve; the snowball starts none of its own.
    p.boy->SetMotion(MOTION_WALK);
    p.boy->SetMotion(MOTION_SNOWBALL);
    EXPECT_EQ(p.boy->m_Motion, MOTION_SNOWBALL);
    EXPECT_EQ(p.boy->m_SnowballTime, 5000);
    EXPECT_EQ(p.clip(), "walk") << "the clip holds";
    EXPECT_TRUE(ball.root->isVisible());
    EXPECT_TRUE(ball.root->getSceneNodeFromName("Box01")->isVisible());
    EXPECT_FALSE(ball.root->getSceneNodeFromName("Object01")->isVisible());
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{104});
    // A hit does not free the player from the snowball, whereas the cast at the end of this test
    // does give way to MOTION_HURT.
    for (int m : {MOTION_WALK, MOTION_HURT, MOTION_IDLE, MOTION_JUMP})
    {
        p.boy->SetMotion(m);
        EXPECT_EQ(p.boy->m_Motion, MOTION_SNOWBALL) << m;
    }
    // Set by hand so that the return to HUD_STATE_NORMAL after the wait is a visible change.
    p.bench.hud().SetState(HUD_STATE_SNOWBALL);
    p.boy->SetMotion(MOTION_WAIT);
    EXPECT_EQ(p.boy->m_Motion, MOTION_WAIT);
    EXPECT_EQ(p.boy->m_SnowballTime, 0);
    EXPECT_FALSE(ball.root->isVisible());
    // Leaving the snowball also takes the node out of the scene; hiding it alone would leave it
    // with a parent.
    EXPECT_EQ(ball.root->getParent(), nullptr);
    EXPECT_EQ(p.bench.hud().m_state, HUD_STATE_NORMAL);
    p.boy->m_pBallNode = nullptr;

    p.boy->SetMotion(MOTION_CAST);
    for (int m : {MOTION_WALK, MOTION_JUMP, MOTION_WAIT})
    {
        p.boy->SetMotion(m);
        EXPECT_EQ(p.boy->m_Motion, MOTION_CAST) << m;
    }
    p.boy->SetMotion(MOTION_HURT);
    EXPECT_EQ(p.boy->m_Motion, MOTION_HURT);
}

TEST(PlayerMotion, LeavingTheHipDropLandsIt)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    p.boy->SetMotion(MOTION_FALL_HIP);
    // Twice the normal form's 22.8, so the hip drop has the fat form's gravity without changing
    // form.
    EXPECT_FLOAT_EQ(p.boy->m_Accel.Z, -45.6f);
    EXPECT_EQ(p.bench.effects().m_particles[PARTICLE_GLOW].timer, SFX_TIMER_START_B);
    EXPECT_EQ(p.boy->m_HipLandFrames, 0);
    // The clean-up belongs to leaving the drop: the glow goes idle and the landing frames are set
    // to 2. The landing also plays "fall_landing" where a landing entered from elsewhere plays
    // "jump_landing".
    p.boy->SetMotion(MOTION_LANDING);
    EXPECT_EQ(p.boy->m_HipLandFrames, 2);
    EXPECT_EQ(p.bench.effects().m_particles[PARTICLE_GLOW].timer, SFX_TIMER_IDLE);
    EXPECT_EQ(p.clip(), "fall_landing");
}

// The two rounds differ only in the level's lives. Going from 1 to 0 rewrites the file with 3
// lives and 10 diamonds; going from 2 to 1 leaves the stored 7 and 42. Those stored values differ
// from the reset ones so that the file shows whether it was written.
TEST(PlayerMotion, FailWithTheLastLifeSavesTheRecord)
{
    for (int lives : {1, 2})
    {
        LevelContext::Options options;
        formats::SaveFile save;
        save.lives = 7;
        save.diamonds = 42;
        options.save = save;
        PlayerBench p(options);
        ASSERT_NE(p.boy, nullptr);
        const std::string path = p.bench.folder() + "/velmora.sav";
        // The level's own counter decides, not the 7 lives in the save file.
        p.bench.level().m_nLives = lives;
        _is_forward = false;
        p.boy->m_FaceDir = vector3df(0, 1, 0);
        p.boy->m_AimDir = vector3df(0, 1, 0);
        p.boy->SetMotion(MOTION_FAIL);
        EXPECT_EQ(p.bench.level().m_nLives, lives - 1);
        EXPECT_TRUE(_is_forward);
        EXPECT_EQ(p.boy->m_FaceDir, vector3df(0, -1, 0));
        EXPECT_EQ(p.boy->m_AimDir, vector3df(0, -1, 0));
        // Raised in both rounds, so this flag does not tell whether the last life has gone.
        EXPECT_TRUE(_is_gameover);
        std::optional<formats::SaveFile> onDisk = formats::readSaveFile(path);
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(onDisk->lives, lives == 1 ? 3 : 7) << lives << " lives";
        EXPECT_EQ(onDisk->diamonds, lives == 1 ? 10 : 42) << lives << " lives";
        const std::vector<SoundCall>& calls = SoundRecorder::calls();
        ASSERT_EQ(calls.size(), 2u);
        // The order matters: stopping all sounds after starting the fail music would silence it.
        EXPECT_EQ(calls[0].op, SoundCall::StopAll);
        EXPECT_EQ(calls[1].op, SoundCall::PlayMusic);
        EXPECT_EQ(calls[1].id, 97);
        EXPECT_EQ(calls[1].loops, 1);
    }
}

TEST(PlayerMotion, AttackKicksAStoneOrLiftsASnowball)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    // The kick box is the player's box (his collision scale 0.7 in it: 0.25
    // each side) moved 0.6 forward: it reaches a stone whose box starts 0.74
    // ahead but not one 1.64 ahead.
    RecordingActor* near = p.actor(BULLET_STONE, vector3df(0, 1.1f, 0));
    RecordingActor* far = p.actor(BULLET_STONE, vector3df(0, 2.0f, 0));
    ASSERT_TRUE(near && far);
    for (unsigned int seed : {1u, 2u, 3u, 4u})
    {
        // The seed is set twice: the first draw predicts which of the two kick sounds comes, the
        // second seeding lets SetMotion draw the same number. This holds while the sound choice is
        // the first random draw in the attack entry, so an earlier draw added there would upset
        // the prediction.
        setRand(seed);
        const bool second = getRand(0, 100) < 51;
        setRand(seed);
        SoundRecorder::clear();
        p.boy->m_Motion = MOTION_IDLE;
        p.boy->m_pKickTarget = near;
        p.boy->SetMotion(MOTION_ATTACK);
        EXPECT_EQ(p.boy->m_Motion, MOTION_ATTACK);
        EXPECT_EQ(p.clip(), "kick");
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{second ? 112 : 111}) << "seed " << seed;
    }
    SoundRecorder::clear();
    p.boy->m_Motion = MOTION_IDLE;
    p.boy->m_pKickTarget = far;
    p.boy->SetMotion(MOTION_ATTACK);
    // The timeline still ran "kick" from the loop above, so "attack" can only come from this
    // entry. A target out of reach is treated like no target: plain clip, sound 113 and the attack
    // particles.
    EXPECT_EQ(p.clip(), "attack");
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{113});
    EXPECT_EQ(p.bench.effects().m_particles[PARTICLE_ATTACK].timer, SFX_TIMER_START);

    // A statue adds its own sound.
    RecordingActor* statue = p.actor(WP_ITEM_STATUE, vector3df(0, -1.1f, 0));
    ASSERT_NE(statue, nullptr);
    // The statue stands on the -y side, and the kick box is moved along the facing direction, so
    // without this turn it would miss.
    p.boy->m_FaceDir = vector3df(0, -1, 0);
    p.boy->m_Motion = MOTION_IDLE;
    p.boy->m_pKickTarget = statue;
    setRand(1);
    SoundRecorder::clear();
    p.boy->SetMotion(MOTION_ATTACK);
    EXPECT_EQ(p.clip(), "kick");
    ASSERT_EQ(SoundRecorder::played().size(), 2u);
    // Only the second sound is fixed; the first is one of the two randomly chosen kick sounds.
    EXPECT_EQ(SoundRecorder::played()[1], 137);

    // A snowball in reach (its node at the origin) is lifted and hidden.
    p.boy->m_Pos = p.boy->m_LastPos = vector3df(0, -1.1f, 0);
    p.boy->m_FaceDir = vector3df(0, 1, 0);
    RecordingActor* ball = p.actor(BULLET_SNOWBALL, vector3df(0, 0, 0));
    ASSERT_NE(ball, nullptr);
    // Irrlicht keeps a node's absolute transform cached until it is updated. No frame is rendered
    // here, and the reach test works in the ball's node space, so the cache has to be refreshed by
    // hand.
    ball->m_pNode->updateAbsolutePosition(false);
    p.boy->m_Motion = MOTION_IDLE;
    p.boy->m_pKickTarget = ball;
    p.boy->SetMotion(MOTION_ATTACK);
    // The caller asked for MOTION_ATTACK but ends up in MOTION_CAST, so code that calls SetMotion
    // must read m_Motion to learn what was entered.
    EXPECT_EQ(p.boy->m_Motion, MOTION_CAST);
    EXPECT_EQ(p.clip(), "cast");
    EXPECT_EQ(p.boy->m_pHeld, ball);
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
}

TEST(PlayerMotion, ASnowballInReachIsLiftedWhereverItLies)
{
    // The kick box and the ball's box meet in the ball's node space, so the
    // ball's place in the level does not matter: in reach (1.1 ahead) it is
    // lifted, out of reach (2 ahead) the attack is a plain one.
    struct Case
    {
        vector3df ball;
        float gap;
        bool lifted;
    };
    // The last row repeats the ball position of the second and changes only the gap, so its
    // different outcome comes from the distance alone.
    for (const Case c : {Case{{0, 0, 0}, 1.1f, true}, Case{{0, 8, 0}, 1.1f, true}, Case{{4, -12, 2}, 1.1f, true},
                         Case{{0, 8, 0}, 2.0f, false}})
    {
        PlayerBench p;
        ASSERT_NE(p.boy, nullptr);
        // Puts the ball straight ahead by the gap, since the player faces +y: for the ball at (4,
        // -12, 2) and a gap of 1.1 he stands at (4, -13.1, 2). The position is written directly,
        // so the box has to be updated before the reach test uses it.
        p.boy->m_Pos = p.boy->m_LastPos = c.ball - vector3df(0, c.gap, 0);
        p.boy->UpdateBBox();
        p.boy->m_FaceDir = vector3df(0, 1, 0);
        RecordingActor* ball = p.actor(BULLET_SNOWBALL, c.ball);
        ASSERT_NE(ball, nullptr);
        ball->m_pNode->updateAbsolutePosition(false);
        p.boy->m_Motion = MOTION_IDLE;
        p.boy->m_pKickTarget = ball;
        p.boy->SetMotion(MOTION_ATTACK);
        EXPECT_EQ(p.boy->m_Motion, c.lifted ? MOTION_CAST : MOTION_ATTACK) << c.ball.Y << " gap " << c.gap;
        EXPECT_EQ(p.boy->m_pHeld, c.lifted ? ball : nullptr) << c.ball.Y << " gap " << c.gap;
    }
}

// GetAttackAnim answers an attack press with the motion to enter, or -1 for none. It is more than
// a query: depending on the place it also changes speeds or shortens the snowball, so calling it
// just to look has effects.
TEST(PlayerMotion, AttackAnimByPlace)
{
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    // In the air: the run stops and a rising jump is cut.
    p.boy->SetMotion(MOTION_JUMP);
    p.boy->m_ExtSpeed = vector3df(0, 4, 0);
    EXPECT_EQ(p.boy->GetAttackAnim(), MOTION_FLY_ATTACK);
    EXPECT_EQ(p.boy->m_ExtSpeed, vector3df(0, 0, 0));
    // The jump had set an upward speed, which the call itself cuts to 0 before any attack motion
    // is entered.
    EXPECT_EQ(p.boy->m_Speed.Z, 0.0f);
    p.boy->SetMotion(MOTION_CAP_OPEN);
    EXPECT_EQ(p.boy->GetAttackAnim(), -1);
    // On the ground, unless sitting.
    p.boy->SetMotion(MOTION_WALK);
    EXPECT_EQ(p.boy->GetAttackAnim(), MOTION_ATTACK);
    p.boy->SetMotion(MOTION_SITDOWN);
    EXPECT_EQ(p.boy->GetAttackAnim(), -1);
    // In water only the fish attacks.
    _is_in_water = true;
    p.boy->SetMotion(MOTION_SWIM);
    EXPECT_EQ(p.boy->GetAttackAnim(), -1);
    p.boy->m_SubType = CBoy::SUB_TYPE_FISH;
    // An upward drift, to show that the fish's attack stops vertical movement just as the attack
    // in the air does.
    p.boy->m_Speed.Z = 1.0f;
    EXPECT_EQ(p.boy->GetAttackAnim(), MOTION_ATTACK_READY);
    EXPECT_EQ(p.boy->m_Speed.Z, 0.0f);
    _is_in_water = false;
    p.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    // In a snowball a press shakes it and shortens it by 3000 x the step.
    p.boy->SetMotion(MOTION_SNOWBALL);
    // The step scales the cut: 3000 x 0.033 = 99, which leaves 4901 of the 5000. The call still
    // answers -1, since the press goes into the shaking and not into an attack.
    p.boy->m_Step = 0.033f;
    EXPECT_EQ(p.boy->GetAttackAnim(), -1);
    EXPECT_EQ(p.boy->m_BallShake, 200);
    EXPECT_EQ(p.boy->m_SnowballTime, 5000 - 99);
    // Less than one press takes away: 50 - 99 would be -49, and the time stops at 0.
    p.boy->m_SnowballTime = 50;
    p.boy->GetAttackAnim();
    EXPECT_EQ(p.boy->m_SnowballTime, 0);
}

TEST(PlayerMotion, EntriesWithoutTheirObjectAreMended)
{
    // Declared before the bench, so it is destroyed after it and outlives the objects whose camera
    // calls it logs.
    velmora::testing::CameraCallLog camera;
    PlayerBench p;
    ASSERT_NE(p.boy, nullptr);
    p.boy->SetMotion(MOTION_WALK);
    // Swirl and door need a black hole and a gate: refused with one line.
    RecordingActor* stone = p.actor(BULLET_STONE, vector3df(0, 5, 0));
    ASSERT_NE(stone, nullptr);
    // Two ways of lacking the right object: touching nothing, and touching an actor of the wrong
    // kind. A null check alone would let the stone through.
    for (CDynamicObject* touched : {static_cast<CDynamicObject*>(nullptr), static_cast<CDynamicObject*>(stone)})
        for (int m : {MOTION_SWIRL, MOTION_ENTER_DOOR})
        {
            p.boy->m_pTouched = touched;
            ::testing::internal::CaptureStderr();
            p.boy->SetMotion(m);
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(p.boy->m_Motion, MOTION_WALK) << m;
            EXPECT_EQ(p.clip(), "walk");
            // The output is captured afresh around each call, so this counts one line per refused
            // entry, and the next check makes sure it names the object that was missing.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(m == MOTION_SWIRL ? "black hole" : "gate"), std::string::npos) << err;
        }
    EXPECT_TRUE(camera.calls.empty());
    // A cast with no snowball lifts nothing.
    p.boy->m_pTouched = nullptr;
    // Unlike swirl and door, a cast is entered even without its object. The stone as target checks
    // that the lift looks at the actor's kind: it must be neither held nor hidden.
    p.boy->m_pKickTarget = stone;
    p.boy->SetMotion(MOTION_CAST);
    EXPECT_EQ(p.boy->m_Motion, MOTION_CAST);
    EXPECT_EQ(p.boy->m_pHeld, nullptr);
    EXPECT_NE(stone->m_State, ACTOR_STATE_HIDDEN);

    // With their objects they enter.
    RecordingActor* gate = p.actor(WP_GATE, vector3df(0, 0, 0));
    ASSERT_NE(gate, nullptr);
    p.boy->SetMotion(MOTION_IDLE);
    p.boy->m_pTouched = gate;
    p.boy->SetMotion(MOTION_ENTER_DOOR);
    EXPECT_EQ(p.boy->m_Motion, MOTION_ENTER_DOOR);
    EXPECT_EQ(p.bench.effects().m_circleState, -30);
    EXPECT_EQ(p.bench.effects().m_circleRadius, 630);
    EXPECT_EQ(p.bench.effects().m_circleEndMode, -1);
    // Entering the door leaves its message waiting in the gate's inbox; the gate has to process it
    // before the recorded ids can show it.
    gate->ProcessMessage();
    EXPECT_EQ(gate->ids(), std::vector<int>{MSG_ACTIVATE});
}

} // namespace
