#include "CDynamicPlatform.h"

CDynamicPlatform::CDynamicPlatform(int typeId, bool moving, int moveKind, bool enable, int sizeIndex)
    : CDynamicObject(typeId), m_bCarried(false), m_bMoving(moving), m_bMovingInit(moving), m_MoveKind(moveKind),
      m_pCircleLine(nullptr), m_ParticleSlot(-1), m_StandTime(0), m_bStoodOn(false), m_SizeIndex(sizeIndex),
      m_bHasTrigger(false), m_TriggerPos(), m_TriggerRadius(0.0f), m_bTrailReported(false)
{
    m_State = 0;
    m_ActiveRange = 8;
    m_bEnable = m_bEnableInit = enable;
    m_bNoStoneCollision = sizeIndex > 3;
}

CDynamicPlatform::~CDynamicPlatform() {}

void CDynamicPlatform::Update(long dt)
{
    CDynamicObject::Update(dt);
}

void CDynamicPlatform::UpdatePos(long dt)
{
    CDynamicObject::UpdatePos(dt);
}

void CDynamicPlatform::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CDynamicObject::InitializePathList(wp, res, once);
}

void CDynamicPlatform::ReInit()
{
    CDynamicObject::ReInit();
}

void CDynamicPlatform::SetSpeed(float v)
{
    m_fSpeed = v == 0.0f ? 0.9f : v;
}

void CDynamicPlatform::OnMessage(MsgObject*) {}

int CDynamicPlatform::UpdateFallPos(long, float)
{
    return 0;
}

void CDynamicPlatform::SendCarryOnce() {}
void CDynamicPlatform::SendCarry() {}
bool CDynamicPlatform::PlayerStandsOn()
{
    return false;
}
void CDynamicPlatform::ReleaseTrailSlot() {}
void CDynamicPlatform::Appear(float) {}
void CDynamicPlatform::UpdateTrail() {}
