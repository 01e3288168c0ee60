#include "EnemyActors.h"

#include "ActorFactory.h"

void RegisterEnemyActors()
{
    // Each class adds its kinds here with RegisterActorCreatorIfFree.
}
