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
    return std::nullopt;
}

std::optional<formats::BankPicture> padPicture(int f)
{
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

} // namespace sampledata
} // namespace velmora
