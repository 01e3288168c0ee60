#ifndef VELMORA_TESTS_BEE_LEVEL_H
#define VELMORA_TESTS_BEE_LEVEL_H

// Level 11 written for the bee boss: the kit's player at the origin on a
// floor at z 0, the bee's way point at arena point 1 with the chain of
// markers to points 2, 3 and 4, the bee's and its shots' models. Loaded by
// DoLoad and restarted; before its first frame the bee is put at its home
// (point 0), as the boss introduction leaves it.

#include <string>
#include <vector>

#include "ActorFlags.h"
#include "BossLevel.h"
#include "CBossBee.h"
#include "CBossBeeBullet.h"
#include "CBullet.h"
#include "CLevel.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"

namespace velmora
{
namespace testing
{

//! The arena: home high in the middle, the pierce from the right (small y)
//! at height 1, the pierce from the left at height 0.5.
const irr::core::vector3df k_beeHome(0, 10, 6);
const irr::core::vector3df k_beePoints[4] = {{0, 2, 1}, {0, 18, 0.5f}, {0, 2, 0.5f}, {0, 18, 1}};
//! Way-point index of the bee (its chain follows).
const int k_beeWp = 2;
//! Clip length of the bee's clips, the die clip's own.
const int k_beeClipMs = 300;
const int k_beeDieClipMs = 600;

inline formats::LevelFiles beeFiles()
{
    formats::LevelFiles files = objectFiles(11);
    formats::ModelSpec bee(gameModelNames()(67));
    bee.boxLo = {-0.5f, -0.5f, 0.0f};
    bee.boxHi = {0.5f, 0.5f, 1.0f};
    bee.child("Bone15", 0, -0.4f, 0.5f).child("Bone12", 0, 0.4f, 0.5f);
    for (const char* c : {"idle_fly", "fly_knife", "idle_1", "pierce_pre_r", "pierce_pre_l", "pierce_attack_r",
                          "pierce_attack_l", "pierce_pre_ver", "pierce_attack_ver", "hurt"})
        bee.clip(c, k_beeClipMs);
    bee.clip("die", k_beeDieClipMs);
    files.models.push_back(bee);
    for (int type : {68, 69})
    {
        formats::ModelSpec shot(gameModelNames()(type));
        shot.boxLo = {-0.05f, -0.1f, -0.1f};
        shot.boxHi = {0.05f, 0.1f, 0.1f};
        files.models.push_back(shot);
    }
    auto& lv = files.level;
    lv.waypoint(WP_BOSS_BEE, {0, 2, 1}).link(3);
    lv.waypoint(WP_MARKER, {0, 18, 0.5f}).link(4);
    lv.waypoint(WP_MARKER, {0, 2, 0.5f}).link(5);
    lv.waypoint(WP_MARKER, {0, 18, 1});
    return files;
}

//! The big diamonds of the pool: plain bullets (their class is not the
//! bee's concern) with the shot's model, so that they have a node.
inline CDynamicObject* makePlainBullet(const ActorRecipe&)
{
    return new CBullet(68);
}

struct BeeLevel : BossLevelKit<BeeLevel>
{
    explicit BeeLevel(const formats::LevelFiles& files = beeFiles())
        : diamonds(BULLET_THROWN_BIG_DIAMOND, &makePlainBullet), world(files, 11)
    {
        if (!world.ready())
            return;
        bee = world.actor<CBossBee>(k_beeWp);
        if (!bee)
            return;
        bee->m_Pos = k_beeHome;
        bee->UpdateBBox();
        boy().m_Pos = irr::core::vector3df(0, 0, 0);
        level().m_nDiamonds = 30;
        SoundRecorder::clear();
    }

    bool ready() const { return bee != nullptr; }
    //! A MSG_ATTACKED with the payload position at into the bee's inbox.
    void attack(const irr::core::vector3df& at = irr::core::vector3df(0, 10, 6)) { sendTo(bee, MSG_ATTACKED, at); }

    CreatorSwap diamonds;
    ObjectLevel world;
    CBossBee* bee = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
