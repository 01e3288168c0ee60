#ifndef VELMORA_C_LIGHT_BALL_H
#define VELMORA_C_LIGHT_BALL_H

// A glowing ball that hurts on contact. It loops its own path (drawn as a
// dotted line when asked), or, linked to a moving platform, circles the
// platform's outline and rides along with it. Nothing harms it.

#include "CEnemy.h"

class CLightBall : public CEnemy
{
public:
    //! Speed 1.2, scale 0.6, no enemy body.
    CLightBall(int typeId, bool dottedLine);

    void Update(long dt) override;
    //! Unhosted: loops its path. Hosted: walks the loop around the host,
    //! placed at the host's position plus the offset on it.
    void UpdatePos(long dt) override;
    //! A platform link is the host; a path-point link starts the path.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Ignores every message.
    void OnMessage(MsgObject* msg) override;

    irr::core::vector3df m_Offset;
    irr::core::vector3df m_PrevOffset;
    bool m_bDottedLine;

private:
    //! The four segments around the host, appended the first time, and the
    //! start on the first of them, at P1.
    void StartLoop();

    //! The first segment of the loop around the host; null until built.
    Path* m_pLoopStart = nullptr;
};

#endif
