// The menu transition's timing: it runs for its type's length, then stops.

#include "MenuEffect.h"

#include <gtest/gtest.h>

namespace
{

TEST(MenuEffect, RunsForItsTypesLengthThenStops)
{
    struct Case
    {
        int type, length;
    };
    const Case cases[] = {{MENU_EFFECT_WAVE, 3000}, {MENU_EFFECT_ROTATE, 1000}, {7, 1000}};
    for (const Case& c : cases)
    {
        MenuEffect effect;
        EXPECT_FALSE(effect.m_isRunning);
        effect.SetType(c.type);
        EXPECT_TRUE(effect.m_isRunning) << "type " << c.type;
        // 1 ms short of the end, in frames of 33 ms and a last odd one.
        int left = c.length - 1;
        while (left > 0)
        {
            const int dt = left < 33 ? left : 33;
            effect.Update(dt);
            left -= dt;
        }
        EXPECT_TRUE(effect.m_isRunning) << "type " << c.type;
        EXPECT_EQ(c.length - 1, effect.m_time);
        effect.Update(1);
        EXPECT_FALSE(effect.m_isRunning) << "type " << c.type;
        EXPECT_EQ(nullptr, effect.m_pCaptureTexture);
    }
}

TEST(MenuEffect, SetTypeRestartsAndAStoppedEffectStandsStill)
{
    MenuEffect effect;
    effect.Update(500); // not started: nothing moves
    EXPECT_EQ(0, effect.m_time);
    effect.SetType(MENU_EFFECT_ROTATE);
    effect.Update(600);
    effect.SetType(MENU_EFFECT_WAVE);
    EXPECT_EQ(0, effect.m_time);
    EXPECT_EQ(3000, effect.m_transformTime);
    effect.Update(2999);
    EXPECT_TRUE(effect.m_isRunning);
    // One huge frame ends it without wrapping the time.
    effect.Update(0x7fffffffL);
    EXPECT_FALSE(effect.m_isRunning);
    EXPECT_EQ(3000, effect.m_time);
}

} // namespace
