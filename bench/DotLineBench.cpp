// Dotted lines on the headless OpenGL ES driver: 20 lines of 50 dots drawn
// by the scene manager per frame (each line one indexed draw, its vertices
// rewritten in place).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "CMainGame.h"
#include "CDotLineSceneNode.h"
#include "HeadlessDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"

using namespace irr;

namespace
{
// Each call builds its own device, camera and scene, times the frames and then tears everything
// down, so a repeat call by the benchmark library starts afresh.
void DrawDotLines(benchmark::State& state)
{
    IrrlichtDevice* device = headlessDevice();
    if (!device)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    video::IVideoDriver* driver = device->getVideoDriver();
    // Registers an 8 x 8 texture under this name, so a lookup by name finds it without a file.
    driver->addTexture(core::dimension2d<s32>(8, 8), "spot.tga", video::ECF_A8R8G8B8);
    scene::ISceneManager* smgr = device->getSceneManager();
    Scene3d* scene = new Scene3d(device);
    getGame()->m_pScene = scene;
    scene->m_pLevelRoot = smgr->addEmptySceneNode(0, -1);
    smgr->setActiveCamera(smgr->addCameraSceneNode(0, core::vector3df(0, -20, 0), core::vector3df(0, 0, 0), -1));
    // The lines stack up in z, each rising 1 over 16 units of x: the first runs from z -10 to -9,
    // the last from 9 to 10.
    for (int i = 0; i < 20; ++i)
        scene->AddDotLine(core::vector3df(-8, 0, i - 10.0f), core::vector3df(8, 0, i - 9.0f), 50);
    for (auto _ : state)
    {
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        smgr->update(16.0f);
        smgr->drawAll();
        driver->endScene();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
    // The root node goes while its scene manager still lives, and the game's pointer is cleared
    // before the scene it names is deleted.
    scene->m_pLevelRoot->remove();
    getGame()->m_pScene = nullptr;
    delete scene;
    device->drop();
}
BENCHMARK(DrawDotLines)->Unit(benchmark::kMillisecond);
} // namespace
