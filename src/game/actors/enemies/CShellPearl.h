#ifndef VELMORA_C_SHELL_PEARL_H
#define VELMORA_C_SHELL_PEARL_H

// A pearl the shell spits: it drifts straight by m_MoveVel, hurts the
// player on contact and goes back to the pool 9.6 units from him.

#include "CBullet.h"

class CShellPearl : public CBullet
{
public:
    explicit CShellPearl(int typeId) : CBullet(typeId) {}

    //! Moves by CBullet::UpdatePos: straight, without gravity.
    void Update(long dt) override;
};

#endif
