// The sample-data generator: what it writes, its stamp, and the folders it
// must leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include "CReadFile.h"
#include "CZipReader.h"
#include "Environment.h"
#include "Folders.h"
#include "GameText.h"
#include "GlyphRenderer.h"
#include "PixelFont.h"
#include "SampleData.h"
#include "SampleTexts.h"
#include "SampleWorlds.h"
#include "ASprite.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "LevelBuilder.h"
#include "Scene3dInternal.h"
#include "StringManager.h"

namespace sd = velmora::sampledata;
using velmora::testing::gameText;

namespace
{
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

//! Every file below folder: relative name -> content and modification time.
struct Entry
{
    std::string content;
    long long mtimeNs;
    bool operator==(const Entry& o) const { return content == o.content && mtimeNs == o.mtimeNs; }
};
void snapshot(const std::string& folder, const std::string& prefix, std::map<std::string, Entry>& out)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d))
    {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        stat(path.c_str(), &st);
        if (S_ISDIR(st.st_mode))
            snapshot(path, prefix + name + "/", out);
        else
            out[prefix + name] = {readFile(path), st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    closedir(d);
}
std::map<std::string, Entry> snapshot(const std::string& folder)
{
    std::map<std::string, Entry> out;
    snapshot(folder, "", out);
    return out;
}

std::string generate(const std::string& folder, sd::Result expected)
{
    std::ostringstream log;
    EXPECT_EQ(sd::generate(folder, log), expected) << log.str();
    return log.str();
}

const char* const k_files[] = {"data.bar", "spriteslib.bar", "chartable.bin", "UK.bar", "FR.bar", "IT.bar",
                               "DE.bar",   "SP.bar",         "JP.bar",        "KR.bar", "scripts.bar", "sampledata.stamp"};
const char* const k_sounds[] = {"sound/m_splash.mpc",          "sound/sfx_browse.mpc",        "sound/sfx_menu_back.mpc",
                                "sound/sfx_select.mpc",        "sound/m_bgm_labyrinth_1.mpc", "sound/m_cutscene_portal.mpc",
                                "sound/m_dialog_wizard.mpc",   "sound/m_stage_choose.mpc",    "sound/sfx_menu_cloud_appear.mpc",
                                "sound/sfx_nefestax_laugh.mpc", "sound/m_cutscene_final_part1.mpc",
                                "sound/m_dialog_jenny.mpc"};

//! The music files of levels 1-25 besides those in k_sounds.
std::vector<std::string> levelMusicFiles()
{
    std::vector<std::string> out;
    for (int id : sd::worlds::levelMusic())
    {
        const std::string name = std::string("sound/") + k_strMpcFiles[id] + ".mpc";
        if (std::find(std::begin(k_sounds), std::end(k_sounds), name) == std::end(k_sounds))
            out.push_back(name);
    }
    return out;
}
} // namespace

TEST(SampleData, WritesTheStartUpFilesAndLeavesThemAloneTheSecondTime)
{
    velmora::testing::TempFolder dir;
    const std::string folder = dir.file("install/data"); // parents are made
    EXPECT_NE(generate(folder, sd::Result::Written).find("written to " + folder), std::string::npos);
    const auto first = snapshot(folder);
    for (const char* name : k_files)
        EXPECT_EQ(first.count(name), 1u) << name;
    for (const char* name : k_sounds)
        EXPECT_EQ(first.count(name), 1u) << name;
    const std::vector<std::string> music = levelMusicFiles();
    EXPECT_EQ(music.size(), 15u);
    for (const std::string& name : music)
        EXPECT_EQ(first.count(name), 1u) << name;
    EXPECT_EQ(first.count("velmora.sav"), 0u);
    EXPECT_EQ(first.size(),
              sizeof(k_files) / sizeof(k_files[0]) + sizeof(k_sounds) / sizeof(k_sounds[0]) + music.size());
    // The stamp: the version, the sound, and each file made with its size and CRC-32.
    std::string stamp = "velmora sample data " + std::to_string(sd::VERSION) + "\nsound 1\n";
    for (const auto& f : first)
        if (f.first != "sampledata.stamp")
        {
            char crc[9];
            std::snprintf(crc, sizeof(crc), "%08lx",
                          crc32(0L, reinterpret_cast<const Bytef*>(f.second.content.data()),
                                static_cast<uInt>(f.second.content.size())));
            stamp += "file " + f.first + " " + std::to_string(f.second.content.size()) + " " + crc + "\n";
        }
    EXPECT_EQ(first.at("sampledata.stamp").content, stamp);
    // "chartable.bin": two unread bytes, then the characters as stored.
    EXPECT_EQ(first.at("chartable.bin").content.substr(2, 8), std::string(" \0`\0|\0~\0", 8));

    EXPECT_NE(generate(folder, sd::Result::UpToDate).find("up to date"), std::string::npos);
    EXPECT_TRUE(snapshot(folder) == first);
}

TEST(SampleData, OlderStampRegeneratesAndKeepsTheSave)
{
    velmora::testing::TempFolder dir;
    const std::string folder = dir.path();
    generate(folder, sd::Result::Written);
    const auto fresh = snapshot(folder);

    writeFile(dir.file("sampledata.stamp"), "velmora sample data 0\nsound 1\n");
    writeFile(dir.file("spriteslib.bar"), "damaged");
    writeFile(dir.file("velmora.sav"), std::string(412, '\x07'));
    generate(folder, sd::Result::Written);
    const auto again = snapshot(folder);
    EXPECT_EQ(again.at("spriteslib.bar").content, fresh.at("spriteslib.bar").content);
    EXPECT_EQ(again.at("data.bar").content, fresh.at("data.bar").content);
    EXPECT_EQ(again.at("sampledata.stamp").content, fresh.at("sampledata.stamp").content);
    EXPECT_EQ(again.at("velmora.sav").content, std::string(412, '\x07'));

    // An unreadable stamp is ours too, and older.
    writeFile(dir.file("sampledata.stamp"), "garbage");
    generate(folder, sd::Result::Written);
}

TEST(SampleData, FolderWithGameFilesButNoStampIsLeftAlone)
{
    for (const char* name : {"data.bar", "UK.bar", "chartable.bin", "sound"})
    {
        SCOPED_TRACE(name);
        velmora::testing::TempFolder dir;
        if (std::string(name) == "sound")
            mkdir(dir.file(name).c_str(), 0777);
        else
            writeFile(dir.file(name), "my own data");
        writeFile(dir.file("velmora.sav"), "my save");
        const auto before = snapshot(dir.path());
        EXPECT_NE(generate(dir.path(), sd::Result::Foreign).find("left alone"), std::string::npos);
        EXPECT_TRUE(snapshot(dir.path()) == before);
        struct stat st;
        EXPECT_NE(stat(dir.file("sampledata.stamp").c_str(), &st), 0);
    }
    // A save alone is not game data: the sample data goes beside it.
    velmora::testing::TempFolder dir;
    writeFile(dir.file("velmora.sav"), "my save");
    generate(dir.path(), sd::Result::Written);
    EXPECT_EQ(readFile(dir.file("velmora.sav")), "my save");
}

TEST(SampleData, WithoutTheEncoderTheSoundIsSkippedAndAddedLater)
{
    velmora::testing::TempFolder dir;
    velmora::testing::TempFolder emptyPath;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    velmora::testing::EnvironmentGuard env;
    env.set("PATH", emptyPath.path());
    const std::string log = generate(dir.path(), sd::Result::Written);
    EXPECT_NE(log.find("mpcenc (Debian package musepack-tools) is missing"), std::string::npos) << log;
    auto files = snapshot(dir.path());
    EXPECT_EQ(files.at("sampledata.stamp").content.find("velmora sample data " + std::to_string(sd::VERSION) + "\nsound 0\n"), 0u);
    EXPECT_EQ(files.at("sampledata.stamp").content.find("sound/"), std::string::npos);
    for (const char* name : k_sounds)
        EXPECT_EQ(files.count(name), 0u) << name;
    // Still without the encoder: nothing to do.
    generate(dir.path(), sd::Result::UpToDate);

    env.set("PATH", path);
    generate(dir.path(), sd::Result::Written);
    files = snapshot(dir.path());
    for (const char* name : k_sounds)
        EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_EQ(files.at("sampledata.stamp").content.find("velmora sample data " + std::to_string(sd::VERSION) + "\nsound 1\n"), 0u);
    EXPECT_NE(files.at("sampledata.stamp").content.find("file sound/m_splash.mpc "), std::string::npos);
}

// The generator checks its own files, not only its stamp: one that is
// missing, cut, replaced or changed in place (same size) is made again as it
// was, and nothing else is touched, the save least of all.
TEST(SampleData, DamagedOrMissingFilesAreMadeAgain)
{
    struct Case
    {
        const char* file;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"data.bar", [](const std::string& p) { writeFile(p, ""); }},
        {"spriteslib.bar", [](const std::string& p) { writeFile(p, readFile(p).substr(0, 100)); }},
        {"UK.bar", [](const std::string& p) { writeFile(p, std::string(300, '\x5A')); }},
        {"chartable.bin", [](const std::string& p) { std::remove(p.c_str()); }},
        {"KR.bar",
         [](const std::string& p) {
             std::string bytes = readFile(p);
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
             writeFile(p, bytes);
         }},
        {"sound/m_splash.mpc", [](const std::string& p) { writeFile(p, readFile(p).substr(0, 2000)); }},
        {"sound/sfx_select.mpc", [](const std::string& p) { std::remove(p.c_str()); }},
        {"sound/m_bgm_ice_1.mpc", [](const std::string& p) { std::remove(p.c_str()); }},
        {"scripts.bar", [](const std::string& p) { writeFile(p, readFile(p).substr(0, 40)); }},
    };
    velmora::testing::TempFolder dir;
    generate(dir.path(), sd::Result::Written);
    writeFile(dir.file("velmora.sav"), std::string(412, '\x07'));
    const auto fresh = snapshot(dir.path());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const auto before = snapshot(dir.path());
        c.damage(dir.file(c.file));
        const std::string log = generate(dir.path(), sd::Result::Written);
        EXPECT_NE(log.find("Remaking " + dir.file(c.file)), std::string::npos) << log;
        const auto now = snapshot(dir.path());
        ASSERT_EQ(now.size(), fresh.size());
        for (const auto& f : fresh)
        {
            ASSERT_EQ(now.count(f.first), 1u) << f.first;
            if (f.first == c.file || f.first == "sampledata.stamp")
                EXPECT_EQ(now.at(f.first).content, f.second.content) << f.first << " made again as it was";
            else
                EXPECT_TRUE(now.at(f.first) == before.at(f.first)) << f.first << " is left alone";
        }
        generate(dir.path(), sd::Result::UpToDate);
    }
}

// What the front end reads besides the start-up files: the door rooms with
// an animator file a door and one more (as far as the game loads them), the
// effects' pictures, and the strings the pages and the HUD name.
TEST(SampleData, HoldsTheFrontEndsRoomsPicturesAndTexts)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    generate(dir.path(), sd::Result::Written);

    irr::io::CReadFile* file = new irr::io::CReadFile(dir.file("data.bar").c_str());
    irr::io::CZipReader zip(file, false, false);
    file->drop();
    const int animatorFiles[7] = {7, 5, 5, 5, 5, 5, 3};
    for (int n = 0; n < 7; ++n)
    {
        SCOPED_TRACE(n);
        const std::string stem = "level_0_" + std::to_string(n);
        EXPECT_GE(zip.findFile((stem + ".bdae").c_str()), 0);
        EXPECT_EQ(sd::menuRoom(n).doorAngles.size(), n == 0 ? 6u : 4u);
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(zip.findFile((stem + "_ani" + std::to_string(i) + ".bdae").c_str()) >= 0, i <= animatorFiles[n])
                << i;
    }
    // One entry a name: the game opens the first of two, so a second one
    // under a name would never be seen.
    std::map<std::string, int> entries;
    for (irr::u32 i = 0; i < zip.getFileCount(); ++i)
        ++entries[zip.getFileInfo(i)->zipFileName.c_str()];
    for (const auto& entry : entries)
        EXPECT_EQ(entry.second, 1) << entry.first;
    for (const char* name : {"MainMenuBG1.tga", "MainMenuBG2.tga", "menuRotationRay.tga", "resultLine.tga",
                             "SFX_hole.tga", "SFX_star.tga", "SFX_glow.tga", "ship.tga", "Velmora.tga"})
        EXPECT_GE(zip.findFile(name), 0) << name;
    // The opening and the ending cut-scenes, level 0's end cannon on its
    // base and the player's shots.
    for (const char* name : {"level_1_0.bdae", "level_6_7.bdae", "cannon.bdae", "cannon2.bdae", "arrow.bdae"})
        EXPECT_GE(zip.findFile(name), 0) << name;

    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    StringManager text;
    text.m_nLanguage = LANGUAGE_UK;
    text.m_nPackMask = 3;
    ASSERT_EQ(text.RefreshPacks(1), 0);
    const std::wstring credits = text.GetString(44).c_str();
    EXPECT_EQ(std::count(credits.begin(), credits.end(), L'%'), 1) << "the version goes in once";
    EXPECT_EQ(std::wstring(text.GetString(0).c_str()), L"Touch the screen");
}

// Between them the levels name every way-point kind (companions counted);
// each level 0-25 has the player, a path, a check point and its end: the
// end cannon of an ordinary level, the boss of a boss level.
TEST(SampleData, TheLevelsHoldEveryKindAndEachItsStartCheckPointAndEnd)
{
    namespace wp = formats::wp;
    const std::vector<formats::LevelFiles> levels = sd::sampleLevels();
    ASSERT_EQ(levels.size(), 28u);
    std::set<int> kinds;
    const int bosses[] = {wp::WP_BOSS_FLOWER, wp::WP_BOSS_OCTOPUS, wp::WP_BOSS_BEE, wp::WP_BOSS_SNOWMAN,
                          wp::WP_BOSS_UFO,    wp::WP_BOSS_WIZARD};
    for (int level = 0; level <= sd::worlds::LastLevel; ++level)
    {
        SCOPED_TRACE(level);
        const formats::LevelFiles& files = levels[static_cast<size_t>(level)];
        EXPECT_EQ(files.level.level, level);
        std::map<int, int> count;
        for (const formats::LevelWaypoint& w : files.level.entry.waypoints)
        {
            ++count[w.kind];
            kinds.insert(w.kind);
            for (int c : sd::worlds::companionKinds(w.kind))
                kinds.insert(c);
        }
        EXPECT_EQ(count[wp::WP_PLAYER], 1);
        EXPECT_EQ(files.level.entry.waypoints.front().kind, wp::WP_PLAYER);
        EXPECT_FALSE(files.level.entry.waypoints.front().links.empty());
        EXPECT_GE(count[wp::WP_CHECKPOINT] + count[wp::WP_CHECKPOINT_ALT] + count[wp::WP_CHECKPOINT_ALT2], 1);
        int bossCount = 0;
        for (int b : bosses)
            bossCount += count[b];
        EXPECT_EQ(bossCount, sd::worlds::isBossLevel(level) ? 1 : 0);
        EXPECT_EQ(count[wp::WP_STATIC_OBJECT], sd::worlds::isBossLevel(level) ? 0 : 1);
    }
    for (int kind = wp::WP_MARKER; kind <= wp::WP_TRAILER_ACTOR; ++kind)
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
    for (int kind = wp::WP_CANNON; kind <= wp::WP_BOOMERANG; ++kind)
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

// A gate that can be entered (it links another gate) brings the player out
// only through its script's way-point activation; without one he would wait
// behind the closed iris for ever.
TEST(SampleData, EveryGateThatCanBeEnteredActivatesAWayPoint)
{
    namespace wp = formats::wp;
    int gates = 0;
    for (const formats::LevelFiles& files : sd::sampleLevels())
    {
        SCOPED_TRACE(files.level.level);
        const formats::LevelEntry& entry = files.level.entry;
        for (const formats::LevelWaypoint& w : entry.waypoints)
        {
            const bool linksAGate = std::any_of(w.links.begin(), w.links.end(), [&](int16_t link) {
                return entry.waypoints[static_cast<size_t>(link)].kind == wp::WP_GATE;
            });
            if (w.kind != wp::WP_GATE || !linksAGate)
                continue;
            ++gates;
            SCOPED_TRACE(w.id);
            const auto row = std::find_if(entry.scripts.begin(), entry.scripts.end(),
                                          [&](const formats::LevelScript& s) { return s.id == w.script; });
            ASSERT_TRUE(row != entry.scripts.end()) << "no script row " << w.script;
            EXPECT_TRUE(std::any_of(row->actions.begin(), row->actions.end(), [](const formats::LevelAction& a) {
                return a.type == SCRIPT_ACT_ACTIVATE_WAYPOINT && a.params.size() == 1;
            }));
        }
    }
    EXPECT_GE(gates, 2);
}

// Every level 0-25 has its scene in "data.bar", every actor model the
// levels ask for its file (once), and each world its background picture.
TEST(SampleData, HoldsEveryLevelsSceneAndModels)
{
    velmora::testing::TempFolder dir;
    generate(dir.path(), sd::Result::Written);
    irr::io::CReadFile* file = new irr::io::CReadFile(dir.file("data.bar").c_str());
    irr::io::CZipReader zip(file, false, false);
    file->drop();
    for (int level = 0; level <= sd::worlds::LastLevel; ++level)
        EXPECT_GE(zip.findFile(formats::levelSceneFile(level).c_str()), 0) << level;
    const std::vector<formats::ModelSpec> models = sd::actorModels(sd::sampleLevels());
    for (const formats::ModelSpec& m : models)
        EXPECT_GE(zip.findFile(m.file().c_str()), 0) << m.name;
    // The end cannon and its base, the yeti's snowman, the bee, the check point.
    for (const char* name : {"cannon.bdae", "cannon2.bdae", "mob_snow_man.bdae", "boss_2.bdae", "checkpoint.bdae"})
        EXPECT_GE(zip.findFile(name), 0) << name;
    for (int bank = sd::worlds::FirstBackgroundBank; bank <= sd::worlds::LastBackgroundBank; ++bank)
        EXPECT_GE(zip.findFile(k_spriteImages[bank]), 0) << bank;
}

// Each of the seven packs holds every id of the table with the table's
// words for its language, none of them one of the short words that once
// stood in for the texts the game shows (unless the table has it there).
TEST(SampleData, EveryPackHoldsEveryTextInItsLanguage)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    generate(dir.path(), sd::Result::Written);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const std::vector<std::wstring> filler = {L"Back",  L"Next",  L"Yes",   L"No",    L"Lives", L"Score", L"Level",
                                              L"World", L"Time",  L"Start", L"Sound", L"Music", L"Help",  L"About",
                                              L"Resume", L"Quit", L"Retry", L"Stars", L"Bonus", L"Total"};
    const bool script = sd::japaneseScript();
    // The ids the front end and the HUD look up, by where they are shown.
    const std::vector<int> shown = {0,  1,  2,  3,  4,  5,  9,  10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23,
                                    44, 45, 47, 48, 49, 50, 51, 52, 53, 54, 61, 62, 89, 99, 100, 101, 102, 103,
                                    104, 115, 116, 117, 1035, 1036, 1070, 1072, 1079};
    for (int id : shown)
        EXPECT_NE(sd::sampleTextOf(id), nullptr) << id;
    for (int id = 26; id <= 43; ++id) // the help book's entries 0-17
        EXPECT_NE(sd::sampleTextOf(id), nullptr) << id;
    for (int id = 55; id <= 88; ++id) // world and level names
        EXPECT_NE(sd::sampleTextOf(id), nullptr) << id;
    for (int id = 1037; id <= 1042; ++id) // the villain's word at each world
        EXPECT_NE(sd::sampleTextOf(id), nullptr) << id;

    for (int language = LANGUAGE_UK; language < LANGUAGE_COUNT; ++language)
    {
        SCOPED_TRACE(language);
        StringManager text;
        text.m_nLanguage = language;
        text.m_nPackMask = 3;
        ASSERT_EQ(text.RefreshPacks(1), 0);
        // Korean, and Japanese without the CJK font, hold the English words.
        const int words = language == LANGUAGE_KR || (language == LANGUAGE_JP && !script) ? LANGUAGE_UK : language;
        for (const sd::SampleText& row : sd::sampleTexts())
        {
            const std::wstring got = text.GetString(row.id).c_str();
            EXPECT_FALSE(got.empty()) << row.id;
            EXPECT_EQ(got, gameText(row.words[words])) << row.id << " (" << row.meaning << ")";
            const bool fillerThere = std::find(filler.begin(), filler.end(), got) != filler.end();
            EXPECT_TRUE(!fillerThere || gameText(row.words[words]) == got) << row.id << ": " << row.meaning;
        }
        // The Latin texts keep to the glyphs the pixel font has.
        if (words == LANGUAGE_JP)
            continue;
        for (const sd::SampleText& row : sd::sampleTexts())
            for (char16_t c : std::u16string(row.words[words]))
                EXPECT_TRUE(c == u'\n' || sd::hasPixelGlyph(c)) << row.id << ": U+" << std::hex << int(c);
    }
    // Languages that differ show different words for the same button.
    EXPECT_NE(gameText(sd::sampleTextOf(2)->words[sd::TEXT_FR]), gameText(sd::sampleTextOf(2)->words[sd::TEXT_UK]));
    EXPECT_NE(gameText(sd::sampleTextOf(4)->words[sd::TEXT_DE]), gameText(sd::sampleTextOf(4)->words[sd::TEXT_UK]));
}

// In Japanese script every character of the Japanese texts is in the
// character table, after the controls and the ASCII, once.
TEST(SampleData, TheCharacterTableHoldsEveryJapaneseCharacter)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    generate(dir.path(), sd::Result::Written);
    if (!sd::japaneseScript())
        GTEST_SKIP() << sd::CJK_FONT_FILE << " is missing: the Japanese pack holds English words";
    const std::string bytes = readFile(dir.file("chartable.bin"));
    std::u16string table;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        table += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    EXPECT_EQ(table, sd::japaneseChars(true));
    EXPECT_EQ(table.substr(0, 4), u" `|~");
    for (const sd::SampleText& row : sd::sampleTexts())
        for (char16_t c : std::u16string(row.words[sd::TEXT_JP]))
            if (c != u'\n')
            {
                EXPECT_NE(table.find(c), std::u16string::npos) << row.id << ": U+" << std::hex << int(c);
                EXPECT_EQ(table.find(c), table.rfind(c)) << row.id << ": U+" << std::hex << int(c);
            }
    // Kana, kanji and the full-width marks are there.
    for (char16_t c : {u'プ', u'画', u'！'})
        EXPECT_NE(table.find(c), std::u16string::npos) << int(c);
}
