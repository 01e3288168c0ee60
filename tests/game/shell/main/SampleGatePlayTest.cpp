// Level 1's pair of gates, each the other's exit, entered from either side
// through the whole game on the generated data: the player starts at a
// check point in front of the gate, taps the door button, walks in while
// the iris closes, comes out of the other gate while the iris opens, and
// walks on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "CBoy.h"
#include "CGate.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "FixedFrames.h"
#include "Folders.h"
#include "LevelZeroRun.h"
#include "SampleData.h"
#include "SampleWorlds.h"
#include "SaveFile.h"
#include "SpecialFXManager.h"
#include "StoryRun.h"
#include "WaypointKinds.h"

namespace sd = velmora::sampledata;
namespace worlds = velmora::sampledata::worlds;

namespace
{
const int k_level = 1;

//! The level's gates along the path, nearest the start first.
std::vector<irr::core::vector3df> gatesOnPath()
{
    std::vector<irr::core::vector3df> gates;
    // Kept while the loop reads it.
    const std::vector<formats::LevelFiles> levels = sd::sampleLevels();
    for (const formats::LevelWaypoint& w : levels[k_level].level.entry.waypoints)
        if (w.kind == WP_GATE)
            gates.emplace_back(w.pos[0], w.pos[1], w.pos[2]);
    std::sort(gates.begin(), gates.end(),
              [](const irr::core::vector3df& a, const irr::core::vector3df& b) { return a.Y < b.Y; });
    return gates;
}

//! What the run saw, frame by frame.
struct Passage
{
    int tappedAt = -1, walkedInAt = -1, cameOutAt = -1, playingAt = -1;
    bool irisClosing = false;
    //! Where he stood as he came out.
    irr::core::vector3df out;
    //! How far he walked on after the passage.
    float walkedOn = 0.0f;
    bool exitGateWent = false;
    int motion = -1, circleState = -1, frames = 0;
};

class SampleGatePlay : public ::testing::TestWithParam<int>
{
};

TEST_P(SampleGatePlay, EnteringEitherGateOpensTheIrisAtTheOtherAndHeWalksOn)
{
    const std::vector<irr::core::vector3df> gates = gatesOnPath();
    ASSERT_EQ(gates.size(), 2u);
    const int entered = GetParam(), exit = 1 - entered;

    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    formats::SaveFile save = velmora::testing::englishRecord();
    save.levelStates[k_level] = 1;
    save.worldStates[worlds::worldOf(k_level)] = 1;
    // The check point: at the gate he is to enter.
    save.checkPointLevel = k_level;
    save.checkPointPos[0] = gates[entered].X;
    save.checkPointPos[1] = gates[entered].Y;
    save.checkPointPos[2] = gates[entered].Z;
    save.pathIndex = 0;
    velmora::testing::installStory(dir, save);
    ASSERT_FALSE(HasFatalFailure());

    Passage p;
    float walkFrom = 0.0f;
    velmora::testing::FixedFrames clock;
    const velmora::testing::LevelRun run =
        velmora::testing::runLevel(dir.path(), k_level, [&](int n, CMainGame* game) {
            clock.frame();
            p.frames = n;
            const CBoy* boy = dynamic_cast<const CBoy*>(game->m_pLevel->m_pPlayer);
            if (!boy)
                return n < 300;
            const SpecialFXManager* fx = game->m_pSpecialFX;
            p.motion = boy->m_Motion;
            p.circleState = fx ? fx->m_circleState : -1;
            const CDynamicObject* touched = boy->m_pTouched;
            // Standing at the gate, a moment after it offers the door.
            if (p.tappedAt < 0 && touched && touched->m_Kind == WP_GATE && _is_on_ground &&
                boy->m_Motion == MOTION_IDLE && n > 60)
            {
                EXPECT_NEAR(touched->m_Pos.Y, gates[entered].Y, 1e-4f);
                velmora::testing::storyTap(430, 140);
                p.tappedAt = n;
            }
            if (p.tappedAt >= 0 && p.walkedInAt < 0 && boy->m_Motion == MOTION_ENTER_DOOR)
                p.walkedInAt = n;
            p.irisClosing = p.irisClosing || (p.walkedInAt >= 0 && p.circleState == -30);
            if (p.walkedInAt >= 0 && p.cameOutAt < 0 && boy->m_Motion == MOTION_WALK_AUTO)
            {
                p.cameOutAt = n;
                p.out = boy->m_Pos;
            }
            for (irr::u32 i = 0; i < game->m_pLevel->m_Actors.size(); ++i)
            {
                const CDynamicObject* a = game->m_pLevel->m_Actors[i];
                if (a->m_Kind == WP_GATE && std::fabs(a->m_Pos.Y - gates[exit].Y) < 1e-3f &&
                    a->m_State >= CGate::GATE_DISAPPEARING)
                    p.exitGateWent = true;
            }
            // Back in play: the iris open and he moves as he likes; then
            // the right arrow walks him on.
            if (p.cameOutAt >= 0 && p.playingAt < 0 && p.circleState == 0 && boy->m_Motion == MOTION_IDLE)
            {
                p.playingAt = n;
                walkFrom = boy->m_Pos.Y;
                velmora::testing::storyKey(SDLK_RIGHT, true);
            }
            if (p.playingAt >= 0)
                p.walkedOn = boy->m_Pos.Y - walkFrom;
            if (p.playingAt >= 0 && n >= p.playingAt + 30)
            {
                velmora::testing::storyKey(SDLK_RIGHT, false);
                return false;
            }
            // A player needs about 2 s from the tap to walk on.
            return p.tappedAt < 0 ? n < 300 : n < p.tappedAt + 150;
        });
    ASSERT_TRUE(run.inLevel) << run.err;
    ASSERT_GE(p.tappedAt, 0) << "the gate never offered its door";
    EXPECT_GE(p.walkedInAt, 0);
    EXPECT_TRUE(p.irisClosing);
    ASSERT_GE(p.cameOutAt, 0) << "he never came out: motion " << p.motion << ", iris state " << p.circleState
                              << " after " << p.frames << " frames";
    EXPECT_NEAR(p.out.X, gates[exit].X, 1e-3f);
    EXPECT_NEAR(p.out.Y, gates[exit].Y, 1e-3f);
    EXPECT_TRUE(p.exitGateWent);
    ASSERT_GE(p.playingAt, 0) << "not back in play: motion " << p.motion << ", iris state " << p.circleState;
    EXPECT_GT(p.walkedOn, 1.0f);
    EXPECT_EQ(velmora::testing::missingLines(run.err), "");
}

INSTANTIATE_TEST_SUITE_P(Gates, SampleGatePlay, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("First") : std::string("Second");
                         });

} // namespace
