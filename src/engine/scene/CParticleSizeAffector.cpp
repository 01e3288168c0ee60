/*
 * Sets each particle's current size from its target size, its own variation and its age. The
 * variation is drawn at birth and stored in the particle, so later calls reuse it.
 */
#include "CParticleSizeAffector.h"

#include "CAttributeCursor.h"
#include "ParticleVariation.h"

namespace irr
{
namespace scene
{

CParticleSizeAffector::CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime)
    : TargetSize(targetSize), Variation(variation), GrowForTime((f32)growForTime), FadeForTime((f32)fadeForTime)
{
}

void CParticleSizeAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || !particlearray)
        return;
    for (u32 i = 0; i < count; ++i)
    {
        SParticle& p = particlearray[i];
        // Holds only in an update run at the particle's birth time, so the system must emit and
        // affect with the same now.
        if (p.startTime == now)
            p.SizeVariation = drawVariation(Variation);
        // A target of 10 with a variation of 20 gives 8.
        const f32 size = TargetSize + (p.SizeVariation * TargetSize) / -100.0f;
        p.CurrentSize = size;
        if (GrowForTime > 0.0f)
        {
            // With 1000 ms of growth, a particle aged 250 ms has a quarter of its size.
            const f32 age = (f32)(u32)(now - p.startTime);
            if (GrowForTime > age)
                p.CurrentSize = size * (age / GrowForTime);
        }
        if (FadeForTime > 0.0f)
        {
            // For an expired particle the unsigned difference wraps to a large value and no fade
            // applies; the system removes it in the same update. Where growth and fade overlap,
            // the fade result replaces the growth result.
            const f32 left = (f32)(u32)(p.endTime - now);
            if (FadeForTime > left)
                p.CurrentSize = size * (left / FadeForTime);
        }
    }
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addFloat("TargetSize", TargetSize);
    out->addFloat("Variation", Variation);
    out->addFloat("GrowForTime", GrowForTime);
    out->addFloat("FadeForTime", FadeForTime);
}

s32 CParticleSizeAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions*)
{
    io::CAttributeCursor cursor(in, startIndex);
    cursor.readFloat("TargetSize", TargetSize) && cursor.readFloat("Variation", Variation) &&
        cursor.readFloat("GrowForTime", GrowForTime) && cursor.readFloat("FadeForTime", FadeForTime);
    return cursor.index();
}

} // namespace scene
} // namespace irr
