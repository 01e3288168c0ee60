#ifndef VELMORA_TESTS_SUPPORT_ACTOR_KIT_H
#define VELMORA_TESTS_SUPPORT_ACTOR_KIT_H

// Header only: it needs the game's level and actors, which only the game's
// test programs link.
//
// Actors for tests: one that records the messages it handles, and actors
// made from a model file the way the level's factory makes them, then
// registered with the level.
//
//   LevelContext bench(files);
//   RecordingActor* a = makeActor<RecordingActor>(bench, 20, formats::wp::WP_STATIC_OBJECT, {0, 5, 0}, 7);
//   a->onMessage = [](RecordingActor& self, const MsgObject& m) { ... };
//   showActor(bench.scene(), a); // in the scene: the frames animate its clips

#include <functional>
#include <utility>
#include <vector>

#include "ActorFactory.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "LevelContext.h"
#include "Scene3d.h"

namespace velmora
{
namespace testing
{

//! A level of its own, without files, that is the actors' level
//! (CDynamicObject::g_pLevel) while it lives: for actors without models.
struct ActorLevel
{
    ActorLevel() { CDynamicObject::g_pLevel = &level; }
    ~ActorLevel() { CDynamicObject::g_pLevel = nullptr; }
    ActorLevel(const ActorLevel&) = delete;
    ActorLevel& operator=(const ActorLevel&) = delete;

    CLevel level;
};

//! Creators of the test's for actor kinds while it lives (the factory's
//! table is process-wide): each kind's creator as the guard first found it
//! comes back at the end.
class CreatorSwap
{
public:
    CreatorSwap() = default;
    CreatorSwap(int kind, ActorCreator creator) { set(kind, creator); }
    ~CreatorSwap()
    {
        for (auto it = Old.rbegin(); it != Old.rend(); ++it)
            RegisterActorCreator(it->first, it->second);
    }
    CreatorSwap(const CreatorSwap&) = delete;
    CreatorSwap& operator=(const CreatorSwap&) = delete;

    void set(int kind, ActorCreator creator)
    {
        bool kept = false;
        for (const auto& o : Old)
            kept = kept || o.first == kind;
        if (!kept)
            Old.push_back({kind, FindActorCreator(kind)});
        RegisterActorCreator(kind, creator);
    }

private:
    std::vector<std::pair<int, ActorCreator>> Old;
};

//! An actor that keeps a copy of every message it handles, in order; a test
//! may give it a reaction, run after the copy is kept.
class RecordingActor : public CDynamicObject
{
public:
    explicit RecordingActor(int typeId = 20) : CDynamicObject(typeId) {}

    void OnMessage(MsgObject* msg) override
    {
        received.push_back(*msg);
        if (onMessage)
            onMessage(*this, *msg);
    }

    //! The ids handled so far.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const MsgObject& m : received)
            out.push_back(m.m_MsgId);
        return out;
    }

    std::vector<MsgObject> received;
    std::function<void(RecordingActor&, const MsgObject&)> onMessage;
};

//! A new actor of class T (constructed from typeId and args) made as the
//! factory makes the actor of a way point: way-point id, position, the
//! model of typeId through the scene, the model box (following "Bone1" for
//! type 17), the end-of-clip callback, the spawn point, the root node turned
//! and placed. Then the level registers it with kind. Null when the level
//! refuses it (the level deleted it).
template <class T, class... Args>
T* makeActor(CLevel& level, Scene3d& scene, int typeId, int kind, const irr::core::vector3df& pos,
             int waypointId = -1, Args&&... args)
{
    T* actor = new T(typeId, std::forward<Args>(args)...);
    actor->m_WaypointId = waypointId;
    actor->m_Pos = actor->m_LastPos = pos;
    LoadActorModel(*actor, scene);
    actor->UpdateDisplayMatrix();
    return level.AddActor(actor, kind) ? actor : nullptr;
}

//! The same in the bench's level and scene.
template <class T, class... Args>
T* makeActor(LevelContext& bench, int typeId, int kind, const irr::core::vector3df& pos, int waypointId = -1,
             Args&&... args)
{
    return makeActor<T>(bench.level(), bench.scene(), typeId, kind, pos, waypointId, std::forward<Args>(args)...);
}

//! A new projectile of class T made as the factory makes a pooled bullet:
//! parked at k_magic, the model of typeId, the end-of-clip callback, the
//! model box and the root hidden when there is a root, the spawn point at
//! the parking place. Not registered: fillBulletPool does that.
template <class T, class... Args>
T* makeBullet(Scene3d& scene, int typeId, Args&&... args)
{
    T* bullet = new T(typeId, std::forward<Args>(args)...);
    // Any kind but the fire ball: the model of the type id.
    LoadBulletModel(*bullet, 0, scene);
    return bullet;
}

//! The level's bullet pool, slot after slot: (bullet kind, projectile, or
//! null for a slot whose projectile could not be made). Each projectile is
//! registered with its kind; the pool must be empty before.
inline void fillBulletPool(CLevel& level, const std::vector<std::pair<int, CDynamicObject*>>& slots)
{
    const int n = static_cast<int>(slots.size());
    level.m_nBulletCount = n;
    level.m_pBulletUids = new int[n];
    level.m_pBulletUsed = new bool[n];
    level.m_pBulletKinds = new int[n];
    for (int i = 0; i < n; ++i)
    {
        CDynamicObject* b = slots[i].second;
        const bool registered = b && level.AddActor(b, slots[i].first);
        level.m_pBulletUids[i] = registered ? static_cast<int>(b->m_ActorUid) : -1;
        level.m_pBulletUsed[i] = false;
        level.m_pBulletKinds[i] = slots[i].first;
    }
}

//! Hangs the actor's root node below the level root when it has no parent,
//! as the level shows an actor in range; the scene's frames then animate it.
inline void showActor(Scene3d& scene, CDynamicObject* actor)
{
    if (actor->m_pNode && !actor->m_pNode->getParent() && scene.m_pLevelRoot)
        scene.m_pLevelRoot->addChild(actor->m_pNode);
}

} // namespace testing
} // namespace velmora

#endif
