#ifndef VELMORA_C_TRAILER_ACTOR_H
#define VELMORA_C_TRAILER_ACTOR_H

// A puppet of the level's cut-scenes: a model placed by its way point that
// idles until a script action moves it in a straight line, in a given time,
// with a clip chosen by pose; arriving, it lets the cut-scene go on. Hidden
// again after every level restart.

#include <cstdint>

#include "CDynamicObject.h"

class CTrailerActor : public CDynamicObject
{
public:
    enum
    {
        TRAILER_INIT = 0,
        TRAILER_IDLE = 1,
        TRAILER_MOVING = 2
    };

    //! Range class 0 (the cut-scene wakes it), no move.
    CTrailerActor(int typeId, int actorKind);
    ~CTrailerActor() override;

    //! State 0 hides the parts its kind does not show and starts pose 0;
    //! state 2 moves; then the base update.
    void Update(long dt) override;
    //! Faces the way point horizontally; the spawn point is where it stands.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The base restart, then hidden.
    void ReInit() override;
    //! State 2 with the clip of pose; nextPose follows a one-shot clip.
    //! A move of 0 ms counts as 1 ms (it ends where it started).
    void SetManualMoveState(irr::core::vector3df from, irr::core::vector3df to, long ms, int pose, int nextPose,
                            bool loop) override;

    //! The clip of a pose for this kind (a sprite animation for kind 12);
    //! a pose without a clip starts nothing.
    void StartCurAnim(int pose, bool loop);

    //! Way-point parameter 0: which puppet it is.
    int32_t m_ActorKind;
    //! ms since the move started.
    int32_t m_MoveClock = 0;
};

#endif
