#include "CParticleSphereEmitter.h"

#include <cmath>

namespace irr
{
namespace scene
{

core::vector3df randomUnitVector()
{
    // Uniform height on the axis and uniform angle around it give a uniform
    // direction (Archimedes' hat-box theorem).
    const f32 z = (f32)((s32)randomBelow(2001) - 1000) / 1000.0f;
    const f32 angle = (f32)randomBelow(36000) * (2.0f * core::PI / 36000.0f);
    const f32 ring = std::sqrt(1.0f - z * z);
    return core::vector3df(ring * std::cos(angle), ring * std::sin(angle), z);
}

core::vector3df CParticleSphereEmitter::makePosition()
{
    const core::vector3df dir = randomUnitVector();
    return Center + dir * (randomFraction() * Radius);
}

void CParticleSphereEmitter::serializeShape(io::IAttributes* out) const
{
    out->addVector3d("Center", Center);
    out->addFloat("Radius", Radius);
}

bool CParticleSphereEmitter::deserializeShape(io::CAttributeCursor& in)
{
    return in.readVector("Center", Center) && in.readFloat("Radius", Radius);
}

} // namespace scene
} // namespace irr
