// Level 0 of the sample data played through the whole game at 33 ms a
// frame: the player lands and stays, the camera and the panorama follow
// him, the pad and a touch move him, the pit kills him; damaged copies of
// the level are refused and the game goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "DiskAudio.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GamePad.h"
#include "GameShell.h"
#include "HeadlessGL.h"
#include "ICameraSceneNode.h"
#include "ISceneNode.h"
#include "LevelResource.h"
#include "LevelZeroRun.h"
#include "PackedFile.h"
#include "SampleData.h"
#include "SampleLevel.h"
#include "Scene3d.h"
#include "TouchDriver.h"

namespace sd = velmora::sampledata;
namespace l0 = velmora::sampledata::level0;
using velmora::testing::LevelRun;
using velmora::testing::pushQuit;
using velmora::testing::runLevelZero;
using velmora::testing::RGBAPixels;

namespace
{
using Pixel = std::array<unsigned char, 4>;

//! The surface pixel of logical point (x, y) (480 x 320, orientation 3) on
//! the 320 x 480 window.
Pixel logical(const RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}

bool is(const Pixel& p, uint32_t argb, int tolerance = 40)
{
    return velmora::testing::nearColour(p, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, tolerance);
}

//! The colour half way between two (ARGB, opaque).
uint32_t mean(uint32_t a, uint32_t b)
{
    uint32_t m = 0xFF000000u;
    for (int shift : {0, 8, 16})
        m |= (((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2) << shift;
    return m;
}

std::string rgb(const Pixel& p)
{
    std::ostringstream s;
    s << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    return s.str();
}

//! Where a world point shows, in logical screen coordinates.
irr::core::position2d<int> screenOf(Scene3d* scene, irr::core::vector3df p)
{
    return scene->GetScreenPos(p, true);
}

GamePad* pad()
{
    return getGame()->m_pGamePads ? getGame()->m_pGamePads->GetGamePad(0) : nullptr;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

//! Level 0's entry of "scripts.bar" replaced by entry (the others kept).
void writeScripts(const std::string& folder, const formats::LevelEntry& entry)
{
    ASSERT_TRUE(formats::writePackedFile(folder + "/scripts.bar", sd::levelZeroScripts(entry)));
}

struct Damage
{
    const char* id;
    void (*damage)(const std::string& folder);
    const char* line; //!< the reason the level gives
};

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.id;
}

const Damage k_damages[] = {
    {"ScriptsCutShort",
     [](const std::string& folder) {
         formats::Bytes content = sd::levelZeroScripts();
         content.resize(content.size() / 2);
         ASSERT_TRUE(formats::writePackedFile(folder + "/scripts.bar", content));
     },
     "entry 1 of \"scripts.bar\" not read (-1)"},
    {"LinkPastTheWayPoints",
     [](const std::string& folder) {
         formats::LevelEntry entry = sd::levelZero().level.entry;
         entry.waypoints[1].links = {static_cast<int16_t>(entry.waypoints.size() + 5)};
         writeScripts(folder, entry);
     },
     "entry 1 of \"scripts.bar\" not read (-1)"},
    {"NoPlayerWayPoint",
     [](const std::string& folder) {
         formats::LevelEntry entry = sd::levelZero().level.entry;
         entry.waypoints[0].kind = entry.waypoints[1].kind;
         writeScripts(folder, entry);
     },
     "no player"},
    {"SceneMissing",
     [](const std::string& folder) {
         // Renamed in the archive's local header and its directory alike.
         std::string bar = readFile(folder + "/data.bar");
         const std::string name = "level_1_1.bdae";
         int renamed = 0;
         for (size_t at = bar.find(name); at != std::string::npos; at = bar.find(name, at + 1), ++renamed)
             bar[at + 8] = '9';
         ASSERT_EQ(renamed, 2);
         std::ofstream(folder + "/data.bar", std::ios::binary | std::ios::trunc) << bar;
     },
     "no scene"},
};

//! The level starts with the player's 2-second arrival (in the other model,
//! 1.2 above his way point) and his roll onto the ground: by this frame he
//! has been standing for over a second.
const int k_landed = 150;
} // namespace

TEST(SampleLevelPlay, LandsIsFollowedJumpsOnATouchAndDiesInThePit)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    const bool music = log.str().find("mpcenc") == std::string::npos;
    // What the game plays goes to a file: from the frame the level's music
    // is asked to the landing, it is heard.
    velmora::testing::DiskAudioCapture audio(dir.file("audio.raw"));
    long musicFrom = -1, musicTo = -1;

    // What each phase saw.
    int startLives = -1, recordLives = -1;
    bool justLoadedAtFirstFrame = true;
    float lowZ = 99, highZ = -99;
    irr::core::vector3df at60, shadowAt;
    int shadows = 0, camMode = -1;
    bool musicAsked = false, musicPending = true;
    Pixel top{}, underPlayer{}, playerCentre{}, platform{}, wall{};
    bool platformOnScreen = false, wallOnScreen = false;
    float scroll60 = 0, scroll90 = 0;
    irr::core::vector3df at90;
    bool jumpKey = false;
    float jumpBase = 0, jumpPeak = -99;
    int livesBeforePit = -1, livesAfterPit = -1;
    bool died = false, restarted = false;
    irr::core::vector3df restartPos;
    int livesAfterRestart = -1;
    int touchFrame = -1, pitFrame = -1;

    const LevelRun run = runLevelZero(dir.path(), [&](int n, CMainGame* game) {
        CLevel* level = game->m_pLevel;
        CBoy* boy = dynamic_cast<CBoy*>(level->m_pPlayer);
        if (!boy)
            return false;
        Scene3d* scene = game->m_pScene;
        if (musicFrom < 0 && CSfxPlayer::m_instance.IsMusicPlaying(l0::Music))
            musicFrom = audio.size();
        if (n == 1)
        {
            justLoadedAtFirstFrame = level->m_bJustLoaded;
            startLives = level->m_nLives;
            recordLives = game->m_userData.lives;
        }
        if (n >= k_landed - 15 && n <= k_landed)
        {
            lowZ = std::min(lowZ, boy->m_Pos.Z);
            highZ = std::max(highZ, boy->m_Pos.Z);
        }
        if (n == k_landed)
        {
            at60 = boy->m_Pos;
            shadows = level->m_nShadows;
            if (level->m_nShadows > 0 && level->m_pShadowNodes[0])
                shadowAt = level->m_pShadowNodes[0]->getAbsolutePosition();
            camMode = level->m_Camera.m_nMode;
            musicAsked = CSfxPlayer::m_instance.IsMusicPlaying(l0::Music);
            musicTo = audio.size();
            musicPending = level->m_bPlayMusic;
            scroll60 = level->m_fBgScroll;

            const RGBAPixels px = velmora::testing::readPixelsRGBA();
            top = logical(px, 240, 4);
            // The ground just below his feet on the screen: a unit in front
            // of them, toward the camera, on the ground's surface.
            irr::core::vector3df toEye = scene->GetCurCameraNode()->getAbsolutePosition() - boy->m_Pos;
            toEye.Z = 0;
            toEye.normalize();
            const auto below = screenOf(scene, irr::core::vector3df(boy->m_Pos.X, boy->m_Pos.Y, l0::GroundTop) + toEye);
            underPlayer = logical(px, std::clamp(below.X, 0, 479), std::clamp(below.Y, 0, 319));
            // His body, half way up the model (1.44 high).
            const auto centre = screenOf(scene, boy->m_Pos + irr::core::vector3df(0, 0, 0.9f));
            playerCentre = logical(px, std::clamp(centre.X, 0, 479), std::clamp(centre.Y, 0, 319));
            // The platform's face toward the camera: its top shows under
            // the HUD's attack button.
            const auto p = screenOf(scene, irr::core::vector3df(-l0::LaneHalfWidth, l0::PlatformStart + 0.5f,
                                                                 l0::PlatformTop * 0.5f));
            platformOnScreen = p.X >= 0 && p.X < 480 && p.Y >= 0 && p.Y < 320;
            if (platformOnScreen)
                platform = logical(px, p.X, p.Y);
            const auto w = screenOf(scene, irr::core::vector3df(0, l0::WallY, l0::WallTop * 0.5f));
            wallOnScreen = w.X >= 0 && w.X < 480 && w.Y >= 0 && w.Y < 320;
            if (wallOnScreen)
                wall = logical(px, w.X, w.Y);
            pad()->KeyboardKeyPressed(GAMEPAD_KEY_RIGHT);
        }
        if (n == k_landed + 30) // RIGHT held for 30 frames
        {
            at90 = boy->m_Pos;
            scroll90 = level->m_fBgScroll;
            pad()->KeyboardKeyReleased(GAMEPAD_KEY_RIGHT);
        }
        if (n == k_landed + 60)
        {
            // Rectangle 16, the jump button: pressed through SDL.
            touchFrame = n;
            jumpBase = boy->m_Pos.Z;
            const irr::core::position2d<int> c = velmora::testing::windowPointOf(game->m_pDriver, 390 + 40, 185 + 40);
            SDL_Event down = velmora::testing::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, c, 0);
            SDL_PushEvent(&down);
        }
        if (touchFrame > 0 && n > touchFrame && n < touchFrame + 8 && pad())
            jumpKey = jumpKey || ((pad()->m_nPendingPress | pad()->GetKeys() | pad()->GetKeysPressed() |
                                   pad()->m_nPendingRelease) & GAMEPAD_KEY_JUMP) != 0;
        if (touchFrame > 0 && n > touchFrame && n <= touchFrame + 20)
            jumpPeak = std::max(jumpPeak, boy->m_Pos.Z);
        if (n == touchFrame + 8)
        {
            const irr::core::position2d<int> c = velmora::testing::windowPointOf(game->m_pDriver, 390 + 40, 185 + 40);
            SDL_Event up = velmora::testing::mouseButtonEvent(SDL_MOUSEBUTTONUP, c, 0);
            SDL_PushEvent(&up);
        }
        if (n == k_landed + 120)
        {
            // Led over the pit.
            pitFrame = n;
            livesBeforePit = level->m_nLives;
            boy->m_Pos = irr::core::vector3df(0, (l0::PitStart + l0::PitEnd) / 2, 1);
        }
        if (pitFrame > 0 && n > pitFrame)
        {
            if (!died && boy->m_Motion == MOTION_FAIL)
            {
                died = true;
                livesAfterPit = level->m_nLives;
            }
            // The game-over curtain closes, the level restarts.
            if (died && !restarted && game->m_nRestartRequest < 0 && boy->m_Motion != MOTION_FAIL)
            {
                restarted = true;
                restartPos = boy->m_Pos;
                livesAfterRestart = level->m_nLives;
                return false;
            }
        }
        return n < k_landed + 600;
    });

    EXPECT_EQ(run.rc, 0);
    ASSERT_TRUE(run.inLevel) << ::testing::PrintToString(run.states) << run.err;
    const std::vector<int> road = {GAME_STATE_MAIN_MENU, GAME_STATE_LEVEL_LOADING, GAME_STATE_IN_LEVEL};
    EXPECT_NE(std::search(run.states.begin(), run.states.end(), road.begin(), road.end()), run.states.end())
        << ::testing::PrintToString(run.states);
    // One step per way point and four more; the first Restart is done
    // before the first frame in the level, with the record's lives.
    EXPECT_EQ(run.loadSteps, 4 + l0::Waypoints);
    EXPECT_FALSE(justLoadedAtFirstFrame);
    EXPECT_EQ(startLives, recordLives);

    // Landed on the ground and staying there.
    EXPECT_NEAR(lowZ, l0::GroundTop, 0.05f);
    EXPECT_NEAR(highZ, l0::GroundTop, 0.05f);
    EXPECT_NEAR(at60.Y, l0::PlayerStart[1], 0.05f);
    EXPECT_EQ(camMode, CAM_TARGET);
    EXPECT_FALSE(musicPending);
    if (music)
    {
        EXPECT_TRUE(musicAsked);
        ASSERT_GE(musicFrom, 0);
        EXPECT_GT(musicTo, musicFrom);
        EXPECT_GT(audio.peak(musicFrom, musicTo), 2000) << musicFrom << " to " << musicTo << " bytes";
    }

    // The frame: sky at the top, the ground under the player, the platform
    // and the wall where the camera shows them.
    EXPECT_TRUE(is(top, l0::PanoramaColour)) << rgb(top);
    // The ground has no texture coordinates of its own: it shows its
    // texture's corner, the mean of the two halves' colours.
    EXPECT_TRUE(is(underPlayer, mean(l0::GroundLeft, l0::GroundRight), 2)) << rgb(underPlayer);
    // The hero's figure is drawn: its body's texture colour, lit under a
    // white emission that only brightens it, still more red than blue.
    const formats::sample::Colour body = formats::PlayerKit::HeroBody;
    EXPECT_GE(playerCentre[0], body.r - 2) << rgb(playerCentre);
    EXPECT_GE(playerCentre[1], body.g - 2) << rgb(playerCentre);
    EXPECT_GE(playerCentre[2], body.b - 2) << rgb(playerCentre);
    EXPECT_LT(playerCentre[2], playerCentre[0] - 80) << rgb(playerCentre);
    ASSERT_TRUE(platformOnScreen);
    EXPECT_TRUE(is(platform, l0::PlatformColour, 80)) << rgb(platform);

    // RIGHT held for 30 frames: along his path (+y) and the sky scrolled.
    EXPECT_GT(at90.Y, at60.Y + 1.0f) << at90.Y;
    EXPECT_NEAR(at90.X, l0::PlayerStart[0], 0.05f);
    EXPECT_NE(scroll90, scroll60);

    // The touch on the jump button.
    EXPECT_TRUE(jumpKey);
    EXPECT_GT(jumpPeak, jumpBase + 0.3f) << jumpBase;

    // The pit.
    EXPECT_TRUE(died);
    EXPECT_EQ(livesAfterPit, livesBeforePit - 1);
    // ... and starts again at the start, with the lives left.
    ASSERT_TRUE(restarted);
    EXPECT_NEAR(restartPos.Y, l0::PlayerStart[1], 0.5f) << restartPos.Y;
    EXPECT_EQ(livesAfterRestart, livesAfterPit);
}

// Each damaged copy in its own run (its own test, so its own process under
// ctest: the game's singletons live as long as the process): the level says
// why in one line, the shell goes back to the menus' loading and the game
// goes on.
class SampleLevelDamaged : public ::testing::TestWithParam<Damage>
{
};

TEST_P(SampleLevelDamaged, IsRefusedAndTheGameGoesOn)
{
    const Damage& d = GetParam();
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    d.damage(dir.path());
    const LevelRun run = runLevelZero(dir.path(), [](int, CMainGame*) { return false; });
    EXPECT_EQ(run.rc, 0);
    EXPECT_FALSE(run.inLevel);
    EXPECT_THAT(run.err, ::testing::HasSubstr(std::string("Level 0 not loaded: ") + d.line + "\n"));
    const std::vector<int> road = {GAME_STATE_LEVEL_LOADING, GAME_STATE_MENU_LOADING};
    EXPECT_NE(std::search(run.states.begin(), run.states.end(), road.begin(), road.end()), run.states.end())
        << ::testing::PrintToString(run.states);
    EXPECT_TRUE(run.stillRunning);
}

INSTANTIATE_TEST_SUITE_P(Copies, SampleLevelDamaged, ::testing::ValuesIn(k_damages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.id); });
