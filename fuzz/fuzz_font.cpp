// Bitmap fonts: the input is the unpacked content of a sprite file whose
// bank 0 is taken as a font (boxes, metrics and frame 0 values from the
// file). A few strings with tags, breaks and odd characters are measured,
// wrapped and drawn through the recording driver.
//
// Loader: src/game/shell/sprites/ASpriteText.cpp

#include "ASprite.h"
#include "GameFuzz.h"
#include "LZMAFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::savePacked("font.bar", data, size);
    fuzz::recordingDriver();
    LZMAFile* file = LZMAFile::Open("font.bar");
    if (!file)
        return 0;
    ASprite font(file, 0);
    LZMAFile::Close(file);
    font.m_pTexture = fuzz::texture();
    font.m_nCharSpacing = 1;
    font.m_nLineHeight = font.GetFrameBoxHeight(33);
    static const wchar_t* const texts[] = {
        L"Hello world, the quick brown fox",
        L"^1Tag#ged ~5 text|with bars\nand lines `grave`",
        L"\x00A0\x00A1\x00A9\x00BA\x00DF\x0FFF\xFFFF\x10041 ^",
        L"averyveryverylongwordthatcannotwrap and more words after it",
        L"~",
    };
    for (const wchar_t* t : texts)
    {
        const irr::core::stringw text(t);
        font.UpdateStringSize(text);
        font.UpdatePage(text, 60);
        font.DrawString(text, 240, 160, ANCHOR_HCENTER | ANCHOR_BOTTOM, 255, 0, 150, 80, true, false, nullptr, nullptr);
        font.DrawPage(text, 10, 10, 80, 1, 3, 12, ANCHOR_RIGHT, 2, true, false, nullptr);
        font.DrawPage(text, 10, 10, 80, 0, 0, -1, ANCHOR_VCENTER, 0, false, true, nullptr);
        font.GetPageHeight(text, 100);
        font.m_nJapFont = 5;
        font.UpdatePage(text, 40);
        font.DrawString(text, 0, 0, 0, 255, 0, 100, 100, false, false, nullptr, nullptr);
        font.m_nJapFont = -1;
    }
    return 0;
}
