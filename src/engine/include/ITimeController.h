#ifndef VELMORA_I_TIME_CONTROLLER_H
#define VELMORA_I_TIME_CONTROLLER_H

#include "IReferenceCounted.h"
#include "irrTypes.h"

namespace irr
{
namespace scene
{

//! A clock that turns the engine's absolute time into a position on a
//! timeline. Animators and the game read the position directly.
class ITimeController : public virtual IReferenceCounted
{
public:
    ITimeController() : CurrentTime(0) {}

    //! Advances to the absolute time in ms; the base does nothing.
    virtual void update(s32 timeMs) { (void)timeMs; }
    ~ITimeController() override {}

    //! The timeline position in ms.
    s32 CurrentTime;
};

} // namespace scene
} // namespace irr

#endif
