#include "UserData.h"

#include <cmath>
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

void CheckUserData(USER_DATA& data)
{
    data.pad7 = 0;
    std::memset(data.pad21, 0, sizeof(data.pad21));
    std::memset(data.pad33, 0, sizeof(data.pad33));
    std::memset(data.pad393, 0, sizeof(data.pad393));
    if (!inRange(data.language, -1, LANGUAGE_LAST))
        data.language = -1;
    if (!std::isfinite(data.sfxGain))
        data.sfxGain = 0.0f;
    if (!std::isfinite(data.bgmGain))
        data.bgmGain = 0.0f;
    if (data.soundOn != 0)
        data.soundOn = 1;

    USER_DATA fresh;
    SetNewUserData(fresh);
    for (int i = 0; i < USER_DATA_WORLD_COUNT; ++i)
        if (!inRange(data.worldStates[i], LEVEL_STATE_LOCKED, LEVEL_STATE_DONE))
            data.worldStates[i] = fresh.worldStates[i];
    for (int i = 0; i < USER_DATA_LEVEL_COUNT; ++i)
        if (!inRange(data.levelStates[i], LEVEL_STATE_LOCKED, LEVEL_STATE_DONE))
            data.levelStates[i] = fresh.levelStates[i];

    if (!inRange(data.continueLevel, -1, LAST_CONTINUE_LEVEL))
        data.continueLevel = -1;
    if (!inRange(data.checkPointLevel, -1, USER_DATA_LEVEL_COUNT - 1))
        ResetCheckPointBlock(data);
}
