#include "CEventsManager.h"

#include "CTimelineController.h"
#include "SColladaRecords.h"

namespace irr
{
namespace collada
{

void FxEchoNotHandledEvents(const STriggeredEvent& event, void* userData)
{
    (void)event;
    (void)userData;
}

void CEventsManager::fire(s32 prev, s32 cur, s32 clipStart, s32 clipEnd) const
{
    if (!Handler || !Table)
        return;
    if (prev <= cur)
    {
        fireSpan(prev, false, cur, cur);
        return;
    }
    fireSpan(prev, true, clipEnd, static_cast<s64>(cur) + (static_cast<s64>(clipEnd) - clipStart));
    fireSpan(clipStart, true, cur, cur);
}

void CEventsManager::fireSpan(s64 from, bool inclusive, s64 to, s64 base) const
{
    // The times ascend (the load pass checks it): scan from the first event
    // to the first one at or past the lower bound, then fire up to the upper.
    const s32 count = Table->count;
    const s32* times = Table->times.get();
    const u32* values = Table->values.get();
    s32 k = 0;
    while (k < count && (inclusive ? times[k] < from : times[k] <= from))
        ++k;
    for (; k < count && times[k] <= to; ++k)
    {
        const STriggeredEvent event = {clampTime(base - times[k]), values[k]};
        Handler(event, UserData);
    }
}

} // namespace collada
} // namespace irr
