// The scene manager's frame: time step, registration, culling, sorted passes
// and the deletion queue, drawn through the recording driver.

#include "CRecordingVideoDriver.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "SViewFrustum.h"
#include "RecordingAnimator.h"
#include "SceneManagerFixtures.h"
#include "irrMemHint.h"
#include "os.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::scene;
using test::CTestNode;

namespace
{

// Drives the scene manager through whole frames and through single culling and registration calls.
// Nodes hung under the root register themselves when drawAll walks the tree, and their render
// calls append node and pass to the fixture's journal, so draw order is read from there. Frame
// counters come back through the manager's parameters, and stencil fills through the counting
// driver. A second fixture adds a camera and builds its frustum before the test body runs. The
// clock source and the manager's counters are static, so they are put back after use.
u32 fakeNow = 0;
u32 fakeClock()
{
    return fakeNow;
}

//! Counts the stencil-shadow fills the manager asks for, and takes eight
//! dynamic lights as the GL driver does.
class CShadowCountingDriver : public video::CRecordingVideoDriver
{
public:
    u32 getMaximalDynamicLightAmount() const override { return 8; }

    void drawStencilShadow(bool clear, video::SColor a, video::SColor b, video::SColor c, video::SColor d) override
    {
        ++StencilFills;
        LastClear = clear;
        LastColor = a;
        (void)b;
        (void)c;
        (void)d;
    }

    u32 StencilFills = 0;
    bool LastClear = false;
    video::SColor LastColor;
};

class SceneManagerDraw : public ::testing::Test
{
protected:
    SceneManagerDraw()
    {
        Driver = new (MEMHINT_NONE) CShadowCountingDriver();
        Smgr = new (MEMHINT_NONE) CSceneManager(Driver, 0, 0, 0, 0);
    }

    ~SceneManagerDraw() override
    {
        Smgr->drop();
        Driver->drop();
        // These counters belong to the class, not to one manager, so a leftover registration would
        // show up in the next test's numbers.
        CSceneManager::Stats.Calls = 0;
        CSceneManager::Stats.Culled = 0;
    }

    //! A node under the root (the root holds it).
    CTestNode* add(E_SCENE_NODE_RENDER_PASS pass, const core::vector3df& position = core::vector3df(0, 0, 0))
    {
        // addChild takes the root's reference and the drop gives up ours, so the returned pointer
        // is borrowed and holds good while the node stays in the tree. A test that looks at the
        // node after its removal must grab it first.
        CTestNode* node = new (MEMHINT_NONE) CTestNode(&Journal, pass, -1, position);
        Smgr->getRootSceneNode()->addChild(node);
        node->drop();
        node->updateAbsolutePosition(false);
        return node;
    }

    std::vector<const CTestNode*> drawnIn(E_SCENE_NODE_RENDER_PASS pass) const
    {
        std::vector<const CTestNode*> out;
        for (const CTestNode::SRender& r : Journal)
            if (r.Pass == pass)
                out.push_back(r.Node);
        return out;
    }

    s32 parameter(const c8* name) { return Smgr->getParameters()->getAttributeAsInt(name); }

    CShadowCountingDriver* Driver;
    CSceneManager* Smgr;
    std::vector<CTestNode::SRender> Journal;
};

// The sentinel -123456 makes the manager take the timer's reading, while a step of 16 is added to
// the time it already holds: now, now, now + 16, now + 32. The flag picks the animator's entry
// point, so the fourth call lands in UpdateTimes and leaves AnimateTimes at three.
TEST_F(SceneManagerDraw, UpdateWithTheSentinelTakesTheEngineClockElseAddsTheStep)
{
    os::Timer::setRealTimeSource(fakeClock);
    fakeNow = 5000;
    os::Timer::initTimer();
    fakeNow = 5250;
    os::Timer::tick();

    CTestNode* node = add(ESNRP_SOLID);
    velmora::testing::RecordingAnimator* animator = new (MEMHINT_NONE) velmora::testing::RecordingAnimator();
    node->addAnimator(animator);

    Smgr->update(-123456.0f, false);
    Smgr->update(-123456.0f, false); // same clock reading: same time twice
    Smgr->update(16.0f, false);
    Smgr->update(16.0f, true);

    // Read from the timer instead of written as a number, so the test does not depend on where the
    // timer puts its zero.
    const u32 now = os::Timer::getTime();
    ASSERT_EQ(3u, animator->AnimateTimes.size());
    EXPECT_EQ(now, animator->AnimateTimes[0]);
    EXPECT_EQ(now, animator->AnimateTimes[1]);
    EXPECT_EQ(now + 16, animator->AnimateTimes[2]);
    ASSERT_EQ(1u, animator->UpdateTimes.size());
    EXPECT_EQ(now + 32, animator->UpdateTimes[0]);

    animator->drop();
    os::Timer::setRealTimeSource(0);
}

// drawAll registers the active camera itself and the tree walk then registers it again. The second
// attempt finds it listed and is refused, which gives two calls and one culled.
TEST_F(SceneManagerDraw, TheActiveCameraInTheTreeRegistersTwiceAndIsRefusedOnce)
{
    Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);
    Smgr->drawAll();
    EXPECT_EQ(0, parameter("drawn"));
    EXPECT_EQ(2, parameter("calls"));
    EXPECT_EQ(1, parameter("culled"));
    EXPECT_EQ(ESNRP_NONE, Smgr->getSceneNodeRenderPass());

    // Counters start again from zero for the next frame.
    Smgr->drawAll();
    EXPECT_EQ(2, parameter("calls"));
}

TEST_F(SceneManagerDraw, ACameraOutsideTheTreeRegistersOnce)
{
    // Under an invisible node the tree does not register it; it keeps its
    // scene manager.
    ISceneNode* hidden = Smgr->addEmptySceneNode(0, -1);
    hidden->setVisible(false);
    ICameraSceneNode* camera =
        Smgr->addCameraSceneNode(hidden, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);
    Smgr->drawAll();
    // What is left is the manager's own registration of the active camera, so one call and no
    // refusal.
    EXPECT_EQ(1, parameter("calls"));
    EXPECT_EQ(0, parameter("culled"));
    // The camera pass loaded its matrices into the driver.
    EXPECT_EQ(camera->getViewMatrix(), Driver->getTransform(video::ETS_VIEW));
}

TEST_F(SceneManagerDraw, NineLightsAreCutToTheDriversEightNearestBySize)
{
    ASSERT_EQ(8u, Driver->getMaximalDynamicLightAmount());
    std::vector<CTestNode*> lights;
    for (int i = 0; i < 9; ++i)
        lights.push_back(add(ESNRP_LIGHT, core::vector3df(0, 0, 10.f * (i + 1))));
    // The farthest light is large: half its squared extent brings it nearest.
    lights[8]->Box = core::aabbox3d<f32>(-100, -100, -100, 100, 100, 100);
    // Taking half the squared box diagonal off the squared distance gives 8100 - 60000 = -51900
    // for light 8, against 100 - 6 = 94 for light 0 and 6400 - 6 = 6394 for light 7. Light 8
    // therefore leads and light 7 is the one cut.
    Smgr->drawAll();

    const std::vector<const CTestNode*> drawn = drawnIn(ESNRP_LIGHT);
    ASSERT_EQ(8u, drawn.size());
    EXPECT_EQ(lights[8], drawn[0]);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(lights[i - 1], drawn[i]);
}

TEST_F(SceneManagerDraw, TransparentNodesGoByLayerThenDistanceThenCameraOffset)
{
    // Higher layers come first and, within a layer, farther nodes. Layer 1 leads although its node
    // is the nearest, layer 0 follows, and in layer -1 the squared distance 9 goes before 4.
    CTestNode* layer0 = add(ESNRP_TRANSPARENT, core::vector3df(0, 0, 50));
    CTestNode* layer1 = add(ESNRP_TRANSPARENT, core::vector3df(0, 0, 1));
    layer1->setRenderingLayer(1);
    CTestNode* at2 = add(ESNRP_TRANSPARENT, core::vector3df(2, 0, 0)); // squared distance 4
    CTestNode* at3 = add(ESNRP_TRANSPARENT, core::vector3df(3, 0, 0)); // squared distance 9
    at2->setRenderingLayer(-1);
    at3->setRenderingLayer(-1);

    Smgr->drawAll();
    std::vector<const CTestNode*> drawn = drawnIn(ESNRP_TRANSPARENT);
    ASSERT_EQ(4u, drawn.size());
    EXPECT_EQ(layer1, drawn[0]);
    EXPECT_EQ(layer0, drawn[1]);
    EXPECT_EQ(at3, drawn[2]);
    EXPECT_EQ(at2, drawn[3]);

    // An offset of 10 puts the nearer one first within its layer.
    at2->setCameraOffset(10.f);
    Journal.clear();
    Smgr->drawAll();
    drawn = drawnIn(ESNRP_TRANSPARENT);
    ASSERT_EQ(4u, drawn.size());
    EXPECT_EQ(at2, drawn[2]);
    EXPECT_EQ(at3, drawn[3]);
}

TEST_F(SceneManagerDraw, EntryOrders)
{
    test::CTestNode a(0, ESNRP_SOLID), b(0, ESNRP_SOLID), none(0, ESNRP_SOLID);
    a.addMaterial(video::EMT_SOLID, 0x1000);
    b.addMaterial(video::EMT_LIGHTMAP, 0x2000);
    const core::vector3df camera(0, 0, 0);

    // Solid: type and texture address must both be smaller.
    EXPECT_TRUE(CSceneManager::DefaultNodeEntry(&a) < CSceneManager::DefaultNodeEntry(&b));
    EXPECT_FALSE(CSceneManager::DefaultNodeEntry(&b) < CSceneManager::DefaultNodeEntry(&a));
    // b keeps the higher material type but now has the lower address, 0x800 against 0x1000, so
    // neither entry comes before the other.
    b.Materials[0].TextureLayer[0].Texture = reinterpret_cast<video::ITexture*>(0x800);
    EXPECT_FALSE(CSceneManager::DefaultNodeEntry(&a) < CSceneManager::DefaultNodeEntry(&b));
    EXPECT_FALSE(CSceneManager::DefaultNodeEntry(&b) < CSceneManager::DefaultNodeEntry(&a));
    EXPECT_FALSE(CSceneManager::DefaultNodeEntry(&none) < CSceneManager::DefaultNodeEntry(&a));

    // Transparent: on equal layer and distance the higher material type first.
    EXPECT_TRUE(CSceneManager::TransparentNodeEntry(&b, camera) < CSceneManager::TransparentNodeEntry(&a, camera));
    EXPECT_FALSE(CSceneManager::TransparentNodeEntry(&a, camera) < CSceneManager::TransparentNodeEntry(&b, camera));
}

TEST_F(SceneManagerDraw, SolidNodesAreSortedByTypeAndTextureAndCounted)
{
    // Added in the reverse of the expected order, so insertion order alone cannot pass. With the
    // automatic pass the manager goes by the materials, and one transparent material is enough to
    // move the whole node to the transparent pass.
    CTestNode* second = add(ESNRP_AUTOMATIC);
    second->addMaterial(video::EMT_LIGHTMAP, 0x2000);
    CTestNode* first = add(ESNRP_AUTOMATIC);
    first->addMaterial(video::EMT_SOLID, 0x1000);
    CTestNode* transparent = add(ESNRP_AUTOMATIC);
    transparent->addMaterial(video::EMT_SOLID);
    transparent->addMaterial(video::EMT_TRANSPARENT_ALPHA_CHANNEL);

    Smgr->drawAll();
    const std::vector<const CTestNode*> solid = drawnIn(ESNRP_SOLID);
    ASSERT_EQ(2u, solid.size());
    EXPECT_EQ(first, solid[0]);
    EXPECT_EQ(second, solid[1]);
    EXPECT_EQ(2, parameter("drawn"));
    ASSERT_EQ(1u, drawnIn(ESNRP_TRANSPARENT).size());
    EXPECT_EQ(transparent, drawnIn(ESNRP_TRANSPARENT)[0]);
}

TEST_F(SceneManagerDraw, RegistrationRefusesPassSevenAndTakesUnknownPassesAsCameras)
{
    // The node stays out of the tree, so the three calls below are all the registrations of the
    // frame. Its manager is set by hand because render asks it for the pass in force.
    CTestNode node(&Journal, ESNRP_SOLID);
    node.setSceneManager(Smgr);
    EXPECT_EQ(0u, Smgr->registerNodeForRendering(&node, ESNRP_NONE));
    EXPECT_EQ(1u, Smgr->registerNodeForRendering(&node, (E_SCENE_NODE_RENDER_PASS)9));
    EXPECT_EQ(0u, Smgr->registerNodeForRendering(&node, ESNRP_CAMERA)); // already listed
    Smgr->drawAll();
    // Calls made before drawAll belong to that frame. The refused pass counts as culled just as
    // the repeated entry does: three calls, two refusals.
    EXPECT_EQ(3, parameter("calls"));
    EXPECT_EQ(2, parameter("culled"));
    ASSERT_EQ(1u, drawnIn(ESNRP_CAMERA).size());
}

TEST_F(SceneManagerDraw, AnEmptyShadowListDrawsNoStencilFill)
{
    add(ESNRP_SOLID);
    Smgr->drawAll();
    EXPECT_EQ(0u, Driver->StencilFills);

    add(ESNRP_SHADOW);
    Smgr->setShadowColor(video::SColor(0x80112233));
    Smgr->drawAll();
    EXPECT_EQ(1u, Driver->StencilFills);
    EXPECT_TRUE(Driver->LastClear);
    EXPECT_EQ(0x80112233u, Driver->LastColor.color);
}

TEST_F(SceneManagerDraw, AQueuedNodeIsDrawnThatFrameAndRemovedAtItsEnd)
{
    CTestNode* node = add(ESNRP_SOLID);
    // Without this reference the node could be gone after the frame, and the checks below could
    // not read it.
    node->grab();
    Smgr->addToDeletionQueue(node);
    Smgr->addToDeletionQueue(0);
    Smgr->drawAll();
    EXPECT_EQ(1u, drawnIn(ESNRP_SOLID).size());
    EXPECT_EQ(nullptr, node->getParent());
    EXPECT_EQ(1, node->getReferenceCount()); // ours only
    EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
    node->drop();
}

TEST_F(SceneManagerDraw, WithoutADriverDrawAllChangesNothing)
{
    CSceneManager* bare = new (MEMHINT_NONE) CSceneManager(0, 0, 0, 0, 0);
    // A marker value: a frame that ran would replace it with its own count.
    bare->getParameters()->setAttribute("drawn", 7);
    bare->drawAll();
    EXPECT_EQ(7, bare->getParameters()->getAttributeAsInt("drawn"));
    bare->drop();
}

// Culling against a camera looking down +Z from the origin.
class SceneManagerCulling : public SceneManagerDraw
{
protected:
    SceneManagerCulling()
    {
        Camera = Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);
        // The isCulled tests draw no frame, so the frustum has to be built here. The call also
        // leaves one registration waiting in the manager, which a test of the counters must flush
        // first.
        Camera->OnRegisterSceneNode(); // builds the frustum
    }

    ICameraSceneNode* Camera;
};

TEST_F(SceneManagerCulling, BoxAndFrustumBoxCases)
{
    struct Case
    {
        const char* What;
        E_CULLING_TYPE Type;
        core::aabbox3d<f32> Box;
        bool Culled;
    };
    // EAC_BOX compares with the box around the frustum; EAC_FRUSTUM_BOX culls when all corners lie
    // outside one plane. So z from -5 to -2 is culled behind the near plane, while -5 to 5 has
    // corners on the inner side and stays. The last three cases reuse the box that EAC_BOX culls,
    // to show that those types keep it.
    const Case cases[] = {
        {"box in front", EAC_BOX, core::aabbox3d<f32>(-1, -1, 10, 1, 1, 12), false},
        {"box behind the frustum box", EAC_BOX, core::aabbox3d<f32>(-1, -1, -50, 1, 1, -40), true},
        {"box past far", EAC_BOX, core::aabbox3d<f32>(-1, -1, 4000, 1, 1, 4100), true},
        {"frustum box in front", EAC_FRUSTUM_BOX, core::aabbox3d<f32>(-1, -1, 10, 1, 1, 12), false},
        {"frustum box behind near", EAC_FRUSTUM_BOX, core::aabbox3d<f32>(-1, -1, -5, 1, 1, -2), true},
        {"frustum box straddling near", EAC_FRUSTUM_BOX, core::aabbox3d<f32>(-1, -1, -5, 1, 1, 5), false},
        {"off never culls", EAC_OFF, core::aabbox3d<f32>(-1, -1, -50, 1, 1, -40), false},
        {"sphere never culls", EAC_FRUSTUM_SPHERE, core::aabbox3d<f32>(-1, -1, -50, 1, 1, -40), false},
        {"unknown type never culls", (E_CULLING_TYPE)9, core::aabbox3d<f32>(-1, -1, -50, 1, 1, -40), false},
    };
    for (const Case& c : cases)
    {
        core::aabbox3d<f32> box = c.Box;
        EXPECT_EQ(c.Culled, Smgr->isCulled(box, c.Type)) << c.What;

        CTestNode node(0, ESNRP_SOLID);
        node.Box = c.Box;
        node.setAutomaticCulling(c.Type);
        node.updateAbsolutePosition(false);
        EXPECT_EQ(c.Culled, Smgr->isCulled(&node)) << c.What;
    }
}

TEST_F(SceneManagerCulling, ACornerOnAPlaneKeepsTheNode)
{
    const SViewFrustum* f = Camera->getViewFrustum();
    const core::plane3d<f32>& nearPlane = f->planes[SViewFrustum::VF_NEAR_PLANE];
    // The near plane faces -Z at z = near: a box ending exactly on it stays.
    const f32 z = -nearPlane.D / nearPlane.Normal.Z;
    // With normal (0, 0, -1) the plane's D equals the near distance, so -D / -1 gives z = near.
    // The front corners then have plane distance 0, which does not count as outside; pulled back
    // by 0.01 they are at +0.01, and all eight corners are outside.
    core::aabbox3d<f32> touching(-1, -1, z - 2, 1, 1, z);
    EXPECT_FALSE(Smgr->isCulled(touching, EAC_FRUSTUM_BOX));
    core::aabbox3d<f32> behind(-1, -1, z - 2, 1, 1, z - 0.01f);
    EXPECT_TRUE(Smgr->isCulled(behind, EAC_FRUSTUM_BOX));
}

TEST_F(SceneManagerCulling, DisableCullStopsNodeCullingButNotBoxCulling)
{
    CTestNode node(0, ESNRP_SOLID);
    node.setPosition(core::vector3df(0, 0, -100));
    node.updateAbsolutePosition(false);
    EXPECT_TRUE(Smgr->isCulled(&node));

    Smgr->DisableCull();
    EXPECT_FALSE(Smgr->isCulled(&node));
    core::aabbox3d<f32> behind(-1, -1, -50, 1, 1, -40);
    EXPECT_TRUE(Smgr->isCulled(behind, EAC_BOX));

    Smgr->EnableCull();
    EXPECT_TRUE(Smgr->isCulled(&node));
}

TEST_F(SceneManagerCulling, CulledRegistrationsAreRefusedAndCounted)
{
    // Otherwise the waiting registration would be counted as well and calls would read 5.
    Smgr->drawAll(); // flushes the fixture's own registration
    add(ESNRP_SOLID, core::vector3df(0, 0, 20));
    add(ESNRP_SOLID, core::vector3df(0, 0, -100));
    Smgr->drawAll();
    EXPECT_EQ(1, parameter("drawn"));
    EXPECT_EQ(4, parameter("calls"));  // camera twice, two nodes
    EXPECT_EQ(2, parameter("culled")); // the camera's duplicate and the node behind
}

TEST(SceneManagerWithoutCamera, NothingIsCulled)
{
    CSceneManager* smgr = new (MEMHINT_NONE) CSceneManager(0, 0, 0, 0, 0);
    core::aabbox3d<f32> box(-1, -1, -50, 1, 1, -40);
    // The same box is culled in the table above; without an active camera there is no frustum to
    // compare it with.
    EXPECT_FALSE(smgr->isCulled(box, EAC_BOX));
    smgr->drop();
}

} // namespace
