// The scene manager as the root of the tree: node creation, the active
// camera, look-ups, factories and the parts this engine leaves out.

#include "CRecordingVideoDriver.h"
#include "CSceneManager.h"
#include "ESceneNodeTypes.h"
#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"
#include "ISceneNodeFactory.h"
#include "SceneExpect.h"
#include "SceneManagerFixtures.h"
#include "irrMemHint.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::scene;
using test::CTestNode;

namespace
{

// Fixture that gives each test a fresh manager built over a recording driver, with null for the
// manager's other four services. Nodes reach the tree through add() or through the manager's own
// creation calls, and the destructor takes everything down again.
class SceneManagerTree : public ::testing::Test
{
protected:
    SceneManagerTree()
    {
        Driver = new (MEMHINT_NONE) video::CRecordingVideoDriver();
        Smgr = new (MEMHINT_NONE) CSceneManager(Driver, 0, 0, 0, 0);
    }
    ~SceneManagerTree() override
    {
        // The manager goes first, so the driver it was built on is still alive while the tree is
        // torn down.
        Smgr->drop();
        Driver->drop();
    }

    // Attaches a new node under the given parent, or under the root when the parent is null. The
    // pointer returned is borrowed: the creating reference is dropped here, so it is valid only
    // while the node stays attached.
    CTestNode* add(ISceneNode* parent, const c8* name, s32 id = -1)
    {
        CTestNode* node = new (MEMHINT_NONE) CTestNode(0, ESNRP_SOLID, id);
        node->setName(name);
        (parent ? parent : Smgr->getRootSceneNode())->addChild(node);
        // addChild has taken the parent's reference by now. Dropping before it would destroy the
        // node.
        node->drop();
        return node;
    }

    video::CRecordingVideoDriver* Driver;
    CSceneManager* Smgr;
};

TEST_F(SceneManagerTree, TheRootIsTheManagerItself)
{
    ISceneNode* root = Smgr->getRootSceneNode();
    EXPECT_EQ(static_cast<ISceneNode*>(Smgr), root);
    EXPECT_EQ((ESCENE_NODE_TYPE)MAKE_IRR_ID('s', 'm', 'g', 'r'), root->getType());
    // The code packs its first letter into the lowest byte: 's' 0x73, 'm' 0x6D, 'g' 0x67 and 'r'
    // 0x72 read as 0x72676D73.
    EXPECT_EQ(0x72676D73u, (u32)root->getType());
    EXPECT_EQ(-1, root->getID());
    EXPECT_EQ(static_cast<ISceneManager*>(Smgr), root->getSceneManager());
    EXPECT_EQ(ESNRP_NONE, Smgr->getSceneNodeRenderPass());
    // The colour is packed as alpha, red, green, blue: black with an alpha of 0x96, which is 150
    // of 255.
    EXPECT_EQ(0x96000000u, Smgr->getShadowColor().color);
    EXPECT_EQ(0.f, Smgr->getAmbientLight().r);
    EXPECT_EQ(0, Smgr->getActiveCamera());
    EXPECT_EQ(Driver, Smgr->getVideoDriver());
    ASSERT_NE(nullptr, Smgr->getMeshCache());
}

TEST_F(SceneManagerTree, LookUpsSearchDepthFirst)
{
    CTestNode* a = add(0, "Bone", 5);
    CTestNode* a1 = add(a, "bone1", 7);
    // Shares the ID 7 with a1, so the ID look-ups below depend on the order of the search.
    CTestNode* b = add(0, "other", 7);

    struct Case
    {
        const c8* Name;
        ISceneNode* Found;
    };
    // Names match without regard to case but must match whole: "bon" is too short for "bone" and
    // "bone12" too long for "bone1", so both find nothing.
    const Case names[] = {{"BONE", a}, {"bone", a}, {"bone1", a1}, {"bon", 0}, {"bone12", 0}, {"OTHER", b}};
    for (const Case& c : names)
        EXPECT_EQ(c.Found, Smgr->getSceneNodeFromName(c.Name)) << c.Name;
    EXPECT_EQ(nullptr, Smgr->getSceneNodeFromName(0));
    // The second argument is the node to start from. "other" exists in the tree but lies outside
    // a's subtree, so the next look-up finds nothing.
    EXPECT_EQ(a1, Smgr->getSceneNodeFromName("BONE1", a));
    EXPECT_EQ(nullptr, Smgr->getSceneNodeFromName("other", a));

    EXPECT_EQ(a1, Smgr->getSceneNodeFromId(7)); // a's subtree before b
    EXPECT_EQ(b, Smgr->getSceneNodeFromId(7, b));
    // The root has the ID -1 itself and is tested before its children, so it hides nodes that were
    // left at the default ID.
    EXPECT_EQ(static_cast<ISceneNode*>(Smgr), Smgr->getSceneNodeFromId(-1));
    EXPECT_EQ(nullptr, Smgr->getSceneNodeFromId(99));
}

TEST_F(SceneManagerTree, TypeSearches)
{
    CTestNode* a = add(0, "a");
    CTestNode* a1 = add(a, "a1");
    CTestNode* b = add(0, "b");
    // A type code with no engine constant behind it still has to be found, since the search
    // compares plain values.
    b->Type = MAKE_IRR_ID('o', 't', 'h', 'r');

    // The start node takes part in the search, so ESNT_ANY answers with whatever node the search
    // begins at.
    EXPECT_EQ(static_cast<ISceneNode*>(Smgr), Smgr->getSceneNodeFromType(ESNT_ANY));
    EXPECT_EQ(static_cast<ISceneNode*>(Smgr), Smgr->getSceneNodeFromType(ESNT_SCENE_MANAGER));
    EXPECT_EQ(a, Smgr->getSceneNodeFromType(ESNT_ANY, a));
    EXPECT_EQ(b, Smgr->getSceneNodeFromType((ESCENE_NODE_TYPE)MAKE_IRR_ID('o', 't', 'h', 'r')));
    EXPECT_EQ(nullptr, Smgr->getSceneNodeFromType(ESNT_CAMERA));

    core::array<ISceneNode*> out;
    out.push_back(b); // kept: the array is not emptied
    Smgr->getSceneNodesFromType(ESNT_ANY, out);
    // One entry was there before and four are appended in depth-first order: the root, a, a1 and
    // b. The array is not checked for duplicates, so b stands in it twice.
    ASSERT_EQ(5u, out.size());
    EXPECT_EQ(b, out[0]);
    EXPECT_EQ(static_cast<ISceneNode*>(Smgr), out[1]);
    EXPECT_EQ(a, out[2]);
    EXPECT_EQ(a1, out[3]);
    EXPECT_EQ(b, out[4]);
}

TEST_F(SceneManagerTree, CamerasAndClear)
{
    ICameraSceneNode* first = Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), 1);
    ICameraSceneNode* second = Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), 2);
    // Adding a camera makes it the active one, so the last one added wins while the first stays in
    // the tree.
    EXPECT_EQ(second, Smgr->getActiveCamera());
    EXPECT_EQ(first, Smgr->getSceneNodeFromId(1));
    EXPECT_EQ(2u, Smgr->getRootSceneNode()->getChildren().size());
    EXPECT_EQ(2, second->getReferenceCount()); // parent and manager

    // Re-activating a camera no longer in the tree keeps it alive.
    second->remove();
    // Leaving the tree gives back the parent's reference, 2 - 1 = 1. What remains belongs to the
    // manager.
    EXPECT_EQ(1, second->getReferenceCount());
    // The camera passed in is the one already held, at a count of 1. Dropping the old camera
    // before grabbing the new one would take it to 0 and destroy it.
    Smgr->setActiveCamera(Smgr->getActiveCamera());
    EXPECT_EQ(1, second->getReferenceCount());
    EXPECT_EQ(ESNT_CAMERA, second->getType());

    // This releases the manager's reference, the last one on the second camera, so neither camera
    // pointer may be used from here on.
    Smgr->clear();
    EXPECT_EQ(nullptr, Smgr->getActiveCamera());
    EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
}

TEST_F(SceneManagerTree, OwnNodeKindsGoUnderTheParentWhichHoldsTheOnlyReference)
{
    ISceneNode* empty = Smgr->addEmptySceneNode(0, 3);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(ESNT_EMPTY, empty->getType());
    // The single reference is the parent's. The caller gets a borrowed pointer and must not drop
    // it.
    EXPECT_EQ(1, empty->getReferenceCount());
    EXPECT_EQ(static_cast<ISceneNode*>(Smgr), empty->getParent());

    ISceneNode* light = Smgr->addLightSceneNode(empty, core::vector3df(1, 2, 3), video::SColorf(1, 1, 1, 1), 50.f, 4);
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(ESNT_LIGHT, light->getType());
    EXPECT_EQ(empty, light->getParent());

    ISceneNode* billboard = Smgr->addBillboardSceneNode(0, core::dimension2d<f32>(2, 2), core::vector3df(0, 0, 5), 6,
                                                        video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
    ASSERT_NE(nullptr, billboard);
    EXPECT_EQ(ESNT_BILLBOARD, billboard->getType());
    EXPECT_EQ(Smgr, billboard->getSceneManager());
}

// The target-tracking camera joins the parent (or the root), becomes the
// active camera and holds its target; rendered, it looks at the target.
TEST_F(SceneManagerTree, TargetTrackingCameraIsAddedActiveAndFollowsItsTarget)
{
    CTestNode* target = add(0, "target");
    target->setPosition(core::vector3df(0, 0, 40));
    CTestNode* holder = add(0, "holder");
    // Counted before the camera exists, so the later check measures just the one reference the
    // camera takes.
    const s32 targetRefs = target->getReferenceCount();
    ICameraSceneNode* camera =
        Smgr->addCameraSceneNodeTargetTraker(holder, core::vector3df(0, 0, -10), target, 12);
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(holder, camera->getParent());
    EXPECT_EQ(12, camera->getID());
    EXPECT_EQ(camera, Smgr->getActiveCamera());
    EXPECT_EQ(targetRefs + 1, target->getReferenceCount());
    // Until it is rendered the camera keeps its initial target of (0, 0, 100), although the
    // tracked node is already set to z = 40.
    velmora::testing::expectVector(camera->getTarget(), 0, 0, 100);
    // Animating first brings the tracked node's absolute position up to date before the camera is
    // rendered and turns to it.
    Smgr->getRootSceneNode()->OnAnimate(0);
    camera->render();
    velmora::testing::expectVector(camera->getTarget(), 0, 0, 40);

    // A null target is accepted as well as a null parent, and the new camera takes over as the
    // active one.
    ICameraSceneNode* atRoot = Smgr->addCameraSceneNodeTargetTraker(0, core::vector3df(), 0, -1);
    ASSERT_NE(nullptr, atRoot);
    EXPECT_EQ(Smgr->getRootSceneNode(), atRoot->getParent());
    EXPECT_EQ(atRoot, Smgr->getActiveCamera());
}

// Creation calls answer null, scene loading and saving answer false, and the factory count is 0.
// Callers must therefore check the result before using it.
TEST_F(SceneManagerTree, LeftOutPartsAnswerNull)
{
    EXPECT_EQ(nullptr, Smgr->addCubeSceneNode(1.f, 0, -1, core::vector3df(), core::vector3df(),
                                              core::vector3df(1, 1, 1)));
    EXPECT_EQ(nullptr, Smgr->addMeshSceneNode(0, 0, -1, core::vector3df(), core::vector3df(),
                                              core::vector3df(1, 1, 1), true));
    EXPECT_EQ(nullptr, Smgr->addSphereMesh("sphere", 5.f, 16, 16));
    EXPECT_EQ(nullptr, Smgr->addSphereMesh(0, 5.f, 16, 16));
    EXPECT_EQ(nullptr, Smgr->createRotationAnimator(core::vector3df(0, 1, 0)));
    EXPECT_EQ(nullptr, Smgr->createMetaTriangleSelector());
    EXPECT_EQ(nullptr, Smgr->getSceneCollisionManager());
    EXPECT_EQ(nullptr, Smgr->createMeshWriter((EMESH_WRITER_TYPE)MAKE_IRR_ID('i', 'r', 'r', 'm')));
    EXPECT_EQ(nullptr, Smgr->getDefaultSceneNodeFactory());
    EXPECT_EQ(nullptr, Smgr->getSceneNodeFactory(5));
    EXPECT_EQ(0u, Smgr->getRegisteredSceneNodeFactoryCount());
    EXPECT_EQ(nullptr, Smgr->getSceneNodeTypeName(ESNT_CAMERA));
    EXPECT_EQ(nullptr, Smgr->addSceneNode("camera"));
    EXPECT_FALSE(Smgr->saveScene("scene.irr"));
    // The cast picks the overload that takes a file object; a bare 0 would not say which one is
    // meant.
    EXPECT_FALSE(Smgr->loadScene((io::IReadFile*)0));
    EXPECT_FALSE(Smgr->postEventFromUser(SEvent()));
}

TEST_F(SceneManagerTree, RootAttributesRoundTripAndResetTheRoot)
{
    Smgr->setName("world");
    Smgr->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
    io::CAttributes* attributes = new (MEMHINT_NONE) io::CAttributes();
    Smgr->serializeAttributes(attributes);

    CSceneManager* other = new (MEMHINT_NONE) CSceneManager(0, 0, 0, 0, 0);
    // Position and visibility are moved off their defaults first, otherwise the reset checked
    // below could not be told from values left untouched.
    other->setPosition(core::vector3df(5, 5, 5));
    other->setVisible(false);
    // Name and ambient light come from the attributes, while the root's transform and visibility
    // return to their defaults whatever they were before.
    other->deserializeAttributes(attributes);
    EXPECT_STREQ("world", other->getName());
    EXPECT_EQ(-1, other->getID());
    EXPECT_EQ(0.5f, other->getAmbientLight().g);
    EXPECT_EQ(core::vector3df(0, 0, 0), other->getPosition());
    EXPECT_TRUE(other->isVisible());
    other->drop();
    attributes->drop();
}

TEST_F(SceneManagerTree, ANewManagerSharesTheServicesAndMayCloneTheTree)
{
    add(0, "child");
    // Without cloning, the new manager has the same driver and mesh cache but an empty tree. The
    // caller owns the result and drops it.
    ISceneManager* fresh = Smgr->createNewSceneManager(false);
    EXPECT_EQ(Driver, fresh->getVideoDriver());
    EXPECT_EQ(Smgr->getMeshCache(), fresh->getMeshCache());
    EXPECT_TRUE(fresh->getRootSceneNode()->getChildren().empty());
    fresh->drop();

    // The distinct ID lets the copy be found in the other tree.
    add(0, "cloned", 42);
    ISceneManager* copy = Smgr->createNewSceneManager(true);
    EXPECT_EQ(copy, copy->getRootSceneNode()->getSceneManager());
    ISceneNode* cloned = copy->getSceneNodeFromId(42);
    ASSERT_NE(nullptr, cloned);
    EXPECT_NE(Smgr->getSceneNodeFromId(42), cloned);
    // A cloned node must point to the manager it now lives under. If it kept the old one, it would
    // reach into the wrong scene.
    EXPECT_EQ(copy, cloned->getSceneManager());
    copy->drop();
}

} // namespace
