// The UFO boss in a writer-made level 19 run by the level's own frame: its
// cycle, its blow patterns and blows, its hits and death, its flash, and a
// homing ball from an auto-track cannon reaching it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CBoy.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "HUD.h"
#include "CSpriteSceneNode.h"
#include "ISceneNode.h"
#include "SpecialFXManager.h"
#include "UfoLevel.h"

using irr::core::vector3df;
using velmora::testing::k_ufoPoints;
using velmora::testing::k_ufoStart;
using velmora::testing::sendTo;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::stepActor;
using velmora::testing::UfoLevel;
using velmora::testing::waitingIn;

namespace
{

// The tolerance applies to each axis on its own, not to the distance between the points. A failure
// is reported at these lines rather than at the caller, so calls made in loops rely on
// SCOPED_TRACE to tell which round failed.
void expectNear(const vector3df& a, const vector3df& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

//! Arena point i (1-6).
vector3df P(int i)
{
    // The table counts from 0 and the points from 1, so P(3) reads entry 2. Nothing checks i, so 0
    // or 7 would read outside the table.
    return k_ufoPoints[i - 1];
}

// Counts the slots that hold a blow. A pattern's placements show as a rise in this number between
// two steps, which works only if the slots were emptied by startPattern beforehand.
int blowsPlaced(const CBossUFO& u)
{
    int n = 0;
    for (const CDynamicObject* b : u.m_pBlows)
        n += b ? 1 : 0;
    return n;
}

//! The UFO in state 6 with pattern type, from its first step.
void startPattern(CBossUFO& u, int type)
{
    // The fields are set directly because SetState(STATE_BLOWS) would choose a pattern itself.
    // m_BlowVariant and m_CycleCount keep their values. Clearing the slots only forgets the
    // pointers: blows already placed stay out of the pool until they finish or are freed.
    u.m_State = CBossUFO::STATE_BLOWS;
    u.m_StateTime = 0;
    u.m_AttackType = type;
    u.m_AttackStep = 0;
    for (CDynamicObject*& b : u.m_pBlows)
        b = nullptr;
}

} // namespace

// Runs whole level frames, logs every state change with its length, and compares the log with the
// expected order afterwards. The first frame fills fixPos and the second starts the double pass
// from P3 to P2 and back.
TEST(BossUfoTest, TheCycleFromTheStartPassesTwiceAttacksTwiceDropsABallThenPassesOnce)
{
    UfoLevel w;
    ASSERT_NE(w.ufo, nullptr);
    _is_muteki = true;
    setRand(7);
    w.bench().frame(30);
    EXPECT_TRUE(_is_magnetic);
    expectNear(CBossUFO::fixPos[0], k_ufoStart);
    // Slot 0 holds the start, so from 1 to 6 the index in fixPos is the same as the point number
    // given to P.
    for (int i = 1; i < 7; ++i)
        expectNear(CBossUFO::fixPos[i], P(i));
    w.bench().frame(30);
    // During passes m_AttackType counts the passes left: 2 here, 1 after the turn at P2. The
    // single pass of the next cycle starts at 1.
    EXPECT_EQ(w.ufo->m_AttackType, 2);
    expectNear(w.ufo->m_PassStart, P(3));
    expectNear(w.ufo->m_PassEnd, P(2));

    // states and framesIn grow together, so framesIn[k] is the time spent in states[k]. The first
    // entry misses the frames already run above, which is why its length is not checked.
    std::vector<int> states = {w.ufo->m_State};
    std::vector<int> framesIn = {0};
    vector3df turn, passEnd, ballFrom;
    bool turned = false;
    int balls = 0;
    int formState = -1;
    float formY = 0;
    // Stops at the first pass of the next cycle. The limit of 3000 frames, 90 seconds at 30 ms,
    // ends a fight that gets stuck; the comparison of states below then fails.
    for (int n = 0; n < 3000 && !(w.ufo->m_CycleCount == 4 && w.ufo->m_State == CBossUFO::STATE_PASS); ++n)
    {
        // Type and state are read before the frame, so that a change can be tied to the frame that
        // made it.
        const int type = w.ufo->m_AttackType;
        const int state = w.ufo->m_State;
        w.bench().frame(30);
        // Counted before the change is looked for, so the frame that leaves a state belongs to the
        // old state and the new one starts at 0.
        ++framesIn.back();
        if (w.ufo->m_State != state)
        {
            states.push_back(w.ufo->m_State);
            framesIn.push_back(0);
            // The light goes off when the last pass is over, so the position at this moment is
            // where that pass ended.
            if (w.ufo->m_State == CBossUFO::STATE_LIGHT_OFF)
                passEnd = w.ufo->m_Pos;
        }
        // Only the first sighting counts: once formState is set it is no longer negative, and the
        // later passes cannot overwrite it.
        if (w.boy().m_SubType == CBoy::SUB_TYPE_UFO_ALT && formState < 0)
            formState = w.ufo->m_State, formY = w.ufo->m_Pos.Y;
        // The type falling from 2 to 1 while the state is still the pass marks the turn, and the
        // position after that frame is the turning point.
        if (state == CBossUFO::STATE_PASS && type == 2 && w.ufo->m_AttackType == 1 && !turned)
            turn = w.ufo->m_Pos, turned = true;
        // Looks once, on the first frame of this state with the player's gravity zones on. Since
        // balls must be 0 to get in, it serves as a flag and cannot pass 1.
        if (state == CBossUFO::STATE_HOMING_BALL && w.boy().m_bGravityZones && balls == 0)
        {
            ++balls;
            // Despite its name, ballFrom takes the velocity of a visible ball. The check below
            // wants it to move straight along -Z.
            for (CDynamicObject* b : w.pool(BULLET_AUTO_TRACK_BALL))
                if (b->m_bVisible)
                    ballFrom = b->m_MoveVel;
        }
    }
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 5, 6, 7, 8, 1, 2, 3};
    EXPECT_EQ(states, expected);
    // The one-time clips run on the level's frames: a state that waits for
    // a run of them lasts their length, and at most one frame more per clip
    // for the step that reads its end and starts the next.
    const struct
    {
        // An index into states and framesIn, not a state number: entry 6 is the second stay in
        // state 5, which lasts two clips.
        size_t entry;
        int clips;
    } waits[] = {{1, 1}, {3, 1}, {6, 2}, {8, 1}, {9, 3}, {11, 1}};
    // The loop below indexes framesIn up to entry 11, so a log of the wrong length has to end the
    // test here.
    ASSERT_EQ(framesIn.size(), expected.size());
    for (const auto& c : waits)
    {
        SCOPED_TRACE(c.entry);
        const int ms = c.clips * velmora::testing::k_ufoClipMs;
        // For entry 9, with three clips, the time must lie between 3 × k_ufoClipMs and 90 ms more.
        EXPECT_GE(framesIn[c.entry] * 30, ms);
        EXPECT_LE(framesIn[c.entry] * 30, ms + 30 * c.clips);
    }
    // The beam turned the player below the pass into the UFO form.
    EXPECT_EQ(formState, CBossUFO::STATE_PASS);
    // The UFO moves a step per frame, so the change is seen only near the player's Y, hence the
    // wide tolerance.
    EXPECT_NEAR(formY, velmora::testing::k_ufoPlayer.Y, 0.5f);
    EXPECT_GE(SoundRecorder::count(SoundCall::Play, 172), 1);
    EXPECT_TRUE(turned);
    expectNear(turn, P(2), 0.1f);
    expectNear(passEnd, P(3), 0.1f);
    EXPECT_EQ(balls, 1);
    expectNear(ballFrom, vector3df(0, 0, -1.35f));
    // The second cycle's pass is single: P2 to P3.
    EXPECT_EQ(w.ufo->m_CycleCount, 4);
    EXPECT_EQ(w.ufo->m_AttackType, 1);
    expectNear(w.ufo->m_PassStart, P(2));
    expectNear(w.ufo->m_PassEnd, P(3));
}

// Calls SetState over and over, as the first attack on even rounds and as the second on odd ones,
// and collects the patterns chosen for each.
TEST(BossUfoTest, APatternNeverRepeatsItsPredecessorAndFourOnlyInTheSecondAttack)
{
    UfoLevel w;
    ASSERT_NE(w.ufo, nullptr);
    setRand(12345);
    std::set<int> seen[2];
    for (int i = 0; i < 50; ++i)
    {
        const bool second = i % 2 == 1;
        // Set before SetState because the choice depends on it: pattern 3 belongs to the first
        // attack and pattern 4 to the second.
        w.ufo->m_CycleCount = second ? 2 : 1;
        // After a laser phase the passes leave m_AttackType at 0.
        if (i % 10 == 0)
            w.ufo->m_AttackType = 0;
        // Read after the type may have been forced to 0, so on round 10 the predecessor is 0 and
        // the new pattern must be another one.
        const int before = w.ufo->m_AttackType;
        w.ufo->SetState(CBossUFO::STATE_BLOWS);
        SCOPED_TRACE(i);
        EXPECT_NE(w.ufo->m_AttackType, before);
        seen[second].insert(w.ufo->m_AttackType);
        EXPECT_EQ(w.ufo->m_AttackStep, 0);
        EXPECT_TRUE(w.ufo->m_BlowVariant == 0 || w.ufo->m_BlowVariant == 1);
    }
    // Each set has only 25 draws to show all four of its patterns, so the result rests on the seed
    // fixed above.
    EXPECT_EQ(seen[0], (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(seen[1], (std::set<int>{0, 1, 2, 4}));
}

// Steps the UFO alone, 30 ms at a time, and notes the steps at which the number of filled slots
// changes.
TEST(BossUfoTest, PatternThreePlacesOneBlowEvery150MsAlongAFifthOfTheLine)
{
    UfoLevel w;
    ASSERT_NE(w.ufo, nullptr);
    w.bench().frame(30);
    SoundRecorder::clear();
    startPattern(*w.ufo, 3);
    std::vector<int> at;
    for (int f = 1; f <= 40; ++f)
    {
        const int before = blowsPlaced(*w.ufo);
        stepActor(w.ufo);
        if (blowsPlaced(*w.ufo) != before)
            at.push_back(f);
    }
    // Five steps only reach 150 ms, so the first blow comes on the sixth. The others follow five
    // steps apart, with no extra step lost per blow.
    EXPECT_EQ(at, (std::vector<int>{6, 11, 16, 21, 26, 31}));
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        CDynamicObject* b = w.ufo->m_pBlows[k];
        ASSERT_NE(b, nullptr);
        // The line runs from Y 6 to Y 14, and a fifth of it is 1.6. Blow 5 therefore lands at 6 +
        // 5 × 1.6 = 14, the far end.
        expectNear(b->m_Pos, vector3df(0, 6 + 1.6f * k, 0), 1e-4f);
        EXPECT_EQ(b->m_State, CBossUFOBlow::STATE_WARNING);
    }
    EXPECT_EQ(w.ufo->m_State, CBossUFO::STATE_BLOWS); // the blows still run
    EXPECT_GE(SoundRecorder::count(SoundCall::Play, 25), 1);

    // Pattern 4 runs the other way from P6.
    startPattern(*w.ufo, 4);
    // The blows of pattern 3 are still out, though startPattern has emptied the slots. Taking what
    // is left and then freeing every blow by its uid gives pattern 4 a full pool.
    w.takePool(BULLET_UFO_BLOW);
    for (CDynamicObject* b : w.pool(BULLET_UFO_BLOW))
        w.level().SetBulletFree(static_cast<int>(b->m_ActorUid));
    // Eleven steps are just enough for the second blow, by the same timing as pattern 3.
    for (int f = 0; f < 11; ++f)
        stepActor(w.ufo);
    ASSERT_NE(w.ufo->m_pBlows[1], nullptr);
    expectNear(w.ufo->m_pBlows[0]->m_Pos, vector3df(0, 14, 0), 1e-4f);
    expectNear(w.ufo->m_pBlows[1]->m_Pos, vector3df(0, 12.4f, 0), 1e-4f);
}

// Runs patterns 0, 1 and 2 each in a level of its own, so no case finds blows or slots used by the
// one before, and compares chosen slots with positions worked out by hand.
TEST(BossUfoTest, PatternsPlaceTheirBlowsInTheirSlots)
{
    const struct
    {
        int type;
        // Pattern 1 has two steps and needs 50 frames more than the others for the second to be
        // placed.
        int frames;
        std::vector<int> slots;
        // Matches slots entry by entry. Slot 12 of pattern 1 is the seventh blow of step 1, so its
        // Y is 5.5 + 6 × 2.4 + 0.6 = 20.5.
        std::vector<vector3df> at;
    } cases[] = {
        // A = (0, 5.4, 0), H = (0, 4.6, 0): centres A, A + H, A + 2H, each ± H/12.
        {0, 18, {0, 1, 2, 3, 4, 5},
         {{0, 5.4f - 4.6f / 12, 0}, {0, 5.4f + 4.6f / 12, 0}, {0, 10 - 4.6f / 12, 0}, {0, 10 + 4.6f / 12, 0},
          {0, 14.6f - 4.6f / 12, 0}, {0, 14.6f + 4.6f / 12, 0}}},
        // B = (0, 5.5, 0), E = 0.2 × (P3 - P2) = (0, 2.4, 0): step 0 at -E/4, step 1 (slots 6-12) at +E/4.
        {1, 18 + 50, {0, 5, 6, 7, 12}, {{0, 4.9f, 0}, {0, 16.9f, 0}, {0, 6.1f, 0}, {0, 8.5f, 0}, {0, 20.5f, 0}}},
        // B = (0, 5.5, 0), E = 0.2 D = (0, 1.6, 0): B + kE - E/6.
        {2, 18, {0, 5}, {{0, 5.5f - 1.6f / 6, 0}, {0, 5.5f + 8 - 1.6f / 6, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        UfoLevel w;
        ASSERT_NE(w.ufo, nullptr);
        w.bench().frame(30);
        startPattern(*w.ufo, c.type);
        for (int f = 0; f < c.frames; ++f)
            stepActor(w.ufo);
        for (size_t i = 0; i < c.slots.size(); ++i)
        {
            SCOPED_TRACE(c.slots[i]);
            ASSERT_NE(w.ufo->m_pBlows[c.slots[i]], nullptr);
            expectNear(w.ufo->m_pBlows[c.slots[i]]->m_Pos, c.at[i], 1e-4f);
        }
        // Pattern 1 fills six slots in step 0 and seven in step 1, which makes 13.
        EXPECT_EQ(blowsPlaced(*w.ufo), c.type == 1 ? 13 : 6);
    }
}

// With no blow to be had, every slot stays null, yet each pattern must still run out its time,
// stop its sound once and move the UFO on.
TEST(BossUfoTest, WithTheBlowPoolTakenAPatternStillCompletes)
{
    UfoLevel w;
    ASSERT_NE(w.ufo, nullptr);
    w.bench().frame(30);
    w.takePool(BULLET_UFO_BLOW);
    SoundRecorder::clear();
    const int cycle = w.ufo->m_CycleCount;
    for (int type = 0; type <= 4; ++type)
    {
        SCOPED_TRACE(type);
        startPattern(*w.ufo, type);
        // A finished pattern raises the count by one, and the state after the blows differs
        // between the first and second attack. Putting the count back lets all five patterns start
        // alike.
        w.ufo->m_CycleCount = cycle;
        int f = 0;
        // 200 steps are 6 seconds; a pattern that waited for blows it never got would end here and
        // fail the state check.
        while (w.ufo->m_State == CBossUFO::STATE_BLOWS && f < 200)
            stepActor(w.ufo), ++f;
        EXPECT_EQ(w.ufo->m_State, CBossUFO::STATE_BACK);
        EXPECT_EQ(w.ufo->m_CycleCount, cycle + 1);
        EXPECT_EQ(blowsPlaced(*w.ufo), 0);
    }
    EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, 25), 5);
}

// Follows one blow of each variant from warning to free. The player's inbox is never emptied by
// the player, so it keeps every hurt message the blow sends.
TEST(BossUfoTest, ABlowWarns1500MsOfGameClockThenHurtsOnlyWhileErupting)
{
    for (int variant : {0, 1})
    {
        SCOPED_TRACE(variant);
        UfoLevel w;
        ASSERT_NE(w.ufo, nullptr);
        w.bench().frame(30);
        startPattern(*w.ufo, 3);
        // Has to be set before the step that places the blow, since the blow takes its variant
        // then.
        w.ufo->m_BlowVariant = variant;
        // Puts the clock where the first blow is due, so a single step fills slot 0.
        w.ufo->m_StateTime = 150;
        stepActor(w.ufo);
        CBossUFOBlow* blow = dynamic_cast<CBossUFOBlow*>(w.ufo->m_pBlows[0]);
        ASSERT_NE(blow, nullptr);
        EXPECT_EQ(blow->m_Variant, variant);
        EXPECT_TRUE(blow->m_pNode == nullptr || blow->m_pNode->isVisible());
        // The player stands on the blow; the boy himself does not run here.
        CBoy& boy = w.boy();
        boy.m_Pos = blow->m_Pos;
        // The position was written directly, so the box has to be brought along for the blow to
        // find the player on it.
        boy.UpdateBBox();
        // Equal read and write positions mean an empty inbox, so only messages from here on are
        // counted.
        boy.m_InboxRead = boy.m_InboxWrite = 0;
        int warned = 0;
        while (blow->m_State == CBossUFOBlow::STATE_WARNING && warned < 100)
        {
            // The warning is measured on the game clock, which stepActor alone does not advance
            // here. Without this line the loop would stop at its limit of 100.
            getGame()->m_nGameClock += 30;
            stepActor(blow);
            ++warned;
        }
        EXPECT_EQ(warned, 51); // 51 × 30 = 1530 > 1500
        EXPECT_EQ(waitingIn(&boy, MSG_HURT_PLAYER), 0);
        expectNear(blow->m_Scale, vector3df(10, 1, variant == 0 ? 5.0f : 6.0f));
        // The blow's sprite animates as the scene manager would animate it.
        ASSERT_NE(blow->m_pNode, nullptr);
        irr::u32 now = 1000;
        int erupting = 0;
        while (blow->m_State == CBossUFOBlow::STATE_ERUPTING && erupting < 10)
        {
            getGame()->m_nGameClock += 30;
            blow->m_pNode->OnAnimate(now += 30);
            stepActor(blow);
            ++erupting;
        }
        EXPECT_GE(erupting, 1);
        EXPECT_EQ(blow->m_State, CBossUFOBlow::STATE_DONE);
        // One message per erupting step, including the step that ends the eruption, as the loop
        // counts that one too.
        EXPECT_EQ(waitingIn(&boy, MSG_HURT_PLAYER), erupting);
        expectNear(blow->m_Scale, vector3df(10, 1, 1));
        // The step after the eruption gives the blow back and must not hurt again.
        stepActor(blow);
        EXPECT_EQ(blow->m_State, CBossUFOBlow::STATE_FREE);
        EXPECT_FALSE(blow->m_bActive);
        EXPECT_EQ(waitingIn(&boy, MSG_HURT_PLAYER), erupting);
    }
}

// Drives the UFO by messages alone. MSG_ATTACKED costs it nothing, while MSG_HURT_PLAYER, the
// message that takes a life from it, kills on the fifth.
TEST(BossUfoTest, AttacksDoNothingFiveBallHitsKillAndHitsWhileDyingAreIgnored)
{
    UfoLevel w;
    ASSERT_NE(w.ufo, nullptr);
    w.bench().frame(30);
    CBossUFO& u = *w.ufo;
    SoundRecorder::clear();
    sendTo(&u, MSG_ATTACKED, u.m_Pos);
    stepActor(&u);
    EXPECT_EQ(u.m_Lives, 5);
    EXPECT_EQ(u.m_HitTime, 0);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 171), 0);

    SpecialFXManager& fx = w.bench().effects();
    for (int hit = 1; hit <= 4; ++hit)
    {
        SCOPED_TRACE(hit);
        sendTo(&u, MSG_HURT_PLAYER, vector3df(1, 2, 3));
        stepActor(&u);
        EXPECT_EQ(u.m_Lives, 5 - hit);
        // The hits come one step apart, well inside the flash of the previous one, so a running
        // flash neither blocks a hit nor keeps the timer from going back to 1000.
        EXPECT_EQ(u.m_HitTime, 1000);
        EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 171), hit);
        expectNear(fx.m_bossDieSFX.m_Position, vector3df(1, 2, 3));
        EXPECT_NE(u.m_State, CBossUFO::STATE_DYING);
    }
    // Checked only when the sprite and its node exist.
    if (SFX_SPRITE3D* s = fx.getSprite3d(SPRITE3D_UFO_HIT); s && s->node)
    {
        EXPECT_TRUE(s->node->isVisible());
    }
    EXPECT_FALSE(_is_boss_dead);
    sendTo(&u, MSG_HURT_PLAYER, vector3df(1, 2, 3));
    stepActor(&u);
    EXPECT_EQ(u.m_Lives, 0);
    EXPECT_EQ(u.m_State, CBossUFO::STATE_DYING);
    EXPECT_TRUE(_is_boss_dead);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    // Earlier hits put the effect at the position in the message; the death puts it one unit above
    // the UFO's own position.
    expectNear(fx.m_bossDieSFX.m_Position, u.m_Pos + vector3df(0, 0, 1));

    // Blinking for 3000 ms, then one result; hits meanwhile change nothing.
    int frames = 0;
    // Collects both values of the node's visibility; a UFO that did not blink would leave just one
    // in the set.
    std::set<bool> shown;
    while (!w.bench().hud().m_showResult && frames < 200)
    {
        if (frames == 10 || frames == 20)
            sendTo(&u, MSG_HURT_PLAYER, u.m_Pos);
        stepActor(&u);
        shown.insert(u.m_pNode->isVisible());
        ++frames;
        ASSERT_EQ(u.m_Lives, 0);
    }
    EXPECT_EQ(shown, (std::set<bool>{false, true}));
    EXPECT_EQ(frames, 102); // past 3000 ms
    EXPECT_EQ(u.m_State, CBossUFO::STATE_DEAD);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    // Cleared by hand so that a second result would show. The 120 steps below are 3600 ms, longer
    // than the dying took.
    w.bench().hud().m_showResult = false;
    sendTo(&u, MSG_HURT_PLAYER, u.m_Pos);
    for (int i = 0; i < 120; ++i)
        stepActor(&u);
    EXPECT_EQ(u.m_State, CBossUFO::STATE_DEAD);
    EXPECT_FALSE(w.bench().hud().m_showResult);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    // Five hits, five sounds: those sent while dying or dead added none.
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 171), 5);
}

// Reads the mesh's colours step by step from the hit until they are white again.
TEST(BossUfoTest, TheFlashRuns1000MsFromItsHitOnTheCylindersMesh)
{
    UfoLevel w;
    ASSERT_NE(w.ufo, nullptr);
    CBossUFO& u = *w.ufo;
    // The writer's model has no mesh under "Cylinder01": the body goes there.
    irr::scene::ISceneNode* cyl = u.m_pNode->getSceneNodeFromName("Cylinder01");
    ASSERT_NE(cyl, nullptr);
    ASSERT_NE(u.m_pMeshNode, nullptr);
    // addChild takes the mesh away from its old parent, so it hangs only below the cylinder.
    cyl->addChild(u.m_pMeshNode);
    w.bench().frame(30);
    const auto colour = [&] { return u.m_pMeshNode->getMaterial(0).Diffuse; };
    EXPECT_EQ(colour(), irr::video::SColor(255, 255, 255, 255));
    sendTo(&u, MSG_HURT_PLAYER, u.m_Pos);
    stepActor(&u); // the hit arrives at the end of the frame
    EXPECT_EQ(u.m_HitTime, 1000);
    stepActor(&u);
    EXPECT_EQ(u.m_HitTime, 970);
    EXPECT_EQ(colour(), irr::video::SColor(255, 255, 77, 77));
    EXPECT_EQ(u.m_pMeshNode->getMaterial(0).Ambient, colour());
    EXPECT_EQ(u.m_pMeshNode->getMaterial(0).Emissive, colour());
    int frames = 1;
    while (u.m_HitTime > 0 && frames < 100)
        stepActor(&u), ++frames;
    // After 33 steps 1000 - 990 = 10 ms are left, so it takes the 34th to get past zero.
    EXPECT_EQ(frames, 34); // 1000 ms and one frame past it
    EXPECT_EQ(colour(), irr::video::SColor(255, 255, 0, 0));
    // The step that uses up the timer still leaves the mesh red; white returns one step later.
    stepActor(&u);
    EXPECT_EQ(colour(), irr::video::SColor(255, 255, 255, 255));
}

// Runs the level with a cannon added and pins the UFO and the player in place, so the ball's path
// decides the outcome.
TEST(BossUfoTest, AHomingBallFromTheCannonReachesTheUfoWhichLosesALife)
{
    formats::LevelFiles files = velmora::testing::ufoFiles();
    // The cannon right under the pass's start; the player beyond the UFO.
    velmora::testing::addCannon(files, {0, 10, 7}, 100, {0, 12, 7});
    UfoLevel w(files);
    ASSERT_NE(w.ufo, nullptr);
    _is_muteki = true;
    w.bench().frame(30);
    // The UFO hovers between the cannon and the player.
    w.ufo->m_State = CBossUFO::STATE_BACK;
    w.ufo->m_Pos = vector3df(0, 10, 3);
    w.ufo->UpdateBBox();
    SoundRecorder::clear();
    std::vector<CDynamicObject*> balls = w.pool(BULLET_AUTO_TRACK_BALL);
    int frames = 0;
    while (w.ufo->m_Lives == 5 && frames < 600)
    {
        // Repeated every frame together with both positions, because the level's frame may move
        // either of them.
        w.ufo->m_State = 99; // holds it still: no state step
        w.ufo->m_Pos = vector3df(0, 10, 3);
        w.boy().m_Pos = vector3df(0, 10, 0);
        w.bench().frame(30);
        ++frames;
    }
    EXPECT_EQ(w.ufo->m_Lives, 4);
    // The cannon fires after 5000 ms and its clip; the ball flies a second
    // straight, then homes 3.5 units down onto the UFO's top.
    EXPECT_GT(frames, 200);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 171), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 169), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, 169), 1);
    // Counted before the extra frame below, which checks that the spent ball does not take a
    // second life.
    int exploded = 0;
    for (CDynamicObject* b : balls)
        exploded += b->m_State == CAutoTrackCannonBall::STATE_EXPLODED ? 1 : 0;
    w.bench().frame(30);
    EXPECT_EQ(exploded, 1);
    EXPECT_EQ(w.ufo->m_Lives, 4);
}

// Checks direction and rotation at the start, after 12 seconds of fight and after ReInit.
TEST(BossUfoTest, ItFacesMinusXFromItsStartThroughTheFightAndAfterARestart)
{
    UfoLevel w;
    ASSERT_NE(w.ufo, nullptr);
    _is_muteki = true;
    CBossUFO& u = *w.ufo;
    // Facing -x: the model (drawn facing -y) turned a quarter the positive way.
    const float h = std::sqrt(0.5f);
    const auto expectFacing = [&](const char* when) {
        SCOPED_TRACE(when);
        expectNear(u.m_FaceDir, vector3df(-1, 0, 0), 1e-6f);
        EXPECT_NEAR(u.m_Rotation.X, 0.0f, 1e-5f);
        EXPECT_NEAR(u.m_Rotation.Y, 0.0f, 1e-5f);
        EXPECT_NEAR(u.m_Rotation.Z, h, 1e-5f);
        EXPECT_NEAR(u.m_Rotation.W, h, 1e-5f);
    };
    w.bench().frame(30);
    expectFacing("start");
    std::set<int> states;
    for (int f = 0; f < 400; ++f)
    {
        w.bench().frame(30);
        states.insert(u.m_State);
        ASSERT_NEAR(u.m_FaceDir.X, -1.0f, 1e-6f) << f;
    }
    EXPECT_GE(states.size(), 4u); // passes, blows and a ball on the way
    expectFacing("in the fight");
    // Spoiled on purpose, so the direction found after ReInit must have been set by it. The
    // rotation is compared only after the next frame.
    u.m_FaceDir = vector3df(0, 1, 0);
    u.ReInit();
    expectNear(u.m_FaceDir, vector3df(-1, 0, 0), 1e-6f);
    w.bench().frame(30);
    expectFacing("restarted");
}
