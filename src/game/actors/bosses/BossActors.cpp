#include "BossActors.h"

#include "ActorFactory.h"
#include "CBossBee.h"
#include "CBossBeeBullet.h"
#include "CBossSnowMan.h"
#include "WaypointKinds.h"

namespace
{

CDynamicObject* MakeBossBee(const ActorRecipe& r)
{
    return new CBossBee(r.typeId);
}

CDynamicObject* MakeBossBeeBullet(const ActorRecipe& r)
{
    return new CBossBeeBullet(r.typeId);
}

CDynamicObject* MakeBossSnowMan(const ActorRecipe& r)
{
    return new CBossSnowMan(r.typeId);
}

} // namespace

void RegisterBossActors()
{
    RegisterActorCreatorIfFree(WP_BOSS_BEE, &MakeBossBee);
    RegisterActorCreatorIfFree(BULLET_BEE, &MakeBossBeeBullet);
    RegisterActorCreatorIfFree(BULLET_BEE_ALT, &MakeBossBeeBullet);
    RegisterActorCreatorIfFree(WP_BOSS_SNOWMAN, &MakeBossSnowMan);
}
