#ifndef VELMORA_SPECIAL_FX_MANAGER_H
#define VELMORA_SPECIAL_FX_MANAGER_H

// The pools of visual effects of a scene: every particle system, billboard
// and animated sprite an effect may need is built once per scene as an idle
// node (Create) and handed out by slot or by ring; Clear takes them away
// when the scene is left. Stand-in still: the per-frame update, the drawing
// of the iris and the composites' own animation do nothing yet.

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
    SPRITE3D_BOMB = 16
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

//! Three expanding rings around a position that the caller writes.
class Get_1_Up_SFXSceneNode
{
public:
    //! Stores the switches, shows or hides the three rings (those it has)
    //! and starts their clocks now.
    void Active(bool active, bool allRings, int speed, float scale);

    irr::scene::IBillboardSceneNode* m_pNode[3] = {};
    unsigned int m_nStartTime[3] = {};
    irr::core::vector3df m_Position;
    bool m_bActive = false;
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
    //! Angle 0, inactive, radius 1.
    void Reset()
    {
        m_nAngle = 0;
        m_bActive = false;
        m_fRadius = 1.0f;
    }

    irr::scene::IBillboardSceneNode* m_pNode[3] = {};
    float m_fRadius = 1.0f;
    int m_nAngle = 0;
    irr::core::vector3df m_Centre;
    bool m_bActive = false;
};

//! The rings, bursts, star and snow of a boss that is hit or dies. Holds its
//! nodes and settings; it does not animate yet.
class BossDieAttacked_SFX
{
public:
    //! The ring billboard and its elapsed time (-1 idle).
    irr::scene::IBillboardSceneNode* m_pRingNode = nullptr;
    int m_nRingTime = -1;
    //! The burst particle systems (slots 19-23; the star is the sixth).
    irr::scene::IParticleSystemSceneNode* m_pBurstNode[5] = {};
    int m_nBurstTime = -1;
    irr::scene::IParticleSystemSceneNode* m_pStarNode = nullptr;
    int m_nStarTime = -1;
    irr::scene::IParticleSystemSceneNode* m_pSnowNode = nullptr;
    int m_nSnowTime = -1;
    //! Centre of the effect, written by the boss.
    irr::core::vector3df m_Position;
    bool m_bCustomColor = false;
    irr::video::SColor m_Color = irr::video::SColor(0xFFFFFFFF);
    irr::video::SColor m_CustomRingColor = irr::video::SColor(0xFFFFFFFF);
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

    //! Starts the screen iris: step +30 opens from radius 0, -30 closes
    //! from radius 630; endMode is what follows (1 reopen, -1 hold, 0 end).
    //! Stand-in: the request is kept.
    void ResizeCircleSFX(int step, int endMode);

    CLevel* m_pLevel;
    //! The attack flash: where it is, the player's facing when it started,
    //! and the long steps it has made.
    irr::core::vector3df m_attackPos;
    irr::core::vector3df m_attackDir;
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
    //! The iris: what follows its closing, its radius in pixels and its
    //! state (0 none; any other value means it is on the screen).
    int m_circleEndMode = 0;
    int m_circleRadius = 0;
    int m_circleState = 0;
    //! The black texture of the iris bands (made on first use).
    irr::video::ITexture* m_pBlackTexture = nullptr;
    //! The last iris request (step 0: none).
    int m_circleStep = 0;

private:
    SpecialFXManager(const SpecialFXManager&) = delete;
    SpecialFXManager& operator=(const SpecialFXManager&) = delete;

    //! A boss-type level: stage 3 of worlds 0-4, or stage 5.
    bool IsBossTypeLevel() const;
    //! Builds the particle slots' descriptions.
    void InitParticleDescs();
    //! Frees every description and the three tables.
    void FreeDescs();
};

#endif
