/*
 * Checks how the game loads, upgrades, corrects, resets and saves its user data, seen through the
 * record in memory and the bytes of velmora.sav. A typical test writes a SaveFile, calls one game
 * operation, turns a copy of that SaveFile into the expected result and compares memory and file
 * with it. The counter at the start of the file tells what happened on disk: unchanged means no
 * write, one more means a write over the old file, and 1 means a write where no file was left.
 */
#include "SaveFixture.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>

#include "CSfxPlayer.h"
#include "StringManager.h"

using formats::Bytes;
using formats::SaveFile;
using velmora::testing::distinctRecord;
using velmora::testing::expectRecord;
using velmora::testing::fileBytes;
using velmora::testing::newCheckPointBlock;
using velmora::testing::SaveTest;
using velmora::testing::toGame;

namespace
{
// TEST_F uses the fixture's name as the suite name, so the alias gives these tests a suite of
// their own on top of the shared fixture.
typedef SaveTest UserDataTest;

//! The game's store, opened for writing as start-up leaves it.
void openStore(CMainGame* game)
{
    // The game holds the raw pointer and the fixture's destructor deletes it. Opening for writing
    // creates no file yet, so the first save in an empty folder gets counter 1. A failing
    // ASSERT_TRUE leaves this function but not the test that called it.
    game->m_pRecordStore = new RecordStore();
    ASSERT_TRUE(game->m_pRecordStore->Open("velmora.sav", true));
}
} // namespace

// A record written by the game is the writer's file field for field, and a
// writer-made file reads into the same fields (version 9: nothing written).
TEST_F(UserDataTest, RecordRoundTripsThroughTheWritersLayout)
{
    SaveFile s = distinctRecord();
    // distinctRecord has counter 5, but the first write into an empty folder stores 1, and the
    // bytes below are compared with the counter included.
    s.counter = 1;
    openStore(Game);
    Game->m_userData = toGame(s);
    ASSERT_TRUE(Game->SaveUserData());
    const std::optional<SaveFile> written = formats::readSaveFile(save());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->counter, 1u);
    expectRecord(*written, toGame(s));
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(s));

    delete Game->m_pRecordStore;
    Game->m_pRecordStore = nullptr;
    // A blank record in memory makes sure that the values checked below come from the file.
    Game->m_userData = USER_DATA();
    // A version 9 record is read without a write, so 77 must still be in the file at the end; a
    // rewrite would make it 78.
    s.counter = 77;
    ASSERT_TRUE(formats::writeSaveFile(save(), s));
    StringManager text;
    Game->m_pStringManager = &text;
    EXPECT_TRUE(Game->ReadOrCreateUserData());
    expectRecord(s, Game->m_userData);
    EXPECT_EQ(text.m_nLanguage, 5);
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(s));
}

// Python's struct module, knowing nothing of our code, reads the game's file
// with the layout '<I' + 'iBBBxiffB3xiiB3x6i26i26i26iii3fB3xiii'.
TEST_F(UserDataTest, PythonStructReadsTheGamesFile)
{
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    SaveFile s = distinctRecord();
    s.counter = 1;
    openStore(Game);
    Game->m_userData = toGame(s);
    ASSERT_TRUE(Game->SaveUserData());

    const std::string script = Dir.file("layout.py");
    FILE* py = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(py);
    // The '<' turns off alignment, so the gaps are spelled out as x. unpack skips those bytes,
    // hence the separate asserts: bytes 11, 25 to 27, 37 to 39 and 397 to 399 are pad7, pad21,
    // pad33 and pad393, each moved by the 4 bytes of the counter. %g prints 36.0 as 36 and has
    // just enough digits for 300.125.
    std::fputs("import struct, sys\n"
               "fmt = '<I' + 'iBBBxiffB3xiiB3x6i26i26i26iii3fB3xiii'\n"
               "assert struct.calcsize(fmt) == 412\n"
               "d = open(sys.argv[1], 'rb').read()\n"
               "assert len(d) == 412\n"
               "assert d[11] == 0 and d[25:28] == bytes(3) and d[37:40] == bytes(3) and d[397:400] == bytes(3)\n"
               "v = struct.unpack(fmt, d)\n"
               "print(' '.join(('%g' % x) if isinstance(x, float) else str(x) for x in v))\n",
               py);
    std::fclose(py);
    // Standard error is joined to the output, so when an assert in the script fails, its traceback
    // lands in got and is shown by the pclose check.
    FILE* out = popen(("python3 " + script + " " + save() + " 2>&1").c_str(), "r");
    ASSERT_TRUE(out);
    std::string got;
    char buf[256];
    // The expected line has about 280 characters, more than one buffer takes, so the pieces are
    // joined until the output ends.
    while (std::fgets(buf, sizeof(buf), out))
        got += buf;
    EXPECT_EQ(pclose(out), 0) << got;

    // In file order: counter, version, firstRun, constantOne, gameCompleted, language, the two
    // gains, soundOn, lives, diamonds, virtualPadOption and the six world states.
    std::string want = "1 9 0 1 1 5 36 58.5 0 7 42 1 3 2 1 0 3 2";
    for (int i = 0; i < 26; ++i)
        want += " " + std::to_string((i + 1) % 4);
    for (int i = 0; i < 26; ++i)
        want += " " + std::to_string(i % 8);
    for (int i = 0; i < 26; ++i)
        want += " " + std::to_string(100 + 7 * i);
    want += " 13 12 1.5 -2.25 300.125 1 4 2 3\n";
    EXPECT_EQ(got, want);
}

// No file: the new record is written with counter 1 and first run set; a
// second start reads it back and writes nothing; each save counts on.
TEST_F(UserDataTest, NoFileWritesTheNewRecord)
{
    EXPECT_TRUE(Game->ReadOrCreateUserData());
    // A default SaveFile already has counter 1, the value the first write stores, so the bytes
    // match without an adjustment.
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(SaveFile()));
    EXPECT_EQ(Game->m_userData.firstRun, 1);
    expectRecord(SaveFile(), Game->m_userData);

    // Wiped so that the second start has to get the record from the file. The counter is still 1
    // afterwards, which shows that the second start did not write.
    Game->m_userData = USER_DATA();
    EXPECT_TRUE(Game->ReadOrCreateUserData());
    expectRecord(SaveFile(), Game->m_userData);
    EXPECT_EQ(formats::readSaveFile(save())->counter, 1u);
    for (uint32_t n = 2; n <= 3; ++n)
    {
        ASSERT_TRUE(Game->SaveUserData());
        EXPECT_EQ(formats::readSaveFile(save())->counter, n);
    }
}

// Older and newer versions: what the upgrade changes, and the record written
// back as version 9 with the counter going on.
TEST_F(UserDataTest, UpgradeOfStoredVersions)
{
    struct Case
    {
        int version;
        // What loading should change in the stored record, apart from the version, which becomes 9
        // in each case.
        std::function<void(SaveFile&)> upgrade;
        // Whether loading rewrites the file; a record already at version 9 is left as it is.
        bool written;
    };
    // Version 7 and the lower ones, negative numbers included, get a new check-point block.
    // Version 8 has just cameraMode and bossStage set to 0. Version 10 keeps its fields and is
    // written back labelled 9.
    const Case cases[] = {
        {9, [](SaveFile&) {}, false},
        {7, newCheckPointBlock, true},
        {0, newCheckPointBlock, true},
        {-3, newCheckPointBlock, true},
        {8, [](SaveFile& s) { s.cameraMode = s.bossStage = 0; }, true},
        {10, [](SaveFile&) {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // The file has the full 412 bytes whatever its version, so an old record does hold
        // check-point values here, and the upgrade has to replace them rather than find them
        // absent.
        SaveFile stored = distinctRecord();
        stored.version = c.version;
        const Bytes before = formats::buildSaveFile(stored);
        ASSERT_TRUE(formats::saveBytes(save(), before));
        Game->m_userData = USER_DATA();
        EXPECT_TRUE(Game->ReadOrCreateUserData());

        SaveFile want = stored;
        c.upgrade(want);
        want.version = 9;
        expectRecord(want, Game->m_userData);
        if (c.written)
        {
            // The store writes over the old file, so the counter goes from 5 to 6.
            want.counter = stored.counter + 1;
            EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));
        }
        else
        {
            EXPECT_EQ(fileBytes(save()), before);
        }
        // The next round has to begin without a store, as a fresh start of the game does.
        delete Game->m_pRecordStore;
        Game->m_pRecordStore = nullptr;
    }
}

// A file cut at 100 bytes: the record read as far as it goes, the rest from
// a new record, then upgraded from its version 7 and written back whole;
// the cut file is kept as "velmora.sav.bad".
TEST_F(UserDataTest, ShortFileIsReadAndUpgraded)
{
    SaveFile stored = distinctRecord();
    stored.version = 7;
    formats::SaveFileOptions cut;
    // The level states start at byte 64 and take 4 bytes each, so 100 bytes hold the first nine, 0
    // to 8, and nothing behind them.
    cut.fileSize = 100;
    ASSERT_TRUE(formats::writeSaveFile(save(), stored, cut));
    Game->m_userData = toGame(distinctRecord()); // what was in memory before goes
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Game->ReadOrCreateUserData());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "velmora.sav: damaged (100 bytes, a record of version 7 needs 380); kept as velmora.sav.bad\n");

    // The expected record is put together from bytes: the 100 in the file, then bytes 100 to 411
    // of a new record.
    Bytes padded = formats::buildSaveFile(stored, cut);
    const Bytes fresh = formats::buildSaveFile(SaveFile());
    padded.insert(padded.end(), fresh.begin() + 100, fresh.end());
    SaveFile want = *formats::parseSaveFile(padded);
    EXPECT_EQ(want.levelStates[8], stored.levelStates[8]);
    // The stored record had (9 + 1) % 4 = 2 here, so the 0 comes from the new record.
    EXPECT_EQ(want.levelStates[9], 0);
    EXPECT_EQ(want.levelStates[20], 1) << "open in a new record";
    newCheckPointBlock(want);
    want.version = 9;
    expectRecord(want, Game->m_userData);
    // The cut file has been renamed away, so the store finds no old counter and starts at 1
    // instead of going on from 5 to 6.
    want.counter = 1;
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));
    EXPECT_EQ(fileBytes("velmora.sav.bad"), formats::buildSaveFile(stored, cut));
}

// A file too short to hold the record's version is no save: kept as
// "velmora.sav.bad" (replacing an older one) and a new record written. A
// record shorter than its version's is damaged too; one as long as its
// version's is not.
TEST_F(UserDataTest, DamagedFileIsKeptBesideTheNewRecord)
{
    struct Case
    {
        int version;
        size_t fileSize;
        const char* damage; //!< null: not damaged
    };
    // The version ends at byte 8, behind the 4-byte counter, so 7 bytes are no record and 8 are a
    // damaged one. The lengths follow the fields: 380 ends after continueLevel, 404 after
    // pathIndex and 412 after bossStage. 403 and 404, like 376 and 380, lie on the two sides of a
    // limit, and version 3 is held to the same length as version 7.
    const Case cases[] = {
        {9, 0, "too short to hold a record"},
        {9, 3, "too short to hold a record"},
        {9, 7, "too short to hold a record"},
        {9, 8, "8 bytes, a record of version 9 needs 412"},
        {9, 411, "411 bytes, a record of version 9 needs 412"},
        {8, 403, "403 bytes, a record of version 8 needs 404"},
        {8, 404, nullptr},
        {7, 376, "376 bytes, a record of version 7 needs 380"},
        {7, 380, nullptr},
        {3, 380, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.version) + " at " + std::to_string(c.fileSize));
        // The same file name is reported in round after round, so the reports are reset to keep
        // one round from affecting the next.
        ResetDataFileReports();
        // An older kept file makes both outcomes visible: it is replaced when the save is damaged
        // and stays 'old' when it is not.
        ASSERT_TRUE(formats::saveBytes("velmora.sav.bad", {'o', 'l', 'd'}));
        SaveFile stored = distinctRecord();
        stored.version = c.version;
        formats::SaveFileOptions cut;
        cut.fileSize = c.fileSize;
        const Bytes before = formats::buildSaveFile(stored, cut);
        ASSERT_TRUE(formats::saveBytes(save(), before));
        StringManager text;
        // Neither the stored 5 nor the -1 of a new record, so the check below shows that loading
        // passes the record's language on to the string manager.
        text.m_nLanguage = 3;
        Game->m_pStringManager = &text;
        Game->m_userData = toGame(distinctRecord());
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Game->ReadOrCreateUserData());
        const std::string err = ::testing::internal::GetCapturedStderr();
        // text ends with this round, so the game must not keep its address.
        Game->m_pStringManager = nullptr;

        // What the file holds, the rest from a new record, then upgraded.
        SaveFile want = SaveFile();
        if (c.fileSize >= 8)
        {
            // Joined by bytes, not by fields: at 411 bytes, the first three bytes of bossStage
            // come from the file and the last one from the new record.
            Bytes padded = before;
            const Bytes fresh = formats::buildSaveFile(SaveFile());
            padded.insert(padded.end(), fresh.begin() + static_cast<long>(padded.size()), fresh.end());
            want = *formats::parseSaveFile(padded);
            // The upgrade runs on the padded record, so for version 7 and below it does not matter
            // what the padding put into the check-point block.
            if (c.version <= 7)
                newCheckPointBlock(want);
            else if (c.version == 8)
                want.cameraMode = want.bossStage = 0;
            want.version = 9;
        }
        expectRecord(want, Game->m_userData);
        EXPECT_EQ(text.m_nLanguage, want.language);
        if (c.damage)
        {
            EXPECT_EQ(err, std::string("velmora.sav: damaged (") + c.damage + "); kept as velmora.sav.bad\n");
            EXPECT_EQ(fileBytes("velmora.sav.bad"), before);
            want.counter = 1;
        }
        else
        {
            EXPECT_EQ(err, "");
            EXPECT_EQ(fileBytes("velmora.sav.bad"), (Bytes{'o', 'l', 'd'}));
            want.counter = stored.counter + 1;
        }
        EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));
        delete Game->m_pRecordStore;
        Game->m_pRecordStore = nullptr;
    }
}

// A save that is there but cannot be read is never written over: one line
// names it and the reason, the game plays on a new record in memory (no
// "fatal error" line, nothing written by any save during the run), and the
// file stays as it was.
TEST_F(UserDataTest, UnreadableSaveIsLeftAlone)
{
    using velmora::testing::FailingStep;
    struct Case
    {
        const char* what;
        // Puts the thing that cannot be read at velmora.sav in the current folder.
        std::function<void()> make;
        FailingStep::Step step;
        int error;
        const char* reason;
    };
    const Bytes stored = formats::buildSaveFile(distinctRecord());
    auto regular = [&] { ASSERT_TRUE(formats::saveBytes("velmora.sav", stored)); };
    // The first two are ordinary files that an injected error makes unreadable, so the result does
    // not depend on the rights of the user running the test. The other three are real objects in
    // the folder and fail without an injected error.
    const Case cases[] = {
        {"permission denied", regular, FailingStep::OpenRead, EACCES, "cannot be read (Permission denied)"},
        {"read error", regular, FailingStep::Read, EIO, "cannot be read (Input/output error)"},
        {"symbolic link loop", [] { ASSERT_EQ(symlink("velmora.sav", "velmora.sav"), 0); }, FailingStep::Rename, 0,
         "cannot be read (Too many levels of symbolic links)"},
        {"folder", [] { ASSERT_EQ(mkdir("velmora.sav", 0700), 0); }, FailingStep::Rename, 0, "not a regular file"},
        {"FIFO", [] { ASSERT_EQ(mkfifo("velmora.sav", 0600), 0); }, FailingStep::Rename, 0, "not a regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // From here on the file names are relative to this folder; save() still points into the
        // fixture's Dir.
        velmora::testing::TempFolder dir;
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ResetDataFileReports();
        c.make();
        struct stat before;
        // lstat, because stat would follow the looping link and fail.
        ASSERT_EQ(lstat("velmora.sav", &before), 0);
        StringManager text;
        text.m_nLanguage = 3;
        Game->m_pStringManager = &text;
        Game->m_userData = toGame(distinctRecord());
        Game->m_bStartupFinished = false;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        {
            // Only the step of the case fails (a rename, which never comes, otherwise).
            FailingStep failing(c.step, c.error);
            EXPECT_FALSE(Game->ReadOrCreateUserData());
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("velmora.sav: ") + c.reason + "; the game goes on without saving\n");
        expectRecord(SaveFile(), Game->m_userData);
        EXPECT_EQ(text.m_nLanguage, -1);

        // The injected failure has ended, so for the regular files a write could succeed now. The
        // game itself has to remember from loading that it must not save.
        EXPECT_FALSE(Game->SaveUserData());
        EXPECT_FALSE(Game->InitUserData(true));
        EXPECT_FALSE(Game->ResetUserData());
        // SaveGameData also refuses while start-up has not finished. With the flag set, its
        // refusal has to come from the unreadable save.
        Game->m_bStartupFinished = true;
        EXPECT_FALSE(Game->SaveGameData());
        Game->m_pStringManager = nullptr;
        // The capture began before loading, so it covers the load and the four save attempts after
        // it.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no write was tried";

        struct stat after;
        ASSERT_EQ(lstat("velmora.sav", &after), 0);
        // A file put in place by a rename would have another inode, even with the same mode and
        // content.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        // Opening the FIFO for reading would wait for a writer, and the link and the folder have
        // no bytes to compare.
        if (S_ISREG(after.st_mode))
        {
            EXPECT_EQ(fileBytes("velmora.sav"), stored);
        }
        EXPECT_NE(access("velmora.sav.tmp", F_OK), 0);
        EXPECT_NE(access("velmora.sav.bad", F_OK), 0);
        delete Game->m_pRecordStore;
        Game->m_pRecordStore = nullptr;
        // Leaves the round's folder before dir goes out of scope.
        ASSERT_EQ(chdir(Dir.path().c_str()), 0);
    }
}

// A damaged file that cannot be renamed aside is left alone as well: the
// game plays on the record read from it, without saving.
TEST_F(UserDataTest, DamagedFileThatCannotBeKeptIsLeftAlone)
{
    using velmora::testing::FailingStep;
    SaveFile stored = distinctRecord();
    // One value out of range is enough for the whole file to count as damaged and to be moved
    // aside.
    stored.lives = -5;
    const Bytes before = formats::buildSaveFile(stored);
    ASSERT_TRUE(formats::saveBytes(save(), before));
    ::testing::internal::CaptureStderr();
    {
        // The rename that should put the file aside fails. The damaged file is then the sole copy
        // of the player's data, so saving has to stay off or the next save would replace it.
        FailingStep failing(FailingStep::Rename, EROFS);
        EXPECT_FALSE(Game->ReadOrCreateUserData());
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "velmora.sav: damaged (lives out of range) and cannot be kept as velmora.sav.bad (Read-only file "
              "system); the game goes on without saving\n");
    // The correction in memory does not depend on the rename: lives goes from -5 to 3 and the
    // other fields are as stored.
    SaveFile want = stored;
    want.lives = 3;
    expectRecord(want, Game->m_userData);
    EXPECT_FALSE(Game->SaveUserData());
    EXPECT_EQ(fileBytes(save()), before);
    EXPECT_NE(access("velmora.sav.bad", F_OK), 0);
}

// Damaged values are corrected on reading and nothing else changes.
TEST_F(UserDataTest, DamagedValuesAreCorrected)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        // Also looked up in undamaged, so the two texts must match exactly. A case not listed
        // there is expected to be reported, kept aside and rewritten.
        const char* what;
        std::function<void(SaveFile&)> damage;
        // Turns the stored record into the one the game should hold in memory.
        std::function<void(SaveFile&)> fix;
    };
    // Values that are not read (the padding) or read as a switch are no damage.
    const std::set<std::string> undamaged = {"language 6",  "language -1",      "continue 27",  "check point 25",
                                             "lives 99",    "lives 0",          "diamonds 99",  "special items 7",
                                             "best score 10599", "sound switch 5", "padding"};
    // The accepted ranges are -1 to 6 for language, -1 to 27 for continueLevel, -1 to 25 for
    // checkPointLevel, 0 to 99 for lives and diamonds, 0 to 7 for special items, 0 to 10599 for
    // best scores and 0 to 3 for states. A bad state gets the new record's value for its index, so
    // worldStates[0] becomes 1 but worldStates[4] becomes 0. Gains that are not finite become 0,
    // and a bad check-point level or position renews the whole block.
    const Case cases[] = {
        {"language 42", [](SaveFile& s) { s.language = 42; }, [](SaveFile& s) { s.language = -1; }},
        {"language -7", [](SaveFile& s) { s.language = -7; }, [](SaveFile& s) { s.language = -1; }},
        {"language 7", [](SaveFile& s) { s.language = 7; }, [](SaveFile& s) { s.language = -1; }},
        {"language 6", [](SaveFile& s) { s.language = 6; }, [](SaveFile&) {}},
        {"language -1", [](SaveFile& s) { s.language = -1; }, [](SaveFile&) {}},
        {"continue 99", [](SaveFile& s) { s.continueLevel = 99; }, [](SaveFile& s) { s.continueLevel = -1; }},
        {"continue 28", [](SaveFile& s) { s.continueLevel = 28; }, [](SaveFile& s) { s.continueLevel = -1; }},
        {"continue -2", [](SaveFile& s) { s.continueLevel = -2; }, [](SaveFile& s) { s.continueLevel = -1; }},
        {"continue 27", [](SaveFile& s) { s.continueLevel = 27; }, [](SaveFile&) {}},
        {"check point 26", [](SaveFile& s) { s.checkPointLevel = 26; }, newCheckPointBlock},
        {"check point -2", [](SaveFile& s) { s.checkPointLevel = -2; }, newCheckPointBlock},
        {"check point 25", [](SaveFile& s) { s.checkPointLevel = 25; }, [](SaveFile&) {}},
        {"world state 17", [](SaveFile& s) { s.worldStates[4] = 17; }, [](SaveFile& s) { s.worldStates[4] = 0; }},
        {"world state -1", [](SaveFile& s) { s.worldStates[0] = -1; }, [](SaveFile& s) { s.worldStates[0] = 1; }},
        {"level state 17", [](SaveFile& s) { s.levelStates[21] = 17; }, [](SaveFile& s) { s.levelStates[21] = 1; }},
        {"level state 4", [](SaveFile& s) { s.levelStates[5] = 4; }, [](SaveFile& s) { s.levelStates[5] = 0; }},
        {"NaN effects gain", [nan](SaveFile& s) { s.sfxGain = nan; }, [](SaveFile& s) { s.sfxGain = 0.0f; }},
        {"infinite music gain", [inf](SaveFile& s) { s.bgmGain = inf; }, [](SaveFile& s) { s.bgmGain = 0.0f; }},
        {"-infinite effects gain", [inf](SaveFile& s) { s.sfxGain = -inf; }, [](SaveFile& s) { s.sfxGain = 0.0f; }},
        {"lives -1828975631", [](SaveFile& s) { s.lives = -1828975631; }, [](SaveFile& s) { s.lives = 3; }},
        {"lives 100", [](SaveFile& s) { s.lives = 100; }, [](SaveFile& s) { s.lives = 3; }},
        {"lives 99", [](SaveFile& s) { s.lives = 99; }, [](SaveFile&) {}},
        {"lives 0", [](SaveFile& s) { s.lives = 0; }, [](SaveFile&) {}},
        {"diamonds 1360137086", [](SaveFile& s) { s.diamonds = 1360137086; }, [](SaveFile& s) { s.diamonds = 10; }},
        {"diamonds -1", [](SaveFile& s) { s.diamonds = -1; }, [](SaveFile& s) { s.diamonds = 10; }},
        {"diamonds 99", [](SaveFile& s) { s.diamonds = 99; }, [](SaveFile&) {}},
        {"special items 8", [](SaveFile& s) { s.specialItems[3] = 8; }, [](SaveFile& s) { s.specialItems[3] = 0; }},
        {"special items -1", [](SaveFile& s) { s.specialItems[25] = -1; }, [](SaveFile& s) { s.specialItems[25] = 0; }},
        {"special items 7", [](SaveFile& s) { s.specialItems[0] = 7; }, [](SaveFile&) {}},
        {"best score 10600", [](SaveFile& s) { s.bestScores[7] = 10600; }, [](SaveFile& s) { s.bestScores[7] = 0; }},
        {"best score -1", [](SaveFile& s) { s.bestScores[0] = -1; }, [](SaveFile& s) { s.bestScores[0] = 0; }},
        {"best score 10599", [](SaveFile& s) { s.bestScores[25] = 10599; }, [](SaveFile&) {}},
        {"NaN check-point position", [nan](SaveFile& s) { s.checkPointPos[1] = nan; }, newCheckPointBlock},
        {"infinite check-point position", [inf](SaveFile& s) { s.checkPointPos[2] = -inf; }, newCheckPointBlock},
        {"sound switch 5", [](SaveFile& s) { s.soundOn = 5; }, [](SaveFile& s) { s.soundOn = 1; }},
        {"padding",
         [](SaveFile& s) {
             // Padding that is not zero comes out as 0 in memory, but the file is not rewritten to
             // clear it.
             s.pad7 = 1;
             s.pad21[1] = 2;
             s.pad33[2] = 3;
             s.pad393[0] = 4;
         },
         [](SaveFile& s) {
             s.pad7 = 0;
             s.pad21[1] = 0;
             s.pad33[2] = 0;
             s.pad393[0] = 0;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetDataFileReports();
        // A file kept in an earlier round must not pass for this round's.
        std::remove("velmora.sav.bad");
        SaveFile stored = distinctRecord();
        c.damage(stored);
        ASSERT_TRUE(formats::writeSaveFile(save(), stored));
        StringManager text;
        Game->m_pStringManager = &text;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Game->ReadOrCreateUserData());
        const std::string err = ::testing::internal::GetCapturedStderr();
        SaveFile want = stored;
        // fix starts from the damaged record, so a field that the case does not name must come
        // through loading unchanged.
        c.fix(want);
        expectRecord(want, Game->m_userData);
        EXPECT_EQ(text.m_nLanguage, want.language);
        Game->m_pStringManager = nullptr;
        // Memory can still differ from the file here: sound switch 5 is held as 1 while the file
        // goes on saying 5.
        if (undamaged.count(c.what))
        {
            EXPECT_EQ(err, "");
            EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(stored)) << "nothing written";
            continue;
        }
        // This pins the start of the message and the next check its end; the name of the field
        // between them is not compared.
        EXPECT_EQ(err.find("velmora.sav: damaged ("), 0u) << err;
        EXPECT_NE(err.find(" out of range); kept as velmora.sav.bad\n"), std::string::npos) << err;
        EXPECT_EQ(fileBytes("velmora.sav.bad"), formats::buildSaveFile(stored));
        want.counter = 1;
        EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));
    }
}

// A file of random bytes: every value the HUD, the level and the menus
// read comes out in its range, and the bytes are kept.
TEST_F(UserDataTest, RandomFileComesOutInRange)
{
    // The fixed seed gives the same 20 files in every run, so a failing round can be repeated.
    std::mt19937 random(53);
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        ResetDataFileReports();
        Bytes noise(412);
        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(random());
        // The version follows the counter with its lowest byte first, so 9 and three zeros read as
        // 9.
        noise[4] = 9; // a version-9 record, so that every field is checked as read
        noise[5] = noise[6] = noise[7] = 0;
        ASSERT_TRUE(formats::saveBytes(save(), noise));
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Game->ReadOrCreateUserData());
        // Random 4-byte values hardly ever fall into range: lives accepts 100 values out of 2^32.
        // Damage can therefore be expected in every round.
        EXPECT_EQ(::testing::internal::GetCapturedStderr().find("velmora.sav: damaged ("), 0u);
        const USER_DATA& d = Game->m_userData;
        EXPECT_TRUE(d.language >= -1 && d.language <= 6) << d.language;
        EXPECT_TRUE(d.lives >= 0 && d.lives <= 99) << d.lives;
        EXPECT_TRUE(d.diamonds >= 0 && d.diamonds <= 99) << d.diamonds;
        EXPECT_TRUE(d.continueLevel >= -1 && d.continueLevel <= 27) << d.continueLevel;
        EXPECT_TRUE(d.checkPointLevel >= -1 && d.checkPointLevel <= 25) << d.checkPointLevel;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(d.checkPointPos[i]));
        EXPECT_TRUE(std::isfinite(d.sfxGain) && std::isfinite(d.bgmGain));
        for (int w : d.worldStates)
            EXPECT_TRUE(w >= 0 && w <= 3) << w;
        for (int i = 0; i < 26; ++i)
        {
            EXPECT_TRUE(d.levelStates[i] >= 0 && d.levelStates[i] <= 3) << d.levelStates[i];
            EXPECT_TRUE(d.specialItems[i] >= 0 && d.specialItems[i] <= 7) << d.specialItems[i];
            EXPECT_TRUE(d.bestScores[i] >= 0 && d.bestScores[i] <= 10599) << d.bestScores[i];
        }
        // All 412 bytes are compared, counter and padding included: the kept file is the original
        // and not a corrected copy.
        EXPECT_EQ(fileBytes("velmora.sav.bad"), noise);
        delete Game->m_pRecordStore;
        Game->m_pRecordStore = nullptr;
    }
}

// A failed write at start-up: false, the message on standard output, the
// old file byte for byte, the record in memory upgraded all the same.
TEST_F(UserDataTest, FailedStartUpWriteKeepsTheOldFile)
{
    SaveFile stored = distinctRecord();
    stored.version = 8;
    const Bytes before = formats::buildSaveFile(stored);
    ASSERT_TRUE(formats::saveBytes(save(), before));
    // A folder under the temporary file's name stops the write at its first step, before the old
    // save is touched.
    ASSERT_EQ(mkdir("velmora.sav.tmp", 0700), 0);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Game->ReadOrCreateUserData());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "fatal error , can't init save file\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "RecordStore: can't write \"velmora.sav\": can't create \"velmora.sav.tmp\" (Is a directory)\n");
    EXPECT_EQ(fileBytes(save()), before);
    // The upgrade from version 8 reaches memory although the write failed: cameraMode goes from 2
    // to 0, while the check-point position stays as stored.
    EXPECT_EQ(Game->m_userData.version, 9);
    EXPECT_EQ(Game->m_userData.cameraMode, 0);
    EXPECT_EQ(Game->m_userData.checkPointPos[2], 300.125f);

    // No file and the new record cannot be written.
    ASSERT_EQ(unlink(save().c_str()), 0);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The folder still blocks the temporary file, so writing the new record fails too. Memory must
    // nevertheless hold a new record and not the one loaded above.
    EXPECT_FALSE(Game->ReadOrCreateUserData());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "fatal error , can't init save file\n");
    ::testing::internal::GetCapturedStderr();
    expectRecord(SaveFile(), Game->m_userData);
    EXPECT_NE(access(save().c_str(), F_OK), 0);
}

// Everything done: the language and the check-point block stay, the rest is
// the unlocked record.
TEST_F(UserDataTest, InitUserDataAllDone)
{
    openStore(Game);
    const SaveFile before = distinctRecord();
    Game->m_userData = toGame(before);
    ASSERT_TRUE(Game->InitUserData(true));
    // Starts from a new record, so what is not set below has to be back at its default. That
    // includes lives, diamonds and the gains, which ResetUserData treats differently: it keeps the
    // gains.
    SaveFile want;
    want.firstRun = 0;
    want.gameCompleted = 1;
    for (int32_t& w : want.worldStates)
        w = LEVEL_STATE_DONE;
    for (int32_t& l : want.levelStates)
        l = LEVEL_STATE_DONE;
    want.language = before.language;
    want.checkPointLevel = before.checkPointLevel;
    std::memcpy(want.checkPointPos, before.checkPointPos, sizeof(want.checkPointPos));
    want.magnetic = before.magnetic;
    want.pathIndex = before.pathIndex;
    want.cameraMode = before.cameraMode;
    want.bossStage = before.bossStage;
    expectRecord(want, Game->m_userData);
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));
}

// A new game keeps the first-run flag, the language, the sound settings and
// the virtual-pad option; everything else is new.
TEST_F(UserDataTest, ResetUserDataKeepsTheSettings)
{
    openStore(Game);
    const SaveFile before = distinctRecord();
    Game->m_userData = toGame(before);
    ASSERT_TRUE(Game->ResetUserData());
    SaveFile want;
    // Taken over from the old record, where it is 0; a new record would have 1 and make the game
    // look as if it had never run.
    want.firstRun = before.firstRun;
    want.language = before.language;
    want.sfxGain = before.sfxGain;
    want.bgmGain = before.bgmGain;
    want.soundOn = before.soundOn;
    want.virtualPadOption = before.virtualPadOption;
    expectRecord(want, Game->m_userData);
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));

    // ClearTempData renews the check-point block in memory and leaves progress and settings alone.
    // The counter of 1 in the file is from the write in ResetUserData above.
    Game->m_userData = toGame(before);
    Game->ClearTempData();
    SaveFile cleared = before;
    newCheckPointBlock(cleared);
    expectRecord(cleared, Game->m_userData);
    EXPECT_EQ(formats::readSaveFile(save())->counter, 1u) << "ClearTempData writes nothing";
}

// Before start-up has finished nothing is written; after, the sound
// player's gains and music switch and a chosen language go into the record.
TEST_F(UserDataTest, SaveGameDataCopiesTheSettings)
{
    openStore(Game);
    const SaveFile before = distinctRecord();
    Game->m_userData = toGame(before);
    StringManager text;
    text.m_nLanguage = LANGUAGE_DE;
    Game->m_pStringManager = &text;
    // Both gains differ from the record's 36 and 58.5, and the switch from its soundOn of 0, so
    // each copied setting shows in the result.
    CSfxPlayer::m_instance.SetSFXGlobalVolumeGain(40.0f);
    CSfxPlayer::m_instance.SetBGMGlobalVolumeGain(62.0f);
    CSfxPlayer::m_instance.SetIsMusicEnalbe(true);

    // The call returns before it copies anything, so the record in memory keeps its own settings
    // as well.
    EXPECT_FALSE(Game->SaveGameData());
    EXPECT_NE(access(save().c_str(), F_OK), 0);
    expectRecord(before, Game->m_userData);

    Game->m_bStartupFinished = true;
    ASSERT_TRUE(Game->SaveGameData());
    SaveFile want = before;
    want.counter = 1;
    want.sfxGain = 40.0f;
    want.bgmGain = 62.0f;
    want.soundOn = 1;
    want.language = LANGUAGE_DE;
    expectRecord(want, Game->m_userData);
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));

    // -1 means that no language is chosen. want.language is still LANGUAGE_DE from the save
    // before, so the record must not take over the -1.
    text.m_nLanguage = -1;
    CSfxPlayer::m_instance.SetIsMusicEnalbe(false);
    ASSERT_TRUE(Game->SaveGameData());
    want.soundOn = 0;
    want.counter = 2;
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want)) << "no language chosen: the record's stays";
}

// The upgrade operation on its own, from a given version.
TEST_F(UserDataTest, UpdateUserDataWritesTheUpgrade)
{
    openStore(Game);
    SaveFile s = distinctRecord();
    s.version = 8;
    Game->m_userData = toGame(s);
    // The version to upgrade from is passed in, and the one call both changes the record in memory
    // and saves it. There was no file before, so the counter is 1.
    ASSERT_TRUE(Game->UpdateUserData(8));
    s.version = 9;
    s.cameraMode = s.bossStage = 0;
    s.counter = 1;
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(s));

    // An empty file can be opened for reading but holds no record, so loading from it answers 0.
    ASSERT_TRUE(formats::saveBytes(save(), {}));
    ASSERT_TRUE(Game->m_pRecordStore->Open("velmora.sav", false));
    EXPECT_EQ(Game->LoadUserData(), 0);
}
