// The front end on the sample data, driven through the whole game like a
// player would: the logo while the menus load, the title, a touch, the boy's
// landing, the main page, the play page and a new game. Touches are SDL mouse
// events at screen points; every check reads the drawn frame back. The
// frames the tour looks at are written as TGA pictures (in the logical
// 480 x 320 view) and kept when something fails.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <unistd.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GS_Splash.h"
#include "GameShell.h"
#include "GameUtils.h"
#include "HeadlessGL.h"
#include "ISceneNode.h"
#include "ImageFiles.h"
#include "MenuItem.h"
#include "MenuManager.h"
#include "SampleData.h"
#include "SaveFile.h"
#include "TouchDriver.h"
#include "zqMenu.h"

namespace sd = velmora::sampledata;
using velmora::testing::RGBAPixels;

namespace
{
typedef std::array<unsigned char, 4> Pixel;

//! The surface pixel of logical point (x, y) in orientation 3 on the
//! 320 x 480 window.
Pixel logical(const RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}

bool is(const Pixel& p, uint32_t argb)
{
    return velmora::testing::nearColour(p, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 12);
}

std::string rgb(const Pixel& p)
{
    std::ostringstream s;
    s << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    return s.str();
}

//! A tap at logical point (x, y), delivered by the game's next frame.
void tap(int x, int y)
{
    velmora::testing::pushTap(getGame()->m_pDriver, x, y);
}

void pushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

//! The tour's pictures: written as they are taken, removed again when the
//! test passes.
class Screenshots
{
public:
    Screenshots()
    {
        Folder = ::testing::TempDir() + "velmora_menu_tour_" + std::to_string(getpid());
        ::mkdir(Folder.c_str(), 0777);
    }
    ~Screenshots()
    {
        if (::testing::Test::HasFailure())
        {
            ADD_FAILURE() << "The tour's screenshots are kept in " << Folder << ":" << names();
            return;
        }
        for (const std::string& name : Names)
            std::remove((Folder + "/" + name).c_str());
        ::rmdir(Folder.c_str());
    }
    void take(const std::string& name, const RGBAPixels& px)
    {
        std::vector<uint32_t> argb(480 * 320);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
            {
                const Pixel p = logical(px, x, y);
                argb[static_cast<size_t>(y) * 480 + x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        formats::saveBytes(Folder + "/" + name, formats::writeTga32(480, 320, argb));
        Names.push_back(name);
    }

private:
    std::string names() const
    {
        std::string all;
        for (const std::string& name : Names)
            all += " " + name;
        return all;
    }
    std::string Folder;
    std::vector<std::string> Names;
};

//! What the tour saw, checked after the run.
struct Tour
{
    int frame = 0;
    int logoFrames = 0;
    int loadingFrames = 0;
    int loadStepsSeen = 0;
    bool titleShown = false;
    unsigned titleTouchedAt = 0;
    unsigned landingStartedAt = 0, landedAt = 0;
    bool mainReady = false;
    int roomsLoaded = 0;
    std::array<int, 7> roomAnimators{};
    Pixel playButton{};
    bool playReady = false;
    bool continueShown = true;
    bool newGameTapped = false;
    int requestedLevel = -1;
    std::vector<int> states;
};
} // namespace

TEST(MenuTour, LogoTitleLandingMainPagePlayPageNewGame)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    // A player who chose English before and has not played yet.
    formats::SaveFile save;
    save.firstRun = 0;
    save.language = 0;
    ASSERT_TRUE(formats::writeSaveFile(dir.file("velmora.sav"), save));

    Screenshots shots;
    Tour tour;
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        ++tour.frame;
        CMainGame* game = getGame();
        MenuManager* menus = game->m_pMenuManager;
        if (tour.states.empty() || tour.states.back() != game->m_nGameState)
            tour.states.push_back(game->m_nGameState);
        const zqMenu* top = menus ? menus->TopPage() : nullptr;
        const unsigned now = GetCurrentTimeMiliseconds();

        if (game->m_nGameState == GAME_STATE_MENU_LOADING && menus)
        {
            ++tour.loadingFrames;
            tour.loadStepsSeen = std::max(tour.loadStepsSeen, static_cast<int>(menus->m_loadStep));
            // The logo: a white page with the logo's frame in its middle.
            if (menus->m_boyState == -1 && menus->m_logoStartTime >= 0)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                if (tour.logoFrames++ == 0)
                    shots.take("01_logo.tga", px);
                EXPECT_TRUE(is(logical(px, 240, 160), sd::bankFrameColour(55, 0))) << rgb(logical(px, 240, 160));
                EXPECT_TRUE(is(logical(px, 20, 20), 0xFFFFFFFF)) << rgb(logical(px, 20, 20));
                EXPECT_TRUE(is(logical(px, 460, 300), 0xFFFFFFFF)) << rgb(logical(px, 460, 300));
            }
        }
        GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState());
        if (!tour.titleShown && game->m_nGameState == GAME_STATE_SPLASH && title && title->m_nFrameCounter >= 1)
        {
            const RGBAPixels px = velmora::testing::readPixelsRGBA();
            shots.take("02_title.tga", px);
            EXPECT_TRUE(is(logical(px, 60, 40), sd::SPLASH1_LEFT)) << rgb(logical(px, 60, 40));
            EXPECT_TRUE(is(logical(px, 420, 300), sd::SPLASH2_RIGHT)) << rgb(logical(px, 420, 300));
            tour.titleShown = true;
            tour.titleTouchedAt = now;
            tap(240, 160);
        }
        if (game->m_nGameState == GAME_STATE_MAIN_MENU && menus)
        {
            if (menus->m_boyState == 1 && tour.landingStartedAt == 0)
                tour.landingStartedAt = now;
            if (menus->m_boyState == 2 && tour.landedAt == 0)
                tour.landedAt = now;
            if (!tour.mainReady && top && top->m_id == MENU_PAGE_MAIN_MENU && top->m_isReady)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("03_main_page.tga", px);
                tour.mainReady = true;
                tour.roomsLoaded = menus->m_menuSceneNodeCount;
                for (int n = 0; n < 7; ++n)
                    if (irr::scene::ISceneNode* room = menus->m_menuSceneNodes[n])
                        tour.roomAnimators[n] = static_cast<int>(room->getAnimators().size());
                tour.playButton = logical(px, 240, 70);
                tap(240, 70);
            }
            if (!tour.playReady && top && top->m_id == MENU_PAGE_PLAY && top->m_isReady)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("04_play_page.tga", px);
                tour.playReady = true;
                tour.continueShown = top->m_items[0].m_isVisible;
                tour.newGameTapped = true;
                tap(280, 160);
            }
        }
        if (tour.newGameTapped && tour.requestedLevel == -1 &&
            (game->m_nGameState == GAME_STATE_START_LEVEL || game->m_nNextGameState == GAME_STATE_START_LEVEL))
        {
            tour.requestedLevel = game->m_pLevel ? game->m_pLevel->m_nLevel : -2;
            pushQuit();
        }
        if (tour.frame == 1500)
            pushQuit();
    });
    EXPECT_EQ(rc, 0);
    const std::string seen = ::testing::PrintToString(tour.states);

    EXPECT_GT(tour.logoFrames, 0) << seen;
    // The page table and the language take a frame each, then the 3D menu
    // loads in ten steps, one a frame.
    EXPECT_EQ(tour.loadingFrames, 2 + 10) << seen;
    EXPECT_TRUE(tour.titleShown) << seen;
    ASSERT_TRUE(tour.mainReady) << seen;
    // The boy falls after the touch and has landed (his landing clip
    // played out) when the main page comes.
    ASSERT_NE(tour.landingStartedAt, 0u);
    ASSERT_NE(tour.landedAt, 0u);
    EXPECT_GE(tour.landedAt - tour.landingStartedAt, 600u) << "the landing clip lasts 900 ms";
    EXPECT_GE(tour.titleTouchedAt, 1u);
    // The play button's label is in the middle of the button.
    // The seven door rooms, each with its doors' animator files (and one
    // more) as far as the game loads them.
    EXPECT_EQ(tour.roomsLoaded, 7);
    EXPECT_EQ(tour.roomAnimators, (std::array<int, 7>{7, 5, 5, 5, 5, 5, 3}));
    EXPECT_TRUE(is(tour.playButton, sd::FONT1_COLOUR)) << rgb(tour.playButton);
    ASSERT_TRUE(tour.playReady) << seen;
    EXPECT_FALSE(tour.continueShown) << "nothing to continue on a fresh record";
    EXPECT_EQ(tour.requestedLevel, LEVEL_INDEX_INTRO) << seen;
}
