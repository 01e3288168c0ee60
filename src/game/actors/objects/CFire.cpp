/*
 * Burns a flame that hurts the player, switching on and off by its own times or in step with a
 * linked boss. Update goes from FIRE_INIT through flaring up, burning and dying down to FIRE_OUT,
 * and from there back to FIRE_INIT. Light and PutOut start the two changing phases, and PlaceFlame
 * turns m_FlameGrow, from 0 to 1, into the billboard's size and height. Those phases run on the
 * system clock through m_PhaseStart, while burning and pausing add up dt in m_FireTimer.
 */
#include "CFire.h"

#include <algorithm>

#include "ActorFlags.h"
#include "CBossFlower.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "IBillboardSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_soundTorch = 25;
const vector3df k_hotPoint(0.0f, 0.0f, 1.417f);
//! The flame rises by this much as it grows to full size.
const float k_flameRise = 0.66f;
const float k_flareUpMs = 200.0f;
const float k_dieDownMs = 300.0f;
const int64_t k_frameMs = 100;

int64_t Now()
{
    return static_cast<int64_t>(GetCurrentTimeMiliseconds());
}
} // namespace

CFire::CFire(int typeId, int offTime, int burnTime, int style)
    : CDynamicObject(typeId), m_FireStyle(style), m_BurnTime(burnTime), m_OffTime(offTime),
      m_FlameHeight(style == 1 ? 1.14f : 1.5f)
{
    m_State = FIRE_INIT;
    m_Scale = vector3df(0.8f, 0.8f, 1.0f);
    objects::Preload(k_soundTorch);
}

void CFire::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    objects::ReadLinks(*this, wp, res, WP_BOSS_FLOWER, [this](const WAYPOINT& boss) { m_BossLinkId = boss.id; });
}

void CFire::ReInit()
{
    CDynamicObject::ReInit();
    m_FireTimer = 0;
    // The billboard is made once and kept over later calls; without a model node there is nothing
    // to hang it on.
    if (m_pFlameNode || !m_pNode)
        return;
    CMainGame* game = getGame();
    Scene3d* scene = game ? game->m_pScene : nullptr;
    irr::scene::ISceneManager* smgr = scene ? scene->m_pSceneManager : nullptr;
    if (!smgr)
        return;
    m_pFlameNode = smgr->addBillboardSceneNode(m_pNode, irr::core::dimension2df(2.0f, 2.0f), vector3df(), -1,
                                               irr::video::SColor(0xFFFFFFFF), irr::video::SColor(0xFFFFFFFF));
    if (!m_pFlameNode)
        return;
    irr::video::IVideoDriver* driver = smgr->getVideoDriver();
    m_pFlameNode->setMaterialTexture(0, driver ? driver->getTexture("SFX_fire1.tga") : nullptr);
    m_pFlameNode->setMaterialType(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    m_pFlameNode->setPosition(vector3df(0.0f, 0.0f, 2.1f));
    m_pFlameNode->setMaterialFlag(irr::video::EMF_LIGHTING, false);
}

void CFire::OnMessage(MsgObject*) {}

void CFire::PlaceFlame()
{
    if (!m_pFlameNode)
        return;
    // At half growth a flame of height 1.5 sits at 1.83 and measures 1 by 1; fully grown it sits
    // at 2.16 and measures 2 by 2.
    m_pFlameNode->setPosition(vector3df(0.0f, 0.0f, m_FlameHeight + m_FlameGrow * k_flameRise));
    m_pFlameNode->setSize(irr::core::dimension2df(2.0f * m_FlameGrow, 2.0f * m_FlameGrow));
}

void CFire::Light(int64_t now)
{
    m_State = FIRE_FLARE_UP;
    m_FlameOffset = vector3df(0.0f, 0.0f, m_FlameHeight);
    m_FlameGrow = 0.0f;
    m_FlameFrameTime = m_PhaseStart = now;
    // Placed at the offset, still without size: it grows from the next frame.
    PlaceFlame();
    if (m_pFlameNode)
        m_pFlameNode->setVisible(true);
}

void CFire::PutOut(int64_t now)
{
    m_State = FIRE_DIE_DOWN;
    m_PhaseStart = m_FlameFrameTime = now;
}

void CFire::UpdateFireImage()
{
    const int64_t now = Now();
    // Moves on by one picture at most per call, however late, and keeps the old picture if the
    // next texture is not there.
    if (m_pFlameNode && now - m_FlameFrameTime > k_frameMs)
    {
        m_FlameFrame = (m_FlameFrame + 1) % SFX_FIRE_TEXTURE_COUNT;
        CMainGame* game = getGame();
        SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
        if (fx && fx->m_fireTextures[m_FlameFrame])
            m_pFlameNode->setMaterialTexture(0, fx->m_fireTextures[m_FlameFrame]);
        m_FlameFrameTime = now;
    }
    CDynamicObject* player = riding::Player();
    if (player && InPlayerArea(m_FirePoint - player->m_Pos, 2.25f, 2.5f))
        riding::PlayOnce(k_soundTorch);
}

void CFire::Update(long dt)
{
    const int64_t now = Now();
    // Relies on the enum keeping the burning state between these two. FIRE_INIT is outside the
    // range, so m_FirePoint has been set before it is used here, and the flame hurts while it
    // grows and shrinks too.
    if (m_State >= FIRE_FLARE_UP && m_State <= FIRE_DIE_DOWN)
    {
        CDynamicObject* player = riding::Player();
        if (player && InPlayerArea(m_FirePoint - player->m_Pos, 0.45f, 1.0f))
            objects::HurtPlayer(*this, m_FirePoint);
    }
    m_FireTimer += static_cast<int32_t>(dt);

    // Growth and shrinking run on the clock whether or not a flame billboard
    // exists, so a fire without one keeps its rhythm.
    switch (m_State)
    {
    case FIRE_INIT:
    {
        m_FirePoint = m_Pos + k_hotPoint;
        m_bActive = true;
        if (m_pFlameNode)
            m_pFlameNode->setVisible(false);
        // Looked up afresh at each lighting, since FIRE_OUT comes back through this state.
        m_pBossLink = nullptr;
        if (m_BossLinkId != -1)
            if (CLevel* level = g_pLevel)
                m_pBossLink = level->FindObjAs<CBossFlower>(level->GetObjUidOnWaypiont(m_BossLinkId));
        // A burn time of 0 without a boss means a fire that stays out, as FIRE_OUT also asks for a
        // burn time above 0. With a boss the fire is lit here whatever his state, and FIRE_BURN
        // then puts it out if he is harmless.
        if (m_BurnTime == 0 && !m_pBossLink)
            m_State = FIRE_OUT;
        else
            Light(now);
        break;
    }
    case FIRE_FLARE_UP:
        if (m_FlameGrow < 1.0f)
        {
            // Taken from the elapsed time and not summed per frame: 50 ms after lighting gives
            // 0.25.
            const float g = static_cast<float>(now - m_PhaseStart) / k_flareUpMs;
            m_FlameGrow = std::min(g, 1.0f);
            PlaceFlame();
        }
        if (m_FlameGrow >= 1.0f)
        {
            m_FlameOffset.Z = m_FlameHeight + k_flameRise;
            // Restarted at full size, so the burn time leaves out the flare-up, as the off time
            // leaves out the dying down. Burn 2000 and off 1000 make a cycle of about 200 + 2000 +
            // 300 + 1000 = 3500 ms.
            m_FireTimer = 0;
            m_State = FIRE_BURN;
            m_PhaseStart = -1;
        }
        UpdateFireImage();
        break;
    case FIRE_BURN:
        UpdateFireImage();
        // With a boss his m_bContactHurts alone decides and both times are ignored. Without one,
        // an off time of 0 lets the fire burn on for good.
        if (m_pBossLink ? !m_pBossLink->m_bContactHurts : m_FireTimer > m_BurnTime && m_OffTime > 0)
            PutOut(now);
        break;
    case FIRE_DIE_DOWN:
        UpdateFireImage();
        if (m_FlameGrow > 0.0f)
        {
            const float g = 1.0f - static_cast<float>(now - m_PhaseStart) / k_dieDownMs;
            m_FlameGrow = std::max(g, 0.0f);
            PlaceFlame();
        }
        if (m_FlameGrow <= 0.0f)
        {
            m_FireTimer = 0;
            m_State = FIRE_OUT;
            if (m_pFlameNode)
                m_pFlameNode->setVisible(false);
            m_FlameFrameTime = m_PhaseStart = -1;
            m_FlameGrow = 0.0f;
            // Stops the sound by its number, not for this fire alone; another one burning near the
            // player asks for it again in its own UpdateFireImage.
            CSfxPlayer::m_instance.Stop(k_soundTorch);
        }
        break;
    case FIRE_OUT:
        if (m_pBossLink ? m_pBossLink->m_bContactHurts : m_FireTimer > m_OffTime && m_BurnTime > 0)
            m_State = FIRE_INIT;
        break;
    default:
        break;
    }
    // Comes after the state step, which may have asked for the sound in this same update.
    if (_is_gameover)
        CSfxPlayer::m_instance.Stop(k_soundTorch);
    CDynamicObject::Update(dt);
}
