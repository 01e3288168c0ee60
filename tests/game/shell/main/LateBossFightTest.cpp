// The late boss levels of the sample data played through the whole game by
// their players, at 33 ms a frame: the boss stays in the camera's view while
// the fight runs, every hit it takes comes from what the player did, it dies
// and the result screen follows, and the player never dies.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "ActorFlags.h"
#include "CBossSnowMan.h"
#include "CBossUFO.h"
#include "CBossWizard.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "FixedFrames.h"
#include "Folders.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "LevelPlayer.h"
#include "LevelZeroRun.h"
#include "SampleData.h"
#include "SampleWorlds.h"
#include "SaveFile.h"
#include "Scene3d.h"
#include "StoryRun.h"
#include "WaypointKinds.h"

namespace worlds = velmora::sampledata::worlds;

namespace
{
//! Frames of the whole run (menus, loading and the fight) at most.
const int k_maxFrames = 16000;

//! One boss level: the boss's way-point kind; whether this frame's change of
//! the boss is a hit it took; the player's deed that each hit needs (seen
//! within `deedFrames` frames before it); the hits that win; whether the
//! boss's death (or the end of the fight played) has begun; whether the
//! result screen follows it.
struct BossCase
{
    int bossKind;
    std::function<bool(CDynamicObject* boss)> hit;
    std::function<bool(CBoy* boy)> deed;
    int deedFrames;
    int hitsToWin;
    std::function<bool(CDynamicObject* boss)> dying;
    bool toResult = true;
};

BossCase caseOf(int level)
{
    switch (level)
    {
    case 19:
        // Each homing ball that reaches the UFO takes a life; the ball homes
        // on the player, who draws it up through the UFO from the ceiling.
        return {WP_BOSS_UFO,
                [lives = -1](CDynamicObject* boss) mutable {
                    const int was = lives;
                    lives = static_cast<CBossUFO*>(boss)->m_Lives;
                    return was >= 0 && lives < was;
                },
                [](CBoy*) { return _is_G_reverse; }, 0, 5, [](CDynamicObject* boss) { return boss->m_State >= 10; }};
    case 25:
        // The wizard is hurt on the floor (8) or ends his first stage (9) by
        // a strike or a stomp of the player, or by a stone the player kicked
        // at him; in the ride, fallen from the fainted dragon (12), he is
        // hurt (14) or dies (15) by the player's strike or stomp.
        return {WP_BOSS_WIZARD,
                [prev = -1](CDynamicObject* boss) mutable {
                    const int s = boss->m_State;
                    const bool entered = s != prev && (s == 8 || s == 9 || s == 14 || s == 15);
                    prev = s;
                    return entered;
                },
                [](CBoy* boy) {
                    return boy->m_Motion == MOTION_ATTACK || boy->m_Motion == MOTION_FLY_ATTACK ||
                           boy->m_Motion == MOTION_FALL_HIP || boy->m_Motion == MOTION_FALL;
                },
                45, 10, [](CDynamicObject* boss) { return boss->m_State >= 15; }};
    default:
        // The snowman is pushed back (state 4) by each snowball the player
        // caught and threw back.
        return {WP_BOSS_SNOWMAN,
                [prev = -1](CDynamicObject* boss) mutable {
                    const bool entered = boss->m_State == 4 && prev != 4;
                    prev = boss->m_State;
                    return entered;
                },
                [](CBoy* boy) { return boy->m_Motion == MOTION_CAST; }, 150, 6,
                [](CDynamicObject* boss) { return boss->m_State >= 16; }};
    }
}

class LateBossFight : public ::testing::TestWithParam<int>
{
};

TEST_P(LateBossFight, ThePlayerBeatsTheBossInViewAndLives)
{
    const int levelIndex = GetParam();
    const BossCase c = caseOf(levelIndex);
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    formats::SaveFile save = velmora::testing::englishRecord();
    save.levelStates[levelIndex] = 1;
    save.worldStates[worlds::worldOf(levelIndex)] = 1;
    velmora::testing::installStory(dir, save);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<velmora::testing::LevelPlayer> player = velmora::testing::lateBossPlayer(levelIndex);
    ASSERT_NE(player, nullptr);

    velmora::testing::FixedFrames clock;
    int fightFrames = 0, inView = 0, hits = 0, unearned = 0, deaths = 0, lastDeed = -100000, resultAt = 0;
    int deathFrame = 0;
    std::ostringstream trace;
    const velmora::testing::LevelRun run =
        velmora::testing::runLevel(dir.path(), levelIndex, [&](int n, CMainGame* game) {
            clock.frame();
            CLevel* level = game->m_pLevel;
            CBoy* boy = static_cast<CBoy*>(level->m_pPlayer);
            CDynamicObject* boss = velmora::testing::firstOfKind(level, c.bossKind);
            if (!boy || !boss)
                return n < 100;
            if (c.deed(boy))
                lastDeed = n;
            if (c.hit(boss))
            {
                ++hits;
                if (n - lastDeed > c.deedFrames)
                    ++unearned;
            }
            if (boy->m_Motion == MOTION_FAIL)
                ++deaths;
            const bool fighting = !deathFrame && !(game->m_pHUD && game->m_pHUD->m_showResult);
            if (fighting)
            {
                ++fightFrames;
                irr::scene::ICameraSceneNode* cam = game->m_pScene->m_pSceneManager->getActiveCamera();
                if (cam && boss->m_pNode && !cam->getViewFrustum()->isBoxOutside(boss->m_pNode->getTransformedBoundingBox()))
                    ++inView;
                if (c.dying(boss))
                    deathFrame = n;
            }
            if (n % 30 == 0)
                trace << n << ": boss " << boss->m_State << " at " << boss->m_Pos.Y << "," << boss->m_Pos.Z
                      << " player " << boy->m_Motion << " at " << boy->m_Pos.Y << "," << boy->m_Pos.Z << "\n";
            player->frame(n, game);
            if (!resultAt && game->m_pHUD && game->m_pHUD->m_showResult)
                resultAt = n;
            const int over = c.toResult ? resultAt : deathFrame;
            return !over || n < over + 10;
        },
                                   {}, k_maxFrames);
    player.reset();
    ASSERT_TRUE(run.inLevel) << run.err;
    EXPECT_GT(deathFrame, 0) << "the boss never died";
    if (c.toResult)
    {
        EXPECT_GT(resultAt, deathFrame) << "no result screen after the boss's death";
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_GE(hits, c.hitsToWin);
    EXPECT_EQ(unearned, 0);
    EXPECT_GE(inView * 10, fightFrames * 9) << inView << " of " << fightFrames;
    if (HasFailure())
        std::cerr << trace.str() << run.err << "hits " << hits << " in view " << inView << " of " << fightFrames
                  << ", boss dying at frame " << deathFrame << ", result at " << resultAt << "\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, LateBossFight, ::testing::Values(15, 19, 25),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
