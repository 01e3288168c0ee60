#include "CTriangleSelector.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneNode.h"
#include "S3DVertexComponentArrays.h"

namespace irr
{
namespace scene
{

namespace
{
typedef video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, f32> FloatPositions;
typedef video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, s16> ShortPositions;

//! Vertex positions of one buffer, whatever its vertex layout. valid() is
//! false for component arrays whose positions are neither floats nor shorts.
class CPositionReader
{
public:
    explicit CPositionReader(const IMeshBuffer* buffer)
        : Buffer(buffer), Arrays(0), Kind(EK_BUFFER), Floats(), Shorts()
    {
        if (buffer->getVertexType() != video::EVT_COMPONENT_ARRAYS)
            return;
        Arrays = static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices());
        if (Arrays && Arrays->getPositionAccessor(Floats) == 0)
            Kind = EK_FLOAT;
        else if (Arrays && Arrays->getPositionAccessor(Shorts) == 0)
            Kind = EK_SHORT;
        else
            Kind = EK_NONE;
    }

    bool valid() const { return Kind != EK_NONE; }

    core::vector3df operator[](u32 k) const
    {
        switch (Kind)
        {
        case EK_FLOAT:
            return Floats[k];
        case EK_SHORT:
            return Shorts[k];
        default:
            return Buffer->getPosition(k);
        }
    }

private:
    enum EKind { EK_BUFFER, EK_FLOAT, EK_SHORT, EK_NONE };

    const IMeshBuffer* Buffer;
    const video::S3DVertexComponentArrays* Arrays;
    EKind Kind;
    FloatPositions Floats;
    ShortPositions Shorts;
};
} // namespace

CTriangleSelector::CTriangleSelector(const IMesh* mesh, const ISceneNode* node) : SceneNode(node)
{
    if (!mesh)
        return;

    const u32 bufferCount = mesh->getMeshBufferCount();
    u64 indexTotal = 0;
    for (u32 i = 0; i < bufferCount; ++i)
    {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (buffer)
            indexTotal += buffer->getIndexCount();
    }
    const u64 capacity = indexTotal / 3;
    if (capacity && capacity <= 0x7FFFFFFF)
        Triangles.reallocate((u32)capacity);

    for (u32 i = 0; i < bufferCount; ++i)
    {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (buffer)
            addBuffer(buffer);
    }
}

CTriangleSelector::CTriangleSelector(const ISceneNode* node) : SceneNode(node)
{
}

CTriangleSelector::CTriangleSelector(const core::aabbox3d<f32>&, const ISceneNode* node) : SceneNode(node)
{
}

// Stores the buffer's whole triangles with their winding reversed. A last,
// incomplete triple is left out, and so is a triangle that names a vertex the
// buffer does not have.
void CTriangleSelector::addBuffer(const IMeshBuffer* buffer)
{
    const u16* indices = buffer->getIndices();
    const u32 indexCount = buffer->getIndexCount();
    if (!indices || indexCount < 3)
        return;

    const CPositionReader positions(buffer);
    if (!positions.valid())
        return;

    const u32 vertexCount = buffer->getVertexCount();
    for (u32 j = 0; j + 2 < indexCount; j += 3)
    {
        const u16 a = indices[j];
        const u16 b = indices[j + 1];
        const u16 c = indices[j + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        Triangles.push_back(core::triangle3df(positions[c], positions[b], positions[a]));
    }
}

s32 CTriangleSelector::getTriangleCount() const
{
    return (s32)Triangles.size();
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::matrix4* transform) const
{
    s32 count = (s32)Triangles.size();
    if (arraySize < count)
        count = arraySize;

    core::matrix4 m;
    if (transform)
        m = *transform;
    if (SceneNode)
        m *= SceneNode->getAbsoluteTransformation();

    for (s32 i = 0; i < count; ++i)
    {
        const core::triangle3df& t = Triangles[(u32)i];
        m.transformVect(triangles[i].pointA, t.pointA);
        m.transformVect(triangles[i].pointB, t.pointB);
        m.transformVect(triangles[i].pointC, t.pointC);
    }

    outTriangleCount = count;
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::aabbox3d<f32>&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::line3d<f32>&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace irr
