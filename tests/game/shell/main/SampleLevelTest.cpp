// Level 0 of the sample data, started through the whole game: the shell
// loads it step by step and plays it; its scene, collision and player are as
// the generator wrote them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GameShell.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "LevelBuilder.h"
#include "SampleData.h"
#include "SampleLevel.h"
#include "Scene3d.h"
#include "ShellRunGuard.h"
#include "line3d.h"
#include "triangle3d.h"

namespace sd = velmora::sampledata;
namespace l0 = velmora::sampledata::level0;

namespace
{
// Searches depth first, testing a node before its children, so of several nodes with the same name
// the first in that order is returned. A null root gives null, which lets the caller pass a level
// root without checking it.
irr::scene::ISceneNode* findNamed(irr::scene::ISceneNode* node, const std::string& name)
{
    if (!node)
        return nullptr;
    if (name == node->getName())
        return node;
    for (irr::scene::ISceneNode* child : node->getChildren())
        if (irr::scene::ISceneNode* found = findNamed(child, name))
            return found;
    return nullptr;
}

// Adds up the whole subtree, the root itself included, and counts hidden nodes as well; countShown
// is the variant that leaves those out.
int countOfType(irr::scene::ISceneNode* node, irr::scene::ESCENE_NODE_TYPE type)
{
    if (!node)
        return 0;
    int n = node->getType() == type ? 1 : 0;
    for (irr::scene::ISceneNode* child : node->getChildren())
        n += countOfType(child, type);
    return n;
}

//! The ground height under (x, y) from the level's collision meshes; the
//! contact bits through bits.
float groundUnder(Scene3d* scene, float x, float y, int& bits)
{
    // The probe is a vertical line at a fixed x and y, from z 5 down to z -10.
    irr::core::line3df down(x, y, 5.0f, x, y, -10.0f);
    irr::core::vector3df hit;
    irr::core::triangle3df triangle;
    bits = scene->GetCollisionGround(down, hit, triangle, true);
    return hit.Z;
}

// Holds plain values copied out during the run, so the checks afterwards need no pointer into the
// game. The defaults are picked to fail the checks if the level is never reached.
struct LevelRun
{
    // One entry per change of state, not per frame.
    std::vector<int> states;
    bool inLevel = false;
    // Seen at the first frame in the level.
    bool player = false;
    irr::core::vector3df playerPos;
    int loadSteps = 0;
    std::vector<std::string> nodesFound;
    // Zero is the expected count for both, so they start at -1 to keep "never counted" apart from
    // "none found".
    int cameras = -1, lights = -1;
    // -99 lies outside the span that groundUnder probes, so it can't pass for a measured height.
    float groundZ = -99, platformZ = -99;
    int groundBits = 0, pitBits = 0;
    // The player's model.
    bool figure = false, joints = false;
    int shownMeshes = -1;
    // Also empty when there was no player to ask, so it means something only once player is true.
    std::vector<std::string> clipsMissing;
};

// A hidden node ends the descent: its children count as hidden too, whatever their own flag says.
int countShown(irr::scene::ISceneNode* node, irr::scene::ESCENE_NODE_TYPE type)
{
    if (!node || !node->isVisible())
        return 0;
    int n = node->getType() == type ? 1 : 0;
    for (irr::scene::ISceneNode* child : node->getChildren())
        n += countShown(child, type);
    return n;
}

LevelRun runLevelZero(const std::string& folder)
{
    LevelRun run;
    velmora::testing::FirstRunChoice choice;
    bool asked = false, quitSent = false;
    int frame = 0;
    velmora::testing::ShellRunGuard shell;
    RunGameShell(folder.c_str(), [&] {
        choice.frame();
        CMainGame* game = getGame();
        // Frames in states A, A, B, B, A are recorded as A, B, A.
        if (run.states.empty() || run.states.back() != game->m_nGameState)
            run.states.push_back(game->m_nGameState);
        if (!asked && game->m_nGameState == GAME_STATE_SPLASH)
        {
            asked = true;
            // The level number is set before the state change is requested, so that it is in place
            // when loading starts.
            game->m_pLevel->m_nLevel = l0::Level;
            game->SetNextGameState(GAME_STATE_START_LEVEL, false);
        }
        // Keeps the highest step seen, so a counter that is reset later doesn't lose it.
        if (game->m_nGameState == GAME_STATE_LEVEL_LOADING)
            run.loadSteps = std::max(run.loadSteps, game->m_pLevel->m_nLoadStep);
        // Runs once, on the first frame in the level, before play can move the player or change
        // the scene much.
        if (!run.inLevel && game->m_nGameState == GAME_STATE_IN_LEVEL)
        {
            run.inLevel = true;
            CLevel* level = game->m_pLevel;
            run.player = level->m_pPlayer != nullptr;
            if (CDynamicObject* hero = level->m_pPlayer)
            {
                run.playerPos = hero->m_Pos;
                run.figure = hero->m_pMeshNode && hero->m_pMeshNode->getParent() &&
                             std::string(hero->m_pMeshNode->getParent()->getName()) == "figure";
                run.joints = hero->m_pNode && hero->m_pNode->getSceneNodeFromScopeID("head") &&
                             hero->m_pNode->getSceneNodeFromScopeID("forearm_l");
                run.shownMeshes = countShown(hero->m_pNode, irr::scene::ESNT_COLLADA_MESH);
                std::vector<std::string> wanted = velmora::formats::PlayerKit::clipNames();
                wanted.insert(wanted.end(), {"menu_landing", "toss_main"});
                // Without a timeline each wanted name is listed as missing.
                for (const std::string& name : wanted)
                    if (!hero->m_pTimeline || hero->m_pTimeline->getClipIndex(name.c_str()) < 0)
                        run.clipsMissing.push_back(name);
            }
            // The names found keep this order, and the test compares them with a list in the same
            // order.
            for (const char* name : {"ground", "platform", "wall", "decor"})
                if (findNamed(level->m_pLevelRoot, name))
                    run.nodesFound.push_back(name);
            run.cameras = countOfType(level->m_pLevelRoot, irr::scene::ESNT_COLLADA_CAMERA);
            run.lights = countOfType(level->m_pLevelRoot, irr::scene::ESNT_LIGHT);
            run.groundZ = groundUnder(game->m_pScene, 0, 2, run.groundBits);
            int platformBits = 0;
            run.platformZ = groundUnder(game->m_pScene, 0, 7.5f, platformBits);
            // Only the contact bits matter over the pit, so the height is dropped.
            groundUnder(game->m_pScene, 0, 13.5f, run.pitBits);
        }
        // Quits in the same frame the level was sampled. Otherwise the frame count, which advances
        // only until then, ends a stuck run on frame 2001.
        if (!quitSent && (run.inLevel || ++frame > 2000))
        {
            quitSent = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            // SDL copies the event into its queue, so a local one is enough.
            SDL_PushEvent(&quit);
        }
    });
    return run;
}
} // namespace

TEST(SampleLevel, LevelZeroLoadsWithItsSceneCollisionAndPlayer)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    const LevelRun run = runLevelZero(dir.path());

    // Stops here if the level never started, as the remaining values would be mere defaults; the
    // states passed through are printed to show where it got stuck.
    ASSERT_TRUE(run.inLevel) << ::testing::PrintToString(run.states);
    const std::vector<int> road = {GAME_STATE_SPLASH, GAME_STATE_LEVEL_LOADING, GAME_STATE_IN_LEVEL};
    // The three states must follow one another directly; others may come before or after them.
    EXPECT_NE(std::search(run.states.begin(), run.states.end(), road.begin(), road.end()), run.states.end())
        << ::testing::PrintToString(run.states);
    // Four loading steps besides one per way point.
    EXPECT_EQ(run.loadSteps, 4 + l0::Waypoints);
    // Has to hold before the position, model and clip checks, whose values are filled in only for
    // an existing player.
    ASSERT_TRUE(run.player);
    EXPECT_FLOAT_EQ(run.playerPos.X, l0::PlayerStart[0]);
    EXPECT_FLOAT_EQ(run.playerPos.Y, l0::PlayerStart[1]);
    // "hero.bdae" is the skinned figure alone, with every clip the player
    // and the menus start.
    EXPECT_TRUE(run.figure);
    EXPECT_TRUE(run.joints);
    EXPECT_EQ(run.shownMeshes, 1);
    EXPECT_EQ(run.clipsMissing, std::vector<std::string>());
    EXPECT_EQ(run.nodesFound, (std::vector<std::string>{"ground", "platform", "wall", "decor"}));
    EXPECT_EQ(run.cameras, 0) << "removed at load";
    EXPECT_EQ(run.lights, 0) << "removed at load";
    EXPECT_NE(run.groundBits, 0);
    EXPECT_NEAR(run.groundZ, l0::GroundTop, 1e-4);
    EXPECT_NEAR(run.platformZ, l0::PlatformTop, 1e-4);
    EXPECT_NE(run.pitBits, 0) << "the pit's bottom is a dead mesh";
}
