#ifndef VELMORA_TESTS_UFO_LEVEL_H
#define VELMORA_TESTS_UFO_LEVEL_H

// Writer-made levels for the UFO boss and the auto-track cannon, with the
// kit's player on the floor at z 0. Level 19: the UFO's way point at arena
// point 1 with the chain of markers to points 2-6, its model with its clips,
// "Plane02" and "Cylinder01"; optionally auto-track cannons. Before its
// first frame the UFO is put at its start (point 0) and the player in the
// arena's middle, under the hover point: the level animates a boss whose
// node it has taken out of the scene only while the boss is within its
// range of the player (15 units here), and the pass ends lie 6 units to
// either side. Without the UFO the player stays at the origin.

#include <string>
#include <vector>

#include "ActorFlags.h"
#include "BossLevel.h"
#include "CAutoTrackCannon.h"
#include "CAutoTrackCannonBall.h"
#include "CBossUFO.h"
#include "CBossUFOBlow.h"
#include "CLevel.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"

namespace velmora
{
namespace testing
{

//! The UFO's start, and arena points 1-6: the hover, the pass ends, the
//! floor of the blows, the ends of the blow lines.
const irr::core::vector3df k_ufoStart(0, 10, 5);
const irr::core::vector3df k_ufoPoints[6] = {{0, 10, 3}, {0, 4, 3}, {0, 16, 3},
                                             {0, 10, 0}, {0, 6, 0}, {0, 14, 0}};
//! Where the UFO level puts the player.
const irr::core::vector3df k_ufoPlayer(0, 10, 0);
//! Way-point index of the UFO (its chain follows).
const int k_ufoWp = 2;
const int k_ufoClipMs = 300;

inline formats::LevelFiles ufoFiles(int level = 19, bool ufo = true)
{
    formats::LevelFiles files = objectFiles(level);
    formats::ModelSpec cannon(gameModelNames()(92));
    cannon.clip("idle", 600).clip("fire", 400);
    files.models.push_back(cannon);
    if (!ufo)
        return files;
    formats::ModelSpec model(gameModelNames()(95));
    model.boxLo = {-0.5f, -0.5f, 0.0f};
    model.boxHi = {0.5f, 0.5f, 0.5f};
    model.child("Plane02", 0, 0, 0).child("Cylinder01", 0, 0, 0.2f);
    for (const char* c : {"fly", "prepare_1", "attack_1", "back_1", "prepare_2", "attack_2", "attack_22",
                          "prepare_fire", "back_2", "prepare_3", "attack_3", "back_3"})
        model.clip(c, k_ufoClipMs);
    files.models.push_back(model);
    auto& lv = files.level;
    lv.waypoint(WP_BOSS_UFO, v3(k_ufoPoints[0])).link(3);
    for (int i = 1; i < 6; ++i)
    {
        auto& wp = lv.waypoint(WP_MARKER, v3(k_ufoPoints[i]));
        if (i < 5)
            wp.link(3 + i);
    }
    return files;
}

//! Adds an auto-track cannon way point at p (its speed parameter given),
//! linked to a marker at linkTo: its index.
inline int addCannon(formats::LevelFiles& files, const irr::core::vector3df& p, int speed,
                     const irr::core::vector3df& linkTo)
{
    auto& lv = files.level;
    const int id = static_cast<int>(lv.entry.waypoints.size());
    lv.waypoint(WP_AUTO_TRACK_CANNON, v3(p)).withParams({static_cast<int16_t>(speed)}).link(id + 1);
    lv.waypoint(WP_MARKER, v3(linkTo));
    return id;
}

//! One frame of one actor as the level runs it: the step, then Update.
inline void stepActor(CDynamicObject* a, long dt = 30)
{
    a->m_Step = static_cast<float>(dt) / 1000.0f;
    a->Update(dt);
}

//! Messages of that id waiting in the actor's inbox.
inline int waitingIn(const CDynamicObject* a, int msgId)
{
    int n = 0;
    for (int i = a->m_InboxRead; i != a->m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        n += a->m_Inbox[i].m_MsgId == msgId ? 1 : 0;
    return n;
}

struct UfoLevel : BossLevelKit<UfoLevel>
{
    explicit UfoLevel(const formats::LevelFiles& files = ufoFiles(), int level = 19) : world(files, level, true)
    {
        if (!world.ready())
            return;
        ufo = world.actor<CBossUFO>(k_ufoWp);
        if (ufo)
        {
            ufo->m_Pos = k_ufoStart;
            ufo->UpdateBBox();
        }
        boy().m_Pos = boy().m_LastPos = ufo ? k_ufoPlayer : irr::core::vector3df(0, 0, 0);
        boy().UpdateBBox();
        SoundRecorder::clear();
    }

    bool ready() const { return world.ready(); }
    ObjectLevel world;
    CBossUFO* ufo = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
