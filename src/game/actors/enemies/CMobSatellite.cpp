/*
 * Places another actor, the body, on a circle around this one and keeps it moving. The first
 * update in state 0 finds the body and writes centre, axis, speed and starting point into it.
 * State 1 then advances it each frame through UpdateCirclePos, beginning in that same update.
 */
#include "CMobSatellite.h"

#include <cstdio>

#include "CLevel.h"
#include "CSatellite.h"
#include "ISceneNode.h"

using irr::core::vector3df;

CMobSatellite::CMobSatellite(int typeId, bool positiveTurn, int radius100, int speed100, bool drawDash)
    : CEnemy(typeId), m_SatelliteUid(-1), m_pSatellite(nullptr),
      m_OrbitRadius(radius100 != 0 ? static_cast<float>(radius100) / 100.0f : 3.0f), m_bPositiveTurn(positiveTurn),
      m_bDrawDash(drawDash)
{
    m_ActiveRange = 8;
    m_bEnemyBody = false;
    // The sign carries the direction of travel: speed100 = 150 gives 1.5 rad/s, or -1.5 without
    // the positive turn.
    m_CircleSpeed = speed100 != 0 ? static_cast<float>(speed100) / 100.0f : 1.0f;
    if (!positiveTurn)
        m_CircleSpeed = -m_CircleSpeed;
}

void CMobSatellite::Update(long dt)
{
    if (m_State == 0)
    {
        if (m_pNode)
            m_pNode->setVisible(m_bDrawDash);
        m_bActive = false;
        m_bVisible = false;
        m_State = 1;
        StartAnim(0, true);
        m_SatelliteUid = static_cast<int32_t>(m_ActorUid) + 1;
        m_pSatellite = g_pLevel ? g_pLevel->FindObjAs<CSatellite>(m_SatelliteUid) : nullptr;
        // The horizontal perpendicular of the facing: the orbit lies in the
        // facing's vertical plane. Kept unit so the orbit keeps its radius
        // for a facing that leans.
        vector3df axis(m_FaceDir.Y, -m_FaceDir.X, 0.0f);
        // Must come before the normalisation, as a facing of (0, 0, 1) gives a zero axis. The flag
        // stays set, so a later start prints nothing more.
        if (m_pSatellite && axis.getLengthSQ() == 0.0f && !m_bNoOrbit)
        {
            m_bNoOrbit = true;
            std::fprintf(stderr,
                         "Way point %d: satellite centre facing (%g, %g, %g) has no orbit plane; its body stays\n",
                         m_WaypointId, m_FaceDir.X, m_FaceDir.Y, m_FaceDir.Z);
        }
        if (CSatellite* body = m_bNoOrbit ? nullptr : m_pSatellite)
        {
            body->m_CircleSpeed = m_CircleSpeed;
            body->m_CircleCenter = m_Pos;
            // A facing of (0.6, 0, 0.8) gives (0, -0.6, 0), which becomes (0, -1, 0).
            axis.normalize();
            body->m_CircleAxis = axis;
            body->m_Pos = m_Pos + m_FaceDir * m_OrbitRadius;
            body->m_State = 0;
            body->SetDrawDash(m_bDrawDash);
        }
    }
    if (m_State == 1 && m_pSatellite && !m_bNoOrbit)
        m_pSatellite->UpdateCirclePos(dt);
    CEnemy::Update(dt);
}

void CMobSatellite::OnMessage(MsgObject*) {}
