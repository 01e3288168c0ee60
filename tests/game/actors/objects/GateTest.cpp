// Gates in writer-made levels: their links (exit, facing, block), the
// touch that offers the door, entering with and without a script, appearing
// (with or without the flash) and disappearing, the fall when the block
// under them breaks, a block that is missing, and the whole passage from
// one gate to the other through the level's frame.

#include <gtest/gtest.h>

#include <string>

#include "CDynamicBiscuit.h"
#include "CGate.h"
#include "GamePad.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::ObjectLevel;
using velmora::testing::objectFiles;
using velmora::testing::RecordingActor;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

const int k_level = 1;
const unsigned k_dt = 30;

//! The kit's level with the gate models (clips of 300 ms each).
formats::LevelFiles GateFiles()
{
    formats::LevelFiles files = objectFiles(k_level);
    for (int type : {26, 27})
        files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(type))
                                   .clip("idle", 300)
                                   .clip("appear", 300)
                                   .clip("disappear", 300));
    return files;
}

//! MSG_TOUCH messages waiting for the player, then none.
int TakeTouches(CBoy* boy)
{
    int n = 0;
    for (int i = boy->m_InboxRead; i != boy->m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        if (boy->m_Inbox[i].m_MsgId == MSG_TOUCH)
        {
            EXPECT_FALSE(boy->m_Inbox[i].m_bHasExtra);
            ++n;
        }
    boy->m_InboxRead = boy->m_InboxWrite = 0;
    return n;
}

// Way points 2-4: a gate linked to a path point (its facing) and to gate
// 3 (its exit); gate 3 without links; a disabled arch 4.
TEST(Gate, LinksAndTheTouchThatOffersTheDoor)
{
    formats::LevelFiles files = GateFiles();
    files.level.waypoint(WP_GATE, {0, 5, 0}).withParams({1}).link(5).link(3);
    files.level.waypoint(WP_GATE, {8, 5, 0}).withParams({1});
    files.level.waypoint(WP_GATE, {-8, 5, 0}).withParams({0, 101});
    files.level.waypoint(WP_PATH_POINT, {3, 9, 7});
    ObjectLevel run(files, k_level);
    ASSERT_TRUE(run.ready());
    CGate* a = run.actor<CGate>(2);
    CGate* b = run.actor<CGate>(3);
    CGate* arch = run.actor<CGate>(4);
    ASSERT_TRUE(a && b && arch);
    EXPECT_TRUE(a->m_bHasExit);
    EXPECT_EQ(a->m_ExitPos, vector3df(8, 5, 0));
    EXPECT_EQ(a->m_ExitGateId, 3);
    EXPECT_NEAR(a->m_FaceDir.X, 0.6f, 1e-6f);
    EXPECT_NEAR(a->m_FaceDir.Y, 0.8f, 1e-6f);
    EXPECT_EQ(a->m_FaceDir.Z, 0.0f);
    EXPECT_FALSE(b->m_bHasExit);
    EXPECT_EQ(arch->m_TypeId, 27);

    // The first update: enabled gates open, the disabled one stays hidden.
    for (CGate* g : {a, b, arch})
        g->Update(k_dt);
    for (CGate* g : {a, b})
    {
        EXPECT_EQ(g->m_State, CGate::GATE_OPEN);
        EXPECT_EQ(std::string(g->GetCurAnimName()), "idle");
        EXPECT_EQ(g->m_Scale, vector3df(0.9f, 0.9f, 1.0f));
        EXPECT_TRUE(g->m_pNode->isVisible());
        EXPECT_FALSE(g->m_bActive);
    }
    EXPECT_EQ(arch->m_State, CGate::GATE_INIT);
    EXPECT_FALSE(arch->m_pNode->isVisible());

    // Within 1.2 of each: only the gate with an exit touches him, every update.
    CBoy* boy = run.boy;
    for (CGate* g : {a, b})
    {
        TakeTouches(boy);
        boy->m_Pos = g->m_Pos + vector3df(0, 1.19f, 0);
        g->Update(k_dt);
        g->Update(k_dt);
        EXPECT_EQ(TakeTouches(boy), g == a ? 2 : 0);
        boy->m_Pos = g->m_Pos + vector3df(0, 1.21f, 0);
        g->Update(k_dt);
        EXPECT_EQ(TakeTouches(boy), 0);
    }
}

// MSG_ENTER_GATE: with a script the player's path position goes to 0, the
// row runs and the fat form ends; without one only the sound plays.
TEST(Gate, EnteringRunsTheScriptOrOnlyPlaysTheSound)
{
    formats::LevelFiles files = GateFiles();
    files.level.waypoint(WP_GATE, {0, 5, 0}).withParams({1}).scriptRow(0);
    files.level.waypoint(WP_GATE, {4, 5, 0}).withParams({1});
    files.level.entry.script(100).action(SCRIPT_ACT_PLAYER_MSG, {3});
    ObjectLevel run(files, k_level);
    ASSERT_TRUE(run.ready());
    CGate* scripted = run.actor<CGate>(2);
    CGate* plain = run.actor<CGate>(3);
    ASSERT_TRUE(scripted && plain);
    EXPECT_EQ(plain->m_ScriptRow, -1);
    CBoy* boy = run.boy;
    CLevel& level = run.level();

    SoundRecorder::clear();
    boy->m_InboxRead = boy->m_InboxWrite = 0;
    boy->m_PathPos = 2.5f;
    level.m_nCurScript = 7;
    boy->SendMsg(MSG_ENTER_GATE, plain->m_ActorUid, nullptr);
    plain->Update(k_dt);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{15});
    EXPECT_EQ(boy->m_PathPos, 2.5f);
    EXPECT_EQ(level.m_nCurScript, 7);
    EXPECT_EQ(boy->m_InboxRead, boy->m_InboxWrite);

    SoundRecorder::clear();
    boy->m_SubType = CBoy::SUB_TYPE_FAT;
    boy->SendMsg(MSG_ENTER_GATE, scripted->m_ActorUid, nullptr);
    scripted->Update(k_dt);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 15), 1);
    EXPECT_EQ(boy->m_PathPos, 0.0f);
    EXPECT_EQ(level.m_nCurScript, 0);
    ASSERT_NE(boy->m_InboxRead, boy->m_InboxWrite);
    EXPECT_EQ(boy->m_Inbox[boy->m_InboxRead].m_MsgId, MSG_PLAYER_SCRIPT);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
}

// MSG_APPEAR wakes a disabled gate only: the appear clip and sound, the
// hit flash and the comic word when the flash is idle, then idle and open
// once the clip has ended. MSG_DISAPPEAR ends in state 5, disabled and
// hidden; a gone gate can appear again.
TEST(Gate, AppearsAndDisappearsOnMessages)
{
    formats::LevelFiles files = GateFiles();
    files.level.waypoint(WP_GATE, {0, 5, 0}).withParams({0});
    files.level.waypoint(WP_GATE, {4, 5, 0}).withParams({0, 101});
    files.level.waypoint(WP_GATE, {-4, 5, 0}).withParams({1});
    ObjectLevel run(files, k_level);
    ASSERT_TRUE(run.ready());
    CGate* door = run.actor<CGate>(2);
    CGate* arch = run.actor<CGate>(3);
    CGate* open = run.actor<CGate>(4);
    ASSERT_TRUE(door && arch && open);
    SpecialFXManager& fx = run.bench.effects();
    SFX_PARTICLE* flash = fx.getParticle(PARTICLE_HIT);
    run.bench.frame(k_dt);
    EXPECT_EQ(door->m_State, CGate::GATE_INIT);

    // At an open gate: nothing at all.
    SoundRecorder::clear();
    flash->timer = SFX_TIMER_IDLE;
    run.boy->SendMsg(MSG_APPEAR, open->m_ActorUid, nullptr);
    open->Update(k_dt);
    EXPECT_EQ(open->m_State, CGate::GATE_OPEN);
    EXPECT_TRUE(SoundRecorder::calls().empty());
    EXPECT_EQ(flash->timer, SFX_TIMER_IDLE);

    // The door with the flash idle; the arch with the flash busy.
    run.boy->SendMsg(MSG_APPEAR, door->m_ActorUid, nullptr);
    door->Update(k_dt);
    EXPECT_EQ(door->m_State, CGate::GATE_APPEARING);
    EXPECT_TRUE(door->m_bEnable);
    EXPECT_TRUE(door->m_pNode->isVisible());
    EXPECT_EQ(std::string(door->GetCurAnimName()), "appear");
    EXPECT_EQ(flash->timer, SFX_TIMER_START);
    EXPECT_EQ(fx.m_soundWordScale, 0.0f);
    flash->timer = 250;
    fx.m_soundWordScale = -1.0f;
    run.boy->SendMsg(MSG_APPEAR, arch->m_ActorUid, nullptr);
    arch->Update(k_dt);
    EXPECT_EQ(arch->m_State, CGate::GATE_APPEARING);
    EXPECT_EQ(flash->timer, 250);
    EXPECT_EQ(fx.m_soundWordScale, -1.0f);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{14, 42}));

    // The 300 ms clip ends: idle, open.
    int frames = 0;
    while (door->m_State == CGate::GATE_APPEARING && frames < 50)
        run.bench.frame(k_dt), ++frames;
    EXPECT_GE(frames * static_cast<int>(k_dt), 300);
    EXPECT_LE(frames * static_cast<int>(k_dt), 300 + 2 * static_cast<int>(k_dt));
    EXPECT_EQ(door->m_State, CGate::GATE_OPEN);
    EXPECT_EQ(std::string(door->GetCurAnimName()), "idle");

    run.boy->SendMsg(MSG_DISAPPEAR, door->m_ActorUid, nullptr);
    run.bench.frame(k_dt);
    EXPECT_EQ(door->m_State, CGate::GATE_DISAPPEARING);
    EXPECT_EQ(std::string(door->GetCurAnimName()), "disappear");
    run.bench.frames(15, k_dt);
    EXPECT_EQ(door->m_State, CGate::GATE_GONE);
    EXPECT_FALSE(door->m_bEnable);
    EXPECT_FALSE(door->m_pNode->isVisible());
    run.boy->SendMsg(MSG_APPEAR, door->m_ActorUid, nullptr);
    run.bench.frame(k_dt);
    EXPECT_EQ(door->m_State, CGate::GATE_APPEARING);
    EXPECT_TRUE(door->m_pNode->isVisible());
}

//! The blocks of the fall test: parameter 3 = 104 (type 36) makes no
//! actor, 103 (type 35) an actor of another class, others a block.
CDynamicObject* MakeTestBlock(const ActorRecipe& r)
{
    if (r.typeId == 36)
        return nullptr;
    if (r.typeId == 35)
        return new RecordingActor(r.typeId);
    return new CDynamicBiscuit(r.typeId);
}

// A gate standing on a breakable block: when the block breaks it falls at
// 4 units a second onto the floor and opens again. A gate whose block way
// point made no actor, or an actor that is no block (even one in the
// broken state), stays where it is.
TEST(Gate, FallsWhenItsBlockBreaksAndStandsWithoutOne)
{
    formats::LevelFiles files = GateFiles();
    files.level.waypoint(WP_GATE, {0, 5, 2.9f}).withParams({1}).link(5);
    files.level.waypoint(WP_GATE, {4, 5, 2.9f}).withParams({1}).link(6);
    files.level.waypoint(WP_GATE, {-4, 5, 2.9f}).withParams({1}).link(7);
    files.level.waypoint(WP_BISCUIT, {0, 5, 2.5f}).withParams({0, 0, 0, 100});
    files.level.waypoint(WP_BISCUIT, {4, 5, 2.5f}).withParams({0, 0, 0, 104});
    files.level.waypoint(WP_BISCUIT, {-4, 5, 2.5f}).withParams({0, 0, 0, 103});
    velmora::testing::CreatorSwap blocks(WP_BISCUIT, &MakeTestBlock);
    ObjectLevel run(files, k_level);
    ASSERT_TRUE(run.ready());
    CGate* gate = run.actor<CGate>(2);
    CGate* noBlock = run.actor<CGate>(3);
    CGate* otherBlock = run.actor<CGate>(4);
    ASSERT_TRUE(gate && noBlock && otherBlock);
    EXPECT_EQ(gate->m_BlockWpId, 5);
    CLevel& level = run.level();
    CDynamicBiscuit* block = run.actor<CDynamicBiscuit>(5);
    RecordingActor* other = run.actor<RecordingActor>(7);
    ASSERT_TRUE(block && other);
    EXPECT_EQ(level.GetObjUidOnWaypiont(6), -1);
    other->m_State = CDynamicBiscuit::BISCUIT_BROKEN;

    run.bench.frame(k_dt);
    EXPECT_EQ(gate->m_pBlockActor, block);
    EXPECT_EQ(noBlock->m_pBlockActor, nullptr);
    EXPECT_EQ(otherBlock->m_pBlockActor, nullptr);
    EXPECT_EQ(block->m_State, CDynamicBiscuit::BISCUIT_WHOLE);
    EXPECT_TRUE(block->m_bBreakable);
    run.bench.frames(3, k_dt);
    EXPECT_EQ(gate->m_State, CGate::GATE_OPEN);

    // An attack breaks it; the gate sees it broken in its next update.
    ExtraMsg hit = {};
    hit.m_Int = ATTACK_KICK;
    run.boy->SendMsg(MSG_ATTACKED, block->m_ActorUid, &hit);
    run.bench.frame(k_dt);
    EXPECT_EQ(block->m_State, CDynamicBiscuit::BISCUIT_BROKEN);
    EXPECT_EQ(block->m_AttackSfxKind, ATTACK_KICK);
    EXPECT_FALSE(block->m_bVisible);
    int frames = 0;
    while (gate->m_State != CGate::GATE_FALLING && frames < 3)
        run.bench.frame(k_dt), ++frames;
    ASSERT_EQ(gate->m_State, CGate::GATE_FALLING);
    EXPECT_TRUE(gate->m_bBlockBroken);
    // 2.9 units at 0.12 a frame: the 25th frame of the fall lands on the floor.
    frames = 0;
    while (gate->m_State == CGate::GATE_FALLING && frames < 100)
    {
        run.bench.frame(k_dt);
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(gate->m_State, CGate::GATE_OPEN);
    EXPECT_NEAR(gate->m_Pos.Z, 0.0f, 1e-4f);
    EXPECT_NEAR(gate->m_Pos.Y, 5.0f, 1e-6f);
    run.bench.frames(10, k_dt);
    EXPECT_EQ(gate->m_State, CGate::GATE_OPEN);
    EXPECT_NEAR(gate->m_Pos.Z, 0.0f, 1e-4f);

    for (CGate* g : {noBlock, otherBlock})
    {
        EXPECT_EQ(g->m_State, CGate::GATE_OPEN);
        EXPECT_EQ(g->m_Pos.Z, 2.9f);
        EXPECT_FALSE(g->m_bBlockBroken);
    }
}

// The passage: the player walks to gate A, presses the enter-door key,
// walks in; 500 ms later the gate runs its script, which switches him to
// the path of way point 4; he comes out at gate B, which disappears, and
// the screen iris opens.
TEST(Gate, PassageFromOneGateToTheOther)
{
    formats::LevelFiles files = GateFiles();
    // Way points 0, 1: his first path (list 1); 2: gate A; 3: gate B;
    // 4, 5: his second path (list 2) through B.
    files.level.waypoint(WP_GATE, {0, 4, 0}).withParams({1}).link(3).scriptRow(0);
    files.level.waypoint(WP_GATE, {10, 6, 0}).withParams({1});
    files.level.waypoint(WP_PLAYER, {10, 0, 0}).withParams({0, 2}).link(5);
    files.level.waypoint(WP_PLAYER, {10, 40, 0});
    files.level.entry.script(100).action(SCRIPT_ACT_ACTIVATE_WAYPOINT, {4});
    ObjectLevel run(files, k_level);
    ASSERT_TRUE(run.ready());
    CGate* a = run.actor<CGate>(2);
    CGate* b = run.actor<CGate>(3);
    ASSERT_TRUE(a && b);
    CBoy* boy = run.boy;
    SpecialFXManager& fx = run.bench.effects();
    SoundRecorder::clear();

    struct Frame
    {
        int motion;
        vector3df pos;
        bool touched;
    };
    std::vector<Frame> trace;
    run.bench.onUpdate = [&](unsigned int dt) {
        run.level().Update(static_cast<long>(dt));
        trace.push_back({boy->m_Motion, boy->m_Pos, boy->m_pTouched == a});
    };
    // He walks until the gate touches him, then presses the key.
    run.bench.pads.hold(0, 200, GAMEPAD_KEY_WALK_RIGHT);
    while (trace.size() < 200 && (trace.empty() || !trace.back().touched))
        run.bench.frame(k_dt);
    ASSERT_TRUE(trace.back().touched);
    EXPECT_LT((trace.back().pos - a->m_Pos).getLength(), 1.2f);
    const int press = run.bench.frameIndex();
    run.bench.pads.clear();
    run.bench.pads.hold(press, press, GAMEPAD_KEY_ACTION);
    run.bench.frame(k_dt);
    ASSERT_EQ(boy->m_Motion, MOTION_ENTER_DOOR);
    EXPECT_EQ(fx.m_circleState, -30) << "the iris closes as he walks in";

    // 500 ms later he sends MSG_ENTER_GATE and waits.
    int frames = 0;
    while (boy->m_Motion == MOTION_ENTER_DOOR && frames < 40)
        run.bench.frame(k_dt), ++frames;
    EXPECT_EQ(boy->m_Motion, MOTION_WAIT);
    EXPECT_EQ(frames, 17) << "the first frame past 500 ms";
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 15), 0);

    // The next frame: the gate runs its script; he stands at the exit on
    // his second path and walks out; the exit gate disappears.
    run.bench.frame(k_dt);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 15), 1);
    EXPECT_EQ(boy->m_Motion, MOTION_WALK_AUTO);
    EXPECT_NEAR(boy->m_Pos.X, 10.0f, 1e-4f);
    EXPECT_NEAR(boy->m_Pos.Y, 6.0f, 0.2f);
    EXPECT_EQ(fx.m_circleState, 30);
    EXPECT_EQ(fx.m_circleRadius, 0);
    EXPECT_EQ(fx.m_circleEndMode, CIRCLE_SFX_END);
    run.bench.frame(k_dt);
    EXPECT_EQ(b->m_State, CGate::GATE_DISAPPEARING);
    EXPECT_EQ(std::string(b->GetCurAnimName()), "disappear");
    run.bench.frames(15, k_dt);
    EXPECT_EQ(b->m_State, CGate::GATE_GONE);
    EXPECT_FALSE(b->m_pNode->isVisible());
    EXPECT_EQ(a->m_State, CGate::GATE_OPEN);
}

} // namespace
