#ifndef VELMORA_TESTS_MOB_WORLD_H
#define VELMORA_TESTS_MOB_WORLD_H

// A bench level for the mobs: the kit's player (a real CBoy, kept still
// unless a test moves him), the mob models with short clips, a stone pool,
// way points written into the level's entry and made into actors by the
// factory, and the frame loop over the level's active list. Messages the
// mobs send the player wait in his inbox, where the tests read them.

#include <string>
#include <utility>
#include <vector>

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CStone.h"
#include "ISceneManager.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"
#include "StandingObjectKit.h"
#include "WaypointKinds.h"

namespace velmora
{
namespace testing
{

//! Clips of every mob model, each this long unless a test says otherwise.
const int k_mobClipMs = 300;

//! A model of the type with a 1 x 1 x 1 box standing on its position and
//! the mobs' clips.
inline formats::ModelSpec mobModel(int type, int clipMs = k_mobClipMs)
{
    formats::ModelSpec m(gameModelNames()(type));
    m.boxLo = {-0.5f, -0.5f, 0.0f};
    m.boxHi = {0.5f, 0.5f, 1.0f};
    // The box stands on the position (no "Bone1" for the box to follow).
    m.scopeBone = "";
    m.children.push_back(formats::NodeSpec("Object01"));
    for (const char* c : {"idle", "walk", "turn", "dead", "pre_electricity", "electricity", "swim", "swim_1",
                          "jump_up", "slide", "stone_good", "stone_bad", "stone_crash"})
        m.clip(c, clipMs);
    return m;
}

//! The kit's files at the level index with the mob models (types 8-101
//! that the mobs use, the stone, a biscuit and the hosts).
inline formats::LevelFiles mobFiles(int level, int deadClipMs = k_mobClipMs)
{
    formats::LevelFiles files = kitFiles(level);
    for (int type : {8, 17, 18, 19, 22, 40, 47, 55, 56, 60, 82, 86, 99, 100, 101, 23, 33, 9, 77})
    {
        formats::ModelSpec m = mobModel(type);
        if (deadClipMs != k_mobClipMs)
        {
            m.clips.clear();
            for (const char* c : {"idle", "walk", "turn", "stone_good"})
                m.clip(c, k_mobClipMs);
            m.clip("dead", deadClipMs);
        }
        files.models.push_back(m);
    }
    return files;
}

struct MobWorld
{
    //! files with its way points, at its level index; the collision of
    //! spec; `stones` stones in the pool, then the factory's projectiles of
    //! each (bullet kind, count) of bullets; the player at playerPos. With
    //! cannon balls among them the folder gets the sprite banks (the balls
    //! are sprite actors) and the effects their pools.
    MobWorld(const formats::LevelFiles& files, const formats::LevelSpec& spec, int stones = 2,
             const irr::core::vector3df& playerPos = irr::core::vector3df(0, -20, 0),
             const std::vector<std::pair<int, int>>& bullets = {})
        : bench(files, atLevel(files.level.level))
    {
        if (!bench.ok() || bench.loadResource() != 0 || !bench.buildWorld(spec))
            return;
        bool cannonBalls = false;
        for (const auto& kind : bullets)
            cannonBalls = cannonBalls || (kind.first == BULLET_CANNON_BALL && kind.second > 0);
        if (cannonBalls)
        {
            if (!writeSpriteBanks(bench.folder()))
                return;
            bench.effects().Create();
        }
        // No camera: nothing is out of view unless a test sets one.
        bench.scene().m_pSceneManager->setActiveCamera(nullptr);
        boy = makeActor<CBoy>(bench, 0, WP_PLAYER, playerPos);
        if (!boy)
            return;
        boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
        boy->m_FaceDir = irr::core::vector3df(0, 1, 0);
        level().m_pPlayer = boy;
        std::vector<std::pair<int, CDynamicObject*>> pool;
        for (int i = 0; i < stones; ++i)
        {
            CDynamicObject* s = CDynamicObject::CreateBulletObj(BULLET_STONE, nullptr, &bench.scene());
            pool.push_back({BULLET_STONE, s});
        }
        for (const auto& kind : bullets)
            for (int i = 0; i < kind.second; ++i)
                pool.push_back({kind.first, CDynamicObject::CreateBulletObj(kind.first, nullptr, &bench.scene())});
        fillBulletPool(level(), pool);
        for (auto& slot : pool)
        {
            if (!slot.second)
                continue;
            level().m_ActiveList.push_back(slot.second);
            showActor(bench.scene(), slot.second);
        }
        bench.onUpdate = [this](unsigned int dt) {
            for (irr::u32 i = 0; i < level().m_ActiveList.size(); ++i)
            {
                CDynamicObject* a = level().m_ActiveList[i];
                a->m_Step = dt / 1000.0f;
                a->Update(dt);
            }
            if (movePlayer)
            {
                boy->m_Step = dt / 1000.0f;
                boy->Update(dt);
            }
        };
        SoundRecorder::clear();
        ready = true;
    }

    CLevel& level() { return bench.level(); }

    //! The actor the factory makes of way point index i (registered, in the
    //! frames, in the scene); null when the factory makes none.
    template <class T = CDynamicObject>
    T* make(int i)
    {
        WAYPOINT* wp = &bench.resource().m_pWaypoints[i];
        CDynamicObject* a = CDynamicObject::CreateObj(wp, &bench.resource(), &bench.scene(), {}, 0);
        if (!a || !level().AddActor(a, wp->kind))
            return nullptr;
        level().m_ActiveList.push_back(a);
        showActor(bench.scene(), a);
        return dynamic_cast<T*>(a);
    }

    //! The messages waiting in the actor's inbox, oldest first.
    static std::vector<MsgObject> inbox(const CDynamicObject* a)
    {
        std::vector<MsgObject> out;
        for (int i = a->m_InboxRead; i != a->m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
            out.push_back(a->m_Inbox[i]);
        return out;
    }
    //! The ids waiting in the player's inbox; with clear the inbox empties.
    std::vector<int> toPlayer(bool clear = true)
    {
        std::vector<int> ids;
        for (const MsgObject& m : inbox(boy))
            ids.push_back(m.m_MsgId);
        if (clear)
            boy->m_InboxRead = boy->m_InboxWrite;
        return ids;
    }

    //! A message into the actor's inbox, with an integer payload unless
    //! bare.
    static void post(CDynamicObject* a, int id, int value, bool bare = false,
                     const irr::core::vector3df& vec = irr::core::vector3df())
    {
        MsgObject m = {};
        m.m_MsgId = id;
        m.m_bHasExtra = !bare;
        m.m_Extra.m_Int = value;
        m.m_Extra.m_Vec = vec;
        a->ReciveMsg(&m);
    }

    //! Frames of dt until pred holds (at most max); the count run.
    template <class Pred>
    int until(Pred pred, int max = 200, unsigned dt = 33)
    {
        int n = 0;
        while (!pred() && n < max)
            bench.frame(dt), ++n;
        return n;
    }

    LevelContext bench;
    CBoy* boy = nullptr;
    bool movePlayer = false;
    bool ready = false;
};

} // namespace testing
} // namespace velmora

#endif
