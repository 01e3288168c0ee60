/*
 * These tests drive the cache that hands out loaded CResFile objects by path, by root record or
 * from an open file. They check that one path gives one shared object, that files still in use
 * survive an ordinary unload, and that a failed load leaves neither an entry nor a changed setting
 * behind. Unloading answers with a number: 0 when the file was let go, 1 when it was forced out
 * while in use, 2 when it was kept because something else holds it, and 3 when nothing matched.
 * Most tests use a tiny file with one material, while the last one needs the rich file with
 * textures and animations.
 */
#include "SceneFileFixture.h"

#include "CColladaDatabase.h"
#include "RichSceneFile.h"

#include <cstdio>
#include <filesystem>

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

//! A small file: one material over one effect.
formats::BdaeWriter& smallFile(formats::BdaeWriter& w, const char* materialId = "mat")
{
    Rec effect = w.library(bdae::Root::Effects, 1).str(bdae::Effect::Id, "fx");
    (void)effect;
    w.material(w.library(bdae::Root::Materials, 1), materialId, 0);
    // Returning the writer lets a call to smallFile stand directly as the argument of save.
    return w;
}

class ResFileCache : public SceneFileTest
{
};

} // namespace

TEST_F(ResFileCache, TwoSpellingsOfOnePathGiveOneFileReadOnce)
{
    formats::BdaeWriter w;
    const std::string path = save("one.bdae", smallFile(w));
    // The folder has to exist for "sub/../one.bdae" to be a real path.
    std::filesystem::create_directory(Folder.file("sub"));

    CResFile* first = Cache->get("one.bdae", true);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName().c_str(), path.c_str());
    // The cache is the one holder. get adds no reference for its caller, so the pointer is good
    // only while the file stays cached or is grabbed.
    EXPECT_EQ(first->getReferenceCount(), 1);
    // Damaged on disk: a second load must not read it again.
    saveBytes("one.bdae", {'x'});
    EXPECT_EQ(Cache->get("sub/../one.bdae", true), first);
    EXPECT_EQ(Cache->load(path.c_str(), false), first);
    EXPECT_EQ(Cache->getCachedCount(), 1u);
    // load with its flag set loads nothing.
    EXPECT_EQ(Cache->load("one.bdae", true), nullptr);
}

TEST_F(ResFileCache, MissingFileIsNotCached)
{
    EXPECT_EQ(Cache->get("nothere.bdae", true), nullptr);
    // Asked again without loading, to see that the failed attempt left no empty entry behind.
    EXPECT_EQ(Cache->get("nothere.bdae", false), nullptr);
    EXPECT_EQ(Cache->getCachedCount(), 0u);
}

TEST_F(ResFileCache, UnloadResults)
{
    formats::BdaeWriter w;
    save("u.bdae", smallFile(w));
    EXPECT_EQ(Cache->unload("u.bdae", false), 3);

    CResFile* file = Cache->get("u.bdae", true);
    ASSERT_NE(file, nullptr);
    {
        // The handle takes a reference of its own, raising the count from 1 to 2, and that is what
        // makes the plain unload answer 2 below.
        CColladaDatabase handle(file, &CColladaDatabase::DefaultFactory);
        EXPECT_EQ(file->getReferenceCount(), 2);
        EXPECT_EQ(Cache->unload("u.bdae", false), 2);
        EXPECT_EQ(Cache->getCachedCount(), 1u);
        EXPECT_EQ(Cache->unload("u.bdae", true), 1);
        EXPECT_EQ(Cache->getCachedCount(), 0u);
        // The handle's file stays usable.
        EXPECT_STREQ(handle.getMaterial(0)->id.c_str(), "mat");

        // A later load makes a fresh file; the old handle's drop leaves it.
        CResFile* again = Cache->get("u.bdae", true);
        ASSERT_NE(again, nullptr);
        // The two addresses can be compared because the handle still keeps the old file alive, so
        // its memory cannot have been reused for the new one.
        EXPECT_NE(again, file);
    }
    // The handle has just gone out of scope and released the old file. The entry counted here is
    // the new file, which must not be removed along with it.
    EXPECT_EQ(Cache->getCachedCount(), 1u);
    EXPECT_EQ(Cache->unload("u.bdae", false), 0);
    EXPECT_EQ(Cache->getCachedCount(), 0u);
}

TEST_F(ResFileCache, UnloadByRootAndUnloadAll)
{
    formats::BdaeWriter a, b, c;
    save("a.bdae", smallFile(a));
    save("b.bdae", smallFile(b));
    save("c.bdae", smallFile(c));
    CResFile* fa = Cache->get("a.bdae", true);
    CResFile* fb = Cache->get("b.bdae", true);
    ASSERT_NE(Cache->get("c.bdae", true), nullptr);
    ASSERT_TRUE(fa && fb);

    // The cast picks the overload that takes a root, since a bare 0 could also stand for a name.
    EXPECT_EQ(Cache->unload(static_cast<const SCollada*>(0), false), 3);
    EXPECT_EQ(Cache->unload(fa->getRoot(), false), 0);

    CColladaDatabase holder(fb, &CColladaDatabase::DefaultFactory);
    // a.bdae was unloaded by its root above, so it is loaded again to put three files in the cache
    // before unloadAll.
    ASSERT_NE(Cache->get("a.bdae", true), nullptr);
    // a and c are held by the cache alone, b also by the handle.
    EXPECT_EQ(Cache->unloadAll(), 2);
    EXPECT_EQ(Cache->getCachedCount(), 1u);
    EXPECT_EQ(Cache->get("b.bdae", false), fb);
}

TEST_F(ResFileCache, RelativeToAnotherFileRestoresTheWorkingFolder)
{
    std::filesystem::create_directory(Folder.file("levels"));
    formats::BdaeWriter base, other;
    save("levels/base.bdae", smallFile(base));
    save("levels/other.bdae", smallFile(other, "far"));
    CResFile* b = Cache->get("levels/base.bdae", true);
    ASSERT_NE(b, nullptr);
    // Copied into a string, so that the later checks compare text with the folder as it was before
    // the load.
    const std::string before = fs()->getWorkingDirectory();

    // other.bdae exists only in "levels". Finding it by its bare name shows that the folder of b
    // was used for the search.
    CResFile* o = Cache->get(b, "other.bdae", true);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->getName().c_str(), Folder.file("levels/other.bdae").c_str());
    EXPECT_EQ(std::string(fs()->getWorkingDirectory()), before);
    // Also when nothing is found.
    EXPECT_EQ(Cache->get(b, "none.bdae", true), nullptr);
    EXPECT_EQ(std::string(fs()->getWorkingDirectory()), before);
}

TEST_F(ResFileCache, AutoUnloadIsRestoredByEveryLoad)
{
    formats::BdaeWriter w;
    save("f.bdae", smallFile(w));
    for (bool on : {true, false})
    {
        // Under each setting one load succeeds and one fails, and the flag must read the same
        // after both.
        Cache->setAutoUnload(on);
        Cache->get("f.bdae", true);
        Cache->get("nothere.bdae", true);
        EXPECT_EQ(Cache->getAutoUnload(), on);
    }
}

TEST_F(ResFileCache, VersionMismatch)
{
    struct Case
    {
        int behaviour;
        bool loads;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const Case& c : cases)
    {
        formats::BdaeWriter w;
        smallFile(w);
        // The writer normally stores 0,0,0,233, so this is a mismatch by one. Behaviours 0 and 2
        // still accept the file and 1 refuses it.
        w.root().str(bdae::Root::Version, "0,0,0,232");
        // Each case has its own file name. With a shared one, the second round could be answered
        // from the cache and never reach the version check.
        const std::string name = "v" + std::to_string(c.behaviour) + ".bdae";
        save(name, w);
        CColladaDatabase::VersionCheckBehavior = c.behaviour;
        CResFile* file = Cache->get(name.c_str(), true);
        EXPECT_EQ(file != nullptr, c.loads) << c.behaviour;
        EXPECT_EQ(Cache->get(name.c_str(), false) != nullptr, c.loads) << c.behaviour;
        if (file)
        {
            EXPECT_EQ(file->getRoot()->postProcessed, 1);
        }
    }
    // The behaviour is a static setting that outlives this test, so it is put back for the tests
    // that follow.
    CColladaDatabase::VersionCheckBehavior = 0;
    EXPECT_EQ(Cache->getCachedCount(), 2u);
}

TEST_F(ResFileCache, ReaderAndInPlaceFormsFromAnOpenFile)
{
    formats::BdaeWriter w;
    writeRichFile(w);
    saveTga("red.tga", 200, 0, 10);
    const std::vector<uint8_t> bytes = w.bytes();

    io::IReadFile* memory = memoryFile(bytes, "mem.bdae");
    // The last argument asks for the in-place form: the file object is kept and the blob lies
    // directly in its buffer, with no copy made.
    CResFile* inPlace = Cache->get(memory, true, true);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(inPlace->getFile(), memory);
    EXPECT_EQ(inPlace->getBlob().data, memory->getBuffer());
    EXPECT_STREQ(inPlace->getName().c_str(), "mem.bdae");
    // The test still holds its own reference to memory, so the buffer outlives this unload and can
    // be offered again.
    EXPECT_EQ(Cache->unload("mem.bdae", false), 0);

    // The same memory again: the blob is relocated and fixed up already,
    // only its textures are obtained again.
    CResFile* again = Cache->get(memory, true, true);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->getTextureSlotCount(), 0u);
    SCollada* root = again->getRoot();
    // These pointers come from several kinds of record. Had the second load relocated or fixed up
    // the block once more, they would no longer meet their targets.
    EXPECT_EQ(root->materials[0].effect.get(), &root->effects[0]);
    EXPECT_EQ(root->materials[1].image1.get(), &root->images[3]);
    EXPECT_EQ(root->animations[0].samplers[0].keyValues.get(), &root->animations[0].sources[1]);
    // The image record stores a slot number, not a texture pointer, and getTexture turns that
    // number into the driver's texture.
    EXPECT_EQ(again->getTexture(root->images[0].texture()), driver()->findTexture("./red.tga"));
    EXPECT_NE(root->images[0].texture(), 0u);
    memory->drop();
    EXPECT_EQ(Cache->unload("mem.bdae", false), 0);

    // The reader form keeps no file.
    io::IReadFile* other = memoryFile(bytes, "read.bdae");
    CResFile* read = Cache->get(other, true, false);
    // Dropped before the records are read, so the checks below hold only if the block was copied
    // out of the file.
    other->drop();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getFile(), nullptr);
    EXPECT_EQ(read->getRoot()->materials[0].effect.get(), &read->getRoot()->effects[0]);
}
