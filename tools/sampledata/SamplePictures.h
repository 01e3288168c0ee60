#ifndef VELMORA_SAMPLEDATA_SAMPLE_PICTURES_H
#define VELMORA_SAMPLEDATA_SAMPLE_PICTURES_H

// The pictures of the sample sprite banks that say what they are: the
// HUD's digits and controls, the buttons, the language flags, the grey
// box's frame pieces and the logo. A frame without a picture of its own is
// a square of its bank's colour for that frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SpriteBankWriter.h"

namespace velmora
{
namespace sampledata
{

//! A picture being drawn: ARGB pixels, top row first, clear at first.
class Canvas
{
public:
    Canvas(int width, int height, uint32_t fill = 0);
    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t at(int x, int y) const;
    void set(int x, int y, uint32_t argb);
    void rect(int x, int y, int w, int h, uint32_t argb);
    //! A rectangle with corners rounded by radius r.
    void roundRect(int x, int y, int w, int h, int r, uint32_t argb);
    //! The pixels whose centres lie within r of (cx, cy).
    void disc(float cx, float cy, float r, uint32_t argb);
    //! The pixels whose centres lie inside the polygon (even-odd rule).
    void polygon(const std::vector<std::pair<float, float>>& points, uint32_t argb);
    //! The pixels within half of thickness of the segment.
    void line(float x0, float y0, float x1, float y1, float thickness, uint32_t argb);
    //! Text in the pixel font, enlarged scale times, its top left at (x, y).
    void text(const std::u16string& s, int x, int y, int scale, uint32_t argb);
    //! Width of that text.
    static int textWidth(const std::u16string& s, int scale);
    //! The bank picture, placed at (x, y) by its frame.
    formats::BankPicture picture(int16_t x = 0, int16_t y = 0) const;

private:
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

//! Frame f's picture of bank b when it has one of its own.
std::optional<formats::BankPicture> framePicture(int bank, int frame);
//! The animations of bank b of that many frames when its pictures have
//! their own (each the frames it shows, in order); empty for a bank of one
//! animation through every frame or of one animation a frame.
std::vector<std::vector<formats::SpriteAFrame>> bankAnimations(int bank, int frames);

//! The hint bank (11): the tutorial book's pictures and the dialogue
//! bubbles. Bubble animation a (4-8) is the light box of the cut-scene
//! style whose text the game places at BUBBLE_TEXT[a - 4] from the
//! bubble's point (scaled with the bubble); the box holds up to three lines
//! of font 0, 200 pixels wide, there.
const int HINT_FRAMES = 61;
const int BUBBLE_FIRST_ANIM = 4;
const int BUBBLE_STYLES = 5;
const int BUBBLE_TEXT[BUBBLE_STYLES][2] = {{-230, -80}, {40, 15}, {-230, 15}, {-100, -80}, {40, -80}};
//! The bubbles' fill and rim (ARGB).
const uint32_t BUBBLE_FILL = 0xFFFFF4D2;
const uint32_t BUBBLE_RIM = 0xFF5A4632;
//! The tutorial book's tip animations: entry n plays animation
//! HINT_FIRST_ANIM + n.
const int HINT_FIRST_ANIM = 10;
const int HINT_ENTRIES = 19;
//! The star-coin bank (18): animation 0 a coin, 2 an empty coin outline
//! (a slot not yet won); the others a coin too (the coin is a sprite actor).
const int STAR_COIN_SLOT_ANIM = 2;
//! The HUD bank's (9) snowball button, animation 28: frames 73 and 74.
const int SNOWBALL_BUTTON_ANIM = 28;
//! The black hole's count-down bank (34): animation n shows the digit n.
const int COUNTDOWN_DIGITS = 10;

//! Frames of the language flags in the frame bank (61), in the order of
//! the language table: the UK, France, Italy, Germany, Spain, Japan.
const int FLAG_FRAME = 27;
const int FLAG_WIDTH = 60;
const int FLAG_HEIGHT = 36;
//! The flag of language l (0-5), as drawn.
Canvas flag(int language);

//! The logo of the logo page (bank 55, frame 0): centred on where it is
//! drawn.
const int LOGO_WIDTH = 200;
const int LOGO_HEIGHT = 60;

//! Frames of the grey box's frame bank (61) that the box's drawing scales
//! as 10-pixel pieces: the top and bottom edge (2), the left (3) and right
//! (16) edge, 2 pixels thick.
const int GRAY_BOX_PIECE = 10;
const int GRAY_BOX_EDGE = 2;

} // namespace sampledata
} // namespace velmora

#endif
