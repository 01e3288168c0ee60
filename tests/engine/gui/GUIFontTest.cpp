/*
 * Checks how an environment finds, caches, measures and draws bitmap fonts, and tests the sprite
 * banks, element factories, GUI files and skin attributes that the same environment manages. Most
 * tests build a Fixture, which joins a real file system in a temporary folder to a driver that
 * records draw calls instead of showing them. Small images are generated in memory, written into
 * that folder and loaded back by name, so the expected widths and rectangles follow from known
 * pixels. Results are then read from return values, reference counts, recorded calls and logged
 * messages.
 */
#include "BuiltInFont.h"
#include "CGUIEnvironment.h"
#include "CGUIFont.h"
#include "CRecordingVideoDriver.h"
#include "Folders.h"
#include "GUITestSupport.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IGUIElementFactory.h"
#include "IGUIFontBitmap.h"
#include "IGUISpriteBank.h"
#include "ImageFiles.h"
#include "LogRecorder.h"
#include "ZipWriter.h"
#include "irrLittleEndian.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace irr;
using namespace irr::gui;
using core::rect;
using velmora::testing::LogRecorder;
using Call = video::CRecordingVideoDriver::SCall;

namespace
{

// A font image of 64 x 32 pixels: 4 x 4 cells. 'A' (cell 1, 4) has ink in
// its columns 1 and 2, '!' (cell 1, 2) in column 0, at two brightnesses.
const int W = 64, H = 32;
// Cells run 16 to a row in code order. 'A' is 65 = 4 * 16 + 1, so its cell starts at x 4, y 16;
// '!' is 33 = 2 * 16 + 1 and starts at x 4, y 8. The drawing test expects source rectangles that
// follow from these offsets.
std::vector<u8> fontGreys()
{
    std::vector<u8> g(W * H, 0);
    // The ink fills the cell's four rows, so a glyph's box is as tall as its cell and only its
    // width differs.
    for (int y = 0; y < 4; ++y)
    {
        g[(16 + y) * W + 4 + 1] = 255;
        g[(16 + y) * W + 4 + 2] = 128;
        g[(8 + y) * W + 4 + 0] = 200;
    }
    return g;
}

// The negative height marks the rows as stored top first, matching the order of fontGreys. Each
// grey is written to three equal channels, so the channel order of the format makes no difference.
formats::Bytes fontBmp()
{
    formats::BmpFile f;
    f.width = W;
    f.height = -H;
    for (u8 v : fontGreys())
        for (int i = 0; i < 3; ++i)
            f.pixels.push_back(v);
    return formats::writeBmp(f);
}

formats::Bytes fontTga()
{
    formats::TgaFile f;
    f.width = W;
    f.height = H;
    // Bit 0x20 of a TGA descriptor puts the origin at the top, so the rows of fontGreys need no
    // flipping here either.
    f.descriptor = 0x20;
    for (u8 v : fontGreys())
        for (int i = 0; i < 3; ++i)
            f.pixels.push_back(v);
    return formats::writeTga(f);
}

//! An environment over a recording driver and a real file system whose
//! working folder is a temporary one.
struct Fixture
{
    // Members are built in the order they are declared, not the order of this list: Guard and Temp
    // come before Fs, and Fs before the driver that takes it. A new member that depends on another
    // must be declared after it.
    Fixture()
        : Fs(io::createFileSystem()),
          Driver(new (MEMHINT_NONE) video::CRecordingVideoDriver(core::dimension2d<s32>(480, 320), Fs)),
          Env(0)
    {
        // The working folder changes before the environment exists, so bare names such as
        // "font.bmp" refer to files in Temp.
        Fs->changeWorkingDirectoryTo(Temp.path().c_str());
        Env = new (MEMHINT_NONE) CGUIEnvironment(Fs, Driver, 0);
    }
    ~Fixture()
    {
        // The environment goes first because it was built on the driver and the file system. The
        // drops give up the references the constructor received from creating the three objects.
        Env->drop();
        Driver->drop();
        Fs->drop();
    }
    void write(const std::string& name, const formats::Bytes& bytes)
    {
        // A failed ASSERT leaves only this function, not the calling test, so the test runs on and
        // its own checks on the loaded object must stop it.
        ASSERT_TRUE(formats::saveBytes(Temp.file(name), bytes));
    }

    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Temp;
    io::IFileSystem* Fs;
    video::CRecordingVideoDriver* Driver;
    CGUIEnvironment* Env;
};

} // namespace

TEST(GUIFont, Utf8Decoding)
{
    struct Case
    {
        const char* name;
        const char* text;
        u32 code;
        int bytes;
    };
    // The cut and loose sequences pin exact results. 0xE2 0x82 is read as a two-byte form: (2 <<
    // 6) | 2 = 0x82. 0xF0 0x9F 0x98 is read as three bytes: (0x1F << 6) | 0x18 = 0x7D8. 0xC3 0x41
    // gives (3 << 6) | 1 = 0xC1, since the second byte is not required to be a continuation. A
    // lone 0xC3 keeps its low seven bits, 0x43.
    const Case cases[] = {
        {"ASCII", "A", 0x41, 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"stray continuation", "\xA9x", 0, 1},
        {"cut two-byte lead", "\xC3", 0x43, 1},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"cut three-byte sequence", "\xE2\x82", 0x82, 2},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"cut four-byte sequence", "\xF0\x9F\x98", 0x7D8, 3},
        {"byte from 0xF8", "\xF8\x80", 0, 1},
        {"continuations taken as they come", "\xC3\x41", 0xC1, 2},
    };
    for (const Case& c : cases)
    {
        // decodeUTF8 moves this pointer past what it consumed, so the byte count on the second
        // check is valid only after the first has run. Even a stray byte must advance it by one,
        // or a loop over such text would not end.
        const c8* p = c.text;
        EXPECT_EQ(c.code, decodeUTF8(p)) << c.name;
        EXPECT_EQ(c.bytes, p - c.text) << c.name;
    }
}

TEST(GUIFont, BitmapFontMeasuresAndDrawsByItsInk)
{
    Fixture f;
    f.write("font.bmp", fontBmp());
    // Taken before the load, so the later comparison shows that the font's texture did not stay in
    // the driver's list.
    const u32 textures = f.Driver->getTextureCount();
    IGUIFont* font = f.Env->getFont("font.bmp");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(EGFT_BITMAP, font->getType());
    EXPECT_EQ(textures, f.Driver->getTextureCount()); // the font holds its texture alone
    // The sprite bank holds a reference to its texture as well. Taking the bank's texture count
    // off the total leaves the single reference the font keeps.
    EXPECT_EQ(1, static_cast<CGUIFont*>(font)->getTexture()->getReferenceCount() -
                     (int)static_cast<IGUIFontBitmap*>(font)->getSpriteBank()->getTextureCount());
    IGUIFontBitmap* bitmap = static_cast<IGUIFontBitmap*>(font);
    // Cells without ink get no sprite, and neither do codes the image has no cell for: both report
    // -1, yet both still advance the pen.
    EXPECT_GE(bitmap->getSpriteNoFromChar(L"A"), 0);
    EXPECT_EQ(-1, bitmap->getSpriteNoFromChar(L" "));
    EXPECT_EQ(-1, bitmap->getSpriteNoFromChar(L"\u00e9"));

    struct Case
    {
        const wchar_t* text;
        s32 width;
        s32 height;
    };
    // 'A' 2 wide + 1, '!' 1 + 1, empty cells and codes from 128 half a cell.
    const Case cases[] = {{L"", 0, 4},     {L"A", 3, 4},        {L"A!A", 8, 4},
                          {L" ", 2, 4},    {L"\u00e9A", 5, 4},  {L"A\nA!A", 8, 8}};
    // "A!A" is 3 + 2 + 3 = 8 wide. "A\nA!A" takes the wider of its lines, 3 and 8, and two line
    // heights of 4. The empty text still counts as one line, so its height is 4 and not 0.
    for (const Case& c : cases)
        EXPECT_EQ(core::dimension2d<s32>(c.width, c.height), font->getDimension(c.text)) << (int)c.text[0];
    // The two bytes of the accented letter count as one character of half a cell: 3 + 2 + 2 = 7.
    EXPECT_EQ(core::dimension2d<s32>(7, 4), font->getDimension("A\xC3\xA9!"));
    // The characters end at 3, 5 and 8. A position equal to an end still belongs to that
    // character, so 3 gives index 0 and 4 gives index 1; 9 lies past the text and gives -1.
    EXPECT_EQ(0, font->getCharacterFromPos(L"A!A", 3));
    EXPECT_EQ(1, font->getCharacterFromPos(L"A!A", 4));
    EXPECT_EQ(-1, font->getCharacterFromPos(L"A!A", 9));
    // Kerning is added to the character's advance, 3 + 2 = 5. It goes back to 0 afterwards because
    // the pen positions checked below assume none.
    font->setKerningWidth(2);
    EXPECT_EQ(core::dimension2d<s32>(5, 4), font->getDimension(L"A"));
    EXPECT_EQ(2, font->getKerningWidth());
    font->setKerningWidth(0);

    // Each glyph is its box on the white texture, modulated by the colour.
    f.Driver->clearRecords();
    const rect<s32> clip(0, 0, 100, 100);
    // The space and the accented letter have no sprite and make no call, but they move the pen:
    // 'A' starts at 10 and '!' at 10 + 3 + 2 + 2 = 17.
    font->draw(L"A \u00e9!", rect<s32>(10, 20, 60, 40), video::SColor(255, 255, 0, 0), false, false, &clip);
    std::vector<Call> images = f.Driver->callsOf(video::CRecordingVideoDriver::ECK_IMAGE_2D);
    ASSERT_EQ(2u, images.size());
    // The box starts at the first inked column, not at the cell's edge: 4 + 1 = 5 to 7 for 'A' in
    // the row of cells at y 16. For '!' the ink begins in column 0, so its box starts at 4.
    EXPECT_EQ(rect<s32>(5, 16, 7, 20), images[0].SourceRect);
    EXPECT_EQ(core::position2di(10, 20), images[0].Start2D);
    EXPECT_EQ(rect<s32>(4, 8, 5, 12), images[1].SourceRect);
    EXPECT_EQ(core::position2di(17, 20), images[1].Start2D);
    EXPECT_EQ(video::SColor(255, 255, 0, 0), images[1].Colors[0]);
    EXPECT_TRUE(images[1].UseAlpha);
    EXPECT_TRUE(images[1].HasClip);
    EXPECT_EQ(clip, images[1].Clip);
    const video::ITexture* texture = images[0].Texture;
    EXPECT_EQ(static_cast<CGUIFont*>(font)->getTexture(), texture);

    // The UTF-8 form draws the same; centring halves the free room.
    f.Driver->clearRecords();
    // The text is 3 + 2 + 2 + 2 = 9 wide in a box of 50 x 20. Whole-number halving gives (50 - 9)
    // / 2 = 20 to the left and (20 - 4) / 2 = 8 above.
    font->draw("A \xC3\xA9!", rect<s32>(10, 20, 60, 40), video::SColor(255, 255, 0, 0), true, true);
    images = f.Driver->callsOf(video::CRecordingVideoDriver::ECK_IMAGE_2D);
    ASSERT_EQ(2u, images.size());
    EXPECT_EQ(core::position2di(10 + (50 - 9) / 2, 20 + 8), images[0].Start2D);
    EXPECT_EQ(core::position2di(10 + (50 - 9) / 2 + 7, 20 + 8), images[1].Start2D);
}

TEST(GUIFont, FontCacheByLowerCasedName)
{
    LogRecorder log;
    Fixture f;
    // The built-in font is cached as "#DefaultFont", which no key equals.
    EXPECT_EQ(nullptr, f.Env->getFont("#DefaultFont"));
    // The message carries the lower-cased name, not the one passed in.
    EXPECT_TRUE(log.has("Could not load font because the file does not exist: #defaultfont", ELL_ERROR));

    // Both files hold the same greys and so measure alike. The extension is part of the key, which
    // makes them two fonts.
    f.write("font.bmp", fontBmp());
    f.write("font.tga", fontTga());
    IGUIFont* bmp = f.Env->getFont("font.bmp");
    IGUIFont* tga = f.Env->getFont("font.tga");
    ASSERT_NE(nullptr, bmp);
    ASSERT_NE(nullptr, tga);
    EXPECT_NE(bmp, tga);
    EXPECT_EQ(core::dimension2d<s32>(8, 4), tga->getDimension(L"A!A"));
    EXPECT_EQ(bmp, f.Env->getFont("font.bmp"));
    // The single reference is the cache's own: getFont hands out a pointer without adding one, so
    // the test must not drop it.
    EXPECT_EQ(1, bmp->getReferenceCount());

    // On disk a name with capitals exists as passed but the lower-cased name
    // is what loads: nothing, and nothing is cached.
    f.write("Caps.bmp", fontBmp());
    // The log is emptied so that the check for the absent message looks at this load alone.
    log.clear();
    EXPECT_EQ(nullptr, f.Env->getFont("Caps.bmp"));
    EXPECT_FALSE(log.has("Could not load font because the file does not exist: caps.bmp", ELL_ERROR));
    // Now that a file of the lower-case name exists, the mixed-case request succeeds, which also
    // shows that the earlier failure was not remembered.
    f.write("caps.bmp", fontBmp());
    IGUIFont* caps = f.Env->getFont("Caps.bmp");
    ASSERT_NE(nullptr, caps);
    EXPECT_EQ(caps, f.Env->getFont("caps.bmp"));

    // From an archive mounted with case ignored a mixed-case name loads, and
    // shares its entry with the lower-case form.
    velmora::formats::ZipWriter zip;
    zip.add("Packed.BMP", fontBmp());
    ASSERT_TRUE(zip.writeFile(f.Temp.file("fonts.zip")));
    // The archive was written by its full path but is mounted by its bare name, which works
    // because the working folder is the temporary one.
    ASSERT_TRUE(f.Fs->addZipFileArchive("fonts.zip", true, true));
    IGUIFont* packed = f.Env->getFont("Packed.BMP");
    ASSERT_NE(nullptr, packed);
    EXPECT_EQ(packed, f.Env->getFont("packed.bmp"));
    EXPECT_EQ(packed, f.Env->getFont("PACKED.bmp"));

    // A file that is no image: null, and the next call tries again.
    f.write("broken.bmp", formats::Bytes{'B', 'M', 1, 2, 3});
    EXPECT_EQ(nullptr, f.Env->getFont("broken.bmp"));
    f.write("broken.bmp", fontBmp());
    EXPECT_NE(nullptr, f.Env->getFont("broken.bmp"));
}

TEST(GUIFont, BuiltInFontImage)
{
    // The size is the headers and palette, 74 bytes, plus 128 rows of 64 bytes at two pixels a
    // byte: 74 + 8192 = 8266. A row of 64 bytes is already a multiple of four, so the format adds
    // no padding.
    ASSERT_EQ(8266u, BuiltInFontDataSize);
    const u8* d = BuiltInFontData;
    EXPECT_EQ('B', d[0]);
    EXPECT_EQ('M', d[1]);
    EXPECT_EQ(8266u, core::readLE32(d + 2));
    EXPECT_EQ(14u + 40 + 20, core::readLE32(d + 10)); // pixels after 5 palette entries
    EXPECT_EQ(40u, core::readLE32(d + 14));
    EXPECT_EQ(128u, core::readLE32(d + 18));
    // The height is positive, so the rows are stored bottom first; the ink lambda below depends on
    // that.
    EXPECT_EQ(128u, core::readLE32(d + 22));
    EXPECT_EQ(1u, core::readLE16(d + 26));
    EXPECT_EQ(4u, core::readLE16(d + 28));
    EXPECT_EQ(0u, core::readLE32(d + 30));
    EXPECT_EQ(5u, core::readLE32(d + 46));
    // Multiplying by 0x010101 copies the grey into three channels, as 0x80 becomes 0x808080. The
    // mask leaves out the fourth byte of the palette entry.
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(fontlayout::Greys[i] * 0x010101u, core::readLE32(d + 54 + 4 * i) & 0xFFFFFF) << i;

    // Ink in every printable code but the space, none elsewhere.
    auto ink = [&](u32 code) {
        int sum = 0;
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 8; ++x)
            {
                // Cells are 8 x 16 pixels, 16 to a row. Code 65 is in column 1 of row 4, so it
                // covers x 8 to 15 and y 64 to 79.
                const u32 px = code % 16 * 8 + x;
                const u32 py = code / 16 * 16 + y;
                // 127 - py turns a row counted from the top into its stored place, and two pixels
                // share a byte.
                const u8 b = d[74 + (127 - py) * 64 + px / 2];
                // The high half of a byte is the left pixel, so even x takes the upper four bits.
                // The sum adds palette indexes, not brightness; index 0 is the background and adds
                // nothing.
                sum += (px & 1) ? (b & 0x0F) : (b >> 4);
            }
        return sum;
    };
    for (u32 code = 0; code < 128; ++code)
        EXPECT_EQ(code >= 33 && code <= 126, ink(code) > 0) << code;

    Fixture f;
    IGUIFont* font = f.Env->getBuiltInFont();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(EGFT_BITMAP, font->getType());
    // The line is as tall as a cell, 16, and the space, having no ink, advances half a cell of 8.
    EXPECT_EQ(16, font->getDimension(L"Velmora").Height);
    EXPECT_EQ(4, font->getDimension(L" ").Width);
    IGUIFontBitmap* bitmap = static_cast<IGUIFontBitmap*>(font);
    // One sprite for each inked code: 126 - 33 + 1 = 94.
    EXPECT_EQ(94u, bitmap->getSpriteBank()->getSprites().size());
    // The skin shares the built-in font and that font's own sprite bank instead of holding copies.
    EXPECT_EQ(font, f.Env->getSkin()->getFont());
    EXPECT_EQ(bitmap->getSpriteBank(), f.Env->getSkin()->getSpriteBank());

    // A cached name sorting before "#DefaultFont" does not stand in for it.
    f.write("!a.bmp", fontBmp());
    IGUIFont* early = f.Env->getFont("!a.bmp");
    ASSERT_NE(nullptr, early);
    EXPECT_EQ(font, f.Env->getBuiltInFont());
}

TEST(GUIFont, SpriteBanks)
{
    LogRecorder log;
    Fixture f;
    IGUISpriteBank* bank = f.Env->addEmptySpriteBank("Bank");
    ASSERT_NE(nullptr, bank);
    // A name already taken gives null, and the first bank stays.
    EXPECT_EQ(nullptr, f.Env->addEmptySpriteBank("Bank"));
    EXPECT_EQ(nullptr, f.Env->getSpriteBank("Bank")); // looked up as "bank"
    // Unlike the font's message, this one repeats the name as passed, although the lookup used the
    // lower-cased form.
    EXPECT_TRUE(log.has("Could not load sprite bank because the file does not exist: Bank", ELL_ERROR));
    // addEmptySpriteBank keeps the name as given while getSpriteBank lower-cases it, so a bank can
    // be found again only if it was added under a lower-case name.
    IGUISpriteBank* lower = f.Env->addEmptySpriteBank("bank");
    ASSERT_NE(nullptr, lower);
    EXPECT_EQ(lower, f.Env->getSpriteBank("BANK"));

    log.clear();
    // A file that exists but cannot supply a bank gives null without a message; only a missing
    // file is logged.
    f.write("sprites.bin", formats::Bytes{1, 2, 3});
    EXPECT_EQ(nullptr, f.Env->getSpriteBank("sprites.bin"));
    EXPECT_TRUE(log.seen().empty());
    EXPECT_EQ(nullptr, f.Env->getSpriteBank(0));

    // Frames by time, looping or holding the last; anything out of range
    // draws nothing.
    video::CTestTexture* t = new video::CTestTexture("t", core::dimension2d<s32>(16, 16));
    // The bank adds its own reference, so the test still owns the one from new and has to drop it
    // at the end.
    bank->addTexture(t);
    EXPECT_EQ(2, t->getReferenceCount());
    bank->getPositions().push_back(rect<s32>(0, 0, 4, 4));
    bank->getPositions().push_back(rect<s32>(4, 0, 8, 6));
    SGUISprite sprite;
    sprite.frameTime = 100;
    // A frame names its texture first and its rectangle second. The two sprites below each break
    // one of them: rectangle 7 of two, then texture 3 of one.
    sprite.Frames.push_back(SGUISpriteFrame{0, 0});
    sprite.Frames.push_back(SGUISpriteFrame{0, 1});
    bank->getSprites().push_back(sprite);
    SGUISprite broken;
    broken.Frames.push_back(SGUISpriteFrame{0, 7});
    bank->getSprites().push_back(broken);
    SGUISprite noTexture;
    noTexture.Frames.push_back(SGUISpriteFrame{3, 0});
    bank->getSprites().push_back(noTexture);

    struct Case
    {
        u32 index;
        u32 now;
        bool loop;
        bool center;
        int calls;
        rect<s32> source;
        core::position2di at;
    };
    // With 100 a frame, time 150 is frame 1 and 250 is step 2, which wraps to frame 0. Without
    // looping, 950 is step 9 and stays on the last frame. Centring the 4 x 6 rectangle moves (10,
    // 10) back by half its size to (8, 7). Index 3 is past the three sprites.
    const Case cases[] = {
        {0, 50, true, false, 1, {0, 0, 4, 4}, {10, 10}},   {0, 150, true, false, 1, {4, 0, 8, 6}, {10, 10}},
        {0, 250, true, false, 1, {0, 0, 4, 4}, {10, 10}},  {0, 950, false, false, 1, {4, 0, 8, 6}, {10, 10}},
        {0, 150, true, true, 1, {4, 0, 8, 6}, {8, 7}},      {1, 0, true, false, 0, {}, {}},
        {2, 0, true, false, 0, {}, {}},                     {3, 0, true, false, 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        f.Driver->clearRecords();
        bank->draw2DSprite(c.index, core::position2di(10, 10), 0, video::SColor(255, 1, 2, 3), 0, c.now, c.loop,
                           c.center);
        const std::vector<Call> calls = f.Driver->callsOf(video::CRecordingVideoDriver::ECK_IMAGE_2D);
        ASSERT_EQ((size_t)c.calls, calls.size()) << c.index << " " << c.now;
        if (c.calls)
        {
            EXPECT_EQ(c.source, calls[0].SourceRect) << c.now;
            EXPECT_EQ(c.at, calls[0].Start2D) << c.now;
            EXPECT_EQ(t, calls[0].Texture);
        }
    }
    EXPECT_EQ(nullptr, bank->getTexture(1));
    // Setting a null texture in slot 0 makes the bank release the old one, leaving the test's
    // reference, which the drop then ends.
    bank->setTexture(0, 0);
    EXPECT_EQ(1, t->getReferenceCount());
    t->drop();
}

namespace
{
//! Creates an element of its own type name "custom"; counts what it is asked.
struct CustomFactory : IGUIElementFactory
{
    IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE, IGUIElement*) override { return 0; }
    IGUIElement* addGUIElement(const c8* name, IGUIElement* parent) override
    {
        Asked.push_back(name);
        if (std::string(name) != "custom")
            return 0;
        // Building the element with a parent attaches it, and the parent takes a reference. The
        // drop gives up the one from new, so the returned pointer lives as long as the parent
        // keeps it; a null parent would leave nothing to hold it.
        IGUIElement* e = new IGUIElement(EGUIET_ELEMENT, 0, parent, 77, rect<s32>(0, 0, 1, 1));
        e->drop();
        return e;
    }
    s32 getCreatableGUIElementTypeCount() const override { return 0; }
    EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32) const override { return EGUIET_ELEMENT; }
    const c8* getCreateableGUIElementTypeName(s32) const override { return 0; }
    const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE) const override { return 0; }
    // The requested names in order, recorded before the name is judged, so refused requests show
    // too.
    std::vector<std::string> Asked;
};
} // namespace

TEST(GUIFont, FactoriesAndCreators)
{
    Fixture f;
    ASSERT_EQ(1u, f.Env->getRegisteredGUIElementFactoryCount());
    IGUIElementFactory* standard = f.Env->getDefaultGUIElementFactory();
    ASSERT_NE(nullptr, standard);
    EXPECT_EQ(standard, f.Env->getGUIElementFactory(0));
    EXPECT_EQ(nullptr, f.Env->getGUIElementFactory(1));
    // Valid indexes run from 0 to 21. One past the end gives a null name, and an index out of
    // range gives EGUIET_ELEMENT as the type.
    EXPECT_EQ(22, standard->getCreatableGUIElementTypeCount());
    EXPECT_STREQ("window", standard->getCreateableGUIElementTypeName(21));
    EXPECT_STREQ("staticText", standard->getCreateableGUIElementTypeName(EGUIET_STATIC_TEXT));
    EXPECT_EQ(nullptr, standard->getCreateableGUIElementTypeName(22));
    EXPECT_EQ(EGUIET_ELEMENT, standard->getCreateableGUIElementType(-1));

    IGUIElement* text = f.Env->addGUIElement("staticText");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(EGUIET_STATIC_TEXT, text->getType());
    // With no parent given, the element is attached to the environment itself, and the one
    // reference checked below is that parent's.
    EXPECT_EQ(f.Env, text->getParent());
    EXPECT_EQ(rect<s32>(0, 0, 100, 100), text->getRelativePosition());
    EXPECT_EQ(-1, text->getID());
    EXPECT_EQ(1, text->getReferenceCount());
    IGUIElement* inner = f.Env->addGUIElement("staticText", text);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(text, inner->getParent());

    EXPECT_EQ(nullptr, f.Env->addGUIElement("button")); // stock widgets are not built
    EXPECT_EQ(nullptr, f.Env->addGUIElement("nope"));
    EXPECT_EQ(nullptr, f.Env->addGUIElement(0));

    // A null factory is ignored: the count is 2 after the real one is added, not 3.
    f.Env->registerGUIElementFactory(0);
    CustomFactory* custom = new CustomFactory();
    f.Env->registerGUIElementFactory(custom);
    EXPECT_EQ(2, custom->getReferenceCount());
    EXPECT_EQ(2u, f.Env->getRegisteredGUIElementFactoryCount());
    ASSERT_NE(nullptr, f.Env->addGUIElement("staticText"));
    EXPECT_TRUE(custom->Asked.empty()); // the default factory made it
    // Factories are asked in the order they were registered. The standard one does not know this
    // name, so the request moves on to the custom one, whose list then holds just this name.
    IGUIElement* made = f.Env->addGUIElement("custom");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(77, made->getID());
    EXPECT_EQ(f.Env, made->getParent());
    EXPECT_EQ((std::vector<std::string>{"custom"}), custom->Asked);
    custom->drop();

    f.Env->setSkin(0);
    EXPECT_EQ(nullptr, f.Env->addMessageBox(L"caption"));
    // Counted after the message box call, so the comparison at the end covers the window and the
    // fader: a failed creator must not leave a half-made child behind.
    const u32 children = f.Env->getChildren().size();
    EXPECT_EQ(nullptr, f.Env->addWindow(rect<s32>(0, 0, 10, 10), true));
    EXPECT_EQ(nullptr, f.Env->addInOutFader());
    EXPECT_EQ(children, f.Env->getChildren().size());
}

TEST(GUIFont, GUIFilesFailWithoutXML)
{
    LogRecorder log;
    Fixture f;
    EXPECT_FALSE(f.Env->loadGUI("missing.xml"));
    EXPECT_TRUE(log.has("Unable to open gui file: missing.xml", ELL_ERROR));

    f.write("scene.xml", formats::Bytes{'<', 'i', 'r', 'r', '_', 'g', 'u', 'i', '/', '>'});
    log.clear();
    EXPECT_FALSE(f.Env->loadGUI("scene.xml"));
    ASSERT_EQ(1u, log.seen().size());
    // Position 0 means the message starts with this text; the file name may stand anywhere after
    // it.
    EXPECT_EQ(0u, log.seen()[0].text.find("GUI is not a valid XML file: "));
    EXPECT_NE(std::string::npos, log.seen()[0].text.find("scene.xml"));

    log.clear();
    // The cast picks the overload, since a bare 0 would fit both the name and the file form.
    EXPECT_FALSE(f.Env->loadGUI((io::IReadFile*)0));
    EXPECT_TRUE(log.seen().empty()); // the plain form writes nothing

    // Saving fails without touching an existing file or making a new one.
    EXPECT_FALSE(f.Env->saveGUI("scene.xml"));
    // Read back through a plain stream, so the check sees the bytes on disk and does not depend on
    // the engine's file system.
    std::ifstream kept(f.Temp.file("scene.xml"), std::ios::binary);
    EXPECT_EQ("<irr_gui/>", std::string(std::istreambuf_iterator<char>(kept), {}));
    EXPECT_FALSE(f.Env->saveGUI("new.xml"));
    EXPECT_FALSE(std::ifstream(f.Temp.file("new.xml")).good());
    EXPECT_FALSE(f.Env->saveGUI((io::IWriteFile*)0));
}

TEST(GUIFont, EnvironmentAttributes)
{
    Fixture f;
    io::IAttributes* out = f.Fs->createEmptyAttributes();
    f.Env->serializeAttributes(out);
    ASSERT_EQ(1u, out->getAttributeCount());
    EXPECT_STREQ("windowsMetallic", out->getAttributeAsEnumeration("Skin"));

    IGUISkin* before = f.Env->getSkin();
    f.Env->deserializeAttributes(out);
    EXPECT_EQ(before, f.Env->getSkin()); // same type: kept

    struct Case
    {
        const char* value;
        EGUI_SKIN_TYPE type;
    };
    // A name that is not in the list does not keep the old skin: it installs one of unknown type,
    // which still receives the built-in font.
    const Case cases[] = {{"burning", EGST_BURNING_SKIN}, {"windowsClassic", EGST_WINDOWS_CLASSIC},
                          {"fancy", EGST_UNKNOWN}, {"", EGST_UNKNOWN}};
    for (const Case& c : cases)
    {
        out->setAttribute("Skin", c.value, GUISkinTypeNames);
        f.Env->deserializeAttributes(out);
        ASSERT_NE(nullptr, f.Env->getSkin());
        EXPECT_EQ(c.type, f.Env->getSkin()->getType()) << c.value;
        EXPECT_EQ(f.Env->getBuiltInFont(), f.Env->getSkin()->getFont()) << c.value;
    }
    out->clear();
    out->addEnum("Skin", 9, GUISkinTypeNames);
    // The last case left a skin of unknown type, which would satisfy the check below by itself. A
    // burning skin is installed first so the change can be seen.
    f.Env->setSkin(f.Env->createSkin(EGST_BURNING_SKIN));
    // createSkin gave the test a reference and setSkin took another, so dropping one leaves the
    // environment's skin alive.
    f.Env->getSkin()->drop();
    f.Env->deserializeAttributes(out);
    EXPECT_EQ(EGST_UNKNOWN, f.Env->getSkin()->getType());

    // The root takes the screen's size again; without a skin nothing is written.
    f.Driver->setOrthoOrientation(video::EOO_270);
    f.Env->drawAll();
    // Emptied so that this call carries no skin name and only the size of the root is at stake.
    // The orientation is still turned, yet the rectangle must be the driver's 480 x 320.
    out->clear();
    f.Env->deserializeAttributes(out);
    EXPECT_EQ(rect<s32>(0, 0, 480, 320), f.Env->getAbsolutePosition());
    f.Env->setSkin(0);
    f.Env->serializeAttributes(out);
    EXPECT_EQ(0u, out->getAttributeCount());
    out->drop();
}
