#ifndef VELMORA_TESTS_STANDING_OBJECT_KIT_H
#define VELMORA_TESTS_STANDING_OBJECT_KIT_H

// What the tests of the see-saw, the falling pieces, the stone block, the
// spring and the cloud share: model files by type, a sprite library whose
// banks all have five short animations, a level of way points loaded through
// DoLoad with a recording actor standing in for the player, a frame of one
// actor as the level runs it, and the messages waiting in an inbox.

#include <initializer_list>
#include <string>
#include <vector>

#include "ActorKit.h"
#include "InboxWaiting.h"
#include "ObjectModels.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "LevelBuilder.h"
#include "LevelContext.h"
#include "SoundRecorder.h"
#include "SpriteBanks.h"
#include "WaypointKinds.h"

namespace velmora
{
namespace testing
{

//! One frame of an actor as the level runs it: the step, then Update.
inline void step(CDynamicObject* a, long dt)
{
    a->m_Step = static_cast<float>(dt) / 1000.0f;
    a->Update(dt);
}

//! A message handed straight to the actor's inbox, as the level delivers a
//! due one; the sender is the level's player when there is one.
inline void deliver(CDynamicObject* to, int msgId, int value = 0)
{
    MsgObject m = {};
    m.m_MsgId = msgId;
    CDynamicObject* player = CDynamicObject::g_pLevel ? CDynamicObject::g_pLevel->m_pPlayer : nullptr;
    m.m_SenderUid = player ? player->m_ActorUid : 0xFFFFFFFFu;
    m.m_ReceiverUid = to->m_ActorUid;
    m.m_bHasExtra = true;
    m.m_Extra.m_Int = value;
    to->ReciveMsg(&m);
}

//! The files with the kit's player models and his way point (the next
//! index, at `at`) added: a level loads only with a player.
inline formats::LevelFiles withKitPlayer(formats::LevelFiles files, const formats::Vec3& at = {0, -40, 0})
{
    for (const formats::ModelSpec& m : formats::PlayerKit().models(gameModelNames()))
        files.models.push_back(m);
    auto& e = files.level.entry;
    e.waypoint(static_cast<int16_t>(e.waypoints.size()), at).kindIs(WP_PLAYER);
    return files;
}

//! A level of way points and models loaded through DoLoad (the level's
//! collision from files.level; the kit's player made far away), with a
//! recording actor of a 0.6 x 0.6 x 1.2 box standing in as the level's
//! player at playerAt.
struct StandInLevel
{
    StandInLevel(const formats::LevelFiles& files, const irr::core::vector3df& playerAt, bool sprites = false)
        : bench(withKitPlayer(files))
    {
        if (!bench.ok() || (sprites && !writeSpriteBanks(bench.folder())) || !bench.loadLevel())
            return;
        player = makeActor<RecordingActor>(bench, 20, WP_PLAYER, playerAt);
        if (!player)
            return;
        player->m_ModelBox = irr::core::aabbox3df(-0.3f, -0.3f, 0.0f, 0.3f, 0.3f, 1.2f);
        player->m_BoxMode = 2;
        player->UpdateBBox();
        bench.level().m_pPlayer = player;
        SoundRecorder::clear();
    }

    bool ready() const { return player != nullptr; }
    CLevel& level() { return bench.level(); }
    //! The actor made from way point id, as class T (null when none).
    template <class T>
    T* actor(int wpId)
    {
        return level().FindObjAs<T>(level().GetObjUidOnWaypiont(wpId));
    }
    //! Moves the stand-in player.
    void putPlayer(const irr::core::vector3df& p)
    {
        player->m_Pos = player->m_LastPos = p;
        player->UpdateBBox();
    }

    LevelContext bench;
    RecordingActor* player = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
