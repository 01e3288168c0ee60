// A sprite node and a dotted line on the real driver, headless: a writer-made
// sprite bank with its picture and a writer-made "spot.tga" in the ZIP
// archive, mounted as the game mounts "data.bar"; the scene manager animates
// and draws them and the pixels are read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "ASprite.h"
#include "CDotLineSceneNode.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "Folders.h"
#include "GameDevice.h"
#include "HeadlessGL.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "Scene3d.h"
#include "SpriteBankWriter.h"
#include "ZipWriter.h"

using namespace irr;
using velmora::testing::nearColour;

namespace
{
const int k_width = 320;
const int k_height = 480;
const int k_sprite = 17;

struct Rgb
{
    uint8_t r, g, b;
};

//! A TGA (BGRA, top row first) whose quadrants have the given colours:
//! top-left, top-right, bottom-left, bottom-right.
formats::Bytes quadrantTga(int size, Rgb tl, Rgb tr, Rgb bl, Rgb br)
{
    formats::TgaFile f;
    f.width = static_cast<uint16_t>(size);
    f.height = static_cast<uint16_t>(size);
    f.depth = 32;
    f.descriptor = 0x28;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const Rgb c = y < size / 2 ? (x < size / 2 ? tl : tr) : (x < size / 2 ? bl : br);
            f.pixels.insert(f.pixels.end(), {c.b, c.g, c.r, 255});
        }
    return formats::writeTga(f);
}

//! The window pixel (top row 0) that the camera shows a world point at.
core::vector2df toScreen(const scene::ICameraSceneNode* camera, const core::vector3df& p)
{
    f32 eye[4];
    camera->getViewMatrix().transformVect(eye, p);
    f32 clip[4];
    camera->getProjectionMatrix().transformVect(clip, core::vector3df(eye[0], eye[1], eye[2]));
    return core::vector2df((clip[0] / clip[3] + 1) * 0.5f * k_width, (1 - clip[1] / clip[3]) * 0.5f * k_height);
}

TEST(SpriteDotLineGL, SpriteFacesTheCameraAndTheDotsLieOnTheLine)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255}, orange{255, 128, 0};
    formats::ZipWriter zip;
    zip.add(k_spriteImages[k_sprite], quadrantTga(8, red, blue, green, white), formats::ZipEntry::Deflated);
    zip.add("spot.tga", quadrantTga(4, orange, orange, orange, orange), formats::ZipEntry::Deflated);
    ASSERT_TRUE(zip.writeFile(dir.file("data.bar")));
    // The whole 8 x 8 picture, centred on the node.
    formats::SpriteBank b;
    b.modules = {{0, 0, 8, 8}};
    formats::SpriteFModule centred;
    centred.x = -4;
    centred.y = -4;
    b.addFrame({centred});
    b.addAnim({formats::SpriteAFrame()});
    std::vector<formats::Bytes> banks(k_sprite, formats::buildSpriteBank(formats::SpriteBank()));
    banks.push_back(formats::buildSpriteBank(b));
    ASSERT_TRUE(formats::writeSpriteLibrary(dir.file("spriteslib.bar"), banks));

    velmora::testing::GameDevice g(dir.path(), k_width, k_height);
    ASSERT_TRUE(g.ok());
    CMainGame* game = getGame();
    Scene3d& scene = g.scene();
    game->LoadSprite(k_sprite);
    ASSERT_NE(game->m_pSprites[k_sprite], nullptr);
    ASSERT_NE(game->m_pSprites[k_sprite]->m_pTexture, nullptr);

    scene::ISceneManager* smgr = g.device()->getSceneManager();
    scene.m_pLevelRoot = smgr->addEmptySceneNode(0, -1);
    scene::ICameraSceneNode* camera =
        smgr->addCameraSceneNode(0, core::vector3df(0, -10, 0), core::vector3df(0, 0, 0), -1);
    camera->setUpVector(core::vector3df(0, 0, 1));
    smgr->setActiveCamera(camera);

    // The picture 8 pixels x 21.5 / 43 = 4 units wide, centred at (0, 0, 2.5).
    CSpriteSceneNode* sprite = new CSpriteSceneNode(game->m_pSprites[k_sprite], 21.5f, true);
    scene.m_pLevelRoot->addChild(sprite);
    sprite->drop();
    sprite->setPosition(core::vector3df(0, 0, 2.5f));
    CDotLineSceneNode* line = scene.AddDotLine(core::vector3df(-3, 0, -3), core::vector3df(3, 0, -3), 5);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->getMaterial(0).TextureLayer[0].Texture, nullptr);

    video::IVideoDriver* driver = game->m_pDriver;
    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    smgr->update(16.0f);
    smgr->drawAll();
    const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());

    auto at = [&](float x, float z) {
        const core::vector2df s = toScreen(camera, core::vector3df(x, 0, z));
        return px.at(static_cast<int>(s.X), static_cast<int>(s.Y));
    };
    // The picture upright and not mirrored: red top left, blue top right.
    EXPECT_TRUE(nearColour(at(-1, 3.5f), 255, 0, 0));
    EXPECT_TRUE(nearColour(at(1, 3.5f), 0, 0, 255));
    EXPECT_TRUE(nearColour(at(-1, 1.5f), 0, 255, 0));
    EXPECT_TRUE(nearColour(at(1, 1.5f), 255, 255, 255));
    EXPECT_TRUE(nearColour(at(0, 4.9f), 0, 0, 0));
    EXPECT_TRUE(nearColour(at(2.4f, 2.5f), 0, 0, 0));
    // Five dots 1.5 apart on z = -3, nothing between them or past the ends.
    for (float x : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f})
        EXPECT_TRUE(nearColour(at(x, -3), 255, 128, 0)) << x;
    for (float x : {-3.5f, -2.25f, -0.75f, 0.75f, 2.25f, 3.5f})
        EXPECT_TRUE(nearColour(at(x, -3), 0, 0, 0)) << x;
    EXPECT_TRUE(nearColour(at(0, -2.7f), 0, 0, 0));

    // The level's tree goes, and the last line on "spot.tga" takes it along.
    scene.m_pLevelRoot->remove();
    scene.m_pLevelRoot = nullptr;
    EXPECT_EQ(driver->findTexture("spot.tga"), nullptr);
}
} // namespace
