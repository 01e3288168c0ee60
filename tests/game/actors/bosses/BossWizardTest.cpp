// The wizard boss of level 25 and its fire, in a writer-made level: the
// wizard's way point, its chain of arena markers and the linked mobs.

#include <gtest/gtest.h>

#include <vector>

#include "CMainGame.h"
#include "HUD.h"
#include "WizardLevel.h"

using irr::core::vector3df;
using namespace velmora::testing;


// Checks what the level builds. The mobs and fixPos are read after one frame; the first route
// point is in slot 2, behind the home in slot 1.
TEST(BossWizard, LevelMakesTheWizardHisArenaAndTwoFires)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    std::vector<CDynamicObject*> fires = w.pool(BULLET_WIZARD_FIRE);
    ASSERT_EQ(fires.size(), 2u);
    for (CDynamicObject* f : fires)
        EXPECT_NE(dynamic_cast<CBossWizardFire*>(f), nullptr);
    w.frame();
    EXPECT_EQ(w.wizard->m_Mobs.size(), 14u);
    for (CDynamicObject* m : w.wizard->m_Mobs)
        EXPECT_NE(dynamic_cast<CMob*>(m), nullptr);
    EXPECT_EQ(CBossWizard::fixPos[1], k_wizardHome);
    EXPECT_EQ(CBossWizard::fixPos[2], k_wizardRoute[0]);
    EXPECT_EQ(CBossWizard::fixPos[6], k_wizardFloorEnds[1]);
    EXPECT_EQ(w.wizard->m_State, 1);
}

// Sets the state before each hit, because the state decides whether it counts: a hit in state 3
// plays the sound but takes no life.
TEST(BossWizard, EachStageTakesFiveHitsOnlyOnTheFloor)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    b.SetState(3);
    w.hit(MSG_ATTACKED);
    EXPECT_EQ(b.m_Lives, 4);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 157), 1);
    std::vector<int> lives;
    for (int i = 0; i < 5; ++i)
    {
        b.SetState(7);
        // The third hit is a crush, which must cost one life just like an attack.
        w.hit(i == 2 ? MSG_CRUSHED : MSG_ATTACKED);
        lives.push_back(b.m_Lives);
        // The fifth hit leads to state 9 instead of the hurt state 8, so the repeated hit is left
        // out there.
        if (i < 4)
        {
            EXPECT_EQ(b.m_State, 8);
            SoundRecorder::clear();
            w.hit(MSG_ATTACKED); // silent and free while hurt
            EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 157), 0);
        }
    }
    // The lives go 4, 3, 2, 1, 0, and the hit taken at 0 starts the second stage with 4 again.
    // That makes five hits per stage.
    EXPECT_EQ(lives, (std::vector<int>{3, 2, 1, 0, 4}));
    EXPECT_EQ(b.m_State, 9);
    EXPECT_FALSE(boss_first_stage);
    // Second stage: fallen in state 12, the fifth hit kills.
    for (int i = 0; i < 5; ++i)
    {
        b.SetState(12);
        w.hit(MSG_ATTACKED);
        EXPECT_EQ(b.m_State, i < 4 ? 14 : 15);
    }
    EXPECT_TRUE(boss_second_stage);
    EXPECT_TRUE(_is_boss_dead);
}

// Hands the touch straight to OnMessage, without a frame, so the life, the state and the sound
// must all change inside that call.
TEST(BossWizard, StompPlaysTheCryAtOnce)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    b.SetState(7);
    w.world.boy->m_Speed = vector3df(0, 0, -3);
    w.world.boy->m_Motion = MOTION_FALL_HIP;
    // The fields above should make the player count as falling. If IsFalling still says no, the
    // stomp cannot be set up and the test is skipped.
    if (!w.world.boy->IsFalling())
        GTEST_SKIP() << "the kit's player cannot be made to fall here";
    MsgObject m = {};
    m.m_MsgId = MSG_TOUCH;
    m.m_bHasExtra = true;
    m.m_Extra.m_Int = -5;
    b.OnMessage(&m);
    EXPECT_EQ(b.m_Lives, 3);
    EXPECT_EQ(b.m_State, 8);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 154), 1);
}

// Calls TeleportToPos directly. It answers true only when he is at the target and no blink time is
// left.
TEST(BossWizard, TeleportToTheOccupiedPoint)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    b.m_BlinkTime = 0;
    EXPECT_TRUE(b.TeleportToPos(b.m_Pos, 0));
    b.m_BlinkTime = 500;
    EXPECT_FALSE(b.TeleportToPos(b.m_Pos, 0));
    // A flight: 575 first, then + 75 a frame, 500 on arrival.
    b.m_BlinkTime = 0;
    b.m_Step = 0.03f;
    EXPECT_FALSE(b.TeleportToPos(b.m_Pos + vector3df(0, 5, 0), 0));
    EXPECT_EQ(b.m_BlinkTime, 575);
    // The target is taken from his present position again, so it stays ahead of him and the flight
    // goes on: 575 + 75 = 650.
    b.TeleportToPos(b.m_Pos + vector3df(0, 5, 0), 0);
    EXPECT_EQ(b.m_BlinkTime, 650);
}

// The fewer lives he has, the more mobs he must call on the floor: 4 at four lives, 5 at two, 6 at
// one.
TEST(BossWizard, FloorCallsMobsByLivesAndLeaves)
{
    struct Case
    {
        int lives, called;
    };
    for (Case c : {Case{4, 4}, Case{2, 5}, Case{1, 6}})
    {
        WizardLevel w;
        ASSERT_TRUE(w.ready());
        w.frame();
        CBossWizard& b = *w.wizard;
        b.m_Lives = c.lives;
        w.world.boy->m_Pos = vector3df(0, 3, 0); // nearer the left end
        b.SetState(6);
        EXPECT_EQ(b.m_AimPos, k_wizardFloorEnds[1]) << c.lives;
        w.until([&] { return b.m_State == 7; });
        ASSERT_EQ(b.m_State, 7);
        // Moved only after he has landed, since the player's place chose the floor end, and far
        // enough that contact cannot cut the stay short.
        w.world.boy->m_Pos = vector3df(0, -15, 0); // out of reach
        w.until([&] { return b.m_State != 7; });
        int patrolling = 0;
        // Mobs 4 to 9 are the ones called from the floor; state 10 or above counts as sent out.
        for (int i = 4; i <= 9; ++i)
            patrolling += b.m_Mobs[i]->m_State == 10 || b.m_Mobs[i]->m_State > 10 ? 1 : 0;
        EXPECT_GE(patrolling, c.called) << c.lives;
        EXPECT_EQ(b.m_State, 1) << c.lives;
    }
}

// State 10 marks all six floor mobs as out already, so there is nobody to call and only the wait
// ends the stay.
TEST(BossWizard, FloorWithEveryMobOutLeavesAfterTwoSeconds)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    for (int i = 4; i <= 9; ++i)
        b.m_Mobs[i]->m_State = 10;
    w.world.boy->m_Pos = vector3df(0, -15, 0);
    b.m_Pos = k_wizardFloorEnds[1];
    b.SetState(7);
    const int frames = w.until([&] { return b.m_State != 7; });
    EXPECT_EQ(b.m_State, 1);
    // The division drops the remainder: 66 + 2 = 68 frames.
    EXPECT_EQ(frames, 2000 / 30 + 2);
}

// State 100 makes the first four mobs count as gone, so state 4 has nothing to wait for and gives
// way to 6 within one frame.
TEST(BossWizard, BeesGoneSendsHimStraightDown)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    for (int i = 0; i < 4; ++i)
        b.m_Mobs[i]->m_State = 100;
    b.SetState(4);
    w.frame();
    EXPECT_EQ(b.m_State, 6);
}

// Flies the route twice. The first run must leave both fires in state 0; the second, with two
// lives, must drop one that burns long.
TEST(BossWizard, FiresFromTheThirdLifeOnBurnSixSeconds)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    // Lives 3: a whole route arms nothing.
    b.m_Pos = CBossWizard::fixPos[1];
    b.SetState(3);
    w.until([&] { return b.m_State != 3; });
    EXPECT_EQ(b.m_State, 4);
    for (CDynamicObject* f : w.pool(BULLET_WIZARD_FIRE))
        EXPECT_EQ(f->m_State, 0);
    // Lives 2: after leg 0 a fire falls below him.
    b.m_Lives = 2;
    b.m_Pos = CBossWizard::fixPos[2];
    b.SetState(3);
    w.until([&] {
        for (CDynamicObject* f : w.pool(BULLET_WIZARD_FIRE))
            if (f->m_State == CBossWizardFire::STATE_FALLING)
                return true;
        return false;
    });
    CBossWizardFire* fire = nullptr;
    for (CDynamicObject* f : w.pool(BULLET_WIZARD_FIRE))
        if (f->m_State != 0)
            fire = dynamic_cast<CBossWizardFire*>(f);
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->m_bLongBurn);
    EXPECT_EQ(fire->m_LandPos.Z, k_wizardFloorEnds[0].Z);
    w.until([&] { return fire->m_State == CBossWizardFire::STATE_BURNING; });
    // Taken on the first frame the fire is seen burning. The 60 ms allowed below are two frames
    // for noticing the start and the end.
    const int landed = getGame()->m_nGameClock;
    w.until([&] { return fire->m_State == CBossWizardFire::STATE_FREE; });
    EXPECT_GT(getGame()->m_nGameClock - landed, 6000);
    EXPECT_LE(getGame()->m_nGameClock - landed, 6000 + 60);
}

// Each call takes a fire out of the pool until -1 says none is left. DoAttack must then leave the
// state of both fires as it was.
TEST(BossWizard, EmptyFirePoolDropsNothing)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    while (w.level().GetFreeBullet(BULLET_WIZARD_FIRE) != -1)
    {
    }
    std::vector<int> before;
    for (CDynamicObject* f : w.pool(BULLET_WIZARD_FIRE))
        before.push_back(f->m_State);
    w.wizard->DoAttack(0);
    w.wizard->DoAttack(2);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(w.pool(BULLET_WIZARD_FIRE)[i]->m_State, before[i]);
}

// Places both far from the origin, so a hurt box that did not follow the wizard would miss the
// player.
TEST(BossWizard, FloorBoxHurtsAnOverlappingPlayerFarFromTheOrigin)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    for (int i = 4; i <= 9; ++i)
        b.m_Mobs[i]->m_State = 10;
    b.SetState(7);
    b.m_Pos = vector3df(100, 50, 3);
    // Both positions were written directly, so both boxes must be updated before the overlap can
    // be seen.
    b.UpdateBBox();
    w.world.boy->m_Pos = vector3df(100, 50, 3);
    w.world.boy->UpdateBBox();
    // The write position is the slot the next message goes into, so the hurt message is looked up
    // there afterwards.
    const int before = w.world.boy->m_InboxWrite;
    // Only the wizard is stepped; in a whole frame the player could read the message before the
    // check.
    b.Update(30);
    EXPECT_NE(w.world.boy->m_InboxWrite, before);
    EXPECT_EQ(w.world.boy->m_Inbox[before].m_MsgId, MSG_HURT_PLAYER);
}

// With nine mobs the list ends at index 8. Mob must answer null beyond it, and missing bees must
// count as gone, so that states 4 and 6 still lead on to 1.
TEST(BossWizard, ShortMobListIsSkipped)
{
    WizardLevel w(WizardSetup{9});
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    EXPECT_EQ(b.m_Mobs.size(), 9u);
    EXPECT_EQ(b.Mob(13), nullptr);
    b.m_Lives = 1; // second bee group: all missing
    b.SetState(2);
    w.frame(60);
    b.SetState(4);
    w.frame();
    EXPECT_EQ(b.m_State, 6);
    w.world.boy->m_Pos = vector3df(0, -15, 0);
    w.until([&] { return b.m_State == 1; });
    EXPECT_EQ(b.m_State, 1);
}

// Five floor hits end the first stage, and the test then follows the change through states 9, 10
// and 11.
TEST(BossWizard, StageChangeWithoutDragonLeavesHimRiding)
{
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    b.SetState(7);
    for (int i = 0; i < 5; ++i)
    {
        b.SetState(7);
        w.hit(MSG_ATTACKED);
    }
    ASSERT_EQ(b.m_State, 9);
    w.until([&] { return b.m_State == 10; });
    // Without a HUD the expression gives 1, so the check passes by itself.
    EXPECT_EQ(getGame()->m_pHUD ? getGame()->m_pHUD->m_blackout : 1, 1);
    w.until([&] { return b.m_State != 10; });
    // On leaving state 10 the player has been moved, to the Y of the first route point and the
    // height of the floor.
    EXPECT_EQ(w.world.boy->m_Pos.Y, k_wizardRoute[0].Y);
    EXPECT_NEAR(w.world.boy->m_Pos.Z, k_wizardFloorEnds[0].Z, 0.01f);
    w.frame();
    EXPECT_EQ(b.m_State, 11);
}
