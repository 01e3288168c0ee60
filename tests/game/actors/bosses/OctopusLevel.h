#ifndef VELMORA_TESTS_OCTOPUS_LEVEL_H
#define VELMORA_TESTS_OCTOPUS_LEVEL_H

// Level 7 written for the octopus boss: the kit's player at the origin on a
// floor at z 0; the octopus's way point at (0, 10, 0) facing +x (link 0),
// its two tentacles reaching from y 10 to y 2 at x -3 and 3 (links 1, 2),
// its spit target at the origin (link 3) and two held mobs (links 4, 5);
// the models with 300 ms clips (the octopus's bones "bone70" and "bone57"
// for the held mobs, its head light under "Object01"), and the inks'.
// Loaded by DoLoad and restarted.

#include <vector>

#include "ActorFlags.h"
#include "CBossOctopus.h"
#include "CMob.h"
#include "COctopusInk.h"
#include "COctopusTentacle.h"
#include "MobWorld.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"

namespace velmora
{
namespace testing
{

const irr::core::vector3df k_octopusPos(0, 10, 0);
//! Way-point indices: the octopus, its facing marker, the tentacles and
//! their ends, the spit target, the held mobs.
const int k_octopusWp = 2;
const int k_tentacleAWp = 4;
const int k_tentacleBWp = 6;
const int k_spitTargetWp = 8;
const int k_heldMobWp[2] = {9, 10};
const int k_octopusClipMs = 300;
//! The held mobs' bones on the model.
const irr::core::vector3df k_bone70(-1, 0, 2);
const irr::core::vector3df k_bone57(1, 0, 2);

inline formats::ModelSpec octopusModel()
{
    formats::ModelSpec m(gameModelNames()(70));
    m.boxLo = {-1.5f, -1.5f, 0.0f};
    m.boxHi = {1.5f, 1.5f, 3.0f};
    m.child("bone70", k_bone70.X, k_bone70.Y, k_bone70.Z).child("bone57", k_bone57.X, k_bone57.Y, k_bone57.Z);
    // The head light: a mesh node below "Object01" (the body's own box).
    m.children.push_back(formats::NodeSpec("Object01").child(formats::NodeSpec("light").withMesh(0)));
    for (const char* c : {"idle", "throw_enemy", "throw_enemy_1", "idle_into_water", "idle_in_water", "spit_out_water",
                          "spit_ink_idle", "spit_ink", "spit_into_water", "tied_out_water", "tied", "tied_into_water",
                          "idle_out_water", "hurt", "hurt_into_water", "dead"})
        m.clip(c, k_octopusClipMs);
    return m;
}

//! Level 7 with the octopus; links 1 and 2 at tentacleKind way points and
//! links 4 and 5 at way points of mobKind (WP_MOB for real held mobs).
inline formats::LevelFiles octopusFiles(int tentacleKind = WP_OCTOPUS_TENTACLE, int mobKind = WP_MOB)
{
    formats::LevelFiles files = objectFiles(7);
    files.models.push_back(octopusModel());
    formats::ModelSpec tentacle(gameModelNames()(71));
    tentacle.boxLo = {-0.5f, -0.25f, 0.0f};
    tentacle.boxHi = {0.5f, 0.25f, 0.5f};
    files.models.push_back(tentacle);
    formats::ModelSpec ink(gameModelNames()(75));
    ink.boxLo = {-0.2f, -0.2f, -0.2f};
    ink.boxHi = {0.2f, 0.2f, 0.2f};
    ink.clip("bounce", k_octopusClipMs);
    files.models.push_back(ink);
    formats::ModelSpec mob = mobModel(8);
    mob.clip("spawn", k_octopusClipMs);
    files.models.push_back(mob);
    auto& lv = files.level;
    lv.waypoint(WP_BOSS_OCTOPUS, {k_octopusPos.X, k_octopusPos.Y, k_octopusPos.Z})
        .link(3)
        .link(k_tentacleAWp)
        .link(k_tentacleBWp)
        .link(k_spitTargetWp)
        .link(k_heldMobWp[0])
        .link(k_heldMobWp[1]);
    lv.waypoint(WP_MARKER, {1, 10, 0});
    lv.waypoint(tentacleKind, {-3, 10, 0.5f}).link(5);
    lv.waypoint(WP_MARKER, {-3, 2, 0.5f});
    lv.waypoint(tentacleKind, {3, 10, 0.5f}).link(7);
    lv.waypoint(WP_MARKER, {3, 2, 0.5f});
    lv.waypoint(WP_MARKER, {0, 0, 0});
    lv.waypoint(mobKind, {-6, 20, 0});
    lv.waypoint(mobKind, {6, 20, 0});
    return files;
}

struct OctopusLevel
{
    explicit OctopusLevel(const formats::LevelFiles& files = octopusFiles()) : world(files, 7)
    {
        if (!world.ready())
            return;
        octopus = world.actor<CBossOctopus>(k_octopusWp);
        tentacles[0] = world.actor<COctopusTentacle>(k_tentacleAWp);
        tentacles[1] = world.actor<COctopusTentacle>(k_tentacleBWp);
        for (int i = 0; i < 2; ++i)
            mobs[i] = world.actor<CMob>(k_heldMobWp[i]);
        SoundRecorder::clear();
    }

    bool ready() const { return octopus != nullptr; }
    CLevel& level() { return world.level(); }
    CBoy& boy() { return *world.boy; }
    LevelContext& bench() { return world.bench; }

    //! Frames of 30 ms until pred holds (at most max); the count run.
    template <class Pred>
    int until(Pred pred, int max = 3000)
    {
        int n = 0;
        while (!pred() && n < max)
            bench().frame(30), ++n;
        return n;
    }
    //! Frames until the octopus is in the state.
    int untilState(int state, int max = 3000)
    {
        return until([&] { return octopus->m_State == state; }, max);
    }
    //! A MSG_ATTACKED of the kind at the position into the octopus's inbox.
    void attack(int kind, const irr::core::vector3df& at = irr::core::vector3df(0, 10, 3))
    {
        MsgObject m = {};
        m.m_MsgId = MSG_ATTACKED;
        m.m_bHasExtra = true;
        m.m_Extra.m_Vec = at;
        m.m_Extra.m_Int = kind;
        octopus->ReciveMsg(&m);
    }
    //! Shot k of a volley of n spat now; the ink, or null when none flies.
    COctopusInk* spit(int n, int k)
    {
        octopus->m_SpitNumber = n;
        octopus->m_SpitCount = k + 1;
        octopus->SpitAttack();
        for (CDynamicObject* a : inks())
            if (a->m_bVisible && a->m_State == COctopusInk::STATE_LAUNCH)
                return dynamic_cast<COctopusInk*>(a);
        return nullptr;
    }
    std::vector<CDynamicObject*> inks()
    {
        std::vector<CDynamicObject*> out;
        for (int i = 0; i < level().m_nBulletCount; ++i)
            if (level().m_pBulletKinds[i] == BULLET_OCTOPUS_INK)
                out.push_back(level().FindObj(level().m_pBulletUids[i]));
        return out;
    }

    ObjectLevel world;
    CBossOctopus* octopus = nullptr;
    COctopusTentacle* tentacles[2] = {nullptr, nullptr};
    CMob* mobs[2] = {nullptr, nullptr};
};

} // namespace testing
} // namespace velmora

#endif
