#include "CLevel.h"

#include <cstdint>
#include <cstdio>

#include "ActorFlags.h"
#include "CDynamicObject.h"
#include "CMainGame.h"
#include "GamePad.h"
#include "GameUtils.h"
#include "HUD.h"

bool _is_can_pause = true;

namespace
{
//! Whether a message due at due is due at the time stamp now; wrap-safe.
bool IsDue(int32_t due, int32_t now)
{
    return static_cast<int32_t>(static_cast<uint32_t>(due) - static_cast<uint32_t>(now)) <= 0;
}
} // namespace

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
        m_Uid = 0;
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
    ClearDelayedMessages();
    CMainGame* game = getGame();
    game->m_nGameClock = 0;
    game->m_nFrameTimeStamp = static_cast<int>(GetCurrentTimeMiliseconds());
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
        m_Actors[i]->ReInit();
    if (GamePad* pad = CSingleton<GamePadManager>::GetInstance()->GetGamePad(0))
        pad->Reset();
}

void CLevel::ClearLevel()
{
    ClearDelayedMessages();
    ClearObjects();
}

void CLevel::ClearObjects()
{
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
        delete m_Actors[i];
    m_Actors.clear();
    m_ActiveList.clear();
    m_pPlayer = nullptr;
    delete[] m_pUidIndex;
    m_pUidIndex = nullptr;
    delete[] m_pBulletUids;
    delete[] m_pBulletUsed;
    delete[] m_pBulletKinds;
    m_pBulletUids = nullptr;
    m_pBulletUsed = nullptr;
    m_pBulletKinds = nullptr;
    m_nBulletCount = 0;
}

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

bool CLevel::IsBossLevel() const
{
    return (m_nLevel >= 0 && m_nLevel <= 19 && m_nLevel % 4 == 3) || m_nLevel == 25;
}

void CLevel::SaveShowResult(bool show)
{
    _is_boss_dead = false;
    HUD* hud = getGame()->m_pHUD;
    if (show && hud)
        hud->SetShowResult(true);
}

// ---- Actors by UID and way point -------------------------------------------------

bool CLevel::AddActor(CDynamicObject* actor, int kind)
{
    if (!actor)
        return false;
    if (m_Uid < 0 || m_Uid >= UID_TABLE_SIZE)
    {
        std::fprintf(stderr, "CLevel: UID %d of level %d is beyond the %d the level holds; actor of type %d refused\n",
                     m_Uid, m_nLevel, static_cast<int>(UID_TABLE_SIZE), actor->m_TypeId);
        delete actor;
        return false;
    }
    if (!m_pUidIndex)
    {
        // Every entry starts unmapped, so a UID that never reaches the table
        // (a game trigger's, a failed creation's) finds no actor.
        m_pUidIndex = new int[UID_TABLE_SIZE];
        for (int i = 0; i < UID_TABLE_SIZE; ++i)
            m_pUidIndex[i] = -1;
    }
    actor->m_ActorUid = static_cast<uint32_t>(m_Uid);
    actor->m_Kind = kind;
    m_pUidIndex[m_Uid] = static_cast<int>(m_Actors.size());
    m_Actors.push_back(actor);
    ++m_Uid;
    return true;
}

CDynamicObject* CLevel::FindObj(int uid)
{
    if (uid < 0 || uid >= m_Uid || uid >= UID_TABLE_SIZE || !m_pUidIndex)
        return nullptr;
    const int index = m_pUidIndex[uid];
    if (index < 0 || index >= static_cast<int>(m_Actors.size()))
        return nullptr;
    return m_Actors[index];
}

int CLevel::GetObjUidOnWaypiont(int wpId)
{
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
        if (m_Actors[i]->m_WaypointId == wpId)
            return static_cast<int>(m_Actors[i]->m_ActorUid);
    return -1;
}

int CLevel::GetFreeBullet(int kind)
{
    if (!m_pBulletUids || !m_pBulletUsed || !m_pBulletKinds)
        return -1;
    for (int i = 0; i < m_nBulletCount; ++i)
    {
        // A slot whose bullet could not be made is never lent.
        if (m_pBulletUsed[i] || m_pBulletKinds[i] != kind || m_pBulletUids[i] == -1)
            continue;
        m_pBulletUsed[i] = true;
        if (CDynamicObject* bullet = FindObj(m_pBulletUids[i]))
            bullet->m_ActiveRange = 2;
        return m_pBulletUids[i];
    }
    return -1;
}

void CLevel::SetBulletFree(int uid)
{
    CDynamicObject* bullet = FindObj(uid);
    if (!bullet)
        return;
    bullet->m_Pos = bullet->m_LastPos = k_magic;
    bullet->m_ActiveRange = 0;
    if (!m_pBulletUids || !m_pBulletUsed)
        return;
    for (int i = 0; i < m_nBulletCount; ++i)
        if (m_pBulletUids[i] == uid)
        {
            m_pBulletUsed[i] = false;
            break;
        }
}

// ---- Messages ---------------------------------------------------------------------

void CLevel::RouteMessage(MsgObject* msg)
{
    CDynamicObject* receiver = FindObj(static_cast<int>(msg->m_ReceiverUid));
    if (!receiver)
        return;
    if (IsDue(msg->m_Time, getGame()->m_nFrameTimeStamp))
        receiver->ReciveMsg(msg);
    else
        StoreDelayedMessage(msg);
}

void CLevel::SendDelayedMessages()
{
    const int32_t now = getGame()->m_nFrameTimeStamp;
    irr::core::list<MsgObject>::Iterator it = m_DelayedMsgs.begin();
    while (it != m_DelayedMsgs.end())
    {
        if (!IsDue(it->m_Time, now))
        {
            ++it;
            continue;
        }
        // A receiver gone since the message was kept: it just disappears.
        if (CDynamicObject* receiver = FindObj(static_cast<int>(it->m_ReceiverUid)))
            receiver->ReciveMsg(&*it);
        it = m_DelayedMsgs.erase(it);
    }
}

void CLevel::StoreDelayedMessage(MsgObject* msg)
{
    m_DelayedMsgs.push_back(*msg);
}

void CLevel::ClearDelayedMessages()
{
    m_DelayedMsgs.clear();
}
