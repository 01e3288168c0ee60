#ifndef VELMORA_C_SNOWBALL_H
#define VELMORA_C_SNOWBALL_H

// A snowball from the level's pool: a yeti's (m_SpawnParam 0) or the
// snowman boss's small (1) or big (2, type 4112) one. It flies straight and
// spins; the player can kick it back (m_bKicked), and a kicked ball hits
// yetis and the boss; an unkicked one traps the player in a snowball (the
// big one hurts him). Held by its thrower in state 100.

#include "CBullet.h"

class CSnowBall : public CBullet
{
public:
    //! The big ball (type 4112) is scaled (5, 1, 1).
    explicit CSnowBall(int typeId);

    void Update(long dt) override;
    //! Straight; ends at any level contact (stopped short of it) and at
    //! stones (yetis' balls) or snow boards (the big ball).
    void UpdatePos(long dt) override;
    void OnMessage(MsgObject* msg) override;
    //! Ends the ball (the boss fight's cancel).
    void SetSnowBallOver();

    int32_t m_SpinTime;
    bool m_bKicked;

private:
    //! MSG_SNOWBALL_OVER to every snowman boss, with m_SpawnParam.
    void TellBosses();
};

#endif
