#include "CDynamicUFO.h"

CDynamicUFO::CDynamicUFO(int typeId, int ufoForm, int speedPercent)
    : CDynamicObject(typeId), m_bCarried(false), m_UfoForm(ufoForm), m_UfoTimer(0), m_BeamLength(0.0f)
{
    m_fSpeed = speedPercent == 0 ? 1.0f : speedPercent / 100.0f;
    m_State = 0;
    m_bCarrier = true;
}

CDynamicUFO::~CDynamicUFO() {}

void CDynamicUFO::Update(long dt)
{
    CDynamicObject::Update(dt);
}

void CDynamicUFO::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CDynamicObject::InitializePathList(wp, res, once);
}

void CDynamicUFO::OnMessage(MsgObject*) {}

void CDynamicUFO::SetLightHeight(bool) {}

void CDynamicUFO::SendCarryOnce() {}
