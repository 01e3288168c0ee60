#ifndef VELMORA_C_IRR_DEVICE_WIN32_H
#define VELMORA_C_IRR_DEVICE_WIN32_H

#include "CIrrDeviceStub.h"
#include "DesktopPhone.h"
#include "GLESContext.h"
#include "ICursorControl.h"
#include "IImagePresenter.h"

#include <vector>

namespace irr
{

//! Owns the GL ES context of the device's window. Listed as a base before
//! the device base, so the context is destroyed only after the device base
//! has released the driver (whose destruction still talks to GL).
struct SDeviceGLContext
{
    velmora::platform::GLESContext GLContext;
};

//! The engine device over SDL 1.2 (the name is historical: it uses no other
//! window system). Opens the window, makes the GL ES context on it, creates
//! the driver and turns SDL's touches and focus changes into engine events.
class CIrrDeviceWin32 : private SDeviceGLContext, public CIrrDeviceStub, public video::IImagePresenter
{
public:
    explicit CIrrDeviceWin32(const SIrrlichtCreationParameters& params);
    ~CIrrDeviceWin32() override;

    bool run() override;
    void yield() override;
    void sleep(u32 timeMs, bool pauseTimer = false) override;
    video::IVideoModeList* getVideoModeList() override;
    void setWindowCaption(const wchar_t* text) override;
    bool isWindowActive() const override;
    bool isWindowFocused() const override;
    bool isWindowMinimized() const override;
    void closeDevice() override;
    void setResizeAble(bool resize = false) override;

    bool present(video::IImage* surface, void* windowId = 0, core::rect<s32>* sourceRect = 0) override;

    //! Does nothing: the window keeps its size.
    bool switchToFullScreen(s32 width, s32 height, s32 bits);
    void OnResized();
    void resizeIfNecessary();
    //! Turns a window position into the driver's 2D orientation.
    void mapMouseByOrientation(s32& x, s32& y);

    //! The device's cursor control. Positions are raw window pixels.
    class CCursorControl : public gui::ICursorControl
    {
    public:
        explicit CCursorControl(const core::dimension2d<s32>& windowSize);

        void setVisible(bool visible) override;
        bool isVisible() const override;
        void setPosition(const core::position2d<f32>& pos) override;
        void setPosition(f32 x, f32 y) override;
        void setPosition(const core::position2d<s32>& pos) override;
        void setPosition(s32 x, s32 y) override;
        core::position2d<s32> getPosition() override;
        core::position2d<f32> getRelativePosition() override;
        void setReferenceRect(core::rect<s32>* rect = 0) override;

    private:
        void updateInternalCursorPosition();

        core::position2d<s32> CursorPos;
        core::dimension2d<s32> WindowSize;
        core::dimension2d<f32> InvWindowSize;
        bool IsVisible;
        bool UseReferenceRect;
        core::rect<s32> ReferenceRect;
    };

    CCursorControl* getWin32CursorControl() { return Win32CursorControl; }

    //! The number that stands for the window wherever a window id is passed.
    static const u32 WindowId = 0xF000;

private:
    void createDriver();
    //! Posts the touches of the keys' fingers.
    void postKeyFingers(const std::vector<velmora::platform::KeyFinger>& fingers);

    bool WindowActive;
    bool Resized;
    CCursorControl* Win32CursorControl;
};

} // namespace irr

#endif
