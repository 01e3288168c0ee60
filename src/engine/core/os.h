#ifndef VELMORA_OS_H
#define VELMORA_OS_H

#include "ILogger.h"
#include "irrTypes.h"

namespace irr
{
namespace os
{

//! The engine's message printer. Only the form with a text, a hint and a
//! level does anything: it hands them to the logger in force. The plain
//! forms and the printer's own output write nothing.
class Printer
{
public:
    static void print(const c8* message);
    static void log(const c8* message, ELOG_LEVEL ll = ELL_INFORMATION);
    static void log(const wchar_t* message, ELOG_LEVEL ll = ELL_INFORMATION);
    //! To Logger's log(text, hint, level); nothing while there is no logger.
    static void log(const c8* message, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION);
    static void setLogLevel(ELOG_LEVEL ll);
    //! Always ELL_NONE, whatever the logger's level.
    static ELOG_LEVEL getLogLevel();

    //! The logger in force: set by the first device, cleared when the
    //! logger is destroyed. Not owned.
    static ILogger* Logger;
};

//! Byte-order reversal.
class Byteswap
{
public:
    static u16 byteswap(u16 num);
    //! The swapped 16 bits, sign-extended.
    static s16 byteswap(s16 num);
    static u32 byteswap(u32 num);
    static s32 byteswap(s32 num);
    //! Reverses the four bytes of the float's bit pattern.
    static f32 byteswap(f32 num);
};

//! The engine's pseudo-random generator: a multiplicative congruential
//! generator (factor 40692, modulus 2147483399) evaluated with Schrage's
//! method. The seed starts at 0x0f0f0f0f in every run.
class Randomizer
{
public:
    //! A value in 1 .. 2147483398.
    static s32 rand();
    //! Starts the sequence over.
    static void reset();

private:
    static s32 seed;
};

//! The engine clock. The real time comes from the system clock, or from a
//! source installed with setRealTimeSource (tests drive time through it).
//! The virtual time is computed from the real time of the last tick only.
class Timer
{
public:
    typedef u32 (*RealTimeSource)();

    //! Milliseconds of the real-time source, in 32 bits.
    static u32 getRealTime();
    //! Replaces the real-time source; null restores the system clock.
    static void setRealTimeSource(RealTimeSource source);

    //! Starts the clock from now; the virtual time, the stop counter and the
    //! speed keep their values.
    static void initTimer();
    static void initVirtualTimer();

    //! The virtual time as of the last tick (stopped: where it stopped).
    static u32 getTime();
    //! The virtual time becomes time, measured from now.
    static void setTime(u32 time);
    //! Nested: n stops need n starts before the clock runs again.
    static void stopTimer();
    static void startTimer();
    //! Folds in the time elapsed at the old speed; negative speeds become 0.
    static void setSpeed(f32 speed = 1.0f);
    static f32 getSpeed();
    static bool isStopped();
    //! Samples the real time.
    static void tick();

private:
    static RealTimeSource Source;
    static u32 StartRealTime;
    static u32 StaticTime;
    static u32 LastVirtualTime;
    static s32 VirtualTimerStopCounter;
    static f32 VirtualTimerSpeed;
};

} // namespace os
} // namespace irr

#endif
