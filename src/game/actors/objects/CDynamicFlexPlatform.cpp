/*
 * Moves one platform of a row out and back between pauses, by time and not along a path. State 1
 * waits and state 2 moves; both count in m_StandTime and hand their excess to the next phase, so
 * no time is lost between them. UpdatePos only shifts m_Pos, while Update picks the direction and
 * sends the carry message after the move, with m_LastPos taken before it.
 */
#include "CDynamicFlexPlatform.h"

#include "CGameResource.h"
#include "CSfxPlayer.h"
#include "RidingCommon.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const int k_sfxSeparate = 22;
const int k_pause = 1500;
//! Vertical mode: the first move, then every later one.
const int k_firstRise = 650;
const int k_verticalTravel = 1300;

} // namespace

CDynamicFlexPlatform::CDynamicFlexPlatform(int typeId, int rowCount, int flexMode, int rowIndex, float step,
                                           bool enable, int startBackward, int speedPercent)
    : CDynamicPlatform(typeId, true, PLATFORM_MOVE_PATH, true, 0), m_RowIndex(rowIndex), m_RowCount(rowCount),
      m_bFlexForward(true), m_WaitTime(k_pause), m_TravelTime(0), m_bStartBackward(startBackward),
      m_FlexSpeed(speedPercent == 0 ? 0.4f : static_cast<float>(speedPercent) / 100.0f),
      m_FlexStep(step == 0.0f ? 0.45f : step)
{
    m_State = 0;
    m_bCarrier = true;
    m_SizeIndex = flexMode;
    m_bEnable = m_bEnableInit = enable;
    m_ActiveRange = 8;
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxSeparate);
}

CDynamicFlexPlatform::~CDynamicFlexPlatform() {}

void CDynamicFlexPlatform::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    if (WAYPOINT* first = riding::Linked(wp, res, 0))
        m_FaceDir = riding::FlatFacing(first->pos - wp->pos, m_FaceDir);
}

void CDynamicFlexPlatform::UpdatePos(long dt)
{
    if (m_RowIndex == 0)
        return;
    // The row index scales the distance and its sign picks the side. With speed 0.4 and step 0.45
    // a move lasts about 1125 ms, so platform 2 goes about 0.9 and platform -1 about 0.45 the
    // other way.
    const float s = static_cast<float>(dt) * static_cast<float>(m_RowIndex) / 1000.0f;
    vector3df d = m_SizeIndex != 0 ? vector3df(0.0f, 0.0f, 1.5f * s) : m_FaceDir * (s * m_FlexSpeed);
    if (!m_bFlexForward)
        d = -d;
    m_Pos += d;
}

void CDynamicFlexPlatform::Update(long dt)
{
    m_LastPos = m_Pos;
    switch (m_State)
    {
    case 0:
        StartFlying();
        m_StandTime = 0;
        m_bFlexForward = true;
        m_WaitTime = k_pause;
        m_bOneWay = true;
        // At 1.5 units/s the first vertical move covers 0.975 per row index and the later ones
        // 1.95, so the platform swings evenly about its spawn height.
        m_TravelTime = m_SizeIndex != 0 ? k_firstRise : static_cast<int>(m_FlexStep / m_FlexSpeed * 1000.0f);
        m_Pos = m_SpawnPos;
        if (m_bStartBackward == 1)
            m_bFlexForward = false;
        break;
    case 1:
        m_StandTime += dt;
        if (m_StandTime > m_WaitTime)
        {
            m_StandTime -= m_WaitTime;
            UpdatePos(m_StandTime);
            m_State = 2;
        }
        break;
    case 2:
        UpdatePos(dt);
        m_StandTime += dt;
        if (m_StandTime > m_TravelTime)
        {
            // The move ends on its travel time exactly.
            const int over = m_StandTime - m_TravelTime;
            m_StandTime = over;
            // This steps back while m_bFlexForward still holds the old direction; flipping it
            // first would add to the overshoot. At 1310 of 1300 ms, 10 ms are undone here and
            // count toward the pause instead.
            UpdatePos(-over);
            m_WaitTime = k_pause;
            m_State = 1;
            m_bFlexForward = !m_bFlexForward;
            if (m_SizeIndex != 0)
                m_TravelTime = k_verticalTravel;
            CDynamicObject* player = riding::Player();
            if (m_RowIndex == 0 && player && !CSfxPlayer::m_instance.IsSfxPlaying(k_sfxSeparate) &&
                InPlayerArea(player->m_Pos - m_Pos, 25.0f, 3.5f))
                CSfxPlayer::m_instance.Play(k_sfxSeparate, 1, 100);
        }
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    if (PlayerStandsOn())
        SendCarry();
    CDynamicObject::Update(dt);
}

void CDynamicFlexPlatform::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_APPEAR && !m_bEnable)
        Appear(0.0f);
}
