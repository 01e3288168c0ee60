#ifndef VELMORA_C_DANDELION_SEED_H
#define VELMORA_C_DANDELION_SEED_H

// A seed from the level's pool: the dandelion's flies up on a ballistic arc
// and opens as it stops rising; the flower boss's (m_SpawnParam 1) rises
// at 5 units/s and opens after 100 ms. Open, it drifts down slowly. It
// hurts the player on contact and is gone 13 units from him.

#include "CBullet.h"

class CDandelionSeed : public CBullet
{
public:
    explicit CDandelionSeed(int typeId);

    void Update(long dt) override;
    //! The bullets' restart, which gives every actor gravity; the seed keeps
    //! its own pull.
    void ReInit() override;
    void OnMessage(MsgObject* msg) override;

    bool m_bSeedHit;
    int32_t m_SeedTime;

private:
    //! The move of the frame, then the distance check.
    void UpdateSeedPos(long dt);
};

#endif
