#include "AnimationTracks.h"
#include "CColladaDatabase.h"

// The animation tracks of a file; the class table is the channel types'.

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

} // namespace collada
} // namespace irr
