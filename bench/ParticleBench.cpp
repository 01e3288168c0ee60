// One particle system holding its full 16,250 particles under a fade-out, a
// size and a spin affector: the cost of an update and of building the squares
// for a draw (the null driver draws nothing).

#include "CCameraSceneNode.h"
#include "CNullDriver.h"
#include "CParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "irrMemHint.h"

#include <benchmark/benchmark.h>

using namespace irr;
using namespace irr::scene;

namespace
{

// The least a node needs of a scene: a driver and an active camera.
class BenchSceneManager : public ISceneManager, public ISceneNode
{
public:
    explicit BenchSceneManager(video::IVideoDriver* driver) : ISceneNode(-1), Driver(driver), Camera(0)
    {
        SceneManager = this;
    }
    ~BenchSceneManager() override
    {
        if (Camera)
            Camera->drop();
        removeAll();
    }
    video::IVideoDriver* getVideoDriver() override { return Driver; }
    ISceneNode* getRootSceneNode() override { return this; }
    ICameraSceneNode* getActiveCamera() override { return Camera; }
    void setActiveCamera(ICameraSceneNode* camera) override
    {
        if (camera)
            camera->grab();
        if (Camera)
            Camera->drop();
        Camera = camera;
    }
    u32 registerNodeForRendering(ISceneNode*, E_SCENE_NODE_RENDER_PASS) override { return 1; }
    bool postEventFromUser(const SEvent&) override { return false; }
    E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return ESNRP_NONE; }
    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }

private:
    video::IVideoDriver* Driver;
    ICameraSceneNode* Camera;
    core::aabbox3df Box;
};

struct FullSystem
{
    FullSystem()
        : Driver(video::createNullDriver(0, core::dimension2d<s32>(480, 320))),
          Smgr(new (MEMHINT_NONE) BenchSceneManager(Driver)),
          Node(new (MEMHINT_NONE) CParticleSystemSceneNode(false, -1)), Now(1000)
    {
        CCameraSceneNode* camera = new (MEMHINT_NONE) CCameraSceneNode(-1, core::vector3df(0, 0, -50));
        Smgr->addChild(camera);
        Smgr->setActiveCamera(camera);
        camera->OnRegisterSceneNode();
        camera->drop();
        Smgr->addChild(Node);

        IParticleSystemSceneNode* n = Node;
        IParticleEmitter* e = n->createBoxEmitter(core::aabbox3df(-10, -10, -10, 10, 10, 10),
                                                  core::vector3df(0, 0.001f, 0), 1000000, 1000000,
                                                  video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF),
                                                  1000000000, 1000000000, 30);
        Node->setEmitter(e);
        e->drop();
        IParticleAffector* affectors[] = {n->createFadeOutParticleAffector(video::SColor(0), 1000),
                                          n->createSizeAffector(1.0f, 50.0f, 500, 500),
                                          n->createSpinAffector(1000, 20.0f)};
        for (IParticleAffector* a : affectors)
        {
            Node->addAffector(a);
            a->drop();
        }
        Node->setTransparency(0.5f);
        // Fill to the cap, then keep the population where it is.
        Node->doParticleSystem(Now);
        while (Node->getNumberOfParticles() < PARTICLE_SYSTEM_MAX_PARTICLES)
            Node->doParticleSystem(Now += 30);
        Node->getEmitter()->setMaxParticlesPerSecond(0);
    }
    ~FullSystem()
    {
        Node->drop();
        Smgr->drop();
        Driver->drop();
    }

    video::IVideoDriver* Driver;
    BenchSceneManager* Smgr;
    CParticleSystemSceneNode* Node;
    u32 Now;
};

void BM_ParticleUpdate(benchmark::State& state)
{
    FullSystem s;
    for (auto _ : state)
        s.Node->doParticleSystem(s.Now += 30);
    state.SetItemsProcessed(state.iterations() * (int64_t)s.Node->getNumberOfParticles());
}
BENCHMARK(BM_ParticleUpdate);

void BM_ParticleRender(benchmark::State& state)
{
    FullSystem s;
    for (auto _ : state)
        s.Node->render();
    state.SetItemsProcessed(state.iterations() * (int64_t)s.Node->getNumberOfParticles());
}
BENCHMARK(BM_ParticleRender);

void BM_ParticleUpdateAndRender(benchmark::State& state)
{
    FullSystem s;
    for (auto _ : state)
    {
        s.Node->doParticleSystem(s.Now += 30);
        s.Node->render();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)s.Node->getNumberOfParticles());
}
BENCHMARK(BM_ParticleUpdateAndRender);

} // namespace
