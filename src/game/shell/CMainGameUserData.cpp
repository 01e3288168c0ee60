// The game singleton's operations on the save record.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "DataFiles.h"
#include "RecordStore.h"
#include "StringManager.h"

// Loads the save record into m_userData at start-up, upgrades older versions, and writes it back
// on request. A missing file is created, a damaged one is renamed before a new one is written, and
// an unreadable one is left alone with saving locked. Writes of the record go through
// SaveUserData, which refuses while that lock is set. Several results tell whether the record was
// written, so a false value does not mean that m_userData is unusable.
bool CMainGame::ReadOrCreateUserData()
{
    if (!m_pRecordStore)
        m_pRecordStore = new RecordStore();
    m_bSaveFileLocked = false;
    if (!m_pRecordStore->Open(k_saveFileName, false))
    {
        const int error = m_pRecordStore->GetOpenError();
        if (error == ENOENT)
            return ReportSaveWrite(InitUserData(false));
        // There is a file, but not one to read: what it holds is the
        // player's, so it is never written over.
        SetNewUserData(m_userData);
        SetTextLanguage();
        return LockSaveFile(error == RecordStore::NOT_A_REGULAR_FILE
                                ? std::string("not a regular file")
                                : std::string("cannot be read (") + std::strerror(error) + ")");
    }

    // What a short file does not hold keeps its new-record value.
    SetNewUserData(m_userData);
    const int read = m_pRecordStore->GetRecord(reinterpret_cast<char*>(&m_userData), sizeof(m_userData));
    if (read < 0)
    {
        const std::string reason = std::strerror(errno);
        // A failed read may have filled part of the record, so it is set to new values again.
        SetNewUserData(m_userData);
        SetTextLanguage();
        return LockSaveFile("cannot be read (" + reason + ")");
    }

    std::string damage;
    const int version = m_userData.version;
    // With fewer bytes than the version field, the number read above would be only the default or
    // a mix, so it is not used for an upgrade.
    if (read < static_cast<int>(sizeof(m_userData.version)))
    {
        // No version: nothing in it can be read as a record.
        damage = "too short to hold a record";
        SetNewUserData(m_userData);
    }
    else
    {
        // The sizes in the message count 4 bytes more than the record itself: a read of 96 bytes
        // is reported as 100.
        if (read < UserDataSizeOf(version))
            damage = std::to_string(read + 4) + " bytes, a record of version " + std::to_string(version) +
                     " needs " + std::to_string(UserDataSizeOf(version) + 4);
        UpgradeUserData(version);
        m_userData.version = USER_DATA_VERSION;
        const char* outOfRange = CheckUserData(m_userData);
        if (damage.empty() && outOfRange)
            damage = std::string(outOfRange) + " out of range";
    }
    SetTextLanguage();

    if (!damage.empty())
    {
        // The damaged file is kept, so that nothing the player had is lost.
        const std::string kept = std::string(k_saveFileName) + ".bad";
        // The rename must succeed before anything is written, since the new record goes to the
        // same file name. If it fails, the file stays as it is and saving is locked.
        if (!m_pRecordStore->RenameTo(kept.c_str()))
            return LockSaveFile("damaged (" + damage + ") and cannot be kept as " + kept + " (" +
                                std::strerror(errno) + ")");
        ReportDataFile(k_saveFileName, "damaged (" + damage + "); kept as " + kept);
        return ReportSaveWrite(WriteUserData());
    }
    // A current, undamaged record needs no write; an upgraded one is written back at once.
    return version == USER_DATA_VERSION || ReportSaveWrite(WriteUserData());
}

void CMainGame::SetTextLanguage()
{
    if (m_pStringManager)
        m_pStringManager->m_nLanguage = m_userData.language;
}

bool CMainGame::LockSaveFile(const std::string& reason)
{
    // From here on SaveUserData returns false, so play continues on the record in memory.
    m_bSaveFileLocked = true;
    ReportDataFile(k_saveFileName, reason + "; the game goes on without saving");
    return false;
}

bool CMainGame::ReportSaveWrite(bool written)
{
    if (!written)
        std::printf("fatal error , can't init save file\n");
    return written;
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
    // The copy above has to come first, because this call overwrites the fields that are put back
    // below.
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
    // Language, sound settings and version are not assigned in this function, unlike in
    // InitUserData, which starts from a whole new record.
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
    if (m_bSaveFileLocked)
        return false;
    return m_pRecordStore && m_pRecordStore->SetRecord(reinterpret_cast<const char*>(&m_userData), sizeof(m_userData));
}

int CMainGame::LoadUserData()
{
    if (!m_pRecordStore)
        return 0;
    const int read = m_pRecordStore->GetRecord(reinterpret_cast<char*>(&m_userData), sizeof(m_userData));
    // The check runs even if the read failed or was short, and the caller sees that only from the
    // returned count.
    CheckUserData(m_userData);
    return read;
}

bool CMainGame::SaveGameData()
{
    // Until start-up has finished, the sound and language settings are not copied into the record.
    if (!m_bStartupFinished)
        return false;
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    m_userData.sfxGain = sound.GetSFXGlobalVolumeGain();
    m_userData.bgmGain = sound.GetBGMGlobalVolumeGain();
    m_userData.soundOn = sound.GetIsMusicEnalbe() ? 1 : 0;
    // -1 stands for no language chosen, so it does not replace the one in the record.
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
    // Up to version 7 the whole check-point block is reset. Version 8 keeps its block and only has
    // the camera mode and boss stage zeroed; later versions pass unchanged.
    if (version <= 7)
        ResetCheckPointBlock(m_userData);
    else if (version == 8)
        m_userData.cameraMode = m_userData.bossStage = 0;
}

bool CMainGame::WriteUserData()
{
    // The file is opened for writing first, and a failed open skips the save. After a missing or
    // renamed file this is the call that makes the new one.
    return m_pRecordStore && m_pRecordStore->Open(k_saveFileName, true) && SaveUserData();
}
