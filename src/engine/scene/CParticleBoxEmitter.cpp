/*
 * Gives the shared emitter its box shape: a random start point for each particle, and the two
 * corners as attributes.
 */
#include "CParticleBoxEmitter.h"

namespace irr
{
namespace scene
{

core::vector3df CParticleBoxEmitter::makePosition()
{
    const core::vector3df extent = Box.MaxEdge - Box.MinEdge;
    // randomFraction stops at 0.999, so edges at 2 and 4 give 2 to 3.998. Each axis has its own
    // draw.
    const f32 x = Box.MinEdge.X + randomFraction() * extent.X;
    const f32 y = Box.MinEdge.Y + randomFraction() * extent.Y;
    const f32 z = Box.MinEdge.Z + randomFraction() * extent.Z;
    return core::vector3df(x, y, z);
}

void CParticleBoxEmitter::serializeShape(io::IAttributes* out) const
{
    out->addVector3d("BoxMin", Box.MinEdge);
    out->addVector3d("BoxMax", Box.MaxEdge);
}

bool CParticleBoxEmitter::deserializeShape(io::CAttributeCursor& in)
{
    // A false result makes the base class skip the shared parameters.
    return in.readVector("BoxMin", Box.MinEdge) && in.readVector("BoxMax", Box.MaxEdge);
}

} // namespace scene
} // namespace irr
