#ifndef VELMORA_CMAIN_GAME_H
#define VELMORA_CMAIN_GAME_H

// The game singleton: it owns the game's objects and is reached by every
// game subsystem through CSingleton<CMainGame>::GetInstance() or getGame().

#include <string>

#include "CSingleton.h"
#include "UserData.h"

namespace irr
{
class IrrlichtDevice;
namespace video
{
class IVideoDriver;
class ITexture;
}
} // namespace irr

class ASprite;
class CLevel;
class GamePadManager;
class GS_Splash;
class HUD;
class MenuEffect;
class MenuManager;
class RecordStore;
class Scene3d;
class SGS_Game;
class SGS_MainMenu;
class SpecialFXManager;
class StringManager;
class zqGameState;
struct SFX_PARTICLE;
struct SFX_BILLBOARD;
struct SFX_SPRITE3D;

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

//! The title pictures loaded at start-up and removed once the menu intro is over.
const int TITLE_TEXTURE_COUNT = 7;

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
    //! A packed file or bank that cannot be read is reported (once).
    void LoadSprite(int i);
    //! Releases banks 9-61 and their textures; the fonts 0-8 stay.
    void UnLoadAllSprite();
    //! Attaches bank i's texture when it has none.
    void LoadSprTGA(int i);
    //! Removes bank i's texture from the driver and forgets it.
    void UnLoadSprTGA(int i);
    //! Releases every bank (textures first) and frees the table and marks.
    void FreeSpriteTable();
    //! The video driver's texture of that name; null, reported once, when
    //! it is missing or its file is refused.
    irr::video::ITexture* LoadDataTexture(const char* name);

    // ---- Game states and the state stack (CMainGameStates.cpp) ----------------

    //! pending = state; with now (and a state of 0 or more) the change is
    //! applied at once.
    void SetNextGameState(int state, bool now);
    //! Applies a pending change: exit actions of the current state, entry
    //! actions of the new one; current = pending as read after the entry.
    void DoChangeGameState();
    void OnEnterGameState(int state);
    void OnExitGameState(int state);

    // ---- Frame (CMainGameLoop.cpp) ----------------------------------------------

    //! One frame: frame rate, frame time, pads, pending change, logic, drawing.
    void Loop();
    void Update(unsigned int dt);
    void Paint();
    //! Application deactivated: sounds paused, the in-game menu opened when a
    //! level may pause, every touch hold dropped.
    void Suspend();
    //! Application activated: the sounds resume unless the in-game menu is open.
    void Resume();
    bool CanIngamePause();
    bool IsIngamePause();
    //! Slots of the effects pools; null without an effects manager.
    SFX_PARTICLE* getParticle(int i);
    SFX_BILLBOARD* getBillboard(int i);
    SFX_SPRITE3D* getSprite3d(int i);
    //! Opens the level selection of the 3D menu on the current world.
    void EnterSelectLevel();

    //! Reads the accelerometer into the motion sensor every frame; never cleared.
    static bool g_isMotionSenorEnable;

    // ---- Start-up and release (CMainGameInit.cpp) ---------------------------------

    //! One phase per call, the first while there is no sprite table: false
    //! after the first, true after the second. Without a device nothing is
    //! made and the answer stays false.
    bool FirstTimeInit();
    //! Opens the sound output and makes its context current; false when the
    //! device cannot be opened.
    bool InitSoundDevice();
    //! Closes the sound output (SDL audio first); true.
    bool DestroySoundDevice();
    bool ReInitSoundDevice();
    //! Releases everything start-up made, saving first; the device is dropped.
    void FinalClean();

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

    // ---- Time and pause -----------------------------------------------------

    //! Set while the in-game menu page is open: the level stands still.
    bool m_bPaused = false;
    //! Set while the application is inactive: Loop does nothing.
    bool m_bSuspended = false;
    //! Debugging: logic runs only on a step key.
    bool m_bSingleStep = false;
    int m_nFpsTime = 0;
    int m_nFpsLastTime = 0;
    int m_nFpsFrames = 0;
    int m_nFps = 0;
    //! When clear, returning to the menus shows the main page, not the level selection.
    bool m_bLevelSelectReturn = false;
    //! 0 or more: the next Update restarts the level (at the check point when not 0).
    int m_nRestartRequest = -1;
    //! This frame's length in ms, 1-100.
    unsigned int m_nFrameTime = 0;
    //! GetCurrentTimeMiliseconds() at the start of this frame's logic ("now").
    int m_nFrameTimeStamp = 0;
    //! Sum of the frame times; CLevel::Restart sets it to 0.
    int m_nGameClock = 0;
    //! The snowman boss's stage at the last check point (in memory only):
    //! written by the check point, read back by the snowman at a restart.
    int m_SavedBossStage = 0;

    // ---- Level and menus -----------------------------------------------------

    CLevel* m_pLevel = nullptr;
    MenuManager* m_pMenuManager = nullptr;
    GamePadManager* m_pGamePads = nullptr;
    //! Exists only while a level loads or runs.
    HUD* m_pHUD = nullptr;
    //! Exists from the title until a level is entered.
    MenuEffect* m_pMenuEffect = nullptr;
    SpecialFXManager* m_pSpecialFX = nullptr;
    SGS_Game* m_pGameState = nullptr;
    SGS_MainMenu* m_pMainMenuState = nullptr;
    //! Null after it was deleted on leaving the menus before the intro ended.
    GS_Splash* m_pSplashState = nullptr;
    irr::video::ITexture* m_pTitleTextures[TITLE_TEXTURE_COUNT] = {};
    //! "ship.tga", drawn by the menu manager, which loads and removes it.
    irr::video::ITexture* m_pShipTexture = nullptr;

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

    // ---- Save record (CMainGameUserData.cpp) --------------------------------
    // Every write goes through the record store to the name of its last
    // Open, "velmora.sav", and answers whether it succeeded.

    //! Reads the save file into the record, or makes a new record (written)
    //! when there is none; hands the language to the text manager and
    //! upgrades an older version (written back as the current one). A file
    //! that is there but cannot be read (or is no regular file) is left as
    //! it is: the game plays on a new record and writes nothing this run. A
    //! damaged one (shorter than its version's record, or with values out of
    //! range) is first renamed to
    //! "velmora.sav.bad"; what it does not hold takes the new-record values
    //! and the record is written. Each of these prints one line. False when
    //! the file is left alone, or, after printing "fatal error , can't init
    //! save file", when a needed write failed. Creates the record store when
    //! there is none.
    bool ReadOrCreateUserData();
    //! A new record (false) or everything done with the language and the
    //! check-point block kept (true), written.
    bool InitUserData(bool allDone);
    //! A new game: progress as in a new record; the first-run flag, the
    //! language, the sound settings and the virtual-pad option stay.
    bool ResetUserData();
    bool SaveUserData();
    //! Reads the record from the opened file; the bytes read.
    int LoadUserData();
    //! After start-up: the sound player's gains and music switch and the
    //! chosen language into the record, then written. Before: nothing.
    bool SaveGameData();
    //! The check-point block as in a new record, not written.
    void ClearTempData();
    //! Applies the upgrade from the given stored version and writes the
    //! record as the current version.
    bool UpdateUserData(int version);

    RecordStore* m_pRecordStore;
    USER_DATA m_userData;
    //! Set at the end of start-up; SaveGameData does nothing before.
    bool m_bStartupFinished;
    //! The save file could not be read or kept: no write touches it.
    bool m_bSaveFileLocked = false;
    // ---- end of the save record ---------------------------------------------

private:
    //! Pushes the loading page, without its effect when the page id noted
    //! before was already the loading page.
    void PushLoadingPage(int notedTopId);
    //! The in-game menu page; null before the in-game pages exist.
    class MenuPage_InGameMenu* InGameMenuPage() const;
    //! The title's particle effects 102 and 103: placed and burning, or
    //! stopped and their nodes removed.
    void SetTitleParticles(bool burn);
    void DeleteHUD();
    void DeleteMenuEffect();
    bool TitleTexturesHeld() const;
    //! The font metrics set after the banks are loaded.
    void SetFontMetrics();

    bool m_bNoDevicePrinted = false;

    CMainGame(const CMainGame&) = delete;
    CMainGame& operator=(const CMainGame&) = delete;

    //! Removes bank i's texture (if any) from the driver and deletes the bank.
    void ReleaseSprite(int i);

    //! The record's fields changed by the upgrade from a stored version.
    void UpgradeUserData(int version);
    //! Opens the save file for writing and writes the record.
    bool WriteUserData();
    //! The record's language to the text manager.
    void SetTextLanguage();
    //! Leaves the save file alone for the run, with its line; false.
    bool LockSaveFile(const std::string& reason);
    //! Prints "fatal error , can't init save file" when a write failed.
    bool ReportSaveWrite(bool written);
};

//! The game singleton.
inline CMainGame* getGame()
{
    return CSingleton<CMainGame>::GetInstance();
}

#endif
