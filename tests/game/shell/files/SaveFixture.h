/*
 * Gives save tests a temporary working folder, conversions between the writer's record and the
 * game's, and system calls that fail on demand. A test builds a formats::SaveFile, turns it into
 * the game's record with toGame or into bytes on disk, runs the code under test, and compares the
 * result through expectRecord and fileBytes. FailingStep works through static state and one table
 * handed to RecordStore, so its objects must not overlap. SaveTest enters the folder before the
 * test body runs and deletes the game's record store after it.
 */
#ifndef VELMORA_TEST_SAVE_FIXTURE_H
#define VELMORA_TEST_SAVE_FIXTURE_H

// What the save tests share: a fresh working folder, the file's bytes, and
// the game's record next to the writer's layout of it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "CMainGame.h"
#include "DataFiles.h"
#include "Folders.h"
#include "GameRelease.h"
#include "RecordStore.h"
#include "SaveFile.h"

namespace velmora
{
namespace testing
{

// A missing file gives the same empty result as an empty one, so a test that cares whether the
// file exists asks access() as well.
inline formats::Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return formats::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

//! The writer's fields copied into a game record.
inline USER_DATA toGame(const formats::SaveFile& s)
{
    // The writer's counter has no place here: the record store puts it in front of the record when
    // it writes. The large arrays are copied by the size of the game's array, so both sides must
    // keep the same element size and length.
    USER_DATA d;
    d.version = s.version;
    d.firstRun = s.firstRun;
    d.constantOne = s.constantOne;
    d.gameCompleted = s.gameCompleted;
    d.pad7 = s.pad7;
    d.language = s.language;
    d.sfxGain = s.sfxGain;
    d.bgmGain = s.bgmGain;
    d.soundOn = s.soundOn;
    std::memcpy(d.pad21, s.pad21, 3);
    d.lives = s.lives;
    d.diamonds = s.diamonds;
    d.virtualPadOption = s.virtualPadOption;
    std::memcpy(d.pad33, s.pad33, 3);
    std::memcpy(d.worldStates, s.worldStates, sizeof(d.worldStates));
    std::memcpy(d.levelStates, s.levelStates, sizeof(d.levelStates));
    std::memcpy(d.specialItems, s.specialItems, sizeof(d.specialItems));
    std::memcpy(d.bestScores, s.bestScores, sizeof(d.bestScores));
    d.continueLevel = s.continueLevel;
    d.checkPointLevel = s.checkPointLevel;
    std::memcpy(d.checkPointPos, s.checkPointPos, sizeof(d.checkPointPos));
    d.magnetic = s.magnetic;
    std::memcpy(d.pad393, s.pad393, 3);
    d.pathIndex = s.pathIndex;
    d.cameraMode = s.cameraMode;
    d.bossStage = s.bossStage;
    return d;
}

//! Field by field: the game's record holds what the writer's record says.
inline void expectRecord(const formats::SaveFile& want, const USER_DATA& got)
{
    // The counter is not compared; tests check it through the file. Floats must match exactly, so
    // a NaN would fail even against itself.
    EXPECT_EQ(got.version, want.version);
    EXPECT_EQ(got.firstRun, want.firstRun);
    EXPECT_EQ(got.constantOne, want.constantOne);
    EXPECT_EQ(got.gameCompleted, want.gameCompleted);
    EXPECT_EQ(got.pad7, want.pad7);
    EXPECT_EQ(got.language, want.language);
    EXPECT_EQ(got.sfxGain, want.sfxGain);
    EXPECT_EQ(got.bgmGain, want.bgmGain);
    EXPECT_EQ(got.soundOn, want.soundOn);
    EXPECT_EQ(got.lives, want.lives);
    EXPECT_EQ(got.diamonds, want.diamonds);
    EXPECT_EQ(got.virtualPadOption, want.virtualPadOption);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(got.pad21[i], want.pad21[i]) << i;
        EXPECT_EQ(got.pad33[i], want.pad33[i]) << i;
        EXPECT_EQ(got.pad393[i], want.pad393[i]) << i;
        EXPECT_EQ(got.checkPointPos[i], want.checkPointPos[i]) << i;
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got.worldStates[i], want.worldStates[i]) << "world " << i;
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_EQ(got.levelStates[i], want.levelStates[i]) << "level " << i;
        EXPECT_EQ(got.specialItems[i], want.specialItems[i]) << "level " << i;
        EXPECT_EQ(got.bestScores[i], want.bestScores[i]) << "level " << i;
    }
    EXPECT_EQ(got.continueLevel, want.continueLevel);
    EXPECT_EQ(got.checkPointLevel, want.checkPointLevel);
    EXPECT_EQ(got.magnetic, want.magnetic);
    EXPECT_EQ(got.pathIndex, want.pathIndex);
    EXPECT_EQ(got.cameraMode, want.cameraMode);
    EXPECT_EQ(got.bossStage, want.bossStage);
}

//! A record in which every field has a value of its own, all of them valid.
inline formats::SaveFile distinctRecord()
{
    // version and constantOne keep the writer's defaults, 9 and 1. Array values change with the
    // index, so a shifted element shows: level states run 1, 2, 3, 0, 1 and best scores 100, 107
    // and on to 275. The floats are exact in binary, so they can be compared with ==.
    formats::SaveFile s;
    s.counter = 5;
    s.firstRun = 0;
    s.gameCompleted = 1;
    s.language = 5;
    s.sfxGain = 36.0f;
    s.bgmGain = 58.5f;
    s.soundOn = 0;
    s.lives = 7;
    s.diamonds = 42;
    s.virtualPadOption = 1;
    const int worlds[6] = {3, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i)
        s.worldStates[i] = worlds[i];
    for (int i = 0; i < 26; ++i)
    {
        s.levelStates[i] = (i + 1) % 4;
        s.specialItems[i] = i % 8;
        s.bestScores[i] = 100 + 7 * i;
    }
    s.continueLevel = 13;
    s.checkPointLevel = 12;
    s.checkPointPos[0] = 1.5f;
    s.checkPointPos[1] = -2.25f;
    s.checkPointPos[2] = 300.125f;
    s.magnetic = 1;
    s.pathIndex = 4;
    s.cameraMode = 2;
    s.bossStage = 3;
    return s;
}

//! The check-point block of a new record.
inline void newCheckPointBlock(formats::SaveFile& s)
{
    // The values come from a default-built record, so they follow the writer's defaults.
    // continueLevel is not part of the block and stays as it is.
    const formats::SaveFile fresh;
    s.checkPointLevel = fresh.checkPointLevel;
    std::memcpy(s.checkPointPos, fresh.checkPointPos, sizeof(s.checkPointPos));
    s.magnetic = fresh.magnetic;
    std::memset(s.pad393, 0, 3);
    s.pathIndex = fresh.pathIndex;
    s.cameraMode = fresh.cameraMode;
    s.bossStage = fresh.bossStage;
}

//! The record store's system calls with one step failing with an error, as
//! long as the object lives.
class FailingStep
{
public:
    enum Step
    {
        OpenRead,   //!< opening the save file for reading
        OpenWrite,  //!< creating the temporary file
        OpenFolder, //!< opening the folder to sync it
        Read,
        Write,
        Flush,
        SyncFile,
        SyncFolder,
        Rename
    };

    FailingStep(Step step, int error)
    {
        s_step = step;
        s_error = error;
        // Static, because the store gets the table's address and uses it after this constructor
        // has returned.
        static const RecordStoreIO io = {open, read, write, flush, sync, rename};
        RecordStore::SetIO(&io);
    }
    // Objects must not nest: the end of the inner one would take the outer one's failure away too.
    ~FailingStep() { RecordStore::SetIO(nullptr); }
    FailingStep(const FailingStep&) = delete;
    FailingStep& operator=(const FailingStep&) = delete;

private:
    static bool fails(Step step)
    {
        if (step != s_step)
            return false;
        // The store's messages and the tests read the reason from errno, as after a real failing
        // call.
        errno = s_error;
        return true;
    }
    static int open(const char* path, int flags, mode_t mode)
    {
        // O_DIRECTORY is tested first, as a folder opened read-only would otherwise count as
        // OpenRead. The access mode has to be masked out because O_RDONLY is 0 on Linux and cannot
        // be tested as a bit.
        const Step step = (flags & O_DIRECTORY) ? OpenFolder : (flags & O_ACCMODE) == O_RDONLY ? OpenRead : OpenWrite;
        return fails(step) ? -1 : ::open(path, flags, mode);
    }
    static size_t read(void* buffer, size_t size, size_t count, FILE* file)
    {
        // The stream is not touched, so the failure shows in the count of 0 and in errno, not in
        // ferror().
        return fails(Read) ? 0 : std::fread(buffer, size, count, file);
    }
    static size_t write(const void* data, size_t size, size_t count, FILE* file)
    {
        return fails(Write) ? 0 : std::fwrite(data, size, count, file);
    }
    static int flush(FILE* file) { return fails(Flush) ? EOF : std::fflush(file); }
    static int sync(int fd)
    {
        struct stat st;
        const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        return fails(folder ? SyncFolder : SyncFile) ? -1 : fsync(fd);
    }
    static int rename(const char* from, const char* to) { return fails(Rename) ? -1 : std::rename(from, to); }

    static inline Step s_step = OpenRead;
    static inline int s_error = 0;
};

//! A test in a fresh working folder; the game's record store goes with it.
class SaveTest : public ::testing::Test
{
protected:
    SaveTest() : Game(getGame())
    {
        EXPECT_EQ(chdir(Dir.path().c_str()), 0);
        ResetDataFileReports();
    }
    ~SaveTest() override
    {
        // Deleting null is fine for a test that never had a store. The string manager is a local
        // variable of the test, so its pointer is cleared but not deleted.
        delete Game->m_pRecordStore;
        Game->m_pRecordStore = nullptr;
        Game->m_pStringManager = nullptr;
    }
    std::string save() const { return Dir.file("velmora.sav"); }

    // The order matters: members are built from top to bottom, so Guard exists before the
    // constructor body changes the folder, and they are destroyed in reverse, so the folder goes
    // after both guards.
    TempFolder Dir;
    WorkingFolderGuard Guard;
    GameReleaseGuard Release; // the rest of what the test left in the game
    CMainGame* Game;
};

} // namespace testing
} // namespace velmora

#endif
