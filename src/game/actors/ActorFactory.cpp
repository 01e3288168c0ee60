/*
 * Turns way points and bullet kinds into finished actors in two stages. A recipe is chosen first,
 * from the way point's parameters and the level's state, without constructing an actor; then a
 * creator looked up by kind in one shared map constructs the object. CreateObj and CreateBulletObj
 * drive both stages and afterwards apply what the recipe asks for, load the model and set the
 * position. For way-point actors the path and display matrix follow. The base creators are
 * registered lazily by the first lookup, so a creator registered earlier keeps its kind.
 */
#include "ActorFactory.h"

#include <cstdio>
#include <map>

#include "BossActors.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CPlayerBullet.h"
#include "CStone.h"
#include "EnemyActors.h"
#include "IBillboardSceneNode.h"
#include "ISceneManager.h"
#include "ITimelineController.h"
#include "ObjectActors.h"
#include "IVideoDriver.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

// Indexed by the first parameter of a WP_ITEM way point, so the order is part of the level data:
// parameter 3 gives 4105, parameter 10 gives 4106.
const int k_itemTypes[] = {4096, 4097, 4105, 4101, 4115, 4107, 4104, 4098, 4108, 4102, 4106};
const int k_bonusItems[] = {4096, 4097};
const int k_platforms[] = {9, 10, 11, 12, 13, 14, 15, 16};
const int k_biscuits[] = {33, 34, 33, 35, 36, 33};
const int k_fallingObjects[] = {37, 38};
const int k_gates[] = {26, 27, 26, 26, 26, 26};
const int k_hugeRocks[] = {77, 78, 78};
const int k_cutSceneActors[] = {96, 24, 46, 70, 67, 91, 95, 22, 85, 103, 102, 103, 4115, 59, 4105, 57, 8};

//! table[i], or the fallback for an index outside the table.
template <size_t N>
int Pick(const int (&table)[N], int i, int fallback)
{
    // The index comes straight from level data, often after an offset is subtracted, so it can be
    // negative as well as too large; both ends are tested before the table is read.
    return i >= 0 && i < static_cast<int>(N) ? table[i] : fallback;
}

//! Kinds whose path starts at their own way point.
bool OwnPathKind(int kind)
{
    switch (kind)
    {
    case WP_MOB: case WP_ITEM: case WP_PLATFORM: case WP_FIRE: case WP_BOUNCE: case WP_GATE: case WP_CLOUD:
    case WP_MOB_TONGUE: case WP_BISCUIT: case WP_GUIDE_POST: case WP_ITEM_SWITCH: case WP_LIGHT_BALL:
    case WP_BISCUIT_ALT: case WP_EDDY: case WP_SEAGULL: case WP_BOSS_BEE: case WP_UFO: case WP_BOSS_SNOWMAN:
    case WP_MOB_BOOMERANG: case WP_BOSS_WIZARD: case WP_BOSS_DRAGON:
        return true;
    default:
        return false;
    }
}

//! Type ids whose path starts at their own way point whatever their kind.
bool OwnPathType(int typeId)
{
    // Catches kinds that OwnPathKind leaves out but whose chosen type needs the same treatment. A
    // WP_TRAILER_ACTOR with parameter 3 gets type 70 and so starts at its own way point, while
    // parameter 0 gives type 96 and follows its first link.
    switch (typeId)
    {
    case 56: case 60: case 62: case 63: case 70: case 71: case 77: case 78: case 80: case 81: case 97: case 4103:
        return true;
    default:
        return false;
    }
}

//! The way point of link k, or null (with a line) when the link lies
//! outside the resource block's way points.
WAYPOINT* LinkedWaypoint(const WAYPOINT& wp, const CGameResource* res, int k)
{
    const int link = wp.GetLink(k);
    // A negative link, or no resource to search, returns null silently; only a link that names a
    // way point which cannot be found is reported.
    if (link < 0 || !res)
        return nullptr;
    WAYPOINT* linked = res->GetLinkedWaypoint(&wp, k);
    if (!linked)
        std::fprintf(stderr, "Way point %d: link %d to way point %d, of %d\n", wp.id, k, link, res->m_nWaypoints);
    return linked;
}

void Mob(const WAYPOINT& wp, const ActorContext& ctx, ActorRecipe& r)
{
    const int p0 = wp.GetParam(0);
    // Swaps the type id for first parameters 4, 10 and 11 only. Parameter 11, for example, gives
    // 99 when alt holds and 55 otherwise.
    const bool alt = ctx.level == 24 || ctx.world == 4;
    r.className = "CMob";
    r.args = {static_cast<float>(p0)};
    switch (p0)
    {
    case 1: r.typeId = 17; break;
    case 2: r.typeId = 18; break;
    case 3: r.typeId = 19; break;
    case 4: r.typeId = alt ? 101 : 22; break;
    case 5: case 6: r.typeId = 40; break;
    case 10: r.typeId = alt ? 100 : 47; break;
    case 11: r.typeId = alt ? 99 : 55; break;
    // These four cases use classes of their own instead of CMob, so the first parameter stored in
    // args above is removed again and their creators receive only a type id.
    case 12: r.className = "CMobStarfish", r.typeId = 56, r.args.clear(); break;
    case 13: r.className = "CMobStarfish", r.typeId = 60, r.args.clear(); break;
    case 14: r.className = "CMobPenguin", r.typeId = 82, r.args.clear(); break;
    case 15: r.className = "CMobSnow", r.typeId = 83, r.args.clear(); break;
    case 16: r.typeId = 86; break;
    default: r.typeId = 8; break;
    }
    // The speed is stored in tenths: 25 becomes 2.5. Zero means no override, which leaves whatever
    // speed the constructed object already has.
    const int p3 = wp.GetParam(3);
    if (p3 != 0)
        r.setSpeed = true, r.speed = p3 / 10.0f;
}

//! Whether bit `bit` of the mask is set; bits outside the mask's width are
//! not.
bool Collected(int mask, int bit)
{
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so the range is
    // tested first. The cast to unsigned keeps bit 31 from being dragged down as a sign.
    return bit >= 0 && bit < 32 && ((static_cast<unsigned>(mask) >> bit) & 1u);
}

} // namespace

bool ChooseActorRecipe(const WAYPOINT& wp, const CGameResource* res, const ActorContext& ctx, ActorRecipe& out)
{
    // The recipe is built in a local and copied to out only at the end, which is what leaves out
    // untouched when the default case returns false.
    ActorRecipe r;
    r.kind = wp.kind;
    auto p = [&wp](int k) { return static_cast<int>(wp.GetParam(k)); };
    auto f = [](int v) { return static_cast<float>(v); };
    // Compares for equality rather than for non-zero: flag(0, 1) with a parameter of 2 yields 0.
    auto flag = [&p](int k, int v) { return p(k) == v ? 1.0f : 0.0f; };
    switch (wp.kind)
    {
    case WP_MOB: Mob(wp, ctx, r); break;
    case WP_NPC_DANDELION:
        r.className = "CNPCDandelion", r.typeId = 24, r.args = {wp.areaSize.X, wp.areaSize.Y, f(p(2))};
        break;
    case WP_ITEM:
        r.className = "CItem";
        r.typeId = p(0) > 10 ? 1 : Pick(k_itemTypes, p(0), 1);
        r.args = {f(p(0)), flag(1, 1)};
        // Only item 3 carries the index as a third argument, and the same index is its bit in the
        // collected mask. When that bit is set the argument list is replaced whole, so the
        // substitute item has two arguments again.
        if (p(0) == 3)
        {
            r.args.push_back(f(ctx.index));
            // A star already collected in this level comes back as a big diamond.
            if (Collected(ctx.collectedMask, ctx.index))
                r.typeId = 4097, r.args = {1.0f, flag(1, 1)};
        }
        break;
    case WP_PLATFORM:
        r.className = "CDynamicPlatform", r.typeId = Pick(k_platforms, p(4), 1);
        r.args = {flag(0, 1), f(p(1)), flag(3, 1), f(p(4))};
        // Platform speed is in hundredths, unlike the tenths used in Mob: 150 becomes 1.5. It is
        // set even when the parameter is 0.
        r.setSpeed = true, r.speed = p(2) / 100.0f;
        break;
    case WP_FIRE:
        r.className = "CFire";
        // Reads as a chain: 101 gives 64, then 102 or 1 gives 50, and everything else gives 29.
        // The raw parameter is still passed on as the third argument.
        r.typeId = p(2) == 101 ? 64 : p(2) == 102 || p(2) == 1 ? 50 : 29;
        r.args = {f(p(0)), f(p(1)), f(p(2))};
        break;
    case WP_FALL_GROUND: r.className = "CDynamicFallGround", r.typeId = 28; break;
    case WP_BOUNCE:
        r.className = "CDynamicBounce", r.typeId = p(0) == 1 || p(0) == 3 ? 4 : 4131, r.args = {f(p(0))};
        break;
    case WP_CHECKPOINT: case WP_CHECKPOINT_ALT: case WP_CHECKPOINT_ALT2:
        r.className = "CCheckpoint", r.typeId = 30;
        break;
    case WP_STATIC_OBJECT:
        r.className = "CDynamicObject", r.typeId = 20, r.inactive = true, r.activeRange = 3;
        break;
    case WP_PLAYER: r.className = "CBoy", r.typeId = 0; break;
    case WP_GATE:
        // The parameter counts from 100, so 101 selects entry 1, type 27. A parameter left at 0
        // becomes index -100 and takes the fallback 26.
        r.className = "CGate", r.typeId = Pick(k_gates, p(1) - 100, 26), r.args = {flag(0, 1)};
        r.takeScriptRow = true;
        break;
    case WP_ITEM_STATUE:
        r.className = "CItemStatue";
        // Worlds up to 4 choose by world, so world 2 gives 4128. Higher worlds choose by level
        // instead: level 22 also gives 4128, and from level 25 on the id returns to 4126.
        r.typeId = ctx.world <= 4 ? 4126 + ctx.world : ctx.level >= 25 ? 4126 : 4106 + ctx.level;
        r.args = {f(p(0)), f(p(1)), f(p(2)), flag(3, 1)};
        break;
    case WP_ROTATE_PLATFORM: r.className = "CDynamicRotatePlatform", r.typeId = p(0) == 0 ? 52 : 53; break;
    case WP_CLOUD: r.className = "CCloud", r.typeId = 4116, r.args = {flag(0, 1), f(p(1))}; break;
    case WP_MOB_TONGUE: r.className = "CMobTongue", r.typeId = 41, r.args = {f(p(0))}; break;
    case WP_BISCUIT: r.className = "CDynamicBiscuit", r.typeId = Pick(k_biscuits, p(3) - 100, 33); break;
    case WP_FALL_OBJECT:
        r.className = "CDynamicFallObject", r.typeId = Pick(k_fallingObjects, p(0), 1), r.args = {f(p(1))};
        break;
    case WP_GUIDE_POST: r.className = "CGuidePost", r.typeId = 39, r.inactive = true; break;
    case WP_BONUS_ITEM:
        r.className = "CItem", r.typeId = Pick(k_bonusItems, p(0), 1), r.args = {f(p(0)), flag(1, 1)};
        break;
    case WP_ITEM_SWITCH: r.className = "CItemSwitch", r.typeId = 4107; break;
    case WP_VALUABLE_BOX:
        r.className = "CValuableBox", r.typeId = p(0) == 1 ? 51 : 4115;
        // The offset turns small parameters into bullet kinds: 0 gives 202, the first
        // CProvisionalItem row in ChooseBulletRecipe, and 1 gives 203, the second. Renumbering the
        // bullet kinds would therefore break these arguments.
        r.args = {f(p(1) + 202), f(p(2) + 202), f(p(3) + 202), flag(4, 1)};
        break;
    case WP_POWER_UP_BONUS: r.className = "CItemPowerUpBonus", r.typeId = 4103, r.args = {0.0f}; break;
    case WP_SWITCH: r.className = "CItemSwitch", r.typeId = 44; break;
    case WP_BOSS_FLOWER: r.className = "CBossFlower", r.typeId = 46; break;
    case WP_LIGHT_BALL: r.className = "CLightBall", r.typeId = 4099, r.args = {flag(0, 1)}; break;
    case WP_BISCUIT_ALT: r.className = "CDynamicBiscuit", r.typeId = 49; break;
    case WP_BOOK: r.className = "CDynamicBook", r.typeId = 4100, r.args = {f(p(0))}; break;
    case WP_MOB_BALLOONFISH: r.className = "CMobBalloonfish", r.typeId = 4121, r.args = {f(p(0)), f(p(1))}; break;
    case WP_EDDY: r.className = "CEddy", r.typeId = 57; break;
    case WP_SEAGULL: r.className = "CDynamicSeagull", r.typeId = 59, r.args = {flag(0, 1)}; break;
    case WP_FISH_BONUS:
    {
        // The choice looks one step ahead: type 63 needs a linked way point that has a link
        // itself. A missing link falls back to 62, and both ids are in OwnPathType.
        const WAYPOINT* linked = LinkedWaypoint(wp, res, 0);
        r.className = "CItemFishBonus", r.typeId = linked && linked->linkCount > 0 ? 63 : 62, r.args = {1.0f};
        break;
    }
    case WP_MOB_SHELL: r.className = "CMobShell", r.typeId = 65, r.args = {f(p(0)), f(p(1))}; break;
    case WP_BOSS_BEE: r.className = "CBossBee", r.typeId = 67; break;
    case WP_BOSS_OCTOPUS: r.className = "CBossOctopus", r.typeId = 70; break;
    case WP_MOB_CANNON_PIRATE:
        // The same level test and the same pair of ids as first parameter 11 in Mob, so a change
        // to one probably belongs in WP_MOB_BOOMERANG and Mob too.
        r.className = "CMobCannonPirate", r.typeId = ctx.level == 24 || ctx.world == 4 ? 99 : 55;
        break;
    case WP_OCTOPUS_TENTACLE: r.className = "COctopusTentacle", r.typeId = 71; break;
    case WP_BLACK_HOLE:
        r.className = "CBlackHole", r.typeId = 76, r.args = {f(p(0)), flag(1, 1), flag(2, 1)};
        break;
    case WP_HUGE_ROCK:
        // Parameters 103, 104 and 105 give types 77, 78 and 78. Since the last two share a type
        // id, the final flag is what tells 105 from 104.
        r.className = "CHugeRock", r.typeId = Pick(k_hugeRocks, p(4) - 103, 77);
        r.args = {f(p(0)), f(p(1)), f(p(2)), flag(3, 1), flag(4, 105)};
        break;
    case WP_FLEX_PLATFORM:
        // Only the way point passed with index 0 gets type 80; the index also goes to the
        // constructor as the third argument.
        r.className = "CDynamicFlexPlatform", r.typeId = ctx.index == 0 ? 80 : 81;
        r.args = {f(p(0)), f(p(1)), f(ctx.index), p(2) / 100.0f, flag(3, 1), f(p(4)), f(p(5))};
        break;
    case WP_REVERSE_GRAVITY_DEVICE: r.className = "CReverseGravityDevice", r.typeId = 87; break;
    case WP_UFO: r.className = "CDynamicUFO", r.typeId = p(0) == 1 ? 89 : 88, r.args = {f(p(0)), f(p(1))}; break;
    case WP_MOB_SATELLITE:
        r.className = "CMobSatellite", r.typeId = 4117, r.args = {flag(0, 1), f(p(1)), f(p(2)), flag(3, 1)};
        break;
    case WP_AUTO_TRACK_CANNON: r.className = "CAutoTrackCannon", r.typeId = 92, r.args = {f(p(0))}; break;
    case WP_BOSS_SNOWMAN: r.className = "CBossSnowMan", r.typeId = 91; break;
    case WP_SNOW_BOARD: r.className = "CSnowBoard", r.typeId = 93; break;
    case WP_SNOW_BOARD_SWITCH: r.className = "CSnowBoardSwitch", r.typeId = 94; break;
    case WP_BOSS_UFO: r.className = "CBossUFO", r.typeId = 95; break;
    case WP_MOB_BOOMERANG:
        r.className = "CMobBoomerang", r.typeId = ctx.level == 24 || ctx.world == 4 ? 99 : 55;
        break;
    case WP_WHEEL_PLATFORM: r.className = "CDynamicWheelPlatform", r.typeId = 97, r.args = {f(ctx.index)}; break;
    case WP_BOSS_WIZARD: r.className = "CBossWizard", r.typeId = 96; break;
    case WP_BOSS_DRAGON: r.className = "CBossDragon", r.typeId = 98; break;
    case WP_TRAILER_ACTOR:
        r.className = "CTrailerActor", r.typeId = Pick(k_cutSceneActors, p(0), 96), r.args = {f(p(0))};
        break;
    case WP_CANNON: r.className = "CCannon", r.typeId = 21; break;
    case WP_BOSS_FLOWER_HEAD: r.className = "CBossFlowerHead", r.typeId = 46; break;
    case WP_TONGUE: r.className = "CTongue", r.typeId = 42; break;
    case WP_PIRATE_CANNON: r.className = "CPirateCannon", r.typeId = 73; break;
    case WP_SATELLITE: r.className = "CSatellite", r.typeId = 4099; break;
    case WP_BOOMERANG: r.className = "CBoomerang", r.typeId = 4122; break;
    default:
        return false;
    }
    // Decided after the switch because OwnPathType needs the final type id. The player is tested
    // first, since its path goes into a graph and not a path list.
    if (wp.kind == WP_PLAYER)
        r.pathRule = ACTOR_PATH_PLAYER;
    else if (OwnPathKind(wp.kind) || OwnPathType(r.typeId))
        r.pathRule = ACTOR_PATH_OWN;
    else
        r.pathRule = ACTOR_PATH_FIRST_LINK;
    out = r;
    return true;
}

bool ChooseBulletRecipe(int kind, ActorRecipe& out)
{
    struct Row
    {
        const char* className;
        int typeId;
        bool kindArg;
    };
    // Indexed by kind minus BULLET_DANDELION_SEED, so the rows must stay in the order of the
    // bullet kinds, without gaps. Kind 207 lands on row 6, CStone with type 23. A new kind needs
    // its row at the matching place and a wider range check below.
    static const Row k_rows[] = {
        {"CDandelionSeed", 25, false},     {"CProvisionalItem", 4096, true}, {"CProvisionalItem", 4097, true},
        {"CProvisionalItem", 4105, true},  {"CPlayerBullet", -1, false},     {"CPlayerBullet", 45, false},
        {"CStone", 23, false},             {"CShellPearl", 66, false},       {"CSnowBall", 4110, false},
        {"CCannonBall", 4120, false},      {"CAutoTrackCannonBall", 4119, false},
        {"CBossBeeBullet", 68, false},     {"CBossBeeBullet", 69, false},    {"COctopusInk", 75, false},
        {"CSnowBall", 4112, false},        {"CBossUFOBlow", 4118, false},    {"CBossWizardFire", 4125, false}};
    if (kind < BULLET_DANDELION_SEED || kind > BULLET_WIZARD_FIRE)
        return false;
    const Row& row = k_rows[kind - BULLET_DANDELION_SEED];
    ActorRecipe r;
    r.kind = kind;
    r.className = row.className;
    r.typeId = row.typeId;
    // The CProvisionalItem rows share one class, and their kind is handed on as the sole
    // constructor argument.
    if (row.kindArg)
        r.args = {static_cast<float>(kind)};
    out = r;
    return true;
}

namespace
{

// A function-local static is built on first use, so registering from another file's static
// initialiser works too. Way-point and bullet kinds share this map, which relies on their numbers
// not overlapping.
std::map<int, ActorCreator>& Creators()
{
    static std::map<int, ActorCreator> creators;
    return creators;
}

// This creator and the three after it use only the type id, because the recipes of their kinds
// leave args empty.
CDynamicObject* MakeStaticObject(const ActorRecipe& r)
{
    return new CDynamicObject(r.typeId);
}

CDynamicObject* MakePlayer(const ActorRecipe& r)
{
    return new CBoy(r.typeId);
}

CDynamicObject* MakeStone(const ActorRecipe& r)
{
    return new CStone(r.typeId);
}

CDynamicObject* MakePlayerBullet(const ActorRecipe& r)
{
    return new CPlayerBullet(r.typeId);
}

} // namespace

// Assignment replaces an existing entry. Called before the first FindActorCreator, it also wins
// over the built-in creators, since those are added only to free kinds.
void RegisterActorCreator(int kind, ActorCreator creator)
{
    Creators()[kind] = creator;
}

void RegisterActorCreatorIfFree(int kind, ActorCreator creator)
{
    // emplace does nothing when the key is already present, which is what protects the earlier
    // creator.
    Creators().emplace(kind, creator);
}

void RegisterBaseActors()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations below, so a nested call made during them would return at once
    // instead of starting over.
    registered = true;
    // Only where no other creator was registered first (tests put their
    // own classes in).
    RegisterActorCreatorIfFree(WP_STATIC_OBJECT, &MakeStaticObject);
    RegisterActorCreatorIfFree(WP_PLAYER, &MakePlayer);
    RegisterActorCreatorIfFree(BULLET_STONE, &MakeStone);
    RegisterActorCreatorIfFree(BULLET_PLAYER_FIRE_BALL, &MakePlayerBullet);
    RegisterActorCreatorIfFree(BULLET_PLAYER_SHOT, &MakePlayerBullet);
    RegisterObjectActors();
    RegisterEnemyActors();
    RegisterBossActors();
}

// Registration happens here, on demand, so callers need no set-up step before asking for a
// creator.
ActorCreator FindActorCreator(int kind)
{
    RegisterBaseActors();
    auto it = Creators().find(kind);
    return it == Creators().end() ? nullptr : it->second;
}

// The caller must have set m_Pos already, because the last step copies it into m_SpawnPos. The
// timeline keeps a raw pointer to the actor for its callback, so the actor must not be destroyed
// while that timeline can still fire.
void LoadActorModel(CDynamicObject& a, Scene3d& scene)
{
    scene.LoadMeshSceneNode(a.m_TypeId, a.m_pTimeline, a.m_pMeshNode, a.m_pNode);
    a.InitBBox();
    if (a.m_TypeId == 17)
        a.m_BoxMode = 1;
    if (a.m_pTimeline)
    {
        a.m_pTimeline->Callback = &CDynamicObject::AnimCtrlCallback;
        a.m_pTimeline->CallbackUserData = &a;
    }
    a.m_SpawnPos = a.m_Pos;
}

void LoadBulletModel(CDynamicObject& a, int kind, Scene3d& scene)
{
    // Parked before anything is loaded, so the copy into m_SpawnPos at the end records the parking
    // place as well.
    a.m_Pos = k_magic;
    irr::scene::ISceneManager* smgr = scene.m_pSceneManager;
    // The fire ball's recipe has type id -1, so it has no mesh to load and gets a billboard of
    // zero size instead.
    if (kind == BULLET_PLAYER_FIRE_BALL)
    {
        if (smgr)
        {
            irr::scene::IBillboardSceneNode* glow =
                smgr->addBillboardSceneNode(nullptr, irr::core::dimension2df(0.0f, 0.0f), vector3df(), -1,
                                            irr::video::SColor(0xFFFFFFFF), irr::video::SColor(0xFFFFFFFF));
            if (glow)
            {
                // The first component is alpha. With the vertex-alpha material set below, 0 makes
                // the glow fully transparent until another colour is set.
                glow->setColor(irr::video::SColor(0, 255, 80, 15));
                glow->setMaterialFlag(irr::video::EMF_LIGHTING, false);
                irr::video::IVideoDriver* driver = smgr->getVideoDriver();
                glow->setMaterialTexture(0, driver ? driver->getTexture("SFX_glowForFireBall.tga") : nullptr);
                glow->setMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
                glow->setVisible(false);
                // addBillboardSceneNode returns a pointer the caller does not own, so a reference
                // is taken for the actor. It is a single reference, although two members point at
                // the node.
                glow->grab();
                a.m_pNode = a.m_pMeshNode = glow;
            }
        }
    }
    else
    {
        scene.LoadMeshSceneNode(a.m_TypeId, a.m_pTimeline, a.m_pMeshNode, a.m_pNode);
    }
    if (a.m_pTimeline)
    {
        a.m_pTimeline->Callback = &CDynamicObject::AnimCtrlCallback;
        a.m_pTimeline->CallbackUserData = &a;
    }
    // Without a scene manager or a model there is no root node, and both the box and the hiding
    // are skipped.
    if (a.m_pNode)
    {
        a.InitBBox();
        a.m_pNode->setVisible(false);
    }
    a.m_SpawnPos = a.m_Pos;
}

namespace
{

//! The level's part of the way point's recipe.
ActorContext ContextOf(int index)
{
    ActorContext ctx;
    ctx.index = index;
    // Without a level the defaults stand: level -1, world 0 and an empty mask, so no item counts
    // as collected and Mob uses its normal ids.
    if (CLevel* level = CDynamicObject::g_pLevel)
    {
        ctx.level = level->m_nLevel;
        ctx.world = level->GetCurWorld();
        // The save record has one mask per level, so the level number is checked before it is used
        // as an index.
        if (ctx.level >= 0 && ctx.level < USER_DATA_LEVEL_COUNT)
            ctx.collectedMask = getGame()->m_userData.specialItems[ctx.level];
    }
    return ctx;
}

//! The constructed actor of a recipe, or null with a line.
CDynamicObject* Construct(const ActorRecipe& r, const char* what, int id)
{
    // An unregistered kind and a creator that returns null end the same way, with one line on
    // stderr and a null result for the caller to handle.
    ActorCreator creator = FindActorCreator(r.kind);
    CDynamicObject* a = creator ? creator(r) : nullptr;
    if (!a)
        std::fprintf(stderr, "%s %d: no class %s for kind %d\n", what, id, r.className, r.kind);
    return a;
}

} // namespace

CDynamicObject* CDynamicObject::CreateObj(WAYPOINT* wp, CGameResource* res, Scene3d* scene, vector3df offset,
                                          int index)
{
    if (!wp)
        return nullptr;
    ActorRecipe r;
    if (!ChooseActorRecipe(*wp, res, ContextOf(index), r))
    {
        std::fprintf(stderr, "Way point %d: no actor of kind %d\n", wp->id, wp->kind);
        return nullptr;
    }
    CDynamicObject* a = Construct(r, "Way point", wp->id);
    if (!a)
        return nullptr;
    // These overrides come after construction so that they replace values set by the class's
    // constructor.
    if (r.setSpeed)
        a->SetSpeed(r.speed);
    if (r.inactive)
        a->m_bActive = false;
    if (r.activeRange >= 0)
        a->m_ActiveRange = r.activeRange;
    if (r.takeScriptRow)
        a->m_ScriptRow = wp->script;

    a->m_WaypointId = wp->id;
    // The offset is stretched by 1.2, so an offset of 10 moves the actor 12 units. This has to
    // precede LoadActorModel, which takes the spawn point from m_Pos.
    a->m_Pos = a->m_LastPos = wp->pos + offset * 1.2f;
    if (scene)
        LoadActorModel(*a, *scene);
    else
        a->m_SpawnPos = a->m_Pos;

    // A way point without links gives its actor no path at all, even under ACTOR_PATH_OWN.
    if (wp->linkCount > 0)
    {
        switch (r.pathRule)
        {
        case ACTOR_PATH_PLAYER:
            // The creator for the player's kind can be replaced, so the object may not be a CBoy;
            // in that case no graph is filled.
            if (CBoy* boy = dynamic_cast<CBoy*>(a))
                boy->m_PathGraph.AddWayPoint(wp, res);
            break;
        case ACTOR_PATH_OWN:
            a->InitializePathList(wp, res, false);
            break;
        case ACTOR_PATH_FIRST_LINK:
            if (WAYPOINT* first = LinkedWaypoint(*wp, res, 0))
                a->InitializePathList(first, res, false);
            break;
        }
    }
    a->UpdateDisplayMatrix();
    return a;
}

CDynamicObject* CDynamicObject::CreateBulletObj(int kind, CGameResource*, Scene3d* scene)
{
    ActorRecipe r;
    if (!ChooseBulletRecipe(kind, r))
    {
        std::fprintf(stderr, "No projectile of bullet kind %d\n", kind);
        return nullptr;
    }
    CDynamicObject* a = Construct(r, "Bullet kind", kind);
    if (!a)
        return nullptr;
    // Without a scene the model steps are skipped, but the projectile is still parked with its
    // spawn point there, as LoadBulletModel would leave it.
    if (scene)
        LoadBulletModel(*a, kind, *scene);
    else
        a->m_Pos = a->m_SpawnPos = k_magic;
    return a;
}
