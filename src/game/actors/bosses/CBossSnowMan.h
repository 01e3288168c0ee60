#ifndef VELMORA_C_BOSS_SNOWMAN_H
#define VELMORA_C_BOSS_SNOWMAN_H

// The snowman boss of level 15. It stands on a raised stand point and
// throws snowballs (CSnowBall, kinds 209 and 215). Hits do not wear it down:
// a kicked-back ball pushes it, and pushed onto an open snow board it falls
// through to the next stage's floor, with the player. Three stages; the
// third fall sets it on fire and it melts. The check point saves m_Stage
// (CMainGame::m_SavedBossStage).

#include <cstdint>

#include "CEnemy.h"
#include "irrArray.h"

class Path;

class CBossSnowMan : public CEnemy
{
public:
    //! Extra launch height of a throw by [stage][throw number - 1].
    static const float SNOW_BULLET_THROW_HEIGHT[3][3];

    //! Range class 9; its sounds preloaded.
    explicit CBossSnowMan(int typeId);
    ~CBossSnowMan() override;

    void Update(long dt) override;
    void UpdatePos(long dt) override;
    //! Path-point links: bit 0 of the link's flags the facing, bit 1 a floor
    //! point (one per stage, in link order).
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void ReInit() override;
    void OnMessage(MsgObject* msg) override;

    //! State and m_StateTime 0; 16 marks the boss dead, 17 plays the
    //! level-clear music.
    void SetState(int state) override;
    //! name + "_l" when m_bLeft, else name + "_r".
    void StartBossAnim(const char* name, bool loop);
    //! m_bLeft: the player lies within 90 degrees of the facing.
    void CheckFaceDir();
    void DoAttack();
    //! A held ball of the kind from the pool into m_pBall (none free:
    //! m_pBall keeps what it had).
    void SpawnBullet(int kind);
    //! The same into m_pBall2.
    void SpawnBullet2(int kind);
    //! Throws ball by mode 0-3; a ball not in the hand (null, or thrown
    //! already) does nothing.
    void ThrowBullet(int mode, CDynamicObject* ball);
    //! One frame of the fall onto the stage's floor; true when landed.
    bool UpdateFallPos(long dt);
    //! The last actor of kind WP_BOSS_SNOWMAN in the level, when it is a
    //! snowman; else null.
    static CBossSnowMan* InLevel();

    int32_t m_StateTime = 0;
    int32_t m_Stage = 0; //!< 0-2; 3 after the last fall
    //! The ball last taken into the hand: kept after its throw (the snow
    //! board ends it when the snowman falls) until the next spawn or the
    //! landing of a fall.
    CDynamicObject* m_pBall = nullptr;
    int32_t m_PushCount = 0;
    bool m_bArrived = false;
    bool m_bLeft = false;
    bool m_bBallOver = false;
    bool m_bDriftBack = false;
    int32_t m_NextState = 0;
    int32_t m_AttackCount = 0;
    int32_t m_AirThrows = 0;
    int32_t m_AirThrowCount = 0;
    int32_t m_AirCount = 0;
    CDynamicObject* m_pBall2 = nullptr;
    irr::core::array<irr::core::vector3df> m_StandPoints;
    irr::core::array<irr::core::vector3df> m_SwitchPositions;
    int32_t m_MoveTime = 0;
    int32_t m_PushTimeLeft = 0;
    irr::core::vector3df m_LandPos;
    Path* m_pAirPath = nullptr;
    int32_t m_FireCount = 0;
    int32_t m_PrevState = 0;

private:
    //! The stage clamped to 0-2 for indexing.
    int StageIndex() const;
    bool ClipDone() const;
    bool ClipIs(const char* prefix) const;
    //! Puts a held ball on the hand bone ("left" or "right").
    void HoldAt(CDynamicObject* ball, const char* bone);
    void SpawnInto(CDynamicObject*& slot, int kind);
    irr::core::vector3df PlayerPos() const;
    void StateStep(long dt);
    void FallOff();
};

#endif
