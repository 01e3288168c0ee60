#ifndef VELMORA_C_BOSS_FLOWER_H
#define VELMORA_C_BOSS_FLOWER_H

// The flower boss. So far it only holds whether touching it hurts, which the
// fires linked to it follow (they burn while it does); the fight itself
// grows here.

#include "CEnemy.h"

class CBossFlower : public CEnemy
{
public:
    explicit CBossFlower(int typeId) : CEnemy(typeId) {}

    //! Touching the boss hurts (false while it is tired).
    bool m_bContactHurts = true;
};

#endif
