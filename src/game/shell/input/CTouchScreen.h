#ifndef VELMORA_CTOUCH_SCREEN_H
#define VELMORA_CTOUCH_SCREEN_H

// The touch queue: the event receiver appends touches during the event
// pump, and the frame's input step delivers them to the current game state.

//! One queued touch.
struct MouseItem
{
    int x;
    int y;
    int touch;
    int reserved; //!< written as 0
    int kind;     //!< a TOUCH_* kind
};

enum
{
    TOUCH_DOWN = 0,
    TOUCH_UP = 1,
    TOUCH_MOVE = 2,
    TOUCH_CANCEL = 3
};

class CTouchScreen
{
public:
    static const int MAX_MOUSE_ITEMS = 30;

    // Append an event, coordinates divided by g_fScreenScale and truncated
    // toward zero; dropped when the queue is full.
    static void PadTouchEvent(int x, int y, int touch);
    static void PadUntouchEvent(int x, int y, int touch);
    static void PadMoveEvent(int x, int y, int touch);
    static void PadCancelEvent(int x, int y, int touch);

    //! Delivers every queued event to the current game state (asked for
    //! anew for each event; without one the event is discarded), then
    //! empties the queue.
    static void UpdateEvents();
    static void ClearEvents();
    //! Sets a flag that nothing reads.
    static void DisableTouchesTillUntouch();

    static MouseItem s_mouseItems[MAX_MOUSE_ITEMS];
    static short s_mouseCount;
    static bool s_bMouseMoveDisabled;

private:
    static void Append(int x, int y, int touch, int kind);
};

#endif
