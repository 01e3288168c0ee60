// The touch button's machine step by step, its drawing through the paint
// recorder, and the page base's selection, command and touch handling.
#include <gtest/gtest.h>

#include <vector>

#include "MenuFixture.h"
#include "MenuItem.h"
#include "PaintRecorder.h"
#include "zqMenu.h"

using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;

namespace
{

// These tests step a touch button's animation, compare what it paints with expected records, and
// drive the page base through touches, selection and commands. The machine tests call Update and
// collect a Step after each call, so a whole animation is compared as one list. SetPosOffsetX
// starts the motion: with true the button slides in and then bounces, with false it bounces first
// and then slides. The drawing tests set the fields directly and call Render inside a
// PaintRecorder's scope. The page tests use a small zqMenu subclass that supplies its own item
// arrays.
struct Step
{
    int state;
    int offset;
    int scale;
    int glow;
    bool selected;
};

// EXPECT_EQ on vectors of Step needs this operator, and the stream operator below makes a failed
// comparison readable.
bool operator==(const Step& a, const Step& b)
{
    return a.state == b.state && a.offset == b.offset && a.scale == b.scale && a.glow == b.glow &&
           a.selected == b.selected;
}

std::ostream& operator<<(std::ostream& out, const Step& s)
{
    return out << "{state " << s.state << ", offset " << s.offset << ", scale " << s.scale << ", glow " << s.glow
               << (s.selected ? ", selected}" : "}");
}

// The state is recorded after each Update, so the first entry is the result of the first step and
// not the starting state.
std::vector<Step> run(MenuItem& item, int steps)
{
    std::vector<Step> out;
    for (int i = 0; i < steps; ++i)
    {
        item.Update(16);
        out.push_back({item.m_animState, item.m_offsetX, item.m_scaleX, item.m_glowAlpha, item.m_isSelected});
    }
    return out;
}

TEST(MenuItemMachine, PageEnterSlidesInBouncesElevenStepsAndRests)
{
    MenuItem item;
    item.SetPosOffsetX(-450, 50, true);
    EXPECT_EQ(item.m_animState, MENU_ITEM_SLIDE);
    // Nine steps of sliding, eleven of bouncing and one at rest make 21.
    const std::vector<Step> steps = run(item, 21);
    std::vector<Step> expected;
    // Eight steps from -400 to -50, still in the slide state and at full scale.
    for (int k = 1; k < 9; ++k)
        expected.push_back({1, -450 + 50 * k, 100, 200, false});
    expected.push_back({2, 0, 100, 200, false}); // the ninth step reaches 0
    // The scale drops to 80, climbs to 120 and returns to 100 in tens. Each turning point is held
    // for one more step: 80 is reached in state 2 and the next step only changes the state to 3.
    const int scales[11] = {90, 80, 80, 90, 100, 110, 120, 120, 110, 100, 100};
    const int states[11] = {2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 5};
    for (int k = 0; k < 11; ++k)
        expected.push_back({states[k], 0, scales[k], 200, false});
    // One step more than the bounce needs, to show that state 5 changes nothing further.
    expected.push_back({5, 0, 100, 200, false});
    EXPECT_EQ(steps, expected);
}

TEST(MenuItemMachine, PressOnACommandBouncesWithAFadingRippleThenSlidesOutUnhighlighted)
{
    MenuItem item;
    item.m_isCommand = true;
    item.SetPosOffsetX(450, -50, false);
    // On a command item the call itself sets the highlight, before any Update.
    EXPECT_TRUE(item.m_isSelected);
    EXPECT_EQ(item.m_glowAlpha, 200);
    EXPECT_EQ(item.m_animState, MENU_ITEM_SHRINK);
    const std::vector<Step> steps = run(item, 21);
    const int scales[11] = {90, 80, 80, 90, 100, 110, 120, 120, 110, 100, 100};
    const int states[11] = {2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 1};
    // The glow falls by 40 a step from 200 and stops at 0 after the fifth, while the bounce is
    // still under way.
    const int glows[11] = {160, 120, 80, 40, 0, 0, 0, 0, 0, 0, 0};
    std::vector<Step> expected;
    for (int k = 0; k < 11; ++k)
        expected.push_back({states[k], 450, scales[k], glows[k], true});
    // The slide only begins after the bounce, so the offset stays at 450 for eleven steps and then
    // runs from 400 down to 50.
    for (int k = 1; k < 9; ++k)
        expected.push_back({1, 450 - 50 * k, 100, 0, true});
    // Arriving at 0 leads straight to rest with no second bounce, and the highlight goes out on
    // that same step.
    expected.push_back({5, 0, 100, 0, false});
    expected.push_back({5, 0, 100, 0, false});
    EXPECT_EQ(steps, expected);
}

TEST(MenuItemMachine, ARestingSlideStaysInStateOne)
{
    struct Case
    {
        // A slide needs both a distance and a speed. With either at 0 the item does not move, and
        // it does not count as having arrived.
        int offset, speed;
    } cases[] = {{120, 0}, {0, 30}};
    for (const Case& c : cases)
    {
        MenuItem item;
        item.SetPosOffsetX(c.offset, c.speed, false);
        // Set by hand, so that the item starts in the slide state whatever the call above chose.
        item.m_animState = MENU_ITEM_SLIDE;
        run(item, 30);
        EXPECT_EQ(item.m_animState, MENU_ITEM_SLIDE);
        EXPECT_EQ(item.m_offsetX, c.offset);
    }
    // A slide that overshoots ends on 0 in either direction.
    MenuItem right;
    right.SetPosOffsetX(-70, 50, true);
    // The first step goes from -70 to -20. The second would reach 30, which is past the target, so
    // the offset is set to 0 and the bounce starts.
    run(right, 2);
    EXPECT_EQ(right.m_offsetX, 0);
    EXPECT_EQ(right.m_animState, MENU_ITEM_SHRINK);
}

TEST(MenuItemMachine, ACommandWaitingBlinksEveryFifthStep)
{
    MenuItem item;
    item.m_isCommand = true;
    item.m_delay = 10;
    std::vector<bool> selected;
    std::vector<int> states;
    for (int k = 0; k < 10; ++k)
    {
        // The delay counts calls and not milliseconds, so it runs down even with a time of 0.
        item.Update(0);
        selected.push_back(item.m_isSelected);
        states.push_back(item.m_animState);
    }
    // Five steps lit and five dark fill the delay of 10, and the tenth step also starts the slide.
    EXPECT_EQ(selected, std::vector<bool>({true, true, true, true, true, false, false, false, false, false}));
    EXPECT_EQ(states, std::vector<int>({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

    MenuItem now;
    now.m_isCommand = true;
    // With no delay, the first Update both highlights the command and starts its slide.
    now.Update(0);
    EXPECT_TRUE(now.m_isSelected);
    EXPECT_EQ(now.m_animState, MENU_ITEM_SLIDE);

    // A plain button waits without blinking.
    MenuItem plain;
    plain.m_delay = 5;
    run(plain, 5);
    EXPECT_FALSE(plain.m_isSelected);
    EXPECT_EQ(plain.m_animState, MENU_ITEM_SLIDE);
}

TEST(MenuItemMachine, VerticalOffsetIsStoredOnly)
{
    MenuItem item;
    item.m_isCommand = true;
    item.SetPosOffsetY(40, -5, false);
    // The vertical state follows the last argument just as the horizontal one does: 2 when the
    // bounce comes first, 1 when the slide does.
    EXPECT_EQ(item.m_animStateY, 2);
    EXPECT_TRUE(item.m_isSelected);
    run(item, 5);
    // Five updates at a speed of -5 leave the offset at 40, because Update does not move it
    // vertically.
    EXPECT_EQ(item.m_offsetY, 40);
    item.SetPosOffsetY(10, 5, true);
    EXPECT_EQ(item.m_animStateY, 1);
}

// ---- Drawing ----------------------------------------------------------------------

class MenuItemRender : public velmora::testing::MenuTest
{
protected:
    // A visible button at 100, 80. Both looks use the same sprite, so the frame number, 3 or 4,
    // tells which of them was drawn.
    MenuItem button()
    {
        MenuItem b;
        b.m_x = 100;
        b.m_y = 80;
        b.m_sprite = Game->m_pSprites[1];
        b.m_spriteSelected = Game->m_pSprites[1];
        b.m_frame = 3;
        b.m_frameSelected = 4;
        b.m_isVisible = true;
        return b;
    }
    // Builds the record expected for one scaled frame. Sprite, anchor and the extended flag are
    // the same in all these cases, so the tests spell out only what varies.
    static PaintRecord frame(int index, int x, int y, int scaleX, int scaleY, uint32_t colour)
    {
        PaintRecord r;
        r.kind = PAINT_CALL_FRAME;
        r.sprite = 1;
        r.index = index;
        r.x = x;
        r.y = y;
        r.anchor = 3;
        r.ext = true;
        r.colour = colour;
        r.scaleX = scaleX;
        r.scaleY = scaleY;
        return r;
    }
};

TEST_F(MenuItemRender, RippleWidensAsItFadesAndThePressedLookFollows)
{
    MenuItem b = button();
    b.m_isCommand = true;
    b.SetPosOffsetX(30, -10, false);
    b.m_scaleX = 90;
    b.m_scaleY = 95;
    {
        PaintRecorder paints;
        b.Render();
        // The ripple is painted first, so it lies under the button. Its alpha is the glow, 200 or
        // 0xC8, and its scale fits 100 + (255 - 200) * 100 / 255 = 121, the same both ways
        // whatever the button's own 90 by 95. X is 100 plus the offset of 30.
        EXPECT_EQ(paints.Records, std::vector<PaintRecord>({frame(4, 130, 80, 121, 121, 0xC8FFFFFF),
                                                            frame(4, 130, 80, 90, 95, 0xFFFFFFFF)}));
    }
    b.m_glowAlpha = 0;
    b.m_animState = MENU_ITEM_SETTLE;
    {
        PaintRecorder paints;
        b.Render();
        // With the glow at 0 the ripple is twice the size and fully transparent, yet it is still
        // sent to the painter.
        EXPECT_EQ(paints.Records, std::vector<PaintRecord>({frame(4, 130, 80, 200, 200, 0x00FFFFFF),
                                                            frame(4, 130, 80, 90, 95, 0xFFFFFFFF)}));
    }
    // Sliding (state 1) or resting there is no ripple.
    b.m_animState = MENU_ITEM_SLIDE;
    {
        PaintRecorder paints;
        b.Render();
        EXPECT_EQ(paints.Records, std::vector<PaintRecord>({frame(4, 130, 80, 90, 95, 0xFFFFFFFF)}));
    }
}

TEST_F(MenuItemRender, ScaleIconAndCaption)
{
    MenuItem b = button();
    b.m_scaleX = 80;
    b.m_scaleY = 120;
    b.m_offsetY = 6;
    b.m_iconSprite = Game->m_pSprites[1];
    b.m_iconFrame = 9;
    b.m_iconScale = 50;
    b.m_textId = 20;
    b.m_textOffsetX = -4;
    b.m_textOffsetY = 7;
    b.m_font = 3;

    PaintRecord caption;
    caption.kind = PAINT_CALL_STRING;
    caption.font = 3;
    caption.textId = 20;
    caption.text = L"Yes";
    // The caption adds its own offset to the button's: 100 - 4 = 96 across, and 80 + 6 + 7 = 93
    // down.
    caption.x = 96;
    caption.y = 93;
    caption.anchor = 3;
    {
        // Neither entering nor a command: drawn at 100 %.
        PaintRecorder paints;
        b.Render();
        EXPECT_EQ(paints.Records, std::vector<PaintRecord>({frame(3, 100, 86, 100, 100, 0xFFFFFFFF),
                                                            frame(9, 100, 86, 50, 50, 0xFFFFFFFF), caption}));
    }
    // With this flag set the stored scale counts. The icon's 50 % is taken of each axis, so 80 and
    // 120 become 40 and 60.
    b.m_slideFirst = true;
    caption.scaleX = 80;
    caption.scaleY = 120;
    {
        PaintRecorder paints;
        b.Render();
        EXPECT_EQ(paints.Records, std::vector<PaintRecord>({frame(3, 100, 86, 80, 120, 0xFFFFFFFF),
                                                            frame(9, 100, 86, 40, 60, 0xFFFFFFFF), caption}));
    }
}

TEST_F(MenuItemRender, HighlightSwapsTheBigRedAndBlueFonts)
{
    struct Case
    {
        int font;
        bool selected;
        int drawn;
    } cases[] = {{2, true, 7}, {7, true, 2}, {3, true, 3}, {2, false, 2}, {7, false, 7}};
    // Fonts 2 and 7 change places only while the item is highlighted, and font 3 has no partner
    // and stays as it is.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.font);
        MenuItem b = button();
        // Without sprites the caption is the only thing painted, so a single record is expected.
        b.m_sprite = b.m_spriteSelected = nullptr;
        b.m_textId = 21;
        b.m_font = c.font;
        b.m_isSelected = c.selected;
        PaintRecorder paints;
        b.Render();
        ASSERT_EQ(paints.Records.size(), 1u);
        EXPECT_EQ(paints.Records[0].font, c.drawn);
        EXPECT_EQ(paints.Records[0].text, L"No");
    }
}

TEST_F(MenuItemRender, AnimationLooksAndWhatDrawsNothing)
{
    MenuItem b = button();
    b.m_isAnimation = true;
    // With m_isAnimation set, m_frame picks an animation and not a frame. The fixture's bank 1
    // holds just one, number 0.
    b.m_frame = 0;
    {
        PaintRecorder paints;
        b.Render();
        ASSERT_EQ(paints.Records.size(), 1u);
        EXPECT_EQ(paints.Records[0].kind, PAINT_CALL_ANIMATION);
        EXPECT_EQ(paints.Records[0].index, 0);
        EXPECT_TRUE(paints.Records[0].loop);
        EXPECT_EQ(paints.Records[0].anchor, 3);
    }
    // Invisible: no look, icon or caption, though it still animates.
    b.m_isVisible = false;
    // The icon and caption are filled in so that only the visibility flag can account for the
    // empty recording.
    b.m_iconSprite = Game->m_pSprites[1];
    b.m_textId = 20;
    b.SetPosOffsetX(-20, 10, true);
    {
        PaintRecorder paints;
        b.Render();
        b.Update(0);
        EXPECT_TRUE(paints.Records.empty());
        EXPECT_EQ(b.m_offsetX, -10);
    }
    // No caption without text packs or with id -1.
    b.m_isVisible = true;
    // The sprite and icon are taken away, so any record left would have to be the caption.
    b.m_sprite = nullptr;
    b.m_iconSprite = nullptr;
    StringManager empty;
    Game->m_pStringManager = &empty;
    {
        PaintRecorder paints;
        b.Render();
        EXPECT_TRUE(paints.Records.empty());
    }
    // The local manager ends with this test, so the fixture's own is put back. It also has its
    // packs loaded, so the id of -1 alone must keep the caption away below.
    Game->m_pStringManager = &Text;
    b.m_textId = -1;
    {
        PaintRecorder paints;
        b.Render();
        EXPECT_TRUE(paints.Records.empty());
    }
}

// ---- The page base ------------------------------------------------------------------

class Page : public zqMenu
{
public:
    // The arrays and their counts are filled in here, as a real page would do. There are always
    // two extra items, whatever the count of buttons.
    Page(bool touchSelects, int count) : zqMenu(5, touchSelects)
    {
        m_items = new MenuItem[count];
        m_itemCount = count;
        m_extraItems = new MenuItem[2];
        m_extraItemCount = 2;
    }
    // The page allocated both arrays, so it also frees them.
    ~Page() override
    {
        delete[] m_items;
        delete[] m_extraItems;
    }
    // The buttons come first and the two extras last, so a page of three buttons gives five flags.
    std::vector<bool> selected() const
    {
        std::vector<bool> out;
        for (int i = 0; i < m_itemCount; ++i)
            out.push_back(m_items[i].m_isSelected);
        for (int i = 0; i < m_extraItemCount; ++i)
            out.push_back(m_extraItems[i].m_isSelected);
        return out;
    }
};

TEST(ZqMenu, DefaultItemAndFields)
{
    Page page(true, 3);
    ASSERT_NE(page.m_pDefaultItem, nullptr);
    const MenuItem& d = *page.m_pDefaultItem;
    EXPECT_EQ(d.m_x, 240);
    EXPECT_EQ(d.m_y, 48);
    EXPECT_TRUE(d.m_isVisible);
    EXPECT_EQ(d.m_sprite, nullptr);
    // An id of -1 stands for no caption, so the default item shows no text until a page gives it
    // some.
    EXPECT_EQ(d.m_textId, -1);
    EXPECT_EQ(d.m_font, 3);
    EXPECT_EQ(d.m_anchor, 3);
    EXPECT_EQ(d.m_glowAlpha, 200);
    EXPECT_EQ(page.m_actionTime, -1);
    EXPECT_EQ(page.m_pCommandItem, nullptr);
    EXPECT_EQ(page.m_pRequestedPage, nullptr);
    EXPECT_EQ(page.m_pTitleItem, nullptr);
    EXPECT_FALSE(page.m_isReady);
    EXPECT_FALSE(page.m_isActive);
}

TEST(ZqMenu, TouchesSelectByRectangleIdOnlyWithinTheButtons)
{
    Page page(true, 3);
    page.OnMouseEnter(0, 0, 2, true);
    EXPECT_EQ(page.selected(), std::vector<bool>({false, false, true, false, false}));
    EXPECT_EQ(page.m_selected, 2);
    // Ids 3 and 4 are where the extras would come if numbering ran on after the buttons. They must
    // be ignored like -1, so that a touch never reaches past m_items.
    for (int id : {-1, 3, 4})
    {
        page.OnMouseEnter(0, 0, id, true);
        page.OnMouseLeave(id, true);
        page.OnMouseAction(0, 0, id, true);
    }
    EXPECT_EQ(page.selected(), std::vector<bool>({false, false, true, false, false}));
    // Entering another button moves the highlight, so the old one is cleared in the same call.
    page.OnMouseEnter(0, 0, 1, true);
    EXPECT_EQ(page.selected(), std::vector<bool>({false, true, false, false, false}));
    page.OnMouseAction(0, 0, 1, false);
    EXPECT_EQ(page.selected(), std::vector<bool>({false, false, false, false, false}));
    // The highlight is gone, but m_selected still remembers the last button touched.
    EXPECT_EQ(page.m_selected, 1);
    page.OnMouseEnter(0, 0, 0, true);
    page.OnMouseLeave(0, false);
    EXPECT_EQ(page.selected(), std::vector<bool>({false, false, false, false, false}));

    // A page built with touchSelects false ignores the touch entirely, and m_selected keeps its
    // initial 0.
    Page still(false, 3);
    still.OnMouseEnter(0, 0, 1, true);
    EXPECT_EQ(still.selected(), std::vector<bool>({false, false, false, false, false}));
    EXPECT_EQ(still.m_selected, 0);
}

TEST(ZqMenu, SelectionAndCommandItems)
{
    Page page(false, 3);
    page.SelectItem(1);
    // One past the last button: the call is ignored and the earlier selection stays.
    page.SelectItem(3);
    EXPECT_EQ(page.selected(), std::vector<bool>({false, true, false, false, false}));
    // Set directly, since SelectItem reaches only the buttons, while UnSelectAllItem has to clear
    // the extras too.
    page.m_extraItems[1].m_isSelected = true;
    page.UnSelectAllItem();
    EXPECT_EQ(page.selected(), std::vector<bool>({false, false, false, false, false}));

    page.SetCommandItem(&page.m_items[0]);
    // Naming a new command takes the flag off the previous one, so there is one command at a time.
    page.SetCommandItem(&page.m_items[2]);
    EXPECT_FALSE(page.m_items[0].m_isCommand);
    EXPECT_TRUE(page.m_items[2].m_isCommand);
    EXPECT_EQ(page.GetCommandItem(), &page.m_items[2]);
    page.SetCommandItem(nullptr);
    EXPECT_FALSE(page.m_items[2].m_isCommand);
    // Two flags are set behind the page's back. CleanCommandItem must sweep both arrays and not
    // just the item it has on record.
    page.m_items[1].m_isCommand = true;
    page.m_extraItems[0].m_isCommand = true;
    page.SetCommandItem(&page.m_items[1]);
    page.CleanCommandItem();
    EXPECT_FALSE(page.m_items[1].m_isCommand);
    EXPECT_FALSE(page.m_extraItems[0].m_isCommand);
    EXPECT_EQ(page.GetCommandItem(), nullptr);
}

TEST(ZqMenu, UpdateStepsEveryItemAndResetRunsInitAgain)
{
    struct Counting : Page
    {
        Counting() : Page(true, 2) {}
        void Init() override { ++Inits; }
        int Inits = 0;
    } page;
    MenuItem title;
    page.m_pTitleItem = &title;
    // Six items: the title, the default item, two buttons and two extras.
    MenuItem* all[] = {&title, page.m_pDefaultItem, &page.m_items[0], &page.m_items[1], &page.m_extraItems[0],
                       &page.m_extraItems[1]};
    for (MenuItem* item : all)
        item->SetPosOffsetX(-20, 10, true);
    page.Update(16);
    // Each item moved exactly one step of 10. An item updated twice would already be at 0.
    for (MenuItem* item : all)
        EXPECT_EQ(item->m_offsetX, -10);
    // The title was declared after the page and so is destroyed before it. Taking it off here
    // keeps the page from holding a dead pointer.
    page.m_pTitleItem = nullptr;
    page.Reset();
    // Reset calls Init through the virtual function, and the count of 1 also shows that Update did
    // not call it.
    EXPECT_EQ(page.Inits, 1);
}

} // namespace
