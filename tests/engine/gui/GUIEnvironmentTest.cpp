/*
 * Runs the GUI environment over a recording driver and checks what it sends, holds and draws:
 * focus and hover, the routing of user events, tooltips, tab order and the release of references.
 * A Fixture builds the driver, then the environment on it, and installs a receiver that notes what
 * leaves the root. Input goes in through postEventFromUser, and its effects are read from the
 * recording elements, the receiver and the driver. Tooltip tests set the clock by hand, because a
 * tooltip depends on the time since the hovered element changed.
 */
#include "CGUIEnvironment.h"
#include "CGUIStaticText.h"
#include "CRecordingVideoDriver.h"
#include "GUITestSupport.h"
#include "IGUIFontBitmap.h"
#include "IGUIStaticText.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::gui;
using core::rect;
using velmora::testing::FixedFont;
using velmora::testing::ManualClock;
using velmora::testing::RecordingElement;

namespace
{

struct RecordingReceiver : IEventReceiver
{
    bool OnEvent(const SEvent& e) override
    {
        Events.push_back(e);
        return Absorb;
    }
    std::vector<SEvent> Events;
    bool Absorb = false;
};

//! An environment over a recording driver of the given screen size.
struct Fixture
{
    explicit Fixture(core::dimension2d<s32> screen = core::dimension2d<s32>(480, 320))
        : Driver(new (MEMHINT_NONE) video::CRecordingVideoDriver(screen)),
          Env(new (MEMHINT_NONE) CGUIEnvironment(0, Driver, 0))
    {
        // The environment is given a plain pointer to a member, so the receiver has to outlive it.
        // The destructor body drops the environment before the members are destroyed, which keeps
        // that order.
        Env->setUserEventReceiver(&Receiver);
    }
    ~Fixture()
    {
        Env->drop();
        Driver->drop();
    }

    RecordingElement* add(const rect<s32>& r, s32 id = 0, IGUIElement* parent = 0)
    {
        RecordingElement* e = new (MEMHINT_NONE) RecordingElement(Env, parent ? parent : Env, id, r);
        e->drop();
        return e;
    }

    //! A tab stop with the given order.
    RecordingElement* tabStop(s32 id, s32 order, IGUIElement* parent = 0)
    {
        RecordingElement* e = add(rect<s32>(0, 0, 5, 5), id, parent);
        e->setTabStop(true);
        e->setTabOrder(order);
        return e;
    }

    bool mouse(s32 x, s32 y, EMOUSE_INPUT_EVENT action = EMIE_MOUSE_MOVED)
    {
        SEvent e{};
        e.EventType = EET_MOUSE_INPUT_EVENT;
        e.MouseInput.X = x;
        e.MouseInput.Y = y;
        e.MouseInput.Event = action;
        return Env->postEventFromUser(e);
    }

    // Must stay declared above Env: members are initialised in order of declaration, and the
    // initialiser of Env reads Driver.
    video::CRecordingVideoDriver* Driver;
    CGUIEnvironment* Env;
    RecordingReceiver Receiver;
};

using Kinds = std::vector<EGUI_EVENT_TYPE>;

} // namespace

TEST(GUIEnvironment, RootAndConstruction)
{
    Fixture f;
    IGUIElement* root = f.Env->getRootGUIElement();
    EXPECT_EQ(static_cast<IGUIElement*>(f.Env), root);
    EXPECT_EQ(EGUIET_ELEMENT, root->getType());
    EXPECT_EQ(nullptr, root->getTypeName());
    EXPECT_TRUE(root->isTabGroup());
    EXPECT_EQ(rect<s32>(0, 0, 480, 320), root->getAbsolutePosition());
    // The environment, the built-in font and its sprite bank hold the driver.
    EXPECT_EQ(4, f.Driver->getReferenceCount());
    ASSERT_NE(nullptr, f.Env->getSkin());
    EXPECT_EQ(EGST_WINDOWS_METALLIC, f.Env->getSkin()->getType());
    ASSERT_NE(nullptr, f.Env->getBuiltInFont());
    EXPECT_EQ(f.Env->getBuiltInFont(), f.Env->getSkin()->getFont());
    EXPECT_EQ(static_cast<IGUIFontBitmap*>(f.Env->getBuiltInFont())->getSpriteBank(),
              f.Env->getSkin()->getSpriteBank());
    EXPECT_EQ(nullptr, f.Env->getFocus());
    EXPECT_EQ(nullptr, f.Env->getOSOperator());

    CGUIEnvironment* bare = new (MEMHINT_NONE) CGUIEnvironment(0, 0, 0);
    EXPECT_EQ(rect<s32>(0, 0, 0, 0), bare->getAbsolutePosition());
    bare->drawAll(); // without a driver the root keeps its empty rectangle
    EXPECT_EQ(rect<s32>(0, 0, 0, 0), bare->getAbsolutePosition());
    bare->drop();
}

TEST(GUIEnvironment, FocusChangesAndVetoes)
{
    Fixture f;
    RecordingElement* a = f.add(rect<s32>(0, 0, 10, 10), 1);
    RecordingElement* b = f.add(rect<s32>(20, 0, 30, 10), 2);

    EXPECT_TRUE(f.Env->setFocus(a));
    EXPECT_EQ(Kinds{EGET_ELEMENT_FOCUSED}, a->kinds());
    EXPECT_EQ(nullptr, a->Events[0].Other);
    EXPECT_EQ(2, a->getReferenceCount());
    EXPECT_TRUE(f.Env->hasFocus(a));

    // The element that has the focus: false, nothing sent.
    a->Events.clear();
    EXPECT_FALSE(f.Env->setFocus(a));
    EXPECT_TRUE(a->Events.empty());

    // The new element vetoes: both were told, the focus stays.
    b->Veto = {EGET_ELEMENT_FOCUSED};
    EXPECT_FALSE(f.Env->setFocus(b));
    // The old focus is asked first and the new element second, so a has been told of a loss that
    // then does not happen. An element must not take FOCUS_LOST as proof that the focus is gone.
    EXPECT_EQ(Kinds{EGET_ELEMENT_FOCUS_LOST}, a->kinds());
    EXPECT_EQ(b, a->Events[0].Other);
    EXPECT_EQ(Kinds{EGET_ELEMENT_FOCUSED}, b->kinds());
    EXPECT_EQ(a, b->Events[0].Other);
    EXPECT_EQ(a, f.Env->getFocus());
    EXPECT_EQ(1, b->getReferenceCount());

    // The old focus vetoes: the new element hears nothing.
    a->Events.clear();
    b->Events.clear();
    a->Veto = {EGET_ELEMENT_FOCUS_LOST};
    EXPECT_FALSE(f.Env->setFocus(b));
    EXPECT_EQ(Kinds{EGET_ELEMENT_FOCUS_LOST}, a->kinds());
    EXPECT_TRUE(b->Events.empty());
    EXPECT_EQ(a, f.Env->getFocus());

    // setFocus(root) clears the focus, telling the old one with no other.
    a->Veto.clear();
    a->Events.clear();
    EXPECT_TRUE(f.Env->setFocus(f.Env->getRootGUIElement()));
    EXPECT_EQ(Kinds{EGET_ELEMENT_FOCUS_LOST}, a->kinds());
    EXPECT_EQ(nullptr, a->Events[0].Other);
    EXPECT_EQ(nullptr, f.Env->getFocus());
    EXPECT_EQ(1, a->getReferenceCount());
    EXPECT_FALSE(f.Env->setFocus(0)); // null is the focus already

    // The focus events reach the user receiver through the root.
    ASSERT_FALSE(f.Receiver.Events.empty());
    EXPECT_EQ(EET_GUI_EVENT, f.Receiver.Events[0].EventType);
    EXPECT_EQ(a, f.Receiver.Events[0].GUIEvent.Caller);
}

TEST(GUIEnvironment, RemoveFocus)
{
    Fixture f;
    RecordingElement* a = f.add(rect<s32>(0, 0, 10, 10), 1);
    RecordingElement* stranger = f.add(rect<s32>(20, 0, 30, 10), 2);
    EXPECT_TRUE(f.Env->removeFocus(a)); // no focus

    ASSERT_TRUE(f.Env->setFocus(a));
    a->Events.clear();
    a->Veto = {EGET_ELEMENT_FOCUS_LOST};
    EXPECT_FALSE(f.Env->removeFocus(a));
    EXPECT_EQ(Kinds{EGET_ELEMENT_FOCUS_LOST}, a->kinds());
    EXPECT_EQ(nullptr, a->Events[0].Other);
    EXPECT_EQ(a, f.Env->getFocus());

    // Named another element: the focus goes without any event.
    a->Events.clear();
    // The veto of a is still set but is not consulted: naming another element skips the request
    // altogether, where naming the focus itself sends FOCUS_LOST and obeys a refusal.
    EXPECT_TRUE(f.Env->removeFocus(stranger));
    EXPECT_TRUE(a->Events.empty());
    EXPECT_TRUE(stranger->Events.empty());
    EXPECT_EQ(nullptr, f.Env->getFocus());
    EXPECT_EQ(1, a->getReferenceCount());

    ASSERT_TRUE(f.Env->setFocus(stranger));
    EXPECT_TRUE(f.Env->removeFocus(stranger));
    EXPECT_EQ(nullptr, f.Env->getFocus());
}

TEST(GUIEnvironment, FirstPressOverAnEmptyTreeHoversTheRootOnly)
{
    Fixture f;
    EXPECT_FALSE(f.mouse(100, 50, EMIE_LMOUSE_PRESSED_DOWN));
    EXPECT_EQ(f.Env->getRootGUIElement(), f.Env->getHovered());
    EXPECT_EQ(nullptr, f.Env->getFocus());
    EXPECT_TRUE(f.Receiver.Events.empty()); // the root's HOVERED stays inside
    // The environment is its own root, so it must not count a reference to itself when it is the
    // hovered element; a count of 2 would keep it from being destroyed by the owner's drop.
    EXPECT_EQ(1, f.Env->getReferenceCount());
    EXPECT_FALSE(f.mouse(101, 50, EMIE_LMOUSE_LEFT_UP));
    EXPECT_TRUE(f.Receiver.Events.empty());
}

TEST(GUIEnvironment, HoverFollowsThePointer)
{
    Fixture f;
    RecordingElement* a = f.add(rect<s32>(0, 0, 100, 100), 1);
    RecordingElement* b = f.add(rect<s32>(200, 0, 300, 100), 2);

    f.mouse(50, 50);
    EXPECT_EQ(a, f.Env->getHovered());
    EXPECT_EQ(Kinds{EGET_ELEMENT_HOVERED}, a->kinds());
    EXPECT_EQ(2, a->getReferenceCount());
    f.mouse(60, 50); // same element: nothing new
    EXPECT_EQ(1u, a->Events.size());

    f.mouse(250, 50);
    EXPECT_EQ(b, f.Env->getHovered());
    EXPECT_EQ((Kinds{EGET_ELEMENT_HOVERED, EGET_ELEMENT_LEFT}), a->kinds());
    EXPECT_EQ(Kinds{EGET_ELEMENT_HOVERED}, b->kinds());
    EXPECT_EQ(1, a->getReferenceCount());
    ASSERT_EQ(3u, f.Receiver.Events.size());
    EXPECT_EQ(EGET_ELEMENT_LEFT, f.Receiver.Events[1].GUIEvent.EventType);
    EXPECT_EQ(b, f.Receiver.Events[2].GUIEvent.Caller);

    // Outside the root: nothing hovered, no one told.
    f.mouse(-1, 50);
    EXPECT_EQ(nullptr, f.Env->getHovered());
    EXPECT_EQ(1u, b->Events.size());
    EXPECT_EQ(1, b->getReferenceCount());
    EXPECT_EQ(3u, f.Receiver.Events.size());

    // An invisible root hides everything.
    f.mouse(250, 50);
    // Leaving the root cleared the hover without a LEFT event, so coming back is a new hover and b
    // gets a second HOVERED.
    EXPECT_EQ(2u, b->Events.size()); // hovered again
    f.Env->setVisible(false);
    f.mouse(251, 50);
    EXPECT_EQ(nullptr, f.Env->getHovered());
    EXPECT_EQ(2u, b->Events.size());
}

TEST(GUIEnvironment, PressFocusesTheHoveredElementAndRoutesToTheFocus)
{
    Fixture f;
    RecordingElement* a = f.add(rect<s32>(0, 0, 100, 100), 1);
    RecordingElement* b = f.add(rect<s32>(200, 0, 300, 100), 2);

    EXPECT_FALSE(f.mouse(50, 50, EMIE_LMOUSE_PRESSED_DOWN));
    EXPECT_EQ(a, f.Env->getFocus());
    EXPECT_EQ(1, a->MouseEvents);

    a->AbsorbMouse = true;
    EXPECT_TRUE(f.mouse(55, 50, EMIE_LMOUSE_LEFT_UP));
    // A move over b goes to the focus, a.
    EXPECT_TRUE(f.mouse(250, 50));
    // The press, the release and the move went to a. The pointer was over b for the move, but
    // mouse events follow the focus while there is one.
    EXPECT_EQ(3, a->MouseEvents);
    EXPECT_EQ(0, b->MouseEvents);

    // A press over b moves the focus there.
    b->AbsorbMouse = true;
    EXPECT_TRUE(f.mouse(250, 50, EMIE_LMOUSE_PRESSED_DOWN));
    EXPECT_EQ(b, f.Env->getFocus());
    EXPECT_EQ(1, b->MouseEvents);

    // A press on empty root clears the focus; the root answers false.
    EXPECT_FALSE(f.mouse(150, 200, EMIE_LMOUSE_PRESSED_DOWN));
    EXPECT_EQ(nullptr, f.Env->getFocus());

    // Other event types are refused.
    SEvent log{};
    log.EventType = EET_LOG_TEXT_EVENT;
    EXPECT_FALSE(f.Env->postEventFromUser(log));
    SEvent gui{};
    gui.EventType = EET_GUI_EVENT;
    EXPECT_FALSE(f.Env->postEventFromUser(gui));
}

TEST(GUIEnvironment, RootPassesElementEventsToTheUserReceiver)
{
    Fixture f;
    RecordingElement* a = f.add(rect<s32>(0, 0, 100, 100), 1);
    // With a receiver that absorbs, the return value tells the two paths apart: true means the
    // event reached the receiver, false that the root kept it.
    f.Receiver.Absorb = true;

    SEvent gui{};
    gui.EventType = EET_GUI_EVENT;
    gui.GUIEvent.Caller = a;
    // Calls the base handler, which hands the event up to the parent, here the root. The root
    // passes it on because the caller is another element; the same event with the root as caller
    // is held back.
    EXPECT_TRUE(a->IGUIElement::OnEvent(gui));
    gui.GUIEvent.Caller = f.Env;
    EXPECT_FALSE(f.Env->OnEvent(gui));
    SEvent mouse{};
    mouse.EventType = EET_MOUSE_INPUT_EVENT;
    EXPECT_FALSE(f.Env->OnEvent(mouse));
    SEvent key{};
    key.EventType = EET_KEY_INPUT_EVENT;
    EXPECT_FALSE(f.Env->OnEvent(key));
    SEvent active{};
    active.EventType = EET_WINDOW_ACTIVE_EVENT;
    EXPECT_TRUE(f.Env->OnEvent(active));
    EXPECT_EQ(2u, f.Receiver.Events.size());

    f.Env->setUserEventReceiver(0);
    EXPECT_FALSE(f.Env->OnEvent(active));
}

TEST(GUIEnvironment, TooltipAfterTheLaunchDelay)
{
    ManualClock clock;
    Fixture f;
    FixedFont* font = new FixedFont();
    f.Env->getSkin()->setFont(font);
    font->drop();
    IGUISkin* skin = f.Env->getSkin();
    skin->setSize(EGDS_TEXT_DISTANCE_X, 3);
    skin->setSize(EGDS_TEXT_DISTANCE_Y, 2);

    RecordingElement* a = f.add(rect<s32>(100, 100, 200, 200), 1);
    a->setToolTipText(L"Tip!");
    RecordingElement* silent = f.add(rect<s32>(300, 100, 400, 200), 2);

    clock.set(5000);
    f.mouse(150, 150);
    EXPECT_EQ(5000u, f.Env->getToolTipTimeBase());
    clock.set(5999);
    // 999 ms after the base is one short of the delay; the tooltip comes in the first drawAll at
    // which 1000 ms have passed, and not from the mouse event.
    f.Env->drawAll();
    EXPECT_EQ(nullptr, f.Env->getToolTip());

    clock.set(6000);
    f.Env->drawAll();
    IGUIStaticText* tip = f.Env->getToolTip();
    // The box is 24 + 2 x 3 = 30 wide and 10 + 2 x 2 = 14 high, and it ends at y 149, one above
    // the pointer. Its top is thus 135, and once the height is fitted to the text of 10 the bottom
    // is 145.
    ASSERT_NE(nullptr, tip);
    // W 24, H 10, dx 3, dy 2: the box ends just above the pointer, its
    // height then fitted to one line of text.
    EXPECT_EQ(rect<s32>(150, 150 - 14 - 1, 150 + 24 + 6, 150 - 1 - 14 + 10), tip->getAbsolutePosition());
    EXPECT_TRUE(tip->isSubElement());
    EXPECT_EQ(f.Env, tip->getParent());
    EXPECT_EQ(2, tip->getReferenceCount());
    EXPECT_EQ(skin->getColor(EGDC_TOOLTIP), tip->getOverrideColor());
    EXPECT_EQ(skin->getColor(EGDC_TOOLTIP_BACKGROUND), tip->getBackgroundColor());
    EXPECT_EQ(font, tip->getOverrideFont());
    EXPECT_STREQ(L"Tip!", tip->getText());
    EXPECT_TRUE(tip->isDrawBorderEnabled());
    EXPECT_TRUE(tip->isDrawBackgroundEnabled());
    EXPECT_TRUE(tip->isWordWrapEnabled());

    // The next frame draws it, on top, with its text in the tooltip colour.
    f.Driver->clearRecords();
    font->Draws.clear();
    f.Env->drawAll();
    EXPECT_EQ(tip, f.Env->getToolTip());
    ASSERT_EQ(1u, font->Draws.size());
    EXPECT_EQ(L"Tip!", font->Draws[0].Text);
    EXPECT_EQ(skin->getColor(EGDC_TOOLTIP), font->Draws[0].Color);
    const auto rects = f.Driver->callsOf(video::CRecordingVideoDriver::ECK_RECTANGLE_2D);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(tip->getAbsolutePosition(), rects[0].DestRect);
    EXPECT_EQ(skin->getColor(EGDC_TOOLTIP_BACKGROUND), rects[0].Colors[0]);

    // To an element without tooltip text: the tooltip goes, the base moves
    // 500 ms later, and no tooltip comes however long it hovers.
    clock.set(6100);
    tip->grab();
    f.mouse(350, 150);
    EXPECT_EQ(nullptr, f.Env->getToolTip());
    EXPECT_EQ(nullptr, tip->getParent());
    EXPECT_EQ(1, tip->getReferenceCount()); // ours alone: released by root and record
    tip->drop();
    // 5000 + 500, although the clock stands at 6100: while a tooltip is up, moving on shifts the
    // base by a fixed step. An element with text would therefore show its tooltip from 6500 on,
    // and not from 7100.
    EXPECT_EQ(5500u, f.Env->getToolTipTimeBase());
    clock.set(60000);
    f.Env->drawAll();
    EXPECT_EQ(nullptr, f.Env->getToolTip());
    EXPECT_TRUE(silent->getToolTipText().size() == 0);
}

TEST(GUIEnvironment, TooltipTimeBaseRules)
{
    ManualClock clock;
    Fixture f;
    RecordingElement* a = f.add(rect<s32>(0, 0, 10, 10), 1);
    RecordingElement* b = f.add(rect<s32>(20, 0, 30, 10), 2);
    (void)a;
    (void)b;
    struct Step
    {
        u32 now;
        s32 x;
        u32 base;
    };
    // Without a tooltip the base grows by 500 while it is greater than the
    // time since it (unsigned), and becomes now otherwise.
    const Step steps[] = {{5000, 5, 5000}, {5200, 25, 5500}, {9000, 5, 6000}, {30000, 25, 30000},
                          {30000, 25, 30000} /* same element: unchanged */, {30100, 5, 30500}};
    // x 5 lies over a and 25 over b, so the hovered element changes on each step but the fifth. At
    // 5200 the time since 5000 is 200, less than the base, and 5500 results; at 9000 it is 3500,
    // below 5500, giving 6000; at 30000 it is 24000, above 6000, so the base becomes 30000. At
    // 30100 just 100 have passed, and the base 30500 then lies ahead of the clock.
    for (const Step& s : steps)
    {
        clock.set(s.now);
        f.mouse(s.x, 5);
        EXPECT_EQ(s.base, f.Env->getToolTipTimeBase()) << s.now;
    }
}

TEST(GUIEnvironment, TooltipIsKeptInsideTheRootWhenItFits)
{
    ManualClock clock;
    Fixture f;
    FixedFont* font = new FixedFont();
    f.Env->getSkin()->setFont(font, EGDF_TOOLTIP);
    font->drop();
    RecordingElement* a = f.add(rect<s32>(400, 0, 480, 100), 1);
    a->setToolTipText(L"Tip!");
    // Pointer at (475, 5): the box (475, -6)-(503, 3) moves left by 23
    // and down by 6.
    clock.set(100);
    f.mouse(475, 5);
    clock.set(1100);
    f.Env->drawAll();
    ASSERT_NE(nullptr, f.Env->getToolTip());
    // The text is 24 wide plus 2 on either side, so the right edge 475 + 28 = 503 passes 480 by
    // 23, and 475 - 23 = 452. The top, 5 - 1 - 10 = -6, is pushed down to 0.
    EXPECT_EQ(rect<s32>(452, 0, 480, 10), f.Env->getToolTip()->getAbsolutePosition());

    // A text wider than the root stays where it is.
    RecordingElement* b = f.add(rect<s32>(0, 200, 100, 300), 2);
    b->setToolTipText(std::wstring(100, L'x').c_str());
    clock.set(5000);
    f.mouse(10, 250);
    clock.set(7000);
    f.Env->drawAll();
    ASSERT_NE(nullptr, f.Env->getToolTip());
    // 100 characters of 6 plus 4 make 604, more than the root's 480. Moving the box could not make
    // it fit, so it keeps the pointer's x of 10.
    EXPECT_EQ(rect<s32>(10, 250 - 11, 10 + 604, 250 - 11 + 10), f.Env->getToolTip()->getAbsolutePosition());
}

TEST(GUIEnvironment, NoTooltipWithoutAFont)
{
    ManualClock clock;
    Fixture f;
    RecordingElement* a = f.add(rect<s32>(0, 0, 100, 100), 1);
    a->setToolTipText(L"Tip");
    f.Env->getSkin()->setFont(0); // no built-in font either
    clock.set(10);
    f.mouse(50, 50);
    clock.set(5000);
    f.Env->drawAll();
    // The hover is long past the delay and the element has text, so the absent font alone holds
    // the tooltip back.
    EXPECT_EQ(nullptr, f.Env->getToolTip());
    f.Env->setSkin(0);
    f.Env->drawAll();
    EXPECT_EQ(nullptr, f.Env->getToolTip());
}

TEST(GUIEnvironment, TabNavigation)
{
    Fixture f;
    IGUIElement* root = f.Env;
    auto stop = [&](s32 id, s32 order, IGUIElement* parent = 0) { return f.tabStop(id, order, parent); };
    RecordingElement* e1 = stop(1, 1);
    RecordingElement* e3 = stop(3, 3);
    RecordingElement* e3b = stop(33, 3); // a tie: the first found wins
    RecordingElement* group = stop(10, 2);
    group->setTabGroup(true);
    RecordingElement* g1 = stop(11, 1, group);
    RecordingElement* g2 = stop(12, 2, group);
    RecordingElement* hidden = stop(4, 4);
    hidden->setVisible(false);
    RecordingElement* e5 = stop(5, 5);
    RecordingElement* plain = f.add(rect<s32>(0, 0, 5, 5), 6, e5); // no order: its parent's counts
    (void)e3b;

    struct Case
    {
        const char* name;
        IGUIElement* focus;
        bool reverse;
        bool groupSearch;
        IGUIElement* expected;
    };
    // The element group has order 2 but is a tab group, so an element search from e1 passes over
    // it to 3, and the reverse search from e3 passes over it to 1. The element plain has no order
    // of its own and counts as its parent e5, order 5; nothing follows that, so the search wraps
    // to e1. A focus inside group keeps the search among g1 and g2.
    const Case cases[] = {
        {"no focus: the lowest order", 0, false, false, e1},
        {"closest above, first of a tie", e1, false, false, e3},
        {"invisible skipped", e3, false, false, e5},
        {"wrap-around to the lowest", e5, false, false, e1},
        {"reverse: closest below", e3, true, false, e1},
        {"reverse wraps to the highest", e1, true, false, e5},
        {"order from the nearest ancestor", plain, false, false, e1},
        {"inside a group: exact", g1, false, false, g2},
        {"inside a group: wraps in it", g2, false, false, g1},
        {"group search finds the group", g1, false, true, group},
        {"group search from no focus", 0, false, true, group},
    };
    for (const Case& c : cases)
    {
        // Null names something other than the focus, so the focus is dropped without events and
        // each row starts from none. A row without a focus must skip setFocus, because setFocus(0)
        // then answers false and would end the test.
        f.Env->removeFocus(0);
        if (c.focus)
        {
            ASSERT_TRUE(f.Env->setFocus(c.focus)) << c.name;
        }
        EXPECT_EQ(c.expected, f.Env->getNextElement(c.reverse, c.groupSearch)) << c.name;
    }

    // Tab moves the focus; shift goes back.
    f.Env->setFocus(e1);
    SEvent tab{};
    tab.EventType = EET_KEY_INPUT_EVENT;
    tab.KeyInput.Key = KEY_TAB;
    tab.KeyInput.PressedDown = true;
    EXPECT_TRUE(f.Env->postEventFromUser(tab));
    EXPECT_EQ(e3, f.Env->getFocus());
    tab.KeyInput.Shift = true;
    EXPECT_TRUE(f.Env->postEventFromUser(tab));
    EXPECT_EQ(e1, f.Env->getFocus());
    tab.KeyInput.PressedDown = false; // a release moves nothing
    EXPECT_FALSE(f.Env->postEventFromUser(tab));
    EXPECT_EQ(e1, f.Env->getFocus());

    // Only tab groups: an element search finds nothing, a group search the
    // root when there is no group either.
    e1->remove();
    e3->remove();
    e3b->remove();
    e5->remove();
    hidden->remove();
    f.Env->removeFocus(0);
    // The group is still there, with g1 and g2 inside, but an element search that starts outside
    // does not look into it.
    EXPECT_EQ(nullptr, f.Env->getNextElement(false, false));
    group->remove();
    EXPECT_EQ(nullptr, f.Env->getNextElement(false, false));
    EXPECT_EQ(root, f.Env->getNextElement(false, true));
}

TEST(GUIEnvironment, TabNavigationWantedOrderMinusTwo)
{
    Fixture f;
    auto stop = [&](s32 id, s32 order) { return f.tabStop(id, order); };
    RecordingElement* nine = stop(1, 9);
    // This order is what the reverse search asks for in place of -2. With far gone no order
    // matches, and the search takes the highest one left, 20 over 9.
    RecordingElement* far = stop(2, 1073741824);
    RecordingElement* twenty = stop(3, 20);
    (void)nine;
    (void)twenty;
    // No focus, reverse: start -1, wanted -2 becomes 1073741824, an exact hit.
    EXPECT_EQ(far, f.Env->getNextElement(true, false));
    far->remove();
    EXPECT_EQ(twenty, f.Env->getNextElement(true, false)); // the highest
}

TEST(GUIEnvironment, DrawAllFitsTheRootToTheOrientation)
{
    Fixture f(core::dimension2d<s32>(320, 480));
    RecordingElement* corner = f.add(rect<s32>(300, 460, 320, 480), 1);
    corner->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
    EXPECT_EQ(rect<s32>(0, 0, 320, 480), f.Env->getAbsolutePosition());

    f.Driver->setOrthoOrientation(video::EOO_270);
    f.Env->drawAll();
    EXPECT_EQ(rect<s32>(0, 0, 480, 320), f.Env->getAbsolutePosition());
    EXPECT_EQ(rect<s32>(0, 0, 480, 320), f.Env->getAbsoluteClippingRect());
    // The root grew by 160 in width and lost 160 in height: 300 + 160 = 460 and 460 - 160 = 300.
    // Turning back reverses both steps and brings the element to its first place, with no drift.
    EXPECT_EQ(rect<s32>(460, 300, 480, 320), corner->getAbsolutePosition());

    f.Driver->setOrthoOrientation(video::EOO_90);
    f.Env->drawAll();
    EXPECT_EQ(rect<s32>(0, 0, 480, 320), f.Env->getAbsolutePosition());

    f.Driver->setOrthoOrientation(video::EOO_0);
    f.Env->drawAll();
    EXPECT_EQ(rect<s32>(0, 0, 320, 480), f.Env->getAbsolutePosition());
    EXPECT_EQ(rect<s32>(300, 460, 320, 480), corner->getAbsolutePosition());
}

TEST(GUIEnvironment, ClearRemovesChildrenLastToFirstWithoutFocusEvents)
{
    // Static, because a member function of a local class cannot use an automatic variable of the
    // function around it, and the destructor of Noting writes here.
    static std::vector<s32> gone;
    struct Noting : RecordingElement
    {
        using RecordingElement::RecordingElement;
        ~Noting() override { gone.push_back(getID()); }
    };
    Fixture f;
    for (s32 id = 1; id <= 3; ++id)
        (new (MEMHINT_NONE) Noting(f.Env, f.Env, id, rect<s32>(0, 0, 5, 5)))->drop();
    RecordingElement* two = static_cast<RecordingElement*>(f.Env->getElementFromId(2));
    ASSERT_TRUE(f.Env->setFocus(two));
    two->Events.clear();
    // The three elements share one rectangle, so the topmost, 3, is hovered while 2 has the focus;
    // clear has to release both of these references.
    f.mouse(1, 1);
    two->Events.clear();
    two->grab();

    f.Env->clear();
    // 2 is missing because the test still holds it. 3 was hovered and is destroyed before 1, which
    // needs the hover reference to be gone by the time that child is removed.
    EXPECT_EQ((std::vector<s32>{3, 1}), gone);
    EXPECT_TRUE(two->Events.empty());
    EXPECT_EQ(nullptr, f.Env->getFocus());
    EXPECT_EQ(nullptr, f.Env->getHovered());
    EXPECT_TRUE(f.Env->getChildren().empty());
    EXPECT_EQ(1, two->getReferenceCount());
    two->drop();
    EXPECT_EQ((std::vector<s32>{3, 1, 2}), gone);
}

TEST(GUIEnvironment, DestroyingReleasesTreeFocusHoverAndTooltip)
{
    ManualClock clock;
    video::CRecordingVideoDriver* driver = new (MEMHINT_NONE) video::CRecordingVideoDriver();
    CGUIEnvironment* env = new (MEMHINT_NONE) CGUIEnvironment(0, driver, 0);
    FixedFont* font = new FixedFont();
    env->getSkin()->setFont(font);
    IGUIStaticText* text = env->addStaticText(L"Hello", rect<s32>(10, 10, 100, 40));
    text->setToolTipText(L"More");
    IGUIStaticText* inner = env->addStaticText(L"Inner", rect<s32>(0, 0, 20, 20), false, true, text);
    (void)inner;
    text->grab();

    SEvent press{};
    press.EventType = EET_MOUSE_INPUT_EVENT;
    press.MouseInput.X = 50;
    // Inner covers 10 to 30 in absolute terms, so y 35 lands on text below it and makes text both
    // hovered and focused.
    press.MouseInput.Y = 35;
    press.MouseInput.Event = EMIE_LMOUSE_PRESSED_DOWN;
    clock.set(1);
    env->postEventFromUser(press);
    EXPECT_EQ(text, env->getFocus());
    clock.set(2000);
    env->drawAll();
    ASSERT_NE(nullptr, env->getToolTip());
    EXPECT_EQ(4, text->getReferenceCount()); // us, the root, focus, hover

    // The environment goes while the focus, the hover and a tooltip are in place. The counts of 1
    // after it show that the skin, the tooltip and the tree gave back the font, the driver and
    // text.
    env->drop();
    EXPECT_EQ(1, text->getReferenceCount());
    EXPECT_EQ(nullptr, text->getParent());
    EXPECT_EQ(1, driver->getReferenceCount());
    EXPECT_EQ(1, font->getReferenceCount());
    text->drop();
    font->drop();
    driver->drop();
}

TEST(GUIEnvironment, SkinsAndStaticTexts)
{
    Fixture f;
    IGUISkin* classic = f.Env->createSkin(EGST_WINDOWS_CLASSIC);
    EXPECT_EQ(1, classic->getReferenceCount());
    EXPECT_EQ(f.Env->getBuiltInFont(), classic->getFont());
    classic->setFont(0);
    f.Env->setSkin(classic);
    // One reference for the caller of createSkin and one for the environment. Setting the same
    // skin again must leave 2: one too few would destroy the skin at the drop below while it is in
    // use, one too many would leak it.
    EXPECT_EQ(2, classic->getReferenceCount());
    f.Env->setSkin(classic);
    EXPECT_EQ(2, classic->getReferenceCount());
    classic->drop();

    FixedFont* font = new FixedFont();
    classic->setFont(font, EGDF_BUTTON);
    EXPECT_EQ(nullptr, classic->getFont(EGDF_TOOLTIP)); // unset: font 0, null
    classic->setFont(font);
    EXPECT_EQ(font, classic->getFont(EGDF_TOOLTIP));
    // A font kind out of range falls back to the default font, as an unset one does; the colour
    // and the size out of range below give 0.
    EXPECT_EQ(font, classic->getFont((EGUI_DEFAULT_FONT)9));
    EXPECT_EQ(3, font->getReferenceCount());
    EXPECT_EQ(video::SColor(0), classic->getColor(EGDC_COUNT));
    EXPECT_EQ(0, classic->getSize((EGUI_DEFAULT_SIZE)-1));
    font->drop();

    // A static text under the root, word wrapped to its width (60 - 2 x 2).
    IGUIStaticText* t = f.Env->addStaticText(L"aaa bbb ccc dddddddddddd", rect<s32>(10, 10, 70, 100), true);
    EXPECT_EQ(f.Env, t->getParent());
    EXPECT_EQ(1, t->getReferenceCount());
    EXPECT_EQ(-1, t->getID());
    EXPECT_TRUE(t->isWordWrapEnabled());
    // 56 pixels hold nine characters of 6: aaa bbb takes 42, adding ccc would take 66, and the
    // last word at 72 goes alone on a line although it is too wide.
    EXPECT_EQ(3 * FixedFont::Height, t->getTextHeight());
    const core::array<core::stringw> lines = static_cast<CGUIStaticText*>(t)->getLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_TRUE(lines[0] == L"aaa bbb");
    EXPECT_TRUE(lines[1] == L"ccc");
    EXPECT_TRUE(lines[2] == L"dddddddddddd"); // a word wider than the line stays whole
    // With wrapping off the text is one line however wide, but a line break inside the text still
    // starts a new one.
    t->setWordWrap(false);
    EXPECT_EQ(FixedFont::Height, t->getTextHeight());
    t->setText(L"one\ntwo");
    EXPECT_EQ(2 * FixedFont::Height, t->getTextHeight());
    t->setOverrideFont(0);
    f.Env->setSkin(0);
    // With no override font and no skin there is no font to measure with, and the height is 0.
    EXPECT_EQ(0, t->getTextHeight());
}
