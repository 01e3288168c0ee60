#ifndef VELMORA_C_EVENTS_MANAGER_H
#define VELMORA_C_EVENTS_MANAGER_H

#include "IReferenceCounted.h"
#include "irrTypes.h"

namespace irr
{
namespace collada
{

struct STriggeredEventTable;

//! What a handler hears of one event: the ms between the event's time and
//! the timeline's time now, and the event's value word.
struct STriggeredEvent
{
    s32 elapsed;
    u32 value;
};

typedef void (*TEventsCallback)(const STriggeredEvent& event, void* userData);

//! The default handler: does nothing.
void FxEchoNotHandledEvents(const STriggeredEvent& event, void* userData);

//! The triggered events of one animator: the loaded file's table (not
//! owned; the file outlives the animator) and the handler they go to.
class CEventsManager : public IReferenceCounted
{
public:
    explicit CEventsManager(STriggeredEventTable* table, TEventsCallback handler = FxEchoNotHandledEvents,
                            void* userData = 0)
        : Table(table), Handler(handler), UserData(userData)
    {
    }

    STriggeredEventTable* getTable() const { return Table; }
    TEventsCallback getHandler() const { return Handler; }
    void* getUserData() const { return UserData; }
    void setHandler(TEventsCallback handler, void* userData)
    {
        Handler = handler;
        UserData = userData;
    }

    //! Calls the handler, in table order, for each event the timeline passed
    //! going from prev to cur inside the clip clipStart..clipEnd. Forward
    //! (prev <= cur): prev < time <= cur. Wrapped (prev > cur): first
    //! prev <= time <= clipEnd, then clipStart <= time <= cur; the first
    //! span includes prev, so an event on the previous time fires again
    //! after a wrap.
    void fire(s32 prev, s32 cur, s32 clipStart, s32 clipEnd) const;

private:
    //! Events with from < time (from <= time when inclusive) and
    //! time <= to, each with elapsed = base - time.
    void fireSpan(s64 from, bool inclusive, s64 to, s64 base) const;

    STriggeredEventTable* Table;
    TEventsCallback Handler;
    void* UserData;
};

} // namespace collada
} // namespace irr

#endif
