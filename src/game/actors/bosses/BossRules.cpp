/*
 * Holds the steps that boss classes share, as free functions working on the boss passed in. The
 * functions keep no state of their own: they write to the boss, to the caller's arena array, or to
 * the level, the sound player and the single boss effect. That effect is one object, so a later
 * ShowEffect or PlaceEffect moves the one already showing.
 */
#include "BossRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ActorFlags.h"
#include "CBullet.h"
#include "CEnemy.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "MsgObject.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace boss
{

bool Arrived(const vector3df& from, const vector3df& to, float radiusSq)
{
    // Both sides are squared, so the default 0.01 means 0.1 units; a distance exactly on the limit
    // counts as arrived.
    return (to - from).getLengthSQ() <= radiusSq;
}

bool FlyTo(CDynamicObject& boss, const vector3df& target, float speed)
{
    boss.MoveToPos(target, speed * boss.m_Step);
    return Arrived(boss.m_Pos, target);
}

namespace
{
bool Unfilled(const vector3df& p)
{
    return std::fabs(p.X) <= 1e-6f && std::fabs(p.Y) <= 1e-6f && std::fabs(p.Z) <= 1e-6f;
}

//! The special-effects manager's boss effect; null without the effects.
BossDieAttacked_SFX* Effect()
{
    CMainGame* game = getGame();
    SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
    return fx ? &fx->m_bossDieSFX : nullptr;
}
} // namespace

bool FillArenaPoints(vector3df* points, int count, const CDynamicObject& boss)
{
    // Point 0 doubles as the filled mark, so later calls leave the array alone.
    if (count <= 0 || !Unfilled(points[0]))
        return false;
    points[0] = boss.m_BoxPos;
    CLevel* level = CDynamicObject::g_pLevel;
    const CGameResource* res = level ? &level->m_Resource : nullptr;
    const WAYPOINT* wp = res ? res->WaypointById(boss.m_WaypointId) : nullptr;
    int filled = 1;
    // The count also ends a chain that loops. With count 4 and a chain of two way points, points 1
    // and 2 are filled and point 3 copies point 2; with no way point at all, every point becomes
    // the boss's start.
    for (; filled < count && wp; ++filled)
    {
        points[filled] = wp->pos;
        wp = res->GetLinkedWaypoint(wp, 0);
    }
    if (filled < count)
    {
        std::fprintf(stderr, "Boss of way point %d: its chain of way points gives %d of %d arena points\n",
                     boss.m_WaypointId, filled, count);
        for (int i = filled; i < count; ++i)
            points[i] = points[filled - 1];
    }
    return true;
}

void ReturnToPool(CBullet& shot)
{
    shot.ReturnToPool();
    shot.m_State = 0;
    shot.m_bActive = false;
}

bool InCutScene()
{
    return CDynamicObject::g_pLevel && CDynamicObject::g_pLevel->m_bInCutScene;
}

bool CutSceneFrame(CEnemy& boss, long dt, bool manualMove)
{
    if (!InCutScene())
        return false;
    if (manualMove && boss.m_ManualMoveTime != -1)
        boss.UpdateManualMove(dt);
    // The qualified call bypasses virtual dispatch; a boss whose own Update calls this function
    // would otherwise enter itself again without end.
    boss.CEnemy::Update(dt);
    return true;
}

void BeginFight(CEnemy& boss, vector3df* points, int count)
{
    boss.m_bHarmful = true;
    boss.SetAppear(true);
    boss.m_bActive = false;
    FillArenaPoints(points, count, boss);
}

bool ContactDamage(CDynamicObject& boss, const vector3df& at, int value)
{
    CLevel* level = CDynamicObject::g_pLevel;
    CDynamicObject* player = level ? level->m_pPlayer : nullptr;
    // No cooldown is kept here: a message goes out on every call while the boxes overlap.
    if (!player || !boss.FastCollideWithPlayerBox())
        return false;
    ExtraMsg extra = {};
    extra.m_Vec = at;
    extra.m_Int = value;
    boss.SendMsg(MSG_HURT_PLAYER, player->m_ActorUid, &extra);
    return true;
}

// The values are matched to EffectSwitches by position, so reordering its fields changes both
// effects without a compile error.
const EffectSwitches k_hitEffect = {true, true, true, false, false, 1, 1.0f};
const EffectSwitches k_deathEffect = {false, true, true, true, false, 5, 1.0f};

void ShowEffect(const EffectSwitches& e, const vector3df& at)
{
    BossDieAttacked_SFX* fx = Effect();
    if (!fx)
        return;
    fx->Active(e.customColor, e.ring, e.burst, e.star, e.snow, e.count, e.baseSize);
    // The effect places itself from the position written after the call.
    fx->m_Position = at;
}

void PlaceEffect(const vector3df& at)
{
    if (BossDieAttacked_SFX* fx = Effect())
        fx->m_Position = at;
}

int FlashLevel(int t, int period)
{
    const int half = period / 2;
    // A period of 0 or 1 would otherwise divide by zero below.
    if (half <= 0)
        return 255;
    // The second modulo brings a negative time into range: t = -50 with period 200 gives 150.
    const int r = ((t % period) + period) % period;
    // Multiplying before dividing keeps the steps: for r = 50 and half = 100 it is 255 - 12750 /
    // 100 = 128, while dividing first would give 255.
    return 255 - (std::abs(r - half) * 255) / half;
}

irr::video::SColor FlashColour(int t, int period)
{
    const irr::u32 v = static_cast<irr::u32>(FlashLevel(t, period));
    return irr::video::SColor(255, 255, v, v);
}

irr::video::SColor White()
{
    return irr::video::SColor(255, 255, 255, 255);
}

void BeginDeath()
{
    _is_boss_dead = true;
    CSfxPlayer::m_instance.PlayMusic(k_deathMusic, 1);
}

bool DeathBlinkVisible(int stateTime)
{
    // At 250 ms the remainder is 50, so the boss is hidden; at 300 ms it shows again.
    return stateTime % 200 >= 100;
}

void EndFight()
{
    if (CDynamicObject::g_pLevel)
        CDynamicObject::g_pLevel->SaveShowResult(true);
}

} // namespace boss
