#ifndef VELMORA_TESTS_BOSS_LEVEL_H
#define VELMORA_TESTS_BOSS_LEVEL_H

// What the boss test levels share. Each level struct D holds its loaded
// ObjectLevel as `world` and derives from BossLevelKit<D> for the level,
// the player and the bench, frames until a condition holds and the pooled
// actors of a bullet kind.

#include <vector>

#include "CLevel.h"
#include "ObjectLevel.h"

namespace velmora
{
namespace testing
{

//! A message of that id into the actor's inbox, its payload position at.
inline void sendTo(CDynamicObject* a, int msgId, const irr::core::vector3df& at = irr::core::vector3df())
{
    MsgObject m = {};
    m.m_MsgId = msgId;
    m.m_bHasExtra = true;
    m.m_Extra.m_Vec = at;
    a->ReciveMsg(&m);
}

template <class D>
struct BossLevelKit
{
    CLevel& level() { return self().world.level(); }
    CBoy& boy() { return *self().world.boy; }
    LevelContext& bench() { return self().world.bench; }

    //! Frames of 30 ms until pred holds (at most max); the count run.
    template <class Pred>
    int until(Pred pred, int max = 2000)
    {
        int n = 0;
        while (!pred() && n < max)
            bench().frame(30), ++n;
        return n;
    }
    //! The pooled actors of a bullet kind.
    std::vector<CDynamicObject*> pool(int kind)
    {
        std::vector<CDynamicObject*> out;
        for (int i = 0; i < level().m_nBulletCount; ++i)
            if (level().m_pBulletKinds[i] == kind)
                out.push_back(level().FindObj(level().m_pBulletUids[i]));
        return out;
    }
    //! Takes every free slot of the kind.
    void takePool(int kind)
    {
        while (level().GetFreeBullet(kind) != -1)
        {
        }
    }

private:
    D& self() { return static_cast<D&>(*this); }
};

} // namespace testing
} // namespace velmora

#endif
