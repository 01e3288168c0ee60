// Hostile front-end data the whole way. The input's first byte chooses what
// the rest of it replaces: a door room's scene "level_0_<n>.bdae", its first
// animator file "level_0_<n>_ani1.bdae", or one of the sprite banks the menus,
// their 3-D scene and the tutorial book draw with (an entry of
// "spriteslib.bar"). The game, started once as the program starts it on the
// sample data, then loads its menus as its menu-loading state does (the
// pages and banks, the language, the 3-D menu with the boys, the models and
// the seven door rooms), shows the main menu and every page of it a few
// frames each (CMainGame::Update and Paint on the null driver: the doors,
// the menu boy, the pages, the grey box), turns the help page's tutorial
// book through its entries, and deletes the menus as the shell does on the
// way to a level. The replaced file is put back, so each input starts from
// the sample data. Leak detection stays on.
//
// Loader: src/game/ui/menus/MenuScene.cpp src/game/ui/menus/MenuManager.cpp src/game/ui/menus/MenuPage_SelectLevelScene.cpp src/game/ui/menus/MenuPage_Help.cpp src/game/ui/tutorial/Tutorial.cpp src/game/level/Scene3dLoad.cpp

#include <zlib.h>

#include <string>
#include <vector>

#include "ByteOutput.h"
#include "CResFileManager.h"
#include "MenuManager.h"
#include "MenuPage_Help.h"
#include "SGS_MainMenu.h"
#include "PackedEntries.h"
#include "PackedFile.h"
#include "SampleGame.h"
#include "StringManager.h"

namespace
{
const int kRooms = 7;
const unsigned int kFrameMs = 33;
const int kPageFrames = 3;
//! Banks of the menus, their 3-D scene's markers and the tutorial book
//! (the fonts, 0-8, stay as start-up loaded them).
const int kBanks[] = {9, 11, 17, 18, 26, 31, 42, 59, 60, 61};
const int kBankCount = sizeof(kBanks) / sizeof(kBanks[0]);
const int kIntroFinished = 2;
const int kMainMenuPages = 16;

const char* const kSprites = "spriteslib.bar";

std::string roomFile(int n) { return "level_0_" + std::to_string(n) + ".bdae"; }
std::string roomAnimatorFile(int n) { return "level_0_" + std::to_string(n) + "_ani1.bdae"; }
bool isRoomFile(const std::string& name) { return name.compare(0, 8, "level_0_") == 0; }

struct Data
{
    //! The sample's bytes of every door room file, by name.
    std::vector<std::pair<std::string, formats::Bytes>> rooms;
    //! The entries of the sample's "spriteslib.bar".
    std::vector<formats::Bytes> banks;
};
Data g_data;

//! The sample data's door rooms taken out of "data.bar" and written beside
//! it, so that an input can stand in for one; the sprite file's entries.
void split()
{
    g_data.rooms = fuzz::takeOutOfArchive(&isRoomFile);
    g_data.banks = fuzz::packedEntries(fuzz::unpackedContent(fuzz::fileBytes(kSprites)));
}

//! The started game over the split data.
CMainGame* game()
{
    static CMainGame* g = [] {
        CMainGame* started = fuzz::sampleGame(&split);
        started->PushState(started->m_pMainMenuState);
        // The language chosen long ago: no first choice.
        started->m_userData.firstRun = 0;
        started->m_userData.language = LANGUAGE_UK;
        if (started->m_pStringManager)
            started->m_pStringManager->m_nLanguage = LANGUAGE_UK;
        return started;
    }();
    return g;
}

//! Frames in the game's current state.
void frames(CMainGame* g, int count)
{
    for (int i = 0; i < count; ++i)
        fuzz::gameFrame(g, kFrameMs);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startBeforeInputs(argc, argv, [] { game(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CMainGame* g = game();
    const Data* d = &g_data;
    fuzz::resetGame(g);
    const formats::Bytes bytes(data + 1, data + size);

    // The input in place of one file.
    const int kind = data[0] % 3;
    std::string replaced;
    if (kind == 0 || kind == 1)
    {
        const int n = (data[0] / 3) % kRooms;
        replaced = kind == 0 ? roomFile(n) : roomAnimatorFile(n);
        formats::saveBytes(replaced, bytes);
    }
    else
    {
        const int bank = kBanks[(data[0] / 3) % kBankCount];
        std::vector<formats::Bytes> banks = d->banks;
        if (bank < static_cast<int>(banks.size()))
            banks[static_cast<size_t>(bank)] = bytes;
        formats::PackedFileOptions fast;
        fast.level = 1;
        formats::writePackedFile(kSprites, formats::buildEntryIndex(banks), fast);
        replaced = kSprites;
    }

    // The menu-loading state to its end (the intro long finished, the
    // language chosen), which enters the main menu.
    MenuManager* menus = g->m_pMenuManager;
    if (g->m_nGameState != GAME_STATE_MENU_LOADING)
    {
        g->m_nGameState = GAME_STATE_MENU_LOADING;
        menus->m_loadStep = 0;
    }
    menus->m_boyState = kIntroFinished;
    for (int step = 0; step < 200 && g->m_nGameState == GAME_STATE_MENU_LOADING; ++step)
        frames(g, 1);

    // Every page of the main menu, then the tutorial book.
    if (g->m_nGameState == GAME_STATE_MAIN_MENU)
    {
        if (!menus->TopPage())
            menus->PushPageWithoutEffect(menus->m_pages[MENU_PAGE_MAIN_MENU]);
        frames(g, kPageFrames);
        for (int id = 1; id < kMainMenuPages; ++id)
        {
            if (!menus->m_pages[id])
                continue;
            menus->PushPage(menus->m_pages[id]);
            frames(g, kPageFrames);
            if (id == MENU_PAGE_HELP)
            {
                Tutorial& book = static_cast<MenuPage_Help*>(menus->m_pages[id])->m_tutorial;
                for (int entry = 0; entry < 6; ++entry)
                {
                    book.SetNextTutorial(true);
                    frames(g, kPageFrames);
                }
            }
            menus->PopPage();
            frames(g, 1);
        }
    }

    // Back to the menus' loading as the game goes there: the menus deleted,
    // the effects cleared, the banks released. The rooms' files leave the
    // cache with their scenes: the next input's are read anew.
    g->SetNextGameState(GAME_STATE_MENU_LOADING, true);
    for (const auto& room : d->rooms)
        irr::collada::CResFileManager::s_Inst->unload(room.first.c_str(), true);
    if (replaced == kSprites)
        formats::writePackedFile(kSprites, formats::buildEntryIndex(d->banks));
    else
        for (const auto& room : d->rooms)
            if (room.first == replaced)
                formats::saveBytes(replaced, room.second);
    return 0;
}
