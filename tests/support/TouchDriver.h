#ifndef VELMORA_TESTS_TOUCH_DRIVER_H
#define VELMORA_TESTS_TOUCH_DRIVER_H

// Header only: it needs the game's shell, which only the game's test
// programs link.
//
// Touches at points of the game's logical screen, pushed as SDL mouse events
// at the window point the device's orientation turns into that point; the
// device's event pump hands them to the game's receiver (ResizingWindow),
// which queues them, and the frame's input step (CTouchScreen::UpdateEvents)
// delivers them to the touch dispatch of the game's current state.
//
//   TouchDriver touch(device);      // device with the game's orientation
//   getGame()->PushState(&state);
//   touch.press(76, 254);           // OnMouseEnter(76, 254, 21, true)
//   touch.drag(90, 254);
//   touch.release(90, 254);
//
// And the touch rectangles of the current state as tests read them:
//
//   EXPECT_EQ(currentRect(21), (RectView{true, 3, 0, 282, 316}));

#include <optional>
#include <ostream>

#include <SDL/SDL.h>

#include "CMainGame.h"
#include "CTouchScreen.h"
#include "GLESContext.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "ResizingWindow.h"
#include "position2d.h"
#include "zqGameState.h"

namespace velmora
{
namespace testing
{

//! The window point whose mouse event the device turns into the logical
//! point (x, y): the inverse of the driver's orientation mapping on the
//! window's size, after the game's screen scale (or the point itself on a
//! window turned upright).
inline irr::core::position2d<int> windowPointOf(irr::video::IVideoDriver* driver, int x, int y)
{
    // A window turned upright (on a display) shows the logical screen as it
    // is: its points are the logical points.
    const velmora::platform::GLESContext* context = velmora::platform::GLESContext::current();
    if (context && context->isTurned())
        return irr::core::position2d<int>(static_cast<int>(x * g_fScreenScale), static_cast<int>(y * g_fScreenScale));
    const irr::core::dimension2d<irr::s32>& size = driver->getScreenSize();
    const int w = size.Width;
    const int h = size.Height;
    const int X = static_cast<int>(x * g_fScreenScale);
    const int Y = static_cast<int>(y * g_fScreenScale);
    switch (driver->getOrthoOrientation())
    {
    case irr::video::EOO_90:
        return irr::core::position2d<int>(Y, h - X);
    case irr::video::EOO_180:
        return irr::core::position2d<int>(w - X, h - Y);
    case irr::video::EOO_270:
        return irr::core::position2d<int>(w - Y, X);
    default:
        return irr::core::position2d<int>(X, Y);
    }
}

//! A press (SDL_MOUSEBUTTONDOWN) or release (SDL_MOUSEBUTTONUP) of the left
//! button by the finger at the window point.
inline SDL_Event mouseButtonEvent(Uint8 type, irr::core::position2d<int> p, int finger)
{
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = static_cast<Uint8>(finger);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(p.X);
    e.button.y = static_cast<Uint16>(p.Y);
    return e;
}

//! A tap (press and release) at logical point (x, y) pushed on SDL's event
//! queue, for a run of the whole game to deliver with its next frame.
inline void pushTap(irr::video::IVideoDriver* driver, int x, int y)
{
    const irr::core::position2d<int> p = windowPointOf(driver, x, y);
    SDL_Event down = mouseButtonEvent(SDL_MOUSEBUTTONDOWN, p, 0);
    SDL_Event up = mouseButtonEvent(SDL_MOUSEBUTTONUP, p, 0);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
}

class TouchDriver
{
public:
    //! The game's receiver takes the device's events while the driver lives.
    explicit TouchDriver(irr::IrrlichtDevice* device) : Device(device), Deliver(true)
    {
        Device->setEventReceiver(ResizingWindow::inst());
        CTouchScreen::ClearEvents();
        clearFingers();
    }
    ~TouchDriver()
    {
        Device->setEventReceiver(nullptr);
        CTouchScreen::ClearEvents();
        clearFingers();
    }
    TouchDriver(const TouchDriver&) = delete;
    TouchDriver& operator=(const TouchDriver&) = delete;

    void press(int x, int y, int finger = 0) { button(SDL_MOUSEBUTTONDOWN, x, y, finger); }
    void release(int x, int y, int finger = 0) { button(SDL_MOUSEBUTTONUP, x, y, finger); }
    //! A move of a finger that is down.
    void drag(int x, int y, int finger = 0)
    {
        const irr::core::position2d<int> p = windowPoint(x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.which = static_cast<Uint8>(finger);
        e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
        e.motion.x = static_cast<Uint16>(p.X);
        e.motion.y = static_cast<Uint16>(p.Y);
        send(e);
    }
    void tap(int x, int y, int finger = 0)
    {
        press(x, y, finger);
        release(x, y, finger);
    }

    //! With false, touches stay in the game's touch queue for its own frame to deliver.
    void deliverAtOnce(bool on) { Deliver = on; }

    //! The window point whose mouse event the device turns into the
    //! logical point (x, y).
    irr::core::position2d<int> windowPoint(int x, int y) const { return windowPointOf(Device->getVideoDriver(), x, y); }

private:
    void button(Uint8 type, int x, int y, int finger)
    {
        SDL_Event e = mouseButtonEvent(type, windowPoint(x, y), finger);
        send(e);
    }

    void send(SDL_Event& e)
    {
        SDL_PushEvent(&e);
        Device->run();
        if (Deliver)
            CTouchScreen::UpdateEvents();
    }

    static void clearFingers()
    {
        for (unsigned char& f : touchDown)
            f = 0;
    }

    irr::IrrlichtDevice* Device;
    bool Deliver;
};

//! A touch rectangle as tests read it: enabled flag and inclusive corners.
struct RectView
{
    bool enabled;
    int x0, y0, x1, y1;

    bool operator==(const RectView& o) const
    {
        return enabled == o.enabled && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

inline std::ostream& operator<<(std::ostream& out, const RectView& r)
{
    return out << (r.enabled ? "on " : "off ") << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1;
}

//! Rectangle i of the game's current state; none without a state or past
//! its rectangles.
inline std::optional<RectView> currentRect(int i)
{
    zqGameState* state = getGame()->CurrentState();
    const RectEntry* r = state ? state->RectAt(i) : nullptr;
    if (!r)
        return std::nullopt;
    return RectView{r->enabled, r->x0, r->y0, r->x1, r->y1};
}

} // namespace testing
} // namespace velmora

#endif
