// The credits page: the version put into the text, the scroll limit and its
// steps, the finger holding and dragging the text, back popping the page in
// the frame of its release, and the box and the clipped text on screen.
#include <gtest/gtest.h>

#include <string>

#include "ASprite.h"
#include "MenuPage_About.h"
#include "OptionPagesFixture.h"

using velmora::testing::currentRect;

namespace
{

const uint32_t k_creditsColour = 0xFF2040E0;

// Ten words that each need a line of their own at 320 pixels (6-pixel glyphs).
std::u16string tenLines()
{
    std::u16string text;
    for (int i = 0; i < 10; ++i)
        text += (i ? u" " : u"") + std::u16string(45, static_cast<char16_t>(u'a' + i));
    return text;
}

class AboutPageTest : public velmora::testing::OptionPageTest
{
protected:
    void addFiles(velmora::testing::GameFiles& files) override
    {
        auto font = velmora::formats::BitmapFont::uniform(200, 6, 8);
        for (auto& glyph : font.glyphs)
            glyph.colour = k_creditsColour;
        files.font(0, font);
        files.texts({{13, u"About"}, {44, tenLines()}});
    }
    void SetUp() override
    {
        OptionPageTest::SetUp();
        if (HasFatalFailure())
            return;
        Game->LoadSprite(0);
        ASSERT_NE(Game->m_pSprites[0], nullptr);
        setLineHeight(12, 0);
    }
    void setLineHeight(int height, int spacing)
    {
        Game->m_pSprites[0]->m_nLineHeight = height;
        Game->m_pSprites[0]->m_nLineSpacing = spacing;
    }
    MenuPage_About* about() const { return static_cast<MenuPage_About*>(page(MENU_PAGE_ABOUT)); }
    void enter()
    {
        frontEnd();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_EXTRA));
        Menus->PushPage(about());
    }
};

TEST(AboutVersionTest, TheFirstPercentAndTheCharacterAfterItBecomeTheVersion)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* built;
    } cases[] = {
        {L"A%xB", L"A1.0.3B"},   {L"%x end", L"1.0.3 end"}, {L"end%", L"end1.0.3"},
        {L"a%b%c", L"a1.0.3%c"}, {L"no mark", L"no mark"},  {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(MenuPage_About::PutVersion(c.text).c_str()), std::wstring(c.built)) << c.text;
}

TEST_F(AboutPageTest, TheTextRisesOnePixelAnUpdateAndStartsAgainPastTheLimit)
{
    enter();
    EXPECT_EQ(about()->m_scrollLimit, 12 * (11 + 19));
    EXPECT_EQ(about()->m_scroll, 0);
    frames(360);
    EXPECT_EQ(about()->m_scroll, -360);
    frame();
    EXPECT_EQ(about()->m_scroll, 0);
    // Ready at once: the whole screen and back are on.
    EXPECT_TRUE(currentRect(21)->enabled);
    EXPECT_TRUE(currentRect(6)->enabled);
}

TEST_F(AboutPageTest, AFingerHoldsTheTextAndDragsItBackToTheStartPastEitherEnd)
{
    enter();
    frames(10);
    Touch->press(290, 150);
    frames(5);
    EXPECT_EQ(about()->m_scroll, -10);
    Touch->drag(290, 140);
    EXPECT_EQ(about()->m_scroll, -20);
    Touch->release(290, 140);
    frames(2);
    EXPECT_EQ(about()->m_scroll, -22);

    // Down from the start, or up past the limit: back to the start.
    about()->m_scroll = 0;
    Touch->press(290, 150);
    Touch->drag(290, 155);
    EXPECT_EQ(about()->m_scroll, 0);
    about()->m_scroll = -about()->m_scrollLimit + 3;
    Touch->drag(290, 150);
    EXPECT_EQ(about()->m_scroll, 0);
    Touch->release(290, 150);
}

TEST_F(AboutPageTest, AFontWithoutLineHeightStillGivesALimit)
{
    setLineHeight(0, 0);
    enter();
    EXPECT_EQ(about()->m_scrollLimit, 1 * (10 + 1 + 230));
    frames(3);
    EXPECT_EQ(about()->m_scroll, -3);
}

TEST_F(AboutPageTest, BackPopsInTheFrameOfItsReleaseAndTurnsTheCamera)
{
    enter();
    frame();
    tapAndFrame(448, 297);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_EXTRA));
    EXPECT_FALSE(currentRect(21)->enabled);
    EXPECT_FALSE(currentRect(6)->enabled);
    EXPECT_EQ(cameraTurns(), 1);
    EXPECT_EQ(velmora::testing::SoundRecorder::count(velmora::testing::SoundCall::Play, 44), 1);
}

TEST_F(AboutPageTest, TheBoxDarkensAndTheTextShowsOnlyInsideTheClip)
{
    enter();
    about()->m_scroll = -200; // the text's top at y 84, its end past the box
    beginFrame(irr::video::SColor(0xFFC0C0C0));
    about()->Render();
    const auto px = endFrame();
    int inside = 0, outside = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
        {
            const auto p = at(px, x, y);
            if (p[0] == 0x20 && p[1] == 0x40 && p[2] == 0xE0)
                (x >= 130 && x <= 450 && y >= 46 && y <= 252 ? inside : outside)++;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // Inside the box, away from text and frame: the grey darkened.
    const auto dark = at(px, 140, 60);
    EXPECT_LT(dark[0], 0x60);
    EXPECT_EQ(at(px, 120, 60)[0], 0xC0);
}

} // namespace
