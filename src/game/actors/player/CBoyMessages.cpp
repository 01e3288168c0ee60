// The player's messages: the hurt and the diamonds it scatters, bounces,
// springs, cannons, carriers, pushes, traps and form requests.

#include "CBoy.h"
#include "CBoyServices.h"

#include <algorithm>
#include <cmath>

#include "ActorFlags.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "HUD.h"
#include "IBillboardSceneNode.h"
#include "ISceneNode.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
//! Stomp heights: a plain bounce and the strong one.
const float k_stomp_height = 2.42f;
// With the normal pull of 22.8, RiseSpeed turns 2.42 into sqrt(2 * 22.8 * 2.42), about 10.5, and
// 12.1 into about 23.5. Five times the height needs only about 2.2 times the speed.
const float k_strong_stomp_height = 12.1f;
//! The fat form's springs reach this share of the height.
const float k_fat_spring_share = 0.73333335f;
// Hurt turns down unforced blows until m_HurtTime is back at 0, so this is how long the player is
// spared after a blow.
const int k_hurt_time = 2000;
const int k_stun_time = 1000;
//! The light ball and the satellite's body stun.
const int k_stunning_type = 4099;

HUD* Hud()
{
    return getGame()->m_pHUD;
}
} // namespace

using boy::play;
using boy::same;

// Launch speed that peaks at height h, from v * v = 2 * g * h. It reads the pull in force at the
// call, and SetMotion changes that pull, so enter the motion first and ask for the speed
// afterwards.
float CBoy::RiseSpeed(float h) const
{
    return std::sqrt(2.0f * std::fabs(m_Accel.Z) * h);
}

void CBoy::OnMessage(MsgObject* msg)
{
    if (!msg || _is_gameover)
        return;
    // While stunned only MSG_CARRY gets through, because being carried by a huge rock is what ends
    // the stun below.
    if (m_SubType == SUB_TYPE_STUN && msg->m_MsgId != MSG_CARRY)
        return;
    // The sender may have left the level since it sent.
    CDynamicObject* sender = g_pLevel ? g_pLevel->FindObj(static_cast<int>(msg->m_SenderUid)) : nullptr;
    const ExtraMsg& extra = msg->m_Extra;

    switch (msg->m_MsgId)
    {
    case MSG_HURT_PLAYER:
        Hurt(*msg, sender);
        break;
    case MSG_STOMPED:
    {
        // The fat form is not bounced at all; its motion and speeds stay as they were.
        if (m_SubType == SUB_TYPE_FAT)
            break;
        // SetMotion must come first. Entering MOTION_JUMP sets the usual jump speed, an air speed
        // limit of at least 3.5 and, for "fall_jump", the normal pull. The two lines below then
        // replace the limit and the speed.
        SetMotion(MOTION_JUMP, "fall_jump", false);
        m_AirMaxSpeed = 3.0f;
        SetVerticalSpeed(RiseSpeed(extra.m_Int == MSG_EXTRA_STRONG ? k_strong_stomp_height : k_stomp_height));
        break;
    }
    case MSG_SPRING:
    {
        SetMotion(MOTION_JUMP, "jump_roll", true);
        float h = extra.m_Vec.X;
        if (m_SubType == SUB_TYPE_FAT)
            h *= k_fat_spring_share;
        // The spring's height is raised by a tenth before it becomes a speed. A height of 3 under
        // a pull of 22.8 gives sqrt(3 * 1.1 * 2 * 22.8), about 12.3.
        SetVerticalSpeed(std::sqrt(h * 1.1f * 2.0f * std::fabs(m_Accel.Z)));
        // Cleared only after SetMotion, which has already taken m_AirMaxSpeed from the old
        // m_ExtSpeed. The player goes straight up but keeps that limit for steering in the air.
        m_ExtSpeed = vector3df(0, 0, 0);
        play(13);
        break;
    }
    case MSG_ENTER_CANNON:
    {
        if (!sender)
            break;
        // GetAttackAnim sends MSG_CANNON_FIRE to m_pHeld, so the cannon has to be remembered here
        // for the attack press to reach it.
        m_pHeld = sender;
        SetMotion(MOTION_FLY_OUT);
        SetVisible(false);
        m_Pos = m_CircleCenter = sender->m_Pos;
        vector3df at = m_Pos;
        m_FaceDir = m_PathGraph.GetMoveDirThoughWayPoint(at, false, false);
        _is_forward = true;
        // Inside a cannon this flag means a shot is still to come. GetAttackAnim clears it on
        // firing, so further presses do not fire again.
        m_bSecondJump = true;
        if (CCameraControl* cam = boy::camera())
            cam->SetControl(CAM_TO_TARGET, false);
        break;
    }
    case MSG_CANNON_FIRE:
    {
        // The angle of the shot above the horizontal, in radians. At 0 the player leaves along
        // m_FaceDir with a pitch of -PI/2; at PI/2 he leaves straight up with a pitch of 0. At
        // PI/6 the speed of 10 splits into about 8.66 ahead and 5 up.
        const float r = extra.m_Vec.X;
        m_Pitch = r - irr::core::PI / 2.0f;
        const vector3df up(0.0f, 0.0f, SignByGravity(1.0f));
        m_ExtSpeed = (m_FaceDir * std::cos(r) + up * std::sin(r)) * 10.0f;
        SetVisible(true);
        play(8);
        m_MotionTime = 0;
        break;
    }
    case MSG_CARRY:
        if (!sender)
            break;
        m_pCarrier = sender;
        if (m_SubType == SUB_TYPE_STUN && boy::isHugeRock(sender))
        {
            // The form must leave SUB_TYPE_STUN before SetMotion is called, since SetMotion
            // returns at once for a stunned player. The fresh m_HurtTime then spares him for a
            // while after waking.
            SetMeshTexture(m_pNormalTexture);
            SetBoySubType(SUB_TYPE_NORMAL, true);
            if (m_Motion == MOTION_PLAY_CLIP)
                SetMotion(MOTION_IDLE);
            m_HurtTime = k_hurt_time;
        }
        break;
    case MSG_IN_KICK_RANGE:
        if (sender)
            m_pKickTarget = sender;
        break;
    case MSG_TOUCH:
        if (sender)
            OnTouch(*msg, sender);
        break;
    case MSG_PUSH_PLAYER:
        // The push is a displacement for this frame's step.
        if (!(m_Step > 0.0f))
            break;
        // Dividing by the step turns the displacement into a speed: 0.1 over a step of 0.05 adds
        // 2. The sums let several pushes in one frame add up, and the vertical share goes to
        // m_CarrierRise. The test above also keeps a zero step out of the division.
        m_CarrierSpeed.X += extra.m_Vec.X / m_Step;
        m_CarrierSpeed.Y += extra.m_Vec.Y / m_Step;
        m_CarrierRise.Z += extra.m_Vec.Z / m_Step;
        _is_ext_speed = true;
        break;
    case MSG_DESTROY:
        m_pTouched = sender;
        // MOTION_SWALLOWED is the way out of a swirl on which SetMotion neither sends MSG_RESPAWN
        // to the hole nor detaches the camera from it.
        if (m_Motion == MOTION_SWIRL)
            SetMotion(MOTION_SWALLOWED);
        else if (extra.GetVecXInt() != 0)
            SetMotion(MOTION_FAIL, "fall");
        else
            SetMotion(MOTION_FAIL);
        break;
    case MSG_PLAYER_SCRIPT:
        OnPlayerScript(extra.GetVecXInt());
        break;
    case MSG_SNOWBALL_TRAP:
        OnSnowballTrap(extra.m_Vec);
        break;
    case MSG_STOP_PLAYER:
        // MOTION_WAIT is one of the two motions SetMotion admits while a snowball still holds the
        // player, and it also puts the HUD back to normal.
        SetMotion(MOTION_WAIT);
        m_ExtSpeed = vector3df(0, 0, 0);
        m_MoveAccel = vector3df(0, 0, 0);
        m_ExtAccel = vector3df(0, 0, 0);
        m_Speed.Z = 0.0f;
        play(134);
        break;
    case MSG_TOGGLE_MAGNETIC:
        if (m_Motion != MOTION_ALT_MODEL)
            SetMotion(MOTION_IDLE);
        SwitchMagnetic(!_is_magnetic);
        break;
    case MSG_UFO_FORM:
        // A form change must not cut into a fail or a hurt that is already playing.
        if (m_Motion != MOTION_FAIL && m_Motion != MOTION_HURT)
            SetBoySubType(extra.GetVecXInt() != 0 ? SUB_TYPE_UFO_ALT : SUB_TYPE_UFO, true);
        break;
    default:
        break;
    }
}

void CBoy::OnTouch(const MsgObject& msg, CDynamicObject* sender)
{
    m_pTouched = sender;
    if (sender->m_Kind == WP_BLACK_HOLE)
    {
        if (m_SubType == SUB_TYPE_UFO_ALT)
        {
            // This form passes black holes unharmed. Forgetting the hole also makes SetMotion
            // refuse MOTION_SWIRL.
            m_pTouched = nullptr;
            return;
        }
        // A hole takes a player who is not swirling and whose jump-out time has run out. Otherwise
        // only a different object from the held one may take over: held by hole A, he ignores A's
        // touches but can be caught by hole B.
        const bool free = m_JumpOutTime < 1 && m_Motion != MOTION_SWIRL;
        if (!(free || (m_pHeld && m_pHeld != sender)))
            return;
        // m_pTouched has to be set by now, because SetMotion checks it and EnterSwirl measures the
        // player's place from it.
        SetMotion(MOTION_SWIRL);
        const bool ahead = msg.m_Extra.GetVecXInt() == 1;
        _is_forward = ahead;
        m_FaceDir = ahead ? m_PathGraph.m_PathCacheDir : -m_PathGraph.m_PathCacheDir;
        m_bSwirlReverse = !ahead;
        m_pHeld = sender;
        m_bSavedForward = _is_forward;
    }
    else if (sender->m_Kind == WP_GATE)
    {
        // A gate counts only for a player standing on the ground outside a snowball. In the other
        // case m_pTouched is cleared, and without it SetMotion refuses MOTION_ENTER_DOOR.
        if (_is_on_ground && m_Motion != MOTION_SNOWBALL)
        {
            if (m_SubType != SUB_TYPE_UFO && m_SubType != SUB_TYPE_UFO_ALT)
                if (HUD* hud = Hud())
                    hud->EnableEnterDoorButton(true);
        }
        else
        {
            m_pTouched = nullptr;
        }
    }
}

void CBoy::OnPlayerScript(int word)
{
    if (word == 1)
    {
        if (_is_in_water)
        {
            // Rising or level at this point, the swimmer is stopped and marked as at the surface;
            // one who is sinking carries on.
            if (VerticalSpeedUp() >= 0.0f)
            {
                SetVerticalSpeed(0.0f);
                m_bAtSurface = true;
            }
        }
        else if (IsFalling())
        {
            // The water switch goes before SetMotion, which chooses the pull by _is_in_water.
            SwitchInWater(true);
            SetMotion(MOTION_SWIM);
        }
    }
    else if (word == 2)
    {
        const char* clip = GetCurAnimName();
        const bool sliding = (m_Motion == MOTION_SLOWDOWN || m_Motion == MOTION_STOP_SNOW) && same(clip, "sitdown");
        const bool sitting = m_Motion == MOTION_SITDOWN && same(clip, "sitting");
        if (!sliding && !sitting)
            return;
        // The squared length is tested, so a speed below 0.1 counts as standing still. Such a
        // player gets a push of 3 backwards along the path; a faster one keeps his own speed.
        if (m_ExtSpeed.getLengthSQ() < 0.01f)
            m_ExtSpeed = m_PathGraph.m_PathCacheDir * -3.0f;
        m_bNoBrake = true;
    }
}

void CBoy::OnSnowballTrap(const vector3df& ball)
{
    if (m_Motion == MOTION_SNOWBALL)
    {
        // A second trap breaks the ball. With the time below zero, SetMotion no longer holds the
        // player in MOTION_SNOWBALL.
        m_SnowballTime = -10000;
        RestoreHudState();
        return;
    }
    HUD* hud = Hud();
    SetMotion(MOTION_SNOWBALL);
    vector3df away = m_Pos - ball;
    away.Z = 0.0f;
    m_ExtSpeed = away.normalize() * 5.0f;
    // Only a climb is cancelled; a fall goes on at its own speed.
    if (VerticalSpeedUp() > 0.0f)
        SetVerticalSpeed(0.0f);
    if (hud)
        hud->SetState(HUD_STATE_SNOWBALL);
}

// The message gives the strength in m_Int and the source of the blow in m_Vec. A blow that counts
// first takes the form, then knocks the player back, and then fails him, stuns him or costs him
// diamonds.
void CBoy::Hurt(const MsgObject& msg, CDynamicObject* sender)
{
    const int strength = msg.m_Extra.m_Int;
    HUD* hud = Hud();
    if (_is_muteki || _is_super_muteki || (hud && hud->m_showResult))
        return;
    if (m_SubType == SUB_TYPE_FISH)
    {
        boy::silence(boy::particle(PARTICLE_BUBBLE + 1));
        boy::silence(boy::particle(PARTICLE_BUBBLE + 2));
    }
    // MSG_EXTRA_FORCE overrides these conditions, but not the invulnerability and result screen
    // tests above.
    const bool open = m_HurtTime == 0 && m_SubType != SUB_TYPE_FAT && m_SubType != SUB_TYPE_STUN &&
                      m_Motion != MOTION_ATTACK_READY;
    if (!open && strength != MSG_EXTRA_FORCE)
        return;

    m_HurtTime = k_hurt_time;
    play(getRand(0, 100) < 51 ? 106 : 105);
    // Read before the form is reset on the next line. A player in one of these forms pays with the
    // form and keeps his diamonds.
    const bool shielded = m_SubType == SUB_TYPE_FIRE || m_SubType == SUB_TYPE_SHOOT || m_SubType == SUB_TYPE_FISH ||
                          m_SubType == SUB_TYPE_COOKIE;
    SetBoySubType(SUB_TYPE_NORMAL, true);

    const vector3df source = msg.m_Extra.m_Vec;
    if (!_is_in_water)
    {
        vector3df d = m_Pos - source;
        d.Z = 0.0f;
        // The knockback must follow SetMotion: leaving MOTION_FLY_ATTACK restores the saved speeds
        // and would overwrite it.
        SetMotion(MOTION_HURT);
        m_ExtSpeed = d.normalize() * 5.0f;
        SetVerticalSpeed(k_blow_init_ver_speed);
    }

    // The effects show on the player's side that faces the source of the
    // hurt the message names (where the blow came from, not where its sender
    // stands).
    vector3df at = m_Pos;
    // Above the player by more than 0.1 puts the effect at the top of his box, below by more than
    // 0.1 at m_Pos, and anything between at half height.
    if (source.Z > m_Pos.Z + 0.1f)
        at.Z += m_BoxSize.Z;
    else if (!(source.Z < m_Pos.Z - 0.1f))
        at.Z += m_BoxSize.Z * 0.5f;
    const float side = (source - m_Pos).dotProduct(m_FaceDir) < 0.0f ? -0.5f : 0.5f;
    at += m_FaceDir * (side * m_BoxSize.X);
    ShowHurtEffects(at, strength == MSG_EXTRA_STRONG);

    CLevel* level = g_pLevel;
    const int n = level ? level->m_nDiamonds : 0;
    if (n == 0 && !shielded)
    {
        // This comes before the stun, since a stunned player could no longer enter MOTION_FAIL.
        SetMotion(MOTION_FAIL, "fail");
        return;
    }
    if ((sender && sender->m_TypeId == k_stunning_type) || strength == MSG_EXTRA_STRONG)
    {
        SetBoySubType(SUB_TYPE_STUN, true);
        // Replaces the longer time set at the start of the blow.
        m_HurtTime = k_stun_time;
        if (strength == MSG_EXTRA_STRONG && !CSfxPlayer::m_instance.IsSfxPlaying(123))
            play(123);
    }
    if (!shielded && level)
    {
        // At most 20 are lost and at most 10 of them fly out: 30 loses 20 and throws 10, 15 loses
        // 15 and throws 10, 4 loses and throws 4. Both use the count read before the loss.
        level->AdjustHp(-std::min(n, 20));
        ThrowDiamond(std::min(n, 10));
    }

    SpecialFXManager* fx = boy::effects();
    if (!fx)
        return;
    if (SFX_BILLBOARD* word = fx->getBillboard(BILLBOARD_SOUND_WORD))
    {
        // "word_ah.tga", the second of the kept comic words.
        if (word->node && fx->m_wordTextures[1])
            word->node->setMaterialTexture(0, fx->m_wordTextures[1]);
        word->setPosition(m_Pos + vector3df(0.0f, 0.0f, 2.0f), 5.0f);
    }
    fx->m_soundWordScale = 0.0f;
}

void CBoy::ShowHurtEffects(const vector3df& at, bool strong)
{
    SpecialFXManager* fx = boy::effects();
    if (!fx)
        return;
    CDynamicObject* hit = fx->m_pHurtActor;
    if (!strong && hit && hit->m_pNode)
    {
        hit->m_pNode->setVisible(true);
        // A sprite actor restarts animation 0, while a model restarts the clip it already has.
        // Strong blows skip this actor and show only the ray below.
        if (hit->IsSpriteActor())
            hit->StartAnim(0, false);
        else if (hit->m_pTimeline)
            hit->StartAnim(hit->GetCurAnimName(), false);
        hit->m_pNode->setPosition(MoveToCamera(at, 0.5f));
    }
    if (Get_1_Up_SFXSceneNode* ray = fx->getCircleRaySFX(true))
    {
        ray->Active(true, false, 3, 0.65f);
        ray->m_Position = MoveToCamera(at, 0.5f);
    }
}

void CBoy::ThrowDiamond(int count)
{
    m_FaceDir.normalize();
    CLevel* level = g_pLevel;
    if (count <= 0 || !level)
        return;
    const vector3df across(m_FaceDir.X, m_FaceDir.Y, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const int uid = level->GetFreeBullet(BULLET_THROWN_DIAMOND);
        CDynamicObject* d = uid < 0 ? nullptr : level->FindObj(uid);
        // With no free bullet the rest are given up too, so fewer than count may fly.
        if (!d)
            break;
        d->m_Pos = m_Pos + vector3df(0.0f, 0.0f, 2.0f);
        if (d->m_pNode)
            d->m_pNode->setVisible(true);
        d->m_SpawnPos = m_Pos;
        d->m_State = 0;
        d->m_SpawnParam = 2;
        d->m_ActiveRange = 8;
        if (count == 1)
            d->m_MoveVel = vector3df(0.0f, 0.0f, 10.0f);
        else
        {
            // Spreads the diamonds along the facing line. Three get -3.5, 0 and 3.5; ten run from
            // about -3.9 to 3.1, since count / 2 rounds to a whole number. A single diamond would
            // divide by zero here, hence its own branch.
            const float spread = 7.0f * static_cast<float>(i - count / 2) / static_cast<float>(count - 1);
            d->m_MoveVel = across * spread;
            d->m_MoveVel.Z = 10.0f;
        }
    }
}
