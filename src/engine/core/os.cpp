/*
 * Keeps the engine's log forwarding, byte swapping, random sequence and clock in static state
 * without locks, so callers share one sequence and one clock. On the clock, tick samples the real
 * time, and getTime scales the span since the last setTime by the speed and adds it to a base
 * time. Stopping, starting and changing speed work by moving that base, so the virtual time
 * doesn't jump by the stopped span.
 */
#include "os.h"

#include <sys/time.h>

#include <cstring>

namespace irr
{
namespace os
{

// ---- printer ----

ILogger* Printer::Logger = 0;

void Printer::print(const c8*) {}

void Printer::log(const c8*, ELOG_LEVEL) {}

void Printer::log(const wchar_t*, ELOG_LEVEL) {}

void Printer::log(const c8* message, const c8* hint, ELOG_LEVEL ll)
{
    if (Logger)
        Logger->log(message, hint, ll);
}

void Printer::setLogLevel(ELOG_LEVEL) {}

ELOG_LEVEL Printer::getLogLevel() { return ELL_NONE; }

// ---- byte order ----

u16 Byteswap::byteswap(u16 num) { return (u16)(((num & 0xff) << 8) | (num >> 8)); }

s16 Byteswap::byteswap(s16 num) { return (s16)byteswap((u16)num); }

u32 Byteswap::byteswap(u32 num)
{
    return ((num & 0x000000ffu) << 24) | ((num & 0x0000ff00u) << 8) | ((num & 0x00ff0000u) >> 8) |
           ((num & 0xff000000u) >> 24);
}

s32 Byteswap::byteswap(s32 num) { return (s32)byteswap((u32)num); }

f32 Byteswap::byteswap(f32 num)
{
    // The bits are swapped as an integer through memcpy, because a swapped pattern may not be a
    // valid float value.
    u32 bits;
    std::memcpy(&bits, &num, sizeof bits);
    bits = byteswap(bits);
    f32 result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// ---- random numbers ----

s32 Randomizer::seed = 0x0f0f0f0f;

namespace
{
const s32 RandM = 2147483399; // modulus
const s32 RandA = 40692;      // factor
const s32 RandQ = 52774;      // RandM / RandA
const s32 RandR = 3791;       // RandM % RandA
} // namespace

s32 Randomizer::rand()
{
    // Schrage: a * seed mod m without an intermediate above 32 bits.
    seed = RandA * (seed % RandQ) - RandR * (seed / RandQ);
    // Seed 52774 gives 0 - 3791 * 1 = -3791, and adding the modulus makes it 2147479608.
    if (seed < 0)
        seed += RandM;
    return seed;
}

void Randomizer::reset() { seed = 0x0f0f0f0f; }

// ---- clock ----

namespace
{
u32 systemRealTime()
{
    timeval tv;
    gettimeofday(&tv, 0);
    // Wraps about every 49.7 days; differences are taken in unsigned 32 bits.
    return (u32)((u64)tv.tv_sec * 1000u + (u64)tv.tv_usec / 1000u);
}
} // namespace

Timer::RealTimeSource Timer::Source = 0;
u32 Timer::StartRealTime = 0;
u32 Timer::StaticTime = 0;
u32 Timer::LastVirtualTime = 0;
s32 Timer::VirtualTimerStopCounter = 0;
f32 Timer::VirtualTimerSpeed = 1.0f;

u32 Timer::getRealTime() { return Source ? Source() : systemRealTime(); }

void Timer::setRealTimeSource(RealTimeSource source) { Source = source; }

void Timer::initTimer() { StaticTime = StartRealTime = getRealTime(); }

void Timer::initVirtualTimer() { initTimer(); }

// With base 1000, start 5000, last tick 5200 and speed 0.5, the result is 1000 + 100 = 1100.
u32 Timer::getTime()
{
    if (isStopped())
        return LastVirtualTime;
    const u32 elapsed = StaticTime - StartRealTime;
    const f32 scaled = (f32)elapsed * VirtualTimerSpeed;
    // Truncated toward zero; a product beyond 32 bits saturates instead of
    // overflowing the conversion.
    const u32 step = scaled >= 4294967296.0f ? 0xffffffffu : (u32)scaled;
    return LastVirtualTime + step;
}

void Timer::setTime(u32 time)
{
    StaticTime = StartRealTime = getRealTime();
    LastVirtualTime = time;
}

void Timer::stopTimer()
{
    // Only the outermost stop freezes the time; the counter then goes below zero, and starts must
    // bring it back to exactly 0.
    if (!isStopped())
        LastVirtualTime = getTime();
    --VirtualTimerStopCounter;
}

void Timer::startTimer()
{
    ++VirtualTimerStopCounter;
    // Restarting the span from now keeps the stopped period out of the virtual time.
    if (!isStopped())
        setTime(LastVirtualTime);
}

void Timer::setSpeed(f32 speed)
{
    setTime(getTime());
    VirtualTimerSpeed = speed >= 0.0f ? speed : 0.0f; // also turns NaN into 0
}

f32 Timer::getSpeed() { return VirtualTimerSpeed; }

bool Timer::isStopped() { return VirtualTimerStopCounter != 0; }

void Timer::tick() { StaticTime = getRealTime(); }

} // namespace os
} // namespace irr
