// Level 0 of the sample data: the pad held up-left at the start of the path
// turns the hero; the turn ends, at 33 ms frames as at 71 ms frames, and so
// does the turn back; his figure is on screen before, after the turn and
// after the turn back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <SDL/SDL.h>

#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "HeadlessGL.h"
#include "HeroColours.h"
#include "LevelZeroRun.h"
#include "SampleData.h"
#include "TouchDriver.h"

namespace sd = velmora::sampledata;
using velmora::testing::runLevelZero;

namespace
{
void pushPad(CMainGame* game, Uint8 type, int dx, int dy)
{
    const auto p = velmora::testing::windowPointOf(game->m_pDriver, 76 + dx, 254 + dy);
    SDL_Event e = velmora::testing::mouseButtonEvent(type, p, 0);
    SDL_PushEvent(&e);
}

const int k_landed = 150;

struct TurnSeen
{
    int motionAfterTurn = -1, motionAfterBack = -1;
    bool forwardAfterTurn = true, forwardAfterBack = false;
    int heroBefore = -1, heroAfterTurn = -1, heroAfterBack = -1; //!< pixels of his colours
};

TurnSeen turnAndBack(int frameMs)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    TurnSeen seen;
    if (sd::generate(dir.path(), log) != sd::Result::Written)
        return seen;
    const int wait = frameMs > 33 ? frameMs - 30 : 0;
    runLevelZero(dir.path(), [&](int n, CMainGame* game) {
        if (wait)
            SDL_Delay(static_cast<Uint32>(wait));
        CBoy* boy = dynamic_cast<CBoy*>(game->m_pLevel->m_pPlayer);
        if (!boy)
            return false;
        if (n == k_landed)
        {
            seen.heroBefore = velmora::testing::heroPixels(velmora::testing::readPixelsRGBA());
            pushPad(game, SDL_MOUSEBUTTONDOWN, -37, -37);
        }
        if (n == k_landed + 60)
        {
            seen.motionAfterTurn = boy->m_Motion;
            seen.forwardAfterTurn = _is_forward;
            seen.heroAfterTurn = velmora::testing::heroPixels(velmora::testing::readPixelsRGBA());
            pushPad(game, SDL_MOUSEBUTTONUP, -37, -37);
        }
        if (n == k_landed + 70)
            pushPad(game, SDL_MOUSEBUTTONDOWN, 37, 0);
        if (n == k_landed + 72)
            pushPad(game, SDL_MOUSEBUTTONUP, 37, 0);
        if (n == k_landed + 130)
        {
            seen.motionAfterBack = boy->m_Motion;
            seen.forwardAfterBack = _is_forward;
            seen.heroAfterBack = velmora::testing::heroPixels(velmora::testing::readPixelsRGBA());
        }
        return n < k_landed + 130;
    });
    return seen;
}
} // namespace

class HeroTurn : public ::testing::TestWithParam<int>
{
};

TEST_P(HeroTurn, TheTurnAndTheTurnBackEndWithHimInSight)
{
    const TurnSeen seen = turnAndBack(GetParam());
    EXPECT_NE(seen.motionAfterTurn, MOTION_PLAY_CLIP);
    EXPECT_FALSE(seen.forwardAfterTurn);
    EXPECT_NE(seen.motionAfterBack, MOTION_PLAY_CLIP);
    EXPECT_TRUE(seen.forwardAfterBack);
    // His figure's colours, seen from either side: some hundreds of pixels.
    EXPECT_GT(seen.heroBefore, 100);
    EXPECT_GT(seen.heroAfterTurn, 100);
    EXPECT_GT(seen.heroAfterBack, 100);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, HeroTurn, ::testing::Values(33, 71),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });
