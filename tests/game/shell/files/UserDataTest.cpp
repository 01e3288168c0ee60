#include "SaveFixture.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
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
typedef SaveTest UserDataTest;

//! The game's store, opened for writing as start-up leaves it.
void openStore(CMainGame* game)
{
    game->m_pRecordStore = new RecordStore();
    ASSERT_TRUE(game->m_pRecordStore->Open("velmora.sav", true));
}
} // namespace

// A record written by the game is the writer's file field for field, and a
// writer-made file reads into the same fields (version 9: nothing written).
TEST_F(UserDataTest, RecordRoundTripsThroughTheWritersLayout)
{
    SaveFile s = distinctRecord();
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
    Game->m_userData = USER_DATA();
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
    FILE* out = popen(("python3 " + script + " " + save() + " 2>&1").c_str(), "r");
    ASSERT_TRUE(out);
    std::string got;
    char buf[256];
    while (std::fgets(buf, sizeof(buf), out))
        got += buf;
    EXPECT_EQ(pclose(out), 0) << got;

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
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(SaveFile()));
    EXPECT_EQ(Game->m_userData.firstRun, 1);
    expectRecord(SaveFile(), Game->m_userData);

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
        std::function<void(SaveFile&)> upgrade;
        bool written;
    };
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
            want.counter = stored.counter + 1;
            EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));
        }
        else
        {
            EXPECT_EQ(fileBytes(save()), before);
        }
        delete Game->m_pRecordStore;
        Game->m_pRecordStore = nullptr;
    }
}

// A file cut at 100 bytes: the record read as far as it goes, the rest zero,
// then upgraded from its version 7 and written back whole.
TEST_F(UserDataTest, ShortFileIsReadAndUpgraded)
{
    SaveFile stored = distinctRecord();
    stored.version = 7;
    formats::SaveFileOptions cut;
    cut.fileSize = 100;
    ASSERT_TRUE(formats::writeSaveFile(save(), stored, cut));
    Game->m_userData = toGame(distinctRecord()); // what was in memory before goes
    EXPECT_TRUE(Game->ReadOrCreateUserData());

    Bytes padded = formats::buildSaveFile(stored, cut);
    padded.resize(412, 0);
    SaveFile want = *formats::parseSaveFile(padded);
    EXPECT_EQ(want.levelStates[8], stored.levelStates[8]);
    EXPECT_EQ(want.levelStates[9], 0);
    newCheckPointBlock(want);
    want.version = 9;
    expectRecord(want, Game->m_userData);
    want.counter = stored.counter + 1;
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));
}

// Damaged values are corrected on reading and nothing else changes.
TEST_F(UserDataTest, DamagedValuesAreCorrected)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::function<void(SaveFile&)> damage;
        std::function<void(SaveFile&)> fix;
    };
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
        {"sound switch 5", [](SaveFile& s) { s.soundOn = 5; }, [](SaveFile& s) { s.soundOn = 1; }},
        {"padding",
         [](SaveFile& s) {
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
        SaveFile stored = distinctRecord();
        c.damage(stored);
        ASSERT_TRUE(formats::writeSaveFile(save(), stored));
        StringManager text;
        Game->m_pStringManager = &text;
        EXPECT_TRUE(Game->ReadOrCreateUserData());
        SaveFile want = stored;
        c.fix(want);
        expectRecord(want, Game->m_userData);
        EXPECT_EQ(text.m_nLanguage, want.language);
        Game->m_pStringManager = nullptr;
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
    ASSERT_EQ(mkdir("velmora.sav.tmp", 0700), 0);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Game->ReadOrCreateUserData());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "fatal error , can't init save file\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "RecordStore: can't write \"velmora.sav\": can't create \"velmora.sav.tmp\" (Is a directory)\n");
    EXPECT_EQ(fileBytes(save()), before);
    EXPECT_EQ(Game->m_userData.version, 9);
    EXPECT_EQ(Game->m_userData.cameraMode, 0);
    EXPECT_EQ(Game->m_userData.checkPointPos[2], 300.125f);

    // No file and the new record cannot go where the save belongs.
    ASSERT_EQ(unlink(save().c_str()), 0);
    ASSERT_EQ(rmdir("velmora.sav.tmp"), 0);
    ASSERT_EQ(mkdir("velmora.sav", 0700), 0);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Game->ReadOrCreateUserData());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "fatal error , can't init save file\n");
    ::testing::internal::GetCapturedStderr();
    expectRecord(SaveFile(), Game->m_userData);
}

// Everything done: the language and the check-point block stay, the rest is
// the unlocked record.
TEST_F(UserDataTest, InitUserDataAllDone)
{
    openStore(Game);
    const SaveFile before = distinctRecord();
    Game->m_userData = toGame(before);
    ASSERT_TRUE(Game->InitUserData(true));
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
    want.firstRun = before.firstRun;
    want.language = before.language;
    want.sfxGain = before.sfxGain;
    want.bgmGain = before.bgmGain;
    want.soundOn = before.soundOn;
    want.virtualPadOption = before.virtualPadOption;
    expectRecord(want, Game->m_userData);
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(want));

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
    CSfxPlayer::m_instance.SetSFXGlobalVolumeGain(40.0f);
    CSfxPlayer::m_instance.SetBGMGlobalVolumeGain(62.0f);
    CSfxPlayer::m_instance.SetIsMusicEnalbe(true);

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
    ASSERT_TRUE(Game->UpdateUserData(8));
    s.version = 9;
    s.cameraMode = s.bossStage = 0;
    s.counter = 1;
    EXPECT_EQ(fileBytes(save()), formats::buildSaveFile(s));

    ASSERT_TRUE(formats::saveBytes(save(), {}));
    ASSERT_TRUE(Game->m_pRecordStore->Open("velmora.sav", false));
    EXPECT_EQ(Game->LoadUserData(), 0);
}
