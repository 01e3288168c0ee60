#ifndef VELMORA_TESTS_OPTION_PAGES_FIXTURE_H
#define VELMORA_TESTS_OPTION_PAGES_FIXTURE_H

// The option pages in either menu category, over the real front-end state
// or the in-level state's rectangles (passed on to the menus as the level's
// state does), with touches through the device and the state's dispatch,
// the real save file (its counter counts the saves), a level for the menu
// camera, and frames of 30 ms on the test's clock.

#include <memory>
#include <string>

#include "CLevel.h"
#include "CameraCallLog.h"
#include "MenuFixture.h"
#include "SGS_Game.h"
#include "SGS_MainMenu.h"
#include "SaveFile.h"
#include "TouchDriver.h"

namespace velmora
{
namespace testing
{

//! The in-level state's rectangles with its touches handed to the menus.
class LevelMenuState : public SGS_Game
{
public:
    LevelMenuState() : SGS_Game(nullptr) {}
    void OnMouseEnter(int x, int y, int id, bool inside) override { getGame()->m_pMenuManager->OnMouseEnter(x, y, id, inside); }
    void OnMouseLeave(int id, bool inside) override { getGame()->m_pMenuManager->OnMouseLeave(id, inside); }
    void OnMouseAction(int x, int y, int id, bool inside) override
    {
        getGame()->m_pMenuManager->OnMouseAction(x, y, id, inside);
    }
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override
    {
        getGame()->m_pMenuManager->OnMouseDrag(x, y, dx, dy, id, inside);
    }
};

class OptionPageTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Game->ReadOrCreateUserData());
        Game->m_userData.firstRun = 0;
        Game->m_userData.language = LANGUAGE_UK;
        Text.m_nLanguage = LANGUAGE_UK;
        Game->m_pLevel = &Level;
        Menus->m_boyState = 2;
        Touch.reset(new TouchDriver(Game->m_pDevice));
    }
    void TearDown() override
    {
        Touch.reset();
        if (Game)
            Game->m_pLevel = nullptr;
        MenuTest::TearDown();
    }

    //! The front-end pages over the front-end state.
    void frontEnd()
    {
        Game->PushState(&FrontEnd);
        Game->m_nGameState = GAME_STATE_MAIN_MENU;
        Menus->CreateMenu(MENU_CATEGORY_MAIN);
    }
    //! The pause pages over the in-level rectangles.
    void inLevel()
    {
        Game->PushState(&LevelState);
        Game->m_nGameState = GAME_STATE_IN_LEVEL;
        Menus->CreateMenu(MENU_CATEGORY_IN_GAME);
    }

    zqMenu* page(int id) const { return Menus->m_pages[id]; }

    //! One frame: the clock moves on, the menus update.
    void frame()
    {
        Clock.advance(30);
        Menus->Update(30);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    //! Pushes the page and lets its buttons slide in (9 steps and an 11-step
    //! bounce).
    void show(int id)
    {
        Menus->PushPage(page(id));
        frames(21);
    }
    //! Frames until the top page changes (limit at most): how long a
    //! page's exit takes.
    int framesUntilTopChanges(int limit = 60)
    {
        const zqMenu* top = Menus->TopPage();
        int n = 0;
        while (Menus->TopPage() == top && n < limit)
        {
            frame();
            ++n;
        }
        return n;
    }
    //! A tap, then the frame that acts on it.
    void tapAndFrame(int x, int y)
    {
        Touch->tap(x, y);
        frame();
    }

    //! Saves written since the test began (the file's counter; the new
    //! record was the first).
    int saves() const
    {
        const auto saved = formats::readSaveFile(Dir.file("velmora.sav"));
        return saved ? static_cast<int>(saved->counter) - 1 : -1;
    }
    std::optional<formats::SaveFile> saved() const { return formats::readSaveFile(Dir.file("velmora.sav")); }

    //! The camera turns the menus asked for.
    int cameraTurns() const
    {
        int turns = 0;
        const auto& log = Camera.calls;
        for (size_t i = 0; i + 1 < log.size(); ++i)
            if (log[i].name == "SwitchToTargetCam" && log[i + 1].name == "RotationXYBy" &&
                log[i + 1].args == std::vector<float>{270.0f})
                ++turns;
        return turns;
    }

    CameraCallLog Camera;
    CLevel Level;
    SGS_MainMenu FrontEnd;
    LevelMenuState LevelState;
    std::unique_ptr<TouchDriver> Touch;
};

} // namespace testing
} // namespace velmora

#endif
