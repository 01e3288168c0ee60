#ifndef VELMORA_C_NPC_DANDELION_H
#define VELMORA_C_NPC_DANDELION_H

// The dandelion: while the player is within 15 units it blows a seed from
// the level's pool every interval (after its "blow" clip); beaten, it wilts,
// lies for 6000 ms and comes back. Standing on it while it idles or blows
// hurts.

#include "CEnemy.h"

class CNPCDandelion : public CEnemy
{
public:
    //! The spreads are half the area's sizes; an interval of 0 means 500 ms.
    CNPCDandelion(int typeId, float areaX, float areaY, int interval);

    void Update(long dt) override;
    void OnMessage(MsgObject* msg) override;
    //! One seed from the pool, up at 16 units/s with a random sideways
    //! drift within the spreads; nothing (and no sound) when none is free.
    void SpawnSeed();

    int32_t m_BlowInterval;
    int32_t m_BlowTimer;
    int32_t m_LieTime;
    int32_t m_BlowClipTime;
    float m_SpreadX;
    float m_SpreadY;
};

#endif
