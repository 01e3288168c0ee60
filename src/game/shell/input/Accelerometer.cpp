// The accelerometer, which the phone presents as SDL joystick 0.
#include "Accelerometer.h"

#include <SDL/SDL.h>

//! Opened by the program entry; null when there is no joystick.
SDL_Joystick* g_joystick = nullptr;

void GetAccelerometerParams(float* x, float* y, float* z)
{
    float* const out[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // No joystick reads as 0, as SDL answers for one that is not open.
        const Sint16 value = g_joystick ? SDL_JoystickGetAxis(g_joystick, axis) : 0;
        if (out[axis])
            *out[axis] = value * (1.0f / 32768.0f);
    }
}
