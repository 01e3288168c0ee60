// The sample-data generator: what it writes, its stamp, and the folders it
// must leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include "CReadFile.h"
#include "CZipReader.h"
#include "Folders.h"
#include "SampleData.h"
#include "StringManager.h"

namespace sd = velmora::sampledata;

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
                                "sound/sfx_nefestax_laugh.mpc"};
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
    EXPECT_EQ(first.count("velmora.sav"), 0u);
    EXPECT_EQ(first.size(), sizeof(k_files) / sizeof(k_files[0]) + sizeof(k_sounds) / sizeof(k_sounds[0]));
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
    setenv("PATH", emptyPath.path().c_str(), 1);
    const std::string log = generate(dir.path(), sd::Result::Written);
    EXPECT_NE(log.find("mpcenc (Debian package musepack-tools) is missing"), std::string::npos) << log;
    auto files = snapshot(dir.path());
    EXPECT_EQ(files.at("sampledata.stamp").content.find("velmora sample data " + std::to_string(sd::VERSION) + "\nsound 0\n"), 0u);
    EXPECT_EQ(files.at("sampledata.stamp").content.find("sound/"), std::string::npos);
    for (const char* name : k_sounds)
        EXPECT_EQ(files.count(name), 0u) << name;
    // Still without the encoder: nothing to do.
    generate(dir.path(), sd::Result::UpToDate);

    setenv("PATH", path.c_str(), 1);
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

    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    StringManager text;
    text.m_nLanguage = LANGUAGE_UK;
    text.m_nPackMask = 3;
    ASSERT_EQ(text.RefreshPacks(1), 0);
    std::vector<int> ids;
    for (int id = 1; id <= 116; ++id)
        ids.push_back(id);
    for (int id : {1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1070, 1072, 1079})
        ids.push_back(id);
    for (int id : ids)
        EXPECT_GT(text.GetString(id).size(), 0u) << id;
    const std::wstring credits = text.GetString(44).c_str();
    EXPECT_EQ(std::count(credits.begin(), credits.end(), L'%'), 1) << "the version goes in once";
    EXPECT_EQ(std::wstring(text.GetString(0).c_str()), L"Touch the screen");
}
