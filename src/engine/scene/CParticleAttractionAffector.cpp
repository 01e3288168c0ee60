/*
 * Shifts particle positions along the line to a point, by a distance that depends on the time
 * Clock reports since the last call. The settings are written and read back in the same order.
 */
#include "CParticleAttractionAffector.h"

#include "CAttributeCursor.h"

namespace irr
{
namespace scene
{

void CParticleAttractionAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled)
        return;
    u32 elapsed = 0;
    if (!Clock.advance(now, elapsed) || !particlearray)
        return;
    // Elapsed time is in milliseconds: a speed of 10 over 50 ms gives a step of 0.5 units, or -0.5
    // when pushing away.
    const f32 step = Speed * ((f32)elapsed / 1000.0f) * (Attract ? 1.0f : -1.0f);
    for (u32 i = 0; i < count; ++i)
    {
        SParticle& p = particlearray[i];
        core::vector3df d = Point - p.pos;
        // Reduced to unit length, so a particle moves by the same step however far it is from the
        // point.
        d.normalize();
        d *= step;
        if (AffectX)
            p.pos.X += d.X;
        if (AffectY)
            p.pos.Y += d.Y;
        if (AffectZ)
            p.pos.Z += d.Z;
    }
}

void CParticleAttractionAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addVector3d("Point", Point);
    out->addFloat("Speed", Speed);
    out->addBool("Attract", Attract);
    out->addBool("AffectX", AffectX);
    out->addBool("AffectY", AffectY);
    out->addBool("AffectZ", AffectZ);
}

s32 CParticleAttractionAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                       io::SAttributeReadWriteOptions*)
{
    io::CAttributeCursor cursor(in, startIndex);
    // The chain stops at the first read that fails, so the settings after it are not touched.
    cursor.readVector("Point", Point) && cursor.readFloat("Speed", Speed) &&
        cursor.readBool("Attract", Attract) && cursor.readBool("AffectX", AffectX) &&
        cursor.readBool("AffectY", AffectY) && cursor.readBool("AffectZ", AffectZ);
    return cursor.index();
}

} // namespace scene
} // namespace irr
