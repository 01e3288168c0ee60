#ifndef VELMORA_USER_DATA_H
#define VELMORA_USER_DATA_H

// The save record: every setting and all progress of the game in one block
// of 408 bytes, kept in the game singleton and written whole to the save
// file after the 32-bit save counter. The padding is made of named members
// so that a record written as it is in memory always carries zeros there.

#include <cstddef>
#include <cstdint>

//! World and level states of the record.
enum
{
    LEVEL_STATE_LOCKED = 0,
    LEVEL_STATE_OPEN = 1,
    LEVEL_STATE_PLAYED = 2,
    LEVEL_STATE_DONE = 3
};

const int USER_DATA_VERSION = 9;
const int USER_DATA_WORLD_COUNT = 6;
const int USER_DATA_LEVEL_COUNT = 26;
//! Lives and diamonds are counted up to 99.
const int USER_DATA_MOST_LIVES = 99;
const int USER_DATA_MOST_DIAMONDS = 99;
//! The best score a level result can reach: 99 diamonds, 100 a life for 99
//! lives and 200 for each of the three special items.
const int USER_DATA_BEST_SCORE = 99 + 100 * 99 + 3 * 200;
//! The save file's name in the working folder.
extern const char* const k_saveFileName;

struct USER_DATA
{
    int32_t version;
    uint8_t firstRun;      //!< the first language choice is still to come
    uint8_t constantOne;   //!< always written as 1, never read
    uint8_t gameCompleted; //!< the final level has been completed
    uint8_t pad7;
    int32_t language;      //!< LANGUAGE_UK..LANGUAGE_KR, -1 none chosen
    float sfxGain;         //!< 0-100
    float bgmGain;         //!< 0-100
    uint8_t soundOn;       //!< music and effects share one switch
    uint8_t pad21[3];
    int32_t lives;
    int32_t diamonds;
    uint8_t virtualPadOption;
    uint8_t pad33[3];
    int32_t worldStates[USER_DATA_WORLD_COUNT];
    int32_t levelStates[USER_DATA_LEVEL_COUNT];
    int32_t specialItems[USER_DATA_LEVEL_COUNT]; //!< bits 0-2: the level's three special items
    int32_t bestScores[USER_DATA_LEVEL_COUNT];
    int32_t continueLevel; //!< handed to the level at start-up; -1 none, 26 after the ending
    // The check-point block (offsets 376-407).
    int32_t checkPointLevel; //!< the level the block belongs to; -1 none
    float checkPointPos[3];
    uint8_t magnetic;
    uint8_t pad393[3];
    int32_t pathIndex;
    int32_t cameraMode;
    int32_t bossStage; //!< the snowman boss's stage at the check point
};

static_assert(sizeof(float) == 4, "the record stores IEEE single floats");
static_assert(sizeof(USER_DATA) == 408, "USER_DATA is 408 bytes");
static_assert(offsetof(USER_DATA, version) == 0, "");
static_assert(offsetof(USER_DATA, firstRun) == 4, "");
static_assert(offsetof(USER_DATA, constantOne) == 5, "");
static_assert(offsetof(USER_DATA, gameCompleted) == 6, "");
static_assert(offsetof(USER_DATA, pad7) == 7, "");
static_assert(offsetof(USER_DATA, language) == 8, "");
static_assert(offsetof(USER_DATA, sfxGain) == 12, "");
static_assert(offsetof(USER_DATA, bgmGain) == 16, "");
static_assert(offsetof(USER_DATA, soundOn) == 20, "");
static_assert(offsetof(USER_DATA, pad21) == 21, "");
static_assert(offsetof(USER_DATA, lives) == 24, "");
static_assert(offsetof(USER_DATA, diamonds) == 28, "");
static_assert(offsetof(USER_DATA, virtualPadOption) == 32, "");
static_assert(offsetof(USER_DATA, pad33) == 33, "");
static_assert(offsetof(USER_DATA, worldStates) == 36, "");
static_assert(offsetof(USER_DATA, levelStates) == 60, "");
static_assert(offsetof(USER_DATA, specialItems) == 164, "");
static_assert(offsetof(USER_DATA, bestScores) == 268, "");
static_assert(offsetof(USER_DATA, continueLevel) == 372, "");
static_assert(offsetof(USER_DATA, checkPointLevel) == 376, "");
static_assert(offsetof(USER_DATA, checkPointPos) == 380, "");
static_assert(offsetof(USER_DATA, magnetic) == 392, "");
static_assert(offsetof(USER_DATA, pad393) == 393, "");
static_assert(offsetof(USER_DATA, pathIndex) == 396, "");
static_assert(offsetof(USER_DATA, cameraMode) == 400, "");
static_assert(offsetof(USER_DATA, bossStage) == 404, "");

//! Every field as in a new record.
void SetNewUserData(USER_DATA& data);
//! World and level states of a new record.
void SetNewProgress(USER_DATA& data);
//! The check-point block (offsets 376-407) as in a new record.
void ResetCheckPointBlock(USER_DATA& data);
//! The least a stored record of the version holds, in bytes: 400 for
//! version 8, which ends before the camera mode, 376 for version 7 and
//! older, which end before the check-point block (the upgrade resets what
//! they do not hold), the whole record for any other.
int UserDataSizeOf(int version);
//! Values read from a file made usable, each that is out of its range
//! taking its fallback: a language outside -1..6 and a continue level
//! outside -1..27 become -1; lives and diamonds outside 0-99, special items
//! outside 0-7 and best scores outside 0..USER_DATA_BEST_SCORE take their
//! new-record value; a check-point level outside -1..25 or a check-point
//! position that is not finite resets the block; a state outside 0-3 takes
//! its new-record value; a gain that is not finite becomes 0. The name of
//! the first value that was out of range (the file is damaged), or null.
//! Besides, any non-zero sound switch becomes 1 and the padding zero. The
//! fields other subsystems check where they use them stay as read.
const char* CheckUserData(USER_DATA& data);

#endif
