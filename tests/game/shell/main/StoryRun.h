#ifndef VELMORA_TESTS_STORY_RUN_H
#define VELMORA_TESTS_STORY_RUN_H

// What the story tests share: the sample data with a record in a temporary
// folder, taps and keys pushed for the game's next frame, the cut-scene
// puppets of a level, a driver that plays level 0 to its end cannon with
// the desktop keys, and the standard-error lines no run may print.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CCameraControl.h"
#include "MenuManager.h"
#include "MenuPage_SelectLevel.h"
#include "SpecialFXManager.h"
#include "Folders.h"
#include "SampleData.h"
#include "SampleLevel.h"
#include "SaveFile.h"
#include "TouchDriver.h"
#include "WaypointKinds.h"
#include "zqMenu.h"

namespace velmora
{
namespace testing
{

//! A record of a player who chose English and has seen the first run.
inline formats::SaveFile englishRecord()
{
    formats::SaveFile save;
    save.firstRun = 0;
    save.language = 0;
    return save;
}

//! The sample data and the record in the folder.
inline void installStory(const TempFolder& dir, const formats::SaveFile& save)
{
    std::ostringstream log;
    ASSERT_EQ(sampledata::generate(dir.path(), log), sampledata::Result::Written) << log.str();
    ASSERT_TRUE(formats::writeSaveFile(dir.file("velmora.sav"), save));
}

//! A tap at logical point (x, y), delivered by the game's next frame.
inline void storyTap(int x, int y)
{
    pushTap(getGame()->m_pDriver, x, y);
}

inline void storyKey(SDLKey sym, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

inline void storyQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

//! The level's cut-scene puppets (way-point kind 56), in way-point order.
inline std::vector<CDynamicObject*> puppets(CLevel* level)
{
    std::vector<CDynamicObject*> out;
    for (irr::u32 i = 0; level && i < level->m_Actors.size(); ++i)
        if (level->m_Actors[i]->m_Kind == WP_TRAILER_ACTOR)
            out.push_back(level->m_Actors[i]);
    return out;
}

//! The level's first actor of a way-point (or bullet) kind, or null.
inline CDynamicObject* firstOfKind(CLevel* level, int kind)
{
    for (irr::u32 i = 0; level && i < level->m_Actors.size(); ++i)
        if (level->m_Actors[i]->m_Kind == kind)
            return level->m_Actors[i];
    return nullptr;
}

//! The lines of standard error that tell of a level, class or file the
//! data lacks; empty when there are none.
inline std::string missingLines(const std::string& err)
{
    static const char* const marks[] = {"not loaded", "no class", "no actor of kind", "Scene3d: no model for type",
                                        "Scene3d: cannot build the model", "Scene3d: no sprite bank",
                                        "Can't open file"};
    std::istringstream lines(err);
    std::string line, found;
    while (std::getline(lines, line))
    {
        for (const char* mark : marks)
            if (line.find(mark) != std::string::npos)
            {
                found += line + "\n";
                break;
            }
    }
    return found;
}

//! Plays level 0 to its end with the desktop keys, one call a frame in the
//! level: once he stands, the right arrow runs him along the lane into the
//! end cannon, where the X key fires it.
class LevelZeroDriver
{
public:
    //! n counts the frames in the level from 1.
    void frame(int n, CBoy* boy)
    {
        if (!boy || n < StartFrame)
            return;
        if (n == StartFrame)
            storyKey(SDLK_RIGHT, Running = true);
        if (FireReleaseAt >= 0 && n >= FireReleaseAt)
        {
            storyKey(SDLK_x, false);
            FireReleaseAt = -1;
        }
        if (boy->m_Motion != MOTION_FLY_OUT)
            return;
        if (Running)
            storyKey(SDLK_RIGHT, Running = false);
        // The barrel swings a moment, then the shot.
        if (!Fired && ++InCannon == 15)
        {
            Fired = true;
            storyKey(SDLK_x, true);
            FireReleaseAt = n + 3;
        }
    }

    //! The player stands still at his way point by this frame.
    int StartFrame = 150;
    bool Fired = false;

private:
    bool Running = false;
    int InCannon = 0, FireReleaseAt = -1;
};

//! Walks the front end to a level's door and through it as a player does,
//! one call a frame: the play button and continue, the world room's door
//! of the level's world (the centre for the sixth), the exit of a level room
//! of another world, the level room's door of the level (the centre for a
//! boss); the left arrow turns a door at a time, a tap walks the boy to the
//! door in front and a second one goes in; the rooms' cut-scenes are
//! skipped by their skip button.
class DoorWalker
{
public:
    explicit DoorWalker(int level) : Level(level) {}

    void frame()
    {
        CMainGame* game = getGame();
        MenuManager* menus = game->m_pMenuManager;
        zqMenu* top = menus ? menus->TopPage() : nullptr;
        if (game->m_nGameState != GAME_STATE_MAIN_MENU || !top)
            return;
        ++Frames;
        if (Wait > 0)
        {
            --Wait;
            return;
        }
        if (top->m_id == MENU_PAGE_MAIN_MENU || top->m_id == MENU_PAGE_PLAY)
        {
            // Play, then continue.
            if (top->m_isReady)
                tapThenWait(240, 70, 20);
            return;
        }
        if (top->m_id < MENU_PAGE_SELECT_WORLD || top->m_id > MENU_PAGE_SELECT_LEVEL + 5)
            return;
        MenuPage_SelectLevel* room = static_cast<MenuPage_SelectLevel*>(top);
        if (room->m_isCutScene)
        {
            tapThenWait(20, 20, 15);
            return;
        }
        const SpecialFXManager* fx = game->m_pSpecialFX;
        const bool settled = game->m_pLevel && game->m_pLevel->m_Camera.m_fTurnAngle == 0.0f &&
                             !menus->m_boyRunning && (!fx || fx->m_circleState == 0) && room->m_actionTime == -1;
        Calm = settled ? Calm + 1 : 0;
        if (Calm < 10)
            return;
        const int world = Level <= 19 ? Level / 4 : 5;
        int door = -1; // -1: the centre
        if (room->m_id == MENU_PAGE_SELECT_WORLD)
            door = world == 5 ? -1 : world;
        else if (room->m_id != MENU_PAGE_SELECT_LEVEL + world)
            door = room->m_id == MENU_PAGE_SELECT_LEVEL + 5 ? 5 : 3;
        else if (world == 5)
            door = Level == 25 ? -1 : Level - 20;
        else
            door = Level % 4 == 3 ? -1 : Level % 4;
        if (door == -1)
            tapThenWait(240, 260, 10);
        else if (room->m_selected != door)
            tapThenWait(45, 165, 10);
        else
            tapThenWait(240, 110, 10);
    }

    int Level;
    int Frames = 0;

private:
    void tapThenWait(int x, int y, int frames)
    {
        storyTap(x, y);
        Wait = frames;
        Calm = 0;
    }
    int Wait = 0, Calm = 0;
};

} // namespace testing
} // namespace velmora

#endif
