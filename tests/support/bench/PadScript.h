#ifndef VELMORA_TEST_BENCH_PAD_SCRIPT_H
#define VELMORA_TEST_BENCH_PAD_SCRIPT_H

// Keys held over ranges of frames, fed to game pad 0 as the touch handlers
// feed it: a key that starts being held is pressed (KeyboardKeyPressed), one
// that stops being held is released (KeyboardKeyReleased), and the pad
// manager's frame update turns that into the frame's masks.
//
//   testing::PadScript script;
//   script.hold(0, 9, GAMEPAD_KEY_RUN_RIGHT).hold(5, 9, GAMEPAD_KEY_JUMP);
//   for (int f = 0; f < 12; ++f)
//       script.step(f, 33);   // then read GetKeysPressed(), GetKeys(), ...

#include <vector>

class GamePad;

namespace velmora
{
namespace testing
{

class PadScript
{
public:
    //! Keys (GAMEPAD_KEY_ bits) held from frame first to frame last,
    //! both included.
    PadScript& hold(int first, int last, unsigned int keys);
    //! The keys the script holds in a frame.
    unsigned int keysAt(int frame) const;
    //! The presses and releases of a frame (against the frame before) into
    //! the pad's requests.
    void apply(int frame, GamePad& pad) const;
    //! apply to pad 0, then the pad manager's frame update.
    void step(int frame, unsigned int dt) const;
    void clear() { Rules.clear(); }

private:
    struct Rule
    {
        int first, last;
        unsigned int keys;
    };
    std::vector<Rule> Rules;
};

} // namespace testing
} // namespace velmora

#endif
