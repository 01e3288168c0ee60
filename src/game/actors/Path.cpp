#include "Path.h"

#include "CGameResource.h"
#include "PathChain.h"
#include "WaypointKinds.h"

#include <cmath>
#include <map>

using irr::f32;
using irr::core::vector3df;

Path::Path() : m_fLength(0) {}

Path::Path(const vector3df& start, const vector3df& end)
    : m_fLength((end - start).getLength()), m_Start(start), m_End(end), m_Dir(vector3df(end - start).normalize()),
      m_StartDir(m_Dir)
{
}

vector3df Path::GetPos(f32 d) const
{
    if (d < 0 || m_fLength == 0)
        return m_Start;
    if (d > m_fLength)
        return m_End;
    return m_Start + (m_End - m_Start) * (d / m_fLength);
}

vector3df Path::GetCamDir(f32 d) const
{
    if (m_fLength == 0)
        return vector3df(m_CamDirStart).normalize();
    return m_CamDirEnd.getInterpolated(m_CamDirStart, d / m_fLength).normalize();
}

vector3df Path::GetDir(f32 d) const
{
    const vector3df c = GetCamDir(d);
    return vector3df(c.Y, -c.X, 0).normalize();
}

f32 Path::GetLength() const
{
    return (m_End - m_Start).getLength();
}

namespace
{

//! The horizontal unit normal (-dy, dx, 0) of the segment from a to b; zero
//! when they differ only in height.
vector3df horizontalNormal(const WAYPOINT* a, const WAYPOINT* b)
{
    return vector3df(-(b->pos.Y - a->pos.Y), b->pos.X - a->pos.X, 0).normalize();
}

//! Camera vectors of the way points of a chain walked from a player way
//! point (chain.points, the point it came back to last when it closes):
//! the first gets the normal of its outgoing segment, the inner ones the
//! normalised sum of their two normals, and the last the normal of the
//! segment before its incoming one (of the only segment when there is one).
//! The last point's vector replaces any it got before.
std::map<const WAYPOINT*, vector3df> cameraVectors(const paths::Chain& chain)
{
    std::map<const WAYPOINT*, vector3df> vectors;
    const std::vector<const WAYPOINT*>& p = chain.points;
    const size_t segments = p.size() - 1;
    if (segments == 0)
        return vectors;
    vectors[p[0]] = horizontalNormal(p[0], p[1]);
    for (size_t i = 1; i < segments; ++i)
        vectors[p[i]] = (horizontalNormal(p[i - 1], p[i]) + horizontalNormal(p[i], p[i + 1])).normalize();
    vectors[p[segments]] = segments >= 2 ? horizontalNormal(p[segments - 2], p[segments - 1]) : vectors[p[0]];
    return vectors;
}

bool startsASegment(const PathList& list, const vector3df& pos)
{
    for (PathList::ConstIterator it = list.begin(); it != list.end(); ++it)
        if ((*it)->m_Start == pos)
            return true;
    return false;
}

} // namespace

namespace paths
{

Chain walkChain(const WAYPOINT* wp, const CGameResource* res)
{
    Chain chain;
    std::set<const WAYPOINT*> visited;
    for (const WAYPOINT* w = wp; w;)
    {
        chain.points.push_back(w);
        if (!visited.insert(w).second)
        {
            chain.closed = true;
            break;
        }
        w = res->GetLinkedWaypoint(w, 0);
    }
    return chain;
}

void DeletePathList(PathList& list)
{
    for (PathList::Iterator it = list.begin(); it != list.end(); ++it)
        delete *it;
    list.clear();
}

void InitializePathList(const PathActor& actor, const WAYPOINT* wp, const CGameResource* res, bool once)
{
    if (!res->GetLinkedWaypoint(wp, 0))
    {
        const vector3df toward = wp->pos - actor.m_Pos;
        if (toward.getLengthSQ() != 0)
            actor.m_FaceDir = vector3df(toward).normalize();
        return;
    }

    const Chain chain = walkChain(wp, res);
    std::map<const WAYPOINT*, vector3df> camera;
    if (wp->kind == WP_PLAYER)
        camera = cameraVectors(chain);

    const PathList::Iterator before = actor.m_PathList.getLast();
    bool closed = false;
    for (size_t i = 0; i + 1 < chain.points.size() && !closed; ++i)
    {
        const WAYPOINT* cur = chain.points[i];
        const WAYPOINT* next = chain.points[i + 1];
        Path* segment = new Path(cur->pos, next->pos);
        // Every segment of a player's chain carries the camera directions,
        // its path points' included: the travel direction comes from them.
        if (wp->kind == WP_PLAYER)
        {
            segment->m_CamDirStart = camera[cur];
            segment->m_CamDirEnd = camera[next];
        }
        // A chain that comes back to where an earlier segment starts is
        // closed (the segment back there is the last).
        closed = startsASegment(actor.m_PathList, next->pos);
        actor.m_PathList.push_back(segment);
    }
    // A way point linked to itself closes the chain at once.
    closed = closed || chain.closed;

    // An open chain leads back to its beginning (there and back).
    if (!closed && !once)
    {
        PathList::Iterator first = before;
        first = first == actor.m_PathList.end() ? actor.m_PathList.begin() : ++first;
        for (PathList::Iterator it = actor.m_PathList.getLast();; --it)
        {
            actor.m_PathList.push_back(new Path((*it)->m_End, (*it)->m_Start));
            if (it == first)
                break;
        }
    }

    actor.m_Pos = actor.m_LastPos = wp->pos;
    actor.m_CurPath = actor.m_PathList.begin();
}

void UpdatePos(const PathActor& actor, long)
{
    if (actor.m_PathList.empty() || actor.m_CurPath == actor.m_PathList.end())
        return;
    const Path* segment = *actor.m_CurPath;
    actor.m_LastPos = actor.m_Pos;
    actor.m_Pos = segment->GetPos(actor.m_PathPos);
    const f32 step = actor.m_fSpeed * actor.m_Step;
    if (actor.m_bPathForward)
    {
        actor.m_PathPos += step;
        if (actor.m_Pos == segment->m_End)
        {
            actor.m_PathPos = 0;
            if (++actor.m_CurPath == actor.m_PathList.end())
                actor.m_CurPath = actor.m_PathList.begin();
            actor.m_Pos = (*actor.m_CurPath)->m_Start;
        }
    }
    else
    {
        actor.m_PathPos -= step;
        if (actor.m_Pos == segment->m_Start)
        {
            if (actor.m_CurPath == actor.m_PathList.begin())
                actor.m_CurPath = actor.m_PathList.getLast();
            else
                --actor.m_CurPath;
            actor.m_PathPos = (*actor.m_CurPath)->m_fLength;
            actor.m_Pos = (*actor.m_CurPath)->m_End;
        }
    }
}

void UpdateCirclePos(const PathActor& actor, long dt)
{
    // Clockwise seen from the axis tip: the right-handed turn by -angle
    // (Rodrigues' formula).
    const f32 angle = -(actor.m_CircleSpeed * static_cast<f32>(dt) / 1000.f);
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const vector3df& k = actor.m_CircleAxis;
    const vector3df v = actor.m_Pos - actor.m_CircleCenter;
    const vector3df turned = v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1 - c));
    actor.m_Pos = actor.m_CircleCenter + turned;
}

void SetPathEntry(const PathActor& actor, const WAYPOINT* wp, const CGameResource* res)
{
    actor.m_Pos = wp->pos;
    if (const WAYPOINT* next = res->GetLinkedWaypoint(wp, 0))
    {
        const vector3df toward = next->pos - wp->pos;
        if (toward.getLengthSQ() != 0)
            actor.m_FaceDir = vector3df(toward).normalize();
    }
}

} // namespace paths
