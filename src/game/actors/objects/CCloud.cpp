/*
 * Runs a cloud platform through appearing, solid, vanishing and gone. The first landing starts the
 * vanish timer and sends MSG_APPEAR to the linked clouds, which is how a chain of clouds unfolds.
 * m_bEnable says whether the cloud is there now, while m_bEnableInit keeps the starting value and
 * decides whether it returns by itself. Way back into play is through the init state with
 * m_bEnable set first, since init sends a disabled cloud straight to gone.
 */
#include "CCloud.h"

#include <cstdio>

#include "ASprite.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CSpriteSceneNode.h"
#include "GameUtils.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_sound_appear = 9;
const int k_sound_vanish = 10;
const int32_t k_respawn_time = 3000;

// Sprite animations of the cloud.
const int k_anim_solid = 0;
const int k_anim_stood_on = 1;
const int k_anim_vanish = 2;
const int k_anim_appear = 3;
const int k_anim_outline = 4;
} // namespace

CCloud::CCloud(int typeId, bool enable, int vanishDelay)
    : CDynamicObject(typeId), m_LinkedClouds(new int32_t[CLOUD_LINKS]), m_VanishTimer(0),
      m_VanishDelay(vanishDelay != 0 ? vanishDelay : 1500), m_bCloudStoodOn(false), m_RespawnTimer(0)
{
    // -1 marks a free entry; OnMessage skips those when it wakes the linked clouds.
    for (int i = 0; i < CLOUD_LINKS; ++i)
        m_LinkedClouds[i] = -1;
    m_bEnable = m_bEnableInit = enable;
    objects::Preload(k_sound_appear);
    objects::Preload(k_sound_vanish);
}

CCloud::~CCloud()
{
    delete[] m_LinkedClouds;
}

void CCloud::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    if (!res)
        return;
    int count = 0;
    int skipped = 0;
    for (int k = 0; k < wp->linkCount; ++k)
    {
        const WAYPOINT* link = riding::Linked(wp, res, k);
        if (!link)
            continue;
        if (link->kind == WP_CLOUD)
        {
            // With ten cloud links the first eight are kept, skipped ends at 2, and the line below
            // reports 10 links with room for 8.
            if (count < CLOUD_LINKS)
                m_LinkedClouds[count++] = link->id;
            else
                ++skipped;
        }
        else if (link->kind == WP_PATH_POINT)
        {
            m_FaceDir = riding::FlatFacing(link->pos - m_Pos, m_FaceDir);
        }
    }
    if (skipped > 0)
        std::fprintf(stderr, "Way point %d: %d cloud links, room for %d; the rest are left out\n", wp->id,
                     count + skipped, static_cast<int>(CLOUD_LINKS));
}

// False as well when the node is no sprite or has no instance; the loop flag must be set, so an
// outline played once does not count.
bool CCloud::PlaysOutline() const
{
    const CSpriteSceneNode* sprite = dynamic_cast<const CSpriteSceneNode*>(m_pNode);
    const AspriteInstance* anim = sprite ? sprite->getInstance() : nullptr;
    return anim && anim->GetCurAnim() == k_anim_outline && anim->m_bLoop;
}

void CCloud::Update(long dt)
{
    switch (m_State)
    {
    case CLOUD_STATE_INIT:
        m_bCloudStoodOn = false;
        m_VanishTimer = 0;
        m_RespawnTimer = 0;
        if (m_bEnable)
        {
            SetVisible(true);
            m_State = CLOUD_STATE_SOLID;
            StartAnim(k_anim_appear, false);
            objects::Play(k_sound_appear);
            m_bActive = true;
        }
        else
        {
            SetAppear(false);
            m_State = CLOUD_STATE_GONE;
        }
        m_bOneWay = true;
        break;
    case CLOUD_STATE_SOLID:
        // Played once and started again when it ends, so it repeats.
        if (IsCurAnimFinished())
            StartAnim(k_anim_solid, false);
        // The flag is cleared in the init state and not when the player steps off, so leaving does
        // not stop the count. With a delay of 1500 and dt = 100 the cloud vanishes on the 16th
        // update, at 1600 ms.
        if (m_bCloudStoodOn)
        {
            m_VanishTimer += static_cast<int32_t>(dt);
            if (m_VanishTimer > m_VanishDelay)
            {
                StartAnim(k_anim_vanish, false);
                objects::Play(k_sound_vanish);
                m_State = CLOUD_STATE_VANISH;
                m_bActive = false;
            }
        }
        break;
    case CLOUD_STATE_VANISH:
        m_bActive = false;
        if (IsCurAnimFinished())
        {
            // Cleared once the vanish clip has ended; until then MSG_APPEAR is ignored.
            m_bEnable = false;
            m_State = CLOUD_STATE_GONE;
        }
        break;
    case CLOUD_STATE_GONE:
        SetAppear(false);
        // Comes after SetAppear(false), which would otherwise leave the outline hidden; the gone
        // cloud is drawn but takes no part in collisions.
        SetVisible(true);
        // Started once: a restart every frame would hold its first picture.
        if (!PlaysOutline())
            StartAnim(k_anim_outline, true);
        // A cloud that was disabled at the start stays gone until MSG_APPEAR arrives.
        if (m_bEnableInit)
        {
            m_RespawnTimer += static_cast<int32_t>(dt);
            if (m_RespawnTimer > k_respawn_time)
            {
                m_State = CLOUD_STATE_INIT;
                m_bEnable = true;
            }
        }
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CCloud::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_TOUCH:
        // Further touches are ignored until the cloud has been through init again, so the linked
        // clouds are told once per appearance and the stood-on clip is not restarted.
        if (msg->m_Extra.m_Int != CUBE_FACE_BOTTOM || m_bCloudStoodOn)
            break;
        m_bCloudStoodOn = true;
        StartAnim(k_anim_stood_on, true);
        if (g_pLevel)
            for (int i = 0; i < CLOUD_LINKS; ++i)
                if (m_LinkedClouds[i] != -1)
                {
                    const int uid = g_pLevel->GetObjUidOnWaypiont(m_LinkedClouds[i]);
                    if (uid >= 0)
                        SendMsg(MSG_APPEAR, static_cast<uint32_t>(uid), nullptr);
                }
        break;
    case MSG_APPEAR:
        if (m_bEnable)
            break;
        m_State = CLOUD_STATE_INIT;
        m_bEnable = true;
        riding::AppearFlash(m_Pos + vector3df(0.0f, 0.0f, 0.5f));
        break;
    default:
        break;
    }
}
