/*
 * A page of nine cheat buttons in a 3 by 3 grid plus a back button, acting on the running level. A
 * release stamps the action time and records both the command item and the rectangle chosen.
 * Update waits until the action is due, then either pops the page or lets Act carry out the cheat
 * by m_chosenRect. Most cheats leave the page open and reset the choice to -1, so that a later
 * action without a new choice does nothing. Pages, level and player are reached through getGame()
 * when needed.
 */
#include "MenuPage_Cheat.h"

#include "ActorFlags.h"
#include "CBoy.h"
#include "CEnemy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "IVideoDriver.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "WaypointKinds.h"

using namespace menu_page;

namespace
{
const int GRID_COUNT = 9;
const int BACK_ITEM = 9;
const int ITEM_COUNT = 10;
// Rectangles 24 to 32 stand for items 0 to 8 in the same order; the caption texts follow that
// order too, so all three must be changed together.
const int FIRST_GRID_RECT = 24;
const int LAST_GRID_RECT = 32;
const int BACK_RECT = 5;

const int TITLE_TEXT = 105;
const int FIRST_GRID_TEXT = 106;

const int FINISH_RECT = 24;
const int KILL_BOSS_RECT = 25;
const int MUTEKI_RECT = 26;
const int SUPER_MUTEKI_RECT = 27;
//! Forms forced by rectangles 28-32.
const CBoy::ACTOR_SUB_TYPE FORM_OF_RECT[5] = {CBoy::SUB_TYPE_FIRE, CBoy::SUB_TYPE_FAT, CBoy::SUB_TYPE_SHOOT,
                                              CBoy::SUB_TYPE_COOKIE, CBoy::SUB_TYPE_FISH};
const int FINAL_BOSS_LEVEL = 25;

//! The dark panel: where, how much of the white texture, and its colour.
const irr::core::position2d<irr::s32> PANEL_POS(100, 46);
const irr::core::rect<irr::s32> PANEL_SOURCE(0, 0, 280, 220);
// Must match the position plus the source size: 100 + 280 = 380 and 46 + 220 = 266.
const irr::core::rect<irr::s32> PANEL_CLIP(100, 46, 380, 266);
const irr::u32 PANEL_COLOUR = 0xB0000000;

//! The boss way-point kind of each world.
const int BOSS_KIND_OF_WORLD[6] = {WP_BOSS_FLOWER, WP_BOSS_OCTOPUS, WP_BOSS_BEE,
                                   WP_BOSS_SNOWMAN, WP_BOSS_UFO,     WP_BOSS_WIZARD};

void switchGridRects(bool on)
{
    for (int id = FIRST_GRID_RECT; id <= LAST_GRID_RECT; ++id)
        SwitchRect(id, on);
    SwitchRect(BACK_RECT, on);
}

CLevel* level()
{
    return getGame()->m_pLevel;
}

CBoy* player()
{
    CLevel* lvl = level();
    // Null without a level, and also when the player is missing or is not a CBoy, so callers test
    // the result.
    return lvl ? dynamic_cast<CBoy*>(lvl->m_pPlayer) : nullptr;
}
} // namespace

MenuPage_Cheat::MenuPage_Cheat() : zqMenu(MENU_PAGE_CHEAT, true) {}

MenuPage_Cheat::~MenuPage_Cheat()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_Cheat::Init()
{
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    // Column i % 3 and row i / 3: item 5 lands at x = 150 + 180 = 330, y = 90 + 70 = 160, with
    // text 111.
    for (int i = 0; i < GRID_COUNT; ++i)
        SetButton(m_items[i], 150 + 90 * (i % 3), 90 + 70 * (i / 3), FIRST_GRID_TEXT + i, BIG_FONT, 9, 8);
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
}

void MenuPage_Cheat::Reset()
{
    zqMenu::Reset();
}

void MenuPage_Cheat::OnPageEnter()
{
    m_chosenRect = -1;
    switchGridRects(true);
    // Applied after the page's own rectangles, 5 and 24 to 32, are switched on; none of those may
    // appear in this list.
    SwitchRects({0, 1, 2, 3, 16, 17, 18, 21}, false);
}

void MenuPage_Cheat::OnPageExit()
{
    switchGridRects(false);
}

void MenuPage_Cheat::OnMouseEnter(int x, int y, int id, bool inside)
{
    zqMenu::OnMouseEnter(x, y, id == BACK_RECT ? BACK_ITEM : id, inside);
}

void MenuPage_Cheat::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(id == BACK_RECT ? BACK_ITEM : id - FIRST_GRID_RECT, inside);
}

void MenuPage_Cheat::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_Cheat::OnMouseAction(int x, int y, int id, bool inside)
{
    // A release outside any rectangle is ignored, and so is one made while an action is pending,
    // so a quick second touch cannot replace the first choice.
    if (id != -1 && m_actionTime == -1)
    {
        m_actionTime = Now();
        if (id >= FIRST_GRID_RECT && id <= LAST_GRID_RECT)
        {
            SetCommandItem(&m_items[id - FIRST_GRID_RECT]);
            // Kept beside the command item because Act selects by rectangle id: rectangle 27 is
            // item 3.
            m_chosenRect = id;
            PlaySound(SFX_SELECT);
        }
        else if (id == BACK_RECT)
        {
            ChooseBack(*this, BACK_ITEM);
        }
    }
    zqMenu::OnMouseAction(x, y, id, inside);
}

void MenuPage_Cheat::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    if (!ActionIsDue())
        return;
    // Freed before acting, so the next release is accepted whichever way this call ends.
    m_actionTime = -1;
    if (!m_pCommandItem)
        return;
    if (m_pCommandItem == &m_items[BACK_ITEM])
    {
        if (MenuManager* menus = getGame()->m_pMenuManager)
            menus->PopPage();
        return;
    }
    Act();
}

void MenuPage_Cheat::Act()
{
    CLevel* lvl = level();
    switch (m_chosenRect)
    {
    case KILL_BOSS_RECT:
        // Leaves when there is no level, when it is not a boss level, or when a boss has just been
        // put into its death. Only a boss level in which KillBoss found nothing goes on to save
        // and show the result here.
        if (!lvl || !lvl->IsBossLevel() || KillBoss())
            return; // the choice stays
        if (lvl)
            lvl->SaveShowResult(true);
        break;
    case FINISH_RECT:
        if (lvl)
            lvl->SaveShowResult(true);
        break;
    case MUTEKI_RECT:
        _is_muteki = !_is_muteki;
        break;
    case SUPER_MUTEKI_RECT:
        _is_super_muteki = !_is_super_muteki;
        // The flag has already been flipped, so its new value picks the motion: freeze when
        // switched on, fall when switched off.
        if (CBoy* boy = player())
            boy->SetMotion(_is_super_muteki ? MOTION_FREEZE : MOTION_FALL, nullptr, false);
        break;
    default:
        if (m_chosenRect > SUPER_MUTEKI_RECT && m_chosenRect <= LAST_GRID_RECT)
        {
            // Rectangle 28 is the first form: 30 gives index 30 - 27 - 1 = 2, SUB_TYPE_SHOOT. The
            // table needs one entry for each rectangle from 28 to 32.
            if (CBoy* boy = player())
                boy->CheatSetBoySubType(FORM_OF_RECT[m_chosenRect - SUPER_MUTEKI_RECT - 1]);
        }
        break;
    }
    // Forgets the cheat once done. The command item still points at its button, so without this a
    // later action could repeat it.
    m_chosenRect = -1;
}

bool MenuPage_Cheat::KillBoss()
{
    CLevel* lvl = level();
    // The level is not tested here; Act calls this only after checking it. The world indexes the
    // kind table, hence the range check that follows.
    const int world = lvl->GetCurWorld();
    if (world < 0 || world > 5)
        return false;
    // In world 5 only level 25 is searched for a boss; any other level there reports none.
    if (world == 5 && lvl->m_nLevel != FINAL_BOSS_LEVEL)
        return false;
    const int kind = BOSS_KIND_OF_WORLD[world];
    for (irr::u32 i = 0; i < lvl->m_Actors.size(); ++i)
    {
        CDynamicObject* actor = lvl->m_Actors[i];
        // The first actor of the world's boss kind that can be handled ends the search; empty
        // slots are passed over.
        if (!actor || actor->m_Kind != kind)
            continue;
        // The flower and the octopus are put into their death directly; the
        // others enter it through their own state machine, which only a boss
        // class has: an actor of the kind without one is no boss.
        CEnemy* boss = dynamic_cast<CEnemy*>(actor);
        switch (kind)
        {
        case WP_BOSS_FLOWER:
            actor->StartAnim("die", false);
            actor->m_State = 5;
            return true;
        case WP_BOSS_OCTOPUS:
            actor->StartAnim("dead", false);
            actor->m_State = 12;
            return true;
        case WP_BOSS_BEE:
            // An actor of the right kind that is not a CEnemy is skipped and the search goes on,
            // so a real boss later in the list is still found.
            if (!boss)
                continue;
            boss->SetState(11);
            return true;
        case WP_BOSS_SNOWMAN:
            if (!boss)
                continue;
            boss->SetState(17);
            boss->StartAnim("die", false);
            return true;
        case WP_BOSS_UFO:
            if (!boss)
                continue;
            boss->SetState(10);
            return true;
        case WP_BOSS_WIZARD:
            if (!boss)
                continue;
            // The wizard's state depends on the stage of the fight: 9 in the first, 15 afterwards.
            boss->SetState(boss_first_stage ? 9 : 15);
            return true;
        default:
            return false;
        }
    }
    return false;
}

void MenuPage_Cheat::Render()
{
    zqMenu::Render();
    CMainGame* game = getGame();
    const MenuManager* menus = game->m_pMenuManager;
    // Drawn before the buttons so that they lie on top. Without the texture or the driver the
    // panel is left out and the buttons still appear.
    if (menus && menus->m_pGrayTexture && game->m_pDriver)
        game->m_pDriver->draw2DImage(menus->m_pGrayTexture, PANEL_POS, PANEL_SOURCE, &PANEL_CLIP,
                                     irr::video::SColor(PANEL_COLOUR), false);
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
}
