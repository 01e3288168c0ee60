/*
 * Steps a floor pad through two clips between stopping the player and sending him
 * MSG_TOGGLE_MAGNETIC. m_bPressed stays set through both clips and after the return to PAD_WAIT,
 * which keeps the pad from firing again under a player who has not moved.
 */
#include "CReverseGravityDevice.h"

#include <cstring>

#include "ActorFlags.h"
#include "CBoy.h"
#include "RidingCommon.h"

namespace
{
//! Whether the clip of that name has finished.
bool Finished(const CDynamicObject& a, const char* clip)
{
    // The name is compared as well, so that the end of some other clip does not advance the state.
    return a.IsCurAnimFinished() && std::strcmp(a.GetCurAnimName(), clip) == 0;
}
} // namespace

CReverseGravityDevice::CReverseGravityDevice(int typeId) : CDynamicObject(typeId)
{
    m_State = PAD_INIT;
}

CReverseGravityDevice::~CReverseGravityDevice() {}

void CReverseGravityDevice::OnMessage(MsgObject*) {}

void CReverseGravityDevice::Update(long dt)
{
    CDynamicObject* player = riding::Player();
    switch (m_State)
    {
    case PAD_INIT:
        // The player walks over the pad: no collision candidate.
        m_bActive = false;
        m_bVisible = false;
        m_State = PAD_WAIT;
        StartAnim("idle1", false);
        m_bPressed = false;
        break;
    case PAD_WAIT:
    {
        if (IsCurAnimFinished())
            StartAnim(m_bPressed ? "idle" : "idle1", false);
        const CBoy* boy = dynamic_cast<const CBoy*>(player);
        const bool form = boy && (boy->m_SubType == CBoy::SUB_TYPE_NORMAL || boy->m_SubType == CBoy::SUB_TYPE_FIRE);
        if (form && _is_on_ground && FastCollideWithPlayerBox())
        {
            // The cycle is over but he is still on the pad: nothing restarts.
            if (m_bPressed)
                break;
            m_bPressed = true;
            SendMsg(MSG_STOP_PLAYER, player->m_ActorUid, nullptr);
            StartAnim("activate", false);
            m_State = PAD_ACTIVATE;
            // Only X and Y are centred; his height is kept.
            player->m_Pos.X = m_Pos.X;
            player->m_Pos.Y = m_Pos.Y;
        }
        else if (m_bPressed)
        {
            // Any failed condition re-arms the pad, so leaving the ground or changing to another
            // form counts like stepping off.
            m_bPressed = false;
            StartAnim("reset", false);
        }
        break;
    }
    case PAD_ACTIVATE:
        if (Finished(*this, "activate"))
        {
            StartAnim("llight_work", false);
            m_State = PAD_WORK;
        }
        break;
    case PAD_WORK:
        if (Finished(*this, "llight_work"))
        {
            StartAnim("idle", false);
            m_State = PAD_WAIT;
            // The player may be absent by now; the pad returns to waiting either way.
            if (player)
                SendMsg(MSG_TOGGLE_MAGNETIC, player->m_ActorUid, nullptr);
        }
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}
