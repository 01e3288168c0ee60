#ifndef VELMORA_TESTS_RIDE_FIXTURE_H
#define VELMORA_TESTS_RIDE_FIXTURE_H

// A bench level for the actors the player rides: a floor at z 0 over a wide
// lane, the models of the platforms, the flexing row, the wheel, the seagull
// and the UFO, and the kit's player made from his way point but not run, so
// a test puts him where it wants him and reads what he was sent. The level's
// way points come from the test; actors are made through the factory.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "ISceneManager.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "RideFiles.h"
#include "Scene3d.h"
#include "Shapes.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

namespace ride
{

namespace formats = velmora::formats;
using irr::core::vector3df;

inline void ExpectNear(const vector3df& a, const vector3df& b, float eps, const std::string& what = "")
{
    EXPECT_NEAR(a.X, b.X, eps) << what;
    EXPECT_NEAR(a.Y, b.Y, eps) << what;
    EXPECT_NEAR(a.Z, b.Z, eps) << what;
}

//! The level of the bench loaded by DoLoad and restarted, its frames
//! through CLevel::Update; the first actor of class T, or null.
template <class T>
T* LoadAndRun(velmora::testing::LevelContext& bench)
{
    if (!bench.ok() || !bench.loadLevel())
        return nullptr;
    T* found = nullptr;
    for (irr::u32 i = 0; i < bench.level().m_Actors.size() && !found; ++i)
        found = dynamic_cast<T*>(bench.level().m_Actors[i]);
    bench.level().Restart(false);
    bench.onUpdate = [&bench](unsigned int dt) { bench.level().Update(static_cast<long>(dt)); };
    return found;
}

//! The bench over files whose way points the test wrote; the player of way
//! point `playerWp` (the test writes it) stands still.
struct World
{
    explicit World(const formats::LevelFiles& files, int levelIndex = 1)
        : bench(files, velmora::testing::atLevel(levelIndex))
    {
        ResetActorFlags();
        if (!bench.ok() || bench.loadResource() != 0 || !bench.loadScene())
            return;
        bench.scene().m_pSceneManager->setActiveCamera(nullptr);
        bench.effects().Create();
        CGameResource& res = bench.resource();
        for (int i = 0; i < res.m_nWaypoints; ++i)
            if (res.m_pWaypoints[i].kind == WP_PLAYER && !boy)
                boy = dynamic_cast<CBoy*>(make(i));
        if (boy)
        {
            level().m_pPlayer = boy;
            boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
            boy->m_Speed = vector3df(0, 0, 0);
        }
        bench.onUpdate = [this](unsigned int dt) {
            if (before)
                before();
            for (CDynamicObject* a : run)
            {
                a->m_Step = static_cast<float>(dt) / 1000.0f;
                a->Update(static_cast<long>(dt));
            }
        };
    }

    CLevel& level() { return bench.level(); }

    //! The actor of way point index i through the factory, registered with
    //! its kind; index as the level passes it.
    CDynamicObject* make(int i, int index = 0, vector3df offset = vector3df())
    {
        WAYPOINT* wp = &bench.resource().m_pWaypoints[i];
        CDynamicObject* a = CDynamicObject::CreateObj(wp, &bench.resource(), &bench.scene(), offset, index);
        return a && level().AddActor(a, wp->kind) ? a : nullptr;
    }

    //! make, run every frame, restarted as a level start does.
    template <class T>
    T* add(int i, int index = 0, vector3df offset = vector3df())
    {
        T* a = dynamic_cast<T*>(make(i, index, offset));
        if (a)
        {
            a->ReInit();
            run.push_back(a);
        }
        return a;
    }

    //! The player with his feet on the actor's top at its centre (dx, dy
    //! off), resting.
    void standOn(CDynamicObject* a, float dx = 0, float dy = 0)
    {
        const vector3df top(a->m_Pos.X + dx, a->m_Pos.Y + dy, a->GetBox().MaxEdge.Z);
        place(top);
    }
    //! The player with his feet at p.
    void place(const vector3df& feet)
    {
        boy->m_Pos = feet;
        boy->m_Pos.Z += feet.Z - boy->GetBox().MinEdge.Z;
        boy->m_LastPos = boy->m_Pos;
        boy->UpdateBBox();
    }

    //! The messages waiting in the player's inbox, taken out.
    std::vector<MsgObject> sent()
    {
        std::vector<MsgObject> out;
        while (boy->m_InboxRead != boy->m_InboxWrite)
        {
            out.push_back(boy->m_Inbox[boy->m_InboxRead]);
            boy->m_InboxRead = (boy->m_InboxRead + 1) % ACTOR_INBOX_SIZE;
        }
        return out;
    }
    //! The ones of that id.
    std::vector<MsgObject> sent(int id)
    {
        std::vector<MsgObject> out;
        for (const MsgObject& m : sent())
            if (m.m_MsgId == id)
                out.push_back(m);
        return out;
    }

    velmora::testing::LevelContext bench;
    CBoy* boy = nullptr;
    std::vector<CDynamicObject*> run;
    //! Runs at the start of every frame (a rider kept on his platform).
    std::function<void()> before;
};

} // namespace ride

#endif
