#ifndef VELMORA_PLAYER_INPUT_H
#define VELMORA_PLAYER_INPUT_H

// The player's input records: three words (event, code, value) that the
// level appends to the player's queue once per frame from the pad's keys.

//! Record events.
enum
{
    INPUT_EVENT_PRESSED = 0,
    INPUT_EVENT_HELD = 1,
    INPUT_EVENT_RELEASED = 2
};

//! Record codes.
enum
{
    INPUT_WALK_RIGHT = 1,
    INPUT_RUN_RIGHT = 2,
    INPUT_WALK_LEFT = 3,
    INPUT_RUN_LEFT = 4,
    INPUT_JUMP = 5,
    INPUT_JUMP_RIGHT = 6,
    INPUT_JUMP_LEFT = 7,
    INPUT_ATTACK = 8,
    INPUT_WALK_UP = 9,
    INPUT_RUN_UP = 10,
    INPUT_WALK_DOWN = 11,
    INPUT_RUN_DOWN = 12,
    INPUT_DOWN_SIDE = 13,
    INPUT_ACTION = 14,
    //! Value (x << 10) | y, each 0-510 with 255 at the centre.
    INPUT_STICK = 15
};

//! The stick record's value with the stick centred.
const int INPUT_STICK_CENTRED = (255 << 10) | 255;

#endif
