#include "AnimationTracks.h"
#include "CColladaDatabase.h"
#include "CEventsManager.h"
#include "CSceneNodeAnimator.h"
#include "irrMemHint.h"

// The animation of a file: its tracks (the class table is the channel
// types') and the animator that plays them with the file's events.

namespace irr
{
namespace collada
{

CAnimationTrack* CColladaDatabase::constructAnimation(SAnimation* animation)
{
    return animation ? animation_track::createTrack(*animation) : 0;
}

CAnimationTrack* CColladaDatabase::constructAnimation(int i)
{
    return constructAnimation(getAnimation(i));
}

CAnimationTrack* CColladaDatabase::constructAnimation(const char* id)
{
    return constructAnimation(getAnimation(id));
}

namespace
{
void addTrack(CSceneNodeAnimator& animator, CAnimationTrack* track)
{
    if (!track)
        return;
    animator.addAnimationTrack(track);
    track->drop();
}
} // namespace

scene::ISceneNodeAnimator* CColladaDatabase::constructAnimator()
{
    SCollada* collada = getCollada();
    if (!collada)
        return 0;
    s32 animatedImages = 0;
    for (const SImage& image : collada->images)
        if (image.animated == 1)
            ++animatedImages;
    if (collada->animations.count <= 0 && animatedImages == 0 && !collada->triggeredEvents)
        return 0;
    CSceneNodeAnimator* animator = Factory->createAnimator(*this, &collada->clips);
    if (!animator)
        return 0;

    // Animations of types without a track class give no track.
    for (SAnimation& animation : collada->animations)
        addTrack(*animator, constructAnimation(&animation));

    // The events go to the handler the animator has now.
    animator->setEventsManager(0);
    if (STriggeredEventTable* table = collada->triggeredEvents.get())
        if (CEventsManager* events = new (MEMHINT_NONE) CEventsManager(table))
        {
            events->setHandler(animator->getEventsCallback(), animator->getEventsUserData());
            animator->setEventsManager(events);
            events->drop();
        }

    for (SImage& image : collada->images)
        if (image.animated == 1)
            addTrack(*animator, constructAnimation(&image.imageList->animation));
    return animator;
}

} // namespace collada
} // namespace irr
