// The player's model under reversed gravity, drawn on GL ES: mirrored in
// height, it hangs from his feet and still shows its outside (the mirror
// turns the winding, so the culling turns with it): a small orange model
// inside his body stays hidden behind the face turned to the eye.

#include <gtest/gtest.h>

#include <vector>

#include "ActorFlags.h"
#include "CBoy.h"
#include "HeadlessGL.h"
#include "IrrlichtDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "PlayerBench.h"
#include "Scene3d.h"

using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PlayerBench;
using velmora::testing::RGBAPixels;

namespace
{

//! What a frame shows: the lit pixels, their count and the orange ones
//! (the player's model is drawn white).
struct Shot
{
    std::vector<bool> lit;
    int count = 0;
    int orange = 0;
};

Shot draw(PlayerBench& p)
{
    irr::video::IVideoDriver* driver = p.bench.device()->getVideoDriver();
    velmora::testing::clearColourBuffer();
    EXPECT_TRUE(driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)));
    p.bench.scene().Render();
    const RGBAPixels px = velmora::testing::readPixelsRGBA();
    driver->endScene();
    Shot s;
    s.lit.resize(static_cast<size_t>(px.width * px.height));
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
        {
            const auto c = px.at(x, y);
            if (c[0] + c[1] + c[2] < 24)
                continue;
            s.lit[static_cast<size_t>(y * px.width + x)] = true;
            ++s.count;
            if (c[0] > c[1] + 40 && c[2] < 100)
                ++s.orange;
        }
    return s;
}

//! Pixels lit in one shot and not in the other.
int difference(const Shot& a, const Shot& b)
{
    int n = 0;
    for (size_t i = 0; i < a.lit.size() && i < b.lit.size(); ++i)
        n += a.lit[i] != b.lit[i];
    return n;
}

TEST(PlayerFormGL, ReversedModelHangsFromHisFeetAndShowsItsOutside)
{
    LevelContext::Options options = velmora::testing::atLevel(19); // a boss level: he starts standing
    options.gl = true;
    // The kit's hero as a closed box (no figure): its outside and inside
    // are what the culling is seen by.
    formats::LevelFiles files = velmora::testing::kitFiles(options.level);
    files.model("hero")->figureTexture.clear();
    PlayerBench p(files, options);
    ASSERT_NE(p.boy, nullptr);
    CBoy* boy = p.boy;
    boy->ReInit();
    boy->SetMotion(MOTION_IDLE);
    Scene3d& scene = p.bench.scene();
    ASSERT_EQ(scene.SetCurCamera(0), 1);
    irr::scene::ICameraSceneNode* eye = scene.m_Cameras[0];
    eye->setPosition(vector3df(9, 0, 0));
    eye->setTarget(vector3df(0, 0, 0));

    // The feet at the eye's height: upright the body is above them.
    boy->m_pNode->setPosition(vector3df(0, 0, 0));
    const Shot upright = draw(p);
    ASSERT_GT(upright.count, 200);

    boy->UpdateBBox();
    boy->SwitchGravity(true);
    boy->m_pNode->setPosition(vector3df(0, 0, 0));
    const Shot reversed = draw(p);

    // The same model upright with its feet 1.44 lower (1.2 high, scaled
    // 1.2) takes the place the mirrored one should take.
    boy->SwitchGravity(false);
    boy->m_pNode->setPosition(vector3df(0, 0, -1.44f));
    const Shot lowered = draw(p);

    EXPECT_EQ(reversed.count, upright.count);
    EXPECT_LT(difference(reversed, lowered), upright.count / 20) << "hanging below the feet";
    EXPECT_EQ(difference(reversed, upright), 2 * upright.count) << "not where the upright body is";

    // A small model inside the hanging body: the face toward the eye hides
    // it. Culled the wrong way, that face would be gone and it would show.
    LevelContext::Model inner = p.bench.loadModel(84);
    ASSERT_NE(inner.root, nullptr);
    inner.root->setScale(vector3df(0.3f, 0.3f, 0.3f));
    inner.root->setPosition(vector3df(0, 0, -0.9f));
    boy->SwitchGravity(true);
    boy->m_pNode->setPosition(vector3df(0, 0, 0));
    const Shot covered = draw(p);
    EXPECT_EQ(covered.orange, 0);
    EXPECT_EQ(difference(covered, reversed), 0);
    boy->m_pNode->setVisible(false);
    const Shot bare = draw(p);
    EXPECT_GT(bare.orange, 100) << "the inner model shows without the player";
}

} // namespace
