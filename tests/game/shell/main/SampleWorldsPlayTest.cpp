// Every level 0-25 of the sample data run through the whole game: entered
// from the menus with a save that has it open, it holds an actor of every
// kind its way points name (companions included), a projectile in every
// pool slot, no missing class, model or sprite bank, and runs 300 frames.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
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
//! The kinds (as the level counts its actors) the way points of a level
//! make, companions included.
std::set<int> expectedKinds(const formats::LevelFiles& files)
{
    std::set<int> kinds;
    for (const formats::LevelWaypoint& w : files.level.entry.waypoints)
    {
        std::vector<int> made = {worlds::countedKind(w.kind)};
        for (int c : worlds::companionKinds(w.kind))
            made.push_back(worlds::countedKind(c));
        for (int k : made)
            if (k >= 0)
                kinds.insert(k);
    }
    return kinds;
}

//! The level's actors by kind, projectiles left out. Carriers count as
//! platforms once they run (m_Kind becomes WP_PLATFORM): such an actor
//! counts under the kind its way point names, or under the companion's
//! when it is the second actor of that way point.
std::map<int, int> countKinds(const CLevel& level, const formats::LevelFiles& files)
{
    std::set<uint32_t> bullets;
    for (int s = 0; s < level.m_nBulletCount; ++s)
        bullets.insert(static_cast<uint32_t>(level.m_pBulletUids[s]));
    std::map<int, uint32_t> firstUid;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
    {
        const CDynamicObject* a = level.m_Actors[i];
        auto it = firstUid.find(a->m_WaypointId);
        if (!bullets.count(a->m_ActorUid) && (it == firstUid.end() || a->m_ActorUid < it->second))
            firstUid[a->m_WaypointId] = a->m_ActorUid;
    }
    const std::vector<formats::LevelWaypoint>& points = files.level.entry.waypoints;
    std::map<int, int> counted;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
    {
        const CDynamicObject* a = level.m_Actors[i];
        if (bullets.count(a->m_ActorUid))
            continue;
        int kind = a->m_Kind;
        const int w = a->m_WaypointId;
        if (kind == WP_PLATFORM && w >= 0 && w < static_cast<int>(points.size()))
        {
            const std::vector<int> companions = worlds::companionKinds(points[static_cast<size_t>(w)].kind);
            const bool second = !companions.empty() && a->m_ActorUid != firstUid[w];
            kind = worlds::countedKind(second ? companions[0] : points[static_cast<size_t>(w)].kind);
        }
        ++counted[kind];
    }
    return counted;
}

class SampleWorldsPlay : public ::testing::TestWithParam<int>
{
};

TEST_P(SampleWorldsPlay, HoldsEveryKindFillsItsPoolsAndRuns)
{
    const int levelIndex = GetParam();
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    formats::SaveFile save;
    save.firstRun = 0;
    save.language = 0;
    save.levelStates[levelIndex] = 1;
    save.worldStates[worlds::worldOf(levelIndex)] = 1;
    ASSERT_TRUE(formats::writeSaveFile(dir.file("velmora.sav"), save));

    const formats::LevelFiles files = sd::sampleLevels()[static_cast<size_t>(levelIndex)];
    const std::set<int> expected = expectedKinds(files);
    std::map<int, int> counted;
    int levelSeen = -1, emptySlots = -1, slots = 0, frames = 0;
    const velmora::testing::LevelRun run = velmora::testing::runLevel(dir.path(), levelIndex, [&](int n, CMainGame* game) {
        CLevel* level = game->m_pLevel;
        if (n == 1)
        {
            levelSeen = level->m_nLevel;
            counted = countKinds(*level, files);
            emptySlots = 0;
            slots = level->m_nBulletCount;
            for (int s = 0; s < level->m_nBulletCount; ++s)
                if (level->m_pBulletUids[s] < 0)
                    ++emptySlots;
        }
        frames = n;
        return n < 300;
    });
    ASSERT_TRUE(run.inLevel) << run.err;
    EXPECT_EQ(levelSeen, levelIndex);
    EXPECT_EQ(frames, 300);
    for (int kind : expected)
        EXPECT_GT(counted[kind], 0) << "kind " << kind;
    EXPECT_GT(slots, 0);
    EXPECT_EQ(emptySlots, 0);
    EXPECT_EQ(velmora::testing::missingLines(run.err), "");
    if (HasFailure())
        std::cerr << run.err;
}

INSTANTIATE_TEST_SUITE_P(Levels, SampleWorldsPlay, ::testing::Range(0, worlds::LastLevel + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
