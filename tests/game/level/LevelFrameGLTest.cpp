// End to end on GL ES: a writer-made level loaded by DoLoad runs a few
// frames through the in-game state's update and drawing; the shadow lies on
// the ground under the actor beside the player, and an actor far beyond
// the camera's focus point is out of the scene and out of the picture.

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "HeadlessGL.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "LevelContext.h"
#include "SGS_Game.h"
#include "Scene3d.h"
#include "Shapes.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>


namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;

CDynamicObject* MakeStill(const ActorRecipe& r)
{
    return new CDynamicObject(r.typeId);
}

struct Counts
{
    int body = 0;   //!< the actors' orange
    int shadow = 0; //!< the shadow's blue
};

//! One drawing of the state into a cleared frame, its colours counted.
Counts Draw(Scene3d& scene, SGS_Game& state)
{
    velmora::testing::clearColourBuffer();
    irr::video::IVideoDriver* driver = scene.m_pDriver;
    Counts c;
    if (!driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)))
        return c;
    state.Render();
    const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
    driver->endScene();
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
        {
            const auto p = px.at(x, y);
            if (p[0] > 120 && p[1] > 50 && p[1] < p[0] && p[2] < p[1] / 2)
                ++c.body;
            if (p[2] > 120 && p[0] < p[2] / 3 && p[1] < p[2] / 2)
                ++c.shadow;
        }
    return c;
}

TEST(LevelFrameGL, ShadowOnTheGroundAndTheFarActorOutOfThePicture)
{
    formats::LevelFiles files(0);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    e.waypoint(2, {0, 2, 0}).kindIs(WP_STATIC_OBJECT);  // beside the player
    e.waypoint(3, {-40, 2, 0}).kindIs(WP_STATIC_OBJECT); // far behind him
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-60, 60, 0, {-80, 20}));
    files.level.ground = formats::shape::floor(-60, 60, 0, {-80, 20});
    files.level.groundColour[0] = 220;
    files.level.groundColour[1] = 30;
    files.level.groundColour[2] = 10;
    for (int type : {57, 79, 20})
        files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(type)));
    // The blob shadow: a thin blue slab.
    formats::ModelSpec& shadowModel = files.models[1];
    shadowModel.boxLo = {-0.5f, -0.5f, 0.0f};
    shadowModel.boxHi = {0.5f, 0.5f, 0.02f};
    shadowModel.colour[0] = 20;
    shadowModel.colour[1] = 40;
    shadowModel.colour[2] = 230;

    LevelContext::Options options;
    options.gl = true;
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    velmora::testing::CreatorSwap still(WP_STATIC_OBJECT, &MakeStill);
    CLevel& level = bench.level();
    level.m_nLoadStep = 0;
    int r = 0;
    for (int calls = 0; calls < 100 && r == 0; ++calls)
        r = level.DoLoad();
    ASSERT_EQ(r, 1);
    // The level's start puts the camera behind the player.
    level.Restart(false);
    CDynamicObject* near = level.FindObj(level.GetObjUidOnWaypiont(2));
    CDynamicObject* far = level.FindObj(level.GetObjUidOnWaypiont(3));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near->m_pNode, nullptr);
    ASSERT_NE(far->m_pNode, nullptr);
    near->m_ActiveRange = 2;
    near->m_bCastShadow = true;
    far->m_ActiveRange = 2;
    Scene3d& scene = bench.scene();

    // Both shown, as after an earlier frame nearer the far one.
    scene.m_pLevelRoot->addChild(near->m_pNode);
    scene.m_pLevelRoot->addChild(far->m_pNode);

    SGS_Game state(&level);
    Counts seen;
    // The view is culled against the frame drawn before.
    for (int frame = 0; frame < 4; ++frame)
    {
        bench.frame(33);
        state.Update(33);
        seen = Draw(scene, state);
    }
    EXPECT_EQ(near->m_pNode->getParent(), scene.m_pLevelRoot);
    EXPECT_EQ(far->m_pNode->getParent(), nullptr);
    ASSERT_EQ(level.m_nShadows, 1);
    irr::scene::ISceneNode* shadow = level.m_pShadowNodes[0];
    EXPECT_EQ(shadow->getParent(), scene.m_pLevelRoot);
    EXPECT_NEAR(shadow->getPosition().X, near->m_Pos.X, 1e-4f);
    EXPECT_NEAR(shadow->getPosition().Y, near->m_Pos.Y, 1e-4f);
    EXPECT_NEAR(shadow->getPosition().Z, 0.05f, 1e-4f);
    EXPECT_GT(seen.body, 0);
    EXPECT_GT(seen.shadow, 0);

    // Hung back in, the far actor shows: it was left out, not out of view.
    scene.m_pLevelRoot->addChild(far->m_pNode);
    const Counts both = Draw(scene, state);
    EXPECT_GT(both.body, seen.body);
}

} // namespace
