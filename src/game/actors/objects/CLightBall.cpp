/*
 * Moves a ball round a closed course and sends the player a hurt message on contact.
 * InitializePathList stores either a host's way point id or a path; the first Update looks up the
 * host's actor and, if it is found, has StartLoop build a rectangle of offsets around it. After
 * that UpdatePos either leaves the walk to CEnemy or follows the offsets and adds them to the
 * host's current position. m_pHost, null or not, decides between the two.
 */
#include "CLightBall.h"

#include <cmath>

#include "CDotLineSceneNode.h"
#include "CDynamicPlatform.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "MobSupport.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

//! Dots per unit of a drawn path.
const float k_dotsPerUnit = 3.0f;

bool SameWithin(const vector3df& a, const vector3df& b, float eps)
{
    return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps && std::fabs(a.Z - b.Z) <= eps;
}

//! The dots of a drawn segment of that length, bounded before the
//! conversion: the length comes from the level's way points (any float,
//! infinite or not a number included).
int DotCount(float length)
{
    const float dots = length * k_dotsPerUnit;
    // Written as a negation so that not-a-number, for which every comparison is false, also gives
    // 0. A length of 2.5 makes 7.5 and is cut to 7 dots; an infinite one gets the maximum.
    if (!(dots > 0.0f))
        return 0;
    const float most = static_cast<float>(CDotLineSceneNode::k_maxDots);
    return dots >= most ? CDotLineSceneNode::k_maxDots : static_cast<int>(dots);
}

} // namespace

CLightBall::CLightBall(int typeId, bool dottedLine)
    : CEnemy(typeId), m_Offset(), m_PrevOffset(), m_bDottedLine(dottedLine)
{
    m_fSpeed = 1.2f;
    m_bEnemyBody = false;
    m_State = 0;
    m_Scale = vector3df(0.6f, 0.6f, 0.6f);
}

void CLightBall::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp || !res)
        return;
    // Only the host's id is kept here; state 0 of Update turns it into an actor.
    mobs::ForEachLink(
        wp, res, [this](const WAYPOINT& host) { m_HostId = host.id; },
        [&](WAYPOINT& point) { CEnemy::InitializePathList(&point, res, once); });
    Scene3d* scene = g_pLevel ? g_pLevel->m_pScene : nullptr;
    if (!m_bDottedLine || !scene)
        return;
    // Covers the segments present at this moment. The loop around a host is appended later, in
    // StartLoop, and gets no dots.
    for (PathList::Iterator it = m_PathList.begin(); it != m_PathList.end(); ++it)
    {
        const Path* seg = *it;
        scene->AddDotLine(seg->m_Start, seg->m_End, DotCount(seg->m_fLength));
    }
}

void CLightBall::StartLoop()
{
    if (!m_pLoopStart)
    {
        const vector3df hostSize = m_pHost->GetBox().getExtent();
        const vector3df ballSize = GetBox().getExtent();
        // The sides are the sum of both boxes, so the ball's centre runs half a ball outside the
        // host's outline. A host 2.0 wide and 0.4 high with a ball of 0.6 gives 2.6 by 1.0, with
        // corners 1.3 to the side and 0.5 up or down.
        const float w = hostSize.Y + ballSize.Y;
        const float h = hostSize.Z + ballSize.Z;
        const vector3df side = m_pHost->m_FaceDir * (0.5f * w);
        const vector3df up(0.0f, 0.0f, 0.5f * h);
        // Offsets from the host's position, not places in the level. The segments below join end
        // to end, p1, p0, p2, p3 and back to p1. They use the host's facing at the time of
        // building and do not turn with it later.
        const vector3df p1 = side + up, p0 = side - up, p2 = -side - up, p3 = -side + up;
        // Built once: a restart walks the same loop again.
        m_pLoopStart = new Path(p1, p0);
        m_PathList.push_back(m_pLoopStart);
        m_PathList.push_back(new Path(p0, p2));
        m_PathList.push_back(new Path(p2, p3));
        m_PathList.push_back(new Path(p3, p1));
    }
    // The loop is appended behind segments the list may already hold, so its first one is searched
    // for rather than taken from the front.
    for (m_CurPath = m_PathList.begin(); m_CurPath != m_PathList.end() && *m_CurPath != m_pLoopStart; ++m_CurPath)
    {
    }
    m_PathPos = 0.0f;
    m_Offset = m_PrevOffset = m_pLoopStart->m_Start;
    m_Pos = m_pHost->m_Pos + m_Offset;
}

void CLightBall::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        m_bActive = false;
        m_bVisible = false;
        if (m_HostId != -1 && g_pLevel)
        {
            m_pHost = g_pLevel->FindObjAs<CDynamicPlatform>(g_pLevel->GetObjUidOnWaypiont(m_HostId));
            if (m_pHost)
                StartLoop();
        }
        // Reached with or without a host; a host that is not found leaves the ball on its own
        // path.
        m_State = 2;
        StartAnim("idle", true);
        break;
    case 2:
    {
        UpdatePos(dt);
        CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
        if (player && FastCollideWithPlayerBox())
        {
            ExtraMsg extra = {};
            // The message carries the centre of the ball's box and is sent again in each update
            // while the contact lasts.
            extra.m_Vec = GetBox().getCenter();
            extra.m_Int = 0;
            SendMsg(MSG_HURT_PLAYER, player->m_ActorUid, &extra);
        }
        break;
    }
    default:
        break;
    }
    CEnemy::Update(dt);
}

void CLightBall::UpdatePos(long dt)
{
    if (!m_pHost)
    {
        // Set before each base call, so the base walk starts every step with looping on and the
        // turned mark off.
        m_bLoopPath = true;
        m_bTurned = false;
        CEnemy::UpdatePos(dt);
        return;
    }
    if (m_PathList.empty() || m_CurPath == m_PathList.end())
        return;
    m_PrevOffset = m_Offset;
    const Path* seg = *m_CurPath;
    m_Offset = seg->GetPos(m_PathPos);
    // The segment changes only if GetPos gives the end point to within 1e-6 on each axis, so the
    // loop depends on GetPos stopping there and not running past.
    if (SameWithin(m_Offset, seg->m_End, 1e-6f))
    {
        m_PathPos = 0.0f;
        ++m_CurPath;
        if (m_CurPath == m_PathList.end())
            m_CurPath = m_PathList.begin();
    }
    // Rebuilt from the host's position in each step, which is what carries the ball along with a
    // moving host.
    m_Pos = m_pHost->m_Pos + m_Offset;
    // Advanced after the position is taken, so the new distance counts from the next update. At
    // speed 1.2 a step of 16 ms adds 0.0192 units; after a corner it starts again from 0.
    m_PathPos += static_cast<float>(dt) * m_fSpeed / 1000.0f;
}

// The empty body also keeps messages from reaching CEnemy's handler.
void CLightBall::OnMessage(MsgObject*) {}
