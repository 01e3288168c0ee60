#include "DesktopPhone.h"

#include <SDL/SDL.h>

#include <cstring>

namespace velmora
{
namespace platform
{

namespace
{
// The keys and the HUD controls they hold, at the controls' centres on the
// game's landscape screen. The pad's centre is (76, 254); an arrow holds it
// at the pad ball's full travel (37) in its direction, the run distance.
// The jump button's rectangle is (390, 185, 80, 80), the attack button's
// (310, 230, 80, 80), the pause button's (215, 277, 50, 50).
struct KeyControl
{
    SDLKey sym;
    int finger;
    int x, y; // the control's point (for an arrow: its step from the pad's centre)
};
const int k_padFinger = 1;
const int k_padCentreX = 76;
const int k_padCentreY = 254;
const int k_padTravel = 37;
const KeyControl k_keys[] = {
    {SDLK_UP, k_padFinger, 0, -1},
    {SDLK_DOWN, k_padFinger, 0, 1},
    {SDLK_LEFT, k_padFinger, -1, 0},
    {SDLK_RIGHT, k_padFinger, 1, 0},
    {SDLK_SPACE, 2, 430, 225},
    {SDLK_z, 2, 430, 225},
    {SDLK_x, 3, 350, 270},
    {SDLK_ESCAPE, 4, 240, 302},
};
const int k_keyCount = (int)(sizeof(k_keys) / sizeof(k_keys[0]));
const int k_lastFinger = 4;

bool onDisplay()
{
    char driver[32] = {0};
    return SDL_VideoDriverName(driver, sizeof(driver)) && std::strcmp(driver, "x11") == 0;
}
} // namespace

bool openPhoneWindow(int width, int height, bool* turned)
{
    const bool turn = onDisplay();
    if (turned)
        *turned = turn;
    return SDL_SetVideoMode(turn ? height : width, turn ? width : height, 0, 0) != nullptr;
}

void turnWindowPointToScreen(int screenWidth, int& x, int& y)
{
    // The landscape orientation maps a screen point (sx, sy) to (sy, w - sx).
    const int wx = x;
    x = screenWidth - y;
    y = wx;
}

bool KeyFingers::fingerPoint(int finger, unsigned held, int& x, int& y) const
{
    bool any = false;
    x = finger == k_padFinger ? k_padCentreX : 0;
    y = finger == k_padFinger ? k_padCentreY : 0;
    for (int n = 0; n < k_keyCount; ++n)
    {
        const KeyControl& k = k_keys[n];
        if (k.finger != finger || !(held & (1u << n)))
            continue;
        any = true;
        if (finger == k_padFinger)
        {
            x += k.x * k_padTravel;
            y += k.y * k_padTravel;
        }
        else
        {
            x = k.x;
            y = k.y;
        }
    }
    return any;
}

void KeyFingers::change(unsigned held, std::vector<KeyFinger>& out)
{
    for (int finger = k_padFinger; finger <= k_lastFinger; ++finger)
    {
        int ox, oy, nx, ny;
        const bool was = fingerPoint(finger, Held, ox, oy);
        const bool is = fingerPoint(finger, held, nx, ny);
        if (!was && is)
            out.push_back({KeyFinger::Down, finger, nx, ny});
        else if (was && !is)
            out.push_back({KeyFinger::Up, finger, ox, oy});
        else if (was && (ox != nx || oy != ny))
            out.push_back({KeyFinger::Move, finger, nx, ny});
    }
    Held = held;
}

void KeyFingers::key(int sym, bool down, std::vector<KeyFinger>& out)
{
    if (!Enabled)
        return;
    unsigned held = Held;
    for (int n = 0; n < k_keyCount; ++n)
        if (k_keys[n].sym == sym)
            held = down ? held | (1u << n) : held & ~(1u << n);
    change(held, out);
}

void KeyFingers::setEnabled(bool enabled)
{
    if (Enabled && !enabled)
        change(0, Pending);
    Enabled = enabled;
}

void KeyFingers::take(std::vector<KeyFinger>& out)
{
    out.insert(out.end(), Pending.begin(), Pending.end());
    Pending.clear();
}

void KeyFingers::forget()
{
    Held = 0;
    Pending.clear();
}

KeyFingers& keyFingers()
{
    static KeyFingers fingers;
    return fingers;
}

} // namespace platform
} // namespace velmora
