#ifndef VELMORA_C_FPS_COUNTER_H
#define VELMORA_C_FPS_COUNTER_H

#include "irrTypes.h"

namespace irr
{
namespace video
{

//! Frame statistics of the driver: frames and primitives per second over
//! windows of at least 1.5 s, and the counts of the last frame.
class CFPSCounter
{
public:
    CFPSCounter();

    //! Called once per frame with the real time in milliseconds.
    void registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D,
                       u32 textureBindings);

    s32 getFPS() const { return FPS; }
    u32 getPrimitive() const { return Primitive; }
    s32 getPrimitiveAverage() const { return PrimitiveAverage; }
    u32 getPrimitiveTotal() const { return PrimitiveTotal; }
    u32 getDrawCalls() const { return DrawCalls; }
    u32 getDrawCalls2D() const { return DrawCalls2D; }
    u32 getTextureBindings() const { return TextureBindings; }

private:
    s32 FPS;
    u32 Primitive;
    u32 StartTime;
    u32 FramesCounted;
    u32 PrimitivesCounted;
    s32 PrimitiveAverage;
    u32 PrimitiveTotal;
    u32 DrawCalls;
    u32 DrawCalls2D;
    u32 TextureBindings;
};

} // namespace video
} // namespace irr

#endif
