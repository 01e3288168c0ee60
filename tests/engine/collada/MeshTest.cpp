#include "SceneFileFixture.h"

#include "CColladaDatabase.h"
#include "CColladaMesh.h"
#include "CColladaMeshBuffer.h"
#include "CColladaMeshSceneNode.h"
#include "CMaterial.h"
#include "CRecordingVideoDriver.h"
#include "CRootSceneNode.h"
#include "MeshFile.h"
#include "RecordingSceneManager.h"

#include <vector>

using namespace irr;
using namespace irr::collada;
using namespace scenetest;
typedef video::S3DVertexComponentArrays Arrays;

namespace
{

class Meshes : public SceneFileTest
{
protected:
    void SetUp() override
    {
        SceneFileTest::SetUp();
        formats::BdaeWriter w;
        writeMeshFile(w);
        save("mesh.bdae", w);
        // The image entry in the written file names this texture, so it is saved under exactly
        // that name.
        saveTga("tex.tga", 200, 10, 30);
    }
};

//! A scene manager that accepts registrations only when told to.
struct PickySceneManager : velmora::testing::RecordingSceneManager
{
    using RecordingSceneManager::RecordingSceneManager;
    // The call is recorded before the answer is given, so a refused registration still shows up in
    // Registrations. The return value is what tells the node whether it was accepted: 0 stands for
    // culled.
    u32 registerNodeForRendering(scene::ISceneNode* node, scene::E_SCENE_NODE_RENDER_PASS pass) override
    {
        RecordingSceneManager::registerNodeForRendering(node, pass);
        return Accept ? 1 : 0;
    }
    bool Accept = true;
};

//! A static mesh that records the preparation steps asked of it.
struct RecordingMesh : scene::CColladaMesh
{
    using CColladaMesh::CColladaMesh;
    // Both overrides only note the call and do not forward to CColladaMesh, so tests see the exact
    // sequence of steps and times without any side effect of the real preparation.
    void onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step) override { Steps.push_back(step); }
    void OnAnimate(u32 timeMs) override { Animated.push_back(timeMs); }
    std::vector<E_PREPARE_BUFFER_STEP> Steps;
    std::vector<u32> Animated;
};

//! The default factory, with recording meshes.
struct RecordingFactory : CColladaFactory
{
    // Every geometry becomes a RecordingMesh, which is what makes the static_cast of a node's mesh
    // further down valid. A null geometry gives a null mesh instead of being dereferenced.
    scene::IColladaMesh* createGeometry(CColladaDatabase& database, SGeometry* geometry) override
    {
        return geometry ? new RecordingMesh(database, *geometry) : nullptr;
    }
};

// Steps through the child list one by one, since the index is only a position in it. An index at
// or past the end gives null, but the node itself must not be null.
scene::ISceneNode* child(const scene::ISceneNode* node, size_t i)
{
    auto it = node->getChildren().begin();
    for (size_t k = 0; k < i && it != node->getChildren().end(); ++k)
        ++it;
    return it != node->getChildren().end() ? *it : nullptr;
}

} // namespace

TEST_F(Meshes, SeparateSourcesKeepTheDefaultStrides)
{
    CColladaDatabase h("mesh.bdae", &CColladaDatabase::DefaultFactory);
    scene::IColladaMesh* mesh = h.constructGeometry("sep", 0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getType(), scene::ECMT_STATIC);
    EXPECT_STREQ(mesh->getId(), "sep");
    ASSERT_EQ(mesh->getMeshBufferCount(), 3u);
    EXPECT_EQ(mesh->getMaterialBindings().size(), 3u);
    EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), nullptr);
    // Addresses are compared, not values: the mesh hands out the box stored in the database's
    // geometry record. Setting another box afterwards therefore leaves the written one, whose
    // maximum comes from vertex 99: (99, 198, 297).
    EXPECT_EQ(&mesh->getBoundingBox(), &h.getGeometry(0)->box);
    mesh->setBoundingBox(core::aabbox3df(5, 5, 5, 6, 6, 6));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(99, 198, 297));

    scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
    EXPECT_EQ(b->getVertexType(), video::EVT_COMPONENT_ARRAYS);
    EXPECT_EQ(b->getIndexType(), video::EIT_16BIT);
    EXPECT_EQ(b->getVertexCount(), 100u); // 300 position values
    EXPECT_EQ(b->getIndexCount(), 3u);
    EXPECT_EQ(b->getIndices()[2], 2);
    const Arrays& a = *static_cast<const Arrays*>(b->getVertices());
    const SMeshSource* sources = h.getGeometry(0)->mesh.sources();
    EXPECT_EQ(a.Position.Type, 6u);
    // The arrays point straight at the source data held by the database, with no copy in between.
    // The stride of 12 is three floats, and the colours' 4 is four bytes.
    EXPECT_EQ(a.Position.Data, sources[0].data.get());
    EXPECT_EQ(a.Position.Stride, 12u);
    EXPECT_EQ(a.Normal.Data, sources[1].data.get());
    EXPECT_EQ(a.Normal.Stride, 12u);
    EXPECT_EQ(a.Color0.Type, 1u);
    EXPECT_EQ(a.Color0.Data, sources[2].data.get());
    EXPECT_EQ(a.Color0.Stride, 4u);
    // A component without a source has null data but keeps its default stride, here 8 for two
    // floats. Presence must be judged by Data, not by Stride.
    EXPECT_EQ(a.TexCoord0.Data, nullptr);
    EXPECT_EQ(a.TexCoord0.Stride, 8u);
    const scene::IMeshBuffer* cb = b;
    EXPECT_EQ(cb->getPosition(7), core::vector3df(7, 14, 21));
    EXPECT_EQ(b->getNormal(7), core::vector3df(0, 0, -1));

    // Without positions: no vertices, and a zeroed position, never null.
    scene::IMeshBuffer* empty = mesh->getMeshBuffer(2);
    EXPECT_EQ(empty->getVertexCount(), 0u);
    EXPECT_EQ(static_cast<const Arrays*>(empty->getVertices())->Position.Data, nullptr);
    EXPECT_EQ(static_cast<const scene::IMeshBuffer*>(empty)->getPosition(3), core::vector3df(0, 0, 0));
    EXPECT_EQ(empty->getTCoords(3, 2), core::vector2df(0, 0));

    // Change ids and hints.
    const u32 v = b->getChangedID_Vertex(), i = b->getChangedID_Index();
    // Change ids move only for the sides named: EBT_NONE touches neither, while
    // EBT_VERTEX_AND_INDEX raises each by exactly one.
    b->setDirty(scene::EBT_NONE);
    EXPECT_EQ(b->getChangedID_Vertex(), v);
    EXPECT_EQ(b->getChangedID_Index(), i);
    b->setDirty(scene::EBT_VERTEX_AND_INDEX);
    EXPECT_EQ(b->getChangedID_Vertex(), v + 1);
    EXPECT_EQ(b->getChangedID_Index(), i + 1);
    // The hint is set for the index side alone, so the vertex side must still report EHM_NEVER.
    b->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_INDEX);
    EXPECT_EQ(b->getHardwareMappingHint_Vertex(), scene::EHM_NEVER);
    EXPECT_EQ(b->getHardwareMappingHint_Index(), scene::EHM_STATIC);
    mesh->drop();
}

TEST_F(Meshes, InterleavedSourcesTakeTheBlockStrideAndQuantisation)
{
    CColladaDatabase h("mesh.bdae", &CColladaDatabase::DefaultFactory);
    scene::IColladaMesh* mesh = h.constructGeometry(1, 0);
    ASSERT_NE(mesh, nullptr);
    scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
    EXPECT_EQ(b->getVertexCount(), 4u);
    const Arrays& a = *static_cast<const Arrays*>(b->getVertices());
    const SMeshVertexBlock* block = h.getGeometry(1)->mesh.vertexBlock();
    EXPECT_EQ(a.Position.Type, 2u);
    EXPECT_EQ(a.Position.Data, block->vertices.get());
    EXPECT_EQ(a.Position.Stride, 16u);
    EXPECT_EQ(a.PositionScale, core::vector3df(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(a.PositionOffset, core::vector3df(1, 2, 3));
    EXPECT_EQ(a.TexCoord0.Type, 2u);
    // Each component points into the one shared block at its own byte offset, 0, 8 or 12, and all
    // step by the block's 16 bytes.
    EXPECT_EQ(a.TexCoord0.Data, block->vertices.get() + 8);
    EXPECT_EQ(a.TexCoord0.Stride, 16u);
    EXPECT_FLOAT_EQ(a.TexCoord0Scale[0], 0.01f);
    EXPECT_FLOAT_EQ(a.TexCoord0Scale[1], 0.01f);
    EXPECT_EQ(a.Color0.Data, block->vertices.get() + 12);
    EXPECT_EQ(a.Color0.Stride, 16u);
    EXPECT_EQ(a.Normal.Data, nullptr);
    // The block stride is given even to a component the buffer lacks, unlike the separate sources,
    // where the default stays.
    EXPECT_EQ(a.Normal.Stride, 16u);
    // The second coordinates keep no quantisation.
    EXPECT_FLOAT_EQ(a.TexCoord1Scale[0], 0);
    // De-quantised through the arrays' accessor: vertex 2 is (10, 10) x 0.5 + offset.
    Arrays::SAccessorEx<core::vector3d, s16> positions = {};
    // The accessor must be asked for the stored type, s16, and 0 means success. For vertex 2, x is
    // 10 x 0.5 + 1 = 6, y is 10 x 0.5 + 2 = 7 and z is 0 x 0.5 + 3 = 3.
    ASSERT_EQ(a.getPositionAccessor(positions), 0);
    EXPECT_EQ(positions[2], core::vector3df(6, 7, 3));
    // Not float: no position through the constant accessor.
    EXPECT_EQ(static_cast<const scene::IMeshBuffer*>(b)->getPosition(2), core::vector3df(0, 0, 0));
    mesh->drop();
}

TEST_F(Meshes, ProxyAndReferenceBuffers)
{
    CColladaDatabase h("mesh.bdae", &CColladaDatabase::DefaultFactory);
    scene::IColladaMesh* mesh = h.constructGeometry("sep", 0);
    ASSERT_NE(mesh, nullptr);
    scene::IMeshBuffer* target = mesh->getMeshBuffer(0);

    // Positions and normals interleaved with a stride of 24: the proxy still
    // steps 12 bytes.
    std::vector<float> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Arrays arrays;
    arrays.Position.Data = data.data();
    arrays.Position.Stride = 24;
    arrays.Normal.Data = data.data() + 3;
    arrays.TexCoord0.Data = data.data();
    CMeshBufferProxy proxy;
    proxy.Target = target;
    proxy.Arrays = &arrays;
    EXPECT_EQ(proxy.getPosition(1), core::vector3df(4, 5, 6));
    // Normals start at the fourth float, and 12 bytes further on are 7, 8, 9; with the stride of
    // 24 it would have been 10, 11, 12. Texture coordinates step 8 bytes, so vertex 1 reads the
    // third and fourth floats.
    EXPECT_EQ(proxy.getNormal(1), core::vector3df(7, 8, 9));
    EXPECT_EQ(proxy.getTCoords(1, 1), core::vector2df(3, 4));
    EXPECT_EQ(proxy.getVertices(), &arrays);
    EXPECT_EQ(proxy.getIndices(), target->getIndices());
    EXPECT_EQ(proxy.getIndexCount(), 3u);
    EXPECT_EQ(&proxy.getMaterial(), &target->getMaterial());
    EXPECT_EQ(&proxy.getBoundingBox(), &target->getBoundingBox());
    // The count comes from the target, not from the proxy's arrays, which hold far less than 100
    // vertices here. Only small vertex numbers may be read through this proxy.
    EXPECT_EQ(proxy.getVertexCount(), 100u);
    const u32 id = target->getChangedID_Vertex();
    proxy.setDirty(scene::EBT_VERTEX);
    EXPECT_EQ(target->getChangedID_Vertex(), id + 1);

    video::SMaterial material;
    u16 indices[3] = {2, 1, 0};
    core::aabbox3df box(0, 0, 0, 1, 1, 1);
    scene::CColladaMeshBufferRef ref(material, arrays, 2, indices, 3, box);
    EXPECT_EQ(ref.getPosition(1), core::vector3df(7, 8, 9)); // its stride, 24
    EXPECT_EQ(ref.getVertexCount(), 2u);
    EXPECT_EQ(ref.getIndices(), indices);
    const u32 v = ref.getChangedID_Vertex(), i = ref.getChangedID_Index();
    // Passing the same references again still raises both ids, because the call does not compare
    // them with the old ones.
    ref.setReferences(material, arrays, 2, indices, 3, box);
    EXPECT_EQ(ref.getChangedID_Vertex(), v + 1);
    EXPECT_EQ(ref.getChangedID_Index(), i + 1);
    mesh->drop();
}

TEST_F(Meshes, NodesRegisterAndDrawEachSideInItsPass)
{
    video::CRecordingVideoDriver driver;
    PickySceneManager smgr(&driver);
    RecordingFactory factory;
    CRootSceneNode* root = CColladaDatabase::constructScene("mesh.bdae", false, &factory);
    ASSERT_NE(root, nullptr);
    smgr.addChild(root);
    scene::ISceneNode* group = child(root, 0);
    // Each file node is a group with its mesh node as only child.
    auto* mixed = dynamic_cast<scene::CColladaMeshSceneNode*>(child(child(group, 0), 0));
    auto* alphaOnly = dynamic_cast<scene::CColladaMeshSceneNode*>(child(child(group, 1), 0));
    auto* other = dynamic_cast<scene::CColladaMeshSceneNode*>(child(child(group, 2), 0));
    ASSERT_TRUE(mixed && alphaOnly && other);
    EXPECT_EQ(mixed->getType(), scene::ESNT_COLLADA_MESH);
    EXPECT_STREQ(mixed->getUID(), "sep"); // no file node: the mesh's id
    EXPECT_STREQ(mixed->getParent()->getName(), "m_sep");

    // One shared database material per id; the extra binding is ignored.
    IRootSceneNode* registry = root;
    EXPECT_EQ(registry->Materials.size(), 2u);
    EXPECT_EQ(mixed->getDatabaseMaterial(0), other->getDatabaseMaterial(0));
    EXPECT_EQ(mixed->getDatabaseMaterial(1), alphaOnly->getDatabaseMaterial(0));
    EXPECT_EQ(mixed->getDatabaseMaterial(1), other->getDatabaseMaterial(2));
    // The four slots are buffers 0 and 2 of the first node and buffers 0 and 1 of the third. The
    // third node's fourth binding is also solid but has no buffer, so it must not add a reference.
    EXPECT_EQ(mixed->getDatabaseMaterial(0)->getReferenceCount(), 5); // cache + four slots
    EXPECT_EQ(mixed->getMaterialCount(), 3u);
    EXPECT_EQ(mixed->getMaterial(1).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);

    struct Case
    {
        scene::CColladaMeshSceneNode* node;
        int solid, transparent;
    } cases[] = {{mixed, 1, 1}, {alphaOnly, 0, 1}};
    for (const Case& c : cases)
    {
        smgr.Registrations.clear();
        // A node registers once per pass in which it has something to draw, not once per buffer:
        // the mixed node has two solid buffers but one solid registration.
        c.node->OnRegisterSceneNode();
        EXPECT_EQ(smgr.registrationsOf(c.node, scene::ESNRP_SOLID), c.solid);
        EXPECT_EQ(smgr.registrationsOf(c.node, scene::ESNRP_TRANSPARENT), c.transparent);
    }
    auto* mesh = static_cast<RecordingMesh*>(mixed->getMesh());
    // Two passes were registered, yet the mesh was asked to prepare only once.
    ASSERT_EQ(mesh->Steps.size(), 1u);
    EXPECT_EQ(mesh->Steps[0], scene::IColladaMesh::EPBS_REGISTER);

    // Each pass draws its own side: buffers 0 and 2 solid, 1 transparent.
    struct Pass
    {
        scene::E_SCENE_NODE_RENDER_PASS pass;
        std::vector<u32> buffers;
    } passes[] = {{scene::ESNRP_SOLID, {0, 2}}, {scene::ESNRP_TRANSPARENT, {1}}, {scene::ESNRP_NONE, {0, 2}}};
    // ESNRP_NONE is expected to draw the solid side, the same buffers as ESNRP_SOLID.
    for (const Pass& p : passes)
    {
        driver.clearRecords();
        smgr.setSceneNodeRenderPass(p.pass);
        mixed->render();
        const auto calls = driver.callsOf(video::CRecordingVideoDriver::ECK_MESH_BUFFER);
        ASSERT_EQ(calls.size(), p.buffers.size()) << p.pass;
        for (size_t k = 0; k < calls.size(); ++k)
            EXPECT_EQ(calls[k].MeshBuffer, mesh->getMeshBuffer(p.buffers[k])) << p.pass;
    }
    EXPECT_EQ(mesh->Steps.back(), scene::IColladaMesh::EPBS_RENDER);

    // Culled: no preparation for that frame.
    mesh->Steps.clear();
    smgr.Accept = false;
    mixed->OnRegisterSceneNode();
    EXPECT_TRUE(mesh->Steps.empty());
    smgr.Accept = true;

    // Hidden: neither registration nor animation.
    mixed->setVisible(false);
    smgr.Registrations.clear();
    mixed->OnRegisterSceneNode();
    mixed->OnAnimate(5);
    EXPECT_TRUE(smgr.Registrations.empty());
    EXPECT_TRUE(mesh->Animated.empty());
    mixed->setVisible(true);
    mixed->OnAnimate(5);
    EXPECT_EQ(mesh->Animated, std::vector<u32>{5});

    // A material turned transparent moves its buffer at the next registration.
    mixed->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    mixed->OnRegisterSceneNode();
    EXPECT_EQ(mixed->getTransparentCount(), 1u); // cached until told
    mixed->notifyMaterialChanged();
    mixed->OnRegisterSceneNode();
    EXPECT_EQ(mixed->getTransparentCount(), 3u);
    EXPECT_EQ(mixed->getSolidCount(), 0u);

    // Read-only materials: the buffers' own (solid, default) materials.
    alphaOnly->setReadOnlyMaterials(false);
    EXPECT_TRUE(alphaOnly->isReadOnlyMaterials());
    // The split into solid and transparent is cached, so the node has to be told before its only
    // buffer can move from the transparent to the solid side.
    alphaOnly->notifyMaterialChanged();
    smgr.Registrations.clear();
    alphaOnly->OnRegisterSceneNode();
    EXPECT_EQ(smgr.registrationsOf(alphaOnly, scene::ESNRP_SOLID), 1);
    EXPECT_EQ(smgr.registrationsOf(alphaOnly, scene::ESNRP_TRANSPARENT), 0);
    driver.clearRecords();
    smgr.setSceneNodeRenderPass(scene::ESNRP_SOLID);
    alphaOnly->render();
    ASSERT_EQ(driver.Materials.size(), 1u);
    EXPECT_EQ(driver.Materials[0].MaterialType, video::EMT_SOLID);

    // The root is first taken out of the scene manager, then the reference received from
    // constructScene is given up. Driver, manager and factory are declared earlier and so outlive
    // it.
    root->remove();
    root->drop();
}

TEST_F(Meshes, TheRootGivesBackEachCachedMaterialOnce)
{
    CRootSceneNode* root = CColladaDatabase::constructScene("mesh.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    IRootSceneNode* registry = root;
    ASSERT_EQ(registry->Materials.size(), 2u);
    CMaterial* material = *registry->Materials.begin();
    // This extra reference keeps the material alive past the root, so that its count can still be
    // read after the drop.
    material->grab();
    EXPECT_EQ(material->getReferenceCount(), 6); // cache, four node slots, ours
    root->drop();
    // Of six references, the cache's one and the four slots' must each go exactly once, leaving
    // ours. A higher count would mean a leak, a lower one a double release.
    EXPECT_EQ(material->getReferenceCount(), 1);
    material->drop();
    EXPECT_EQ(Cache->getCachedCount(), 0u);
}
