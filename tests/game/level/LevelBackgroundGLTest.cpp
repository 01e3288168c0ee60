// End to end on GL ES: a writer-made level and background bank; after the
// restart the level draws the panorama, then the scene in front of it, and a
// turn of the camera moves the panorama by the pixels of its angle.

#include "ASprite.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "HeadlessGL.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "LevelContext.h"
#include "PaintRecorder.h"
#include "Shapes.h"
#include "SpriteBankWriter.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::nearColour;
using velmora::testing::PaintRecorder;
using velmora::testing::RGBAPixels;

const uint32_t k_panorama = 0xFF2090E0;
const uint32_t k_cloud = 0xFFF0E0C0;

bool WriteBytes(const std::string& path, const formats::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

//! The window pixel under logical (x, y) of the sideways screen.
std::array<unsigned char, 4> At(const RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}

//! The first logical column of row y showing the panorama, or -1.
int PanoramaLeft(const RGBAPixels& px, int y)
{
    for (int x = 0; x < 480; ++x)
        if (nearColour(At(px, x, y), 0x20, 0x90, 0xE0, 3))
            return x;
    return -1;
}

TEST(LevelBackgroundGL, PanoramaBehindTheGroundTurnsWithTheCamera)
{
    formats::LevelFiles files(0);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    // Red ground under the whole view below the horizon.
    files.level.ground = formats::shape::floor(-60, 60, 0, {-80, 40});
    files.level.groundColour[0] = 220;
    files.level.groundColour[1] = 30;
    files.level.groundColour[2] = 10;
    LevelContext::Options options;
    options.gl = true;
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    CMainGame& game = bench.game();
    game.m_nScreenWidth = 480;
    game.m_pDriver->setOrthoOrientation(irr::video::EOO_270);

    // Bank 12 (the first world's sky): a 64 x 200 panorama and three small clouds.
    formats::SolidColourBank sky;
    sky.moduleWidth = 64;
    sky.moduleHeight = 200;
    sky.colours = {k_panorama, k_cloud, k_cloud, k_cloud};
    formats::BuiltBank built = formats::buildSolidColourBank(sky);
    for (int k = 1; k <= 3; ++k)
        built.bank.modules[static_cast<size_t>(k)].w = built.bank.modules[static_cast<size_t>(k)].h = 8;
    std::vector<formats::Bytes> banks(SPRITE_TABLE_SIZE, formats::buildSpriteBank(formats::SpriteBank()));
    banks[12] = formats::buildSpriteBank(built.bank);
    ASSERT_TRUE(formats::writeSpriteLibrary(bench.folder() + "/spriteslib.bar", banks));
    ASSERT_TRUE(WriteBytes(bench.folder() + "/" + k_spriteImages[12], built.tga));
    game.LoadSprite(12);
    ASSERT_NE(game.m_pSprites[12], nullptr);
    ASSERT_NE(game.m_pSprites[12]->m_pTexture, nullptr);

    CLevel& level = bench.level();
    level.m_nLoadStep = 0;
    int loaded = 0;
    for (int call = 0; call < 20 && loaded == 0; ++call)
        loaded = level.DoLoad();
    ASSERT_EQ(loaded, 1);
    level.Restart(false);
    ASSERT_EQ(level.m_pBgSprite, game.m_pSprites[12]);

    // The camera 15.5 units out on x, a unit high, looking level along -x.
    CCameraControl& camera = level.m_Camera;
    const vector3df eye(15.5f, 0, 1);
    auto look = [&](const vector3df& dir) {
        camera.m_vEye = eye;
        camera.m_vDir = dir;
        camera.m_vLookAt = eye + dir;
        camera.m_vUp = vector3df(0, 0, 1);
        camera.Apply();
    };
    irr::video::IVideoDriver* driver = game.m_pDriver;
    auto frame = [&]() {
        level.UpdateBackground();
        velmora::testing::clearColourBuffer();
        EXPECT_TRUE(driver->beginScene(true, true, irr::video::SColor(0xFF000000)));
        level.Render();
        RGBAPixels px = velmora::testing::readPixelsRGBA();
        EXPECT_TRUE(driver->endScene());
        return px;
    };

    look(vector3df(-1, 0, 0));
    PaintRecorder paints;
    RGBAPixels px = frame();
    px = frame();
    EXPECT_EQ(level.m_fBgScroll, 0.0f);
    // Panorama, its second copy off the screen, three clouds.
    ASSERT_EQ(level.m_nBgFrames, 5);
    ASSERT_EQ(paints.Records.size(), 10u);
    EXPECT_EQ(paints.Records[5].sprite, 12);
    EXPECT_EQ(paints.Records[5].index, 0);
    EXPECT_EQ(paints.Records[5].x, 0);
    EXPECT_EQ(paints.Records[5].y, 0);
    EXPECT_EQ(paints.Records[5].alpha, 255);
    EXPECT_EQ(paints.Records[5].scaleX, 100);
    EXPECT_EQ(paints.Records[6].x, -512);
    ASSERT_EQ(px.width, 320);
    ASSERT_EQ(px.height, 480);
    // Above the horizon the panorama where it lies, the clear colour beside it.
    EXPECT_TRUE(nearColour(At(px, 32, 60), 0x20, 0x90, 0xE0, 3));
    EXPECT_TRUE(nearColour(At(px, 200, 60), 0, 0, 0, 3));
    EXPECT_EQ(PanoramaLeft(px, 60), 0);
    // Below it the ground, in front of the panorama too.
    EXPECT_TRUE(nearColour(At(px, 32, 190), 220, 30, 10, 8));
    EXPECT_TRUE(nearColour(At(px, 200, 190), 220, 30, 10, 8));
    // A cloud at its place.
    const int cx = static_cast<int>(level.m_fBgScroll) + level.m_Clouds[0].x + 4;
    const int cy = level.m_Clouds[0].y + 4;
    if (cx >= 64 && cx < 480)
    {
        EXPECT_TRUE(nearColour(At(px, cx, cy), 0xF0, 0xE0, 0xC0, 3));
    }

    // Twenty degrees to the left: 512 x 20 / 90 pixels to the right.
    const float t = 20.0f * 3.14159265f / 180.0f;
    look(vector3df(-std::cos(t), -std::sin(t), 0));
    px = frame();
    const int shift = static_cast<int>(512.0f * 20.0f / 90.0f);
    EXPECT_EQ(shift, 113);
    EXPECT_NEAR(level.m_fBgScroll, 512.0f * 20.0f / 90.0f, 1e-2f);
    EXPECT_EQ(PanoramaLeft(px, 60), shift);
    EXPECT_TRUE(nearColour(At(px, 32, 60), 0, 0, 0, 3));
    EXPECT_TRUE(nearColour(At(px, shift + 40, 190), 220, 30, 10, 8));
}

} // namespace
