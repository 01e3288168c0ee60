#ifndef VELMORA_CMAIN_GAME_H
#define VELMORA_CMAIN_GAME_H

// The game singleton: it owns the game's objects and is reached by every
// game subsystem through CSingleton<CMainGame>::GetInstance() or getGame().

#include "CSingleton.h"

namespace irr
{
class IrrlichtDevice;
namespace video
{
class IVideoDriver;
}
} // namespace irr

class ASprite;
class Scene3d;
class StringManager;
class zqGameState;

// ---- Game states --------------------------------------------------------------

//! The game-state machine's states (1, 2 and 6 are not used).
enum
{
    GAME_STATE_BOOT = 0,
    GAME_STATE_SPLASH = 3,
    GAME_STATE_MENU_LOADING = 4,
    GAME_STATE_MAIN_MENU = 5,
    GAME_STATE_START_LEVEL = 7,
    GAME_STATE_LEVEL_LOADING = 8,
    GAME_STATE_IN_LEVEL = 9
};

//! The game-state objects CreateStateInstance makes.
enum
{
    STATE_INSTANCE_GAME = 0,
    STATE_INSTANCE_MAIN_MENU = 1,
    STATE_INSTANCE_SPLASH = 2
};

//! Slots of the state stack.
const int STATE_STACK_SIZE = 10;

//! Factor between logical (480 x 320) and physical screen coordinates.
extern float g_fScreenScale;

class CMainGame
{
public:
    CMainGame();
    ~CMainGame() {}

    //! Orientation and the logical screen size recomputed from it.
    void SetOrientation(int orientation);
    void UpdateScreenSize();

    // The sprite table: 62 banks, entry i being entry i of "spriteslib.bar"
    // with the texture of row i of k_spriteImages. Banks outside 0-61 are ignored.
    //! Allocates the table (62 empty entries) and the sprite marks (zero).
    void AllocSpriteTable();
    //! Loads bank i unless it is loaded; the packed file is opened anew each call.
    void LoadSprite(int i);
    //! Releases banks 9-61 and their textures; the fonts 0-8 stay.
    void UnLoadAllSprite();
    //! Attaches bank i's texture when it has none.
    void LoadSprTGA(int i);
    //! Removes bank i's texture from the driver and forgets it.
    void UnLoadSprTGA(int i);
    //! Releases every bank (textures first) and frees the table and marks.
    void FreeSpriteTable();

    // ---- Game states and the state stack (CMainGameStates.cpp) ----------------

    //! pending = state. The immediate form (now true) comes with the
    //! state machine; until then now is not read.
    void SetNextGameState(int state, bool now);

    //! Pushes s and runs its Create(). A null s pops every state and pushes
    //! the error state instead (nothing when there is none). A push onto a
    //! full stack is refused and logged.
    void PushState(zqGameState* s);
    //! Removes the top and runs its Release(), then the new top's Resume().
    void PopState();
    //! The top state; null when the stack is empty.
    zqGameState* CurrentState() const;
    //! Pops until the stack is empty.
    void ClearStateStack();
    //! The top is removed, released and deleted (unless it is the error
    //! state or s itself); then s is pushed.
    void ChangeState(zqGameState* s);
    //! Pushes the error state.
    void SetExitErrorMode();
    //! A new game-state object; null for an id it does not know.
    zqGameState* CreateStateInstance(int id);

    int m_nGameState = GAME_STATE_BOOT;
    int m_nPrevGameState = -1;
    int m_nNextGameState = -1;   //!< applied at the next state change; -1 none
    //! The next Paint draws into the menu effect's texture.
    bool m_bCaptureRequest = false;
    zqGameState* m_pErrorState = nullptr;
    zqGameState* m_pStateStack[STATE_STACK_SIZE] = {};
    int m_nStateTop = -1;        //!< index of the top; -1 empty

    // ---- Screen, sprites, text -----------------------------------------------

    int m_nOrientation;
    int m_nScreenWidth;
    int m_nScreenHeight;

    irr::IrrlichtDevice* m_pDevice;
    irr::video::IVideoDriver* m_pDriver;
    Scene3d* m_pScene;

    StringManager* m_pStringManager;

    ASprite** m_pSprites;
    unsigned char* m_pSpriteMarks;

private:
    CMainGame(const CMainGame&) = delete;
    CMainGame& operator=(const CMainGame&) = delete;

    //! Removes bank i's texture (if any) from the driver and deletes the bank.
    void ReleaseSprite(int i);
};

//! The game singleton.
inline CMainGame* getGame()
{
    return CSingleton<CMainGame>::GetInstance();
}

#endif
