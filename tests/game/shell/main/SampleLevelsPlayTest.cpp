// Every ordinary level of the sample data played from its start to its end by
// its player (the desktop keys only) through the whole game on the
// generated data, on frames of a fixed length (the same run whatever the
// machine's load): the level ends with the result screen, the player never
// dies, and on the way he takes diamonds where they lie on his path, stomps
// or hits a mob where the level has mobs on his path, rides a platform where
// one carries him across a gap (and each riding piece on his path: carried
// along by each platform, flexing row, wheel and seagull, tilting the
// see-saw under him), and takes the check point. Where they stand on his
// path he also jumps onto a spring and onto or over the stone block after
// it, passes a tree that the level fells, goes through a gate to its exit,
// beats the charging mob, the dandelion and the mobs an eddy drives, is
// caught by a black hole's swirl and jumps out, passes under each saucer
// without being caught by its beam, leaves a tracking cannon's balls
// behind unhurt, and is made magnetic by one pad, walks the ceiling over a
// pit and is made plain again by the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicBounce.h"
#include "CDynamicFallObject.h"
#include "CDynamicRotatePlatform.h"
#include "CGate.h"
#include "CHugeRock.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMob.h"
#include "FixedFrames.h"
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
//! A riding piece carries him at least this far, a see-saw tilts at least
//! this much (radians) under him.
const float k_carriedAtLeast = 1.0f, k_tiltedAtLeast = 0.05f;

bool isRidingKind(int kind)
{
    return kind == WP_PLATFORM || kind == WP_FLEX_PLATFORM || kind == WP_WHEEL_PLATFORM || kind == WP_SEAGULL ||
           kind == WP_ROTATE_PLATFORM;
}

//! What the player must meet in a level, read from its way points: mobs
//! and a riding platform on his path (x 0), a check point; the riding
//! pieces on his path (way point to kind).
struct Expected
{
    bool items = false, mob = false, ride = false;
    bool blackHole = false, cannon = false;
    int saucers = 0, gravityPads = 0;
    std::map<int, int> rides;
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
        e.blackHole = e.blackHole || (onPath && w.kind == WP_BLACK_HOLE);
        e.cannon = e.cannon || (onPath && w.kind == WP_AUTO_TRACK_CANNON);
        e.saucers += onPath && w.kind == WP_UFO ? 1 : 0;
        e.gravityPads += onPath && w.kind == WP_REVERSE_GRAVITY_DEVICE ? 1 : 0;
        if (onPath && isRidingKind(w.kind))
            e.rides[w.id] = w.kind;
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
    bool swirled = false;
    //! Saucers he came past, those whose beam he waited out before them,
    //! and whether a beam turned him into a saucer.
    int saucersPassed = 0, beamsWaited = 0;
    bool saucerForm = false;
    //! Tracking balls that homed in on him, and those that burst on him.
    int ballsHoming = 0, ballHits = 0;
    //! Times his magnetism was switched; whether he walked the ceiling;
    //! whether he was magnetic at the end.
    int magneticSwitches = 0;
    bool onCeiling = false, magneticAtEnd = false;
    //! By way point: how far its pieces carried him, or how far the
    //! see-saw tilted under him.
    std::map<int, float> ridden;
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
        seen.rode = seen.rode || (carrier && carrier->m_Kind == WP_PLATFORM && carrier->m_State == 2 &&
                                  !velmora::testing::isSaucer(carrier));
        seen.swirled = seen.swirled || boy->m_Motion == MOTION_SWIRL;
        seen.saucerForm = seen.saucerForm || boy->m_SubType == CBoy::SUB_TYPE_UFO ||
                          boy->m_SubType == CBoy::SUB_TYPE_UFO_ALT;
        if (_is_magnetic != m_magnetic)
            ++seen.magneticSwitches;
        m_magnetic = seen.magneticAtEnd = _is_magnetic;
        seen.onCeiling = seen.onCeiling || (_is_G_reverse && _is_on_ground && boy->m_Pos.Z > 1.0f);
        seen.onOrOverRock = seen.onOrOverRock || (carrier && dynamic_cast<const CHugeRock*>(carrier));
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            CDynamicObject* a = level->m_Actors[i];
            // A riding piece he stands on: how far it moved in the frame.
            if (a->m_Kind == WP_PLATFORM && a->PlayerCollideFromTop(-0.05f, irr::core::vector3df()))
                seen.ridden[a->m_WaypointId] += (a->m_Pos - a->m_LastPos).getLength();
            // Only he tilts a see-saw: its tilt while he is over it.
            const CDynamicRotatePlatform* seesaw = dynamic_cast<const CDynamicRotatePlatform*>(a);
            if (seesaw && std::fabs(boy->m_Pos.Y - a->m_Pos.Y) < a->m_BoxSize.Y / 2.0f)
            {
                float& tilt = seen.ridden[a->m_WaypointId];
                tilt = std::max(tilt, std::fabs(seesaw->m_TiltAngle));
            }
            if ((a->m_Kind == WP_CHECKPOINT || a->m_Kind == WP_CHECKPOINT_ALT || a->m_Kind == WP_CHECKPOINT_ALT2) &&
                a->m_State == 2)
                seen.checkpoint = true;
            const float ahead = a->m_Pos.Y - boy->m_Pos.Y;
            if (velmora::testing::isSaucer(a))
            {
                // Shining before him while he stands, then passed.
                if (a->m_State != 1 && ahead > 0.0f && ahead < 4.0f && boy->m_Motion == MOTION_IDLE)
                    m_waited.insert(a);
                if (ahead < -1.0f && m_passed.insert(a).second)
                {
                    ++seen.saucersPassed;
                    seen.beamsWaited += static_cast<int>(m_waited.count(a));
                }
            }
            if (a->m_Kind == BULLET_AUTO_TRACK_BALL)
            {
                if (a->m_State == 2 && m_homing.insert(a).second)
                    ++seen.ballsHoming;
                // One that stops homing within reach of him burst on him.
                if (a->m_State != 2 && m_homing.erase(a) && (a->m_Pos - boy->m_Pos).getLength() < 1.5f)
                    ++seen.ballHits;
            }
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
    bool m_magnetic = false;
    std::set<const CDynamicObject*> m_inPlay, m_waited, m_passed, m_homing;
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
    velmora::testing::FixedFrames clock;
    const velmora::testing::LevelRun run =
        velmora::testing::runLevel(dir.path(), levelIndex, [&](int n, CMainGame* game) {
            clock.frame();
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
            // About 100 s of play at most.
            return n < 3000 && !seen.died;
        });
    ASSERT_TRUE(run.inLevel) << run.err;
    EXPECT_TRUE(seen.result) << "no result screen after " << seen.frames << " frames";
    EXPECT_FALSE(seen.died);
    EXPECT_FALSE(seen.lifeLost);
    EXPECT_TRUE(!expected.items || seen.diamondsTaken > 0) << seen.diamondsTaken;
    EXPECT_TRUE(seen.checkpoint);
    EXPECT_TRUE(!expected.mob || seen.mobsBeaten > 0);
    EXPECT_TRUE(!expected.ride || seen.rode);
    EXPECT_EQ(seen.swirled, expected.blackHole);
    EXPECT_EQ(seen.saucersPassed, expected.saucers);
    EXPECT_FALSE(seen.saucerForm);
    EXPECT_TRUE(expected.saucers == 0 || seen.beamsWaited > 0) << seen.beamsWaited;
    EXPECT_EQ(seen.ballsHoming > 0, expected.cannon) << seen.ballsHoming;
    EXPECT_EQ(seen.ballHits, 0);
    EXPECT_EQ(seen.magneticSwitches, expected.gravityPads);
    EXPECT_EQ(seen.onCeiling, expected.gravityPads > 0);
    EXPECT_FALSE(seen.magneticAtEnd);
    for (const auto& r : expected.rides)
        EXPECT_GE(seen.ridden[r.first], r.second == WP_ROTATE_PLATFORM ? k_tiltedAtLeast : k_carriedAtLeast)
            << "way point " << r.first << " of kind " << r.second;
    EXPECT_TRUE(!expected.spring || seen.sprung);
    EXPECT_TRUE(!expected.rock || seen.onOrOverRock);
    EXPECT_TRUE(!expected.tree || seen.treeFell);
    EXPECT_TRUE(!expected.gate || seen.throughGate);
    for (int id : expected.beat)
        EXPECT_EQ(seen.beaten.count(id), 1u) << "mob of way point " << id << " not beaten";
    EXPECT_EQ(velmora::testing::missingLines(run.err), "");
    std::cerr << "level " << levelIndex << ": " << seen.frames << " frames, diamonds +" << seen.diamondsTaken
              << ", mobs " << seen.mobsBeaten << ", rode " << seen.rode << ", beams waited " << seen.beamsWaited
              << ", balls " << seen.ballsHoming << ", sprung " << seen.sprung << ", rock " << seen.onOrOverRock
              << ", tree " << seen.treeFell << ", gate " << seen.throughGate << "\n";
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
