#ifndef VELMORA_I_TIMER_H
#define VELMORA_I_TIMER_H

#include "IReferenceCounted.h"

namespace irr
{

//! The engine clock as the device hands it out: a real time in milliseconds
//! and a virtual time that moves only when ticked and can be stopped, set and
//! sped up.
class ITimer : public virtual IReferenceCounted
{
public:
    virtual ~ITimer() {}

    //! Milliseconds of the system clock (wraps in 32 bits).
    virtual u32 getRealTime() const = 0;
    //! Virtual time in milliseconds as of the last tick.
    virtual u32 getTime() const = 0;
    virtual void setTime(u32 time) = 0;
    //! Nested: each stop needs its own start.
    virtual void stop() = 0;
    virtual void start() = 0;
    //! Virtual milliseconds per real millisecond; negative counts as 0.
    virtual void setSpeed(f32 speed = 1.0f) = 0;
    virtual f32 getSpeed() const = 0;
    virtual bool isStopped() const = 0;
    //! Samples the real time; the virtual time moves only here.
    virtual void tick() = 0;
};

} // namespace irr

#endif
