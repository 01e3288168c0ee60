/*
 * Tests how the null driver loads, names, orders and releases textures, and how it picks a loader
 * for an image file. Files are written to a temporary folder that is also the working directory,
 * so the driver opens them by bare name. A texture request looks in the cache by lower-case name
 * first, and only a miss opens the file and goes on to the loaders. Outcomes are read from the
 * returned pointers, reference counts, captured log and cache order. A counting loader shows when
 * the driver falls back to loaders added from outside.
 */
#include "CImage.h"
#include "CSoftwareTexture.h"
#include "CNullDriver.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "ImageTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;
using formats::Bytes;
using imagetest::logged;

namespace
{
Bytes tga1x1()
{
    formats::TgaFile f;
    f.width = 1;
    f.height = 1;
    f.depth = 32;
    f.pixels = {1, 2, 3, 4};
    return formats::writeTga(f);
}

// A null driver whose file system works in a fresh temporary folder.
struct DriverFixture
{
    // The driver is created from fs, so fs has to be declared before it: members are initialised
    // in declaration order, not in the order of this list.
    DriverFixture() : fs(io::createFileSystem()), driver(createNullDriver(fs, core::dimension2d<s32>(480, 320)))
    {
        fs->changeWorkingDirectoryTo(folder.path().c_str());
    }
    ~DriverFixture()
    {
        // Released in the reverse order of creation, so the file system outlives the driver that
        // was given it.
        driver->drop();
        fs->drop();
    }
    void write(const char* name, const Bytes& bytes) { formats::saveBytes(folder.file(name), bytes); }
    void erase(const char* name) { std::remove(folder.file(name).c_str()); }
    io::IReadFile* open(const char* name) { return fs->createAndOpenFile(name); }
    // Lists the names by index, which exposes the cache's sort order to the tests.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < driver->getTextureCount(); ++i)
            out.push_back(driver->getTextureByIndex(i)->getName().c_str());
        return out;
    }
    ITexture* add(const char* name)
    {
        return driver->addTexture(core::dimension2d<s32>(1, 1), name, ECF_A8R8G8B8);
    }
    // Declared first, so it is built before the constructor changes the working directory and
    // destroyed last, after the temporary folder.
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder folder;
    io::IFileSystem* fs;
    IVideoDriver* driver;
};

// A loader that takes every file (by name only when `byName`) and counts
// how often it was asked.
struct GreedyLoader : IImageLoader
{
    // With byName false the loader refuses each name but accepts any content, so it can win only
    // in the second pass.
    explicit GreedyLoader(bool byName = true) : byName(byName) {}
    bool byName;
    // Mutable because the loader interface is const. Name questions, content questions and loads
    // all add to it.
    mutable int asked = 0;
    // The comma counts the question first and then returns the answer.
    bool isALoadableFileExtension(const c8*) const override { return ++asked, byName; }
    bool isALoadableFileFormat(io::IReadFile*) const override { return ++asked, true; }
    IImage* loadImage(io::IReadFile*) const override
    {
        ++asked;
        return new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(1, 1));
    }
};
} // namespace

TEST(TextureCache, LoadsOnceAndFindsByLowerCaseName)
{
    DriverFixture d;
    d.write("Title.TGA", tga1x1());
    ITexture* title = d.driver->getTexture("Title.TGA");
    ASSERT_TRUE(title);
    EXPECT_STREQ(title->getName().c_str(), "title.tga");
    // The caller gets a borrowed pointer and must not drop it without a grab of its own.
    EXPECT_EQ(title->getReferenceCount(), 1) << "the cache holds the only reference";
    EXPECT_TRUE(logged("Loaded texture: Title.TGA", ELL_INFORMATION));

    d.erase("Title.TGA"); // found in the cache without opening a file
    EXPECT_EQ(d.driver->getTexture("TITLE.tga"), title);
    EXPECT_EQ(d.driver->findTexture("title.TGA"), title);
    EXPECT_EQ(d.driver->getTexture(core::stringc("title.tga")), title);
    EXPECT_EQ(d.driver->getTextureCount(), 1u);
}

// The texture keeps the loader's picture itself: its pixels, size and format
// stay the file's after the loader has let go of it.
TEST(TextureCache, LoadedTextureKeepsTheFilesPixels)
{
    DriverFixture d;
    formats::TgaFile f;
    f.width = 2;
    f.height = 1;
    f.depth = 32;
    f.pixels = {0x10, 0x20, 0xF0, 0xFF, 0xE0, 0x30, 0x08, 0x80}; // BGRA: red, then blue
    d.write("two.tga", formats::writeTga(f));
    ITexture* two = d.driver->getTexture("two.tga");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->getColorFormat(), ECF_A8R8G8B8);
    EXPECT_EQ(two->getSize(), core::dimension2d<s32>(2, 1));
    EXPECT_EQ(two->getOriginalSize(), core::dimension2d<s32>(2, 1));
    // Two pixels of 4 bytes each, with no padding.
    EXPECT_EQ(two->getPitch(), 8u);
    const u32* pixels = static_cast<const u32*>(two->lock(true));
    ASSERT_TRUE(pixels);
    // The file bytes 10 20 F0 FF are blue, green, red and alpha, which read as 0xFFF02010 in
    // A8R8G8B8. The second pixel's alpha of 0x80 survives as well.
    EXPECT_EQ(pixels[0], 0xFFF02010u);
    EXPECT_EQ(pixels[1], 0x800830E0u);
    two->unlock();
}

TEST(TextureCache, ReportsMissingAndUnreadableFiles)
{
    DriverFixture d;
    EXPECT_FALSE(d.driver->getTexture("missing.tga"));
    EXPECT_TRUE(logged("Could not open file of texture: missing.tga", ELL_WARNING));

    d.write("junk.bin", Bytes(40, 0x11));
    EXPECT_FALSE(d.driver->getTexture("junk.bin"));
    // A file that opens but cannot be decoded is an error when requested by name. The form taking
    // an open file, tested further down, logs the same text as a warning.
    EXPECT_TRUE(logged("Could not load texture: junk.bin", ELL_ERROR));

    // A null file is refused silently, so the log must not grow.
    const size_t before = capturedLog().size();
    EXPECT_FALSE(d.driver->getTexture((io::IReadFile*)0, false));
    EXPECT_EQ(capturedLog().size(), before);
    EXPECT_EQ(d.driver->getTextureCount(), 0u);
    EXPECT_FALSE(d.driver->findTexture("anything"));
    EXPECT_FALSE(d.driver->getTextureByIndex(0));
}

TEST(TextureCache, ReadFileFormUsesTheFilesName)
{
    DriverFixture d;
    d.write("Dir.TGA", tga1x1());
    io::IReadFile* file = d.open("Dir.TGA");
    ITexture* texture = d.driver->getTexture(file, true);
    ASSERT_TRUE(texture);
    EXPECT_STREQ(texture->getName().c_str(), "dir.tga");
    // The second request finds the texture under the file's name, whichever flag is passed.
    EXPECT_EQ(d.driver->getTexture(file, false), texture);
    file->drop();

    d.write("junk.bin", Bytes(40, 0x11));
    io::IReadFile* junk = d.open("junk.bin");
    EXPECT_FALSE(d.driver->getTexture(junk, false));
    EXPECT_TRUE(logged("Could not load texture: junk.bin", ELL_WARNING));
    junk->drop();
}

TEST(TextureCache, NativeFilesNeverReachTheImageLoaders)
{
    DriverFixture d;
    GreedyLoader* greedy = new GreedyLoader;
    d.driver->addExternalImageLoader(greedy);
    // The leading bytes decide, not the .tga ending: a file that starts this way is taken as
    // native before any image loader is asked, even one that accepts everything.
    Bytes native = {'B', 'T', 'E', 'X'};
    native.resize(64, 0);
    d.write("native.tga", native);
    EXPECT_FALSE(d.driver->getTexture("native.tga")) << "the base driver makes no native textures";
    EXPECT_EQ(greedy->asked, 0);

    // Any other file reaches the loaders, the added one after the built-in ones.
    d.write("other.bin", Bytes(64, 0));
    EXPECT_TRUE(d.driver->getTexture("other.bin"));
    EXPECT_GT(greedy->asked, 0);
    // Gives up only the reference from new; the driver grabbed its own when the loader was added.
    greedy->drop();
}

TEST(TextureCache, NamesSortAsSignedCharacters)
{
    DriverFixture d;
    d.add("b");
    d.add("ab");
    d.add("a");
    d.add("\xE9x");
    d.add("A");
    // As a signed character 0xE9 is -23 and sorts before 'a', which is 97. "A" was lowered when
    // added, so there are two entries "a", and a prefix comes before the longer "ab".
    EXPECT_EQ(d.names(), (std::vector<std::string>{"\xE9x", "a", "a", "ab", "b"}));
}

TEST(TextureCache, RenamedTexturesKeepTheirCapitals)
{
    DriverFixture d;
    d.add("m");
    ITexture* t = d.add("x");
    d.add("n");
    // Renaming stores the name as given, while a lookup lowers the name it is asked for. Both
    // "zebra" and "Zebra" are therefore searched as "zebra" and miss. The cache is sorted again,
    // and 'Z' (90) comes before 'm' (109).
    d.driver->renameTexture(t, "Zebra");
    EXPECT_STREQ(t->getName().c_str(), "Zebra");
    EXPECT_FALSE(d.driver->findTexture("zebra"));
    EXPECT_FALSE(d.driver->findTexture("Zebra"));
    EXPECT_FALSE(d.driver->findTexture("x"));
    EXPECT_EQ(d.names(), (std::vector<std::string>{"Zebra", "m", "n"}));
    // A null name becomes the empty string, which sorts first.
    d.driver->renameTexture(t, 0);
    EXPECT_EQ(d.names(), (std::vector<std::string>{"", "m", "n"}));
}

TEST(TextureCache, RemovingKeepsTheOrderAndDropsTheReference)
{
    DriverFixture d;
    d.add("a");
    ITexture* b = d.add("b");
    d.add("c");
    d.add("d");
    // Keeps the texture alive past its removal: the count goes from 2 to 1 when the cache lets go,
    // and can still be read.
    b->grab();
    d.driver->removeTexture(b);
    EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(b->getReferenceCount(), 1);
    d.driver->removeTexture(b); // not cached any more: nothing happens
    EXPECT_EQ(b->getReferenceCount(), 1);
    b->drop();
    d.driver->removeTexture(0);

    d.driver->removeAllTextures();
    EXPECT_EQ(d.driver->getTextureCount(), 0u);
    EXPECT_FALSE(d.driver->findTexture("a"));
}

TEST(TextureCache, AddingTextures)
{
    DriverFixture d;
    EXPECT_FALSE(d.driver->addTexture(core::dimension2d<s32>(2, 2), 0, ECF_A8R8G8B8));
    IImage* image = d.driver->createImage(ECF_A1R5G5B5, core::dimension2d<s32>(4, 2));
    // The cast picks the overload that takes an image. A null name and a null image are each
    // refused with a null result.
    EXPECT_FALSE(d.driver->addTexture((const c8*)0, image));
    EXPECT_FALSE(d.driver->addTexture("x", (IImage*)0));
    ITexture* t = d.driver->addTexture("Pic", image);
    // The texture stays usable after this drop, so it does not depend on the caller's reference to
    // the picture.
    image->drop();
    ASSERT_TRUE(t);
    EXPECT_STREQ(t->getName().c_str(), "pic");
    EXPECT_EQ(t->getColorFormat(), ECF_A1R5G5B5);
    EXPECT_EQ(t->getSize(), core::dimension2d<s32>(4, 2));
    // Four pixels of 2 bytes each.
    EXPECT_EQ(t->getPitch(), 8u);
    EXPECT_EQ(t->getDriverType(), EDT_NULL);
    EXPECT_EQ(t->getReferenceCount(), 1);

    // The same name may be cached twice.
    EXPECT_TRUE(d.add("pic"));
    EXPECT_EQ(d.driver->getTextureCount(), 2u);

    // The base driver has no render targets: both ways of making one return null, and selecting
    // one fails.
    EXPECT_FALSE(d.driver->createRenderTargetTexture(core::dimension2d<s32>(8, 8), "rt"));
    EXPECT_TRUE(logged("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION));
    EXPECT_FALSE(d.driver->addRenderTargetTexture(core::dimension2d<s32>(8, 8), "rt", ECF_A8R8G8B8));
    EXPECT_FALSE(d.driver->setRenderTarget(t, true, true, SColor(0)));
}

TEST(ImageCreation, LoadersAreAskedByNameThenByContent)
{
    DriverFixture d;
    // A DDS file named .tga: the TGA loader refuses it by name, the DDS loader
    // takes it by content.
    formats::DdsFile dds;
    dds.width = 4;
    dds.height = 4;
    // A 4 by 4 DXT1 picture is a single block of 8 bytes.
    dds.data = Bytes(8, 0x5A);
    d.write("fake.tga", formats::writeDds(dds));
    IImage* image = d.driver->createImageFromFile("fake.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getColorFormat(), ECF_DXT1);
    image->drop();

    // Read from the start whatever the file's position.
    d.write("pic.tga", tga1x1());
    io::IReadFile* file = d.open("pic.tga");
    // Moves the position into the file, so a loader that read on from there would not find the
    // header.
    file->seek(7);
    image = d.driver->createImageFromFile(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel(0, 0).color, 0x04030201u); // the file's B, G, R, A
    image->drop();
    file->drop();

    EXPECT_FALSE(d.driver->createImageFromFile("nothing.tga"));
    EXPECT_TRUE(logged("Could not open file of image: nothing.tga", ELL_WARNING));
    EXPECT_FALSE(d.driver->createImageFromFile((const c8*)0));
    EXPECT_FALSE(d.driver->createImageFromFile((io::IReadFile*)0));
    d.write("junk.bin", Bytes(40, 0x11));
    EXPECT_FALSE(d.driver->createImageFromFile("junk.bin"));

    // No image writers are carried.
    CImage* picture = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(1, 1));
    EXPECT_FALSE(d.driver->writeImageToFile(picture, "out.tga", 0));
    picture->drop();
}

TEST(ImageCreation, AddedLoadersComeLastInBothPasses)
{
    DriverFixture d;
    GreedyLoader* greedy = new GreedyLoader(false);
    d.driver->addExternalImageLoader(greedy);
    // A null loader is ignored; if it were stored, the passes below would call through it.
    d.driver->addExternalImageLoader(0);

    // By name the TGA loader answers before the added one is asked.
    d.write("pic.tga", tga1x1());
    IImage* image = d.driver->createImageFromFile("pic.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel(0, 0).color, 0x04030201u); // the file's B, G, R, A
    EXPECT_EQ(greedy->asked, 0);
    image->drop();

    // By content the DDS loader answers before it: the added loader is asked
    // for the name only.
    formats::DdsFile dds;
    dds.width = 4;
    dds.height = 4;
    dds.data = Bytes(8, 0);
    d.write("tex.bin", formats::writeDds(dds));
    image = d.driver->createImageFromFile("tex.bin");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getColorFormat(), ECF_DXT1);
    EXPECT_EQ(greedy->asked, 1);
    image->drop();

    // Nothing else takes this one: the added loader answers by content.
    d.write("junk.bin", Bytes(40, 0x11));
    // The name pass asks the added loader and is refused, then the content pass reaches it last
    // and is accepted. The result has the format that GreedyLoader makes.
    image = d.driver->createImageFromFile("junk.bin");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8);
    image->drop();
    greedy->drop();
}

TEST(ImageCreation, CreateImageForms)
{
    DriverFixture d;
    IImage* blank = d.driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    EXPECT_EQ(blank->getReferenceCount(), 1);
    blank->fill(SColor(0xFF112233));
    blank->setPixel(1, 1, SColor(0xFF445566));
    IImage* converted = d.driver->createImage(ECF_A1R5G5B5, blank);
    EXPECT_EQ(converted->getColorFormat(), ECF_A1R5G5B5);
    EXPECT_EQ(converted->getDimension(), core::dimension2d<s32>(2, 2));
    // Copies the single pixel at (1,1), so the colour set there appears at (0,0) of the part.
    IImage* part = d.driver->createImage(blank, core::position2d<s32>(1, 1), core::dimension2d<s32>(1, 1));
    EXPECT_EQ(part->getPixel(0, 0).color, 0xFF445566u);
    // Two by two pixels of one byte. The flags make the image work on this block instead of a copy
    // and free it with its last reference, so the test must not delete it.
    u8* block = new u8[4]{1, 2, 3, 4};
    IImage* over = d.driver->createImageFromData(ECF_A8, core::dimension2d<s32>(2, 2), block, true, true);
    EXPECT_EQ(over->lock(), block);
    over->drop();
    part->drop();
    converted->drop();
    blank->drop();
}
