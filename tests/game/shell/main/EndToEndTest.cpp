// The whole game, headless, on the sample data: the real run function from
// start-up to the title screen, its save, its music and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "DiskAudio.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GS_Splash.h"
#include "GameShell.h"
#include "HeadlessGL.h"
#include "SampleData.h"
#include "SaveFile.h"
#include "ShellRunGuard.h"

namespace sd = velmora::sampledata;
using velmora::testing::RGBAPixels;

namespace
{
const int k_titleMusic = 99;

//! The surface pixel (top row 0) of logical point (x, y) in orientation 3
//! on the 320 x 480 window.
std::array<unsigned char, 4> logical(const RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}

bool is(const std::array<unsigned char, 4>& p, uint32_t argb)
{
    return velmora::testing::nearColour(p, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 12);
}

std::string hex(const std::array<unsigned char, 4>& p)
{
    std::ostringstream s;
    s << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    return s.str();
}

void pushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}
} // namespace

TEST(EndToEnd, StartsOnTheSampleDataAndShowsTheTitle)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    velmora::testing::DiskAudioCapture audio(dir.file("audio.raw"));

    int frame = 0;
    int titleFrames = 0;
    int picturesChecked = 0;
    int promptShown = 0;
    int promptHidden = 0;
    // No save yet: the first start asks for the language (English is tapped).
    velmora::testing::FirstRunChoice choice;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        ++frame;
        choice.frame();
        CMainGame* game = getGame();
        GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState());
        // The frame drawn last was the title when the title state has
        // counted at least one update.
        if (game->m_nGameState == GAME_STATE_SPLASH && title && title->m_nFrameCounter >= 1)
        {
            if (titleFrames++ == 0)
            {
                const auto save = formats::readSaveFile(dir.file("velmora.sav"));
                ASSERT_TRUE(save.has_value());
                std::ifstream f(dir.file("velmora.sav"), std::ios::binary | std::ios::ate);
                EXPECT_EQ(static_cast<long>(f.tellg()), 412);
                EXPECT_EQ(save->language, 0);
                EXPECT_EQ(game->m_userData.firstRun, 0);
                EXPECT_EQ(game->m_userData.language, 0);
                EXPECT_TRUE(CSfxPlayer::m_instance.IsMusicPlaying(k_titleMusic));
            }
            const RGBAPixels px = velmora::testing::readPixelsRGBA();
            EXPECT_TRUE(is(logical(px, 60, 40), sd::SPLASH1_LEFT)) << hex(logical(px, 60, 40));
            EXPECT_TRUE(is(logical(px, 420, 120), sd::SPLASH1_RIGHT)) << hex(logical(px, 420, 120));
            EXPECT_TRUE(is(logical(px, 60, 200), sd::SPLASH2_LEFT)) << hex(logical(px, 60, 200));
            EXPECT_TRUE(is(logical(px, 420, 300), sd::SPLASH2_RIGHT)) << hex(logical(px, 420, 300));
            ++picturesChecked;
            // The prompt "Touch the screen" in font 2 (6 x 3 pixels a letter)
            // is centred on x 240 from y 270: the stem of its "T" runs down
            // x 102-104, and nothing is drawn between the letters' rows.
            const auto stem = logical(px, 103, 285);
            const auto gap = logical(px, 99, 285);
            EXPECT_TRUE(is(gap, sd::SPLASH2_LEFT)) << hex(gap);
            if (title->m_nFrameCounter > 20)
            {
                EXPECT_TRUE(is(stem, sd::FONT2_COLOUR)) << title->m_nFrameCounter << ": " << hex(stem);
                // The stem is exactly three pixels wide, not one further along.
                for (int x = 101; x <= 105; ++x)
                {
                    const auto p = logical(px, x, 285);
                    EXPECT_TRUE(is(p, x == 101 || x == 105 ? sd::SPLASH2_LEFT : sd::FONT2_COLOUR))
                        << title->m_nFrameCounter << " x " << x << ": " << hex(p);
                }
                ++promptShown;
            }
            else
            {
                EXPECT_TRUE(is(stem, sd::SPLASH2_LEFT)) << title->m_nFrameCounter << ": " << hex(stem);
                ++promptHidden;
            }
        }
        if (frame == 75)
            pushQuit();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(frame, 75);
    EXPECT_TRUE(choice.Tapped);
    EXPECT_GT(picturesChecked, 0);
    EXPECT_GT(promptHidden, 0);
    EXPECT_GT(promptShown, 0);

    // What SDL played went to the capture file: 16-bit samples, no longer
    // silent once the title music plays.
    EXPECT_GT(audio.peak(), 2000) << audio.size() << " bytes";
}
