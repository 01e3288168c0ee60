/*
 * Counts frames and primitives over windows of at least 1500 clock units and turns them into rates
 * per 1000 units, rounded up. The figures of the last frame are replaced on every call, while FPS
 * and PrimitiveAverage keep their values until a window closes.
 */
#include "CFPSCounter.h"

#include <cmath>

namespace irr
{
namespace video
{

CFPSCounter::CFPSCounter()
    : FPS(60), Primitive(0), StartTime(0), FramesCounted(0), PrimitivesCounted(0),
      PrimitiveAverage(0), PrimitiveTotal(0), DrawCalls(0), DrawCalls2D(0), TextureBindings(0)
{
}

void CFPSCounter::registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D,
                                u32 textureBindings)
{
    Primitive = primitives;
    PrimitiveTotal += primitives;
    DrawCalls = drawCalls;
    DrawCalls2D = drawCalls2D;
    TextureBindings = textureBindings;
    ++FramesCounted;
    PrimitivesCounted += primitives;

    // Unsigned subtraction stays right when the clock wraps past zero.
    const u32 elapsed = now - StartTime;
    if (elapsed < 1500)
        return;

    // The products by 1000 wrap in 32 bits before they become floats.
    const f32 k = 1.0f / (f32)elapsed;
    // 100 frames in 1600 units give 62.5, stored as 63.
    FPS = (s32)std::ceil((f32)(FramesCounted * 1000u) * k);
    PrimitiveAverage = (s32)std::ceil((f32)(PrimitivesCounted * 1000u) * k);

    StartTime = now;
    FramesCounted = 0;
    PrimitivesCounted = 0;
}

} // namespace video
} // namespace irr
