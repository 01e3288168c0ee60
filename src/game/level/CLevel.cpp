#include "CLevel.h"

bool _is_can_pause = true;

CLevel::CLevel()
    : m_nLevel(-1), m_nLoadStep(0), m_nMobCount(0), m_pScene(nullptr), m_nLives(0), m_nDiamonds(10),
      m_nLevelMask(0)
{
}

CLevel::~CLevel()
{
    ClearLevel();
}

bool CLevel::DoLoad()
{
    ++m_nLoadStep;
    return true;
}

void CLevel::Restart(bool) {}

void CLevel::ClearLevel() {}

int CLevel::GetCurWorld() const
{
    if (m_nLevel <= 19)
        return m_nLevel / 4;
    if (m_nLevel <= 25)
        return 5;
    return 0;
}

int CLevel::GetCurLevel() const
{
    if (m_nLevel <= 19)
        return m_nLevel % 4;
    return m_nLevel - 20;
}
