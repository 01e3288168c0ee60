/*
 * Derives the screen size from the scale factor and manages a table of sprite banks with their
 * textures. A null entry means the bank is not loaded, and loading and releasing both test for
 * that, so repeated calls do no harm. AllocSpriteTable has to come before LoadSprite, which
 * otherwise stores nothing. Textures belong to the video driver, so they are removed through it
 * before their bank is deleted.
 */
#include "CMainGame.h"

#include <cstring>
#include <string>

#include "ASprite.h"
#include "CMotionSensor.h"
#include "DataFiles.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "LZMAFile.h"

float g_fScreenScale = 1.0f;

namespace
{
const char* const k_spriteFile = "spriteslib.bar";
const int k_firstLevelSprite = 9; // banks 0-8 are the fonts

bool inTable(int i)
{
    return i >= 0 && i < SPRITE_TABLE_SIZE;
}
} // namespace

CMainGame::CMainGame()
    : m_nOrientation(3), m_nScreenWidth(0), m_nScreenHeight(0), m_pDevice(nullptr), m_pDriver(nullptr),
      m_pScene(nullptr), m_pStringManager(nullptr), m_pSprites(nullptr), m_pSpriteMarks(nullptr),
      m_pRecordStore(nullptr), m_userData(), m_bStartupFinished(false)
{
    UpdateScreenSize();
    CMotionSensor::Init(0.0f, 0.0f, 0.0f);
}

void CMainGame::SetOrientation(int orientation)
{
    m_nOrientation = orientation;
    UpdateScreenSize();
}

// Only the scale enters the sizes: 1.5 gives 720 x 480, and fractions are cut off. Call it again
// after changing g_fScreenScale, or the old sizes remain.
void CMainGame::UpdateScreenSize()
{
    m_nScreenWidth = static_cast<int>(480 * g_fScreenScale);
    m_nScreenHeight = static_cast<int>(320 * g_fScreenScale);
}

void CMainGame::AllocSpriteTable()
{
    if (m_pSprites)
        return;
    // The trailing parentheses zero the array; LoadSprite relies on null entries.
    m_pSprites = new ASprite*[SPRITE_TABLE_SIZE]();
    m_pSpriteMarks = new unsigned char[SPRITE_TABLE_SIZE]();
}

void CMainGame::LoadSprite(int i)
{
    if (!inTable(i))
        return;
    LZMAFile* file = LZMAFile::Open(k_spriteFile);
    if (!file)
        ReportUnreadFile(k_spriteFile, "not a packed file");
    if (file && m_pSprites && !m_pSprites[i])
    {
        // The bank stays in the table even when reading failed, so later calls neither retry nor
        // report it until it is released.
        m_pSprites[i] = new ASprite(file, i);
        if (!m_pSprites[i]->IsLoaded())
            ReportDataFile(k_spriteFile, "sprite bank " + std::to_string(i) + " cannot be read (" +
                                              m_pSprites[i]->Refusal() + ")");
        if (m_pDriver)
            m_pSprites[i]->m_pTexture = LoadDataTexture(k_spriteImages[i]);
    }
    LZMAFile::Close(file);
}

irr::video::ITexture* CMainGame::LoadDataTexture(const char* name)
{
    if (!m_pDriver)
        return nullptr;
    irr::video::ITexture* texture = m_pDriver->getTexture(name);
    if (!texture)
    {
        // The file system is asked only to choose the message: a file that exists was refused as a
        // picture.
        irr::io::IFileSystem* files = m_pDevice ? m_pDevice->getFileSystem() : nullptr;
        ReportDataFile(name, files && files->existFile(name) ? "not a picture the game can read"
                                                             : "missing from data.bar");
    }
    return texture;
}

// Does not check the range of i; callers must pass a valid index.
void CMainGame::ReleaseSprite(int i)
{
    if (!m_pSprites || !m_pSprites[i])
        return;
    // Must precede the delete, as the texture is reached through the bank.
    UnLoadSprTGA(i);
    delete m_pSprites[i];
    m_pSprites[i] = nullptr;
}

void CMainGame::UnLoadAllSprite()
{
    for (int i = k_firstLevelSprite; i < SPRITE_TABLE_SIZE; ++i)
        ReleaseSprite(i);
}

void CMainGame::LoadSprTGA(int i)
{
    if (!inTable(i) || !m_pSprites || !m_pSprites[i] || m_pSprites[i]->m_pTexture || !m_pDriver)
        return;
    m_pSprites[i]->m_pTexture = LoadDataTexture(k_spriteImages[i]);
}

void CMainGame::UnLoadSprTGA(int i)
{
    if (!inTable(i) || !m_pSprites || !m_pSprites[i] || !m_pSprites[i]->m_pTexture)
        return;
    if (m_pDriver)
        m_pDriver->removeTexture(m_pSprites[i]->m_pTexture);
    // Cleared even without a driver, so LoadSprTGA can attach a texture again.
    m_pSprites[i]->m_pTexture = nullptr;
}

void CMainGame::FreeSpriteTable()
{
    if (!m_pSprites)
        return;
    for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
        ReleaseSprite(i);
    delete[] m_pSprites;
    // Null lets AllocSpriteTable build a new table and makes a second release return early.
    m_pSprites = nullptr;
    delete[] m_pSpriteMarks;
    m_pSpriteMarks = nullptr;
}
