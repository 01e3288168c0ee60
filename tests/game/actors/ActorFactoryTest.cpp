// The actor factory: the class, type id and arguments of every way-point
// and bullet kind, the creators by kind, and actors made from way points of
// a writer-made level in a bench level.

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CBullet.h"
#include "CMainGame.h"
#include "IBillboardSceneNode.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CEnemy.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CStone.h"
#include "ISceneNode.h"
#include "LevelContext.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::LevelContext;

//! A way point of the kind with the parameters, links given as indices.
struct Wp
{
    // The lists are taken by value and moved into the members, which keeps their storage alive as
    // long as this object.
    Wp(int kind, std::vector<short> p = {}, std::vector<short> l = {}) : params(std::move(p)), links(std::move(l))
    {
        w = WAYPOINT();
        // The id that the expected error lines name as "Way point 7".
        w.id = 7;
        w.kind = static_cast<short>(kind);
        w.script = 12;
        w.paramCount = static_cast<short>(params.size());
        // The record points into this object's own vectors. It must not outlive the object, and a
        // copied Wp would still point into the one it was copied from.
        w.params = params.data();
        w.linkCount = static_cast<short>(links.size());
        w.links = links.data();
        // Shows up again as the first two arguments of the dandelion, 2.5 and 3.5.
        w.areaSize = vector3df(2.5f, 3.5f, 0.0f);
    }
    std::vector<short> params, links;
    WAYPOINT w;
};

// Compares with a tolerance, as the box sizes checked with it come from multiplications such as 2
// × 1.2 that are not exact in floats.
void expectNear(const vector3df& v, const vector3df& w)
{
    EXPECT_NEAR(v.X, w.X, 1e-5f);
    EXPECT_NEAR(v.Y, w.Y, 1e-5f);
    EXPECT_NEAR(v.Z, w.Z, 1e-5f);
}

// The defaults are a first-level context with nothing collected, so a table row names just the
// values that change its result.
ActorContext Ctx(int level = 1, int world = 0, int index = 0, int mask = 0)
{
    ActorContext c;
    c.level = level;
    c.world = world;
    c.index = index;
    c.collectedMask = mask;
    return c;
}

struct RecipeCase
{
    // Printed when a row fails, since the loop gives no other hint of which one it was.
    const char* what;
    int kind;
    // A missing parameter counts as 0: a mob without any gets the argument 0, and a huge rock
    // without any gets five zeros.
    std::vector<short> params;
    // Level, world and index can change the type. A star with index 1 counts as collected when bit
    // 1 of the mask is set: 0b010 gives type 4097, 0b001 leaves 4101. Indices 40 and -1 have no
    // bit in the mask, so even with all bits set the star is not collected.
    ActorContext ctx;
    std::string className;
    // A subtype outside its table falls back to type 1: item 10 is 4106, but items 11 and -1 are
    // 1; platform 7 is 16, but 9 and -1 are 1.
    int typeId;
    // Not a plain copy of the parameters. Platform {1, 5, 0, 1, 7} gives {1, 5, 1, 7}, as the
    // third one is the speed. The flex platform takes its index as third argument and turns 150
    // into 1.5. The valuable box adds 202 to its contents, so 0, 1, 2 become 202, 203, 204.
    std::vector<float> args;
};

// Every way-point kind the factory makes, with the table edges that matter.
TEST(ActorFactory, EveryWaypointKindGetsItsClassTypeAndArguments)
{
    // Several mobs have a second type for late levels: mob 4 is 22 in world 2, but 101 both in
    // world 4 and in level 24 of world 5. Rows for both conditions are needed, because either
    // alone is enough.
    const std::vector<RecipeCase> cases = {
        {"mob 1", WP_MOB, {1}, Ctx(), "CMob", 17, {1}},
        {"mob 2", WP_MOB, {2}, Ctx(), "CMob", 18, {2}},
        {"mob 3", WP_MOB, {3}, Ctx(), "CMob", 19, {3}},
        {"mob 4 in level 24", WP_MOB, {4}, Ctx(24, 5), "CMob", 101, {4}},
        {"mob 4 in world 4", WP_MOB, {4}, Ctx(17, 4), "CMob", 101, {4}},
        {"mob 4 in world 2", WP_MOB, {4}, Ctx(9, 2), "CMob", 22, {4}},
        {"mob 5", WP_MOB, {5}, Ctx(), "CMob", 40, {5}},
        {"mob 6", WP_MOB, {6}, Ctx(), "CMob", 40, {6}},
        {"mob 10", WP_MOB, {10}, Ctx(), "CMob", 47, {10}},
        {"mob 10 in world 4", WP_MOB, {10}, Ctx(16, 4), "CMob", 100, {10}},
        {"mob 11", WP_MOB, {11}, Ctx(), "CMob", 55, {11}},
        {"mob 11 in level 24", WP_MOB, {11}, Ctx(24, 5), "CMob", 99, {11}},
        {"starfish", WP_MOB, {12}, Ctx(), "CMobStarfish", 56, {}},
        {"starfish 13", WP_MOB, {13}, Ctx(), "CMobStarfish", 60, {}},
        {"penguin", WP_MOB, {14}, Ctx(), "CMobPenguin", 82, {}},
        {"snow mob", WP_MOB, {15}, Ctx(), "CMobSnow", 83, {}},
        {"mob 16", WP_MOB, {16}, Ctx(), "CMob", 86, {16}},
        {"mob 7", WP_MOB, {7}, Ctx(), "CMob", 8, {7}},
        {"mob without params", WP_MOB, {}, Ctx(), "CMob", 8, {0}},
        {"dandelion", WP_NPC_DANDELION, {0, 0, 9}, Ctx(), "CNPCDandelion", 24, {2.5f, 3.5f, 9}},
        {"item 0", WP_ITEM, {0, 1}, Ctx(), "CItem", 4096, {0, 1}},
        {"item 10", WP_ITEM, {10, 0}, Ctx(), "CItem", 4106, {10, 0}},
        {"item 11", WP_ITEM, {11, 1}, Ctx(), "CItem", 1, {11, 1}},
        {"item -1", WP_ITEM, {-1, 2}, Ctx(), "CItem", 1, {-1, 0}},
        {"star", WP_ITEM, {3, 1}, Ctx(2, 0, 1, 0b001), "CItem", 4101, {3, 1, 1}},
        {"star collected", WP_ITEM, {3, 1}, Ctx(2, 0, 1, 0b010), "CItem", 4097, {1, 1}},
        {"star bit past the mask", WP_ITEM, {3, 0}, Ctx(2, 0, 40, -1), "CItem", 4101, {3, 0, 40}},
        {"star bit below 0", WP_ITEM, {3, 0}, Ctx(2, 0, -1, -1), "CItem", 4101, {3, 0, -1}},
        {"platform 7", WP_PLATFORM, {1, 5, 0, 1, 7}, Ctx(), "CDynamicPlatform", 16, {1, 5, 1, 7}},
        {"platform 9", WP_PLATFORM, {0, 5, 0, 0, 9}, Ctx(), "CDynamicPlatform", 1, {0, 5, 0, 9}},
        {"platform -1", WP_PLATFORM, {0, 5, 0, 0, -1}, Ctx(), "CDynamicPlatform", 1, {0, 5, 0, -1}},
        {"fire 101", WP_FIRE, {1, 2, 101}, Ctx(), "CFire", 64, {1, 2, 101}},
        {"fire 102", WP_FIRE, {1, 2, 102}, Ctx(), "CFire", 50, {1, 2, 102}},
        {"fire 1", WP_FIRE, {1, 2, 1}, Ctx(), "CFire", 50, {1, 2, 1}},
        {"fire 0", WP_FIRE, {1, 2, 0}, Ctx(), "CFire", 29, {1, 2, 0}},
        {"fall ground", WP_FALL_GROUND, {}, Ctx(), "CDynamicFallGround", 28, {}},
        {"bounce 3", WP_BOUNCE, {3}, Ctx(), "CDynamicBounce", 4, {3}},
        {"bounce 2", WP_BOUNCE, {2}, Ctx(), "CDynamicBounce", 4131, {2}},
        {"checkpoint", WP_CHECKPOINT, {}, Ctx(), "CCheckpoint", 30, {}},
        {"checkpoint alt", WP_CHECKPOINT_ALT, {}, Ctx(), "CCheckpoint", 30, {}},
        {"checkpoint alt 2", WP_CHECKPOINT_ALT2, {}, Ctx(), "CCheckpoint", 30, {}},
        {"static object", WP_STATIC_OBJECT, {}, Ctx(), "CDynamicObject", 20, {}},
        {"player", WP_PLAYER, {}, Ctx(), "CBoy", 0, {}},
        {"gate 101", WP_GATE, {1, 101}, Ctx(), "CGate", 27, {1}},
        {"gate 99", WP_GATE, {0, 99}, Ctx(), "CGate", 26, {0}},
        {"statue world 3", WP_ITEM_STATUE, {1, 2, 3, 1}, Ctx(13, 3), "CItemStatue", 4129, {1, 2, 3, 1}},
        {"statue level 22", WP_ITEM_STATUE, {}, Ctx(22, 5), "CItemStatue", 4128, {0, 0, 0, 0}},
        {"statue level 25", WP_ITEM_STATUE, {}, Ctx(25, 5), "CItemStatue", 4126, {0, 0, 0, 0}},
        {"rotate platform 0", WP_ROTATE_PLATFORM, {0}, Ctx(), "CDynamicRotatePlatform", 52, {}},
        {"rotate platform 2", WP_ROTATE_PLATFORM, {2}, Ctx(), "CDynamicRotatePlatform", 53, {}},
        {"cloud", WP_CLOUD, {1, 4}, Ctx(), "CCloud", 4116, {1, 4}},
        {"tongue mob", WP_MOB_TONGUE, {3}, Ctx(), "CMobTongue", 41, {3}},
        {"biscuit 103", WP_BISCUIT, {0, 0, 0, 103}, Ctx(), "CDynamicBiscuit", 35, {}},
        {"biscuit 3", WP_BISCUIT, {0, 0, 0, 3}, Ctx(), "CDynamicBiscuit", 33, {}},
        {"fall object 1", WP_FALL_OBJECT, {1, 7}, Ctx(), "CDynamicFallObject", 38, {7}},
        {"fall object 2", WP_FALL_OBJECT, {2, 7}, Ctx(), "CDynamicFallObject", 1, {7}},
        {"guide post", WP_GUIDE_POST, {}, Ctx(), "CGuidePost", 39, {}},
        {"bonus item 1", WP_BONUS_ITEM, {1, 1}, Ctx(), "CItem", 4097, {1, 1}},
        {"bonus item 2", WP_BONUS_ITEM, {2, 0}, Ctx(), "CItem", 1, {2, 0}},
        {"item switch", WP_ITEM_SWITCH, {}, Ctx(), "CItemSwitch", 4107, {}},
        {"valuable box", WP_VALUABLE_BOX, {1, 0, 1, 2, 1}, Ctx(), "CValuableBox", 51, {202, 203, 204, 1}},
        {"valuable box 0", WP_VALUABLE_BOX, {0}, Ctx(), "CValuableBox", 4115, {202, 202, 202, 0}},
        {"power-up bonus", WP_POWER_UP_BONUS, {}, Ctx(), "CItemPowerUpBonus", 4103, {0}},
        {"switch", WP_SWITCH, {}, Ctx(), "CItemSwitch", 44, {}},
        {"flower boss", WP_BOSS_FLOWER, {}, Ctx(), "CBossFlower", 46, {}},
        {"light ball", WP_LIGHT_BALL, {1}, Ctx(), "CLightBall", 4099, {1}},
        {"biscuit alt", WP_BISCUIT_ALT, {}, Ctx(), "CDynamicBiscuit", 49, {}},
        {"book", WP_BOOK, {6}, Ctx(), "CDynamicBook", 4100, {6}},
        {"balloon fish", WP_MOB_BALLOONFISH, {1, 2}, Ctx(), "CMobBalloonfish", 4121, {1, 2}},
        {"eddy", WP_EDDY, {}, Ctx(), "CEddy", 57, {}},
        {"seagull", WP_SEAGULL, {1}, Ctx(), "CDynamicSeagull", 59, {1}},
        {"fish bonus without link", WP_FISH_BONUS, {}, Ctx(), "CItemFishBonus", 62, {1}},
        {"shell mob", WP_MOB_SHELL, {1, 2}, Ctx(), "CMobShell", 65, {1, 2}},
        {"bee boss", WP_BOSS_BEE, {}, Ctx(), "CBossBee", 67, {}},
        {"octopus boss", WP_BOSS_OCTOPUS, {}, Ctx(), "CBossOctopus", 70, {}},
        {"cannon pirate", WP_MOB_CANNON_PIRATE, {}, Ctx(), "CMobCannonPirate", 55, {}},
        {"cannon pirate world 4", WP_MOB_CANNON_PIRATE, {}, Ctx(18, 4), "CMobCannonPirate", 99, {}},
        {"tentacle", WP_OCTOPUS_TENTACLE, {}, Ctx(), "COctopusTentacle", 71, {}},
        {"black hole", WP_BLACK_HOLE, {3, 1, 0}, Ctx(), "CBlackHole", 76, {3, 1, 0}},
        {"huge rock 104", WP_HUGE_ROCK, {1, 2, 3, 1, 104}, Ctx(), "CHugeRock", 78, {1, 2, 3, 1, 0}},
        {"huge rock 105", WP_HUGE_ROCK, {1, 2, 3, 0, 105}, Ctx(), "CHugeRock", 78, {1, 2, 3, 0, 1}},
        {"huge rock 0", WP_HUGE_ROCK, {}, Ctx(), "CHugeRock", 77, {0, 0, 0, 0, 0}},
        {"flex 0", WP_FLEX_PLATFORM, {1, 2, 150, 1, 5, 6}, Ctx(1, 0, 0), "CDynamicFlexPlatform", 80,
         {1, 2, 0, 1.5f, 1, 5, 6}},
        {"flex -2", WP_FLEX_PLATFORM, {1, 2, 50}, Ctx(1, 0, -2), "CDynamicFlexPlatform", 81, {1, 2, -2, 0.5f, 0, 0, 0}},
        {"reverse gravity", WP_REVERSE_GRAVITY_DEVICE, {}, Ctx(), "CReverseGravityDevice", 87, {}},
        {"ufo 1", WP_UFO, {1, 3}, Ctx(), "CDynamicUFO", 89, {1, 3}},
        {"ufo 0", WP_UFO, {0, 3}, Ctx(), "CDynamicUFO", 88, {0, 3}},
        {"satellite mob", WP_MOB_SATELLITE, {1, 2, 3, 0}, Ctx(), "CMobSatellite", 4117, {1, 2, 3, 0}},
        {"auto-track cannon", WP_AUTO_TRACK_CANNON, {4}, Ctx(), "CAutoTrackCannon", 92, {4}},
        {"snowman boss", WP_BOSS_SNOWMAN, {}, Ctx(), "CBossSnowMan", 91, {}},
        {"snow board", WP_SNOW_BOARD, {}, Ctx(), "CSnowBoard", 93, {}},
        {"snow board switch", WP_SNOW_BOARD_SWITCH, {}, Ctx(), "CSnowBoardSwitch", 94, {}},
        {"ufo boss", WP_BOSS_UFO, {}, Ctx(), "CBossUFO", 95, {}},
        {"boomerang mob", WP_MOB_BOOMERANG, {}, Ctx(), "CMobBoomerang", 55, {}},
        {"boomerang mob level 24", WP_MOB_BOOMERANG, {}, Ctx(24, 5), "CMobBoomerang", 99, {}},
        {"wheel", WP_WHEEL_PLATFORM, {}, Ctx(1, 0, 3), "CDynamicWheelPlatform", 97, {3}},
        {"wizard", WP_BOSS_WIZARD, {}, Ctx(), "CBossWizard", 96, {}},
        {"dragon", WP_BOSS_DRAGON, {}, Ctx(), "CBossDragon", 98, {}},
        {"cut-scene actor 16", WP_TRAILER_ACTOR, {16}, Ctx(), "CTrailerActor", 8, {16}},
        {"cut-scene actor 17", WP_TRAILER_ACTOR, {17}, Ctx(), "CTrailerActor", 96, {17}},
        {"cannon", WP_CANNON, {}, Ctx(), "CCannon", 21, {}},
        {"flower head", WP_BOSS_FLOWER_HEAD, {}, Ctx(), "CBossFlowerHead", 46, {}},
        {"tongue", WP_TONGUE, {}, Ctx(), "CTongue", 42, {}},
        {"pirate cannon", WP_PIRATE_CANNON, {}, Ctx(), "CPirateCannon", 73, {}},
        {"satellite", WP_SATELLITE, {}, Ctx(), "CSatellite", 4099, {}},
        {"boomerang", WP_BOOMERANG, {}, Ctx(), "CBoomerang", 4122, {}},
    };
    for (const RecipeCase& c : cases)
    {
        // Kept in a named variable, because the record passed below points into its vectors.
        Wp wp(c.kind, c.params);
        // A new recipe for each row, so no value can be left over from the row before.
        ActorRecipe r;
        // A null resource means that no linked way point can be looked up; the fish bonus then
        // falls back to type 62. A refused kind ends the test here, before the recipe is read.
        ASSERT_TRUE(ChooseActorRecipe(wp.w, nullptr, c.ctx, r)) << c.what;
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_EQ(std::string(r.className), c.className) << c.what;
        EXPECT_EQ(r.typeId, c.typeId) << c.what;
        EXPECT_EQ(r.args, c.args) << c.what;
    }
}

// What the factory sets after construction, and where each kind's path
// comes from.
TEST(ActorFactory, AfterConstructionValuesAndPathRules)
{
    // One recipe goes through all the calls on purpose: a value that ChooseActorRecipe fails to
    // reset would show up in a later check.
    ActorRecipe r;
    // The temporary way point lives until the end of the full expression, so its parameters can be
    // read during the call. The fourth one is the mob's speed in tenths: 15 becomes 1.5.
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_MOB, {1, 0, 0, 15}).w, nullptr, Ctx(), r));
    EXPECT_TRUE(r.setSpeed);
    EXPECT_FLOAT_EQ(r.speed, 1.5f);
    EXPECT_EQ(r.pathRule, ACTOR_PATH_OWN);
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_MOB, {1}).w, nullptr, Ctx(), r));
    // Without a fourth parameter the speed must not be set, although the recipe still held true
    // from the call before.
    EXPECT_FALSE(r.setSpeed);
    // The platform's speed is the third parameter and counts in hundredths, not in tenths: 250
    // becomes 2.5.
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_PLATFORM, {0, 0, 250}).w, nullptr, Ctx(), r));
    EXPECT_TRUE(r.setSpeed);
    EXPECT_FLOAT_EQ(r.speed, 2.5f);
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_STATIC_OBJECT).w, nullptr, Ctx(), r));
    EXPECT_TRUE(r.inactive);
    EXPECT_EQ(r.activeRange, 3);
    EXPECT_EQ(r.pathRule, ACTOR_PATH_FIRST_LINK);
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_GUIDE_POST).w, nullptr, Ctx(), r));
    EXPECT_TRUE(r.inactive);
    // The guide post is inactive like the static object, but its range is -1 instead of 3.
    EXPECT_EQ(r.activeRange, -1);
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_GATE, {0, 100}).w, nullptr, Ctx(), r));
    EXPECT_TRUE(r.takeScriptRow);
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_PLAYER).w, nullptr, Ctx(), r));
    EXPECT_EQ(r.pathRule, ACTOR_PATH_PLAYER);
    // A kind not in the own-path list, but a type id that is.
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_HUGE_ROCK).w, nullptr, Ctx(), r));
    EXPECT_EQ(r.pathRule, ACTOR_PATH_OWN);
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_MOB, {12}).w, nullptr, Ctx(), r));
    EXPECT_EQ(r.pathRule, ACTOR_PATH_OWN);
    ASSERT_TRUE(ChooseActorRecipe(Wp(WP_CANNON).w, nullptr, Ctx(), r));
    // The cannon's path starts at its first link; the path test below relies on this rule.
    EXPECT_EQ(r.pathRule, ACTOR_PATH_FIRST_LINK);

    // Zero, a negative number and way points that are no actors, such as the trigger (2), are
    // refused by the return value.
    for (int kind : {0, 1, 2, 57, 99, 106, -3})
        EXPECT_FALSE(ChooseActorRecipe(Wp(kind).w, nullptr, Ctx(), r)) << kind;
}

TEST(ActorFactory, BulletKinds)
{
    struct Row
    {
        int kind;
        const char* className;
        int typeId;
        std::vector<float> args;
    };
    // The fire ball's type id is -1, for it has no model. The thrown items share one class and
    // differ by their argument, 202 to 204, the same numbers that the valuable box uses for its
    // contents.
    const std::vector<Row> rows = {
        {BULLET_DANDELION_SEED, "CDandelionSeed", 25, {}},  {BULLET_THROWN_DIAMOND, "CProvisionalItem", 4096, {202}},
        {BULLET_THROWN_BIG_DIAMOND, "CProvisionalItem", 4097, {203}},
        {BULLET_THROWN_ONE_UP, "CProvisionalItem", 4105, {204}}, {BULLET_PLAYER_FIRE_BALL, "CPlayerBullet", -1, {}},
        {BULLET_PLAYER_SHOT, "CPlayerBullet", 45, {}},      {BULLET_STONE, "CStone", 23, {}},
        {BULLET_SHELL_PEARL, "CShellPearl", 66, {}},        {BULLET_SNOWBALL, "CSnowBall", 4110, {}},
        {BULLET_CANNON_BALL, "CCannonBall", 4120, {}},      {BULLET_AUTO_TRACK_BALL, "CAutoTrackCannonBall", 4119, {}},
        {BULLET_BEE, "CBossBeeBullet", 68, {}},             {BULLET_BEE_ALT, "CBossBeeBullet", 69, {}},
        {BULLET_OCTOPUS_INK, "COctopusInk", 75, {}},        {BULLET_BIG_SNOWBALL, "CSnowBall", 4112, {}},
        {BULLET_UFO_BLOW, "CBossUFOBlow", 4118, {}},        {BULLET_WIZARD_FIRE, "CBossWizardFire", 4125, {}},
    };
    for (const Row& row : rows)
    {
        ActorRecipe r;
        ASSERT_TRUE(ChooseBulletRecipe(row.kind, r)) << row.kind;
        EXPECT_EQ(std::string(r.className), row.className) << row.kind;
        EXPECT_EQ(r.typeId, row.typeId) << row.kind;
        EXPECT_EQ(r.args, row.args) << row.kind;
    }
    ActorRecipe r;
    // Both numbers lie outside the kinds in the table and must be refused, not mapped to a
    // neighbour.
    EXPECT_FALSE(ChooseBulletRecipe(200, r));
    EXPECT_FALSE(ChooseBulletRecipe(218, r));
}

// Kinds the file may hold but the factory cannot make: null and one line.
TEST(ActorFactory, UnknownKindsAndKindsWithoutClassGiveNullAndALine)
{
    velmora::testing::ActorLevel level;
    // A creator that makes nothing: the factory says so as for a kind without one.
    velmora::testing::CreatorSwap nothing(WP_CANNON, [](const ActorRecipe&) -> CDynamicObject* { return nullptr; });
    // The two forms of the line tell the failures apart: "no actor of kind" when no recipe exists,
    // "no class" when there is a recipe but its creator gives null.
    struct Case
    {
        int kind;
        const char* line;
    };
    for (const Case& c : {Case{57, "Way point 7: no actor of kind 57\n"},
                          Case{WP_TRIGGER, "Way point 7: no actor of kind 2\n"},
                          Case{WP_CANNON, "Way point 7: no class CCannon for kind 100\n"}})
    {
        Wp wp(c.kind);
        ::testing::internal::CaptureStderr();
        // No resource or scene is needed, since no actor is made.
        EXPECT_EQ(CDynamicObject::CreateObj(&wp.w, nullptr, nullptr, vector3df(), 0), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    }
    // The snowball has a class: a creator that gives null stands in for a
    // kind without one.
    nothing.set(BULLET_SNOWBALL, [](const ActorRecipe&) -> CDynamicObject* { return nullptr; });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CDynamicObject::CreateBulletObj(218, nullptr, nullptr), nullptr);
    // Both calls fall into one capture, so the text below also checks their order and that each
    // writes a single line.
    EXPECT_EQ(CDynamicObject::CreateBulletObj(BULLET_SNOWBALL, nullptr, nullptr), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "No projectile of bullet kind 218\nBullet kind 209: no class CSnowBall for kind 209\n");
}

//! Records InitializePathList calls (made for the cloud and cannon kinds).
class PathRecorder : public CDynamicObject
{
public:
    explicit PathRecorder(int typeId) : CDynamicObject(typeId) {}
    // Overrides the virtual call that the factory makes, so a test sees which way point a path
    // would start from without building the path.
    void InitializePathList(WAYPOINT* wp, CGameResource*, bool once) override
    {
        // -1 marks a call with a null way point; the ids in the test level start at 0.
        from.push_back(wp ? wp->id : -1);
        onceFlags.push_back(once);
    }
    std::vector<int> from;
    std::vector<bool> onceFlags;
};

// Has the form the factory expects of a creator: it takes the finished recipe and gives a new
// actor, which the caller deletes.
CDynamicObject* MakePathRecorder(const ActorRecipe& r)
{
    return new PathRecorder(r.typeId);
}

// Makes the enemy base instead of CMob, so what the level test sees on the mob does not come from
// that class.
CDynamicObject* MakeEnemy(const ActorRecipe& r)
{
    return new CEnemy(r.typeId);
}

// A way point of a writer-made level, read by the resource block: the path
// from the actor's own way point or from its first link, none without links
// or with a link past the way points; positions at 1.2 x the offset.
TEST(ActorFactory, PathsComeFromTheOwnOrTheLinkedWaypoint)
{
    formats::LevelFiles files(1);
    auto& e = files.level.entry;
    // Way points 0 and 1 both link to 2, but the cloud follows the own-path rule and the cannon
    // the first-link rule, so they must record 0 and 2.
    e.waypoint(0, {0, 0, 0}).kindIs(WP_CLOUD).link(2);
    e.waypoint(1, {0, 5, 0}).kindIs(WP_CANNON).link(2);
    e.waypoint(2, {0, 9, 0}).kindIs(WP_PATH_POINT).link(3);
    e.waypoint(3, {0, 12, 0}).kindIs(WP_PATH_POINT);
    // Has no links, so no path may be started even though its kind uses its own way point.
    e.waypoint(4, {1, 1, 1}).kindIs(WP_CLOUD);
    LevelContext::Options options;
    options.level = 1;
    // The way points are written before this, so that loadResource finds them in the level.
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    ASSERT_EQ(bench.loadResource(), 0);
    CGameResource& res = bench.resource();
    // Both kinds get the recording creator, one for each of the two path rules.
    velmora::testing::CreatorSwap recorders(WP_CLOUD, &MakePathRecorder);
    recorders.set(WP_CANNON, &MakePathRecorder);

    // The cast holds because the two kinds made through it, cloud and cannon, now have creators
    // that return a PathRecorder.
    auto make = [&](int i, vector3df offset = vector3df()) {
        return static_cast<PathRecorder*>(
            CDynamicObject::CreateObj(&res.m_pWaypoints[i], &res, &bench.scene(), offset, 0));
    };
    PathRecorder* own = make(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->from, std::vector<int>{0});
    EXPECT_EQ(own->onceFlags, std::vector<bool>{false});
    PathRecorder* linked = make(1);
    EXPECT_EQ(linked->from, std::vector<int>{2});
    PathRecorder* none = make(4, vector3df(1, 2, -1));
    EXPECT_TRUE(none->from.empty());
    EXPECT_EQ(none->m_WaypointId, 4);
    // The way point plus 1.2 times the offset: 1 + 1.2 × 1 = 2.2, 1 + 1.2 × 2 = 3.4, 1 - 1.2 × 1 =
    // -0.2.
    EXPECT_EQ(none->m_Pos, vector3df(2.2f, 3.4f, -0.2f));
    // ReInit returns an actor to m_SpawnPos, so the offset has to be in there as well.
    EXPECT_EQ(none->m_SpawnPos, none->m_Pos);
    EXPECT_EQ(none->m_LastPos, none->m_Pos);

    // A first link past the way points (only a damaged block has one).
    std::vector<short> badLink = {9};
    // A copy of the record: its links are pointed elsewhere while the loaded block stays as it
    // was. The link count of 1 is copied too and still fits the list of one.
    WAYPOINT bad = res.m_pWaypoints[1];
    bad.links = badLink.data();
    ::testing::internal::CaptureStderr();
    // Link 9 does not exist among 5 way points. The actor is made all the same, with a line on
    // stderr and without a path.
    PathRecorder* lost = static_cast<PathRecorder*>(CDynamicObject::CreateObj(&bad, &res, nullptr, {}, 0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Way point 1: link 0 to way point 9, of 5\n");
    EXPECT_TRUE(lost->from.empty());
    // The fish bonus looks at its link's own links.
    ActorRecipe r;
    // Way point 1 under another kind. Its link leads to way point 2, which links on to 3, and that
    // second link makes the type 63 instead of 62.
    WAYPOINT fish = res.m_pWaypoints[1];
    fish.kind = WP_FISH_BONUS;
    ASSERT_TRUE(ChooseActorRecipe(fish, &res, Ctx(), r));
    EXPECT_EQ(r.typeId, 63);
    // Borrows way point 2's own link entry, which holds 3, as the list of one link.
    fish.links = &res.m_pWaypoints[2].links[0]; // way point 3: no links of its own
    ASSERT_TRUE(ChooseActorRecipe(fish, &res, Ctx(), r));
    EXPECT_EQ(r.typeId, 62);
    ::testing::internal::CaptureStderr();
    // A bad link is treated like a missing one: type 62, and the same line as for a path.
    fish.links = badLink.data();
    ASSERT_TRUE(ChooseActorRecipe(fish, &res, Ctx(), r));
    EXPECT_EQ(r.typeId, 62);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Way point 1: link 0 to way point 9, of 5\n");

    // The actors belong to the caller and are deleted while the bench and its scene still exist.
    for (CDynamicObject* a : {(CDynamicObject*)own, (CDynamicObject*)linked, (CDynamicObject*)none,
                              (CDynamicObject*)lost})
        delete a;
}

// Built in a bench level from writer-made models: the static object with
// its model, box, path and settings; the player with his path graph; a mob
// of type 17 with the box that follows "Bone1"; a stone parked and hidden.
TEST(ActorFactory, ActorsOfAWriterMadeLevel)
{
    formats::LevelFiles files(1);
    // The model name is looked up by type id, so the factory will find this model for type 20.
    formats::ModelSpec statue(velmora::testing::gameModelNames()(20));
    // A box of 2 by 1 by 2; at the load scale of 1.2 it becomes 2.4 by 1.2 by 2.4, the size
    // checked below.
    statue.boxLo = {-1.0f, -0.5f, 0.0f};
    statue.boxHi = {1.0f, 0.5f, 2.0f};
    statue.clip("idle", 600);
    // The list takes a copy, so the box and the clip have to be set before this.
    files.models.push_back(statue);
    formats::ModelSpec stone(velmora::testing::gameModelNames()(23));
    // One unit along each axis, so the expected size below is the load scale itself.
    stone.boxLo = {-0.5f, -0.5f, 0.0f};
    stone.boxHi = {0.5f, 0.5f, 1.0f};
    files.models.push_back(stone);
    auto& e = files.level.entry;
    // The static object takes its path from its first link, so the path begins at way point 1 and
    // its own way point is not part of it.
    e.waypoint(0, {0, 3, 0}).kindIs(WP_STATIC_OBJECT).link(1);
    e.waypoint(1, {0, 8, 0}).kindIs(WP_PATH_POINT).link(2);
    e.waypoint(2, {0, 12, 0}).kindIs(WP_PATH_POINT);
    // The player's way points link to each other: 3 at y = 0 leads to 4 at y = 20.
    e.waypoint(3, {0, 0, 0}).kindIs(WP_PLAYER).link(4);
    e.waypoint(4, {0, 20, 0}).kindIs(WP_PLAYER);
    // The fourth parameter, 20 tenths, is the speed of 2.0 checked below.
    e.waypoint(5, {0, 6, 0}).kindIs(WP_MOB).withParams({1, 0, 0, 20});
    LevelContext::Options options;
    options.level = 1;
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    ASSERT_EQ(bench.loadResource(), 0);
    CGameResource& res = bench.resource();
    // Just the mob's creator is replaced; the static object, the player and the stone are made by
    // the real ones.
    velmora::testing::CreatorSwap enemy(WP_MOB, &MakeEnemy);

    CDynamicObject* still = CDynamicObject::CreateObj(&res.m_pWaypoints[0], &res, &bench.scene(), {}, 0);
    ASSERT_NE(still, nullptr);
    // typeid compares the exact class; a dynamic_cast would also accept a class derived from it.
    EXPECT_EQ(typeid(*still), typeid(CDynamicObject));
    EXPECT_EQ(still->m_TypeId, 20);
    ASSERT_NE(still->m_pNode, nullptr);
    ASSERT_NE(still->m_pTimeline, nullptr);
    // The timeline's callbacks get the actor through this pointer, so it has to be the actor that
    // owns the timeline.
    EXPECT_EQ(still->m_pTimeline->CallbackUserData, still);
    EXPECT_FALSE(still->m_bActive);
    EXPECT_EQ(still->m_ActiveRange, 3);
    // Type 20 loads at scale 1.2.
    expectNear(still->m_BoxSize, vector3df(2.4f, 1.2f, 2.4f));
    // The base path: from way point 1 to 2 and back.
    EXPECT_EQ(still->m_PathList.size(), 2u);
    EXPECT_EQ(still->m_pNode->getPosition(), still->m_Pos);

    CDynamicObject* boy = CDynamicObject::CreateObj(&res.m_pWaypoints[3], &res, &bench.scene(), {}, 0);
    ASSERT_NE(dynamic_cast<CBoy*>(boy), nullptr);
    EXPECT_EQ(boy->m_TypeId, 0);
    // Halfway between the player's two way points, where the link from 3 to 4 gives the direction.
    vector3df at(0, 10, 0);
    EXPECT_EQ(static_cast<CBoy*>(boy)->m_PathGraph.GetMoveDirThoughWayPoint(at, false, false), k_right_vec);

    CDynamicObject* mob = CDynamicObject::CreateObj(&res.m_pWaypoints[5], &res, &bench.scene(), {}, 0);
    ASSERT_NE(dynamic_cast<CEnemy*>(mob), nullptr);
    EXPECT_EQ(mob->m_TypeId, 17);
    // Mode 1 follows the bone, as the box tests of the actor base show.
    EXPECT_EQ(mob->m_BoxMode, 1);
    EXPECT_FLOAT_EQ(mob->m_fSpeed, 2.0f);
    // Way point 5 has no links, so the mob gets no path.
    EXPECT_TRUE(mob->m_PathList.empty());

    CDynamicObject* s = CDynamicObject::CreateBulletObj(BULLET_STONE, &res, &bench.scene());
    ASSERT_NE(dynamic_cast<CStone*>(s), nullptr);
    EXPECT_EQ(s->m_Pos, k_magic);
    // The spawn point is the parking place as well, so a ReInit before the first shot leaves the
    // stone there.
    EXPECT_EQ(s->m_SpawnPos, k_magic);
    ASSERT_NE(s->m_pNode, nullptr);
    // A projectile stays hidden until it is taken and shown.
    EXPECT_FALSE(s->m_pNode->isVisible());
    // The stone loads at scale 1.25.
    expectNear(s->m_BoxSize, vector3df(1.25f, 1.25f, 1.25f));

    for (CDynamicObject* a : {still, boy, mob, s})
        delete a;
}

} // namespace

namespace
{

// Makes a bare projectile, so the billboard, the colours and the material checked below must come
// from the factory and not from the bullet's class.
CDynamicObject* MakePlainBullet(const ActorRecipe& r)
{
    return new CBullet(r.typeId);
}

// The player's fire ball has no model: a glowing billboard, hidden at the
// parking place, with the fire-ball glow picture.
TEST(ActorFactory, TheFireBallIsAGlowingBillboard)
{
    formats::LevelFiles files(1);
    LevelContext::Options options;
    options.level = 1;
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    // The factory finds the picture by this name, so it has to be with the driver before the ball
    // is made. Its size and content do not matter, as the test compares the pointer.
    irr::video::ITexture* glow =
        bench.game().m_pDriver->addTexture(irr::core::dimension2d<irr::s32>(4, 4), "SFX_glowForFireBall.tga");
    velmora::testing::CreatorSwap plain(BULLET_PLAYER_FIRE_BALL, &MakePlainBullet);
    // The resource may be null here because no model is loaded; the scene is needed for the
    // billboard node.
    CDynamicObject* ball = CDynamicObject::CreateBulletObj(BULLET_PLAYER_FIRE_BALL, nullptr, &bench.scene());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_TypeId, -1);
    auto* node = dynamic_cast<irr::scene::IBillboardSceneNode*>(ball->m_pNode);
    ASSERT_NE(node, nullptr);
    // Without a model there is no separate mesh node, so both pointers name the billboard.
    EXPECT_EQ(ball->m_pMeshNode, ball->m_pNode);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(ball->m_Pos, k_magic);
    irr::video::SColor top, bottom;
    node->getColor(top, bottom);
    // SColor takes alpha first: alpha 0, red 255, green 80, blue 15. The bottom edge has the same
    // value, so there is no gradient.
    EXPECT_EQ(top.color, irr::video::SColor(0, 255, 80, 15).color);
    EXPECT_EQ(bottom.color, top.color);
    EXPECT_EQ(node->getMaterial(0).getTexture(0), glow);
    // This material takes its transparency from the vertex colour, which for a billboard is the
    // colour checked above.
    EXPECT_EQ(node->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    // With lighting off the vertex colours are used as they are, whatever lights the scene has.
    EXPECT_FALSE(node->getMaterial(0).Lighting);
    delete ball;
}

} // namespace
