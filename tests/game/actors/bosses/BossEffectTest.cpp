// The boss ring effect as each boss of the game starts it when hit: which of
// its parts run (custom colour, ring, burst, star, snow), how many rings at
// what size, and where the effect stands in the frames after the hit. Every
// boss in its own writer-made level, hit through its real message handling.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "BeeLevel.h"
#include "CMainGame.h"
#include "FlowerLevel.h"
#include "OctopusLevel.h"
#include "SnowmanLevel.h"
#include "SpecialFXManager.h"
#include "UfoLevel.h"
#include "WizardLevel.h"

using irr::core::vector3df;
using namespace velmora::testing;

namespace
{

//! The parts of the effect that a start switched on, and its rings.
struct Switches
{
    bool customColor, ring, burst, star, snow;
    int count;
    float baseSize;

    bool operator==(const Switches& o) const
    {
        return customColor == o.customColor && ring == o.ring && burst == o.burst && star == o.star &&
               snow == o.snow && count == o.count && baseSize == o.baseSize;
    }
};

void PrintTo(const Switches& s, std::ostream* os)
{
    *os << "{custom " << s.customColor << ", ring " << s.ring << ", burst " << s.burst << ", star " << s.star
        << ", snow " << s.snow << ", " << s.count << " rings, size " << s.baseSize << "}";
}

//! The switches of the effect's last start: a part runs from time 0, a
//! part switched off is idle (-1). The bench never advances the effect.
Switches seen()
{
    const BossDieAttacked_SFX& e = getGame()->m_pSpecialFX->m_bossDieSFX;
    return {e.m_bCustomColor, e.m_nRingTime >= 0, e.m_nBurstTime >= 0, e.m_nStarTime >= 0, e.m_nSnowTime >= 0,
            e.m_nCount, e.m_fBaseSize};
}

vector3df effectAt()
{
    return getGame()->m_pSpecialFX->m_bossDieSFX.m_Position;
}

//! Every part idle, as before any boss is hit.
void idleEffect()
{
    BossDieAttacked_SFX& e = getGame()->m_pSpecialFX->m_bossDieSFX;
    e.m_nRingTime = e.m_nBurstTime = e.m_nStarTime = e.m_nSnowTime = -1;
    e.m_bCustomColor = false;
    e.m_nCount = 0;
    e.m_fBaseSize = 0.0f;
    e.m_Position = vector3df(-50, -50, -50);
}

void expectNear(const vector3df& a, const vector3df& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

//! What one hit showed: the switches, the effect's place in the frame the
//! boss took the hit and after the next frame, and the place wanted then.
struct Seen
{
    bool hit = false;
    Switches switches = {};
    vector3df atHit, afterFrame, wantedAfter;
};

const Switches k_common = {true, true, true, false, false, 1, 1.0f};
const Switches k_ufo = {true, true, false, false, false, 1, 1.0f};
const Switches k_snow = {true, true, false, false, true, 1, 1.0f};
//! Where each hit lands: away from every boss, so that a place taken from
//! the boss shows.
const vector3df k_at(1.5f, 2.5f, 3.5f);

//! The switches and the place as the boss took its hit (hit: it did),
//! then the place after one more frame.
template <class Frame>
Seen Record(bool hit, Frame frame)
{
    Seen s;
    s.hit = hit;
    s.switches = seen();
    s.atHit = effectAt();
    frame();
    s.afterFrame = effectAt();
    s.wantedAfter = k_at;
    return s;
}

Seen HitBee()
{
    BeeLevel w;
    if (!w.ready())
        return Seen();
    w.bench().frame(30);
    idleEffect();
    w.attack(k_at);
    w.bench().frame(30);
    return Record(w.bee->m_State == CBossBee::STATE_HURT, [&] { w.bench().frame(30); });
}

Seen HitUfo()
{
    UfoLevel w;
    if (!w.ufo)
        return Seen();
    w.bench().frame(30);
    idleEffect();
    // A homing ball's hit is the UFO's only hurt.
    sendTo(w.ufo, MSG_HURT_PLAYER, k_at);
    w.bench().frame(30);
    return Record(w.ufo->m_Lives == 4, [&] { w.bench().frame(30); });
}

Seen HitFlower()
{
    FlowerLevel w;
    if (!w.ready())
        return Seen();
    w.until([&] { return w.flower->m_State == CBossFlower::STATE_TIRED; });
    w.bench().frame(30);
    idleEffect();
    // Only the tired flower's head takes hits; it hands them down.
    FlowerLevel::attack(w.head, k_at);
    w.until([&] { return w.flower->m_State != CBossFlower::STATE_TIRED; }, 3);
    return Record(w.flower->m_State == CBossFlower::STATE_HURT, [&] { w.bench().frame(30); });
}

Seen HitOctopus()
{
    OctopusLevel w;
    if (!w.ready())
        return Seen();
    CBossOctopus& o = *w.octopus;
    w.untilState(CBossOctopus::STATE_TIED);
    w.until([&] { return o.m_bActive; }, 100);
    idleEffect();
    w.attack(ATTACK_HIP_DROP, k_at);
    w.bench().frame(30);
    return Record(o.m_State == CBossOctopus::STATE_HURT, [&] { w.bench().frame(30); });
}

Seen HitSnowman()
{
    ObjectLevel world(snowmanFiles(), atLevel(15));
    CBossSnowMan* man = world.ready() ? world.actor<CBossSnowMan>(k_snowmanWp) : nullptr;
    if (!man)
        return Seen();
    for (int n = 0; n < 100 && man->m_State != 1; ++n)
        world.bench.frame(30);
    idleEffect();
    // Any attack shows the effect (a kicked ball's also pushes it back).
    sendTo(man, MSG_ATTACKED, k_at);
    world.bench.frame(30);
    return Record(man->m_AttackSfxKind == ATTACK_NORMAL, [&] { world.bench.frame(30); });
}

Seen HitWizard()
{
    WizardLevel w;
    if (!w.ready())
        return Seen();
    w.frame();
    CBossWizard& b = *w.wizard;
    b.SetState(7);
    idleEffect();
    MsgObject m = {};
    m.m_MsgId = MSG_ATTACKED;
    m.m_bHasExtra = true;
    m.m_Extra.m_Vec = k_at;
    b.OnMessage(&m);
    Seen s = Record(b.m_State == 8, [&] { w.frame(); });
    // He carries the effect with him from then on.
    s.wantedAfter = b.m_Pos + vector3df(0, 0, 1);
    return s;
}

} // namespace

TEST(BossEffect, EachBossHitStartsItsOwnSwitchesWhereTheHitLandedAndOnlyTheWizardCarriesIt)
{
    const struct
    {
        const char* boss;
        std::function<Seen()> hit;
        Switches switches;
    } cases[] = {
        {"bee", HitBee, k_common},         {"UFO", HitUfo, k_ufo},
        {"flower", HitFlower, k_common},   {"octopus", HitOctopus, k_common},
        {"snowman", HitSnowman, k_snow},   {"wizard", HitWizard, k_common},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.boss);
        const Seen s = c.hit();
        ASSERT_TRUE(s.hit);
        EXPECT_EQ(s.switches, c.switches);
        expectNear(s.atHit, k_at);
        expectNear(s.afterFrame, s.wantedAfter);
    }
}

TEST(BossEffect, TheWizardsStageEndAndDeathShowTheirOwnSwitchesAndFollowHim)
{
    const Switches stageEnd = {false, false, false, true, false, 30, 1.0f};
    const Switches death = {false, true, true, true, false, 5, 1.0f};
    WizardLevel w;
    ASSERT_TRUE(w.ready());
    w.frame();
    CBossWizard& b = *w.wizard;
    w.endFirstStage();
    ASSERT_EQ(b.m_State, 9);
    EXPECT_EQ(seen(), stageEnd);
    expectNear(effectAt(), b.m_Pos + vector3df(0, 0, 1));
    // Wherever he goes the effect keeps to him, frame by frame.
    for (int f = 0; f < 5; ++f)
    {
        SCOPED_TRACE(f);
        b.m_Pos += vector3df(0, 0.5f, 0.25f);
        w.frame();
        expectNear(effectAt(), b.m_Pos + vector3df(0, 0, 1));
    }
    EXPECT_EQ(seen(), stageEnd);

    // Second stage: fallen (state 12), the fifth hit kills him.
    for (int i = 0; i < 5; ++i)
    {
        b.SetState(12);
        w.hit(MSG_ATTACKED);
    }
    ASSERT_EQ(b.m_State, 15);
    EXPECT_EQ(seen(), death);
    b.m_Pos += vector3df(0, 2, 1);
    w.frame();
    expectNear(effectAt(), b.m_Pos + vector3df(0, 0, 1));
}
