/*
 * Supplies the actor factory with the code that builds bosses, their parts and their projectiles.
 * Each creator allocates one class with the recipe's type id and hands out the raw pointer without
 * keeping it, so ownership passes to the caller. The creators are local to this unit and are
 * reached only through the pointers that RegisterBossActors hands over.
 */
#include "BossActors.h"

#include "ActorFactory.h"
#include "CBossBee.h"
#include "CBossBeeBullet.h"
#include "CBossDragon.h"
#include "CBossFlower.h"
#include "CBossFlowerHead.h"
#include "CBossOctopus.h"
#include "CBossSnowMan.h"
#include "CBossUFO.h"
#include "CBossUFOBlow.h"
#include "CBossWizard.h"
#include "CBossWizardFire.h"
#include "COctopusInk.h"
#include "COctopusTentacle.h"
#include "WaypointKinds.h"

namespace
{

CDynamicObject* MakeBossBee(const ActorRecipe& r)
{
    return new CBossBee(r.typeId);
}

// Registered for two kinds, BULLET_BEE and BULLET_BEE_ALT, so a change here affects both.
CDynamicObject* MakeBossBeeBullet(const ActorRecipe& r)
{
    return new CBossBeeBullet(r.typeId);
}

CDynamicObject* MakeBossUFO(const ActorRecipe& r)
{
    return new CBossUFO(r.typeId);
}

CDynamicObject* MakeBossUFOBlow(const ActorRecipe& r)
{
    return new CBossUFOBlow(r.typeId);
}

CDynamicObject* MakeBossWizard(const ActorRecipe& r)
{
    return new CBossWizard(r.typeId);
}

CDynamicObject* MakeBossWizardFire(const ActorRecipe& r)
{
    return new CBossWizardFire(r.typeId);
}

CDynamicObject* MakeBossDragon(const ActorRecipe& r)
{
    return new CBossDragon(r.typeId);
}

CDynamicObject* MakeBossFlower(const ActorRecipe& r)
{
    return new CBossFlower(r.typeId);
}

CDynamicObject* MakeBossFlowerHead(const ActorRecipe& r)
{
    return new CBossFlowerHead(r.typeId);
}

CDynamicObject* MakeBossOctopus(const ActorRecipe& r)
{
    return new CBossOctopus(r.typeId);
}

CDynamicObject* MakeOctopusTentacle(const ActorRecipe& r)
{
    return new COctopusTentacle(r.typeId);
}

CDynamicObject* MakeOctopusInk(const ActorRecipe& r)
{
    return new COctopusInk(r.typeId);
}

CDynamicObject* MakeBossSnowMan(const ActorRecipe& r)
{
    return new CBossSnowMan(r.typeId);
}

} // namespace

void RegisterBossActors()
{
    // Way-point and bullet kinds go through the same registration call, which works because their
    // numbers don't overlap: bullets take 201 to 217, way points stay at 105 and below or use 300.
    // A new kind in either enum must keep clear of the other's numbers.
    RegisterActorCreatorIfFree(WP_BOSS_BEE, &MakeBossBee);
    RegisterActorCreatorIfFree(BULLET_BEE, &MakeBossBeeBullet);
    // Decided separately from BULLET_BEE: a creator registered earlier for one of the two kinds
    // leaves the other to this class.
    RegisterActorCreatorIfFree(BULLET_BEE_ALT, &MakeBossBeeBullet);
    RegisterActorCreatorIfFree(WP_BOSS_UFO, &MakeBossUFO);
    RegisterActorCreatorIfFree(BULLET_UFO_BLOW, &MakeBossUFOBlow);
    RegisterActorCreatorIfFree(WP_BOSS_WIZARD, &MakeBossWizard);
    RegisterActorCreatorIfFree(BULLET_WIZARD_FIRE, &MakeBossWizardFire);
    RegisterActorCreatorIfFree(WP_BOSS_DRAGON, &MakeBossDragon);
    RegisterActorCreatorIfFree(WP_BOSS_FLOWER, &MakeBossFlower);
    RegisterActorCreatorIfFree(WP_BOSS_FLOWER_HEAD, &MakeBossFlowerHead);
    RegisterActorCreatorIfFree(WP_BOSS_OCTOPUS, &MakeBossOctopus);
    RegisterActorCreatorIfFree(WP_OCTOPUS_TENTACLE, &MakeOctopusTentacle);
    RegisterActorCreatorIfFree(BULLET_OCTOPUS_INK, &MakeOctopusInk);
    RegisterActorCreatorIfFree(WP_BOSS_SNOWMAN, &MakeBossSnowMan);
}
