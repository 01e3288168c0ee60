// The basic triangle selector: copying a mesh's triangles and handing them
// out through the node's and the caller's transformations.

#include "CEmptySceneNode.h"
#include "CMeshBuffer.h"
#include "CSceneManager.h"
#include "CTriangleSelector.h"
#include "S3DVertexComponentArrays.h"
#include "SMesh.h"
#include "irrMemHint.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace irr;
using namespace irr::scene;
using velmora::testing::makeBuffer;
using velmora::testing::makeMesh;

namespace
{

//! A buffer whose vertices are component arrays, as the scene database's.
class CComponentBuffer : public SMeshBuffer
{
public:
    CComponentBuffer(u32 type, void* data, u32 stride, u32 vertexCount) : VertexCount(vertexCount)
    {
        Arrays.Position.Type = type;
        Arrays.Position.Data = data;
        Arrays.Position.Stride = stride;
    }

    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    // Hands out the address of the array descriptor, not of any vertex data, so a reader has to
    // look at getVertexType before it casts the pointer.
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    u32 getVertexCount() const override { return VertexCount; }

    // Public so that a test can still set the scale and offset after construction. The data
    // pointer is stored as given, so the caller's array has to live as long as the vertices are
    // read.
    video::S3DVertexComponentArrays Arrays;
    u32 VertexCount;
};

// Compares corner by corner in order, so a triangle with the right corners but another winding
// fails.
void expectTriangle(const core::triangle3df& t, const core::vector3df& a, const core::vector3df& b,
                    const core::vector3df& c)
{
    EXPECT_EQ(a, t.pointA);
    EXPECT_EQ(b, t.pointB);
    EXPECT_EQ(c, t.pointC);
}

const core::vector3df P0(0, 0, 0), P1(1, 0, 0), P2(0, 1, 0), P3(0, 0, 1);

TEST(TriangleSelector, StoresTrianglesWithTheWindingReversed)
{
    SMesh* mesh = makeMesh({makeBuffer({P0, P1, P2}, {0, 1, 2})});
    CTriangleSelector selector(mesh, 0);
    ASSERT_EQ(1, selector.getTriangleCount());
    core::triangle3df out[1];
    // Starts at a value no call here should report, so the check below also shows that
    // getTriangles wrote the count.
    s32 count = -1;
    selector.getTriangles(out, 1, count, 0);
    EXPECT_EQ(1, count);
    expectTriangle(out[0], P2, P1, P0);
    mesh->drop();
}

TEST(TriangleSelector, BuffersInOrderWholeTriplesOnlyAndIndicesWithinTheVertices)
{
    // The four buffers give 2 + 1 + 1 + 0 triangles. In the third, 0, 1, 3 is dropped because
    // index 3 is not below its three vertices, and the trailing 2, 1 never forms a triple.
    SMesh* mesh = makeMesh({makeBuffer({P0, P1, P2, P3}, {0, 1, 2, 1, 2, 3}), makeBuffer({P3, P2, P1}, {0, 1, 2}),
                            // a last, incomplete triple and a triangle naming a missing vertex
                            makeBuffer({P0, P1, P2}, {0, 1, 2, 0, 1, 3, 2, 1}), makeBuffer({P0}, {})});
    CTriangleSelector selector(mesh, 0);
    ASSERT_EQ(4, selector.getTriangleCount());
    core::triangle3df out[4];
    s32 count = 0;
    selector.getTriangles(out, 4, count, 0);
    ASSERT_EQ(4, count);
    expectTriangle(out[0], P2, P1, P0);
    expectTriangle(out[1], P3, P2, P1);
    // The second buffer lists its points as P3, P2, P1, so reversing the winding brings them back
    // to ascending order.
    expectTriangle(out[2], P1, P2, P3);
    expectTriangle(out[3], P2, P1, P0);
    mesh->drop();
}

TEST(TriangleSelector, TwoBuffersOfSixAndThreeIndicesGiveThreeTriangles)
{
    SMesh* mesh = makeMesh({makeBuffer({P0, P1, P2, P3}, {0, 1, 2, 0, 2, 3}), makeBuffer({P0, P1, P3}, {0, 1, 2})});
    CTriangleSelector selector(mesh, 0);
    EXPECT_EQ(3, selector.getTriangleCount());
    mesh->drop();
}

TEST(TriangleSelector, TheNodeTransformComesBeforeTheCallers)
{
    SMesh* mesh = makeMesh({makeBuffer({P0, P1, P2}, {0, 1, 2})});
    // Declared before the selector, so on leaving the test the selector is destroyed while its
    // node still exists.
    CEmptySceneNode node(-1);
    node.setPosition(core::vector3df(10, 0, 0));
    // setPosition changes only the relative transform; without this update the absolute matrix
    // would lack the translation by 10.
    node.updateAbsolutePosition(false);
    CTriangleSelector selector(mesh, &node);

    core::triangle3df out[1];
    s32 count = 0;
    selector.getTriangles(out, 1, count, 0);
    // The stored order is P2, P1, P0, each moved by 10 along x: (0, 1, 0) becomes (10, 1, 0).
    expectTriangle(out[0], core::vector3df(10, 1, 0), core::vector3df(11, 0, 0), core::vector3df(10, 0, 0));

    // Scaling by 2 after the node's translation doubles the translated points.
    core::matrix4 scale;
    scale.setScale(core::vector3df(2, 2, 2));
    selector.getTriangles(out, 1, count, &scale);
    // The order shows in x: (0 + 10) * 2 = 20, whereas scaling first and translating second would
    // leave the first corner at x = 10.
    expectTriangle(out[0], core::vector3df(20, 2, 0), core::vector3df(22, 0, 0), core::vector3df(20, 0, 0));

    // The box and line forms hand out the same triangles.
    core::triangle3df other[1];
    // The box lies far away from the triangle and the triangle is still returned, so this selector
    // does not filter by region. Callers get candidates, not hits.
    selector.getTriangles(other, 1, count, core::aabbox3d<f32>(100, 100, 100, 101, 101, 101), &scale);
    EXPECT_EQ(out[0], other[0]);
    // Cleared so that the line form has to write the triangle itself and cannot pass on what the
    // box form left.
    other[0] = core::triangle3df();
    selector.getTriangles(other, 1, count, core::line3d<f32>(), &scale);
    EXPECT_EQ(out[0], other[0]);
    mesh->drop();
}

TEST(TriangleSelector, ComponentArrayPositions)
{
    // Floats with a stride of 16 bytes, then shorts with scale and offset.
    f32 floats[3][4] = {{0, 0, 0, -1}, {1, 0, 0, -1}, {0, 1, 0, -1}};
    // A position takes 12 of the 16 bytes. The -1 in each row is padding that would turn up in a
    // corner if the stride were ignored.
    CComponentBuffer* fb = new (MEMHINT_NONE)
        CComponentBuffer(video::S3DVertexComponentArrays::ECT_FLOAT, floats, sizeof(floats[0]), 3);
    s16 shorts[3][3] = {{2, 4, 6}, {0, 0, 0}, {2, 2, 2}};
    CComponentBuffer* sb = new (MEMHINT_NONE)
        CComponentBuffer(video::S3DVertexComponentArrays::ECT_SHORT, shorts, sizeof(shorts[0]), 3);
    // A stored component is multiplied by the scale and then offset: (2, 4, 6) * 0.5 + 1 gives (2,
    // 3, 4), and (0, 0, 0) gives (1, 1, 1).
    sb->Arrays.PositionScale.set(0.5f, 0.5f, 0.5f);
    sb->Arrays.PositionOffset.set(1, 1, 1);
    u8 bytes[3][4] = {};
    CComponentBuffer* bb =
        new (MEMHINT_NONE) CComponentBuffer(video::S3DVertexComponentArrays::ECT_BYTE, bytes, 4, 3);
    // The byte buffer gets valid indices too, so its component type is the only reason for it to
    // add no triangle.
    for (CComponentBuffer* b : {fb, sb, bb})
        for (u16 i : {0, 1, 2})
            b->Indices.push_back(i);

    SMesh* mesh = makeMesh({fb, sb, bb});
    CTriangleSelector selector(mesh, 0);
    ASSERT_EQ(2, selector.getTriangleCount()); // bytes are skipped
    core::triangle3df out[2];
    s32 count = 0;
    selector.getTriangles(out, 2, count, 0);
    expectTriangle(out[0], P2, P1, P0);
    expectTriangle(out[1], core::vector3df(2, 2, 2), core::vector3df(1, 1, 1), core::vector3df(2, 3, 4));
    mesh->drop();
}

TEST(TriangleSelector, ArraySizeLimitsTheOutput)
{
    // Fifteen indices make five triangles, more than the smallest limits below and fewer than the
    // largest.
    SMesh* mesh = makeMesh({makeBuffer({P0, P1, P2}, {0, 1, 2, 0, 2, 1, 1, 2, 0, 1, 0, 2, 2, 0, 1})});
    CTriangleSelector selector(mesh, 0);
    ASSERT_EQ(5, selector.getTriangleCount());

    struct Case
    {
        s32 ArraySize;
        s32 Count;
    };
    // The reported count is the smaller of the array size and the five triangles. A negative size
    // comes back unchanged as the count, so a caller must not take the count as an unsigned
    // length.
    for (const Case& c : {Case{2, 2}, Case{0, 0}, Case{-3, -3}, Case{9, 5}})
    {
        // One element more than there are triangles, so a write past the end is seen even when the
        // claimed size is 9.
        core::triangle3df out[6];
        // All three corners are the same point, which no triangle of the mesh has, so an
        // overwritten element cannot look untouched.
        const core::triangle3df marker(P3, P3, P3);
        for (core::triangle3df& t : out)
            t = marker;
        s32 count = 1234;
        selector.getTriangles(out, c.ArraySize, count, 0);
        EXPECT_EQ(c.Count, count) << c.ArraySize;
        // For the size -3 the check has to start at element 0, not at a negative index.
        const s32 written = c.Count > 0 ? c.Count : 0;
        for (s32 i = written; i < 6; ++i)
            EXPECT_EQ(marker, out[i]) << c.ArraySize << " wrote past the count at " << i;
    }
    mesh->drop();
}

TEST(TriangleSelector, WithoutAMeshThereAreNoTriangles)
{
    CEmptySceneNode node(-1);
    EXPECT_EQ(0, CTriangleSelector(&node).getTriangleCount());
    // The box form starts empty as well, although the box itself has a volume.
    EXPECT_EQ(0, CTriangleSelector(core::aabbox3d<f32>(0, 0, 0, 1, 1, 1), &node).getTriangleCount());
    SMesh* empty = new (MEMHINT_NONE) SMesh();
    EXPECT_EQ(0, CTriangleSelector(empty, &node).getTriangleCount());
    empty->drop();
}

TEST(TriangleSelector, TheManagersFactoryNeedsAMeshAndANode)
{
    CSceneManager* smgr = new (MEMHINT_NONE) CSceneManager(0, 0, 0, 0, 0);
    SMesh* mesh = makeMesh({makeBuffer({P0, P1, P2}, {0, 1, 2})});
    // The constructor accepts a null node, as the tests above use it, but the factory refuses one
    // and returns null.
    EXPECT_EQ(nullptr, smgr->createTriangleSelector(mesh, 0));
    EXPECT_EQ(nullptr, smgr->createTriangleSelector(0, smgr));
    // The scene manager is itself a scene node and serves as the selector's node here.
    ITriangleSelector* selector = smgr->createTriangleSelector(mesh, smgr);
    ASSERT_NE(nullptr, selector);
    EXPECT_EQ(1, selector->getTriangleCount());
    // The caller holds the only reference, so the single drop below releases the selector, before
    // the mesh and node it was made from.
    EXPECT_EQ(1, selector->getReferenceCount());
    selector->drop();
    mesh->drop();
    smgr->drop();
}

} // namespace
