/*
 * Holds the part of the device that needs no window: it sets up the timer, logger and file system
 * at once, and the GUI environment and scene manager later, when a derived class has a video
 * driver. Events enter through postEventFromUser and pass the user's receiver, the GUI and a scene
 * manager in that order, stopping at the first that takes them. The services are reference
 * counted, and the destructor drops the references held here.
 */
#include "CIrrDeviceStub.h"

#include "CColladaBinaryFileLoader.h"
#include "CIrrFactory.h"
#include "CLogger.h"
#include "CResFileManager.h"
#include "CTimer.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"
#include "irrString.h"
#include "os.h"

namespace irr
{

namespace
{
const c8* const EngineVersion = "1.4.2";
}

CIrrDeviceStub::CIrrDeviceStub(const SIrrlichtCreationParameters& params)
    : ResFileManager(0), VideoDriver(0), GUIEnvironment(0), SceneManager(0), Timer(0),
      CursorControl(0), UserReceiver(params.EventReceiver), Logger(0), Operator(0), FileSystem(0),
      InputReceivingSceneManager(0), CreationParams(params)
{
    // The stored copy names the engine's own version from here on, so the check at the end of this
    // constructor has to read the caller's value from params.
    CreationParams.SDKVersion = EngineVersion;

    ResFileManager = new (MEMHINT_NONE) collada::CResFileManager(this);

    Timer = new (MEMHINT_NONE) CTimer();
    os::Timer::initTimer();

    // Every device shares one logger; the newest device's receiver gets its
    // messages.
    if (os::Printer::Logger)
    {
        Logger = os::Printer::Logger;
        // Pairs with the drop in the destructor, so the shared logger stays alive while another
        // device still holds it.
        Logger->grab();
        if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
            logger->setReceiver(UserReceiver);
    }
    else
    {
        Logger = new (MEMHINT_NONE) CLogger(UserReceiver);
    }
    os::Printer::Logger = Logger;

    FileSystem = CIrrFactory::getInstance()->createFileSystem();

    core::stringc message("Irrlicht Engine version ");
    message += getVersion();
    os::Printer::log(message.c_str(), ELL_INFORMATION);

    checkVersion(params.SDKVersion);
}

// Null members are skipped, so a device whose set-up stopped before the driver, GUI or scene
// existed is torn down by the same path.
CIrrDeviceStub::~CIrrDeviceStub()
{
    if (FileSystem)
        FileSystem->drop();
    if (GUIEnvironment)
        GUIEnvironment->drop();
    if (VideoDriver)
        VideoDriver->drop();
    if (SceneManager)
        SceneManager->drop();
    if (InputReceivingSceneManager)
        InputReceivingSceneManager->drop();
    if (CursorControl)
        CursorControl->drop();
    CursorControl = 0;
    if (Timer)
        Timer->drop();
    // The logger's destructor takes itself out of the printer.
    if (Logger)
        Logger->drop();
    if (ResFileManager)
        ResFileManager->drop();
}

// VideoDriver, FileSystem and CursorControl must be set before this call, because their current
// values go to the factory. The GUI environment comes first since the scene manager receives it.
void CIrrDeviceStub::createGUIAndScene()
{
    // The scene manager takes the scene database's loader when it is made.
    collada::registerWithSceneManager();
    GUIEnvironment = CIrrFactory::getInstance()->createGUIEnvironment(FileSystem, VideoDriver, Operator);
    SceneManager = CIrrFactory::getInstance()->createSceneManager(VideoDriver, FileSystem, CursorControl,
                                                                  GUIEnvironment);
    // The receiver was stored before the GUI existed; setting it again passes it on to the new
    // environment.
    setEventReceiver(UserReceiver);
}

video::IVideoDriver* CIrrDeviceStub::getVideoDriver() { return VideoDriver; }
io::IFileSystem* CIrrDeviceStub::getFileSystem() { return FileSystem; }
gui::IGUIEnvironment* CIrrDeviceStub::getGUIEnvironment() { return GUIEnvironment; }
scene::ISceneManager* CIrrDeviceStub::getSceneManager() { return SceneManager; }
gui::ICursorControl* CIrrDeviceStub::getCursorControl() { return CursorControl; }
ILogger* CIrrDeviceStub::getLogger() { return Logger; }
video::IVideoModeList* CIrrDeviceStub::getVideoModeList() { return &VideoModeList; }
IOSOperator* CIrrDeviceStub::getOSOperator() { return Operator; }
ITimer* CIrrDeviceStub::getTimer() { return Timer; }
bool CIrrDeviceStub::isFullscreen() const { return CreationParams.Fullscreen; }
video::ECOLOR_FORMAT CIrrDeviceStub::getColorFormat() const { return video::ECF_R5G6B5; }
const c8* CIrrDeviceStub::getVersion() const { return EngineVersion; }
IEventReceiver* CIrrDeviceStub::getEventReceiver() { return UserReceiver; }

// The whole text must match: "1.4.2" passes, "1.4" does not. Null counts as a mismatch and shows
// as an empty string in the warning.
bool CIrrDeviceStub::checkVersion(const c8* version)
{
    if (version && core::stringc(getVersion()) == version)
        return true;

    core::stringc message("Warning: The library version of the Irrlicht Engine (");
    message += getVersion();
    message += ") does not match the version the application was compiled with (";
    message += version ? version : "";
    message += "). This may cause problems.";
    os::Printer::log(message.c_str(), ELL_WARNING);
    return false;
}

// Takes no reference, so the receiver must outlive its use here or be replaced first. As the
// logger is shared, this also redirects the messages of other devices.
void CIrrDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
    UserReceiver = receiver;
    if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
        logger->setReceiver(receiver);
    if (GUIEnvironment)
        GUIEnvironment->setUserEventReceiver(receiver);
}

bool CIrrDeviceStub::postEventFromUser(const SEvent& event)
{
    if (UserReceiver && UserReceiver->OnEvent(event))
        return true;
    if (GUIEnvironment && GUIEnvironment->postEventFromUser(event))
        return true;
    // A manager chosen with setInputReceivingSceneManager takes the place of the device's own; the
    // two are never both asked.
    scene::ISceneManager* inputReceiver = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
    if (inputReceiver)
        return inputReceiver->postEventFromUser(event);
    return false;
}

// The new manager is grabbed before the old one is dropped, so setting the same one again cannot
// destroy it in between. Null hands input back to the device's own scene manager.
void CIrrDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
    if (sceneManager)
        sceneManager->grab();
    if (InputReceivingSceneManager)
        InputReceivingSceneManager->drop();
    InputReceivingSceneManager = sceneManager;
}

} // namespace irr
