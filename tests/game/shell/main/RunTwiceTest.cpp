// The run function twice in one process, on the sample data: the second
// run starts from what the first left (its save, its language) and draws the
// title as the first did.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include <SDL/SDL.h>

#include "CMainGame.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GS_Splash.h"
#include "GameShell.h"
#include "HeadlessGL.h"
#include "SampleData.h"
#include "ShellRunGuard.h"

namespace sd = velmora::sampledata;

namespace
{
void pushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

//! One run up to the title's third drawn frame (at most 400 frames): the
//! colour of the first title picture's left half (logical point (60, 40),
//! orientation 3 on the 320 x 480 window) in the frame drawn last.
struct TitleRun
{
    int rc = -1;
    int titleFrames = 0;
    std::array<unsigned char, 4> pixel = {0, 0, 0, 0};
};

TitleRun runToTheTitle(const std::string& folder)
{
    TitleRun run;
    velmora::testing::FirstRunChoice choice;
    int frame = 0;
    run.rc = RunGameShell(folder.c_str(), [&] {
        ++frame;
        choice.frame();
        CMainGame* game = getGame();
        const GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState());
        if (game->m_nGameState == GAME_STATE_SPLASH && title && title->m_nFrameCounter >= 1 && run.titleFrames < 3)
        {
            run.pixel = velmora::testing::readPixelsRGBA().at(319 - 40, 60);
            if (++run.titleFrames == 3)
                pushQuit();
        }
        if (frame == 400)
            pushQuit();
    });
    return run;
}
} // namespace

TEST(RunTwice, TheSecondRunDrawsTheTitleAsTheFirst)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();

    const std::array<unsigned char, 4> red = {(sd::SPLASH1_LEFT >> 16) & 0xFF, (sd::SPLASH1_LEFT >> 8) & 0xFF,
                                              sd::SPLASH1_LEFT & 0xFF, 0xFF};
    for (int n = 1; n <= 2; ++n)
    {
        SCOPED_TRACE(n);
        velmora::testing::ShellRunGuard shell;
        const TitleRun run = runToTheTitle(dir.path());
        EXPECT_EQ(run.rc, 0);
        ASSERT_EQ(run.titleFrames, 3);
        EXPECT_EQ(run.pixel, red) << int(run.pixel[0]) << "," << int(run.pixel[1]) << "," << int(run.pixel[2]);
    }
}
