#include "ObjectActors.h"

#include "ActorFactory.h"
#include "CDynamicPlatform.h"
#include "CDynamicUFO.h"
#include "CItem.h"
#include "CItemBonus.h"
#include "CItemSwitch.h"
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

//! Item type, enabled, and for a star its bit in the level's star mask.
CDynamicObject* MakeItem(const ActorRecipe& r)
{
    if (r.args.size() < 2)
        return nullptr;
    const int itemType = static_cast<int>(r.args[0]);
    const bool enabled = r.args[1] != 0.0f;
    if (r.args.size() >= 3)
        return new CItem(r.typeId, itemType, enabled, static_cast<int>(r.args[2]));
    return new CItem(r.typeId, itemType, enabled);
}

CDynamicObject* MakeFishBonus(const ActorRecipe& r)
{
    return r.args.empty() ? nullptr : new CItemFishBonus(r.typeId, r.args[0] != 0.0f);
}

CDynamicObject* MakePowerUpBonus(const ActorRecipe& r)
{
    return r.args.empty() ? nullptr : new CItemPowerUpBonus(r.typeId, r.args[0] != 0.0f);
}

CDynamicObject* MakeItemSwitch(const ActorRecipe& r)
{
    return new CItemSwitch(r.typeId);
}

} // namespace

void RegisterObjectActors()
{
    RegisterActorCreatorIfFree(WP_PLATFORM, &MakePlatform);
    RegisterActorCreatorIfFree(WP_UFO, &MakeUFO);
    RegisterActorCreatorIfFree(WP_ITEM, &MakeItem);
    RegisterActorCreatorIfFree(WP_BONUS_ITEM, &MakeItem);
    RegisterActorCreatorIfFree(WP_FISH_BONUS, &MakeFishBonus);
    RegisterActorCreatorIfFree(WP_POWER_UP_BONUS, &MakePowerUpBonus);
    RegisterActorCreatorIfFree(WP_ITEM_SWITCH, &MakeItemSwitch);
    RegisterActorCreatorIfFree(WP_SWITCH, &MakeItemSwitch);
}
