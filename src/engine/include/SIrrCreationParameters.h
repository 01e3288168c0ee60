/*
 * Carries the start-up settings for a device, with defaults filled in by the constructor so that a
 * caller changes only the fields it cares about.
 */
#ifndef VELMORA_S_IRR_CREATION_PARAMETERS_H
#define VELMORA_S_IRR_CREATION_PARAMETERS_H

#include "EDriverTypes.h"
#include "IEventReceiver.h"
#include "dimension2d.h"

namespace irr
{

//! What a device is made from. The fields after SDKVersion are copied with
//! the record and read by nothing.
struct SIrrlichtCreationParameters
{
    // The default window here is 800 x 600, whereas createDevice defaults to 640 x 480.
    SIrrlichtCreationParameters()
        : DriverType(video::EDT_NULL), WindowSize(800, 600), Bits(16), ZBufferBits(16),
          Fullscreen(false), Stencilbuffer(false), Vsync(false), AntiAlias(false),
          EventReceiver(0), SDKVersion("1.4.2"), DeviceType(0), WithAlphaChannel(false),
          HighPrecisionFPU(false), IgnoreInput(false), WindowId(0), LoggingLevel(-1),
          DisplayAdapter(-1)
    {
    }

    video::E_DRIVER_TYPE DriverType;
    core::dimension2d<s32> WindowSize;
    u8 Bits;
    u8 ZBufferBits;
    bool Fullscreen;
    bool Stencilbuffer;
    bool Vsync;
    bool AntiAlias;
    IEventReceiver* EventReceiver;
    // Copying the record copies this pointer, not the characters, so a replacement string must
    // outlive every copy that is read.
    const c8* SDKVersion;

    s32 DeviceType;
    bool WithAlphaChannel;
    bool HighPrecisionFPU;
    bool IgnoreInput;
    void* WindowId;
    s32 LoggingLevel;
    s32 DisplayAdapter;
};

} // namespace irr

#endif
