// The level's collision meshes through Scene3d: how LoadScene finds and
// builds them, the contact bits by kind and slope with the rule that lets
// later meshes' walls through, and the ground and move queries with the
// shared state they leave.

#include "Scene3dFixture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "CMySceneCollisionManager.h"
#include "CStaticOctTreeTriangleSelector.h"
#include "CTriangleAABBSelector.h"
#include "CollisionState.h"
#include "ISceneManager.h"
#include "Scene3dInternal.h"

using irr::core::aabbox3df;
using irr::core::line3df;
using irr::core::triangle3df;
using irr::core::vector3df;
using namespace scene3dtest;

namespace
{

const float k_pi = 3.14159265358979f;

//! A wall in the plane x, over y0..y1 and z0..z1, facing -x.
MeshSpec wall(float x, float y0, float y1, float z0, float z1)
{
    return MeshSpec::triangles({x, y0, z0, x, y0, z1, x, y1, z1, x, y1, z0}, {0, 1, 3, 1, 2, 3});
}

//! A face through c tilted by degrees from the floor about the y axis
//! (rising toward +x; its normal (-sin, 0, cos)), 2 half-length units along
//! the slope and w to each side.
MeshSpec tilted(float degrees, vector3df c, float w = 5.0f)
{
    const float a = degrees * k_pi / 180.0f;
    const vector3df u(2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a));
    const vector3df side(0.0f, w, 0.0f);
    const vector3df p[4] = {c - u - side, c + u - side, c + u + side, c - u + side};
    std::vector<float> xyz;
    for (const vector3df& v : p)
        xyz.insert(xyz.end(), {v.X, v.Y, v.Z});
    return MeshSpec::triangles(xyz, {0, 1, 2, 0, 2, 3});
}

//! A floor (normal up) at height z.
MeshSpec floorAt(float z, float x0, float y0, float x1, float y1)
{
    return MeshSpec::quad({x0, y0, z}, {x1, y1, z});
}

//! The ids the selector gave its triangles (all in its octree's root for
//! small meshes).
std::vector<int> idsOf(irr::scene::ITriangleSelector* selector)
{
    std::vector<int> ids;
    const CStaticOctTreeTriangleSelector* s = static_cast<CStaticOctTreeTriangleSelector*>(selector);
    if (s->getRoot())
        for (irr::u32 i = 0; i < s->getRoot()->triangleIds.size(); ++i)
            ids.push_back(s->getRoot()->triangleIds[i]);
    return ids;
}

std::vector<int> ignored()
{
    std::vector<int> ids;
    for (irr::u32 i = 0; i < s_collision_data.ignoredTriangles.size(); ++i)
        ids.push_back(s_collision_data.ignoredTriangles[i]);
    return ids;
}

//! The box an ellipsoid sweeps.
aabbox3df sweptBox(const vector3df& centre, const vector3df& radius, const vector3df& move)
{
    aabbox3df box(centre - radius);
    box.addInternalPoint(centre + radius);
    box.addInternalPoint(centre + move - radius);
    box.addInternalPoint(centre + move + radius);
    return box;
}

class Scene3dCollisionTest : public Scene3dTest
{
protected:
    void SetUp() override
    {
        Scene3dTest::SetUp();
        ResetCollisionState();
    }

    //! Saves the scene as the level's file and loads it (the cache keeps
    //! a loaded file: another scene needs another level).
    void loadLevel(const SceneSpec& s, int level = 0)
    {
        int w = 0, n = 0;
        Scene3dLevelFileNumbers(level, w, n);
        saveScene("level_" + std::to_string(w) + "_" + std::to_string(n) + ".bdae", s);
        ASSERT_NE(Scene->LoadScene(level), nullptr);
    }

    //! One node per mesh, named as given.
    void loadMeshes(const std::vector<std::pair<std::string, MeshSpec>>& named, int level = 0)
    {
        SceneSpec s;
        for (size_t i = 0; i < named.size(); ++i)
        {
            s.meshes.push_back(named[i].second);
            s.nodes.push_back(NodeSpec(named[i].first).withMesh(static_cast<int>(i)));
        }
        loadLevel(s, level);
    }

    int world(const vector3df& centre, const vector3df& move, vector3df& out, triangle3df& tri, bool reversed = false)
    {
        const vector3df radius(1, 1, 1);
        return Scene->GetCollisionWorld(sweptBox(centre, radius, move), centre, radius, move, out, tri, reversed);
    }
};

} // namespace

// Every kind at every slope, with the record rule off (first mesh), on
// (a later mesh) and overruled (noRecord): the answer, and whether the
// contact's triangle went on the ignore list.
TEST_F(Scene3dCollisionTest, ContactBitsByKindAndSlope)
{
    // 50, 60, 70 degrees from the floor, and a face more than 115 degrees
    // from up.
    const float slopes[4] = {std::cos(50 * k_pi / 180), 0.5f, std::cos(70 * k_pi / 180), std::cos(116 * k_pi / 180)};
    // Per kind and slope (ground, steep, wall, ceiling): the bit and how it
    // is answered: 'a' always, 'w' only for a kind's first mesh or with
    // noRecord, 'i' never.
    struct Rule
    {
        int bit;
        char how;
    };
    const Rule table[8][4] = {
        {{COL_GROUND, 'a'}, {COL_STEEP, 'w'}, {COL_WALL, 'w'}, {COL_CEILING, 'w'}},
        {{COL_GLUE_GROUND, 'a'}, {COL_GLUE_OTHER, 'a'}, {COL_GLUE_OTHER, 'a'}, {COL_GLUE_OTHER, 'a'}},
        {{COL_NAIL_GROUND, 'a'}, {COL_NAIL_SIDE, 'a'}, {COL_NAIL_WALL, 'w'}, {COL_NAIL_SIDE, 'a'}},
        {{COL_LEFT_ROLL, 'a'}, {0, 'i'}, {0, 'i'}, {0, 'i'}},
        {{COL_RIGHT_ROLL, 'a'}, {0, 'i'}, {0, 'i'}, {0, 'i'}},
        {{COL_ICE_GROUND, 'a'}, {COL_ICE_STEEP, 'w'}, {COL_WALL, 'w'}, {COL_CEILING, 'w'}},
        {{COL_LIGHT_GROUND, 'a'}, {COL_STEEP, 'w'}, {COL_LIGHT_WALL, 'w'}, {COL_LIGHT_CEILING, 'w'}},
        {{COL_DEAD, 'a'}, {COL_DEAD, 'a'}, {COL_DEAD, 'a'}, {COL_DEAD, 'a'}},
    };
    struct Mode
    {
        int meshIndex;
        int noRecord;
    };
    const Mode modes[3] = {{0, 0}, {1, 0}, {1, 2}};
    int id = 100;
    for (const Mode& mode : modes)
        for (int kind = 0; kind < 8; ++kind)
            for (int slope = 0; slope < 4; ++slope)
            {
                _phy_col_index = mode.meshIndex;
                s_collision_data.triangleId = ++id;
                s_collision_data.ignoredTriangles.set_used(0);
                const Rule& r = table[kind][slope];
                const bool passed = r.how == 'i' || (r.how == 'w' && mode.meshIndex > 0 && mode.noRecord == 0);
                EXPECT_EQ(Scene->GetCollisionType(kind, slopes[slope], mode.noRecord), passed ? 0 : r.bit)
                    << "kind " << kind << " slope " << slope << " mesh " << mode.meshIndex << " noRecord "
                    << mode.noRecord;
                EXPECT_EQ(ignored(), passed ? std::vector<int>{id} : std::vector<int>{})
                    << "kind " << kind << " slope " << slope;
            }
    // Not a kind: nothing.
    s_collision_data.ignoredTriangles.set_used(0);
    _phy_col_index = 1;
    EXPECT_EQ(Scene->GetCollisionType(8, 0.0f, 0), 0);
    EXPECT_EQ(Scene->GetCollisionType(-1, 0.0f, 0), 0);
    EXPECT_TRUE(ignored().empty());
}

// The slope class of real faces met by the ground query, against up and
// against down (a floor is then a ceiling, a ceiling a floor).
TEST_F(Scene3dCollisionTest, GroundQuerySlopesUpAndDown)
{
    struct Case
    {
        float degrees;
        bool down;
        int bits;
    };
    const Case cases[] = {{0, false, COL_GROUND},   {50, false, COL_GROUND}, {60, false, COL_STEEP},
                          {70, false, COL_WALL},    {120, false, COL_CEILING}, {180, false, COL_CEILING},
                          {0, true, COL_CEILING},   {120, true, COL_STEEP},  {180, true, COL_GROUND},
                          {130, true, COL_GROUND}};
    int level = 0;
    for (const Case& c : cases)
    {
        Scene->ClearScene();
        loadMeshes({{"col_solid01", tilted(c.degrees, vector3df(0, 0, 0))}}, level++);
        // A segment straight down through the face's middle.
        line3df line(vector3df(0, 0, 5), vector3df(0, 0, -5));
        vector3df point;
        triangle3df tri;
        EXPECT_EQ(Scene->GetCollisionGround(line, point, tri, c.down), c.bits) << c.degrees << " " << c.down;
        expectVec(point, 0, 0, 0);
        const float d = std::cos(c.degrees * k_pi / 180);
        EXPECT_NEAR(_out_normal_dot, c.down ? -d : d, 1e-5f) << c.degrees;
    }
}

// Only a kind's first mesh stops a move with its walls; the ground query
// answers any wall; a steep roll face is let through by the move and
// answers nothing to the ground query; noRecord 2 answers the walls.
TEST_F(Scene3dCollisionTest, RecordRuleLetsLaterMeshesWallsThrough)
{
    loadMeshes({{"col_solid01", wall(5, -5, 25, -5, 5)},
                {"col_solid02", wall(3, -5, 5, -5, 5)},
                {"col_left_roll01", tilted(60, vector3df(3, 20, 0))}});
    const std::vector<int> firstIds = idsOf(Scene->m_ColSelectors[COL_MESH_SOLID][0]);
    const std::vector<int> secondIds = idsOf(Scene->m_ColSelectors[COL_MESH_SOLID][1]);
    const std::vector<int> rollIds = idsOf(Scene->m_ColSelectors[COL_MESH_LEFT_ROLL][0]);
    ASSERT_EQ(secondIds.size(), 2u);
    ASSERT_EQ(rollIds.size(), 2u);

    // The ground query meets mesh 02's wall first and answers it.
    line3df line(vector3df(0, 0, 0), vector3df(10, 0, 0));
    vector3df point;
    triangle3df tri;
    EXPECT_EQ(Scene->GetCollisionGround(line, point, tri, false), COL_WALL);
    expectVec(point, 3, 0, 0);
    EXPECT_TRUE(ignored().empty());

    // The move passes that wall and stops at mesh 01's.
    vector3df out;
    EXPECT_EQ(world(vector3df(0, 0, 0), vector3df(10, 0, 0), out, tri), COL_WALL);
    EXPECT_NEAR(out.X, 3.999f, 1e-4f);
    EXPECT_EQ(_phy_col_index, 0);
    EXPECT_NEAR(_out_normal_dot, 0.0f, 1e-6f);
    // Met on the diagonal, both triangles of mesh 02's wall are let through.
    std::vector<int> passedWall = ignored();
    std::sort(passedWall.begin(), passedWall.end());
    EXPECT_EQ(passedWall, secondIds);
    EXPECT_NE(std::find(firstIds.begin(), firstIds.end(), s_collision_data.triangleId), firstIds.end());
    EXPECT_FLOAT_EQ(tri.pointA.X, 5.0f);

    // The steep left-roll face: passed by the move, nothing to the ground
    // query, which leaves the ignore list alone.
    ResetCollisionState();
    EXPECT_EQ(world(vector3df(0, 20, 0), vector3df(10, 0, 0), out, tri), COL_WALL);
    EXPECT_NEAR(out.X, 3.999f, 1e-4f);
    // Both triangles of the face lie across the way: each is let through.
    std::vector<int> passed = ignored();
    std::sort(passed.begin(), passed.end());
    EXPECT_EQ(passed, rollIds);
    ResetCollisionState();
    s_collision_data.triangleId = 77;
    line = line3df(vector3df(0, 20, 0), vector3df(10, 20, 0));
    EXPECT_EQ(Scene->GetCollisionGround(line, point, tri, false), 0);
    expectVec(point, 3, 20, 0);
    EXPECT_NEAR(_out_normal_dot, 0.5f, 1e-5f);
    EXPECT_TRUE(ignored().empty());

    // The stone's setting: mesh 02's wall answers.
    ResetCollisionState();
    Scene->m_nNoRecord = 2;
    EXPECT_EQ(world(vector3df(0, 0, 0), vector3df(10, 0, 0), out, tri), COL_WALL);
    EXPECT_NEAR(out.X, 1.999f, 1e-4f);
    EXPECT_EQ(_phy_col_index, 1);
    EXPECT_TRUE(ignored().empty());
}

// The nodes LoadScene takes: numbered names from 01 until the first gap,
// the bare name only when 01 is missing, any letter case; each becomes a
// selector at position n - 1 with its world box, its node hidden, the
// triangle ids running on across meshes and kinds from 1.
TEST_F(Scene3dCollisionTest, CollisionMeshesFoundByNameAndNumber)
{
    SceneSpec s;
    s.meshes.push_back(floorAt(0, 0, 0, 1, 1));
    s.nodes.push_back(NodeSpec("col_solid01").withMesh(0).at(10, 0, 0));
    s.nodes.push_back(NodeSpec("COL_Solid02").withMesh(0).at(20, 0, 0));
    s.nodes.push_back(NodeSpec("group").at(0, 5, 0).child(NodeSpec("col_solid03").withMesh(0).at(30, 0, 0)));
    s.nodes.push_back(NodeSpec("col_solid05").withMesh(0).at(50, 0, 0));
    s.nodes.push_back(NodeSpec("col_solid").withMesh(0).at(60, 0, 0));
    s.nodes.push_back(NodeSpec("col_glue").withMesh(0).at(70, 0, 0));
    s.nodes.push_back(NodeSpec("col_nail02").withMesh(0).at(80, 0, 0));
    s.nodes.push_back(NodeSpec("col_light01"));
    s.nodes.push_back(NodeSpec("col_light02").withMesh(0).at(90, 0, 0));
    s.nodes.push_back(NodeSpec("ground").withMesh(0));
    g_triangle_uid_start = 77;
    loadLevel(s);

    const int counts[8] = {3, 1, 0, 0, 0, 0, 2, 0};
    for (int k = 0; k < 8; ++k)
    {
        ASSERT_EQ(Scene->m_ColSelectors[k].size(), static_cast<irr::u32>(counts[k])) << k;
        ASSERT_EQ(Scene->m_ColBoxes[k].size(), static_cast<irr::u32>(counts[k])) << k;
    }
    struct Placed
    {
        int kind, position;
        float x, y;
        std::vector<int> ids;
    };
    const Placed placed[] = {{COL_MESH_SOLID, 0, 10, 0, {1, 2}},
                             {COL_MESH_SOLID, 1, 20, 0, {3, 4}},
                             {COL_MESH_SOLID, 2, 30, 5, {5, 6}},
                             {COL_MESH_GLUE, 0, 70, 0, {7, 8}},
                             {COL_MESH_LIGHT, 1, 90, 0, {9, 10}}};
    for (const Placed& p : placed)
    {
        const aabbox3df& box = Scene->m_ColBoxes[p.kind][p.position];
        expectVec(box.MinEdge, p.x, p.y, 0);
        expectVec(box.MaxEdge, p.x + 1, p.y + 1, 0);
        EXPECT_EQ(idsOf(Scene->m_ColSelectors[p.kind][p.position]), p.ids) << p.kind << " " << p.position;
    }
    EXPECT_EQ(g_triangle_uid_start, 10);
    EXPECT_GE(g_triangle_index.allocated_size(), 100u);

    // The node without a mesh keeps its place: no triangles, a box that
    // meets nothing.
    irr::scene::ITriangleSelector* empty = Scene->m_ColSelectors[COL_MESH_LIGHT][0];
    EXPECT_EQ(empty->getTriangleCount(), 0);
    const float big = 1e30f;
    EXPECT_FALSE(Scene->m_ColBoxes[COL_MESH_LIGHT][0].intersectsWithBox(aabbox3df(-big, -big, -big, big, big, big)));

    const char* hidden[] = {"col_solid01", "col_solid02", "col_solid03", "col_glue", "col_light01", "col_light02"};
    for (const char* name : hidden)
    {
        irr::scene::ISceneNode* node = smgr()->getSceneNodeFromName(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_FALSE(node->isVisible()) << name;
    }
    const char* shown[] = {"col_solid05", "col_solid", "col_nail02", "ground"};
    for (const char* name : shown)
        EXPECT_TRUE(smgr()->getSceneNodeFromName(name)->isVisible()) << name;

    // A move onto the light kind's second mesh reports position 1.
    vector3df out;
    triangle3df tri;
    EXPECT_EQ(world(vector3df(90.5f, 0.5f, 3), vector3df(0, 0, -4), out, tri), COL_LIGHT_GROUND);
    EXPECT_EQ(_phy_col_index, 1);
    EXPECT_NEAR(out.Z, 1.001f, 1e-4f);

    // ClearScene releases them.
    Scene->ClearScene();
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Scene->m_ColSelectors[k].size(), 0u);
}

// A mesh's box covers every corner of its triangles, the first one's too:
// here only the first triangle reaches out to x = 10 (its stored corners B
// and C), and the ground query finds it there.
TEST_F(Scene3dCollisionTest, MeshBoxCoversTheFirstTrianglesCorners)
{
    // Vertices: the unit square, then (10, 0) and (10, 1). The selector
    // stores each index triple reversed, so the first triangle's corner A
    // is the origin.
    const std::vector<float> xyz = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 10, 0, 0, 10, 1, 0};
    loadMeshes({{"col_solid01", MeshSpec::triangles(xyz, {4, 5, 0, 1, 2, 0, 2, 3, 0})}});
    const aabbox3df& box = Scene->m_ColBoxes[COL_MESH_SOLID][0];
    expectVec(box.MinEdge, 0, 0, 0);
    expectVec(box.MaxEdge, 10, 1, 0);

    line3df line(vector3df(9.5f, 0.5f, 5), vector3df(9.5f, 0.5f, -5));
    vector3df point;
    triangle3df tri;
    EXPECT_EQ(Scene->GetCollisionGround(line, point, tri, false), COL_GROUND);
    expectVec(point, 9.5f, 0.5f, 0);
    expectVec(tri.pointB, 10, 1, 0);
}

// Nothing to meet: 0, and the shared state as it was.
TEST_F(Scene3dCollisionTest, NoMeshOrNoOverlapAnswersZeroAndLeavesSharedState)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
            loadMeshes({{"col_solid01", floorAt(0, 50, 50, 60, 60)}});
        s_collision_data.triangleId = 42;
        s_collision_data.fetchedCount = 7;
        s_collision_data.ignoredTriangles.push_back(9);
        _phy_col_index = 3;
        _out_normal_dot = 0.25f;
        vector3df out(1, 2, 3);
        triangle3df tri(vector3df(4, 5, 6), vector3df(7, 8, 9), vector3df(1, 1, 1));
        EXPECT_EQ(world(vector3df(0, 0, 2), vector3df(0, 0, -4), out, tri), 0);
        line3df line(vector3df(0, 0, 5), vector3df(0, 0, -5));
        EXPECT_EQ(Scene->GetCollisionGround(line, out, tri, false), 0);
        expectVec(out, 1, 2, 3);
        expectVec(tri.pointA, 4, 5, 6);
        EXPECT_EQ(s_collision_data.triangleId, 42);
        EXPECT_EQ(s_collision_data.fetchedCount, 7);
        EXPECT_EQ(ignored(), std::vector<int>{9});
        EXPECT_EQ(_phy_col_index, 3);
        EXPECT_EQ(_out_normal_dot, 0.25f);
        ResetCollisionState();
    }
}

// Meshes met at the same distance: the first in kind and position order
// is kept, and the shared record describes its triangle while the counts
// and the ignore list stay those of the pass.
TEST_F(Scene3dCollisionTest, TiesKeepTheFirstMesh)
{
    loadMeshes({{"col_solid01", floorAt(0, -5, -5, 5, 5)},
                {"col_solid02", floorAt(0, -5, -5, 5, 5)},
                {"col_dead01", floorAt(0, -5, -5, 5, 5)}});
    const std::vector<int> firstIds = idsOf(Scene->m_ColSelectors[COL_MESH_SOLID][0]);

    line3df line(vector3df(0.5f, 0.5f, 5), vector3df(0.5f, 0.5f, -5));
    vector3df point;
    triangle3df tri;
    EXPECT_EQ(Scene->GetCollisionGround(line, point, tri, false), COL_GROUND);

    s_collision_data.ignoredTriangles.push_back(999);
    vector3df out;
    EXPECT_EQ(world(vector3df(0.5f, 0.5f, 3), vector3df(0, 0, -4), out, tri), COL_GROUND);
    EXPECT_EQ(_phy_col_index, 0);
    EXPECT_NEAR(out.Z, 1.001f, 1e-4f);
    EXPECT_NE(std::find(firstIds.begin(), firstIds.end(), s_collision_data.triangleId), firstIds.end());
    EXPECT_EQ(ignored(), std::vector<int>{999});
    EXPECT_GE(s_collision_data.triangleHits, 1);
}

// A wall of a later mesh let through while a farther floor of another mesh
// was met too: the wall goes on the ignore list (not the floor), and the
// same pass lands on the floor.
TEST_F(Scene3dCollisionTest, PassedWallDoesNotHideALaterMeshesGround)
{
    loadMeshes({{"col_solid01", floorAt(0, 100, 100, 101, 101)},
                {"col_solid02", wall(1.5f, -5, 5, 0.5f, 10)},
                {"col_solid03", floorAt(0, -5, -5, 10, 5)}});
    const std::vector<int> wallIds = idsOf(Scene->m_ColSelectors[COL_MESH_SOLID][1]);
    vector3df out;
    triangle3df tri;
    EXPECT_EQ(world(vector3df(0, 0, 2), vector3df(4, 0, -4), out, tri), COL_GROUND);
    EXPECT_EQ(_phy_col_index, 2);
    EXPECT_NEAR(out.X, 1.0f - 0.001f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(out.Z, 1.0f + 0.001f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(_out_normal_dot, 1.0f, 1e-6f);
    ASSERT_EQ(ignored().size(), 1u);
    EXPECT_NE(std::find(wallIds.begin(), wallIds.end(), ignored()[0]), wallIds.end());

    // The next move of the pass still stands on that floor.
    const vector3df at = out;
    EXPECT_EQ(world(at, vector3df(0, 0, -1), out, tri), COL_GROUND);
}

// A let-through contact whose triangle has no id (a box selector) ends the
// search with 0 instead of finding it again for ever.
TEST_F(Scene3dCollisionTest, TriangleWithoutIdEndsTheSearch)
{
    const float inf = std::numeric_limits<float>::infinity();
    aabbox3df nothing;
    nothing.MinEdge.set(inf, inf, inf);
    nothing.MaxEdge.set(-inf, -inf, -inf);
    Scene->m_ColSelectors[COL_MESH_SOLID].push_back(Scene->CreateStaticTriSelector(nullptr, nullptr, 32));
    Scene->m_ColBoxes[COL_MESH_SOLID].push_back(nothing);
    const aabbox3df block(2, -3, -3, 4, 3, 3);
    Scene->m_ColSelectors[COL_MESH_SOLID].push_back(Scene->CreateTriSelectorFromAABBox(block));
    Scene->m_ColBoxes[COL_MESH_SOLID].push_back(block);

    vector3df out;
    triangle3df tri;
    EXPECT_EQ(world(vector3df(0, 0, 0), vector3df(5, 0, 0), out, tri), 0);
    EXPECT_EQ(_phy_col_index, 1);
    EXPECT_TRUE(ignored().empty());
    // Stopped by the block's far face, the one facing the move.
    EXPECT_NEAR(out.X, 2.999f, 1e-4f);
}
