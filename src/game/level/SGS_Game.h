#ifndef VELMORA_SGS_GAME_H
#define VELMORA_SGS_GAME_H

// The game state of a running level: its 35 touch rectangles (only the
// HUD's 16, 17, 20 and 21 enabled at first), and the touch handlers that
// press the action buttons' keys and pass each touch to the HUD and the
// menu manager; the level's frame and drawing.

#include "zqGameState.h"

class CLevel;

//! Touch rectangles of the in-level state.
const int SGS_GAME_RECT_COUNT = 35;

class SGS_Game : public zqGameState
{
public:
    explicit SGS_Game(CLevel* level);
    ~SGS_Game() override;

    void Init() override;
    //! Every hold dropped, then Init.
    void Reset() override;
    //! The level's frame unless the game is paused; the menus always.
    void Update(unsigned int dt) override;
    //! The level's drawing.
    void Render() override;

    // Touches: the action buttons' keys on pad 0 (not on the result
    // screen), then the HUD (not while paused), then the menu manager; all
    // dropped while a level or the menus load.
    void OnMouseEnter(int x, int y, int id, bool hit) override;
    void OnMouseAction(int x, int y, int id, bool hit) override;
    //! hit: the touch was cancelled; only then is the key released.
    void OnMouseLeave(int id, bool hit) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    CLevel* m_pLevel;
};

#endif
