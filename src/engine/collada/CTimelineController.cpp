/*
 * Runs a playback position forward from an external millisecond clock. Each update adds the scaled
 * clock difference to a position in float seconds, wraps or holds it at the range's end, and
 * derives the public millisecond time from it. The range comes from a clip of the library or from
 * explicit bounds, and both the end test and the loop read it. Jumping drops the remembered clock,
 * so the next update only records it again.
 */
#include "CTimelineController.h"

#include <cmath>
#include <cstring>

#include "SColladaRecords.h"
#include "irrMath.h"

namespace irr
{
namespace collada
{

namespace
{
f32 seconds(s32 ms) { return static_cast<f32>(ms) / 1000.0f; }

// Subtracts in 64 bits, so a span from -2000000000 to 2000000000 ms gives 4000000 s instead of
// overflowing.
f32 spanSeconds(s32 from, s32 to) { return static_cast<f32>(static_cast<s64>(to) - from) / 1000.0f; }

//! Seconds to ms, truncated toward zero (saturated beyond 32 bits).
s32 milliseconds(f32 s) { return core::truncToS32(s * 1000.0f); }

// Folds ASCII letters only; other bytes must match exactly.
c8 lower(c8 c) { return c >= 'A' && c <= 'Z' ? static_cast<c8>(c + ('a' - 'A')) : c; }
} // namespace

CTimelineController::CTimelineController()
    : RangeStart(0), RangeEnd(0), Loop(false), Start(0.0f), Length(0.0f), LastClock(0.0f), Current(0.0f),
      Scale(1.0f), Clips(0), CurrentClipIndex(0), Ended(false), Started(false)
{
}

void CTimelineController::update(s32 timeMs)
{
    const f32 clock = seconds(timeMs);
    // Without a previous clock value the difference would be the whole absolute time, so the first
    // call leaves the position where it is.
    if (!Started)
        Started = true;
    else
        Current += (clock - LastClock) * Scale;
    LastClock = clock;

    const f32 end = seconds(RangeEnd);
    if (Current > end)
    {
        // With a range of 1000 to 3000 ms, a position of 3.5 s is 0.5 s past the end and becomes
        // 1.5 s. A zero Length goes to Start, as fmod by zero would give NaN. The callback fires
        // once per wrap.
        if (Loop)
        {
            // Wraps once, by the remainder, however far the step passed the end.
            Current = Start + (Length != 0.0f ? std::fmod(Current - end, Length) : 0.0f);
            if (Callback)
                Callback(this, CallbackUserData);
        }
        else
        {
            Current = end;
            if (!Ended)
            {
                // Set before the callback, so a jumpTo or setClip made inside it can clear the
                // flag again. While it stays set, later updates hold the end silently.
                Ended = true;
                if (Callback)
                    Callback(this, CallbackUserData);
            }
        }
    }
    // Read after the callback, which may have moved the timeline.
    storeCurrentTime();
}

void CTimelineController::storeCurrentTime() { CurrentTime = milliseconds(Current); }

void CTimelineController::jumpTo(s32 ms)
{
    // Stored directly rather than through seconds, so the requested value reads back exactly until
    // the next update.
    CurrentTime = ms;
    Current = seconds(ms);
    Started = false;
    Ended = false;
}

bool CTimelineController::validClip(s32 index) const { return Clips && index >= 0 && index < Clips->count; }

void CTimelineController::setClip(s32 index)
{
    if (!validClip(index))
        return;
    // Must come first, because the two range getters below read this index.
    CurrentClipIndex = index;
    Ended = false;
    RangeStart = getCurrentClipStart();
    RangeEnd = getCurrentClipEnd();
    CurrentTime = RangeStart;
    Length = spanSeconds(RangeStart, RangeEnd);
    Current = seconds(RangeStart);
    Start = Current;
}

s32 CTimelineController::setClip(const char* name)
{
    const s32 index = getClipIndex(name);
    if (index >= 0)
        setClip(index);
    return index;
}

s32 CTimelineController::getClipIndex(const char* name) const
{
    if (!Clips || Clips->count <= 0 || !name)
        return -1;
    // Names match on equal length with case folded: "Run" finds "RUN" but not "Run2". Among
    // duplicates the lowest index wins.
    const size_t length = std::strlen(name);
    for (s32 i = 0; i < Clips->count; ++i)
    {
        const char* clip = (*Clips)[i].name.c_str();
        if (!clip || std::strlen(clip) != length)
            continue;
        size_t k = 0;
        while (k < length && lower(clip[k]) == lower(name[k]))
            ++k;
        if (k == length)
            return i;
    }
    return -1;
}

s32 CTimelineController::getClipCount() const { return Clips && Clips->count > 0 ? Clips->count : 0; }

s32 CTimelineController::getClipStart(s32 index) const { return validClip(index) ? (*Clips)[index].start : 0; }

s32 CTimelineController::getClipEnd(s32 index) const { return validClip(index) ? (*Clips)[index].end : 0; }

s32 CTimelineController::getClipLength(s32 index) const
{
    return clampTime(static_cast<s64>(getClipEnd(index)) - getClipStart(index));
}

const char* CTimelineController::getClipName(s32 index) const
{
    return validClip(index) ? (*Clips)[index].name.c_str() : 0;
}

s32 CTimelineController::getCurrentClipStart() const
{
    // An empty library still counts as a library: the index is then invalid and the result is 0,
    // not the explicit range.
    return Clips ? getClipStart(CurrentClipIndex) : RangeStart;
}

s32 CTimelineController::getCurrentClipEnd() const { return Clips ? getClipEnd(CurrentClipIndex) : RangeEnd; }

s32 CTimelineController::getCurrentClipLength() const
{
    return Clips ? getClipLength(CurrentClipIndex) : clampTime(static_cast<s64>(RangeEnd) - RangeStart);
}

void CTimelineController::setRange(s32 start, s32 end)
{
    // The library's clips decide the range here, so both arguments are ignored.
    if (Clips)
    {
        jumpTo(RangeStart);
        return;
    }
    RangeStart = start;
    RangeEnd = end;
    Length = spanSeconds(start, end);
    Start = seconds(start);
    jumpTo(start);
}

void CTimelineController::init(s32 start, s32 end)
{
    // update tests RangeEnd directly, so a new end applies at its next call, while a wrap uses the
    // Start and Length last set by setClip or setRange.
    RangeStart = start;
    RangeEnd = end;
}

} // namespace collada
} // namespace irr
