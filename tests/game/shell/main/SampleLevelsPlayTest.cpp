// Every ordinary level of the sample data played from its start to its end by
// its player (the desktop keys only) through the whole game on the
// generated data: the level ends with the result screen, the player never
// dies, and on the way he takes diamonds where they lie on his path, stomps or hits a mob where the
// level has mobs on his path, rides a platform where one carries him across
// a gap, and takes the check point. Where they stand on his path he also
// jumps onto a spring and onto or over the stone block after it, passes a
// tree that the level fells, goes through a gate to its exit, and beats the
// charging mob, the dandelion and the mobs an eddy drives.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CBoy.h"
#include "CDynamicBounce.h"
#include "CDynamicFallObject.h"
#include "CGate.h"
#include "CHugeRock.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMob.h"
#include "Folders.h"
#include "HUD.h"
#include "LevelPlayer.h"
#include "LevelZeroRun.h"
#include "SampleData.h"
#include "SampleWorlds.h"
#include "SaveFile.h"
#include "StoryRun.h"
#include "WaypointKinds.h"

namespace sd = velmora::sampledata;
namespace worlds = velmora::sampledata::worlds;

namespace
{
//! What the player must meet in a level, read from its way points: mobs
//! and a riding platform on his path (x 0), a check point.
struct Expected
{
    bool items = false, mob = false, ride = false;
    bool spring = false, rock = false, tree = false, gate = false;
    //! Way point ids of the mobs he must beat: the charging mob, the
    //! dandelion, the mobs an eddy drives.
    std::set<int> beat;
};

Expected expectedOf(const formats::LevelFiles& files)
{
    Expected e;
    for (const formats::LevelWaypoint& w : files.level.entry.waypoints)
    {
        const bool onPath = w.pos[0] == 0.0f;
        e.items = e.items || (onPath && w.kind == WP_ITEM);
        e.mob = e.mob || (onPath && velmora::testing::isBeatableMob(w.kind));
        e.ride = e.ride || (onPath && w.kind == WP_PLATFORM);
        e.spring = e.spring || (onPath && w.kind == WP_BOUNCE);
        e.rock = e.rock || (onPath && w.kind == WP_HUGE_ROCK);
        e.tree = e.tree || (onPath && w.kind == WP_FALL_OBJECT);
        e.gate = e.gate || (onPath && w.kind == WP_GATE);
        if (onPath && (w.kind == WP_NPC_DANDELION || (w.kind == WP_MOB && w.params.size() > 0 && w.params[0] == 16)))
            e.beat.insert(w.id);
        if (onPath && w.kind == WP_EDDY)
            for (int16_t link : w.links)
                e.beat.insert(files.level.entry.waypoints[static_cast<size_t>(link)].id);
    }
    return e;
}

//! How far the player's shot flies.
const float k_shotReach = 12.0f;

//! What the run saw.
struct Seen
{
    int diamondsTaken = 0;
    int mobsBeaten = 0;
    std::set<int> beaten;
    bool rode = false;
    bool sprung = false, onOrOverRock = false, treeFell = false, throughGate = false;
    bool checkpoint = false;
    bool died = false;
    bool lifeLost = false;
    bool playing = false;
    bool result = false;
    int frames = 0;
    std::string why;
};

//! Notes, each frame, what changed in the level: diamonds gained, mobs
//! near the player that left play, the platform under him, the check point.
class Watch
{
public:
    void frame(CMainGame* game, Seen& seen)
    {
        CLevel* level = game->m_pLevel;
        const CBoy* boy = dynamic_cast<const CBoy*>(level->m_pPlayer);
        if (!boy)
            return;
        if (m_lives < 0)
        {
            m_lives = level->m_nLives;
            m_diamonds = level->m_nDiamonds;
        }
        if (level->m_nDiamonds > m_diamonds)
            seen.diamondsTaken += level->m_nDiamonds - m_diamonds;
        m_diamonds = level->m_nDiamonds;
        seen.lifeLost = seen.lifeLost || level->m_nLives < m_lives;
        seen.died = seen.died || boy->m_Motion == MOTION_FAIL;
        const CDynamicObject* carrier = boy->m_pCarrier;
        seen.rode = seen.rode || (carrier && carrier->m_Kind == WP_PLATFORM && carrier->m_State == 2);
        seen.onOrOverRock = seen.onOrOverRock || (carrier && dynamic_cast<const CHugeRock*>(carrier));
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = level->m_Actors[i];
            if ((a->m_Kind == WP_CHECKPOINT || a->m_Kind == WP_CHECKPOINT_ALT || a->m_Kind == WP_CHECKPOINT_ALT2) &&
                a->m_State == 2)
                seen.checkpoint = true;
            other(a, boy, seen);
            if (!velmora::testing::isBeatableMob(a->m_Kind))
                continue;
            // A mob near him that was in play and is out of it now (turned
            // to stone, dying or gone); a charged mob only looks so.
            const CMob* mob = dynamic_cast<const CMob*>(a);
            const bool charged = mob && mob->m_State == CMob::MOB_ELECTRICITY;
            const bool inPlay = charged || (a->m_bVisible && a->m_State != ACTOR_STATE_HIDDEN && a->m_State != 5);
            const float away = (a->m_Pos - boy->m_Pos).getLength();
            if (m_inPlay.count(a) && !inPlay && away < 4.0f)
                ++seen.mobsBeaten;
            // Beaten by his hand, by a stone he kicked on or by his shot
            // (which flies far).
            if (m_inPlay.count(a) && !inPlay && away < k_shotReach)
                seen.beaten.insert(a->m_WaypointId);
            if (inPlay)
                m_inPlay.insert(a);
            else
                m_inPlay.erase(a);
        }
    }

private:
    //! The spring throwing him, the stone block under or below him, the
    //! fallen tree, the exit gate going as he comes out of it.
    static void other(const CDynamicObject* a, const CBoy* boy, Seen& seen)
    {
        const float along = std::fabs(a->m_Pos.Y - boy->m_Pos.Y);
        seen.sprung = seen.sprung || (a->m_Kind == WP_BOUNCE && a->m_State == CDynamicBounce::BOUNCE_STATE_THROW);
        if (dynamic_cast<const CHugeRock*>(a) && along < 0.3f)
            seen.onOrOverRock = seen.onOrOverRock || boy->m_Pos.Z >= a->m_Pos.Z + a->m_ModelBox.MaxEdge.Z - 0.05f;
        seen.treeFell = seen.treeFell ||
                        (a->m_Kind == WP_FALL_OBJECT && a->m_State >= CDynamicFallObject::FALL_OBJECT_STATE_FALL);
        seen.throughGate = seen.throughGate || (a->m_Kind == WP_GATE && a->m_State == CGate::GATE_DISAPPEARING &&
                                                along < 0.5f && boy->m_Motion == MOTION_WALK_AUTO);
    }

    int m_lives = -1, m_diamonds = 0;
    std::set<const CDynamicObject*> m_inPlay;
};

class SampleLevelsPlay : public ::testing::TestWithParam<int>
{
};

TEST_P(SampleLevelsPlay, ThePlayerWinsTheLevelMeetingItsKinds)
{
    const int levelIndex = GetParam();
    std::unique_ptr<velmora::testing::LevelPlayer> player = velmora::testing::ordinaryLevelPlayer(levelIndex);
    ASSERT_TRUE(player);
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    formats::SaveFile save = velmora::testing::englishRecord();
    save.levelStates[levelIndex] = 1;
    save.worldStates[worlds::worldOf(levelIndex)] = 1;
    ASSERT_TRUE(formats::writeSaveFile(dir.file("velmora.sav"), save));
    const Expected expected = expectedOf(sd::sampleLevels()[static_cast<size_t>(levelIndex)]);

    Seen seen;
    Watch watch;
    const velmora::testing::LevelRun run =
        velmora::testing::runLevel(dir.path(), levelIndex, [&](int n, CMainGame* game) {
            seen.frames = n;
            // The result screen of this run (not one a run before left).
            const bool result = game->m_pHUD && game->m_pHUD->m_showResult;
            seen.playing = seen.playing || !result;
            if (result && seen.playing)
            {
                seen.result = true;
                return false;
            }
            watch.frame(game, seen);
            player->frame(n, game);
            // About 80 s of play at most.
            return n < 2400 && !seen.died;
        });
    ASSERT_TRUE(run.inLevel) << run.err;
    EXPECT_TRUE(seen.result) << "no result screen after " << seen.frames << " frames";
    EXPECT_FALSE(seen.died);
    EXPECT_FALSE(seen.lifeLost);
    EXPECT_TRUE(!expected.items || seen.diamondsTaken > 0) << seen.diamondsTaken;
    EXPECT_TRUE(seen.checkpoint);
    EXPECT_TRUE(!expected.mob || seen.mobsBeaten > 0);
    EXPECT_TRUE(!expected.ride || seen.rode);
    EXPECT_TRUE(!expected.spring || seen.sprung);
    EXPECT_TRUE(!expected.rock || seen.onOrOverRock);
    EXPECT_TRUE(!expected.tree || seen.treeFell);
    EXPECT_TRUE(!expected.gate || seen.throughGate);
    for (int id : expected.beat)
        EXPECT_EQ(seen.beaten.count(id), 1u) << "mob of way point " << id << " not beaten";
    EXPECT_EQ(velmora::testing::missingLines(run.err), "");
    std::cerr << "level " << levelIndex << ": " << seen.frames << " frames, diamonds +" << seen.diamondsTaken
              << ", mobs " << seen.mobsBeaten << ", rode " << seen.rode << ", sprung " << seen.sprung << ", rock "
              << seen.onOrOverRock << ", tree " << seen.treeFell << ", gate " << seen.throughGate << "\n";
}

//! The ordinary levels; the boss levels are played in the boss fight tests,
//! which check the same and the fight itself.
std::vector<int> ordinaryLevels()
{
    std::vector<int> levels;
    for (int level = 0; level <= worlds::LastLevel; ++level)
        if (!worlds::isBossLevel(level))
            levels.push_back(level);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, SampleLevelsPlay, ::testing::ValuesIn(ordinaryLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
