// The player's forms: changing the form (model, box, effects), the
// transformation sequence with its flash, the gravity, magnetic and water
// switches, and the collision box scale of each form.

#include "CBoy.h"
#include "CBoyServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ActorFlags.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "HUD.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "SMaterial.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace
{
// Pull used by MoveInTransformation, which integrates the hop itself during a form change.
const float k_gravity = 22.8f;

// Indexed by the form number, so the order has to follow the SUB_TYPE values. SetBoySubType checks
// the range before it reads an entry for its message.
const char* const k_formNames[CBoy::SUB_TYPE_COUNT] = {"NORMAL", "FIRE",  "SHOOT", "FAT",    "STUN",
                                                        "FISH",   "COOKIE", "UFO",  "UFO_ALT"};

using boy::camera;
using boy::effects;
using boy::play;
using boy::same;

//! The camera mode, unless the camera follows a path.
void cameraUnlessPath(int mode)
{
    if (CCameraControl* cam = camera())
        if (cam->m_nMode != CAM_PATH)
            cam->SetControl(mode, false);
}

void setHudState(HUD_STATE state)
{
    if (HUD* hud = getGame()->m_pHUD)
        hud->SetState(state);
}

//! Back-face culling (upright) or front-face culling (mirrored) on the
//! node's first material.
void setCulling(irr::scene::ISceneNode* node, bool mirrored)
{
    // A node can have no material at all, and then there is no first one to change.
    if (!node || node->getMaterialCount() == 0)
        return;
    irr::video::SMaterial& material = node->getMaterial(0);
    // Mirroring by a negative scale reverses the winding of the triangles, so the outer faces
    // count as back faces. Culling the front ones instead keeps the outside of the model visible.
    // The two flags are set as opposites so that one side is drawn.
    material.BackfaceCulling = !mirrored;
    material.FrontfaceCulling = mirrored;
}

void setScale(irr::scene::ISceneNode* node, const vector3df& scale)
{
    if (node)
        node->setScale(scale);
}
} // namespace

// The range is tested before the number is used as an index, so callers may pass an unchecked
// request. A form other than normal and fire counts as available once its entry in m_FormNode is
// filled.
bool CBoy::FormAvailable(int subType) const
{
    if (subType < 0 || subType >= SUB_TYPE_COUNT)
        return false;
    // The normal and fire forms are the player's own model.
    if (subType == SUB_TYPE_NORMAL || subType == SUB_TYPE_FIRE)
        return true;
    return m_FormNode[subType] != nullptr;
}

// Hangs the current model root under the level root. The parent test makes a repeated call do
// nothing, so both the model swap and the end of the transformation can call it.
void CBoy::AttachRoot()
{
    Scene3d* scene = getScene();
    if (!m_pNode || !scene || !scene->m_pLevelRoot)
        return;
    if (m_pNode->getParent() != scene->m_pLevelRoot)
        scene->m_pLevelRoot->addChild(m_pNode);
}

// Starts the power-up burst by writing the request into the particle's timer. A burst whose timer
// is not idle is left to finish, and the cross effect is then not restarted either.
void CBoy::StartPowerUp(int request)
{
    SpecialFXManager* fx = effects();
    if (!fx)
        return;
    SFX_PARTICLE* power = fx->getParticle(PARTICLE_POWER_UP);
    if (!power || power->timer != SFX_TIMER_IDLE)
        return;
    power->timer = request;
    if (SFX_PARTICLE* cross = fx->getParticle(PARTICLE_POWER_UP_CROSS + 1))
        cross->timer = SFX_TIMER_START;
}

// Changes the form, often in two passes. Asking for the fat form while nothing is changing only
// stores it in m_PendingSubType; UpdateTransformation brings the flash in and calls again, and
// this time the pending form lets the call through to the swap. Asking for the form the player
// already has skips the swap but still runs the effects switch, which renews that form's times.
void CBoy::SetBoySubType(int subType, bool effects)
{
    if (subType < 0 || subType >= SUB_TYPE_COUNT)
    {
        std::fprintf(stderr, "CBoy::SetBoySubType: no form %d\n", subType);
        return;
    }
    // The parameter of the same name hides the service function, hence the global qualifier.
    SpecialFXManager* fx = ::effects();
    // This runs before the queueing test, so the star disappears as soon as the fire form is asked
    // for, not when the model changes.
    if (subType == SUB_TYPE_FIRE && fx)
        if (SFX_PARTICLE* star = fx->getParticle(PARTICLE_BONUS_STAR))
            if (star->node)
            {
                if (irr::scene::IParticleEmitter* emitter = star->node->getEmitter())
                {
                    emitter->setMinParticlesPerSecond(0);
                    emitter->setMaxParticlesPerSecond(0);
                }
                star->node->setVisible(false);
            }
    // The fish form exists in water only; a request on land is dropped without a message.
    if (subType == SUB_TYPE_FISH && !_is_in_water)
        return;
    // Items, bosses and the small saucer ask for forms whose world this is
    // not: without the model there is nothing to change into.
    if (subType != m_SubType && !FormAvailable(subType))
    {
        std::fprintf(stderr, "CBoy::SetBoySubType: the %s form has no model in level %d; form kept\n",
                     k_formNames[subType], g_pLevel ? g_pLevel->m_nLevel : -1);
        return;
    }

    if (subType != m_SubType)
    {
        if (CSfxPlayer::m_instance.IsSfxPlaying(120))
            CSfxPlayer::m_instance.Stop(120);

        // These forms swap within this call. The others wait for the flash, unless a change is
        // already running or a form is pending.
        const bool atOnce = subType == SUB_TYPE_NORMAL || subType == SUB_TYPE_STUN || subType == SUB_TYPE_UFO ||
                            subType == SUB_TYPE_UFO_ALT;
        if (m_PendingSubType == SUB_TYPE_NONE && m_ChangeTime == 0 && !atOnce)
        {
            m_PendingSubType = subType;
            SetMeshColor(irr::video::SColor(0xFFFFFFFF));
            return;
        }

        // Kept for the effects switch below and for the end of UpdateTransformation, which both
        // depend on the form being left.
        m_PrevSubType = m_SubType;
        if (m_SubType == SUB_TYPE_UFO)
            cameraUnlessPath(CAM_TARGET);
        else if (subType == SUB_TYPE_UFO)
            cameraUnlessPath(CAM_BACK_TO_TARGET);

        // The form tables are filled when the first ReInit loads the forms'
        // models; until then the player keeps his own model and its box.
        if (!m_bModelsLoaded)
            m_SubType = subType;
    }

    // False when the block above has already set m_SubType, which is how the model tables are
    // skipped before the models are loaded. The effects below still run in that case.
    if (subType != m_SubType)
    {
        // The hand nodes belong to the old model, so they are hidden before the pointers are
        // replaced.
        if (m_pHandNode)
            m_pHandNode->setVisible(false);
        if (m_pHandNodeL)
            m_pHandNodeL->setVisible(false);
        // Clip and frame are taken while the old timeline is still current, and the name is
        // copied, since starting a clip on the new model can change m_CurAnimName. The new form
        // then goes on from the same point of the same clip.
        const irr::core::stringc clip = m_CurAnimName;
        const float frame = GetCurFrame();
        if (m_pNode && m_pNode->getParent())
            m_pNode->remove();

        m_pMeshNode = m_FormMesh[subType];
        m_pNode = m_FormNode[subType];
        m_pTimeline = m_FormTimeline[subType];
        m_SubType = subType;
        if (m_FormTexture[subType])
        {
            irr::video::ITexture* replaced = SetMeshTexture(m_FormTexture[subType]);
            if (subType == SUB_TYPE_STUN)
                m_pNormalTexture = replaced;
        }

        AttachRoot();
        if (clip.size() != 0)
        {
            StartAnim(clip.c_str(), m_bAnimLoop);
            SetCurFrame(frame);
        }

        // Looked up again because the nodes belong to the new model. Either may be missing and is
        // then null, which is tested wherever the pointers are used here.
        m_pHandNode = m_pNode ? m_pNode->getSceneNodeFromName("dick") : nullptr;
        m_pHandNodeL = m_pNode ? m_pNode->getSceneNodeFromName("dick_l") : nullptr;
        if (m_pHandNode)
            m_pHandNode->setVisible(false);
        if (m_pHandNodeL)
            m_pHandNodeL->setVisible(false);
        m_ModelBox = m_FormBox[subType];
        m_bBoxDirty = true;
    }

    // The switch holds more than looks: the power, fat and saucer times, the motion changes and
    // the halt of the stunned player are set there too. A call with effects false leaves all of
    // those as they were.
    HUD* hud = getGame()->m_pHUD;
    if (!effects || !hud)
        return;
    switch (subType)
    {
    case SUB_TYPE_NORMAL:
        if (m_PrevSubType == SUB_TYPE_FAT || m_PrevSubType == SUB_TYPE_FISH || m_PrevSubType == SUB_TYPE_UFO ||
            m_PrevSubType == SUB_TYPE_UFO_ALT)
            StartPowerUp(SFX_TIMER_START);
        if (_is_in_water)
            hud->SetState(HUD_STATE_SWIM);
        else if (m_Motion == MOTION_SNOWBALL)
            hud->SetState(HUD_STATE_SNOWBALL);
        else
            hud->SetState(HUD_STATE_NORMAL);
        m_PowerTime = 0;
        break;
    case SUB_TYPE_FIRE:
        StartPowerUp(SFX_TIMER_START);
        play(147);
        hud->SetState(_is_in_water ? HUD_STATE_SWIM : HUD_STATE_FIRE);
        // Among these cases only the fire form grants power time. The normal, stun and both saucer
        // forms clear it; the others do not touch it.
        m_PowerTime = 10000;
        break;
    case SUB_TYPE_SHOOT:
        StartPowerUp(SFX_TIMER_START_B);
        play(146);
        hud->SetState(_is_in_water ? HUD_STATE_SWIM : HUD_STATE_SHOOT);
        break;
    case SUB_TYPE_FAT:
        StartPowerUp(SFX_TIMER_START);
        play(145);
        m_FatTime = 20000;
        hud->SetState(HUD_STATE_FAT);
        SetMotion(MOTION_IDLE);
        break;
    case SUB_TYPE_STUN:
        SetCurAnimLoop(true);
        setCulling(m_pMeshNode, false);
        m_PowerTime = 0;
        // The sum has to be saved before the next line clears both speeds.
        m_SavedSpeed = m_ExtSpeed + m_Speed;
        m_ExtSpeed = m_Speed = m_ExtAccel = m_MoveAccel = vector3df(0, 0, 0);
        break;
    case SUB_TYPE_FISH:
        StartPowerUp(SFX_TIMER_START);
        play(148);
        hud->SetState(HUD_STATE_FISH);
        SetMotion(MOTION_IDLE);
        m_Accel.Z = 0.0f;
        break;
    case SUB_TYPE_COOKIE:
        StartPowerUp(SFX_TIMER_START_B);
        play(144);
        hud->SetState(HUD_STATE_COOKIE);
        // Slowing motions end in idle. The cap motions turn into a fall, since this form has no
        // cap, as the jump handling in NormalInputResponse also assumes.
        if (m_Motion == MOTION_SLOWDOWN || m_Motion == MOTION_STOP_SNOW)
            SetMotion(MOTION_IDLE);
        else if (m_Motion == MOTION_CAP_OPEN || m_Motion == MOTION_CAP_FLOATING || m_Motion == MOTION_CAP_CLOSE)
            SetMotion(MOTION_FALL);
        break;
    case SUB_TYPE_UFO:
        StartPowerUp(SFX_TIMER_START_B);
        if (m_Motion != MOTION_WALK_AUTO_ALT)
            SetMotion(MOTION_WALK_AUTO_ALT);
        m_UfoTime = 7500;
        // Has to come after m_SubType is set: SwitchGravity reads it to give the saucer its larger
        // scale, and turns a player under reversed gravity upright.
        SwitchGravity(false);
        m_PowerTime = 0;
        break;
    case SUB_TYPE_UFO_ALT:
        StartPowerUp(SFX_TIMER_START_B);
        if (m_Motion != MOTION_PLAY_CLIP && m_Motion != MOTION_IDLE && m_Motion != MOTION_WALK)
            SetMotion(MOTION_IDLE);
        m_UfoTime = 5000;
        m_PowerTime = 0;
        break;
    default:
        break;
    }
}

// Grants the fire form anywhere and the four forms tied to a world only in that world. The normal,
// stun and saucer forms fall to the default and are refused.
void CBoy::CheatSetBoySubType(int subType)
{
    bool allowed = false;
    switch (subType)
    {
    case SUB_TYPE_FIRE:
        allowed = true;
        break;
    case SUB_TYPE_SHOOT:
        allowed = InWorld(0);
        break;
    case SUB_TYPE_FAT:
        allowed = InWorld(2);
        break;
    case SUB_TYPE_FISH:
        allowed = InWorld(1);
        break;
    case SUB_TYPE_COOKIE:
        allowed = InWorld(3);
        break;
    default:
        break;
    }
    if (!allowed)
        return;
    // A running change time makes the change happen at once.
    const irr::s32 saved = m_ChangeTime;
    // The value is never counted down; it only has to differ from zero during the call. Putting
    // the old one back lets a sequence already running go on from its own point.
    m_ChangeTime = 10;
    SetBoySubType(subType, true);
    m_ChangeTime = saved;
}

// One step of the hop: the position moves with the present speed, then gravity changes that speed
// for the next step. A step of 0.02 changes the vertical speed by 22.8 * 0.02 = 0.456.
void CBoy::MoveInTransformation()
{
    m_Pos.X += m_Step * m_ExtSpeed.X;
    m_Pos.Y += m_Step * m_Speed.Y;
    m_Pos.Z += m_Step * m_Speed.Z;
    // Gravity pulls along the player's down, so under reversed gravity the
    // hop rises and falls mirrored and ends as it does upright.
    m_Speed.Z += SignByGravity(-k_gravity) * m_Step;
}

// Runs the sequence as a state machine kept in m_ChangeTime. Zero means idle or a request waiting,
// the CHANGE_PHASE values mark the hop and the show, and other values are a countdown from 500.
// The order is flash in, rise, land, show, flash out. The phases share the field with the
// countdown, so they must be tested before the code that subtracts the step.
void CBoy::UpdateTransformation(long dt)
{
    const int W = getGame()->m_nScreenWidth;
    const irr::s32 step = static_cast<irr::s32>(dt);
    CCameraControl* cam = camera();

    if (m_ChangeTime == 0)
    {
        if (m_PendingSubType == SUB_TYPE_NONE)
            return;
        m_FlashAlpha = 0;
        m_ChangeTime = 500;
        if (cam)
            cam->StartTransCam(true);
        // The same place the flash-in formula gives for a time of 500: W / 2 + W / 2.
        m_FlashX = W;
        return;
    }

    if (m_ChangeTime == CHANGE_PHASE_RISE)
    {
        m_FlashAlpha = 255;
        m_FlashX = W / 2;
        MoveInTransformation();
        // The rise ends just before the top of the hop, measured along the player's own up.
        if (VerticalSpeedUp() <= 0.1f)
        {
            StartAnim("fall", true);
            m_ChangeTime = CHANGE_PHASE_LAND;
        }
        return;
    }

    if (m_ChangeTime == CHANGE_PHASE_LAND)
    {
        m_FlashAlpha = 255;
        // Above means on the player's own upper side of the starting height, which is the lower Z
        // under reversed gravity.
        const bool above = _is_G_reverse ? m_Pos.Z < m_SavedZ : m_Pos.Z > m_SavedZ;
        if (above)
        {
            MoveInTransformation();
            return;
        }
        // The last step can carry the player past the starting height, so he is put back on it
        // exactly.
        m_Pos.Z = m_SavedZ;
        // Not looped, because the show phase waits for this clip to finish.
        StartAnim("change", false);
        if (SpecialFXManager* fx = effects())
        {
            if (Get_1_Up_SFXSceneNode* ray = fx->getCircleRaySFX(true))
                ray->Active(true, true, 1, 1.0f);
            if (Get_1_Up_SFXSceneNode* ray = fx->getCircleRaySFX(false))
                ray->m_Position = m_Pos + vector3df(0, 0, m_BoxSize.Z / 2.0f);
        }
        m_ChangeTime = CHANGE_PHASE_SHOW;
        return;
    }

    if (m_ChangeTime == CHANGE_PHASE_SHOW)
    {
        m_FlashAlpha = 255;
        if (IsCurAnimFinished())
        {
            // No form is pending by now, so this second countdown reaches the flash-out code at
            // the end.
            m_ChangeTime = 500;
            if (cam)
                cam->StartTransCam(false);
        }
        return;
    }

    if (m_PendingSubType != SUB_TYPE_NONE)
    {
        // The flash comes in.
        m_ChangeTime -= step;
        // The alpha rises from 0 to 255 while the edge moves from W to W / 2. With W = 480 and 300
        // left, the alpha is 200 * 255 / 500 = 102 and the edge is 240 + 300 * 240 / 500 = 384.
        // Multiplying first keeps the integer division from losing the fraction.
        m_FlashAlpha = std::abs(m_ChangeTime - 500) * 255 / 500;
        m_FlashX = W / 2 + m_ChangeTime * (W / 2) / 500;
        if (m_ChangeTime >= 1)
            return;
        // A long step can take the time below zero and the formula above past 255, so the alpha is
        // pinned.
        m_FlashAlpha = 255;
        // Height and vertical speed are saved before the swap, whose effects may start another
        // motion. The height is where the hop ends; the speed is given back when the flash is
        // gone.
        m_SavedZ = m_Pos.Z;
        m_SavedVz = VerticalSpeedUp();
        // The pending form must still be set here. If it were cleared first and the time were
        // exactly 0, SetBoySubType would queue the request again instead of swapping.
        SetBoySubType(m_PendingSubType, true);
        if (m_pHandNode)
            m_pHandNode->setVisible(true);
        m_NextMotion = -1;
        // The clip the new form is left with is remembered before the roll replaces it, and is
        // started again after the flash.
        m_NextClip = m_CurAnimName;
        m_bNextClipLoop = m_bAnimLoop;
        // The fish makes no hop. It is already at the saved height, so the landing phase goes
        // straight on to the change clip.
        if (m_SubType == SUB_TYPE_FISH)
            m_ChangeTime = CHANGE_PHASE_LAND;
        else
        {
            StartAnim("jump_roll", true);
            SetVerticalSpeed(k_hensin_rejump_init_ver_speed);
            m_ChangeTime = CHANGE_PHASE_RISE;
        }
        m_PendingSubType = SUB_TYPE_NONE;
        return;
    }

    // The flash goes out.
    m_FlashAlpha = m_ChangeTime * 255 / 500;
    m_FlashX = (W / 2) * m_ChangeTime / 500;
    m_ChangeTime -= step;
    if (m_ChangeTime >= 1)
        return;
    if (m_pHandNode)
        m_pHandNode->setVisible(false);
    m_FlashAlpha = 0;
    StartAnim(m_NextClip.c_str(), m_bNextClipLoop);
    // A player who changed in mid-jump or mid-fall goes on with the speed he had.
    SetVerticalSpeed(m_SavedVz);
    m_ChangeTime = 0;
    if (m_PrevSubType == SUB_TYPE_UFO)
        SetMotion(MOTION_IDLE);
    if (cam)
        cam->StopTransCam();
    AttachRoot();
}

// Scale and culling are applied on each call, so it also refreshes a newly swapped model.
// Position, speed and motion change only when the direction really flips; repeating them would
// move the player again and turn the acceleration back. The saucer is kept upright whatever is
// asked.
void CBoy::SwitchGravity(bool reversed)
{
    // Reversal turns the collision box over, so the position moves by about its height to keep the
    // body in nearly the same space. A box 2.0 high gives 0.1 + 1.8 = 1.9, added on reversal and
    // subtracted on return.
    const float shift = 0.1f + 0.9f * m_BoxSize.Z;
    irr::scene::ISceneNode* stunRoot = m_FormNode[SUB_TYPE_STUN];
    const vector3df upright(1.2f, 1.2f, 1.2f);
    if (m_SubType == SUB_TYPE_UFO || !reversed)
    {
        setScale(m_pNode, m_SubType == SUB_TYPE_UFO ? vector3df(1.3f, 1.3f, 1.3f) : upright);
        setCulling(m_pMeshNode, false);
        setCulling(m_FormMesh[SUB_TYPE_STUN], false);
        setScale(stunRoot, upright);
        if (_is_G_reverse)
        {
            m_Pos.Z -= shift;
            // The last position moves along, so the difference between the two does not contain
            // the shift.
            m_LastPos.Z -= shift;
            SetMotion(MOTION_FALL);
            m_Speed.Z = 0.0f;
            m_Accel.Z = -m_Accel.Z;
            m_GravityCoolDown = 1000;
        }
        _is_G_reverse = false;
        return;
    }

    // The stun model stays upright even under reversed gravity, so it gets neither the negative
    // scale nor the swapped culling.
    if (m_SubType == SUB_TYPE_STUN)
    {
        setScale(m_pNode, upright);
        setCulling(m_pMeshNode, false);
    }
    else
    {
        // The negative scale and the mirrored culling belong together; either alone would show the
        // inside of the model.
        setScale(m_pNode, vector3df(1.2f, 1.2f, -1.2f));
        setCulling(m_pMeshNode, true);
    }
    setScale(stunRoot, upright);
    setCulling(m_FormMesh[SUB_TYPE_STUN], false);
    if (!_is_G_reverse)
    {
        m_Pos.Z += shift;
        m_LastPos.Z += shift;
        SetMotion(MOTION_FALL);
        m_Speed.Z = 0.0f;
        m_Accel.Z = -m_Accel.Z;
        m_GravityCoolDown = 1000;
    }
    _is_G_reverse = true;
}

void CBoy::SwitchMagnetic(bool on)
{
    _is_magnetic = on;
    if (SpecialFXManager* fx = effects())
        fx->m_reverseGravitySFX.Active(on);
}

// The flag is set first because SetBoySubType reads it to accept the fish form and to choose the
// HUD state.
void CBoy::SwitchInWater(bool in)
{
    _is_in_water = in;
    if (in)
    {
        cameraUnlessPath(CAM_BACK_TO_TARGET);
        setHudState(HUD_STATE_SWIM);
        const float old = m_Pos.Z;
        // The body drops by a full box height, while the surface is measured from the height
        // before the drop. Entering at 10 with a box 1.5 high puts the player at 8.5 and the
        // surface at 9.5.
        m_Pos.Z -= m_BoxSize.Z;
        m_WaterSurfaceZ = old - m_BoxSize.Z / 3.0f;
        play(121);
    }
    else
    {
        // The fish turns normal at once, without the flash, and before the HUD state is chosen by
        // form below.
        if (m_SubType == SUB_TYPE_FISH)
            SetBoySubType(SUB_TYPE_NORMAL, true);
        cameraUnlessPath(CAM_TARGET);
        if (m_SubType == SUB_TYPE_NORMAL)
            setHudState(HUD_STATE_NORMAL);
        else if (m_SubType == SUB_TYPE_FIRE)
            setHudState(HUD_STATE_FIRE);
        else if (m_SubType == SUB_TYPE_SHOOT)
            setHudState(HUD_STATE_SHOOT);
        play(122);
    }
    if (SpecialFXManager* fx = effects())
        if (SFX_PARTICLE* splash = fx->getParticle(PARTICLE_SPLASH))
        {
            splash->timer = SFX_TIMER_START;
            splash->setPosition(m_Pos + vector3df(0, 0, 1.2f), 0.5f);
        }
}

// Later tests overrule earlier ones: the clip lowers the box, the fat form replaces it, reversed
// gravity turns its Z over, and the saucer forms replace the whole scale, sign included. The base
// class then builds the box from m_Scale.
void CBoy::UpdateBBox()
{
    vector3df scale;
    if (m_SubType == SUB_TYPE_FISH)
        scale = vector3df(2.0f, 1.0f, 1.0f);
    else
    {
        scale = vector3df(0.7f, 0.7f, 0.86f);
        const char* clip = GetCurAnimName();
        if (same(clip, "sitting") || same(clip, "sitdown"))
            scale.Z = 0.55f;
        else if (same(clip, "fall_hip"))
            scale.Z = 0.75f;
        if (m_SubType == SUB_TYPE_FAT)
            scale = vector3df(0.6f, 0.6f, 0.98f);
    }
    // Turns the box over to match the shift SwitchGravity gave the position.
    if (_is_G_reverse)
        scale.Z = -scale.Z;
    if (m_SubType == SUB_TYPE_UFO)
        scale = vector3df(1.1f, 1.1f, 1.0f);
    else if (m_SubType == SUB_TYPE_UFO_ALT)
        scale = vector3df(0.7f, 0.7f, 1.0f);
    m_Scale = scale;
    CDynamicObject::UpdateBBox();
}
