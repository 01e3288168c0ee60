// The players of the late boss levels: each frame they read where the boss,
// its projectiles and the player are, and hold or let go of the desktop keys
// of the pad, jump and attack.

#include "LevelPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL/SDL.h>

#include "ActorFlags.h"
#include "CBossDragon.h"
#include "CBossSnowMan.h"
#include "CBossWizard.h"
#include "CBoy.h"
#include "CMob.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSnowBall.h"
#include "StoryRun.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace velmora
{
namespace testing
{
namespace
{
//! The keys a player holds; a key's event goes out only when it changes.
class Hands
{
public:
    ~Hands() { releaseAll(); }
    void hold(SDLKey key, bool down)
    {
        bool& held = m_held[index(key)];
        if (held != down)
            storyKey(key, held = down);
    }
    void releaseAll()
    {
        for (SDLKey key : k_keys)
            hold(key, false);
    }
    //! Walks toward y along the lane (+y is Right) until within slack,
    //! letting go early by the way he slides at his speed; past the goal by
    //! less than `over` he is left there (a turn from a run slides him far
    //! back).
    void walkTo(const CBoy& boy, float to, float slack, float over = 0.0f)
    {
        const float y = boy.m_Pos.Y, v = boy.m_ExtSpeed.Y;
        const float slide = v * std::fabs(v) / 40.0f;
        hold(SDLK_RIGHT, to - y - std::max(0.0f, slide) > slack && y - to < over);
        hold(SDLK_LEFT, y - to + std::min(0.0f, slide) > slack + over);
    }
    void stand() { hold(SDLK_RIGHT, false), hold(SDLK_LEFT, false); }

private:
    static constexpr SDLKey k_keys[4] = {SDLK_RIGHT, SDLK_LEFT, SDLK_x, SDLK_z};
    static int index(SDLKey key)
    {
        for (int i = 0; i < 4; ++i)
            if (k_keys[i] == key)
                return i;
        return 0;
    }
    bool m_held[4] = {};
};

//! Level 15: the player waits a few steps in front of the snowman, catches
//! each small snowball that rolls at him (the attack key lifts it, a jump
//! first when it flies high) and throws it back; once a ball has pushed the
//! snowman off his switch, the player steps onto the switch after his next
//! throw, so that the board under the snowman stays open when that ball
//! pushes him onto it. Big balls he kicks apart. While the switch of an
//! earlier fall still sinks, he waits short of the switch: that switch would
//! set a player who falls now down on the floor at once, and the snowman
//! would wait below for him for ever.
class SnowmanPlayer : public LevelPlayer
{
public:
    void frame(int, CMainGame* game) override
    {
        CLevel* level = game ? game->m_pLevel : nullptr;
        CBoy* boy = level ? static_cast<CBoy*>(level->m_pPlayer) : nullptr;
        CBossSnowMan* man = static_cast<CBossSnowMan*>(firstOfKind(level, WP_BOSS_SNOWMAN));
        // Nothing to do while the fall carries him, or once the fight ends.
        if (!boy || !man || boy->m_Motion == MOTION_WAIT || boy->m_Motion == MOTION_FAIL || man->m_State >= 7)
        {
            m_hands.releaseAll();
            return;
        }
        const float y = boy->m_Pos.Y;
        // The ball he throws back: once it is off, and the snowman was
        // pushed before, the switch is the place to be.
        if (boy->m_Motion == MOTION_CAST && man->m_PushCount >= 1)
            m_toSwitch = true;
        // A throw that missed, or a push that left him standing: back to
        // waiting for the next ball (after a moment, for the frame between
        // the ball's hit and the push).
        const bool sinking = switchSinking(level);
        m_calm = flying(level) || man->m_State == 4 || boy->m_Motion == MOTION_CAST ? 0 : m_calm + 1;
        if (m_calm > 20 && !(m_toSwitch && sinking))
            m_toSwitch = false;
        const bool toSwitch = m_toSwitch;

        bool attack = false, jump = false, coming = false;
        if (boy->m_Motion != MOTION_CAST)
            reach(level, boy, attack, jump, coming);
        const float goal = toSwitch ? man->m_LandPos.Y - 0.3f : man->m_Pos.Y - k_front;
        if (coming && !toSwitch)
            m_hands.stand(); // and wait for it
        else if (boy->m_FaceDir.Y < 0.0f && !toSwitch && goal - y > -1.0f)
            m_hands.hold(SDLK_RIGHT, true); // face the snowman again
        else if (toSwitch && sinking)
            m_hands.walkTo(*boy, goal - k_shortOfSwitch, 0.5f);
        else if (toSwitch)
            m_hands.walkTo(*boy, goal, 0.1f, 0.9f); // anywhere on it
        else
            m_hands.walkTo(*boy, goal, 0.5f);
        m_hands.hold(SDLK_z, jump);
        m_hands.hold(SDLK_x, attack);
    }

private:
    //! A ball thrown back and still on its way.
    static bool flying(CLevel* level)
    {
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            CDynamicObject* a = level->m_Actors[i];
            if (a->m_Kind == BULLET_SNOWBALL && a->m_State == 1)
                if (CSnowBall* ball = dynamic_cast<CSnowBall*>(a))
                    if (ball->m_bKicked)
                        return true;
        }
        return false;
    }

    //! The switch of an earlier fall still sinking (it sets a waiting player
    //! down below it).
    static bool switchSinking(CLevel* level)
    {
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
            if (level->m_Actors[i]->m_Kind == WP_SNOW_BOARD_SWITCH && level->m_Actors[i]->m_State == 2)
                return true;
        return false;
    }

    //! Whether a ball coming at him is in reach of his hands: a small one
    //! to lift (jumping first for a high one), a big one to kick.
    static void reach(CLevel* level, CBoy* boy, bool& attack, bool& jump, bool& coming)
    {
        const vector3df ahead = boy->m_Pos + boy->m_FaceDir * boy->m_BoxSize.X;
        const irr::core::aabbox3df front = boy->GetBox(&ahead);
        const irr::core::aabbox3df body = boy->GetBox();
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            CDynamicObject* a = level->m_Actors[i];
            if ((a->m_Kind != BULLET_SNOWBALL && a->m_Kind != BULLET_BIG_SNOWBALL) || a->m_State != 1)
                continue;
            if (a->m_MoveVel.Y >= 0.0f || a->m_MoveVel.Z != 0.0f)
                continue; // not coming at him
            CSnowBall* ball = dynamic_cast<CSnowBall*>(a);
            if (!ball || ball->m_bKicked)
                continue;
            const irr::core::aabbox3df box = a->GetBox();
            const float dy = box.MinEdge.Y - body.MaxEdge.Y;
            if (dy < -0.2f)
                continue; // past him
            const bool high = box.MinEdge.Z > body.MaxEdge.Z;
            coming = coming || dy < k_wait;
            if (high && dy < 2.2f && !_is_in_air)
                jump = true;
            // Pressed a moment early: the key reaches him in a later frame.
            if (dy < k_press && (!high || box.MinEdge.Z < front.MaxEdge.Z + 0.3f))
                attack = true;
        }
    }

    static constexpr float k_front = 4.5f, k_wait = 3.0f, k_press = 0.6f, k_shortOfSwitch = 2.0f;
    Hands m_hands;
    bool m_toSwitch = false;
    int m_calm = 0;
};
//! Level 19: the player lets the first laser pass go by, then waits between
//! the pass and the blow lines; when the UFO drops its homing ball, he
//! walks into the gravity zone beside the hover point, rises onto the
//! ceiling and stands over the UFO, so that the ball rising to him meets it;
//! then he steps aside on the ceiling, so that he falls clear of the UFO when
//! the blows switch the zone off, and goes back to his waiting spot: from
//! there every blow line lies within the level's reach of him (a blow
//! farther off would never run, and the UFO would wait for it for ever).
class UfoPlayer : public LevelPlayer
{
public:
    void frame(int, CMainGame* game) override
    {
        CLevel* level = game ? game->m_pLevel : nullptr;
        CBoy* boy = level ? static_cast<CBoy*>(level->m_pPlayer) : nullptr;
        CDynamicObject* ufo = firstOfKind(level, WP_BOSS_UFO);
        if (!boy || !ufo || boy->m_Motion == MOTION_FAIL || ufo->m_State >= 10)
        {
            m_hands.releaseAll();
            return;
        }
        const CDynamicObject* ball = homingBall(level);
        // The first laser pass goes by before he comes in.
        m_passed = m_passed || ufo->m_State >= 4;
        float goal = m_passed ? k_wait : k_start;
        if (_is_G_reverse)
            goal = ball ? k_over : k_aside;
        else if (ufo->m_State == 8 || ball)
            goal = k_aside; // into the zone
        m_hands.walkTo(*boy, goal, 0.2f);
    }

private:
    static const CDynamicObject* homingBall(CLevel* level)
    {
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = level->m_Actors[i];
            // The UFO's, not the far cannon's.
            if (a->m_Kind == BULLET_AUTO_TRACK_BALL && (a->m_State == 1 || a->m_State == 2) &&
                std::fabs(a->m_Pos.Y - k_over) < 5.0f)
                return a;
        }
        return nullptr;
    }

    //! Before the laser pass; between the pass and the blow lines; beside
    //! the hover point inside the zone; over the hover point.
    static constexpr float k_start = 0.5f, k_wait = 14.2f, k_aside = 10.5f, k_over = 8.0f;
    Hands m_hands;
    bool m_passed = false;
};

//! Level 25. The wizard's first stage: while he flies and sends his bees the
//! player runs off from each bee's aim point (it flies to where he stood)
//! toward an end of the floor, and keeps out of the burning fires; when the
//! wizard comes down to an end of the floor and calls his mobs, the player
//! goes to him, strikes the mobs in his way, kicks on the stones they turn
//! into and strikes him. Then the ride on the dragon (see ride()).
class WizardPlayer : public LevelPlayer
{
public:
    void frame(int, CMainGame* game) override
    {
        CLevel* level = game ? game->m_pLevel : nullptr;
        CBoy* boy = level ? static_cast<CBoy*>(level->m_pPlayer) : nullptr;
        CBossWizard* wizard = static_cast<CBossWizard*>(firstOfKind(level, WP_BOSS_WIZARD));
        if (!boy || !wizard || boy->m_Motion == MOTION_FAIL || wizard->m_State == 9 || wizard->m_State >= 15)
        {
            m_hands.releaseAll();
            return;
        }
        if (wizard->m_State >= 10)
        {
            ride(level, *boy, *wizard);
            return;
        }
        const float y = boy->m_Pos.Y;
        // A bee sent at him flies to where he stood: he runs off, away from
        // that point when there is room, else out under the bee toward the
        // far end; a bee's point ahead of him he waits for.
        const float ends[2] = {CBossWizard::fixPos[5].Y - k_beyond, CBossWizard::fixPos[6].Y + k_beyond};
        const CDynamicObject* bee = wizard->m_State == 5 ? wizard->Mob(wizard->m_Counter) : nullptr;
        const float aim = wizard->m_AimPos.Y;
        if (m_goal < 0.0f)
            m_goal = y;
        bool wait = false;
        if (bee && bee->m_State == 10)
        {
            if (std::fabs(aim - y) < k_beeGap)
            {
                const float away = y < aim ? ends[0] : ends[1];
                m_goal = std::fabs(away - aim) > k_beeGap ? away : (away == ends[0] ? ends[1] : ends[0]);
            }
            else
                wait = (aim - y) * (m_goal - aim) > 0.0f;
        }
        float goal = wait ? y : m_goal;
        bool attack = false;
        if (wizard->m_State == 6)
        {
            // Toward where he lands, short of his touch.
            const float side = y < wizard->m_AimPos.Y ? -1.0f : 1.0f;
            goal = wizard->m_AimPos.Y + side * k_landGap;
            m_goal = y;
        }
        else if (wizard->m_State == 7)
        {
            // Strike from his near side, out of his touch.
            const float side = y < wizard->m_Pos.Y ? -1.0f : 1.0f;
            goal = wizard->m_Pos.Y + side * k_reach;
            m_goal = y; // he waits where this leaves him
            attack = std::fabs(wizard->m_Pos.Y - y) < k_reach + 0.5f && facing(*boy, wizard->m_Pos.Y);
        }
        // Out of the fires on the floor.
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = level->m_Actors[i];
            if (a->m_Kind == BULLET_WIZARD_FIRE && (a->m_State == 1 || a->m_State == 2) &&
                std::fabs(a->m_Pos.Y - goal) < k_fireGap)
                goal = a->m_Pos.Y + (goal < a->m_Pos.Y ? -k_fireGap : k_fireGap);
            // A stone in his way is kicked on, toward the wizard.
            if (a->m_Kind == BULLET_STONE && a->m_bVisible && (a->m_State == 1 || a->m_State == 4) &&
                std::fabs(a->m_Pos.Y - y) < k_reach && facing(*boy, a->m_Pos.Y))
                attack = true;
        }
        // Mobs on the floor are struck when close in front.
        for (int i = 0; i < CBossWizard::k_mobCount; ++i)
        {
            const CDynamicObject* mob = wizard->Mob(i);
            if (!mob || !mob->m_bVisible || mob->m_State != 10)
                continue;
            const float dy = std::fabs(mob->m_Pos.Y - y), dz = mob->m_Pos.Z - boy->m_Pos.Z;
            if (dz < 0.5f && dy < k_reach + 0.3f && facing(*boy, mob->m_Pos.Y))
                attack = true;
        }
        // Waiting, he faces the wizard when he stands on the floor, else the
        // far end, to be off at once.
        const float face = wizard->m_State == 7 ? wizard->m_Pos.Y : (y - ends[0] > ends[1] - y ? ends[0] : ends[1]);
        if (std::fabs(goal - y) < 0.3f && !facing(*boy, face) && boy->m_Motion != MOTION_PLAY_CLIP)
            m_hands.hold(face > y ? SDLK_RIGHT : SDLK_LEFT, true); // turn on the spot
        else
            walk(level, *boy, goal, 0.2f);
        m_hands.hold(SDLK_x, attack && !m_struck);
        m_struck = attack && !m_struck;
    }

private:
    static bool facing(const CBoy& boy, float y) { return (y - boy.m_Pos.Y) * boy.m_FaceDir.Y > 0.0f; }

    //! Walks toward `to` as the hands do, but stops short of a fire burning
    //! on the floor in his way (it hurts until it goes out).
    void walk(CLevel* level, const CBoy& boy, float to, float slack, float over = 0.0f)
    {
        const float y = boy.m_Pos.Y;
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = level->m_Actors[i];
            if (a->m_Kind != BULLET_WIZARD_FIRE || a->m_State != 2)
                continue;
            const float f = a->m_Pos.Y, side = f > y ? 1.0f : -1.0f;
            if ((to - y) * side > 0.0f && std::fabs(f - y) < std::fabs(to - y) + k_burnGap)
                to = f - side * k_burnGap;
        }
        m_hands.walkTo(boy, to, slack, over);
    }

    //! The ride: the dragon walks toward -y at the view's pace, and so does
    //! the player, ahead of its front and of its laser. Before the dragon
    //! throws its mobs he stops, facing it, and lets it come: he strikes the
    //! thrown mobs that run at him and kicks their stones into the dragon.
    //! He keeps out from under the wizard's fires while they fall, and out
    //! of them while they burn. When the dragon lies fainted he strikes the
    //! fallen wizard at its front.
    void ride(CLevel* level, const CBoy& boy, CBossWizard& wizard)
    {
        CBossDragon* dragon = wizard.m_pDragon;
        if (!dragon || wizard.m_State == 10 || boy.m_Motion == MOTION_WAIT)
        {
            m_hands.releaseAll();
            return;
        }
        const float y = boy.m_Pos.Y;
        const float front = dragon->GetBox().MinEdge.Y;
        const int ds = dragon->m_State, phase = dragon->m_Phase, t = dragon->m_StateTime;
        const bool still = ds == 8 || ds == 9 || ds == 10;
        // Near the end of the walk before the throws he waits where the
        // dragon's front will have come within k_ambush of him when they
        // begin.
        const bool before = ds == 2 && phase <= 1 && t >= k_ambushMs;
        if (before)
            m_ambush = front - k_ambush - k_walk * static_cast<float>(k_throwMs - t) / 1000.0f;
        // The mobs running on the floor and the resting stones before him.
        float mob = front, stone = front;
        bool flying = false;
        for (int i : {4, 5})
            if (const CDynamicObject* m = wizard.Mob(i))
            {
                if (!m->m_bVisible || (m->m_State != CMob::MOB_RUNNING_OFF && m->m_State != CMob::MOB_THROWN))
                    continue;
                flying = flying || m->m_State == CMob::MOB_THROWN;
                if (m->m_State == CMob::MOB_RUNNING_OFF && m->m_Pos.Y > y && m->m_Pos.Y < mob)
                    mob = m->m_Pos.Y;
            }
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = level->m_Actors[i];
            if (a->m_Kind == BULLET_STONE && a->m_bVisible && a->m_State == 1 && a->m_Pos.Y > y && a->m_Pos.Y < stone)
                stone = a->m_Pos.Y;
        }
        const float nearest = std::min(mob, stone);
        m_engaged = before || ds == 3 || ds == 4 || nearest < front;
        // The wizard's fires: those falling, and, while he calls for them,
        // where they will fall from the dragon's mouth (the nearer and the
        // farther from its front). Once down they burn for a while, and the
        // dragon's front would reach him before the nearer goes out: he
        // waits between the two (1.5 past a single one), unless he is
        // already past the farther.
        float nearFire = 0.0f, farFire = 0.0f;
        bool fire = false;
        auto fireAt = [&](float f) {
            nearFire = fire ? std::max(nearFire, f) : f;
            farFire = fire ? std::min(farFire, f) : f;
            fire = true;
        };
        // (He calls for them a while into the walk after the throws; the
        // player keeps off early, as a strike would hold him there.)
        if (std::strcmp(wizard.GetCurAnimName(), "call_l") == 0 || (ds == 2 && phase == 2 && t >= k_callSoonMs))
            for (float ahead : {4.0f, 7.0f})
                fireAt(front - ahead);
        for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = level->m_Actors[i];
            if (a->m_Kind == BULLET_WIZARD_FIRE && a->m_State == 1)
                fireAt(a->m_Pos.Y);
        }
        bool attack = false;
        if (fire && y > farFire - k_fireClear)
            walk(level, boy, nearFire - farFire > 1.0f ? (nearFire + farFire) / 2.0f : nearFire - 1.5f, 0.15f);
        else if (!still && y > front - k_keepOff)
            walk(level, boy, front - k_home, 0.2f); // off the dragon's front and its laser
        else if (mob < front && mob - y < k_threat && !facing(boy, mob))
        {
            // A mob running at his back: he turns to strike it.
            if (boy.m_Motion != MOTION_PLAY_CLIP)
                m_hands.hold(SDLK_RIGHT, true), m_hands.hold(SDLK_LEFT, false);
        }
        else if (wizard.m_State == 12)
        {
            // Up against the dragon's front, below the fallen wizard, out of
            // his touch, which hurts.
            const float at = wizard.GetBox().MinEdge.Y;
            walk(level, boy, front - k_wizardGap, 0.1f);
            attack = facing(boy, at) && at - y < k_wizardGap + 0.6f;
        }
        else if (m_engaged)
        {
            const bool inReach = nearest < front && nearest - y < k_reach + 0.4f;
            if (!inReach && std::fabs(y - m_ambush) > 0.3f && nearest >= front)
                walk(level, boy, m_ambush, 0.1f);
            else if (!facing(boy, front) && boy.m_Motion != MOTION_PLAY_CLIP)
                m_hands.hold(SDLK_RIGHT, true), m_hands.hold(SDLK_LEFT, false); // turn to face it
            else
                m_hands.stand();
            // A mob still flying may land beside him: his hands wait for it.
            attack = facing(boy, front) && inReach && !flying;
        }
        else
            walk(level, boy, front - k_home, 0.2f);
        m_hands.hold(SDLK_x, attack && !m_struck);
        m_struck = attack && !m_struck;
    }

    static constexpr float k_reach = 1.3f, k_beyond = 1.0f, k_landGap = 2.0f, k_beeGap = 1.8f, k_fireGap = 1.4f;
    //! How far short of a burning fire he stops.
    static constexpr float k_burnGap = 1.0f;
    //! The ride, ahead of the dragon's front: where the player walks, how
    //! near he lets it come, how far past a fire he is clear of it; where
    //! he waits for the throws, from when in the walk before them (it ends
    //! and the throws begin at k_throwMs; the dragon walks at k_walk); when
    //! the wizard's call for his fires is near; how near the dragon's front
    //! he stands to strike the fallen wizard; how near a mob running at his
    //! back may come before he turns to it.
    static constexpr float k_home = 9.0f, k_keepOff = 1.6f, k_fireClear = 0.9f;
    static constexpr float k_ambush = 7.3f, k_walk = 1.8f, k_wizardGap = 0.35f, k_threat = 1.8f;
    static constexpr int k_ambushMs = 3300, k_throwMs = 4000, k_callSoonMs = 1500;
    Hands m_hands;
    float m_goal = -1.0f;
    bool m_struck = false;
    bool m_engaged = false;
    float m_ambush = 0.0f;
};
} // namespace

std::unique_ptr<LevelPlayer> lateBossPlayer(int level)
{
    switch (level)
    {
    case 15: return std::make_unique<SnowmanPlayer>();
    case 19: return std::make_unique<UfoPlayer>();
    case 25: return std::make_unique<WizardPlayer>();
    default: return nullptr;
    }
}
} // namespace testing
} // namespace velmora
