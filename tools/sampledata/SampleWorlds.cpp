#include "SampleWorlds.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "ActorFactory.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "ImageFiles.h"
#include "LevelResource.h"
#include "SampleLevel.h"
#include "SampleStory.h"
#include "SamplePictures.h"
#include "Scene3d.h"
#include "Scene3dInternal.h"

namespace velmora
{
namespace sampledata
{
namespace worlds
{
int worldOf(int level)
{
    if (level <= 19)
        return level / 4;
    return level <= 25 ? 5 : 0;
}

bool isBossLevel(int level)
{
    return (level <= 19 && level % 4 == 3) || level == 25;
}

float pathEnd(int level)
{
    if (isBossLevel(level))
        return BossLength - 3.0f;
    // The player's last path point.
    return sampleLevel(level).level.entry.waypoints[2].pos[1];
}

uint32_t panoramaColour(int bank)
{
    // Meadow sky, sea, honey dusk, snow, space.
    const uint32_t colours[5] = {0xFF78B4F0, 0xFF3C8CC8, 0xFFE6A050, 0xFFC8DCF0, 0xFF281E50};
    return bank >= FirstBackgroundBank && bank <= LastBackgroundBank ? colours[bank - FirstBackgroundBank] : 0;
}

std::vector<int> levelMusic()
{
    std::set<int> ids;
    for (int level = FirstLevel; level <= LastLevel; ++level)
        ids.insert(MUSIC_INDEX[level]);
    return std::vector<int>(ids.begin(), ids.end());
}

std::vector<int> companionKinds(int kind)
{
    switch (kind)
    {
    case formats::wp::WP_STATIC_OBJECT: return {formats::wp::WP_CANNON};
    case formats::wp::WP_MOB_TONGUE: return {formats::wp::WP_TONGUE};
    case formats::wp::WP_BOSS_FLOWER: return {formats::wp::WP_BOSS_FLOWER_HEAD};
    case formats::wp::WP_MOB_CANNON_PIRATE: return {formats::wp::WP_PIRATE_CANNON};
    case formats::wp::WP_MOB_SATELLITE: return {formats::wp::WP_SATELLITE};
    case formats::wp::WP_MOB_BOOMERANG: return {formats::wp::WP_BOOMERANG};
    default: return {};
    }
}

formats::sample::Colour modelColour(int type)
{
    return {static_cast<uint8_t>(60 + (type * 37) % 170), static_cast<uint8_t>(50 + (type * 53) % 180),
            static_cast<uint8_t>(60 + (type * 91 + 85) % 170)};
}

int countedKind(int kind)
{
    switch (kind)
    {
    case formats::wp::WP_MARKER: case formats::wp::WP_PATH_POINT: case formats::wp::WP_TRIGGER: return -1;
    case formats::wp::WP_BONUS_ITEM: return formats::wp::WP_ITEM;
    case formats::wp::WP_BISCUIT_ALT: return formats::wp::WP_BISCUIT;
    // The flower's head rides as a platform.
    case formats::wp::WP_BOSS_FLOWER_HEAD: return formats::wp::WP_PLATFORM;
    default: return kind;
    }
}
} // namespace worlds

namespace
{
using namespace worlds;
namespace wp = formats::wp;
namespace shape = formats::shape;
using formats::Vec3;

//! The clips and named nodes a class uses on its model.
struct ClassLook
{
    const char* className;
    std::vector<const char*> clips;
    std::vector<const char*> nodes;
};

const std::vector<ClassLook>& classLooks()
{
    static const std::vector<ClassLook> looks = {
        {"CAutoTrackCannon", {"idle", "fire"}, {}},
        {"CBlackHole", {"idle", "idle1"}, {}},
        {"CCannon", {"idle", "fire"}, {"Plane01"}},
        {"CDynamicBounce", {"idle", "hurt"}, {}},
        {"CDynamicFallObject", {"idle", "shake", "fall", "lie"}, {}},
        {"CDynamicPlatform", {"idle", "fly"}, {}},
        {"CDynamicSeagull", {"fly_hard", "prefall", "fall"}, {}},
        {"CDynamicUFO", {"move", "pre_fire", "fire", "fire_end"}, {"Plane02"}},
        {"CEddy", {"idle"}, {}},
        {"CGate", {"idle", "appear", "disappear", "boom"}, {}},
        {"CItemFishBonus", {"idle", "walk"}, {}},
        {"CItemSwitch", {"idle"}, {}},
        {"CReverseGravityDevice", {"idle", "idle1", "activate", "llight_work", "reset"}, {}},
        {"CSnowBoard", {"idle", "idle2", "crash", "close"}, {}},
        {"CSnowBoardSwitch", {"idle", "push", "lift", "pushed"}, {}},
        {"CTrailerActor",
         {"idle", "attack_fire_l", "boy_knee", "boy_looking", "boy_lookup", "girl_knee", "girl_looking", "girl_lookup",
          "idle_air_l", "imprison", "laugh", "laugh_l", "soak"},
         {"Cylinder01", "Object01"}},
        {"CValuableBox", {"idle", "walk"}, {}},
        {"CDandelionSeed", {"jet", "open", "fall"}, {}},
        {"CMob", {"idle", "walk", "turn", "dead", "pre_electricity", "electricity", "stone_good"}, {"Object01"}},
        {"CMobBoomerang", {"idle", "fire", "dead"}, {}},
        {"CMobCannonPirate", {"idle", "fire", "dead"}, {}},
        {"CMobShell", {"idle", "open", "close"}, {}},
        {"CMobSnow", {"idle", "turn", "shake", "toss", "toss_1", "dead"}, {"Bip01_L_Hand", "Bip01_R_Hand"}},
        {"CMobTongue", {"rest", "roll", "blowing", "blow_out", "suffocate", "dead"}, {}},
        {"CNPCDandelion", {"idle", "blow", "jet", "lie", "dead"}, {}},
        {"CPirateCannon", {"idle", "fire"}, {}},
        {"CShellPearl", {"bullet"}, {}},
        {"CMobStarfish", {"idle", "walk", "jump_up", "slide", "swim", "swim_1", "dead"}, {}},
        {"CMobPenguin", {"idle", "walk", "jump_up", "slide", "swim", "swim_1", "dead"}, {}},
        {"CBossBee",
         {"idle_fly", "fly_knife", "idle_1", "pierce_pre_r", "pierce_pre_l", "pierce_attack_r", "pierce_attack_l",
          "pierce_pre_ver", "pierce_attack_ver", "hurt", "die"},
         {"Bone12", "Bone15"}},
        {"CBossFlower", {"idle", "attack_pre", "attack", "resume_1", "tire_pre", "tire", "resume", "hurt", "die", "jet"},
         {"Bone11", "Bone12"}},
        {"CBossUFO",
         {"fly", "prepare_1", "attack_1", "back_1", "prepare_2", "attack_2", "attack_22", "prepare_fire", "back_2",
          "prepare_3", "attack_3", "back_3"},
         {"Plane02", "Cylinder01"}},
        {"CBossWizard",
         {"idle", "idle_air", "idle_ground", "idle_ground_l", "walk", "laugh", "laugh_l", "call", "call_l",
          "attack_fire", "be_attack_back_l", "be_attack_back_r", "boss_falling", "boss_rising"},
         {"Bone04"}},
        {"CBossOctopus",
         {"idle", "idle_in_water", "idle_into_water", "idle_out_water", "throw_enemy", "throw_enemy_1", "spit_ink",
          "spit_ink_idle", "spit_into_water", "spit_out_water", "tied", "tied_into_water", "tied_out_water", "hurt",
          "hurt_into_water", "dead"},
         {"Object01", "bone57", "bone70"}},
        {"COctopusTentacle", {"idle", "bounce", "spawn"}, {}},
        {"CBossDragon",
         {"idle", "walk", "mouth_open", "mouth_jet", "dragon_close_mouth", "dragon_launch_laser", "faint", "falling",
          "rise"},
         {}},
    };
    return looks;
}

//! The snowman's clips come in a left and a right form.
const char* const k_snowmanClips[] = {"idle", "attack_snow_mid", "attack_snow_hig", "attack_bomb_bot",
                                      "be_attack_back", "laugh", "jump_ready", "jump_inair", "jump_land",
                                      "hurt_fall", "fall_attack", "jump_fall", "laugh_air", "attack_in_sky",
                                      "jump_on_fire"};

const int k_clipMs = 600;
//! The dragon's body behind its walk box, and the laser's reach before its
//! mouth.
const float DragonTail = 6.0f, LaserReach = 1.0f;
const int k_mouthOpenMs = 1500;
//! The model type ids of the riding platforms' eight sizes.
const int k_firstPlatformModel = 9, k_lastPlatformModel = 16;
//! The flexing pieces and the seagull are flat slabs RiderHalf long either
//! way from their middle in the game (their model's box times the type's
//! scale: 1.2, the seagull's 0.6), their top at their way point; the
//! see-saw a plank SeesawHalf long either way along the path. The wheel's
//! pieces and the smallest platform share the platform slab, scaled 1.2 and
//! 1.08.
const float RiderHalf = 0.9f, SeesawHalf = 2.7f;
const float ModelScale = 1.2f, SeagullScale = 0.6f;
const float WheelHalf = PlatformHalf * ModelScale, LoopHalf = PlatformHalf * 1.08f;
//! A wheel's platforms stand this far from its hub.
const float WheelRadius = 2.0f;
//! How far the hub rolls while the front platform turns down under it (a
//! quarter turn at 1.5 rad/s, the hub at 2.5 u/s).
const float WheelRoll = 2.62f;
//! The flag of a seagull's landing link.
const int16_t SeagullLanding = 0x2;

std::string modelName(int type)
{
    return type >= 0 && type < 104 ? names[type] : "";
}

//! A model's colour, in a texture: a boss's hurt flash ends in a white
//! tint of its mesh, which leaves a texture's colour as it is but would
//! whiten vertex colours.
void colourOf(formats::ModelSpec& m, int type)
{
    const formats::sample::Colour c = modelColour(type);
    m.colour[0] = c.r;
    m.colour[1] = c.g;
    m.colour[2] = c.b;
    m.colourTexture = m.name + "_colour.tga";
}

void addClip(formats::ModelSpec& m, const std::string& clip)
{
    if (!m.findClip(clip))
        m.clip(clip, k_clipMs);
}

void addNode(formats::ModelSpec& m, const std::string& node)
{
    for (const formats::NodeSpec& c : m.children)
        if (c.uid == node)
            return;
    m.child(node, 0, 0, 0.6f);
}

//! What a class adds to its model.
void dress(formats::ModelSpec& m, const std::string& className)
{
    addClip(m, "idle");
    if (className == "CBossUFO")
    {
        // It hovers on after dropping its homing ball, long enough for the
        // ball to rise back into it; a wide saucer, the same seen from any
        // side.
        if (!m.findClip("back_3"))
            m.clip("back_3", 4000);
        m.boxLo = {-1.0f, -1.0f, 0.0f};
        m.boxHi = {1.0f, 1.0f, 0.8f};
    }
    // The dragon opens its mouth for long enough to throw a mob from it.
    if (className == "CBossDragon" && !m.findClip("mouth_open"))
        m.clip("mouth_open", k_mouthOpenMs);
    for (const ClassLook& look : classLooks())
        if (className == look.className)
        {
            for (const char* c : look.clips)
                addClip(m, c);
            for (const char* n : look.nodes)
                addNode(m, n);
        }
    if (className == "CBossSnowMan")
    {
        for (const char* c : k_snowmanClips)
            for (const char* side : {"_l", "_r"})
                addClip(m, std::string(c) + side);
        addClip(m, "die");
        if (m.children.empty())
            m.child("left", -0.5f, 0, 1.5f).child("right", 0.5f, 0, 1.5f);
        // A big snowman: a ball thrown back from a jump still meets him.
        m.boxLo = {-0.6f, -0.6f, 0.0f};
        m.boxHi = {0.6f, 0.6f, 2.6f};
    }
    // The flexing pieces and the seagull are slabs to stand on, the see-saw
    // a plank along the path.
    const float rider = RiderHalf / (className == "CDynamicSeagull" ? SeagullScale : ModelScale);
    if (className == "CDynamicFlexPlatform" || className == "CDynamicSeagull")
    {
        m.boxLo = {-rider, -rider, -0.3f};
        m.boxHi = {rider, rider, 0.0f};
    }
    if (className == "CDynamicRotatePlatform")
    {
        m.boxLo = {-0.5f, -SeesawHalf / ModelScale, -0.25f};
        m.boxHi = {0.5f, SeesawHalf / ModelScale, 0.0f};
    }
    if (className == "CBossDragon" && m.children.empty())
    {
        // A long beast facing -y: its walk box is the head end (the game
        // cuts DragonTail off the box's +y side), its mouth and the
        // wizard's seat at its front, the body to flash and the laser's
        // reach ahead of the mouth, low enough to hit a standing player.
        m.boxLo = {-1.0f, -1.5f, 0.0f};
        m.boxHi = {1.0f, 1.5f + DragonTail, 2.4f};
        m.child("Bone04", 0.0f, -1.5f, 1.8f).child("Bone25", 0.0f, -1.0f, 0.4f);
        m.meshChild("Box01", {-1.0f, -1.5f, 0.0f}, {1.0f, 1.5f + DragonTail, 2.4f});
        m.meshChild("Box02", {-0.5f, -1.5f - LaserReach, -0.5f}, {0.5f, -1.5f, 3.0f});
    }
    // Boards and switches lie flat in the floor.
    if (className == "CSnowBoard" || className == "CSnowBoardSwitch")
    {
        m.boxLo = {-0.5f, -0.5f, -0.1f};
        m.boxHi = {0.5f, 0.5f, 0.1f};
    }
}

//! The recipe of a way point as the level makes it (its link count and
//! parameters as written).
bool recipeOf(const formats::LevelWaypoint& w, int kind, int level, int index, ActorRecipe& out)
{
    std::vector<short> params(w.params.begin(), w.params.end());
    std::vector<short> links(w.links.begin(), w.links.end());
    WAYPOINT point = {};
    point.id = w.id;
    point.kind = static_cast<short>(kind);
    point.paramCount = static_cast<short>(params.size());
    point.params = params.empty() ? nullptr : params.data();
    point.linkCount = static_cast<short>(links.size());
    point.links = links.empty() ? nullptr : links.data();
    ActorContext ctx;
    ctx.level = level;
    ctx.world = worldOf(level);
    ctx.index = index;
    return ChooseActorRecipe(point, nullptr, ctx, out);
}

//! A level under construction: the lane, the player and his path, the
//! actors. A boss level's ground is wide, its arena pieces stand beside
//! the lane; an ordinary level is a course laid along the player's path
//! (the cursor y moves on as things are laid) and closed by finish().
class Plan
{
public:
    //! A boss level of that length.
    Plan(int level, float length) : files(level), lv(files.level)
    {
        const shape::Lane wide{-LaneHalfWidth, GroundSide};
        const formats::Shape ground = shape::floor(GroundStart, length, 0.0f, wide);
        lv.ground = ground;
        colourGround();
        lv.collide(formats::ColKind::Solid, ground);
        lane(length);
        const float end = pathEnd(level);
        lv.waypoint(wp::WP_PLAYER, {PlayerStart[0], PlayerStart[1], PlayerStart[2]}).link(1);
        lv.waypoint(wp::WP_PATH_POINT, {0, end / 2, 0}).link(2);
        lv.waypoint(wp::WP_PATH_POINT, {0, end, 0});
        add(wp::WP_CHECKPOINT, {CheckpointPos[0], CheckpointPos[1], CheckpointPos[2]});
    }
    //! An ordinary level: the player and his path (its end set by finish()).
    explicit Plan(int level) : files(level), lv(files.level)
    {
        colourGround();
        lv.waypoint(wp::WP_PLAYER, {PlayerStart[0], PlayerStart[1], PlayerStart[2]}).link(1);
        lv.waypoint(wp::WP_PATH_POINT, {0, 0, 0}).link(2);
        lv.waypoint(wp::WP_PATH_POINT, {0, 0, 0});
    }

    //! A way point; its index.
    int add(int16_t kind, const Vec3& pos, const std::vector<int16_t>& params = {})
    {
        lv.waypoint(kind, pos).withParams(params);
        return static_cast<int>(lv.entry.waypoints.size()) - 1;
    }
    formats::LevelWaypoint& at(int i) { return lv.entry.waypoints[static_cast<size_t>(i)]; }
    int next() const { return static_cast<int>(lv.entry.waypoints.size()); }
    //! Way point i walks (or looks) to a new path point at pos.
    void linkPath(int i, const Vec3& pos)
    {
        at(i).link(static_cast<int16_t>(next()));
        add(wp::WP_PATH_POINT, pos);
    }

    // ---- The course of an ordinary level ----

    //! The cursor moves on by dy.
    void walk(float dy) { y += dy; }
    //! A way point on the player's path at the cursor, dz up; the cursor
    //! moves on by dy.
    int onPath(int16_t kind, const std::vector<int16_t>& params = {}, float dz = 0.0f, float dy = 2.0f)
    {
        const int i = add(kind, {0, y, dz}, params);
        y += dy;
        return i;
    }
    //! A way point beside the path at the cursor; the cursor moves on by dy.
    int aside(int16_t kind, const std::vector<int16_t>& params = {}, float dz = 0.0f, float dy = 1.5f)
    {
        const int i = add(kind, {AsideX, y, dz}, params);
        y += dy;
        return i;
    }
    //! The same, walking (or looking) reach along +y.
    int asideWalker(int16_t kind, const std::vector<int16_t>& params = {}, float reach = 2.0f, float dz = 0.0f)
    {
        return walker(AsideX, kind, params, reach, dz);
    }
    //! A way point on the path walking (or looking) reach along +y.
    int onPathWalker(int16_t kind, const std::vector<int16_t>& params = {}, float reach = 2.0f, float dz = 0.0f)
    {
        return walker(0.0f, kind, params, reach, dz);
    }
    //! Pick-ups of those item types in a row on the path, at the height
    //! of the boy's middle.
    void pickups(const std::vector<int16_t>& types)
    {
        for (int16_t type : types)
            onPath(wp::WP_ITEM, {type, 1}, 0.5f, 1.0f);
        y += 1.0f;
    }
    //! A mob on the path that walks back and forth toward the player; the
    //! next thing comes after more.
    int mob(int16_t kind, const std::vector<int16_t>& params, float after = 5.0f)
    {
        const int i = add(kind, {0, y + MobReach, 0}, params);
        linkPath(i, {0, y, 0});
        y += MobReach + after;
        return i;
    }
    //! A gap of that length and the platform (parameters as the platform
    //! way point takes them) that waits at its near side and carries the
    //! player once across it.
    int ride(float length, int16_t size = 0)
    {
        const float from = y;
        gap(length);
        const Vec3 start{0, from + PlatformHalf, 0};
        const int i = add(wp::WP_PLATFORM, start, {0, PLATFORM_ONCE, 100, 1, size});
        // Its path: from where it waits to the far side.
        pathOf(i, start, {0, y - PlatformHalf, 0});
        y += 2.0f;
        return i;
    }
    //! A gap of that length in the ground at the cursor; the cursor moves
    //! past it.
    void gap(float length)
    {
        m_gaps.push_back({y, y + length});
        y += length;
    }
    //! Way point i's path: from `from` to `to` (there and back unless it
    //! moves once).
    void pathOf(int i, const Vec3& from, const Vec3& to)
    {
        linkPath(i, from);
        linkPath(next() - 1, to);
    }
    //! The check point, the end cannon and the ground to the level's end;
    //! the player's path ends past the cannon.
    void finish(int16_t checkpointKind)
    {
        add(checkpointKind, {0, y, 0});
        y += CannonAfterCheckpoint;
        add(wp::WP_STATIC_OBJECT, {0, y, 0});
        const float length = y + EndRunOut;
        at(1).pos = {0, y / 2, 0};
        at(2).pos = {0, length - 3.0f, 0};
        const shape::Lane path{-LaneHalfWidth, LaneHalfWidth};
        formats::Shape ground;
        float from = GroundStart;
        for (const std::pair<float, float>& g : m_gaps)
        {
            ground.add(shape::floor(from, g.first, 0.0f, path));
            lv.collide(formats::ColKind::Dead, shape::floor(g.first, g.second, -DeadDepth, path));
            from = g.second;
        }
        ground.add(shape::floor(from, length, 0.0f, path));
        lv.ground = ground;
        lv.collide(formats::ColKind::Solid, ground);
        lv.cameraAndLight = true;
        // The strip shows as a wall behind the path: only the levels whose
        // screen edges stop the player (they find the edges on it) have it.
        const int level = files.level.level;
        if (level == 2 || level == 6 || level == 22)
            lane(length);
    }

    //! The cursor of the course.
    float y = CourseStart;
    formats::LevelFiles files;
    formats::LevelSpec& lv;

private:
    int walker(float x, int16_t kind, const std::vector<int16_t>& params, float reach, float dz)
    {
        const int i = add(kind, {x, y, dz}, params);
        linkPath(i, {x, y + reach, dz});
        y += 1.5f + std::max(reach, 0.0f);
        return i;
    }

    //! The platform moves along its path once.
    static const int16_t PLATFORM_ONCE = 2;

    void colourGround()
    {
        const uint32_t c = panoramaColour(FirstBackgroundBank + std::min(worldOf(files.level.level), 4));
        lv.groundColour[0] = static_cast<uint8_t>(255 - (c >> 16 & 0xFF) / 2);
        lv.groundColour[1] = static_cast<uint8_t>(200 - (c >> 8 & 0xFF) / 3);
        lv.groundColour[2] = static_cast<uint8_t>((c & 0xFF) / 2);
    }
    //! The strip the camera rays and the player's screen edges meet.
    void lane(float length)
    {
        lv.path = shape::strip(GroundStart, length, -10.0f, 20.0f, 0.0f);
        lv.cameraAndLight = true;
    }

    std::vector<std::pair<float, float>> m_gaps;
};

//! A short level of a world: pick-ups, two of its mobs (mob parameter 0
//! types) on the path with pick-ups between, a gap crossed on a platform
//! where it has one; the check point and the end cannon follow.
void shortLevel(Plan& p, const std::vector<int16_t>& mobs, bool platform)
{
    p.pickups({0, 0, 1, 0});
    p.mob(wp::WP_MOB, {mobs[0]});
    p.pickups({0, 2, 0});
    if (platform)
        p.ride(8.0f);
    p.mob(wp::WP_MOB, {mobs[1]});
    p.pickups({0, 0, 1});
}

//! A cut-scene actor beside the path that a trigger on the path moves
//! ahead by two when the player walks through it.
void triggeredActor(Plan& p, int16_t model, int16_t row)
{
    const int actor = p.aside(wp::WP_TRAILER_ACTOR, {model}, 0.0f, 0.0f);
    const Vec3 a = p.at(actor).pos;
    const int from = p.add(wp::WP_MARKER, a);
    const int to = p.add(wp::WP_MARKER, {a[0], a[1] + 2.0f, a[2]});
    p.lv.entry.script(row).action(SCRIPT_ACT_MOVE_ACTOR,
                                   {static_cast<int16_t>(actor), static_cast<int16_t>(from), static_cast<int16_t>(to),
                                    1500, 0, 0, 0});
    p.lv.waypoint(wp::WP_TRIGGER, {0, p.y, 0}).area(0, {2, 2, 2}).scriptRow(row);
    p.walk(3.0f);
}

//! What place() lays beside the path, laid from the cursor at from along
//! the stretch just laid on it; the cursor ends past both.
template <typename Lay> void besideFrom(Plan& p, float from, Lay place)
{
    const float end = p.y;
    p.y = from;
    place();
    p.y = std::max(p.y, end);
}

//! Way point from links to each of to.
void linkAll(Plan& p, int from, const std::vector<int>& to)
{
    for (int t : to)
        p.at(from).link(static_cast<int16_t>(t));
}

//! Gaps crossed on the meadow's riding kinds: a platform going to and fro
//! across its gap, a row of platforms that spreads to both edges and closes
//! up in the middle, a seagull that flies him over when he stands on it, a
//! see-saw over a narrow gap that tilts under him, and a wheel whose front
//! platform (up at the hub's height, over the edge) rolls him down to the
//! far side.
void ridingKinds(Plan& p)
{
    // At either end the platform reaches half a unit over the ground.
    float from = p.y;
    p.gap(4.0f);
    const Vec3 near{0, from + LoopHalf - 0.5f, 0};
    const int looping = p.add(wp::WP_PLATFORM, near, {1, 0, 100, 1, 0});
    p.pathOf(looping, near, {0, p.y - LoopHalf + 0.5f, 0});
    p.walk(1.5f);

    // Three pieces 0.5 apart, the outer ones moving 2 out and back: closed
    // the row covers the gap's middle, open its ends lie on the ground.
    const float spread = 0.5f + 2.0f + RiderHalf;
    from = p.y;
    p.gap(2.0f * spread - 0.2f);
    const int row = p.add(wp::WP_FLEX_PLATFORM, {0, from + spread - 0.1f, 0}, {3, 0, 200, 1, 0, 300});
    p.linkPath(row, {0, p.y, 0});
    p.walk(1.5f);

    from = p.y;
    p.gap(3.0f);
    const Vec3 perch{0, from + RiderHalf, 0};
    const int gull = p.add(wp::WP_SEAGULL, perch, {1});
    p.linkPath(gull, perch);
    p.linkPath(gull, {0, p.y + RiderHalf, 0});
    p.at(p.next() - 1).flagsAre(SeagullLanding);
    p.walk(1.5f);

    from = p.y;
    p.gap(2.5f);
    p.add(wp::WP_ROTATE_PLATFORM, {0, (from + p.y) / 2.0f, 0}, {0});
    p.walk(1.5f);

    // The hub over the near ground, the bottom platform flush with it up to
    // the edge, the front one over the edge; that one ends the roll under
    // the hub, at the far side.
    from = p.y;
    const Vec3 hub{0, from - WheelHalf, WheelRadius};
    p.gap(WheelRoll - 0.1f);
    const int wheel = p.add(wp::WP_WHEEL_PLATFORM, hub);
    p.pathOf(wheel, {0, hub[1] - WheelRadius, hub[2]}, {0, hub[1] + WheelRoll + 2.0f * WheelRadius, hub[2]});
    p.walk(1.5f);
}

//! The guide post just behind the path (away from the camera), pointing
//! along it.
void guidePost(Plan& p)
{
    const float x = -1.2f;
    const int post = p.add(wp::WP_GUIDE_POST, {x, p.y, 0});
    p.linkPath(post, {x, p.y + 1.0f, 0});
    p.walk(1.5f);
}

//! A tree on the path and, before it, a trigger (a box across the path)
//! whose script shakes it and lets it fall as he comes; standing or lying
//! it hurts, so he jumps over it. Where that jump comes down stands a
//! spring, and a stone block after it: the spring throws him over the
//! block.
void treeSpringAndBlock(Plan& p)
{
    const int16_t row = static_cast<int16_t>(p.lv.entry.scripts.size());
    p.lv.waypoint(wp::WP_TRIGGER, {0, p.y, 0}).area(2, {1.5f, 0.5f, 0}).scriptRow(row);
    p.walk(3.0f);
    const int tree = p.onPath(wp::WP_FALL_OBJECT, {0, 600}, 0.0f, 4.8f);
    p.lv.entry.script(row).action(SCRIPT_ACT_ACTOR_MSG, {static_cast<int16_t>(tree)});
    p.onPath(wp::WP_BOUNCE, {1}, 0.0f, 0.9f);
    p.onPath(wp::WP_HUGE_ROCK, {0, 0, 0, 0, 103}, 0.0f, 3.0f);
}

//! A light ball going up and down across the path, its way shown dotted:
//! he passes under it while it is high (low, it is at his chest).
void lightBall(Plan& p)
{
    const Vec3 low{0, p.y, 0.9f}, high{0, p.y, 3.3f};
    const int ball = p.add(wp::WP_LIGHT_BALL, low, {1});
    p.linkPath(ball, low);
    p.linkPath(p.next() - 1, high);
    p.walk(2.5f);
}

//! Two gates on the path, each the other's exit: entering either, he comes
//! out of the other (which then goes). Each has its own script row; a gate
//! without one would leave him waiting behind a closed iris.
void gatePair(Plan& p)
{
    const int gate = p.onPath(wp::WP_GATE, {1, 100}, 0.0f, 3.0f);
    const int other = p.onPath(wp::WP_GATE, {1, 100}, 0.0f, 2.0f);
    for (const auto& [from, to] : {std::pair<int, int>{gate, other}, {other, gate}})
    {
        const int16_t row = static_cast<int16_t>(p.lv.entry.scripts.size());
        p.at(from).link(static_cast<int16_t>(to)).scriptRow(row);
        // The player's own path point: his way goes on from the exit.
        p.lv.entry.script(row).action(SCRIPT_ACT_ACTIVATE_WAYPOINT, {1});
    }
}

// World 0, level 1: the meadow's whole cast, in stretches along the path.
void meadow(Plan& p)
{
    p.pickups({0, 0, 1});
    guidePost(p);
    triggeredActor(p, 7, 0);
    p.mob(wp::WP_MOB, {0});
    // The question ball shows what follows it: a statue, a grid of
    // diamonds and a box, each with things to take.
    const int ball = p.onPath(wp::WP_ITEM_SWITCH, {}, 0.5f, 2.5f);
    const int statue = p.onPath(wp::WP_ITEM_STATUE, {0, 0, 0, 0}, 0.0f, 2.5f);
    const int bonus = p.onPath(wp::WP_BONUS_ITEM, {0, 0, 3, 2, 1}, 0.5f, 3.0f);
    const int box = p.onPath(wp::WP_VALUABLE_BOX, {0, 0, 1, 2, 0}, 0.0f, 2.5f);
    linkAll(p, ball, {statue, bonus, box});
    p.onPath(wp::WP_BOOK, {0}, 0.5f, 2.0f);
    p.pickups({0, 2, 3});
    // Platforms, each carrying him across a gap of its own: the one that
    // waits for him, then the riding kinds he waits for or gets onto.
    p.ride(8.0f, 2);
    ridingKinds(p);
    p.mob(wp::WP_MOB, {1});
    // Ground that gives way under him, a cloud to step on, a tree that
    // falls and a stone block with a spring before it.
    p.onPath(wp::WP_FALL_GROUND, {3}, 0.0f, 3.0f);
    p.onPath(wp::WP_CLOUD, {0, 0}, 1.0f, 2.5f);
    treeSpringAndBlock(p);
    p.pickups({4, 5, 7});
    p.onPath(wp::WP_FISH_BONUS, {}, 0.5f, 2.5f);
    // The block, hit, shows the fire-ball bonus ahead.
    const int block = p.onPath(wp::WP_SWITCH, {}, 0.0f, 2.5f);
    const int fireBall = p.onPath(wp::WP_POWER_UP_BONUS, {}, 0.5f, 2.5f);
    p.at(block).link(static_cast<int16_t>(fireBall));
    p.mob(wp::WP_MOB, {2});
    p.onPath(wp::WP_BISCUIT, {2, 1, 1, 100}, 0.0f, 2.5f);
    p.onPath(wp::WP_BISCUIT_ALT, {2, 1, 1}, 0.0f, 2.5f);
    // A fire on the path to jump over.
    p.walk(1.0f);
    p.onPath(wp::WP_FIRE, {0, 0, 0}, 0.0f, 3.0f);
    // The mob types of the later worlds (3, 4, 5, 10, 11) walk in their own
    // worlds' levels, which keeps this one short.
    // An eddy that sends the mobs it drives back, the charging mob, the
    // dandelion, a light ball and a pair of gates.
    const int eddy = p.onPath(wp::WP_EDDY, {}, 0.0f, 1.0f);
    for (int k = 0; k < 2; ++k)
        p.at(eddy).link(static_cast<int16_t>(p.mob(wp::WP_MOB, {1}, 1.0f)));
    p.onPath(wp::WP_MOB, {16}, 0.0f, 3.0f);
    // It blows its first seed when he comes near, the next long after.
    p.onPath(wp::WP_NPC_DANDELION, {0, 0, 4000}, 0.0f, 2.5f);
    lightBall(p);
    gatePair(p);
    p.pickups({0, 8, 6, 9, 10});
}

//! A boss arena's lane: the player's way point at y `from`, his path on
//! through `turn` to `to`. A fixed camera looks at the middle of the first
//! stretch, from `from` to `turn`.
void arenaLane(Plan& p, float from, float turn, float to)
{
    p.at(0).pos = {PlayerStart[0], from, PlayerStart[2]};
    p.at(1).pos = {0, turn, 0};
    p.at(2).pos = {0, to, 0};
}

// World 0, level 3: the flower on the lane with its fire behind it, both
// in the fixed camera's view. The fire burns while the flower is dangerous
// and goes out while it rests tired: then the boy walks up and hits it.
void flowerBoss(Plan& p)
{
    arenaLane(p, 4.0f, 10.0f, 13.6f);
    const float y = 11.2f;
    const int flower = p.add(wp::WP_BOSS_FLOWER, {0, y, 0});
    const int fire = p.add(wp::WP_FIRE, {-2.0f, y + 1.6f, 0}, {0, 0, 0});
    p.at(fire).link(static_cast<int16_t>(flower));
}

// World 1, level 5: the sea.
void sea(Plan& p)
{
    p.pickups({0, 0, 1});
    // Shells, a pirate behind his cannon and a balloon fish stand on the
    // path, each looking back at the player.
    p.onPathWalker(wp::WP_MOB_SHELL, {0, 1}, -2.0f);
    p.walk(2.0f);
    p.mob(wp::WP_MOB, {12});
    p.onPathWalker(wp::WP_MOB_SHELL, {0, 2}, -2.0f);
    p.walk(2.0f);
    p.onPathWalker(wp::WP_MOB_CANNON_PIRATE, {}, -2.0f);
    p.walk(2.0f);
    p.pickups({0, 2, 0});
    p.onPath(wp::WP_MOB_BALLOONFISH, {0, 0}, 0.5f, 3.0f);
    p.mob(wp::WP_MOB, {13});
    // A black hole over the path at the height of the boy's middle: it
    // catches him in its swirl, and he jumps out forward before his three
    // turns are up.
    p.walk(1.0f);
    p.onPath(wp::WP_BLACK_HOLE, {3, 1, 1}, 1.0f, 3.0f);
    p.pickups({0, 0, 1});
}

// World 1, level 7: the octopus on the lane in the fixed camera's view, its
// two tentacles sweeping across the lane before it, the spot its ink lands
// on and the two mobs it throws, which walk its path to the boy. While it
// rests tied and solid, a hip drop on it hurts it.
void octopusBoss(Plan& p)
{
    arenaLane(p, 3.0f, 11.0f, 15.0f);
    const float y = 12.5f;
    const int octopus = p.add(wp::WP_BOSS_OCTOPUS, {0, y, 0});
    // Its place, facing the boy.
    p.at(octopus).link(static_cast<int16_t>(p.next()));
    p.at(p.add(wp::WP_PATH_POINT, {0, y, 0})).link(static_cast<int16_t>(p.next()));
    p.add(wp::WP_PATH_POINT, {0, y - 2, 0});
    for (float across : {9.0f, 6.5f})
    {
        const int t = p.add(wp::WP_OCTOPUS_TENTACLE, {-4, across, 0});
        p.at(octopus).link(static_cast<int16_t>(t));
        p.at(t).link(static_cast<int16_t>(p.next()));
        p.add(wp::WP_MARKER, {4, across, 0});
    }
    // Facing -y, a volley lands in a row across the lane at the target's y
    // plus the octopus's, from the target's x on.
    p.at(octopus).link(static_cast<int16_t>(p.add(wp::WP_MARKER, {3.8f, 8.0f - y, 0})));
    for (float x : {-1.0f, 1.0f})
    {
        const int mob = p.add(wp::WP_MOB, {x, y, 0}, {1});
        p.at(octopus).link(static_cast<int16_t>(mob));
        p.at(mob).link(static_cast<int16_t>(p.next()));
        p.add(wp::WP_PATH_POINT, {x, 3.0f, 0});
    }
}

// World 2, level 9: honey fields.
void honey(Plan& p)
{
    p.pickups({0, 0, 1});
    // A satellite circles over the path above the player's head, its
    // tether shown; a dandelion stands in his way.
    p.onPath(wp::WP_MOB_SATELLITE, {0, 120, 100, 1}, 3.6f, 3.0f);
    p.mob(wp::WP_MOB, {4});
    p.pickups({0, 2, 0});
    p.onPath(wp::WP_NPC_DANDELION, {0, 0, 0}, 0.0f, 3.0f);
    p.ride(8.0f);
    p.pickups({0, 0, 1});
}

// World 2, level 11: the bee over a short lane the target camera keeps in
// view: home and her right pierce high, her left pierce at head height and
// the floor of her dives the ground, all within a few steps of the boy.
void beeBoss(Plan& p)
{
    arenaLane(p, 5.0f, 11.0f, 17.0f);
    const float high = 3.2f, low = 1.7f;
    const int bee = p.add(wp::WP_BOSS_BEE, {0, 14, high});
    const int chain = p.lv.chain(wp::WP_MARKER, {{0, 6, low}, {0, 14, low}, {0, 6, high}});
    p.at(bee).link(static_cast<int16_t>(chain));
}

// World 3, level 13: the snow mobs.
void snow(Plan& p)
{
    shortLevel(p, {14, 15}, false);
}

// World 3, level 15: the snowman on three floors that step down along the
// lane, one a stage. On each floor lies a snow-board switch, the snowman's
// stand point of that stage, and 3.6 behind it (the snowman faces the
// player, -y) the board that drops him; each floor ends under its board,
// where the next floor (level with the next switch) catches the snowman and
// then the player the falling switch carries down; the last board drops the
// snowman into a pit below the bottom floor, where he burns.
void snowmanBoss(Plan& p)
{
    const float top[3] = {0.0f, -5.0f, -10.0f};
    const float standY[3] = {9.0f, 14.0f, 19.0f};
    const float boardBehind = 3.6f, pitZ = -13.0f;
    const shape::Lane lane{-LaneHalfWidth, LaneHalfWidth};
    p.lv.collision.clear();
    for (int i = 0; i < 3; ++i)
    {
        // Each floor reaches to just before its board.
        const float end = standY[i] + boardBehind - 1.0f;
        const formats::Shape floor = shape::box({lane.x0, GroundStart, top[i] - 1.0f}, {lane.x1, end, top[i]});
        p.lv.collide(formats::ColKind::Solid, floor);
        if (i == 0)
            p.lv.ground = floor;
        else
            p.lv.show("snow_floor" + std::to_string(i), floor, static_cast<uint8_t>(230 - 40 * i), 236,
                      static_cast<uint8_t>(250 - 20 * i));
    }
    p.lv.show("snow_pit", shape::box({lane.x0, standY[2], pitZ - 1.0f}, {lane.x1, BossLength, pitZ}), 150, 170, 220);
    // The camera's strip reaches down to the pit.
    p.lv.path = shape::strip(GroundStart, BossLength, pitZ - 10.0f, 20.0f, 0.0f);
    // The check point on the top floor, before the fight.
    for (formats::LevelWaypoint& w : p.lv.entry.waypoints)
        if (w.kind == wp::WP_CHECKPOINT)
            w.pos = {0.0f, 4.0f, top[0]};
    const int man = p.add(wp::WP_BOSS_SNOWMAN, {0, standY[0], top[0]});
    p.at(man).link(static_cast<int16_t>(p.next()));
    p.at(p.add(wp::WP_PATH_POINT, {0, standY[0] - 5.0f, top[0]})).flagsAre(1);
    // Where he lands after each fall: under the board, on the next floor
    // (the pit for the last).
    for (int i = 0; i < 3; ++i)
    {
        p.at(man).link(static_cast<int16_t>(p.next()));
        p.at(p.add(wp::WP_PATH_POINT, {0, standY[i] + boardBehind, i < 2 ? top[i + 1] : pitZ})).flagsAre(2);
    }
    const int board = p.next() + 3;
    for (int i = 0; i < 3; ++i)
        p.at(p.add(wp::WP_SNOW_BOARD_SWITCH, {0, standY[i], top[i]})).link(static_cast<int16_t>(board + i));
    for (int i = 0; i < 3; ++i)
        p.add(wp::WP_SNOW_BOARD, {0, standY[i] + boardBehind, top[i]});
}

// A saucer hovering over the path, flying to and fro across the lane; the
// player waits before it while its beam shines, which would turn him into
// a saucer of that form.
void saucerOverPath(Plan& p, int16_t form)
{
    const float z = 2.8f, across = 1.5f;
    const int saucer = p.add(wp::WP_UFO, {0, p.y, z}, {form, 0});
    p.linkPath(saucer, {-across, p.y, z});
    p.linkPath(p.next() - 1, {across, p.y, z});
    p.walk(3.0f);
}

// World 4, level 17: space. Two saucers he passes under between their
// beams; a tracking cannon on the path that he jumps over, whose balls he
// leaves behind; a pad that makes him magnetic before a pit under a
// ceiling, where the gravity zone turns him up onto the ceiling to cross,
// and drops him past it; a second pad makes him plain again.
void space(Plan& p)
{
    p.pickups({0, 0, 1});
    saucerOverPath(p, 0);
    p.mob(wp::WP_MOB, {4});
    saucerOverPath(p, 1);
    p.onPath(wp::WP_AUTO_TRACK_CANNON, {100}, 0.0f, 8.0f);
    p.onPath(wp::WP_REVERSE_GRAVITY_DEVICE, {}, 0.0f, 2.0f);
    const float ceilingZ = 3.2f, rise = 3.0f, gap = 4.0f, fall = 2.0f;
    const shape::Lane lane{-LaneHalfWidth, LaneHalfWidth};
    const float from = p.y, to = from + rise + gap + fall;
    const formats::Shape roof = shape::box({lane.x0, from, ceilingZ}, {lane.x1, to, ceilingZ + 0.6f});
    p.lv.collide(formats::ColKind::Solid, roof);
    p.lv.show("space_ceiling", roof, 90, 80, 140);
    p.lv.gravityZone({lane.x0, from, -1.0f}, {lane.x1, to, ceilingZ});
    p.walk(rise);
    p.gap(gap);
    p.walk(fall + 3.0f);
    p.onPath(wp::WP_REVERSE_GRAVITY_DEVICE, {}, 0.0f, 3.0f);
    p.pickups({0, 2, 0});
    p.mob(wp::WP_MOB, {10});
    p.ride(8.0f);
    p.mob(wp::WP_MOB, {11});
    p.pickups({0, 0, 1});
}

// World 4, level 19: the UFO over a floor under a ceiling. Its arena
// points: the hover point (its way point) over the middle of the gravity
// zone that lifts the player onto the ceiling once the homing ball drops;
// the laser pass along the lane across it; the blow lines on the floor
// past the pass, near enough for the blows to run while the player waits
// between the pass and them. For the homing ball he walks into the zone,
// rises and stands on the ceiling over the hover point, so that the ball
// rising to him meets the UFO. A tracking cannon at the far end.
void ufoBoss(Plan& p)
{
    const float hoverY = 8.0f, hoverZ = 3.5f, ceilingZ = 6.5f;
    const shape::Lane lane{-LaneHalfWidth, LaneHalfWidth};
    const formats::Shape roof = shape::box({lane.x0, 2.0f, ceilingZ}, {lane.x1, 14.0f, ceilingZ + 1.0f});
    p.lv.collide(formats::ColKind::Solid, roof);
    p.lv.show("ufo_ceiling", roof, 90, 80, 140);
    p.lv.gravityZone({lane.x0, hoverY - 2.5f, -1.0f}, {lane.x1, hoverY + 3.0f, ceilingZ});
    const int ufo = p.add(wp::WP_BOSS_UFO, {0, hoverY, hoverZ});
    const int chain = p.lv.chain(wp::WP_MARKER, {{0, hoverY - 4.0f, hoverZ},
                                                 {0, hoverY + 4.0f, hoverZ},
                                                 {0, 16.5f, 0},
                                                 {0, 16.5f, 0},
                                                 {0, 22.5f, 0}});
    p.at(ufo).link(static_cast<int16_t>(chain));
    const int cannon = p.add(wp::WP_AUTO_TRACK_CANNON, {0, 30, 0}, {100});
    p.at(cannon).link(static_cast<int16_t>(p.next()));
    p.add(wp::WP_MARKER, {0, 30, 0});
}

// World 5, level 21: the castle.
void castle(Plan& p)
{
    p.pickups({0, 0, 1});
    p.onPathWalker(wp::WP_MOB_BOOMERANG, {}, -2.0f);
    p.walk(2.0f);
    p.mob(wp::WP_MOB, {5});
    p.onPathWalker(wp::WP_MOB_TONGUE, {1}, -2.0f);
    p.walk(2.0f);
    p.pickups({0, 2, 0});
    p.onPath(wp::WP_NPC_DANDELION, {0, 0, 0}, 0.0f, 3.0f);
    p.ride(8.0f);
    p.pickups({0, 0, 1});
}

// World 5, level 25: the wizard with his mobs, and his dragon. The level
// starts a fixed camera that looks at the middle of the player's first path
// segment, and a player who leaves its view falls out of the level: the
// arena is centred there and spans less than the view, the wizard's home
// over the middle, his route to either side, the floor's two ends (where he
// comes down to call his mobs) within it. His fourteen mobs wait hidden
// along the lane (the order of his links: four bees, six walkers, four
// bees); the dragon, linked to him, waits past the far floor end. In the
// ride the view scrolls toward -y and moves everything back by RideLoop
// each time it has scrolled that far, so the ground and the camera's strip
// reach RideLoop behind the level's start.
void wizardBoss(Plan& p)
{
    const float mid = pathEnd(p.lv.level) / 4.0f;
    // The player's path runs from the back of the ground through the far
    // side of the middle, so that its first segment is centred on the
    // arena; he starts at the level's start, a marker his way point links
    // second.
    const float back = GroundStart - RideLoop, turn = 2.0f * mid - back, end = turn + 2.0f;
    arenaLane(p, back, turn, end);
    const int start = p.add(wp::WP_MARKER, {PlayerStart[0], PlayerStart[1], PlayerStart[2]});
    p.at(0).link(static_cast<int16_t>(start));
    const formats::Shape ground = shape::floor(back - 1.0f, end + 1.0f, 0.0f, {-LaneHalfWidth, GroundSide});
    p.lv.collision.clear();
    p.lv.ground = ground;
    p.lv.collide(formats::ColKind::Solid, ground);
    p.lv.path = shape::strip(back - 1.0f, end + 1.0f, -10.0f, 20.0f, 0.0f);
    const int wizard = p.add(wp::WP_BOSS_WIZARD, {0, mid, 5});
    const int chain = p.lv.chain(wp::WP_MARKER, {{0, mid - 4.0f, 5},
                                                 {0, mid, 6.5f},
                                                 {0, mid + 4.0f, 5},
                                                 {0, mid - 4.5f, 0},
                                                 {0, mid + 4.5f, 0}});
    p.at(wizard).link(static_cast<int16_t>(chain));
    for (int i = 0; i < 14; ++i)
    {
        const int16_t type = static_cast<int16_t>(i < 4 || i >= 10 ? 4 : 1);
        const int mob = p.add(wp::WP_MOB, {0, mid - 6.5f + i, 0}, {type});
        p.at(wizard).link(static_cast<int16_t>(mob));
    }
    const int dragon = p.add(wp::WP_BOSS_DRAGON, {0, mid + DragonAhead, 0});
    p.at(dragon).link(static_cast<int16_t>(wizard));
}

//! Each world's short levels: the mobs they show and whether a platform.
void worldLevel(Plan& p, int world)
{
    switch (world)
    {
    case 0: shortLevel(p, {1, 2}, true); break;
    case 1: shortLevel(p, {12, 13}, false); break;
    case 2: shortLevel(p, {4, 3}, true); break;
    case 3: shortLevel(p, {14, 15}, false); break;
    case 4: shortLevel(p, {10, 11}, true); break;
    default: shortLevel(p, {5, 0}, true); break;
    }
}

// World 0, level 2: the camera moves on along the path by itself; once the
// player stands, the level's own line tells him to keep up with it, and the
// camera sets out again from where he stands.
void followTheCamera(Plan& p)
{
    const int16_t row = 0;
    const int16_t pathCamera = 1;
    p.at(0).scriptRow(row);
    formats::LevelScript& s = p.lv.entry.script(row);
    s.action(SCRIPT_ACT_CUTSCENE_BEGIN);
    s.action(SCRIPT_ACT_DIALOGUE, story::bubble(story::KeepUpLine));
    s.action(SCRIPT_ACT_CAMERA_MODE, {pathCamera});
    s.action(SCRIPT_ACT_CUTSCENE_END);
    worldLevel(p, 0);
}

const int k_bankFrames = 12;

//! The bank the wizard's fire shows.
int wizardFireBank()
{
    ActorRecipe r;
    return ChooseBulletRecipe(wp::BULLET_WIZARD_FIRE, r) ? k_spr_idx[r.typeId - Scene3d::SPRITE_TYPE_FIRST] : -1;
}

//! A sprite bank of k_bankFrames frames of 32 pixels, animation k showing
//! frame k. The pictures hang below and right of the actor's point, except
//! the wizard's fire's: it burns on the floor, so its pictures and their
//! boxes stand on its point, centred on it.
formats::BuiltBank spriteBank(int bank)
{
    const int side = 32;
    const bool standing = bank == wizardFireBank();
    const int8_t x = standing ? -side / 2 : 0, y = standing ? -side : 0;
    formats::PictureBank b;
    for (int f = 0; f < k_bankFrames; ++f)
    {
        const uint32_t r = static_cast<uint32_t>(40 + (bank * 29 + f * 7) % 150);
        const uint32_t g = static_cast<uint32_t>(60 + (bank * 17 + f * 13) % 150);
        const uint32_t bl = static_cast<uint32_t>(200 - (bank * 29 + f * 7) % 150);
        b.pictures.push_back(Canvas(side, side, 0xFF000000u | r << 16 | g << 8 | bl).picture(x, y));
        formats::SpriteAFrame shown;
        shown.frame = static_cast<uint16_t>(f);
        shown.duration = 4;
        b.anims.push_back({shown});
    }
    formats::BuiltBank out = formats::buildPictureBank(b);
    for (formats::SpriteFrame& frame : out.bank.frames)
        frame.boxX = x, frame.boxY = y;
    return out;
}
} // namespace

formats::BuiltBank worlds::background(int bank)
{
    formats::BuiltBank out = levelZeroBackground();
    if (bank == level0::BackgroundBank)
        return out;
    // The same layout in the world's colours.
    const int width = 512, height = 256;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    const uint32_t sky = panoramaColour(bank);
    const uint32_t colours[5] = {sky, 0xFFF0F0FA, 0xFFE6E6F0, 0xFFDCDCE6, 0xFF000000u | ((sky & 0xFFFFFF) ^ 0x505050)};
    for (size_t m = 0; m < out.bank.modules.size() && m < 5; ++m)
    {
        const formats::SpriteModule& mod = out.bank.modules[m];
        for (int y = mod.y; y < mod.y + mod.h; ++y)
            for (int x = mod.x; x < mod.x + mod.w; ++x)
                pixels[static_cast<size_t>(y) * width + x] = colours[m];
    }
    out.tga = formats::writeTga32(width, height, pixels);
    return out;
}

formats::LevelFiles sampleLevel(int level)
{
    if (!isBossLevel(level))
    {
        Plan p(level);
        switch (level)
        {
        case 1: meadow(p); break;
        case 2: followTheCamera(p); break;
        case 5: sea(p); break;
        case 9: honey(p); break;
        case 13: snow(p); break;
        case 17: space(p); break;
        case 21: castle(p); break;
        default: worldLevel(p, worldOf(level)); break;
        }
        p.finish(level == 5 ? wp::WP_CHECKPOINT_ALT : level == 9 ? wp::WP_CHECKPOINT_ALT2 : wp::WP_CHECKPOINT);
        return p.files;
    }
    Plan p(level, BossLength);
    switch (level)
    {
    case 3: flowerBoss(p); break;
    case 7: octopusBoss(p); break;
    case 11: beeBoss(p); break;
    case 15: snowmanBoss(p); break;
    case 19: ufoBoss(p); break;
    case 25: wizardBoss(p); break;
    default: break;
    }
    return p.files;
}

std::vector<formats::LevelFiles> sampleLevels(int levelScale)
{
    std::vector<formats::LevelFiles> levels;
    levels.push_back(levelZero(levelScale));
    for (int level = FirstLevel; level <= LastLevel; ++level)
        levels.push_back(sampleLevel(level));
    levels.push_back(endingLevel());
    levels.push_back(openingLevel());
    return levels;
}

std::vector<formats::ModelSpec> actorModels(const std::vector<formats::LevelFiles>& levels)
{
    // Type id -> the classes that show it.
    std::map<int, std::set<std::string>> types;
    auto note = [&types](const ActorRecipe& r) {
        if (r.typeId >= 0)
            types[r.typeId].insert(r.className);
    };
    for (const formats::LevelFiles& files : levels)
    {
        const std::vector<formats::LevelWaypoint>& points = files.level.entry.waypoints;
        for (size_t i = 0; i < points.size(); ++i)
        {
            std::vector<int> kinds = {points[i].kind};
            for (int k : companionKinds(points[i].kind))
                kinds.push_back(k);
            // Grids and flexing pieces pick their type by the index too.
            for (int kind : kinds)
                for (int index : {0, 1})
                {
                    ActorRecipe r;
                    if (recipeOf(points[i], kind, files.level.level, index, r))
                        note(r);
                }
        }
    }
    // The fish bonus with a linked path is the other fish; the yeti also
    // loads the snowman it turns into.
    types[63].insert("CItemFishBonus");
    for (const auto& t : std::map<int, std::set<std::string>>(types))
        if (t.second.count("CMobSnow"))
            types[85].insert("CMobSnow");
    for (int kind = wp::BULLET_DANDELION_SEED; kind <= wp::BULLET_WIZARD_FIRE; ++kind)
    {
        ActorRecipe r;
        if (ChooseBulletRecipe(kind, r))
            note(r);
    }
    // The player's models are level 0's.
    const std::vector<int>& player = formats::PlayerKit::types();
    std::map<std::string, formats::ModelSpec> byName;
    for (const auto& t : types)
    {
        const std::string name = modelName(t.first);
        if (name.empty() || std::find(player.begin(), player.end(), t.first) != player.end())
            continue;
        auto it = byName.find(name);
        if (it == byName.end())
        {
            it = byName.emplace(name, formats::ModelSpec(name)).first;
            colourOf(it->second, t.first);
            if (t.first >= k_firstPlatformModel && t.first <= k_lastPlatformModel)
            {
                // A platform is a flat slab with its top at its way point,
                // long enough to land on.
                it->second.boxLo = {-PlatformHalf, -PlatformHalf, -0.4f};
                it->second.boxHi = {PlatformHalf, PlatformHalf, 0.0f};
            }
        }
        for (const std::string& className : t.second)
            dress(it->second, className);
    }
    std::vector<formats::ModelSpec> out;
    for (auto& m : byName)
        out.push_back(m.second);
    return out;
}

std::vector<std::pair<int, formats::BuiltBank>> actorSpriteBanks()
{
    // The sprite actors' banks and the banks their shine and glow children
    // show.
    std::set<int> banks(std::begin(k_spr_idx), std::end(k_spr_idx));
    banks.insert({25, 32});
    std::vector<std::pair<int, formats::BuiltBank>> out;
    for (int bank : banks)
        out.emplace_back(bank, spriteBank(bank));
    return out;
}

formats::Bytes sampleScripts(const std::vector<formats::LevelFiles>& levels)
{
    std::vector<formats::Bytes> distinct = {formats::LevelEntry().bytes()};
    std::vector<size_t> entryOf(level0::ScriptsEntries, 0);
    for (const formats::LevelFiles& files : levels)
    {
        const int entry = formats::levelScriptsEntry(files.level.level);
        if (files.level.entry.waypoints.empty() || entry < 0 || entry >= level0::ScriptsEntries)
            continue;
        entryOf[static_cast<size_t>(entry)] = distinct.size();
        distinct.push_back(files.level.entry.bytes());
    }
    return formats::buildScriptsContent(distinct, entryOf);
}

} // namespace sampledata
} // namespace velmora
