// The actor's path segments. Stand-in: no path is built, so an actor keeps
// its place in UpdatePos.

#include "CDynamicObject.h"

void CDynamicObject::UpdatePos(long) {}

void CDynamicObject::InitializePathList(WAYPOINT*, CGameResource*, bool) {}

void CDynamicObject::DeletePathList()
{
    m_PathList.clear();
}
