// The player's motions: entering one (admission, clip, speeds, sounds and
// effects) and the motion an attack press leads to.

#include "CBoy.h"
#include "CBoyServices.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ActorFlags.h"
#include "ActorPhysics.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CSnowBall.h"
#include "GameUtils.h"
#include "HUD.h"
#include "IBillboardSceneNode.h"
#include "ISceneNode.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "UserData.h"
#include "WaypointKinds.h"
#include "matrix4.h"

using irr::core::vector3df;

namespace
{
// These are magnitudes; the code negates them and passes them through SignByGravity. The heavy
// pull is twice the normal one, water an eighth of it, and the fast fall two thirds.
const float k_gravity = 22.8f;
const float k_heavy_gravity = 45.6f;
const float k_water_gravity = 2.85f;
const float k_fast_fall_gravity = 15.2f;
const float k_two_pi = 6.2831853f;
} // namespace

using boy::camera;
using boy::effects;
using boy::particle;
using boy::play;
using boy::same;

// Starts or stops an effect by writing its timer. With onlyWhenIdle a running effect is left
// alone, so repeated requests do not restart it.
void CBoy::RequestParticle(int slot, int request, bool onlyWhenIdle)
{
    if (SFX_PARTICLE* p = particle(slot))
        if (!onlyWhenIdle || p->timer == SFX_TIMER_IDLE)
            p->timer = request;
}

void CBoy::SetNextMotion(int motion, const char* clip, bool loop, bool force)
{
    // The first motion queued wins, and -1 means none is queued. A later request replaces it only
    // with force.
    if (m_NextMotion != -1 && !force)
        return;
    m_NextMotion = motion;
    m_NextClip = clip ? clip : "";
    m_bNextClipLoop = loop;
}

// Refuses what the player's state does not allow, undoes what the old motion set up, picks the
// pull, may swap the motion for another, and then lets EnterMotion start it. m_Motion is stored
// last, so code called on the way still sees the old motion.
void CBoy::SetMotion(int motion, const char* clip, bool loop)
{
    // The form has to change before a stunned player can enter any motion.
    if (m_SubType == SUB_TYPE_STUN)
        return;
    // Scripts and the test page may ask for any motion: those that need the
    // object the player is with are refused without it.
    if (motion == MOTION_SWIRL && !(m_pTouched && m_pTouched->m_Kind == WP_BLACK_HOLE))
    {
        // EnterSwirl uses m_pTouched without a test of its own, so this refusal is what keeps a
        // null pointer away from it.
        std::fprintf(stderr, "CBoy::SetMotion: MOTION_SWIRL refused, the player is at no black hole\n");
        return;
    }
    if (motion == MOTION_ENTER_DOOR && !(m_pTouched && m_pTouched->m_Kind == WP_GATE))
    {
        // Entering the door sends MSG_ACTIVATE to m_pTouched, which relies on this check in the
        // same way.
        std::fprintf(stderr, "CBoy::SetMotion: MOTION_ENTER_DOOR refused, the player is at no gate\n");
        return;
    }

    const int old = m_Motion;
    // Judged on the motion asked for. Some requests are swapped further down, and for that reason
    // leavingNow is worked out again there.
    const bool leaving = motion != old;

    // The roll and the hip fall are the motions that start the glow, so it ends with them.
    if (leaving && (old == MOTION_JUMP_ROLL || old == MOTION_FALL_HIP))
        if (SFX_PARTICLE* glow = particle(PARTICLE_GLOW))
            if (glow->timer != SFX_TIMER_IDLE)
                glow->timer = SFX_TIMER_IDLE;

    SpecialFXManager* fx = effects();
    SFX_BILLBOARD* honey = fx ? fx->getBillboard(BILLBOARD_HONEY) : nullptr;
    // The honey shows during both of these motions, and a change from one to the other only moves
    // it to the player's present place.
    if (motion == MOTION_NOMOVE_IDLE || motion == MOTION_NOMOVE_WALK)
    {
        if (honey && honey->node)
        {
            honey->node->setVisible(true);
            honey->node->setSize(irr::core::dimension2df(1.2f, 0.6f));
            honey->setPosition(m_Pos + vector3df(0, 0, 0.3f), 0.5f);
        }
    }
    else if (old == MOTION_NOMOVE_IDLE || old == MOTION_NOMOVE_WALK)
    {
        if (honey && honey->node)
            honey->node->setVisible(false);
    }

    if (leaving && old == MOTION_FLY_ATTACK)
    {
        // Gives back the speeds that EnterMotion stored when the air attack stopped the player. X
        // and Y come from m_ExtSpeed and Z from m_Speed.Z, so a fall of 4 before the attack goes
        // on at 4 after it.
        m_ExtSpeed = vector3df(m_SavedSpeed.X, m_SavedSpeed.Y, 0.0f);
        m_Speed.Z = m_SavedSpeed.Z;
        m_SavedSpeed.Z = 0.0f;
    }

    // Both hand nodes are hidden on every change; the motions and attacks that need one show it
    // again in EnterMotion.
    if (m_pHandNode)
        m_pHandNode->setVisible(false);
    if (m_pHandNodeL)
        m_pHandNodeL->setVisible(false);

    // The pull is chosen afresh for each motion, so a special one, such as that of the hip fall,
    // ends with its motion. EnterMotion runs later and may still replace it.
    float gravity = -k_gravity;
    if (m_SubType == SUB_TYPE_FAT || m_SubType == SUB_TYPE_UFO_ALT)
        gravity = -k_heavy_gravity;
    else if (m_SubType == SUB_TYPE_UFO)
        gravity = 0.0f;
    // Water outweighs the form: even the fat form sinks with the light pull. The fish is left out
    // here, and the next test keeps its m_Accel.Z untouched while it is in water.
    if (_is_in_water && m_SubType != SUB_TYPE_FISH)
        gravity = -k_water_gravity;
    if (!(_is_in_water && m_SubType == SUB_TYPE_FISH))
        m_Accel.Z = SignByGravity(gravity);

    // In water a landing is ignored for the fish, during a climb, and while the current motion is
    // younger than 1000. Otherwise the player simply comes to rest in MOTION_IDLE.
    if (_is_in_water && motion == MOTION_LANDING)
    {
        if (m_MotionTime < 1000 || VerticalSpeedUp() > 0.0f || m_SubType == SUB_TYPE_FISH)
            return;
        motion = MOTION_IDLE;
        ZeroSpeeds(false);
    }
    // This form takes only two requests: a landing, which becomes MOTION_IDLE, and
    // MOTION_WALK_AUTO_ALT. Hurt can still use MOTION_HURT because it returns the form to normal
    // first.
    if (m_SubType == SUB_TYPE_UFO)
    {
        if (motion == MOTION_LANDING)
        {
            motion = MOTION_IDLE;
            ZeroSpeeds(false);
        }
        else if (motion != MOTION_WALK_AUTO_ALT)
            return;
    }

    // On ice, braking turns into a slide, except in the cookie form. A "sitdown" clip is kept and
    // played once; any other clip gives way to the looping "stop_snow".
    if (motion == MOTION_SLOWDOWN && (m_ColFlags & (COL_ICE_GROUND | COL_ICE_STEEP)) && m_SubType != SUB_TYPE_COOKIE)
    {
        motion = MOTION_STOP_SNOW;
        if (same(clip, "sitdown"))
            loop = false;
        else
        {
            clip = "stop_snow";
            loop = true;
        }
    }

    const bool leavingNow = motion != old;
    // The blow of a hip fall is struck when the motion ends, whatever motion follows it.
    if (leavingNow && old == MOTION_FALL_HIP)
    {
        DoAttack(ATTACK_HIP_LANDING);
        m_HipLandFrames = 2;
    }
    if (leavingNow && old == MOTION_SWIRL && motion != MOTION_SWALLOWED)
    {
        // Tells the hole that the player got away. A swallowed player skips this and the camera
        // release.
        if (m_pTouched)
            SendMsg(MSG_RESPAWN, m_pTouched->m_ActorUid, nullptr);
        if (CCameraControl* cam = camera())
            cam->AttachToBlackHole(false);
    }

    if (CSfxPlayer::m_instance.IsSfxPlaying(120))
        CSfxPlayer::m_instance.Stop(120);

    // While ball time remains, only a fail or a wait may end it; even MOTION_IDLE and MOTION_HURT
    // are turned down. When the time has run out this block is skipped.
    if (old == MOTION_SNOWBALL && m_SnowballTime > 0)
    {
        if (motion != MOTION_FAIL && motion != MOTION_WAIT)
            return;
        m_SnowballTime = 0;
        if (m_pBallNode)
        {
            // Irrlicht's remove() drops the parent's reference. The node is added to the level
            // again by the next EnterSnowball, so the player must hold a reference of his own.
            m_pBallNode->setVisible(false);
            m_pBallNode->remove();
        }
        if (motion == MOTION_WAIT && getGame()->m_pHUD)
            getGame()->m_pHUD->SetState(HUD_STATE_NORMAL);
    }
    // A cast can be left only for these motions, and a second cast cannot restart it.
    if (old == MOTION_CAST && motion != MOTION_FAIL && motion != MOTION_HURT && motion != MOTION_IDLE)
        return;

    // False means a nested SetMotion has already stored another motion. Going on would overwrite
    // MOTION_CAST with the attack that led to it.
    if (!EnterMotion(motion, clip, loop))
        return;

    m_Motion = motion;
    m_MotionTime = 0;
    checkPlayerStatus();
}

// Starts the clip and sets the speeds, timers, sounds and effects of the motion. m_Motion and
// m_MotionTime still belong to the old motion here. The result is false only when an attack has
// been turned into a cast.
bool CBoy::EnterMotion(int& motion, const char* clip, bool loop)
{
    CMainGame* game = getGame();
    switch (motion)
    {
    case MOTION_IDLE:
    case MOTION_WAIT:
        if (m_SubType == SUB_TYPE_FISH)
            StartAnim("float", true);
        else if (m_SubType == SUB_TYPE_FAT)
            StartAnim("idle", true);
        else
            StartAnim("wait", true);
        break;
    case MOTION_WALK:
        StartAnim("walk", true);
        m_bStepToggle = true;
        break;
    case MOTION_RUN:
    {
        StartAnim("run", true);
        m_bStepToggle = true;
        // Dust needs real ground under the feet; standing on another actor's box or mesh raises
        // none.
        const bool dust = (m_GroundFlags & (COL_GROUND | COL_STEEP)) && !(m_GroundFlags & (COL_ACTOR_BOX | COL_ACTOR_MESH));
        if (dust)
            RequestParticle(PARTICLE_MIRAGE, SFX_TIMER_START, true);
        break;
    }
    case MOTION_SLOWDOWN:
    {
        const char* name = clip ? clip : "slowdown";
        StartAnim(name, loop);
        m_bSavedForward = _is_forward;
        if (same(name, "slowdown") || same(name, "slowdown_1"))
            play(102);
        const bool dust = (m_GroundFlags & (COL_GROUND | COL_STEEP)) && !(m_GroundFlags & (COL_ACTOR_BOX | COL_ACTOR_MESH));
        // Only the plain "slowdown" clip raises dust, and not while something carries the player.
        if (same(name, "slowdown") && dust && !(m_GroundFlags & PLAYER_ON_ACTOR_BOX) && !m_pCarrier)
            RequestParticle(PARTICLE_MIRAGE + 1, SFX_TIMER_START, true);
        break;
    }
    case MOTION_STOP_SNOW:
        if (clip)
            StartAnim(clip, loop);
        else
            StartAnim("stop_snow", true);
        break;
    case MOTION_JUMP_START:
        // Only the clip's name is set; StartAnim is not called for this motion.
        m_CurAnimName = clip ? clip : "jump_start";
        m_JumpHoldTime = 0;
        break;
    case MOTION_JUMP:
    {
        const char* name = clip ? clip : "jump_pre";
        // A caller's clip keeps the caller's loop flag, while the default "jump_pre" plays once
        // and passes into the looping air clip.
        StartAnim(name, clip ? loop : false);
        if (same(name, "jump_pre") || same(name, "nomove_jump_pre"))
            SetNextAnim("jump_inair", true);
        else if (same(name, "jump_pre_1"))
            SetNextAnim("jump_inair_1", true);
        m_Speed.X = m_Speed.Y = 0.0f;
        // The usual take-off speed. Stomps and springs write their own vertical speed over it once
        // SetMotion returns.
        SetVerticalSpeed(m_SubType == SUB_TYPE_FAT ? k_fat_jump_init_ver_speed : k_jump_init_ver_speed);
        m_JumpHoldTime = 0;
        m_bSecondJump = false;
        m_AirTime = 200;
        m_JumpStartZ = m_Pos.Z;
        // A running jump keeps its pace and a standing one may still reach 3.5: a speed of 5 gives
        // a limit of 5, a speed of 0 gives 3.5.
        m_AirMaxSpeed = std::max(m_ExtSpeed.getLength(), 3.5f);
        // A stomp bounce uses the normal pull in whatever form or place it happens, and the
        // stomp's RiseSpeed call then reads this value.
        if (same(name, "fall_jump"))
            m_Accel.Z = SignByGravity(-k_gravity);
        play(getRand(0, 100) < 51 ? 109 : 108);
        break;
    }
    case MOTION_JUMP_ROLL:
        StartAnim("jump_roll", false);
        SetVerticalSpeed(k_rejump_init_ver_speed);
        m_AirTime = 200;
        // MOTION_JUMP clears this flag and the roll sets it, so it tells whether the second jump
        // has been used.
        m_bSecondJump = true;
        RequestParticle(PARTICLE_GLOW, SFX_TIMER_START, false);
        play(110);
        break;
    case MOTION_FAST_FALL:
        // Changes the pull only; the clip and the speeds carry on.
        m_Accel.Z = SignByGravity(-k_fast_fall_gravity);
        break;
    case MOTION_FALL:
        if (clip)
            StartAnim(clip, loop);
        else if (same(GetCurAnimName(), "fall_jump"))
        {
            // The end of a stomp bounce borrows the hip fall's clip but not its heavy pull.
            // MOTION_LANDING goes by the clip's name, so this fall also ends in "fall_landing".
            StartAnim("fall_hip", false);
            m_Accel.Z = SignByGravity(-k_gravity);
        }
        else
            StartAnim("fall", true);
        break;
    case MOTION_CAP_OPEN:
        StartAnim("cap_open", false);
        SetVerticalSpeed(k_slow_fall_open_ver_speed);
        m_AirMaxSpeed = 5.5f;
        play(114);
        break;
    case MOTION_CAP_FLOATING:
        StartAnim("cap_floating", true);
        m_Accel.Z = SignByGravity(-k_gravity);
        break;
    case MOTION_CAP_CLOSE:
        StartAnim("cap_close", false);
        break;
    case MOTION_HURT:
    case MOTION_HURT_ALT:
        StartAnim("hurt", false);
        break;
    case MOTION_LANDING:
    {
        // Read before StartAnim puts the landing clip in place of the current one.
        const bool fromHip = same(GetCurAnimName(), "fall_hip");
        if (fromHip)
            StartAnim("fall_landing", false);
        else if (m_SubType != SUB_TYPE_FAT && (m_ColFlags & COL_GLUE_GROUND))
        {
            StartAnim("nomove_down", false);
            play(107);
            if (SFX_PARTICLE* splash = particle(PARTICLE_SPLASH))
            {
                splash->timer = SFX_TIMER_START;
                splash->setPosition(m_Pos + vector3df(0, 0, 0.2f), 0.5f);
            }
        }
        else
            StartAnim("jump_landing", false);
        // Stored ahead of ZeroSpeeds, so the speed the player landed with can still be read
        // afterwards.
        m_SavedSpeed = m_ExtSpeed;
        m_AirTime = 200;
        ZeroSpeeds(true);
        if (m_SubType == SUB_TYPE_FAT)
            if (CCameraControl* cam = camera())
                cam->ShakeScreen(0, true, 0.5f, 2);
        break;
    }
    case MOTION_ATTACK:
    case MOTION_FLY_ATTACK:
    {
        if (TestKick() == 2)
        {
            // Within reach of a snowball: lift it instead.
            SetMotion(MOTION_CAST, clip, loop);
            // The nested call has done all the work, and false keeps the outer SetMotion from
            // storing the attack.
            return false;
        }
        m_AttackCoolDown = 0;
        if (motion == MOTION_ATTACK)
        {
            // A ground attack becomes a kick when the target is in reach, and otherwise the attack
            // of the current form.
            if (m_pKickTarget && TestKick() == 1)
            {
                StartAnim("kick", false);
                play(getRand(0, 100) < 51 ? 112 : 111);
                if (m_pKickTarget->m_Kind == WP_ITEM_STATUE)
                    play(137);
            }
            else
                StartFormAttack(false);
        }
        else
        {
            // The player hangs still for the air attack. All three parts must be saved before the
            // lines below clear them, as SetMotion restores them on leaving.
            m_SavedSpeed = vector3df(m_ExtSpeed.X, m_ExtSpeed.Y, m_Speed.Z);
            m_ExtSpeed = vector3df(0, 0, 0);
            m_Speed = vector3df(0, 0, 0);
            StartFormAttack(true);
        }
        break;
    }
    case MOTION_FAIL:
        EnterFail(clip, loop);
        break;
    case MOTION_SITDOWN:
        if (clip)
            StartAnim(clip, loop);
        else
        {
            StartAnim("sitdown", false);
            SetNextAnim("sitting", true);
        }
        ZeroSpeeds(false);
        break;
    case MOTION_FALL_HIP:
        StartAnim("fall_hip", true);
        // Replaces the pull SetMotion has just chosen, so every form drops at twice the normal
        // rate.
        m_Accel.Z = SignByGravity(-k_heavy_gravity);
        ZeroSpeeds(true);
        RequestParticle(PARTICLE_GLOW, SFX_TIMER_START_B, false);
        break;
    case MOTION_PLAY_CLIP:
        if (clip)
            StartAnim(clip, loop);
        m_bSavedForward = _is_forward;
        if (m_SubType == SUB_TYPE_UFO_ALT)
            ZeroSpeeds(false);
        break;
    case MOTION_FLY_OUT:
        StartAnim("fly_out", true);
        ZeroSpeeds(false);
        break;
    case MOTION_NOMOVE_IDLE:
        StartAnim("nomove_idle", true);
        // Set to -1 when standing; the walk below stores the current time instead.
        m_SfxImageTime = -1;
        break;
    case MOTION_NOMOVE_WALK:
        StartAnim("nomove_walk", true);
        m_SfxImageTime = GetCurrentTimeMiliseconds();
        break;
    case MOTION_NOMOVE_VER_ALT:
        // One flag picks both the hand and the clip, so they match: when it is set, m_pHandNode
        // goes with "nomove_ver_l". The rest is shared with MOTION_NOMOVE_VER through the
        // fall-through.
        if (irr::scene::ISceneNode* hand = m_bSavedForward ? m_pHandNode : m_pHandNodeL)
            hand->setVisible(true);
        play(getRand(0, 1) ? 126 : 125);
        // fall through
    case MOTION_NOMOVE_VER:
        StartAnim(m_bSavedForward ? "nomove_ver_l" : "nomove_ver_r", true);
        ZeroSpeeds(false);
        break;
    case MOTION_SWIM:
        StartAnim("swim", true);
        break;
    case MOTION_SWIM_WALK:
        StartAnim("swim_walk", true);
        break;
    case MOTION_ATTACK_READY:
        StartAnim("attack_ready", false);
        m_AttackCoolDown = 0;
        ZeroSpeeds(true);
        break;
    case MOTION_SNOWBALL:
        EnterSnowball();
        break;
    case MOTION_CAST:
        StartAnim("cast", false);
        // Without a snowball in reach the player lifts nothing.
        if (m_pKickTarget && m_pKickTarget->m_Kind == BULLET_SNOWBALL)
        {
            // The ball moves from kick target to held object and is hidden. The cast yields null
            // for an object that is not a CSnowBall, and then only the kicked mark is skipped.
            m_pHeld = m_pKickTarget;
            if (CSnowBall* ball = dynamic_cast<CSnowBall*>(m_pHeld))
                ball->m_bKicked = true;
            m_pHeld->m_State = ACTOR_STATE_HIDDEN;
        }
        ZeroSpeeds(true);
        break;
    case MOTION_SWIRL:
        return EnterSwirl();
    case MOTION_ENTER_DOOR:
        StartAnim("walk", true);
        SendMsg(MSG_ACTIVATE, m_pTouched->m_ActorUid, nullptr);
        if (SpecialFXManager* fx = effects())
            fx->ResizeCircleSFX(-30, -1);
        ZeroSpeeds(false);
        break;
    case MOTION_WALK_AUTO:
        StartAnim("walk", true);
        ZeroSpeeds(false);
        break;
    case MOTION_WALK_AUTO_ALT:
        StartAnim("walk", true);
        m_AirMaxSpeed = 3.0f;
        break;
    case MOTION_ALT_MODEL:
        StartAnim("idle", false);
        SetAppear(true);
        if (m_pNode)
        {
            // The usual model is moved away to k_magic and m_pAltNode is shown in its place under
            // the level root.
            m_pNode->setPosition(k_magic);
            m_pNode->updateAbsolutePosition(false);
        }
        if (m_pAltNode)
        {
            m_pAltNode->setVisible(true);
            if (Scene3d* scene = getScene())
                if (scene->m_pLevelRoot)
                    scene->m_pLevelRoot->addChild(m_pAltNode);
        }
        break;
    case MOTION_FREEZE:
        StartAnim("idle", true);
        SetAppear(true);
        ZeroSpeeds(false);
        break;
    case MOTION_LEVEL_CLEAR:
        m_ClearTime = 0;
        if (game->m_pLevel)
            game->m_pLevel->m_bShowBackground = false;
        if (Scene3d* scene = getScene())
            scene->ShowAllScene(false);
        CSfxPlayer::m_instance.StopMusic();
        CSfxPlayer::m_instance.PlayMusic(96, 1);
        break;
    case MOTION_FLY:
        StartAnim("fly", true);
        break;
    case MOTION_FLY_LEFT:
        StartAnim("flytoleft", false);
        break;
    case MOTION_FLY_RIGHT:
        StartAnim("flytoright", false);
        break;
    default:
        // MOTION_FAST_FALL aside, the rest keep their clip and speeds.
        break;
    }
    return true;
}

// Gives 0 when nothing is in reach, 1 for a target to kick and 2 for a snowball to lift. The
// player's box is tested one box width ahead: at X = 0, facing +X with a width of 1, it is placed
// at X = 1.
int CBoy::TestKick()
{
    CDynamicObject* target = m_pKickTarget;
    if (!target)
        return 0;
    const vector3df at = m_Pos + m_FaceDir * m_BoxSize.X;
    irr::core::aabbox3df box = GetBox(&at);
    irr::core::aabbox3df targetBox = target->GetBox();
    const bool snowball = target->m_Kind == BULLET_SNOWBALL;
    if (snowball && target->m_pNode)
    {
        // Both boxes in the spinning ball's node space.
        irr::core::matrix4 inverse;
        // Without an inverse the boxes stay as they are and are compared in world space.
        if (target->m_pNode->getAbsoluteTransformation().getInverse(inverse))
        {
            inverse.transformBoxEx(box);
            inverse.transformBoxEx(targetBox);
        }
    }
    if (!box.intersectsWithBox(targetBox))
        return 0;
    return snowball ? 2 : 1;
}

// Forms not listed here, such as fat and fish, start no clip and no sound.
void CBoy::StartFormAttack(bool inAir)
{
    SpecialFXManager* fx = effects();
    switch (m_SubType)
    {
    case SUB_TYPE_NORMAL:
        if (inAir)
            StartAnim(_is_forward ? "fly_attack" : "fly_attack_l", false);
        else
            StartAnim(_is_forward ? "attack" : "attack_l", false);
        play(113);
        RequestParticle(PARTICLE_ATTACK, SFX_TIMER_START, true);
        break;
    case SUB_TYPE_FIRE:
    case SUB_TYPE_SHOOT:
    case SUB_TYPE_COOKIE:
        if (m_pHandNode)
            m_pHandNode->setVisible(true);
        StartAnim(inAir ? "toss1" : "toss", false);
        if (m_SubType == SUB_TYPE_SHOOT)
        {
            play(136);
            if (fx)
            {
                // Flips between 0 and 1, so two arrow effects take turns and a new shot does not
                // reuse the slot of the one before. The chosen one waits far outside the level.
                fx->m_arrowIndex ^= 1;
                if (SFX_PARTICLE* p = fx->getParticle(PARTICLE_ARROW + fx->m_arrowIndex))
                    p->setPosition(vector3df(-10000, -10000, -10000), 0.0f);
            }
        }
        else if (m_SubType == SUB_TYPE_COOKIE)
        {
            play(141);
            RequestParticle(PARTICLE_SNOW, SFX_TIMER_START, true);
        }
        else
        {
            play(140);
            if (fx)
            {
                // The fire balls take turns in the same way.
                fx->m_fireBallIndex ^= 1;
                if (SFX_PARTICLE* p = fx->getParticle(PARTICLE_FIRE_BALL + fx->m_fireBallIndex))
                    p->setPosition(vector3df(-10000, -10000, -10000), 0.0f);
            }
        }
        break;
    default:
        break;
    }
}

void CBoy::EnterFail(const char* clip, bool loop)
{
    const char* name = clip ? clip : "fail";
    StartAnim(name, clip ? loop : false);
    // The default clip is played facing forward only. Both directions and the flag turn together,
    // because they must agree.
    if (same(name, "fail") && !_is_forward)
    {
        m_FaceDir = -m_FaceDir;
        m_AimDir = -m_AimDir;
        _is_forward = true;
    }
    CMainGame* game = getGame();
    if (CLevel* level = game->m_pLevel)
    {
        // Takes one life and limits the rest to 99. On reaching 0, the saved data is set to 3
        // lives and 10 diamonds and written out, while the level's own count stays at 0.
        level->m_nLives = std::min(level->m_nLives - 1, 99);
        if (level->m_nLives == 0)
        {
            game->m_userData.lives = 3;
            game->m_userData.diamonds = 10;
            game->SaveGameData();
        }
    }
    // All sound is stopped first, so that the music started next is not cut off with it.
    CSfxPlayer::m_instance.StopAll();
    CSfxPlayer::m_instance.PlayMusic(97, 1);
}

void CBoy::EnterSnowball()
{
    m_BallShake = 0;
    if (m_pBallNode)
    {
        m_pBallNode->setVisible(true);
        if (irr::scene::ISceneNode* box = m_pBallNode->getSceneNodeFromName("Box01"))
            box->setVisible(true);
        if (irr::scene::ISceneNode* half = m_pBallNode->getSceneNodeFromName("Object01"))
            half->setVisible(false);
        m_pBallNode->setPosition(m_Pos);
        if (Scene3d* scene = getScene())
            if (scene->m_pLevelRoot)
                scene->m_pLevelRoot->addChild(m_pBallNode);
        m_pBallNode->updateAbsolutePosition(false);
    }
    // SetMotion keeps the player in the ball while this is above zero. Attack presses shorten it,
    // and a second trap ends it.
    m_SnowballTime = 5000;
    SetCurFrame(GetCurFrame());
    play(104);
    if (m_pHeld)
        m_pHeld->m_State = 2;
}

bool CBoy::EnterSwirl()
{
    if (CCameraControl* cam = camera())
        cam->AttachToBlackHole(true);
    StartAnim("jump_roll", true);
    ZeroSpeeds(false);
    // The pull is switched off after SetMotion chose one; otherwise the player would drop out of
    // the circle.
    m_Accel.Z = SignByGravity(0.0f);
    vector3df d = m_Pos - m_pTouched->m_Pos;
    d.normalize();
    m_SwirlRadius = 1.2f;
    // One full turn, in radians.
    m_SwirlBudget = k_two_pi;
    vector3df back = -m_PathGraph.GetMoveDirThoughWayPoint(m_Pos, false, false);
    const float angle = GetVectorRadius(d, back);
    // The angle is counted from the direction against the path. The sign of d.Z tells the two
    // halves of the circle apart: an angle of 0.5 stays 0.5 above the hole's centre and becomes
    // about 5.78 below it.
    m_SwirlAngle = d.Z < 0.0f ? k_two_pi - angle : angle;
    return true;
}

// Answers an attack press with the motion to enter, or -1 for none. It also acts itself: it fires
// the cannon, shortens the snowball time and cuts a climb.
int CBoy::GetAttackAnim()
{
    if (m_Motion == MOTION_FLY_OUT)
    {
        CLevel* level = getGame()->m_pLevel;
        // Fires once per entry into the cannon, and only when the level allows it. With or without
        // a shot the player stays in MOTION_FLY_OUT.
        if (m_bSecondJump && level && level->m_bCanFireCannon)
        {
            if (m_pHeld)
                SendMsg(MSG_CANNON_FIRE, m_pHeld->m_ActorUid, nullptr);
            m_bSecondJump = false;
        }
        return MOTION_FLY_OUT;
    }
    if (_is_in_water)
    {
        // In water only the fish can attack; it stops its vertical motion and gets ready first.
        if (m_SubType != SUB_TYPE_FISH)
            return -1;
        SetVerticalSpeed(0.0f);
        return MOTION_ATTACK_READY;
    }
    if (m_Motion == MOTION_SNOWBALL && m_SnowballTime > 0)
    {
        m_BallShake = 200;
        // Each press wears the ball down in proportion to the step: at 0.03 it takes off 90 of the
        // 5000. The result stops at 0, where SetMotion lets the player go.
        m_SnowballTime -= static_cast<irr::s32>(3000.0f * m_Step);
        if (m_SnowballTime < 0)
            m_SnowballTime = 0;
        return -1;
    }
    // A press during a climb ends the climb, so the vertical speed saved by an air attack does not
    // point upwards.
    if (VerticalSpeedUp() > 0.0f)
        SetVerticalSpeed(0.0f);
    // A player who is sitting or sitting down cannot attack.
    if (_is_on_ground)
        return same(GetCurAnimName(), "sitting") || same(GetCurAnimName(), "sitdown") ? -1 : MOTION_ATTACK;
    // Hanging, or with the cap open or floating, the press does nothing further and -1 is
    // returned.
    if (!_is_hang && m_Motion != MOTION_CAP_OPEN && m_Motion != MOTION_CAP_FLOATING)
    {
        // Cleared before MOTION_FLY_ATTACK saves the speeds, so what comes back after the attack
        // is the fall and not the run.
        m_ExtSpeed = vector3df(0, 0, 0);
        return MOTION_FLY_ATTACK;
    }
    return -1;
}
