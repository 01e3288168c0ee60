// The collision manager: the ellipsoid step against a selector, the sphere
// sweep against one triangle, the quadratic's lowest root and the segment
// test.

#include "BdaeWriter.h"
#include "ByteOutput.h"
#include "CColladaDatabase.h"
#include "CMySceneCollisionManager.h"
#include "CRootSceneNode.h"
#include "CStaticOctTreeTriangleSelector.h"
#include "CTriangleAABBSelector.h"
#include "CollisionState.h"
#include "Folders.h"
#include "IMeshSceneNode.h"
#include "IrrlichtDevice.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using namespace irr;
using velmora::testing::makeStoredTriangleMesh;
typedef CMySceneCollisionManager::SCollisionData Record;

// Every engine allocation passes here (the test program wraps the hook), so
// a test can count them.
extern "C" void* __real__Z8IrrAllocmN3irr7MemHintE(size_t size, MemHint hint);
namespace
{
int g_allocations = 0;
}
extern "C" void* __wrap__Z8IrrAllocmN3irr7MemHintE(size_t size, MemHint hint)
{
    ++g_allocations;
    return __real__Z8IrrAllocmN3irr7MemHintE(size, hint);
}

namespace
{

core::triangle3df tri(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
    return core::triangle3df(a, b, c);
}

// A wall in the plane x = 2 facing -x, as two triangles.
const core::triangle3df k_wallLow = tri(core::vector3df(2, -5, -5), core::vector3df(2, 5, -5), core::vector3df(2, -5, 5));
const core::triangle3df k_wallHigh = tri(core::vector3df(2, 5, 5), core::vector3df(2, -5, 5), core::vector3df(2, 5, -5));

core::triangle3df flipped(const core::triangle3df& t)
{
    return tri(t.pointA, t.pointC, t.pointB);
}

//! An octree selector over triangles stored as given.
struct World
{
    explicit World(const std::vector<core::triangle3df>& stored)
        : Mesh(makeStoredTriangleMesh(stored)), Selector(new CStaticOctTreeTriangleSelector(Mesh, 0, 32))
    {
    }
    ~World()
    {
        Selector->drop();
        Mesh->drop();
    }
    scene::SMesh* Mesh;
    CStaticOctTreeTriangleSelector* Selector;
};

void expectVector(const core::vector3df& expected, const core::vector3df& actual, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

//! One triangle met by a unit sphere from the origin moving (10, 0, 0):
//! the contact expected.
struct SweepCase
{
    const char* what;
    core::triangle3df triangle;
    bool embedded;
    s32 kind;
    double time;
    core::vector3df point;
};

class CollisionManager : public ::testing::Test
{
protected:
    void SetUp() override { ResetCollisionState(); }

    core::vector3df move(scene::ITriangleSelector* s, const core::vector3df& from, const core::vector3df& by,
                         const core::vector3df& radius = core::vector3df(1, 1, 1), f32 veryClose = 0.001f)
    {
        return Manager.getCollisionResultPosition(s, from, radius, by, OutTriangle, Falling, veryClose,
                                                  core::vector3df(0, 0, 0));
    }

    //! A record as the step prepares it, for testing one triangle.
    static Record sweep(const core::vector3df& base, const core::vector3df& velocity)
    {
        Record r;
        r.basePoint = base;
        r.velocity = velocity;
        r.normalizedVelocity = velocity;
        r.normalizedVelocity.normalize();
        r.nearestDistance = FLT_MAX;
        return r;
    }

    //! Sweeps the case's triangle (id 4) alone and checks its contact.
    void expectContact(const SweepCase& c)
    {
        SCOPED_TRACE(c.what);
        Record r = sweep(core::vector3df(0, 0, 0), core::vector3df(10, 0, 0));
        Manager.testTriangleIntersection(&r, c.triangle, 4);
        ASSERT_TRUE(r.foundCollision);
        EXPECT_EQ(c.embedded, r.embedded);
        EXPECT_EQ(c.kind, r.contactKind);
        EXPECT_NEAR(c.time, r.contactTime, 1e-6);
        expectVector(c.point, r.intersectionPoint);
        EXPECT_EQ(4, r.triangleId);
        EXPECT_EQ(1, r.triangleHits);
    }

    //! A sphere of unit radii 1 unit from the wall (k_wallLow, k_wallHigh,
    //! ids 1 and 2 in s) moving 3 towards it: the step and the shared record.
    void expectWallStop(scene::ITriangleSelector* s)
    {
        const core::vector3df end = move(s, core::vector3df(0, -2, -2), core::vector3df(3, 0, 0));
        expectVector(core::vector3df(0.999f, -2, -2), end, 1e-6f);
        EXPECT_FALSE(Falling);
        EXPECT_EQ(k_wallLow, OutTriangle);

        // The shared record is the step's.
        EXPECT_TRUE(foundCollideWithWorld);
        const Record& r = s_collision_data;
        EXPECT_TRUE(r.foundCollision);
        EXPECT_FALSE(r.embedded);
        EXPECT_EQ(0, r.contactKind);
        EXPECT_EQ(1, r.triangleHits);
        EXPECT_EQ(2, r.fetchedCount);
        EXPECT_EQ(1, r.triangleId);
        EXPECT_NEAR(1.0f / 3, r.contactTime, 1e-6f);
        EXPECT_NEAR(1.0f, r.nearestDistance, 1e-6f);
        expectVector(core::vector3df(1.999f, -2, -2), r.intersectionPoint);
        EXPECT_EQ(k_wallLow, r.intersectionTriangle);
        expectVector(core::vector3df(3, 0, 0), r.worldVelocity);
        expectVector(core::vector3df(0, -2, -2), r.worldPosition);
        EXPECT_EQ(core::aabbox3df(-1, -3, -3, 4, -1, -1), r.searchBox);
        EXPECT_EQ(0.001f, r.veryCloseDistance);
        EXPECT_EQ(s, r.selector);
    }

    CMySceneCollisionManager Manager{nullptr, nullptr};
    core::triangle3df OutTriangle;
    bool Falling = true;
};

TEST_F(CollisionManager, ASphereOneUnitFromAFacingWallMovingThreeMovesOneLessTheCloseDistance)
{
    World w({k_wallLow, k_wallHigh});
    expectWallStop(w.Selector);
}

TEST_F(CollisionManager, EllipsoidRadiiScaleTheWorld)
{
    // Radii (2, 1, 1): the wall at x = 2 is 1 unit away in ellipsoid space,
    // the contact at world x = 0, the world triangle handed back unscaled.
    World w({k_wallLow, k_wallHigh});
    const core::vector3df end =
        move(w.Selector, core::vector3df(-2, -2, -2), core::vector3df(6, 0, 0), core::vector3df(2, 1, 1), 0.0f);
    expectVector(core::vector3df(0, -2, -2), end);
    EXPECT_EQ(k_wallLow, OutTriangle);
    EXPECT_EQ(core::vector3df(1, -2, -2), s_collision_data.intersectionPoint);
}

TEST_F(CollisionManager, WithinTheCloseDistanceItStays)
{
    World w({k_wallLow, k_wallHigh});
    const core::vector3df start(0.9995f, -2, -2);
    const core::vector3df end = move(w.Selector, start, core::vector3df(3, 0, 0));
    EXPECT_EQ(start.X, end.X);
    EXPECT_EQ(start.Y, end.Y);
    EXPECT_EQ(start.Z, end.Z);
    EXPECT_TRUE(foundCollideWithWorld);
}

TEST_F(CollisionManager, AFacingAwayTriangleIsNeverHitEvenWhenTheSphereCutsIt)
{
    World w({flipped(k_wallLow)});
    struct Case
    {
        core::vector3df from, by;
    };
    const Case cases[] = {{{0, -2, -2}, {3, 0, 0}}, {{2, -2, -2}, {3, 0, 0}}, {{2.5f, -2, -2}, {1, 0, 0}}};
    for (const Case& c : cases)
    {
        const core::vector3df end = move(w.Selector, c.from, c.by);
        expectVector(c.from + c.by, end);
        EXPECT_FALSE(foundCollideWithWorld);
        EXPECT_EQ(0, s_collision_data.triangleHits);
    }
    // The same wall facing the move, cut by the sphere moving along it
    // towards its edge x = 2, y = -5: an embedded contact with edge CA.
    World facing({k_wallLow});
    const core::vector3df end = move(facing.Selector, core::vector3df(2.5f, -7, -2), core::vector3df(0, 3, 0));
    expectVector(core::vector3df(2.5f, -5 - std::sqrt(0.75f) - 0.001f, -2), end);
    EXPECT_TRUE(s_collision_data.embedded);
    EXPECT_EQ(6, s_collision_data.contactKind);
}

TEST_F(CollisionManager, AMoveAlongAWallTurnedAwayOnlyByRoundingStillMeetsIt)
{
    // A sphere cutting the wall's plane by 0.5, in front of it, slides 3
    // along it towards its edge x = 2, y = -5 (met at t = (2 - sqrt 0.75) /
    // 3), while the move turns away from the wall by nothing, by a rounding
    // error (N . v = 1e-7) or for real (2e-6).
    World w({k_wallLow});
    const core::vector3df from(1.5f, -7, -2);
    const f32 contactY = -7 + (2 - std::sqrt(0.75f)) - 0.001f;
    struct Case
    {
        f32 away;
        bool hit;
        core::vector3df end;
    };
    const Case cases[] = {
        {0, true, {1.5f, contactY, -2}},
        {1e-7f, true, {1.5f, contactY, -2}},
        {2e-6f, false, {1.5f - 6e-6f, -4, -2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.away);
        ResetCollisionState();
        const core::vector3df end = move(w.Selector, from, core::vector3df(-3 * c.away, 3, 0));
        expectVector(c.end, end);
        EXPECT_EQ(c.hit, foundCollideWithWorld);
        if (c.hit)
        {
            EXPECT_TRUE(s_collision_data.embedded);
            EXPECT_EQ(6, s_collision_data.contactKind);
            // The edge's point (2, -5, -2), less the close distance.
            expectVector(core::vector3df(2, -5.001f, -2), s_collision_data.intersectionPoint);
        }
    }
}

TEST_F(CollisionManager, AZeroMoveOrRadiusAnswersTheStartAndLeavesTheSharedRecord)
{
    World w({k_wallLow, k_wallHigh});
    s_collision_data.triangleId = 77;
    s_collision_data.fetchedCount = 5;
    s_collision_data.ignoredTriangles.push_back(9);
    const core::vector3df start(1.5f, -2, -2); // cutting the wall
    struct Case
    {
        core::vector3df by, radius;
    };
    const Case cases[] = {{{0, 0, 0}, {1, 1, 1}}, {{3, 0, 0}, {0, 1, 1}}, {{3, 0, 0}, {1, 0, 1}}, {{3, 0, 0}, {1, 1, 0}}};
    for (const Case& c : cases)
    {
        const core::vector3df end = move(w.Selector, start, c.by, c.radius);
        EXPECT_EQ(start, end);
        EXPECT_FALSE(foundCollideWithWorld);
        EXPECT_EQ(77, s_collision_data.triangleId);
        EXPECT_EQ(5, s_collision_data.fetchedCount);
        ASSERT_EQ(1u, s_collision_data.ignoredTriangles.size());
    }
    // A null selector too; without the guard, nothing to hit.
    EXPECT_EQ(start, move(nullptr, start, core::vector3df(3, 0, 0)));
    EXPECT_EQ(77, s_collision_data.triangleId);
    expectVector(core::vector3df(4.5f, -2, -2),
                 Manager.collideEllipsoidWithWorld(nullptr, start, core::vector3df(1, 1, 1), core::vector3df(3, 0, 0),
                                                   0.001f, core::vector3df(), OutTriangle, Falling));
    EXPECT_EQ(77, s_collision_data.triangleId);
}

TEST_F(CollisionManager, TheEarliestCornerIsTheContactWhicheverCornerItIs)
{
    // A unit sphere from the origin moving (10, 0, 0) past a triangle that
    // lies beyond its nearest corner near (3, 0.5, 0), met first at t about
    // 0.213; the other two are met later (t about 0.455 and 0.502), the
    // edges only beyond their ends. Each corner is swept against the
    // earliest time found so far.
    const core::vector3df near(3, 0.5f, 0), mid(5.5f, -0.3f, 0.1f), far(6, 0, 0.2f);
    const double nearTime = (3 - std::sqrt(0.75)) / 10;
    const SweepCase cases[] = {
        {"A first", tri(near, far, mid), false, 1, nearTime, near},
        {"B first, A later", tri(mid, near, far), false, 2, nearTime, near},
        {"C first, A and B later", tri(far, mid, near), false, 3, nearTime, near},
        // A and B the same point (a triangle of no area, so no face): the
        // tie keeps A.
        {"A and B at once", tri(near, near, far), true, 1, nearTime, near},
    };
    for (const SweepCase& c : cases)
        expectContact(c);
}

TEST_F(CollisionManager, EdgesAreSweptAgainstTheTimeFoundSoFar)
{
    // A unit sphere from the origin moving (10, 0, 0). The edge AB across
    // the way, translated along y by shift: the sphere meets the edge's line
    // first at (3, 0, 0.5), a fraction (5 - shift) / 10 along it; beyond the
    // edge's ends the nearer corner is met instead, a little later.
    // Times at which the sphere meets a point at x = 3 whose squared
    // distance from the path is 0.25 (the edge's nearest point) or 0.2501
    // (an edge end 0.01 beside the path).
    const double edgeTime = (3 - std::sqrt(0.75)) / 10;
    const double endTime = (3 - std::sqrt(0.7499)) / 10;
    auto across = [](f32 shift) {
        return tri(core::vector3df(3, -5 + shift, 0.5f), core::vector3df(3, 5 + shift, 0.5f),
                   core::vector3df(8, shift, 4));
    };
    // Corner A met first (t about 0.213); the opposite edge BC is met at
    // its middle later (t about 0.505) and must not replace it.
    const core::triangle3df cornerFirst =
        tri(core::vector3df(3, 0.5f, 0), core::vector3df(6, 2, 0.3f), core::vector3df(6, -2, 0.3f));
    const SweepCase cases[] = {
        {"in the middle", across(0), false, 4, edgeTime, {3, 0, 0.5f}},
        {"0.1% from the end", across(-4.99f), false, 4, edgeTime, {3, 0, 0.5f}},
        {"0.1% beyond the end", across(-5.01f), false, 2, endTime, {3, -0.01f, 0.5f}},
        {"0.1% from the start", across(4.99f), false, 4, edgeTime, {3, 0, 0.5f}},
        {"0.1% before the start", across(5.01f), false, 1, endTime, {3, 0.01f, 0.5f}},
        {"a corner before a later edge", cornerFirst, false, 1, edgeTime, {3, 0.5f, 0}},
    };
    for (const SweepCase& c : cases)
        expectContact(c);
}

TEST_F(CollisionManager, AContactPointOnASignedZeroIsOutsideTheFace)
{
    // The sphere comes down on corner A exactly. With the zeros of the
    // set-up negative, the face test's x is -0.0: outside, so the corner is
    // the contact; with positive zeros the face is.
    const f32 nz = -0.0f;
    const core::triangle3df t = tri(core::vector3df(0, 0, 0), core::vector3df(1, nz, 0), core::vector3df(nz, 0, 1));
    struct Case
    {
        f32 zero;
        s32 kind;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{nz, 1}})
    {
        SCOPED_TRACE(c.kind);
        Record r = sweep(core::vector3df(c.zero, 2, c.zero), core::vector3df(c.zero, -3, c.zero));
        Manager.testTriangleIntersection(&r, t, 0);
        ASSERT_TRUE(r.foundCollision);
        EXPECT_EQ(c.kind, r.contactKind);
        EXPECT_NEAR(1.0f / 3, r.contactTime, 1e-6f);
    }
}

TEST_F(CollisionManager, EqualDistancesKeepTheFirstAndEveryContactCounts)
{
    World w({k_wallLow, k_wallLow, k_wallHigh});
    move(w.Selector, core::vector3df(0, -2, -2), core::vector3df(3, 0, 0));
    EXPECT_EQ(1, s_collision_data.triangleId);
    EXPECT_EQ(2, s_collision_data.triangleHits);
    EXPECT_EQ(3, s_collision_data.fetchedCount);
}

TEST_F(CollisionManager, IgnoredTrianglesAreSkippedAndTheListIsCopiedIntoTheSharedRecord)
{
    // A nearer wall (id 1) on the ignore list: the far one (id 2) stops.
    const core::triangle3df far = tri(core::vector3df(3, -5, -5), core::vector3df(3, 5, -5), core::vector3df(3, -5, 5));
    World w({k_wallLow, far});
    s_collision_data.ignoredTriangles.push_back(1);
    s_collision_data.ignoredTriangles.push_back(40);
    const core::vector3df end = move(w.Selector, core::vector3df(0, -2, -2), core::vector3df(4, 0, 0), {1, 1, 1}, 0);
    expectVector(core::vector3df(2, -2, -2), end);
    EXPECT_EQ(2, s_collision_data.triangleId);
    EXPECT_EQ(1, s_collision_data.triangleHits);
    ASSERT_EQ(2u, s_collision_data.ignoredTriangles.size());
    EXPECT_EQ(1, s_collision_data.ignoredTriangles[0]);
    EXPECT_EQ(40, s_collision_data.ignoredTriangles[1]);

    // Both ignored: the move is free and the shared record stays.
    s_collision_data.ignoredTriangles.push_back(2);
    foundCollideWithWorld = false;
    expectVector(core::vector3df(4, -2, -2), move(w.Selector, core::vector3df(0, -2, -2), core::vector3df(4, 0, 0)));
    EXPECT_FALSE(foundCollideWithWorld);
    EXPECT_EQ(2, s_collision_data.triangleId);
}

TEST_F(CollisionManager, FetchedCountKeepsTheLargestEvenWithoutAHit)
{
    World w({k_wallLow, k_wallHigh});
    move(w.Selector, core::vector3df(0, -2, -2), core::vector3df(3, 0, 0));
    EXPECT_EQ(2, s_collision_data.fetchedCount);
    // Moving away from the wall it cuts: both triangles fetched, none hit.
    s_collision_data.fetchedCount = 9;
    move(w.Selector, core::vector3df(1.5f, -2, -2), core::vector3df(-1, 0, 0));
    EXPECT_EQ(9, s_collision_data.fetchedCount);
    s_collision_data.fetchedCount = 1;
    s_collision_data.triangleId = 55;
    move(w.Selector, core::vector3df(1.5f, -2, -2), core::vector3df(-1, 0, 0));
    EXPECT_EQ(2, s_collision_data.fetchedCount);
    EXPECT_EQ(55, s_collision_data.triangleId);
}

TEST_F(CollisionManager, ASelectorWithoutIdsGivesIdZero)
{
    // The box's faces face inwards for the collision normal: a sphere inside
    // stops before the far face.
    CTriangleAABBSelector box(core::aabbox3df(0, -5, -5, 6, 5, 5));
    const core::vector3df end = move(&box, core::vector3df(3, -2, -2), core::vector3df(4, 0, 0));
    expectVector(core::vector3df(4.999f, -2, -2), end, 1e-6f);
    EXPECT_EQ(0, s_collision_data.triangleId);
    EXPECT_EQ(12, s_collision_data.fetchedCount);
}

TEST_F(CollisionManager, AStepAllocatesNothingOnceTheWorkArraysHaveGrown)
{
    World w({k_wallLow, k_wallHigh});
    for (int i = 0; i < 12; ++i)
        s_collision_data.ignoredTriangles.push_back(100 + i);
    move(w.Selector, core::vector3df(0, -2, -2), core::vector3df(3, 0, 0));
    core::vector3df point;
    Manager.getCollisionPoint(core::line3df(0, -2, -2, 5, -2, -2), w.Selector, point, OutTriangle);

    g_allocations = 0;
    for (int i = 0; i < 3; ++i)
    {
        move(w.Selector, core::vector3df(0, -2, -2), core::vector3df(3, 0, 0));
        move(w.Selector, core::vector3df(0, -2, -2), core::vector3df(-3, 0, 0));
        Manager.getCollisionPoint(core::line3df(0, -2, -2, 5, -2, -2), w.Selector, point, OutTriangle);
    }
    EXPECT_EQ(0, g_allocations);
}

TEST(GetLowestRoot, BoundsAreStrictAndTheSmallerRootWins)
{
    struct Case
    {
        f32 a, b, c, maxR;
        bool found;
        f32 root;
    };
    const Case cases[] = {
        {1, -1, 0.1875f, 1, true, 0.25f},     // roots 0.25, 0.75
        {1, -1, 0.1875f, 0.5f, true, 0.25f},
        {1, -1, 0.1875f, 0.25f, false, 0},    // the bound itself is out
        {1, -0.5f, 0, 1, true, 0.5f},         // roots 0 and 0.5: 0 is out
        {1, 1.5f, 0.5f, 1, false, 0},         // roots -1, -0.5
        {1, 0, 1, 1, false, 0},               // no real root
        {-1, 1, -0.1875f, 1, true, 0.25f},    // a < 0: the roots are ordered
        {1, -2, 1, 2, true, 1},               // a double root
        {0, -1, 0.5f, 1, false, 0},           // not a quadratic
        {0, 0, 0, 1, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.maxR);
        f32 root = -7;
        EXPECT_EQ(c.found, CMySceneCollisionManager::getLowestRoot(c.a, c.b, c.c, c.maxR, &root));
        if (c.found)
            EXPECT_FLOAT_EQ(c.root, root);
        else
            EXPECT_EQ(-7, root);
    }
}

// A floor in the plane z = 0 made of two triangles meeting on the diagonal.
const core::triangle3df k_floorA = tri(core::vector3df(0, 0, 0), core::vector3df(0, 4, 0), core::vector3df(4, 0, 0));
const core::triangle3df k_floorB = tri(core::vector3df(4, 4, 0), core::vector3df(4, 0, 0), core::vector3df(0, 4, 0));

TEST_F(CollisionManager, SegmentCases)
{
    World w({k_floorA, k_floorB});
    struct Case
    {
        const char* what;
        core::line3df ray;
        bool hit;
        core::vector3df point;
        core::triangle3df triangle;
    };
    const Case cases[] = {
        {"down through A", {1, 1, 5, 1, 1, -5}, true, {1, 1, 0}, k_floorA},
        {"up through B", {3, 3, -5, 3, 3, 5}, true, {3, 3, 0}, k_floorB},
        {"ending on the floor", {1, 1, 5, 1, 1, 0}, true, {1, 1, 0}, k_floorA},
        {"on the border", {0, 2, 5, 0, 2, -5}, true, {0, 2, 0}, k_floorA},
        {"on the shared edge: the later triangle", {2, 2, 5, 2, 2, -5}, true, {2, 2, 0}, k_floorB},
        {"slanted", {0, 0, 2, 2, 2, -2}, true, {1, 1, 0}, k_floorA},
        {"starting on the floor", {1, 1, 0, 1, 1, -5}, false, {}, {}},
        {"ending above the floor", {1, 1, 5, 1, 1, 0.5f}, false, {}, {}},
        {"beside the floor", {5, 5, 5, 5, 5, -5}, false, {}, {}},
        {"parallel", {1, 1, 0, 3, 1, 0}, false, {}, {}},
        // Crossing the floor inside A, but too flat to tell from parallel.
        {"grazing", {1, 1, 1e-7f, 3, 1, -1e-7f}, false, {}, {}},
        {"of zero length", {1, 1, 0, 1, 1, 0}, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        core::vector3df point(-9, -9, -9);
        core::triangle3df t = tri(point, point, point);
        EXPECT_EQ(c.hit, Manager.getCollisionPoint(c.ray, w.Selector, point, t));
        if (c.hit)
        {
            expectVector(c.point, point);
            EXPECT_EQ(c.triangle, t);
        }
        else
        {
            EXPECT_EQ(core::vector3df(-9, -9, -9), point);
        }
    }
    core::vector3df point;
    core::triangle3df t;
    EXPECT_FALSE(Manager.getCollisionPoint(core::line3df(1, 1, 5, 1, 1, -5), nullptr, point, t));
}

TEST_F(CollisionManager, AGrazingSegmentFarFromTheOriginMeetsItsPoint)
{
    // A slope in the plane x + z = 1000 (normal (1, 0, 1) / sqrt 2) and a
    // segment along it at x = 1000 that dips from z = 2^-14 to -2^-14: it
    // crosses the plane at its middle (1000, 0, 0), with N . direction about
    // -8.6e-6. The plane's offset is about 707, the start's height above the
    // plane only 4.3e-5.
    const core::triangle3df slope =
        tri(core::vector3df(1000, -10, 0), core::vector3df(990, 10, 10), core::vector3df(1010, 10, -10));
    World w({slope});
    const f32 dip = std::ldexp(1.0f, -14);
    core::vector3df point;
    core::triangle3df t;
    ASSERT_TRUE(Manager.getCollisionPoint(core::line3df(1000, -5, dip, 1000, 5, -dip), w.Selector, point, t));
    expectVector(core::vector3df(1000, 0, 0), point);
    EXPECT_EQ(slope, t);
}

TEST_F(CollisionManager, TheNearestOfTwoFloorsAlongTheSegment)
{
    const core::triangle3df upper = tri(core::vector3df(0, 0, 2), core::vector3df(0, 4, 2), core::vector3df(4, 0, 2));
    World w({k_floorA, upper});
    core::vector3df point;
    core::triangle3df t;
    ASSERT_TRUE(Manager.getCollisionPoint(core::line3df(1, 1, 5, 1, 1, -5), w.Selector, point, t));
    expectVector(core::vector3df(1, 1, 2), point);
    EXPECT_EQ(upper, t);
    ASSERT_TRUE(Manager.getCollisionPoint(core::line3df(1, 1, -5, 1, 1, 5), w.Selector, point, t));
    expectVector(core::vector3df(1, 1, 0), point);
    EXPECT_EQ(k_floorA, t);
}

//! The first node of type ESNT_COLLADA_MESH under node, depth first.
scene::ISceneNode* findMeshNode(scene::ISceneNode* node)
{
    if (node->getType() == scene::ESNT_COLLADA_MESH)
        return node;
    for (scene::ISceneNode* child : node->getChildren())
        if (scene::ISceneNode* found = findMeshNode(child))
            return found;
    return nullptr;
}

//! The two wall triangles as a level file: one geometry of four float
//! positions at x = 1 whose index triples give k_wallLow and k_wallHigh once
//! the selector reverses them, instanced by a node moved by (1, 0, 0).
formats::Bytes wallScene()
{
    namespace bdae = formats::bdae;
    typedef formats::BdaeWriter::Record Rec;
    formats::BdaeWriter w;
    const std::vector<float> positions = {1, -5, -5, 1, 5, -5, 1, -5, 5, 1, 5, 5};
    formats::Bytes bytes(positions.size() * sizeof(float));
    std::memcpy(bytes.data(), positions.data(), bytes.size());
    Rec geometry = w.library(bdae::Root::Geometries, 1);
    w.geometrySeparate(geometry[0], "wall", {{6, (int32_t)positions.size(), bytes}});
    w.meshBuffer(w.meshBuffers(geometry[0], 1)[0], 0, -1, -1, -1, -1, {2, 1, 0, 1, 2, 3});
    geometry[0].f32s(bdae::Geometry::Box, {1, -5, -5, 1, 5, 5});

    Rec nodes = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "level", "level", {"wall_node"});
    nodes[0].f32s(bdae::Node::Position, {1, 0, 0});
    w.instance(w.instances(nodes[0], 1), bdae::Instance::Geometry, "#wall");
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#level");
    return w.bytes();
}

TEST_F(CollisionManager, TheOctreeOverALoadedLevelFileAnswersTheWallCaseAsTheInTestMesh)
{
    velmora::testing::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.file("wall.bdae");
    ASSERT_TRUE(formats::saveBytes(path, wallScene()));
    // The device makes the scene-file cache the database loads through.
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
    ASSERT_NE(device, nullptr);
    collada::CRootSceneNode* root =
        collada::CColladaDatabase::constructScene(path.c_str(), false, &collada::CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    root->updateAbsolutePosition(true);
    scene::ISceneNode* node = findMeshNode(root);
    ASSERT_NE(node, nullptr);
    scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(node)->getMesh();
    ASSERT_NE(mesh, nullptr);

    CStaticOctTreeTriangleSelector selector(mesh, node, 32);
    ASSERT_EQ(2, selector.getTriangleCount());
    expectWallStop(&selector);

    root->drop();
    device->drop();
}

} // namespace
