// The flower boss of the sample data played in the whole game: its hurt
// flash ends in a white tint of its mesh, after which the screen still
// shows the flower in its own colour (not white).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CBossFlower.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "HeroColours.h"
#include "LevelPlayer.h"
#include "LevelZeroRun.h"
#include "SampleWorlds.h"
#include "SaveFile.h"
#include "ScreenPixels.h"
#include "StoryRun.h"
#include "SteppedClocks.h"
#include "WaypointKinds.h"

namespace worlds = velmora::sampledata::worlds;

namespace
{
const int k_level = 3;
//! Frames after the hurt state ends that are looked at.
const int k_lookFrames = 10;

//! The read-back's pixels that show colour (ARGB) in the level's light.
int pixelsOf(const velmora::testing::RGBAPixels& px, uint32_t argb, velmora::testing::Pixel& some)
{
    int count = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (velmora::testing::isLit(px.at(x, y), argb, 2.5f))
            {
                some = px.at(x, y);
                ++count;
            }
    return count;
}

TEST(BossColour, TheFlowerKeepsItsColourAfterItsHurtFlash)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    formats::SaveFile save = velmora::testing::englishRecord();
    save.levelStates[k_level] = 1;
    save.worldStates[worlds::worldOf(k_level)] = 1;
    ASSERT_NO_FATAL_FAILURE(velmora::testing::installStory(dir, save));

    std::unique_ptr<velmora::testing::LevelPlayer> player = velmora::testing::earlyBossPlayer(k_level);
    ASSERT_NE(player, nullptr);
    uint32_t colour = 0;
    int before = 0, after = 0, hurtEnd = -1, lastState = -1;
    velmora::testing::Pixel seenBefore = {}, seenAfter = {};
    velmora::testing::SteppedClocks clocks;
    const velmora::testing::LevelRun run = velmora::testing::runLevel(dir.path(), k_level, [&](int n, CMainGame* game) {
        CLevel* level = game->m_pLevel;
        CBossFlower* boss = nullptr;
        for (irr::u32 i = 0; i < level->m_Actors.size() && !boss; ++i)
            if (level->m_Actors[i]->m_Kind == WP_BOSS_FLOWER)
                boss = static_cast<CBossFlower*>(level->m_Actors[i]);
        if (!dynamic_cast<CBoy*>(level->m_pPlayer) || !boss)
            return n < 100;
        const formats::sample::Colour c = worlds::modelColour(boss->m_TypeId);
        colour = velmora::testing::argbOf(c);
        // The colour before the first hit, and after the first hurt state
        // has ended (the flower idles again, tinted white).
        if (hurtEnd < 0 && lastState != CBossFlower::STATE_HURT && boss->m_State != CBossFlower::STATE_HURT)
            before = std::max(before, pixelsOf(velmora::testing::readPixelsRGBA(), colour, seenBefore));
        if (hurtEnd < 0 && lastState == CBossFlower::STATE_HURT && boss->m_State != CBossFlower::STATE_HURT)
            hurtEnd = n;
        if (hurtEnd >= 0 && n > hurtEnd)
            after = std::max(after, pixelsOf(velmora::testing::readPixelsRGBA(), colour, seenAfter));
        lastState = boss->m_State;
        player->frame(n, game);
        return hurtEnd < 0 || n < hurtEnd + k_lookFrames;
    }, {}, 2500);
    ASSERT_TRUE(run.inLevel) << run.err;
    ASSERT_GE(hurtEnd, 0);
    EXPECT_GT(before, 50) << velmora::testing::rgb(seenBefore);
    // A white flower shows none of its colour.
    EXPECT_GT(after, before / 2) << before << "; " << velmora::testing::rgb(seenAfter);
}
} // namespace
