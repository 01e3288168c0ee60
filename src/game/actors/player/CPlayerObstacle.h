#ifndef VELMORA_C_PLAYER_OBSTACLE_H
#define VELMORA_C_PLAYER_OBSTACLE_H

// The two invisible walls that keep the player on screen in levels whose
// camera follows a path: each stands where a ray through an edge of the
// screen (bottom centre for the first, top centre for the second) meets the
// level's "col_path" strip. The first pushes the player back out of itself;
// a player who leaves the screen anyway fails.

#include "CDynamicObject.h"

class CPlayerObstacle : public CDynamicObject
{
public:
    //! No selector yet; range class 8. The level passes type id -1.
    explicit CPlayerObstacle(int typeId);
    //! Drops the selector.
    ~CPlayerObstacle() override;

    //! Invisible, harmless, active, its box by the level; the selector over
    //! "col_path" the first time (none without that node or its mesh: the
    //! obstacle then stays inactive).
    void ReInit() override;
    void Update(long dt) override;

    irr::scene::ITriangleSelector* m_pPathSelector;
    //! 0 (bottom of the screen) or 1 (top), set by the level.
    irr::s32 m_ObstacleIndex;
    bool m_bPlaced;

private:
    //! The missing "col_path" was reported.
    bool m_bNoPathReported;
};

#endif
