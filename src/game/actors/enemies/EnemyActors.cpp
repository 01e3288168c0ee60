#include "EnemyActors.h"

#include <cstring>

#include "ActorFactory.h"
#include "CBoomerang.h"
#include "CCannonBall.h"
#include "CMob.h"
#include "CMobBoomerang.h"
#include "CMobCannonPirate.h"
#include "CMobSatellite.h"
#include "CMobTongue.h"
#include "CPirateCannon.h"
#include "CSatellite.h"
#include "CSmallMobs.h"
#include "CTongue.h"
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

CDynamicObject* MakeSatelliteCentre(const ActorRecipe& r)
{
    if (r.args.size() < 4)
        return nullptr;
    return new CMobSatellite(r.typeId, r.args[0] != 0.0f, static_cast<int>(r.args[1]), static_cast<int>(r.args[2]),
                             r.args[3] != 0.0f);
}

CDynamicObject* MakeTongueMob(const ActorRecipe& r)
{
    return r.args.size() >= 1 ? new CMobTongue(r.typeId, static_cast<int>(r.args[0])) : nullptr;
}

//! The classes whose constructor takes the type id only.
template <class T>
CDynamicObject* MakePlain(const ActorRecipe& r)
{
    return new T(r.typeId);
}

} // namespace

void RegisterEnemyActors()
{
    RegisterActorCreatorIfFree(WP_MOB, &MakeMob);
    RegisterActorCreatorIfFree(WP_MOB_BALLOONFISH, &MakeBalloonfish);
    // The mobs with a companion made from the next way point (UID + 1).
    RegisterActorCreatorIfFree(WP_MOB_BOOMERANG, &MakePlain<CMobBoomerang>);
    RegisterActorCreatorIfFree(WP_BOOMERANG, &MakePlain<CBoomerang>);
    RegisterActorCreatorIfFree(WP_MOB_CANNON_PIRATE, &MakePlain<CMobCannonPirate>);
    RegisterActorCreatorIfFree(WP_PIRATE_CANNON, &MakePlain<CPirateCannon>);
    RegisterActorCreatorIfFree(WP_MOB_SATELLITE, &MakeSatelliteCentre);
    RegisterActorCreatorIfFree(WP_SATELLITE, &MakePlain<CSatellite>);
    RegisterActorCreatorIfFree(WP_MOB_TONGUE, &MakeTongueMob);
    RegisterActorCreatorIfFree(WP_TONGUE, &MakePlain<CTongue>);
    RegisterActorCreatorIfFree(BULLET_CANNON_BALL, &MakePlain<CCannonBall>);
}
