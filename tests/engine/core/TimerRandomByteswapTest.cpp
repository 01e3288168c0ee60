/*
 * Tests the engine's static clock, its random number generator and its byte swapping. The clock
 * tests replace the real time source with a variable they advance by hand, so elapsed times are
 * exact and nothing has to sleep. Engine time moves when tick() is called, scaled by the speed and
 * held while stops outnumber starts. Clock and generator are static state, so the tests have to
 * put back what they change.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstring>

#include "CTimer.h"
#include "irrMemHint.h"
#include "os.h"

using irr::f32;
using irr::s16;
using irr::s32;
using irr::u16;
using irr::u32;
using irr::u64;
using irr::os::Timer;

namespace
{
u32 g_now = 0;
u32 fakeNow() { return g_now; }

// The clock is static: each case starts it from the fake source and gives
// back the speed it found, running (as many starts as the case left stops),
// on the system clock.
class EngineClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The speed is saved first, and the fake source is installed before initTimer() so that
        // the clock starts counting from 5000 and not from a system reading.
        Speed = Timer::getSpeed();
        g_now = 5000;
        Timer::setRealTimeSource(fakeNow);
        Timer::initTimer();
    }
    void TearDown() override
    {
        // The limit of 16 keeps a clock that never reports running from hanging the whole test
        // run.
        for (int i = 0; i < 16 && Timer::isStopped(); ++i)
            Timer::startTimer();
        Timer::setSpeed(Speed);
        // The system source has to be back before initTimer() takes its starting point; otherwise
        // the next tick would count the gap between fake and system time.
        Timer::setRealTimeSource(0);
        Timer::initTimer();
    }
    f32 Speed = 1.0f;
};

TEST_F(EngineClock, MovesOnlyOnTick)
{
    const u32 t0 = Timer::getTime();
    g_now += 1000;
    EXPECT_EQ(Timer::getTime(), t0);
    // Real time is read from the source at once, 5000 + 1000, while engine time waits for the
    // tick.
    EXPECT_EQ(Timer::getRealTime(), 6000u);
    Timer::tick();
    EXPECT_EQ(Timer::getTime(), t0 + 1000);
}

TEST_F(EngineClock, SpeedScalesElapsedTime)
{
    struct Case
    {
        f32 speed;
        u32 expected;
    } cases[] = {{1.0f, 100}, {0.5f, 50}, {2.0f, 200}, {-3.0f, 0}, {0.0f, 0}};
    for (const Case& c : cases)
    {
        Timer::setSpeed(c.speed);
        // A negative speed is stored as 0, so time can stand still but not run backwards.
        EXPECT_EQ(Timer::getSpeed(), c.speed < 0 ? 0.0f : c.speed);
        const u32 before = Timer::getTime();
        g_now += 100;
        Timer::tick();
        EXPECT_EQ(Timer::getTime() - before, c.expected) << "speed " << c.speed;
    }
}

TEST_F(EngineClock, SpeedChangeFoldsInTimeAtTheOldSpeed)
{
    Timer::setTime(1000);
    g_now += 300;
    Timer::tick();
    Timer::setSpeed(2.0f); // 300 ms at speed 1 are kept
    EXPECT_EQ(Timer::getTime(), 1300u);
    g_now += 10;
    Timer::tick();
    // The 10 ms after the change count double: 1300 + 20. Scaling the whole span by the new speed
    // would give 1620.
    EXPECT_EQ(Timer::getTime(), 1320u);
}

TEST_F(EngineClock, NestedStopsNeedAsManyStarts)
{
    Timer::setTime(700);
    g_now += 50;
    Timer::tick();
    Timer::stopTimer();
    EXPECT_TRUE(Timer::isStopped());
    g_now += 100;
    Timer::tick();
    Timer::stopTimer();
    EXPECT_EQ(Timer::getTime(), 750u);
    // The second of two stops is undone, so one is still open. The 100 ms that follow must not
    // count, and neither must the 100 ms between the stops.
    Timer::startTimer();
    g_now += 100;
    Timer::tick();
    EXPECT_TRUE(Timer::isStopped());
    EXPECT_EQ(Timer::getTime(), 750u);
    Timer::startTimer();
    EXPECT_FALSE(Timer::isStopped());
    // Resumes from where it stopped, measured from the restart.
    EXPECT_EQ(Timer::getTime(), 750u);
    g_now += 40;
    Timer::tick();
    EXPECT_EQ(Timer::getTime(), 790u);
}

TEST_F(EngineClock, RealTimeWrapsInUnsignedArithmetic)
{
    g_now = 0xffffff00u;
    Timer::setTime(10);
    // The source wraps to 0x100. Subtracting unsigned values still gives 0x200, whereas a signed
    // or widened difference would come out hugely negative.
    g_now += 0x200; // past the wrap
    Timer::tick();
    EXPECT_EQ(Timer::getTime(), 10u + 0x200u);
}

TEST_F(EngineClock, InterfaceForwardsToTheStaticClock)
{
    irr::ITimer* t = new (irr::MEMHINT_NONE) irr::CTimer;
    t->setTime(42);
    t->stop();
    EXPECT_TRUE(t->isStopped());
    t->start();
    t->setSpeed(0.5f);
    EXPECT_EQ(t->getSpeed(), 0.5f);
    g_now += 20;
    t->tick();
    // The object holds no time of its own: 42 plus 20 ms at half speed is 52, and the static clock
    // reads the same.
    EXPECT_EQ(t->getTime(), 52u);
    EXPECT_EQ(t->getRealTime(), g_now);
    EXPECT_EQ(Timer::getTime(), 52u);
    t->drop();
}

namespace
{
// The system clock in milliseconds, cut to 32 bits as the engine does.
u32 systemMilliseconds()
{
    timeval tv;
    gettimeofday(&tv, 0);
    // Widened to 64 bits before multiplying, so that the one cut to 32 bits happens at the end, on
    // the full millisecond count.
    return (u32)((u64)tv.tv_sec * 1000u + (u64)tv.tv_usec / 1000u);
}
u32 frozenClock() { return 12345u; }
} // namespace

TEST(EngineClockSystem, RealTimeComesFromTheSystemClockByDefault)
{
    // Runs once with the source as found and once after a fake was installed and removed; 0 must
    // bring the system clock back.
    for (bool restored : {false, true})
    {
        SCOPED_TRACE(restored);
        if (restored)
        {
            Timer::setRealTimeSource(frozenClock);
            ASSERT_EQ(Timer::getRealTime(), 12345u);
            Timer::setRealTimeSource(0);
        }
        // Read between two readings of the system clock (differences taken
        // modulo 2^32, as the clock wraps).
        const u32 before = systemMilliseconds();
        const u32 got = Timer::getRealTime();
        const u32 after = systemMilliseconds();
        // Both differences count from the first reading, so the check holds even if the counter
        // wraps between the readings.
        EXPECT_LE(got - before, after - before);
    }
}

TEST(Randomizer, FixedSeedSequenceAndRange)
{
    // Expects the generator untouched so far in this process; another test that draws numbers
    // first would have to call reset().
    EXPECT_EQ(irr::os::Randomizer::rand(), 632802407);
    EXPECT_EQ(irr::os::Randomizer::rand(), 1669591634);
    for (int i = 0; i < 10000; ++i)
    {
        const s32 r = irr::os::Randomizer::rand();
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 2147483398);
    }
    irr::os::Randomizer::reset();
    EXPECT_EQ(irr::os::Randomizer::rand(), 632802407);
}

TEST(Byteswap, AllWidths)
{
    using irr::os::Byteswap;
    EXPECT_EQ(Byteswap::byteswap((u16)0x1234), (u16)0x3412);
    EXPECT_EQ(Byteswap::byteswap((s16)0x00FF), (s16)-256);
    EXPECT_EQ(Byteswap::byteswap((s16)-256), (s16)0x00FF);
    EXPECT_EQ(Byteswap::byteswap((u32)0x12345678u), 0x78563412u);
    // The swapped bit pattern has its top bit set, so it is compared as the negative s32 with
    // those bits.
    EXPECT_EQ(Byteswap::byteswap((s32)0x000000FF), (s32)0xFF000000u);
    const f32 one = 1.0f; // 0x3F800000
    const f32 swapped = Byteswap::byteswap(one);
    u32 bits;
    // Copies the bits out of the float without converting its value or breaking the aliasing
    // rules.
    std::memcpy(&bits, &swapped, sizeof bits);
    EXPECT_EQ(bits, 0x0000803Fu);
    EXPECT_EQ(Byteswap::byteswap(swapped), one);
}

} // namespace
