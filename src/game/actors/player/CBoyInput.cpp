// The player's input: each record the level queued chooses a motion, a move
// direction along the path and an input acceleration. Moving is left to the
// physics step.

#include "CBoy.h"
#include "CBoyServices.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ActorFlags.h"
#include "CSfxPlayer.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using boy::play;
using boy::same;

namespace
{
// The pushes are accelerations that end up in m_MoveAccel; the speeds are written straight into
// m_ExtSpeed, or into the vertical speed for the dive. The run threshold is only compared with the
// present speed.
const float k_walk_start_speed = 3.0f;
const float k_walk_push = 2.0f;
const float k_ice_push = 3.0f;
const float k_run_threshold = 4.5f;
const float k_ice_turn_push = 5.9f;
const float k_fish_speed = 5.9f;
const float k_swim_speed = 1.7f;
const float k_wade_speed = 0.8f;
const float k_honey_speed = 0.5f;
const float k_fish_dive = 2.95f;

// An exact comparison is enough: the direction starts as literal zeros or is reset to them.
bool isZero(const vector3df& v)
{
    return v.X == 0.0f && v.Y == 0.0f && v.Z == 0.0f;
}
} // namespace

// With snap the graph gets m_Pos itself; without it, a local copy, so the player's position cannot
// be changed by the query.
vector3df CBoy::PathDir(bool snap)
{
    if (snap)
        return m_PathGraph.GetMoveDirThoughWayPoint(m_Pos, true, false);
    vector3df at = m_Pos;
    return m_PathGraph.GetMoveDirThoughWayPoint(at, false, false);
}

// m_Speed is left alone, so a fall or a rise goes on.
void CBoy::ZeroMoveSpeeds()
{
    m_ExtSpeed = vector3df(0, 0, 0);
    m_MoveAccel = vector3df(0, 0, 0);
    m_ExtAccel = vector3df(0, 0, 0);
}

// The stroke adds to the present vertical speed but is capped at its own strength. A player
// sinking at 1 ends 1 below the cap, while one already rising gets just the cap, so quick strokes
// do not add up.
void CBoy::SwimStroke()
{
    SetVerticalSpeed(std::min(VerticalSpeedUp() + k_swim_jump_init_ver_speed, k_swim_jump_init_ver_speed));
    play(116);
}

// The record is kept in fields because the handlers read parts of it later, such as the stick
// value in InputVertical.
void CBoy::InputResponse(int code, int event, int value)
{
    m_InputCode = code;
    m_InputEvent = event;
    m_InputValue = value;
    NormalInputResponse();
}

// Collects a push m, a direction D, a motion b and a clip, and applies them together at the end.
// The helpers fill these by reference: b at -1 asks for no motion, and a zero D keeps the present
// facing. Some helpers write m_ExtSpeed or call SetMotion themselves and then leave b at -1.
void CBoy::NormalInputResponse()
{
    const int event = m_InputEvent;
    if (event != INPUT_EVENT_PRESSED && event != INPUT_EVENT_HELD && event != INPUT_EVENT_RELEASED)
        return;
    // Only this local copy is exchanged under reversed gravity; m_InputCode keeps the code as it
    // arrived. InputVertical gets the exchanged one.
    int code = m_InputCode;
    if (_is_G_reverse)
    {
        // The player's up is the world's down.
        if (code == INPUT_WALK_UP || code == INPUT_WALK_DOWN)
            code = code == INPUT_WALK_UP ? INPUT_WALK_DOWN : INPUT_WALK_UP;
        else if (code == INPUT_RUN_UP || code == INPUT_RUN_DOWN)
            code = code == INPUT_RUN_UP ? INPUT_RUN_DOWN : INPUT_RUN_UP;
    }
    checkPlayerStatus();
    // The facing before this record, needed to notice a turn and to put the facing back while a
    // turn clip plays.
    const bool oldForward = _is_forward;

    float m = 0.0f;
    vector3df D(0, 0, 0);
    int b = -1;
    const char* clip = nullptr;

    const bool held = event == INPUT_EVENT_HELD;
    const bool pressed = event == INPUT_EVENT_PRESSED;
    const bool released = event == INPUT_EVENT_RELEASED;
    // Both range tests rely on the order of the input codes: the walk and run codes for the two
    // sides must stay together, and so must the jump codes.
    const bool horizontal = code >= INPUT_WALK_RIGHT && code <= INPUT_RUN_LEFT;
    const bool jump = code >= INPUT_JUMP && code <= INPUT_JUMP_LEFT;

    if (!_is_cant_move)
    {
        // Walk and run codes give a direction only while held, but a sided jump code gives one for
        // its press, hold and release alike.
        if ((held && (code == INPUT_WALK_LEFT || code == INPUT_RUN_LEFT)) || code == INPUT_JUMP_LEFT)
        {
            D = -PathDir(true);
            _is_forward = false;
        }
        else if ((held && (code == INPUT_WALK_RIGHT || code == INPUT_RUN_RIGHT)) || code == INPUT_JUMP_RIGHT)
        {
            D = PathDir(true);
            _is_forward = true;
        }
        const bool turn = _is_forward != oldForward;

        if (horizontal && held)
        {
            // Holding a direction cancels the stop time that a release on ice or out of a run has
            // started.
            m_StopTime = 0;
            InputHorizontalHeld(code, turn, oldForward, m, D, b);
        }
        else if (horizontal && released)
            InputHorizontalReleased(code, b);
        else if (jump && pressed)
            InputJumpPressed(code, D, b, clip);
        else if (jump && held)
        {
            const int s = m_SubType;
            const bool noCap = s == SUB_TYPE_FAT || s == SUB_TYPE_FISH || s == SUB_TYPE_COOKIE || s == SUB_TYPE_UFO ||
                               s == SUB_TYPE_UFO_ALT;
            // The heavy, swimming and flying forms have no cap.
            if (!noCap && ((m_Motion == MOTION_FAST_FALL && VerticalSpeedUp() <= 0.0f) ||
                           (m_Motion == MOTION_FALL && m_AirTime > 399)))
            {
                // Counts the hold in milliseconds. With steps of 0.033 each held record adds 33,
                // so the cap opens on the fourth, at 132.
                m_CapHoldTime += static_cast<irr::s32>(std::lround(1000.0f * m_Step));
                if (m_CapHoldTime >= 100)
                    b = MOTION_CAP_OPEN;
            }
            else if (!noCap && _is_in_water && m_bAtSurface)
            {
                // Leaping out of the water.
                SwitchInWater(false);
                b = MOTION_JUMP_ROLL;
            }
        }
        else if (jump && released)
        {
            m_JumpHoldTime = 126;
            m_CapHoldTime = 0;
            // Letting go folds the cap. The air time starts over, so a plain fall has to last
            // beyond 399 again before a held jump can reopen it.
            if (m_Motion == MOTION_CAP_OPEN || m_Motion == MOTION_CAP_FLOATING)
            {
                m_AirTime = 0;
                m_ExtSpeed = vector3df(0, 0, 0);
                b = MOTION_CAP_CLOSE;
            }
        }
    }

    // Outside the movement check above, so the vertical codes and the stick are handled even while
    // the player cannot move.
    InputVertical(code, event, b);

    if (code == INPUT_ATTACK && (pressed || held) && !_is_cant_attack)
    {
        if (held && m_Motion == MOTION_ATTACK_READY)
            m_MotionTime = std::min(m_MotionTime, 799); // the dash holds its middle phase
        else if (!_is_attack)
            b = GetAttackAnim();
    }

    // Needs a touched gate and firm ground, and the motions excluded here keep a second press from
    // starting the entry again. No handler above sets b for this code, so the motion is not
    // replaced at the end.
    if (code == INPUT_ACTION && pressed && m_pTouched && m_pTouched->m_Kind == WP_GATE && _is_on_ground &&
        m_Motion != MOTION_WAIT && m_Motion != MOTION_ENTER_DOOR && m_Motion != MOTION_WALK_AUTO)
        SetMotion(MOTION_ENTER_DOOR);

    // Without a new direction the push follows the present facing. Otherwise the new direction
    // takes both the push and the facing, even when the push is zero.
    if (isZero(D))
        m_MoveAccel += m_FaceDir * m;
    else
    {
        m_MoveAccel += D * m;
        m_FaceDir = D;
    }
    // A motion already running is not restarted, and a motion a helper has started itself survives
    // because b is still -1.
    if (b != -1 && b != m_Motion)
        SetMotion(b, clip, false);
}

// Chooses by the present motion what a held direction does. The push, direction and motion go back
// to NormalInputResponse, while v refers to m_ExtSpeed and takes effect at once. Turns return
// early so that no walk push is added.
void CBoy::InputHorizontalHeld(int code, bool turn, bool oldForward, float& m, vector3df& D, int& b)
{
    const bool fat = m_SubType == SUB_TYPE_FAT;
    const bool fish = m_SubType == SUB_TYPE_FISH;
    const bool walkCode = code == INPUT_WALK_RIGHT || code == INPUT_WALK_LEFT;
    const bool runCode = !walkCode;
    // The cookie form is not affected by ice, nor the fat form by glue. The release and jump
    // handlers make the same exceptions and have to stay in step with this.
    const bool onIce = (m_ColFlags & (COL_ICE_GROUND | COL_ICE_STEEP)) && m_SubType != SUB_TYPE_COOKIE;
    const bool onRolls = (m_ColFlags & (COL_LEFT_ROLL | COL_RIGHT_ROLL)) != 0;
    const bool onGlue = (m_ColFlags & COL_GLUE_GROUND) && !fat;
    const float walk = GetWalkSpeed(0);
    vector3df& v = m_ExtSpeed;
    // The walk push and its top speed (walk codes, the fat form, run codes on rolls).
    auto walkPush = [&]() {
        m_GroundMaxSpeed = walk;
        m = onIce ? k_ice_push : k_walk_push;
    };
    // A turn on the spot: the turn clip first, no move this frame.
    auto turnClip = [&](const char* name) {
        _is_forward = oldForward;
        SetMotion(MOTION_PLAY_CLIP, name, false);
        // Cleared so that NormalInputResponse does not replace the clip just started.
        b = -1;
    };

    switch (m_Motion)
    {
    case MOTION_IDLE:
        b = MOTION_WALK;
        // The fat form and the saucer set off the other way without a turn clip.
        if (turn && !fat && m_SubType != SUB_TYPE_UFO)
        {
            turnClip(!_is_in_water || fish ? "turn" : "swim_turn");
            // With no direction the caller leaves m_FaceDir as it was during this record.
            D = vector3df(0, 0, 0);
            return;
        }
        if (m_SubType == SUB_TYPE_UFO)
            b = MOTION_WALK_AUTO_ALT;
        else if (_is_in_water)
        {
            // With ground underfoot the player wades at 0.8; otherwise he swims at 1.7. The fish
            // swims at 5.9 even over ground.
            if ((m_ColFlags & COL_GROUND) && !fish)
            {
                v = D * k_wade_speed;
                b = MOTION_SWIM_WALK;
            }
            else
            {
                v = D * (fish ? k_fish_speed : k_swim_speed);
                b = MOTION_SWIM;
            }
        }
        else
        {
            // A start on firm ground gets a speed of 3.0 at once plus the push. On ice there is
            // only the push, so speed has to build up.
            m_GroundMaxSpeed = (runCode && onRolls) ? 5.9f : walk;
            if (onIce)
                m = k_ice_push;
            else
            {
                v = D * k_walk_start_speed;
                m = k_walk_push;
            }
        }
        break;
    case MOTION_WALK:
        if (turn && !fat)
        {
            if (onIce)
            {
                // A strong push against the slide.
                _is_forward = oldForward;
                m = k_ice_turn_push;
            }
            else
                turnClip("turn");
            return;
        }
        walkPush();
        // A run code therefore walks first: idle starts at 3.0, and the run begins once the push
        // has brought the speed to 4.5. Rolls and the fat form stay at a walk.
        if (!walkCode && !fat && !onRolls && v.getLength() >= k_run_threshold)
            b = MOTION_RUN;
        break;
    case MOTION_RUN:
        if (turn)
        {
            // The slowdown faces the old way; the turn follows it.
            if (!onIce)
                _is_forward = oldForward;
            b = MOTION_SLOWDOWN;
            return;
        }
        if (walkCode || onRolls)
            b = MOTION_WALK;
        walkPush();
        break;
    case MOTION_SLOWDOWN:
        // The turn is asked for only when the squared speed is under 3, a speed of about 1.73, and
        // the key still points away from the facing the slowdown began with.
        if (v.getLengthSQ() < 3.0f && m_bSavedForward != _is_forward)
            m_bTurnRequest = true;
        break;
    // Nothing is chosen here, but D still reaches m_FaceDir through the caller. That is how the
    // saucer is steered, since the stick handler moves it along m_FaceDir.
    case MOTION_STOP_SNOW:
    case MOTION_NOMOVE_VER:
    case MOTION_WALK_AUTO_ALT:
        break;
    case MOTION_LANDING:
        // The tests run from general to special, and each later one overwrites speed and motion:
        // walk, run, glue, then wading.
        v = D * k_walk_start_speed;
        b = MOTION_WALK;
        // 9.0 is the square of the walk's starting speed. Landing with a saved speed of 4 keeps
        // that 4, but along the direction now held.
        if (m_SavedSpeed.getLengthSQ() >= 9.0f && !fat && !onRolls)
        {
            // The landing keeps the run.
            v = D * m_SavedSpeed.getLength();
            b = MOTION_RUN;
        }
        if (onGlue)
        {
            v = D * k_honey_speed;
            b = MOTION_NOMOVE_WALK;
        }
        if (_is_in_water && !fish)
        {
            v = D * k_wade_speed;
            b = MOTION_SWIM_WALK;
        }
        break;
    case MOTION_PLAY_CLIP:
    case MOTION_SWIRL:
        // The facing is locked until the clip or the swirl is over, so the change made by the
        // caller is undone.
        _is_forward = m_bSavedForward;
        D = vector3df(0, 0, 0);
        break;
    case MOTION_NOMOVE_IDLE:
        v = D * k_honey_speed;
        b = MOTION_NOMOVE_WALK;
        break;
    case MOTION_NOMOVE_WALK:
        v = D * k_honey_speed;
        break;
    default:
        // In the air a direction only pushes, and a hanging player cannot turn. Under the cap the
        // push is 60 until the squared speed reaches 3, then 10: a speed of 1.5 gives 2.25 and the
        // strong push, a speed of 2 gives 4 and the weak one.
        if (_is_in_air)
        {
            if (_is_hang)
            {
                _is_forward = m_bSavedForward;
                D = vector3df(0, 0, 0);
            }
            else if (m_Motion == MOTION_FAST_FALL)
                m = 25.333334f;
            else if (m_Motion == MOTION_CAP_OPEN || m_Motion == MOTION_CAP_FLOATING)
                m = v.getLengthSQ() < 3.0f ? 60.0f : 10.0f;
            else
                m = 38.0f;
        }
        else if (_is_in_water)
        {
            if (turn)
                turnClip(fish ? "turn" : "swim_turn");
            else if (fish)
                v = D * k_fish_speed;
            else
                v = D * (m_Motion == MOTION_SWIM ? k_swim_speed : k_wade_speed);
        }
        break;
    }
}

// Ends a held direction. A walk and a glue walk stop at once and change to their idle motions; in
// most other cases only the accelerations are cleared and the remaining speed is left to the
// physics step.
void CBoy::InputHorizontalReleased(int code, int& b)
{
    const bool walkCode = code == INPUT_WALK_RIGHT || code == INPUT_WALK_LEFT;
    // Tested before the motions below, so on ice a release never stops the player outright; it
    // only starts the stop time and he slides on.
    const bool onIce = (m_ColFlags & (COL_ICE_GROUND | COL_ICE_STEEP)) && m_SubType != SUB_TYPE_COOKIE;
    auto zeroAccels = [this]() {
        m_MoveAccel = vector3df(0, 0, 0);
        m_ExtAccel = vector3df(0, 0, 0);
    };
    if (!_is_move)
    {
        // Clears what a landing without movement still carries, so the player does not drift off.
        if (m_Motion == MOTION_LANDING)
            ZeroMoveSpeeds();
    }
    else if (onIce)
        m_StopTime = 60;
    else if (m_Motion == MOTION_SLOWDOWN || m_Motion == MOTION_PLAY_CLIP)
    {
        m_bRunReleased = true;
        zeroAccels();
    }
    else if (m_Motion == MOTION_RUN)
    {
        // Letting go of a walk code during a run drops the push, while letting go of the run code
        // starts the stop time.
        if (walkCode)
            zeroAccels();
        else
            m_StopTime = 60;
    }
    else if (m_Motion == MOTION_WALK && (walkCode || m_SubType == SUB_TYPE_FAT))
    {
        ZeroMoveSpeeds();
        b = MOTION_IDLE;
    }
    else if (m_Motion == MOTION_NOMOVE_WALK)
    {
        ZeroMoveSpeeds();
        b = MOTION_NOMOVE_IDLE;
    }
    else
        zeroAccels();
}

// Chooses the jump motion and clip, then sets the take-off speed at the end. A refused jump leaves
// b at -1 and changes neither the speed nor the queued motion.
void CBoy::InputJumpPressed(int code, vector3df& D, int& b, const char*& clip)
{
    const bool fat = m_SubType == SUB_TYPE_FAT;
    const bool fish = m_SubType == SUB_TYPE_FISH;
    const bool sided = code == INPUT_JUMP_RIGHT || code == INPUT_JUMP_LEFT;
    const bool onGlue = (m_ColFlags & COL_GLUE_GROUND) && !fat;
    vector3df& v = m_ExtSpeed;
    // Tells whether the take-off replaces the horizontal velocity with one along D. A plain jump
    // has no D and must keep the velocity it has.
    bool aimed = sided;

    // Swimming counts as on the ground here: a stroke from the swim.
    if (!_is_in_air)
    {
        // A sitting or attacking player and both saucer forms do not jump from here.
        const bool sitting = same(GetCurAnimName(), "sitting") || same(GetCurAnimName(), "sitdown");
        if (m_SubType == SUB_TYPE_UFO || m_SubType == SUB_TYPE_UFO_ALT || sitting || _is_attack)
            return;
        clip = sided && !fat ? "jump_start_1" : nullptr;
        if (m_Motion == MOTION_RUN)
        {
            b = MOTION_JUMP;
            clip = sided ? "jump_pre_1" : nullptr;
        }
        else if (m_Motion == MOTION_JUMP_START)
            b = MOTION_JUMP_ROLL;
        else if (m_Motion == MOTION_NOMOVE_IDLE || m_Motion == MOTION_NOMOVE_WALK || onGlue)
        {
            b = MOTION_JUMP_START;
            clip = "nomove_jump_start";
        }
        else if (_is_in_water)
        {
            if (fish)
                return;
            SwimStroke();
            b = m_Motion == MOTION_SWIM ? MOTION_JUMP_START : MOTION_SWIM;
        }
        else
            b = MOTION_JUMP_START;
        if (fat)
            play(132);
    }
    else
    {
        // A jump in the air becomes a roll, unless m_bSecondJump says it is used up. The fat form
        // has none.
        if (m_Motion == MOTION_JUMP || m_Motion == MOTION_FAST_FALL || m_Motion == MOTION_FALL ||
            m_Motion == MOTION_CAP_CLOSE)
        {
            if (!fat && !m_bSecondJump)
                b = MOTION_JUMP_ROLL;
        }
        else if (m_Motion == MOTION_SWIRL)
        {
            // Out of the black hole, faster the further round it was.
            m_JumpOutTime = 250;
            // Leaves at 3.5 to 5.9 while the player's Y is within one radius of the hole. With a
            // radius of 2, the hole at 10 and the player at 9, the forward case gives |9 - 2 - 10|
            // * 2.4 / 4 + 3.5 = 5.3. The radius must not be zero. Without a touched point the
            // distance is the radius itself, which gives 4.7.
            const float r = m_SwirlRadius;
            const float holeY = m_pTouched ? m_pTouched->m_Pos.Y : m_Pos.Y;
            float s;
            if (m_bSwirlReverse)
            {
                _is_forward = false;
                D = -m_PathGraph.m_PathCacheDir;
                s = std::fabs(m_Pos.Y + r - holeY) * 2.4f / (2.0f * r) + 3.5f;
            }
            else
            {
                _is_forward = true;
                D = m_PathGraph.m_PathCacheDir;
                s = std::fabs(m_Pos.Y - r - holeY) * 2.4f / (2.0f * r) + 3.5f;
            }
            v = D * s;
            play(3);
            CSfxPlayer::m_instance.Stop(2);
            b = MOTION_JUMP;
            aimed = true;
        }
        else if (_is_hang)
        {
            b = MOTION_JUMP;
            clip = m_bSavedForward ? "nomove_ver_prejump_l" : "nomove_ver_prejump_r";
            // A hanging player leaves along his facing even on a plain jump, so the take-off is
            // aimed.
            D = m_FaceDir;
            aimed = true;
        }
        else if (_is_in_water && !fish)
        {
            SwimStroke();
            if (m_Motion != MOTION_SWIM)
                b = MOTION_SWIM;
        }
    }

    if (b == -1)
        return;
    // The take-off speed.
    float s = v.getLength();
    // The larger value wins: from a speed of 2 with a ground maximum of 4 the jump starts at 4,
    // and on land never below 3.5. In water the floor is 1.5 and the ground maximum does not
    // count.
    if (_is_in_water)
        s = std::max(s, 1.5f);
    else
        s = std::max(std::max(m_GroundMaxSpeed, s), 3.5f);
    if (aimed)
        v = D * s;
    // A motion queued earlier would otherwise still be waiting after the jump.
    m_NextMotion = -1;
}

// Handles up, down and the stick. Up and down arrive already exchanged for reversed gravity, so
// here they mean the player's own up and down.
void CBoy::InputVertical(int code, int event, int& b)
{
    const bool fat = m_SubType == SUB_TYPE_FAT;
    const bool fish = m_SubType == SUB_TYPE_FISH;
    const bool held = event == INPUT_EVENT_HELD;
    const bool pressed = event == INPUT_EVENT_PRESSED;
    const bool released = event == INPUT_EVENT_RELEASED;
    // A rolling jump cannot be broken off into the hip drop.
    const bool rolling = m_Motion == MOTION_JUMP && same(GetCurAnimName(), "jump_roll");

    switch (code)
    {
    case INPUT_WALK_UP:
    case INPUT_RUN_UP:
        if (held && fish)
        {
            // Only the fish swims up by a held key. At the surface SwitchInWater also turns it
            // back to normal, so the leap is made as the normal form.
            SetVerticalSpeed(k_fish_dive);
            if (m_bAtSurface)
            {
                SwitchInWater(false);
                b = MOTION_JUMP_ROLL;
            }
            else if (m_Motion != MOTION_SWIM)
                b = MOTION_SWIM;
        }
        break;
    case INPUT_RUN_DOWN:
        if (pressed || held)
        {
            if (m_SubType == SUB_TYPE_UFO_ALT)
                break;
            // The order matters: idle and landing sit down before the slide is tried. The empty
            // branch catches the glue walk, which would otherwise count as moving and slide into a
            // sit. The hip drop comes after the special vertical motion, where holding down only
            // speeds the descent and releasing slows it to 0.5.
            if (m_Motion == MOTION_IDLE && !fat && !fish)
                b = MOTION_SITDOWN;
            else if (m_Motion == MOTION_LANDING && !fat)
                SetMotion(MOTION_SITDOWN, "sitting", true);
            else if (m_Motion == MOTION_NOMOVE_WALK && !fat)
            {
            }
            else if (_is_move && !fat && !same(GetCurAnimName(), "sitdown"))
                SetMotion(MOTION_SLOWDOWN, "sitdown", false); // a slide into a sit
            else if (m_Motion == MOTION_NOMOVE_VER_ALT)
                SetVerticalSpeed(fat ? -1.0f : -k_fish_dive);
            else if (_is_in_air && !_is_hang && !rolling)
                b = MOTION_FALL_HIP;
            else if (fish)
                SetVerticalSpeed(-k_fish_dive);
        }
        else if (released && m_Motion == MOTION_NOMOVE_VER_ALT)
            SetVerticalSpeed(-0.5f);
        break;
    case INPUT_WALK_DOWN:
        if (held)
        {
            if (fish)
            {
                SetVerticalSpeed(-k_fish_dive);
                if (m_Motion != MOTION_SWIM)
                    b = MOTION_SWIM;
            }
            else if (m_SubType == SUB_TYPE_COOKIE)
                SetVerticalSpeed(-k_fish_dive);
        }
        else if (released)
        {
            if (m_Motion == MOTION_NOMOVE_VER_ALT)
                SetVerticalSpeed(-0.5f);
            // Raised on release whatever the motion is; no sitting test is made here.
            m_bStandUp = true;
        }
        break;
    case INPUT_DOWN_SIDE:
        // Unlike the run-down code, this one starts the hip drop only under normal gravity and
        // only on the press.
        if (pressed && !_is_G_reverse && _is_in_air && !_is_hang && !rolling)
            b = MOTION_FALL_HIP;
        else if (held && m_Motion == MOTION_SITDOWN && !_is_G_reverse)
            m_bStandUp = true;
        break;
    case INPUT_STICK:
        if (m_SubType == SUB_TYPE_UFO)
        {
            const int value = m_InputValue;
            // The stick packs two axes, each shifted by 255, with y in the low ten bits. A value
            // of 261320 gives x = 255 - 255 = 0 and y = 200 - 255 = -55: no sideways move, and a
            // rise at 3.0.
            const int x = value / 1024 - 255;
            const int y = (value & 1023) - 255;
            const bool centred = value == INPUT_STICK_CENTRED;
            if (!centred && m_Motion != MOTION_WALK_AUTO_ALT)
                b = MOTION_WALK_AUTO_ALT;
            // Only whether x is zero counts here. The side comes from m_FaceDir, which the held
            // walk and run codes set.
            if (centred || x == 0)
                ZeroMoveSpeeds();
            else
                m_ExtSpeed = m_FaceDir * 3.0f;
            // The vertical speed has three steps only, whatever the tilt: negative y rises,
            // positive y sinks, and a level stick lets the saucer settle slowly.
            if (y < 0)
                m_Speed.Z = 3.0f;
            else if (y > 0)
                m_Speed.Z = -3.0f;
            else
                m_Speed.Z = SignByGravity(-0.4f); // the saucer sinks
        }
        break;
    default:
        break;
    }
}
