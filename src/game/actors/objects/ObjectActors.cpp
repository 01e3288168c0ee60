#include "ObjectActors.h"

#include "ActorFactory.h"
#include "CHugeRock.h"
#include "WaypointKinds.h"

namespace
{

//! Argument k of the recipe as an integer (the recipe holds it exactly).
int Arg(const ActorRecipe& r, size_t k)
{
    return static_cast<int>(r.args[k]);
}

CDynamicObject* MakeHugeRock(const ActorRecipe& r)
{
    if (r.args.size() < 5)
        return nullptr;
    return new CHugeRock(r.typeId, Arg(r, 0), Arg(r, 1), Arg(r, 2), r.args[3] != 0.0f, r.args[4] != 0.0f);
}

} // namespace

void RegisterObjectActors()
{
    // Each class adds its kinds here with RegisterActorCreatorIfFree.
    RegisterActorCreatorIfFree(WP_HUGE_ROCK, &MakeHugeRock);
}
