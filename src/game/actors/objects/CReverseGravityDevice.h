#ifndef VELMORA_C_REVERSE_GRAVITY_DEVICE_H
#define VELMORA_C_REVERSE_GRAVITY_DEVICE_H

// A pad on the floor. The player who steps onto it in his normal or fire
// form is stopped, centred on it, and once its activation has played told
// to toggle his magnetic mode. Once per visit: he has to leave before it
// fires again.

#include "CDynamicObject.h"

class CReverseGravityDevice : public CDynamicObject
{
public:
    enum
    {
        PAD_INIT = 0,
        PAD_WAIT = 1,
        PAD_ACTIVATE = 2,
        PAD_WORK = 3
    };

    explicit CReverseGravityDevice(int typeId);
    ~CReverseGravityDevice() override;

    //! The state step (below), then the base update.
    void Update(long dt) override;
    //! The pad takes no message.
    void OnMessage(MsgObject* msg) override;

    //! The player set the pad off and has not left it yet.
    bool m_bPressed = false;
};

#endif
