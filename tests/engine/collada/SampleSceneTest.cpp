// The scene database end to end: the sample scene in a "data.bar" archive,
// loaded by the scene manager's loader on the GL ES driver, animated by the
// engine timer and drawn, read back pixel by pixel.

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CEventsManager.h"
#include "CIrrFactory.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "CSceneManager.h"
#include "CSceneNodeAnimator.h"
#include "CSkinnedMeshSceneNode.h"
#include "Folders.h"
#include "HeadlessGL.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "LogRecorder.h"
#include "SampleScene.h"
#include "SceneFileFixture.h"
#include "ZipWriter.h"
#include "os.h"

using namespace irr;
namespace sample = formats::sample;

namespace
{

//! The real scene manager, recording every registration with its pass.
class RegistrationRecorder : public scene::CSceneManager
{
public:
    using CSceneManager::CSceneManager;
    u32 registerNodeForRendering(scene::ISceneNode* node, scene::E_SCENE_NODE_RENDER_PASS pass) override
    {
        Registered.push_back({node, pass});
        return CSceneManager::registerNodeForRendering(node, pass);
    }
    std::vector<std::pair<scene::ISceneNode*, scene::E_SCENE_NODE_RENDER_PASS>> Registered;
};

//! Makes the device's scene manager a RegistrationRecorder.
class RecordingFactory : public CIrrFactory
{
public:
    scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                             gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui) override
    {
        return new (MEMHINT_NONE) RegistrationRecorder(driver, fs, cursorControl, 0, gui);
    }
};

u32 FakeClock = 0;
u32 fakeClock() { return FakeClock; }

//! What the scene's animator reported, with the timeline's time then.
struct Heard
{
    struct Event
    {
        s32 at;
        s32 elapsed;
        u32 value;
        bool operator==(const Event& o) const { return at == o.at && elapsed == o.elapsed && value == o.value; }
    };
    std::vector<Event> events;
    std::vector<s32> ends;
    scene::ITimelineController* timeline = nullptr;

    static void event(const collada::STriggeredEvent& e, void* self)
    {
        Heard* h = static_cast<Heard*>(self);
        h->events.push_back({h->timeline->CurrentTime, e.elapsed, e.value});
    }
    static void end(scene::ITimelineController* timeline, void* self)
    {
        static_cast<Heard*>(self)->ends.push_back(timeline->CurrentTime);
    }
};

std::ostream& operator<<(std::ostream& out, const Heard::Event& e)
{
    return out << "{" << e.at << ", " << e.elapsed << ", " << e.value << "}";
}

const char* const kBadIndex = "bad_index.bdae";
const char* const kBadCount = "bad_count.bdae";

class SampleScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The archive: the sample scene, and two copies each damaged in one
        // word (a vertex index past the vertex count, a joint count past the
        // block).
        formats::ZipWriter zip;
        formats::addSampleScene(zip);
        const formats::SampleSceneFile file = formats::writeSampleScene();
        std::vector<uint8_t> badIndex = file.bytes;
        badIndex[file.firstIndex] = 0xff;
        badIndex[file.firstIndex + 1] = 0x7f;
        zip.add(kBadIndex, badIndex);
        std::vector<uint8_t> badCount = file.bytes;
        badCount[file.jointCount + 2] = 0x10; // 12 + 0x100000 names
        zip.add(kBadCount, badCount);
        ASSERT_TRUE(zip.writeFile(Folder.file(sample::Archive)));

        Device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
        ASSERT_NE(Device, nullptr);
        Smgr = Device->getSceneManager();
        Recorder = dynamic_cast<RegistrationRecorder*>(Smgr);
        ASSERT_NE(Recorder, nullptr);
        // Mounted as the game mounts its data.
        io::IFileSystem* fs = Device->getFileSystem();
        ASSERT_TRUE(fs->changeWorkingDirectoryTo(Folder.path().c_str()));
        ASSERT_TRUE(fs->addZipFileArchive(sample::Archive, true, true));
        Cache = collada::CResFileManager::s_Inst;
        ASSERT_NE(Cache, nullptr);
        Log.reset(new velmora::testing::LogRecorder()); // after the device's own logger
        os::Timer::setRealTimeSource(&fakeClock);
        FakeClock = 5000;
        os::Timer::setTime(0);
    }

    void TearDown() override
    {
        os::Timer::setRealTimeSource(nullptr);
        if (Device)
            Device->drop();
    }

    video::IVideoDriver* driver() { return Device->getVideoDriver(); }

    //! Loads the sample scene through the scene manager and makes its camera
    //! the active one; returns the scene's root.
    collada::CRootSceneNode* load()
    {
        EXPECT_EQ(Smgr->getMesh(sample::SceneFile), nullptr); // a scene, no mesh
        collada::CRootSceneNode* root = lastRoot();
        if (!root)
            return nullptr;
        collada::IRootSceneNode* registry = root;
        EXPECT_EQ(registry->Cameras.size(), 1u);
        if (registry->Cameras.size() != 1)
            return nullptr;
        Camera = *registry->Cameras.begin();
        Smgr->setActiveCamera(Camera);
        // The game draws its scenes' meshes unlit.
        core::array<scene::ISceneNode*> meshes;
        root->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, meshes);
        EXPECT_GE(meshes.size(), 1u);
        for (u32 i = 0; i < meshes.size(); ++i)
            meshes[i]->setMaterialFlag(video::EMF_LIGHTING, false);
        return root;
    }

    collada::CRootSceneNode* lastRoot()
    {
        core::array<scene::ISceneNode*> roots;
        Smgr->getRootSceneNode()->getSceneNodesFromType(scene::ESNT_COLLADA_ROOT, roots);
        return roots.size() ? static_cast<collada::CRootSceneNode*>(roots[roots.size() - 1]) : nullptr;
    }

    //! One frame as the game runs it: the engine timer ticks, the scene
    //! manager animates by the timer and draws. The clock then moves on by
    //! step ms. Returns what the frame drew.
    velmora::testing::RGBAPixels frame(u32 step = 125)
    {
        os::Timer::tick();
        Recorder->Registered.clear();
        velmora::testing::clearColourBuffer();
        EXPECT_TRUE(driver()->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        Smgr->update(-123456.0f);
        Smgr->drawAll();
        velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
        EXPECT_TRUE(driver()->endScene());
        FakeClock += step;
        return pixels;
    }

    //! The pixel at which the active camera shows world point (x, y, z).
    std::array<unsigned char, 4> at(const velmora::testing::RGBAPixels& p, float x, float y, float z = 0)
    {
        const core::matrix4 m = Camera->getProjectionMatrix() * Camera->getViewMatrix();
        f32 clip[4];
        m.transformVect(clip, core::vector3df(x, y, z));
        const int px = int(std::lround((clip[0] / clip[3] + 1) * 0.5f * p.width));
        const int py = int(std::lround((1 - clip[1] / clip[3]) * 0.5f * p.height));
        return p.at(px, py);
    }

    //! Where the left and right arms show, dist units below their shoulders
    //! along the arm, at a time of the file's animation.
    core::vector3df leftArm(s32 ms, float dist)
    {
        const float a = sample::leftArmTurn(ms) * core::DEGTORAD;
        return core::vector3df(sample::ShoulderX + dist * std::sin(a), sample::ShoulderY - dist * std::cos(a), 0);
    }
    core::vector3df rightArm(s32 ms, float dist)
    {
        const core::vector3df l = leftArm(ms, dist);
        return core::vector3df(-l.X, l.Y, 0);
    }

    static bool is(const std::array<unsigned char, 4>& pixel, const sample::Colour& c)
    {
        return velmora::testing::nearColour(pixel, c.r, c.g, c.b);
    }
    static bool black(const std::array<unsigned char, 4>& pixel) { return velmora::testing::nearColour(pixel, 0, 0, 0); }

    //! The character's pose at animation time ms as the frame shows it:
    //! torso and head in the body colour, both arms in the limb colour where
    //! their joints turned them.
    void expectPose(const velmora::testing::RGBAPixels& p, s32 ms)
    {
        EXPECT_TRUE(is(at(p, 0, 5), sample::Body)) << "torso at " << ms;
        EXPECT_TRUE(is(at(p, 0, 12), sample::Body)) << "head at " << ms;
        for (float dist : {2.0f, 6.0f})
        {
            const core::vector3df l = leftArm(ms, dist), r = rightArm(ms, dist);
            EXPECT_TRUE(is(at(p, l.X, l.Y), sample::Limb)) << "left arm at " << ms << " ms, " << dist;
            EXPECT_TRUE(is(at(p, r.X, r.Y), sample::Limb)) << "right arm at " << ms << " ms, " << dist;
        }
    }

    //! The driver's texture whose name ends with name, or null.
    video::ITexture* texture(const char* name)
    {
        const std::string tail = name;
        for (u32 i = 0; i < driver()->getTextureCount(); ++i)
        {
            video::ITexture* t = driver()->getTextureByIndex(i);
            const std::string n = t->getName().c_str();
            if (n.size() >= tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0)
                return t;
        }
        return nullptr;
    }

    velmora::testing::TempFolder Folder;
    velmora::testing::WorkingFolderGuard Guard;
    std::unique_ptr<velmora::testing::LogRecorder> Log;
    RecordingFactory Factory;
    IrrlichtDevice* Device = nullptr;
    scene::ISceneManager* Smgr = nullptr;
    RegistrationRecorder* Recorder = nullptr;
    collada::CResFileManager* Cache = nullptr;
    collada::CCameraSceneNode* Camera = nullptr;
};

} // namespace

// The scene manager's loader builds the scene under its root; with the file's
// camera active, frames at 0 and 500 ms of "walk" show the texture's colours
// where the camera and the posed joints put them: arms hanging, then raised
// to the horizontal. The light reaches GL; the emitter is registered for the
// transparent pass and draws nothing.
TEST_F(SampleScene, WalkFramesShowTheTexturedCharacterPosedByItsJoints)
{
    collada::CRootSceneNode* root = load();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), Smgr->getRootSceneNode());
    ASSERT_NE(root->getSceneNodeFromUID(sample::Character), nullptr);
    EXPECT_EQ(Camera->getTargetNode(), root->getSceneNodeFromUID(sample::Character));
    EXPECT_EQ(Smgr->getActiveCamera(), Camera);
    ASSERT_EQ(root->getAnimators().size(), 1u);
    scene::ITimelineController* timeline = (*root->getAnimators().begin())->getTimelineCtrl();
    ASSERT_NE(timeline, nullptr);
    EXPECT_STREQ(timeline->getClipName(timeline->getCurrentClipIndex()), sample::Walk.name);

    velmora::testing::RGBAPixels pixels = frame(); // 0 ms: the timeline latches
    ASSERT_EQ(pixels.width, 320);
    EXPECT_EQ(timeline->CurrentTime, 0);
    // The target in the middle of the picture.
    EXPECT_TRUE(is(pixels.at(160, 240), sample::Body));
    expectPose(pixels, 0);
    EXPECT_TRUE(black(at(pixels, 11, 9)));  // where the left hand will be
    EXPECT_TRUE(black(at(pixels, -11, 9)));
    const velmora::testing::RGBAPixels atZero = pixels;

    // The light's data as GL holds them: colour x intensity / 255, the
    // attenuation, the position in eye space.
    GLfloat diffuse[4], specular[4], position[4], constant = 0, linear = 0;
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    glGetLightfv(GL_LIGHT0, GL_CONSTANT_ATTENUATION, &constant);
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &linear);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(diffuse[i], sample::LightColour[i] * sample::LightIntensity / 255.0f, 1e-5f) << i;
        EXPECT_NEAR(specular[i], sample::LightColour[i] * sample::LightIntensity / 255.0f, 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(constant, sample::LightAttenuation[0]);
    EXPECT_FLOAT_EQ(linear, sample::LightAttenuation[1]);
    // The camera at (0, 0, -40) looks along +z: the lamp at (0, 30, -30) is
    // 30 up and 10 ahead.
    EXPECT_NEAR(position[0], 0, 1e-4f);
    EXPECT_NEAR(position[1], 30, 1e-4f);
    EXPECT_NEAR(position[2], 10, 1e-4f);
    EXPECT_FLOAT_EQ(position[3], 1);

    // The emitter: registered for the transparent pass only, nothing drawn
    // where it stands.
    collada::IRootSceneNode* registry = root;
    ASSERT_EQ(registry->ParticleSystems.size(), 1u);
    collada::CParticleSystemSceneNode* sparks = *registry->ParticleSystems.begin();
    EXPECT_EQ(sparks->getParent(), root->getSceneNodeFromUID(sample::EmitterNode));
    std::vector<scene::E_SCENE_NODE_RENDER_PASS> passes;
    for (const auto& r : Recorder->Registered)
        if (r.first == sparks)
            passes.push_back(r.second);
    EXPECT_EQ(passes, std::vector<scene::E_SCENE_NODE_RENDER_PASS>{scene::ESNRP_TRANSPARENT});
    EXPECT_TRUE(black(at(pixels, sample::EmitterPosition[0], sample::EmitterPosition[1])));

    for (int i = 0; i < 4; ++i)
        pixels = frame(); // 125, 250, 375, 500 ms
    EXPECT_EQ(timeline->CurrentTime, 500);
    expectPose(pixels, 500);
    EXPECT_EQ(leftArm(500, 6), core::vector3df(11, 9, 0));
    EXPECT_TRUE(black(at(pixels, 5, 3))); // where the left forearm hung
    EXPECT_TRUE(black(at(pixels, -5, 3)));
    EXPECT_TRUE(is(at(atZero, 5, 3), sample::Limb));
}

// The modular character: its two skins merged into one mesh buffer, drawn
// through the skinned node, each module where its own joint puts it.
TEST_F(SampleScene, TheModularCharacterIsDrawnPosedByItsModulesJoints)
{
    collada::CRootSceneNode* root = load();
    ASSERT_NE(root, nullptr);
    scene::ISceneNode* holder = root->getSceneNodeFromUID(sample::ModularNode);
    ASSERT_NE(holder, nullptr);
    core::array<scene::ISceneNode*> meshes;
    holder->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, meshes);
    ASSERT_EQ(meshes.size(), 1u);
    collada::CSkinnedMeshSceneNode* node = dynamic_cast<collada::CSkinnedMeshSceneNode*>(meshes[0]);
    ASSERT_NE(node, nullptr);
    scene::CColladaModularSkinnedMesh* mesh = dynamic_cast<scene::CColladaModularSkinnedMesh*>(node->getMesh());
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getModuleCount(), 2u);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 24u);

    for (int i = 0; i < 2; ++i)
    {
        const velmora::testing::RGBAPixels pixels = frame(i == 0 ? 500 : 125);
        // Left module on bot_l (y 17..23), right module on bot_r (y 15..21).
        EXPECT_TRUE(is(at(pixels, -2, 22), sample::Body)) << i;
        EXPECT_TRUE(is(at(pixels, 2, 16), sample::Limb)) << i;
        EXPECT_TRUE(black(at(pixels, -2, 16))) << i;
        EXPECT_TRUE(black(at(pixels, 2, 22))) << i;
        EXPECT_TRUE(is(at(pixels, 0, 5), sample::Body)) << i; // the first character too
    }
}

// The events fire in the frames that reach their times, the end of "walk"
// calls back once; "idle", chosen by name through the timeline, holds the
// arms half raised and fires its own event.
TEST_F(SampleScene, EventsEndOfClipAndTheIdleClipByName)
{
    collada::CRootSceneNode* root = load();
    ASSERT_NE(root, nullptr);
    scene::ISceneNodeAnimator* animator = *root->getAnimators().begin();
    Heard heard;
    heard.timeline = animator->getTimelineCtrl();
    ASSERT_NE(heard.timeline, nullptr);
    heard.timeline->setLoop(false);
    heard.timeline->Callback = &Heard::end;
    heard.timeline->CallbackUserData = &heard;
    collada::ISceneNodeAnimator* own = dynamic_cast<collada::ISceneNodeAnimator*>(animator);
    ASSERT_TRUE(own && own->getEventsManager());
    own->getEventsManager()->setHandler(&Heard::event, &heard);

    for (int i = 0; i <= 7; ++i)
        frame(); // 0 .. 875 ms
    EXPECT_EQ(heard.events, (std::vector<Heard::Event>{{250, 0, 1}, {750, 0, 2}}));
    EXPECT_TRUE(heard.ends.empty());
    frame(); // 1000: at the clip's end, not past it
    EXPECT_EQ(heard.timeline->CurrentTime, 1000);
    EXPECT_TRUE(heard.ends.empty());
    frame(); // past the end: stopped there, one call back
    EXPECT_EQ(heard.ends, std::vector<s32>{1000});
    velmora::testing::RGBAPixels pixels = frame();
    EXPECT_EQ(heard.timeline->CurrentTime, 1000);
    EXPECT_EQ(heard.ends.size(), 1u);
    expectPose(pixels, 1000);

    EXPECT_EQ(heard.timeline->setClip("IDLE"), 1);
    heard.events.clear();
    for (int i = 0; i < 4; ++i)
        pixels = frame();
    const s32 now = heard.timeline->CurrentTime;
    EXPECT_GT(now, 1500);
    EXPECT_LT(now, 1700);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].value, 3u);
    EXPECT_EQ(heard.events[0].elapsed, heard.events[0].at - 1500);
    expectPose(pixels, now);
    EXPECT_TRUE(black(at(pixels, 5, 3))); // neither hanging ...
    EXPECT_TRUE(black(at(pixels, 11, 9))); // ... nor horizontal
}

// Removing the scene's root unloads the file and removes the texture that
// only it used; the sparks' texture, also held by someone else, stays.
TEST_F(SampleScene, RemovingTheRootUnloadsTheFileAndItsOwnTextures)
{
    collada::CRootSceneNode* root = load();
    ASSERT_NE(root, nullptr);
    frame();
    EXPECT_EQ(Cache->getCachedCount(), 1u);
    video::ITexture* skin = texture(sample::SkinTexture);
    video::ITexture* spark = texture(sample::SparkTexture);
    ASSERT_TRUE(skin && spark);
    spark->grab();
    const u32 textures = driver()->getTextureCount();

    root->remove();
    EXPECT_EQ(lastRoot(), nullptr);
    // The scene manager still holds the file's camera, and the camera its
    // file; the scene cleared its target as it went: a frame still looks
    // from there, at nothing.
    EXPECT_EQ(Cache->getCachedCount(), 1u);
    velmora::testing::RGBAPixels pixels = frame();
    EXPECT_TRUE(black(pixels.at(160, 240)));
    EXPECT_EQ(Camera->getTargetNode(), nullptr);
    // The game sets its own camera next.
    Smgr->setActiveCamera(nullptr);
    EXPECT_EQ(Cache->getCachedCount(), 0u);
    EXPECT_EQ(driver()->getTextureCount(), textures - 1);
    EXPECT_EQ(texture(sample::SkinTexture), nullptr);
    EXPECT_EQ(texture(sample::SparkTexture), spark);
    spark->drop();

    // Loaded again, it reads its texture anew and shows it.
    root = load();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(texture(sample::SkinTexture), nullptr);
    pixels = frame();
    expectPose(pixels, 0);
}

// A copy with one damaged word is refused with the cache's line; nothing is
// added to the scene, the cache or the driver.
TEST_F(SampleScene, ADamagedCopyIsRefusedAndAddsNothing)
{
    const struct
    {
        const char* name;
        const char* check;
    } cases[] = {{kBadIndex, "mesh index past the vertex count"}, {kBadCount, "skin record outside the block"}};
    const u32 textures = driver()->getTextureCount();
    const u32 children = Smgr->getRootSceneNode()->getChildren().size();
    for (const auto& c : cases)
    {
        Log->clear();
        EXPECT_EQ(Smgr->getMesh(c.name), nullptr) << c.name;
        EXPECT_TRUE(scenetest::loggedRefusal(*Log, c.check, c.name)) << c.name;
        EXPECT_EQ(lastRoot(), nullptr) << c.name;
        EXPECT_EQ(Smgr->getRootSceneNode()->getChildren().size(), children) << c.name;
        EXPECT_EQ(Cache->getCachedCount(), 0u) << c.name;
        EXPECT_EQ(driver()->getTextureCount(), textures) << c.name;
    }
}
