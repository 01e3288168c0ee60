/*
 * Builds world objects from actor recipes: each creator turns a recipe's float arguments into
 * constructor parameters and returns a new object, or null when the recipe is too short.
 * RegisterObjectActors hands the creators to the actor factory, keyed by way-point kind or bullet
 * kind, and the factory later calls them through those pointers. The creators keep no state and no
 * pointer to what they make, so ownership goes to the caller. The argument positions are a
 * contract with ChooseActorRecipe: moving one there means changing the index here as well.
 */
#include "ObjectActors.h"

#include "ActorFactory.h"
#include "CAutoTrackCannon.h"
#include "CAutoTrackCannonBall.h"
#include "CBlackHole.h"
#include "CCannon.h"
#include "CCheckpoint.h"
#include "CCloud.h"
#include "CDynamicBiscuit.h"
#include "CDynamicBook.h"
#include "CDynamicBounce.h"
#include "CDynamicFallGround.h"
#include "CDynamicFallObject.h"
#include "CDynamicFlexPlatform.h"
#include "CDynamicPlatform.h"
#include "CDynamicRotatePlatform.h"
#include "CDynamicSeagull.h"
#include "CDynamicUFO.h"
#include "CDynamicWheelPlatform.h"
#include "CEddy.h"
#include "CFire.h"
#include "CGate.h"
#include "CGuidePost.h"
#include "CHugeRock.h"
#include "CItem.h"
#include "CItemBonus.h"
#include "CItemStatue.h"
#include "CItemSwitch.h"
#include "CLightBall.h"
#include "CProvisionalItem.h"
#include "CReverseGravityDevice.h"
#include "CSnowBoard.h"
#include "CSnowBoardSwitch.h"
#include "CTrailerActor.h"
#include "CValuableBox.h"
#include "WaypointKinds.h"

namespace
{

// Each creator reads the recipe's arguments in the order ChooseActorRecipe
// writes them; a recipe with fewer gives null.

int Int(const ActorRecipe& r, int k)
{
    // The cast truncates toward zero, so 2.9 gives 2 and -0.5 gives 0. The index k is not checked
    // here; the creator tests the argument count first.
    return static_cast<int>(r.args[k]);
}

// Reads an argument as a switch; like Int, it relies on the creator's size test.
bool Flag(const ActorRecipe& r, int k)
{
    // An exact comparison with zero: 1, -1 and 0.5 all read as true, although Int would turn 0.5
    // into 0.
    return r.args[k] != 0.0f;
}

CDynamicObject* MakePlatform(const ActorRecipe& r)
{
    // The highest index read below is 3, so four arguments are needed. The test must stay ahead of
    // the reads, and grow with them when a parameter is added.
    if (r.args.size() < 4)
        return nullptr;
    return new CDynamicPlatform(r.typeId, Flag(r, 0), Int(r, 1), Flag(r, 2), Int(r, 3));
}

CDynamicObject* MakeFlexPlatform(const ActorRecipe& r)
{
    if (r.args.size() < 7)
        return nullptr;
    // Argument 3 goes in as the raw float, so its fraction survives; the other numbers are cut to
    // whole ones by Int.
    return new CDynamicFlexPlatform(r.typeId, Int(r, 0), Int(r, 1), Int(r, 2), r.args[3], Flag(r, 4), Int(r, 5),
                                    Int(r, 6));
}

CDynamicObject* MakeWheelPlatform(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CDynamicWheelPlatform(r.typeId, Int(r, 0));
}

CDynamicObject* MakeSeagull(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CDynamicSeagull(r.typeId, Flag(r, 0));
}

CDynamicObject* MakeUFO(const ActorRecipe& r)
{
    // Both arguments are required; a recipe with one gives null rather than a default for the
    // second.
    if (r.args.size() < 2)
        return nullptr;
    return new CDynamicUFO(r.typeId, Int(r, 0), Int(r, 1));
}

CDynamicObject* MakeHugeRock(const ActorRecipe& r)
{
    // Three whole numbers followed by two switches, indexes 0 to 4.
    if (r.args.size() < 5)
        return nullptr;
    return new CHugeRock(r.typeId, Int(r, 0), Int(r, 1), Int(r, 2), Flag(r, 3), Flag(r, 4));
}

CDynamicObject* MakeRotatePlatform(const ActorRecipe& r)
{
    // No argument is read, so there is no size test and no null result; extra arguments in the
    // recipe are ignored.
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
    // Passed on as a float without Int, so a value such as 0.75 keeps its fraction.
    return new CDynamicFallObject(r.typeId, r.args[0]);
}

CDynamicObject* MakeBounce(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CDynamicBounce(r.typeId, Int(r, 0));
}

CDynamicObject* MakeCloud(const ActorRecipe& r)
{
    // The switch comes first and the number second, the reverse of MakeItem's order.
    if (r.args.size() < 2)
        return nullptr;
    return new CCloud(r.typeId, Flag(r, 0), Int(r, 1));
}

//! Item type, enabled, and for a star its bit in the level's star mask.
CDynamicObject* MakeItem(const ActorRecipe& r)
{
    if (r.args.size() < 2)
        return nullptr;
    // The third argument is optional and picks the constructor: {4, 1} makes an enabled item of
    // type 4 with no star bit given, {4, 1, 2} makes the same item with star bit 2. The longer
    // form is tested first, as a recipe of three also satisfies the two-argument minimum.
    if (r.args.size() >= 3)
        return new CItem(r.typeId, Int(r, 0), Flag(r, 1), Int(r, 2));
    return new CItem(r.typeId, Int(r, 0), Flag(r, 1));
}

CDynamicObject* MakeFishBonus(const ActorRecipe& r)
{
    // The empty test does the work of the size test elsewhere, since index 0 is the one argument
    // read.
    return r.args.empty() ? nullptr : new CItemFishBonus(r.typeId, Flag(r, 0));
}

CDynamicObject* MakePowerUpBonus(const ActorRecipe& r)
{
    return r.args.empty() ? nullptr : new CItemPowerUpBonus(r.typeId, Flag(r, 0));
}

CDynamicObject* MakeItemSwitch(const ActorRecipe& r)
{
    return new CItemSwitch(r.typeId);
}

CDynamicObject* MakeCheckpoint(const ActorRecipe& r)
{
    return new CCheckpoint(r.typeId);
}

//! Arguments: enabled (0 or 1).
CDynamicObject* MakeGate(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CGate(r.typeId, Flag(r, 0));
}

//! Arguments: the puppet's kind.
CDynamicObject* MakeTrailerActor(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CTrailerActor(r.typeId, Int(r, 0));
}

//! Arguments: parameters 0-2 (not used), enabled.
CDynamicObject* MakeItemStatue(const ActorRecipe& r)
{
    // Four arguments are demanded though only one is used, because the enabled switch sits at
    // index 3 behind the three skipped ones.
    if (r.args.size() < 4)
        return nullptr;
    return new CItemStatue(r.typeId, Flag(r, 3));
}

//! Arguments: the bullet kinds of the three hits, enabled.
CDynamicObject* MakeValuableBox(const ActorRecipe& r)
{
    // All three kinds are required for either box type, even the plain one that opens on its first
    // hit; a recipe with one kind and the switch gives null.
    if (r.args.size() < 4)
        return nullptr;
    return new CValuableBox(r.typeId, Int(r, 0), Int(r, 1), Int(r, 2), Flag(r, 3));
}

CDynamicObject* MakeBiscuit(const ActorRecipe& r)
{
    return new CDynamicBiscuit(r.typeId);
}

//! Arguments: the tutorial entry.
CDynamicObject* MakeBook(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CDynamicBook(r.typeId, Int(r, 0));
}

//! Arguments: the bullet kind.
CDynamicObject* MakeProvisionalItem(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CProvisionalItem(r.typeId, Int(r, 0));
}

//! Arguments: off time, burn time, style.
CDynamicObject* MakeFire(const ActorRecipe& r)
{
    // All three values pass through Int, so fractions of the two times are dropped.
    if (r.args.size() < 3)
        return nullptr;
    return new CFire(r.typeId, Int(r, 0), Int(r, 1), Int(r, 2));
}

CDynamicObject* MakeEddy(const ActorRecipe& r)
{
    return new CEddy(r.typeId);
}

//! Arguments: turns, reversed, enabled.
CDynamicObject* MakeBlackHole(const ActorRecipe& r)
{
    // The number of turns is a whole number, while the two switches accept any nonzero value as
    // true.
    if (r.args.size() < 3)
        return nullptr;
    return new CBlackHole(r.typeId, Int(r, 0), Flag(r, 1), Flag(r, 2));
}

CDynamicObject* MakeCannon(const ActorRecipe& r)
{
    return new CCannon(r.typeId);
}

CDynamicObject* MakeReverseGravityDevice(const ActorRecipe& r)
{
    return new CReverseGravityDevice(r.typeId);
}

CDynamicObject* MakeGuidePost(const ActorRecipe& r)
{
    return new CGuidePost(r.typeId);
}

CDynamicObject* MakeSnowBoard(const ActorRecipe& r)
{
    return new CSnowBoard(r.typeId);
}

CDynamicObject* MakeSnowBoardSwitch(const ActorRecipe& r)
{
    return new CSnowBoardSwitch(r.typeId);
}

CDynamicObject* MakeLightBall(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    return new CLightBall(r.typeId, Flag(r, 0));
}

//! Arguments: the ball speed in hundredths of a unit per second.
CDynamicObject* MakeAutoTrackCannon(const ActorRecipe& r)
{
    if (r.args.size() < 1)
        return nullptr;
    // Int drops any part of a hundredth: 250.7 becomes 250, which is 2.5 units per second.
    return new CAutoTrackCannon(r.typeId, Int(r, 0));
}

CDynamicObject* MakeAutoTrackCannonBall(const ActorRecipe& r)
{
    return new CAutoTrackCannonBall(r.typeId);
}

} // namespace

// The creators are local to this source file, so this function is the one way they reach the
// factory; a new creator has no effect until it gets a line here. Where a kind appears twice, the
// first registration wins.
void RegisterObjectActors()
{
    RegisterActorCreatorIfFree(WP_PLATFORM, &MakePlatform);
    RegisterActorCreatorIfFree(WP_FLEX_PLATFORM, &MakeFlexPlatform);
    RegisterActorCreatorIfFree(WP_WHEEL_PLATFORM, &MakeWheelPlatform);
    RegisterActorCreatorIfFree(WP_SEAGULL, &MakeSeagull);
    RegisterActorCreatorIfFree(WP_UFO, &MakeUFO);
    RegisterActorCreatorIfFree(WP_HUGE_ROCK, &MakeHugeRock);
    RegisterActorCreatorIfFree(WP_ROTATE_PLATFORM, &MakeRotatePlatform);
    RegisterActorCreatorIfFree(WP_FALL_GROUND, &MakeFallGround);
    RegisterActorCreatorIfFree(WP_FALL_OBJECT, &MakeFallObject);
    RegisterActorCreatorIfFree(WP_BOUNCE, &MakeBounce);
    RegisterActorCreatorIfFree(WP_CLOUD, &MakeCloud);
    RegisterActorCreatorIfFree(WP_ITEM, &MakeItem);
    // Bonus items share the creator of plain items, so both kinds must keep the same argument
    // order, including the optional star bit.
    RegisterActorCreatorIfFree(WP_BONUS_ITEM, &MakeItem);
    RegisterActorCreatorIfFree(WP_FISH_BONUS, &MakeFishBonus);
    RegisterActorCreatorIfFree(WP_POWER_UP_BONUS, &MakePowerUpBonus);
    RegisterActorCreatorIfFree(WP_ITEM_SWITCH, &MakeItemSwitch);
    // Both switch kinds build the same class; the recipe's typeId is what the constructor receives
    // to tell them apart.
    RegisterActorCreatorIfFree(WP_SWITCH, &MakeItemSwitch);
    // Three checkpoint kinds lead to one creator, which needs no arguments.
    RegisterActorCreatorIfFree(WP_CHECKPOINT, &MakeCheckpoint);
    RegisterActorCreatorIfFree(WP_CHECKPOINT_ALT, &MakeCheckpoint);
    RegisterActorCreatorIfFree(WP_CHECKPOINT_ALT2, &MakeCheckpoint);
    RegisterActorCreatorIfFree(WP_GATE, &MakeGate);
    RegisterActorCreatorIfFree(WP_TRAILER_ACTOR, &MakeTrailerActor);
    RegisterActorCreatorIfFree(WP_ITEM_STATUE, &MakeItemStatue);
    RegisterActorCreatorIfFree(WP_VALUABLE_BOX, &MakeValuableBox);
    RegisterActorCreatorIfFree(WP_BISCUIT, &MakeBiscuit);
    RegisterActorCreatorIfFree(WP_BISCUIT_ALT, &MakeBiscuit);
    RegisterActorCreatorIfFree(WP_BOOK, &MakeBook);
    // These keys are bullet kinds, not way-point kinds, but they go into the same registry. The
    // two number ranges must not overlap, or the later registration of a shared number would be
    // skipped.
    for (int kind : {BULLET_THROWN_DIAMOND, BULLET_THROWN_BIG_DIAMOND, BULLET_THROWN_ONE_UP})
        RegisterActorCreatorIfFree(kind, &MakeProvisionalItem);
    RegisterActorCreatorIfFree(WP_FIRE, &MakeFire);
    RegisterActorCreatorIfFree(WP_EDDY, &MakeEddy);
    RegisterActorCreatorIfFree(WP_BLACK_HOLE, &MakeBlackHole);
    RegisterActorCreatorIfFree(WP_CANNON, &MakeCannon);
    RegisterActorCreatorIfFree(WP_REVERSE_GRAVITY_DEVICE, &MakeReverseGravityDevice);
    RegisterActorCreatorIfFree(WP_GUIDE_POST, &MakeGuidePost);
    RegisterActorCreatorIfFree(WP_LIGHT_BALL, &MakeLightBall);
    RegisterActorCreatorIfFree(WP_AUTO_TRACK_CANNON, &MakeAutoTrackCannon);
    // The ball is registered under its bullet kind, apart from the cannon's way-point kind, and
    // takes no arguments; the speed belongs to the cannon's recipe.
    RegisterActorCreatorIfFree(BULLET_AUTO_TRACK_BALL, &MakeAutoTrackCannonBall);
    RegisterActorCreatorIfFree(WP_SNOW_BOARD, &MakeSnowBoard);
    RegisterActorCreatorIfFree(WP_SNOW_BOARD_SWITCH, &MakeSnowBoardSwitch);
}
