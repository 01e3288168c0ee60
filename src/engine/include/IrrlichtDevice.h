#ifndef VELMORA_IRRLICHT_DEVICE_H
#define VELMORA_IRRLICHT_DEVICE_H

#include "IReferenceCounted.h"
#include "IEventReceiver.h"
#include "IImage.h"
#include "SIrrCreationParameters.h"

namespace irr
{
class ILogger;
class ITimer;
class IOSOperator;

namespace io
{
class IFileSystem;
} // namespace io

namespace gui
{
class IGUIEnvironment;
class ICursorControl;
} // namespace gui

namespace scene
{
class ISceneManager;
} // namespace scene

namespace video
{
class IVideoDriver;
class IVideoModeList;
} // namespace video

//! The engine device: the window, the event pump and the engine's services.
//! Getters return borrowed pointers.
class IrrlichtDevice : public virtual IReferenceCounted
{
public:
    //! Drains the window's event queue and ticks the engine clock; false once
    //! the window was asked to quit.
    virtual bool run() = 0;
    virtual void yield() = 0;
    //! With pauseTimer the engine time does not advance during the sleep.
    virtual void sleep(u32 timeMs, bool pauseTimer = false) = 0;

    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual io::IFileSystem* getFileSystem() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
    virtual scene::ISceneManager* getSceneManager() = 0;
    virtual gui::ICursorControl* getCursorControl() = 0;
    virtual ILogger* getLogger() = 0;
    virtual video::IVideoModeList* getVideoModeList() = 0;
    virtual IOSOperator* getOSOperator() = 0;
    virtual ITimer* getTimer() = 0;

    virtual void setWindowCaption(const wchar_t* text) = 0;
    virtual bool isWindowActive() const = 0;
    virtual bool isWindowFocused() const = 0;
    virtual bool isWindowMinimized() const = 0;
    virtual bool isFullscreen() const = 0;
    virtual video::ECOLOR_FORMAT getColorFormat() const = 0;
    virtual void closeDevice() = 0;
    virtual const c8* getVersion() const = 0;

    //! The user receiver (not owned); it sees every event first.
    virtual void setEventReceiver(IEventReceiver* receiver) = 0;
    virtual IEventReceiver* getEventReceiver() = 0;
    //! Offers the event to the user receiver, the GUI environment and the
    //! scene manager in turn, stopping at the first that absorbs it.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    //! Events that reach the scene stage go to this manager (null: the
    //! device's own).
    virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;
    virtual void setResizeAble(bool resize = false) = 0;
    virtual void setScreenCapture(bool) {}

    virtual ~IrrlichtDevice() {}
};

//! Opens the window and creates the device and its driver; null when the
//! driver cannot be made. The caller owns the one reference.
IrrlichtDevice* createDevice(video::E_DRIVER_TYPE driverType,
                             const core::dimension2d<s32>& windowSize = core::dimension2d<s32>(640, 480),
                             u32 bits = 16, bool fullscreen = false, bool stencilbuffer = false,
                             bool vsync = false, IEventReceiver* receiver = 0);

IrrlichtDevice* createDeviceEx(const SIrrlichtCreationParameters& parameters);

} // namespace irr

#endif
