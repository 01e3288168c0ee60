#ifndef VELMORA_PLATFORM_DESKTOP_PHONE_H
#define VELMORA_PLATFORM_DESKTOP_PHONE_H

// The phone on a desktop. The phone was held sideways and touched with
// several fingers; a desktop screen stays upright and has one mouse. The
// engine and the game still see the phone's portrait screen, its landscape
// orientation and touches only: this layer turns the window and lends the
// keyboard's keys as further fingers.

#include <vector>

namespace velmora
{
namespace platform
{

// Opens SDL's window for a phone screen of width x height (portrait). On a
// display (SDL's x11 driver) the window is height x width and shows the
// screen turned upright (*turned true); otherwise (SDL's dummy driver) it
// has the screen's size. False when SDL cannot open it.
bool openPhoneWindow(int width, int height, bool* turned);

// The phone screen point that a point of the turned window shows: the
// inverse of the landscape orientation's touch rotation, so that the game
// takes the window point itself. screenWidth is the phone screen's width.
void turnWindowPointToScreen(int screenWidth, int& x, int& y);

// A finger that a key moves: down, moved or up at a point of the game's
// landscape screen (480 x 320), as the device reports touches after their
// rotation.
struct KeyFinger
{
    enum Action
    {
        Down,
        Move,
        Up
    };
    Action action;
    int finger;
    int x;
    int y;
};

// Held keys as fingers on the HUD's controls while a level is played. The
// mouse is finger 0; the pad is finger 1, the jump button 2, the attack
// button 3, the pause button 4. Each key presses its control with its key
// down and lets it go with its key up; the arrows hold the pad in their
// direction (two arrows: the diagonal), Space and Z the jump button, X the
// attack button, Escape the pause button.
class KeyFingers
{
public:
    // Whether keys act: the game turns them on while a level is played.
    // Turning them off lets every held finger go (the next take() gives the
    // ups).
    void setEnabled(bool enabled);
    bool isEnabled() const { return Enabled; }

    // A key (SDL key symbol) went down or up: appends what its finger does.
    // Keys of no control, and every key while off, do nothing.
    void key(int sym, bool down, std::vector<KeyFinger>& out);

    // Appends the ups of fingers let go by setEnabled(false).
    void take(std::vector<KeyFinger>& out);

    // The window lost the focus: the game lets every touch go itself; the
    // keys held are forgotten, so their later ups do nothing.
    void forget();

private:
    // Where a finger of the table is for the keys held now (the pad's point
    // follows its arrows); false when none of its keys is held.
    bool fingerPoint(int finger, unsigned held, int& x, int& y) const;
    void change(unsigned held, std::vector<KeyFinger>& out);

    bool Enabled = false;
    unsigned Held = 0; // bit n: the table's key n is down
    std::vector<KeyFinger> Pending;
};

// The process's key fingers (the device reads them, the game enables them).
KeyFingers& keyFingers();

} // namespace platform
} // namespace velmora

#endif
