/*
 * Animation tracks write their values straight into scene objects through raw pointers. Binding
 * resolves each channel's target id to a field of a node, material, morph, image or light and
 * hands its address to setTarget; animateNode then advances the timeline and lets each bound track
 * write its value for that time. The pointers own nothing, so a target has to be set to null
 * before its object goes away, which is what onUnbind does for nodes. Tracks are normally added
 * before the animator is bound, because onBind resolves only the targets present at that moment.
 */
#include "CSceneNodeAnimator.h"

#include <cstring>

#include "AnimationKeys.h"
#include "CAnimationTrack.h"
#include "CColladaImage.h"
#include "CColladaLightSceneNode.h"
#include "CMaterial.h"
#include "CRootSceneNode.h"
#include "CTimelineController.h"
#include "IAnimationTrackEx.h"
#include "IColladaMesh.h"
#include "ISceneNode.h"
#include "SColladaRecords.h"
#include "irrMemHint.h"

namespace irr
{
namespace collada
{

namespace
{
// A null string matches nothing, not even another null, so elements without an id are never picked
// by accident.
bool sameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

//! The first material of the root whose file material's effect has id.
CMaterial* materialByEffect(IRootSceneNode& root, const char* id)
{
    for (core::list<CMaterial*>::Iterator it = root.Materials.begin(); it != root.Materials.end(); ++it)
    {
        const SMaterial* record = (*it)->getRecord();
        const SEffect* effect = record ? record->effect.get() : 0;
        if (effect && sameText(effect->id.c_str(), id))
            return *it;
    }
    return 0;
}

//! The weight a morph channel drives: entry sub-index + 1 of the weights of
//! the root's first morph with that id, when the morph has that target.
f32* morphWeight(IRootSceneNode& root, const char* id, u8 subIndex)
{
    for (core::list<scene::IColladaMesh*>::Iterator it = root.Morphs.begin(); it != root.Morphs.end(); ++it)
    {
        // The first morph with the id settles the search, even when it lacks the wanted target.
        // With two targets, sub-indices 0 and 1 give weights 1 and 2, while sub-index 2 gives
        // null.
        if (!sameText((*it)->getId(), id))
            continue;
        f32* weights = (*it)->getMorphWeights();
        return weights && subIndex < (*it)->getMorphTargetCount() ? weights + subIndex + 1 : 0;
    }
    return 0;
}

//! The root's image of that id, built and listed when missing.
CImage* imageById(IRootSceneNode& root, const char* id)
{
    for (core::list<CImage*>::Iterator it = root.Images.begin(); it != root.Images.end(); ++it)
        if (sameText((*it)->getId(), id))
            return *it;
    // Reached only when no listed image has the id. Listing the new image makes later lookups
    // return the same object, so channels naming one image share its texture word; a failed build
    // is not listed and is tried again on the next lookup.
    CImage* built = root.getDatabase().constructImage(id, 0);
    if (built)
        root.Images.push_back(built); // the list keeps the building reference
    return built;
}

// Unlike an image, a missing light is not built: the result is null and the channel stays unbound.
CLightSceneNode* lightById(IRootSceneNode& root, const char* id)
{
    for (core::list<CLightSceneNode*>::Iterator it = root.Lights.begin(); it != root.Lights.end(); ++it)
        if (sameText((*it)->getLightID().c_str(), id))
            return *it;
    return 0;
}
} // namespace

// ------------------------------------------------------ ISceneNodeAnimator

ISceneNodeAnimator::ISceneNodeAnimator()
    : InterpolationMode(0), BoundNode(0), Length(0), EventsManager(0), EventsCallback(FxEchoNotHandledEvents),
      EventsUserData(0)
{
}

ISceneNodeAnimator::~ISceneNodeAnimator()
{
    if (EventsManager)
        EventsManager->drop();
}

void ISceneNodeAnimator::setEventsManager(CEventsManager* manager)
{
    if (manager == EventsManager)
        return;
    // The new manager is grabbed before the old one is dropped, so it survives even if the old one
    // held the last other reference to it.
    if (manager)
        manager->grab();
    if (EventsManager)
        EventsManager->drop();
    EventsManager = manager;
}

void ISceneNodeAnimator::updateTime(u32 timeMs)
{
    scene::ITimelineController* controller = getTimelineCtrl();
    if (!controller)
        return;
    // The time before and after the update bounds the step whose events are fired, so it must be
    // read before update changes it. Without a controller there is no step, and no events fire.
    const s32 prev = controller->CurrentTime;
    controller->update(static_cast<s32>(timeMs));
    const s32 cur = controller->CurrentTime;
    if (!EventsManager)
        return;
    // Held for the pass: a handler may replace the manager.
    CEventsManager* events = EventsManager;
    events->grab();
    events->fire(prev, cur, controller->getCurrentClipStart(), controller->getCurrentClipEnd());
    events->drop();
}

void ISceneNodeAnimator::onBind(scene::ISceneNode* node)
{
    // Binding the same node again does nothing. Tracks added after the first bind therefore stay
    // without a target until forceBind is called or a target is set directly.
    if (node == BoundNode)
        return;
    // Stored before forceBind, which resolves every id from BoundNode. No reference is taken, so
    // onUnbind has to clear it before the node dies.
    BoundNode = node;
    if (getTargetCount() != 0)
        forceBind();
}

void ISceneNodeAnimator::onUnbind(scene::ISceneNode* node)
{
    if (!node)
        return;
    // The node need not be the bound one: forceBind lists the animator with each node it drives,
    // and only the targets matching this node's UID are cleared.
    forceUnbind(node->getUID());
    // The node may go away now; added again (there or elsewhere) the
    // animator binds anew.
    if (node == BoundNode)
        BoundNode = 0;
}

s32 ISceneNodeAnimator::compatibleBinding(const SChannel& channel)
{
    for (s32 i = 0; i < getTargetCount(); ++i)
    {
        if (!sameText(getBindURI(i), channel.target.c_str()))
            continue;
        const SChannel& own = getAnimationTrack(i);
        // One morph can have several weight channels with the same target id and type, so the
        // sub-index tells them apart: a channel for weight 1 must not take over the binding of
        // weight 0. Other channels are told apart by type.
        if (channel.type == SChannel::ECHT_MORPH_WEIGHT ? own.subIndex == channel.subIndex : own.type == channel.type)
            return i;
    }
    return -1;
}

bool ISceneNodeAnimator::hasCompatibleTarget(const SChannel& channel) { return compatibleBinding(channel) >= 0; }

bool ISceneNodeAnimator::setCompatibleTarget(const SChannel& channel, void* target)
{
    const s32 i = compatibleBinding(channel);
    if (i < 0)
        return false;
    // Only the first compatible binding receives the target; any further match keeps what it had.
    setTarget(i, target);
    return true;
}

void ISceneNodeAnimator::setTarget(const char* uri, void* target)
{
    for (s32 i = 0; i < getTargetCount(); ++i)
        if (sameText(getBindURI(i), uri))
        {
            setTarget(i, target);
            return;
        }
}

void ISceneNodeAnimator::forceUnbind(const char* uid)
{
    if (!uid)
        return;
    // Every matching target is cleared, not just the first, since position, rotation and scale
    // tracks may all name one node. animateNode skips a null target, so the tracks stay in place
    // and can be bound again.
    for (s32 i = 0; i < getTargetCount(); ++i)
        if (scene::ISceneNode::identifiersMatch(getBindURI(i), uid))
            setTarget(i, 0);
}

void ISceneNodeAnimator::forceBind()
{
    if (!BoundNode)
        return;
    // Materials, morphs, images and lights are found in the lists of a
    // scene root; under any other node they stay unbound.
    CRootSceneNode* rootNode = dynamic_cast<CRootSceneNode*>(BoundNode);
    // Converting a null pointer to its base class gives null, so the checks of root below also
    // cover a bound node that is not a scene root.
    IRootSceneNode* root = rootNode;
    for (s32 i = 0; i < getTargetCount(); ++i)
    {
        const char* uri = getBindURI(i);
        const SChannel& channel = getAnimationTrack(i);
        void* target = 0;
        scene::ISceneNode* node = 0;
        s32 flag = 0;
        // Except for type 14, every case ends in a setTarget call, with null when nothing was
        // found. Binding again thus replaces pointers left from an earlier binding instead of
        // keeping them.
        switch (channel.type)
        {
        case SChannel::ECHT_POSITION:
        case SChannel::ECHT_POSITION_X:
        case SChannel::ECHT_POSITION_Y:
        case SChannel::ECHT_POSITION_Z:
            flag = scene::ESNAF_POSITION;
            break;
        case SChannel::ECHT_ROTATION:
        case SChannel::ECHT_ROTATION_ANGLE:
            flag = scene::ESNAF_ROTATION;
            break;
        case SChannel::ECHT_SCALE:
        case SChannel::ECHT_SCALE_X:
        case SChannel::ECHT_SCALE_Y:
        case SChannel::ECHT_SCALE_Z:
            flag = scene::ESNAF_SCALE;
            break;
        // The flag stays 0, which selects the visibility field once the node has been found below.
        case SChannel::ECHT_VISIBILITY:
            break;
        case 14:
            // Bound by whoever knows its target; left as it is.
            continue;
        case SChannel::ECHT_TEXTURE_OFFSET_U:
        case SChannel::ECHT_TEXTURE_OFFSET_V:
            if (CMaterial* m = root ? materialByEffect(*root, uri) : 0)
                target = &m->getMaterial().getTextureMatrix(0); // made once, by the layer
            setTarget(i, target);
            continue;
        case SChannel::ECHT_DIFFUSE_COLOR:
        case SChannel::ECHT_TRANSPARENCY:
        case SChannel::ECHT_AMBIENT_COLOR:
            if (CMaterial* m = root ? materialByEffect(*root, uri) : 0)
            {
                m->refreshTexture();
                video::SMaterial& material = m->getMaterial();
                // The pointer's type depends on the channel: diffuse and ambient tracks get one
                // colour, a transparency track the whole material. The track's value writer has to
                // expect the same type, as the void pointer hides a mismatch.
                target = channel.type == SChannel::ECHT_DIFFUSE_COLOR   ? static_cast<void*>(&material.Diffuse)
                         : channel.type == SChannel::ECHT_AMBIENT_COLOR ? static_cast<void*>(&material.Ambient)
                                                                        : static_cast<void*>(&material);
            }
            setTarget(i, target);
            continue;
        case SChannel::ECHT_MORPH_WEIGHT:
            setTarget(i, root ? morphWeight(*root, uri, channel.subIndex) : 0);
            continue;
        case SChannel::ECHT_IMAGE_FILE_LIST:
            if (CImage* image = root ? imageById(*root, uri) : 0)
                target = image->getTextureWord();
            setTarget(i, target);
            continue;
        case SChannel::ECHT_LIGHT_COLOR:
            if (CLightSceneNode* light = root ? lightById(*root, uri) : 0)
            {
                // Listed like a node, so that removing the light unbinds it.
                light->addBindedAnimator(this);
                target = &light->getLightData().DiffuseColor;
            }
            setTarget(i, target);
            continue;
        default:
            // Channel types not handled above are unbound, so their tracks are skipped during
            // animation.
            setTarget(i, 0);
            continue;
        }

        // Node fields, by UID.
        node = BoundNode->getSceneNodeFromUID(uri);
        if (node)
        {
            // Listing the animator with the driven node, which may lie far below the bound one,
            // lets that node's removal clear the pointer taken here.
            node->addBindedAnimator(this);
            if (flag)
            {
                node->setIsAnimated(static_cast<scene::ESCENE_NODE_ANIMATION_FLAG>(flag), true);
                target = flag == scene::ESNAF_POSITION   ? static_cast<void*>(&node->getPositionRef())
                         : flag == scene::ESNAF_ROTATION ? static_cast<void*>(&node->getRotationRef())
                                                         : static_cast<void*>(&node->getScaleRef());
            }
            else
            {
                target = &node->getVisibility();
            }
        }
        setTarget(i, target);
    }
}

// ------------------------------------------------------ CSceneNodeAnimator

CSceneNodeAnimator::CSceneNodeAnimator(SLibraryAnimationClips& clips, bool sharedKeyHint)
    : BlendWeight(1.0f), SharedKeyHint(sharedKeyHint), Start(0), End(0), Clips(&clips)
{
    CTimelineController* controller = new (MEMHINT_NONE) CTimelineController();
    if (!controller)
        return;
    // With clips, playback starts on clip 0 of the library. The library is kept by pointer, not
    // copied, so it has to outlive the animator.
    if (clips.count > 0)
    {
        controller->setClipLibrary(&clips);
        controller->setClip(0);
    }
    else
    {
        // Before the first track the range is 0 to 0.
        controller->setRange(Start, End);
    }
    setTimelineCtrl(controller);
    // Gives back the creating reference; from here on the controller lives by the one
    // setTimelineCtrl holds.
    controller->drop();
}

CSceneNodeAnimator::~CSceneNodeAnimator() { removeAnimationTracks(); }

void CSceneNodeAnimator::addAnimationTrack(CAnimationTrack* track)
{
    if (!track)
        return;
    const SAnimation& a = track->getAnimation();
    // Bindings read the channel and the key span: a track needs both.
    if (a.channels.count < 1 || a.samplers.count < 1 || !a.samplers[0].keyTimes ||
        a.samplers[0].keyTimes->count < 1)
        return;
    const keys::SKeys k(a);
    const s32 first = k.time(0);
    const s32 last = k.time(k.last);
    // The subtraction is done in 64 bits because two 32-bit key times far apart, such as
    // -2000000000 and 2000000000, would overflow before clampTime could limit the result.
    const s32 span = clampTime(static_cast<s64>(last) - first);

    // Each binding owns one reference to its track, given back when the binding is removed.
    track->grab();
    const SBinding binding = {track, 0, 0};
    Bindings.push_back(binding);
    // The first track sets the range and later ones adjust it. Tracks with keys from 0 to 1000 and
    // from 200 to 800 give Start 0, End 800 and Length 1000: Length is the longest single span,
    // not End minus Start.
    if (Bindings.size() == 1)
    {
        Start = first;
        End = last;
        Length = span;
    }
    else
    {
        Start = first < Start ? first : Start;
        End = last < End ? last : End; // the smallest last key
        Length = span > Length ? span : Length;
    }
    if (scene::ITimelineController* controller = getTimelineCtrl())
        controller->setRange(Start, End);
}

void CSceneNodeAnimator::removeAnimationTrack(CAnimationTrack* track)
{
    for (u32 i = 0; i < Bindings.size(); ++i)
        if (Bindings[i].track == track)
        {
            // One call removes one binding, so a track added twice needs two calls. Start, End and
            // Length keep their values; they are set afresh when a track is added to an empty
            // list.
            Bindings.erase(i);
            track->drop();
            return;
        }
}

void CSceneNodeAnimator::removeAnimationTracks()
{
    for (u32 i = 0; i < Bindings.size(); ++i)
        Bindings[i].track->drop();
    Bindings.clear();
}

const SChannel& CSceneNodeAnimator::getAnimationTrack(s32 i)
{
    // The index must be in range. Channel 0 exists for each binding because addAnimationTrack
    // turns away tracks without channels.
    return Bindings[i].track->getAnimation().channels[0];
}

IAnimationTrackEx* CSceneNodeAnimator::getAnimationTrackEx(s32 i) { return Bindings[i].track->getAnimationTrackEx(); }

const char* CSceneNodeAnimator::getBindURI(s32 i) { return getAnimationTrack(i).target.c_str(); }

s32 CSceneNodeAnimator::getTargetSize(s32 i) { return Bindings[i].track->getValueSize(); }

s32 CSceneNodeAnimator::getTargetsSize()
{
    s32 sum = 0;
    for (u32 i = 0; i < Bindings.size(); ++i)
        sum += Bindings[i].track->getValueSize();
    return sum;
}

void CSceneNodeAnimator::updateTime(u32 timeMs)
{
    // An animator without tracks still advances its timeline when it has an events manager, so it
    // can serve purely to fire events.
    if (!Bindings.empty() || EventsManager)
        ISceneNodeAnimator::updateTime(timeMs);
}

void CSceneNodeAnimator::animateNode(scene::ISceneNode* node, u32 timeMs)
{
    (void)node;
    if (Bindings.empty() && !EventsManager)
        return;
    // The timeline moves first, so events fire before the tracks write this frame's values. A
    // handler that reads an animated field sees the previous ones.
    ISceneNodeAnimator::updateTime(timeMs);

    // Without a controller the time runs modulo the length (a length of 0
    // holds it at 0).
    s32 t = 0;
    if (scene::ITimelineController* controller = getTimelineCtrl())
        t = controller->CurrentTime;
    else if (Length > 0)
        t = static_cast<s32>(timeMs % static_cast<u32>(Length));

    // Mode 1 turns interpolation between keys off; any other mode leaves it on.
    const bool interpolate = InterpolationMode != 1;
    for (u32 i = 0; i < Bindings.size(); ++i)
    {
        SBinding& b = Bindings[i];
        // An unbound track is skipped but keeps its place, so indices stay valid for a later bind.
        if (!b.target)
            continue;
        // With the shared hint, all tracks use the first binding's key position, which suits
        // tracks with the same key times. Binding 0 supplies it even when it has no target and is
        // itself skipped.
        s32& hint = SharedKeyHint ? Bindings[0].keyHint : b.keyHint;
        // At full weight the overload without a weight is used; any other weight is passed on to
        // the track.
        if (BlendWeight == 1.0f)
            b.track->getValue(t, b.target, hint, interpolate);
        else
            b.track->getValue(t, b.target, hint, BlendWeight, interpolate);
    }
}

} // namespace collada
} // namespace irr
