#ifndef VELMORA_S_PARTICLE_H
#define VELMORA_S_PARTICLE_H

#include "SColor.h"
#include "vector3d.h"

namespace irr
{
namespace scene
{

//! One particle of a particle system, held by value. Emitters fill the first
//! seven fields (colour equal to the start colour, velocity equal to the start
//! velocity); the size and spin affectors own the last four.
struct SParticle
{
    //! Position in the space the system keeps its particles in.
    core::vector3df pos;
    //! Velocity in units per millisecond.
    core::vector3df vector;
    //! Birth and end times, engine milliseconds.
    u32 startTime;
    u32 endTime;
    //! The colour drawn and the colour the particle was born with.
    video::SColor color;
    video::SColor startColor;
    //! The velocity the particle was born with.
    core::vector3df startVector;

    //! Side of the particle's square when a size affector is attached.
    f32 CurrentSize;
    //! The size reduction in percent drawn for this particle.
    f32 SizeVariation;
    //! Turn of the particle's square in radians when a spin affector is attached.
    f32 SpinAngle;
    //! The period shortening in percent drawn for this particle.
    f32 SpinVariation;
};

static_assert(sizeof(SParticle) == 68, "SParticle is a 68-byte record");

//! The most particles one particle system holds: 4 vertices each stay within
//! the 16-bit index range.
const u32 PARTICLE_SYSTEM_MAX_PARTICLES = 16250;

} // namespace scene
} // namespace irr

#endif
