/*
 * Runs the walking enemies as one state machine. Each frame Update picks a case by m_State; the
 * case may move the mob, test contacts and choose the next state, and then hands over to
 * CommonEnd, which follows the host and runs the enemies' frame. The knocked, thrown and gone
 * states return before that. OnMessage and the contact methods also write m_State directly, so a
 * case checks its state again after a contact test before going on. m_MoveTime and m_ActionTime
 * mean something different in each state. A hidden mob returns once ReUpdate has marked it and its
 * box is in view.
 */
#include "CMob.h"

#include <algorithm>
#include <cmath>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicPlatform.h"
#include "CGameResource.h"
#include "CHugeRock.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CStone.h"
#include "GameUtils.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "MobSupport.h"
#include "WaypointKinds.h"
#include "matrix4.h"
#include "triangle3d.h"

using irr::core::aabbox3df;
using irr::core::vector3df;
using mobs::Boy;
using mobs::IsZero;
using mobs::k_noPos;
using mobs::Moved;
using mobs::PlayOnce;
using mobs::Probe;

namespace
{

const float k_pi = 3.14159265358979f;

const int k_sfxBeeHit = 50;
const int k_sfxElectric = 51;
const int k_sfxHitScreen = 57;
// The first of three consecutive ids: the constructor preloads all three, and a play adds
// getRand(0, 2). The trampled sounds work the same way.
const int k_sfxKill = 58;      // 58-60
const int k_sfxTrampled = 62;  // 62-64

bool IsBiscuit(const CDynamicObject& a)
{
    return a.m_Kind == WP_BISCUIT;
}

bool PlayerIsFat()
{
    CBoy* boy = mobs::Boy();
    return boy && boy->m_SubType == CBoy::SUB_TYPE_FAT;
}

} // namespace

CMob::CMob(int typeId, int mobType)
    : CEnemy(typeId), m_MobType(mobType), m_bCanWalk(true), m_MoveTime(0), m_PatrolFrom(), m_PatrolTo(),
      m_ActionTime(0), m_RollDir(0.0f), m_HostKind(-1), m_bUpsideDown(false), m_bOnBiscuit(false),
      m_bLanded(false), m_pBiscuit(nullptr)
{
    // IsBlockActorType reads the mob type of other actors from m_SpawnParam, because it sees them
    // only as CDynamicObject; the two fields have to agree.
    m_SpawnParam = mobType;
    m_fSpeed = 0.9f;
    m_ActiveRange = 1;
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    if (mobType == 16)
        sound.ReadWholeBuffer(k_sfxElectric);
    if (IsBee())
        sound.ReadWholeBuffer(k_sfxBeeHit);
    for (int i = 0; i < 3; ++i)
    {
        sound.ReadWholeBuffer(k_sfxKill + i);
        sound.ReadWholeBuffer(k_sfxTrampled + i);
    }
    sound.ReadWholeBuffer(k_sfxHitScreen);
}

// ---- Set-up and path ------------------------------------------------------------

void CMob::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp || !res)
        return;
    // The walk path hangs on link 0 alone. The loop below looks at link 0 again, but only for a
    // host; as a path point it sets no facing.
    if (WAYPOINT* first = res->GetLinkedWaypoint(wp, 0))
        CEnemy::InitializePathList(first, res, once);
    for (int k = 0; k < wp->linkCount; ++k)
    {
        WAYPOINT* linked = res->GetLinkedWaypoint(wp, k);
        if (!linked)
            continue;
        if (linked->kind == WP_PLATFORM || linked->kind == WP_HUGE_ROCK)
        {
            // The last host link wins.
            m_HostId = linked->id;
            // CommonEnd adds this offset to the host's position each frame. A mob at X 12 on a
            // platform at X 10 keeps 2, and stands at 17 when the platform reaches 15. MOB_START
            // replaces the Z part once it knows the host's box.
            m_HostOffset = m_Pos - linked->pos;
            m_HostKind = linked->kind;
        }
        else if (linked->kind == WP_PATH_POINT && k > 0)
        {
            // The facing is kept flat, so a linked point higher or lower does not tilt the mob. A
            // point straight above gives a zero vector, which is left unnormalized.
            vector3df d(linked->pos.X - wp->pos.X, linked->pos.Y - wp->pos.Y, 0.0f);
            if (!IsZero(d))
                d.normalize();
            m_FaceDir = m_StartFaceDir = d;
        }
    }
    // The flags exclude one another in this order: a value of 3 hides the mob but does not turn it
    // upside down.
    if (wp->flags & 1)
    {
        // Waits hidden for MSG_APPEAR.
        m_bEnable = m_bEnableInit = false;
    }
    else if (wp->flags & 2)
    {
        m_bUpsideDown = true;
        mobs::TurnUpsideDown(*this);
    }
    else if (wp->flags & 4)
    {
        m_bOnBiscuit = true;
    }
}

void CMob::UpdatePos(long dt)
{
    if (IsBee())
    {
        m_bTurned = false;
        m_bLoopPath = true;
    }
    else
    {
        // Raised only on frames where the clip has ended, which is what holds a walker at a
        // segment end until its step is complete.
        m_bLoopPath = IsCurAnimFinished();
    }
    CEnemy::UpdatePos(dt);
}

void CMob::SetMoveDir()
{
    if (!IsBee())
        CEnemy::SetMoveDir();
}

void CMob::ReUpdate()
{
    if (m_State == ACTOR_STATE_HIDDEN)
        m_bWasHidden = true;
}

// ---- Frame ------------------------------------------------------------------------

CDynamicObject* CMob::FindHost()
{
    if (!g_pLevel || m_HostId == -1)
        return nullptr;
    // A host way point that made no actor (or an actor of another class)
    // is no host: the mob stays where it was made.
    const int uid = g_pLevel->GetObjUidOnWaypiont(m_HostId);
    // InitializePathList stores only these two kinds along with a host id, so whatever is not a
    // platform is looked up as a rock.
    if (m_HostKind == WP_PLATFORM)
        return g_pLevel->FindObjAs<CDynamicPlatform>(uid);
    return g_pLevel->FindObjAs<CHugeRock>(uid);
}

bool CMob::Culled(aabbox3df box)
{
    CLevel* level = g_pLevel;
    // With no scene to ask, the box counts as in view: a marked hidden mob may then restart, and
    // one running off is not removed.
    if (!level || !level->m_pScene || !level->m_pScene->m_pSceneManager)
        return false;
    return level->m_pScene->m_pSceneManager->isCulled(box, static_cast<irr::scene::E_CULLING_TYPE>(2));
}

void CMob::ShowCharge(bool on)
{
    if (m_MobType != 16 || !m_pNode)
        return;
    if (irr::scene::ISceneNode* charge = m_pNode->getSceneNodeFromName("Object01"))
        charge->setVisible(on);
}

void CMob::Update(long dt)
{
    // Taken before the state's code runs, since a StartAnim in this frame changes the answer.
    // Tests further down that call IsCurAnimFinished again want the newer answer, so that a clip
    // just started is not replaced at once.
    const bool clipEnded = IsCurAnimFinished();
    const int level = g_pLevel ? g_pLevel->m_nLevel : -1;
    switch (m_State)
    {
    case MOB_START:
        m_MoveTime = 0;
        m_ActionTime = 0;
        // A mob that is not enabled stays in MOB_START and comes through here each frame until
        // MSG_APPEAR enables it.
        if (!m_bEnable)
        {
            SetAppear(false);
            break;
        }
        m_bCanWalk = !m_PathList.empty();
        StartAnim(IdleClip(), false);
        SetAppear(true);
        ShowCharge(false);
        if (m_HostId != -1)
        {
            m_pHost = FindHost();
            if (m_pHost)
            {
                const float h = m_pHost->m_ModelBox.MaxEdge.Z - m_pHost->m_ModelBox.MinEdge.Z;
                // Half the box height for a platform, all of it for a rock: a box from Z 0 to 2
                // gives 1 or 2. That is the top face when the platform's origin lies at its middle
                // and the rock's at its base.
                m_HostOffset.Z = m_HostKind == WP_PLATFORM ? h / 2.0f : h;
            }
        }
        m_bLanded = false;
        m_pBiscuit = nullptr;
        m_State = MOB_IDLE;
        break;

    case MOB_IDLE:
        if (IsBee())
            UpdatePos(dt);
        CheckCollideWithPlayer(0);
        // A stomp or knock has already started its own clip and state; going on would put the idle
        // or walk clip over it.
        if (m_State != MOB_IDLE)
            break;
        // Type 16 leaves the idle state only through its charge, so one with a path walks after a
        // charge and never straight from idling.
        if (m_MobType == 16)
        {
            m_ActionTime += dt;
            if (m_ActionTime > 1000)
            {
                m_ActionTime = 0;
                StartAnim("pre_electricity", false);
                m_State = MOB_ELECTRICITY;
            }
            break;
        }
        if (m_bCanWalk && (!m_bOnBiscuit || CheckStandOnBox()))
        {
            m_MoveTime += dt;
            // Past 1500 ms the mob waits for the idle clip to end, but no longer than 3000 ms.
            // With clip ends at 1400 and 3400 ms it sets off just after 3000; with one at 2000 it
            // sets off then.
            if (m_MoveTime > 1500 && (clipEnded || m_MoveTime > 3000))
            {
                StartAnim("walk", false);
                m_MoveTime = 0;
                m_State = MOB_WALK;
            }
        }
        if (m_bOnBiscuit)
            CheckCollideWithBox(dt);
        if (IsCurAnimFinished())
            StartAnim(IdleClip(), false);
        break;

    case MOB_ELECTRICITY:
        // m_bVisible tells the two phases apart: true during the lead-in clip, false while the
        // charge is on. CheckCollideWithPlayer reads the same flag to hurt on any contact, and
        // MSG_CRUSHED is ignored while it is false.
        if (m_bVisible && clipEnded && m_CurAnimName == "pre_electricity")
        {
            StartAnim("electricity", true);
            m_bVisible = false;
            ShowCharge(true);
        }
        else if (!m_bVisible)
        {
            m_ActionTime += dt;
            // Counts the charge alone: the timer was zeroed on leaving idle and does not run
            // during the lead-in clip.
            if (m_ActionTime > 2000)
            {
                m_ActionTime = 0;
                m_bVisible = true;
                if (m_bCanWalk)
                    m_State = MOB_WALK, StartAnim("walk", false);
                else
                    m_State = MOB_IDLE, StartAnim("idle", false);
                ShowCharge(false);
            }
        }
        if (!CSfxPlayer::m_instance.IsSfxPlaying(k_sfxElectric))
            PlayOnce(k_sfxElectric);
        break;

    case MOB_WALK:
        m_MoveTime += dt;
        UpdatePos(dt);
        CheckCollideWithPlayer(0);
        if (m_State != MOB_WALK)
            break;
        if (m_MoveTime > 4000)
        {
            StartAnim("idle", false);
            m_State = MOB_IDLE;
            m_MoveTime = 0;
        }
        if (m_bTurned && IsCurAnimFinished())
        {
            StartAnim("turn", false);
            m_State = MOB_TURN;
        }
        else if (level != LEVEL_INDEX_FINAL_BOSS)
        {
            CheckCollideWithOthers();
        }
        // Only MOB_IDLE calls CheckCollideWithBox, so a mob that has lost its biscuit must go back
        // to idle to fall. MOB_TURN does the same.
        if (m_bOnBiscuit && !CheckStandOnBox())
        {
            m_MoveTime = 0;
            m_State = MOB_IDLE;
            StartAnim("idle", false);
        }
        if (IsCurAnimFinished())
            StartAnim("walk", false);
        break;

    case MOB_TURN:
        CheckCollideWithPlayer(0);
        if (m_State != MOB_TURN)
            break;
        // The new direction is taken only when the turn clip is over, so the mob does not face the
        // other way while still turning.
        if (clipEnded)
        {
            SetMoveDir();
            StartAnim("walk", false);
            m_State = MOB_WALK;
        }
        if (m_bOnBiscuit && !CheckStandOnBox())
        {
            m_MoveTime = 0;
            m_State = MOB_IDLE;
            StartAnim("idle", false);
        }
        break;

    case MOB_DYING:
        m_bVisible = false;
        m_bActive = false;
        m_ActionTime += dt;
        if (m_ActionTime > 1000)
        {
            PlayOnce(k_sfxHitScreen);
            // Far enough below zero that the sound cannot repeat for another 13 seconds. The
            // window tested below opens 6001 ms later and spans 998 ms, so frames of ordinary
            // length cannot step over it.
            m_ActionTime = -12000;
        }
        // A "dead" clip longer than the restarted timer's window still ends
        // about six seconds after the sound.
        if (clipEnded || (m_ActionTime >= -5999 && m_ActionTime <= -5001))
        {
            m_ActionTime = 0;
            m_State = ACTOR_STATE_HIDDEN;
            SetAppear(false);
        }
        break;

    case MOB_KNOCKED:
        UpdateRollPos(dt);
        m_ActionTime += dt;
        // UpdateRollPos may already have sunk the mob at a wall or hidden it in a dead zone; the
        // time limit must not overwrite that. With a direction of unit length, 600 ms at 6 units/s
        // is a roll of about 3.6 units.
        if (m_State == MOB_KNOCKED && m_ActionTime > 600)
        {
            m_State = MOB_SINKING;
            m_MoveTime = 0;
        }
        PlaceSpinningNode();
        ProcessMessage();
        UpdateAnim();
        // Leaving here skips CommonEnd, which would pull a mob with a host back onto it. Messages
        // and animation are therefore run by hand above.
        return;

    case MOB_SINKING:
        m_ActiveRange = 8;
        m_MoveTime += dt;
        // 5 units/s for 2000 ms takes the mob about 10 units down before it is hidden.
        m_Pos.Z -= 5.0f * dt / 1000.0f;
        if (m_MoveTime > 2000)
        {
            m_State = ACTOR_STATE_HIDDEN;
            m_ActiveRange = 1;
            SetAppear(false);
            // UpdateHidden tests the view with the box at m_Pos, so the mob has to wait at its
            // spawn point and not where it sank.
            m_Pos = m_SpawnPos;
        }
        break;

    case MOB_RESPAWN_JUMP:
    {
        const float step = m_Step;
        m_LastPos = m_Pos;
        // The velocity is updated before the position, and only Z is moved: the mob drops straight
        // down at the X and Y given by MSG_RESPAWN, then snaps to the spawn point.
        m_MoveVel += m_Accel * step;
        m_Pos.Z += 0.5f * m_Accel.Z * step * step + step * m_MoveVel.Z;
        CheckCollideWithPlayer(0);
        if (m_Pos.Z < m_SpawnPos.Z)
        {
            m_Pos = m_SpawnPos;
            m_bActive = m_bVisible = true;
            m_bCanWalk = !m_PathList.empty();
            m_MoveTime = 0;
            m_State = MOB_WALK;
            StartAnim("walk", false);
        }
        break;
    }

    case MOB_APPEAR_FLIGHT:
    {
        m_Pos += m_MoveVel * m_Step;
        // Past the point it flies to counts as arrived too: a flight that
        // does not descend would otherwise never land.
        const bool passed = (m_TargetPos - m_Pos).dotProduct(m_MoveVel) <= 0.0f;
        if (m_Pos.Z < m_SpawnPos.Z || passed)
        {
            // The landing is at the spawn point even when the flight was aimed at the start of the
            // path.
            m_Pos = m_SpawnPos;
            m_bActive = m_bVisible = true;
            m_State = MOB_WALK;
            StartAnim("walk", false);
        }
        break;
    }

    case MOB_BOSS_PATROL:
        // Here the timer counts down, unlike in the walk: it is the 200 ms pause that Patrol sets
        // after bumping into a stone.
        m_MoveTime = std::max<int32_t>(0, m_MoveTime - static_cast<int32_t>(dt));
        CheckCollideWithPlayer(0);
        if (IsCurAnimFinished())
            StartAnim(IsBee() ? "idle" : "walk", false);
        if (!IsBee() && m_State == MOB_BOSS_PATROL)
            Patrol();
        break;

    case MOB_THROWN:
        CheckCollideWithPlayer(0);
        // Stomped or knocked in flight: the rest of the throw does not run
        // (the frame still ends as a thrown one's).
        if (m_State != MOB_THROWN)
        {
            ProcessMessage();
            UpdateAnim();
            return;
        }
        if (IsCurAnimFinished())
            StartAnim("walk", false);
        m_ActionTime += dt;
        // Gravity gathers in m_Speed while m_MoveVel stays the constant part of the throw; the mob
        // moves by their sum.
        m_Speed += m_Accel * m_Step;
        m_Pos += (m_Speed + m_MoveVel) * m_Step;
        // The landing height is read from m_PatrolTo, so whoever starts the throw must have set
        // it.
        if (m_Pos.Z <= m_PatrolTo.Z)
        {
            m_Pos.Z = m_PatrolTo.Z;
            m_State = MOB_RUNNING_OFF;
            m_MoveVel = k_left_vec * 2.0f;
            StartAnim("walk", true);
            // The spin ends: the node stands unturned where the mob landed
            // (its box follows the node, and is read before the next
            // frame places the node again).
            if (m_pNode)
            {
                m_pNode->setPosition(m_Pos);
                m_pNode->setRotation(irr::core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));
            }
        }
        else
        {
            PlaceSpinningNode();
        }
        ProcessMessage();
        UpdateAnim();
        return;

    case MOB_RUNNING_OFF:
        CheckCollideWithPlayer(0);
        if (m_State != MOB_RUNNING_OFF)
            break;
        m_MoveTime = std::max<int32_t>(0, m_MoveTime - static_cast<int32_t>(dt));
        // After a bounce, stones are ignored for 200 ms so that the mob can get clear of the one
        // it hit. Each bounce halves the speed: 2 units/s, then 1, then 0.5.
        if (m_MoveTime == 0 && StoneAhead(m_MoveVel * m_Step))
        {
            m_MoveTime = 200;
            m_MoveVel *= -0.5f;
            m_FaceDir = -m_FaceDir;
        }
        m_Pos += m_MoveVel * m_Step;
        if (Culled(GetBox(&m_Pos)))
        {
            m_State = MOB_GONE;
            SetAppear(false);
        }
        break;

    case MOB_GONE:
        // Nothing further runs for a gone mob, not even CommonEnd, and no case here brings it
        // back.
        return;

    case ACTOR_STATE_HIDDEN:
        UpdateHidden();
        break;

    default:
        break;
    }
    CommonEnd(dt);
}

void CMob::CommonEnd(long dt)
{
    if (m_HostId != -1 && m_pHost)
    {
        // The host wins over whatever movement the state made this frame. This comes before
        // CEnemy::Update so that the base frame works with the corrected position.
        m_Pos = m_pHost->m_Pos + m_HostOffset;
        if (m_StoneUid != -1 && m_pStone && m_pStone->m_State == CStone::STONE_RESTING)
            m_pStone->m_Pos = m_pHost->m_Pos + m_StoneOffset;
    }
    // Both stone tests above check the uid first, so clearing it is enough to stop m_pStone being
    // used.
    if (m_StoneUid != -1 && m_pStone && m_pStone->m_State == CStone::STONE_GONE)
        m_StoneUid = -1;
    CEnemy::Update(dt);
}

void CMob::UpdateHidden()
{
    const int level = g_pLevel ? g_pLevel->m_nLevel : -1;
    if (level != 7)
        m_ActiveRange = level == LEVEL_INDEX_FINAL_BOSS ? 8 : 1;
    aabbox3df box = GetBox(&m_Pos);
    if (m_MobType == 1)
    {
        m_Pos = m_SpawnPos;
        // Type 1 is tested with a box four times its model's, placed at the spawn point: an edge
        // at 0.5 reaches out to 2, so it returns while its own body is still out of view.
        box = aabbox3df(m_ModelBox.MinEdge * 4.0f + m_SpawnPos, m_ModelBox.MaxEdge * 4.0f + m_SpawnPos);
    }
    if (m_bWasHidden && !Culled(box))
    {
        ReInit();
        m_bWasHidden = false;
        if (m_pNode)
            m_pNode->setVisible(false);
    }
}

// ---- Contacts -----------------------------------------------------------------------

void CMob::CheckCollideWithPlayer(int face)
{
    if (face == 0)
        face = CollideWithPlayerBox2();
    if (face == 0)
        return;
    CBoy* boy = Boy();
    // Tested ahead of the fat player and the stomp, so a charged mob hurts however it is touched.
    if (m_State == MOB_ELECTRICITY && !m_bVisible)
    {
        mobs::HurtPlayer(*this);
        return;
    }
    const bool fat = PlayerIsFat();
    // Bees are not knocked away; for a fat player they fall through to Stomped below, whichever
    // face was touched.
    if (fat && !IsBee())
    {
        if (m_State != MOB_KNOCKED && m_State != MOB_SINKING)
            KnockedAway();
        return;
    }
    const int stompFace = m_bUpsideDown ? CUBE_FACE_BOTTOM : CUBE_FACE_TOP;
    // Types 2 and 10 cannot be stomped this way, and for a hanging mob the stomping face is the
    // bottom one. A contact that fails any of these conditions goes on to the hurting rules.
    if (m_MobType != 2 && m_MobType != 10 && face == stompFace && boy && boy->IsFalling() && !_is_in_water)
    {
        Stomped();
        return;
    }
    if (fat)
    {
        Stomped();
        return;
    }
    // Type 3 hurts only while walking a path with the player in front of it; touching it otherwise
    // does nothing.
    if (m_MobType == 3)
    {
        if (m_State == MOB_WALK && !m_PathList.empty() && mobs::PlayerAhead(*this))
            mobs::HurtPlayer(*this);
        return;
    }
    if (m_State != MOB_DYING)
        mobs::HurtPlayer(*this);
}

void CMob::KnockedAway()
{
    CBoy* boy = Boy();
    vector3df d;
    if (boy)
    {
        vector3df at = boy->m_Pos;
        d = boy->m_PathGraph.GetMoveDirThoughWayPoint(at, false, false);
        d.Z = 0.0f;
    }
    const vector3df player = boy ? boy->m_Pos : m_PlayerPos;
    const float away = d.X * (m_Pos.X - player.X) + d.Y * (m_Pos.Y - player.Y);
    // The player's path gives the line of the roll and the side the mob stands on gives its sign.
    // With d (1, 0), the mob at X 8 and the player at 10, away is -2 and the mob rolls at -6. With
    // no player d is zero, and the mob spins on the spot.
    m_RollDir = away < 0.0f ? -1.0f : 1.0f;
    m_MoveVel = d * (6.0f * m_RollDir);
    m_State = MOB_KNOCKED;
    m_ActionTime = 0;
    StartAnim("idle", true);
    PlayOnce(k_sfxKill + getRand(0, 2));
    // CallAttackSFX is given only a position, so the kind of effect has to be set beforehand.
    m_AttackSfxKind = 6;
    CallAttackSFX(m_Pos);
}

void CMob::Stomped()
{
    // A second contact during the death clip must not restart it or bounce the player again.
    if (m_State == MOB_DYING)
        return;
    SetDeadAnimDir();
    StartAnim("dead", false);
    m_State = MOB_DYING;
    m_ActionTime = 0;
    PlayOnce(IsBee() ? k_sfxBeeHit : k_sfxTrampled + getRand(0, 2));
    CBoy* boy = Boy();
    const bool hipDrop = boy && boy->m_Motion == MOTION_FALL_HIP;
    // The ordinary bounce: a zero payload.
    if (!hipDrop && !m_bUpsideDown)
        mobs::StompPlayer(*this, true);
    m_AttackSfxKind = 3;
    CallAttackSFX(m_Pos);
}

void CMob::Die(bool beeSound)
{
    // The effect is left to the caller, as is the choice of sound: a crush passes true for type 4
    // only, an attack for both bee types.
    SetDeadAnimDir();
    StartAnim("dead", false);
    PlayOnce(beeSound ? k_sfxBeeHit : k_sfxTrampled + getRand(0, 2));
    m_State = MOB_DYING;
    m_ActionTime = 0;
}

void CMob::CheckCollideWithOthers()
{
    // Only the first overlapping blocker counts.
    CDynamicObject* a = mobs::FirstOverlapping(*this, GetBox(), [](const CDynamicObject& o) {
        return IsBlockActorType(const_cast<CDynamicObject*>(&o));
    });
    // A blocker behind the mob is ignored; otherwise it would turn again right after turning away
    // from one it still overlaps.
    if (a && m_FaceDir.dotProduct(a->m_Pos - m_Pos) > 0.0f)
    {
        // Only the path order is reversed here. The facing follows in MOB_TURN, when the clip has
        // ended.
        m_bPathForward = !m_bPathForward;
        StartAnim("turn", false);
        m_State = MOB_TURN;
    }
}

bool CMob::IsBlockActorType(CDynamicObject* a)
{
    if (!a)
        return false;
    if (a->m_Kind == BULLET_STONE || a->m_TypeId == 51)
        return true;
    const int t = a->m_SpawnParam;
    // The type in m_SpawnParam counts only for mobs, as other actors use that field for values of
    // their own.
    return a->m_Kind == WP_MOB && (t <= 3 || t == 11 || t == 16);
}

bool CMob::CheckStandOnBox()
{
    return mobs::FirstOverlapping(*this, GetBox(), &IsBiscuit) != nullptr;
}

void CMob::CheckCollideWithBox(long dt)
{
    // Once the mob has reached the ground there is nothing left to fall onto; MOB_START clears the
    // flag.
    if (m_bLanded || !g_pLevel)
        return;
    auto boxAt = [this](const vector3df& p) {
        return m_MobType == 1 ? Moved(m_ModelBox, p) : GetBox(&p);
    };
    const aabbox3df box = boxAt(m_Pos);
    if (CDynamicObject* under = mobs::FirstOverlapping(*this, box, &IsBiscuit))
    {
        m_pBiscuit = under;
        return;
    }
    if (m_pBiscuit && m_pBiscuit->m_bActive && m_pBiscuit->GetBox().intersectsWithBox(box))
    {
        const aabbox3df b = m_pBiscuit->GetBox();
        // The top is the biscuit's position plus its box height: at Z 3 with a height of 1 the mob
        // stands at 4.
        m_Pos.Z = m_pBiscuit->m_Pos.Z + (b.MaxEdge.Z - b.MinEdge.Z);
        return;
    }

    // Falls: a short step first, then the frame's fall, each onto the
    // highest biscuit that touches the mob from below.
    const vector3df from = m_Pos;
    // From Z 5 with a 50 ms frame the heights tried are 4.9 and 4.6. If neither meets a biscuit,
    // the mob keeps the second, which is this frame's fall.
    const float tries[2] = {from.Z - 0.1f, from.Z - 8.0f * dt / 1000.0f};
    for (float z : tries)
    {
        m_Pos.Z = z;
        const aabbox3df moved = boxAt(m_Pos);
        bool found = false;
        float top = 0.0f;
        const irr::core::array<CDynamicObject*>& list = g_pLevel->m_ActiveList;
        for (irr::u32 i = 0; i < list.size(); ++i)
        {
            CDynamicObject* a = list[i];
            if (a == this || !a->m_bActive || !IsBiscuit(*a))
                continue;
            const aabbox3df b = a->GetBox();
            if (BoxesApproximateIntersects(moved, b, -0.03f) != CUBE_FACE_BOTTOM)
                continue;
            const float t = a->m_Pos.Z + (b.MaxEdge.Z - b.MinEdge.Z);
            // With several biscuits below, the highest top wins, so the mob is not set down inside
            // a taller one.
            if (!found || t > top)
                top = t, found = true;
        }
        if (found)
        {
            m_Pos.Z = top;
            break;
        }
    }
    // Only a real drop is checked against the ground; a mob lifted onto a biscuit skips this. The
    // 0.01 keeps it just above the surface it landed on.
    if (m_Pos.Z < from.Z)
    {
        vector3df hit;
        irr::core::triangle3df tri;
        if (Probe(from, m_Pos, hit, tri) & mobs::k_groundKinds)
        {
            m_Pos = hit + vector3df(0.0f, 0.0f, 0.01f);
            m_bLanded = true;
        }
    }
}

vector3df CMob::CheckCollideWithGround(vector3df from, vector3df to)
{
    from.Z += 0.01f;
    to.Z += 0.01f;
    vector3df hit;
    irr::core::triangle3df tri;
    return (Probe(from, to, hit, tri) & mobs::k_groundKinds) ? hit : vector3df();
}

// ---- Knocked away, patrol, spin ---------------------------------------------------

void CMob::UpdateRollPos(long dt)
{
    const float step = dt / 1000.0f;
    m_LastPos = m_Pos;
    // The level move is made and tested for walls first, then the fall. A wall ends the roll
    // before any fall is applied.
    m_Pos += m_MoveVel * step;
    vector3df hit;
    irr::core::triangle3df tri;
    if (Probe(m_LastPos, m_Pos, hit, tri) & COL_WALL)
    {
        // A zero velocity stays zero (normalize leaves it alone).
        m_MoveVel.normalize();
        // Backs off from the wall by a quarter of the box width: 0.5 units for a box 2 wide.
        m_Pos = hit - m_MoveVel * (0.5f * m_BoxSize.X * 0.5f);
        m_MoveTime = 0;
        m_State = MOB_SINKING;
        return;
    }
    m_Pos.Z -= 10.0f * step;
    // The probe starts 0.3 above the last height, so floor that rises a little along the roll is
    // still found and the mob is lifted onto it. With no hit it keeps the fall of 10 units/s.
    const int bits = Probe(vector3df(m_Pos.X, m_Pos.Y, m_LastPos.Z + 0.3f), m_Pos, hit, tri);
    if (bits == 0)
        return;
    m_Pos = hit + vector3df(0.0f, 0.0f, 0.01f);
    if (bits & COL_DEAD)
    {
        m_State = ACTOR_STATE_HIDDEN;
        SetAppear(false);
    }
}

bool CMob::StoneAhead(const vector3df& look)
{
    if (!g_pLevel)
        return false;
    const aabbox3df box = GetBox();
    aabbox3df swept = box;
    // The box is grown to cover both the present place and the next, so a fast step cannot jump
    // over a stone. Lowering the bottom by 2 also catches stones below the mob's feet.
    swept.addInternalBox(Moved(box, look));
    swept.MinEdge.Z -= 2.0f;
    const irr::core::array<CDynamicObject*>& list = g_pLevel->m_ActiveList;
    for (irr::u32 i = 0; i < list.size(); ++i)
    {
        CDynamicObject* a = list[i];
        if (a != this && a->m_Kind == BULLET_STONE && swept.intersectsWithBox(a->GetBox()))
            return true;
    }
    return false;
}

void CMob::Patrol()
{
    const float v = PatrolSpeed();
    bool bumped = false;
    if (m_MoveTime == 0 && StoneAhead(m_FaceDir * (m_Step * v)))
    {
        bumped = true;
        m_MoveTime = 200;
    }
    // Within 0.1 units counts as arrived. A bump is handled the same way: the ends are swapped and
    // the mob heads back, standing still for this one frame.
    if (bumped || m_Pos.getDistanceFromSQ(m_PatrolTo) <= 0.01f)
    {
        m_FaceDir = -m_FaceDir;
        std::swap(m_PatrolFrom, m_PatrolTo);
        return;
    }
    MoveToPos(m_PatrolTo, m_Step * v);
}

void CMob::PlaceSpinningNode()
{
    if (!m_pNode)
        return;
    const aabbox3df box = GetBox();
    const float h = box.MaxEdge.Z - box.MinEdge.Z;
    const vector3df centre = m_Pos + vector3df(0.0f, 0.0f, h / 2.0f);
    const float t = m_ActionTime / 1000.0f;
    irr::core::quaternion r;
    if (m_State == MOB_THROWN)
    {
        // Two turns per second: at 0.5 s the angle is a full circle.
        r = irr::core::quaternion(-(4.0f * k_pi * t), 0.0f, 0.0f);
    }
    else
    {
        // Rounding can push the product just past 1, and acos would then return NaN and spoil the
        // node's rotation.
        const float d = std::max(-1.0f, std::min(1.0f, m_FaceDir.dotProduct(k_right_vec)));
        r = irr::core::quaternion(-(4.0f * k_pi * t * m_RollDir), std::acos(d), 0.0f);
    }
    irr::core::matrix4 toCentre, rot, down;
    toCentre.setTranslation(centre);
    r.getMatrix(rot);
    down.setTranslation(vector3df(0.0f, 0.0f, -h / 2.0f));
    // Read from the right: drop by half the height, rotate, then move to the centre. Unturned,
    // this gives m_Pos back; after half a turn with a height of 2 the node's origin is 2 above
    // m_Pos. Setting the rotation alone would swing the mob about its feet.
    const irr::core::matrix4 m = toCentre * rot * down;
    m_pNode->setPosition(m.getTranslation());
    m_pNode->setRotation(r);
}

// ---- Messages -------------------------------------------------------------------------

void CMob::TurnIntoStone()
{
    const bool bee = IsBee();
    // A mob hit in the air leaves a stone that must drop instead of hanging where it was made.
    const bool falls = bee || m_State == MOB_RESPAWN_JUMP || m_State == MOB_APPEAR_FLIGHT || m_State == MOB_THROWN;
    const bool made = SpawnStone(!bee, !bee);
    // m_pStone is looked at only if this call made a stone, as it may still hold one from earlier.
    CStone* stone = made ? dynamic_cast<CStone*>(m_pStone) : nullptr;
    if (stone && falls)
        mobs::DropStone(*stone);
    if (bee)
        PlayOnce(k_sfxBeeHit);
    else if (!falls && !PlayerIsFat())
        PlayOnce(k_sfxKill + getRand(0, 2));
    if (stone && m_bOnBiscuit)
        stone->m_bFallToGround = true;
    if (stone && m_bUpsideDown)
        mobs::HangStone(*stone);
    // The mob is hidden whether or not a stone was made.
    SetAppear(false);
    m_State = ACTOR_STATE_HIDDEN;
}

void CMob::OnMessage(MsgObject* msg)
{
    const bool bee = IsBee();
    const bool finalBoss = g_pLevel && g_pLevel->m_nLevel == LEVEL_INDEX_FINAL_BOSS;
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
    {
        const int kind = msg->GetAttackKind();
        if (finalBoss && bee && m_AttackSfxKind != 3)
        {
            const int kept = m_AttackSfxKind;
            m_AttackSfxKind = 6;
            CallAttackSFX(k_noPos);
            m_AttackSfxKind = kept;
        }
        m_AttackSfxKind = kind;
        if (m_MobType == 3 && kind != ATTACK_FIRE_BALL && kind != ATTACK_SHOT)
        {
            // The shield: only a hit from behind counts.
            vector3df mine = m_FaceDir;
            vector3df his = g_pLevel && g_pLevel->m_pPlayer ? g_pLevel->m_pPlayer->m_FaceDir : vector3df();
            if (!IsZero(mine))
                mine.normalize();
            if (!IsZero(his))
                his.normalize();
            // Facing the same way means the player is behind: both at (1, 0, 0) gives 1 and the
            // hit counts, face to face gives -1 and it is dropped. A zero facing gives 0 and also
            // blocks.
            if (mine.dotProduct(his) <= 0.0f)
                break;
        }
        CallAttackSFX(k_noPos);
        // An ordinary hit makes a stone, except from a bee on the final boss level, which simply
        // dies.
        if (kind != ATTACK_NORMAL || (bee && finalBoss))
            Die(bee);
        else
            TurnIntoStone();
        break;
    }
    case MSG_CRUSHED:
        if (m_bVisible)
            Die(m_MobType == 4);
        break;
    case MSG_TOUCH:
        // The payload is the complement of the face wanted here. A payload of -1 becomes 0, which
        // makes the method find the face from the boxes.
        CheckCollideWithPlayer(~msg->m_Extra.m_Int);
        break;
    case MSG_APPEAR:
        if (m_MobType == 16)
        {
            if (m_bEnable)
                break;
            // Type 16 appears where it stands: the next frame runs MOB_START, now enabled. A
            // second signal is ignored.
            m_State = MOB_START;
            m_bEnable = true;
            CMainGame* game = getGame();
            SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
            SFX_PARTICLE* flash = fx ? fx->getParticle(PARTICLE_HIT) : nullptr;
            // A flash still playing for something else is left alone.
            if (flash && flash->timer == SFX_TIMER_IDLE)
            {
                flash->timer = SFX_TIMER_START;
                flash->setPosition(m_Pos + vector3df(0.0f, 0.0f, 0.5f), 1.5f);
            }
        }
        else
        {
            // ReInit has to come first, or it could undo the flag, state and position set below.
            ReInit();
            m_bEnable = true;
            m_State = MOB_APPEAR_FLIGHT;
            m_Pos = msg->m_Extra.m_Vec;
            StartAnim("idle", false);
            // Toward the start of the path, or the spawn point without one.
            m_TargetPos = m_PathList.empty() ? m_SpawnPos : (*m_PathList.begin())->m_Start;
            vector3df d = m_TargetPos - m_Pos;
            if (!IsZero(d))
                d.normalize();
            m_MoveVel = d * 10.0f;
        }
        break;
    case MSG_DISAPPEAR:
        m_State = ACTOR_STATE_HIDDEN;
        SetAppear(false);
        break;
    case MSG_RESPAWN:
        // A mob still in play ignores the signal, so it is not pulled out of its walk.
        if (m_State != ACTOR_STATE_HIDDEN)
            break;
        ReInit();
        m_State = MOB_RESPAWN_JUMP;
        m_Pos = msg->m_Extra.m_Vec;
        StartAnim("idle", false);
        break;
    default:
        break;
    }
    CEnemy::OnMessage(msg);
}
