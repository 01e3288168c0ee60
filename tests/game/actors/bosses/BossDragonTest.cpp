// The dragon of the final fight's second stage, with the wizard riding it,
// in a writer-made level 25: the stage change, the walk cycle of throws,
// fires and laser, the stones that faint it, and the whole fight run
// through the level's own frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMainGame.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "WizardLevel.h"

using irr::core::vector3df;
using namespace velmora::testing;

namespace
{

WizardSetup withDragon()
{
    WizardSetup s;
    s.dragon = true;
    return s;
}

//! The player's fights are not the point: he takes no hurt.
struct Invincible
{
    Invincible() : Was(_is_muteki) { _is_muteki = true; }
    ~Invincible() { _is_muteki = Was; }
    bool Was;
};

vector3df NodeAt(CDynamicObject& a, const char* name)
{
    irr::scene::ISceneNode* n = a.m_pNode ? a.m_pNode->getSceneNodeFromName(name) : nullptr;
    return n ? n->getAbsolutePosition() : vector3df(-999, -999, -999);
}

bool HurtSince(CDynamicObject& player, int from)
{
    for (int i = from; i != player.m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        if (player.m_Inbox[i].m_MsgId == MSG_HURT_PLAYER)
            return true;
    return false;
}

//! The level with the dragon, run into the second stage: the wizard riding
//! (11), the dragon walking (2).
struct SecondStage : WizardLevel
{
    SecondStage() : WizardLevel(withDragon())
    {
        if (!ready() || !dragon)
            return;
        frame();
        endFirstStage();
        until([&] { return wizard->m_State == 11 && dragon->m_State == 2; }, 1000);
        SoundRecorder::clear();
    }
    bool riding() const { return wizard && dragon && wizard->m_State == 11 && dragon->m_State == 2; }
    //! Frames until the dragon has walked into the view: only then does the
    //! scene play its clips.
    bool inView()
    {
        until([&] { return dragon->m_pNode->getParent() != nullptr; }, 400);
        return dragon->m_pNode->getParent() != nullptr;
    }
    CDynamicObject* mob(int i) { return wizard->Mob(i); }
};

} // namespace

TEST(BossDragon, LevelMakesTheDragonLinkedToTheWizard)
{
    testing::internal::CaptureStderr();
    WizardLevel w(withDragon());
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(w.ready());
    EXPECT_EQ(out.find("no class"), std::string::npos) << out;
    ASSERT_NE(w.dragon, nullptr);
    w.frame();
    EXPECT_EQ(w.wizard->m_pDragon, w.dragon);
    EXPECT_EQ(w.dragon->m_pWizard, w.wizard);
    EXPECT_EQ(w.dragon->m_State, 1);
    EXPECT_EQ(w.dragon->m_Lives, 3);
    EXPECT_FALSE(w.dragon->m_pNode->isVisible());
    // Hidden and waiting, it takes no stone.
    w.hit(MSG_CRUSHED, w.dragon);
    EXPECT_EQ(w.dragon->m_Lives, 3);
}

TEST(BossDragon, StageChangeInEitherUpdateOrder)
{
    for (bool wizardFirst : {true, false})
    {
        SCOPED_TRACE(wizardFirst ? "wizard first" : "dragon first");
        WizardLevel w(withDragon());
        ASSERT_TRUE(w.ready() && w.dragon);
        w.frame();
        w.endFirstStage();
        w.until([&] { return w.wizard->m_State == 10; });
        ASSERT_EQ(w.wizard->m_State, 10);
        EXPECT_EQ(getGame()->m_pHUD->m_blackout, 1);
        w.wizard->m_StateTime = 1000;
        w.wizard->m_Step = w.dragon->m_Step = 0.03f;
        for (int i = 0; i < 2; ++i)
        {
            if (wizardFirst)
                w.wizard->Update(30), w.dragon->Update(30);
            else
                w.dragon->Update(30), w.wizard->Update(30);
        }
        EXPECT_EQ(w.wizard->m_State, 11);
        EXPECT_EQ(w.dragon->m_State, 2);
        EXPECT_EQ(getGame()->m_pHUD->m_blackout, 0);
        EXPECT_TRUE(w.dragon->m_pNode->isVisible());
        EXPECT_EQ(w.boy().m_Pos, vector3df(k_wizardRoute[0].X, k_wizardRoute[0].Y, k_wizardFloorEnds[0].Z));
        // The other enemies are gone from the arena.
        EXPECT_EQ(w.wizard->Mob(4)->m_State, CMob::MOB_GONE);
    }
}

TEST(BossDragon, CycleThrowsTwoMobsThenTheWizardFiresThenTheLaser)
{
    Invincible inv;
    SecondStage w;
    ASSERT_TRUE(w.riding());
    std::vector<int> states{2};
    vector3df speeds[2];
    int fires = 0;
    bool longBurn = true;
    w.until([&] {
        if (w.dragon->m_State != states.back())
            states.push_back(w.dragon->m_State);
        for (int k = 0; k < 2; ++k)
            if (w.mob(4 + k)->m_State == CMob::MOB_THROWN && speeds[k] == vector3df())
                speeds[k] = w.mob(4 + k)->m_MoveVel;
        if (w.firesOut() > fires)
        {
            fires = w.firesOut();
            for (CDynamicObject* f : w.pool(BULLET_WIZARD_FIRE))
                longBurn = longBurn && static_cast<CBossWizardFire*>(f)->m_bLongBurn;
        }
        return states.size() > 1 && states.back() == 2 && states[states.size() - 2] == 7;
    });
    EXPECT_EQ(states, (std::vector<int>{2, 3, 4, 2, 5, 6, 7, 2}));
    EXPECT_EQ(speeds[0], vector3df(0, -2.5f, 0));
    EXPECT_EQ(speeds[1], vector3df(0, -5.5f, 0));
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(longBurn);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 158), 1);
    EXPECT_EQ(w.dragon->m_Phase, 0);
}

TEST(BossDragon, ThrowPutsTheMobBelowTheMouthAtThePlayersX)
{
    SecondStage w;
    ASSERT_TRUE(w.riding());
    w.boy().m_Pos.X = 0.5f;
    w.dragon->m_MobIndex = 1;
    w.dragon->DoAttack(0);
    CMob* m = dynamic_cast<CMob*>(w.mob(5));
    ASSERT_NE(m, nullptr);
    const vector3df mouth = NodeAt(*w.dragon, "Bone04");
    EXPECT_EQ(m->m_State, CMob::MOB_THROWN);
    EXPECT_EQ(m->m_Pos, vector3df(0.5f, mouth.Y - 2.0f, mouth.Z - 1.0f));
    EXPECT_EQ(m->m_MoveVel, vector3df(0, -5.5f, 0));
    EXPECT_EQ(m->m_PatrolTo, CBossWizard::fixPos[5]);
    EXPECT_TRUE(m->m_bVisible);
    // Still in the air: a second throw leaves it alone.
    const vector3df at = m->m_Pos;
    w.dragon->DoAttack(0);
    EXPECT_EQ(m->m_Pos, at);
}

TEST(BossDragon, BothMobsBusyGoStraightToTheFires)
{
    SecondStage w;
    ASSERT_TRUE(w.riding());
    w.mob(4)->m_State = CMob::MOB_THROWN;
    w.mob(5)->m_State = CMob::MOB_RUNNING_OFF;
    w.dragon->m_StateTime = 4000;
    w.dragon->m_Step = 0.03f;
    for (int i = 0; i < 3; ++i)
        w.dragon->Update(30);
    EXPECT_EQ(w.dragon->m_State, 2);
    EXPECT_EQ(w.dragon->m_Phase, 3);
    EXPECT_EQ(std::string(w.wizard->GetCurAnimName()), "call_l");
    w.until([&] { return w.firesOut() == 2; }, 100);
    ASSERT_EQ(w.firesOut(), 2);
    // Both from the mouth, 4 and 7 units ahead of it.
    std::vector<float> ys;
    for (CDynamicObject* f : w.pool(BULLET_WIZARD_FIRE))
        ys.push_back(f->m_Pos.Y - NodeAt(*w.dragon, "Bone04").Y);
    EXPECT_NEAR(ys[0], -4.0f, 1e-4f);
    EXPECT_NEAR(ys[1], -7.0f, 1e-4f);
}

TEST(BossDragon, LaserHurtsOnlyInsideItsBox)
{
    SecondStage w;
    ASSERT_TRUE(w.riding());
    // Out of view (the scene leaves its nodes where they were): the laser
    // is still where the dragon is. The mouth sits 3.6 ahead of it.
    ASSERT_EQ(w.dragon->m_pNode->getParent(), nullptr);
    const vector3df mouth = w.dragon->m_Pos + vector3df(0, -3.6f, 3.6f);
    struct Case
    {
        float dy, z;
        bool hurt;
    };
    // The level draws the model 1.2 times its size: the laser reaches from
    // 3.6 to 24 ahead of the dragon (20.4 ahead of the mouth), at heights
    // -0.2 to 1.4 once cut by 1 on each side (the player's box starts at
    // his feet).
    for (Case c : {Case{-10, 0.5f, true}, Case{-10, 1.5f, false}, Case{-21, 0.5f, false}, Case{2, 0.5f, false}})
    {
        w.boy().m_Pos = vector3df(0, mouth.Y + c.dy, c.z);
        w.boy().UpdateBBox();
        const int from = w.boy().m_InboxWrite;
        w.dragon->DoAttack(1);
        EXPECT_EQ(HurtSince(w.boy(), from), c.hurt) << c.dy << " " << c.z;
    }
}

TEST(BossDragon, ContactReachesSixUnitsPastItsBox)
{
    SecondStage w;
    ASSERT_TRUE(w.riding());
    CBossDragon& d = *w.dragon;
    // The level draws the model 1.2 times its size: its box ends 9.6 ahead
    // along +y, the dragon's own box 6 units short of that.
    const float top = d.GetBox().MaxEdge.Y;
    EXPECT_NEAR(top - d.m_Pos.Y, 3.6f, 1e-4f);
    struct Case
    {
        float dy;
        int state;
        bool hurt;
    };
    // The player's box reaches 0.252 either side of him.
    for (Case c : {Case{5.8f, 2, true}, Case{6.4f, 2, false}, Case{5.8f, 8, false}, Case{1.0f, 9, false}})
    {
        d.SetState(c.state);
        w.boy().m_Pos = vector3df(0, d.GetBox().MaxEdge.Y + c.dy, 0.5f);
        w.boy().UpdateBBox();
        const int from = w.boy().m_InboxWrite;
        d.m_Step = 0.03f;
        d.Update(30);
        EXPECT_EQ(HurtSince(w.boy(), from), c.hurt) << c.dy << " " << c.state;
    }
}

TEST(BossDragon, ThreeStonesFaintItAndDropTheWizard)
{
    Invincible inv;
    SecondStage w;
    ASSERT_TRUE(w.riding());
    CBossDragon& d = *w.dragon;
    ASSERT_TRUE(w.inView());
    w.until([&] { return d.m_State == 2; });
    for (int i = 0; i < 2; ++i)
    {
        w.hit(MSG_CRUSHED, &d);
        EXPECT_EQ(d.m_State, 8);
        w.hit(MSG_CRUSHED, &d); // free during the flash
        w.hit(MSG_ATTACKED, &d);
        EXPECT_EQ(d.m_Lives, 2 - i);
        const vector3df at = d.m_Pos;
        w.frame(3);
        // Hurt: it stands still, no loop camera, no walking sound.
        EXPECT_EQ(d.m_Pos, at);
        EXPECT_TRUE(w.level().m_Camera.m_bLoopStopped);
        EXPECT_FALSE(SoundRecorder::isPlaying(159));
        // The flash ends in the frame whose step sees 1020 ms, the 35th.
        EXPECT_EQ(w.until([&] { return d.m_State == 2; }), 35 - 3);
        EXPECT_FALSE(w.level().m_Camera.m_bLoopStopped);
        EXPECT_TRUE(SoundRecorder::isPlaying(159));
    }
    SoundRecorder::clear();
    w.hit(MSG_CRUSHED, &d);
    EXPECT_EQ(d.m_State, 9);
    EXPECT_EQ(d.m_Lives, 3);
    w.hit(MSG_CRUSHED, &d);
    EXPECT_EQ(d.m_Lives, 3);
    w.frame(12);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 154), 1); // the cry, 300 ms late
    w.until([&] { return w.wizard->m_State == 12; });
    ASSERT_EQ(w.wizard->m_State, 12);
    EXPECT_EQ(std::string(d.GetCurAnimName()), "faint");
    w.frame();
    EXPECT_EQ(d.m_Scale, vector3df(1, 1, 0.57f));
    // Not hit, the wizard rises after 6000 ms and the dragon with him.
    const int fallen = w.until([&] { return w.wizard->m_State != 12; });
    EXPECT_EQ(fallen, 6000 / 30);
    EXPECT_EQ(w.wizard->m_State, 13);
    w.frame();
    EXPECT_EQ(w.wizard->m_State, 11);
    EXPECT_EQ(d.m_State, 10);
    w.until([&] { return d.m_State == 2; });
    EXPECT_EQ(w.wizard->m_State, 11);
    EXPECT_EQ(d.m_Scale, vector3df(1, 1, 1));
}

TEST(BossDragon, HitInTheLaserPhasesKeepsTheLaserNext)
{
    Invincible inv;
    SecondStage w;
    ASSERT_TRUE(w.riding());
    CBossDragon& d = *w.dragon;
    w.until([&] { return d.m_State == 6; });
    ASSERT_EQ(d.m_State, 6);
    w.hit(MSG_CRUSHED, &d);
    w.until([&] { return d.m_State == 2; });
    EXPECT_EQ(d.m_Phase, 3);
    std::vector<int> states;
    w.until([&] {
        if (states.empty() || states.back() != d.m_State)
            states.push_back(d.m_State);
        return d.m_State == 5;
    });
    EXPECT_EQ(states, (std::vector<int>{2, 5}));
}

TEST(BossDragon, FallenWizardDiesAtTheFifthHitAndTheResultComesOnce)
{
    Invincible inv;
    SecondStage w;
    ASSERT_TRUE(w.riding());
    w.dragon->m_Lives = 1;
    w.hit(MSG_CRUSHED, w.dragon);
    w.until([&] { return w.wizard->m_State == 12; });
    for (int i = 0; i < 5; ++i)
    {
        w.wizard->SetState(12);
        w.hit(MSG_ATTACKED);
    }
    ASSERT_EQ(w.wizard->m_State, 15);
    EXPECT_TRUE(boss_second_stage);
    HUD& hud = *getGame()->m_pHUD;
    hud.m_showResult = false;
    const int frames = w.until([&] { return !boss_second_stage; });
    EXPECT_EQ(frames, 8000 / 30 + 2); // the step that sees 8010 ms
    EXPECT_TRUE(hud.m_showResult);
    hud.m_showResult = false;
    w.frame(50);
    EXPECT_FALSE(hud.m_showResult);
    EXPECT_EQ(w.wizard->m_State, 16);
}

TEST(BossDragon, BadDataNeverCrashes)
{
    struct Case
    {
        const char* name;
        WizardSetup setup;
        int shortLines;
    };
    WizardSetup shortList = withDragon();
    shortList.mobs = 9;
    WizardSetup item = withDragon();
    item.itemEntry = 4;
    WizardSetup noDragon;
    WizardSetup lonely = withDragon();
    lonely.dragonLink = 3;
    const Case cases[] = {{"9 mobs", shortList, 1}, {"an item at entry 4", item, 0}, {"no dragon", noDragon, 0},
                          {"a dragon without its wizard", lonely, 0}};
    Invincible inv;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        WizardLevel w(c.setup);
        if (!w.ready())
        {
            testing::internal::GetCapturedStderr();
            FAIL();
        }
        w.frame();
        w.endFirstStage();
        w.until([&] { return w.wizard->m_State == 11; }, 1000);
        EXPECT_EQ(w.wizard->m_State, 11);
        bool threwEntry4 = false; // state 3 throws entry 4
        for (int i = 0; i < 400; ++i)
        {
            w.frame();
            threwEntry4 = threwEntry4 || (w.dragon && w.dragon->m_State == 3);
        }
        for (int i = 0; w.dragon && i < 3; ++i)
        {
            w.hit(MSG_CRUSHED, w.dragon);
            w.frame(40);
        }
        w.frame(400);
        std::string out = testing::internal::GetCapturedStderr();
        int lines = 0;
        for (size_t at = out.find("mobs linked"); at != std::string::npos; at = out.find("mobs linked", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.shortLines);
        if (c.setup.itemEntry == 4)
        {
            // Never thrown: the cycle skips it as if busy.
            EXPECT_FALSE(threwEntry4);
            EXPECT_EQ(w.wizard->Mob(4)->m_MoveVel, vector3df());
        }
        if (c.setup.dragonLink != k_wizardWp)
        {
            EXPECT_EQ(w.dragon->m_pWizard, nullptr);
            EXPECT_EQ(w.wizard->m_pDragon, nullptr);
        }
    }
}

TEST(BossDragon, FinalFightEndToEnd)
{
    Invincible inv;
    WizardLevel w(withDragon());
    ASSERT_TRUE(w.ready() && w.dragon);
    CBossWizard& b = *w.wizard;
    CBossDragon& d = *w.dragon;
    // First stage: five hits, each on the floor the wizard reaches himself.
    for (int i = 0; i < 5; ++i)
    {
        w.until([&] { return b.m_State == 7; }, 3000);
        ASSERT_EQ(b.m_State, 7) << i;
        w.hit(MSG_ATTACKED);
    }
    EXPECT_EQ(b.m_State, 9);
    w.until([&] { return d.m_State == 2; }, 1000);
    ASSERT_EQ(d.m_State, 2);
    EXPECT_EQ(b.m_State, 11);
    EXPECT_EQ(w.boy().m_Pos.Y, k_wizardRoute[0].Y);
    EXPECT_NEAR(w.boy().m_Pos.Z, k_wizardFloorEnds[0].Z, 0.01f);
    // The walk: under the loop camera, toward -y, the wizard on its seat.
    w.frame(10);
    EXPECT_EQ(w.level().m_Camera.m_nMode, CAM_LOOP);
    EXPECT_FALSE(w.level().m_Camera.m_bLoopStopped);
    const float y0 = d.m_Pos.Y;
    w.frame();
    EXPECT_NEAR(d.m_Pos.Y - y0, -1.8f * 0.03f, 1e-4f);
    const vector3df seat = NodeAt(d, "Bone25");
    EXPECT_NEAR(b.m_Pos.Y, seat.Y, 0.06f);
    EXPECT_NEAR(b.m_Pos.Z, seat.Z, 1e-4f);
    // The first throw lands entry 4, which runs off toward -y.
    CDynamicObject* m = b.Mob(4);
    w.until([&] { return m->m_State == CMob::MOB_RUNNING_OFF; }, 400);
    ASSERT_EQ(m->m_State, CMob::MOB_RUNNING_OFF);
    EXPECT_EQ(m->m_Pos.Z, k_wizardFloorEnds[0].Z);
    const float my = m->m_Pos.Y;
    w.frame();
    EXPECT_LT(m->m_Pos.Y, my);
}
