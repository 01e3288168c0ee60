#ifndef VELMORA_C_TIMELINE_CONTROLLER_H
#define VELMORA_C_TIMELINE_CONTROLLER_H

#include "ITimelineController.h"

namespace irr
{
namespace collada
{

struct SLibraryAnimationClips;

//! A time in ms computed in 64 bits, brought back into 32 bits by
//! saturation (spans between file times can exceed the 32-bit range).
inline s32 clampTime(s64 ms)
{
    return ms > 2147483647 ? 2147483647 : ms < -2147483647 - 1 ? -2147483647 - 1 : static_cast<s32>(ms);
}

//! The clock of a scene-database animator. It keeps the position in float
//! seconds inside a range (a clip of the loaded file's library, or an
//! explicit start and end) and converts it back to ms by truncation, so
//! CurrentTime can read 1 ms low. The library belongs to the loaded file.
class CTimelineController : public scene::ITimelineController
{
public:
    CTimelineController();

    //! The first call after construction or jumpTo only latches the clock.
    void update(s32 timeMs) override;
    //! Also re-arms the end callback and the latch.
    void jumpTo(s32 ms) override;
    //! Clip index becomes the range and the position; the latch stays.
    //! An index outside the library changes nothing.
    void setClip(s32 index) override;
    s32 setClip(const char* name) override;
    s32 getClipIndex(const char* name) const override;
    s32 getClipCount() const override;
    //! Start, end and name of a clip; 0 (null for the name) for an index
    //! outside the library.
    s32 getClipStart(s32 index) const override;
    s32 getClipEnd(s32 index) const override;
    s32 getClipLength(s32 index) const override;
    //! Without a library the current clip is the explicit range.
    s32 getCurrentClipStart() const override;
    s32 getCurrentClipEnd() const override;
    s32 getCurrentClipLength() const override;
    s32 getCurrentClipIndex() const override { return CurrentClipIndex; }
    const char* getClipName(s32 index) const override;
    void setLoop(bool loop) override { Loop = loop; }
    bool getLoop() const override { return Loop; }
    void setScale(f32 scale) override { Scale = scale; }
    f32 getScale() const override { return Scale; }
    //! With a library only rewinds to the current clip's start.
    void setRange(s32 start, s32 end) override;

    //! Stores the range only (not the seconds, not the position).
    void init(s32 start, s32 end);
    //! The clips that setClip selects (null: the timeline runs on a range).
    void setClipLibrary(SLibraryAnimationClips* clips) { Clips = clips; }
    SLibraryAnimationClips* getClipLibrary() const { return Clips; }
    s32 getRangeStart() const { return RangeStart; }
    s32 getRangeEnd() const { return RangeEnd; }

private:
    bool validClip(s32 index) const;
    //! CurrentTime from the position in seconds.
    void storeCurrentTime();

    s32 RangeStart;
    s32 RangeEnd;
    bool Loop;
    f32 Start;     // s
    f32 Length;    // s
    f32 LastClock; // s
    f32 Current;   // s
    f32 Scale;
    SLibraryAnimationClips* Clips;
    s32 CurrentClipIndex;
    bool Ended;
    bool Started;
};

} // namespace collada
} // namespace irr

#endif
