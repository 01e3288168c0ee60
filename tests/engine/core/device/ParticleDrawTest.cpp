#include <gtest/gtest.h>

#include "HeadlessGL.h"
#include "IAttributes.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "ICameraSceneNode.h"
#include "os.h"

using namespace irr;

namespace
{
u32 g_now = 1000;
u32 fakeClock() { return g_now; }

// A particle system on the real GL ES driver: a box emitter fills the middle
// of the view with magenta textured squares, drawn by the scene manager
// between beginScene and endScene, and read back from the surface. (Magenta
// reads the same whichever way an image orders its red and blue bytes.)
TEST(ParticleDraw, TexturedSquaresReachTheScreen)
{
    os::Timer::setRealTimeSource(fakeClock);
    os::Timer::initTimer();

    IrrlichtDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    ASSERT_NE(smgr, nullptr);

    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    ASSERT_NE(image, nullptr);
    for (s32 y = 0; y < 2; ++y)
        for (s32 x = 0; x < 2; ++x)
            image->setPixel(x, y, video::SColor(255, 255, 0, 255));
    video::ITexture* texture = driver->addTexture("magenta", image);
    image->drop();
    ASSERT_NE(texture, nullptr);

    smgr->addCameraSceneNode(0, core::vector3df(0, 0, -60), core::vector3df(0, 0, 0));
    scene::IParticleSystemSceneNode* ps = smgr->addParticleSystemSceneNode(false);
    ASSERT_NE(ps, nullptr);
    scene::IParticleEmitter* emitter =
        ps->createBoxEmitter(core::aabbox3df(-20, -20, -1, 20, 20, 1), core::vector3df(0, 0, 0), 2000, 2000,
                             video::SColor(255, 255, 255, 255), video::SColor(255, 255, 255, 255), 100000, 100000);
    ASSERT_NE(emitter, nullptr);
    ps->setEmitter(emitter);
    emitter->drop();
    ps->setParticleSize(core::dimension2d<f32>(6.0f, 6.0f));
    ps->setMaterialFlag(video::EMF_LIGHTING, false);
    ps->setMaterialTexture(0, texture);

    // The first animation only records the time; the next ones emit.
    for (int frame = 0; frame < 3; ++frame)
    {
        g_now += 100;
        os::Timer::tick();
        velmora::testing::clearColourBuffer(); // beginScene leaves colour alone
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        smgr->update(-123456.0f); // the engine clock gives the time
        smgr->drawAll();
        driver->endScene();
    }
    EXPECT_EQ(smgr->getParameters()->getAttributeAsInt("drawn"), 1);

    // endScene presented the frame; draw it once more without presenting to
    // read what the last frame holds.
    velmora::testing::clearColourBuffer(); // beginScene leaves colour alone
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    smgr->drawAll();
    const velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
    int magenta = 0, other = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto p = pixels.at(x, y);
            if (p[0] > 200 && p[1] < 50 && p[2] > 200)
                ++magenta;
            else if (p[0] || p[1] || p[2])
                ++other;
        }
    driver->endScene();
    // Many squares land in the middle of the view, none elsewhere, and every
    // lit pixel carries the texture's colour.
    EXPECT_GT(magenta, 2000);
    EXPECT_EQ(other, 0);
    const auto centre = pixels.at(160, 240);
    EXPECT_GT(centre[0], 200);
    EXPECT_EQ(pixels.at(2, 2)[0], 0);

    device->drop();
    os::Timer::setRealTimeSource(0);
}
} // namespace
