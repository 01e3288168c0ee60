// The octree triangle selector (construction, ids, box, line and all
// queries) and the box selector.

#include "CEmptySceneNode.h"
#include "CStaticOctTreeTriangleSelector.h"
#include "CTriangleAABBSelector.h"
#include "CollisionState.h"
#include "MeshFixtures.h"
#include "quaternion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using velmora::testing::makeBuffer;
using velmora::testing::makeMesh;
using velmora::testing::makeStoredTriangleMesh;
typedef CStaticOctTreeTriangleSelector::SOctTreeNode Node;

namespace
{

core::triangle3df tri(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
    return core::triangle3df(a, b, c);
}

//! A small triangle with its first corner at p.
core::triangle3df smallAt(f32 x, f32 y, f32 z)
{
    // The triangle is flat in z and its box runs from p to p + (0.5, 0.5, 0), which decides the
    // octree child it fits in.
    return tri(core::vector3df(x, y, z), core::vector3df(x + 0.5f, y, z), core::vector3df(x, y + 0.5f, z));
}

// Corners are compared in order, so the same triangle with its winding reversed fails. The checks
// are non-fatal, so one run shows each coordinate that differs.
void expectSame(const core::triangle3df& expected, const core::triangle3df& actual)
{
    EXPECT_FLOAT_EQ(expected.pointA.X, actual.pointA.X);
    EXPECT_FLOAT_EQ(expected.pointA.Y, actual.pointA.Y);
    EXPECT_FLOAT_EQ(expected.pointA.Z, actual.pointA.Z);
    EXPECT_FLOAT_EQ(expected.pointB.X, actual.pointB.X);
    EXPECT_FLOAT_EQ(expected.pointB.Y, actual.pointB.Y);
    EXPECT_FLOAT_EQ(expected.pointB.Z, actual.pointB.Z);
    EXPECT_FLOAT_EQ(expected.pointC.X, actual.pointC.X);
    EXPECT_FLOAT_EQ(expected.pointC.Y, actual.pointC.Y);
    EXPECT_FLOAT_EQ(expected.pointC.Z, actual.pointC.Z);
}

// Copies the global id list that a selector query fills beside its output array. A later query
// changes that list, so this must be read before the next one.
std::vector<s32> ids()
{
    return std::vector<s32>(g_triangle_index.const_pointer(), g_triangle_index.const_pointer() + g_triangle_index.size());
}

// Both ends are included: range(4, 5) is {4, 5}. A first above last gives an empty list.
std::vector<s32> range(s32 first, s32 last)
{
    std::vector<s32> r;
    for (s32 i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

//! A selector over triangles stored exactly as given, in world space.
struct Built
{
    // minimal is passed on as the node size limit: with 32, a node of 32 triangles stays whole and
    // one of 33 is split.
    explicit Built(const std::vector<core::triangle3df>& stored, int minimal = 32)
        : Mesh(makeStoredTriangleMesh(stored)), Selector(new CStaticOctTreeTriangleSelector(Mesh, 0, minimal))
    {
    }
    // Gives up the references the constructor got from creating the two objects, the selector
    // before the mesh it was built from.
    ~Built()
    {
        Selector->drop();
        Mesh->drop();
    }
    // Mesh must stay declared before Selector: members are initialised in declaration order, and
    // the selector's initialiser reads Mesh.
    scene::SMesh* Mesh;
    CStaticOctTreeTriangleSelector* Selector;
};

//! 30 triangles near the minimum corner, then one each at the far end of
//! x, y and z: 33 triangles over a box from (0, 0, 0) to (10.5, 10.5, 10).
std::vector<core::triangle3df> spreadSet()
{
    std::vector<core::triangle3df> set;
    // A grid of six columns and five rows. The last one, i = 29, starts at (0.5, 0.4) and ends at
    // (1.0, 0.9), far below the box centre (5.25, 5.25, 5), so all 30 go to the minimum corner's
    // child.
    for (int i = 0; i < 30; ++i)
        set.push_back(smallAt(0.1f * (f32)(i % 6), 0.1f * (f32)(i / 6), 0));
    set.push_back(smallAt(10, 0, 0));           // x max
    set.push_back(smallAt(0, 10, 0));           // y max
    // Two corners at z 10 set the box's z maximum and the third at 9.5 keeps the triangle wholly
    // above the centre at z 5. smallAt could not give it any depth in z.
    set.push_back(tri(core::vector3df(0, 0, 10), core::vector3df(0.5f, 0, 10), core::vector3df(0, 0.5f, 9.5f)));
    return set;
}

const core::aabbox3df k_everything(-100, -100, -100, 100, 100, 100);

class OctTreeSelector : public ::testing::Test
{
protected:
    // Triangle ids come from a global counter that outlives a selector. Without the reset, the ids
    // expected below would depend on which tests ran before.
    void SetUp() override { ResetCollisionState(); }
};

TEST_F(OctTreeSelector, ThirtyTwoTrianglesStayOneNodeThirtyThreeSplitByCornerBits)
{
    std::vector<core::triangle3df> set = spreadSet();
    // Leaves out only the triangle at the far end of z, which brings the set down to exactly the
    // limit of 32.
    std::vector<core::triangle3df> first32(set.begin(), set.begin() + 32);
    {
        Built b(first32);
        EXPECT_EQ(1, b.Selector->getNodeCount());
        EXPECT_EQ(32u, b.Selector->getRoot()->triangles.size());
    }

    // The selector above has already used ids 1 to 32. Without a second reset this one would start
    // at 33 and the id checks below would fail.
    ResetCollisionState();
    Built b(set);
    const Node* root = b.Selector->getRoot();
    // The root and four children: corners without triangles get no node, and the root keeps none
    // because no triangle crosses the centre.
    EXPECT_EQ(5, b.Selector->getNodeCount());
    EXPECT_EQ(0u, root->triangles.size());
    EXPECT_EQ(core::aabbox3df(0, 0, 0, 10.5f, 10.5f, 10), root->box);
    // Bit 0 of the corner is y, bit 1 z, bit 2 x.
    const int expectedCounts[8] = {30, 1, 1, 0, 1, 0, 0, 0};
    for (int c = 0; c < 8; ++c)
    {
        SCOPED_TRACE(c);
        if (expectedCounts[c] == 0)
        {
            EXPECT_EQ(nullptr, root->children[c]);
            continue;
        }
        // Fatal on purpose, since the next line dereferences the child.
        ASSERT_NE(nullptr, root->children[c]);
            EXPECT_EQ((u32)expectedCounts[c], root->children[c]->triangles.size());
    }
    expectSame(set[31], root->children[1]->triangles[0]);
    expectSame(set[32], root->children[2]->triangles[0]);
    expectSame(set[30], root->children[4]->triangles[0]);

    // Ids in tree order: children before their parent, corner by corner.
    core::triangle3df out[40];
    s32 count = 0;
    b.Selector->getTriangles(out, 40, count, k_everything);
    ASSERT_EQ(33, count);
    EXPECT_EQ(range(1, 33), ids());
    // Tree order differs from input order: child 0 takes ids 1 to 30, child 1 (far y) 31, child 2
    // (far z) 32 and child 4 (far x) 33. So set[30], the far x triangle, comes out last.
    expectSame(set[31], out[30]);
    expectSame(set[32], out[31]);
    expectSame(set[30], out[32]);

    // A box around the triangle at the far x end finds it alone.
    b.Selector->getTriangles(out, 40, count, core::aabbox3df(9.9f, -0.1f, -0.1f, 11, 1, 1));
    ASSERT_EQ(1, count);
    expectSame(set[30], out[0]);
    // The id is the one given at construction, not a position in this answer.
    EXPECT_EQ(std::vector<s32>{33}, ids());
}

TEST_F(OctTreeSelector, AFlatSetIsSplitAndItsFarHalvesStayEmpty)
{
    std::vector<core::triangle3df> set;
    for (int i = 0; i < 33; ++i)
        set.push_back(smallAt((f32)(i % 6) * 2, (f32)(i / 6) * 2, 5));
    Built b(set);
    const Node* root = b.Selector->getRoot();
    // 33 triangles are one over the limit, so the root splits although its box has no depth in z.
    EXPECT_GT(b.Selector->getNodeCount(), 1);
    EXPECT_EQ(5, root->box.MinEdge.Z);
    EXPECT_EQ(5, root->box.MaxEdge.Z);
    // With z flat, a child on the z-maximum side has the box of its
    // z-minimum sibling, which took its triangles first.
    for (int c : {2, 3, 6, 7})
        EXPECT_EQ(nullptr, root->children[c]) << c;
    s32 count = 0;
    core::triangle3df out[40];
    b.Selector->getTriangles(out, 40, count, k_everything);
    // Nothing is lost or stored twice when sibling boxes coincide.
    EXPECT_EQ(33, count);
}

TEST_F(OctTreeSelector, ATriangleAcrossTheCentreStaysInItsNodeAndIsFoundByItsBox)
{
    std::vector<core::triangle3df> set = spreadSet();
    // It spans 4 to 6 on each axis, across the centre (5.25, 5.25, 5), so no child's box can hold
    // it.
    const core::triangle3df across = tri(core::vector3df(4, 4, 4), core::vector3df(6, 4, 4), core::vector3df(4, 6, 6));
    set.push_back(across);
    Built b(set);
    const Node* root = b.Selector->getRoot();
    ASSERT_EQ(1u, root->triangles.size());
    expectSame(across, root->triangles[0]);
    // The root numbers its own triangles after its children's, so the 33 others have ids 1 to 33
    // and this one gets 34.
    EXPECT_EQ(34, root->triangleIds[0]);
    EXPECT_EQ(core::aabbox3df(4, 4, 4, 6, 6, 6), root->triangleBoxes[0]);

    core::triangle3df out[40];
    s32 count = 0;
    // The query box overlaps only the corner (6, 6, 6) of the triangle's box. The triangle itself
    // stays clear of it: where y reaches 5.9, x is at most 4.1. The query therefore tests boxes,
    // not exact shapes.
    b.Selector->getTriangles(out, 40, count, core::aabbox3df(5.9f, 5.9f, 5.9f, 7, 7, 7));
    ASSERT_EQ(1, count);
    expectSame(across, out[0]);
    EXPECT_EQ(std::vector<s32>{34}, ids());
}

TEST_F(OctTreeSelector, IdsOfASecondSelectorContinueAfterTheFirst)
{
    Built first({smallAt(0, 0, 0), smallAt(1, 0, 0), smallAt(2, 0, 0)});
    Built second({smallAt(0, 0, 0), smallAt(1, 0, 0)});
    // After 3 + 2 triangles the counter stands at the last id handed out.
    EXPECT_EQ(5, g_triangle_uid_start);
    core::triangle3df out[4];
    s32 count = 0;
    // Queried after the second selector was built, the first still reports its own ids, as they
    // are stored with its triangles.
    first.Selector->getTriangles(out, 4, count, k_everything);
    EXPECT_EQ(range(1, 3), ids());
    second.Selector->getTriangles(out, 4, count, k_everything);
    EXPECT_EQ(range(4, 5), ids());
}

TEST_F(OctTreeSelector, AQueryTransformationOnlyScales)
{
    const core::triangle3df t = tri(core::vector3df(1, 2, 3), core::vector3df(-1, 0, 2), core::vector3df(0, 1, -2));
    Built b({t});
    // Axes (0, 2, 0), (-3, 0, 0), (0, 0, 4): a quarter turn about z with
    // scale (2, 3, 4), and a translation.
    core::matrix4 m;
    m[0] = 0; m[1] = 2; m[2] = 0;
    m[4] = -3; m[5] = 0; m[6] = 0;
    m[8] = 0; m[9] = 0; m[10] = 4;
    m[12] = 100; m[13] = 200; m[14] = 300;
    core::triangle3df out[1];
    s32 count = 0;
    b.Selector->getTriangles(out, 1, count, k_everything, &m);
    ASSERT_EQ(1, count);
    // Each coordinate is multiplied by the length of its axis: (1, 2, 3) becomes (1 x 2, 2 x 3, 3
    // x 4). The full matrix would have given (94, 202, 312). The axis (-3, 0, 0) counts as +3,
    // since a length has no sign.
    expectSame(tri(core::vector3df(2, 6, 12), core::vector3df(-2, 0, 8), core::vector3df(0, 3, -8)), out[0]);

    // The line query scales the same way; the all-query ignores the matrix.
    b.Selector->getTriangles(out, 1, count, core::line3df(-5, -5, -5, 5, 5, 5), &m);
    ASSERT_EQ(1, count);
    expectSame(tri(core::vector3df(2, 6, 12), core::vector3df(-2, 0, 8), core::vector3df(0, 3, -8)), out[0]);
    b.Selector->getTriangles(out, 1, count, &m);
    ASSERT_EQ(1, count);
    expectSame(t, out[0]);
}

TEST_F(OctTreeSelector, ConstructionTakesTheNodesWholeTransformationAndReversesTheCorners)
{
    scene::SMesh* mesh = makeMesh({makeBuffer({core::vector3df(1, 0, 0), core::vector3df(0, 1, 0),
                                               core::vector3df(0, 0, 1)},
                                              {0, 1, 2})});
    scene::CEmptySceneNode node(-1);
    node.setPosition(core::vector3df(10, 20, 30));
    node.setScale(core::vector3df(2, 2, 2));
    // The setters change only the relative transformation. The absolute one has to be brought up
    // to date before the selector is built from the node.
    node.updateAbsolutePosition(false);
    CStaticOctTreeTriangleSelector withNode(mesh, &node, 32);
    CStaticOctTreeTriangleSelector withoutNode(mesh, 0, 32);

    core::triangle3df out[1];
    s32 count = 0;
    withNode.getTriangles(out, 1, count);
    ASSERT_EQ(1, count);
    // The third vertex comes first: (0, 0, 1) doubled and moved by (10, 20, 30) is (10, 20, 32).
    expectSame(tri(core::vector3df(10, 20, 32), core::vector3df(10, 22, 30), core::vector3df(12, 20, 30)), out[0]);
    withoutNode.getTriangles(out, 1, count);
    ASSERT_EQ(1, count);
    expectSame(tri(core::vector3df(0, 0, 1), core::vector3df(0, 1, 0), core::vector3df(1, 0, 0)), out[0]);
    mesh->drop();
}

TEST_F(OctTreeSelector, BadIndicesAndALastIncompleteTripleAreLeftOut)
{
    const core::vector3df p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
    // Of the triples, (0, 1, 3) names a vertex that does not exist and the final 1 starts a triple
    // without an end. The second buffer is empty and adds nothing.
    scene::SMesh* mesh = makeMesh({makeBuffer({p0, p1, p2}, {0, 1, 2, 0, 1, 3, 2, 1, 0, 1}), makeBuffer({}, {})});
    CStaticOctTreeTriangleSelector s(mesh, 0, 32);
    EXPECT_EQ(2, s.getTriangleCount());
    core::triangle3df out[4];
    s32 count = 0;
    s.getTriangles(out, 4, count);
    ASSERT_EQ(2, count);
    expectSame(tri(p2, p1, p0), out[0]);
    // From the indices 2, 1, 0: the reversal at construction turns them back into p0, p1, p2.
    expectSame(tri(p0, p1, p2), out[1]);
    mesh->drop();
}

TEST_F(OctTreeSelector, NoTriangleNoRootAndEveryQueryAnswersNothing)
{
    // Two indices make no complete triple, so the buffer yields no triangle.
    scene::SMesh* mesh = makeMesh({makeBuffer({core::vector3df(0, 0, 0)}, {0, 0})});
    CStaticOctTreeTriangleSelector s(mesh, 0, 32);
    EXPECT_EQ(nullptr, s.getRoot());
    EXPECT_EQ(0, s.getNodeCount());
    core::triangle3df out[1];
    // Starting from -1 shows that the query writes the 0 itself and does not leave the count
    // untouched.
    s32 count = -1;
    s.getTriangles(out, 1, count, k_everything);
    EXPECT_EQ(0, count);
    count = -1;
    s.getTriangles(out, 1, count, core::line3df(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(0, count);
    count = -1;
    s.getTriangles(out, 1, count);
    EXPECT_EQ(0, count);
    mesh->drop();

    // A null mesh is accepted too and gives an empty selector.
    CStaticOctTreeTriangleSelector none(0, 0, 32);
    EXPECT_EQ(0, none.getTriangleCount());
}

TEST_F(OctTreeSelector, TruncationCapsEachNodeAtTheRoomLeftWhenEntered)
{
    Built b(spreadSet());
    core::triangle3df out[40];
    struct Case
    {
        s32 room;
        std::vector<s32> ids;
    };
    // With room for 31, child 0 fills 30 places and child 1 the last one. With room for 5, child 0
    // is cut after its first five. Zero or negative room gives an empty answer and an empty id
    // list.
    const Case cases[] = {{31, range(1, 31)}, {5, range(1, 5)}, {32, range(1, 32)}, {0, {}}, {-3, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.room);
        s32 count = -1;
        b.Selector->getTriangles(out, c.room, count, k_everything);
        EXPECT_EQ((s32)c.ids.size(), count);
        EXPECT_EQ(c.ids, ids());
    }
    s32 count = -1;
    // A null output array answers nothing, whatever room is claimed.
    b.Selector->getTriangles(nullptr, 40, count, k_everything);
    EXPECT_EQ(0, count);
    b.Selector->getTriangles(nullptr, 40, count);
    EXPECT_EQ(0, count);

    // Within one node the cap counts the node's first triangles, met or not:
    // with room for two, the first (outside the box) uses one place.
    Built one({smallAt(0, 0, 0), smallAt(5, 0, 0), smallAt(6, 0, 0)});
    one.Selector->getTriangles(out, 2, count, core::aabbox3df(4, -1, -1, 7, 1, 1));
    ASSERT_EQ(1, count);
    expectSame(smallAt(5, 0, 0), out[0]);
    // The spread set took ids 1 to 33, so these three have 34 to 36. The third also meets the box
    // but lies beyond the cap of two, so only 35 is returned.
    EXPECT_EQ(std::vector<s32>{35}, ids());
}

TEST_F(OctTreeSelector, TheIdListHoldsOnlyTheLastQuerysAnswer)
{
    Built b(spreadSet());
    core::triangle3df out[40];
    s32 count = 0;
    // Repeating the same query would show ids piling up if the list were not cleared each time.
    for (int i = 0; i < 3; ++i)
    {
        // The line runs along z through the point (10.2, 0.1), which lies inside the far x
        // triangle.
        b.Selector->getTriangles(out, 40, count, core::line3df(10.2f, 0.1f, -1, 10.2f, 0.1f, 1));
        ASSERT_EQ(1, count);
        EXPECT_EQ(std::vector<s32>{33}, ids());
    }
    // A query that misses everything leaves it empty.
    b.Selector->getTriangles(out, 40, count, core::aabbox3df(50, 50, 50, 60, 60, 60));
    EXPECT_EQ(0, count);
    EXPECT_TRUE(ids().empty());
}

TEST_F(OctTreeSelector, ACentreRoundingOntoTheBoundsDoesNotSplitForever)
{
    // At 1,000,000 floats are 0.0625 apart: the centre of [1e6, 1e6 + 0.0625]
    // rounds to the minimum and that of [1e6 - 0.0625, 1e6] to the maximum,
    // so the children with x maximum and y minimum have the node's own box.
    const f32 lo = 1000000.0f, hi = 1000000.0625f, below = 999999.9375f;
    // 33 equal triangles, one over the limit, so the selector has a reason to split at every level
    // where a child would take them all.
    std::vector<core::triangle3df> set(33, tri(core::vector3df(lo, below, 0), core::vector3df(hi, below, 0),
                                               core::vector3df(lo, lo, 0)));
    // These two check the rounding the test depends on. If it did not hold, the node would have a
    // usable centre and the case would not arise.
    ASSERT_EQ(lo, (lo + hi) / 2);
    ASSERT_EQ(lo, (below + lo) / 2);
    Built b(set);
    // The root keeps its triangles although they exceed the limit, because a child with the same
    // box would face the same split again.
    EXPECT_EQ(1, b.Selector->getNodeCount());
    EXPECT_EQ(33u, b.Selector->getRoot()->triangles.size());
    core::triangle3df out[40];
    s32 count = 0;
    // A box of a single point, the third corner of each triangle. Touching the edge of a
    // triangle's box counts as meeting it.
    b.Selector->getTriangles(out, 40, count, core::aabbox3df(core::vector3df(lo, lo, 0)));
    EXPECT_EQ(33, count);
}

TEST(TriangleAABBSelector, TwelveTrianglesWhateverBoxOrLineIsGiven)
{
    // This test does not use the fixture, so it clears the global id list itself for the check
    // near its end.
    ResetCollisionState();
    CTriangleAABBSelector s(core::aabbox3df(1, 2, 3, 4, 6, 8));
    EXPECT_EQ(12, s.getTriangleCount());
    // Corner c: x max for bit 2, y max for bit 0, z max for bit 1.
    const core::vector3df c[8] = {{1, 2, 3}, {1, 6, 3}, {1, 2, 8}, {1, 6, 8},
                                  {4, 2, 3}, {4, 6, 3}, {4, 2, 8}, {4, 6, 8}};
    // Corner numbers of the twelve triangles, two per face, in the order and winding the selector
    // returns them.
    const int triples[12][3] = {{3, 0, 2}, {3, 1, 0}, {3, 2, 7}, {7, 2, 6}, {7, 6, 4}, {5, 7, 4},
                                {5, 4, 0}, {5, 0, 1}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6}};
    core::matrix4 move;
    move.setTranslation(core::vector3df(10, 0, 0));
    const core::vector3df shift(10, 0, 0);

    core::triangle3df all[12], inBox[12], onLine[12];
    s32 nAll = 0, nBox = 0, nLine = 0;
    s.getTriangles(all, 12, nAll, &move);
    // Neither this box nor the line below comes near the selector's box, yet the full set is
    // returned. Unlike in the octree queries, the matrix's translation is applied.
    s.getTriangles(inBox, 12, nBox, core::aabbox3df(500, 500, 500, 501, 501, 501), &move);
    s.getTriangles(onLine, 12, nLine, core::line3df(-9, -9, -9, -8, -8, -8), &move);
    ASSERT_EQ(12, nAll);
    ASSERT_EQ(12, nBox);
    ASSERT_EQ(12, nLine);
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        const core::triangle3df expected(c[triples[i][0]] + shift, c[triples[i][1]] + shift, c[triples[i][2]] + shift);
        expectSame(expected, all[i]);
        expectSame(expected, inBox[i]);
        expectSame(expected, onLine[i]);
    }
    // The box selector reports no ids, so the list is still empty after three queries that
    // returned triangles.
    EXPECT_TRUE(ids().empty());

    s32 count = 0;
    // The room given still limits the answer: five of the twelve. Without a matrix the corners
    // come back unmoved.
    s.getTriangles(all, 5, count);
    EXPECT_EQ(5, count);
    expectSame(core::triangle3df(c[3], c[0], c[2]), all[0]);
}

} // namespace
