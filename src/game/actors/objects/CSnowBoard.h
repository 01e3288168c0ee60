#ifndef VELMORA_C_SNOW_BOARD_H
#define VELMORA_C_SNOW_BOARD_H

// The trap door under the snowman's stand point. Its switch opens it; the
// snowman pushed onto the open board at least twice falls through, and the
// floor part with the switch follows (outside the last stage).

#include <cstdint>

#include "CDynamicObject.h"

class CBossSnowMan;

class CSnowBoard : public CDynamicObject
{
public:
    //! State 0, range class 8.
    explicit CSnowBoard(int typeId);

    void Update(long dt) override;
    void OnMessage(MsgObject* msg) override;

    CBossSnowMan* m_pSnowMan = nullptr;
    bool m_bDropped = false;
    int32_t m_SwitchUid = -1;
    int32_t m_StateTime = 0;
};

#endif
