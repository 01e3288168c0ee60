#ifndef VELMORA_RESIZING_WINDOW_H
#define VELMORA_RESIZING_WINDOW_H

// The program's event receiver: the only place where platform input reaches
// the game. Touches go into the touch queue, focus changes suspend and resume
// the game. It absorbs nothing, so every event also reaches the GUI
// environment and the scene manager.

#include "IEventReceiver.h"

namespace irr
{
class IrrlichtDevice;
}

//! Touch (finger) indices the receiver tracks: 0 to TOUCH_FINGERS - 1.
const int TOUCH_FINGERS = 30;

//! The engine device the program entry made; never released.
extern irr::IrrlichtDevice* g_device;
//! 1 while that finger is down; cleared whole when the application is deactivated.
extern unsigned char touchDown[TOUCH_FINGERS];

class ResizingWindow : public irr::IEventReceiver
{
public:
    //! The one receiver, created on first use.
    static ResizingWindow* inst();

    //! Always false. Events of a finger outside 0-29 are ignored.
    bool OnEvent(const irr::SEvent& event) override;

    //! Set while the application is inactive: the frame loop runs no game frame.
    bool m_bPaused = false;
};

// Orientation and rotation hooks of the phone; nothing calls them.
//! Stores the game's orientation into *out; returns 0.
int UpdatePhoneOrientation(int, int* out);
int GetPhoneRotLeftRight();
int GetPhoneRotSpeedLeftRight();
int GetPhoneRotFwdBack();
int GetPhoneRotSpeedFwdBack();

#endif
