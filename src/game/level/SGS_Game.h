#ifndef VELMORA_SGS_GAME_H
#define VELMORA_SGS_GAME_H

// The game state of a running level. Stand-in: its 35 touch rectangles
// (only the HUD's 16, 17, 20 and 21 enabled at first); Init, Update, Render
// and the touch handlers do nothing yet.

#include "zqGameState.h"

class CLevel;

//! Touch rectangles of the in-level state.
const int SGS_GAME_RECT_COUNT = 35;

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
