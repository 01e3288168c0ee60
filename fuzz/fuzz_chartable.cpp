// "chartable.bin": the input is the file. The Japanese character table is
// built from it, then a Japanese font lays out and draws text whose
// characters may or may not be in the table.
//
// Loader: src/game/shell/sprites/ASpriteText.cpp

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "GameFuzz.h"
#include "LZMAFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::saveAs("chartable.bin", data, size);
    fuzz::recordingDriver();
    ASprite::InitJapCharTable();

    static ASprite* font = [] {
        velmora::formats::writeSpriteLibrary(
            "jpfont.bar", {velmora::formats::buildSpriteBank(
                              velmora::formats::buildBitmapFont(velmora::formats::BitmapFont::uniform(64, 6, 8)).bank)});
        LZMAFile* file = LZMAFile::Open("jpfont.bar");
        ASprite* f = new ASprite(file, 0);
        LZMAFile::Close(file);
        f->m_nJapFont = 5;
        f->m_nLineHeight = 8;
        f->m_pTexture = fuzz::texture();
        return f;
    }();
    // Characters of the input itself, and some that are likely missing.
    std::wstring chars;
    for (size_t i = 2; i + 1 < size && chars.size() < 64; i += 2)
        chars += static_cast<wchar_t>(static_cast<int16_t>(data[i] | (data[i + 1] << 8)));
    chars += L" |\x3042~#^1\n\x4E00`";
    const irr::core::stringw text(chars.c_str());
    font->UpdateStringSize(text);
    font->UpdatePage(text, 50);
    font->DrawString(text, 10, 10, ANCHOR_RIGHT, 255, 0, 100, 100, false, false, nullptr, nullptr);
    font->DrawPage(text, 10, 10, 50, 0, 0, -1, 0, 0, false, false, nullptr);
    for (wchar_t c : chars)
        font->GetCharSize(c);
    return 0;
}
