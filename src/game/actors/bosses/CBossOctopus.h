#ifndef VELMORA_C_BOSS_OCTOPUS_H
#define VELMORA_C_BOSS_OCTOPUS_H

// The octopus boss of level 7. It fights from the water in a fixed cycle:
// it throws the mobs it holds into the arena, dives and strikes with its two
// tentacles (COctopusTentacle), spits volleys of ink (COctopusInk), then
// comes up tied for a few seconds. Only then, and only with a hip drop, can
// the player hurt it; the fifth such hit kills it.

#include <cstdint>

#include "CEnemy.h"
#include "SColor.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{
class ISceneNode;
}
} // namespace irr

//! Ink shots of spit volley 0, 1, 2 (the later entries are read, no shot
//! follows).
extern const int32_t SPIT_ATTACK_NUM[5];

class CBossOctopus : public CEnemy
{
public:
    enum
    {
        STATE_START = 0,
        STATE_WAKE = 1,
        STATE_THROW = 2,
        STATE_WAIT = 3,
        STATE_TENTACLES = 4,
        STATE_NONE = 5,
        STATE_SPIT_IDLE = 6,
        STATE_SPIT = 7,
        STATE_TO_TIED = 8,
        STATE_TIED = 9,
        STATE_DIVE = 10,
        STATE_HURT = 11,
        STATE_DYING = 12,
        STATE_DEAD = 13
    };

    //! State 0, range class 8, its sounds preloaded.
    explicit CBossOctopus(int typeId);
    ~CBossOctopus() override;

    void Update(long dt) override;
    //! Reads the way point's links by position (path, tentacles, spit
    //! target) and its WP_MOB links (held mobs), then finds the head light.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_ATTACKED: its kind recorded; a hip drop while tied hurts or kills.
    void OnMessage(MsgObject* msg) override;

    //! One ink shot from the pool toward the landing row; nothing when none
    //! is free.
    void SpitAttack();
    //! MSG_APPEAR to one tentacle or both, by a random pick.
    void TentacleAttack();
    //! Every hidden held mob flies in from where it is.
    void SpawnMob();
    //! Held mobs 0 and 1, while hidden, sit on the bones "bone70" and
    //! "bone57", their nodes shown.
    void UpdateMobPosOnBoss();
    //! Ambient, diffuse and emissive colour of the head light's material 0.
    void SetHeadLightColor(irr::video::SColor c);
    //! The head light's box; an empty box at the position without one.
    irr::core::aabbox3df GetHeadLightBbox();

    int32_t m_StateTime = 0;
    int32_t m_Lives = 0;
    int32_t m_SpitNumber = 0;
    int32_t m_Volley = 0;
    int32_t m_SpitCount = 0;
    int32_t m_TentacleWaypointA = -1;
    int32_t m_TentacleWaypointB = -1;
    irr::core::vector3df m_SpitTarget;
    int32_t m_SpitWait = 0;
    irr::core::array<int32_t> m_MobWaypointIds;
    irr::core::array<CDynamicObject*> m_Mobs;
    irr::core::array<irr::core::vector3df> m_MobPositions;
    irr::scene::ISceneNode* m_pHeadLight = nullptr;
    int32_t m_VoiceTime = 0;
    int32_t m_VoiceInterval = 0;
    int32_t m_ShakeTime = 0;

private:
    //! Starts a clip and remembers whether it loops (without clips a clip
    //! played once is over at once, a looping one never).
    void Play(const char* clip, bool loop);
    bool ClipDone() const;
    void Start();
    void Tentacles(int32_t ms);
    void SpitIdle(int32_t ms);
    void Spit(int32_t ms);
    void Tied(int32_t ms);
    //! The player standing in the octopus when it turns solid: hurt and
    //! put out on his side along y.
    void PushPlayerOut();
    void Voice(int32_t ms);

    bool m_ClipLoop = false;
};

#endif
