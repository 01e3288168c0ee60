// The game singleton's operations on the save record.

#include <cstdio>
#include <cstring>

#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "RecordStore.h"
#include "StringManager.h"

bool CMainGame::ReadOrCreateUserData()
{
    if (!m_pRecordStore)
        m_pRecordStore = new RecordStore();
    bool ok;
    if (m_pRecordStore->Open(k_saveFileName, false))
    {
        // What a short file does not hold stays zero.
        std::memset(&m_userData, 0, sizeof(m_userData));
        LoadUserData();
        if (m_pStringManager)
            m_pStringManager->m_nLanguage = m_userData.language;
        ok = m_userData.version == USER_DATA_VERSION || UpdateUserData(m_userData.version);
    }
    else
    {
        ok = InitUserData(false);
    }
    if (!ok)
        std::printf("fatal error , can't init save file\n");
    return ok;
}

bool CMainGame::InitUserData(bool allDone)
{
    if (!allDone)
    {
        SetNewUserData(m_userData);
        return WriteUserData();
    }
    // Everything done; the language and the check-point block stay.
    const USER_DATA kept = m_userData;
    SetNewUserData(m_userData);
    m_userData.language = kept.language;
    m_userData.checkPointLevel = kept.checkPointLevel;
    std::memcpy(m_userData.checkPointPos, kept.checkPointPos, sizeof(kept.checkPointPos));
    m_userData.magnetic = kept.magnetic;
    m_userData.pathIndex = kept.pathIndex;
    m_userData.cameraMode = kept.cameraMode;
    m_userData.bossStage = kept.bossStage;
    m_userData.firstRun = 0;
    m_userData.gameCompleted = 1;
    for (int i = 0; i < USER_DATA_WORLD_COUNT; ++i)
        m_userData.worldStates[i] = LEVEL_STATE_DONE;
    for (int i = 0; i < USER_DATA_LEVEL_COUNT; ++i)
        m_userData.levelStates[i] = LEVEL_STATE_DONE;
    return WriteUserData();
}

bool CMainGame::ResetUserData()
{
    SetNewProgress(m_userData);
    m_userData.gameCompleted = 0;
    m_userData.lives = 3;
    m_userData.diamonds = 10;
    m_userData.continueLevel = -1;
    ResetCheckPointBlock(m_userData);
    std::memset(m_userData.specialItems, 0, sizeof(m_userData.specialItems));
    std::memset(m_userData.bestScores, 0, sizeof(m_userData.bestScores));
    return SaveUserData();
}

bool CMainGame::SaveUserData()
{
    return m_pRecordStore && m_pRecordStore->SetRecord(reinterpret_cast<const char*>(&m_userData), sizeof(m_userData));
}

int CMainGame::LoadUserData()
{
    if (!m_pRecordStore)
        return 0;
    const int read = m_pRecordStore->GetRecord(reinterpret_cast<char*>(&m_userData), sizeof(m_userData));
    CheckUserData(m_userData);
    return read;
}

bool CMainGame::SaveGameData()
{
    if (!m_bStartupFinished)
        return false;
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    m_userData.sfxGain = sound.GetSFXGlobalVolumeGain();
    m_userData.bgmGain = sound.GetBGMGlobalVolumeGain();
    m_userData.soundOn = sound.GetIsMusicEnalbe() ? 1 : 0;
    if (m_pStringManager && m_pStringManager->m_nLanguage >= 0)
        m_userData.language = m_pStringManager->m_nLanguage;
    return SaveUserData();
}

void CMainGame::ClearTempData()
{
    ResetCheckPointBlock(m_userData);
}

bool CMainGame::UpdateUserData(int version)
{
    UpgradeUserData(version);
    m_userData.version = USER_DATA_VERSION;
    return WriteUserData();
}

void CMainGame::UpgradeUserData(int version)
{
    if (version <= 7)
        ResetCheckPointBlock(m_userData);
    else if (version == 8)
        m_userData.cameraMode = m_userData.bossStage = 0;
}

bool CMainGame::WriteUserData()
{
    return m_pRecordStore && m_pRecordStore->Open(k_saveFileName, true) && SaveUserData();
}
