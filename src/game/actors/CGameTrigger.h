#ifndef VELMORA_C_GAME_TRIGGER_H
#define VELMORA_C_GAME_TRIGGER_H

// An invisible area that runs a level script while the player is inside it.
// The level makes it itself from a trigger way point and keeps it in its
// own list. So far it only holds its area, script row and position: the
// player test and the script runs come with the level's objects.

#include "CDynamicObject.h"

class CGameTrigger : public CDynamicObject
{
public:
    CGameTrigger(int typeId, bool heightCheck);
    ~CGameTrigger() override;

    //! Kind 1: a circle of radius a; kind 2: a box of half extents (a, b,
    //! 0.01); any other kind holds nothing more.
    void SetArea(int kind, float a, float b, float c);
    void Update(long dt) override;

    //! A circle area also needs the player within 0.5 in height.
    bool m_bHeightCheck;
    //! 1 circle, 2 box; any other never holds the player.
    int m_AreaKind = 0;
    float m_AreaRadius = 0.0f;
    irr::core::vector3df m_AreaHalfSize;
    //! The player was inside at the last update.
    bool m_bInside = false;
};

#endif
