#include "ObjectFx.h"

#include <algorithm>
#include <cmath>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "IBillboardSceneNode.h"
#include "IVideoDriver.h"
#include "MsgObject.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace objects
{

void PlayOnce(int id)
{
    CSfxPlayer::m_instance.Play(id, 1, 100);
}

void PlayIfQuiet(int id)
{
    if (!CSfxPlayer::m_instance.IsSfxPlaying(id))
        PlayOnce(id);
}

void Preload(int id)
{
    CSfxPlayer::m_instance.ReadWholeBuffer(id);
}

bool StartHitFlash(const vector3df& p, float pull, bool big)
{
    SpecialFXManager* fx = getGame()->m_pSpecialFX;
    SFX_PARTICLE* slot = fx ? fx->getParticle(PARTICLE_HIT) : nullptr;
    if (!slot || slot->timer != SFX_TIMER_IDLE)
        return false;
    slot->timer = SFX_TIMER_START;
    slot->setPosition(p, pull);
    if (big)
        fx->m_bigHit = true;
    return true;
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
    fx->m_soundWordScale = 0.0f;
}

CDynamicObject* Player()
{
    return CDynamicObject::g_pLevel ? CDynamicObject::g_pLevel->m_pPlayer : nullptr;
}

void SendCarry(CDynamicObject& sender)
{
    CDynamicObject* player = Player();
    if (!player)
        return;
    ExtraMsg extra = {};
    extra.m_Vec = sender.m_Pos - sender.m_LastPos;
    extra.SetIntFloat(sender.m_Step);
    sender.SendMsg(MSG_CARRY, player->m_ActorUid, &extra);
}

float TurnedBoxScale(const vector3df& facing)
{
    const float d = std::max(-1.0f, std::min(1.0f, facing.dotProduct(k_right_vec)));
    return 1.0f / (std::fabs(d) + std::sqrt(1.0f - d * d));
}

} // namespace objects
