/*
 * Runs the device on SDL 1.2: it opens the window, puts a GL ES context on it, creates the video
 * driver and turns SDL's events into engine events. The program calls run repeatedly; each call
 * sends pending key fingers and queued SDL events through postEventFromUser and then ticks the
 * timer. Mouse input is presented as touches, with points mapped from the window to the screen and
 * then to the driver's orientation. The cursor control reads the pointer from SDL on demand, and
 * createDeviceEx gives back a device or null.
 */
#include "CIrrDeviceWin32.h"

#include "CNullDriver.h"
#include "DesktopPhone.h"
#include "COGLES1Driver.h"
#include "ITimer.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"
#include "os.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace irr
{

// The steps build on each other: SDL, window, context, cursor control, driver, then GUI and scene.
// A step that fails returns early and leaves VideoDriver null, which createDeviceEx checks
// afterwards. The base constructor has already run, so the file system that createDriver passes on
// exists by then.
CIrrDeviceWin32::CIrrDeviceWin32(const SIrrlichtCreationParameters& params)
    : CIrrDeviceStub(params), WindowActive(true), Resized(false), Win32CursorControl(0)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0)
    {
        std::fprintf(stderr, "SDL error: %s\n", SDL_GetError());
        return;
    }
    std::atexit(SDL_Quit);

    // SDL 1.2 cannot make a GL ES context: the window is opened plain and
    // the context layer puts a GL ES 1.1 context on it (or, under SDL's dummy
    // driver, on an off-screen surface of the window's size). On a display
    // the window lies sideways and shows the screen turned upright.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    bool turned = false;
    if (!velmora::platform::openPhoneWindow(CreationParams.WindowSize.Width, CreationParams.WindowSize.Height,
                                            &turned))
    {
        std::fprintf(stderr, "SDL error: %s\n", SDL_GetError());
        return;
    }
    // openPhoneWindow has filled in turned by now. The context is told of it here, and run later
    // asks isTurned to decide whether mouse points need turning.
    if (!GLContext.create(CreationParams.WindowSize.Width, CreationParams.WindowSize.Height,
                          CreationParams.Stencilbuffer, velmora::platform::GLESSurfaceKind::Auto, turned))
    {
        std::fprintf(stderr, "SDL error: %s\n", GLContext.error().c_str());
        return;
    }
    SDL_WM_SetCaption("Velmora", 0);

    // Has to be in place before createGUIAndScene, which hands CursorControl to the scene manager.
    // Both pointers share the one reference, and the base destructor drops it.
    Win32CursorControl = new (MEMHINT_NONE) CCursorControl(CreationParams.WindowSize);
    CursorControl = Win32CursorControl;

    createDriver();
    if (VideoDriver)
        createGUIAndScene();
}

CIrrDeviceWin32::~CIrrDeviceWin32()
{
}

// Reports failure only by leaving VideoDriver null, as happens for the software, Direct3D and
// unknown types and when the OpenGL driver cannot be made.
void CIrrDeviceWin32::createDriver()
{
    switch ((s32)CreationParams.DriverType)
    {
    case video::EDT_NULL:
        VideoDriver = video::createNullDriver(FileSystem, CreationParams.WindowSize);
        break;
    case video::EDT_SOFTWARE:
    case video::EDT_SOFTWARE2:
        // The software renderers are not part of this engine.
        break;
    case video::EDT_DIRECT3D8:
        os::Printer::log("DIRECT3D8 Driver was not compiled into this dll. Try another one.", ELL_ERROR);
        break;
    case video::EDT_DIRECT3D9:
        os::Printer::log("DIRECT3D9 Driver was not compiled into this dll. Try another one.", ELL_ERROR);
        break;
    case video::EDT_OGLES1:
        VideoDriver = video::createOpenGLDriver(CreationParams.WindowSize, WindowId, CreationParams.Bits,
                                                CreationParams.Stencilbuffer, FileSystem,
                                                CreationParams.Vsync, CreationParams.AntiAlias);
        if (!VideoDriver)
            os::Printer::log("Could not create OpenGL driver.", ELL_ERROR);
        break;
    default:
        os::Printer::log("Unable to create video driver of unknown type.", ELL_ERROR);
        break;
    }
}

// Sends each finger as a left-button mouse event carrying its finger index, so receivers handle it
// like a touch from the mouse. An action that is neither Down nor Up goes out as a move.
void CIrrDeviceWin32::postKeyFingers(const std::vector<velmora::platform::KeyFinger>& fingers)
{
    for (const velmora::platform::KeyFinger& f : fingers)
    {
        SEvent event{};
        event.EventType = EET_MOUSE_INPUT_EVENT;
        event.FingerIndex = f.finger;
        event.MouseInput.Event = f.action == velmora::platform::KeyFinger::Down ? EMIE_LMOUSE_PRESSED_DOWN
                                 : f.action == velmora::platform::KeyFinger::Up ? EMIE_LMOUSE_LEFT_UP
                                                                                  : EMIE_MOUSE_MOVED;
        // Key fingers come at points of the turned screen already.
        event.MouseInput.X = f.x;
        event.MouseInput.Y = f.y;
        postEventFromUser(event);
    }
}

// Fingers already waiting are posted before SDL's queue is drained, and the timer ticks once after
// both. False comes only from the call that met SDL_QUIT: the flag is local, so a later call
// returns true again unless another quit request arrives.
bool CIrrDeviceWin32::run()
{
    bool quit = false;
    std::vector<velmora::platform::KeyFinger> fingers;
    velmora::platform::keyFingers().take(fingers);
    postKeyFingers(fingers);
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent))
    {
        // Made anew and zeroed for each SDL event, so fields that a branch leaves unset carry
        // nothing over from the event before.
        SEvent event{};
        switch (sdlEvent.type)
        {
        case SDL_ACTIVEEVENT:
            // Desktop windows report the pointer entering and leaving; a
            // phone has no hover, so only input or application focus counts.
            if (sdlEvent.active.state == SDL_APPMOUSEFOCUS)
                break;
            // The state is a set of bits. Pointer focus alone is 1 and was dropped above, while
            // pointer and input focus together are 3 and do reach this line.
            WindowActive = sdlEvent.active.gain != 0;
            // The game lets every touch go on a focus loss, the keys' too.
            if (!WindowActive)
                velmora::platform::keyFingers().forget();
            event.EventType = EET_WINDOW_ACTIVE_EVENT;
            event.WindowActiveEvent.Active = WindowActive ? 1 : 0;
            postEventFromUser(event);
            break;

        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            s32 x, y;
            if (sdlEvent.type == SDL_MOUSEMOTION)
            {
                // A finger cannot move without touching: hover is dropped.
                if (sdlEvent.motion.state == 0)
                    break;
                event.MouseInput.Event = EMIE_MOUSE_MOVED;
                event.FingerIndex = sdlEvent.motion.which;
                x = sdlEvent.motion.x;
                y = sdlEvent.motion.y;
            }
            else
            {
                // Every button is a finger.
                event.MouseInput.Event =
                    sdlEvent.type == SDL_MOUSEBUTTONDOWN ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP;
                event.FingerIndex = sdlEvent.button.which;
                x = sdlEvent.button.x;
                y = sdlEvent.button.y;
            }
            event.EventType = EET_MOUSE_INPUT_EVENT;
            if (GLContext.isTurned())
                velmora::platform::turnWindowPointToScreen(CreationParams.WindowSize.Width, x, y);
            // Must follow the turning step: the orientation mapping expects a point of the upright
            // screen, not of the sideways window.
            mapMouseByOrientation(x, y);
            event.MouseInput.X = x;
            event.MouseInput.Y = y;
            postEventFromUser(event);
            break;
        }

        case SDL_QUIT:
            // Events queued after the quit request are still delivered.
            quit = true;
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys are no engine events: while a level is played, some
            // hold the HUD's controls as further fingers.
            fingers.clear();
            // The vector is shared by the whole call, so it is emptied first; otherwise fingers
            // posted earlier in this run could be posted a second time.
            velmora::platform::keyFingers().key(sdlEvent.key.keysym.sym, sdlEvent.type == SDL_KEYDOWN, fingers);
            postKeyFingers(fingers);
            break;

        default:
            // The joystick and window-system events make no engine event.
            break;
        }
    }

    os::Timer::tick();
    return !quit;
}

// Rotates a screen point into the driver's orientation, in place. On a 320 by 480 screen the point
// (100, 50) becomes (430, 100) for EOO_90, (220, 430) for EOO_180 and (50, 220) for EOO_270. The
// copies ox and oy are needed because x is overwritten before y is worked out.
void CIrrDeviceWin32::mapMouseByOrientation(s32& x, s32& y)
{
    // Without a driver there is no orientation: positions stay as they are.
    const s32 orientation = VideoDriver ? VideoDriver->getOrthoOrientation() : video::EOO_0;
    const s32 w = CreationParams.WindowSize.Width;
    const s32 h = CreationParams.WindowSize.Height;
    const s32 ox = x;
    const s32 oy = y;
    switch (orientation)
    {
    case video::EOO_90:
        x = h - oy;
        y = ox;
        break;
    case video::EOO_180:
        x = w - ox;
        y = h - oy;
        break;
    case video::EOO_270:
        x = oy;
        y = w - ox;
        break;
    default:
        break;
    }
}

// Restarts the timer only if it was running on entry, so a pause set by the caller survives the
// sleep. A missing timer counts as stopped, which leads to the plain delay and keeps the null
// pointer from being used.
void CIrrDeviceWin32::sleep(u32 timeMs, bool pauseTimer)
{
    const bool wasStopped = Timer ? Timer->isStopped() : true;
    if (pauseTimer && !wasStopped)
    {
        Timer->stop();
        SDL_Delay(timeMs);
        Timer->start();
    }
    else
    {
        SDL_Delay(timeMs);
    }
}

void CIrrDeviceWin32::yield() { SDL_Delay(1); }

video::IVideoModeList* CIrrDeviceWin32::getVideoModeList() { return &VideoModeList; }

void CIrrDeviceWin32::setWindowCaption(const wchar_t*) {}

bool CIrrDeviceWin32::isWindowActive() const { return WindowActive; }

// Focus and activity share one flag, which follows the SDL_ACTIVEEVENT handling in run, so it is
// only as fresh as the last call to run.
bool CIrrDeviceWin32::isWindowFocused() const { return WindowActive; }

bool CIrrDeviceWin32::isWindowMinimized() const { return false; }

// Shuts SDL down for the whole process, while this object lives on until its last reference is
// dropped.
void CIrrDeviceWin32::closeDevice() { SDL_Quit(); }

void CIrrDeviceWin32::setResizeAble(bool) {}

bool CIrrDeviceWin32::present(video::IImage*, void*, core::rect<s32>*) { return true; }

bool CIrrDeviceWin32::switchToFullScreen(s32, s32, s32) { return true; }

void CIrrDeviceWin32::OnResized() { Resized = true; }

void CIrrDeviceWin32::resizeIfNecessary() {}

// Cursor control

CIrrDeviceWin32::CCursorControl::CCursorControl(const core::dimension2d<s32>& windowSize)
    : CursorPos(0, 0), WindowSize(windowSize),
      InvWindowSize(windowSize.Width != 0 ? 1.0f / windowSize.Width : 0.0f,
                    windowSize.Height != 0 ? 1.0f / windowSize.Height : 0.0f),
      IsVisible(true), UseReferenceRect(false), ReferenceRect(0, 0, 0, 0)
{
}

void CIrrDeviceWin32::CCursorControl::setVisible(bool visible)
{
    IsVisible = visible;
    updateInternalCursorPosition();
}

bool CIrrDeviceWin32::CCursorControl::isVisible() const { return IsVisible; }

void CIrrDeviceWin32::CCursorControl::setPosition(const core::position2d<f32>& pos)
{
    setPosition(pos.X, pos.Y);
}

// Takes fractions of the reference rect, or of the window when no rect is set: 0.5 on a window 320
// wide stores 160. The casts select the s32 overload; without them the call would come straight
// back here.
void CIrrDeviceWin32::CCursorControl::setPosition(f32 x, f32 y)
{
    if (UseReferenceRect)
        setPosition((s32)(x * ReferenceRect.getWidth()), (s32)(y * ReferenceRect.getHeight()));
    else
        setPosition((s32)(x * WindowSize.Width), (s32)(y * WindowSize.Height));
}

void CIrrDeviceWin32::CCursorControl::setPosition(const core::position2d<s32>& pos)
{
    setPosition(pos.X, pos.Y);
}

void CIrrDeviceWin32::CCursorControl::setPosition(s32 x, s32 y)
{
    // The system pointer is not moved; only the stored position changes.
    CursorPos.X = x;
    CursorPos.Y = y;
}

core::position2d<s32> CIrrDeviceWin32::CCursorControl::getPosition()
{
    updateInternalCursorPosition();
    return CursorPos;
}

core::position2d<f32> CIrrDeviceWin32::CCursorControl::getRelativePosition()
{
    // InvWindowSize holds 0 for a window side of length 0, so that axis yields 0 instead of
    // dividing by zero.
    updateInternalCursorPosition();
    if (!UseReferenceRect)
        return core::position2d<f32>(CursorPos.X * InvWindowSize.Width, CursorPos.Y * InvWindowSize.Height);
    // The f32 cast prevents an integer division, which would cut positions inside the rect down to
    // 0.
    return core::position2d<f32>(CursorPos.X / (f32)ReferenceRect.getWidth(),
                                 CursorPos.Y / (f32)ReferenceRect.getHeight());
}

// Copies the rect, so the caller's need not stay alive. Null makes relative positions refer to the
// window size again.
void CIrrDeviceWin32::CCursorControl::setReferenceRect(core::rect<s32>* rect)
{
    if (!rect)
    {
        UseReferenceRect = false;
        return;
    }
    ReferenceRect = *rect;
    UseReferenceRect = true;
    // Keep the reference sizes even and above 0.
    if (ReferenceRect.getHeight() == 0 || ReferenceRect.getHeight() % 2)
        ReferenceRect.LowerRightCorner.Y += 1;
    // An odd size grows by one, so 101 becomes 102. Zero is tested separately because it is not
    // odd, yet would leave getRelativePosition with a zero divisor.
    if (ReferenceRect.getWidth() == 0 || ReferenceRect.getWidth() % 2)
        ReferenceRect.LowerRightCorner.X += 1;
}

// Overwrites the stored position with SDL's pointer position, so a value from setPosition lasts
// only until the next getter or setVisible call. When SDL's video part is not running the position
// becomes (0, 0).
void CIrrDeviceWin32::CCursorControl::updateInternalCursorPosition()
{
    int x = 0;
    int y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetMouseState(&x, &y);
    CursorPos.X = x;
    CursorPos.Y = y;
}

// Device creation

IrrlichtDevice* createDeviceEx(const SIrrlichtCreationParameters& params)
{
    CIrrDeviceWin32* device = new (MEMHINT_NONE) CIrrDeviceWin32(params);
    // A constructor cannot return a failure, so the missing driver stands for one; EDT_NULL is
    // exempt from the test. The drop releases the only reference taken here, and the caller gets
    // null.
    if (device && !device->getVideoDriver() && params.DriverType != video::EDT_NULL)
    {
        device->closeDevice();
        device->run();
        device->drop();
        device = 0;
    }
    return device;
}

// Settings without a parameter here, such as AntiAlias, keep whatever value a new
// SIrrlichtCreationParameters has. The colour depth is narrowed to eight bits.
IrrlichtDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize,
                             u32 bits, bool fullscreen, bool stencilbuffer, bool vsync,
                             IEventReceiver* receiver)
{
    SIrrlichtCreationParameters p;
    p.DriverType = driverType;
    p.WindowSize = windowSize;
    p.Bits = (u8)bits;
    p.Fullscreen = fullscreen;
    p.Stencilbuffer = stencilbuffer;
    p.Vsync = vsync;
    p.EventReceiver = receiver;
    return createDeviceEx(p);
}

} // namespace irr
