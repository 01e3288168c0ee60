/*
 * Writes a small scene file before each test, builds scene nodes from it and checks the tree,
 * cameras, lights, forces, reference counts and cached files. Scenes come from the static
 * construct calls of CColladaDatabase, from single elements built by a database object on the
 * stack, or from the scene manager. A root handed back by a construct call belongs to the test,
 * which drops it at the end; several tests then read the cache count to see whether the file went
 * with it. Nodes are mostly found by their position among their siblings, so the order of nodes in
 * the construction file matters here. The last test damages files in one place each and expects a
 * named check to refuse them.
 */
#include "SceneFileFixture.h"

#include "CColladaBinaryFileLoader.h"
#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CColladaLightSceneNode.h"
#include "CEmptySceneNode.h"
#include "CForceSceneNode.h"
#include "CRootSceneNode.h"
#include "ConstructionFile.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "RecordingAnimator.h"

#include <cmath>
#include <vector>

using namespace irr;
using namespace irr::collada;
using namespace scenetest;

namespace
{

// Copies the child list into a vector so that tests can count and index it. The pointers carry no
// reference of their own: they hold only while the parent keeps its children.
std::vector<scene::ISceneNode*> childrenOf(const scene::ISceneNode* node)
{
    std::vector<scene::ISceneNode*> out;
    for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
        out.push_back(*it);
    return out;
}

// An index past the last child gives null instead of reading outside the vector. The node itself
// must not be null, which also applies to the inner call in child(child(root, 0), 0).
scene::ISceneNode* child(const scene::ISceneNode* node, size_t i)
{
    std::vector<scene::ISceneNode*> c = childrenOf(node);
    return i < c.size() ? c[i] : nullptr;
}

// Compares each component within 1e-5, so rounding in transforms does not fail a test.
void expectVector(const core::vector3df& v, f32 x, f32 y, f32 z)
{
    EXPECT_NEAR(v.X, x, 1e-5f);
    EXPECT_NEAR(v.Y, y, 1e-5f);
    EXPECT_NEAR(v.Z, z, 1e-5f);
}

// Gives each test a freshly written "scene.bdae"; tests open it by that relative name and use Path
// where the full name is expected.
class SceneConstruction : public SceneFileTest
{
protected:
    void SetUp() override
    {
        SceneFileTest::SetUp();
        formats::BdaeWriter w;
        writeConstructionFile(w);
        Path = save("scene.bdae", w);
    }
    void TearDown() override
    {
        // The flag is static and outlives a test. Resetting it here also covers a test that an
        // ASSERT ended early; otherwise later tests would build optimized trees.
        CColladaDatabase::OptimizeSceneNodes = false;
        SceneFileTest::TearDown();
    }

    // What save() returned for the file; the root must report the same text as its UID and as its
    // "Source" attribute.
    std::string Path;
};

//! Counts its registrations.
struct CountingNode : scene::CEmptySceneNode
{
    CountingNode() : scene::CEmptySceneNode(-1) {}
    // Counts the call, then passes it on to the base so that the node still registers as usual. A
    // count above zero shows that the root let registration through to its children.
    void OnRegisterSceneNode() override
    {
        ++Registered;
        scene::CEmptySceneNode::OnRegisterSceneNode();
    }
    int Registered = 0;
};

} // namespace

// With optimizing off, a file node becomes a group node and its instances become children of that
// group. The group holds the name and the transform, the element below it stays unnamed at the
// origin.
TEST_F(SceneConstruction, TreeHasOneNodePerFileNodeAndTheElementsAsChildren)
{
    CRootSceneNode* root = CColladaDatabase::constructScene("scene.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getType(), scene::ESNT_COLLADA_ROOT);
    ASSERT_EQ(childrenOf(root).size(), 1u);
    scene::ISceneNode* world = child(root, 0);
    EXPECT_EQ(world->getType(), scene::ESNT_COLLADA_NODE);
    EXPECT_STREQ(world->getName(), "World");
    // The visual scene's node has a name but an empty UID, unlike "grp" below, which answers with
    // both.
    EXPECT_STREQ(world->getUID(), "");

    std::vector<scene::ISceneNode*> top = childrenOf(world);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_STREQ(top[0]->getName(), "grp");
    EXPECT_STREQ(top[1]->getName(), "empty");
    EXPECT_STREQ(top[2]->getName(), "target");
    scene::ISceneNode* grp = top[0];
    expectVector(grp->getPosition(), 1, 2, 3);
    expectVector(grp->getScale(), 2, 2, 2);
    EXPECT_STREQ(grp->getUID(), "grp");
    EXPECT_STREQ(grp->getScopeID(), "scopeA");
    EXPECT_STREQ(grp->getUserPropertyStr(), "prop=1");
    EXPECT_STREQ(static_cast<collada::CSceneNode*>(grp)->getUserProperty()->text.c_str(), "prop=1");
    // Without a user property both getters give null, not an empty text.
    EXPECT_EQ(static_cast<collada::CSceneNode*>(top[1])->getUserProperty(), nullptr);
    EXPECT_EQ(top[1]->getUserPropertyStr(), nullptr);
    // An empty file node: an empty group with its transform.
    EXPECT_TRUE(childrenOf(top[1]).empty());
    expectVector(top[1]->getPosition(), 4, 5, 6);

    std::vector<scene::ISceneNode*> g = childrenOf(grp);
    ASSERT_EQ(g.size(), 4u);
    for (scene::ISceneNode* n : g)
        EXPECT_EQ(n->getType(), scene::ESNT_COLLADA_NODE);
    expectVector(g[0]->getPosition(), 7, 8, 9);
    ASSERT_EQ(childrenOf(g[0]).size(), 1u);
    EXPECT_EQ(child(g[0], 0)->getType(), scene::ESNT_COLLADA_CAMERA);
    EXPECT_STREQ(child(g[0], 0)->getName(), "");
    // The offset (7, 8, 9) sits on the group above; if the camera carried it too, it would be
    // applied twice.
    expectVector(child(g[0], 0)->getPosition(), 0, 0, 0);
    EXPECT_EQ(child(g[1], 0)->getType(), scene::ESNT_LIGHT);
    // The force of an unknown type builds nothing.
    std::vector<scene::ISceneNode*> forces = childrenOf(g[2]);
    // The file node has three instances, but only two of them yield a node, so the indices here
    // count built nodes and not instances.
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_NE(dynamic_cast<particle_system::CGravityForceSceneNode*>(forces[0]), nullptr);
    EXPECT_NE(dynamic_cast<particle_system::CWindForceSceneNode*>(forces[1]), nullptr);
    EXPECT_EQ(forces[0]->getType(), scene::ESNT_COLLADA_FORCE);
    // Every force node answers with one shared box.
    EXPECT_EQ(&forces[0]->getBoundingBox(), &forces[1]->getBoundingBox());
    EXPECT_EQ(forces[0]->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    // A camera instance whose record is missing adds nothing.
    ASSERT_EQ(childrenOf(g[3]).size(), 1u);
    // The child node of the file is still built although the instance beside it failed, so it is
    // the only child and stands at index 0.
    EXPECT_STREQ(child(g[3], 0)->getName(), "orphan");

    // The root's lists.
    IRootSceneNode* registry = root;
    // Cameras and lights enter these lists while the tree is built, however deep they sit below
    // the root.
    EXPECT_EQ(registry->Cameras.size(), 1u);
    EXPECT_EQ(registry->Lights.size(), 1u);
    root->drop();
}

// With optimizing on, a file node with a single instance is replaced by the element itself, which
// takes over the name and transform: g[0] is now the camera "cam_node" at (7, 8, 9), where the
// plain tree has a group with an unnamed camera below it.
TEST_F(SceneConstruction, OptimizedNodesPutTheSingleElementInPlace)
{
    // Must be set before the scene is constructed, since it decides which nodes are created.
    // TearDown clears it.
    CColladaDatabase::OptimizeSceneNodes = true;
    CRootSceneNode* root = CColladaDatabase::constructScene("scene.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    scene::ISceneNode* grp = child(child(root, 0), 0);
    std::vector<scene::ISceneNode*> g = childrenOf(grp);
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0]->getType(), scene::ESNT_COLLADA_CAMERA);
    EXPECT_STREQ(g[0]->getName(), "cam_node");
    expectVector(g[0]->getPosition(), 7, 8, 9);
    EXPECT_EQ(g[1]->getType(), scene::ESNT_LIGHT);
    EXPECT_STREQ(g[1]->getName(), "light_node");
    // Three instances: a group as before.
    EXPECT_EQ(g[2]->getType(), scene::ESNT_COLLADA_NODE);
    EXPECT_EQ(childrenOf(g[2]).size(), 2u);
    // A single instance that yields nothing: a group stands in and keeps the
    // child.
    EXPECT_EQ(g[3]->getType(), scene::ESNT_COLLADA_NODE);
    EXPECT_STREQ(g[3]->getName(), "missing_cam");
    EXPECT_STREQ(g[3]->getUID(), "missing_cam");
    ASSERT_EQ(childrenOf(g[3]).size(), 1u);
    EXPECT_STREQ(child(g[3], 0)->getName(), "orphan");
    root->drop();
}

// resetTransform puts back the position and scale from the file. With false it touches the node
// alone, with true also the nodes below it.
TEST_F(SceneConstruction, ResetTransformRestoresTheStoredTransform)
{
    CRootSceneNode* root = CColladaDatabase::constructScene("scene.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    scene::ISceneNode* grp = child(child(root, 0), 0);
    // Optimizing is off, so this is the group around the camera, the node that holds the stored
    // (7, 8, 9).
    scene::ISceneNode* cam = child(grp, 0);
    grp->setPosition(core::vector3df(-1, -1, -1));
    grp->setScale(core::vector3df(5, 5, 5));
    cam->setPosition(core::vector3df(-2, -2, -2));
    grp->resetTransform(false);
    expectVector(grp->getPosition(), 1, 2, 3);
    expectVector(grp->getScale(), 2, 2, 2);
    // The child keeps its changed place, because the reset above did not go down the tree.
    expectVector(cam->getPosition(), -2, -2, -2);
    grp->setPosition(core::vector3df(-1, -1, -1));
    grp->resetTransform(true);
    expectVector(grp->getPosition(), 1, 2, 3);
    expectVector(cam->getPosition(), 7, 8, 9);

    // A node without a file node keeps what it was given.
    collada::CSceneNode* bare = CColladaDatabase::DefaultFactory.createNode(
        const_cast<CColladaDatabase&>(root->IRootSceneNode::getDatabase()), 0);
    // UID and scope fall back to empty texts, the user property to null and the id to -1, so
    // callers can compare the first two without a null check.
    EXPECT_STREQ(bare->getUID(), "");
    EXPECT_STREQ(bare->getScopeID(), "");
    EXPECT_EQ(bare->getUserPropertyStr(), nullptr);
    EXPECT_EQ(bare->getID(), -1);
    bare->setPosition(core::vector3df(3, 3, 3));
    bare->resetTransform(false);
    // There is no stored transform to go back to, so the reset leaves (3, 3, 3) and does not move
    // the node to the origin.
    expectVector(bare->getPosition(), 3, 3, 3);
    bare->drop();
    root->drop();
}

// Checks the root's names first, then how AnimationMode decides whether animation and registration
// reach the children. A child with a recording animator and a registration counter serves as the
// probe.
TEST_F(SceneConstruction, RootNamesItsFileAndCullsAsOneBoxInModeZero)
{
    scene::ISceneManager* smgr = Device->getSceneManager();
    CRootSceneNode* root = CColladaDatabase::constructScene("scene.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getUID(), Path.c_str());
    EXPECT_STREQ(root->getScopeID(), "");
    EXPECT_EQ(root->getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
    io::IAttributes* attributes = fs()->createEmptyAttributes();
    if (attributes)
    {
        root->serializeAttributes(attributes);
        EXPECT_EQ(std::string(attributes->getAttributeAsString("Source").c_str()), Path);
        attributes->drop();
    }

    // The camera stands at the origin and looks along +z, so a root at z = 50 is in view and one
    // at z = -50 is behind it.
    scene::ICameraSceneNode* camera =
        smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    smgr->setActiveCamera(camera);
    camera->OnRegisterSceneNode();

    smgr->getRootSceneNode()->addChild(root);
    // The test keeps its own reference beside the one the root takes in addChild, so the counter
    // can be read until the drop at the end.
    CountingNode* counted = new CountingNode();
    root->addChild(counted);
    velmora::testing::RecordingAnimator* animator = new velmora::testing::RecordingAnimator();
    counted->addAnimator(animator);

    // Mode 0 tests the root's box against the view: out of sight the children get neither call, in
    // sight they get both. Mode 1 gives them both calls even behind the camera. Mode 2 registers
    // them but does not animate them.
    struct Case
    {
        s32 mode;
        f32 z; // the root's place: behind the camera or in front
        bool animated;
        bool registered;
    } cases[] = {
        {0, -50, false, false}, {0, 50, true, true}, {1, -50, true, true}, {2, 50, false, true},
    };
    for (const Case& c : cases)
    {
        root->AnimationMode = c.mode;
        root->setPosition(core::vector3df(0, 0, c.z));
        // The recorders keep their contents between calls, so they are emptied for each row;
        // otherwise the second row's hits would still show in the later ones.
        animator->Animated.clear();
        animator->AnimateTimes.clear();
        counted->Registered = 0;
        root->OnAnimate(100);
        root->OnRegisterSceneNode();
        EXPECT_EQ(!animator->Animated.empty(), c.animated) << c.mode << " " << c.z;
        EXPECT_EQ(counted->Registered != 0, c.registered) << c.mode << " " << c.z;
        if (c.animated)
        {
            // The time reaches the child's animator unchanged.
            EXPECT_EQ(animator->AnimateTimes[0], 100u);
        }
        // The root notes the time in each row, also where it did not animate its children.
        EXPECT_EQ(root->LastAnimationTime, 100u);
    }
    // These drops give back the test's own references. The root stays in the scene as a child of
    // the scene manager's root node.
    animator->drop();
    counted->drop();
    root->drop();
}

TEST_F(SceneConstruction, Cameras)
{
    CRootSceneNode* root = CColladaDatabase::constructScene("scene.bdae", false, &CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    IRootSceneNode* registry = root;
    ASSERT_EQ(registry->Cameras.size(), 1u);
    collada::CCameraSceneNode* cam = *registry->Cameras.begin();
    // The angle is vertical and in radians. It matches a horizontal 90 degrees at an aspect ratio
    // of 1.5: tan(45°) = 1, divided by 1.5 gives 0.667, whose arc tangent 0.588 doubled is 1.176.
    EXPECT_NEAR(cam->getFOV(), 2 * std::atan(1 / 1.5), 1e-5);
    EXPECT_NEAR(cam->getFOV(), 1.176f, 1e-3f);
    EXPECT_FALSE(cam->isOrthogonal());
    EXPECT_STREQ(cam->getUID(), "cam");
    EXPECT_STREQ(cam->getId(), "cam");
    // The target later in the file was found.
    scene::ISceneNode* target = child(child(root, 0), 2);
    EXPECT_EQ(cam->getTargetNode(), target);
    EXPECT_EQ(target->getReferenceCount(), 2); // its parent's and the camera's

    // Each frame it looks at the target's absolute position.
    root->updateAbsolutePosition(true);
    // Registering copies the target's absolute position into the look-at point. The absolute
    // positions therefore have to be updated first, as the line above does for the whole tree.
    cam->OnRegisterSceneNode();
    expectVector(cam->getTarget(), 0, 0, 50);

    // Out of the tree the camera lives on for the root, with its target.
    cam->remove();
    // The reference left is the one from the root's camera list. While that stands the camera is
    // not destroyed, so the target's count does not fall either.
    EXPECT_EQ(cam->getReferenceCount(), 1);
    EXPECT_EQ(target->getReferenceCount(), 2);

    // Destroying a camera gives back one reference to the target.
    CColladaDatabase h("scene.bdae", &CColladaDatabase::DefaultFactory);
    // Built without a parent and outside any root's list, this camera has only the test's
    // reference, so drop() destroys it at once. The target's count goes from 2 to 3 and back to 2.
    collada::CCameraSceneNode* loose = h.constructCamera("cam", 0);
    ASSERT_NE(loose, nullptr);
    loose->setTargetNode(target);
    EXPECT_EQ(target->getReferenceCount(), 3);
    loose->drop();
    EXPECT_EQ(target->getReferenceCount(), 2);

    collada::CCameraSceneNode* ortho = h.constructCamera("ortho", 0);
    ASSERT_NE(ortho, nullptr);
    EXPECT_TRUE(ortho->isOrthogonal());
    EXPECT_FLOAT_EQ(ortho->getAspectRatio(), 2.0f);
    EXPECT_FLOAT_EQ(ortho->getFOV(), 5.0f); // the magnification
    EXPECT_EQ(ortho->getTargetNode(), nullptr);
    // Without target: along its negative Z axis through its absolute matrix.
    ortho->OnRegisterSceneNode();
    // The camera is at the origin and unrotated, so the point 100 units along its negative Z axis
    // is (0, 0, -100).
    expectVector(ortho->getTarget(), 0, 0, -100);
    ortho->drop();
    // The cast picks the overload that takes an instance record; a plain 0 would not say which one
    // is meant. A null record gives no camera.
    EXPECT_EQ(h.constructCamera(static_cast<SInstanceCamera*>(0), 0), nullptr);
    root->drop();
}

// A camera that looks at its own ancestor, or at itself, holds what holds
// it; the scene clears the targets of its cameras before its nodes go, so
// removing the scene frees its nodes and the file, also after the cameras
// left the tree (as the game removes them).
TEST_F(SceneConstruction, CamerasTargetingTheirAncestorOrThemselvesLetTheSceneGo)
{
    // The file holds two cycles: "c_up" hangs below "j0" and targets "j0", while "c_self" targets
    // itself. A camera holds a reference to its target, so dropping the root alone could not bring
    // these counts to zero.
    formats::BdaeWriter w;
    Rec cameras = w.library(bdae::Root::Cameras, 2);
    w.camera(cameras[0], "c_up", false, 90, 1.5f, "#j0");
    w.camera(cameras[1], "c_self", false, 90, 1.5f, "#c_self");
    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"j0", "self_node"});
    Rec below = w.nodes(top[0], bdae::Node::Children, {"cam_node"});
    w.instance(w.instances(below[0], 1), bdae::Instance::Camera, "#c_up");
    w.instance(w.instances(top[1], 1), bdae::Instance::Camera, "#c_self");
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    save("cycles.bdae", w);

    // Both ways out are tried: in the second pass the cameras have left the tree and only the
    // root's list can still reach them to clear their targets.
    for (bool camerasRemovedFirst : {false, true})
    {
        SCOPED_TRACE(camerasRemovedFirst ? "cameras removed first" : "cameras in the tree");
        CRootSceneNode* root =
            CColladaDatabase::constructScene("cycles.bdae", false, &CColladaDatabase::DefaultFactory);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Cache->getCachedCount(), 1u);
        IRootSceneNode* registry = root;
        ASSERT_EQ(registry->Cameras.size(), 2u);
        // The list follows the order of building, so "c_up" from the first branch comes before
        // "c_self".
        collada::CCameraSceneNode* up = *registry->Cameras.begin();
        collada::CCameraSceneNode* self = *(++registry->Cameras.begin());
        EXPECT_EQ(up->getTargetNode(), root->getSceneNodeFromName("j0"));
        EXPECT_EQ(self->getTargetNode(), self);
        if (camerasRemovedFirst)
        {
            scene::ISceneNode* both[] = {up, self};
            for (scene::ISceneNode* camera : both)
            {
                // The extra reference keeps the camera alive through remove(), which gives up the
                // parent's reference.
                camera->grab();
                camera->remove();
                camera->drop();
            }
        }
        root->drop();
        // Nodes kept alive by a cycle would hold on to the file, and the count would stay at 1.
        EXPECT_EQ(Cache->getCachedCount(), 0u);
    }
}

TEST_F(SceneConstruction, LightsOfTheFourKinds)
{
    CColladaDatabase h("scene.bdae", &CColladaDatabase::DefaultFactory);
    // The ambient light puts its colour in the ambient slot and leaves the other two at zero. The
    // other kinds keep ambient black and write the same colour to diffuse and specular.
    // Attenuation, cone and falloff differ from (1, 0, 0), 45 and 2 only for the kinds that bring
    // their own values: the point light its attenuation, the spot light all three.
    struct Case
    {
        const char* id;
        video::E_LIGHT_TYPE type;
        video::SColorf ambient, diffuse, specular;
        core::vector3df attenuation;
        f32 outerCone, falloff;
    } cases[] = {
        {"amb", video::ELT_AMBIENT, {1, 128 / 255.f, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0}, 45, 2},
        {"point", video::ELT_POINT, {0, 0, 0, 1}, {.5f, .5f, .5f, .5f}, {.5f, .5f, .5f, .5f}, {1, 2, 3}, 45, 2},
        {"spot", video::ELT_SPOT, {0, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {.5f, .25f, .125f}, 30, 4},
        {"dir", video::ELT_DIRECTIONAL, {0, 0, 0, 1}, {20 / 255.f, 40 / 255.f, 60 / 255.f, 80 / 255.f},
         {20 / 255.f, 40 / 255.f, 60 / 255.f, 80 / 255.f}, {1, 0, 0}, 45, 2},
    };
    for (const Case& c : cases)
    {
        collada::CLightSceneNode* light = h.constructLight(c.id, 0);
        ASSERT_NE(light, nullptr) << c.id;
        const video::SLight& d = light->getLightData();
        EXPECT_EQ(d.Type, c.type) << c.id;
        // Both arrays keep the order ambient, diffuse, specular, so the digit after the id in a
        // failure message names the slot: "spot1" is the spot light's diffuse colour.
        const video::SColorf* got[] = {&d.AmbientColor, &d.DiffuseColor, &d.SpecularColor};
        const video::SColorf* want[] = {&c.ambient, &c.diffuse, &c.specular};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(got[i]->r, want[i]->r, 1e-5f) << c.id << i;
            EXPECT_NEAR(got[i]->g, want[i]->g, 1e-5f) << c.id << i;
            EXPECT_NEAR(got[i]->b, want[i]->b, 1e-5f) << c.id << i;
            EXPECT_NEAR(got[i]->a, want[i]->a, 1e-5f) << c.id << i;
        }
        expectVector(d.Attenuation, c.attenuation.X, c.attenuation.Y, c.attenuation.Z);
        EXPECT_FLOAT_EQ(d.OuterCone, c.outerCone) << c.id;
        EXPECT_FLOAT_EQ(d.Falloff, c.falloff) << c.id;
        EXPECT_FLOAT_EQ(d.InnerCone, 0) << c.id;
        EXPECT_FLOAT_EQ(d.Radius, 100) << c.id;
        EXPECT_STREQ(light->getUID(), c.id);
        // This compares addresses, not texts: the light id and the UID must be the same string in
        // memory.
        EXPECT_EQ(light->getLightID().c_str(), light->getUID());
        light->drop();
    }
}

TEST_F(SceneConstruction, PointLightWithoutParametersKeepsTheDefaults)
{
    formats::BdaeWriter w;
    w.light(w.library(bdae::Root::Lights, 1), "bare", 2, {255, 0, 0, 255}, 1, {});
    save("bare.bdae", w);
    CColladaDatabase h("bare.bdae", &CColladaDatabase::DefaultFactory);
    collada::CLightSceneNode* light = h.constructLight(0, 0);
    ASSERT_NE(light, nullptr);
    // With an empty parameter list the light ends up with the same attenuation, cone and falloff
    // as the ambient and directional rows above.
    expectVector(light->getLightData().Attenuation, 1, 0, 0);
    EXPECT_FLOAT_EQ(light->getLightData().OuterCone, 45);
    EXPECT_FLOAT_EQ(light->getLightData().Falloff, 2);
    light->drop();
}

TEST_F(SceneConstruction, ForcesByType)
{
    CColladaDatabase h("scene.bdae", &CColladaDatabase::DefaultFactory);
    particle_system::CForceSceneNode* d = h.constructForce("defl", 0);
    ASSERT_NE(dynamic_cast<particle_system::CDeflectorForceSceneNode*>(d), nullptr);
    // The node refers to the very record the database finds under that id, so the database has to
    // outlive the use of it.
    EXPECT_EQ(d->getForce(), h.getForce("defl"));
    d->bind(0);
    d->drop();
    // Both ids give null and not some general force node, so callers must check the result.
    EXPECT_EQ(h.constructForce("odd", 0), nullptr);
    EXPECT_EQ(h.constructForce("none", 0), nullptr);
}

TEST_F(SceneConstruction, StaticEntriesRestoreAutoUnloadAndTheFileStaysWhileTheRootLives)
{
    // The construct calls may change the cache's auto-unload setting while they work, but must
    // leave it as they found it, whether it was on or off and whether the file loads or not.
    for (bool on : {true, false})
    {
        Cache->setAutoUnload(on);
        CRootSceneNode* root = CColladaDatabase::constructScene("scene.bdae", &CColladaDatabase::DefaultFactory);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Cache->getAutoUnload(), on);
        EXPECT_EQ(Cache->getCachedCount(), 1u);
        EXPECT_EQ(CColladaDatabase::constructScene("none.bdae", &CColladaDatabase::DefaultFactory), nullptr);
        EXPECT_EQ(Cache->getAutoUnload(), on);
        root->drop();
        // With auto-unload on, the file leaves the cache together with the root; with it off, the
        // file stays cached after its last user is gone.
        EXPECT_EQ(Cache->getCachedCount(), on ? 0u : 1u);
        Cache->setAutoUnload(true);
        // Clears the file that the pass with auto-unload off leaves behind, so the checks after
        // the loop do not start with it.
        Cache->unloadAll();
    }
    // A node tree of one file node under a root of its own.
    CRootSceneNode* node = CColladaDatabase::constructNode("scene.bdae", "grp", &CColladaDatabase::DefaultFactory);
    ASSERT_NE(node, nullptr);
    // The node hangs directly below the new root; in a full scene "grp" is one level deeper, under
    // "World".
    EXPECT_STREQ(child(node, 0)->getName(), "grp");
    EXPECT_EQ(CColladaDatabase::constructNode("scene.bdae", "nothing", &CColladaDatabase::DefaultFactory), nullptr);
    node->drop();
    // Nothing to animate: no animator.
    EXPECT_EQ(CColladaDatabase::constructAnimator("scene.bdae", &CColladaDatabase::DefaultFactory), nullptr);
}

TEST_F(SceneConstruction, ThroughTheSceneManager)
{
    scene::ISceneManager* smgr = Device->getSceneManager();
    // The mesh loader builds the scene under the root node and gives no mesh.
    EXPECT_EQ(smgr->getMesh("scene.bdae"), nullptr);
    scene::ISceneNode* built = smgr->getRootSceneNode()->getSceneNodeFromType(scene::ESNT_COLLADA_ROOT);
    ASSERT_NE(built, nullptr);
    // The loader has given up its own reference, so the scene tree alone owns the root and
    // remove() destroys it.
    EXPECT_EQ(built->getReferenceCount(), 1);
    EXPECT_NE(built->getSceneNodeFromUID("cam_node"), nullptr);
    EXPECT_EQ(Cache->getCachedCount(), 1u);
    // Once the scene is removed, the file leaves the cache.
    built->remove();
    EXPECT_EQ(Cache->getCachedCount(), 0u);

    // The scene of an open file, for the caller to place.
    io::IReadFile* file = fs()->createAndOpenFile("scene.bdae");
    ASSERT_NE(file, nullptr);
    scene::ISceneNode* root = smgr->loadColladaScene(file);
    // The scene does not depend on the open file object any longer, so it can be released before
    // the root is used.
    file->drop();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getType(), scene::ESNT_COLLADA_ROOT);
    // The root comes back without a parent, so the caller owns it and its drop() below is what
    // frees the scene and the file.
    EXPECT_EQ(root->getParent(), nullptr);
    root->drop();
    EXPECT_EQ(Cache->getCachedCount(), 0u);

    // A file that cannot be loaded adds nothing.
    saveBytes("broken.bdae", {'B', 'R', 'E', 'S'});
    // The broken file is only four bytes long. The child count is taken beforehand to show that
    // the failed load leaves no half-built root behind.
    const u32 before = smgr->getRootSceneNode()->getChildren().size();
    EXPECT_EQ(smgr->getMesh("broken.bdae"), nullptr);
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), before);
    EXPECT_EQ(Cache->getCachedCount(), 0u);
}

TEST_F(SceneConstruction, LoaderTakesNamesWithBdaeAnywhere)
{
    scene::CColladaBinaryFileLoader loader(Device->getSceneManager(), fs());
    // The match is a search within the whole name and respects case: "x.bdae.bak" is taken,
    // "A.BDAE" is not.
    struct Case
    {
        const char* name;
        bool takes;
    } cases[] = {{"level_1_1.bdae", true}, {"x.bdae.bak", true}, {"dir/a.bdae", true},
                 {"A.BDAE", false},        {"a.bdaf", false},    {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.takes) << c.name;
    EXPECT_EQ(loader.createScene(0), nullptr);
}

TEST_F(SceneConstruction, DamagedTreesAndInstancesAreRefused)
{
    // A row names the damage, which also becomes the file name, gives the text of the check that
    // must refuse it, and holds a function that writes the file.
    struct Damage
    {
        const char* name;
        const char* check;
        void (*damage)(formats::BdaeWriter& w);
    } damages[] = {
        {"deep", "node tree too deep",
         [](formats::BdaeWriter& w) {
             Rec n = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"n"});
             // Each pass hangs one node below the last, so with the first node the chain is 257
             // levels deep.
             for (int i = 0; i < 256; ++i)
                 n = w.nodes(n, bdae::Node::Children, {"n"});
         }},
        {"loop", "node tree loops back on itself",
         [](formats::BdaeWriter& w) {
             Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"a"});
             Rec c = w.nodes(top, bdae::Node::Children, {"b"});
             // Node "b" is given one child, and the pointer four bytes after the count leads back
             // to "a", its own parent. A walk without a check would go round for ever.
             c.s32(bdae::Node::Children, 1).ptr(bdae::Node::Children + 4, top);
         }},
        {"instance past the block", "instance record outside the block",
         [](formats::BdaeWriter& w) {
             Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"a"});
             Rec entry = w.instances(top, 1);
             entry.s32(bdae::Instance::Type, bdae::Instance::Geometry);
             // The record would run past the end of the file.
             Rec tail = w.add(4);
             entry.ptr(bdae::Instance::Record, tail);
         }},
        {"bindings past the block", "material bindings outside the block",
         [](formats::BdaeWriter& w) {
             Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"a"});
             Rec g = w.instance(w.instances(top, 1), bdae::Instance::Geometry, "#g");
             // The instance was written correctly; only its count of bindings is raised, far
             // beyond what the file holds.
             g.s32(bdae::Instance::Materials, 100000);
         }},
        {"scene list record", "instance url text",
         [](formats::BdaeWriter& w) {
             Rec v = w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
             // The url points to the last eight bytes of the file, none of which is zero, so the
             // text has no end inside the block.
             v.ptr(bdae::Instance::Url, w.add(4).u32(0, 0x41414141));
             w.add(4).u32(0, 0x41414141);
         }},
        {"spot parameters past the block", "light parameters outside the block",
         [](formats::BdaeWriter& w) {
             Rec l = w.library(bdae::Root::Lights, 1);
             w.light(l, "l", 1, {1, 1, 1, 1}, 1, {1});
             // The light was written with a single parameter. Changing its kind afterwards makes
             // the loader expect more parameters than the file has left.
             l.s32(bdae::Light::Kind, 2);
         }},
    };
    for (const Damage& d : damages)
    {
        formats::BdaeWriter w;
        d.damage(w);
        // The callback reports whether a scene was built, so a refusal is false. It takes the name
        // as an argument and captures nothing.
        expectRefused(w, std::string(d.name) + ".bdae", d.check, [](const char* name) {
            return CColladaDatabase::constructScene(name, &CColladaDatabase::DefaultFactory) != nullptr;
        });
    }
}
