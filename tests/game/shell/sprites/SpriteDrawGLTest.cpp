// Sprite banks on the real driver: a writer-made bank whose texture lives in
// the ZIP archive, loaded through the sprite table and drawn headless; the
// pixels are read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "ASprite.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GameDevice.h"
#include "HeadlessGL.h"
#include "ICameraSceneNode.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"
#include "SpriteBankWriter.h"
#include "BitmapFontWriter.h"
#include "StringManager.h"
#include "ZipWriter.h"

using namespace irr;

namespace
{
bool near(const std::array<unsigned char, 4>& p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16;
}

// An 8 x 8 texture: the left half red, the right half blue (BGRA, top row first).
formats::Bytes halvesTga()
{
    formats::TgaFile f;
    f.width = 8;
    f.height = 8;
    f.depth = 32;
    f.descriptor = 0x28;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const bool left = x < 4;
            f.pixels.insert(f.pixels.end(), {static_cast<uint8_t>(left ? 0 : 255), 0,
                                             static_cast<uint8_t>(left ? 255 : 0), 255});
        }
    return formats::writeTga(f);
}

//! The game files of a folder whose sprite bank 0 is the font.
bool writeFontAsBank0(const velmora::testing::TempFolder& dir, const formats::BitmapFont& font)
{
    const formats::BuiltFont built = formats::buildBitmapFont(font);
    formats::ZipWriter zip;
    zip.add(k_spriteImages[0], built.tga, formats::ZipEntry::Deflated);
    return zip.writeFile(dir.file("data.bar")) &&
           formats::writeSpriteLibrary(dir.file("spriteslib.bar"), {formats::buildSpriteBank(built.bank)});
}

//! Draws bank 1's module 0 as a camera-facing quad at the origin, centred.
class SpriteNode : public scene::ISceneNode
{
public:
    SpriteNode(scene::ISceneManager* smgr, ASprite* sprite)
        : scene::ISceneNode(smgr->getRootSceneNode(), smgr), Sprite(sprite)
    {
    }
    void OnRegisterSceneNode() override
    {
        SceneManager->registerNodeForRendering(this, scene::ESNRP_TRANSPARENT);
        scene::ISceneNode::OnRegisterSceneNode();
    }
    void render() override { Sprite->PaintModule3D(0, core::vector3df(0, 0, 0), 0, 2, 4, 2.0f, 2.0f, 0.0f); }
    const core::aabbox3df& getBoundingBox() const override { return Box; }

    ASprite* Sprite;
    core::aabbox3df Box{-100, -100, -100, 100, 100, 100};
};

TEST(SpriteDrawGL, BankFromTheArchiveDrawsIn2DAnd3D)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    formats::ZipWriter zip;
    zip.add(k_spriteImages[1], halvesTga(), formats::ZipEntry::Deflated);
    ASSERT_TRUE(zip.writeFile(dir.file("data.bar")));
    formats::SpriteBank b;
    b.modules = {{0, 0, 4, 8}, {4, 0, 4, 8}};
    formats::SpriteFModule right;
    right.index = 1;
    right.x = 10;
    b.addFrame({formats::SpriteFModule(), right});
    ASSERT_TRUE(formats::writeSpriteLibrary(dir.file("spriteslib.bar"),
                                            {formats::buildSpriteBank(formats::SpriteBank()), formats::buildSpriteBank(b)}));

    velmora::testing::GameDevice g(dir.path());
    ASSERT_TRUE(g.ok());
    CMainGame* game = getGame();
    game->LoadSprite(1);
    ASSERT_NE(game->m_pSprites[1], nullptr);
    ASSERT_NE(game->m_pSprites[1]->m_pTexture, nullptr);
    ASprite* sprite = game->m_pSprites[1];

    // 2D: the frame at 4x: red 16 x 32 at (20, 40), blue 40 to the right.
    video::IVideoDriver* driver = game->m_pDriver;
    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    driver->beginScene2D(true);
    sprite->PaintFrame(0, 20, 40, 0, 0, 0, 255, 0, 400, 400, 0, 0, nullptr, nullptr);
    driver->endScene2D();
    velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());
    EXPECT_TRUE(near(px.at(21, 41), 255, 0, 0));
    EXPECT_TRUE(near(px.at(34, 70), 255, 0, 0));
    EXPECT_TRUE(near(px.at(62, 56), 0, 0, 255));
    EXPECT_TRUE(near(px.at(48, 56), 0, 0, 0));
    EXPECT_TRUE(near(px.at(37, 56), 0, 0, 0));
    EXPECT_TRUE(near(px.at(28, 74), 0, 0, 0));

    // 3D: an 8 x 16 red quad centred at the origin, 40 in front of the camera.
    scene::ISceneManager* smgr = g.device()->getSceneManager();
    scene::ICameraSceneNode* camera =
        smgr->addCameraSceneNode(0, core::vector3df(0, -40, 0), core::vector3df(0, 0, 0), -1);
    camera->setUpVector(core::vector3df(0, 0, 1));
    SpriteNode* node = new SpriteNode(smgr, sprite);
    node->drop();
    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    smgr->drawAll();
    px = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());
    EXPECT_TRUE(near(px.at(160, 240), 255, 0, 0));
    EXPECT_TRUE(near(px.at(160, 100), 0, 0, 0));
    EXPECT_TRUE(near(px.at(20, 240), 0, 0, 0));

}
// A string in a writer-made font, drawn by the text manager: each glyph's
// colour lands where measuring puts it.
TEST(SpriteDrawGL, TextManagerDrawsGlyphsWhereMeasuringPutsThem)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    formats::BitmapFont font = formats::BitmapFont::uniform(40, 8, 8);
    font.glyphs[33].colour = 0xFFFF0000; // "A" red
    font.glyphs[34].colour = 0xFF0000FF; // "B" blue
    font.glyphs[0].width = 4;
    ASSERT_TRUE(writeFontAsBank0(dir, font));

    velmora::testing::GameDevice g(dir.path());
    ASSERT_TRUE(g.ok());
    CMainGame* game = getGame();
    StringManager sm;
    sm.m_nLanguage = LANGUAGE_UK;
    game->m_pStringManager = &sm;

    // Font 0 is loaded by the first use; spacing 0 after that.
    sm.UpdateStringSize(0, L"A B");
    ASSERT_NE(game->m_pSprites[0], nullptr);
    game->m_pSprites[0]->m_nCharSpacing = 0;
    game->m_pSprites[0]->m_nLineHeight = 8;
    sm.UpdateStringSize(0, L"A B");
    ASSERT_EQ(ASprite::_text_w, 8 + 4 + 8);

    // Scale 300: A at 40..64, the space 12, B at 76..100, centred on x = 70.
    video::IVideoDriver* driver = game->m_pDriver;
    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    driver->beginScene2D(true);
    sm.DrawString(0, L"A B", 70, 100, ANCHOR_HCENTER, 255, 0, 300, 300, false, false);
    driver->endScene2D();
    const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());
    // Inside each glyph, clear of its filtered edges.
    EXPECT_TRUE(near(px.at(44, 104), 255, 0, 0));
    EXPECT_TRUE(near(px.at(60, 120), 255, 0, 0));
    EXPECT_TRUE(near(px.at(70, 110), 0, 0, 0));
    EXPECT_TRUE(near(px.at(80, 104), 0, 0, 255));
    EXPECT_TRUE(near(px.at(96, 120), 0, 0, 255));
    EXPECT_TRUE(near(px.at(102, 110), 0, 0, 0));
    EXPECT_TRUE(near(px.at(50, 126), 0, 0, 0));
    EXPECT_TRUE(near(px.at(37, 110), 0, 0, 0));

    game->m_pStringManager = nullptr;
}

// A glyph of a font image whose width is no power of two, between neighbours
// of other colours, drawn unscaled upright and in the landscape orientation:
// every pixel shows its own texel, never a column of a neighbour.
TEST(SpriteDrawGL, GlyphShowsExactlyItsOwnColumns)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    // 40 glyphs of 5 x 8: glyph 33 red between blue 32 and 34, its modules
    // at x 160, 165 and 170 of the image.
    formats::BitmapFont font = formats::BitmapFont::uniform(40, 5, 8);
    for (formats::FontGlyph& g : font.glyphs)
        g.colour = 0xFF00FF00;
    font.glyphs[32].colour = 0xFF0000FF;
    font.glyphs[33].colour = 0xFFFF0000;
    font.glyphs[34].colour = 0xFF0000FF;
    ASSERT_TRUE(writeFontAsBank0(dir, font));

    velmora::testing::GameDevice g(dir.path());
    ASSERT_TRUE(g.ok());
    CMainGame* game = getGame();
    game->LoadSprite(0);
    ASSERT_NE(game->m_pSprites[0], nullptr);
    ASprite* sprite = game->m_pSprites[0];
    video::IVideoDriver* driver = game->m_pDriver;

    // Logical pixel (x, y) to the pixel of the 320 x 480 window, top row 0.
    struct Case
    {
        video::E_ORTHO_ORIENTATION orientation;
        void (*map)(int, int, int&, int&);
    };
    const Case cases[] = {
        {video::EOO_0, [](int x, int y, int& px, int& py) { px = x, py = y; }},
        {video::EOO_270, [](int x, int y, int& px, int& py) { px = 319 - y, py = x; }},
    };
    const std::array<unsigned char, 4> red = {255, 0, 0, 255};
    const std::array<unsigned char, 4> black = {0, 0, 0, 255};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        driver->setOrthoOrientation(c.orientation);
        velmora::testing::clearColourBuffer();
        ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        driver->beginScene2D(true);
        sprite->PaintModule(33, 101, 57, 0, 0, 100, 100, 0, 0, 255, nullptr, nullptr);
        driver->endScene2D();
        const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
        EXPECT_TRUE(driver->endScene());
        int wx = 0, wy = 0;
        for (int y = 55; y < 67; ++y)
            for (int x = 99; x < 108; ++x)
            {
                const bool inside = x >= 101 && x < 106 && y >= 57 && y < 65;
                c.map(x, y, wx, wy);
                ASSERT_EQ(px.at(wx, wy), inside ? red : black) << "logical " << x << "," << y;
            }
    }
    driver->setOrthoOrientation(video::EOO_0);
}
} // namespace
