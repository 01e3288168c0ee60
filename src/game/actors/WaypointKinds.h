#ifndef VELMORA_WAYPOINT_KINDS_H
#define VELMORA_WAYPOINT_KINDS_H

// Kinds of way points (the WAYPOINT kind field).

enum EWaypointKind
{
    WP_MARKER = 0,     //!< makes no actor; a mark other way points link to
    WP_PATH_POINT = 1, //!< makes no actor; a point of another way point's path
    WP_PLAYER = 13,
    WP_GATE = 14,
    WP_ITEM_STATUE = 16,
    WP_BLACK_HOLE = 41
};

//! Kinds of pooled projectiles (the level's bullet kinds).
enum EBulletKind
{
    BULLET_STONE = 207,
    BULLET_SNOWBALL = 209
};

#endif
