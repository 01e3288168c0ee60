// Save file: the input saved as "velmora.sav" and read as start-up reads it
// (the record, the language handed to the text manager, a damaged file
// kept aside, the upgrade written back), while the input's last byte makes
// one of the record store's system calls fail: an open, a read, a write, a
// flush, a sync or a rename. Every value the game uses must then be in its
// range, no temporary file may be left, and the old file must survive byte
// for byte unless the game replaced it with its own record.
// Loader: src/game/shell/files/RecordStore.cpp src/game/shell/files/UserData.cpp src/game/shell/CMainGameUserData.cpp

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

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

std::optional<velmora::formats::Bytes> fileBytes(const char* name)
{
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return std::nullopt;
    velmora::formats::Bytes bytes;
    unsigned char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// The failure the input asks for: which step, at which of its calls, with
// which error. Step 0 fails nothing.
enum Step
{
    NONE,
    OPEN_READ,
    OPEN_WRITE, //!< the temporary file, or the folder to sync
    READ,
    WRITE,
    FLUSH,
    SYNC, //!< the temporary file, then its folder
    RENAME
};
Step s_step = NONE;
int s_call = 0;  //!< the call of the step that fails, counted from 0
int s_error = 0;
int s_calls[8];
bool s_fired = false;

bool fails(Step step)
{
    if (step != s_step || s_calls[step]++ != s_call)
        return false;
    errno = s_error;
    s_fired = true;
    return true;
}

int fuzzOpen(const char* path, int flags, mode_t mode)
{
    return fails((flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY) ? OPEN_READ : OPEN_WRITE)
               ? -1
               : ::open(path, flags, mode);
}
size_t fuzzRead(void* buffer, size_t size, size_t count, FILE* file)
{
    return fails(READ) ? 0 : std::fread(buffer, size, count, file);
}
size_t fuzzWrite(const void* data, size_t size, size_t count, FILE* file)
{
    // A failing write may have put part of its bytes out first.
    if (fails(WRITE))
    {
        std::fwrite(data, size, count / 2, file);
        return count / 2;
    }
    return std::fwrite(data, size, count, file);
}
int fuzzFlush(FILE* file)
{
    return fails(FLUSH) ? EOF : std::fflush(file);
}
int fuzzSync(int fd)
{
    return fails(SYNC) ? -1 : fsync(fd);
}
int fuzzRename(const char* from, const char* to)
{
    return fails(RENAME) ? -1 : std::rename(from, to);
}
const RecordStoreIO k_fuzzIO = {fuzzOpen, fuzzRead, fuzzWrite, fuzzFlush, fuzzSync, fuzzRename};

void checkRecord(const USER_DATA& d, const StringManager& text)
{
    check(d.version == USER_DATA_VERSION);
    check(inRange(d.language, -1, LANGUAGE_COUNT - 1));
    check(text.m_nLanguage == d.language);
    check(std::isfinite(d.sfxGain) && std::isfinite(d.bgmGain));
    check(d.soundOn == 0 || d.soundOn == 1);
    check(d.pad7 == 0 && d.pad21[0] == 0 && d.pad21[1] == 0 && d.pad21[2] == 0);
    check(d.pad33[0] == 0 && d.pad33[1] == 0 && d.pad33[2] == 0);
    check(d.pad393[0] == 0 && d.pad393[1] == 0 && d.pad393[2] == 0);
    check(inRange(d.lives, 0, USER_DATA_MOST_LIVES) && inRange(d.diamonds, 0, USER_DATA_MOST_DIAMONDS));
    for (int w : d.worldStates)
        check(inRange(w, LEVEL_STATE_LOCKED, LEVEL_STATE_DONE));
    for (int i = 0; i < USER_DATA_LEVEL_COUNT; ++i)
    {
        check(inRange(d.levelStates[i], LEVEL_STATE_LOCKED, LEVEL_STATE_DONE));
        check(inRange(d.specialItems[i], 0, 7));
        check(inRange(d.bestScores[i], 0, USER_DATA_BEST_SCORE));
    }
    check(inRange(d.continueLevel, -1, 27));
    check(inRange(d.checkPointLevel, -1, USER_DATA_LEVEL_COUNT - 1));
    for (float p : d.checkPointPos)
        check(std::isfinite(p));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::saveAs("velmora.sav", data, size);
    unlink("velmora.sav.bad");
    unlink("velmora.sav.tmp");
    const velmora::formats::Bytes before(data, data + size);
    const uint8_t plan = size ? data[size - 1] : 0;
    static const int k_errors[] = {EIO, EACCES, ENOSPC, EROFS};
    s_step = static_cast<Step>(plan % 8);
    s_call = (plan >> 3) & 1;
    s_error = k_errors[(plan >> 4) & 3];
    std::memset(s_calls, 0, sizeof(s_calls));
    s_fired = false;

    CMainGame* game = getGame();
    static StringManager text;
    text.m_nLanguage = -1;
    game->m_pStringManager = &text;
    game->m_userData = USER_DATA();

    RecordStore::SetIO(&k_fuzzIO);
    game->ReadOrCreateUserData();
    RecordStore::SetIO(nullptr);
    checkRecord(game->m_userData, text);

    // Nothing half-written stays, and the old file is never lost: it is
    // still there, or kept aside whole, or replaced by the game's record.
    check(access("velmora.sav.tmp", F_OK) != 0);
    const std::optional<velmora::formats::Bytes> now = fileBytes("velmora.sav");
    const std::optional<velmora::formats::Bytes> kept = fileBytes("velmora.sav.bad");
    if (game->m_bSaveFileLocked)
        check(now == before && !kept);
    const bool rewritten = now && now->size() == 4 + sizeof(USER_DATA) &&
                           std::memcmp(now->data() + 4, &game->m_userData, sizeof(USER_DATA)) == 0;
    check(now == before || kept == before || rewritten);

    // What was written back reads again unchanged, and nothing more is written.
    if (!s_fired && !game->m_bSaveFileLocked && (rewritten || (now == before && !kept)))
    {
        const USER_DATA first = game->m_userData;
        game->m_userData = USER_DATA();
        game->ReadOrCreateUserData();
        check(std::memcmp(&first, &game->m_userData, sizeof(USER_DATA)) == 0);
        check(fileBytes("velmora.sav") == now);
    }
    return 0;
}
