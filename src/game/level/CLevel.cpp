/*
 * Builds a level in small steps and then looks after its actors, triggers, bullets, messages,
 * scripts and blob shadows. DoLoad is called repeatedly: the data entry comes first, then the
 * scene, then one way point per call, then the bullet pools, and a last call makes groups and
 * shadows. The actor list owns the actors, and a table maps UIDs to places in it; messages,
 * bullets and scripts reach actors through that table. Scripts already run while loading, to cut
 * holes in grids and to assign groups. ClearLevel takes down what the steps built.
 */
#include "CLevel.h"

#include <cstdint>
#include <cstdio>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CGameTrigger.h"
#include "CMainGame.h"
#include "CPlayerObstacle.h"
#include "CSfxPlayer.h"
#include "GamePad.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "MenuEffect.h"
#include "MenuManager.h"
#include "MenuPage_Load.h"
#include "Scene3d.h"
#include "UserData.h"
#include "WaypointKinds.h"

bool _is_can_pause = true;

using irr::core::vector3df;

namespace
{
//! Whether a message due at due is due at the time stamp now; wrap-safe.
bool IsDue(int32_t due, int32_t now)
{
    // The subtraction is done unsigned so that it may wrap, then read as signed. With due just
    // past the largest stamp and now at the largest, the difference is 1 and the message waits,
    // although due itself is negative. This holds while the two stamps are less than half the
    // 32-bit range apart.
    return static_cast<int32_t>(static_cast<uint32_t>(due) - static_cast<uint32_t>(now)) <= 0;
}

const int k_levelCount = 28;
const int k_bulletKindCount = 17;

//! Pooled projectiles per level and bullet kind 201-217.
const int LEVEL_BULLET_NUMS[k_levelCount][k_bulletKindCount] = {
    {0, 40, 6, 2, 3, 10, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 0
    {8, 40, 6, 2, 3, 10, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 1
    {10, 40, 6, 2, 3, 10, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 2
    {15, 40, 6, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 3
    {0, 40, 6, 2, 3, 0, 4, 4, 0, 10, 0, 0, 0, 0, 0, 0, 0},   // 4
    {0, 40, 6, 2, 3, 0, 4, 4, 0, 10, 0, 0, 0, 0, 0, 0, 0},   // 5
    {0, 40, 6, 2, 3, 0, 4, 4, 0, 10, 0, 0, 0, 0, 0, 0, 0},   // 6
    {0, 40, 6, 2, 0, 0, 4, 4, 0, 10, 0, 0, 0, 10, 0, 0, 0},  // 7
    {0, 40, 6, 2, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 8
    {8, 40, 6, 2, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 9
    {0, 40, 6, 2, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 10
    {0, 40, 6, 2, 3, 0, 4, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0},    // 11
    {8, 40, 6, 2, 3, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0},    // 12
    {8, 40, 6, 2, 3, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0},    // 13
    {24, 40, 6, 2, 3, 0, 4, 0, 8, 10, 0, 0, 0, 0, 0, 0, 0},  // 14
    {0, 40, 6, 2, 0, 0, 4, 0, 3, 0, 0, 0, 0, 0, 10, 0, 0},   // 15
    {0, 40, 6, 2, 3, 0, 4, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0},    // 16
    {0, 40, 6, 2, 3, 0, 4, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0},    // 17
    {0, 40, 6, 2, 3, 0, 4, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0},    // 18
    {0, 40, 6, 2, 0, 0, 4, 0, 0, 5, 6, 0, 0, 0, 0, 14, 0},   // 19
    {8, 40, 6, 2, 3, 10, 4, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0},  // 20
    {8, 40, 6, 2, 3, 0, 4, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0},   // 21
    {18, 40, 6, 2, 3, 0, 4, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0},  // 22
    {0, 40, 6, 2, 3, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0},    // 23
    {0, 40, 6, 2, 3, 0, 4, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0},   // 24
    {0, 40, 6, 2, 3, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},   // 25
    {},                                                      // 26
    {},                                                      // 27
};

//! Sounds a script's sound action plays, by its first parameter.
const int SCENE_SFX[] = {19, 26, 12, 28, 156, 0};
// Taken from the array, so the range checks in the script code follow when a sound is added. A
// script parameter of 1 selects 26.
const int k_sceneSfxCount = sizeof(SCENE_SFX) / sizeof(SCENE_SFX[0]);

//! The whirlpool model kept loaded and the blob shadow's.
const int k_hiddenModelType = 57;
const int k_shadowModelType = 79;

//! Why a level that needs more UIDs than a level holds is refused.
std::string UidsFull()
{
    return "more than " + std::to_string(static_cast<int>(CLevel::UID_TABLE_SIZE)) + " UIDs";
}

//! Parameter k of a script action, or 0 when it has none.
short ActionParam(const SCRIPT_ACTION* a, int k)
{
    return a->GetParam(k);
}

//! A grid size parameter: 0 counts as 1.
int GridCount(short v)
{
    return v == 0 ? 1 : v;
}

//! Unit vector from wp toward the way point of its first link, in the
//! horizontal plane (flat) or with the height (not flat); (0, 1, 0)
//! without a link.
vector3df LinkDirection(const CGameResource& res, const WAYPOINT* wp, bool flat)
{
    const WAYPOINT* link = res.GetLinkedWaypoint(wp, 0);
    if (!link)
        return k_right_vec;
    // The height is removed before normalizing, so a flat direction still has length one: from the
    // origin to (3, 4, 5) it is (0.6, 0.8, 0).
    vector3df d = link->pos - wp->pos;
    if (flat)
        d.Z = 0.0f;
    return d.normalize();
}
} // namespace

USER_DATA* getSave()
{
    // Points into the game object, which keeps ownership.
    return &getGame()->m_userData;
}

// The lives and diamonds set here last until the first load step copies the saved ones.
CLevel::CLevel()
    : m_nLevel(-1), m_nLoadStep(0), m_nMobCount(0), m_pScene(nullptr), m_nLives(0), m_nDiamonds(10),
      m_nLevelMask(0)
{
    _is_muteki = false;
    _is_super_muteki = false;
}

CLevel::~CLevel()
{
    ClearLevel();
}

int CLevel::Refuse(const std::string& reason)
{
    // Hands back -1 so that a load step can print its reason and fail in one statement.
    std::fprintf(stderr, "Level %d not loaded: %s\n", m_nLevel, reason.c_str());
    return -1;
}

void CLevel::MoveLoadingBoy()
{
    // Loading also works without a menu manager or a loading page; then nothing moves. The cast
    // relies on that slot holding a MenuPage_Load.
    MenuManager* menus = getGame()->m_pMenuManager;
    if (menus && menus->m_pages[MENU_PAGE_LOAD])
        static_cast<MenuPage_Load*>(menus->m_pages[MENU_PAGE_LOAD])->SetBoyNextPos();
}

// Does one step per call and answers 0 while more steps remain, 1 when the level is complete and
// -1 after a refusal. The step counter must be 0 before the first call. With 10 way points, calls
// 3 to 12 make their actors, call 13 makes the bullets and call 14 finishes.
int CLevel::DoLoad()
{
    const int step = ++m_nLoadStep;
    CMainGame* game = getGame();
    if (step == 1)
    {
        m_bJustLoaded = true;
        m_bShowBackground = true;
        // The UID counter restarts with each load; actors, bullets and triggers all draw their
        // numbers from it.
        m_Uid = 0;
        m_LoadError.clear();
        if (m_nLevel == LEVEL_INDEX_ENDING || m_nLevel == LEVEL_INDEX_INTRO)
        {
            // The cut-scene levels end in their own turning transition.
            delete game->m_pMenuEffect;
            game->m_pMenuEffect = new MenuEffect();
            game->m_pMenuEffect->SetType(MENU_EFFECT_ROTATE);
        }
        USER_DATA& record = game->m_userData;
        // The check-point block belongs to one level: another level's is dropped.
        if (record.checkPointLevel != m_nLevel)
        {
            game->ClearTempData();
            record.checkPointLevel = m_nLevel;
        }
        m_nLevelMode = (m_nLevel == 2 || m_nLevel == 6 || m_nLevel == 22 || m_nLevel == 25) ? 2 : 0;
        // The intro has entry 0 and the other levels are shifted by one, so level 0 reads entry 1
        // and level 19 reads entry 20.
        const int entry = m_nLevel == LEVEL_INDEX_INTRO ? 0 : m_nLevel + 1;
        const int loaded = m_Resource.Load(entry);
        m_nLives = record.lives;
        m_nDiamonds = record.diamonds;
        m_nLevelMask = 0;
        // The saved arrays are indexed by level only inside this range; a level outside it keeps a
        // mask of 0.
        if (m_nLevel >= 0 && m_nLevel < USER_DATA_LEVEL_COUNT)
        {
            m_nLevelMask = record.specialItems[m_nLevel];
            if (record.levelStates[m_nLevel] == LEVEL_STATE_OPEN)
                record.levelStates[m_nLevel] = LEVEL_STATE_PLAYED;
        }
        m_ActiveList.reallocate(100);
        m_TouchedActors.reallocate(20);
        if (loaded != 0)
            return Refuse("entry " + std::to_string(entry) + " of \"scripts.bar\" not read (" +
                          std::to_string(loaded) + ")");
        return 0;
    }
    if (step == 2)
    {
        m_pLevelRoot = m_pScene ? m_pScene->LoadScene(m_nLevel) : nullptr;
        if (!m_pLevelRoot)
            return Refuse("no scene");
        MoveLoadingBoy();
        irr::scene::ITimelineController* timeline = nullptr;
        irr::scene::ISceneNode* mesh = nullptr;
        m_pScene->LoadMeshSceneNode(k_hiddenModelType, timeline, mesh, m_pHiddenModel);
        if (m_pHiddenModel)
            m_pHiddenModel->setVisible(false);
        return 0;
    }

    // Both 0 (more way points to come) and a negative refusal go straight back to the caller; only
    // 1 lets the finishing work below run.
    const int made = CreateActorsFromRes();
    if (made <= 0)
        return made;
    MoveLoadingBoy();
    // Needs the complete actor list, because the group script finds its actors by way point and
    // the groups store places in that list.
    InitializeActorsGroupList();
    LoadScriptSceneSounds();
    m_nShadows = 0;
    m_Camera.m_pTarget = m_pPlayer;
    CreateShadowSceneNode();
    MoveLoadingBoy();
    m_bPlayMusic = true;
    return 1;
}

// The actors go first, while the way-point records they were made from still exist. The nodes held
// by the level itself are deleted before the scene is cleared.
void CLevel::ClearLevel()
{
    m_ActiveList.clear();
    ClearDelayedMessages();
    ClearObjects();
    m_Resource.CleanUp();
    DeleteSceneNode(m_pHiddenModel);
    DeleteSceneNode(m_pLevelRoot);
    DeleteShadows();
    if (m_pScene)
        m_pScene->ClearScene();
    _is_boss_dead = false;
}

void CLevel::ClearObjects()
{
    // Nobody may keep pointing at the actors about to go.
    m_Camera.m_pTarget = nullptr;
    m_pFocusActor = nullptr;
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
        delete m_Actors[i];
    m_Actors.clear();
    m_ActiveList.clear();
    delete[] m_pUidIndex;
    // FindObj takes a null table to mean that there are no actors, so a UID kept elsewhere finds
    // nothing from here on.
    m_pUidIndex = nullptr;
    delete[] m_pGroups;
    m_pGroups = nullptr;
    m_nGroups = 0;
    m_nGroupArrays = 0;
    for (irr::u32 i = 0; i < m_Triggers.size(); ++i)
        delete m_Triggers[i];
    m_Triggers.clear();
    // The player was registered like any other actor, so the loop above has already deleted him.
    m_pPlayer = nullptr;
    delete[] m_pBulletUids;
    delete[] m_pBulletUsed;
    delete[] m_pBulletKinds;
    m_pBulletUids = nullptr;
    m_pBulletUsed = nullptr;
    m_pBulletKinds = nullptr;
    m_nBulletCount = 0;
    m_TouchedActors.clear();
    delete[] m_pBiscuitMask;
    m_pBiscuitMask = nullptr;
    m_nBiscuitMaskWidth = 0;
    m_nBiscuitMaskLayers = 0;
    m_nMaskItemCount = 0;
}

// Levels 0 to 19 form five worlds of four, and 20 to 25 form world 5. Level 7 is in world 1, level
// 22 in world 5, and numbers above 25 answer 0.
int CLevel::GetCurWorld() const
{
    if (m_nLevel <= 19)
        return m_nLevel / 4;
    if (m_nLevel <= 25)
        return 5;
    return 0;
}

// The place within the world, counted from 0: level 7 answers 3 and level 22 answers 2.
int CLevel::GetCurLevel() const
{
    if (m_nLevel <= 19)
        return m_nLevel % 4;
    return m_nLevel - 20;
}

bool CLevel::IsBossLevel() const
{
    // The fourth level of each of the first five worlds, that is 3, 7, 11, 15 and 19; level 25 is
    // added below.
    if (m_nLevel >= 0 && m_nLevel <= 19)
        return m_nLevel % 4 == 3;
    return m_nLevel == 25;
}

// Works on diamonds, with 100 of them worth one life. From 97, adding 5 leaves 2 diamonds and one
// more life; from 3, taking 5 leaves 98 and one life less. A single call carries at most one life,
// so n should stay within 100 either way. Lives stop at 99, but the diamonds are still reduced.
void CLevel::AdjustHp(int n)
{
    m_nDiamonds += n;
    if (m_nDiamonds > 99)
    {
        m_nDiamonds -= 100;
        ++m_nLives;
    }
    else if (m_nDiamonds < 0)
    {
        m_nDiamonds += 100;
        --m_nLives;
    }
    if (m_nLives > 99)
        m_nLives = 99;
}

// ---- Actors by UID and way point -------------------------------------------------

void CLevel::MakeUidTable()
{
    // Kept if it already exists, so load steps and AddActor may both call this without losing the
    // entries made so far.
    if (m_pUidIndex)
        return;
    // Every entry starts unmapped, so a UID that never reaches the table
    // (a game trigger's, a failed creation's) finds no actor.
    m_pUidIndex = new int[UID_TABLE_SIZE];
    for (int i = 0; i < UID_TABLE_SIZE; ++i)
        m_pUidIndex[i] = -1;
}

// Takes ownership: the actor is either appended to the list or deleted, so after a false answer
// the caller must not touch it.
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
    MakeUidTable();
    actor->m_ActorUid = static_cast<uint32_t>(m_Uid);
    actor->m_Kind = kind;
    // The size before the push is the place the actor is about to take, so this line has to come
    // before the push_back.
    m_pUidIndex[m_Uid] = static_cast<int>(m_Actors.size());
    m_Actors.push_back(actor);
    ++m_Uid;
    return true;
}

// Goes from the UID to a place in the list and from there to the actor. The two numbers differ
// once a trigger has taken a UID: with a trigger on UID 0, the first actor has UID 1 and place 0.
// Unmapped or unused UIDs give null.
CDynamicObject* CLevel::FindObj(int uid)
{
    if (uid < 0 || uid >= m_Uid || uid >= UID_TABLE_SIZE || !m_pUidIndex)
        return nullptr;
    const int index = m_pUidIndex[uid];
    if (index < 0 || index >= static_cast<int>(m_Actors.size()))
        return nullptr;
    return m_Actors[index];
}

// Several actors can come from one way point; the one created earliest is found, as the list is in
// order of creation.
int CLevel::GetObjUidOnWaypiont(int wpId)
{
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
        if (m_Actors[i]->m_WaypointId == wpId)
            return static_cast<int>(m_Actors[i]->m_ActorUid);
    return -1;
}

// Lends the first idle bullet of that kind and returns its UID, or -1 when all of them are out.
// The slot stays taken until SetBulletFree is called with the same UID, so a caller that forgets
// this drains the pool.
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

// Puts the bullet away at k_magic and opens its slot for GetFreeBullet. The actor is moved before
// the pool is searched, so uid must be that of a bullet.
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
    // A message to a UID without an actor is dropped at once. One that is due reaches the receiver
    // inside this call; a later one waits in the list for SendDelayedMessages.
    CDynamicObject* receiver = FindObj(static_cast<int>(msg->m_ReceiverUid));
    if (!receiver)
        return;
    if (IsDue(msg->m_Time, getGame()->m_nFrameTimeStamp))
        receiver->ReciveMsg(msg);
    else
        StoreDelayedMessage(msg);
}

// Delivers in the order the messages were stored, not by due time. The time stamp is read once, so
// one pass judges all messages by the same moment.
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
        // Erased after delivery, because the receiver was given a pointer to the message inside
        // the list. The erase yields the next element, so this path must not step on by itself.
        it = m_DelayedMsgs.erase(it);
    }
}

void CLevel::StoreDelayedMessage(MsgObject* msg)
{
    // Stores a copy, so the sender's message need not outlive the call.
    m_DelayedMsgs.push_back(*msg);
}

void CLevel::ClearDelayedMessages()
{
    m_DelayedMsgs.clear();
}

// ---- Loading actors, groups, scripts ----------------------------------------------

bool CLevel::Register(CDynamicObject* actor, int kind)
{
    if (!actor)
        return true;
    // A null actor above counts as success, since not each way point has to yield one. The limit
    // is tested here, ahead of AddActor, so that a refusal also leaves a reason in m_LoadError for
    // the load step to print.
    if (m_Uid >= UID_TABLE_SIZE)
    {
        delete actor;
        m_LoadError = UidsFull();
        return false;
    }
    return AddActor(actor, kind);
}

int CLevel::CreateActorsFromRes()
{
    // Steps 1 and 2 were the data and the scene, so step 3 is way point 0. At i == count the
    // bullet pools are made, and the call after that answers 1.
    const int i = m_nLoadStep - 3;
    const int count = m_Resource.m_nWaypoints;
    if (i > count)
        return 1;
    MakeUidTable();
    int n = count;
    if (i < count)
    {
        if (!CreateActorsOfWaypoint(i))
            return Refuse(m_LoadError);
    }
    else
    {
        // Everything below reaches for the player.
        if (!m_pPlayer)
            return Refuse("no player");
        n = CreateBulletPools();
        if (n < 0)
            return Refuse(m_LoadError);
    }
    // Spreads the moves of the loading figure over the work: 70 way points give a move at every
    // tenth one. The n > 6 test also keeps the divisor n / 7 from being 0.
    if (n > 6 && i % (n / 7) == 0)
        MoveLoadingBoy();
    return 0;
}

bool CLevel::CreateActorsOfWaypoint(int i)
{
    WAYPOINT* wp = &m_Resource.m_pWaypoints[i];
    CGameResource* res = &m_Resource;
    const vector3df none;
    // CreateObj is handed the way point itself, so the kind must stand in the record at the moment
    // of the call. The helpers below depend on that.
    auto make = [&](const vector3df& offset, int index) {
        return CDynamicObject::CreateObj(wp, res, m_pScene, offset, index);
    };
    // The actor, registered with the way point's current kind.
    auto one = [&](const vector3df& offset = vector3df()) { return Register(make(offset, 0), wp->kind); };
    // The actor, then its companion made from the way point's kind `next`.
    auto pair = [&](short next, const vector3df& offset = vector3df()) {
        if (!one())
            return false;
        // Changes the record so that the next call makes the companion. The new kind stays in the
        // record until the level's data is loaded again.
        wp->kind = next;
        return one(offset);
    };
    auto negative = [&](const char* what, int value) {
        m_LoadError = "way point " + std::to_string(wp->id) + " asks for " + std::to_string(value) + " " + what;
        return false;
    };

    // A copy, because some cases below rewrite wp->kind while the original kind is still needed.
    const int kind = wp->kind;
    switch (kind)
    {
    case WP_TRIGGER:
    {
        if (m_Uid >= UID_TABLE_SIZE)
        {
            m_LoadError = UidsFull();
            return false;
        }
        CGameTrigger* trigger = new CGameTrigger(2, wp->GetParam(0) == 1);
        // A trigger takes a UID but is not found by it.
        trigger->m_ActorUid = static_cast<uint32_t>(m_Uid++);
        trigger->SetArea(wp->areaKind, wp->areaSize.X, wp->areaSize.Y, wp->areaSize.Z);
        trigger->m_ScriptRow = wp->script;
        trigger->m_Pos = trigger->m_LastPos = wp->pos;
        // Triggers have their own list, so the table entry of this UID stays at -1 and messages
        // sent to it are dropped.
        m_Triggers.push_back(trigger);
        return true;
    }
    case WP_ITEM:
    {
        const bool ok = Register(make(none, m_nMaskItemCount), WP_ITEM);
        // Items whose first parameter is 3 are numbered 0, 1, 2 and so on in way-point order. The
        // count goes up after the item is made, so the first of them gets 0.
        if (wp->GetParam(0) == 3)
            ++m_nMaskItemCount;
        return ok;
    }
    case WP_FALL_GROUND:
    {
        const int tiles = wp->GetParam(0);
        if (tiles < 0)
            return negative("falling-ground tiles", tiles);
        const vector3df d = LinkDirection(*res, wp, true);
        // Tiles run from the way point toward its link, 0.52 apart, so tile 3 lies 1.56 away. A
        // count of 0 makes none and is no error.
        for (int t = 0; t < tiles; ++t)
            if (!Register(make(d * (0.52f * static_cast<float>(t)), 0), WP_FALL_GROUND))
                return false;
        return true;
    }
    case WP_STATIC_OBJECT:
        return pair(WP_CANNON, vector3df(0.0f, 0.0f, 0.6413f));
    case WP_PLAYER:
    {
        if (m_pPlayer)
        {
            // A further player way point extends his path.
            if (CBoy* boy = dynamic_cast<CBoy*>(m_pPlayer))
                boy->m_PathGraph.AddWayPoint(wp, res);
            return true;
        }
        // In level mode 2 the player's two screen obstacles come first.
        if (m_nLevelMode == 2)
            for (int k = 0; k < 2; ++k)
            {
                CPlayerObstacle* obstacle = new CPlayerObstacle(-1);
                obstacle->m_ObstacleIndex = k;
                if (!Register(obstacle, WP_PLAYER_OBSTACLE))
                    return false;
            }
        CDynamicObject* player = make(none, 0);
        if (!player)
            return true;
        // Done before registering, with the first player way point as the entry; later ones reach
        // the graph through the branch above.
        player->SetPathEntry(wp, res);
        if (!Register(player, WP_PLAYER))
            return false;
        m_pPlayer = player;
        return true;
    }
    case WP_MOB_TONGUE:
        return pair(WP_TONGUE);
    case WP_BISCUIT:
    case WP_BISCUIT_ALT:
    case WP_BONUS_ITEM:
        return CreateGrid(wp, kind);
    case WP_BOSS_FLOWER:
    {
        if (!one())
            return false;
        wp->kind = WP_BOSS_FLOWER_HEAD;
        CDynamicObject* head = make(none, 0);
        // The kind is restored right after the head is made, unlike in the pairs, and the head is
        // registered as a platform.
        wp->kind = WP_BOSS_FLOWER;
        if (head)
            head->m_bCarrier = true;
        return Register(head, WP_PLATFORM);
    }
    case WP_MOB_CANNON_PIRATE:
        return pair(WP_PIRATE_CANNON, LinkDirection(*res, wp, false) * 1.2f);
    case WP_FLEX_PLATFORM:
    {
        const int pieces = wp->GetParam(0);
        if (pieces < 0)
            return negative("flexing pieces", pieces);
        const short spacing = wp->GetParam(1);
        const float s = spacing == 0 ? 0.5f : static_cast<float>(spacing) / 100.0f;
        const vector3df d = LinkDirection(*res, wp, true);
        // The row is centred on the way point: 5 pieces get k from -2 to 2, and 4 pieces get -2 to
        // 1. Spacing comes in hundredths, so 80 puts the outer two of 5 pieces 1.6 away on either
        // side.
        for (int k = -(pieces / 2), made = 0; made < pieces; ++k, ++made)
            if (!Register(make(d * (static_cast<float>(k) * s), k), WP_FLEX_PLATFORM))
                return false;
        return true;
    }
    case WP_MOB_SATELLITE:
        return pair(WP_SATELLITE);
    case WP_MOB_BOOMERANG:
        return pair(WP_BOOMERANG);
    case WP_WHEEL_PLATFORM:
        // All four parts are made at the same spot and differ in their index from 0 to 3.
        for (int k = 0; k < 4; ++k)
            if (!Register(make(none, k), WP_WHEEL_PLATFORM))
                return false;
        return true;
    default:
        // Kinds outside the range make nothing and do not stop the load.
        if (kind < WP_TRIGGER || kind > WP_TRAILER_ACTOR)
            return true;
        return one();
    }
}

bool CLevel::CreateGrid(WAYPOINT* wp, int kind)
{
    const bool bonus = kind == WP_BONUS_ITEM;
    // The bonus grid keeps its three sizes in parameters 2 to 4, the biscuit grids in 0 to 2.
    const int first = bonus ? 2 : 0;
    const short raw[3] = {wp->GetParam(first), wp->GetParam(first + 1), wp->GetParam(first + 2)};
    if (raw[0] < 0 || raw[1] < 0 || raw[2] < 0)
    {
        m_LoadError = "way point " + std::to_string(wp->id) + " asks for a grid of " + std::to_string(raw[0]) +
                      " x " + std::to_string(raw[1]) + " x " + std::to_string(raw[2]);
        return false;
    }
    const int columns = GridCount(raw[0]), rows = GridCount(raw[1]), layers = GridCount(raw[2]);
    // Three sizes of up to 32767 can multiply past 32 bits, hence the wide type. Passing this test
    // also bounds the mask below, as it has no more elements than the grid has cells.
    const long long cells = static_cast<long long>(columns) * rows * layers;
    if (cells > static_cast<long long>(UID_TABLE_SIZE) - m_Uid)
    {
        m_LoadError = "way point " + std::to_string(wp->id) + " asks for a grid of " + std::to_string(cells) +
                      " actors, more than " + std::to_string(static_cast<int>(UID_TABLE_SIZE)) + " UIDs hold";
        return false;
    }

    delete[] m_pBiscuitMask;
    m_pBiscuitMask = new int[static_cast<size_t>(columns) * layers];
    // All cells start filled. The mask has one value per column and layer, so a hole cut in it
    // goes through all rows.
    for (int k = 0; k < columns * layers; ++k)
        m_pBiscuitMask[k] = 1;
    m_nBiscuitMaskWidth = columns;
    m_nBiscuitMaskLayers = layers;
    // The way point's script may now clear cells: its action number k writes layer k, and layers
    // without an action stay full. This must happen between making the mask and the loops that
    // read it.
    if (wp->script != -1)
        RunScript(wp->script, true);

    const vector3df d = LinkDirection(m_Resource, wp, true);
    const vector3df d3 = LinkDirection(m_Resource, wp, false);
    // A quarter turn of the column direction in the plane; rows are laid out along it.
    const vector3df p(-d.Y, d.X, d.Z);
    const vector3df p3(-d3.Y, d3.X, d3.Z);
    // Both spacings are in hundredths with 0 meaning a default: 120 gives 1.2, and a layer spacing
    // of 0 takes over the column's.
    const float bonusColumn = wp->GetParam(5) == 0 ? 0.9f : wp->GetParam(5) / 100.0f;
    const float bonusLayer = wp->GetParam(6) == 0 ? bonusColumn : wp->GetParam(6) / 100.0f;
    bool ok = true;
    for (int l = 0; l < layers && ok; ++l)
        for (int r = 0; r < rows && ok; ++r)
            for (int c = 0; c < columns && ok; ++c)
            {
                if (m_pBiscuitMask[l * columns + c] == 0)
                    continue;
                const float fl = static_cast<float>(l), fr = static_cast<float>(r), fc = static_cast<float>(c);
                const float frows = static_cast<float>(rows);
                vector3df offset;
                // Rows begin half the grid's width to one side: 4 rows lie at -0.96, -0.48, 0 and
                // 0.48. Layers are stacked upward here, while the bonus grid further down hangs
                // its layers below the way point.
                if (kind == WP_BISCUIT)
                    offset = p * (-0.5f * frows * 0.48f) + p * (fr * 0.48f) + d * (fc * 0.48f) +
                             vector3df(0.0f, 0.0f, fl * 0.48f);
                else if (kind == WP_BISCUIT_ALT)
                    offset = p * (-0.5f * frows * 0.55f) + p * (fr * 0.4f) + d * (fc * 0.55f) +
                             vector3df(0.0f, 0.0f, fl * 0.55f);
                else
                    offset = p3 * (fr * 0.9f) + d3 * (fc * bonusColumn) - vector3df(0.0f, 0.0f, fl * bonusLayer);
                // Numbers the cells of the full grid, so holes leave gaps. With 3 columns and 2
                // rows, layer 1, row 1, column 2 is 6 + 3 + 2 = 11.
                const int index = l * columns * rows + r * columns + c;
                ok = Register(CDynamicObject::CreateObj(wp, &m_Resource, m_pScene, offset, index),
                              bonus ? WP_ITEM : WP_BISCUIT);
            }
    // Reached after a failed cell too. With the mask gone, a later bit-setting action finds null
    // and does nothing.
    delete[] m_pBiscuitMask;
    m_pBiscuitMask = nullptr;
    m_nBiscuitMaskWidth = 0;
    m_nBiscuitMaskLayers = 0;
    return ok;
}

// Makes all bullets ahead of play and returns how many came into being, or -1 when the UIDs do not
// suffice. Level 0 asks for 40 + 6 + 2 + 3 + 10 + 4 = 65. Levels without a table row get empty
// pools.
int CLevel::CreateBulletPools()
{
    static const int k_noBullets[k_bulletKindCount] = {};
    const int* row = m_nLevel >= 0 && m_nLevel < k_levelCount ? LEVEL_BULLET_NUMS[m_nLevel] : k_noBullets;
    int total = 0;
    for (int k = 0; k < k_bulletKindCount; ++k)
        total += row[k];
    if (total > UID_TABLE_SIZE - m_Uid)
    {
        m_LoadError = UidsFull();
        return -1;
    }
    m_nBulletCount = total;
    m_pBulletUids = new int[total];
    m_pBulletUsed = new bool[total];
    m_pBulletKinds = new int[total];
    int slot = 0, made = 0;
    for (int k = 0; k < k_bulletKindCount; ++k)
    {
        const int kind = BULLET_DANDELION_SEED + k;
        for (int j = 0; j < row[k]; ++j, ++slot)
        {
            CDynamicObject* bullet = CDynamicObject::CreateBulletObj(kind, &m_Resource, m_pScene);
            // The slot is filled in before the outcome is known, so a bullet that could not be
            // made leaves -1 there and GetFreeBullet passes it over.
            m_pBulletUids[slot] = -1;
            m_pBulletUsed[slot] = false;
            m_pBulletKinds[slot] = kind;
            if (bullet && AddActor(bullet, kind))
            {
                m_pBulletUids[slot] = static_cast<int>(bullet->m_ActorUid);
                ++made;
            }
        }
    }
    return made;
}

void CLevel::InitializeActorsGroupList()
{
    // Group 0 exists in any case. The script with id 0, if there is one, may raise the count, and
    // only then are the arrays sized by it.
    m_nGroups = 1;
    const int row = m_Resource.GetScriptID(0);
    if (row >= 0)
        RunScript(row, true);
    delete[] m_pGroups;
    m_pGroups = new irr::core::array<int>[m_nGroups];
    m_nGroupArrays = m_nGroups;
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
    {
        int g = m_Actors[i]->m_GroupId;
        // Actors whose group number has no array are gathered in group 0. The groups hold places
        // in the actor list, not UIDs.
        if (g < 0 || g >= m_nGroups)
            g = 0;
        m_pGroups[g].push_back(static_cast<int>(i));
    }
}

void CLevel::RunScript(int row, bool run)
{
    // Recorded even when the row turns out to be out of range.
    m_nCurScript = row;
    if (row < 0 || row >= m_Resource.m_nScripts || !m_Resource.m_pScripts)
        return;
    SCRIPT& script = m_Resource.m_pScripts[row];
    if (m_bInCutScene)
    {
        // One action per step. At (or, on a shorter row, past) the last one
        // the index returns to 0 and nothing runs.
        const int next = m_nCurAction + 1;
        // A cut-scene ignores run. LaunchAction stores the index it was given, which is how the
        // next call moves on; an index of -1 beforehand makes the first step launch action 0.
        if (next >= script.actionCount)
        {
            m_nCurAction = 0;
            return;
        }
        if (next >= 0)
            LaunchAction(row, &script.actions[next], next);
        return;
    }
    if (!run)
    {
        // Leaving a script's area stops the scene sounds it loops.
        for (int k = 0; k < script.actionCount; ++k)
        {
            const SCRIPT_ACTION& a = script.actions[k];
            const int sfx = ActionParam(&a, 0);
            if (a.type == SCRIPT_ACT_SOUND && ActionParam(&a, 2) == 1 && sfx >= 0 && sfx < k_sceneSfxCount)
                CSfxPlayer::m_instance.Stop(SCENE_SFX[sfx]);
        }
        return;
    }
    // Runs the whole script in one call unless an action answers 0, which ends it early.
    for (int k = 0; k < script.actionCount; ++k)
        if (LaunchAction(row, &script.actions[k], k) == 0)
            break;
}

CDynamicObject* CLevel::ActorOfWaypointIndex(int n)
{
    if (n < 0 || n >= m_Resource.m_nWaypoints)
        return nullptr;
    // Scripts name way points by index, while actors remember the way point's id, so the index is
    // translated first. Without an actor there, the UID is -1 and the result is null.
    return FindObj(GetObjUidOnWaypiont(m_Resource.m_pWaypoints[n].id));
}

// Outside the two kinds of sound and layout work handled here, the answer is that of
// LaunchSceneAction; RunScript stops a script on 0. The index matters beyond bookkeeping, since it
// picks the mask layer or the group.
int CLevel::LaunchAction(int, SCRIPT_ACTION* action, int index)
{
    if (!action)
        return 0;
    m_nCurAction = index;
    m_nCurActionType = action->type;
    switch (action->type)
    {
    case SCRIPT_ACT_SET_BITS:
    {
        // Row `index` of the grid mask, 16 columns per parameter, the
        // highest used bit leftmost.
        if (!m_pBiscuitMask || index < 0 || index >= m_nBiscuitMaskLayers)
            break;
        for (int k = 0; k < 3 && k < action->paramCount; ++k)
        {
            const int n = m_nBiscuitMaskWidth - 16 * k;
            if (n < 0)
                break;
            // Read as unsigned 16 bits, so a stored -1 means sixteen set bits and no sign is
            // carried along.
            const unsigned v = static_cast<uint16_t>(ActionParam(action, k));
            const int used = n < 16 ? n : 16;
            // With 20 columns, the first parameter covers columns 0 to 15 from bit 15 down, and
            // the second covers 16 to 19 from bit 3 down. A second value of 10, binary 1010, keeps
            // columns 16 and 18 and clears 17 and 19.
            for (int j = 0; j < used; ++j)
                m_pBiscuitMask[index * m_nBiscuitMaskWidth + 16 * k + j] = (v >> (used - 1 - j)) & 1u;
        }
        break;
    }
    case SCRIPT_ACT_SET_GROUP:
    {
        // Once the groups are made, no actor may join a group past them.
        if (m_pGroups && index + 1 >= m_nGroupArrays)
            break;
        for (int k = 0; k < action->paramCount; ++k)
        {
            const short n = ActionParam(action, k);
            if (n == -1)
                continue;
            if (CDynamicObject* a = ActorOfWaypointIndex(n))
                a->m_GroupId = index + 1;
        }
        // Action 0 fills group 1 and so brings the count to 2; group 0 is not assigned by scripts.
        m_nGroups = index + 2;
        break;
    }
    case SCRIPT_ACT_SOUND:
    {
        const int sfx = ActionParam(action, 0);
        // A sound that is still playing is not started a second time.
        if (sfx >= 0 && sfx < k_sceneSfxCount && !CSfxPlayer::m_instance.IsSfxPlaying(SCENE_SFX[sfx]))
            CSfxPlayer::m_instance.Play(SCENE_SFX[sfx], ActionParam(action, 1), 100);
        // Set in the same call, so the cut-scene does not wait for the sound to end.
        if (m_bInCutScene)
            m_bAdvance = true;
        break;
    }
    default:
        return LaunchSceneAction(action);
    }
    return 1;
}

void CLevel::LoadScriptSceneSounds()
{
    // Goes through all scripts, run or not, so the sounds are read during loading and not at the
    // moment a script plays them.
    for (int s = 0; s < m_Resource.m_nScripts; ++s)
    {
        const SCRIPT& script = m_Resource.m_pScripts[s];
        for (int k = 0; k < script.actionCount; ++k)
        {
            const SCRIPT_ACTION& a = script.actions[k];
            if (a.type != SCRIPT_ACT_SOUND)
                continue;
            const int sfx = ActionParam(&a, 0);
            if (sfx >= 0 && sfx < k_sceneSfxCount)
                CSfxPlayer::m_instance.ReadWholeBuffer(SCENE_SFX[sfx]);
        }
    }
}

// ---- Blob shadows -----------------------------------------------------------------

void CLevel::CreateShadowSceneNode()
{
    m_nShadows = 0;
    if (!m_pScene)
        return;
    for (int i = 0; i < SHADOW_NODE_COUNT; ++i)
    {
        // Nodes left from an earlier call are kept, so calling this again only fills the empty
        // slots.
        if (m_pShadowNodes[i])
            continue;
        irr::scene::ITimelineController* timeline = nullptr;
        irr::scene::ISceneNode* mesh = nullptr;
        m_pScene->LoadMeshSceneNode(k_shadowModelType, timeline, mesh, m_pShadowNodes[i]);
    }
}

void CLevel::RemoveAllShadows()
{
    // The level keeps its own reference: taking a node out does not free it.
    for (int i = 0; i < SHADOW_NODE_COUNT; ++i)
        if (m_pShadowNodes[i] && m_pShadowNodes[i]->getParent())
            m_pShadowNodes[i]->remove();
    m_nShadows = 0;
}

void CLevel::DeleteShadows()
{
    // Takes the nodes out of the scene first and then gives up the level's own hold on them.
    RemoveAllShadows();
    for (int i = 0; i < SHADOW_NODE_COUNT; ++i)
        DeleteSceneNode(m_pShadowNodes[i]);
    m_nShadows = 0;
}
