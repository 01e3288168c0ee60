/*
 * Buffers touches in a fixed static array between the event pump and the input step. The Pad
 * functions differ in the kind they pass to Append; UpdateEvents hands the entries to the game
 * state in order of arrival and then sets the count to 0, which is all that emptying takes.
 */
#include "CTouchScreen.h"

#include "CMainGame.h"
#include "zqGameState.h"

MouseItem CTouchScreen::s_mouseItems[CTouchScreen::MAX_MOUSE_ITEMS];
short CTouchScreen::s_mouseCount = 0;
bool CTouchScreen::s_bMouseMoveDisabled = false;

void CTouchScreen::Append(int x, int y, int touch, int kind)
{
    if (s_mouseCount >= MAX_MOUSE_ITEMS)
        return;
    MouseItem& item = s_mouseItems[s_mouseCount++];
    // With a scale of 2, a touch at x 101 is stored as 50.
    item.x = static_cast<int>(x / g_fScreenScale);
    item.y = static_cast<int>(y / g_fScreenScale);
    item.touch = touch;
    item.reserved = 0;
    item.kind = kind;
}

void CTouchScreen::PadTouchEvent(int x, int y, int touch)
{
    Append(x, y, touch, TOUCH_DOWN);
}

void CTouchScreen::PadUntouchEvent(int x, int y, int touch)
{
    Append(x, y, touch, TOUCH_UP);
}

void CTouchScreen::PadMoveEvent(int x, int y, int touch)
{
    Append(x, y, touch, TOUCH_MOVE);
}

void CTouchScreen::PadCancelEvent(int x, int y, int touch)
{
    Append(x, y, touch, TOUCH_CANCEL);
}

void CTouchScreen::UpdateEvents()
{
    // The count is read on every turn: a handler may empty the queue.
    for (int i = 0; i < s_mouseCount; ++i)
    {
        zqGameState* state = getGame()->CurrentState();
        if (!state)
            continue;
        // Copied, because a handler that empties the queue and appends again could overwrite this
        // slot while it is being delivered.
        const MouseItem item = s_mouseItems[i];
        switch (item.kind)
        {
        case TOUCH_DOWN:
            state->ProcessOnMouseButtonDown(item.x, item.y, item.touch);
            break;
        case TOUCH_UP:
            state->ProcessOnMouseButtonUp(item.x, item.y, item.touch);
            break;
        case TOUCH_MOVE:
            state->ProcessOnMouseDrag(item.x, item.y, item.touch);
            break;
        case TOUCH_CANCEL:
            state->ProcessOnMouseCancel(item.x, item.y, item.touch);
            break;
        default:
            break;
        }
    }
    s_mouseCount = 0;
}

void CTouchScreen::ClearEvents()
{
    s_mouseCount = 0;
}

void CTouchScreen::DisableTouchesTillUntouch()
{
    s_bMouseMoveDisabled = true;
}
