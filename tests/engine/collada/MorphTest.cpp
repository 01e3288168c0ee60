/*
 * Builds morph meshes from a small scene file and checks how weighted targets blend into the
 * render arrays, when a new blend is made, and who holds the meshes. The fixture writes morph.bdae
 * before each test, which then builds single morphs through CColladaDatabase or a whole scene
 * through constructScene. Changed weights show only after a blend step: a direct morph(),
 * onPrepareBuffersForRendering with EPBS_REGISTER, or registering a visible mesh node. Expected
 * positions are written as scaled and shifted base positions, so each can be worked out by hand.
 */
#include "SceneFileFixture.h"

#include "BdaeAnimation.h"
#include "CColladaDatabase.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CRootSceneNode.h"
#include "RecordingSceneManager.h"
#include "SkinFile.h"

#include <vector>

using namespace irr;
using namespace irr::collada;
using namespace skintest;
typedef core::vector3df V;
typedef video::S3DVertexComponentArrays Arrays;

namespace
{

// Writes the file anew for each test, after the base fixture's own set-up, so no test depends on
// what another left behind.
class Morphs : public scenetest::SceneFileTest
{
protected:
    void SetUp() override
    {
        SceneFileTest::SetUp();
        formats::BdaeWriter w;
        writeMorphFile(w);
        save("morph.bdae", w);
    }
};

// Expected positions, built from the flat x, y, z list of the base. Scale and offset apply alike
// to all three components: with 1.25 and 1, a coordinate of 4 becomes 6 and 0 becomes 1. The first
// target is base + 4 and the second is 2 x base, so any blend of them has this form.
std::vector<V> basePlus(f32 scale, f32 offset)
{
    std::vector<V> out;
    const std::vector<float>& b = basePositions();
    // Steps by whole vertices; the list's length must be a multiple of 3, as i + 2 is read
    // unchecked.
    for (size_t i = 0; i < b.size(); i += 3)
        out.push_back(V(b[i] * scale + offset, b[i + 1] * scale + offset, b[i + 2] * scale + offset));
    return out;
}

} // namespace

// Every value is exact in binary, so the blends compare exactly.
TEST_F(Morphs, WeightsBlendPositionsAndNormals)
{
    // Normals blend with the same weights and are not brought back to unit length. In m_abs the
    // first is 0.75 x (0, 0, 4) + 0.25 x (0, 0, 8) = (0, 0, 5). In m_two the positions are -0.25
    // base + 0.75 (base + 4) + 0.5 (2 x base) = 1.5 base + 3.
    struct Case
    {
        const char* id;
        std::vector<f32> weights; // after morph()
        std::vector<V> positions;
        std::vector<V> normals;
    } cases[] = {
        // The worked example: 0.75 base + 0.25 target; relative: base + 0.25 target.
        {"m_abs", {0.75f, 0.25f}, basePlus(1, 1), {V(0, 0, 5), V(3, 0, 2), V(0, 3, 2)}},
        {"m_rel", {1, 0.25f}, basePlus(1.25f, 1), {V(0, 0, 6), V(4, 0, 2), V(0, 4, 2)}},
        // The same from sources 32 bytes a vertex: the base, first at weight
        // 1, is no block copy.
        {"m_rel_i", {1, 0.25f}, basePlus(1.25f, 1), {V(0, 0, 6), V(4, 0, 2), V(0, 4, 2)}},
        // Above 1 in sum: the base weight turns negative and is subtracted.
        {"m_two", {-0.25f, 0.75f, 0.5f}, basePlus(1.5f, 3), {V(4, 0, 5), V(3, 0, 6), V(4, -1, 6)}},
        // Only the base: a copy.
        {"m_zero", {1, 0}, basePlus(1, 0), {V(0, 0, 4), V(4, 0, 0), V(0, 4, 0)}},
    };
    CColladaDatabase h("morph.bdae", &CColladaDatabase::DefaultFactory);
    for (const Case& c : cases)
    {
        // The caller gets a reference of its own and gives it back with drop() at the end of each
        // round.
        CColladaMorphingMesh* mesh = h.constructMorph(c.id, 0);
        ASSERT_NE(mesh, nullptr) << c.id;
        EXPECT_EQ(mesh->getType(), scene::ECMT_MORPHING);
        EXPECT_STREQ(mesh->getId(), c.id);
        mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_RENDER); // not at this step
        // The arrays already exist here but hold zeros, which basePlus(0, 0) spells out for each
        // vertex; a blend made at the render step would show up as other values.
        EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 3), basePlus(0, 0)) << c.id;
        mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
        EXPECT_EQ(std::vector<f32>(mesh->getWeights().const_pointer(),
                                   mesh->getWeights().const_pointer() + mesh->getWeights().size()),
                  c.weights)
            << c.id;
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        // Keeps a view of the proxy buffer's arrays, so the second morph() below is seen through
        // the same reference.
        const Arrays& shown = *static_cast<const Arrays*>(mesh->getMeshBuffer(0)->getVertices());
        EXPECT_EQ(positionsOf(shown, 3), c.positions) << c.id;
        EXPECT_EQ(normalsOf(shown, 3), c.normals) << c.id;
        // Weight 0 is rewritten each time; the box stays the base's.
        mesh->getWeights()[0] = 9;
        // Had the 9 been used, m_abs would give 9 base + 0.25 (base + 4) instead of base + 1.
        mesh->morph();
        EXPECT_EQ(positionsOf(shown, 3), c.positions) << c.id;
        // Compares addresses: the morph hands out the base's own box, which does not grow even
        // where the blend moves vertices out of it.
        EXPECT_EQ(&mesh->getBoundingBox(), &mesh->getBase()->getBoundingBox());
        mesh->drop();
    }
}

// The proxy borrows what morphing leaves unchanged, such as the index pointer, and has its own
// position and normal storage, since blending into the base's arrays would spoil the input of the
// next blend.
TEST_F(Morphs, ProxiesShowTheBlendWithTheBasesIndicesAndColours)
{
    CColladaDatabase h("morph.bdae", &CColladaDatabase::DefaultFactory);
    CColladaMorphingMesh* mesh = h.constructMorph("m_abs", 0);
    ASSERT_NE(mesh, nullptr);
    scene::IMeshBuffer* base = mesh->getBase()->getMeshBuffer(0);
    scene::IMeshBuffer* proxy = mesh->getMeshBuffer(0);
    EXPECT_NE(proxy, base);
    EXPECT_EQ(proxy->getIndices(), base->getIndices());
    EXPECT_EQ(proxy->getVertexCount(), 3u);
    EXPECT_EQ(mesh->getMaterialBindings().size(), 1u);
    // The base counts as a mesh too: entry 0 is the base and entry 1 the single target.
    EXPECT_EQ(mesh->getMeshes().size(), 2u);
    const Arrays& shown = *static_cast<const Arrays*>(proxy->getVertices());
    // Three floats of 4 bytes each: the blended streams are tightly packed.
    EXPECT_EQ(shown.Position.Stride, 12u);
    EXPECT_EQ(shown.Normal.Stride, 12u);
    EXPECT_NE(shown.Position.Data, static_cast<const Arrays*>(base->getVertices())->Position.Data);
    mesh->drop();

    // A base without normals: none are made or shown.
    CColladaMorphingMesh* flat = h.constructMorph("m_flat", 0);
    ASSERT_NE(flat, nullptr);
    flat->morph();
    const Arrays& plain = *static_cast<const Arrays*>(flat->getMeshBuffer(0)->getVertices());
    // Code that reads the arrays must expect a null normal pointer here, while positions are still
    // blended.
    EXPECT_EQ(plain.Normal.Data, nullptr);
    EXPECT_EQ(positionsOf(plain, 3), basePlus(1, 2));
    flat->drop();
}

TEST_F(Morphs, AMorphWithoutBaseHasNoBuffersAndANullTargetIsSkipped)
{
    // A factory that builds no geometry of one id.
    struct RefusingFactory : CColladaFactory
    {
        std::string refused;
        scene::IColladaMesh* createGeometry(CColladaDatabase& database, SGeometry* geometry) override
        {
            // Compares the text of the id, so changing refused between two constructMorph calls
            // redirects the same factory.
            if (refused == geometry->id.c_str())
                return nullptr;
            return CColladaFactory::createGeometry(database, geometry);
        }
    } factory;
    factory.refused = "t1";
    CColladaDatabase h("morph.bdae", &factory);
    CColladaMorphingMesh* mesh = h.constructMorph("m_two", 0);
    ASSERT_NE(mesh, nullptr);
    // The refused target keeps its slot as a null entry, so later targets still line up with their
    // weights. The base weight still counts the skipped one: 1 - 0.75 - 0.5 = -0.25.
    EXPECT_EQ(mesh->getMeshes()[1], nullptr);
    mesh->morph();
    // -0.25 base + 0.5 x (2 x base): 0.75 base.
    EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 3), basePlus(0.75f, 0));
    mesh->drop();

    factory.refused = "base";
    CColladaMorphingMesh* none = h.constructMorph("m_abs", 0);
    // A morph is returned even though its base could not be built; its buffer count, bindings and
    // render arrays then come out empty, and preparing it for rendering must cope with the null
    // base.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getBase(), nullptr);
    EXPECT_EQ(none->getMeshBufferCount(), 0u);
    EXPECT_EQ(none->getMaterialBindings().size(), 0u);
    none->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
    EXPECT_EQ(none->getRenderArrays().Position.Data, nullptr);
    none->drop();
}

TEST_F(Morphs, AnUnregisteredNodeKeepsItsLastBlend)
{
    velmora::testing::RecordingSceneManager smgr;
    CRootSceneNode* root = CColladaDatabase::constructScene("morph.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    smgr.addChild(root);
    scene::ISceneNode* node = root->getSceneNodeFromName("morphed");
    ASSERT_NE(node, nullptr);
    auto* meshNode = dynamic_cast<scene::CColladaMeshSceneNode*>(*node->getChildren().begin());
    ASSERT_NE(meshNode, nullptr);
    auto* mesh = dynamic_cast<CColladaMorphingMesh*>(meshNode->getMesh());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(meshNode->getType(), scene::ESNT_COLLADA_MESH); // a plain mesh node

    // Registering the visible node makes the first blend, with the file's weight of 0.25: base +
    // 1.
    meshNode->OnRegisterSceneNode();
    EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 3), basePlus(1, 1));
    mesh->getWeights()[1] = 1;
    meshNode->setVisible(false);
    // A hidden node does not prepare its mesh, so the new weight is stored but the arrays still
    // show the old blend.
    meshNode->OnRegisterSceneNode();
    EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 3), basePlus(1, 1));
    meshNode->setVisible(true);
    meshNode->OnRegisterSceneNode();
    EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 3), basePlus(1, 4)); // the target alone

    // remove() takes the root off the scene manager; drop() then gives up the reference that
    // constructScene returned.
    root->remove();
    root->drop();
}

// The root lists each morph it built (also a skin's source) and holds a
// reference on it, so weight bindings stay valid while the scene lives.
TEST_F(Morphs, TheRootHoldsItsMorphs)
{
    CRootSceneNode* root = CColladaDatabase::constructScene("morph.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    IRootSceneNode* registry = root;
    ASSERT_EQ(registry->Morphs.size(), 2u);
    ASSERT_EQ(registry->Skins.size(), 1u);
    scene::CColladaSkinnedMesh* skin = *registry->Skins.begin();
    CColladaMorphingMesh* first = *registry->Morphs.begin();
    CColladaMorphingMesh* second = *(++registry->Morphs.begin());
    EXPECT_STREQ(first->getId(), "m_abs");
    EXPECT_EQ(second, skin->getSource()); // built by the skin, listed after the first
    EXPECT_EQ(first->getReferenceCount(), 2);  // its node and the root
    EXPECT_EQ(second->getReferenceCount(), 2); // the skin and the root

    // Without its node, the morph still lives for the root.
    first->grab();
    root->getSceneNodeFromName("morphed")->removeAll();
    EXPECT_EQ(first->getReferenceCount(), 2);
    root->drop();
    EXPECT_EQ(first->getReferenceCount(), 1);
    first->drop();
    // With the last morph released, nothing keeps the file in the cache.
    EXPECT_EQ(Cache->getCachedCount(), 0u);
}

// A weight channel of the file drives weights[sub-index + 1] of the morph
// its target names, through the root's morph list.
TEST_F(Morphs, AFileAnimationDrivesTheWeights)
{
    // Writes the same morphs again with one animation added, under another name, so the file from
    // SetUp stays as it was.
    formats::BdaeWriter w;
    writeMorphFile(w);
    bdae::AnimationSpec weight;
    weight.type = bdae::ChannelType::MorphWeight;
    weight.target = "m_abs";
    weight.subIndex = 0;
    // Two keys, weight 0 at time 0 and weight 1 at time 1000, so the weight in between is time /
    // 1000.
    weight.times = {0, 1000};
    weight.values = bdae::floatKeys({0, 1});
    bdae::writeAnimations(w, {weight});
    save("animated.bdae", w);

    velmora::testing::RecordingSceneManager smgr;
    CRootSceneNode* root = CColladaDatabase::constructScene("animated.bdae", true, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    smgr.addChild(root);
    IRootSceneNode* registry = root;
    CColladaMorphingMesh* mesh = *registry->Morphs.begin();
    scene::ISceneNode* node = *root->getSceneNodeFromName("morphed")->getChildren().begin();
    struct Step
    {
        u32 time;
        f32 weight;
        std::vector<V> positions;
    } steps[] = {{0, 0, basePlus(1, 0)}, {500, 0.5f, basePlus(1, 2)}, {750, 0.75f, basePlus(1, 3)}};
    // OnAnimate has to come first: it writes the weight, and registering the node then blends with
    // it. At 500 the weight is 0.5, giving 0.5 base + 0.5 (base + 4) = base + 2. At time 0 the
    // channel's 0 replaces the 0.25 stored in the file, so the plain base shows.
    for (const Step& s : steps)
    {
        root->OnAnimate(s.time);
        node->OnRegisterSceneNode();
        EXPECT_EQ(mesh->getWeights()[1], s.weight) << s.time;
        EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 3), s.positions) << s.time;
    }
    root->remove();
    root->drop();
}
