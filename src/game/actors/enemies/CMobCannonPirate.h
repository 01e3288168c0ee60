#ifndef VELMORA_C_MOB_CANNON_PIRATE_H
#define VELMORA_C_MOB_CANNON_PIRATE_H

// A pirate behind a ship's cannon (the actor of the next UID): every five
// seconds it plays "fire" and then sets the cannon firing. It hurts on
// contact, dies from any hit or a stomp and leaves no stone.

#include "CEnemy.h"

class CPirateCannon;

class CMobCannonPirate : public CEnemy
{
public:
    explicit CMobCannonPirate(int typeId);

    void Update(long dt) override;
    //! The enemies' path set-up with the way point it is given.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Only marks a hidden pirate for re-initialisation.
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;
    //! Starts a clip (the system does not call it).
    void PlayAnim(const char* name, bool loop) { StartAnim(name, loop); }

    //! Time since the last shot.
    int32_t m_FireTime;
    int32_t m_CannonUid;
    //! Its cannon; null when the next UID holds none.
    CPirateCannon* m_pCannon;

private:
    //! Dying: facing the camera, "dead".
    void Die();
};

#endif
