// The actor's physics step and its velocity hooks. Stand-in for the
// collision: the step moves nothing and finds no contact.

#include "CDynamicObject.h"

using irr::core::vector3df;

int CDynamicObject::UpdatePhysics()
{
    return 1;
}

int CDynamicObject::checkDynamicWithAABBox(const vector3df&, float&)
{
    return 0;
}

void CDynamicObject::PreUpdateSpeed()
{
    m_ExtSpeed += m_ExtAccel * m_Step;
    m_Speed += m_Accel * m_Step;
}

void CDynamicObject::SetCheckFlag()
{
    m_bCheckLevel = true;
    m_bCheckGround = false;
    m_bCheckDynamic = false;
    m_bCheckValidPos = false;
}

void CDynamicObject::PostUpdateSpeed()
{
    // A push fades like friction and stops below 0.1 units per second.
    m_ExtAccel = m_ExtSpeed.getLengthSQ() <= 1e-4f ? vector3df(0.0f, 0.0f, 0.0f) : m_ExtSpeed * -28.0f;
    if (m_ExtSpeed.getLengthSQ() <= 0.01f)
        m_ExtSpeed = vector3df(0.0f, 0.0f, 0.0f);
}

int CDynamicObject::OnCollisionLevel(int bits)
{
    m_ColFlags |= bits;
    return 1;
}
