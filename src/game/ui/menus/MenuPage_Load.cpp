/*
 * Runs the menu boy along a ten-point path while the game loads and names the level on its way in.
 * Entering the page calls ResetLoadingBoy, which picks the end of the path to start from by the
 * game state; each SetBoyNextPos call then moves him one leg, with m_boyStep carrying his place
 * from call to call. Render draws the background, picture, caption and boy whatever the game
 * state, but the name and star coins only after a row of checks on the level, the boy's state and
 * the game state.
 */
#include "MenuPage_Load.h"

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "MenuManager.h"
#include "Scene3d.h"
#include "StringManager.h"

// The header's extern declaration gives this table external linkage; a const array at namespace
// scope would otherwise be private to the file. From point 0 to point 9 x and depth rise while y
// falls.
const int BOY_POS_IN_LOADING_MENU[10][3] = {{70, 269, 10},  {132, 268, 11}, {182, 266, 12}, {233, 259, 13},
                                            {280, 250, 14}, {316, 238, 16}, {352, 229, 19}, {385, 214, 23},
                                            {414, 198, 28}, {433, 186, 34}};

namespace
{
const int LAST_POINT = 9;
const int CAPTION_TEXT = 53;
const int WORLD_NAME_TEXT = 55;
const int LEVEL_NAME_TEXT = 63;
const int NAME_FONT = 3;
const int MENU_ELEMENTS_SPRITE = 59;
const int STAR_COIN_SPRITE = 18;
const int LAST_PLAYED_LEVEL = 25;
//! The portal page between the menus and a level.
const int k_gameStatePortal = 6;

MenuManager* Menus()
{
    return getGame()->m_pMenuManager;
}

CDynamicObject* MenuBoy()
{
    MenuManager* menus = Menus();
    return menus ? menus->m_pMenuBoy : nullptr;
}

void PlaceAt(CDynamicObject* boy, int point)
{
    if (boy->m_pNode)
        boy->m_pNode->setPosition(MenuScreenToWorld(BOY_POS_IN_LOADING_MENU[point]));
}

void SendTo(int point)
{
    // Sets only the target he runs to, where PlaceAt moves him at once. The manager needs no null
    // check here: both callers return early without a boy, and MenuBoy finds none without a
    // manager.
    Menus()->SetMenuBoyTargetPos(MenuScreenToWorld(BOY_POS_IN_LOADING_MENU[point]));
}

void Turn(CDynamicObject* boy, float degrees)
{
    if (boy->m_pNode)
        boy->m_pNode->setRotation(MenuYawRotation(degrees / 180.0f * 3.14159265358979f));
}

//! Whether the level's name goes with the picture in this game state.
bool ShowsLevel(const CMainGame* game)
{
    const int state = game->m_nGameState;
    if (state == GAME_STATE_LEVEL_LOADING || state == GAME_STATE_START_LEVEL || state == GAME_STATE_MAIN_MENU)
        return true;
    // These two states also depend on where the game came from: with a previous state of 6 (the
    // portal) or -1 no name is shown.
    if (state == GAME_STATE_MENU_LOADING || state == GAME_STATE_IN_LEVEL)
        return game->m_nPrevGameState != k_gameStatePortal && game->m_nPrevGameState != -1;
    return false;
}
} // namespace

MenuPage_Load::MenuPage_Load() : zqMenu(MENU_PAGE_LOAD, true) {}

MenuPage_Load::~MenuPage_Load()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_Load::Init()
{
    zqMenu::Init();
    // Frees the caption of an earlier Init, so that the page can be set up again without a leak.
    delete m_pTitleItem;
    m_pTitleItem = new MenuItem();
    m_pTitleItem->m_x = 473;
    m_pTitleItem->m_y = 318;
    m_pTitleItem->m_anchor = 0x28;
    m_pTitleItem->m_textId = CAPTION_TEXT;
    m_pTitleItem->m_font = 2;
    m_pTitleItem->m_isVisible = true;
}

void MenuPage_Load::Reset()
{
    zqMenu::Reset();
}

void MenuPage_Load::Update(unsigned int dt)
{
    zqMenu::Update(dt);
}

void MenuPage_Load::OnMouseEnter(int x, int y, int id, bool inside)
{
    zqMenu::OnMouseEnter(x, y, id, inside);
}

void MenuPage_Load::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(id, inside);
}

void MenuPage_Load::OnMouseAction(int x, int y, int id, bool inside)
{
    zqMenu::OnMouseAction(x, y, id, inside);
}

void MenuPage_Load::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_Load::OnPageEnter()
{
    ResetLoadingBoy();
}

void MenuPage_Load::OnPageExit()
{
    CMainGame* game = getGame();
    // Render leaves out the name and coins while this flag is set, so it is cleared for the next
    // time the page is shown.
    if (game->m_pLevel)
        game->m_pLevel->m_bIntroDone = false;
    if (game->m_nGameState != GAME_STATE_LEVEL_LOADING)
        if (CDynamicObject* boy = MenuBoy())
            boy->StartAnim("wait", true);
}

void MenuPage_Load::ResetLoadingBoy()
{
    CDynamicObject* boy = MenuBoy();
    if (!boy)
        return;
    CMainGame* game = getGame();
    // After a level the menus load again: the boy runs back down the path.
    if (game->m_nGameState == GAME_STATE_IN_LEVEL || game->m_nGameState == k_gameStatePortal)
    {
        if (game->m_pLevel && game->m_pLevel->m_pScene)
            game->m_pLevel->m_pScene->Init();
        Menus()->SetMainMenuCamera();
        m_boyStep = LAST_POINT;
    }
    else
    {
        m_boyStep = 0;
    }
    PlaceAt(boy, m_boyStep);
    // The first leg starts here, before any loading step: from 9 to 8 on the way back, from 0 to 1
    // on the way in.
    SendTo(m_boyStep == LAST_POINT ? LAST_POINT - 1 : 1);
    if (m_boyStep == 0)
        Turn(boy, -30.0f);
    boy->StartAnim("run", true);
}

void MenuPage_Load::SetBoyNextPos()
{
    CDynamicObject* boy = MenuBoy();
    if (!boy)
        return;
    const bool forwards =
        getGame()->m_nGameState == GAME_STATE_LEVEL_LOADING || Menus()->m_boyState == -1;
    if (forwards)
    {
        // Point 8 is the last one he is placed on going forwards, because SendTo then gets 9, the
        // end of the table. Further loading steps change nothing.
        if (m_boyStep > LAST_POINT - 2)
            return;
        ++m_boyStep;
        PlaceAt(boy, m_boyStep);
        SendTo(m_boyStep + 1);
    }
    else
    {
        if (m_boyStep < 1)
            return;
        --m_boyStep;
        // Going back, m_boyStep is the point he runs to, so he is placed one above it: from 5 it
        // drops to 4, he is put on 5 and sent to 4.
        PlaceAt(boy, m_boyStep + 1);
        SendTo(m_boyStep);
        // Half a turn from the -30 degrees that a forward run starts with.
        if (m_boyStep == 0)
            Turn(boy, 150.0f);
    }
}

void MenuPage_Load::Render()
{
    CMainGame* game = getGame();
    MenuManager* menus = Menus();
    if (menus)
        menus->PaintMainMenuBG();
    ASprite** sprites = game->m_pSprites;
    if (sprites && sprites[MENU_ELEMENTS_SPRITE])
        sprites[MENU_ELEMENTS_SPRITE]->PaintFrame(0, 120, 215, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    zqMenu::Render();
    for (int i = 0; m_items && i < m_itemCount; ++i)
        m_items[i].Render();
    CDynamicObject* boy = MenuBoy();
    if (boy && boy->m_pNode && game->m_pScene)
        game->m_pScene->DrawSingleMesh(boy->m_pNode, 1);

    CLevel* level = game->m_pLevel;
    if (!level || !menus || level->m_nLevel < 0 || level->m_nLevel > LAST_PLAYED_LEVEL || menus->m_boyState != 2 ||
        level->m_bIntroDone || !ShowsLevel(game))
        return;
    const int w = level->GetCurWorld();
    const int l = level->GetCurLevel();
    if (w > 5)
        return;
    if (StringManager* text = game->m_pStringManager)
    {
        text->DrawString(NAME_FONT, WORLD_NAME_TEXT + w, 10, 10, 0x14, 255, 0, 100, 100, false, false);
        // Level texts are numbered four to a world: w = 2 and l = 1 give 63 + 8 + 1 = 72. World 5
        // comes last, so its levels past l = 3 run on without meeting another world's ids.
        text->DrawString(NAME_FONT, LEVEL_NAME_TEXT + 4 * w + l, 10, 32, 0x14, 255, 0, 100, 100, false, false);
    }
    // Coins belong to the first three levels of a world, and to the first five in world 5.
    const bool coins = l <= 2 || (w == 5 && l <= 4);
    ASprite* coin = sprites ? sprites[STAR_COIN_SPRITE] : nullptr;
    if (!coins || !coin)
        return;
    const int record = game->m_userData.specialItems[4 * w + l];
    // Bit k of the record stands for coin k: a record of 5 (binary 101) gives coins 0 and 2
    // animation 0 and coin 1 animation 2, at x 25, 95 and 60.
    for (int k = 0; k < 3; ++k)
        coin->PaintAnimation((record >> k) & 1 ? 0 : 2, 25 + 35 * k, 80, 0, true, 50, 50, 0, 0, 255, nullptr);
}
