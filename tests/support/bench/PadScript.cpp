/*
 * Turns held-key ranges into press and release edges by comparing a frame's keys with those of the
 * frame before. Nothing is remembered between calls, so frames have to be stepped one by one: a
 * skipped frame loses its edges.
 */
#include "PadScript.h"

#include "GamePad.h"

namespace velmora
{
namespace testing
{

PadScript& PadScript::hold(int first, int last, unsigned int keys)
{
    Rules.push_back({first, last, keys});
    return *this;
}

unsigned int PadScript::keysAt(int frame) const
{
    unsigned int keys = 0;
    for (const Rule& r : Rules)
        if (frame >= r.first && frame <= r.last)
            keys |= r.keys;
    return keys;
}

void PadScript::apply(int frame, GamePad& pad) const
{
    const unsigned int now = keysAt(frame);
    // Frame 0 compares with frame -1, so a key held from 0 is pressed there.
    const unsigned int before = keysAt(frame - 1);
    if (now & ~before)
        pad.KeyboardKeyPressed(static_cast<int>(now & ~before));
    if (before & ~now)
        pad.KeyboardKeyReleased(static_cast<int>(before & ~now));
}

void PadScript::step(int frame, unsigned int dt) const
{
    GamePadManager* pads = CSingleton<GamePadManager>::GetInstance();
    if (GamePad* pad = pads->GetGamePad(0))
        apply(frame, *pad);
    pads->Update(dt);
}

} // namespace testing
} // namespace velmora
