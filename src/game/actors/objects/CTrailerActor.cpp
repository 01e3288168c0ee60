/*
 * Plays the poses and straight moves of cut-scene puppets. ClipOf turns a kind and a pose number
 * into a clip, and StartCurAnim starts it by name or by index. SetManualMoveState hands the move
 * to the base class and enters TRAILER_MOVING, where Update advances it until the base sets
 * m_ManualMoveTime to -1.
 */
#include "CTrailerActor.h"

#include "CGameResource.h"
#include "CLevel.h"
#include "ISceneNode.h"

using irr::core::vector3df;

namespace
{
//! The kinds whose clips differ from the plain "idle" and "laugh".
enum
{
    KIND_WIZARD = 0,
    KIND_BOY = 10,
    KIND_GIRL = 11,
    KIND_SPRITE = 12
};

//! A pose's clip: by name, or (kind 12) by sprite animation index.
struct PoseClip
{
    const char* name;
    int index;
};

//! The clip of pose for kind; a null name and index -1 for none.
PoseClip ClipOf(int kind, int pose)
{
    // Kind 10 in pose 4 gives "boy_looking", while kind 12 gives a null name and index 1. Poses 5
    // and 10 have one clip name for all kinds.
    switch (pose)
    {
    case 0:
        switch (kind)
        {
        case KIND_WIZARD: return {"idle_air_l", -1};
        case KIND_BOY: return {"boy_knee", -1};
        case KIND_GIRL: return {"girl_knee", -1};
        case KIND_SPRITE: return {nullptr, 0};
        default: return {"idle", -1};
        }
    case 4:
        switch (kind)
        {
        case KIND_WIZARD: return {"attack_fire_l", -1};
        case KIND_BOY: return {"boy_looking", -1};
        case KIND_GIRL: return {"girl_looking", -1};
        case KIND_SPRITE: return {nullptr, 1};
        default: return {"idle", -1};
        }
    case 5:
        return {"imprison", -1};
    case 10:
        return {"soak", -1};
    case 24:
        switch (kind)
        {
        case KIND_WIZARD: return {"laugh_l", -1};
        case KIND_BOY: return {"boy_lookup", -1};
        case KIND_GIRL: return {"girl_lookup", -1};
        default: return {"laugh", -1};
        }
    default:
        return {nullptr, -1};
    }
}

void Hide(irr::scene::ISceneNode* node)
{
    // The node searches may come back empty, so null is accepted.
    if (node)
        node->setVisible(false);
}
} // namespace

CTrailerActor::CTrailerActor(int typeId, int actorKind) : CDynamicObject(typeId), m_ActorKind(actorKind)
{
    m_ActiveRange = 0;
    // -1 stands for no pending pose and, in the next field, for no move; Update tests both.
    m_ManualMoveNextAnim = -1;
    m_ManualMoveTime = -1;
}

CTrailerActor::~CTrailerActor() {}

void CTrailerActor::StartCurAnim(int pose, bool loop)
{
    const PoseClip clip = ClipOf(m_ActorKind, pose);
    if (clip.name)
        StartAnim(clip.name, loop);
    else if (clip.index >= 0)
        StartAnim(clip.index, loop);
}

void CTrailerActor::Update(long dt)
{
    switch (m_State)
    {
    case TRAILER_INIT:
        m_State = TRAILER_IDLE;
        if (m_pNode && m_ActorKind == KIND_WIZARD)
            Hide(m_pNode->getSceneNodeFromType(irr::scene::ESNT_BILLBOARD));
        // These parts are hidden only in levels after the final boss index.
        if (m_pNode && m_ActorKind == KIND_GIRL && g_pLevel && g_pLevel->m_nLevel > LEVEL_INDEX_FINAL_BOSS)
        {
            Hide(m_pNode->getSceneNodeFromName("Cylinder01"));
            Hide(m_pNode->getSceneNodeFromName("Object01"));
        }
        StartCurAnim(0, true);
        break;
    case TRAILER_MOVING:
        m_MoveClock += static_cast<int32_t>(dt);
        // The base move: on arrival it takes back the overshoot, stands at
        // the target, lets the cut-scene go on and ends (time -1).
        UpdateManualMove(dt);
        if (m_ManualMoveTime == -1)
        {
            // The clip playing goes on.
            m_State = TRAILER_IDLE;
            // Clearing the pending pose keeps it from being started by a later move's end of clip.
            m_ManualMoveNextAnim = -1;
        }
        else if (m_ManualMoveNextAnim != -1 && IsCurAnimFinished())
            StartCurAnim(m_ManualMoveNextAnim, true);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CTrailerActor::InitializePathList(WAYPOINT* wp, CGameResource*, bool)
{
    // Set before the null test, so a puppet without a link also gets its spawn point.
    m_SpawnPos = m_Pos;
    if (!wp)
        return;
    vector3df d = wp->pos - m_Pos;
    // A way point straight above or below leaves no horizontal length, and the facing is not
    // changed.
    d.Z = 0.0f;
    if (d.getLengthSQ() > 0.0f)
        m_FaceDir = d.normalize();
}

void CTrailerActor::ReInit()
{
    CDynamicObject::ReInit();
    // Hiding comes last, so it holds whatever the base restart does to the visibility.
    SetAppear(false);
}

void CTrailerActor::SetManualMoveState(vector3df from, vector3df to, long ms, int pose, int nextPose, bool loop)
{
    CDynamicObject::SetManualMoveState(from, to, ms, pose, nextPose, loop);
    m_State = TRAILER_MOVING;
    StartCurAnim(pose, loop);
    // The clock starts again with each move, also when one replaces a move still under way.
    m_MoveClock = 0;
}
