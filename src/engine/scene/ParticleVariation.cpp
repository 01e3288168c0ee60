/*
 * Converts floats to clamped integers and to random hundredths below a variation.
 */
#include "ParticleVariation.h"

#include "os.h"

namespace irr
{
namespace scene
{

u32 truncToU32(f32 v)
{
    // The negated test also catches NaN, which fails every ordered comparison.
    if (!(v > 0.0f))
        return 0;
    if (v >= 4294967295.0f)
        return 0xFFFFFFFFu;
    return (u32)v;
}

f32 drawVariation(f32 variation)
{
    const s32 steps = truncToS32(variation * 100.0f);
    if (steps <= 0)
        return 0.0f;
    return (f32)(os::Randomizer::rand() % steps) / 100.0f;
}

} // namespace scene
} // namespace irr
