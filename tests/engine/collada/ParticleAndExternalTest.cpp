/*
 * Scene files are composed with BdaeWriter, saved into the fixture's folder and loaded through
 * CColladaDatabase::constructScene, and the node tree that comes back is then inspected. The tests
 * follow material bindings and forces from the stored records to the particle nodes, and geometry
 * and bindings across two files that refer to each other by name. Factories handed to
 * constructScene show which objects the loader makes and which factory a mesh's database ends up
 * with. The last test turns the same writer to damaged input and expects each file to be refused
 * by a particular check.
 */
#include "SceneFileFixture.h"

#include "CColladaDatabase.h"
#include "CColladaMesh.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CForceSceneNode.h"
#include "CMaterial.h"
#include "CRootSceneNode.h"
#include "MeshFile.h"
#include "RecordingSceneManager.h"

#include <filesystem>
#include <vector>

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

//! A gravity node that records the particle systems bound to it.
struct RecordingGravity : particle_system::CGravityForceSceneNode
{
    using CGravityForceSceneNode::CGravityForceSceneNode;
    // Replaces the base class's binding with a plain record, so a test can see which systems the
    // loader passed in and in which order. The pointers are stored without taking a reference.
    void bind(CParticleSystemSceneNode* system) override { Bound.push_back(system); }
    std::vector<CParticleSystemSceneNode*> Bound;
};

// Handed to constructScene so that gravity forces in the file become RecordingGravity nodes. Made
// lists them in the order the loader asked for them and holds no reference, so its entries may be
// read only while the scene is still alive.
struct ForceFactory : CColladaFactory
{
    particle_system::CForceSceneNode* createParticleSystemGravityForce(CColladaDatabase& database,
                                                                       SForce* force) override
    {
        RecordingGravity* node = new RecordingGravity(database, force);
        Made.push_back(node);
        return node;
    }
    std::vector<RecordingGravity*> Made;
};

// Two emitter instances binding the material "solid" (the second also
// "alpha"), acting on the forces under node "wind_place"; a gravity force
// there and a second one under "elsewhere".
void writeParticleFile(formats::BdaeWriter& w)
{
    // The two effects differ in transparency alone, 1 against 0.5, and the last argument of
    // w.material is the index of the effect used. So "alpha" is the one material expected to come
    // out with a transparent material type.
    Rec effects = w.library(bdae::Root::Effects, 2);
    effects[0].str(bdae::Effect::Id, "solid_fx").f32(bdae::Effect::Transparency, 1);
    effects[1].str(bdae::Effect::Id, "alpha_fx").f32(bdae::Effect::Transparency, 0.5f);
    Rec materials = w.library(bdae::Root::Materials, 2);
    w.material(materials[0], "solid", 0);
    w.material(materials[1], "alpha", 1);
    Rec emitters = w.library(bdae::Root::Emitters, 1);
    w.emitter(emitters[0], "sparks");
    w.force(w.library(bdae::Root::Forces, 1), "grav", 0);

    // The order of these names matters to the test: systems and forces are later picked by
    // position, on the understanding that nodes are built in this order.
    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs",
                            {"fire_a", "fire_b", "wind_place", "elsewhere"});
    Rec a = w.instance(w.instances(top[0], 1), bdae::Instance::Emitter, "#sparks");
    w.bindings(a, {0});
    // "#nobody" matches no node of this file. It checks that a force name without a target is
    // passed over and the load still succeeds.
    a.strings(bdae::Instance::Forces, {"#wind_place", "#nobody"});
    Rec b = w.instance(w.instances(top[1], 1), bdae::Instance::Emitter, "#sparks");
    // The list holds material indices, one for each slot: slot 0 gets "solid" and slot 1 gets
    // "alpha". Slot 0 is therefore the same material in both instances.
    w.bindings(b, {0, 1});
    w.instance(w.instances(top[2], 1), bdae::Instance::Force, "#grav");
    // Both instances name the one stored force "grav", yet each is expected to give a node of its
    // own, which is why the test looks for two entries in Made.
    w.instance(w.instances(top[3], 1), bdae::Instance::Force, "#grav");
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

class ParticlesAndExternals : public SceneFileTest
{
};

} // namespace

TEST_F(ParticlesAndExternals, ParticleNodesShareMaterialsAndBindTheirForces)
{
    formats::BdaeWriter w;
    writeParticleFile(w);
    save("particles.bdae", w);
    ForceFactory factory;
    CRootSceneNode* root = CColladaDatabase::constructScene("particles.bdae", false, &factory);
    ASSERT_NE(root, nullptr);
    IRootSceneNode* registry = root;
    ASSERT_EQ(registry->ParticleSystems.size(), 2u);
    CParticleSystemSceneNode* first = *registry->ParticleSystems.begin();
    // getLast gives a position in the list, as begin does, hence the dereference. The size
    // asserted above guarantees that both positions exist and differ.
    CParticleSystemSceneNode* second = *registry->ParticleSystems.getLast();
    EXPECT_EQ(first->getType(), scene::ESNT_PARTICLE_SYSTEM);
    EXPECT_STREQ(first->getUID(), "sparks");
    EXPECT_EQ(first->getParent()->getType(), scene::ESNT_COLLADA_NODE);
    EXPECT_EQ(first->clone(), nullptr);

    // One material "solid" for both, held once by the cache.
    ASSERT_EQ(first->getMaterialCount(), 1u);
    ASSERT_EQ(second->getMaterialCount(), 2u);
    EXPECT_EQ(first->getDatabaseMaterial(0), second->getDatabaseMaterial(0));
    EXPECT_EQ(registry->Materials.size(), 2u);
    // Two particle systems and the cache make three holders. A count of 4 would mean a leaked
    // reference, and 2 a holder that had not taken its own.
    EXPECT_EQ(first->getDatabaseMaterial(0)->getReferenceCount(), 3);
    EXPECT_EQ(second->getMaterial(1).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);

    // The forces under "wind_place" were bound to the first system only.
    ASSERT_EQ(factory.Made.size(), 2u);
    // Made[0] comes from "wind_place", which precedes "elsewhere" in the visual scene. The exact
    // comparison also fails if the same system is bound twice.
    EXPECT_EQ(factory.Made[0]->Bound, std::vector<CParticleSystemSceneNode*>{first});
    EXPECT_TRUE(factory.Made[1]->Bound.empty());

    // Registered for the transparent pass even hidden; the children not.
    velmora::testing::RecordingSceneManager smgr;
    // The recording manager becomes the root's parent, so it can note what the nodes below it
    // register.
    smgr.addChild(root);
    first->setVisible(false);
    first->OnRegisterSceneNode();
    EXPECT_EQ(smgr.registrationsOf(first, scene::ESNRP_TRANSPARENT), 1);
    // One box for every particle node.
    EXPECT_EQ(&first->getBoundingBox(), &second->getBoundingBox());
    EXPECT_EQ(first->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    // remove undoes addChild and the reference it took, and drop gives back the one that came from
    // constructScene. Both are needed for the tree to go away.
    root->remove();
    root->drop();
}

TEST_F(ParticlesAndExternals, GeometryOfAnotherFileWithBindingsFromTheirOwnFiles)
{
    // Both files go into a subfolder, so the bare name "shapes.bdae" inside level.bdae can be
    // found only by looking beside level.bdae, not in the folder the load starts from.
    std::filesystem::create_directory(Folder.file("lib"));
    // lib/shapes.bdae: the geometry "sep" and the materials "solid" and
    // "alpha" of its own.
    formats::BdaeWriter shapes;
    writeMeshFile(shapes);
    save("lib/shapes.bdae", shapes);
    // lib/level.bdae: one node whose geometry is "#sep" of shapes.bdae; its
    // bindings: this file's material 0, and "alpha" of shapes.bdae.
    formats::BdaeWriter level;
    level.library(bdae::Root::Effects, 1).str(bdae::Effect::Id, "own_fx").f32(bdae::Effect::Transparency, 1);
    level.material(level.library(bdae::Root::Materials, 1), "own", 0);
    Rec top = level.visualScene(level.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"n"});
    Rec g = level.instance(level.instances(top, 1), bdae::Instance::Geometry, "#sep");
    g.str(bdae::Instance::File, "shapes.bdae");
    // Both bindings start out as index 0. The second is then given a file and a URL, and those
    // must win over its index: it should resolve to "alpha", not to "own".
    Rec bindings = level.bindings(g, {0, 0});
    bindings[1].str(bdae::InstanceMaterial::File, "shapes.bdae").str(bdae::InstanceMaterial::Url, "#alpha");
    level.instance(level.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    save("lib/level.bdae", level);

    // A separate factory object with nothing overridden. It exists for its address, which lets the
    // check below tell the factory passed in from DefaultFactory.
    struct OtherFactory : CColladaFactory
    {
    } other;
    CRootSceneNode* root = CColladaDatabase::constructScene("lib/level.bdae", false, &other);
    ASSERT_NE(root, nullptr);
    auto* node = dynamic_cast<scene::CColladaMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
    ASSERT_NE(node, nullptr);
    auto* mesh = static_cast<scene::IColladaMesh*>(node->getMesh());
    // With false the cache loads nothing, so a non-null result proves that building the scene
    // already brought this file in under that path.
    CResFile* shapesFile = Cache->get("lib/shapes.bdae", false);
    ASSERT_NE(shapesFile, nullptr);
    // Built with the default factory, over the other file.
    EXPECT_EQ(mesh->getDatabase().getFactory(), &CColladaDatabase::DefaultFactory);
    EXPECT_EQ(mesh->getDatabase().getResFile(), shapesFile);
    // There is one entry for each of the mesh's three buffers, although level.bdae stores two
    // bindings. The entry left over is null.
    ASSERT_EQ(mesh->getMaterialBindings().size(), 3u);
    EXPECT_STREQ(mesh->getMaterialBindings()[0]->id.c_str(), "own");
    EXPECT_STREQ(mesh->getMaterialBindings()[1]->id.c_str(), "alpha");
    // The binding must point at the record inside the other file's block, so that file has to stay
    // loaded for as long as the mesh uses it.
    EXPECT_EQ(mesh->getMaterialBindings()[1], &shapesFile->getRoot()->materials[1]);
    EXPECT_EQ(mesh->getMaterialBindings()[2], nullptr);
    EXPECT_STREQ(node->getDatabaseMaterial(0)->getId(), "own");
    EXPECT_EQ(node->getMaterial(1).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    // No binding for the third buffer: it draws with its own material.
    EXPECT_EQ(node->getDatabaseMaterial(2), nullptr);
    EXPECT_EQ(&node->getMaterial(2), &mesh->getMeshBuffer(2)->getMaterial());
    EXPECT_EQ(Cache->getCachedCount(), 2u);
    root->drop();
    // The scene was the last user of both files. Dropping it must empty the cache without an
    // explicit unload.
    EXPECT_EQ(Cache->getCachedCount(), 0u);
}

TEST_F(ParticlesAndExternals, DamagedMeshesAreRefused)
{
    // name labels the case and becomes the file name, check identifies the check meant to refuse
    // the file, and damage writes the content. Each case should break one rule and keep the rest
    // valid, or a different check may trip first.
    struct Damage
    {
        const char* name;
        const char* check;
        void (*damage)(formats::BdaeWriter& w);
    } damages[] = {
        {"index past the vertex count", "mesh index past the vertex count",
         [](formats::BdaeWriter& w) {
             Rec g = w.library(bdae::Root::Geometries, 1);
             writeSeparateGeometry(w, g, "g");
             w.meshBuffer(w.meshBuffers(g, 1)[0], 0, -1, -1, -1, -1, {0, 1, 100});
         }},
        {"data past the block", "mesh data outside the block",
         [](formats::BdaeWriter& w) {
             Rec g = w.library(bdae::Root::Geometries, 1);
             Rec sources = writeSeparateGeometry(w, g, "g");
             // The count is overwritten after a valid geometry has been written, so the header
             // promises far more data than the file holds.
             sources[0].s32(bdae::MeshSource::Count, 300000);
             w.meshBuffer(w.meshBuffers(g, 1)[0], 0, -1, -1, -1, -1, {0, 1, 2});
         }},
        {"interleaved data past the block", "mesh data outside the block",
         [](formats::BdaeWriter& w) {
             Rec g = w.library(bdae::Root::Geometries, 1);
             // A stride of 12 for 1000 vertices needs 12000 bytes, but 48 are stored, enough for
             // 4. The indices 0 to 2 are within range, so the size alone is at fault.
             w.geometryInterleaved(g, "g", 12, 1000, {0}, {6}, formats::Bytes(48));
             w.meshBuffer(w.meshBuffers(g, 1)[0], 0, -1, -1, -1, -1, {0, 1, 2});
         }},
        {"missing quantisation", "quantised component without quantisation",
         [](formats::BdaeWriter& w) {
             Rec g = w.library(bdae::Root::Geometries, 1);
             // The data size is right, 8 times 3 being 24, so what remains to be refused is a
             // component of type 2 with no quantisation written for it.
             w.geometryInterleaved(g, "g", 8, 3, {0}, {2}, formats::Bytes(24));
             w.meshBuffer(w.meshBuffers(g, 1)[0], 0, -1, -1, -1, -1, {0, 1, 2});
         }},
        {"type code", "mesh component type",
         [](formats::BdaeWriter& w) {
             Rec g = w.library(bdae::Root::Geometries, 1);
             // Again 12 times 3 gives the 36 bytes stored, which leaves type code 4 as the one
             // thing wrong.
             w.geometryInterleaved(g, "g", 12, 3, {0}, {4}, formats::Bytes(36));
             w.meshBuffer(w.meshBuffers(g, 1)[0], 0, -1, -1, -1, -1, {0, 1, 2});
         }},
        {"source index", "mesh source index out of range",
         [](formats::BdaeWriter& w) {
             Rec g = w.library(bdae::Root::Geometries, 1);
             w.geometryInterleaved(g, "g", 12, 3, {0}, {6}, formats::Bytes(36));
             // The geometry has one source, so index 3 names none. The -1 in the other positions
             // is accepted throughout these cases.
             w.meshBuffer(w.meshBuffers(g, 1)[0], 0, 3, -1, -1, -1, {0, 1, 2});
         }},
        {"binding index", "material binding index out of range",
         [](formats::BdaeWriter& w) {
             Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"n"});
             // No materials library is written, so even index 0 is out of range.
             w.bindings(w.instance(w.instances(top, 1), bdae::Instance::Emitter, "#e"), {0});
         }},
    };
    for (const Damage& d : damages)
    {
        formats::BdaeWriter w;
        d.damage(w);
        // The callback reports whether a scene was built. A non-null root would mean that the
        // damaged file got through.
        expectRefused(w, std::string(d.name) + ".bdae", d.check, [](const char* name) {
            return CColladaDatabase::constructScene(name, &CColladaDatabase::DefaultFactory) != nullptr;
        });
    }
}
