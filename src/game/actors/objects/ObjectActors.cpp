#include "ObjectActors.h"

#include "ActorFactory.h"
#include "CCloud.h"
#include "CDynamicBounce.h"
#include "CDynamicFallGround.h"
#include "CDynamicFallObject.h"
#include "CDynamicPlatform.h"
#include "CDynamicRotatePlatform.h"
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

CDynamicObject* MakeRotatePlatform(const ActorRecipe& r)
{
    return new CDynamicRotatePlatform(r.typeId);
}

CDynamicObject* MakeFallGround(const ActorRecipe& r)
{
    return new CDynamicFallGround(r.typeId);
}

CDynamicObject* MakeFallObject(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CDynamicFallObject(r.typeId, r.args[0]);
}

CDynamicObject* MakeBounce(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CDynamicBounce(r.typeId, static_cast<int>(r.args[0]));
}

CDynamicObject* MakeCloud(const ActorRecipe& r)
{
    if (r.args.size() < 2)
        return nullptr;
    return new CCloud(r.typeId, r.args[0] != 0.0f, static_cast<int>(r.args[1]));
}

} // namespace

void RegisterObjectActors()
{
    RegisterActorCreatorIfFree(WP_PLATFORM, &MakePlatform);
    RegisterActorCreatorIfFree(WP_UFO, &MakeUFO);
    RegisterActorCreatorIfFree(WP_HUGE_ROCK, &MakeHugeRock);
    RegisterActorCreatorIfFree(WP_ROTATE_PLATFORM, &MakeRotatePlatform);
    RegisterActorCreatorIfFree(WP_FALL_GROUND, &MakeFallGround);
    RegisterActorCreatorIfFree(WP_FALL_OBJECT, &MakeFallObject);
    RegisterActorCreatorIfFree(WP_BOUNCE, &MakeBounce);
    RegisterActorCreatorIfFree(WP_CLOUD, &MakeCloud);
}
