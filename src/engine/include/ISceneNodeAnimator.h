#ifndef VELMORA_I_SCENE_NODE_ANIMATOR_H
#define VELMORA_I_SCENE_NODE_ANIMATOR_H

#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "ITimelineController.h"

namespace irr
{
namespace scene
{

class ISceneNode;

//! Animates scene nodes. A node holds one reference to each animator in
//! either of its two lists. An animator may run on a timeline controller,
//! through which its clips are chosen.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
    ISceneNodeAnimator() : TimelineCtrl(0) {}

    //! Gives back the timeline controller.
    ~ISceneNodeAnimator() override
    {
        if (TimelineCtrl)
            TimelineCtrl->drop();
    }

    //! Writes the animated values into the targets for the time in ms.
    virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;

    //! Advances the animation clock without writing any transform.
    virtual void updateTime(u32 timeMs) { (void)timeMs; }

    //! A new animator with one reference for the caller, or null.
    virtual ISceneNodeAnimator* createClone() { return 0; }

    virtual bool isEventReceiverEnabled() const { return false; }

    bool OnEvent(const SEvent& event) override
    {
        (void)event;
        return false;
    }

    //! The animator's kind.
    virtual u32 getType() const { return 10; }

    //! The animator was added to the node's list of driven animators.
    virtual void onBind(ISceneNode* node) { (void)node; }

    //! The node removed one list entry holding this animator.
    virtual void onUnbind(ISceneNode* node) { (void)node; }

    // Clips of the timeline; nothing (-1 for the look-ups) without one.
    virtual void setAnimationClip(s32 index)
    {
        if (TimelineCtrl)
            TimelineCtrl->setClip(index);
    }
    virtual s32 setAnimationClip(const char* name) { return TimelineCtrl ? TimelineCtrl->setClip(name) : -1; }
    virtual s32 getAnimationClipIndex(const char* name)
    {
        return TimelineCtrl ? TimelineCtrl->getClipIndex(name) : -1;
    }

    //! Holds controller (null allowed) with a reference of its own in place
    //! of the one held before.
    virtual void setTimelineCtrl(ITimelineController* controller)
    {
        if (controller == TimelineCtrl)
            return;
        if (controller)
            controller->grab();
        if (TimelineCtrl)
            TimelineCtrl->drop();
        TimelineCtrl = controller;
    }
    virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
    virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }

    //! Length of the animation in ms.
    virtual s32 getLength() { return 0; }

protected:
    ITimelineController* TimelineCtrl;
};

} // namespace scene
} // namespace irr

#endif
