// The bench's level: a writer-made level loads through the level's own
// road (scene, collision meshes, way points) from loose files and from
// "data.bar", and the in-memory collision world built from the same
// description answers the collision queries alike.

#include <gtest/gtest.h>

#include <cmath>

#include "CGameResource.h"
#include "CMySceneCollisionManager.h"
#include "CStaticOctTreeTriangleSelector.h"
#include "CollisionState.h"
#include "IMeshSceneNode.h"
#include "ISceneNode.h"
#include "LevelContext.h"
#include "Scene3d.h"

using irr::core::aabbox3df;
using irr::core::line3df;
using irr::core::triangle3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
namespace shape = formats::shape;

namespace
{

// Lanes of x, one feature each, beside the main floor.
const shape::Lane k_main = {-2, 2};
const shape::Lane k_gentle = {4, 8};
const shape::Lane k_steep = {10, 14};
const shape::Lane k_step = {16, 20};
const shape::Lane k_ice = {22, 26};
const shape::Lane k_pit = {28, 32};

//! Floor at z 0 over y -5..60 with a wall facing -y at y 20; slopes of 30
//! and 60 degrees, a 0.1 step, an ice floor and a dead pit in lanes of their
//! own; a player path of three points.
formats::LevelSpec testLevel(int level)
{
    formats::LevelSpec s(level);
    s.ground = shape::floor(-5, 60, -0.01f, k_main);
    formats::Shape solid = shape::floor(-5, 60, 0, k_main);
    solid.add(shape::wall(20, 0, 4, shape::Facing::MinusY, k_main));
    solid.add(shape::slope(0, 0, 30, 5, k_gentle));
    solid.add(shape::slope(0, 0, 60, 2, k_steep));
    solid.add(shape::step(5, 0, 0.1f, 5, k_step));
    solid.add(shape::floor(-5, 10, 0, k_pit)).add(shape::floor(14, 60, 0, k_pit));
    EXPECT_EQ(s.collide(formats::ColKind::Solid, solid), "col_solid01");
    EXPECT_EQ(s.collide(formats::ColKind::Ice, shape::floor(0, 10, 0, k_ice)), "col_ice01");
    EXPECT_EQ(s.collide(formats::ColKind::Dead, shape::pit(10, 14, 0, 3, k_pit)), "col_dead01");
    EXPECT_EQ(s.chain(formats::wp::WP_PLAYER, {{0, 0, 0}, {0, 10, 0}, {0, 18, 0}}), 0);
    return s;
}

float middle(const shape::Lane& lane)
{
    return (lane.x0 + lane.x1) / 2;
}

//! The ground below (x, y) from height 5 down to -5, and the move of a
//! ball of radius 0.5 at (0, 15, 1) by 10 along +y into the wall.
void expectTestLevelAnswers(Scene3d& scene)
{
    struct Case
    {
        const char* what;
        float x, y;
        int bits;
        float z;
    };
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);
    const float tan60 = std::tan(60.0f * 3.14159265f / 180.0f);
    const Case cases[] = {
        {"floor", middle(k_main), 5, COL_GROUND, 0},
        {"30 degrees", middle(k_gentle), 2.5f, COL_GROUND, 2.5f * tan30},
        {"60 degrees", middle(k_steep), 1, COL_STEEP, tan60},
        {"step", middle(k_step), 7, COL_GROUND, 0.1f},
        {"ice", middle(k_ice), 5, COL_ICE_GROUND, 0},
        {"pit", middle(k_pit), 12, COL_DEAD, -3},
        {"beside the pit", middle(k_pit), 16, COL_GROUND, 0},
        {"nothing", 40, 5, 0, 0},
    };
    for (const Case& c : cases)
    {
        line3df line(vector3df(c.x, c.y, 5), vector3df(c.x, c.y, -5));
        vector3df point;
        triangle3df tri;
        EXPECT_EQ(scene.GetCollisionGround(line, point, tri, false), c.bits) << c.what;
        if (c.bits)
        {
            EXPECT_NEAR(point.Z, c.z, 1e-4f) << c.what;
            EXPECT_NEAR(point.Y, c.y, 1e-4f) << c.what;
        }
    }

    ResetCollisionState();
    const vector3df centre(0, 15, 1), radius(0.5f, 0.5f, 0.5f), move(0, 10, 0);
    aabbox3df box(centre - radius);
    box.addInternalPoint(centre + move + radius);
    vector3df out;
    triangle3df tri;
    EXPECT_EQ(scene.GetCollisionWorld(box, centre, radius, move, out, tri, false), COL_WALL);
    EXPECT_NEAR(out.Y, 19.499f, 1e-3f);
    EXPECT_NEAR(out.Z, 1.0f, 1e-4f);
    EXPECT_EQ(_phy_col_index, 0);
}

void expectPlayerPath(LevelContext& bench)
{
    ASSERT_EQ(bench.loadResource(), 0);
    CGameResource& r = bench.resource();
    ASSERT_EQ(r.m_nWaypoints, 3);
    const float y[3] = {0, 10, 18};
    for (int i = 0; i < 3; ++i)
    {
        const WAYPOINT& w = r.m_pWaypoints[i];
        EXPECT_EQ(w.id, i);
        EXPECT_EQ(w.kind, formats::wp::WP_PLAYER);
        EXPECT_FLOAT_EQ(w.pos.Y, y[i]);
        EXPECT_EQ(w.script, -1);
        EXPECT_EQ(w.GetLink(0), i < 2 ? i + 1 : -1);
        EXPECT_EQ(w.linkCount, i < 2 ? 1 : 0);
    }
}

void loadAndCheck(formats::LevelFiles::Layout layout, int level)
{
    formats::LevelFiles files(level);
    files.level = testLevel(level);
    LevelContext::Options options;
    options.level = level;
    options.layout = layout;
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    irr::scene::ISceneNode* root = bench.loadScene();
    ASSERT_NE(root, nullptr);
    // The collision meshes are hidden, the ground is not.
    ASSERT_NE(root->getSceneNodeFromName("col_solid01"), nullptr);
    EXPECT_FALSE(root->getSceneNodeFromName("col_solid01")->isVisible());
    ASSERT_NE(root->getSceneNodeFromName("ground"), nullptr);
    EXPECT_TRUE(root->getSceneNodeFromName("ground")->isVisible());
    EXPECT_EQ(bench.scene().m_ColSelectors[COL_MESH_SOLID].size(), 1u);
    EXPECT_EQ(bench.scene().m_ColSelectors[COL_MESH_ICE].size(), 1u);
    EXPECT_EQ(bench.scene().m_ColSelectors[COL_MESH_DEAD].size(), 1u);
    expectTestLevelAnswers(bench.scene());
    expectPlayerPath(bench);
}

} // namespace

TEST(BenchLevel, WriterMadeLevelLoadsFromLooseFiles)
{
    loadAndCheck(formats::LevelFiles::Loose, 0);
}

// Level 6 reads scene "level_2_3.bdae" and entry 7 of "scripts.bar".
TEST(BenchLevel, WriterMadeLevelLoadsFromTheArchive)
{
    loadAndCheck(formats::LevelFiles::Archive, 6);
}

TEST(BenchLevel, InMemoryWorldAnswersAsTheFile)
{
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    const formats::LevelSpec spec = testLevel(0);
    irr::scene::ISceneNode* root = bench.buildWorld(spec);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), bench.scene().m_pLevelRoot);
    EXPECT_FALSE(root->getSceneNodeFromName("col_dead01")->isVisible());
    expectTestLevelAnswers(bench.scene());
}

// Gravity zones and the camera-path strip are found by their names, with
// the boxes the player takes from them.
TEST(BenchLevel, GravityZonesAndPathStrip)
{
    formats::LevelFiles files(0);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(files.level.gravityZone({-1, 5.0f * k, 0}, {1, 5.0f * k + 2, 3}), "gravity" + std::to_string(k + 1));
    files.level.path = shape::strip(-5, 60, -2, 8, 0);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    irr::scene::ISceneNode* root = bench.loadScene();
    ASSERT_NE(root, nullptr);
    for (int k = 1; k <= 10; ++k)
    {
        irr::scene::ISceneNode* zone = root->getSceneNodeFromName(("gravity" + std::to_string(k)).c_str());
        ASSERT_NE(zone, nullptr) << k;
        irr::scene::ISceneNode* mesh = zone->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
        ASSERT_NE(mesh, nullptr) << k;
        const aabbox3df& b = mesh->getBoundingBox();
        EXPECT_FLOAT_EQ(b.MinEdge.Y, 5.0f * (k - 1));
        EXPECT_FLOAT_EQ(b.MaxEdge.Y, 5.0f * (k - 1) + 2);
        EXPECT_FLOAT_EQ(b.MaxEdge.Z, 3.0f);
    }
    EXPECT_EQ(root->getSceneNodeFromName("gravity11"), nullptr);

    // A ray from the camera's side (+x) meets the strip, as the player's
    // obstacles find it.
    irr::scene::ISceneNode* path = root->getSceneNodeFromName("col_path");
    ASSERT_NE(path, nullptr);
    irr::scene::ISceneNode* mesh = path->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
    ASSERT_NE(mesh, nullptr);
    CStaticOctTreeTriangleSelector* selector = bench.scene().CreateStaticTriSelector(
        static_cast<irr::scene::IMeshSceneNode*>(mesh)->getMesh(), path, 32);
    ASSERT_NE(selector, nullptr);
    vector3df point;
    triangle3df tri;
    EXPECT_TRUE(bench.scene().m_pCollisionManager->getCollisionPoint(line3df(vector3df(15, 30, 3), vector3df(-15, 30, 3)),
                                                                    selector, point, tri));
    EXPECT_NEAR(point.X, 0.0f, 1e-5f);
    EXPECT_NEAR(point.Y, 30.0f, 1e-5f);
    EXPECT_NEAR(point.Z, 3.0f, 1e-5f);
    selector->drop();
}
