// The actor's path operations: the shared path walk over this actor's fields.

#include "CDynamicObject.h"

// Gathers the fields the shared path functions work on; each path method below builds a new set
// per call.
PathActor CDynamicObject::PathFields()
{
    // The values are matched by position, so their order must follow PathActor. UpdatePhysics also
    // uses m_Pos, m_LastPos and m_Step.
    return {m_PathList, m_CurPath, m_PathPos, m_bPathForward, m_fSpeed, m_Step, m_Pos, m_LastPos, m_FaceDir,
            m_CircleCenter, m_CircleSpeed, m_CircleAxis};
}

void CDynamicObject::UpdatePos(long dt)
{
    paths::UpdatePos(PathFields(), dt);
}

void CDynamicObject::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    paths::InitializePathList(PathFields(), wp, res, once);
}

void CDynamicObject::UpdateCirclePos(long dt)
{
    paths::UpdateCirclePos(PathFields(), dt);
}

void CDynamicObject::SetPathEntry(WAYPOINT* wp, CGameResource* res)
{
    paths::SetPathEntry(PathFields(), wp, res);
}
