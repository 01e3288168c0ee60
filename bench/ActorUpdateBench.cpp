// The actor base's frame: Update of 1,000 plain actors made from a
// writer-made model with clips, in a headless bench level. Each frame every
// actor has a message to handle, a new facing to turn to, a new position
// for its root node and its box, and a looping clip to check. Actors per
// second.

#include <benchmark/benchmark.h>

#include <vector>

#include "ActorKit.h"
#include "CDynamicObject.h"
#include "LevelContext.h"
#include "MsgObject.h"

namespace
{

using velmora::testing::LevelContext;

const int kActors = 1000;

//! Counts the messages it handles.
class CountingActor : public CDynamicObject
{
public:
    explicit CountingActor(int typeId) : CDynamicObject(typeId) {}
    void OnMessage(MsgObject*) override { ++Handled; }
    long Handled = 0;
};

void BM_ActorBaseUpdate(benchmark::State& state)
{
    formats::LevelFiles files(0);
    formats::ModelSpec model(velmora::testing::gameModelNames()(20));
    model.boxLo = {-1.0f, -0.25f, 0.0f};
    model.boxHi = {1.0f, 0.25f, 1.5f};
    model.clip("idle", 600).clip("run", 400);
    files.models.push_back(model);
    LevelContext bench(files);
    if (!bench.ok())
    {
        state.SkipWithError("no bench level");
        return;
    }
    std::vector<CountingActor*> actors;
    for (int i = 0; i < kActors; ++i)
    {
        CountingActor* a = velmora::testing::makeActor<CountingActor>(
            bench, 20, formats::wp::WP_STATIC_OBJECT, irr::core::vector3df(0.0f, static_cast<float>(i), 0.0f));
        if (!a || !a->m_pTimeline)
        {
            state.SkipWithError("actor without its model");
            return;
        }
        a->StartAnim(i % 2 ? "idle" : "run", true);
        actors.push_back(a);
    }
    const irr::core::vector3df facings[4] = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
    MsgObject touch = {};
    touch.m_MsgId = MSG_TOUCH;
    int frame = 0;
    for (auto _ : state)
    {
        for (CountingActor* a : actors)
        {
            a->ReciveMsg(&touch);
            a->m_FaceDir = facings[frame & 3];
            a->m_Pos.Z += 0.01f;
            a->Update(33);
        }
        ++frame;
    }
    long handled = 0;
    for (CountingActor* a : actors)
        handled += a->Handled;
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * kActors);
    state.counters["actors/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kActors),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ActorBaseUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
