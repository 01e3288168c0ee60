#ifndef VELMORA_ACCELEROMETER_H
#define VELMORA_ACCELEROMETER_H

// The accelerometer: SDL joystick 0 of the phone, opened by the program entry.

struct _SDL_Joystick;

extern _SDL_Joystick* g_joystick;

//! Axes 0, 1 and 2 of g_joystick, each / 32768; 0 without a joystick.
void GetAccelerometerParams(float* x, float* y, float* z);

#endif
