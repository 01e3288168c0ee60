#ifndef VELMORA_C_ENEMY_H
#define VELMORA_C_ENEMY_H

// The base of the mobs, the bosses and a few objects that behave like them:
// a facing that follows its path, the enemies' walk along it, a copy of the
// player's position, and the stone a beaten mob turns into.

#include "CDynamicObject.h"

class CEnemy : public CDynamicObject
{
public:
    //! Visible, active, harmful and an enemy body.
    explicit CEnemy(int typeId);

    //! Copies the player's position, then the base step.
    void Update(long dt) override;
    void OnMessage(MsgObject* msg) override;
    //! Walks the path: to the end of a segment, then on to the next one (or
    //! back to the first after the last); backward to the end of the
    //! previous one. Nothing without a path.
    void UpdatePos(long dt) override;
    //! With links the base path, facing its first segment and standing at
    //! the way point; without links only facing the way point.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Back to the start, shown, its stone handed back, state 0; hidden and
    //! disabled in level 25. Velocities and inbox stay.
    void ReInit() override;

    //! Back to the start position and facing (and the first segment).
    virtual void ReInitPos();
    //! Faces along the current segment in the travel direction; unchanged
    //! for a segment without direction.
    virtual void SetMoveDir();
    //! Enters a state; the classes with a state machine of their own (the
    //! bosses) override it. Here only m_State changes.
    virtual void SetState(int state);

    //! Faces the camera's eye (before the death clips).
    void SetDeadAnimDir();
    //! Turns the enemy into a stone from the level's pool, standing on the
    //! ground under it when ground is set, facing as the enemy when face is
    //! set. False when no stone is free.
    bool SpawnStone(bool face, bool ground);

    int32_t m_StoneUid;
    bool m_bEnemyFlag;
    irr::core::vector3df m_PlayerPos;
    irr::core::vector3df m_StartFaceDir;
    bool m_bTurned;
    bool m_bLoopPath;
    bool m_bPathWrapped;
    irr::core::vector3df m_StoneOffset;
    CDynamicObject* m_pStone;
};

#endif
