// The front end on the sample data, driven through the whole game like a
// player would: the logo while the menus load, the title, a touch, the boy's
// landing, the main page, the play page and a new game; with a record that
// has played, continue, the door rooms, the start of level 0, its HUD and
// the pause menu across a suspend and resume. Touches are
// SDL mouse events at screen points; every check reads the drawn frame back.
// The frames the tour looks at are written as TGA pictures (in the logical
// 480 x 320 view) and kept when something fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <SDL/SDL.h>
#include <unistd.h>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GS_Splash.h"
#include "GameShell.h"
#include "GameUtils.h"
#include "HUD.h"
#include "HeadlessGL.h"
#include "HeroColours.h"
#include "ISceneNode.h"
#include "ImageFiles.h"
#include "MenuEffect.h"
#include "MenuItem.h"
#include "MenuManager.h"
#include "MenuPage_Help.h"
#include "MenuPage_Load.h"
#include "MenuPage_SelectLevel.h"
#include "PaintRecorder.h"
#include "SampleData.h"
#include "SampleLevel.h"
#include "SamplePictures.h"
#include "SampleTexts.h"
#include "SaveFile.h"
#include "Scene3d.h"
#include "ScreenPixels.h"
#include "ShellRunGuard.h"
#include "SpecialFXManager.h"
#include "StringManager.h"
#include "TouchDriver.h"
#include "zqMenu.h"

namespace sd = velmora::sampledata;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;
using velmora::testing::RGBAPixels;
using velmora::testing::isHero;
using velmora::testing::isLit;

using velmora::testing::Pixel;
using velmora::testing::is;
using velmora::testing::logical;
using velmora::testing::rgb;

namespace
{

//! The words a page must show: string id -> text.
typedef std::map<int, std::wstring> Words;

//! The text as the game holds it: each 16-bit unit sign-extended.
std::wstring wide(const std::u16string& s)
{
    std::wstring out;
    for (char16_t c : s)
        out += static_cast<wchar_t>(static_cast<int16_t>(c));
    return out;
}

//! Checks the texts drawn by id in the frame the recorder holds: each is
//! the sample table's text for its id in that language (no filler word),
//! and each of the words the page must show is drawn with its text.
void expectWords(const PaintRecorder& paints, int language, const Words& words, const std::string& page)
{
    std::map<int, std::wstring> drawn;
    for (const PaintRecord& r : paints.Records)
        if (r.kind >= PAINT_CALL_STRING && r.textId >= 0)
        {
            drawn[r.textId] = r.text;
            EXPECT_EQ(r.text, wide(sd::packText(r.textId, language, true))) << page << ": text " << r.textId;
        }
    for (const auto& w : words)
    {
        const auto at = drawn.find(w.first);
        ASSERT_NE(at, drawn.end()) << page << " draws no text " << w.first;
        EXPECT_EQ(at->second, w.second) << page << ": text " << w.first;
    }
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

//! A record of a player who chose English and has seen the first run.
formats::SaveFile englishPlayer()
{
    formats::SaveFile save;
    save.firstRun = 0;
    save.language = 0;
    return save;
}

//! The sample data and the record in the install folder.
void install(const velmora::testing::TempFolder& dir, const formats::SaveFile& save)
{
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    ASSERT_TRUE(formats::writeSaveFile(dir.file("velmora.sav"), save));
}

//! What the tour saw, checked after the run.
struct Tour
{
    int frame = 0;
    int logoFrames = 0;
    int loadingFrames = 0;
    int loadStepsSeen = 0;
    bool titleShown = false;
    unsigned titleTouchedAt = 0;
    //! Frames at which the boy began to fall and had landed.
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

namespace
{
//! The colour (ARGB) of a picture of colour top drawn at alpha (0-255)
//! over the colour under, as the blending rounds it.
uint32_t over(uint32_t top, uint32_t under, int alpha)
{
    const auto part = [&](int shift) {
        const int t = (top >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        return static_cast<uint32_t>((t * alpha + u * (255 - alpha) + 127) / 255) << shift;
    };
    return 0xFF000000u | part(16) | part(8) | part(0);
}

uint32_t argbOf(const Pixel& p)
{
    return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

//! The read-back equals the colour but for the blending's rounding.
bool exactly(const Pixel& p, uint32_t argb)
{
    return velmora::testing::nearColour(p, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 4);
}

//! The logo's middle row lies 46 pixels below the screen's (its world
//! lowered by 8): points in its left and right halves, over the lower
//! title picture.
const int k_logoY = 206;
const int k_logoLeftX = 224, k_logoRightX = 256;

//! Points of the four title quarters where the menu under the swirl stays
//! empty (black) while the boy falls.
const std::array<std::array<int, 2>, 4> k_swirlPoints = {{{100, 100}, {380, 100}, {100, 230}, {380, 230}}};

//! A phone loads the menus slower than this machine: the tour holds one
//! loading frame until the logo's three seconds are up, so that the loading
//! page takes the logo's place while the menus still load.
void holdTillTheLogoEnds(const MenuManager& menus)
{
    const unsigned shown = GetCurrentTimeMiliseconds() - static_cast<unsigned>(menus.m_logoStartTime);
    if (shown < 3000)
        SDL_Delay(3000 - shown);
}

//! The pixels of the hero's body colour (the menus show the sample hero as
//! their boy) on his run from loading point step to the next: the box from
//! the one point to the other, as high as he stands there (some 1700
//! pixels over his depth), widened by his half width.
int boyBodyPixels(const RGBAPixels& px, int step)
{
    const int* from = BOY_POS_IN_LOADING_MENU[step];
    const int* to = BOY_POS_IN_LOADING_MENU[std::min(step + 1, 9)];
    const uint32_t body = velmora::testing::argbOf(formats::PlayerKit::HeroBody);
    const int top = std::min(from[1], to[1]) - 1700 / from[2], bottom = std::max(from[1], to[1]);
    int count = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, 319); ++y)
        for (int x = std::max(std::min(from[0], to[0]) - 15, 0); x <= std::min(std::max(from[0], to[0]) + 15, 479); ++x)
            count += isLit(logical(px, x, y), body) ? 1 : 0;
    return count;
}
} // namespace

TEST(MenuTour, LogoTitleLandingMainPagePlayPageNewGame)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    // A player who chose English before and has not played yet.
    install(dir, englishPlayer());
    if (HasFatalFailure())
        return;

    Screenshots shots;
    Tour tour;
    // The loading frame held till the logo's time is up; the loading page
    // seen.
    struct
    {
        bool held = false, pageSeen = false;
    } loading;
    // The logo at the first title frame and half a second later: the
    // effect's alpha of the drawn frame and the logo's two halves.
    struct
    {
        int firstFrame = 0;
        bool touched = false;
        std::array<int, 2> alpha{{-1, -1}};
        std::array<Pixel, 2> left{}, right{};
        RGBAPixels title; //!< the title as it was touched
    } logo;
    // The swirl's first frame, the first from 400 ms on and the end.
    struct
    {
        int startFrame = 0, midFrame = 0, endFrame = 0;
        int startAlpha = -1, midAlpha = -1;
        std::array<Pixel, 4> start{};
        Pixel middle{}, corner{}, end{};
    } swirl;
    velmora::testing::ShellRunGuard shell;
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
                {
                    shots.take("01_logo.tga", px);
                    // The logo's picture (its colour around the name) is
                    // centred on the screen's centre.
                    int x0 = 480, x1 = -1, y0 = 320, y1 = -1;
                    for (int y = 0; y < 320; ++y)
                        for (int x = 0; x < 480; ++x)
                            if (is(logical(px, x, y), sd::bankFrameColour(55, 0)))
                            {
                                x0 = std::min(x0, x);
                                x1 = std::max(x1, x);
                                y0 = std::min(y0, y);
                                y1 = std::max(y1, y);
                            }
                    EXPECT_EQ(x1 - x0 + 1, sd::LOGO_WIDTH);
                    EXPECT_EQ(y1 - y0 + 1, sd::LOGO_HEIGHT);
                    EXPECT_NEAR((x0 + x1 + 1) / 2.0, 240.0, 2.0) << x0 << " to " << x1;
                    EXPECT_NEAR((y0 + y1 + 1) / 2.0, 160.0, 2.0) << y0 << " to " << y1;
                }
                EXPECT_TRUE(is(logical(px, 150, 160), sd::bankFrameColour(55, 0))) << rgb(logical(px, 150, 160));
                EXPECT_TRUE(is(logical(px, 20, 20), 0xFFFFFFFF)) << rgb(logical(px, 20, 20));
                EXPECT_TRUE(is(logical(px, 460, 300), 0xFFFFFFFF)) << rgb(logical(px, 460, 300));
            }
            // Once the first loading step has made the boy, the logo's time
            // runs out while the 3D menu still loads.
            if (!loading.held && menus->m_boyState == -1 && menus->m_logoStartTime >= 0 && menus->m_loadStep >= 2)
            {
                loading.held = true;
                holdTillTheLogoEnds(*menus);
            }
            // The loading page: the boy runs from the point where he was put
            // to the next, drawn there by the interface camera.
            if (loading.held && top && top->m_id == MENU_PAGE_LOAD)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                if (!loading.pageSeen)
                    shots.take("01b_loading.tga", px);
                loading.pageSeen = true;
                const int step = static_cast<const MenuPage_Load*>(top)->m_boyStep;
                EXPECT_GE(boyBodyPixels(px, step), 150) << "point " << step;
            }
            // The 3D menu's ten loading steps are done.
            if (menus->m_loadStep >= 10)
            {
                EXPECT_TRUE(loading.pageSeen) << "the loading page shows while the 3D menu loads";
            }
        }
        GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState());
        const MenuEffect* effect = game->m_pMenuEffect;
        if (!tour.titleShown && game->m_nGameState == GAME_STATE_SPLASH && title && title->m_nFrameCounter >= 1)
        {
            const RGBAPixels px = velmora::testing::readPixelsRGBA();
            shots.take("02_title.tga", px);
            EXPECT_TRUE(is(logical(px, 60, 40), sd::SPLASH1_LEFT)) << rgb(logical(px, 60, 40));
            EXPECT_TRUE(is(logical(px, 420, 300), sd::SPLASH2_RIGHT)) << rgb(logical(px, 420, 300));
            tour.titleShown = true;
            logo.firstFrame = tour.frame;
            logo.alpha[0] = effect ? effect->m_alpha : -1;
            logo.left[0] = logical(px, k_logoLeftX, k_logoY);
            logo.right[0] = logical(px, k_logoRightX, k_logoY);
        }
        // Half a second later (15 frames of 33 ms) the logo has faded further
        // in; then the touch.
        else if (tour.titleShown && !logo.touched && game->m_nGameState == GAME_STATE_SPLASH &&
                 tour.frame == logo.firstFrame + 15)
        {
            logo.title = velmora::testing::readPixelsRGBA();
            shots.take("03_title_logo.tga", logo.title);
            logo.alpha[1] = effect ? effect->m_alpha : -1;
            logo.left[1] = logical(logo.title, k_logoLeftX, k_logoY);
            logo.right[1] = logical(logo.title, k_logoRightX, k_logoY);
            logo.touched = true;
            tour.titleTouchedAt = now;
            tap(240, 160);
        }
        // The touched title swirls away over the menu.
        if (logo.touched && game->m_nGameState == GAME_STATE_MAIN_MENU && effect &&
            effect->m_type == MENU_EFFECT_ROTATE && effect->m_isRunning)
        {
            const bool running = effect->m_time < effect->m_transformTime;
            if (!swirl.startFrame && running)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("04_swirl_start.tga", px);
                swirl.startFrame = tour.frame;
                swirl.startAlpha = effect->m_alpha;
                for (size_t k = 0; k < k_swirlPoints.size(); ++k)
                    swirl.start[k] = logical(px, k_swirlPoints[k][0], k_swirlPoints[k][1]);
            }
            if (!swirl.midFrame && running && effect->m_time >= 400)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("05_swirl.tga", px);
                swirl.midFrame = tour.frame;
                swirl.midAlpha = effect->m_alpha;
                swirl.middle = logical(px, 200, 130);
                swirl.corner = logical(px, 440, 30);
            }
            if (!swirl.endFrame && !running)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("06_swirl_end.tga", px);
                swirl.endFrame = tour.frame;
                swirl.end = logical(px, 100, 100);
            }
        }
        if (game->m_nGameState == GAME_STATE_MAIN_MENU && menus)
        {
            if (menus->m_boyState == 1 && tour.landingStartedAt == 0)
                tour.landingStartedAt = static_cast<unsigned>(tour.frame);
            if (menus->m_boyState == 2 && tour.landedAt == 0)
                tour.landedAt = static_cast<unsigned>(tour.frame);
            if (!tour.mainReady && top && top->m_id == MENU_PAGE_MAIN_MENU && top->m_isReady)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("07_main_page.tga", px);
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
                shots.take("08_play_page.tga", px);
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

    // The ripple logo fades in over the title's lower picture: each read is
    // the logo's half at the effect's alpha of that frame over the picture,
    // and half a second later more of the logo shows (its left half's red
    // and its right half's blue rise).
    ASSERT_TRUE(logo.touched) << seen;
    EXPECT_LT(logo.alpha[0], logo.alpha[1]);
    for (int r = 0; r < 2; ++r)
    {
        SCOPED_TRACE(r);
        const uint32_t left = over(sd::LOGO_LEFT, sd::SPLASH2_LEFT, logo.alpha[r]);
        const uint32_t right = over(sd::LOGO_RIGHT, sd::SPLASH2_RIGHT, logo.alpha[r]);
        EXPECT_TRUE(exactly(logo.left[r], left)) << rgb(logo.left[r]) << " at alpha " << logo.alpha[r];
        EXPECT_TRUE(exactly(logo.right[r], right)) << rgb(logo.right[r]) << " at alpha " << logo.alpha[r];
    }
    EXPECT_GT(logo.left[1][0], logo.left[0][0]);
    EXPECT_GT(logo.right[1][2], logo.right[0][2]);

    // The touch captured the title, which the rotate draws over the empty
    // menu: at its first frame every quarter of the title is in place at the
    // effect's alpha.
    const uint32_t black = 0xFF000000u;
    ASSERT_NE(swirl.startFrame, 0) << seen;
    for (size_t k = 0; k < k_swirlPoints.size(); ++k)
    {
        const Pixel touched = logical(logo.title, k_swirlPoints[k][0], k_swirlPoints[k][1]);
        EXPECT_TRUE(exactly(swirl.start[k], over(argbOf(touched), black, swirl.startAlpha)))
            << k << ": " << rgb(swirl.start[k]) << " for " << rgb(touched) << " at alpha " << swirl.startAlpha;
    }
    // From 400 ms on the disc has turned the middle: above left of the
    // middle another quarter shows, while a far corner is still in place.
    ASSERT_NE(swirl.midFrame, 0) << seen;
    const Pixel middleWas = logical(logo.title, 200, 130), cornerWas = logical(logo.title, 440, 30);
    EXPECT_FALSE(is(swirl.middle, over(argbOf(middleWas), black, swirl.midAlpha))) << rgb(swirl.middle);
    EXPECT_TRUE(exactly(swirl.corner, over(argbOf(cornerWas), black, swirl.midAlpha))) << rgb(swirl.corner);
    // Within its 1000 ms (frames take 30 ms or more) nothing of it remains:
    // the empty menu is black again.
    ASSERT_NE(swirl.endFrame, 0) << seen;
    EXPECT_LE(swirl.endFrame - swirl.startFrame, 34);
    EXPECT_EQ(rgb(swirl.end), "0,0,0");

    ASSERT_TRUE(tour.mainReady) << seen;
    // The boy falls after the touch and has landed (his landing clip
    // played out) when the main page comes.
    ASSERT_NE(tour.landingStartedAt, 0u);
    ASSERT_NE(tour.landedAt, 0u);
    EXPECT_GT(tour.landedAt, tour.landingStartedAt) << "frames: the fall, then the landing";
    EXPECT_GE(tour.titleTouchedAt, 1u);
    // The play button's label is in the middle of the button.
    // The seven door rooms, each with its doors' animator files (and one
    // more) as far as the game loads them.
    EXPECT_EQ(tour.roomsLoaded, 7);
    EXPECT_EQ(tour.roomAnimators, (std::array<int, 7>{7, 5, 5, 5, 5, 5, 3}));
    EXPECT_TRUE(is(tour.playButton, sd::bankFrameColour(1, 12))) << rgb(tour.playButton);
    ASSERT_TRUE(tour.playReady) << seen;
    EXPECT_FALSE(tour.continueShown) << "nothing to continue on a fresh record";
    EXPECT_EQ(tour.requestedLevel, LEVEL_INDEX_INTRO) << seen;
}

namespace
{
//! One page of the word tour: the page awaited, the words it must show in
//! the language then chosen, and the tap that leaves it.
struct WordStop
{
    int page;
    int language;
    Words words;
    int tapX, tapY;
};
} // namespace

// The front end's pages in the words of the sample table: main, options,
// extras and play in English; then French chosen on the language page, and
// the options, main and play pages in French.
TEST(MenuTour, PagesDrawTheirWordsInEnglishAndThenInFrench)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    install(dir, englishPlayer());
    if (HasFatalFailure())
        return;

    const Words mainUK = {{1, L"Main menu"}, {2, L"Play"}, {5, L"Options"}};
    const int BACK_X = 448, BACK_Y = 297;
    const std::vector<WordStop> stops = {
        {MENU_PAGE_MAIN_MENU, LANGUAGE_UK, mainUK, 280, 160},
        {MENU_PAGE_OPTIONS, LANGUAGE_UK, {{5, L"Options"}, {16, L"Sound"}, {19, L"Language"}, {11, L"Messages"}},
         BACK_X, BACK_Y},
        {MENU_PAGE_MAIN_MENU, LANGUAGE_UK, mainUK, 453, 297},
        {MENU_PAGE_EXTRA, LANGUAGE_UK, {{10, L"Extras"}, {12, L"Help"}, {13, L"About"}}, BACK_X, BACK_Y},
        {MENU_PAGE_MAIN_MENU, LANGUAGE_UK, mainUK, 240, 70},
        {MENU_PAGE_PLAY, LANGUAGE_UK, {{2, L"Play"}, {4, L"New game"}}, BACK_X, BACK_Y},
        {MENU_PAGE_MAIN_MENU, LANGUAGE_UK, mainUK, 280, 160},
        {MENU_PAGE_OPTIONS, LANGUAGE_UK, {}, 280, 160},
        // The French flag: second of the top row, 50 right of the centred
        // layout in the front end.
        {MENU_PAGE_LANGUAGE, LANGUAGE_UK, {{19, L"Language"}}, 290, 130},
        {MENU_PAGE_LANGUAGE, LANGUAGE_FR, {{19, L"Langue"}}, BACK_X, BACK_Y},
        {MENU_PAGE_OPTIONS, LANGUAGE_FR, {{5, L"Options"}, {16, L"Son"}, {19, L"Langue"}, {11, L"Messages"}},
         BACK_X, BACK_Y},
        {MENU_PAGE_MAIN_MENU, LANGUAGE_FR, {{1, L"Menu"}, {2, L"Jouer"}, {5, L"Options"}}, 240, 70},
        {MENU_PAGE_PLAY, LANGUAGE_FR, {{2, L"Jouer"}, {4, L"Nouveau jeu"}}, BACK_X, BACK_Y},
        {MENU_PAGE_MAIN_MENU, LANGUAGE_FR, {}, 280, 160},
        {MENU_PAGE_OPTIONS, LANGUAGE_FR, {}, 280, 160},
        // The Japanese flag: last of the bottom row.
        {MENU_PAGE_LANGUAGE, LANGUAGE_FR, {}, 410, 190},
        {MENU_PAGE_LANGUAGE, LANGUAGE_JP, {{19, wide(u"言語")}}, BACK_X, BACK_Y},
        {MENU_PAGE_OPTIONS, LANGUAGE_JP,
         {{5, wide(u"オプション")}, {16, wide(u"サウンド")}, {19, wide(u"言語")}, {11, wide(u"メッセージ")}}, -1, -1}};
    const bool japaneseScript = sd::japaneseScript();
    // The flags' centres on the front end's language page.
    const int flagX[3] = {170, 290, 410}, flagY[2] = {130, 190};
    std::array<std::vector<uint32_t>, 6> flags;
    int japaneseInk = -1, japaneseInkPast = -1;
    // A grey box of 200 x 100 with its four ornaments 10 out, drawn alone
    // on black between two of the game's frames.
    const irr::core::rect<int> box(140, 110, 340, 210);
    RGBAPixels boxed;

    Screenshots shots;
    PaintRecorder paints;
    size_t stop = 0;
    int frame = 0, arrived = 0;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        ++frame;
        CMainGame* game = getGame();
        MenuManager* menus = game->m_pMenuManager;
        const zqMenu* top = menus ? menus->TopPage() : nullptr;
        if (GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState()))
        {
            if (title->m_nFrameCounter == 1)
                tap(240, 160);
        }
        else if (stop < stops.size() && top && top->m_id == stops[stop].page && top->m_isReady &&
                 game->m_pStringManager && game->m_pStringManager->m_nLanguage == stops[stop].language)
        {
            // Ten frames at rest, then what the last one drew.
            if (++arrived >= 10)
            {
                const WordStop& s = stops[stop];
                const std::string name = std::to_string(stop) + "_page_" + std::to_string(s.page) +
                                         (s.language == LANGUAGE_FR ? "_fr" : s.language == LANGUAGE_JP ? "_jp" : "_uk");
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take(name + ".tga", px);
                if (stop == 0)
                {
                    irr::video::IVideoDriver* driver = game->m_pDriver;
                    driver->beginScene(true, true, irr::video::SColor(0xFF000000));
                    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                    glClear(GL_COLOR_BUFFER_BIT);
                    driver->beginScene2D(true);
                    irr::core::dimension2d<int> offset(10, 10);
                    menus->DrawGrayRect(box, irr::video::SColor(0xFF000000), 4, &offset, false);
                    driver->endScene2D();
                    boxed = velmora::testing::readPixelsRGBA();
                    shots.take("grey_box.tga", boxed);
                    driver->endScene();
                }
                if (s.language != LANGUAGE_JP || japaneseScript)
                    expectWords(paints, s.language, s.words, name);
                if (s.page == MENU_PAGE_LANGUAGE && s.language == LANGUAGE_UK)
                    for (int f = 0; f < 6; ++f)
                        for (int y = flagY[f / 3] - 18; y < flagY[f / 3] + 18; ++y)
                            for (int x = flagX[f % 3] - 30; x < flagX[f % 3] + 30; ++x)
                                flags[static_cast<size_t>(f)].push_back(argbOf(logical(px, x, y)));
                // The title "言語" in the Japanese form of font 2: ink of
                // the font's colour in its two 24-pixel cells from (8, 8),
                // none right after them.
                if (s.page == MENU_PAGE_LANGUAGE && s.language == LANGUAGE_JP)
                {
                    japaneseInk = japaneseInkPast = 0;
                    for (int y = 8; y < 32; ++y)
                        for (int x = 8; x < 8 + 72; ++x)
                            if (is(logical(px, x, y), 0xFFFF60A0))
                                ++(x < 8 + 48 ? japaneseInk : japaneseInkPast);
                }
                if (s.tapX >= 0)
                    tap(s.tapX, s.tapY);
                else
                    pushQuit();
                ++stop;
                arrived = 0;
            }
        }
        else
            arrived = 0;
        if (frame == 4000)
            pushQuit();
        paints.clear();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(stop, stops.size()) << "the tour stopped at page " << (stop < stops.size() ? stops[stop].page : -1);

    // The six flags differ from each other; the first is the UK's: red
    // in the middle of its cross, blue between the crosses, white beside
    // the red.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
        {
            int differ = 0;
            for (size_t i = 0; i < flags[0].size(); ++i)
                differ += flags[static_cast<size_t>(a)][i] != flags[static_cast<size_t>(b)][i] ? 1 : 0;
            EXPECT_GE(differ, 300) << "flags " << a << " and " << b;
        }
    ASSERT_EQ(flags[0].size(), 60u * 36u);
    const auto flagPixel = [&](int x, int y) { return flags[0][static_cast<size_t>(y) * 60 + x]; };
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {16, 8, 0})
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 12)
                return false;
        return true;
    };
    EXPECT_TRUE(near(flagPixel(30, 18), 0xFFC8102E)) << std::hex << flagPixel(30, 18);
    EXPECT_TRUE(near(flagPixel(20, 3), 0xFF012169)) << std::hex << flagPixel(20, 3);
    EXPECT_TRUE(near(flagPixel(25, 8), 0xFFFFFFFF)) << std::hex << flagPixel(25, 8);
    // The box's frame: its 2-pixel edges on the rectangle's sides, and
    // nothing drawn farther than 10 pixels out of it.
    ASSERT_FALSE(boxed.bytes.empty());
    EXPECT_TRUE(is(logical(boxed, 240, 110), sd::bankFrameColour(61, 2))) << rgb(logical(boxed, 240, 110));
    EXPECT_TRUE(is(logical(boxed, 240, 208), sd::bankFrameColour(61, 2))) << rgb(logical(boxed, 240, 208));
    EXPECT_TRUE(is(logical(boxed, 140, 160), sd::bankFrameColour(61, 3))) << rgb(logical(boxed, 140, 160));
    EXPECT_TRUE(is(logical(boxed, 339, 160), sd::bankFrameColour(61, 16))) << rgb(logical(boxed, 339, 160));
    int outside = 0, inked = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if (argbOf(logical(boxed, x, y)) != 0xFF000000u)
            {
                ++inked;
                const bool near10 = x >= box.UpperLeftCorner.X - 10 && x < box.LowerRightCorner.X + 10 &&
                                    y >= box.UpperLeftCorner.Y - 10 && y < box.LowerRightCorner.Y + 10;
                outside += near10 ? 0 : 1;
            }
    EXPECT_EQ(outside, 0) << "pixels drawn more than 10 out of the box";
    EXPECT_GE(inked, 2 * (200 + 100) * 2 - 16);
    if (japaneseScript)
    {
        EXPECT_GE(japaneseInk, 60) << "the glyphs of the Japanese title";
        EXPECT_EQ(japaneseInkPast, 0);
    }
}

namespace
{
//! A finger's press, move or release at logical point (x, y), delivered by
//! the game's next frame.
void pushMouse(Uint8 type, int x, int y)
{
    const irr::core::position2d<int> p = velmora::testing::windowPointOf(getGame()->m_pDriver, x, y);
    SDL_Event e{};
    if (type == SDL_MOUSEMOTION)
    {
        e.type = SDL_MOUSEMOTION;
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
        e.motion.x = static_cast<Uint16>(p.X);
        e.motion.y = static_cast<Uint16>(p.Y);
    }
    else
        e = velmora::testing::mouseButtonEvent(type, p, 0);
    SDL_PushEvent(&e);
}

//! The application losing (0) or regaining (1) the input focus.
void pushFocus(Uint8 gain)
{
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = gain;
    e.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    SDL_PushEvent(&e);
}

//! A frame's colour drawn at alpha (0-255) over black.
uint32_t overBlack(uint32_t argb, uint32_t alpha)
{
    const auto part = [&](int shift) { return (((argb >> shift) & 0xFF) * alpha + 127) / 255 << shift; };
    return 0xFF000000u | part(16) | part(8) | part(0);
}

//! The steps of the tour past the play page.
enum Step
{
    TO_PLAY_PAGE,
    TO_WORLD_ROOM,
    IN_WORLD_ROOM,
    DRAG,
    ARROW_RIGHT,
    TO_DOOR_0,
    DOOR_0,
    INTO_DOOR_0,
    LEVEL_ROOM,
    LEVEL_DOOR_0,
    INTO_LEVEL,
    IN_LEVEL,
    TWO_LIVES,
    PAUSE,
    SUSPENDED,
    RESUMED,
    DONE
};

//! The camera's turn still to make, in degrees.
float pendingTurn()
{
    const CLevel* level = getGame()->m_pLevel;
    return level ? level->m_Camera.m_fTurnAngle : 0.0f;
}

//! The door room at rest: no turn, the boy standing, no iris.
bool settled()
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    const SpecialFXManager* fx = getGame()->m_pSpecialFX;
    return pendingTurn() == 0.0f && menus && !menus->m_boyRunning && (!fx || fx->m_circleState == 0);
}

struct RoomTour
{
    int frame = 0;
    Step step = TO_PLAY_PAGE;
    int stepFrame = 0; //!< the tour's frame when the step began
    int calm = 0;      //!< frames the room has been at rest
    bool mainReady = false;
    bool playReady = false;
    bool worldRoomShown = false;
    Pixel door{}, band{}, bandInside{}, lives{};
    // The drag: the turn it asked for, the door the camera settled on and
    // the boy's door then.
    float dragTurn = 0.0f;
    bool boyWalked = false;
    int dragDoor = -1, dragBoyDoor = -1;
    Pixel dragDoorPixel{};
    // The right arrow: the door before and after.
    int arrowFrom = -1, arrowDoor = -1, arrowBoyDoor = -1;
    // Door 0: the boy's door after the first tap, the iris's rows after the
    // second, the room that opened.
    int door0BoyDoor = -1;
    bool irisClosed = false;
    int levelRoomBoyDoor = -1;
    bool levelRoomShown = false;
    // The level: the states it passed, the loading page, the HUD.
    bool loadingPageSeen = false;
    int startedLevel = -1;
    bool inLevel = false;
    bool hudShown = false;
    Pixel pauseButton{}, padBase{};
    int livesFrame = -1;
    //! The lives counter's box with 3 lives, then with 2.
    std::array<std::vector<uint32_t>, 2> livesBox;
    // The pause menu: its entries, what a suspend and resume left of it.
    bool pauseMenuShown = false;
    std::array<int, 3> entryY{};
    bool pauseKept = false;
    int levelAfterFocus = -1;
    bool pauseClosed = false;
    std::vector<int> states;

    void next(Step s)
    {
        step = s;
        stepFrame = frame;
    }
};
} // namespace

namespace
{
//! The HUD's lives counter: the box of its digit (14 x 18 at 117, 36).
std::vector<uint32_t> livesBox(const RGBAPixels& px)
{
    std::vector<uint32_t> box;
    for (int y = 36; y < 54; ++y)
        for (int x = 117; x < 131; ++x)
            box.push_back(argbOf(logical(px, x, y)));
    return box;
}

//! Notes the game's state when it changed since the last frame. A state
//! entered and left within one frame (the start of a level goes on to the
//! loading at once) is seen as the state the current one was entered from.
void noteState(std::vector<int>& states)
{
    const CMainGame* game = getGame();
    if (!states.empty() && states.back() == game->m_nGameState)
        return;
    const int passed = game->m_nPrevGameState;
    if (!states.empty() && passed >= 0 && passed != states.back() && passed != game->m_nGameState)
        states.push_back(passed);
    states.push_back(game->m_nGameState);
}

//! The colours of a frame, each once, in order.
std::vector<uint32_t> coloursOf(const RGBAPixels& px)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
        {
            const Pixel p = logical(px, x, y);
            out.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

//! What a frame of the closing iris shows: whether rows 0 and 319 are black
//! from end to end, the pixels in colours the room did not have (but for
//! the walking boy's, whose light changes as he turns), the box round every
//! pixel that is not black, and the pixels that are not black outside the
//! round hole (diameter the iris's radius, centred on the menu boy's screen
//! point lifted by 20 pixels, as the game places it).
struct IrisView
{
    bool edgeRowsBlack = true;
    int foreign = 0;
    int left = 480, top = 320, right = -1, bottom = -1;
    int outsideHole = 0;
};

IrisView irisView(const RGBAPixels& px, const std::vector<uint32_t>& roomColours, irr::core::position2d<int> centre,
                  int diameter)
{
    IrisView v;
    // The hole's edge is as fine as its picture (64 texels across in the
    // sample data), blended over a pixel.
    const float reach = diameter * 0.5f + diameter / 64.0f + 1.0f;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
        {
            const Pixel p = logical(px, x, y);
            if (is(p, 0xFF000000))
                continue;
            if (y == 0 || y == 319)
                v.edgeRowsBlack = false;
            v.foreign += !std::binary_search(roomColours.begin(), roomColours.end(),
                                             uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) &&
                         !isHero(p);
            const float dx = x + 0.5f - centre.X, dy = y + 0.5f - centre.Y;
            v.outsideHole += dx * dx + dy * dy > reach * reach;
            v.left = std::min(v.left, x);
            v.top = std::min(v.top, y);
            v.right = std::max(v.right, x);
            v.bottom = std::max(v.bottom, y);
        }
    return v;
}
} // namespace

TEST(MenuTour, ContinueWorldRoomLevelRoomLevelStartHudPause)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    // A player who has played level 0 of world 0.
    formats::SaveFile save = englishPlayer();
    save.worldStates[0] = LEVEL_STATE_PLAYED;
    save.levelStates[0] = LEVEL_STATE_PLAYED;
    install(dir, save);
    if (HasFatalFailure())
        return;

    Screenshots shots;
    RoomTour tour;
    // The closing iris: the room's colours before it, its radius and what
    // the frame showed.
    std::vector<uint32_t> roomColours;
    int irisRadius = -1;
    IrisView iris;
    // What each frame painted.
    PaintRecorder paints;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        ++tour.frame;
        CMainGame* game = getGame();
        MenuManager* menus = game->m_pMenuManager;
        noteState(tour.states);
        const zqMenu* top = menus ? menus->TopPage() : nullptr;
        const int topId = top ? top->m_id : -1;
        const int inStep = tour.frame - tour.stepFrame;

        switch (tour.step)
        {
        case TO_PLAY_PAGE:
            if (GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState()))
            {
                if (title->m_nFrameCounter == 1)
                    tap(240, 160);
            }
            else if (!tour.mainReady && topId == MENU_PAGE_MAIN_MENU && top->m_isReady)
            {
                tour.mainReady = true;
                tap(240, 70);
            }
            else if (topId == MENU_PAGE_PLAY && top->m_isReady)
            {
                tour.playReady = true;
                tap(240, 70);
                tour.next(TO_WORLD_ROOM);
            }
            break;
        case TO_WORLD_ROOM:
            if (topId == MENU_PAGE_SELECT_WORLD)
                tour.next(IN_WORLD_ROOM);
            break;
        case IN_WORLD_ROOM:
            // The camera has turned in and the boy walked to his door.
            tour.calm = settled() ? tour.calm + 1 : 0;
            if (inStep > 10 && tour.calm >= 10)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("05_world_room.tga", px);
                expectWords(paints, LANGUAGE_UK,
                            {{55, L"Green Hills"}, {54, L"Touch a door to walk to it, touch it again to go in."}},
                            "world room");
                tour.worldRoomShown = true;
                tour.door = logical(px, 240, 100);
                // The caption box's top edge (2 pixels from y 13) and the
                // top left of the lives count's "3" (its digit at 98, 248).
                tour.band = logical(px, 240, 14);
                tour.bandInside = logical(px, 240, 17);
                tour.lives = logical(px, 100, 250);
                tour.next(DRAG);
            }
            break;
        case DRAG:
            // A third of the screen to the left, over three frames.
            if (inStep == 1)
                pushMouse(SDL_MOUSEBUTTONDOWN, 320, 160);
            else if (inStep == 2)
                pushMouse(SDL_MOUSEMOTION, 240, 160);
            else if (inStep == 3)
                pushMouse(SDL_MOUSEMOTION, 160, 160);
            else if (inStep == 4)
            {
                tour.dragTurn = pendingTurn();
                pushMouse(SDL_MOUSEBUTTONUP, 160, 160);
            }
            else
            {
                tour.boyWalked |= menus->m_boyRunning;
                if (tour.boyWalked && settled())
                {
                    const RGBAPixels px = velmora::testing::readPixelsRGBA();
                    shots.take("06_world_room_dragged.tga", px);
                    tour.dragDoor = top->m_selected;
                    tour.dragBoyDoor = menus->m_boyPosIndex;
                    tour.dragDoorPixel = logical(px, 240, 100);
                    tour.arrowFrom = top->m_selected;
                    tour.boyWalked = false;
                    tap(435, 165);
                    tour.next(ARROW_RIGHT);
                }
            }
            break;
        case ARROW_RIGHT:
            tour.boyWalked |= menus->m_boyRunning;
            if (inStep > 2 && tour.boyWalked && settled())
            {
                tour.arrowDoor = top->m_selected;
                tour.arrowBoyDoor = menus->m_boyPosIndex;
                tour.next(TO_DOOR_0);
            }
            break;
        case TO_DOOR_0:
            // The left arrow, a door at a time, back to door 0.
            tour.boyWalked |= menus->m_boyRunning;
            if (inStep == 1 || (inStep > 2 && tour.boyWalked && settled()))
            {
                tour.boyWalked = false;
                if (top->m_selected == 0)
                {
                    // He walked to the door in front as the camera settled.
                    tour.door0BoyDoor = menus->m_boyPosIndex;
                    roomColours = coloursOf(velmora::testing::readPixelsRGBA());
                    tap(240, 110);
                    tour.next(INTO_DOOR_0);
                }
                else
                    tap(45, 165);
            }
            break;
        case DOOR_0:
            tour.boyWalked |= menus->m_boyRunning;
            if (inStep > 2 && tour.boyWalked && settled() && top->m_actionTime == -1)
            {
                tour.door0BoyDoor = menus->m_boyPosIndex;
                tap(240, 110);
                tour.next(INTO_DOOR_0);
            }
            break;
        case INTO_DOOR_0:
            // The iris closing, small enough that the bands above and below
            // its hole reach the screen's edges.
            if (!tour.irisClosed && game->m_pSpecialFX && game->m_pSpecialFX->m_circleState == -30 &&
                game->m_pSpecialFX->m_circleRadius <= 200)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("07_world_room_iris.tga", px);
                tour.irisClosed = true;
                irisRadius = game->m_pSpecialFX->m_circleRadius;
                irr::core::vector3df boyAt = menus->m_pMenuBoy->m_pNode->getPosition();
                irr::core::position2d<int> centre = game->m_pScene->GetScreenPos(boyAt, true);
                centre.Y -= 20;
                iris = irisView(px, roomColours, centre, irisRadius);
            }
            if (topId == MENU_PAGE_SELECT_LEVEL)
                tour.next(LEVEL_ROOM);
            break;
        case LEVEL_ROOM:
            tour.calm = settled() ? tour.calm + 1 : 0;
            if (inStep > 10 && tour.calm >= 10)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("08_level_room.tga", px);
                expectWords(paints, LANGUAGE_UK, {{55, L"Green Hills"}, {63, L"Meadow Path"}, {102, L"Best score"}},
                            "level room");
                tour.levelRoomShown = true;
                tour.levelRoomBoyDoor = menus->m_boyPosIndex;
                tour.boyWalked = false;
                tap(240, 110);
                tour.next(LEVEL_DOOR_0);
            }
            break;
        case LEVEL_DOOR_0:
            tour.boyWalked |= menus->m_boyRunning;
            if (game->m_nGameState != GAME_STATE_MAIN_MENU || topId == MENU_PAGE_LOAD)
                tour.next(INTO_LEVEL);
            else if (inStep > 2 && tour.boyWalked && settled() && top->m_actionTime == -1)
            {
                tap(240, 110);
                tour.next(INTO_LEVEL);
            }
            break;
        case INTO_LEVEL:
            if (game->m_nGameState == GAME_STATE_START_LEVEL ||
                game->m_nGameState == GAME_STATE_LEVEL_LOADING ||
                game->m_nNextGameState == GAME_STATE_START_LEVEL)
            {
                tour.loadingPageSeen |= topId == MENU_PAGE_LOAD;
                tour.startedLevel = game->m_pLevel ? game->m_pLevel->m_nLevel : -2;
            }
            if (game->m_nGameState == GAME_STATE_IN_LEVEL)
                tour.next(IN_LEVEL);
            break;
        case IN_LEVEL:
            if (inStep == 30)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("09_level.tga", px);
                tour.inLevel = true;
            }
            // The HUD comes when the level's opening camera has run.
            if (inStep > 30 && game->m_pHUD && game->m_pHUD->m_isShown)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("10_hud.tga", px);
                tour.hudShown = true;
                tour.pauseButton = logical(px, 224, 286);
                // The pad's disc between its left and up arrows.
                tour.padBase = logical(px, 47, 226);
                // The lives counter: the digit frame of "3" (frame 3 + 1 of
                // the icon bank) at its place, and what it shows.
                for (const PaintRecord& r : paints.of(PAINT_CALL_FRAME))
                    if (r.sprite == 9 && r.x == 117 && r.y == 36)
                        tour.livesFrame = r.index;
                tour.livesBox[0] = livesBox(px);
                game->m_pLevel->m_nLives = 2;
                tour.next(TWO_LIVES);
            }
            if (inStep == 900)
                pushQuit();
            break;
        case TWO_LIVES:
            if (inStep == 2)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("10b_hud_two_lives.tga", px);
                tour.livesBox[1] = livesBox(px);
                game->m_pLevel->m_nLives = 3;
                tap(238, 300);
                tour.next(PAUSE);
            }
            if (inStep == 900)
                pushQuit();
            break;
        case PAUSE:
            if (topId == MENU_PAGE_IN_GAME_MENU && top->m_isReady)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("11_pause_menu.tga", px);
                expectWords(paints, LANGUAGE_UK, {{45, L"Pause"}, {47, L"Restart"}, {12, L"Help"}, {5, L"Options"}},
                            "pause menu");
                tour.pauseMenuShown = true;
                for (size_t i = 0; i < 3; ++i)
                    tour.entryY[i] = top->m_items[i].m_y;
                // The player leaves the game and comes back.
                pushFocus(0);
                tour.next(SUSPENDED);
            }
            if (inStep == 300)
                pushQuit();
            break;
        case SUSPENDED:
            if (inStep == 10)
                pushFocus(1);
            if (inStep == 20)
            {
                tour.pauseKept = topId == MENU_PAGE_IN_GAME_MENU && top->m_isReady;
                tour.levelAfterFocus = game->m_nGameState;
                tap(448, 297);
                tour.next(RESUMED);
            }
            break;
        case RESUMED:
            if (topId != MENU_PAGE_IN_GAME_MENU)
            {
                tour.pauseClosed = true;
                tour.next(DONE);
                pushQuit();
            }
            if (inStep == 300)
                pushQuit();
            break;
        case DONE:
            break;
        }
        if (tour.frame == 3000)
            pushQuit();
        paints.clear();
    });
    EXPECT_EQ(rc, 0);
    const std::string seen = ::testing::PrintToString(tour.states);
    ASSERT_TRUE(tour.playReady) << seen;
    ASSERT_TRUE(tour.worldRoomShown) << seen;
    // The box's edge is its 2-pixel piece; below it the box's dark inside.
    EXPECT_TRUE(is(tour.band, sd::bankFrameColour(61, 2))) << rgb(tour.band);
    EXPECT_FALSE(is(tour.bandInside, sd::bankFrameColour(61, 2))) << rgb(tour.bandInside);
    EXPECT_TRUE(is(tour.lives, 0xFFFFFFFF)) << rgb(tour.lives);
    // The drag turned the camera by 200 degrees a screen width, against
    // the finger; it settled on the next door and the boy walked there.
    EXPECT_GT(tour.dragTurn, 0.0f);
    EXPECT_EQ(tour.dragDoor, 2);
    EXPECT_EQ(tour.dragBoyDoor, tour.dragDoor);
    EXPECT_TRUE(is(tour.dragDoorPixel, sd::MENU_DOOR_COLOURS[2])) << rgb(tour.dragDoorPixel);
    EXPECT_EQ(tour.arrowDoor, 4) << tour.arrowFrom;
    EXPECT_EQ(tour.arrowBoyDoor, tour.arrowDoor);
    EXPECT_EQ(tour.door0BoyDoor, 0);
    // The tap on door 0 closed the iris: black outside its hole, rows 0 and
    // 319 from end to end; the room shows only through the hole, a box no
    // wider than the radius, nothing of it outside the round hole, and the
    // iris adds nothing but black.
    ASSERT_TRUE(tour.irisClosed) << seen;
    EXPECT_TRUE(iris.edgeRowsBlack);
    EXPECT_EQ(iris.foreign, 0);
    ASSERT_GE(iris.right, 0) << "nothing of the room shows through the hole";
    EXPECT_LE(iris.right - iris.left + 1, irisRadius) << iris.left << "-" << iris.right;
    EXPECT_LE(iris.bottom - iris.top + 1, irisRadius) << iris.top << "-" << iris.bottom;
    EXPECT_EQ(iris.outsideHole, 0) << "pixels of the room outside the round hole";
    // The room of world 0, the boy at the door of the level played.
    ASSERT_TRUE(tour.levelRoomShown) << seen;
    EXPECT_EQ(tour.levelRoomBoyDoor, 0);
    // Its door 0 starts level 0 through the loading page.
    EXPECT_TRUE(tour.loadingPageSeen) << seen;
    EXPECT_EQ(tour.startedLevel, 0) << seen;
    // The start of the level passes within one frame: the loading was
    // entered from it.
    EXPECT_EQ(tour.states,
              (std::vector<int>{GAME_STATE_BOOT, GAME_STATE_MENU_LOADING, GAME_STATE_SPLASH, GAME_STATE_MAIN_MENU,
                                GAME_STATE_START_LEVEL, GAME_STATE_LEVEL_LOADING, GAME_STATE_IN_LEVEL}));
    EXPECT_TRUE(tour.inLevel) << seen;
    // The HUD: the pause button (frame 41 of the icons, 60 %) at (222, 284)
    // and the pad's base (90 %) at (17, 196), both over the black below
    // the level's floor.
    ASSERT_TRUE(tour.hudShown) << seen;
    EXPECT_TRUE(is(tour.pauseButton, overBlack(sd::bankFrameColour(9, 41), 0x99))) << rgb(tour.pauseButton);
    EXPECT_TRUE(is(tour.padBase, overBlack(sd::bankFrameColour(57, 0), 0xE6))) << rgb(tour.padBase);
    // Three lives draw the digit frame of "3"; with two the counter's box
    // shows other pixels.
    EXPECT_EQ(tour.livesFrame, 4);
    ASSERT_EQ(tour.livesBox[0].size(), 14u * 18u);
    ASSERT_EQ(tour.livesBox[1].size(), 14u * 18u);
    int differ = 0;
    for (size_t i = 0; i < tour.livesBox[0].size(); ++i)
        differ += tour.livesBox[0][i] != tour.livesBox[1][i] ? 1 : 0;
    EXPECT_GE(differ, 8) << "pixels of the lives counter that 3 and 2 lives draw differently";
    // The pause button opens the in-game menu; a suspend and resume keep
    // it; its resume button closes it.
    ASSERT_TRUE(tour.pauseMenuShown) << seen;
    EXPECT_EQ(tour.entryY, (std::array<int, 3>{102, 167, 232}));
    EXPECT_TRUE(tour.pauseKept);
    EXPECT_EQ(tour.levelAfterFocus, GAME_STATE_IN_LEVEL);
    EXPECT_TRUE(tour.pauseClosed) << seen;
}

// The help page opened as a player opens it (main page, extras, "Help"):
// the book is open at the first entry and its hero, the sample hero, stands
// drawn in his colours over his point (320, 88) in the 10th and the 40th
// frame after the page opened: his body over the point, at (320, 50).
TEST(MenuTour, HelpPageShowsTheHeroOfItsFirstEntry)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    install(dir, englishPlayer());
    if (HasFatalFailure())
        return;

    Screenshots shots;
    int frame = 0, arrived = 0, helpFrames = 0;
    std::map<int, int> heroPixels;
    std::map<int, Pixel> heroPoint;
    int entry = -2, bookState = -1;
    velmora::testing::ShellRunGuard shell;
    const int RC = RunGameShell(dir.path().c_str(), [&] {
        ++frame;
        CMainGame* game = getGame();
        MenuManager* menus = game->m_pMenuManager;
        const zqMenu* top = menus ? menus->TopPage() : nullptr;
        if (GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState()))
        {
            if (title->m_nFrameCounter == 1)
                tap(240, 160);
        }
        else if (top && top->m_id == MENU_PAGE_HELP)
        {
            ++helpFrames;
            if (helpFrames == 10 || helpFrames == 40)
            {
                const RGBAPixels px = velmora::testing::readPixelsRGBA();
                shots.take("help_" + std::to_string(helpFrames) + ".tga", px);
                int count = 0;
                for (int y = 30; y <= 88; ++y)
                    for (int x = 290; x <= 350; ++x)
                        count += isHero(logical(px, x, y)) ? 1 : 0;
                heroPixels[helpFrames] = count;
                heroPoint[helpFrames] = logical(px, 320, 50);
                const MenuPage_Help* help = dynamic_cast<const MenuPage_Help*>(top);
                if (help)
                {
                    entry = help->m_tutorial.m_curTutorial;
                    bookState = help->m_tutorial.m_bookState;
                }
            }
            if (helpFrames == 40)
                pushQuit();
        }
        else if (top && top->m_isReady && (top->m_id == MENU_PAGE_MAIN_MENU || top->m_id == MENU_PAGE_EXTRA))
        {
            // Ten frames at rest, then the tap: extras, then "Help".
            if (++arrived >= 10)
            {
                if (top->m_id == MENU_PAGE_MAIN_MENU)
                    tap(453, 297);
                else
                    tap(240, 70);
                arrived = 0;
            }
        }
        else
            arrived = 0;
        if (frame == 3000)
            pushQuit();
    });
    EXPECT_EQ(RC, 0);
    ASSERT_EQ(helpFrames, 40) << "the help page was not reached";
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(bookState, DYNAMIC_BOOK_OPEN);
    for (int at : {10, 40})
    {
        EXPECT_GE(heroPixels[at], 300) << "frame " << at;
        EXPECT_TRUE(isHero(heroPoint[at])) << "frame " << at << ": " << rgb(heroPoint[at]);
    }
}
