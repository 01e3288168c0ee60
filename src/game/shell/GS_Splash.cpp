/*
 * Shows two title pictures, one below the other, with a blinking prompt, and leads to the main
 * menu after a touch. The constructor loads the textures and the sprite bank; the destructor gives
 * the textures back. OnMouseAction only notes the clock, and a later Update finds that time
 * reached and requests the next state. Update also advances the counter that Render reads for the
 * blink.
 */
#include "GS_Splash.h"

#include "ASprite.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "IVideoDriver.h"
#include "StringManager.h"

using irr::core::position2d;
using irr::core::rect;
using irr::s32;

namespace
{
const int k_titleSpriteBank = 59;
const int k_promptFont = 2;
const int k_promptText = 0;
const int k_promptX = 240;
const int k_promptY = 270;
} // namespace

GS_Splash::GS_Splash() : m_nFrameCounter(0), m_pTexture1(nullptr), m_pTexture2(nullptr), m_nTouchTime(-1)
{
    if (irr::video::IVideoDriver* driver = m_pGame->m_pDriver)
    {
        m_pTexture1 = driver->getTexture("splash1.tga");
        m_pTexture2 = driver->getTexture("splash2.tga");
    }
    m_pGame->LoadSprite(k_titleSpriteBank);
}

GS_Splash::~GS_Splash()
{
    if (irr::video::IVideoDriver* driver = m_pGame->m_pDriver)
    {
        if (m_pTexture1)
            driver->removeTexture(m_pTexture1);
        if (m_pTexture2)
            driver->removeTexture(m_pTexture2);
    }
}

void GS_Splash::Update(unsigned int)
{
    // The touch time is 64 bits wide, so -1 cannot be mistaken for a reading of the unsigned
    // 32-bit clock. Clearing it before the request makes one noted touch give one request.
    if (m_nTouchTime != -1 && static_cast<int64_t>(GetCurrentTimeMiliseconds()) >= m_nTouchTime)
    {
        m_nTouchTime = -1;
        m_pGame->SetNextGameState(GAME_STATE_MAIN_MENU, false);
    }
    if (++m_nFrameCounter > COUNTER_WRAP)
        m_nFrameCounter = 0;
}

void GS_Splash::Render()
{
    irr::video::IVideoDriver* driver = m_pGame->m_pDriver;
    if (driver && m_pGame->m_nScreenWidth > 0 && m_pGame->m_nScreenHeight > 0)
    {
        const irr::core::dimension2d<s32>& target = driver->getCurrentRenderTargetSize();
        // Each picture is stretched from its own size so that the logical
        // screen fills the render target; a picture that did not load is skipped.
        int y = 0;
        for (irr::video::ITexture* texture : {m_pTexture1, m_pTexture2})
        {
            if (!texture)
                continue;
            const irr::core::dimension2d<s32>& size = texture->getOriginalSize();
            // Width scales with the target's height and height with its width, because
            // RunGameShell sets the driver's orthographic orientation to 270 degrees.
            const int w = static_cast<int>(size.Width * g_fScreenScale * target.Height / m_pGame->m_nScreenWidth);
            const int h = static_cast<int>(size.Height * g_fScreenScale * target.Width / m_pGame->m_nScreenHeight);
            driver->draw2DImage(texture, rect<s32>(0, y, w, y + h), rect<s32>(0, 0, size.Width, size.Height), nullptr,
                                nullptr, false);
            y += h;
        }
    }
    // The counter takes the values 0 to 60, so the prompt shows for 40 frames (21 to 60) and hides
    // for 21 (0 to 20).
    if (m_nFrameCounter > PROMPT_FROM && m_pGame->m_pStringManager)
        m_pGame->m_pStringManager->DrawString(k_promptFont, k_promptText, k_promptX, k_promptY, ANCHOR_HCENTER, 255,
                                              0, 100, 100, false, false);
}

void GS_Splash::OnMouseAction(int, int, int, bool)
{
    m_pGame->m_bCaptureRequest = true;
    if (m_nTouchTime == -1)
        m_nTouchTime = GetCurrentTimeMiliseconds();
}
