#ifndef VELMORA_CMAIN_GAME_H
#define VELMORA_CMAIN_GAME_H

// The game singleton: it owns the game's objects and is reached by every
// game subsystem through CSingleton<CMainGame>::GetInstance() or getGame().

#include "CSingleton.h"
#include "UserData.h"

namespace irr
{
class IrrlichtDevice;
namespace video
{
class IVideoDriver;
}
} // namespace irr

class ASprite;
class RecordStore;
class Scene3d;
class StringManager;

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

    //! Reads the save file into the record, or makes a new record when there
    //! is none; hands the language to the text manager and upgrades an older
    //! version (written back as the current one). False, after printing
    //! "fatal error , can't init save file", when a needed write failed.
    //! Creates the record store when there is none.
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
    // ---- end of the save record ---------------------------------------------

private:
    CMainGame(const CMainGame&) = delete;
    CMainGame& operator=(const CMainGame&) = delete;

    //! Removes bank i's texture (if any) from the driver and deletes the bank.
    void ReleaseSprite(int i);

    //! The record's fields changed by the upgrade from a stored version.
    void UpgradeUserData(int version);
    //! Opens the save file for writing and writes the record.
    bool WriteUserData();
};

//! The game singleton.
inline CMainGame* getGame()
{
    return CSingleton<CMainGame>::GetInstance();
}

#endif
