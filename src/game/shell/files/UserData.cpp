/*
 * Sets up, sizes and repairs the saved-game record. SetNewUserData builds the record of a new game
 * with the help of SetNewProgress and ResetCheckPointBlock; CheckUserData builds one too and takes
 * several fallbacks from it, so a changed default also changes what damaged values turn into.
 * UserDataSizeOf ties each stored version to a length of the same struct.
 */
#include "UserData.h"

#include <cmath>
#include <cstddef>
#include <cstring>

const char* const k_saveFileName = "velmora.sav";

namespace
{
const int LANGUAGE_LAST = 6;        // LANGUAGE_KR
const int LAST_CONTINUE_LEVEL = 27; // the opening cut-scene

bool inRange(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

bool isNewOpenLevel(int level)
{
    return level == 0 || (level >= 20 && level <= 24);
}
} // namespace

void SetNewProgress(USER_DATA& data)
{
    for (int i = 0; i < USER_DATA_WORLD_COUNT; ++i)
        data.worldStates[i] = i == 0 ? LEVEL_STATE_OPEN : LEVEL_STATE_LOCKED;
    for (int i = 0; i < USER_DATA_LEVEL_COUNT; ++i)
        data.levelStates[i] = isNewOpenLevel(i) ? LEVEL_STATE_OPEN : LEVEL_STATE_LOCKED;
}

void ResetCheckPointBlock(USER_DATA& data)
{
    data.checkPointLevel = -1;
    data.checkPointPos[0] = data.checkPointPos[1] = data.checkPointPos[2] = 0.0f;
    data.magnetic = 0;
    std::memset(data.pad393, 0, sizeof(data.pad393));
    data.pathIndex = -1;
    data.cameraMode = 0;
    data.bossStage = 0;
}

void SetNewUserData(USER_DATA& data)
{
    // Must come first: specialItems and bestScores get no value of their own below and rely on
    // this zero, as do pad7, pad21 and pad33.
    std::memset(&data, 0, sizeof(data));
    data.version = USER_DATA_VERSION;
    data.firstRun = 1;
    data.constantOne = 1;
    data.gameCompleted = 0;
    data.language = -1;
    data.sfxGain = 100.0f;
    data.bgmGain = 100.0f;
    data.soundOn = 1;
    data.lives = 3;
    data.diamonds = 10;
    data.virtualPadOption = 0;
    SetNewProgress(data);
    data.continueLevel = -1;
    ResetCheckPointBlock(data);
}

// Older versions hold only the front part of the struct: version 8 stops before cameraMode, 7 and
// below before checkPointLevel. A field inserted or resized ahead of those two would change the
// lengths given for old files.
int UserDataSizeOf(int version)
{
    if (version == 8)
        return static_cast<int>(offsetof(USER_DATA, cameraMode));
    if (version <= 7)
        return static_cast<int>(offsetof(USER_DATA, checkPointLevel));
    return static_cast<int>(sizeof(USER_DATA));
}

const char* CheckUserData(USER_DATA& data)
{
    const char* damaged = nullptr;
    // Puts the fallback in when v is out of range; the first such value names the damage.
    auto bound = [&damaged](int32_t& v, int32_t lo, int32_t hi, int32_t fallback, const char* what) {
        if (inRange(v, lo, hi))
            return;
        v = fallback;
        if (!damaged)
            damaged = what;
    };
    auto finite = [&damaged](float& v, const char* what) {
        if (std::isfinite(v))
            return;
        v = 0.0f;
        if (!damaged)
            damaged = what;
    };

    // Put right without being named: a soundOn of 5 becomes 1 and the answer can still be null.
    data.pad7 = 0;
    std::memset(data.pad21, 0, sizeof(data.pad21));
    std::memset(data.pad33, 0, sizeof(data.pad33));
    std::memset(data.pad393, 0, sizeof(data.pad393));
    if (data.soundOn != 0)
        data.soundOn = 1;

    // Some fallbacks depend on the index: a bad state of level 20 goes back to open, one of level
    // 5 to locked.
    USER_DATA fresh;
    SetNewUserData(fresh);
    bound(data.language, -1, LANGUAGE_LAST, -1, "language");
    // Gains have no range here: 250 passes, while a NaN or infinity becomes 0, not the new game's
    // 100.
    finite(data.sfxGain, "effects gain");
    finite(data.bgmGain, "music gain");
    bound(data.lives, 0, USER_DATA_MOST_LIVES, fresh.lives, "lives");
    bound(data.diamonds, 0, USER_DATA_MOST_DIAMONDS, fresh.diamonds, "diamonds");
    for (int i = 0; i < USER_DATA_WORLD_COUNT; ++i)
        bound(data.worldStates[i], LEVEL_STATE_LOCKED, LEVEL_STATE_DONE, fresh.worldStates[i], "world state");
    for (int i = 0; i < USER_DATA_LEVEL_COUNT; ++i)
    {
        bound(data.levelStates[i], LEVEL_STATE_LOCKED, LEVEL_STATE_DONE, fresh.levelStates[i], "level state");
        bound(data.specialItems[i], 0, 7, fresh.specialItems[i], "special items");
        bound(data.bestScores[i], 0, USER_DATA_BEST_SCORE, fresh.bestScores[i], "best score");
    }
    bound(data.continueLevel, -1, LAST_CONTINUE_LEVEL, -1, "continue level");

    // Level and position stand or fall together: one infinite coordinate resets the whole block,
    // path, camera and boss stage included. When both are bad the position is named, unless
    // earlier damage already was.
    const bool placed = std::isfinite(data.checkPointPos[0]) && std::isfinite(data.checkPointPos[1]) &&
                        std::isfinite(data.checkPointPos[2]);
    if (!inRange(data.checkPointLevel, -1, USER_DATA_LEVEL_COUNT - 1) || !placed)
    {
        ResetCheckPointBlock(data);
        if (!damaged)
            damaged = placed ? "check-point level" : "check-point position";
    }
    return damaged;
}
