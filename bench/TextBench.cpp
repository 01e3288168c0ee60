// Bitmap-font text: wrapping and drawing a 2,000-character page, and
// fetching and measuring short strings by id. Drawn on the null driver, so
// the text layout and the glyph painting calls are what is measured.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "CMainGame.h"
#include "CNullDriver.h"
#include "LZMAFile.h"
#include "StringManager.h"
#include "TextFiles.h"

using namespace irr;

namespace
{
// The process id in the name keeps two runs at the same time from sharing a file.
std::string tempPath(const char* name)
{
    return "/tmp/velmora-bench-" + std::to_string(getpid()) + "-" + name;
}

// Writes a one-bank library to path and loads bank 0 of it as a font. The file stays on disk and
// the font is the caller's, so both are left for the caller to clean up.
ASprite* loadFont(const std::string& path)
{
    formats::writeSpriteLibrary(path, {formats::buildSpriteBank(
                                          formats::buildBitmapFont(formats::BitmapFont::uniform(200, 6, 8)).bank)});
    LZMAFile* file = LZMAFile::Open(path.c_str());
    ASprite* font = new ASprite(file, 0);
    LZMAFile::Close(file);
    font->m_nCharSpacing = 1;
    font->m_nLineHeight = 8;
    return font;
}

void WrapAndDrawPage(benchmark::State& state)
{
    video::IVideoDriver* driver = video::createNullDriver(0, core::dimension2d<s32>(480, 320));
    getGame()->m_pDriver = driver;
    const std::string path = tempPath("font.bar");
    ASprite* font = loadFont(path);
    font->m_pTexture = driver->addTexture(core::dimension2d<s32>(1024, 8), "font", video::ECF_A8R8G8B8);
    // The sentence is 57 characters long, so the loop stops after 36 copies at 2052, and the
    // resize cuts the text to exactly the 2000 characters counted per iteration below.
    std::wstring words;
    while (words.size() < 2000)
        words += L"Lorem ipsum dolor sit amet, consectetur adipiscing elit. ";
    words.resize(2000);
    const core::stringw text(words.c_str());
    for (auto _ : state)
    {
        // Wrapping and drawing are both timed, and take the same text and the same width of 300.
        font->UpdatePage(text, 300);
        benchmark::DoNotOptimize(font->DrawPage(text, 10, 10, 300, 0, 0, -1, 0, 0, false, false, nullptr));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
    // The font goes while its driver still exists, and the game's pointer is cleared before the
    // driver is dropped so that it does not dangle.
    delete font;
    getGame()->m_pDriver = nullptr;
    driver->drop();
    std::remove(path.c_str());
}
BENCHMARK(WrapAndDrawPage)->Unit(benchmark::kMicrosecond);

void GetAndMeasureShortStrings(benchmark::State& state)
{
    char cwd[4096];
    // A writable array, since mkdtemp replaces the X's in place.
    char folder[] = "/tmp/velmora-bench-XXXXXX";
    if (!getcwd(cwd, sizeof cwd) || !mkdtemp(folder) || chdir(folder) != 0)
    {
        state.SkipWithError("no working folder");
        return;
    }
    formats::TextPack pack;
    // Every string has 12 characters; ids 0 and 26 both give "Level A done".
    for (int i = 0; i < 200; ++i)
        pack.strings.push_back(u"Level " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" done");
    formats::writeTextFile("UK.bar", {pack, formats::TextPack()});
    getGame()->AllocSpriteTable();
    getGame()->m_pSprites[0] = loadFont("font.bar");
    StringManager sm;
    sm.m_nLanguage = LANGUAGE_UK;
    sm.m_nPackMask = 3;
    sm.RefreshPacks(1);
    int id = 0;
    for (auto _ : state)
    {
        sm.UpdateStringSize(0, id);
        benchmark::DoNotOptimize(ASprite::_text_w);
        // Wraps from 199 to 0, staying within the 200 strings.
        id = (id + 1) % 200;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    getGame()->FreeSpriteTable();
    std::remove("UK.bar");
    std::remove("font.bar");
    // rmdir takes only an empty folder, so both files are removed first.
    if (chdir(cwd) != 0 || rmdir(folder) != 0)
        state.SkipWithError("could not return to the working folder");
}
BENCHMARK(GetAndMeasureShortStrings);
} // namespace
