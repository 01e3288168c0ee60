/*
 * Connects actor kinds to functions that build the matching enemy object from a recipe.
 * RegisterEnemyActors hands these functions to the factory, which can later call them with a
 * recipe holding the type id, class name and numeric arguments. A creator returns a newly
 * allocated object, or null when the recipe has too few arguments or an unknown class name, so
 * callers must expect null.
 */
#include "EnemyActors.h"

#include <cstring>

#include "ActorFactory.h"
#include "CBoomerang.h"
#include "CCannonBall.h"
#include "CDandelionSeed.h"
#include "CMob.h"
#include "CMobBoomerang.h"
#include "CMobCannonPirate.h"
#include "CMobSatellite.h"
#include "CMobShell.h"
#include "CMobSnow.h"
#include "CMobTongue.h"
#include "CNPCDandelion.h"
#include "CPirateCannon.h"
#include "CSatellite.h"
#include "CShellPearl.h"
#include "CSmallMobs.h"
#include "CSnowBall.h"
#include "CTongue.h"
#include "WaypointKinds.h"

namespace
{

// Cuts any fraction toward zero, so 2.7 gives 2. It does not check k; each caller tests
// args.size() first.
int Int(const ActorRecipe& r, int k)
{
    return static_cast<int>(r.args[k]);
}

//! Kind 3: the class the recipe names.
CDynamicObject* MakeMob(const ActorRecipe& r)
{
    // The comparison is exact, including case. Of the four classes only CMob needs an argument;
    // the others ignore any they are given.
    if (std::strcmp(r.className, "CMob") == 0)
        return r.args.size() >= 1 ? new CMob(r.typeId, Int(r, 0)) : nullptr;
    if (std::strcmp(r.className, "CMobStarfish") == 0)
        return new CMobStarfish(r.typeId);
    if (std::strcmp(r.className, "CMobPenguin") == 0)
        return new CMobPenguin(r.typeId);
    if (std::strcmp(r.className, "CMobSnow") == 0)
        return new CMobSnow(r.typeId);
    return nullptr;
}

// Arguments beyond the second are ignored, so a longer recipe still works.
CDynamicObject* MakeShell(const ActorRecipe& r)
{
    return r.args.size() >= 2 ? new CMobShell(r.typeId, Int(r, 0), Int(r, 1)) : nullptr;
}

CDynamicObject* MakeDandelion(const ActorRecipe& r)
{
    // The first two arguments are passed on unconverted; only the third is cut to an integer.
    return r.args.size() >= 3 ? new CNPCDandelion(r.typeId, r.args[0], r.args[1], Int(r, 2)) : nullptr;
}

CDynamicObject* MakeDandelionSeed(const ActorRecipe& r)
{
    return new CDandelionSeed(r.typeId);
}

CDynamicObject* MakeShellPearl(const ActorRecipe& r)
{
    return new CShellPearl(r.typeId);
}

//! The yetis' and the snowman boss's balls, small and big.
CDynamicObject* MakeSnowBall(const ActorRecipe& r)
{
    // One creator serves both kinds because the constructor itself chooses the big ball's scale
    // from the type id.
    return new CSnowBall(r.typeId);
}

CDynamicObject* MakeBalloonfish(const ActorRecipe& r)
{
    if (r.args.size() < 2)
        return nullptr;
    return new CMobBalloonfish(r.typeId, Int(r, 0), Int(r, 1));
}

CDynamicObject* MakeSatelliteCentre(const ActorRecipe& r)
{
    if (r.args.size() < 4)
        return nullptr;
    // The first and last arguments are switches: 0 is off and any other value, even a negative
    // one, is on.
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
    // Each instantiation is a separate function with the creators' common signature, so its
    // address can be registered like theirs. T must derive from CDynamicObject and be
    // constructible from the type id.
    return new T(r.typeId);
}

} // namespace

void RegisterEnemyActors()
{
    // This is the one kind whose creator reads the class name; for the others the kind alone
    // decides the class.
    RegisterActorCreatorIfFree(WP_MOB, &MakeMob);
    RegisterActorCreatorIfFree(WP_MOB_BALLOONFISH, &MakeBalloonfish);
    RegisterActorCreatorIfFree(WP_MOB_SHELL, &MakeShell);
    RegisterActorCreatorIfFree(WP_NPC_DANDELION, &MakeDandelion);
    RegisterActorCreatorIfFree(BULLET_DANDELION_SEED, &MakeDandelionSeed);
    RegisterActorCreatorIfFree(BULLET_SHELL_PEARL, &MakeShellPearl);
    RegisterActorCreatorIfFree(BULLET_SNOWBALL, &MakeSnowBall);
    RegisterActorCreatorIfFree(BULLET_BIG_SNOWBALL, &MakeSnowBall);
    // The mobs with a companion made from the next way point (UID + 1).
    RegisterActorCreatorIfFree(WP_MOB_BOOMERANG, &MakePlain<CMobBoomerang>);
    RegisterActorCreatorIfFree(WP_BOOMERANG, &MakePlain<CBoomerang>);
    RegisterActorCreatorIfFree(WP_MOB_CANNON_PIRATE, &MakePlain<CMobCannonPirate>);
    RegisterActorCreatorIfFree(WP_PIRATE_CANNON, &MakePlain<CPirateCannon>);
    RegisterActorCreatorIfFree(WP_MOB_SATELLITE, &MakeSatelliteCentre);
    RegisterActorCreatorIfFree(WP_SATELLITE, &MakePlain<CSatellite>);
    RegisterActorCreatorIfFree(WP_MOB_TONGUE, &MakeTongueMob);
    // CTongue finds its mob as its own UID minus 1, so a tongue with UID 41 reports to mob 40. The
    // pair must keep adjacent way points in that order.
    RegisterActorCreatorIfFree(WP_TONGUE, &MakePlain<CTongue>);
    RegisterActorCreatorIfFree(BULLET_CANNON_BALL, &MakePlain<CCannonBall>);
}
