#ifndef VELMORA_C_DYNAMIC_SEAGULL_H
#define VELMORA_C_DYNAMIC_SEAGULL_H

// A flying platform: it flies its path, carries the player who lands on it
// to its landing point, then drops and comes back to the start of its path a
// while later. m_StandTime is its timer, m_MoveVel its flight direction.

#include "CDynamicPlatform.h"

class CDynamicSeagull : public CDynamicPlatform
{
public:
    CDynamicSeagull(int typeId, bool enable);
    ~CDynamicSeagull() override;

    void Update(long dt) override;
    //! Path from the way point's first link; the landing point and the
    //! facing from its other links.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void ReInit() override;
    void OnMessage(MsgObject* msg) override;
    //! Drops at speed while drifting along its flight direction; the ground
    //! is asked but stops nothing.
    int UpdateFallPos(long dt, float speed) override;

    irr::core::vector3df m_LandPos;
    //! ms of the flight to m_LandPos.
    float m_FlightTime;
    //! Its links were read. A way point without any leaves it where it was
    //! made, landing there too (said once, at its first start).
    bool m_bLinksRead = false;
    bool m_bNoLinksReported = false;
};

#endif
