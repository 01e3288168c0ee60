#ifndef VELMORA_TESTS_SUPPORT_MOTION_SENSOR_GUARD_H
#define VELMORA_TESTS_SUPPORT_MOTION_SENSOR_GUARD_H

// Header only: it needs the game's shell, which only the game's test
// programs link.
//
// The accelerometer's sample and shake flags and the game's sensor switch
// are process-wide: the guard puts them back as it found them when it goes.

#include "CMainGame.h"
#include "CMotionSensor.h"

namespace velmora
{
namespace testing
{

class MotionSensorGuard
{
public:
    MotionSensorGuard()
        : Enabled(CMainGame::g_isMotionSenorEnable), Sample{CMotionSensor::s_accelX, CMotionSensor::s_accelY,
                                                            CMotionSensor::s_accelZ, CMotionSensor::s_accelDX,
                                                            CMotionSensor::s_accelDY, CMotionSensor::s_accelDZ},
          Moving(CMotionSensor::s_bIsMoving), Moved(CMotionSensor::s_bIsMoved)
    {
    }
    ~MotionSensorGuard()
    {
        CMainGame::g_isMotionSenorEnable = Enabled;
        CMotionSensor::s_accelX = Sample[0];
        CMotionSensor::s_accelY = Sample[1];
        CMotionSensor::s_accelZ = Sample[2];
        CMotionSensor::s_accelDX = Sample[3];
        CMotionSensor::s_accelDY = Sample[4];
        CMotionSensor::s_accelDZ = Sample[5];
        CMotionSensor::s_bIsMoving = Moving;
        CMotionSensor::s_bIsMoved = Moved;
    }
    MotionSensorGuard(const MotionSensorGuard&) = delete;
    MotionSensorGuard& operator=(const MotionSensorGuard&) = delete;

private:
    bool Enabled;
    float Sample[6];
    bool Moving;
    bool Moved;
};

} // namespace testing
} // namespace velmora

#endif
