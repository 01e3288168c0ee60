/*
 * Blends each particle's velocity from its start velocity towards gravity by age. Working from the
 * start velocity on every call keeps the result independent of frame rate.
 */
#include "CParticleGravityAffector.h"

#include "CAttributeCursor.h"

namespace irr
{
namespace scene
{

void CParticleGravityAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || !particlearray)
        return;
    // A time of 0 becomes 1 ms, which avoids a division by zero.
    const f32 forceTime = TimeForceLost == 0 ? 1.0f : (f32)TimeForceLost;
    for (u32 i = 0; i < count; ++i)
    {
        SParticle& p = particlearray[i];
        // The signed 64-bit difference lets a start time later than now come out negative and
        // clamp to 0. With 1000 ms and an age of 250, t is 0.25.
        f32 t = (f32)((s64)now - (s64)p.startTime) / forceTime;
        if (t < 0.0f)
            t = 0.0f;
        if (t > 1.0f)
            t = 1.0f;
        p.vector = p.startVector + (Gravity - p.startVector) * t;
    }
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addVector3d("Gravity", Gravity);
    out->addInt("TimeForceLost", (s32)TimeForceLost);
}

s32 CParticleGravityAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
    io::CAttributeCursor cursor(in, startIndex);
    cursor.readVector("Gravity", Gravity) && cursor.readUnsigned("TimeForceLost", TimeForceLost);
    return cursor.index();
}

} // namespace scene
} // namespace irr
