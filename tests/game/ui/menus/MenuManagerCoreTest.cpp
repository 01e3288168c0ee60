// The menu manager on a headless device: its grey-box texture, the sounds
// and links of each category, the per-frame update and the routing of
// touches to the dialogue, the top page and the pause button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "HUD.h"
#include "ITexture.h"
#include "MenuFixture.h"
#include "MenuPage_InGameMenu.h"
#include "MenuPage_Load.h"
#include "SpecialFXManager.h"

using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

//! A page with buttons that notes what reaches it.
class NotingPage : public zqMenu
{
public:
    // With 0 buttons the array is still allocated, only without elements, so the destructor's
    // delete[] fits both cases. The page that makes the array also releases it.
    NotingPage(int id, int buttons) : zqMenu(id, true)
    {
        m_items = new MenuItem[buttons];
        m_itemCount = buttons;
    }
    ~NotingPage() override { delete[] m_items; }
    // The sign comes before the id, so page 1 logs "+1" on entry and "-1" on exit, while a page
    // with id -1 logs "--1" when it is left.
    void OnPageEnter() override { Log += "+" + std::to_string(m_id); }
    void OnPageExit() override { Log += "-" + std::to_string(m_id); }
    void OnMouseEnter(int, int, int id, bool) override { Log += "enter" + std::to_string(id); }
    void OnMouseLeave(int id, bool) override { Log += "leave" + std::to_string(id); }
    // A release outside the button adds "out", so one that was passed on by mistake would show up
    // as "action2out" in a log comparison.
    void OnMouseAction(int, int, int id, bool inside) override
    {
        Log += "action" + std::to_string(id) + (inside ? "" : "out");
    }
    void OnMouseDrag(int, int, int, int, int id, bool) override { Log += "drag" + std::to_string(id); }
    void Update(unsigned int) override { Log += "update"; }
    std::string Log;
};

using MenuManagerCore = velmora::testing::MenuTest;

// Keeps the order of the calls and their repeats, so a test can compare both the sequence of
// sounds and how many times it was read.
std::vector<int> preloaded()
{
    std::vector<int> ids;
    for (const SoundCall& c : SoundRecorder::calls())
        if (c.op == SoundCall::ReadWholeBuffer)
            ids.push_back(c.id);
    return ids;
}

TEST_F(MenuManagerCore, InitMakesTheWhiteTextureOnceAndResetKeepsOneLoadingPage)
{
    irr::video::ITexture* grey = Menus->m_pGrayTexture;
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(Game->m_pDriver->getTexture("resultBackGround"), grey);
    EXPECT_EQ(grey->getOriginalSize(), irr::core::dimension2d<irr::s32>(16, 16));
    // The count is taken with the grey texture already made, so it must stay the same over both
    // resets and fall by one when the manager goes.
    const irr::u32 textures = Game->m_pDriver->getTextureCount();
    // Gives Reset a page to remove; on an empty stack the later check for -1 would prove nothing.
    Menus->PushPage(Menus->m_pages[MENU_PAGE_LOAD]);
    Menus->Reset();
    Menus->Reset();
    EXPECT_EQ(Menus->m_pGrayTexture, grey);
    EXPECT_EQ(Game->m_pDriver->getTextureCount(), textures);
    ASSERT_NE(Menus->m_pages[MENU_PAGE_LOAD], nullptr);
    EXPECT_EQ(Menus->m_stackTop, -1);
    // Destroying the manager removes the texture.
    Game->m_pMenuManager = nullptr;
    // Unlike Menus->Reset() above, this ends the manager's life. The game's pointer to it is
    // cleared first so that it does not dangle.
    Menus.reset();
    EXPECT_EQ(Game->m_pDriver->getTextureCount(), textures - 1);
}

TEST_F(MenuManagerCore, PushingTheTopAgainAndPoppingWithoutHooks)
{
    NotingPage a(1, 0), b(2, 0);
    Menus->PushPage(&a);
    // The same page goes on twice: it leaves as the old top and enters as the new one, which adds
    // "-1+1", and takes a second place at index 1.
    Menus->PushPage(&a);
    EXPECT_EQ(a.Log, "+1-1+1");
    EXPECT_EQ(Menus->m_stackTop, 1);
    Menus->PushPage(&b);
    // Pushing b has already logged "-1" on a. The two pops add nothing to either log, although a
    // comes to the top again, and one entry of a is left at the bottom.
    EXPECT_EQ(Menus->PopPageWithoutEffect(), &b);
    EXPECT_EQ(Menus->PopPageWithoutEffect(), &a);
    EXPECT_EQ(a.Log, "+1-1+1-1");
    EXPECT_EQ(b.Log, "+2");
    EXPECT_EQ(Menus->TopPage(), &a);
    Menus->PopPageWithoutEffect();
    EXPECT_EQ(Menus->PopPageWithoutEffect(), nullptr);
    EXPECT_EQ(Menus->m_stackTop, -1);
}

TEST_F(MenuManagerCore, EachCategoryPreloadsTheMenuSoundsLinksAndMovesTheLoadingBoy)
{
    // Pages already in their slots are kept: these have buttons to link.
    NotingPage* main = new NotingPage(MENU_PAGE_MAIN_MENU, 3);
    NotingPage* play = new NotingPage(MENU_PAGE_PLAY, 2);
    NotingPage* options = new NotingPage(MENU_PAGE_OPTIONS, 3);
    NotingPage* extra = new NotingPage(MENU_PAGE_EXTRA, 3);
    NotingPage* world = new NotingPage(MENU_PAGE_SELECT_WORLD, 6);
    Menus->m_pages[0] = main;
    Menus->m_pages[1] = play;
    Menus->m_pages[2] = options;
    Menus->m_pages[6] = extra;
    Menus->m_pages[7] = world;
    // A menu boy before the 3D menu: each category's creation moves him on.
    Menus->m_pMenuBoy = new CDynamicObject(0);
    Menus->CreateMenu(MENU_CATEGORY_MAIN);
    // Points at the manager's own slot array, so it can still be used after DeleteMenu, and the
    // later writes to p[16] and p[2] fill the slots directly.
    zqMenu** p = Menus->m_pages;
    EXPECT_EQ(main->m_items[0].m_pNextPage, p[1]);
    EXPECT_EQ(main->m_items[1].m_pNextPage, p[2]);
    EXPECT_EQ(main->m_items[2].m_pNextPage, p[6]);
    EXPECT_EQ(play->m_items[0].m_pNextPage, p[7]);
    EXPECT_EQ(play->m_items[1].m_pNextPage, p[7]);
    EXPECT_EQ(options->m_items[0].m_pNextPage, p[3]);
    EXPECT_EQ(options->m_items[1].m_pNextPage, p[4]);
    EXPECT_EQ(options->m_items[2].m_pNextPage, p[5]);
    EXPECT_EQ(extra->m_items[0].m_pNextPage, p[14]);
    EXPECT_EQ(extra->m_items[1].m_pNextPage, nullptr); // the web link
    EXPECT_EQ(extra->m_items[2].m_pNextPage, p[15]);
    // World button w leads to slot 8 + w, so button 0 opens page 8 and button 5 opens page 13.
    for (int w = 0; w < 6; ++w)
        EXPECT_EQ(world->m_items[w].m_pNextPage, p[8 + w]);
    for (int bank : {9, 59, 1, 60, 18, 61})
        EXPECT_NE(Game->m_pSprites[bank], nullptr) << bank;
    // Must still be empty here, or the check of bank 26 after the in-game category below would not
    // show who loaded it.
    EXPECT_EQ(Game->m_pSprites[26], nullptr);
    EXPECT_EQ(preloaded(), std::vector<int>({46, 44, 43, 45, 0}));
    auto* loading = static_cast<MenuPage_Load*>(p[MENU_PAGE_LOAD]);
    EXPECT_EQ(loading->m_boyStep, 1);

    // Again: relinked to what the slots hold now.
    main->m_items[0].m_pNextPage = nullptr;
    // The link was cleared by hand, so finding p[1] there again shows that a second call also
    // links pages it did not make.
    Menus->CreateMenu(MENU_CATEGORY_MAIN);
    EXPECT_EQ(main->m_items[0].m_pNextPage, p[1]);
    EXPECT_EQ(Menus->m_loadStep, 2);
    EXPECT_EQ(loading->m_boyStep, 2);
    // The sounds are read again on the second call and the recorder was not cleared: 5 + 5 = 10.
    EXPECT_EQ(preloaded().size(), 10u);

    // The pages put in above are gone after this, so main, play, options, extra and world must not
    // be used again. The loading page stays, which keeps the pointer loading valid.
    Menus->DeleteMenu();
    SoundRecorder::clear();
    NotingPage* pause = new NotingPage(MENU_PAGE_IN_GAME_MENU, 3);
    NotingPage* inGameOptions = new NotingPage(MENU_PAGE_OPTIONS, 3);
    p[16] = pause;
    p[2] = inGameOptions;
    Menus->CreateMenu(MENU_CATEGORY_IN_GAME);
    EXPECT_EQ(pause->m_items[0].m_pNextPage, nullptr);
    EXPECT_EQ(pause->m_items[1].m_pNextPage, p[14]);
    EXPECT_EQ(pause->m_items[2].m_pNextPage, p[2]);
    EXPECT_EQ(inGameOptions->m_items[2].m_pNextPage, p[5]);
    for (int bank : {26, 17})
        EXPECT_NE(Game->m_pSprites[bank], nullptr) << bank;
    EXPECT_EQ(preloaded(), std::vector<int>({46, 44, 43, 45, 0}));
    EXPECT_EQ(loading->m_boyStep, 3);
    // Neither counter starts again with the new category: three calls of CreateMenu give 3 for
    // both, in spite of the DeleteMenu between them.
    EXPECT_EQ(Menus->m_loadStep, 3);
}

TEST_F(MenuManagerCore, CategoriesComeAndGoWithoutLeaks)
{
    for (int round = 0; round < 3; ++round)
    {
        Menus->CreateMenu(MENU_CATEGORY_MAIN);
        Menus->PushPage(Menus->m_pages[MENU_PAGE_MAIN_MENU]);
        // The front end is deleted with a page on the stack and the dialogue open; Close follows
        // only afterwards, so it has to work without the category's pages.
        Menus->m_confirm.Show(velmora::testing::k_questionId);
        Menus->DeleteMenu();
        Menus->m_confirm.Close();
        Menus->CreateMenu(MENU_CATEGORY_IN_GAME);
        Menus->PushPage(Menus->m_pages[MENU_PAGE_HELP]);
        Menus->DeleteMenu();
    }
    // The manager goes with pages of the front end made and the dialogue's
    // buttons: each deleted once (the sanitizer build checks).
    Menus->CreateMenu(MENU_CATEGORY_MAIN);
    Game->m_pMenuManager = nullptr;
    Menus.reset();
}

TEST_F(MenuManagerCore, UpdateWaitsOnTheFirstRunThenScrollsDriftsBobsAndTurns)
{
    NotingPage top(MENU_PAGE_MAIN_MENU, 0);
    Menus->PushPageWithoutEffect(&top);
    Menus->m_bgScroll = 295;
    Game->m_userData.firstRun = 1;
    // On the first run the top page still gets its update, but the scroll and the clouds hold
    // their values even over 1400 ms.
    Menus->Update(1400);
    EXPECT_EQ(top.Log, "update");
    EXPECT_EQ(Menus->m_bgScroll, 295);
    EXPECT_EQ(Menus->m_cloudX, 200);

    Game->m_userData.firstRun = 0;
    Menus->Update(1400);
    // The scroll covers 295 in 2800 ms, so 1400 ms takes off 147.5. The next 2000 ms would take
    // off about 210.7, more than is left, hence the clamp to 0.
    EXPECT_NEAR(Menus->m_bgScroll, 147.5f, 1e-3f);
    // Clouds, ship and ray move by a fixed amount per call, not by time: 0.5, 0.1 and 1.2 after
    // 1400 ms here and after 16 ms below.
    EXPECT_EQ(Menus->m_cloudX, 199.5f);
    EXPECT_NEAR(Menus->m_shipY, 0.1f, 1e-6f);
    EXPECT_NEAR(Menus->m_rayAngle, 1.2f, 1e-6f);
    Menus->Update(2000);
    EXPECT_EQ(Menus->m_bgScroll, 0); // clamped

    // Clouds wrap below -170; the ship turns back past 1.9.
    Menus->m_cloudX = -169.75f;
    Menus->m_shipY = 1.85f;
    Menus->Update(16);
    // -169.75 - 0.5 = -170.25 is below the limit, so the cloud starts again at 480.
    EXPECT_EQ(Menus->m_cloudX, 480);
    // 1.85 + 0.1 = 1.95 passes the limit. Only the speed changes sign; the position is not pulled
    // back to 1.9.
    EXPECT_NEAR(Menus->m_shipY, 1.95f, 1e-5f);
    EXPECT_NEAR(Menus->m_shipSpeed, -0.1f, 1e-6f);
    Menus->m_rayAngle = 359.5f;
    Menus->Update(16);
    // 359.5 + 1.2 = 360.7, which less a full turn leaves 0.7.
    EXPECT_NEAR(Menus->m_rayAngle, 0.7f, 1e-4f);

    // A landed boy keeps the background still.
    Menus->m_boyState = 2;
    Menus->m_bgScroll = 50;
    // At the falling rate 1000 ms would take off about 105 and bring 50 down to 0, so an unchanged
    // 50 shows that the scroll really is held.
    Menus->Update(1000);
    EXPECT_EQ(Menus->m_bgScroll, 50);
}

TEST_F(MenuManagerCore, TheRayTurnsOnlyWherePagesShowIt)
{
    struct Case
    {
        int category;
        int top; // -2: empty stack
        bool turns;
    } cases[] = {{MENU_CATEGORY_MAIN, -2, true},          {MENU_CATEGORY_MAIN, 0, true},
                 {MENU_CATEGORY_MAIN, 7, false},          {MENU_CATEGORY_MAIN, 13, false},
                 {MENU_CATEGORY_MAIN, 14, true},          {MENU_CATEGORY_IN_GAME, -2, false},
                 {MENU_CATEGORY_IN_GAME, 16, false},      {MENU_CATEGORY_IN_GAME, MENU_PAGE_LOAD, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.top);
        NotingPage top(c.top, 0);
        // The page of the round before no longer exists, but its pointer is still on the stack.
        // Clearing runs no hooks, so the pointer is dropped without a call through it.
        Menus->ClearMenuStack();
        if (c.top != -2)
            Menus->PushPageWithoutEffect(&top);
        Menus->m_category = c.category;
        Menus->m_rayAngle = 10;
        Menus->m_cloudX = 100;
        Menus->Update(16);
        EXPECT_NEAR(Menus->m_rayAngle, c.turns ? 11.2f : 10.0f, 1e-4f);
        // The clouds need a page on the stack, whichever it is; the ray does not, as it turns over
        // an empty stack in the front end.
        EXPECT_EQ(Menus->m_cloudX, c.top == -2 ? 100.0f : 99.5f);
    }
    Menus->ClearMenuStack();
}

TEST_F(MenuManagerCore, TouchesGoToTheDialogueWhileItIsOpen)
{
    NotingPage top(MENU_PAGE_MAIN_MENU, 3);
    Menus->PushPageWithoutEffect(&top);
    top.Log.clear();
    Menus->OnMouseEnter(1, 1, 2, true);
    Menus->OnMouseDrag(1, 1, 0, 0, 2, true);
    Menus->OnMouseLeave(2, false);
    Menus->OnMouseAction(1, 1, 2, false); // released outside: nothing
    Menus->OnMouseAction(1, 1, 2, true);
    EXPECT_EQ(top.Log, "enter2drag2leave2action2");

    top.Log.clear();
    Menus->m_confirm.Show(velmora::testing::k_questionId);
    // Until the dialogue has finished opening, even its own buttons 19 and 20 do nothing, and the
    // page below gets no touches either.
    for (int id : {2, 19, 20})
    {
        Menus->OnMouseEnter(1, 1, id, true);
        Menus->OnMouseDrag(1, 1, 0, 0, id, true);
        Menus->OnMouseLeave(id, true);
        Menus->OnMouseAction(1, 1, id, true);
    }
    EXPECT_EQ(top.Log, "");
    EXPECT_FALSE(Menus->m_confirm.IsYes());
    EXPECT_FALSE(Menus->m_confirm.IsNo());
    // Ten updates bring the dialogue to step 10, where its buttons begin to answer. Id 19 is its
    // first button and id 20 is the "no".
    for (int k = 0; k < 10; ++k)
        Menus->Update(16);
    EXPECT_EQ(Menus->m_confirm.m_step, 10);
    top.Log.clear();
    Menus->OnMouseEnter(1, 1, 19, true);
    EXPECT_TRUE(Menus->m_confirm.m_buttons[0].m_isSelected);
    Menus->OnMouseLeave(19, true);
    EXPECT_FALSE(Menus->m_confirm.m_buttons[0].m_isSelected);
    Menus->OnMouseAction(1, 1, 20, true);
    EXPECT_TRUE(Menus->m_confirm.IsNo());
    EXPECT_EQ(top.Log, "");
}

// Sets up a state in which the pause button works, so that each test needs to change only the
// condition it is about.
class PauseButton : public MenuManagerCore
{
protected:
    void SetUp() override
    {
        MenuManagerCore::SetUp();
        Menus->CreateMenu(MENU_CATEGORY_IN_GAME);
        Game->m_pHUD = &Hud;
        Game->m_pSpecialFX = &Effects;
        Hud.m_isShown = true;
        _is_can_pause = true;
        Game->m_bPaused = false;
    }
    void TearDown() override
    {
        // The game holds plain pointers to the members Hud and Effects, which end with the
        // fixture, so they are cleared before the base takes down the rest.
        Game->m_pHUD = nullptr;
        Game->m_pSpecialFX = nullptr;
        MenuManagerCore::TearDown();
    }
    zqMenu* pausePage() const { return Menus->m_pages[MENU_PAGE_IN_GAME_MENU]; }
    HUD Hud;
    SpecialFXManager Effects{nullptr};
};

TEST_F(PauseButton, OpensTheInGameMenuOnceWhenPausingIsAllowed)
{
    NotingPage play(-1, 0);
    Menus->PushPageWithoutEffect(&play);
    Menus->m_inGameMenuFlag = true;
    Menus->OnMouseAction(240, 300, 20, true);
    // The top page gets the release first and its exit hook runs after it: "action20", then "-"
    // and the id -1.
    EXPECT_EQ(play.Log, "action20--1");
    EXPECT_EQ(Menus->TopPage(), pausePage());
    EXPECT_FALSE(Menus->m_inGameMenuFlag);
    EXPECT_TRUE(Game->m_bPaused);
    // Open already: nothing more.
    Menus->OnMouseAction(240, 300, 20, true);
    EXPECT_EQ(Menus->m_stackTop, 1);
}

TEST_F(PauseButton, StaysShutWithoutPauseHudOrWhileTheIrisRuns)
{
    // Each row breaks one condition and meets the others: pausing forbidden, HUD hidden, iris
    // state 30, button 19 instead of 20, front end instead of in-game.
    struct Case
    {
        bool canPause;
        bool hud;
        int iris;
        int id;
        MENU_CATEGORY category;
    } cases[] = {{false, true, 0, 20, MENU_CATEGORY_IN_GAME},
                 {true, false, 0, 20, MENU_CATEGORY_IN_GAME},
                 {true, true, 30, 20, MENU_CATEGORY_IN_GAME},
                 {true, true, 0, 19, MENU_CATEGORY_IN_GAME},
                 {true, true, 0, 20, MENU_CATEGORY_MAIN}};
    for (const Case& c : cases)
    {
        _is_can_pause = c.canPause;
        Hud.m_isShown = c.hud;
        Effects.m_circleState = c.iris;
        Menus->m_category = c.category;
        Menus->OnMouseAction(240, 300, c.id, true);
        EXPECT_EQ(Menus->m_stackTop, -1);
        EXPECT_FALSE(Game->m_bPaused);
    }
}

} // namespace
