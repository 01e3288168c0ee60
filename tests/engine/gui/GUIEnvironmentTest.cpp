#include "CGUIEnvironment.h"

#include "irrMemHint.h"

#include <gtest/gtest.h>

using namespace irr;

TEST(GUIEnvironment, WithoutElementsNothingIsAbsorbed)
{
    gui::CGUIEnvironment* gui = new (MEMHINT_NONE) gui::CGUIEnvironment(0, 0, 0);
    EXPECT_EQ(gui->getReferenceCount(), 1);

    struct Receiver : IEventReceiver
    {
        bool OnEvent(const SEvent&) override { return true; }
    } receiver;
    gui->setUserEventReceiver(&receiver);

    for (EEVENT_TYPE type : {EET_GUI_EVENT, EET_MOUSE_INPUT_EVENT, EET_KEY_INPUT_EVENT, EET_LOG_TEXT_EVENT,
                             EET_WINDOW_ACTIVE_EVENT})
    {
        SEvent event{};
        event.EventType = type;
        if (type == EET_KEY_INPUT_EVENT)
        {
            event.KeyInput.Key = KEY_TAB;
            event.KeyInput.PressedDown = true;
        }
        EXPECT_FALSE(gui->postEventFromUser(event)) << type;
    }
    gui->drop();
}
