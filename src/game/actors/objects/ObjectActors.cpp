#include "ObjectActors.h"

#include "ActorFactory.h"

void RegisterObjectActors()
{
    // Each class adds its kinds here with RegisterActorCreatorIfFree.
}
