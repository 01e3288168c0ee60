// The menu manager's stand-in: pages by category, the page stack and its
// hooks, the in-game menu's pause, the ship texture, the intro's end.

#include "CMainGame.h"
#include "CNullDriver.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "ITexture.h"
#include "ImageFiles.h"
#include "MenuManager.h"
#include "MenuPage_InGameMenu.h"
#include "MenuPage_Language.h"
#include "MenuPage_SelectLevel.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

namespace
{

//! A manager known to the game, with a null driver over a folder that
//! holds "ship.tga".
class MenuManagerTest : public ::testing::Test
{
protected:
    MenuManagerTest()
        : Fs(io::createFileSystem()), Driver(video::createNullDriver(Fs, core::dimension2d<s32>(480, 320)))
    {
        Fs->changeWorkingDirectoryTo(Dir.path().c_str());
        formats::TgaFile f;
        f.width = 2;
        f.height = 2;
        f.depth = 32;
        f.pixels.assign(16, 0x40);
        EXPECT_TRUE(formats::saveBytes(Dir.file("ship.tga"), formats::writeTga(f)));
        getGame()->m_pDriver = Driver;
        getGame()->m_pMenuManager = &Menus;
    }
    ~MenuManagerTest() override
    {
        getGame()->m_pMenuManager = nullptr;
        getGame()->m_pShipTexture = nullptr;
        getGame()->m_pDriver = nullptr;
        Driver->drop();
        Fs->drop();
    }

    velmora::testing::TempFolder Dir;
    io::IFileSystem* Fs;
    video::IVideoDriver* Driver;
    MenuManager Menus;
};

//! Records its hooks in a shared log.
class HookPage : public zqMenu
{
public:
    HookPage(int id, std::string& log) : zqMenu(id, true), Log(log) {}
    void OnPageEnter() override { Log += "+" + std::to_string(m_id); }
    void OnPageExit() override { Log += "-" + std::to_string(m_id); }
    std::string& Log;
};

TEST_F(MenuManagerTest, StartsWithTheLoadingPageOnly)
{
    EXPECT_EQ(-1, Menus.m_stackTop);
    EXPECT_EQ(0, Menus.m_loadStep);
    EXPECT_EQ(-1, Menus.m_boyState);
    EXPECT_EQ(nullptr, Menus.m_pMenuBoy);
    EXPECT_EQ(-1, Menus.m_confirm.m_step);
    for (int id = 0; id < MENU_PAGE_COUNT; ++id)
    {
        if (id == MENU_PAGE_LOAD)
        {
            ASSERT_NE(nullptr, Menus.m_pages[id]);
            EXPECT_EQ(MENU_PAGE_LOAD, Menus.m_pages[id]->m_id);
        }
        else
            EXPECT_EQ(nullptr, Menus.m_pages[id]) << "page " << id;
    }
}

TEST_F(MenuManagerTest, PageStackHooks)
{
    std::string log;
    HookPage a(1, log), b(2, log);
    Menus.PushPage(&a);
    Menus.PushPage(&b);
    Menus.PushPageWithoutEffect(&a);
    EXPECT_EQ("+1-1+2", log);
    EXPECT_EQ(2, Menus.m_stackTop);
    EXPECT_EQ(&a, Menus.PopPage()); // the removed page, not the new top
    EXPECT_EQ("+1-1+2-1+2", log);
    EXPECT_EQ(&b, Menus.PopPage());
    EXPECT_EQ(&a, Menus.PopPage()); // the last one: no entry hook follows
    EXPECT_EQ("+1-1+2-1+2-2+1-1", log);
    EXPECT_EQ(nullptr, Menus.PopPage());
    EXPECT_EQ(-1, Menus.m_stackTop);
    Menus.PushPage(&a);
    Menus.PushPage(&b);
    Menus.ClearMenuStack(); // no hooks
    EXPECT_EQ("+1-1+2-1+2-2+1-1+1-1+2", log);
    EXPECT_EQ(nullptr, Menus.TopPage());
}

TEST_F(MenuManagerTest, AFullPageStackRefusesThePush)
{
    std::string log;
    HookPage a(1, log);
    for (int i = 0; i < MENU_PAGE_STACK_SIZE; ++i)
        Menus.PushPageWithoutEffect(&a);
    HookPage b(2, log);
    Menus.PushPage(&b);
    Menus.PushPageWithoutEffect(&b);
    EXPECT_EQ(MENU_PAGE_STACK_SIZE - 1, Menus.m_stackTop);
    EXPECT_EQ(&a, Menus.TopPage());
    EXPECT_EQ("", log);
}

TEST_F(MenuManagerTest, FrontEndPagesAndTheShipTexture)
{
    const u32 before = Driver->getTextureCount();
    Menus.CreateMenu(MENU_CATEGORY_MAIN);
    EXPECT_EQ(MENU_CATEGORY_MAIN, Menus.m_category);
    EXPECT_EQ(1, Menus.m_loadStep);
    ASSERT_NE(nullptr, getGame()->m_pShipTexture);
    EXPECT_EQ(before + 1, Driver->getTextureCount());
    EXPECT_EQ(core::dimension2d<s32>(2, 2), getGame()->m_pShipTexture->getOriginalSize());
    zqMenu* made[MENU_PAGE_COUNT];
    for (int id = 0; id <= MENU_PAGE_ABOUT; ++id)
    {
        made[id] = Menus.m_pages[id];
        ASSERT_NE(nullptr, made[id]) << "page " << id;
        EXPECT_EQ(id, made[id]->m_id);
    }
    for (int id = MENU_PAGE_SELECT_WORLD; id <= MENU_PAGE_SELECT_LEVEL + 5; ++id)
        EXPECT_FALSE(static_cast<MenuPage_SelectLevel*>(made[id])->m_isOpenedFromLevel);
    EXPECT_NE(nullptr, dynamic_cast<MenuPage_Language*>(made[MENU_PAGE_LANGUAGE]));
    EXPECT_EQ(nullptr, Menus.m_pages[MENU_PAGE_IN_GAME_MENU]);
    ASSERT_NE(nullptr, Menus.m_pBlankPage);
    EXPECT_EQ(-1, Menus.m_pBlankPage->m_id);

    // Again: nothing made twice, the step goes on.
    video::ITexture* ship = getGame()->m_pShipTexture;
    zqMenu* blank = Menus.m_pBlankPage;
    Menus.CreateMenu(MENU_CATEGORY_MAIN);
    EXPECT_EQ(2, Menus.m_loadStep);
    EXPECT_EQ(ship, getGame()->m_pShipTexture);
    EXPECT_EQ(before + 1, Driver->getTextureCount());
    EXPECT_EQ(blank, Menus.m_pBlankPage);
    for (int id = 0; id <= MENU_PAGE_ABOUT; ++id)
        EXPECT_EQ(made[id], Menus.m_pages[id]);

    Menus.PushPage(Menus.m_pages[MENU_PAGE_MAIN_MENU]);
    Menus.DeleteMenu();
    EXPECT_EQ(nullptr, getGame()->m_pShipTexture);
    EXPECT_EQ(before, Driver->getTextureCount());
    EXPECT_EQ(-1, Menus.m_stackTop);
    EXPECT_EQ(nullptr, Menus.m_pBlankPage);
    for (int id = 0; id <= MENU_PAGE_ABOUT; ++id)
        EXPECT_EQ(nullptr, Menus.m_pages[id]);
    EXPECT_NE(nullptr, Menus.m_pages[MENU_PAGE_LOAD]); // the loading page stays
}

TEST_F(MenuManagerTest, InGamePagesAndThePause)
{
    Menus.CreateMenu(MENU_CATEGORY_IN_GAME);
    EXPECT_EQ(MENU_CATEGORY_IN_GAME, Menus.m_category);
    EXPECT_EQ(nullptr, getGame()->m_pShipTexture);
    EXPECT_EQ(nullptr, Menus.m_pBlankPage);
    for (int id : {16, 14, 2, 3, 4, 5, 17})
        ASSERT_NE(nullptr, Menus.m_pages[id]) << "page " << id;
    for (int id : {0, 1, 6, 7, 13, 15})
        EXPECT_EQ(nullptr, Menus.m_pages[id]) << "page " << id;

    auto* pause = static_cast<MenuPage_InGameMenu*>(Menus.m_pages[MENU_PAGE_IN_GAME_MENU]);
    EXPECT_FALSE(pause->InGameMenuIsActive());
    EXPECT_FALSE(pause->m_leaveConfirmed);
    Menus.PushPage(pause);
    EXPECT_TRUE(getGame()->m_bPaused);
    EXPECT_TRUE(pause->InGameMenuIsActive());
    // A sub-page above it: the pause goes on.
    Menus.PushPage(Menus.m_pages[MENU_PAGE_OPTIONS]);
    EXPECT_TRUE(pause->InGameMenuIsActive());
    Menus.PopPage();
    EXPECT_TRUE(getGame()->m_bPaused);
    // Only a choice on the page ends the pause, not a pop.
    Menus.PopPage();
    EXPECT_TRUE(getGame()->m_bPaused);
    EXPECT_TRUE(pause->InGameMenuIsActive());
    getGame()->m_bPaused = false;

    Menus.DeleteMenu();
    for (int id : {16, 14, 2, 3, 4, 5, 17})
        EXPECT_EQ(nullptr, Menus.m_pages[id]) << "page " << id;
}

TEST_F(MenuManagerTest, AStartedIntroEndsAtOnceWithTheMainPage)
{
    Menus.CreateMenu(MENU_CATEGORY_MAIN);
    EXPECT_TRUE(Menus.Load3dMenu());
    Menus.PushPage(Menus.m_pBlankPage);
    Menus.Update(16); // not started: stays
    EXPECT_EQ(-1, Menus.m_boyState);
    EXPECT_EQ(Menus.m_pBlankPage, Menus.TopPage());
    Menus.m_boyState = 0;
    Menus.m_bgScroll = 295.0f;
    Menus.Update(16);
    EXPECT_EQ(2, Menus.m_boyState);
    EXPECT_EQ(0.0f, Menus.m_bgScroll);
    EXPECT_EQ(0, Menus.m_stackTop);
    EXPECT_EQ(Menus.m_pages[MENU_PAGE_MAIN_MENU], Menus.TopPage());
}

TEST(MenuTables, DoorPlaces)
{
    EXPECT_EQ(270.0f, MENU_WORLD_DOOR_ANGLE[5]);
    EXPECT_EQ(150.0f, MENU_WORLD_DOOR_ANGLE[1]);
    EXPECT_EQ(0.0f, MENU_LEVEL_DOOR_ANGLE[2]);
    EXPECT_NEAR(-3.4641016f, MENU_BOY_WORLD_POS[1].X, 1e-5f);
    EXPECT_NEAR(2.0f, MENU_BOY_WORLD_POS[1].Y, 1e-5f);
    EXPECT_NEAR(7.7942286f, MENU_BOY_WORLD_OUTSIDE_POS[4].X, 1e-5f);
    EXPECT_NEAR(-4.5f, MENU_BOY_WORLD_OUTSIDE_POS[4].Y, 1e-5f);
    EXPECT_EQ(0.8f, MENU_BOY_WORLD_OUTSIDE_POS[5].Y);
    EXPECT_EQ(-9.0f, MENU_BOY_WORLD_OUTSIDE_POS[6].Y);
    EXPECT_EQ(-4.0f, MENU_BOY_LEVEL_POS[1].X);
    EXPECT_EQ(9.0f, MENU_BOY_LEVEL_OUTSIDE_POS[2].X);
    EXPECT_EQ(0.8f, MENU_BOY_LEVEL_POS[3].Y);
    EXPECT_EQ(0.0f, MENU_BOY_LEVEL_POS[3].Z);
}

} // namespace
