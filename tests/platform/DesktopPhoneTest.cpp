#include "DesktopPhone.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <ostream>
#include <vector>

using velmora::platform::KeyFinger;
using velmora::platform::KeyFingers;

namespace velmora
{
namespace platform
{
bool operator==(const KeyFinger& a, const KeyFinger& b)
{
    return a.action == b.action && a.finger == b.finger && a.x == b.x && a.y == b.y;
}
void PrintTo(const KeyFinger& f, std::ostream* os)
{
    static const char* const names[] = {"Down", "Move", "Up"};
    *os << names[f.action] << " finger " << f.finger << " at (" << f.x << ", " << f.y << ")";
}
} // namespace platform
} // namespace velmora

namespace
{
struct Step
{
    int sym;
    bool down;
    std::vector<KeyFinger> want;
};

// Each key moves its own finger: the arrows one pad finger at the pad's
// centre (76, 254) plus 37 pixels per arrow, the buttons theirs at their
// centres; a second key of the same finger only moves it, the last one up
// lifts it.
TEST(DesktopPhone, KeysPressAndReleaseTheirControlsFingers)
{
    const KeyFinger::Action D = KeyFinger::Down, M = KeyFinger::Move, U = KeyFinger::Up;
    const Step steps[] = {
        {SDLK_RIGHT, true, {{D, 1, 113, 254}}},
        {SDLK_UP, true, {{M, 1, 113, 217}}},
        {SDLK_SPACE, true, {{D, 2, 430, 225}}},
        {SDLK_z, true, {}},
        {SDLK_SPACE, false, {}},
        {SDLK_RIGHT, false, {{M, 1, 76, 217}}},
        {SDLK_x, true, {{D, 3, 350, 270}}},
        {SDLK_a, true, {}},
        {SDLK_z, false, {{U, 2, 430, 225}}},
        {SDLK_UP, false, {{U, 1, 76, 217}}},
        {SDLK_LEFT, true, {{D, 1, 39, 254}}},
        {SDLK_DOWN, true, {{M, 1, 39, 291}}},
        {SDLK_ESCAPE, true, {{D, 4, 240, 302}}},
        {SDLK_ESCAPE, false, {{U, 4, 240, 302}}},
        {SDLK_x, false, {{U, 3, 350, 270}}},
    };
    KeyFingers keys;
    keys.setEnabled(true);
    int n = 0;
    for (const Step& s : steps)
    {
        std::vector<KeyFinger> out;
        keys.key(s.sym, s.down, out);
        EXPECT_EQ(out, s.want) << "step " << n;
        ++n;
    }
    // Turned off with the pad held: its finger is lifted at the next take.
    std::vector<KeyFinger> out;
    keys.setEnabled(false);
    keys.take(out);
    EXPECT_EQ(out, (std::vector<KeyFinger>{{U, 1, 39, 291}}));
    out.clear();
    keys.take(out);
    EXPECT_TRUE(out.empty());
}

TEST(DesktopPhone, KeysDoNothingWhileOffAndForgetOnAFocusLoss)
{
    KeyFingers keys;
    std::vector<KeyFinger> out;
    keys.key(SDLK_RIGHT, true, out);
    keys.key(SDLK_SPACE, true, out);
    EXPECT_TRUE(out.empty()) << "off at first";

    keys.setEnabled(true);
    keys.key(SDLK_SPACE, true, out);
    ASSERT_EQ(out.size(), 1u);
    out.clear();
    keys.forget();
    keys.key(SDLK_SPACE, false, out);
    EXPECT_TRUE(out.empty()) << "the game let the finger go itself";
    keys.setEnabled(false);
    keys.take(out);
    EXPECT_TRUE(out.empty());
    keys.setEnabled(true);
    keys.key(SDLK_SPACE, true, out);
    EXPECT_EQ(out, (std::vector<KeyFinger>{{KeyFinger::Down, 2, 430, 225}})) << "pressed anew";
}

// A window point of the 480 x 320 window turns back into the 320 x 480
// screen point that the landscape orientation maps onto the same point.
TEST(DesktopPhone, WindowPointsTurnBackIntoScreenPoints)
{
    const int cases[][4] = {{0, 0, 320, 0}, {479, 319, 1, 479}, {240, 70, 250, 240}, {10, 300, 20, 10}};
    for (const auto& c : cases)
    {
        int x = c[0], y = c[1];
        velmora::platform::turnWindowPointToScreen(320, x, y);
        EXPECT_EQ(x, c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(y, c[3]) << c[0] << "," << c[1];
        // The orientation's own mapping (x = sy, y = w - sx) gives it back.
        EXPECT_EQ(y, c[0]);
        EXPECT_EQ(320 - x, c[1]);
    }
}
} // namespace
