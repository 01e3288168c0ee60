// Text files: the first byte chooses the language (its value modulo the
// language count), the rest is the unpacked content of that language's text
// file ("UK.bar" ... "KR.bar": pack table and string packs), packed and
// saved. The packs are refreshed (forced and not), every string fetched, a
// few laid out and drawn with the language's fonts (in Japanese the
// Japanese fonts, whose glyphs come from the character table), and numbers
// formatted with the language's separators.
//
// Loader: src/game/shell/sprites/StringManager.cpp src/game/shell/sprites/ASpriteText.cpp

#include <cstdint>
#include <vector>

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "GameFuzz.h"
#include "LZMAFile.h"
#include "StringManager.h"
#include "TextFiles.h"

namespace
{
// The file the game opens for each language.
const char* const kTextFiles[LANGUAGE_COUNT] = {"UK.bar", "FR.bar", "IT.bar", "DE.bar",
                                                "SP.bar", "JP.bar", "KR.bar"};
// Fonts drawn with: the Latin font and the tag font, which in Japanese
// stand for the Japanese ones.
const int kLatinFont = 0;
const int kTagFont = 3;
const int kJapaneseFonts[] = {5, 6};
const int kJapaneseMarker = 5;

ASprite* makeFont(LZMAFile* file, int bank, int lineHeight)
{
    ASprite* font = new ASprite(file, bank);
    font->m_pTexture = fuzz::texture();
    font->m_nLineHeight = lineHeight;
    return font;
}

//! The Latin fonts (bank 0) and the Japanese ones (bank 1), made once by the
//! writer, and a character table of printable ASCII, kana and a few ideographs.
void setUpFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    namespace formats = velmora::formats;
    std::vector<uint16_t> table;
    for (uint16_t c = 0x20; c < 0x7F; ++c)
        table.push_back(c);
    for (uint16_t c = 0x3041; c < 0x3097; ++c)
        table.push_back(c);
    for (uint16_t c : {0x4E00, 0x4E8C, 0x4E09, 0x65E5, 0x672C, 0xFF01, 0xFF1F})
        table.push_back(c);
    formats::saveBytes("chartable.bin", formats::buildCharTable(table));
    ASprite::InitJapCharTable();

    formats::writeSpriteLibrary(
        "fontlib.bar",
        {formats::buildSpriteBank(formats::buildBitmapFont(formats::BitmapFont::uniform(200, 6, 8)).bank),
         formats::buildSpriteBank(
             formats::buildBitmapFont(formats::BitmapFont::uniform(static_cast<int>(table.size()), 10, 10)).bank)});
    LZMAFile* file = LZMAFile::Open("fontlib.bar");
    CMainGame* game = getGame();
    game->AllocSpriteTable();
    game->m_pSprites[kLatinFont] = makeFont(file, 0, 8);
    game->m_pSprites[kTagFont] = makeFont(file, 0, 8);
    for (int j : kJapaneseFonts)
    {
        game->m_pSprites[j] = makeFont(file, 1, 10);
        game->m_pSprites[j]->m_nJapFont = kJapaneseMarker;
    }
    LZMAFile::Close(file);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int language = data[0] % LANGUAGE_COUNT;
    fuzz::savePacked(kTextFiles[language], data + 1, size - 1);
    fuzz::recordingDriver();
    setUpFonts();
    StringManager sm;
    sm.m_nLanguage = language;
    // The fonts ask the game's string manager for the language.
    StringManager* const gameStrings = getGame()->m_pStringManager;
    getGame()->m_pStringManager = &sm;
    sm.m_nPackMask = 3;
    sm.RefreshPacks(1);
    sm.RefreshPacks(0);
    sm.m_nPackMask = 2;
    sm.RefreshPacks(0);
    sm.m_nPackMask = 3;
    sm.RefreshPacks(0);
    for (int id = 0; id < 2048; ++id)
    {
        const irr::core::stringw s = sm.GetString(id);
        fuzz::touch(s.c_str(), s.size() * sizeof(wchar_t));
    }
    for (int id : {0, 1, 2, 1024, 1025})
        for (int font : {kLatinFont, kTagFont})
        {
            sm.DrawString(font, id, 240, 160, ANCHOR_HCENTER, 255, 0, 100, 100, false, false);
            sm.DrawPage(font, id, 10, 10, 120, 0, false, nullptr);
            sm.DrawPageB(font, id, 10, 10, 120, 1, 2, ANCHOR_BOTTOM, false);
            sm.UpdatePage(font, id, 120, 0, 3);
            sm.GetPageLines(font, id, 50);
            sm.UpdateStringSize(font, id);
        }
    for (int n : {0, 7, -5, 1234, 1234567, 2147483647})
    {
        const wchar_t* s = sm.ConvertNumberToString(n);
        fuzz::touch(s, sizeof sm.m_szNumber);
    }
    getGame()->m_pStringManager = gameStrings;
    return 0;
}
