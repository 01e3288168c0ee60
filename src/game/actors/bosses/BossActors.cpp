#include "BossActors.h"

#include "ActorFactory.h"

void RegisterBossActors()
{
    // Each class adds its kinds here with RegisterActorCreatorIfFree.
}
