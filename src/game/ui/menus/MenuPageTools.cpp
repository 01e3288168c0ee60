/*
 * Stateless helpers the sliding menu pages build on. What they need from the game they look up
 * through getGame() at call time, and a call that needs a missing game state or level does
 * nothing. A page that leaves clears its m_isActive, waits until its slide has ended and then
 * calls FinishLeaving, which hands control to the page stack of the menu manager. Buttons are
 * filled in place, while NewTitleItem allocates an item that the calling page must delete.
 */
#include "MenuPageTools.h"

#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "MenuManager.h"

namespace menu_page
{

namespace
{
const int MENU_ITEM_ANCHOR_LEFT_TOP = 20;
const float MENU_CAMERA_TURN = 270.0f;
const int SLIDE = 450;
const int SLIDE_SPEED = 50;

// The state is fetched anew on each call, so no rectangle pointer outlives a change of game state.
RectEntry* rect(int i)
{
    zqGameState* state = getGame()->CurrentState();
    return state ? state->RectAt(i) : nullptr;
}
} // namespace

bool InLevel()
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    return menus && menus->m_category == MENU_CATEGORY_IN_GAME;
}

int AdjustedId(int id)
{
    // The -1 test comes first because raising "no rectangle" by one would give the valid id 0. In
    // a level 5 becomes 6.
    return id != -1 && InLevel() ? id + 1 : id;
}

void SwitchRect(int i, bool on)
{
    if (RectEntry* r = rect(i))
        r->enabled = on;
}

void SwitchRects(std::initializer_list<int> ids, bool on)
{
    for (int i : ids)
        SwitchRect(i, on);
}

void SetRectCorners(int i, int x0, int y0, int x1, int y1)
{
    if (RectEntry* r = rect(i))
    {
        r->x0 = x0;
        r->y0 = y0;
        r->x1 = x1;
        r->y1 = y1;
    }
}

int64_t Now()
{
    return GetCurrentTimeMiliseconds();
}

bool ActionDue(int64_t stamp)
{
    // The difference is taken in 32 bits and read as signed, so a clock wrap does no harm: stamp
    // 0xFFFFFFF0 and now 0x10 give 32, which is due. The stamp must lie less than 2^31 ms away.
    const uint32_t now = GetCurrentTimeMiliseconds();
    return static_cast<int32_t>(now - static_cast<uint32_t>(stamp)) >= 0;
}

int RestingItems(const zqMenu& page)
{
    int resting = 0;
    for (int i = 0; page.m_items && i < page.m_itemCount; ++i)
        if (page.m_items[i].m_animState == MENU_ITEM_REST)
            ++resting;
    return resting;
}

void SlideIn(MenuItem& item, int restX, bool fromLeft)
{
    // m_x is already the final place and the offset carries the motion. With restX 240 from the
    // left the button starts at 240 - 450 = -210 and needs 450 / 50 = 9 steps.
    item.m_x = restX;
    if (fromLeft)
        item.SetPosOffsetX(-SLIDE, SLIDE_SPEED, true);
    else
        item.SetPosOffsetX(SLIDE, -SLIDE_SPEED, true);
}

void SlideOut(MenuItem& item, int restX, bool toLeft)
{
    // Placed a slide away with the opposite offset, so it stays where it is
    // on the screen until the offset runs back to 0.
    if (toLeft)
    {
        item.m_x = restX - SLIDE;
        item.SetPosOffsetX(SLIDE, -SLIDE_SPEED, false);
    }
    else
    {
        item.m_x = restX + SLIDE;
        item.SetPosOffsetX(-SLIDE, SLIDE_SPEED, false);
    }
}

void FinishLeaving(zqMenu& page)
{
    // Active again before the stack changes, so the page's Update does not take it for leaving the
    // next time it is shown.
    page.m_isActive = true;
    MenuManager* menus = getGame()->m_pMenuManager;
    if (page.m_pRequestedPage)
    {
        zqMenu* next = page.m_pRequestedPage;
        // Cleared before the push, so a later exit without a new request pops instead of opening
        // the same page again.
        page.m_pRequestedPage = nullptr;
        if (menus)
            menus->PushPage(next);
    }
    else if (menus)
    {
        menus->PopPage();
    }
    page.CleanCommandItem();
}

void PlaySound(int id)
{
    CSfxPlayer::m_instance.Play(id, 1, 100);
}

void ChooseBack(zqMenu& page, int item)
{
    page.SetCommandItem(&page.m_items[item]);
    page.m_items[item].m_isSelected = false;
    PlaySound(SFX_MENU_BACK);
}

void TurnMenuCamera()
{
    CLevel* level = getGame()->m_pLevel;
    if (InLevel() || !level)
        return;
    level->m_Camera.SwitchToTargetCam();
    level->m_Camera.RotationXYBy(MENU_CAMERA_TURN);
}

void PlaceMenuBoyForPage()
{
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->SetBoyPosIn2DMenu();
}

void DrawDarkBox(int x0, int y0, int x1, int y1, bool altOrnaments)
{
    MenuManager* menus = getGame()->m_pMenuManager;
    if (!menus)
        return;
    irr::core::dimension2d<int> ornamentOffset(10, 10);
    menus->DrawGrayRect(irr::core::rect<int>(x0, y0, x1, y1), irr::video::SColor(0xA0000000), 4, &ornamentOffset,
                        altOrnaments);
}

ASprite* Sprite(int i)
{
    CMainGame* game = getGame();
    // Only the table is tested, not i: the caller keeps the index within the bank table.
    return game->m_pSprites ? game->m_pSprites[i] : nullptr;
}

void SetButton(MenuItem& item, int x, int y, int textId, int font, int frame, int frameSelected)
{
    item.m_x = x;
    item.m_y = y;
    item.m_textId = textId;
    item.m_font = font;
    item.m_sprite = Sprite(WORD_SPRITE);
    // Both looks share one bank, so only the two frame numbers tell a selected button from a
    // resting one.
    item.m_spriteSelected = item.m_sprite;
    item.m_frame = frame;
    item.m_frameSelected = frameSelected;
    item.m_isVisible = true;
    item.m_isSelected = false;
}

MenuItem* NewTitleItem(int textId)
{
    MenuItem* title = new MenuItem();
    title->m_x = 8;
    title->m_y = InLevel() ? 28 : 8;
    title->m_textId = textId;
    title->m_font = BIG_FONT;
    title->m_anchor = MENU_ITEM_ANCHOR_LEFT_TOP;
    title->m_isVisible = true;
    return title;
}

} // namespace menu_page
