// The HUD's touches: the action buttons and the virtual pad, which turn
// touches into game-pad keys.

#include "HUD.h"
#include "HUDParts.h"

using namespace hud_parts;

// ---- Touches ----------------------------------------------------------------------

bool HUD::CurtainClosing() const
{
    return _is_gameover && m_curtainY < CURTAIN_ARRIVED;
}

// Needs a level with no lives left; a finished curtain with lives remaining leads to a restart and
// no box.
bool HUD::GameOverBoxUp() const
{
    const CLevel* lvl = level();
    return _is_gameover && lvl && lvl->m_nLives == 0 && m_curtainY >= CURTAIN_ARRIVED;
}

bool HUD::TouchesBlocked() const
{
    const CLevel* lvl = level();
    const bool finalBossEnd = lvl && lvl->m_nLevel == FINAL_BOSS_LEVEL && boss_second_stage;
    return CurtainClosing() || finalBossEnd || m_blackout != 0;
}

void HUD::ReleasePad()
{
    // The pair (-1, -1) marks the pad as free. The zero offset then makes ProcessJoystick let go
    // of the held direction keys.
    m_padTouchX = m_padTouchY = -1;
    ProcessJoystick(irr::core::vector2d<double>(0, 0));
}

void HUD::ReleaseTouch(int id)
{
    // The button rectangles from RECT_MAIN to RECT_DOOR must stay consecutive, as their distance
    // from RECT_MAIN is the index into m_isButtonDown.
    if (id >= RECT_MAIN && id <= RECT_DOOR)
        m_isButtonDown[id - RECT_MAIN] = false;
    else if (id == RECT_PAD)
        ReleasePad();
}

// A touch outside the grab circle leaves the pad as it was.
void HUD::GrabPad(int x, int y)
{
    if (withinGrab(x, y))
    {
        m_padTouchX = x;
        m_padTouchY = y;
    }
}

void HUD::OnMouseEnter(int x, int y, int id, bool)
{
    if (TouchesBlocked())
        return;
    if (GameOverBoxUp())
    {
        if (id == RECT_RETRY)
            m_gameOverItems[0].m_isSelected = true;
        else if (id == RECT_QUIT)
            m_gameOverItems[1].m_isSelected = true;
    }
    if (m_showResult)
        return;
    if (id >= RECT_MAIN && id <= RECT_DOOR)
        m_isButtonDown[id - RECT_MAIN] = true;
    else if (id == RECT_PAUSE)
    {
        const SpecialFXManager* fx = getGame()->m_pSpecialFX;
        // While the circle effect is running, the pause button does not light up.
        if (!(fx && fx->m_circleState != 0))
            m_pauseColor = BUTTON_DOWN_COLOR;
    }
    else if (id == RECT_PAD)
    {
        GrabPad(x, y);
        // A free pad (-1, -1) lies outside the grab circle.
        if (withinGrab(m_padTouchX, m_padTouchY))
            ProcessJoystick(irr::core::vector2d<double>(x - HUD_PAD_CENTRE_X, y - HUD_PAD_CENTRE_Y));
    }
}

// Handles the end of a touch. The order matters: blocked touches just release, the result screen
// takes any touch as its answer, and the game-over box takes the rest before buttons and pad are
// served.
void HUD::OnMouseAction(int x, int y, int id, bool)
{
    if (TouchesBlocked())
    {
        // A button or the pad held before the touches were shut off must
        // not stay held: the lift still lets go of it.
        ReleaseTouch(id);
        return;
    }
    CLevel* lvl = level();
    if (lvl && lvl->m_bInCutScene)
        lvl->m_bDialogueTouch = true;
    if (m_showResult)
    {
        // LeaveResult clears this flag again.
        m_isResultDone = true;
        return;
    }
    if (GameOverBoxUp())
    {
        if (id == RECT_RETRY || id == RECT_QUIT)
        {
            MenuItem& chosen = m_gameOverItems[id == RECT_RETRY ? 0 : 1];
            MenuItem& other = m_gameOverItems[id == RECT_RETRY ? 1 : 0];
            chosen.m_isSelected = false;
            // Clearing the other item keeps at most one command set; ApplyGameOverChoice picks it
            // up at the next draw of the box.
            other.m_isCommand = false;
            chosen.m_isCommand = true;
            CSfxPlayer::m_instance.Play(SFX_SELECT, 1, 100);
        }
    }
    else
    {
        ReleaseTouch(id);
        if (id == RECT_PAUSE)
            m_pauseColor = BUTTON_UP_COLOR;
    }
    // A touch in the top left corner skips the cut-scene. The test for an earlier request keeps
    // further touches from restarting the delay.
    if (lvl && lvl->m_bInCutScene && !lvl->m_bSkipRequest && x <= SKIP_CORNER_X && y <= SKIP_CORNER_Y)
    {
        lvl->m_bSkipRequest = true;
        lvl->m_bSkipped = false;
        lvl->m_nWaitTime = SKIP_DELAY;
        if (SpecialFXManager* fx = getGame()->m_pSpecialFX)
            fx->m_reverseGravitySFX.Active(_is_magnetic);
    }
}

void HUD::OnMouseLeave(int id, bool cancelled)
{
    if (GameOverBoxUp())
    {
        if (id == RECT_RETRY)
            m_gameOverItems[0].m_isSelected = false;
        else if (id == RECT_QUIT)
            m_gameOverItems[1].m_isSelected = false;
    }
    if (id == RECT_PAUSE)
        m_pauseColor = BUTTON_UP_COLOR;
    // A finger sliding off a button keeps it held until the touch ends.
    if (cancelled)
        ReleaseTouch(id);
}

void HUD::OnMouseDrag(int x, int y, int, int, int id, bool)
{
    if (TouchesBlocked() || m_showResult || id != RECT_PAD)
        return;
    // A finger that came down outside the circle takes hold of the pad as soon as it slides in.
    // After that the stored grab point is what is tested, so the finger may leave the circle and
    // still steer.
    if (m_padTouchX == -1 && m_padTouchY == -1)
        GrabPad(x, y);
    // A drag that holds no pad (it came down and stays outside the grab
    // circle) presses nothing.
    if (withinGrab(m_padTouchX, m_padTouchY))
        ProcessJoystick(irr::core::vector2d<double>(x - HUD_PAD_CENTRE_X, y - HUD_PAD_CENTRE_Y));
}

// ---- Virtual pad --------------------------------------------------------------------

void HUD::ProcessJoystick(irr::core::vector2d<double> offset)
{
    const double x = offset.X;
    const double y = offset.Y;
    const double d = std::sqrt(x * x + y * y);
    const double pi = 3.14159265358979323846;
    // Screen y grows downward, hence the minus: 0 degrees is right and 90 is up. A touch 30 pixels
    // above the centre, offset (0, -30), gives 90.
    double a = std::atan2(-y, x) * 180.0 / pi;
    if (a < 0.0)
        a += 360.0;

    int code = 0;
    // Closer to the centre than the walking distance the code stays 0, which releases every held
    // direction below.
    if (d >= JOYSTICK_WALK_DISTANCE)
    {
        ComputeDPadDirection(static_cast<int>(d), static_cast<float>(a));
        code = m_padCode;
    }

    GamePad* pad = Pad();
    if (pad)
    {
        // Keys that went down just now are masked out, so a direction is released at the earliest
        // one key update after its press.
        const unsigned int held = pad->GetKeys() & ~pad->GetKeysPressed();
        if (held)
            for (int b = 0; b < 8; ++b)
                if ((held & directionKey(b)) && !(code & (1 << b)))
                    pad->KeyboardKeyReleased(static_cast<int>(directionKey(b)));
    }

    // Stored again because ComputeDPadDirection is not called near the centre, and the old code
    // would otherwise remain.
    m_padCode = code;
    if (d >= JOYSTICK_WALK_DISTANCE && pad)
        pad->KeyboardKeyPressed(static_cast<int>(codeKeys(code)));

    // The ball's limits follow the touch angle, so it stays near the rim in the finger's direction
    // however far the finger goes.
    const double rad = a * pi / 180.0;
    const int xLimit = clampLimit(JOYSTICK_BALL_MAX_MOVE_DISTANCE * std::cos(rad), false);
    const int yLimit = clampLimit(JOYSTICK_BALL_MAX_MOVE_DISTANCE * std::sin(rad), true);
    m_padX = clampAxis(static_cast<int>(x), xLimit);
    m_padY = clampAxis(static_cast<int>(y), yLimit);
}

// Splits the circle into eight sectors of 45 degrees. The codes are sums of bits: 8 right, 1 up, 4
// left, 2 down, so 9 is up and right. An angle out of range keeps the previous code.
void HUD::ComputeDPadDirection(int distance, float angle)
{
    if (!(angle >= 0.0f && angle < 360.0f))
        return;
    int near;
    // The right-hand sector spans 0 degrees, so it needs two tests joined by an or.
    if (angle >= 337.5f || angle < 22.5f)
        near = 8;
    else if (angle < 67.5f)
        near = 9;
    else if (angle < 112.5f)
        near = 1;
    else if (angle < 157.5f)
        near = 5;
    else if (angle < 202.5f)
        near = 4;
    else if (angle < 247.5f)
        near = 6;
    else if (angle < 292.5f)
        near = 2;
    else
        near = 10;
    m_padCode = nearOrFar(distance, near);
}

// The four-way counterpart of ComputeDPadDirection: diagonals count as one of the main directions.
// The down sector runs from 247.5 to 292.5 degrees on the ground and from 225 to 315 in the air,
// so 230 degrees is left on the ground but down in the air.
void HUD::ComputeJoyStickDirection(int distance, float angle)
{
    if (!(angle >= 0.0f && angle < 360.0f))
        return;
    // In the air the side sectors are wider.
    const float b = _is_in_air ? 315.0f : 292.5f;
    const float c = _is_in_air ? 225.0f : 247.5f;
    int near;
    if (angle >= b || angle < 67.5f)
        near = 8;
    else if (angle < 112.5f)
        near = 1;
    else if (angle < c)
        near = 4;
    else
        near = 2;
    m_padCode = nearOrFar(distance, near);
}

void HUD::UpdateJoystick()
{
    // Saved first, since ProcessJoystick below may move the ball.
    m_padPrevX = m_padX;
    m_padPrevY = m_padY;
    // Direction keys are never left pressed by a lost touch.
    const GamePad* pad = Pad();
    if (m_padTouchX == -1 && m_padTouchY == -1 && pad && (pad->GetKeys() & ~pad->GetKeysPressed()))
        ProcessJoystick(irr::core::vector2d<double>(0, 0));
}
