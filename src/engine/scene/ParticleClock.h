#ifndef VELMORA_PARTICLE_CLOCK_H
#define VELMORA_PARTICLE_CLOCK_H

#include "irrTypes.h"

namespace irr
{
namespace scene
{

//! The time of an affector's last call. The first call only records it.
class ParticleClock
{
public:
    ParticleClock() : Last(0), Started(false) {}

    //! Milliseconds since the last call through elapsed; false on the first call.
    bool advance(u32 now, u32& elapsed)
    {
        elapsed = now - Last;
        Last = now;
        const bool had = Started;
        Started = true;
        return had;
    }

private:
    u32 Last;
    bool Started;
};

} // namespace scene
} // namespace irr

#endif
