#ifndef VELMORA_SPECIAL_FX_MANAGER_H
#define VELMORA_SPECIAL_FX_MANAGER_H

// The pools of visual effects of a scene: every particle system, billboard
// and animated sprite an effect may need is built once per scene as an idle
// node (Create) and handed out by slot or by ring; Clear takes them away
// when the scene is left. The iris transition and the composite effects are
// complete; the per-frame update turns the requests written into the slots'
// timers into emission and switches the effects off when their time is over.

#include "SColor.h"
#include "aabbox3d.h"
#include "dimension2d.h"
#include "vector3d.h"

class ASprite;
class CDynamicObject;
class CLevel;
class CSpriteSceneNode;

namespace irr
{
namespace scene
{
class IParticleAffector;
class IParticleSystemSceneNode;
class IBillboardSceneNode;
} // namespace scene
namespace video
{
class ITexture;
}
} // namespace irr

//! Timer values of a slot: idle, a start request, and the variant start
//! requests a few slots take. A positive value is the start time.
const int SFX_TIMER_IDLE = -1;
const int SFX_TIMER_START = -2;
const int SFX_TIMER_START_B = -3;
const int SFX_TIMER_START_C = -4;

//! Pool sizes.
const int SFX_PARTICLE_COUNT = 107;
const int SFX_BILLBOARD_COUNT = 33;
const int SFX_SPRITE3D_COUNT = 21;

//! Particle slots by name (groups name their first slot).
enum
{
    PARTICLE_MIRAGE = 0,
    PARTICLE_POWER_UP = 3,
    PARTICLE_POWER_UP_CROSS = 4,
    PARTICLE_HIT = 6,
    PARTICLE_MONSTER_CRASH = 7,
    PARTICLE_GEM_APPEAR = 25,
    PARTICLE_GET_GEM = 30,
    PARTICLE_CROSS2 = 35,
    PARTICLE_ATTACK = 39,
    PARTICLE_ATTACK_MIRAGE = 40,
    PARTICLE_ATTACK_CROSS = 41,
    PARTICLE_GLOW = 42,
    PARTICLE_REJUMP_STAR = 43,
    PARTICLE_PLATFORM_STAR = 44,
    PARTICLE_ARROW = 45,
    PARTICLE_FIRE_BALL = 47,
    PARTICLE_PLATFORM = 49,
    PARTICLE_BONUS_STAR = 73,
    PARTICLE_BOX_SMOG = 74,
    PARTICLE_BOX_PIECE = 75,
    PARTICLE_BONUS_BALL = 76,
    PARTICLE_SWITCH_STAR = 77,
    PARTICLE_BUBBLE = 78,
    PARTICLE_SPLASH = 81,
    PARTICLE_CANNON_SMOKE = 82,
    PARTICLE_CANNON_BALL_TAIL = 83,
    PARTICLE_CANNON_BALL_SMOKE = 96,
    PARTICLE_CANNON_BALL_PIECE = 97,
    PARTICLE_STATUE_STONE = 98,
    PARTICLE_SNOW = 100,
    PARTICLE_STAR_LOGO = 102,
    PARTICLE_MENU_FIRE_BALL = 104,
    PARTICLE_STAR = 105,
    PARTICLE_SNOWBALL = 106
};

//! Billboard slots by name.
enum
{
    BILLBOARD_ATTACK = 0,
    BILLBOARD_FIRE_BALL_BOMB = 1,
    BILLBOARD_SOUND_WORD = 2,
    BILLBOARD_BONUS_BALL = 3,
    BILLBOARD_HONEY = 4,
    BILLBOARD_FIRE = 5,
    BILLBOARD_AIRFLOW = 20,
    BILLBOARD_HALO = 23,
    BILLBOARD_LIGHT_TOUCHED = 32
};

//! Sprite rings by their first slot.
enum
{
    SPRITE3D_BISCUIT_CRASH = 0,
    SPRITE3D_BOMB = 16,
    //! The UFO boss's hit (one slot, no ring).
    SPRITE3D_UFO_HIT = 20
};

//! The comic words, fire frames and honey frames the manager keeps loaded.
const int SFX_WORD_TEXTURE_COUNT = 9;
const int SFX_FIRE_TEXTURE_COUNT = 6;
const int SFX_HONEY_TEXTURE_COUNT = 6;
//! Particle slots 49-72 that moving platforms take.
const int SFX_PLATFORM_SLOT_COUNT = 24;
//! The actor type of the hidden sprite shown where the player is hurt.
const int SFX_HURT_ACTOR_TYPE = 4124;

struct SFX_PARTICLE
{
    irr::scene::IParticleSystemSceneNode* node;
    int timer;

    //! The node at p, first pulled `pull` units toward the camera when pull
    //! is not 0; nothing without a node.
    void setPosition(irr::core::vector3df p, float pull);
};

struct SFX_BILLBOARD
{
    irr::scene::IBillboardSceneNode* node;
    int timer;

    //! As SFX_PARTICLE::setPosition.
    void setPosition(irr::core::vector3df p, float pull);
};

struct SFX_SPRITE3D
{
    CSpriteSceneNode* node;
    //! The node is not hidden when its animation ends.
    bool keepVisible;
};

// Descriptions of the pools' nodes, built from constants for the scene at
// hand and turned into nodes by Create. A null emitter or affector pointer
// means the slot has none.

struct SFX_POINT_EMITTER_DESC
{
    irr::core::vector3df direction;
    irr::u32 minParticlesPerSecond;
    irr::u32 maxParticlesPerSecond;
    irr::video::SColor minStartColor;
    irr::video::SColor maxStartColor;
    irr::u32 lifeTimeMin;
    irr::u32 lifeTimeMax;
    irr::s32 maxAngleDegrees;
};

struct SFX_BOX_EMITTER_DESC
{
    irr::core::aabbox3df box;
    SFX_POINT_EMITTER_DESC emitter;
};

struct SFX_SPHERE_EMITTER_DESC
{
    irr::core::vector3df center;
    irr::f32 radius;
    SFX_POINT_EMITTER_DESC emitter;
};

struct SFX_CYLINDER_EMITTER_DESC
{
    irr::core::vector3df center;
    irr::f32 radius;
    irr::core::vector3df normal;
    irr::f32 length;
    bool outlineOnly;
    SFX_POINT_EMITTER_DESC emitter;
};

struct SFX_ATTRACTION_DESC
{
    irr::core::vector3df point;
    irr::f32 speed;
    bool attract;
    bool affectX;
    bool affectY;
    bool affectZ;
};

struct SFX_FADE_OUT_DESC
{
    irr::video::SColor targetColor;
    irr::u32 fadeOutTime;
};

struct SFX_GRAVITY_DESC
{
    irr::core::vector3df gravity;
    irr::u32 timeForceLost;
};

struct SFX_ROTATION_DESC
{
    irr::core::vector3df speed;
    irr::core::vector3df pivotPoint;
};

struct SFX_SIZE_DESC
{
    irr::f32 TargetSize;
    irr::f32 Variation;
    irr::u32 GrowForTime;
    irr::u32 FadeForTime;
};

struct SFX_SPIN_DESC
{
    //! 0 means 1000.
    irr::u32 SpinTime;
    irr::f32 Variation;
};

struct SFX_PARTICLE_DESC
{
    SFX_POINT_EMITTER_DESC* point;
    SFX_BOX_EMITTER_DESC* box;
    SFX_SPHERE_EMITTER_DESC* sphere;
    SFX_CYLINDER_EMITTER_DESC* cylinder;
    SFX_ATTRACTION_DESC* attraction;
    SFX_FADE_OUT_DESC* fadeOut;
    SFX_GRAVITY_DESC* gravity;
    SFX_ROTATION_DESC* rotation;
    SFX_SIZE_DESC* size;
    SFX_SPIN_DESC* spin;
    irr::f32 width;
    irr::f32 height;
    char texture[64];
    irr::s32 materialType;
};

struct SFX_BILLBOARD_DESC
{
    irr::f32 width;
    irr::f32 height;
    irr::video::SColor color;
    char texture[64];
    irr::s32 materialType;
};

struct SFX_SPRITE3D_DESC
{
    ASprite* sprite;
    bool keepVisible;
};

//! p moved d units toward the camera: against the level camera's view
//! direction (unit length); p itself when there is no level or the
//! direction is zero.
irr::core::vector3df MoveToCamera(const irr::core::vector3df& p, float d);

//! What follows when the iris has closed: it stays closed until the next
//! request, the transition ends, or it opens again from radius 0.
const int CIRCLE_SFX_HOLD = -1;
const int CIRCLE_SFX_END = 0;
const int CIRCLE_SFX_REOPEN = 1;

//! Ring colours of the boss effect, by the count of rings still to show.
extern const unsigned int BOSS_CIRCLE_COLOR[5];

//! Three expanding, fading rings around a position that the caller writes.
class Get_1_Up_SFXSceneNode
{
public:
    //! Stores the switches, shows or hides the three rings and starts their
    //! clocks now. A speed below 1 counts as 1.
    void Active(bool active, bool allRings, int speed, float scale);
    //! Grows, fades and rolls the rings while active; a ring whose time is
    //! over ends the effect and is hidden.
    void Update(unsigned int dt);
    void Reset() {}

    irr::scene::IBillboardSceneNode* m_pNode[3] = {};
    unsigned int m_nStartTime[3] = {};
    irr::core::vector3df m_Position;
    bool m_bActive = false;
    float m_fSize[3] = {2.0f, 3.5f, 3.0f};
    irr::video::SColor m_Color[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    //! Roll of the rings in degrees.
    float m_fAngle = 0.0f;
    //! Animate the second and third ring too.
    bool m_bAllRings = true;
    //! The rings last 500 / speed ms.
    int m_nSpeed = 1;
    float m_fScale = 1.0f;
};

//! The airflow that circles the player while his gravity is reversed.
class ReverseGravitySFXSceneNode
{
public:
    //! Stores the flag and shows or hides the airflow (the nodes it has).
    void Active(bool active);
    bool IsActive() const { return m_bActive; }
    //! Turns the three billboards 5 degrees on about the centre, active or
    //! not.
    void Update(unsigned int dt);
    //! Angle 0, inactive, radius 1.
    void Reset();

    irr::scene::IBillboardSceneNode* m_pNode[3] = {};
    float m_fRadius = 1.0f;
    //! Degrees.
    int m_nAngle = 0;
    //! Where the airflow circles; its users set it.
    irr::core::vector3df m_Centre;
    bool m_bActive = false;
};

//! The airflow's own record; it does nothing.
struct SFX_REVERSE_GRAVITY
{
    void Update(unsigned int dt);
};

//! The rings, bursts, star and snow of a boss that is hit or dies. Times
//! are elapsed ms, -1 idle.
class BossDieAttacked_SFX
{
public:
    //! Starts the parts that are switched on (every other part stops its
    //! clock): count rings from baseSize, in the custom colour or the table's.
    void Active(bool customColor, bool ring, bool burst, bool star, bool snow, int count, float baseSize);
    void Update(unsigned int dt);
    //! The custom ring colour becomes the current world's table colour.
    void Reset();

    irr::scene::IBillboardSceneNode* m_pRingNode = nullptr;
    int m_nRingTime = -1;
    //! The burst is these five and the star node.
    irr::scene::IParticleSystemSceneNode* m_pBurstNode[5] = {};
    int m_nBurstTime = -1;
    irr::scene::IParticleSystemSceneNode* m_pStarNode = nullptr;
    int m_nStarTime = -1;
    irr::scene::IParticleSystemSceneNode* m_pSnowNode = nullptr;
    int m_nSnowTime = -1;
    //! Centre of the effect, written by the boss.
    irr::core::vector3df m_Position;
    bool m_bCustomColor = false;
    irr::video::SColor m_Color = 0xFFFFFFFF;
    irr::video::SColor m_CustomColor = 0xFFFFFFFF;
    float m_fSize = 0.0f;
    float m_fBaseSize = 1.0f;
    //! Rings still to show.
    int m_nCount = 1;
};

class SpecialFXManager
{
public:
    explicit SpecialFXManager(CLevel* level);
    //! Removes and deletes the sprite nodes and the hurt actor, and the
    //! black texture from the driver; the scene keeps the other nodes.
    ~SpecialFXManager();

    //! Describes every slot for the current world and level, loads the
    //! sprite banks of the sprite pool and makes the hidden hurt actor.
    void Init();
    //! Builds the pools' nodes for the scene now loaded (under the scene's
    //! effects parent), with every slot idle and silent.
    void Create();
    void Update(unsigned int dt);
    void Render();
    //! Takes every node of the pools out of the scene and forgets it, with
    //! the hurt actor and the kept textures.
    void Clear();
    //! Every slot and request idle, without touching the nodes.
    void Reset();
    //! The node without its affectors and children, out of the scene; the
    //! reference becomes null. Nothing for null.
    void ClearParticle(irr::scene::IParticleSystemSceneNode*& node);

    //! Pool slot i; null outside 0-106, 0-32 and 0-20.
    SFX_PARTICLE* getParticle(int i);
    SFX_BILLBOARD* getBillboard(int i);
    SFX_SPRITE3D* getSprite3d(int i);

    // Rings: with advance the ring moves on first (past its last slot back
    // to its first), without it the current slot is answered.
    SFX_PARTICLE* getGemAppearSFX(bool advance);
    SFX_PARTICLE* getGetGemSFX(bool advance);
    SFX_PARTICLE* getCannonBallTailSFX(bool advance);
    Get_1_Up_SFXSceneNode* getCircleRaySFX(bool advance);
    //! The slot's node (when it has one) is shown, with or without advance.
    SFX_SPRITE3D* getBiscuitCrashSFX(bool advance);
    SFX_SPRITE3D* getAutoTrackCannonBallBombSFX(bool advance);
    //! Arrow trails: slot 45 + counter (counter 0 or 1).
    SFX_PARTICLE* getArrowSFX(bool advance);
    //! Fire-ball trails: slot 47 + counter (counter 0 or 1).
    SFX_PARTICLE* getFireBallSFX(bool advance);
    //! The first slot of the current six-slot group; advancing moves by six,
    //! back to 7 past 13 in a boss-type level and past 19 in any other.
    SFX_PARTICLE* getMonsterCrashSFX(bool advance);

    //! The screen iris: a direction above 0 opens it from radius 0, below
    //! 0 closes it from radius 630, 0 only changes what follows the closing
    //! (CIRCLE_SFX_HOLD, CIRCLE_SFX_END or CIRCLE_SFX_REOPEN).
    void ResizeCircleSFX(int direction, int endMode);

    CLevel* m_pLevel;
    //! The attack flash: where it is, the player's facing when it started,
    //! and the long steps it has made.
    irr::core::vector3df m_attackPos;
    irr::core::vector3df m_attackDir = irr::core::vector3df(1.0f, 0.0f, 0.0f);
    int m_attackStep = 0;
    SFX_PARTICLE m_particles[SFX_PARTICLE_COUNT] = {};
    SFX_BILLBOARD m_billboards[SFX_BILLBOARD_COUNT] = {};
    SFX_SPRITE3D m_sprites[SFX_SPRITE3D_COUNT] = {};
    ReverseGravitySFXSceneNode m_reverseGravitySFX;
    Get_1_Up_SFXSceneNode m_circleRaySFX[3];
    BossDieAttacked_SFX m_bossDieSFX;
    //! The hidden sprite actor the player shows where he is hurt (owned).
    CDynamicObject* m_pHurtActor = nullptr;
    //! The descriptions, from Init to the end of Create (owned).
    SFX_PARTICLE_DESC** m_particleDescs = nullptr;
    SFX_BILLBOARD_DESC** m_billboardDescs = nullptr;
    SFX_SPRITE3D_DESC** m_sprite3dDescs = nullptr;
    //! Platform slots 49-72 taken by moving platforms.
    bool m_platformSlotUsed[SFX_PLATFORM_SLOT_COUNT] = {};

    // Ring counters.
    int m_arrowIndex = 0;
    int m_fireBallIndex = 0;
    int m_monsterCrashIndex = 7;
    int m_biscuitCrashIndex = 0;
    int m_cannonBallTailIndex = 83;
    int m_bombIndex = 16;
    int m_gemAppearIndex = 25;
    int m_getGemIndex = 30;
    int m_circleRayIndex = 0;

    //! Textures kept in the driver's cache while a scene is loaded: the
    //! comic words (billboard 2), fire frames and honey frames (billboard 4).
    irr::video::ITexture* m_wordTextures[SFX_WORD_TEXTURE_COUNT] = {};
    irr::video::ITexture* m_fireTextures[SFX_FIRE_TEXTURE_COUNT] = {};
    irr::video::ITexture* m_honeyTextures[SFX_HONEY_TEXTURE_COUNT] = {};
    //! The size affectors of the get-gem slots 30-34 (the nodes own them).
    irr::scene::IParticleAffector* m_getGemSizeAffectors[5] = {};
    //! Current size of the attack flash (billboard 0).
    irr::core::dimension2d<irr::f32> m_attackFlashSize = irr::core::dimension2d<irr::f32>(2.0f, 2.0f);

    // Start requests with the slot timers' values, 64-bit: the wide burst
    // (the hip-drop landing), the attack impact of 200 ms and of 150 ms (the
    // impact record is the pair; the cannon's flash is the short one), and
    // the power-up sparkles.
    long long m_bigMirageRequest = -1;
    long long m_impactRequest = -1;
    long long m_impactShortRequest = -1;
    long long m_crossRequest = -1;

    //! The last get-gem start was the long one.
    bool m_getGemBig = false;
    //! Emission level of the glow (0-24).
    int m_glowLevel = 0;
    //! The sound word's scale, -1 idle (callers write 0 to start it), and
    //! its elapsed time / 50.
    float m_soundWordScale = -1.0f;
    int m_soundWordPhase = 0;
    //! Rise speed of the bonus ball, units per ms.
    float m_bonusBallRiseSpeed = 0.0f;
    //! The next hit flash uses the large box.
    bool m_bigHit = false;
    //! What follows the closing of the iris, and its radius in pixels.
    int m_circleEndMode = CIRCLE_SFX_END;
    int m_circleRadius = 0;
    //! The iris transition: 0 none, 30 opening, -30 closing, 1 held closed,
    //! 2 finished (0 at the next update); any value but 0 means it is on the
    //! screen.
    int m_circleState = 0;
    //! The black of the iris bands ("resultBackGround", made on first use,
    //! kept until the manager goes).
    irr::video::ITexture* m_pBlackTexture = nullptr;

private:
    SpecialFXManager(const SpecialFXManager&) = delete;
    SpecialFXManager& operator=(const SpecialFXManager&) = delete;

    //! A boss-type level: stage 3 of worlds 0-4, or stage 5.
    bool IsBossTypeLevel() const;

    // The iris and the composite effects, each a step of the frame's Update
    // and Render.
    void AdvanceIris(unsigned int dt);
    // The pools' share of the frame's Update, in its order: the effects
    // that follow the player, the snow and the sound word, the timed slots
    // up to the hit flash, the attack, the glow and monster crash, the rest.
    void FollowPlayer(unsigned int now);
    void UpdateSnowAndWord(unsigned int now);
    void UpdateTimedSlots(unsigned int now);
    void UpdateAttack(unsigned int now);
    void UpdateGlowAndCrash(unsigned int now);
    void UpdateLaterSlots(unsigned int now);
    //! Places billboard slot i's node; nothing without one.
    void PlaceBillboard(int i, const irr::core::vector3df& p);
    void UpdateComposites(unsigned int dt);
    void DrawIris();
    //! Gives the black texture back to the driver.
    void ReleaseIrisTexture();
    //! Builds the particle slots' descriptions.
    void InitParticleDescs();
    //! Frees every description and the three tables.
    void FreeDescs();
};

#endif
