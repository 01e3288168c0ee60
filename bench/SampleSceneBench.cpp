// The sample scene (a skinned character of 241 vertices over 12 joints with
// two clips, a modular character of two skins, a light, a camera, an emitter
// and a force) from its archive:
//
// LoadAndBuild: one iteration reads the file from the mounted "data.bar",
//   relocates and fixes it up, builds the scene with its animator
//   (constructScene) and unloads it again. "scenes/s" counts them.
// Frame: one iteration is one whole frame on the headless GL ES driver: the
//   engine timer ticks by 33 ms, the scene manager animates (the animator's
//   tracks, the skin), registers and draws, the driver ends the scene.
//   "frames/s" counts frames per wall-clock second; the CPU time per frame is
//   the table's CPU column.

#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "HeadlessDevice.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNodeAnimator.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "SampleScene.h"
#include "ZipWriter.h"
#include "os.h"

using namespace irr;
namespace sample = velmora::formats::sample;

namespace
{

u32 Clock = 0;
u32 benchClock() { return Clock; }

//! A headless GL ES device whose working folder holds the sample archive,
//! mounted as the game mounts it.
class SampleDevice
{
public:
    SampleDevice()
    {
        char pattern[] = "/tmp/velmora-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        Folder = pattern;
        velmora::formats::ZipWriter zip;
        velmora::formats::addSampleScene(zip);
        if (!zip.writeFile(Folder + "/" + sample::Archive))
            return;
        Device = headlessDevice();
        if (!Device)
            return;
        io::IFileSystem* fs = Device->getFileSystem();
        Mounted = fs->changeWorkingDirectoryTo(Folder.c_str()) && fs->addZipFileArchive(sample::Archive, true, true);
    }
    ~SampleDevice()
    {
        if (Device)
            Device->drop();
        if (!Folder.empty())
        {
            std::remove((Folder + "/" + sample::Archive).c_str());
            std::remove(Folder.c_str());
        }
    }
    bool ok() const { return Device && Mounted; }
    IrrlichtDevice* device() const { return Device; }

private:
    std::string Folder;
    IrrlichtDevice* Device = nullptr;
    bool Mounted = false;
};

void LoadAndBuild(benchmark::State& state)
{
    SampleDevice d;
    if (!d.ok())
    {
        state.SkipWithError("no OpenGL ES device or archive");
        return;
    }
    collada::CResFileManager* cache = collada::CResFileManager::s_Inst;
    for (auto _ : state)
    {
        collada::CRootSceneNode* root =
            collada::CColladaDatabase::constructScene(sample::SceneFile, true, &collada::CColladaDatabase::DefaultFactory);
        if (!root)
        {
            state.SkipWithError("the scene did not load");
            break;
        }
        root->drop(); // the last reference: the file leaves the cache
    }
    state.counters["scenes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (cache && cache->getCachedCount() != 0)
        state.SkipWithError("the file stayed in the cache");
}

void Frame(benchmark::State& state)
{
    SampleDevice d;
    if (!d.ok())
    {
        state.SkipWithError("no OpenGL ES device or archive");
        return;
    }
    scene::ISceneManager* smgr = d.device()->getSceneManager();
    video::IVideoDriver* driver = d.device()->getVideoDriver();
    smgr->getMesh(sample::SceneFile);
    scene::ISceneNode* root = smgr->getRootSceneNode()->getSceneNodeFromType(scene::ESNT_COLLADA_ROOT);
    collada::IRootSceneNode* registry = dynamic_cast<collada::IRootSceneNode*>(root);
    if (!registry || registry->Cameras.empty() || root->getAnimators().empty())
    {
        state.SkipWithError("the scene did not load");
        return;
    }
    smgr->setActiveCamera(*registry->Cameras.begin());
    (*root->getAnimators().begin())->getTimelineCtrl()->setLoop(true);
    os::Timer::setRealTimeSource(&benchClock);
    Clock = 1000;
    os::Timer::setTime(0);
    for (auto _ : state)
    {
        Clock += 33;
        os::Timer::tick();
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        smgr->update(-123456.0f);
        smgr->drawAll();
        driver->endScene();
    }
    os::Timer::setRealTimeSource(nullptr);
    // What the last frame drew: both characters' 320 triangles.
    state.SetLabel(std::to_string(driver->getPrimitiveCountDrawn()) + " triangles a frame");
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(LoadAndBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
