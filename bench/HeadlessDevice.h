#ifndef VELMORA_BENCH_HEADLESS_DEVICE_H
#define VELMORA_BENCH_HEADLESS_DEVICE_H

// The GL ES device the drawing benchmarks run on: 320 x 480 on SDL's dummy
// video driver over surfaceless EGL, so they need no display.

#include <cstdlib>

#include "IrrlichtDevice.h"

inline irr::IrrlichtDevice* headlessDevice()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    return irr::createDevice(irr::video::EDT_OGLES1, irr::core::dimension2d<irr::s32>(320, 480), 32);
}

#endif
