// The actor physics step on a writer-made level (floor, walls, slopes):
// one frame of N actors walking in mode 1 under gravity, level and actor
// checks on, each taking its neighbours in range as candidates (actors per
// second; the time column is ms per frame); and the box sweep alone against 128 candidates at
// three move lengths.
//
// The frames grow dearer through the 240-frame cycle (the falls lengthen and
// the crowds press), so the frame is measured over one whole cycle: a count
// of frames chosen by the time it takes would give a faster build more of
// the dear frames, and builds could not be compared.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ActorPhysics.h"
#include "CDynamicObject.h"
#include "CollisionState.h"
#include "LevelContext.h"

namespace
{

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
namespace shape = formats::shape;

const float k_gravity = -22.8f;
const float k_cell = 2.0f;

class BenchActor;

//! The actors of a frame bucketed by 2 x 2 cells of the ground plane,
//! rebuilt before every frame.
struct Neighbours
{
    static long long key(int cx, int cy) { return (static_cast<long long>(cx) << 32) ^ (cy & 0xffffffffLL); }
    static int cell(float v) { return static_cast<int>(std::floor(v / k_cell)); }

    void rebuild(const std::vector<BenchActor*>& actors);
    int gather(const CDynamicObject* self, CDynamicObject** out, float range) const;

    std::unordered_map<long long, std::vector<CDynamicObject*>> cells;
};

//! A 0.8 x 0.8 x 1.6 box that walks, checks the level, its ground and the
//! actors near it, and pushes against them.
class BenchActor : public CDynamicObject
{
public:
    BenchActor(const vector3df& pos, const vector3df& walk, const Neighbours* near) : CDynamicObject(20), m_Near(near)
    {
        m_Pos = m_LastPos = m_Start = pos;
        m_ModelBox = aabbox3df(-0.4f, -0.4f, 0.0f, 0.4f, 0.4f, 1.6f);
        m_BoxMode = 2;
        m_PhysicsMode = 1;
        m_Accel = vector3df(0.0f, 0.0f, k_gravity);
        m_ExtSpeed = walk;
        m_Step = 1.0f / 30.0f;
        UpdateBBox();
    }

    void SetCheckFlag() override
    {
        m_bCheckLevel = true;
        m_bCheckGround = true;
        m_bCheckDynamic = true;
        m_bCheckValidPos = false;
    }
    // Keeps walking: the push would otherwise fade like friction.
    void PostUpdateSpeed() override {}
    int GetCollisionableList(CDynamicObject** out, float range, vector3df move, int) override
    {
        return m_Near->gather(this, out, range + move.getLength());
    }
    int GetCheckDynamicFlag(CDynamicObject*) override { return 1; }

    //! Back to the start when asked, or once off the level, so that every
    //! frame measured walks on the level.
    void KeepOnLevel(bool restart)
    {
        if (restart || m_Pos.Y > 120.0f || m_Pos.Z < -1.0f || std::fabs(m_Pos.X) > 24.0f)
        {
            m_Pos = m_LastPos = m_Start;
            m_Speed = vector3df();
        }
    }

private:
    const Neighbours* m_Near;
    vector3df m_Start;
};

void Neighbours::rebuild(const std::vector<BenchActor*>& actors)
{
    for (auto& c : cells)
        c.second.clear();
    for (BenchActor* a : actors)
        cells[key(cell(a->m_Pos.X), cell(a->m_Pos.Y))].push_back(a);
}

int Neighbours::gather(const CDynamicObject* self, CDynamicObject** out, float range) const
{
    const float reach = range + 1.2f;
    const int x0 = cell(self->m_Pos.X - reach), x1 = cell(self->m_Pos.X + reach);
    const int y0 = cell(self->m_Pos.Y - reach), y1 = cell(self->m_Pos.Y + reach);
    int n = 0;
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy)
        {
            auto it = cells.find(key(cx, cy));
            if (it == cells.end())
                continue;
            for (CDynamicObject* o : it->second)
            {
                if (o == self || n == TOUCHABLE_LIST_SIZE)
                    continue;
                if ((o->m_Pos - self->m_Pos).getLengthSQ() <= reach * reach)
                    out[n++] = o;
            }
        }
    return n;
}

//! Floor along y from -10 to 130 over x -25..25, a wall every 30 units (one
//! with a gap lane), and slopes up and down between them.
formats::LevelSpec benchLevel()
{
    const shape::Lane wide{-25.0f, 25.0f};
    formats::Shape solid = shape::floor(-10.0f, 130.0f, 0.0f, wide);
    for (int i = 0; i < 4; ++i)
    {
        const float y = 25.0f + 30.0f * i;
        solid.add(shape::wall(y, 0.0f, 3.0f, shape::Facing::MinusY, shape::Lane{-25.0f, -5.0f}));
        solid.add(shape::wall(y, 0.0f, 3.0f, shape::Facing::MinusY, shape::Lane{5.0f, 25.0f}));
        solid.add(shape::slope(y - 12.0f, 0.0f, 20.0f, 4.0f, shape::Lane{-4.0f, 4.0f}));
    }
    formats::LevelSpec spec;
    spec.collide(formats::ColKind::Solid, solid);
    return spec;
}

//! A level context whose collision world is the bench level.
struct BenchWorld
{
    BenchWorld() : bench(LevelContext::Options()) { built = bench.ok() && bench.buildWorld(benchLevel()) != nullptr; }
    LevelContext bench;
    bool built = false;
};

void BM_ActorPhysicsFrame(benchmark::State& state)
{
    BenchWorld world;
    if (!world.built)
    {
        state.SkipWithError("no bench level");
        return;
    }
    ResetCollisionState();
    ResetPhysicsState();

    const int n = static_cast<int>(state.range(0));
    Neighbours near;
    std::vector<std::unique_ptr<BenchActor>> owned;
    std::vector<BenchActor*> actors;
    // Rows of 40 across the lane, 1.1 units apart, walking up the level
    // with a little sideways drift so that they meet.
    for (int i = 0; i < n; ++i)
    {
        const float x = -21.5f + 1.1f * (i * 17 % 40);
        const float y = 1.1f * (i / 40);
        const vector3df walk((i % 3 - 1) * 0.8f, 3.0f + (i % 5) * 0.4f, 0.0f);
        owned.emplace_back(new BenchActor(vector3df(x, y, 0.5f), walk, &near));
        actors.push_back(owned.back().get());
    }

    // Every 240 frames (8 s) all start again: they walk, meet, climb the
    // slopes and press against the first walls, the same mix for every N.
    int frame = 0;
    for (auto _ : state)
    {
        near.rebuild(actors);
        for (BenchActor* a : actors)
            benchmark::DoNotOptimize(a->UpdatePhysics());
        benchmark::ClobberMemory();
        const bool restart = ++frame % 240 == 0;
        for (BenchActor* a : actors)
            a->KeepOnLevel(restart);
    }

    state.SetItemsProcessed(state.iterations() * n);
    state.counters["actors/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ActorPhysicsFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(240)->Unit(benchmark::kMillisecond);

//! An actor whose candidate list is a fixed set.
class SweepActor : public CDynamicObject
{
public:
    SweepActor() : CDynamicObject(20)
    {
        m_ModelBox = aabbox3df(-0.4f, -0.4f, 0.0f, 0.4f, 0.4f, 1.6f);
        m_BoxMode = 2;
        UpdateBBox();
    }
    int GetCollisionableList(CDynamicObject** out, float, vector3df, int) override
    {
        for (size_t i = 0; i < candidates.size(); ++i)
            out[i] = candidates[i];
        return static_cast<int>(candidates.size());
    }
    int GetCheckDynamicFlag(CDynamicObject*) override { return 1; }
    std::vector<CDynamicObject*> candidates;
};

//! A still box at pos.
class StillActor : public CDynamicObject
{
public:
    explicit StillActor(const vector3df& pos) : CDynamicObject(20)
    {
        m_Pos = m_LastPos = pos;
        m_ModelBox = aabbox3df(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 1.0f);
        m_BoxMode = 2;
        UpdateBBox();
    }
};

// The sweep of a box moving along +y by the given length (hundredths)
// against 128 candidates spread over the way: one in four stands in the
// path, the others beside it, so the sweep checks every one of them and
// stops at the nearest in its way.
void BM_BoxSweep128(benchmark::State& state)
{
    BenchWorld world;
    if (!world.built)
    {
        state.SkipWithError("no bench level");
        return;
    }
    const float length = static_cast<float>(state.range(0)) / 100.0f;
    SweepActor mover;
    std::vector<std::unique_ptr<StillActor>> still;
    for (int i = 0; i < TOUCHABLE_LIST_SIZE; ++i)
    {
        const float along = 0.6f + length * 1.5f * static_cast<float>(i) / TOUCHABLE_LIST_SIZE;
        const float side = i % 4 == 3 ? 0.0f : 1.5f + (i % 3);
        still.emplace_back(new StillActor(vector3df(side, along, 0.0f)));
        mover.candidates.push_back(still.back().get());
    }
    const vector3df move(0.0f, length, 0.0f);
    int hits = 0;
    for (auto _ : state)
    {
        float dist = length;
        hits += mover.testDynamicWithAABBox(vector3df(0.0f, 0.0f, 0.0f), move, dist) != 0;
        benchmark::DoNotOptimize(dist);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxSweep128)->Arg(5)->Arg(50)->Arg(1200)->Unit(benchmark::kMicrosecond);

} // namespace
