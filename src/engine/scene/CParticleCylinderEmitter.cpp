/*
 * Picks start points inside a cylinder or on its mantle for the shared emitter, and stores and
 * reads the shape's attributes.
 */
#include "CParticleCylinderEmitter.h"

#include <cmath>

namespace irr
{
namespace scene
{

core::vector3df CParticleCylinderEmitter::makePosition()
{
    core::vector3df axis = Normal;
    axis.normalize();
    // Two directions across the axis span the disc; a zero normal leaves the
    // disc in the XZ plane and the length unused.
    const core::vector3df across = axis.getLengthSQ() == 0.0f ? core::vector3df(0.0f, 1.0f, 0.0f) : axis;
    // A cross product with a nearly parallel vector would be close to zero, so X serves as helper
    // only while the axis is not near X. An axis of (0, 1, 0) gives u = (0, 0, -1) and w = (-1, 0,
    // 0).
    core::vector3df u = across.crossProduct(std::fabs(across.X) < 0.9f ? core::vector3df(1.0f, 0.0f, 0.0f)
                                                                        : core::vector3df(0.0f, 1.0f, 0.0f));
    u.normalize();
    core::vector3df w = across.crossProduct(u);
    w.normalize();

    // Hundredths of a degree in radians: a draw of 9000 is a quarter turn and lands on w.
    const f32 angle = (f32)randomBelow(36000) * (2.0f * core::PI / 36000.0f);
    const f32 distance = OutlineOnly ? Radius : randomFraction() * Radius;
    const core::vector3df onDisc = (u * std::cos(angle) + w * std::sin(angle)) * distance;
    // Center is the middle of one end, not of the whole body; the cylinder extends from there
    // along the normal.
    return Center + onDisc + axis * (randomFraction() * Length);
}

void CParticleCylinderEmitter::serializeShape(io::IAttributes* out) const
{
    out->addVector3d("Center", Center);
    out->addVector3d("Normal", Normal);
    out->addFloat("Radius", Radius);
    out->addFloat("Length", Length);
    out->addBool("OutlineOnly", OutlineOnly);
}

bool CParticleCylinderEmitter::deserializeShape(io::CAttributeCursor& in)
{
    return in.readVector("Center", Center) && in.readVector("Normal", Normal) &&
           in.readFloat("Radius", Radius) && in.readFloat("Length", Length) &&
           in.readBool("OutlineOnly", OutlineOnly);
}

} // namespace scene
} // namespace irr
