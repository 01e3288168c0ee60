// The touch queue and its delivery, the game pads' key update and the
// motion sensor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CMainGame.h"
#include "CMotionSensor.h"
#include "CTouchScreen.h"
#include "GamePad.h"
#include "MotionSensorGuard.h"
#include "zqGameState.h"

namespace
{
// Records the dispatch calls it receives as "<name> <kind> x,y,touch".
class QueueState : public zqGameState
{
public:
    QueueState(std::vector<std::string>* log, const char* name) : Log(log), Name(name) {}
    void Update(unsigned int) override {}
    void ProcessOnMouseButtonDown(int x, int y, int t) override { note("down", x, y, t); }
    void ProcessOnMouseButtonUp(int x, int y, int t) override { note("up", x, y, t); }
    void ProcessOnMouseDrag(int x, int y, int t) override { note("move", x, y, t); }
    void ProcessOnMouseCancel(int x, int y, int t) override { note("cancel", x, y, t); }

    std::function<void()> OnDown;

private:
    void note(const char* kind, int x, int y, int t)
    {
        Log->push_back(Name + " " + kind + " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(t));
        if (OnDown && std::string(kind) == "down")
            OnDown();
    }
    std::vector<std::string>* Log;
    std::string Name;
};

// Pops every state so that a test leaves the singleton's stack empty;
// declared after the states it pops.
struct StackGuard
{
    ~StackGuard() { getGame()->ClearStateStack(); }
};

TEST(TouchQueue, ThirtyOneEventsLoseTheLastAndKindsReachTheirHandlers)
{
    GamePadManager* pads = CSingleton<GamePadManager>::GetInstance();
    std::vector<std::string> log;
    QueueState s(&log, "s");
    StackGuard guard; // pops before the state goes
    getGame()->PushState(&s);

    CTouchScreen::PadTouchEvent(1, 2, 0);
    CTouchScreen::PadMoveEvent(3, 4, 1);
    CTouchScreen::PadUntouchEvent(5, 6, 2);
    CTouchScreen::PadCancelEvent(7, 8, 3);
    for (int i = 4; i < 31; ++i)
        CTouchScreen::PadTouchEvent(100 + i, 0, 0);
    EXPECT_EQ(CTouchScreen::s_mouseCount, 30);
    EXPECT_EQ(CTouchScreen::s_mouseItems[3].reserved, 0);
    EXPECT_EQ(CTouchScreen::s_mouseItems[3].kind, TOUCH_CANCEL);
    pads->Update(30);
    EXPECT_EQ(CTouchScreen::s_mouseCount, 0);
    ASSERT_EQ(log.size(), 30u);
    EXPECT_EQ(log[0], "s down 1,2,0");
    EXPECT_EQ(log[1], "s move 3,4,1");
    EXPECT_EQ(log[2], "s up 5,6,2");
    EXPECT_EQ(log[3], "s cancel 7,8,3");
    EXPECT_EQ(log[29], "s down 129,0,0"); // 130 was dropped

    // An entry of an unknown kind is skipped.
    CTouchScreen::PadTouchEvent(1, 1, 0);
    CTouchScreen::s_mouseItems[0].kind = 7;
    CTouchScreen::PadTouchEvent(2, 2, 0);
    log.clear();
    CTouchScreen::UpdateEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"s down 2,2,0"}));
}

TEST(TouchQueue, CoordinatesAreScaledAndTruncatedTowardZero)
{
    const float scale = g_fScreenScale;
    g_fScreenScale = 1.5f;
    CTouchScreen::ClearEvents();
    CTouchScreen::PadTouchEvent(10, -10, 2);
    CTouchScreen::PadMoveEvent(479, 320, 2);
    g_fScreenScale = scale;
    ASSERT_EQ(CTouchScreen::s_mouseCount, 2);
    EXPECT_EQ(CTouchScreen::s_mouseItems[0].x, 6);
    EXPECT_EQ(CTouchScreen::s_mouseItems[0].y, -6);
    EXPECT_EQ(CTouchScreen::s_mouseItems[0].touch, 2);
    EXPECT_EQ(CTouchScreen::s_mouseItems[1].x, 319);
    EXPECT_EQ(CTouchScreen::s_mouseItems[1].y, 213);
    EXPECT_EQ(CTouchScreen::s_mouseItems[1].kind, TOUCH_MOVE);
}

TEST(TouchQueue, StateIsAskedForAnewAndMissingStateDiscards)
{
    std::vector<std::string> log;
    QueueState a(&log, "a"), b(&log, "b");
    StackGuard guard;

    // Without a state the events are discarded, not kept for later.
    CTouchScreen::PadTouchEvent(1, 1, 0);
    CTouchScreen::UpdateEvents();
    EXPECT_EQ(CTouchScreen::s_mouseCount, 0);
    getGame()->PushState(&a);
    CTouchScreen::UpdateEvents();
    EXPECT_TRUE(log.empty());

    // A handler that pushes a state: the next event goes to the new top; one
    // that pops the last state: the rest are discarded.
    a.OnDown = [&] { getGame()->PushState(&b); };
    b.OnDown = [] { getGame()->ClearStateStack(); };
    CTouchScreen::PadTouchEvent(1, 1, 0);
    CTouchScreen::PadTouchEvent(2, 2, 0);
    CTouchScreen::PadUntouchEvent(3, 3, 0);
    CTouchScreen::UpdateEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a down 1,1,0", "b down 2,2,0"}));
    EXPECT_EQ(CTouchScreen::s_mouseCount, 0);
}

TEST(TouchQueue, ManagerConstructionAndResetKeysEmptyTheQueue)
{
    CTouchScreen::PadTouchEvent(1, 1, 0);
    // A manager of its own: the game's is made once for the process.
    GamePadManager manager;
    GamePadManager* pads = &manager;
    EXPECT_EQ(CTouchScreen::s_mouseCount, 0);
    EXPECT_EQ(pads->GetGamePad(1), nullptr);
    ASSERT_NE(pads->GetGamePad(0), nullptr);

    pads->GetGamePad(0)->KeyboardKeyPressed(GAMEPAD_KEY_JUMP);
    pads->Update(30);
    EXPECT_EQ(pads->m_nKeys, static_cast<unsigned>(GAMEPAD_KEY_JUMP));
    EXPECT_EQ(pads->m_nKeysPressed, static_cast<unsigned>(GAMEPAD_KEY_JUMP));

    // A handler that resets the keys mid-delivery ends it.
    std::vector<std::string> log;
    QueueState s(&log, "s");
    StackGuard guard;
    s.OnDown = [pads] { pads->ResetKeys(); };
    getGame()->PushState(&s);
    CTouchScreen::PadTouchEvent(1, 1, 0);
    CTouchScreen::PadTouchEvent(2, 2, 0);
    pads->Update(30);
    EXPECT_EQ(log, (std::vector<std::string>{"s down 1,1,0"}));
    // The update after delivery copied the pad again; a reset after it clears the copies.
    EXPECT_EQ(pads->m_nKeys, static_cast<unsigned>(GAMEPAD_KEY_JUMP));
    CTouchScreen::PadTouchEvent(3, 3, 0);
    pads->ResetKeys();
    EXPECT_EQ(CTouchScreen::s_mouseCount, 0);
    EXPECT_EQ(pads->m_nKeys, 0u);
    EXPECT_EQ(pads->m_nKeysPressed, 0u);
    EXPECT_EQ(pads->m_nKeysReleased, 0u);
    EXPECT_EQ(pads->GetGamePad(0)->GetKeys(), static_cast<unsigned>(GAMEPAD_KEY_JUMP)); // the pad keeps its own
}

// ---- Key update ------------------------------------------------------------------

TEST(GamePadKeys, FramesOfRequestsGiveTheMasks)
{
    const unsigned J = GAMEPAD_KEY_JUMP, A = GAMEPAD_KEY_ATTACK, W = GAMEPAD_KEY_WALK_UP;
    struct Frame
    {
        unsigned press, release;
        unsigned pressed, released, held;
    };
    const Frame frames[] = {
        // Press and release requested in one frame: pressed, held and released
        // in it; the release carried into the next frame takes the key out of
        // held there without a second report.
        {A, A, A, A, A},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        // A press requested again while held is reported once.
        {J, 0, J, 0, J},
        {J, 0, 0, 0, J},
        {0, 0, 0, 0, J},
        // A second key joins; the first stays held.
        {W, 0, W, 0, J | W},
        // A release repeated in the next frame is reported in the first only,
        // and again after a frame without it.
        {0, J, 0, J, W},
        {0, J, 0, 0, W},
        {0, J, 0, J, W},
        {0, W, 0, W, 0},
        // Pressed again right after its release: reported pressed anew.
        {W, 0, W, 0, W},
    };
    GamePadManager* pads = CSingleton<GamePadManager>::GetInstance();
    GamePad* pad = pads->GetGamePad(0);
    int n = 0;
    for (const Frame& f : frames)
    {
        pad->KeyboardKeyPressed(static_cast<int>(f.press));
        pad->KeyboardKeyReleased(static_cast<int>(f.release));
        pads->Update(30);
        EXPECT_EQ(pad->GetKeysPressed(), f.pressed) << "frame " << n;
        EXPECT_EQ(pad->GetKeysReleased(), f.released) << "frame " << n;
        EXPECT_EQ(pad->GetKeys(), f.held) << "frame " << n;
        EXPECT_EQ(pads->m_nKeysPressed, f.pressed) << "frame " << n;
        EXPECT_EQ(pads->m_nKeysReleased, f.released) << "frame " << n;
        EXPECT_EQ(pads->m_nKeys, f.held) << "frame " << n;
        EXPECT_EQ(pad->m_nKeys2 | pad->m_nKeysPressed2 | pad->m_nKeysReleased2, 0u) << "frame " << n;
        ++n;
    }

    // Reset clears every mask, the pending requests too.
    pad->KeyboardKeyPressed(static_cast<int>(A));
    pad->Reset();
    EXPECT_EQ(pad->GetKeys() | pad->GetKeysPressed() | pad->GetKeysReleased(), 0u);
    pads->Update(30);
    EXPECT_EQ(pad->GetKeys(), 0u);
}

// ---- Motion sensor ------------------------------------------------------------------

TEST(MotionSensor, ShakeThatEndsIsMovedForOneFrame)
{
    velmora::testing::MotionSensorGuard sensor;
    struct Sample
    {
        float x, y, z;
        bool moving, moved;
        float dx, dy, dz;
    };
    const Sample samples[] = {
        {1.0f, 0.0f, 0.0f, true, false, -1.0f, 0.0f, 0.0f},
        {1.0f, 0.8f, 0.5f, true, false, 0.0f, -0.8f, -0.5f},
        {1.0f, 0.8f, 0.5f, false, true, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.8f, 0.5f, false, false, 0.0f, 0.0f, 0.0f},
        // A change of exactly 0.5 is no shake; z does not count.
        {0.5f, 0.3f, 9.0f, false, false, 0.5f, 0.5f, -8.5f},
        {0.0f, 0.0f, 9.0f, false, false, 0.5f, 0.3f, 0.0f},
        {0.5f, 0.5f, 0.0f, false, false, -0.5f, -0.5f, 9.0f},
    };
    getGame(); // its construction initialises the sensor with (0, 0, 0)
    int n = 0;
    for (const Sample& s : samples)
    {
        EXPECT_EQ(CMotionSensor::Update(s.x, s.y, s.z), s.moving) << n;
        EXPECT_EQ(CMotionSensor::IsMoving(), s.moving) << n;
        EXPECT_EQ(CMotionSensor::IsMoved(), s.moved) << n;
        EXPECT_FLOAT_EQ(CMotionSensor::GetDX(), s.dx) << n;
        EXPECT_FLOAT_EQ(CMotionSensor::GetDY(), s.dy) << n;
        EXPECT_FLOAT_EQ(CMotionSensor::GetDZ(), s.dz) << n;
        EXPECT_EQ(CMotionSensor::GetX(), s.x) << n;
        EXPECT_EQ(CMotionSensor::GetZ(), s.z) << n;
        ++n;
    }

    // Init takes a sample and clears the changes but keeps the flags.
    CMotionSensor::Update(3.0f, 0.0f, 0.0f);
    ASSERT_TRUE(CMotionSensor::IsMoving());
    CMotionSensor::Init(0.25f, 0.5f, 1.0f);
    EXPECT_TRUE(CMotionSensor::IsMoving());
    EXPECT_EQ(CMotionSensor::GetX(), 0.25f);
    EXPECT_EQ(CMotionSensor::GetY(), 0.5f);
    EXPECT_EQ(CMotionSensor::GetDX(), 0.0f);
    EXPECT_EQ(CMotionSensor::GetDZ(), 0.0f);
    EXPECT_FALSE(CMotionSensor::Update(0.25f, 0.5f, 1.0f));
    EXPECT_TRUE(CMotionSensor::IsMoved());
}
} // namespace
