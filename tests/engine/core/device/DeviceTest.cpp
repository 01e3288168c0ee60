/*
 * Tests the engine device on top of SDL: creating the window and driver, turning queued SDL events
 * into engine events, routing them, sharing the logger, and the timer and cursor control. The
 * input tests follow one path: a push helper queues a raw SDL event, device->run() drains and
 * translates it, and a recording receiver keeps the result for comparison. The routing tests add a
 * factory that swaps in a recording GUI environment and scene manager. Two wrapped SDL functions
 * answer with a fake delay and a fake pointer position while a flag is set. The logger, the time
 * source, the SDL queue and those flags are shared by the whole process, so tests drop their
 * device and switch their overrides off before they end.
 */
#include "CGUIEnvironment.h"
#include "CIrrDeviceWin32.h"
#include "CIrrFactory.h"
#include "CResFileManager.h"
#include "IGUIEnvironment.h"
#include "ILogger.h"
#include "ISceneManager.h"
#include "RecordingSceneManager.h"
#include "ITimer.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"
#include "os.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace irr;

namespace
{

//! Records every input event (log texts are not kept); absorbs them when
//! told to.
struct RecordingReceiver : IEventReceiver
{
    explicit RecordingReceiver(bool absorb = false) : Absorb(absorb) {}
    bool OnEvent(const SEvent& event) override
    {
        // Log texts arrive through the same OnEvent as input, so without this filter a message
        // logged during run() would upset the exact event counts. KeepLog lets them in for the
        // logger tests.
        if (event.EventType != EET_LOG_TEXT_EVENT || KeepLog)
            Events.push_back(event);
        // The return value is what the device's routing looks at: true ends the event's journey
        // here, false passes it on to the GUI environment.
        return Absorb;
    }
    bool KeepLog = false;
    bool Absorb;
    std::vector<SEvent> Events;
};

// Stands in for the GUI stage of the routing. Neither override calls the base class, so no GUI
// element handles the event and the base does not learn of the receiver; both are just stored for
// the test to inspect.
struct RecordingGUIEnvironment : gui::CGUIEnvironment
{
    RecordingGUIEnvironment() : gui::CGUIEnvironment(0, 0, 0) {}
    bool postEventFromUser(const SEvent& event) override
    {
        Events.push_back(event);
        return Absorb;
    }
    void setUserEventReceiver(IEventReceiver* receiver) override { UserReceiver = receiver; }
    bool Absorb = false;
    IEventReceiver* UserReceiver = 0;
    std::vector<SEvent> Events;
};

//! Records the events that reach the scene stage.
struct RecordingSceneManager : velmora::testing::RecordingSceneManager
{
    bool postEventFromUser(const SEvent& event) override
    {
        // The scene stage reports the event as absorbed, which is why postEventFromUser is still
        // expected to return true when the receiver and the GUI both decline.
        Events.push_back(event);
        return true;
    }
    std::vector<SEvent> Events;
};

//! A replacement factory whose GUI environment and scene manager record
//! what reaches them.
struct RecordingFactory : CIrrFactory
{
    // The factory is not handed to the device, yet the tests expect Gui and Scene to be filled
    // afterwards, so it has to be constructed before createGameDevice is called.
    gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem*, video::IVideoDriver*, IOSOperator*) override
    {
        Gui = new (MEMHINT_NONE) RecordingGUIEnvironment();
        return Gui;
    }
    scene::ISceneManager* createSceneManager(video::IVideoDriver*, io::IFileSystem*, gui::ICursorControl*,
                                             gui::IGUIEnvironment*) override
    {
        Scene = new (MEMHINT_NONE) RecordingSceneManager();
        return Scene;
    }
    // Plain pointers for looking at the objects; the factory takes no reference of its own, so
    // they are to be used while the device is alive.
    RecordingGUIEnvironment* Gui = 0;
    RecordingSceneManager* Scene = 0;
};

//! The game's device, with what SDL queued while opening the window drained.
IrrlichtDevice* createGameDevice(RecordingReceiver* receiver = 0)
{
    IrrlichtDevice* device =
        createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32, false, false, false, receiver);
    // One run() delivers what opening the window queued, and the receiver is emptied after it, so
    // a test can count its own events from zero. A null device is passed back for the caller's
    // ASSERT_NE to catch.
    if (device)
        device->run();
    if (receiver)
        receiver->Events.clear();
    return device;
}

// The which argument plays the finger: it comes out as FingerIndex in the engine event. A failed
// ASSERT_EQ in these helpers leaves the helper alone, not the calling test, and needs the void
// return type.
void pushButton(Uint8 type, Uint8 which, Uint8 button, Uint16 x, Uint16 y)
{
    SDL_Event e;
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    // SDL copies the event into its queue, so the local may go out of scope before run() reads it.
    // Zero means it was queued.
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// The buttons argument is a mask of held buttons, not a button number: SDL_BUTTON(SDL_BUTTON_LEFT)
// is a drag that reaches the receiver as a move, while 0 is a hover and produces no engine event.
void pushMotion(Uint8 which, Uint8 buttons, Uint16 x, Uint16 y)
{
    SDL_Event e;
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = 0;
    e.motion.yrel = 0;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// A gain of 0 reports a loss and 1 a gain; state is a mask naming which kinds of focus changed.
void pushActive(Uint8 gain, Uint8 state)
{
    SDL_Event e;
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = gain;
    e.active.state = state;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void pushType(Uint8 type)
{
    SDL_Event e;
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

} // namespace

TEST(Device, OpensTheGameWindowWithTheOpenGLESDriver)
{
    IrrlichtDevice* device = createGameDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->getVideoDriver(), nullptr);
    EXPECT_EQ(device->getVideoDriver()->getDriverType(), video::EDT_OGLES1);
    EXPECT_NE(device->getFileSystem(), nullptr);
    EXPECT_NE(device->getGUIEnvironment(), nullptr);
    EXPECT_NE(device->getTimer(), nullptr);
    EXPECT_NE(device->getCursorControl(), nullptr);
    // The device hands out the process-wide logger, not one of its own, so both names must lead to
    // the same object.
    EXPECT_EQ(device->getLogger(), os::Printer::Logger);
    EXPECT_EQ(device->getOSOperator(), nullptr);
    EXPECT_EQ(device->getVideoModeList()->getVideoModeCount(), 0);
    EXPECT_STREQ(device->getVersion(), "1.4.2");
    EXPECT_TRUE(device->isWindowActive());
    EXPECT_FALSE(device->isWindowMinimized());
    EXPECT_FALSE(device->isFullscreen());
    // The 32-bit window still answers R5G6B5.
    EXPECT_EQ(device->getColorFormat(), video::ECF_R5G6B5);
    // The resource file manager is reached through the stub base class, hence the downcast to the
    // concrete device followed by the upcast.
    EXPECT_EQ(collada::CResFileManager::s_Inst, static_cast<CIrrDeviceStub*>(static_cast<CIrrDeviceWin32*>(device))->getResFileManager());

    char* caption = 0;
    SDL_WM_GetCaption(&caption, 0);
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(caption, "Velmora");

    device->drop();
    // Dropping the last reference must also clear the global pointers, or the next device created
    // in this process would find stale ones.
    EXPECT_EQ(collada::CResFileManager::s_Inst, nullptr);
    EXPECT_EQ(os::Printer::Logger, nullptr);
}

// The integers are cast because a caller can pass such a value. A null result leaves nothing to
// drop.
TEST(Device, DriverTypesWithoutADriverGiveNoDevice)
{
    for (s32 type : {1, 2, 3, 4, 6, 7})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(createDevice((video::E_DRIVER_TYPE)type, core::dimension2d<s32>(64, 64)), nullptr);
    }
}

TEST(Device, NullDriverDevice)
{
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480));
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->getVideoDriver(), nullptr);
    EXPECT_EQ(device->getVideoDriver()->getDriverType(), video::EDT_NULL);
    device->drop();
}

// The queue holds the raw window position (10, 20), and run() maps it by the driver's orientation
// at that moment. In the 320 x 480 window, 90 degrees gives (480 - 20, 10) = (460, 10), 180 gives
// (320 - 10, 480 - 20) = (310, 460) and 270 gives (20, 320 - 10) = (20, 310).
TEST(Device, TouchIsRotatedByTheDriversOrientation)
{
    RecordingReceiver receiver;
    IrrlichtDevice* device = createGameDevice(&receiver);
    ASSERT_NE(device, nullptr);

    struct Case
    {
        video::E_ORTHO_ORIENTATION orientation;
        s32 x, y;
    };
    const Case cases[] = {{video::EOO_0, 10, 20}, {video::EOO_90, 460, 10}, {video::EOO_180, 310, 460},
                          {video::EOO_270, 20, 310}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        device->getVideoDriver()->setOrthoOrientation(c.orientation);
        // The receiver is shared by all four cases, so it is emptied to keep the count at one and
        // Events[0] the current touch.
        receiver.Events.clear();
        pushButton(SDL_MOUSEBUTTONDOWN, 3, SDL_BUTTON_LEFT, 10, 20);
        EXPECT_TRUE(device->run());
        ASSERT_EQ(receiver.Events.size(), 1u);
        const SEvent& e = receiver.Events[0];
        EXPECT_EQ(e.EventType, EET_MOUSE_INPUT_EVENT);
        EXPECT_EQ(e.MouseInput.Event, EMIE_LMOUSE_PRESSED_DOWN);
        EXPECT_EQ(e.FingerIndex, 3);
        EXPECT_EQ(e.MouseInput.X, c.x);
        EXPECT_EQ(e.MouseInput.Y, c.y);
    }
    device->drop();
}

// Right and middle buttons must come out as left button events as well, with the finger taken from
// which and not from the button.
TEST(Device, EveryButtonIsAFinger)
{
    RecordingReceiver receiver;
    IrrlichtDevice* device = createGameDevice(&receiver);
    ASSERT_NE(device, nullptr);
    for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
    {
        pushButton(SDL_MOUSEBUTTONDOWN, 1, button, 5, 6);
        pushButton(SDL_MOUSEBUTTONUP, 1, button, 5, 6);
    }
    EXPECT_TRUE(device->run());
    ASSERT_EQ(receiver.Events.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        // Presses and releases were queued in turn, so even indices are presses and odd ones
        // releases: 0 and 1 belong to the left button, 2 and 3 to the right, 4 and 5 to the
        // middle.
        EXPECT_EQ(receiver.Events[i].MouseInput.Event, i % 2 ? EMIE_LMOUSE_LEFT_UP : EMIE_LMOUSE_PRESSED_DOWN);
        EXPECT_EQ(receiver.Events[i].FingerIndex, 1);
        EXPECT_EQ(receiver.Events[i].MouseInput.X, 5);
        EXPECT_EQ(receiver.Events[i].MouseInput.Y, 6);
    }
    device->drop();
}

namespace
{
u32 RealTimeCalls = 0;
u32 countingRealTime()
{
    ++RealTimeCalls;
    // The value grows with each call, 5001 and then 5002, so the fake clock does not stand still
    // or run backwards.
    return 5000 + RealTimeCalls;
}
} // namespace

TEST(Device, QuitDoesNotStopDeliveryAndTheClockTicksOnce)
{
    RecordingReceiver receiver;
    IrrlichtDevice* device = createGameDevice(&receiver);
    ASSERT_NE(device, nullptr);

    pushMotion(0, SDL_BUTTON(SDL_BUTTON_LEFT), 7, 8);
    // The quit sits between two input events on purpose: run() must return false for it and still
    // deliver the release queued behind it.
    pushType(SDL_QUIT);
    pushButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 9, 10);

    // Installed after createGameDevice, whose own run() would otherwise be counted; the counter is
    // then zeroed just before the one call being measured.
    os::Timer::setRealTimeSource(countingRealTime);
    RealTimeCalls = 0;
    EXPECT_FALSE(device->run());
    EXPECT_EQ(RealTimeCalls, 1u);
    os::Timer::setRealTimeSource(0);

    // Three SDL events went in and two came out, in queue order: the quit shows in the return
    // value of run() alone.
    ASSERT_EQ(receiver.Events.size(), 2u);
    EXPECT_EQ(receiver.Events[0].MouseInput.Event, EMIE_MOUSE_MOVED);
    EXPECT_EQ(receiver.Events[0].MouseInput.X, 7);
    EXPECT_EQ(receiver.Events[1].MouseInput.Event, EMIE_LMOUSE_LEFT_UP);
    EXPECT_EQ(receiver.Events[1].MouseInput.X, 9);

    // The next call finds an empty queue and carries on.
    EXPECT_TRUE(device->run());
    device->drop();
}

TEST(Device, FocusChangesAndEventsThatMakeNoEngineEvent)
{
    RecordingReceiver receiver;
    IrrlichtDevice* device = createGameDevice(&receiver);
    ASSERT_NE(device, nullptr);

    // Losing input focus is enough to make the window inactive, and the receiver is told so with
    // Active set to 0.
    pushActive(0, SDL_APPINPUTFOCUS);
    EXPECT_TRUE(device->run());
    ASSERT_EQ(receiver.Events.size(), 1u);
    EXPECT_EQ(receiver.Events[0].EventType, EET_WINDOW_ACTIVE_EVENT);
    EXPECT_EQ(receiver.Events[0].WindowActiveEvent.Active, 0);
    EXPECT_FALSE(device->isWindowActive());
    EXPECT_FALSE(device->isWindowFocused());

    pushActive(1, SDL_APPACTIVE | SDL_APPINPUTFOCUS);
    EXPECT_TRUE(device->run());
    // The list was not cleared after the focus loss, so the gain is the second entry.
    ASSERT_EQ(receiver.Events.size(), 2u);
    EXPECT_EQ(receiver.Events[1].WindowActiveEvent.Active, 1);
    EXPECT_TRUE(device->isWindowActive());

    // The desktop pointer leaving the window and hovering over it, keys and
    // the joystick: none reaches the receiver.
    receiver.Events.clear();
    // Losing mouse focus must not be taken for losing input focus; the window is still expected to
    // be active below.
    pushActive(0, SDL_APPMOUSEFOCUS);
    pushMotion(0, 0, 50, 60);
    for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION,
                       SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDL_VIDEOEXPOSE, SDL_USEREVENT})
        pushType(type);
    EXPECT_TRUE(device->run());
    EXPECT_TRUE(receiver.Events.empty());
    EXPECT_TRUE(device->isWindowActive());
    device->drop();
}

// Walks one event through the stages in order: receiver, GUI environment, scene manager. Absorbing
// is switched off one stage at a time, so each step shows the event getting exactly one stage
// further.
TEST(Device, RoutingStopsAtTheFirstReceiverThatAbsorbs)
{
    RecordingFactory factory;
    RecordingReceiver receiver(true);
    IrrlichtDevice* device = createGameDevice(&receiver);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(factory.Gui, nullptr);
    ASSERT_NE(factory.Scene, nullptr);
    EXPECT_EQ(factory.Gui->UserReceiver, &receiver);

    // Posted directly instead of through the SDL queue, so neither translation nor rotation plays
    // a part.
    SEvent event{};
    event.EventType = EET_MOUSE_INPUT_EVENT;

    EXPECT_TRUE(device->postEventFromUser(event));
    EXPECT_EQ(receiver.Events.size(), 1u);
    EXPECT_TRUE(factory.Gui->Events.empty());
    EXPECT_TRUE(factory.Scene->Events.empty());

    receiver.Absorb = false;
    factory.Gui->Absorb = true;
    EXPECT_TRUE(device->postEventFromUser(event));
    EXPECT_EQ(factory.Gui->Events.size(), 1u);
    EXPECT_TRUE(factory.Scene->Events.empty());

    factory.Gui->Absorb = false;
    EXPECT_TRUE(device->postEventFromUser(event));
    EXPECT_EQ(factory.Scene->Events.size(), 1u);

    // Another scene manager takes the scene stage until it is unset.
    RecordingSceneManager* other = new (MEMHINT_NONE) RecordingSceneManager();
    device->setInputReceivingSceneManager(other);
    // One reference belongs to the test from new and one to the device, which must hold its own
    // while it uses the manager.
    EXPECT_EQ(other->getReferenceCount(), 2);
    device->postEventFromUser(event);
    EXPECT_EQ(other->Events.size(), 1u);
    EXPECT_EQ(factory.Scene->Events.size(), 1u);
    // Setting the same manager again must leave the count at 2: a second reference would leak it,
    // and a release without a new grab would let it die early.
    device->setInputReceivingSceneManager(other);
    EXPECT_EQ(other->getReferenceCount(), 2);
    device->setInputReceivingSceneManager(0);
    EXPECT_EQ(other->getReferenceCount(), 1);
    // With the override unset, events go back to the device's own scene manager, whose count rises
    // from 1 to 2.
    device->postEventFromUser(event);
    EXPECT_EQ(factory.Scene->Events.size(), 2u);
    other->drop();

    device->drop();
}

TEST(Device, SetEventReceiverReachesTheLoggerAndTheGUIEnvironment)
{
    RecordingFactory factory;
    IrrlichtDevice* device = createGameDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getEventReceiver(), nullptr);

    RecordingReceiver receiver(true);
    receiver.KeepLog = true;
    // The receiver is attached after creation, so start-up messages do not reach it and the single
    // event counted below is the "hello".
    device->setEventReceiver(&receiver);
    EXPECT_EQ(device->getEventReceiver(), &receiver);
    EXPECT_EQ(factory.Gui->UserReceiver, &receiver);

    device->getLogger()->log("hello", ELL_ERROR);
    ASSERT_EQ(receiver.Events.size(), 1u);
    EXPECT_EQ(receiver.Events[0].EventType, EET_LOG_TEXT_EVENT);
    EXPECT_STREQ(receiver.Events[0].LogEvent.Text, "hello");
    device->drop();
}

// There is one logger per process, counted by the devices that use it, and the receiver given to
// the newest device takes it over. The count goes from 1 to 2 with the second device, and the
// logger outlives that device because the first still holds it.
TEST(Device, ASecondDeviceSharesTheLogger)
{
    RecordingReceiver first, second(true);
    first.KeepLog = second.KeepLog = true;
    IrrlichtDevice* a = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64), 16, false, false, false, &first);
    ASSERT_NE(a, nullptr);
    ILogger* logger = a->getLogger();
    // Creating a device may log, so each list is emptied before the message that matters.
    first.Events.clear();
    EXPECT_EQ(logger->getReferenceCount(), 1);
    IrrlichtDevice* b =
        createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64), 16, false, false, false, &second);
    ASSERT_NE(b, nullptr);
    second.Events.clear();
    EXPECT_EQ(b->getLogger(), logger);
    EXPECT_EQ(logger->getReferenceCount(), 2);
    logger->log("x", ELL_ERROR);
    EXPECT_TRUE(first.Events.empty());
    EXPECT_EQ(second.Events.size(), 1u);
    b->drop();
    EXPECT_EQ(os::Printer::Logger, logger);
    a->drop();
    EXPECT_EQ(os::Printer::Logger, nullptr);
}

TEST(Device, CheckVersion)
{
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
    ASSERT_NE(device, nullptr);
    CIrrDeviceStub* stub = static_cast<CIrrDeviceWin32*>(device);
    EXPECT_TRUE(stub->checkVersion("1.4.2"));
    EXPECT_FALSE(stub->checkVersion("1.5"));
    // A null version string must count as a mismatch and not be dereferenced.
    EXPECT_FALSE(stub->checkVersion(0));
    EXPECT_STREQ(device->getVersion(), "1.4.2");
    device->drop();
}

// The engine's real time, moved on by the delays of the device (SDL_Delay is
// wrapped in this program) instead of waiting.
namespace delayclock
{
u32 Now = 1000;
bool Active = false;
u32 source() { return Now; }
} // namespace delayclock

// With the linker's wrap option, calls to SDL_Delay land in the __wrap_ function and the __real_
// name leads to SDL's own. Both need C linkage, since the linker matches the unmangled names.
extern "C" void __real_SDL_Delay(Uint32 ms);
extern "C" void __wrap_SDL_Delay(Uint32 ms)
{
    if (delayclock::Active)
        delayclock::Now += ms;
    else
        __real_SDL_Delay(ms);
}

TEST(Device, SleepWithPauseKeepsEngineTimeStill)
{
    // The fake clock goes in before the device exists, so the timer starts on it and does not see
    // a jump from real to fake time.
    os::Timer::setRealTimeSource(delayclock::source);
    delayclock::Active = true;
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
    ASSERT_NE(device, nullptr);
    ITimer* timer = device->getTimer();

    // Running: stopped around the delay, so the delay adds no engine time.
    device->run();
    const u32 before = timer->getTime();
    const u32 realBefore = timer->getRealTime();
    device->sleep(200, true);
    // The real clock moves by the full 200 while engine time stays put; this also shows that the
    // wrapped delay was called.
    EXPECT_EQ(timer->getRealTime() - realBefore, 200u);
    EXPECT_FALSE(timer->isStopped());
    // Engine time is refreshed by tick(), so it is called ahead of each getTime() check; otherwise
    // an old value could hide a wrong result.
    timer->tick();
    EXPECT_EQ(timer->getTime(), before);

    // Without the pause the delay counts.
    device->sleep(50, false);
    timer->tick();
    EXPECT_EQ(timer->getTime(), before + 50);

    // Already stopped: it stays stopped with the same stop count (one start
    // runs it again), and the delay adds nothing.
    timer->stop();
    device->sleep(30, true);
    EXPECT_TRUE(timer->isStopped());
    timer->start();
    EXPECT_FALSE(timer->isStopped());
    timer->tick();
    EXPECT_EQ(timer->getTime(), before + 50);
    device->drop();
    // Both overrides are switched off again so that later tests get real delays and the normal
    // time source.
    delayclock::Active = false;
    os::Timer::setRealTimeSource(0);
}

// The pointer's window position, answered by SDL_GetMouseState (wrapped in
// this program) while a test sets it.
namespace pointer
{
bool Active = false;
int X = 0, Y = 0;
} // namespace pointer

extern "C" Uint8 __real_SDL_GetMouseState(int* x, int* y);
// SDL allows either pointer to be null, so each is checked before it is written. The result is the
// mask of held buttons, here none.
extern "C" Uint8 __wrap_SDL_GetMouseState(int* x, int* y)
{
    if (!pointer::Active)
        return __real_SDL_GetMouseState(x, y);
    if (x)
        *x = pointer::X;
    if (y)
        *y = pointer::Y;
    return 0;
}

// A reference rectangle of no width, or of an odd size, is widened by one
// pixel per side: 0 x 3 becomes 1 x 4, so relative positions stay finite.
TEST(Device, ReferenceRectangleSidesBecomeEvenAndNotZero)
{
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
    ASSERT_NE(device, nullptr);
    gui::ICursorControl* cursor = device->getCursorControl();
    pointer::Active = true;
    pointer::X = 6;
    pointer::Y = 8;
    const struct
    {
        core::rect<s32> rect;
        // The expected value is the pointer (6, 8) divided by the adjusted size: 6/1 and 8/4 for
        // the first case, 6/4 and 8/1 for the second, 6/12 and 8/16 for the third. The rectangle's
        // corner is not subtracted, or the first case would give a negative X.
        f32 x, y;
    } cases[] = {
        {core::rect<s32>(10, 20, 10, 23), 6.0f, 2.0f},  // 1 x 4
        {core::rect<s32>(0, 0, 3, 0), 1.5f, 8.0f},      // 4 x 1
        {core::rect<s32>(0, 0, 12, 16), 0.5f, 0.5f},    // kept
    };
    for (const auto& c : cases)
    {
        // The cases are const and setReferenceRect takes a pointer to a modifiable rectangle, so a
        // copy is passed.
        core::rect<s32> r = c.rect;
        cursor->setReferenceRect(&r);
        const core::position2d<f32> p = cursor->getRelativePosition();
        EXPECT_FLOAT_EQ(p.X, c.x);
        EXPECT_FLOAT_EQ(p.Y, c.y);
    }
    // Without a rectangle the window size counts.
    cursor->setReferenceRect(0);
    EXPECT_FLOAT_EQ(cursor->getRelativePosition().X, 6.0f / 64.0f);
    pointer::Active = false;
    device->drop();
}

TEST(Device, TouchWithoutADriverIsNotRotated)
{
    // A device left without a driver (a software type) has no orientation.
    SIrrlichtCreationParameters p;
    p.DriverType = video::EDT_SOFTWARE;
    p.WindowSize = core::dimension2d<s32>(320, 480);
    // Built directly, because createDevice returns null when there is no driver and so cannot
    // produce this state.
    CIrrDeviceWin32* device = new (MEMHINT_NONE) CIrrDeviceWin32(p);
    ASSERT_EQ(device->getVideoDriver(), nullptr);
    s32 x = 10, y = 20;
    // The coordinates are passed by reference and changed in place. In a 320 x 480 window a
    // rotation would show at once, as 180 degrees would turn (10, 20) into (310, 460).
    device->mapMouseByOrientation(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    device->drop();
}
