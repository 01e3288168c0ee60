/*
 * Gives ridden actors their access to the player and his carrying, plus facing, way-point,
 * dotted-line, flash and ground helpers. The player is looked up through the current level on each
 * call and not stored, so a change of level needs no update here. A missing level, player, scene
 * or effects manager leads to a neutral result or to nothing being done.
 */
#include "RidingCommon.h"

#include <algorithm>
#include <cmath>

#include "ActorFlags.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "line3d.h"
#include "triangle3d.h"

using irr::core::vector3df;

namespace riding
{

CDynamicObject* Player()
{
    CLevel* level = CDynamicObject::g_pLevel;
    return level ? level->m_pPlayer : nullptr;
}

bool PlayerStandsOn(CDynamicObject& carrier)
{
    return carrier.PlayerCollideFromTop(-0.05f, k_zero_vec);
}

float PlayerVerticalSpeed()
{
    CDynamicObject* player = Player();
    if (!player)
        return 1.0f;
    return _is_G_reverse ? -player->m_Speed.Z : player->m_Speed.Z;
}

void SendCarry(CDynamicObject& carrier)
{
    CDynamicObject* player = Player();
    if (!player)
        return;
    ExtraMsg extra = {};
    // The difference is this frame's movement only while m_LastPos still holds the previous
    // position, so send after moving and before m_LastPos is updated.
    extra.m_Vec = carrier.m_Pos - carrier.m_LastPos;
    extra.SetIntFloat(carrier.m_Step);
    carrier.SendMsg(MSG_CARRY, player->m_ActorUid, &extra);
}

void SendCarryOnce(CDynamicObject& carrier, bool& sent)
{
    if (sent)
        return;
    // Set even when there is no player to receive the message. The flag belongs to the caller, who
    // must clear it before another carry can go out.
    sent = true;
    SendCarry(carrier);
}

vector3df FlatFacing(const vector3df& candidate, const vector3df& facing)
{
    if (std::fabs(candidate.X) <= 1e-6f && std::fabs(candidate.Y) <= 1e-6f && std::fabs(candidate.Z) <= 1e-6f)
        return facing;
    vector3df flat(candidate.X, candidate.Y, 0.0f);
    // Catches a purely vertical candidate such as (0, 0, 5), which passes the test above but
    // cannot be normalised. By contrast (3, 4, 9) gives (0.6, 0.8, 0).
    if (flat.getLengthSQ() == 0.0f)
        return facing;
    return flat.normalize();
}

float CylinderRadius(const CDynamicObject& actor)
{
    // A box 2 by 3 gives 1.5; the height plays no part.
    return 0.5f * std::max(actor.m_BoxSize.X, actor.m_BoxSize.Y);
}

WAYPOINT* Linked(const WAYPOINT* wp, CGameResource* res, int k)
{
    return wp && res ? res->GetLinkedWaypoint(wp, k) : nullptr;
}

CDotLineSceneNode* DotLine(const vector3df& from, const vector3df& to)
{
    // The count is truncated: a length of 2.5 asks for 7 dots, and one below a third asks for 0.
    return DotLine(from, to, static_cast<int>((to - from).getLength() * 3.0f));
}

CDotLineSceneNode* DotLine(const vector3df& from, const vector3df& to, int count)
{
    CMainGame* game = getGame();
    Scene3d* scene = game ? game->m_pScene : nullptr;
    return scene ? scene->AddDotLine(from, to, count) : nullptr;
}

void AppearFlash(const vector3df& p)
{
    CMainGame* game = getGame();
    SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
    SFX_PARTICLE* hit = fx ? fx->getParticle(PARTICLE_HIT) : nullptr;
    // The slot is shared with other hit flashes, so a running one is neither moved nor restarted.
    if (!hit || hit->timer != SFX_TIMER_IDLE)
        return;
    hit->timer = SFX_TIMER_START;
    hit->setPosition(p, 1.5f);
}

int GroundOnStep(const vector3df& from, const vector3df& to, vector3df& hit)
{
    CLevel* level = CDynamicObject::g_pLevel;
    if (!level || !level->m_pScene)
        return 0;
    irr::core::line3df line(from, to);
    irr::core::triangle3df tri;
    // The triangle is required by the call but dropped; callers get the bits and the hit point.
    return level->m_pScene->GetCollisionGround(line, hit, tri, false);
}

void PlayOnce(int id)
{
    if (!CSfxPlayer::m_instance.IsSfxPlaying(id))
        CSfxPlayer::m_instance.Play(id, 1, 100);
}

} // namespace riding
