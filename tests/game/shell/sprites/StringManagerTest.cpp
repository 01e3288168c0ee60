/*
 * Checks StringManager from the text file up to the drawn glyph. The pack tests write "UK.bar"
 * into the working folder, call RefreshPacks and read strings back by id, since an id finds
 * nothing until its pack is loaded. The font tests put hand-built fonts into the game's sprite
 * table and look at the recorded image calls or at the static text size in ASprite. The number
 * formatting test needs no game and uses a bare manager.
 */
#include "SpriteFixture.h"

#include <climits>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "BitmapFontWriter.h"
#include "StringManager.h"
#include "TextFiles.h"

using formats::TextPack;
using irr::core::stringw;
using velmora::testing::SpriteTest;

namespace
{
TextPack pack(std::vector<std::u16string> strings)
{
    TextPack p;
    p.strings = std::move(strings);
    return p;
}

std::wstring wide(const stringw& s)
{
    return std::wstring(s.c_str());
}

// A string manager in a fresh working folder that holds its text files.
class StringManagerTest : public SpriteTest
{
protected:
    StringManagerTest()
    {
        EXPECT_EQ(chdir(Dir.path().c_str()), 0);
        Sm.m_nLanguage = LANGUAGE_UK;
        // One bit per pack: 3 wants packs 0 and 1, and a third pack in a file is left alone.
        Sm.m_nPackMask = 3;
        getGame()->m_pStringManager = &Sm;
    }
    ~StringManagerTest() override
    {
        getGame()->m_pStringManager = nullptr;
        // Fonts still owns the placed sprites, so their slots are emptied before the table is
        // freed. Slots the manager filled by itself are left for FreeSpriteTable.
        if (getGame()->m_pSprites)
            for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
                if (Owned[i])
                    getGame()->m_pSprites[i] = nullptr;
        getGame()->FreeSpriteTable();
        g_jap_char_table.clear();
    }
    void writeText(const char* name, const std::vector<TextPack>& packs, const formats::TextFileOptions& o = {})
    {
        ASSERT_TRUE(formats::writeTextFile(Dir.file(name), packs, o));
    }
    //! A font bank placed in the sprite table (owned by the test).
    ASprite* placeFont(int bank, irr::video::ITexture* texture)
    {
        getGame()->AllocSpriteTable();
        formats::BitmapFont f = formats::BitmapFont::uniform(200, 6, 8);
        f.baselineShift = 2;
        Fonts[bank] = load(formats::buildBitmapFont(f).bank);
        Fonts[bank]->m_pTexture = texture;
        Fonts[bank]->m_nLineHeight = 8;
        Fonts[bank]->m_nCharSpacing = 1;
        Owned[bank] = true;
        getGame()->m_pSprites[bank] = Fonts[bank].get();
        return Fonts[bank].get();
    }

    velmora::testing::WorkingFolderGuard Guard;
    StringManager Sm;
    std::unique_ptr<ASprite> Fonts[SPRITE_TABLE_SIZE];
    bool Owned[SPRITE_TABLE_SIZE] = {};
};

// An id is the pack number times 1024 plus the index in the pack, so 1024 is the first string of
// pack 1.
TEST_F(StringManagerTest, StringsById)
{
    TextPack p0 = pack({u"Hello", u"", u"\xFF01x"});
    writeText("UK.bar", {p0, pack({u"World"}), pack({u"unread"})});
    ASSERT_EQ(Sm.RefreshPacks(1), 0);
    EXPECT_EQ(wide(Sm.GetString(0)), L"Hello");
    EXPECT_EQ(wide(Sm.GetString(1)), L"");  // the offset points at a 0
    const stringw s = Sm.GetString(2);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(static_cast<uint32_t>(s[0]), 0xFFFFFF01u); // sign-extended
    EXPECT_EQ(wide(Sm.GetString(1024)), L"World");
    // None of these ids names a loaded string: 3 and 1023 lie past the three strings of pack 0,
    // 1025 past the one of pack 1, 2048 is in the unwanted pack 2 and 0xFFFF is index 1023 of pack
    // 63.
    for (int id : {0xFFFF, 2048, -1, 3, 1023, 1025})
        EXPECT_EQ(Sm.GetString(id).size(), 0u) << id;
}

TEST_F(StringManagerTest, UnterminatedAndStrayOffsetsStayInsideThePack)
{
    TextPack p;
    p.strings = {u"a", u"b", u"c"};
    // Offsets count bytes while characters take two: 4 is character 2, the 'c', and 4000 is
    // character 2000 of three. With no terminator the pack's end must stop the string.
    p.offsets = std::vector<uint16_t>{0, 4, 4000};
    p.characters = std::vector<uint16_t>{'a', 'b', 'c'}; // no terminator
    writeText("UK.bar", {p, pack({})});
    ASSERT_EQ(Sm.RefreshPacks(1), 0);
    EXPECT_EQ(wide(Sm.GetString(0)), L"abc");
    EXPECT_EQ(wide(Sm.GetString(1)), L"c");
    EXPECT_EQ(wide(Sm.GetString(2)), L"");
    EXPECT_EQ(Sm.GetString(1024).size(), 0u); // an empty pack
}

// With 0 a loaded pack that is still wanted stays as it is although its file has changed; with 1
// it is read again.
TEST_F(StringManagerTest, RefreshKeepsOrReloadsAndAMissingFileKeepsThePacks)
{
    writeText("UK.bar", {pack({u"one"}), pack({u"two"})});
    ASSERT_EQ(Sm.RefreshPacks(1), 0);
    writeText("UK.bar", {pack({u"ONE"}), pack({u"TWO"})});
    EXPECT_EQ(Sm.RefreshPacks(0), 0);
    EXPECT_EQ(wide(Sm.GetString(0)), L"one"); // loaded and wanted: kept
    EXPECT_EQ(wide(Sm.GetString(1024)), L"two");
    EXPECT_EQ(Sm.RefreshPacks(1), 0);
    EXPECT_EQ(wide(Sm.GetString(0)), L"ONE");
    EXPECT_EQ(wide(Sm.GetString(1024)), L"TWO");

    Sm.m_nLanguage = LANGUAGE_FR; // no "FR.bar"
    EXPECT_EQ(Sm.RefreshPacks(1), -2);
    EXPECT_EQ(wide(Sm.GetString(0)), L"ONE");
    Sm.m_nLanguage = 7;
    EXPECT_EQ(Sm.RefreshPacks(1), -2);
    Sm.m_nLanguage = -1;
    EXPECT_EQ(Sm.RefreshPacks(1), -2);

    Sm.m_nLanguage = LANGUAGE_UK;
    Sm.m_nPackMask = 1; // pack 1 not wanted: unloaded
    EXPECT_EQ(Sm.RefreshPacks(0), 0);
    EXPECT_EQ(wide(Sm.GetString(0)), L"ONE");
    EXPECT_EQ(Sm.GetString(1024).size(), 0u);
    // Freeing also clears the mask, so the refresh below has nothing to load and still succeeds;
    // the mask must be set again before packs can come back.
    Sm.FreeAllPack();
    EXPECT_EQ(Sm.m_nPackMask, 0);
    EXPECT_EQ(Sm.RefreshPacks(0), 0);
    EXPECT_EQ(Sm.GetString(0).size(), 0u);
}

TEST_F(StringManagerTest, DamagedTextFilesAreRefusedBeforeAnyPackChanges)
{
    writeText("UK.bar", {pack({u"good"}), pack({u"fine"})});
    ASSERT_EQ(Sm.RefreshPacks(1), 0);
    struct Case
    {
        const char* what;
        formats::TextFileOptions o;
    };
    std::vector<Case> cases(4);
    cases[0].what = "one pack";
    cases[0].o.packCountField = 1;
    cases[1].what = "table past the content";
    cases[1].o.packCountField = 3000;
    cases[2].what = "pack size below 2";
    // Two packs take three offsets, the last being the end: pack 0 would span 0 to 1, a single
    // byte.
    cases[2].o.offsets = std::vector<int32_t>{0, 1, 12};
    cases[3].what = "packs past the content";
    cases[3].o.offsets = std::vector<int32_t>{0, 12, 100000};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeText("UK.bar", {pack({u"bad"}), pack({u"worse"})}, c.o);
        EXPECT_EQ(Sm.RefreshPacks(1), -4);
        EXPECT_EQ(wide(Sm.GetString(0)), L"good");
        EXPECT_EQ(wide(Sm.GetString(1024)), L"fine");
    }
    // A pack smaller than its count needs is empty; the next still loads.
    TextPack small;
    // 100 strings need 200 bytes of offsets, but the pack holds a single two-byte character.
    small.countField = 100;
    small.offsets = std::vector<uint16_t>{};
    small.characters = std::vector<uint16_t>{'x'};
    writeText("UK.bar", {small, pack({u"next"})});
    EXPECT_EQ(Sm.RefreshPacks(1), 0);
    EXPECT_EQ(Sm.GetString(0).size(), 0u);
    EXPECT_EQ(wide(Sm.GetString(1024)), L"next");
}

// A negative number gives an empty text. French and Spanish use a space and leave it out after a
// lone leading digit: 1234567 splits into 1, 234 and 567 and comes out as "1234 567", and 1234
// gets none. Language -1 falls back to the dot.
TEST(StringManagerNumbers, SeparatorsByLanguage)
{
    struct Case { int language; int n; const wchar_t* text; };
    const Case cases[] = {
        {LANGUAGE_UK, 0, L"0"},          {LANGUAGE_UK, -5, L""},
        {LANGUAGE_UK, 999, L"999"},      {LANGUAGE_UK, 1234, L"1,234"},
        {LANGUAGE_UK, 12345, L"12,345"}, {LANGUAGE_UK, 1234567, L"1,234,567"},
        {LANGUAGE_UK, INT_MAX, L"2,147,483,647"},
        {LANGUAGE_DE, 1234, L"1.234"},   {LANGUAGE_DE, 1234567, L"1.234.567"},
        {LANGUAGE_DE, INT_MAX, L"2.147.483.647"},
        {LANGUAGE_FR, 1234, L"1234"},    {LANGUAGE_FR, 12345, L"12 345"},
        {LANGUAGE_FR, 1234567, L"1234 567"}, {LANGUAGE_FR, INT_MAX, L"2147 483 647"},
        {LANGUAGE_SP, 1234, L"1234"},    {LANGUAGE_SP, 123456, L"123 456"},
        {LANGUAGE_IT, 1234, L"1.234"},   {LANGUAGE_JP, 12345, L"12.345"},
        {-1, 1234, L"1.234"},
    };
    StringManager sm;
    for (const Case& c : cases)
    {
        sm.m_nLanguage = c.language;
        EXPECT_EQ(std::wstring(sm.ConvertNumberToString(c.n)), c.text) << c.language << " " << c.n;
    }
    sm.m_nLanguage = LANGUAGE_UK;
    sm.SetEscapedDigitValue(1234, 0);
    sm.SetEscapedDigitValue(5, 1);
    sm.SetEscapedDigitValue(9, 6); // outside 0-5: ignored
    // The letter picks the slot, d for 0 and D for 1, and the value is formatted like any other
    // number. An unknown letter gives null, which must not be turned into a std::wstring.
    EXPECT_EQ(std::wstring(sm.GetSpecialCharacterString(L'd')), L"1,234");
    EXPECT_EQ(std::wstring(sm.GetSpecialCharacterString(L'D')), L"5");
    EXPECT_EQ(sm.GetSpecialCharacterString(L'x'), nullptr);
    EXPECT_EQ(sm.LoadFont(4), 4);
}

TEST_F(StringManagerTest, JapaneseFontsAreTranslatedAndDrawnOnePixelHigher)
{
    irr::video::CTestTexture latin("latin.tga", irr::core::dimension2d<irr::s32>(64, 64));
    irr::video::CTestTexture japanese("jp.tga", irr::core::dimension2d<irr::s32>(64, 64));
    placeFont(3, &latin);
    ASprite* six = placeFont(6, &japanese);
    six->m_nJapFont = 5;
    g_jap_char_table.set(L'A', 33);

    Sm.DrawString(3, L"A", 10, 50, 0, 255, 0, 100, 100, false, false);
    auto calls = images();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Texture, &latin);
    // 50 less the baseline shift of 2; the Japanese font below lands at 47.
    EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.Y, 48);

    Sm.m_nLanguage = LANGUAGE_JP;
    struct Case { int font, translated; };
    for (Case c : {Case{0, 5}, Case{2, 4}, Case{3, 6}, Case{7, 8}, Case{1, 1}, Case{4, 4}})
        EXPECT_EQ(Sm.TranslateFontId(c.font), c.translated);
    Driver.clearRecords();
    Sm.DrawString(3, L"A", 10, 50, 0, 255, 0, 100, 100, false, false);
    calls = images();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Texture, &japanese);
    EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.Y, 47);
}

TEST_F(StringManagerTest, WrappersByIdLoadFontsLazily)
{
    writeText("UK.bar", {pack({u"ab cd", u"abc|de|f|g"}), pack({})});
    ASSERT_EQ(Sm.RefreshPacks(1), 0);
    placeFont(0, &Texture);

    Sm.UpdateStringSize(0, 0);
    EXPECT_EQ(ASprite::_text_w, 5 * 7);
    // "ab cd" is 35 wide and breaks at its space into two lines of 14; "abc" has no space to break
    // at and stays one line.
    EXPECT_EQ(Sm.GetPageLines(0, 0, 20), 2);
    EXPECT_EQ(Sm.GetPageLines(0, L"abc", 20), 1);
    // Lines 1 and 2 of four: the widest and the height of the lines asked for.
    irr::core::dimension2d<int> size = Sm.UpdatePage(0, 1, 1000, 1, 2);
    // Lines count from 0, so these are "de" and "f": 2 x 7 wide and 2 x 12 high.
    EXPECT_EQ(size.Width, 14);
    EXPECT_EQ(size.Height, 24);
    size = Sm.UpdatePage(0, 1, 1000, 3, 5); // past the wrapped lines: clamped
    EXPECT_EQ(size.Width, 7);
    EXPECT_EQ(ASprite::_index1, -1);

    // Four lines of 12 without the last gap of 4; the seven images are the letters, as a '|' draws
    // nothing.
    EXPECT_EQ(Sm.DrawPage(0, 1, 0, 100, 1000, 0, false, nullptr), 4 * 12 - 4);
    EXPECT_EQ(images().size(), 7u);
    Driver.clearRecords();
    EXPECT_EQ(Sm.DrawPageB(0, 1, 0, 100, 1000, 1, 1, 0, false), 4);
    EXPECT_EQ(images().size(), 2u);

    // Font 2 is not loaded: it is loaded from "spriteslib.bar".
    std::vector<formats::Bytes> banks(3, formats::buildSpriteBank(formats::buildBitmapFont(
                                             formats::BitmapFont::uniform(40, 6, 8)).bank));
    // Three banks make index 2 exist. Their 40 glyphs, against 200 in placeFont, show that font 2
    // came from the library.
    ASSERT_TRUE(formats::writeSpriteLibrary(Dir.file("spriteslib.bar"), banks));
    Sm.DrawString(2, 0, 0, 0, 0, 255, 0, 100, 100, false, false);
    ASSERT_NE(getGame()->m_pSprites[2], nullptr);
    EXPECT_EQ(getGame()->m_pSprites[2]->m_nFrames, 40);
    // Font 5 cannot be loaded: nothing drawn, nothing measured.
    Driver.clearRecords();
    Sm.DrawString(5, L"ab", 0, 0, 0, 255, 0, 100, 100, false, false);
    EXPECT_EQ(Sm.DrawPage(5, L"ab", 0, 0, 100, 0, false, nullptr), 0);
    Sm.UpdateStringSize(5, L"ab");
    // The width is static, so 0 means the failed call has cleared it rather than left an older
    // measurement.
    EXPECT_EQ(ASprite::_text_w, 0);
    EXPECT_TRUE(images().empty());
}
} // namespace
