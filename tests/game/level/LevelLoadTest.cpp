// Loading a level step by step from writer-made files: the steps, the
// actors each way point kind makes, the bullet pools, the groups, the
// scripts loading runs, the cut-scene levels, refused levels and what
// ClearLevel frees.

#include "ActorFactory.h"
#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CBullet.h"
#include "CDynamicObject.h"
#include "CGameTrigger.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "LevelContext.h"
#include "LevelResource.h"
#include "MsgObject.h"
#include "PackedFile.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "MenuEffect.h"
#include "SoundRecorder.h"
#include "UserData.h"
#include "WaypointKinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

//! Stands for the classes of kinds whose actors are not built yet; keeps
//! the constructor arguments the factory chose.
class Made : public CDynamicObject
{
public:
    explicit Made(const ActorRecipe& r) : CDynamicObject(r.typeId), args(r.args) {}
    std::vector<float> args;
};

CDynamicObject* MakeMade(const ActorRecipe& r)
{
    return new Made(r);
}

CDynamicObject* MakeBullet(const ActorRecipe& r)
{
    return new CBullet(r.typeId);
}

CDynamicObject* MakeNothing(const ActorRecipe&)
{
    return nullptr;
}

//! The test's classes for the kinds a level load makes, until classes goes.
void RegisterTestClasses(velmora::testing::CreatorSwap& classes)
{
    for (int kind : {WP_MOB, WP_ITEM, WP_FALL_GROUND, WP_BISCUIT, WP_BONUS_ITEM, WP_BOSS_FLOWER, WP_BISCUIT_ALT,
                     WP_FLEX_PLATFORM, WP_WHEEL_PLATFORM, WP_CANNON, WP_BOSS_FLOWER_HEAD, WP_MOB_TONGUE, WP_TONGUE})
        classes.set(kind, &MakeMade);
    for (int kind = BULLET_DANDELION_SEED; kind <= BULLET_WIZARD_FIRE; ++kind)
        classes.set(kind, &MakeBullet);
}

struct LoadRun
{
    int result = 0;
    int calls = 0;
};

//! DoLoad from the first step until it answers something other than 0.
LoadRun LoadLevel(CLevel& level)
{
    LoadRun run;
    level.m_nLoadStep = 0;
    do
    {
        run.result = level.DoLoad();
        ++run.calls;
    } while (run.result == 0 && run.calls < 5000);
    return run;
}

//! The actors of the level made from way point id, in creation order.
std::vector<CDynamicObject*> ActorsOf(CLevel& level, int id)
{
    std::vector<CDynamicObject*> out;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (level.m_Actors[i]->m_WaypointId == id)
            out.push_back(level.m_Actors[i]);
    return out;
}

void ExpectNear(const vector3df& want, const vector3df& got, const char* what)
{
    EXPECT_NEAR(want.X, got.X, 1e-4f) << what;
    EXPECT_NEAR(want.Y, got.Y, 1e-4f) << what;
    EXPECT_NEAR(want.Z, got.Z, 1e-4f) << what;
}

// W + 4 calls; the pools of level 0 filled in kind order after the actors;
// the 41st thrown diamond is refused; the finish hands the player to the
// camera.
TEST(LevelLoad, StepsPoolsAndThePlayer)
{
    formats::LevelFiles files(0);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    // The whirlpool kept loaded and the blob shadow.
    for (int type : {57, 79})
        files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(type)));
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    velmora::testing::CreatorSwap classes;
    RegisterTestClasses(classes);
    CLevel& level = bench.level();

    level.m_nLoadStep = 0;
    std::vector<int> answers;
    for (int call = 0; call < 6; ++call)
        answers.push_back(level.DoLoad());
    // Resources, scene, two way points, pools, finish; then nothing more.
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_NE(level.m_pLevelRoot, nullptr);
    ASSERT_NE(dynamic_cast<CBoy*>(level.m_pPlayer), nullptr);
    EXPECT_EQ(level.m_pPlayer->m_ActorUid, 0u);
    EXPECT_EQ(level.m_pPlayer->m_Kind, WP_PLAYER);
    EXPECT_EQ(level.m_Camera.m_pTarget, level.m_pPlayer);
    EXPECT_TRUE(level.m_bJustLoaded);
    EXPECT_TRUE(level.m_bPlayMusic);
    EXPECT_EQ(level.m_nGroups, 1);
    ASSERT_NE(level.m_pHiddenModel, nullptr);
    EXPECT_FALSE(level.m_pHiddenModel->isVisible());
    for (int i = 0; i < CLevel::SHADOW_NODE_COUNT; ++i)
    {
        ASSERT_NE(level.m_pShadowNodes[i], nullptr) << i;
        EXPECT_EQ(level.m_pShadowNodes[i]->getParent(), nullptr) << i;
    }
    EXPECT_EQ(level.m_nShadows, 0);
    // A placed shadow is only taken out of the scene, and kept.
    bench.scene().m_pLevelRoot->addChild(level.m_pShadowNodes[3]);
    level.RemoveAllShadows();
    EXPECT_EQ(level.m_pShadowNodes[3]->getParent(), nullptr);
    EXPECT_EQ(level.m_pShadowNodes[3]->getReferenceCount(), 1);
    bench.scene().m_pLevelRoot->addChild(level.m_pShadowNodes[4]);

    // 40 thrown diamonds, 6 big ones, 2 lives, 3 fire balls, 10 shots, 4 stones.
    ASSERT_EQ(level.m_nBulletCount, 65);
    for (int slot = 0; slot < 65; ++slot)
    {
        const int kind = slot < 40 ? 202 : slot < 46 ? 203 : slot < 48 ? 204 : slot < 51 ? 205 : slot < 61 ? 206 : 207;
        EXPECT_EQ(level.m_pBulletKinds[slot], kind) << slot;
        EXPECT_EQ(level.m_pBulletUids[slot], slot + 1) << slot;
        EXPECT_EQ(level.FindObj(slot + 1)->m_Kind, kind) << slot;
    }
    for (int n = 0; n < 40; ++n)
        EXPECT_EQ(level.GetFreeBullet(BULLET_THROWN_DIAMOND), n + 1);
    EXPECT_EQ(level.GetFreeBullet(BULLET_THROWN_DIAMOND), -1);
    EXPECT_EQ(level.GetFreeBullet(BULLET_STONE), 62);

    level.ClearLevel();
    EXPECT_EQ(level.m_pPlayer, nullptr);
    EXPECT_EQ(level.m_Camera.m_pTarget, nullptr);
    EXPECT_EQ(level.m_pLevelRoot, nullptr);
    EXPECT_EQ(level.m_pHiddenModel, nullptr);
    for (int i = 0; i < CLevel::SHADOW_NODE_COUNT; ++i)
        EXPECT_EQ(level.m_pShadowNodes[i], nullptr) << i;
    EXPECT_EQ(level.m_nBulletCount, 0);
    EXPECT_EQ(level.m_Actors.size(), 0u);
    EXPECT_EQ(level.m_pGroups, nullptr);
    EXPECT_EQ(level.m_Resource.m_nWaypoints, 0);
    // The shell sets both before the next level.
    EXPECT_EQ(level.m_nLoadStep, 6);
    EXPECT_EQ(level.m_nLevel, 0);
}

// A level without a player cannot be played: the third call (pools) refuses
// it, with one line.
TEST(LevelLoad, ALevelWithoutWaypointsHasNoPlayerAndIsRefused)
{
    formats::LevelFiles files(0);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    velmora::testing::CreatorSwap classes;
    RegisterTestClasses(classes);
    ::testing::internal::CaptureStderr();
    const LoadRun run = LoadLevel(bench.level());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, ::testing::HasSubstr("Level 0 not loaded: no player\n"));
    EXPECT_EQ(err.find("not loaded"), err.rfind("not loaded"));
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.calls, 3);
}

// Every kind the level makes itself or in numbers: triggers, items with
// their mask index, falling ground, the static object and its cannon, a
// second player way point, companions with rewritten kinds, the flower
// head, flexing and wheel platforms, grids with their masks, groups.
TEST(LevelLoad, WhatEachKindOfWaypointMakes)
{
    formats::LevelFiles files(5);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1);                     // 0
    e.waypoint(1, {0, 40, 0}).kindIs(WP_PLAYER);                             // 1: extends his path
    e.waypoint(2, {3, 0, 0}).kindIs(WP_TRIGGER).withParams({1}).scriptRow(1).area(2, {2, 3, 4});
    e.waypoint(3, {5, 0, 0}).kindIs(WP_FALL_GROUND).withParams({3});
    e.waypoint(4, {6, 0, 0}).kindIs(WP_ITEM).withParams({3});
    e.waypoint(5, {7, 0, 0}).kindIs(WP_ITEM).withParams({3});
    e.waypoint(6, {8, 0, 0}).kindIs(WP_STATIC_OBJECT);
    e.waypoint(7, {9, 0, 0}).kindIs(WP_FLEX_PLATFORM).withParams({4, 100});
    e.waypoint(8, {10, 0, 0}).kindIs(WP_FLEX_PLATFORM).withParams({3});
    e.waypoint(9, {11, 0, 0}).kindIs(WP_BISCUIT).withParams({2, 1, 2}).scriptRow(0);
    e.waypoint(10, {12, 0, 0}).kindIs(WP_BISCUIT_ALT).withParams({2, 1, 1}).scriptRow(9);
    e.waypoint(11, {13, 0, 0}).kindIs(WP_BOSS_FLOWER);
    e.waypoint(12, {14, 0, 0}).kindIs(WP_WHEEL_PLATFORM);
    e.waypoint(13, {15, 0, 0}).kindIs(WP_MOB_TONGUE);
    e.waypoint(14, {16, 0, 0}).kindIs(WP_MARKER);
    e.waypoint(15, {17, 0, 0}).kindIs(60);
    // The grid's mask: layer 0 keeps column 0 only, a row without chunk
    // keeps layer 1 whole, a third row is past the two layers.
    e.script(5).action(SCRIPT_ACT_SET_BITS, {2}).action(SCRIPT_ACT_SET_BITS).action(SCRIPT_ACT_SET_BITS, {0});
    // The groups: way point 3 (and two indices of nothing) in group 1, way
    // point 7 in group 2.
    e.script(0).action(SCRIPT_ACT_SET_GROUP, {3, -1, 99, -7}).action(SCRIPT_ACT_SET_GROUP, {7});
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    velmora::testing::CreatorSwap classes;
    RegisterTestClasses(classes);
    CLevel& level = bench.level();
    const LoadRun run = LoadLevel(level);
    ASSERT_EQ(run.result, 1);
    EXPECT_EQ(run.calls, 16 + 4);

    // The player from way point 0 only.
    ASSERT_NE(level.m_pPlayer, nullptr);
    EXPECT_EQ(ActorsOf(level, 0), std::vector<CDynamicObject*>{level.m_pPlayer});
    EXPECT_EQ(level.GetObjUidOnWaypiont(1), -1);
    EXPECT_EQ(level.GetObjUidOnWaypiont(14), -1);
    EXPECT_EQ(level.GetObjUidOnWaypiont(15), -1);
    // His path reaches on through way point 1.
    vector3df at(0, 20, 0);
    EXPECT_EQ(static_cast<CBoy*>(level.m_pPlayer)->m_PathGraph.GetMoveDirThoughWayPoint(at, false, false),
              k_right_vec);

    // The trigger: UID 1, found by no look-up, not an actor.
    ASSERT_EQ(level.m_Triggers.size(), 1u);
    CGameTrigger* trigger = level.m_Triggers[0];
    EXPECT_EQ(trigger->m_ActorUid, 1u);
    EXPECT_EQ(level.FindObj(1), nullptr);
    EXPECT_TRUE(trigger->m_bHeightCheck);
    EXPECT_EQ(trigger->m_AreaKind, 2);
    ExpectNear(vector3df(2, 3, 0.01f), trigger->m_AreaHalfSize, "trigger area");
    EXPECT_EQ(trigger->m_ScriptRow, 1);
    EXPECT_EQ(trigger->m_Pos, vector3df(3, 0, 0));
    EXPECT_EQ(level.GetObjUidOnWaypiont(2), -1);

    // Falling ground: tiles 0.52 apart along (0, 1, 0), placed at 1.2 x the offset.
    std::vector<CDynamicObject*> tiles = ActorsOf(level, 3);
    ASSERT_EQ(tiles.size(), 3u);
    for (int t = 0; t < 3; ++t)
    {
        ExpectNear(vector3df(5, 1.2f * 0.52f * t, 0), tiles[t]->m_Pos, "tile");
        EXPECT_EQ(tiles[t]->m_Kind, WP_FALL_GROUND);
    }
    EXPECT_EQ(tiles[0]->m_ActorUid, 2u);

    // Level-mask items count on: indices 0 and 1.
    EXPECT_EQ(static_cast<Made*>(ActorsOf(level, 4)[0])->args.back(), 0.0f);
    EXPECT_EQ(static_cast<Made*>(ActorsOf(level, 5)[0])->args.back(), 1.0f);
    EXPECT_EQ(level.m_nMaskItemCount, 2);

    // The static object, then its cannon; the way point stays a cannon's.
    std::vector<CDynamicObject*> object = ActorsOf(level, 6);
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object[0]->m_Kind, WP_STATIC_OBJECT);
    EXPECT_EQ(object[1]->m_Kind, WP_CANNON);
    EXPECT_EQ(object[1]->m_TypeId, 21);
    ExpectNear(vector3df(8, 0, 1.2f * 0.6413f), object[1]->m_Pos, "cannon");
    EXPECT_EQ(level.m_Resource.m_pWaypoints[6].kind, WP_CANNON);
    EXPECT_EQ(level.m_Resource.m_pWaypoints[13].kind, WP_TONGUE);
    EXPECT_EQ(ActorsOf(level, 13)[1]->m_Kind, WP_TONGUE);

    // Flexing pieces -2..1 spaced 1.0, and -1..1 spaced 0.5.
    struct Flex
    {
        int wp;
        std::vector<int> indices;
        float spacing, x;
    };
    for (const Flex& f : {Flex{7, {-2, -1, 0, 1}, 1.0f, 9}, Flex{8, {-1, 0, 1}, 0.5f, 10}})
    {
        std::vector<CDynamicObject*> pieces = ActorsOf(level, f.wp);
        ASSERT_EQ(pieces.size(), f.indices.size()) << f.wp;
        for (size_t k = 0; k < pieces.size(); ++k)
        {
            EXPECT_EQ(static_cast<Made*>(pieces[k])->args[2], f.indices[k]) << f.wp;
            ExpectNear(vector3df(f.x, 1.2f * f.spacing * f.indices[k], 0), pieces[k]->m_Pos, "flex");
            EXPECT_EQ(pieces[k]->m_Kind, WP_FLEX_PLATFORM);
        }
    }

    // The biscuit grid: cells (layer 0, column 0), (1, 0), (1, 1): indices
    // 0, 2 and 3; P = (-1, 0, 0) puts the row half a row to +x.
    std::vector<CDynamicObject*> biscuits = ActorsOf(level, 9);
    ASSERT_EQ(biscuits.size(), 3u);
    const vector3df cells[] = {{0.24f, 0, 0}, {0.24f, 0, 0.48f}, {0.24f, 0.48f, 0.48f}};
    for (int k = 0; k < 3; ++k)
    {
        ExpectNear(vector3df(11, 0, 0) + cells[k] * 1.2f, biscuits[k]->m_Pos, "biscuit");
        EXPECT_EQ(biscuits[k]->m_Kind, WP_BISCUIT);
    }
    // A script row the level does not hold clears nothing; kind 30 counts as 20.
    std::vector<CDynamicObject*> alt = ActorsOf(level, 10);
    ASSERT_EQ(alt.size(), 2u);
    EXPECT_EQ(alt[1]->m_Kind, WP_BISCUIT);
    ExpectNear(vector3df(12, 0, 0) + vector3df(0.275f, 0.55f, 0) * 1.2f, alt[1]->m_Pos, "alt biscuit");
    EXPECT_EQ(level.m_pBiscuitMask, nullptr);

    // The flower boss, then its head: a carrier counted as a platform; the
    // way point is the boss's again.
    std::vector<CDynamicObject*> flower = ActorsOf(level, 11);
    ASSERT_EQ(flower.size(), 2u);
    EXPECT_EQ(flower[0]->m_Kind, WP_BOSS_FLOWER);
    EXPECT_EQ(flower[1]->m_Kind, WP_PLATFORM);
    EXPECT_TRUE(flower[1]->m_bCarrier);
    EXPECT_EQ(level.m_Resource.m_pWaypoints[11].kind, WP_BOSS_FLOWER);

    std::vector<CDynamicObject*> wheel = ActorsOf(level, 12);
    ASSERT_EQ(wheel.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(static_cast<Made*>(wheel[k])->args[0], k);

    // Groups: the first tile in group 1, the first flex piece in group 2.
    ASSERT_EQ(level.m_nGroups, 3);
    ASSERT_NE(level.m_pGroups, nullptr);
    const int tile = level.m_pUidIndex[tiles[0]->m_ActorUid];
    const int piece = level.m_pUidIndex[ActorsOf(level, 7)[0]->m_ActorUid];
    EXPECT_EQ(level.m_pGroups[1].size(), 1u);
    EXPECT_EQ(level.m_pGroups[1][0], tile);
    EXPECT_EQ(level.m_pGroups[2].size(), 1u);
    EXPECT_EQ(level.m_pGroups[2][0], piece);
    EXPECT_EQ(level.m_pGroups[0].size(), level.m_Actors.size() - 2);

    // Once the groups exist a later group action reaches no group past them.
    std::vector<short> params = {5};
    SCRIPT_ACTION late = {SCRIPT_ACT_SET_GROUP, 1, params.data()};
    EXPECT_EQ(level.LaunchAction(-1, &late, 2), 1);
    EXPECT_EQ(level.m_nGroups, 3);
    EXPECT_EQ(ActorsOf(level, 5)[0]->m_GroupId, 0);
    EXPECT_EQ(level.LaunchAction(-1, &late, 1), 1);
    EXPECT_EQ(ActorsOf(level, 5)[0]->m_GroupId, 2);
    // Without a mask the bits go nowhere.
    SCRIPT_ACTION bits = {SCRIPT_ACT_SET_BITS, 1, params.data()};
    EXPECT_EQ(level.LaunchAction(-1, &bits, 0), 1);
    EXPECT_EQ(level.LaunchAction(-1, nullptr, 0), 0);
}

// The check-point rule, the record's tables and the entry of every kind of
// level; the opening and the ending take their own entry, scene and
// transition and leave the tables alone.
TEST(LevelLoad, RecordTablesEntriesAndScenes)
{
    struct Case
    {
        int level, storedCheckPoint;
        bool kept;
        int mode;
    };
    const Case cases[] = {{5, 5, true, 0}, {6, 5, false, 2}, {27, 3, false, 0}, {26, 26, true, 0}};
    for (const Case& c : cases)
    {
        formats::LevelFiles files(c.level);
        files.level.entry.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
        LevelContext bench(files);
        ASSERT_TRUE(bench.ok());
        velmora::testing::CreatorSwap classes;
        RegisterTestClasses(classes);
        USER_DATA& record = *getSave();
        ASSERT_EQ(&record, &bench.game().m_userData);
        record.checkPointLevel = c.storedCheckPoint;
        record.checkPointPos[2] = 4.5f;
        record.lives = 7;
        record.diamonds = 31;
        for (int l = 0; l < USER_DATA_LEVEL_COUNT; ++l)
        {
            record.levelStates[l] = LEVEL_STATE_OPEN;
            record.specialItems[l] = l % 8;
        }
        int states[USER_DATA_LEVEL_COUNT];
        std::memcpy(states, record.levelStates, sizeof(states));
        CLevel& level = bench.level();
        const LoadRun run = LoadLevel(level);
        ASSERT_EQ(run.result, 1) << c.level;
        EXPECT_EQ(run.calls, 5) << c.level;
        EXPECT_EQ(record.checkPointLevel, c.level);
        EXPECT_EQ(record.checkPointPos[2], c.kept ? 4.5f : 0.0f) << c.level;
        EXPECT_EQ(level.m_nLives, 7);
        EXPECT_EQ(level.m_nDiamonds, 31);
        EXPECT_EQ(level.m_nLevelMode, c.mode) << c.level;
        if (c.level < USER_DATA_LEVEL_COUNT)
        {
            states[c.level] = LEVEL_STATE_PLAYED;
            EXPECT_EQ(level.m_nLevelMask, c.level % 8);
            EXPECT_EQ(bench.game().m_pMenuEffect, nullptr);
        }
        else
        {
            EXPECT_EQ(level.m_nLevelMask, 0);
            ASSERT_NE(bench.game().m_pMenuEffect, nullptr);
            EXPECT_EQ(bench.game().m_pMenuEffect->m_type, MENU_EFFECT_ROTATE);
            delete bench.game().m_pMenuEffect;
            bench.game().m_pMenuEffect = nullptr;
        }
        EXPECT_EQ(0, std::memcmp(states, record.levelStates, sizeof(states))) << c.level;
        // Cut-scene levels have no bullets.
        EXPECT_EQ(level.m_nBulletCount, c.level >= 26 ? 0 : 69) << c.level;
    }
}

TEST(LevelLoad, WorldStageBossAndANewLevel)
{
    struct Case
    {
        int level, world, stage;
        bool boss;
    };
    const Case cases[] = {{23, 5, 3, false}, {19, 4, 3, true},  {25, 5, 5, true},  {3, 0, 3, true},
                          {15, 3, 3, true},  {2, 0, 2, false},  {24, 5, 4, false}, {27, 0, 7, false},
                          {26, 0, 6, false}, {100, 0, 80, false}};
    // A new level also ends any invincibility left over.
    _is_muteki = _is_super_muteki = true;
    CLevel level;
    EXPECT_FALSE(_is_muteki);
    EXPECT_FALSE(_is_super_muteki);
    for (const Case& c : cases)
    {
        level.m_nLevel = c.level;
        EXPECT_EQ(level.GetCurWorld(), c.world) << c.level;
        EXPECT_EQ(level.GetCurLevel(), c.stage) << c.level;
        EXPECT_EQ(level.IsBossLevel(), c.boss) << c.level;
    }
}

// Every sound a script's sound action names is preloaded once per action;
// an index outside the six preloads nothing.
TEST(LevelLoad, ScriptSoundsArePreloaded)
{
    formats::LevelFiles files(0);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
    e.script(3).action(SCRIPT_ACT_SOUND, {3, 1}).action(SCRIPT_ACT_SOUND, {6}).action(SCRIPT_ACT_SOUND, {-1});
    e.script(4).action(SCRIPT_ACT_SOUND, {4}).action(SCRIPT_ACT_SOUND);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    velmora::testing::CreatorSwap classes;
    RegisterTestClasses(classes);
    SoundRecorder::clear();
    ASSERT_EQ(LoadLevel(bench.level()).result, 1);
    EXPECT_GE(SoundRecorder::count(SoundCall::ReadWholeBuffer, 28), 1);
    EXPECT_GE(SoundRecorder::count(SoundCall::ReadWholeBuffer, 156), 1);
    // The same work on its own, without the player's sounds around it.
    SoundRecorder::clear();
    bench.level().LoadScriptSceneSounds();
    std::vector<int> preloaded;
    for (const SoundCall& call : SoundRecorder::calls())
        if (call.op == SoundCall::ReadWholeBuffer)
            preloaded.push_back(call.id);
    // Index 0 (sfx_sea_LOOP) from the action without parameters.
    EXPECT_EQ(preloaded, (std::vector<int>{28, 156, 19}));
}

// A damaged level is refused with one line; ClearLevel frees what it made
// and the next level loads in the same process.
TEST(LevelLoad, DamagedLevelsAreRefused)
{
    formats::LevelFiles good(0);
    good.level.entry.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
    LevelContext bench(good);
    ASSERT_TRUE(bench.ok());
    velmora::testing::CreatorSwap classes;
    RegisterTestClasses(classes);
    CLevel& level = bench.level();
    const ActorCreator boyCreator = FindActorCreator(WP_PLAYER);

    struct Case
    {
        const char* name;
        std::function<void(formats::LevelEntry&)> describe;
        std::string line;
        int level = 0;
        bool noPlayerClass = false;
    };
    auto player = [](formats::LevelEntry& e) { e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER); };
    const std::vector<Case> cases = {
        {"damaged entry", [](formats::LevelEntry& e) { e.entryTag = "xx"; },
         "Level 0 not loaded: entry 1 of \"scripts.bar\" not read (-1)"},
        {"no scene", player, "Level 1 not loaded: no scene", 1},
        {"no player way point", [](formats::LevelEntry& e) { e.waypoint(0, {0, 0, 0}).kindIs(WP_MOB); },
         "Level 0 not loaded: no player"},
        {"no player made", player, "Level 0 not loaded: no player", 0, true},
        {"negative tiles",
         [&](formats::LevelEntry& e) {
             player(e);
             e.waypoint(1, {0, 0, 0}).kindIs(WP_FALL_GROUND).withParams({-1});
         },
         "Level 0 not loaded: way point 1 asks for -1 falling-ground tiles"},
        {"negative pieces",
         [&](formats::LevelEntry& e) {
             player(e);
             e.waypoint(1, {0, 0, 0}).kindIs(WP_FLEX_PLATFORM).withParams({-2});
         },
         "Level 0 not loaded: way point 1 asks for -2 flexing pieces"},
        {"negative grid",
         [&](formats::LevelEntry& e) {
             player(e);
             e.waypoint(1, {0, 0, 0}).kindIs(WP_BONUS_ITEM).withParams({0, 0, 2, -1, 1});
         },
         "Level 0 not loaded: way point 1 asks for a grid of 2 x -1 x 1"},
        {"huge grid",
         [&](formats::LevelEntry& e) {
             player(e);
             e.waypoint(1, {0, 0, 0}).kindIs(WP_BISCUIT).withParams({100, 10, 1});
         },
         "Level 0 not loaded: way point 1 asks for a grid of 1000 actors, more than 1000 UIDs hold"},
        {"too many actors",
         [&](formats::LevelEntry& e) {
             player(e);
             e.waypoint(1, {0, 0, 0}).kindIs(WP_FALL_GROUND).withParams({1000});
         },
         "Level 0 not loaded: more than 1000 UIDs"},
        {"too many bullets",
         [&](formats::LevelEntry& e) {
             player(e);
             e.waypoint(1, {0, 0, 0}).kindIs(WP_FALL_GROUND).withParams({990});
         },
         "Level 0 not loaded: more than 1000 UIDs"},
    };
    for (const Case& c : cases)
    {
        formats::LevelFiles files(c.level);
        c.describe(files.level.entry);
        ASSERT_TRUE(formats::writePackedFile(bench.folder() + "/scripts.bar", files.scriptsContent())) << c.name;
        if (c.noPlayerClass)
            RegisterActorCreator(WP_PLAYER, &MakeNothing);
        level.m_nLevel = c.level;
        ::testing::internal::CaptureStderr();
        const LoadRun run = LoadLevel(level);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.result, -1) << c.name;
        EXPECT_THAT(err, ::testing::HasSubstr(c.line + "\n")) << c.name;
        EXPECT_EQ(err.find("not loaded"), err.rfind("not loaded")) << c.name;
        level.ClearLevel();
        EXPECT_EQ(level.m_Actors.size(), 0u) << c.name;
        EXPECT_EQ(level.m_pPlayer, nullptr) << c.name;
        EXPECT_EQ(level.m_pLevelRoot, nullptr) << c.name;
        EXPECT_EQ(level.m_pBiscuitMask, nullptr) << c.name;
        RegisterActorCreator(WP_PLAYER, boyCreator);
    }

    // The good level after all that.
    ASSERT_TRUE(formats::writePackedFile(bench.folder() + "/scripts.bar", good.scriptsContent()));
    level.m_nLevel = 0;
    const LoadRun run = LoadLevel(level);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.calls, 5);
    ASSERT_NE(level.m_pPlayer, nullptr);
}

// A hurt that reaches the player after the level's load, before the restart
// has loaded his forms' models, asks for the STUN form, which he cannot take
// yet: he keeps his own model and its references, the restart hangs the
// forms on that model, and ClearLevel frees it (the sanitizer build's leak
// check sees the rest).
TEST(LevelLoad, AFormAskedBeforeTheRestartKeepsThePlayersModel)
{
    formats::LevelFiles files = velmora::testing::kitFiles(0);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    ASSERT_TRUE(bench.loadLevel());
    CLevel& level = bench.level();
    CBoy* boy = dynamic_cast<CBoy*>(level.m_pPlayer);
    ASSERT_NE(boy, nullptr);
    irr::scene::ISceneNode* model = boy->m_pNode;
    ASSERT_NE(model, nullptr);
    const irr::s32 refs = model->getReferenceCount();
    level.m_nDiamonds = 5;

    MsgObject hurt = {};
    hurt.m_MsgId = MSG_HURT_PLAYER;
    hurt.m_SenderUid = 0xFFFFFFFFu;
    hurt.m_ReceiverUid = boy->m_ActorUid;
    hurt.m_bHasExtra = true;
    hurt.m_Extra.m_Int = MSG_EXTRA_STRONG;
    ::testing::internal::CaptureStderr();
    boy->OnMessage(&hurt);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "CBoy::SetBoySubType: the STUN form has no model in level 0; form kept\n");
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    EXPECT_EQ(boy->m_pNode, model);
    EXPECT_EQ(model->getReferenceCount(), refs);

    level.Restart(false);
    EXPECT_EQ(boy->m_pNode, model);
    EXPECT_EQ(boy->m_FormNode[CBoy::SUB_TYPE_NORMAL], model);
    EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
    level.ClearLevel();
    EXPECT_EQ(level.m_pPlayer, nullptr);
}

} // namespace
