#include "ObjectActors.h"

#include "ActorFactory.h"
#include "CDynamicPlatform.h"
#include "CDynamicUFO.h"
#include "CHugeRock.h"
#include "WaypointKinds.h"

namespace
{

// Each creator reads the recipe's arguments in the order ChooseActorRecipe
// writes them; a recipe with fewer gives null.

CDynamicObject* MakePlatform(const ActorRecipe& r)
{
    if (r.args.size() < 4)
        return nullptr;
    return new CDynamicPlatform(r.typeId, r.args[0] != 0.0f, static_cast<int>(r.args[1]), r.args[2] != 0.0f,
                                static_cast<int>(r.args[3]));
}

CDynamicObject* MakeUFO(const ActorRecipe& r)
{
    if (r.args.size() < 2)
        return nullptr;
    return new CDynamicUFO(r.typeId, static_cast<int>(r.args[0]), static_cast<int>(r.args[1]));
}

CDynamicObject* MakeHugeRock(const ActorRecipe& r)
{
    if (r.args.size() < 5)
        return nullptr;
    return new CHugeRock(r.typeId, static_cast<int>(r.args[0]), static_cast<int>(r.args[1]),
                         static_cast<int>(r.args[2]), r.args[3] != 0.0f, r.args[4] != 0.0f);
}

} // namespace

void RegisterObjectActors()
{
    RegisterActorCreatorIfFree(WP_PLATFORM, &MakePlatform);
    RegisterActorCreatorIfFree(WP_UFO, &MakeUFO);
    RegisterActorCreatorIfFree(WP_HUGE_ROCK, &MakeHugeRock);
}
