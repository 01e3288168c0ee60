// The whole game on a sample-data folder with one file damaged: each file
// the start-up and the title read that is missing or refused prints its one
// line, and the game still comes to the title.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <zlib.h>

#include "CMainGame.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GameShell.h"
#include "MergedOutput.h"
#include "PackedFile.h"
#include "SampleData.h"
#include "ShellRunGuard.h"

namespace sd = velmora::sampledata;

namespace
{
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

//! The first n bytes of the file are all that is left of it.
void cut(const std::string& path, size_t n)
{
    writeFile(path, readFile(path).substr(0, n));
}

std::string noise(size_t n)
{
    std::string s(n, '\0');
    unsigned int x = 12345;
    for (char& c : s)
        c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return s;
}

uint32_t readLE32(const void* bytes)
{
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

//! Packs the file again after change has altered its unpacked content, so
//! that the damage lies inside what the reader takes for sound.
void repack(const std::string& path, const std::function<void(velmora::formats::Bytes&)>& change)
{
    const std::string file = readFile(path);
    uLongf size = readLE32(file.data() + 4);
    velmora::formats::Bytes content(size);
    ASSERT_EQ(uncompress(content.data(), &size, reinterpret_cast<const Bytef*>(file.data()) + 8, file.size() - 8), Z_OK);
    change(content);
    ASSERT_TRUE(velmora::formats::writePackedFile(path, content));
}

//! The bytes of the sprite library's bank from the given one on overwritten
//! with 0xFF.
void fillBank(const std::string& folder, int bank, size_t from = 0)
{
    repack(folder + "/spriteslib.bar", [bank, from](velmora::formats::Bytes& c) {
        // The entry index: i16 count, i32 offsets from the index's end.
        const size_t indexEnd = 2 + 4 * static_cast<size_t>(c[0] | c[1] << 8);
        const size_t start = indexEnd + readLE32(&c[2 + 4 * static_cast<size_t>(bank)]) + from;
        const size_t end = indexEnd + readLE32(&c[2 + 4 * static_cast<size_t>(bank + 1)]);
        std::fill(c.begin() + static_cast<long>(start), c.begin() + static_cast<long>(end), 0xFF);
    });
}

//! The bank's version and flags kept (its first 8 bytes), every count and
//! table after them 0xFF: each count reads -1.
void fillBankAfterHeader(const std::string& folder, int bank)
{
    fillBank(folder, bank, 8);
}

struct Damage
{
    const char* name;
    void (*damage)(const std::string& folder);
    std::vector<const char*> lines; //!< each once on standard error (a prefix for the last)
};

const Damage k_damages[] = {
    {"nothing", [](const std::string&) {}, {}},
    {"data_bar_emptied", [](const std::string& f) { writeFile(f + "/data.bar", ""); },
     {"data.bar: not a ZIP archive\n", "splash1.tga: missing from data.bar\n"}},
    {"data_bar_random", [](const std::string& f) { writeFile(f + "/data.bar", noise(30000)); },
     {"data.bar: not a ZIP archive\n", "font_small.tga: missing from data.bar\n"}},
    {"data_bar_missing", [](const std::string& f) { unlink((f + "/data.bar").c_str()); },
     {"data.bar: missing\n", "ship.tga: missing from data.bar\n"}},
    {"data_bar_cut", [](const std::string& f) { cut(f + "/data.bar", 3000); },
     {"ship.tga: missing from data.bar\n", "data.bar: damaged (Zip archive entries not read from offset "}},
    {"uk_bar_missing", [](const std::string& f) { unlink((f + "/UK.bar").c_str()); }, {"UK.bar: missing\n"}},
    {"uk_bar_cut", [](const std::string& f) { cut(f + "/UK.bar", 200); },
     {"UK.bar: damaged (its string packs cannot be read to their end)\n"}},
    {"uk_bar_random", [](const std::string& f) { writeFile(f + "/UK.bar", noise(300)); },
     {"UK.bar: damaged ("}},
    {"spriteslib_bar_missing", [](const std::string& f) { unlink((f + "/spriteslib.bar").c_str()); },
     {"spriteslib.bar: missing\n"}},
    {"spriteslib_bar_cut", [](const std::string& f) { cut(f + "/spriteslib.bar", 100); },
     {"spriteslib.bar: sprite bank 55 cannot be read (the file's index does not lead to it)\n"}},
    {"spriteslib_bar_folder",
     [](const std::string& f) {
         unlink((f + "/spriteslib.bar").c_str());
         mkdir((f + "/spriteslib.bar").c_str(), 0700);
     },
     {"spriteslib.bar: a folder, not a file\n"}},
    {"spriteslib_bank_9_filled", [](const std::string& f) { fillBank(f, 9); },
     {"spriteslib.bar: sprite bank 9 cannot be read (its version -1 is not a sprite bank's)\n"}},
    {"spriteslib_bank_55_filled", [](const std::string& f) { fillBank(f, 55); },
     {"spriteslib.bar: sprite bank 55 cannot be read (its version -1 is not a sprite bank's)\n"}},
    {"spriteslib_bank_9_counts_filled", [](const std::string& f) { fillBankAfterHeader(f, 9); },
     {"spriteslib.bar: sprite bank 9 cannot be read (its module count -1 is negative)\n"}},
    {"spriteslib_bank_55_counts_filled", [](const std::string& f) { fillBankAfterHeader(f, 55); },
     {"spriteslib.bar: sprite bank 55 cannot be read (its module count -1 is negative)\n"}},
    // The high byte of the first string's offset in the first pack (the
    // title prompt): the string would start far past the pack's characters.
    {"uk_bar_string_offset_flipped",
     [](const std::string& f) { repack(f + "/UK.bar", [](velmora::formats::Bytes& c) { c[17] ^= 0xFF; }); },
     {"UK.bar: damaged (string pack 0: string 0 starts past its characters)\n"}},
    {"chartable_bin_missing", [](const std::string& f) { unlink((f + "/chartable.bin").c_str()); },
     {"chartable.bin: missing\n"}},
};

// Test names show the case's name, not its bytes.
void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class DamagedData : public ::testing::TestWithParam<Damage>
{
};
} // namespace

TEST_P(DamagedData, EachFileIsReportedOnceAndTheTitleComes)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    GetParam().damage(dir.path());

    int frame = 0;
    bool title = false;
    velmora::testing::FirstRunChoice choice;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        choice.frame();
        title = title || getGame()->m_nGameState == GAME_STATE_SPLASH;
        if (++frame == 70)
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(title) << "the game goes on to the title";
    if (GetParam().lines.empty())
    {
        EXPECT_EQ(err, "");
    }
    for (const char* line : GetParam().lines)
        EXPECT_EQ(count(err, line), 1u) << line << "\nin:\n" << err;
    // One line per file, whatever reads it again. The scene wrapper's lines
    // ("Scene3d: cannot build the model hero.bdae") name the file last.
    std::istringstream lines(err);
    std::string l;
    std::vector<std::string> files;
    while (std::getline(lines, l))
    {
        const bool scene = l.rfind("Scene3d: ", 0) == 0;
        const std::string file = scene ? l.substr(l.rfind(' ') + 1) : l.substr(0, l.find(':'));
        for (const std::string& seen : files)
            EXPECT_NE(seen, file) << err;
        files.push_back(file);
    }
}

INSTANTIATE_TEST_SUITE_P(SampleData, DamagedData, ::testing::ValuesIn(k_damages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// What the engine prints at start (the GL extension list among it) ends its
// line: the game's report of a damaged file begins a line of the output.
TEST(DamagedDataOutput, ReportsOfDamagedFilesStartALine)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    writeFile(dir.file("velmora.sav"), noise(64));
    cut(dir.file("data.bar"), readFile(dir.file("data.bar")).size() / 2);

    int frame = 0;
    velmora::testing::FirstRunChoice choice;
    velmora::testing::MergedOutput output;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        choice.frame();
        if (++frame == 20)
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const std::string out = output.finish();
    EXPECT_EQ(rc, 0);
    for (const char* line : {"velmora.sav: damaged (", "data.bar: damaged ("})
    {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
        EXPECT_TRUE(velmora::testing::startsALine(out, line)) << line << "\nin:\n" << out;
    }
}
