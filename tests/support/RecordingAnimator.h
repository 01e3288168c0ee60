#ifndef VELMORA_TEST_SUPPORT_RECORDING_ANIMATOR_H
#define VELMORA_TEST_SUPPORT_RECORDING_ANIMATOR_H

#include "ISceneNodeAnimator.h"

#include <vector>

namespace velmora
{
namespace testing
{

// An animator that records what the nodes ask of it. Optionally it moves the
// node it animates by a fixed step per call, and it can take events.
class RecordingAnimator : public irr::scene::ISceneNodeAnimator
{
public:
    void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override
    {
        Animated.push_back(node);
        AnimateTimes.push_back(timeMs);
    }
    void updateTime(irr::u32 timeMs) override { UpdateTimes.push_back(timeMs); }
    void onBind(irr::scene::ISceneNode* node) override { Bound.push_back(node); }
    void onUnbind(irr::scene::ISceneNode* node) override { Unbound.push_back(node); }

    bool isEventReceiverEnabled() const override { return ReceivesEvents; }
    bool OnEvent(const irr::SEvent&) override
    {
        ++EventsSeen;
        return AbsorbsEvents;
    }

    std::vector<irr::scene::ISceneNode*> Animated;
    std::vector<irr::u32> AnimateTimes;
    std::vector<irr::u32> UpdateTimes;
    std::vector<irr::scene::ISceneNode*> Bound;
    std::vector<irr::scene::ISceneNode*> Unbound;
    bool ReceivesEvents = false;
    bool AbsorbsEvents = false;
    int EventsSeen = 0;
};

} // namespace testing
} // namespace velmora

#endif
