// The iris transition: a black screen with a square hole (drawn round by
// its texture) centred on the player, or on the menu boy outside a level,
// that closes or opens over about 550 ms.

#include "SpecialFXManager.h"

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "IImage.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "MenuManager.h"
#include "Scene3d.h"

using irr::core::position2d;
using irr::core::rect;
using irr::s32;

namespace
{
//! The radius of the fully open iris, and the pixels it moves in 1100 ms.
const int k_irisOpenRadius = 630;
const int k_irisStepPer1100Ms = 1260;

const int k_screenWidth = 480;
const int k_screenHeight = 320;

const char* const k_holeTexture = "SFX_hole.tga";
const char* const k_blackTexture = "resultBackGround";

//! The screen point the hole is centred on when there is nothing to
//! project: the middle of the screen, less the hole's 20-pixel lift.
const position2d<s32> k_defaultIrisPoint(240, 180);

//! The landscape screen point of the player in a level, else of the menu
//! boy's node; the default point when there is no such actor or scene.
position2d<s32> IrisScreenPoint(CLevel* level)
{
    CMainGame* game = getGame();
    Scene3d* scene = game->m_pScene;
    if (!scene)
        return k_defaultIrisPoint;
    if (game->m_nGameState == GAME_STATE_IN_LEVEL)
    {
        CDynamicObject* player = level ? level->m_pPlayer : nullptr;
        if (!player)
            return k_defaultIrisPoint;
        irr::core::vector3df p = player->m_Pos;
        return scene->GetScreenPos(p, true);
    }
    MenuManager* menus = game->m_pMenuManager;
    CDynamicObject* boy = menus ? menus->m_pMenuBoy : nullptr;
    if (!boy || !boy->m_pNode)
        return k_defaultIrisPoint;
    irr::core::vector3df p = boy->m_pNode->getPosition();
    return scene->GetScreenPos(p, true);
}
} // namespace

void SpecialFXManager::ResizeCircleSFX(int direction, int endMode)
{
    m_circleEndMode = endMode;
    if (direction > 0)
    {
        m_circleState = 30;
        m_circleRadius = 0;
    }
    else if (direction < 0)
    {
        m_circleState = -30;
        m_circleRadius = k_irisOpenRadius;
    }
}

void SpecialFXManager::AdvanceIris(unsigned int dt)
{
    if (m_circleState == 2)
    {
        m_circleState = 0;
        return;
    }
    if (m_circleState == 0 || m_circleState == 1)
        return;

    const int step = static_cast<int>(k_irisStepPer1100Ms * dt / 1100);
    m_circleRadius += m_circleState < 0 ? -step : step;
    if (m_circleRadius > k_irisOpenRadius)
        m_circleState = 2;
    else if (m_circleRadius < 0)
    {
        m_circleRadius = 0;
        if (m_circleEndMode == CIRCLE_SFX_REOPEN)
            m_circleState = 30;
        else if (m_circleEndMode == CIRCLE_SFX_HOLD)
            m_circleState = 1;
        else
            m_circleState = 2;
    }
}

void SpecialFXManager::DrawIris()
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    if (!driver)
        return;
    if (!m_pBlackTexture)
    {
        irr::video::IImage* image =
            driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<s32>(16, 16));
        if (image)
        {
            image->fill(irr::video::SColor(0xFF000000));
            m_pBlackTexture = driver->addTexture(k_blackTexture, image);
            image->drop();
        }
    }

    const position2d<s32> at = IrisScreenPoint(m_pLevel);
    const int radius = m_circleRadius;
    const int half = static_cast<int>(radius * 0.5f);
    const int left = at.X - half;
    const int top = at.Y - 20 - half;

    if (irr::video::ITexture* hole = driver->getTexture(k_holeTexture))
    {
        const irr::core::dimension2d<s32> size = hole->getOriginalSize();
        const irr::video::SColor white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        driver->draw2DImage(hole, rect<s32>(left, top, left + radius, top + radius),
                            rect<s32>(0, 0, size.Width, size.Height), nullptr, white, true);
    }

    if (!m_pBlackTexture)
        return;
    // Each band is the black texture drawn with a source rectangle of the
    // band's size, which gives a plain black rectangle of that size.
    const irr::video::SColor black(0xFF000000);
    auto band = [&](int x, int y, int width, int height) {
        driver->draw2DImage(m_pBlackTexture, position2d<s32>(x, y), rect<s32>(0, 0, width, height), nullptr,
                            black, false);
    };
    if (top >= 0)
        band(0, 0, k_screenWidth, top);
    if (top + radius <= k_screenHeight)
        band(0, top + radius, k_screenWidth, k_screenHeight - (top + radius));
    if (left >= 0)
        band(0, top, left, radius);
    if (left + radius <= k_screenWidth)
        band(left + radius, top, k_screenWidth - (left + radius), radius);
}

void SpecialFXManager::ReleaseIrisTexture()
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    if (m_pBlackTexture && driver)
        driver->removeTexture(m_pBlackTexture);
    m_pBlackTexture = nullptr;
}
