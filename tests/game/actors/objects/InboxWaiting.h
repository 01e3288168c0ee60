#ifndef VELMORA_TESTS_INBOX_WAITING_H
#define VELMORA_TESTS_INBOX_WAITING_H

// The messages waiting in an actor's inbox (not yet handled).

#include "CDynamicObject.h"

namespace velmora
{
namespace testing
{

//! Messages of that id waiting in the actor's inbox.
inline int waiting(const CDynamicObject* a, int msgId)
{
    int n = 0;
    for (int i = a->m_InboxRead; i != a->m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        n += a->m_Inbox[i].m_MsgId == msgId ? 1 : 0;
    return n;
}

//! The first waiting message of that id, or null.
inline const MsgObject* firstWaiting(const CDynamicObject* a, int msgId)
{
    for (int i = a->m_InboxRead; i != a->m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        if (a->m_Inbox[i].m_MsgId == msgId)
            return &a->m_Inbox[i];
    return nullptr;
}

} // namespace testing
} // namespace velmora

#endif
