/*
 * Steps a gate through its states in Update, while messages push it from one state to another.
 * InitializePathList must run first, because it turns the way point's links into the exit, the
 * facing and the id of a supporting block; GATE_INIT then looks up that block's actor. An open
 * gate with an exit sends the player MSG_TOUCH while he touches it. MSG_ENTER_GATE starts the
 * gate's script, and MSG_GATE_ARRIVE moves the player to the exit and tells the gate there to
 * disappear.
 */
#include "CGate.h"

#include "CBoy.h"
#include "CDynamicBiscuit.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "IBillboardSceneNode.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"
#include "line3d.h"
#include "triangle3d.h"

using irr::core::vector3df;

namespace
{
const int k_typeArch = 27;
const int k_soundDoorAppear = 14;
const int k_soundArchAppear = 42;
const int k_soundEnter = 15;
//! "word_boom.tga" among the comic words the effects keep loaded.
const int k_wordBoom = 3;
//! Falling speed in units per second.
const float k_fallSpeed = 4.0f;

void Play(int id)
{
    CSfxPlayer::m_instance.Play(id, 1, 100);
}
} // namespace

CGate::CGate(int typeId, bool enable) : CDynamicObject(typeId)
{
    // m_bEnable changes in play: MSG_APPEAR sets it and GATE_GONE clears it. m_bEnableInit keeps
    // the starting value.
    m_bEnable = m_bEnableInit = enable;
    m_ActiveRange = 8;
    m_State = GATE_INIT;
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    // The same choice by type as in MSG_APPEAR, so the sound played there is the one loaded here.
    sound.ReadWholeBuffer(typeId == k_typeArch ? k_soundArchAppear : k_soundDoorAppear);
    sound.ReadWholeBuffer(k_soundEnter);
}

CGate::~CGate() {}

void CGate::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    if (wp && res)
        for (int k = 0; k < wp->linkCount; ++k)
        {
            const WAYPOINT* link = res->GetLinkedWaypoint(wp, k);
            if (!link)
                continue;
            switch (link->kind)
            {
            case WP_GATE:
                m_bHasExit = true;
                m_ExitPos = link->pos;
                m_ExitGateId = link->id;
                break;
            case WP_PATH_POINT:
            {
                vector3df d = link->pos - m_Pos;
                // The facing stays horizontal: from a gate at (0, 0, 0), a point at (3, 4, 5)
                // gives (0.6, 0.8, 0).
                d.Z = 0.0f;
                // A point straight above or below gives no direction.
                if (d.getLengthSQ() > 0.0f)
                    m_FaceDir = d.normalize();
                break;
            }
            case WP_BISCUIT:
                m_BlockWpId = link->id;
                break;
            default:
                break;
            }
        }
    // Kept apart from m_Pos, which GATE_FALLING changes.
    m_SpawnPos = m_Pos;
}

void CGate::Update(long dt)
{
    CLevel* level = g_pLevel;
    switch (m_State)
    {
    case GATE_INIT:
        m_bActive = false;
        // A disabled gate stays in GATE_INIT and is hidden again on each update until MSG_APPEAR
        // moves it on.
        if (m_bEnable)
        {
            m_State = GATE_OPEN;
            StartAnim("idle", false);
            SetVisible(true);
            m_Scale = vector3df(0.9f, 0.9f, 1.0f);
        }
        else
            SetVisible(false);
        // Done for a hidden gate too: MSG_APPEAR goes straight to GATE_APPEARING, so the block
        // must be known before then.
        if (m_BlockWpId != -1)
        {
            // Only a breakable block counts: a way point that made no actor,
            // or another one, leaves the gate standing.
            m_pBlockActor = level ? level->FindObjAs<CDynamicBiscuit>(level->GetObjUidOnWaypiont(m_BlockWpId))
                                  : nullptr;
            m_bBlockBroken = false;
        }
        break;
    case GATE_APPEARING:
        // The player is offered no entry before the appearance has played out, since the touch
        // test belongs to GATE_OPEN.
        if (IsCurAnimFinished())
        {
            StartAnim("idle", false);
            m_State = GATE_OPEN;
        }
        break;
    case GATE_OPEN:
        // Sent again on every update while he touches the gate, not just at the first contact.
        if (m_bHasExit && level && level->m_pPlayer && CollideWithPlayer(1.0f))
            SendMsg(MSG_TOUCH, level->m_pPlayer->m_ActorUid, nullptr);
        if (IsCurAnimFinished())
            StartAnim("idle", false);
        // After landing the gate is in GATE_OPEN again with its block still broken; m_bBlockBroken
        // keeps that from starting a second fall.
        if (m_BlockWpId != -1 && !m_bBlockBroken && m_pBlockActor &&
            m_pBlockActor->m_State == CDynamicBiscuit::BISCUIT_BROKEN)
        {
            m_State = GATE_FALLING;
            m_bBlockBroken = true;
        }
        break;
    case GATE_DISAPPEARING:
        if (IsCurAnimFinished())
            m_State = GATE_GONE;
        break;
    case GATE_FALLING:
    {
        // The ground test needs the whole stretch fallen in this update, so that thin ground
        // between the two positions is not passed. With dt = 50 the gate drops 4 x 50 / 1000 = 0.2
        // units.
        m_LastPos = m_Pos;
        m_Pos.Z -= k_fallSpeed * static_cast<float>(dt) / 1000.0f;
        Scene3d* scene = level ? level->m_pScene : nullptr;
        irr::core::line3df path(m_LastPos, m_Pos);
        vector3df hit;
        irr::core::triangle3df tri;
        // Landing puts the gate exactly on the hit point and opens it again; without a scene it
        // goes on falling.
        if (scene && scene->GetCollisionGround(path, hit, tri, false) != 0)
        {
            m_Pos = hit;
            m_State = GATE_OPEN;
        }
        break;
    }
    case GATE_GONE:
        // Clearing the flag lets a later MSG_APPEAR bring the gate back, as that message is
        // ignored while the flag is set.
        m_bEnable = false;
        SetVisible(false);
        break;
    default:
        break;
    }
    // Comes after the state step, so the base works with the position and state just set.
    CDynamicObject::Update(dt);
}

void CGate::OnMessage(MsgObject* msg)
{
    CLevel* level = g_pLevel;
    // Null when there is no player or he is not a CBoy; the steps that need a CBoy are then
    // skipped.
    CBoy* boy = level ? dynamic_cast<CBoy*>(level->m_pPlayer) : nullptr;
    switch (msg->m_MsgId)
    {
    case MSG_ENTER_GATE:
        // Without a script row the message only plays the sound.
        if (m_ScriptRow != -1 && level)
        {
            if (level->m_pPlayer)
                level->m_pPlayer->m_PathPos = 0.0f;
            level->RunScript(m_ScriptRow, true);
            if (boy && boy->m_SubType == CBoy::SUB_TYPE_FAT)
                boy->SetBoySubType(CBoy::SUB_TYPE_NORMAL, true);
        }
        Play(k_soundEnter);
        break;
    case MSG_APPEAR:
        // A repeated message must not restart the appearance of a gate that is already there.
        if (m_bEnable)
            break;
        m_bEnable = true;
        StartAnim("appear", false);
        Play(m_TypeId == k_typeArch ? k_soundArchAppear : k_soundDoorAppear);
        m_State = GATE_APPEARING;
        SetVisible(true);
        AppearEffects();
        break;
    case MSG_DISAPPEAR:
        // There is no test of m_bEnable, so a hidden gate is shown first and then plays its
        // disappearance.
        SetVisible(true);
        m_State = GATE_DISAPPEARING;
        StartAnim("disappear", false);
        break;
    case MSG_GATE_ARRIVE:
        if (boy)
        {
            boy->m_PathGraph.SetPos(m_ExitPos);
            _is_forward = true;
        }
        if (m_ExitGateId != -1 && level)
        {
            // No actor at the exit: UID -1, which the router drops.
            const int uid = level->GetObjUidOnWaypiont(m_ExitGateId);
            // Goes to the gate at the exit; this gate's own state does not change.
            SendMsg(MSG_DISAPPEAR, static_cast<uint32_t>(uid), nullptr);
        }
        if (SpecialFXManager* fx = getGame()->m_pSpecialFX)
            fx->ResizeCircleSFX(30, CIRCLE_SFX_END);
        break;
    default:
        break;
    }
}

void CGate::AppearEffects()
{
    SpecialFXManager* fx = getGame()->m_pSpecialFX;
    SFX_PARTICLE* flash = fx ? fx->getParticle(PARTICLE_HIT) : nullptr;
    // A flash still running belongs to another effect, so the comic word and its scale are left
    // alone as well.
    if (!flash || flash->timer != SFX_TIMER_IDLE)
        return;
    flash->timer = SFX_TIMER_START;
    flash->setPosition(m_Pos, 0.5f);
    if (SFX_BILLBOARD* word = fx->getBillboard(BILLBOARD_SOUND_WORD))
    {
        if (word->node && fx->m_wordTextures[k_wordBoom])
            word->node->setMaterialTexture(0, fx->m_wordTextures[k_wordBoom]);
        word->setPosition(m_Pos + vector3df(0.0f, 0.0f, 2.0f), 5.0f);
    }
    fx->m_soundWordScale = 0.0f;
}
