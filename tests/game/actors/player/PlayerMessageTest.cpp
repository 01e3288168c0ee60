// The player's messages: the hurt with its diamonds, forms and stun, the
// diamonds' fan, bounces and springs under both gravities, the cannon, the
// snowball trap, pushes, carriers and messages whose sender is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GameFlags.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "PlayerBench.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using velmora::testing::PlayerBench;
using velmora::testing::RecordingActor;
using velmora::testing::SoundRecorder;
using velmora::testing::atLevel;

namespace
{

// The bounce tests turn a height h into a launch speed with sqrt(2 * k_g * h). The fat form's
// gravity is read from the player instead.
const float k_g = 22.8f;

//! The player put into play at (0, 2, 0) facing +y, standing, with a pool
//! of thrown diamonds.
struct MsgBench
{
    explicit MsgBench(int level = 0, int pool = 12) : p(atLevel(level))
    {
        velmora::testing::resetGameFlags();
        // A null player leaves the bench half built, so each test asserts on p.boy before it uses
        // the rest.
        if (!p.boy)
            return;
        // The fixed place, facing and zero hurt time go in after ReInit and SetMotion, so neither
        // can undo them. A hurt time left above zero would make a plain hurt be ignored, as in the
        // cool-down.
        p.boy->ReInit();
        p.boy->SetMotion(MOTION_IDLE);
        p.boy->m_Pos = p.boy->m_LastPos = vector3df(0, 2, 0);
        p.boy->m_FaceDir = vector3df(0, 1, 0);
        p.boy->m_HurtTime = 0;
        std::vector<std::pair<int, CDynamicObject*>> slots;
        for (int i = 0; i < pool; ++i)
        {
            // Slot i of the pool and diamonds[i] are the same actor. thrown() relies on this to
            // turn the level's used flags into actors, so the two lists must be filled in step.
            RecordingActor* d = new RecordingActor(20);
            diamonds.push_back(d);
            slots.push_back({BULLET_THROWN_DIAMOND, d});
        }
        velmora::testing::fillBulletPool(level_(), slots);
        SoundRecorder::clear();
    }

    CLevel& level_() { return p.bench.level(); }
    SpecialFXManager& fx() { return p.bench.effects(); }

    //! Delivers id from sender (0xFFFFFFFF: none) with a payload.
    void send(int id, uint32_t sender, const ExtraMsg& extra)
    {
        // The message goes straight to OnMessage with no queue in between, so its effects can be
        // checked right after the call. It is marked as carrying a payload even when that is all
        // zeros.
        MsgObject m = {};
        m.m_MsgId = id;
        m.m_SenderUid = sender;
        m.m_ReceiverUid = p.boy->m_ActorUid;
        m.m_bHasExtra = true;
        m.m_Extra = extra;
        p.boy->OnMessage(&m);
    }
    void send(int id, uint32_t sender = 0xFFFFFFFFu, vector3df v = vector3df(), int i = 0)
    {
        // What the vector means depends on the message: the source of a hurt, the height of a
        // spring in X, the distance of a push. For a hurt the integer carries the MSG_EXTRA flags.
        ExtraMsg e = {};
        e.m_Vec = v;
        e.m_Int = i;
        send(id, sender, e);
    }
    void sendWord(int id, int word)
    {
        ExtraMsg e = {};
        // Writes the word into X as an integer; assigning 1.0f to X makes a different message, as
        // the last test shows.
        e.SetVecXInt(word);
        send(id, 0xFFFFFFFFu, e);
    }

    //! The diamonds taken from the pool, in the pool's order.
    std::vector<RecordingActor*> thrown()
    {
        std::vector<RecordingActor*> out;
        for (int i = 0; i < level_().m_nBulletCount; ++i)
            if (level_().m_pBulletUsed[i])
                out.push_back(diamonds[i]);
        return out;
    }

    //! An actor of type id and kind with a 1-unit box at pos.
    RecordingActor* actor(int type, int kind, const vector3df& pos)
    {
        // A failed creation comes back as null for the caller to assert on. The type is written
        // afterwards, since p.actor is given a kind and a place alone.
        RecordingActor* a = p.actor(kind, pos);
        if (a)
            a->m_TypeId = type;
        return a;
    }

    //! The game-wide flags the test changed go back for the next test.
    ~MsgBench() { velmora::testing::resetGameFlags(); }

    PlayerBench p;
    std::vector<RecordingActor*> diamonds;
};

TEST(PlayerMessage, HurtTakesDiamondsThrowsThemOrFails)
{
    // A hurt costs up to 20 diamonds but throws at most 10: 25 leaves 5 with 10 thrown, 12 leaves
    // none with 10 thrown, and 3 throws all 3. With none to lose the normal form fails, while the
    // fire form at 0 is lost in their place and he does not fail.
    const struct
    {
        int form;
        int diamonds;
        int left;
        int thrown;
        bool fails;
    } cases[] = {
        {CBoy::SUB_TYPE_NORMAL, 25, 5, 10, false}, {CBoy::SUB_TYPE_NORMAL, 12, 0, 10, false},
        {CBoy::SUB_TYPE_NORMAL, 3, 0, 3, false},   {CBoy::SUB_TYPE_NORMAL, 0, 0, 0, true},
        // The shooting, fire, fish and cookie forms shield the diamonds and
        // are lost instead.
        {CBoy::SUB_TYPE_FIRE, 0, 0, 0, false},     {CBoy::SUB_TYPE_SHOOT, 7, 7, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.form) + " form, " + std::to_string(c.diamonds) + " diamonds");
        MsgBench b;
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        if (c.form != CBoy::SUB_TYPE_NORMAL)
            boy->CheatSetBoySubType(c.form);
        ASSERT_EQ(boy->m_SubType, c.form);
        b.level_().m_nDiamonds = c.diamonds;
        // The first draw is peeked at and the same seed set again, so that the hurt meets the same
        // draw. This holds as long as choosing the sound is the first random draw the hurt makes.
        setRand(7);
        const int sound = getRand(0, 100) < 51 ? 106 : 105;
        setRand(7);
        SoundRecorder::clear();
        b.send(MSG_HURT_PLAYER, 0xFFFFFFFFu, vector3df(0, 5, 0), 0);

        EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
        EXPECT_EQ(b.level_().m_nDiamonds, c.left);
        EXPECT_EQ(static_cast<int>(b.thrown().size()), c.thrown);
        EXPECT_EQ(boy->m_HurtTime, 2000);
        ASSERT_FALSE(SoundRecorder::played().empty());
        EXPECT_EQ(SoundRecorder::played()[0], sound);
        if (c.fails)
        {
            EXPECT_EQ(boy->m_Motion, MOTION_FAIL);
            EXPECT_EQ(b.p.clip(), "fail");
            continue;
        }
        // Blown away from the source, upward.
        EXPECT_EQ(boy->m_Motion, MOTION_HURT);
        EXPECT_NEAR(boy->m_ExtSpeed.X, 0.0f, 1e-6f);
        // The source is at y 5 and he is at y 2, so the way from it is (0, -3), which scaled to a
        // speed of 5 gives -5 along y.
        EXPECT_NEAR(boy->m_ExtSpeed.Y, -5.0f, 1e-5f);
        EXPECT_NEAR(boy->m_Speed.Z, k_blow_init_ver_speed, 1e-5f);
        // The "ah!" word over his head, growing from 0.
        EXPECT_EQ(b.fx().m_soundWordScale, 0.0f);
    }
}

TEST(PlayerMessage, ThrownDiamondsFanAlongTheFacing)
{
    // The speeds follow (i - n / 2) * 7 / (n - 1), with n / 2 rounded down. For n = 4 the step is
    // 7/3 and the first factor -2, so they run from -14/3 to 7/3, with two diamonds behind and one
    // ahead. For n = 1 that step would divide by zero, and the speed wanted is 0.
    const struct
    {
        int diamonds;
        std::vector<float> along; //!< horizontal speed along the facing
    } cases[] = {
        {1, {0.0f}},
        {3, {-3.5f, 0.0f, 3.5f}},
        {4, {-14.0f / 3, -7.0f / 3, 0.0f, 7.0f / 3}},
        {10, {-35.0f / 9, -28.0f / 9, -21.0f / 9, -14.0f / 9, -7.0f / 9, 0.0f, 7.0f / 9, 14.0f / 9, 21.0f / 9, 28.0f / 9}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.diamonds);
        MsgBench b;
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        // Facing along -x, not yet of unit length.
        boy->m_FaceDir = vector3df(-2, 0, 0);
        boy->ThrowDiamond(c.diamonds);
        // The throw brings the player's own facing to unit length. Used at its length of 2, the
        // facing would make the fan twice as wide.
        EXPECT_EQ(boy->m_FaceDir, vector3df(-1, 0, 0));
        const std::vector<RecordingActor*> t = b.thrown();
        ASSERT_EQ(t.size(), c.along.size());
        for (size_t i = 0; i < t.size(); ++i)
        {
            // Along the facing means towards -x here, so the sign turns: the first of four
            // diamonds gets +14/3 in X.
            EXPECT_NEAR(t[i]->m_MoveVel.X, -c.along[i], 1e-5f) << i;
            EXPECT_EQ(t[i]->m_MoveVel.Y, 0.0f) << i;
            EXPECT_EQ(t[i]->m_MoveVel.Z, 10.0f) << i;
            EXPECT_EQ(t[i]->m_Pos, vector3df(0, 2, 2)) << i;
            EXPECT_EQ(t[i]->m_SpawnPos, vector3df(0, 2, 0)) << i;
            EXPECT_EQ(t[i]->m_SpawnParam, 2) << i;
            EXPECT_EQ(t[i]->m_ActiveRange, 8) << i;
            EXPECT_EQ(t[i]->m_State, 0) << i;
        }
    }
}

TEST(PlayerMessage, AnEmptyPoolThrowsFewer)
{
    // There are four slots for ten throws. The surplus is dropped without changing the loss: he
    // still pays 20 of his 25.
    MsgBench b(0, 4);
    ASSERT_NE(b.p.boy, nullptr);
    b.level_().m_nDiamonds = 25;
    b.send(MSG_HURT_PLAYER, 0xFFFFFFFFu, vector3df(0, 5, 0), 0);
    EXPECT_EQ(b.thrown().size(), 4u);
    EXPECT_EQ(b.level_().m_nDiamonds, 5);
}

TEST(PlayerMessage, TheLightBallAndAStrongHurtStun)
{
    for (bool strong : {false, true})
    {
        SCOPED_TRACE(strong ? "strong" : "light ball");
        MsgBench b;
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        b.level_().m_nDiamonds = 15;
        // In the light ball case the message carries no flag, so the sender's type 4099 is what
        // marks it out. In the strong case the type is an ordinary one and the flag brings the
        // stun.
        RecordingActor* ball = b.actor(strong ? 20 : 4099, WP_STATIC_OBJECT, vector3df(0, 4, 0));
        ASSERT_NE(ball, nullptr);
        b.send(MSG_HURT_PLAYER, ball->m_ActorUid, vector3df(0, 4, 0), strong ? MSG_EXTRA_STRONG : 0);
        EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_STUN);
        // Half the 2000 that a plain hurt sets.
        EXPECT_EQ(boy->m_HurtTime, 1000);
        EXPECT_EQ(b.level_().m_nDiamonds, 0);
        EXPECT_EQ(b.thrown().size(), 10u);
        EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 123), strong ? 1 : 0);
    }
}

TEST(PlayerMessage, TheHurtIsIgnoredInCoolDownAndShieldingStatesButForced)
{
    // Each row blocks a plain hurt for one reason alone. The forced hurt breaks through the first
    // three, but invulnerability stops that too.
    const struct
    {
        const char* name;
        int hurtTime;
        int form;
        int motion;
        bool muteki;
    } cases[] = {
        {"cool-down", 300, CBoy::SUB_TYPE_NORMAL, MOTION_IDLE, false},
        {"fat", 0, CBoy::SUB_TYPE_FAT, MOTION_IDLE, false},
        {"charged dash", 0, CBoy::SUB_TYPE_NORMAL, MOTION_ATTACK_READY, false},
        {"invulnerable", 0, CBoy::SUB_TYPE_NORMAL, MOTION_IDLE, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MsgBench b(8);
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        if (c.form != CBoy::SUB_TYPE_NORMAL)
            boy->CheatSetBoySubType(c.form);
        // The field is written directly, so the dash counts as his current motion without being
        // entered through SetMotion.
        boy->m_Motion = c.motion;
        boy->m_HurtTime = c.hurtTime;
        _is_muteki = c.muteki;
        b.level_().m_nDiamonds = 15;
        b.send(MSG_HURT_PLAYER, 0xFFFFFFFFu, vector3df(0, 5, 0), 0);
        EXPECT_EQ(b.level_().m_nDiamonds, 15);
        // An ignored hurt must not restart the cool-down: 300 stays 300.
        EXPECT_EQ(boy->m_HurtTime, c.hurtTime);
        EXPECT_EQ(boy->m_SubType, c.form);
        // Forced: it counts at once, unless he is invulnerable.
        b.send(MSG_HURT_PLAYER, 0xFFFFFFFFu, vector3df(0, 5, 0), MSG_EXTRA_FORCE);
        EXPECT_EQ(b.level_().m_nDiamonds, c.muteki ? 15 : 0);
        EXPECT_EQ(boy->m_HurtTime, c.muteki ? c.hurtTime : 2000);
        _is_muteki = false;
    }
}

TEST(PlayerMessage, StompsAndSpringsBounceAlongHisUp)
{
    for (bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "reversed" : "normal");
        MsgBench b(8);
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        // Set after the bench, whose constructor resets the game flags. The factor below turns the
        // sign of the wanted vertical speeds while their size stays the same.
        _is_G_reverse = reversed;
        const float up = reversed ? -1.0f : 1.0f;

        b.send(MSG_STOMPED);
        EXPECT_EQ(boy->m_Motion, MOTION_JUMP);
        EXPECT_EQ(b.p.clip(), "fall_jump");
        EXPECT_EQ(boy->m_AirMaxSpeed, 3.0f);
        // A height of 2.42 gives a launch speed of about 10.5. The strong stomp below reaches
        // 12.1, five times as high, and so needs about 23.5.
        EXPECT_NEAR(boy->m_Speed.Z, up * std::sqrt(2 * k_g * 2.42f), 1e-4f);
        b.send(MSG_STOMPED, 0xFFFFFFFFu, vector3df(), MSG_EXTRA_STRONG);
        EXPECT_NEAR(boy->m_Speed.Z, up * std::sqrt(2 * k_g * 12.1f), 1e-4f);

        boy->m_ExtSpeed = vector3df(0, 3, 0);
        SoundRecorder::clear();
        b.send(MSG_SPRING, 0xFFFFFFFFu, vector3df(3, 0, 0));
        EXPECT_EQ(b.p.clip(), "jump_roll");
        // X of the message is the height, raised by a factor of 1.1: 3 * 1.1 = 3.3, which gives a
        // launch speed of about 12.27.
        EXPECT_NEAR(boy->m_Speed.Z, up * std::sqrt(3.0f * 1.1f * 2 * k_g), 1e-4f);
        EXPECT_EQ(boy->m_ExtSpeed, vector3df(0, 0, 0));
        EXPECT_EQ(SoundRecorder::played().back(), 13);

        // The fat form reaches less high, and is not bounced by a stomp.
        boy->CheatSetBoySubType(CBoy::SUB_TYPE_FAT);
        ASSERT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FAT);
        b.send(MSG_SPRING, 0xFFFFFFFFu, vector3df(3, 0, 0));
        // Read from the player rather than taken as k_g, and without its sign, which turns with
        // gravity. The fat form's factor cuts the height from 3.3 to about 2.42.
        const float g = std::fabs(boy->m_Accel.Z);
        EXPECT_NEAR(boy->m_Speed.Z, up * std::sqrt(3.0f * 0.73333335f * 1.1f * 2 * g), 1e-4f);
        // Zeroed so that a stomp which did bounce him would show.
        boy->m_Speed.Z = 0.0f;
        b.send(MSG_STOMPED);
        EXPECT_EQ(boy->m_Speed.Z, 0.0f);
        _is_G_reverse = false;
    }
}

TEST(PlayerMessage, ASecondSnowballEndsTheFirstAtOnce)
{
    MsgBench b(12);
    CBoy* boy = b.p.boy;
    ASSERT_NE(boy, nullptr);
    HUD& hud = b.p.bench.hud();
    boy->m_Speed.Z = 2.0f;
    b.send(MSG_SNOWBALL_TRAP, 0xFFFFFFFFu, vector3df(3, 2, 1));
    EXPECT_EQ(boy->m_Motion, MOTION_SNOWBALL);
    // The ball comes from x 3 to his x 0, so he is pushed along -x. The height difference of 1 is
    // left out of the direction, which keeps X at the full 5.
    EXPECT_NEAR(boy->m_ExtSpeed.X, -5.0f, 1e-5f);
    EXPECT_NEAR(boy->m_ExtSpeed.Y, 0.0f, 1e-5f);
    EXPECT_EQ(boy->m_ExtSpeed.Z, 0.0f);
    EXPECT_EQ(boy->m_Speed.Z, 0.0f);
    EXPECT_EQ(hud.m_state, HUD_STATE_SNOWBALL);
    EXPECT_EQ(boy->m_SnowballTime, 5000);

    b.send(MSG_SNOWBALL_TRAP, 0xFFFFFFFFu, vector3df(-3, 2, 1));
    // A ball that hits him while he is trapped does not start a new 5000: it drives the timer far
    // below zero, and the HUD returns to normal at once.
    EXPECT_EQ(boy->m_SnowballTime, -10000);
    EXPECT_EQ(hud.m_state, HUD_STATE_NORMAL);
}

TEST(PlayerMessage, TheCannonTakesHimInAndFiresHimAlongHisUp)
{
    for (bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "reversed" : "normal");
        MsgBench b;
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        _is_G_reverse = reversed;
        // Set to backward so that the check after entering shows the cannon turning it.
        _is_forward = false;
        RecordingActor* cannon = b.actor(20, WP_CANNON, vector3df(1, 6, 0.5f));
        ASSERT_NE(cannon, nullptr);
        b.send(MSG_ENTER_CANNON, cannon->m_ActorUid);
        EXPECT_EQ(boy->m_pHeld, cannon);
        EXPECT_EQ(boy->m_Motion, MOTION_FLY_OUT);
        EXPECT_EQ(boy->m_Pos, vector3df(1, 6, 0.5f));
        EXPECT_EQ(boy->m_CircleCenter, vector3df(1, 6, 0.5f));
        EXPECT_FALSE(boy->m_pNode->isVisible());
        EXPECT_TRUE(_is_forward);
        EXPECT_TRUE(boy->m_bSecondJump);
        EXPECT_EQ(b.level_().m_Camera.m_nMode, CAM_TO_TARGET);

        boy->m_FaceDir = vector3df(0, 1, 0);
        // The angle above the horizontal in radians, sent in X. The speed of 10 splits into 10 *
        // cos 0.5, about 8.78, forward and 10 * sin 0.5, about 4.79, upward. Reversed gravity
        // turns the upward part but not the pitch.
        const float r = 0.5f;
        SoundRecorder::clear();
        b.send(MSG_CANNON_FIRE, cannon->m_ActorUid, vector3df(r, 0, 0));
        EXPECT_NEAR(boy->m_Pitch, r - irr::core::PI / 2, 1e-6f);
        EXPECT_NEAR(boy->m_ExtSpeed.Y, 10 * std::cos(r), 1e-5f);
        EXPECT_NEAR(boy->m_ExtSpeed.Z, (reversed ? -10 : 10) * std::sin(r), 1e-5f);
        EXPECT_TRUE(boy->m_pNode->isVisible());
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{8});
        _is_G_reverse = false;
    }
}

TEST(PlayerMessage, PushesAddPerStepAndAZeroStepAddsNothing)
{
    MsgBench b;
    CBoy* boy = b.p.boy;
    ASSERT_NE(boy, nullptr);
    // A push is a distance for the current step and becomes a speed when divided by it. A step of
    // 0 has no such speed, so nothing is added and the flag stays off.
    boy->m_Step = 0.0f;
    b.send(MSG_PUSH_PLAYER, 0xFFFFFFFFu, vector3df(0.1f, -0.2f, 0.3f));
    EXPECT_EQ(boy->m_CarrierSpeed, vector3df(0, 0, 0));
    EXPECT_EQ(boy->m_CarrierRise, vector3df(0, 0, 0));
    EXPECT_FALSE(_is_ext_speed);

    boy->m_Step = 0.05f;
    b.send(MSG_PUSH_PLAYER, 0xFFFFFFFFu, vector3df(0.1f, -0.2f, 0.3f));
    b.send(MSG_PUSH_PLAYER, 0xFFFFFFFFu, vector3df(0.1f, 0.0f, 0.0f));
    // Two pushes of 0.1 in a step of 0.05 add up: 2 + 2 = 4. The vertical 0.3 / 0.05 = 6 goes to a
    // field of its own, so Z stays 0 here.
    EXPECT_NEAR(boy->m_CarrierSpeed.X, 4.0f, 1e-5f);
    EXPECT_NEAR(boy->m_CarrierSpeed.Y, -4.0f, 1e-5f);
    EXPECT_EQ(boy->m_CarrierSpeed.Z, 0.0f);
    EXPECT_NEAR(boy->m_CarrierRise.Z, 6.0f, 1e-5f);
    EXPECT_TRUE(_is_ext_speed);
}

TEST(PlayerMessage, StunnedHeHearsOnlyCarriersAndTheRockEndsIt)
{
    MsgBench b(8);
    CBoy* boy = b.p.boy;
    ASSERT_NE(boy, nullptr);
    boy->SetBoySubType(CBoy::SUB_TYPE_STUN, false);
    ASSERT_EQ(boy->m_SubType, CBoy::SUB_TYPE_STUN);
    RecordingActor* platform = b.actor(20, WP_PLATFORM, vector3df(0, 2, -1));
    RecordingActor* rock = b.actor(77, WP_STATIC_OBJECT, vector3df(0, 2, -1));
    ASSERT_TRUE(platform && rock);
    b.level_().m_nDiamonds = 15;
    // The force flag breaks through the cool-down and the fat form, but does not reach a stunned
    // player.
    b.send(MSG_HURT_PLAYER, 0xFFFFFFFFu, vector3df(0, 5, 0), MSG_EXTRA_FORCE);
    b.send(MSG_IN_KICK_RANGE, platform->m_ActorUid);
    EXPECT_EQ(b.level_().m_nDiamonds, 15);
    EXPECT_EQ(boy->m_pKickTarget, nullptr);

    b.send(MSG_CARRY, platform->m_ActorUid);
    EXPECT_EQ(boy->m_pCarrier, platform);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_STUN);
    // Put in by hand so that the return to idle can be seen.
    boy->m_Motion = MOTION_PLAY_CLIP;
    b.send(MSG_CARRY, rock->m_ActorUid);
    EXPECT_EQ(boy->m_pCarrier, rock);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(boy->m_Motion, MOTION_IDLE);
    // He comes out of the stun with the full hurt time, so a plain hurt right after it is ignored,
    // as in the cool-down.
    EXPECT_EQ(boy->m_HurtTime, 2000);
}

TEST(PlayerMessage, MessagesFromAVanishedSenderAreSafe)
{
    MsgBench b;
    CBoy* boy = b.p.boy;
    ASSERT_NE(boy, nullptr);
    RecordingActor* mob = b.actor(20, WP_STATIC_OBJECT, vector3df(0, 4, 0));
    ASSERT_NE(mob, nullptr);
    // The four links start on a living actor, so a message that cleared or replaced one without
    // finding its sender would show.
    boy->m_pHeld = boy->m_pCarrier = boy->m_pKickTarget = boy->m_pTouched = mob;
    // A UID the level never handed out, and one outside its table.
    for (uint32_t gone : {700u, 5000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(gone);
        for (int id : {MSG_ENTER_CANNON, MSG_CARRY, MSG_IN_KICK_RANGE, MSG_TOUCH})
            b.send(id, gone, vector3df(1, 2, 3), 1);
        EXPECT_EQ(boy->m_pHeld, mob);
        EXPECT_EQ(boy->m_pCarrier, mob);
        EXPECT_EQ(boy->m_pKickTarget, mob);
        EXPECT_EQ(boy->m_pTouched, mob);
        EXPECT_EQ(boy->m_Motion, MOTION_IDLE);
        EXPECT_EQ(boy->m_Pos, vector3df(0, 2, 0));
    }
    // A hurt without its sender is a plain hurt, its effects on the side of
    // the source the message names (above and ahead: top, front).
    b.level_().m_nDiamonds = 12;
    b.send(MSG_HURT_PLAYER, 700u, vector3df(0, 5, 3), 0);
    EXPECT_EQ(b.level_().m_nDiamonds, 0);
    // Without a sender there is no type to mark a light ball, so he is not stunned.
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(boy->m_HurtTime, 2000);
    Get_1_Up_SFXSceneNode* ray = b.fx().getCircleRaySFX(false);
    ASSERT_NE(ray, nullptr);
    EXPECT_TRUE(ray->m_bActive);
    // The same point as in the first row of the next test, the top front edge of his box. The
    // wanted place goes through MoveToCamera because the effect is shifted that way too.
    const vector3df want = MoveToCamera(vector3df(0, 2, 0) + vector3df(0, 0.3f, 1.2f), 0.5f);
    EXPECT_NEAR(ray->m_Position.X, want.X, 1e-5f);
    EXPECT_NEAR(ray->m_Position.Y, want.Y, 1e-5f);
    EXPECT_NEAR(ray->m_Position.Z, want.Z, 1e-5f);
}

TEST(PlayerMessage, HurtEffectsShowOnTheSideOfTheSource)
{
    const struct
    {
        // Taken against his place at (0, 2, 0): y above 2 is ahead, below it behind. A height of 3
        // picks the top of the box, -2 the bottom and 0.05 the middle, so a small difference
        // counts as level.
        vector3df source;
        vector3df at; //!< relative to the player, box 0.6 x 0.6 x 1.2
    } cases[] = {
        {{0, 5, 3}, {0, 0.3f, 1.2f}},   // above, ahead
        {{0, -5, -2}, {0, -0.3f, 0}},   // below, behind
        {{0, 4, 0.05f}, {0, 0.3f, 0.6f}}, // level, ahead
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source.Z);
        MsgBench b;
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        // Fixes the size that the wanted points are worked out from: 0.3 is half of 0.6, and 0.6
        // is half of the height 1.2.
        boy->m_BoxSize = vector3df(0.6f, 0.6f, 1.2f);
        // The sender stands below and behind the player, away from every
        // source: the source decides.
        RecordingActor* mob = b.actor(20, WP_STATIC_OBJECT, vector3df(0, -3, -2));
        ASSERT_NE(mob, nullptr);
        // Enough to keep him from failing; with none, the hurt would end in MOTION_FAIL.
        b.level_().m_nDiamonds = 12;
        b.send(MSG_HURT_PLAYER, mob->m_ActorUid, c.source, 0);
        Get_1_Up_SFXSceneNode* ray = b.fx().getCircleRaySFX(false);
        ASSERT_NE(ray, nullptr);
        const vector3df want = MoveToCamera(vector3df(0, 2, 0) + c.at, 0.5f);
        EXPECT_NEAR(ray->m_Position.X, want.X, 1e-5f);
        EXPECT_NEAR(ray->m_Position.Y, want.Y, 1e-5f);
        EXPECT_NEAR(ray->m_Position.Z, want.Z, 1e-5f);
    }
}

TEST(PlayerMessage, ScriptAndFormWordsAreIntegers)
{
    {
        MsgBench b(16);
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        b.sendWord(MSG_UFO_FORM, 1);
        EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_UFO_ALT);
        // Sent while he is already in the other saucer form, so the word also switches between the
        // two directly.
        b.sendWord(MSG_UFO_FORM, 0);
        EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_UFO);
    }
    {
        MsgBench b(4);
        CBoy* boy = b.p.boy;
        ASSERT_NE(boy, nullptr);
        // The integer 1, not the float 1.0.
        ExtraMsg floatOne = {};
        // Taken as bits, the float 1.0 is the integer 1065353216, so a player that reads the word
        // as an integer does not take it for 1.
        floatOne.m_Vec.X = 1.0f;
        boy->m_Speed.Z = -1.0f;
        b.send(MSG_PLAYER_SCRIPT, 0xFFFFFFFFu, floatOne);
        EXPECT_FALSE(_is_in_water);
        b.sendWord(MSG_PLAYER_SCRIPT, 1);
        EXPECT_TRUE(_is_in_water);
        EXPECT_EQ(boy->m_Motion, MOTION_SWIM);
        // In water a rising player stops at the surface.
        boy->m_Speed.Z = 0.5f;
        // The same word now finds him in the water, where it stops his rise of 0.5 instead of
        // starting a swim. This needs the send above to have come first.
        b.sendWord(MSG_PLAYER_SCRIPT, 1);
        EXPECT_EQ(boy->m_Speed.Z, 0.0f);
        EXPECT_TRUE(boy->m_bAtSurface);
    }
}

} // namespace
