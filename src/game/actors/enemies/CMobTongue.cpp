/*
 * Drives a mob and its tongue, a separate actor with the next UID, through one cycle: a first
 * wait, then blowing out, blowing and resting in turn. SetState and PlayAnim write to both actors,
 * which keeps them in step once the first wait is over. A blocked tongue turns blowing into
 * suffocation, with a borrowed texture that RestoreTexture takes off again at the end of the
 * suffocation, on death or on a restart. A host platform, if linked, carries the mob and the
 * tongue with it.
 */
#include "CMobTongue.h"

#include "CBoy.h"
#include "CDynamicPlatform.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CTongue.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "MobSupport.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

// The order matters: TONGUE_FIRST_WAIT comes first in time but closes the range of living states,
// which Update and OnMessage test by comparison. Dying and hidden must stay above it.
enum
{
    TONGUE_START = 0,
    TONGUE_BLOWING_OUT = 1,
    TONGUE_BLOWING = 2,
    TONGUE_SUFFOCATING = 3,
    TONGUE_RESTING = 4,
    TONGUE_FIRST_WAIT = 5,
    TONGUE_DYING = 6
};

const int32_t k_firstWaitMs = 500;
const int32_t k_suffocateMs = 3000;
const char* const k_suffocateTexture = "NO_4.tga";

irr::video::IVideoDriver* Driver()
{
    return getGame()->m_pDriver;
}

} // namespace

CMobTongue::CMobTongue(int typeId, int blowDuration)
    : CEnemy(typeId), m_BlowDuration(blowDuration != 0 ? blowDuration : 3000), m_TongueTime(0), m_TongueUid(-1),
      m_pTongue(nullptr), m_pSuffocateTexture(nullptr), m_pSavedTexture(nullptr)
{
    m_ActiveRange = 1;
    if (irr::video::IVideoDriver* driver = Driver())
        m_pSuffocateTexture = driver->getTexture(k_suffocateTexture);
    // Every tongue mob removes the shared texture from the driver's cache;
    // its own reference keeps it alive until the last of them is gone.
    if (m_pSuffocateTexture)
        m_pSuffocateTexture->grab();
}

CMobTongue::~CMobTongue()
{
    if (!m_pSuffocateTexture)
        return;
    // Taken out of the cache while the mob's own reference still keeps the pointer valid; that
    // reference is given up last.
    if (irr::video::IVideoDriver* driver = Driver())
        driver->removeTexture(m_pSuffocateTexture);
    m_pSuffocateTexture->drop();
}

void CMobTongue::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    if (!wp || !res)
        return;
    mobs::ForEachLink(
        wp, res,
        [this](const WAYPOINT& host) {
            m_HostId = host.id;
            m_HostOffset = m_Pos - host.pos;
        },
        [this](const WAYPOINT& point) {
            // Height is ignored so the facing stays level: from (10, 0, 2) to (13, 4, 9) gives (3,
            // 4, 0), then (0.6, 0.8, 0). A point straight above gives zero and leaves the facing
            // as it was.
            const vector3df d(point.pos.X - m_Pos.X, point.pos.Y - m_Pos.Y, 0.0f);
            if (!mobs::IsZero(d))
                m_FaceDir = vector3df(d).normalize();
        });
    m_StartFaceDir = m_FaceDir;
}

void CMobTongue::SetState(int state)
{
    m_State = state;
    // With no tongue found, the mob goes through the same states alone.
    if (m_pTongue)
        m_pTongue->m_State = state;
}

void CMobTongue::PlayAnim(const char* name, bool loop)
{
    StartAnim(name, loop);
    if (m_pTongue)
        m_pTongue->StartAnim(name, loop);
}

void CMobTongue::RestoreTexture()
{
    if (!m_pMeshNode || m_pMeshNode->getMaterialCount() == 0)
        return;
    // Acts only while the suffocation texture is on, so callers may use it in any state without
    // putting back a texture that was never saved.
    if (m_pMeshNode->getMaterial(0).TextureLayer[0].Texture == m_pSuffocateTexture)
        SetMeshTexture(m_pSavedTexture);
    m_pSavedTexture = nullptr;
}

void CMobTongue::Update(long dt)
{
    int32_t& t = m_TongueTime;
    switch (m_State)
    {
    case TONGUE_START:
        SetAppear(true);
        t = 0;
        m_TongueUid = static_cast<int32_t>(m_ActorUid) + 1;
        m_pTongue = g_pLevel ? g_pLevel->FindObjAs<CTongue>(m_TongueUid) : nullptr;
        // The tongue leaves its own start by itself: it makes itself a
        // platform there, which a state pushed over it would skip.
        m_State = TONGUE_FIRST_WAIT;
        if (m_HostId != -1 && g_pLevel)
            m_pHost = g_pLevel->FindObjAs<CDynamicPlatform>(g_pLevel->GetObjUidOnWaypiont(m_HostId));
        // A restart in the middle of a suffocation shows the mob's own face.
        RestoreTexture();
        break;
    case TONGUE_FIRST_WAIT:
        t += dt;
        if (t > k_firstWaitMs)
        {
            SetState(TONGUE_BLOWING_OUT);
            t = 0;
            PlayAnim("blow_out", false);
        }
        break;
    case TONGUE_BLOWING_OUT:
        if (IsCurAnimFinished())
        {
            PlayAnim("blowing", true);
            SetState(TONGUE_BLOWING);
        }
        break;
    case TONGUE_BLOWING:
        // Starts from 0: the timer was cleared on leaving the last timed state, and neither
        // blowing out nor resting adds to it.
        t += dt;
        if (t > m_BlowDuration)
        {
            PlayAnim("rest", false);
            SetState(TONGUE_RESTING);
            t = 0;
        }
        break;
    case TONGUE_SUFFOCATING:
        t += dt;
        if (t > k_suffocateMs)
        {
            SetState(TONGUE_RESTING);
            PlayAnim("rest", false);
            t = 0;
            RestoreTexture();
        }
        break;
    case TONGUE_RESTING:
        if (IsCurAnimFinished())
        {
            SetState(TONGUE_BLOWING_OUT);
            PlayAnim("blow_out", false);
        }
        break;
    case TONGUE_DYING:
        m_bActive = false;
        if (IsCurAnimFinished())
            SetState(ACTOR_STATE_HIDDEN);
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        if (m_bWasHidden)
        {
            m_bWasHidden = false;
            ReInit();
            // Sends the tongue back to its start as well, so that it makes itself a platform
            // again.
            SetState(TONGUE_START);
        }
        break;
    default:
        break;
    }

    if (m_HostId != -1 && m_pHost)
    {
        const vector3df at = m_pHost->m_Pos + m_HostOffset;
        m_Pos = at;
        if (m_pTongue)
        {
            // The old position is saved before the move, so the difference between the two is the
            // tongue's step in this frame.
            m_pTongue->m_LastPos = m_pTongue->m_Pos;
            m_pTongue->m_Pos = at;
        }
        if (m_pStone && m_StoneUid != -1 && m_pStone->m_State == 1)
            m_pStone->m_Pos = m_pHost->m_Pos + m_StoneOffset;
    }
    if (m_State >= TONGUE_START && m_State <= TONGUE_FIRST_WAIT && FastCollideWithPlayerBox())
        mobs::HurtPlayer(*this);
    CEnemy::Update(dt);
}

void CMobTongue::ReUpdate()
{
    mobs::MarkIfHidden(*this);
}

void CMobTongue::Die(const char* clip)
{
    SetState(TONGUE_DYING);
    // Played on the mob alone, unlike PlayAnim: the tongue gets the dying state but not this clip.
    StartAnim(clip, false);
    RestoreTexture();
}

void CMobTongue::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
    {
        // Hits during set-up, dying or hiding are dropped, so one death cannot leave two stones.
        if (m_State < TONGUE_BLOWING_OUT || m_State > TONGUE_FIRST_WAIT)
            return;
        const int kind = msg->GetAttackKind();
        m_AttackSfxKind = kind;
        CallAttackSFX(mobs::k_noPos);
        Die("roll");
        m_bVisible = false;
        if (kind == ATTACK_NORMAL)
            SpawnStone(true, true);
        break;
    }
    case MSG_TONGUE_BLOCKED:
        // Accepted only while blowing. A repeat during suffocation would save the suffocation
        // texture as the mob's own, and RestoreTexture could not bring the face back.
        if (m_State != TONGUE_BLOWING)
            return;
        SetState(TONGUE_SUFFOCATING);
        PlayAnim("suffocate", true);
        m_TongueTime = 0;
        m_pSavedTexture = SetMeshTexture(m_pSuffocateTexture);
        break;
    case MSG_TOUCH:
        if (m_State == TONGUE_DYING || m_State == ACTOR_STATE_HIDDEN)
            return;
        if (msg->m_Extra.m_Int != CUBE_FACE_BOTTOM)
        {
            mobs::HurtPlayer(*this);
            return;
        }
        {
            CBoy* boy = mobs::Boy();
            Die("dead");
            // The mob dies either way; a player in MOTION_FALL_HIP is only spared the StompPlayer
            // call.
            if (!boy || boy->m_Motion != MOTION_FALL_HIP)
                mobs::StompPlayer(*this, false);
        }
        break;
    default:
        break;
    }
}
