#include "SceneFileFixture.h"

#include "AllocationCount.h"
#include "CColladaDatabase.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CMaterial.h"
#include "CRootSceneNode.h"
#include "CSkinnedMeshSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "RecordingSceneManager.h"
#include "SkinFile.h"
#include "irrProcessBufferHeap.h"

#include <functional>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::collada;
using namespace skintest;
typedef core::vector3df V;

namespace
{

//! The default factory, with skins that keep their own skinned data.
struct OwnBufferFactory : CColladaFactory
{
    scene::CColladaSkinnedMesh* createSkin(CColladaDatabase& database, SController* controller,
                                           res::vector<res::String>* ids, IRootSceneNode* root) override
    {
        return new scene::CColladaSkinnedMesh(database, *controller, ids, root, false);
    }
};

//! Joints moved, j0's inverse bind a translation by (-1, 0, 0): j0 moves a
//! vertex by (9, 0, 0), j1 doubles it and moves it by (0, 20, 0).
SkinOptions movedJoints()
{
    SkinOptions o;
    o.inverseBinds = {translation(-1, 0, 0)};
    return o;
}

class Skins : public scenetest::SceneFileTest
{
protected:
    //! A scene of the skin file written with o.
    CRootSceneNode* build(const SkinOptions& o, CColladaFactory* factory, const char* name = "skin.bdae")
    {
        formats::BdaeWriter w;
        writeSkinFile(w, o);
        save(name, w);
        return CColladaDatabase::constructScene(name, false, factory);
    }

    //! The skin file (joints moved, bind shape a move by (0, 0, 5)) built
    //! into smgr, its node at (1, 2, 3), animated once; the root in root.
    CSkinnedMeshSceneNode* placedNode(velmora::testing::RecordingSceneManager& smgr, const char* name,
                                      CRootSceneNode*& root)
    {
        SkinOptions o = movedJoints();
        o.bindShape = translation(0, 0, 5);
        root = build(o, &CColladaDatabase::DefaultFactory, name);
        if (!root)
            return nullptr;
        smgr.addChild(root);
        CSkinnedMeshSceneNode* node = nodeOf(root);
        if (node)
            node->setPosition(V(1, 2, 3));
        root->OnAnimate(0);
        return node;
    }

    static scene::CColladaSkinnedMesh* skinOf(CRootSceneNode* root)
    {
        IRootSceneNode* registry = root;
        return registry->Skins.size() ? *registry->Skins.begin() : nullptr;
    }

    static CSkinnedMeshSceneNode* nodeOf(CRootSceneNode* root)
    {
        scene::ISceneNode* body = root->getSceneNodeFromName("body");
        return body && !body->getChildren().empty()
                   ? dynamic_cast<CSkinnedMeshSceneNode*>(*body->getChildren().begin())
                   : nullptr;
    }
};

const std::vector<V> kSource = {V(0, 1, 0), V(1, 1, 0), V(2, 1, 0), V(3, 1, 0), V(4, 1, 0)};
const std::vector<V> kSourceNormals(5, V(0, 0, -1));
// v0 j0 alone; v1 the average of j0 (10, 1, 0) and j1 (2, 22, 0); v2 j0 (a
// zero weight on j1); v3 weights summing to 0 and v4 without influences
// stay where they are.
const std::vector<V> kMoved = {V(9, 1, 0), V(6, 11.5f, 0), V(11, 1, 0), V(3, 1, 0), V(4, 1, 0)};
const std::vector<V> kMovedNormals = {V(0, 0, -1), V(0, 0, -1.5f), V(0, 0, -1), V(0, 0, -1), V(0, 0, -1)};

} // namespace

TEST_F(Skins, SkinningBlendsTheJointMatrices)
{
    SkinOptions identity;
    identity.moveJoints = false;
    SkinOptions bindShape = movedJoints();
    bindShape.bindShape = translation(0, 0, 5);
    SkinOptions noNormals = movedJoints();
    noNormals.normals = false;
    SkinOptions interleaved = movedJoints();
    interleaved.interleaved = true;
    struct Case
    {
        const char* name;
        SkinOptions options;
        std::vector<V> positions;
        std::vector<V> normals;
    } cases[] = {
        {"identity", identity, kSource, kSourceNormals},
        {"joints", movedJoints(), kMoved, kMovedNormals},
        // The bind shape applies first: (0, 0, 5) more, doubled by j1.
        {"bind shape", bindShape, {V(9, 1, 5), V(6, 11.5f, 7.5f), V(11, 1, 5), V(3, 1, 0), V(4, 1, 0)}, kMovedNormals},
        {"no normals", noNormals, kMoved, {}},
        // Positions and normals 32 bytes apart in the source.
        {"interleaved", interleaved, kMoved, kMovedNormals},
    };
    OwnBufferFactory factory;
    for (const Case& c : cases)
    {
        CRootSceneNode* root = build(c.options, &factory, (std::string(c.name) + ".bdae").c_str());
        ASSERT_NE(root, nullptr) << c.name;
        scene::CColladaSkinnedMesh* mesh = skinOf(root);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh->isBindShapeIdentity(), c.options.bindShape.empty()) << c.name;
        root->OnAnimate(0);
        // An own buffer is skinned at registration, not while drawing.
        mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_RENDER);
        EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 5), std::vector<V>(5, V(0, 0, 0))) << c.name;
        mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
        const video::S3DVertexComponentArrays& out = mesh->getRenderArrays();
        EXPECT_EQ(out.Position.Stride, c.normals.empty() ? 12u : 24u) << c.name;
        EXPECT_EQ(positionsOf(out, 5), c.positions) << c.name;
        EXPECT_EQ(normalsOf(out, 5), c.normals) << c.name;
        // The proxies show the skinned data with the source's indices.
        scene::IMeshBuffer* proxy = mesh->getMeshBuffer(0);
        EXPECT_NE(proxy, mesh->getSource()->getMeshBuffer(0));
        EXPECT_EQ(proxy->getIndices(), mesh->getSource()->getMeshBuffer(0)->getIndices());
        EXPECT_EQ(proxy->getVertices(), &out);
        root->drop();
    }
}

TEST_F(Skins, SwitchingSkinningOnMarksTheMatricesStale)
{
    OwnBufferFactory factory;
    CRootSceneNode* root = build(movedJoints(), &factory);
    ASSERT_NE(root, nullptr);
    scene::CColladaSkinnedMesh* mesh = skinOf(root);
    root->OnAnimate(0);
    mesh->skin();
    EXPECT_FALSE(mesh->areMatricesStale());
    mesh->setIsSkinningEnabled(false);
    EXPECT_FALSE(mesh->areMatricesStale());
    mesh->setIsSkinningEnabled(true);
    EXPECT_TRUE(mesh->areMatricesStale());
    mesh->skin();
    // Switched on again while the joints moved: still stale.
    mesh->OnAnimate(1);
    mesh->setIsSkinningEnabled(true);
    EXPECT_TRUE(mesh->areMatricesStale());

    // Off: no skinning, the own data stays as last skinned.
    root->getSceneNodeFromName("j0")->setPosition(V(100, 0, 0));
    root->OnAnimate(2);
    mesh->setIsSkinningEnabled(false);
    mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
    EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 5), kMoved);
    mesh->setIsSkinningEnabled(true);
    mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
    EXPECT_EQ(positionsOf(mesh->getRenderArrays(), 5)[0], V(99, 1, 0));
    root->drop();
}

TEST_F(Skins, TheNodeLendsAHeapBlockForEachDraw)
{
    for (bool normals : {true, false})
    {
        SCOPED_TRACE(normals ? "normals" : "no normals");
        SkinOptions o = movedJoints();
        o.normals = normals;
        CapturingDriver driver;
        velmora::testing::RecordingSceneManager smgr(&driver);
        CRootSceneNode* root = build(o, &CColladaDatabase::DefaultFactory);
        ASSERT_NE(root, nullptr);
        smgr.addChild(root);
        CSkinnedMeshSceneNode* node = nodeOf(root);
        ASSERT_NE(node, nullptr);
        scene::CColladaSkinnedMesh* mesh = skinOf(root);
        EXPECT_EQ(node->getMesh(), mesh);
        EXPECT_EQ(node->getType(), scene::ESNT_COLLADA_MESH);
        EXPECT_EQ(node->getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
        node->getParent()->setPosition(V(1, 2, 3));
        root->OnAnimate(0);

        // Outside a draw: the source's buffers.
        scene::IMeshBuffer* source = mesh->getSource()->getMeshBuffer(0);
        EXPECT_EQ(mesh->getMeshBuffer(0), source);
        node->OnRegisterSceneNode();
        EXPECT_EQ(smgr.registrationsOf(node, scene::ESNRP_SOLID), 1);
        EXPECT_EQ(mesh->getRenderArrays().Position.Data, nullptr); // nothing skinned at registration

        const int before = getProcessBufferHeapAvailableMemory();
        smgr.setSceneNodeRenderPass(scene::ESNRP_SOLID);
        node->render();
        ASSERT_EQ(driver.Draws.size(), 1u);
        const CapturingDriver::Draw& d = driver.Draws[0];
        EXPECT_NE(d.buffer, source);
        EXPECT_EQ(d.positions, kMoved); // the joints' world transformations: the parent's move is theirs too
        EXPECT_EQ(d.arrays.Position.Stride, normals ? 24u : 12u);
        if (normals)
        {
            EXPECT_EQ(d.arrays.Normal.Data, static_cast<u8*>(d.arrays.Position.Data) + 12);
            EXPECT_EQ(d.normals, kMovedNormals);
        }
        else
        {
            EXPECT_EQ(d.arrays.Normal.Data, nullptr);
        }
        EXPECT_LE(d.heapFree, before - int(5 * (normals ? 24 : 12)));
        EXPECT_TRUE(d.world == core::IdentityMatrix && d.world.isIdentity());
        // Afterwards: the node's transformation, no lent block, the heap as before.
        EXPECT_EQ(driver.getTransform(video::ETS_WORLD).getTranslation(), V(1, 2, 3));
        EXPECT_EQ(mesh->getRenderArrays().Position.Data, nullptr);
        EXPECT_EQ(mesh->getRenderArrays().Normal.Data, nullptr);
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), before);
        EXPECT_EQ(mesh->getMeshBuffer(0), source);
        EXPECT_EQ(node->getOwnBufferSize(), 0u);

        // The transparent pass draws nothing of a solid skin.
        driver.Draws.clear();
        smgr.setSceneNodeRenderPass(scene::ESNRP_TRANSPARENT);
        node->render();
        EXPECT_TRUE(driver.Draws.empty());
        root->remove();
        root->drop();
    }
}

//! The default factory, counting the group nodes it makes that are alive.
struct CountingFactory : CColladaFactory
{
    struct Node : CSceneNode
    {
        Node(CColladaDatabase& database, SNode* node, int& alive) : CSceneNode(database, node), Alive(alive)
        {
            ++Alive;
        }
        ~Node() override { --Alive; }
        int& Alive;
    };
    CSceneNode* createNode(CColladaDatabase& database, SNode* node) override
    {
        return new Node(database, node, Alive);
    }
    int Alive = 0;
};

// A skin holds its joints: a joint removed from the scene stays alive,
// detached, at its last transformation, and the skin still draws with it.
// A joint above the skin's node is not held (it lives as long as the node),
// so removing it takes the skin with it. The skin keeps its joints when the
// scene's root goes while the tree below it lives on (as the game does with
// a model's root), and nothing of the scene outlives the tree.
TEST_F(Skins, ARemovedJointStaysAtItsLastTransformation)
{
    struct Case
    {
        const char* name;
        bool underJoint;
        bool rootGoesFirst;
    } cases[] = {{"body a top node", false, false},
                 {"body under j0", true, false},
                 {"the root goes first", false, true},
                 {"body under j0, the root goes first", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkinOptions o = movedJoints();
        o.bodyUnderJoint = c.underJoint;
        CountingFactory factory;
        CapturingDriver driver;
        velmora::testing::RecordingSceneManager smgr(&driver);
        CRootSceneNode* root = build(o, &factory, (std::string(c.name) + ".bdae").c_str());
        ASSERT_NE(root, nullptr);
        smgr.addChild(root);
        root->drop();
        CSkinnedMeshSceneNode* node = nodeOf(root);
        ASSERT_NE(node, nullptr);
        scene::CColladaSkinnedMesh* mesh = skinOf(root);
        root->OnAnimate(0);
        const int made = factory.Alive;
        scene::ISceneNode* j0 = root->getSceneNodeFromName("j0");
        scene::ISceneNode* j1 = root->getSceneNodeFromName("j1");
        ASSERT_TRUE(j0 && j1);
        ASSERT_EQ(mesh->getMatrixCache().size(), 2u);
        EXPECT_EQ(mesh->getMatrixCache()[0].Node, c.underJoint ? nullptr : j0);
        EXPECT_EQ(mesh->getMatrixCache()[1].Node, j1);

        j1->remove();
        EXPECT_EQ(factory.Alive, made);
        EXPECT_EQ(j1->getParent(), nullptr);
        EXPECT_EQ(j1->getReferenceCount(), 1); // the skin's
        EXPECT_EQ(j1->getAbsoluteTransformation().getTranslation(), V(0, 20, 0));

        // The tree below the root, alone in the scene.
        scene::ISceneNode* top = root;
        if (c.rootGoesFirst)
        {
            ASSERT_EQ(root->getChildren().size(), 1u);
            top = *root->getChildren().begin();
            top->grab();
            root->removeChild(top);
            root->remove();
            smgr.addChild(top);
            top->drop();
        }

        top->OnAnimate(1);
        node->OnRegisterSceneNode();
        smgr.setSceneNodeRenderPass(scene::ESNRP_SOLID);
        node->render();
        ASSERT_EQ(driver.Draws.size(), 1u);
        EXPECT_EQ(driver.Draws[0].positions, kMoved);

        if (c.underJoint)
        {
            // j0 takes the skin's node, and the skin, with it.
            j0->remove();
            EXPECT_LT(factory.Alive, made);
        }
        // Removing the scene frees every node and the file.
        top->remove();
        EXPECT_EQ(factory.Alive, 0);
        EXPECT_EQ(Cache->getCachedCount(), 0u);
    }
}

// Skinning off: the source drawn at the node, in the bind shape.
TEST_F(Skins, SkinningOffDrawsTheSourceAtTheNodeInTheBindShape)
{
    CapturingDriver driver;
    velmora::testing::RecordingSceneManager smgr(&driver);
    CRootSceneNode* root = nullptr;
    CSkinnedMeshSceneNode* node = placedNode(smgr, "skin.bdae", root);
    ASSERT_NE(node, nullptr);
    node->setIsSkinningEnabled(false);
    const int before = getProcessBufferHeapAvailableMemory();
    node->OnRegisterSceneNode();
    node->render();
    ASSERT_EQ(driver.Draws.size(), 1u);
    EXPECT_EQ(driver.Draws[0].buffer, skinOf(root)->getSource()->getMeshBuffer(0));
    EXPECT_EQ(driver.Draws[0].world.getTranslation(), V(1, 2, 8));
    EXPECT_EQ(driver.Draws[0].heapFree, before); // nothing lent
    root->drop();
}

// When the heap cannot lend the block, the node skins into a buffer of its
// own, made once; only when that cannot be had either is the source drawn
// with the skinning-off transformation.
TEST_F(Skins, AFullHeapFallsBackToTheNodesOwnBuffer)
{
    CapturingDriver driver;
    velmora::testing::RecordingSceneManager smgr(&driver);
    CRootSceneNode* root = nullptr;
    CSkinnedMeshSceneNode* node = placedNode(smgr, "skin.bdae", root);
    ASSERT_NE(node, nullptr);
    node->OnRegisterSceneNode();

    void* filler = allocProcessBuffer(getProcessBufferHeapAvailableMemory() - 64);
    ASSERT_NE(filler, nullptr);
    const int free = getProcessBufferHeapAvailableMemory();
    ASSERT_LT(free, 5 * 24);
    node->render();
    ASSERT_EQ(driver.Draws.size(), 1u);
    EXPECT_EQ(driver.Draws[0].positions[1], V(6, 11.5f, 7.5f));
    EXPECT_TRUE(driver.Draws[0].world.isIdentity());
    EXPECT_EQ(node->getOwnBufferSize(), 5u * 6);
    const long allocations = alloctest::engineAllocations();
    node->render();
    EXPECT_EQ(alloctest::engineAllocations(), allocations); // kept
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), free);
    EXPECT_EQ(skinOf(root)->getRenderArrays().Position.Data, nullptr);
    releaseProcessBuffer(filler);

    // A node that cannot get its own buffer either.
    CRootSceneNode* other = nullptr;
    CSkinnedMeshSceneNode* poor = placedNode(smgr, "other.bdae", other);
    ASSERT_NE(poor, nullptr);
    poor->OnRegisterSceneNode();
    filler = allocProcessBuffer(getProcessBufferHeapAvailableMemory() - 64);
    driver.Draws.clear();
    alloctest::failEngineAllocations(true);
    poor->render();
    alloctest::failEngineAllocations(false);
    releaseProcessBuffer(filler);
    ASSERT_EQ(driver.Draws.size(), 1u);
    EXPECT_EQ(driver.Draws[0].buffer, skinOf(other)->getSource()->getMeshBuffer(0));
    EXPECT_EQ(driver.Draws[0].world.getTranslation(), V(1, 2, 8)); // A x BS, not the origin
    EXPECT_EQ(poor->getOwnBufferSize(), 0u);
    root->drop();
    other->drop();
}

TEST_F(Skins, BoxesComeFromTheJoints)
{
    SkinOptions boxes = movedJoints();
    boxes.jointBoxes = true;
    struct Case
    {
        const char* name;
        SkinOptions options;
        core::aabbox3df box;
    } cases[] = {
        // Joint boxes (-1..1) under j0 (moved by 10 on x) and j1 (moved by
        // 20 on y, doubled), by their corners.
        {"joint boxes", boxes, core::aabbox3df(-2, -1, -2, 11, 22, 2)},
        // Without: the joints' positions and the source's box (0, 1, 0)-(4,
        // 1, 0) under each joint's skinning matrix: moved by (9, 0, 0) under
        // j0, doubled and moved by (0, 20, 0) under j1.
        {"joint positions", movedJoints(), core::aabbox3df(0, 0, 0, 13, 22, 0)},
    };
    for (const Case& c : cases)
    {
        CRootSceneNode* root = build(c.options, &CColladaDatabase::DefaultFactory,
                                     (std::string(c.name) + ".bdae").c_str());
        ASSERT_NE(root, nullptr);
        scene::CColladaSkinnedMesh* mesh = skinOf(root);
        // Attached at construction: the joints' box at once.
        EXPECT_EQ(mesh->getBoundingBox(), c.box) << c.name;
        root->getSceneNodeFromName("j0")->setPosition(V(0, 0, 0));
        root->getSceneNodeFromName("j1")->setScale(V(1, 1, 1));
        root->OnAnimate(0);
        EXPECT_NE(mesh->getBoundingBox(), c.box) << c.name;
        root->getSceneNodeFromName("j0")->setPosition(V(10, 0, 0));
        root->getSceneNodeFromName("j1")->setScale(V(2, 2, 2));
        root->OnAnimate(1);
        EXPECT_EQ(mesh->getBoundingBox(), c.box) << c.name;
        CSkinnedMeshSceneNode* node = nodeOf(root);
        EXPECT_EQ(&node->getTransformedBoundingBox(), &mesh->getBoundingBox()) << c.name;
        root->drop();
    }
}

// A box counts every joint, also past 255, and a joint found nowhere counts
// as the identity; a skin without joints keeps its source's box. The
// source's box (0, 1, 0)-(2, 1, 0) counts under every joint.
TEST_F(Skins, BoxesOfManyJointsMissingJointsAndNoJoints)
{
    formats::BdaeWriter w;
    std::vector<float> positions = {0, 1, 0, 1, 1, 0, 2, 1, 0};
    Rec geometry = w.library(bdae::Root::Geometries, 1);
    w.geometrySeparate(geometry, "g", {{6, 9, scenetest::bytesOf(positions)}});
    w.meshBuffer(w.meshBuffers(geometry, 1)[0], 0, -1, -1, -1, -1, {0, 1, 2});
    geometry.f32s(bdae::Geometry::Box, {0, 1, 0, 2, 1, 0});
    Rec controllers = w.library(bdae::Root::Controllers, 3);
    formats::BdaeWriter::SkinData many;
    for (int j = 0; j < 300; ++j)
        many.joints.push_back("s" + std::to_string(j));
    many.influenceCounts = {0, 0, 0};
    w.skin(controllers[0], "many", "#g", many);
    formats::BdaeWriter::SkinData missing = many;
    missing.joints = {"s5", "nowhere"};
    w.skin(controllers[1], "missing", "#g", missing);
    formats::BdaeWriter::SkinData none;
    none.influenceCounts = {0, 0, 0};
    w.skin(controllers[2], "none", "#g", none);

    Rec scene = w.library(bdae::Root::VisualScenes, 1).str(bdae::VisualScene::Id, "vs");
    Rec nodes = scene.vec(bdae::VisualScene::Nodes, 303, bdae::Size::Node);
    for (int j = 0; j < 300; ++j)
        nodes[j]
            .str(bdae::Node::Uid, ("s" + std::to_string(j)).c_str())
            .str(bdae::Node::ScopeId, ("s" + std::to_string(j)).c_str())
            .f32s(bdae::Node::Position, {float(j), 0, float(j % 7)})
            .f32s(bdae::Node::Rotation, {0, 0, 0, 1})
            .f32s(bdae::Node::Scale, {1, 1, 1});
    const char* skins[] = {"#many", "#missing", "#none"};
    for (int k = 0; k < 3; ++k)
    {
        nodes[300 + k].f32s(bdae::Node::Rotation, {0, 0, 0, 1}).f32s(bdae::Node::Scale, {1, 1, 1});
        w.instance(w.instances(nodes[300 + k], 1), bdae::Instance::Controller, skins[k]);
    }
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    save("many.bdae", w);

    CRootSceneNode* root = CColladaDatabase::constructScene("many.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    IRootSceneNode* registry = root;
    ASSERT_EQ(registry->Skins.size(), 3u);
    root->OnAnimate(0);
    auto it = registry->Skins.begin();
    EXPECT_EQ((*it)->getBoundingBox(), core::aabbox3df(0, 0, 0, 301, 1, 6));
    ++it;
    EXPECT_EQ((*it)->getMatrixCache()[1].Joint, nullptr);
    EXPECT_EQ((*it)->getBoundingBox(), core::aabbox3df(0, 0, 0, 7, 1, 5));
    ++it;
    EXPECT_EQ((*it)->getBoundingBox(), core::aabbox3df(0, 1, 0, 2, 1, 0));
    root->drop();
}

// The scene construction builds a skin node per skin instance, binds its
// materials and attaches its joints.
TEST_F(Skins, ConstructionBindsMaterialsAndAttachesTheJoints)
{
    formats::BdaeWriter w;
    Rec instance = writeSkinFile(w, movedJoints());
    Rec effect = w.library(bdae::Root::Effects, 1);
    effect.str(bdae::Effect::Id, "fx").f32(bdae::Effect::Transparency, 1);
    w.effectColor(effect, bdae::Effect::Diffuse, {10, 20, 30, 255});
    w.material(w.library(bdae::Root::Materials, 1), "mat", 0);
    w.bindings(instance, {0});
    instance.s32(bdae::Instance::RenderingLayer, 3);
    save("bound.bdae", w);

    CRootSceneNode* root = CColladaDatabase::constructScene("bound.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    CSkinnedMeshSceneNode* node = nodeOf(root);
    ASSERT_NE(node, nullptr);
    scene::CColladaSkinnedMesh* mesh = skinOf(root);
    EXPECT_EQ(node->getMesh(), mesh);
    EXPECT_EQ(mesh->getReferenceCount(), 1); // the node's
    EXPECT_STREQ(mesh->getId(), "skin");
    EXPECT_EQ(mesh->getType(), scene::ECMT_SKINNED);
    EXPECT_EQ(node->getRenderingLayer(), 3);
    ASSERT_EQ(mesh->getMaterialBindings().size(), 1u);
    ASSERT_NE(mesh->getMaterialBindings()[0], nullptr);
    EXPECT_STREQ(mesh->getMaterialBindings()[0]->id.c_str(), "mat");
    ASSERT_EQ(node->getMaterialCount(), 1u);
    EXPECT_STREQ(node->getDatabaseMaterial(0)->getId(), "mat");
    // Attached: both joints found by scope id, the matrices due.
    ASSERT_EQ(mesh->getMatrixCache().size(), 2u);
    EXPECT_EQ(mesh->getMatrixCache()[0].Joint, &root->getSceneNodeFromName("j0")->getAbsoluteTransformation());
    EXPECT_EQ(mesh->getMatrixCache()[1].Joint, &root->getSceneNodeFromName("j1")->getAbsoluteTransformation());
    EXPECT_TRUE(mesh->areMatricesStale());
    root->drop();
}

TEST_F(Skins, DamagedSkinsAndMorphsAreRefused)
{
    typedef formats::BdaeWriter::SkinData Data;
    struct Damage
    {
        const char* name;
        const char* check;
        std::function<void(SkinOptions&)> apply;
    } damages[] = {
        {"null_joint", "skin joint id text",
         [](SkinOptions& o) { o.damage = [](formats::BdaeWriter& w, const Rec& k) { k.ptr(bdae::Skin::Joints + 4, w.add(8)); }; }},
        {"few_binds", "skin inverse binds do not cover its joints",
         [](SkinOptions& o) { o.damage = [](formats::BdaeWriter&, const Rec& k) { k.s32(bdae::Skin::InverseBinds, 1); }; }},
        {"few_boxes", "skin joint boxes do not cover its joints",
         [](SkinOptions& o) {
             o.jointBoxes = true;
             o.damage = [](formats::BdaeWriter&, const Rec& k) { k.s32(bdae::Skin::JointBoxes, 1); };
         }},
        {"few_counts", "skin influence counts do not cover its source's vertices",
         [](SkinOptions& o) { o.damage = [](formats::BdaeWriter&, const Rec& k) { k.s32(bdae::Skin::InfluenceCounts, 4); }; }},
        {"few_pairs", "skin influences do not fit its pairs",
         [](SkinOptions& o) { o.damage = [](formats::BdaeWriter&, const Rec& k) { k.s32(bdae::Skin::Pairs, 5); }; }},
        {"pair_joint", "skin pair joint out of range", [](SkinOptions& o) { o.tweak = [](Data& d) { d.pairs[0].first = 2; }; }},
        {"pair_weight", "skin pair weight out of range", [](SkinOptions& o) { o.tweak = [](Data& d) { d.pairs[5].second = 3; }; }},
        {"no_source", "controller source names no geometry",
         [](SkinOptions& o) { o.damage = [](formats::BdaeWriter&, const Rec& k) { k.str(bdae::Skin::Source, "#nothing"); }; }},
        {"own_source", "controller source chain too long",
         [](SkinOptions& o) { o.damage = [](formats::BdaeWriter&, const Rec& k) { k.str(bdae::Skin::Source, "#skin"); }; }},
        {"short_positions", "deformed mesh positions and normals must be floats", [](SkinOptions& o) { o.shortPositions = true; }},
        {"second_buffer", "deformed mesh buffer has more vertices than its first",
         [](SkinOptions& o) { o.longerSecondBuffer = true; }},
    };
    for (const Damage& d : damages)
    {
        SkinOptions o;
        d.apply(o);
        formats::BdaeWriter w;
        writeSkinFile(w, o);
        expectRefused(w, std::string(d.name) + ".bdae", d.check,
                      [this](const char* name) { return Cache->get(name, true) != nullptr; });
    }
    // Morphs: a target shorter than the base, weights fewer than targets.
    struct MorphDamage
    {
        const char* name;
        const char* check;
        std::vector<float> target;
        std::initializer_list<float> weights;
    } morphs[] = {
        {"short_target", "morph target has fewer vertices than its base", {0, 0, 0, 1, 1, 1}, {0.5f}},
        {"few_weights", "morph weights do not cover its targets", basePositions(), {}},
    };
    for (const MorphDamage& d : morphs)
    {
        formats::BdaeWriter mw;
        Rec g = mw.library(bdae::Root::Geometries, 2);
        writeTriangle(mw, g[0], "base", basePositions(), nullptr);
        mw.geometrySeparate(g[1], "target", {{6, int32_t(d.target.size()), scenetest::bytesOf(d.target)}});
        mw.meshBuffer(mw.meshBuffers(g[1], 1)[0], 0, -1, -1, -1, -1, {0, 1, 0});
        mw.morph(mw.library(bdae::Root::Controllers, 1), "m", "#base", {1}, d.weights);
        expectRefused(mw, std::string(d.name) + ".bdae", d.check,
                      [this](const char* name) { return Cache->get(name, true) != nullptr; });
    }
    // The undamaged file loads.
    formats::BdaeWriter w;
    writeSkinFile(w);
    save("fine.bdae", w);
    EXPECT_NE(Cache->get("fine.bdae", true), nullptr);
}

TEST_F(Skins, ASkinOverAMorphSkinsTheBlend)
{
    formats::BdaeWriter w;
    writeMorphFile(w);
    save("morph.bdae", w);
    CapturingDriver driver;
    velmora::testing::RecordingSceneManager smgr(&driver);
    CRootSceneNode* root = CColladaDatabase::constructScene("morph.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    smgr.addChild(root);
    scene::ISceneNode* holder = root->getSceneNodeFromName("skinned");
    ASSERT_NE(holder, nullptr);
    CSkinnedMeshSceneNode* node = dynamic_cast<CSkinnedMeshSceneNode*>(*holder->getChildren().begin());
    ASSERT_NE(node, nullptr);
    auto* mesh = static_cast<scene::CColladaSkinnedMesh*>(node->getMesh());
    ASSERT_EQ(mesh->getSource()->getType(), scene::ECMT_MORPHING);
    root->OnAnimate(0);
    node->OnRegisterSceneNode(); // the morph blends here
    smgr.setSceneNodeRenderPass(scene::ESNRP_SOLID);
    node->render();
    ASSERT_EQ(driver.Draws.size(), 1u);
    // The blend (base + 1) moved by the joint at (0, 0, 10).
    const std::vector<V> expected = {V(5, 9, 23), V(1, 5, 19), V(-3, 1, 15)};
    EXPECT_EQ(driver.Draws[0].positions, expected);
    root->remove();
    root->drop();
}

TEST_F(Skins, FramesOfSkinnedAndMorphingScenesAllocateNothingAfterTheFirst)
{
    formats::BdaeWriter skinFile, morphFile;
    writeSkinFile(skinFile, movedJoints());
    writeMorphFile(morphFile);
    save("skin.bdae", skinFile);
    save("morph.bdae", morphFile);
    scene::ISceneManager* smgr = Device->getSceneManager();
    ASSERT_NE(smgr->addCameraSceneNode(0, V(0, 0, -80), V(0, 0, 0)), nullptr);
    CRootSceneNode* skinned = CColladaDatabase::constructScene("skin.bdae", true, &CColladaDatabase::DefaultFactory);
    CRootSceneNode* morphing = CColladaDatabase::constructScene("morph.bdae", true, &CColladaDatabase::DefaultFactory);
    ASSERT_TRUE(skinned && morphing);
    smgr->getRootSceneNode()->addChild(skinned);
    smgr->getRootSceneNode()->addChild(morphing);
    IRootSceneNode* registry = morphing;
    CColladaMorphingMesh* morph = *registry->Morphs.begin();
    const int heap = getProcessBufferHeapAvailableMemory();

    auto frame = [&](u32 t) {
        ASSERT_TRUE(driver()->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        smgr->getRootSceneNode()->OnAnimate(t);
        smgr->drawAll();
        driver()->endScene();
    };
    frame(0);
    ASSERT_EQ(positionsOf(morph->getRenderArrays(), 3)[0], V(5, 9, 13)); // blended in the frame
    morph->getWeights()[1] = 1;
    const long before = alloctest::engineAllocations();
    for (u32 t = 1; t < 4; ++t)
        frame(t * 30);
    EXPECT_EQ(alloctest::engineAllocations(), before);
    EXPECT_EQ(positionsOf(morph->getRenderArrays(), 3)[0], V(8, 12, 16));
    EXPECT_FALSE(skinOf(skinned)->areMatricesStale()); // skinned in each frame
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
    skinned->drop();
    morphing->drop();
}
