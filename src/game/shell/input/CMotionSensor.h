#ifndef VELMORA_CMOTION_SENSOR_H
#define VELMORA_CMOTION_SENSOR_H

// The accelerometer sample of the current frame (in g), its change since
// the previous frame, and whether the device is being shaken.

class CMotionSensor
{
public:
    //! The sample becomes (x, y, z) and the changes 0; the flags stay.
    static void Init(float x, float y, float z);
    //! Takes this frame's sample; returns whether the device is moving.
    static bool Update(float x, float y, float z);

    static float GetX() { return s_accelX; }
    static float GetY() { return s_accelY; }
    static float GetZ() { return s_accelZ; }
    static float GetDX() { return s_accelDX; }
    static float GetDY() { return s_accelDY; }
    static float GetDZ() { return s_accelDZ; }
    //! The change in x and y this frame is above the shake threshold.
    static bool IsMoving() { return s_bIsMoving; }
    //! Shaking stopped in this frame.
    static bool IsMoved() { return s_bIsMoved; }

    static float s_accelX, s_accelY, s_accelZ;
    //! Previous sample minus this one.
    static float s_accelDX, s_accelDY, s_accelDZ;
    static bool s_bIsMoving;
    static bool s_bIsMoved;
};

#endif
