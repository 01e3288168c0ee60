#ifndef VELMORA_C_BOSS_SNOWMAN_H
#define VELMORA_C_BOSS_SNOWMAN_H

// The snowman boss of level 15. So far it only holds its stage, which the
// check point saves (CMainGame::m_SavedBossStage); the fight itself (its
// states, throws, falls and the snow boards) grows here.

#include <cstdint>

#include "CEnemy.h"

class CBossSnowMan : public CEnemy
{
public:
    explicit CBossSnowMan(int typeId) : CEnemy(typeId) {}

    //! Stage 0-2 of the fight; 3 after the last fall.
    int32_t m_Stage = 0;
};

#endif
