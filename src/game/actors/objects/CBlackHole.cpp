/*
 * Watches for the player within a fixed radius and messages him on each update he is inside, while
 * a sprite shows the remaining turns. The count falls with each MSG_SPRING; at zero, a player
 * already caught in the swirl gets MSG_DESTROY instead of MSG_TOUCH. A disabled hole waits unseen
 * in HOLE_INIT until MSG_APPEAR enables it.
 */
#include "CBlackHole.h"

#include "CBoy.h"
#include "CSpriteSceneNode.h"
#include "ISceneNode.h"
#include "RidingCommon.h"

using irr::core::vector3df;

namespace
{
const float k_catchRadius = 1.2f;
} // namespace

// A negative turn count is never lowered and never equals 0, so such a hole shows no number and
// sends only MSG_TOUCH.
CBlackHole::CBlackHole(int typeId, int turns, bool reverse, bool enable)
    : CDynamicObject(typeId), m_TurnsInit(turns), m_Turns(turns), m_bReverse(reverse)
{
    m_bEnable = m_bEnableInit = enable;
    m_State = HOLE_INIT;
}

CSpriteSceneNode* CBlackHole::CountdownSprite() const
{
    if (!m_pNode)
        return nullptr;
    // Only the first billboard child is considered; if it is not a CSpriteSceneNode the result is
    // null.
    for (irr::scene::ISceneNode* child : m_pNode->getChildren())
        if (child->getType() == irr::scene::ESNT_BILLBOARD)
            return dynamic_cast<CSpriteSceneNode*>(child);
    return nullptr;
}

void CBlackHole::ShowCountdown(int n)
{
    CSpriteSceneNode* sprite = CountdownSprite();
    if (n < 0)
    {
        if (sprite)
            sprite->setVisible(false);
        m_ShownTurns = -1;
        return;
    }
    if (sprite)
    {
        sprite->setVisible(true);
        // Update calls this on every frame, so restarting the clip for an unchanged number would
        // hold it at its beginning.
        if (n != m_ShownTurns)
            sprite->StartAnim(n, true);
    }
    m_ShownTurns = n;
}

void CBlackHole::Update(long dt)
{
    switch (m_State)
    {
    case HOLE_INIT:
        if (m_bEnable)
        {
            SetVisible(true);
            m_State = HOLE_ACTIVE;
            StartAnim(m_bReverse ? "idle" : "idle1", true);
            m_FaceDir = riding::FlatFacing(m_FaceDir, m_FaceDir);
            m_Turns = m_TurnsInit;
        }
        else
        {
            SetAppear(false);
        }
        ShowCountdown(-1);
        m_bActive = false;
        break;
    case HOLE_ACTIVE:
    {
        CDynamicObject* player = riding::Player();
        if (player)
        {
            // Measures to a point half the box height above the player's position: 0.5 higher for
            // a box 1 unit tall.
            const vector3df q = player->m_Pos + vector3df(0.0f, 0.0f, 0.5f * player->m_BoxSize.Z);
            if (m_Pos.getDistanceFrom(q) <= k_catchRadius)
            {
                const CBoy* boy = dynamic_cast<const CBoy*>(player);
                // A player that is not a CBoy is never swirling here, so he is only touched.
                const bool swirling = boy && (boy->m_Motion == MOTION_SWIRL || boy->m_Motion == MOTION_SWALLOWED);
                // The whole first word says which way the swirl turns; the
                // rest of the payload is zero.
                ExtraMsg extra = {};
                extra.SetVecXInt(m_bReverse ? 1 : 0);
                SendMsg(m_Turns == 0 && swirling ? MSG_DESTROY : MSG_TOUCH, player->m_ActorUid, &extra);
            }
        }
        ShowCountdown(m_Turns);
        break;
    }
    case HOLE_HIDDEN:
        SetVisible(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CBlackHole::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_APPEAR:
        if (m_bEnable)
            break;
        m_State = HOLE_INIT;
        m_bEnable = true;
        riding::AppearFlash(m_Pos + vector3df(0.0f, 0.0f, 0.3f));
        break;
    case MSG_SPRING:
        // Stops at 0: after three messages a count of 3 is 0, and a fourth changes nothing.
        if (m_Turns >= 1)
            --m_Turns;
        break;
    case MSG_RESPAWN:
        // Restores the count only; state and enabling stay as they are.
        m_Turns = m_TurnsInit;
        break;
    default:
        break;
    }
}
