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
