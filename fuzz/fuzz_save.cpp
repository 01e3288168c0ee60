// Save file: the input saved as "velmora.sav" and read as start-up reads it
// (the record, the language handed to the text manager, the upgrade written
// back). Every value the game uses must then be in its range.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "GameFuzz.h"
#include "RecordStore.h"
#include "StringManager.h"

namespace
{
void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::saveAs("velmora.sav", data, size);
    CMainGame* game = getGame();
    static StringManager text;
    text.m_nLanguage = -1;
    game->m_pStringManager = &text;
    game->m_userData = USER_DATA();

    game->ReadOrCreateUserData();

    const USER_DATA& d = game->m_userData;
    check(d.version == USER_DATA_VERSION);
    check(inRange(d.language, -1, LANGUAGE_COUNT - 1));
    check(text.m_nLanguage == d.language);
    check(std::isfinite(d.sfxGain) && std::isfinite(d.bgmGain));
    check(d.soundOn == 0 || d.soundOn == 1);
    check(d.pad7 == 0 && d.pad21[0] == 0 && d.pad21[1] == 0 && d.pad21[2] == 0);
    check(d.pad33[0] == 0 && d.pad33[1] == 0 && d.pad33[2] == 0);
    check(d.pad393[0] == 0 && d.pad393[1] == 0 && d.pad393[2] == 0);
    for (int w : d.worldStates)
        check(inRange(w, LEVEL_STATE_LOCKED, LEVEL_STATE_DONE));
    for (int l : d.levelStates)
        check(inRange(l, LEVEL_STATE_LOCKED, LEVEL_STATE_DONE));
    check(inRange(d.continueLevel, -1, 27));
    check(inRange(d.checkPointLevel, -1, USER_DATA_LEVEL_COUNT - 1));

    // What was written back reads again unchanged.
    const USER_DATA first = d;
    game->m_userData = USER_DATA();
    game->ReadOrCreateUserData();
    check(std::memcmp(&first, &game->m_userData, sizeof(USER_DATA)) == 0);
    return 0;
}
