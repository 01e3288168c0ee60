#ifndef VELMORA_C_DYNAMIC_ROTATE_PLATFORM_H
#define VELMORA_C_DYNAMIC_ROTATE_PLATFORM_H

// The see-saw: a plank that tilts toward the side the player stands on,
// faster the further out he stands, and levels out when he leaves. It never
// moves; only its root node's rotation changes, and the player collides with
// its mesh.

#include <cstdint>

#include "CDynamicObject.h"

class CDynamicRotatePlatform : public CDynamicObject
{
public:
    explicit CDynamicRotatePlatform(int typeId);

    //! The base set-up (facing toward the way point), the tilt axis across
    //! the facing, the root node at the position.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The state machine, then the inbox and the clip; not the base update.
    void Update(long dt) override;
    //! The base one, then collision against the mesh.
    void ReInit() override;
    //! MSG_TOUCH of the player standing on it.
    void OnMessage(MsgObject* msg) override;

    //! Clamps the angle by how far out the player stands and turns the root
    //! node: the yaw of the facing, then the tilt.
    void SetPlatformRotation(float& angle);

    enum
    {
        ROTATE_STATE_INIT = 0,
        ROTATE_STATE_LEVEL = 1,
        ROTATE_STATE_TILT = 2
    };

    //! A rider's MSG_TOUCH was handled in the current update.
    bool m_bTouched;
    //! Tilt in radians about the plank's cross axis.
    float m_TiltAngle;
    //! Direction of the tilt change: 1, -1 or 0.
    int32_t m_TiltDir;

private:
    //! Horizontal diagonal of the model box.
    float PlankLength() const;
};

#endif
