/*
 * Keeps the player's paths as lists of segments and answers his travel direction on the current
 * one. AddWayPoint builds the lists and indexes them by way point and number; ActiveWayPoint uses
 * these indexes to change the current list; GetMoveDirThoughWayPoint projects a position onto it
 * and moves the current segment along. They share the player's own path fields through m_Actor, so
 * m_CurPath has to point into the list that m_pCurPathList names whenever either changes.
 */
#include "PlayerPathGraph.h"

#include "CGameResource.h"
#include "CMainGame.h"
#include "PathChain.h"

#include <cmath>
#include <cstdio>

using irr::f32;
using irr::s32;
using irr::core::vector3df;

namespace
{

bool sameXY(const vector3df& a, const vector3df& b)
{
    return irr::core::equals(a.X, b.X) && irr::core::equals(a.Y, b.Y);
}

f32 lengthXY(f32 x, f32 y)
{
    return std::sqrt(x * x + y * y);
}

//! A segment the projection can use: its ends differ in x or y.
bool usable(const Path* p)
{
    // GetMoveDirThoughWayPoint divides by this length, so a segment that fails here must never
    // reach its loop.
    return lengthXY(p->m_End.X - p->m_Start.X, p->m_End.Y - p->m_Start.Y) != 0;
}

//! The next usable segment after it, or the end.
PathList::Iterator nextUsable(PathList& list, PathList::Iterator it)
{
    // The iterator must not be the end on entry, as it is stepped before it is tested.
    for (++it; it != list.end() && !usable(*it); ++it)
    {
    }
    return it;
}

//! The nearest usable segment before it, or the end.
PathList::Iterator previousUsable(PathList& list, PathList::Iterator it)
{
    while (it != list.begin())
        if (usable(*--it))
            return it;
    return list.end();
}

} // namespace

PlayerPathGraph::PlayerPathGraph(const PlayerPathActor& actor)
    : m_pCurPathList(nullptr), m_pSavedPathList(nullptr), m_Actor(actor)
{
}

PlayerPathGraph::~PlayerPathGraph()
{
    // The lists hold pointers, and the two maps merely refer to these lists, so the segments are
    // freed once, here.
    for (irr::core::list<PathList>::Iterator it = m_PathListStore.begin(); it != m_PathListStore.end(); ++it)
        paths::DeletePathList(*it);
}

void PlayerPathGraph::AddWayPoint(const WAYPOINT* wp, const CGameResource* res)
{
    if (m_Actor.m_ScriptRow == -1)
        m_Actor.m_ScriptRow = wp->script;
    if (m_PathLists.find(wp))
        return;

    // The base builds the segments; the new list takes them over.
    const PathActor& base = m_Actor.path;
    const PathList::Iterator current = base.m_CurPath;
    paths::InitializePathList(base, wp, res, true);
    // The store is a linked list, so the address taken below stays valid when more paths are
    // added; the maps and m_pCurPathList rely on that.
    m_PathListStore.push_back(PathList());
    PathList* list = &*m_PathListStore.getLast();
    *list = base.m_PathList;
    base.m_PathList.clear();

    m_PathListIndex.insert(list, wp->GetParam(1));
    const paths::Chain chain = paths::walkChain(wp, res);
    for (const WAYPOINT* w : chain.points)
        m_PathLists.insert(w, list); // a way point already listed keeps its list

    // The current segment stays in the current list.
    if (!m_pCurPathList)
    {
        m_pCurPathList = list;
        // An iterator into the base's list would be useless now, as that list was emptied after
        // the copy.
        base.m_CurPath = list->begin();
        const WAYPOINT* spawn = res->GetLinkedWaypoint(wp, 1);
        m_Actor.m_SpawnPos = spawn ? spawn->pos : vector3df();
    }
    else
        base.m_CurPath = current;
}

vector3df PlayerPathGraph::GetMoveDirThoughWayPoint(vector3df& pos, bool snap, bool)
{
    // A cache without a direction holds nothing yet (a player starting at
    // the origin would otherwise never get one).
    if (m_PathCacheDir.getLengthSQ() > 0 && sameXY(pos, m_PathCachePos))
        return m_PathCacheDir;

    const PathActor& base = m_Actor.path;
    PathList::Iterator it = m_pCurPathList ? base.m_CurPath : PathList::Iterator();
    if (m_pCurPathList && it != m_pCurPathList->end() && !usable(*it))
    {
        const PathList::Iterator ahead = nextUsable(*m_pCurPathList, it);
        it = ahead != m_pCurPathList->end() ? ahead : previousUsable(*m_pCurPathList, it);
    }
    if (!m_pCurPathList || it == m_pCurPathList->end())
    {
        // Nothing to project onto: keep going the way we went.
        if (m_PathCacheDir.getLengthSQ() == 0)
            m_PathCacheDir = k_right_vec;
        m_PathCachePos = pos;
        return m_PathCacheDir;
    }

    bool movedForward = false;
    bool movedBack = false;
    f32 along;
    vector3df onPath;
    for (;;)
    {
        const Path* segment = *it;
        const vector3df& s = segment->m_Start;
        const vector3df& e = segment->m_End;
        const f32 length = lengthXY(e.X - s.X, e.Y - s.Y);
        const f32 ux = (e.X - s.X) / length;
        const f32 uy = (e.Y - s.Y) / length;
        // Example for a segment from (0, 0) to (4, 0): (3, 1) gives along 3 and lies within 4 of
        // both ends, so the segment is kept. (5, 1) is clamped to 4, is 5.1 from the start, and
        // moves the search to the next segment.
        along = (pos.X - s.X) * ux + (pos.Y - s.Y) * uy;
        along = along < 0 ? 0 : along > length ? length : along;
        onPath.set(s.X + ux * along, s.Y + uy * along, pos.Z);
        if (lengthXY(pos.X - s.X, pos.Y - s.Y) <= length && lengthXY(pos.X - e.X, pos.Y - e.Y) <= length)
            break;
        // The two flags keep the search from turning round; at a bend it could otherwise swing
        // between two neighbours for ever.
        if (sameXY(onPath, s) && !movedForward)
        {
            const PathList::Iterator before = previousUsable(*m_pCurPathList, it);
            if (before != m_pCurPathList->end())
            {
                it = before;
                movedBack = true;
                continue;
            }
        }
        if (sameXY(onPath, e) && !movedBack)
        {
            const PathList::Iterator after = nextUsable(*m_pCurPathList, it);
            if (after != m_pCurPathList->end())
            {
                it = after;
                movedForward = true;
                continue;
            }
        }
        break;
    }

    // The segment and the distance on it are stored even without snap, which decides only whether
    // pos moves.
    base.m_CurPath = it;
    base.m_PathPos = along;
    if (snap)
    {
        pos.X = onPath.X;
        pos.Y = onPath.Y;
    }
    // Stored after the snap, so a caller that asks again with the snapped position is answered
    // from the cache.
    m_PathCachePos = pos;
    m_PathCacheDir = (*it)->GetDir(along);
    return m_PathCacheDir;
}

void PlayerPathGraph::ActiveWayPoint(int index, const CGameResource* res, const GateStep& gateStep)
{
    if (!res || index < 0 || index >= res->m_nWaypoints)
    {
        std::fprintf(stderr, "ActiveWayPoint: no way point %d in the level (script action)\n", index);
        return;
    }
    const WAYPOINT* w = &res->m_pWaypoints[index];
    irr::core::map<const WAYPOINT*, PathList*>::Node* listed = m_PathLists.find(w);
    if (!listed)
    {
        std::fprintf(stderr, "ActiveWayPoint: way point %d (id %d) is on no path of the player (script action)\n",
                     index, w->id);
        return;
    }
    PathList* list = listed->getValue();
    irr::core::map<PathList*, s32>::Node* number = m_PathListIndex.find(list);
    if (!number)
    {
        std::fprintf(stderr, "ActiveWayPoint: the path of way point %d (id %d) has no number (script action)\n",
                     index, w->id);
        return;
    }

    // Runs even when the list is already the current one, and after every test that can refuse the
    // switch.
    if (gateStep)
        gateStep(number->getValue());

    if (list == m_pCurPathList)
        return;
    m_pCurPathList = list;
    PathList::Iterator at = list->begin();
    for (PathList::Iterator it = list->begin(); it != list->end(); ++it)
        if (sameXY((*it)->m_Start, w->pos))
        {
            at = it;
            break;
        }
    m_Actor.path.m_CurPath = at;
}

void PlayerPathGraph::SavePathList()
{
    m_pSavedPathList = m_pCurPathList;
    s32 position = 0;
    irr::core::list<PathList>::Iterator it = m_PathListStore.begin();
    for (; it != m_PathListStore.end() && &*it != m_pCurPathList; ++it)
        ++position;
    // The number is the place in the order of the AddWayPoint calls that added a path, so the
    // third path gives 2; -1 means no current path.
    getGame()->m_userData.pathIndex = it != m_PathListStore.end() ? position : -1;
}

void PlayerPathGraph::SetPos(const vector3df& p)
{
    const PathActor& base = m_Actor.path;
    // m_LastPos keeps p as given, while m_Pos is then snapped by the call below.
    base.m_Pos = base.m_LastPos = p;
    base.m_FaceDir = GetMoveDirThoughWayPoint(base.m_Pos, true, false);
}
