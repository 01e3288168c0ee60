#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "GUITestSupport.h"
#include "HeadlessGL.h"
#include "IGUIEnvironment.h"
#include "IGUISkin.h"
#include "IGUIStaticText.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"

using namespace irr;

namespace
{

struct GUIEventRecorder : IEventReceiver
{
    bool OnEvent(const SEvent& e) override
    {
        if (e.EventType == EET_GUI_EVENT)
            Events.push_back(e.GUIEvent);
        return false;
    }
    std::vector<SEvent::SGUIEvent> Events;
};

bool near(const std::array<unsigned char, 4>& p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 4 && std::abs(p[1] - g) < 4 && std::abs(p[2] - b) < 4;
}

} // namespace

// A touch goes from SDL through the device into the GUI environment, which
// hovers and focuses the static text under it; a second later of engine time
// the text's tooltip is drawn above the finger on the GL ES driver.
TEST(GUIRoad, TouchHoversAndFocusesAndTheTooltipIsDrawn)
{
    velmora::testing::ManualClock clock;
    GUIEventRecorder receiver;
    IrrlichtDevice* device =
        createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32, false, false, false, &receiver);
    ASSERT_NE(device, nullptr);
    device->run();
    video::IVideoDriver* driver = device->getVideoDriver();
    gui::IGUIEnvironment* env = device->getGUIEnvironment();
    ASSERT_NE(env, nullptr);

    velmora::testing::FixedFont* font = new velmora::testing::FixedFont();
    env->getSkin()->setFont(font);
    font->drop();
    const video::SColor background(255, 200, 40, 90);
    env->getSkin()->setColor(gui::EGDC_TOOLTIP_BACKGROUND, background);

    gui::IGUIStaticText* text = env->addStaticText(L"Press", core::rect<s32>(20, 100, 200, 140));
    text->setToolTipText(L"Tip");

    SDL_Event e;
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 50;
    e.button.y = 130;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    clock.set(40);
    ASSERT_TRUE(device->run());

    EXPECT_EQ(text, env->getFocus());
    ASSERT_EQ(2u, receiver.Events.size());
    EXPECT_EQ(gui::EGET_ELEMENT_HOVERED, receiver.Events[0].EventType);
    EXPECT_EQ(text, receiver.Events[0].Caller);
    EXPECT_EQ(gui::EGET_ELEMENT_FOCUSED, receiver.Events[1].EventType);
    EXPECT_EQ(text, receiver.Events[1].Caller);

    // A second of engine time later a frame launches the tooltip; the next
    // frame draws it.
    clock.set(1039);
    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    env->drawAll();
    EXPECT_TRUE(driver->endScene());
    clock.set(1040);
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    env->drawAll();
    EXPECT_TRUE(driver->endScene());

    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    env->drawAll();
    const velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());

    // "Tip" is 18 x 10 in the test font: the box (50, 119)-(72, 129), framed
    // by one pixel, ends just above the finger at (50, 130).
    ASSERT_EQ(480, pixels.height);
    EXPECT_TRUE(near(pixels.at(60, 124), 200, 40, 90));
    EXPECT_TRUE(near(pixels.at(70, 127), 200, 40, 90));
    EXPECT_TRUE(near(pixels.at(60, 131), 0, 0, 0));  // below: the text has no background
    EXPECT_TRUE(near(pixels.at(60, 116), 0, 0, 0));  // above the box
    EXPECT_TRUE(near(pixels.at(75, 124), 0, 0, 0));  // right of it
    EXPECT_FALSE(near(pixels.at(50, 124), 200, 40, 90)); // its frame

    device->drop();
}

namespace
{
//! Whether any pixel in the rectangle has red above 64 (ink).
bool inkIn(const velmora::testing::RGBAPixels& p, const core::rect<s32>& r)
{
    for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; ++y)
        for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; ++x)
            if (p.at(x, y)[0] > 64)
                return true;
    return false;
}

//! Pixels with ink outside the rectangle.
int inkOutside(const velmora::testing::RGBAPixels& p, const core::rect<s32>& r)
{
    int n = 0;
    for (s32 y = 0; y < p.height; ++y)
        for (s32 x = 0; x < p.width; ++x)
            if (!r.isPointInside(core::position2di(x, y)) && (p.at(x, y)[0] | p.at(x, y)[1] | p.at(x, y)[2]) != 0)
                ++n;
    return n;
}

velmora::testing::RGBAPixels drawFrame(video::IVideoDriver* driver, const std::function<void()>& draw)
{
    velmora::testing::clearColourBuffer();
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    draw();
    velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
    driver->endScene();
    return pixels;
}
} // namespace

// The skin's font is the built-in one: "Velmora" in white on black puts ink
// in every letter's box and nowhere outside the text's measured box; a clip
// cuts it.
TEST(GUIRoad, BuiltInFontDrawsText)
{
    IrrlichtDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    gui::IGUIFont* font = device->getGUIEnvironment()->getSkin()->getFont();
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font, device->getGUIEnvironment()->getBuiltInFont());

    const core::dimension2d<s32> dim = font->getDimension(L"Velmora");
    EXPECT_EQ(16, dim.Height);
    const core::position2di at(40, 60);
    const core::rect<s32> box(at, dim);
    const video::SColor white(255, 255, 255, 255);

    velmora::testing::RGBAPixels p =
        drawFrame(driver, [&]() { font->draw(L"Velmora", core::rect<s32>(40, 60, 300, 100), white); });
    EXPECT_EQ(0, inkOutside(p, box));
    s32 x = at.X;
    for (const wchar_t* c = L"Velmora"; *c; ++c)
    {
        const wchar_t letter[2] = {*c, 0};
        const s32 w = font->getDimension(letter).Width;
        EXPECT_TRUE(inkIn(p, core::rect<s32>(x, at.Y, x + w, at.Y + dim.Height))) << (char)*c;
        x += w;
    }
    // Full ink is white: the colour modulates a white texture.
    bool sawWhite = false;
    for (s32 y = box.UpperLeftCorner.Y; y < box.LowerRightCorner.Y; ++y)
        for (s32 xx = box.UpperLeftCorner.X; xx < box.LowerRightCorner.X; ++xx)
            if (p.at(xx, y)[0] > 240 && p.at(xx, y)[1] > 240 && p.at(xx, y)[2] > 240)
                sawWhite = true;
    EXPECT_TRUE(sawWhite);

    // Clipped to the left half.
    const core::rect<s32> clip(at.X, at.Y, at.X + dim.Width / 2, at.Y + dim.Height);
    p = drawFrame(driver, [&]() { font->draw(L"Velmora", core::rect<s32>(40, 60, 300, 100), white, false, false, &clip); });
    EXPECT_EQ(0, inkOutside(p, clip));
    EXPECT_TRUE(inkIn(p, clip));

    device->drop();
}

// A tooltip in the built-in font shows its text over its background.
TEST(GUIRoad, TooltipShowsItsText)
{
    velmora::testing::ManualClock clock;
    IrrlichtDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    gui::IGUIEnvironment* env = device->getGUIEnvironment();
    env->getSkin()->setColor(gui::EGDC_TOOLTIP, video::SColor(255, 255, 255, 255));
    env->getSkin()->setColor(gui::EGDC_TOOLTIP_BACKGROUND, video::SColor(255, 0, 0, 160));
    gui::IGUIStaticText* text = env->addStaticText(L"", core::rect<s32>(0, 100, 320, 200));
    text->setToolTipText(L"Hello");

    SEvent move{};
    move.EventType = EET_MOUSE_INPUT_EVENT;
    move.MouseInput.X = 100;
    move.MouseInput.Y = 150;
    move.MouseInput.Event = EMIE_MOUSE_MOVED;
    env->postEventFromUser(move);
    clock.set(1000);
    drawFrame(driver, [&]() { env->drawAll(); });
    const velmora::testing::RGBAPixels p = drawFrame(driver, [&]() { env->drawAll(); });

    // Above the pointer: the blue background with white letters on it.
    const core::dimension2d<s32> dim = env->getSkin()->getFont(gui::EGDF_TOOLTIP)->getDimension(L"Hello");
    int blue = 0, white = 0;
    for (s32 y = 150 - dim.Height - 1; y < 150 - 1; ++y)
        for (s32 x = 100; x < 100 + dim.Width; ++x)
        {
            const auto c = p.at(x, y);
            blue += c[0] < 16 && c[2] > 150;
            white += c[0] > 240 && c[1] > 240 && c[2] > 240;
        }
    EXPECT_GT(blue, 0);
    EXPECT_GT(white, 0);
    EXPECT_TRUE(near(p.at(100, 160), 0, 0, 0)); // below the pointer
    device->drop();
}
