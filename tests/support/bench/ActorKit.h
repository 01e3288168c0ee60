#ifndef VELMORA_TESTS_SUPPORT_ACTOR_KIT_H
#define VELMORA_TESTS_SUPPORT_ACTOR_KIT_H

// Header only: it needs the game's level and actors, which only the game's
// test programs link.
//
// Actors for tests: one that records the messages it handles, and actors
// made from a model file the way the level's factory makes them, then
// registered with the level.
//
//   RecordingActor* a = makeActor<RecordingActor>(level, scene, 20, WP_KIND, {0, 5, 0}, 7);
//   a->onMessage = [](RecordingActor& self, const MsgObject& m) { ... };

#include <functional>
#include <utility>
#include <vector>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "ITimelineController.h"
#include "Scene3d.h"

namespace velmora
{
namespace testing
{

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
    scene.LoadMeshSceneNode(typeId, actor->m_pTimeline, actor->m_pMeshNode, actor->m_pNode);
    actor->InitBBox();
    if (typeId == 17)
        actor->m_BoxMode = 1;
    if (actor->m_pTimeline)
    {
        actor->m_pTimeline->Callback = &CDynamicObject::AnimCtrlCallback;
        actor->m_pTimeline->CallbackUserData = actor;
    }
    actor->m_SpawnPos = actor->m_Pos;
    actor->UpdateDisplayMatrix();
    return level.AddActor(actor, kind) ? actor : nullptr;
}

} // namespace testing
} // namespace velmora

#endif
