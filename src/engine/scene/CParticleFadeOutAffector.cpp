/*
 * Recolours particles that are close to the end of their life. Each call computes the colour anew
 * from the start colour and the time left, so repeated calls do not add up.
 */
#include "CParticleFadeOutAffector.h"

#include "CAttributeCursor.h"

namespace irr
{
namespace scene
{

void CParticleFadeOutAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || !particlearray)
        return;
    // A fade time of 0 would divide by zero below, so it counts as 1 ms.
    const f32 fadeTime = FadeOutTime == 0 ? 1.0f : (f32)FadeOutTime;
    for (u32 i = 0; i < count; ++i)
    {
        SParticle& p = particlearray[i];
        // Signed: a particle already past its end is fully faded, not far from it.
        const s64 left = (s64)p.endTime - (s64)now;
        // Particles with more time left keep the colour they have.
        if ((f32)left < fadeTime)
        {
            // The share of the start colour: 250 ms left of a 1000 ms fade gives 0.25, so three
            // quarters of the target colour.
            const f32 t = left > 0 ? (f32)left / fadeTime : 0.0f;
            p.color = p.startColor.getInterpolated(TargetColor, t);
        }
    }
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addColor("TargetColor", TargetColor);
    out->addInt("FadeOutTime", (s32)FadeOutTime);
}

s32 CParticleFadeOutAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
    io::CAttributeCursor cursor(in, startIndex);
    // If the colour cannot be read, the fade time is not tried.
    cursor.readColor("TargetColor", TargetColor) && cursor.readUnsigned("FadeOutTime", FadeOutTime);
    return cursor.index();
}

} // namespace scene
} // namespace irr
