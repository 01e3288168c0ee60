/*
 * Checks how CColladaDatabase, a counted handle on a cached .bdae file, opens, shares and releases
 * that file, and how its look-ups resolve records. The fixture writes one rich scene before a test
 * runs; a handle constructed by name then loads it through Cache. Results are mostly compared by
 * address with records under getCollada(), which shows that a look-up points into the loaded file
 * and not at a copy. Reference counts include one for the cache entry. The auto unload switch
 * decides whether the last handle also removes that entry, so the test that turns it off turns it
 * on again.
 */
#include "SceneFileFixture.h"

#include "CColladaDatabase.h"
#include "RichSceneFile.h"

#include <cstring>
#include <filesystem>

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

class ColladaDatabase : public SceneFileTest
{
protected:
    // The base fixture is set up first; the scene is then written afresh, so a change made to
    // loaded records by one test cannot reach the next.
    void SetUp() override
    {
        SceneFileTest::SetUp();
        formats::BdaeWriter w;
        writeRichFile(w);
        save("rich.bdae", w);
    }
};

} // namespace

TEST_F(ColladaDatabase, LastHandleUnloadsTheFileWhenAutoUnloadIsOn)
{
    {
        // The inner scope matters: a, b and c must all be destroyed before the cache is counted.
        CColladaDatabase a("rich.bdae", &CColladaDatabase::DefaultFactory);
        ASSERT_NE(a.getResFile(), nullptr);
        // One reference belongs to the cache entry and one to the handle.
        EXPECT_EQ(a.getResFile()->getReferenceCount(), 2);
        CColladaDatabase b(a);
        CColladaDatabase c("rich.bdae", &CColladaDatabase::DefaultFactory);
        // Assignment gives back c's old reference and takes one on b's file. Both are the same
        // file here, so the count stays at 4: the cache plus three handles.
        c = b;
        EXPECT_EQ(a.getResFile()->getReferenceCount(), 4);
        EXPECT_EQ(c.getFactory(), &CColladaDatabase::DefaultFactory);
    }
    EXPECT_EQ(Cache->getCachedCount(), 0u);

    Cache->setAutoUnload(false);
    {
        CColladaDatabase a("rich.bdae", &CColladaDatabase::DefaultFactory);
    }
    // With the switch off, the entry outlives its last handle and only an explicit unload removes
    // it.
    EXPECT_EQ(Cache->getCachedCount(), 1u);
    Cache->setAutoUnload(true);
    // Turning the switch on again does not sweep out the idle entry, so it is unloaded by name.
    // The result is 0 here, with no handle left, against 1 for the forced unload in the next test,
    // where a handle still holds the file.
    EXPECT_EQ(Cache->unload("rich.bdae", false), 0);
}

TEST_F(ColladaDatabase, OldHandleDoesNotUnloadTheReloadedFile)
{
    // Held by pointer so that the test can choose the moment the old handle dies, after the same
    // name has been loaded again.
    CColladaDatabase* old = new CColladaDatabase("rich.bdae", &CColladaDatabase::DefaultFactory);
    CResFile* first = old->getResFile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Cache->unload("rich.bdae", true), 1);
    CColladaDatabase fresh("rich.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(fresh.getResFile(), nullptr);
    // The old file is still alive, so its address cannot have been reused and different pointers
    // do mean different files.
    EXPECT_NE(fresh.getResFile(), first);
    // The old file still reads its records.
    EXPECT_STREQ(old->getMaterial(1)->id.c_str(), "m1");
    delete old; // destroys the old file, leaves the new entry
    EXPECT_EQ(Cache->get("rich.bdae", false), fresh.getResFile());
    // The cache and fresh; deleting the old handle took nothing from the new file's count.
    EXPECT_EQ(fresh.getResFile()->getReferenceCount(), 2);
}

TEST_F(ColladaDatabase, AFileThatFailsGivesAnEmptyHandle)
{
    // No file of this name was written. The look-ups must give null from a handle that has no root
    // to search.
    CColladaDatabase h("none.bdae", &CColladaDatabase::DefaultFactory);
    EXPECT_EQ(h.getResFile(), nullptr);
    EXPECT_EQ(h.getCollada(), nullptr);
    EXPECT_EQ(h.getMaterial("m0"), nullptr);
    EXPECT_EQ(h.getNode("n_a"), nullptr);
}

TEST_F(ColladaDatabase, AccessorsAndLookUpsById)
{
    CColladaDatabase h("rich.bdae", &CColladaDatabase::DefaultFactory);
    SCollada* root = h.getCollada();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(h.getVersion(), "0,0,0,233");
    // An index and an id lead to the same record: both calls must give the address of element 1 in
    // the root's own array.
    EXPECT_EQ(h.getMaterial(1), &root->materials[1]);
    EXPECT_EQ(h.getMaterial("m1"), &root->materials[1]);
    EXPECT_EQ(h.getImage("list"), &root->images[2]);
    EXPECT_EQ(h.getController("skin"), &root->controllers[1]);
    EXPECT_EQ(h.getAnimationClip("walk"), &root->clips[0]);
    EXPECT_EQ(h.getLight("lamp"), &root->lights[0]);
    EXPECT_EQ(h.getVisualScene("vs"), &root->visualScenes[0]);
    EXPECT_EQ(h.getAnimationClipLibrary(), &root->clips);
    EXPECT_EQ(h.getScene(), &root->scene);
    // Ids are compared with case, so "M1" does not match "m1". The next line asks for a light's id
    // among the cameras: a typed look-up stays in its own library.
    EXPECT_EQ(h.getMaterial("M1"), nullptr);
    EXPECT_EQ(h.getCamera("lamp"), nullptr);
}

// The second argument of find goes in as the set of libraries to search and comes back narrowed to
// the one that held the id. For "a5", ANIMATION | MATERIAL comes back as ANIMATION. When nothing
// is found the set is left as it was, as the "m0" row with IMAGE | GEOMETRY shows, and an empty
// set finds nothing.
TEST_F(ColladaDatabase, FindSearchesTheLibrariesInOrder)
{
    CColladaDatabase h("rich.bdae", &CColladaDatabase::DefaultFactory);
    SCollada* root = h.getCollada();
    typedef CColladaDatabase D;
    struct Case
    {
        const char* id;
        u32 kinds;
        void* found;
        u32 kindsAfter;
    } cases[] = {
        {"a5", D::EFK_ANIMATION | D::EFK_MATERIAL, &root->animations[4], D::EFK_ANIMATION},
        {"walk", 0xFF, &root->clips[0], D::EFK_ANIMATION_CLIP},
        {"img1", D::EFK_IMAGE, &root->images[1], D::EFK_IMAGE},
        {"fx", D::EFK_EFFECT | D::EFK_VISUAL_SCENE, &root->effects[0], D::EFK_EFFECT},
        {"m0", 0xFF, &root->materials[0], D::EFK_MATERIAL},
        {"g1", D::EFK_GEOMETRY, &root->geometries[1], D::EFK_GEOMETRY},
        {"morph", D::EFK_CONTROLLER, &root->controllers[0], D::EFK_CONTROLLER},
        {"vs", D::EFK_VISUAL_SCENE, &root->visualScenes[0], D::EFK_VISUAL_SCENE},
        // Only the library where it is found is kept.
        {"list", D::EFK_IMAGE | D::EFK_ANIMATION_CLIP, &root->images[2], D::EFK_IMAGE},
        {"m0", D::EFK_IMAGE | D::EFK_GEOMETRY, nullptr, D::EFK_IMAGE | D::EFK_GEOMETRY},
        {"m0", 0, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        // A copy, because find writes to it while the table row is const.
        u32 kinds = c.kinds;
        EXPECT_EQ(h.find(c.id, kinds), c.found) << c.id;
        EXPECT_EQ(kinds, c.kindsAfter) << c.id;
    }
}

TEST_F(ColladaDatabase, GetNodeIsDepthFirstInTheFirstVisualScene)
{
    CColladaDatabase h("rich.bdae", &CColladaDatabase::DefaultFactory);
    SNode* dup = h.getNode("dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(dup->name.c_str(), "deep");
    // Two nodes share the id "dup". The search of the whole scene returned the one named "deep"; a
    // search started at this second top node must return the one named "top".
    SNode* top = &h.getVisualScene(0)->nodes[1];
    EXPECT_STREQ(h.getNode("dup", *top)->name.c_str(), "top");
    EXPECT_EQ(h.getNode("n_b", *top), &top->children[0]);
    // "n_a1" lies outside this subtree, so a search with a start node must not fall back to the
    // rest of the scene.
    EXPECT_EQ(h.getNode("n_a1", *top), nullptr);
    EXPECT_STREQ(h.getNode("n_b")->uid.c_str(), "n_b");
    EXPECT_EQ(h.getNode("nothing"), nullptr);
}

// Some channel types share one animation: asking for 3 or 4 finds the animation of type 1, and 9
// finds that of type 5. Target and sub-index must match too, so "morph" with type 17 is found for
// sub 1 but not for sub 0.
TEST_F(ColladaDatabase, AnimationTypeMatching)
{
    CColladaDatabase h("rich.bdae", &CColladaDatabase::DefaultFactory);
    SCollada* root = h.getCollada();
    struct Case
    {
        const char* target;
        int type;
        u8 sub;
        int expectedType; // 0: none
    } cases[] = {
        {"n_b", 1, 0, 1}, {"n_b", 3, 0, 1}, {"n_b", 4, 0, 1}, {"n_b", 5, 0, 5}, {"n_b", 9, 0, 5},
        {"n_b", 10, 0, 10}, {"n_b", 25, 0, 25}, {"n_b", 25, 1, 0}, {"morph", 17, 1, 17}, {"morph", 17, 0, 0},
        {"n_b", 17, 1, 0}, {"n_a", 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SAnimation* a = h.getAnimation(c.target, static_cast<SChannel::Type>(c.type), c.sub);
        // The scene stores the animation of type t at index t - 1, so expectedType 5 means
        // animations[4].
        if (c.expectedType == 0)
            EXPECT_EQ(a, nullptr) << c.target << " " << c.type;
        else
            EXPECT_EQ(a, &root->animations[c.expectedType - 1]) << c.target << " " << c.type;
    }
    // The same grouping seen from an animation: the ninth resolves to the fifth. The seventeenth,
    // passed by its channel, resolves to itself.
    EXPECT_EQ(h.getBlendableAnimation(&root->animations[8]), &root->animations[4]);
    EXPECT_EQ(h.getBlendableAnimation(&root->animations[16].channels[0]), &root->animations[16]);
    // The cast selects the animation overload; a bare 0 would fit the channel overload as well.
    EXPECT_EQ(h.getBlendableAnimation(static_cast<const SAnimation*>(0)), nullptr);
}

TEST_F(ColladaDatabase, DefaultValues)
{
    CColladaDatabase h("rich.bdae", &CColladaDatabase::DefaultFactory);
    SCollada* root = h.getCollada();
    SNode* a = h.getNode("n_a");
    // A marker that is neither null nor a real record, so that a cleared output can be told from
    // an untouched one.
    void* out = reinterpret_cast<void*>(0x1);
    // Type 0: nothing, but the output is cleared for an existing node.
    EXPECT_EQ(h.getDefaultValue("n_a", static_cast<SChannel::Type>(0), &out, 0), 0);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(h.getDefaultValue("nothing", static_cast<SChannel::Type>(0), &out, 0), 0);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));

    // Expected values are addresses of the fields themselves, so callers get a pointer into the
    // record. Types 10 and 11 both lead to scale.X, 12 to Y and 13 to Z. The offsets of types 15
    // and 16 come from static defaults of the class. Type 17 needs a morph controller and a
    // sub-index within its weights: sub 2 and the "skin" controller both fail.
    struct Case
    {
        const char* target;
        int type;
        int sub;
        void* expected; // null: result 0
    } cases[] = {
        {"n_a", 2, 0, &a->position},
        {"n_a", 9, 0, &a->rotation},
        {"n_a", 10, 0, &a->scale.X},
        {"n_a", 11, 0, &a->scale.X},
        {"n_a", 12, 0, &a->scale.Y},
        {"n_a", 13, 0, &a->scale.Z},
        {"nothing", 1, 0, nullptr},
        {"x", 15, 0, &CColladaDatabase::DefaultOffsetU},
        {"x", 16, 0, &CColladaDatabase::DefaultOffsetV},
        {"morph", 17, 1, &root->controllers[0].morph()->weights[1]},
        {"morph", 17, 2, nullptr},
        {"skin", 17, 0, nullptr},
        {"lamp", 19, 0, &root->lights[0].color},
        {"fx", 24, 0, nullptr}, // the diffuse channel is a texture
        {"fx", 46, 0, root->effects[0].ambient.value.get()},
        {"fx", 25, 0, &root->effects[0].transparency},
        {"n_a", 23, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        out = nullptr;
        EXPECT_EQ(h.getDefaultValue(c.target, static_cast<SChannel::Type>(c.type), &out, c.sub), c.expected ? 1 : 0)
            << c.target << " " << c.type;
        // For a failed look-up only the result is checked, since the output may be cleared or left
        // alone, as the two type 0 calls above show.
        if (c.expected)
        {
            EXPECT_EQ(out, c.expected) << c.target << " " << c.type;
        }
    }
    EXPECT_FLOAT_EQ(*static_cast<f32*>(static_cast<void*>(&a->scale.Y)), 5.0f);
    const SColorBytes* ambient = root->effects[0].ambient.color();
    EXPECT_EQ(ambient->r, 10);
    EXPECT_EQ(ambient->a, 40);
    // Through the animation's channel.
    EXPECT_EQ(h.getDefaultValue(&root->animations[24], &out), 0); // "n_b" is not an effect
    // The animation's channel supplies target and type, giving the same field as a look-up by name
    // on "n_b".
    EXPECT_EQ(h.getDefaultValue(&root->animations[0], &out), 1);
    EXPECT_EQ(out, &h.getNode("n_b")->position);
}

TEST_F(ColladaDatabase, MaterialOfAnotherFileStaysCached)
{
    // Both files go in a subfolder, so the bare name "other.bdae" below can only be found relative
    // to the folder of base.bdae.
    std::filesystem::create_directory(Folder.file("lib"));
    formats::BdaeWriter other;
    other.library(bdae::Root::Effects, 1);
    Rec materials = other.library(bdae::Root::Materials, 2);
    other.material(materials[0], "m0", 0);
    // "shared" is missing from base.bdae and sits at index 1 here, so neither the wrong file nor
    // the wrong index could pass.
    other.material(materials[1], "shared", 0);
    save("lib/other.bdae", other);
    formats::BdaeWriter base;
    base.library(bdae::Root::Effects, 1);
    base.material(base.library(bdae::Root::Materials, 1), "m0", 0);
    save("lib/base.bdae", base);

    CColladaDatabase h("lib/base.bdae", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(h.getResFile(), nullptr);
    SMaterial* shared = h.getMaterial("other.bdae", "shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(shared->id.c_str(), "shared");
    CResFile* otherFile = Cache->get("lib/other.bdae", false);
    ASSERT_NE(otherFile, nullptr);
    EXPECT_EQ(shared, &otherFile->getRoot()->materials[1]);
    // Only the cache holds the other file: no handle is left on it. The material pointer stays
    // usable because the entry was not unloaded, although auto unload is still on.
    EXPECT_EQ(otherFile->getReferenceCount(), 1);
    EXPECT_TRUE(Cache->getAutoUnload());
    EXPECT_EQ(h.getMaterial("other.bdae", "none"), nullptr);
    EXPECT_EQ(h.getMaterial("absent.bdae", "m0"), nullptr);
}
