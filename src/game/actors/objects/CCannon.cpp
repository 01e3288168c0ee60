/*
 * Runs a cannon through waiting, loaded, firing and spent. Coming into range loads it and tells
 * the player; while loaded, the barrel swings between its two limits. MSG_CANNON_FIRE travels both
 * ways: received, it starts the fire clip; sent to the player when that clip ends, it carries the
 * barrel angle. The state step runs before the inbox, so a fire order takes effect in the next
 * update's step.
 */
#include "CCannon.h"

#include <cmath>
#include <cstring>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ICameraSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

const float CCannon::k_minAngle = 0.261799f;
const float CCannon::k_maxAngle = 1.0472f;
// One sweep covers 1.0472 - 0.261799 = 0.785 rad, which at this speed takes about 1.75 s.
const float CCannon::k_swingSpeed = 0.448799f;

namespace
{
const int64_t k_flashDelayMs = 650;
const float k_enterRange = 1.2f;
} // namespace

CCannon::CCannon(int typeId) : CDynamicObject(typeId), m_CannonAngle(k_minAngle)
{
    m_State = CANNON_READY;
    m_ActiveRange = 3;
}

void CCannon::SetCannonRotate(float angle)
{
    if (m_pNode)
        m_pNode->setRotation(objects::TurnedPitchRotation(m_FaceDir, angle));
}

void CCannon::ShowPlane(bool on)
{
    if (irr::scene::ISceneNode* plane = m_pNode ? m_pNode->getSceneNodeFromName("Plane01") : nullptr)
        plane->setVisible(on);
}

void CCannon::MuzzleFlash()
{
    CMainGame* game = getGame();
    SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
    // Any value but idle means a flash is already requested or running. Update calls this
    // repeatedly once the delay is over, so without the test the flash would restart on each call.
    if (!fx || fx->m_impactShortRequest != SFX_TIMER_IDLE)
        return;
    fx->m_impactShortRequest = SFX_TIMER_START;
    const vector3df f = riding::FlatFacing(m_FaceDir, m_FaceDir);
    const float c = std::cos(m_CannonAngle), s = std::sin(m_CannonAngle);
    const vector3df at = m_Pos + vector3df(1.5f * c * f.X, 1.5f * c * f.Y, s);
    const vector3df dir = vector3df(c * f.X, c * f.Y, s) * 0.004f;
    for (int slot : {PARTICLE_ATTACK_MIRAGE, PARTICLE_ATTACK_CROSS})
    {
        SFX_PARTICLE* p = fx->getParticle(slot);
        if (!p)
            continue;
        p->setPosition(at, 0.0f);
        if (p->node && p->node->getEmitter())
            p->node->getEmitter()->setDirection(dir);
    }
    SFX_PARTICLE* mirage = fx->getParticle(PARTICLE_ATTACK_MIRAGE);
    if (!mirage || !mirage->node || !game->m_pDriver)
        return;
    vector3df view;
    // Without a camera the view stays zero, the product below is 0 and the flipped texture is
    // chosen.
    if (irr::scene::ICameraSceneNode* camera = game->m_pScene ? game->m_pScene->GetCurCameraNode() : nullptr)
        view = camera->getTarget() - camera->getAbsolutePosition();
    // A barrel pointing the same horizontal way as the camera looks gives a product of 0 or more
    // and takes the flipped picture; one pointing back toward the camera takes the plain one.
    const bool flip = f.X * view.X + f.Y * view.Y >= 0.0f;
    mirage->node->setMaterialTexture(
        0, game->m_pDriver->getTexture(flip ? "SFX_attackMirage_flip.tga" : "SFX_attackMirage.tga"));
}

void CCannon::Update(long dt)
{
    switch (m_State)
    {
    case CANNON_INIT:
    {
        m_State = CANNON_READY;
        m_SwingDir = 0;
        m_bActive = false;
        m_CannonAngle = k_minAngle;
        StartAnim("idle", true);
        SetCannonRotate(m_CannonAngle);
        objects::StartHitFlash(m_Pos, 0.5f, false);
        m_FaceDir = riding::FlatFacing(m_FaceDir, m_FaceDir);
        ShowPlane(false);
        break;
    }
    case CANNON_READY:
    {
        CDynamicObject* player = riding::Player();
        const CBoy* boy = dynamic_cast<const CBoy*>(player);
        const bool ufo = boy && (boy->m_SubType == CBoy::SUB_TYPE_UFO || boy->m_SubType == CBoy::SUB_TYPE_UFO_ALT);
        // A player in either UFO form cannot enter, nor can anyone after game over.
        if (player && !ufo && !_is_gameover && CollideWithPlayer(k_enterRange))
        {
            SendMsg(MSG_ENTER_CANNON, player->m_ActorUid, nullptr);
            m_State = CANNON_LOADED;
            // Must be non-zero here: the swing step multiplies by it, and state 0 left it at 0,
            // which would hold the barrel still.
            m_SwingDir = -1;
            if (HUD* hud = getGame()->m_pHUD)
                hud->SetState(HUD_STATE_CANNON);
            ShowPlane(true);
        }
        break;
    }
    case CANNON_LOADED:
        // The product is subtracted, so direction -1 raises the barrel: with dt = 100 the angle
        // grows by about 0.045 rad. Past a limit the angle is set back to that limit and the
        // direction turns round.
        m_CannonAngle -= static_cast<float>(dt) * k_swingSpeed / 1000.0f * static_cast<float>(m_SwingDir);
        if (m_CannonAngle > k_maxAngle)
        {
            m_CannonAngle = k_maxAngle;
            m_SwingDir = 1;
        }
        else if (m_CannonAngle < k_minAngle)
        {
            m_CannonAngle = k_minAngle;
            m_SwingDir = -1;
        }
        SetCannonRotate(m_CannonAngle);
        break;
    case CANNON_FIRING:
    {
        // The name is checked too, so the end of some other clip does not launch the player.
        if (IsCurAnimFinished() && std::strcmp(GetCurAnimName(), "fire") == 0)
        {
            if (CDynamicObject* player = riding::Player())
            {
                ExtraMsg extra = {};
                extra.m_Vec.X = m_CannonAngle;
                SendMsg(MSG_CANNON_FIRE, player->m_ActorUid, &extra);
            }
            m_State = CANNON_SPENT;
        }
        const int64_t now = static_cast<int64_t>(GetCurrentTimeMiliseconds());
        // -1 marks a clock not yet started. If the first firing update is at 10000 ms, the flash
        // is requested from 10651 ms on, provided the state is still firing.
        if (m_FireStartTime == -1)
            m_FireStartTime = now;
        if (now - m_FireStartTime > k_flashDelayMs)
            MuzzleFlash();
        break;
    }
    default:
        break;
    }
    ProcessMessage();
    UpdateAnim();
    UpdateBBox();
}

void CCannon::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_CANNON_FIRE)
        return;
    m_State = CANNON_FIRING;
    StartAnim("fire", false);
    ShowPlane(false);
}
