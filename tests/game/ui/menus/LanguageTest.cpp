// The menus' language loading, with writer-made text files.

#include "CMainGame.h"
#include "Folders.h"
#include "MenuManager.h"
#include "RecordStore.h"
#include "SaveFile.h"
#include "StringManager.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace
{

// Builds a pack with a single string, which therefore has index 0 in its pack.
formats::TextPack pack(std::u16string s)
{
    formats::TextPack p;
    p.strings = {std::move(s)};
    return p;
}

//! A game in a fresh working folder with English and French text files, a
//! text manager and a menu manager.
class LanguageTest : public ::testing::Test
{
protected:
    LanguageTest() : Game(getGame())
    {
        // Relative file names now resolve inside the temporary folder.
        EXPECT_EQ(0, chdir(Dir.path().c_str()));
        EXPECT_TRUE(formats::writeTextFile(Dir.file("UK.bar"), {pack(u"Play"), pack(u"Back")}));
        EXPECT_TRUE(formats::writeTextFile(Dir.file("FR.bar"), {pack(u"Jouer"), pack(u"Retour")}));
        // The game only borrows these two members, so the destructor has to take the pointers back
        // before the members are destroyed.
        Game->m_pStringManager = &Text;
        Game->m_pMenuManager = &Menus;
    }
    ~LanguageTest() override
    {
        Game->m_pMenuManager = nullptr;
        Game->m_pStringManager = nullptr;
        // Deleted and set to null so that the next test does not inherit a dangling pointer from
        // the shared game object.
        delete Game->m_pRecordStore;
        Game->m_pRecordStore = nullptr;
    }

    // Members are destroyed in reverse order, so Guard goes before Dir, while the folder still
    // exists.
    velmora::testing::TempFolder Dir;
    velmora::testing::WorkingFolderGuard Guard;
    CMainGame* Game;
    StringManager Text;
    MenuManager Menus;
};

TEST_F(LanguageTest, LoadLanguageTakesTheCurrentLanguagesTextIntoTheRecord)
{
    SetNewUserData(Game->m_userData);
    Text.m_nLanguage = LANGUAGE_FR;
    Text.m_nPackMask = 0;
    Menus.LoadLanguage(true);
    EXPECT_TRUE(Menus.m_languageApplied);
    // One bit per loaded pack: two packs give 1 + 2 = 3.
    EXPECT_EQ(3, Text.m_nPackMask);
    EXPECT_EQ(std::wstring(L"Jouer"), Text.GetString(0).c_str());
    // The pack number sits above the low ten bits of the id, so 1 << 10 is string 0 of pack 1.
    EXPECT_EQ(std::wstring(L"Retour"), Text.GetString(1 << 10).c_str());
    EXPECT_EQ(LANGUAGE_FR, Game->m_userData.language);
    EXPECT_EQ(0, Game->m_userData.firstRun);
    // Nothing is written.
    EXPECT_NE(0, access(Dir.file("velmora.sav").c_str(), F_OK));

    // Kept first run when not asked; a change of language reloads the text.
    Game->m_userData.firstRun = 1;
    // The pack mask is not reset here, so the change of language alone has to bring in the English
    // text.
    Text.m_nLanguage = LANGUAGE_UK;
    Menus.LoadLanguage(false);
    EXPECT_EQ(std::wstring(L"Play"), Text.GetString(0).c_str());
    EXPECT_EQ(LANGUAGE_UK, Game->m_userData.language);
    EXPECT_EQ(1, Game->m_userData.firstRun);
}

// The text manager keeps its starting language, which is none. Even when asked to, LoadLanguage
// then leaves the first-run mark and the text alone.
TEST_F(LanguageTest, WithoutALanguageOnlyTheFlagIsSet)
{
    SetNewUserData(Game->m_userData);
    Menus.LoadLanguage(true);
    EXPECT_TRUE(Menus.m_languageApplied);
    EXPECT_EQ(-1, Game->m_userData.language);
    EXPECT_EQ(1, Game->m_userData.firstRun);
    EXPECT_EQ(std::wstring(L""), Text.GetString(0).c_str());
}

} // namespace
