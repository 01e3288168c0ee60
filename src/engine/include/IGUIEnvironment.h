#ifndef VELMORA_I_GUI_ENVIRONMENT_H
#define VELMORA_I_GUI_ENVIRONMENT_H

#include "IReferenceCounted.h"
#include "IEventReceiver.h"

namespace irr
{
namespace gui
{

//! The GUI environment: gets every input event the user receiver does not
//! absorb.
class IGUIEnvironment : public virtual IReferenceCounted
{
public:
    //! True when an element absorbed the event.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    //! The receiver the environment passes its own events to (not owned).
    virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
};

} // namespace gui
} // namespace irr

#endif
