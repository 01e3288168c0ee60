#ifndef VELMORA_PARTICLE_VARIATION_H
#define VELMORA_PARTICLE_VARIATION_H

#include "irrMath.h"
#include "irrTypes.h"

namespace irr
{
namespace scene
{

using core::truncToS32;

//! f32 to u32, fraction dropped; negative values and NaN give 0, too large ones the maximum.
u32 truncToU32(f32 v);

//! The percentage a size or spin affector draws for a new particle: a random
//! step of 0.01 in [0, variation). A variation whose hundredfold truncates to
//! 0 (below 0.01, zero, negative or NaN) means no variation.
f32 drawVariation(f32 variation);

} // namespace scene
} // namespace irr

#endif
