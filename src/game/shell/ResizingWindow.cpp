/*
 * Turns engine events into touch queue calls and into pausing or resuming the game. Presses,
 * releases and moves go to CTouchScreen, with touchDown remembering which fingers are held. Window
 * activation changes m_bPaused, which RunGameShell reads before each game frame, and calls Resume
 * or Suspend on the game. The phone functions at the end report the game's orientation and zero
 * rotation.
 */
#include "ResizingWindow.h"

#include <cstring>

#include "CMainGame.h"
#include "CTouchScreen.h"
#include "PDL.h"

irr::IrrlichtDevice* g_device = nullptr;
unsigned char touchDown[TOUCH_FINGERS] = {};

ResizingWindow* ResizingWindow::inst()
{
    static ResizingWindow receiver;
    return &receiver;
}

bool ResizingWindow::OnEvent(const irr::SEvent& event)
{
    switch (event.EventType)
    {
    case irr::EET_MOUSE_INPUT_EVENT:
    {
        const int finger = event.FingerIndex;
        // touchDown has one entry per finger the platform reports; anything
        // else is not a touch we can follow.
        if (finger < 0 || finger >= TOUCH_FINGERS)
            break;
        const int x = event.MouseInput.X;
        const int y = event.MouseInput.Y;
        switch (event.MouseInput.Event)
        {
        case irr::EMIE_LMOUSE_PRESSED_DOWN:
            CTouchScreen::PadTouchEvent(x, y, finger);
            touchDown[finger] = 1;
            break;
        // A release is forwarded even if its press was not seen; only moves depend on the flag.
        case irr::EMIE_LMOUSE_LEFT_UP:
            CTouchScreen::PadUntouchEvent(x, y, finger);
            touchDown[finger] = 0;
            break;
        case irr::EMIE_MOUSE_MOVED:
            // A finger whose down was not seen (or was cleared) does not drag.
            if (touchDown[finger])
                CTouchScreen::PadMoveEvent(x, y, finger);
            break;
        default:
            break;
        }
        break;
    }
    case irr::EET_WINDOW_ACTIVE_EVENT:
        if (event.WindowActiveEvent.Active)
        {
            m_bPaused = false;
            PDL_NotifyMusicPlaying(1);
            getGame()->Resume();
        }
        else
        {
            m_bPaused = true;
            // Releases may not arrive while the window is inactive, so held fingers are forgotten
            // here. Their moves are then dropped until a new press.
            std::memset(touchDown, 0, sizeof(touchDown));
            getGame()->Suspend();
        }
        break;
    default:
        break;
    }
    return false;
}

int UpdatePhoneOrientation(int, int* out)
{
    *out = getGame()->m_nOrientation;
    return 0;
}

int GetPhoneRotLeftRight()
{
    return 0;
}

int GetPhoneRotSpeedLeftRight()
{
    return 0;
}

int GetPhoneRotFwdBack()
{
    return 0;
}

int GetPhoneRotSpeedFwdBack()
{
    return 0;
}
