#ifndef VELMORA_C_BOSS_FLOWER_HEAD_H
#define VELMORA_C_BOSS_FLOWER_HEAD_H

// The flower boss's invisible head: the part the player stands on and hits.
// The flower (the actor one UID below) writes its box, position and state
// each frame; the head carries the player and passes hits down.

#include "CDynamicObject.h"

class CBossFlowerHead : public CDynamicObject
{
public:
    explicit CBossFlowerHead(int typeId);

    //! Shown only while the flower is tired, gone while it is hurt or dead;
    //! carries the player standing on it.
    void Update(long dt) override;
    //! The box the flower wrote.
    irr::core::aabbox3df GetBox(const irr::core::vector3df* pos) override;
    irr::core::aabbox3df GetBox() override;
    //! MSG_ATTACKED goes on, with its payload, to the flower.
    void OnMessage(MsgObject* msg) override;
};

#endif
