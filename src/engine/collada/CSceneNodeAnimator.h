#ifndef VELMORA_C_SCENE_NODE_ANIMATOR_H
#define VELMORA_C_SCENE_NODE_ANIMATOR_H

#include "CEventsManager.h"
#include "ISceneNodeAnimator.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{
class ISceneNode;
} // namespace scene

namespace collada
{

class CAnimationTrack;
class IAnimationTrackEx;
struct SChannel;
struct SLibraryAnimationClips;

//! The base of the scene-database animators: binding of tracks to the
//! values they write, found by the identifiers their channels name under
//! the node that added the animator (normally a scene root), and the
//! triggered events of its timeline.
class ISceneNodeAnimator : public scene::ISceneNodeAnimator
{
public:
    ISceneNodeAnimator();
    //! Gives back the events manager.
    ~ISceneNodeAnimator() override;

    void serializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = 0) const override {}
    void deserializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = 0) override {}

    //! Advances the timeline and fires the events it passed.
    void updateTime(u32 timeMs) override;
    scene::ISceneNodeAnimator* createClone() override { return 0; }
    //! A new node binds every track under it (an already bound node: nothing).
    void onBind(scene::ISceneNode* node) override;
    //! Unbinds the tracks that target the node's UID; the animator forgets
    //! a bound node it is removed from.
    void onUnbind(scene::ISceneNode* node) override;
    //! The longest span of key times among the tracks, in ms.
    s32 getLength() override { return Length; }

    //! The channel of binding i's track.
    virtual const SChannel& getAnimationTrack(s32 i) = 0;
    //! The shared evaluator of binding i's track.
    virtual IAnimationTrackEx* getAnimationTrackEx(s32 i) = 0;
    //! Whether a binding targets the channel's id with the same kind of
    //! channel (a morph weight: the same sub-index).
    virtual bool hasCompatibleTarget(const SChannel& channel);
    //! The first such binding gets target; false when there is none.
    virtual bool setCompatibleTarget(const SChannel& channel, void* target);
    //! The first binding whose id equals uri (byte-exact) gets target.
    virtual void setTarget(const char* uri, void* target);
    virtual void setTarget(s32 i, void* target) = 0;
    //! The target id of binding i's channel.
    virtual const char* getBindURI(s32 i) = 0;
    virtual s32 getTargetCount() = 0;
    //! Bytes that binding i writes, and their sum over all bindings.
    virtual s32 getTargetSize(s32 i) = 0;
    virtual s32 getTargetsSize() = 0;

    //! Resolves every binding under the bound node: node fields by UID (the
    //! node then holds the animator in its binded list), materials, morph
    //! weights, images and lights through the bound root's lists. What is
    //! not found is left unbound (null).
    void forceBind();
    //! Every binding whose target id matches uid (as node look-ups compare:
    //! equal length, ASCII case folded) is unbound.
    void forceUnbind(const char* uid);

    //! Holds manager (a reference; null allowed) in place of the one before.
    void setEventsManager(CEventsManager* manager);
    CEventsManager* getEventsManager() const { return EventsManager; }
    //! The handler and user data that an events manager made for this
    //! animator copies when it is installed.
    void setEventsCallback(TEventsCallback callback, void* userData)
    {
        EventsCallback = callback;
        EventsUserData = userData;
    }
    TEventsCallback getEventsCallback() const { return EventsCallback; }
    void* getEventsUserData() const { return EventsUserData; }

    //! 1: tracks take key values without interpolating between keys.
    void setInterpolationMode(s32 mode) { InterpolationMode = mode; }
    s32 getInterpolationMode() const { return InterpolationMode; }
    scene::ISceneNode* getBoundNode() const { return BoundNode; }

protected:
    //! The first binding compatible with channel, else -1.
    s32 compatibleBinding(const SChannel& channel);

    s32 InterpolationMode;
    scene::ISceneNode* BoundNode;
    s32 Length;
    CEventsManager* EventsManager;
    TEventsCallback EventsCallback;
    void* EventsUserData;
};

//! The animator of a loaded file: one binding per animation track, played
//! on its own timeline controller over the file's clips.
class CSceneNodeAnimator : public ISceneNodeAnimator
{
public:
    struct SBinding
    {
        CAnimationTrack* track;
        void* target;
        s32 keyHint;
    };

    //! The timeline starts on the first clip, or runs on the tracks' range
    //! when the library has none.
    CSceneNodeAnimator(SLibraryAnimationClips& clips, bool sharedKeyHint);
    //! Gives back the tracks.
    ~CSceneNodeAnimator() override;

    //! Appends a binding (with a reference to track), widens the time span
    //! and hands the range to the timeline. A track without keys is refused.
    void addAnimationTrack(CAnimationTrack* track);
    //! Removes the first binding holding track; later ones move down.
    void removeAnimationTrack(CAnimationTrack* track);
    void removeAnimationTracks();

    using ISceneNodeAnimator::setTarget;
    const SChannel& getAnimationTrack(s32 i) override;
    IAnimationTrackEx* getAnimationTrackEx(s32 i) override;
    void setTarget(s32 i, void* target) override { Bindings[i].target = target; }
    const char* getBindURI(s32 i) override;
    s32 getTargetCount() override { return static_cast<s32>(Bindings.size()); }
    s32 getTargetSize(s32 i) override;
    s32 getTargetsSize() override;

    //! Nothing without tracks and events; else the event pass.
    void updateTime(u32 timeMs) override;
    //! The event pass, then every bound track evaluated at the timeline's
    //! time into its target. The node is not used.
    void animateNode(scene::ISceneNode* node, u32 timeMs) override;

    //! 1.0 evaluates plainly; any other weight mixes into the targets.
    void setBlendWeight(f32 weight) { BlendWeight = weight; }
    f32 getBlendWeight() const { return BlendWeight; }
    bool hasSharedKeyHint() const { return SharedKeyHint; }
    s32 getStart() const { return Start; }
    s32 getEnd() const { return End; }
    SLibraryAnimationClips* getClipLibrary() const { return Clips; }
    const SBinding& getBinding(s32 i) const { return Bindings[i]; }

private:
    f32 BlendWeight;
    bool SharedKeyHint;
    s32 Start; // smallest first key time
    s32 End;   // smallest last key time
    SLibraryAnimationClips* Clips;
    core::array<SBinding> Bindings;
};

} // namespace collada
} // namespace irr

#endif
