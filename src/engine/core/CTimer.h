/*
 * Forwards each ITimer call to the static os::Timer and keeps no state of its own. All CTimer
 * objects therefore show the same time, speed and stop state: a stop through one is seen through
 * the others, and destroying one leaves the clock untouched.
 */
#ifndef VELMORA_C_TIMER_H
#define VELMORA_C_TIMER_H

#include "ITimer.h"
#include "os.h"

namespace irr
{

//! The reference-counted face of the one static engine clock.
class CTimer : public ITimer
{
public:
    u32 getRealTime() const override { return os::Timer::getRealTime(); }
    u32 getTime() const override { return os::Timer::getTime(); }
    void setTime(u32 time) override { os::Timer::setTime(time); }
    void stop() override { os::Timer::stopTimer(); }
    void start() override { os::Timer::startTimer(); }
    void setSpeed(f32 speed = 1.0f) override { os::Timer::setSpeed(speed); }
    f32 getSpeed() const override { return os::Timer::getSpeed(); }
    bool isStopped() const override { return os::Timer::isStopped(); }
    void tick() override { os::Timer::tick(); }
};

} // namespace irr

#endif
