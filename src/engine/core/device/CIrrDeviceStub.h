#ifndef VELMORA_C_IRR_DEVICE_STUB_H
#define VELMORA_C_IRR_DEVICE_STUB_H

#include "IrrlichtDevice.h"
#include "CVideoModeList.h"

namespace irr
{
namespace collada
{
class CResFileManager;
} // namespace collada

//! The window-independent part of the device: owns the engine's services,
//! answers the getters and routes events.
class CIrrDeviceStub : public IrrlichtDevice
{
public:
    explicit CIrrDeviceStub(const SIrrlichtCreationParameters& params);
    ~CIrrDeviceStub() override;

    video::IVideoDriver* getVideoDriver() override;
    io::IFileSystem* getFileSystem() override;
    gui::IGUIEnvironment* getGUIEnvironment() override;
    scene::ISceneManager* getSceneManager() override;
    gui::ICursorControl* getCursorControl() override;
    ILogger* getLogger() override;
    video::IVideoModeList* getVideoModeList() override;
    IOSOperator* getOSOperator() override;
    ITimer* getTimer() override;
    bool isFullscreen() const override;
    //! Always ECF_R5G6B5, whatever the window's depth.
    video::ECOLOR_FORMAT getColorFormat() const override;
    const c8* getVersion() const override;
    void setEventReceiver(IEventReceiver* receiver) override;
    IEventReceiver* getEventReceiver() override;
    bool postEventFromUser(const SEvent& event) override;
    void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

    //! True when version names this engine's version; a mismatch is logged.
    bool checkVersion(const c8* version);

    collada::CResFileManager* getResFileManager() const { return ResFileManager; }

protected:
    //! Creates the GUI environment and the scene manager once a driver exists.
    void createGUIAndScene();

    collada::CResFileManager* ResFileManager;
    video::IVideoDriver* VideoDriver;
    gui::IGUIEnvironment* GUIEnvironment;
    scene::ISceneManager* SceneManager;
    ITimer* Timer;
    gui::ICursorControl* CursorControl;
    IEventReceiver* UserReceiver;
    ILogger* Logger;
    IOSOperator* Operator;
    io::IFileSystem* FileSystem;
    scene::ISceneManager* InputReceivingSceneManager;
    video::CVideoModeList VideoModeList;
    SIrrlichtCreationParameters CreationParams;
};

} // namespace irr

#endif
