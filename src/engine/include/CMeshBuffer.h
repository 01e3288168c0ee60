#ifndef VELMORA_C_MESH_BUFFER_H
#define VELMORA_C_MESH_BUFFER_H

#include <functional>

#include "IMeshBuffer.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{

namespace detail
{
inline video::E_VERTEX_TYPE vertexTypeOf(const video::S3DVertex*) { return video::EVT_STANDARD; }
inline video::E_VERTEX_TYPE vertexTypeOf(const video::S3DVertex2TCoords*) { return video::EVT_2TCOORDS; }
inline video::E_VERTEX_TYPE vertexTypeOf(const video::S3DVertexTangents*) { return video::EVT_TANGENTS; }

//! True when p points into the storage of the array (its whole capacity).
template <class T> bool pointsInto(const void* p, const core::array<T>& a)
{
    const T* first = a.const_pointer();
    const T* q = static_cast<const T*>(p);
    return first && std::less_equal<const T*>()(first, q) &&
           std::less<const T*>()(q, first + a.allocated_size());
}
} // namespace detail

//! Mesh buffer over an interleaved vertex record: S3DVertex,
//! S3DVertex2TCoords or S3DVertexTangents.
template <class T> class CMeshBuffer : public IMeshBuffer
{
public:
    CMeshBuffer() : ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(EHM_NEVER), MappingHint_Index(EHM_NEVER) {}

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return detail::vertexTypeOf((const T*)0); }
    const void* getVertices() const override { return Vertices.const_pointer(); }
    void* getVertices() override { return Vertices.pointer(); }
    u32 getVertexCount() const override { return Vertices.size(); }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return Indices.const_pointer(); }
    u16* getIndices() override { return Indices.pointer(); }
    u32 getIndexCount() const override { return Indices.size(); }
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

    //! The box of all positions; the origin alone when there is no vertex.
    void recalculateBoundingBox() override
    {
        if (Vertices.empty())
        {
            BoundingBox.reset(0.f, 0.f, 0.f);
            return;
        }
        BoundingBox.reset(Vertices[0].Position);
        for (u32 i = 1; i < Vertices.size(); ++i)
            BoundingBox.addInternalPoint(Vertices[i].Position);
    }

    const core::vector3df& getPosition(u32 i) const override { return Vertices[i].Position; }
    core::vector3df& getPosition(u32 i) override { return Vertices[i].Position; }
    const core::vector3df& getNormal(u32 i) const override { return Vertices[i].Normal; }
    core::vector3df& getNormal(u32 i) override { return Vertices[i].Normal; }
    //! Always the first coordinate pair, whatever the set.
    const core::vector2df& getTCoords(u32 i, u32) const override { return Vertices[i].TCoords; }
    core::vector2df& getTCoords(u32 i, u32) override { return Vertices[i].TCoords; }

    //! Appends the records and the indices rebased by the old vertex count,
    //! extending (not resetting) the box. Refused whole, silently, when a
    //! source lies inside this buffer's own storage (growing would move it),
    //! when a count comes without its array, or when a rebased index would
    //! not fit in 16 bits. The change ids do not move.
    void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) override
    {
        const T* src = static_cast<const T*>(vertices);
        if (src == Vertices.const_pointer() || detail::pointsInto(src, Vertices) ||
            detail::pointsInto(indices, Indices))
            return;
        if ((numVertices && !src) || (numIndices && !indices))
            return;
        const u32 base = Vertices.size();
        const u32 oldIndexCount = Indices.size();
        if ((u64)base + numVertices > 0xFFFFFFFFu || (u64)oldIndexCount + numIndices > 0xFFFFFFFFu)
            return;
        for (u32 k = 0; k < numIndices; ++k)
            if ((u32)indices[k] + base > 0xFFFFu)
                return;

        Vertices.reallocate(base + numVertices);
        for (u32 i = 0; i < numVertices; ++i)
        {
            Vertices.push_back(src[i]);
            BoundingBox.addInternalPoint(src[i].Position);
        }
        Indices.reallocate(oldIndexCount + numIndices);
        for (u32 k = 0; k < numIndices; ++k)
            Indices.push_back((u16)(indices[k] + base));
    }

    //! Does nothing.
    void append(const IMeshBuffer* const) override {}

    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHint_Index; }

    void setHardwareMappingHint(E_HARDWARE_MAPPING mapping, E_BUFFER_TYPE buffer) override
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            MappingHint_Vertex = mapping;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            MappingHint_Index = mapping;
    }

    void setDirty(E_BUFFER_TYPE buffer) override
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            ++ChangedID_Vertex;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            ++ChangedID_Index;
    }

    u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
    u32 getChangedID_Index() const override { return ChangedID_Index; }

    u32 ChangedID_Vertex;
    u32 ChangedID_Index;
    E_HARDWARE_MAPPING MappingHint_Vertex;
    E_HARDWARE_MAPPING MappingHint_Index;
    video::SMaterial Material;
    core::array<T> Vertices;
    core::array<u16> Indices;
    core::aabbox3df BoundingBox;
};

typedef CMeshBuffer<video::S3DVertex> SMeshBuffer;
typedef CMeshBuffer<video::S3DVertex2TCoords> SMeshBufferLightMap;
typedef CMeshBuffer<video::S3DVertexTangents> SMeshBufferTangents;

} // namespace scene
} // namespace irr

#endif
