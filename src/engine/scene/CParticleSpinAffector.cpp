/*
 * Sets each particle's spin angle from its age and its own period. The angle is recomputed rather
 * than accumulated, so uneven update steps add no drift.
 */
#include "CParticleSpinAffector.h"

#include "CAttributeCursor.h"
#include "ParticleVariation.h"

namespace irr
{
namespace scene
{

// A spin time of 0 becomes 1000 here; the setter and the reader keep 0, which stops the spin.
CParticleSpinAffector::CParticleSpinAffector(u32 spinTime, f32 variation)
    : SpinTime(spinTime == 0 ? 1000u : spinTime), Variation(variation)
{
}

void CParticleSpinAffector::setSpinTime(f32 spinTime)
{
    SpinTime = truncToU32(spinTime);
}

void CParticleSpinAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || !particlearray)
        return;
    const f32 spinTime = (f32)SpinTime;
    for (u32 i = 0; i < count; ++i)
    {
        SParticle& p = particlearray[i];
        // Drawn in the birth update and kept, so the period stays steady.
        if (p.startTime == now)
            p.SpinVariation = drawVariation(Variation);
        p.SpinAngle = 0.0f;
        // A spin time of 1000 with a variation of 25 gives a period of 750 ms.
        const s32 period = truncToS32(spinTime + (spinTime * p.SpinVariation) / -100.0f);
        if (period > 0)
        {
            const s32 age = (s32)(now - p.startTime);
            // At age 900 and period 750 the remainder is 150, a fifth of a turn, about 1.26
            // radians.
            p.SpinAngle = (f32)(age % period) / (f32)period * 3.1415927f * 2.0f;
        }
    }
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addFloat("SpinTime", (f32)SpinTime);
    out->addFloat("Variation", Variation);
}

s32 CParticleSpinAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions*)
{
    io::CAttributeCursor cursor(in, startIndex);
    f32 spinTime = 0.0f;
    if (cursor.readFloat("SpinTime", spinTime))
    {
        SpinTime = truncToU32(spinTime);
        cursor.readFloat("Variation", Variation);
    }
    return cursor.index();
}

} // namespace scene
} // namespace irr
