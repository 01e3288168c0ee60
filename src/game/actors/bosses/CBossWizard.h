#ifndef VELMORA_C_BOSS_WIZARD_H
#define VELMORA_C_BOSS_WIZARD_H

// The final boss of level 25. First stage: ringed by four bees he flies a
// route between arena points (dropping fires from his third life on),
// sends the bees at the player, then lands on the floor, calls walking
// mobs and can be hit there. Second stage: he rides the dragon, throws its
// fires and can be hit while it lies fainted. Five hits end each stage.

#include <cstdint>
#include <vector>

#include "CEnemy.h"

class CBossDragon;

class CBossWizard : public CEnemy
{
public:
    //! Arena points: 0 start, 1 home, 2-4 route, 5 and 6 the floor's ends.
    static const int k_fixPosCount = 7;
    static irr::core::vector3df fixPos[k_fixPosCount];
    //! m_Mobs layout: bees 0-3 (lives > 2), ground mobs 4-9, bees 10-13.
    static const int k_mobCount = 14;

    explicit CBossWizard(int typeId);

    void Update(long dt) override;
    void OnMessage(MsgObject* msg) override;
    void ReInit() override;
    //! The first link is the path; every further link a commanded mob.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void SetState(int state) override;

    void StartBossAnim(const char* base, bool loop);
    void SetRight(bool right);
    void CheckPosSetRight(irr::core::vector3df p, bool force);
    //! One frame of a blinking flight to p; true once arrived and solid.
    bool TeleportToPos(irr::core::vector3df p, float speed);
    //! The held bees placed around him, except entry skip.
    void UpdateBeePos(int skip);
    //! Fires: kind 2 two from the dragon's mouth, else one below him.
    void DoAttack(int kind);

    //! The actor of m_Mobs entry i, or null (short list, missing actor).
    CDynamicObject* Mob(int i) const;

    int32_t m_StateTime;
    int32_t m_BlinkTime;
    int32_t m_Lives;
    int32_t m_Counter;
    int32_t m_PendingCount;
    float m_BeeRadius;
    float m_BeeAngle;
    irr::core::vector3df m_AimPos;
    irr::core::vector3df m_RoutePos;
    //! The dragon; it writes itself here at its own start (null without one).
    CBossDragon* m_pDragon;
    std::vector<int32_t> m_MobWaypointIds;
    std::vector<CDynamicObject*> m_Mobs;
    bool m_bRight;
    char m_BossAnim[24];

private:
    irr::core::vector3df PlayerPos() const;
    int GroupStart() const;
    void ShowAura(bool on);
    bool ClipDone() const;
    void Start();
    void Route();
    void ChooseBee();
    void BeeAttack();
    void OnFloor();
    void StageChange();
    //! A hit that counts (states 7 and 12); cry: the delayed hurt cry.
    void TakeHit(const irr::core::vector3df& at, bool cry);
    void ThrowFire(const irr::core::vector3df& at, bool longBurn);
};

#endif
