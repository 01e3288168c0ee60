#ifndef VELMORA_C_OCTOPUS_TENTACLE_H
#define VELMORA_C_OCTOPUS_TENTACLE_H

// One of the octopus boss's tentacles: hidden at its way point until the
// octopus sends MSG_APPEAR, then it shoots out toward its first link and
// pulls back, hurting the player and striking every visible actor its box
// meets on the way.

#include "CEnemy.h"

class COctopusTentacle : public CEnemy
{
public:
    enum
    {
        STATE_START = 0,
        STATE_RETRACTED = 1,
        STATE_EXTENDING = 2,
        STATE_RETRACTING = 3
    };

    //! Range class 8 (the boss's helpers are always updated).
    explicit COctopusTentacle(int typeId);

    void Update(long dt) override;
    //! Its reach: from its own way point to the first link, facing it
    //! horizontally.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_APPEAR outside an extension, with a reach: shown, extending.
    void OnMessage(MsgObject* msg) override;

    irr::core::vector3df m_StartPos;
    irr::core::vector3df m_EndPos;
    float m_Length = 0.0f;
    float m_Travelled = 0.0f;
    //! Its way point links to the end of its reach. Without one it stays
    //! hidden where it was made and never strikes (said once, at its start).
    bool m_bHasReach = false;
    bool m_bReachReported = false;

private:
    //! The player hurt, every visible actor met struck.
    void Strike();
};

#endif
