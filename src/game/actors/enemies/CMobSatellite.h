#ifndef VELMORA_C_MOB_SATELLITE_H
#define VELMORA_C_MOB_SATELLITE_H

// The centre of a satellite: it drives its body (the actor of the next UID)
// around itself in the vertical plane of its facing and puts it back at
// centre + radius x facing whenever it starts. It is shown only together
// with the dotted tether, and cannot be hit.

#include "CEnemy.h"

class CSatellite;

class CMobSatellite : public CEnemy
{
public:
    //! The way point's values: a positive turn, the radius and the angular
    //! speed in hundredths (0: 3.0 units, 1.0 rad/s), the tether drawn.
    CMobSatellite(int typeId, bool positiveTurn, int radius100, int speed100, bool drawDash);

    void Update(long dt) override;
    //! Ignores every message: the centre cannot be hit.
    void OnMessage(MsgObject* msg) override;

    int32_t m_SatelliteUid;
    //! Its body; null when the next UID holds none.
    CSatellite* m_pSatellite;
    float m_OrbitRadius;
    bool m_bPositiveTurn;
    bool m_bDrawDash;
    //! Its facing has no horizontal part (its link lies straight above or
    //! below it): no orbit plane, so the body is left where it was made.
    bool m_bNoOrbit = false;
};

#endif
