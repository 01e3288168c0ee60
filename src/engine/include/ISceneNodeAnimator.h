#ifndef VELMORA_I_SCENE_NODE_ANIMATOR_H
#define VELMORA_I_SCENE_NODE_ANIMATOR_H

#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"

namespace irr
{
namespace scene
{

class ISceneNode;

//! Animates scene nodes. A node holds one reference to each animator in
//! either of its two lists.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
    //! Writes the animated values into the targets for the time in ms.
    virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;

    //! Advances the animation clock without writing any transform.
    virtual void updateTime(u32 timeMs) { (void)timeMs; }

    //! The animator was added to the node's list of driven animators.
    virtual void onBind(ISceneNode* node) { (void)node; }

    //! The node removed one list entry holding this animator.
    virtual void onUnbind(ISceneNode* node) { (void)node; }

    //! A new animator with one reference for the caller, or null.
    virtual ISceneNodeAnimator* createClone() { return 0; }

    virtual bool isEventReceiverEnabled() const { return false; }

    bool OnEvent(const SEvent& event) override
    {
        (void)event;
        return false;
    }
};

} // namespace scene
} // namespace irr

#endif
