/*
 * Runs a breakable block that is set up once, stands whole and breaks once. OnMessage merely marks
 * a whole block as breaking; Update reads the inbox before its state step, so the same update
 * hides the block and starts the crash sprite and sound. The base update is not called, so matrix,
 * clip and box are refreshed just once, in the init state.
 */
#include "CDynamicBiscuit.h"

#include "ActorFlags.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace
{

const int k_sfxWood = 29;
const int k_sfxWoodInWater = 30;
const int k_sfxIce = 6;
const int k_sfxCookies = 5;
//! The face of a touch from below.
const int k_faceFromBelow = 4;
//! Levels and worlds where a block starts wide.
const int k_wideIceLevel = 12;
const int k_wideCookieWorld = 2;

} // namespace

CDynamicBiscuit::CDynamicBiscuit(int typeId) : CDynamicObject(typeId), m_Unused(0)
{
    m_State = BISCUIT_INIT;
    m_ActiveRange = 7;
    const int sound = BreakSound();
    if (sound >= 0)
        objects::Preload(sound);
    // BreakSound picks by the water flag at the moment of asking, and that may change before the
    // block breaks, so type 34 loads both of its sounds.
    if (typeId == 34)
        objects::Preload(k_sfxWoodInWater);
}

CDynamicBiscuit::~CDynamicBiscuit() {}

int CDynamicBiscuit::BreakSound() const
{
    switch (m_TypeId)
    {
    case 34: return _is_in_water ? k_sfxWoodInWater : k_sfxWood;
    case 35: return k_sfxIce;
    case 36: return -1;
    case 49: return k_sfxCookies;
    default: return k_sfxWood;
    }
}

void CDynamicBiscuit::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    const WAYPOINT* first = riding::Linked(wp, res, 0);
    if (!first || first->linkCount > 0)
        return;
    m_FaceDir = riding::FlatFacing(first->pos - m_Pos, m_FaceDir);
}

void CDynamicBiscuit::OnMessage(MsgObject* msg)
{
    // Only a whole block breaks.
    if (m_State != BISCUIT_WHOLE)
        return;
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
        m_State = BISCUIT_BREAKING;
        m_AttackSfxKind = msg->GetAttackKind();
        break;
    case MSG_TOUCH:
        if (msg->m_Extra.m_Int == k_faceFromBelow && !_is_in_water)
        {
            m_AttackSfxKind = k_faceFromBelow;
            m_State = BISCUIT_BREAKING;
        }
        break;
    case MSG_CRUSHED:
        m_State = BISCUIT_BREAKING;
        break;
    default:
        break;
    }
}

void CDynamicBiscuit::Update(long)
{
    ProcessMessage();
    switch (m_State)
    {
    case BISCUIT_INIT:
    {
        // Without a level both are -1, which matches neither wide case.
        const int level = g_pLevel ? g_pLevel->m_nLevel : -1;
        const int world = g_pLevel ? g_pLevel->GetCurWorld() : -1;
        m_Scale = vector3df(1.0f, 1.0f, 1.0f);
        // Type 34 is 2 wide everywhere; type 35 becomes 6 wide in level 12 and type 49 in world 2.
        // Elsewhere both keep width 1.
        if (m_TypeId == 34)
            m_Scale.X = 2.0f;
        else if ((m_TypeId == 35 && level == k_wideIceLevel) || (m_TypeId == 49 && world == k_wideCookieWorld))
            m_Scale.X = 6.0f;
        SetAppear(true);
        m_bBreakable = true;
        m_BoxMode = 2;
        m_State = BISCUIT_WHOLE;
        // Scale and box mode must be set before these calls. Code that later moves or scales a
        // whole block has to refresh them itself.
        UpdateDisplayMatrix();
        UpdateAnim();
        UpdateBBox();
        break;
    }
    case BISCUIT_BREAKING:
    {
        SetAppear(false);
        // Left at once, so the sprite and the sound start a single time; the broken state does
        // nothing more here.
        m_State = BISCUIT_BROKEN;
        SpecialFXManager* fx = getGame()->m_pSpecialFX;
        if (SFX_SPRITE3D* crash = fx ? fx->getBiscuitCrashSFX(true) : nullptr)
        {
            if (crash->node)
            {
                crash->node->setPosition(MoveToCamera(m_Pos + vector3df(0.0f, 0.0f, 0.3f), 0.5f));
                crash->node->StartAnim(0, false);
            }
        }
        const int sound = BreakSound();
        if (sound >= 0)
            objects::Play(sound);
        break;
    }
    default:
        break;
    }
}
