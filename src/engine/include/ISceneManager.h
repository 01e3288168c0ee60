#ifndef VELMORA_I_SCENE_MANAGER_H
#define VELMORA_I_SCENE_MANAGER_H

#include "IReferenceCounted.h"
#include "IEventReceiver.h"

namespace irr
{
namespace scene
{

//! The scene graph's manager.
class ISceneManager : public virtual IReferenceCounted
{
public:
    //! Offers an input event to the active camera; its answer is returned.
    virtual bool postEventFromUser(const SEvent& event) = 0;
};

} // namespace scene
} // namespace irr

#endif
