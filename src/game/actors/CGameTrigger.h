#ifndef VELMORA_C_GAME_TRIGGER_H
#define VELMORA_C_GAME_TRIGGER_H

// An invisible area that runs a level script while the player is inside it
// and stops the script's looping sounds when he leaves. The level makes it
// itself from a trigger way point, keeps it in its own list (never
// re-initialised, never sent messages) and updates it after the player.

#include "CDynamicObject.h"

class CGameTrigger : public CDynamicObject
{
public:
    CGameTrigger(int typeId, bool heightCheck);
    ~CGameTrigger() override;

    //! Kind 1: a circle of radius a; kind 2: a box of half extents (a, b,
    //! 0.01); any other kind holds nothing more.
    void SetArea(int kind, float a, float b, float c);
    //! Circle: horizontally within the radius (and, with the height check,
    //! less than 0.5 apart in height). Box: the area, bounds included, meets
    //! the player's box at his position or at his last one, so a player who
    //! crossed a thin area within one frame is caught. Any other kind, or no
    //! player: false.
    bool PlayerInArea();
    //! Inside during normal play (_is_can_pause): runs the script row, every
    //! update. Otherwise, once on leaving: stops the row's looping sounds. A
    //! row outside the level's scripts runs nothing. No base update.
    void Update(long dt) override;

    //! A circle area also needs the player within 0.5 in height.
    bool m_bHeightCheck;
    //! 1 circle, 2 box; any other never holds the player.
    int m_AreaKind = 0;
    float m_AreaRadius = 0.0f;
    irr::core::vector3df m_AreaHalfSize;
    //! The player was inside at the last update (kept across restarts).
    bool m_bInside = false;
};

#endif
