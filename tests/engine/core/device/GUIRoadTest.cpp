#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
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
