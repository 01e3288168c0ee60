/*
 * Plays sounds, starts shared visual effects, sends the hurt message and does the facing
 * arithmetic for world objects. The effects live in single slots of the game's SpecialFXManager: a
 * running hit flash is left alone, while a new comic word takes over the billboard from the last
 * one. The effect calls need a game from getGame but do nothing without an effects manager. The
 * player, linked way points and flat facings come from the riding helpers.
 */
#include "ObjectFx.h"

#include <algorithm>
#include <cmath>

#include "CDynamicObject.h"
#include "CGameResource.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "IBillboardSceneNode.h"
#include "IVideoDriver.h"
#include "MsgObject.h"
#include "RidingCommon.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace objects
{

void Play(int id)
{
    CSfxPlayer::m_instance.Play(id, 1, 100);
}

void Preload(int id)
{
    CSfxPlayer::m_instance.ReadWholeBuffer(id);
}

void StartHitFlash(const vector3df& p, float pull, bool big)
{
    SpecialFXManager* fx = getGame()->m_pSpecialFX;
    SFX_PARTICLE* slot = fx ? fx->getParticle(PARTICLE_HIT) : nullptr;
    // A busy slot drops the whole request, its large form included, because this return comes
    // before m_bigHit is touched.
    if (!slot || slot->timer != SFX_TIMER_IDLE)
        return;
    slot->timer = SFX_TIMER_START;
    slot->setPosition(p, pull);
    // The or keeps a large flash already asked for; a small hit cannot cancel it.
    fx->m_bigHit = fx->m_bigHit || big;
}

void ShowSoundWord(const char* texture, const vector3df& p)
{
    CMainGame* game = getGame();
    SpecialFXManager* fx = game->m_pSpecialFX;
    if (!fx)
        return;
    if (SFX_BILLBOARD* word = fx->getBillboard(BILLBOARD_SOUND_WORD))
    {
        if (word->node && game->m_pDriver)
            word->node->setMaterialTexture(0, game->m_pDriver->getTexture(texture));
        word->setPosition(p, 5.0f);
    }
    // Going back to zero restarts the word, and happens even when there is no billboard.
    fx->m_soundWordScale = 0.0f;
}

void ShowOneUpWord(const vector3df& p)
{
    // "word_yeah.tga" of the kept words.
    const int oneUpWord = 7;
    SpecialFXManager* fx = getGame()->m_pSpecialFX;
    if (!fx)
        return;
    if (SFX_BILLBOARD* word = fx->getBillboard(BILLBOARD_SOUND_WORD))
    {
        // Uses a texture already held, so there is no lookup by name; when the entry is null the
        // billboard keeps its previous picture.
        if (word->node && fx->m_wordTextures[oneUpWord])
            word->node->setMaterialTexture(0, fx->m_wordTextures[oneUpWord]);
        word->setPosition(p, 5.0f);
    }
    fx->m_soundWordScale = 0.0f;
}

void HurtPlayer(CDynamicObject& sender)
{
    HurtPlayer(sender, sender.m_Pos);
}

void HurtPlayer(CDynamicObject& sender, const vector3df& at)
{
    CDynamicObject* player = riding::Player();
    if (!player)
        return;
    ExtraMsg extra = {};
    extra.m_Vec = at;
    sender.SendMsg(MSG_HURT_PLAYER, player->m_ActorUid, &extra);
}

float TurnedBoxScale(const vector3df& facing)
{
    // Rounding can push the dot product just past 1, which would make the square root's argument
    // negative; the clamp prevents that.
    const float d = std::max(-1.0f, std::min(1.0f, facing.dotProduct(k_right_vec)));
    // The divisor runs from 1 to about 1.414, so it is never zero: d = 1 or d = 0 gives scale 1,
    // and 45 degrees (d = 0.707) gives the smallest, 0.707.
    return 1.0f / (std::fabs(d) + std::sqrt(1.0f - d * d));
}

void ReadLinks(CDynamicObject& actor, const WAYPOINT* wp, CGameResource* res, int kind,
               const std::function<void(const WAYPOINT&)>& take)
{
    if (!wp)
        return;
    for (int k = 0; k < wp->linkCount; ++k)
    {
        const WAYPOINT* link = riding::Linked(wp, res, k);
        if (!link)
            continue;
        // The wanted kind is tested first, so if kind is itself WP_PATH_POINT the links go to take
        // and the actor does not turn. With several path points the last usable one sets the
        // facing.
        if (link->kind == kind)
            take(*link);
        else if (link->kind == WP_PATH_POINT)
            actor.m_FaceDir = riding::FlatFacing(link->pos - actor.m_Pos, actor.m_FaceDir);
    }
}

float FacingYaw(const vector3df& facing)
{
    const float d = std::max(-1.0f, std::min(1.0f, facing.dotProduct(k_right_vec)));
    const float yaw = std::acos(d);
    // acos yields only 0 to pi and loses the side, which the sign of X restores: d = 0 gives pi/2,
    // or -pi/2 when X is negative.
    return facing.X < 0.0f ? -yaw : yaw;
}

irr::core::quaternion TurnedPitchRotation(const vector3df& facing, float pitch)
{
    // Quaternion products do not commute; swapping the factors would tip the model about a
    // different axis.
    return irr::core::quaternion(0.0f, 0.0f, FacingYaw(facing) + irr::core::PI) *
           irr::core::quaternion(pitch, 0.0f, 0.0f);
}

} // namespace objects
