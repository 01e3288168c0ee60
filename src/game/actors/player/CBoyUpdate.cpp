// The player's frame: the queued motion, messages and input, the rule of
// the current motion, the physics step, the timers, then the model placed
// and the camera yaw offset moved.

#include "CBoy.h"
#include "CBoyServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ActorFlags.h"
#include "ActorPhysics.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMotionSensor.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "HUD.h"
#include "IBillboardSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using boy::camera;
using boy::effects;
using boy::particle;
using boy::play;
using boy::same;

namespace
{
const float k_pi_f = 3.14159265f;
const float k_two_pi_f = 6.2831853f;
// An acceleration: UpdateCameraOffset adds this much to the yaw speed per second, up to
// k_yaw_speed_max.
const float k_yaw_step = 0.058177646f;  // 3.3333 degrees
const float k_yaw_speed_max = 0.34906587f; // 20 degrees
const float k_yaw_walk = 0.17453293f;    // 10 degrees

bool playing(int id)
{
    return CSfxPlayer::m_instance.IsSfxPlaying(id);
}

// Rules call this every frame: the sound starts again only after it has ended, which makes it run
// on for as long as the motion lasts.
void playOnce(int id)
{
    if (!playing(id))
        play(id);
}

//! v turned by deg degrees about z (counter-clockwise seen from above).
vector3df turnedAboutZ(const vector3df& v, float deg)
{
    const float a = deg * irr::core::DEGTORAD;
    const float c = std::cos(a), s = std::sin(a);
    return vector3df(v.X * c - v.Y * s, v.X * s + v.Y * c, v.Z);
}

//! v turned by angle radians about the unit axis k (right-handed).
vector3df turnedAbout(const vector3df& v, const vector3df& k, float angle)
{
    // Rodrigues' rotation formula. It holds only for an axis of length 1, so UpdateSwirlRule
    // normalizes its axis first.
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1.0f - c));
}

vector3df unit(vector3df v)
{
    return v.normalize();
}

//! Colour of a blink: a mix from white (at the middle of the period) to
//! the blink colour, as integers.
int blinkLevel(int time, int period)
{
    // Integer steps with period 200: time 100 gives 255 (white), time 150 gives 255 - 50 * 255 /
    // 100 = 128, and time 200 gives 0, the full blink colour. The period must be at least 2, or
    // half would be 0.
    const int half = period / 2;
    return 255 - std::abs((time % period) - half) * 255 / half;
}
} // namespace

// ---- Small helpers ----

void CBoy::Tilt(float a)
{
    // Only m_AimDir turns, the direction Place draws him in; m_FaceDir, which the movement rules
    // use, is untouched. The sign changes with the direction of travel, so both ways get a
    // mirrored pose. It starts from the path each time, so repeated calls do not add up.
    vector3df d = PathDir(false);
    if (!_is_forward)
        d = -d;
    m_AimDir = turnedAboutZ(d, _is_forward ? -a : a);
}

// True when this frame's braking takes away at least all of the speed, so that callers stop him
// instead of letting the brake push him backwards. With a brake of 24 and a step of 0.05 that is
// any speed up to 1.2. m_ExtAccel must be set before the call.
bool CBoy::StopTest() const
{
    const vector3df brake = m_ExtAccel * m_Step;
    return m_ExtSpeed.getLengthSQ() <= brake.getLengthSQ();
}

// Forms not listed leave the HUD as it is. The ball's rules call this to end the HUD state shown
// while he was trapped.
void CBoy::RestoreHudState()
{
    HUD* hud = getGame()->m_pHUD;
    if (!hud)
        return;
    switch (m_SubType)
    {
    case SUB_TYPE_NORMAL: hud->SetState(HUD_STATE_NORMAL); break;
    case SUB_TYPE_FIRE: hud->SetState(HUD_STATE_FIRE); break;
    case SUB_TYPE_SHOOT: hud->SetState(HUD_STATE_SHOOT); break;
    case SUB_TYPE_COOKIE: hud->SetState(HUD_STATE_COOKIE); break;
    default: break;
    }
}

// Without a scene he counts as out of view, which also ends the drop of a failed player in Update.
bool CBoy::InView()
{
    Scene3d* scene = getScene();
    if (!scene || !scene->m_pSceneManager)
        return false;
    irr::core::aabbox3df box = GetBox();
    return !scene->m_pSceneManager->isCulled(box, irr::scene::EAC_FRUSTUM_BOX);
}

// ---- The frame ----

void CBoy::Update(long dt)
{
    // Game over, the freeze, the stun and a change of form each take a short way that ends in
    // Place. A normal frame runs the queued motion, then messages, input and gravity, then the
    // motion's rule, physics, attacks and timers, and places the model last, so that what is drawn
    // matches the state just computed.
    CMainGame* game = getGame();
    CLevel* level = game->m_pLevel;
    HUD* hud = game->m_pHUD;
    if (level)
        level->m_bSkipped = false; // lasts one frame

    if (_is_gameover && m_SubType != SUB_TYPE_STUN && m_Motion != MOTION_FREEZE)
    {
        m_InputQueue.clear();
        // Equal read and write indexes mean an empty inbox: messages that came in are dropped
        // unread.
        m_InboxRead = m_InboxWrite = 0;
        // The failed player drops out of the picture.
        if (InView() && same(GetCurAnimName(), "fall"))
            m_Pos += vector3df(m_ExtSpeed.X, m_Speed.Y, m_Speed.Z) * m_Step;
        Place(dt);
        return;
    }
    // Only the stick moves him here; physics, messages and timers stand still.
    if (m_Motion == MOTION_FREEZE)
    {
        UpdateFreeMove();
        Place(dt);
        return;
    }
    if (m_SubType == SUB_TYPE_STUN)
    {
        UpdateStun(dt);
        Place(dt);
        return;
    }

    // The rules for doors and swirls still need the actor he touched, so it outlives the frame
    // only in these three motions.
    if (m_Motion != MOTION_ENTER_DOOR && m_Motion != MOTION_SWIRL && m_Motion != MOTION_SWALLOWED)
        m_pTouched = nullptr;
    m_pKickTarget = nullptr;

    const bool changing = m_ChangeTime > 0 || m_PendingSubType != SUB_TYPE_NONE;
    if (m_Motion != MOTION_WAIT)
    {
        // The pose starts afresh from the facing every frame, turned by 30 degrees, or 70 during a
        // change of form, and a motion rule may replace it through Tilt. MOTION_WAIT is left out
        // so that he keeps the pose in which he entered the door.
        m_AimDir = m_FaceDir;
        if (m_SubType != SUB_TYPE_FISH)
        {
            const float a = changing ? 70.0f : 30.0f;
            m_AimDir = turnedAboutZ(m_AimDir, _is_forward ? -a : a);
        }
    }
    // The change of form takes the whole frame: the queued motion, the messages and the input stay
    // where they are until it is over.
    if (changing)
    {
        UpdateTransformation(dt);
        Place(dt);
        return;
    }

    if (m_NextMotion != -1)
    {
        // Copied out and cleared before SetMotion is called, so a motion queued from within that
        // call would not be wiped.
        const int next = m_NextMotion;
        const irr::core::stringc clip = m_NextClip;
        m_NextMotion = -1;
        SetMotion(next, clip.size() ? clip.c_str() : nullptr, m_bNextClipLoop);
    }
    ProcessMessage();

    // Swapped out before use, so input queued while this batch is handled waits for the next
    // frame. Entries come in threes (event, code, value), and an incomplete tail is ignored.
    std::vector<irr::s32> queue;
    queue.swap(m_InputQueue);
    // During the intro and on the result screen the batch has already been taken out, so it is
    // lost and not played back later.
    if (!m_bIntro && !(hud && hud->m_showResult))
        for (size_t i = 0; i + 2 < queue.size(); i += 3)
        {
            m_InputEvent = queue[i];
            m_InputCode = queue[i + 1];
            m_InputValue = queue[i + 2];
            NormalInputResponse();
        }

    checkPlayerStatus();
    m_SentMsgs.clear();

    // While the cool-down runs, gravity cannot change here, however often he crosses the edge of a
    // zone. At 0 the wanted direction is worked out anew each frame.
    m_GravityCoolDown = std::max<irr::s32>(0, m_GravityCoolDown - static_cast<irr::s32>(dt));
    if (m_GravityCoolDown == 0 && m_Motion != MOTION_WAIT && !_is_gameover && m_SubType != SUB_TYPE_STUN)
        SwitchGravity(_is_magnetic && m_bGravityZones && InGravityZone());

    SpecialFXManager* fx = effects();
    if (_is_magnetic && fx)
    {
        // Moves the effect from his feet towards the middle of his body, which hangs below them
        // under reversed gravity; the UFO form is the exception.
        const float lift = (_is_G_reverse && m_SubType != SUB_TYPE_UFO) ? -0.6f : 0.6f;
        fx->m_reverseGravitySFX.m_Centre = m_Pos + vector3df(0, 0, lift);
    }

    UpdateSwimEffects(fx);

    // False means that the rule kept its own clock: physics, timers and Place are all left out for
    // this frame.
    if (!UpdateMotionRule(dt))
        return;

    // Added after the rule, so a rule sees the time as it was before this frame. UpdateLandingRule
    // relies on seeing 0 once for its dust.
    m_MotionTime += static_cast<irr::s32>(dt);
    // Read again after the rule, which may have changed the motion. The scripted ones move him
    // themselves or hold him still, and physics would interfere with that.
    const int m = m_Motion;
    const bool scripted = m == MOTION_ENTER_DOOR || m == MOTION_FLY_OUT || m == MOTION_WAIT ||
                          m == MOTION_WALK_AUTO || m == MOTION_ALT_MODEL || m == MOTION_INTRO_SCRIPT ||
                          m == MOTION_LEVEL_CLEAR;
    if (!scripted && m_ChangeTime <= 0)
        UpdatePhysics();
    // Comes after physics, so the hit is tested where this frame's fall has taken him.
    if (m_Motion == MOTION_FALL_HIP)
        DoAttack(ATTACK_HIP_DROP);
    // addChild takes the node from its former parent, so on the result screen he hangs directly
    // under the scene's root.
    if (hud && hud->m_showResult && m_pNode)
        if (Scene3d* scene = getScene())
            if (scene->m_pSceneManager && scene->m_pSceneManager->getRootSceneNode())
                scene->m_pSceneManager->getRootSceneNode()->addChild(m_pNode);

    UpdateTimers(dt);
    // These flags hold for one frame only. The rules and physics above have read them, and
    // whatever raised them must do so again next frame.
    m_bOnCarrier = false;
    m_bExclusiveUpdate = false;
    m_bAtSurface = false;
    m_bNoBrake = false;
    _is_ext_speed = false;
    Place(dt);
}

// Bubbles around the swimmer, and the fish's dash trail while he dashes.
void CBoy::UpdateSwimEffects(SpecialFXManager* fx)
{
    if (!fx)
        return;
    SFX_PARTICLE* bubbles = fx->getParticle(PARTICLE_BUBBLE);
    const vector3df at = m_Pos + vector3df(0, 0, 0.5f);
    if (_is_in_water)
    {
        if (m_SubType == SUB_TYPE_FISH)
            for (int slot = PARTICLE_BUBBLE + 1; slot <= PARTICLE_BUBBLE + 2; ++slot)
                if (SFX_PARTICLE* dash = fx->getParticle(slot))
                    if (dash->node)
                        if (irr::scene::IParticleEmitter* e = dash->node->getEmitter())
                        {
                            // Outside the dash the rate is 0, so no new trail appears while the
                            // particles already out live on.
                            const irr::u32 rate = m_Motion == MOTION_ATTACK_READY ? 60 : 0;
                            e->setMinParticlesPerSecond(rate);
                            e->setMaxParticlesPerSecond(rate);
                            if (slot == PARTICLE_BUBBLE + 1)
                                dash->setPosition(at, 0.5f);
                        }
        if (bubbles)
        {
            // Started from idle only; setting it every frame would keep restarting the effect.
            if (bubbles->timer == SFX_TIMER_IDLE)
                bubbles->timer = SFX_TIMER_START;
            bubbles->setPosition(at, 0.5f);
        }
    }
    else if (bubbles && bubbles->timer != SFX_TIMER_IDLE)
    {
        // The idle mark makes this run once on leaving the water, not on every dry frame.
        bubbles->timer = SFX_TIMER_IDLE;
        if (bubbles->node)
            if (irr::scene::IParticleEmitter* e = bubbles->node->getEmitter())
            {
                e->setMinParticlesPerSecond(0);
                e->setMaxParticlesPerSecond(0);
            }
    }
}

void CBoy::UpdateFreeMove()
{
    std::vector<irr::s32> queue;
    queue.swap(m_InputQueue);
    for (size_t i = 0; i + 2 < queue.size(); i += 3)
    {
        if (queue[i + 1] != INPUT_STICK)
            continue;
        // Both axes are packed in one number with 255 added: x above the low ten bits, y within
        // them. The value 522495 is 510 * 1024 + 255, so x = 255 and y = 0, full speed 5.9 along
        // the path. A positive y moves him down.
        const int value = queue[i + 2];
        const int x = value / 1024 - 255;
        const int y = (value & 1023) - 255;
        if (x == 0)
            ZeroMoveSpeeds();
        else
            m_ExtSpeed = PathDir(true) * (x * 5.9f / 255.0f);
        m_Speed.Z = y == 0 ? 0.0f : y * -5.9f / 255.0f;
        // He moves once per stick entry, so a frame without one leaves him where he is.
        m_Pos += (m_ExtSpeed + vector3df(0, 0, m_Speed.Z)) * m_Step;
    }
}

void CBoy::UpdateStun(long dt)
{
    m_AimDir = _is_forward ? m_FaceDir : -m_FaceDir;
    // Nothing sent to him while he is stunned has any effect, not even later.
    m_InboxRead = m_InboxWrite = 0;
    if (!_is_in_water)
        UpdatePhysics();
    SetMeshColor(irr::video::SColor(255, 255, 255, 255));
    if (m_HurtTime <= 0)
        return;
    m_HurtTime -= static_cast<irr::s32>(dt);
    // The texture changes every 100 ms: 150 ms left shows the normal one, 50 ms left the stunned
    // one.
    if (m_HurtTime > 0)
    {
        SetMeshTexture(m_HurtTime % 200 > 99 ? m_pNormalTexture : m_FormTexture[SUB_TYPE_STUN]);
        return;
    }
    SetMeshTexture(m_pNormalTexture);
    // Read before the form is changed, since that call may replace the motion.
    const bool toIdle = m_Motion == MOTION_PLAY_CLIP || _is_in_water;
    SetBoySubType(SUB_TYPE_NORMAL, true);
    if (toIdle)
        SetMotion(MOTION_IDLE);
    // Set after the change of form; from now on UpdateTimers counts it down and does the blinking.
    m_HurtTime = 2000; // the blinking goes on
    m_NextMotion = -1;
    if (_is_in_water)
    {
        ZeroSpeeds(false);
        m_Speed = vector3df(0, 0, 0);
    }
    else
    {
        // On land he goes on with the speed that was saved, sideways and vertically; in water he
        // stops instead. The vertical part is cleared once it has been used.
        m_ExtSpeed = vector3df(m_SavedSpeed.X, m_SavedSpeed.Y, 0.0f);
        m_Speed.Z = m_SavedSpeed.Z;
        m_SavedSpeed.Z = 0.0f;
    }
}

// ---- Placement and camera ----

void CBoy::Place(long dt)
{
    // The yaw is the angle between the aim and k_right_vec, with its sign taken from the aim's X,
    // plus half a turn. The clamp is needed because rounding can push the quotient just past 1,
    // where acos gives no number. A zero aim counts as yaw 0.
    const float len = m_AimDir.getLength();
    float yaw = 0.0f;
    if (len > 0.0f)
    {
        const float d = std::max(-1.0f, std::min(1.0f, m_AimDir.dotProduct(k_right_vec) / len));
        yaw = std::acos(d);
        if (m_AimDir.X < 0.0f)
            yaw = -yaw;
    }
    yaw += k_pi_f;
    // Quaternions take half the angle: yaw turns about z, pitch about x. The product of the two is
    // normalized so that rounding does not distort the model.
    const irr::core::quaternion turn(0.0f, 0.0f, std::sin(yaw / 2.0f), std::cos(yaw / 2.0f));
    const irr::core::quaternion pitch(std::sin(m_Pitch / 2.0f), 0.0f, 0.0f, std::cos(m_Pitch / 2.0f));
    m_Rotation = pitch * turn;
    m_Rotation.normalize();
    if (m_pNode)
    {
        m_pNode->setPosition(m_Pos);
        m_pNode->setRotation(m_Rotation);
        // Only the drawn node shakes, 0.05 to either side along the facing and changing over every
        // 50 ms; m_Pos is not touched, so collision does not notice.
        if (m_Motion == MOTION_SNOWBALL && m_BallShake > 0)
        {
            const int old = m_BallShake;
            m_BallShake = std::max<irr::s32>(0, m_BallShake - static_cast<irr::s32>(dt));
            m_pNode->setPosition(m_Pos + m_FaceDir * (old % 100 < 50 ? 0.05f : -0.05f));
        }
        // Again only the drawing moves: with a box 1.0 high the model is placed 1.0 lower.
        if (m_SubType == SUB_TYPE_STUN && _is_G_reverse)
            m_pNode->setPosition(m_Pos - vector3df(0, 0, 0.1f + 0.9f * m_BoxSize.Z));
    }
    UpdateAnim();
    UpdateBBox();
    // In the air this keeps the height he last stood at.
    if (_is_on_ground)
        m_GroundZ = m_Pos.Z;
    UpdateCameraOffset(dt);
}

// Eases the yaw towards a target chosen by the motion. The speed grows from frame to frame up to
// 20 degrees per second, and hurt, landing and the jump motions double the growth. A motion not
// named here keeps the earlier target, so the camera finishes its move.
void CBoy::UpdateCameraOffset(long dt)
{
    float s = dt * k_yaw_step / 1000.0f;
    const float side = _is_forward ? -k_yaw_walk : k_yaw_walk;
    switch (m_Motion)
    {
    // Makes the present yaw the target, so the camera stops where it is and has to pick up speed
    // again afterwards.
    case MOTION_IDLE:
        m_CamYawSpeed = 0.0f;
        m_CamYawTarget = m_CamYaw;
        break;
    case MOTION_WALK:
    case MOTION_SLOWDOWN:
        m_CamYawTarget = side;
        break;
    case MOTION_RUN:
        m_CamYawTarget = 0.0f;
        break;
    case MOTION_HURT:
    case MOTION_LANDING:
        m_CamYawTarget = side;
        s *= 2.0f;
        break;
    default:
        if (m_Motion >= MOTION_JUMP && m_Motion <= MOTION_CAP_CLOSE)
        {
            m_CamYawTarget = side;
            s *= 2.0f;
        }
        break;
    }
    m_CamYawSpeed = std::min(m_CamYawSpeed + s, k_yaw_speed_max);
    // An exact comparison is enough, because the min and max below end on the target itself and
    // never beyond it.
    if (m_CamYaw == m_CamYawTarget)
        return;
    const float step = dt * m_CamYawSpeed / 1000.0f;
    if (m_CamYaw < m_CamYawTarget)
        m_CamYaw = std::min(m_CamYaw + step, m_CamYawTarget);
    else
        m_CamYaw = std::max(m_CamYaw - step, m_CamYawTarget);
}

void CBoy::UpdateSFXImage()
{
    // -1 means that the animation is off, as ReInit leaves it.
    if (m_SfxImageTime == -1)
        return;
    const long long now = GetCurrentTimeMiliseconds();
    if (now - m_SfxImageTime <= 100)
        return;
    // The counter runs through six values, but the picture is set only for those that have a
    // texture; for the rest the last one stays.
    m_SfxImage = (m_SfxImage + 1) % 6;
    if (SpecialFXManager* fx = effects())
        if (SFX_BILLBOARD* honey = fx->getBillboard(BILLBOARD_HONEY))
            if (honey->node && m_SfxImage < SFX_HONEY_TEXTURE_COUNT)
                honey->node->setMaterialTexture(0, fx->m_honeyTextures[m_SfxImage]);
    m_SfxImageTime = now;
}

// ---- Timers ----

void CBoy::UpdateTimers(long dt)
{
    const irr::s32 step = static_cast<irr::s32>(dt);
    const irr::video::SColor white(255, 255, 255, 255);

    // Hurt: white to red and back every 200 ms.
    if (m_HurtTime > 0)
    {
        m_HurtTime = std::max<irr::s32>(0, m_HurtTime - step);
        const int gb = blinkLevel(m_HurtTime, 200);
        SetMeshColor(irr::video::SColor(255, 255, gb, gb));
    }
    else
        SetMeshColor(white);

    // Fat: white to yellow every 100 ms, then back to normal.
    if (m_SubType == SUB_TYPE_FAT)
    {
        // Comes after the hurt colour, so the yellow blink wins while he is fat.
        m_FatTime -= step;
        if (m_FatTime <= 0)
        {
            m_FatTime = 0;
            SetBoySubType(SUB_TYPE_NORMAL, true);
            SetMeshColor(white);
        }
        else
            SetMeshColor(irr::video::SColor(255, 255, 255, blinkLevel(m_FatTime, 100)));
    }

    if (m_UfoTime > 0)
    {
        // The time runs down even if he has lost the form meanwhile; only a player who is still a
        // UFO is changed back.
        m_UfoTime -= step;
        if (m_UfoTime <= 0)
        {
            m_UfoTime = 0;
            if (m_SubType == SUB_TYPE_UFO || m_SubType == SUB_TYPE_UFO_ALT)
            {
                SetBoySubType(SUB_TYPE_NORMAL, true);
                SetMotion(MOTION_IDLE);
            }
        }
    }

    // Stands still during an attack, so the pause is counted from the attack's end.
    if (!_is_attack)
        m_AttackCoolDown = std::max<irr::s32>(0, m_AttackCoolDown - step);

    // The hit count covers a short window: the frame counter goes 1, 2, 3, and on the fourth frame
    // both start again at 0.
    if (++m_HitFrame > 3)
        m_HitCount = m_HitFrame = 0;
    if (m_HipLandFrames > 0)
        --m_HipLandFrames;
    if (m_JumpOutTime > 0)
        m_JumpOutTime = std::max<irr::s32>(0, m_JumpOutTime - step);
    if (m_SnowballTime > 0)
        m_SnowballTime = std::max<irr::s32>(0, m_SnowballTime - step);

    if (m_SubType == SUB_TYPE_FIRE)
    {
        if (m_PowerTime > 0)
            m_PowerTime = std::max<irr::s32>(0, m_PowerTime - step);
        if (CMainGame::g_isMotionSenorEnable && CMotionSensor::IsMoved())
            ShakeClear();
    }

    UpdateBallModel();

    // The other model shrinks away at his position: 1000 ms left is full size, 250 ms a quarter.
    // UpdateAltModelRule sets the time when he jumps off. The scale is set before the time is
    // reduced, and at 0 the model leaves the scene.
    if (m_AltTime > 0)
    {
        if (m_pAltNode)
        {
            m_pAltNode->setPosition(m_Pos);
            m_pAltNode->setRotation(m_Rotation);
            const float k = std::max(0.0f, m_AltTime / 1000.0f);
            m_pAltNode->setScale(vector3df(k, k, k));
        }
        m_AltTime -= step;
        if (m_AltTime <= 0 && m_pAltNode)
        {
            if (m_pAltNode->getParent())
                m_pAltNode->remove();
            m_pAltNode->setVisible(false);
        }
    }
}

// Sweeps the level's active actors, whether or not they are in view: enemies vanish with a crash
// effect, and a few types are treated apart. UpdateTimers calls it in the fire form when the
// device has been moved.
void CBoy::ShakeClear()
{
    CLevel* level = getGame()->m_pLevel;
    if (!level)
        return;
    SpecialFXManager* fx = effects();
    bool hit = false;
    for (irr::u32 i = 0; i < level->m_ActiveList.size(); ++i)
    {
        CDynamicObject* a = level->m_ActiveList[i];
        if (!a)
            continue;
        const bool target = a->m_bEnemyBody || a->m_TypeId == 42 || a->m_TypeId == 4122;
        if (target)
        {
            // Those already hidden must not crash a second time, and the bee boss is spared.
            if (a->m_State == ACTOR_STATE_HIDDEN || a->m_Kind == WP_BOSS_BEE)
                continue;
            hit = true;
            if (a->m_TypeId == 24)
            {
                // This type is not removed here but told that it was attacked, so that it can
                // answer in its own way.
                SendMsg(MSG_ATTACKED, a->m_ActorUid, nullptr);
                continue;
            }
            if (fx)
                if (SFX_PARTICLE* crash = fx->getMonsterCrashSFX(true))
                {
                    crash->timer = SFX_TIMER_START;
                    crash->setPosition(a->m_Pos + vector3df(0, 0, 0.7f), 0.0f);
                }
            a->m_State = ACTOR_STATE_HIDDEN;
            a->SetAppear(false);
        }
        else if (a->m_TypeId == 4110 || a->m_TypeId == 25)
        {
            // These two types go away in a state of their own and do not count as a hit, so they
            // alone make no sound.
            a->m_State = a->m_TypeId == 4110 ? 2 : 4;
            a->SetAppear(false);
        }
    }
    // One sound for the whole sweep, however many were hit.
    if (hit)
        play(58 + getRand(0, 2));
}

void CBoy::UpdateBallModel()
{
    // Breaks the snowball over several frames once the trap has ended. First the whole ball is
    // swapped for its halves and the clip is played once from its start; when the clip has ended,
    // the model leaves the scene. What is visible tells which step comes next, so no other state
    // is kept.
    if (!m_pBallNode || !m_pBallNode->isVisible() || m_Motion == MOTION_SNOWBALL)
        return;
    irr::scene::ISceneNode* whole = m_pBallNode->getSceneNodeFromName("Box01");
    irr::scene::ISceneNode* halves = m_pBallNode->getSceneNodeFromName("Object01");
    if (!whole || !halves)
        return;
    irr::scene::ITimelineController* t = m_pBallTimeline;
    if (whole->isVisible() && !halves->isVisible())
    {
        // The ball breaks.
        whole->setVisible(false);
        halves->setVisible(true);
        if (t)
        {
            t->setLoop(false);
            t->jumpTo(t->getCurrentClipStart());
        }
        RestoreHudState();
    }
    else if (!whole->isVisible() && halves->isVisible() && (!t || t->CurrentTime >= t->getCurrentClipEnd()))
    {
        m_pBallNode->setVisible(false);
        if (m_pBallNode->getParent())
            m_pBallNode->remove();
    }
}

// ---- Motion rules ----

void CBoy::RunIntroScript()
{
    CLevel* level = getGame()->m_pLevel;
    if (!level || level->IsBossLevel())
        return;
    // The row comes from a way point of the level file.
    const CGameResource& res = level->m_Resource;
    // UpdateIdleRule leaves out row -1 before it calls, but the intro script motion does not, so
    // the range is tested here for both.
    if (m_ScriptRow < 0 || m_ScriptRow >= res.m_nScripts || !res.m_pScripts)
    {
        std::fprintf(stderr, "CBoy: the intro's script row %d is not among the level's %d scripts\n", m_ScriptRow,
                     res.m_nScripts);
        return;
    }
    level->RunScript(m_ScriptRow, true);
}

void CBoy::UpdateIdleRule(long)
{
    CLevel* level = getGame()->m_pLevel;
    const bool boss = level && level->IsBossLevel();
    // The first idle frame after the intro only ends it. In boss levels it also sets him on the
    // ground.
    if (m_bIntro)
    {
        if (boss)
            CheckSetPosZ();
        m_bIntro = false;
        m_IntroTime = 0;
        if (m_ScriptRow != -1)
        {
            // m_bIntro is already false at this point, so the rule of the new motion does not run
            // the script a second time.
            SetMotion(MOTION_INTRO_SCRIPT);
            RunIntroScript();
        }
        return;
    }
    const bool fat = m_SubType == SUB_TYPE_FAT;
    if (_is_super_muteki)
        SetMotion(MOTION_FREEZE);
    else if (OnGlue())
        SetMotion(MOTION_NOMOVE_IDLE);
    else if (_is_in_water && m_SubType != SUB_TYPE_FISH && !(m_ColFlags & COL_GROUND))
        SetMotion(MOTION_SWIM);
    else if (m_SubType != SUB_TYPE_FISH)
    {
        // After 100 ms the turn follows the time, held between 30 and 45 degrees: at 300 ms it is
        // (300 - 100) / 5 = 40, from 325 ms on it stays at 45.
        const int t = m_MotionTime;
        if (t > 100)
            Tilt(std::max(30.0f, std::min(45.0f, (t - 100) / 5.0f)));
        if (!fat)
        {
            if (same(GetCurAnimName(), "wait"))
                StartAnim("idle", false);
            else if (IsCurAnimFinished())
            {
                // The UFO forms repeat one clip. Otherwise chance decides, with idle1 the
                // likelier, and idle2 never follows itself.
                if (m_SubType == SUB_TYPE_UFO || m_SubType == SUB_TYPE_UFO_ALT)
                    StartAnim("idle", false);
                else if (getRand(0, 100) <= 60 || same(GetCurAnimName(), "idle2"))
                    StartAnim("idle1", false);
                else
                    StartAnim("idle2", false);
            }
        }
        else if (t > 1500 && same(GetCurAnimName(), "idle") && m_bAnimEnded)
            StartAnim("wait", true);
    }
    // Also reached when the motion was just changed above, so he enters the new one at rest.
    ZeroMoveSpeeds();
}

void CBoy::UpdateWalkRule(long dt, bool run)
{
    const bool onIce = OnIce();
    if (OnGlue())
    {
        SetMotion(MOTION_NOMOVE_WALK);
        return;
    }
    // Without a stop time he walks on until he is nearly still, or until nothing drives him and
    // the brake would end his speed this frame. With one, he keeps going until it runs out and
    // then slides.
    if (m_StopTime <= 0)
    {
        const bool stopped = m_ExtSpeed.getLengthSQ() < 0.1f ||
                             (m_MoveAccel.getLengthSQ() == 0.0f && StopTest());
        // On ice slowness alone does not end the walk.
        if (stopped && !onIce)
        {
            SetMotion(MOTION_IDLE);
            return;
        }
    }
    else
    {
        m_StopTime -= static_cast<irr::s32>(dt);
        if (m_StopTime <= 0)
        {
            // The slide after a run has two clips, chosen by the speed at which he starts to
            // brake.
            if (run)
                SetMotion(MOTION_SLOWDOWN, m_ExtSpeed.getLength() <= 5.664f ? "slowdown_1" : "slowdown", false);
            else
                SetMotion(MOTION_SLOWDOWN);
            return;
        }
    }
    if (run)
    {
        // Dust comes only from the level's own ground, not when he stands on an actor as well.
        const bool dust = (m_GroundFlags & (COL_GROUND | COL_STEEP)) && !(m_GroundFlags & (COL_ACTOR_BOX | COL_ACTOR_MESH));
        if (dust)
            RequestParticle(PARTICLE_MIRAGE, SFX_TIMER_START, true);
        return;
    }
    if (same(GetCurAnimName(), "hit_cookie") || same(GetCurAnimName(), "hit_cookie_1"))
        m_AimDir = m_FaceDir;
    // Footsteps.
    if (m_SubType == SUB_TYPE_COOKIE && (m_ColFlags & (COL_ICE_GROUND | COL_ICE_STEEP)))
    {
        // On ice the cookie form alternates two sounds, and the next waits until neither is
        // playing.
        if (!playing(130) && !playing(131))
        {
            play(m_bStepToggle ? 130 : 131);
            m_bStepToggle = !m_bStepToggle;
        }
    }
    else if (m_bStepToggle)
    {
        // A toggle left set by the steps on ice plays this once and is cleared; after that 120
        // repeats whenever neither sound is running.
        play(119);
        m_bStepToggle = false;
    }
    else if (!playing(119) && !playing(120))
        play(120);
}

void CBoy::UpdateSwirlRule(long)
{
    const float dts = m_Step;
    if (m_Motion == MOTION_SWALLOWED)
    {
        // The circle closes by 0.5 per second, so a radius of 1 lasts just under two seconds
        // before he fails.
        m_SwirlRadius -= 0.5f * dts;
        if (m_SwirlRadius <= 0.01f)
        {
            // A long frame must not leave the radius at 0 or below.
            m_SwirlRadius = 0.01f;
            SetMotion(MOTION_FAIL);
            return;
        }
    }
    playOnce(2);
    float step = 2.0f * dts;
    // The tighter the circle, the faster he spins: at radius 1.2 the factor is 1.5, at 0.3 it is
    // 4.5. The lower limit on the radius above keeps the division valid.
    if (m_Motion == MOTION_SWALLOWED)
        step *= 1.2f / m_SwirlRadius + 0.5f;
    m_SwirlAngle += m_bSwirlReverse ? -step : step;
    m_SwirlBudget -= step;
    if (m_SwirlBudget <= 0.0f)
    {
        // The budget measures one full turn. What was overshot carries into the next turn, so the
        // message goes out once per turn whatever the frame rate, and the angle is brought back
        // between 0 and a full turn.
        m_SwirlBudget += k_two_pi_f;
        m_SwirlAngle = std::fmod(m_SwirlAngle, k_two_pi_f);
        if (m_SwirlAngle < 0.0f)
            m_SwirlAngle += k_two_pi_f;
        if (m_pTouched)
            SendMsg(MSG_SPRING, m_pTouched->m_ActorUid, nullptr);
    }
    if (!m_pTouched)
        return;
    // He circles the touched actor in the plane of the path and the vertical, and angle 0 lies on
    // the path's backward side. Without that actor there is no centre, and he stays where he is.
    const vector3df dir = PathDir(false);
    const vector3df axis = unit(dir.crossProduct(k_down_vec));
    m_Pos = m_pTouched->m_Pos + turnedAbout(-dir, axis, m_SwirlAngle) * (m_SwirlRadius - 0.01f);
}

void CBoy::UpdateLevelClearRule(long dt)
{
    m_AimDir = k_left_vec;
    m_ClearTime += static_cast<irr::s32>(dt);
    const float W = static_cast<float>(getGame()->m_nScreenWidth);
    irr::core::vector2df& p = m_ClearScreenPos;
    irr::core::vector2df& v = m_ClearScreenSpeed;
    const irr::s32 c = m_ClearTime;
    auto advance = [&]() {
        p.X += dt * v.X;
        p.Y += dt * v.Y;
    };
    // Stage one of the flight across the result screen carries on with the speed UpdateFlyOutRule
    // gave him. Speeds are in screen units per millisecond.
    if (c <= 500)
        p.X += dt * v.X;
    else if (c < 1000)
    {
        // Setting the clock forward makes this branch run once and fixes the next stage at 1500
        // ms. From X = 400 the speed is (10 - 400) / 1500 = -0.26, which arrives at X = 10 when
        // the clock shows 2500.
        m_ClearTime = 1000;
        v = irr::core::vector2df((10.0f - p.X) / 1500.0f, (160.0f - p.Y) / 1500.0f);
    }
    else if (c <= 2500)
        advance();
    else if (c < 4000)
    {
        // The same step again, now towards the middle of the screen. Between 4000 and 4499 no
        // branch applies, so he waits for half a second before setting off.
        m_ClearTime = 4000;
        v = irr::core::vector2df((W / 2 - p.X) / 1500.0f, (160.0f - p.Y) / 1500.0f);
    }
    else if (c >= 4500)
    {
        // He turns while he flies: 90 degrees are reached 900 ms after the start, at 5400.
        m_AimDir = turnedAboutZ(k_left_vec, std::min((c - 4500) / 10.0f, 90.0f));
        if (p.X < W / 2)
            advance();
    }
}

bool CBoy::OnIce() const
{
    // The cookie form has a firm hold on ice, so every rule that asks here treats it as on plain
    // ground.
    return (m_ColFlags & (COL_ICE_GROUND | COL_ICE_STEEP)) && m_SubType != SUB_TYPE_COOKIE;
}

bool CBoy::OnGlue() const
{
    return m_SubType != SUB_TYPE_FAT && (m_ColFlags & COL_GLUE_GROUND);
}

void CBoy::FacePathSaved(bool snap)
{
    // Goes back to the direction saved earlier, so input that flips _is_forward during a slide or
    // a turn clip does not swing him round.
    _is_forward = m_bSavedForward;
    const vector3df dir = PathDir(snap);
    m_FaceDir = _is_forward ? dir : -dir;
}

void CBoy::SitOrIdle()
{
    if (same(GetCurAnimName(), "sitdown"))
        SetMotion(MOTION_SITDOWN, "sitting", true);
    else
        SetMotion(MOTION_IDLE);
}

void CBoy::HoneyFollows()
{
    if (SpecialFXManager* fx = effects())
        if (SFX_BILLBOARD* honey = fx->getBillboard(BILLBOARD_HONEY))
            honey->setPosition(m_Pos + vector3df(0, 0, 0.3f), 0.5f);
    UpdateSFXImage();
}

// The slide after a run: braked along the facing until he stops, sits or
// turns.
void CBoy::UpdateSlowdownRule()
{
    FacePathSaved(true);
    Tilt(30.0f);
    if (OnGlue())
    {
        SetMotion(MOTION_NOMOVE_IDLE);
        ZeroMoveSpeeds();
        return;
    }
    const char* clip = GetCurAnimName();
    const vector3df& v = m_ExtSpeed;
    // On an actor's box or a carrier he stops at once, however fast he was.
    const bool stop = v.getLengthSQ() <= 0.01f || (m_GroundFlags & PLAYER_ON_ACTOR_BOX) || m_pCarrier;
    if (stop && !m_bNoBrake)
    {
        ZeroMoveSpeeds();
        if (same(clip, "sitdown"))
            SetMotion(MOTION_SITDOWN, "sitting", true);
        else if (m_bTurnRequest)
            SetMotion(MOTION_PLAY_CLIP, "run_turn", false);
        else
            SetMotion(MOTION_IDLE);
        return;
    }
    // Sitting slides much further than standing: the brake is 5 against 24.
    const float brake = same(clip, "sitdown") ? -5.0f : -24.0f;
    m_ExtAccel = m_bNoBrake ? vector3df(0, 0, 0) : m_FaceDir * brake;
    // StopTest reads the acceleration set just above, so the order matters. A speed that already
    // points against the facing ends as well, since this brake would only make it grow.
    if (StopTest() || (!m_bNoBrake && v.dotProduct(m_FaceDir) < 0.0f))
        ZeroMoveSpeeds();
}

// The slide on ice, braked along the speed.
void CBoy::UpdateStopSnowRule()
{
    if (!OnIce())
    {
        SetMotion(MOTION_IDLE);
        return;
    }
    playOnce(127);
    const vector3df& v = m_ExtSpeed;
    if (v.getLengthSQ() > 0.01f)
    {
        // The brake follows the speed, not the facing, because on ice he may slide in a direction
        // he does not face.
        const float brake = same(GetCurAnimName(), "sitdown") ? -3.0f : -4.0f;
        m_ExtAccel = m_bNoBrake ? vector3df(0, 0, 0) : unit(v) * brake;
        if (!StopTest())
            return;
    }
    ZeroMoveSpeeds();
    SitOrIdle();
}

// The take-off: the jump's clip follows the start clip.
void CBoy::UpdateJumpStartRule(long dt)
{
    m_MoveAccel = vector3df(0, 0, 0);
    m_ExtAccel = vector3df(0, 0, 0);
    // A copy, because SetMotion replaces the current clip's name.
    const irr::core::stringc name = m_CurAnimName;
    if (name == "jump_start_1")
        SetMotion(MOTION_JUMP, "jump_pre_1", false);
    else if (name == "nomove_jump_start")
    {
        SetMotion(MOTION_JUMP, "nomove_jump_pre", false);
        if (SFX_PARTICLE* splash = particle(PARTICLE_SPLASH))
        {
            splash->timer = SFX_TIMER_START;
            splash->setPosition(m_Pos + vector3df(0, 0, 0.2f), 0.5f);
        }
    }
    else
        SetMotion(MOTION_JUMP);
    // The hold time begins with the take-off, so this frame already counts towards the 125 ms in
    // UpdateJumpRule.
    m_JumpHoldTime += static_cast<irr::s32>(dt);
}

// The rise: held briefly, the key keeps the take-off speed; at the top he
// starts to fall.
void CBoy::UpdateJumpRule(long dt)
{
    const float vz = VerticalSpeedUp();
    // A tenth of the gravity serves as a speed margin: with an acceleration of 20, an upward speed
    // of 2 or less already counts as the top of the jump.
    const float g = std::fabs(0.1f * m_Accel.Z);
    const char* clip = GetCurAnimName();
    const bool fat = m_SubType == SUB_TYPE_FAT;
    m_JumpHoldTime += static_cast<irr::s32>(dt);
    if (same(clip, "jump_roll"))
        DoAttack(ATTACK_ROLL);
    if (std::fabs(vz) <= g || vz <= 0.0f)
        SetMotion(MOTION_FAST_FALL);
    else if (m_JumpHoldTime <= 125 && !fat && !same(clip, "fall_jump") && vz < k_jump_init_ver_speed)
        SetVerticalSpeed(k_jump_init_ver_speed); // holding the key keeps the take-off speed
}

// The turn from the rise into the fall, clip by clip.
void CBoy::UpdateFastFallRule()
{
    const float vz = VerticalSpeedUp();
    const char* clip = GetCurAnimName();
    // Waits until he really falls and the present clip is over. The _1 clips keep to their own
    // line: jump_pre_1, then jump_begin_fall_1, then the motion's fall_1.
    if (vz <= -1.0f && (IsCurAnimFinished() || m_bAnimEnded))
    {
        if (same(clip, "jump_inair") || same(clip, "jump_pre"))
            StartAnim("jump_begin_fall", false);
        else if (same(clip, "jump_inair_1") || same(clip, "jump_pre_1"))
            StartAnim("jump_begin_fall_1", false);
        else if (same(clip, "jump_begin_fall") || same(clip, "jump_roll"))
            SetMotion(MOTION_FALL);
        else if (same(clip, "jump_begin_fall_1"))
            SetMotion(MOTION_FALL, "fall_1", true);
    }
}

// The cap opens, then floats him down facing where he drifts.
void CBoy::UpdateCapRule()
{
    // Kept across SetMotion, so that the floating goes on with the clock of the opening.
    const irr::s32 t = m_MotionTime;
    if (m_Motion == MOTION_CAP_OPEN && IsCurAnimFinished())
    {
        SetMotion(MOTION_CAP_FLOATING);
        m_MotionTime = t;
        SetVerticalSpeed(-0.5f);
    }
    if (m_Motion != MOTION_CAP_FLOATING)
        return;
    // Under the open cap he never rises.
    if (VerticalSpeedUp() > 0.0f)
        SetVerticalSpeed(0.0f);
    const vector3df& v = m_ExtSpeed;
    // Below this speed the direction means nothing, so he keeps the facing he had.
    if (v.getLengthSQ() > 1e-4f)
    {
        m_FaceDir = unit(v);
        _is_forward = m_FaceDir.dotProduct(PathDir(false)) > 0.0f;
    }
    Tilt(30.0f);
}

// The landing: dust on level ground, then idle when the clip ends.
void CBoy::UpdateLandingRule()
{
    const irr::s32 t = m_MotionTime;
    if (t == 0 && (m_GroundFlags & (COL_GROUND | COL_STEEP)) && !(m_GroundFlags & (COL_ACTOR_BOX | COL_ACTOR_MESH)))
        RequestParticle(PARTICLE_MIRAGE + 2, SFX_TIMER_START, true);
    m_MoveAccel = vector3df(0, 0, 0);
    m_ExtAccel = vector3df(0, 0, 0);
    // Never on the frame the landing begins, however the clip stands then.
    if (t > 0 && IsCurAnimFinished())
    {
        SetMotion(OnGlue() ? MOTION_NOMOVE_IDLE : MOTION_IDLE);
        ZeroMoveSpeeds();
    }
}

// The melee attack on the ground or in the air: the hit, the braking on the
// ground, the cool-down when the clip ends.
void CBoy::UpdateAttackRule()
{
    // Read before DoAttack, so the answer concerns the clip he came into this frame with.
    const bool finished = IsCurAnimFinished();
    const bool onIce = OnIce();
    // The cool-down is tested again after the attack, so that one set by DoAttack itself is kept
    // and not replaced with 200.
    if (m_AttackCoolDown == 0 && DoAttack(ATTACK_NORMAL) >= 1 && m_AttackCoolDown == 0)
        m_AttackCoolDown = 200;
    if (m_Motion == MOTION_ATTACK)
    {
        if (m_ExtSpeed.getLengthSQ() >= 0.01f)
        {
            m_ExtAccel = unit(m_ExtSpeed) * (onIce ? -4.0f : -14.0f);
            if (StopTest())
                ZeroMoveSpeeds();
        }
        else
            ZeroMoveSpeeds();
    }
    if (!finished)
        return;
    if (m_Motion == MOTION_ATTACK)
    {
        SetMotion(MOTION_IDLE);
        if (m_AttackCoolDown == 0)
            m_AttackCoolDown = 200;
    }
    else
    {
        // In the air the attack ends in a fall with the cap and stop times cleared, and the
        // cool-down is always set anew; on the ground one already running is kept.
        SetMotion(MOTION_FALL);
        m_CapHoldTime = 0;
        m_StopTime = 0;
        m_AttackCoolDown = 200;
    }
}

// Sitting slides to a stop; a stand-up request plays the clip back to idle.
void CBoy::UpdateSitdownRule()
{
    const char* clip = GetCurAnimName();
    if (same(clip, "sitting"))
    {
        if (m_ExtSpeed.getLengthSQ() > 0.1f)
            m_ExtAccel = m_bNoBrake ? vector3df(0, 0, 0) : unit(m_ExtSpeed) * -5.0f;
        // With the brake lifted the request is not lost but waits for a frame that allows it.
        if (m_bStandUp && !m_bNoBrake)
        {
            m_bStandUp = false;
            StartAnim("standup", false);
        }
    }
    else if (same(clip, "standup") && IsCurAnimFinished())
    {
        m_bStandUp = false;
        SetMotion(MOTION_IDLE);
    }
}

// The hip drop falls straight; its sound is kept quiet over level 3's own.
void CBoy::UpdateFallHipRule()
{
    ZeroMoveSpeeds();
    CLevel* level = getGame()->m_pLevel;
    if (level && level->m_nLevel == 3 && playing(161))
        CSfxPlayer::m_instance.Stop(103);
    else
        play(103);
}

// A turn clip (the run's turn slides back): at its end he faces the other way.
void CBoy::UpdatePlayClipRule()
{
    const bool finished = IsCurAnimFinished();
    FacePathSaved(false);
    const bool runTurn = same(GetCurAnimName(), "run_turn");
    // The run's turn slides him against the old facing, which is the way he will face afterwards.
    if (runTurn)
        m_ExtSpeed = m_FaceDir * -4.0f;
    if (!finished)
        return;
    if (runTurn)
    {
        SetMotion(MOTION_RUN);
        ZeroMoveSpeeds();
    }
    else
        SetMotion(MOTION_IDLE);
    // Turned round after the new motion is set, and the turn request is cleared so that the next
    // slide does not start another turn.
    m_FaceDir = -m_FaceDir;
    m_AimDir = -m_AimDir;
    _is_forward = !_is_forward;
    m_bTurnRequest = false;
    m_bRunReleased = false;
    // In water, on solid ground, he swims on whichever motion was chosen above.
    if (_is_in_water && (m_GroundFlags & COL_GROUND))
        SetMotion(MOTION_SWIM);
}

// The flight out of a cleared level: far enough from the circle, the camera
// follows and the result flight starts from his screen point.
void CBoy::UpdateFlyOutRule()
{
    vector3df& v = m_ExtSpeed;
    m_Pos += v * m_Step;
    // He flies on unchanged until he is 8 units from the centre of the circle; a zero speed never
    // ends the flight.
    if (!(v.getLengthSQ() > 0.0f && m_Pos.getDistanceFrom(m_CircleCenter) >= 8.0f))
        return;
    v.Z = 0.0f;
    m_Pitch = -k_pi_f / 2.0f;
    if (CCameraControl* cam = camera())
        if (cam->m_nMode != CAM_FOLLOW_SPEED)
            cam->SetControl(CAM_FOLLOW_SPEED, true);
    irr::core::vector2df screen(0.0f, 0.0f);
    if (Scene3d* scene = getScene())
    {
        vector3df at = m_Pos;
        const irr::core::position2d<irr::s32> sp = scene->GetScreenPos(at, false);
        screen = irr::core::vector2df(sp.X * g_fScreenScale, sp.Y * g_fScreenScale);
    }
    m_ClearScreenPos = screen;
    // Timed for the first stage of UpdateLevelClearRule: from X = 150 the speed is 250 / 500 =
    // 0.5, which reaches X = 400 after 500 ms.
    m_ClearScreenSpeed = irr::core::vector2df((400.0f - screen.X) / 500.0f, 0.0f);
    SetMotion(MOTION_LEVEL_CLEAR);
}

// Held by honey on a wall: still (the vertical hold), or sliding down off it
// (the cookie's hold).
void CBoy::UpdateNomoveVerRule()
{
    FacePathSaved(false);
    Tilt(30.0f);
    if (m_Motion == MOTION_NOMOVE_VER)
    {
        // Set to zero every frame, which keeps gravity from building up a fall.
        SetVerticalSpeed(0.0f);
        return;
    }
    m_ExtSpeed = m_FaceDir * -4.0f;
    if (!(m_ColFlags & COL_WALL))
    {
        SetMotion(MOTION_FALL);
        ZeroMoveSpeeds();
    }
    // Makes sure that he is always on his way down, at 0.5 or faster.
    if (VerticalSpeedUp() >= 0.0f)
        SetVerticalSpeed(-0.5f);
}

// Swimming remembers the highest point; at the surface he jumps out.
void CBoy::UpdateSwimRule()
{
    const float vz = VerticalSpeedUp();
    // Taken only while he rises, so the mark stays at the height where he last stopped climbing.
    if (vz > 0.0f)
        m_SwimTopZ = m_Pos.Z;
    if (m_SubType == SUB_TYPE_FISH)
    {
        // Only the fish form comes to rest from this motion; the others keep swimming when they
        // are still.
        if (m_ExtSpeed.getLengthSQ() <= 0.05f && std::fabs(vz) <= 0.05f)
            SetMotion(MOTION_IDLE);
        playOnce(143);
    }
    if (m_Pos.Z >= m_WaterSurfaceZ && _is_in_water)
    {
        // Leaves the water state first, so the jump already starts as one in the air.
        SwitchInWater(false);
        SetMotion(MOTION_JUMP_ROLL);
    }
}

// The attack-ready pose, then the dash: a push, a coast, a brake, idle.
void CBoy::UpdateDashRule()
{
    const irr::s32 t = m_MotionTime;
    // The pose belongs to the same motion, and StartAnim is called without SetMotion, so the times
    // below include the length of the pose.
    if (same(GetCurAnimName(), "attack_ready"))
    {
        if (IsCurAnimFinished())
            StartAnim("attack", true);
        return;
    }
    // Pushed hard up to 600 ms and lightly up to 800; from then until 1400 this rule sets no
    // acceleration, and after that a gentle brake leads to the end at 1500.
    if (t <= 600)
        m_MoveAccel = m_FaceDir * 100.0f;
    else if (t <= 800)
        m_MoveAccel = m_FaceDir * 20.0f;
    else if (t >= 1400)
        m_MoveAccel = m_FaceDir * -4.0f;
    DoAttack(ATTACK_DASH);
    playOnce(142);
    if (t > 1499)
        SetMotion(MOTION_IDLE);
}

// Trapped in a snowball: the ball shakes with him until the trap ends.
void CBoy::UpdateSnowballRule()
{
    if (m_pBallNode)
    {
        vector3df at = m_Pos;
        // Place shakes his own model by the same value later in this frame and only then counts it
        // down, so the ball and the player move together.
        if (m_BallShake > 0)
            at += m_FaceDir * (m_BallShake % 100 < 50 ? 0.05f : -0.05f);
        m_pBallNode->setPosition(at);
    }
    if (m_SnowballTime > 0)
        return;
    play(6);
    RestoreHudState();
    // UpdateTimers stops at 0, so a negative time can only have been set on purpose. He then sends
    // the hurt message to himself, with a point one facing step ahead of him as its origin.
    if (m_SnowballTime < 0)
    {
        // Ended by a second trap: it hurts.
        ExtraMsg extra = {};
        extra.m_Vec = m_Pos + m_FaceDir;
        extra.m_Int = MSG_EXTRA_FORCE;
        TestSendMessage(MSG_HURT_PLAYER, m_ActorUid, &extra);
    }
    else
        SetMotion(MOTION_IDLE);
}

// The throw: the held actor rides the hand bone, then flies off.
void CBoy::UpdateCastRule()
{
    if (!m_pHeld)
    {
        if (IsCurAnimFinished())
            SetMotion(MOTION_IDLE);
        return;
    }
    irr::scene::ISceneNode* bone = m_pNode ? m_pNode->getSceneNodeFromName("Bone12") : nullptr;
    if (bone)
    {
        // Brought up to date first, or the held actor would follow the place where the hand was
        // before.
        bone->updateAbsolutePosition(false);
        m_pHeld->m_Pos = bone->getAbsolutePosition() + vector3df(0, 0, 0.1f);
    }
    if (m_MotionTime > 299)
    {
        // After 300 ms the actor is let go with its velocity turned round and half as fast again.
        // Clearing the pointer sends the following frames into the branch above, which ends the
        // motion with the clip.
        m_pHeld->m_State = 1;
        m_pHeld->m_MoveVel *= -1.5f;
        m_pHeld = nullptr;
        play(138);
    }
}

// Into a door: he turns to it, then the gate is told and he waits.
void CBoy::UpdateEnterDoorRule()
{
    const irr::s32 t = m_MotionTime;
    // Half a degree per millisecond, so the quarter turn is done after 180 ms and he holds it
    // until the gate is told.
    Tilt(-std::min(t * 0.5f, 90.0f));
    if (t > 500)
    {
        if (m_pTouched)
            SendMsg(MSG_ENTER_GATE, m_pTouched->m_ActorUid, nullptr);
        SetMotion(MOTION_WAIT);
    }
}

// Out of a door: he turns back to the path and stands.
void CBoy::UpdateWalkAutoRule()
{
    const irr::s32 t = m_MotionTime;
    // The reverse of entering: 90 degrees until 300 ms, then back to 0 at 480. In the first 200 ms
    // he is also kept on the ground.
    Tilt(90.0f - std::max(0.0f, std::min(90.0f, (t - 300) * 0.5f)));
    if (t > 500)
        SetMotion(MOTION_IDLE);
    else if (t <= 200)
        CheckSetPosZ();
}

// The other model grows in, the player shows, then jumps away. It keeps its
// own clock, so the frame ends here (false).
bool CBoy::UpdateAltModelRule(long dt)
{
    const irr::s32 t = m_MotionTime;
    // Grows from nothing to full size in the first second, at his position.
    if (t >= 1 && t <= 1000 && m_pAltNode)
    {
        m_pAltNode->setPosition(m_Pos);
        m_pAltNode->setRotation(m_Rotation);
        const float k = t / 1000.0f;
        m_pAltNode->setScale(vector3df(k, k, k));
    }
    if (m_IntroTime > 0)
    {
        m_IntroTime -= static_cast<irr::s32>(dt);
        if (m_IntroTime <= 0)
        {
            m_IntroTime = 0;
            RequestParticle(PARTICLE_POWER_UP, SFX_TIMER_START, false);
            RequestParticle(5, SFX_TIMER_START, false);
            SetVisible(true);
            // Sets the clock to the value the next test asks for, so he appears and jumps off in
            // the same frame.
            m_MotionTime = 2000;
        }
    }
    if (m_IntroTime <= 0 && m_MotionTime > 1999)
    {
        SetMotion(MOTION_JUMP_ROLL);
        // Starts the shrinking of the other model, which UpdateTimers carries out.
        m_AltTime = 1000;
    }
    m_MotionTime += static_cast<irr::s32>(dt);
    return false;
}

// One rule per motion (or family), named after it; the rules of a line or two
// stay here. A flat dispatch: its length is the number of motions, not logic.
bool CBoy::UpdateMotionRule(long dt)
{
    switch (m_Motion)
    {
    case MOTION_IDLE:
        UpdateIdleRule(dt);
        break;
    case MOTION_WALK:
        UpdateWalkRule(dt, false);
        break;
    case MOTION_RUN:
        UpdateWalkRule(dt, true);
        break;
    case MOTION_SLOWDOWN:
        UpdateSlowdownRule();
        break;
    case MOTION_STOP_SNOW:
        UpdateStopSnowRule();
        break;
    case MOTION_JUMP_START:
        UpdateJumpStartRule(dt);
        break;
    case MOTION_JUMP:
        UpdateJumpRule(dt);
        break;
    case MOTION_JUMP_ROLL:
        if (VerticalSpeedUp() <= 0.0f)
        {
            SetMotion(MOTION_FAST_FALL);
            // The fall after a roll begins with 300 ms of air time already counted.
            m_AirTime = 300;
        }
        break;
    case MOTION_FAST_FALL:
        UpdateFastFallRule();
        break;
    case MOTION_FALL:
        m_AirTime += static_cast<irr::s32>(dt);
        break;
    case MOTION_CAP_OPEN:
    case MOTION_CAP_FLOATING:
        UpdateCapRule();
        break;
    case MOTION_CAP_CLOSE:
        if (IsCurAnimFinished())
            SetMotion(MOTION_FALL);
        break;
    case MOTION_HURT:
        if (std::fabs(VerticalSpeedUp()) <= std::fabs(0.1f * m_Accel.Z) || m_HurtTime < 1333)
            SetMotion(MOTION_FAST_FALL);
        break;
    case MOTION_LANDING:
        UpdateLandingRule();
        break;
    case MOTION_ATTACK:
    case MOTION_FLY_ATTACK:
        UpdateAttackRule();
        break;
    case MOTION_SITDOWN:
        UpdateSitdownRule();
        break;
    case MOTION_FALL_HIP:
        UpdateFallHipRule();
        break;
    case MOTION_PLAY_CLIP:
        UpdatePlayClipRule();
        break;
    case MOTION_FLY_OUT:
        UpdateFlyOutRule();
        break;
    case MOTION_NOMOVE_IDLE:
        HoneyFollows();
        break;
    case MOTION_NOMOVE_WALK:
        if (!OnGlue())
        {
            // Off the glue he walks again, and the break keeps the honey and its sound from
            // showing once more.
            SetMotion(MOTION_WALK);
            break;
        }
        HoneyFollows();
        playOnce(133);
        break;
    case MOTION_NOMOVE_VER:
    case MOTION_NOMOVE_VER_ALT:
        UpdateNomoveVerRule();
        break;
    case MOTION_SWIM:
        UpdateSwimRule();
        break;
    case MOTION_SWIM_WALK:
        if (VerticalSpeedUp() >= 0.0f)
            m_SwimTopZ = m_Pos.Z;
        if (m_ExtSpeed.getLengthSQ() <= 0.05f)
            SetMotion(MOTION_IDLE);
        break;
    case MOTION_ATTACK_READY:
        UpdateDashRule();
        break;
    case MOTION_SNOWBALL:
        UpdateSnowballRule();
        break;
    case MOTION_CAST:
        UpdateCastRule();
        break;
    case MOTION_SWIRL:
    case MOTION_SWALLOWED:
        UpdateSwirlRule(dt);
        break;
    case MOTION_ENTER_DOOR:
        UpdateEnterDoorRule();
        break;
    case MOTION_WALK_AUTO:
        UpdateWalkAutoRule();
        break;
    case MOTION_ALT_MODEL:
        // The one case with an answer of its own; all the others let the frame go on.
        return UpdateAltModelRule(dt);
    case MOTION_INTRO_SCRIPT:
        if (m_bIntro)
        {
            // Lowered before the script starts, so it runs once although the motion lasts.
            m_bIntro = false;
            RunIntroScript();
        }
        break;
    case MOTION_LEVEL_CLEAR:
        UpdateLevelClearRule(dt);
        break;
    case MOTION_FLY_LEFT:
        // The clip that began the motion plays out first, then the looping one takes over.
        if (IsCurAnimFinished())
            StartAnim("fly_left", true);
        break;
    case MOTION_FLY_RIGHT:
        if (IsCurAnimFinished())
            StartAnim("fly_right", true);
        break;
    case MOTION_HURT_ALT:
        // The comparison with 0 is reliable because UpdateTimers never lets the time fall below
        // it.
        if (m_HurtTime == 0)
            SetMotion(MOTION_FLY);
        break;
    default:
        break;
    }
    return true;
}
