// The menu manager over a null driver: pages by category, the page stack and
// its hooks, the in-game menu's pause, the ship texture, the intro's end
// without a scene, and the menu tables.

#include "CMainGame.h"
#include "CDynamicObject.h"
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
#include <vector>

using namespace irr;

namespace
{

//! A manager known to the game, with a null driver over a folder that
//! holds "ship.tga".
class MenuManagerTest : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so Fs exists before the driver that
    // needs it. Menus is built before this body runs, when the game has not yet been given the
    // driver.
    MenuManagerTest()
        : Fs(io::createFileSystem()), Driver(video::createNullDriver(Fs, core::dimension2d<s32>(480, 320)))
    {
        // The ship texture is looked up from the working directory, so the folder must be current
        // before a test calls CreateMenu.
        Fs->changeWorkingDirectoryTo(Dir.path().c_str());
        formats::TgaFile f;
        f.width = 2;
        f.height = 2;
        f.depth = 32;
        // 2 x 2 pixels at 32 bits are 16 bytes.
        f.pixels.assign(16, 0x40);
        EXPECT_TRUE(formats::saveBytes(Dir.file("ship.tga"), formats::writeTga(f)));
        getGame()->m_pDriver = Driver;
        getGame()->m_pMenuManager = &Menus;
    }
    // The game outlives the fixture, so its pointers are cleared before their targets go. Menus
    // itself is destroyed after this body, when the driver has already been dropped.
    ~MenuManagerTest() override
    {
        getGame()->m_pMenuManager = nullptr;
        getGame()->m_pShipTexture = nullptr;
        getGame()->m_pDriver = nullptr;
        Driver->drop();
        Fs->drop();
    }

    // Declared first and so destroyed last, after the manager.
    velmora::testing::TempFolder Dir;
    io::IFileSystem* Fs;
    video::IVideoDriver* Driver;
    MenuManager Menus;
};

//! Records its hooks in a shared log.
class HookPage : public zqMenu
{
public:
    // The log is shared by reference, so the order of hooks between two pages can be seen. The
    // string must outlive the pages; the tests declare it before them.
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
    // Puts a on top of b with no exit or entry, so the log still ends with b's "+2".
    Menus.PushPageWithoutEffect(&a);
    EXPECT_EQ("+1-1+2", log);
    EXPECT_EQ(2, Menus.m_stackTop);
    // A pop runs the exit of the removed page and then the entry of the page below it: "-1" and
    // "+2" here, "-2" and "+1" at the next pop.
    EXPECT_EQ(&a, Menus.PopPage()); // the removed page, not the new top
    EXPECT_EQ("+1-1+2-1+2", log);
    EXPECT_EQ(&b, Menus.PopPage());
    EXPECT_EQ(&a, Menus.PopPage()); // the last one: no entry hook follows
    EXPECT_EQ("+1-1+2-1+2-2+1-1", log);
    EXPECT_EQ(nullptr, Menus.PopPage());
    EXPECT_EQ(-1, Menus.m_stackTop);
    Menus.PushPage(&a);
    Menus.PushPage(&b);
    // Only the two pushes add to the log, "+1-1+2"; dropping both pages leaves no exit behind.
    Menus.ClearMenuStack(); // no hooks
    EXPECT_EQ("+1-1+2-1+2-2+1-1+1-1+2", log);
    EXPECT_EQ(nullptr, Menus.TopPage());
}

TEST_F(MenuManagerTest, AFullPageStackRefusesThePush)
{
    std::string log;
    HookPage a(1, log);
    // Fills the stack to its last index without hooks, so the log stays empty for the check below.
    for (int i = 0; i < MENU_PAGE_STACK_SIZE; ++i)
        Menus.PushPageWithoutEffect(&a);
    HookPage b(2, log);
    // The refusal has to come before the hooks: if a had been left first, its "-1" would be in the
    // log although it is still the top page.
    Menus.PushPage(&b);
    Menus.PushPageWithoutEffect(&b);
    EXPECT_EQ(MENU_PAGE_STACK_SIZE - 1, Menus.m_stackTop);
    EXPECT_EQ(&a, Menus.TopPage());
    EXPECT_EQ("", log);
}

TEST_F(MenuManagerTest, FrontEndPagesAndTheShipTexture)
{
    // Taken before CreateMenu, so that the ship texture alone accounts for the one extra, and its
    // removal by DeleteMenu can be checked against the same number.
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
    // These are slots 7 to 13: the world selection and the six level pages are all of one class,
    // which is what makes the cast valid.
    for (int id = MENU_PAGE_SELECT_WORLD; id <= MENU_PAGE_SELECT_LEVEL + 5; ++id)
        EXPECT_FALSE(static_cast<MenuPage_SelectLevel*>(made[id])->m_isOpenedFromLevel);
    EXPECT_NE(nullptr, dynamic_cast<MenuPage_Language*>(made[MENU_PAGE_LANGUAGE]));
    EXPECT_EQ(nullptr, Menus.m_pages[MENU_PAGE_IN_GAME_MENU]);
    ASSERT_NE(nullptr, Menus.m_pBlankPage);
    // The blank page is kept outside the slots, and its id -1 matches none of them.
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

    // Leaves a page on the stack on purpose: DeleteMenu must empty the stack too, or it would
    // point to a deleted page.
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
    // Slots that belong to the front end must stay empty in a level; the pages for help and
    // options, 14 and 2 to 5, are made for both categories.
    for (int id : {0, 1, 6, 7, 13, 15})
        EXPECT_EQ(nullptr, Menus.m_pages[id]) << "page " << id;

    auto* pause = static_cast<MenuPage_InGameMenu*>(Menus.m_pages[MENU_PAGE_IN_GAME_MENU]);
    EXPECT_FALSE(pause->InGameMenuIsActive());
    EXPECT_FALSE(pause->m_leaveConfirmed);
    // The entry hook of the page sets the pause, so pushing it is enough and no button has to be
    // touched.
    Menus.PushPage(pause);
    EXPECT_TRUE(getGame()->m_bPaused);
    EXPECT_TRUE(pause->InGameMenuIsActive());
    // A sub-page above it: the pause goes on.
    Menus.PushPage(Menus.m_pages[MENU_PAGE_OPTIONS]);
    // Pushing the options ran the exit hook of the pause page, which therefore must not end the
    // pause.
    EXPECT_TRUE(pause->InGameMenuIsActive());
    Menus.PopPage();
    EXPECT_TRUE(getGame()->m_bPaused);
    // Only a choice on the page ends the pause, not a pop.
    Menus.PopPage();
    EXPECT_TRUE(getGame()->m_bPaused);
    EXPECT_TRUE(pause->InGameMenuIsActive());
    // The game object is not made anew for each test, so the pause is taken back by hand.
    getGame()->m_bPaused = false;

    Menus.DeleteMenu();
    for (int id : {16, 14, 2, 3, 4, 5, 17})
        EXPECT_EQ(nullptr, Menus.m_pages[id]) << "page " << id;
}

// Without a scene the loading still runs its steps; a menu boy without a
// model has no landing clip to wait for, so a started intro ends with the
// main page in place of the blank one.
TEST_F(MenuManagerTest, ABoyWithoutModelLandsAtOnce)
{
    Menus.CreateMenu(MENU_CATEGORY_MAIN);
    // Starts at 1 because the call that ends the loop is not counted in its body: nine calls
    // return 0 and raise it to 10, and the tenth reports completion. The limit of 20 stops a load
    // that never completes.
    int frames = 1;
    while (Menus.Load3dMenu() == 0 && frames < 20)
        ++frames;
    EXPECT_EQ(10, frames);
    ASSERT_NE(nullptr, Menus.m_pMenuBoy);
    EXPECT_EQ(nullptr, Menus.m_pMenuBoy->m_pNode);
    Menus.PushPage(Menus.m_pBlankPage);
    Menus.Update(16); // not started: stays
    EXPECT_EQ(-1, Menus.m_boyState);
    EXPECT_EQ(Menus.m_pBlankPage, Menus.TopPage());
    // State 0 starts the intro. With no clip to wait for, one update goes straight to 2 and sets
    // the scroll to 0, where 16 ms of falling would take off only about 1.7.
    Menus.m_boyState = 0;
    Menus.m_bgScroll = 295.0f;
    Menus.Update(16);
    EXPECT_EQ(2, Menus.m_boyState);
    EXPECT_EQ(0.0f, Menus.m_bgScroll);
    // The main page takes the place of the blank one instead of going on top of it, so the stack
    // does not grow.
    EXPECT_EQ(0, Menus.m_stackTop);
    EXPECT_EQ(Menus.m_pages[MENU_PAGE_MAIN_MENU], Menus.TopPage());
}

// Every table entry as the rooms compare it, within 1e-6.
TEST(MenuTables, DoorPlaces)
{
    // The sine of 60 degrees. The tables scale the door directions: markers lie at 5 times
    // (4.3301272), the boy's spots at 4 times (3.4641016) and the outside places at 9 times
    // (7.7942286).
    const float s = 0.8660254f;
    struct Row
    {
        const char* name;
        const core::vector3df* table;
        std::vector<core::vector3df> values;
    } rows[] = {
        {"world doors", MENU_WORLD_DOOR_VECTOR, {{0, 1, 0}, {-s, 0.5f, 0}, {s, 0.5f, 0}, {-s, -0.5f, 0}, {s, -0.5f, 0},
                                                 {0, -1, 0}}},
        {"level doors", MENU_LEVEL_DOOR_VECTOR, {{0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}}},
        {"world markers", MENU_SPRITE_SCENE_NODE_WORLD_V_POS,
         {{0, 5, 0}, {-4.3301272f, 2.5f, 0}, {4.3301272f, 2.5f, 0}, {-4.3301272f, -2.5f, 0}, {4.3301272f, -2.5f, 0},
          {0, 0, 0}, {0, -5, 0}}},
        {"level markers", MENU_SPRITE_SCENE_NODE_LEVEL_V_POS,
         {{0, 5, 0}, {-5, 0, 0}, {5, 0, 0}, {0, 0, 0}, {0, -5, 0}}},
        {"world spots", MENU_BOY_WORLD_POS,
         {{0, 4, 0}, {-3.4641016f, 2, 0}, {3.4641016f, 2, 0}, {-3.4641016f, -2, 0}, {3.4641016f, -2, 0},
          {0, 0.8f, 0}, {0, -4, 0}}},
        {"level spots", MENU_BOY_LEVEL_POS, {{0, 4, 0}, {-4, 0, 0}, {4, 0, 0}, {0, 0.8f, 0}, {0, -4, 0}}},
        {"world outside", MENU_BOY_WORLD_OUTSIDE_POS,
         {{0, 9, 0}, {-7.7942286f, 4.5f, 0}, {7.7942286f, 4.5f, 0}, {-7.7942286f, -4.5f, 0}, {7.7942286f, -4.5f, 0},
          {0, 0.8f, 0}, {0, -9, 0}}},
        {"level outside", MENU_BOY_LEVEL_OUTSIDE_POS, {{0, 9, 0}, {-9, 0, 0}, {9, 0, 0}, {0, 0.8f, 0}, {0, -9, 0}}},
        {"fire ball", FIRE_BALL_OFFSET, {{0, -8, 8}, {0, -8, 2.5f}, {0, -8, -0.8f}, {0, -8, -1.3f}}},
    };
    for (const Row& row : rows)
    {
        // Runs over the expected values, so a table must have at least that many entries; further
        // ones would go unnoticed.
        for (size_t i = 0; i < row.values.size(); ++i)
        {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(i));
            EXPECT_NEAR(row.table[i].X, row.values[i].X, 1e-6f);
            EXPECT_NEAR(row.table[i].Y, row.values[i].Y, 1e-6f);
            EXPECT_NEAR(row.table[i].Z, row.values[i].Z, 1e-6f);
        }
    }
    // The angles belong to the door directions in the same order: 150 degrees has cosine -0.866
    // and sine 0.5, which is world door 1, and 180 degrees gives (-1, 0), level door 1.
    const float world[] = {90, 150, 30, 210, 330, 270};
    const float level[] = {90, 180, 0, 270};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(world[i], MENU_WORLD_DOOR_ANGLE[i]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(level[i], MENU_LEVEL_DOOR_ANGLE[i]);
    EXPECT_EQ(100, BOY_POS_IN_2D_MENU_AIR[0]);
    EXPECT_EQ(260, BOY_POS_IN_2D_MENU_AIR[1]);
    EXPECT_EQ(10, BOY_POS_IN_2D_MENU_AIR[2]);
    EXPECT_EQ(70, BOY_POS_IN_2D_MENU_LAND[0]);
    EXPECT_EQ(270, BOY_POS_IN_2D_MENU_LAND[1]);
    EXPECT_EQ(10, BOY_POS_IN_2D_MENU_LAND[2]);
    EXPECT_EQ(core::dimension2d<int>(30, 20), CONFIRM_DIALOGUE_SIZE);
}

} // namespace
