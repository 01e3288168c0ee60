/*
 * Checks how a material record and its effect in a .bdae file become a video::SMaterial. The
 * fixture writes a file of small variations, opens it with a CColladaDatabase and creates a root
 * node. constructMaterial then combines the two, taking records from the database and sharing
 * animated images through the root. The first test compares the finished type, colours, layers and
 * culling with a table; the second follows the reference counts of shared images. Materials refer
 * to effects, and samplers to images, by index, so the order of the records written here matters.
 */
#include "SceneFileFixture.h"

#include "CColladaDatabase.h"
#include "CColladaImage.h"
#include "CMaterial.h"
#include "CRootSceneNode.h"
#include "ITexture.h"

#include <cmath>
#include <limits>
#include <string>

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

// Images 0-5 stills "a.tga" .. "f.tga"; 6 "anim1" frames a, b; 7 "anim2"
// frame c. Each effect's sampler i names surface i; surfaces name images.
void writeMaterialFile(formats::BdaeWriter& w)
{
    Rec images = w.library(bdae::Root::Images, 8);
    const char* files[] = {"a.tga", "b.tga", "c.tga", "d.tga", "e.tga", "f.tga"};
    for (int i = 0; i < 6; ++i)
        w.image(images[i], files[i], files[i]);
    // Two key times and two frames. The frames repeat the names of stills 0 and 1, so a layer
    // showing frame 1 reads "b.tga".
    w.imageList(images[6], "anim1", {0, 100}, {"a.tga", "b.tga"});
    w.imageList(images[7], "anim2", {0}, {"c.tga"});

    Rec e = w.library(bdae::Root::Effects, 11);
    // Gives an effect the shared diffuse colour (10, 20, 30, 200) and returns its record for
    // further fields. Later calls on the same record can replace what was set here, as the plain
    // effect does with its diffuse colour.
    auto effect = [&](int i, const char* id, float transparency) {
        e[i].str(bdae::Effect::Id, id).f32(bdae::Effect::Transparency, transparency);
        w.effectColor(e[i], bdae::Effect::Diffuse, {10, 20, 30, 200});
        return e[i];
    };
    effect(0, "fx_alpha", 0.5f);
    Rec plain = effect(1, "fx_plain", 1);
    w.effectColor(plain, bdae::Effect::Diffuse, {1, 2, 3, 255});
    w.effectColor(plain, bdae::Effect::Ambient, {5, 6, 7, 8});
    w.effectColor(plain, bdae::Effect::Specular, {9, 10, 11, 12});
    plain.f32(bdae::Effect::Shininess, 20).f32(bdae::Effect::Emission, 0.5f);
    Rec lm = effect(2, "fx_lm", 1);
    // Sampler 0 names surface 0, and surface 0 names image 3, which is why the light map shows up
    // as "d.tga".
    w.effectSamplers(lm, {0}, {3});
    w.effectTextures(lm, bdae::Effect::Ambient, {0});
    // Pairs with material 4, which asks for both kinds of culling: the double-sided effect must
    // win and turn both off. Material 5 sets the same flags on a plain effect and keeps them.
    effect(3, "fx_double", 1).s32(bdae::Effect::DoubleSided, 1);
    Rec six = effect(4, "fx_six", 1);
    w.effectSamplers(six, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5});
    w.effectTextures(six, bdae::Effect::Diffuse, {0, 1, 2, 3, 4, 5});
    Rec anim = effect(5, "fx_anim", 1);
    w.effectSamplers(anim, {0}, {6});
    w.effectTextures(anim, bdae::Effect::Diffuse, {0});
    Rec twoAnim = effect(6, "fx_two_anim", 1);
    w.effectSamplers(twoAnim, {0, 1}, {6, 7});
    w.effectTextures(twoAnim, bdae::Effect::Diffuse, {0, 1});
    effect(7, "fx_emit1", 1).f32(bdae::Effect::Emission, 1);
    Rec lmEmpty = effect(8, "fx_lm_empty", 1);
    w.effectTextures(lmEmpty, bdae::Effect::Ambient, {});
    effect(9, "fx_neg", -1);
    effect(10, "fx_nan", std::numeric_limits<float>::quiet_NaN());

    Rec m = w.library(bdae::Root::Materials, 16);
    w.material(m[0], "m_alpha", 0);
    // The numbers after the id are the effect, then the first and second image. Material 10 passes
    // -1 for the first image to leave it out.
    w.material(m[1], "m_refl", 1, 0, 1);
    m[1].f32(bdae::Material::Parameter, 0.25f).bytes(bdae::Material::Color, {40, 50, 60, 70});
    w.material(m[2], "m_trefl", 1, 0, 1);
    m[2].s32(bdae::Material::Transparent, 1);
    w.material(m[3], "m_addlm", 2);
    m[3].s32(bdae::Material::Additive, 1);
    w.material(m[4], "m_double", 3);
    m[4].s32(bdae::Material::BackFaceCulling, 1).s32(bdae::Material::FrontFaceCulling, 1);
    w.material(m[5], "m_cull", 1);
    m[5].s32(bdae::Material::BackFaceCulling, 1).s32(bdae::Material::FrontFaceCulling, 1);
    w.material(m[6], "m_emit1", 7);
    w.material(m[7], "m_six", 4);
    w.material(m[8], "m_anim_a", 5);
    w.material(m[9], "m_anim_b", 5);
    w.material(m[10], "m_second_only", 1, -1, 2);
    w.material(m[11], "m_lm_empty", 8);
    w.material(m[12], "m_two_anim", 6);
    w.material(m[13], "m_neg", 9);
    w.material(m[14], "m_nan", 10);
    w.material(m[15], "m_additive", 1);
    m[15].s32(bdae::Material::Additive, 1).bytes(bdae::Material::Color, {40, 50, 60, 70});
}

// Gives "-" for an empty layer, so that the tables can list it like a file name.
std::string nameOf(const video::ITexture* t) { return t ? t->getName().c_str() : "-"; }

class Materials : public SceneFileTest
{
protected:
    void SetUp() override
    {
        SceneFileTest::SetUp();
        formats::BdaeWriter w;
        writeMaterialFile(w);
        save("materials.bdae", w);
        const char* files[] = {"a.tga", "b.tga", "c.tga", "d.tga", "e.tga", "f.tga"};
        // Gives each file its own colour; the largest values, 40 * 5 and 200 - 0, still fit in a
        // byte.
        for (int i = 0; i < 6; ++i)
            saveTga(files[i], uint8_t(40 * i), 7, uint8_t(200 - 30 * i));
        Database.reset(new CColladaDatabase("materials.bdae", &CColladaDatabase::DefaultFactory));
        // Needs the open database, so it comes after it; TearDown releases the two in the opposite
        // order.
        Root = CColladaDatabase::DefaultFactory.createScene(*Database);
    }
    void TearDown() override
    {
        if (Root)
            Root->drop();
        // The handle lets go of its file before the base fixture is taken down.
        Database.reset();
        SceneFileTest::TearDown();
    }

    // Returns a copy of the finished material and drops the CMaterial, so the caller has nothing
    // to release. If construction fails, the expectation records the id and a default material
    // comes back, letting the table loop go on.
    video::SMaterial make(const char* id)
    {
        CMaterial* m = Database->constructMaterial(id, Root);
        EXPECT_NE(m, nullptr) << id;
        if (!m)
            return video::SMaterial();
        video::SMaterial out = m->getMaterial();
        m->drop();
        return out;
    }

    std::unique_ptr<CColladaDatabase> Database;
    CRootSceneNode* Root = nullptr;
};

} // namespace

TEST_F(Materials, PreparationSteps)
{
    // The material's colour is stored as r, g, b, a and expected as ARGB: (40, 50, 60, 70) becomes
    // 0x4628323C. The alpha type follows from the effect's transparency, not from the diffuse
    // alpha: "m_double" has alpha 200 with transparency 1 and stays solid. For "m_neg", 200 x -1
    // is -200, whose low 8 bits are 56, or 0x38.
    struct Case
    {
        const char* id;
        video::E_MATERIAL_TYPE type;
        u32 diffuse;  // ARGB
        const char* layers[4];
        bool back, front;
    } cases[] = {
        // Diffuse (10, 20, 30, 200) with transparency 0.5: alpha 100, alpha type.
        {"m_alpha", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0x640A141E, {"-", "-", "-", "-"}, false, false},
        {"m_refl", video::EMT_REFLECTION_2_LAYER, 0x4628323C, {"a.tga", "b.tga", "-", "-"}, false, false},
        {"m_trefl", video::EMT_TRANSPARENT_REFLECTION_2_LAYER, 0x00000000, {"a.tga", "b.tga", "-", "-"}, false,
         false},
        // Additive, then a light map wins; the ambient texture in layer 1.
        {"m_addlm", video::EMT_LIGHTMAP, 0x00000000, {"-", "d.tga", "-", "-"}, false, false},
        {"m_double", video::EMT_SOLID, 0xC80A141E, {"-", "-", "-", "-"}, false, false},
        {"m_cull", video::EMT_SOLID, 0xFF010203, {"-", "-", "-", "-"}, true, true},
        {"m_six", video::EMT_SOLID, 0xFFFFFFFF, {"a.tga", "b.tga", "c.tga", "d.tga"}, false, false},
        // A second image without a first: layer 0 stays empty.
        {"m_second_only", video::EMT_REFLECTION_2_LAYER, 0xFF010203, {"-", "c.tga", "-", "-"}, false, false},
        // An ambient list of no entries: a light map without a layer-1 texture.
        {"m_lm_empty", video::EMT_LIGHTMAP, 0xC80A141E, {"-", "-", "-", "-"}, false, false},
        // Alpha 200 x -1 and x NaN: through a signed 64-bit value, low 8 bits.
        {"m_neg", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0x380A141E, {"-", "-", "-", "-"}, false, false},
        {"m_nan", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0x000A141E, {"-", "-", "-", "-"}, false, false},
        {"m_additive", video::EMT_TRANSPARENT_ADD_COLOR, 0x4628323C, {"-", "-", "-", "-"}, false, false},
    };
    for (const Case& c : cases)
    {
        const video::SMaterial m = make(c.id);
        EXPECT_EQ(m.MaterialType, c.type) << c.id;
        // A table value of 0 means the colour is not checked, as for "m_trefl" and "m_addlm".
        // "m_nan" has zero alpha but non-zero colour parts, so it is still compared.
        if (c.diffuse)
        {
            EXPECT_EQ(m.Diffuse.color, c.diffuse) << c.id;
        }
        // "m_six" names six textures; the first four are expected here, in sampler order.
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(nameOf(m.getTexture(i)), c.layers[i]) << c.id << " layer " << i;
        EXPECT_EQ(m.BackfaceCulling, c.back) << c.id;
        EXPECT_EQ(m.FrontfaceCulling, c.front) << c.id;
    }
    const video::SMaterial refl = make("m_refl");
    EXPECT_FLOAT_EQ(refl.Param1, 0.25f);
    EXPECT_FLOAT_EQ(refl.Shininess, 20);
    EXPECT_EQ(refl.Ambient.color, 0x08050607u);
    EXPECT_EQ(refl.Specular.color, 0x0C090A0Bu);
    // Emission 0.5 gives 127 in all four components, 1.0 gives 255.
    EXPECT_EQ(refl.Emissive.color, 0x7F7F7F7Fu);
    // Emission is scaled by 255 and cut to a whole number: 0.5 gives 127.5, then 127 or 0x7F.
    EXPECT_EQ(make("m_emit1").Emissive.color, 0xFFFFFFFFu);
}

TEST_F(Materials, AnimatedImagesAreSharedThroughTheRoot)
{
    CMaterial* a = Database->constructMaterial("m_anim_a", Root);
    CMaterial* b = Database->constructMaterial("m_anim_b", Root);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->getImage(), nullptr);
    // Two materials built from one effect must share a single image object, not make one each.
    EXPECT_EQ(a->getImage(), b->getImage());
    // The list of shared images is reached through the interface type.
    IRootSceneNode* registry = Root;
    ASSERT_EQ(registry->Images.size(), 1u);
    CImage* image = *registry->Images.begin();
    EXPECT_STREQ(image->getId(), "anim1");
    EXPECT_EQ(image->getReferenceCount(), 3); // the cache and each material
    // The image's current texture (its first frame) is in layer 0.
    EXPECT_EQ(nameOf(a->getMaterial().getTexture(0)), "a.tga");
    *image->getTextureWord() = Database->getImage("anim1")->imageList->animation.sources[1].as<u32>()[1];
    // The word written above is the second value of the image's own frame list, which stands for
    // b.tga. refreshTexture brings the image's current texture into layer 0.
    a->refreshTexture();
    EXPECT_EQ(nameOf(a->getMaterial().getTexture(0)), "b.tga");
    a->drop();
    b->drop();
    // Both materials have given back their references; the root's list keeps the image for later
    // materials.
    EXPECT_EQ(image->getReferenceCount(), 1);

    // A second animated image replaces the first, whose reference goes back.
    CMaterial* two = Database->constructMaterial("m_two_anim", Root);
    ASSERT_NE(two, nullptr);
    // "anim1" is found again in the list and only "anim2" is added.
    ASSERT_EQ(registry->Images.size(), 2u);
    EXPECT_STREQ(two->getImage()->getId(), "anim2");
    // Still just the list's reference: a material keeps hold of one animated image, the last one
    // it met, although both textures are in its layers.
    EXPECT_EQ(image->getReferenceCount(), 1);
    // Layer 0 shows anim1 as it is now (moved to its second frame above).
    EXPECT_EQ(nameOf(two->getMaterial().getTexture(0)), "b.tga");
    EXPECT_EQ(nameOf(two->getMaterial().getTexture(1)), "c.tga");
    two->drop();
}
