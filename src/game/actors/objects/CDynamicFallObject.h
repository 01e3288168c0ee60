#ifndef VELMORA_C_DYNAMIC_FALL_OBJECT_H
#define VELMORA_C_DYNAMIC_FALL_OBJECT_H

// A standing column or tree that hurts on contact; a level script's
// MSG_TRIGGER makes it shake, fall over after a delay and lie there until
// the level restarts.

#include <cstdint>

#include "CDynamicObject.h"

class CDynamicFallObject : public CDynamicObject
{
public:
    //! delayMs from the trigger to the fall; 2000 for 0.
    CDynamicFallObject(int typeId, float delayMs);

    void Update(long dt) override;
    //! MSG_TRIGGER, the first one only.
    void OnMessage(MsgObject* msg) override;

    enum
    {
        FALL_OBJECT_STATE_INIT = 0,
        FALL_OBJECT_STATE_STAND = 1,
        FALL_OBJECT_STATE_FALL = 2,
        FALL_OBJECT_STATE_LIE = 3,
        FALL_OBJECT_STATE_INACTIVE = 4
    };

    //! Time from the trigger to the fall, ms.
    float m_FallDelay;
    //! ms since the trigger.
    int32_t m_FallTimer;
    //! MSG_TRIGGER has been received.
    bool m_bTriggered;
};

#endif
