#ifndef VELMORA_MENU_PAGE_TOOLS_H
#define VELMORA_MENU_PAGE_TOOLS_H

// What the sliding pages share: the touch rectangles of the current game
// state, the menu category, the pending action's due time, the count of
// resting buttons, the menu sounds, the turn of the menu camera and the
// building of buttons.

#include <cstdint>
#include <initializer_list>

class ASprite;
class MenuItem;
class zqMenu;

namespace menu_page
{

//! Menu sounds, played once at volume 100.
const int SFX_SELECT = 46;
const int SFX_MENU_BACK = 44;
//! The word pictures and the frames of the option pages.
const int WORD_SPRITE = 1;
const int FRAME_SPRITE = 61;
//! Big red caption font.
const int BIG_FONT = 2;

//! The pages of the pause menu are shown (a level runs).
bool InLevel();
//! The id a page of the option group works with: in a level the state's
//! rectangle ids are one lower, so they are raised by one; -1 stays.
int AdjustedId(int id);

//! Switches rectangle i of the current game state on or off (nothing when
//! the state has no such rectangle).
void SwitchRect(int i, bool on);
void SwitchRects(std::initializer_list<int> ids, bool on);
//! Gives rectangle i of the current game state the inclusive corners.
void SetRectCorners(int i, int x0, int y0, int x1, int y1);

//! The game time a touch is stamped with.
int64_t Now();
//! A stamped action is due (its time has come); wrap-safe.
bool ActionDue(int64_t stamp);
//! Buttons of the page resting at their places.
int RestingItems(const zqMenu& page);
//! The button is put at its rest x and slides in from the left or from
//! the right, 50 pixels a step, bouncing on arrival.
void SlideIn(MenuItem& item, int restX, bool fromLeft);
//! The button bounces where it stands, then slides out to the left or to
//! the right.
void SlideOut(MenuItem& item, int restX, bool toLeft);
//! The page's exit slide has ended: the requested page is pushed, or
//! without one the page pops itself; the command item is cleared.
void FinishLeaving(zqMenu& page);

void PlaySound(int id);
//! Back was released: button `item` becomes the page's command item,
//! unhighlighted, and the back sound plays.
void ChooseBack(zqMenu& page, int item);
//! In the front end the level's camera snaps back to its target camera and
//! turns by 270 degrees about the vertical axis; nothing in a level.
void TurnMenuCamera();
//! Places the 3D menu boy beside a flat page (front end only).
void PlaceMenuBoyForPage();

//! The dark text box of the help and credits pages: black at alpha 160
//! inside the corners, four ornaments 10 pixels in, of the first or the
//! second style.
void DrawDarkBox(int x0, int y0, int x1, int y1, bool altOrnaments);

//! The game's sprite bank i; null when not loaded.
ASprite* Sprite(int i);
//! A visible centred button of sprite bank 1 with the two frames, caption
//! textId (-1 none) in font.
void SetButton(MenuItem& item, int x, int y, int textId, int font, int frame, int frameSelected);
//! The page's title: string textId in the big red font, left and top at (8, 8)
//! in the front end, (8, 28) in a level.
MenuItem* NewTitleItem(int textId);

} // namespace menu_page

#endif
