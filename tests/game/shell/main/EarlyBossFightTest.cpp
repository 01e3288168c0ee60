// The first three boss levels of the sample data played through the whole
// game with the desktop keys by their players: the boss stays in the
// camera's view while it fights, every hit it takes comes from the boy's
// attack or stomp at that frame, it dies, the result screen follows and the
// boy never dies. The clocks step on at each reading, so the game runs
// its 33 ms frames as fast as they can be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CBossBee.h"
#include "CBossFlower.h"
#include "CBossOctopus.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "LevelPlayer.h"
#include "LevelZeroRun.h"
#include "SViewFrustum.h"
#include "SampleWorlds.h"
#include "SaveFile.h"
#include "StoryRun.h"
#include "SteppedClocks.h"
#include "WaypointKinds.h"

namespace worlds = velmora::sampledata::worlds;

namespace
{
struct BossFight
{
    int level;
    int bossKind;
    int lives; //!< hits the boss takes before the killing one
    int (*livesLeft)(CDynamicObject* boss);
    int frameLimit; //!< of the whole run, menus included
    const char* name;
};

template <class Boss> int livesOf(CDynamicObject* boss)
{
    return static_cast<Boss*>(boss)->m_Lives;
}

void PrintTo(const BossFight& f, std::ostream* os)
{
    *os << f.name;
}

const BossFight k_fights[] = {
    {3, WP_BOSS_FLOWER, 4, livesOf<CBossFlower>, 2500, "Flower"},
    {7, WP_BOSS_OCTOPUS, 4, livesOf<CBossOctopus>, 9000, "Octopus"},
    {11, WP_BOSS_BEE, 4, livesOf<CBossBee>, 6000, "Bee"},
};

//! The centre of the node's world box lies inside the active camera's view.
bool inView(CMainGame* game, irr::scene::ISceneNode* node)
{
    irr::scene::ISceneManager* smgr = game->m_pDevice ? game->m_pDevice->getSceneManager() : nullptr;
    irr::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
    if (!camera || !node)
        return false;
    const irr::scene::SViewFrustum* frustum = camera->getViewFrustum();
    const irr::core::vector3df centre = node->getTransformedBoundingBox().getCenter();
    for (const irr::core::plane3df& plane : frustum->planes)
        if (plane.classifyPointRelation(centre) == irr::core::ISREL3D_FRONT)
            return false;
    return true;
}

//! The boy's motion is a strike, a hip drop or a landing (on something).
bool attacking(int motion)
{
    switch (motion)
    {
    case MOTION_ATTACK:
    case MOTION_FALL_HIP:
    case MOTION_FLY_ATTACK:
    case MOTION_LANDING:
        return true;
    default:
        return false;
    }
}

class EarlyBossFight : public ::testing::TestWithParam<BossFight>
{
};

TEST_P(EarlyBossFight, TheBoyBeatsTheBossInView)
{
    const BossFight fight = GetParam();
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    // A record with the level's door open.
    formats::SaveFile save = velmora::testing::englishRecord();
    save.levelStates[fight.level] = 1;
    save.worldStates[worlds::worldOf(fight.level)] = 1;
    ASSERT_NO_FATAL_FAILURE(velmora::testing::installStory(dir, save));

    std::unique_ptr<velmora::testing::LevelPlayer> player = velmora::testing::earlyBossPlayer(fight.level);
    ASSERT_NE(player, nullptr);
    int fightFrames = 0, inViewFrames = 0, hits = 0, hitsByAttack = 0, lastLives = -1;
    int startLives = -1, resultFrames = 0, deathFrame = -1, lastMotion = -1;
    bool boyDied = false;
    std::string hitMotions;
    velmora::testing::SteppedClocks clocks;
    using velmora::testing::runLevel;
    const velmora::testing::LevelRun run = runLevel(dir.path(), fight.level, [&](int n, CMainGame* game) {
        CLevel* level = game->m_pLevel;
        CBoy* boy = dynamic_cast<CBoy*>(level->m_pPlayer);
        CDynamicObject* boss = nullptr;
        for (irr::u32 i = 0; i < level->m_Actors.size() && !boss; ++i)
            if (level->m_Actors[i]->m_Kind == fight.bossKind)
                boss = level->m_Actors[i];
        if (!boy || !boss)
            return n < 100;
        if (startLives < 0)
            startLives = level->m_nLives;
        boyDied = boyDied || level->m_nLives < startLives || boy->m_Motion == MOTION_FAIL;
        player->frame(n, game);
        // A hit lands in the game's frame after the last look: the boy
        // struck then (a boss may throw him up at once).
        const int lives = fight.livesLeft(boss);
        if (lastLives >= 0 && lives < lastLives)
        {
            ++hits;
            hitsByAttack += attacking(lastMotion) ? 1 : 0;
            hitMotions += std::to_string(lastMotion) + " ";
        }
        lastLives = lives;
        lastMotion = boy->m_Motion;
        if (deathFrame < 0 && lives < 0)
            deathFrame = n;
        if (deathFrame < 0)
        {
            ++fightFrames;
            inViewFrames += inView(game, boss->m_pNode) ? 1 : 0;
        }
        if (game->m_pHUD && game->m_pHUD->m_showResult)
            ++resultFrames;
        return resultFrames < 30;
    }, {}, fight.frameLimit);
    ASSERT_TRUE(run.inLevel) << run.err;
    EXPECT_EQ(hits, fight.lives + 1) << hitMotions;
    EXPECT_EQ(hitsByAttack, hits) << hitMotions;
    EXPECT_GE(deathFrame, 0);
    EXPECT_GE(resultFrames, 30);
    EXPECT_FALSE(boyDied);
    ASSERT_GT(fightFrames, 0);
    EXPECT_GE(inViewFrames * 10, fightFrames * 9) << inViewFrames << " of " << fightFrames;
    EXPECT_EQ(velmora::testing::missingLines(run.err), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, EarlyBossFight, ::testing::ValuesIn(k_fights),
                         [](const ::testing::TestParamInfo<BossFight>& info) { return std::string(info.param.name); });
} // namespace
