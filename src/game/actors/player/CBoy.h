#ifndef VELMORA_C_BOY_H
#define VELMORA_C_BOY_H

// The player character: one per level, made from the player's way point and
// owned by the level. Nine interchangeable bodies (forms), a motion state
// machine that picks his clip, speeds, sounds and effects, and the path graph
// he runs along. He publishes his situation to the rest of the game through
// the one-byte game-wide flags (ActorFlags.h).

#include <vector>

#include "CDynamicObject.h"
#include "PlayerInput.h"
#include "PlayerPathGraph.h"
#include "aabbox3d.h"
#include "irrMap.h"
#include "irrString.h"
#include "vector2d.h"
#include "vector3d.h"

//! The player's motions (m_Motion).
enum
{
    MOTION_IDLE = 0,
    MOTION_WALK = 1,
    MOTION_RUN = 2,
    MOTION_SLOWDOWN = 3,
    MOTION_STOP_SNOW = 4,
    MOTION_JUMP_START = 5,
    MOTION_JUMP = 6,
    MOTION_JUMP_ROLL = 7,
    MOTION_FAST_FALL = 8,
    MOTION_FALL = 9,
    MOTION_CAP_OPEN = 10,
    MOTION_CAP_FLOATING = 11,
    MOTION_CAP_CLOSE = 12,
    MOTION_HURT = 13,
    MOTION_LANDING = 14,
    MOTION_ATTACK = 15,
    MOTION_FAIL = 16,
    MOTION_SITDOWN = 17,
    MOTION_FALL_HIP = 18,
    MOTION_FLY_ATTACK = 19,
    MOTION_PLAY_CLIP = 20,
    MOTION_FLY_OUT = 21,
    MOTION_NOMOVE_IDLE = 22,
    MOTION_NOMOVE_WALK = 23,
    MOTION_NOMOVE_VER = 24,
    MOTION_NOMOVE_VER_ALT = 25,
    MOTION_SWIM = 26,
    MOTION_SWIM_WALK = 27,
    MOTION_ATTACK_READY = 28,
    MOTION_SNOWBALL = 29,
    MOTION_CAST = 30,
    MOTION_SWIRL = 31,
    MOTION_SWALLOWED = 32,
    MOTION_WAIT = 33,
    MOTION_ENTER_DOOR = 34,
    MOTION_WALK_AUTO = 35,
    MOTION_WALK_AUTO_ALT = 36,
    MOTION_ALT_MODEL = 37,
    MOTION_INTRO_SCRIPT = 38,
    MOTION_FREEZE = 39,
    MOTION_LEVEL_CLEAR = 40,
    MOTION_FLY = 41,
    MOTION_FLY_LEFT = 42,
    MOTION_FLY_RIGHT = 43,
    MOTION_HURT_ALT = 47
};

//! m_GroundFlags: the player touches the box of a one-way actor.
const int PLAYER_ON_ACTOR_BOX = 0x100000;

//! m_ChangeTime during a form change: 1-500 is the flash (in while a form
//! is pending, out after), these values are the phases in between.
enum
{
    CHANGE_PHASE_RISE = 1000000,
    CHANGE_PHASE_LAND = 2000000,
    CHANGE_PHASE_SHOW = 3000000
};

// Vertical take-off speeds, each sqrt(2 g h) for its apex height h (g 22.8,
// the fat form 45.6); set once when the program starts.
extern const float k_jump_init_ver_speed;
extern const float k_fat_jump_init_ver_speed;
extern const float k_rejump_init_ver_speed;
extern const float k_hensin_rejump_init_ver_speed;
extern const float k_blow_init_ver_speed;
extern const float k_slow_fall_open_ver_speed;
extern const float k_swim_jump_init_ver_speed;

//! v scaled down to length max when it is longer (a zero vector stays zero).
void LimitSpeed(irr::core::vector3df& v, float max);

class Scene3d;
class SpecialFXManager;
//! The game's scene service.
Scene3d* getScene();

class CBoy : public CDynamicObject
{
public:
    //! The player's forms.
    enum ACTOR_SUB_TYPE
    {
        SUB_TYPE_NONE = -1,
        SUB_TYPE_NORMAL = 0,
        SUB_TYPE_FIRE = 1,
        SUB_TYPE_SHOOT = 2,
        SUB_TYPE_FAT = 3,
        SUB_TYPE_STUN = 4,
        SUB_TYPE_FISH = 5,
        SUB_TYPE_COOKIE = 6,
        SUB_TYPE_UFO = 7,
        SUB_TYPE_UFO_ALT = 8,
        SUB_TYPE_COUNT = 9
    };

    //! Every member at its default, physics mode 2, visible and active; the
    //! game-wide gravity, magnetic, forward and push flags at their start;
    //! the player's sounds preloaded for the current world. The models come
    //! with the first ReInit.
    explicit CBoy(int typeId);
    //! Frees the path graph and, once the models are loaded, the form
    //! models, their textures, the snowball and the second model.
    ~CBoy() override;

    //! Puts the player into play, at the level start or at every respawn:
    //! the form models the first time, the normal form, the diamonds he
    //! restarts with, then the start of the level or the check point.
    void ReInit() override;
    //! The collision box scale of the form, the clip and the gravity, then
    //! the base's box.
    void UpdateBBox() override;
    void SetCheckFlag() override;
    irr::core::vector3df GetExteriorVxy() override { return m_CarrierSpeed; }
    irr::core::vector3df GetExteriorVz() override { return m_CarrierRise; }

    // ---- Flags, speeds ----

    //! The game-wide flags from the motion, the form and the timers.
    void checkPlayerStatus();
    //! Falling by flag, by vertical speed along gravity or by a drop of more
    //! than 0.001 since m_LastPos.
    bool IsFalling() const;
    float GetWalkSpeed(int) const;
    float GetRunSpeed(int) const;

    // ---- Motions ----

    //! Enters a motion now: admission rules, its clip, speeds, sounds and
    //! effects, then the flags.
    void SetMotion(int motion, const char* clip = nullptr, bool loop = false);
    //! Queues a motion for the start of the next Update, unless one is
    //! queued already and force is clear.
    void SetNextMotion(int motion, const char* clip = nullptr, bool loop = false, bool force = false);
    //! The motion an attack press leads to; -1 for none.
    int GetAttackAnim();

    // ---- Messages, attacks, forms, paths ----

    //! Sends id to uid unless the same message went to the same receiver
    //! this frame: 1 when sent, else 0.
    int TestSendMessage(MsgName id, uint32_t uid, ExtraMsg* extra);
    //! The hit of an attack of that kind; 0 for none.
    int DoAttack(int kind);
    //! Changes the form: NORMAL, STUN, UFO and UFO_ALT at once, the others
    //! through the transformation sequence (pending first). A change swaps
    //! the model, its box and hand nodes; with effects the form's particles,
    //! sound, HUD state and timers follow. A form whose model is not loaded
    //! changes nothing (one line on standard error).
    void SetBoySubType(int subType, bool effects);
    //! The test page's form change, at once and only for the forms of the
    //! current world (the fire form anywhere).
    void CheatSetBoySubType(int subType);
    //! One frame of the transformation sequence; the frame update runs it
    //! instead of everything else while m_ChangeTime is not 0 or a form is
    //! pending.
    void UpdateTransformation(long dt);
    //! Reverses gravity or sets it back: the model flipped (and the culling
    //! with it), the player moved by his shift and falling. The flying
    //! saucer is never reversed.
    void SwitchGravity(bool reversed);
    //! Magnetic mode and its effect.
    void SwitchMagnetic(bool on);
    //! Into or out of the water: camera, HUD, height, sound and the splash.
    void SwitchInWater(bool in);
    //! Puts the player onto the floor (or ceiling, reversed) within 2 of his
    //! middle, 0.05 off it.
    void CheckSetPosZ();
    //! Switches to the path of the level's way point of that index; at a
    //! gate, the gate is told and the player walks on by himself.
    void ActiveWayPoint(int index, const CGameResource* res);

    // ---- Collision responses: speeds, level contacts, ledges, other actors ----

    //! Path projection, integration, limits and modes, then the actors near
    //! enough for this step's queries (m_Candidates).
    void PreUpdateSpeed() override;
    //! The braking for the next step, small speeds to zero, the position history.
    void PostUpdateSpeed() override;
    //! 0 during game over, else NormalCollisionLevel.
    int OnCollisionLevel(int bits) override;
    //! The reaction to a level contact (actor meshes come here too): ledges,
    //! push-outs, slides, hurts, pushes, hangs and landings.
    int NormalCollisionLevel(int bits);
    //! A step without ground: he starts to fall (or swim) off an edge.
    void OnNotCollisionGround(int bits) override;
    //! Whether exactly one side, forward or back along the facing, is open
    //! within 0.1-0.8 of p; the distance goes to m_SavedVz.
    bool TestOnEdge(const irr::core::vector3df& p);
    //! Moves p toward the open side found by TestOnEdge, to the first point
    //! with nothing below it.
    void SetPosOnEdge(irr::core::vector3df& p);
    //! Whether ground lies within 0.1 below p.
    bool TestCanStandEdge(const irr::core::vector3df& p);
    int GetCollisionableList(CDynamicObject** out, float range, irr::core::vector3df move, int mode) override;
    int GetCheckDynamicFlag(CDynamicObject* other) override;
    int OnCollisionDynamic(int bits) override;
    int OnInvalidPosition(int code) override;
    int GetLastValidPos(irr::core::vector3df* out) override;
    //! The actor leaves m_Candidates for the rest of the frame.
    void removePossibleObj(CDynamicObject* actor);

    // ---- Members ----

    int m_SubType;
    int m_PendingSubType;
    int m_PrevSubType;
    //! Input records of three words (event, code, value), appended by the level.
    std::vector<irr::s32> m_InputQueue;
    irr::s32 m_InputCode;
    irr::s32 m_InputEvent;
    irr::s32 m_InputValue;
    irr::core::vector3df m_CheckPointPos;
    irr::core::vector3df m_MoveAccel;
    bool m_bSecondJump;
    bool m_bStandUp;
    bool m_bRunReleased;
    bool m_bGravityZones;
    bool m_bSavedForward;
    bool m_bTurnRequest;
    bool m_bAtSurface;
    bool m_bNoBrake;
    bool m_bStepToggle;
    bool m_bIntro;
    irr::s32 m_AirTime;
    irr::s32 m_CapHoldTime;
    irr::s32 m_StopTime;
    float m_AirMaxSpeed;
    float m_GroundMaxSpeed;
    float m_JumpStartZ;
    float m_SwimTopZ;
    float m_WaterSurfaceZ;
    irr::s32 m_GroundFlags;
    irr::core::vector3df m_GroundNormal;
    float m_SwirlAngle;
    float m_SwirlBudget;
    float m_SwirlRadius;
    bool m_bSwirlReverse;
    irr::s32 m_Motion;
    irr::s32 m_NextMotion;
    irr::core::stringc m_NextClip;
    bool m_bNextClipLoop;
    irr::s32 m_MotionTime;
    irr::s32 m_JumpHoldTime;
    irr::s32 m_HurtTime;
    irr::s32 m_FatTime;
    irr::s32 m_UfoTime;
    irr::s32 m_AttackCoolDown;
    irr::s32 m_PowerTime;
    irr::s32 m_HipLandFrames;
    irr::s32 m_JumpOutTime;
    irr::s32 m_SnowballTime;
    irr::s32 m_HitCount;
    irr::s32 m_HitFrame;
    irr::s32 m_IntroTime;
    irr::s32 m_ChangeTime;
    irr::s32 m_FlashX;
    irr::s32 m_FlashAlpha;
    //! Text id the HUD shows under the transformation flash; -1 none.
    irr::s32 m_CaptionTextId = -1;
    irr::s32 m_ClearTime;
    irr::core::vector2df m_ClearScreenPos;
    irr::core::vector2df m_ClearScreenSpeed;
    CDynamicObject* m_pCarrier;
    CDynamicObject* m_pTouched;
    CDynamicObject* m_pHeld;
    CDynamicObject* m_pKickTarget;
    irr::core::vector3df m_CarrierSpeed;
    irr::core::vector3df m_CarrierRise;
    irr::core::vector3df m_SavedSpeed;
    irr::core::vector3df m_AimDir;
    float m_Pitch;
    //! Keys (uid << 6 | id & 63) of the messages sent this frame.
    irr::core::map<irr::s32, bool> m_SentMsgs;
    CDynamicObject* m_Candidates[128];
    irr::s32 m_CandidateCount;
    float m_Reach;
    float m_GroundZ;
    float m_CamYaw;
    float m_CamYawTarget;
    float m_CamYawSpeed;
    //! The path graph: path lists, their numbers, the current and saved
    //! list, the path query cache.
    PlayerPathGraph m_PathGraph;
    bool m_bOnCarrier;
    //! While set the level runs only the player (and the camera); cleared
    //! every frame.
    bool m_bExclusiveUpdate;
    bool m_bModelsLoaded;
    //! The second model's mesh node (as every model's, from the scene).
    irr::scene::ISceneNode* m_pAltMesh;
    irr::scene::ISceneNode* m_pAltNode;
    irr::scene::ITimelineController* m_pAltTimeline;
    irr::s32 m_AltTime;
    irr::scene::ISceneNode* m_pBallMesh;
    irr::scene::ISceneNode* m_pBallNode;
    irr::scene::ITimelineController* m_pBallTimeline;
    irr::s32 m_BallShake;
    irr::scene::ISceneNode* m_pHandNode;
    irr::scene::ISceneNode* m_pHandNodeL;
    irr::scene::ISceneNode* m_FormMesh[SUB_TYPE_COUNT];
    irr::scene::ISceneNode* m_FormNode[SUB_TYPE_COUNT];
    irr::scene::ITimelineController* m_FormTimeline[SUB_TYPE_COUNT];
    irr::video::ITexture* m_FormTexture[SUB_TYPE_COUNT];
    irr::video::ITexture* m_pNormalTexture;
    irr::core::aabbox3df m_FormBox[SUB_TYPE_COUNT];
    irr::core::aabbox3df m_GravityBox[10];
    irr::s32 m_GravityBoxCount;
    irr::s32 m_GravityCoolDown;
    irr::core::vector3df m_PosHistory[30];
    irr::s32 m_SfxImage;
    long long m_SfxImageTime;
    float m_SavedVz;
    float m_SavedZ;
    bool m_bHistoryValid;

private:
    //! The vertical speed as written on entry: v along the world's up,
    //! negated under reversed gravity.
    void SetVerticalSpeed(float v);
    //! The vertical speed measured along the player's up.
    float VerticalSpeedUp() const;
    //! x along the world, negated under reversed gravity.
    static float SignByGravity(float v);
    //! m_ExtSpeed, m_MoveAccel, m_ExtAccel and m_Speed zero (the vertical
    //! speed too unless keepVertical).
    void ZeroSpeeds(bool keepVertical);
    //! The motion's clip, speeds, sounds and effects; may re-enter
    //! SetMotion (the kick at a snowball becomes a cast).
    bool EnterMotion(int& motion, const char* clip, bool loop);
    //! The kick at m_pKickTarget: 0 none, 1 a kick, 2 a snowball in reach.
    int TestKick();
    //! The form's attack clip, sound and effect on entering an attack.
    void StartFormAttack(bool inAir);
    void EnterFail(const char* clip, bool loop);
    void EnterSnowball();
    bool EnterSwirl();
    void PreloadSounds();
    //! A particle slot's start request when it is idle.
    static void RequestParticle(int slot, int request, bool onlyWhenIdle);
    //! The path graph's view of this actor's path fields.
    PlayerPathActor PathFields();
    //! Deletes a model the player loaded, shown or not; node becomes null.
    static void DeleteOwnNode(irr::scene::ISceneNode*& node);

    //! World w: the current world is w, or world 5 at level index w.
    bool InWorld(int w) const;
    //! Whether the form's model is loaded in this level.
    bool FormAvailable(int subType) const;
    //! The form models, the second model, the snowball model or the gravity
    //! zones (first ReInit).
    void LoadModels();
    void LoadGravityZones();
    //! Hangs the current root node below the level root, unless it is there.
    void AttachRoot();
    //! The power-up particles when idle (request) with the cross slot.
    void StartPowerUp(int request);
    //! The player's box lies wholly inside one of the gravity zones.
    bool InGravityZone();
    //! The saved game's check point, taken while the player has none.
    void TakeSavedCheckPoint();
    //! The rise and the landing of the sequence: moved without collision,
    //! gravity gained along the player's down.
    void MoveInTransformation();

    // ---- Input and the frame update ----
public:
    //! The player's frame: the queued motion, messages and input, the
    //! motion's rule, the physics step, the timers, then the model placed
    //! and the camera yaw moved. Game over, the free move, the stun and the
    //! transformation take their own roads.
    void Update(long dt) override;
    //! Handles the input record in m_InputEvent, m_InputCode, m_InputValue:
    //! a motion, a move direction and an input acceleration.
    void NormalInputResponse();
    void InputResponse(int code, int event, int value);
    //! The honey billboard's next frame, every 100 ms while it animates.
    void UpdateSFXImage();
    //! The camera yaw offset chases its target by motion.
    void UpdateCameraOffset(long dt);

private:
    //! The unit path direction at the player (snapping him onto the path).
    irr::core::vector3df PathDir(bool snap);
    //! m_AimDir = the path direction (negated backward), turned by -a degrees
    //! facing forward, +a backward, about z.
    void Tilt(float a);
    //! m_ExtSpeed, m_MoveAccel and m_ExtAccel zero.
    void ZeroMoveSpeeds();
    //! |v|^2 within this frame's braking.
    bool StopTest() const;
    //! A swim stroke: the vertical speed gains the stroke speed, capped.
    void SwimStroke();
    //! Input step by kind of record; each may set the motion b, the push m
    //! and the clip.
    void InputHorizontalHeld(int code, bool turn, bool oldForward, float& m, irr::core::vector3df& D, int& b);
    void InputHorizontalReleased(int code, int& b);
    void InputJumpPressed(int code, irr::core::vector3df& D, int& b, const char*& clip);
    void InputVertical(int code, int event, int& b);
    //! The motion's rule of the frame; false when the frame ends there.
    bool UpdateMotionRule(long dt);
    //! The rules of single motions (or families of motions), named after them.
    void UpdateIdleRule(long dt);
    void UpdateWalkRule(long dt, bool run);
    void UpdateSwirlRule(long dt);
    void UpdateLevelClearRule(long dt);
    void UpdateSlowdownRule();
    void UpdateStopSnowRule();
    void UpdateJumpStartRule(long dt);
    void UpdateJumpRule(long dt);
    void UpdateFastFallRule();
    void UpdateCapRule();
    void UpdateLandingRule();
    void UpdateAttackRule();
    void UpdateSitdownRule();
    void UpdateFallHipRule();
    void UpdatePlayClipRule();
    void UpdateFlyOutRule();
    void UpdateNomoveVerRule();
    void UpdateSwimRule();
    void UpdateDashRule();
    void UpdateSnowballRule();
    void UpdateCastRule();
    void UpdateEnterDoorRule();
    void UpdateWalkAutoRule();
    bool UpdateAltModelRule(long dt);
    //! On ice (the cookie does not slip) / held by honey (the fat form is not).
    bool OnIce() const;
    bool OnGlue() const;
    //! _is_forward from m_bSavedForward, m_FaceDir along the path that way.
    void FacePathSaved(bool snap);
    //! Sitting when the sit-down clip plays, else idle.
    void SitOrIdle();
    //! The honey billboard stays on the held player.
    void HoneyFollows();
    void UpdateSwimEffects(SpecialFXManager* fx);
    void UpdateTimers(long dt);
    //! The shake of the phone: the enemies in play are cleared away.
    void ShakeClear();
    void UpdateBallModel();
    void UpdateStun(long dt);
    void UpdateFreeMove();
    //! The model at the player, turned by m_AimDir and m_Pitch, its clip,
    //! box, ground height and the camera yaw.
    void Place(long dt);
    //! The player's box is in view of the scene manager.
    bool InView();
    //! The HUD state of the current form.
    void RestoreHudState();
    //! Outside boss levels, the level script row of the intro; a row the
    //! level does not hold runs nothing (one line on standard error).
    void RunIntroScript();

    //! Parts of the level contact's answer (NormalCollisionLevel).
    int LevelLedgeContact();
    bool ProbePastEdge();
    bool LeaveEmbeddedTriangle();
    void OnLevelGroundOrCeiling(int bits, const irr::core::vector3df& D);
    void OnLevelWall(int bits);
    bool LevelSlideRule(int bits, const irr::core::vector3df& startPos, const irr::core::vector3df& startMove);
    int LevelContactMotion(int bits, const irr::core::vector3df& n);
    //! Parts of the other actor's contact answer (OnCollisionDynamic): go on
    //! to the touch rule, take the contact back, or the contact is answered.
    enum BoxAnswer
    {
        BOX_TOUCH,
        BOX_UNDO,
        BOX_DONE
    };
    int OnActorMeshContact(CDynamicObject* t);
    bool OneWayBoxHolds(CDynamicObject* t);
    int UndoBoxContact(CDynamicObject* t, const irr::core::vector3df& oldPos, const irr::core::vector3df& oldMove);
    BoxAnswer OnBoxTopFace(CDynamicObject* t);
    BoxAnswer OnBoxUnderside(CDynamicObject* t);
    BoxAnswer OnBoxSide(CDynamicObject* t, const irr::core::aabbox3df& other);
    //! Parts of PreUpdateSpeed.
    void LimitGroundSpeed(float u, const irr::core::vector3df& R);
    void FindCandidates();

    // ---- Messages, the hurt and the attacks ----
public:
    //! The player's reaction to a message from another actor, a script or
    //! himself. In the stun form only MSG_CARRY counts; after the game is
    //! over nothing does. Messages that need their sender are ignored when
    //! the sender is gone.
    void OnMessage(MsgObject* msg) override;
    //! Scatters up to count thrown diamonds from the level's pool, in a fan
    //! along the facing (which is normalised first); fewer when the pool
    //! runs out.
    void ThrowDiamond(int count);

private:
    //! MSG_HURT_PLAYER from the source position src; sender may be null.
    void Hurt(const MsgObject& msg, CDynamicObject* sender);
    //! Where the hurt's effects show.
    void ShowHurtEffects(const irr::core::vector3df& at, bool strong);
    void OnTouch(const MsgObject& msg, CDynamicObject* sender);
    void OnPlayerScript(int word);
    void OnSnowballTrap(const irr::core::vector3df& ball);
    //! The vertical speed that reaches h with the current gravity.
    float RiseSpeed(float h) const;
    //! A shot of the form from the level's pool: 1 when one left.
    int ThrowShot();
    //! The melee box of an attack kind: the player's box scaled along the
    //! model's axes and moved as the kind asks.
    irr::core::aabbox3df AttackBox(int kind);
};

#endif
