#include "CGameTrigger.h"

CGameTrigger::CGameTrigger(int typeId, bool heightCheck) : CDynamicObject(typeId), m_bHeightCheck(heightCheck) {}

CGameTrigger::~CGameTrigger() {}

void CGameTrigger::SetArea(int kind, float a, float b, float)
{
    m_AreaKind = kind;
    if (kind == 1)
        m_AreaRadius = a;
    else if (kind == 2)
        m_AreaHalfSize = irr::core::vector3df(a, b, 0.01f);
}

void CGameTrigger::Update(long) {}
