#include "EnemyActors.h"

#include <cstring>

#include "ActorFactory.h"
#include "CMob.h"
#include "CSmallMobs.h"
#include "WaypointKinds.h"

namespace
{

//! Kind 3: the class the recipe names. The snow mob has no class yet.
CDynamicObject* MakeMob(const ActorRecipe& r)
{
    if (std::strcmp(r.className, "CMob") == 0)
        return r.args.size() >= 1 ? new CMob(r.typeId, static_cast<int>(r.args[0])) : nullptr;
    if (std::strcmp(r.className, "CMobStarfish") == 0)
        return new CMobStarfish(r.typeId);
    if (std::strcmp(r.className, "CMobPenguin") == 0)
        return new CMobPenguin(r.typeId);
    return nullptr;
}

CDynamicObject* MakeBalloonfish(const ActorRecipe& r)
{
    if (r.args.size() < 2)
        return nullptr;
    return new CMobBalloonfish(r.typeId, static_cast<int>(r.args[0]), static_cast<int>(r.args[1]));
}

} // namespace

void RegisterEnemyActors()
{
    RegisterActorCreatorIfFree(WP_MOB, &MakeMob);
    RegisterActorCreatorIfFree(WP_MOB_BALLOONFISH, &MakeBalloonfish);
}
