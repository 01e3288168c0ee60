/*
 * Turns raw accelerometer samples into per-frame changes and two shake flags, all kept in static
 * members that Update overwrites at each call, so a second call within a frame can lose the
 * end-of-shake flag.
 */
#include "CMotionSensor.h"

#include <cmath>

namespace
{
//! Squared change in x and y above which the device counts as shaken.
const float k_shakeThreshold = 0.5f;
} // namespace

float CMotionSensor::s_accelX = 0.0f;
float CMotionSensor::s_accelY = 0.0f;
float CMotionSensor::s_accelZ = 0.0f;
float CMotionSensor::s_accelDX = 0.0f;
float CMotionSensor::s_accelDY = 0.0f;
float CMotionSensor::s_accelDZ = 0.0f;
bool CMotionSensor::s_bIsMoving = false;
bool CMotionSensor::s_bIsMoved = false;

void CMotionSensor::Init(float x, float y, float z)
{
    s_accelX = x;
    s_accelY = y;
    s_accelZ = z;
    s_accelDX = s_accelDY = s_accelDZ = 0.0f;
}

bool CMotionSensor::Update(float x, float y, float z)
{
    s_accelDX = s_accelX - x;
    s_accelDY = s_accelY - y;
    s_accelDZ = s_accelZ - z;
    s_accelX = x;
    s_accelY = y;
    s_accelZ = z;
    const bool wasMoving = s_bIsMoving;
    // z does not count: changes of 0.6 in x and 0.4 in y give 0.52, a shake.
    s_bIsMoving = std::fabs(s_accelDX * s_accelDX + s_accelDY * s_accelDY) > k_shakeThreshold;
    s_bIsMoved = wasMoving && !s_bIsMoving;
    return s_bIsMoving;
}
