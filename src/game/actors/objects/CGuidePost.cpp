/*
 * Takes a sign post's facing and tilt from its way point, then handles messages and writes the
 * rotation to the node on each update.
 */
#include "CGuidePost.h"

#include "CGameResource.h"
#include "ISceneNode.h"
#include "ObjectFx.h"
#include "RidingCommon.h"

CGuidePost::CGuidePost(int typeId) : CDynamicObject(typeId)
{
    m_State = POST_INIT;
}

CGuidePost::~CGuidePost() {}

void CGuidePost::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp)
        return;
    if (WAYPOINT* first = riding::Linked(wp, res, 0))
        CDynamicObject::InitializePathList(first, res, once);
    // Set even without a first link. Flags 2 give -1, a turn of -90 degrees; flags 3 give 1.
    m_Tilt = (wp->flags & 1) ? 1 : (wp->flags & 2) ? -1 : 0;
}

void CGuidePost::Update(long)
{
    if (m_State == POST_INIT)
    {
        m_bActive = false;
        m_State = POST_STAND;
    }
    ProcessMessage();
    if (m_pNode)
        m_pNode->setRotation(objects::TurnedPitchRotation(m_FaceDir, static_cast<float>(m_Tilt) * irr::core::HALF_PI));
}
