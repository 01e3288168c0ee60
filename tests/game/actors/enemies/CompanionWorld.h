#ifndef VELMORA_TESTS_COMPANION_WORLD_H
#define VELMORA_TESTS_COMPANION_WORLD_H

// The mobs that come with a companion (boomerang, cannon pirate, satellite,
// tongue) in the mobs' bench level: their models with the clips they play,
// and the pair made as the level makes it, the mob from its way point and
// the companion from the same way point rewritten to the companion's kind,
// at the next UID.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "MobWorld.h"

namespace velmora
{
namespace testing
{

inline void ExpectAt(const irr::core::vector3df& a, const irr::core::vector3df& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
    EXPECT_NEAR(a.Z, b.Z, eps);
}

//! A floor at z 0 over a wide lane.
inline formats::LevelSpec floorOnly()
{
    formats::LevelSpec spec;
    spec.collide(formats::ColKind::Solid, formats::shape::floor(-40, 60, 0, formats::shape::Lane{-20.0f, 20.0f}));
    return spec;
}

inline bool Has(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

//! The cannon's "fire" clip.
const int k_cannonFireMs = 900;

//! The mobs' files with the cannon (73), the tongue mob (41) and its
//! tongue (42), and the companion clips on the pirate models.
inline formats::LevelFiles companionFiles(int level)
{
    formats::LevelFiles files = mobFiles(level);
    for (int type : {73, 41, 42})
        files.models.push_back(mobModel(type));
    for (int type : {55, 99, 73, 41, 42})
        if (formats::ModelSpec* m = files.model(gameModelNames()(type)))
            for (const char* c : {"fire", "blow_out", "blowing", "rest", "suffocate", "roll"})
                // The cannon's shot sounds 500 ms into its longer "fire".
                m->clip(c, type == 73 && std::string(c) == "fire" ? k_cannonFireMs : k_mobClipMs);
    return files;
}

//! The mob of way point i and its companion of kind companionKind, as
//! classes M and C (null when not made).
template <class M, class C>
std::pair<M*, C*> makePair(MobWorld& w, int i, int companionKind)
{
    M* mob = w.make<M>(i);
    w.bench.resource().m_pWaypoints[i].kind = static_cast<short>(companionKind);
    return {mob, w.make<C>(i)};
}

} // namespace testing
} // namespace velmora

#endif
