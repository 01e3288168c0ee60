/*
 * Moves a rideable saucer along its path and, in a repeating cycle, lets it fire a beam that sends
 * MSG_UFO_FORM to a player below. Update sets up in state 0, travels for three seconds in 1,
 * charges and fires in 2 and plays the end clip in 3 before returning to 0. SetLightHeight
 * measures the beam into m_BeamLength, which state 2 then uses for its hit test, so the measuring
 * has to come first.
 */
#include "CDynamicUFO.h"

#include "ActorFlags.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "RidingCommon.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const int k_sfxLaser = 150;
const int k_sfxMoving = 27;
const float k_maxBeam = 10.0f;

} // namespace

CDynamicUFO::CDynamicUFO(int typeId, int ufoForm, int speedPercent)
    : CDynamicObject(typeId), m_bCarried(false), m_UfoForm(ufoForm), m_UfoTimer(0), m_BeamLength(0.0f)
{
    // Percent to units per second: 150 gives 1.5, while 0 is taken as 1 rather than as standing
    // still.
    m_fSpeed = speedPercent == 0 ? 1.0f : static_cast<float>(speedPercent) / 100.0f;
    m_State = 0;
    m_bCarrier = true;
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxLaser);
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxMoving);
}

CDynamicUFO::~CDynamicUFO() {}

void CDynamicUFO::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp)
        return;
    m_Pos = wp->pos;
    vector3df candidate;
    WAYPOINT* t = riding::Linked(wp, res, 0);
    // A first link with links of its own starts a path, whose first segment gives the facing. One
    // without links is just a point to look at, and the saucer stays put. Link 1, if present,
    // overrides either facing.
    if (t && t->linkCount > 0)
    {
        CDynamicObject::InitializePathList(t, res, once);
        if (!m_PathList.empty())
            candidate = (*m_PathList.begin())->m_End - (*m_PathList.begin())->m_Start;
    }
    else if (t)
    {
        candidate = t->pos - m_Pos;
    }
    if (WAYPOINT* l1 = riding::Linked(wp, res, 1))
        candidate = l1->pos - m_Pos;
    m_FaceDir = riding::FlatFacing(candidate, m_FaceDir);
    m_SpawnPos = m_Pos;
}

void CDynamicUFO::SetLightHeight(bool on)
{
    irr::scene::ISceneNode* beam = m_pNode ? m_pNode->getSceneNodeFromName("Plane02") : nullptr;
    // Leaving here keeps the old m_BeamLength, which is the zero set in state 0 when the model has
    // no beam node.
    if (!beam)
        return;
    if (!on)
    {
        beam->setScale(vector3df(1.2f, 1.2f, 1.0f));
        return;
    }
    // Where the beam hangs now, not where the last drawing left it.
    m_pNode->updateAbsolutePosition(true);
    const vector3df p = beam->getAbsolutePosition();
    m_BeamLength = k_maxBeam;
    vector3df hit;
    if (riding::GroundOnStep(p, p - vector3df(0.0f, 0.0f, k_maxBeam), hit))
        m_BeamLength = p.Z - hit.Z;
    if (m_BeamLength > k_maxBeam || m_BeamLength < 0.0f)
        m_BeamLength = k_maxBeam;
    if (g_pLevel)
    {
        for (irr::u32 i = 0; i < g_pLevel->m_ActiveList.size(); ++i)
        {
            CDynamicObject* other = g_pLevel->m_ActiveList[i];
            // State 0 gives the saucer the platform kind too, so it has to skip itself here.
            if (!other || other == this || other->m_Kind != WP_PLATFORM)
                continue;
            // A platform shortens the beam only if its top is below the beam's origin and nearer
            // than what was found so far, so the highest one wins. Origin at Z 8 and platform at Z
            // 5 give 2.775.
            const float h = p.Z - other->m_Pos.Z - 0.225f;
            if (m_BeamLength > h && h > 0.0f &&
                GetHorizontalDistance(p, other->m_Pos) < riding::CylinderRadius(*other))
                m_BeamLength = h;
        }
    }
    beam->setScale(vector3df(1.2f, 1.2f, m_BeamLength / 0.7f));
}

void CDynamicUFO::Update(long dt)
{
    m_LastPos = m_Pos;
    m_bCarried = false;
    switch (m_State)
    {
    case 0:
        m_bActive = true;
        m_Kind = WP_PLATFORM;
        SetVisible(true);
        m_State = 1;
        StartAnim("move", true);
        m_UfoTimer = 0;
        SetLightHeight(false);
        m_BeamLength = 0.0f;
        break;
    case 1:
        UpdatePos(dt);
        m_UfoTimer += dt;
        if (m_UfoTimer > 3000)
        {
            m_State = 2;
            StartAnim("pre_fire", false);
            // Starting below zero keeps the hit test, which needs a timer above 0, shut while
            // pre_fire plays, as long as that clip ends within 3000 ms. The end of the clip sets
            // the timer to 0 and the firing time counts from there.
            m_UfoTimer = -3000;
        }
        riding::PlayOnce(k_sfxMoving);
        if (riding::PlayerStandsOn(*this))
            SendCarryOnce();
        break;
    case 2:
    {
        m_UfoTimer += dt;
        UpdatePos(dt);
        if (IsCurAnimFinished())
        {
            StartAnim("fire", true);
            m_UfoTimer = 0;
            CSfxPlayer::m_instance.Play(k_sfxLaser, 1, 100);
        }
        if (m_UfoTimer > 2000)
        {
            // Zeroing the timer also closes the hit test further down for this same update.
            m_UfoTimer = 0;
            StartAnim("fire_end", false);
            m_State = 3;
        }
        SetLightHeight(true);
        CDynamicObject* player = riding::Player();
        if (m_UfoTimer > 0 && player)
        {
            const float dz = m_Pos.Z - player->m_Pos.Z;
            // With gravity reversed, a player up to 4 units above the saucer counts as well.
            const float lowest = _is_G_reverse ? -4.0f : 0.0f;
            if (m_BeamLength > dz && dz > lowest && GetHorizontalDistance(m_Pos, player->m_Pos) < 0.5f)
            {
                ExtraMsg extra = {};
                extra.SetVecXInt(m_UfoForm);
                SendMsg(MSG_UFO_FORM, player->m_ActorUid, &extra);
            }
        }
        break;
    }
    case 3:
        UpdatePos(dt);
        if (IsCurAnimFinished())
        {
            m_State = 0;
            StartAnim("move", true);
            SetLightHeight(false);
        }
        else
        {
            SetLightHeight(true);
        }
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CDynamicUFO::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_TOUCH && msg->m_Extra.m_Int == -5)
        SendCarryOnce();
}

void CDynamicUFO::SendCarryOnce()
{
    riding::SendCarryOnce(*this, m_bCarried);
}
