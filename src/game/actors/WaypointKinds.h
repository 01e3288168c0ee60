#ifndef VELMORA_WAYPOINT_KINDS_H
#define VELMORA_WAYPOINT_KINDS_H

// Kinds of way points (the WAYPOINT kind field) and of pooled projectiles.

enum EWaypointKind
{
    WP_MARKER = 0,     //!< makes no actor; a mark other way points link to
    WP_PATH_POINT = 1, //!< makes no actor; a point of another way point's path
    WP_TRIGGER = 2,    //!< made by the level itself
    WP_MOB = 3,
    WP_NPC_DANDELION = 4,
    WP_ITEM = 5,
    WP_PLATFORM = 6,
    WP_FIRE = 7,
    WP_FALL_GROUND = 8,
    WP_BOUNCE = 9,
    WP_CHECKPOINT = 10,
    WP_CHECKPOINT_ALT = 11,
    WP_STATIC_OBJECT = 12,
    WP_PLAYER = 13,
    WP_GATE = 14,
    WP_CHECKPOINT_ALT2 = 15,
    WP_ITEM_STATUE = 16,
    WP_ROTATE_PLATFORM = 17,
    WP_CLOUD = 18,
    WP_MOB_TONGUE = 19,
    WP_BISCUIT = 20,
    WP_FALL_OBJECT = 21,
    WP_GUIDE_POST = 22,
    WP_BONUS_ITEM = 23,
    WP_ITEM_SWITCH = 24,
    WP_VALUABLE_BOX = 25,
    WP_POWER_UP_BONUS = 26,
    WP_SWITCH = 27,
    WP_BOSS_FLOWER = 28,
    WP_LIGHT_BALL = 29,
    WP_BISCUIT_ALT = 30,
    WP_BOOK = 31,
    WP_MOB_BALLOONFISH = 32,
    WP_EDDY = 33,
    WP_SEAGULL = 34,
    WP_FISH_BONUS = 35,
    WP_MOB_SHELL = 36,
    WP_BOSS_BEE = 37,
    WP_BOSS_OCTOPUS = 38,
    WP_MOB_CANNON_PIRATE = 39,
    WP_OCTOPUS_TENTACLE = 40,
    WP_BLACK_HOLE = 41,
    WP_HUGE_ROCK = 42,
    WP_FLEX_PLATFORM = 43,
    WP_REVERSE_GRAVITY_DEVICE = 44,
    WP_UFO = 45,
    WP_MOB_SATELLITE = 46,
    WP_AUTO_TRACK_CANNON = 47,
    WP_BOSS_SNOWMAN = 48,
    WP_SNOW_BOARD = 49,
    WP_SNOW_BOARD_SWITCH = 50,
    WP_BOSS_UFO = 51,
    WP_MOB_BOOMERANG = 52,
    WP_WHEEL_PLATFORM = 53,
    WP_BOSS_WIZARD = 54,
    WP_BOSS_DRAGON = 55,
    WP_TRAILER_ACTOR = 56,
    WP_CANNON = 100,
    WP_BOSS_FLOWER_HEAD = 101,
    WP_TONGUE = 102,
    WP_PIRATE_CANNON = 103,
    WP_SATELLITE = 104,
    WP_BOOMERANG = 105,
    //! The player's screen obstacles (made by the level, not from a way point).
    WP_PLAYER_OBSTACLE = 300
};

//! Kinds of pooled projectiles (the level's bullet kinds).
enum EBulletKind
{
    BULLET_DANDELION_SEED = 201,
    BULLET_THROWN_DIAMOND = 202,
    BULLET_THROWN_BIG_DIAMOND = 203,
    BULLET_THROWN_ONE_UP = 204,
    BULLET_PLAYER_FIRE_BALL = 205,
    BULLET_PLAYER_SHOT = 206,
    BULLET_STONE = 207,
    BULLET_SHELL_PEARL = 208,
    BULLET_SNOWBALL = 209,
    BULLET_CANNON_BALL = 210,
    BULLET_AUTO_TRACK_BALL = 211,
    BULLET_BEE = 212,
    BULLET_BEE_ALT = 213,
    BULLET_OCTOPUS_INK = 214,
    BULLET_BIG_SNOWBALL = 215,
    BULLET_UFO_BLOW = 216,
    BULLET_WIZARD_FIRE = 217
};

#endif
