#include "CMainGame.h"

#include <cstring>

#include "ASprite.h"
#include "CMotionSensor.h"
#include "IVideoDriver.h"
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
      m_pScene(nullptr), m_pStringManager(nullptr), m_pSprites(nullptr), m_pSpriteMarks(nullptr)
{
    UpdateScreenSize();
    CMotionSensor::Init(0.0f, 0.0f, 0.0f);
}

void CMainGame::SetOrientation(int orientation)
{
    m_nOrientation = orientation;
    UpdateScreenSize();
}

void CMainGame::UpdateScreenSize()
{
    m_nScreenWidth = static_cast<int>(480 * g_fScreenScale);
    m_nScreenHeight = static_cast<int>(320 * g_fScreenScale);
}

void CMainGame::AllocSpriteTable()
{
    if (m_pSprites)
        return;
    m_pSprites = new ASprite*[SPRITE_TABLE_SIZE]();
    m_pSpriteMarks = new unsigned char[SPRITE_TABLE_SIZE]();
}

void CMainGame::LoadSprite(int i)
{
    if (!inTable(i))
        return;
    LZMAFile* file = LZMAFile::Open(k_spriteFile);
    if (file && m_pSprites && !m_pSprites[i])
    {
        m_pSprites[i] = new ASprite(file, i);
        if (m_pDriver)
            m_pSprites[i]->m_pTexture = m_pDriver->getTexture(k_spriteImages[i]);
    }
    LZMAFile::Close(file);
}

void CMainGame::ReleaseSprite(int i)
{
    if (!m_pSprites || !m_pSprites[i])
        return;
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
    m_pSprites[i]->m_pTexture = m_pDriver->getTexture(k_spriteImages[i]);
}

void CMainGame::UnLoadSprTGA(int i)
{
    if (!inTable(i) || !m_pSprites || !m_pSprites[i] || !m_pSprites[i]->m_pTexture)
        return;
    if (m_pDriver)
        m_pDriver->removeTexture(m_pSprites[i]->m_pTexture);
    m_pSprites[i]->m_pTexture = nullptr;
}

void CMainGame::FreeSpriteTable()
{
    if (!m_pSprites)
        return;
    for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
        ReleaseSprite(i);
    delete[] m_pSprites;
    m_pSprites = nullptr;
    delete[] m_pSpriteMarks;
    m_pSpriteMarks = nullptr;
}
