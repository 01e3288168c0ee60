// Text files: the input is the unpacked content of "UK.bar" (pack table and
// string packs), packed and saved. The packs are refreshed (forced and not),
// every string fetched, and a few laid out and drawn with a small font.
//
// Loader: src/game/shell/StringManager.cpp

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "GameFuzz.h"
#include "LZMAFile.h"
#include "StringManager.h"

namespace
{
//! Font 0 of the sprite table, made once by the writer.
void setUpFont()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    velmora::formats::writeSpriteLibrary(
        "fontlib.bar", {velmora::formats::buildSpriteBank(
                           velmora::formats::buildBitmapFont(velmora::formats::BitmapFont::uniform(200, 6, 8)).bank)});
    LZMAFile* file = LZMAFile::Open("fontlib.bar");
    getGame()->AllocSpriteTable();
    getGame()->m_pSprites[0] = new ASprite(file, 0);
    getGame()->m_pSprites[0]->m_pTexture = fuzz::texture();
    getGame()->m_pSprites[0]->m_nLineHeight = 8;
    LZMAFile::Close(file);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::savePacked("UK.bar", data, size);
    fuzz::recordingDriver();
    setUpFont();
    StringManager sm;
    sm.m_nLanguage = LANGUAGE_UK;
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
    {
        sm.DrawString(0, id, 240, 160, ANCHOR_HCENTER, 255, 0, 100, 100, false, false);
        sm.DrawPage(0, id, 10, 10, 120, 0, false, nullptr);
        sm.DrawPageB(0, id, 10, 10, 120, 1, 2, ANCHOR_BOTTOM, false);
        sm.UpdatePage(0, id, 120, 0, 3);
        sm.GetPageLines(0, id, 50);
        sm.UpdateStringSize(0, id);
    }
    return 0;
}
