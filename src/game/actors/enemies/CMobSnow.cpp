/*
 * Runs an actor with two interchangeable models, its own in entry 0 and a snowman in entry 1, and
 * swaps node, timeline, texture and box together when a snowball hits it. Update holds the state
 * machine: idling and turning alternate until a player ahead leads to aiming, tossing and
 * throwing, while OnMessage forces the snowman and dying states from outside. The ball is borrowed
 * from the level's pool and held in m_pSnowBall until it is thrown or dropped. ReInit has to set
 * up both entries before a swap can change the model.
 */
#include "CMobSnow.h"

#include <cmath>

#include "CDynamicPlatform.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CStone.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "MobSupport.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;

namespace
{

const int k_sfxThrow = 53;
const int k_snowmanModel = 85;
const char* const k_snowmanTexture = "snow_man.tga";

// The order matters: Update tests YETI_START to YETI_SNOWMAN as a range, and OnMessage uses
// YETI_SHAKE as an upper bound.
enum
{
    YETI_START = 0,
    YETI_IDLE = 1,
    YETI_TURN = 2,
    YETI_AIM = 3,
    YETI_TOSS = 4,
    YETI_THROW = 5,
    YETI_SNOWMAN = 6,
    YETI_SHAKE = 7,
    YETI_DYING = 8
};

const irr::core::aabbox3df k_defaultBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);

Scene3d* LevelScene()
{
    CLevel* level = CDynamicObject::g_pLevel;
    return level ? level->m_pScene : nullptr;
}

} // namespace

CMobSnow::CMobSnow(int typeId)
    : CEnemy(typeId), m_ThrowTime(0), m_pSnowBall(nullptr), m_pSnowMeshNode{}, m_pSnowRootNode{},
      m_pSnowTimeline{}, m_pSnowTexture{}, m_SnowModelBox{k_defaultBox, k_defaultBox},
      m_SnowMeshType(SNOW_MESH_YETI), m_bSnowMeshReady(false)
{
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxThrow);
}

CMobSnow::~CMobSnow()
{
    if (!m_bSnowMeshReady)
        return;
    // Not hung anywhere: the level root may be gone already.
    UseMesh(SNOW_MESH_YETI, false);
    // Deleted only after the swap above, when the actor's node, mesh and timeline have gone back
    // to entry 0.
    ISceneNode*& snowman = m_pSnowRootNode[SNOW_MESH_SNOWMAN];
    if (snowman)
    {
        if (snowman->getParent())
            snowman->remove();
        DeleteSceneNode(snowman);
    }
    // Every yeti took the same cached texture: the driver finds it only the
    // first time and ignores the other removals.
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    if (driver && m_pSnowTexture[SNOW_MESH_SNOWMAN])
        driver->removeTexture(m_pSnowTexture[SNOW_MESH_SNOWMAN]);
    m_pSnowTexture[SNOW_MESH_SNOWMAN] = nullptr;
}

void CMobSnow::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp)
        return;
    for (int k = 0; res && k < wp->linkCount; ++k)
    {
        WAYPOINT* linked = res->GetLinkedWaypoint(wp, k);
        if (linked && linked->kind == WP_PLATFORM)
        {
            m_HostId = linked->id;
            // Measured from the platform's way point, not from where the platform is now: a yeti
            // at (10, 0, 5) linked to (8, 0, 4) keeps (2, 0, 1), which Update adds to the moving
            // platform's position.
            m_HostOffset = m_Pos - linked->pos;
            break;
        }
    }
    CEnemy::InitializePathList(wp, res, once);
}

void CMobSnow::ReInit()
{
    CEnemy::ReInit();
    // Entry 0 is copied from the actor's current model, so this must happen while that is still
    // the yeti. A second run as a snowman would record the wrong model there.
    if (!m_bSnowMeshReady)
        SetUpMeshes();
    SetSnowMeshType(SNOW_MESH_YETI);
}

void CMobSnow::SetUpMeshes()
{
    m_pSnowMeshNode[0] = m_pMeshNode;
    m_pSnowRootNode[0] = m_pNode;
    m_pSnowTimeline[0] = m_pTimeline;
    if (m_pMeshNode && m_pMeshNode->getMaterialCount() > 0)
        m_pSnowTexture[0] = m_pMeshNode->getMaterial(0).TextureLayer[0].Texture;
    if (m_pNode)
        m_SnowModelBox[0] = m_ModelBox;
    if (Scene3d* scene = LevelScene())
    {
        scene->LoadMeshSceneNode(k_snowmanModel, m_pSnowTimeline[1], m_pSnowMeshNode[1], m_pSnowRootNode[1]);
        if (m_pSnowTimeline[1])
        {
            // After a swap this timeline is the actor's own, so its callback is bound to the same
            // actor.
            m_pSnowTimeline[1]->Callback = &CDynamicObject::AnimCtrlCallback;
            m_pSnowTimeline[1]->CallbackUserData = this;
        }
        // Loaded at the origin, unturned: its box is the model's.
        if (ISceneNode* source = ModelBoxNode(m_pSnowRootNode[1], m_pSnowMeshNode[1]))
            m_SnowModelBox[1] = source->getTransformedBoundingBox();
    }
    if (irr::video::IVideoDriver* driver = getGame()->m_pDriver)
        m_pSnowTexture[1] = driver->getTexture(k_snowmanTexture);
    // Set even if the snowman failed to load, so loading is not tried again; UseMesh then finds a
    // null root and leaves the model alone.
    m_bSnowMeshReady = true;
}

void CMobSnow::SetSnowMeshType(int t)
{
    // Also guards the arrays, since UseMesh indexes them with t unchecked.
    if (t == m_SnowMeshType || (t != SNOW_MESH_YETI && t != SNOW_MESH_SNOWMAN))
        return;
    UseMesh(t, true);
}

void CMobSnow::UseMesh(int t, bool attach)
{
    // Without a model to change to (none loaded) only the kind changes.
    if (m_bSnowMeshReady && m_pSnowRootNode[t] && m_pSnowRootNode[t] != m_pNode)
    {
        // The old model is only unhooked from its parent; its array entry still points to it for
        // the swap back.
        if (m_pNode && m_pNode->getParent())
            m_pNode->remove();
        m_pMeshNode = m_pSnowMeshNode[t];
        m_pNode = m_pSnowRootNode[t];
        m_pTimeline = m_pSnowTimeline[t];
        if (m_pSnowTexture[t])
            SetMeshTexture(m_pSnowTexture[t]);
        Scene3d* scene = LevelScene();
        if (attach && scene && scene->m_pLevelRoot && !m_pNode->getParent())
            scene->m_pLevelRoot->addChild(m_pNode);
        m_ModelBox = m_SnowModelBox[t];
        SetCurFrame(0.0f);
        // The model box has changed although the actor has not moved, so the world box is flagged
        // before it is updated.
        m_bBoxDirty = true;
        UpdateBBox();
    }
    m_SnowMeshType = t;
}

void CMobSnow::ReUpdate()
{
    if (m_State == ACTOR_STATE_HIDDEN)
        m_bWasHidden = true;
}

CDynamicObject* CMobSnow::FindHost()
{
    if (!g_pLevel || m_HostId == -1)
        return nullptr;
    return g_pLevel->FindObjAs<CDynamicPlatform>(g_pLevel->GetObjUidOnWaypiont(m_HostId));
}

void CMobSnow::Update(long dt)
{
    switch (m_State)
    {
    case YETI_START:
        SetAppear(true);
        m_State = YETI_IDLE;
        m_ThrowTime = 0;
        StartAnim("idle", true);
        if (m_HostId != -1)
            m_pHost = FindHost();
        break;
    case YETI_IDLE:
    {
        m_ThrowTime += dt;
        if (m_ThrowTime > 2250)
        {
            m_State = YETI_TURN;
            StartAnim("turn", false);
            m_ThrowTime = 0;
        }
        CDynamicObject* player = mobs::Player();
        // The height test is strict: a yeti at Z = 5 reacts to a player above 3 and below 7.
        if (player && mobs::PlayerAhead(*this) && std::fabs(player->m_Pos.Z - m_Pos.Z) < 2.0f)
        {
            m_State = YETI_AIM;
            m_ThrowTime = 0;
        }
        break;
    }
    case YETI_TURN:
        if (IsCurAnimFinished())
        {
            StartAnim("idle", true);
            m_State = YETI_IDLE;
            // Turned only when the clip has ended, so the next idle state looks for the player on
            // the new side.
            m_FaceDir = -m_FaceDir;
        }
        break;
    case YETI_AIM:
        m_ThrowTime += dt;
        // The player is not checked again during this second: once aiming, the yeti throws even if
        // the player has left.
        if (m_ThrowTime > 1000)
        {
            m_ThrowTime = 0;
            m_State = YETI_TOSS;
            StartAnim("toss", false);
            SpawnSnowBall();
        }
        break;
    case YETI_TOSS:
        m_ThrowTime += dt;
        if (m_CurAnimName == "toss")
        {
            if (m_ThrowTime > 350)
            {
                mobs::PlayOnce(k_sfxThrow);
                // Keeps the sound from repeating in the same toss: the timer would need more than
                // 5350 ms to pass 350 again, and the clip's end resets it to 0.
                m_ThrowTime = -5000;
            }
            PlaceHeldBall();
        }
        if (IsCurAnimFinished())
        {
            m_ThrowTime = 0;
            m_State = YETI_THROW;
            StartAnim("toss_1", false);
            // The ball has followed the hands up to this frame; from here it flies by its own
            // velocity.
            ThrowSnowBall();
        }
        break;
    case YETI_THROW:
        if (IsCurAnimFinished())
        {
            m_State = YETI_IDLE;
            StartAnim("idle", true);
        }
        break;
    case YETI_SNOWMAN:
        m_ThrowTime += dt;
        if (m_ThrowTime > 3000)
        {
            m_ThrowTime = 0;
            m_State = YETI_SHAKE;
            StartAnim("shake", false);
        }
        break;
    case YETI_SHAKE:
        if (IsCurAnimFinished())
        {
            m_State = YETI_IDLE;
            // The swap comes before StartAnim because it replaces the timeline and resets the
            // frame, so "idle" has to start on the yeti's model.
            SetSnowMeshType(SNOW_MESH_YETI);
            StartAnim("idle", true);
            SetAppear(true);
        }
        break;
    case YETI_DYING:
        m_bVisible = false;
        m_bActive = false;
        if (IsCurAnimFinished())
        {
            SetAppear(false);
            m_State = ACTOR_STATE_HIDDEN;
        }
        // Die, the stomp and the crush leave the ball in hand, so it is given up here. Later
        // frames find no ball and do nothing.
        DropHeldBall();
        break;
    case ACTOR_STATE_HIDDEN:
        if (m_bWasHidden)
        {
            ReInit();
            m_bWasHidden = false;
        }
        break;
    default:
        break;
    }

    // A snowman is harmless to touch, and the range leaves out the shaking and dying states.
    if (m_SnowMeshType == SNOW_MESH_YETI && m_State >= YETI_START && m_State <= YETI_SNOWMAN &&
        FastCollideWithPlayerBox())
        mobs::HurtPlayer(*this);
    if (m_HostId != -1 && m_pHost)
    {
        m_Pos = m_pHost->m_Pos + m_HostOffset;
        // Only a resting stone rides along; in its other states it keeps its own position.
        if (m_StoneUid != -1 && m_pStone && m_pStone->m_State == CStone::STONE_RESTING)
            m_pStone->m_Pos = m_pHost->m_Pos + m_StoneOffset;
    }
    CEnemy::Update(dt);
}

void CMobSnow::SpawnSnowBall()
{
    // Cleared first, so that with no free ball the toss plays empty-handed and the later steps
    // skip their work.
    m_pSnowBall = nullptr;
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_SNOWBALL) : -1;
    CDynamicObject* ball = uid == -1 ? nullptr : g_pLevel->FindObj(uid);
    if (!ball)
        return;
    m_pSnowBall = ball;
    ball->m_Pos = m_Pos;
    ball->SetAppear(true);
    ball->m_MoveVel = vector3df();
    ball->m_FaceDir = m_FaceDir;
    // The ball is shown, yet this state marks it as held: DropHeldBall cancels a ball only while
    // it is in this state, and ThrowSnowBall replaces it with 0.
    ball->m_State = ACTOR_STATE_HIDDEN;
    ball->m_SpawnParam = 0;
}

void CMobSnow::ThrowSnowBall()
{
    CDynamicObject* ball = m_pSnowBall;
    if (!ball)
        return;
    // One facing length ahead and 0.6 up: a yeti at (10, 0, 2) facing (1, 0, 0) releases the ball
    // at (11, 0, 2.6) with velocity (3.5, 0, 0).
    ball->m_Pos = m_Pos + m_FaceDir + vector3df(0.0f, 0.0f, 0.6f);
    ball->m_MoveVel = m_FaceDir * 3.5f;
    ball->m_FaceDir = m_FaceDir;
    ball->m_State = 0;
    // Thrown, the ball is no longer this yeti's: the pool may lend it to
    // another one.
    m_pSnowBall = nullptr;
}

void CMobSnow::PlaceHeldBall()
{
    if (!m_pSnowBall || !m_pNode)
        return;
    ISceneNode* left = m_pNode->getSceneNodeFromName("Bip01_L_Hand");
    ISceneNode* right = m_pNode->getSceneNodeFromName("Bip01_R_Hand");
    if (!left || !right)
        return;
    // Absolute positions are cached in the nodes, so both hands are refreshed before they are
    // read. The ball then sits at their midpoint.
    left->updateAbsolutePosition(false);
    right->updateAbsolutePosition(false);
    m_pSnowBall->m_Pos = (left->getAbsolutePosition() + right->getAbsolutePosition()) * 0.5f;
}

void CMobSnow::DropHeldBall()
{
    // A ball in another state is already flying or in other use and must not be cancelled from
    // here.
    if (!m_pSnowBall || m_pSnowBall->m_State != ACTOR_STATE_HIDDEN)
        return;
    SendMsg(MSG_DISAPPEAR, m_pSnowBall->m_ActorUid, nullptr);
    m_pSnowBall = nullptr;
}

void CMobSnow::Die()
{
    m_State = YETI_DYING;
    CallAttackSFX(m_Pos);
    StartAnim("dead", false);
}

void CMobSnow::OnMessage(MsgObject* msg)
{
    // Read before the switch, because handling an attack may change the model while the later
    // tests are about the one that was hit.
    const bool yeti = m_SnowMeshType == SNOW_MESH_YETI;
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
    {
        const int k = msg->GetAttackKind();
        m_AttackSfxKind = k;
        // A snowball that hits a snowman fails this test and kills it in the next branch.
        if (yeti && k == ATTACK_SNOWBALL)
        {
            SetSnowMeshType(SNOW_MESH_SNOWMAN);
            m_State = YETI_SNOWMAN;
            StartAnim("idle", true);
            m_ThrowTime = 0;
            // The sender is the snowball itself, which is used up by the hit.
            SendMsg(MSG_DISAPPEAR, msg->m_SenderUid, nullptr);
            DropHeldBall();
        }
        else if (k != ATTACK_NORMAL)
        {
            // The yeti's model is put back first, so that "dead" plays on it and not on the
            // snowman.
            SetSnowMeshType(SNOW_MESH_YETI);
            Die();
        }
        else
        {
            SpawnStone(true, true);
            SetAppear(false);
            m_State = ACTOR_STATE_HIDDEN;
            // This path goes straight to hidden and never passes through YETI_DYING, where a held
            // ball would otherwise be dropped.
            if (yeti)
                DropHeldBall();
        }
        break;
    }
    case MSG_TOUCH:
        if (!yeti || m_State == YETI_SHAKE)
            break;
        if (msg->m_Extra.m_Int == CUBE_FACE_BOTTOM)
        {
            m_State = YETI_DYING;
            StartAnim("dead", false);
            mobs::StompPlayer(*this, false);
        }
        else
        {
            mobs::HurtPlayer(*this);
        }
        break;
    case MSG_CRUSHED:
        // The upper bound keeps a crush from restarting the death of a yeti that is dying or
        // hidden.
        if (yeti && m_State <= YETI_SHAKE)
        {
            m_State = YETI_DYING;
            StartAnim("dead", false);
        }
        break;
    default:
        break;
    }
    CEnemy::OnMessage(msg);
}
