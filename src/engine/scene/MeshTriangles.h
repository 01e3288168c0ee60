#ifndef VELMORA_MESH_TRIANGLES_H
#define VELMORA_MESH_TRIANGLES_H

// Reading a mesh's triangles for the triangle selectors: vertex positions of
// any buffer layout, and the buffer's whole, valid index triples.

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"
#include "irrArray.h"
#include "matrix4.h"
#include "triangle3d.h"

namespace irr
{
namespace scene
{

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
    typedef video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, f32> FloatPositions;
    typedef video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, s16> ShortPositions;
    enum EKind { EK_BUFFER, EK_FLOAT, EK_SHORT, EK_NONE };

    const IMeshBuffer* Buffer;
    const video::S3DVertexComponentArrays* Arrays;
    EKind Kind;
    FloatPositions Floats;
    ShortPositions Shorts;
};

//! Room to reserve for a mesh's triangles: the sum of its buffers' index
//! counts over three (0 for a null mesh, or when it would not fit an s32).
inline u32 meshTriangleCapacity(const IMesh* mesh)
{
    if (!mesh)
        return 0;
    u64 indexTotal = 0;
    const u32 bufferCount = mesh->getMeshBufferCount();
    for (u32 i = 0; i < bufferCount; ++i)
    {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (buffer)
            indexTotal += buffer->getIndexCount();
    }
    const u64 capacity = indexTotal / 3;
    return capacity <= 0x7FFFFFFF ? (u32)capacity : 0;
}

//! Calls visit(p0, p1, p2) with the positions of each index triple of each
//! buffer of the mesh, in order. A buffer's last, incomplete triple is left
//! out, and so is a triangle that names a vertex the buffer does not have.
template <class Visitor> void forEachMeshTriangle(const IMesh* mesh, Visitor visit)
{
    if (!mesh)
        return;
    const u32 bufferCount = mesh->getMeshBufferCount();
    for (u32 i = 0; i < bufferCount; ++i)
    {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        const u16* indices = buffer->getIndices();
        const u32 indexCount = buffer->getIndexCount();
        if (!indices || indexCount < 3)
            continue;
        const CPositionReader positions(buffer);
        if (!positions.valid())
            continue;
        const u32 vertexCount = buffer->getVertexCount();
        for (u32 j = 0; j + 2 < indexCount; j += 3)
        {
            const u16 a = indices[j];
            const u16 b = indices[j + 1];
            const u16 c = indices[j + 2];
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                continue;
            visit(positions[a], positions[b], positions[c]);
        }
    }
}

//! Writes the first stored triangles, as many as fit, to out, each corner
//! transformed as a point by m when m is given. Answers the smaller of the
//! stored count and arraySize (a size below 0 writes nothing and is answered).
inline s32 copyTriangles(const core::array<core::triangle3df>& stored, core::triangle3df* out, s32 arraySize,
                         const core::matrix4* m)
{
    s32 count = (s32)stored.size();
    if (arraySize < count)
        count = arraySize;
    for (s32 i = 0; i < count; ++i)
    {
        const core::triangle3df& t = stored[(u32)i];
        if (!m)
        {
            out[i] = t;
            continue;
        }
        m->transformVect(out[i].pointA, t.pointA);
        m->transformVect(out[i].pointB, t.pointB);
        m->transformVect(out[i].pointC, t.pointC);
    }
    return count;
}

} // namespace scene
} // namespace irr

#endif
