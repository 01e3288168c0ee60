#ifndef VELMORA_SELECT_LEVEL_ROOM_H
#define VELMORA_SELECT_LEVEL_ROOM_H

// What the door rooms' page and their scenes share: the menus, the level's
// camera, the iris, the menu boy and a few constants.

#include "vector3d.h"

class ASprite;
class CCameraControl;
class MenuManager;

namespace select_level
{

//! The skip button has not been pressed.
const int NOT_PRESSED = -10000;
//! Where the hint line starts.
const int TICKER_START = 480;
//! The rooms' music, endless.
const int SFX_STAGE_CHOOSE = 100;
const int CAPTION_FONT = 3;

MenuManager* Menus();
//! The level's camera controller; null without a level.
CCameraControl* Camera();
//! The camera back on its target, turned by degrees.
void CameraBack(float degrees);
//! Starts the iris opening (direction above 0) or closing.
void Iris(int direction);
//! Places the menu boy's node at p and lets him walk to target, with the
//! clip (looping) when given; nothing without a boy.
void PlaceBoy(const irr::core::vector3df& p, const irr::core::vector3df& target, const char* clip = nullptr);
//! Paints animation of the bank (when loaded), looping, at the scales.
void PaintAnimation(ASprite* sprite, int animation, int x, int y, int scaleX = 100, int scaleY = 100);

} // namespace select_level

#endif
