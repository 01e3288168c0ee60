#ifndef VELMORA_TESTS_RIDE_FILES_H
#define VELMORA_TESTS_RIDE_FILES_H

// The files of a bench level for the actors the player rides (tests and
// benchmarks alike): the kit's player, a floor and the riding models.

#include "LevelContext.h"
#include "PlayerBench.h"
#include "Shapes.h"

namespace ride
{

namespace formats = velmora::formats;

//! The kit's files with a floor (z 0, x and y -60..60) and the riding
//! models: platforms 2 x 2 with their top at the position, the UFO with its
//! beam node "Plane02" 0.5 below.
inline formats::LevelFiles Files(int level = 1)
{
    formats::LevelFiles files = velmora::testing::kitFiles(level);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-60, 60, 0, {-60, 60}));
    const auto names = velmora::testing::gameModelNames();
    for (int type : {9, 10, 11, 12, 13, 14, 15, 16, 80, 81, 97, 59})
    {
        formats::ModelSpec m(names(type));
        m.boxLo = {-1.0f, -1.0f, -0.3f};
        m.boxHi = {1.0f, 1.0f, 0.0f};
        m.clip("fly", 1000).clip("fly_hard", 1000).clip("prefall", 300).clip("fall", 1000);
        files.models.push_back(m);
    }
    for (int type : {88, 89})
    {
        formats::ModelSpec m(names(type));
        m.boxLo = {-0.8f, -0.8f, -0.3f};
        m.boxHi = {0.8f, 0.8f, 0.0f};
        m.clip("move", 1000).clip("pre_fire", 600).clip("fire", 500).clip("fire_end", 300);
        m.child("Plane02", 0, 0, -0.5f);
        files.models.push_back(m);
    }
    for (int type : {57, 79})
        files.models.push_back(formats::ModelSpec(names(type)));
    return files;
}

} // namespace ride

#endif
