/*
 * Checks TrueType fonts from loading through FreeType to the recorded draw calls. One group of
 * tests goes through the environment, where faces are cached by name and fonts by name and size,
 * and follows who keeps whom alive. The other builds a face and a font directly on a recording
 * driver and compares metrics, positions, colours and texels with the glyph data the font holds.
 * The helpers return objects that the caller must drop, with the font before its driver.
 */
#include "CGUIEnvironment.h"
#include "CGUITTFont.h"
#include "CRecordingVideoDriver.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "IGUITTFont.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ImageFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace irr;
using namespace irr::gui;
using core::rect;
using Call = video::CRecordingVideoDriver::SCall;
using Recording = video::CRecordingVideoDriver;

namespace
{

// Reads the whole test font into memory. A path that does not open yields an empty vector, which
// shows up later as a failed load.
formats::Bytes fontBytes()
{
    std::ifstream in(VELMORA_TEST_FONT, std::ios::binary);
    return formats::Bytes(std::istreambuf_iterator<char>(in), {});
}

io::IReadFile* memoryFont(const char* name)
{
    const formats::Bytes bytes = fontBytes();
    // The bytes move to a block of their own because the vector ends with this function. The final
    // true hands the block to the memory file, which deletes it; the caller owns the file.
    u8* block = new u8[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), block);
    return io::createMemoryReadFile(block, (long)bytes.size(), name, true);
}

//! A recording driver of a chosen type that keeps the pixels of the last
//! image made into a texture.
struct TypedDriver : Recording
{
    explicit TypedDriver(video::E_DRIVER_TYPE type) : Type(type) {}
    video::E_DRIVER_TYPE getDriverType() const override { return Type; }
    using Recording::addTexture;
    // Replaces one overload, which would hide the others of that name without the using line
    // above. The pixels are copied row by row before the base class makes the texture, and each
    // call overwrites the previous image, so a test has to look right after the glyph it wants.
    video::ITexture* addTexture(const c8* name, video::IImage* image) override
    {
        LastImage.clear();
        for (s32 y = 0; y < image->getDimension().Height; ++y)
            for (s32 x = 0; x < image->getDimension().Width; ++x)
                LastImage.push_back(image->getPixel((u32)x, (u32)y).color);
        LastSide = image->getDimension().Width;
        return Recording::addTexture(name, image);
    }
    video::E_DRIVER_TYPE Type;
    std::vector<u32> LastImage;
    s32 LastSide = 0;
};

//! A face of the test font, loaded from its path.
CGUITTFace* testFace()
{
    // The caller owns the returned reference. EXPECT only reports a failed load, so the face is
    // returned in that case too.
    CGUITTFace* face = new CGUITTFace();
    EXPECT_TRUE(face->load(VELMORA_TEST_FONT));
    return face;
}

//! A font of the test face at the size, on the driver.
CGUITTFont* testFont(video::IVideoDriver* driver, u32 size, u32 border = 0,
                     video::SColor borderColor = video::SColor(0))
{
    CGUITTFace* face = testFace();
    CGUITTFont* font = new CGUITTFont(driver);
    EXPECT_TRUE(font->attach(face, size, border, borderColor));
    // attach took a reference for the font, so the helper gives up its own and the face lives
    // exactly as long as the font keeps it.
    face->drop();
    return font;
}

//! An environment whose file system works in a temporary folder holding
//! the test font as "sans.ttf".
struct CacheFixture
{
    CacheFixture()
        : Fs(io::createFileSystem()), Driver(new Recording()), Env(0)
    {
        // The font is saved by its full path before the working folder changes; afterwards
        // "sans.ttf" alone reaches it.
        EXPECT_TRUE(formats::saveBytes(Temp.file("sans.ttf"), fontBytes()));
        Fs->changeWorkingDirectoryTo(Temp.path().c_str());
        Env = new CGUIEnvironment(Fs, Driver, 0);
    }
    ~CacheFixture()
    {
        // Same order as construction reversed: the environment was built on the other two.
        Env->drop();
        Driver->drop();
        Fs->drop();
    }
    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Temp;
    io::IFileSystem* Fs;
    Recording* Driver;
    CGUIEnvironment* Env;
};

} // namespace

TEST(GUITTFont, CachesShareFacesAndFonts)
{
    CacheFixture f;
    IGUITTFont* font = f.Env->getTTFont("SANS.TTF", 16); // opened as "sans.ttf"
    ASSERT_NE(nullptr, font);
    // The name is folded to lower case and joined with the size as the key. Another spelling finds
    // the same font, while size 20 makes a second font on the same face: one face, two fonts.
    EXPECT_EQ(font, f.Env->getTTFont("Sans.ttf", 16));
    // The cache holds the only reference; the caller gets a plain pointer.
    EXPECT_EQ(1, font->getReferenceCount());
    IGUITTFont* big = f.Env->getTTFont("sans.ttf", 20);
    ASSERT_NE(nullptr, big);
    EXPECT_NE(font, big);
    EXPECT_EQ(1u, f.Env->getTTFaceCount());
    EXPECT_EQ(2u, f.Env->getTTFontCount());

    // The face stays while a font of it is cached.
    EXPECT_FALSE(f.Env->removeTTFontFace("sans.ttf"));
    // The extra reference keeps the font alive through its removal, so the count can be read
    // afterwards to show that the cache let go.
    font->grab();
    EXPECT_TRUE(f.Env->removeTTFont("Sans.TTF", 16));
    EXPECT_EQ(1, font->getReferenceCount()); // ours alone now
    font->drop();
    // Size 20 still uses the face, so removing size 16 must not take it away.
    EXPECT_EQ(1u, f.Env->getTTFaceCount());
    EXPECT_FALSE(f.Env->removeTTFont("sans.ttf", 16));
    EXPECT_TRUE(f.Env->removeTTFont("sans.ttf", 20)); // the face goes too
    EXPECT_EQ(0u, f.Env->getTTFaceCount());
    EXPECT_EQ(0u, f.Env->getTTFontCount());
    EXPECT_FALSE(f.Env->removeTTFontFace("sans.ttf"));

    // Nothing opens for a null or missing name, and nothing is cached.
    EXPECT_EQ(nullptr, f.Env->getTTFont((const c8*)0, 16));
    EXPECT_EQ(nullptr, f.Env->getTTFont("missing.ttf", 16));
    EXPECT_EQ(0u, f.Env->getTTFaceCount());

    // Bytes outside A-Z are not folded: two names, two faces.
    ASSERT_TRUE(formats::saveBytes(f.Temp.file("\xC3\x89.ttf"), fontBytes()));
    ASSERT_TRUE(formats::saveBytes(f.Temp.file("\xC3\xA9.ttf"), fontBytes()));
    EXPECT_NE(nullptr, f.Env->getTTFont("\xC3\x89.ttf", 16));
    EXPECT_NE(nullptr, f.Env->getTTFont("\xC3\xA9.ttf", 16));
    EXPECT_EQ(2u, f.Env->getTTFaceCount());
}

TEST(GUITTFont, ReadFileForms)
{
    CacheFixture f;
    // The name given to the memory file becomes its key after folding, which is why the next
    // request can find it by name although no such file is on disk.
    io::IReadFile* memory = memoryFont("Memory.ttf");
    IGUITTFont* font = f.Env->getTTFont(memory, 16);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(font, f.Env->getTTFont("memory.ttf", 16)); // the cached face and font
    EXPECT_EQ(2, memory->getReferenceCount());           // the face holds its memory
    memory->drop(); // the face keeps the file alive
    // Measured after the test's reference is gone: glyphs still come from the block that the face
    // keeps alive. The height is the font size.
    EXPECT_EQ(core::dimension2d<s32>(font->getDimension(L"AV").Width, 16), font->getDimension(L"AV"));

    // A file on disk is not held in memory: no face.
    io::IReadFile* disk = io::createReadFile("sans.ttf");
    ASSERT_NE(nullptr, disk);
    // The reader is open and valid, but the file form accepts only a file whose bytes are in
    // memory. The same name opens when passed as a string.
    EXPECT_EQ(nullptr, f.Env->getTTFont(disk, 16));
    EXPECT_FALSE(f.Env->removeTTFont(disk, 16));
    disk->drop();

    // A file named like a cached face uses that face and reads nothing.
    ASSERT_NE(nullptr, f.Env->getTTFont("sans.ttf", 12));
    // Four bytes that are no font. Size 12 is already cached, but size 14 has to be built, and it
    // succeeds because it comes from the cached face and not from these bytes.
    u8* junk = new u8[4]{1, 2, 3, 4};
    io::IReadFile* named = io::createMemoryReadFile(junk, 4, "SANS.ttf", true);
    EXPECT_NE(nullptr, f.Env->getTTFont(named, 12));
    EXPECT_NE(nullptr, f.Env->getTTFont(named, 14));
    EXPECT_TRUE(f.Env->removeTTFont(named, 14));
    EXPECT_FALSE(f.Env->removeTTFontFace(named)); // size 12 remains
    named->drop();

    // Null files give null and false.
    EXPECT_EQ(nullptr, f.Env->getTTFont((io::IReadFile*)0, 16));
    EXPECT_FALSE(f.Env->removeTTFont((io::IReadFile*)0, 16));
    EXPECT_FALSE(f.Env->removeTTFontFace((io::IReadFile*)0));
}

TEST(GUITTFont, WithoutADriverTheFaceStaysCached)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder temp;
    ASSERT_TRUE(formats::saveBytes(temp.file("sans.ttf"), fontBytes()));
    io::IFileSystem* fs = io::createFileSystem();
    fs->changeWorkingDirectoryTo(temp.path().c_str());
    // The second argument is the driver, here null. The face can load without one, but a font
    // cannot be attached.
    CGUIEnvironment* env = new CGUIEnvironment(fs, 0, 0);
    EXPECT_EQ(nullptr, env->getTTFont("sans.ttf", 16));
    EXPECT_EQ(1u, env->getTTFaceCount());
    // The second try finds the cached face: the result is null again and the count stays at 1.
    EXPECT_EQ(nullptr, env->getTTFont("sans.ttf", 16));
    EXPECT_EQ(1u, env->getTTFaceCount());
    EXPECT_EQ(0u, env->getTTFontCount());
    env->drop();
    fs->drop();
}

TEST(GUITTFont, GlyphMetricsAndAdvances)
{
    Recording* driver = new Recording();
    const u32 textures = driver->getTextureCount();
    CGUITTFont* font = testFont(driver, 16, 64, video::SColor(255, 255, 0, 0));

    const u32 a = font->getGlyphByChar(L'A');
    // Glyph number 0 stands for no glyph, so the checks use it as the sign of a missing character.
    ASSERT_NE(0u, a);
    const CGUITTGlyph* g = font->getGlyph(a);
    ASSERT_TRUE(g->Cached);
    EXPECT_EQ(11, g->BitmapWidth);
    EXPECT_EQ(12, g->BitmapRows);
    EXPECT_EQ(16, g->TextureWidth); // the power of two strictly above
    EXPECT_EQ(16, g->TextureHeight);
    EXPECT_EQ(nullptr, g->Texture16);
    ASSERT_NE(nullptr, g->Texture);
    // The border is a second, larger rendering of the same glyph: 12 x 13 against 11 x 12 at a
    // strength of 64. drawing centres it on the glyph by this difference.
    const CGUITTGlyph* b = font->getBorderGlyph(a);
    EXPECT_EQ(12, b->BitmapWidth);
    EXPECT_EQ(13, b->BitmapRows);
    EXPECT_EQ(64u, b->BorderStrength);
    EXPECT_EQ(textures, driver->getTextureCount()); // glyph textures are the glyphs' own

    // The test font has no glyph for the ideographic space, and a newline never counts as one. The
    // euro sign has a glyph, so the zero is not about the range of the code.
    EXPECT_EQ(0u, font->getGlyphByValue(0x3000));
    EXPECT_EQ(0u, font->getGlyphByValue(L'\n'));
    EXPECT_NE(0u, font->getGlyphByValue(0x20AC));

    struct Case
    {
        const wchar_t* text;
        s32 width;
    };
    const s32 aw = g->Left + g->BitmapWidth;
    // A glyph advances by its left bearing plus its bitmap width. The space takes half the size,
    // 8, the wide space without a glyph the full size, 16, and a newline nothing. The height is
    // the size even for empty text.
    const Case cases[] = {{L"", 0}, {L" ", 8}, {L"\u3000", 16}, {L"\n", 0}, {L"A", aw}, {L"A A", 2 * aw + 8}};
    for (const Case& c : cases)
        EXPECT_EQ(core::dimension2d<s32>(c.width, 16), font->getDimension(c.text)) << c.width;
    font->setTracking(2);
    // Tracking is added after each character, the last one included: aw + 2 for 'A' and 8 + 2 for
    // the space.
    EXPECT_EQ(core::dimension2d<s32>(aw + 2 + 8 + 2, 16), font->getDimension(L"A "));
    EXPECT_EQ(core::dimension2d<s32>(18, 16), font->getDimension(L"\u3000"));
    // A negative tracking is held at 0.
    font->setTracking(-3);
    EXPECT_EQ(0, font->getTracking());

    // Unlike getDimension, getHeight reports the tallest bitmap in the text: 12 for 'A', and 0
    // where there is nothing to measure.
    EXPECT_EQ(0, font->getHeight(L""));
    EXPECT_EQ(12, font->getHeight(L"A"));
    EXPECT_EQ(16, font->getHeight(L"A\u3000")); // no glyph: the size
    EXPECT_EQ(0, font->getHeight(L"\n"));

    EXPECT_EQ(0, font->getCharacterFromPos(L"AA", 0));
    // A position equal to a character's end still belongs to it, so aw gives index 0 and aw + 1
    // gives index 1. Past both letters the answer is -1.
    EXPECT_EQ(0, font->getCharacterFromPos(L"AA", aw));
    EXPECT_EQ(1, font->getCharacterFromPos(L"AA", aw + 1));
    EXPECT_EQ(-1, font->getCharacterFromPos(L"AA", 2 * aw + 1));
    // The literal is split because a hex escape runs on over following hex digits and would
    // swallow the 'A'. The result counts characters, so it is 1 although 'A' is the third byte.
    EXPECT_EQ(1, font->getCharacterFromPos("\xC3\xA9" "A", font->getDimension(L"\u00e9").Width + 1));

    // UTF-8 decodes as the wide form.
    EXPECT_EQ(font->getDimension(L"\u00e9"), font->getDimension("\xC3\xA9"));
    EXPECT_EQ(font->getDimension(L"\u20ac"), font->getDimension("\xE2\x82\xAC"));
    // A lead byte with nothing after it decodes to its low seven bits: 0xC3 becomes 0x43, which is
    // 'C'.
    EXPECT_EQ(font->getDimension(L"C"), font->getDimension("\xC3"));
    EXPECT_EQ(core::dimension2d<s32>(0, 16), font->getDimension("\xA9")); // code 0: no advance
    EXPECT_EQ(font->getHeight(L"\u00e9A"), font->getHeight("\xC3\xA9" "A"));

    // setBorder counts 1/64 pixel per pixel of size: 4 at 16 pixels is 64.
    font->setBorder(4, video::SColor(255, 0, 0, 255));
    EXPECT_EQ(64u, font->getBorderGlyph(font->getGlyphByChar(L'B'))->BorderStrength);

    font->drop();
    driver->drop();
}

TEST(GUITTFont, AttachAndMends)
{
    Recording* driver = new Recording();
    CGUITTFace* face = testFace();
    CGUITTFont* font = new CGUITTFont(driver);
    // Without a face: nothing to measure or draw.
    EXPECT_EQ(core::dimension2d<s32>(0, 0), font->getDimension(L"A"));
    EXPECT_EQ(0, font->getHeight(L"A"));
    EXPECT_EQ(-1, font->getCharacterFromPos(L"A", 1));
    font->setBorder(4, video::SColor(0));
    font->draw(L"A", rect<s32>(0, 0, 50, 50), video::SColor(255, 255, 255, 255));
    EXPECT_TRUE(driver->Calls.empty());
    EXPECT_FALSE(font->attach(0, 16, 0, video::SColor(0)));
    EXPECT_EQ(0.0f, font->getVertBearingFactor());
    // Attaching needs both a face and a driver, and reports false when either is missing.
    CGUITTFont* driverless = new CGUITTFont(0);
    EXPECT_FALSE(driverless->attach(face, 16, 0, video::SColor(0)));
    driverless->drop();

    EXPECT_TRUE(font->attach(face, 16, 0, video::SColor(0)));
    EXPECT_TRUE(font->attach(face, 16, 0, video::SColor(0))); // again: the face stays
    // One reference is the test's and one the font's. Attaching the same face twice must not add a
    // third, or the face would outlive its font.
    EXPECT_EQ(2, face->getReferenceCount());
    // The test font has no vertical metrics: from the bearings FreeType
    // gives the glyph of 'a', 1 + (-0.5 by) / (by - bx).
    const f32 factor = font->getVertBearingFactor();
    FT_Face ft = face->FreeTypeFace;
    // Loads the glyph straight from FreeType to work out the expected factor without the font's
    // help. The glyph slot belongs to the face and is overwritten by the next load, so both
    // bearings are copied out at once.
    ASSERT_EQ(0, FT_Load_Glyph(ft, FT_Get_Char_Index(ft, 'a'), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP));
    ASSERT_FALSE(FT_HAS_VERTICAL(ft));
    const f32 bx = (f32)ft->glyph->metrics.vertBearingX, by = (f32)ft->glyph->metrics.vertBearingY;
    // Equal bearings would make the divisor by - bx zero.
    ASSERT_NE(bx, by);
    EXPECT_FLOAT_EQ(1.0f - 0.5f * by / (by - bx), factor);
    EXPECT_NE(1.0f, factor);

    // Destroyed glyphs are no glyphs.
    font->clearGlyphs();
    EXPECT_EQ(0u, font->getGlyphByChar(L'A'));
    // With its glyph gone, 'A' is measured like any character without one: half the size, 8. It
    // keeps its place in the text but draws nothing.
    EXPECT_EQ(core::dimension2d<s32>(8, 16), font->getDimension(L"A"));
    font->draw(L"A", rect<s32>(0, 0, 50, 50), video::SColor(255, 255, 255, 255));
    EXPECT_TRUE(driver->callsOf(Recording::ECK_IMAGE_2D).empty());

    font->drop();
    EXPECT_EQ(1, face->getReferenceCount());
    face->drop();
    driver->drop();
}

TEST(GUITTFont, PowersOfTwoStrictlyAbove)
{
    // A number that is itself a power moves to the next: 16 gives 32. A texture side chosen this
    // way has at least one spare texel beyond the bitmap.
    const u32 cases[][2] = {{0, 1}, {1, 2}, {10, 16}, {12, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], powerOfTwoAbove(c[0])) << c[0];
}

// A rendered bitmap's rows come out top row first, at the bitmap's pitch,
// padding left out; a negative pitch stores the bottom row first.
TEST(GUITTFont, CoverageIsCopiedTopRowFirst)
{
    // Three rows of two pixels, each row padded to four bytes.
    const u8 topFirst[] = {1, 2, 0xEE, 0xEE, 3, 4, 0xEE, 0xEE, 5, 6, 0xEE, 0xEE};
    const u8 bottomFirst[] = {5, 6, 0xEE, 0xEE, 3, 4, 0xEE, 0xEE, 1, 2, 0xEE, 0xEE};
    for (int pitch : {4, -4})
    {
        SCOPED_TRACE(pitch);
        FT_Bitmap bitmap = FT_Bitmap();
        bitmap.width = 2;
        bitmap.rows = 3;
        bitmap.pitch = pitch;
        // With pitch 4 the top row starts at byte 0. With pitch -4 it starts at byte (3 - 1) * 4 =
        // 8, where bottomFirst holds 1 and 2. A 0xEE in the result would mean that padding was
        // copied.
        bitmap.buffer = const_cast<u8*>(pitch > 0 ? topFirst : bottomFirst);
        std::vector<u8> coverage(6, 0);
        copyCoverage(bitmap, coverage.data());
        EXPECT_EQ(std::vector<u8>({1, 2, 3, 4, 5, 6}), coverage);
    }
}

TEST(GUITTFont, DrawingOnARecordingDriver)
{
    Recording* driver = new Recording();
    CGUITTFont* font = testFont(driver, 16, 64, video::SColor(255, 255, 0, 0));
    const video::SColor white(0, 255, 255, 255); // alpha 0: drawn opaque

    font->draw(L"AVA", rect<s32>(10, 20, 200, 60), white);
    std::vector<Call> calls = driver->callsOf(Recording::ECK_IMAGE_2D);
    // Three letters with a border each. The borders of the whole text come before the first glyph,
    // so the border of one letter cannot cover its neighbour.
    ASSERT_EQ(6u, calls.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(video::SColor(255, 255, 0, 0), calls[i].Colors[0]) << i;   // borders first
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(video::SColor(255, 255, 255, 255), calls[i].Colors[0]) << i; // alpha forced to 255
    const CGUITTGlyph* g = font->getGlyph(font->getGlyphByChar(L'A'));
    const CGUITTGlyph* b = font->getBorderGlyph(font->getGlyphByChar(L'A'));
    // The baseline lies one font size below the top of the box, at 20 + 16, and Top is the
    // distance from it up to the bitmap's first row.
    EXPECT_EQ(core::position2di(10 + g->Left, 20 + 16 - g->Top), calls[3].Start2D);
    // The source rectangle is the texture side less one, 16 - 1 = 15, which still covers the 11 x
    // 12 bitmap.
    EXPECT_EQ(rect<s32>(0, 0, 15, 15), calls[3].SourceRect);
    EXPECT_TRUE(calls[3].UseAlpha);
    // The border is moved back by half of what it is larger. Here (12 - 11) / 2 and (13 - 12) / 2
    // are both 0 in whole numbers, so its own Left and Top place it.
    EXPECT_EQ(core::position2di(10 - (12 - 11) / 2 + b->Left, 20 - (13 - 12) / 2 + 16 - b->Top), calls[0].Start2D);

    // The UTF-8 form makes the same calls.
    driver->clearRecords();
    font->draw("AVA", rect<s32>(10, 20, 200, 60), white);
    const std::vector<Call> utf8 = driver->callsOf(Recording::ECK_IMAGE_2D);
    ASSERT_EQ(calls.size(), utf8.size());
    for (size_t i = 0; i < calls.size(); ++i)
    {
        EXPECT_EQ(calls[i].Start2D, utf8[i].Start2D);
        // Both forms use the same cached glyphs, so the textures are the very same objects.
        EXPECT_EQ(calls[i].Texture, utf8[i].Texture);
    }

    // Transparency on keeps the alpha; centring a wider text starts left.
    font->setTransparency(true);
    // Strength 0 turns the border pass off, so the same text now makes three calls instead of six.
    font->setBorder(0, video::SColor(0));
    driver->clearRecords();
    const s32 width = font->getDimension(L"AVA").Width;
    font->draw(L"AVA", rect<s32>(10, 20, 20, 30), video::SColor(128, 255, 255, 255), true, true);
    calls = driver->callsOf(Recording::ECK_IMAGE_2D);
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(128u, calls[0].Colors[0].getAlpha());
    // The free room is negative here, which moves the start left of the box. Upwards it is (10 -
    // 16) * 0.5 = -3, so the line starts at 17. The casts cut toward zero, and the expected values
    // must round the same way as the font.
    EXPECT_EQ(10 + (s32)((10 - width) * 0.5f) + g->Left, calls[0].Start2D.X);
    EXPECT_LT(calls[0].Start2D.X, 10);
    EXPECT_EQ(20 + (s32)((10 - 16) * 0.5f) + 16 - g->Top, calls[0].Start2D.Y);

    // Characters without glyphs draw nothing.
    driver->clearRecords();
    font->draw(L"\u3000\n\u3000", rect<s32>(10, 20, 200, 60), white);
    EXPECT_TRUE(driver->Calls.empty());
    font->drop();
    driver->drop();
}

TEST(GUITTFont, CoverageModeOnTheSoftwareDriver)
{
    // On this driver type an antialiased glyph is drawn from its coverage, one small rectangle for
    // each visible pixel, and no image call is made.
    TypedDriver* driver = new TypedDriver(video::EDT_SOFTWARE);
    CGUITTFont* font = testFont(driver, 16);
    font->setAntiAlias(true);
    const CGUITTGlyph* g = font->getGlyph(font->getGlyphByChar(L'A'));
    // Cut off the glyph's two left columns.
    const s32 x0 = 10 + g->Left;
    const rect<s32> clip(x0 + 2, 0, 400, 400);
    font->draw(L"A", rect<s32>(10, 20, 200, 60), video::SColor(255, 0, 255, 0), false, false, &clip);
    EXPECT_TRUE(driver->callsOf(Recording::ECK_IMAGE_2D).empty());
    const std::vector<Call> points = driver->callsOf(Recording::ECK_RECTANGLE_2D);
    size_t expected = 0;
    // Counts what should remain: pixels with coverage, from column 2 on because the clip begins
    // two columns into the bitmap. Pixels with zero coverage produce no call.
    for (s32 y = 0; y < g->BitmapRows; ++y)
        for (s32 x = 2; x < g->BitmapWidth; ++x)
            expected += g->Coverage[y * g->BitmapWidth + x] != 0;
    ASSERT_EQ(expected, points.size());
    for (const Call& p : points)
    {
        // Takes the drawing origin off again to get back to a column and row of the bitmap, so
        // each recorded point can be matched with its own coverage.
        const s32 x = p.DestRect.UpperLeftCorner.X - x0;
        const s32 y = p.DestRect.UpperLeftCorner.Y - (20 + 16 - g->Top);
        ASSERT_GE(x, 2);
        ASSERT_LT(y, g->BitmapRows);
        // The text colour is fully opaque, so the alpha of a point is the coverage itself.
        EXPECT_EQ(g->Coverage[y * g->BitmapWidth + x], p.Colors[0].getAlpha());
        EXPECT_EQ(255u, p.Colors[0].getGreen());
        EXPECT_EQ(1, p.DestRect.getWidth());
    }
    font->drop();
    driver->drop();
}

TEST(GUITTFont, TexelsByDriverType)
{
    for (video::E_DRIVER_TYPE type : {video::EDT_NULL, video::EDT_DIRECT3D8})
    {
        TypedDriver* driver = new TypedDriver(type);
        CGUITTFont* font = testFont(driver, 16);
        const CGUITTGlyph* g = font->getGlyph(font->getGlyphByChar(L'A'));
        // No border was asked for, so the last image made belongs to the glyph of 'A', with a side
        // of 16 for a bitmap of 11 x 12.
        ASSERT_EQ(16, driver->LastSide);
        for (s32 y = 0; y < 16; ++y)
            for (s32 x = 0; x < 16; ++x)
            {
                const u32 c = (x < g->BitmapWidth && y < g->BitmapRows) ? g->Coverage[y * g->BitmapWidth + x] : 0;
                // Direct3D 8 gets the coverage in all four channels, the null type white with the
                // coverage as alpha: 0x80 becomes 0x80808080 or 0x80FFFFFF. Texels without
                // coverage, including those beyond the bitmap, are 0 in both.
                const u32 expected = type == video::EDT_DIRECT3D8 ? c * 0x01010101u : (c ? (c << 24) | 0xFFFFFF : 0);
                ASSERT_EQ(expected, driver->LastImage[y * 16 + x]) << x << "," << y << " type " << type;
            }
        font->drop();
        driver->drop();
    }
}

TEST(GUITTFont, DrawInTextureIsOneRenderTargetSession)
{
    struct TargetDriver : Recording
    {
        // Notes each target together with the number of draw calls made before it, so the order of
        // switching and drawing can be checked. It reports success so that drawing goes on.
        bool setRenderTarget(video::ITexture* t, bool, bool, video::SColor) override
        {
            Targets.push_back(t);
            Before.push_back(Calls.size());
            return true;
        }
        std::vector<video::ITexture*> Targets;
        std::vector<size_t> Before;
    };
    TargetDriver* driver = new TargetDriver();
    CGUITTFont* font = testFont(driver, 16, 64, video::SColor(255, 255, 0, 0));
    // Without a texture the call does nothing: the driver's target is not touched.
    font->drawInTexture(L"AV", 0, rect<s32>(0, 0, 64, 64), video::SColor(255, 255, 255, 255));
    EXPECT_TRUE(driver->Targets.empty());

    video::CTestTexture* target = new video::CTestTexture("target", core::dimension2d<s32>(64, 64));
    font->drawInTexture("AV", target, rect<s32>(0, 0, 64, 64), video::SColor(255, 255, 255, 255));
    // Exactly two switches, to the texture and back to the default target with null, for borders
    // and glyphs together. No draw call comes before the first switch.
    ASSERT_EQ(2u, driver->Targets.size());
    EXPECT_EQ(target, driver->Targets[0]);
    EXPECT_EQ(nullptr, driver->Targets[1]);
    EXPECT_EQ(0u, driver->Before[0]);
    const std::vector<Call> images = driver->callsOf(Recording::ECK_IMAGE_2D);
    ASSERT_EQ(4u, images.size()); // two borders, two glyphs, no self-draw
    for (const Call& c : images)
        EXPECT_NE(target, c.Texture);
    target->drop();
    font->drop();
    driver->drop();
}
