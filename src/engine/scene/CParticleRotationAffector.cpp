/*
 * Turns particle positions about a pivot by the time elapsed since the last update, which the
 * clock member supplies. Velocities are left alone.
 */
#include "CParticleRotationAffector.h"

#include "CAttributeCursor.h"

namespace irr
{
namespace scene
{

void CParticleRotationAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled)
        return;
    u32 elapsed = 0;
    // The clock is advanced before the array is tested, so a call without particles still uses up
    // its time.
    if (!Clock.advance(now, elapsed) || !particlearray)
        return;
    // Speeds are per second and the clock counts milliseconds: 500 ms at speed 90 turns by 45
    // degrees.
    const f64 seconds = (f64)elapsed / 1000.0;
    for (u32 i = 0; i < count; ++i)
    {
        SParticle& p = particlearray[i];
        // The axes are applied in the order X, Y, Z; rotations do not commute, so another order
        // gives other positions.
        if (Speed.X != 0.0f)
            p.pos.rotateYZBy(Speed.X * seconds, PivotPoint);
        if (Speed.Y != 0.0f)
            p.pos.rotateXZBy(Speed.Y * seconds, PivotPoint);
        if (Speed.Z != 0.0f)
            p.pos.rotateXYBy(Speed.Z * seconds, PivotPoint);
    }
}

void CParticleRotationAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addVector3d("PivotPoint", PivotPoint);
    out->addVector3d("Speed", Speed);
}

s32 CParticleRotationAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                     io::SAttributeReadWriteOptions*)
{
    io::CAttributeCursor cursor(in, startIndex);
    cursor.readVector("PivotPoint", PivotPoint) && cursor.readVector("Speed", Speed);
    return cursor.index();
}

} // namespace scene
} // namespace irr
