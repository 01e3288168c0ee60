// The fire: its rhythm on the system clock (flaring, burning, dying, out),
// the flame billboard's size and pictures, where it hurts, the torch sound,
// a fire without billboard, and fires that follow the flower boss.

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBossFlower.h"
#include "CFire.h"
#include "CMainGame.h"
#include "IBillboardSceneNode.h"
#include "ActorFactory.h"
#include "CEnemy.h"
#include "StandingObjectKit.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::modelOfType;
using velmora::testing::StandInLevel;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::step;
using velmora::testing::waiting;

const vector3df k_far(0, 30, 0);

//! Fire 0 at the origin (off time, burn time, style); with a boss, way
//! point 1 of kind `bossKind` linked from it.
formats::LevelFiles FireFiles(int16_t off, int16_t burn, int16_t style, int bossKind = -1)
{
    formats::LevelFiles files(0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 20, -10));
    for (int type : {29, 50, 64, 46, 20})
        files.models.push_back(modelOfType(type, {-0.3f, -0.3f, 0}, {0.3f, 0.3f, 1}));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_FIRE).withParams({off, burn, style});
    if (bossKind >= 0)
    {
        e.waypoint(1, {0, 8, 0}).kindIs(static_cast<int16_t>(bossKind));
        e.waypoints[0].link(1);
    }
    return files;
}

//! The fire of way point 0, restarted as the level's restart does, updated
//! by the bench's frames (which move the system clock).
CFire* StartFire(StandInLevel& l)
{
    CFire* f = l.actor<CFire>(0);
    if (!f)
        return nullptr;
    f->ReInit();
    l.bench.onUpdate = [f](unsigned int dt) { step(f, static_cast<long>(dt)); };
    return f;
}

//! Runs of equal states over frames of dt ms: (state, frames).
std::vector<std::pair<int, int>> StateRuns(StandInLevel& l, CFire* f, int frames, unsigned int dt)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < frames; ++i)
    {
        l.bench.frame(dt);
        if (runs.empty() || runs.back().first != f->m_State)
            runs.push_back({f->m_State, 0});
        ++runs.back().second;
    }
    return runs;
}

// Burn 1000, off 500, in frames of 50 ms: lit in the first frame, full size
// 200 ms later, burning past 1000 ms (1050), dying 300 ms, out past 500 ms
// (550), then lit again. Both with the billboard and without one (no scene
// manager when the level restarts it): the rhythm is the same.
TEST(Fire, TimedFireFlaresBurnsDiesDownAndRelights)
{
    const std::vector<std::pair<int, int>> expected = {{1, 4}, {2, 21}, {3, 6}, {4, 11}, {0, 1}, {1, 4}, {2, 1}};
    for (bool billboard : {true, false})
    {
        SCOPED_TRACE(billboard);
        StandInLevel l(FireFiles(500, 1000, 0), k_far);
        ASSERT_TRUE(l.ready());
        CFire* f = l.actor<CFire>(0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_TypeId, 29);
        EXPECT_EQ(f->m_FlameHeight, 1.5f);
        Scene3d* scene = getGame()->m_pScene;
        if (!billboard)
            getGame()->m_pScene = nullptr;
        ASSERT_EQ(StartFire(l), f);
        getGame()->m_pScene = scene;
        EXPECT_EQ(f->m_pFlameNode != nullptr, billboard);
        EXPECT_EQ(StateRuns(l, f, 48, 50), expected);
        EXPECT_EQ(f->m_FirePoint, vector3df(0, 0, 1.417f));
    }
}

// The billboard: made by the restart under the root node, hidden at first;
// at 100 ms of flaring 1.0 x 1.0 at 1.5 + 0.33; at full size 2 x 2 at 2.16;
// hidden once out. Pictures advance only after more than 100 ms.
TEST(Fire, FlameGrowsShrinksAndChangesPictureEvery100Ms)
{
    StandInLevel l(FireFiles(500, 1000, 0), k_far);
    ASSERT_TRUE(l.ready());
    CFire* f = StartFire(l);
    ASSERT_NE(f, nullptr);
    irr::scene::IBillboardSceneNode* flame = f->m_pFlameNode;
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->getParent(), f->m_pNode);
    EXPECT_EQ(flame->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(flame->getMaterial(0).Lighting);
    EXPECT_EQ(flame->getPosition(), vector3df(0, 0, 2.1f));

    l.bench.frame(50);
    ASSERT_EQ(f->m_State, CFire::FIRE_FLARE_UP);
    EXPECT_TRUE(flame->isVisible());
    l.bench.frame(100);
    EXPECT_FLOAT_EQ(flame->getSize().Width, 1.0f);
    EXPECT_FLOAT_EQ(flame->getSize().Height, 1.0f);
    EXPECT_FLOAT_EQ(flame->getPosition().Z, 1.5f + 0.33f);
    EXPECT_EQ(f->m_FlameFrame, 0) << "100 ms is not more than 100";
    l.bench.frame(50);
    EXPECT_EQ(f->m_FlameFrame, 1);
    l.bench.frame(50);
    EXPECT_EQ(f->m_State, CFire::FIRE_BURN);
    EXPECT_FLOAT_EQ(flame->getSize().Width, 2.0f);
    EXPECT_FLOAT_EQ(flame->getPosition().Z, 1.5f + 0.66f);
    EXPECT_FLOAT_EQ(f->m_FlameOffset.Z, 2.16f);
    // Pictures every 150 ms in 50 ms frames: 1 -> 6 pictures later wraps to 1.
    int changes = 0, last = f->m_FlameFrame;
    for (int i = 0; i < 18; ++i)
    {
        l.bench.frame(50);
        changes += f->m_FlameFrame != last ? 1 : 0;
        last = f->m_FlameFrame;
    }
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(f->m_FlameFrame, 1);
    // Dying: 100 ms after the start of it the flame is 2/3 of its size.
    while (f->m_State == CFire::FIRE_BURN)
        l.bench.frame(50);
    l.bench.frame(100);
    EXPECT_NEAR(flame->getSize().Width, 2.0f * 2.0f / 3.0f, 1e-5f);
    while (f->m_State == CFire::FIRE_DIE_DOWN)
        l.bench.frame(50);
    EXPECT_FALSE(flame->isVisible());
    EXPECT_EQ(f->m_FlameFrameTime, -1);
    EXPECT_EQ(f->m_FlameGrow, 0.0f);
}

// The flame hurts within squared 0.45 across and 1 up or down of the hot
// point, in states 1 to 3 and never when out.
TEST(Fire, HurtsOnlyAtTheHotPointWhileLit)
{
    StandInLevel l(FireFiles(500, 1000, 0), k_far);
    ASSERT_TRUE(l.ready());
    CFire* f = StartFire(l);
    ASSERT_NE(f, nullptr);
    l.bench.frame(50);
    struct Case
    {
        vector3df offset; // player minus hot point
        bool hurts;
    };
    const Case cases[] = {{{0.6f, 0, 0}, true},   {{0, -0.6f, 0.9f}, true}, {{0, 0, -0.9f}, true},
                          {{0.7f, 0, 0}, false},  {{0, 0, 1.1f}, false},    {{0.5f, 0.5f, 0}, false}};
    for (int state : {1, 2, 3, 4})
        for (const Case& c : cases)
        {
            f->m_State = state;
            l.putPlayer(f->m_FirePoint + c.offset);
            l.player->m_InboxRead = l.player->m_InboxWrite = 0;
            step(f, 10);
            const bool expected = c.hurts && state != 4;
            ASSERT_EQ(waiting(l.player, MSG_HURT_PLAYER), expected ? 1 : 0)
                << "state " << state << " offset " << c.offset.X << " " << c.offset.Y << " " << c.offset.Z;
            if (expected)
            {
                const MsgObject* m = velmora::testing::firstWaiting(l.player, MSG_HURT_PLAYER);
                EXPECT_EQ(m->m_Extra.m_Vec, f->m_FirePoint);
                EXPECT_EQ(m->m_Extra.m_Int, 0);
            }
        }
}

// The crackle plays once while the player is near (1.5 across, 2.5 up) and
// stops when the fire goes out, and at every update while the game is over.
TEST(Fire, TorchSoundNearTheFireStopsWhenOutAndAtGameOver)
{
    StandInLevel l(FireFiles(500, 300, 0), k_far);
    ASSERT_TRUE(l.ready());
    CFire* f = StartFire(l);
    ASSERT_NE(f, nullptr);
    l.bench.frames(2, 50);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 25), 0);
    l.putPlayer(f->m_FirePoint + vector3df(1.4f, 0, -2.4f));
    l.bench.frames(3, 50);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 25), 1);
    EXPECT_TRUE(SoundRecorder::isPlaying(25));
    while (f->m_State != CFire::FIRE_OUT)
        l.bench.frame(50);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, 25), 1);
    EXPECT_FALSE(SoundRecorder::isPlaying(25));

    _is_gameover = true;
    l.bench.frames(2, 50);
    _is_gameover = false;
    EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, 25), 3);
}

// Style 1 is type 50 with its flame at 1.14; burn time 0 never lights, off
// time 0 burns for ever.
TEST(Fire, StylesAndTheTimesThatMeanNever)
{
    {
        StandInLevel l(FireFiles(500, 0, 1), k_far);
        ASSERT_TRUE(l.ready());
        CFire* f = StartFire(l);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_TypeId, 50);
        EXPECT_EQ(f->m_FlameHeight, 1.14f);
        l.bench.frames(40, 100);
        EXPECT_EQ(f->m_State, CFire::FIRE_OUT);
        EXPECT_FALSE(f->m_pFlameNode->isVisible());
    }
    StandInLevel l(FireFiles(0, 100, 101), k_far);
    ASSERT_TRUE(l.ready());
    CFire* f = StartFire(l);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_TypeId, 64);
    EXPECT_EQ(f->m_FlameHeight, 1.5f);
    l.bench.frames(40, 100);
    EXPECT_EQ(f->m_State, CFire::FIRE_BURN);
    EXPECT_TRUE(f->m_pFlameNode->isVisible());
}

CDynamicObject* MakeFlower(const ActorRecipe& r)
{
    return new CBossFlower(r.typeId);
}

CDynamicObject* MakeEnemy(const ActorRecipe& r)
{
    return new CEnemy(r.typeId);
}

// Linked to the flower boss the fire burns (even with burn time 0) while
// the boss hurts to touch, dies down when it does not, and lights again
// when it does.
TEST(Fire, LinkedFireFollowsTheFlowerBoss)
{
    velmora::testing::CreatorSwap flower(WP_BOSS_FLOWER, &MakeFlower);
    StandInLevel l(FireFiles(0, 0, 0, WP_BOSS_FLOWER), k_far);
    ASSERT_TRUE(l.ready());
    CBossFlower* boss = l.actor<CBossFlower>(1);
    ASSERT_NE(boss, nullptr);
    CFire* f = StartFire(l);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_BossLinkId, 1);
    l.bench.frames(10, 100);
    EXPECT_EQ(f->m_pBossLink, boss);
    EXPECT_EQ(f->m_State, CFire::FIRE_BURN);
    EXPECT_TRUE(f->m_pFlameNode->isVisible());
    boss->m_bContactHurts = false;
    l.bench.frame(100);
    EXPECT_EQ(f->m_State, CFire::FIRE_DIE_DOWN);
    l.bench.frames(20, 100);
    EXPECT_EQ(f->m_State, CFire::FIRE_OUT);
    l.bench.frames(20, 100);
    EXPECT_EQ(f->m_State, CFire::FIRE_OUT);
    boss->m_bContactHurts = true;
    l.bench.frames(2, 100);
    EXPECT_EQ(f->m_State, CFire::FIRE_FLARE_UP);
    EXPECT_TRUE(f->m_pFlameNode->isVisible());
}

// A flower-boss link whose actor is no flower boss leaves a timed fire
// (burn 300, off 200): it goes out and lights again by its times.
TEST(Fire, LinkToAnotherActorLeavesATimedFire)
{
    velmora::testing::CreatorSwap flower(WP_BOSS_FLOWER, &MakeEnemy);
    StandInLevel l(FireFiles(200, 300, 0, WP_BOSS_FLOWER), k_far);
    ASSERT_TRUE(l.ready());
    ASSERT_NE(l.actor<CEnemy>(1), nullptr);
    CFire* f = StartFire(l);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_BossLinkId, 1);
    const std::vector<std::pair<int, int>> expected = {{1, 2}, {2, 4}, {3, 3}, {4, 3}, {0, 1}, {1, 2}};
    EXPECT_EQ(StateRuns(l, f, 15, 100), expected);
    EXPECT_EQ(f->m_pBossLink, nullptr);
}

} // namespace
