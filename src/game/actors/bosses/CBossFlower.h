#ifndef VELMORA_C_BOSS_FLOWER_H
#define VELMORA_C_BOSS_FLOWER_H

// The flower boss of level 3. It stands in one place and spits volleys of
// dandelion seeds at the player; after a number of volleys it tires, and
// only then can it be hit, on its head (CBossFlowerHead, the actor one UID
// above it), which the player reaches by standing on it. Each hit makes the
// following volleys longer; the fifth kills. Fires linked to it burn while
// touching it hurts.

#include <cstdint>

#include "CEnemy.h"

class CBossFlowerHead;

//! Seeds of volley v (column v - 1) after h hits (row h).
extern const int32_t BOSS_FLOWER_ATTACK_COUNTS[5][3];
//! Volleys before the flower tires, by hits taken.
extern const int32_t BOSS_FLOWER_ATTACK_TIMES[5];

class CBossFlower : public CEnemy
{
public:
    enum
    {
        STATE_START = 0,
        STATE_IDLE = 1,
        STATE_VOLLEY = 2,
        STATE_TIRED = 3,
        STATE_HURT = 4,
        STATE_DYING = 5,
        STATE_DEAD = 6
    };

    //! State 0, range class 6, its sounds preloaded.
    explicit CBossFlower(int typeId);

    void Update(long dt) override;
    //! The enemy's restart, "idle" once, _is_boss_dead cleared.
    void ReInit() override;
    //! MSG_ATTACKED while tired: a hurt, or the death after the fifth.
    void OnMessage(MsgObject* msg) override;
    //! The unit box turned by the node "Bone11" and moved to it; without
    //! that bone (or clips), turned by m_Rotation and moved to pos.
    irr::core::aabbox3df GetBox(const irr::core::vector3df* pos) override;
    //! GetBox(&m_Pos), stored as the box cache.
    irr::core::aabbox3df GetBox() override;

    //! Spits one seed from the pool at the player; nothing when none is free.
    void SpawnSeed();

    int32_t m_StateTime = 0;
    int32_t m_Lives = 0;
    int32_t m_Volley = 0;
    int32_t m_SeedCount = 0;
    CBossFlowerHead* m_pHead = nullptr;
    //! Touching the boss hurts (false while it is tired).
    bool m_bContactHurts = true;
    int32_t m_VoiceTime = 0;
    int32_t m_VoiceInterval = 0;

private:
    //! Starts a clip and remembers its name (a flower without clips has
    //! every clip over at once).
    void Play(const char* clip, bool loop);
    bool ClipDone() const;
    bool ClipIs(const char* clip) const;
    //! Hits taken, 0-4, as the row of the volley tables.
    int Hits() const;
    void Volley();
    void Tired(long dt);
    //! Writes the head's box, position and state from the node "Bone12".
    void PlaceHead();

    const char* m_Clip = "";
};

#endif
