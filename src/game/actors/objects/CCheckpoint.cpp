/*
 * Drives a check point from hidden, through waiting and spinning, to hidden for good. While it
 * waits, each update tests the player's offset from it; the first hit calls Reach, which copies
 * the player's progress into the saved fields and has the level save. The state then moves on, so
 * the save happens once per start.
 */
#include "CCheckpoint.h"

#include <cmath>

#include "ActorFlags.h"
#include "CBossSnowMan.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "WaypointKinds.h"

namespace
{
//! The snowman's level, where the check points reach much further.
const int k_snowmanLevel = 15;
// By its name a squared distance: 50 is a reach of about 7.07 units, against 1 unit in the other
// levels.
const float k_reachSqSnowman = 50.0f;
const float k_reachSq = 1.0f;
const float k_reachHeight = 3.0f;
const float k_spinTime = 2000.0f;
} // namespace

CCheckpoint::CCheckpoint(int typeId) : CDynamicObject(typeId)
{
    m_State = 1;
}

CCheckpoint::~CCheckpoint() {}

void CCheckpoint::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        m_CheckTimer = 0.0f;
        m_State = 1;
        SetAppear(false);
        break;
    case 1:
    {
        CBoy* boy = g_pLevel ? dynamic_cast<CBoy*>(g_pLevel->m_pPlayer) : nullptr;
        // A player who is failing must not save, or the save would hold a lost position.
        if (!boy || boy->m_Motion == MOTION_FAIL)
            break;
        const float r2 = g_pLevel->m_nLevel == k_snowmanLevel ? k_reachSqSnowman : k_reachSq;
        if (InPlayerArea(m_Pos - boy->m_Pos, r2, k_reachHeight))
            Reach();
        break;
    }
    case 2:
    {
        m_CheckTimer += static_cast<float>(dt);
        // One radian per 100 ms: the 2000 ms spin covers 20 rad, a little over three turns.
        const float t = m_CheckTimer / 100.0f;
        m_FaceDir = irr::core::vector3df(std::cos(t), std::sin(t), 0.0f);
        if (m_CheckTimer > k_spinTime)
            m_State = 3;
        break;
    }
    case 3:
        SetVisible(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CCheckpoint::Reach()
{
    CLevel* level = g_pLevel;
    // The plain cast relies on Update having just found a CBoy with dynamic_cast; a new caller
    // must make the same check first.
    CBoy* boy = static_cast<CBoy*>(level->m_pPlayer);
    m_State = 2;
    // Position, path and magnetic mode are stored before SaveCheckPoint, so they are current when
    // it runs.
    boy->m_CheckPointPos = m_Pos;
    boy->m_PathGraph.SavePathList();
    _is_saved_magnetic = _is_magnetic;
    // Shown, but still no collision candidate.
    SetVisible(true);
    level->SaveCheckPoint();
    if (level->m_nLevel != k_snowmanLevel)
        return;
    // The boss's stage goes with the check point; with several snowmen the
    // last one wins.
    for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
    {
        const CDynamicObject* a = level->m_Actors[i];
        if (a->m_Kind != WP_BOSS_SNOWMAN)
            continue;
        if (CBossSnowMan* snowman = level->FindObjAs<CBossSnowMan>(static_cast<int>(a->m_ActorUid)))
            getGame()->m_SavedBossStage = snowman->m_Stage;
    }
}
