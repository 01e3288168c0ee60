// The level's results: the score, check points and the end of a won level
// written into the save record, and the restart of the running level.

#include "CLevel.h"

#include <cmath>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GamePad.h"
#include "GameUtils.h"
#include "HUD.h"
#include "UserData.h"

namespace
{
//! Levels with entries in the record's per-level tables.
bool HasRecordEntry(int level)
{
    // Both ends are tested because m_nLevel can lie outside the tables: EndTrailer sets it to 100
    // after the ending.
    return level >= 0 && level < USER_DATA_LEVEL_COUNT;
}

//! The sprite-table index of a level's background bank; -1 for none.
int BackgroundBank(int level)
{
    // Four levels share a bank: level 7 gives 12 + 7 / 4 = 13, level 19 gives 16.
    if (level >= 0 && level <= 19)
        return 12 + level / 4;
    // Here each level has its own bank, and the same five are used again: level 22 gives 14.
    if (level >= 20 && level <= 24)
        return 12 + (level - 20);
    if (level == LEVEL_INDEX_FINAL_BOSS)
        return 16;
    if (level == LEVEL_INDEX_ENDING || level == LEVEL_INDEX_INTRO)
        return 12;
    return -1;
}

//! The camera a level starts with.
struct StartCam
{
    int mode;
    float pitch;
    float distance;
};

// InitLevelStartCam takes pitch and distance from here in every case, but the mode may give way to
// a stored path camera.
StartCam StartCamOf(int level)
{
    const float flat = -0.0072256629f;
    switch (level)
    {
    case 2:
        return {CAM_PATH, flat, 15.5f};
    case 3:
        return {CAM_FIXED, flat, 15.5f};
    case 4:
    case 5:
    case 6:
        return {CAM_TARGET, -0.0595855452f, 15.5f};
    case 7:
        return {CAM_FIXED, flat, 18.0f};
    case 11:
    case 19:
        return {CAM_TARGET, flat, 19.0f};
    case 15:
        return {CAM_TARGET, flat, 17.5f};
    case LEVEL_INDEX_FINAL_BOSS:
        return {CAM_FIXED, flat, 19.0f};
    default:
        return {CAM_TARGET, flat, 15.5f};
    }
}

} // namespace

// A position of zero on all three axes stands for no check point, so one lying exactly at the
// origin would count as none.
bool CheckPointStored(const USER_DATA& record)
{
    for (float v : record.checkPointPos)
        if (std::fabs(v) > 1e-6f)
            return true;
    return false;
}

// The mask's value picks the bonus: none, one item (1, 2 or 4), all three (7), and 400 for the
// rest, such as 3, 5 or 6. With 2 lives, 35 diamonds and mask 5 the score is 200 + 35 + 400 = 635.
int CLevel::CalcLevelScore()
{
    int bonus;
    switch (m_nLevelMask)
    {
    case 0:
        bonus = 0;
        break;
    case 1:
    case 2:
    case 4:
        bonus = 200;
        break;
    case 7:
        bonus = 600;
        break;
    default:
        bonus = 400;
        break;
    }
    return 100 * m_nLives + m_nDiamonds + bonus;
}

// Unlike SaveShowResult this leaves the level and world states alone, so a level under way is not
// marked as done, though its best score may already rise.
void CLevel::SaveCheckPoint()
{
    CMainGame* game = getGame();
    USER_DATA& record = game->m_userData;
    // The ending and the opening have no entries in the level tables.
    if (HasRecordEntry(m_nLevel))
        record.specialItems[m_nLevel] = m_nLevelMask;
    record.lives = m_nLives;
    record.diamonds = m_nDiamonds;
    if (HasRecordEntry(m_nLevel))
    {
        const int score = CalcLevelScore();
        if (record.bestScores[m_nLevel] < score)
            record.bestScores[m_nLevel] = score;
    }
    // Without a CBoy as the player the record keeps the position it had.
    if (const CBoy* boy = dynamic_cast<const CBoy*>(m_pPlayer))
    {
        record.checkPointPos[0] = boy->m_CheckPointPos.X;
        record.checkPointPos[1] = boy->m_CheckPointPos.Y;
        record.checkPointPos[2] = boy->m_CheckPointPos.Z;
    }
    record.magnetic = _is_saved_magnetic ? 1 : 0;
    // InitLevelStartCam reads this back to take up a path camera again.
    record.cameraMode = m_Camera.m_nMode;
    game->SaveGameData();
}

void CLevel::SaveShowResult(bool show)
{
    CMainGame* game = getGame();
    USER_DATA& record = game->m_userData;
    record.lives = m_nLives;
    record.diamonds = m_nDiamonds;
    if (HasRecordEntry(m_nLevel))
    {
        // The mask replaces the stored one, while the best score below is only ever raised.
        record.specialItems[m_nLevel] = m_nLevelMask;
        const int score = CalcLevelScore();
        if (record.bestScores[m_nLevel] < score)
            record.bestScores[m_nLevel] = score;
        record.levelStates[m_nLevel] = LEVEL_STATE_DONE;
    }
    if (m_nLevel >= 0 && m_nLevel <= 19)
    {
        // The last of each four levels closes its world: 7 % 4 is 3, so winning level 7 marks
        // world 1 as done.
        if (m_nLevel % 4 == 3)
            record.worldStates[m_nLevel / 4] = LEVEL_STATE_DONE;
        const int next = m_nLevel + 1;
        // Only a locked entry is opened; replaying an old level must not turn a following one that
        // is done back into an open one.
        if (record.levelStates[next] == LEVEL_STATE_LOCKED)
            record.levelStates[next] = LEVEL_STATE_OPEN;
        // Winning level 11 gives next 12 and world 3; winning level 19 gives next 20 and world 5.
        const int world = next <= 19 ? next / 4 : 5;
        if (record.worldStates[world] == LEVEL_STATE_LOCKED)
            record.worldStates[world] = LEVEL_STATE_OPEN;
    }
    else if (m_nLevel >= 20 && m_nLevel <= LEVEL_INDEX_FINAL_BOSS)
    {
        // The level just won was marked as done above, so it already counts here.
        bool allDone = true;
        for (int l = 20; l <= 24; ++l)
            allDone = allDone && record.levelStates[l] == LEVEL_STATE_DONE;
        if (allDone && record.levelStates[LEVEL_INDEX_FINAL_BOSS] == LEVEL_STATE_LOCKED)
            record.levelStates[LEVEL_INDEX_FINAL_BOSS] = LEVEL_STATE_OPEN;
        if (m_nLevel == LEVEL_INDEX_FINAL_BOSS)
        {
            record.gameCompleted = 1;
            record.worldStates[5] = LEVEL_STATE_DONE;
        }
    }
    // Both calls come after the last change to the record, so the save does not miss the states
    // set above.
    game->ClearTempData();
    game->SaveGameData();
    _is_boss_dead = false;
    if (show && game->m_pHUD)
        game->m_pHUD->SetShowResult(true);
}

// Starts the loaded level again in place. At a check point the running diamonds and mask are kept;
// otherwise lives, diamonds and mask return to the record's values. The record itself is only
// read.
void CLevel::Restart(bool atCheckPoint)
{
    CMainGame* game = getGame();
    const USER_DATA& record = game->m_userData;
    ClearDelayedMessages();
    game->m_nFrameTimeStamp = static_cast<int>(GetCurrentTimeMiliseconds());
    game->m_nGameClock = 0;
    boss_second_stage = false;
    if (m_nLives <= 0)
        m_nLives = 3;
    CBoy* boy = dynamic_cast<CBoy*>(m_pPlayer);
    if (!atCheckPoint)
    {
        // The zero vector is the value CheckPointStored takes for no check point.
        if (boy)
            boy->m_CheckPointPos = irr::core::vector3df();
        m_nLives = record.lives;
        m_nDiamonds = record.diamonds;
        m_nLevelMask = HasRecordEntry(m_nLevel) ? record.specialItems[m_nLevel] : 0;
        // A record left with no lives would otherwise start the level dead.
        if (m_nLives <= 0)
            m_nLives = 3;
    }
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
        m_Actors[i]->ReInit();
    InitLevelStartCam(atCheckPoint);

    const int bank = BackgroundBank(m_nLevel);
    m_pBgSprite = bank >= 0 && game->m_pSprites ? game->m_pSprites[bank] : nullptr;
    m_fBgScroll = 0.0f;
    m_fBgScroll2 = 0.0f;
    for (BgCloud& cloud : m_Clouds)
    {
        // Only the height is drawn here; the marker leaves the horizontal place open.
        cloud.x = BG_CLOUD_NOT_PLACED;
        cloud.y = getRand(1, 25);
    }
    m_nCloudTime = 0;
    m_vPrevCamDir = irr::core::vector3df(100.0f, 0.0f, 0.0f);
    m_vPrevCamEye = irr::core::vector3df();
    m_vPrevPlayerPos = irr::core::vector3df();
    m_nBgFrames = 0;

    if (GamePad* pad = CSingleton<GamePadManager>::GetInstance()->GetGamePad(0))
        pad->Reset();

    // Clears what a cut-scene may have left half done. With m_bInCutScene false, UpdateTrailer
    // returns at once until BeginTrailer runs again.
    m_bInCutScene = false;
    m_bDialogue = false;
    m_bFocus = false;
    m_bStars = false;
    m_bActionDone = false;
    m_bAdvance = false;
    m_bDialogueTouch = false;
    m_bSkipRequest = false;
    m_bSkipped = false;
    m_nCurScript = -1;
    m_nCurAction = -1;
    m_nCurActionType = -1;
    m_nWaitTime = 0;
    m_nFocusTime = 0;
    m_nStarsTime = 0;
    m_nDialogueLine = 0;
    m_nDialogueLines = 0;
    m_nSavedCamMode = 0;
    m_fSavedCamDistance = 0.0f;
    m_pFocusActor = nullptr;

    HUD* hud = game->m_pHUD;
    if (hud)
        hud->Reset();
    if (atCheckPoint)
    {
        if (m_nLevel >= 0 && m_nLevel < MUSIC_INDEX_COUNT)
            CSfxPlayer::m_instance.PlayMusic(MUSIC_INDEX[m_nLevel], -1);
    }
    else
        m_bPlayMusic = true;
    if (hud)
        hud->m_blackout = 0;

    // With a check point stored, UpdateTrailer would end the introduction at once, so it is not
    // started.
    if (!atCheckPoint && IsBossLevel() && !CheckPointStored(record))
    {
        // The player's script row holds the boss's introduction.
        if (m_pPlayer)
            RunScript(m_pPlayer->m_ScriptRow, true);
        if (!m_bJustLoaded)
        {
            for (irr::u32 i = 0; i < m_Actors.size(); ++i)
            {
                // The step is set by hand to fit the Update(1) below, so actors and then the
                // camera are brought up to date with almost no time passing.
                m_Actors[i]->m_Step = 0.001f;
                m_Actors[i]->Update(1);
            }
            m_Camera.Update(1);
        }
    }
    // Cleared last, because the test above still needs it; a later restart then runs the update.
    m_bJustLoaded = false;
}

void CLevel::InitLevelStartCam(bool fromCheckPoint)
{
    const StartCam cam = StartCamOf(m_nLevel);
    m_Camera.m_fPitch = cam.pitch;
    m_Camera.m_fDistance = cam.distance;
    // A running path camera is kept, with its height following unchanged; pitch and distance have
    // still been reset above.
    if (fromCheckPoint && m_Camera.m_nMode == CAM_PATH)
    {
        m_Camera.SetControl(CAM_PATH, true);
        return;
    }
    // The path camera's set-up reads the height following.
    m_Camera.m_bFollowHeight = m_nLevel == 2;
    // A stored path camera wins over the level's own mode: level 3, fixed in the table, gets
    // CAM_PATH if the record says so and checkPointLevel is above 0.
    const USER_DATA& record = getGame()->m_userData;
    if (record.checkPointLevel > 0 && record.cameraMode == CAM_PATH)
        m_Camera.SetControl(CAM_PATH, true);
    else
        m_Camera.SetControl(cam.mode, true);
}
