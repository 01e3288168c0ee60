#ifndef VELMORA_C_MOB_H
#define VELMORA_C_MOB_H

// The common walking enemy: one class for a dozen models, told apart by its
// mob type (the way point's first value). It idles and walks its path, turns
// at blocking actors, hurts the player on contact, can be stomped, hit or
// crushed and then turns into a stone or dies. It can ride a moving
// platform or stone block, hang under a ceiling, stand on biscuit blocks,
// be knocked away by the fat player, appear on a signal, and be put on
// patrol or thrown by the bosses (states 10-12, entered through SetState).

#include "CEnemy.h"

class CMob : public CEnemy
{
public:
    //! States of the mob (ACTOR_STATE_HIDDEN is the hidden one).
    enum
    {
        MOB_START = 0,
        MOB_IDLE = 1,
        MOB_ELECTRICITY = 2,
        MOB_WALK = 3,
        MOB_TURN = 4,
        MOB_DYING = 5,
        MOB_KNOCKED = 6,
        MOB_SINKING = 7,
        MOB_RESPAWN_JUMP = 8,
        MOB_APPEAR_FLIGHT = 9,
        MOB_BOSS_PATROL = 10,
        MOB_THROWN = 11,
        MOB_RUNNING_OFF = 12,
        MOB_GONE = 13
    };

    //! Preloads the sounds the type will play.
    CMob(int typeId, int mobType);

    void Update(long dt) override;
    //! Waits at a segment end until the clip is over (bees never wait and
    //! never turn), then the enemies' path walk.
    void UpdatePos(long dt) override;
    //! The path from the first link; hosts and facing from the other links;
    //! the way point's flags: hidden, upside down, on biscuits.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Only marks a hidden mob for re-initialisation.
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;
    //! Nothing for the bees.
    void SetMoveDir() override;

    //! The contact with the player through face (0: found from the boxes).
    void CheckCollideWithPlayer(int face);
    //! Turns at the first overlapping blocking actor when it lies ahead.
    void CheckCollideWithOthers();
    //! Stands on, or falls onto, the biscuit blocks below.
    void CheckCollideWithBox(long dt);
    //! Whether an active biscuit block overlaps the mob's box.
    bool CheckStandOnBox();
    //! The roll after a knock: against a wall it stops and sinks.
    void UpdateRollPos(long dt);
    //! Stones, the valuable box, and mobs of types 0-3, 11 and 16.
    static bool IsBlockActorType(CDynamicObject* a);
    //! The ground point the segment (raised by 0.01) hits on a ground kind,
    //! else the zero vector.
    irr::core::vector3df CheckCollideWithGround(irr::core::vector3df from, irr::core::vector3df to);

    int32_t m_MobType;
    bool m_bCanWalk;
    int32_t m_MoveTime;
    irr::core::vector3df m_PatrolFrom;
    irr::core::vector3df m_PatrolTo;
    int32_t m_ActionTime;
    float m_RollDir;
    int32_t m_HostKind;
    bool m_bUpsideDown;
    bool m_bOnBiscuit;
    bool m_bLanded;
    CDynamicObject* m_pBiscuit;

private:
    bool IsBee() const { return m_MobType == 4 || m_MobType == 10; }
    //! The idle clip: "walk" for type 1, else "idle".
    const char* IdleClip() const { return m_MobType == 1 ? "walk" : "idle"; }
    //! Stomped: the death clip, the sounds, the player's bounce.
    void Stomped();
    //! Dies without a stone (hit by more than an ordinary attack, crushed).
    void Die(bool beeSound);
    //! Knocked away by the fat player.
    void KnockedAway();
    //! Turned into a stone by an ordinary attack.
    void TurnIntoStone();
    //! Patrol and run-off speed.
    float PatrolSpeed() const { return m_MobType == 1 ? 2.5f : 4.5f; }
    //! Whether a stone lies within the box swept by look (bottom lowered 2).
    bool StoneAhead(const irr::core::vector3df& look);
    //! State 10 for the walking types.
    void Patrol();
    //! The root node spun about the middle of the box (states 6 and 11).
    void PlaceSpinningNode();
    //! Shows or hides the electric type's "Object01".
    void ShowCharge(bool on);
    //! The state-100 frame: back in play once marked and in view.
    void UpdateHidden();
    //! The host and a resting stone followed, a gone stone forgotten, then
    //! the enemies' frame.
    void CommonEnd(long dt);
    //! The host actor of way point m_HostId, or null.
    CDynamicObject* FindHost();
    //! Whether the box is out of the camera's view.
    static bool Culled(irr::core::aabbox3df box);
};

#endif
