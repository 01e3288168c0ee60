#ifndef VELMORA_C_SMALL_MOBS_H
#define VELMORA_C_SMALL_MOBS_H

// Three small enemies on CEnemy: the balloon fish that inflates and
// deflates in place (hurting only while inflated), the penguin that waddles
// ahead, turns at walls and blocks and slides at a player in front of it,
// and the starfish that swims its path (the jellyfish in spurts, vanishing
// once it has gone around).

#include "CEnemy.h"

class CMobBalloonfish : public CEnemy
{
public:
    //! Times of 0 ms mean 2000.
    CMobBalloonfish(int typeId, int deflatedTime, int inflatedTime);

    void Update(long dt) override;
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;

    int32_t m_DeflatedTime;
    int32_t m_InflatedTime;
    int32_t m_PhaseTime;

private:
    //! A steady phase: anim repeats; after length ms the change animation
    //! starts and the next state follows.
    void Phase(long dt, int anim, int32_t length, int change);
};

class CMobPenguin : public CEnemy
{
public:
    explicit CMobPenguin(int typeId);

    void Update(long dt) override;
    //! Straight ahead along its facing: turns at walls, biscuits and
    //! stones, climbs the ground it faces, falls and stands on blocks.
    void UpdatePos(long dt) override;
    //! Faces its own way point's first link, flattened.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;
    //! Reverses at the first overlapping biscuit or stone.
    void CheckCollideOthers();
};

class CMobStarfish : public CEnemy
{
public:
    //! Type id 60 is the jellyfish.
    explicit CMobStarfish(int typeId);

    void Update(long dt) override;
    //! The path from the first link; with two links facing the second.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;
    //! Measures once whether it swims along the player's path, then keeps
    //! its start facing.
    void SetMoveDir() override;

    bool m_bAlongPlayer;
    bool m_bFirstMoveDir;
    bool m_bJellyfish;
};

#endif
