/*
 * Checks text output through ASprite used as a font: mapping characters to glyphs, measuring,
 * drawing, wrapping and paging. Fonts are generated in memory, and the results are read from the
 * recorded image calls or from static members of ASprite. Those statics connect the steps:
 * UpdatePage leaves line ends in off and a count in lines, UpdateStringSize leaves _text_w and
 * _text_h, and _index1 with _index2 limit a call to part of a text. They outlive a sprite and a
 * test, so they must be put back to -1 when a range is no longer wanted.
 */
#include "SpriteFixture.h"

#include <unistd.h>

#include <cstdio>

#include "BitmapFontWriter.h"
#include "IFileReadI.h"
#include "StringManager.h"
#include "TextFiles.h"

using formats::BitmapFont;
using irr::core::stringw;
using velmora::testing::SpriteTest;

namespace
{
// A Latin font of 200 glyphs 6 x 8 (the space 4 wide), spacing 1, line
// spacing 4, line height 8, baseline shift 2, newline height 10: glyph g
// (g >= 1) is the module at x = 4 + 6 (g - 1).
class FontTest : public SpriteTest
{
protected:
    std::unique_ptr<ASprite> font(BitmapFont f = base())
    {
        // Character spacing and line height are set on the loaded sprite rather than taken from
        // the bank, so a font loaded without this helper may measure differently.
        std::unique_ptr<ASprite> s = load(formats::buildBitmapFont(f).bank);
        s->m_nCharSpacing = 1;
        s->m_nLineHeight = 8;
        return s;
    }
    static BitmapFont base()
    {
        BitmapFont f = BitmapFont::uniform(200, 6, 8);
        f.glyphs[0].width = 4;
        f.baselineShift = 2;
        f.newlineHeight = 10;
        return f;
    }
    static int glyphAt(const irr::video::CRecordingVideoDriver::SCall& c)
    {
        // Inverts the layout of base(): source x = 196 gives (196 - 4) / 6 + 1 = 33. It fits only
        // fonts with these widths, so the wider tag font is checked by its source x directly.
        return (c.SourceRect.UpperLeftCorner.X - 4) / 6 + 1;
    }
    struct Drawn
    {
        int glyph, x, y;
    };
    std::vector<Drawn> drawn() const
    {
        std::vector<Drawn> out;
        for (const auto& c : images())
            out.push_back({glyphAt(c), c.DestRect.UpperLeftCorner.X, c.DestRect.UpperLeftCorner.Y});
        return out;
    }
    void setTagFont(ASprite* tag)
    {
        // The table borrows the sprite; the test keeps ownership. Slot 3 is the one that the tag
        // ^1 selects.
        getGame()->AllocSpriteTable();
        getGame()->m_pSprites[3] = tag;
    }
    // The test body has already destroyed its fonts when this runs, so slot 3 is emptied before
    // the table is released. The character table is global and would otherwise leak entries into
    // the next test.
    ~FontTest() override
    {
        if (getGame()->m_pSprites)
            getGame()->m_pSprites[3] = nullptr;
        getGame()->FreeSpriteTable();
        g_jap_char_table.clear();
    }
};

TEST(FontMapping, LatinGlyphsTakeCharactersModulo4096)
{
    struct Case { int c, glyph; };
    // Reduction comes first: 4096 + 65 becomes 65 and then 33. Plain characters lose 32, as in 126
    // - 32 = 94, while 191 - 100 = 91 and 4095 - 100 = 3995 lose 100. Rows such as 125 and 169 are
    // exceptions. The mapping is not one to one: 169 and 222 share glyph 122.
    const Case cases[] = {{32, 0},    {160, 0},   {0, 0},     {10, 10},   {31, 31},     {33, 1},
                          {65, 33},   {124, 92},  {125, 126}, {126, 94},  {190, 158},   {161, 123},
                          {169, 122}, {186, 124}, {223, 155}, {191, 91},  {222, 122},   {224, 124},
                          {4095, 3995}, {4096 + 65, 33}, {0x10000 + 32, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ASprite::LatinGlyph(static_cast<wchar_t>(c.c)), c.glyph) << c.c;
}

// A glyph with its own advance uses that instead of box width plus spacing; the font's adjust
// value, called a in the notes below, is added in both cases.
TEST_F(FontTest, AdvancesWithAndWithoutOwnAdvance)
{
    BitmapFont f = base();
    f.adjust = 2;
    f.glyphs[33].advance = 9;
    f.glyphs[33].left = -3;
    std::unique_ptr<ASprite> s = font(f);
    EXPECT_EQ(s->GetCharSize(L'A'), 9 + 2);     // own advance + a
    EXPECT_EQ(s->GetCharSize(L'B'), 6 + 1 + 2); // box width + spacing + a
    EXPECT_EQ(s->GetCharSize(L' '), 4 + 1 + 2);
    EXPECT_EQ(s->GetCharSize(L'`'), 7 / 2);     // half a space, toward zero
    EXPECT_EQ(s->GetCharSize(L'\n'), 0);
    EXPECT_EQ(s->GetCharSize(static_cast<wchar_t>(4095)), 0); // glyph 3995: past the frames
    EXPECT_EQ(s->GetCharSpacing(33), 0);
    EXPECT_EQ(s->GetCharSpacing(34), 1);
    EXPECT_EQ(s->GetFontFrameWidth(33), 9);
    EXPECT_EQ(s->GetFontFrameWidth(34), 6);
    EXPECT_EQ(s->GetFontFrameLeft(33), -3);
    EXPECT_EQ(s->GetFontFrameLeft(5000), 0);

    // With both indices at -1 the whole text is measured.
    ASprite::_index1 = ASprite::_index2 = -1;
    s->UpdateStringSize(stringw(L"AB `B"));
    EXPECT_EQ(ASprite::_text_w, 11 + 9 + 7 + 3 + 9);
    EXPECT_EQ(ASprite::_text_h, 8);
    s->UpdateStringSize(stringw(L"AB|B\nA"));
    // The width is that of the widest line, 11 + 9 = 20. Each further line adds the line height of
    // 8 plus the spacing of 4.
    EXPECT_EQ(ASprite::_text_w, 20);
    EXPECT_EQ(ASprite::_text_h, 8 + 2 * 12);

    // Drawing: pen moves by (width + a) + spacing; the left offset shifts the glyph.
    s->DrawString(stringw(L"AB A"), 100, 50, 0, 255, 0, 100, 100, false, false, nullptr, nullptr);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].glyph, 33);
    // The left offset is subtracted from the pen: 100 - (-3) = 103. The pen itself is unaffected,
    // so B still starts at 100 + 11.
    EXPECT_EQ(d[0].x, 103);
    EXPECT_EQ(d[0].y, 48); // baseline shift 2
    EXPECT_EQ(d[1].x, 111);
    EXPECT_EQ(d[2].x, 111 + 9 + 7 + 3);
}

TEST_F(FontTest, ScaledDrawingAndGlyphsPastTheFrames)
{
    std::unique_ptr<ASprite> s = font();
    // The literal is split because B is a hex digit and would otherwise be taken into the escape.
    s->DrawString(stringw(L"A\x0FFF" L"B C"), 10, 20, 0, 255, 0, 200, 150, false, false, nullptr, nullptr);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 3u); // the glyph past the frames draws nothing and takes no room
    EXPECT_EQ(d[0].x, 10);
    EXPECT_EQ(d[1].x, 10 + 14);          // (6 + 0) x 2 + 1 x 2
    EXPECT_EQ(d[2].x, 24 + 14 + 10);     // space: (4 + 1) x 2 + a (unscaled)
    EXPECT_EQ(images()[0].DestRect.getWidth(), 12);
    EXPECT_EQ(images()[0].DestRect.getHeight(), 12);
}

// The tag ^1 switches to the font in slot 3 and # switches back. The selection lives in the
// sprite, so it has to return to -1 or the next text would start in the wrong font.
TEST_F(FontTest, TagFontRunAndRestoredSelection)
{
    std::unique_ptr<ASprite> s = font();
    BitmapFont wide = BitmapFont::uniform(200, 10, 8);
    std::unique_ptr<ASprite> tag = font(wide);
    irr::video::CTestTexture tagTexture("tag.tga", irr::core::dimension2d<irr::s32>(64, 64));
    // A texture of its own lets the recorded calls show which font drew a glyph.
    tag->m_pTexture = &tagTexture;
    setTagFont(tag.get());
    s->DrawString(stringw(L"^1A#B^2C"), 0, 50, 0, 255, 0, 100, 100, false, false, nullptr, nullptr);
    const auto calls = images();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Texture, &tagTexture);
    EXPECT_EQ(calls[0].SourceRect.UpperLeftCorner.X, 33 * 10); // glyph 33 of the tag font
    EXPECT_EQ(calls[1].Texture, &Texture);
    EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.X, 11);       // after the tag font's advance
    EXPECT_EQ(calls[2].Texture, &Texture);                    // "^2": no font but this one
    EXPECT_EQ(s->m_nTagFont, -1);
    s->UpdateStringSize(stringw(L"^1AA#A"));
    EXPECT_EQ(ASprite::_text_w, 11 + 11 + 7);
    EXPECT_EQ(s->m_nTagFont, -1);
}

TEST_F(FontTest, TildeSetsTheDigitTagAndTagsAtTheRangeEndReadNothing)
{
    std::unique_ptr<ASprite> s = font();
    s->DrawString(stringw(L"A~7B"), 0, 50, 0, 255, 0, 100, 100, false, false, nullptr, nullptr);
    EXPECT_EQ(s->m_nDigitTag, 7); // kept after the call
    EXPECT_EQ(drawn().size(), 2u);
    Driver.clearRecords();
    // The end of the range is exclusive: characters 0 and 1 are A and the tilde, so the 5 is out
    // of reach and the digit tag keeps its 7. DrawString then resets both indices itself.
    ASprite::_index1 = 0;
    ASprite::_index2 = 2;
    s->DrawString(stringw(L"A~5"), 0, 50, 0, 255, 0, 100, 100, false, false, nullptr, nullptr);
    EXPECT_EQ(s->m_nDigitTag, 7);
    EXPECT_EQ(ASprite::_index1, -1);
    EXPECT_EQ(ASprite::_index2, -1);
    ASprite::_index1 = 0;
    ASprite::_index2 = 2;
    s->UpdateStringSize(stringw(L"A^1"));
    EXPECT_EQ(ASprite::_text_w, 7);
    ASprite::_index1 = ASprite::_index2 = -1;
    // A range past the text's end stops at its end.
    ASprite::_index1 = 1;
    ASprite::_index2 = 50;
    s->UpdateStringSize(stringw(L"AB"));
    EXPECT_EQ(ASprite::_text_w, 7);
    ASprite::_index1 = ASprite::_index2 = -1;
}

TEST_F(FontTest, VerticalBarStartsALineInLatin)
{
    std::unique_ptr<ASprite> s = font();
    s->DrawString(stringw(L"AB|C\nD"), 100, 50, 0, 255, 0, 100, 100, false, false, nullptr, nullptr);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[2].x, 100);
    // Drawing steps by 4 + 10 = 14 a line, whereas measuring and DrawPage step by 4 + 8 = 12,
    // because drawing uses the newline height of the bank and the others use m_nLineHeight.
    EXPECT_EQ(d[2].y, 48 + 14); // line spacing + newline height
    EXPECT_EQ(d[3].y, 48 + 28);
}

// Anchoring moves the text by its measured size, and the baseline shift of 2 is subtracted on top.
// Two glyphs measure 2 x 7 = 14, trailing spacing included.
TEST_F(FontTest, AnchorsRightBottomAndOddCentre)
{
    std::unique_ptr<ASprite> s = font();
    s->DrawString(stringw(L"AB"), 100, 50, ANCHOR_RIGHT | ANCHOR_BOTTOM, 255, 0, 100, 100, false, false, nullptr,
                  nullptr);
    auto d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].x, 100 - 14);
    EXPECT_EQ(d[0].y, 50 - 2 - 8);
    Driver.clearRecords();
    s->DrawString(stringw(L"A"), 100, 50, ANCHOR_HCENTER | ANCHOR_VCENTER, 255, 0, 100, 100, true, true, nullptr,
                  nullptr);
    d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].x, 100 - 3); // 7 >> 1
    EXPECT_EQ(d[0].y, 50 - 2 - 4);
    EXT_DRAW_INFO ext;
    ext.m_nColor = 0xFF336699;
    Driver.clearRecords();
    s->DrawString(stringw(L"A"), 0, 0, 0, 7, 0, 100, 100, true, false, &ext, nullptr);
    // DrawString writes its two bool arguments into the caller's record, the first as m_bFlagB and
    // the second as m_bFlagA.
    EXPECT_EQ(ext.m_bFlagB, 1);
    EXPECT_EQ(ext.m_bFlagA, 0);
    EXPECT_EQ(images()[0].Colors[0].color, 0xFF336699u); // the record's colour, not the alpha
}

TEST_F(FontTest, WrappingBreaksAtSpacesOnly)
{
    std::unique_ptr<ASprite> s = font();
    // abc measures 21 and the space brings it to 26, over the limit of 25. The entries of off are
    // exclusive line ends: 3 is the space itself and 7 the text's length.
    s->UpdatePage(stringw(L"abc def"), 25);
    EXPECT_EQ(ASprite::lines, 2);
    EXPECT_EQ(ASprite::off[0], 3);
    EXPECT_EQ(ASprite::off[1], 7);
    // A word without a break point stays whole even when its 56 pixels exceed the limit. An empty
    // text still counts as one line.
    s->UpdatePage(stringw(L"abcdefgh"), 10);
    EXPECT_EQ(ASprite::lines, 1);
    EXPECT_EQ(ASprite::off[0], 8);
    s->UpdatePage(stringw(L""), 10);
    EXPECT_EQ(ASprite::lines, 1);
    EXPECT_EQ(ASprite::off[0], 0);
    s->UpdatePage(stringw(L"ab|cd\nef"), 1000);
    EXPECT_EQ(ASprite::lines, 3);
    EXPECT_EQ(ASprite::off[0], 2);
    EXPECT_EQ(ASprite::off[1], 5);
    EXPECT_EQ(ASprite::off[2], 8);
    EXPECT_EQ(s->GetPageHeight(stringw(L"ab|cd\nef"), 1000), 3 * 12 - 4);

    // At most 256 lines are recorded.
    std::wstring bars(300, L'|');
    s->UpdatePage(stringw(bars.c_str()), 100);
    // 300 bars would make 301 lines. The last recorded line runs to the end of the text, so no
    // characters are lost to the cap.
    EXPECT_EQ(ASprite::lines, TEXT_MAX_LINES);
    EXPECT_EQ(ASprite::off[TEXT_MAX_LINES - 1], 300);
}

TEST_F(FontTest, DrawPageModesLinesAndLimits)
{
    std::unique_ptr<ASprite> s = font();
    const stringw text(L"a|b|c|d|e");
    // Mode 2 draws the inclusive line range 1 to 2 and places its first line at the given y. The
    // return value is still the line count of the whole text.
    EXPECT_EQ(s->DrawPage(text, 10, 100, 500, 1, 2, -1, 0, 2, true, false, nullptr), 5);
    auto d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].glyph, 'b' - 32);
    EXPECT_EQ(d[0].y, 100 - 2);
    EXPECT_EQ(d[1].glyph, 'c' - 32);
    EXPECT_EQ(d[1].y, 100 - 2 + 12);

    Driver.clearRecords();
    // Modes 1 and 3 only measure: the first returns the page height, without spacing after the
    // last line, and the second the line count.
    EXPECT_EQ(s->DrawPage(text, 10, 100, 500, 0, 0, -1, 0, 1, true, false, nullptr), 5 * 12 - 4);
    EXPECT_EQ(s->DrawPage(text, 10, 100, 500, 0, 0, -1, 0, 3, false, false, nullptr), 5);
    EXPECT_TRUE(images().empty());

    // Mode 0 draws every line; bottom anchoring lifts the page by its height.
    EXPECT_EQ(s->DrawPage(text, 10, 100, 500, 0, 0, -1, ANCHOR_BOTTOM, 0, true, false, nullptr), 56);
    d = drawn();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].y, 100 - 56 - 2);
    EXPECT_EQ(d[4].y, 100 - 56 - 2 + 48);

    // Character limits: 0 draws nothing; the first line's length only that line.
    Driver.clearRecords();
    s->DrawPage(stringw(L"ab|cd"), 10, 100, 500, 0, 0, 0, 0, 0, true, false, nullptr);
    EXPECT_TRUE(images().empty());
    s->DrawPage(stringw(L"ab|cd"), 10, 100, 500, 0, 0, 2, 0, 0, true, false, nullptr);
    EXPECT_EQ(drawn().size(), 2u);
    Driver.clearRecords();
    // Three glyphs appear, a, b and c, so the bar does not use up the character limit. A limit of
    // -1 means none.
    s->DrawPage(stringw(L"ab|cd"), 10, 100, 500, 0, 0, 3, 0, 0, true, false, nullptr);
    EXPECT_EQ(drawn().size(), 3u);

    // A line range from an earlier wrap of a longer text stays inside this one.
    s->UpdatePage(stringw(L"abcdefgh ijklmnop"), 20);
    Driver.clearRecords();
    s->DrawPage(stringw(L"ab"), 10, 100, 20, 0, 2, -1, ANCHOR_RIGHT, 2, false, false, nullptr);
    EXPECT_EQ(drawn().size(), 2u);
    EXPECT_EQ(ASprite::_index1, -1);
}

class JapaneseFontTest : public FontTest
{
protected:
    // InitJapCharTable takes no path, so the folder holding the table must be the working folder
    // before it is called.
    void SetUp() override
    {
        velmora::testing::TempFolder& dir = Dir;
        ASSERT_TRUE(formats::saveBytes(dir.file("chartable.bin"),
                                       formats::buildCharTable({0x3042, 0x3044, 0x3042, 0x3046, 0xFF01, 32})));
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASprite::InitJapCharTable();
    }
    velmora::testing::WorkingFolderGuard Guard;
};

TEST_F(JapaneseFontTest, CharTableNumbersDistinctCharactersSignExtended)
{
    auto glyph = [](wchar_t c) {
        auto* n = g_jap_char_table.find(c);
        return n ? n->getValue() : -1;
    };
    EXPECT_EQ(glyph(0x3042), 0);
    EXPECT_EQ(glyph(0x3044), 1);
    EXPECT_EQ(glyph(0x3046), 2); // the duplicate took no number
    // Table entries are 16 bits read as signed, so 0xFF01 is stored as 0xFFFFFF01 and a lookup
    // with the unextended value fails.
    EXPECT_EQ(glyph(static_cast<wchar_t>(0xFFFFFF01)), 3);
    EXPECT_EQ(glyph(0xFF01), -1);
    EXPECT_EQ(glyph(32), 4);
    // Newline, # and ^ get number 0 from the initialisation itself. A one-byte file still leaves
    // them in the table, while a missing file does not.
    EXPECT_EQ(glyph(10), 0);
    EXPECT_EQ(glyph(35), 0);
    EXPECT_EQ(glyph(94), 0);

    // Cut files: a last half character reads as its low byte; nothing past the end.
    formats::Bytes odd = formats::buildCharTable({0x3042});
    odd.push_back(0x41);
    ASSERT_TRUE(formats::saveBytes(Dir.file("chartable.bin"), odd));
    ASprite::InitJapCharTable();
    EXPECT_EQ(glyph(0x3042), 0);
    EXPECT_EQ(glyph(0x41), 1);
    ASSERT_TRUE(formats::saveBytes(Dir.file("chartable.bin"), formats::Bytes{1}));
    ASprite::InitJapCharTable();
    EXPECT_EQ(glyph(0x3042), -1);
    EXPECT_EQ(glyph(10), 0);

    std::remove(Dir.file("chartable.bin").c_str());
    ASprite::InitJapCharTable();
    EXPECT_EQ(glyph(0x3042), -1); // missing file: empty table
    EXPECT_EQ(glyph(10), -1);
}

TEST_F(JapaneseFontTest, BarPermitsABreakAndMissingCharactersAreSkipped)
{
    std::unique_ptr<ASprite> s = font();
    // A value other than the default in this field switches the sprite to looking characters up in
    // the table.
    s->m_nJapFont = 5;
    // Glyphs 1 and 2 are 6 wide: advance 7. U+4E00 is not in the table.
    const stringw text(L"\x3044\x3046|\x4E00\x3044\x3046\x3044");
    s->DrawString(text, 0, 50, 0, 255, 0, 100, 100, false, false, nullptr, nullptr);
    auto d = drawn();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[2].x, 14); // no width for the bar, none for the missing character
    EXPECT_EQ(d[2].y, 48);
    s->UpdateStringSize(text);
    EXPECT_EQ(ASprite::_text_w, 35);
    // The first two glyphs take 14 and the next would reach 21, over 20, so the line ends at the
    // bar. The remaining three also measure 21 but contain no break point, which leaves two lines.
    s->UpdatePage(text, 20);
    EXPECT_EQ(ASprite::lines, 2);
    EXPECT_EQ(ASprite::off[0], 2); // the bar
    // The tilde is a glyph in Japanese drawing, skipped with its follower by wrapping.
    g_jap_char_table.set(L'~', 1);
    s->UpdateStringSize(stringw(L"~\x3044"));
    EXPECT_EQ(ASprite::_text_w, 14);
}
} // namespace
