// The bench's pad script: keys held over frames reach pad 0 as the touch
// handlers send them, and the pad's masks follow frame by frame.

#include <gtest/gtest.h>

#include "GamePad.h"
#include "LevelContext.h"

using velmora::testing::LevelContext;

namespace
{

const unsigned int RR = GAMEPAD_KEY_RUN_RIGHT;
const unsigned int J = GAMEPAD_KEY_JUMP;

// RUN_RIGHT over frames 0-9 with JUMP added at frame 5 (held to 9): the
// pressed, held and released masks of pad 0 in frames 0-11.
TEST(BenchPad, ScriptGivesTheMasksFrameByFrame)
{
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    bench.pads.hold(0, 9, RR).hold(5, 9, J);
    struct Masks
    {
        unsigned int pressed, held, released;
    };
    const Masks want[12] = {
        {RR, RR, 0},     {0, RR, 0},     {0, RR, 0},     {0, RR, 0},     {0, RR, 0},     {J, RR | J, 0},
        {0, RR | J, 0},  {0, RR | J, 0}, {0, RR | J, 0}, {0, RR | J, 0}, {0, 0, RR | J}, {0, 0, 0},
    };
    GamePadManager* pads = CSingleton<GamePadManager>::GetInstance();
    for (int f = 0; f < 12; ++f)
    {
        bench.frame();
        const GamePad& pad = bench.pad();
        EXPECT_EQ(pad.GetKeysPressed(), want[f].pressed) << "frame " << f;
        EXPECT_EQ(pad.GetKeys(), want[f].held) << "frame " << f;
        EXPECT_EQ(pad.GetKeysReleased(), want[f].released) << "frame " << f;
        // The manager's copies are this frame's.
        EXPECT_EQ(pads->m_nKeysPressed, want[f].pressed) << "frame " << f;
        EXPECT_EQ(pads->m_nKeys, want[f].held) << "frame " << f;
    }
}

// A key let go for one frame is released and pressed again; keys of
// overlapping rules stay held while either holds them.
TEST(BenchPad, GapsAndOverlaps)
{
    velmora::testing::PadScript script;
    script.hold(0, 1, J).hold(3, 3, J).hold(0, 3, RR).hold(2, 4, RR);
    EXPECT_EQ(script.keysAt(-1), 0u);
    EXPECT_EQ(script.keysAt(2), RR);
    EXPECT_EQ(script.keysAt(3), RR | J);
    EXPECT_EQ(script.keysAt(5), 0u);
    GamePad& pad = *CSingleton<GamePadManager>::GetInstance()->GetGamePad(0);
    pad.Reset();
    const unsigned int pressed[6] = {RR | J, 0, 0, J, 0, 0};
    const unsigned int released[6] = {0, 0, J, 0, J, RR};
    for (int f = 0; f < 6; ++f)
    {
        script.step(f, 33);
        EXPECT_EQ(pad.GetKeysPressed(), pressed[f]) << "frame " << f;
        EXPECT_EQ(pad.GetKeysReleased(), released[f]) << "frame " << f;
        EXPECT_EQ(pad.GetKeys(), script.keysAt(f)) << "frame " << f;
    }
}

} // namespace
