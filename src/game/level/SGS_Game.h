#ifndef VELMORA_SGS_GAME_H
#define VELMORA_SGS_GAME_H

// The game state of a running level. Stand-in: no touch rectangles yet;
// Init, Update and Render do nothing.

#include "zqGameState.h"

class CLevel;

class SGS_Game : public zqGameState
{
public:
    explicit SGS_Game(CLevel* level);

    void Init() override;
    void Update(unsigned int dt) override;
    void Render() override;

    CLevel* m_pLevel;
};

#endif
