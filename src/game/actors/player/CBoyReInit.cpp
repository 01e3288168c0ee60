// Putting the player into play: the form models and gravity zones loaded
// with the first start, the restart at the level's start or at the last
// check point, and setting him onto the ground.

#include "CBoy.h"

#include <cmath>
#include <cstdio>

#include "ActorFlags.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "SMaterial.h"
#include "Scene3d.h"
#include "UserData.h"
#include "line3d.h"
#include "triangle3d.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;

namespace
{
//! Beyond 1e-6 on some axis.
bool nonZero(const vector3df& v)
{
    // Each axis is tested by itself, so (0, 0, 0.5) counts as set. ReInit and TakeSavedCheckPoint
    // use this to tell a given position from a zero one, which stands for none.
    return std::fabs(v.X) > 1e-6f || std::fabs(v.Y) > 1e-6f || std::fabs(v.Z) > 1e-6f;
}

// A null timeline is passed over, so the loaders' results can be handed in unchecked; the actor
// travels as the callback's user data.
void hookTimeline(irr::scene::ITimelineController* timeline, CDynamicObject* actor)
{
    if (!timeline)
        return;
    timeline->Callback = &CDynamicObject::AnimCtrlCallback;
    timeline->CallbackUserData = actor;
}

irr::video::ITexture* loadTexture(const char* name)
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    return driver ? driver->getTexture(name) : nullptr;
}

// Hidden even when it has no parent to be removed from; ReInit uses this to clear the ball and the
// other model left from the life before.
void detach(ISceneNode* node)
{
    if (!node)
        return;
    if (node->getParent())
        node->remove();
    node->setVisible(false);
}
} // namespace

// Fills the tables indexed by form. Normal and fire share the player's own mesh, node and timeline
// and differ only in texture; the other forms get models of their own. ReInit guards the call with
// m_bModelsLoaded, so it runs once per player.
void CBoy::LoadModels()
{
    Scene3d* scene = getScene();

    m_FormMesh[SUB_TYPE_NORMAL] = m_FormMesh[SUB_TYPE_FIRE] = m_pMeshNode;
    m_FormNode[SUB_TYPE_NORMAL] = m_FormNode[SUB_TYPE_FIRE] = m_pNode;
    m_FormTimeline[SUB_TYPE_NORMAL] = m_FormTimeline[SUB_TYPE_FIRE] = m_pTimeline;
    if (m_pMeshNode && m_pMeshNode->getMaterialCount() > 0)
        m_FormTexture[SUB_TYPE_NORMAL] = m_pMeshNode->getMaterial(0).TextureLayer[0].Texture;
    m_FormTexture[SUB_TYPE_FIRE] = loadTexture("hero_1.tga");
    // The box the model took when the player was made.
    m_FormBox[SUB_TYPE_NORMAL] = m_FormBox[SUB_TYPE_FIRE] = m_ModelBox;

    // One row per form with a model of its own, and whether this level needs it. A row that is not
    // loaded leaves its table entries as they were, so users of the tables must expect forms
    // without a node.
    const struct
    {
        int form;
        int type;
        bool loaded;
    } models[] = {
        {SUB_TYPE_SHOOT, 43, InWorld(0)},
        {SUB_TYPE_FAT, 48, InWorld(2)},
        {SUB_TYPE_STUN, 58, true},
        {SUB_TYPE_FISH, 61, InWorld(1)},
        {SUB_TYPE_COOKIE, 3, InWorld(3)},
        {SUB_TYPE_UFO, 47, InWorld(4) || (g_pLevel && g_pLevel->GetCurWorld() == 5 && g_pLevel->GetCurLevel() == 2)},
        {SUB_TYPE_UFO_ALT, 8, InWorld(4)},
    };
    for (const auto& m : models)
    {
        if (!m.loaded || !scene)
            continue;
        // The loader writes straight into the form's table entries; hooking the timeline and
        // measuring the box both need its results and must follow it.
        scene->LoadMeshSceneNode(m.type, m_FormTimeline[m.form], m_FormMesh[m.form], m_FormNode[m.form]);
        hookTimeline(m_FormTimeline[m.form], this);
        // Loaded at the origin, unturned: the box has the load scale in it.
        if (ISceneNode* source = ModelBoxNode(m_FormNode[m.form], m_FormMesh[m.form]))
            m_FormBox[m.form] = source->getTransformedBoundingBox();
    }
    if (m_FormNode[SUB_TYPE_STUN])
        m_FormTexture[SUB_TYPE_STUN] = loadTexture("hurt_lighting2.tga");

    if (scene)
    {
        ISceneNode* altMesh = nullptr;
        scene->LoadMeshSceneNode(57, m_pAltTimeline, altMesh, m_pAltNode);
        m_pAltMesh = altMesh;
        hookTimeline(m_pAltTimeline, this);
        if (InWorld(3))
        {
            ISceneNode* ballMesh = nullptr;
            scene->LoadMeshSceneNode(84, m_pBallTimeline, ballMesh, m_pBallNode);
            m_pBallMesh = ballMesh;
            hookTimeline(m_pBallTimeline, this);
        }
        else if (InWorld(4))
            LoadGravityZones();
    }
}

// Reads the nodes gravity1 to gravity10 and stops at the first gap, so the boxes in use are always
// 0 to m_GravityBoxCount - 1. With gravity1, gravity2 and gravity4 in the level, two zones are
// kept.
void CBoy::LoadGravityZones()
{
    Scene3d* scene = getScene();
    ISceneNode* root = scene ? scene->m_pLevelRoot : nullptr;
    m_GravityBoxCount = 0;
    if (!root)
        return;
    for (int k = 1; k <= 10; ++k)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "gravity%d", k);
        ISceneNode* node = root->getSceneNodeFromName(name);
        // A level may name its first zone without a number.
        if (!node && k == 1)
            node = root->getSceneNodeFromName("gravity");
        if (!node)
            break;
        node->setVisible(false);
        ISceneNode* mesh = node->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
        if (!mesh)
        {
            std::fprintf(stderr, "CBoy: gravity zone %s of level %d has no mesh; %d zones used\n", name,
                         g_pLevel ? g_pLevel->m_nLevel : -1, m_GravityBoxCount);
            break;
        }
        // The node goes before the mesh, because a child's absolute transformation is built on its
        // parent's; the box below is taken from the result.
        node->updateAbsolutePosition(false);
        mesh->updateAbsolutePosition(false);
        m_GravityBox[k - 1] = mesh->getTransformedBoundingBox();
        m_GravityBoxCount = k;
    }
}

// The whole box must lie within a single zone, edges included: a player reaching across two
// adjoining zones is in neither. It reads the box as last updated, so a caller that has moved him
// calls UpdateBBox first.
bool CBoy::InGravityZone()
{
    const irr::core::aabbox3df& box = GetBox();
    for (int i = 0; i < m_GravityBoxCount; ++i)
    {
        const irr::core::aabbox3df& zone = m_GravityBox[i];
        if (box.MinEdge.X >= zone.MinEdge.X && box.MinEdge.Y >= zone.MinEdge.Y && box.MinEdge.Z >= zone.MinEdge.Z &&
            box.MaxEdge.X <= zone.MaxEdge.X && box.MaxEdge.Y <= zone.MaxEdge.Y && box.MaxEdge.Z <= zone.MaxEdge.Z)
            return true;
    }
    return false;
}

// Takes the position, magnet state and path from the user's record, but only when no check point
// is held yet: one reached in play is never replaced by the saved one.
void CBoy::TakeSavedCheckPoint()
{
    const USER_DATA& record = getGame()->m_userData;
    const vector3df saved(record.checkPointPos[0], record.checkPointPos[1], record.checkPointPos[2]);
    if (!nonZero(saved) || nonZero(m_CheckPointPos))
        return;
    // The record comes from the save file: a damaged position is no check
    // point, a damaged path index the first path.
    if (!std::isfinite(saved.X) || !std::isfinite(saved.Y) || !std::isfinite(saved.Z))
    {
        std::fprintf(stderr, "CBoy: the saved check point (%g, %g, %g) is not a position; level start\n", saved.X,
                     saved.Y, saved.Z);
        return;
    }
    m_CheckPointPos = saved;
    _is_saved_magnetic = record.magnetic != 0;

    irr::core::list<PathList>& store = m_PathGraph.m_PathListStore;
    const irr::s32 count = static_cast<irr::s32>(store.size());
    irr::s32 index = record.pathIndex;
    if (index < 0 || index >= count)
    {
        std::fprintf(stderr, "CBoy: the saved path index %d is not one of the level's %d paths; first path taken\n",
                     record.pathIndex, count);
        index = 0;
    }
    // Cleared first, so a level without paths ends with null here: the index becomes 0, yet the
    // loop finds nothing to match. ReInit tests for that before using the path.
    m_PathGraph.m_pSavedPathList = nullptr;
    irr::s32 i = 0;
    for (irr::core::list<PathList>::Iterator it = store.begin(); it != store.end(); ++it, ++i)
        if (i == index)
        {
            m_PathGraph.m_pSavedPathList = &*it;
            break;
        }
}

// The order matters: the old state is cleared first, then the position is settled from the check
// point or the level's start, and only then follow the values derived from it, such as facing,
// ground height and position history.
void CBoy::ReInit()
{
    CDynamicObject::ReInit();
    m_InputQueue.clear();
    m_BoxMode = 2;
    if (!m_bModelsLoaded)
    {
        LoadModels();
        m_bModelsLoaded = true;
    }

    _is_can_pause = false;
    _is_magnetic = false;
    // Cleared ahead of SetBoySubType and SetMotion, so neither finds the form or motion of the
    // life before.
    m_SubType = m_Motion = m_PendingSubType = m_PrevSubType = SUB_TYPE_NONE;
    m_pHandNode = m_pHandNodeL = nullptr;
    m_GroundFlags = 0;
    detach(m_pBallNode);
    detach(m_pAltNode);
    SetBoySubType(SUB_TYPE_NORMAL, false);
    SetMotion(MOTION_IDLE);
    AttachRoot();

    m_MotionTime = m_HurtTime = m_AirTime = m_CapHoldTime = m_StopTime = 0;
    m_GroundMaxSpeed = m_Pitch = m_JumpStartZ = m_SwimTopZ = 0.0f;
    m_HitCount = m_HitFrame = m_ChangeTime = m_SnowballTime = m_JumpOutTime = m_HipLandFrames = 0;
    m_CamYawTarget = m_CamYawSpeed = 0.0f;
    m_NextMotion = -1;
    // The same offset that UpdateCameraOffset aims for when he walks forward.
    m_CamYaw = -10.0f * irr::core::DEGTORAD;
    m_pCarrier = m_pTouched = m_pHeld = m_pKickTarget = nullptr;
    m_MoveAccel = m_CarrierSpeed = m_CarrierRise = vector3df(0, 0, 0);
    m_bStandUp = m_bOnCarrier = m_bTurnRequest = m_bNoBrake = false;
    m_bAnimEnded = false;
    m_bGravityZones = true;
    _is_forward = true;
    _is_move = false;
    m_PhysicsMode = 2;
    if (m_pNode)
        m_pNode->setVisible(true);
    m_bActive = m_bVisible = true;

    CLevel* level = g_pLevel;
    // Tops the count up to ten and never lowers it: with 4 left, 6 are added.
    if (level && level->m_nDiamonds < 10)
        level->AdjustHp(10 - level->m_nDiamonds);

    // Must precede the test of m_CheckPointPos below, as it may fill it.
    TakeSavedCheckPoint();

    PlayerPathGraph& graph = m_PathGraph;
    PathList* first = graph.m_PathListStore.empty() ? nullptr : &*graph.m_PathListStore.begin();
    if (!nonZero(m_CheckPointPos))
    {
        if (_is_G_reverse)
            SwitchGravity(false);
        SwitchMagnetic(false);
        graph.m_pCurPathList = graph.m_pSavedPathList = first;
        if (first && !first->empty())
            m_CurPath = first->begin();
        // The spawn position wins over the start of the first way point; with neither, the
        // position stays as it is.
        if (nonZero(m_SpawnPos))
            m_Pos = m_LastPos = m_SpawnPos;
        else if (first && !first->empty())
            m_Pos = m_LastPos = (*first->begin())->m_Start;
        _is_magnetic = _is_G_reverse = _is_saved_magnetic = false;
        if (level && !level->IsBossLevel())
        {
            // Outside boss levels he starts raised, in the motion where the other model grows.
            // UpdateAltModelRule counts the 2000 ms down, and m_bIntro makes Update discard input
            // meanwhile.
            m_Pos.Z += 1.2f;
            SetMotion(MOTION_ALT_MODEL);
            m_bIntro = true;
            m_IntroTime = 2000;
        }
        else
            SetMotion(MOTION_IDLE);
    }
    else
    {
        m_bIntro = false;
        SwitchMagnetic(_is_saved_magnetic);
        graph.m_pCurPathList = graph.m_pSavedPathList;
        if (graph.m_pCurPathList && !graph.m_pCurPathList->empty())
            m_CurPath = graph.m_pCurPathList->begin();
        m_Pos = m_CheckPointPos;
        // InGravityZone reads the box, which must already be at the check point.
        UpdateBBox();
        const bool wasReversed = _is_G_reverse;
        SwitchGravity(_is_magnetic && m_bGravityZones && m_GravityBoxCount > 0 && InGravityZone());
        UpdateBBox();
        CheckSetPosZ();
        // The ground probe may have moved him, so after a change of gravity he is put back and
        // probed again from the check point itself.
        if (_is_G_reverse != wasReversed)
        {
            m_Pos = m_CheckPointPos;
            SetMotion(MOTION_IDLE);
            CheckSetPosZ();
        }
    }

    m_FaceDir = m_AimDir = graph.GetMoveDirThoughWayPoint(m_Pos, true, false);
    m_PhysicsMode = 2;
    SetMeshColor(irr::video::SColor(0xFFFFFFFF));
    m_GravityCoolDown = m_AltTime = m_PowerTime = m_UfoTime = m_HurtTime = m_JumpHoldTime = 0;
    m_AttackCoolDown = m_CandidateCount = m_SfxImage = 0;
    m_SfxImageTime = -1;
    m_GroundZ = m_Pos.Z;
    if (level)
        level->m_bShowBackground = true;
    if (Scene3d* scene = getScene())
        scene->ShowAllScene(true);
    // Overrides the start chosen above: the player is hidden, and m_bIntro makes the motion's rule
    // run the script once.
    if (level && level->m_nLevel > 25)
    {
        if (m_pNode)
            m_pNode->setVisible(false);
        SetMotion(MOTION_INTRO_SCRIPT);
        m_bIntro = true;
        m_IntroTime = 0;
    }
    // Filled with the final position, so no place from before the restart remains in it.
    for (vector3df& p : m_PosHistory)
        p = m_Pos;
}

// Probes 2 units along the pull of gravity, starting half a box on the far side of his position.
// With a box 1.2 high that is from Z + 0.6 to Z - 1.4, or mirrored under reversed gravity.
void CBoy::CheckSetPosZ()
{
    Scene3d* scene = getScene();
    if (!scene)
        return;
    const float half = m_BoxSize.Z / 2.0f;
    const vector3df start = _is_G_reverse ? m_Pos - vector3df(0, 0, half) : m_Pos + vector3df(0, 0, half);
    const vector3df end = start + vector3df(0, 0, _is_G_reverse ? 2.0f : -2.0f);
    irr::core::line3df probe(start, end);
    vector3df hit;
    irr::core::triangle3df triangle;
    const int bits = scene->GetCollisionGround(probe, hit, triangle, _is_G_reverse);
    // Without ground, or over deadly ground, the height is left alone. Otherwise he stands 0.05
    // clear of the surface: a hit at 3.0 gives 3.05, or 2.95 when reversed.
    if (bits != 0 && !(bits & COL_DEAD))
        m_Pos.Z = hit.Z + (_is_G_reverse ? -0.05f : 0.05f);
}
