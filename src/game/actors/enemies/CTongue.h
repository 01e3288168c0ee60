#ifndef VELMORA_C_TONGUE_H
#define VELMORA_C_TONGUE_H

// The tongue mob's tongue: a one-way platform while the mob blows (and
// while it suffocates). Standing on it blocks the mob and carries the
// player along with it.

#include "CDynamicObject.h"

class CTongue : public CDynamicObject
{
public:
    explicit CTongue(int typeId);

    void Update(long dt) override;
    //! The player standing on it: MSG_TONGUE_BLOCKED to its mob, MSG_CARRY
    //! to him.
    void OnMessage(MsgObject* msg) override;

    int32_t m_MobUid;
};

#endif
