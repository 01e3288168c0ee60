#ifndef VELMORA_C_MOB_BOOMERANG_H
#define VELMORA_C_MOB_BOOMERANG_H

// A pirate that stands in place and throws its boomerang (the actor made
// from the next way point, UID + 1) every 3 seconds. The player's touch
// drives it: stomped from above, hurt from the sides. An ordinary hit
// leaves a stone, any other kills it; either way the boomerang goes.

#include "CEnemy.h"

class CBoomerang;

class CMobBoomerang : public CEnemy
{
public:
    explicit CMobBoomerang(int typeId);

    void Update(long dt) override;
    //! The path from the first link; way-point flag value 2 hangs it
    //! upside down.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Only marks a hidden mob for re-initialisation.
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;

    int32_t m_ThrowTime;
    //! Its boomerang; null when the next UID holds none (the mob then
    //! works alone).
    CBoomerang* m_pBoomerang;
    int32_t m_BoomerangUid;
    bool m_bUpsideDown;

private:
    //! MSG_DISAPPEAR to the boomerang unless it is hidden already.
    void SendBoomerangAway();
};

#endif
