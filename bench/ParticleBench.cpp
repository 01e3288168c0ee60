// One particle system holding its full 16,250 particles under a fade-out, a
// size and a spin affector: the cost of an update and of building the squares
// for a draw (the null driver draws nothing). And a system in steady state
// (as many particles born as die each frame) under fade-out and gravity,
// beside the floor: the same affectors applied to an array of as many
// particles, and nothing else.

#include "CCameraSceneNode.h"
#include "CNullDriver.h"
#include "CParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "irrMemHint.h"

#include "BenchBaseline.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// A null driver, the least scene and one particle system node in it.
struct ParticleScene
{
    ParticleScene()
        : Driver(video::createNullDriver(0, core::dimension2d<s32>(480, 320))),
          Smgr(new (MEMHINT_NONE) BenchSceneManager(Driver)),
          Node(new (MEMHINT_NONE) CParticleSystemSceneNode(false, -1)), Now(1000)
    {
    }
    ~ParticleScene()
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

struct FullSystem : ParticleScene
{
    FullSystem()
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

// Lifetime 1 s and 16,250 births a second: the population stays at the cap,
// and each 30 ms frame the oldest ~490 die while as many are born.
const u32 kSteadyLifeTime = 1000;
const u32 kFrameMs = 30;

struct SteadySystem : ParticleScene
{
    SteadySystem()
    {
        Smgr->addChild(Node);
        IParticleSystemSceneNode* n = Node;
        const u32 rate = PARTICLE_SYSTEM_MAX_PARTICLES * 1000 / kSteadyLifeTime;
        IParticleEmitter* e = n->createBoxEmitter(core::aabbox3df(-10, -10, -10, 10, 10, 10),
                                                  core::vector3df(0, 0.001f, 0), rate, rate,
                                                  video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF),
                                                  kSteadyLifeTime, kSteadyLifeTime, 30);
        Node->setEmitter(e);
        e->drop();
        Fade = n->createFadeOutParticleAffector(video::SColor(0), 500);
        Gravity = n->createGravityAffector(core::vector3df(0, -0.03f, 0), 800);
        Node->addAffector(Fade);
        Node->addAffector(Gravity);
        // Two lifetimes: births and deaths balance from then on.
        Node->doParticleSystem(Now);
        for (u32 t = 0; t < 2 * kSteadyLifeTime; t += kFrameMs)
            Node->doParticleSystem(Now += kFrameMs);
    }
    ~SteadySystem()
    {
        Fade->drop();
        Gravity->drop();
    }

    IParticleAffector* Fade;
    IParticleAffector* Gravity;
};

void BM_ParticleSteadyUpdate(benchmark::State& state)
{
    SteadySystem s;
    u64 particles = 0;
    for (auto _ : state)
    {
        s.Node->doParticleSystem(s.Now += kFrameMs);
        particles += s.Node->getNumberOfParticles();
    }
    state.counters["ns_per_particle"] =
        benchmark::Counter((double)particles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["particles"] = (double)s.Node->getNumberOfParticles();
}
BENCHMARK(BM_ParticleSteadyUpdate);

// The floor: only the affectors, over an array of the steady population.
void BM_ParticleAffectorsOnly(benchmark::State& state)
{
    SteadySystem s;
    std::vector<SParticle> particles(PARTICLE_SYSTEM_MAX_PARTICLES);
    for (u32 i = 0; i < particles.size(); ++i)
    {
        SParticle& p = particles[i];
        p.pos.set(0, 0, 0);
        p.vector.set(0, 0.001f, 0);
        p.startVector = p.vector;
        p.startTime = s.Now - (i * kSteadyLifeTime) / PARTICLE_SYSTEM_MAX_PARTICLES;
        p.endTime = p.startTime + kSteadyLifeTime;
        p.color = p.startColor = video::SColor(0xFFFFFFFF);
    }
    u64 count = 0;
    for (auto _ : state)
    {
        s.Now += kFrameMs;
        s.Fade->affect(s.Now, particles.data(), (u32)particles.size());
        s.Gravity->affect(s.Now, particles.data(), (u32)particles.size());
        benchmark::DoNotOptimize(particles.data());
        count += particles.size();
    }
    state.counters["ns_per_particle"] =
        benchmark::Counter((double)count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleAffectorsOnly);

} // namespace

static const bool comparedWithFloor =
    velmora::bench::compareWithBaseline("BM_ParticleSteadyUpdate", "BM_ParticleAffectorsOnly");
VELMORA_BENCH_MAIN_WITH_BASELINES()
