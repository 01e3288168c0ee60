#ifndef VELMORA_TESTS_TUTORIAL_FIXTURE_H
#define VELMORA_TESTS_TUTORIAL_FIXTURE_H

// The tutorial on a headless GL ES device over writer-made files loaded the
// game's way: every demonstration model with the clips the entries start
// (each 1000 ms long, one after the other), and the sprite banks of the
// book, the diamond, the snowball and the cannon. The level and the menu
// category are the test's; the game clock is the test's.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GameClock.h"
#include "GameDevice.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "LevelBuilder.h"
#include "LevelContext.h"
#include "MenuManager.h"
#include "PaintRecorder.h"
#include "Scene3d.h"
#include "SpriteFixture.h"
#include "Tutorial.h"

namespace velmora
{
namespace testing
{

//! Colours of the book bank (11): book pictures, pages and hint pictures.
const uint32_t k_bookColour = 0xFF2050C0;
const uint32_t k_pageColour = 0xFFE0C020;
//! The hero's model colour.
const uint8_t k_heroRgb[3] = {210, 60, 20};
//! Clip length of every model clip (ms).
const int k_clipMs = 1000;

//! Lighting off on a model and everything in it: it shows its own colour.
inline void unlit(irr::scene::ISceneNode* node)
{
    node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    for (irr::scene::ISceneNode* child : node->getChildren())
        unlit(child);
}

class TutorialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameFiles sprites;
        // Bank 11: frames 0-2 the book, 3 and 4 the pages, 5-12 the hint
        // pictures, 59 and 60 the slope pictures (all 8 x 8).
        formats::SolidColourBank hint;
        for (int k = 0; k < 61; ++k)
            hint.colours.push_back(k <= 2 ? k_bookColour : k <= 4 ? k_pageColour : 0xFF30A040);
        hint.anims.push_back({{0, 1}, {1, 1}});      // 0: the opening book
        hint.anims.push_back({{1, 1}, {2, 1}});      // 1: the closing book
        hint.anims.push_back({{3, 1}});              // 2: the narrow page
        hint.anims.push_back({{4, 1}});              // 3: the wide page
        for (int a = 4; a < 10; ++a)
            hint.anims.push_back({{5, 1}});
        for (int e = 0; e < TUTORIAL_ENTRY_COUNT; ++e) // 10 + e: eight frames of one unit
            hint.anims.push_back({{5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}});
        sprites.bank(11, formats::buildSolidColourBank(hint));
        for (int bank : {17, 31, 42, 32})
        {
            formats::SolidColourBank b;
            b.colours = {0xFFC03010, 0xFF1030C0};
            b.anims = {{{0, 1}, {1, 1}}};
            sprites.bank(bank, formats::buildSolidColourBank(b));
        }
        ASSERT_TRUE(sprites.write(Dir));

        formats::LevelFiles files(0);
        const formats::ModelNames names = gameModelNames();
        for (int type : {0, 61, 48, 8, 23, 26, 76, 88, 49, 30, 22})
        {
            formats::ModelSpec m(names(type));
            if (type == 0)
            {
                std::copy(k_heroRgb, k_heroRgb + 3, m.colour);
                m.child("dick", 0.0f, 0.35f, 0.7f);
            }
            for (const char* clip : clipsOf(type))
                m.clip(clip, k_clipMs);
            files.models.push_back(m);
        }
        ASSERT_TRUE(files.write(Dir.path()));

        Device.reset(new GameDevice(Dir.path()));
        ASSERT_TRUE(Device->ok());
        Game = getGame();
        Game->m_pDriver->setOrthoOrientation(irr::video::EOO_270);
        Device->scene().Init();
        Level.m_pScene = &Device->scene();
        Game->m_pLevel = &Level;
        Menus.reset(new MenuManager());
        Game->m_pMenuManager = Menus.get();
    }

    void TearDown() override
    {
        Book.reset();
        if (!Game)
            return;
        Game->m_pMenuManager = nullptr;
        Menus.reset();
        Game->m_pLevel = nullptr;
    }

    //! The clips of a model type, in file order.
    static std::vector<const char*> clipsOf(int type)
    {
        switch (type)
        {
        case 0:
            return {"walk", "tutorial_jump", "idle", "attack", "tutorial_rejump", "jump_begin_fall_1", "fall",
                    "wait", "cap_floating", "tutorial_fallhip", "cast", "tutorial_slowdown", "tutorial_jumpout"};
        case 61:
            return {"idle", "swim"};
        case 48:
            return {"idle", "hit_cookie"};
        case 22:
            return {"idle", "dead"};
        default:
            return {"still", "idle"};
        }
    }

    //! A tutorial of that kind, initialised for the level in the category.
    Tutorial& make(bool inMenu, int level = 0, int category = MENU_CATEGORY_MAIN)
    {
        Book.reset();
        Level.m_nLevel = level;
        Menus->m_category = category;
        Book.reset(new Tutorial(inMenu));
        Book->Init();
        return *Book;
    }

    //! Opens the book on an entry.
    Tutorial& openOn(int entry, bool inMenu = true, int level = 0, int category = MENU_CATEGORY_MAIN)
    {
        Tutorial& t = make(inMenu, level, category);
        t.m_curTutorial = entry;
        t.SetState(DYNAMIC_BOOK_OPEN);
        return t;
    }

    Scene3d& scene() { return Device->scene(); }

    //! Renders one frame of the tutorial; the models it queued, in order
    //! (the interface pass is then emptied as the game's frame does).
    std::vector<irr::scene::ISceneNode*> render()
    {
        Book->Render();
        std::vector<irr::scene::ISceneNode*> queued = queuedUIMeshes(scene());
        scene().m_pUIRoot->removeAll();
        return queued;
    }

    //! Whether model i was queued.
    bool shown(const std::vector<irr::scene::ISceneNode*>& queued, int model) const
    {
        return Book->m_nodes[model] &&
               std::find(queued.begin(), queued.end(), Book->m_nodes[model]) != queued.end();
    }

    //! The name of the clip a model's timeline plays.
    std::string clipOf(int model) const
    {
        irr::scene::ITimelineController* t = Book->m_timelines[model];
        const char* name = t ? t->getClipName(t->getCurrentClipIndex()) : nullptr;
        return name ? name : "";
    }

    //! Expects the model at the world point under a screen point.
    void expectAt(int model, int x, int y, float depth = 17.0f)
    {
        ASSERT_NE(Book->m_nodes[model], nullptr) << "model " << model;
        const irr::core::vector3df want = scene().ConvertScreen2World(x, y, depth);
        const irr::core::vector3df got = Book->m_nodes[model]->getPosition();
        EXPECT_NEAR(got.X, want.X, 1e-4f) << "model " << model << " at " << x << "," << y;
        EXPECT_NEAR(got.Y, want.Y, 1e-4f) << "model " << model << " at " << x << "," << y;
        EXPECT_NEAR(got.Z, want.Z, 1e-4f) << "model " << model << " at " << x << "," << y;
    }

    //! Expects the model turned about the vertical axis by a radians.
    void expectTurn(int model, float a)
    {
        ASSERT_NE(Book->m_nodes[model], nullptr);
        irr::core::quaternion want(0.0f, 0.0f, a);
        want.normalize();
        const irr::core::quaternion& got = Book->m_nodes[model]->getRotation();
        EXPECT_NEAR(got.X, want.X, 1e-5f) << "model " << model;
        EXPECT_NEAR(got.Y, want.Y, 1e-5f) << "model " << model;
        EXPECT_NEAR(got.Z, want.Z, 1e-5f) << "model " << model;
        EXPECT_NEAR(got.W, want.W, 1e-5f) << "model " << model;
    }

    WorkingFolderGuard Guard;
    TempFolder Dir;
    //! Twenty seconds into the game.
    TestGameClock Clock{20000};
    std::unique_ptr<GameDevice> Device;
    CMainGame* Game = nullptr;
    CLevel Level;
    std::unique_ptr<MenuManager> Menus;
    std::unique_ptr<Tutorial> Book;
};

} // namespace testing
} // namespace velmora

#endif
