#ifndef VELMORA_TESTS_FLOWER_LEVEL_H
#define VELMORA_TESTS_FLOWER_LEVEL_H

// Level 3 written for the flower boss: the kit's player at the origin on a
// floor at z 0, the flower's way point at (0, 10, 0) facing the player, a
// fire linked to it, the flower's model (its body bone "Bone11" and head
// bone "Bone12") with 300 ms clips, and the seeds' model. Loaded by DoLoad
// and restarted.

#include <vector>

#include "ActorFlags.h"
#include "BossLevel.h"
#include "CBossFlower.h"
#include "CBossFlowerHead.h"
#include "CLevel.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"

namespace velmora
{
namespace testing
{

const irr::core::vector3df k_flowerPos(0, 10, 0);
//! Way-point index of the flower (the fire's follows).
const int k_flowerWp = 2;
const int k_flowerFireWp = 3;
const int k_flowerClipMs = 300;
//! Where the head bone sits on the model.
const irr::core::vector3df k_flowerHeadBone(0, 0, 3);

inline formats::LevelFiles flowerFiles()
{
    formats::LevelFiles files = objectFiles(3);
    formats::ModelSpec flower(gameModelNames()(46));
    flower.boxLo = {-1.0f, -1.0f, 0.0f};
    flower.boxHi = {1.0f, 1.0f, 3.0f};
    flower.child("Bone11", 0, 0, 1).child("Bone12", k_flowerHeadBone.X, k_flowerHeadBone.Y, k_flowerHeadBone.Z);
    for (const char* c : {"idle", "attack_pre", "attack", "resume_1", "tire_pre", "tire", "resume", "hurt", "die"})
        flower.clip(c, k_flowerClipMs);
    files.models.push_back(flower);
    formats::ModelSpec seed(gameModelNames()(25));
    seed.boxLo = {-0.1f, -0.1f, -0.1f};
    seed.boxHi = {0.1f, 0.1f, 0.1f};
    for (const char* c : {"jet", "open", "fall"})
        seed.clip(c, k_flowerClipMs);
    files.models.push_back(seed);
    for (int type : {29, 50, 64})
    {
        formats::ModelSpec fire(gameModelNames()(type));
        fire.boxLo = {-0.3f, -0.3f, 0.0f};
        fire.boxHi = {0.3f, 0.3f, 1.0f};
        files.models.push_back(fire);
    }
    auto& lv = files.level;
    lv.waypoint(WP_BOSS_FLOWER, {k_flowerPos.X, k_flowerPos.Y, k_flowerPos.Z});
    lv.waypoint(WP_FIRE, {4, 10, 0}).withParams({0, 0, 0}).link(k_flowerWp);
    return files;
}

struct FlowerLevel : BossLevelKit<FlowerLevel>
{
    explicit FlowerLevel(const formats::LevelFiles& files = flowerFiles()) : world(files, 3)
    {
        if (!world.ready())
            return;
        flower = world.actor<CBossFlower>(k_flowerWp);
        if (flower)
            head = level().FindObjAs<CBossFlowerHead>(flower->m_ActorUid + 1);
        SoundRecorder::clear();
    }

    bool ready() const { return flower != nullptr && head != nullptr; }
    //! A MSG_ATTACKED with a payload into an actor's inbox.
    static void attack(CDynamicObject* to, const irr::core::vector3df& at = irr::core::vector3df(0, 10, 3))
    {
        sendTo(to, MSG_ATTACKED, at);
    }

    ObjectLevel world;
    CBossFlower* flower = nullptr;
    CBossFlowerHead* head = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
