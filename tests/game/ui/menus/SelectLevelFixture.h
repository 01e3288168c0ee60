#ifndef VELMORA_TESTS_SELECT_LEVEL_FIXTURE_H
#define VELMORA_TESTS_SELECT_LEVEL_FIXTURE_H

// The door rooms over the real front end: the menus with the 3D menu loaded
// from writer-made door scenes and models, the real camera controller and
// the iris, touches through the device, frames of 33 ms on the test's clock.

#include <cmath>
#include <string>

#include "CDynamicObject.h"
#include "CSpriteSceneNode.h"
#include "ISceneNode.h"
#include "MenuPage_SelectLevel.h"
#include "MenuSceneFiles.h"
#include "OptionPagesFixture.h"
#include "PaintRecorder.h"
#include "SpecialFXManager.h"

namespace velmora
{
namespace testing
{

//! The hint line's length in characters.
const int k_hintWidthChars = 10;

inline bool same(const irr::core::vector3df& a, const irr::core::vector3df& b)
{
    return (a - b).getLength() < 1e-5f;
}

class SelectLevelPageTest : public OptionPageTest
{
protected:
    void addFiles(GameFiles& files) override
    {
        formats::SolidColourBank icons;
        icons.colours.assign(12, 0xFFE02020);
        files.bank(9, formats::buildSolidColourBank(icons));
        formats::SolidColourBank elements;
        elements.colours.assign(4, 0xFF2020E0);
        elements.anims = {{{0, 1}}, {{1, 1}}, {{2, 1}}, {{3, 1}}};
        files.bank(59, formats::buildSolidColourBank(elements));
        formats::SolidColourBank coins;
        coins.colours.assign(3, 0xFFE0E020);
        coins.anims = {{{0, 1}}, {{1, 1}}, {{2, 1}}};
        files.bank(18, formats::buildSolidColourBank(coins));
        files.font(0, formats::BitmapFont::uniform(200, 6, 8));
        files.texts({{20, u"Yes"},
                     {21, u"No"},
                     {30, u"Sure?"},
                     {54, std::u16string(k_hintWidthChars, u'h')},
                     {115, u"Skip"},
                     {1035, u"a\nb\nc\nd\ne\nf\ng"},
                     {1036, u"h\ni"},
                     {1037, u"j"},
                     {1038, u"k\nl\nm\nn"},
                     {1070, u"o"},
                     {1072, u"p"}});
    }

    void SetUp() override
    {
        OptionPageTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(velmora::testing::writeMenuModels(Dir));
        // The scenes' boy throws, the villain laughs and floats.
        for (const char* stem : {"boy", "boss_final"})
        {
            formats::ModelSpec m(stem);
            m.clip("run", 600).clip("wait", 600).clip("throw", 500).clip("laugh_l", 700).clip("idle_air_l", 600);
            ASSERT_TRUE(velmora::testing::saveScene(Dir, m.file(), m.scene()));
        }
        ASSERT_TRUE(velmora::testing::writeDoorScenes(Dir, -1, 8, 7));
        Level.m_pScene = &Device->scene();
        Game->m_pSpecialFX = &Effects;
        Level.m_nLevel = -1;
        for (int& s : Game->m_userData.worldStates)
            s = LEVEL_STATE_LOCKED;
        for (int& s : Game->m_userData.levelStates)
            s = LEVEL_STATE_LOCKED;
        Game->m_userData.worldStates[0] = LEVEL_STATE_PLAYED;
        frontEnd();
        for (int step = 0; step < 12 && Menus->Load3dMenu() == 0; ++step)
        {
        }
        ASSERT_NE(Menus->m_pMenuBoy, nullptr);
        ASSERT_NE(Menus->m_pMenuBoy->m_pNode, nullptr);
        Menus->m_boyState = 2;
    }
    void TearDown() override
    {
        if (Game)
            Game->m_pSpecialFX = nullptr;
        OptionPageTest::TearDown();
    }

    MenuPage_SelectLevel* room(int id) const { return static_cast<MenuPage_SelectLevel*>(page(id)); }
    irr::scene::ISceneNode* boyNode() const { return Menus->m_pMenuBoy->m_pNode; }
    float pending() const { return Level.m_Camera.m_fTurnAngle; }

    //! One frame of the front end as the game runs it: the menus, the
    //! camera, the effects.
    void step()
    {
        Clock.advance(33);
        Game->Update(33);
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            step();
    }
    //! Frames until the boy stands, the camera rests and the iris is gone.
    bool settle(MenuPage_SelectLevel* page)
    {
        for (int i = 0; i < 600; ++i)
        {
            if (page->m_isBoyInPlace && pending() == 0.0f && Effects.m_circleState == 0 && !Menus->m_boyRunning &&
                same(boyNode()->getPosition(), Menus->m_boyTarget))
                return true;
            step();
        }
        return false;
    }
    //! The world room as the play page opens it: the boy walks in through
    //! the exit door.
    MenuPage_SelectLevel* enterWorldRoom()
    {
        Menus->ClearMenuStack();
        Menus->ResetBoyPosIn3DMenu();
        Menus->PushPage(page(MENU_PAGE_SELECT_WORLD));
        EXPECT_TRUE(settle(room(MENU_PAGE_SELECT_WORLD)));
        return room(MENU_PAGE_SELECT_WORLD);
    }
    //! Room id over the world room with world `world` selected there, the
    //! boy walking in through its exit door.
    MenuPage_SelectLevel* enterLevelRoom(int id, int world)
    {
        Menus->ClearMenuStack();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_SELECT_WORLD));
        room(MENU_PAGE_SELECT_WORLD)->m_selected = world;
        const bool six = id == MENU_PAGE_SELECT_LEVEL + 5;
        boyNode()->setPosition(six ? MENU_BOY_WORLD_OUTSIDE_POS[6] : MENU_BOY_LEVEL_OUTSIDE_POS[4]);
        Menus->SetMenuBoyTargetPos(six ? MENU_BOY_WORLD_POS[6] : MENU_BOY_LEVEL_POS[4]);
        Menus->PushPage(page(id));
        EXPECT_TRUE(settle(room(id)));
        return room(id);
    }
    //! Turns the camera to face door i of the room at once.
    void face(int id, int i)
    {
        const bool six = id == MENU_PAGE_SELECT_WORLD || id == MENU_PAGE_SELECT_LEVEL + 5;
        const irr::core::vector3df door = six ? MENU_WORLD_DOOR_VECTOR[i] : MENU_LEVEL_DOOR_VECTOR[i];
        irr::core::vector3df& dir = Level.m_Camera.m_vDir;
        const float h = std::sqrt(dir.X * dir.X + dir.Y * dir.Y);
        dir = irr::core::vector3df(door.X * h, door.Y * h, dir.Z);
    }
    void tap(int x, int y)
    {
        Touch->tap(x, y);
        step();
    }

    SpecialFXManager Effects{nullptr};
};

} // namespace testing
} // namespace velmora

#endif
