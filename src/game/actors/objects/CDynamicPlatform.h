#ifndef VELMORA_C_DYNAMIC_PLATFORM_H
#define VELMORA_C_DYNAMIC_PLATFORM_H

// The platform the player rides: it moves along a chain of way points
// (looping, back and forth, or once), turns on a circle, or waits for the
// player or the scrolling camera before it starts. It carries the player by
// sending him MSG_CARRY with its displacement of the frame, falls when the
// fat player has stood on it too long, draws its path as a dotted line and
// shows a star trail under itself while the player is near. The flexing,
// wheel and seagull platforms derive from it.

#include "CDynamicObject.h"

class CDotLineSceneNode;

//! How a platform moves (m_MoveKind).
enum
{
    //! Along its path, looping or back and forth.
    PLATFORM_MOVE_PATH = 0,
    //! On a circle about a centre.
    PLATFORM_MOVE_CIRCLE = 1,
    //! Along its path once, then it stays at the end.
    PLATFORM_MOVE_ONCE = 2
};

//! Star-trail particle slots of the effect manager that platforms share
//! (particle PARTICLE_PLATFORM + index).
enum
{
    PLATFORM_TRAIL_SLOTS = 24,
    PLATFORM_TRAIL_GROUP = 6
};

class CDynamicPlatform : public CDynamicObject
{
public:
    //! sizeIndex is the size class 0-7 (the model is type id 9 + size
    //! class); stones do not collide with the four large sizes.
    CDynamicPlatform(int typeId, bool moving, int moveKind, bool enable, int sizeIndex);
    ~CDynamicPlatform() override;

    void Update(long dt) override;
    //! The path step (path kinds) or the circle step; a once-path that
    //! wrapped back to its start is put on its last end point in state 3.
    void UpdatePos(long dt) override;
    //! Path, facing, camera trigger and dotted lines from the platform's own
    //! way point (its first link starts the path).
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Back to the start of the path and state 0; the base one is not run.
    void ReInit() override;
    //! 0.9 when v is 0.
    void SetSpeed(float v) override;
    void OnMessage(MsgObject* msg) override;
    //! Falls straight down at fallSpeed (units/s) and answers the level
    //! query's result; on ground, wall or steep it stops half a radius short
    //! of the hit and hides, in the dead zone it hides.
    virtual int UpdateFallPos(long dt, float fallSpeed);

    //! MSG_CARRY to the player with this frame's displacement, unless one
    //! was sent in this frame already.
    void SendCarryOnce();
    //! MSG_CARRY to the player with this frame's displacement and step.
    void SendCarry();
    //! Whether the player stands on the platform.
    bool PlayerStandsOn();
    //! Gives the star-trail slot back (flag cleared, rates 0, node hidden).
    void ReleaseTrailSlot();
    //! State 0 of the flying kinds: kind WP_PLATFORM; enabled, it shows,
    //! goes to state 1 and loops "fly", else it hides.
    void StartFlying();
    //! MSG_APPEAR while disabled: state 0, enabled, the hit flash at the
    //! camera-side point of m_Pos + lift.
    void Appear(float lift);

    bool m_bCarried;
    bool m_bMoving;
    bool m_bMovingInit;
    int32_t m_MoveKind;
    //! Circle kind: the dotted line from the centre to the platform (the
    //! scene owns it).
    CDotLineSceneNode* m_pCircleLine;
    //! 0-23, or -1 for none.
    int32_t m_ParticleSlot;
    int32_t m_StandTime;
    bool m_bStoodOn;
    int32_t m_SizeIndex;
    bool m_bHasTrigger;
    irr::core::vector3df m_TriggerPos;
    float m_TriggerRadius;

private:
    //! Places, takes or gives back the star-trail slot.
    void UpdateTrail();
    //! Whether the trail's size class was reported as out of range.
    bool m_bTrailReported;
    //! The circle kind found its centre and axis (without them it stands still).
    bool m_bCircleSet;
};

#endif
