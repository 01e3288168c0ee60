/*
 * Runs a collectable item from its start through waiting to being taken, with an optional drop to
 * the ground or a flight to the player in between. InitializePathList decides whether it moves on
 * a path, circles a point, follows a host or stands still. Update does the movement and the touch
 * tests, and once the state is ITEM_TAKEN the next update applies the reward through
 * AdjustPlayerAttributes. MSG_APPEAR enables a hidden item, which has been waiting in ITEM_START.
 */
#include "CItem.h"

#include <algorithm>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CBoyServices.h"
#include "CDynamicPlatform.h"
#include "CDynamicUFO.h"
#include "CGameResource.h"
#include "CSpriteSceneNode.h"
#include "GameUtils.h"
#include "IBillboardSceneNode.h"
#include "ISceneNode.h"
#include "ObjectFx.h"
#include "Scene3d.h"
#include "WaypointKinds.h"
#include "line3d.h"
#include "triangle3d.h"

using irr::core::vector3df;

namespace
{

const int k_sfxDiamondSmall = 37;
const int k_sfxDiamondBig = 36;
const int k_sfxHat = 39;
const int k_sfxStar = 33;
const int k_sfxStrawberry = 41;

const float k_pathSpeed = 2.0f;
const float k_circleSpeed = 2.0f;
const float k_dropSpeed = 10.0f;
const float k_drawSpeed = 8.0f;
const int k_maxLives = 99;
const int k_fatTimeStep = 5000;
const int k_maxFatTime = 20000;
const uint32_t k_noSparkle = 0xFFFFFFFFu;

//! The horizontal unit direction from `from` to `to`; false when there is
//! none (straight above or below).
bool FlatDirection(const vector3df& from, const vector3df& to, vector3df& out)
{
    vector3df d = to - from;
    d.Z = 0.0f;
    // On false, out keeps its old value; the path-point link relies on this to keep the facing it
    // had.
    if (d.getLengthSQ() == 0.0f)
        return false;
    out = d.normalize();
    return true;
}

} // namespace

// With -1 as the save bit, a star sets nothing in the level mask.
CItem::CItem(int typeId, int itemType, bool enabled) : CItem(typeId, itemType, enabled, -1) {}

CItem::CItem(int typeId, int itemType, bool enabled, int saveBit)
    : CDynamicObject(typeId), m_ItemType(itemType), m_SaveBit(saveBit), m_bOnPath(false), m_bOnCircle(false),
      m_bDropIn(false), m_NextSparkle(k_noSparkle)
{
    m_bEnable = m_bEnableInit = enabled;
    m_State = ITEM_START;
    m_bActive = false;
    for (int id : {k_sfxDiamondSmall, k_sfxDiamondBig, k_sfxHat, k_sfxStar, k_sfxStrawberry})
        CSfxPlayer::m_instance.ReadWholeBuffer(id);
}

CItem::~CItem() = default;

void CItem::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (m_pNode)
        m_pNode->setVisible(m_bEnableInit);
    if (!wp || !res)
        return;

    // Both moving variants return before the link loop below, so an item on a path gets no host
    // from it.
    if (wp->flags & 1)
    {
        m_bOnPath = true;
        SetSpeed(k_pathSpeed);
        WAYPOINT* first = res->GetLinkedWaypoint(wp, 0);
        if (!(wp->flags & 2))
        {
            if (first)
                CDynamicObject::InitializePathList(first, res, once);
            return;
        }
        // On a vertical circle about the first link. Without that link, or
        // without a direction to start from, there is no circle: it stays.
        if (!first)
            return;
        WAYPOINT* second = res->GetLinkedWaypoint(wp, 1);
        vector3df d;
        // The start direction points to the second link, or without one from the centre out to the
        // item.
        if (!(second ? FlatDirection(m_Pos, second->pos, d) : FlatDirection(first->pos, m_Pos, d)))
            return;
        m_bOnCircle = true;
        m_CircleCenter = first->pos;
        m_FaceDir = d;
        // The horizontal direction turned a quarter turn: (1, 0, 0) gives (0, -1, 0). The axis is
        // level and square to the start direction, which makes the circle vertical.
        m_CircleAxis = vector3df(d.Y, -d.X, 0.0f);
        m_CircleSpeed = k_circleSpeed;
        return;
    }

    for (int k = 0; k < wp->linkCount; ++k)
    {
        const WAYPOINT* link = res->GetLinkedWaypoint(wp, k);
        if (!link)
            continue;
        if (link->kind == WP_PLATFORM || link->kind == WP_UFO)
        {
            m_HostId = link->id;
            // An item at (2, 0, 3) on a host at (1, 0, 1) keeps the offset (1, 0, 2).
            m_HostOffset = m_Pos - link->pos;
        }
        else if (link->kind == WP_PATH_POINT)
        {
            FlatDirection(m_Pos, link->pos, m_FaceDir);
        }
    }
}

CDynamicObject* CItem::FindHost() const
{
    CLevel* level = g_pLevel;
    if (!level)
        return nullptr;
    // A platform way point whose actor was not made leaves the item where
    // it stands.
    const int uid = level->GetObjUidOnWaypiont(m_HostId);
    if (CDynamicPlatform* platform = level->FindObjAs<CDynamicPlatform>(uid))
        return platform;
    return level->FindObjAs<CDynamicUFO>(uid);
}

void CItem::Update(long dt)
{
    switch (m_State)
    {
    case ITEM_START:
        m_bActive = false;
        if (m_bEnable)
        {
            // Only MSG_APPEAR on an item of type 2 sets m_bDropIn; the same item enabled from the
            // start does not fall.
            m_State = m_bDropIn ? ITEM_DROPPING : ITEM_WAITING;
            SetVisible(true);
        }
        else
        {
            SetVisible(false);
        }
        // Looked up before the state is acted on as ITEM_WAITING, which takes its position from
        // the host.
        if (m_HostId != -1)
            m_pHost = FindHost();
        break;

    case ITEM_DROPPING:
    {
        // The stretch from the old to the new position is tested for ground, so a fast fall does
        // not pass through it. A step of 0.05 s covers 0.5 units.
        m_LastPos = m_Pos;
        m_Accel.Z = -k_dropSpeed;
        m_Pos += vector3df(m_Accel.X, m_Accel.Y, -k_dropSpeed) * m_Step;
        CLevel* level = g_pLevel;
        if (level && level->m_pScene)
        {
            irr::core::line3df line(m_LastPos, m_Pos);
            vector3df hit;
            irr::core::triangle3df triangle;
            if (level->m_pScene->GetCollisionGround(line, hit, triangle, true))
            {
                // The item comes to rest half a unit above the ground.
                m_Pos = hit + vector3df(0.0f, 0.0f, 0.5f);
                m_State = ITEM_WAITING;
            }
        }
        break;
    }

    case ITEM_WAITING:
        // Computed anew from the host's position each time, so no error builds up over a long
        // ride.
        if (m_pHost)
            m_Pos = m_pHost->m_Pos + m_HostOffset;
        TakeIfTouched();
        if (m_ItemType == 0 || m_ItemType == 1)
            Sparkle();
        if (m_bOnPath)
        {
            if (m_bOnCircle)
                UpdateCirclePos(dt);
            else
                UpdatePos(dt);
            // TakeIfTouched skips items on a path, so they are tested here after moving. They are
            // taken directly, type 0 included, without the flight to the player.
            CBoy* boy = boy::player();
            if (!_is_gameover && boy && boy->m_Motion != MOTION_LEVEL_CLEAR && FastCollideWithPlayerBox())
                m_State = ITEM_TAKEN;
        }
        break;

    case ITEM_TAKEN:
    {
        AdjustPlayerAttributes();
        // Leaving ITEM_TAKEN in the same update ensures the reward is given once.
        m_State = ITEM_DONE;
        SetAppear(false);
        if (m_ItemType >= 0 && m_ItemType <= 3)
        {
            SpecialFXManager* fx = boy::effects();
            if (SFX_PARTICLE* gem = fx ? fx->getGetGemSFX(true) : nullptr)
            {
                gem->setPosition(m_Pos + vector3df(0.0f, 0.0f, 0.2f), 0.0f);
                gem->timer = m_ItemType == 0 ? SFX_TIMER_START : m_ItemType == 1 ? SFX_TIMER_START_B
                                                                                  : SFX_TIMER_START_C;
            }
        }
        break;
    }

    case ITEM_DRAWN_IN:
    {
        CBoy* boy = boy::player();
        if (!boy)
            break;
        // Aimed afresh on each update, so the item follows a running player. The length test
        // avoids normalizing a zero vector when both are at the same point.
        vector3df toward = boy->m_Pos - m_Pos;
        if (toward.getLengthSQ() != 0.0f)
            toward.normalize();
        m_LastPos = m_Pos;
        m_Pos += toward * (k_drawSpeed * m_Step);
        if (FastCollideWithPlayerBox())
            m_State = ITEM_TAKEN;
        break;
    }

    default:
        break;
    }

    // The base update is not called here, so the inbox and the display matrix have to be handled
    // in this function.
    ProcessMessage();
    UpdateDisplayMatrix();
    // The comparison relies on the numeric order of the states.
    if (m_bEnable && m_State < ITEM_DONE)
        UpdateBBox();
}

void CItem::TakeIfTouched()
{
    if (_is_gameover || m_bOnPath)
        return;
    if (m_ItemType != 0)
    {
        if (!FastCollideWithPlayerBox())
            return;
        // Set before the effects are looked up: the item is taken even when there are none.
        m_State = ITEM_TAKEN;
        SpecialFXManager* fx = boy::effects();
        if (!fx)
            return;
        if (m_ItemType == 1 || m_ItemType == 2 || m_ItemType == 3 || m_ItemType == 8)
        {
            if (Get_1_Up_SFXSceneNode* ray = fx->getCircleRaySFX(true))
            {
                ray->Active(true, m_ItemType == 1 || m_ItemType == 8, 1, 1.0f);
                ray->m_Position = m_Pos + vector3df(0.0f, 0.0f, m_ItemType == 3 ? 0.5f : 0.0f);
            }
        }
        if (m_ItemType == 2)
            objects::ShowOneUpWord(m_Pos + vector3df(0.0f, 0.0f, 0.5f));
        return;
    }
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    // Touching type 0 only starts its flight; ITEM_DRAWN_IN takes it once it reaches the player's
    // box.
    if (player && BoxesApproximateIntersects(GetBox(), player->GetBox(), -0.5f) != CUBE_FACE_NONE)
        m_State = ITEM_DRAWN_IN;
}

void CItem::Sparkle()
{
    const uint32_t now = static_cast<uint32_t>(getGame()->m_nGameClock);
    // The first call has no time set and shines at once. Afterwards the signed difference stays
    // right when the 32-bit clock wraps: next = 100 and now = 4294967290 differ by 106, so it
    // still waits, where a plain comparison would fire early.
    if (m_NextSparkle != k_noSparkle && static_cast<int32_t>(m_NextSparkle - now) > 0)
        return;
    const bool large = getRand(1, 100) > 50;
    CSpriteSceneNode* shine = nullptr;
    // The shine is expected as the node's first child; if that is no sprite, only the next time is
    // set.
    if (m_pNode && !m_pNode->getChildren().empty())
        shine = dynamic_cast<CSpriteSceneNode*>(*m_pNode->getChildren().begin());
    if (shine)
    {
        shine->setPosition(large ? vector3df(-0.5f, 0.1f, 0.5f) : vector3df(0.0f, 0.1f, 0.0f));
        const float s = large ? 1.0f : 0.5f;
        shine->setScale(vector3df(s, s, s));
        shine->StartAnim(0, false);
    }
    m_NextSparkle = now + static_cast<uint32_t>(getRand(2000, 10000));
}

void CItem::AdjustPlayerAttributes()
{
    CLevel* level = g_pLevel;
    CBoy* boy = boy::player();
    // Stays -1 for types that play no sound here, such as 6, 9 and 10.
    int sound = -1;
    switch (m_ItemType)
    {
    case 0:
        if (level)
            level->AdjustHp(1);
        sound = k_sfxDiamondSmall;
        break;
    case 1:
        if (level)
            level->AdjustHp(10);
        sound = k_sfxDiamondBig;
        break;
    case 2:
        if (level)
            level->m_nLives = std::min(level->m_nLives + 1, k_maxLives);
        sound = k_sfxHat;
        break;
    case 3:
        // Bits past the mask's width (and a star without a bit) set nothing.
        if (level && m_SaveBit >= 0 && m_SaveBit < 32)
            level->m_nLevelMask |= static_cast<int>(1u << m_SaveBit);
        sound = k_sfxStar;
        break;
    case 6:
        if (boy)
            boy->SetBoySubType(CBoy::SUB_TYPE_SHOOT, true);
        break;
    case 7:
        if (level)
            level->AdjustHp(50);
        sound = k_sfxDiamondBig;
        break;
    case 8:
        // Time adds up to a limit: 18000 + 5000 is cut to 20000.
        if (boy)
            boy->m_FatTime = std::min(boy->m_FatTime + k_fatTimeStep, k_maxFatTime);
        sound = k_sfxStrawberry;
        break;
    case 9:
        if (boy)
            boy->SetBoySubType(CBoy::SUB_TYPE_FAT, true);
        break;
    case 10:
        if (boy)
            boy->SetBoySubType(CBoy::SUB_TYPE_COOKIE, true);
        break;
    default:
        break;
    }
    if (sound >= 0)
        boy::play(sound);
}

void CItem::ReInit()
{
    CBoy* boy = boy::player();
    // Once a checkpoint is set, a star skips the restart and keeps its state, so one already taken
    // does not come back.
    if (m_ItemType == 3 && boy && boy->m_CheckPointPos != k_zero_vec)
        return;
    CDynamicObject::ReInit();
}

void CItem::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_APPEAR || m_bEnable)
        return;
    // The state needs no change: a disabled item is still in ITEM_START, and its next update sees
    // the flag.
    m_bEnable = true;
    if (m_ItemType == 2)
        m_bDropIn = true;
    if (m_ItemType == 0 || m_ItemType == 1)
    {
        SpecialFXManager* fx = boy::effects();
        if (SFX_PARTICLE* gem = fx ? fx->getGemAppearSFX(true) : nullptr)
        {
            gem->setPosition(m_Pos + vector3df(0.0f, 0.0f, 0.2f), 0.5f);
            gem->timer = SFX_TIMER_START;
        }
    }
}
