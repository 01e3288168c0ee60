#ifndef VELMORA_C_AUTO_TRACK_CANNON_H
#define VELMORA_C_AUTO_TRACK_CANNON_H

// A cannon that fires a homing ball (CAutoTrackCannonBall, bullet kind 211)
// about every five seconds: down from the ceiling's side it stands on, or up
// when it hangs upside down under a way point above it.

#include <cstdint>

#include "CDynamicObject.h"

class CAutoTrackCannon : public CDynamicObject
{
public:
    //! speedParam is the way point's parameter 0: the launch speed in
    //! hundredths of a unit per second, 0 for 0.9.
    CAutoTrackCannon(int typeId, int speedParam);

    void Update(long dt) override;
    //! The base path; upside down when wp lies above the cannon.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Ignores every message.
    void OnMessage(MsgObject* msg) override;

    //! Launches one ball from the pool; nothing when none is free.
    void FireMissile();

    int32_t m_FireTimer;
    float m_BallSpeed;
    bool m_bUpsideDown;
};

#endif
