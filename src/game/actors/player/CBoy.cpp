/*
 * Holds the player's set-up and teardown, his gravity-aware speed helpers and the derivation of
 * his status flags. The current motion, timers, form and vertical speed feed checkPlayerStatus,
 * which rewrites the shared _is_ flags from them, so those flags are only as fresh as its last
 * call. Vertical values pass through sign helpers so that positive means away from the ground
 * under either gravity. Messages that must go out once are filtered through a set of sent keys,
 * and sounds are loaded ahead according to the level's world.
 */
#include "CBoy.h"

#include <cmath>
#include <cstdio>

#include "ActorFlags.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "Scene3d.h"

using irr::core::vector3df;

namespace
{
const float k_gravity = 22.8f;

// The take-off speed that peaks at height h under constant gravity g, from v² = 2gh: 22.8 and
// 2.475 give about 10.62.
float jumpSpeed(float g, float h)
{
    return std::sqrt(2.0f * g * h);
}
} // namespace

const float k_jump_init_ver_speed = jumpSpeed(k_gravity, 2.475f);
// The fat form is computed with doubled gravity, so it starts faster than the normal jump (about
// 10.86) yet peaks at about half the height. The height holds only if that form really falls at
// twice k_gravity.
const float k_fat_jump_init_ver_speed = jumpSpeed(2.0f * k_gravity, 1.2925f);
const float k_rejump_init_ver_speed = jumpSpeed(k_gravity, 2.2f);
const float k_hensin_rejump_init_ver_speed = jumpSpeed(k_gravity, 1.265f);
const float k_blow_init_ver_speed = jumpSpeed(k_gravity, 1.54f);
const float k_slow_fall_open_ver_speed = jumpSpeed(k_gravity, 0.55f);
const float k_swim_jump_init_ver_speed = jumpSpeed(k_gravity, 0.1375f);

// Shortens v to length max and keeps its direction: (6, 8, 0) with max 5 becomes (3, 4, 0). A
// shorter vector is left alone.
void LimitSpeed(vector3df& v, float max)
{
    const float len = v.getLength();
    // The second test keeps a zero vector from being divided by its length when max is negative.
    if (len > max && len > 0.0f)
        v *= max / len;
}

Scene3d* getScene()
{
    return getGame()->m_pScene;
}

CBoy::CBoy(int typeId)
    : CDynamicObject(typeId), m_SubType(SUB_TYPE_NONE), m_PendingSubType(SUB_TYPE_NONE),
      m_PrevSubType(SUB_TYPE_NONE), m_InputCode(0), m_InputEvent(0), m_InputValue(0), m_bSecondJump(false),
      m_bStandUp(false), m_bRunReleased(false), m_bGravityZones(true), m_bSavedForward(false),
      m_bTurnRequest(false), m_bAtSurface(false), m_bNoBrake(false), m_bStepToggle(false), m_bIntro(false),
      m_AirTime(0), m_CapHoldTime(0), m_StopTime(0), m_AirMaxSpeed(0.0f), m_GroundMaxSpeed(0.0f),
      m_JumpStartZ(0.0f), m_SwimTopZ(0.0f), m_WaterSurfaceZ(0.0f), m_GroundFlags(0), m_SwirlAngle(0.0f),
      m_SwirlBudget(0.0f), m_SwirlRadius(0.0f), m_bSwirlReverse(false), m_Motion(-1), m_NextMotion(-1),
      m_bNextClipLoop(false), m_MotionTime(0), m_JumpHoldTime(0), m_HurtTime(0), m_FatTime(0), m_UfoTime(0),
      m_AttackCoolDown(0), m_PowerTime(0), m_HipLandFrames(0), m_JumpOutTime(0), m_SnowballTime(0),
      m_HitCount(0), m_HitFrame(0), m_IntroTime(0), m_ChangeTime(0), m_FlashX(0), m_FlashAlpha(0),
      m_ClearTime(0), m_ClearScreenPos(0.0f, 0.0f), m_ClearScreenSpeed(0.0f, 0.0f), m_pCarrier(nullptr),
      m_pTouched(nullptr), m_pHeld(nullptr), m_pKickTarget(nullptr), m_Pitch(0.0f), m_CandidateCount(0),
      m_Reach(0.0f), m_GroundZ(0.0f), m_CamYaw(-10.0f * irr::core::DEGTORAD), m_CamYawTarget(0.0f),
      m_CamYawSpeed(0.0f), m_PathGraph(PathFields()),
      m_bOnCarrier(false), m_bExclusiveUpdate(false), m_bModelsLoaded(false), m_pAltMesh(nullptr),
      m_pAltNode(nullptr), m_pAltTimeline(nullptr), m_AltTime(0), m_pBallMesh(nullptr), m_pBallNode(nullptr),
      m_pBallTimeline(nullptr), m_BallShake(0), m_pHandNode(nullptr), m_pHandNodeL(nullptr),
      m_pNormalTexture(nullptr), m_GravityBoxCount(0), m_GravityCoolDown(0), m_SfxImage(0), m_SfxImageTime(-1),
      m_SavedVz(0.0f), m_SavedZ(0.0f), m_bHistoryValid(false)
{
    for (CDynamicObject*& c : m_Candidates)
        c = nullptr;
    // The form slots start null and m_bModelsLoaded starts false, which is what lets the
    // destructor skip models that were never loaded.
    for (int i = 0; i < SUB_TYPE_COUNT; ++i)
    {
        m_FormMesh[i] = nullptr;
        m_FormNode[i] = nullptr;
        m_FormTimeline[i] = nullptr;
        m_FormTexture[i] = nullptr;
        m_FormBox[i] = irr::core::aabbox3df(-1, -1, -1, 1, 1, 1);
    }
    for (irr::core::aabbox3df& b : m_GravityBox)
        b = irr::core::aabbox3df(-1, -1, -1, 1, 1, 1);

    m_Accel.Z = _is_G_reverse ? k_gravity : -k_gravity;
    m_PhysicsMode = 2;
    m_bVisible = true;
    m_bActive = true;
    _is_G_reverse = false;
    _is_magnetic = false;
    _is_forward = true;
    _is_ext_speed = false;
    PreloadSounds();
}

CBoy::~CBoy()
{
    // The switch back to the normal form comes first, while every form's node still exists; after
    // the deletions below it could touch a freed node.
    if (m_bModelsLoaded)
        SetBoySubType(SUB_TYPE_NORMAL, false);
    // The path graph frees its lists and segments with itself.
    if (!m_bModelsLoaded)
        return;
    // Forms 0 and 1 share the player's own model, which the base releases.
    for (int i = SUB_TYPE_SHOOT; i < SUB_TYPE_COUNT; ++i)
        if (m_FormNode[i] != m_pNode)
            DeleteOwnNode(m_FormNode[i]);
    CMainGame* game = getGame();
    // Only forms from SUB_TYPE_FIRE up have their textures removed here, and this runs after their
    // nodes are gone.
    for (int i = SUB_TYPE_FIRE; i < SUB_TYPE_COUNT; ++i)
        if (m_FormTexture[i] && game->m_pDriver)
            game->m_pDriver->removeTexture(m_FormTexture[i]);
    DeleteOwnNode(m_pBallNode);
    DeleteOwnNode(m_pAltNode);
}

// Releases a model the player owns, whether or not it is in the scene; null is accepted, so slots
// never filled can be passed.
void CBoy::DeleteOwnNode(irr::scene::ISceneNode*& node)
{
    if (!node)
        return;
    // The player holds the model's own reference; one the scene took when
    // the model was shown goes back first.
    if (node->getParent())
        node->remove();
    DeleteSceneNode(node);
}

// Bundles the base class's path fields with the player's own two. The constructor calls it while
// initialising m_PathGraph, so it may use only what is already constructed by then.
PlayerPathActor CBoy::PathFields()
{
    return PlayerPathActor{CDynamicObject::PathFields(), m_ScriptRow, m_SpawnPos};
}

void CBoy::SetCheckFlag()
{
    m_bCheckLevel = true;
    m_bCheckGround = false;
    m_bCheckDynamic = true;
    // The fish form is the one form that moves without the valid-position check.
    m_bCheckValidPos = m_SubType != SUB_TYPE_FISH;
}

// Converts between world Z and "up against gravity". It is its own inverse, so the same call
// serves both ways: 5 becomes -5 under reversed gravity, and -5 becomes 5.
float CBoy::SignByGravity(float v)
{
    return _is_G_reverse ? -v : v;
}

// The reading counterpart of SetVerticalSpeed: a speed set there comes back here unchanged while
// gravity keeps its direction.
float CBoy::VerticalSpeedUp() const
{
    return _is_G_reverse ? -m_Speed.Z : m_Speed.Z;
}

void CBoy::SetVerticalSpeed(float v)
{
    m_Speed.Z = SignByGravity(v);
}

// Stops own and external motion. m_Accel is left as it is, so gravity goes on pulling after the
// call.
void CBoy::ZeroSpeeds(bool keepVertical)
{
    m_ExtSpeed = vector3df(0, 0, 0);
    m_MoveAccel = vector3df(0, 0, 0);
    m_ExtAccel = vector3df(0, 0, 0);
    m_Speed.X = m_Speed.Y = 0.0f;
    if (!keepVertical)
        SetVerticalSpeed(0.0f); // -0 under reversed gravity
}

bool CBoy::IsFalling() const
{
    if (_is_fall)
        return true;
    if (_is_G_reverse)
        return m_Speed.Z > 0.0f || m_Pos.Z - m_LastPos.Z > 0.001f;
    return m_Speed.Z < 0.0f || m_LastPos.Z - m_Pos.Z > 0.001f;
}

float CBoy::GetWalkSpeed(int) const
{
    // The argument is ignored, and walking and running share the same values; a change here
    // usually needs one in GetRunSpeed too.
    return m_SubType == SUB_TYPE_FAT ? 2.0f : 5.9f;
}

float CBoy::GetRunSpeed(int) const
{
    return m_SubType == SUB_TYPE_FAT ? 2.0f : 5.9f;
}

// Recomputes the status flags from scratch; call it after a change of motion, form or timers. The
// order of the assignments matters, as later flags are built from earlier ones: _is_on_ground from
// _is_move, _is_in_air from three others, and _is_cant_move from _is_gameover and _is_attack.
void CBoy::checkPlayerStatus()
{
    const int m = m_Motion;
    const float up = VerticalSpeedUp();
    // These two motions can go either way, so the vertical speed decides: rising counts as a jump,
    // and zero or sinking as a fall.
    const bool fastOrAuto = m == MOTION_FAST_FALL || m == MOTION_WALK_AUTO_ALT;

    _is_move = m == MOTION_WALK || m == MOTION_RUN || m == MOTION_SLOWDOWN || m == MOTION_STOP_SNOW ||
               m == MOTION_PLAY_CLIP || m == MOTION_NOMOVE_WALK || m == MOTION_SWIM_WALK;
    _is_on_ground = _is_move || m == MOTION_IDLE || m == MOTION_LANDING || m == MOTION_JUMP_START ||
                    m == MOTION_ATTACK || m == MOTION_SITDOWN || m == MOTION_NOMOVE_IDLE || m == MOTION_SNOWBALL ||
                    m == MOTION_CAST || m == MOTION_WAIT || m == MOTION_ENTER_DOOR || m == MOTION_WALK_AUTO;
    _is_jump = m == MOTION_HURT || m == MOTION_JUMP || m == MOTION_JUMP_ROLL || (fastOrAuto && up > 0.0f);
    _is_fall = m == MOTION_FALL || m == MOTION_CAP_OPEN || m == MOTION_CAP_FLOATING || m == MOTION_CAP_CLOSE ||
               m == MOTION_FALL_HIP || m == MOTION_FLY_ATTACK || (fastOrAuto && up <= 0.0f);
    // Hanging counts as in the air but as neither jump nor fall, so code testing only those two
    // misses it.
    _is_hang = m == MOTION_NOMOVE_VER || m == MOTION_NOMOVE_VER_ALT || m == MOTION_SWIRL || m == MOTION_SWALLOWED;
    _is_in_air = _is_fall || _is_jump || _is_hang;
    _is_gameover = m == MOTION_FAIL;
    _is_attack = m == MOTION_ATTACK || m == MOTION_FLY_ATTACK || m == MOTION_ATTACK_READY || m == MOTION_CAST;

    const bool scripted = m == MOTION_WAIT || m == MOTION_ENTER_DOOR || m == MOTION_WALK_AUTO ||
                          m == MOTION_ALT_MODEL || m == MOTION_INTRO_SCRIPT || m == MOTION_LEVEL_CLEAR;
    _is_cant_move = m == MOTION_HURT || m == MOTION_SITDOWN || m == MOTION_FALL_HIP || m == MOTION_PLAY_CLIP ||
                    m == MOTION_FLY_OUT || m == MOTION_SNOWBALL || m == MOTION_SWALLOWED || scripted ||
                    _is_gameover || _is_attack || m_ChangeTime > 0 || _is_boss_dead;
    // MOTION_SWALLOWED is covered through _is_hang rather than by name. MOTION_ATTACK is absent,
    // so during a ground attack the cool-down is what blocks the next one.
    _is_cant_attack = m == MOTION_HURT || m == MOTION_JUMP_START || m == MOTION_SITDOWN || m == MOTION_FALL_HIP ||
                      m == MOTION_FLY_ATTACK || m == MOTION_PLAY_CLIP || scripted || _is_hang || _is_gameover ||
                      m_AttackCoolDown > 0 || m_SubType == SUB_TYPE_FAT || m_SubType == SUB_TYPE_UFO ||
                      m_SubType == SUB_TYPE_UFO_ALT || m_ChangeTime > 0 || _is_boss_dead;

    CMainGame* game = getGame();
    const bool cutScene = game->m_pLevel && game->m_pLevel->m_bInCutScene;
    const bool result = game->m_pHUD && game->m_pHUD->m_showResult;
    // A missing level or HUD counts as no cut scene and no result screen, so neither blocks
    // pausing.
    _is_can_pause = m_IntroTime <= 0 && !m_bIntro && m != MOTION_INTRO_SCRIPT && !cutScene && !result &&
                    m_ChangeTime <= 0 && !_is_gameover;
}

// Sends a message at most once per receiver while its key stays in m_SentMsgs; returns 1 when sent
// and 0 for a repeat.
int CBoy::TestSendMessage(MsgName id, uint32_t uid, ExtraMsg* extra)
{
    // The low 6 bits hold the message and the rest the receiver: uid 3 with id 5 gives 3 * 64 + 5
    // = 197. Keys are distinct only for message ids below 64 and uids below 2^26.
    const irr::s32 key = static_cast<irr::s32>((uid << 6) | (static_cast<uint32_t>(id) & 63u));
    if (m_SentMsgs.find(key))
        return 0;
    SendMsg(id, uid, extra);
    m_SentMsgs.insert(key, true);
    return 1;
}

// When the path graph reports a list number, the touched actor is told of the arrival and the
// player then walks on by himself. Without a touched actor neither happens.
void CBoy::ActiveWayPoint(int index, const CGameResource* res)
{
    m_PathGraph.ActiveWayPoint(index, res, [this](irr::s32 listNumber) {
        if (!m_pTouched)
            return;
        ExtraMsg extra = {};
        extra.SetVecXInt(listNumber);
        SendMsg(MSG_GATE_ARRIVE, m_pTouched->m_ActorUid, &extra);
        SetMotion(MOTION_WALK_AUTO);
    });
}

bool CBoy::InWorld(int w) const
{
    CLevel* lv = getGame()->m_pLevel;
    if (!lv)
        return false;
    const int world = lv->GetCurWorld();
    // World 5 borrows from the others by level number: its level 2 counts as world 2 as well as
    // world 5.
    return world == w || (world == 5 && lv->GetCurLevel() == w);
}

void CBoy::PreloadSounds()
{
    static const int always[] = {120, 108, 109, 110, 114, 102, 111, 112, 113, 140, 119, 103, 105, 106, 13, 8, 137, 147};
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    for (int id : always)
        sound.ReadWholeBuffer(id);

    CLevel* lv = getGame()->m_pLevel;
    // Without a level InWorld is false for every world, so ids stays empty and only the common
    // sounds are loaded.
    const int world = lv ? lv->GetCurWorld() : -1;
    std::vector<int> ids;
    if (InWorld(0))
        ids = {136, 146};
    else if (InWorld(1))
        ids = {116, 121, 122, 143, 142, 148};
    else if (InWorld(2))
        ids = {132, 107, 133, 145};
    else if (InWorld(3))
    {
        ids = {125, 126, 104, 127, 6, 138, 144, 141, 130, 131};
        // True when world 3 was matched through level 3 of world 5; only then are sounds 2 and 3
        // added to the list.
        if (world != 3)
        {
            ids.push_back(2);
            ids.push_back(3);
        }
    }
    else if (InWorld(4))
        ids = {123, 2, 3, 134};
    for (int id : ids)
        sound.ReadWholeBuffer(id);
    // Loaded in every world, after the world's own list.
    for (int id : {58, 59, 60})
        sound.ReadWholeBuffer(id);
}
