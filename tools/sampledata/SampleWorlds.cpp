#include "SampleWorlds.h"

#include <algorithm>
#include <map>
#include <set>

#include "ActorFactory.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "ImageFiles.h"
#include "LevelResource.h"
#include "SampleLevel.h"
#include "SampleStory.h"
#include "SamplePictures.h"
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
    return isBossLevel(level) ? BossLength - 3.0f : OrdinaryLength - 3.0f;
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
         {"Bone25", "Box01", "Box02"}},
    };
    return looks;
}

//! The snowman's clips come in a left and a right form.
const char* const k_snowmanClips[] = {"idle", "attack_snow_mid", "attack_snow_hig", "attack_bomb_bot",
                                      "be_attack_back", "laugh", "jump_ready", "jump_inair", "jump_land",
                                      "hurt_fall", "fall_attack", "jump_fall", "laugh_air", "attack_in_sky",
                                      "jump_on_fire"};

const int k_clipMs = 600;

std::string modelName(int type)
{
    return type >= 0 && type < 104 ? names[type] : "";
}

//! A model's colour, made from its name: red and blue apart.
void colourOf(formats::ModelSpec& m, int type)
{
    m.colour[0] = static_cast<uint8_t>(60 + (type * 37) % 170);
    m.colour[1] = static_cast<uint8_t>(50 + (type * 53) % 180);
    m.colour[2] = static_cast<uint8_t>(60 + (type * 91 + 85) % 170);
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
//! actors beside the lane.
class Plan
{
public:
    Plan(int level, float length) : files(level), lv(files.level)
    {
        const shape::Lane wide{-LaneHalfWidth, GroundSide};
        const formats::Shape ground = shape::floor(GroundStart, length, 0.0f, wide);
        lv.ground = ground;
        const uint32_t c = panoramaColour(FirstBackgroundBank + std::min(worldOf(level), 4));
        lv.groundColour[0] = static_cast<uint8_t>(255 - (c >> 16 & 0xFF) / 2);
        lv.groundColour[1] = static_cast<uint8_t>(200 - (c >> 8 & 0xFF) / 3);
        lv.groundColour[2] = static_cast<uint8_t>((c & 0xFF) / 2);
        lv.collide(formats::ColKind::Solid, ground);
        // The strip the camera rays and the player's screen edges meet.
        lv.path = shape::strip(GroundStart, length, -10.0f, 20.0f, 0.0f);
        lv.cameraAndLight = true;
        const float end = pathEnd(level);
        lv.waypoint(wp::WP_PLAYER, {PlayerStart[0], PlayerStart[1], PlayerStart[2]}).link(1);
        lv.waypoint(wp::WP_PATH_POINT, {0, end / 2, 0}).link(2);
        lv.waypoint(wp::WP_PATH_POINT, {0, end, 0});
        add(wp::WP_CHECKPOINT, {CheckpointPos[0], CheckpointPos[1], CheckpointPos[2]});
    }

    //! A way point; its index.
    int add(int16_t kind, const Vec3& pos, const std::vector<int16_t>& params = {})
    {
        lv.waypoint(kind, pos).withParams(params);
        return static_cast<int>(lv.entry.waypoints.size()) - 1;
    }
    formats::LevelWaypoint& at(int i) { return lv.entry.waypoints[static_cast<size_t>(i)]; }
    int next() const { return static_cast<int>(lv.entry.waypoints.size()); }

    //! The next free spot beside the lane, at height z.
    Vec3 spot(float z = 0.0f)
    {
        const int column = m_slot % SideColumns, row = m_slot / SideColumns;
        ++m_slot;
        return {SideStart + column * SideStep, FirstRow + row * RowStep, z};
    }
    //! A way point at the next spot.
    int place(int16_t kind, const std::vector<int16_t>& params = {}, float z = 0.0f)
    {
        return add(kind, spot(z), params);
    }
    //! A way point at the next spot that walks (or looks) to a path point
    //! `reach` along +y: its index.
    int walker(int16_t kind, const std::vector<int16_t>& params = {}, float reach = 2.0f, float z = 0.0f)
    {
        const Vec3 p = spot(z);
        const int i = add(kind, p, params);
        at(i).link(static_cast<int16_t>(next()));
        add(wp::WP_PATH_POINT, {p[0], p[1] + reach, p[2]});
        return i;
    }
    //! The end cannon on the lane.
    void endCannon() { add(wp::WP_STATIC_OBJECT, {0, CannonY, 0}); }

    formats::LevelFiles files;
    formats::LevelSpec& lv;

private:
    int m_slot = 0;
};

//! A few of the mobs of a world (mob parameter 0 types) and items.
void shortLevel(Plan& p, const std::vector<int16_t>& mobs, bool platform)
{
    for (int16_t type : {0, 1, 2})
        p.place(wp::WP_ITEM, {type, 0});
    for (int16_t mob : mobs)
        p.walker(wp::WP_MOB, {mob});
    if (platform)
        p.walker(wp::WP_PLATFORM, {1, 0, 100, 0, 0}, 3.0f, 0.5f);
    p.endCannon();
}

// World 0, level 1: the meadow's whole cast.
void meadow(Plan& p)
{
    // Platforms: looping, once, waiting for the player.
    p.walker(wp::WP_PLATFORM, {1, 0, 100, 0, 0}, 3.0f, 0.5f);
    p.walker(wp::WP_PLATFORM, {0, 0, 100, 0, 1}, 3.0f, 0.5f);
    p.walker(wp::WP_PLATFORM, {0, 0, 100, 1, 2}, 3.0f, 0.5f);
    p.walker(wp::WP_FLEX_PLATFORM, {3, 50, 100, 0, 0, 0}, 2.0f, 0.5f);
    p.place(wp::WP_WHEEL_PLATFORM, {}, 1.0f);
    p.walker(wp::WP_SEAGULL, {0}, 3.0f, 3.0f);
    p.place(wp::WP_ROTATE_PLATFORM, {0}, 0.5f);
    p.walker(wp::WP_FALL_GROUND, {3}, 2.0f, 0.5f);
    p.place(wp::WP_FALL_OBJECT, {0, 0});
    // A stone block with a spring on it.
    const int rock = p.walker(wp::WP_HUGE_ROCK, {0, 0, 0, 0, 103}, 2.0f);
    const int bounce = p.add(wp::WP_BOUNCE, {p.at(rock).pos[0], p.at(rock).pos[1], 1.5f}, {1});
    p.at(bounce).link(static_cast<int16_t>(rock));
    p.place(wp::WP_CLOUD, {0, 0}, 1.0f);
    for (int16_t type = 0; type <= 10; ++type)
        p.place(wp::WP_ITEM, {type, 0}, 0.5f);
    p.walker(wp::WP_BONUS_ITEM, {0, 0, 3, 2, 1}, 1.0f, 1.0f);
    p.walker(wp::WP_FISH_BONUS, {}, 2.0f, 0.5f);
    p.place(wp::WP_POWER_UP_BONUS, {}, 0.5f);
    p.place(wp::WP_ITEM_SWITCH, {}, 0.0f);
    p.place(wp::WP_ITEM_STATUE, {0, 0, 0, 0});
    p.place(wp::WP_VALUABLE_BOX, {0, 0, 1, 2, 0});
    p.walker(wp::WP_BISCUIT, {2, 1, 1, 100}, 1.0f);
    p.walker(wp::WP_BISCUIT_ALT, {2, 1, 1}, 1.0f);
    p.place(wp::WP_BOOK, {0}, 0.5f);
    p.place(wp::WP_FIRE, {0, 0, 0});
    p.place(wp::WP_GUIDE_POST);
    p.place(wp::WP_SWITCH);
    // An eddy with the mobs it drives.
    const int eddy = p.place(wp::WP_EDDY);
    for (int k = 0; k < 2; ++k)
    {
        const int mob = p.walker(wp::WP_MOB, {1});
        p.at(eddy).link(static_cast<int16_t>(mob));
    }
    // A pair of gates, each linked to the other.
    const int gate = p.place(wp::WP_GATE, {0, 100});
    const int other = p.place(wp::WP_GATE, {0, 100});
    p.at(gate).link(static_cast<int16_t>(other));
    p.at(other).link(static_cast<int16_t>(gate));
    // A cut-scene actor a trigger's script moves between two markers.
    const int actor = p.place(wp::WP_TRAILER_ACTOR, {7});
    const Vec3 a = p.at(actor).pos;
    const int from = p.add(wp::WP_MARKER, a);
    const int to = p.add(wp::WP_MARKER, {a[0], a[1] + 2.0f, a[2]});
    const int16_t row = 0;
    p.lv.entry.script(row).action(SCRIPT_ACT_MOVE_ACTOR,
                                   {static_cast<int16_t>(actor), static_cast<int16_t>(from), static_cast<int16_t>(to),
                                    1500, 0, 0, 0});
    p.lv.waypoint(wp::WP_TRIGGER, {0, 4, 0}).area(0, {2, 2, 2}).scriptRow(row);
    for (int16_t type : {1, 2, 3, 4, 5, 10, 11, 16, 0})
        p.walker(wp::WP_MOB, {type});
    p.place(wp::WP_NPC_DANDELION, {0, 0, 0});
    p.place(wp::WP_LIGHT_BALL, {0}, 1.0f);
    p.endCannon();
}

// World 0, level 3: the flower and its fire.
void flowerBoss(Plan& p)
{
    const int flower = p.add(wp::WP_BOSS_FLOWER, {0, 18, 0});
    p.add(wp::WP_FIRE, {4, 18, 0}, {0, 0, 0});
    p.at(flower + 1).link(static_cast<int16_t>(flower));
}

// World 1, level 5: the sea.
void sea(Plan& p)
{
    p.place(wp::WP_MOB_SHELL, {0, 1});
    p.place(wp::WP_MOB_SHELL, {0, 2});
    p.walker(wp::WP_MOB_CANNON_PIRATE, {}, -2.0f);
    p.place(wp::WP_MOB_BALLOONFISH, {0, 0}, 1.0f);
    for (int16_t type : {12, 13})
        p.walker(wp::WP_MOB, {type});
    p.place(wp::WP_BLACK_HOLE, {0, 0, 0}, 1.0f);
    p.add(wp::WP_CHECKPOINT_ALT, {0, 30, 0});
    p.endCannon();
}

// World 1, level 7: the octopus, its tentacles and the mobs it throws.
void octopusBoss(Plan& p)
{
    const int octopus = p.add(wp::WP_BOSS_OCTOPUS, {0, 20, -1});
    for (float x : {-4.0f, 4.0f})
    {
        const int t = p.add(wp::WP_OCTOPUS_TENTACLE, {x, 20, 0});
        p.at(t).link(static_cast<int16_t>(p.next()));
        p.add(wp::WP_MARKER, {x, 12, 0});
    }
    for (int k = 0; k < 3; ++k)
    {
        const int mob = p.add(wp::WP_MOB, {2.0f * k - 2.0f, 24, 0}, {1});
        p.at(octopus).link(static_cast<int16_t>(mob));
    }
}

// World 2, level 9: honey fields.
void honey(Plan& p)
{
    p.place(wp::WP_MOB_SATELLITE, {0, 100, 100, 0}, 1.5f);
    p.add(wp::WP_CHECKPOINT_ALT2, {0, 30, 0});
    p.walker(wp::WP_MOB, {4});
    p.place(wp::WP_NPC_DANDELION, {0, 0, 0});
    p.endCannon();
}

// World 2, level 11: the bee and her way-point chain.
void beeBoss(Plan& p)
{
    const int bee = p.add(wp::WP_BOSS_BEE, {0, 12, 1});
    const int chain = p.lv.chain(wp::WP_MARKER, {{0, 28, 0.5f}, {0, 12, 0.5f}, {0, 28, 1}});
    p.at(bee).link(static_cast<int16_t>(chain));
}

// World 3, level 13: the snow mobs.
void snow(Plan& p)
{
    for (int16_t type : {14, 15})
        p.walker(wp::WP_MOB, {type});
    p.place(wp::WP_ITEM, {0, 0});
    p.endCannon();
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

// World 4, level 17: space.
void space(Plan& p)
{
    p.walker(wp::WP_UFO, {0, 0}, 3.0f, 1.0f);
    p.walker(wp::WP_UFO, {1, 0}, 3.0f, 1.0f);
    const Vec3 device = p.spot();
    p.add(wp::WP_REVERSE_GRAVITY_DEVICE, device);
    p.lv.gravityZone({device[0] - 1, device[1] - 1, 0}, {device[0] + 1, device[1] + 1, 4});
    p.lv.gravityZone({-LaneHalfWidth, 30, 0}, {LaneHalfWidth, 34, 6});
    p.walker(wp::WP_AUTO_TRACK_CANNON, {100}, -3.0f);
    for (int16_t type : {4, 10, 11})
        p.walker(wp::WP_MOB, {type});
    p.endCannon();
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
    p.walker(wp::WP_MOB_BOOMERANG, {}, -2.0f);
    p.walker(wp::WP_MOB_TONGUE, {1});
    p.place(wp::WP_NPC_DANDELION, {0, 0, 0});
    p.endCannon();
}

// World 5, level 25: the wizard with his mobs, and his dragon. The level
// starts a fixed camera that looks at the middle of the player's first path
// segment, and a player who leaves its view falls out of the level: the
// arena is centred there and spans less than the view, the wizard's home
// over the middle, his route to either side, the floor's two ends (where he
// comes down to call his mobs) within it. His fourteen mobs wait hidden
// along the lane (the order of his links: four bees, six walkers, four
// bees); the dragon, linked to him, waits at the far floor end.
void wizardBoss(Plan& p)
{
    const float mid = pathEnd(p.lv.level) / 4.0f;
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
    const int dragon = p.add(wp::WP_BOSS_DRAGON, {0, mid + 5.5f, 0});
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
    default: shortLevel(p, {16, 5}, true); break;
    }
}

const int k_bankFrames = 12;

//! A sprite bank of k_bankFrames frames of 32 pixels, animation k showing
//! frame k.
formats::BuiltBank spriteBank(int bank)
{
    formats::PictureBank b;
    for (int f = 0; f < k_bankFrames; ++f)
    {
        const uint32_t r = static_cast<uint32_t>(40 + (bank * 29 + f * 7) % 150);
        const uint32_t g = static_cast<uint32_t>(60 + (bank * 17 + f * 13) % 150);
        const uint32_t bl = static_cast<uint32_t>(200 - (bank * 29 + f * 7) % 150);
        b.pictures.push_back(Canvas(32, 32, 0xFF000000u | r << 16 | g << 8 | bl).picture());
        formats::SpriteAFrame shown;
        shown.frame = static_cast<uint16_t>(f);
        shown.duration = 4;
        b.anims.push_back({shown});
    }
    return formats::buildPictureBank(b);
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
    Plan p(level, isBossLevel(level) ? BossLength : OrdinaryLength);
    switch (level)
    {
    case 1: meadow(p); break;
    case 3: flowerBoss(p); break;
    case 5: sea(p); break;
    case 7: octopusBoss(p); break;
    case 9: honey(p); break;
    case 11: beeBoss(p); break;
    case 13: snow(p); break;
    case 15: snowmanBoss(p); break;
    case 17: space(p); break;
    case 19: ufoBoss(p); break;
    case 21: castle(p); break;
    case 25: wizardBoss(p); break;
    default: worldLevel(p, worldOf(level)); break;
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
