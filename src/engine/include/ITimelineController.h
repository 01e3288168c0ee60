#ifndef VELMORA_I_TIMELINE_CONTROLLER_H
#define VELMORA_I_TIMELINE_CONTROLLER_H

#include "ITimeController.h"

namespace irr
{
namespace scene
{

//! The animation clock of a loaded scene: named clips of the file or an
//! explicit range, looping or stopping at the end, with an end callback.
//! Callers assign Callback and CallbackUserData directly.
class ITimelineController : public ITimeController
{
public:
    typedef void (*TCallback)(ITimelineController* controller, void* userData);

    ITimelineController() : Callback(0), CallbackUserData(0) {}

    //! CurrentTime becomes ms.
    virtual void jumpTo(s32 ms) { CurrentTime = ms; }
    virtual void setClip(s32 index) = 0;
    //! The clip's index, or -1 (nothing changes) when no clip has that name.
    virtual s32 setClip(const char* name) = 0;
    //! The first clip whose name matches at equal length, ASCII letters
    //! folded; else -1.
    virtual s32 getClipIndex(const char* name) const = 0;
    virtual s32 getClipCount() const = 0;
    virtual s32 getClipStart(s32 index) const = 0;
    virtual s32 getClipEnd(s32 index) const = 0;
    virtual s32 getClipLength(s32 index) const = 0;
    virtual s32 getCurrentClipStart() const = 0;
    virtual s32 getCurrentClipEnd() const = 0;
    virtual s32 getCurrentClipLength() const = 0;
    virtual s32 getCurrentClipIndex() const = 0;
    virtual const char* getClipName(s32 index) const = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool getLoop() const { return false; }
    virtual void setScale(f32 scale) { (void)scale; }
    virtual f32 getScale() const { return 1.0f; }
    virtual void setRange(s32 start, s32 end) = 0;

    //! Called at the end of the range: on every pass over it while looping,
    //! once when the timeline stops there.
    TCallback Callback;
    void* CallbackUserData;
};

} // namespace scene
} // namespace irr

#endif
