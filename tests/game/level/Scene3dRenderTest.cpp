// Drawing: Render with its debug-box pass, the interface pass of queued
// meshes and pausing, on a scene manager over the recording driver.

#include <gtest/gtest.h>

#include <vector>

#include "CRecordingVideoDriver.h"
#include "CSceneManager.h"
#include "GameDevice.h"
#include "ICameraSceneNode.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"
#include "os.h"

using namespace irr;

namespace
{

//! Counts the z-buffer clears.
class ZRecordingDriver : public video::CRecordingVideoDriver
{
public:
    // Counts in place of clearing, which lets the tests tell one interface pass from none or two.
    void clearZBuffer() override { ++ZClears; }
    int ZClears = 0;
};

//! Just enough of a device to hand out a scene manager and its driver.
class FakeDevice : public IrrlichtDevice
{
public:
    explicit FakeDevice(scene::ISceneManager* smgr) : Smgr(smgr) {}
    bool run() override { return true; }
    void yield() override {}
    void sleep(u32, bool) override {}
    // Taken from the scene manager, so the device and the manager cannot name different drivers.
    video::IVideoDriver* getVideoDriver() override { return Smgr->getVideoDriver(); }
    io::IFileSystem* getFileSystem() override { return 0; }
    gui::IGUIEnvironment* getGUIEnvironment() override { return 0; }
    scene::ISceneManager* getSceneManager() override { return Smgr; }
    gui::ICursorControl* getCursorControl() override { return 0; }
    ILogger* getLogger() override { return 0; }
    video::IVideoModeList* getVideoModeList() override { return 0; }
    IOSOperator* getOSOperator() override { return 0; }
    // The tests set the time through os::Timer, so there is no device timer to hand out.
    ITimer* getTimer() override { return 0; }
    void setWindowCaption(const wchar_t*) override {}
    bool isWindowActive() const override { return true; }
    bool isWindowFocused() const override { return true; }
    bool isWindowMinimized() const override { return false; }
    bool isFullscreen() const override { return false; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    void closeDevice() override {}
    const c8* getVersion() const override { return ""; }
    void setEventReceiver(IEventReceiver*) override {}
    IEventReceiver* getEventReceiver() override { return 0; }
    bool postEventFromUser(const SEvent&) override { return false; }
    void setInputReceivingSceneManager(scene::ISceneManager*) override {}
    void setResizeAble(bool) override {}

private:
    // Held without a reference of its own, so the fixture has to keep the manager until the device
    // is gone.
    scene::ISceneManager* Smgr;
};

//! What a node saw: its renders (with the camera active then) and the
//! times it was animated with.
struct Journal
{
    struct Render
    {
        const scene::ISceneNode* node;
        const scene::ICameraSceneNode* camera;
    };
    // In drawing order, one entry per render call, so a node drawn in two passes appears twice.
    std::vector<Render> renders;
    std::vector<u32> animated;
};

// Writes its calls into a journal owned by the fixture, which must outlive the node. Below a root
// it is animated and drawn like a level or interface node, and the tests then read the journal.
class RecordingNode : public scene::ISceneNode
{
public:
    explicit RecordingNode(Journal* journal) : scene::ISceneNode(-1), J(journal)
    {
        // Without this a node outside the camera's view would be skipped, and the counts would
        // depend on where the cameras look.
        setAutomaticCulling(scene::EAC_OFF);
    }
    void OnRegisterSceneNode() override
    {
        // The manager is null while the node is attached to no scene. A hidden node does not
        // register and so leaves no render entry.
        if (isVisible() && SceneManager)
            SceneManager->registerNodeForRendering(this, scene::ESNRP_SOLID);
        // The base call passes the registration on to the children.
        ISceneNode::OnRegisterSceneNode();
    }
    void OnAnimate(u32 timeMs) override
    {
        // Paused and hidden nodes leave no entry, so the length of the list tells how many nodes
        // really moved.
        if (isVisible() && !GetOption(scene::EOF_PAUSE))
            J->animated.push_back(timeMs);
        ISceneNode::OnAnimate(timeMs);
    }
    // The camera is read at the moment of drawing, because the interface pass switches cameras and
    // puts the level's back before the tests look.
    void render() override { J->renders.push_back({this, SceneManager->getActiveCamera()}); }
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }

    Journal* J;
    core::aabbox3d<f32> Box = core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1);
};

// Real time stands still, so the engine clock stays at the 5000 set by the fixture and animation
// times can be compared exactly.
u32 frozenClock()
{
    return 1000;
}

class Scene3dDrawTest : public ::testing::Test
{
protected:
    Scene3dDrawTest()
    {
        // The frozen source comes first, since the virtual time set next is counted from the real
        // time at that moment.
        os::Timer::setRealTimeSource(frozenClock);
        os::Timer::setTime(5000);
        Smgr = new scene::CSceneManager(&Driver, 0, 0, 0, 0);
        Device = new FakeDevice(Smgr);
        Scene = new Scene3d(Device);
    }
    ~Scene3dDrawTest() override
    {
        // Reverse order of creation: the scene uses the device and the manager, and the device
        // points at the manager without owning it.
        delete Scene;
        Device->drop();
        Smgr->drop();
        // Removes the frozen clock, which is global and would otherwise carry over into other
        // tests of the same program.
        os::Timer::setRealTimeSource(0);
    }

    //! A recording node below parent (the caller's reference dropped).
    RecordingNode* nodeUnder(scene::ISceneNode* parent)
    {
        RecordingNode* n = new RecordingNode(&J);
        parent->addChild(n);
        // The parent is now the sole owner, so the returned pointer is good for as long as the
        // node stays attached.
        n->drop();
        return n;
    }
    //! A recording node with only the caller's reference.
    RecordingNode* looseNode()
    {
        // Starts with a count of 1, which the caller has to drop. The interface queue takes its
        // own reference and gives it back after drawing.
        return new RecordingNode(&J);
    }

    // Without a camera it counts all renders of the node; with one, just those made while that
    // camera was active.
    int rendersOf(const scene::ISceneNode* node, const scene::ICameraSceneNode* camera = 0) const
    {
        int n = 0;
        for (const Journal::Render& r : J.renders)
            if (r.node == node && (!camera || r.camera == camera))
                ++n;
        return n;
    }

    // The driver and the journal are members by value, so they are still there when the
    // destructor's body drops the manager and the nodes that point at them.
    ZRecordingDriver Driver;
    scene::CSceneManager* Smgr;
    FakeDevice* Device;
    Scene3d* Scene;
    Journal J;
};

} // namespace

TEST_F(Scene3dDrawTest, RenderAnimatesByTheClockDrawsAndSetsThePlainMaterial)
{
    RecordingNode* level = nodeUnder(Scene->m_pLevelRoot);
    RecordingNode* overlay = nodeUnder(Scene->m_pOverlayRoot);
    Scene->SetCurCamera(0);
    // World transform and material are set to something else on purpose, so that finding the plain
    // state later proves Render set it.
    Driver.setTransform(video::ETS_WORLD, core::matrix4().setTranslation(core::vector3df(1, 2, 3)));
    video::SMaterial lit;
    lit.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    Driver.setMaterial(lit);
    // The box is put into the queue by hand, because DrawBBox does not add one.
    Scene->m_DebugBoxCount = 1;
    Scene->m_DebugBoxes[0].box = core::aabbox3d<f32>(0, 0, 0, 1, 1, 1);
    Scene->m_DebugBoxes[0].colour = video::SColor(255, 200, 10, 30);
    // Forgets the material set above, so the last one recorded later comes from Render.
    Driver.clearRecords();

    Scene->Render();
    // Two nodes, one entry each: the level and the overlay are both animated, once per frame.
    ASSERT_EQ(J.animated.size(), 2u);
    EXPECT_EQ(J.animated[0], 5000u) << "the engine clock's time";
    EXPECT_EQ(rendersOf(level, Scene->m_Cameras[0]), 1);
    EXPECT_EQ(rendersOf(overlay, Scene->m_Cameras[0]), 1) << "the overlay is part of the scene";
    // The debug pass: identity world, plain unlit solid material, the queued
    // box drawn and the queue emptied.
    EXPECT_TRUE(Driver.Transforms[video::ETS_WORLD].isIdentity());
    ASSERT_FALSE(Driver.Materials.empty());
    const video::SMaterial& plain = Driver.Materials.back();
    EXPECT_EQ(plain.MaterialType, video::EMT_SOLID);
    EXPECT_FALSE(plain.Lighting);
    EXPECT_TRUE(plain.ZWriteEnable);
    EXPECT_EQ(Scene->m_DebugBoxCount, 0);

    // DrawBBox queues nothing; the transform and material are still set.
    Scene->DrawBBox(core::aabbox3d<f32>(0, 0, 0, 2, 2, 2), video::SColor(255, 255, 0, 0));
    EXPECT_EQ(Scene->m_DebugBoxCount, 0);
    // The first frame left the plain state behind, so it is spoiled again to show that a frame
    // without boxes restores it as well.
    Driver.setTransform(video::ETS_WORLD, core::matrix4().setTranslation(core::vector3df(1, 2, 3)));
    Driver.setMaterial(lit);
    Scene->Render();
    EXPECT_TRUE(Driver.Transforms[video::ETS_WORLD].isIdentity());
    EXPECT_EQ(Driver.Materials.back().MaterialType, video::EMT_SOLID);
}

TEST_F(Scene3dDrawTest, PausedLevelStandsStillWhileInterfaceMeshesMove)
{
    nodeUnder(Scene->m_pLevelRoot);
    Scene->PauseScene(true);
    Scene->Render();
    // The level node is still reached through its root, but the pause keeps it from moving.
    EXPECT_TRUE(J.animated.empty());
    RecordingNode* ui = looseNode();
    Scene->DrawSingleMesh(ui, 1);
    Scene->DrawUIMeshs(false);
    ASSERT_EQ(J.animated.size(), 1u) << "the interface pass animates its meshes itself";
    ui->drop();
    Scene->PauseScene(false);
    Scene->Render();
    // One entry from the interface pass plus one from the level node, which moves again. The
    // interface mesh has left the queue and adds none.
    EXPECT_EQ(J.animated.size(), 2u);
}

TEST_F(Scene3dDrawTest, NothingQueuedAndFlagFalseDoesNothing)
{
    RecordingNode* overlay = nodeUnder(Scene->m_pOverlayRoot);
    // Camera 1 is active beforehand, because a pass that ran would end on camera 0 and so give
    // itself away.
    Scene->SetCurCamera(1);
    Scene->DrawUIMeshs(false);
    EXPECT_EQ(Driver.ZClears, 0);
    EXPECT_EQ(Smgr->getActiveCamera(), Scene->m_Cameras[1]) << "no camera change";
    EXPECT_EQ(rendersOf(overlay), 0);
    EXPECT_TRUE(J.animated.empty());
}

TEST_F(Scene3dDrawTest, FlagTrueWithNothingQueuedDrawsTheOverlayWithTheInterfaceCamera)
{
    RecordingNode* level = nodeUnder(Scene->m_pLevelRoot);
    RecordingNode* overlay = nodeUnder(Scene->m_pOverlayRoot);
    Scene->DrawUIMeshs(true);
    EXPECT_EQ(Driver.ZClears, 1);
    EXPECT_GE(rendersOf(overlay, Scene->m_Cameras[1]), 1);
    EXPECT_EQ(rendersOf(level), 0) << "the level root is hidden during the pass";
    // The overlay's entry. The level node is visible itself, so it is the hidden root above it
    // that keeps it from being animated.
    EXPECT_EQ(J.animated.size(), 1u);
    // The pass changes the visibility of the roots and the active camera for its own drawing; from
    // here on the test checks that all of it is put back.
    EXPECT_TRUE(Scene->m_pLevelRoot->isVisible());
    EXPECT_TRUE(Scene->m_pOverlayRoot->isVisible());
    EXPECT_FALSE(Scene->m_pUIRoot->isVisible());
    EXPECT_EQ(Smgr->getActiveCamera(), Scene->m_Cameras[0]);
}

// Which camera draws and whether the overlay comes along: the camera of the
// last DrawSingleMesh decides; camera 0 always brings the overlay.
TEST_F(Scene3dDrawTest, QueuedMeshCameraAndOverlayRule)
{
    struct Case
    {
        int camera;
        bool flag;
        bool overlay;
    };
    // The overlay is expected when the flag is set or the camera is 0, so camera 1 without the
    // flag is the one case that leaves it out.
    const Case cases[] = {{1, false, false}, {1, true, true}, {0, false, true}, {0, true, true}};
    RecordingNode* overlay = nodeUnder(Scene->m_pOverlayRoot);
    RecordingNode* level = nodeUnder(Scene->m_pLevelRoot);
    RecordingNode* mesh = looseNode();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "camera " << c.camera << " flag " << c.flag);
        J.renders.clear();
        Driver.ZClears = 0;
        // Starts on camera 1, so ending on camera 0 must be the work of the pass.
        Scene->SetCurCamera(1);
        Scene->DrawSingleMesh(mesh, c.camera);
        EXPECT_EQ(Scene->m_UICamera, c.camera);
        EXPECT_EQ(mesh->getParent(), Scene->m_pUIRoot);
        Scene->DrawUIMeshs(c.flag);
        EXPECT_EQ(Driver.ZClears, 1);
        EXPECT_GE(rendersOf(mesh, Scene->m_Cameras[c.camera]), 1);
        // Total and per-camera count agree, so no other camera drew the mesh.
        EXPECT_EQ(rendersOf(mesh), rendersOf(mesh, Scene->m_Cameras[c.camera]));
        EXPECT_EQ(rendersOf(overlay) > 0, c.overlay);
        EXPECT_EQ(rendersOf(level), 0);
        // Released from the interface root; the caller's reference stays.
        EXPECT_EQ(mesh->getParent(), nullptr);
        EXPECT_TRUE(Scene->m_pUIRoot->getChildren().empty());
        // Back to the caller's single reference, which lets the next case queue the same node
        // again.
        EXPECT_EQ(mesh->getReferenceCount(), 1);
        EXPECT_EQ(Smgr->getActiveCamera(), Scene->m_Cameras[0]);
        EXPECT_TRUE(Scene->m_pOverlayRoot->isVisible());
        EXPECT_FALSE(Scene->m_pUIRoot->isVisible());
    }
    mesh->drop();
}

TEST_F(Scene3dDrawTest, LevelRootVisibilityIsRestored)
{
    RecordingNode* mesh = looseNode();
    // Both starting states are tried, since a pass that simply showed the root afterwards would
    // pass with true and fail with false.
    for (bool visible : {false, true})
    {
        Scene->ShowAllScene(visible);
        Scene->DrawSingleMesh(mesh, 1);
        Scene->DrawUIMeshs(false);
        EXPECT_EQ(Scene->m_pLevelRoot->isVisible(), visible);
    }
    mesh->drop();
}

TEST_F(Scene3dDrawTest, AMeshQueuedTwiceIsOneChildAndBadCamerasKeepTheLast)
{
    RecordingNode* mesh = looseNode();
    Scene->DrawSingleMesh(mesh, 0);
    Scene->DrawSingleMesh(mesh, 1);
    EXPECT_EQ(Scene->m_pUIRoot->getChildren().size(), 1u);
    // One reference from the caller and one from the interface root; queuing the mesh again must
    // not add a third.
    EXPECT_EQ(mesh->getReferenceCount(), 2);
    // Cameras 0 and 1 are the valid ones: 2 is the first past the end, -1 lies before the start,
    // and the others are far out. The mesh stays queued and camera 1 stays chosen.
    for (int bad : {2, -1, 20, 1 << 30})
    {
        Scene->DrawSingleMesh(mesh, bad);
        EXPECT_EQ(Scene->m_UICamera, 1) << bad;
    }
    // A null mesh adds no child but still chooses the camera, which is why the queued mesh is
    // drawn through camera 0 below.
    Scene->DrawSingleMesh(nullptr, 0);
    EXPECT_EQ(Scene->m_UICamera, 0);
    EXPECT_EQ(Scene->m_pUIRoot->getChildren().size(), 1u);
    Scene->DrawUIMeshs(false);
    EXPECT_GE(rendersOf(mesh, Scene->m_Cameras[0]), 1);
    EXPECT_EQ(mesh->getReferenceCount(), 1);
    mesh->drop();
}

// What the HUD and the pages queue reads back in the order they queued it.
TEST_F(Scene3dDrawTest, QueueReadsBackInQueueOrder)
{
    RecordingNode* first = looseNode();
    RecordingNode* second = looseNode();
    // Queued against the order of creation, so a list sorted by age would not match.
    Scene->DrawSingleMesh(second, 1);
    Scene->DrawSingleMesh(first, 0);
    EXPECT_EQ(velmora::testing::queuedUIMeshes(*Scene),
              (std::vector<irr::scene::ISceneNode*>{second, first}));
    // The camera of the last call applies to the whole queue, including the mesh queued with
    // camera 1.
    EXPECT_EQ(Scene->m_UICamera, 0);
    Scene->DrawUIMeshs(false);
    EXPECT_TRUE(velmora::testing::queuedUIMeshes(*Scene).empty());
    // The queue has given back its references, so these drops free the nodes.
    first->drop();
    second->drop();
}
