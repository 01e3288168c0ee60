// The player of the ordinary sample levels: one small controller for them
// all. It holds the right arrow along the path, attacks a mob that comes
// within reach, jumps over a fire, stands still while a platform carries
// him across a gap, turns a cut-scene's bubbles with the jump button,
// breaks what stands in his way, waits at a gap's edge until something to
// stand on comes within his step (or jumps onto one above him), jumps onto
// a spring, waits before a charged mob or a low light ball, goes through a
// gate (a tap on its button) and fires the end cannon once it holds him. He
// waits before a saucer whose beam shines ahead, jumps over a tracking
// cannon, and jumps out of a black hole's swirl once it has carried him
// round in front of the hole.

#include "LevelPlayer.h"

#include <algorithm>
#include <cmath>

#include <SDL/SDL.h>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicBounce.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Scene3d.h"
#include "CMob.h"
#include "StoryRun.h"
#include "WaypointKinds.h"

namespace velmora
{
namespace testing
{
namespace
{
//! A key as the player holds it: an event only when it changes.
class HeldKey
{
public:
    explicit HeldKey(SDLKey sym) : m_sym(sym) {}
    void hold(bool down)
    {
        if (down != m_down)
            storyKey(m_sym, m_down = down);
    }

private:
    SDLKey m_sym;
    bool m_down = false;
};

//! How far ahead (along the path) a mob is attacked and a fire (or a
//! tracking cannon) jumped.
const float k_attackReach = 2.2f;
const float k_kickReach = 1.4f;
//! Half the depth of most mobs' boxes.
const float k_mobHalf = 0.4f;
const float k_fireFrom = 0.8f, k_fireTo = 2.0f;
//! Frames the jump and the attack buttons stay held for one press.
const int k_jumpHold = 10, k_attackHold = 2;
//! Frames between two attacks, and before the cannon's shot.
const int k_attackEvery = 12, k_cannonWait = 15;
//! Frames he stands still once landed, and reads a bubble.
const int k_standFrames = 10, k_readFrames = 60;
//! The two saucers' type ids.
const int k_saucerType = 88, k_saucerAltType = 89;
//! How far ahead a saucer's beam is waited out.
const float k_beamFrom = 0.6f, k_beamTo = 3.5f;
//! How far in front of a black hole he jumps out of its swirl.
const float k_swirlOutAhead = 0.6f;
//! Frames held up before he jumps.
const int k_stuckFrames = 8;
//! A riding platform's state while it waits for him; how far from its
//! middle he looks for it, and how high over it he is in the air.
const int k_platformWaits = 1;
const float k_platformReach = 2.0f, k_inAir = 0.5f;
//! How far ahead of him (along the path) his next steps must find footing,
//! every k_stepLength: k_stepsAhead, and the way he slides to a stop from
//! his pace (k_brakeAtRun at a run of k_runPace a frame, a square of the
//! pace); how far above or below his feet a carrier's top may lie for it.
const float k_stepsAhead = 0.4f, k_stepLength = 0.2f, k_brakeAtRun = 1.2f, k_runPace = 0.15f;
const float k_footAbove = 0.35f, k_footBelow = 1.0f;
//! A carrier's top this far above his feet, over him, is jumped onto
//! straight up (the arrows let go for k_climbFrames).
const float k_climbLow = 0.6f, k_climbHigh = 2.3f;
const int k_climbFrames = 30;
//! The most of a run's pace he jumps onto one with.
const float k_climbPace = 0.3f;
//! How far ahead he brakes for a spring, and how near its middle he
//! jumps on it; frames he leaves the arrows before it throws him.
const float k_springBrake = 1.5f, k_springOn = 0.3f;
//! The most he moves in a frame while creeping up to a spring.
const float k_creep = 0.05f;
const int k_springFrames = 45;
//! How far ahead he waits while a mob is charged or a light ball low.
const float k_waitReach = 2.6f, k_ballWaitReach = 1.6f;
//! How high over his feet a light ball lets him pass under it.
const float k_ballClear = 1.5f, k_ballFallingClear = 2.0f;
//! The door button's centre on the screen.
const int k_doorX = 430, k_doorY = 140;

class CoursePlayer : public LevelPlayer
{
public:
    void frame(int n, CMainGame* game) override
    {
        CLevel* level = game ? game->m_pLevel : nullptr;
        CBoy* boy = level ? dynamic_cast<CBoy*>(level->m_pPlayer) : nullptr;
        if (!boy)
            return;
        bool right = false, jump = false, attack = false;
        // He lands and stands first (the level's opening words come then).
        if (m_stoodAt < 0 && (boy->m_Motion == MOTION_IDLE || boy->m_Motion == MOTION_INTRO_SCRIPT))
            m_stoodAt = n;
        if (m_stoodAt < 0 || n < m_stoodAt + k_standFrames)
        {
        }
        else if (level->m_bInCutScene)
        {
            // The words are read, then a touch of the jump button turns the
            // bubble.
            ++m_inCutScene;
            jump = m_inCutScene % k_readFrames >= k_readFrames - k_attackHold;
        }
        else if (boy->m_Motion == MOTION_WAIT)
        {
            // A pad holds him while it works: he lets go of the keys.
        }
        else if (boy->m_Motion == MOTION_FLY_OUT)
        {
            // The barrel swings a moment, then the shot.
            ++m_inCannon;
            attack = m_inCannon >= k_cannonWait && m_inCannon < k_cannonWait + k_attackHold + 1;
        }
        else
        {
            m_holdBack = false;
            look(level, boy, n);
            right = walkOn(level, boy) && mindTheGap(level, boy, n) && !m_holdBack && !atGate(boy, n) &&
                    !overSpring(n);
            if (boy->m_Motion == MOTION_SWIRL)
                jumpOutOfSwirl(boy, n);
            // Held up on his way (a step, a block): he jumps.
            if (right && std::fabs(boy->m_Pos.Y - m_lastY) < 0.01f && boy->m_Motion != MOTION_ATTACK)
                ++m_stuck;
            else
                m_stuck = 0;
            m_lastY = boy->m_Pos.Y;
            if (m_stuck > k_stuckFrames && n >= m_jumpUntil + 5)
                m_jumpUntil = n + k_jumpHold;
            jump = n < m_jumpUntil;
            attack = n < m_attackUntil;
        }
        m_right.hold(right);
        m_jump.hold(jump);
        m_attack.hold(attack);
    }

private:
    //! Whether he walks on: on a platform still on its way he walks to its
    //! middle and stands there until it arrives; in the air over a platform
    //! that waits for him (a jump or a throw may carry him that far) he lets
    //! go over its middle, so that he comes down on it and not in the gap
    //! beyond.
    bool walkOn(CLevel* level, const CBoy* boy)
    {
        CDynamicObject* c = boy->m_pCarrier;
        if (c && c->m_Kind == WP_PLATFORM && c->m_State == 2)
            m_riding = c;
        if (m_riding && m_riding->m_State != 2)
            m_riding = nullptr;
        if (m_riding)
        {
            if (boy->m_Pos.Y < m_riding->m_Pos.Y)
                return true;
            const irr::core::vector3df& at = boy->m_Pos;
            return ground(level, at.X, m_riding->GetBox().MaxEdge.Y + k_stepLength, at.Z);
        }
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = level->m_Actors[i];
            const float ahead = a->m_Pos.Y - boy->m_Pos.Y;
            if (a->m_Kind == WP_PLATFORM && !isSaucer(a) && a->m_State == k_platformWaits && ahead > -k_platformReach &&
                ahead < k_platformReach && boy->m_Pos.Z - a->m_Pos.Z > k_inAir)
                return ahead > 0.0f;
        }
        return true;
    }

    //! Whether he steps on: standing at a gap (the ground ahead gone, the
    //! dead floor below), he waits until a carrier comes under his next
    //! steps, or jumps onto one that waits above his feet.
    bool mindTheGap(CLevel* level, const CBoy* boy, int n)
    {
        if (n < m_climbUntil)
            return false;
        const irr::core::vector3df& at = boy->m_Pos;
        if (!footing(level, at.X, at.Y, at.Z))
            return true;
        const float pace = (at.Y - m_lastY) / k_runPace;
        const float reach = k_stepsAhead + k_brakeAtRun * pace * pace;
        for (float d = k_stepLength; d <= reach; d += k_stepLength)
            if (!footing(level, at.X, at.Y + d, at.Z))
            {
                // Jumped from a run he would fly past it: he stops first.
                if (climbable(level, boy) && std::fabs(pace) < k_climbPace && n >= m_jumpUntil + 5)
                {
                    m_jumpUntil = n + k_jumpHold;
                    m_climbUntil = n + k_climbFrames;
                    return false;
                }
                return n < m_jumpUntil;
            }
        return true;
    }

    //! Whether something holds up feet at (x, y, z): the ground below (not
    //! the dead floor of a gap) or a carrier's top about there.
    static bool footing(CLevel* level, float x, float y, float z)
    {
        if (ground(level, x, y, z))
            return true;
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            CDynamicObject* a = level->m_Actors[i];
            if (!isCarrier(a))
                continue;
            const irr::core::aabbox3df box = a->GetBox();
            if (box.MinEdge.X <= x && x <= box.MaxEdge.X && box.MinEdge.Y <= y && y <= box.MaxEdge.Y &&
                box.MaxEdge.Z <= z + k_footAbove && box.MaxEdge.Z >= z - k_footBelow)
                return true;
        }
        return false;
    }

    //! Whether the ground (not the dead floor of a gap) lies below (x, y, z).
    //! A wall along the path may hold the line down: then it is looked for
    //! a little aside.
    static bool ground(CLevel* level, float x, float y, float z)
    {
        if (!level->m_pScene)
            return false;
        for (float aside : {0.0f, 0.1f})
        {
            irr::core::line3df down(x + aside, y, z + 0.3f, x + aside, y, z - 10.0f);
            irr::core::vector3df hit;
            irr::core::triangle3df tri;
            const int bits = level->m_pScene->GetCollisionGround(down, hit, tri, false);
            if (bits && std::fabs(tri.getNormal().normalize().Z) > 0.5f)
                return (bits & COL_GROUND) && !(bits & COL_DEAD);
        }
        return false;
    }

    //! A carrier whose top waits over him, within a jump.
    static bool climbable(CLevel* level, const CBoy* boy)
    {
        const irr::core::vector3df& at = boy->m_Pos;
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            CDynamicObject* a = level->m_Actors[i];
            if (!isCarrier(a))
                continue;
            const irr::core::aabbox3df box = a->GetBox();
            const float rise = box.MaxEdge.Z - at.Z;
            if (box.MinEdge.X <= at.X && at.X <= box.MaxEdge.X && box.MinEdge.Y < at.Y && at.Y < box.MaxEdge.Y &&
                rise > k_climbLow && rise < k_climbHigh)
                return true;
        }
        return false;
    }

    static bool isCarrier(const CDynamicObject* a)
    {
        return a->m_State != ACTOR_STATE_HIDDEN &&
               (a->m_bCarrier || a->m_Kind == WP_PLATFORM || a->m_Kind == WP_ROTATE_PLATFORM);
    }

    //! What lies ahead on the path: a mob to attack, a fire to jump.
    void look(CLevel* level, const CBoy* boy, int n)
    {
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            CDynamicObject* a = level->m_Actors[i];
            if (a->m_State == ACTOR_STATE_HIDDEN)
                continue;
            const float ahead = a->m_Pos.Y - boy->m_Pos.Y;
            // A saucer charging or shining its beam (wherever it is across
            // the lane) is not walked under.
            if (isSaucer(a) && a->m_State != 1 && ahead > k_beamFrom && ahead < k_beamTo)
                m_holdBack = true;
            if (std::fabs(a->m_Pos.X - boy->m_Pos.X) > 1.5f)
                continue;
            if (isBeatableMob(a->m_Kind) && a->m_bVisible && ahead > -0.5f && ahead < attackReach(a) &&
                n >= m_nextAttack && std::fabs(a->m_Pos.Z - boy->m_Pos.Z) < 1.5f)
            {
                m_attackUntil = n + k_attackHold;
                m_nextAttack = n + k_attackEvery;
            }
            // A stone (a beaten mob) in his way is kicked on; a statue, a
            // box, a biscuit or a switch block in his way is hit.
            if (breaksOnHit(a->m_Kind) && (a->m_Kind == BULLET_STONE || a->m_bVisible) && ahead > 0.0f &&
                ahead < k_kickReach && n >= m_nextAttack && std::fabs(a->m_Pos.Z - boy->m_Pos.Z) < 1.0f)
            {
                m_attackUntil = n + k_attackHold;
                m_nextAttack = n + k_attackEvery;
            }
            const bool jumpedOver =
                a->m_Kind == WP_FIRE || a->m_Kind == WP_AUTO_TRACK_CANNON || a->m_Kind == WP_FALL_OBJECT;
            if (jumpedOver && ahead > k_fireFrom && ahead < k_fireTo && n >= m_jumpUntil + 5)
                m_jumpUntil = n + k_jumpHold;
            // A spring: he brakes, creeps on to stand on it and jumps
            // straight up to come down on it.
            if (a->m_Kind == WP_BOUNCE && a != m_springUsed && ahead > -k_springOn && ahead < k_springBrake &&
                std::fabs(a->m_Pos.Z - boy->m_Pos.Z) < 0.5f && _is_on_ground)
            {
                const float speed = std::fabs(boy->m_Pos.Y - m_lastY);
                m_holdBack = m_holdBack || speed > k_creep || ahead < k_springOn;
                if (std::fabs(ahead) < k_springOn && speed < 0.01f && n >= m_jumpUntil + 5)
                {
                    m_jumpUntil = n + k_jumpHold;
                    m_spring = a;
                    m_springFrom = n;
                }
            }
            // A mob charged with lightning hurts at a touch: he waits till
            // it is spent.
            const CMob* mob = dynamic_cast<const CMob*>(a);
            if (mob && mob->m_State == CMob::MOB_ELECTRICITY && !mob->m_bVisible && ahead > -0.5f &&
                ahead < k_waitReach)
                m_holdBack = true;
            // He passes under a light ball while it is high and rising.
            if (a->m_Kind == WP_LIGHT_BALL && ahead > 0.0f && ahead < k_ballWaitReach)
            {
                const float over = a->m_Pos.Z - boy->m_Pos.Z;
                const bool falling = a->m_Pos.Z < a->m_LastPos.Z;
                m_holdBack = m_holdBack || over < (falling ? k_ballFallingClear : k_ballClear);
            }
        }
    }

    //! In a black hole's swirl: the jump once he is in front of the hole,
    //! so that it throws him on along the path.
    void jumpOutOfSwirl(const CBoy* boy, int n)
    {
        const CDynamicObject* hole = boy->m_pTouched;
        if (hole && boy->m_Pos.Y > hole->m_Pos.Y + k_swirlOutAhead && n >= m_jumpUntil + 5)
            m_jumpUntil = n + k_jumpHold;
    }

    //! Jumping from a spring, he leaves the arrows till it throws him.
    bool overSpring(int n)
    {
        if (!m_spring)
            return false;
        if (m_spring->m_State == CDynamicBounce::BOUNCE_STATE_THROW || n > m_springFrom + k_springFrames)
        {
            m_springUsed = m_spring;
            m_spring = nullptr;
        }
        return m_spring != nullptr;
    }

    //! At a gate that leads on he stops and taps its button once.
    bool atGate(const CBoy* boy, int n)
    {
        const CDynamicObject* t = boy->m_pTouched;
        if (!t || t->m_Kind != WP_GATE || t == m_gateTapped || !_is_on_ground)
            return false;
        if (m_gateAt < 0)
            m_gateAt = n;
        // Standing still first, then the tap.
        if (n == m_gateAt + k_attackHold)
        {
            storyTap(k_doorX, k_doorY);
            m_gateTapped = t;
            m_gateAt = -1;
        }
        return true;
    }

    //! A mob wider than most (its box reaching further toward him) is
    //! attacked from further.
    static float attackReach(CDynamicObject* mob)
    {
        const irr::core::aabbox3df box = mob->GetBox();
        return k_attackReach + std::max(0.0f, mob->m_Pos.Y - box.MinEdge.Y - k_mobHalf);
    }

    static bool breaksOnHit(int kind)
    {
        return kind == BULLET_STONE || kind == WP_ITEM_STATUE || kind == WP_VALUABLE_BOX || kind == WP_BISCUIT ||
               kind == WP_SWITCH;
    }

    HeldKey m_right{SDLK_RIGHT}, m_jump{SDLK_SPACE}, m_attack{SDLK_x};
    CDynamicObject* m_riding = nullptr;
    const CDynamicObject* m_gateTapped = nullptr;
    const CDynamicObject* m_spring = nullptr;
    const CDynamicObject* m_springUsed = nullptr;
    int m_springFrom = 0;
    int m_gateAt = -1;
    bool m_holdBack = false;
    int m_stoodAt = -1, m_inCutScene = 0;
    int m_inCannon = 0, m_stuck = 0;
    float m_lastY = 0.0f;
    int m_jumpUntil = 0, m_attackUntil = 0, m_nextAttack = 0, m_climbUntil = 0;
};
} // namespace

bool isBeatableMob(int kind)
{
    return kind == WP_MOB || kind == WP_MOB_SHELL || kind == WP_MOB_CANNON_PIRATE || kind == WP_MOB_BALLOONFISH ||
           kind == WP_MOB_BOOMERANG || kind == WP_MOB_TONGUE || kind == WP_NPC_DANDELION;
}

bool isSaucer(const CDynamicObject* a)
{
    return a->m_TypeId == k_saucerType || a->m_TypeId == k_saucerAltType;
}

std::unique_ptr<LevelPlayer> ordinaryLevelPlayer(int)
{
    return std::unique_ptr<LevelPlayer>(new CoursePlayer());
}
} // namespace testing
} // namespace velmora
