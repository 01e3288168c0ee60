// Mobs with companions in one CLevel::Update frame (30 ms) of a writer-made
// level around the kit's player: 20 cannon pirates whose balls are all in
// flight (each ball sweeping its box against the level's active list for
// stones and huge rocks) and 20 satellites turning their bodies. Frames and
// actor updates per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "CCannonBall.h"
#include "CLevel.h"
#include "CMobCannonPirate.h"
#include "CMobSatellite.h"
#include "CPirateCannon.h"
#include "CompanionWorld.h"
#include "LevelContext.h"
#include "LevelFrameBench.h"

namespace
{

using velmora::testing::LevelContext;
namespace shape = formats::shape;
namespace wpk = formats::wp;

const int k_pairs = 20;

void BM_CompanionMobs(benchmark::State& state)
{
    // Level 21 pools 20 cannon balls.
    formats::LevelFiles files = velmora::testing::companionFiles(21);
    files.level.collide(formats::ColKind::Solid, shape::floor(-30, 30, 0, shape::Lane{-30.0f, 30.0f}));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 10, 0}).kindIs(wpk::WP_PLAYER);
    int w = 2;
    for (int i = 0; i < k_pairs; ++i)
    {
        const float x = -9.5f + static_cast<float>(i);
        // A pirate firing along +y, a satellite above, and the point both face.
        e.waypoint(static_cast<int16_t>(w), {x, -8, 0}).kindIs(wpk::WP_MOB_CANNON_PIRATE).link(static_cast<int16_t>(w + 2));
        e.waypoint(static_cast<int16_t>(w + 1), {x, 4, 3}).kindIs(wpk::WP_MOB_SATELLITE).link(static_cast<int16_t>(w + 2));
        e.waypoint(static_cast<int16_t>(w + 2), {x, 20, 0}).kindIs(wpk::WP_PATH_POINT);
        w += 3;
    }
    LevelContext bench(files, velmora::testing::atLevel(21));
    if (!bench.ok() || !velmora::testing::writeSpriteBanks(bench.folder(), 40, true) ||
        !velmora::testing::startBenchLevel(bench, state))
    {
        state.SkipWithError("no bench level");
        return;
    }
    CLevel& level = bench.level();
    std::vector<CPirateCannon*> cannons;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (CPirateCannon* c = dynamic_cast<CPirateCannon*>(level.m_Actors[i]))
            cannons.push_back(c);
    const int satellites = velmora::testing::countActors<CMobSatellite>(level);
    if (static_cast<int>(cannons.size()) != k_pairs || satellites != k_pairs)
    {
        state.SkipWithError("actors missing");
        return;
    }
    // Every cannon launches its ball now; the pirates keep their rhythm.
    level.Update(30);
    for (CPirateCannon* c : cannons)
        c->FireBullet();
    auto flying = [&level] {
        int n = 0;
        for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
            if (CCannonBall* b = dynamic_cast<CCannonBall*>(level.m_Actors[i]))
                n += b->m_State == 1;
        return n;
    };
    if (flying() != k_pairs)
    {
        state.SkipWithError("balls missing");
        return;
    }

    for (auto _ : state)
    {
        // The balls are held in their first second of flight.
        state.PauseTiming();
        for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
            if (CCannonBall* b = dynamic_cast<CCannonBall*>(level.m_Actors[i]))
                if (b->m_State == 1 && b->m_Pos.Y > -5.0f)
                    b->m_Pos.Y -= 1.0f;
        state.ResumeTiming();
        level.Update(30);
    }
    state.counters["balls"] = flying();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["actors/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * (4 * k_pairs),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompanionMobs)->Unit(benchmark::kMicrosecond);

} // namespace
