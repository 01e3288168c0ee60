#include "EnemyActors.h"

#include <cstring>

#include "ActorFactory.h"
#include "CDandelionSeed.h"
#include "CMob.h"
#include "CMobShell.h"
#include "CMobSnow.h"
#include "CNPCDandelion.h"
#include "CShellPearl.h"
#include "CSmallMobs.h"
#include "CSnowBall.h"
#include "WaypointKinds.h"

namespace
{

int Int(const ActorRecipe& r, int k)
{
    return static_cast<int>(r.args[k]);
}

//! Kind 3: the class the recipe names.
CDynamicObject* MakeMob(const ActorRecipe& r)
{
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

CDynamicObject* MakeShell(const ActorRecipe& r)
{
    return r.args.size() >= 2 ? new CMobShell(r.typeId, Int(r, 0), Int(r, 1)) : nullptr;
}

CDynamicObject* MakeDandelion(const ActorRecipe& r)
{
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
    return new CSnowBall(r.typeId);
}

CDynamicObject* MakeBalloonfish(const ActorRecipe& r)
{
    if (r.args.size() < 2)
        return nullptr;
    return new CMobBalloonfish(r.typeId, Int(r, 0), Int(r, 1));
}

} // namespace

void RegisterEnemyActors()
{
    RegisterActorCreatorIfFree(WP_MOB, &MakeMob);
    RegisterActorCreatorIfFree(WP_MOB_BALLOONFISH, &MakeBalloonfish);
    RegisterActorCreatorIfFree(WP_MOB_SHELL, &MakeShell);
    RegisterActorCreatorIfFree(WP_NPC_DANDELION, &MakeDandelion);
    RegisterActorCreatorIfFree(BULLET_DANDELION_SEED, &MakeDandelionSeed);
    RegisterActorCreatorIfFree(BULLET_SHELL_PEARL, &MakeShellPearl);
    RegisterActorCreatorIfFree(BULLET_SNOWBALL, &MakeSnowBall);
    RegisterActorCreatorIfFree(BULLET_BIG_SNOWBALL, &MakeSnowBall);
}
