#ifndef VELMORA_C_MOB_SHELL_H
#define VELMORA_C_MOB_SHELL_H

// The underwater shell: it opens at a fixed interval and, as it closes,
// spits one pearl straight up or two along its facing, forward and back,
// from the level's pearl pool. It hurts on contact and vanishes, leaving
// no stone, at any attack.

#include "CEnemy.h"

class CMobShell : public CEnemy
{
public:
    //! An interval of 0 means 3000 ms, a pearl kind of 0 means 1.
    CMobShell(int typeId, int openInterval, int pearlKind);

    void Update(long dt) override;
    void OnMessage(MsgObject* msg) override;
    //! Kind 1: one pearl up; kind 2: two pearls (back, then forward) while
    //! the pool lends them; any other kind nothing.
    void SpawnPearl(int kind);

    int32_t m_OpenTime;
    int32_t m_PearlKind;
    int32_t m_OpenInterval;

private:
    //! A kind without pearls is reported once.
    bool m_bKindReported = false;
};

#endif
