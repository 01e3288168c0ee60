// The level's frame (CLevel::Update, 30 ms) in level 14 of a writer-made
// level loaded by DoLoad, with the kit's player standing: 10 dandelions
// around him keeping the level's 24 seeds in the air, and 8 yetis facing
// him beside his line throwing the level's 8 snowballs past him. The pools
// are filled before the timing starts. Frames and actor updates per second;
// the seeds and snowballs in flight at the end.

#include <benchmark/benchmark.h>

#include <cmath>

#include "CDandelionSeed.h"
#include "CLevel.h"
#include "CMobSnow.h"
#include "CNPCDandelion.h"
#include "CSnowBall.h"
#include "LevelFrameBench.h"
#include "ShootingMobWorld.h"

namespace
{

using velmora::testing::LevelContext;
namespace shape = formats::shape;

const int k_level = 14;

//! Lent pool slots of the bullet kind.
int inFlight(CLevel& level, int kind)
{
    int n = 0;
    for (int i = 0; i < level.m_nBulletCount; ++i)
        n += level.m_pBulletKinds[i] == kind && level.m_pBulletUsed[i];
    return n;
}

void BM_ShootingMobs(benchmark::State& state)
{
    formats::LevelFiles files = velmora::testing::shooterFiles(k_level);
    files.level.collide(formats::ColKind::Solid, shape::box({-20, -20, -1}, {20, 40, 0}));
    files.level.waypoint(WP_PLAYER, {0, 0, 0}).withParams({0, 1}).link(1);
    files.level.waypoint(WP_PLAYER, {0, 40, 0});
    // Dandelions on a ring of radius 6 around him.
    for (int i = 0; i < 10; ++i)
    {
        const float a = 0.6283185f * static_cast<float>(i);
        files.level.waypoint(WP_NPC_DANDELION, {6.0f * std::cos(a), 6.0f * std::sin(a), 0})
            .withParams({0, 0, 300})
            .area(1, {3, 3, 0});
    }
    // Yetis at y 5, x +-2..5, facing -y: he is ahead of each, their balls
    // pass beside him.
    for (int i = 0; i < 8; ++i)
    {
        const float x = (i % 2 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(i / 2));
        const int16_t yeti = static_cast<int16_t>(files.level.entry.waypoints.size());
        files.level.waypoint(WP_MOB, {x, 5, 0}).withParams({15}).link(static_cast<int16_t>(yeti + 1));
        files.level.waypoint(WP_PATH_POINT, {x, 4, 0});
    }
    LevelContext bench(files, velmora::testing::atLevel(k_level));
    if (!velmora::testing::startBenchLevel(bench, state))
        return;
    CLevel& level = bench.level();
    const int flowers = velmora::testing::countActors<CNPCDandelion>(level);
    const int yetis = velmora::testing::countActors<CMobSnow>(level);
    if (flowers != 10 || yetis != 8)
    {
        state.SkipWithError("shooters missing");
        return;
    }
    // The seeds fill the air and the yetis take to throwing.
    for (int f = 0; f < 200; ++f)
        level.Update(30);
    velmora::testing::timeLevelFrames(level, state, flowers + yetis + inFlight(level, BULLET_DANDELION_SEED) +
                                                        inFlight(level, BULLET_SNOWBALL));
    state.counters["seeds"] = inFlight(level, BULLET_DANDELION_SEED);
    state.counters["snowballs"] = inFlight(level, BULLET_SNOWBALL);
}
BENCHMARK(BM_ShootingMobs)->Unit(benchmark::kMicrosecond);

} // namespace
