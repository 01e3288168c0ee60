#ifndef VELMORA_C_BOSS_DRAGON_H
#define VELMORA_C_BOSS_DRAGON_H

// The wizard's mount in the second stage of the final fight. Hidden until
// the wizard ends his first stage, then it walks toward -y under the loop
// camera with the wizard on its back, in a cycle: it throws two of the
// wizard's ground mobs, signals the wizard to throw fires from its mouth,
// and breathes a laser. Only stones hurt it; the third faints it, which
// drops the wizard to the floor until he rises again.

#include <cstdint>

#include "CEnemy.h"

class CBossWizard;

class CBossDragon : public CEnemy
{
public:
    explicit CBossDragon(int typeId);

    void Update(long dt) override;
    void OnMessage(MsgObject* msg) override;
    void ReInit() override;
    //! No path: only the id of the last link (the wizard's way point).
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The base box with its maximum y lowered by 6.
    void UpdateBBox() override;
    //! Starts the state's clip; state 1 hides the dragon.
    void SetState(int state) override;
    //! 0: throws the next mob; 1: the laser's test against the player.
    void DoAttack(int kind);

    int32_t m_StateTime;
    int32_t m_Lives;
    //! 0: the wizard's m_Mobs entry 4 is thrown next, 1: entry 5.
    int32_t m_MobIndex;
    //! Walk cycle: 0 and 1 throws, 2 the wizard's fires, 3 the laser.
    int32_t m_Phase;
    int32_t m_WizardWaypointId;
    //! Null when the last link is no wizard.
    CBossWizard* m_pWizard;

private:
    //! The wizard's m_Mobs entry i, or null.
    CDynamicObject* WizardMob(int i) const;
    //! Entry i still flying or running off; missing or no mob counts too.
    bool MobBusy(int i) const;
    void Walk();
    void CallWizardFire();
    void Throw();
    void Laser();
    void Flash(int t);
    void Tail(long dt);
};

#endif
