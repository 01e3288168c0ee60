#ifndef VELMORA_I_EVENT_RECEIVER_H
#define VELMORA_I_EVENT_RECEIVER_H

#include "ILogger.h"
#include "irrTypes.h"

namespace irr
{

//! Kind of an engine event; selects the payload of SEvent.
enum EEVENT_TYPE
{
    EET_GUI_EVENT = 0,
    EET_MOUSE_INPUT_EVENT,
    EET_KEY_INPUT_EVENT,
    EET_LOG_TEXT_EVENT,
    EET_WINDOW_ACTIVE_EVENT
};

//! Mouse (touch) actions. The device produces only 0 (finger down), 3
//! (finger up) and 6 (finger moved).
enum EMOUSE_INPUT_EVENT
{
    EMIE_LMOUSE_PRESSED_DOWN = 0,
    EMIE_RMOUSE_PRESSED_DOWN,
    EMIE_MMOUSE_PRESSED_DOWN,
    EMIE_LMOUSE_LEFT_UP,
    EMIE_RMOUSE_LEFT_UP,
    EMIE_MMOUSE_LEFT_UP,
    EMIE_MOUSE_MOVED,
    EMIE_MOUSE_WHEEL,
    EMIE_COUNT
};

//! Key codes of key events (nothing in the program posts them).
enum EKEY_CODE
{
    KEY_TAB = 0x09,
    KEY_KEY_CODES_COUNT = 0xFF
};

namespace gui
{
class IGUIElement;

//! Kinds of GUI events the GUI environment sends.
enum EGUI_EVENT_TYPE
{
    EGET_ELEMENT_FOCUS_LOST = 0,
    EGET_ELEMENT_FOCUSED,
    EGET_ELEMENT_HOVERED,
    EGET_ELEMENT_LEFT
};
} // namespace gui

//! One record for every kind of engine event: the kind, the finger index
//! (touch events only), then the payload that the kind selects.
struct SEvent
{
    struct SGUIEvent
    {
        gui::IGUIElement* Caller;
        //! A second element, e.g. the one gaining or losing the focus.
        gui::IGUIElement* Element;
        gui::EGUI_EVENT_TYPE EventType;
    };

    struct SMouseInput
    {
        //! Window pixels, rotated to the driver's 2D orientation.
        s32 X;
        s32 Y;
        f32 Wheel;
        EMOUSE_INPUT_EVENT Event;
    };

    struct SKeyInput
    {
        wchar_t Char;
        EKEY_CODE Key;
        bool PressedDown;
        bool Shift;
        bool Control;
    };

    struct SLogEvent
    {
        //! Valid only during the OnEvent call.
        const c8* Text;
        ELOG_LEVEL Level;
    };

    struct SWindowActiveEvent
    {
        //! 1: the window gained the focus; 0: it lost it.
        s32 Active;
    };

    EEVENT_TYPE EventType;
    s32 FingerIndex;
    union
    {
        SGUIEvent GUIEvent;
        SMouseInput MouseInput;
        SKeyInput KeyInput;
        SLogEvent LogEvent;
        SWindowActiveEvent WindowActiveEvent;
    };
};

//! Receives engine events. Not reference counted: whoever installs a
//! receiver keeps it alive while it is installed.
class IEventReceiver
{
public:
    virtual ~IEventReceiver() {}

    //! True when the event is absorbed and must not be passed further.
    virtual bool OnEvent(const SEvent& event) = 0;
};

} // namespace irr

#endif
