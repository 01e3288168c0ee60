#ifndef VELMORA_C_SATELLITE_H
#define VELMORA_C_SATELLITE_H

// The body of a satellite: turned around its centre by the centre, it hurts
// the player it touches (a hurt from this type stuns him) and keeps its
// dotted tether line, when drawn, from the centre to itself.

#include "CDynamicObject.h"

class CDotLineSceneNode;

class CSatellite : public CDynamicObject
{
public:
    explicit CSatellite(int typeId);

    void Update(long dt) override;
    //! The base path set-up, then the tether line (hidden) from the circle
    //! centre to the body.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Ignores every message: the body cannot be hit.
    void OnMessage(MsgObject* msg) override;
    //! Shows the tether over everything and stretched from the circle centre
    //! to the body, or deletes it for good.
    void SetDrawDash(bool on);

    int32_t m_CentreUid;
    bool m_bDrawDash;
    //! The tether; the scene owns it; null for none.
    CDotLineSceneNode* m_pDashLine;
};

#endif
