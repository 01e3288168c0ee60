#include "CGameTrigger.h"

#include <cmath>

#include "CLevel.h"
#include "GameUtils.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

CGameTrigger::CGameTrigger(int typeId, bool heightCheck) : CDynamicObject(typeId), m_bHeightCheck(heightCheck) {}

CGameTrigger::~CGameTrigger() {}

void CGameTrigger::SetArea(int kind, float a, float b, float)
{
    m_AreaKind = kind;
    if (kind == 1)
        m_AreaRadius = a;
    else if (kind == 2)
        m_AreaHalfSize = vector3df(a, b, 0.01f);
}

bool CGameTrigger::PlayerInArea()
{
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (!player)
        return false;
    const vector3df& p = player->m_Pos;
    switch (m_AreaKind)
    {
    case 1:
        if (GetHorizontalDistance(p, m_Pos) > m_AreaRadius)
            return false;
        return !m_bHeightCheck || std::fabs(p.Z - m_Pos.Z) < 0.5f;
    case 2:
    {
        // Negative half sizes from the file still make a proper box.
        aabbox3df area(m_Pos - m_AreaHalfSize);
        area.addInternalPoint(m_Pos + m_AreaHalfSize);
        aabbox3df swept = player->GetBox();
        swept.addInternalBox(player->GetBox(&player->m_LastPos));
        return area.intersectsWithBox(swept);
    }
    default:
        return false;
    }
}

void CGameTrigger::Update(long)
{
    CLevel* level = g_pLevel;
    if (!level)
        return;
    // A row the level does not hold is no script: it is not run (and does
    // not become the level's current script either).
    const bool hasRow = m_ScriptRow >= 0 && m_ScriptRow < level->m_Resource.m_nScripts;
    if (PlayerInArea() && _is_can_pause)
    {
        m_bInside = true;
        if (hasRow)
            level->RunScript(m_ScriptRow, true);
        return;
    }
    if (m_bInside && hasRow)
        level->RunScript(m_ScriptRow, false);
    m_bInside = false;
}
