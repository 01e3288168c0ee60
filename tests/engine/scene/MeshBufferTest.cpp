/*
 * Checks the geometry containers: a mesh buffer holds vertices and indices, a mesh holds buffers,
 * and an animated mesh holds meshes as its frames. The buffer cases fill the arrays directly or
 * through append, then read counts, box and change ids back through the getters. The container
 * cases follow reference counts: a container takes its own reference on what is added, so the
 * creator still has to drop the one it got from new.
 */
#include <gtest/gtest.h>

#include "CMeshBuffer.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

using namespace irr;
using namespace irr::scene;
using video::S3DVertex;
using video::SColor;

namespace
{
// Only the position varies; the normal, the white colour and the zero texture coordinates are
// fixed, so a box or position check depends on nothing else.
S3DVertex vertexAt(f32 x, f32 y, f32 z)
{
    return S3DVertex(x, y, z, 0.f, 0.f, 1.f, SColor(0xFFFFFFFF), 0.f, 0.f);
}

void expectBox(const core::aabbox3df& box, const core::vector3df& min, const core::vector3df& max)
{
    EXPECT_EQ(box.MinEdge, min);
    EXPECT_EQ(box.MaxEdge, max);
}
} // namespace

template <class T> class NewMeshBuffer : public ::testing::Test
{
};
typedef ::testing::Types<video::S3DVertex, video::S3DVertex2TCoords, video::S3DVertexTangents> VertexRecords;
TYPED_TEST_SUITE(NewMeshBuffer, VertexRecords);

TYPED_TEST(NewMeshBuffer, StartsEmptyWithTheUnitCubeAndNoHardwareMapping)
{
    // Allocated with new because the drop at the end deletes the object; a stack buffer could not
    // go through that.
    CMeshBuffer<TypeParam>* mb = new (MEMHINT_NONE) CMeshBuffer<TypeParam>();
    // The expected type follows from the record size: position, normal, colour and one coordinate
    // pair take 12 + 12 + 4 + 8 = 36 bytes, a second pair makes 44, and the remaining record type
    // falls through to tangents.
    const video::E_VERTEX_TYPE expected = sizeof(TypeParam) == 36   ? video::EVT_STANDARD
                                          : sizeof(TypeParam) == 44 ? video::EVT_2TCOORDS
                                                                    : video::EVT_TANGENTS;
    EXPECT_EQ(mb->getVertexType(), expected);
    EXPECT_EQ(mb->getIndexType(), video::EIT_16BIT);
    EXPECT_EQ(mb->getVertexCount(), 0u);
    EXPECT_EQ(mb->getIndexCount(), 0u);
    EXPECT_EQ(mb->getVertices(), nullptr);
    EXPECT_EQ(mb->getChangedID_Vertex(), 1u);
    EXPECT_EQ(mb->getChangedID_Index(), 1u);
    EXPECT_EQ(mb->getHardwareMappingHint_Vertex(), EHM_NEVER);
    EXPECT_EQ(mb->getHardwareMappingHint_Index(), EHM_NEVER);
    EXPECT_TRUE(mb->getMaterial() == video::SMaterial());
    expectBox(mb->getBoundingBox(), core::vector3df(-1.f), core::vector3df(1.f));
    EXPECT_EQ(mb->getReferenceCount(), 1);
    // drop returns true only when it released the last reference, so this also confirms that
    // nothing else holds the new buffer.
    EXPECT_TRUE(mb->drop());
}

TEST(MeshBuffer, RecalculatedBoxSpansThePositionsOrIsTheOrigin)
{
    SMeshBuffer mb;
    // With no vertices the recalculation replaces the initial unit cube by a box collapsed onto
    // the origin.
    mb.recalculateBoundingBox();
    expectBox(mb.getBoundingBox(), core::vector3df(0.f), core::vector3df(0.f));

    // One vertex gives a box of zero size at that vertex. The origin must not be included, or the
    // minimum would be 0, 0, 0.
    mb.Vertices.push_back(vertexAt(2.f, 3.f, 4.f));
    mb.recalculateBoundingBox();
    expectBox(mb.getBoundingBox(), core::vector3df(2.f, 3.f, 4.f), core::vector3df(2.f, 3.f, 4.f));

    // Each axis takes its extremes from different vertices: x from -1 to 3, y from 0 to 5, z from
    // 4 to 4.5.
    mb.Vertices.push_back(vertexAt(-1.f, 5.f, 4.5f));
    mb.Vertices.push_back(vertexAt(3.f, 0.f, 4.f));
    mb.recalculateBoundingBox();
    expectBox(mb.getBoundingBox(), core::vector3df(-1.f, 0.f, 4.f), core::vector3df(3.f, 5.f, 4.5f));
}

TEST(MeshBuffer, AppendRebasesIndicesAndExtendsTheBoxWithoutMovingChangeIds)
{
    SMeshBuffer mb;
    // Four vertices already present make the rebase visible: the appended indices 0, 1, 2 have to
    // come out as 4, 5, 6.
    for (int i = 0; i < 4; ++i)
        mb.Vertices.push_back(vertexAt(0.f, 0.f, 0.f));
    // Each vertex pushes one face of the unit cube outward: x to 5, y to 6 and z to -7. The other
    // three faces stay at -1, -1 and 1.
    const S3DVertex more[] = {vertexAt(5.f, 0.f, 0.f), vertexAt(0.f, 6.f, 0.f), vertexAt(0.f, 0.f, -7.f)};
    const u16 tri[] = {0, 1, 2};
    mb.append(more, 3, tri, 3);

    ASSERT_EQ(mb.getVertexCount(), 7u);
    ASSERT_EQ(mb.getIndexCount(), 3u);
    EXPECT_EQ(mb.getIndices()[0], 4);
    EXPECT_EQ(mb.getIndices()[1], 5);
    EXPECT_EQ(mb.getIndices()[2], 6);
    EXPECT_EQ(mb.getPosition(5), core::vector3df(0.f, 6.f, 0.f));
    // Extended from the initial cube, not reset.
    expectBox(mb.getBoundingBox(), core::vector3df(-1.f, -1.f, -7.f), core::vector3df(5.f, 6.f, 1.f));
    // append leaves both ids at their starting value; a caller that needs the change noticed has
    // to call setDirty, which does raise them.
    EXPECT_EQ(mb.getChangedID_Vertex(), 1u);
    EXPECT_EQ(mb.getChangedID_Index(), 1u);
}

TEST(MeshBuffer, AppendRefusesItsOwnStorageNullSourcesAndIndicesPast65535)
{
    SMeshBuffer mb;
    for (int i = 0; i < 6; ++i)
        mb.Vertices.push_back(vertexAt((f32)i, 0.f, 0.f));
    mb.Indices.push_back(0);
    mb.Indices.push_back(1);
    const u16 tri[] = {0, 1, 2};
    const S3DVertex one[] = {vertexAt(9.f, 9.f, 9.f)};

    struct Case
    {
        const char* what;
        const void* vertices;
        u32 numVertices;
        const u16* indices;
        u32 numIndices;
    };
    // The pointers into the buffer's own arrays are taken once, before the loop. They stay valid
    // only because each append here is refused; an accepted one could reallocate the arrays and
    // leave later rows dangling.
    const Case cases[] = {
        {"own vertex storage", mb.getVertices(), 2, tri, 3},
        {"inside own vertex storage", &mb.Vertices[3], 2, tri, 3},
        {"inside own index storage", one, 1, mb.getIndices() + 1, 1},
        {"vertex count without vertices", nullptr, 1, tri, 3},
        {"index count without indices", one, 1, nullptr, 3},
    };
    for (const Case& c : cases)
    {
        mb.append(c.vertices, c.numVertices, c.indices, c.numIndices);
        // A refusal is all or nothing: neither the vertices nor the indices of the call may be
        // stored.
        EXPECT_EQ(mb.getVertexCount(), 6u) << c.what;
        EXPECT_EQ(mb.getIndexCount(), 2u) << c.what;
    }

    // A rebased index of exactly 65535 fits; one more does not.
    const u16 fits[] = {0, 65529};
    // With six vertices present, 65530 would become 65536, which wraps to 0 in a u16. The index 0
    // beside it is valid, yet the whole call is refused.
    const u16 passes[] = {0, 65530};
    mb.append(one, 1, passes, 2);
    EXPECT_EQ(mb.getVertexCount(), 6u);
    EXPECT_EQ(mb.getIndexCount(), 2u);
    // The refused call has to come first: it leaves the base at 6, so 65529 becomes 65535. Once
    // this call succeeds the base is 7 and the same indices would no longer fit.
    mb.append(one, 1, fits, 2);
    EXPECT_EQ(mb.getVertexCount(), 7u);
    ASSERT_EQ(mb.getIndexCount(), 4u);
    EXPECT_EQ(mb.getIndices()[3], 65535);

    // Appending the buffer to itself through the interface overload must not double it to 14
    // vertices.
    mb.append(static_cast<const IMeshBuffer*>(&mb));
    EXPECT_EQ(mb.getVertexCount(), 7u);
}

TEST(MeshBuffer, HintsAndDirtyIdsFollowTheBufferKind)
{
    struct Case
    {
        E_BUFFER_TYPE kind;
        bool vertex;
        bool index;
    };
    const Case cases[] = {{EBT_NONE, false, false},
                          {EBT_VERTEX, true, false},
                          {EBT_INDEX, false, true},
                          {EBT_VERTEX_AND_INDEX, true, true}};
    for (const Case& c : cases)
    {
        // A fresh buffer per row starts both ids at 1 and both hints at EHM_NEVER, so a single
        // setDirty gives 2 on the selected side and the other side shows its initial value.
        SMeshBuffer mb;
        mb.setHardwareMappingHint(EHM_STATIC, c.kind);
        mb.setDirty(c.kind);
        EXPECT_EQ(mb.getHardwareMappingHint_Vertex(), c.vertex ? EHM_STATIC : EHM_NEVER) << c.kind;
        EXPECT_EQ(mb.getHardwareMappingHint_Index(), c.index ? EHM_STATIC : EHM_NEVER) << c.kind;
        EXPECT_EQ(mb.getChangedID_Vertex(), c.vertex ? 2u : 1u) << c.kind;
        EXPECT_EQ(mb.getChangedID_Index(), c.index ? 2u : 1u) << c.kind;
    }
}

TEST(MeshBuffer, TwoCoordinateBufferAnswersTheFirstPairForEverySet)
{
    SMeshBufferLightMap mb;
    // The two pairs differ, so an answer taken from the second one, 0.75 and 1, would be noticed.
    mb.Vertices.push_back(video::S3DVertex2TCoords(0, 0, 0, 0, 0, 1, SColor(0), 0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_EQ(mb.getTCoords(0, 1), core::vector2df(0.25f, 0.5f));
    // The addresses match as well: the getter returns a reference to the first pair itself, not to
    // a copy.
    EXPECT_EQ(&mb.getTCoords(0, 1), &mb.getTCoords(0, 0));
}

TEST(Mesh, MaterialLookUpReturnsTheLastMatchOrNull)
{
    SMesh* mesh = new (MEMHINT_NONE) SMesh();
    video::SMaterial wanted;
    wanted.Wireframe = true;
    EXPECT_EQ(mesh->getMeshBuffer(wanted), nullptr);

    SMeshBuffer* buffers[3];
    for (int i = 0; i < 3; ++i)
    {
        buffers[i] = new (MEMHINT_NONE) SMeshBuffer();
        // Buffers 0 and 2 match the wanted material while buffer 1 keeps the default one, so the
        // result shows which of two matches wins.
        if (i != 1)
            buffers[i]->Material.Wireframe = true;
        mesh->addMeshBuffer(buffers[i]);
    }
    EXPECT_EQ(mesh->getMeshBuffer(wanted), buffers[2]);
    EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), buffers[1]);
    // The comparison covers the whole material: a different thickness is enough to rule buffer 2
    // out, and the look-up falls back to buffer 0.
    buffers[2]->Material.Thickness = 3.f;
    EXPECT_EQ(mesh->getMeshBuffer(wanted), buffers[0]);

    mesh->setMaterialFlag(video::EMF_LIGHTING, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(buffers[i]->Material.Lighting);
    // The mesh still holds its references here, so these drops delete nothing; the buffers go with
    // the mesh.
    for (int i = 0; i < 3; ++i)
        buffers[i]->drop();
    mesh->drop();
}

TEST(Mesh, HoldsOneReferencePerBufferAndIgnoresNull)
{
    SMeshBuffer* mb = new (MEMHINT_NONE) SMeshBuffer();
    SMesh* mesh = new (MEMHINT_NONE) SMesh();
    mesh->addMeshBuffer(nullptr);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    mesh->addMeshBuffer(mb);
    EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
    // One reference belongs to the creator and one to the mesh. Deleting the mesh gives back only
    // its own, which leaves 1.
    EXPECT_EQ(mb->getReferenceCount(), 2);
    EXPECT_TRUE(mesh->getUserProperty().size() == 0);
    mesh->drop();
    EXPECT_EQ(mb->getReferenceCount(), 1);
    mb->drop();
}

TEST(AnimatedMesh, EmptyMeshAnswersNullAndZero)
{
    SAnimatedMesh am;
    EXPECT_EQ(am.getMesh(0), nullptr);
    EXPECT_EQ(am.getMeshBufferCount(), 0u);
    EXPECT_EQ(am.getMeshBuffer(0u), nullptr);
    EXPECT_EQ(am.getMeshType(), EAMT_UNKNOWN);
    // An animated mesh starts with a box at the origin, unlike a mesh buffer, which starts with
    // the unit cube.
    expectBox(am.getBoundingBox(), core::vector3df(0.f), core::vector3df(0.f));
    am.addMesh(nullptr);
    EXPECT_EQ(am.getFrameCount(), 0u);
}

TEST(AnimatedMesh, FramesAreHeldAndBuffersComeFromFrameZero)
{
    SMesh* frames[2];
    for (int i = 0; i < 2; ++i)
        frames[i] = new (MEMHINT_NONE) SMesh();
    SMeshBuffer* mb = new (MEMHINT_NONE) SMeshBuffer();
    frames[0]->addMeshBuffer(mb);
    // From here the frame alone keeps the buffer alive; the pointer stays usable for the
    // comparison below as long as the frame exists.
    mb->drop();
    frames[0]->setBoundingBox(core::aabbox3df(-1.f, 0.f, 0.f, 1.f, 1.f, 1.f));
    frames[1]->setBoundingBox(core::aabbox3df(0.f, -2.f, 0.f, 0.5f, 0.5f, 3.f));

    SAnimatedMesh* am = new (MEMHINT_NONE) SAnimatedMesh();
    for (int i = 0; i < 2; ++i)
    {
        am->addMesh(frames[i]);
        EXPECT_EQ(frames[i]->getReferenceCount(), 2);
        // After this drop the animated mesh is the sole owner of the frame, so its final drop
        // releases frames and buffer together.
        frames[i]->drop();
    }
    EXPECT_EQ(am->getFrameCount(), 2u);
    EXPECT_EQ(am->getMesh(1), frames[1]);
    // Frame 1 has no buffers, so a count of 1 can only come from frame 0.
    EXPECT_EQ(am->getMeshBufferCount(), 1u);
    EXPECT_EQ(am->getMeshBuffer(0u), mb);
    // The result is the union of the frame boxes: x from -1 to 1 comes from frame 0, y from -2 to
    // 1 mixes both, and the z maximum of 3 comes from frame 1.
    am->recalculateBoundingBox();
    expectBox(am->getBoundingBox(), core::vector3df(-1.f, -2.f, 0.f), core::vector3df(1.f, 1.f, 3.f));
    am->drop();
}
