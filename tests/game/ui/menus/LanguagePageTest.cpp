// The language page: font swaps before text loads when Japanese is
// involved, the save of a new choice, the first run (centred, no back, on
// to the title), the highlight, the exit, and the in-level rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuPage_Language.h"
#include "OptionPagesFixture.h"

using velmora::testing::currentRect;
using velmora::testing::RectView;
using velmora::testing::SoundRecorder;

// The text manager's font swaps and text loads, in order, with the
// language each load was for. The linker routes the calls here (see
// tests/CMakeLists.txt).
namespace
{
// Both wrappers below append to this one log, so a test can compare font swaps and text loads in
// the order they really happened. The tests empty it just before the action they measure.
std::vector<std::string> s_textCalls;
}

extern "C" {
// With the linker's wrap option, __real_ names reach the original function and __wrap_ names
// receive the calls. The rest is the mangled C++ name, so extern "C" is needed to keep it from
// being mangled again, and the object pointer becomes an explicit first parameter.
void __real__ZN13StringManager10ReloadFontEb(StringManager* self, bool japanese);
int __real__ZN13StringManager12RefreshPacksEi(StringManager* self, int force);

void __wrap__ZN13StringManager10ReloadFontEb(StringManager* self, bool japanese)
{
    // Logged before the real call, so anything the real function triggers lands after this entry.
    s_textCalls.push_back(japanese ? "fonts JP" : "fonts Latin");
    __real__ZN13StringManager10ReloadFontEb(self, japanese);
}

int __wrap__ZN13StringManager12RefreshPacksEi(StringManager* self, int force)
{
    // The language is read at the moment of the load. An entry such as "texts 5" therefore also
    // proves that the new language was set before its text was loaded.
    s_textCalls.push_back("texts " + std::to_string(self->m_nLanguage));
    return __real__ZN13StringManager12RefreshPacksEi(self, force);
}
}

namespace
{

typedef std::vector<std::string> Calls;

// Centres of the flags: front end, and centred (first run, level).
const int FRONT_X[3] = {170, 290, 410};
// Each column lies 50 to the left of its front-end place, for example 170 becomes 120.
const int CENTRED_X[3] = {120, 240, 360};
const int ROW_Y[2] = {130, 190};

class LanguagePageTest : public velmora::testing::OptionPageTest
{
protected:
    void addFiles(velmora::testing::GameFiles& files) override
    {
        // Gives each language that the tests switch to a small file of its own, so the load after
        // a tap has something to read.
        for (const char* name : {"FR.bar", "IT.bar", "DE.bar", "SP.bar", "JP.bar"})
            files.texts({{0, u"x"}}, name);
    }
    // The cast is unchecked: it relies on the page registered under this id being a
    // MenuPage_Language.
    MenuPage_Language* language() const { return static_cast<MenuPage_Language*>(page(MENU_PAGE_LANGUAGE)); }
    //! The flag of language k in the front-end layout.
    void tapFlag(int k, const int (&columns)[3] = FRONT_X) { tapAndFrame(columns[k % 3], ROW_Y[k / 3]); }
    //! Highlighted items.
    std::vector<int> highlighted() const
    {
        // Collects indices in ascending order. Comparing the result with a one-element list proves
        // both that this flag is lit and that no other item is.
        std::vector<int> on;
        for (int i = 0; i < language()->m_itemCount; ++i)
            if (language()->m_items[i].m_isSelected)
                on.push_back(i);
        return on;
    }
};

// Each case compares the whole log, so a missing, extra or reordered call fails. Going to or from
// Japanese gives two font calls before the loads, while French to Italian gives one.
TEST_F(LanguagePageTest, FontsSwapBeforeTheTextLoadsOnlyWhenJapaneseIsInvolved)
{
    struct Case
    {
        int from, to;
        Calls calls;
    };
    const Case cases[] = {
        {LANGUAGE_FR, LANGUAGE_JP, {"fonts JP", "fonts JP", "texts 5", "texts 5"}},
        {LANGUAGE_JP, LANGUAGE_DE, {"fonts Latin", "fonts Latin", "texts 3", "texts 3"}},
        {LANGUAGE_FR, LANGUAGE_IT, {"fonts Latin", "texts 2", "texts 2"}},
    };
    frontEnd();
    show(MENU_PAGE_LANGUAGE);
    // The count runs on through the cases, so it is taken again after each one to show that every
    // change writes exactly one save.
    int savesBefore = saves();
    for (const Case& c : cases)
    {
        // The starting language is set directly instead of by a tap. The frame lets the page run
        // with it, and the log is cleared afterwards so that only the tap's calls remain.
        Text.m_nLanguage = c.from;
        frame();
        s_textCalls.clear();
        tapFlag(c.to);
        EXPECT_EQ(s_textCalls, c.calls) << c.from << " to " << c.to;
        EXPECT_EQ(Text.m_nLanguage, c.to);
        EXPECT_EQ(Game->m_userData.language, c.to);
        EXPECT_EQ(saves(), savesBefore + 1);
        // Must stop the test here when nothing was saved, as the next line dereferences the value.
        ASSERT_TRUE(saved().has_value());
        EXPECT_EQ(saved()->language, c.to);
        savesBefore = saves();
        // The page stays, the new flag alone highlighted.
        EXPECT_EQ(Menus->TopPage(), language());
        EXPECT_EQ(highlighted(), std::vector<int>{c.to});
    }
}

// A tap on the flag already in use must be ignored completely: no text call, no save, no chosen
// item, and the highlight stays.
TEST_F(LanguagePageTest, TheCurrentLanguageChangesNothing)
{
    frontEnd();
    Text.m_nLanguage = LANGUAGE_FR;
    show(MENU_PAGE_LANGUAGE);
    EXPECT_EQ(highlighted(), std::vector<int>{LANGUAGE_FR});
    s_textCalls.clear();
    tapFlag(LANGUAGE_FR);
    EXPECT_TRUE(s_textCalls.empty());
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(Text.m_nLanguage, LANGUAGE_FR);
    EXPECT_EQ(language()->GetCommandItem(), nullptr);
    EXPECT_EQ(highlighted(), std::vector<int>{LANGUAGE_FR});
}

TEST_F(LanguagePageTest, TheFirstRunIsCentredWithoutBackAndLeadsToTheTitle)
{
    // The record and the language must be set before the page is shown, because the centred layout
    // is checked straight after.
    Game->m_userData.firstRun = 1;
    Game->m_userData.language = -1;
    Text.m_nLanguage = -1;
    // A known value, so that the splash state found later can only come from the tap.
    Game->m_nNextGameState = -1;
    frontEnd();
    show(MENU_PAGE_LANGUAGE);
    EXPECT_EQ(language()->m_items[0].m_x, 120);
    EXPECT_EQ(language()->m_items[5].m_x, 360);
    EXPECT_TRUE(highlighted().empty());
    const RectView centred[6] = {{true, 63, 105, 177, 154},  {true, 183, 105, 297, 154},
                                 {true, 303, 105, 417, 154}, {true, 63, 165, 177, 214},
                                 {true, 183, 165, 297, 214}, {true, 303, 165, 417, 214}};
    // Rectangle 11 + i belongs to flag i. Its corners are inclusive: the first flag spans 63 to
    // 177, which is 115 wide around the centre 120.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(currentRect(11 + i), centred[i]) << 11 + i;
    EXPECT_FALSE(currentRect(6)->enabled);

    // Back is neither drawn nor touchable (bank 1's frame 26 would show at 448, 297).
    beginFrame(irr::video::SColor(0xFF000000));
    language()->Render();
    const velmora::testing::RGBAPixels px = endFrame();
    // The scene was cleared to black, so red 0 means nothing was drawn here.
    EXPECT_EQ(at(px, 448, 297)[0], 0);
    const auto flag = at(px, 120 - 6 + 1, 130);
    EXPECT_EQ(flag[0], 27); // the flag's button (frame 27: red 27)
    // A tap where back would be must neither choose an item nor play sound 44, the sound back
    // makes elsewhere.
    tapAndFrame(448, 297);
    EXPECT_EQ(language()->GetCommandItem(), nullptr);
    EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 44), 0);

    // German is 3, so column 3 % 3 = 0 and row 3 / 3 = 1 give the tap point (120, 190).
    tapFlag(LANGUAGE_DE, CENTRED_X);
    EXPECT_EQ(Text.m_nLanguage, LANGUAGE_DE);
    EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_SPLASH);
    // Choosing the language does not end the first run: the mark stays set in memory and in the
    // save.
    EXPECT_EQ(Game->m_userData.firstRun, 1);
    EXPECT_EQ(saves(), 1);
    ASSERT_TRUE(saved().has_value());
    EXPECT_EQ(saved()->language, LANGUAGE_DE);
    EXPECT_EQ(saved()->firstRun, 1);
    // The flags' rectangles are off and back at their normal corners.
    const RectView normal[6] = {{false, 113, 105, 227, 154}, {false, 233, 105, 347, 154},
                                {false, 353, 105, 467, 154}, {false, 113, 165, 227, 214},
                                {false, 233, 165, 347, 214}, {false, 353, 165, 467, 214}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(currentRect(11 + i), normal[i]) << 11 + i;
    Game->m_nNextGameState = -1;
}

TEST_F(LanguagePageTest, OnlyTheSixFlaggedLanguagesAreHighlighted)
{
    frontEnd();
    // None of these values has a flag, and 9 and -1 also lie outside the item indices, so no item
    // may light up for them.
    for (int language : {int(LANGUAGE_KR), 9, -1})
    {
        Text.m_nLanguage = language;
        Menus->PushPage(page(MENU_PAGE_LANGUAGE));
        frames(21);
        EXPECT_TRUE(highlighted().empty()) << language;
        Menus->PopPageWithoutEffect();
    }
}

TEST_F(LanguagePageTest, BackLeavesTurningTheCameraAndReappliesTheLanguageBeforeTheBoyHasLanded)
{
    struct Case
    {
        int boyState;
        Calls calls;
    };
    // In state 2 back makes no text call. In state 1 it applies the current language again, French
    // being 1.
    const Case cases[] = {{2, {}}, {1, {"fonts Latin", "texts 1"}}};
    frontEnd();
    for (const Case& c : cases)
    {
        Menus->m_boyState = c.boyState;
        Text.m_nLanguage = LANGUAGE_FR;
        // The options page goes underneath first, so that back has a page to return to.
        Menus->PushPageWithoutEffect(page(MENU_PAGE_OPTIONS));
        show(MENU_PAGE_LANGUAGE);
        EXPECT_TRUE(currentRect(6)->enabled);
        // Turns add up over both cases, so only the difference is checked.
        const int turns = cameraTurns();
        s_textCalls.clear();
        SoundRecorder::clear();
        tapAndFrame(448, 297);
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{44});
        // Checked right after the tap: the rectangles go off at once, while the page still needs
        // the following frames to leave.
        EXPECT_FALSE(currentRect(6)->enabled);
        EXPECT_FALSE(currentRect(11)->enabled);
        frames(20);
        EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_OPTIONS)) << c.boyState;
        EXPECT_EQ(s_textCalls, c.calls) << c.boyState;
        EXPECT_EQ(cameraTurns(), turns + 1);
        EXPECT_EQ(saves(), 0);
        Menus->ClearMenuStack();
    }
}

TEST_F(LanguagePageTest, InALevelTheRectanglesOneLowerReachTheSameFlags)
{
    inLevel();
    Menus->PushPageWithoutEffect(page(MENU_PAGE_OPTIONS));
    show(MENU_PAGE_LANGUAGE);
    // In a level the flags use rectangles 10 to 15 and back uses 5, each one below its front-end
    // id.
    for (int i = 10; i <= 15; ++i)
        EXPECT_TRUE(currentRect(i)->enabled) << i;
    EXPECT_TRUE(currentRect(5)->enabled);
    // Rectangle 13 is German's flag, 15 Japanese's.
    tapFlag(LANGUAGE_DE, CENTRED_X);
    EXPECT_EQ(Text.m_nLanguage, LANGUAGE_DE);
    tapFlag(LANGUAGE_JP, CENTRED_X);
    EXPECT_EQ(Text.m_nLanguage, LANGUAGE_JP);
    // One save for each of the two changes.
    EXPECT_EQ(saves(), 2);
    // Rectangle 5: back, without a turn of the camera.
    tapAndFrame(448, 297);
    frames(20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_OPTIONS));
    EXPECT_EQ(cameraTurns(), 0);
    EXPECT_FALSE(currentRect(10)->enabled);
}

} // namespace
