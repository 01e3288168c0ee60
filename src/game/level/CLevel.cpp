#include "CLevel.h"

#include "CMainGame.h"
#include "GamePad.h"
#include "GameUtils.h"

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

int CLevel::DoLoad()
{
    if (++m_nLoadStep == 1)
    {
        CMainGame* game = getGame();
        USER_DATA& record = game->m_userData;
        // The check-point block belongs to one level: another level's is dropped.
        if (record.checkPointLevel != m_nLevel)
        {
            game->ClearTempData();
            record.checkPointLevel = m_nLevel;
        }
        m_nLives = record.lives;
        m_nDiamonds = record.diamonds;
    }
    return 1;
}

void CLevel::Restart(bool)
{
    CMainGame* game = getGame();
    game->m_nGameClock = 0;
    game->m_nFrameTimeStamp = static_cast<int>(GetCurrentTimeMiliseconds());
    if (GamePad* pad = CSingleton<GamePadManager>::GetInstance()->GetGamePad(0))
        pad->Reset();
}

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
