#include "SamplePictures.h"

#include <algorithm>
#include <cmath>

#include "PixelFont.h"
#include "SampleData.h"

namespace velmora
{
namespace sampledata
{
namespace
{
const uint32_t WHITE = 0xFFFFFFFF;
const uint32_t INK = 0xFF202028;

//! The colour with each channel scaled by percent (alpha kept).
uint32_t shade(uint32_t argb, int percent)
{
    uint32_t out = argb & 0xFF000000u;
    for (int shift : {16, 8, 0})
    {
        const int c = std::min(255, static_cast<int>((argb >> shift) & 0xFF) * percent / 100);
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

//! A five-pointed star of outer radius r around (cx, cy).
std::vector<std::pair<float, float>> star(float cx, float cy, float r)
{
    std::vector<std::pair<float, float>> points;
    for (int k = 0; k < 10; ++k)
    {
        const float a = static_cast<float>(-M_PI / 2 + k * M_PI / 5);
        const float d = k % 2 ? r * 0.42f : r;
        points.push_back({cx + d * std::cos(a), cy + d * std::sin(a)});
    }
    return points;
}

//! An arrow of size s around (cx, cy) pointing by (dx, dy) (one of them 0).
std::vector<std::pair<float, float>> arrow(float cx, float cy, float s, int dx, int dy)
{
    // Pointing up, then turned.
    const std::pair<float, float> up[7] = {{0, -s},         {s * 0.8f, -s * 0.1f}, {s * 0.3f, -s * 0.1f},
                                           {s * 0.3f, s},   {-s * 0.3f, s},        {-s * 0.3f, -s * 0.1f},
                                           {-s * 0.8f, -s * 0.1f}};
    std::vector<std::pair<float, float>> points;
    for (const auto& p : up)
    {
        float x = p.first, y = p.second;
        if (dy > 0)
            y = -y;
        else if (dx != 0)
        {
            const float t = x;
            x = dx > 0 ? -y : y;
            y = t;
        }
        points.push_back({cx + x, cy + y});
    }
    return points;
}

//! A round control of the HUD: a disc of its colour with a light rim.
Canvas control(uint32_t colour)
{
    Canvas c(64, 64);
    c.disc(31.5f, 31.5f, 31.5f, shade(colour, 140));
    c.disc(31.5f, 31.5f, 28.5f, colour);
    return c;
}

//! A button of the menus: its colour in a darker rim; a highlighted one
//! has a white rim.
Canvas button(int width, int height, uint32_t colour, bool highlighted)
{
    Canvas c(width, height);
    c.roundRect(0, 0, width, height, 10, highlighted ? WHITE : shade(colour, 60));
    c.roundRect(3, 3, width - 6, height - 6, 8, colour);
    return c;
}

//! A digit or sign of the HUD's counters: white with a dark outline.
Canvas counterGlyph(char16_t ch)
{
    Canvas c(14, 18);
    const std::u16string s(1, ch);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy)
                c.text(s, 2 + dx, 2 + dy, 2, INK);
    c.text(s, 2, 2, 2, WHITE);
    return c;
}

//! A round arrow button pointing by (dx, dy).
Canvas arrowButton(int dx, int dy, bool highlighted)
{
    Canvas c(32, 32);
    c.disc(15.5f, 15.5f, 15.5f, 0xFF303040);
    c.polygon(arrow(15.5f, 15.5f, 11, dx, dy), highlighted ? WHITE : 0xFFFFD040);
    return c;
}

bool among(int f, std::initializer_list<int> frames)
{
    return std::find(frames.begin(), frames.end(), f) != frames.end();
}

std::optional<formats::BankPicture> hudPicture(int f)
{
    const uint32_t colour = bankFrameColour(9, f);
    if (f == 0)
        return counterGlyph(u'x').picture();
    if (f >= 1 && f <= 10)
        return counterGlyph(static_cast<char16_t>(u'0' + f - 1)).picture();
    if (among(f, {11, 12, 13, 14, 15, 16, 50}))
    {
        // The hero's head: a face with two eyes.
        Canvas c(40, 40);
        c.disc(19.5f, 19.5f, 19.5f, INK);
        c.disc(19.5f, 19.5f, 17.5f, colour);
        for (float x : {13.0f, 26.0f})
        {
            c.disc(x, 16.0f, 4.5f, WHITE);
            c.disc(x + 1, 17.0f, 2.0f, INK);
        }
        c.rect(13, 27, 14, 2, INK);
        return c.picture();
    }
    if (f == 21)
    {
        // The diamond.
        Canvas c(32, 32);
        c.polygon({{16, 1}, {31, 13}, {16, 31}, {1, 13}}, 0xFF30C8F0);
        c.polygon({{16, 4}, {26, 13}, {16, 13}}, 0xFFB0F0FF);
        return c.picture();
    }
    if (among(f, {39, 40, 51, 52, 53, 54, 55, 56}))
    {
        // Jump: an up arrow.
        Canvas c = control(colour);
        c.polygon(arrow(31.5f, 31.5f, 20, 0, -1), WHITE);
        return c.picture();
    }
    if (among(f, {37, 38, 46, 47, 48, 49, 70, 71}))
    {
        // Attack: a star.
        Canvas c = control(colour);
        c.polygon(star(31.5f, 33, 22), WHITE);
        return c.picture();
    }
    if (f == 44 || f == 45)
    {
        // Fire the cannon: a ball.
        Canvas c = control(colour);
        c.disc(31.5f, 31.5f, 12, INK);
        c.disc(27, 27, 4, WHITE);
        return c.picture();
    }
    if (f == 57 || f == 58)
    {
        // Go through the door: a door.
        Canvas c = control(colour);
        c.roundRect(20, 14, 24, 36, 8, WHITE);
        c.rect(24, 20, 16, 30, colour);
        c.disc(36, 34, 2, WHITE);
        return c.picture();
    }
    if (f == 41)
    {
        // Pause: two bars.
        Canvas c(36, 32);
        c.roundRect(0, 0, 36, 32, 6, colour);
        c.rect(11, 7, 5, 18, WHITE);
        c.rect(20, 7, 5, 18, WHITE);
        return c.picture();
    }
    if (f == 64)
    {
        // The pad's knob, in the middle of the pad's box.
        Canvas c(90, 88);
        c.disc(44.5f, 43.5f, 20, shade(colour, 60));
        c.disc(44.5f, 43.5f, 17, colour);
        return c.picture();
    }
    if (f == 72)
        return Canvas(1, 1).picture();
    if (f == 73 || f == 74)
    {
        // Throw the snowball: a snowball (its second frame a little lower).
        Canvas c = control(colour);
        c.disc(31.5f, f == 73 ? 30.0f : 33.0f, 14, WHITE);
        c.disc(27, f == 73 ? 26.0f : 29.0f, 4, 0xFFC8DCF0);
        return c.picture();
    }
    return std::nullopt;
}

std::optional<formats::BankPicture> padPicture(int f)
{
    const float m = 58.5f;
    if (f >= 1 && f <= 8)
    {
        // A lit eighth of the pad's rim: 1 up, then clockwise.
        Canvas c(118, 118);
        const float a = static_cast<float>((f - 1) * M_PI / 4 - M_PI / 2);
        std::vector<std::pair<float, float>> wedge;
        for (int k = -4; k <= 4; ++k)
        {
            const float t = a + static_cast<float>(k * M_PI / 32);
            wedge.push_back({m + 57 * std::cos(t), m + 57 * std::sin(t)});
        }
        for (int k = 4; k >= -4; --k)
        {
            const float t = a + static_cast<float>(k * M_PI / 32);
            wedge.push_back({m + 38 * std::cos(t), m + 38 * std::sin(t)});
        }
        c.polygon(wedge, 0xA0FFFFFF);
        return c.picture();
    }
    if (f >= 9 && f <= 12)
    {
        // The arrow held: 9 left, 10 right, 11 down, 12 up, lit.
        const int ways[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        const int dx = ways[f - 9][0], dy = ways[f - 9][1];
        Canvas c(118, 118);
        c.polygon(arrow(m + dx * 36.5f, m + dy * 36.5f, 16, dx, dy), 0xFFFFD040);
        return c.picture();
    }
    if (f != 0)
        return Canvas(1, 1).picture();
    // The pad: a disc with an arrow each way.
    const uint32_t colour = bankFrameColour(57, 0);
    Canvas c(118, 118);
    c.disc(58.5f, 58.5f, 58.5f, shade(colour, 60));
    c.disc(58.5f, 58.5f, 55.5f, colour);
    c.polygon(arrow(58.5f, 22, 14, 0, -1), WHITE);
    c.polygon(arrow(58.5f, 95, 14, 0, 1), WHITE);
    c.polygon(arrow(22, 58.5f, 14, -1, 0), WHITE);
    c.polygon(arrow(95, 58.5f, 14, 1, 0), WHITE);
    return c.picture();
}

std::optional<formats::BankPicture> buttonPicture(int f)
{
    const uint32_t colour = bankFrameColour(1, f);
    const bool highlighted = among(f, {11, 35, 28, 8, 30});
    if (among(f, {11, 12, 34, 35}))
        return button(220, 40, colour, highlighted).picture();
    if (f == 27 || f == 28)
        return button(116, 44, colour, highlighted).picture();
    if (f == 8 || f == 9)
    {
        // The extras button: a star.
        Canvas c = button(50, 50, colour, highlighted);
        c.polygon(star(24.5f, 26, 18), WHITE);
        return c.picture();
    }
    if (f == 26 || f == 30)
    {
        // Back: a left arrow.
        Canvas c = button(56, 40, colour, highlighted);
        c.polygon(arrow(27.5f, 19.5f, 14, -1, 0), WHITE);
        return c.picture();
    }
    return std::nullopt;
}

std::optional<formats::BankPicture> logoPicture(int f)
{
    if (f != 0)
        return std::nullopt;
    Canvas c(LOGO_WIDTH, LOGO_HEIGHT);
    c.roundRect(0, 0, LOGO_WIDTH, LOGO_HEIGHT, 14, bankFrameColour(55, 0));
    const std::u16string name = u"VELMORA";
    c.text(name, (LOGO_WIDTH - Canvas::textWidth(name, 4)) / 2, (LOGO_HEIGHT - 28) / 2, 4, WHITE);
    return c.picture(-LOGO_WIDTH / 2, -LOGO_HEIGHT / 2);
}

std::optional<formats::BankPicture> framePieces(int f)
{
    const uint32_t colour = bankFrameColour(61, f);
    if (f == 2)
        return Canvas(GRAY_BOX_PIECE, GRAY_BOX_EDGE, colour).picture();
    if (f == 3 || f == 16)
        return Canvas(GRAY_BOX_EDGE, GRAY_BOX_PIECE, colour).picture();
    if (f >= 4 && f <= 7)
        return Canvas(4, 4, colour).picture(-2, -2);
    if (among(f, {0, 1, 12, 13, 17, 18, 19, 20}))
    {
        // Ornaments: drawn 10 pixels out from a corner, they reach back
        // toward it.
        Canvas c(8, 8);
        c.polygon({{4, 0}, {8, 4}, {4, 8}, {0, 4}}, colour);
        const bool right = among(f, {12, 13, 17, 18});
        const bool bottom = among(f, {17, 18, 19, 20});
        return c.picture(right ? -8 : 0, bottom ? -8 : 0);
    }
    if (f == 8 || f == 9)
    {
        // The skip button: a double arrow.
        Canvas c(44, 22);
        c.roundRect(0, 0, 44, 22, 6, f == 9 ? shade(colour, 140) : colour);
        c.polygon({{12, 4}, {22, 11}, {12, 18}}, WHITE);
        c.polygon({{23, 4}, {33, 11}, {23, 18}}, WHITE);
        return c.picture();
    }
    if (f >= FLAG_FRAME && f < FLAG_FRAME + 6)
        return flag(f - FLAG_FRAME).picture();
    if (f == 36)
        return Canvas(61, 32, 0xFF303040).picture();
    // The continue arrow, and the scrolling list's up and down arrows
    // (white when highlighted).
    if (f == 37)
        return arrowButton(1, 0, false).picture();
    if (f >= 39 && f <= 42)
        return arrowButton(0, f % 2 ? -1 : 1, f <= 40).picture();
    if (f == 35)
    {
        // The web link: a globe and "www".
        Canvas c(96, 28);
        c.disc(13.5f, 13.5f, 13.5f, 0xFF2878D0);
        c.line(13.5f, 0, 13.5f, 28, 2, WHITE);
        c.line(0, 13.5f, 28, 13.5f, 2, WHITE);
        c.text(u"www", 32, 6, 2, WHITE);
        return c.picture();
    }
    if (f == 21 || f == 22)
    {
        // A volume slider's track, and its fill (cut to the volume).
        Canvas c(200, 20);
        c.roundRect(0, 0, 200, 20, 8, f == 21 ? 0xFF303040 : 0xFF40C060);
        return c.picture();
    }
    if (f == 23)
    {
        // The slider's knob, on the end of the fill.
        Canvas c(14, 30);
        c.roundRect(0, 0, 14, 30, 5, WHITE);
        return c.picture(-7, -15);
    }
    if (f == 14 || f == 15)
    {
        // The ends of the running hint's band.
        Canvas c(8, 8);
        c.polygon({{4, 0}, {8, 4}, {4, 8}, {0, 4}}, colour);
        return c.picture(f == 14 ? 0 : 38, 2);
    }
    if (f == 38)
    {
        // The pointer over a door.
        Canvas c(24, 28);
        c.polygon(arrow(12, 14, 12, 0, 1), 0xFFFFD040);
        return c.picture(-12, -14);
    }
    return std::nullopt;
}

// ---- The hint bank (11): the tutorial book, its tips and the bubbles ----

// Frames of the hint bank.
const int BOOK_CLOSED = 0, BOOK_HALF = 1, BOOK_OPEN = 2;
const int PAGE_NARROW = 3, PAGE_WIDE = 4;
const int BUBBLE_FIRST_FRAME = 5;
const int TIP_PAD = 10; //!< then lit right, left, up, down
const int TIP_JUMP = 15, TIP_JUMP_DOWN = 16, TIP_ATTACK = 17, TIP_ATTACK_DOWN = 18;
const int TIP_DIAMOND = 19, TIP_STAR_COIN = 20, TIP_SWITCH = 21, TIP_CHECKPOINT = 22, TIP_BALL = 23,
          TIP_COOKIE = 24;
const int SLOPE_RIGHT = 59, SLOPE_LEFT = 60;

// The book as drawn at the book's point: its cover's left edge and top,
// relative to that point, and its size; the pages lie on it.
const int BOOK_X = 20, BOOK_Y = -116, BOOK_W = 250, BOOK_H = 142;
const uint32_t COVER = 0xFF8C4628, PAPER = 0xFFFAF0D7, PAPER_EDGE = 0xFFC8B48C;
// The pages as drawn at their points (narrow at (145, 2), wide at (192, 2)
// of the screen, where the book lies at (115, 120) and (162, 120)): on the
// book, the wide one over its whole width.
const int PAGE_Y = 8, PAGE_H = 124;
const int NARROW_X = -5, NARROW_W = 230;
const int WIDE_X = -5, WIDE_W = 240;
//! A tip's picture, centred on the tip's point.
const int TIP_SIZE = 52;

//! The book: closed (a cover), half open (a cover and the first pages
//! standing up) or open (two pages on the cover).
Canvas book(int frame)
{
    Canvas c(BOOK_W, BOOK_H);
    if (frame == BOOK_CLOSED)
    {
        c.roundRect(BOOK_W / 4, 0, BOOK_W / 2, BOOK_H, 8, COVER);
        c.rect(BOOK_W / 4 + 8, 6, 6, BOOK_H - 12, shade(COVER, 140));
        c.polygon(star(BOOK_W / 2.0f + 6, BOOK_H / 2.0f, 24), 0xFFFFD040);
        return c;
    }
    c.roundRect(0, 0, BOOK_W, BOOK_H, 10, COVER);
    if (frame == BOOK_HALF)
    {
        c.rect(BOOK_W / 2 + 4, 6, BOOK_W / 2 - 12, BOOK_H - 12, PAPER);
        c.polygon({{BOOK_W / 2.0f, 6}, {BOOK_W / 2.0f - 50, 22}, {BOOK_W / 2.0f - 50, BOOK_H - 22.0f},
                   {BOOK_W / 2.0f, BOOK_H - 6.0f}},
                  PAPER_EDGE);
        return c;
    }
    c.rect(8, 6, BOOK_W - 16, BOOK_H - 12, PAPER);
    c.rect(BOOK_W / 2 - 1, 6, 2, BOOK_H - 12, PAPER_EDGE);
    return c;
}

//! A page: paper with a thin edge, for the tip and its demonstration.
formats::BankPicture page(int x, int width)
{
    Canvas c(width, PAGE_H, PAPER_EDGE);
    c.rect(2, 2, width - 4, PAGE_H - 4, PAPER);
    return c.picture(static_cast<int16_t>(x), PAGE_Y);
}

//! A bubble: a light rounded box around where its style puts the text,
//! with a short tail from the side facing the bubble's point toward it.
formats::BankPicture bubble(int style)
{
    const int tx = BUBBLE_TEXT[style][0], ty = BUBBLE_TEXT[style][1];
    // The words lie within x tx - 3 .. tx + 197 and, over the three sizes
    // the game scales the bubble to, y ty - 4 .. ty + 48 (three lines of 16
    // pixels, the Japanese script's); the margins keep a band of the fill
    // around them at half size.
    const int left = tx - 17, right = tx + 211, top = ty - 24, bottom = ty + 66;
    const int tail = 14;
    // Where the point lies: below, above, left of or right of the box.
    const int side = bottom <= 0 ? 0 : top >= 0 ? 1 : left >= 0 ? 2 : 3;
    const int x0 = side == 2 ? left - tail : left, x1 = side == 3 ? right + tail : right;
    const int y0 = side == 1 ? top - tail : top, y1 = side == 0 ? bottom + tail : bottom;
    Canvas c(x1 - x0, y1 - y0);
    const auto clamp = [](int v, int lo, int hi) { return static_cast<float>(std::max(lo, std::min(hi, v))); };
    // The tail's base on the edge (along it: bx, by) and its tip.
    const bool across = side <= 1; // base along a horizontal edge
    const float bx = across ? clamp(0, left + 26, right - 26) - x0
                            : static_cast<float>((side == 2 ? left + 3 : right - 3) - x0);
    const float by = across ? static_cast<float>((side == 0 ? bottom - 3 : top + 3) - y0)
                            : clamp(0, top + 20, bottom - 20) - y0;
    const float px = across ? clamp(0, left + 8, right - 8) - x0 : static_cast<float>(side == 2 ? 0 : x1 - x0);
    const float py = across ? static_cast<float>(side == 0 ? y1 - y0 : 0) : clamp(0, top + 8, bottom - 8) - y0;
    const float ax = across ? 9.0f : 0.0f, ay = across ? 0.0f : 9.0f;
    c.polygon({{bx - ax, by - ay}, {bx + ax, by + ay}, {px, py}}, BUBBLE_RIM);
    c.roundRect(left - x0, top - y0, right - left, bottom - top, 10, BUBBLE_RIM);
    c.roundRect(left - x0 + 3, top - y0 + 3, right - left - 6, bottom - top - 6, 7, BUBBLE_FILL);
    // The tail's inside, open to the box.
    const float ix = px + (bx - px) * 0.25f, iy = py + (by - py) * 0.25f;
    const float sx = across ? 0.0f : (side == 2 ? 1.0f : -1.0f), sy = across ? (side == 0 ? -1.0f : 1.0f) : 0.0f;
    c.polygon({{bx - ax * 0.6f + sx, by - ay * 0.6f + sy}, {bx + ax * 0.6f + sx, by + ay * 0.6f + sy}, {ix, iy}},
              BUBBLE_FILL);
    return c.picture(static_cast<int16_t>(x0), static_cast<int16_t>(y0));
}

//! The pad of the tips, its arrow towards (dx, dy) lit (none for 0, 0).
Canvas tipPad(int dx, int dy)
{
    const uint32_t colour = bankFrameColour(57, 0);
    Canvas c(TIP_SIZE, TIP_SIZE);
    const float m = TIP_SIZE / 2.0f;
    c.disc(m, m, m, shade(colour, 60));
    c.disc(m, m, m - 2, colour);
    const int ways[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    for (const auto& w : ways)
    {
        const bool lit = w[0] == dx && w[1] == dy;
        c.polygon(arrow(m + w[0] * 15.0f, m + w[1] * 15.0f, lit ? 9.0f : 7.0f, w[0], w[1]),
                  lit ? 0xFFFFD040 : WHITE);
    }
    return c;
}

//! A round button of the tips with its sign (an up arrow or a star);
//! pressed, darker and a little smaller.
Canvas tipButton(bool jump, bool pressed)
{
    const uint32_t colour = bankFrameColour(9, jump ? 39 : 37);
    Canvas c(TIP_SIZE, TIP_SIZE);
    const float m = TIP_SIZE / 2.0f, r = pressed ? m - 3 : m;
    c.disc(m, m, r, shade(colour, pressed ? 90 : 140));
    c.disc(m, m, r - 3, shade(colour, pressed ? 70 : 100));
    if (jump)
        c.polygon(arrow(m, m, pressed ? 13.0f : 15.0f, 0, -1), WHITE);
    else
        c.polygon(star(m, m + 1, pressed ? 15.0f : 17.0f), WHITE);
    return c;
}

//! A star coin: a gold disc with a star, or its empty outline.
Canvas starCoin(bool won, int size)
{
    Canvas c(size, size);
    const float m = size / 2.0f;
    if (won)
    {
        c.disc(m, m, m, 0xFFB48C1E);
        c.disc(m, m, m - 3, 0xFFF0C83C);
        c.polygon(star(m, m + 1, m * 0.7f), 0xFFFFF5C8);
        return c;
    }
    c.disc(m, m, m, 0xFFC8C8D2);
    c.disc(m, m, m - 3, 0x00000000);
    for (int k = 0; k < 10; ++k)
    {
        const std::vector<std::pair<float, float>> s = star(m, m + 1, m * 0.7f);
        const auto& a = s[static_cast<size_t>(k)];
        const auto& b = s[static_cast<size_t>((k + 1) % 10)];
        c.line(a.first, a.second, b.first, b.second, 2, 0xFFC8C8D2);
    }
    return c;
}

std::optional<formats::BankPicture> tipPicture(int f)
{
    const int16_t at = -TIP_SIZE / 2;
    const float m = TIP_SIZE / 2.0f;
    if (f >= TIP_PAD && f < TIP_PAD + 5)
    {
        const int ways[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};
        return tipPad(ways[f - TIP_PAD][0], ways[f - TIP_PAD][1]).picture(at, at);
    }
    if (f >= TIP_JUMP && f <= TIP_ATTACK_DOWN)
        return tipButton(f <= TIP_JUMP_DOWN, f == TIP_JUMP_DOWN || f == TIP_ATTACK_DOWN).picture(at, at);
    Canvas c(TIP_SIZE, TIP_SIZE);
    switch (f)
    {
    case TIP_DIAMOND:
        c.polygon({{m, 4}, {TIP_SIZE - 4.0f, 20}, {m, TIP_SIZE - 4.0f}, {4, 20}}, 0xFF30C8F0);
        c.polygon({{m, 8}, {TIP_SIZE - 14.0f, 20}, {m, 20}}, 0xFFB0F0FF);
        break;
    case TIP_STAR_COIN:
        return starCoin(true, TIP_SIZE).picture(at, at);
    case TIP_SWITCH:
        // A switch: a red button on a grey base.
        c.roundRect(6, 32, TIP_SIZE - 12, 14, 4, 0xFF6E6E78);
        c.roundRect(14, 18, TIP_SIZE - 28, 16, 6, 0xFFDC3228);
        break;
    case TIP_CHECKPOINT:
        // A flag on its pole.
        c.rect(14, 4, 4, TIP_SIZE - 8, 0xFF5A4632);
        c.polygon({{18, 6}, {44, 14}, {18, 24}}, 0xFF28B45A);
        c.rect(8, TIP_SIZE - 6, 16, 4, 0xFF5A4632);
        break;
    case TIP_BALL:
        // The bonus ball: a bright ball with a question mark.
        c.disc(m, m, m - 2, 0xFFDC3CB4);
        c.disc(m - 8, m - 8, 5, 0xFFF0B4E6);
        c.text(u"?", static_cast<int>(m) - 7, static_cast<int>(m) - 10, 3, WHITE);
        break;
    case TIP_COOKIE:
        // A biscuit with its crumbs.
        c.disc(m, m, m - 4, 0xFFC88C3C);
        for (const auto& p : {std::make_pair(18.0f, 18.0f), std::make_pair(32.0f, 22.0f), std::make_pair(22.0f, 33.0f),
                              std::make_pair(34.0f, 34.0f)})
            c.disc(p.first, p.second, 3, 0xFF5A3214);
        break;
    default:
        return std::nullopt;
    }
    return c.picture(at, at);
}

//! The slope page's picture: the phone tilted right or left, with an
//! arrow the way it leans; the game draws the slope and its diamonds.
formats::BankPicture tiltedPhone(bool right)
{
    Canvas c(80, 80);
    const float a = right ? 0.5236f : -0.5236f;
    const float cs = std::cos(a), sn = std::sin(a);
    const auto turned = [&](float x, float y) {
        return std::make_pair(40 + x * cs - y * sn, 40 + x * sn + y * cs);
    };
    c.polygon({turned(-30, -17), turned(30, -17), turned(30, 17), turned(-30, 17)}, INK);
    c.polygon({turned(-25, -13), turned(25, -13), turned(25, 13), turned(-25, 13)}, 0xFF50A0DC);
    const auto from = turned(right ? -14.0f : 14.0f, 0), to = turned(right ? 14.0f : -14.0f, 0);
    c.line(from.first, from.second, to.first, to.second, 3, WHITE);
    c.polygon(arrow(to.first, to.second, 7, right ? 1 : -1, 0), WHITE);
    // Drawn at (180, 30): on the page's left, clear of the slope.
    return c.picture(-10, 10);
}

std::optional<formats::BankPicture> hintPicture(int f)
{
    if (f >= BOOK_CLOSED && f <= BOOK_OPEN)
        return book(f).picture(BOOK_X, BOOK_Y);
    if (f == PAGE_NARROW)
        return page(NARROW_X, NARROW_W);
    if (f == PAGE_WIDE)
        return page(WIDE_X, WIDE_W);
    if (f >= BUBBLE_FIRST_FRAME && f < BUBBLE_FIRST_FRAME + BUBBLE_STYLES)
        return bubble(f - BUBBLE_FIRST_FRAME);
    if (f == SLOPE_RIGHT || f == SLOPE_LEFT)
        return tiltedPhone(f == SLOPE_RIGHT);
    if (const std::optional<formats::BankPicture> tip = tipPicture(f))
        return tip;
    return Canvas(1, 1).picture();
}

std::vector<formats::SpriteAFrame> frames(std::initializer_list<int> shown, int duration)
{
    std::vector<formats::SpriteAFrame> out;
    for (int f : shown)
    {
        formats::SpriteAFrame a;
        a.frame = static_cast<uint16_t>(f);
        a.duration = static_cast<uint8_t>(duration);
        out.push_back(a);
    }
    return out;
}

//! A digit of the black hole's count-down: white with a dark outline.
formats::BankPicture countdownDigit(int n)
{
    Canvas c(32, 32);
    const std::u16string s(1, static_cast<char16_t>(u'0' + n % 10));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx || dy)
                c.text(s, 9 + dx, 4 + dy, 3, INK);
    c.text(s, 9, 4, 3, WHITE);
    return c.picture();
}

std::vector<std::vector<formats::SpriteAFrame>> hintAnimations()
{
    // A tip's frame lasts 10 ticks (2/3 s), the pace of the swimming tip's
    // moves.
    const int tip = 10;
    const int pad = TIP_PAD, right = TIP_PAD + 1, left = TIP_PAD + 2, up = TIP_PAD + 3, down = TIP_PAD + 4;
    std::vector<std::vector<formats::SpriteAFrame>> a = {
        frames({BOOK_CLOSED, BOOK_HALF, BOOK_OPEN}, 2), frames({BOOK_OPEN, BOOK_HALF, BOOK_CLOSED}, 2),
        frames({PAGE_NARROW}, 4), frames({PAGE_WIDE}, 4)};
    for (int k = 0; k < BUBBLE_STYLES; ++k)
        a.push_back(frames({BUBBLE_FIRST_FRAME + k}, 4));
    a.push_back(frames({PAGE_NARROW}, 4)); // not drawn
    const std::vector<std::vector<formats::SpriteAFrame>> tips = {
        frames({pad, left, pad, right}, tip),                          // walk and run: the pad both ways
        frames({TIP_JUMP, TIP_JUMP_DOWN}, tip),                        // jump
        frames({TIP_ATTACK, TIP_ATTACK_DOWN}, tip),                    // attack
        frames({TIP_JUMP, TIP_JUMP_DOWN, TIP_JUMP, TIP_JUMP_DOWN}, tip / 2), // jump again
        frames({TIP_JUMP, TIP_JUMP_DOWN}, tip),                        // stomp
        frames({TIP_DIAMOND}, tip),                                    // diamonds
        frames({TIP_SWITCH}, tip),                                     // a switch opens the gate
        frames({TIP_JUMP_DOWN}, tip),                                  // hold jump to float
        frames({TIP_JUMP, TIP_JUMP_DOWN, TIP_ATTACK, TIP_ATTACK_DOWN}, tip), // attack in the air
        frames({pad, up, pad, down, pad, left, pad, right}, tip),      // swim every way
        frames({TIP_STAR_COIN}, tip),                                  // star coins
        frames({TIP_COOKIE}, tip),                                     // cookie
        frames({TIP_ATTACK, TIP_ATTACK_DOWN}, tip),                    // fire balls
        frames({right, pad}, tip),                                     // let go to slow down
        frames({TIP_JUMP, TIP_JUMP_DOWN}, tip),                        // jump out of the hole
        frames({TIP_BALL}, tip),                                       // bonus ball
        frames({TIP_JUMP, TIP_JUMP_DOWN}, tip),                        // stomp the bees
        frames({TIP_CHECKPOINT}, tip),                                 // check point
        frames({SLOPE_RIGHT, SLOPE_LEFT}, tip)};                       // tilt
    a.insert(a.end(), tips.begin(), tips.end());
    return a;
}
} // namespace

Canvas::Canvas(int width, int height, uint32_t fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill)
{
}

uint32_t Canvas::at(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_width && y < m_height ? m_pixels[static_cast<size_t>(y) * m_width + x] : 0;
}

void Canvas::set(int x, int y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * m_width + x] = argb;
}

void Canvas::rect(int x, int y, int w, int h, uint32_t argb)
{
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            set(px, py, argb);
}

void Canvas::roundRect(int x, int y, int w, int h, int r, uint32_t argb)
{
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
        {
            // Distance past the inner rectangle, in the corners only.
            const float dx = std::max({0.0f, x + r - (px + 0.5f), px + 0.5f - (x + w - r)});
            const float dy = std::max({0.0f, y + r - (py + 0.5f), py + 0.5f - (y + h - r)});
            if (dx * dx + dy * dy <= static_cast<float>(r * r))
                set(px, py, argb);
        }
}

void Canvas::disc(float cx, float cy, float r, uint32_t argb)
{
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
        {
            const float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r)
                set(px, py, argb);
        }
}

void Canvas::polygon(const std::vector<std::pair<float, float>>& points, uint32_t argb)
{
    const size_t n = points.size();
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
        {
            const float x = px + 0.5f, y = py + 0.5f;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++)
            {
                const float xi = points[i].first, yi = points[i].second;
                const float xj = points[j].first, yj = points[j].second;
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            if (inside)
                set(px, py, argb);
        }
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, uint32_t argb)
{
    const float lx = x1 - x0, ly = y1 - y0;
    const float length2 = lx * lx + ly * ly;
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
        {
            const float x = px + 0.5f - x0, y = py + 0.5f - y0;
            const float t = length2 > 0 ? std::max(0.0f, std::min(1.0f, (x * lx + y * ly) / length2)) : 0.0f;
            const float dx = x - t * lx, dy = y - t * ly;
            if (dx * dx + dy * dy <= thickness * thickness / 4)
                set(px, py, argb);
        }
}

void Canvas::text(const std::u16string& s, int x, int y, int scale, uint32_t argb)
{
    const int w = PIXEL_GLYPH_WIDTH * scale;
    for (char16_t ch : s)
    {
        const std::vector<uint8_t> mask = pixelGlyphMask(ch, scale, 8);
        for (int py = 0; py < 8 * scale; ++py)
            for (int px = 0; px < w; ++px)
                if (mask[static_cast<size_t>(py) * w + px])
                    set(x + px, y + py, argb);
        x += 6 * scale;
    }
}

int Canvas::textWidth(const std::u16string& s, int scale)
{
    return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale;
}

formats::BankPicture Canvas::picture(int16_t x, int16_t y) const
{
    formats::BankPicture p;
    p.width = m_width;
    p.height = m_height;
    p.x = x;
    p.y = y;
    p.pixels = m_pixels;
    return p;
}

Canvas flag(int language)
{
    const int w = FLAG_WIDTH, h = FLAG_HEIGHT;
    Canvas c(w, h, WHITE);
    switch (language)
    {
    case 0:
    {
        // The Union Flag: blue, white and red saltires, white and red cross.
        const uint32_t blue = 0xFF012169, red = 0xFFC8102E;
        c.rect(0, 0, w, h, blue);
        c.line(0, 0, w, h, 7, WHITE);
        c.line(w, 0, 0, h, 7, WHITE);
        c.line(0, 0, w, h, 2.5f, red);
        c.line(w, 0, 0, h, 2.5f, red);
        c.rect(w / 2 - 6, 0, 12, h, WHITE);
        c.rect(0, h / 2 - 6, w, 12, WHITE);
        c.rect(w / 2 - 3, 0, 6, h, red);
        c.rect(0, h / 2 - 3, w, 6, red);
        break;
    }
    case 1: // France
        c.rect(0, 0, w / 3, h, 0xFF0055A4);
        c.rect(2 * w / 3, 0, w - 2 * w / 3, h, 0xFFEF4135);
        break;
    case 2: // Italy
        c.rect(0, 0, w / 3, h, 0xFF009246);
        c.rect(2 * w / 3, 0, w - 2 * w / 3, h, 0xFFCE2B37);
        break;
    case 3: // Germany
        c.rect(0, 0, w, h / 3, 0xFF000000);
        c.rect(0, h / 3, w, h / 3, 0xFFDD0000);
        c.rect(0, 2 * h / 3, w, h - 2 * h / 3, 0xFFFFCE00);
        break;
    case 4: // Spain
        c.rect(0, 0, w, h, 0xFFAA151B);
        c.rect(0, h / 4, w, h / 2, 0xFFF1BF00);
        break;
    default: // Japan
        c.disc(w / 2.0f, h / 2.0f, h * 0.3f, 0xFFBC002D);
        break;
    }
    // A thin grey edge, so that white flags stand out from white.
    for (int x = 0; x < w; ++x)
    {
        c.set(x, 0, 0xFF808080);
        c.set(x, h - 1, 0xFF808080);
    }
    for (int y = 0; y < h; ++y)
    {
        c.set(0, y, 0xFF808080);
        c.set(w - 1, y, 0xFF808080);
    }
    return c;
}

std::optional<formats::BankPicture> framePicture(int bank, int frame)
{
    switch (bank)
    {
    case 11:
        return hintPicture(frame);
    case 18:
        // Coins centred on their point; the last frame the empty slot.
        if (frame == 0)
            return starCoin(true, 56).picture(-28, -28);
        if (frame == 1)
        {
            // Turned a little: narrower.
            Canvas c = starCoin(true, 56);
            Canvas narrow(40, 56);
            for (int y = 0; y < 56; ++y)
                for (int x = 0; x < 40; ++x)
                    narrow.set(x, y, c.at(x * 56 / 40, y));
            return narrow.picture(-20, -28);
        }
        return starCoin(false, 56).picture(-28, -28);
    case 34:
        return countdownDigit(frame);
    case 59:
        // The page turns' and the door rooms' arrows: next, previous, and
        // the same highlighted.
        if (frame >= 7 && frame <= 10)
            return arrowButton(frame % 2 ? 1 : -1, 0, frame >= 9).picture();
        return std::nullopt;
    case 1:
        return buttonPicture(frame);
    case 9:
        return hudPicture(frame);
    case 55:
        return logoPicture(frame);
    case 57:
        return padPicture(frame);
    case 61:
        return framePieces(frame);
    default:
        return std::nullopt;
    }
}

std::vector<std::vector<formats::SpriteAFrame>> bankAnimations(int bank, int count)
{
    std::vector<std::vector<formats::SpriteAFrame>> a;
    switch (bank)
    {
    case 9:
    {
        // One animation through every frame, then animation k showing
        // frame k, up to the snowball button.
        std::vector<formats::SpriteAFrame> all;
        for (int f = 0; f < count; ++f)
            all.push_back(frames({f}, 4)[0]);
        a.push_back(all);
        for (int k = 1; k < SNOWBALL_BUTTON_ANIM; ++k)
            a.push_back(frames({k}, 4));
        a.push_back(frames({73, 74}, 6));
        return a;
    }
    case 11:
        return hintAnimations();
    case 18:
        a.push_back(frames({0, 1, 0, 1}, 4));
        a.push_back(frames({0}, 4));
        a.push_back(frames({count - 1}, 4));
        for (int k = 3; k < 12; ++k)
            a.push_back(frames({0, 1}, 4));
        return a;
    case 34:
        for (int n = 0; n < COUNTDOWN_DIGITS; ++n)
            a.push_back(frames({n}, 4));
        return a;
    case 54:
        // The closing stars twinkle through the frames, each animation from
        // its own frame.
        for (int k = 0; k < 4; ++k)
        {
            std::vector<formats::SpriteAFrame> twinkle;
            for (int f = 0; f < count; ++f)
                twinkle.push_back(frames({(f + 2 * k) % count}, 2)[0]);
            a.push_back(twinkle);
        }
        return a;
    default:
        return a;
    }
}

} // namespace sampledata
} // namespace velmora
