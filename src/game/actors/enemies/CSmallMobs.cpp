/*
 * Runs three kinds of enemies, each a state machine in its own Update that starts at state 0 and
 * is hidden after its death. Messages and contact tests change m_State, and the next Update acts
 * on the new state. Once hidden, a mob stays so until ReUpdate marks it and mobs::RestartIfMarked
 * picks the mark up. The balloon fish alternates two timed phases, the penguin moves by its own
 * collision probing, and the starfish swims by the inherited UpdatePos.
 */
#include "CSmallMobs.h"

#include "ActorFlags.h"
#include "Scene3d.h"
#include "CBoy.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "CStone.h"
#include "GameUtils.h"
#include "MobSupport.h"
#include "WaypointKinds.h"

using irr::core::aabbox3df;
using irr::core::vector3df;
using mobs::IsZero;
using mobs::PlayOnce;

namespace
{

const int k_sfxKill = 58;  // 58, 59
const int k_sfxPenguin = 16;
const int k_sfxPenguinRotate = 17;
const int k_typeStone = 23;

void PreloadKillSounds()
{
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxKill);
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxKill + 1);
}

//! The player closer than 6 and the game not over.
bool PlayerNear(const CDynamicObject& mob)
{
    CLevel* level = CDynamicObject::g_pLevel;
    if (_is_gameover || !level || !level->m_pPlayer)
        return false;
    return level->m_pPlayer->m_Pos.getDistanceFrom(mob.m_Pos) < 6.0f;
}

//! Plays the sound unless it is playing.
void KeepPlaying(int id)
{
    if (!CSfxPlayer::m_instance.IsSfxPlaying(id))
        PlayOnce(id);
}

// Surfaces that turn the penguin when it walks into them; its fall stops on these as well as on
// the ground set.
const int k_penguinWalls = COL_WALL | COL_GLUE_OTHER | COL_LIGHT_WALL;
const int k_penguinGround = COL_STEEP | COL_GROUND | COL_GLUE_GROUND | COL_NAIL_GROUND | COL_LEFT_ROLL |
                            COL_RIGHT_ROLL | COL_ICE_GROUND | COL_LIGHT_GROUND;

// Blocks that turn the walking penguin. WP_BISCUIT_ALT is not among them: UpdatePos lets the
// penguin stand on that kind but does not turn at it.
bool IsBiscuitOrStone(const CDynamicObject& a)
{
    return a.m_Kind == WP_BISCUIT || a.m_TypeId == k_typeStone;
}

//! Biscuits of both kinds and stones: what the penguin stands on.
bool IsStandable(const CDynamicObject& a)
{
    return a.m_Kind == WP_BISCUIT_ALT || IsBiscuitOrStone(a);
}

} // namespace

// ---- Balloon fish -----------------------------------------------------------------

CMobBalloonfish::CMobBalloonfish(int typeId, int deflatedTime, int inflatedTime)
    : CEnemy(typeId), m_DeflatedTime(deflatedTime != 0 ? deflatedTime : 2000),
      m_InflatedTime(inflatedTime != 0 ? inflatedTime : 2000), m_PhaseTime(0)
{
    m_ActiveRange = 1;
    PreloadKillSounds();
}

// The living states run 1, 2, 3, 4 and back to 1: Phase leaves the steady states 1 and 3 when
// their time is up, and the clip's end leaves 2 and 4.
void CMobBalloonfish::Update(long dt)
{
    // Sprite animations: 2 deflated, 3 inflating, 0 inflated, 4 deflating, 1 dying.
    switch (m_State)
    {
    case 0:
        SetAppear(true);
        m_PhaseTime = 0;
        m_State = 1;
        StartAnim(2, false);
        break;
    case 1:
    case 3:
    {
        // Deflated (1) or inflated (3) for its time, then the change.
        const bool deflated = m_State == 1;
        Phase(dt, deflated ? 2 : 0, deflated ? m_DeflatedTime : m_InflatedTime, deflated ? 3 : 4);
        break;
    }
    case 2:
    case 4:
        // The change played: inflated (3) or deflated (1).
        if (IsCurAnimFinished())
        {
            const bool inflating = m_State == 2;
            StartAnim(inflating ? 0 : 2, false);
            m_State = inflating ? 3 : 1;
        }
        break;
    case 5:
        m_bVisible = false;
        mobs::HideWhenClipEnds(*this);
        break;
    case ACTOR_STATE_HIDDEN:
        mobs::RestartIfMarked(*this);
        break;
    default:
        break;
    }
    CEnemy::Update(dt);
}

void CMobBalloonfish::Phase(long dt, int anim, int32_t length, int change)
{
    // Counts in the steady states only and starts each of them at 0. With a length of 2000 and 50
    // ms frames, 2000 itself still waits and 2050 brings the change.
    m_PhaseTime += dt;
    if (IsCurAnimFinished())
        StartAnim(anim, false);
    if (m_PhaseTime > length)
    {
        m_PhaseTime = 0;
        StartAnim(change, false);
        m_State = m_State + 1;
    }
}

void CMobBalloonfish::ReUpdate()
{
    mobs::MarkIfHidden(*this);
}

void CMobBalloonfish::OnMessage(MsgObject* msg)
{
    if (!m_bVisible)
        return;
    if (msg->m_MsgId == MSG_ATTACKED)
    {
        m_State = 5;
        m_AttackSfxKind = msg->GetAttackKind();
        CallAttackSFX(m_Pos);
        StartAnim(1, false);
        PlayOnce(k_sfxKill + getRand(0, 1));
    }
    else if (msg->m_MsgId == MSG_TOUCH && m_State == 3)
    {
        // Only the inflated fish hurts.
        mobs::HurtPlayer(*this);
    }
}

// ---- Penguin --------------------------------------------------------------------------

CMobPenguin::CMobPenguin(int typeId) : CEnemy(typeId)
{
    m_ActiveRange = 1;
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxPenguin);
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxPenguinRotate);
}

void CMobPenguin::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CEnemy::InitializePathList(wp, res, once);
    m_FaceDir = mobs::Flat(m_FaceDir);
    m_StartFaceDir = m_FaceDir;
}

// State 1 lasts one frame, 2 walks, 4 jumps and then slides, 5 plays the death. No step leads from
// 4 back to walking: once it has gone for the player, the penguin slides on until it is stomped,
// hit or crushed.
void CMobPenguin::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        SetAppear(true);
        m_State = 1;
        StartAnim("idle", true);
        SetSpeed(1.5f);
        break;
    case 1:
        m_State = 2;
        StartAnim("walk", true);
        break;
    case 2:
    {
        UpdatePos(dt);
        CLevel* level = g_pLevel;
        CDynamicObject* player = level ? level->m_pPlayer : nullptr;
        if (player && mobs::PlayerAhead(*this) && InPlayerArea(player->m_Pos - m_Pos, 16.0f, 2.0f))
        {
            m_State = 4;
            StartAnim("jump_up", false);
            SetSpeed(3.0f);
            // The aim is taken once: state 4 does not steer after the player, though walls and
            // blocks can still turn the penguin.
            m_FaceDir = mobs::Flat(player->m_Pos - m_Pos);
        }
        if (PlayerNear(*this))
            KeepPlaying(k_sfxPenguin);
        break;
    }
    case 4:
        UpdatePos(dt);
        if (IsCurAnimFinished())
            StartAnim("slide", true);
        if (PlayerNear(*this))
            KeepPlaying(k_sfxPenguinRotate);
        break;
    case 5:
        m_bActive = false;
        m_bVisible = false;
        mobs::HideWhenClipEnds(*this);
        break;
    case ACTOR_STATE_HIDDEN:
        mobs::RestartIfMarked(*this);
        break;
    default:
        break;
    }
    if (m_State <= 4 && FastCollideWithPlayerBox())
    {
        // A stomp reads as CUBE_FACE_TOP here and as CUBE_FACE_BOTTOM in MSG_TOUCH; both lead to
        // the same death.
        if (CollideWithPlayerBox2() == CUBE_FACE_TOP)
        {
            m_State = 5;
            StartAnim("dead", false);
            mobs::StompPlayer(*this, false);
        }
        else
        {
            mobs::HurtPlayer(*this);
        }
    }
    CEnemy::Update(dt);
}

// The steps build on each other: the forward move, the wall or slope, the blocks ahead, the fall,
// then the lift onto a block. The lift comes last so that it can undo a fall into a block.
void CMobPenguin::UpdatePos(long dt)
{
    const float s = dt / 1000.0f;
    m_LastPos = m_Pos;
    m_Pos += m_FaceDir * (s * m_fSpeed);
    vector3df hit;
    irr::core::triangle3df tri;
    const int bits = mobs::Probe(m_LastPos, m_Pos, hit, tri);
    // The face's outward normal in the collision meshes' winding.
    const vector3df n = (tri.pointC - tri.pointA).crossProduct(tri.pointB - tri.pointA);
    if (bits & k_penguinWalls)
    {
        // Only the sign counts, so n needs no normalising. A negative sign means that the penguin
        // moves into the face; a face it is already leaving does not turn it back.
        if (m_FaceDir.dotProduct(n) < 0.0f)
        {
            // Turned first, so that the step back follows the new facing: with m_BoxSize.X at 0.8
            // it ends 0.2 from the hit point.
            m_FaceDir = -m_FaceDir;
            // Half the collision radius back out.
            m_Pos = hit + m_FaceDir * (0.5f * m_BoxSize.X * 0.5f);
        }
    }
    else if ((bits & k_penguinGround) && m_FaceDir.dotProduct(n) < 0.0f)
    {
        // Walks up the slope it faces.
        m_Pos = hit + vector3df(0.0f, 0.0f, 0.01f);
    }

    // The first biscuit or stone that it overlaps and that lies ahead turns
    // it; those behind it do not hide one ahead.
    const auto ahead = [this](const CDynamicObject& a) {
        if (!IsBiscuitOrStone(a))
            return false;
        vector3df d = a.m_Pos - m_Pos;
        if (!IsZero(d))
            d.normalize();
        // A block straight ahead of the facing (1, 0, 0) gives 1 and turns the penguin. In the
        // next frame the same block, if still overlapping, gives -1 and lets it walk away instead
        // of turning it again. A block at the very same position gives 0 and does not turn it.
        return m_FaceDir.dotProduct(d) > 0.0f;
    };
    if (mobs::FirstOverlapping(*this, GetBox(&m_Pos), ahead))
        m_FaceDir = -m_FaceDir;

    const vector3df before = m_Pos;
    // Falls at a steady 5 units/s without gathering speed: 0.1 in a 20 ms frame. The 0.01 left
    // above the ground makes the next fall start above the surface, so that its probe crosses it
    // again.
    m_Pos.Z -= 5.0f * s;
    if (mobs::Probe(before, m_Pos, hit, tri) & (k_penguinWalls | k_penguinGround))
        m_Pos = hit + vector3df(0.0f, 0.0f, 0.01f);

    if (CDynamicObject* a = mobs::FirstOverlapping(*this, GetBox(&m_Pos), &IsStandable))
    {
        // A biscuit at Z 2 with a model box 1 high gives 3.01: a penguin at 2.95 is lifted to
        // that, and one already higher is left alone.
        const float top = a->m_Pos.Z + (a->m_ModelBox.MaxEdge.Z - a->m_ModelBox.MinEdge.Z) + 0.01f;
        if (top > m_Pos.Z)
            m_Pos.Z = top;
    }
}

void CMobPenguin::CheckCollideOthers()
{
    if (mobs::FirstOverlapping(*this, GetBox(), &IsStandable))
        m_FaceDir = -m_FaceDir;
}

void CMobPenguin::ReUpdate()
{
    mobs::MarkIfHidden(*this);
}

void CMobPenguin::OnMessage(MsgObject* msg)
{
    if (!m_bVisible)
        return;
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
    {
        // A hit skips the dying state 5: the penguin disappears at once, and a stone is dropped if
        // one could be spawned.
        m_State = ACTOR_STATE_HIDDEN;
        m_AttackSfxKind = msg->GetAttackKind();
        SetAppear(false);
        CallAttackSFX(m_Pos);
        if (SpawnStone(true, true))
        {
            if (CStone* stone = dynamic_cast<CStone*>(m_pStone))
                mobs::DropStone(*stone);
        }
        break;
    }
    case MSG_TOUCH:
        if (msg->m_Extra.m_Int == CUBE_FACE_BOTTOM)
        {
            m_State = 5;
            StartAnim("dead", false);
            mobs::StompPlayer(*this, false);
        }
        else
        {
            mobs::HurtPlayer(*this);
        }
        break;
    case MSG_CRUSHED:
        SetDeadAnimDir();
        StartAnim("dead", false);
        m_State = 5;
        break;
    default:
        break;
    }
}

// ---- Starfish and jellyfish --------------------------------------------------------------

CMobStarfish::CMobStarfish(int typeId)
    : CEnemy(typeId), m_bAlongPlayer(false), m_bFirstMoveDir(true), m_bJellyfish(typeId == 60)
{
    m_fSpeed = m_bJellyfish ? 2.0f : 0.9f;
    PreloadKillSounds();
}

void CMobStarfish::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp || !res || wp->linkCount <= 0)
        return;
    // The path begins at the linked way point, not at wp itself; without links nothing is set up.
    if (WAYPOINT* first = res->GetLinkedWaypoint(wp, 0))
        CEnemy::InitializePathList(first, res, m_bJellyfish ? true : once);
    if (wp->linkCount == 2)
        if (WAYPOINT* second = res->GetLinkedWaypoint(wp, 1))
            m_FaceDir = m_StartFaceDir = mobs::Flat(second->pos - m_Pos);
}

// The first call only measures and leaves the facing alone; later calls restore the start facing.
// A player's direction of (1, 0, 0) against a start facing of (0.6, 0.8, 0) gives 0.6 and counts
// as along. Without a player d stays zero, and a product of 0 counts as not along.
void CMobStarfish::SetMoveDir()
{
    if (m_bFirstMoveDir)
    {
        CBoy* boy = mobs::Boy();
        vector3df d;
        if (boy)
        {
            vector3df at = boy->m_Pos;
            d = boy->m_PathGraph.GetMoveDirThoughWayPoint(at, false, false);
        }
        m_bAlongPlayer = d.dotProduct(m_StartFaceDir) > 0.0f;
        m_bFirstMoveDir = false;
        return;
    }
    m_FaceDir = m_StartFaceDir;
}

void CMobStarfish::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        SetAppear(true);
        m_bActive = false;
        m_State = 2;
        // The starfish's clip is settled here: state 2 keeps repeating whichever one was started,
        // so a later change of m_bAlongPlayer does not show until state 0 runs again.
        StartAnim(!m_bJellyfish && !m_bAlongPlayer ? "swim_1" : "swim", false);
        break;
    // The jellyfish's rest between spurts: UpdatePos is not called, so it stays in place until the
    // idle clip ends.
    case 1:
        if (IsCurAnimFinished())
            StartAnim("swim", false), m_State = 2;
        break;
    case 2:
        UpdatePos(dt);
        if (m_bJellyfish)
        {
            if (m_bPathWrapped)
            {
                // Once around: it vanishes with the monster-crash effect.
                SetAppear(false);
                m_State = ACTOR_STATE_HIDDEN;
                m_AttackSfxKind = 9;
                CallAttackSFX(m_LastPos);
            }
            else if (IsCurAnimFinished())
            {
                m_State = 1;
                StartAnim("idle", false);
            }
        }
        else if (IsCurAnimFinished())
        {
            // The same clip again (copied: StartAnim writes the name it reads).
            const irr::core::stringc clip = m_CurAnimName;
            StartAnim(clip.c_str(), false);
        }
        break;
    case 3:
        mobs::HideWhenClipEnds(*this);
        break;
    case ACTOR_STATE_HIDDEN:
        mobs::RestartIfMarked(*this);
        break;
    default:
        break;
    }
    if (m_State <= 2 && FastCollideWithPlayerBox())
        mobs::HurtPlayer(*this);
    CEnemy::Update(dt);
}

void CMobStarfish::ReUpdate()
{
    mobs::MarkIfHidden(*this);
}

void CMobStarfish::OnMessage(MsgObject* msg)
{
    // State 3 is already dying, so a second hit must not start the clip and the sound again.
    if (msg->m_MsgId == MSG_ATTACKED && m_State != 3)
    {
        m_State = 3;
        m_AttackSfxKind = msg->GetAttackKind();
        CallAttackSFX(m_Pos);
        StartAnim("dead", false);
        PlayOnce(k_sfxKill + getRand(0, 1));
    }
    else if (msg->m_MsgId == MSG_RESPAWN)
    {
        ReInit();
    }
}
