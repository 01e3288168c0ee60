/*
 * Checks what loading does to a scene file beyond reading its bytes: stored indices become
 * pointers, images obtain textures, and inconsistent files are refused. Each test composes a file
 * with the writer, loads it through the fixture's cache and then inspects the records, the
 * driver's textures or the log. The first tests share one rich file, while the damaged ones are
 * built from as few records as the failing check needs. Texture counts are relative to the
 * fixture's base count, so a test that empties the driver's cache must reset that base too.
 */
#include "SceneFileFixture.h"
#include "BdaeAnimation.h"

#include "CColladaDatabase.h"
#include "ITexture.h"
#include "RichSceneFile.h"

#include <filesystem>

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

class SceneFileFixUp : public SceneFileTest
{
protected:
    //! The rich file as "sub/rich.bdae" (a name the file system opens
    //! below the working folder; it is not on disk, so it is its own
    //! absolute path), red.tga in sub/, blue.tga only in the working folder.
    CResFile* loadRich()
    {
        // Does nothing if the folder exists already, which lets one test call this twice.
        std::filesystem::create_directory(Folder.file("sub"));
        formats::BdaeWriter w;
        writeRichFile(w);
        saveTga("sub/red.tga", 200, 0, 10);
        saveTga("blue.tga", 10, 0, 200);
        io::IReadFile* memory = memoryFile(w.bytes(), "sub/rich.bdae");
        // The path given to the memory file decides where textures are looked for first. The last
        // argument asks for a load that is not in place, so the read file can be dropped at once.
        CResFile* file = Cache->get(memory, true, false);
        memory->drop();
        return file;
    }
};

} // namespace

TEST_F(SceneFileFixUp, IndicesBecomeReferences)
{
    CResFile* file = loadRich();
    ASSERT_NE(file, nullptr);
    SCollada* root = file->getRoot();
    // The same word set in a stored file is a reason for refusal, as a later test checks.
    EXPECT_EQ(root->postProcessed, 1);

    SEffect& fx = root->effects[0];
    // Texture-list entries refer to sampler-list entries, those to surface
    // entries, those to images.
    STextureList& diffuse = *fx.diffuse.textures();
    // The stored indices cross over, so a fix-up that paired entries by position would fail here.
    // The whole chain for entry 0 is samplers[1], surfaces[0], images[2].
    EXPECT_EQ(diffuse[0].sampler.get(), &fx.samplers[1]);
    EXPECT_EQ(diffuse[1].sampler.get(), &fx.samplers[0]);
    EXPECT_EQ(fx.samplers[0].get(), &fx.surfaces[1]);
    EXPECT_EQ(fx.samplers[1].get(), &fx.surfaces[0]);
    EXPECT_EQ(fx.surfaces[0].get(), &root->images[2]);
    EXPECT_EQ(fx.surfaces[1].get(), &root->images[0]);
    EXPECT_EQ(diffuse[0].sampler->get()->get(), &root->images[2]);

    EXPECT_EQ(root->materials[0].effect.get(), &fx);
    EXPECT_EQ(root->materials[0].image0.get(), &root->images[0]);
    // A material without an image gets a null reference, and either of the two may be missing
    // independently of the other.
    EXPECT_EQ(root->materials[0].image1.get(), nullptr);
    EXPECT_EQ(root->materials[1].image0.get(), nullptr);
    EXPECT_EQ(root->materials[1].image1.get(), &root->images[3]);

    SMorph* morph = root->controllers[0].morph();
    EXPECT_EQ(morph->targets[0].get(), &root->geometries[1]);
    EXPECT_EQ(morph->targets[1].get(), &root->geometries[0]);

    SAnimation& a = root->animations[0];
    EXPECT_EQ(a.samplers[0].keyTimes.get(), &a.sources[0]);
    EXPECT_EQ(a.samplers[0].keyValues.get(), &a.sources[1]);
    EXPECT_EQ(a.samplers[0].optionalSources[0].get(), nullptr);
    // The same source as keyValues: several references to one source are fine, since only the
    // referring words are converted.
    EXPECT_EQ(a.samplers[0].optionalSources[1].get(), &a.sources[1]);

    // The image list's first sampler.
    SAnimation& list = root->images[2].imageList->animation;
    // These indices count within the image list's own embedded animation, not within the root's
    // animation library.
    EXPECT_EQ(list.samplers[0].keyTimes.get(), &list.sources[0]);
    EXPECT_EQ(list.samplers[0].keyValues.get(), &list.sources[1]);
}

TEST_F(SceneFileFixUp, EvaluatorWordIsTheChannelTypeWhereTheTableHasOne)
{
    CResFile* file = loadRich();
    ASSERT_NE(file, nullptr);
    SCollada* root = file->getRoot();
    // Channel types without an evaluator; their word must be 0. The rich file stores type n at
    // animations[n - 1], so animations[4] expects 5 and animations[5], of type 6, expects 0.
    const std::vector<int> none = {6, 7, 8, 11, 12, 13, 14, 18, 20, 21, 22, 26, 46};
    for (int type = 1; type <= 46; ++type)
    {
        const bool hasOne = std::find(none.begin(), none.end(), type) == none.end();
        EXPECT_EQ(root->animations[type - 1].evaluator, hasOne ? u32(type) : 0u) << type;
    }
}

TEST_F(SceneFileFixUp, TexturesByFolderThenBareName)
{
    CResFile* file = loadRich();
    ASSERT_NE(file, nullptr);
    SCollada* root = file->getRoot();
    video::ITexture* red = driver()->findTexture("sub/red.tga");
    video::ITexture* blue = driver()->findTexture("blue.tga");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    // Red is used by a still image and by a frame but is loaded once, so two textures serve three
    // uses.
    EXPECT_EQ(fileTextures(), 2u);

    // One slot per still image and per frame, in image order.
    EXPECT_EQ(file->getTextureSlotCount(), 4u);
    // Handles start at 1, because 0 stands for no texture. The missing image still uses up slot 2,
    // which is why the frames below get 3 and 4.
    EXPECT_EQ(root->images[0].texture(), 1u);
    EXPECT_EQ(file->getTexture(1), red);
    // Missing: no handle, the load goes on.
    EXPECT_EQ(root->images[1].texture(), 0u);
    EXPECT_EQ(file->getTexture(2), nullptr);
    // After loading, the frame source holds texture handles, one for each frame.
    const u32* frames = root->images[2].imageList->animation.sources[1].as<u32>();
    EXPECT_EQ(frames[0], 3u);
    EXPECT_EQ(frames[1], 4u);
    EXPECT_EQ(file->getTexture(frames[0]), red);
    EXPECT_EQ(file->getTexture(frames[1]), blue);
    // Handles on either side of the range 1 to 4 give null.
    EXPECT_EQ(file->getTexture(0), nullptr);
    EXPECT_EQ(file->getTexture(5), nullptr);
    // The driver's reference, and the file's two on red and one on blue.
    EXPECT_EQ(red->getReferenceCount(), 3);
    EXPECT_EQ(blue->getReferenceCount(), 2);
}

TEST_F(SceneFileFixUp, ReleasingTexturesRemovesThoseOnlyTheDriverHolds)
{
    for (bool autoUnload : {true, false})
    {
        CResFile* file = loadRich();
        ASSERT_NE(file, nullptr);
        video::ITexture* blue = driver()->findTexture("blue.tga");
        // Blue now has three references: the driver's, the file's and this one. Unloading takes
        // the file's away and leaves two, whereas red falls from three to the driver's alone.
        blue->grab(); // someone else still uses blue
        Cache->setAutoUnload(autoUnload);
        EXPECT_EQ(Cache->unload("sub/rich.bdae", false), 0);
        Cache->setAutoUnload(true);
        // With automatic unloading red goes from the driver; blue stays.
        EXPECT_EQ(fileTextures(), autoUnload ? 1u : 2u) << autoUnload;
        EXPECT_EQ(driver()->findTexture("blue.tga"), blue);
        EXPECT_EQ(blue->getReferenceCount(), 2);
        blue->drop();
        driver()->removeAllTextures();
        // removeAllTextures also took the textures counted in the base. With a base of 1 left in
        // place, the second round would see 1 where it expects 2.
        BaseTextures = 0;
    }
}

TEST_F(SceneFileFixUp, InPlaceBlobIsFixedUpOnceAndTexturesObtainedAgain)
{
    std::filesystem::create_directory(Folder.file("sub"));
    formats::BdaeWriter w;
    writeRichFile(w);
    saveTga("red.tga", 200, 0, 10);
    io::IReadFile* memory = memoryFile(w.bytes(), "sub/mem.bdae");
    // With the last argument true the records are converted inside the memory file's own buffer,
    // so the second load below meets references where the first one met indices.
    ASSERT_NE(Cache->get(memory, true, true), nullptr);
    Cache->setAutoUnload(true);
    EXPECT_EQ(Cache->unload("sub/mem.bdae", false), 0);
    // The texture went with the file.
    EXPECT_EQ(fileTextures(), 0u);

    CResFile* again = Cache->get(memory, true, true);
    ASSERT_NE(again, nullptr);
    SCollada* root = again->getRoot();
    // Converted once: a second conversion would have read the references as
    // indices.
    EXPECT_EQ(root->materials[0].effect.get(), &root->effects[0]);
    EXPECT_EQ(root->effects[0].surfaces[0].get(), &root->images[2]);
    EXPECT_EQ(root->controllers[0].morph()->targets[0].get(), &root->geometries[1]);
    EXPECT_EQ(root->animations[4].evaluator, 5u);
    // Only red.tga was written this time, so the images naming blue.tga stay without a texture.
    ASSERT_EQ(fileTextures(), 1u);
    EXPECT_EQ(again->getTexture(root->images[0].texture()), driver()->findTexture("red.tga"));
    // Held until now because both loads work on this one buffer.
    memory->drop();
}

// An image list without frames is valid: the file loads, but takes no slot and no texture.
TEST_F(SceneFileFixUp, ZeroFrameImageListObtainsNothing)
{
    formats::BdaeWriter w;
    w.imageList(w.library(bdae::Root::Images, 1), "empty", {}, {});
    save("e.bdae", w);
    CResFile* file = Cache->get("e.bdae", true);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getTextureSlotCount(), 0u);
    EXPECT_EQ(fileTextures(), 0u);
}

// ------------------------------------------------------------ damaged files

namespace
{

// One broken file: damage fills a fresh writer, and the load must then fail with a log line that
// begins with check. The name also becomes the file name.
struct Damage
{
    const char* name;
    const char* check;
    void (*damage)(formats::BdaeWriter& w);
};

// A valid file with every index in range: sampler 0 leads to surface 0 and on to image 1. A test
// can then add a single fault and know what caused the refusal.
void writeSmall(formats::BdaeWriter& w)
{
    Rec images = w.library(bdae::Root::Images, 2);
    w.image(images[0], "i0", "a.tga");
    w.image(images[1], "i1", "b.tga");
    Rec effect = w.library(bdae::Root::Effects, 1).str(bdae::Effect::Id, "fx");
    w.effectSamplers(effect, {0}, {1});
    w.effectTextures(effect, bdae::Effect::Diffuse, {0});
    w.material(w.library(bdae::Root::Materials, 1), "m", 0, 0, 1);
}

// Each entry breaks one rule and keeps what is checked alongside it valid. In the first two no
// effects library exists, so both 1 and -1 are out of range.
const Damage damages[] = {
    {"effect index", "material effect index out of range",
     [](formats::BdaeWriter& w) { w.material(w.library(bdae::Root::Materials, 1), "m", 1); }},
    {"negative effect index", "material effect index out of range",
     [](formats::BdaeWriter& w) { w.material(w.library(bdae::Root::Materials, 1), "m", -1); }},
    {"image index", "material image index out of range",
     [](formats::BdaeWriter& w) {
         // Makes effect index 0 valid, so that only the image index 2 can be at fault.
         w.library(bdae::Root::Effects, 1);
         w.material(w.library(bdae::Root::Materials, 1), "m", 0, 2);
     }},
    {"surface index", "effect surface image index out of range",
     [](formats::BdaeWriter& w) {
         w.effectSamplers(w.library(bdae::Root::Effects, 1), {0}, {7});
     }},
    {"sampler source", "animation source index out of range",
     [](formats::BdaeWriter& w) {
         Rec a = w.library(bdae::Root::Animations, 1);
         w.animation(a, "a", "n", 1);
         a.vec(bdae::Animation::Sources, 2, bdae::Size::Source);
         // Two sources allow the indices 0 and 1, so the 2 given here is the first one out of
         // range.
         w.sampler(a.vec(bdae::Animation::Samplers, 1, bdae::Size::Sampler), 1, 0, 2);
     }},
    {"morph target", "morph target index out of range",
     [](formats::BdaeWriter& w) { w.morph(w.library(bdae::Root::Controllers, 1), "m", "#g", {0}, {1}); }},
    {"vector past the block", "library outside the block",
     [](formats::BdaeWriter& w) { w.root().s32(bdae::Root::Materials, 1000000); }},
    {"negative count", "library outside the block",
     [](formats::BdaeWriter& w) { w.root().s32(bdae::Root::Images, -1); }},
    {"image list frames past its sources", "image list frames do not fit its sources",
     [](formats::BdaeWriter& w) {
         Rec images = w.library(bdae::Root::Images, 1);
         Rec list = w.imageList(images[0], "l", {0, 100}, {"a.tga", "b.tga"});
         // Lowers only the stored source count; the frames still expect the sources that were
         // written.
         list.at(bdae::ImageList::Animation).s32(bdae::Animation::Sources, 2);
     }},
    {"image list animation also in the library", "a fixed-up word is shared",
     [](formats::BdaeWriter& w) {
         Rec images = w.library(bdae::Root::Images, 1);
         Rec animation = bdae::writeImageList(w, images[0], "l", {0}, {"a.tga"});
         // A vector is a count followed four bytes later by a pointer. This one makes the
         // library's single animation the image list's own record, whose indices would then be
         // converted twice.
         w.root().s32(bdae::Root::Animations, 1).ptr(bdae::Root::Animations + 4, animation);
     }},
    {"node tree loops", "node tree loops back on itself",
     [](formats::BdaeWriter& w) {
         Rec scene = w.library(bdae::Root::VisualScenes, 1);
         Rec top = w.nodes(scene, bdae::VisualScene::Nodes, {"a"});
         Rec child = w.nodes(top, bdae::Node::Children, {"b"});
         // Node a has child b, whose child is a again, so a walk down the tree would never end.
         child.s32(bdae::Node::Children, 1).ptr(bdae::Node::Children + 4, top);
     }},
};

} // namespace

TEST_F(SceneFileFixUp, DamagedFilesAreRefusedWithOneLogLine)
{
    for (const Damage& d : damages)
    {
        formats::BdaeWriter w;
        d.damage(w);
        expectRefused(w, std::string(d.name) + ".bdae", d.check,
                      [this](const char* name) { return Cache->get(name, true) != nullptr; });
        // expectRefused clears the log before loading, so this counts the lines of this load
        // alone.
        EXPECT_EQ(Log->seen().size(), 1u) << d.name;
    }
}

TEST_F(SceneFileFixUp, SharedListsAndMarkedFilesAreRefused)
{
    // Two effect channels over one texture list.
    {
        formats::BdaeWriter w;
        Rec effect = w.library(bdae::Root::Effects, 1).str(bdae::Effect::Id, "fx");
        w.effectSamplers(effect, {0}, {0});
        w.image(w.library(bdae::Root::Images, 1), "i", "a.tga");
        w.effectTextures(effect, bdae::Effect::Diffuse, {0});
        save("probe.bdae", w);
        formats::BdaeWriter w2;
        Rec e2 = w2.library(bdae::Root::Effects, 1).str(bdae::Effect::Id, "fx");
        w2.effectSamplers(e2, {0}, {0});
        w2.image(w2.library(bdae::Root::Images, 1), "i", "a.tga");
        Rec entries = w2.effectTextures(e2, bdae::Effect::Diffuse, {0});
        // A second list header, with count 1 and a pointer to the entries diffuse already uses.
        // The headers differ but the entry is one, and converting it for each channel would read a
        // finished reference as an index.
        Rec shared = w2.add(8);
        shared.s32(0, 1).ptr(4, entries);
        e2.u8(bdae::Effect::Specular, 1).ptr(bdae::Effect::Specular + 4, shared);
        save("shared.bdae", w2);
        EXPECT_EQ(Cache->get("shared.bdae", true), nullptr);
        EXPECT_TRUE(refused("a fixed-up word is shared", "shared.bdae"));
        // The same file without the sharing loads.
        EXPECT_NE(Cache->get("probe.bdae", true), nullptr);
    }
    // A stored file marked post-processed, in both forms.
    {
        formats::BdaeWriter w;
        writeSmall(w);
        // Believing this flag would skip the conversion and leave raw indices to be used as
        // references.
        w.root().s32(bdae::Root::PostProcessed, 1);
        save("marked.bdae", w);
        EXPECT_EQ(Cache->get("marked.bdae", true), nullptr);
        EXPECT_TRUE(refused("post-processed flag set in a stored file", "marked.bdae"));
        // The in-place test shows that a buffer converted by the cache can be loaded again; a flag
        // that arrives with the file must not pass for that.
        io::IReadFile* memory = memoryFile(w.bytes(), "marked-mem.bdae");
        EXPECT_EQ(Cache->get(memory, true, true), nullptr);
        EXPECT_TRUE(refused("post-processed flag set in a stored file", "marked-mem.bdae"));
        memory->drop();
    }
}

TEST_F(SceneFileFixUp, TextWithoutEndIsRefused)
{
    formats::BdaeWriter w;
    Rec m = w.library(bdae::Root::Materials, 1);
    // Gives the material's effect index 0 something to refer to, leaving the id as the only fault.
    w.library(bdae::Root::Effects, 1);
    w.material(m, "m", 0);
    // The last text of the file runs to its end without a NUL.
    Rec text = w.string("abc");
    m.ptr(bdae::Material::Id, text);
    std::vector<uint8_t> bytes = w.bytes();
    // Overwrites everything from the text to the end of the file, the NUL and any padding
    // included. One zero byte left there would end the text and make it valid.
    for (size_t i = w.fileOffset(text); i < bytes.size(); ++i)
        bytes[i] = 'x';
    saveBytes("text.bdae", bytes);
    EXPECT_EQ(Cache->get("text.bdae", true), nullptr);
    EXPECT_TRUE(refused("id text", "text.bdae"));
}
